/*
 * Moves a character through one simulation step and keeps it from walking through living units of
 * another team. m_vMovement is the displacement for the step: push-back, state data or the value
 * it already held gives the horizontal part, gravity adds the vertical part, and ProcessMove hands
 * the sum to the controller and clears it. m_fVerticalSpeed outlasts the step and carries jumps,
 * launches and falls. IsGrounded ties the steps together: launches clear it, the controller
 * refreshes it after a move, and gravity and collision pick their branch by it.
 */
#include "base/numeric.h"
#include "battle/rules/battle_manager.h"
#include "data/battle/skill_records.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "player/characters/character_data.h"
#include "presentation/character/character.h"

#include <cmath>

namespace {

// The array order must match consecutive STATE_TYPE values from ST_START on: a tag equal to the
// Move hash, at index 3, gives ST_START + 3. A zero tag is refused, so it can't match a hash field
// that is itself zero.
STATE_TYPE StateTypeOfTag(const CCharacter& character, int tagHash) {
    const int hashes[] = {
        character.m_HashStateTypeStart,  character.m_HashStateTypeStand,  character.m_HashStateTypeStandBlink,
        character.m_HashStateTypeMove,   character.m_HashStateTypeAttack, character.m_HashStateTypeSkill,
        character.m_HashStateTypeDamage, character.m_HashStateTypeDown,   character.m_HashStateTypeDie};
    for (int i = 0; i < 9; ++i) {
        if (tagHash != 0 && tagHash == hashes[i]) return STATE_TYPE(int(STATE_TYPE::ST_START) + i);
    }
    return STATE_TYPE::ST_INVALID;
}

}  // namespace

void CCharacter::UpdateAnimatorState() {
    if (!m_Animator || !m_Animator->Controller()) return;
    // Read before the snapshot is refreshed below, so the time sent to the animator is that of the
    // previous update. Only the fraction counts: 2.25 loops give 0.25.
    const float time = m_CurrentStateInfo.NormalizedTime;
    m_fCurrentStateTime = std::clamp(time - std::floor(time), 0.0f, 1.0f);
    m_Animator->SetFloat(m_HashStateTime, m_fCurrentStateTime);

    m_ePrevStateType = m_eCurrentStateType;
    m_nPrevStateNameHash = m_nCurrentStateNameHash;
    m_CurrentStateInfo = m_Animator->CurrentState();
    m_nCurrentStateNameHash = m_CurrentStateInfo.NameHash;
    m_bAnimatorTransitioning = m_Animator->IsInTransition();
    m_eCurrentStateType = StateTypeOfTag(*this, m_CurrentStateInfo.TagHash);
    // Compares name hashes, not types, so going from one attack state to another still notifies,
    // with the same type passed twice.
    if (m_nPrevStateNameHash != m_nCurrentStateNameHash)
        OnStateChanged(m_ePrevStateType, m_eCurrentStateType, m_nPrevStateNameHash, m_nCurrentStateNameHash);

    m_NextStateInfo = m_Animator->NextState();
    m_eNextStateType =
        m_bAnimatorTransitioning ? StateTypeOfTag(*this, m_NextStateInfo.TagHash) : STATE_TYPE::ST_INVALID;
}

bool CCharacter::IsStateCanMoving() const { return IsState(STATE_TYPE::ST_STAND) || IsState(STATE_TYPE::ST_MOVE); }

bool CCharacter::IsStateCanCancel() const {
    return IsState(STATE_TYPE::ST_STAND) || IsState(STATE_TYPE::ST_MOVE) || IsState(STATE_TYPE::ST_ATTACK) ||
           IsState(STATE_TYPE::ST_SKILL);
}

bool CCharacter::IsStateAttack() const { return IsState(STATE_TYPE::ST_ATTACK) || IsState(STATE_TYPE::ST_SKILL); }

bool CCharacter::IsHorizontalMove() const {
    return !Approximately(m_vMovement.x * m_vMovement.x + m_vMovement.z * m_vMovement.z, 0);
}

