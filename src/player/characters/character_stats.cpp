/*
 * Works out a character's stats on demand. The setters change a source, such as the buffs, the
 * awakening nodes or the archive bonus, and mark the stats dirty; the next read goes through
 * CheckStatDirty, which lets CalcStat refill the stat objects layer by layer. Each stat object
 * then combines its own layers into a final value. The skill manager is fed in the same pass,
 * since set items and awakening nodes also give buffs. Monad gate nodes are the exception: they
 * are written straight into the stat objects, outside CalcStat.
 */
#include <algorithm>

#include "base/numeric.h"
#include "battle/buffs/buff.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/archive/archive_tables.h"
#include "data/battle/level_indexes.h"
#include "data/characters/growth_tables.h"
#include "data/modes/monad_gate_records.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/awakening.h"
#include "player/characters/battle_context.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"

namespace {

// The levels of the adventure nodes that weaken bosses instead of strengthening the player's characters.
constexpr int FirstBossAwakeningLevelID = 198;
constexpr int LastBossAwakeningLevelID = 201;

// Keeps one level for each worn piece, so the length of a list is also the number of pieces. Two
// pieces of set 7 at levels 1 and 3 give 7: [1, 3]. A set ID of 0 means that the piece belongs to
// no set.
SetLevelMap CollectSetLevels(const std::vector<Shared<CItem>>& items) {
    SetLevelMap sets;
    for (const auto& item : items) {
        if (item->SetOptionID() != 0) sets[item->SetOptionID()].push_back(item->SetOptionLevel());
    }
    return sets;
}

// The bonus for four pieces comes on top of the one for two, unless its row says to ignore the
// lower one. A set without a row for two pieces is skipped before four are even looked up.
RowList<CBuffTemplet> CollectSetBuffs(const SetLevelMap& sets) {
    // The tables may write "0" for no buff, so it counts the same as an empty ID.
    const auto namesBuff = [](const std::string& id) { return !id.empty() && id != "0"; };

    RowList<CBuffTemplet> buffs;
    const auto add = [&](Row<CItemSpecialOptionTemplet> bonus, int pieces) {
        const auto option = CItemSpecialOption::ForSet(bonus->ID, pieces);
        buffs.insert(buffs.end(), option->BuffTempletList.begin(), option->BuffTempletList.end());
    };

    for (const auto& [setID, levels] : sets) {
        const auto two = GetSetBonusTemplet(setID, levels, 2);
        if (!two) continue;

        const auto four = GetSetBonusTemplet(setID, levels, 4);
        const bool hasFour = four && namesBuff(four->BuffID_4P);
        if (namesBuff(two->BuffID_2P) && !(hasFour && four->IgnoreLowSet)) add(two, 2);
        if (hasFour) add(four, 4);
    }
    return buffs;
}

RowList<CCharacterAwakeningLevelTemplet> AwakeningLevelsFor(const CCharacterData& character, ITEM_OPTION_TYPE type) {
    RowList<CCharacterAwakeningLevelTemplet> levels;
    for (const auto& node : character.AwakeningNodeList) {
        // CheckNodeApply also refuses a node without a level row, so it has to run before the next
        // line reads that row.
        if (node->NodeTemplet()->AwakeningType == AWAKENING_TYPE::UTILITY || !character.CheckNodeApply(*node)) continue;
        if (node->LevelTemplet->OptionType == type) levels.push_back(node->LevelTemplet);
    }
    return levels;
}

// Nodes only ever touch the stats they name; the others keep what they were given before.
template <class T>
bool TargetsStat(const RowList<T>& rows, STAT_TYPE stat) {
    return std::ranges::any_of(rows, [stat](const Row<T> row) { return row->StatType == stat; });
}

}  // namespace

void CCharacterData::CheckStatDirty() const {
    if (m_IsStatDirty) CalcStat();
}

