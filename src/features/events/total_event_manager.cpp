/*
 * Turns the server's event menu response into the event hub's entries and answers what the hub
 * asks of them: menu rows, banners, red dots and remaining times. `Init` must run first, as it
 * clears and refills the shared lists that every catalogue query walks; the queries work out their
 * answers anew on each call. An entry holds what the server sent, while its table row is looked up
 * again by event id. Red dots pass from the manager to each entry, which asks the mission, mini
 * game, shop or festival system by its event type. Attendance tracks and the list of visited links
 * live in the player's data and are changed from here.
 */
#include "features/events/total_event_manager.h"

#include "data/events/event_tables.h"
#include "data/items/reward_tables.h"
#include "data/shop/product_tables.h"
#include "engine/io/preferences.h"
#include "engine/services/device.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_hub_messages.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/anniversary.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/display/period.h"
#include "ui/display/time_texts.h"

#include <algorithm>
#include <map>

namespace {

using enum MISSION_CATEGORY_TYPE;

DateTime Now() { return CPlayer::ServerTime_RealTime(); }

DateTime ParsePeriodBound(const std::string& text) { return CExtension::ParseDateTime(text, true); }

// Empty slots in the list are skipped, so a list of nulls or an empty list gives false.
bool AnyTaskCompleted(const MissionTasks& tasks) {
    return std::ranges::any_of(
        tasks, [](const auto& task) { return task && task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED; });
}

bool AnyTaskCompleted(MISSION_CATEGORY_TYPE category) {
    return AnyTaskCompleted(CMissionManager::Instance().TasksOf(category));
}

// A category without mission data has no point reward, which keeps its red dot off.
bool HasPointReward(MISSION_CATEGORY_TYPE category) {
    const auto data = CMissionManager::Instance().GetMissionData(category);
    return data && data->IsAnyGetReward();
}

/// The red dot of a mission event, by its mission category.
bool IsMissionNoti(int value) {
    const auto& missions = CMissionManager::Instance();
    const auto category = MISSION_CATEGORY_TYPE(value);
    // The switch is on the raw table number, so a value without a case here shows no red dot even
    // if its category has rewards waiting.
    switch (value) {
        case 4: {
            auto& demiurge = CDemiurgeMissionManager::Instance();
            return demiurge.OpenCheckDemiMission() && demiurge.IsGetRewardMission();
        }
        // One event page covers two categories: the daily tasks with their points, and the points
        // for completing the whole event. A reward in either lights the dot.
        case 6:
            return AnyTaskCompleted(MCT_EVENT_DAILY) || HasPointReward(MCT_EVENT_DAILY) ||
                   HasPointReward(MCT_EVENT_COMPLETE);
        case 8: return AnyTaskCompleted(MCT_ATTENDANCE) || HasPointReward(MCT_ATTENDANCE);
        case 12:
        case 18:
        case 27:
        case 28:
        case 29:
        case 30: return missions.IsGetRewardMission(category);
        case 13:
        case 15:
        case 53: return AnyTaskCompleted(category);
        case 32: return AnyTaskCompleted(CWorldBossMissionManager::Instance().GetMissionTaskDatas());
        case 37:
        case 38:
            return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MONADGATE) && CMonadGateData::ShowRedDotMission();
        case 43:
        case 44:
            return CTotalEventManager::Instance().IsArcadeGameOpen() &&
                   AnyTaskCompleted(missions.GetArcadeMission(category));
        // Both values look at the tasks of category 57, so the two pages light up and go dark
        // together.
        case 57:
        case 58:
            return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::SINGULARITY) &&
                   AnyTaskCompleted(MISSION_CATEGORY_TYPE(57));
        default: return false;
    }
}

/// Today's window of a time reward, from its hours; an end of 24 is the next midnight.
bool IsTimeRewardOpen(const CEventTimeRewardTemplet& reward, DateTime now) {
    // Hours are counted from midnight of the server's day. With hours 12 and 14, 12:00:00 is
    // inside and 14:00:00 is not. The start must be the smaller hour: 22 and 2 would put the end
    // before the start on the same day, and the window would never open.
    const DateTime today = now.Date();
    const DateTime start = today.AddHours(CExtension::ParseInt(reward.StartTime));
    const DateTime end = today.AddHours(CExtension::ParseInt(reward.EndTime));
    return start <= now && now < end;
}

