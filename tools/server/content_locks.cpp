/*
 * Judges a content lock by holding the account's recorded dungeon clears against the dungeon IDs
 * that the lock lists.
 */
#include "server/content_locks.h"

#include "data/missions/content_lock_tables.h"
#include "server/account.h"
#include "server/records.h"

#include <algorithm>

namespace ContentLocks {

bool IsOpen(Account& account, CONTENT_LOCK_TYPE type) {
    if (type == CONTENT_LOCK_TYPE::NONE) return true;
    const auto lock = ContentLockTables::Instance().GetContentLock(type);
    if (!lock || lock->UnLockConditionType != UNLOCK_CONTENT_CONDITION::DUNGEON_CLAER) return true;
    const auto& clears = account.Get<DungeonRunRecord>().Clears;
    // An empty list passes; an ID with no record, or one whose ClearCount is 0, keeps the content
    // shut.
    return std::ranges::all_of(lock->UnLockConditionValueList, [&](int id) {
        const auto clear = std::ranges::find(clears, id, &WSDungeonData::DungeonID);
        return clear != clears.end() && clear->ClearCount > 0;
    });
}

}  // namespace ContentLocks
