/*
 * Carries a battle from the end of one action to whatever follows it. ReturnCoroutine waits for
 * effects and falling units, lets units react, has RunTurnEnd close the turn and then chooses
 * between a waiting revival, a result, the next battle and the next tick. RunCounter starts a
 * queued counterattack, and the PvP penalty strikes both teams and then enters the same return.
 * The sub state is what these steps share: once it has moved away from RETURN, another action has
 * control and the remaining steps must not run.
 */
#include "assets/sound_manager.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/battle/skill_records.h"
#include "engine/log.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/effects/dark_scene_effect.h"
#include "presentation/effects/effect_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_pause.h"
#include "ui/battle/hud_total_damage.h"
#include "ui/battle/world_boss_deck_change.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <utility>

namespace {

/// The damage counter of the action that has ended goes, and starts again from nothing.
void HideTotalDamage() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && scene->Hud && scene->Hud->m_HudTotalDamage) scene->Hud->m_HudTotalDamage->HideTotalDamage();
}

bool IsIn(const std::vector<int64_t>& uids, int64_t uid) { return std::ranges::find(uids, uid) != uids.end(); }

/// A unit still walking or falling holds the end of the turn, unless a control effect has frozen it in place or it
/// is about to come back as another character.
bool HoldsTheReturn(CCharacterBattle& unit, const std::vector<int64_t>& reviving, std::vector<int64_t>& reported) {
    // A unit under a control effect other than BLOCK_TURN does not hold the return even when it is
    // marked as moving, because a frozen unit may not finish its movement and the wait would not
    // end. Units with BLOCK_TURN are waited for like those without an effect.
    if (unit.BuffCCType != BUFF_CC_TYPE::NONE && unit.BuffCCType != BUFF_CC_TYPE::BLOCK_TURN) return false;
    if (unit.MovingState != CCharacterBattle::MOVING_STATE::NONE) return true;
    if (!unit.IsDying()) return false;
    if (!IsIn(reviving, unit.UID())) return true;
    // The test runs again on each poll of the wait, so the uid is remembered and the warning
    // appears once for a unit instead of once per tick.
    if (!IsIn(reported, unit.UID())) {
        reported.push_back(unit.UID());
        Log::Warning("[ReviveChange] RETURN_WAIT_IGNORE_PENDING_DYING UID={0}, ID={1}", unit.UID(), unit.ID());
    }
    return false;
}

}  // namespace

// The side whose unit is acting, which need not be the side whose turn it is: during a
// counterattack the active unit and the turn owner can stand on opposite teams. Null when no unit
// is active.
CTeam* CStateBattle::GetAttackTeam() const {
    CCharacterBattle* unit = ActiveCharacter.Get();
    return unit ? unit->GetTeam() : nullptr;
}

CTeam* CStateBattle::GetDefenceTeam() const {
    CCharacterBattle* unit = ActiveCharacter.Get();
    return unit ? unit->GetEnemyTeam() : nullptr;
}

