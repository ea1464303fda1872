/*
 * Works out what a unit's buffs do to a hit: the damage they add or take off, and the cap, sharing
 * or block they put on it. The damage queries reset their reference arguments, walk the unit's
 * buffs, and then sum or compare the values of those that apply, mostly as rates in thousandths.
 * Several queries also change state: they mark buffs as used, play an effect or roll a chance, so
 * a repeated call is not free of consequences. The animation trigger of the skill in use is also
 * picked here, and for many units it depends on such a roll.
 */
#include "base/format.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "net/wire/battle_log_records.h"
#include "player/characters/character_data.h"
#include "player/player_queries.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/skill_skip_banner.h"

#include <algorithm>
#include <limits>
#include <map>

using CCommonDefine::ApplyRate;
using CCommonDefine::MAX_ACTION_POINT;
using CCommonDefine::MulPermille;
using CExtension::IsTowerModes;

namespace {

// Accepts null, so that a missing defender or caster adds 0 instead of stopping the whole query.
int LostHPValue(const CCharacterBattle* unit, int value) { return unit ? unit->GetLostHPRateValue(value) : 0; }

// One stat buff gives at most 1000: a result of 1300 counts as 1000. The cap holds per buff, so
// two such buffs can still add 2000 together.
int StatValue(const CCharacterBattle* unit, STAT_TYPE stat, int value) {
    if (!unit || !unit->CharacterData) return 0;
    return std::min(1000, unit->CharacterData->GetStatValuePermille(stat, value));
}

// Empty handles in the member list are skipped like fallen members, so the count can be lower than
// the size of the list.
int AliveMembers(const CTeam* team) {
    if (!team) return 0;
    return int(std::ranges::count_if(
        team->MemberList(), [](const Handle<CCharacterBattle>& member) { return member && member->IsAlive(); }));
}

int PunishReduce() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PUNISH_DMG_REDUCE_VALUE); }

/// The types that add to an attacker's damage whatever the defender.
bool IsExtraDamageType(BUFF_TYPE type) {
    using enum BUFF_TYPE;
    // Must stay in step with the inner switch of FindBuffAdditionalDamage. A type that has a case
    // there but is not listed here is turned away before it reaches that switch and adds nothing.
    static constexpr BUFF_TYPE types[] = {BT_DMG_OWNER_LOST_HP_RATE,  BT_DMG_TARGET_LOST_HP_RATE,
                                          BT_DMG_CASTER_LOST_HP_RATE, BT_DMG_OWNER_STAT,
                                          BT_DMG_TARGET_STAT,         BT_DMG_CASTER_STAT,
                                          BT_DMG_OWNER_BUFF,          BT_DMG_TARGET_BUFF,
                                          BT_DMG_OWNER_DEBUFF,        BT_DMG_TARGET_DEBUFF,
                                          BT_DMG_TARGET_BUFF_LIMIT,   BT_DMG_TARGET_DEBUFF_LIMIT,
                                          BT_DMG_TARGET_BREAK,        BT_DMG_TO_BOSS,
                                          BT_DMG_NOT_CRITICAL,        BT_DMG_PVP_CONTENT,
                                          BT_DMG_OWNER_TEAM_BUFF,     BT_DMG_MY_TEAM_DECREASE,
                                          BT_DMG_MONADGATE_CONTENT,   BT_DMG_TOWER_CONTENT};
    return std::ranges::count(types, type) > 0;
}

/// A walk over a snapshot: an available check may end buffs of the list.
std::vector<Shared<CBuff>> Snapshot(const CCharacterBattle& unit) { return unit.BuffList(); }

}  // namespace

