/*
 * Decides whether a buff's condition holds at this moment of the battle. Evaluation enters through
 * `CheckCondition`, which first asks whether the owner carries what this type of buff needs to act
 * on, then settles who the target is and hands over to `CheckConditionType`. That method answers
 * from units and teams, and passes the types it does not know to `RecordCondition`, which reads
 * the turn's skill records. Both switches take their operands from the buff's row, and several
 * branches do arithmetic on the numeric value of the condition type, so the order of that enum is
 * part of the logic. A missing unit, team or group generally makes a test fail, for the negative
 * conditions too.
 */
#include "battle/buffs/buff.h"

#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"

#include <algorithm>
#include <functional>
#include <optional>

// Team counts

namespace {

// Empty handles are skipped before the predicate runs, so a predicate may take its unit by
// reference without a null test. Being alive is not asked: a fallen unit counts for as long as the
// list holds it.
template <class Predicate>
int CountMembers(const CTeam& team, Predicate predicate) {
    return int(std::ranges::count_if(
        team.MemberList(), [&](const Handle<CCharacterBattle>& member) { return member && predicate(*member); }));
}

// The first id that is not 0 wins, in the order fusion, original, own. With a fusion id of 0, an
// original id of 1001 and an own id of 2001, the character is matched as 1001.
int CharacterIDOf(const CCharacterData& data) {
    if (data.FusionCharID != 0) return data.FusionCharID;
    if (data.OriginalCharacterID != 0) return data.OriginalCharacterID;
    return data.ID();
}

}  // namespace

// The count must match exactly: asking for 2 fails on a team with three members of the element. A
// null team fails even for a count of 0, while a real team without such a member passes it.
bool CBuff::CheckTeamElementCount(const CTeam* team, CHARACTER_ELEMENT_TYPE element, int count) {
    return team && CountMembers(*team, [element](const CCharacterBattle& unit) {
                       return unit.CharacterData && unit.CharacterData->Element() == element;
                   }) == count;
}

// Exact like the element count. A member without character data belongs to no class and is left
// out of the count.
bool CBuff::CheckTeamClassCount(const CTeam* team, CHARACTER_CLASS_TYPE classType, int count) {
    return team && CountMembers(*team, [classType](const CCharacterBattle& unit) {
                       return unit.CharacterData && unit.CharacterData->Class() == classType;
                   }) == count;
}

// The predicate accepts every member it is given, so members without character data count here,
// unlike in the element and class counts.
bool CBuff::CheckTeamCount(const CTeam* team, int count) {
    return team && CountMembers(*team, [](const CCharacterBattle&) { return true; }) == count;
}

// One match is enough here, not an exact count. The id compared is the one from `CharacterIDOf`,
// so a row must name the fusion or original id of a character that has one.
bool CBuff::CheckTeamCharacterID(const CTeam* team, int characterID) {
    return team && CountMembers(*team, [characterID](const CCharacterBattle& unit) {
                       return unit.CharacterData && CharacterIDOf(*unit.CharacterData) == characterID;
                   }) > 0;
}

// What the unit carries, for the conditions

bool CCharacterBattle::IsCheckHasBuff(int conditionValue, bool bHave) {
    // Neutral buffs count on the buff side: only the tooltip makes a buff one that a condition may ask for.
    const auto matches = [&](const CBuff& buff, bool debuff) {
        // This filter serves the -1 and -2 requests. A request for a group leaves the matching to
        // `CheckHasBuffToolTipIDList`.
        return buff.IsDebuff() == debuff && buff.Templet->ToolTipID != 0;
    };
    bool has = false;
    // -1 asks for a buff of any family that is not a debuff and -2 for any debuff; every other
    // value is the id of a tooltip group.
    if (conditionValue == -1 || conditionValue == -2) {
        const bool debuff = conditionValue == -2;
        has =
            std::ranges::any_of(m_BuffList, [&](const Shared<CBuff>& buff) { return buff && matches(*buff, debuff); });
    } else {
        const auto group = BattleTables::Instance().GetToolTipMemberTemplet(conditionValue);
        // An unknown group returns false whatever `bHave` is. Falling through to the comparison at
        // the end would let a "has not" condition pass on a wrong id.
        if (!group) {
            CDebug::LogWarning(Format("check _nConditionValue invaild : {0}", conditionValue));
            return false;
        }
        // One family of the group is enough here; `HasAllOfGroup` is the test that wants them all.
        has = CheckHasBuffToolTipIDList(group->ToolTipMemberList) > 0;
    }
    // `bHave` turns the question round: with nothing found, false == false makes "has not" hold.
    return has == bHave;
}

