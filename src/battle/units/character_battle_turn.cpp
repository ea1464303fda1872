/*
 * Carries one unit through a battle turn: it opens the turn, decides whether a command can be
 * given, settles shared damage, death and revival after an action, and picks the follow-ups that
 * close the turn. Skill records tie these steps together: their totals feed healing and kill
 * rewards, and their flags keep one-time steps from running twice until OnTurnFinish resets the
 * list. The end-of-turn searches pick a buff from m_BuffList, and the chosen action then starts
 * through the battle state or waits in the battle manager's queue. For one unit the turn-owner
 * step has to come before the team step, which clears the skill and targets it reads.
 */
#include "battle/units/character_battle.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "features/irregular/infiltrate.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/battle/hud_turn_sequence.h"
#include "ui/battle/simulator_panels.h"

#include <algorithm>

using CCommonDefine::MulPermille;

namespace {

// Accepts a null unit or one without character data and gives an empty string, so log lines can be
// built without a check first.
std::string NameOf(const CCharacterBattle* unit) {
    return unit && unit->CharacterData ? unit->CharacterData->Name() : std::string();
}

bool IsTypeIn(const CBuff& buff, std::initializer_list<BUFF_TYPE> types) {
    return std::ranges::find(types, buff.Type()) != types.end();
}

/// A permille roll of the buff's value, from the battle generator.
bool RollBuff(const CBuff& buff) { return CFormula::CheckProbabilityPermille(buff.Value()); }

// An empty list leaves the buff manager untouched. The target may be null, as the team and
// defender steps at the turn's end pass it.
void CreateBuffs(const RowList<CBuffTemplet>& buffs, CCharacterBattle* caster, CCharacterBattle* target) {
    if (!buffs.empty()) CBuffManager::Instance().CreateBuffList(buffs, caster, target, false);
}

}  // namespace

// The start of a turn

void CCharacterBattle::OnTurn() {
    // Voice lines belong to manual play on the user's side; a unit on auto or on the enemy side
    // starts its turn silently.
    if (TeamType == TEAM_TYPE::USER && !COption::AutoMode() && CharacterData) {
        const CTeam* team = GetTeam();
        VOICE_TYPE voice = VOICE_TYPE::VT_GET_TURN_NORMAL;
        // The first match wins, so the order is a priority: a stunned unit at a rate of exactly
        // 0.3 speaks the low HP line, not the stun line.
        if (HPRate() <= 0.3f)
            voice = VOICE_TYPE::VT_GET_TURN_HP_LOW;
        else if (team && team->CanUseSkillChain())
            voice = VOICE_TYPE::VT_GET_TURN_CHAIN_READY;
        else if (BuffCCType != BUFF_CC_TYPE::NONE)
            voice = VOICE_TYPE::VT_GET_TURN_STUN;
        if (m_nHP != 0 && !CVoiceManager::IsNull())
            CVoiceManager::Instance()->PlaySoundVoice(CharacterData->VoiceCharacterID(), voice, GetNode());
    }
    CDebug::Log("set turn owner : " + NameOf(this));

    // Set directly first, so this unit owns the turn even without a team or when the living-member
    // test below passes it over. The loops then take ownership from the other living members of
    // both sides, which keeps a single living owner.
    IsTurnOwner = true;
    if (CTeam* team = GetTeam())
        for (const Handle<CCharacterBattle>& member : team->MemberList())
            if (member && member->IsAlive()) member->IsTurnOwner = member->UID() == UID();
    if (CTeam* enemies = GetEnemyTeam())
        for (const Handle<CCharacterBattle>& member : enemies->MemberList())
            if (member && member->IsAlive()) member->IsTurnOwner = false;

    ++TurnCount;
    // Reset ahead of the turn-start buffs, so action points gained later in this method are kept.
    SetActionPoint(0);

    // Cooldowns move on before the turn buffs are created and started, so whatever those check
    // sees this turn already counted.
    if (CSkillManager* skills = SkillManager()) {
        skills->AddCoolSecond(1);
        skills->AddCoolUltimate(1);
        skills->AddCoolUniquePassive(1);
        skills->AddItemBuffCool();
    }
    if (TeamType == TEAM_TYPE::USER && CharacterData) {
        if (CTeam* team = GetTeam()) {
            // The count picks an entry one below itself: three units of the element read
            // charge[2]. A count of 0, a count above 4 or a table that is too short adds no CP.
            const int shared = team->GetElementCount(CharacterData->Element());
            const std::vector<int>& charge = CCommonDefine::CHARGE_CP();
            if (shared >= 1 && shared <= 4 && size_t(shared) <= charge.size())
                team->SetCP(team->CP() + charge[size_t(shared - 1)]);
        }
        CDungeonScene* scene = CDungeonScene::Instance();
        if (scene && scene->IsIrregularInfiltrate()) {
            // The satellite's cooldown runs down with the turns of user units and stops at 0. The
            // panel is refreshed either way.
            if (CInfiltrateSatelliteDungeonData* satellite = scene->SatelliteDungeonData.Get();
                satellite && satellite->RemainCoolTime > 0)
                --satellite->RemainCoolTime;
            if (const Handle<CUIHud> hud = HudAccess::Hud()) hud->UpdateInfiltrateSatelliteUI();
        }
    }
    // The player's turns run down the break of the enemy's strong unit.
    if (const CTeam* enemies = GetEnemyTeam())
        if (CCharacterBattle* overNamed = enemies->GetOverNamed(); overNamed && overNamed->m_RageManager->IsBreak())
            --overNamed->m_RageManager->BreakDuration;
    // Comes before the loop below, so a buff that joins m_BuffList here gets its OnTurnStart in
    // the same turn.
    if (const CSkillManager* skills = SkillManager())
        CreateBuffs(skills->GetBuffListOnTurn(), this, TargetCharacter.Get());

    // By index: a buff's turn start may remove buffs.
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (const Shared<CBuff> buff = m_BuffList[i]) buff->OnTurnStart();

    // In these modes an ordinary enemy leaves once its turns are used up. A remaining count of 1
    // drops to 0 and the escape begins at this turn's start; the return then skips the turn
    // display, the animation and the damage limit reset.
    if (UnitScene::IsGoldOrExp() && IsAlive() && TeamType == TEAM_TYPE::ENEMY && !IsBoss()) {
        SetRemainTurnCount(m_RemainTurnCount - 1);
        if (m_RemainTurnCount < 1) {
            if (CStateBattle* battle = UnitScene::BattleState())
                battle->ChangeSubState(CStateBattle::SUB_STATE::PLAY_ESCAPE);
            return;
        }
    }
    // Control effects are lifted when rage is about to start or has one turn left. This has to
    // stay above the BuffCCType test below, which decides on the turn animation. Units of either
    // side get here, so m_RageManager must exist for ordinary units too.
    if (m_RageManager->IsRageReady || (m_RageManager->IsRage() && m_RageManager->RageDuration == 1)) ClearBuffCC();
    if (BossGauge) BossGauge->StartTweenHPGauge();
    if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->OnTurn(this, true);
    SetTurnEffect(true);
    if (!CPlayer::IsQTMSimulator() && BuffCCType == BUFF_CC_TYPE::NONE)
        PlayAnimation(ANIMATION_TYPE::BATTLE_TURN, true);
    if (CTeam* team = GetTeam()) team->InitTurnLimitDamage();
    if (CTeam* enemies = GetEnemyTeam()) enemies->InitTurnLimitDamage();
}