// The first source that applies wins: a running push-back, then free movement in stand or move,
// then the state's own speed. Only the last case strips horizontal movement, and a skill without
// state data keeps it.
void CCharacter::ProcessEventState() {
    const float delta = Time::Delta();
    if (m_DamagePushBack.m_fPushBackTime > 0) {
        if (glm::dot(m_DamagePushBack.m_vPushBackSpeed, m_DamagePushBack.m_vPushBackSpeed) >= 1e-10f) {
            m_vMovement = m_DamagePushBack.m_vPushBackSpeed * delta;
        }
        if (m_DamagePushBack.m_fPushUpSpeed != 0) {
            // Written again on each step of the push, so gravity can't wear the launch down until
            // the timer ends. Clearing IsGrounded keeps ProcessGravity from replacing the speed
            // with the ground value.
            m_fVerticalSpeed = m_DamagePushBack.m_fPushUpSpeed;
            if (m_fVerticalSpeed > 0) IsGrounded = false;
        }
        // Counted down after the push is applied, so the last step moves a full delta: 0.05 s at a
        // delta of 0.02 pushes for three steps.
        m_DamagePushBack.m_fPushBackTime -= delta;
        if (m_DamagePushBack.m_fPushBackTime <= 0) m_DamagePushBack.Reset();
        return;
    }
    if (IsStateCanMoving()) return;
    if (m_StateData) {
        const Vec3 speed = m_StateData->vSpeed;
        if (speed == Vec3(0)) return;
        if (speed.x != 0) {
            // vSpeed.x is the speed along the facing, not along world X: 3 at a delta of 0.02
            // moves 0.06 forward.
            m_vMovement = (GetNode()->Rotation() * Vec3(0, 0, 1)) * speed.x * delta;
        } else {
            m_vMovement = Vec3(0, m_vMovement.y * delta, 0);
        }
        if (speed.y != 0) {
            m_fVerticalSpeed = speed.y;
            if (speed.y > 0) IsGrounded = false;
        }
        return;
    }
    if (!IsState(STATE_TYPE::ST_SKILL)) {
        m_vMovement.x = 0;
        m_vMovement.z = 0;
    }
}

void CCharacter::ProcessGravity() {
    if (IsNoGravity || IsFreeze() || (m_StateData && m_StateData->NoGravity)) return;
    if (IsGrounded) {
        // A constant, not a sum, so no falling speed builds up while the unit stands, yet each
        // move still presses it down.
        m_fVerticalSpeed = -m_fGravity * STICKING_GRAVITY_PROPORTION;
    } else {
        if (Approximately(m_fVerticalSpeed, 0)) m_fVerticalSpeed = 0;
        // The speed changes before it is used: 5 with a net gravity of 20 and a delta of 0.02
        // becomes 4.6 and moves 0.092.
        m_fVerticalSpeed -= (m_fGravity - m_fGravityAttenuation) * Time::Delta();
    }
    m_vMovement += Vec3(0, 1, 0) * m_fVerticalSpeed * Time::Delta();
}

void CCharacter::ProcessMove() {
    if (m_Animator && m_Animator->Controller()) {
        // Sent before the controller moves, so the animator sees the grounded flag as it stood on
        // entering this method.
        m_Animator->SetBool(m_HashIsRunning, m_vMovement.x != 0 || m_vMovement.z != 0);
        m_Animator->SetBool(m_HashIsAir, !IsGrounded);
        m_Animator->SetFloat(m_HashVerticalSpeed, m_fVerticalSpeed);
    }
    if (m_CharacterController && m_CharacterController->IsEnabled()) {
        m_CharacterController->Move(m_vMovement);
        IsGrounded = m_CharacterController->IsGrounded();
    }
    if (IsAlive() && !IsCollisionPassEnemy && !CBattleManager::IsNull()) {
        const Vec3 direction = GetNode()->Forward();
        const Vec3 side = glm::cross(direction, Axis::Up);
        // A snapshot: the pass reads the registry and never changes it. Every unit moves every frame, so the list
        // is kept from one to the next rather than made afresh.
        static std::vector<Handle<CCharacter>> units;
        units.clear();
        for (const auto& [uid, unit] : CBattleManager::Instance()->m_dicCharacterList) units.push_back(unit);
        // Filled by the first CheckCollision that needs it and emptied when one moves this unit,
        // so the bounds aren't worked out again for each opponent.
        std::optional<Bounds> mine;
        for (const Handle<CCharacter>& handle : units) {
            const CCharacter* unit = handle.Get();
            if (!unit || unit == this || unit->TeamType == TeamType || !unit->IsAlive() || unit->IsCollisionPassEnemy ||
                (!m_CollisionCheckedList.empty() && IsCollisionChecked(unit->UID())))
                continue;
            CheckCollision(*unit, mine, direction, side);
        }
    }
    // Cleared only after the collision pass, which still reads it to tell whether the unit is
    // walking.
    m_vMovement = Vec3(0);
}

