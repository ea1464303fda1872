/*
 * Describes the requests of the gate and the answers to them. Each request names its path and its
 * answer type through CWebCommand, and each answer overrides OnApply to bring its content into the
 * held state. REFLECT lists the fields that belong to the message, so fields meant only for the
 * client can stand outside it. Optional lists tell an absent list from an empty one, while plain
 * vectors cannot. Some handlers read the request again, so its fields must still hold what was
 * sent when the answer is applied.
 */
#pragma once

#include "data/modes/monad_gate_records.h"
#include "net/message.h"
#include "net/wire/monad_gate_records.h"
#include "player/rewards.h"

// A declaration is enough here, as the type is only named as the argument of Row.
struct CMonadGateDepthTemplet;

// A list in an answer replaces the one that is held, even if it is empty. One that is absent changes nothing.

struct CWebRES_MonadGateInfo : CWebResponseBase {
    // With three records held, an empty list in the answer leaves none, and an absent one leaves
    // the three. A plain vector in place of the optional would turn "not sent" into "now empty".
    std::optional<std::vector<WSMonadGateData>> MonadGateList;
    std::optional<std::vector<WSMonadGateCharacterData>> MonadGateCharacterList;
    std::optional<std::vector<WSMonadGateDeckData>> MonadGateDeckList;
    std::optional<std::vector<WSMonadGateNodeData>> MonadGateNodeList;
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    // Bare numbers rather than records, unlike the other lists of this answer.
    // CWebRES_MonadGateEnchant sends the same form.
    std::optional<std::vector<int>> MonadGateEnchantList;
    std::optional<std::vector<WSMonadItemDataType>> MonadGateItemList;
    std::optional<std::vector<WSMonadGateCubeData>> MonadGateCubeList;
    // Not optional, so an answer without resets and one that leaves the field out look the same.
    std::vector<WSResetTemplateData> ResetTemplateList;
    REFLECT(CWebRES_MonadGateInfo, MonadGateList, MonadGateCharacterList, MonadGateDeckList, MonadGateNodeList,
            MonadGateRouteList, MonadGateArtifactArchiveList, MonadGateEnchantList, MonadGateItemList,
            MonadGateCubeList, ResetTemplateList)

    void OnApply(const CWebRequestBase& request) override;
};

// Carries no parameters: the answer is about the player as a whole and not about one theme.
struct CWebREQ_MonadGateInfo : CWebCommand<"monadGate/info", CWebRES_MonadGateInfo> {
    REFLECT(CWebREQ_MonadGateInfo)
};

