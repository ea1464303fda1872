/*
 * Runs the welcome popup for two audiences, newcomers and returning players, with four pages:
 * check-in, buffs, missions and packages. Opening it fixes the audience, the day number and
 * whether the support period still runs, and the page builders and tab locks work from those three
 * values. Refresh is the central redraw: opening, a claimed mission reward and a finished purchase
 * all end up there, and it updates the red dots, rebuilds the page on show and notifies the lobby.
 * The check-in and the countdown run as routines kept in handles, stopped before a rebuild starts
 * them again and when the popup closes. Closing also completes the result that Open handed out.
 */
#include "ui/events/return_user_popup.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/events/event_attendance_pages.h"
#include "ui/events/supporters_popup.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/missions/mission_main.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/shop/shop_cells.h"

#include <optional>

namespace {

/// The welcome's own buffs are the event buff groups 49 to 52.
constexpr int FirstWelcomeBuffGroup = 49;
// Both ends belong to the range.
constexpr int LastWelcomeBuffGroup = 52;
/// A returning player's support runs for the first week back.
constexpr int ReturnSupportDays = 7;

// Text keys of the title and the main tabs. The tab keys stand in the order of
// RETURNUSER_TAB_TYPE, because OnOpen pairs them with the tab texts by position.
struct Labels {
    const char* Title;
    std::array<const char*, 4> Tabs;
};

// Newcomers and returning players share this one category; it serves the task lists, the red dots
// and the claim request alike.
constexpr auto WelcomeMissions = MISSION_CATEGORY_TYPE::MCT_RETURN_USER;
/// The first five day tabs have missions of their own.
constexpr int MissionDaysWithSubType = 5;

// The task that closes all the missions is looked up with the default NONE, which is also what
// MissionDaySubType gives for a tab past the fifth.
MissionTasks WelcomeTasks(MISSION_CATEGORY_SUB_TYPE subType = MISSION_CATEGORY_SUB_TYPE::NONE) {
    return CMissionManager::Instance().TasksOf(WelcomeMissions, subType);
}

// Skips null entries and gives nullptr when no task has the type, so callers must be ready for a
// missing task.
Shared<CMissionTaskData> FirstOfType(const MissionTasks& tasks, CONTENT_TASK_TYPE type) {
    for (const auto& task : tasks)
        if (task && task->MissionTaskType() == type) return task;
    return nullptr;
}

/// A newcomer's package tabs show the popup packages of sub categories 10001 to 10007.
constexpr int FirstNewcomerPackageSubCategory = 10001;
// Tab indices 0 to 6 stand for sub categories 10001 to 10007.
constexpr int NewcomerPackageTabs = 7;

/// The products of a category, of one sub category when one is given (0 being the products without one).
std::vector<Shared<CShopProductData>> ProductsOf(PRODUCT_CATEGORY category, std::optional<int> subCategory = {}) {
    // The result is a new vector in the shop's own order, so a caller may extend it without
    // touching the shop's list.
    std::vector<Shared<CShopProductData>> products;
    for (const auto& product : CShopManager::Instance()->GetProductList()) {
        if (!product || !product->Templet || product->Templet->ProductCategory != category) continue;
        // Tests whether a sub category was given, not whether it is nonzero: no value lets the
        // whole category through, while 0 still filters.
        if (subCategory && int(product->Templet->ProductSubCategory) != *subCategory) continue;
        products.push_back(product);
    }
    return products;
}

// One registered offer is enough. A product without offer data does not count, and a sub category
// without products gives false, which locks its tab in BuildPackagePage.
bool HasRegisteredPopupPackage(int subCategory) {
    return std::ranges::any_of(ProductsOf(PRODUCT_CATEGORY::PC_POPUP, subCategory), [](const auto& product) {
        const auto offer = CPopupPackageManager::Instance().GetPopupPackageData(product->ProductID);
        return offer && offer->IsRegistered;
    });
}

constexpr Labels ReturnLabels{
    "SYS_RETURN_UESER_TITLE",
    {"SYS_RETURN_UESER_ATTENDANCE", "SYS_RETURN_UESER_BUFF", "SYS_RETURN_UESER_MISSION", "SYS_RETURN_UESER_PACKAGE"}};
constexpr Labels NewLabels{
    "SYS_NEW_UESER_TITLE",
    {"SYS_NEW_UESER_ATTENDANCE", "SYS_NEW_UESER_BUFF", "SYS_NEW_UESER_MISSION", "SYS_NEW_UESER_PACKAGE"}};

}  // namespace

