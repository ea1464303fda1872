#pragma once

#include "base/pointers.h"
#include "data/battle/skill_enums.h"
#include "net/wire/battle_log_records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

class CCharacterData;

/// Every unit's health in a real-time battle, as the battle server holds it. It starts at the unit's own maximum by
/// the game's stat rules, and a game's report may lower it only by what the other side's standing units could deal
/// with their strongest skills. A report lists the units that the game still holds: a unit that an earlier report
/// listed and this one leaves out has left the field, and counts as reported fallen; one that no report has listed yet
/// keeps its health. A fallen unit stays down.
class RealtimeHealth {
public:
    /// Puts the unit on the field for the side, at full health, as the game's battle builds it.
    void Field(int side, Shared<CCharacterData> unit);

    /// Why the report cannot be true, or empty when it may be. The report comes at the start of the turn of the unit
    /// `owner`, or with the turn's result. Of the owner's side only the owner may lose health: at the start by a burn
    /// or a poison, in the result by counters, and no more than the other side could deal. The result may take from
    /// each unit of the other side what the owner's strongest skill deals. Without an owner nothing is dealt.
    std::string Fault(const WSBattleLog& log, int64_t owner, bool turnStart) const;
    /// Takes a report that has no fault.
    void Take(const WSBattleLog& log);

    bool IsStanding(int64_t uid) const;
    /// 0 for a unit that is not on the field.
    int Health(int64_t uid) const;
    int Standing(int side) const;
    /// The most that every standing unit of the other side could deal the unit, each striking once.
    int64_t MostDealtTo(int64_t uid) const;
    /// The most that the attacker's strongest skill deals the defender, with every buff that a battle may give it.
    int64_t MostDealtBy(int64_t attacker, int64_t defender) const;
    /// The least that the attacker's skill of that type deals one of the standing units of the other side: a blow that
    /// misses, on a defender with its defence tripled and its damage cut to a third. 0 when a unit of that side may
    /// spare itself or its team (a shield, a heal, an immunity, a revival, a cut of damage, ...).
    int64_t LeastDealtToSide(int64_t attacker, SKILL_TYPE type) const;
    /// Why the report cannot be the result of the attacker's blow of that type, which must take from the other side at
    /// least what `LeastDealtToSide` gives; empty when it may be.
    std::string ShortfallFault(const WSBattleLog& log, int64_t attacker, SKILL_TYPE type) const;

    /// The unit's turn begins: its charging skills gain a turn.
    void BeginTurn(int64_t uid);
    /// Why the unit cannot use a skill of that type now, or empty when it can: it has none, or the skill has not
    /// charged since its last use, as the game's battle counts the charge.
    std::string UseFault(int64_t uid, SKILL_TYPE type) const;
    /// The unit uses a skill of that type on the target (0 for none), whose charge starts again. A skill that brings
    /// the fallen back lets those it reaches stand again in the turn's result, as the game's battle raises them: no
    /// further than their maximum, and until the next turn begins.
    void Use(int64_t uid, SKILL_TYPE type, int64_t target = 0);
    /// The fallen unit of its own side that the unit could bring back now with a charged skill, and that skill; none
    /// when it has no such skill or nobody of its side has fallen.
    std::optional<std::pair<SKILL_TYPE, int64_t>> Revival(int64_t uid) const;

private:
    struct Unit {
        int Side = 0;
        int Health = 0;
        int Most = 0;
        Shared<CCharacterData> Data;       ///< Its stats and skills, as the game's battle fields it.
        std::map<SKILL_TYPE, int> Charge;  ///< Of the skills that charge turn by turn.
    };

    /// True when a skill of a unit on the field may change a skill's charge out of turn: the charge is then not known.
    bool ChargesMayChange() const;

    /// The fallen units that the unit's skill of that type, aimed at the target, brings back.
    std::set<int64_t> Raised(int64_t uid, SKILL_TYPE type, int64_t target) const;

    /// Each listed unit with the health that the report gives it, then each unit that an earlier report listed and this
    /// one leaves out, at nothing.
    template <class Visit>
    void ForEachReported(const WSBattleLog& log, Visit visit) const;

    std::map<int64_t, Unit> m_Units;
    /// The units that some report has listed.
    std::set<int64_t> m_Reported;
    /// The fallen that the skill of the turn brings back.
    std::set<int64_t> m_Rising;
};
