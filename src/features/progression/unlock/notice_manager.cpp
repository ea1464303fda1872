/*
 * Keeps what the server says about closed contents, arena hours, shop entries and broadcast
 * notices, and answers questions about them. Each Set method replaces its list, while ShowData
 * adds to the notices and starts the routine that shows them in rounds. Lock items that ask before
 * the first list of locks arrives are remembered and told to check again once it does. Locks and
 * hours are compared with the server time at each question, so they begin and end without a new
 * message.
 */
#include "features/progression/unlock/notice_manager.h"

#include "features/event_dungeons/event_boss.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/language.h"
#include "foundation/singleton.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/server_dates.h"
#include "ui/controls/content_lock_item.h"

#include <algorithm>
#include "data/dungeons/event_dungeon_tables.h"
#include "ui/dialogs/system_message.h"
#include "ui/framework/ui_manager.h"

namespace {

using LockCondition = SEVER_CONTENT_LOCK_CONDITION_TYPE;

// A game started again hears the service's locks and notices afresh.
const ResetHook s_ClearNotices([] {
    // The test keeps a reset from reaching for a manager that does not exist.
    if (!CNoticeManager::IsNull()) CNoticeManager::Instance()->ClearNoticeData();
});

bool IsNoticeCurrent(const WSNoticeData& notice) {
    if (notice.StartTime.empty() || notice.EndTime.empty()) return false;
    // True for an empty message as well as for one of blanks only. The text is still encoded at
    // this point.
    if (notice.Message.find_first_not_of(" \t\r\n") == std::string::npos) return false;

    const DateTime now = CPlayer::ServerTime_RealTime();
    // Both ends belong to the period.
    return ParseServerDate(notice.StartTime) <= now && now <= ParseServerDate(notice.EndTime);
}

/// The opening hours are compared with the server time as the server writes them, without a change of zone.
DateTime ParseAsWritten(const std::string& time) {
    const DateTime date = CExtension::ParseDateTime(time);
    // Max is replaced by Min. As an end, that leaves a period that is already over; as a start,
    // one that has already begun.
    return date == DateTime::Max() ? DateTime::Min() : date;
}

bool IsAtMidnight(const std::string& time) {
    const DateTime date = ParseServerDate(time);
    // Only hours and minutes are looked at, so the date and the seconds make no difference.
    return date.Hour() == 0 && date.Minute() == 0;
}

}  // namespace

bool CContentLockServer::GetIsLock() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The start belongs to the lock and the end does not: from 10:00 to 12:00 it holds at 10:00
    // and no longer at 12:00. Once a call has seen the end, m_bEndTime stays set, and the lock
    // does not return even if the clock goes back.
    if (m_bEndTime || now < m_StartDateTime) return false;

    m_bEndTime = m_EndDateTime <= now;
    return !m_bEndTime;
}

CNoticeCheckDataBuilder& CNoticeCheckDataBuilder::SetMenuState(MENU_STATE menu) {
    m_Data.m_MenuState = menu;
    // Returns the builder itself so that calls can be chained.
    return *this;
}

CNoticeCheckDataBuilder& CNoticeCheckDataBuilder::SetValue(int value) {
    m_Data.m_Value = value;
    return *this;
}

void CNoticeManager::SetContentLockDatas(const std::optional<std::vector<WSContentLockData>>& locks) {
    m_ContentLockDatas.clear();
    // The old locks are already gone here, but nothing is marked as received, so waiting items go
    // on waiting.
    if (!locks) return;

    const DateTime now = CPlayer::ServerTime_RealTime();
    for (const WSContentLockData& lock : *locks) {
        CDebug::LogFormat("{0},{1},{2},{3},{4}", lock.ContentLockID, lock.LockType, lock.StartTime, lock.EndTime,
                          lock.Status);
        if (lock.StartTime.empty() || lock.EndTime.empty()) continue;

        const DateTime end = ParseServerDate(lock.EndTime);
        // A lock that ends exactly now is kept, but GetIsLock already treats it as over.
        if (end < now) continue;
        m_ContentLockDatas.push_back(
            {CONTENT_LOCK_TYPE(lock.ContentLockID), LockCondition(lock.Status), ParseServerDate(lock.StartTime), end});
    }

    // Reports the time and the number of locks only when none of them concerns the real-time
    // arena.
    if (std::ranges::count(m_ContentLockDatas, CONTENT_LOCK_TYPE::PVP_REAL_TIME,
                           &CContentLockServer::m_eContentLockType) == 0)
        CDebug::FirebaseLog(Format("ServerTime : {0}, Count : {1}", now, int(m_ContentLockDatas.size())));

    // Has to be set before the items are called, so that one asking again through GetOpenCondition
    // gets a real answer instead of being queued once more.
    m_bInitContentLock = true;
    // The list is emptied before the loop, so an item that changes it while being called does not
    // disturb the iteration.
    for (const auto& item : std::exchange(m_WaitCheckingObjectList, {})) {
        if (item) item->CheckOpen();
    }
}

