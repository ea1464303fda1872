/*
 * Takes a unit's skill from selection to its end. The Can... methods answer whether a skill may be
 * chosen, UseSkill settles the target, the skill, the costs and the damage rates, and SkillFire
 * triggers the animation, either directly or after the approach walk has arrived. EventSkillFinish
 * closes the skill, hands out the finishing buffs and returns control to the battle state.
 * UsingSkill and the unit's current skill record carry the decisions between these steps, so
 * UseSkill has to fill them before damage is worked out. In the simulator, SkillSimulation
 * replaces the walk and the animation and closes the skill itself.
 */
#include "battle/units/character_battle.h"

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/unit_scene.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/character/character_render.h"
#include "presentation/posteffect/space_distortion.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/battle/simulator_panels.h"

// This unit is the defender. The attacker's superiority buff is asked before the elements are
// compared, so it wins whatever the two elements are. Missing data on either side counts as equal.
ELEMENT_SUPERIORITY_TYPE CCharacterBattle::CheckElementWin(CCharacterBattle* attacker) {
    if (!attacker || !attacker->CharacterData || !CharacterData) return ELEMENT_SUPERIORITY_TYPE::EQUAL;
    if (attacker->FindBuffElementSuperiority()) return ELEMENT_SUPERIORITY_TYPE::ATTACKER_WIN;
    return CFormula::GetElementSuperiority(attacker->CharacterData->Element(), CharacterData->Element());
}

bool CCharacterBattle::FindBuffElementSuperiority() {
    return std::ranges::any_of(std::vector(m_BuffList), [](const Shared<CBuff>& buff) {
        return buff && buff->Type() == BUFF_TYPE::BT_DMG_ELEMENT_SUPERIORITY &&
               buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE);
    });
}

// True means locked. Without character data, levels 2 and 3 count as locked, while other types
// never do.
bool CCharacterBattle::CheckBurstIsLock(SKILL_TYPE type) {
    if (type == SKILL_TYPE::SKT_BURST_2) return !CharacterData || !CharacterData->IsEnableUseBust2();
    if (type == SKILL_TYPE::SKT_BURST_3) return !CharacterData || !CharacterData->IsEnableUseBust3();
    return false;
}

bool CCharacterBattle::IsBurstSkillSelected() const {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    return skill && skill->IsBurstType();
}

// Both forms are required, because UseSkill may swap the ground strike for the aerial one
// depending on the target's footing.
bool CCharacterBattle::CanUseStrikeSkill() {
    const CSkillManager* skills = SkillManager();
    return skills && skills->GetSkill(SKILL_TYPE::SKT_STRIKE_AERIAL) &&
           skills->GetSkill(SKILL_TYPE::SKT_STRIKE_GROUND) && CanUseSkill();
}

// A refusal does not stop the strike: UseSkill asks this again and falls back to the ordinary
// ground or aerial strike.
bool CCharacterBattle::CanUseStrikeFinishSkill() {
    const CSkillManager* skills = SkillManager();
    return skills && skills->GetSkill(SKILL_TYPE::SKT_STRIKE_FINISH) && CanUseSkill();
}

bool CCharacterBattle::CanUseBackupSkill() {
    const CSkillManager* skills = SkillManager();
    return skills && skills->GetSkill(SKILL_TYPE::SKT_BACKUP_AERIAL) &&
           skills->GetSkill(SKILL_TYPE::SKT_BACKUP_GROUND) && CanUseSkill();
}

// The common condition for acting at all. Silence is not part of it; the burst methods test that
// themselves.
bool CCharacterBattle::CanUseSkill() const { return CharacterData && IsAlive() && BuffCCType == BUFF_CC_TYPE::NONE; }

AI_TYPE CCharacterBattle::GetSkillAIType(SKILL_TYPE type) const {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    return skill ? skill->AIType() : AI_TYPE::NONE;
}