// Removes a fixed set of types, and a new control type must be added here to be lifted with them.
// Silence is not in the set, so after a clear CanUseSkill can still refuse the second and ultimate
// skills.
void CCharacterBattle::ClearBuffCC() {
    for (const BUFF_TYPE type : {BUFF_TYPE::BT_FREEZE, BUFF_TYPE::BT_STONE, BUFF_TYPE::BT_STUN, BUFF_TYPE::BT_AGGRO,
                                 BUFF_TYPE::BT_GOLDEN_CURSE})
        RemoveBuff(type);
}

// Sound and picture for an extra turn; no turn state changes here. The turn itself is queued in
// StartTurnOwnerExtraAction.
void CCharacterBattle::OnTurnExtra() {
    if (CPlayer::IsQTMSimulator()) return;
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SE_Extraturn");
    // A flash of black, and back.
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera || !camera->PostEffect) return;
    const Handle<CPostEffect> post = camera->PostEffect;
    // The way back starts from the first fade's callback, so the two do not overlap. The lambda
    // holds its own copy of the handle, since the local one is gone by then, and tests it again in
    // case the effect has been destroyed meanwhile.
    post->SetColorFade(true, 0.2f, Color::Black, 0.7f, [post] {
        if (post) post->SetColorFade(false, 0.2f, std::nullopt, 0);
    });
}

// True means the unit can take a command; false means its turn passes without one. The simulator
// branches near the end put up controls and do not affect the result.
bool CCharacterBattle::OnCommand() {
    if (!CanUseSkill()) {
        // A unit that cannot act hands the turn on; the battle state goes straight to the return.
        SetReservedSkillType(SKILL_TYPE::SKT_NONE);
        return false;
    }
    // A strong unit in break may pass the check above, so it is stopped separately, with a warning
    // that names it as a boss or a named monster.
    if (IsOverNamed() && m_RageManager->IsBreak()) {
        if (const Handle<CUIHud> hud = HudAccess::Hud(); hud && hud->m_HudMessage)
            hud->m_HudMessage->SetMessageWarning(
                GetML("SYS_BREAK_UNABLE_TURN", GetML(IsBoss() ? "SYS_MONSTER_BOSS" : "SYS_MONSTER_NAMED")));
        return false;
    }
    if (CPlayer::IsQTM()) {
        if (CHudSkillDeckPanel* deck = CHudSkillDeckPanel::Instance(); deck && IsMyTeam()) deck->SetSkillButtons(this);
        if (BossGauge && TeamType == TEAM_TYPE::ENEMY && IsOverNamed()) BossGauge->SetSkillButtons();
    } else if (CPlayer::IsQTMDev() && CDungeonScene::Instance()) {
        if (const Handle<CUIHudDev> panel = CUIHudDev::Instance()) panel->Show();
    }
    return true;
}

