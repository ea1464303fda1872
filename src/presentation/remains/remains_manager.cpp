#include "presentation/remains/remains_manager.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "battle/rules/battle_position.h"
#include "data/modes/remains_tables.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "presentation/remains/hexagonal_cell.h"
#include "presentation/remains/remains_camera.h"
#include "presentation/remains/remains_character.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/open_area_popup.h"
#include "ui/remains/remain_artifact.h"
#include "ui/remains/remain_map.h"
#include "ui/remains/remain_team.h"

#include <deque>
#include <set>

using enum NODE_TYPE;

namespace {

constexpr size_t MaxMoveCells = 10;

CPveRemainsDataManager& Play() { return CPveRemainsDataManager::Instance(); }

bool IsPathEndType(NODE_TYPE type) {
    return IsAnyOf(type, NT_NORMAL_BOX, NT_RARE_BOX, NT_ARTIFACT_CURSE, NT_DOOR_LEVER, NT_DOOR_KEY, NT_BATTLE,
                   NT_BATTLE_BOSS, NT_BATTLE_NAMED, NT_BEAM_BALANCE, NT_MOVE);
}

bool IsObstacleType(NODE_TYPE type) { return IsAnyOf(type, NT_CANNON, NT_LASER, NT_MIRROR, NT_NOTICE); }

bool Contains(const std::vector<int>& nodes, int nodeID) { return std::ranges::find(nodes, nodeID) != nodes.end(); }

}  // namespace

void CPveRemainsManager::OnCreated() {
    s_Instance = this;
    // The walker shows once a floor is laid out.
    if (m_CurrentCharacter) m_CurrentCharacter->GetNode()->SetActive(false);
}

void CPveRemainsManager::OnDestroy() {
    // The rooms and blasts go back to their pools, and the windows the board held take touches again.
    Release();
    if (s_Instance == this) s_Instance = nullptr;
}

bool CPveRemainsManager::IsActed(int nodeID) const {
    const WSRemainsNodeData* state = Play().GetNodeData(nodeID);
    return state && state->ActionType != 0;
}

// Loading

void CPveRemainsManager::Initialize(int nFloorID, bool bReLoad) {
    if (m_CurrentCharacter) {
        m_CurrentCharacter->GetNode()->SetActive(true);
        m_CurrentCharacter->SetActionBrazier(false);
    }
    // Rooms forgotten for a reload are put away too: left under the board, they would stay on show beneath the new.
    if (bReLoad) ReleaseRooms();
    if (!m_CurrentGridMap) LoadGridMap(nFloorID);
    if (m_CannonBallObj) m_CannonBallObj->SetActive(false);
    const Shared<CRemainsPlayData> play = Play().PlayInfo;
    SetWeightValue(play ? play->Weight : 0);
}

void CPveRemainsManager::ReloadFloor(int nFloorID) {
    Release();
    Initialize(nFloorID, false);
}

void CPveRemainsManager::LoadGridMap(int nFloorID) {
    m_CurrentFloorID = nFloorID;
    Play().LoadMap(nFloorID, m_GridMaps);
    const Shared<CRemainsPlayData> play = Play().PlayInfo;
    m_nCurrentNodeID = play && play->Play != 0 && play->FloorID == nFloorID ? play->NodeID : 1;
    TurnCount = Play().ResultTurnCount;
    BrazierEndTurn = !play || play->BrazierTurn < 1 ? 0 : TurnCount + play->BrazierTurn;

    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(nFloorID);
    const bool startVisible = floor && floor->StartVisible;
    for (const Handle<Node>& room : m_GridMaps) {
        room->SetParent(GetNode(), false);
        room->SetLocalPosition(Vec3(0));
        const Handle<CHexagonalGrid> grid = room->GetComponent<CHexagonalGrid>();
        grid->ShowMap();
        grid->Initialize();
        grid->InitializeDataAndHide(nFloorID, startVisible);
        const Cell cell = grid->GetCell(m_nCurrentNodeID);
        if (!cell) {
            grid->HideMap();
            continue;
        }
        // The rooms after the party's are laid out when the party goes down into them.
        m_CurrentGridMap = grid;
        m_StartCell = cell;
        break;
    }
    if (!m_CurrentGridMap) return Release();

    m_ActionNodeList = {m_nCurrentNodeID};
    m_VisibleNodeList.clear();
    ApplyNodeStates(*m_CurrentGridMap);
    // The explored nodes' show and hide lists hold again, in the order the nodes were explored: the server keeps its
    // records in that order, so a later node's list overrules an earlier one's as it did on the walk. Taken with the
    // party's node first, a cell that its node brought back would sink again under an earlier node's list.
    std::vector<int> explored;
    for (const WSRemainsNodeData& state : Play().NodeList)
        if (state.FloorID == m_CurrentFloorID && Contains(m_ActionNodeList, state.NodeID))
            explored.push_back(state.NodeID);
    for (const int nodeID : m_ActionNodeList)
        if (!Contains(explored, nodeID)) explored.push_back(nodeID);
    for (const int nodeID : explored) SetChangeCustomVisibleNode(nodeID, false);
    // The map-reveal nodes already used show their cells again.
    for (const int nodeID : std::vector(m_ActionNodeList))
        if (const auto node = Play().GetNodeTempletData(nodeID); node && node->NodeType == NT_MAP_VISIBLE)
            BlackSheepWall(node->GetValueList(0));
    // Back from a battle, the party stands on the battle's node.
    if (const int resumed = Play().GetContinueNodeIdInfo(); resumed > 0)
        if (const Cell cell = m_CurrentGridMap->GetCell(resumed)) {
            m_nCurrentNodeID = resumed;
            m_StartCell = cell;
        }
    if (m_CurrentCharacter) {
        m_CurrentCharacter->GetNode()->SetActive(true);
        m_CurrentCharacter->PlaceOn(*m_StartCell);
        m_CurrentCharacter->SetRotation(Vec3(0, 150, 0));
        m_CurrentCharacter->SetActionBrazier(play && play->BrazierTurn > 0);
    }
    InitializeMap(m_CurrentGridMap, true);
}

void CPveRemainsManager::InitializeMap(Handle<CHexagonalGrid> grid, bool bInitCameraPos) {
    m_bCharacterMoving = m_bEndActionPlaying = false;
    grid->ShowMap();
    // The explored nodes in sight take the looks they were left in, and those that did reveal the cells around them.
    std::vector<Cell> started;
    for (const int nodeID : std::vector(m_ActionNodeList)) {
        bool acted = false;
        const Cell cell = grid->GetCell(nodeID);
        if (!cell || !IsCustomVisibleNode(nodeID, acted)) continue;
        if (cell->SetStartAction(m_nVisibleLength, m_ActionNodeList)) started.push_back(cell);
    }
    for (const Cell& cell : started) RevealAround(*cell);
    // A record that calls a cell in sight hidden is brought in line with the board.
    for (WSRemainsNodeData& state : Play().NodeList) {
        if (state.FloorID != m_CurrentFloorID || state.Visible == 1) continue;
        const Cell cell = grid->GetCell(state.NodeID);
        if (!cell || cell->State() != HEXACELL_STATE::VISIBLE) continue;
        CDebug::LogWarningFormat("Remains node {0} is in sight: its record is made visible", state.NodeID);
        state.Visible = 1;
    }
    InitElementRun();
    UpdateColliderSize();
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance())
        camera->Initialize(Handle<CPveRemainsManager>(this), bInitCameraPos);
    LayoutDevices();
    ResumeContinueNode();
    InitCheckTurnCount();
    if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>())
        map->UpdateNodeCount(GetVisibleNodeCount());
}