// Flat changes are summed and applied before the summed rates. A cost of 3 with a flat increase of
// 2 and a flat decrease of 1 enters ApplyRate as 4, and the order of the buffs does not matter.
int CCharacterBattle::GetAPBuffedValue(int cost) {
    int add = 0;
    int rate = 0;
    for (const Shared<CBuff>& buff : m_BuffList) {
        const CBuff* b = buff.Get();
        if (!b) continue;
        const int sign = b->Type() == BUFF_TYPE::BT_AP_INCREASE ? 1 : b->Type() == BUFF_TYPE::BT_AP_DECREASE ? -1 : 0;
        if (sign == 0) continue;
        // The row's value: the stacks of an AP buff do not multiply the cost.
        const int value = b->Templet->Value;
        if (b->ApplyingType() == OPTION_APPLYING_TYPE::OAT_ADD) add += sign * value;
        if (b->ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE) rate += sign * value;
    }
    return CCommonDefine::ApplyRate(cost + add, rate);
}

// Starts the skill's animation. Without a trigger name or an animator nothing could be played, so
// the skill is finished right away and the battle state still gets its OnSkillFinish.
void CCharacterBattle::SkillFire() {
    if (!UsingSkill) return;
    UsingSkill->CheckUseTriggerName([this] { return GetUseTriggerName(); });
    const std::string trigger = UsingSkill->m_strCurrentTriggerName;
    if (!trigger.empty() && m_Animator) {
        m_Animator->SetTrigger(trigger);
        return;
    }
    CDebug::LogWarningFormat("trigger name not found : {0}", int(UsingSkill->Type()));
    EventSkillFinish();
}

// Closes the skill for both the normal and the simulated course. Without a battle state it does
// nothing.
void CCharacterBattle::EventSkillFinish() {
    CDebug::Log("[BattleLog] EventSkillFinish");
    CStateBattle* battle = UnitScene::BattleState();
    if (!battle) return;
    if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->CompensateMissedDamage(this);
    if (HeadUI) HeadUI->SetHide(false);
    // Used and expiring buffs go first. The finishing buffs created below come after this sweep
    // and are therefore not caught by it.
    ConsumeUsedHitOverBuffOnSkillFinishAllCharacter();
    RemoveBuffOnSkillFinishAllCharacter();

    if (UsingSkill) {
        if (const CSkillManager* skills = SkillManager()) {
            CBuffManager& factory = CBuffManager::Instance();
            factory.CreateBuffList(skills->GetBuffListOnSkillFinish(), this, TargetCharacter.Get(), false);
            if (battle->ChainType == CHAIN_TYPE::SKILL_CHAIN) {
                const CTeam* team = GetTeam();
                // Places count from 0: the first unit of the chain gets the starter buffs and the
                // one at place 3 the finisher buffs. The striker buffs go to each place in
                // addition, and also when no team is found and the place is -1.
                const int place = team ? team->GetMyChainSequence(this) : -1;
                if (place == 3)
                    factory.CreateBuffList(skills->GetBuffListOnChainFinisherFinish(), this, TargetCharacter.Get(),
                                           false);
                else if (place == 0)
                    factory.CreateBuffList(skills->GetBuffListOnChainStarterFinish(), this, TargetCharacter.Get(),
                                           false);
                factory.CreateBuffList(skills->GetBuffListOnChainStrikerFinish(), this, TargetCharacter.Get(), false);
            }
        }
        // An execution effect: damaged units left below a threshold die at once. Bosses and units
        // already dead are passed over.
        if (const Shared<CBuff> finisher = FindBuffOnSkillFinish();
            finisher && finisher->Type() == BUFF_TYPE::BT_KILL_UNDER_HP_RATE) {
            // A copy, since the deaths caused in the loop may lead to changes in the record's
            // list.
            const std::vector<Handle<CCharacterBattle>> damaged = SkillRecord().DamagedList;
            for (const Handle<CCharacterBattle>& unit : damaged) {
                if (!unit || !unit->IsAlive() || unit->IsBoss() || !unit->CharacterData) continue;
                // A rate is taken in thousandths of the maximum HP: 150 of 20000 gives 3000. A
                // unit at 2999 dies and one at exactly 3000 survives. Otherwise the value is an
                // amount of HP.
                const int threshold = finisher->ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE
                                          ? CCommonDefine::MulPermille(unit->CharacterData->MaxHP(), finisher->Value())
                                          : finisher->Value();
                if (unit->HP() >= threshold) continue;
                // HP is brought to zero before SetDie, so the death handling already sees an empty
                // unit.
                unit->AddHP(-unit->HP());
                unit->SetDie(false);
                unit->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, true);
                finisher->PlayActiveEffectToTarget(unit.Get());
            }
        }
    }
    // Comes last because the battle state takes over from here. It is called even when UsingSkill
    // is empty, so a turn without a skill is closed too.
    battle->OnSkillFinish(this);
}