// With bSelfRevival the unit's general ability to act is not asked, because OnReturn calls this
// for a unit that is still dying. The skill's own state, silence and the condition buff count in
// both cases.
bool CCharacterBattle::CanUseSkill(SKILL_TYPE type, bool bSelfRevival) {
    if (!bSelfRevival && !CanUseSkill()) return false;
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    if (!skill || !skill->CanUse()) return false;
    // Silence bars these two types; a first or passive skill goes on to the next test.
    if ((type == SKILL_TYPE::SKT_SECOND || type == SKILL_TYPE::SKT_ULTIMATE) && FindBuffByType(BUFF_TYPE::BT_SILENCE))
        return false;
    return FindBuffSkillUsingCondition(type);
}

bool CCharacterBattle::FindBuffSkillUsingCondition(SKILL_TYPE type) {
    // Only the first such buff decides.
    const Shared<CBuff> buff = FindBuffByType(BUFF_TYPE::BT_SKILL_USING_CONDITION);
    // A buff tied to another skill type allows this one: if the buff names the second skill, a
    // request for the ultimate passes without its condition being checked.
    if (!buff || !buff->Templet->IsCallerSkillType(type)) return true;
    return buff->CheckCondition(nullptr);
}

// The unit that dodged is the caster of its avoid buffs, and its own current target, which may be
// empty, receives the call as target.
void CCharacterBattle::OnAvoid() {
    PlayBuffEffect({}, this, Symbol("SYS_MISSED"), false, false, false, 0);
    if (const CSkillManager* skills = SkillManager())
        CreateBuffs(skills->GetBuffListOnAvoid(), this, TargetCharacter.Get());
}

// The end of an action

void CCharacterBattle::OnReturn(CCharacterBattle* actor, bool& bPlayPassiveSkill) {
    // Turns true on one path, where the unit revives and starts a passive skill at once. No moving
    // state is set there, as the extra attack takes over.
    bPlayPassiveSkill = false;
    CSkillRecord& record = SkillRecord();

    if (record.MultiSharedDamage > 0) {
        if (FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
            record.MultiSharedDamage = 0;
            PlayBuffEffect({}, this, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 0);
        } else if (!IsDying()) {
            // Read before the next call, so a change which that call makes to the record cannot
            // alter the reaction chosen after it.
            const bool additive = record.IsAdditiveAction;
            OnRevivalMultiSharedDamage();
            if (!additive) ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, true);
        }
    }
    if (record.SharedDamage > 0) {
        if (FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
            record.SharedDamage = 0;
            PlayBuffEffect({}, this, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 0);
        } else {
            // The death test below needs HP to stop at exactly 0: with 300 HP and 500 shared
            // damage it has to find 0, not -200. IsAlive is still asked there so that a unit
            // already dying is not killed and credited a second time.
            AddHP(-record.SharedDamage);
            if (IsAlive() && m_nHP == 0) {
                SetDie(false);
                // The kill goes on the actor's newest record, where OnReturnFinishTurnOwner turns
                // it into AP and TeamKilled finds it for the kill stack buff.
                if (actor) ++actor->SkillRecord().KillCount;
                if (TeamType == TEAM_TYPE::ENEMY && IsBoss())
                    if (CTeam* team = GetTeam()) team->BossKill();
            }
            if (const Handle<CUIHud> hud = HudAccess::Hud())
                hud->PlayHudTextDamage(record.SharedDamage, false, false, m_CameraTarget);
            PlaySharedHitLook();
            ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, true);
            // Cleared after the damage text has used it, so a later return with the same record
            // does not take the HP again.
            record.SharedDamage = 0;
        }
    }
    if (BossGauge) BossGauge->StartTweenHPGauge();

    if (IsAlive()) {
        ChangeMovingState(actor == this ? MOVING_STATE::RETURN_ATTACKER : MOVING_STATE::RETURN_DEFENDER);
        return;
    }
    // A unit that is neither alive nor dying has been settled before, so nothing is left to do.
    // For a dying one the order is plain revival, then revival with a passive skill, then death.
    if (!IsDying()) return;
    if (CheckRevival(nullptr)) {
        ChangeMovingState(MOVING_STATE::RETURN_DEFENDER);
        if (CDungeonScene* scene = CDungeonScene::Instance())
            scene->Notify(IEventType::CHARACTER_REVIVAL, EventArgs{int64_t(UID())});
        return;
    }
    const Shared<CBuff> revival = FindBuffByType(BUFF_TYPE::BT_REVIVAL_N_RUN_PASSIVE_SKILL);
    if (CStateBattle* battle = UnitScene::BattleState(); revival && battle) {
        const SKILL_TYPE type = revival->TargetSkillType();
        const CSkillManager* skills = SkillManager();
        const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
        // CheckRevival stands last, so it is not called unless the skill exists, is passive and
        // can be used. Otherwise the unit falls through to SetDead.
        if (skill && skill->IsPassive() && CanUseSkill(type, true) && CheckRevival(revival)) {
            battle->OnExtraAttack(this, type);
            // Fetched again instead of using the reference from the top: the flags must go on the
            // record that is newest after OnExtraAttack.
            CSkillRecord& extra = SkillRecord();
            extra.IsAdditiveAction = true;
            const CDungeonScene* scene = CDungeonScene::Instance();
            CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr;
            // Passes on the active unit's counter seal. While this unit is the active one, the
            // flag stops follow-ups and counters from its own side in the two team steps.
            extra.IsSealCounterMyTeam = active && active->SkillRecord().IsSealCounter;
            bPlayPassiveSkill = true;
            if (CDungeonScene* notified = CDungeonScene::Instance())
                notified->Notify(IEventType::CHARACTER_REVIVAL, EventArgs{int64_t(UID())});
            extra.IsRunRevivalPassive = true;
            return;
        }
    }
    SetDead();
}