// Takes the list by value, so sorting leaves the caller's list as it was unless it was moved in.
// `key` picks the field to sort by, and entries with equal keys keep their order.
std::vector<Shared<CTotalEventData>> SortedBy(std::vector<Shared<CTotalEventData>> entries,
                                              int CTotalEventData::* key) {
    std::ranges::stable_sort(entries, {}, [key](const auto& entry) { return (*entry).*key; });
    return entries;
}

}  // namespace

// An entry

CTotalEventData::CTotalEventData(const WSEventUISubCategoryData* sub, const WSEventUIBannerCategoryData* banner) {
    // A menu entry comes first: with both records given, title, period and event id come from
    // `sub`, and the banner adds just its picture, link and sort in the last block. With neither,
    // the entry keeps its defaults.
    if (sub) {
        const auto row = EventTables::Instance().GetEventUITemplet(sub->EventID);
        std::string startText = sub->StartTime;
        std::string endText = sub->EndTime;
        if (row) {
            m_nEventType = row->EventType;
            m_nEventValue = row->EventValue;
            // The server's picture address wins; the table's is the fallback when the server's
            // text comes out empty.
            m_BGImageURL = CExtension::GetEventString(sub->BgURL);
            if (m_BGImageURL.empty()) m_BGImageURL = row->BGImage;
        }
        m_nID = sub->EventID;
        m_nCategory = sub->MainCategoryUID;
        m_bHideOnRewarded = sub->Status == 2;
        m_nSort = sub->Sort;
        m_StartDateTime = ParsePeriodBound(startText);
        m_EndDateTime = ParsePeriodBound(endText);
        // This has to follow the parsing of the server's period, since it replaces both bounds.
        if (row && row->EventType == EVENT_TYPE::ET_MISSION && row->EventValue == int(MCT_WORLD_BOSS)) {
            // The world boss's own season decides; without one the entry is never in time.
            m_bWorldBoss = true;
            auto& worldBoss = CPlayer::WorldBoss();
            const bool open = worldBoss.IsOpen() && worldBoss.m_CurrentWorldBossTemplet;
            m_StartDateTime = open ? worldBoss.m_CurrentWorldBossTemplet->StartDateTime : DateTime::Min();
            m_EndDateTime = open ? worldBoss.m_CurrentWorldBossTemplet->RewardDateTime : DateTime::Min();
        }
        m_strTitle = CExtension::GetEventString(sub->Title, true);
        m_nEventUID = sub->SubCategoryUID;
        m_bShowNew = sub->IsNew == 1;
    } else if (banner) {
        // A banner alone sets neither category nor event type and value. Category 0 keeps it out
        // of the main menu, and it can still be listed among the banners.
        m_nEventUID = banner->BannerCategoryUID;
        m_nID = banner->EventID;
        m_nSort = banner->Sort;
        m_StartDateTime = ParsePeriodBound(banner->StartTime);
        m_EndDateTime = ParsePeriodBound(banner->EndTime);
        m_strTitle = CExtension::GetEventString(banner->Title, true);
        m_bShowNew = banner->IsNew == 1;
    }
    // Runs for a banner alone and for an entry with a banner. It is the one place that sets
    // `m_LinkURL`, so that field holding a value, even an empty text, tells that the entry has a
    // banner.
    if (banner) {
        m_nBannerSort = banner->Sort;
        m_BannerImageURL = CExtension::GetEventString(banner->BannerURL);
        m_LinkURL = CExtension::GetEventString(banner->LinkURL);
        m_nBannerUID = banner->BannerCategoryUID;
        // Content that names no menu state leaves the target at `NONE`.
        if (const auto menu = ParseEnum<MENU_STATE>(banner->Content, true)) m_eMoveMenueState = *menu;
    }
}

Row<CEventUITemplet> CTotalEventData::EventUITemplet() const {
    return EventTables::Instance().GetEventUITemplet(m_nID);
}

bool CTotalEventData::IsEnableTimeCheck(DateTime time) const {
    return m_bIgnoreTimeCheck || (m_StartDateTime <= time && time < m_EndDateTime);
}

