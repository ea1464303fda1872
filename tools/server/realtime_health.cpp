#include "server/realtime_health.h"

#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/battle_tables.h"
#include "player/characters/character_data.h"

#include <algorithm>

namespace {

/// A blow of a clip is at least the whole factor of a skill that no damage record names.
constexpr int PlainFactor = 1000;
/// The buffs, field skills and sets that a battle may stack on a unit at most triple its blows.
constexpr int64_t BuffAllowance = 3;

/// The sum of the factors of the blows that the skill's clips land.
int FactorOf(int skillID) {
    int total = 0;
    for (const auto& blow : BattleTables::Instance().GetDamageTempletBySkillID(skillID))
        total += blow->DamageFactor * std::max(1, blow->MaxHitCount);
    return std::max(total, PlainFactor);
}

/// The hardest that one of the attacker's skills strikes the defender by the battle's own damage rules: a critical blow
/// on a marked defender, through its armour and its elements.
int StrongestBlow(const CCharacterData& attacker, const CCharacterData& defender) {
    const int critical = std::max(1000, attacker.CriticalDMGRate() - defender.EnemyCriticalDamageReduce());
    int strongest = 0;
    for (const auto& skill : attacker.SkillManager().GetSkillList()) {
        if (!skill || skill->DamageFactor() <= 0) continue;
        const CFormula::HitTerms terms{
            .AttackStat = attacker.Atk(),
            .SkillFactor = skill->DamageFactor(),
            .PiercePowerRate = attacker.PiercePowerRate(),
            .PiercePower = attacker.PiercePower(),
            .Def = defender.Def(),
            .DamageRate = CFormula::ModifyDamageRate(critical, attacker, defender, 0, 0),
            .IsMarked = true,
            .ElementRate = CFormula::GetElementeryDamageRate(attacker.Element(), defender.Element(), {}),
        };
        strongest = std::max(strongest, CFormula::CalcHit(terms, FactorOf(skill->ID())));
    }
    return strongest;
}

}  // namespace

void RealtimeHealth::Field(int side, Shared<CCharacterData> unit) {
    if (!unit || !unit->Templet) return;
    const int most = std::max(1, unit->MaxHP());
    const int64_t uid = unit->UID;
    m_Units[uid] = {.Side = side, .Health = most, .Most = most, .Data = std::move(unit)};
}

template <class Visit>
void RealtimeHealth::ForEachReported(const WSBattleLog& log, Visit visit) {
    for (const auto* list : {&log.HpListAtkTeam, &log.HpListDefTeam})
        for (const auto& [uid, hp] : *list) visit(uid, hp);
}

int64_t RealtimeHealth::MostDealtTo(int64_t uid) const {
    const auto target = m_Units.find(uid);
    if (target == m_Units.end()) return 0;
    int64_t most = 0;
    for (const auto& [other, unit] : m_Units)
        if (unit.Side != target->second.Side && unit.Health > 0) most += MostDealtBy(other, uid);
    return most;
}

int64_t RealtimeHealth::MostDealtBy(int64_t attacker, int64_t defender) const {
    const auto striking = m_Units.find(attacker);
    const auto struck = m_Units.find(defender);
    if (striking == m_Units.end() || struck == m_Units.end()) return 0;
    return StrongestBlow(*striking->second.Data, *struck->second.Data) * BuffAllowance;
}

std::string RealtimeHealth::Fault(const WSBattleLog& log, int64_t owner, bool turnStart) const {
    const auto acting = m_Units.find(owner);
    if (acting == m_Units.end() || acting->second.Health <= 0) {
        // Nothing is dealt outside the turn of a standing unit.
        std::string fault;
        ForEachReported(log, [&](int64_t uid, int hp) {
            if (fault.empty() && hp < Health(uid)) fault = "no unit is acting";
        });
        return fault;
    }
    // Every loss is judged against the health before the report, so that one report's falls do not shrink its bound.
    std::string fault;
    const int ownSide = acting->second.Side;
    ForEachReported(log, [&](int64_t uid, int hp) {
        const auto found = m_Units.find(uid);
        if (!fault.empty() || found == m_Units.end()) return;
        const Unit& unit = found->second;
        const int64_t lost = int64_t(unit.Health) - std::max(0, hp);
        if (lost <= 0) return;
        if (unit.Side == ownSide && uid != owner)
            fault = "nothing strikes the acting unit's own side but at it";
        else if (turnStart && uid != owner)
            fault = "only the unit whose turn begins is hurt by its start";
        else if (uid == owner && lost > MostDealtTo(owner))
            fault = "the other side cannot strike back so hard";
        else if (unit.Side != ownSide && lost > MostDealtBy(owner, uid))
            fault = "no skill of the acting unit deals that much";
    });
    return fault;
}

void RealtimeHealth::Take(const WSBattleLog& log) {
    ForEachReported(log, [&](int64_t uid, int hp) {
        const auto found = m_Units.find(uid);
        if (found == m_Units.end()) return;
        Unit& unit = found->second;
        // A fallen unit stays down; a standing one is healed no further than its maximum.
        if (unit.Health > 0) unit.Health = std::clamp(hp, 0, unit.Most);
    });
}

bool RealtimeHealth::IsStanding(int64_t uid) const { return Health(uid) > 0; }

int RealtimeHealth::Health(int64_t uid) const {
    const auto found = m_Units.find(uid);
    return found == m_Units.end() ? 0 : found->second.Health;
}

int RealtimeHealth::Standing(int side) const {
    return int(std::ranges::count_if(
        m_Units, [&](const auto& entry) { return entry.second.Side == side && entry.second.Health > 0; }));
}