// Every type other than ATT_NEW counts from the player's return.
int CUIReturnUserPopup::DayCount(ATTENDANCE_TYPE type) {
    return type == ATTENDANCE_TYPE::ATT_NEW ? CPlayer::CreateDayCount() : CPlayer::ReturnDayCount();
}

// Day 0 or below is outside the period for both audiences. A returning player has days 1 to 7; a
// newcomer has as many days as the config says, so a value of 14 includes day 14 and ends at 15.
// Without the config entry the limit is 0 and no day qualifies.
bool CUIReturnUserPopup::IsRemainContent(ATTENDANCE_TYPE type, int day) {
    if (type != ATTENDANCE_TYPE::ATT_NEW) return day >= 1 && day <= ReturnSupportDays;
    const auto expiry = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::RUREZI_SETTLEMENT_EXPIRY_TIME);
    return day > 0 && day <= (expiry ? expiry->Value : 0);
}

// Index 0 gives DAY1 and index 4 the value four above it, so the five day values of the enum must
// stay consecutive. Index 5 and negative ones give NONE.
MISSION_CATEGORY_SUB_TYPE CUIReturnUserPopup::MissionDaySubType(int index) {
    if (index < 0 || index >= MissionDaysWithSubType) return MISSION_CATEGORY_SUB_TYPE::NONE;
    return MISSION_CATEGORY_SUB_TYPE(int(MISSION_CATEGORY_SUB_TYPE::DAY1) + index);
}

// Index 6 gives 10007 and index 7 gives 0. ProductsOf reads that 0 as the products without a sub
// category, not as no filter.
int CUIReturnUserPopup::PackageSubCategory(int index) {
    return index >= 0 && index < NewcomerPackageTabs ? FirstNewcomerPackageSubCategory + index : 0;
}

std::vector<EventBuffEntry> CUIReturnUserPopup::WelcomeBuffs(const std::vector<Shared<CEventBuffGroupData>>& groups) {
    std::vector<EventBuffEntry> buffs;
    for (const auto& group : groups) {
        // The null test has to come first, since the range test reads the group. Groups 49 and 52
        // pass, 48 and 53 do not.
        if (!group || group->GroupID() < FirstWelcomeBuffGroup || group->GroupID() > LastWelcomeBuffGroup) continue;
        if (group->IsHotAnyTime()) buffs.push_back(group);
    }
    return buffs;
}

// The audience has to be set before OpenUI, as OnOpen chooses the track, the day count and the
// labels by it. The returned result is completed in OnClose.
Shared<WindowResult<>> CUIReturnUserPopup::Open(ATTENDANCE_TYPE type) {
    m_WindowResult->Init();
    m_AttendanceType = type;
    CExtension::SetActive(m_JapanPolicyObj, CPlayer::IsJapanUserWithNationKR());
    OpenUI();
    return m_WindowResult;
}

