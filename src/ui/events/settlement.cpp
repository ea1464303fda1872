/*
 * Drives the settlement event window, whose tabs each show one page. Open settles which tabs are
 * visible and, where the attendance data is not there yet, asks the server before the window is
 * shown; OnOpen then picks the page, sets the red dots and starts a timer that runs OnOpen again
 * when the event ends. Switching tabs closes the pages and opens one, the attendance page through
 * a routine that waits for the server first. Pages report changes through callbacks bound in
 * OnAwake, which update their own tab's dot. The rules at the top turn dates, days and tabs into
 * what is shown.
 */
#include "ui/events/settlement.h"

#include "base/format.h"
#include "battle/rules/time_scale_manager.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/support_event.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/user/attendance_messages.h"
#include "ui/controls/toggle.h"
#include "ui/display/time_texts.h"
#include "ui/events/event_pages.h"
#include "ui/events/return_user_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

CRureziSettlement& SettlementState() { return CPlayer::RureziSettlement(); }

}  // namespace

// ---- Rules ----

std::string RureziSettlementRules::RemainTimeText(DateTime end) {
    const std::string head = GetML("SYS_SHOP_DAY_LEFT");
    if (end - CPlayer::ServerTime_RealTime() > TimeSpan::FromSeconds(0))
        return head + " " + CUtilUI::GetRemainTimeText(end);
    return head + " -";
}

// Days 1 to 3 of a week give 0 and days 4 to 7 give -320: day 10 leaves 3 and gives 0, day 14
// leaves 0 and gives -320. A negative remainder gives 0.
float RureziSettlementRules::AttendanceStripX(int day) {
    const int b = day % 7;
    return b < 0 || (b >= 1 && b <= 3) ? 0.0f : -320.0f;
}

// Gives seven consecutive days. When complete, these are the last seven, all marked: a maxDay of
// 28 gives 22 to 28. Otherwise it is the week that holds the day: day 10 gives 8 to 14, with 8, 9
// and 10 marked.
std::vector<RureziSettlementRules::StripDay> RureziSettlementRules::AttendanceStrip(int day, int maxDay,
                                                                                    bool complete) {
    std::vector<StripDay> strip;
    const int b = day % 7;
    for (int i = 0; i < 7; ++i) {
        if (complete) {
            strip.push_back({i + maxDay - 6, true});
        } else {
            // The seventh day divides evenly, so one week is taken off to keep it in its own week:
            // day 14 gives 14 / 7 - 1 = 1 and so 8 to 14, not 15 to 21.
            const int key = 7 * (day / 7 - (b == 0 ? 1 : 0)) + i + 1;
            strip.push_back({key, key <= day});
        }
    }
    return strip;
}

// Tabs count from 0, so tab 2 gives the value two after DAY1. This relies on the five day values
// being consecutive; a tab outside 0 to 4 gives NONE.
MISSION_CATEGORY_SUB_TYPE RureziSettlementRules::DaySubType(int tab) {
    if (tab < 0 || tab > 4) return MISSION_CATEGORY_SUB_TYPE::NONE;
    return MISSION_CATEGORY_SUB_TYPE(int(MISSION_CATEGORY_SUB_TYPE::DAY1) + tab);
}

// Returns a task only when exactly one matches; none and several both give null, so the caller
// cannot tell them apart. Null entries are skipped.
Shared<CMissionTaskData> RureziSettlementRules::SingleTaskOfType(const MissionTasks& tasks, CONTENT_TASK_TYPE type) {
    Shared<CMissionTaskData> found;
    for (const auto& task : tasks) {
        if (!task || task->MissionTaskType() != type) continue;
        if (found) return nullptr;
        found = task;
    }
    return found;
}

void CRureziSettlementPage::ShowRemainTime(const Handle<Text>& text, DateTime end) {
    m_EndTime = end;
    if (text) text->SetText(RureziSettlementRules::RemainTimeText(end));
}

// ---- The attendance page ----

void CUIRureziSettlementAttend::SetRemainTime(DateTime end) {
    m_EndTime = end;
    if (m_RemainTimeText) m_RemainTimeText->SetText(RureziSettlementRules::RemainTimeText(end));
}

