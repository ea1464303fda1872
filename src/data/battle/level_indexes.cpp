/*
 * Groups the loaded level rows of skills and buffs by their owner's id, so that one level can be
 * looked up without a scan of the whole table. Each Initialize rebuilds its index from a table and
 * must run before the lookups can find anything. Skill levels go by position in the group, buff
 * levels by the Level written in the row.
 */
#include "data/battle/level_indexes.h"

#include "base/format.h"
#include "data/battle/battle_tables.h"
#include "foundation/debug.h"

const CSkillLevelTempletContainer& CSkillLevelTempletContainer::Instance() {
    return BattleTables::Instance().SkillLevelIndex();
}

void CSkillLevelTempletContainer::Initialize(const Table<CSkillLevelTemplet>& levels) {
    m_SkillLevelTempletDic.Rebuild(levels, &CSkillLevelTemplet::SkillID);
}

Row<CSkillLevelTemplet> CSkillLevelTempletContainer::GetSkillLevelTemplet(int skillID, int level) const {
    // Levels start at 1: a level of 0 or less has no position, and the caller reports the missing row.
    const RowList<CSkillLevelTemplet>& levels = GetAllSkillLevelData(skillID);
    // With 5 rows, level 5 reads index 4 and level 6 gives an empty row.
    if (level < 1 || size_t(level) > levels.size()) return {};
    return levels[level - 1];
}

const CBuffTempletContainer& CBuffTempletContainer::Instance() { return BattleTables::Instance().BuffIndex(); }

void CBuffTempletContainer::Initialize(const Table<CBuffTemplet>& buffs) {
    m_BuffTempletDic.Rebuild(buffs, &CBuffTemplet::BuffID);
}

Row<CBuffTemplet> CBuffTempletContainer::GetBuffTemplet(std::string_view buffID, uint8_t level) const {
    const RowList<CBuffTemplet>& levels = m_BuffTempletDic.Find(std::string(buffID));
    // Searching from the back finds the highest fitting level only while the rows ascend: with
    // levels 1, 5 and 10, level 7 gives the row of 5.
    for (auto row = levels.rbegin(); row != levels.rend(); ++row) {
        if ((*row)->Level <= level) return *row;
    }

    CDebug::LogError(Format("Buff Templet not Found!! ID[{0}] Level[{1}]", buffID, int(level)));
    return {};
}
