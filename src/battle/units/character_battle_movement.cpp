/*
 * Moves a battle unit between its home place, its target and a point out of the fight, one physics
 * step at a time. ChangeMovingState turns a requested state into a destination and a speed and
 * gives them to the moving process. PhysicsUpdate then calls ProcessMovingState, which stores the
 * next step in m_vMovement and, once the process reports arrival, runs the ending of that state:
 * landing on BattleTransform, firing the skill, dying or leaving the battle. The remaining methods
 * play queued buff effects at intervals and keep the head UI and buff effects in line with the
 * unit's visibility.
 */
#include "battle/units/character_battle.h"

#include "battle/buffs/buff.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_record.h"
#include "battle/units/pass.h"
#include "battle/units/unit_scene.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "foundation/debug.h"
#include "foundation/geometry_helpers.h"
#include "presentation/effects/effect_manager.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"

namespace {

// Measured with DistanceXZ, so a difference in height alone does not keep a walk going.
constexpr float ARRIVE_DISTANCE = 0.05f;

// A missing node gives the origin, so a caller that must tell "no node" from "node at the origin"
// has to test the handle itself.
Vec3 PositionOf(const Handle<Node>& node) { return node ? node->Position() : Vec3(0); }

// A unit without a controller counts as a point, and the approach distance then rests on the other
// unit's radius alone.
float ControllerRadius(const CCharacter& unit) {
    return unit.m_CharacterController ? unit.m_CharacterController->Radius : 0.0f;
}

}  // namespace

// The movement process

void CCharacterBattle::CMovingProcess::Move(Vec3 target, float speed) {
    // Drops a route left from an earlier walk. With Pass still set, Update would take the first
    // arrival for a node and head for the next one.
    Pass = {};
    IsArrived = false;
    TargetPosition = target;
    Speed = speed;
    IsPassNode = false;
}

// Heads for the next node of the pass and keeps the final target aside until the nodes run out.
// Without a pass or a node the unit goes straight to the final target.
void CCharacterBattle::CMovingProcess::MoveToPass(Handle<CPass> pass, Vec3 target, float speed) {
    IsArrived = false;
    TargetPositionAfterPass = target;
    const Handle<Node> node = pass ? pass->GetNextNode() : Handle<Node>{};
    TargetPosition = node ? node->Position() : target;
    Pass = pass;
    Speed = speed;
    // Stays set when Update drops the finished pass, so the last leg to the final target follows
    // the path rule too. Only Move clears it.
    IsPassNode = true;
}

bool CCharacterBattle::CMovingProcess::CheckArrived(Vec3 position) const {
    return CExtension::DistanceXZ(position, TargetPosition) <= ARRIVE_DISTANCE;
}

// Works in three dimensions, unlike the arrival test. Practically on the target it returns zero,
// which avoids dividing by a vanishing length.
Vec3 CCharacterBattle::CMovingProcess::GetDirection(Vec3 position) const {
    const Vec3 offset = TargetPosition - position;
    const float distance = glm::length(offset);
    return distance <= 0.00001f ? Vec3(0) : offset / distance;
}

// Returns the displacement for one physics step, not a velocity. Overshoot shows as a change of
// direction: with 0.2 left and a step of 0.3 along x, the direction flips from 1 to -1, the
// squared difference is 4, and a plain walk gets the remaining 0.2 instead. A step that leaves the
// direction unchanged is returned whole.
Vec3 CCharacterBattle::CMovingProcess::Update(Vec3 position) {
    IsArrived = CheckArrived(position);
    // Reaching a node is not the end of the walk. The next node, or the final target when none is
    // left, becomes the destination, and IsArrived is cleared so that ProcessMovingState does not
    // run the state's ending halfway along the route.
    if (IsArrived && Pass) {
        const Handle<Node> node = Pass->GetNextNode();
        if (node) {
            TargetPosition = node->Position();
        } else {
            TargetPosition = TargetPositionAfterPass;
            Pass = {};
        }
        IsArrived = false;
    }
    if (IsArrived) return Vec3(0);

    const Vec3 direction = GetDirection(position);
    const Vec3 step = direction * Speed * Time::PhysicsStep;
    const Vec3 after = GetDirection(position + step);
    const Vec3 difference = after - direction;
    if (glm::dot(difference, difference) < 1e-10f) return step;
    // Along a path the unit may pass a node slightly and turn back to it. A pass that ends out of reach of the node
    // would swing back and forth around it for ever, so that one lands on the node like any other walk.
    if (IsPassNode && CheckArrived(position + step)) return step;
    return TargetPosition - position;
}

