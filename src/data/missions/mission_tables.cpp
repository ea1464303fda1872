/*
 * Answers lookups over the content task, mission, mission task and guide tables, and gives some of
 * their records the methods that need more than one column. RegisterTables hands the tables to the
 * registry, and the getters then read them: Find goes by id, First gives one matching row, and
 * Where gives a list of matches. Control also runs the other way, since the CBaseTaskTemplet
 * accessors go back through MissionTables::Instance() to reach the content task behind their
 * ContentTaskID. Those accessors therefore depend on the content task table being filled before
 * they are called.
 */
#include "data/missions/mission_tables.h"

#include "base/format.h"
#include "data/loader/table_registry.h"
#include "data/splitter.h"
#include "foundation/debug.h"

#include <algorithm>

namespace {

// The value of CGuideTemplet::Type that GetTopMenuGuideTemplet searches for.
constexpr uint8_t TopMenuGuideType = 2;

// Returns a copy, because the fallback is a temporary that no reference could outlive. An unknown
// id is logged and gives a row whose two condition values are -1 and whose other fields keep their
// defaults, so callers need no null check.
CContentTaskTemplet ContentTaskOrNone(int id) {
    if (const auto task = MissionTables::Instance().GetContentTaskTemplet(id)) return *task;
    CDebug::LogError(Format("Not found templet. ID : {0}", id));
    return {.ConditionValue = -1, .ConditionValue2 = -1};
}

}  // namespace

// Each of these three accessors makes its own lookup, so reading all three for an unknown
// ContentTaskID logs the error three times.
CONTENT_TASK_TYPE CBaseTaskTemplet::ContentTaskType() const { return ContentTaskOrNone(ContentTaskID).ContentTaskType; }

int CBaseTaskTemplet::ConditionValue() const { return ContentTaskOrNone(ContentTaskID).ConditionValue; }

int CBaseTaskTemplet::ConditionValue2() const { return ContentTaskOrNone(ContentTaskID).ConditionValue2; }

// Tests membership in the row's list, so a row with an empty list matches no mode.
bool CGuideQuestGroupTemplet::IsMatchDungeonMode(DUNGEON_MODE mode) const {
    return std::ranges::count(DungeonModeList, mode) > 0;
}

bool CGuideQuestGroupTemplet::IsMatchDungeonPlayMode(DUNGEON_PLAY_MODE mode) const {
    return std::ranges::count(DungeonPlayModeList, mode) > 0;
}

void CGuideTemplet::SetDescriptionNameID(std::string_view keys) {
    DescriptionNameIDList = CSplitter::Split<std::string>(keys);
    // The symbols are appended one by one, so without this a second call would keep the old ones
    // in front. Clearing keeps both lists the same length, with symbol i made from key i.
    DescriptionNameIDSymbolList.clear();
    for (const std::string& key : DescriptionNameIDList) DescriptionNameIDSymbolList.emplace_back(key);
}

void MissionTables::RegisterTables(TableRegistry& tables) {
    // Both bases have a method of this same name, which this one hides, so the calls must be
    // qualified; an unqualified call would come back here.
    BattlePassTables::RegisterTables(tables);
    ContentLockTables::RegisterTables(tables);
    FRESH_TABLE(tables, ContentTaskTemplet);
    FRESH_TABLE(tables, MissionTemplet);
    FRESH_TABLE(tables, MissionTaskTemplet);
    FRESH_TABLE(tables, GuideQuestGroupTemplet);
    FRESH_TABLE(tables, GuideCategoryTemplet);
    FRESH_TABLE(tables, GuideTemplet);
}

Row<CContentTaskTemplet> MissionTables::GetContentTaskTemplet(int id) const { return m_dicContentTaskTemplet.Find(id); }

RowList<CContentTaskTemplet> MissionTables::GetContentTaskTempletByType(CONTENT_TASK_TYPE type) const {
    return m_dicContentTaskTemplet.Where(&CContentTaskTemplet::ContentTaskType, type);
}