void CUIReturnUserPopup::OnAwake() {
    m_TabToggleGroup->InitToggleGroup([this](int index) { OnClickMainTab(index); });
    m_MissionToggleGroup->InitToggleGroup([this](int index) { OnClickMissionTab(index); });
    m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_MissionScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    // The cell's argument is ignored: the task is read from the cell at the moment of the click,
    // so the claim concerns whatever task ShowMissionDay last put there.
    m_MissionAllReward->OnClickRewardAction =
        Guard([this](int) { OnClickReward(m_MissionAllReward->GetMissionTaskData()); });
    m_MissionAllReward->OnClickAllRewardAction = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    m_MissionAllReward->OnClickMoveAction =
        Guard([this](int) { OnClickMove(m_MissionAllReward->GetMissionTaskData()); });
    m_PackageToggleGroup->InitToggleGroup([this](int index) { OnClickPackageTab(index); });
    m_PackageScrollView->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIReturnUserPopup::OnOpen() {
    // The welcome opens without a tween or a sound of its own; only its closing has a tween.
    CUIManager::Instance().AttachEvent(this);
    const Shared<CAttendanceData> track = CPlayer::Attendance().GetAttendanceData(m_AttendanceType);
    // Taken once per opening. Refresh does not count again, so the tab locks keep this day until
    // the popup is opened anew.
    m_CurrentDayCount = DayCount(m_AttendanceType);
    m_IsRemainContent = IsRemainContent(m_AttendanceType, m_CurrentDayCount);

    const auto toggles = m_TabToggleGroup->Toggles();
    // Today's check-in comes first; once it is taken the welcome opens on the missions of what remains.
    const bool attend = track && track->CanAttendance();
    // The condition reads as (attend or support over). A returning player on day 3 who has already
    // checked in lands on the missions; on day 9 the missions are locked, so the check-in page is
    // shown instead.
    m_CurrentTabType = attend || !m_IsRemainContent ? RETURNUSER_TAB_TYPE::ATTENDANCE : RETURNUSER_TAB_TYPE::MISSION;
    // A newcomer's tabs close at different times: the buffs after day 7, the missions at the
    // configured expiry. The package tab is not locked here.
    if (m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW) {
        const bool firstWeek = m_CurrentDayCount >= 1 && m_CurrentDayCount <= ReturnSupportDays;
        m_TabToggleGroup->SetInteractable(int(RETURNUSER_TAB_TYPE::BUFF), firstWeek);
        m_TabToggleGroup->SetInteractable(int(RETURNUSER_TAB_TYPE::MISSION), m_IsRemainContent);
    } else {
        // Index 0 is the check-in, which stays reachable after the week; the other tabs close
        // together with the support period.
        for (const auto& toggle : toggles)
            if (toggle->m_nIndex != 0) m_TabToggleGroup->SetInteractable(toggle->m_nIndex, m_IsRemainContent);
    }
    // Only marks the toggle. OnClickMainTab would ignore this index as already current, so the
    // page itself is built by the Refresh that follows.
    m_TabToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    Refresh();

    const Labels& labels = m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW ? NewLabels : ReturnLabels;
    m_TitleText->SetText(GetML(labels.Title));
    // A tab text beyond the four labels is blanked rather than left with its earlier content.
    for (size_t i = 0; i < m_TabTexts.size(); ++i)
        m_TabTexts[i]->SetText(i < labels.Tabs.size() ? GetML(labels.Tabs[i]) : std::string());
}

// Goes straight to ShowTab because OnClickMainTab returns early for the current tab, while a claim
// or a purchase needs exactly that page rebuilt.
void CUIReturnUserPopup::Refresh() {
    RefreshRedDots();
    ShowTab(m_CurrentTabType);
    CUIManager::Instance().Notify(IEventType::UI_LOBBYSLIDE_REDDOT);
}

void CUIReturnUserPopup::RefreshRedDots() {
    // Once the support period is over the dot stays off, even if a reward is still waiting,
    // because the mission tab is locked then.
    CExtension::SetActive(m_MissionRedDotObj,
                          m_IsRemainContent && CMissionManager::Instance().IsGetRewardMission(WelcomeMissions));
    bool freePackage = false;
    // A newcomer's free packages light the dot whatever the day, matching the package tab that
    // OnOpen leaves unlocked; a returning player's count only within the support week. The search
    // stops at the first tab with a free package.
    if (m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW) {
        for (int i = 0; i < NewcomerPackageTabs && !freePackage; ++i)
            freePackage = CShopManager::IsAnyBuyFree(ProductsOf(PRODUCT_CATEGORY::PC_POPUP, PackageSubCategory(i)));
    } else {
        freePackage = m_IsRemainContent && CShopManager::IsAnyBuyFree(ProductsOf(PRODUCT_CATEGORY::PC_RETURN_USER));
    }
    CExtension::SetActive(m_PackageRedDotObj, freePackage);
}

// Reacts to the end of a purchase alone; OnOpen attaches the popup to these events and OnClose
// detaches it.
void CUIReturnUserPopup::HandleEvent(IEventType type, const EventArgs&) {
    if (type != IEventType::UI_CUISHOPBUY_END_CALLBACK) return;
    Refresh();
    CMailbox::RefreshMail();
}

// A click on the tab already shown is dropped, so it neither rebuilds the page nor starts the
// check-in routine again.
void CUIReturnUserPopup::OnClickMainTab(int index) {
    if (index < 0 || index >= int(m_PageList.size()) || RETURNUSER_TAB_TYPE(index) == m_CurrentTabType) return;
    ShowTab(RETURNUSER_TAB_TYPE(index));
}

// Rebuilds the page even when it is the current one, which Refresh depends on. All pages are
// hidden first, so just the chosen one remains; an index beyond the page list shows none.
void CUIReturnUserPopup::ShowTab(RETURNUSER_TAB_TYPE tab) {
    for (const auto& page : m_PageList) page->SetActive(false);
    if (const size_t index = size_t(tab); index < m_PageList.size()) m_PageList[index]->SetActive(true);
    switch (tab) {
        case RETURNUSER_TAB_TYPE::ATTENDANCE: BuildAttendancePage(); break;
        case RETURNUSER_TAB_TYPE::BUFF: BuildBuffPage(); break;
        case RETURNUSER_TAB_TYPE::MISSION: BuildMissionPage(); break;
        case RETURNUSER_TAB_TYPE::PACKAGE: BuildPackagePage(); break;
        default: break;
    }
    m_CurrentTabType = tab;
}

void CUIReturnUserPopup::BuildAttendancePage() {
    const auto entry =
        CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_ATTENDANCE, int(m_AttendanceType));
    // Without the event's entry there is neither a picture address nor data for the stamp, so the
    // page stops here and no check-in is requested.
    if (!entry) {
        CDebug::LogError(Format("Not found TotalEventData. ET_ATTENDANCE : {0}", EnumName(m_AttendanceType)));
        return;
    }
    // Loaded only while the image has no texture, so the rebuilds caused by Refresh do not load it
    // again.
    if (m_RawImageBG && !m_RawImageBG->GetTexture()) Run(CoBackground(entry->m_BGImageURL));
    // The page may be rebuilt while an earlier check-in is still running; stopping it keeps two
    // routines from driving the same attendance item.
    m_CoAttendance.Stop();
    m_CoAttendance = Run(CoAttendance());
}