// Const because the reads that trigger it are const. The order matters: base values first, then
// growth, equipment, sets and buffs, with the awakening nodes last.
void CCharacterData::CalcStat() const {
    using enum STAT_TYPE;
    const CCharacterTemplet& row = *Templet;
    // Lowered before the work starts, so that a stat read made during the calculation does not
    // start it again.
    m_IsStatDirty = false;

    // The two rates stay 0 unless given. Attack and defence take both the spawn advantage and the
    // raise from SetStatValue, while speed and hit points take only the spawn advantage.
    const auto setBase = [this](STAT_TYPE stat, int min, int max, int spawnRate = 0, int raise = 0) {
        Stat(stat).SetBaseValue(min, max, m_byLevel, spawnRate, raise, this);
    };
    CalcBasicStatHp();
    setBase(ST_WG, row.WG_Min, row.WG_Max);
    setBase(ST_ATK, row.Atk_Min, row.Atk_Max, SpawnAdvantageRateAtk, AddRateAtk);
    setBase(ST_DEF, row.Def_Min, row.Def_Max, SpawnAdvantageRateDef, AddRateDef);
    setBase(ST_SPEED, row.Speed_Min, row.Speed_Max, SpawnAdvantageRateSpd);
    setBase(ST_DMG_REDUCE_RATE, row.DMGReduceRate_Min, row.DMGReduceRate_Max);
    setBase(ST_CRITICAL_RATE, row.CriticalRate_Min, row.CriticalRate_Max);
    setBase(ST_CRITICAL_DMG_RATE, row.CriticalDMGRate_Min, row.CriticalDMGRate_Max);
    setBase(ST_PIERCE_POWER, row.PiercePower_Min, row.PiercePower_Max);
    setBase(ST_PIERCE_POWER_RATE, row.PiercePowerRate_Min, row.PiercePowerRate_Max);
    setBase(ST_VAMPIRIC, row.Vampiric_Min, row.Vampiric_Max);
    setBase(ST_HIT_HP_RECOVERY, row.HitHPRecovery_Min, row.HitHPRecovery_Max);
    setBase(ST_ACCURACY, row.Accuracy_Min, row.Accuracy_Max);
    setBase(ST_AVOID, row.Avoid_Min, row.Avoid_Max);
    setBase(ST_BUFF_CHANCE, row.BuffChance_Min, row.BuffChance_Max);
    setBase(ST_BUFF_RESIST, row.BuffResist_Min, row.BuffResist_Max);
    // The BP columns of the table feed the AP stats.
    setBase(ST_HIT_AP, row.HitBP_Min, row.HitBP_Max);
    setBase(ST_ENTER_AP, row.EnterBP_Min, row.EnterBP_Max);
    setBase(ST_KILL_AP, row.KillBP_Min, row.KillBP_Max);
    setBase(ST_GET_GOLD_RATE, row.GetGoldRate_Min, row.GetGoldRate_Max);
    setBase(ST_GET_CHARACTER_EXP_RATE, row.GetCharExpRate_Min, row.GetCharExpRate_Max);
    setBase(ST_COUNTER_RATE, row.CounterRate_Min, row.CounterRate_Max);
    setBase(ST_AVOID_ADD_CAP, row.AvoidAddCap_Min, row.AvoidAddCap_Max);
    setBase(ST_AVOID_SUBTRACT_CAP, row.AvoidSubtractCap_Min, row.AvoidSubtractCap_Max);
    setBase(ST_DMG_BOOST, row.DamageBoost_Min, row.DamageBoost_Max);
    setBase(ST_E_CRI_DMG_REDUCE, row.EnemyCriticalDamageReduce_Min, row.EnemyCriticalDamageReduce_Max);

    // Evolution, transcendence and archive bonuses belong to CT_PC characters only; the others
    // keep what their table row gives.
    if (Type() == CHARACTER_TYPE::CT_PC) CalcGrowthStats();

    // Has to be refreshed before the loop, which hands it to every stat, and before the set buffs
    // below, which are collected from the same map.
    m_SetItemDic = CollectSetLevels(GetEquipItems());
    const std::vector<StatBuffValue> buffs = StatBuffValues();
    for (const auto& stat : m_StatDic) {
        stat->SetItemOptionsValue(m_EquipDic);
        stat->SetSetItemValue(m_SetItemDic);
        stat->SetBuffValue(buffs);
        stat->SetBuffPremiumValue(m_StatPremiumBuffList);
    }
    m_SkillManager->InitializeItemSetBuff(CollectSetBuffs(m_SetItemDic));

    Stat(ST_BUFF_CHANCE).SetPvpRealtimeFieldSkillValue(BattleContext::FieldSkillBuffChance());
    CalcAwakeningStats();
}