namespace {

/// Whether the unit carries every family of the tooltip group; a missing or empty group never passes.
bool HasAllOfGroup(const CCharacterBattle& unit, int groupID) {
    // The count has to equal the length of the list: with three families listed, a count of 2
    // fails. Without the test for an empty list, 0 == 0 would pass for every unit.
    const auto group = BattleTables::Instance().GetToolTipMemberTemplet(groupID);
    if (!group || group->ToolTipMemberList.empty()) return false;
    return unit.CheckHasBuffToolTipIDList(group->ToolTipMemberList) == int(group->ToolTipMemberList.size());
}

// Takes null, so callers can pass the result of a handle or a lookup straight in.
bool IsLive(const CCharacterBattle* unit) { return unit && unit->IsAlive(); }

/// HP × 1000 against V × maximum HP, in 64 bits.
int CompareHPRate(const CCharacterBattle& unit, int value) {
    // Multiplying both sides avoids a division and its rounding. V is per mille: 1 HP of 3 against
    // V = 333 compares 1000 with 999 and is over. In 32 bits, 3,000,000 HP × 1000 would already
    // overflow.
    const int64_t hp = int64_t(unit.HP()) * 1000;
    // Without character data the bound is 0, so a unit with any HP left compares as over.
    const int64_t bound = int64_t(value) * (unit.CharacterData ? unit.CharacterData->MaxHP() : 0);
    return hp < bound ? -1 : hp > bound ? 1 : 0;
}

using Record = std::function<bool(const CSkillRecord&)>;

/// Whether any member of the team passes, leaving out `except`.
bool AnyMember(const CTeam* team, const std::function<bool(CCharacterBattle&)>& test,
               const CCharacterBattle* except = nullptr) {
    // A null team has no member that passes, which lets callers hand in a team lookup unchecked.
    if (!team) return false;
    const auto members = team->MemberList();
    // Empty handles drop out first, so the default null `except` leaves out nobody.
    return std::ranges::any_of(members, [&](const Handle<CCharacterBattle>& member) {
        return member && member.Get() != except && test(*member);
    });
}

/// The tests of the skill records of the turn; no value for the conditions that read none.
std::optional<bool> RecordCondition(BUFF_CONDITION_TYPE condition, CCharacterBattle* caster, CCharacterBattle* owner,
                                    CCharacterBattle* target, bool last, int v) {
    using enum BUFF_CONDITION_TYPE;
    constexpr auto SINGLE = SKILL_RANGE_TYPE::SINGLE;
    constexpr auto ALL = SKILL_RANGE_TYPE::ALL;
    constexpr auto ENEMY = SKILL_TARGET_TEAM_TYPE::ENEMY;
    // A null unit fails here, so the cases below pass caster, owner or target without a test of
    // their own. `last` is the row's last-only flag and narrows which records are read.
    const auto records = [last](CCharacterBattle* unit, const Record& test) {
        return unit && unit->CheckSkillRecord(last, test);
    };
    const auto team = [](const CCharacterBattle* unit) { return unit ? unit->GetTeam() : nullptr; };
    // Both parts must hold for the same member: one that used a skill and passes the test. A
    // member that matches but did not use a skill does not help another that did.
    const auto active = [](const CTeam* t, const std::function<bool(CCharacterBattle&)>& test) {
        return AnyMember(t, [&](CCharacterBattle& member) { return member.CheckSkillUsed() && test(member); });
    };
    // It takes one member with one fitting record. The `WITHOUT_ME` condition for debuff attacks
    // passes the caster as `except`, so its own records cannot satisfy it.
    const auto memberRecords = [&](const CTeam* t, const Record& test, const CCharacterBattle* except = nullptr) {
        return AnyMember(t, [&](CCharacterBattle& member) { return records(&member, test); }, except);
    };
    // The plain damaged conditions pass NONE for both filters; the single-range and all-range ones
    // ask for an ENEMY skill of that range.
    const auto hitBy = [last](CCharacterBattle* unit, SKILL_TARGET_TEAM_TYPE teamType, SKILL_RANGE_TYPE range) {
        return unit && unit->IsCheckAllSkillRecordHitAttack(last, teamType, range);
    };
    // Read from the side that was struck: a set `HitAttacker` marks the record as a hit taken, and
    // without that test the rate alone would decide.
    const Record criticalTaken = [](const CSkillRecord& r) {
        return r.HitAttacker && r.DamageRateType == DAMAGE_RATE_TYPE::CRITICAL;
    };
    // The acting side has its own flag for a critical, so this test looks at neither the attacker
    // nor the damage rate.
    const Record critical = [](const CSkillRecord& r) { return r.IsCritical; };
    const Record debuffAttack = [](const CSkillRecord& r) { return r.IsDebuffAttack; };
    const Record revival = [](const CSkillRecord& r) { return r.IsRunRevivalPassive; };
    const Record counter = [](const CSkillRecord& r) { return r.IsCounter; };
    const Record kill = [](const CSkillRecord& r) { return r.KillCount > 0; };
    // The row holds the element as the number of its enum value, hence the cast before comparing;
    // the class test works the same way.
    const auto withElement = [v](CCharacterBattle& unit) {
        return unit.CharacterData && int(unit.CharacterData->Element()) == v;
    };
    const auto withClass = [v](CCharacterBattle& unit) {
        return unit.CharacterData && int(unit.CharacterData->Class()) == v;
    };

    switch (condition) {
        case CASTER_SKILL_RANGE_SINGLE: return caster && caster->CheckUseSkillRange(last, SINGLE);
        case CASTER_SKILL_RANGE_ALL: return caster && caster->CheckUseSkillRange(last, ALL);
        case CASTER_DAMAGED: return hitBy(caster, SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::NONE);
        case CASTER_DAMAGED_SINGLE_RANGE: return hitBy(caster, ENEMY, SINGLE);
        case CASTER_DAMAGED_ALL_RANGE: return hitBy(caster, ENEMY, ALL);
        // The caster is one of the members counted, so 2 means at least one ally beside it.
        case CASTER_DAMAGED_SINGLE_RANGE_CASTER_TOGETHER:
            return hitBy(caster, ENEMY, SINGLE) && team(caster) && team(caster)->MemberCount() >= 2;
        case CASTER_DAMAGED_CRITICAL: return records(caster, criticalTaken);
        case CASTER_DAMAGED_NONCRITICAL:
            return records(caster, [](const CSkillRecord& r) {
                return r.HitAttacker && r.DamageRateType != DAMAGE_RATE_TYPE::CRITICAL;
            });
        // The caster is not left out, so a hit on the caster itself satisfies the team condition
        // as well.
        case CASTER_TEAM_DAMAGED:
            return AnyMember(team(caster), [&](CCharacterBattle& member) {
                return hitBy(&member, SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::NONE);
            });
        case CASTER_TEAM_DAMAGED_CRITICAL: return memberRecords(team(caster), criticalTaken);
        case CASTER_TEAM_DEBUFFED:
            return memberRecords(team(caster), [](const CSkillRecord& r) { return bool(r.DebuffAttacker); });
        case CASTER_TEAM_COUNTER_DAMAGED:
            return memberRecords(team(caster), [](const CSkillRecord& r) { return bool(r.HitCounter); });
        case CASTER_TEAM_CRITICAL: return memberRecords(team(caster), critical);
        case CASTER_TEAM_DEBUFF_ATTACK: return memberRecords(team(caster), debuffAttack);
        case CASTER_TEAM_DEBUFF_ATTACK_WITHOUT_ME: return memberRecords(team(caster), debuffAttack, caster);
        case CASTER_CRITICAL: return records(caster, critical);
        case CASTER_KILL: return records(caster, kill);
        // Recovery in the owner's current record is added to the heal of each caster record
        // tested. A caster record with Heal 0 passes when the owner's Vampiric is 30 and
        // HitRecovery 0, but a caster without records still fails. The empty test comes first
        // because `SkillRecord()` needs a record to return.
        case CASTER_HEALED: {
            const CSkillRecord* current = owner && !owner->SkillRecordList.empty() ? &owner->SkillRecord() : nullptr;
            const int extra = current ? current->Vampiric + current->HitRecovery : 0;
            return records(caster, [extra](const CSkillRecord& r) { return r.Heal + extra > 0; });
        }
        case CASTER_TEAM_ALLRANGE_ATTACK:
            return AnyMember(team(caster), [last](CCharacterBattle& m) { return m.CheckUseSkillRange(last, ALL); });
        case CASTER_TEAM_ALLRANGE_ATTACK_WITHOUT_ME:
            return AnyMember(
                team(caster), [last](CCharacterBattle& m) { return m.CheckUseSkillRange(last, ALL); }, caster);
        case CASTER_TEAM_ATTACK:
            return active(team(caster), [last](CCharacterBattle& m) { return m.CheckUseAttackSkill(last); });
        case CASTER_DAMAGED_NONMISS: return records(caster, [](const CSkillRecord& r) { return r.IsNonMissAttack(); });
        case CASTER_REMOVE_BUFF: return records(caster, [](const CSkillRecord& r) { return r.IsRemoveBuff; });
        case CASTER_REMOVE_DEBUFF: return records(caster, [](const CSkillRecord& r) { return r.IsRemoveDebuff; });
        case CASTER_SKILL_RANGE_ALL_WITHOUT_CHAIN: return caster && caster->CheckSkillRangeAllWithOutChain(last);
        case CASTER_ENEMY_TEAM_RUN_REVIVAL_PASSIVE:
            return memberRecords(caster ? caster->GetEnemyTeam() : nullptr, revival);
        case CASTER_TEAM_RUN_REVIVAL_PASSIVE: return memberRecords(team(caster), revival);
        case CASTER_RUN_REVIVAL_PASSIVE: return records(caster, revival);
        case CASTER_TEAM_ACTIVED_CLASS: return active(team(caster), withClass);
        case CASTER_TEAM_ACTIVED_ELEMENT: return active(team(caster), withElement);
        case OWNER_CRITICAL: return records(owner, critical);
        // Reads a flag of its own instead of negating `critical`: since one fitting record is
        // enough, the critical and non-critical conditions can both hold over several records.
        case OWNER_NOCRITICAL: return records(owner, [](const CSkillRecord& r) { return r.IsDefaultDamageRateType; });
        case OWNER_KILL: return records(owner, kill);
        case OWNER_AVOID:
            return records(owner, [](const CSkillRecord& r) { return r.DamageRateType == DAMAGE_RATE_TYPE::MISSED; });
        case OWNER_SKILL_NO_DAMAGE: return owner && owner->CheckNoDamage(last);
        case OWNER_RUN_COUNTER: return records(owner, counter);
        case OWNER_TEAM_RUN_COUNTER: return memberRecords(team(owner), counter);
        case OWNER_TEAM_SKILL_NO_DAMAGE:
            return AnyMember(team(owner), [last](CCharacterBattle& m) { return m.CheckNoDamage(last); });
        case OWNER_DAMAGED_SKILL_CHAIN: {
            // Every record of the turn, whatever the row's last-only flag: was the owner struck by a chain?
            const bool struck = owner && owner->CheckSkillRecord(false, [owner](const CSkillRecord& r) {
                return r.IsCheckHitAttackSkillChain(owner);
            });
            // V = 1 asks for an owner that was struck, every other value for one that was not. The
            // test of `owner` is needed again, because a null owner leaves `struck` false and
            // would pass for V = 0.
            return owner && struck == (v == 1);
        }
        case OWNER_TEAM_RUN_REVIVAL_PASSIVE: return memberRecords(team(owner), revival);
        case OWNER_TEAM_ACTIVED_SKILL_NO_DAMAGE:
            return active(team(owner), [last](CCharacterBattle& m) { return m.CheckNoDamage(last); });
        case OWNER_TEAM_ATTACK:
            return active(team(owner), [last](CCharacterBattle& m) { return m.CheckUseAttackSkill(last); });
        case OWNER_RESIST: return records(owner, [](const CSkillRecord& r) { return r.IsResist; });
        // Both parts are needed: a hit taken, and nothing of group V on the owner. An unknown
        // group makes the second part false, so the condition fails.
        case OWNER_DAMAGED_NOT_HAS_BUFF:
            return hitBy(owner, SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::NONE) &&
                   owner->IsCheckHasBuff(v, false);
        // This case and the three after it use `target` without a null test. They depend on
        // `CheckConditionType`, which turns away a null or fallen target for types 106 to 148
        // before coming here.
        case TARGET_SKILL_NO_DAMAGE: return target->CheckNoDamage(last);
        case TARGET_SKILL_RANGE_SINGLE: return target->CheckUseSkillRange(last, SINGLE);
        case TARGET_SKILL_RANGE_ALL: return target->CheckUseSkillRange(last, ALL);
        case TARGET_SKILL_RANGE_ALL_WITHOUT_CHAIN: return target->CheckSkillRangeAllWithOutChain(last);
        case TARGET_SKILL_123:
            // The three skills of the deck: first, second and ultimate.
            return records(target, [](const CSkillRecord& r) { return int(r.SkillType) < 3; });
        case TARGET_RUN_COUNTER: return records(target, counter);
        case TARGET_TEAM_ACTIVED_ELEMENT: return active(team(target), withElement);
        case TARGET_TEAM_ACTIVED_HAS_BUFF:
            return active(team(target), [v](CCharacterBattle& m) { return m.IsCheckHasBuff(v, true); });
        case TARGET_TEAM_ACTIVED_CLASS: return active(team(target), withClass);
        case TARGET_TEAM_ACTIVED_SKILL_NO_DAMAGE:
            return active(team(target), [last](CCharacterBattle& m) { return m.CheckNoDamage(last); });
        case TARGET_TEAM_ACTIVED_SKILL_RANGE_ALL_WITHOUT_CHAIN:
            return active(team(target), [last](CCharacterBattle& m) { return m.CheckSkillRangeAllWithOutChain(last); });
        case TARGET_TEAM_ACTIVED_SKILL_RANGE_ALL:
            return active(team(target), [last](CCharacterBattle& m) { return m.CheckUseSkillRange(last, ALL); });
        case TARGET_TEAM_ACTIVED_SKILL_RANGE_SINGLE:
            return active(team(target), [last](CCharacterBattle& m) { return m.CheckUseSkillRange(last, SINGLE); });
        case TARGET_TEAM_ATTACK:
            return active(team(target), [last](CCharacterBattle& m) { return m.CheckUseAttackSkill(last); });
        case OWNER_NONMISS:
            // Some unit that the owner hit took that hit without a miss.
            return records(owner, [owner](const CSkillRecord& r) {
                // Walks a copy of the hit list, so the loop does not hang on the record's own list
                // while the records of other units are read.
                return std::ranges::any_of(std::vector(r.DamagedList), [owner](const Handle<CCharacterBattle>& hit) {
                    // The false searches all of the struck unit's records of the turn, even when
                    // `last` narrowed the owner's. The hit may not be the last thing that unit
                    // recorded.
                    return hit && hit->CheckSkillRecord(false, [owner](const CSkillRecord& taken) {
                        return taken.HitAttacker == owner && taken.IsNonMissAttack();
                    });
                });
            });
        // No value means "not a record condition", which is different from a test that failed. The
        // caller turns both into false, so an unknown type never passes.
        default: return std::nullopt;
    }
}

}  // namespace