// The address is taken by value so that the routine owns its text while it is suspended in the
// load.
Routine CUIReturnUserPopup::CoBackground(std::string address) {
    co_await m_Background.Load(m_RawImageBG, std::move(address), "texture/event_banner");
    m_bDownloadBg = m_Background.IsDownloaded();
}

Routine CUIReturnUserPopup::CoAttendance() {
    const auto entry =
        CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_ATTENDANCE, int(m_AttendanceType));
    const Shared<CAttendanceData> track = CPlayer::Attendance().GetAttendanceData(m_AttendanceType);
    // Remembered before the request, because the claim can change the track's answer, and the lock
    // and unlock below must follow the same decision.
    const bool attend = track && track->CanAttendance();
    if (attend) LockWindow(true);
    // Asked on every building of the page: a day already taken sends nothing, and the reward received earlier is
    // not shown again.
    if (track) co_await CPlayer::Attendance().ReqAttendanceReward(track);
    // The received flag is read after the request has returned, so it reflects this check-in;
    // without a track it is false.
    const auto stamped = m_ReturnAttendanceItem->Open(track, entry, track && track->IsReceiveReward);
    co_await Until([stamped] { return stamped->IsDone; });
    if (attend) LockWindow(false);
}

void CUIReturnUserPopup::BuildBuffPage() {
    if (m_RawImageBuffBG && !m_RawImageBuffBG->GetTexture()) {
        const char* picture = m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW ? "T_Event_Buff_02" : "T_Event_Buff_01";
        Run(m_BuffBackground.Load(m_RawImageBuffBG, picture, "texture/event_banner"));
    }
    *m_BuffGroupDataList = WelcomeBuffs(CBuffSystemManager::Instance().BuffGroupDatas());
    // The exchange returns the old flag and sets it. The first build therefore hands over the
    // shared list, and later ones only reload, since the list object is the same and was refilled
    // in place just above.
    if (!std::exchange(m_bInitBuffScroll, true))
        m_EventBuffListScrollView->SetData(m_BuffGroupDataList);
    else
        m_EventBuffListScrollView->Reload();
}

// --- The missions

