/*
 * Carries out what a buff does to its owner at five moments: creation, turn start, turn end,
 * battle end and removal. Each handler branches on the buff's type and leaves the longer work to
 * helpers for stats, heals, reverse heals and moving buffs between units. Stat buffs enter the
 * owner's stat list when created and must be taken out again on removal, so those two handlers
 * have to agree on the types. Calculated strengths go into InstanceValue, with IsUseInstanceValue
 * set, before the stats are counted.
 */
#include "battle/buffs/buff.h"

#include "base/format.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/battle/level_indexes.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "player/characters/character_data.h"
#include "presentation/character/character_render.h"
#include "presentation/effects/effect_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_total_damage.h"
#include "ui/battle/hud_turn_sequence.h"

#include <algorithm>
#include <limits>

using CCommonDefine::ApplyRate;
using CCommonDefine::MAX_ACTION_POINT;
using CCommonDefine::MulPermille;
using CExtension::IsTowerModes;

namespace {

/// The share `permille` of a unit's final stat, capped at the largest int; 0 for no stat.
int StatShare(const CCharacterBattle* unit, STAT_TYPE stat, int permille) {
    // A buff without a stat uses its value as a flat amount, so callers test for ST_NONE
    // themselves before asking for a share; the 0 here would otherwise wipe out that flat amount.
    if (!unit || !unit->CharacterData || stat == STAT_TYPE::ST_NONE) return 0;
    return unit->CharacterData->GetStatValuePermille(stat, permille);
}

int MaxHPOf(const CCharacterBattle& unit) { return unit.CharacterData ? unit.CharacterData->MaxHP() : 0; }

bool IsRate(const CBuff& buff) { return buff.ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE; }

/// An over-named boss shows the skill's unique resource on its gauge; any other unit among its buff icons.
void ShowUniqueResource(CCharacterBattle& unit, const Shared<CSkill>& skill) {
    // The return ends the function for ordinary units, so only over-named bosses reach the gauge
    // below.
    if (!unit.IsOverNamed()) return unit.UpdateBuffIcon();
    if (skill && unit.BossGauge)
        unit.BossGauge->UpdateUniqueResource(skill->Type(), skill->UniqueResource(), skill->MaxUniqueResource);
}

// Only removal asks this. The types also have to be ones that OnCreate passes to ApplyStat.
bool IsStatType(BUFF_TYPE type) {
    return type == BUFF_TYPE::BT_STAT || type == BUFF_TYPE::BT_STAT_PREMIUM || type == BUFF_TYPE::BT_STAT_TOWER_CONTENT;
}

/// A buff from another's list, taken over with its remaining turns: admitted without its condition and against the
/// new owner's buffs by those turns.
bool GiveCopy(Row<CBuffTemplet> templet, CCharacterBattle* caster, CCharacterBattle* owner, int turns) {
    const Shared<CBuff> copy = CBuffManager::Instance().CreateBuffInstance();
    if (!copy->Initialize(templet, caster, owner, true, turns)) {
        // A refused instance goes back to the manager, since no unit's list will ever hold it.
        CBuffManager::Instance().ReleaseBuff(copy);
        return false;
    }
    copy->Run();
    // Set after Run, so the number of turns taken over stands whatever Run did to the counter.
    copy->RemainTurnCont = turns;
    owner->AddBuff(copy);
    return true;
}

}  // namespace

// The five moments

