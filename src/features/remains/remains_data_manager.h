#pragma once

#include "base/handle.h"
#include "base/ordered_map.h"
#include "data/dungeons/dungeon_records.h"
#include "data/modes/remains_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "features/remains/remains_beams.h"
#include "features/remains/remains_messages.h"
#include "features/remains/remains_play_data.h"
#include "foundation/singleton.h"

class CUIDisplayItem;
class ISimpleSchedulerData;
class Node;
struct CDungeonTemplet;

/// A node's `ActionType`. `NAST_ACTION_2` is a won battle whose artifact is still to be chosen.
enum NODE_ACTION_STATE_TYPE : uint8_t { NAST_NONE, NAST_ACTION_COMPLETE, NAST_ACTION_2, NAST_ACTION_DESTORY };

/// An artifact's `State`.
enum ARTIFACT_STATE_TYPE : uint8_t { ARST_WAIT, ARST_INVEN, ARST_REMAINS };

/// The remains puzzle: the open floors, and the one in progress with its party, nodes and artifacts. The server decides
/// everything; what changes here only mirrors it. A cell of the board is named by its node id.
class CPveRemainsDataManager : public Singleton<CPveRemainsDataManager>, public EnableShared<CPveRemainsDataManager> {
public:
    using Callback = std::function<void()>;
    using Artifacts = std::vector<WSArtifactData>;

    /// Preferences that all accounts of the device share.
    static constexpr auto OPEN_SCENARIO_KEY = "StartScenarioList";
    static constexpr auto ACTION_NODE_LIST_KEY = "ActionNodeList";
    static std::string NEW_REMAINS_KEY();

    CPveRemainsDataManager();

    /// Renews the floor records; `manual` asks the server even if they are recent. `onDone` also runs after a failure.
    void Initialize(bool manual, Callback onDone = {});

    // What the device remembers

    void LoadStartScenario();
    void LoadActionNodeList();
    /// True only the first time for a scenario.
    bool GetStartScenario(int scenarioID);
    static void SaveStartScenario(const std::vector<int>& scenarioIDs);
    void SaveActionNodeList(int nodeID);
    bool IsLocalActionNode(int nodeID) const;

    // The play

    void SetRemainsInfo(const std::optional<WSRemainsPlayData>& play, std::vector<WSRemainsWeekData> week,
                        std::vector<WSRemainsLoopData> loops);
    void SetPlayInfo(const WSRemainsPlayData& play) { PlayInfo = MakeShared<CRemainsPlayData>(play); }
    void RemainsReset();
    void SetMoveEndTurn(int turn) { ResultTurnCount = turn; }
    void SetUpdateHp(std::vector<int> hp);
    bool IsRemainsPlaying() const { return PlayInfo && PlayInfo->Play != 0; }
    int GetPlayingFloorID() const { return IsRemainsPlaying() ? PlayInfo->FloorID : 0; }
    int GetCurrentNode(int floorID) const;
    /// From 0 to 1.
    float GetCharacterHpRate(int slot) const;
    bool IsCharacterAllDie() const;

    // Nodes of the loaded floor

    /// Takes the floor's rooms from the pool, and indexes its nodes.
    void LoadMap(int floorID, std::vector<Handle<Node>>& rooms);
    Row<CRemainsNodeTemplet> GetNodeTempletData(int nodeID) const { return m_DicNodeId.ValueOr(nodeID); }
    int GetTotalNodeCount() const { return int(m_DicNodeId.size()); }
    /// Null for a node that has no state yet. The pointer ends when another node gets one.
    WSRemainsNodeData* GetNodeData(int nodeID);
    void ChangeNodeActionData(int nodeID, NODE_ACTION_STATE_TYPE action);
    void SetNodeVisible(int nodeID, bool visible);
    void UpdateNodeList(const std::vector<WSRemainsNodeData>& nodes);
    Shared<WSRemainsData> GetRemainsData(int floorID) const { return m_dicRemainsData.ValueOr(floorID); }
    void SetOpenBoxCount(int nodeID, int floorID, int count);

    // Artifacts and power

    const WSArtifactData* GetArtifact(int64_t uid) const;
    int GetArtifactCount() const;
    int GetArtifactPower() const;
    /// Of the living members and the artifacts.
    int GetTeamBattlePower() const;
    RowList<CArtifactTemplet> GetDungeonArtifactTempletDatas() const {
        return GetFieldArtifactTempletDatas(ARTIFACT_BUFF_TYPE::ABT_NONE);
    }
    RowList<CArtifactTemplet> GetFieldArtifactTempletDatas(ARTIFACT_BUFF_TYPE type) const;
    int GetMaxMaxArtifactCount() const;
    bool IsEnableSikp(const CDungeonTemplet& dungeon) const;
    void SetSkipArtifacts(const std::vector<int>& artifactIDs);
    static void OnRemainMapUIAtifactUpdate();