void CUIReturnUserPopup::BuildMissionPage() {
    // Stopped for both audiences: a countdown left running would keep writing over the text that
    // this build sets.
    m_CoRemainTimeText.Stop();
    if (m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW) {
        const auto expiry = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::RUREZI_SETTLEMENT_EXPIRY_TIME);
        // The same calendar day of the account's creation that its day count starts from.
        const DateTime created = CPlayer::CreateTime().Date();
        // The last second of the final day. An account created on 3 May with a value of 14 gets 17
        // May 00:00 less one second, that is 16 May 23:59:59. Without the config entry the end is
        // already past and the countdown shows a dash.
        m_MissionRemainTime = created.AddDays(expiry ? expiry->Value : 0).AddSeconds(-1);
        m_CoRemainTimeText = Run(CoRemainTime());
    } else {
        // A returning player sees a fixed end, seven days to the minute after the return and in
        // local time, so no routine is needed.
        m_MissionRemainTImeText->SetText(
            GetML("SYS_RETURN_UESER_MISSION_DATE",
                  CPlayer::ReturnTime().AddDays(ReturnSupportDays).ToLocalTime().ToString("yyyy.MM.dd HH:mm")));
    }

    // May be missing. The progress display is then hidden and the status below falls back to
    // MST_PROGRESS, which leaves the reward button visible but disabled.
    const auto all = FirstOfType(WelcomeTasks(), CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_ALL_COMPLETE);
    CExtension::SetActive(m_MissionProgressSlider, bool(all));
    CExtension::SetActive(m_MissionProgressCountText, bool(all));
    using enum MISSION_TASK_STATUS;
    if (all) {
        const int64_t goal = all->Templet->Value;
        const int64_t value = all->CurrentValue;
        // A value of 3 out of 12 fills a quarter of the slider; a goal of 0 gives an empty one
        // instead of a division by zero.
        m_MissionProgressSlider->SetNormalizedValue(goal > 0 ? float(value) / float(goal) : 0.0f);
        m_MissionProgressCountText->SetText(Format("{0}/{1}", value, goal));
    }
    const auto status = all ? all->TaskStatus : MST_PROGRESS;
    // Three states: in progress shows a disabled button, completed an enabled one, and done
    // replaces the button with the completion mark.
    m_MissionRewardButton->GetNode()->SetActive(status != MST_DONE);
    m_MissionRewardButton->SetInteractable(status == MST_COMPLETED);
    CExtension::SetActive(m_MissionCompleteButton, status == MST_DONE);

    const auto toggles = m_MissionToggleGroup->Toggles();
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (i < m_MissionTabTexts.size())
            m_MissionTabTexts[i]->SetText(GetML("SYS_RETURN_UESER_MISSION_DAY", int(i) + 1));
        const auto subType = MissionDaySubType(int(i));
        if (i < m_MissionRedDotObjs.size())
            CExtension::SetActive(m_MissionRedDotObjs[i],
                                  CMissionManager::Instance().IsGetRewardMission(WelcomeMissions, subType));
        // The day comes from the toggle's place in the list, while the lock goes by the toggle's
        // own index; the two must agree, as OnClickMissionTab compares that index with the day
        // count. On day 3 the places 0, 1 and 2 are open.
        m_MissionToggleGroup->SetInteractable(toggles[i]->m_nIndex, int(i) < m_CurrentDayCount);
    }
    // A day not reached yet is never the one shown.
    if (m_CurrentMissionTabType >= m_CurrentDayCount) m_CurrentMissionTabType = std::max(m_CurrentDayCount - 1, 0);
    // The remembered tab has just been limited: tab 4 on day 3 becomes tab 2, and a day count of 0
    // gives tab 0.
    m_MissionToggleGroup->SetIsOnWithoutNotify(m_CurrentMissionTabType);
    ShowMissionDay(m_CurrentMissionTabType);
}

Routine CUIReturnUserPopup::CoRemainTime() {
    const std::string head = GetML("SYS_SHOP_DAY_LEFT") + " ";
    while (true) {
        const DateTime end = m_MissionRemainTime;
        const DateTime now = CPlayer::ServerTime_RealTime();
        // At the exact end the dash is already shown. The routine finishes there, and only
        // building the mission page again starts another.
        if (now >= end) {
            m_MissionRemainTImeText->SetText(head + "-");
            co_return;
        }
        m_MissionRemainTImeText->SetText(head + CUtilUI::GetRemainTimeText(end - now));
        co_await WaitSeconds(1);
    }
}

