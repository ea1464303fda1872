/*
 * Keeps the five tables of the remains and the queries over them. Lookups by row id are answered
 * here through Find, and searches by other columns are in the source file. Results are rows or
 * lists of rows, and a single row may be empty.
 */
#pragma once

#include "data/loader/table_registry.h"
#include "data/modes/remains_records.h"
#include "data/table.h"

class TableRegistry;

/// The floors, cells and artifacts of the remains.
class RemainsTables {
public:
    /// The game's one, which CTempletManager holds.
    static RemainsTables& Instance();

    // Takes the floor's own ID; the overload with two numbers takes its group and level.
    Row<CRemainsFloorTemplet> GetPveRemainsTemplet(int floorID) const { return m_dicRemainsFloorTemplet.Find(floorID); }
    /// Loop floors only.
    Row<CRemainsFloorTemplet> GetPveRemainsTemplet(int groupID, int level) const;
    std::vector<int> GetAllPveRemainArea() const;
    RowList<CRemainsFloorTemplet> GetAllPveRemainArea(FLOOR_TYPE type) const;
    int GetRemainsWeekReward(int floorID) const;

    // The number of reward rows that carry this RemainsGroupID.
    int GetRemainsWeekGroupCount(int groupID) const;

    /// Artifact ids, by slot.
    std::vector<int> GetPveRemainsSkipArtifactRewards(int groupID) const;

    // Takes the ID of the row, which is not the NodeID that cells use to link to each other.
    Row<CRemainsNodeTemplet> GetRemainsNodeTemplet(int id) const { return m_dicRemainsNodeTemplet.Find(id); }
    Row<CRemainsNodeTemplet> GetRemainsNodeTemplet(int floorID, int nodeID) const;
    RowList<CRemainsNodeTemplet> GetRemainsNodeList(int floorID) const;
    RowList<CRemainsNodeTemplet> GetRemainsNodeList(int floorID, NODE_TYPE type) const;
    /// The dungeons of the floor's battle cells, each once.
    std::vector<int> GetPveRemainsBattleIds(int floorID) const;

    Row<CArtifactTemplet> GetArtifactTemplet(int id) const { return m_dicArtifactTemplet.Find(id); }

    // The tables are public, so code outside the class can scan them without a query.
    Table<CRemainsFloorTemplet> m_dicRemainsFloorTemplet;
    Table<CRemainsRewardTemplet> m_dicRemainsRewardTemplet;
    Table<CSkipArtifactRewardTemplet> m_dicSkipArtifactRewardTemplet;
    Table<CRemainsNodeTemplet> m_dicRemainsNodeTemplet;
    Table<CArtifactTemplet> m_dicArtifactTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