void CPveRemainsManager::UpdateColliderSize() {
    if (!m_CurrentGridMap) return;
    m_CurrentGridMap->UpdateColliderSize(m_ColliderSize, m_ColliderPos);
    if (!m_Collider) return;
    // The area lies just under the cells, so that a tap on a cell reaches the cell and one beside the cells the ground.
    m_Collider->GetNode()->SetPosition(m_ColliderPos + Vec3(0, GetNode()->Position().y - 0.3f, 0));
    m_Collider->Size = Vec3(m_ColliderSize.x + m_AddVisibleSize, std::max(0.1f, m_ColliderSize.y),
                            m_ColliderSize.z + m_AddVisibleSize);
}

void CPveRemainsManager::ApplyNodeStates(CHexagonalGrid& grid) {
    for (auto& [index, cell] : grid.GetEnumerator())
        if (cell && IsControllCell(*cell) && cell->NodeType != NT_NOTICE)
            cell->SetRotation(cell->RotateIndex, 0, false);
    // Every record of the floor counts, those of the rooms not shown too: the map's explored count is the floor's.
    for (WSRemainsNodeData& state : Play().NodeList) {
        if (state.FloorID != m_CurrentFloorID) continue;
        const auto node = Play().GetNodeTempletData(state.NodeID);
        const NODE_TYPE type = node ? node->NodeType : NT_EMPTY;
        const Cell cell = grid.GetCell(state.NodeID);
        // A device faces the way the server keeps, switched on and turned since or not.
        if (cell && IsControllCell(*cell) && state.Rotation >= 1) {
            cell->RotateIndex = state.Rotation;
            cell->SetRotation(state.Rotation, 0, false);
        }
        if (state.ActionType != 0) {
            AddActionNodeId(state.NodeID);
        } else if (type == NT_BRAZIER) {
            continue;
        } else {
            if (cell && IsAnyOf(type, NT_CANNON, NT_LASER, NT_MIRROR)) SwitchOnBesideExplored(*cell, state);
            // A node dealt with on this device but not yet on its record counts as dealt with.
            if (Play().IsLocalActionNode(state.NodeID)) {
                CDebug::LogWarningFormat("[LocalAction] Remains Set ActionType = 1 , ID:[{0}]", state.NodeID);
                state.ActionType = NAST_ACTION_COMPLETE;
                if (!Contains(m_ActionNodeList, state.NodeID)) m_ActionNodeList.push_back(state.NodeID);
            }
        }
        // A node that the server keeps hidden stays down, all but a balance, which is always in sight.
        if (state.Visible == 0 && type != NT_BEAM_BALANCE) AddCustomHideNodeId(state.NodeID, false);
    }
}

void CPveRemainsManager::RevealAround(CHexagonalCell& cell) { cell.SetNeighboursVisible(m_nVisibleLength); }

void CPveRemainsManager::SwitchOnBesideExplored(CHexagonalCell& device, WSRemainsNodeData& state) {
    for (const Cell& other : GetNeighbours(device, false, false)) {
        if (IsAnyOf(other->NodeType, NT_NORMAL_BOX, NT_RARE_BOX)) continue;
        const WSRemainsNodeData* near = Play().GetNodeData(other->GetNodeID());
        if (!near || near->ActionType != NAST_ACTION_COMPLETE) continue;
        if (device.State() != HEXACELL_STATE::HIDE && device.m_Objs.size() > 1) {
            if (device.m_Objs[1]) device.m_Objs[1]->SetActive(true);
            if (device.m_Objs[0]) device.m_Objs[0]->SetActive(false);
        }
        state.ActionType = NAST_ACTION_COMPLETE;
        AddActionNodeId(state.NodeID);
    }
}

void CPveRemainsManager::AddActionNodeId(int nodeID) {
    // Kept on the device too, so that a node whose record lags behind still counts as explored next time.
    if (!Contains(m_ActionNodeList, nodeID)) {
        m_ActionNodeList.push_back(nodeID);
        Play().SaveActionNodeList(nodeID);
    }
    std::erase(m_VisibleNodeList, nodeID);
}

bool CPveRemainsManager::IsCustomHiddenNode(int nodeID) const { return Contains(m_CustomHideNodeList, nodeID); }

bool CPveRemainsManager::AddCustomHideNodeId(int nodeID, bool bTween) {
    if (IsCustomHiddenNode(nodeID)) return false;
    m_CustomHideNodeList.push_back(nodeID);
    const Cell cell = m_CurrentGridMap ? m_CurrentGridMap->GetCell(nodeID) : nullptr;
    if (!cell) return false;
    cell->SetStateHide(bTween);
    if (WSRemainsNodeData* state = Play().GetNodeData(nodeID)) state->Visible = 0;
    return true;
}

bool CPveRemainsManager::RemoveCustomHideNodeId(int nodeID) {
    if (!IsCustomHiddenNode(nodeID)) return false;
    std::erase(m_CustomHideNodeList, nodeID);
    const Cell cell = m_CurrentGridMap ? m_CurrentGridMap->GetCell(nodeID) : nullptr;
    if (!cell || cell->State() != HEXACELL_STATE::HIDE) return false;
    cell->SetStateVisible();
    if (WSRemainsNodeData* state = Play().GetNodeData(nodeID)) state->Visible = 1;
    return true;
}

bool CPveRemainsManager::IsCustomVisibleNode(int nodeID, bool& bAction) const {
    bAction = false;
    if (const WSRemainsNodeData* state = Play().GetNodeData(nodeID)) {
        bAction = state->ActionType != 0;
        return !IsCustomHiddenNode(nodeID) && state->Visible == 1;
    }
    const auto node = Play().GetNodeTempletData(nodeID);
    return node && node->DefaultView != 0 && !IsCustomHiddenNode(nodeID);
}

std::pair<int, int> CPveRemainsManager::SetChangeCustomVisibleNode(const CRemainsNodeTemplet* templet, bool bTween) {
    std::pair<int, int> changed{0, 0};
    if (!templet) return changed;
    for (const int shown : templet->VisibleNodeList)
        if (RemoveCustomHideNodeId(shown)) ++changed.first;
    for (const int hidden : templet->HideNodeList)
        if (AddCustomHideNodeId(hidden, bTween)) ++changed.second;
    return changed;
}

std::pair<int, int> CPveRemainsManager::SetChangeCustomVisibleNode(int nodeID, bool bTween) {
    const auto node = Play().GetNodeTempletData(nodeID);
    return SetChangeCustomVisibleNode(node ? &*node : nullptr, bTween);
}

void CPveRemainsManager::AddVisibleNodeId(int nodeID) {
    if (!Contains(m_VisibleNodeList, nodeID) && !Contains(m_ActionNodeList, nodeID))
        m_VisibleNodeList.push_back(nodeID);
}

void CPveRemainsManager::BlackSheepWall(const std::vector<int>& nodeIDs) {
    if (!m_CurrentGridMap) return;
    for (const int nodeID : nodeIDs) {
        if (Contains(m_ActionNodeList, nodeID)) continue;
        if (const WSRemainsNodeData* state = Play().GetNodeData(nodeID); state && state->Visible == 0) continue;
        const Cell cell = m_CurrentGridMap->GetCell(nodeID);
        if (!cell) continue;
        cell->SetStateVisible();
        cell->SetMapVisibleTileAction();
        AddVisibleNodeId(nodeID);
    }
    UpdateColliderSize();
}

