/*
 * Checks the world boss fight for four events in a fixed order: early clear, change to the second
 * form, special attack and automatic deck change. The longer steps share one pattern: the battle
 * state's sub-state goes to HOLD, units are swapped or an attack plays, and TICK lets the turns
 * run on. Units off the field wait in m_TempCharacterBattleDic under their UID, with the special
 * attacker under key 0, and a deck change moves units between that dictionary and m_UserTeam.
 * Flags on the scene keep a step from starting again while it runs or after it has had its turn.
 */
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "battle/units/unit_scene.h"
#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/monster_data.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/battle/hud_turn_sequence.h"
#include "ui/framework/ui_manager.h"

#include <fmt/format.h>

#include <algorithm>

// The world boss: early clear, the boss's second form, its special and finish attacks, and the two decks that take
// turns against it.

namespace {

/// Whether the strike that a special attacker plays has a state of its model to play it in: without one the strike
/// would wait for its end for ever.
bool CanPlayStrike(CCharacterBattle& attacker) {
    const CSkillManager* skills = attacker.SkillManager();
    const Shared<CSkill> skill = !skills                              ? nullptr
                                 : attacker.CanUseStrikeFinishSkill() ? skills->GetSkill(SKILL_TYPE::SKT_STRIKE_FINISH)
                                                                      : skills->GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND);
    // Without the skill the strike ends at once.
    if (!skill || skill->TriggerName().empty()) return true;
    // Looks for a transition that can start from any state, leads to a real target and has the
    // strike's trigger among its conditions. If the trigger is parameter 3, one such transition
    // with a condition on parameter 3 is enough; a trigger the controller doesn't know gives a
    // negative index and the answer is false.
    const Handle<Animator> animator = attacker.Animator();
    const AnimatorController* controller = animator ? animator->Controller().Get() : nullptr;
    if (!controller) return false;
    const int trigger = controller->FindParameter(skill->TriggerName());
    return trigger >= 0 && std::ranges::any_of(controller->AnyStateTransitions, [&](const AnimatorTransition& way) {
               return way.To >= 0 && std::ranges::any_of(way.Conditions, [&](const AnimatorCondition& condition) {
                          return condition.Parameter == trigger;
                      });
           });
}

// Searches the scene's whole state list, so the battle state is found by its type whatever state
// is current. The result can be null, and callers test it before use.
CStateBattle* BattleState(const CDungeonScene& scene) {
    for (const Shared<CState>& state : scene.StateList())
        if (state && state->StateType() == BATTLE_STATE::BATTLE) return static_cast<CStateBattle*>(state.Get());
    return nullptr;
}

// Without a battle manager the damage counts as 0, so the early clear, which needs a nonzero
// target, can't trigger.
int BossTotalDamage() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager ? manager->BossTotalDamage : 0;
}

/// The units on the field that a buff can come from.
std::vector<CCharacterBattle*> PresentWithData(const CTeam& team) {
    std::vector<CCharacterBattle*> units;
    for (const Handle<CCharacterBattle>& member : team.MemberList())
        if (member && member->CharacterData) units.push_back(member.Get());
    return units;
}

/// When someone new stands on the field: the newcomers get all their own buffs, the others re-apply only what they
/// cast on their enemies, and buffs come before debuffs.
void RecreateFieldBuffs(const std::vector<CCharacterBattle*>& newcomers, const std::vector<CCharacterBattle*>& others) {
    // The outer loop runs the whole set twice, first with debuffOnly false and then true. Within a
    // pass, passive buffs of both groups come before on-spawn buffs, and newcomers come before the
    // others. The first argument is what limits the others to casts on their enemies.
    for (const bool debuffOnly : {false, true}) {
        for (CCharacterBattle* unit : newcomers) unit->CreatePassiveBuff(false, debuffOnly);
        for (CCharacterBattle* unit : others) unit->CreatePassiveBuff(true, debuffOnly);
        for (CCharacterBattle* unit : newcomers) unit->CreateOnSpawnBuff(false, debuffOnly);
        for (CCharacterBattle* unit : others) unit->CreateOnSpawnBuff(true, debuffOnly);
    }
}