// The order of the checks decides the outcome. Reactions come before the wait for falling units,
// the turn end before revivals, and revivals before the defeat checks, so that a side whose last
// unit is about to come back is not counted as beaten.
Routine CStateBattle::ReturnCoroutine() {
    CDungeonScene* scene = CDungeonScene::Instance();
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!scene || !manager) co_return;

    // A dark scene and the last kill's close-up finish before anyone reacts.
    while (CDarkSceneEffect::Instance() && CDarkSceneEffect::Instance()->IsPlay) co_await EndOfFrame();
    while (CCameraController::Instance() && CCameraController::Instance()->Mode() == CAMERA_MODE::LAST_KILL)
        co_await EndOfFrame();

    for (CCharacterBattle* unit : BattleUnits()) {
        const CSkillRecord& record = unit->SkillRecord();
        if (record.ReceivedDamage > 0) scene->SetMaxSkillDamage(record.ReceivedDamage);
        if (record.ReceivedAdditionalDamage >= 1) scene->SetMaxSkillDamage(record.ReceivedAdditionalDamage);
    }

    // Reactions: the enemy boss first, then everyone else. The first that starts an action of its own takes over,
    // and its action ends in another return.
    {
        std::vector<CCharacterBattle*> reacting = BattleUnits();
        if (CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss()) {
            std::erase(reacting, boss);
            reacting.insert(reacting.begin(), boss);
        }
        for (CCharacterBattle* unit : reacting) {
            bool tookOver = false;
            unit->OnReturn(ActiveCharacter.Get(), tookOver);
            if (!tookOver) continue;
            HideTotalDamage();
            // ActiveCharacter is read again here because OnReturn may have changed it. The flag
            // notes that the unit taking over is not the turn owner; RunTurnEnd reads it from the
            // active unit's record to swap attackers and defenders.
            if (ActiveCharacter) ActiveCharacter->SkillRecord().IsUseDemiAsteRevive = !unit->IsTurnOwner;
            co_return;
        }
    }

    std::vector<int64_t> reported;
    // BattleUnits is asked again on each pass, so a unit that has left the battle in the meantime
    // no longer holds the wait.
    while (std::ranges::any_of(BattleUnits(), [&](CCharacterBattle* unit) {
        return HoldsTheReturn(*unit, manager->ReviveCharacterUIDList, reported);
    }))
        co_await WaitSeconds(CDungeonScene::TICK_INTERVAL);

    if (scene->IsUseWorldBossFinishAttack) {
        HideTotalDamage();
        scene->ChangeState(BATTLE_STATE::RESULT);
        co_return;
    }

    // A return that follows BREAK_ENTER skips the turn end. Otherwise RunTurnEnd may start a
    // counterattack or another action, and the sub state is then no longer RETURN, which is how
    // this coroutine learns that it has to stop.
    if (ActiveCharacter && PrvSubState != SUB_STATE::BREAK_ENTER) {
        co_await RunTurnEnd();
        if (CurSubState != SUB_STATE::RETURN) co_return;
    }
    if (CurSubState != SUB_STATE::RETURN) co_return;

    // A revived unit whose second skill was put off for a counterattack goes first, ahead of
    // further revivals. Those are only detected here and left to the tick.
    if (TryRunPendingReviveChangeSecondSkill()) co_return;
    if (HasRunnableReviveChangeCharacter()) {
        ChangeSubState(SUB_STATE::TICK);
        co_return;
    }
    if (scene->IsPvpRealtime()) {
        CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
        CPvpRealtimeMatch& match = realtime.PvpRealtimeMatch();
        if (!match.IsMatchStarted) {
            int64_t userUID = realtime.MyMatchUserUID;
            if (match.IsMyMatch()) {
                const Shared<CPvpUserMatchInfo> user = match.GetMatchInfo(TEAM_TYPE::USER);
                userUID = user ? user->MatchUserUID() : 0;
            }
            scene->FinishType = userUID == match.WinnerUID ? FINISH_TYPE::CLEAR : FINISH_TYPE::FAIL;
            co_await WaitSeconds(0.5f);
            if (scene->GetCurrentState() != BATTLE_STATE::RESULT_PVPREALTIME)
                scene->ChangeState(BATTLE_STATE::RESULT_PVPREALTIME);
            co_return;
        }
        // The server's answer is awaited before the next tick, but a side that has fallen ends the match at once.
        match.RequestSkillResult();
        m_bSkillResultWait = true;
    }

    if (scene->m_EnemyTeam.IsAnnihilation()) {
        // When both sides have fallen, a PvP battle is settled here, with the same voice and
        // result state as a win. Where this case does not apply, a double fall goes on as an enemy
        // defeat, since the user's team is checked later.
        if (scene->IsPvp() && scene->m_UserTeam.IsAnnihilation()) {
            Log::Warning("DRAW!");
            scene->m_UserTeam.PlayVictoryDefeatVoice(true);
            scene->ChangeState(BATTLE_STATE::RESULT_PVP);
            co_return;
        }
        if (scene->NextBattle()) {
            if (OnStopBattleEnd) {
                // The callback is copied to a local because the coroutine it returns may still use
                // the callable while suspended, and the member could be replaced in that time.
                const std::function<Routine()> stop = OnStopBattleEnd;
                co_await stop();
            }
            scene->ChangeState(BATTLE_STATE::MOVE);
            scene->RemoveBattleEndDungeonSceneBuff(scene->m_UserTeam);
            ActiveCharacter = {};
            TurnOwnerCharacter = {};
            for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList())
                if (member) member->IsTurnOwner = false;
            co_return;
        }
        for (const Handle<CCharacterBattle>& member : std::vector(scene->m_UserTeam.MemberList()))
            if (member && member->IsAlive()) member->OnBattleFinish();
        if (const Handle<CUIPause> pause = CUIManager::Instance().FindOpen<CUIPause>()) pause->Close();
        // The first matching case wins: a scenario comes before the mode-specific endings, and the
        // plain result with its mission check is what remains. The tutorial simulation and the
        // real-time match end through a completion request instead of a state change here.
        if (scene->CheckScenario()) {
            scene->ChangeState(BATTLE_STATE::SCENARIO);
        } else if (scene->DungeonTemplet &&
                   CDungeonDataManager::IsBattleTutorialSimulation(scene->DungeonTemplet->ID)) {
            scene->FinishType = FINISH_TYPE::GIVE_UP;
            scene->RequestDungeonComplete();
        } else if (scene->IsPvp()) {
            scene->m_UserTeam.PlayVictoryDefeatVoice(true);
            scene->ChangeState(BATTLE_STATE::RESULT_PVP);
        } else if (scene->IsPvpRealtime()) {
            scene->FinishType = FINISH_TYPE::CLEAR;
            scene->RequestDungeonComplete();
        } else {
            manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_ALLKILL_WAVE);
            scene->ChangeState(BATTLE_STATE::RESULT);
        }
        co_return;
    }

    if (scene->m_UserTeam.IsAnnihilation()) {
        // A beaten team in a world boss battle is replaced by another deck while one can be
        // brought in, and no result follows. Otherwise the later cases decide.
        if (scene->IsWorldBoss() && !scene->IsUseWorldBossFinishAttack &&
            scene->IsEnableChangeDeck(false, false, true)) {
            Log::Warning("change deck");
            scene->ChangeDeck(CPlayer::WorldBoss().GetDeck(false, true));
            if (scene->Hud && scene->Hud->m_DeckChangeItem) scene->Hud->m_DeckChangeItem->Close();
        } else if (scene->IsPvp()) {
            scene->m_UserTeam.PlayVictoryDefeatVoice(false);
            scene->ChangeState(BATTLE_STATE::RESULT_PVP);
        } else if (scene->IsPvpRealtime()) {
            scene->FinishType = FINISH_TYPE::FAIL;
            scene->RequestDungeonComplete();
        } else {
            scene->ChangeState(BATTLE_STATE::RESULT);
        }
        co_return;
    }

    if (scene->CheckBattleEnd()) {
        co_await WaitSeconds(0.5f);
        scene->ChangeState(BATTLE_STATE::RESULT);
        co_return;
    }
    // The real-time match's skill result clears the wait; a match that ends meanwhile leaves for its result.
    if (m_bSkillResultWait) {
        while (m_bSkillResultWait && scene->GetCurrentState<CStateBattle>() == this) co_await NextFrame();
        // The wait ends either because the result has arrived or because the scene has left this
        // state, so both are checked again; in the second case the tick must not start.
        if (CurSubState != SUB_STATE::RETURN || scene->GetCurrentState<CStateBattle>() != this) co_return;
    }
    ChangeSubState(SUB_STATE::TICK);
}