// Keeps the rows of the category with a level from 1 up to the account's, then takes the highest.
// With rows at levels 1, 10 and 20, an account at level 15 gets the row of 10. An account level
// below 1 leaves no candidates.
Row<CMissionTemplet> MissionTables::GetMissionTemplet(MISSION_CATEGORY_TYPE category, int accountLevel) const {
    const auto reached = m_dicMissionTemplet.Where([&](const CMissionTemplet& row) {
        return row.MissionCategoryType == category && row.Level > 0 && row.Level <= accountLevel;
    });
    return MaxBy(reached, &CMissionTemplet::Level);
}

Row<CMissionTaskTemplet> MissionTables::GetMissionTaskTemplet(int id) const { return m_dicMissionTaskTemplet.Find(id); }

RowList<CMissionTaskTemplet> MissionTables::GetMissionTaskTemplets(MISSION_CATEGORY_TYPE category) const {
    return m_dicMissionTaskTemplet.Where(&CMissionTaskTemplet::MissionCategoryType, category);
}

// Both columns must match, so a group number that is also used under another category does not
// bring in that category's tasks.
RowList<CMissionTaskTemplet> MissionTables::GetMissionTaskTemplets(MISSION_CATEGORY_TYPE category, int groupID) const {
    return m_dicMissionTaskTemplet.Where(
        [&](const CMissionTaskTemplet& row) { return row.MissionCategoryType == category && row.GroupID == groupID; });
}

// Gives a single row rather than the whole group, and searches TaskGroupID, which is a separate
// column from the GroupID used by the list getters.
Row<CMissionTaskTemplet> MissionTables::GetMissionTaskTempletGroup(int taskGroupID) const {
    return m_dicMissionTaskTemplet.First(&CMissionTaskTemplet::TaskGroupID, taskGroupID);
}

// Matches on GroupID alone, so tasks of different categories that share the number come back
// together.
RowList<CMissionTaskTemplet> MissionTables::GetPackageMissionTaskTemplets(int groupID) const {
    return m_dicMissionTaskTemplet.Where(&CMissionTaskTemplet::GroupID, groupID);
}

Row<CGuideQuestGroupTemplet> MissionTables::GetGuideQuestUITemplet(int id) const {
    return m_dicGuideQuestGroupTemplet.Find(id);
}

const Table<CGuideQuestGroupTemplet>& MissionTables::GetGuideQuestUITemplets() const {
    return m_dicGuideQuestGroupTemplet;
}

Row<CGuideQuestGroupTemplet> MissionTables::GetGuideQuestUITempletByCategory(MISSION_CATEGORY_SUB_TYPE category) const {
    return m_dicGuideQuestGroupTemplet.First(&CGuideQuestGroupTemplet::MissionCategorySubType, category);
}

// The mode is looked for inside each row's list, hence the predicate instead of a plain column
// match. If two rows list the same mode, only the first is given.
Row<CGuideQuestGroupTemplet> MissionTables::GetGuideQuestUITempletByDungeonMode(DUNGEON_MODE mode) const {
    return m_dicGuideQuestGroupTemplet.First(
        [&](const CGuideQuestGroupTemplet& row) { return row.IsMatchDungeonMode(mode); });
}

Row<CGuideQuestGroupTemplet> MissionTables::GetGuideQuestUITempletByDungeonPlayMode(DUNGEON_PLAY_MODE mode) const {
    return m_dicGuideQuestGroupTemplet.First(
        [&](const CGuideQuestGroupTemplet& row) { return row.IsMatchDungeonPlayMode(mode); });
}

Row<CGuideTemplet> MissionTables::GetGuideTemplet(int id) const { return m_dicGuideTemplet.Find(id); }

RowList<CGuideTemplet> MissionTables::GetGuideTemplets(int groupID) const {
    return m_dicGuideTemplet.Where(&CGuideTemplet::GroupID, groupID);
}

Row<CGuideCategoryTemplet> MissionTables::GetGuideCaetgoryTemplet(int id) const {
    return m_dicGuideCategoryTemplet.Find(id);
}

const Table<CGuideCategoryTemplet>& MissionTables::GetGuideCaetgoryTemplets() const {
    return m_dicGuideCategoryTemplet;
}

Row<CGuideTemplet> MissionTables::GetTopMenuGuideTemplet() const {
    return m_dicGuideTemplet.First(&CGuideTemplet::Type, TopMenuGuideType);
}
