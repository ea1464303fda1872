#include "presentation/remains/hexagonal_cell.h"

#include "data/modes/remains_tables.h"
#include "engine/scene/node.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"

using enum NODE_TYPE;

void CHexagonalCell::Initialize(HexIndex index, Handle<CHexagonalGrid> grid) {
    m_ParentGrid = std::move(grid);
    m_GridIndex = index;
    m_bPush = m_bControllerPush = false;
}

void CHexagonalCell::InitData(const Row<CRemainsNodeTemplet>& node) {
    if (!node) return;

    NodeType = node->NodeType;
    ActionType = node->ActionType;
    RepeatType = node->RepeatType;
    if (NodeType == NT_BEAM_BALANCE) BeamBalanceValue = node->GetIntValue_0();
    IsBlockNode = false;

    auto& data = CPveRemainsDataManager::Instance();
    switch (NodeType) {
        case NT_MOVE: MoveNodeID = node->GetIntValue_0(); break;
        case NT_TRAP_TURN:
            StartTurn = node->GetIntValue_1();
            IntervalTurn = node->GetIntValue_2();
            break;
        case NT_CANNON:
        case NT_LASER:
        case NT_MIRROR:
            RotateIndex = node->StartRotation;
            CDebug::LogFormat("Start Rot , {0} , {1}", m_nNodeID, RotateIndex);
            break;
        case NT_LASER_DOOR: {
            for (const auto& lights : {m_DoorRedEffecs, m_DoorBlueEffecs})
                for (const Handle<Node>& light : lights)
                    if (light) light->SetActive(false);
            for (const int position : GetLaserDoorLightIndexer(node->GetIntValue_0()))
                if (size_t(position) < m_DoorRedEffecs.size() && m_DoorRedEffecs[size_t(position)])
                    m_DoorRedEffecs[size_t(position)]->SetActive(true);
            break;
        }
        case NT_BLOCK: {
            IsBlockNode = true;
            TargetNodeID = node->GetIntValue_0();
            const auto target = RemainsTables::Instance().GetRemainsNodeTemplet(node->FloorID, TargetNodeID);
            int needed = target ? target->GetIntValue_0() : 0;
            // A balance that nobody has touched has no record yet: nothing lies on it.
            if (const WSRemainsNodeData* state = data.GetNodeData(TargetNodeID)) needed -= state->Value;
            if (needed < 1) IsBlockNode = false;
            break;
        }
        case NT_BEAM_BALANCE: {
            const WSRemainsNodeData* state = data.GetNodeData(m_nNodeID);
            RemainWeight = state ? std::max(0, node->GetIntValue_0() - state->Value) : node->GetIntValue_0();
            break;
        }
        default: break;
    }
    if (m_ControllObj) m_ControllObj->SetActive(false);
}

void CHexagonalCell::InitializeNeighboursCell() {
    if (m_ParentGrid) m_LinkedNodes = m_ParentGrid->GetNeighboursCell(m_GridIndex);
}

Handle<CHexagonalGrid> CHexagonalCell::GetGridParent() {
    if (!m_ParentGrid && GetNode()->Parent()) m_ParentGrid = GetNode()->Parent()->GetComponent<CHexagonalGrid>();
    return m_ParentGrid;
}

void CHexagonalCell::OnDisable() {
    if (const Handle<CHexagonalGrid> grid = GetGridParent()) grid->DeleteCell(*this);
}

int CHexagonalCell::GetHashCode() const {
    const auto [x, y, z] = m_GridIndex;
    const auto left = [](int value, int bits) { return int(uint32_t(value) << bits); };
    return x ^ left(y, 4) ^ (y >> 28) ^ (z >> 4) ^ left(z, 28);
}

void CHexagonalCell::ShowTile(size_t tile) {
    for (size_t i = 0; i < m_Objs.size(); ++i)
        if (m_Objs[i]) m_Objs[i]->SetActive(i == tile);
}

void CHexagonalCell::SetStateHide(bool) {
    m_eState = HEXACELL_STATE::HIDE;
    ShowTile(m_Objs.size());
    if (m_ActiveObj) m_ActiveObj->SetActive(false);
}

void CHexagonalCell::SetStateVisible() {
    if (m_eState != HEXACELL_STATE::HIDE) return;
    m_eState = HEXACELL_STATE::VISIBLE;
    ShowTile(0);
    if (m_ActiveObj) m_ActiveObj->SetActive(NodeType != NT_TRAP);
}

void CHexagonalCell::SetStateAction(bool) {
    if (m_eState != HEXACELL_STATE::VISIBLE) return;
    m_eState = HEXACELL_STATE::ACTION;
    ShowTile(m_Objs.size() > 1 ? 1 : 0);
    if (!m_ActiveObj) return;
    const bool hidden =
        (NodeType == NT_TRAP && RepeatType == NODE_REPEAT_TYPE::NRT_INFINITY) || NodeType == NT_ARTIFACT_CURSE;
    if (NodeType != NT_TRAP_TURN) m_ActiveObj->SetActive(!hidden);
}

bool CHexagonalCell::IsBattleNode() const { return IsAnyOf(NodeType, NT_BATTLE, NT_BATTLE_BOSS, NT_BATTLE_NAMED); }

bool CHexagonalCell::IsArtifactSelectNode() const {
    if (IsBattleNode()) return CPveRemainsDataManager::Instance().IsSelectArtifactList();
    return IsAnyOf(NodeType, NT_ARTIFACT, NT_ARTIFACT_SELECT, NT_ARTIFACT_CURSE);
}

bool CHexagonalCell::IsEnableTurn(int currTurn) const {
    const int since = currTurn - StartTurn;
    if (since < 0) return false;
    if (IntervalTurn == 0) return since == 0;
    if (IntervalTurn == -1) return true;
    return since % IntervalTurn == 0;
}

std::vector<int> CHexagonalCell::GetLaserDoorLightIndexer(int count) {
    switch (count) {
        case 1: return {2};
        case 2: return {2, 3};
        case 3: return {1, 2, 4};
        case 4: return {0, 1, 4, 5};
        case 5: return {0, 1, 2, 4, 5};
        case 6: return {0, 1, 2, 3, 4, 5};
        default: return {0};
    }
}