// Closes the turn in a fixed order: the turn owner, the attackers, the defenders, the bosses'
// break check, the battle log, OnTurnFinish for the living and last the counterattacks. An
// attacker that starts an action ends the sequence early, so the later steps do not run for this
// return.
Routine CStateBattle::RunTurnEnd() {
    CCharacterBattle* active = ActiveCharacter.Get();
    if (!active) co_return;
    CTeam* ownTeam = active->GetTeam();
    CTeam* enemyTeam = active->GetEnemyTeam();
    // The turn owner may differ from the active unit, for example when a teammate or a countering
    // enemy has just acted. The active unit's team is searched first, and the owner can remain
    // null.
    CCharacterBattle* owner = active->IsTurnOwner ? active : nullptr;
    if (!owner && ownTeam) owner = ownTeam->GetTurnOwner();
    if (!owner && enemyTeam) owner = enemyTeam->GetTurnOwner();
    const CSkillRecord& record = active->SkillRecord();
    // An action taken up from a fall belongs to the other side's turn: that side finishes as the attackers.
    CTeam* attackers = GetAttackTeam();
    CTeam* defenders = GetDefenceTeam();
    if (record.IsUseDemiAsteRevive) std::swap(attackers, defenders);

    if (owner && owner->IsAlive()) {
        // Decides whether the owner's turn ends with this action. It does when the owner itself
        // acted, or when a teammate acted without IsMemberAdditiveAction. After an enemy's action
        // it ends only if that action was taken up from a fall, the owner is the recorded
        // TurnOwnerCharacter and the check of its skill records raises no objection; an ordinary
        // counterattack leaves the owner's turn alone.
        bool finish = owner == active;
        if (!finish && owner->TeamType == active->TeamType) finish = !record.IsMemberAdditiveAction;
        if (!finish && owner->TeamType != active->TeamType)
            finish = record.IsUseDemiAsteRevive && owner == TurnOwnerCharacter.Get() &&
                     !owner->CheckSkillRecord(
                         false, [](const CSkillRecord& r) { return r.IsAdditiveAction || r.IsCheckTurnOwnerPassive; });
        if (finish) owner->OnReturnFinishTurnOwner();
        // A handle is kept across the frames of the wait because the unit can be destroyed while
        // it dies; the loop then ends as well.
        const Handle<CCharacterBattle> kept(owner);
        if (kept && kept->IsDying()) {
            kept->SetDead();
            while (kept && kept->IsDying()) co_await EndOfFrame();
        }
        if (CurSubState != SUB_STATE::RETURN) co_return;
    }

    HideTotalDamage();
    // Takes a snapshot, so the hooks below may change the team without disturbing the loop. Dying
    // members are included and still get their end-of-turn hook.
    const auto walk = [](CTeam* team) {
        std::vector<CCharacterBattle*> units;
        if (!team) return units;
        for (const Handle<CCharacterBattle>& member : team->MemberList())
            if (member && (member->IsAlive() || member->IsDying())) units.push_back(member.Get());
        return units;
    };
    for (CCharacterBattle* unit : walk(attackers)) {
        bool started = false;
        unit->OnReturnFinishAttackerTeam(started);
        if (started) co_return;
    }
    for (CCharacterBattle* unit : walk(defenders)) unit->OnReturnFinishDefenderTeam();

    for (CTeam* team : {enemyTeam, ownTeam}) {
        if (!team) continue;
        for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
            if (member && member->IsBoss() && member->m_RageManager) member->m_RageManager->CheckBreak();
    }
    // Logged also without a turn owner (one felled by a counter is no longer its team's): the log is what a real-time
    // match reports as the turn's result, and it must show the fall.
    CBattleManager::Instance()->CreateBattleLog(owner);
    for (CCharacterBattle* unit : LivingBattleUnits()) unit->OnTurnFinish();
    if (CBattleManager::Instance()->IsCounterReady()) RunCounter();
}