bool CBuff::OnCreate() {
    CCharacterBattle* owner = Owner.Get();
    CCharacterBattle* caster = CurrentCaster();
    if (!owner || !Templet) return false;
    const CBuffTemplet& row = *Templet;
    // Read once ahead of the switch, so the cases that write InstanceValue start from the value as
    // it stood before.
    const int value = Value();
    using enum BUFF_TYPE;

    switch (row.Type) {
        case BT_FREEZE:
        case BT_STONE:
        case BT_STUN:
        case BT_GOLDEN_CURSE:
            // The owner has a single field for its crowd control type, so a later one overwrites
            // an earlier one. RemoveEffect sets it back to NONE.
            owner->BuffCCType = row.BuffCCType;
            if (row.Type == BT_STUN) owner->PlayAnimation(ANIMATION_TYPE::BATTLE_STUN, true);
            return true;
        case BT_HEAL_BASED_CASTER:
        case BT_HEAL_BASED_TARGET: Heal(true); return true;
        case BT_REVERSE_HEAL_BASED_CASTER:
        case BT_REVERSE_HEAL_BASED_TARGET:
        case BT_REVERSE_HEAL_BASED_CASTER_ABLE_KILL:
        // The false marks this as creation, not turn start; it changes which bosses may lose the
        // whole amount and how the loss is shown.
        case BT_REVERSE_HEAL_BASED_TARGET_ABLE_KILL: return OnCreateReverseHeal(false);
        case BT_SHIELD_BASED_CASTER:
        case BT_SHIELD_BASED_TARGET: {
            const CCharacterBattle* base = row.Type == BT_SHIELD_BASED_CASTER ? caster : owner;
            // With a stat, the value is a permille share: 200 of a stat of 5000 gives a shield of
            // 1000. Without one, the value is the shield itself. The caster or the owner supplies
            // the stat, depending on the type.
            const int shield = row.StatType == STAT_TYPE::ST_NONE ? value : StatShare(base, row.StatType, value);
            owner->SetShieldHP(shield);
            return true;
        }
        case BT_RESURRECTION:
            // A unit that is not a ghost is left alone, yet the buff still counts as created.
            if (owner->IsGhost())
                owner->SetResurrection(IsRate(*this) ? StatShare(owner, STAT_TYPE::ST_HP, value) : value);
            return true;
        case BT_SEALED_RESURRECTION:
            if (owner->IsDying()) owner->SetSealedResurrection();
            return true;
        case BT_REMOVE_DEATH: owner->RemoveBuff(owner->FindBuffByType(BT_DEATH), true); return true;
        case BT_STAT: {
            const BUFF_TYPE enhance = IsDebuff() ? BT_STAT_DEBUFF_ENHANCE : BT_STAT_BUFF_ENHANCE;
            // Buffs with tooltip ID 0 are never enhanced. For the rest, the enhancer must match
            // the side: a debuff looks for the debuff enhancer, a buff for the buff enhancer.
            if (row.ToolTipID != 0) {
                if (const Shared<CBuff> enhancer = owner->FindBuffByType(enhance)) {
                    IsUseInstanceValue = true;
                    InstanceValue = ApplyRate(value, enhancer->Value());
                }
            }
            ApplyStat();
            return true;
        }
        case BT_STAT_TOWER_CONTENT: {
            const CDungeonScene* scene = CDungeonScene::Instance();
            if (!scene || !IsTowerModes(scene->DungeonTemplet)) return false;
            ApplyStat();
            return true;
        }
        case BT_STAT_PREMIUM:
        case BT_RUN_PASSIVE_SKILL_ON_TURN_END_DEFENDER:
        case BT_RUN_PASSIVE_SKILL_ON_TURN_END_DEFENDER_NO_CHECK: ApplyStat(); return true;
        case BT_STAT_OWNER_LOST_HP_RATE:
        case BT_STAT_OWNER_LOST_HP_RATE_HALF:
            // Flag and value have to be in place before ApplyStat, which puts the buff among the
            // stats that are counted. OnTurnFinish later brings the value up to date with the
            // owner's HP.
            IsUseInstanceValue = true;
            InstanceValue = LostHPStatValue();
            ApplyStat();
            return true;
        case BT_ACTION_GAUGE:
            owner->AddActionPoint(GetActionGaugeEnhanceValue());
            if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->JumpIcon(owner);
            return true;
        case BT_COOL_CHARGE:
        case BT_COOL2_CHARGE:
        case BT_COOL3_CHARGE: {
            CSkillManager* skills = owner->SkillManager();
            if (!skills) return true;
            const auto immune = [&](BUFF_TYPE type) {
                return owner->CharacterData && owner->CharacterData->IsImmune(type);
            };
            // BT_COOL_CHARGE serves both skills but respects each immunity on its own: an owner
            // immune to BT_COOL2_CHARGE still gets the ultimate's share. The single-skill types
            // make no immunity test here.
            if (row.Type == BT_COOL2_CHARGE || (row.Type == BT_COOL_CHARGE && !immune(BT_COOL2_CHARGE)))
                skills->AddCoolSecond(value);
            if (row.Type == BT_COOL3_CHARGE || (row.Type == BT_COOL_CHARGE && !immune(BT_COOL3_CHARGE)))
                skills->AddCoolUltimate(value);
            if (owner->BossGauge) owner->BossGauge->SetSkillButtons();
            return true;
        }
        case BT_COOL_MAX_REDUCE:
            if (CSkillManager* skills = owner->SkillManager()) skills->ReduceCoolMax(value);
            if (owner->BossGauge) owner->BossGauge->SetSkillButtons();
            return true;
        case BT_CP_CHARGE:
            if (CTeam* team = owner->GetTeam()) team->SetCP(team->CP() + value);
            return true;
        case BT_AP_CHARGE: owner->SetAP(owner->AP() + value); return true;
        case BT_REMOVE_BUFF:
        case BT_REMOVE_DEBUFF:
            // If RemoveBuffs reports false, neither the mission nor the caster's record is
            // touched.
            if (!owner->RemoveBuffs(row.Type == BT_REMOVE_DEBUFF, value)) return true;
            // The mission counts only for a debuff taken off a user unit, either by a user caster
            // or with no caster at all.
            if (row.Type == BT_REMOVE_DEBUFF && owner->TeamType == TEAM_TYPE::USER &&
                (!caster || caster->TeamType == TEAM_TYPE::USER))
                if (CBattleManager* manager = CBattleManager::Instance().Get())
                    manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_HEAL_DEBUFF);
            if (caster) {
                CSkillRecord& record = caster->SkillRecord();
                (row.Type == BT_REMOVE_DEBUFF ? record.IsRemoveDebuff : record.IsRemoveBuff) = true;
            }
            return true;
        case BT_REMOVE_BY_GROUP_ID: {
            const auto group = BattleTables::Instance().GetBuffGroupTemplet(value);
            if (!group) {
                CDebug::LogWarning(Format("buffGroupTemplet is null. ID : {0}", value));
                return true;
            }
            for (const std::string& child : group->Child_BIDs) {
                if (!child.empty()) owner->RemoveBuffByStrID(child);
            }
            // Stats are marked for recounting even when none of the children was on the owner.
            if (owner->CharacterData) owner->CharacterData->SetStatDirty();
            return true;
        }
        case BT_EXTEND_BUFF:
        case BT_EXTEND_DEBUFF:
            owner->ExtendBuff(row.Type == BT_EXTEND_DEBUFF, value);
            owner->ClearBuffFinishDuration();
            return true;
        case BT_STEAL_BUFF: TakeBuffs(true); return true;
        case BT_REDISTRIBUTE_BUFF: TakeBuffs(false); return true;
        case BT_STATBUFF_CONVERT_TO_STATDEBUFF: ConvertStatBuffs(); return true;
        case BT_CASTER_COPY_BUFF: CopyCasterBuffs(); return true;
        case BT_IMMEDIATELY_BURN:
        case BT_IMMEDIATELY_BLEED:
        case BT_IMMEDIATELY_POISON:
        case BT_IMMEDIATELY_LIGHTNING:
        case BT_IMMEDIATELY_CURSE:
        case BT_IMMEDIATELY_2000092:
        case BT_IMMEDIATELY_PUNISH: DetonateDamageOverTime(); return true;
        case BT_RESOURCE_USE_SKILL: {
            CSkillManager* skills = owner->SkillManager();
            if (skills) skills->SetMaxUniqueResource(row.TargetSkillType, value);
            // Without a skill manager the skill is null, in which case a boss gauge is left as it
            // is while other units still refresh their icons.
            ShowUniqueResource(*owner, skills ? skills->GetSkill(row.TargetSkillType) : nullptr);
            return true;
        }
        // These two read the row's own value, not the one from Value(). Draining hits the owner,
        // while charging goes to the caster.
        case BT_RESOURCE_DOWN: AddUniqueResource(owner, -row.Value); return true;
        case BT_RESOURCE_CHARGE_BUFF_CASTER: AddUniqueResource(caster, row.Value); return true;
        case BT_WG_HEAL: HealWG(); return true;
        case BT_WG_REVERSE_HEAL: {
            CRageManager& rage = *owner->m_RageManager;
            if (!rage.CanReduceWG()) return false;
            // A rate is taken from the owner's maximum WG: 100 permille of 2000 is 200. With a
            // caster, that amount then passes through the damage formula; without one, it is
            // subtracted unchanged.
            const int amount =
                IsRate(*this) && owner->CharacterData ? MulPermille(owner->CharacterData->MaxWG(), value) : value;
            const int loss = caster ? CFormula::CalcDamageWG(*caster, *owner, amount) : amount;
            rage.SetWG(rage.WG() - loss);
            return true;
        }
        case BT_2000065_A:
        // The object number 1 or 2 picks the variant; RemoveEffect passes 0 for both.
        case BT_2000065_B:
            if (owner->m_Render) owner->m_Render->ToggleObject(row.Type == BT_2000065_A ? 1 : 2);
            return true;
        case BT_GROUP:
        case BT_GROUP_CASTER_TOOLTIP_CHECK: return OnCreateGroup();
        case BT_STACK_CHANGE: {
            // The counter is a separate BT_STACK buff on the owner with the same tooltip ID. This
            // buff only shifts its count and does nothing if it is absent.
            const Shared<CBuff> counter = owner->GetBuffByToolTipID(row.ToolTipID, BT_STACK);
            if (!counter) return true;
            const int cap = counter->Templet->StackCount;
            const int stacks = counter->StackCount + value;
            // A row cap below 1 means no upper limit. With a cap of 5 and 4 stacks, +3 ends at 5
            // and -6 ends at 0; with a cap of 0, +3 gives 7.
            counter->StackCount = cap < 1 ? std::max(0, stacks) : std::clamp(stacks, 0, cap);
            // Has to follow the new count, because the stack stat buffs work out their strength
            // from it.
            owner->RefreshStackStatBuffs(row.ToolTipID);
            owner->UpdateBuffIcon();
            return true;
        }
        case BT_STACK_STAT: RefreshStackStat(); return true;
        default: return true;
    }
}