// Sums the extra damage rate of this unit against the defender. The old content of rate is
// dropped, not added to. The defender may be null: the terms that read its HP, stats, buffs or
// skill record then add 0, while the others still count.
void CCharacterBattle::FindBuffAdditionalDamage(int& rate, CCharacterBattle* defender) {
    rate = 0;
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Several buffs of one id share one cap within a query.
    std::map<std::string, int> capped;
    // Returns only the part that still fits under the shared cap. With a value of 50 and a limit
    // of 200, a first buff against 3 debuffs adds 150; a second buff of the same id would bring
    // the total to 300, is cut at 200 and adds 50.
    const auto cap = [&](const CBuff& buff, int count) {
        int& total = capped[buff.ID()];
        const int after = std::min(total + count * buff.Value(), buff.Templet->LimitValue);
        const int added = after - total;
        total = after;
        return added;
    };

    using enum BUFF_TYPE;
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || !buff->Templet) continue;
        const int value = buff->Value();
        // The break and boss cases look at the unit's chosen target, not at the defender passed
        // in, so they can add even when the defender is null.
        const CCharacterBattle* target = TargetCharacter.Get();
        switch (buff->Type()) {
            case BT_DMG:
            case BT_DMG_KILL_COUNT_STACK:
                if (buff->CheckAvailable(defender, SKILL_TYPE::SKT_NONE)) rate += value;
                break;
            default: {
                // This one check, made against no one, covers the whole inner switch, which is why
                // its cases do not test availability again. BT_DMG and BT_DMG_KILL_COUNT_STACK
                // above are tested against the defender instead.
                if (!IsExtraDamageType(buff->Type()) || !buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE)) break;
                CCharacterBattle* caster = buff->CurrentCaster();
                CCharacterBattle* owner = buff->Owner.Get();
                switch (buff->Type()) {
                    case BT_DMG_OWNER_LOST_HP_RATE: rate += LostHPValue(this, value); break;
                    case BT_DMG_TARGET_LOST_HP_RATE: rate += LostHPValue(defender, value); break;
                    case BT_DMG_CASTER_LOST_HP_RATE: rate += LostHPValue(caster, value); break;
                    case BT_DMG_OWNER_STAT: rate += StatValue(this, buff->StatType(), value); break;
                    case BT_DMG_TARGET_STAT: rate += StatValue(defender, buff->StatType(), value); break;
                    case BT_DMG_CASTER_STAT: rate += StatValue(caster, buff->StatType(), value); break;
                    // The value counts once per buff carried: a value of 20 with 3 buffs gives 60.
                    // The flag of GetBuffCount selects buffs with false and debuffs with true.
                    case BT_DMG_OWNER_BUFF: rate += value * GetBuffCount(false); break;
                    case BT_DMG_TARGET_BUFF: rate += defender ? value * defender->GetBuffCount(false) : 0; break;
                    case BT_DMG_OWNER_DEBUFF: rate += value * GetBuffCount(true); break;
                    case BT_DMG_TARGET_DEBUFF: rate += defender ? value * defender->GetBuffCount(true) : 0; break;
                    case BT_DMG_TARGET_BUFF_LIMIT:
                        rate += defender ? cap(*buff, defender->GetBuffCount(false)) : 0;
                        break;
                    case BT_DMG_TARGET_DEBUFF_LIMIT:
                        rate += defender ? cap(*buff, defender->GetBuffCount(true)) : 0;
                        break;
                    case BT_DMG_TARGET_BREAK:
                        if (target && target->m_RageManager->IsBreak()) rate += value;
                        break;
                    case BT_DMG_TO_BOSS:
                        // Relies on the order of CHARACTER_TYPE: whatever ranks above
                        // CT_NAMED_MONSTER counts as a boss here, so a type inserted after it gets
                        // the bonus too.
                        if (target && target->CharacterData &&
                            target->CharacterData->Type() > CHARACTER_TYPE::CT_NAMED_MONSTER)
                            rate += value;
                        break;
                    case BT_DMG_NOT_CRITICAL:
                        if (defender) {
                            // The outcome of the hit is read from the defender's skill record, so
                            // the record must already hold it when this query runs; otherwise an
                            // earlier outcome decides.
                            const DAMAGE_RATE_TYPE type = defender->SkillRecord().DamageRateType;
                            if (type == DAMAGE_RATE_TYPE::NORMAL || type == DAMAGE_RATE_TYPE::MISSED) rate += value;
                        }
                        break;
                    case BT_DMG_PVP_CONTENT:
                        if (scene && scene->IsPvp()) rate += value;
                        break;
                    case BT_DMG_OWNER_TEAM_BUFF:
                        // Counts the buffs of the whole team of the buff's owner, without asking
                        // whether a member is alive. A value of 10 and four members with 2 buffs
                        // each give 80.
                        if (owner && owner->CharacterData && owner->GetTeam()) {
                            int count = 0;
                            for (const Handle<CCharacterBattle>& member : owner->GetTeam()->MemberList()) {
                                if (member) count += int(member->GetBuffList(false).size());
                            }
                            rate += value * count;
                        }
                        break;
                    case BT_DMG_MY_TEAM_DECREASE:
                        // Grows with each ally missing from a team of four: a value of 100 gives 0
                        // with four alive, 200 with two and 300 with one.
                        if (owner && owner->CharacterData && owner->GetTeam())
                            rate += value * (4 - AliveMembers(owner->GetTeam()));
                        break;
                    case BT_DMG_MONADGATE_CONTENT:
                        if (scene && scene->IsMonadGate()) rate += value;
                        break;
                    case BT_DMG_TOWER_CONTENT:
                        if (scene && IsTowerModes(scene->DungeonTemplet)) rate += value;
                        break;
                    default: break;
                }
            }
        }
    }
    // Comes from the match, not from a buff, so it is added once after the loop and reaches units
    // without buffs too. IsNull is asked first so that Instance is used only while the manager
    // exists.
    if (scene && scene->IsPvpRealtime() && !CPVPRealTimeManager::IsNull())
        rate += CPVPRealTimeManager::Instance()->CurrentMatchInfo().FieldSkillDmg();
}