// Choosing a skill

bool CCharacterBattle::CanSelectSkill(SKILL_TYPE type) {
    // Passive skills cannot be picked by hand. A missing skill is not refused here but left to
    // CanUseSkill.
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(type) : nullptr;
    if (skill && skill->IsPassive()) return false;
    return CanUseSkill(type, false);
}

// The entry skill stands for the whole burst: its cooldown and its AP requirement for level 1
// decide whether a burst can be opened.
bool CCharacterBattle::CanUseBurstSkill() {
    if (!CanUseSkill() || FindBuffByType(BUFF_TYPE::BT_SILENCE)) return false;
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> entry = skills ? skills->FindBurstEntrySkill() : nullptr;
    return entry && entry->CanUse() && entry->CanBurst(m_nAP, SKILL_TYPE::SKT_BURST_1);
}

// Tries the levels from the highest down and returns the first that is both affordable and
// unlocked. If level 3 is affordable but locked, level 2 is tested next. The result is SKT_NONE
// under silence or when the current skill is not a burst entry.
SKILL_TYPE CCharacterBattle::CanUseBurstCurrentSkill() {
    if (FindBuffByType(BUFF_TYPE::BT_SILENCE)) return SKILL_TYPE::SKT_NONE;
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> current = skills ? skills->GetCurrentSkill() : nullptr;
    if (!current || !current->IsBurstEntryType()) return SKILL_TYPE::SKT_NONE;
    for (const SKILL_TYPE type : {SKILL_TYPE::SKT_BURST_3, SKILL_TYPE::SKT_BURST_2, SKILL_TYPE::SKT_BURST_1})
        if (current->CanBurst(m_nAP, type) && !CheckBurstIsLock(type)) return type;
    return SKILL_TYPE::SKT_NONE;
}

bool CCharacterBattle::SelectBurstSkill(SKILL_TYPE type) {
    const CSkillManager* skills = SkillManager();
    const Shared<CSkill> current = skills ? skills->GetCurrentSkill() : nullptr;
    if (!UnitScene::BattleState() || !current) return false;
    // SKT_NONE cancels the burst: the darkening ends and the selection goes back to the entry
    // skill, or stays on the current skill if there is no entry.
    if (type == SKILL_TYPE::SKT_NONE) {
        SetBurstEffect(false);
        const Shared<CSkill> entry = skills->FindBurstEntrySkill();
        type = entry ? entry->Type() : current->Type();
    } else {
        // Tested before the effect starts, so a refused level leaves both the scene and the
        // selection as they were.
        if (!current->CanBurst(m_nAP, type)) return false;
        SetBurstEffect(true);
    }
    UnitScene::BattleState()->SelectSkill(type);
    return true;
}

void CCharacterBattle::SetBurstEffect(bool on) {
    if (!on) return DarkSceneEnd(true);
    // The screen ripples first, then everything but the units darkens.
    const auto darken = [self = Handle<CCharacterBattle>(this)] {
        if (self) self->DarkSceneStart(VISIBILITY_TYPE::ALL, 0.4f, 0, false);
    };
    if (const Handle<CSpaceDistortionScreen> screen = CSpaceDistortionScreen::Instance())
        screen->StartDistortion(0.04f, 0.2f, darken);
    else
        darken();
}