void CBuff::OnTurnStart() {
    if (!Templet || !Owner) return;
    using enum BUFF_TYPE;
    switch (Type()) {
        case BT_HEAL_BASED_CASTER:
        case BT_HEAL_BASED_TARGET: Heal(false); break;
        case BT_REVERSE_HEAL_BASED_CASTER:
        case BT_REVERSE_HEAL_BASED_TARGET:
        case BT_REVERSE_HEAL_BASED_CASTER_ABLE_KILL:
        case BT_REVERSE_HEAL_BASED_TARGET_ABLE_KILL: OnCreateReverseHeal(true); break;
        case BT_WG_HEAL:
            HealWG();
            // Played here because this type repeats its creation effect each turn it heals.
            PlayCreateEffect();
            break;
        default:
            // One turn's worth of damage, with no caster passed. DetonateDamageOverTime makes the
            // same call with all the remaining turns and its own caster.
            if (CCharacterBattle::IsDotBuffType(Type()))
                CBattleManager::ProcessDamageOverTime(SharedFromThis(), Value(), 1, nullptr);
            break;
    }
}

void CBuff::OnTurnFinish() {
    CCharacterBattle* owner = Owner.Get();
    if (!Templet || !owner) return;
    if (!owner->CharacterData) {
        CDebug::LogWarning("반드시 프로그램팀에 문의 바랍니다. Character Data Null");
        return;
    }
    IsShowFirstEffect = false;
    if (Type() == BUFF_TYPE::BT_STAT_OWNER_LOST_HP_RATE || Type() == BUFF_TYPE::BT_STAT_OWNER_LOST_HP_RATE_HALF) {
        // HP may have moved during the turn, so the strength is worked out again. The buff is
        // already in the stat list, hence a recount and not another ApplyStat.
        InstanceValue = LostHPStatValue();
        owner->CharacterData->UpdateStatBuff();
    }
}