// Differs from `IsEnableTimeCheck` at the very end: for an entry ending at 12:00:00, this still
// holds at 12:00:00 while the other has turned false. Menu and banner lists use the other, red
// dots and the open checks use this one.
bool CTotalEventData::IsVaildTime() const {
    const DateTime now = Now();
    return m_bIgnoreTimeCheck || (m_StartDateTime <= now && now <= m_EndDateTime);
}

std::string CTotalEventData::GetRemainTimeText() const { return CUtilUI::GetRemainTimeText(m_EndDateTime - Now()); }

std::string CTotalEventData::NewIconKey(int64_t eventUID) { return Format("IsNewEvent{0}", eventUID); }

// The server's flag is needed as well as the device's: any stored value but 0 under this event's
// key turns the icon off.
bool CTotalEventData::GetIsActiveNewIcon() const {
    return m_bShowNew && Preferences().GetInt(NewIconKey(m_nEventUID)) == 0;
}

// Entries out of their period, and those whose id has no table row, never show a dot. An event
// type without a case below gives false too.
bool CTotalEventData::GetIsNoti() const {
    const auto row = EventUITemplet();
    if (!IsVaildTime() || !row) return false;
    const DateTime now = Now();
    switch (row->EventType) {
        case EVENT_TYPE::ET_MISSION: return IsMissionNoti(row->EventValue);
        case EVENT_TYPE::ET_TIMEREWARD:
            // Looks through every time reward of the table and not just one tied to this entry: a
            // single one that is open at this hour and not yet taken is enough.
            return std::ranges::any_of(EventTables::Instance().GetTimeRewardEventTemplets(), [&](const auto& reward) {
                return !CTotalEventManager::Instance().GetIsAlreadyGetRewardHotTimeReward(reward->ID) &&
                       IsTimeRewardOpen(*reward, now);
            });
        case EVENT_TYPE::ET_MINI_GAME: {
            const auto game = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE(m_nEventValue));
            return game && game->IsNotice();
        }
        case EVENT_TYPE::ET_ARCADE_SHOP: return CTotalEventManager::Instance().IsAcadeShopNoti();
        case EVENT_TYPE::ET_FESTIVAL: return CPlayer::AnniversaryFestival().IsNoti();
        default: return false;
    }
}

// A link red dot

CLinkRedDotEventData::CLinkRedDotEventData(const WSEventUILinkRedDotData& record)
    : RedDotUID(record.RedDotUID),
      LinkURL(record.LinkURL),
      StartTime(ParsePeriodBound(record.StartTime)),
      EndTime(ParsePeriodBound(record.EndTime)),
      Status(record.Status),
      Items(record.Items) {}

bool CLinkRedDotEventData::IsOpen() const {
    const DateTime now = Now();
    return Status == 1 && StartTime < now && now < EndTime;
}

// The player's list of visited links is the record of rewards taken, so a link leaves this state
// as soon as `Visit` adds its id.
bool CLinkRedDotEventData::IsEnableReward() const {
    return IsOpen() && std::ranges::count(CPlayer::LinkRedDotRewardList, RedDotUID) == 0;
}

std::string CLinkRedDotEventData::GetURL() const {
    // Tries the player's language, then English. A missing or blank address counts as none, and
    // when both fail the address comes from the text table. For an English player the same entry
    // is simply tried twice.
    for (const int language : {int(COption::LanguageType()), int(COption::LANGUAGE_TYPE::ENGLISH)}) {
        if (const auto* url = LinkURL.Find(language); url && !IsBlank(*url)) return *url;
    }
    return GetML("SYS_DISCORD_ADDRESS");
}

// Adds the id before opening the page, so the red dot goes out without waiting for new data from
// the server. The check keeps the id from entering the list twice, as this also runs on later
// visits.
void CLinkRedDotEventData::Visit(const std::string& url) const {
    if (std::ranges::count(CPlayer::LinkRedDotRewardList, RedDotUID) == 0)
        CPlayer::LinkRedDotRewardList.push_back(RedDotUID);
    // Only http and https addresses open.
    Device::Get().OpenUrl(url);
}

