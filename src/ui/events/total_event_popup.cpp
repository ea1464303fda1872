/*
 * Drives the event hub: it builds a menu from the event manager's entries, shows one event page at
 * a time and, when asked to, claims waiting attendance rewards as it opens. A click on a menu cell
 * or banner either leads elsewhere through a link or goes on to close the registered pages, change
 * the background and open the page that fits the entry's type and value. Some pages are registered
 * on waking, the others when they are first needed, and closing and releasing walk that same list.
 * Pictures load in coroutines that compare a generation number after waiting, so that a late one
 * cannot replace a newer choice. The visibility rules hold no window state, but they do ask the
 * global managers.
 */
#include "ui/events/total_event_popup.h"

#include "account/url_opener.h"
#include "assets/prepared_textures.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_records.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/events/rhythm.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/support_events/anniversary.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "net/project_setting.h"
#include "net/wire/wire_enums.h"
#include "player/attendance.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/display/period.h"
#include "ui/events/attendance_popups.h"
#include "ui/events/event_anniversary.h"
#include "ui/events/event_arcade.h"
#include "ui/events/event_attendance_pages.h"
#include "ui/events/event_demiurge_mission.h"
#include "ui/events/event_fireworks.h"
#include "ui/events/event_global.h"
#include "ui/events/event_mission_pages.h"
#include "ui/events/event_pages.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/lobby/banner_popup.h"
#include "ui/lobby/lobby.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum EVENT_TYPE;

// Both ranges include their ends: 16 and 61 are long, 17 and 60 are not. Long types share one
// page, and they alone may move to the scrolling board when the track has more than seven days.
bool IsLongAttendance(int type) { return (type >= 11 && type <= 16) || (type >= 61 && type <= 65); }

void OpenAddressText(const char* key) { CUrlOpener::OpenURL(GetML(key)); }

}  // namespace

// ---- Rules ----

bool TotalEventRules::IsShowBanner(const CTotalEventData* entry, std::map<int, int>* groups) {
    // A null entry is hidden, but an entry without a UI row is shown, because there is nothing to
    // test the rules against.
    if (!entry) return false;
    const auto row = entry->EventUITemplet();
    if (!row) return true;
    const auto& events = CTotalEventManager::Instance();
    const auto unlocked = [](CONTENT_LOCK_TYPE type) { return CUIContentManager::IsUnLock(type); };
    switch (row->EventType) {
        case ET_MISSION:
            // Mission values without a case here stay visible; the listed ones follow the lock of
            // the content they belong to, or the arcade's opening.
            switch (row->EventValue) {
                case 27: return unlocked(CONTENT_LOCK_TYPE::PVE_RAID_A);
                case 28: return unlocked(CONTENT_LOCK_TYPE::PVE_RAID_B);
                case 37: return unlocked(CONTENT_LOCK_TYPE::MONADGATE);
                case 57: return unlocked(CONTENT_LOCK_TYPE::SINGULARITY);
                case 43: return events.IsArcadeGameOpen();
                default: return true;
            }
        case ET_ATTENDANCE: {
            // These values get no menu cell. CheckOpen can still open 1 and 2 for a reward, since
            // it searches the unfiltered m_Datas and AttendancePage has pages for both.
            const int value = row->EventValue;
            return value != 1 && value != 2 && value != 53 && value != 54 && value != 56;
        }
        case ET_DUNGEON: {
            // An always-open dungeon leaves the menu once everything in it is done.
            const auto dungeon = EventDungeonTables::Instance().GetEventDungeonTemplet(row->GroupID);
            // Stands in when the caller passes no map. It lives for this call alone, so nothing
            // worked out here carries over to the next entry, unlike the map InitMainMenu shares
            // across its whole pass.
            CUtils::CurrentProductCache fresh;
            // A dungeon without a template stays visible, as does one that is not always open,
            // whatever has been cleared in it.
            return !(dungeon && dungeon->AlwaysOpen() &&
                     CUtils::IsAllwaysEventAllClear(dungeon, groups ? *groups : fresh));
        }
        case ET_ZIVODO:
        case ET_RUREZI_SETTLEMENT: return false;
        case ET_FESTIVAL: return unlocked(CONTENT_LOCK_TYPE::FESTIVAL);
        case ET_ARCADE_SHOP: return events.IsArcadeGameOpen();
        case ET_MINI_GAME:
            // The game is told by the entry's own value rather than the row's, the same field
            // OpenPage uses to choose the page.
            switch (entry->m_nEventValue) {
                // The bingo and the global board move into the anniversary festival while it runs.
                case 1:
                case 3: return !CPlayer::AnniversaryFestival().IsEnable() && unlocked(CONTENT_LOCK_TYPE::FESTIVAL);
                case 5:
                case 6:
                case 7: return events.IsArcadeGameOpen();
                case 9: return CEventGameData_Rhythm::IsOpen();
                default: return true;
            }
        default: return true;
    }
}

// The tests are case-sensitive, match anywhere in the text and run in order. "Location:Shop" gives
// Shop, "Location:RecruitShop" gives Recruit because that is tried first, "Location:Lobby" gives
// Nowhere, and an ordinary web address gives None, which the caller opens as a link.
TotalEventRules::BannerShortcut TotalEventRules::BannerToShortcut(const std::string& url) {
    if (url.find("Location:") == std::string::npos) return BannerShortcut::None;
    if (url.find("Recruit") != std::string::npos) return BannerShortcut::Recruit;
    if (url.find("Shop") != std::string::npos) return BannerShortcut::Shop;
    return BannerShortcut::Nowhere;
}

// Takes its naming from the banner popup, so one address leads to the same cache file from either
// place.
std::string TotalEventRules::PictureCacheFile(const std::string& address) {
    return CUIBannerPopup::CacheFile(address).string();
}