void RefreshBattlePanels() {
    if (CHudSkillDeckPanel* skills = CHudSkillDeckPanel::Instance()) skills->Initialize();
    if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->Initialize();
}

/// What the boss turns into: the first monster of the league's second spawn group, on the grade of the damage dealt.
struct SecondForm {
    Row<CDungeonSpawnTemplet> Spawn;
    // Index from 0 to 3 into the spawn row's parallel arrays: IDs, Levels, Offsets and Scales must
    // all be read with the same slot.
    size_t Slot = 0;
    Row<CWorldBossGradeTemplet> Grade;
    int Damage = 0;
};

// Returns nothing if there is no boss, no league, fewer than two spawn groups, no named monster or
// no fitting grade. ChangeBoss may therefore use the old boss, Spawn and Grade without checks once
// it has a result.
std::optional<SecondForm> FindSecondForm(const CCharacterBattle* boss) {
    const Row<CWorldBossLeagueTemplet>& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    if (!boss || !league || league->BossSpawnGroupList.size() < 2) return std::nullopt;
    SecondForm form;
    // The damage comes from the boss's own data and stays 0 if that data is of another type; the
    // grade lookup below then runs with 0.
    if (const auto* data = dynamic_cast<const CCustomBossData*>(boss->CharacterData.Get()))
        form.Damage = data->m_TotalDamage;
    const int group = league->BossSpawnGroupList[1];
    form.Spawn = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(group);
    const std::array<int, 4> ids = form.Spawn ? form.Spawn->IDs : std::array<int, 4>{};
    // An ID of 0 marks an empty place. With IDs {0, 0, 512, 0} the search stops at the third entry
    // and Slot becomes 2; a missing spawn row is treated as four zeros and ends in the error
    // below.
    const auto named = std::ranges::find_if(ids, [](int id) { return id != 0; });
    if (named == ids.end()) {
        Log::Error("The world boss's second spawn group names no monster: {0}", group);
        return std::nullopt;
    }
    form.Slot = size_t(named - ids.begin());
    form.Grade = WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, form.Damage);
    if (!form.Grade) {
        Log::Error("The world boss league {0} has no grade for {1} damage", league->ID, form.Damage);
        return std::nullopt;
    }
    return form;
}

/// The entry clip starts on the animator's next step; it is over once the unit has left it.
Routine WaitEntryAnimation(Handle<CCharacterBattle> unit) {
    static const AnimatorId entry("BattleEntry");
    co_await NextFrame();
    while (unit && unit->Animator() &&
           (unit->Animator()->IsInTransition() || unit->Animator()->CurrentState().IsName(entry)))
        co_await NextFrame();
}