// Takes queued counters until one can be played and reports whether one was started. Entries with
// no unit, a dead target or a skill that cannot be used are dropped without another try. The loop
// relies on GetCharacterCounterTurnQueue taking an entry out of the queue at each call.
bool CStateBattle::RunCounter() {
    CBattleManager& manager = *CBattleManager::Instance().Get();
    while (manager.IsCounterReady()) {
        CCharacterBattle* counter = nullptr;
        CCharacterBattle* target = nullptr;
        SKILL_TYPE type = SKILL_TYPE::SKT_NONE;
        Shared<CBuff> buff;
        manager.GetCharacterCounterTurnQueue(counter, type, target, buff);
        if (!counter || !target || !target->IsAlive() || !counter->CanUseSkill(type)) continue;
        counter->TargetCharacter = Handle<CCharacterBattle>(target);
        OnExtraAttack(counter, type);
        counter->SkillRecord().IsCounter = true;
        if (buff)
            buff->PlayActivateEffect();
        else
            counter->PlayBuffEffect("FX_Buff_Turn_Extra", counter, Symbol("SYS_BUFF_COUNTER"), false, false, false, 0);
        return true;
    }
    return false;
}

bool CStateBattle::TryRunCounterTurnQueue() { return CBattleManager::Instance() && RunCounter(); }

