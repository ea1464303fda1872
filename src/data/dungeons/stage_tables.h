#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The enemy packs by spawn group, rebuilt with every load of their table. What it does not find, it logs.
class CDungeonSpawnTempletContainer {
public:
    static CDungeonSpawnTempletContainer& Instance();

    void Initialize(const Table<CDungeonSpawnTemplet>& spawns);

    /// In table order; empty for an unknown group.
    const RowList<CDungeonSpawnTemplet>& GetSpawnTempletGroupList(int groupID) const;
    /// The group's first pack.
    Row<CDungeonSpawnTemplet> GetSpawnTempletGroup(int groupID) const;
    Row<CDungeonSpawnTemplet> GetSpawnTemplet(int spawnID) const;

private:
    GroupedRows<CDungeonSpawnTemplet> m_SpawnTempletDic;
};

/// Areas, their dungeons and what those spawn.
class StageTables {
public:
    /// The game's one, which CTempletManager holds.
    static StageTables& Instance();

    Row<CAreaTemplet> GetAreaTemplet(int id) const { return m_dicAreaTemplet.Find(id); }
    const Table<CAreaTemplet>& GetAllAreaTemplet() const { return m_dicAreaTemplet; }
    const Table<CAreaTemplet>& GetAreaTempletEditor() const { return m_dicAreaTemplet; }
    RowList<CAreaTemplet> GetAllAreaTempletFromGroup(AREA_GROUP_TYPE type) const;
    RowList<CAreaTemplet> GetAllAreaTempletFromGroup(AREA_GROUP_TYPE type, int seasonID) const;

    RowList<CAreaRewardTemplet> GetAreaRewardTemplet(int areaID) const;

    Row<CDungeonTemplet> GetDungeonTemplet(int id) const { return m_dicDungeonTemplet.Find(id); }
    const Table<CDungeonTemplet>& GetDungeonTemplets() const { return m_dicDungeonTemplet; }
    const Table<CDungeonTemplet>& GetDungeonTempletEditor() const { return m_dicDungeonTemplet; }
    RowList<CDungeonTemplet> GetDungeonTemplets(int areaID) const;
    Row<CDungeonTemplet> GetPrevDungeonTemplet(int id) const;
    /// Those that clearing this one opens.
    RowList<CDungeonTemplet> GetClearDungeonTemplets(int id) const;
    /// The one that must be cleared before the area opens.
    Row<CDungeonTemplet> GetBeforeDungeonTempletFromArea(int areaID) const;
    int GetAreaIDFromDungeonID(int dungeonID) const;
    RowList<CDungeonTemplet> GetSideStoryDungeonTemplets(int sideStoryID) const;
    int GetDungeonTotalMissionCountFromArea(int areaID) const;
    int GetDungeonTotalMissionCountFromSideStory(int sideStoryID) const;

    Row<CDungeonMissionTemplet> GetDungeonMissionTemplet(int id) const { return m_dicDungeonMissionTemplet.Find(id); }

    Row<CDungeonSpawnTemplet> GetDungeonSpawnTemplet(int id) const { return m_dicDungeonSpawnTemplet.Find(id); }
    const Table<CDungeonSpawnTemplet>& GetDungeonSpawnTempletDic() const { return m_dicDungeonSpawnTemplet; }

    Table<CAreaTemplet> m_dicAreaTemplet;
    Table<CAreaRewardTemplet> m_dicAreaRewardTemplet;
    Table<CDungeonTemplet> m_dicDungeonTemplet;
    Table<CDungeonMissionTemplet> m_dicDungeonMissionTemplet;
    Table<CDungeonSpawnTemplet> m_dicDungeonSpawnTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
