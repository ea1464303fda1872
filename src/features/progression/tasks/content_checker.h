#pragma once

#include "data/missions/mission_records.h"
#include "features/progression/tasks/content_task_manager.h"

#include <optional>

/// The rules of the feed: for each task type, whether a record counts for a task and how much. A checker changes
/// nothing but the record's `ResultValue`, and says no when a row, an entry or an object that it needs is missing.
namespace CContentChecker {

using CheckerTable = std::unordered_map<CONTENT_TASK_TYPE, CContentTaskManager::ContentCheckFunc>;

CheckerTable AllCheckers();

/// False for the types that measure a state: their result replaces the task's value.
bool IsAddValue(CONTENT_TASK_TYPE type);

int TrustLevelOf(const CCharacterData& character);

/// What the checkers' files share.
namespace detail {

CheckerTable ValueCheckers();
CheckerTable DungeonCheckers();
CheckerTable PossessionCheckers();

/// The record counts, with that value; without one it does not.
bool Count(CTaskContents& contents, std::optional<int64_t> value);

std::optional<int> Entry(const CTaskContents& contents, CONTENT_TASK_TYPE type);

/// The record's custom value for the task's own type.
std::optional<int> Entry(const CTaskContents& contents, const CBaseTaskTemplet& task);

/// A condition above 0 has to be met exactly; any other lets everything through.
constexpr bool Filter(int condition, int actual) { return condition <= 0 || condition == actual; }

}  // namespace detail
}  // namespace CContentChecker
