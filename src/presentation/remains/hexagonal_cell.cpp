#include "presentation/remains/hexagonal_cell.h"

#include "assets/sound_manager.h"
#include "data/modes/remains_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "presentation/remains/remains_camera.h"
#include "presentation/remains/remains_manager.h"
#include "ui/framework/ui_manager.h"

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
    if (m_ActiveObj) m_ActiveObj->SetActive(NodeType != NT_TRAP && !IsLoweredBlock());
    // A turn trap comes into sight as the turn has it, up or down.
    if (NodeType == NT_TRAP_TURN) {
        const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
        SetVisibleTurnTrap(board ? board->TurnCount : 0);
    }
}

void CHexagonalCell::SetVisibleTurnTrap(int nTurnCount) {
    if (!m_ActiveObj) return;
    const Handle<Node> spikes = m_ActiveObj;
    Tweens::KillAll(spikes);
    if (!IsEnableTurn(nTurnCount)) {
        spikes->SetActive(false);
        spikes->SetLocalPosition(Vec3(0, -0.5f, 0));
        for (const Handle<Node>& tile : m_Objs)
            if (tile)
                if (const Handle<ParticleSystem> flash = tile->GetComponentInChildren<ParticleSystem>())
                    flash->GetNode()->SetActive(false);
        return;
    }
    if (m_eState == HEXACELL_STATE::HIDE) return;
    spikes->SetActive(true);
    spikes->SetLocalPosition(Vec3(0, -0.5f, 0));
    Tweens::MoveLocalY(spikes, 0.18f, 0.1f).SetEase(Ease::InQuint);
    // The tile under the spikes flashes for two seconds.
    const size_t tile = m_eState == HEXACELL_STATE::ACTION ? 1 : 0;
    if (tile >= m_Objs.size() || !m_Objs[tile]) return;
    const Handle<ParticleSystem> flash = m_Objs[tile]->GetComponentInChildren<ParticleSystem>(true);
    if (!flash) return;
    const Handle<Node> effect(flash->GetNode());
    effect->SetActive(true);
    Tweens::DelayedCall(effect, 2, [effect] {
        if (effect) effect->SetActive(false);
    });
}

bool CHexagonalCell::IsLoweredBlock() const { return NodeType == NT_BLOCK && !IsBlockNode; }

void CHexagonalCell::SetStateAction(bool) {
    if (m_eState != HEXACELL_STATE::VISIBLE) return;
    m_eState = HEXACELL_STATE::ACTION;
    ShowTile(m_Objs.size() > 1 ? 1 : 0);
    if (!m_ActiveObj) return;
    const bool hidden =
        (NodeType == NT_TRAP && RepeatType == NODE_REPEAT_TYPE::NRT_INFINITY) || NodeType == NT_ARTIFACT_CURSE;
    if (NodeType != NT_TRAP_TURN) m_ActiveObj->SetActive(!hidden && !IsLoweredBlock());
}

bool CHexagonalCell::IsBattleNode() const { return IsAnyOf(NodeType, NT_BATTLE, NT_BATTLE_BOSS, NT_BATTLE_NAMED); }

void CHexagonalCell::SetContinueAction(bool, std::function<void()> callback) {
    CPveRemainsDataManager& play = CPveRemainsDataManager::Instance();
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    // The node's acted look, after which the board goes on.
    const auto actedLook = [this, &callback] {
        SetStateVisible();
        SetStateAction(false);
        if (callback) callback();
    };
    const WSRemainsNodeData* state = play.GetNodeData(m_nNodeID);
    if (!state) {
        play.ChangeNodeActionData(m_nNodeID, IsArtifactSelectNode() ? NAST_ACTION_2 : NAST_ACTION_COMPLETE);
        if (board) board->m_bCheckContinueAction = true;
        return actedLook();
    }
    if (!play.IsSelectArtifactList()) {
        if (board) board->SetMoveEnd();
        return;
    }
    if (state->ActionType != NAST_ACTION_2 &&
        !IsAnyOf(RepeatType, NODE_REPEAT_TYPE::NRT_ONCE, NODE_REPEAT_TYPE::NRT_ONLY_ONCE))
        return;
    if (board && board->m_bCheckContinueAction) return board->ContinueOpenArtifact(m_nNodeID, 1);
    if (board) board->m_bCheckContinueAction = true;
    actedLook();
}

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

// The looks of the board's devices

namespace {

/// The step on the grid of each direction 1 to 6.
constexpr HexIndex DirectionSteps[] = {{0, 0, 1}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}, {-1, 0, 0}, {-1, 0, 1}};

