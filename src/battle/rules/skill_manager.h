#pragma once

#include "base/ordered_map.h"
#include "battle/rules/skill.h"

#include <span>

class CItem;

/// The skills of one character, and every other source of buffs that it brings into a battle. An operation on a skill
/// that the character lacks does nothing.
class CSkillManager {
public:
    using Buffs = RowList<CBuffTemplet>;

    /// The skills that the player raises, in the order of every list of skill levels.
    static constexpr std::array LevelledSkillTypes = {SKILL_TYPE::SKT_FIRST, SKILL_TYPE::SKT_SECOND,
                                                      SKILL_TYPE::SKT_ULTIMATE, SKILL_TYPE::SKT_CHAIN_PASSIVE};

    CSkillManager() = default;
    CSkillManager(const CSkillManager&) = delete;
    CSkillManager& operator=(const CSkillManager&) = delete;
    ~CSkillManager() { ReleaseSkills(); }

    /// A fifth level is the fusion passive's. A level that is not given is 1.
    void Create(std::span<const int> skillIDs, const std::vector<uint8_t>& levels, const CCharacterData& owner);

    /// For a new battle: resets skills and cooldowns, and drops the buffs of the contents.
    void Reset();

    Shared<CSkill> GetSkill(SKILL_TYPE type) const;
    Shared<CSkill> GetCurrentSkill() const { return GetSkill(CurrentSkillType); }
    const std::vector<Shared<CSkill>>& GetSkillList() const { return m_SkillList; }
    int GetSkillFactor() const;
    Shared<CSkill> FindBurstEntrySkill() const;

    /// A missing skill counts as level 1.
    std::vector<uint8_t> GetSkillLevelList() const;

    // Levels. The strikes follow the chain passive, and the bursts their entry skill.

    void UpdateSkill(SKILL_TYPE type, int level);
    void UpdateSkillBySynchro(SKILL_TYPE type, int level) { UpdateSkill(type, level); }
    void RestoreSkillLevel(SKILL_TYPE type);
    void UpdateUniquePassive(const CCharacterData& owner);

    // Cooldowns

    void AddCoolSecond(int turns) { AddCool(SKILL_TYPE::SKT_SECOND, turns); }
    void AddCoolUltimate(int turns) { AddCool(SKILL_TYPE::SKT_ULTIMATE, turns); }
    void AddCoolUniquePassive(int turns) { AddCool(SKILL_TYPE::SKT_UNIQUE_PASSIVE, turns); }

    // On the second skill and the ultimate: shortens their cooldowns, or makes them ready.
    void ReduceCoolMax(int turns);
    void AddCoolMax();

    // The unique resource

    Shared<CSkill> FindUniqueResourceSkill() const;
    void SetMaxUniqueResource(SKILL_TYPE type, int amount);

    /// Gives the skill that gathers it, if there is one.
    Shared<CSkill> AddUniqueResource(int amount);

    bool CanUseUniqueResource() const;

    // The buffs of equipment

    /// From the eight equipment slots of the character.
    void InitializeItemUniqueBuff(const CCharacterData& owner);
    /// Any of the items may be null, for an empty slot.
    void InitializeItemUniqueBuff(const CItem* weapon, const CItem* accessory, const CItem* helmet, const CItem* armor,
                                  const CItem* gloves, const CItem* shoes, const CItem* exclusive,
                                  const CItem* ooparts);
    /// The buffs of the item's singularity option, if it has one, join the equipment buffs.
    void InitializeItemSingularityBuff(const CItem& item);
    void InitializeItemSetBuff(Buffs buffs) { m_ItemSetBuffTempletList = std::move(buffs); }
    bool CanUseItemBuffCool(Row<CBuffTemplet> buff) const;

    /// The same test, which also takes the use.
    bool CheckItemBuffCool(Row<CBuffTemplet> buff);

    void AddItemBuffCool();

    /// Takes over the charges of the unit that this one replaces.
    void InitItemBuffCool(const CSkillManager* previous);

    void ResetItemBuffCool();

    // The buffs of the contents