// Movement states

void CCharacterBattle::ChangeMovingState(MOVING_STATE state, float time, float freezeTime) {
    // Set before the switch, so the cases that return early still leave the new state in place.
    MovingState = state;
    Node* node = GetNode();
    const Vec3 place = PositionOf(BattleTransform);
    switch (state) {
        // A duration of 0 makes MoveTo use the unit's normal move speed.
        case MOVING_STATE::GO_TO_POSITION: MoveTo(place, 0); break;
        case MOVING_STATE::FOLLOW_PASS: MoveToPass(Pass, place); break;
        case MOVING_STATE::APPROACH: {
            CCharacterBattle* target = TargetCharacter.Get();
            if (!target) {
                CDebug::LogError("Attacking Target not found!!");
                return;
            }
            // Both flags hold for the length of the approach. ProcessMovingState clears them on
            // arrival, so another way out of this state has to clear them as well.
            IsCollisionPassEnemy = true;
            IsNoGravity = true;
            // A positive argument wins over the skill's own freeze time, and 0 means "ask the
            // skill".
            const float freeze = freezeTime > 0 ? freezeTime : UsingSkill ? UsingSkill->ApproachFreezeTime() : 0;
            if (freeze > 0)
                if (CBattleManager* manager = CBattleManager::Instance().Get())
                    manager->SetGlobalFreeze(this, freeze, true, false);
            if (!UsingSkill) {
                CDebug::LogErrorFormat("UID[{0}] ID[{1}] name[{2}]", UID(), ID(), node->Name());
                return;
            }
            UsingSkill->CheckUseTriggerName([this] { return GetUseTriggerName(); });
            // The unit stops where the two bodies touch, on the side the target faces. With radii
            // 0.5 and 0.7 and an ApproachZ of 0.3 it ends 1.5 in front of the target.
            const float radius = ControllerRadius(*this) + ControllerRadius(*target);
            const Node* targetNode = target->GetNode();
            Vec3 destination(0);
            switch (UsingSkill->ApproachType()) {
                case SKILL_APPROACH_TYPE::CENTER: {
                    if (const CBattlePosition* position = UnitScene::CurrentBattlePosition())
                        destination = PositionOf(position->m_CenterTransform);
                    break;
                }
                // Keeps the attacker at its own height, where AERIAL takes the target's. ApproachY
                // is added afterwards and so counts from whichever height was chosen here.
                case SKILL_APPROACH_TYPE::NORMAL:
                    destination = targetNode->Position() + radius * targetNode->Forward();
                    destination.y = node->Position().y;
                    break;
                case SKILL_APPROACH_TYPE::AERIAL:
                    destination = targetNode->Position() + radius * targetNode->Forward();
                    break;
                default: break;
            }
            if (UsingSkill->ApproachZ() != 0) destination += UsingSkill->ApproachZ() * targetNode->Forward();
            if (UsingSkill->ApproachY() != 0) destination.y += UsingSkill->ApproachY();
            MoveTo(destination, time > 0 ? time : UsingSkill->ApproachTime());
            break;
        }
        case MOVING_STATE::RETURN_ATTACKER:
            // The turn plays first and gives way to the return animation only if there is ground
            // to cover and no crowd control holds the unit.
            PlayAnimation(ANIMATION_TYPE::BATTLE_TURN, false);
            // Undoes the switch-off that UseSkill makes for skills that do not use the jiggle
            // bones.
            if (UsingSkill && !UsingSkill->UseJiggleBone()) SetJiggleBoneEnable(true);
            IsCollisionPassEnemy = true;
            MoveTo(place, TIME_RETURN);
            if (CExtension::DistanceXZ(node->Position(), place) > ARRIVE_DISTANCE && BuffCCType == BUFF_CC_TYPE::NONE)
                PlayAnimation(ANIMATION_TYPE::BATTLE_RETURN, true);
            break;
        // The test below compares enum values, so the position of an entry relative to BLOCK_TURN
        // in BUFF_CC_TYPE decides whether it stops the return.
        case MOVING_STATE::RETURN_DEFENDER:
            // An animated crowd control keeps the unit where it is.
            if (int(BuffCCType) > int(BUFF_CC_TYPE::BLOCK_TURN)) return;
            if (m_Animator) m_Animator->SetBool(m_HashIsDown, false);
            IsCollisionPassEnemy = true;
            // Short ways are walked at normal speed. From 3 units on, the trip takes 0.05 seconds
            // whatever its length, so 6 units are covered at 120 per second.
            MoveTo(place, CExtension::DistanceXZ(node->Position(), place) < 3.0f ? 0 : 0.05f);
            break;
        case MOVING_STATE::RETURN_ESCAPE: ClearBuff(); [[fallthrough]];
        case MOVING_STATE::DECK_CHANGE_HIDE:
            MoveTo(node->Position() - ESCAPE_DISTANCE * node->Forward(), TIME_RETURN);
            PlayAnimation(ANIMATION_TYPE::BATTLE_RETURN, true);
            break;
        // The unit is put behind its place before it is activated, so it is not seen at its old
        // position, and then walks forward into the formation.
        case MOVING_STATE::DECK_CHANGE_SHOW: {
            const Vec3 forward = BattleTransform ? BattleTransform->Forward() : node->Forward();
            node->SetPosition(place - ESCAPE_DISTANCE * forward);
            node->SetActive(true);
            if (HeadUI) HeadUI->GetNode()->SetActive(true);
            MoveTo(place, 0);
            PlayAnimation(ANIMATION_TYPE::BATTLE_RETURN, true);
            break;
        }
        case MOVING_STATE::NONE: break;
    }
}