// Pays out healing stored in the records, then clears the skill and targets.
// OnReturnFinishTurnOwner reads UsingSkill and TargetCharacter, so it must have run for this unit
// by then. Without character data the caps are 0 and nothing is healed.
void CCharacterBattle::OnReturnFinishAll() {
    const int maxHP = CharacterData ? CharacterData->MaxHP() : 0;
    // A copy, so the loop stays valid if AddHP leads to a change in SkillRecordList.
    const std::vector<Shared<CSkillRecord>> records = SkillRecordList;
    for (const Shared<CSkillRecord>& shared : records) {
        CSkillRecord& record = *shared;
        if (record.Vampiric > 0 && !record.IsVampiricApplied) {
            record.IsVampiricApplied = true;
            // The cap is a quarter of maximum HP for one record: with 10000 HP, a stored 4000
            // becomes 2500. Two records are capped separately. The applied flag is set first, so
            // calling this again before the reset does not heal twice.
            record.Vampiric = std::min(record.Vampiric, MulPermille(maxHP, 250));
            // The text shows what AddHP reports as gained, not the stored amount, and is left out
            // when that is 0.
            if (const int healed = AddHP(record.Vampiric); healed > 0)
                if (const Handle<CUIHud> hud = HudAccess::Hud())
                    hud->PlayHudTextDamage(healed, true, false, m_CameraTarget);
            CDebug::LogWarning("skillRecord.Vampiric : " + std::to_string(record.Vampiric));
        }
        if (record.HitRecovery >= 1 && !record.IsHitRecoveryApplied) {
            record.IsHitRecoveryApplied = true;
            // The same scheme with a cap of a tenth: 1000 for a unit with 10000 HP.
            record.HitRecovery = std::min(record.HitRecovery, MulPermille(maxHP, 100));
            if (const int healed = AddHP(record.HitRecovery); healed > 0)
                if (const Handle<CUIHud> hud = HudAccess::Hud())
                    hud->PlayHudTextDamage(healed, true, false, m_CameraTarget);
        }
    }
    SetReservedSkillType(SKILL_TYPE::SKT_NONE);
    UsingSkill = nullptr;
    TargetCharacter = {};
    SubTargetCharacter = {};
    IsNoGravity = false;
    if (IsOverNamed()) m_RageManager->UpdateTurn(false);
}

namespace {

// The two kinds are tested differently. A passive skill must also pass CanUseSkill, while an
// active one is returned if it exists, whatever its cooldown or a silence says. The result is a
// raw pointer that callers use at once and do not keep.
CSkill* UsableSkill(CCharacterBattle& unit, SKILL_TYPE type, bool passive) {
    const CSkillManager* skills = unit.SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    if (!skill || skill->IsPassive() != passive) return nullptr;
    if (passive && !unit.CanUseSkill(type, false)) return nullptr;
    return skill.Get();
}

// The comparison is strict, so the earlier member wins a tie: with HP 500, 300 and 300 the second
// is returned. Null when there is no team or nobody is alive.
CCharacterBattle* LowestHPMember(const CTeam* team) {
    CCharacterBattle* lowest = nullptr;
    if (!team) return nullptr;
    for (const Handle<CCharacterBattle>& member : team->MemberList())
        if (member && member->IsAlive() && (!lowest || member->HP() < lowest->HP())) lowest = member.Get();
    return lowest;
}

}  // namespace