/// The second step of a deck change: the new deck's units stand on their places, which they find ready off the field.
void BringInDeck(CDungeonScene& scene, const Shared<CWorldBossDeckData>& deck) {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        // UID 0 means an empty place, and a null deck gives 0 for every slot. The lookup is
        // skipped for 0 because that key belongs to the special attacker, who must not join the
        // team this way.
        const int64_t uid = deck && deck->m_Deck ? deck->m_Deck->GetCharacter(slot) : 0;
        const Handle<CCharacterBattle>* held = uid != 0 ? scene.m_TempCharacterBattleDic.Find(uid) : nullptr;
        if (!held || !*held) {
            // An empty place is still added, so the team gets one entry for each deck slot, in
            // slot order.
            scene.m_UserTeam.Add(nullptr);
            continue;
        }
        // A copy of the handle is needed: held points into the dictionary, and the erase below
        // removes that entry.
        const Handle<CCharacterBattle> unit = *held;
        unit->BattleTransform = scene.BattleSlotTransform(TEAM_TYPE::USER, slot);
        unit->SetVisible(true);
        unit->DeckChangeShow();
        scene.m_TempCharacterBattleDic.erase(uid);
        if (manager) manager->AddCharacter(unit.Get());
        scene.m_UserTeam.Add(unit.Get());
        unit->ZeroActionPoint();
    }

    CCharacterBattle* boss = scene.m_EnemyTeam.GetBoss();
    // Only the first change brings the battle-start buffs; those who come back later find theirs as they left them.
    if (!scene.m_bWorldBossAlreadyChangeTeam) {
        // Runs after every unit was set to zero action points, so each starts from its own
        // EnterAP: 0 + 20 gives 20. The boss already on the field counts among the others and
        // re-applies just its casts on enemies.
        const std::vector<CCharacterBattle*> users = PresentWithData(scene.m_UserTeam);
        RecreateFieldBuffs(users, boss ? std::vector{boss} : std::vector<CCharacterBattle*>());
        for (CCharacterBattle* unit : users) unit->SetAP(unit->AP() + unit->CharacterData->EnterAP());
    }
    scene.m_bWorldBossAlreadyChangeTeam = true;
    if (boss) {
        // The new units start at zero or at their EnterAP while the boss is filled up. The flags
        // on its buffs are cleared after the buffs were recreated, so that the fresh ones don't
        // count as created this turn.
        boss->FullChargeActionPoint();
        for (const Shared<CBuff>& buff : boss->BuffList())
            if (buff) buff->IsCreatedThisTurn = false;
    }

    // Waits 1.5 seconds of real time before the turns run again. The scene is held by handle and
    // tested, as it may be gone by then. This undoes the hidden HUD from ChangeDeck, and clearing
    // DeckChangeTween comes last, marking the end of the change.
    scene.DeckChangeTween = Tweens::DelayedCall(scene.GetNode(), 1.5f, [self = Handle<CDungeonScene>(&scene)] {
                                if (!self) return;
                                if (CStateBattle* battle = BattleState(*self))
                                    battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
                                RefreshBattlePanels();
                                CUIManager::Instance().LockWindows(false);
                                if (self->Hud) self->Hud->SetVisible(true);
                                self->DeckChangeTween = {};
                            }).SetUnscaled();
}

}  // namespace

// Returns true once one of the steps has been started, and at most one starts per call. The order
// matters: if the same hit reaches both the clear target and the change target, the fight ends and
// no second form appears. The deck check stands last because asking it can use up the one
// automatic change.
bool CDungeonScene::CheckWorldBossConditions(CCharacterBattle* nextUnit) {
    if (!IsWorldBoss()) return false;
    if (IsWorldBossClear()) {
        if (CCharacterBattle* boss = m_EnemyTeam.GetBoss()) {
            boss->RemoveEffect();
            boss->SetVisible(false);
        }
        ChangeState(BATTLE_STATE::RESULT);
        return true;
    }
    if (IsWorldBossChangeCondition()) {
        Run(ChangeBoss());
        return true;
    }
    if (IsWorldBossBossSpecialAttackCondition()) {
        WorldBossSpecialAttack();
        return true;
    }
    if (IsAutoChangeDeck(nextUnit)) {
        ChangeDeckAuto();
        return true;
    }
    return false;
}

// A target of 0 turns the early clear off, as does a league without EnableGradeUp. Reaching the
// target exactly is enough: 1000 damage against a target of 1000 clears.
bool CDungeonScene::IsWorldBossClear() {
    const Row<CWorldBossLeagueTemplet>& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    return league && league->EnableGradeUp && league->ClearTargetDamage != 0 &&
           BossTotalDamage() >= league->ClearTargetDamage;
}

// True at most until ChangeBoss has begun, since that sets IsWorldBossChange as its first act. A
// league with a single spawn group has no second form.
bool CDungeonScene::IsWorldBossChangeCondition() {
    const Row<CWorldBossLeagueTemplet>& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    return league && league->BossSpawnGroupList.size() >= 2 && !IsWorldBossChange &&
           BossTotalDamage() >= m_nWorldBossChangeTargetDamage;
}

// The flag blocks a second start while an attack is running, during which the boss's rage may
// still be in its break.
bool CDungeonScene::IsWorldBossBossSpecialAttackCondition() {
    if (IsUseWorldBossSpecialAttack) return false;
    const CCharacterBattle* boss = m_EnemyTeam.GetBoss();
    return boss && boss->m_RageManager && boss->m_RageManager->IsBreak();
}