// Decides where Load looks: a lower-case http or https prefix means the cache or the network, and
// anything else is taken as the name of a picture in a bundle.
bool TotalEventRules::IsWebAddress(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

// ---- Pictures ----

Routine CTotalEventPicture::Load(Handle<RawImage> image, std::string address, std::string bundle) {
    // Each load takes a number, and a later Load or Clear raises the counter. If load 4 is still
    // waiting when load 5 starts, load 4 wakes to find 4 against 5 and leaves without touching the
    // image.
    const int generation = ++m_Generation;
    if (address.empty()) {
        Clear(image);
        image->GetNode()->SetActive(false);
        co_return;
    }
    if (!TotalEventRules::IsWebAddress(address)) {
        // A page's picture and a list of banners take longer than a frame to decode: they come off the frame.
        const Awaited<Shared<Texture>> picture = PreparedTextures::Prepare(bundle, address);
        // Hides the image only when there is something to wait for, so the previous page's picture
        // does not stand in for the new one, while a picture that is ready changes without a
        // blink.
        if (picture.KeepWaiting()) image->GetNode()->SetActive(false);
        const Shared<Texture> texture = co_await picture;
        // The image is tested along with the number because it may have been destroyed during the
        // wait.
        if (generation != m_Generation || !image) co_return;
        if (texture) Set(image, texture, false);
        image->GetNode()->SetActive(true);
        co_return;
    }

    const std::string file = TotalEventRules::PictureCacheFile(address);
    // The disk comes first; the network is used only when no cached file exists.
    auto bytes = Files::ReadIfExists(file);
    if (!bytes) {
        HttpTransfer transfer({.Url = address});
        // The transfer lives in the coroutine's frame, so the reference held by the lambda stays
        // valid across the frames spent waiting.
        co_await Until([&transfer] { return transfer.IsDone(); });
        const HttpResponse& response = transfer.Response();
        if (!response.Succeeded()) {
            CDebug::LogError(
                Format("The event picture could not be fetched: {0} {1}", response.Status, response.Error));
            co_return;
        }
        // An empty body is not written to the cache, so the next load of this address asks the
        // network again.
        if (response.Body.empty()) {
            CDebug::LogError(Format("The event picture came empty: {0}", address));
            co_return;
        }
        // Written before the generation test, so a download whose page has been left meanwhile
        // still fills the cache for the next visit.
        Files::Write(file, response.Body);
        bytes = response.Body;
    }
    // A page chosen while this one downloaded has its own picture by now.
    if (generation != m_Generation || !image) co_return;
    // Only a cached file can be empty here, since an empty download has already returned above.
    if (bytes->empty()) {
        CDebug::LogError(Format("The event picture at {0} is empty", file));
        co_return;
    }
    // Decoding happens before Set is entered, so a failure leaves the current texture in place.
    try {
        Set(image, MakeShared<Texture>(file, Bitmap::Decode(*bytes)), true);
    } catch (const std::exception& failure) {
        CDebug::LogWarning(Format("The event picture {0} is no picture: {1}", address, failure.what()));
        std::error_code ignored;
        // Removing the undecodable file makes the next load download it again instead of failing
        // on the same bytes. The error code overload keeps a failed removal from throwing.
        std::filesystem::remove(file, ignored);
        co_return;
    }
    image->GetNode()->SetActive(true);
}

void CTotalEventPicture::Set(const Handle<RawImage>& image, Shared<Texture> texture, bool downloaded) {
    // m_bDownloadBg still describes the old texture at this point, so this test has to come before
    // the flag is overwritten. Setting the same texture again does not return it, as it stays in
    // use.
    if (m_Texture && !m_bDownloadBg && m_Texture != texture) CResourceManager::Instance()->ReturnTexture(m_Texture);
    m_Texture = std::move(texture);
    m_bDownloadBg = downloaded;
    image->SetTexture(m_Texture);
}

void CTotalEventPicture::Clear(const Handle<RawImage>& image) {
    // Raising the number also abandons a load in flight, which would otherwise put its picture on
    // an image that has just been released.
    ++m_Generation;
    // A downloaded picture is ours alone and goes with its last holder; a bundle one goes back to its owner.
    if (m_Texture && !m_bDownloadBg) CResourceManager::Instance()->ReturnTexture(m_Texture);
    m_Texture = nullptr;
    m_bDownloadBg = false;
    if (image) image->SetTexture(nullptr);
}

// ---- The menu ----

void CUITotalEventMainMenuScrollCell::UpdateContent(const TotalEventEntry& entry) {
    // Stored even when null, so a recycled cell does not keep the entry it showed before.
    m_Data = entry;
    if (!entry) return;
    // The top entry may carry the category flag too, but it is drawn as an ordinary item that can
    // be selected.
    const bool header = entry->m_bCategoryData && !entry->m_bTopData;
    // Named after its row, so that a recycled cell can be found by what it shows.
    GetNode()->SetName(entry->m_bTopData ? std::string("MenuTop")
                       : header          ? Format("MenuHeader{0}", entry->m_nCategory)
                                : Format("MenuEvent{0}", entry->m_nID != 0 ? entry->m_nID : entry->m_nBannerUID));
    // One cell has two faces: an ordinary item or a category heading. Both are switched on each
    // update because a recycled cell may have shown the other one.
    m_NormalItemObject->SetActive(!header);
    m_SelectObject->SetActive(false);
    m_CategoryText->GetNode()->SetActive(header);
    if (header) m_CategoryText->SetText(entry->m_strTitle);
    const std::string title = entry->m_bTopData ? GetML("SYS_EVENT_COMMON_INFO") : entry->m_strTitle;
    for (const auto& text : m_MenuTitleTexts) text->SetText(title);
    m_NewObject->SetActive(entry->GetIsActiveNewIcon());
    m_RedDotObject->SetActive(entry->GetIsNoti());
    // Headings are left unhighlighted. The highlight is worked out only here, so a change of
    // m_SelectEventID shows after the cells are updated.
    if (!header) m_SelectObject->SetActive(entry->m_nID == CTotalEventManager::Instance().m_SelectEventID);
}

// ---- The general-information page ----

void CUITotalEventBannerScrollCell::UpdateContent(const TotalEventEntry& entry) {
    if (!entry) return;
    GetNode()->SetName(Format("Banner{0}", entry->m_nID != 0 ? entry->m_nID : entry->m_nBannerUID));
    // The load is started and not awaited. If the cell is recycled before it ends, the next
    // UpdateContent starts a newer load on the same m_Picture and the older one gives up.
    Run(m_Picture.Load(m_BannerRawImage, entry->m_BannerImageURL, "texture/event_banner"));
    m_NewIconObject->SetActive(entry->GetIsActiveNewIcon());
    m_RemainTimeText->GetNode()->SetActive(!entry->m_bIgnoreTimeCheck);
    if (!entry->m_bIgnoreTimeCheck) m_RemainTimeText->SetText(entry->GetRemainTimeText());
    // The title is optional in this cell, unlike the other texts, which are used without a test.
    if (m_TitleText) m_TitleText->SetText(entry->m_strTitle);
}

// Gives the texture back and also cancels a picture still on its way to this cell.
void CUITotalEventBannerScrollCell::Release() { m_Picture.Clear(m_BannerRawImage); }

// Each opening replaces the click handler and reads the banners from the manager again, so entries
// removed since the last opening are gone from the list.
void CUITotalEventBannerItem::Open(std::function<void(const TotalEventEntry&)> onClick) {
    Show();
    m_ScrollView->OnClickAction = std::move(onClick);
    m_ScrollView->SetData(CTotalEventManager::Instance().GetShowEventBannerDatas());
}

void CUITotalEventBannerItem::Release() { m_ScrollView->Release(); }

void CUITotalEventDetailInfoPopup::Open(const std::string& text) {
    m_DescText->SetText(text);
    GetNode()->SetActive(true);
}

// ---- The link reward ----

void CUITotalEventYoutubeItem::SetYoutubeNoticeObjectActive(const CLinkRedDotEventData* event) {
    // A copy is kept instead of the caller's pointer, so the button does not depend on the
    // manager's list staying as it was. Null clears the copy, and the button then falls back to a
    // fixed address.
    m_EventData.reset();
    if (event) m_EventData = *event;
    // The reward is drawn only if it can still be claimed and the event lists an item. With
    // several items the first alone is shown.
    const bool enable = event && event->IsEnableReward() && !event->Items.empty();
    DisplayItemList lines;
    if (enable) CUtilUI::GetRewardInfoList({event->Items.front()}, lines);
    // Tests the resulting lines rather than the flag, because an enabled reward may still yield
    // nothing to draw, and lines.front() below needs at least one.
    m_RewardObject->SetActive(!lines.empty());
    if (lines.empty()) return;
    m_YoutoubeRewardItemThumnial->SetData(lines.front());
    // The button draws its own plate: the reward shows bare, its count beside it.
    m_YoutoubeRewardItemThumnial->SetShowCount(false);
    m_YoutoubeRewardItemThumnial->SetItemThumbnailSlotBGActive(false);
    m_YoutoubeRewardItemThumnial->AllDeactiveAllFrames();
    m_YoutoubeRewardCountText->SetText(std::to_string(lines.front()->m_nCount));
}

void CUITotalEventYoutubeItem::OnClickYoutubeButton() {
    if (!m_EventData) {
        OpenAddressText("SYS_DISCORD_ADDRESS");
        return;
    }
    // The reward disappears in the callback and not on the click, so the button keeps its look
    // until OpenURL reports back. The lobby's red dot is worked out again at the same moment, if
    // the lobby is open.
    m_EventData->OpenURL(Guard([this] {
        m_RewardObject->SetActive(false);
        if (const auto lobby = CUIManager::Instance().FindOpen<CUILobby>())
            lobby->SetEventRedDot(CTotalEventManager::Instance().GetIsNoti());
        CUIManager::Instance().SimpleMessage(GetML("SYS_YOUTUBE_REWARD_NOTICE"), 30);
    }));
}

// ---- The hub ----

void CUITotalEventPopup::OnAwake() {
    // In the order in which the pages close and are released; those made later follow in the order made.
    const std::vector<CTotalEventItemInterface*> pages = {
        m_BannerItem.Get(),    m_AreaClearItemScroll.Get(), m_EventDungeonItem.Get(), m_EventShopItem.Get(),
        m_EventGameItem.Get(), m_MonadGateWeeklyItem.Get(), m_EventCommonItem.Get(),  m_AnniversaryItem.Get()};
    for (auto* page : pages)
        if (page) AddPage(*page);
    // The one-argument overload handles clicks, as it is the one that follows links and logs
    // banners.
    m_MainMenuScrollView->OnClickAction = Guard([this](const TotalEventEntry& entry) { OnClickMainMenu(entry); });
}

// A page has to pass through here to be closed on a change of entry and released with the hub. The
// callback redraws the menu cells, so red dots follow what the player claims on the page.
void CUITotalEventPopup::AddPage(CTotalEventItemInterface& page) {
    m_AllItems.push_back(&page);
    page.SetOnChangeData(Guard([this] { UpdateMainMenuScrollCells(); }));
}

// Creates a page on first use and returns the same one afterwards, so it is registered once. The
// detail panel's parent and sibling index are passed on, which puts the page in at the panel's
// place among its siblings. If making it fails, the handle stays empty, nothing is registered and
// the next call tries again.
template <class Page>
Handle<Page> CUITotalEventPopup::Made(Handle<Page>& page, std::string_view templateName) {
    if (page) return page;
    const Handle<Node> panel = m_DetailInfoPopup->GetNode();
    if (MakePart(page, templateName, panel->Parent(), panel->SiblingIndex())) AddPage(*page);
    return page;
}

// Opens the hub on a given event without the reward round. An id of 0 means no target, which
// leaves the top entry selected.
void CUITotalEventPopup::Open(int nEventID) {
    m_nOpenTargetEventID = nEventID;
    m_bShowFirstPopup = false;
    OpenUI();
}

// The reward round runs only for id 0; a call for a particular event goes straight to its page.
// The result is completed when the hub closes, so a caller awaiting it resumes after OnClose.
Shared<WindowResult<>> CUITotalEventPopup::OpenResult(int nEventID) {
    const auto result = NewResult();
    m_bShowFirstPopup = nEventID == 0;
    m_nOpenTargetEventID = nEventID;
    OpenUI();
    return result;
}

void CUITotalEventPopup::OnOpen() {
    m_DetailInfoPopup->GetNode()->SetActive(false);
    // The hub opens on its tween alone; only its closing has a sound.
    m_TweenGroupPlayer->Play("Open");
    // Has to come before the target and CheckOpen: it fills m_Datas and selects the top entry,
    // which a target then replaces.
    InitMainMenu();
    if (m_nOpenTargetEventID != 0) {
        // Searches the manager's whole catalogue and not the filtered menu, so an event without a
        // cell can still be opened by id. The copy keeps the loop valid if opening a page changes
        // the catalogue.
        for (const auto& entry : std::vector(CTotalEventManager::Instance().m_Datas))
            if (entry && entry->m_nID == m_nOpenTargetEventID) OnClickMainMenu(entry);
    }
    if (m_bShowFirstPopup) Run(CheckOpen());

    const auto& links = CTotalEventManager::Instance().m_LinkRedDotEventDatas;
    const CLinkRedDotEventData* chosen = nullptr;
    // Two passes: links with a claimable reward first, and those merely open only if the first
    // pass found none. Within a pass the lowest Sort wins and the earlier link wins a tie. An open
    // link with Sort 1 therefore loses to a claimable one with Sort 5.
    for (const auto wanted : {&CLinkRedDotEventData::IsEnableReward, &CLinkRedDotEventData::IsOpen}) {
        for (const auto& link : links)
            if ((link.*wanted)() && (!chosen || link.Sort < chosen->Sort)) chosen = &link;
        if (chosen) break;
    }
    m_YoutoubeItem->SetYoutubeNoticeObjectActive(chosen);
    m_bShowFirstPopup = false;
    // The board is the hub's heaviest window: it is made while the player reads the hub.
    CUIEventGlobal::PrepareAhead();
}

void CUITotalEventPopup::InitMainMenu() {
    if (m_ThisCanvas) m_ThisCanvas->SetSortingOrder(3);
    auto& events = CTotalEventManager::Instance();
    m_Datas = events.GetMainMenuDatas();
    // The finished events are removed once, until the manager's flag is cleared. The list is read
    // before, because HideClosedEvent walks it, and again after, because the removal is made in
    // the manager's catalogue and not in m_Datas.
    if (!events.m_bHideDataDone) {
        HideClosedEvent();
        m_Datas = events.GetMainMenuDatas();
        events.m_bHideDataDone = true;
    }
    std::vector<TotalEventEntry> shown;
    // Emptied so that values from an earlier opening are not reused, then shared by the entries
    // tested in this pass.
    m_GroupsCurrentIDDic.clear();
    for (const auto& entry : m_Datas)
        if (TotalEventRules::IsShowBanner(entry.Get(), &m_GroupsCurrentIDDic)) shown.push_back(entry);
    // Only the menu receives the filtered list. m_Datas keeps the hidden entries, and CheckOpen
    // and ClickFirst rely on that to reach events that have no cell.
    m_MainMenuScrollView->SetData(shown);

    std::string log = "EVENT DATA FILTER : ";
    for (const auto& entry : events.m_Datas)
        log += Format("\n id {0} euid {1} {2} {3} hide_{4}", entry->m_nID, entry->m_nEventUID,
                      EnumName(entry->m_nEventType), entry->m_strTitle, entry->m_bHideOnRewarded);
    log += "\n\nSHOW\n";
    for (const auto& entry : shown)
        log += Format("\n id {0} euid {1} {2} {3} cate {4}", entry->m_nID, entry->m_nEventUID,
                      EnumName(entry->m_nEventType), entry->m_strTitle, entry->m_nCategory);
    CDebug::Log(log);

    // Starts the hub on the general-information page, through the same path as a click, so the
    // background, the highlight and the new mark are handled too.
    const auto top = std::ranges::find_if(m_Datas, [](const auto& entry) { return entry && entry->m_bTopData; });
    if (top != m_Datas.end()) OnClickMainMenu(*top);
}

// Walks the hub's own list while erasing from the manager's catalogue, so the erasing does not
// disturb the loop.
void CUITotalEventPopup::HideClosedEvent() {
    auto& catalogue = CTotalEventManager::Instance().m_Datas;
    for (const auto& entry : m_Datas) {
        if (!entry) continue;
        // The arcade's daily missions go as soon as their period is over, whether or not the
        // rewards were taken.
        const bool arcadeOver = entry->m_nEventType == ET_MISSION && entry->m_nEventValue == 44 &&
                                !CUtilUI::IsValidPeriod(entry->m_StartDateTime, entry->m_EndDateTime);
        // IsClosedEvent may create a page, so it is asked only for entries that are marked to hide
        // once rewarded.
        if (!(entry->m_bHideOnRewarded && IsClosedEvent(*entry)) && !arcadeOver) continue;
        std::string log = Format("Hide event : id={0} euid={1}", entry->m_nID, entry->m_nEventUID);
        if (const auto row = entry->EventUITemplet())
            log += Format(" etype={0} evalue={1}", EnumName(row->EventType), row->EventValue);
        CDebug::Log(log);
        // Removes the entry for everyone who reads the manager's catalogue, not just for this
        // menu.
        std::erase(catalogue, entry);
    }
}

// Answers true only when the rewards are known to be taken. Whatever cannot be judged, such as an
// entry without a row or a track that is missing, counts as open and keeps its place.
bool CUITotalEventPopup::IsClosedEvent(const CTotalEventData& entry) {
    if (entry.m_bTopData) return false;
    const auto row = entry.EventUITemplet();
    if (!row) return false;
    if (row->EventType == ET_ATTENDANCE) {
        const auto type = ATTENDANCE_TYPE(row->EventValue);
        const auto track = CPlayer::Attendance().GetAttendanceData(type);
        // A looping track starts over, so it does not count as finished.
        if (!track || track->IsLoop()) return false;
        CDebug::LogWarning(Format("attendanceType : {0}", EnumName(type)));
        const int value = row->EventValue;
        // The long board counts its rows; a short one, the slots of its page.
        if (IsLongAttendance(value) && track->MaxDay() > 7)
            return CUIEventAttendanceScrollItem::isReceivedAllRewards(*track);
        // The answer comes from the page itself, so the page is created here if it does not exist
        // yet. A value without a page counts as not closed.
        const auto page = AttendancePage(value);
        return page && page->isReceivedAllRewards(*track);
    }
    if (entry.m_nEventType == ET_MISSION && row->EventValue == 8)
        return CUIEventLimitAttendanCellItem::isReceivedAllRewards();
    if (entry.m_nEventType == ET_MISSION && CTotalEventManager::IsAreaClearMission(row->EventValue))
        return CUIEventAreaClearItemScroll::IsReceivedAllRewards(MISSION_CATEGORY_TYPE(row->EventValue));
    return false;
}

// Serves the short layouts. Callers send long tracks of more than seven days to the scrolling
// board first: type 12 with 7 days ends here, with 14 days it does not. A value without a page,
// such as 53, gives null, which callers must test.
Handle<CUIEventAttendanceItem> CUITotalEventPopup::AttendancePage(int value) {
    if (IsLongAttendance(value)) return Made(m_EventDungeonAttendanceItem, "CUIEventAttendanceItem");
    switch (value) {
        case 1: return Made(m_NewAttendanceItem, "CUIEventNewUserAttendanceItem");
        case 2: return Made(m_ReturnAttendanceItem, "CUIEventReturnUserAttendanceItem");
        case 51: return Made(m_Season2AttendanceItem, "CUIEventSeasonAttendanceItem");
        case 52: return Made(m_ThanksgivingDayAttendanceItem, "CUIEventMoonAttendanceItem");
        default: return nullptr;
    }
}

void CUITotalEventPopup::OnClickMainMenu(const TotalEventEntry& entry) {
    if (!entry) return;
    CDebug::Log(Format("OnClickMainMenu(CTotalEventData) {0} {1} {2}", entry->m_nID, EnumName(entry->m_nEventType),
                       entry->m_strTitle));
    // Logged before the link is looked at, so a banner that leads nowhere is counted as well.
    // Without server data the group is written as -1.
    if (entry->m_nBannerUID != 0) {
        const Shared<ServerDataV2> server = CProjectSetting::CurrentServerData();
        const SERVER_GROUP_UID group = server ? server->ServerGroupUID : SERVER_GROUP_UID(-1);
        CEventLogManager::Event(Format("Banner_{0}_{1}", EnumName(group), entry->m_nBannerUID));
    }
    // An entry with no id but with a link is a plain banner that leads away from the hub. Without
    // a link at all it goes on to the page path below, while a link that is present but empty does
    // nothing.
    if (entry->m_nID == 0 && entry->m_LinkURL && !entry->m_bTopData) {
        // A menu state set on the entry takes precedence over its link.
        if (entry->m_eMoveMenueState != MENU_STATE::NONE) {
            CUIManager::MoveWindow(entry->m_eMoveMenueState);
            return;
        }
        const std::string& link = *entry->m_LinkURL;
        if (link.empty()) return;
        CDebug::Log("Banner : " + link);
        switch (TotalEventRules::BannerToShortcut(link)) {
            case TotalEventRules::BannerShortcut::None: CUrlOpener::OpenURL(link); break;
            case TotalEventRules::BannerShortcut::Recruit: CUIManager::MoveWindow(MENU_STATE::RECRUIT); break;
            case TotalEventRules::BannerShortcut::Shop: CUIManager::MoveWindow(MENU_STATE::SHOP); break;
            case TotalEventRules::BannerShortcut::Nowhere: break;
        }
        return;
    }
    // A click by the player opens the page without the reward display, and its result is not
    // awaited.
    OnClickMainMenu(entry, false);
}

// The common path for changing pages. It returns a result to await only when an attendance page
// supplies one; null means there is nothing to wait for.
Shared<WindowResult<>> CUITotalEventPopup::OnClickMainMenu(const TotalEventEntry& entry, bool bShowReward) {
    if (!entry) return nullptr;
    CDebug::Log(Format("OnClickMainMenu(CTotalEventData,bool) {0} {1}", entry->m_nID, entry->m_strTitle));
    // Set before the cells are updated below, since they compare themselves with this id to draw
    // the highlight.
    CTotalEventManager::Instance().m_SelectEventID = entry->m_nID;
    // Walks a copy so that the list may change while the pages close.
    for (auto* page : std::vector(m_AllItems)) page->Close();
    Run(m_Background.Load(m_BGRawImage, entry->m_BGImageURL, "texture/event_banner"));
    // Marks the event as seen, with 0 standing for the top entry. It is written before the update
    // of the cells so that they can drop the new mark at once.
    Preferences().SetInt(CTotalEventData::NewIconKey(entry->m_bTopData ? 0 : entry->m_nEventUID), 1);
    UpdateMainMenuScrollCells();
    if (entry->m_bTopData) {
        // Banner clicks come back through the one-argument overload, so a banner may follow a link
        // as well as open an event page.
        m_BannerItem->Open(Guard([this](const TotalEventEntry& banner) { OnClickMainMenu(banner); }));
        return nullptr;
    }
    return OpenPage(entry, bShowReward);
}

// Expects the other pages to be closed already. Attendance is settled first by the row's type; the
// rest go by the entry's type and have no result to await.
Shared<WindowResult<>> CUITotalEventPopup::OpenPage(const TotalEventEntry& entry, bool bShowReward) {
    const auto row = entry->EventUITemplet();
    if (!row) return nullptr;
    if (row->EventType == ET_ATTENDANCE) {
        const int value = row->EventValue;
        const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE(value));
        if (!track) return nullptr;
        // The same border as in IsClosedEvent, written as 8 or more instead of more than 7. The
        // two must agree, or an event would be judged finished by a different layout from the one
        // it is shown in.
        if (IsLongAttendance(value) && track->MaxDay() >= 8) {
            const auto board = Made(m_EventAttendanceScrollItem, "CUIEventAttendanceScrollItem");
            return board ? board->Open(track, entry, bShowReward) : nullptr;
        }
        const auto page = AttendancePage(value);
        return page ? page->Open(track, entry, bShowReward) : nullptr;
    }
    switch (entry->m_nEventType) {
        case ET_MISSION:
            // Missions are told apart by the row's value, while the mini games below use the
            // entry's. Several values share a page and pass their category on, so that the page
            // knows which missions to show.
            switch (row->EventValue) {
                case 4: Made(m_DemiMissionItem, "CUIEventDemiMissionItem")->Open(entry); break;
                case 5:
                case 12:
                case 14:
                case 18: m_AreaClearItemScroll->Open(MISSION_CATEGORY_TYPE(row->EventValue)); break;
                case 6:
                    Made(m_EventDailyMissionItem, "CUIEventDailyMissionItem")->Open(entry, m_DetailInfoPopup);
                    break;
                case 8: Made(m_LimitAttendanceEventItem, "CUIEventLimitAttendanCellItem")->Open(entry); break;
                case 13: Made(m_EventUseAsset, "CUIEventUseAsset")->Open(entry); break;
                case 27:
                case 28:
                    Made(m_RaidMissionItem, "CUIEventRaidMissionItem")->Open(MISSION_CATEGORY_TYPE(row->EventValue));
                    break;
                case 15:
                case 53:
                    Made(m_EventRealTimePVP, "CUIEventRealTimePVP")
                        ->Open(MISSION_CATEGORY_TYPE(row->EventValue), entry);
                    break;
                case 32: Made(m_WorldBossItem, "CUIEventWorldBossMissionItem")->Open(); break;
                case 37:
                case 57: m_MonadGateWeeklyItem->Open(); break;
                case 43:
                    // The arcade pages lead to one another: this one and the daily missions to the
                    // shop, the shop and the three games to the daily missions.
                    Made(m_ArcadeCoinUseItem, "CUIArcadeCoinUseItem")->Open(Guard([this] { MoveArcadeShop(); }));
                    break;
                case 44:
                    Made(m_ArcadeDailyMissionItem, "CUIArcadeDailyMissionItem")
                        ->Open(Guard([this] { MoveArcadeShop(); }), entry);
                    break;
                // A category without a page of its own leaves every page closed.
                default: break;
            }
            return nullptr;
        case ET_TIMEREWARD: Made(m_TimeRewardEventItem, "CUIEventTimeRewardItem")->Open(entry); return nullptr;
        case ET_DUNGEON: m_EventDungeonItem->Open(entry); return nullptr;
        case ET_SHOP: m_EventShopItem->Open(entry); return nullptr;
        case ET_MINI_GAME:
            switch (entry->m_nEventValue) {
                case 2: Made(m_FireWorsItem, "CUIEventFireWorksEventPopupItem")->Open(); break;
                case 5:
                    Made(m_LuckyRouletteItem, "CUIEventLuckyRouletteItem")->Open(Guard([this] {
                        MoveArcadeDailyMission();
                    }));
                    break;
                case 6:
                    Made(m_RockPaperScissorsItem, "CUIEventRockPaperScissorsItem")->Open(Guard([this] {
                        MoveArcadeDailyMission();
                    }));
                    break;
                case 7:
                    Made(m_LuckyCapsuleItem, "CUIEventLuckyCapsuleItem")->Open(Guard([this] {
                        MoveArcadeDailyMission();
                    }));
                    break;
                case 8: Made(m_LuckyBoxitem, "CUIEventLuckyBoxItem")->Open(); break;
                case 9: OpenAnniversaryPage(entry); break;
                // Values without a case, 1 and 3 among them, are handed to the general game page.
                default: m_EventGameItem->Open(entry); break;
            }
            return nullptr;
        case ET_ARCADE_SHOP:
            Made(m_ArcadeShopItem, "CUIArcadeShopItem")->Open(&*row, entry, Guard([this] {
                MoveArcadeDailyMission();
            }));
            return nullptr;
        case ET_FESTIVAL: m_EventCommonItem->Open(entry); return nullptr;
        case ET_ANNIVERSARY: OpenAnniversaryPage(entry); return nullptr;
        default: return nullptr;
    }
}