void CBuff::OnBattleFinish() {
    if (!Templet || !Owner || Type() != BUFF_TYPE::BT_HEAL_BATTLE_FINISH) return;
    CCharacterBattle* owner = Owner.Get();
    const int amount = IsRate(*this) ? MulPermille(MaxHPOf(*owner), Value()) : Value();
    // The amount returned by AddHP, not the one asked for, is what the team total and the floating
    // text use.
    const int healed = owner->AddHP(amount, true);
    if (CCharacterBattle* caster = CurrentCaster())
        if (CTeam* team = caster->GetTeam()) team->AddTotalHeal(caster->UID(), healed);
    if (const Handle<CUIHud> hud = HudAccess::Hud()) hud->PlayHudTextDamage(healed, true, false, owner->m_CameraTarget);
}

void CBuff::RemoveEffect() {
    if (IsReleased) return;
    // Done before the owner and row are checked, so lasting effects are returned even if either is
    // gone.
    ReturnLastingEffects();
    CCharacterBattle* owner = Owner.Get();
    if (!Templet || !owner) return;
    if (!owner->CharacterData) CDebug::LogWarning("반드시 프로그램팀에 문의 바랍니다. 캐릭터 데이터 null");
    const BUFF_TYPE type = Type();
    using enum BUFF_TYPE;

    // When the owner cannot refresh stack stats, both stack types end here without a removal
    // effect or material reset. A stack stat buff must still leave the stat list first.
    if ((type == BT_STACK_STAT || type == BT_STACK) && !owner->CanRefreshStackStat()) {
        if (type == BT_STACK_STAT && owner->CharacterData)
            owner->CharacterData->RemoveStatBuff(SharedFromThis(), owner);
        return;
    }
    if (!Templet->RemoveEffect.empty() && !CEffectManager::IsNull())
        CEffectManager::Instance()->Play(Templet->RemoveEffect, owner);
    if (Templet->MaterialType != CHARACTER_MATERIAL_TYPE::CMT_NONE && owner->m_Render) {
        // Another crowd control with a material keeps it on.
        const bool kept = std::ranges::any_of(owner->BuffList(), [this](const Shared<CBuff>& buff) {
            return buff && buff.Get() != this && buff->BuffCCType() != BUFF_CC_TYPE::NONE &&
                   buff->Templet->MaterialType != CHARACTER_MATERIAL_TYPE::CMT_NONE;
        });
        if (!kept) owner->m_Render->ResetMaterials();
    }

    switch (type) {
        case BT_FREEZE:
        case BT_STONE:
        case BT_STUN:
        case BT_GOLDEN_CURSE:
            owner->BuffCCType = BUFF_CC_TYPE::NONE;
            if (type == BT_STUN) owner->PlayAnimation(ANIMATION_TYPE::BATTLE_STUN, false);
            if (owner->BossGauge) owner->BossGauge->SetSkillButtons();
            break;
        case BT_SHIELD_BASED_CASTER:
        case BT_SHIELD_BASED_TARGET: owner->SetShieldHP(0); break;
        case BT_DEATH:
            // Kills only when the turns have run out. A death buff taken off early, for example by
            // BT_REMOVE_DEATH with turns still left, ends without harm. HP is emptied before the
            // unit is set to die.
            if (RemainTurnCont == 0 && owner->IsAlive()) {
                owner->AddHP(-owner->HP(), false, true, true);
                owner->SetDie();
                owner->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, true);
            }
            break;
        case BT_2000065_A:
        case BT_2000065_B:
            if (owner->m_Render) owner->m_Render->ToggleObject(0);
            break;
        case BT_2000094:
            if (owner->m_Render) {
                owner->m_Render->ToggleObject(0);
                owner->m_Render->SetEventBuffEffectActive(false);
            }
            break;
        default:
            // These are the types that enter the stat list through ApplyStat or RefreshStackStat.
            // A type newly added to either must be listed here too, or its stat would outlast the
            // buff.
            if (owner->CharacterData &&
                (IsStatType(type) || type == BT_STAT_OWNER_LOST_HP_RATE || type == BT_STAT_OWNER_LOST_HP_RATE_HALF ||
                 type == BT_STACK_STAT || type == BT_RUN_PASSIVE_SKILL_ON_TURN_END_DEFENDER ||
                 type == BT_RUN_PASSIVE_SKILL_ON_TURN_END_DEFENDER_NO_CHECK))
                owner->CharacterData->RemoveStatBuff(SharedFromThis(), owner);
            break;
    }
}

// Stats

int CBuff::LostHPStatValue() const {
    const CCharacterBattle* owner = Owner.Get();
    if (!owner) return 0;
    if (Type() != BUFF_TYPE::BT_STAT_OWNER_LOST_HP_RATE_HALF) return owner->GetLostHPRateValue(Value());
    // Counted from half HP down: the whole value at half HP or less, none at full HP.
    const int64_t maxHP = MaxHPOf(*owner);
    if (maxHP < 1) return 0;
    // Maps the upper half of the HP bar onto a full one: with 1000 max HP, 1000 stays 1000, 750
    // counts as 500, and 500 or less counts as 0. The doubling is done in 64 bits because twice a
    // large HP would overflow an int.
    return owner->GetLostHPRateValue(int(std::clamp<int64_t>(2 * int64_t(owner->HP()) - maxHP, 0, maxHP)), Value());
}