// Narrows from bounding boxes to circles on the ground plane, then moves this unit alone; the
// other stays put until its own pass.
void CCharacter::CheckCollision(const CCharacter& other, std::optional<Bounds>& mine, Vec3 direction, Vec3 side) {
    if (!m_Collider || !other.m_Collider || !m_CharacterController || !other.m_CharacterController) return;
    if (!mine) mine = m_Collider->WorldBounds();
    const Bounds theirs = other.m_Collider->WorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
        if (mine->Max()[axis] < theirs.Min()[axis] || theirs.Max()[axis] < mine->Min()[axis]) return;
    }
    Node* node = m_CharacterController->GetNode();
    const Vec3 position = node->Position();
    const Vec3 otherPosition = other.m_CharacterController->GetNode()->Position();
    const Vec3 offset = otherPosition - position;
    // Coinciding centres give a zero vector instead of a division by zero, and the dot product of
    // 0 then counts as facing.
    const Vec3 toOther = glm::length(offset) <= 1e-5f ? Vec3(0) : offset / glm::length(offset);
    const float distance = glm::length(Vec2(offset.x, offset.z));
    const float reach = m_CharacterController->Radius + other.m_CharacterController->Radius;
    if (distance >= reach) return;
    const bool facing = glm::dot(direction, toOther) >= 0;

    if (IsGrounded && other.IsGrounded) {
        // Walking into it: back along the line of the walk until the two just touch.
        if (!IsHorizontalMove()) return;
        const Vec3 start = position - direction * 100.0f;
        const float along = std::clamp(glm::dot(otherPosition - start, direction), 0.0f, 200.0f);
        const Vec3 nearest = start + direction * along;
        const float gap = glm::distance(otherPosition, nearest);
        // Pythagoras on the line of the walk: with a reach of 1 and a gap of 0.6, back is 0.8,
        // which leaves the centres exactly 1 apart. Zero or less means the line passes clear of
        // the other.
        const float squared = reach * reach - gap * gap;
        if (squared <= 0) return;
        const float back = std::sqrt(squared);
        if (back <= 0) return;
        node->SetPosition(facing ? nearest - direction * back : nearest + direction * back);
        mine.reset();
        return;
    }

    const float overlap = reach - distance;
    const auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
    // Back along its own facing, not away from the other's centre: a unit in the air keeps its line.
    Vec3 moved = position + flat(direction) * (facing ? -overlap : overlap);
    if (m_vMovement.z != 0) moved += flat(side) * (glm::dot(side, toOther) >= 0 ? -overlap : overlap);
    node->SetPosition(moved);
    mine.reset();
}

// Turns by at most TURN_SPEED degrees per second. The absolute dot treats q and -q as the same
// rotation; 90 degrees apart with a step of 18 gives a slerp share of 0.2. Nearly equal rotations
// snap to the target, which keeps the angle away from zero in the division.
void CCharacter::Turn(Quat target) {
    const Quat current = GetNode()->Rotation();
    const float dot = std::min(std::abs(glm::dot(current, target)), 1.0f);
    Node* node = m_CharacterController ? m_CharacterController->GetNode() : GetNode();
    if (dot > 0.999999f) {
        node->SetRotation(target);
        return;
    }
    const float angle = glm::degrees(std::acos(dot) * 2);
    const float step = TURN_SPEED * Time::Delta();
    node->SetRotation(glm::slerp(current, target, std::min(1.0f, step / angle)));
}

void CCharacter::SetPosition(Vec3 position) {
    (m_CharacterController ? m_CharacterController->GetNode() : GetNode())->SetPosition(position);
}

void CCharacter::SetRotation(Quat rotation) {
    (m_CharacterController ? m_CharacterController->GetNode() : GetNode())->SetRotation(rotation);
}

void CCharacter::SetRotation(Vec3 eulerAngles) {
    (m_CharacterController ? m_CharacterController->GetNode() : GetNode())->SetEulerAngles(eulerAngles);
}

void CCharacter::Jump() {
    // Without this, ProcessGravity would overwrite the jump speed with the ground value in the
    // next step.
    IsGrounded = false;
    m_fVerticalSpeed = m_fJumpSpeed;
}

void CCharacter::SetPushBack(Vec3 attackerDirection, float time, float pushBackSpeed, float pushUpSpeed) {
    // Depends on the order of BUFF_CC_TYPE: anything ranked above BLOCK_TURN ignores the push.
    // ProcessFreeze uses the same limit.
    if (BuffCCType > BUFF_CC_TYPE::BLOCK_TURN) return;
    m_DamagePushBack.m_fPushBackTime = time;
    if (CharacterData && CharacterData->PushBack())
        m_DamagePushBack.m_vPushBackSpeed = attackerDirection * pushBackSpeed;
    if (CharacterData && CharacterData->PushUp()) m_DamagePushBack.m_fPushUpSpeed = pushUpSpeed;
}

// Tells whether the unit is frozen for this step. The reserve time is a delay that must run out
// before the freeze time starts to count, and the step that spends the last of it still returns
// false. Strong crowd control returns first, so both timers stand still meanwhile.
bool CCharacter::ProcessFreeze() {
    m_fFreezeReserveTime = std::max(m_fFreezeReserveTime, 0.0f);
    m_fFreezeTime = std::max(m_fFreezeTime, 0.0f);
    if (BuffCCType > BUFF_CC_TYPE::BLOCK_TURN) return true;
    if (m_fFreezeReserveTime > 0) {
        m_fFreezeReserveTime = std::max(m_fFreezeReserveTime - Time::Delta(), 0.0f);
        return false;
    }
    if (m_fFreezeTime > 0) {
        m_fFreezeTime = std::max(m_fFreezeTime - Time::Delta(), 0.0f);
        return true;
    }
    return false;
}

void CCharacter::PhysicsUpdate() {
    UpdateAnimatorState();
    // Has to precede gravity, because it may assign m_vMovement outright while gravity adds to it.
    ProcessEventState();
    ProcessGravity();
    ProcessMove();
}
