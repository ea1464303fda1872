/*
 * Holds the archive and title tables and answers lookups on them. RegisterTables hands the tables
 * to the loader, and until they are filled the lookups have no rows to find. Rows are found by
 * their own ID, by another column such as the character or item kind, or, for bonus levels, by the
 * number of completed entries. A Row owns nothing, so it relies on the table it came from.
 */
#pragma once

#include "data/archive/archive_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The collection archive and the player's titles. A base of CTempletManager.
class ArchiveTables {
public:
    /// The game's one, which CTempletManager holds.
    static ArchiveTables& Instance();

    Row<CArchiveBonusTemplet> GetArchiveBonusTemplet(int id) const { return m_dicArchiveBonusTemplet.Find(id); }
    const Table<CArchiveBonusTemplet>& GetArchiveBonusTemplets() const { return m_dicArchiveBonusTemplet; }
    Row<CArchiveBonusTemplet> GetArchiveBonusTempletByCount(int count) const;
    // Has no row to give once the count has earned the highest level.
    Row<CArchiveBonusTemplet> GetNextArchiveBonusTempletByCount(int count) const;

    Row<CArchiveCharacterTemplet> GetArchiveCharacterTemplet(int id) const {
        return m_dicArchiveCharacterTemplet.Find(id);
    }
    // A character has a row for each growth goal, so the result is a list.
    RowList<CArchiveCharacterTemplet> GetArchiveCharacterTemplets(int characterID) const {
        return m_dicArchiveCharacterTemplet.Where(&CArchiveCharacterTemplet::CharacterID, characterID);
    }
    // Takes the character's ID, not the row's, so it searches by column; if two profiles name one
    // character, the first is returned.
    Row<CArchiveCharacterProfileTemplet> GetArchiveCharacterProfileTemplet(int characterID) const {
        return m_dicArchiveCharacterProfileTemplet.First(&CArchiveCharacterProfileTemplet::CharacterID, characterID);
    }
    Row<CArchiveItemTemplet> GetArchiveItemTemplet(int id) const { return m_dicArchiveItemTemplet.Find(id); }
    RowList<CArchiveItemTemplet> GetArchiveItemTemplets(ITEM_SUB_TYPE kind) const {
        return m_dicArchiveItemTemplet.Where(&CArchiveItemTemplet::ItemSubType, kind);
    }
    Row<CArchiveRelationTemplet> GetArchiveRelationTemplet(int id) const {
        return m_dicArchiveRelationTemplet.Find(id);
    }
    const Table<CArchiveRelationTemplet>& GetArchiveRelationTemplets() const { return m_dicArchiveRelationTemplet; }
    const Table<CArchiveCGTemplet>& GetArchiveCGTemplets() const { return m_dicArchiveCGTemplet; }

    Row<CUserNickNameTemplet> GetUserNickNameTemplet(int id) const { return m_dicUserNickName.Find(id); }
    RowList<CUserNickNameTemplet> GetAllUserNickNameTempletList() const { return m_dicUserNickName.All(); }

protected:
    // Protected, so the derived manager can register these tables but outside code cannot.
    void RegisterTables(TableRegistry& tables);

private:
    Table<CArchiveBonusTemplet> m_dicArchiveBonusTemplet;
    Table<CArchiveCharacterTemplet> m_dicArchiveCharacterTemplet;
    Table<CArchiveCharacterProfileTemplet> m_dicArchiveCharacterProfileTemplet;
    Table<CArchiveItemTemplet> m_dicArchiveItemTemplet;
    Table<CArchiveRelationTemplet> m_dicArchiveRelationTemplet;
    Table<CArchiveCGTemplet> m_dicArchiveCGTemplet;
    Table<CUserNickNameTemplet> m_dicUserNickName;
};