LockCondition CNoticeManager::GetConditionLockCondition(CONTENT_LOCK_TYPE type) const {
    for (const CContentLockServer& lock : m_ContentLockDatas) {
        // The first running lock in the server's order wins when several cover the same content.
        // Those not yet begun or already over are passed by.
        if (lock.m_eContentLockType == type && lock.GetIsLock()) return lock.m_eServerContentLockConditionType;
    }
    return LockCondition::Normal;
}

bool CNoticeManager::IsEnableOpenContent(CONTENT_LOCK_TYPE type) const {
    // Conditions other than these two leave the content open.
    return !IsAnyOf(GetConditionLockCondition(type), LockCondition::Lock, LockCondition::Hide);
}

bool CNoticeManager::IsAnyLockContent() const {
    // Looks only at the time, so a lock of any condition counts, even one that leaves its content
    // open.
    return std::ranges::any_of(m_ContentLockDatas, &CContentLockServer::GetIsLock);
}

LockCondition CNoticeManager::GetOpenCondition(Handle<CUIContentLockActiveCheckItem> item) {
    // Until the locks are known, the item is treated as open and queued for another check.
    if (!m_bInitContentLock) {
        m_WaitCheckingObjectList.push_back(item);
        return LockCondition::Normal;
    }
    return GetConditionLockCondition(item->m_eContentLockType);
}

void CNoticeManager::SetMatchLockDatas(const std::vector<WSMatchOpenData>& hours) {
    m_PvpContentLockDatas.clear();

    // One entry from midnight to midnight is enough to mean all day. The list then stays empty,
    // which IsEnablePvpOpen reads as open at any time.
    const bool isAllDay = std::ranges::any_of(
        hours, [](const WSMatchOpenData& open) { return IsAtMidnight(open.StartTime) && IsAtMidnight(open.EndTime); });
    CDebug::Log(isAllDay ? "ignorelock? : True" : "ignorelock? : False");
    if (isAllDay) return;

    for (const WSMatchOpenData& open : hours) {
        // These entries mark when the arena is open, not when it is closed, so they are read by
        // IsEnablePvpOpen and not by GetIsLock. Hours from 18:00 to 22:00 give two entries, one
        // for each type.
        for (const auto type : {CONTENT_LOCK_TYPE::PVP_REAL_TIME, CONTENT_LOCK_TYPE::PVP_REAL_TIME_FRIENDLY})
            m_PvpContentLockDatas.push_back(
                {type, LockCondition::Lock, ParseAsWritten(open.StartTime), ParseAsWritten(open.EndTime)});
    }
}

bool CNoticeManager::IsEnablePvpOpen(CONTENT_LOCK_TYPE type) const {
    if (!IsAnyOf(type, CONTENT_LOCK_TYPE::PVP_REAL_TIME, CONTENT_LOCK_TYPE::PVP_REAL_TIME_FRIENDLY)) return false;
    // No hours at all means no limit.
    if (m_PvpContentLockDatas.empty()) return true;

    const DateTime now = CPlayer::ServerTime_RealTime();
    return std::ranges::any_of(m_PvpContentLockDatas, [&](const CContentLockServer& open) {
        // Unlike the end of a lock, the end of the opening hours still belongs to them.
        return open.m_eContentLockType == type && open.m_StartDateTime <= now && now <= open.m_EndDateTime;
    });
}

void CNoticeManager::ShowData(const std::vector<WSNoticeData>& notices) {
    std::vector<WSNoticeData> current;
    std::ranges::copy_if(notices, std::back_inserter(current), IsNoticeCurrent);

    int language = int(COption::LanguageType());
    // The choice is made for the whole batch: if no current notice is in the player's language,
    // the English ones are taken.
    if (std::ranges::count(current, language, &WSNoticeData::Language) == 0)
        language = int(COption::LANGUAGE_TYPE::ENGLISH);

    for (const WSNoticeData& notice : current) {
        // Notices that have had all their showings stay in the list, so one that is sent again is
        // not shown again until ClearNoticeData.
        if (notice.Language != language || std::ranges::count(m_ShowDatas, notice.NoticeUID, &CNoticeData::m_nUID) > 0)
            continue;

        m_ShowDatas.push_back({.m_nUID = notice.NoticeUID,
                               .m_nRepeateCount = notice.RepeatCount,
                               .m_nIntervalTimeSec = notice.RepeatTime,
                               .m_strContent = CExtension::DecodeBase64(notice.Message),
                               .m_nLifeTime = notice.LifeTime});
    }
    // One routine serves all notices; a running one finds the new entries by itself, as it reads
    // the size again at each step.
    if (!m_ShowNotice) m_ShowNotice = Run(CoShowNotices());
}