void SetShown(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

Vec3 CHexagonalCell::GetDirPos() const {
    const int facing = std::clamp(RotateIndex, 1, 6);
    const HexIndex next = m_GridIndex + DirectionSteps[facing - 1];
    if (!m_ParentGrid) return GetNode()->Position();
    return m_ParentGrid->GetPositionCell(next);
}

void CHexagonalCell::SetRotation(int nRotIndex, int, bool bTween) {
    RotateIndex = std::clamp(nRotIndex, 1, 6);
    const Vec3 towards = GetDirPos() - GetNode()->Position();
    const float yaw = glm::degrees(std::atan2(towards.x, towards.z));
    for (const Handle<Node>& turned : {m_ActiveObj, m_Effect}) {
        if (!turned) continue;
        Tweens::KillAll(turned);
        if (bTween)
            Tweens::RotateLocal(turned, Vec3(0, yaw, 0), 0.3f).SetEase(Ease::OutQuad);
        else
            turned->SetLocalRotation(Quat(glm::radians(Vec3(0, yaw, 0))));
    }
}

void CHexagonalCell::SetLazerDirPos(float fDistance, bool bTween, float fDelayTime) {
    if (NodeType != NT_LASER && NodeType != NT_MIRROR) return;
    ShowEnabledEffect(true);
    if (!m_Effect) return;
    if (NodeType == NT_MIRROR && bTween && fDelayTime > 0.1f) m_Effect->SetLocalScale(Vec3(1, 1, 0));
    const Vec3 scale(1, 1, fDistance);
    if (!bTween) return m_Effect->SetLocalScale(scale);
    Tweens::Scale(m_Effect, scale, 0.2f).SetDelay(fDelayTime);
}

void CHexagonalCell::ShowEnabledEffect(bool enable) {
    SetShown(m_Effect, enable);
    SetShown(m_Effect2, enable);
}

void CHexagonalCell::BrazierOnOff(bool bEnable) {
    SetShown(m_Effect, bEnable);
    if (bEnable && m_eState == HEXACELL_STATE::ACTION) {
        m_eState = HEXACELL_STATE::VISIBLE;
        ShowTile(0);
    } else if (!bEnable && m_eState == HEXACELL_STATE::VISIBLE) {
        m_eState = HEXACELL_STATE::ACTION;
        ShowTile(m_Objs.size() > 1 ? 1 : 0);
    }
}

void CHexagonalCell::StartBoomTween(std::function<void()> callback) {
    SetStateVisible();
    ShowEnabledEffect(false);
    const Handle<Node> object = m_ActiveObj;
    if (!object || !object->IsActiveInTree()) {
        SetStateAction(false);
        if (callback) callback();
        return;
    }
    SetStateAction(false);
    object->SetActive(true);
    object->SetLocalPosition(Vec3(0, 0.18f, 0));
    Tweens::ShakeScale(object, 0.2f, {.strength = Vec3(0.2f)});
    Tweens::MoveLocalY(object, 1.18f, 0.2f).SetDelay(0.3f).SetEase(Ease::InQuint).OnComplete([object, callback] {
        if (object) object->SetActive(false);
        if (callback) callback();
    });
}

void CHexagonalCell::UpdateBeamBalanceValue(int nMoveWeight, int nValue, std::function<void()> onComplete,
                                            std::function<void()> onSettled) {
    RemainWeight = std::max(BeamBalanceValue - nValue, 0);
    CDebug::LogFormat("Beam balance {0}: {1} laid, {2} wanted still", GetNodeID(), nMoveWeight, RemainWeight);
    CUIManager::Instance().LockWindows(true);
    const Handle<CHexagonalCell> self(this);
    const auto settle = [self, onComplete, onSettled] {
        if (!self) {
            CUIManager::Instance().LockWindows(false);
            if (onSettled) onSettled();
            return;
        }
        SetShown(self->m_Effect, true);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Beam_Balance_Run");
        // The balance takes the weight for a second before it tells whether it is made.
        Tweens::DelayedCall(self->GetNode(), 1, [self, onComplete, onSettled] {
            if (self && self->RemainWeight == 0) {
                CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Beam_Balance_Finish");
                if (onComplete) onComplete();
            }
            if (self) SetShown(self->m_Effect, false);
            CUIManager::Instance().LockWindows(false);
            if (onSettled) onSettled();
        });
    };
    const Handle<Node> weight = m_BeamBalanceWeightObject;
    if (!weight) return settle();
    Vec3 from = weight->LocalPosition();
    from.y = 2.18f;
    weight->SetLocalPosition(from);
    weight->SetActive(true);
    Tweens::MoveLocalY(weight, 0.55f, 0.25f).OnComplete([weight, settle] {
        if (weight) weight->SetActive(false);
        settle();
    });
}

void CHexagonalCell::ShowDownBlockNode() {
    CUIManager::Instance().LockWindows(true);
    if (State() == HEXACELL_STATE::HIDE) SetStateVisible();
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    if (camera) {
        camera->SetCharacterFollow(false);
        camera->SetMoveTargetCell(GetNode());
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Block");
    SetShown(m_Effect, true);
    const Handle<CHexagonalCell> self(this);
    const auto lowered = [self] {
        if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->SetCharacterFollow(true);
        if (self) {
            self->IsBlockNode = false;
            SetShown(self->m_Effect, false);
            if (self->m_ActiveObj) self->m_ActiveObj->SetActive(false);
        }
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_REMAINS_BLOCK_SUCCEED_MES"), {}, 2);
        CUIManager::Instance().LockWindows(false);
    };
    // The block itself sinks: the node's object, or the tile where the node has none.
    const Handle<Node> block = m_ActiveObj && m_ActiveObj->IsActive() ? m_ActiveObj
                               : m_Objs.empty()                       ? nullptr
                                                                      : m_Objs[0];
    if (!block) return lowered();
    Tweens::MoveLocalY(block, block->LocalPosition().y - 0.5f - (block == m_ActiveObj ? 0.6f : 0.0f), 1)
        .SetEase(Ease::InQuint)
        .OnComplete(lowered);
}

void CHexagonalCell::SetBoom(bool bWick) {
    if (!bWick || NodeType != NT_BOMB) return;
    SetShown(m_Effect, true);
}

void CHexagonalCell::SetLaserDoorLightEffect(int count) {
    for (const auto& lights : {m_DoorRedEffecs, m_DoorBlueEffecs})
        for (const Handle<Node>& light : lights) SetShown(light, false);
    const int need = [&] {
        const auto node = CPveRemainsDataManager::Instance().GetNodeTempletData(m_nNodeID);
        return node ? node->GetIntValue_0() : 0;
    }();
    const std::vector<int> all = GetLaserDoorLightIndexer(need);
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t position = size_t(all[i]);
        const auto& lights = int(i) < count ? m_DoorBlueEffecs : m_DoorRedEffecs;
        if (position < lights.size()) SetShown(lights[position], true);
    }
}

void CHexagonalCell::SetControllObj(bool enable, bool bUseTween) {
    if (!m_ControllObj) return;
    if (!enable) {
        m_ControllObj->SetActive(false);
        return;
    }
    m_ControllObj->SetActive(true);
    if (!bUseTween) return;
    m_ControllObj->SetLocalScale(Vec3(0.2f));
    Tweens::Scale(m_ControllObj, 1.0f, 0.2f).SetEase(Ease::OutBack);
}

bool CHexagonalCell::IsControllShown() const { return m_ControllObj && m_ControllObj->IsActive(); }

// Taps

void CHexagonalCell::OnPointerClick() {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!board || m_bPush || board->IsMoveCamMode || m_eState == HEXACELL_STATE::HIDE) return;
    board->OnClickCellObject(Handle<CHexagonalCell>(this), false, false);
}