// Sums the rate by which this unit's buffs lower a hit. All matching buffs add up here, whereas
// GetBuffDamgeFinalReduce keeps only the strongest one.
void CCharacterBattle::FindBuffDamageReduce(int& rate, CCharacterBattle* attacker) {
    rate = 0;
    using enum BUFF_TYPE;
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || !buff->Templet) continue;
        switch (buff->Type()) {
            case BT_DMG_REDUCE:
                // Only reductions given as a rate belong in this sum; a flat amount would be mixed
                // with thousandths, so such buffs are neither added nor marked as used.
                if (buff->ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE &&
                    buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE)) {
                    rate += buff->Value();
                    buff->MarkUsedHitOverThisSkill();
                }
                break;
            case BT_STEALTHED:
                // Stealth softens only skills whose range is not SINGLE. Without an attacker there
                // is no skill to judge, and nothing is added.
                if (attacker && attacker->SkillRecord().SkillRangeType != SKILL_RANGE_TYPE::SINGLE)
                    rate += buff->Value();
                break;
            case BT_DMG_REDUCE_MY_TEAM_INCREASE: {
                CCharacterBattle* owner = buff->Owner.Get();
                if (owner && owner->CharacterData && owner->GetTeam() &&
                    buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE)) {
                    // The owner is not counted among its own supporters: a value of 50 with four
                    // living members gives 150, and with the owner as sole survivor 0.
                    rate += buff->Value() * (AliveMembers(owner->GetTeam()) - 1);
                    buff->MarkUsedHitOverThisSkill();
                }
                break;
            }
            case BT_DOT_PUNISH:
                // The amount comes from the game configuration, not from the buff's own value, and
                // is added for each such buff that is available.
                if (buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE)) rate += PunishReduce();
                break;
            default: break;
        }
    }
    // The attacker's side counts once, however many of these buffs it carries, and with no
    // availability check. With a configured 100, two available buffs on this unit and one or more
    // on the attacker give 300.
    if (attacker && attacker->FindBuffByType(BT_DOT_PUNISH)) rate += PunishReduce();
}