// Acts in both directions only while the stealth buff is on the unit. To get the normal materials
// back through this method, call it before that buff is removed.
void CCharacterBattle::SetStealthMaterial(bool set) {
    if (!FindBuffByType(BUFF_TYPE::BT_STEALTHED)) return;
    if (!m_Render) return;
    if (set)
        m_Render->ChangeMaterials(CHARACTER_MATERIAL_TYPE::CMT_STEALTHED);
    else
        m_Render->ResetMaterials();
}

// The first available buff in list order wins, so with both kinds present the earlier one sets the
// range.
Shared<CBuff> CCharacterBattle::FindBuffChangeTargetRange() {
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (!buff) continue;
        const BUFF_TYPE type = buff.Get()->Type();
        if ((type == BUFF_TYPE::BT_SKILL_RANGE_ALL || type == BUFF_TYPE::BT_SKILL_RANGE_SINGLE) &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            return buff;
    }
    return nullptr;
}

// Using the skill

bool CCharacterBattle::UseSkill() {
    // The skill controls are put away first, before the checks below can refuse the skill.
    if (CPlayer::IsQTM()) {
        if (CHudSkillDeckPanel* deck = CHudSkillDeckPanel::Instance()) deck->SetVisibleSkillButtons(false);
    } else if (CPlayer::IsQTMDev() && CDungeonScene::Instance()) {
        if (const Handle<CUIHudDev> panel = CUIHudDev::Instance()) panel->Hide();
    }
    SetBurstEffect(false);
    PlayAnimation(ANIMATION_TYPE::BATTLE_TURN, false);

    // The second skill may go ahead without a target if the character table names a change for it,
    // and the unit then targets itself. A refusal here comes before the record is touched.
    if (!TargetCharacter) {
        const bool selfTarget = CharacterData && ReservedSkillType() == SKILL_TYPE::SKT_SECOND &&
                                CharacterTables::Instance().GetCharacterChangeTargetID(
                                    ID(), CHARACTER_CHANGE_TYPE::ON_ACTIVE_SKILL_2, false) != 0;
        if (!selfTarget) return false;
        TargetCharacter = this;
    }
    if (HeadUI) HeadUI->SetHide(true);
    CSkillRecord& record = SkillRecord();
    record.IsPlayingSkill = true;

    // The strike and backup skills follow the target's footing.
    const bool grounded = TargetCharacter->IsGrounded;
    // Must run before GetCurrentSkill, which has to find the corrected type. A strike finish that
    // cannot be used against an airborne target, for example, becomes the aerial strike.
    switch (ReservedSkillType()) {
        case SKILL_TYPE::SKT_STRIKE_GROUND:
            if (!grounded) SetReservedSkillType(SKILL_TYPE::SKT_STRIKE_AERIAL);
            break;
        case SKILL_TYPE::SKT_BACKUP_GROUND:
            if (!grounded) SetReservedSkillType(SKILL_TYPE::SKT_BACKUP_AERIAL);
            break;
        case SKILL_TYPE::SKT_STRIKE_FINISH:
            if (!CanUseStrikeFinishSkill())
                SetReservedSkillType(grounded ? SKILL_TYPE::SKT_STRIKE_GROUND : SKILL_TYPE::SKT_STRIKE_AERIAL);
            break;
        default: break;
    }

    CSkillManager* skills = SkillManager();
    UsingSkill = skills ? skills->GetCurrentSkill() : nullptr;
    if (!UsingSkill) {
        CDebug::LogErrorFormat("Skill not Found!! [{0}]", EnumName(ReservedSkillType()));
        return false;
    }
    // The record gets its own copy of the range because a buff may override it below. From here on
    // the record, not the skill, tells which units are hit.
    record.SkillType = UsingSkill->Type();
    record.SkillTargetTeamType = UsingSkill->TargetTeamType();
    record.SkillRangeType = UsingSkill->RangeType();
    record.SkillFactor = skills->GetSkillFactor();
    // The gain is credited before the burst cost is deducted further down.
    SetAP(m_nAP + UsingSkill->GainAP());
    UsingSkill->ReleaseTriggerName();
    UsingSkill->CheckUseTriggerName([this] { return GetUseTriggerName(); });
    SetStealthMaterial(false);

    const bool atEnemies = UsingSkill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::ENEMY;
    CTeam* enemies = GetEnemyTeam();
    // The second target is chosen from the skill's own range. The range buffs are looked up later
    // and can discard it again.
    if (atEnemies && enemies) {
        if (record.SkillRangeType == SKILL_RANGE_TYPE::DOUBLE_SPEED)
            SubTargetCharacter = enemies->GetCharacterHightSpeed(TargetCharacter.Get());
        else if (record.SkillRangeType == SKILL_RANGE_TYPE::DOUBLE)
            SubTargetCharacter = enemies->GetCharacterRandomExceptOne(TargetCharacter.Get());
    }
    CBuffManager& factory = CBuffManager::Instance();
    // Created ahead of the range lookup and the damage decision, so a buff that the skill grants
    // at its start can influence both.
    factory.CreateBuffList(skills->GetBuffListOnSkillStart(), this, TargetCharacter.Get(), false);

    if (CStateBattle* battle = UnitScene::BattleState()) {
        battle->OnSkillStartOther(this);
        if (battle->ChainType == CHAIN_TYPE::SKILL_CHAIN) {
            const CTeam* team = GetTeam();
            const int place = team ? team->GetMyChainSequence(this) : -1;
            // Mirrors the finish: place 0 is the starter, place 3 the finisher, and the striker
            // buffs are given regardless of place.
            if (place == 3)
                factory.CreateBuffList(skills->GetBuffListOnChainFinisherStart(), this, TargetCharacter.Get(), false);
            else if (place == 0)
                factory.CreateBuffList(skills->GetBuffListOnChainStarterStart(), this, TargetCharacter.Get(), false);
            factory.CreateBuffList(skills->GetBuffListOnChainStrikerStart(), this, TargetCharacter.Get(), false);
            if (TeamType == TEAM_TYPE::USER)
                if (CBattleManager* manager = CBattleManager::Instance().Get()) {
                    manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_SKILL_CHAIN);
                    const CDungeonScene* scene = CDungeonScene::Instance();
                    if (scene && scene->IsChangedChainSequence)
                        manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_CHANGE_POS_SKILL_CHAIN, this);
                }
        }
    }
    // Overrides the range after the second target was picked. Narrowing to a single target
    // therefore has to clear SubTargetCharacter, or DecideDamageRates would still count it.
    if (const Shared<CBuff> range = FindBuffChangeTargetRange()) {
        if (range->Type() == BUFF_TYPE::BT_SKILL_RANGE_ALL) {
            record.SkillRangeType = SKILL_RANGE_TYPE::ALL;
        } else {
            record.SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
            SubTargetCharacter = {};
        }
    }
    // The range and both targets must be final by now, since the rates are fixed here and not at
    // the moment of the hit.
    if (atEnemies) DecideDamageRates(enemies);

    // An extra action with an active skill keeps that skill's cooldown.
    if (!record.IsAdditiveAction || UsingSkill->IsPassive()) UsingSkill->SetCurrentCool(0);
    // Cooldown and cost of a burst belong to the entry skill, with the burst level as index into
    // its cost list. For costs of 2, 4 and 6, level 1 takes 4, adjusted by the AP buffs. A level
    // outside the list costs nothing; a negative one turns into a huge index and ends up there
    // too.
    if (UsingSkill->IsBurstType()) {
        if (const Shared<CSkill> entry = skills->FindBurstEntrySkill()) {
            entry->SetCurrentCool(0);
            const std::vector<int>& costs = entry->RequireAPList();
            const auto level = size_t(UsingSkill->BurstLevel());
            if (level < costs.size()) SetAP(m_nAP - GetAPBuffedValue(costs[level]));
        }
        if (TeamType == TEAM_TYPE::USER)
            if (CBattleManager* manager = CBattleManager::Instance().Get()) {
                manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_BURST);
                manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_BURST_LEVEL, this);
            }
    }
    // The resource is used up entirely, not reduced by an amount.
    if (UsingSkill->CanUseUniqueResource()) UsingSkill->SetUniqueResource(0);
    if (BossGauge && TeamType == TEAM_TYPE::ENEMY && IsOverNamed()) BossGauge->SetSkillButtons();
    // Switched back on when the unit returns to its place as the attacker.
    if (!UsingSkill->UseJiggleBone()) SetJiggleBoneEnable(false);

    // The simulator shows no camera, walk or animation. SkillSimulation also finishes the skill,
    // so nothing may follow it here.
    if (CPlayer::IsQTMSimulator()) {
        SkillSimulation();
        return true;
    }
    EventCameraByType(UsingSkill->FocusType(), 0, Vec3(0));
    if (UsingSkill->ApproachType() == SKILL_APPROACH_TYPE::ROTATE && GetNode()) {
        Vec3 look = TargetCharacter->GetNode() ? TargetCharacter->GetNode()->Position() : GetNode()->Position();
        // Looking at a point on its own height turns the unit without tilting it towards a higher
        // or lower target.
        look.y = GetNode()->Position().y;
        GetNode()->LookAt(look);
    }
    // Pauses the buff effects of both teams for the length of the skill.
    if (CTeam* team = GetTeam()) team->SetVisibleBuffEffect(false);
    if (enemies) enemies->SetVisibleBuffEffect(false);
    // With an approach time, the skill is only set in motion here, and ProcessMovingState fires it
    // on arrival. True therefore means started, not finished.
    if (UsingSkill->ApproachTime() > 0) {
        ChangeMovingState(MOVING_STATE::APPROACH);
        PlayAnimation(ANIMATION_TYPE::BATTLE_APPROACH, true);
    } else {
        SkillFire();
    }
    return true;
}

