#pragma once

#include "data/dungeons/event_dungeon_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Event dungeons and event bosses. One is open while the server's time is in its window.
class EventDungeonTables {
public:
    /// The game's one, which CTempletManager holds.
    static EventDungeonTables& Instance();

    Row<CEventDungeonTemplet> GetEventDungeonTemplet(int id) const { return m_dicEventDungeonTemplet.Find(id); }
    const Table<CEventDungeonTemplet>& GetEventDungeonTemplets() const { return m_dicEventDungeonTemplet; }
    RowList<CEventDungeonTemplet> GetOpenEventDungeonTemplets() const;
    /// The lowest Sort among those that are open for a limited time.
    Row<CEventDungeonTemplet> GetFirstOpenEventDungeonTemplet() const;
    RowList<CEventDungeonTemplet> GetAlwaysOpenEventDungeonTemplets() const {
        return m_dicEventDungeonTemplet.Where(&CEventDungeonTemplet::AlwaysOpen);
    }

    Row<CEventDungeonChapterTemplet> GetEventDungeonChapterTemplet(int id) const {
        return m_dicEventDungeonChapterTemplet.Find(id);
    }
    /// Of several, the one that ends last.
    Row<CEventDungeonChapterTemplet> GetEventDungeonChapterTempletFromAreaID(int areaID) const;
    RowList<CEventDungeonChapterTemplet> GetOpenedEventDungeonChapterTemplets(int groupID) const;
    RowList<CEventDungeonChapterTemplet> GetOpenedEventDungeonChapterTemplets(PRODUCT_CATEGORY category) const;
    RowList<CEventDungeonChapterTemplet> GetOpenedEventDungeonChapterTempletsNotCheckTime(int groupID) const;

    Row<CEventBossDungeonTemplet> GetEventBossDungeonTemplet(int id) const {
        return m_dicEventBossDungeonTemplet.Find(id);
    }
    RowList<CEventBossDungeonTemplet> GetEventBossDungeonTemplets() const;
    RowList<CEventBossDungeonTemplet> GetOpenEventBossDungeonTemplets() const;
    /// Those that start or end less than so many days from now, either way.
    RowList<CEventBossDungeonTemplet> GetEventBossDungeonTempletsNearby(double days) const;

    /// Of the first open boss; 0 for a dungeon that is not one of its own.
    int GetOpenEventBossDifficultyByDungeonID(int dungeonID) const;
    int GetOpenEventBossMaxHPByDungeonID(int dungeonID) const;
    int GetOpenEventBossTurnLimitByDungeonID(int dungeonID) const;

    Row<CEventBossBonusTypeTemplet> GetEventBossBonusTypeTemplet(int id) const {
        return m_dicEventBossBonusTypeTemplet.Find(id);
    }
    /// By id.
    RowList<CEventBossBonusTypeTemplet> GetEventBossBonusTypeTemplets() const;
    Row<CEventBossBonusTypeTemplet> GetEventBossBonusTypeTempletByStar(int star) const;

    Row<CEventBossRewardTemplet> GetEventBossRewardTemplet(int id) const {
        return m_dicEventBossRewardTemplet.Find(id);
    }
    /// By id.
    RowList<CEventBossRewardTemplet> GetEventBossRewardTemplets() const;

    Table<CEventDungeonTemplet> m_dicEventDungeonTemplet;
    Table<CEventDungeonChapterTemplet> m_dicEventDungeonChapterTemplet;
    Table<CEventBossDungeonTemplet> m_dicEventBossDungeonTemplet;
    Table<CEventBossBonusTypeTemplet> m_dicEventBossBonusTypeTemplet;
    Table<CEventBossRewardTemplet> m_dicEventBossRewardTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