// ---- The buff page ----

void CUIRureziSettlementBuff::Open(const std::vector<EventBuffEntry>& groups) {
    GetNode()->SetActive(true);
    *m_BuffGroupDataList = groups;
    // The first opening binds the list to the scroll view; later ones have replaced its contents
    // in place and only reload. The exchange reads the flag and sets it in one step.
    if (!std::exchange(m_bInitBuffScroll, true))
        m_EventBuffListScrollView->SetData(m_BuffGroupDataList);
    else
        m_EventBuffListScrollView->Reload();
}

void CUIRureziSettlementBuff::Release() { m_EventBuffListScrollView->Release(); }

// ---- The stamina page ----

void CUIRureziSettlementStamina::Open(Shared<CTotalEventData> data) {
    m_Data = std::move(data);
    GetNode()->SetActive(true);
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA);
    // A slot past the category's tasks stays hidden.
    for (size_t i = 0; i < m_SlotItems.size(); ++i)
        m_SlotItems[i]->SetData(i < tasks.size() ? tasks[i] : nullptr,
                                Guard([this](Shared<CMissionTaskData> task) { OnClickRewardButton(task); }));
}

void CUIRureziSettlementStamina::OnClickRewardButton(Shared<CMissionTaskData> task) {
    if (task && task->Templet && !m_bBusy) Run(CoReward(task->Templet->TaskGroupID));
}

// Claims one task group. The busy flag holds from here to the answer, and OnClickRewardButton
// starts no second claim while it is set.
Routine CUIRureziSettlementStamina::CoReward(int taskGroupID) {
    m_bBusy = true;
    CWebREQ_MissionComplete request;
    request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA);
    request.TaskGroupIDList = {taskGroupID};
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Cleared before the answer is checked, so that a failed request does not leave the buttons
    // blocked.
    m_bBusy = false;
    if (!answer) co_return;
    CUIManager::Instance().OpenReward(answer->ResultInfoList);
    CUIManager::Instance().UpdateTopMenuProperty();
    // Reads the tasks again and refills the slots; NotifyChange then reaches the window, which
    // updates the stamina dot.
    Open(m_Data);
    NotifyChange();
}

void CUIRureziSettlementStamina::Release() {
    for (const auto& slot : m_SlotItems) slot->Release();
}

// ---- The window ----

TextHash CUIRureziSettlementMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_RUREZI_SETTLEMENT_TITLE"); }

void CUIRureziSettlementMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

// A new attendance wins over everything else. The requested page is given only when demiurgeChosen
// is true, demiurgeAttendDue is false and the value lies in 0 to BUFF; a value of -1, or
// attendance still due there, leads to DEMIURGE.
CUIRureziSettlementMain::MAIN_MENU CUIRureziSettlementMain::PageOf(int value, bool newAttendance, bool demiurgeChosen,
                                                                   bool demiurgeAttendDue) {
    if (newAttendance) return MAIN_MENU::ATTEND;
    if (demiurgeChosen && !demiurgeAttendDue && value >= 0 && value <= int(MAIN_MENU::BUFF)) return MAIN_MENU(value);
    return MAIN_MENU::DEMIURGE;
}

void CUIRureziSettlementMain::OnAwake() {
    m_AllItems = {m_Demiurge.Get(), m_Equip.Get(), m_Attend.Get(), m_Mission.Get(), m_Stamina.Get(), m_Buff.Get()};
    m_Demiurge->SetOnChangeData(Guard([this] { NotiUpdateDemiurge(); }));
    m_Equip->SetOnChangeData(Guard([this] { NotiUpdateEquip(); }));
    m_Mission->SetOnChangeData(Guard([this] { NotiUpdateMission(); }));
    m_Stamina->SetOnChangeData(Guard([this] { NotiUpdateStamina(); }));
    m_MainToggleGroup->InitToggleGroup(Guard([this](int index) { OnToggle(index); }));
}