Routine CDungeonScene::ChangeBoss() {
    // Set before anything can fail or wait, so a change that finds no second form or can't load it
    // isn't tried again on a later turn.
    IsWorldBossChange = true;
    if (const Handle<CHudBossGauge> gauge = Hud ? Hud->GetBossGauge(CHARACTER_TYPE::CT_BOSS_MONSTER) : nullptr)
        gauge->SetChangeWorldBossGaugeActive(false, 0, 0);
    CStateBattle* battle = BattleState(*this);
    if (!battle) co_return;
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    if (Hud) Hud->SetHideUI(true);

    const Handle<CCharacterBattle> oldBoss(m_EnemyTeam.GetBoss());
    const std::optional<SecondForm> form = FindSecondForm(oldBoss.Get());
    if (!form) {
        // Without a second form the fight goes on against the first.
        if (Hud) Hud->SetHideUI(false);
        battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
        co_return;
    }
    // The new boss stands at the old one's place, so the anchor is taken before the old boss is
    // hidden and later removed.
    const Handle<Node> anchor = oldBoss->BattleTransform;
    oldBoss->SetVisible(false);
    oldBoss->SetDie(false);
    oldBoss->SetDead();

    const CDungeonSpawnTemplet& spawn = *form->Spawn;
    const CWorldBossGradeTemplet& grade = *form->Grade;
    const int monsterID = spawn.IDs[form->Slot];
    auto data = MakeShared<CCustomBossData>(monsterID, Row<CCustomBossLevelTemplet>(form->Grade.Get()));
    // The grade raises attack, defence and speed, while the HP rate is fixed at 0. Level comes
    // from the same spawn slot as the monster's ID.
    data->Initialize(CharacterSetup{.UID = m_nMonsterUID++,
                                    .ID = monsterID,
                                    .Level = spawn.Levels[form->Slot],
                                    .Star = data->Star(),
                                    .SpawnAdvantageRateAtk = grade.SpawnAdvantageRate_Atk,
                                    .SpawnAdvantageRateDef = grade.SpawnAdvantageRate_Def,
                                    .SpawnAdvantageRateHP = 0,
                                    .SpawnAdvantageRateSpd = grade.SpawnAdvantageRate_Spd});
    // Carries the damage dealt to the first form over into the new boss's data, so the count goes
    // on from there.
    data->m_TotalDamage = form->Damage;

    const Vec2 shift = spawn.Offsets[form->Slot];
    const Awaited<Handle<CCharacterBattle>> loaded =
        LoadCharacter(data, TEAM_TYPE::ENEMY, anchor, Vec3(shift, 0), spawn.Scales[form->Slot], 1, -1, -1);
    // There is no waiting here: a load that hasn't finished by now is handled as a failed one, the
    // old boss is removed and the turns go on.
    const Handle<CCharacterBattle> boss = loaded.KeepWaiting() ? Handle<CCharacterBattle>() : loaded.Result();
    if (!boss) {
        Log::Error("Failed to load!! [{0}]", monsterID);
        oldBoss->Remove();
        if (Hud) Hud->SetHideUI(false);
        battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
        co_return;
    }
    if (const Handle<CAwakeningData> awakening = CDataManager::AwakeningData())
        data->SetAwakeningNodes(awakening->UserAwakeningNodeDataList());
    CBattleManager::Instance()->AddCharacter(boss.Get());
    m_EnemyTeam.Add(boss.Get(), 0);

    if (Hud) {
        // The gauge is fetched after Init and by the new data's type, then bound to the new boss;
        // the change marker is switched off again on this gauge.
        Hud->Init();
        boss->BossGauge = Hud->GetBossGauge(data->Type());
    }
    if (boss->BossGauge) {
        boss->BossGauge->SetWorldBossChangeBoss(boss.Get());
        boss->BossGauge->SetChangeWorldBossGaugeActive(false, 0, 0);
    }
    boss->PlayAnimation(ANIMATION_TYPE::BATTLE_ENTRY);
    if (Hud) Hud->SetHideUI(false);
    oldBoss->Remove();

    for (const Handle<CCharacterBattle>& member : m_UserTeam.MemberList())
        if (member) member->ZeroActionPoint();
    // The second form is the newcomer here and gets its full set of buffs, while the user units
    // re-apply what they cast on enemies. Clearing IsCreatedThisTurn must follow, since it acts on
    // the buffs made by this call.
    RecreateFieldBuffs({boss.Get()}, PresentWithData(m_UserTeam));
    for (const Shared<CBuff>& buff : boss->BuffList())
        if (buff) buff->IsCreatedThisTurn = false;

    CBattlePosition* position = UnitScene::CurrentBattlePosition();
    // The formation is reset, and the user units moved, just when the second form's spawn row asks
    // for a different one.
    if (CCameraController::Instance() && position && position->FormationType != spawn.BattleFormationType) {
        position->Reset(spawn.BattleFormationType);
        for (const Handle<CCharacterBattle>& member : m_UserTeam.MemberList())
            if (member) member->MoveBattlePosition();
    }

    co_await WaitEntryAnimation(boss);
    // The unit may have gone during the wait, so the handle is tested again, and the battle state
    // is looked up afresh instead of using the pointer from before the wait.
    if (!boss) co_return;
    boss->FullChargeActionPoint();
    if (CStateBattle* state = BattleState(*this)) state->ChangeSubState(CStateBattle::SUB_STATE::TICK);
    RefreshBattlePanels();
    if (Hud) Hud->SetVisible(true);
}