void CCharacterData::CalcBasicStatHp() const {
    Stat(STAT_TYPE::ST_HP).SetBaseValue(Templet->HP_Min, Templet->HP_Max, m_byLevel, SpawnAdvantageRateHP, 0, this);
}

// Writes three separate layers: evolution gains for all stats, then transcendence and archive
// bonuses for hit points, attack and defence alone.
void CCharacterData::CalcGrowthStats() const {
    using enum STAT_TYPE;
    const auto gains = GetEvolutionStat(true);
    for (const auto& stat : m_StatDic) stat->SetEvolutionValue(gains);

    if (const auto star = GetCharacterTranscendentTemplet()) {
        Stat(ST_HP).SetTranscendentStarValue(star->RewardHPRate);
        Stat(ST_ATK).SetTranscendentStarValue(star->RewardAtkRate);
        Stat(ST_DEF).SetTranscendentStarValue(star->RewardDefRate);
    }

    if (const auto archive = GrowthTables::Instance().GetCharacterArchiveStatTemplet(ArchiveStatID)) {
        for (const STAT_TYPE stat : {ST_ATK, ST_DEF, ST_HP}) Stat(stat).SetArchiveStatValue(archive->GetStat(stat));
    }
}

// Splits the applying nodes by option type: stat nodes go into the stat objects, and buff nodes go
// to the skill manager.
void CCharacterData::CalcAwakeningStats() const {
    const auto levels = AwakeningLevelsFor(*this, ITEM_OPTION_TYPE::IOT_STAT);
    for (const auto& stat : m_StatDic) {
        if (TargetsStat(levels, stat->Type())) stat->SetAwakeningNodeStatValue(levels);
    }
    m_SkillManager->SetAwakeningNodeBuffTempletList(GetAwakeningBuffTempletList());
}

// With total, sums every step up to the current evolution level and ignores targetLevel; otherwise
// it takes only the steps of targetLevel. At level 3, total adds up steps 1, 2 and 3, while a
// target of 3 gives the gain of step 3 alone.
OrderedMap<STAT_TYPE, int> CCharacterData::GetEvolutionStat(bool total, int targetLevel) const {
    OrderedMap<STAT_TYPE, int> gains;
    for (const auto step : GrowthTables::Instance().GetCharacterEvolutionStatTempletList(ID())) {
        if (total ? step->EvolutionLevel <= m_byEvolutionLevel : step->EvolutionLevel == targetLevel) {
            step->AddStatDic(gains);
        }
    }
    return gains;
}

// Reads

int CCharacterData::MaxHP() const {
    CheckStatDirty();
    int maximum = Stat(STAT_TYPE::ST_HP).GetFinalValue();
    // For a boss, the maximum from the battle context replaces the computed one when there is one.
    // MaxHPRate applies to either, so 10000 at a rate of 0.5 gives 5000.
    if (Templet->IsBoss()) maximum = BattleContext::WorldBossMaxHP().value_or(maximum);
    return FloorToInt(MaxHPRate * float(maximum));
}

int CCharacterData::GetStatValue(STAT_TYPE stat) const {
    CheckStatDirty();
    return stat == STAT_TYPE::ST_HP ? MaxHP() : Stat(stat).GetFinalValue();
}

// Hit points have no separate base here: they give the same maximum as GetStatValue.
int CCharacterData::GetStatBaseValue(STAT_TYPE stat) const {
    CheckStatDirty();
    return stat == STAT_TYPE::ST_HP ? MaxHP() : Stat(stat).GetBaseValue();
}

// Multiplies in 64 bits, because a value of 3000000 at 1000 permille passes the range of int
// before the division. A value of 2500 at 300 permille gives 750. The result is capped at the
// largest int.
int CCharacterData::GetStatValuePermille(STAT_TYPE stat, int permille) const {
    if (stat == STAT_TYPE::ST_NONE) return 0;

    const int value = GetStatValue(stat);
    const int64_t share = int64_t(value) * permille / 1000;
    CDebug::LogWarningFormat("statValue : {0}", value);
    CDebug::LogWarningFormat("tempValue : {0}", share);
    return int(std::min<int64_t>(share, std::numeric_limits<int>::max()));
}

std::vector<int> CCharacterData::GetALLStatLog() const {
    std::vector<int> values;
    for (const auto& stat : m_StatDic) values.push_back(GetStatValue(stat->Type()));
    return values;
}