void CHexagonalCell::OnClickRotateLeft() { CheckForDelay(1); }
void CHexagonalCell::OnClickRotateRight() { CheckForDelay(0); }
void CHexagonalCell::OnClickFire() { CheckForDelay(2); }

void CHexagonalCell::CheckForDelay(int button) {
    // A press waits for the last one to end.
    if (m_bControllerPush && float(Time::UnscaledNow()) < m_fPushEndTime) return;
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    if (!board) return;
    m_bControllerPush = true;
    m_fPushEndTime = float(Time::UnscaledNow()) + 0.6f;
    const Handle<CHexagonalCell> self(this);
    if (button == 2) return board->ActionControllObject(false, 0, self);
    board->ActionControllObject(true, button == 0 ? -1 : 1, self);
}

void CHexaCellClickHandler::OnPointerClick(const PointerEvent&) {
    if (const Handle<CHexagonalCell> cell = GetNode()->GetComponentInParent<CHexagonalCell>()) cell->OnPointerClick();
}

void CHexaCellClickHandler::OnDrag(const PointerEvent&) {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsFieldDrag = true;
}

void CHexaCellClickHandler::OnEndDrag(const PointerEvent&) {
    if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance()) camera->IsFieldDrag = false;
}

void CHexaCellControllHandler::OnPointerClick(const PointerEvent&) {
    const Handle<CHexagonalCell> cell = GetNode()->GetComponentInParent<CHexagonalCell>();
    if (!cell) return;
    if (m_nButton == 0) cell->OnClickRotateRight();
    if (m_nButton == 1) cell->OnClickRotateLeft();
    if (m_nButton == 2) cell->OnClickFire();
}