void CDungeonScene::WorldBossSpecialAttack() {
    IsUseWorldBossSpecialAttack = true;
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (battle) battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    const Handle<CCharacterBattle>* attacker = m_TempCharacterBattleDic.Find(0);
    CCharacterBattle* boss = m_EnemyTeam.GetBoss();
    // Closing step for both outcomes: called directly if the attack can't play, otherwise handed
    // to the battle state's coroutine. It captures handles and finds the scene through Instance,
    // as it may run much later. Rage returns to NORMAL before the flag is cleared, so the break
    // that started this attack isn't taken for a new one.
    const auto finish = [boss = Handle<CCharacterBattle>(boss),
                         attacker = attacker ? *attacker : Handle<CCharacterBattle>()] {
        if (attacker) attacker->SetActiveCollider(false);
        if (boss && boss->m_RageManager) boss->m_RageManager->ChangeRageStatus(RAGE_STATUS::NORMAL);
        if (CDungeonScene* scene = Instance()) scene->IsUseWorldBossSpecialAttack = false;
    };
    const bool playable = attacker && *attacker && CanPlayStrike(**attacker);
    if (attacker && *attacker && !playable)
        CDebug::LogErrorFormat("The special attacker [{0}] has no state for its strike", (*attacker)->ID());
    // If the state, the attacker, its strike or the boss is missing, the attack is skipped: rage
    // and flag are put back and the turns go on instead of staying on HOLD.
    if (!battle || !playable || !boss) {
        finish();
        if (battle) battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
        return;
    }
    (*attacker)->SetVisible(true);
    (*attacker)->LoadHeadUI();
    (*attacker)->SetActiveCollider(true);
    battle->StartCoroutine(battle->CallWorldBossSpecialAttack(attacker->Get(), boss, finish));
}

// Holds the turns and leaves the attack to the battle state, with a random user unit as the
// attacker's side; unlike the special attack, no closing step is passed along.
void CDungeonScene::WorldBossFinishAttack() {
    IsUseWorldBossFinishAttack = true;
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (!battle) return;
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    battle->CallWolrdBossFinishAttack(m_EnemyTeam.GetBoss(), m_UserTeam.GetCharacterRandom());
}

// Looks on the field first, then among the units waiting off it. An unknown UID gives 0, which
// IsEnableChangeDeck reads as unable to fight.
float CDungeonScene::GetWorldBossCharacterHPRate(int64_t uid) const {
    if (const CCharacterBattle* unit = m_UserTeam.GetCharacterByUID(uid)) return unit->HPRate();
    if (const Handle<CCharacterBattle>* held = m_TempCharacterBattleDic.Find(uid); held && *held)
        return (*held)->HPRate();
    return 0;
}

// Deck changes