void CPveRemainsManager::UsePortalMove(int nNodeID, const std::string& textKey) {
    m_bEndActionPlaying = true;
    CDebug::LogFormat("Remains portal to {0}", nNodeID);
    const auto told = [textKey] {
        if (!textKey.empty()) CUIManager::Instance().SimpleMessage(GetML(textKey), 1);
    };
    const auto node = Play().GetNodeTempletData(nNodeID);
    if (!node || !m_CurrentGridMap) {
        // Without its row the board is laid out again around the party's new cell, which the server already holds.
        ReloadFloor(m_CurrentFloorID);
        m_bEndActionPlaying = false;
        return told();
    }
    // Down a storey into the other room, or a leap within this one.
    MoveCoroutine(*node, nNodeID, told);
}

void CPveRemainsManager::LayoutDevices() {
    if (!m_CurrentGridMap) return;
    for (auto& [index, cell] : m_CurrentGridMap->GetEnumerator()) {
        if (!cell || cell->State() == HEXACELL_STATE::HIDE) continue;
        if (cell->NodeType == NT_MIRROR) CheckMirrorOn(*cell, false);
        if (cell->NodeType == NT_LASER) SetLaserDirPos(*cell, false, 0.1f);
    }
    CheckAllMirrorAndDoor(false);
    InitLaserDoorBlockObj();
}

void CPveRemainsManager::ResumeContinueNode() {
    const int resumed = Play().GetContinueNodeIdInfo();
    if (resumed == 0) {
        NODE_TYPE switched{};
        if (const Cell here = CurrentCell()) CheckCannonAndLaserUsed(*here, switched);
        if (!CheckFailFloor()) ResumeArtifactChoice();
        return;
    }
    if (CheckFailFloor()) return;
    if (resumed < 0) return ResumeArtifactChoice();
    SetContinueNode(resumed, false);
    Play().ResetContinueNodeIdInfo();
}

void CPveRemainsManager::ResumeArtifactChoice() {
    if (!m_StartCell) return;
    const WSRemainsNodeData* state = Play().GetNodeData(m_StartCell->GetNodeID());
    if (state && state->ActionType == NAST_ACTION_2 && m_StartCell->IsArtifactSelectNode())
        SetContinueNode(m_StartCell->GetNodeID(), false);
}

void CPveRemainsManager::SetContinueNode(int nContinueNodeID, bool bSkip) {
    CDebug::Log("SetContinueNode");
    m_bCheckContinueAction = false;
    const Cell cell = m_CurrentGridMap ? m_CurrentGridMap->GetCell(nContinueNodeID) : nullptr;
    // A node that is not on the shown room leaves the board free.
    if (!cell) return SetMoveEnd();
    m_bEndActionPlaying = true;
    cell->SetContinueAction(bSkip, Guard([this, cell] {
                                if (!cell) return;
                                const int nodeID = cell->GetNodeID();
                                AddActionNodeId(nodeID);
                                SetChangeCustomVisibleNode(nodeID, true);
                                RevealAround(*cell);
                                UpdateColliderSize();
                                m_bCharacterMoving = true;
                                OnClickCellObject(cell, false, true);
                                CheckTurnCount(false);
                                if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>())
                                    map->UpdateNodeCount(GetVisibleNodeCount());
                            }));
}

void CPveRemainsManager::OnContinueAction(Cell cell) {
    SetMoveEnd();
    if (cell && cell->IsBattleNode()) cell->SetContinueAction(m_bUseStartActionCallback, {});
}

void CPveRemainsManager::CheckDevicesAfterChoice(int nodeID) {
    const Handle<CPveRemainsManager> board = Instance();
    if (!board) return;
    const Cell chosen = nodeID > 0 && board->m_CurrentGridMap ? board->m_CurrentGridMap->GetCell(nodeID) : nullptr;
    NODE_TYPE switched{};
    if (const Cell here = chosen ? chosen : board->CurrentCell();
        here && board->CheckCannonAndLaserUsed(*here, switched))
        ShowMsgAcitveRemoteCell(switched);
    board->CheckAllMirrorAndDoor(false);
}

void CPveRemainsManager::SetCharacterFollow() {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->SetCharacterFollow(true);
}

void CPveRemainsManager::StartMoveCamNode(const CRemainsNodeTemplet& node, const std::string& message) {
    const Cell target = m_CurrentGridMap ? m_CurrentGridMap->GetCell(node.MoveCamNode) : nullptr;
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    // One flight at a time, and only to a cell of this room.
    if (IsMoveCamMode || !target || !camera) return;
    IsMoveCamMode = true;
    const auto duration = [&node](size_t i) {
        return i < node.MoveCamDurationList.size() ? node.MoveCamDurationList[i] : 0.0f;
    };
    camera->StartMoveCamMode(
        target->GetNode(), duration(0), duration(1), duration(2),
        [message] {
            if (!message.empty()) CUIManager::Instance().SimplePositiveMessage(message, {}, SIMPLE_POPUP_TIME);
        },
        [board = Handle<CPveRemainsManager>(this)] {
            if (board) board->IsMoveCamMode = false;
        });
}

void CPveRemainsManager::ReleaseRooms() {
    for (const Handle<Node>& room : m_GridMaps) {
        if (!room) continue;
        if (const Handle<CHexagonalGrid> grid = room->GetComponent<CHexagonalGrid>()) grid->Release();
        CResourceManager::Instance()->ReturnObject(room, RESOURCE_TYPE::RT_PVE_REMAINS_MAP);
    }
    m_GridMaps.clear();
    m_CurrentGridMap = nullptr;
}

void CPveRemainsManager::Release() {
    m_CurrentFloorID = 0;
    m_nCurrentNodeID = 0;
    ReleaseRooms();
    m_StartCell = nullptr;
    m_TargetObject = m_OnReadyActionCell = m_OnContinueActionCell = nullptr;
    m_PathQueue.clear();
    // A walk cut short never arrives: the windows that it held take touches again.
    CUIManager::Instance().ReleaseBlockWindow(GetNode());
    m_bCharacterMoving = m_bEndActionPlaying = IsMoveCamMode = false;
    if (CurrentRemoteCell) CurrentRemoteCell->SetControllObj(false, false);
    CurrentRemoteCell = nullptr;
    m_bCheckContinueAction = false;
    m_bFireToBombs = false;
    m_LaserDoorBlockingList.clear();
    m_CustomHideNodeList.clear();
    m_ElementCheckNodeList.clear();
    m_bMovedElement = false;
    if (m_CurrentCharacter) {
        m_CurrentCharacter->Release();
        m_CurrentCharacter->GetNode()->SetActive(false);
    }
    // A ball in flight and the blasts on show go with the board.
    if (CannonShotTweener) CannonShotTweener.Kill();
    CannonShotTweener = nullptr;
    if (m_CannonBallObj) m_CannonBallObj->SetActive(false);
    for (const Handle<Node>& effect : ExplosionEffectList)
        CResourceManager::Instance()->ReturnObject(effect, RESOURCE_TYPE::RT_EFFECT);
    ExplosionEffectList.clear();
    IsScenarioMode = false;
    if (m_ScenarioPosition)
        if (const Handle<Node> stage = m_ScenarioPosition->GetNode()->Parent()) stage->SetActive(false);
}

Row<CRemainsFloorTemplet> CPveRemainsManager::GetCurrFloorTemplet() const {
    return RemainsTables::Instance().GetPveRemainsTemplet(m_CurrentFloorID);
}

CPveRemainsManager::Cell CPveRemainsManager::CurrentCell() const {
    if (!m_CurrentGridMap) return nullptr;
    const Cell cell = m_CurrentGridMap->GetCell(m_nCurrentNodeID);
    return cell ? cell : m_StartCell;
}

// Paths

