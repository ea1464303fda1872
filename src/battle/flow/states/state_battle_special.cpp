/*
 * Runs scripted strikes in which a given unit attacks a given target outside the turn order. The
 * strikes share one path: activate the attacker, reserve a skill type, set the target, then change
 * to PLAY_SKILL, whose code reads what was set before. The two coroutines also move the attacker
 * to the first user slot, wait for the animation and report through onFinish; the finish attack
 * does neither and returns at once.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_position.h"
#include "battle/units/character_battle.h"
#include "foundation/waits.h"

// Scripted attacks: units that strike from outside the turn order, from the user side's first place.

namespace {

void PlaceAtFirstUserSlot(CCharacterBattle& unit) {
    // Without a scene, a position or a first user transform, the unit stays where it stands and
    // the attack still goes on.
    const CDungeonScene* scene = CDungeonScene::Instance();
    const Handle<CBattlePosition> position = scene ? scene->CurrentBattlePosition() : nullptr;
    if (!position || position->UserTransform().empty() || !position->UserTransform()[0]) return;
    unit.GetNode()->SetPosition(position->UserTransform()[0]->Position());
}

}  // namespace

// The attacker must not be null, which both coroutines check first. The sub state changes last, so
// that the skill type and target are in place when PLAY_SKILL begins.
void CStateBattle::StartScriptedAttack(CCharacterBattle* attacker, CCharacterBattle* target, SKILL_TYPE type) {
    OnActivate(attacker, false);
    PlaceAtFirstUserSlot(*attacker);
    attacker->SetReservedSkillType(type);
    attacker->TargetCharacter = Handle<CCharacterBattle>(target);
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

Routine CStateBattle::CallWorldBossSpecialAttack(CCharacterBattle* attacker, CCharacterBattle* target,
                                                 std::function<void()> onFinish) {
    if (attacker) {
        StartScriptedAttack(attacker, target, SKILL_TYPE::SKT_STRIKE_FINISH);
        co_await NextFrame();
        // ActiveCharacter is read only after a frame has passed, and the wait is skipped if it is
        // empty by then.
        if (ActiveCharacter) co_await CExtension::WaitForAnimatorCompletion(ActiveCharacter->Animator());
        co_await NextFrame();
    }
    // Runs without an attacker too, so a caller waiting for the callback is not left hanging.
    if (onFinish) onFinish();
}

Routine CStateBattle::CallInfiltrateSateliteAttack(CCharacterBattle* attacker, CCharacterBattle* target,
                                                   std::function<void()> onFinish) {
    if (attacker) {
        StartScriptedAttack(attacker, target, SKILL_TYPE::SKT_EXTRA);
        co_await NextFrame();
        if (ActiveCharacter) co_await CExtension::WaitForAnimatorCompletion(ActiveCharacter->Animator());
        for (CTeam* team : {GetAttackTeam(), GetDefenceTeam()}) {
            if (!team) continue;
            // The loop walks a copy of the member list, so a change to the team's own list cannot
            // upset it.
            for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
                if (member) member->ResetSkillRecordList();
        }
        co_await NextFrame();
    }
    if (onFinish) onFinish();
}

void CStateBattle::CallWolrdBossFinishAttack(CCharacterBattle* attacker, CCharacterBattle* target) {
    // Without a boss there is nothing to strike with: the end of the turn sees the finish attack used and ends.
    if (!attacker) return ChangeSubState(SUB_STATE::RETURN);
    OnActivate(attacker, false);
    attacker->SetReservedSkillType(SKILL_TYPE::SKT_RAGE_FINISH1);
    attacker->TargetCharacter = Handle<CCharacterBattle>(target);
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}