// True means an extra attack has begun and the caller must not end the turn yet. One buff decides:
// if its branch refuses, no other buff is tried.
bool CCharacterBattle::StartTurnOwnerExtraAction() {
    const Shared<CBuff> buff = FindBuffAdditiveActionOnTurnEnd();
    if (!buff) return false;
    CStateBattle* battle = UnitScene::BattleState();
    switch (buff->Type()) {
        case BUFF_TYPE::BT_ADDITIVE_TURN: {
            if (FindBuffByType(BUFF_TYPE::BT_SEAL_ADDITIVE_TURN)) {
                PlayBuffEffect({}, this, Symbol("SYS_BUFF_SEAL_ADDTURN"), true, false, false, 0);
                CDebug::LogWarning("uid : " + std::to_string(UID()) +
                                   " have BUFF_TYPE.BT_SEAL_ADDITIVE_TURN. no active BT_ADDITIVE_TURN");
                return false;
            }
            buff->PlayActivateEffect();
            if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->InsertTurnQueue(this, true);
            if (!CSoundManager::IsNull()) CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SE_Extraturn");
            // The extra turn must not shorten the enemy boss's break.
            if (const CTeam* enemies = GetEnemyTeam())
                if (CCharacterBattle* boss = enemies->GetBoss(); boss && boss->m_RageManager->IsBreak())
                    ++boss->m_RageManager->BreakDuration;
            // False although a turn was queued: the current turn still has to run its normal end.
            return false;
        }
        case BUFF_TYPE::BT_EXTRA_ATTACK_ON_TURN_END:
            if (!battle || CheckSealAdditiveAttack()) return false;
            // Drops the second target left from the finished action, so the extra attack does not
            // inherit it.
            SubTargetCharacter = {};
            buff->PlayActivateEffect();
            battle->OnExtraAttack(this, SKILL_TYPE::SKT_EXTRA);
            // Set after OnExtraAttack so that it marks the record which is newest by then.
            // OnReturnFinishTurnOwner reads it and does not start another extra action from an
            // extra one.
            SkillRecord().IsAdditiveAction = true;
            return true;
        case BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END: {
            if (!RollBuff(*buff) || !battle || CheckSealAdditiveAttack()) return false;
            SubTargetCharacter = {};
            CSkill* skill = UsableSkill(*this, buff->TargetSkillType(), true);
            if (!skill) return false;
            // The passive skill chooses its own target; the current one is handed in as a starting
            // point.
            TargetCharacter = skill->GetPassiveSkillTarget(this, TargetCharacter.Get());
            buff->PlayActivateEffect();
            battle->OnExtraAttack(this, skill->Type());
            SkillRecord().IsAdditiveAction = true;
            return true;
        }
        case BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END:
        case BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END_LOWEST_HP: {
            if (!battle || CheckSealAdditiveAttack()) return false;
            // Without a target the battle state asks the artificial intelligence for one.
            TargetCharacter =
                buff->Type() == BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END ? nullptr : LowestHPMember(GetEnemyTeam());
            SubTargetCharacter = {};
            CSkill* skill = UsableSkill(*this, buff->TargetSkillType(), false);
            if (!skill) return false;
            buff->PlayActivateEffect();
            battle->OnExtraAttack(this, skill->Type());
            SkillRecord().IsAdditiveAction = true;
            return true;
        }
        default: return false;
    }
}

void CCharacterBattle::OnReturnFinishTurnOwner() {
    if (!CharacterData) return;
    // The flag lets this block run once until the records are reset. If an extra attack starts,
    // the method returns without ending the turn; when it is called again afterwards, the flag is
    // found and control goes straight to RunTurnEnd. A unit that does not own the turn goes there
    // directly as well.
    if (IsTurnOwner && !CheckSkillRecord(false, [](const CSkillRecord& r) { return r.IsCheckTurnOwnerPassive; })) {
        CSkillRecord& record = SkillRecord();
        record.IsCheckTurnOwnerPassive = true;
        if (UsingSkill)
            if (CTeam* team = GetTeam()) team->SetCP(team->CP() + UsingSkill->GainCP());
        // Each kill pays: 10 AP per kill with 2 kills asks for 20 more.
        if (CharacterData->KillAP() > 0 && record.KillCount > 0)
            SetAP(m_nAP + CharacterData->KillAP() * record.KillCount);
        if (const CSkillManager* skills = SkillManager())
            CreateBuffs(skills->GetBuffListOnTurnEndAttacker(), this, TargetCharacter.Get());
        const CTeam* enemies = GetEnemyTeam();
        const bool wiped = enemies && enemies->IsAnnihilation();
        // The conditions are tried in order, so with the enemy team wiped out or an extra action
        // just finished, no buff is searched and no roll is made.
        if (!wiped && !SkillRecord().IsAdditiveAction && StartTurnOwnerExtraAction()) return;
    }
    RunTurnEnd();
}

void CCharacterBattle::RunTurnEnd() {
    if (IsOverNamed()) m_RageManager->UpdateTurn(IsTurnOwner);
    if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->OnTurn(this, false);
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (const Shared<CBuff> buff = m_BuffList[i]) buff->OnReturnFinishTurnOwner();
    ClearBuffFinishDuration();
    // Searched after ClearBuffFinishDuration, so a charge buff removed there adds no resource. The
    // gauge is updated last, since it shows the amount after the gain.
    if (const Shared<CBuff> charge = FindBuffResourceCharage()) {
        if (CSkillManager* skills = SkillManager()) {
            skills->AddUniqueResource(charge->Value());
            const Shared<CSkill> skill = skills->GetSkill(charge->TargetSkillType());
            if (IsOverNamed() && skill && BossGauge)
                BossGauge->UpdateUniqueResource(skill->Type(), skill->UniqueResource(), skill->MaxUniqueResource);
        }
    }
    UpdateBuffIcon();
    IsChanged = false;
}

namespace {

/// Some unit of the team made a kill in its newest action.
bool TeamKilled(const CTeam* team) {
    if (!team) return false;
    return std::ranges::any_of(team->MemberList(), [](const Handle<CCharacterBattle>& member) {
        return member && !member->SkillRecordList.empty() && member->SkillRecord().KillCount > 0;
    });
}

}  // namespace