Routine CNoticeManager::CoShowNotices() {
    while (std::ranges::any_of(m_ShowDatas, &CNoticeData::m_IsRemainShowCount)) {
        // By index, since notices may arrive during a wait.
        for (size_t index = 0; index < m_ShowDatas.size(); ++index) {
            if (!m_ShowDatas[index].m_IsRemainShowCount()) continue;

            const int lifeTime = m_ShowDatas[index].m_nLifeTime;
            // A life time of 0 or less falls back to the default. With 5, the notice is opened for
            // 5 seconds and the next step follows after 6.
            const float seconds = lifeTime > 0 ? float(lifeTime) : SHOW_TIME_SEC;
            const Handle<CUISystemMessage> broadcast = CUIManager::Instance().GetUI<CUISystemMessage>();
            if (broadcast) broadcast->Open(m_ShowDatas[index].m_strContent, seconds);
            co_await WaitRealSeconds(seconds + 1);
            // The dialog may be gone after the wait, so the handle is tested again.
            const bool isSkipped = broadcast && broadcast->IsSkip();

            // Taken only after the wait, because a notice added meanwhile may move the vector's
            // contents. The count goes up even when no dialog was found, so the loop still comes
            // to an end. A skipped notice gets its full count at once.
            CNoticeData& notice = m_ShowDatas[index];
            notice.m_nShowCount = isSkipped ? notice.m_nRepeateCount : notice.m_nShowCount + 1;
            // The pause between rounds is the first notice's alone, and stays in use after that
            // one has run out.
            if (index == 0) m_fIntervalTime = float(notice.m_nIntervalTimeSec);
        }
        co_await WaitRealSeconds(m_fIntervalTime);
    }
}

void CNoticeManager::SetShopIgnore(std::vector<WSShopIgnore> list) { m_ShopIgnoreList = std::move(list); }

bool CNoticeManager::IsShopLocked(PRODUCT_CATEGORY category) const {
    const auto entry = std::ranges::find(m_ShopIgnoreList, category, &WSShopIgnore::ProductCategory);
    // Goes by the first entry for the category, and only a state of 1 locks it.
    return entry != m_ShopIgnoreList.end() && entry->State == 1;
}

bool CNoticeManager::IsShopLocked(int productID) const {
    return std::ranges::any_of(
        m_ShopIgnoreList, [&](const WSShopIgnore& entry) { return std::ranges::count(entry.PIDList, productID) > 0; });
}

bool CNoticeManager::IsNotice(const std::optional<CNoticeCheckData>& check) const {
    if (!check) return false;

    switch (check->m_MenuState) {
        case MENU_STATE::EVENT_DUNGEON:
            return CMissionManager::Instance().CheckEventMissionNoti(check->m_Value,
                                                                     MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON);
        case MENU_STATE::EVENT_BOSS_DUNGEON: return CPlayer::EventBoss().IsNoti();
        case MENU_STATE::RUIN_ISLAND: return CDataManager::m_RuinIsland()->IsNotice();
        // Menus without a case of their own are left to the player's general check.
        default: return CPlayer::IsNotice(check->m_MenuState, check->m_Value);
    }
}

bool CNoticeManager::IsEventDungeonArearNotice(int groupID) const {
    const auto chapters = EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(groupID);
    return std::ranges::any_of(chapters, [](const auto chapter) {
        // Only the first area of each chapter is asked. The test for an empty list has to come
        // before front.
        return !chapter->AreaIDList.empty() &&
               CDungeonDataManager::Instance().IsAreaRedDot(chapter->AreaIDList.front());
    });
}

void CNoticeManager::ClearNoticeData() {
    // The routine goes first, since it indexes m_ShowDatas after its waits and must not resume on
    // an emptied list. Leaving the member null lets the next ShowData start a new one.
    std::exchange(m_ShowNotice, nullptr).Stop();
    m_PvpContentLockDatas.clear();
    m_ContentLockDatas.clear();
    m_ShowDatas.clear();
}