void CUIRureziSettlementMain::Open(int nValue) {
    const bool newcomer = CPlayer::ActivityState == ACTIVITY_STATE_TYPE::AST_NEW;
    for (size_t i = 1; i < m_MainTapObject.size(); ++i) m_MainTapObject[i]->SetActive(newcomer);
    // Must follow the loop, which turns on every tab from index 1: this hides the buff tab again
    // when there are no buffs to show.
    if (newcomer) CheckBuff();
    m_nValue = nValue;
    // Stays true from here until OnOpen runs or the attendance request brings no answer; a window
    // that is already open is not marked.
    m_bOpenPending = !IsOpen;
    if (!SettlementState().IsEnable() ||
        CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE))
        return OpenUI(false);
    // The window is not shown yet, so the answer opens it rather than a routine of its own.
    CNetwork::Request(CWebREQ_AttendanceInfo{}, Guard([this](Shared<CWebRES_AttendanceInfo> info) {
                          if (info) return OpenUI(false);
                          m_bOpenPending = false;
                      }));
}

void CUIRureziSettlementMain::CheckBuff() {
    m_BuffGroupDataList = CUIReturnUserPopup::WelcomeBuffs(CBuffSystemManager::Instance().BuffGroupDatas());
    const size_t buff = size_t(MAIN_MENU::BUFF);
    if (buff < m_MainTapObject.size()) m_MainTapObject[buff]->SetActive(!m_BuffGroupDataList.empty());
}

void CUIRureziSettlementMain::OnOpen() {
    m_bOpenPending = false;
    m_eMainMenu = MAIN_MENU(m_nValue);
    // The pooled window shows the time left now, not at its first opening.
    for (IRureziSettlementItemInterface* page : m_AllItems) page->SetRemainTime(SettlementState().GetEndDateTime());
    if (SettlementState().IsEnable()) {
        m_eMainMenu = PageOf(m_nValue, CPlayer::Attendance().IsEnableAttendance(ATTENDANCE_TYPE::ATT_NEW),
                             SettlementState().IsEnableDemiMission(), SettlementState().IsEnableDemiAttend());
        OnToggle(int(m_eMainMenu));
        // Only moves the toggle; with notification it would call OnToggle a second time and open
        // the page twice.
        m_MainToggleGroup->SetIsOnWithoutNotify(int(m_eMainMenu));
    } else {
        Run(CoSettlementOver());
    }
    NotiUpdate();
    // An earlier timer is stopped first so that no two count at once; none starts once the end has
    // passed.
    m_CoTimmeChecker.Stop();
    m_CoTimmeChecker = {};
    if (SettlementState().GetEndDateTime() > CPlayer::ServerTime_RealTime()) m_CoTimmeChecker = Run(TimmeChecker());
}

Routine CUIRureziSettlementMain::CoSettlementOver() {
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_RUREZI_SETTLEMENT_ENDDATE"))->ResultButton();
    CUIManager::MoveWindow(MENU_STATE::LOBBY, true);
}

Routine CUIRureziSettlementMain::TimmeChecker() {
    const DateTime end = SettlementState().GetEndDateTime();
    while (end > CPlayer::ServerTime_RealTime()) co_await WaitSeconds(1);
    // Dropped before OnOpen, which stops whatever this handle holds and would otherwise stop the
    // routine it is being called from.
    m_CoTimmeChecker = {};
    if (IsOpen) OnOpen();
}

void CUIRureziSettlementMain::RefreshUI() {
    OnToggle(int(m_eMainMenu));
    NotiUpdate();
}

void CUIRureziSettlementMain::CheckEquipOpen() {
    if (m_eMainMenu == MAIN_MENU::EQUIP) m_Equip->Open();
}

void CUIRureziSettlementMain::CloseAllPage() {
    for (IRureziSettlementItemInterface* page : m_AllItems) page->Close();
}