// With a positive duration the speed follows from the distance: 6 units in 0.5 seconds give 12 per
// second. Otherwise m_fMoveSpeed applies and the time depends on the distance.
void CCharacterBattle::MoveTo(Vec3 target, float duration) {
    const float speed = duration > 0 ? CExtension::Distance(GetNode()->Position(), target) / duration : m_fMoveSpeed;
    m_MovingProcess.Move(target, speed);
}

void CCharacterBattle::MoveToPass(Handle<CPass> pass, Vec3 target) {
    m_MovingProcess.MoveToPass(std::move(pass), target, m_fMoveSpeed);
}

void CCharacterBattle::MoveBattlePosition() {
    if (BattleTransform) GetNode()->SetPosition(BattleTransform->Position());
}

// Closes the gap that the arrival tolerance leaves and restores the facing as well, which
// MoveBattlePosition does not touch.
void CCharacterBattle::PlaceOnBattleTransform() {
    if (!BattleTransform) return;
    GetNode()->SetPosition(BattleTransform->Position());
    GetNode()->SetRotation(BattleTransform->Rotation());
}

// The physics step

void CCharacterBattle::PhysicsUpdate() {
    if (!IsInitialized) return;
    // The frozen flag only stops the animator here; the walk below advances regardless. The
    // animator's speed is written on each step, so a lasting change has to go through
    // AnimatorSpeed.
    const bool frozen = ProcessFreeze();
    if (m_Animator) m_Animator->Speed = frozen ? 0 : AnimatorSpeed;
    // False means the state's ending has closed this step, for instance because the unit was
    // removed, so neither the buff queue nor the base update runs.
    if (MovingState != MOVING_STATE::NONE && !ProcessMovingState()) return;
    DrainBuffEffectQueue();
    CCharacter::PhysicsUpdate();
}

