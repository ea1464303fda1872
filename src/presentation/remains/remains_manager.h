#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "data/enums/remains_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class BoxCollider;
class CBattlePosition;
class CHexagonalCell;
class CHexagonalGrid;
class CPveRemainsCharacter;
class Text;
struct CRemainsFloorTemplet;
struct CRemainsNodeTemplet;
struct CWebRES_RemainsMove;
struct WSArtifactData;
struct WSRemainsNodeData;
class CUIRewardInfo;
using RewardInfoList = std::vector<Shared<CUIRewardInfo>>;

/// The remains board: the rooms of the floor in play, the walker that stands for the party, and what a tap on a cell
/// makes of it. The server decides each move; the board finds the walk, asks for it, and walks what was accepted.
class CPveRemainsManager : public Behaviour {
public:
    using Cell = Handle<CHexagonalCell>;
    using Path = std::vector<Cell>;

    static Handle<CPveRemainsManager> Instance() { return s_Instance; }

    static constexpr float SHAKE_POWER = 0.1f;
    static constexpr float SHAKE_TIME = 0.5f;
    static constexpr float TILE_VISIBLE_COLOR_VALUE = 1.0f;
    static constexpr float ACTION_READY_TIME = 0.1f;
    static constexpr float ACTION_FIRST_TIME = 0.3f;
    static constexpr float ACTION_SECOND_DELAY_TIME = 0.1f;
    static constexpr float ACTION_THIRD_HIDE_TIME = 0.2f;
    static constexpr float SIMPLE_POPUP_TIME = 1.0f;

    /// The map opens over the board: the floor is laid out unless a room of it is on show already, or `bReLoad`.
    void Initialize(int nFloorID, bool bReLoad);
    /// Lays out the floor's rooms from the server's node records; the room that holds the party's node is shown.
    void LoadGridMap(int nFloorID);
    /// Lays out a room the party stands in: the explored cells, the devices and an action to take up again.
    void InitializeMap(Handle<CHexagonalGrid> grid, bool bInitCameraPos);
    /// The board is put away and laid out afresh on the floor, around the node the server holds the party on.
    void ReloadFloor(int nFloorID);
    void Release();

    // Walking

    /// A tap on a cell. `bNormalAction` once the player agreed to the cell's action, `bContinueAction` for an action
    /// resumed after a battle.
    void OnClickCellObject(Cell target, bool bNormalAction, bool bContinueAction);
    Path GetNeighbours(const CHexagonalCell& p, bool bCheckNextPath, bool bPortalCheck) const;
    /// From start to target, both included; empty when there is no way.
    Path GetPath(Cell start, Cell target, bool bCheckNextPath, bool bPortalCheck) const;
    static Path RetracePath(Cell start, Cell target);
    bool IsNextPathType(const CHexagonalCell& cell) const;
    bool IsStopNode(const CHexagonalCell& cell, int nCheckTurn, bool& bNow) const;
    bool IsStopNodeNowType(const CHexagonalCell& cell, bool& bNow) const;
    bool IsActed(int nodeID) const;

    // Remote objects, lasers, braziers and bombs