void CBuff::ApplyStat() {
    CCharacterBattle* owner = Owner.Get();
    if (!owner || !owner->CharacterData || StatType() == STAT_TYPE::ST_NONE) return;
    if (StatType() != STAT_TYPE::ST_HP) {
        owner->CharacterData->AddStatBuff(SharedFromThis());
        return;
    }
    // Both numbers must be read before the buff joins the list, since adding an HP stat changes
    // the maximum. RefreshHPByStatChange needs the old pair to adjust the current HP.
    const int oldHP = owner->HP();
    const int oldMaxHP = MaxHPOf(*owner);
    owner->CharacterData->AddStatBuff(SharedFromThis());
    owner->RefreshHPByStatChange(oldHP, oldMaxHP);
}

// For a buff already in the stat list whose strength has changed: it recounts without adding the
// buff again, and follows up on HP just as ApplyStat does.
void CBuff::RefreshOwnerStats() {
    CCharacterBattle* owner = Owner.Get();
    if (!owner || !owner->CharacterData) return;
    const int oldHP = owner->HP();
    const int oldMaxHP = MaxHPOf(*owner);
    owner->CharacterData->UpdateStatBuff();
    if (StatType() == STAT_TYPE::ST_HP) owner->RefreshHPByStatChange(oldHP, oldMaxHP);
}

void CBuff::RefreshStackStat() {
    CCharacterBattle* owner = Owner.Get();
    if (IsReleased || !Templet || Type() != BUFF_TYPE::BT_STACK_STAT || !owner || !owner->CanRefreshStackStat() ||
        StatType() == STAT_TYPE::ST_NONE)
        return;
    // The first condition value holds the tooltip ID of the counter to read. A missing counter
    // counts as 0 stacks, which gives a strength of 0.
    const Shared<CBuff> counter = owner->GetBuffByToolTipID(BuffConditionValue(), BUFF_TYPE::BT_STACK);
    const int stacks = counter ? counter->StackCount : 0;
    const int threshold = BuffConditionValue2() < 2 ? 1 : BuffConditionValue2();
    // Once the threshold is met, all stacks count, not just those above it. With a row value of 50
    // and a threshold of 3, 2 stacks give 0 and 3 give 150. Starting from the row's value keeps
    // repeated refreshes from building on an earlier result.
    InstanceValue = stacks < threshold ? 0 : stacks * Templet->Value;
    IsUseInstanceValue = true;

    const int oldHP = owner->HP();
    const int oldMaxHP = MaxHPOf(*owner);
    CCharacterData& data = *owner->CharacterData;
    // The first refresh adds the buff and later ones only recount, so it is never listed twice
    // however often the stacks change.
    if (std::ranges::find(data.m_StatBuffList, SharedFromThis()) == data.m_StatBuffList.end())
        data.AddStatBuff(SharedFromThis());
    else
        data.UpdateStatBuff();
    if (StatType() == STAT_TYPE::ST_HP) owner->RefreshHPByStatChange(oldHP, oldMaxHP);
}

// Heals

int CBuff::HealAmount() const {
    const CCharacterBattle* base = Type() == BUFF_TYPE::BT_HEAL_BASED_CASTER ? CurrentCaster() : Owner.Get();
    int amount = Value();
    // A flat heal leaves here, so the PvP reduction below touches only heals based on a stat.
    if (StatType() == STAT_TYPE::ST_NONE) return amount;
    amount = StatShare(base, StatType(), amount);
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && (scene->IsPvp() || scene->IsPvpRealtime()))
        amount = MulPermille(amount, 1000 - scene->PvpHealReduceRate);
    return amount;
}

int CBuff::CheckReverseHealCAP(int amount) {
    const BUFF_TYPE type = Type();
    // Types that may kill ignore caps altogether.
    if (type == BUFF_TYPE::BT_REVERSE_HEAL_BASED_CASTER_ABLE_KILL ||
        type == BUFF_TYPE::BT_REVERSE_HEAL_BASED_TARGET_ABLE_KILL)
        return amount;
    CCharacterBattle* owner = Owner.Get();
    if (!owner) return amount;
    for (const Shared<CBuff>& cap : owner->GetBuffListByType(BUFF_TYPE::BT_REVERSE_HEAL_CAP)) {
        // The first cap in list order that meets its condition and lies below the amount decides;
        // those after it are not looked at.
        if (cap->CheckCondition(nullptr) && cap->Value() < amount) return cap->Value();
    }
    return amount;
}

