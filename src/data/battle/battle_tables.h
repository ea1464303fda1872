/*
 * Holds the battle tables and answers lookups on them, on top of the world boss tables that it
 * inherits. The skill, skill level and damage tables each take character and monster rows
 * together, so a caller need not know which side an ID belongs to. The loader fills the tables
 * first, and the two indexes are then built from theirs, so an index is of use only after that
 * step.
 */
#pragma once

#include "data/battle/battle_records.h"
#include "data/battle/level_indexes.h"
#include "data/battle/world_boss_tables.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Skills, buffs, damage, formations, rage, chains and world bosses. A base of CTempletManager.
class BattleTables : public WorldBossTables {
public:
    /// The game's one, which CTempletManager holds.
    static BattleTables& Instance();

    Row<CSkillTemplet> GetSkillTemplet(int id) const { return m_dicSkillTemplet.Find(id); }
    Row<CSkillLevelTemplet> GetSkillLevelTemplet(int id) const { return m_dicSkillLevelTemplet.Find(id); }
    const Table<CSkillLevelTemplet>& GetSkillLevelTempletDic() const { return m_dicSkillLevelTemplet; }
    const CSkillLevelTempletContainer& SkillLevelIndex() const { return m_SkillLevelIndex; }

    Row<CStateTemplet> GetStateTemplet(std::string_view id) const { return m_dicStateTemplet.Find(id); }
    Row<CDamageTemplet> GetDamageTemplet(std::string_view id) const { return m_dicDamageTemplet.Find(id); }
    // Walks the whole damage table on each call, since the skill IDs sit in a list inside each
    // row.
    RowList<CDamageTemplet> GetDamageTempletBySkillID(int skillID) const;
    Row<CDamageTypeTemplet> GetDamageTypeTemplet(DAMAGE_TYPE type) const { return m_dicDamageTypeTemplet.Find(type); }

    const Table<CBuffTemplet>& GetBuffTempletDic() const { return m_dicBuffTemplet; }
    const CBuffTempletContainer& BuffIndex() const { return m_BuffIndex; }
    Row<CBuffGroupTemplet> GetBuffGroupTemplet(int id) const { return m_dicBuffGroupTemplet.Find(id); }
    Row<CBuffToolTipTemplet> GetBuffToolTipTemplet(int id) const { return m_dicBuffToolTipTemplet.Find(id); }
    Row<CToolTipGroupTemplet> GetToolTipMemberTemplet(int id) const { return m_dicToolTipGroupTemplet.Find(id); }
    // Looked up by character ID, which this record gives as its key because it has no ID of its
    // own.
    Row<CCharacterIgnoreBuffTypeTemplet> GetCharacterIgnoreBuffTypeTemplet(int id) const {
        return m_dicCharacterIgnoreBuffTypeTemplet.Find(id);
    }

    Row<CFormationTemplet> GetFormationTemplet(BATTLE_FORMATION_TYPE type) const {
        return m_dicFormationTemplet.Find(type);
    }
    // The ID is the boss's here, and the character's in the chain lookup below.
    Row<CRageTemplet> GetRageTemplet(int id) const { return m_dicRageTemplet.Find(id); }
    Row<CChainCombinationTemplet> GetChainCombinationTemplet(int id) const {
        return m_dicChainCombinationTemplet.Find(id);
    }

protected:
    void RegisterTables(TableRegistry& tables);

private:
    // States and damage are keyed by text, damage types and formations by their enum value.
    Table<CStateTemplet, std::string> m_dicStateTemplet;
    Table<CSkillTemplet> m_dicSkillTemplet;
    Table<CSkillLevelTemplet> m_dicSkillLevelTemplet;
    Table<CDamageTemplet, std::string> m_dicDamageTemplet;
    Table<CDamageTypeTemplet, DAMAGE_TYPE> m_dicDamageTypeTemplet;
    // Has a row for each level of a buff, so rows can share a BuffID and differ in ID.
    Table<CBuffTemplet> m_dicBuffTemplet;
    Table<CBuffGroupTemplet> m_dicBuffGroupTemplet;
    Table<CBuffToolTipTemplet> m_dicBuffToolTipTemplet;
    Table<CToolTipGroupTemplet> m_dicToolTipGroupTemplet;
    Table<CCharacterIgnoreBuffTypeTemplet> m_dicCharacterIgnoreBuffTypeTemplet;
    Table<CFormationTemplet, BATTLE_FORMATION_TYPE> m_dicFormationTemplet;
    Table<CRageTemplet> m_dicRageTemplet;
    Table<CChainCombinationTemplet> m_dicChainCombinationTemplet;
    // Built from m_dicSkillLevelTemplet, so Initialize has to run again whenever that table is
    // loaded.
    CSkillLevelTempletContainer m_SkillLevelIndex;
    CBuffTempletContainer m_BuffIndex;
};