CPveRemainsManager::Path CPveRemainsManager::GetNeighbours(const CHexagonalCell& p, bool bCheckNextPath,
                                                           bool bPortalCheck) const {
    Path candidates;
    // The board's own word on what may be seen decides, not the looks of the cells.
    bool acted = false;
    for (const Cell& cell : p.LinkedNodes()) {
        if (!cell || cell->NodeType == NT_NOTICE || !IsCustomVisibleNode(cell->GetNodeID(), acted)) continue;
        if (bPortalCheck && !IsActed(cell->GetNodeID())) continue;
        candidates.push_back(cell);
    }
    if (bPortalCheck && p.NodeType == NT_MOVE && m_CurrentGridMap && IsCustomVisibleNode(p.MoveNodeID, acted))
        if (const Cell target = m_CurrentGridMap->GetCell(p.MoveNodeID)) candidates.push_back(target);
    if (!bCheckNextPath || candidates.size() < 2) return candidates;
    std::erase_if(candidates, [this](const Cell& cell) { return IsNextPathType(*cell); });
    return candidates;
}

bool CPveRemainsManager::IsNextPathType(const CHexagonalCell& cell) const {
    if (IsPathEndType(cell.NodeType)) return cell.State() != HEXACELL_STATE::ACTION || IsObstacleType(cell.NodeType);
    return IsObstacleType(cell.NodeType);
}

CPveRemainsManager::Path CPveRemainsManager::GetPath(Cell start, Cell target, bool bCheckNextPath,
                                                     bool bPortalCheck) const {
    if (!start || !target) return {};
    std::set<const CHexagonalCell*> visited = {start.Get()};
    std::deque<Cell> queue = {start};
    while (!queue.empty()) {
        const Cell front = queue.front();
        queue.pop_front();
        if (front->Equals(target.Get())) return RetracePath(start, front);
        for (const Cell& next : GetNeighbours(*front, bCheckNextPath, bPortalCheck)) {
            if (!visited.insert(next.Get()).second) continue;
            next->m_Parent = front;
            queue.push_back(next);
        }
    }
    return {};
}

CPveRemainsManager::Path CPveRemainsManager::RetracePath(Cell start, Cell target) {
    Path path;
    for (Cell cell = target; cell; cell = cell->m_Parent) {
        path.push_back(cell);
        if (cell->Equals(start.Get())) break;
    }
    std::ranges::reverse(path);
    return path;
}

bool CPveRemainsManager::IsStopNodeNowType(const CHexagonalCell& cell, bool& bNow) const {
    const bool stop = cell.RepeatType == NODE_REPEAT_TYPE::NRT_INFINITY || !IsActed(cell.GetNodeID());
    bNow = stop;
    return stop;
}

bool CPveRemainsManager::IsStopNode(const CHexagonalCell& cell, int nCheckTurn, bool& bNow) const {
    switch (cell.NodeType) {
        case NT_DOOR_LEVER:
        case NT_LASER_DOOR: return !IsActed(cell.GetNodeID());
        case NT_BRAZIER:
            if (cell.State() == HEXACELL_STATE::ACTION) return true;
            break;
        case NT_MOVE:
            if (cell.ActionType == NODE_ACTION_TYPE::NAT_NOW) return true;
            break;
        case NT_TRAP_TURN:
            if (cell.IsEnableTurn(nCheckTurn)) return bNow = true;
            break;
        case NT_BEAM_BALANCE: return true;
        case NT_BLOCK: return cell.IsBlockNode;
        default: break;
    }
    if (cell.ActionType == NODE_ACTION_TYPE::NAT_NOW) return IsStopNodeNowType(cell, bNow);
    if (cell.State() == HEXACELL_STATE::ACTION) return false;
    if (cell.RepeatType == NODE_REPEAT_TYPE::NRT_ONLY_ONCE && IsActed(cell.GetNodeID())) return false;
    if (cell.ActionType == NODE_ACTION_TYPE::NAT_NONE) return false;
    return true;
}

// A tap

void CPveRemainsManager::OnClickCellObject(Cell target, bool bNormalAction, bool bContinueAction) {
    if (!target || !m_CurrentGridMap) return;
    if (!bContinueAction && (m_bCharacterMoving || m_bEndActionPlaying)) return;
    CUIManager& ui = CUIManager::Instance();
    RemoteCellOff();
    if (IsControllCell(*target) && target->NodeType != NT_NOTICE && IsEnableRemote(*target)) {
        m_TargetObject = target;
        SetMoveEnd();
        ReadyOpenUI(target);
        return;
    }
    if (target->NodeType == NT_NOTICE) {
        ui.MessageBoxQuestion("", GetML("SYS_REMAINS_NOTICE_ASK"), [target](bool yes) {
            const auto node = target ? Play().GetNodeTempletData(target->GetNodeID()) : nullptr;
            if (!yes || !node || node->ValueList_0.empty()) return;
            CUIManager::Instance().MessageBox(GetML(node->ValueList_0[0]));
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Notice");
        });
        return;
    }

    m_OnReadyActionCell = nullptr;
    // A tap that walks brings the camera back to the party, wherever a drag had left it.
    SetCharacterFollow();
    m_TargetObject = target;
    m_PathQueue.clear();
    const Cell start = CurrentCell();
    if (!start) return;
    if (target->Equals(start.Get())) {
        // An action taken up again on the party's own cell plays there; otherwise the party is where it was asked
        // to be, and the fire it carries reaches the bombs beside it.
        if (bContinueAction) m_OnContinueActionCell = target;
        return OnCharacterArrivedTarget(target, {});
    }
    Path path = GetPath(start, target, true, false);
    if (path.empty()) path = GetPath(start, target, false, false);
    if (path.empty()) {
        ui.SimpleMessage(GetML("SYS_REMAINS_MOVE_FAIL_MES"), SIMPLE_POPUP_TIME);
        return;
    }

    // The walk ends at the first cell that asks to be dealt with.
    Path cut;
    for (const Cell& cell : path) {
        cut.push_back(cell);
        if (cell == path.front()) continue;
        bool now = false;
        if (cell->ActionType == NODE_ACTION_TYPE::NAT_NOW && IsStopNodeNowType(*cell, now)) break;
        if (cell->ActionType == NODE_ACTION_TYPE::NAT_AFTER && !IsActed(cell->GetNodeID())) break;
    }
    if (cut.size() < 2) return;

    Path resultPath = {start}, movePath;
    // The last cell planned is where a walk taken up again ends, the tapped cell when none was.
    Cell actionCell;
    int turn = TurnCount;
    for (size_t i = 1; i < cut.size(); ++i) {
        const Cell& cell = cut[i];
        ++turn;
        bool now = false;
        const bool stop = IsStopNode(*cell, turn, now);
        if (cut.size() > 2 && stop && !now) {
            m_OnReadyActionCell = cell;
            break;
        }
        if (cut.size() == 2 && stop && !bNormalAction && !bContinueAction && !now) {
            // The cell next to the party asks first: nothing is walked, and its question opens.
            m_OnReadyActionCell = cell;
            return OnCharacterArrivedTarget(start, {});
        }
        // A single step that the player agreed to, or an action taken up again, is dealt with on the way.
        if (cut.size() == 2 && stop && (bNormalAction || bContinueAction)) {
            actionCell = cell;
            if (!bNormalAction) m_OnContinueActionCell = cell;
        }
        m_TargetObject = cell;
        if (now) {
            actionCell = cell;
            break;
        }
        movePath.push_back(cell);
        if (movePath.size() == MaxMoveCells) break;
    }
    // The walk up to the action is what may be cut short: cut with the cell the player agreed to deal with, the walk
    // would end on that cell dealing with nothing, which the server refuses, and the node could never be dealt with.
    if (actionCell) std::erase(movePath, actionCell);
    if (IsBrazierStop(movePath)) {
        CDebug::Log("Find Bomb Node - Check Path StopBrazier");
        actionCell = nullptr;
    } else if (IsCannonAndLaserStop(movePath)) {
        CDebug::Log("Find RemoteObj Node - Check Path StopCannonAndLaser");
        actionCell = nullptr;
    }
    if (bContinueAction) {
        // An action taken up again on a cell the server has already set the party on: the party walks there without
        // asking, and the cell's action goes on once it arrives.
        m_OnContinueActionCell = m_TargetObject;
        m_bEndActionPlaying = true;
        return OnMoveCell(m_bUseStartActionCallback, resultPath, movePath, m_TargetObject, {});
    }
    if (movePath.empty() && !actionCell) {
        if (const Cell ready = std::exchange(m_OnReadyActionCell, nullptr)) ReadyOpenUI(ready);
        return;
    }
    m_bEndActionPlaying = true;
    std::vector<int> moves;
    for (const Cell& cell : movePath) moves.push_back(cell->GetNodeID());
    const int floorID = m_CurrentFloorID;
    Play().ReqestMoveCell(floorID, moves, actionCell ? actionCell->GetNodeID() : 0,
                          Guard([this, resultPath, movePath, actionCell](Shared<CWebRES_RemainsMove> answer) {
                              // A move that failed walks nowhere, and the board takes the next tap as it did before
                              // this one.
                              if (!answer) {
                                  m_bEndActionPlaying = false;
                                  return;
                              }
                              const auto result = Guard([this, actionCell, answer] {
                                  m_bEndActionPlaying = false;
                                  OnResultAction(actionCell, *answer);
                              });
                              const auto walked =
                                  Guard([this, actionCell, result, beside = movePath.empty(),
                                         last = movePath.empty() ? resultPath.back() : movePath.back()] {
                                      // The walk is over; what the answer sets off holds the board itself while it
                                      // plays. A walk that stopped before a cell asking first has opened its question
                                      // on arrival, and that is all.
                                      SetMoveEnd();
                                      if (const Cell ready = std::exchange(m_OnReadyActionCell, nullptr))
                                          return ReadyOpenUI(ready);
                                      if (!actionCell) return result();
                                      m_bEndActionPlaying = true;
                                      StepOntoAction(last, actionCell, beside, result);
                                  });
                              if (movePath.empty()) return walked();
                              OnMoveCell(false, resultPath, movePath, nullptr, walked);
                          }));
}