    // To a battle and back

    void SetBattleActionNode(int nodeID) { m_nBattleActionNode = nodeID; }
    void SetBattleClear(Artifacts offered);
    bool IsRemainsBattle() const { return m_nContinueActionNode > 0; }
    int GetContinueNodeIdInfo() const { return m_nContinueActionNode; }
    void ResetContinueNodeIdInfo() { m_nContinueActionNode = 0; }
    bool IsSelectArtifactList() const { return !m_SelectArtifactList.empty(); }
    const Artifacts& GetSelectArtifact() const { return m_SelectArtifactList; }
    /// They go with the next move.
    void SetRebirthAction(std::vector<std::string> uids) { m_RebirthCharList = std::move(uids); }

    // Requests. A callback runs only after a success.

    void RequestRemainsStart(int floorID, bool resume, Callback onDone);
    void RequestRemainsReset(int floorID, Callback onDone);
    /// `actionNodeID` is 0 for a walk that ends without an action. This callback also runs after a failure, with null,
    /// so that the board that waits for the walk takes taps again.
    void ReqestMoveCell(int floorID, std::vector<int> path, int actionNodeID, OnAnswer<CWebRES_RemainsMove> callback);
    /// This callback also runs after a failure, with null.
    static Routine CoReqestSkipNode(int floorID, int battlePower, OnAnswer<CWebRES_RemainsSkipNode> callback);
    /// Without `onMessage`, the outcome is shown as a toast.
    void RequsetSelectArtifact(bool change, std::optional<WSArtifactData> found, std::optional<WSArtifactData> picked,
                               std::optional<WSArtifactData> discarded, int nodeID,
                               std::function<void(const std::string&)> onMessage = {});
    void RequestWeekRemainReward(int selectID, std::function<void(const RewardInfoList&)> onReward) const;
    /// The callbacks of these four also run after a failure, with null, so that the board that waits for the answer
    /// takes taps again. `step` is 1 for left and -1 for right, from `rotateIndex`.
    void RequestRotationCell(int floorID, int step, int nodeID, int rotateIndex,
                             OnAnswer<CWebRES_RemainsActionRotation> callback);
    void ReqestActionCell(int floorID, std::vector<int> nodeIDs, OnAnswer<CWebRES_RemainsAction> callback);
    void ReqestOpenLaserDoor(int floorID, int nodeID, OnAnswer<CWebRES_RemainsActionLaserDoor> callback);
    void ReqestActionBrazier(int floorID, int nodeID, OnAnswer<CWebRES_RemainsActionBrazier> callback);

    // Which floors are open

    bool IsOpenArea(int floorID);
    static bool IsLockDungeon(int dungeonID);
    /// It has rare boxes that are not open yet.
    bool IsLockRemainsMap(int floorID) const;
    bool IsWeekArea(int floorID) const;
    std::vector<int> GetLoopModeFloor() const;
    std::vector<Shared<CUIDisplayItem>> GetRemainsWeekReward(int floorID) const;

    // Loop groups

    int GetRemainLoopLevel(int groupID) const;
    int GetRemainLoopPlayingFloor(int groupID) const;
    bool IsClearLoopFloor(int groupID, int level) const;
    bool IsClearLoopFloor(int groupID) const;
    /// Whether some loop floor was cleared in this period; `floorID` gets that floor, or 0.
    bool IsClearLoopFloor(int* floorID) const;
    int GetClearLoopFloorCount() const {
        int floorID = 0;
        return IsClearLoopFloor(&floorID) ? 1 : 0;
    }
    static constexpr int GetLoopMaxQuantity() { return 1; }
    bool IsLockLoopRemain(int groupID, int level);
    bool IsEnableLoopRemain(int groupID, int level);
    /// Records the clear of the floor in progress, ahead of the server's next word.
    void SetCheckLoopLevel(int floorID);
    void SetLoopLevelUp(int groupID);
    void SetLoopClear(int groupID);

    // Boxes and keys. The numbers on a floor are added to what is passed, so pass zeros.