// Yields the largest single reduction, not a sum. Values of 200, 300 and 250 in list order give
// 300, and the third buff is not marked because it did not raise the result. As rate starts at 0,
// a candidate of 0 or less never counts.
void CCharacterBattle::GetBuffDamgeFinalReduce(int& rate, CCharacterBattle* attacker) {
    rate = 0;
    using enum BUFF_TYPE;
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || !buff->Templet || !buff->Owner) continue;
        // Stays empty when the buff does not apply to this attack, which keeps that case apart
        // from a buff whose value happens to be 0.
        std::optional<int> candidate;
        switch (buff->Type()) {
            case BT_DMG_REDUCE_FINAL:
                if (buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE)) candidate = buff->Value();
                break;
            case BT_DMG_REDUCE_FINAL_MY_TEAM_INCREASE:
                if (const CTeam* team = buff->Owner->GetTeam();
                    team && buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE))
                    candidate = buff->Value() * (AliveMembers(team) - 1);
                break;
            case BT_DMG_REDUCE_FINAL_WITH_OUT_FIRST_SKILL:
                if (attacker) {
                    // This type depends on which skill is used, so the attacker's real skill type
                    // goes into the check, where the other cases pass SKT_NONE.
                    const SKILL_TYPE type = attacker->SkillRecord().SkillType;
                    if (type == SKILL_TYPE::SKT_FIRST)
                        buff->MarkUsedHitOverThisSkill();  // it spares the first skill, and is spent all the same
                    else if (buff->CheckAvailable(attacker, type))
                        candidate = buff->Value();
                }
                break;
            default: break;
        }
        if (candidate && *candidate > rate) {
            rate = *candidate;
            buff->MarkUsedHitOverThisSkill();
        }
    }
}

// The first available buff in list order wins. The caller gets a shared pointer, so the buff
// object outlives a later change of the list.
Shared<CBuff> CCharacterBattle::FindBuffWGInvincible(CCharacterBattle* attacker) {
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (buff && buff->Type() == BUFF_TYPE::BT_WG_INVINCIBLE && buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE))
            return buff;
    }
    return nullptr;
}

// Both results are signed: the attacker's buffs raise them and this unit's buffs lower them. An
// attacker's rate of 200 against a reduction of 300 leaves rate at -100, and the caller has to
// cope with that negative number.
void CCharacterBattle::FindBuffWGDamageReduce(int& add, int& rate, CCharacterBattle* attacker) {
    add = rate = 0;
    // A buff whose applying type is neither OAT_ADD nor OAT_RATE changes neither result.
    const auto apply = [&](CBuff& buff, int sign) {
        if (buff.ApplyingType() == OPTION_APPLYING_TYPE::OAT_ADD)
            add += sign * buff.Value();
        else if (buff.ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE)
            rate += sign * buff.Value();
    };
    if (attacker) {
        for (const Shared<CBuff>& buff : Snapshot(*attacker)) {
            if (buff && buff->Type() == BUFF_TYPE::BT_WG_DMG && buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE))
                apply(*buff, 1);
        }
    }
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || buff->Type() != BUFF_TYPE::BT_WG_DMG_REDUCE ||
            !buff->CheckAvailable(attacker, SKILL_TYPE::SKT_NONE))
            continue;
        // The effect plays each time the query meets an available reduction, so calling this
        // merely to preview a number would show it on screen.
        buff->PlayActivateEffect();
        apply(*buff, -1);
    }
}

namespace {

/// The sum of the values of the buffs of a type that are available against no one.
int SumAvailable(const CCharacterBattle& unit, BUFF_TYPE type) {
    int sum = 0;
    for (const Shared<CBuff>& buff : Snapshot(unit)) {
        if (buff && buff->Type() == type && buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE)) sum += buff->Value();
    }
    return sum;
}

}  // namespace

// Only the presence of such a buff matters; its value is not read, and the search stops at the
// first one available.
bool CCharacterBattle::FindBuffElementInferiority() {
    return std::ranges::any_of(Snapshot(*this), [](const Shared<CBuff>& buff) {
        return buff && buff->Type() == BUFF_TYPE::BT_DMG_ELEMENT_INFERIORITY &&
               buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE);
    });
}

int CCharacterBattle::FindBuffElementDamageRate() { return SumAvailable(*this, BUFF_TYPE::BT_DMG_ELEMENT_ENCHANT); }

int CCharacterBattle::FindBuffEnemyTeamDecreaseDamageRate() {
    return SumAvailable(*this, BUFF_TYPE::BT_DMG_ENEMY_TEAM_DECREASE);
}