void CUITotalEventPopup::UpdateMainMenuScrollCells() { m_MainMenuScrollView->UpdateCells(); }

// Claims attendance first, one track after another, showing each reward before the next request,
// and then opens the mission pages that have rewards. The window stays locked throughout, and
// m_bCheckingOpen tells OnClose that the lock is still held.
Routine CUITotalEventPopup::CheckOpen() {
    m_bCheckingOpen = true;
    LockWindow(true);
    CAttendance& attendance = CPlayer::Attendance();
    if (attendance.IsInitialized && !attendance.SortedAttendanceDataList.empty()) {
        CDebug::Log("Attendance");
        std::vector<Shared<CAttendanceData>> tracks;
        std::map<ATTENDANCE_TYPE, TotalEventEntry> rows;
        for (const auto& [type, track] : attendance.SortedAttendanceDataList) {
            if (!track || !track->IsTotalEventPopup()) continue;
            const int value = int(type);
            // These tracks are claimed even without an event entry. They get no place in rows, so
            // among them only ATT_NORMAL shows something after its claim.
            if (track->IsPackage() || value == 0 || value == 51) {
                tracks.push_back(track);
                continue;
            }
            // The remaining tracks need an attendance entry in m_Datas with their value; without
            // one they are not claimed here. The entry is remembered to open its page after the
            // claim.
            const auto found = std::ranges::find_if(m_Datas, [value](const TotalEventEntry& entry) {
                const auto row = entry ? entry->EventUITemplet() : nullptr;
                return row && row->EventType == ET_ATTENDANCE && row->EventValue == value;
            });
            if (found == m_Datas.end()) continue;
            rows[type] = *found;
            tracks.push_back(track);
        }
        // The claims run over the list gathered above and not over the player's own collection,
        // which may change during the waits.
        for (const auto& track : tracks) {
            co_await attendance.ReqAttendanceReward(track);
            // Read after the request has finished: a track that received nothing shows nothing.
            if (!track->IsReceiveReward) continue;
            track->IsShowRewardPopup = true;
            // The normal check-in has its own popup; the others are shown on their hub page with
            // the reward display on. Either way the next claim waits until the player is done,
            // unless the page gave no result.
            if (track->AttendanceType == ATTENDANCE_TYPE::ATT_NORMAL) {
                co_await CAttendance::OpenAttendecnePopup(track);
            } else if (const auto row = rows.find(track->AttendanceType); row != rows.end()) {
                if (const auto result = OnClickMainMenu(row->second, true)) co_await result;
            }
        }
    }
    // The limited check-in first, then the story clear events. The limited check-in claims as it opens; the next page
    // waits for that claim, which would otherwise be answered on a hidden page.
    for (const bool areaClear : {false, true}) {
        // A copy, because the loop waits for frames and m_Datas could be replaced meanwhile.
        for (const auto& entry : std::vector(m_Datas)) {
            const auto row = entry ? entry->EventUITemplet() : nullptr;
            if (!row || entry->m_nEventType != ET_MISSION) continue;
            const auto category = MISSION_CATEGORY_TYPE(row->EventValue);
            const bool kind =
                areaClear ? CTotalEventManager::IsAreaClearMission(row->EventValue) : row->EventValue == 8;
            // Entries of the right kind are opened only if their category has a reward to collect.
            if (!kind || !CMissionManager::Instance().IsGetRewardMission(category)) continue;
            CDebug::Log(Format("missionCategoryType {0}", EnumName(category)));
            OnClickMainMenu(entry, true);
            // One frame passes in any case, which gives the opened page time to start its claim
            // before IsRequesting is polled.
            co_await NextFrame();
            while (m_LimitAttendanceEventItem && m_LimitAttendanceEventItem->IsRequesting()) co_await NextFrame();
        }
    }
    LockWindow(false);
    m_bCheckingOpen = false;
}

void CUITotalEventPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE); }

// Closes without the closing tween or its sound. Both tweens are stopped first, as either may be
// running.
void CUITotalEventPopup::CloseImmediately() {
    if (m_TweenGroupPlayer) {
        m_TweenGroupPlayer->Stop("Open");
        m_TweenGroupPlayer->Stop("Close");
    }
    CloseUI();
}

void CUITotalEventPopup::OnClose() {
    auto& ui = CUIManager::Instance();
    if (ui.IsOpen<CUILobby>()) {
        m_nOpenTargetEventID = 0;
        // The hub is a popup over the lobby: the lobby is the top screen, whichever popup last took the focus.
        if (const auto lobby = ui.GetUI<CUILobby>(); lobby && ui.IsSameCurrentTopMenuWindow<CUILobby>())
            lobby->SetEventRedDot(CTotalEventManager::Instance().GetIsNoti());
    }
    // Closing in the middle of CheckOpen comes before the unlock at its end, so the lock is taken
    // off here. The flag keeps this from happening when no round is running.
    if (m_bCheckingOpen) {
        LockWindow(false);
        m_bCheckingOpen = false;
    }
    m_Result->Done();
}

void CUITotalEventPopup::Release() {
    // The art of the banners and backgrounds is drawn from vectors at more than a frame's cost each; what the hub
    // showed stays in memory, its resource manager's own, until the hub closes on other pictures.
    m_KeptPictures.clear();
    // Must come before the releases below, which take the textures off their images and would
    // leave nothing to collect. Passing true includes inactive nodes, so pages that are closed at
    // the moment count too.
    for (const auto& image : GetNode()->GetComponentsInChildren<RawImage>(true))
        if (image->GetTexture()) m_KeptPictures.push_back(image->GetTexture());
    m_MainMenuScrollView->Release();
    for (auto* page : m_AllItems) page->Release();
    m_Background.Clear(m_BGRawImage);
}