void CLinkRedDotEventData::OpenURL(std::function<void()> onGetReward) const {
    const std::string url = GetURL();
    // The reward was taken earlier: the page opens at once, no request is sent and `onGetReward`
    // is not called.
    if (std::ranges::count(CPlayer::LinkRedDotRewardList, RedDotUID) > 0) {
        Visit(url);
        return;
    }
    CWebREQ_EventUILinkRedDotRewardReceive request;
    request.RedDotUID = std::to_string(RedDotUID);
    // The callback holds a copy of this object, because the original sits in a list that `Init`
    // clears and may be gone when the answer arrives. The address is captured too, so the page
    // opened is the one chosen at the click even if the language changes meanwhile. The page opens
    // first, then the caller is told.
    CNetwork::Request(request, [self = *this, url,
                                onGetReward = std::move(onGetReward)](Shared<CWebRES_EventUILinkRedDotRewardReceive>) {
        self.Visit(url);
        if (onGetReward) onGetReward();
    });
}

// The catalogue

void CTotalEventManager::Init(const CWebRES_EventUIInfo& info) {
    m_LobbyBannerPopupDataList.clear();
    m_bHideDataDone = false;
    m_CategoryList.clear();
    for (const auto& category : info.MainCategoryList) {
        m_CategoryList.push_back(
            {category.MainCategoryUID, CExtension::GetEventString(category.Title, true), category.Sort});
    }
    // Categories with equal sort values stay in the order the server sent them.
    std::ranges::stable_sort(m_CategoryList, {}, &CTotalEventCategoryData::m_Sort);

    m_Datas.clear();
    for (const auto& sub : info.SubCategoryList) {
        const auto row = EventTables::Instance().GetEventUITemplet(sub.EventID);
        // An event id unknown to the tables is dropped, so an entry made from a menu record has a
        // row at this point.
        if (!row) continue;
        // This test also changes the player's attendance: it may set an expiry time or create a
        // track. It therefore runs once for each attendance record, and before the validation
        // below.
        if (row->EventType == EVENT_TYPE::ET_ATTENDANCE && !KeepAttendance(sub, row->EventValue)) continue;
        // The first banner with the same event id is joined to the entry; without one the entry is
        // made with a null banner.
        const auto banner =
            std::ranges::find(info.BannerCategoryList, sub.EventID, &WSEventUIBannerCategoryData::EventID);
        m_Datas.push_back(
            MakeShared<CTotalEventData>(&sub, banner == info.BannerCategoryList.end() ? nullptr : &*banner));
    }

    // Comes after the loop above, because that loop may create tracks or set their expiry from the
    // menu's period, and the schedule table has the last word on whether they are still valid.
    for (int type = int(ATTENDANCE_TYPE::ATT_EVENT_1); type <= int(ATTENDANCE_TYPE::ATT_EVENT_6); ++type)
        ValidateEventAttendance(type);

    for (const auto& banner : info.BannerCategoryList) {
        // Banners of this type go to the lobby popup list alone, and just while their period is
        // valid; they never join `m_Datas`.
        if (banner.EventType == 3) {
            if (banner.IsVaildTime())
                m_LobbyBannerPopupDataList.push_back(MakeShared<CTotalEventData>(nullptr, &banner));
            continue;
        }
        // Skips banners already joined to an entry. Suppose banners 7 and 8 both carry event 100:
        // the menu entry took 7, the first found, so 7 is known here and 8 becomes an entry of its
        // own.
        const bool known = std::ranges::any_of(
            m_Datas, [&](const auto& entry) { return entry->m_nBannerUID == banner.BannerCategoryUID; });
        if (!known) m_Datas.push_back(MakeShared<CTotalEventData>(nullptr, &banner));
    }

    m_LinkRedDotEventDatas.clear();
    for (const auto& link : info.LinkRedDotInfo) m_LinkRedDotEventDatas.emplace_back(link);
}

