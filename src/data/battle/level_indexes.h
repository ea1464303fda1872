#pragma once

#include "data/battle/buff_records.h"
#include "data/battle/skill_records.h"
#include "data/table.h"

/// The level rows of every skill, rebuilt with each load.
class CSkillLevelTempletContainer {
public:
    static const CSkillLevelTempletContainer& Instance();

    void Initialize(const Table<CSkillLevelTemplet>& levels);

    /// Empty for a skill without levels.
    const RowList<CSkillLevelTemplet>& GetAllSkillLevelData(int skillID) const {
        return m_SkillLevelTempletDic.Find(skillID);
    }

    /// Goes by position: a skill's rows must stand in level order, from 1 and without a gap.
    Row<CSkillLevelTemplet> GetSkillLevelTemplet(int skillID, int level) const;

private:
    GroupedRows<CSkillLevelTemplet> m_SkillLevelTempletDic;
};

/// The level rows of every buff, rebuilt with each load.
class CBuffTempletContainer {
public:
    static const CBuffTempletContainer& Instance();

    void Initialize(const Table<CBuffTemplet>& buffs);

    /// The buff's last row that is not above the level. Without one, it logs an error and gives null.
    Row<CBuffTemplet> GetBuffTemplet(std::string_view buffID, uint8_t level) const;

private:
    GroupedRows<CBuffTemplet, std::string> m_BuffTempletDic;
};