// Refreshes first, because the formula also reads the skill manager, whose set and awakening buffs
// are filled in by CalcStat.
int CCharacterData::BattlePower() const {
    CheckStatDirty();
    return CFormula::CalcBattlePower(*this, *m_SkillManager);
}

// The preview cap only ever lowers: 1200 under a cap of 1000 gives 1000, and a stat without a cap
// is compared with itself. Hit points are read from the stat object here, so MaxHPRate and the
// world boss maximum do not count.
int CCharacterData::GetFinalStat(STAT_TYPE stat) const {
    CheckStatDirty();
    const int value = Stat(stat).GetFinalValue();
    return std::min(value, m_PreviewStatCapDic.ValueOr(stat, value));
}

// Braces evaluate from left to right, so GetFinalStat has refreshed the stats before the increment
// is read.
std::pair<int, int> CCharacterData::GetFinalStatAndIncrementValue(STAT_TYPE stat) const {
    return {GetFinalStat(stat), Stat(stat).GetEquipIncrementValue()};
}

// GetFinalStat comes first because it refreshes the stats that the next line reads. A value
// exactly at its cap does not count as capped.
bool CCharacterData::IsPreviewStatCapApplied(STAT_TYPE stat) const {
    const int capped = GetFinalStat(stat);
    return capped < Stat(stat).GetFinalValue();
}

// Previews another level without changing the character. The transcendence rate is added in
// permille, so a base of 1000 with a rate of 150 gives 1150; with final, the stat's other layers
// are applied as well. Stats other than hit points, attack and defence give 0.
int CCharacterData::GetValueByLevel(int level, STAT_TYPE stat, bool final) const {
    CheckStatDirty();
    const auto valueOf = [&](int min, int max, int starRate) {
        const int base = CFormula::CalcStat(min, max, level);
        const int value = base + CCommonDefine::MulPermille(base, starRate);
        return final ? Stat(stat).GetFinalValueByValue(value) : value;
    };

    switch (stat) {
        case STAT_TYPE::ST_HP: return valueOf(Templet->HP_Min, Templet->HP_Max, Transcendence().RewardHPRate);
        case STAT_TYPE::ST_ATK: return valueOf(Templet->Atk_Min, Templet->Atk_Max, Transcendence().RewardAtkRate);
        case STAT_TYPE::ST_DEF: return valueOf(Templet->Def_Min, Templet->Def_Max, Transcendence().RewardDefRate);
        default: return 0;
    }
}

// Sums the critical rate buffs of one group: with passive those created from PASSIVE to ON_SPAWN2,
// without it all the others. The test is a range, so it depends on the order of BUFF_CREATE_TYPE,
// and a type added between the two would join the passive group.
StatBonus CCharacterData::GetCriticalStatBuffValues(bool passive) const {
    StatBonus sum;
    const auto count = [&](const CBuffTemplet& buff, int value) {
        const bool standing =
            buff.BuffCreateType >= BUFF_CREATE_TYPE::PASSIVE && buff.BuffCreateType <= BUFF_CREATE_TYPE::ON_SPAWN2;
        if (buff.StatType == STAT_TYPE::ST_CRITICAL_RATE && standing == passive) sum.Apply(buff.ApplyingType, value);
    };

    for (const StatBuffValue& buff : StatBuffValues()) count(*buff.Templet, buff.Value);
    for (const auto buff : m_StatPremiumBuffList) count(*buff, buff->Value);
    return sum;
}

// Sources

void CCharacterData::SetMaxHP(int value) { Stat(STAT_TYPE::ST_HP).SetTempMaxValue(value); }

// Only attack and defence have a rate to store. For any other stat the rate is dropped, and the
// call merely causes a recalculation.
void CCharacterData::SetStatValue(STAT_TYPE stat, int rate) {
    if (stat == STAT_TYPE::ST_ATK) AddRateAtk = rate;
    if (stat == STAT_TYPE::ST_DEF) AddRateDef = rate;
    SetStatDirty();
}

// Takes the number of completed entries, while SetArchiveStatByID takes the bonus row's ID. Both
// store 0 when no row is found.
void CCharacterData::SetArchiveStatID(int completeCount) {
    const auto bonus = ArchiveTables::Instance().GetArchiveBonusTempletByCount(completeCount);
    ArchiveStatID = bonus ? bonus->CharacterArchiveStatID : 0;
    SetStatDirty();
}