// Decides whether an attendance page is listed, and prepares its track on the way. The order of
// the tests matters: period first for event kinds, then the state of an existing track, and
// creation last.
bool CTotalEventManager::KeepAttendance(const WSEventUISubCategoryData& sub, int value) {
    using enum ATTENDANCE_TYPE;
    const auto type = ATTENDANCE_TYPE(value);
    auto& attendance = CPlayer::Attendance();
    const DateTime start = ParsePeriodBound(sub.StartTime);
    const DateTime end = ParsePeriodBound(sub.EndTime);
    auto track = attendance.GetAttendanceData(type);

    if (type == ATT_SEASON2_EVENT || CAttendance::IsEvent(type)) {
        // The expiry is updated before the period is tested, so a track whose event has ended gets
        // the new end even though its page is dropped.
        if (track) track->ExpiryTime = end;
        if (!CUtilUI::IsValidPeriod(start, end)) return false;
    }
    if (track) {
        // These two kinds are listed whenever the player has the track, finished or not, and the
        // normal one never is. They return before the expiry and completion tests below, which
        // would otherwise apply to them.
        if (type == ATT_NEW || type == ATT_RETURN) return true;
        if (type == ATT_NORMAL) return false;
        // An expiry that is not a valid date does not count as passed, so a track without one goes
        // on to the next test.
        if (CExtension::IsValidDateTime(track->ExpiryTime) && track->ExpiryTime < Now()) return false;
        // A finished track that does not loop has nothing more to give and its page goes away; the
        // festival kind stays listed even then.
        return track->IsLoop() || !track->IsComplete() || type == ATT_RUREZI_FESTIVAL;
    }
    // The kinds below 4 are not created here: without a track from the player's data their page is
    // left out. For kind 4 and above a missing track is made and the page is listed.
    if (value < 4) return false;
    attendance.CreateAttendance(type);
    return true;
}

// Ends a track by moving its expiry into the past when its schedule is missing or out of its
// period. A valid schedule leaves the expiry as it is, and a kind the player has no track for is
// skipped.
void CTotalEventManager::ValidateEventAttendance(int value) {
    const auto type = ATTENDANCE_TYPE(value);
    const auto track = CPlayer::Attendance().GetAttendanceData(type);
    if (!track) return;
    // One second back, so that a strict comparison with the present time already finds the expiry
    // passed.
    const DateTime cutOff = Now().AddSeconds(-1);
    const auto schedule = RewardTables::Instance().GetAttendanceScheduleTemplet(type);
    if (!schedule) {
        CDebug::LogWarningFormat("ATTENDANCE_TYPE {0} not found!", EnumName(type));
        track->ExpiryTime = cutOff;
        return;
    }
    const bool valid = CUtilUI::IsValidPeriod(schedule->StartDateTime, schedule->EndDateTime);
    CDebug::LogFormat(std::string(valid ? "Valid Attendance " : "Invalid Attendance ") + "{0} {1}~{2}, now = {3}",
                      EnumName(type), schedule->StartDateTime, schedule->EndDateTime, Now());
    if (!valid) track->ExpiryTime = cutOff;
}

// Builds the menu as flat rows: a top row, then for each category a header followed by its
// entries. Say categories 20 (sort 1) and 10 (sort 2) hold two entries and one: the rows are top,
// header 20, two entries, header 10, one entry. A category without a listed entry gets no header.
std::vector<Shared<CTotalEventData>> CTotalEventManager::GetMainMenuDatas() const {
    // Taken once, so all entries are judged at the same moment.
    const DateTime now = Now();
    std::map<int64_t, std::vector<Shared<CTotalEventData>>> byCategory;
    std::vector<int64_t> categories;  // In the order first met.
    for (const auto& entry : m_Datas) {
        if (entry->m_nCategory == 0 || !entry->IsEnableTimeCheck(now)) continue;
        // An entry with an event id must pass the demiurge condition; one without an id is worth a
        // row only if a banner gave it a link.
        const bool listed = entry->m_nID != 0 ? CheckDemiEventCondition(*entry) : entry->m_LinkURL.has_value();
        if (!listed) continue;
        // The map orders its keys by uid, so this list keeps the order of first appearance, which
        // the stable sort below uses to settle equal sort values.
        if (!byCategory.contains(entry->m_nCategory)) categories.push_back(entry->m_nCategory);
        byCategory[entry->m_nCategory].push_back(entry);
    }

    const auto category = [&](int64_t uid) {
        const auto found = std::ranges::find(m_CategoryList, uid, &CTotalEventCategoryData::m_UID);
        // Points into `m_CategoryList`, so it is null for an unknown uid and holds only while that
        // list is unchanged.
        return found == m_CategoryList.end() ? nullptr : &*found;
    };
    // A category the server did not describe sorts as 0 and is kept; its header then has an empty
    // title.
    std::ranges::stable_sort(categories, {}, [&](int64_t uid) { return category(uid) ? category(uid)->m_Sort : 0; });

    std::vector<Shared<CTotalEventData>> rows;
    // Added without condition, so the result has at least this row. Like the headers, it is made
    // anew on each call and never enters `m_Datas`.
    const auto top = MakeShared<CTotalEventData>();
    top->m_bTopData = true;
    rows.push_back(top);
    for (const int64_t uid : categories) {
        const auto header = MakeShared<CTotalEventData>();
        header->m_bCategoryData = true;
        header->m_nCategory = uid;
        if (const auto* main = category(uid)) header->m_strTitle = main->m_StrCategoryName;
        rows.push_back(header);
        std::ranges::copy(SortedBy(byCategory[uid], &CTotalEventData::m_nSort), std::back_inserter(rows));
    }
    return rows;
}