// The points are added first, so the turn order panel moves the icon with the new value in place.
void CCharacterBattle::GainActionGauge(CBuff& buff) {
    AddActionPoint(buff.GetActionGaugeEnhanceValue(), true);
    PlayBuffEffect(buff.ActivateEffect(), this, buff.Templet->ActivateTextSymbol, buff.IsDebuff(), buff.IsEquip(),
                   buff.IsEquipDebuff(), buff.StackCount);
    if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->JumpIcon(this);
}

// Healing, the kill stack and the team buffs are dealt with before the early exits, so they take
// effect even for a unit that cannot act. The flag comes back true on two paths, both right after
// an extra attack has begun.
void CCharacterBattle::OnReturnFinishAttackerTeam(bool& started) {
    started = false;
    OnReturnFinishAll();
    if (const Shared<CBuff> stack = FindBuffByType(BUFF_TYPE::BT_DMG_KILL_COUNT_STACK); stack && TeamKilled(GetTeam()))
        stack->SetStack();
    if (const CSkillManager* skills = SkillManager())
        CreateBuffs(skills->GetBuffListOnTurnEndAttackerTeam(), this, nullptr);

    const CTeam* enemies = GetEnemyTeam();
    const bool wiped = enemies && enemies->IsAnnihilation();
    if (UnitScene::IsMode(DUNGEON_MODE::DM_PVP_REALTIME))
        CDebug::LogWarningFormat(
            "[TeamTurnEnd] ID={0}, UID={1}, AP={2}, Annihilation={3}, MemberAdditive={4}, "
            "Break={5}, CanUseSkill={6}",
            ID(), UID(), m_nActionPoint, wiped, SkillRecord().IsMemberAdditiveAction, m_RageManager->IsBreak(),
            CanUseSkill());
    // IsMemberAdditiveAction stops a chain: a unit whose newest action was already such a
    // follow-up does not start another.
    if (wiped || SkillRecord().IsMemberAdditiveAction || m_RageManager->IsBreak() || !CanUseSkill()) return;

    CSkillManager* skills = SkillManager();
    // This variant borrows the cooldown of the unique passive skill. The cooldown counts upward:
    // it is put to 0 on use and OnTurn adds 1, so the gauge gain comes back once CanUse agrees
    // again.
    if (const Shared<CBuff> boost = FindBuffByType(BUFF_TYPE::BT_ACTION_GAUGE_ON_TURN_END_TEAM_2);
        boost && boost->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE) && skills) {
        if (const Shared<CSkill> unique = skills->GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE)) {
            if (unique->CanUse()) {
                GainActionGauge(*boost);
                unique->SetCurrentCool(0);
                CDebug::LogWarning("BT_ACTION_GAUGE_ON_TURN_END_TEAM_2 action gauge : " + NameOf(this));
            } else {
                CDebug::LogWarning("BT_ACTION_GAUGE_ON_TURN_END_TEAM_2 cool time : " + NameOf(this));
            }
        }
    }
    // Here several buffs can pay in the same turn end, and their gains add up. Each is held to its
    // own condition and item cooldown; without a skill manager the cooldown counts as not met.
    for (const Shared<CBuff>& boost : GetBuffListByType(BUFF_TYPE::BT_ACTION_GAUGE_ON_TURN_END_TEAM)) {
        if (!boost->CheckCondition(nullptr)) {
            CDebug::LogWarning("BT_ACTION_GAUGE_ON_TURN_END_TEAM condition fail : " + NameOf(this));
        } else if (!skills || !skills->CheckItemBuffCool(boost->Templet)) {
            CDebug::LogWarning("BT_ACTION_GAUGE_ON_TURN_END_TEAM cool time : " + NameOf(this));
        } else {
            GainActionGauge(*boost);
            CDebug::LogWarning("BT_ACTION_GAUGE_ON_TURN_END_TEAM action gauge : " + NameOf(this));
        }
    }

    const Shared<CBuff> action = FindBuffAttackerTeamActionOnTurnEnd();
    CStateBattle* battle = UnitScene::BattleState();
    if (!action || !battle) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (action->Type() == BUFF_TYPE::BT_RUN_FIRST_SKILL_TO_HIGHEST_ATK_ON_TURN_END_TEAM) {
        CCharacterBattle* owner = scene ? scene->GetTurnOwnerCharacter() : nullptr;
        // This action supports a teammate's turn, so the turn owner must be another unit of the
        // same side.
        if (!owner || owner == this || owner->TeamType != TeamType || CheckSealAdditiveAttack()) return;
        // Once this has run, its flag in the records blocks a repeat until OnTurnFinish resets
        // them.
        if (CheckSkillRecord(false, [](const CSkillRecord& r) { return r.IsRunFirstSkillToHighestAtkOnTurnEndTeam; }))
            return;
        const SKILL_TYPE type = action->TargetSkillType();
        if (!skills || !skills->GetSkill(type) || !CanUseSkill(type, false)) return;
        action->PlayActivateEffect();
        TargetCharacter = enemies ? enemies->GetHighestATKCharacter() : nullptr;
        if (!TargetCharacter) return;
        battle->OnExtraAttack(this, type);
        SkillRecord().IsMemberAdditiveAction = true;
        SkillRecord().IsRunFirstSkillToHighestAtkOnTurnEndTeam = true;
        started = true;
        return;
    }
    // The two passive types differ here alone: the one whose name ends in IGNORE_SEAL_ADDITIVE
    // goes on despite the seal.
    if (action->Type() == BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM && CheckSealAdditiveAttack()) return;
    if (CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr) {
        // IsSealCounter on the active unit silences the opposing side, and IsSealCounterMyTeam
        // silences its own; the defender step applies the same pair of tests.
        if (active->TeamType != TeamType && active->SkillRecord().IsSealCounter) {
            CDebug::LogWarning(NameOf(this) + ".  preCharacter seal counter : " + NameOf(active));
            return;
        }
        if (active->TeamType == TeamType && active->SkillRecord().IsSealCounterMyTeam) {
            CDebug::LogWarning(NameOf(this) + ".  preCharacter seal counter my team : " + NameOf(active));
            return;
        }
    }
    CSkill* skill = UsableSkill(*this, action->TargetSkillType(), true);
    if (!skill) return;
    action->PlayActivateEffect();
    TargetCharacter = skill->GetPassiveSkillTarget(this, TargetCharacter.Get());
    battle->OnExtraAttack(this, skill->Type());
    SkillRecord().IsMemberAdditiveAction = true;
    started = true;
}