// Strikes both teams, despite the name, for a share of each unit's maximum HP. The rate is in
// thousandths: at 50, a unit with 20000 maximum HP loses 1000.
Routine CStateBattle::PvpAttackTeamPenaltyDmg(int damageRate) {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) co_return;
    if (!m_ShowPenalty) {
        m_ShowPenalty = true;
        const Handle<CUIMessageBox> message =
            CUIManager::Instance().SimpleMessage(Symbol("SYS_PVP_PENALTY_SKILL_MES"), 2.0f);
        while (message && message->IsOpen) co_await NextFrame();
    }
    // Handles are collected before the waits, so a unit destroyed in between is skipped instead of
    // being reached through a stale pointer.
    std::vector<Handle<CCharacterBattle>> members;
    for (CTeam* team : {&scene->m_UserTeam, &scene->m_EnemyTeam})
        for (const Handle<CCharacterBattle>& member : team->MemberList())
            if (member) members.push_back(member);
    if (!CEffectManager::IsNull())
        for (const Handle<CCharacterBattle>& member : members)
            CEffectManager::Instance()->Play("FX_PVP_Penalty", member.Get());
    co_await WaitSeconds(0.2f);
    // The penalty strikes as lightning.
    const Row<CDamageTypeTemplet> look = BattleTables::Instance().GetDamageTypeTemplet(DAMAGE_TYPE::DT_LIGHTNING_HIT);
    for (const Handle<CCharacterBattle>& member : members) {
        if (!member || !member->CharacterData) continue;
        const int damage = CCommonDefine::MulPermille(member->CharacterData->MaxHP(), damageRate);
        member->AddHP(-damage, false, true);
        if (scene->Hud) scene->Hud->PlayHudTextDamage(damage, false, false, member->m_CameraTarget);
        // AddHP alone is not relied on to fell the unit: one left at 0 HP and still counted as
        // alive is put into its fall here.
        if (member->HP() == 0 && member->IsAlive()) member->SetDie();
        if (look) {
            if (const std::string sound = look->SoundName(); !sound.empty() && !CSoundManager::IsNull())
                CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, sound, member->GetNode());
            if (!look->ParticleNameList.empty() && !CEffectManager::IsNull())
                CEffectManager::Instance()->Play(look->ParticleNameList.front(), member->GetNode()->Position(), 1);
            CBattleManager::FlashHitColour(*look, *member);
        }
        member->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, false);
    }
    co_await WaitSeconds(2.0f);
    // The next penalty comes later, and the usual end of the turn sees whether a side has fallen.
    scene->UpdatePvpTurnPenalty();
    ChangeSubState(SUB_STATE::RETURN);
}