namespace {

/// The element relation of the attack between the owner and the target: the side that acts attacks, with its current
/// skill aimed at the other side. None without such an attack.
std::optional<ELEMENT_SUPERIORITY_TYPE> AttackRelation(CCharacterBattle* owner, CCharacterBattle* target) {
    if (!owner || !target) return std::nullopt;
    const CDungeonScene* scene = CDungeonScene::Instance();
    const CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr;
    // Sides are compared, not units: the owner counts as attacking when any member of its team is
    // the active character. With no scene or no active character, the target is taken as the
    // attacker.
    const bool ownerActs = active && active->TeamType == owner->TeamType;
    CCharacterBattle* attacker = ownerActs ? owner : target;
    CCharacterBattle* defender = ownerActs ? target : owner;
    const CSkillManager* skills = attacker->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    // A heal or a buff aimed at the skill user's own team is no attack, so there is no relation
    // and win, equal and lose all fail.
    if (!skill || skill->TargetTeamType() != SKILL_TARGET_TEAM_TYPE::ENEMY) return std::nullopt;
    // The defender is asked about the attacker, in that order. Swapping the two would turn the
    // relation round.
    return defender->CheckElementWin(attacker);
}

}  // namespace

// Evaluation

CCharacterBattle* CBuff::Target(CCharacterBattle* argument) const {
    // The order of preference is the unit handed in, then the owner's own target, and after those
    // the unit that is acting. The first two must be alive to be taken.
    if (IsLive(argument)) return argument;
    const CCharacterBattle* owner = Owner.Get();
    if (owner && IsLive(owner->TargetCharacter.Get())) return owner->TargetCharacter.Get();
    const CDungeonScene* scene = CDungeonScene::Instance();
    CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr;
    if (!active) return nullptr;
    // With the other side acting, its active unit is the natural counterpart. It is returned
    // without a test for being alive, so that is left to the caller.
    if (!owner || active->TeamType != owner->TeamType) return active;
    // The owner's own side acts: the other side's turn owner.
    const CTeam* others = owner->GetEnemyTeam();
    CCharacterBattle* turnOwner = others ? others->GetTurnOwner() : nullptr;
    if (IsLive(turnOwner)) return turnOwner;
    // Reached when the other side has no living turn owner. For a skill with this flag, the unit
    // that last struck the active one stands in, if it is alive.
    if (!active->SkillRecordList.empty() && active->SkillRecord().IsUseDemiAsteRevive) {
        const std::vector<Shared<CSkillRecord>> records = active->SkillRecordList;
        // Goes from the back of the list to the front, so the latest record with a living attacker
        // wins. The copy holds shared pointers and keeps the records alive during the walk.
        for (auto record = records.rbegin(); record != records.rend(); ++record)
            if (*record && IsLive((*record)->HitAttacker.Get())) return (*record)->HitAttacker.Get();
    }
    // May be null or a fallen unit; the range check in `CheckConditionType` rejects both for the
    // types it covers.
    return turnOwner;
}