void CCharacterData::SetArchiveStatByID(int bonusID) {
    const auto bonus = ArchiveTables::Instance().GetArchiveBonusTemplet(bonusID);
    ArchiveStatID = bonus ? bonus->CharacterArchiveStatID : 0;
    SetStatDirty();
}

// The list has to be in place before InitStatPremiumBuff, which collects the buffs of the new
// nodes from it.
void CCharacterData::SetAwakeningNodes(AwakeningNodes nodes) {
    AwakeningNodeList = std::move(nodes);
    InitStatPremiumBuff();
    SetStatDirty();
}

// Empties the values only. The nodes stay in AwakeningNodeList, so the next CalcStat puts their
// values back.
void CCharacterData::ClearAwakeningBuff() {
    for (const auto& stat : m_StatDic) stat->SetAwakeningNodeStatValue({});
}

bool CCharacterData::CheckNodeApply(const CAwakeningNodeData& node) const {
    const auto row = node.NodeTemplet();
    if (!node.LevelTemplet || row->AwakeningType == AWAKENING_TYPE::ADVENTURE_LICENSE) return false;

    const int levelID = node.LevelTemplet->ID;
    // This has to come before the CT_PC test below, which would turn away the bosses that these
    // levels are meant for. The comparison relies on CHARACTER_TYPE listing the boss types after
    // CT_NAMED_MONSTER.
    if (row->AwakeningType == AWAKENING_TYPE::PVE && levelID >= FirstBossAwakeningLevelID &&
        levelID <= LastBossAwakeningLevelID) {
        return Type() > CHARACTER_TYPE::CT_NAMED_MONSTER;
    }
    if (Type() != CHARACTER_TYPE::CT_PC) return false;

    switch (row->AwakeningApplyType) {
        case AWAKENING_APPLYING_TYPE::AAT_SUBCLASS: return row->AwakeningApplyTypeValue == int(SubClass());
        case AWAKENING_APPLYING_TYPE::AAT_CLASS: return row->AwakeningApplyTypeValue == int(Class());
        case AWAKENING_APPLYING_TYPE::AAT_ELEMENTAL: return row->AwakeningApplyTypeValue == int(Element());
        // A node without a subclass, class or element condition applies to every CT_PC character.
        default: return true;
    }
}

RowList<CBuffTemplet> CCharacterData::GetAwakeningBuffTempletList() const {
    RowList<CBuffTemplet> buffs;
    for (const auto level : AwakeningLevelsFor(*this, ITEM_OPTION_TYPE::IOT_BUFF)) {
        for (const std::string& id : level->BuffIDList) {
            if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1)) buffs.push_back(buff);
        }
    }
    return buffs;
}

// The member keeps the full list, and the by-value parameter is then cut down to the stat nodes.
// CalcStat does not touch this layer, so the values last through recalculations until they are set
// again or ClearMonadEnchant empties them.
void CCharacterData::SetMonadGateEnchantNodeNodes(RowList<CMonadGateEnchantNodeTemplet> nodes) {
    MonadGateEnchantNodeList = nodes;
    std::erase_if(nodes, [](auto node) { return node->OptionType != ITEM_OPTION_TYPE::IOT_STAT; });
    for (const auto& stat : m_StatDic) {
        if (TargetsStat(nodes, stat->Type())) stat->SetMonadGateEnchantNodeStatValue(nodes);
    }
}

void CCharacterData::ClearMonadEnchant() {
    for (const auto& stat : m_StatDic) stat->SetMonadGateEnchantNodeStatValue({});
}

// The skill manager needs the awakening buffs before it can give the premium list. Only buffs
// aimed at the character or its team are kept. The list is replaced, so buffs from
// AddPreviewStatPremiumBuff are gone afterwards. It does not mark the stats dirty;
// SetAwakeningNodes does that itself.
void CCharacterData::InitStatPremiumBuff() {
    m_SkillManager->SetAwakeningNodeBuffTempletList(GetAwakeningBuffTempletList());
    m_StatPremiumBuffList = m_SkillManager->GetStatPremiumBuffList();
    std::erase_if(m_StatPremiumBuffList, [](Row<CBuffTemplet> buff) {
        return buff->TargetType != BUFF_TARGET_TYPE::ME && buff->TargetType != BUFF_TARGET_TYPE::MY_TEAM;
    });
}