// Gains for being hit and defender buffs come first; then at most one counter is queued. It waits
// in the battle manager's queue instead of starting here, so several defenders can have theirs
// lined up.
void CCharacterBattle::OnReturnFinishDefenderTeam() {
    OnReturnFinishAll();
    const bool pvpRealtime = UnitScene::IsMode(DUNGEON_MODE::DM_PVP_REALTIME);
    CSkillRecord& record = SkillRecord();
    if (pvpRealtime)
        CDebug::LogWarningFormat("[DefenderTurnEnd] ID={0}, UID={1}, Hit={2}, HitAP={3}, AP={4}, ActionPoint={5}", ID(),
                                 UID(), bool(record.HitAttacker), CharacterData ? CharacterData->HitAP() : 0, m_nAP,
                                 m_nActionPoint);
    if (record.HitAttacker && CharacterData) {
        if (CharacterData->HitAP() > 0) {
            const int before = m_nAP;
            SetAP(m_nAP + CharacterData->HitAP());
            if (pvpRealtime) CDebug::LogWarningFormat("[DefenderTurnEnd] AP {0} -> {1}", before, m_nAP);
        }
        if (const Shared<CBuff> charge = FindBuffResourceCharage())
            if (CSkillManager* skills = SkillManager()) {
                const Shared<CSkill> skill = skills->AddUniqueResource(charge->Value());
                if (IsOverNamed() && skill && BossGauge)
                    BossGauge->UpdateUniqueResource(skill->Type(), skill->UniqueResource(), skill->MaxUniqueResource);
            }
    }
    // The attackers are the enemy team at this point, so their kills are looked up there. Together
    // with the attacker step, a holder on either side gains its stack from the attacking team's
    // kill.
    if (const Shared<CBuff> stack = FindBuffByType(BUFF_TYPE::BT_DMG_KILL_COUNT_STACK);
        stack && TeamKilled(GetEnemyTeam()))
        stack->SetStack();
    if (!CharacterData || !SkillManager()) return;
    CreateBuffs(SkillManager()->GetBuffListOnTurnEndDefender(), this, nullptr);

    const CDungeonScene* scene = CDungeonScene::Instance();
    if (CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr; active && active->CharacterData) {
        if (active->TeamType != TeamType && active->SkillRecord().IsSealCounter) {
            CDebug::LogWarning(NameOf(this) + " sealer : " + NameOf(active));
            return;
        }
        if (active->TeamType == TeamType && active->SkillRecord().IsSealCounterMyTeam) {
            CDebug::LogWarning(NameOf(this) + " seal counter my team : " + NameOf(active));
            return;
        }
    }
    if (m_RageManager->IsBreak() || !CanUseSkill()) return;

    CBattleManager* manager = CBattleManager::Instance().Get();
    if (!manager) return;
    // A passive skill first.
    Shared<CBuff> passive = FindBuffDefenderActionOnTurnEndNoCheck();
    // The ordinary buff is searched, and rolled for, when the no-check buff is absent or its skill
    // cannot be used.
    if (!passive || !UsableSkill(*this, passive->TargetSkillType(), true)) passive = FindBuffDefenderActionOnTurnEnd();
    if (passive) {
        if (CSkill* skill = UsableSkill(*this, passive->TargetSkillType(), true)) {
            TargetCharacter = skill->GetPassiveSkillTarget(this, TargetCharacter.Get());
            // With no target nothing is queued, yet the return still follows: a usable passive
            // skill rules out the first-skill counter below.
            if (TargetCharacter) manager->InsertCounterTurnQueue(this, skill->Type(), TargetCharacter.Get(), passive);
            return;
        }
    }
    // Otherwise a counter with the first skill.
    const Shared<CBuff> first = FindBuffDefenderActionOnTurnEndFirstSkill();
    // A buff brings the counter without a hit. Without one the unit must have been hit according
    // to its records and then win a roll: a counter rate of 150 succeeds 150 times in 1000.
    if (!first) {
        const bool hit = CheckSkillRecord(false, [](const CSkillRecord& r) { return bool(r.HitAttacker); });
        if (!hit || !CFormula::CheckProbabilityPermille(CharacterData->CounterRate())) return;
    }
    const CTeam* enemies = GetEnemyTeam();
    CCharacterBattle* owner = enemies ? enemies->GetTurnOwner() : nullptr;
    if (!owner) return;
    // For a counter won by rate, first is empty, so the queue entry carries no buff.
    manager->InsertCounterTurnQueue(this, SKILL_TYPE::SKT_FIRST, owner, first);
}