// The attendance tab is the one page that does not close the others here: CoAttendance does so
// after the server's answer, and the previous page stays visible until then. An unknown index
// leaves the pages as they are.
void CUIRureziSettlementMain::OnToggle(int index) {
    m_eMainMenu = MAIN_MENU(index);
    switch (m_eMainMenu) {
        case MAIN_MENU::DEMIURGE:
            CloseAllPage();
            m_Demiurge->Open();
            break;
        case MAIN_MENU::EQUIP:
            CloseAllPage();
            m_Equip->Open();
            break;
        case MAIN_MENU::ATTEND: SetAttendance(m_Attend.Get(), ATTENDANCE_TYPE::ATT_NEW); break;
        case MAIN_MENU::MISSION:
            CloseAllPage();
            m_Mission->Open();
            break;
        case MAIN_MENU::STAMINA:
            CloseAllPage();
            m_Stamina->Open(CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_MISSION, 55));
            break;
        case MAIN_MENU::BUFF:
            CloseAllPage();
            m_Buff->Open(m_BuffGroupDataList);
            break;
        default: break;
    }
    UpdateTopMenu(m_eMainMenu);
}

void CUIRureziSettlementMain::UpdateTopMenu(MAIN_MENU) { CUIManager::Instance().UpdateTopMenuProperty(); }

void CUIRureziSettlementMain::SetAttendance(Handle<CUIEventAttendanceItem> page, ATTENDANCE_TYPE type) {
    const auto entry = CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_ATTENDANCE, int(type));
    if (!entry) {
        CDebug::LogError(Format("Not found TotalEventData. ET_ATTENDANCE : {0}", int(type)));
        return;
    }
    const Shared<CAttendanceData> track = CPlayer::Attendance().GetAttendanceData(type);
    m_CoAttendance.Stop();
    m_CoAttendance = {};
    if (IsOpen) m_CoAttendance = Run(CoAttendance(page, track, entry));
}

Routine CUIRureziSettlementMain::CoAttendance(Handle<CUIEventAttendanceItem> page, Shared<CAttendanceData> track,
                                              Shared<CTotalEventData> entry) {
    const bool lock = track && track->CanAttendance();
    if (lock) LockWindow(true);
    // Asked even when no day can be stamped: it clears the flag of a stamp shown earlier, so it is not shown again.
    if (track) co_await CPlayer::Attendance().ReqAttendanceReward(track);
    CloseAllPage();
    // The page is done at once when none of its days is today, so the lock never outlives the stamp.
    const auto stamped = page->Open(track, entry, track && track->IsReceiveReward);
    co_await Until([stamped] { return stamped->IsDone; });
    if (lock) LockWindow(false);
    m_CoAttendance = {};
}

void CUIRureziSettlementMain::SetNoti(MAIN_MENU page, bool on) {
    // A tab without a dot object is skipped, so the list may be shorter than the set of tabs.
    if (size_t(page) < m_NotiObjects.size()) m_NotiObjects[size_t(page)]->SetActive(on);
}

void CUIRureziSettlementMain::NotiUpdate() {
    NotiUpdateDemiurge();
    NotiUpdateEquip();
    NotiUpdateAttend();
    NotiUpdateMission();
    NotiUpdateStamina();
}

void CUIRureziSettlementMain::NotiUpdateDemiurge() {
    SetNoti(MAIN_MENU::DEMIURGE, SettlementState().IsNotiDemiMission() || SettlementState().IsEnableDemiAttend());
}
void CUIRureziSettlementMain::NotiUpdateEquip() {
    SetNoti(MAIN_MENU::EQUIP, SettlementState().IsNotiHeritageMission());
}
// This tab's dot is switched off at each update, whatever the attendance data says.
void CUIRureziSettlementMain::NotiUpdateAttend() { SetNoti(MAIN_MENU::ATTEND, false); }
void CUIRureziSettlementMain::NotiUpdateMission() {
    SetNoti(MAIN_MENU::MISSION, CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_NEW_USER));
}
void CUIRureziSettlementMain::NotiUpdateStamina() {
    SetNoti(MAIN_MENU::STAMINA,
            CMissionManager::Instance().IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA));
}

void CUIRureziSettlementMain::OnClose() {
    CUIWindow::OnClose();
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(-1);
    // Both routines end with the window, so that neither opens a page nor waits on after it has
    // closed.
    m_CoAttendance.Stop();
    m_CoAttendance = {};
    m_CoTimmeChecker.Stop();
    m_CoTimmeChecker = {};
}

void CUIRureziSettlementMain::Release() {
    for (IRureziSettlementItemInterface* page : m_AllItems) page->Release();
}