bool CCharacterBattle::ProcessMovingState() {
    // Once arrived, the process is not asked again, and m_vMovement keeps the zero that its last
    // Update returned.
    if (!m_MovingProcess.IsArrived) m_vMovement = m_MovingProcess.Update(GetNode()->Position());
    if (!m_MovingProcess.IsArrived) {
        if (MovingState == MOVING_STATE::FOLLOW_PASS && Pass && Pass->CurrentNode) Turn(Pass->CurrentNode->Rotation());
        return true;
    }
    // The cases reset MovingState before they call further, so an ending runs once and a state set
    // by the skill events is not overwritten.
    switch (MovingState) {
        case MOVING_STATE::GO_TO_POSITION:
        case MOVING_STATE::FOLLOW_PASS:
            MovingState = MOVING_STATE::NONE;
            PlaceOnBattleTransform();
            return true;
        case MOVING_STATE::APPROACH:
            MovingState = MOVING_STATE::NONE;
            IsNoGravity = false;
            IsCollisionPassEnemy = false;
            if (!UsingSkill) {
                CDebug::LogErrorFormat("UID[{0}] ID[{1}] name[{2}]", UID(), ID(), GetNode()->Name());
                return false;
            }
            // Second half of UseSkill: a skill with an approach time fires here, on arrival,
            // rather than at once.
            if (UsingSkill->ApproachTime() > 0) SkillFire();
            return true;
        case MOVING_STATE::RETURN_ATTACKER:
        case MOVING_STATE::RETURN_DEFENDER:
            MovingState = MOVING_STATE::NONE;
            IsCollisionPassEnemy = false;
            PlaceOnBattleTransform();
            return true;
        // The skill is closed before the unit is marked dead and removed.
        case MOVING_STATE::RETURN_ESCAPE:
            MovingState = MOVING_STATE::NONE;
            EventSkillFinish();
            SetDie(true);
            LiveType = CHARACTER_LIVE_TYPE::DEAD;
            SetDead();
            Remove();
            return false;
        case MOVING_STATE::DECK_CHANGE_SHOW: MovingState = MOVING_STATE::NONE; return false;
        // The unit leaves the turn queue and the battle and is hidden, but unlike an escape it is
        // not marked dead.
        case MOVING_STATE::DECK_CHANGE_HIDE:
            MovingState = MOVING_STATE::NONE;
            if (CBattleManager* manager = CBattleManager::Instance().Get()) {
                manager->RemoveTurnQueue(this);
                manager->RemoveCharacter(this);
            }
            SetTurnEffect(false);
            SetTurnTargetEffect(false, nullptr);
            SetVisible(false);
            return false;
        case MOVING_STATE::NONE: return true;
    }
    return true;
}

void CCharacterBattle::DrainBuffEffectQueue() {
    if (m_BuffEffectDataQueue.empty()) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || scene->GetCurrentState() != BATTLE_STATE::BATTLE) return;
    // Counts down only while something is queued and the battle is running, so what is left of an
    // interval also delays the next effect to arrive after a pause.
    m_fBuffEffectInterval -= Time::PhysicsStep;
    if (m_fBuffEffectInterval > 0) return;
    m_fBuffEffectInterval = INTERVAL_BUFF_EFFECT;
    // Moved out before the pop, because a reference to the front would dangle after it.
    const CBuffEffectData data = std::move(m_BuffEffectDataQueue.front());
    m_BuffEffectDataQueue.pop_front();
    if (!data.BuffEffect.empty() && !CEffectManager::IsNull())
        CEffectManager::Instance()->Play(data.BuffEffect, this, data.EffectTarget.Get());
    if (!data.BuffText.empty())
        if (const Handle<CUIHud> hud = HudAccess::Hud())
            hud->PlayHUDTextBuff(this, data.IsDebuff, data.IsEquip, data.BuffText);
}

// Visibility

void CCharacterBattle::SetVisible(bool visible) {
    CCharacter::SetVisible(visible);
    if (!CDungeonScene::Instance()) return;
    // While a skill plays, UseSkill has hidden the head UI and EventSkillFinish brings it back, so
    // visibility must not interfere in between.
    if (!SkillRecord().IsPlayingSkill && HeadUI) HeadUI->SetHide(!visible);
    if (!UnitScene::IsBattleSubState(CStateBattle::SUB_STATE::PLAY_SKILL)) SetVisibleBuffEffect(visible);
}

void CCharacterBattle::SetVisibleBuffEffect(bool on) {
    // Looping over a copy keeps the iteration valid, and the buffs alive, should pausing an effect
    // change the list.
    const std::vector<Shared<CBuff>> buffs = m_BuffList;
    for (const Shared<CBuff>& buff : buffs)
        if (buff) buff.Get()->PauseEffect(!on);
}

void CCharacterBattle::HideForWorldBoss() {
    GetNode()->SetActive(false);
    if (HeadUI) HeadUI->GetNode()->SetActive(false);
}

void CCharacterBattle::ProcessGravity() { CCharacter::ProcessGravity(); }

void CCharacterBattle::ProcessMove() { CCharacter::ProcessMove(); }