bool CBuff::CheckCondition(CCharacterBattle* argument) {
    // This tests the stored handle and row. It is separate from `CurrentCaster`, which may still
    // give null below without ending the evaluation.
    if (!Caster || !Templet) return false;
    // A caster that fell and whose unit went back to the pool, or came out of it as another character, answers no
    // test of its own; the buff's other tests hold as they did while it stood.
    CCharacterBattle* caster = CurrentCaster();
    // May be null as well: `holds` and the owner cases each test for it.
    CCharacterBattle* owner = Owner.Get();
    // A follow-up attack passes no condition of a buff that does not allow one.
    if (caster && !Templet->AdditiveAttack && !caster->SkillRecordList.empty() &&
        caster->SkillRecord().IsAdditiveAction)
        return false;

    using enum BUFF_TYPE;
    const BUFF_TYPE type = Type();
    const auto holds = [owner](auto predicate) {
        // Without an owner there is nothing that it holds.
        return owner && std::ranges::any_of(owner->BuffList(),
                                            [&](const Shared<CBuff>& buff) { return buff && predicate(*buff); });
    };
    // A held buff counts if it is on the requested side, does not ignore interruption and has a
    // tooltip. Buffs without a tooltip cannot satisfy the gates below.
    const auto interruptible = [](const CBuff& buff, bool debuff) {
        return buff.IsDebuff() == debuff && !buff.IsIgnoreInterruption() && buff.Templet->ToolTipID != 0;
    };
    // Compares by enum order, so any type placed between these two falls under this gate. An
    // immediate type needs its matching damage over time on the owner, otherwise there is nothing
    // to set off.
    if (type >= BT_IMMEDIATELY_BURN && type <= BT_IMMEDIATELY_PUNISH) {
        const BUFF_TYPE dot = ConvertImmediatelyToDot(type);
        if (!holds([dot](const CBuff& buff) { return buff.Type() == dot; })) return false;
    }
    // These types act on buffs that the owner holds, so they need at least one interruptible buff
    // that is not a debuff. An owner carrying debuffs alone fails here, whatever the row's
    // condition says.
    if (type == BT_REMOVE_BUFF || type == BT_EXTEND_BUFF || type == BT_STEAL_BUFF || type == BT_REDISTRIBUTE_BUFF) {
        if (!holds([&](const CBuff& buff) { return interruptible(buff, false); })) return false;
    }
    // The same gate for the debuff side: removing or extending needs an interruptible debuff to
    // work on.
    if (type == BT_REMOVE_DEBUFF || type == BT_EXTEND_DEBUFF) {
        if (!holds([&](const CBuff& buff) { return interruptible(buff, true); })) return false;
    }
    // Stricter than the gates above: the interruptible buff must also have a tooltip row naming
    // something to convert to. A ConvertToID of 0 means it has no counterpart.
    if (type == BT_STATBUFF_CONVERT_TO_STATDEBUFF) {
        if (!holds([&](const CBuff& buff) {
                if (!interruptible(buff, false)) return false;
                const auto toolTip = BattleTables::Instance().GetBuffToolTipTemplet(buff.Templet->ToolTipID);
                return toolTip && toolTip->ConvertToID != 0;
            }))
            return false;
    }
    // The gates and the row's condition must both pass, so a remove buff with condition NONE still
    // fails on an owner with nothing to remove.
    return CheckConditionType(caster, owner, Target(argument));
}

