/*
 * Finds floors, cells and rewards by columns other than their row id, by filtering the tables that
 * RegisterTables hands to the registry. The queries change nothing, so they can run in any order
 * once the tables are filled. A search for one row can come back empty and must be tested.
 */
#include "data/modes/remains_tables.h"

#include "data/loader/table_registry.h"

void RemainsTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, RemainsFloorTemplet);
    FRESH_TABLE(tables, RemainsRewardTemplet);
    FRESH_TABLE(tables, SkipArtifactRewardTemplet);
    FRESH_TABLE(tables, RemainsNodeTemplet);
    FRESH_TABLE(tables, ArtifactTemplet);
}

Row<CRemainsFloorTemplet> RemainsTables::GetPveRemainsTemplet(int groupID, int level) const {
    // The levels of a group share its GroupID, so it takes both numbers to pick one floor.
    return m_dicRemainsFloorTemplet.First([&](const CRemainsFloorTemplet& row) {
        return row.FloorType == FLOOR_TYPE::FT_LOOP && row.GroupID == groupID && row.GroupLevel == level;
    });
}

std::vector<int> RemainsTables::GetAllPveRemainArea() const {
    // Gives the ids of floors of every type, while the overload below gives whole rows of one
    // type.
    return ColumnOf(m_dicRemainsFloorTemplet, &CRemainsFloorTemplet::ID);
}

RowList<CRemainsFloorTemplet> RemainsTables::GetAllPveRemainArea(FLOOR_TYPE type) const {
    return m_dicRemainsFloorTemplet.Where(&CRemainsFloorTemplet::FloorType, type);
}

Row<CRemainsNodeTemplet> RemainsTables::GetRemainsNodeTemplet(int floorID, int nodeID) const {
    // NodeID repeats from floor to floor, so the floor has to match too.
    return m_dicRemainsNodeTemplet.First(
        [&](const CRemainsNodeTemplet& row) { return row.FloorID == floorID && row.NodeID == nodeID; });
}

RowList<CRemainsNodeTemplet> RemainsTables::GetRemainsNodeList(int floorID) const {
    return m_dicRemainsNodeTemplet.Where(&CRemainsNodeTemplet::FloorID, floorID);
}

RowList<CRemainsNodeTemplet> RemainsTables::GetRemainsNodeList(int floorID, NODE_TYPE type) const {
    return m_dicRemainsNodeTemplet.Where(
        [&](const CRemainsNodeTemplet& row) { return row.FloorID == floorID && row.NodeType == type; });
}

int RemainsTables::GetRemainsWeekReward(int floorID) const {
    const Row<CRemainsFloorTemplet> floor = GetPveRemainsTemplet(floorID);
    // An unknown floor gives 0, the same as a floor whose SelectRewardID is 0.
    return floor ? floor->SelectRewardID : 0;
}

int RemainsTables::GetRemainsWeekGroupCount(int groupID) const {
    // Counts rows, not different weeks.
    return int(m_dicRemainsRewardTemplet.Where(&CRemainsRewardTemplet::RemainsGroupID, groupID).size());
}

std::vector<int> RemainsTables::GetPveRemainsSkipArtifactRewards(int groupID) const {
    using Reward = CSkipArtifactRewardTemplet;
    const RowList<Reward> rewards = m_dicSkipArtifactRewardTemplet.Where(&Reward::SkipArtifactRewardGroupID, groupID);
    // Sort first, since the bare artifact ids no longer carry their slot. Slots 2 and 1 with
    // artifacts 50 and 40 give 40, 50.
    return ColumnOf(OrderBy(rewards, &Reward::Slot), &Reward::ArtifactID);
}

std::vector<int> RemainsTables::GetPveRemainsBattleIds(int floorID) const {
    using enum NODE_TYPE;
    std::vector<int> dungeonIDs;
    for (const Row<CRemainsNodeTemplet> node : GetRemainsNodeList(floorID)) {
        // Must come before the read below: only for these types is the first value taken as a
        // dungeon.
        if (node->NodeType != NT_BATTLE && node->NodeType != NT_BATTLE_BOSS && node->NodeType != NT_BATTLE_NAMED)
            continue;
        const int dungeonID = node->GetIntValue_0();
        // Keeps the order of first appearance: 7, 9, 7 gives 7, 9.
        if (std::ranges::count(dungeonIDs, dungeonID) == 0) dungeonIDs.push_back(dungeonID);
    }
    return dungeonIDs;
}
