/*
 * Defines the requests and answers that are exchanged with the server about remains play. A
 * CWebCommand ties a path to its answer type, and REFLECT names the fields that travel, so a field
 * left out of it, such as ResultInfoList, is filled on the client. Answers with an OnApply update
 * stored state themselves; the others leave their data to whoever sent the request, such as
 * CPveRemainsDataManager. An optional field keeps "nothing was said" apart from "the list is now
 * empty", and the code that stores answers relies on that difference.
 */
#pragma once

#include "net/message.h"
#include "net/wire/item_records.h"
#include "net/wire/remains_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

struct CWebRES_RemainsInfo : CWebResponseBase {
    std::optional<WSRemainsPlayData> PlayInfo;
    std::vector<WSRemainsData> RemainsList;
    std::vector<WSRemainsWeekData> WeekRemainsList;
    std::vector<WSRemainsLoopData> RemainsLoopList;
    REFLECT(CWebRES_RemainsInfo, PlayInfo, RemainsList, WeekRemainsList, RemainsLoopList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_RemainsInfo : CWebCommand<"remains/info", CWebRES_RemainsInfo> {
    REFLECT(CWebREQ_RemainsInfo)
};

struct CWebRES_RemainsOpen : CWebResponseBase {
    REFLECT(CWebRES_RemainsOpen)
};

struct CWebREQ_RemainsOpen : CWebCommand<"remains/open", CWebRES_RemainsOpen> {
    int FloorID = 0;
    REFLECT(CWebREQ_RemainsOpen, FloorID)
};

struct CWebRES_RemainsStart : CWebResponseBase {
    std::vector<WSRemainsNodeData> NodeList;
    // If this is absent, TakeStart leaves the player with no artifacts and ignores
    // SelectArtifactList as well.
    std::optional<std::vector<WSArtifactData>> ArtifactList;
    int Turn = 0;
    // Ids on offer; TakeStart passes over 0.
    std::vector<int> SelectArtifactList;
    REFLECT(CWebRES_RemainsStart, NodeList, ArtifactList, Turn, SelectArtifactList)
};

struct CWebREQ_RemainsStart : CWebCommand<"remains/start", CWebRES_RemainsStart> {
    int FloorID = 0;
    uint8_t New = 0;  ///< 0 goes on with the running play.
    // Uids of the remains deck as decimal text, in the deck's order, with "0" for an empty slot.
    std::vector<std::string> CharList;
    REFLECT(CWebREQ_RemainsStart, FloorID, New, CharList)
};

struct CWebRES_RemainsMove : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    // Overrides the position that follows from the request; 0 leaves that position as it is.
    int MoveNode = 0;
    int LeverNode = 0;
    int OpenDoorNode = 0;
    int Turn = 0;
    uint8_t Key = 0;
    int64_t CharUID = 0;
    // An absent list keeps the held artifacts; a present one replaces them whole, even when it is
    // empty.
    std::optional<std::vector<WSArtifactData>> ArtifactList;
    // An absent list keeps the standing offer. A present one replaces it, so {0} clears the offer,
    // because the 0 is dropped.
    std::optional<std::vector<int>> SelectArtifactList;
    std::vector<int64_t> CharList;
    std::optional<std::vector<int>> HPList;  ///< Parallel to `CharList`.
    int Weight = 0;
    int Value = 0;
    REFLECT(CWebRES_RemainsMove, RewardList, MoveNode, LeverNode, OpenDoorNode, Turn, Key, CharUID, ArtifactList,
            SelectArtifactList, CharList, HPList, Weight, Value)

    // Filled by the client: what this move changed.
    RewardInfoList ResultInfoList;
    // A team slot can add to this list or to the death list, never to both, since one needs health
    // above 0 now and the other needs exactly 0.
    std::vector<int64_t> ResultRebirthCharList;
    std::vector<int64_t> ResultDeathCharList;
    // Holds only cursed artifacts that were not held before; gains of other types are not listed.
    std::vector<WSArtifactData> ResultCurseArtifactList;
    // Copied from the manager's old list, as the answer no longer contains them.
    std::vector<WSArtifactData> ResultRemoveArtifactList;
    bool IsChangedHp = false;  ///< Somebody was hurt, fell or was revived.

    /// Leaves out id 0.
    std::vector<WSArtifactData> GetSelectArtifactList() const;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_RemainsMove : CWebCommand<"remains/move", CWebRES_RemainsMove> {
    int FloorID = 0;
    // Cells in walking order. The last one becomes the play's position unless ActionNodeID or the
    // answer's MoveNode overrides it.
    std::vector<int> MoveList;
    // Takes precedence over the end of MoveList when it is above 0.
    int ActionNodeID = 0;
    std::optional<std::vector<std::string>> CharList;  ///< Those to revive.
    REFLECT(CWebREQ_RemainsMove, FloorID, MoveList, ActionNodeID, CharList)
};

struct CWebRES_RemainsNodeInfo : CWebResponseBase {
    std::vector<WSRemainsData> NodeList;
    REFLECT(CWebRES_RemainsNodeInfo, NodeList)
};

struct CWebREQ_RemainsNodeInfo : CWebCommand<"remains/nodeInfo", CWebRES_RemainsNodeInfo> {
    REFLECT(CWebREQ_RemainsNodeInfo)
};

struct CWebRES_RemainsAction : CWebResponseBase {
    // CoNodeAction reads a field of this name from the answer to whatever node action it sends, so
    // an answer type used with it must keep the name NodeList.
    std::vector<WSRemainsNodeData> NodeList;
    REFLECT(CWebRES_RemainsAction, NodeList)
};

struct CWebREQ_RemainsAction : CWebCommand<"remains/action", CWebRES_RemainsAction> {
    int FloorID = 0;
    // A list, unlike in the other node actions, so one request can act on several nodes.
    std::vector<int> NodeID;
    REFLECT(CWebREQ_RemainsAction, FloorID, NodeID)
};

struct CWebRES_RemainsActionBeamBalance : CWebResponseBase {
    std::vector<WSRemainsNodeData> NodeList;
    std::optional<WSRemainsPlayData> PlayInfo;
    REFLECT(CWebRES_RemainsActionBeamBalance, NodeList, PlayInfo)
};

struct CWebREQ_RemainsActionBeamBalance : CWebCommand<"remains/actionBeamBalance", CWebRES_RemainsActionBeamBalance> {
    int FloorID = 0;
    int NodeID = 0;
    REFLECT(CWebREQ_RemainsActionBeamBalance, FloorID, NodeID)
};

struct CWebRES_RemainsActionBrazier : CWebResponseBase {
    std::vector<WSRemainsNodeData> NodeList;
    // Only BrazierTurn is copied from it, and only while a play is held.
    std::optional<WSRemainsPlayData> PlayInfo;
    REFLECT(CWebRES_RemainsActionBrazier, NodeList, PlayInfo)
};

struct CWebREQ_RemainsActionBrazier : CWebCommand<"remains/actionBrazier", CWebRES_RemainsActionBrazier> {
    int FloorID = 0;
    int NodeID = 0;
    REFLECT(CWebREQ_RemainsActionBrazier, FloorID, NodeID)
};

struct CWebRES_RemainsActionLaserDoor : CWebResponseBase {
    std::vector<WSRemainsNodeData> NodeList;
    REFLECT(CWebRES_RemainsActionLaserDoor, NodeList)
};

struct CWebREQ_RemainsActionLaserDoor : CWebCommand<"remains/actionLaserDoor", CWebRES_RemainsActionLaserDoor> {
    int FloorID = 0;
    int NodeID = 0;
    REFLECT(CWebREQ_RemainsActionLaserDoor, FloorID, NodeID)
};

struct CWebRES_RemainsActionRotation : CWebResponseBase {
    std::vector<WSRemainsNodeData> NodeList;
    REFLECT(CWebRES_RemainsActionRotation, NodeList)
};

struct CWebREQ_RemainsActionRotation : CWebCommand<"remains/actionRotation", CWebRES_RemainsActionRotation> {
    int FloorID = 0;
    int NodeID = 0;
    // A facing from 1 to 6; RequestRotationCell wraps it before sending.
    uint8_t Rotation = 0;
    REFLECT(CWebREQ_RemainsActionRotation, FloorID, NodeID, Rotation)
};

struct CWebRES_RemainsSelectArtifact : CWebResponseBase {
    // Replaces the held artifacts after the choice; if it is absent they stay as they are.
    std::optional<std::vector<WSArtifactData>> ArtifactList;
    REFLECT(CWebRES_RemainsSelectArtifact, ArtifactList)
};

struct CWebREQ_RemainsSelectArtifact : CWebCommand<"remains/selectArtifact", CWebRES_RemainsSelectArtifact> {
    int FloorID = 0;
    // 0 when the player picks none.
    int PickArtifactID = 0;
    // A uid as decimal text, "0" when nothing is given up.
    std::string DiscardUID;
    REFLECT(CWebREQ_RemainsSelectArtifact, FloorID, PickArtifactID, DiscardUID)
};

// OnApply fills ResultInfoList from RewardList, and the callback given to RequestWeekRemainReward
// receives that filled list.
struct CWebRES_RemainsSelectReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_RemainsSelectReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_RemainsSelectReward : CWebCommand<"remains/selectReward", CWebRES_RemainsSelectReward> {
    int FloorID = 0;
    // Decimal text of the number passed to RequestWeekRemainReward.
    std::string SelectID;
    REFLECT(CWebREQ_RemainsSelectReward, FloorID, SelectID)
};

struct CWebRES_RemainsSkipDungeon : CWebResponseBase {
    std::vector<int> SelectArtifactList;
    REFLECT(CWebRES_RemainsSkipDungeon, SelectArtifactList)

    std::vector<WSArtifactData> GetSelectArtifactList() const;
};

struct CWebREQ_RemainsSkipDungeon : CWebCommand<"remains/skipDungeon", CWebRES_RemainsSkipDungeon> {
    int FloorID = 0;
    int NodeID = 0;
    int DungeonID = 0;
    REFLECT(CWebREQ_RemainsSkipDungeon, FloorID, NodeID, DungeonID)
};

struct CWebRES_RemainsSkipNode : CWebResponseBase {
    std::optional<WSRemainsPlayData> PlayInfo;
    // Reaches the item inventory only if AnswerSteps::OwnedItem accepts it.
    std::optional<WSItemData> ItemData;
    REFLECT(CWebRES_RemainsSkipNode, PlayInfo, ItemData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_RemainsSkipNode : CWebCommand<"remains/skipNode", CWebRES_RemainsSkipNode> {
    int FloorID = 0;
    int BattlePower = 0;
    REFLECT(CWebREQ_RemainsSkipNode, FloorID, BattlePower)
};

// Carries no data: its arrival alone makes OnApply reset the remains data.
struct CWebRES_RemainsReset : CWebResponseBase {
    REFLECT(CWebRES_RemainsReset)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_RemainsReset : CWebCommand<"remains/reset", CWebRES_RemainsReset> {
    int FloorID = 0;
    REFLECT(CWebREQ_RemainsReset, FloorID)
};