// The event's own conditions and period apply here as in the menu, but the order is that of the
// banners.
std::vector<Shared<CTotalEventData>> CTotalEventManager::GetShowEventBannerDatas() const {
    const DateTime now = Now();
    std::vector<Shared<CTotalEventData>> banners;
    std::string log;
    for (const auto& entry : m_Datas) {
        if (entry->m_BannerImageURL.empty() || !CheckDemiEventCondition(*entry) || !entry->IsEnableTimeCheck(now))
            continue;
        // Attendance and area missions that belong to no category show as banners of their own pages only.
        if (const auto row = entry->m_nID != 0 ? entry->EventUITemplet() : nullptr; row && entry->m_nCategory == 0) {
            const bool isAttendance = row->EventType == EVENT_TYPE::ET_ATTENDANCE;
            // Covers mission values 5, 12, 14 and 18 along with the attendance missions.
            const bool isAreaMission = !isAttendance && entry->m_nEventType == EVENT_TYPE::ET_MISSION &&
                                       (IsAreaClearMission(row->EventValue) || row->EventValue == int(MCT_ATTENDANCE));
            if (isAttendance || isAreaMission) continue;
        }
        banners.push_back(entry);
        log += Format("\n  {0} bgurl {1} banurl {2} dnuid {3} name {4} cate {5}", entry->m_nID, entry->m_BGImageURL,
                      entry->m_BannerImageURL, entry->m_nEventUID, entry->m_strTitle, entry->m_nCategory);
    }
    if (!log.empty()) CDebug::Log(log);
    return SortedBy(std::move(banners), &CTotalEventData::m_nBannerSort);
}

// The links are asked first as the cheaper test. Neither half needs a time check here, since
// `IsEnableReward` and the entry's `GetIsNoti` each make their own.
bool CTotalEventManager::GetIsNoti() const {
    if (std::ranges::any_of(m_LinkRedDotEventDatas, &CLinkRedDotEventData::IsEnableReward)) return true;
    return std::ranges::any_of(m_Datas, [](const auto& entry) { return entry->GetIsNoti(); });
}

bool CTotalEventManager::HasAreaOpenReward() const {
    for (const auto& entry : m_Datas) {
        const auto row = entry->EventUITemplet();
        if (!row || entry->m_nEventType != EVENT_TYPE::ET_MISSION) continue;
        const int value = row->EventValue;
        // With 5 and 14 taken out, just 12 and 18 of the area missions are left to be asked.
        if (!IsAreaClearMission(value) || value == 5 || value == 14) continue;
        if (CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE(value))) {
            CDebug::Log("missionCategoryType " + EnumName(MISSION_CATEGORY_TYPE(value)));
            return true;
        }
    }
    return false;
}

bool CTotalEventManager::IsAreaClearMission(int type) { return type == 5 || type == 12 || type == 14 || type == 18; }