// A swap buff replaces attack by another final stat. With that stat at 2000, a rate of 1500 gives
// 3000, and a flat value of 300 gives 2300.
int CCharacterBattle::GetAttackStat() {
    if (!CharacterData) return 0;
    const Shared<CBuff> swap = FindBuffByType(BUFF_TYPE::BT_SWAP_STAT_ATTACK);
    // If the swap buff found is not available, the unit's own attack is used; no second swap buff
    // is looked for.
    if (!swap || !swap->CheckAvailable(this, SKILL_TYPE::SKT_NONE)) return CharacterData->Atk();
    // Held in 64 bits because the multiplication comes before the division: a stat of 3,000,000
    // times 1000 already exceeds a 32-bit int.
    const int64_t stat = CharacterData->GetFinalStat(swap->StatType());
    if (swap->ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE) return int(stat * swap->Value() / 1000);
    return int(stat + swap->Value());
}

Shared<CBuff> CCharacterBattle::FindBuffShareDamage() { return FindBuffByType(BUFF_TYPE::BT_SHARE_DMG); }

// A null caster matches a buff from anyone; otherwise the buff must come from exactly that unit.
// Nothing in this loop can change the list, so it walks the list itself and not a copy.
Shared<CBuff> CCharacterBattle::FindBuffShareMultiDamage(CCharacterBattle* caster) {
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (buff && buff->Type() == BUFF_TYPE::BT_SHARE_DMG_MULTI && (!caster || buff->Caster.Get() == caster))
            return buff;
    }
    return nullptr;
}

// Finds which of the two forms is active, without an availability check. GetUseTriggerName relies
// on the result being null, BT_2000065_A or BT_2000065_B and nothing else.
Shared<CBuff> CCharacterBattle::FindBuff2000065() {
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (buff && (buff->Type() == BUFF_TYPE::BT_2000065_A || buff->Type() == BUFF_TYPE::BT_2000065_B)) return buff;
    }
    return nullptr;
}

// Each available buff rolls on its own and the first success ends the walk: two buffs at 300 in
// 1000 succeed together in 51 of 100 calls. Each call rolls anew, so keep the result instead of
// asking twice.
Shared<CBuff> CCharacterBattle::FindBuffSecondTrigger() {
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || buff->Type() != BUFF_TYPE::BT_SECOND_TRIGGER ||
            !buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            continue;
        // The row's chance, whatever the stacks.
        if (CFormula::CheckProbabilityPermille(buff->Templet->Value)) return buff;
    }
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffSealCounter() {
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || buff->Type() != BUFF_TYPE::BT_SEAL_COUNTER || !buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            continue;
        // Rolls with the buff's current value, where FindBuffSecondTrigger uses the fixed value of
        // the row.
        if (CFormula::CheckProbabilityPermille(buff->Value())) return buff;
    }
    return nullptr;
}

Shared<CBuff> CCharacterBattle::FindBuffOnSkillFinish() {
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (buff && buff->Type() == BUFF_TYPE::BT_KILL_UNDER_HP_RATE &&
            buff->CheckAvailable(nullptr, SKILL_TYPE::SKT_NONE))
            return buff;
    }
    return nullptr;
}

// Relies on the layout of BUFF_TYPE: the enhancing type of each damage-over-time type sits exactly
// 14 places after it. Inserting a type into only one of the two runs would pair them wrongly.
BUFF_TYPE CCharacterBattle::GetSpecificDotEnhanceBuffType(BUFF_TYPE dotType) {
    return IsDotBuffType(dotType) ? BUFF_TYPE(int(dotType) + 14) : BUFF_TYPE::BT_NONE;
}

// A range test, so each type placed between BT_DOT_BURN and BT_DOT_CURSE in the enum is covered by
// the common enhancement.
bool CCharacterBattle::IsCommonDotEnhanceTarget(BUFF_TYPE dotType) {
    return dotType >= BUFF_TYPE::BT_DOT_BURN && dotType <= BUFF_TYPE::BT_DOT_CURSE;
}