void CPveRemainsManager::OnPrevActionMove(bool bUseStartActionCallback, Cell cell, std::function<void()> callback) {
    if (cell) cell->SetAction(bUseStartActionCallback, std::move(callback));
}

void CPveRemainsManager::StepOntoAction(Cell from, Cell action, bool beside, std::function<void()> result) {
    // The party steps onto the node while its action plays, and what came of it is shown as soon as the action is
    // over; the walk does not hold it. A portal beside the party is stepped onto first.
    if (m_bUseStartActionCallback)
        return OnMoveCell(!(beside && action->NodeType == NT_MOVE), {from}, {}, action,
                          Guard([this, action, result] { OnPrevActionMove(true, action, result); }));
    // Without the start form the action plays first, and the party steps onto the node after it.
    OnPrevActionMove(false, action,
                     Guard([this, from, action, result] { OnMoveCell(false, {from}, {}, action, result); }));
}

void CPveRemainsManager::OnMoveCell(bool bFirstAction, Path resultPath, Path movePath, Cell target,
                                    std::function<void()> callback) {
    resultPath.insert(resultPath.end(), movePath.begin(), movePath.end());
    movePath.clear();
    if (target && std::ranges::find(resultPath, target) == resultPath.end()) resultPath.push_back(target);
    if (resultPath.size() < 2 || !m_CurrentCharacter) {
        CDebug::LogError(">>>> Move Path Count Error!!");
        SetMoveEnd();
        m_bEndActionPlaying = false;
        return;
    }
    RemoteCellOff();
    m_bCharacterMoving = true;
    CUIManager::Instance().RegisterBlockWindow(GetNode());
    CheckTurnCount(true);
    m_CurrentCharacter->SetMovePath(
        std::move(resultPath), Guard([this](Cell cell) {
            if (cell) OnWaypointChanged(*cell);
        }),
        Guard([this](Cell cell, std::function<void()> end) { OnCharacterArrivedTarget(cell, end); }),
        bFirstAction ? std::function<void()>() : callback);
    // The first step onto an action cell: the action plays while the walker steps onto it.
    if (bFirstAction && callback) callback();
}

void CPveRemainsManager::OnCharacterArrivedTarget(Cell cell, const std::function<void()>& callback) {
    // The walk is over, but not an action it leads into.
    if (cell) m_nCurrentNodeID = cell->GetNodeID();
    m_PathQueue.clear();
    m_bCharacterMoving = false;
    CUIManager::Instance().ReleaseBlockWindow(GetNode());
    // A cell that asks first opens its question, and an action taken up again goes on; the walk's own end waits.
    if (const Cell ready = std::exchange(m_OnReadyActionCell, nullptr)) {
        SetMoveEnd();
        return ReadyOpenUI(ready);
    }
    if (const Cell resumed = std::exchange(m_OnContinueActionCell, nullptr)) return OnContinueAction(resumed);
    // An action that the walker stepped onto while it plays holds the board until it is over.
    if (callback)
        callback();
    else if (!m_bEndActionPlaying)
        SetMoveEnd();
    // Wherever the walk ends, the fire the party carries reaches the bombs beside it.
    if (cell) CheckBrazierTurnAndUsed(*cell);
}

void CPveRemainsManager::OnReadyActionPopUp(Cell cell) {
    SetMoveEnd();
    ReadyOpenUI(cell);
}

void CPveRemainsManager::OnWaypointChanged(CHexagonalCell& cell) {
    if (cell.GetNodeID() == m_nCurrentNodeID) return;
    AddActionCell(Cell(&cell));
    CheckTurnCount(false);
    CheckBrazierTurnAndUsed(cell);
    NODE_TYPE switched{};
    if (CheckCannonAndLaserUsed(cell, switched)) ShowMsgAcitveRemoteCell(switched);
    // Cells come to light as the party walks: their beams are traced again.
    for (const Cell& near : cell.LinkedNodes())
        if (near && IsAnyOf(near->NodeType, NT_LASER, NT_MIRROR, NT_LASER_DOOR)) {
            CheckAllMirrorAndDoor(false);
            break;
        }
}

void CPveRemainsManager::InitCheckTurnCount() const {
    CDebug::LogFormat("########## Start TurnCount : {0}", TurnCount);
}

void CPveRemainsManager::CheckTurnCount(bool bStart) {
    const auto traps = Play().TurnTrapNodeList;
    if (bStart) {
        CDebug::LogFormat("########## Start TurnCount : {0}/{1}", TurnCount, Play().ResultTurnCount);
    } else {
        ++TurnCount;
        CDebug::LogFormat("########## End TurnCount : {0}/{1}", TurnCount, Play().ResultTurnCount);
    }
    if (!m_CurrentGridMap) return;
    for (const int nodeID : traps) {
        const Cell trap = m_CurrentGridMap->GetCell(nodeID);
        if (!trap || !trap->m_ActiveObj || trap->State() == HEXACELL_STATE::HIDE) continue;
        const Handle<Node> spikes = trap->m_ActiveObj;
        const bool up = !bStart && trap->IsEnableTurn(TurnCount);
        const bool sink = bStart ? trap->StartTurn >= 1 && TurnCount >= trap->StartTurn && spikes->IsActive()
                                 : !up && spikes->IsActive();
        if (up) {
            trap->SetVisibleTurnTrap(TurnCount);
        } else if (sink) {
            Tweens::KillAll(spikes);
            spikes->SetLocalPosition(Vec3(0, 0.18f, 0));
            Tweens::MoveLocalY(spikes, -0.5f, 0.1f).SetEase(Ease::InQuint).OnComplete([spikes] {
                if (spikes) spikes->SetActive(false);
            });
        }
    }
}

