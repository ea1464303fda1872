#pragma once

#include "data/dungeons/dungeon_group_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The levels of the repeatable modes, side stories, tickets and team conditions.
class DungeonGroupTables {
public:
    /// The game's one, which CTempletManager holds.
    static DungeonGroupTables& Instance();

    Row<CDungeonPVEGroupTemplet> GetPVEGroupTemplet(int id) const { return m_dicDungeonPVEGroupTemplet.Find(id); }
    const Table<CDungeonPVEGroupTemplet>& GetDungeonPVETemplets() const { return m_dicDungeonPVEGroupTemplet; }
    RowList<CDungeonPVEGroupTemplet> GetDungeonPVETemplets(DUNGEON_MODE mode) const;
    Row<CDungeonPVEGroupTemplet> GetPVEGroupTempletByDungeonID(int dungeonID) const;
    Row<CDungeonPVEGroupTemplet> GetPVEGroupTempletFromDungeonID(int dungeonID) const {
        return GetPVEGroupTempletByDungeonID(dungeonID);
    }

    /// A sub type is a DUNGEON_FARMING_MODE for DM_FARMING, and otherwise a DUNGEON_SUB_MODE.
    static bool IsMatchedPveGroupSubType(Row<CDungeonPVEGroupTemplet> group, DUNGEON_MODE mode, int subType);

    /// A mode that has no lines ignores the sub type.
    RowList<CDungeonPVEGroupTemplet> GetDungeonPVETemplets(DUNGEON_MODE mode, int subType) const;
    RowList<CDungeonPVEGroupTemplet> GetDungeonPVETemplets(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) const {
        return GetDungeonPVETemplets(mode, int(subMode));
    }

    /// Without that level, the first group of the line.
    Row<CDungeonPVEGroupTemplet> GetPVEGroupTemplet(DUNGEON_MODE mode, int subType, int level) const;
    Row<CDungeonPVEGroupTemplet> GetPVEGroupTemplet(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode, int level) const {
        return GetPVEGroupTemplet(mode, int(subMode), level);
    }

    /// On the first line that is open today. Level 0 is the one that the player has reached.
    Row<CDungeonPVEGroupTemplet> GetDungeonModeTemplet(DUNGEON_MODE mode, int level) const;

    RowList<CEarlyClearBonusTemplet> GetEarlyClearBonusTemplets(int groupID) const;

    Row<CTicketRestoreTemplet> GetTicketRestoreTemplet(TICKET_TYPE type) const;

    Row<CSideStoryTemplet> GetSideStoryTemplet(int id) const { return m_dicSideStoryTemplet.Find(id); }
    std::vector<int> GetAllSideStoryTempletIds() const;
    std::vector<int> GetCategorySideStoryTempletIds(int category) const;
    /// By Sort.
    RowList<CSideStoryTemplet> GetSideStoryTempletList(int category) const;
    RowList<CSideStoryTemplet> GetSideStoryTempletAllList() const { return m_dicSideStoryTemplet.All(); }
    Row<CSideStoryTemplet> GetSideStoryTempletByCharacterID(int characterID) const;

    Row<CSideStoryBonusTemplet> GetSideStoryBonusTemplet(int id) const { return m_dicSideStoryBonusTemplet.Find(id); }

    Row<CSideDungeonIncreaseTemplet> GetSideDungeonIncreaseTemplet(int id) const {
        return m_dicSideDungeonIncreaseTemplet.Find(id);
    }

    Row<CDungeonTeamConditionTemplet> GetDungeonTeamConditionTemplet(int id) const {
        return m_dicDungeonTeamConditionTemplet.Find(id);
    }
    Row<CDungeonTeamConditionTemplet> GetDungeonTeamConditionTemplet(std::string_view subType, int count) const;

    RowList<CDungeonClearInfoTemplet> GetDungeonClearInfoTempletList(int groupID) const;

    Table<CDungeonPVEGroupTemplet> m_dicDungeonPVEGroupTemplet;
    Table<CEarlyClearBonusTemplet> m_dicEarlyClearBonusTemplet;
    Table<CTicketRestoreTemplet> m_dicTicketRestoreTemplet;
    Table<CSideStoryTemplet> m_dicSideStoryTemplet;
    Table<CSideStoryBonusTemplet> m_dicSideStoryBonusTemplet;
    Table<CSideDungeonIncreaseTemplet> m_dicSideDungeonIncreaseTemplet;
    Table<CDungeonTeamConditionTemplet> m_dicDungeonTeamConditionTemplet;
    Table<CDungeonClearInfoTemplet> m_dicDungeonClearInfoTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