// Gives the first match whether or not its period is running, or null; `FirstOpen` is the one that
// looks at the time.
Shared<CTotalEventData> CTotalEventManager::GetTotalEventData(EVENT_TYPE eventType, int eventValue) const {
    const auto found = std::ranges::find_if(m_Datas, [&](const auto& entry) {
        return entry->m_nEventType == eventType && entry->m_nEventValue == eventValue;
    });
    return found == m_Datas.end() ? nullptr : *found;
}

bool CTotalEventManager::IsOpenEvnetUIID(int id) const {
    // Just the first entry with this id is asked, so a later one with the same id does not count
    // even if it is in its period.
    const auto found = std::ranges::find_if(m_Datas, [id](const auto& entry) { return entry->m_nID == id; });
    return found != m_Datas.end() && (*found)->IsVaildTime();
}

// Passes over matching entries that are out of their period: with an ended shop followed by a
// running one, the running one is returned. Without a `value` any value matches.
Shared<CTotalEventData> CTotalEventManager::FirstOpen(EVENT_TYPE type, std::optional<int> value) const {
    for (const auto& entry : m_Datas) {
        if (entry->m_nEventType != type || (value && entry->m_nEventValue != *value)) continue;
        if (entry->IsVaildTime()) return entry;
    }
    return nullptr;
}

bool CTotalEventManager::IsArcadeGameOpen() const {
    return FirstOpen(EVENT_TYPE::ET_MISSION, int(MCT_ARCADE_EVENT_DAILY)) != nullptr;
}

bool CTotalEventManager::IsArcadeShopGameOpen() const { return FirstOpen(EVENT_TYPE::ET_ARCADE_SHOP) != nullptr; }

// True when the open arcade shop has at least one product that can be bought now. No open shop, no
// table row, no shop manager or no product data all end in false.
bool CTotalEventManager::IsAcadeShopNoti() const {
    const auto shop = FirstOpen(EVENT_TYPE::ET_ARCADE_SHOP);
    const auto row = shop ? shop->EventUITemplet() : nullptr;
    if (!row) return false;
    const auto manager = CShopManager::Instance();
    if (!manager) return false;
    // The products are those of the group named in the event's table row.
    for (const auto product : ProductTables::Instance().GetProductTempletGroups(row->GroupID)) {
        const auto data = manager->GetProductData(product->ID);
        if (data && data->IsBuyable() && data->IsPurchasable(1)) return true;
    }
    return false;
}

// Gives the time left of the same daily mission entry that `IsArcadeGameOpen` looks for, so "0"
// appears exactly when the arcade is not open.
std::string CTotalEventManager::ArcadeRemainTime() const {
    const auto arcade = FirstOpen(EVENT_TYPE::ET_MISSION, int(MCT_ARCADE_EVENT_DAILY));
    return arcade ? CUtilUI::GetRemainTimeText(arcade->m_EndDateTime) : "0";
}

// True while a daily event mission is listed and in its period. The event value is read from the
// table row, so an id without a row does not count.
bool CTotalEventManager::GetIsCheckDailyMission() const {
    const DateTime now = Now();
    return std::ranges::any_of(m_Datas, [&](const auto& entry) {
        if (entry->m_nID == 0 || entry->m_nEventType != EVENT_TYPE::ET_MISSION) return false;
        const auto row = entry->EventUITemplet();
        return row && row->EventValue == int(MCT_EVENT_DAILY) && entry->IsEnableTimeCheck(now);
    });
}

// While no records have been set, every reward counts as not taken, so an open time reward can
// show its red dot.
bool CTotalEventManager::GetIsAlreadyGetRewardHotTimeReward(int id) const {
    return m_HotTimeRewardDatas && std::ranges::any_of(*m_HotTimeRewardDatas, [id](const auto& record) {
               return record.HotTimeID == id && record.IsReward == 1;
           });
}

// A filter for demiurge missions alone: an entry of another kind, or one without a table row,
// passes. It does not look at the period, which callers check for themselves.
bool CTotalEventManager::CheckDemiEventCondition(const CTotalEventData& entry) {
    if (entry.m_nEventType != EVENT_TYPE::ET_MISSION) return true;
    const auto row = entry.EventUITemplet();
    if (!row || row->EventValue != int(MCT_DEMIURGE)) return true;
    return CDemiurgeMissionManager::Instance().OpenCheckDemiMission();
}