bool CDungeonScene::IsEnableChangeDeck(bool bUserChange, bool bShowReason, bool bCheckAutoBattle) {
    const auto refuse = [bShowReason](const Wording& reason) {
        if (bShowReason) CUIManager::Instance().SimpleMessageTop(reason);
        return false;
    };
    if (GetCurrentState() != BATTLE_STATE::BATTLE) return false;
    const Shared<CWorldBossDeckData> other = CPlayer::WorldBoss().GetDeck(false, false);
    const bool canFight =
        other && other->m_Deck && std::ranges::any_of(other->m_Deck->GetCharacterDataList(), [this](const auto& data) {
            return data && GetWorldBossCharacterHPRate(data->UID) > 0;
        });
    if (!canFight) return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_NO_CHARACTER_MSG"));
    if (!bUserChange) return true;
    if (bCheckAutoBattle && COption::AutoMode()) return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_AUTO_MSG"));
    if (bCheckAutoBattle) {
        CCharacterBattle* active = GetActiveCharacter();
        const CStateBattle* battle = GetCurrentState<CStateBattle>();
        if (!active || active->TeamType != TEAM_TYPE::USER || !active->CanUseSkill() || !battle ||
            battle->CurSubState != CStateBattle::SUB_STATE::COMMAND)
            return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_ENEMY_TURN_MSG"));
    }
    // While turns remain the change is refused. With 3 left the message is "3" followed by the
    // translated text; from a limit of 99999 up, a different message without the number is used.
    if (DeckChangeRemainTurnCount >= 1) {
        if (DeckChangeIntervalLimitCount >= 99999) return refuse(Symbol("SYS_WORLD_BOSS_TEAM_CHANGE_FAIL_MES"));
        return refuse(
            fmt::format("{}{}", DeckChangeRemainTurnCount, GetML(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_COOL_TIME_MSG"))));
    }
    for (const Handle<CCharacterBattle>& member : m_UserTeam.MemberList())
        if (member && member->BuffCCType != BUFF_CC_TYPE::NONE)
            return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_IMPOSSIBLE_CHARACTER_MSG"));
    return true;
}

// Gives one automatic change per fight, on a user unit's turn after the boss has changed. If auto
// mode is off at that first turn, the chance is spent. If the change is merely not possible yet,
// for instance through cooldown, the flag stays unset and the next user turn asks again.
bool CDungeonScene::IsAutoChangeDeck(CCharacterBattle* nextUnit) {
    if (!IsWorldBossChange || m_bWorldBossAutoChangeDeck || !nextUnit || nextUnit->TeamType != TEAM_TYPE::USER)
        return false;
    if (!COption::AutoMode()) {
        m_bWorldBossAutoChangeDeck = true;
        return false;
    }
    // The player's-turn and auto-mode tests are switched off, since auto mode is the very
    // condition for coming here; cooldown and crowd control still apply.
    if (!IsEnableChangeDeck(true, false, false)) return false;
    m_bWorldBossAutoChangeDeck = true;
    return true;
}

void CDungeonScene::ChangeDeckAuto() {
    CStateBattle* battle = BattleState(*this);
    if (!battle) return;
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    ChangeDeck(CPlayer::WorldBoss().GetDeck(false, true));
}

// First step of a deck change: the current units leave the field and BringInDeck follows after
// TIME_RETURN. The cooldown restarts at once, before the new deck stands.
void CDungeonScene::ChangeDeck(Shared<CWorldBossDeckData> deck) {
    if (Hud) Hud->SetVisible(false);
    DeckChangeRemainTurnCount = DeckChangeIntervalLimitCount;
    // Works on a copy of the list, so hiding a unit can't disturb the loop. Each unit is stored
    // under its UID before the team list is cleared, which lets a later change bring it back and
    // lets GetWorldBossCharacterHPRate still find it.
    for (const Handle<CCharacterBattle>& member : std::vector(m_UserTeam.MemberList())) {
        if (!member) continue;
        m_TempCharacterBattleDic.insert_or_assign(member->UID(), member);
        member->DeckChangeHide();
    }
    m_UserTeam.DeckChangeSealedResurrectionList();
    m_UserTeam.ClearDeathActionPointList();
    // BringInDeck adds its entries one by one, so it needs to start from an empty list.
    m_UserTeam.m_MemberList.clear();

    // The real time of the exit, whatever the battle speed.
    DeckChangeTween =
        Tweens::DelayedCall(GetNode(), CCharacterBattle::TIME_RETURN, [self = Handle<CDungeonScene>(this), deck] {
            if (self) BringInDeck(*self, deck);
        }).SetUnscaled();
}