bool CPveRemainsManager::CheckFailFloor() {
    if (!Play().IsCharacterAllDie()) return false;
    const int floorID = m_CurrentFloorID;
    CUIManager::Instance().MessageBox(GetML("SYS_REMAINS_FAIL_MES"), [floorID](bool) {
        Play().RequestRemainsReset(floorID, [] { CUIManager::Instance().Back(); });
    });
    return true;
}

void CPveRemainsManager::SetMoveEnd() {
    m_bCharacterMoving = false;
    // A resumed action and the walk onto it end here and nowhere else: with the action flag left up, the board would
    // take no tap again.
    m_bEndActionPlaying = false;
    CUIManager::Instance().ReleaseBlockWindow(GetNode());
}

void CPveRemainsManager::OnResultAction(Cell actionCell, const CWebRES_RemainsMove& answer) {
    CUIManager& ui = CUIManager::Instance();
    // A step off a run of stones: the server sent the party back to where the run began, or counted the run done.
    if (actionCell && m_bMovedElement && actionCell->NodeType != NT_ELEMENT) {
        if (answer.MoveNode == 0) {
            ResetElementNode(actionCell);
            m_bMovedElement = false;
        } else {
            UseElementMove(actionCell, answer.MoveNode);
            // Sent back, nothing else of the answer holds. The server names the party's cell in every answer, so a
            // run that ended on the cell acted on goes on to that cell's own action.
            if (answer.MoveNode != actionCell->GetNodeID()) return;
        }
    }
    // A plain walk during a run: the run goes on from where the party stands, or is sent back.
    if (!actionCell && m_bMovedElement)
        if (const Cell here = CurrentCell())
            UseElementMove(here, answer.MoveNode > 0 ? answer.MoveNode : m_nCurrentNodeID);
    if (actionCell) {
        // A trap decides on the state its node had before this answer whether it strikes. A turn trap strikes only on
        // a turn that took health, and on any other turn does nothing else either.
        const bool trap = IsAnyOf(actionCell->NodeType, NT_TRAP, NT_TRAP_TURN);
        const bool strikes = trap && (actionCell->NodeType == NT_TRAP || answer.IsChangedHp);
        // What a node held is shown before anything else it does: a trap that also gave a reward only gives it.
        if (strikes && answer.ResultInfoList.empty()) UseTrap(actionCell, answer.ResultDeathCharList);
        // The server took the action: a node that acts once is done with; a story once its scenes have played.
        if (actionCell->RepeatType != NODE_REPEAT_TYPE::NRT_INFINITY && actionCell->NodeType != NT_SCENARIO)
            Play().ChangeNodeActionData(actionCell->GetNodeID(), NAST_ACTION_COMPLETE);
        if (IsActed(actionCell->GetNodeID())) {
            actionCell->SetStateVisible();
            actionCell->SetStateAction(false);
        }
        // Only a box, an artifact, a spring or a curse taken away from a beam's way lets it through again.
        const auto clearBeam = [this, actionCell] {
            if (actionCell) RemoveBlockLaserDoor(*actionCell);
        };
        if (!answer.ResultInfoList.empty()) {
            ResultBoxOpen(answer.ResultInfoList, actionCell);
            clearBeam();
        } else if (trap) {
            // Struck above, or left alone.
        } else if (actionCell->NodeType == NT_MOVE && answer.MoveNode > 0) {
            const auto node = Play().GetNodeTempletData(actionCell->GetNodeID());
            const std::vector<std::string> texts = node ? node->ValueList_1 : std::vector<std::string>();
            UsePortalMove(answer.MoveNode, texts.empty() ? std::string() : texts.front());
        } else if (answer.SelectArtifactList && !answer.SelectArtifactList->empty()) {
            RewardAritfact(actionCell);
            clearBeam();
        } else if (actionCell->NodeType == NT_RECOVERY) {
            if (const auto node = Play().GetNodeTempletData(actionCell->GetNodeID()))
                OnResultMessage(*node, Guard(clearBeam));
        } else if (actionCell->NodeType == NT_ARTIFACT_CURSE) {
            UseCurse(actionCell, answer.ResultCurseArtifactList, answer.ResultRemoveArtifactList);
            clearBeam();
        } else if (actionCell->NodeType == NT_ELEMENT) {
            UseElementMove(actionCell, answer.MoveNode);
        } else if (actionCell->NodeType == NT_SCENARIO) {
            if (const auto node = Play().GetNodeTempletData(actionCell->GetNodeID())) UseScenario(*node);
        } else if (actionCell->NodeType == NT_MAP_VISIBLE) {
            if (const auto node = Play().GetNodeTempletData(actionCell->GetNodeID()))
                BlackSheepWall(node->GetValueList(0));
        }
    }
    if (actionCell)
        if (const auto node = Play().GetNodeTempletData(actionCell->GetNodeID())) {
            // A node that points at a cell elsewhere shows it with a flight there and back.
            if (answer.LeverNode == 0 && node->MoveCamNode > 0) StartMoveCamNode(*node, {});
            if (node->NodeType == NT_LEVER && !node->VisibleNodeList.empty())
                SetChangeCustomVisibleNode(node.Get(), false);
        }
    const Handle<CUIRemainMap> map = ui.FindOpen<CUIRemainMap>();
    if (answer.Key != 0 && Play().KeyCount < answer.Key) {
        ui.SimplePositiveMessage(GetML("SYS_REMAINS_KEY_MES"), {}, 1);
        if (map) map->RefashUI();
    }
    if (answer.OpenDoorNode > 0) {
        // The door is open for the walks to come, also when it is not the cell the party acted on.
        Play().ChangeNodeActionData(answer.OpenDoorNode, NAST_ACTION_COMPLETE);
        const auto door = Play().GetNodeTempletData(answer.OpenDoorNode);
        const auto here = Play().GetNodeTempletData(m_nCurrentNodeID);
        if (door && door->NodeType == NT_DOOR_LEVER) {
            if (map) map->ShowOpenedDoor();
            AddActionNodeId(answer.OpenDoorNode);
            if (const Cell cell = m_CurrentGridMap ? m_CurrentGridMap->GetCell(answer.OpenDoorNode) : nullptr) {
                cell->SetStateVisible();
                cell->SetStateAction(false);
            }
            // The cells that the opened door names come into sight or go, as those of a node walked onto do.
            SetChangeCustomVisibleNode(door.Get(), true);
            // A lever's door that opens is shown by a flight to it, when the lever's node names one.
            if (here && here->MoveCamNode > 0) StartMoveCamNode(*here, GetML("SYS_REMAINS_LEVER_SUCCEED_MES"));
        } else if (door) {
            OnResultMessage(*door);
        }
        if (map) map->RefashUI();
    } else if (answer.LeverNode > 0 && actionCell) {
        // A lever whose door waits for other levers says how many are left, over the door when it is in sight.
        const auto lever = Play().GetNodeTempletData(actionCell->GetNodeID());
        const int left = lever ? lever->GetIntValue_1() : 0;
        const std::string message =
            left < 1 ? GetML("SYS_REMAINS_LEVER_MES") : GetML("SYS_REMAINS_LEVER_MES_" + std::to_string(left));
        const int doorID = lever ? lever->GetIntValue_0() : 0;
        const Cell doorCell = doorID > 0 && m_CurrentGridMap ? m_CurrentGridMap->GetCell(doorID) : nullptr;
        const auto doorNode = doorCell ? Play().GetNodeTempletData(doorID) : nullptr;
        const bool listed = doorNode && doorCell->NodeType == NT_DOOR_LEVER &&
                            std::ranges::count(doorNode->GetValueList(0), actionCell->GetNodeID()) != 0;
        if (doorCell && lever->MoveCamNode > 0 && !listed)
            StartMoveCamNode(*lever, message);
        else
            ui.SimplePositiveMessage(message, {}, 1);
    }
    if (!answer.ResultRebirthCharList.empty()) {
        std::vector<std::string> names;
        for (const int64_t uid : answer.ResultRebirthCharList)
            if (const auto hero = CPlayer::CharacterInventory().GetCharacter(uid)) names.push_back(hero->Name());
        ui.SimplePositiveMessage(GetML("SYS_REMAINS_REBIRTH_MES", Join(names, ", ")), {}, 1);
        if (map) map->UpdateChracterHp();
    }
}