    void GetBoxItemInfo(int floorID, int& openedNormal, int& normal, int& openedRare, int& rare) const;
    void GetRareBoxInfo(int floorID, int& openedRare, int& rare) const;
    /// Only the rare boxes decide.
    bool IsRemainAllClear(int floorID, int& total, int& opened) const;
    void GetBoxNodeUpdate(int& rare, int& normal) const;
    int GetActiveNodeCount(NODE_TYPE type) const;
    /// Whether a key is in hand. Updates `KeyCount`.
    bool GetKeyNodeInfo(int floorID, int& found, int& onFloor);
    bool IsUseKey();

    // Newly opened floors

    void LobbyCheckNewAreaOpen(Callback onDone = {});
    void ResultCheckNewAreaOpen(Callback onDone = {});
    /// A floor whose request fails is left for the next check.
    Routine CheckNewAreaOpen(bool afterResult, Callback onDone = {});
    void LoadNewOpenArea();
    void SaveNewOpenArea(const std::vector<int>& floorIDs);
    void DeleteOpenArea(int floorID);
    bool IsNoticeNewOpenArea(int floorID) const;
    Row<CRemainsFloorTemplet> GetFirstOpenArea() const;

    // The countdown of a loop floor

    static std::string GetLoopModeResetTime(TimeSpan& left, const CRemainsFloorTemplet& floor,
                                            const WSRemainsWeekData& week);
    /// Keeps the text current through the last hour, and renews the floors when the time is up.
    Routine LoopModeUpdateResetTime(WSRemainsWeekData week, std::function<void(const std::string&)> onText,
                                    Callback onRefreshed);

    // Beams, traced over the records of the floor in play. Both draw those that they find.

    bool GetMirrorOnOff(int nodeID, std::function<void(int senderNodeID)> drawBeam = {});
    /// From how many directions a beam reaches the door.
    int GetLaserDoor(int nodeID, std::function<void(int senderNodeID)> drawBeam = {});

    float BATTLEPOWER_SKIP_RATE = 1;
    float m_fTargetDistance = 0;  ///< The camera's zoom, which outlasts the board.
    bool IsInitialized = false;
    std::vector<int> NewOpenList;
    Shared<CRemainsPlayData> PlayInfo;
    std::vector<WSRemainsWeekData> WeekRemainsList;
    std::vector<WSRemainsLoopData> RemainsLoopList;
    std::vector<WSRemainsNodeData> NodeList;
    Artifacts ArtifactList;
    int KeyCount = 0;
    int ResultTurnCount = 0;
    std::vector<int> TurnTrapNodeList;
    /// The mirror (by its node) that asked whether a beam reaches the one being checked; 0 while none asks.
    int _CheckCallCell = 0;

private:
    void TakeFloors(const std::vector<Shared<ISimpleSchedulerData>>& entries);
    void TakeStart(int floorID, bool resume, const CWebRES_RemainsStart& answer);
    void TakeMove(const CWebREQ_RemainsMove& request, const CWebRES_RemainsMove& answer);
    static Routine CoMoveCell(Shared<CPveRemainsDataManager> self, CWebREQ_RemainsMove request,
                              OnAnswer<CWebRES_RemainsMove> callback);
    template <class R>
    /// `settle` takes a successful answer before its node states are merged.
    void SendNodeAction(R request, OnAnswer<typename R::Answer> callback, OnAnswer<typename R::Answer> settle = {});
    template <class R>
    static Routine CoNodeAction(Shared<CPveRemainsDataManager> self, R request, OnAnswer<typename R::Answer> callback,
                                OnAnswer<typename R::Answer> settle);

    bool IsNodeOfType(int nodeID, NODE_TYPE type) const;
    int CountNodeStates(NODE_TYPE type) const;
    const WSRemainsLoopData* LoopOf(int groupID) const;
    const WSRemainsLoopData* LoopOrDefault(int groupID);
    RemainsBeamBoard BeamBoard(std::function<void(int senderNodeID)> drawBeam);

    OrderedMap<int, Row<CRemainsNodeTemplet>> m_DicNodeId;
    /// Floors that the server lists and the open rule does not pass yet, with the server's records of them.
    OrderedMap<int, Shared<WSRemainsData>> m_ReadyAreaOpenList;
    OrderedMap<int, Shared<WSRemainsData>> m_dicRemainsData;
    int m_nBattleActionNode = 0;
    int m_nContinueActionNode = 0;
    Artifacts m_SelectArtifactList;
    std::vector<std::string> m_RebirthCharList;
    std::vector<int> m_CompleteStartScenarioList;
    std::vector<int> m_LocalActionNodeList;
};
