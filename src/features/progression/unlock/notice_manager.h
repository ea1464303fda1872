#pragma once

#include "base/date_time.h"
#include "data/enums/menu_enums.h"
#include "foundation/singleton.h"
#include "net/wire/notice_records.h"
#include "net/wire/shop_records.h"

#include <optional>
#include <string>
#include <vector>

class CUIContentLockActiveCheckItem;

REFLECT_ENUM(SEVER_CONTENT_LOCK_CONDITION_TYPE, int, Normal = -1, Lock = 0, Hide = 1);

/// A period that the server has set for a content.
struct CContentLockServer {
    CONTENT_LOCK_TYPE m_eContentLockType{};
    SEVER_CONTENT_LOCK_CONDITION_TYPE m_eServerContentLockConditionType{};
    DateTime m_StartDateTime;
    DateTime m_EndDateTime;
    mutable bool m_bEndTime = false;

    /// In force now. Once seen to be over it stays over, even if the clock goes back.
    bool GetIsLock() const;
};

/// A broadcast of the server.
struct CNoticeData {
    int m_nUID = 0;
    int m_nRepeateCount = 0;
    int m_nIntervalTimeSec = 0;
    std::string m_strContent;
    int m_nShowCount = 0;
    int m_nLifeTime = 0;  ///< In seconds; 0 for the usual time.

    bool m_IsRemainShowCount() const { return m_nShowCount < m_nRepeateCount; }
};

/// Asks for the red dot of a menu.
struct CNoticeCheckData {
    MENU_STATE m_MenuState{};
    int m_Value = 0;
};

class CNoticeCheckDataBuilder {
public:
    CNoticeCheckDataBuilder& SetMenuState(MENU_STATE menu);
    CNoticeCheckDataBuilder& SetValue(int value);
    CNoticeCheckData Build() const { return m_Data; }

private:
    CNoticeCheckData m_Data;
};

/// What the server has closed for the time being, and the notices that it broadcasts.
class CNoticeManager : public CSingletonBehaviour<CNoticeManager> {
public:
    REFLECT(CNoticeManager)

    /// Replaces the locks. A missing list lifts them all, but does not count as the first list.
    void SetContentLockDatas(const std::optional<std::vector<WSContentLockData>>& locks);

    /// That of the first lock in force.
    SEVER_CONTENT_LOCK_CONDITION_TYPE GetConditionLockCondition(CONTENT_LOCK_TYPE type) const;
    bool IsEnableOpenContent(CONTENT_LOCK_TYPE type) const;
    bool IsAnyLockContent() const;

    /// An item that asks before the first locks have come is told to check again when they do.
    SEVER_CONTENT_LOCK_CONDITION_TYPE GetOpenCondition(Handle<CUIContentLockActiveCheckItem> item);

    /// Replaces the opening hours of real-time battles.
    void SetMatchLockDatas(const std::vector<WSMatchOpenData>& hours);
    bool IsEnablePvpOpen(CONTENT_LOCK_TYPE type) const;

    /// Shows the current notices in the player's language, in turn. One that is known already keeps its count.
    void ShowData(const std::vector<WSNoticeData>& notices);

    void SetShopIgnore(std::vector<WSShopIgnore> list);
    bool IsShopLocked(PRODUCT_CATEGORY category) const;
    bool IsShopLocked(int productID) const;

    bool IsNotice(const std::optional<CNoticeCheckData>& check) const;
    bool IsEventDungeonArearNotice(int groupID) const;

    /// Forgets the locks, the opening hours and the notices.
    void ClearNoticeData();

private:
    static constexpr float SHOW_TIME_SEC = 3;

    Routine CoShowNotices();

    float m_fIntervalTime = 10;
    std::vector<CNoticeData> m_ShowDatas;
    RoutineHandle m_ShowNotice;
    std::vector<CContentLockServer> m_ContentLockDatas;
    std::vector<CContentLockServer> m_PvpContentLockDatas;
    std::vector<Handle<CUIContentLockActiveCheckItem>> m_WaitCheckingObjectList;
    bool m_bInitContentLock = false;
    std::vector<WSShopIgnore> m_ShopIgnoreList;
};