void CPveRemainsManager::UseTrap(Cell cell, std::vector<int64_t> deaths) {
    if (!cell || !IsAnyOf(cell->NodeType, NT_TRAP, NT_TRAP_TURN)) return;
    m_bEndActionPlaying = true;
    const int nodeID = cell->GetNodeID();
    // A node only seen so far has a record that says nothing was done there: the trap is new to the party.
    const WSRemainsNodeData* state = Play().GetNodeData(nodeID);
    bool fires = true;
    if (!state || state->ActionType == NAST_NONE)
        Play().ChangeNodeActionData(nodeID, NAST_ACTION_COMPLETE);
    else
        fires = IsAnyOf(state->ActionType, NAST_ACTION_COMPLETE, NAST_ACTION_2) &&
                cell->RepeatType == NODE_REPEAT_TYPE::NRT_INFINITY;
    const auto node = Play().GetNodeTempletData(nodeID);
    // A trap that does not strike leaves the board to the player.
    if (!fires || !node) {
        m_bEndActionPlaying = false;
        return;
    }
    UseTrapDeathCharacterMsg(cell, node, std::move(deaths));
}

void CPveRemainsManager::UseTrapDeathCharacterMsg(Cell cell, Row<CRemainsNodeTemplet> node,
                                                  std::vector<int64_t> deaths) {
    // Once the trap has told its damage: the floor is lost with the whole team, else the fallen are named.
    const auto afterTrap = Guard([this, deaths = std::move(deaths)] {
        if (deaths.empty() || CheckFailFloor()) return;
        std::vector<std::string> names;
        for (const int64_t uid : deaths)
            if (const auto hero = CPlayer::CharacterInventory().GetCharacter(uid)) names.push_back(hero->Name());
        CUIManager::Instance().SimpleMessage(GetML("SYS_REMAINS_TRAP_DIE_MES", Join(names, ", ")), 1);
    });
    // The trap strikes first, and tells its damage once it has.
    cell->SetEndAction(
        Guard([this, row = Row<CRemainsNodeTemplet>(node), afterTrap] { OnResultMessage(*row, afterTrap); }));
}

void CPveRemainsManager::RewardAritfact(Cell cell) {
    if (const auto artifacts = CUIManager::Instance().GetUI<CUIRemainArtifact>(); artifacts && cell)
        artifacts->OpenSelectArtifact(CUIRemainArtifact::SELECT_ARTIFACT, cell->GetNodeID());
    m_bEndActionPlaying = false;
}

void CPveRemainsManager::OnResultMessage(const CRemainsNodeTemplet& node, std::function<void()> onClose) {
    CUIManager& ui = CUIManager::Instance();
    const auto refreshHp = [] {
        if (const Handle<CUIRemainMap> map = CUIManager::Instance().FindOpen<CUIRemainMap>()) map->UpdateChracterHp();
    };
    switch (node.NodeType) {
        case NT_RECOVERY: {
            const std::vector<std::string>& values = node.ValueList_0;
            ui.SimplePositiveMessage(GetML("SYS_REMAINS_RECOVERY_MES", values.empty() ? std::string("0") : values[0]),
                                     std::move(onClose), 1);
            refreshHp();
            break;
        }
        case NT_TRAP:
        case NT_TRAP_TURN: {
            // Artifacts that soften traps take their share off the damage shown.
            double damage = node.GetIntValue_0();
            const auto softeners = Play().GetFieldArtifactTempletDatas(ARTIFACT_BUFF_TYPE::ABT_REDUCE_HP);
            if (!softeners.empty()) {
                int softened = 0;
                for (const auto& artifact : softeners) softened += artifact->BuffValue;
                damage *= 1 - 0.01 * softened;
            }
            ui.SimpleMessage(GetML("SYS_REMAINS_TRAP_MES", Format("{0:0.##}", damage)), std::move(onClose), 1);
            refreshHp();
            break;
        }
        case NT_DOOR_LEVER:
            ui.SimplePositiveMessage(GetML("SYS_REMAINS_LEVER_SUCCEED_MES"), std::move(onClose), 1);
            break;
        case NT_DOOR_KEY:
            ui.SimplePositiveMessage(GetML("SYS_REMAINS_DOOR_KEY_SUCCEED_MES"), std::move(onClose), 1);
            break;
        default: break;
    }
    m_bEndActionPlaying = false;
}

void CPveRemainsManager::UseCurse(Cell cell, std::vector<WSArtifactData> curses, std::vector<WSArtifactData> removed) {
    if (!cell) return;
    m_bEndActionPlaying = true;
    // The curse strikes, and is told once it has; the board does not wait for the telling.
    cell->SetEndAction(Guard([this, curses = std::move(curses), removed = std::move(removed)] {
        if (!curses.empty()) TellCurse(curses.front(), removed);
        SetActionEnd();
    }));
}

void CPveRemainsManager::TellCurse(const WSArtifactData& curse, const std::vector<WSArtifactData>& removed) {
    const auto name = [](const WSArtifactData& artifact) {
        const auto record = RemainsTables::Instance().GetArtifactTemplet(artifact.ArtifactID);
        return record ? record->NameID() : std::string();
    };
    // The curse is told, a carried artifact that it threw away with it, and then the artifact window shows it.
    const std::string message = removed.empty()
                                    ? GetML("SYS_REMAINS_ARTIFACT_CURSE_MES", name(curse))
                                    : GetML("SYS_REMAINS_ARTIFACT_CURSE_JUNK_MES", name(curse), name(removed.front()));
    CUIManager::Instance().SimpleMessage(message, [curse] {
        if (const auto artifacts = CUIManager::Instance().GetUI<CUIRemainArtifact>())
            artifacts->OpenCurseArtifact(CUIRemainArtifact::CURSE_ARTIFACT, curse);
    });
}