bool CBuff::OnCreateReverseHeal(bool onTurnStart) {
    // The owner is used without a check, as both OnCreate and OnTurnStart have already made sure
    // there is one.
    CCharacterBattle* owner = Owner.Get();
    // An invincible owner loses nothing and only shows the text. The result is still true, so the
    // buff itself stays valid.
    if (owner->FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
        owner->PlayBuffEffect({}, owner, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 0);
        return true;
    }
    using enum BUFF_TYPE;
    const BUFF_TYPE type = Type();
    const bool fromCaster = type == BT_REVERSE_HEAL_BASED_CASTER || type == BT_REVERSE_HEAL_BASED_CASTER_ABLE_KILL;
    const bool ableKill =
        type == BT_REVERSE_HEAL_BASED_CASTER_ABLE_KILL || type == BT_REVERSE_HEAL_BASED_TARGET_ABLE_KILL;
    int amount = Value();
    if (StatType() != STAT_TYPE::ST_NONE) amount = StatShare(fromCaster ? CurrentCaster() : owner, StatType(), amount);
    amount = CheckReverseHealCAP(amount);

    // The shield counts towards survival. With 300 HP and a 200 shield the pool is 500, so a hit
    // of 600 is cut to 499 unless the whole amount is allowed.
    const int pool = owner->HP() + owner->ShieldHP();
    int loss = amount;
    if (amount >= pool && !ableKill) {
        // Bosses of some contents take the whole amount; anyone else is left on 1 HP.
        const CDungeonScene* scene = CDungeonScene::Instance();
        bool whole = false;
        if (scene && !onTurnStart) {
            // At creation the owner must be a boss in one of these four contents.
            whole = owner->IsBoss() && (scene->IsGuildDungeon() || scene->IsEventChallenge() || scene->IsWorldBoss() ||
                                        scene->IsMonadGateSingularity());
        } else if (scene && type == BT_REVERSE_HEAL_BASED_TARGET) {
            // At turn start nobody asks whether the owner is a boss, but only the plain
            // target-based type qualifies, and in just two contents.
            whole = scene->IsGuildDungeon() || scene->IsEventChallenge();
        }
        if (!whole) loss = pool - 1;
    }
    owner->AddHP(-loss);
    // Comes after the HP change because the helper acts only on a unit whose HP has reached 0.
    if (ableKill && amount >= pool) TrySetDieByReverseHeal();
    // An owner already on 1 HP with no shield can end up with a loss of 0, and then no number is
    // shown.
    if (loss == 0) return true;
    if (!onTurnStart)
        CBattleManager::ShowDamage(CurrentCaster(), owner, std::abs(loss), false);
    else if (const Handle<CUIHud> hud = HudAccess::Hud()) {
        hud->PlayHudTextDamage(std::abs(loss), false, false, owner->m_CameraTarget);
        const CCharacterBattle* caster = CurrentCaster();
        // The running damage total belongs to the unit now acting, so a turn-start loss updates it
        // only if that unit cast the buff.
        if (caster && caster == HudAccess::ActingUnit() && hud->m_HudTotalDamage)
            hud->m_HudTotalDamage->SetTotalDamage(std::abs(loss));
    }
    return true;
}

void CBuff::Heal(bool atCreation) {
    CCharacterBattle* owner = Owner.Get();
    CCharacterBattle* caster = CurrentCaster();
    const int healed = owner->AddHP(HealAmount(), true);
    // The record and totals take the amount AddHP returned. The owner's own skill record gets it,
    // while the team total is kept under the caster's UID.
    owner->SkillRecord().Heal += healed;
    if (caster)
        if (CTeam* team = owner->GetTeam()) team->AddTotalHeal(caster->UID(), healed);
    if (const Handle<CUIHud> hud = HudAccess::Hud()) hud->PlayHudTextDamage(healed, true, false, owner->m_CameraTarget);
    if (owner->TeamType != TEAM_TYPE::USER) return;
    CBattleManager* manager = CBattleManager::Instance().Get();
    if (!manager) return;
    manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_HEAL);
    // The burst heal mission is checked only at creation, not for the repeats at turn start. It
    // receives the owner for a caster-based heal and the caster for a target-based one.
    if (atCreation)
        manager->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_BURST_HEAL,
                                    Type() == BUFF_TYPE::BT_HEAL_BASED_CASTER ? owner : caster);
}

void CBuff::HealWG() {
    CCharacterBattle* owner = Owner.Get();
    if (!owner || !owner->CharacterData) return;
    CRageManager& rage = *owner->m_RageManager;
    const int value = Value();
    rage.SetWG(rage.WG() + (IsRate(*this) ? MulPermille(owner->CharacterData->MaxWG(), value) : value));
}

void CBuff::TrySetDieByReverseHeal() {
    CCharacterBattle* owner = Owner.Get();
    // The alive test keeps a unit that is already dead from dying twice and a boss kill from being
    // reported again. Units flagged IsNotDie are left at 0 HP.
    if (!owner || owner->HP() != 0 || !owner->IsAlive() || owner->IsNotDie) return;
    owner->SetDie();
    if (owner->TeamType == TEAM_TYPE::ENEMY && owner->IsBoss())
        if (CTeam* team = owner->GetTeam()) team->BossKill();
}

int CBuff::GetActionGaugeEnhanceValue() const {
    const CCharacterBattle* owner = Owner.Get();
    // Only a rate moves the gauge; a flat value becomes 0 permille and so adds nothing.
    const int permille = IsRate(*this) ? Value() : 0;
    int enhance = 0;
    if (owner) {
        for (const Shared<CBuff>& buff : owner->BuffList()) {
            if (!buff) continue;
            // Plain enhancers count when they are on the same side as this buff, reverse ones when
            // they are on the opposite side. An enhancer of 300 and a reverse one of 100 leave
            // 200.
            if (buff->Type() == BUFF_TYPE::BT_ACTION_GAUGE_ENHANCE && buff->IsDebuff() == IsDebuff())
                enhance += buff->Value();
            else if (buff->Type() == BUFF_TYPE::BT_ACTION_GAUGE_ENHANCE_REVERSE && buff->IsDebuff() != IsDebuff())
                enhance -= buff->Value();
        }
    }
    const int base = MulPermille(MAX_ACTION_POINT(), permille);
    // However many reverse enhancers pile up, the sum passed on goes no lower than -1000.
    return enhance == 0 ? base : ApplyRate(base, std::max(enhance, -1000));
}

