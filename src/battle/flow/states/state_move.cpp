/*
 * Places the player's team for a wave, has the wave's enemies spawned, then picks the next battle
 * state. OnStart gives members their targets, and OnUpdate then steps CurSubState from MOVE
 * through SPAWN to FINISH. Spawning begins only once no member is moving, and its callback, not
 * OnUpdate, sets FINISH. OnStart and OnEnd pair up: jiggle bones and crowd-control states that the
 * first switches off are put back by the second. IsSamePositionNextWave, set at the start, makes
 * the later steps skip walk animations and camera turns.
 */
#include "battle/flow/states/state_move.h"

#include "battle/buffs/buff.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_position.h"
#include "battle/units/character_battle.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "presentation/camera/camera_controller.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_option_panel.h"

#include <glm/geometric.hpp>

// The walk to the next battle position, while the wave's enemies spawn.

namespace {

/// The heading of a unit about the vertical, in degrees: its own yaw, which runs all the way round.
float StageYaw(const CCharacterBattle& unit) { return unit.GetNode()->EulerAngles().y; }

/// The camera rides along behind the member who leads the walk.
void FollowWalk(const CCharacterBattle& unit) {
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera) return;
    camera->IsFixedUpdate = true;
    camera->SetCameraMode(CAMERA_MODE::MOVE, unit.m_CameraTarget, TEAM_TYPE::USER);
    // The stage rotation trails the unit's yaw by 90 degrees: a yaw of 90 gives 0, a yaw of 0
    // gives -90. OnUpdate repeats this sum each frame so that the camera keeps up with turns.
    camera->StageRotation = StageYaw(unit) - 90;
}

}  // namespace

void CStateMove::OnStart() {
    CDungeonScene& scene = *CDungeonScene::Instance();
    if (scene.Hud) {
        scene.Hud->SetVisible(false);
        // The player keeps the speed and automatic-play controls while walking.
        if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsShow(true);
        if (scene.Hud->m_HudStage)
            scene.Hud->m_HudStage->SetPositionInfo(scene.TotalBattlePositionCount(), scene.BattlePositionIndex);
    }
    CurSubState = SUB_STATE::MOVE;
    const Handle<CBattlePosition> position = scene.CurrentBattlePosition();
    if (position) position->Reset(scene.BattleSequenceIndex);
    CTeam& team = scene.m_UserTeam;
    const bool side = !position || position->FormationType == BATTLE_FORMATION_TYPE::BFT_SIDE;
    FocusedCharacter =
        Handle<CCharacterBattle>(side ? team.GetFirstCharacter(nullptr, nullptr) : team.GetLastCharacter());
    // Sequence 0 is the first wave at a position, so the team walks there; from sequence 1 on it
    // already stands there.
    IsSamePositionNextWave = scene.BattleSequenceIndex > 0;

    const std::vector<Handle<CCharacterBattle>> members = team.MemberList();
    // Without a position there are no slots, so the loop that dereferences position never runs.
    // Members and slots pair by index: with five members and four slots, the fifth gets no target
    // here.
    const size_t slots = position ? position->UserTransform().size() : 0;
    for (size_t i = 0; i < members.size() && i < slots; ++i) {
        CCharacterBattle* unit = members[i].Get();
        if (!unit) continue;
        unit->BattleTransform = position->UserTransform()[i];
        if (IsSamePositionNextWave) {
            // A later wave puts the member straight on its slot. State NONE lets the first
            // OnUpdate go on to spawning.
            if (unit->BattleTransform) unit->SetPosition(unit->BattleTransform->Position());
            unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::NONE);
            continue;
        }
        // The camera follows only the focused member, and only if it has ground to cover; at the
        // first position, index 0, it is left alone.
        if (unit == FocusedCharacter.Get() && scene.BattlePositionIndex != 0 && unit->BattleTransform &&
            glm::distance(unit->GetNode()->Position(), unit->BattleTransform->Position()) > 0)
            FollowWalk(*unit);
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_TURN, false);
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_BACK_VIEW, false);
        // With two passes and four slots, members 0 and 1 follow a pass, while 2 and 3 have theirs
        // cleared and use GO_TO_POSITION.
        if (i < position->m_Passes.size() && !position->m_Passes.empty()) {
            unit->Pass = position->m_Passes[i];
            unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::FOLLOW_PASS);
        } else {
            unit->Pass = {};
            unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::GO_TO_POSITION);
        }
    }
    for (const Handle<CCharacterBattle>& unit : members) {
        if (!unit) continue;
        unit->SetJiggleBoneEnable(false);
        // Only the unit's state and stun pose are cleared here; the buff itself is not removed, so
        // OnEnd can look it up again.
        if (unit->BuffCCType != BUFF_CC_TYPE::NONE) {
            unit->BuffCCType = BUFF_CC_TYPE::NONE;
            unit->PlayAnimation(ANIMATION_TYPE::BATTLE_STUN, false);
        }
    }
}