void CPveRemainsManager::ResultBoxOpen(const RewardInfoList& rewards, Cell cell) {
    const int floorID = m_CurrentFloorID;
    int openedNormal = 0, normal = 0, openedRare = 0, rare = 0;
    Play().GetBoxItemInfo(floorID, openedNormal, normal, openedRare, rare);
    const bool normalBox = cell && cell->NodeType == NT_NORMAL_BOX;
    const std::string title = GetML(normalBox ? "SYS_REMAINS_NORMAL_BOX_GET_TITLE" : "SYS_REMAINS_RARE_BOX_GET_TITLE");
    m_bEndActionPlaying = true;
    CUIManager::Instance()
        .OpenReward(rewards, true)
        ->SetTitle(title)
        ->OnComplete(Guard([this, cell, floorID, openedNormal, openedRare, rare] {
            CUIManager& ui = CUIManager::Instance();
            if (ui.m_UITopMenu) ui.m_UITopMenu->UpdateProperty();
            int actedRare = 0, actedNormal = 0;
            Play().GetBoxNodeUpdate(actedRare, actedNormal);
            const int nodeID = cell ? cell->GetNodeID() : 0;
            if (actedNormal > openedNormal) Play().SetOpenBoxCount(nodeID, floorID, actedNormal);
            if (actedRare > openedRare) {
                if (actedRare == rare) {
                    // The last rare box clears the floor.
                    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Clear");
                    ClearMissionCheck(floorID);
                    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(floorID);
                    const bool loop = floor && floor->FloorType == FLOOR_TYPE::FT_LOOP;
                    // On a loop floor the map makes the check, so that its counters, refreshed next, do not
                    // make it again.
                    const Handle<CUIRemainMap> map = ui.FindOpen<CUIRemainMap>();
                    const bool offered =
                        loop && (map && map->CurrentFloorID() == floorID ? map->CheckLoopClear()
                                                                         : LoopRemainsClearCheck(floorID));
                    if (!offered)
                        if (const auto result = ui.GetUI<CUIOpenAreaPopup>()) result->OpenRemainResult(floorID);
                }
                Play().SetOpenBoxCount(nodeID, floorID, actedRare);
            }
            if (const Handle<CUIRemainMap> map = ui.FindOpen<CUIRemainMap>()) map->RefashUI();
            SetActionEnd();
        }));
}

// The prompts

void CPveRemainsManager::TakeBrazierFire(Cell cell) {
    Play().ReqestActionBrazier(m_CurrentFloorID, cell->GetNodeID(),
                               Guard([this, cell](Shared<CWebRES_RemainsActionBrazier> answer) {
                                   if (!answer) return;
                                   CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Brazier");
                                   if (!cell) return;
                                   cell->SetStateAction(false);
                                   cell->BrazierOnOff(false);
                                   cell->ShowEnabledEffect(false);
                                   const Shared<CRemainsPlayData> play = Play().PlayInfo;
                                   if (m_CurrentCharacter)
                                       m_CurrentCharacter->SetActionBrazier(play && play->BrazierTurn > 0);
                               }));
}

std::string CPveRemainsManager::ActionQuestion(const CHexagonalCell& cell) const {
    switch (cell.NodeType) {
        case NT_NORMAL_BOX: return "SYS_REMAINS_NORMAL_BOX_GET_ASK";
        case NT_RARE_BOX: return "SYS_REMAINS_RARE_BOX_GET_ASK";
        case NT_MOVE: return "SYS_REMAINS_NTMOVE_ASK";
        case NT_RECOVERY: return "SYS_REMAINS_RECOVERY_ASK";
        case NT_ARTIFACT:
        case NT_ARTIFACT_CURSE: return "SYS_REMAINS_ARTIFACT_ASK";
        case NT_LEVER: return "SYS_REMAINS_LEVER_ASK";
        case NT_DOOR_KEY: return "SYS_REMAINS_DOOR_KEY_ASK";
        default: return {};
    }
}

void CPveRemainsManager::ReadyOpenUI(Cell cell) {
    SetMoveEnd();
    if (!cell) return;
    const auto node = Play().GetNodeTempletData(cell->GetNodeID());
    if (!node) return;
    CUIManager& ui = CUIManager::Instance();
    const auto tap = Guard([this, cell](bool yes) {
        if (yes && cell) OnClickCellObject(cell, true, false);
    });
    switch (cell->NodeType) {
        case NT_BATTLE:
        case NT_BATTLE_BOSS:
        case NT_BATTLE_NAMED:
            if (const auto popup = ui.GetUI<CUIRemainMonsterPopUp>())
                popup->Open(m_CurrentFloorID, cell->GetNodeID(), node->GetIntValue_0());
            return;
        case NT_REBIRTH:
            if (const auto team = ui.GetUI<CUIRemainTeamInfo>())
                team->OpenRebirth(node->GetIntValue_0(), Guard([this, cell](std::vector<std::string> uids) {
                                      Play().SetRebirthAction(std::move(uids));
                                      if (cell) OnClickCellObject(cell, true, false);
                                  }));
            return;
        case NT_DOOR_LEVER: ui.SimpleMessage(GetML("SYS_REMAINS_DOOR_LEVER_MES"), SIMPLE_POPUP_TIME); return;
        case NT_DOOR_KEY:
            if (!Play().IsUseKey()) {
                ui.SimpleMessage(GetML("SYS_REMAINS_DOOR_KEY_MES"), SIMPLE_POPUP_TIME);
                return;
            }
            break;
        case NT_NORMAL_BOX:
        case NT_RARE_BOX:
            // The box is asked about first; a full bag is told only once the player wants to open it.
            ui.MessageBoxQuestion("", GetML(ActionQuestion(*cell)), Guard([this, cell](bool yes) {
                                      if (!yes || !cell || CPlayer::ItemInventory().IsInventoryFull()) return;
                                      OnClickCellObject(cell, true, false);
                                  }));
            return;
        case NT_CANNON:
        case NT_LASER:
        case NT_MIRROR: return OnUseRemoteObject(cell);
        case NT_BOMB: ui.SimpleMessage(GetML("SYS_REMAINS_BOMB_MES"), SIMPLE_POPUP_TIME); return;
        case NT_ROCK: ui.SimpleMessage(GetML("SYS_REMAINS_ROCK_MES"), SIMPLE_POPUP_TIME); return;
        case NT_LASER_DOOR:
            ui.SimpleMessage(GetML("SYS_REMAINS_LASER_DOOR_MES", node->GetIntValue_0()), SIMPLE_POPUP_TIME);
            return;
        case NT_BLOCK:
            if (cell->IsBlockNode) {
                ui.SimpleMessage(GetML("SYS_REMAINS_BLOCK_MES"), SIMPLE_POPUP_TIME);
                return;
            }
            break;
        case NT_BRAZIER:
            if (cell->State() == HEXACELL_STATE::ACTION) return;
            ui.MessageBoxQuestion("", GetML("SYS_REMAINS_BRAZIER_ASK", node->GetIntValue_0() - 1),
                                  Guard([this, cell](bool yes) {
                                      if (yes && cell) TakeBrazierFire(cell);
                                  }));
            return;
        case NT_WEIGHT: {
            if (cell->State() == HEXACELL_STATE::ACTION) break;
            const Shared<CRemainsPlayData> play = Play().PlayInfo;
            if (play && play->Weight != 0) {
                ui.SimpleMessage(GetML("SYS_REMAINS_WEIGHT_MES"), SIMPLE_POPUP_TIME);
                return;
            }
            ui.MessageBoxQuestion("", GetML("SYS_REMAINS_WEIGHT_ASK"), tap);
            return;
        }
        case NT_BEAM_BALANCE: {
            if (cell->RemainWeight < 1) return;
            const Shared<CRemainsPlayData> play = Play().PlayInfo;
            if (!play || play->Weight == 0) {
                ui.SimpleMessage(GetML("SYS_REMAINS_BEAM_BALANCE_MES"), SIMPLE_POPUP_TIME);
                return;
            }
            ui.MessageBoxQuestion("", GetML("SYS_REMAINS_BEAM_BALANCE_ASK"), Guard([this, cell](bool yes) {
                                      if (yes && cell) BeamBalance(cell);
                                  }));
            return;
        }
        default: break;
    }
    const std::string question = ActionQuestion(*cell);
    if (question.empty()) return OnClickCellObject(cell, true, false);
    ui.MessageBoxQuestion("", GetML(question), tap);
}
