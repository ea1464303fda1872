#pragma once

#include "base/pointers.h"
#include "data/enums/menu_enums.h"
#include "data/missions/content_lock_records.h"
#include "foundation/singleton.h"

#include <string>
#include <vector>

struct CContentLockTemplet;

/// Says whether a content may be entered: the player has to have earned it, and the server must not have closed it.
class CUIContentManager : public Singleton<CUIContentManager> {
public:
    /// Cleared by the developer switch of the login window.
    static inline bool IsEnableLock = true;

    /// Notes what has been earned so far, once until `Release`.
    void Initialize();
    void Release();

    /// Whether the player's progress meets the content's condition right now.
    static bool UpdateLock(CONTENT_LOCK_TYPE type);

    /// Counts everything but the arena as earned.
    static void AllUnLock();

    static bool IsUnLock(CONTENT_LOCK_TYPE type);
    static bool IsUnLock(MENU_STATE menu);

    /// `bChange` is set by the first call that finds the content earned.
    static bool IsUnLock(CONTENT_LOCK_TYPE type, bool& bChange);

    /// Earned, whatever the server says.
    static bool IsUnLockIgnoreAdmin(CONTENT_LOCK_TYPE type);

    /// Call before a dungeon's completion is recorded: only a first clear announces contents.
    static void CheckStart(int dungeonID);

    /// The contents whose opening is to be announced, in order.
    static std::vector<Row<CContentLockTemplet>> IsOpenPopupTemplets(OPEN_CONTENT_CONDITION condition, int value);

    /// What opens the content. May be empty.
    static std::string GetLockText(CONTENT_LOCK_TYPE type);

    /// Tells the player why the content is closed.
    static void LockInfoMessage(CONTENT_LOCK_TYPE type);
    static void LockInfoMessage(MENU_STATE menu);

private:
    bool IsCached(CONTENT_LOCK_TYPE type) const;

    /// The dungeon whose completion is being sent, and whether it had stars before.
    static inline int s_nDungeonId = 0;
    static inline bool s_bDungeonClear = false;
    bool m_bInit = false;
    std::vector<CONTENT_LOCK_TYPE> m_LockInfoList;  ///< What has been found earned; never tested again.
};
