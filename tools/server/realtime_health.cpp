#include "server/realtime_health.h"

#include "battle/rules/formula.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/battle_tables.h"
#include "data/battle/buff_records.h"
#include "foundation/common_define.h"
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

/// The skills whose charge counts up turn by turn, as the game's battle charges them at the start of each turn.
constexpr SKILL_TYPE ChargingSkills[] = {SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE};

/// The skill of that type that a player may choose, if the unit has one.
Shared<CSkill> ActiveSkill(const CCharacterData& unit, SKILL_TYPE type) {
    const Shared<CSkill> skill = unit.SkillManager().GetSkill(type);
    return skill && !skill->IsPassive() ? skill : nullptr;
}

/// Every buff that the unit may bring to a battle, from each of its sources and on every occasion.
std::vector<Row<CBuffTemplet>> EveryBuffOf(const CCharacterData& unit) {
    std::vector<Row<CBuffTemplet>> buffs;
    for (const BUFF_CREATE_TYPE occasion : EnumValues<BUFF_CREATE_TYPE>())
        unit.SkillManager().GetBuffList(SKILL_TYPE::SKT_ALL, true, occasion, buffs);
    return buffs;
}

/// The buffs that change what a blow deals only within the bounds that the least blow allows for: stats (a defence
/// raised is taken as tripled), damage dealt, the gauges and charges, damage over time and the hindrances. Any other
/// may spare a unit a blow, or heal it in the same turn.
bool LeavesBlowsWhole(BUFF_TYPE type) {
    using enum BUFF_TYPE;
    const int value = int(type);
    return type == BT_STAT || type == BT_STAT_PREMIUM || type == BT_STAT_BUFF_ENHANCE ||
           type == BT_STAT_DEBUFF_ENHANCE || type == BT_MARKING || type == BT_AGGRO || type == BT_STUN ||
           type == BT_FREEZE || type == BT_STONE || type == BT_SILENCE || type == BT_SEALED ||
           (value >= int(BT_ACTION_GAUGE) && value <= int(BT_AP_CHARGE)) ||
           (value >= int(BT_DOT_BURN) && value <= int(BT_ENHANCE_ALL)) ||
           (value >= int(BT_WG_DMG) && value <= int(BT_DMG_TOWER_CONTENT));
}

bool ChangesCharges(BUFF_TYPE type) {
    return type == BUFF_TYPE::BT_COOL_CHARGE || type == BUFF_TYPE::BT_COOL2_CHARGE ||
           type == BUFF_TYPE::BT_COOL3_CHARGE || type == BUFF_TYPE::BT_COOL_MAX_REDUCE;
}

/// The least blow of the attacker's skill on the defender by the battle's own damage rules.
int64_t LeastBlow(const CCharacterData& attacker, const CSkill& skill, const CCharacterData& defender) {
    if (skill.DamageFactor() <= 0) return 0;
    const CFormula::HitTerms terms{
        .AttackStat = attacker.Atk(),
        .SkillFactor = skill.DamageFactor(),
        .PiercePowerRate = attacker.PiercePowerRate(),
        .PiercePower = attacker.PiercePower(),
        .Def = int(std::min<int64_t>(int64_t(defender.Def()) * BuffAllowance, INT_MAX)),
        .DamageRate = CFormula::ModifyDamageRate(1000, attacker, defender, 0, 0),
        .ElementRate = CFormula::GetElementeryDamageRate(attacker.Element(), defender.Element(), {}),
        .IsMissed = true,
    };
    return CFormula::CalcHit(terms, FactorOf(skill.ID())) / BuffAllowance;
}

}  // namespace

void RealtimeHealth::Field(int side, Shared<CCharacterData> unit) {
    if (!unit || !unit->Templet) return;
    const int most = std::max(1, unit->MaxHP());
    const int64_t uid = unit->UID;
    Unit fielded{.Side = side, .Health = most, .Most = most, .Data = std::move(unit)};
    for (const SKILL_TYPE type : ChargingSkills)
        if (const Shared<CSkill> skill = ActiveSkill(*fielded.Data, type)) fielded.Charge[type] = skill->StartCool();
    m_Units[uid] = std::move(fielded);
}

bool RealtimeHealth::ChargesMayChange() const {
    return std::ranges::any_of(m_Units, [](const auto& entry) {
        return std::ranges::any_of(EveryBuffOf(*entry.second.Data),
                                   [](const Row<CBuffTemplet>& buff) { return buff && ChangesCharges(buff->Type); });
    });
}

void RealtimeHealth::BeginTurn(int64_t uid) {
    m_Rising.clear();
    const auto found = m_Units.find(uid);
    if (found == m_Units.end()) return;
    for (auto& [type, charge] : found->second.Charge) {
        const Shared<CSkill> skill = ActiveSkill(*found->second.Data, type);
        charge = std::min(charge + 1, skill ? skill->Cool() : charge + 1);
    }
}

std::string RealtimeHealth::UseFault(int64_t uid, SKILL_TYPE type) const {
    const auto found = m_Units.find(uid);
    if (found == m_Units.end()) return "that unit is not on the field";
    const Shared<CSkill> skill = ActiveSkill(*found->second.Data, type);
    if (!skill) return "that unit has no such skill";
    const auto charge = found->second.Charge.find(type);
    if (charge == found->second.Charge.end() || charge->second >= skill->Cool() || ChargesMayChange()) return {};
    return "that skill has not charged";
}