void CBuff::AddUniqueResource(CCharacterBattle* unit, int amount) {
    if (!unit || !unit->IsAlive()) return;
    CSkillManager* skills = unit->SkillManager();
    // A unit without a unique resource skill is skipped, and its icons and gauge are not redrawn.
    if (!skills || !skills->FindUniqueResourceSkill()) return;
    ShowUniqueResource(*unit, skills->AddUniqueResource(amount));
}

BUFF_TYPE CBuff::ConvertImmediatelyToDot(BUFF_TYPE) const {
    const int type = int(Type());
    if (type < int(BUFF_TYPE::BT_IMMEDIATELY_BURN) || type > int(BUFF_TYPE::BT_IMMEDIATELY_PUNISH))
        return BUFF_TYPE::BT_NONE;
    // Relies on the enum order: each immediate type stands exactly 7 places after its damage over
    // time type. Adding or moving values between the two groups would pair the wrong types. The
    // argument is ignored in favour of the buff's own type.
    return BUFF_TYPE(type - 7);
}

void CBuff::DetonateDamageOverTime() {
    CCharacterBattle* owner = Owner.Get();
    const BUFF_TYPE dot = ConvertImmediatelyToDot(Type());
    for (const Shared<CBuff>& buff : owner->GetBuffListByType(dot)) {
        // Deals all remaining turns at once: a burn with 3 turns left is processed for 3, with its
        // value adjusted by this buff's row value.
        CBattleManager::ProcessDamageOverTime(buff, ApplyRate(buff->Value(), Templet->Value), buff->RemainTurnCont,
                                              CurrentCaster());
        // Leaves the damage buff finished, so the call after the loop can clear it and it does not
        // tick again.
        buff->RemainTurnCont = 0;
    }
    owner->ClearBuffFinishDuration();
}

// Buffs that move buffs

void CBuff::TakeBuffs(bool steal) {
    CCharacterBattle* owner = Owner.Get();
    CCharacterBattle* caster = CurrentCaster();
    if (!caster) return;
    const int count = Value();

    if (steal) {
        int copied = 0;
        for (const Shared<CBuff>& buff : owner->GetBuffList(false)) {
            if (copied >= count) break;
            if (buff->IsIgnoreInterruption()) continue;
            // Only accepted copies use up the count, yet the owner loses the buff either way. With
            // a count of 2 and the first copy refused, three buffs leave the owner and two reach
            // the caster.
            if (GiveCopy(buff->Templet, caster, caster, buff->RemainTurnCont)) ++copied;
            owner->RemoveBuff(buff, true);
        }
        return;
    }

    CDebug::Log("start BUFF_TYPE.BT_REDISTRIBUTE_BUFF");
    std::vector<Shared<CBuff>> taken = owner->GetBuffList(false);
    if (taken.empty()) {
        CDebug::Log("BuffList.IsNullOrEmpty");
        return;
    }
    // Buffs that ignore interruption stay where they are, and so do those with tooltip ID 0.
    std::erase_if(
        taken, [](const Shared<CBuff>& buff) { return buff->IsIgnoreInterruption() || buff->Templet->ToolTipID == 0; });
    if (taken.empty()) {
        CDebug::Log("no IsIgnoreInterruption BuffList.IsNullOrEmpty");
        return;
    }
    // Decides which buffs survive the cut below: the lowest tooltip IDs go first, and equal IDs
    // keep their order in the list.
    std::ranges::stable_sort(taken, {}, [](const Shared<CBuff>& buff) { return buff->Templet->ToolTipID; });
    // The lower bound of 0 matters for a negative count, which would turn into a huge size when
    // handed to resize.
    if (int(taken.size()) > count) taken.resize(std::max(0, count));

    const CTeam* team = caster->GetTeam();
    for (const Shared<CBuff>& buff : taken) {
        std::vector<CCharacterBattle*> members;
        if (team) {
            for (const Handle<CCharacterBattle>& member : team->MemberList()) members.push_back(member.Get());
        }
        // Shuffles the team afresh for every buff, using the battle's random draws. Changing the
        // loop changes how many draws are used, and so the results of later ones.
        for (int i = int(members.size()) - 1; i >= 1; --i)
            std::swap(members[i], members[CFormula::GetBattleRandomRange(0, i)]);
        bool given = false;
        for (CCharacterBattle* member : members) {
            // Members are tried in shuffled order until one accepts, so each buff goes to at most
            // one of them.
            if (!member || !GiveCopy(buff->Templet, caster, member, buff->RemainTurnCont)) continue;
            CDebug::Log(Format("BT_REDISTRIBUTE_BUFF buffID : {0} to characterID : {1}", buff->ID(),
                               member->CharacterData ? member->CharacterData->ID() : 0));
            given = true;
            break;
        }
        if (!given) CDebug::Log(Format("BT_REDISTRIBUTE_BUFF buffID : {0}. Create Fail.", buff->ID()));
    }
    // Runs after all the handing out and includes buffs that no member accepted; those are simply
    // lost.
    for (const Shared<CBuff>& buff : taken) owner->RemoveBuff(buff, true);
}