// End-of-turn buff searches

Shared<CBuff> CCharacterBattle::FindBuffAdditiveActionOnTurnEnd() {
    using enum BUFF_TYPE;
    // The loop walks a copy, so a change to m_BuffList during the checks cannot upset it. List
    // order decides, and a failed roll moves on: with values 300 and 1000, the first is taken 300
    // times in 1000 and the second otherwise. The roll stands last so the battle generator is not
    // drawn from for unsuitable buffs; moving it would shift later results.
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff &&
            IsTypeIn(*buff, {BT_ADDITIVE_TURN, BT_EXTRA_ATTACK_ON_TURN_END, BT_RUN_PASSIVE_SKILL_ON_TURN_END,
                             BT_RUN_ACTIVE_SKILL_ON_TURN_END, BT_RUN_ACTIVE_SKILL_ON_TURN_END_LOWEST_HP}) &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE) && RollBuff(*buff))
            return buff;
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffAttackerTeamActionOnTurnEnd() {
    using enum BUFF_TYPE;
    // Makes no roll: the first available buff in list order is taken.
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff &&
            IsTypeIn(*buff,
                     {BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM, BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM_IGNORE_SEAL_ADDITIVE,
                      BT_RUN_FIRST_SKILL_TO_HIGHEST_ATK_ON_TURN_END_TEAM}) &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            return buff;
    return nullptr;
}

// Does not ask whose turn it is, unlike FindBuffDefenderOfType, but availability and the roll
// still apply.
Shared<CBuff> CCharacterBattle::FindBuffDefenderActionOnTurnEndNoCheck() {
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff && buff->Type() == BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END_DEFENDER_NO_CHECK &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE) && RollBuff(*buff))
            return buff;
    return nullptr;
}

// When the unit's own team holds the turn, the search ends before a roll is made, so the generator
// is left as it was.
Shared<CBuff> CCharacterBattle::FindBuffDefenderOfType(BUFF_TYPE type) {
    // A defender acts only against the other side's turn.
    if (const CTeam* team = GetTeam(); team && team->GetTurnOwner()) {
        CDebug::Log("trun ower is my team.");
        return nullptr;
    }
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff && buff->Type() == type && buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE) && RollBuff(*buff))
            return buff;
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffDefenderActionOnTurnEnd() {
    return FindBuffDefenderOfType(BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END_DEFENDER);
}

Shared<CBuff> CCharacterBattle::FindBuffDefenderActionOnTurnEndFirstSkill() {
    return FindBuffDefenderOfType(BUFF_TYPE::BT_RUN_FIRST_SKILL_ON_TURN_END_DEFENDER);
}

// Makes no roll. It serves both the end of the turn and a hit taken as defender, so one buff can
// charge the resource on either occasion.
Shared<CBuff> CCharacterBattle::FindBuffResourceCharage() {
    for (const Shared<CBuff>& buff : std::vector(m_BuffList))
        if (buff && buff->Type() == BUFF_TYPE::BT_RESOURCE_CHARGE &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            return buff;
    return nullptr;
}

// True means the extra action is barred, and the log line records the buff that did it.
bool CCharacterBattle::CheckSealAdditiveAttack() {
    if (!FindBuffByType(BUFF_TYPE::BT_SEAL_ADDITIVE_ATTACK)) return false;
    CDebug::LogWarning("seal additive attack by BT_SEAL_ADDITIVE_ATTACK owner : " + NameOf(this));
    return true;
}

// The end of a turn and of the battle

void CCharacterBattle::OnTurnFinish() {
    // A copy runs: the callback may replace itself, and is cleared all the same.
    if (const auto callback = OnTurnFinishCallBack) callback(*this);
    // Runs before the records are reset, so a buff can still read what happened in the turn.
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (const Shared<CBuff> buff = m_BuffList[i]) buff->OnTurnFinish();
    OnTurnFinishCallBack = nullptr;
    // Emptying the records also clears their once-per-turn flags, which makes the turn-owner step
    // and the highest-attack follow-up possible again in the next turn.
    ResetSkillRecordList();
    if (CTeam* team = GetTeam()) team->SetVisibleBuffEffect(true);
    if (CTeam* enemies = GetEnemyTeam()) enemies->SetVisibleBuffEffect(true);
}

// Passes the end of the battle on to the buffs; skill records, targets and the turn callback are
// not touched here.
void CCharacterBattle::OnBattleFinish() {
    for (size_t i = 0; i < m_BuffList.size(); ++i)
        if (const Shared<CBuff> buff = m_BuffList[i]) buff->OnBattleFinish();
}