// Separates the day's closing task from its ordinary ones: the closing task goes to the row of its
// own, the rest to the scroll list.
void CUIReturnUserPopup::ShowMissionDay(int index) {
    const auto subType = MissionDaySubType(index);
    MissionTasks shown;
    Shared<CMissionTaskData> dayComplete;
    for (const auto& task : WelcomeTasks(subType)) {
        if (task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_DAY_COMPLETE)
            dayComplete = task;
        else
            shown.push_back(task);
    }
    m_MissionScrollView->SetData(shown, false, true);
    // A day without a closing task hides the row, so the task it held for another day cannot be
    // claimed from here.
    m_MissionAllReward->GetNode()->SetActive(bool(dayComplete));
    if (dayComplete) m_MissionAllReward->UpdateContent(dayComplete);
    // Remembered so that the Refresh after a claim returns to the same day.
    m_CurrentMissionTabType = index;
}

void CUIReturnUserPopup::OnClickMissionTab(int index) {
    if (index == m_CurrentMissionTabType) return;
    if (index < m_CurrentDayCount) return ShowMissionDay(index);
    // The day is not open yet, so the mark goes back to the day still on show. The message gives
    // the days to wait: index 4 on day 3 makes 4 - 3 + 1 = 2.
    m_MissionToggleGroup->SetIsOnWithoutNotify(m_CurrentMissionTabType);
    CUIManager::Instance().SimpleMessage(GetML("SYS_RETURN_UESER_MISSION_LOCK_MES", index - m_CurrentDayCount + 1), 2);
}

void CUIReturnUserPopup::OnClickAllReward() {
    // The lookup may give null, which OnClickReward ignores.
    OnClickReward(FirstOfType(WelcomeTasks(), CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_ALL_COMPLETE));
}

// The common entry of the list, the day's closing row and the overall reward.
void CUIReturnUserPopup::OnClickReward(const Shared<CMissionTaskData>& task) {
    if (!task) return;
    // A reward containing equipment is not requested while the inventory is full; for other
    // rewards the inventory is not asked at all.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull())
        return;
    // Only the ID goes into the routine, so it does not depend on the task object while it waits
    // for the server.
    Run(CoReward(task->MissionTaskID()));
}

Routine CUIReturnUserPopup::CoReward(int taskID) {
    CWebREQ_MissionTaskReward request;
    request.Type = WelcomeMissions;
    request.TaskIDList = {taskID};
    const auto answer = co_await CNetwork::Request(request);
    // With no answer or no reward lines the claim ends here, without a popup and without a redraw.
    if (!answer || answer->ResultInfoList.empty()) co_return;
    const RewardInfoList& lines = answer->ResultInfoList;
    // A line with a character UID marks a recruited hero; null lines are passed over.
    const auto hero = std::ranges::find_if(lines, [](const auto& line) { return line && line->m_nCharacterUID != 0; });
    const auto gained =
        hero != lines.end() ? CPlayer::CharacterInventory().GetCharacter((*hero)->m_nCharacterUID) : nullptr;
    // Three outcomes: a hero found in the inventory gets the recruit scene, a reward without a
    // hero gets the reward popup, and a hero line whose character is not found shows neither. All
    // three continue with the refresh below.
    if (gained) {
        co_await CUIManager::Instance().GetUI<CUIRecruitDirecting>()->Open(gained->UID, true);
        CTaskContents contents;
        // The new hero is reported to the mission tasks after the recruit scene and before
        // Refresh, so the redraw comes after that progress has been processed.
        contents.GetCharacterList.push_back(gained);
        CContentTaskManager::Instance().ProcessMission(std::move(contents));
    } else if (hero == lines.end()) {
        if (const auto popup = CUIManager::Instance().OpenReward(lines)) {
            popup->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"));
            co_await popup->RewardResult();
        }
    }
    CUIManager::Instance().UpdateTopMenuProperty();
    Refresh();
    // The package offers that the claim may have opened, one after the other.
    auto& packages = CPopupPackageManager::Instance();
    while (packages.IsRegistering()) co_await WaitRealSeconds(0.1f);
    // Registration has ended by now, as the loop above polls for it every 0.1 seconds. Each step
    // is awaited before the next begins, and the lobby's check is left out when no lobby is open.
    co_await packages.OpenPackagePopup();
    if (const auto lobby = CUIManager::Instance().FindOpen<CUILobby>()) co_await lobby->RunCheckIntelligencePackage();
    co_await packages.OpenSpecialPackagePopup();
}

