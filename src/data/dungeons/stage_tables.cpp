/*
 * Finds areas, dungeons and enemy packs, and counts the star missions of a set of stages. Area and
 * dungeon queries select rows by a column, and the stages before or after another come from the
 * links in the rows, not from the order of ids. Enemy packs are also indexed by group in a single
 * shared container, which a step chained to their table's registration fills. Group lookups
 * therefore depend on that step having run, while a lookup by pack id goes straight to the table.
 */
#include "data/dungeons/stage_tables.h"

#include "base/format.h"
#include "data/loader/table_registry.h"
#include "foundation/debug.h"

namespace {

// Each listed mission counts as one star, cleared or not: stages with 3 and 2 missions give 5.
int CountStarMissions(const RowList<CDungeonTemplet>& dungeons) {
    int count = 0;
    for (const Row<CDungeonTemplet> dungeon : dungeons) count += int(dungeon->ClearMissionIDList.size());
    return count;
}

// Serves both group ids and pack ids, so the number in the log may be either.
void LogMissingSpawn(int id) { CDebug::LogError(Format("SpawnTemplet not Found!! [{0}]", id)); }

}  // namespace

void StageTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, AreaTemplet);
    FRESH_TABLE(tables, AreaRewardTemplet);
    FRESH_TABLE(tables, DungeonTemplet);
    FRESH_TABLE(tables, DungeonMissionTemplet);
    // The index is built from the table's rows, so it has to be rebuilt after them. The step
    // captures this object, which must still exist when it runs.
    FRESH_TABLE(tables, DungeonSpawnTemplet).Then([this] {
        CDungeonSpawnTempletContainer::Instance().Initialize(m_dicDungeonSpawnTemplet);
    });
}

RowList<CAreaTemplet> StageTables::GetAllAreaTempletFromGroup(AREA_GROUP_TYPE type) const {
    return m_dicAreaTemplet.Where(&CAreaTemplet::AreaGroupType, type);
}

RowList<CAreaTemplet> StageTables::GetAllAreaTempletFromGroup(AREA_GROUP_TYPE type, int seasonID) const {
    return m_dicAreaTemplet.Where(
        [&](const CAreaTemplet& row) { return row.AreaGroupType == type && row.SeasonID == seasonID; });
}

RowList<CAreaRewardTemplet> StageTables::GetAreaRewardTemplet(int areaID) const {
    return m_dicAreaRewardTemplet.Where(&CAreaRewardTemplet::ID, areaID);
}

RowList<CDungeonTemplet> StageTables::GetDungeonTemplets(int areaID) const {
    return m_dicDungeonTemplet.Where(&CDungeonTemplet::AreaID, areaID);
}

// Follows the link backwards: if stage 101 has NextOpenDungeonID 102, asking for 102 gives 101.
// Null when no stage leads to it.
Row<CDungeonTemplet> StageTables::GetPrevDungeonTemplet(int id) const {
    return m_dicDungeonTemplet.First(&CDungeonTemplet::NextOpenDungeonID, id);
}

RowList<CDungeonTemplet> StageTables::GetClearDungeonTemplets(int id) const {
    return m_dicDungeonTemplet.Where(&CDungeonTemplet::ClearDungeonID, id);
}

RowList<CDungeonTemplet> StageTables::GetSideStoryDungeonTemplets(int sideStoryID) const {
    // 0 marks a stage without a side story, so asking for 0 must give nothing instead of all those
    // stages.
    return m_dicDungeonTemplet.Where(
        [&](const CDungeonTemplet& row) { return sideStoryID != 0 && row.SideStoryID == sideStoryID; });
}

// Takes the area's first row in the table and returns the stage that must be cleared before it.
// The order of the rows thus decides which stage counts as the area's entrance.
Row<CDungeonTemplet> StageTables::GetBeforeDungeonTempletFromArea(int areaID) const {
    const Row<CDungeonTemplet> first = m_dicDungeonTemplet.First(&CDungeonTemplet::AreaID, areaID);
    return first ? GetDungeonTemplet(first->ClearDungeonID) : nullptr;
}

int StageTables::GetAreaIDFromDungeonID(int dungeonID) const {
    const Row<CDungeonTemplet> dungeon = GetDungeonTemplet(dungeonID);
    return dungeon ? dungeon->AreaID : 0;
}

int StageTables::GetDungeonTotalMissionCountFromArea(int areaID) const {
    return CountStarMissions(GetDungeonTemplets(areaID));
}

int StageTables::GetDungeonTotalMissionCountFromSideStory(int sideStoryID) const {
    return CountStarMissions(m_dicDungeonTemplet.Where(&CDungeonTemplet::SideStoryID, sideStoryID));
}

CDungeonSpawnTempletContainer& CDungeonSpawnTempletContainer::Instance() {
    static CDungeonSpawnTempletContainer instance;
    return instance;
}

void CDungeonSpawnTempletContainer::Initialize(const Table<CDungeonSpawnTemplet>& spawns) {
    m_SpawnTempletDic.Rebuild(spawns, &CDungeonSpawnTemplet::GroupID);
}

// A missing group is logged but does not stop the lookup, so callers have to cope with an empty
// list, as GetSpawnTempletGroup does.
const RowList<CDungeonSpawnTemplet>& CDungeonSpawnTempletContainer::GetSpawnTempletGroupList(int groupID) const {
    if (!m_SpawnTempletDic.Contains(groupID)) LogMissingSpawn(groupID);
    return m_SpawnTempletDic.Find(groupID);
}

Row<CDungeonSpawnTemplet> CDungeonSpawnTempletContainer::GetSpawnTempletGroup(int groupID) const {
    const RowList<CDungeonSpawnTemplet>& group = GetSpawnTempletGroupList(groupID);
    return group.empty() ? nullptr : group.front();
}

// Takes the id of one pack, not of a group, and does not use the index. A missing pack is logged
// and returned as null.
Row<CDungeonSpawnTemplet> CDungeonSpawnTempletContainer::GetSpawnTemplet(int spawnID) const {
    const Row<CDungeonSpawnTemplet> spawn = StageTables::Instance().GetDungeonSpawnTemplet(spawnID);
    if (!spawn) LogMissingSpawn(spawnID);
    return spawn;
}