    /// Whether the party stands beside the remote object, so that its controls may open.
    bool IsEnableRemote(const CHexagonalCell& cell) const;
    void OnUseRemoteObject(Cell cell);
    void RemoteCellOff();
    /// A control of the shown remote object: a turn (`nDir` +1 left, -1 right), or the cannon's shot.
    void ActionControllObject(bool bRotation, int nDir, Cell target);
    /// Switches on the remote objects beside the cell; `type` is the kind of the last one switched on.
    bool CheckCannonAndLaserUsed(const CHexagonalCell& cell, NODE_TYPE& type);
    static void ShowMsgAcitveRemoteCell(NODE_TYPE type);
    /// Whether a beam stops at that node.
    bool IsLaserBlocked(NODE_TYPE type, int nodeID) const;
    static bool IsStopCannonBall(NODE_TYPE type);
    static bool IsControllCell(const CHexagonalCell& cell);
    /// Draws the beam of the node that sends one, on its cell of this room.
    std::function<void(int)> SenderBeamDrawer();
    void SetLaserDirPos(CHexagonalCell& cell, bool bTween, float fDelayTime);
    bool CheckMirrorOn(CHexagonalCell& cell, bool bAfterAction);
    void CheckAllMirrorAndDoor(bool bAfterAction);
    /// The door to open now, or 0.
    int CheckLaserDoor(CHexagonalCell& cell);
    void InitLaserDoorBlockObj();
    void RemoveBlockLaserDoor(const CHexagonalCell& cell);
    /// Sets the carried fire to the bombs beside the cell, or lets it go out; true when bombs were lit.
    bool CheckBrazierTurnAndUsed(const CHexagonalCell& cell);
    void BrazierOff(bool bBomb);
    /// Cuts the walk at the first cell beside a bomb that the carried fire reaches.
    bool IsBrazierStop(Path& path) const;
    /// Cuts the walk at the first cell beside a remote object not yet switched on.
    bool IsCannonAndLaserStop(Path& path) const;
    /// The waves of a blast: each cell once, in its earliest wave.
    using BoomSchedule = std::map<int, Path>;
    static void GetBoomList(int wave, bool bWick, Cell cell, BoomSchedule& schedule);
    static void AddBoomList(int wave, Cell cell, BoomSchedule& schedule);
    static bool IsBoomList(int wave, const Cell& cell, BoomSchedule& schedule);

    // Turns, the floor's end and the story

    /// At the start of a move the turn traps that are up sink; after each step the turn counts and they rise or sink.
    void CheckTurnCount(bool bStart);
    /// Logs the turn the board is laid out at.
    void InitCheckTurnCount() const;
    /// A team wiped out loses the floor: it is reset and the map closes. True then.
    bool CheckFailFloor();
    /// Shows the weight just picked up over the walker.
    void ShowGetWeight(std::function<void()> onEnd);
    void SetWeightValue(int n);
    /// The carried weight leaves the walker for the balance; `onEnd` when it is off.
    void ShowBeamBalanceWeightMove(std::function<void()> onEnd);
    /// The carried fire's last turn, from the turns it has left.
    void SetBrazierTurn(int brazierTurn);
    void AddActionNodeId(int nodeID);
    void AddVisibleNodeId(int nodeID);
    /// Hides a node on the board's word (a node's hide list); false when it was hidden already or is not in the room.
    bool AddCustomHideNodeId(int nodeID, bool bTween);
    /// Shows a node hidden that way again; false unless it was hidden and its cell comes back to light.
    bool RemoveCustomHideNodeId(int nodeID);
    /// Whether the node may be shown: not hidden by the board, and visible by its record or, without one, by default.
    /// `bAction` tells whether the node was acted on.
    bool IsCustomVisibleNode(int nodeID, bool& bAction) const;
    bool IsCustomHiddenNode(int nodeID) const;
    /// Applies a node's show and hide lists; the counts of the nodes shown and hidden.
    std::pair<int, int> SetChangeCustomVisibleNode(const CRemainsNodeTemplet* templet, bool bTween);
    std::pair<int, int> SetChangeCustomVisibleNode(int nodeID, bool bTween);
    /// A map-reveal node's effect: the cells it names come to light, unless explored already or kept hidden.
    void BlackSheepWall(const std::vector<int>& nodeIDs);
    /// A portal takes the party to its target; the portal's text, when it has one, is told on arrival.
    void UsePortalMove(int nNodeID, const std::string& textKey);
    /// Takes the party to the node: down a storey when it lies in another room, else a jump within the room.
    void MoveCoroutine(const CRemainsNodeTemplet& templet, int nNodeID, std::function<void()> callback);
    /// The walker leaps off its cell and lands on the node's, in the room shown.
    Routine JumpCell(int nMoveNode, std::function<void()> callback);
    /// The party rises off its room, the room of `nRoomID` takes its place coming up or down by its storey, and the
    /// party comes down onto `nMoveNode`; the callback runs as it comes down.
    Routine ChangeMap(int nRoomID, int nMoveNode, std::function<void()> callback);
    /// The floor's room of that id, or none.
    Handle<CHexagonalGrid> GetRoom(int nRoomID) const;
    /// The cell is explored: its look, the cells around it and the cells its node shows or hides.
    void AddActionCell(Cell cell);