// ---- Buttons ----

void CUITotalEventPopup::OnClickAttendanceButton() { Run(CoAttendanceButton()); }

// Shows the normal check-in again on request. The lobby's idle check is paused meanwhile, but only
// if the lobby is the current top window.
Routine CUITotalEventPopup::CoAttendanceButton() {
    auto& ui = CUIManager::Instance();
    const auto lobby = ui.GetUI<CUILobby>();
    const bool fromLobby = lobby && ui.IsSameCurrentTopMenuWindow<CUILobby>();
    if (fromLobby) lobby->StopCheckIdle();
    // A copy, since opening the popup suspends the loop and the player's collection may change
    // before it goes on.
    for (const auto& [type, track] : std::map(CPlayer::Attendance().SortedAttendanceDataList)) {
        if (type != ATTENDANCE_TYPE::ATT_NORMAL || !track) continue;
        co_await ui.GetUI<CUIAttendanceNewPopup>()->Open(track);
        co_await WaitSeconds(0.1f);
    }
    // Restarts only what was stopped above, and tests the lobby again because it may have gone
    // during the wait.
    if (fromLobby && lobby) lobby->StartCheckIdle();
}

void CUITotalEventPopup::OnClickNoticeButton() { OpenAddressText("SYS_NOTICE_ADDRESS"); }
void CUITotalEventPopup::OnClickYoutubeButton() { m_YoutoubeItem->OnClickYoutubeButton(); }
void CUITotalEventPopup::OnClickFaceBookButton() { OpenAddressText("SYS_FACEBOOK_ADDRESS"); }
void CUITotalEventPopup::OnClickTwitterButton() { OpenAddressText("SYS_TWITTER_ADDRESS"); }
void CUITotalEventPopup::OnClickDiscordButton() { OpenAddressText("SYS_YOUTUBE_ADDRESS"); }
void CUITotalEventPopup::OnClickNaverLounge() { OpenAddressText("SYS_LOUNGE_ADDRESS"); }
void CUITotalEventPopup::ShortCutRecruit() { CUIManager::MoveWindow(MENU_STATE::RECRUIT); }
void CUITotalEventPopup::ShortCutShop() { CUIManager::MoveWindow(MENU_STATE::SHOP); }

