#pragma once

#include "data/characters/growth_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Levels, evolution, transcendence, skill costs, archive stats, synchro slots and awakening.
class GrowthTables {
public:
    /// The game's one, which CTempletManager holds.
    static GrowthTables& Instance();

    Row<CExpCharacterTemplet> GetExpCharacterTemplet(int id) const { return m_dicExpCharacterTemplet.Find(id); }
    Row<CExpAccountTemplet> GetExpAccountTemplet(int id) const { return m_dicExpAccountTemplet.Find(id); }
    RowList<CExpCharacterTemplet> GetExpTempletList(int targetLevel) const;
    Row<CExpAccountTemplet> GetExpAccountTempletFromExp(int exp) const;

    // These climb from the current level, and never lower it.
    int GetCharacterLevel(int exp, int currentLevel) const;
    int GetCharacterTrustLevel(int exp, int currentLevel) const;
    int GetAccountLevel(int exp, int currentLevel) const;

    // These give 0 below the first threshold. Trust stops at 100.
    int GetCharacterLevel(int totalExp) const;
    int GetCharacterTrustLevel(int totalExp) const;

    Row<CCharacterExpansionTemplet> GetCharacterExpansionTemplet(int id) const;
    Row<CCharacterMaxLevelTemplet> GetNextCharacterMaxLevelTemplet(int basicStar, CHARACTER_ELEMENT_TYPE element,
                                                                   int step) const;
    /// The step whose level range holds `level` (above its required level, up to its cap), the lowest cap first.
    Row<CCharacterMaxLevelTemplet> GetCharacterMaxLevelTempletForLevel(int basicStar, CHARACTER_ELEMENT_TYPE element,
                                                                       int level) const;

    /// The break pieces still needed from this step to the last.
    int GetCharacterBreakPieceMaxCount(int basicStar, CHARACTER_ELEMENT_TYPE element, int step) const;

    RowList<CCharacterEvolutionTemplet> GetCharacterEvolutionTempletList(CHARACTER_ELEMENT_TYPE element,
                                                                         int basicStar) const;
    int GetCharacterMaxEvolutionLevel(CHARACTER_ELEMENT_TYPE element) const;
    int GetCharacterEvolutionLevelCurrentLevel(CHARACTER_ELEMENT_TYPE element, int basicStar, int level) const;
    RowList<CCharacterEvolutionStatTemplet> GetCharacterEvolutionStatTempletList(int characterID) const {
        return m_dicCharacterEvolutionStatTemplet.Where(&CCharacterEvolutionStatTemplet::CharacterID, characterID);
    }

    /// A character with transcendence rows of its own uses those alone; any other uses the general rows.
    bool HasSeasonalCharacterTranscendent(int characterID) const;

    Row<CCharacterTranscendentTemplet> GetCharacterTranscendent(int basicStar, int star, int characterID) const;
    RowList<CCharacterTranscendentTemplet> GetCharacterTranscendentTempletList(int basicStar, int characterID) const;
    Row<CCharacterTranscendentTemplet> GetNextCharacterTranscendent(Row<CCharacterTranscendentTemplet> current) const;
    int GetCharacterMaxTranscendentByBasicStar(int basicStar) const;

    /// Whether reaching this star changes the level of the unique passive.
    bool IsSkillUnlockedAtLevel(Row<CCharacterTranscendentTemplet> step) const;

    // The pieces still needed for the top star, and at most `productLimit` if that is 1 or more.
    int GetCharacterPieceMaxCountWithCharacterID(int characterID, int star, int productLimit) const;
    int GetCharacterPieceMaxCountLegacy(int basicStar, int star, int productLimit) const;

    Row<CCharacterSkillEnchantTemplet> GetSkillEnchantTemplet(int basicStar, int level) const;
    RowList<CCharacterSkillEnchantTemplet> GetSkillEnchantTemplet(int basicStar) const {
        return m_dicCharacterSkillEnchantTemplet.Where(&CCharacterSkillEnchantTemplet::BasicStar, basicStar);
    }
    int GetSkillMaxLevelByBasicStar(int basicStar) const;

    Row<CCharacterArchiveStatTemplet> GetCharacterArchiveStatTemplet(int id) const {
        return m_dicCharacterArchiveStatTemplet.Find(id);
    }
    Row<CCharacterArchiveStatTemplet> GetNextCharacterArchiveStatTemplet(int id) const;

    /// The first of attack, defence and hit points that the next archive level raises, and by how much.
    std::pair<STAT_TYPE, int> GetNextChangeArchiveStat(int id) const;

    Row<CSynchroTemplet> GetSynchoTemplet(int id) const { return m_dicSynchroTemplet.Find(id); }

    Row<CCharacterAwakeningNodeTemplet> GetAwakeningTemplet(int id) const {
        return m_dicCharacterAwakeningNodeTemplet.Find(id);
    }
    Row<CCharacterAwakeningLevelTemplet> GetAwakeningLevelTemplet(int levelGroupID, int level) const;
    int GetAwakeningMaxLevel(int levelGroupID) const;

protected:
    void RegisterTables(TableRegistry& tables);

private:
    Table<CExpCharacterTemplet> m_dicExpCharacterTemplet;
    Table<CExpAccountTemplet> m_dicExpAccountTemplet;
    Table<CCharacterMaxLevelTemplet> m_dicCharacterMaxLevelTemplet;
    Table<CCharacterExpansionTemplet> m_dicCharacterExpansionTemplet;
    Table<CCharacterEvolutionTemplet> m_dicCharacterEvolutionTemplet;
    Table<CCharacterEvolutionStatTemplet> m_dicCharacterEvolutionStatTemplet;
    Table<CCharacterTranscendentTemplet> m_dicCharacterTranscendentTemplet;
    Table<CCharacterSkillEnchantTemplet> m_dicCharacterSkillEnchantTemplet;
    Table<CCharacterArchiveStatTemplet> m_dicCharacterArchiveStatTemplet;
    Table<CSynchroTemplet> m_dicSynchroTemplet;
    Table<CCharacterAwakeningTemplet> m_dicCharacterAwakeningTemplet;
    Table<CCharacterAwakeningNodeTemplet> m_dicCharacterAwakeningNodeTemplet;
    Table<CCharacterAwakeningLevelTemplet> m_dicCharacterAwakeningLevelTemplet;
    RowList<CCharacterTranscendentTemplet> TranscendentRows(int basicStar, int characterID) const;
};