void CStateMove::OnUpdate() {
    CDungeonScene& scene = *CDungeonScene::Instance();
    if (const Handle<CCameraController> camera = CCameraController::Instance();
        camera && !IsSamePositionNextWave && FocusedCharacter)
        camera->StageRotation = StageYaw(*FocusedCharacter) - 90;
    scene.TimeTotalPlay += Time::Delta();
    switch (CurSubState) {
        case SUB_STATE::MOVE: {
            // One member still moving ends this update. Empty handles don't hold up the wait, and
            // an empty team passes at once.
            for (const Handle<CCharacterBattle>& unit : scene.m_UserTeam.MemberList())
                if (unit && unit->MovingState != CCharacterBattle::MOVING_STATE::NONE) return;
            // Set before the routine runs: this keeps the next update from spawning twice, and a
            // callback that came at once would not have its FINISH overwritten.
            CurSubState = SUB_STATE::SPAWN;
            Handle<CDungeonScene> self(&scene);
            scene.Run(scene.SpawnEnemy([self] {
                if (!self) return;
                if (CDungeonDataManager::IsBattleTutorialSimulation(self->DungeonTemplet)) {
                    self->m_UserTeam.SetCP(1000);
                    for (const Handle<CCharacterBattle>& unit : self->m_UserTeam.MemberList())
                        if (unit) unit->SetAP(CCommonDefine::MAX_AP());
                }
                // The state is looked up afresh, since the scene may have left the walk by the
                // time spawning ends.
                if (auto* move = self->GetCurrentState<CStateMove>()) move->CurSubState = SUB_STATE::FINISH;
            }));
            break;
        }
        case SUB_STATE::SPAWN: break;
        case SUB_STATE::FINISH:
            // A due scenario comes before a boss entry, and plain battle is the fallback.
            if (scene.CheckScenario())
                scene.ChangeState(BATTLE_STATE::SCENARIO);
            else if (scene.m_EnemyTeam.GetOverNamed())
                scene.ChangeState(BATTLE_STATE::ENTRY_BOSS);
            else
                scene.ChangeState(BATTLE_STATE::BATTLE);
            break;
    }
}

void CStateMove::OnEnd() {
    CDungeonScene& scene = *CDungeonScene::Instance();
    const Handle<CBattlePosition> position = scene.CurrentBattlePosition();
    const bool side = !position || position->FormationType == BATTLE_FORMATION_TYPE::BFT_SIDE ||
                      position->FormationType == BATTLE_FORMATION_TYPE::BFT_SIDE_2;
    for (const Handle<CCharacterBattle>& unit : scene.m_UserTeam.MemberList()) {
        if (!unit) continue;
        unit->SetJiggleBoneEnable(true);
        if (!IsSamePositionNextWave) unit->PlayAnimation(ANIMATION_TYPE::BATTLE_BACK_VIEW, !side);
        // A buff still held gives its crowd-control state back, but only a stun also restarts an
        // animation.
        if (const Shared<CBuff> held = unit->FindBuffCCType(nullptr)) {
            unit->BuffCCType = held->BuffCCType();
            if (held->Type() == BUFF_TYPE::BT_STUN) unit->PlayAnimation(ANIMATION_TYPE::BATTLE_STUN, true);
        }
    }
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (camera && !IsSamePositionNextWave && position && position->m_CameraLookAt)
        camera->StageRotation = position->m_CameraLookAt->EulerAngles().y;
}