    // Stone runs: stones walked one after the other, in their order

    void AddElementNode(const CHexagonalCell& cell);
    /// The server's word on a step of a run: the same node goes on, another one sends the party back to it.
    void UseElementMove(Cell cell, int nResultID);
    /// The run is over: its stones show as walked.
    void ResetElementNode(Cell cell);
    /// Takes up the run that the party stands in when the board is laid out.
    void InitElementRun();
    const std::vector<int>& ElementCheckNodes() const { return m_ElementCheckNodeList; }
    bool IsMovedElement() const { return m_bMovedElement; }

    // Story and battle nodes

    /// A story node: its dungeon is started on the server and its scenes play over the board.
    void UseScenario(const CRemainsNodeTemplet& node);
    void DungeonStart(int nSceneID, int nNodeID);
    /// After a story node's scenes: the story counts as done, and the board and the map come back.
    static Routine CloseScenarioNode(int floorID);
    /// A battle of the board, started or passed over; the board takes taps again when the server refuses it.
    static Routine RequestDungeonStart(int nDungeonID, int nSceneID, int nFloorId, int nNodeId, bool bSkip);
    /// A node's action or presentation plays: taps wait.
    /// Applies a move's answer after the walk: what the node gave, a lever, a door, a key, the revived.
    void OnResultAction(Cell actionCell, const CWebRES_RemainsMove& answer);
    /// What a recovery, a trap or an opened door tells the player.
    void OnResultMessage(const CRemainsNodeTemplet& node, std::function<void()> onClose = {});
    /// A trap the party stepped on: it strikes when its node was not dealt with before, or strikes every time.
    void UseTrap(Cell cell, std::vector<int64_t> deaths);
    void UseTrapDeathCharacterMsg(Cell cell, Row<CRemainsNodeTemplet> node, std::vector<int64_t> deaths);
    /// The artifacts that the node offers are shown to choose from.
    void RewardAritfact(Cell cell);
    void SetActionStart() { m_bEndActionPlaying = true; }
    void SetActionEnd() { m_bEndActionPlaying = false; }
    bool IsActionPlaying() const { return m_bEndActionPlaying; }
    /// The blasts on show.
    const std::vector<Handle<Node>>& ShownExplosionEffects() const { return ExplosionEffectList; }
    /// A loop floor whose weekly reward waits opens its choice; one without a reward starts again. True when the
    /// choice opened.
    static bool LoopRemainsClearCheck(int floorID);
    static void ClearMissionCheck(int floorID);
    /// Takes up the action of the node again, the battle's node after the battle (`bSkip` when it was passed over).
    void SetContinueNode(int nContinueNodeID, bool bSkip);
    /// The walk and the node's action are over: the board takes taps again.
    void SetMoveEnd();
    /// Set while a node taken up again plays its action.
    bool m_bCheckContinueAction = false;
    /// Skips a loop floor to its end, on the server's word.
    void SkipMove(int nFloorID, int nBattlePower);
    void PlayStartScenario(std::vector<int> ids);
    /// Plays story scenes over the board; `onClose` hands the board back. The walker is hidden meanwhile.
    void PlayScenarioNode(std::vector<int> ids, std::function<Routine()> onClose);
    void SetScenarioMode(bool bEnable);
    /// While a story plays over the board its stage keeps to the walker, offset and turned by the board's settings.
    Routine ScenarioUpdate();
    /// After the floor's opening scenes: the board's camera, the windows and the map are back.
    static Routine CloseStartScenario(int floorID);
    /// While set, the story player leaves the music, background and windows to the board.
    bool IsScenarioMode = false;
    static bool IsBoardInScenarioMode() { return s_Instance && s_Instance->IsScenarioMode; }
    /// After an artifact is chosen: the remote objects beside the cell of that node switch on (beside the party's when
    /// the room has no such cell, as for 0), and the beams are traced again.
    static void CheckDevicesAfterChoice(int nodeID);
    /// The camera goes back to following the walker.
    void SetCharacterFollow();
    /// Flies the camera to the node's camera cell and back, telling the message on arrival.
    void StartMoveCamNode(const CRemainsNodeTemplet& node, const std::string& message);
    /// Fits the touch area to the revealed cells of the room, with a margin.
    void UpdateColliderSize();