void CUIReturnUserPopup::OnClickMove(const Shared<CMissionTaskData>& task) {
    if (!task) return;
    Close();
    CMissionManager::MissionMove(task);
}

// --- The packages

std::vector<Shared<CShopProductData>> CUIReturnUserPopup::PackageProducts(int index) const {
    // Returning players have a single package list, so the tab index plays no part for them.
    if (m_AttendanceType != ATTENDANCE_TYPE::ATT_NEW) return ProductsOf(PRODUCT_CATEGORY::PC_RETURN_USER);
    return ProductsOf(PRODUCT_CATEGORY::PC_POPUP, PackageSubCategory(index));
}

void CUIReturnUserPopup::BuildPackagePage() {
    const bool newcomer = m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW;
    m_PackageToggleGroup->GetNode()->SetActive(newcomer);
    if (newcomer) {
        // A newcomer's tab can be chosen only while at least one of its packages has a registered
        // offer.
        for (const auto& toggle : m_PackageToggleGroup->Toggles())
            m_PackageToggleGroup->SetInteractable(toggle->m_nIndex,
                                                  HasRegisteredPopupPackage(PackageSubCategory(toggle->m_nIndex)));
        m_PackageToggleGroup->SetIsOnWithoutNotify(m_CurrentPackageTabType);
    }
    // Runs for both audiences; returning players simply have no package tabs to choose from.
    ShowPackageTab(m_CurrentPackageTabType);
}

void CUIReturnUserPopup::ShowPackageTab(int index) {
    if (m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW)
        m_ShopRemainTimeText->SetText(GetML("SYS_NEW_UESER_PACKAGE_TOOLTIP"));
    else
        m_ShopRemainTimeText->SetText(
            GetML("SYS_RETURN_UESER_PACKAGE_DATE",
                  CPlayer::ReturnTime().AddDays(ReturnSupportDays).ToLocalTime().ToString("yyyy.MM.dd HH:mm")));
    m_PackageScrollView->SetData(PackageProducts(index), false, true);
    m_CurrentPackageTabType = index;
}

// Switches only when the toggle with this index is interactable. Unlike a locked mission day, a
// locked package tab gives no message.
void CUIReturnUserPopup::OnClickPackageTab(int index) {
    if (index == m_CurrentPackageTabType) return;
    for (const auto& toggle : m_PackageToggleGroup->Toggles())
        if (toggle->m_nIndex == index && toggle->Interactable()) return ShowPackageTab(index);
}

void CUIReturnUserPopup::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    // The purchase gets the products of both categories, whatever the audience or tab, with the
    // popup packages of all sub categories after the return packages.
    auto products = ProductsOf(PRODUCT_CATEGORY::PC_RETURN_USER);
    const auto popups = ProductsOf(PRODUCT_CATEGORY::PC_POPUP);
    products.insert(products.end(), popups.begin(), popups.end());
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder().SetProductData(product).SetProductList(products).Build());
}

void CUIReturnUserPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

bool CUIReturnUserPopup::OnTopSubMenuBackStep() {
    Close();
    return true;
}

// Runs the cleanup before completing the result, so whoever waits on it continues with the events
// detached and the routines stopped. The buff list's init flag is kept, so the next opening
// reloads that list instead of binding it again.
void CUIReturnUserPopup::OnClose() {
    CUIManager::Instance().DetachEvent(this);
    if (m_RawImageBG) m_Background.Clear(m_RawImageBG);
    m_bDownloadBg = false;
    if (m_RawImageBuffBG) m_BuffBackground.Clear(m_RawImageBuffBG);
    m_CoAttendance.Stop();
    m_CoRemainTimeText.Stop();
    m_WindowResult->Done();
    // The supporters' daily choice follows the welcome, once a day, over the lobby.
    if (!CPlayer::RureziSupportors().IsShowPopup()) return;
    // The lambda captures nothing on purpose of lifetime: its closure is a temporary that is gone
    // before the wait ends, and the routine runs on after the popup has closed.
    RunDetached([]() -> Routine {
        co_await WaitRealSeconds(0.1f);
        CUIManager& ui = CUIManager::Instance();
        // Looked up after the wait, since the lobby may have closed in the meantime; without it
        // the supporters' popup is not opened.
        if (ui.FindOpen<CUILobby>())
            if (const auto supporters = ui.GetUI<CUIRureziSupprotersPopup>()) supporters->Open();
    }());
}
