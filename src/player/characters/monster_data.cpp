#include "player/characters/monster_data.h"

#include "base/numeric.h"
#include "data/battle/custom_boss_records.h"
#include "engine/pending.h"

namespace {

constexpr std::array BossLevelStats = {STAT_TYPE::ST_HP, STAT_TYPE::ST_SPEED, STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF};

}  // namespace

CCustomBossData::CCustomBossData(int id, Row<CCustomBossLevelTemplet> level)
    : CCharacterData(id),
      m_nGroupID(level->GroupID),
      m_MaxDamage(level->MaxDamage),
      m_nNextLevel(level->TransLevel),
      m_StartDamage(level->MinDamage) {
    for (const STAT_TYPE stat : BossLevelStats) {
        m_StatDic[size_t(stat)] = MakeShared<CCustomBossStatValue>(stat, this, *level);
    }
}

int CCustomBossData::SetDamage(int damage) {
    m_TotalDamage = int(std::min<int64_t>(int64_t(m_TotalDamage) + damage, std::numeric_limits<int>::max()));
    if (m_MaxDamage > 0 && m_TotalDamage > m_MaxDamage) m_bUseLevelUp = true;
    return m_TotalDamage;
}

bool CCustomBossData::CheckLevelUp(CCharacterBattle* boss) {
    if (!m_bUseLevelUp) return false;
    ChangeNextLevelData(boss);
    m_bUseLevelUp = false;
    return true;
}

void CCustomBossData::ChangeNextLevelData(CCharacterBattle*) {
    if (IsLastLevel()) return;

    // The content's record for the total damage goes to ApplyLevel. The boss then casts that record's BuffList on
    // itself, and from the grade EX of a singularity also the rank buffs that its rank has reached.
    Pending("CDungeonScene: which content it runs; and CBuffManager::CreateBuff");
}

void CCustomBossData::ApplyLevel(const CCustomBossLevelTemplet& level) {
    SetLevel(level.BaseLevel);
    DeriveEvolutionLevel();
    m_StartDamage = level.MinDamage - 1;
    m_MaxDamage = level.MaxDamage;
    m_nNextLevel = level.TransLevel;

    for (const STAT_TYPE stat : BossLevelStats) static_cast<CCustomBossStatValue&>(Stat(stat)).SetLevelTemplet(level);
    CalcStat();
}

void CCustomBossData::CalcBasicStatHp() const {
    Stat(STAT_TYPE::ST_HP).SetBaseValue(m_StartDamage, m_MaxDamage, Level(), 0, 0, nullptr);
}

CSkillDungeonMonsterData::CSkillDungeonMonsterData(int id) : CCharacterData(id) {
    m_StatDic[size_t(STAT_TYPE::ST_SPEED)] = MakeShared<CSkillDungeonStatValue>(STAT_TYPE::ST_SPEED, this);
}