    Cell CurrentRemoteCell;
    int BrazierEndTurn = 0;
    /// The carried fire is on its way to the bombs: the server has yet to answer.
    bool m_bFireToBombs = false;
    bool IsMoveCamMode = false;
    float m_ChinBoomDelayTime = 0.3f;
    float m_WichBoomDelayTime = 0.5f;
    float m_PotanSpeed = 0.2f;
    float m_PotanDif = 8;             ///< How far a cannon's ball flies that hits nothing.
    Ease m_PotanEase = Ease::InSine;  ///< The cannon ball's flight.
    Handle<Node> m_CannonBallObj;
    Tween CannonShotTweener;  ///< The ball's flight under way.
    Handle<Node> m_WeightObj;
    Handle<Text> m_WeightTextMesh;  ///< The carried weight's amount.

    Handle<CHexagonalGrid> CurrentGrid() const { return m_CurrentGridMap; }
    Cell CurrentCell() const;
    /// The party's cell in the room shown; none without a room.
    Cell GetCurrentNodeCell() const { return CurrentCell(); }
    Row<CRemainsFloorTemplet> GetCurrFloorTemplet() const;
    /// The explored count of the map: the nodes explored and those in sight not explored yet.
    int GetVisibleNodeCount() const { return int(m_ActionNodeList.size() + m_VisibleNodeList.size()); }
    int GetActionNodeCount() const { return int(m_ActionNodeList.size()); }
    int CurrentNodeID() const { return m_nCurrentNodeID; }
    int CurrentFloorID() const { return m_CurrentFloorID; }
    bool IsCharacterMoving() const { return m_bCharacterMoving; }
    int m_nVisibleLength = 2;
    /// A move that ends on a node's action steps onto it while the action plays; else the action plays first.
    bool m_bUseStartActionCallback = true;
    float m_fZoomIn = 8;
    float m_fZoomOut = 30;
    Vec2 m_Rotation{30, 0};
    Vec3 m_LookAtOffsetPos{0};
    float m_fDragBoundLimitX = 3;
    float m_fDragBoundLimitZ = 3;
    Handle<Node> m_StartCameraPos;   ///< Where the camera stands before the board is laid out.
    Handle<BoxCollider> m_Collider;  ///< The board's touch area, which also bounds the camera.
    float m_AddVisibleSize = 3;
    Vec3 m_ColliderSize{0};
    Vec3 m_ColliderPos{0};
    Handle<CPveRemainsCharacter> m_CurrentCharacter;
    /// The stage that story scenes play on; its parent is shown only while one plays.
    Handle<CBattlePosition> m_ScenarioPosition;
    Vec3 m_OffSetScenarioPos{0};
    Vec3 m_OffSetScenarioRot{0};  ///< Degrees.
    int TurnCount = 0;

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    void ApplyNodeStates(CHexagonalGrid& grid);
    void ReleaseRooms();
    /// A device laid out beside an explored cell other than a box stands switched on: its record says so.
    void SwitchOnBesideExplored(CHexagonalCell& device, WSRemainsNodeData& state);
    void RevealAround(CHexagonalCell& cell);
    void SendMove(Path resultPath, Path movePath, Cell actionCell);
    /// Walks the party along the result path and then the move path, onto the target when it is not on them. With
    /// `bFirstAction` the walker waits for nothing and the callback runs at once; else it runs on arrival.
    void OnMoveCell(bool bFirstAction, Path resultPath, Path movePath, Cell target, std::function<void()> callback);
    /// The last step of a move, onto the node it deals with, and the node's action; then `result`.
    void StepOntoAction(Cell from, Cell action, bool beside, std::function<void()> result);
    /// Plays a cell's action; with the start form its animation begins without the pause before it.
    void OnPrevActionMove(bool bUseStartActionCallback, Cell cell, std::function<void()> callback);
    /// The question that a cell asks before its action; empty for a cell that acts on a tap.
    std::string ActionQuestion(const CHexagonalCell& cell) const;
    /// The prompt of a cell the walk ended in front of, or of a usable remote object.
    void ReadyOpenUI(Cell cell);
    void OnContinueAction(Cell cell);
    /// Where the board takes up the party's node again as it is laid out: a battle's node, or a choice left open.
    void ResumeContinueNode();
    void ResumeArtifactChoice();
    void OnWaypointChanged(CHexagonalCell& cell);
    /// The walker is on its last cell: the party's node is that cell's, the board takes input again, then `callback`.
    void OnCharacterArrivedTarget(Cell cell, const std::function<void()>& callback);
    /// The walk ends in front of the cell, which asks first.
    void OnReadyActionPopUp(Cell cell);
    Routine CoroutineDungeonStart(int nSceneID, int nNodeID);
    void LayoutDevices();
    void OpenLaserDoorWhenFree(Cell door);
    Routine OpenLaserDoor(Cell door);
    Routine CannonShot(Cell start, Cell hit, bool bCamMove, std::function<void()> then);
    /// The camera follows the cannon's ball to the cell, waits, and comes back (or stays, with a time below 0).
    void StartMoveCamCannon(Cell cell, float moveTime, float waitTime, float comeBackTime);
    Routine StartBoom(Path bombs, std::vector<int> named, bool bUseBrazier);
    void ShowExplosionEffect(const Node& at, NODE_TYPE type, Vec3 offset);
    /// A blast's effect goes back to the pool after a second.
    Routine HideExplosionEffect(Handle<Node> effect);
    void FireCannon(Cell cannon);
    void CheckLocalCannonShot(Cell cannon, Cell hit);
    void BeamBalance(Cell cell);
    /// The first block of any room that the balance of this node holds up.
    Handle<CHexagonalCell> BlockHeldBy(int nNodeID) const;
    void TakeBrazierFire(Cell cell);
    void UseCurse(Cell cell, std::vector<WSArtifactData> curses, std::vector<WSArtifactData> removed);
    void TellCurse(const WSArtifactData& curse, const std::vector<WSArtifactData>& removed);
    /// The box's rewards; once they are taken the boxes are counted, and the last rare box clears the floor.
    void ResultBoxOpen(const RewardInfoList& rewards, Cell cell);