// Adds the specific, common and general enhancements. With 100, 50 and 30 of them, a type inside
// the common range gets 180 and one outside it 130.
int CCharacterBattle::GetDotDamageIncreaseBuffValue(BUFF_TYPE dotType) {
    // Without this exit the specific type would be BT_NONE, and general enhancements would be
    // counted for a type that is no damage over time.
    if (!IsDotBuffType(dotType)) return 0;
    const BUFF_TYPE specific = GetSpecificDotEnhanceBuffType(dotType);
    const bool common = IsCommonDotEnhanceTarget(dotType);
    int sum = 0;
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff) continue;
        const BUFF_TYPE type = buff->Type();
        const bool enhances =
            type == specific || (common && type == BUFF_TYPE::BT_ENHANCE_COMMON) || type == BUFF_TYPE::BT_ENHANCE_ALL;
        if (enhances && buff->CheckCondition(this)) sum += buff->Value();
    }
    return sum;
}

// The base is 50 thousandths of the maximum action point, raised by the summed rates: a maximum of
// 10000 gives 500, and rates totalling 200 make it 600.
int CCharacterBattle::GetDot2000092ActionGaugeEnhanceValue() {
    const int base = int(int64_t(MAX_ACTION_POINT()) * 50 / 1000);
    int rate = 0;
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (buff && buff->Type() == BUFF_TYPE::BT_ACTION_GAUGE_ENHANCE) rate += buff->Value();
    }
    return rate == 0 ? base : int(int64_t(base) * (1000 + rate) / 1000);
}

// Stealth counts only while some living teammate is not stealthed. With three alive, two in
// stealth give true for them, but three in stealth give false, so a team cannot hide entirely.
bool CCharacterBattle::CheckStealth() {
    if (!FindBuffByType(BUFF_TYPE::BT_STEALTHED)) return false;
    const CTeam* team = GetTeam();
    if (!team) return false;
    int alive = 0;
    int stealthed = 0;
    for (const Handle<CCharacterBattle>& member : team->MemberList()) {
        if (!member || !member->IsAlive()) continue;
        ++alive;
        if (member->FindBuffByType(BUFF_TYPE::BT_STEALTHED)) ++stealthed;
    }
    return alive != stealthed;
}

// Keeps the lowest cap when several buffs set one: 500 and 300 give 300. With resetCurrent false
// the cap is worked out again while the damage already counted this turn stands.
void CCharacterBattle::InitTurnLimitDamage(bool resetCurrent) {
    int limit = std::numeric_limits<int>::max();
    bool found = false;
    for (const Shared<CBuff>& buff : Snapshot(*this)) {
        if (!buff || buff->Type() != BUFF_TYPE::BT_LIMIT_DMG_TURN || !buff->CheckCondition(nullptr)) continue;
        int value = 0;
        if (buff->ApplyingType() == OPTION_APPLYING_TYPE::OAT_ADD) {
            value = buff->Value();
        } else if (buff->ApplyingType() == OPTION_APPLYING_TYPE::OAT_RATE) {
            // The odd-maximum rule in numbers: 1001 HP at a rate of 500 gives 500 after the
            // division, plus 1, so 501.
            const int64_t maxHP = CharacterData ? CharacterData->MaxHP() : 0;
            // An odd maximum rounds the cap up, so that two halves still make the whole.
            value = int(maxHP * buff->Value() / 1000) + int(maxHP % 2);
        } else {
            CDebug::LogWarning("ApplyingType invalid.");
            continue;
        }
        limit = std::min(limit, value);
        found = true;
    }
    // -1 means no cap. It must stay distinct from 0, which is a real cap that a buff can produce.
    TurnLimitMaxDamage = found ? limit : -1;
    if (resetCurrent) TurnLimitCurrentDamage = 0;
}

bool CCharacterBattle::CheckElementEqual(int element) {
    return CharacterData && int(CharacterData->Element()) == element;
}

bool CCharacterBattle::CheckClassEqual(int classType) {
    return CharacterData && int(CharacterData->Class()) == classType;
}

std::vector<int> CCharacterBattle::GetBuffLog() {
    std::vector<int> log;
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (buff && buff->Templet) log.push_back(buff->Key());
    }
    return log;
}

void CCharacterBattle::ResetMaxHPRate() {
    if (CharacterData) CharacterData->MaxHPRate = 1.0f;
}