// Has no theme id of its own. OnApply takes it from the request, after the lists have been stored.
struct CWebRES_MonadGateThemeStart : CWebResponseBase {
    std::optional<std::vector<WSMonadGateData>> MonadGateList;
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<std::vector<WSMonadGateNodeData>> MonadGateNodeList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    REFLECT(CWebRES_MonadGateThemeStart, MonadGateList, MonadGateRouteList, MonadGateNodeList,
            MonadGateArtifactArchiveList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateThemeStart : CWebCommand<"monadGate/theme/start", CWebRES_MonadGateThemeStart> {
    // Read again when the answer arrives, to set the theme that is now current.
    int ThemeID = 0;
    REFLECT(CWebREQ_MonadGateThemeStart, ThemeID)
};

// Only the gate records can come back here, so by the rule above routes, nodes and artifacts stay
// as they are held.
struct CWebRES_MonadGateGradeChange : CWebResponseBase {
    std::optional<std::vector<WSMonadGateData>> MonadGateList;
    REFLECT(CWebRES_MonadGateGradeChange, MonadGateList)

    void OnApply(const CWebRequestBase& request) override;
};

// Names the theme along with the grade, as the change is asked for one theme at a time.
struct CWebREQ_MonadGateGradeChange : CWebCommand<"monadGate/grade/change", CWebRES_MonadGateGradeChange> {
    int ThemeID = 0;
    uint8_t Grade = 0;
    REFLECT(CWebREQ_MonadGateGradeChange, ThemeID, Grade)
};

// Brings characters and artifacts but no route record, so OnApply passes on the route id from the
// request.
struct CWebRES_MonadGateRouteStart : CWebResponseBase {
    // Goes to CPlayer and not to the gate, as does TicketList. Neither follows the rule for
    // optional lists.
    std::vector<WSAssetData> AssetList;
    std::optional<std::vector<WSMonadGateCharacterData>> MonadGateCharacterList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    std::vector<WSTicketData> TicketList;
    REFLECT(CWebRES_MonadGateRouteStart, AssetList, MonadGateCharacterList, MonadGateArtifactArchiveList, TicketList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateRouteStart : CWebCommand<"monadGate/route/start", CWebRES_MonadGateRouteStart> {
    // Needed a second time when the answer is applied, to tell the gate which route has started.
    int RouteID = 0;
    std::vector<int> CharIDList;
    std::vector<int> ArtifactIDList;
    REFLECT(CWebREQ_MonadGateRouteStart, RouteID, CharIDList, ArtifactIDList)
};

// Handed to SetMonadGateInfo just as the full info answer is, though it has no gate, deck or
// enchant list. Those are therefore left alone by a node answer.
struct CWebRES_MonadGateGetNode : CWebResponseBase {
    std::optional<std::vector<WSMonadGateCharacterData>> MonadGateCharacterList;
    std::optional<std::vector<WSMonadGateNodeData>> MonadGateNodeList;
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<std::vector<WSMonadItemDataType>> MonadGateItemList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    std::optional<std::vector<WSMonadGateCubeData>> MonadGateCubeList;
    std::optional<WSRewardData> StoredRewardData;  ///< The client puts here what the route held before this answer.
    REFLECT(CWebRES_MonadGateGetNode, MonadGateCharacterList, MonadGateNodeList, MonadGateRouteList, MonadGateItemList,
            MonadGateArtifactArchiveList, MonadGateCubeList, StoredRewardData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateGetNode : CWebCommand<"monadGate/getNode", CWebRES_MonadGateGetNode> {
    int NodeID = 0;
    // Counts from 0, as CMonadGateNodeData::GetRowIndex does: the first row of the grid is sent as
    // 0 and the tenth as 9.
    uint8_t RowIndex = 0;
    int StageID = 0;
    int EventID = 0;
    std::vector<int> SelectCharList;
    REFLECT(CWebREQ_MonadGateGetNode, NodeID, RowIndex, StageID, EventID, SelectCharList)
};

// Only the archive can change with this answer. It also goes through SetMonadGateInfo.
struct CWebRES_MonadGateGetArtifact : CWebResponseBase {
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    REFLECT(CWebRES_MonadGateGetArtifact, MonadGateArtifactArchiveList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateGetArtifact : CWebCommand<"monadGate/getArtifact", CWebRES_MonadGateGetArtifact> {
    // Eight bits wide here, while the theme start and grade change requests carry an int. Only ids
    // from 0 to 255 fit.
    uint8_t ThemeID = 0;
    int SelectArtifactID = 0;
    REFLECT(CWebREQ_MonadGateGetArtifact, ThemeID, SelectArtifactID)
};

// Can change the route, the characters, the artifacts and the cubes in one go. The route's reward
// may change with them, which is why this answer also keeps the reward from before.
struct CWebRES_MonadGateCubeSelect : CWebResponseBase {
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<std::vector<WSMonadGateCharacterData>> MonadGateCharacterList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    std::optional<std::vector<WSMonadGateCubeData>> MonadGateCubeList;
    // Stands beside the optional character list and is a plain vector: empty means that there is
    // nothing in it, whether or not it was sent.
    std::vector<WSMonadGateCharacterData> UpdateCharList;
    std::optional<WSRewardData> StoredRewardData;  ///< The client puts here what the route held before this answer.
    REFLECT(CWebRES_MonadGateCubeSelect, MonadGateRouteList, MonadGateCharacterList, MonadGateArtifactArchiveList,
            MonadGateCubeList, UpdateCharList, StoredRewardData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateCubeSelect : CWebCommand<"monadGate/cube/select", CWebRES_MonadGateCubeSelect> {
    // The same number by which GetCubeList orders the cubes.
    uint8_t PositionGroupID = 0;
    // A small number and not a bool, unlike IsGetReward in the route complete request.
    uint8_t IsBattleWin = 0;
    REFLECT(CWebREQ_MonadGateCubeSelect, PositionGroupID, IsBattleWin)
};

// The characters go to the gate and the assets to the player, where settling them also yields the
// task progress.
struct CWebRES_MonadGateCharacterJoin : CWebResponseBase {
    std::optional<std::vector<WSMonadGateCharacterData>> MonadGateCharacterList;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_MonadGateCharacterJoin, MonadGateCharacterList, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateCharacterJoin : CWebCommand<"monadGate/characterJoin", CWebRES_MonadGateCharacterJoin> {
    std::vector<int> CharIDList;
    REFLECT(CWebREQ_MonadGateCharacterJoin, CharIDList)
};

// Replaces the deck list only. The characters themselves are not part of this answer.
struct CWebRES_MonadGateDeckUpdate : CWebResponseBase {
    std::optional<std::vector<WSMonadGateDeckData>> MonadGateDeckList;
    REFLECT(CWebRES_MonadGateDeckUpdate, MonadGateDeckList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateDeckUpdate : CWebCommand<"monadGate/deckUpdate", CWebRES_MonadGateDeckUpdate> {
    std::vector<int> CharIDList;
    REFLECT(CWebREQ_MonadGateDeckUpdate, CharIDList)
};

// The enchant list is stored before the assets are set, so the node is already held when the new
// balance goes in.
struct CWebRES_MonadGateEnchant : CWebResponseBase {
    std::optional<std::vector<int>> MonadGateEnchantList;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_MonadGateEnchant, MonadGateEnchantList, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateEnchant : CWebCommand<"monadGate/enchant", CWebRES_MonadGateEnchant> {
    // One node for each request, so buying several takes as many requests.
    int EnchantID = 0;
    REFLECT(CWebREQ_MonadGateEnchant, EnchantID)
};

// Tells what finishing the route would bring without giving it. OnApply fills the lower fields
// from RewardList, the archive list and the gate.
struct CWebRES_MonadGateRouteRewardPreview : CWebResponseBase {
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_MonadGateRouteRewardPreview, MonadGateRouteList, MonadGateArtifactArchiveList, RewardList)

    // Filled by the client, for the finish screen.
    std::vector<WSMonadGateArtifactArchiveData> SavedArtifact;
    // The row of the current grade at the time the answer is applied, kept so that the screen does
    // not depend on later changes of the gate.
    Row<CMonadGateDepthTemplet> m_DepthTemplet;
    // Lines are added here for each reward in RewardList.
    RewardInfoList ResultInfoList;
    int ResultReportExp = 0;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateRouteRewardPreview
    : CWebCommand<"monadGate/route/rewardpreview", CWebRES_MonadGateRouteRewardPreview> {
    REFLECT(CWebREQ_MonadGateRouteRewardPreview)
};

// Ends the route: the gate lists are replaced and, unlike in the preview, RewardList is put into
// the player's account.
struct CWebRES_MonadGateRouteComplete : CWebResponseBase {
    std::optional<std::vector<WSMonadGateData>> MonadGateList;
    std::optional<std::vector<WSMonadGateDeckData>> MonadGateDeckList;
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<std::vector<WSMonadGateNodeData>> MonadGateNodeList;
    std::optional<std::vector<WSMonadGateArtifactArchiveData>> MonadGateArtifactArchiveList;
    std::vector<WSRewardData> RewardList;
    // Passed to the tasks as the value of the report counter, so 0 adds no report progress.
    int MonadGateReportExp = 0;
    REFLECT(CWebRES_MonadGateRouteComplete, MonadGateList, MonadGateDeckList, MonadGateRouteList, MonadGateNodeList,
            MonadGateArtifactArchiveList, RewardList, MonadGateReportExp)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MonadGateRouteComplete : CWebCommand<"monadGate/route/complete", CWebRES_MonadGateRouteComplete> {
    bool IsGetReward = false;
    REFLECT(CWebREQ_MonadGateRouteComplete, IsGetReward)
};

// Brings at most the routes and one reset record, where the info answer has a list of resets.
struct CWebRES_MonadGateRouteResetAll : CWebResponseBase {
    std::optional<std::vector<WSMonadGateRouteData>> MonadGateRouteList;
    std::optional<WSResetTemplateData> ResetTemplateData;
    REFLECT(CWebRES_MonadGateRouteResetAll, MonadGateRouteList, ResetTemplateData)

    void OnApply(const CWebRequestBase& request) override;
};

// Has no route id, as it concerns all routes together.
struct CWebREQ_MonadGateRouteResetAll : CWebCommand<"monadGate/route/resetAll", CWebRES_MonadGateRouteResetAll> {
    REFLECT(CWebREQ_MonadGateRouteResetAll)
};