    static inline CPveRemainsManager* s_Instance = nullptr;

    int m_CurrentFloorID = 0;
    int m_nCurrentNodeID = 0;
    std::vector<Handle<Node>> m_GridMaps;
    Handle<CHexagonalGrid> m_CurrentGridMap;
    Cell m_StartCell;
    Cell m_TargetObject;  ///< The cell of the last tap, then the last cell of the walk planned.
    std::deque<Cell> m_PathQueue;
    Cell m_OnReadyActionCell;     ///< Its question opens when the walker arrives.
    Cell m_OnContinueActionCell;  ///< Its action, taken up again, goes on when the walker arrives.
    std::vector<int> m_ActionNodeList;
    std::vector<int> m_VisibleNodeList;     ///< Revealed by a neighbour or a map-reveal node, and not explored yet.
    std::vector<int> m_CustomHideNodeList;  ///< Hidden by an explored node's hide list.
    bool m_bCharacterMoving = false;
    bool m_bEndActionPlaying = false;

    std::vector<int> m_LaserDoorBlockingList;
    std::vector<int> m_ElementCheckNodeList;  ///< The stones of the run under way.
    bool m_bMovedElement = false;             ///< A run of stones is under way.
    std::vector<Handle<Node>> ExplosionEffectList;

    REFLECT(CPveRemainsManager, m_nVisibleLength, m_bUseStartActionCallback, m_fZoomIn, m_fZoomOut, m_Rotation,
            m_LookAtOffsetPos, m_fDragBoundLimitX, m_fDragBoundLimitZ, Optional(m_StartCameraPos), Optional(m_Collider),
            m_AddVisibleSize, m_CurrentCharacter, Optional(m_ScenarioPosition), m_OffSetScenarioPos,
            m_OffSetScenarioRot, Optional(m_CannonBallObj), Optional(m_WeightObj), Optional(m_WeightTextMesh),
            m_ChinBoomDelayTime, m_WichBoomDelayTime, m_PotanSpeed, m_PotanDif, m_PotanEase)
};