void CCharacterData::RemoveStatPremiumTeamBuff() {
    const auto removed = std::erase_if(m_StatPremiumBuffList, [](Row<CBuffTemplet> buff) {
        return buff->Type == BUFF_TYPE::BT_STAT_PREMIUM && buff->TargetType == BUFF_TARGET_TYPE::MY_TEAM;
    });
    if (removed > 0) SetStatDirty();
}

// Appends without looking for duplicates, so a buff given twice is listed twice.
void CCharacterData::AddPreviewStatPremiumBuff(Row<CBuffTemplet> buff) {
    if (!buff) return;
    m_StatPremiumBuffList.push_back(buff);
    SetStatDirty();
}

// The buffs of a battle

std::vector<StatBuffValue> CCharacterData::StatBuffValues() const {
    std::vector<StatBuffValue> values;
    for (const Shared<CBuff>& buff : m_StatBuffList) {
        // A buff's instance value, when in use, replaces the value that the buff would otherwise
        // give.
        if (buff && buff->Templet)
            values.push_back({buff->Templet, buff->IsUseInstanceValue ? buff->InstanceValue : buff->Value()});
    }
    return values;
}

void CCharacterData::AddStatBuff(const Shared<CBuff>& buff) {
    // A stacking buff comes back with its new count, so it is never counted twice.
    if (buff && buff->Templet && buff->Type() == BUFF_TYPE::BT_STACK_STAT) std::erase(m_StatBuffList, buff);
    m_StatBuffList.push_back(buff);
    SetStatDirty();
}

// Takes the buff by value, so the erase below never compares against an element of the list that
// it is shifting.
void CCharacterData::RemoveStatBuff(Shared<CBuff> buff, CCharacterBattle* unit) {
    if (!buff) return;
    const bool stacking = buff->Templet && buff->Type() == BUFF_TYPE::BT_STACK_STAT;
    // Here the buff just goes and hit points are left alone: there is no unit, no buff row, or the
    // unit cannot refresh stacking stats now.
    if (!unit || !buff->Templet || (stacking && !unit->CanRefreshStackStat())) {
        std::erase(m_StatBuffList, buff);
        SetStatDirty();
        return;
    }

    // Both are read while the buff still counts. After the erase, MaxHP would already give the new
    // maximum.
    const int oldHP = unit->HP();
    const int oldMaxHP = unit->CharacterData ? unit->CharacterData->MaxHP() : 0;
    const bool onHP = buff->StatType() == STAT_TYPE::ST_HP;
    const bool wounded = onHP && buff->Type() == BUFF_TYPE::BT_STAT && oldHP < oldMaxHP;
    std::erase(m_StatBuffList, buff);
    SetStatDirty();

    // After a buff on hit points, a wounded unit keeps its share of the new maximum.
    if (stacking && onHP) return unit->RefreshHPByStatChange(oldHP, oldMaxHP);
    // A unit at full health needs no scaling, and an old maximum of 0 must not reach the division.
    if (!wounded || oldMaxHP <= 0 || !unit->CharacterData) return;
    // Going from 600 of 1200 to a maximum of 1000 keeps 1000 * 600 / 1200 = 500, so AddHP gets
    // -100 while the unit still has 600. The product is taken in 64 bits to stay in range.
    const int64_t kept = int64_t(unit->CharacterData->MaxHP()) * oldHP / oldMaxHP;
    unit->AddHP(int(kept - unit->HP()));
}

// Moves the buffs instead of copying them: the source ends up with an empty list, and the same
// buff objects now belong to the given unit. What this character held before is dropped, so the
// source must be a different character. Both are marked dirty because both lists change.
void CCharacterData::CopyStatBuffList(CCharacterData& source, CCharacterBattle* unit) {
    m_StatBuffList.clear();
    for (Shared<CBuff>& buff : std::exchange(source.m_StatBuffList, {})) {
        if (!buff || !buff->Templet) continue;
        CDebug::LogWarningFormat("change buff id : {0}, owner : {1}, new : {2}", buff->ID(),
                                 buff->Owner ? buff->Owner->ID() : 0, unit ? unit->ID() : 0);
        buff->Owner = Handle<CCharacterBattle>(unit);
        m_StatBuffList.push_back(std::move(buff));
    }
    source.SetStatDirty();
    SetStatDirty();
}