// Fixes the outcome against each target in advance. The results land in the targets' own records,
// while this unit's record only keeps the summary flags.
void CCharacterBattle::DecideDamageRates(CTeam* enemies) {
    CSkillRecord& record = SkillRecord();
    std::vector<CCharacterBattle*> damaged;
    // The count is passed only for an attack on the whole team. Its absence marks a single or
    // double target and switches off the bonus for small teams.
    const auto decide = [&](CCharacterBattle* target, std::optional<int> enemyCount) {
        if (!target) return;
        CFormula::CheckDamageRate(*this, *target);
        CSkillRecord& hit = target->SkillRecord();
        const DAMAGE_RATE_TYPE type = hit.DamageRateType;
        // Other kinds of result get no bonus. The bonus step is 4 minus the number of enemies, so
        // 3 for a lone enemy, 1 for three, and none from four on.
        const bool rolled =
            type == DAMAGE_RATE_TYPE::NORMAL || type == DAMAGE_RATE_TYPE::CRITICAL || type == DAMAGE_RATE_TYPE::MISSED;
        // Against few enemies, an attack on all of them hits each harder.
        if (enemyCount && *enemyCount <= 3 && rolled)
            CFormula::AddCheckEnemyTeamDecreaseDamageRate(*this, 4 - *enemyCount, hit.DamageRate);
        if (type == DAMAGE_RATE_TYPE::CRITICAL) record.IsCritical = true;
        const bool counts = enemyCount ? hit.DamageRate >= 1 : hit.DamageRate > 0;
        // Collected for the mission check at the end, which concerns the user's team only.
        if (counts && TeamType == TEAM_TYPE::USER) damaged.push_back(target);
    };
    if (record.SkillRangeType == SKILL_RANGE_TYPE::ALL) {
        if (enemies) {
            const std::vector<Handle<CCharacterBattle>> members = enemies->MemberList();
            // Empty handles are left out, as counting them would shrink the bonus. HP is not
            // looked at, so a fallen unit whose handle still holds counts.
            const int count = int(std::ranges::count_if(members, [](const auto& member) { return bool(member); }));
            for (const Handle<CCharacterBattle>& member : members) decide(member.Get(), count);
        }
    } else {
        decide(TargetCharacter.Get(), std::nullopt);
        decide(SubTargetCharacter.Get(), std::nullopt);
    }
    // Looks at the whole enemy team, not just the units hit now. Members without a record are
    // skipped before SkillRecord is called.
    if (enemies && std::ranges::any_of(enemies->MemberList(), [](const Handle<CCharacterBattle>& member) {
            if (!member || member->SkillRecordList.empty()) return false;
            const DAMAGE_RATE_TYPE type = member->SkillRecord().DamageRateType;
            return type == DAMAGE_RATE_TYPE::NORMAL || type == DAMAGE_RATE_TYPE::MISSED;
        }))
        record.IsDefaultDamageRateType = true;
    if (!damaged.empty())
        if (CBattleManager* manager = CBattleManager::Instance().Get()) manager->BattleMissionCheck(this, damaged);
}

