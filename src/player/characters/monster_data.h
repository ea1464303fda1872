#pragma once

#include "data/battle/custom_boss_records.h"
#include "player/characters/character_data.h"

/// A boss that cannot be killed: its hit points are a band of the total damage, and past it the next level begins.
class CCustomBossData final : public CCharacterData {
public:
    CCustomBossData(int id, Row<CCustomBossLevelTemplet> level);

    /// Adds to the total, and gives the new one.
    int SetDamage(int damage);

    /// Carries out the level change that is due, if one is.
    bool CheckLevelUp(CCharacterBattle* boss);

    /// Takes the level, band and stats of that record; not its buffs.
    void ApplyLevel(const CCustomBossLevelTemplet& level);

    bool IsLevelUp() const { return m_bUseLevelUp; }
    bool IsLastLevel() const { return m_nNextLevel == 0; }
    std::pair<int, int> GetDamageRange() const { return {m_StartDamage, m_MaxDamage}; }

    int m_nGroupID;
    int m_MaxDamage;
    int m_TotalDamage = 0;

private:
    Shared<CCharacterData> ShallowCopy() const override { return MakeShared<CCustomBossData>(*this); }
    void CalcBasicStatHp() const override;
    void ChangeNextLevelData(CCharacterBattle* boss);

    int m_nNextLevel;
    int m_StartDamage;
    bool m_bUseLevelUp = false;
};

/// A practice target, which never gets a turn.
class CSkillDungeonMonsterData final : public CCharacterData {
public:
    explicit CSkillDungeonMonsterData(int id);

private:
    Shared<CCharacterData> ShallowCopy() const override { return MakeShared<CSkillDungeonMonsterData>(*this); }
};