std::vector<WSTurnRecord> CCharacterBattle::GetTurnRecordLog() {
    std::vector<WSTurnRecord> log;
    for (const Shared<CSkillRecord>& record : SkillRecordList) {
        if (!record) continue;
        // The entry is appended first and filled in place, so a null record leaves no blank entry
        // behind.
        record->GetLog(log.emplace_back());
    }
    return log;
}

// The animation trigger of the skill in use

std::string CCharacterBattle::GetUseTriggerName() {
    // Not a plain getter: the calls below may open the skip banner, record the character as shown
    // and roll for the second trigger, so it should run once per skill use.
    if (!UsingSkill) {
        CDebug::LogWarning("UsingSkill is null");
        return "";
    }
    CSkill& skill = *UsingSkill;
    const int characterID = CharacterData ? CharacterData->ID() : 0;
    const CDungeonScene* scene = CDungeonScene::Instance();
    const DUNGEON_MODE mode = scene && scene->DungeonTemplet ? scene->DungeonTemplet->DungeonMode : DUNGEON_MODE{};
    const bool skip = CPlayer::CheckSkipAnimation(characterID, mode);
    std::string name = skill.TriggerName();
    CDebug::LogWarning(Format("[PreCalc] UseSkill Animation: CharUID={0}, SkillID={1}, isSkip={2}, TriggerName={3}",
                              UID(), skill.ID(), skip, name));

    constexpr int special = 2000065;
    const bool isSpecial = CharacterData && CharacterData->OriginalCharacterID == special;
    // The index picks the variant: 0 plain, 1 second, 2 third. When skipping, a variant without a
    // skip name keeps its full animation. When not skipping, a variant that could be skipped
    // records the character as shown; a special character is recorded only while in one of its
    // forms.
    const auto applySkip = [&](int index) {
        const std::string skipName = skill.SkillTemplet->GetTriggerNameSkip(index);
        if (skip) {
            if (skipName.empty()) return;
            name = skipName;
            if (const Handle<CUIHud> hud = HudAccess::Hud(); hud && hud->m_SkillSkipPopup && CharacterData)
                hud->m_SkillSkipPopup->Open(TeamType, CharacterData->IllustCharacterID(), skill.ID());
        } else if (!skipName.empty() && (!isSpecial || FindBuff2000065())) {
            CPlayer::AddShowSkillCharacterID(characterID);
        }
    };
    applySkip(0);

    const SKILL_TYPE reserved = SkillManager() ? SkillManager()->CurrentSkillType : SKILL_TYPE::SKT_NONE;
    if (isSpecial) {
        // Only the first skill and the ultimate change with the form; any other reserved skill
        // keeps the name chosen so far.
        if (reserved != SKILL_TYPE::SKT_FIRST && reserved != SKILL_TYPE::SKT_ULTIMATE) return name;
        const Shared<CBuff> form = FindBuff2000065();
        if (form) {
            // A sealed follow-up keeps the first skill in its plain form.
            if (reserved == SKILL_TYPE::SKT_FIRST && CheckSealAdditiveAttack()) return name;
            // The name is replaced before applySkip runs, because applySkip may overwrite it with
            // the skip name of the same variant.
            if (form->Type() == BUFF_TYPE::BT_2000065_A) {
                name = skill.TriggerNameSecond();
                applySkip(1);
            } else {
                name = skill.TriggerNameThird();
                applySkip(2);
            }
        } else if (reserved == SKILL_TYPE::SKT_ULTIMATE) {
            // Outside both forms the ultimate has no trigger, and the caller receives an empty
            // name.
            name.clear();
        }
        return name;
    }

    // The roll happens here once, and only for characters other than the special one, which has
    // already returned.
    if (FindBuffSecondTrigger()) {
        name = skill.TriggerNameSecond();
        applySkip(1);
    }
    return name;
}

void CCharacterBattle::TestSpeicalAttack() {
    CSkillManager* skills = SkillManager();
    if (!skills) return;
    // GetUseTriggerName branches on CurrentSkillType and not on the type of UsingSkill, so the two
    // are set separately: the first skill as reserved, the strike finish as the one used.
    skills->CurrentSkillType = SKILL_TYPE::SKT_FIRST;
    UsingSkill = skills->GetSkill(SKILL_TYPE::SKT_STRIKE_FINISH);
    UseSkill();
}