// Acts as if the player had clicked the first matching entry. It searches m_Datas, so entries
// hidden from the menu are found too, and it does nothing when none matches.
void CUITotalEventPopup::ClickFirst(std::function<bool(const CTotalEventData&)> test) {
    const auto found = std::ranges::find_if(m_Datas, [&](const auto& entry) { return entry && test(*entry); });
    if (found != m_Datas.end()) OnClickMainMenu(*found);
}

void CUITotalEventPopup::MoveArcadeShop() {
    ClickFirst([](const CTotalEventData& entry) { return entry.m_nEventType == ET_ARCADE_SHOP; });
}

// Reached from the anniversary type and from mini game 9. The page gets three ways out: the
// collection, the rhythm game and its missions.
void CUITotalEventPopup::OpenAnniversaryPage(const TotalEventEntry& entry) {
    m_AnniversaryItem->Open(entry, Guard([this] { OpenAnniversaryLobbyCollect(); }),
                            Guard([this] { MoveAnniversaryMiniGame(); }), Guard([this] { OpenAnniversaryMission(); }));
}

void CUITotalEventPopup::OpenAnniversaryLobbyCollect() {
    auto& ui = CUIManager::Instance();
    ui.CloseAllNotification();
    // The hub gives way to the collection, and comes back on the anniversary once it is closed.
    const int eventID = CPlayer::AnniversaryEvent().GetEventID();
    Close();
    m_AnniversaryLobbyCollectPopup = ui.GetUI<CUIAnniversaryLobbyCollectPopup>();
    m_AnniversaryLobbyCollectPopup->Open(nullptr, [eventID] {
        if (eventID > 0) CUIManager::Instance().GetUI<CUITotalEventPopup>()->Open(eventID);
    });
}

void CUITotalEventPopup::MoveAnniversaryMiniGame() {
    if (const auto rhythm = CEventGameData_Rhythm::Get()) rhythm->OpenUI();
}

void CUITotalEventPopup::OpenAnniversaryMission() {
    const auto rhythm = CEventGameData_Rhythm::Get();
    // Opens nothing when there is no rhythm event or it has no missions.
    if (!rhythm || !rhythm->HasMission()) return;
    CUIManager::Instance().CloseAllNotification();
    // Unlike the collection, this popup does not close the hub. The callback brings the red dot on
    // the anniversary page up to date with what was claimed.
    CUIManager::Instance().GetUI<CUIAnniversaryMiniGameMissionPopup>()->Open(
        Guard([this] { m_AnniversaryItem->UpdateRedDot(); }));
}

// Looks for the mission entry that HideClosedEvent removes when its period ends; once it is gone
// from m_Datas, the call does nothing.
void CUITotalEventPopup::MoveArcadeDailyMission() {
    ClickFirst(
        [](const CTotalEventData& entry) { return entry.m_nEventType == ET_MISSION && entry.m_nEventValue == 44; });
}
