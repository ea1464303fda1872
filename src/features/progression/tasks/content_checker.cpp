/*
 * Joins the checkers for content tasks into one table and gives them shared helpers: Entry looks
 * up what an event reports, and Count turns that into the result.
 */
#include "features/progression/tasks/content_checker.h"

#include "data/missions/mission_records.h"
#include "foundation/collections.h"

namespace CContentChecker {

CheckerTable AllCheckers() {
    CheckerTable checkers = detail::ValueCheckers();
    checkers.merge(detail::DungeonCheckers());
    checkers.merge(detail::PossessionCheckers());
    return checkers;
}

// The types listed here report a current state, which replaces the old value. A new type is added
// up unless it is listed.
bool IsAddValue(CONTENT_TASK_TYPE type) {
    using enum CONTENT_TASK_TYPE;
    return !IsAnyOf(type, CTT_USER_LEVEL, CTT_CHARACTER_STAR, CTT_EXPLORATION_LEVEL, CTT_CHARACTER_TRUST_LEVEL,
                    CTT_CHARACTER_LEVEL_SPECIFIC, CTT_CHARACTER_STAR_SPECIFIC, CTT_BATTLE_TUTORIAL_MISSION_CLEAR,
                    CTT_BUY_PRODUCT_PID, CTT_LIMITED_SHOP_LEVEL, CTT_EVENT_GAME_COLLECT, CTT_ADVENTURE_LEVEL);
}

bool detail::Count(CTaskContents& contents, std::optional<int64_t> value) {
    // Without a value the old ResultValue stays, so it may be read only after a true result.
    if (value) contents.ResultValue = *value;
    return value.has_value();
}

std::optional<int> detail::Entry(const CTaskContents& contents, CONTENT_TASK_TYPE type) {
    const int* value = contents.CustomTask.Find(type);
    // A missing entry stays distinct from an entry of 0, which still counts as a match.
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<int> detail::Entry(const CTaskContents& contents, const CBaseTaskTemplet& task) {
    return Entry(contents, task.ContentTaskType());
}

}  // namespace CContentChecker