    void SetArtifactBuffTempletList(Buffs buffs) { m_ArtifactBuffTempletList = std::move(buffs); }
    void SetGuildRaidBuffTempletList(Buffs buffs) { m_GuildRaidBuffTempletList = std::move(buffs); }
    void SetPvpLeagueBuffTempletList(Buffs buffs) { m_PvpLeagueBuffTempletList = std::move(buffs); }
    void SetAwakeningNodeBuffTempletList(Buffs buffs) { m_AwakeningNodeBuffTempletList = std::move(buffs); }
    void SetInfiltrateBuffTemplet(Buffs buffs) { m_InfiltrateBuffTempletList = std::move(buffs); }
    void SetMonadGateBuffTempletList(Buffs buffs) { m_MonadGateBuffTempletList = std::move(buffs); }
    void SetPVPRealTimeLeaderBuffTempletList(Buffs buffs) { m_PVPRealTimeLeaderBuffTempletList = std::move(buffs); }
    void SetDailyGiftBuffTempletList(CCharacterData& owner, int sourceCharacterID);
    void CopyFromOldCharcterBuffList(const CSkillManager& previous);

    /// The buffs, from any source, that change stats for good and not only for some turns.
    Buffs GetStatPremiumBuffList() const;

    // The buffs that the unit's sources grant on one occasion

    /// Appends the records of create type `createType` that a skill of `skillType` may call, from every source in
    /// order. `SKT_NONE` leaves out the skills, and `SKT_ALL` takes them all.
    void GetBuffList(SKILL_TYPE skillType, bool passive, BUFF_CREATE_TYPE createType, Buffs& buffs) const;
    Buffs GetPassiveBuffList() const;
    Buffs GetBuffListOnSpawn() const;
    Buffs GetBuffListOnTurn() const;
    Buffs GetBuffListOnSkillStart() const;
    Buffs GetBuffListOnSkillStartOtherTeam() const;
    Buffs GetBuffListOnSkillStartOtherEnemy() const;
    Buffs GetBuffListOnSkillFinish() const;
    Buffs GetBuffListOnSkillFinishOther() const;
    Buffs GetBuffListOnSkillFinishImmediately() const;
    Buffs GetBuffListOnTurnEndAttacker() const;
    Buffs GetBuffListOnTurnEndAttackerTeam() const;
    Buffs GetBuffListOnTurnEndDefender() const;
    Buffs GetBuffListOnTurnChange() const;
    Buffs GetBuffListOnAvoid() const;
    Buffs GetBuffListOnDie() const;
    Buffs GetBuffListOnPreDie() const;
    Buffs GetBuffListOnChainStarterStart() const;
    Buffs GetBuffListOnChainStarterFinish() const;
    Buffs GetBuffListOnChainStrikerStart() const;
    Buffs GetBuffListOnChainStrikerFinish() const;
    Buffs GetBuffListOnChainFinisherStart() const;
    Buffs GetBuffListOnChainFinisherFinish() const;
    Buffs GetBuffListOnResist() const;
    Buffs GetBuffListOnGoldRemoveBuff() const;
    /// The records of the current skill that a hit of `damageID` creates.
    Buffs GetBuffListOnDamage(std::string_view damageID) const;

    Buffs m_ItemBuffTempletList;
    Buffs m_ItemSetBuffTempletList;
    // The buffs of the contents that grant them, set for the battle at hand; empty for none.
    Buffs m_ArtifactBuffTempletList;
    Buffs m_GuildRaidBuffTempletList;
    Buffs m_PvpLeagueBuffTempletList;
    Buffs m_AwakeningNodeBuffTempletList;
    Buffs m_InfiltrateBuffTempletList;
    Buffs m_MonadGateBuffTempletList;
    Buffs m_PVPRealTimeLeaderBuffTempletList;
    Buffs m_DailyGiftBuffTempletList;
    OrderedMap<std::string, CCustomBuffCool> m_EquipItemBuffCoolList;
    SKILL_TYPE CurrentSkillType = SKILL_TYPE::SKT_FIRST;

private:
    void ReleaseSkills();
    void ClearContentBuffs();
    void RefreshChainWGReduce();
    void AddCool(SKILL_TYPE type, int turns);

    std::vector<Shared<CSkill>> m_SkillList;
};