// Works out in one go what the animation would otherwise spread over several hits.
void CCharacterBattle::SkillSimulation() {
    const CSkillRecord& record = SkillRecord();
    if (!UsingSkill) return;
    const RowList<CDamageTemplet> damages = BattleTables::Instance().GetDamageTempletBySkillID(UsingSkill->ID());
    // A hit count below 1 still counts as one hit: a factor of 300 with 3 hits and one of 200 with
    // 0 hits add up to 1100. The sum is stored in the record before the damage is simulated.
    int totalFactor = 0;
    for (const Row<CDamageTemplet>& damage : damages)
        totalFactor += damage->DamageFactor * std::max(1, damage->MaxHitCount);
    SkillRecord().TotalSkillFactor = totalFactor;

    int total = 0;
    // Skills aimed at a team other than the enemy leave the total at 0 but are logged all the
    // same.
    if (UsingSkill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::ENEMY) {
        // Reads the range from the record, so an override by a range buff applies here as well.
        switch (record.SkillRangeType) {
            case SKILL_RANGE_TYPE::DOUBLE:
            case SKILL_RANGE_TYPE::DOUBLE_SPEED:
                total = DamageSimulation(TargetCharacter.Get(), damages) +
                        DamageSimulation(SubTargetCharacter.Get(), damages);
                break;
            case SKILL_RANGE_TYPE::SINGLE: total = DamageSimulation(TargetCharacter.Get(), damages); break;
            case SKILL_RANGE_TYPE::ALL:
                if (const CTeam* enemies = GetEnemyTeam())
                    for (const Handle<CCharacterBattle>& member : enemies->MemberList())
                        total += DamageSimulation(member.Get(), damages);
                break;
            default: break;
        }
    }
    CDebug::LogFormat("Play Skill [{0}] Type[{1}] Target[{2}] SubTarget[{3}] TotalDamage[{4}]", ID(),
                      EnumName(record.SkillType), TargetCharacter ? std::to_string(TargetCharacter->ID()) : "",
                      SubTargetCharacter ? std::to_string(SubTargetCharacter->ID()) : "", total);
    if (const Handle<CUIHudSimulator> panel = CUIHudSimulator::Instance(); panel && CDungeonScene::Instance())
        panel->Log(TeamType, "Play Skill [{0}] Type[{1}] Target[{2}] SubTarget[{3}] TotalDamage[{4}]", ID(),
                   EnumName(record.SkillType), TargetCharacter ? std::to_string(TargetCharacter->ID()) : "",
                   SubTargetCharacter ? std::to_string(SubTargetCharacter->ID()) : "", total);
    // No animation will raise these events in the simulator, so they are called by hand, with the
    // striker call ahead of the finish that hands control back to the battle.
    EventCallStriker();
    EventSkillFinish();
}
