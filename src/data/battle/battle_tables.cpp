/*
 * Registers the battle tables with the loader, together with the steps that rebuild the skill
 * level and buff indexes after loading, and finds damage rows by skill.
 */
#include "data/battle/battle_tables.h"

#include "data/loader/table_registry.h"

#include <algorithm>

void BattleTables::RegisterTables(TableRegistry& tables) {
    // Character and monster rows go into one table, so a single lookup by ID serves both.
    tables.Fresh(TEMPLET_TYPE::CharacterSkillTemplet, m_dicSkillTemplet);
    tables.Added(TEMPLET_TYPE::MonsterSkillTemplet, m_dicSkillTemplet);
    tables.Fresh(TEMPLET_TYPE::CharacterDamageTemplet, m_dicDamageTemplet);
    tables.Added(TEMPLET_TYPE::MonsterDamageTemplet, m_dicDamageTemplet);

    // Hooked to both files below, because each of them changes the table that the index is built
    // from.
    const auto indexSkillLevels = [this] { m_SkillLevelIndex.Initialize(m_dicSkillLevelTemplet); };
    tables.Fresh(TEMPLET_TYPE::CharacterSkillLevelTemplet, m_dicSkillLevelTemplet).Then(indexSkillLevels);
    tables.Added(TEMPLET_TYPE::MonsterSkillLevelTemplet, m_dicSkillLevelTemplet).Then(indexSkillLevels);
    FRESH_TABLE(tables, BuffTemplet).Then([this] { m_BuffIndex.Initialize(m_dicBuffTemplet); });

    FRESH_TABLE(tables, StateTemplet);
    FRESH_TABLE(tables, DamageTypeTemplet);
    FRESH_TABLE(tables, BuffGroupTemplet);
    FRESH_TABLE(tables, BuffToolTipTemplet);
    FRESH_TABLE(tables, ToolTipGroupTemplet);
    FRESH_TABLE(tables, CharacterIgnoreBuffTypeTemplet);
    FRESH_TABLE(tables, FormationTemplet);
    FRESH_TABLE(tables, RageTemplet);
    FRESH_TABLE(tables, ChainCombinationTemplet);

    // The class name is needed: unqualified, this would call itself without end.
    WorldBossTables::RegisterTables(tables);
}

RowList<CDamageTemplet> BattleTables::GetDamageTempletBySkillID(int skillID) const {
    // A row listing skills 101 and 102 is found for either one.
    return m_dicDamageTemplet.Where([&](const auto& row) { return std::ranges::count(row.SkillIDList, skillID) > 0; });
}