void RealtimeHealth::Use(int64_t uid, SKILL_TYPE type, int64_t target) {
    const auto found = m_Units.find(uid);
    if (found == m_Units.end()) return;
    if (const auto charge = found->second.Charge.find(type); charge != found->second.Charge.end()) charge->second = 0;
    m_Rising = Raised(uid, type, target);
}

std::set<int64_t> RealtimeHealth::Raised(int64_t uid, SKILL_TYPE type, int64_t target) const {
    const auto found = m_Units.find(uid);
    if (found == m_Units.end()) return {};
    const int side = found->second.Side;
    const auto fallenOf = [&](bool own) {
        std::set<int64_t> fallen;
        for (const auto& [other, unit] : m_Units)
            if ((unit.Side == side) == own && unit.Health <= 0) fallen.insert(other);
        return fallen;
    };
    std::set<int64_t> raised;
    for (const BUFF_CREATE_TYPE occasion : EnumValues<BUFF_CREATE_TYPE>()) {
        std::vector<Row<CBuffTemplet>> buffs;
        found->second.Data->SkillManager().GetBuffList(type, false, occasion, buffs);
        for (const Row<CBuffTemplet>& buff : buffs) {
            if (!buff || buff->Type != BUFF_TYPE::BT_RESURRECTION) continue;
            switch (buff->TargetType) {
                case BUFF_TARGET_TYPE::MY_TEAM_DEAD_ONE:
                    if (fallenOf(true).contains(target)) raised.insert(target);
                    break;
                case BUFF_TARGET_TYPE::MY_TEAM_DEAD_ALL: raised.merge(fallenOf(true)); break;
                case BUFF_TARGET_TYPE::ENEMY_TEAM_DEAD_ALL: raised.merge(fallenOf(false)); break;
                default: break;
            }
        }
    }
    return raised;
}

std::optional<std::pair<SKILL_TYPE, int64_t>> RealtimeHealth::Revival(int64_t uid) const {
    const auto found = m_Units.find(uid);
    if (found == m_Units.end() || found->second.Health <= 0) return std::nullopt;
    for (const auto& [type, charge] : found->second.Charge) {
        if (!UseFault(uid, type).empty()) continue;
        // The fallen of its side in the order of their units.
        for (const auto& [other, unit] : m_Units)
            if (unit.Side == found->second.Side && Raised(uid, type, other).contains(other))
                return std::pair{type, other};
    }
    return std::nullopt;
}

int64_t RealtimeHealth::LeastDealtToSide(int64_t attacker, SKILL_TYPE type) const {
    const auto striking = m_Units.find(attacker);
    if (striking == m_Units.end()) return 0;
    const Shared<CSkill> skill = striking->second.Data->SkillManager().GetSkill(type);
    if (!skill) return 0;
    // A taunt may turn the blow to another unit: the least is that of the defender that it hurts least.
    std::optional<int64_t> least;
    for (const auto& [uid, unit] : m_Units) {
        if (unit.Side == striking->second.Side) continue;
        const auto buffs = EveryBuffOf(*unit.Data);
        if (!std::ranges::all_of(buffs, [](const Row<CBuffTemplet>& b) { return !b || LeavesBlowsWhole(b->Type); }))
            return 0;
        if (unit.Health <= 0) continue;
        const int64_t blow = LeastBlow(*striking->second.Data, *skill, *unit.Data);
        least = std::min(least.value_or(blow), blow);
    }
    return least.value_or(0);
}

std::string RealtimeHealth::ShortfallFault(const WSBattleLog& log, int64_t attacker, SKILL_TYPE type) const {
    const int64_t least = LeastDealtToSide(attacker, type);
    if (least <= 0) return {};
    const auto striking = m_Units.find(attacker);
    int64_t lost = 0;
    ForEachReported(log, [&](int64_t uid, int hp) {
        const auto found = m_Units.find(uid);
        if (found != m_Units.end() && found->second.Side != striking->second.Side)
            lost += std::max<int64_t>(0, int64_t(found->second.Health) - std::max(0, hp));
    });
    // A blow that fells its target deals no more than the health it had.
    int64_t lowest = INT64_MAX;
    for (const auto& [uid, unit] : m_Units)
        if (unit.Side != striking->second.Side && unit.Health > 0) lowest = std::min<int64_t>(lowest, unit.Health);
    return lost >= std::min(least, lowest) ? std::string() : "the blow deals more than that";
}

template <class Visit>
void RealtimeHealth::ForEachReported(const WSBattleLog& log, Visit visit) const {
    for (const auto* list : {&log.HpListAtkTeam, &log.HpListDefTeam})
        for (const auto& [uid, hp] : *list) visit(uid, hp);
    // The game leaves out of its reports the units that have left the field, as the fallen do once they fade.
    for (const int64_t uid : m_Reported)
        if (m_Units.contains(uid) && !log.HpListAtkTeam.contains(uid) && !log.HpListDefTeam.contains(uid))
            visit(uid, 0);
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
        // A fallen unit stays down unless the turn's skill brings it back; a standing one is healed no further than
        // its maximum.
        if (unit.Health > 0 || m_Rising.contains(uid)) unit.Health = std::clamp(hp, 0, unit.Most);
    });
    for (const auto* list : {&log.HpListAtkTeam, &log.HpListDefTeam})
        for (const auto& [uid, hp] : *list) m_Reported.insert(uid);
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