void CBuff::ConvertStatBuffs() {
    CCharacterBattle* owner = Owner.Get();
    CCharacterBattle* caster = CurrentCaster();
    for (const Shared<CBuff>& buff : owner->GetBuffList(false)) {
        const auto toolTip = BattleTables::Instance().GetBuffToolTipTemplet(buff->Templet->ToolTipID);
        // Buffs whose tooltip names no counterpart to convert to stay untouched.
        if (!toolTip || toolTip->ConvertToID < 1) continue;
        const int turns = buff->RemainTurnCont;
        const Shared<CBuff> converted = CBuffManager::Instance().CreateBuffInstance();
        const auto row = buff->Templet->CopyForChangeDebuff(toolTip->ConvertToID);
        if (converted->Initialize(row, caster, owner, true, -1)) {
            converted->Run();
            // Initialize was given -1 for the turns, so the original's remaining turns are carried
            // over here: a buff with 2 turns left becomes a debuff with 2.
            converted->RemainTurnCont = turns;
            owner->AddBuff(converted);
        } else {
            CBuffManager::Instance().ReleaseBuff(converted);
        }
        // The original goes even when its converted form was refused.
        owner->RemoveBuff(buff, true);
    }
}

void CBuff::CopyCasterBuffs() {
    CCharacterBattle* owner = Owner.Get();
    CCharacterBattle* caster = CurrentCaster();
    if (!caster) return;
    const auto group = BattleTables::Instance().GetToolTipMemberTemplet(Templet->Value);
    if (!group) return;
    for (const Shared<CBuff>& buff : caster->GetBuffList(false)) {
        if (std::ranges::count(group->ToolTipMemberList, buff->Templet->ToolTipID) == 0) continue;
        // Takes the full duration from the row, not what the caster has left: a 3-turn buff in its
        // last turn is copied with 3. The caster keeps the original.
        const int turns = buff->Templet->TurnDuration;
        const Shared<CBuff> copy = CBuffManager::Instance().CreateBuffInstance();
        if (!copy->Initialize(buff->Templet, caster, owner, false, turns)) {
            CBuffManager::Instance().ReleaseBuff(copy);
            continue;
        }
        copy->Run();
        copy->RemainTurnCont = turns;
        owner->AddBuff(copy);
    }
}

bool CBuff::OnCreateGroup() {
    const int id = Value();
    const auto group = BattleTables::Instance().GetBuffGroupTemplet(id);
    if (!group) {
        CDebug::LogError(Format("BuffGroupTemplet not Found!! [{0}]", id));
        return false;
    }
    // Children are created at this buff's own level.
    const int level = Templet->Level;
    const auto give = [&](const std::string& child) {
        const auto row = CBuffTempletContainer::Instance().GetBuffTemplet(child, level);
        if (!row) {
            CDebug::LogError(Format("ChildBuffTemplet not Found!! [{0}][{1}]", child, level));
            return false;
        }
        CBuffManager::Instance().CreateBuff(row, CurrentCaster(), Owner.Get(), false);
        return true;
    };

    if (Type() == BUFF_TYPE::BT_GROUP) {
        if (group->IsAllCreate) {
            bool found = false;
            for (const std::string& child : group->Child_BIDs) {
                if (child.empty()) continue;
                // Children without a row are passed over here, and one that is found is enough for
                // success. In the random branches, a missing row for the drawn child makes the
                // whole group fail.
                if (const auto row = CBuffTempletContainer::Instance().GetBuffTemplet(child, level)) {
                    CBuffManager::Instance().CreateBuff(row, CurrentCaster(), Owner.Get(), false);
                    found = true;
                }
            }
            return found;
        }
        // Rates are permille chances laid end to end. With rates 300 and 500, a draw of 299 gives
        // the first child, 300 to 799 the second, and 800 or more gives nothing.
        const int draw = CFormula::GetBattleRandomRange(0, 999);
        int sum = 0;
        for (size_t i = 0; i < group->Child_BIDs.size(); ++i) {
            // Rates and child IDs are matched by position, so the rate list must be at least as
            // long as the list of children.
            sum += group->Child_Rates[i];
            if (sum > draw) return give(group->Child_BIDs[i]);
        }
        return true;
    }

    // Only the children whose family the caster does not carry yet.
    const CCharacterBattle* caster = CurrentCaster();
    std::vector<size_t> candidates;
    int total = 0;
    for (size_t i = 0; i < group->Child_BIDs.size(); ++i) {
        const std::string& child = group->Child_BIDs[i];
        if (child.empty()) continue;
        // Level 1 serves only to look up the tooltip ID; the chosen child is still created at this
        // buff's level.
        const auto row = CBuffTempletContainer::Instance().GetBuffTemplet(child, 1);
        if (!row) continue;
        // Looks at the caster's buffs, even though the child is given to the owner. Children with
        // tooltip ID 0, or any child when there is no caster, remain in the draw.
        if (row->ToolTipID != 0 && caster && caster->GetBuffByToolTipID(row->ToolTipID, BUFF_TYPE::BT_NONE)) continue;
        candidates.push_back(i);
        total += group->Child_Rates[i];
    }
    // Nothing left to draw from still counts as success, and the test keeps the range below from
    // ending at -1.
    if (total == 0) return true;
    // Here the rates are weights among the remaining children, so the draw always lands on one.
    // With 300 and 100 left, the total is 400: 0 to 299 picks the first and 300 to 399 the second.
    const int draw = CFormula::GetBattleRandomRange(0, total - 1);
    int sum = 0;
    for (const size_t i : candidates) {
        sum += group->Child_Rates[i];
        if (sum > draw) return give(group->Child_BIDs[i]);
    }
    return true;
}