bool CBuff::CheckConditionType(CCharacterBattle* caster, CCharacterBattle* owner, CCharacterBattle* target) const {
    using enum BUFF_CONDITION_TYPE;
    using enum CHARACTER_ELEMENT_TYPE;
    using enum CHARACTER_CLASS_TYPE;
    // What V means depends on the condition: a tooltip group or family, an element or class
    // number, a per mille of HP, a stat, a head count or a character id. `v2` is the threshold of
    // the stack conditions.
    const int v = BuffConditionValue();
    const int v2 = BuffConditionValue2();
    const BUFF_CONDITION_TYPE condition = BuffConditionType();
    // The number selects the subject below and the row of the count tables, so inserting or moving
    // a condition type changes results here.
    const int index = int(condition);

    // The subject of a test: caster, owner or target, by the range that the type falls in.
    CCharacterBattle* subject = index <= 57 ? caster : index <= 105 ? owner : target;
    // Types 106 to 148 need a living target. Stopping here also spares their cases, some of which
    // use the pointer directly, from a null target.
    if (index >= 106 && index <= 148 && !IsLive(target)) return false;

    // A missing unit fails both ways: it neither has the buff nor counts as being without it.
    const auto hasBuff = [v](CCharacterBattle* unit, bool have) { return unit && unit->IsCheckHasBuff(v, have); };
    const auto element = [v](const CCharacterBattle* unit) {
        return unit && unit->CharacterData && int(unit->CharacterData->Element()) == v;
    };
    const auto classOf = [v](const CCharacterBattle* unit) {
        return unit && unit->CharacterData && int(unit->CharacterData->Class()) == v;
    };
    // A null unit gives 0, which alone would pass "stack under"; the stack cases therefore test
    // the subject first.
    const auto stack = [v](const CCharacterBattle* unit) { return unit ? unit->GetBuffStackByToolTipID(v) : 0; };
    const auto team = [](const CCharacterBattle* unit) { return unit ? unit->GetTeam() : nullptr; };
    const auto otherTeam = [](const CCharacterBattle* unit) { return unit ? unit->GetEnemyTeam() : nullptr; };
    // Equality belongs to "under": with V = 500, a unit at 500 of 1000 HP is under and one at 501
    // is over. For an existing unit exactly one of the two holds.
    const auto hpUnder = [v](const CCharacterBattle* unit) { return unit && CompareHPRate(*unit, v) <= 0; };
    const auto hpOver = [v](const CCharacterBattle* unit) { return unit && CompareHPRate(*unit, v) > 0; };
    // Three answers are needed: without data for both units there is no comparison. A plain false
    // would read as "not over" and let the "under" conditions pass.
    const auto statOver = [v, caster](const CCharacterBattle* unit) {
        if (!unit || !unit->CharacterData || !caster || !caster->CharacterData) return std::optional<bool>{};
        const auto stat = STAT_TYPE(v);
        return std::optional<bool>(unit->CharacterData->GetStatValue(stat) > caster->CharacterData->GetStatValue(stat));
    };
    // The counting rows go fire, water, earth, light, dark and attacker, priest, defender, ranger, mage.
    static constexpr CHARACTER_ELEMENT_TYPE elements[] = {CET_FIRE, CET_WATER, CET_EARTH, CET_LIGHT, CET_DARK};
    static constexpr CHARACTER_CLASS_TYPE classes[] = {CCT_ATTACKER, CCT_PRIEST, CCT_DEFENDER, CCT_RANGER, CCT_MAGE};
    // The offset from the first type of the block picks the element: the earth count lies 2 after
    // the fire count and gives `CET_EARTH`. The five types must stay adjacent and in the order of
    // the table, or a wrong element is counted.
    const auto elementCount = [&](const CTeam* t, int first) {
        return CheckTeamElementCount(t, elements[index - first], v);
    };
    // The same offset for classes: the ranger count is 3 after the attacker count and gives
    // `CCT_RANGER`.
    const auto classCount = [&](const CTeam* t, int first) {
        return CheckTeamClassCount(t, classes[index - first], v);
    };

    switch (condition) {
        case NONE: return true;
        case CASTER_HAS_BUFF:
        case OWNER_HAS_BUFF:
        case TARGET_HAS_BUFF: return hasBuff(subject, true);
        case CASTER_HAS_NOT_BUFF:
        case OWNER_HAS_NOT_BUFF:
        case TARGET_HAS_NOT_BUFF: return hasBuff(subject, false);
        case CASTER_HAS_ALL_BUFF:
        case OWNER_HAS_ALL_BUFF:
        case TARGET_HAS_ALL_BUFF: return subject && HasAllOfGroup(*subject, v);
        case CASTER_HAS_NOT_ATLEAST_BUFF:
        case OWNER_HAS_NOT_ATLEAST_BUFF:
        case TARGET_HAS_NOT_ATLEAST_BUFF: {
            const auto group = BattleTables::Instance().GetToolTipMemberTemplet(v);
            // `HasAllOfGroup` is false for a missing or empty group as well, so negating it alone
            // would let a bad id pass. With a valid group the condition holds as soon as one
            // family is lacking, and also when the unit carries none.
            return subject && group && !group->ToolTipMemberList.empty() && !HasAllOfGroup(*subject, v);
        }
        case CASTER_ELEMENT:
        case OWNER_ELEMENT:
        case TARGET_ELEMENT: return element(subject);
        case CASTER_CLASS:
        case OWNER_CLASS:
        case TARGET_CLASS: return classOf(subject);
        case CASTER_HPRATE_UNDER:
        case OWNER_HPRATE_UNDER:
        case TARGET_HPRATE_UNDER: return hpUnder(subject);
        case CASTER_HPRATE_OVER:
        case OWNER_HPRATE_OVER:
        case TARGET_HPRATE_OVER: return hpOver(subject);
        // One enemy carrying it is enough. Through `IsCheckHasBuff`, V may be -1 or -2 here too,
        // for any buff or any debuff.
        case CASTER_ENEMY_TEAM_HAS_BUFF: {
            const CTeam* other = otherTeam(caster);
            return other && std::ranges::any_of(other->MemberList(), [&](const Handle<CCharacterBattle>& member) {
                       return member && hasBuff(member.Get(), true);
                   });
        }
        case CASTER_TEAM_ELEMENT_FIRE_COUNT:
        case CASTER_TEAM_ELEMENT_WATER_COUNT:
        case CASTER_TEAM_ELEMENT_EARTH_COUNT:
        case CASTER_TEAM_ELEMENT_LIGHT_COUNT:
        case CASTER_TEAM_ELEMENT_DARK_COUNT: return elementCount(team(caster), int(CASTER_TEAM_ELEMENT_FIRE_COUNT));
        case CASTER_TEAM_CLASS_ATTACKER_COUNT:
        case CASTER_TEAM_CLASS_PRIEST_COUNT:
        case CASTER_TEAM_CLASS_DEFENDER_COUNT:
        case CASTER_TEAM_CLASS_RANGER_COUNT:
        case CASTER_TEAM_CLASS_MAGE_COUNT: return classCount(team(caster), int(CASTER_TEAM_CLASS_ATTACKER_COUNT));
        case CASTER_TEAM_COUNT: return CheckTeamCount(team(caster), v);
        case CASTER_MY_TEAM_HAS_CHARACTER: return CheckTeamCharacterID(team(caster), v);
        case CASTER_ENEMY_TEAM_HAS_CHARACTER: return CheckTeamCharacterID(otherTeam(caster), v);
        // V names the tooltip and `v2` the limit, and both "over" and "under" include it. With
        // `v2` = 3, a unit at 3 stacks passes over, under and equal alike.
        case CASTER_STACK_OVER:
        case OWNER_STACK_OVER:
        case TARGET_STACK_OVER: return subject && stack(subject) >= v2;
        case CASTER_STACK_UNDER:
        case OWNER_STACK_UNDER:
        case TARGET_STACK_UNDER: return subject && stack(subject) <= v2;
        case CASTER_STACK_EQUAL:
        case OWNER_STACK_EQUAL:
        case TARGET_STACK_EQUAL: return subject && stack(subject) == v2;
        case CASTER_IS_BOSS:
        case OWNER_IS_BOSS:
        case TARGET_IS_BOSS:
            // V = 1 asks for a boss and 0 for a unit that is none. Other values are refused;
            // otherwise they would act like 0.
            if (!subject || (v != 0 && v != 1)) return false;
            return subject->IsBoss() == (v == 1);
        case OWNER_ALONE: return owner && CheckTeamCount(team(owner), 1);
        // The owner is counted among the members, so more than one means that it has company.
        case OWNER_TOGETHER: {
            const CTeam* own = team(owner);
            return own && CountMembers(*own, [](const CCharacterBattle&) { return true; }) > 1;
        }
        case OWNER_RESOURCE: return owner && owner->SkillManager() && owner->SkillManager()->CanUseUniqueResource();
        // Compares with >= so that HP above the maximum also counts as full.
        case OWNER_MAX_HP: return owner && owner->CharacterData && owner->HP() >= owner->CharacterData->MaxHP();
        case OWNER_HAS_BUFF_N_NOT_FREEZE:
            return owner && owner->HasBuff(false) && !owner->FindBuffByType(BUFF_TYPE::BT_FREEZE);
        // Wider than the gate for converting buffs in `CheckCondition`: stat buffs of either side
        // count, and ignoring interruption does not exclude them.
        case OWNER_CONVERT_TO_STAT:
            return owner && std::ranges::any_of(owner->BuffList(), [](const Shared<CBuff>& buff) {
                       if (!buff || !buff->IsBuffStat()) return false;
                       const auto toolTip = BattleTables::Instance().GetBuffToolTipTemplet(buff->Templet->ToolTipID);
                       return toolTip && toolTip->ConvertToID >= 1;
                   });
        case OWNER_OVER_COMPARE_TO_STAT_CASTER:
        case TARGET_OVER_COMPARE_TO_STAT_CASTER: return statOver(subject).value_or(false);
        case OWNER_UNDER_COMPARE_TO_STAT_CASTER:
        case TARGET_UNDER_COMPARE_TO_STAT_CASTER: {
            // An equal stat counts as under, since "over" is strict. With no comparison possible,
            // neither condition holds.
            const auto over = statOver(subject);
            return over && !*over;
        }
        // Compares the character's own id and not the one from `CharacterIDOf`, so a fusion or
        // original id in the row does not match here.
        case OWNER_CHARACTER_ID_CHECK: return owner && owner->CharacterData && owner->CharacterData->ID() == v;
        case OWNER_TEAM_ELEMENT_FIRE_COUNT:
        case OWNER_TEAM_ELEMENT_WATER_COUNT:
        case OWNER_TEAM_ELEMENT_EARTH_COUNT:
        case OWNER_TEAM_ELEMENT_LIGHT_COUNT:
        case OWNER_TEAM_ELEMENT_DARK_COUNT: return elementCount(team(owner), int(OWNER_TEAM_ELEMENT_FIRE_COUNT));
        case OWNER_TEAM_CLASS_ATTACKER_COUNT:
        case OWNER_TEAM_CLASS_PRIEST_COUNT:
        case OWNER_TEAM_CLASS_DEFENDER_COUNT:
        case OWNER_TEAM_CLASS_RANGER_COUNT:
        case OWNER_TEAM_CLASS_MAGE_COUNT: return classCount(team(owner), int(OWNER_TEAM_CLASS_ATTACKER_COUNT));
        case OWNER_TEAM_COUNT: return CheckTeamCount(team(owner), v);
        case TARGET_TEAM_ELEMENT_FIRE_COUNT:
        case TARGET_TEAM_ELEMENT_WATER_COUNT:
        case TARGET_TEAM_ELEMENT_EARTH_COUNT:
        case TARGET_TEAM_ELEMENT_LIGHT_COUNT:
        case TARGET_TEAM_ELEMENT_DARK_COUNT: return elementCount(team(target), int(TARGET_TEAM_ELEMENT_FIRE_COUNT));
        case TARGET_TEAM_CLASS_ATTACKER_COUNT:
        case TARGET_TEAM_CLASS_PRIEST_COUNT:
        case TARGET_TEAM_CLASS_DEFENDER_COUNT:
        case TARGET_TEAM_CLASS_RANGER_COUNT:
        case TARGET_TEAM_CLASS_MAGE_COUNT: return classCount(team(target), int(TARGET_TEAM_CLASS_ATTACKER_COUNT));
        case TARGET_TEAM_COUNT: return CheckTeamCount(team(target), v);
        // Strictly over: a team whose CP is exactly V fails.
        case TARGET_CP_OVER: {
            const CTeam* t = team(target);
            return t && t->CP() > v;
        }
        case CASTER_RAGE:
        case OWNER_RAGE:
        // Relies on each unit having a rage manager; what is tested is the unit, not the manager.
        case TARGET_RAGE: return subject && subject->m_RageManager->IsRage();
        case TARGET_BREAK: return subject && subject->m_RageManager->IsBreak();
        case ATTACKER_ELEMENT_WIN:
        case ATTACKER_ELEMENT_EQUAL:
        case ATTACKER_ELEMENT_LOSE: {
            const auto relation = AttackRelation(owner, target);
            // The three condition types must follow the order of `ELEMENT_SUPERIORITY_TYPE`, which
            // starts at the win type's offset 0. `ATTACKER_ELEMENT_EQUAL` gives offset 1 and holds
            // when the relation's number is 1.
            return relation && int(*relation) == index - int(ATTACKER_ELEMENT_WIN);
        }
        // Here the active unit is the attacker and the caster the defender, whichever sides they
        // are on. Unlike `AttackRelation`, this does not ask whether the current skill is aimed at
        // enemies.
        case ATTACKER_ELEMENT_WIN_TO_CASTER:
        case ATTACKER_ELEMENT_EQUAL_TO_CASTER:
        case ATTACKER_ELEMENT_LOSE_TO_CASTER: {
            const CDungeonScene* scene = CDungeonScene::Instance();
            CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr;
            if (!active || !caster) return false;
            return int(caster->CheckElementWin(active)) == index - int(ATTACKER_ELEMENT_WIN_TO_CASTER);
        }
        case TARGET_KILL: return false;
        default:
            // The rest read the skill records of the turn; any other type never holds.
            return RecordCondition(condition, caster, owner, target, Templet->IsLastCheck, v).value_or(false);
    }
}
