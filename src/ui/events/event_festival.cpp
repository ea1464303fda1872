/*
 * Runs the festival window and its four tabs. Open makes sure the attendance data is there before
 * showing the window, OnOpen then chooses the tab or leads the player out, and OnToggle does the
 * switching. The window reaches its pages through a shared interface, so they can be closed and
 * released together. Pages that keep the change callback use it to have their tab's red dot
 * refreshed. While the window is open a routine checks once a second whether the festival still
 * runs, and goes back through OnOpen when it has ended.
 */
#include "ui/events/event_festival.h"

#include "assets/bundle_names.h"
#include "battle/rules/time_scale_manager.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/global_board.h"
#include "features/events/total_event_manager.h"
#include "features/support_events/anniversary.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/user/attendance_messages.h"
#include "ui/controls/toggle.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/general_shop.h"

namespace {

CAnniversaryFestival& Festival() { return CPlayer::AnniversaryFestival(); }

/// At the very instant of its end the festival counts as over, so that the window and its clock agree.
bool FestivalRuns() { return Festival().IsEnable() && Festival().GetEndDateTime() > CPlayer::ServerTime_RealTime(); }

}  // namespace

// ---- Pages ----

void CUIAnniversaryFestivalAttend::SetRewardSlotPos(int day) {
    // The content rectangle is an optional reference, so a layout without it simply does not
    // scroll.
    if (!m_AttendanceRewardContentRectTransform) return;
    const Vec2 position = m_AttendanceRewardContentRectTransform->AnchoredPosition();
    // Only the horizontal position moves: day 3 keeps the row at 0, and day 4 shifts it by -320.
    m_AttendanceRewardContentRectTransform->SetAnchoredPosition({day < 4 ? 0.0f : -320.0f, position.y});
}

void CUIAnniversaryFestivalBoard::Close() {
    // CloseAllPage calls this on every tab switch, so a board that is not showing must return
    // before OnClose runs.
    if (!GetNode()->IsActive()) return;
    OnClose();
    GetNode()->SetActive(false);
}

void CUIAnniversaryFestivalBingo::Close() {
    // As with the board, OnClose runs only for a bingo that is showing, and before its node is
    // turned off.
    if (!GetNode()->IsActive()) return;
    OnClose();
    GetNode()->SetActive(false);
}

void CUIAnniversaryFestivalShop::Open() {
    GetNode()->SetActive(true);
    // The flag keeps the page registered only once, however often it is opened.
    if (!m_bAttached) {
        CUIManager::Instance().AttachEvent(this);
        m_bAttached = true;
    }
    OpenProductPage();
}

void CUIAnniversaryFestivalShop::OpenProductPage() {
    m_CommonPageItem->Open({PRODUCT_CATEGORY::PC_FESTIVAL}, 0, false);
}

void CUIAnniversaryFestivalShop::HandleEvent(IEventType type, const EventArgs&) {
    // A finished purchase reloads the products so that the list reflects it. A hidden shop ignores
    // the event.
    if (type == IEventType::UI_CUISHOPBUY_END_CALLBACK && GetNode()->IsActive()) OpenProductPage();
}

void CUIAnniversaryFestivalShop::Close() {
    // Close also reaches a shop that was not opened, so the flag decides whether there is anything
    // to detach.
    if (m_bAttached) {
        CUIManager::Instance().DetachEvent(this);
        m_bAttached = false;
    }
    GetNode()->SetActive(false);
}

void CUIAnniversaryFestivalShop::Release() { m_CommonPageItem->Close(); }

void CUIAnniversaryFestivalShop::SetRemainTime(DateTime end) {
    m_EndTime = end;
    // With time left the end date is filled into the text; otherwise a dash follows it.
    if (CExtension::IsRemainTime(end))
        m_RemainTimeText->SetText(GetML("SYS_3RD_FESTIVAL_SHOP_ENDDATE", end.ToString("yyyy-MM-dd")));
    else
        m_RemainTimeText->SetText(GetML("SYS_3RD_FESTIVAL_SHOP_ENDDATE") + " -");
}

// ---- The window ----

void CUIAnniversaryFestivalMain::OnAwake() {
    // These raw pointers are borrowed from the handles and let CloseAllPage and Release treat the
    // four pages alike.
    m_AllItems = {m_Attend.Get(), m_Board.Get(), m_Bingo.Get(), m_Shop.Get()};
    m_Attend->SetOnChangeData(Guard([this] { NotiUpdateAttend(); }));
    m_Board->SetOnChangeData(Guard([this] { NotiUpdateBoard(); }));
    m_Bingo->SetOnChangeData(Guard([this] { NotiUpdateBingo(); }));
    m_Shop->SetOnChangeData(Guard([this] { NotiUpdateShop(); }));
    m_MainToggleGroup->InitToggleGroup(Guard([this](int index) { OnToggle(index); }));
    // Read once when the window is created. Of the four pages only the shop displays it.
    const DateTime end = Festival().GetEndDateTime();
    for (IAnniversaryFestivalItemInterface* item : m_AllItems) item->SetRemainTime(end);
}

TextHash CUIAnniversaryFestivalMain::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_EVENT_FESTIVAL_TITLE_01");
}

void CUIAnniversaryFestivalMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    // The entries common to all tabs; UpdateTopMenu adds those of the chosen tab.
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_BG};
}

void CUIAnniversaryFestivalMain::Open(int tab) {
    // Kept in a member because OnOpen may come only after the network answer.
    m_nValue = tab;
    m_bOpenPending = !IsOpen;
    const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RUREZI_FESTIVAL);
    // Opens at once if the attendance data is already here, or if the festival is disabled, in
    // which case OnOpen shows the closing message and no data is needed.
    if (!Festival().IsEnable() || track) {
        OpenUI(false);
        return;
    }
    // The window is not shown yet, so the answer opens it rather than a routine of its own.
    CNetwork::Request(CWebREQ_AttendanceInfo{}, Guard([this](Shared<CWebRES_AttendanceInfo> answer) {
                          if (answer) return OpenUI(false);
                          // Without an answer the window stays closed, so the pending mark must be
                          // taken back here; on success OnOpen clears it.
                          m_bOpenPending = false;
                      }));
}

void CUIAnniversaryFestivalMain::OnOpen() {
    m_bOpenPending = false;
    // Out-of-range tabs are pulled to the nearest one: -1 opens the check-in and 7 opens the shop.
    m_eMainMenu = MAIN_MENU(std::clamp(m_nValue, 0, 3));
    if (FestivalRuns()) {
        if (CPlayer::Attendance().IsEnableAttendance(ATTENDANCE_TYPE::ATT_NEW)) m_eMainMenu = MAIN_MENU::ATTEND;
        OnToggle(int(m_eMainMenu));
        // Moves the toggle without its callback, since OnToggle has just run and would otherwise
        // open the page twice.
        m_MainToggleGroup->SetIsOnWithoutNotify(int(m_eMainMenu));
    } else {
        m_CoTimmeChecker.Stop();
        Run(CoFestivalOver());
        NotiUpdate();
        return;
    }
    NotiUpdate();
    // OnOpen can run again for an open window, so the old timer is stopped first to leave only
    // one.
    m_CoTimmeChecker.Stop();
    m_CoTimmeChecker = Run(CoTimeChecker());
}

Routine CUIAnniversaryFestivalMain::CoTimeChecker() {
    do {
        co_await WaitSeconds(1);
    } while (FestivalRuns());
    // Cleared before OnOpen, which stops whatever this handle holds and would otherwise stop the
    // very routine that is calling it.
    m_CoTimmeChecker = {};
    // FestivalRuns is false by now, so OnOpen takes its other branch and shows the closing
    // message.
    if (IsOpen) OnOpen();
}

Routine CUIAnniversaryFestivalMain::CoFestivalOver() {
    // Waits for the player to answer the message before moving to the lobby.
    co_await CUIMessageBox::NotifyMessage(GetML("SYS_RUREZI_SETTLEMENT_ENDDATE"))->ResultButton();
    CUIManager::MoveWindow(MENU_STATE::LOBBY, true);
}

void CUIAnniversaryFestivalMain::RefreshUI() {
    OnToggle(int(m_eMainMenu));
    NotiUpdate();
}

void CUIAnniversaryFestivalMain::CloseAllPage() {
    for (IAnniversaryFestivalItemInterface* item : m_AllItems) item->Close();
}

void CUIAnniversaryFestivalMain::Release() {
    for (IAnniversaryFestivalItemInterface* item : m_AllItems) item->Release();
}

void CUIAnniversaryFestivalMain::OnToggle(int index) {
    if (index < 0 || index > 3) return;
    // Each page's backdrop is a large picture: it is decoded off the frame and shown when it comes.
    m_CoBackground.Stop();
    if (size_t(index) < m_BGTextures.size())
        m_CoBackground = CExtension::SetTextureOffFrame(*this, m_BGImage, std::string(BundleNames::Tex_EventDungeon),
                                                        m_BGTextures[size_t(index)]);
    m_eMainMenu = MAIN_MENU(index);
    // Set for every tab first, so that leaving the board, which darkens it to 0.8, brings the
    // lighter value back.
    m_Dim->SetAlpha(0.4f);
    switch (m_eMainMenu) {
        // The other pages are not closed here: CoAttendance does that after its request, so the
        // previous page stays visible in the meantime.
        case MAIN_MENU::ATTEND: SetAttendance(ATTENDANCE_TYPE::ATT_RUREZI_FESTIVAL); break;
        case MAIN_MENU::BOARD:
            m_Dim->SetAlpha(0.8f);
            CloseAllPage();
            SetRewardBoard();
            break;
        case MAIN_MENU::BINGO:
            CloseAllPage();
            m_Bingo->OpenFromOtherWindow();
            break;
        case MAIN_MENU::SHOP:
            CloseAllPage();
            m_Shop->Open();
            break;
    }
    UpdateTopMenu(m_eMainMenu);
}

void CUIAnniversaryFestivalMain::SetAttendance(ATTENDANCE_TYPE type) {
    const auto entry = CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_ATTENDANCE, int(type));
    if (!entry) {
        CDebug::Log(Format("Not found TotalEventData. ET_ATTENDANCE : {0}", int(type)));
        return;
    }
    const auto track = CPlayer::Attendance().GetAttendanceData(type);
    if (!track) return;
    // A repeated switch to this tab replaces the earlier routine instead of running beside it.
    m_CoAttendance.Stop();
    m_CoAttendance = Run(CoAttendance(track, entry));
}

Routine CUIAnniversaryFestivalMain::CoAttendance(Shared<CAttendanceData> track, TotalEventEntry entry) {
    const bool locked = track->CanAttendance();
    if (locked) LockWindow(true);
    // The unlock sits in a destructor, so it happens however the routine's frame ends, even if it
    // is destroyed at a wait. It acts only if this routine took the lock and the window still
    // exists.
    struct EndStep {
        Handle<CUIAnniversaryFestivalMain> window;
        bool locked;
        ~EndStep() {
            if (window && locked) window->LockWindow(false);
        }
    } end{Handle<CUIAnniversaryFestivalMain>(this), locked};
    // Awaited before the day and the received flag are read, so the page opens with their values
    // after the request.
    co_await CPlayer::Attendance().ReqAttendanceReward(track);
    CloseAllPage();
    m_Attend->SetRewardSlotPos(track->Day);
    if (const auto shown = m_Attend->Open(track, entry, track->IsReceiveReward)) co_await shown;
    m_CoAttendance = {};
}

void CUIAnniversaryFestivalMain::SetRewardBoard() {
    // Both this entry and the game data must exist. If either is missing, a line is logged and the
    // tab stays empty, since OnToggle has already closed the pages.
    const auto entry = CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_MINI_GAME, 3);
    if (!entry) {
        CDebug::Log("Not found TotalEventData. ET_MINI_GAME : 3");
        return;
    }
    const auto game = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_GLOBAL);
    if (!game) {
        CDebug::Log("Not found EventGameData. EVENT_GAME_TYPE : 3");
        return;
    }
    m_Board->OpenFromOtherWindow(game->EventGameID());
}

void CUIAnniversaryFestivalMain::UpdateTopMenu(MAIN_MENU tab) {
    // The shop tab leaves the top bar alone here.
    if (tab == MAIN_MENU::SHOP) return;
    CUtils::SetAnniversaryFestivalBasicTop();
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    using enum TOPMENU_MASKTYPE;
    std::vector<TOPMENU_MASKTYPE> added;
    switch (tab) {
        case MAIN_MENU::ATTEND: added = {TT_STAMINA, TT_ALL_CRISTAL}; break;
        case MAIN_MENU::BOARD: added = {TT_EVENT_GLOBAL}; break;
        case MAIN_MENU::BINGO: added = {TT_STAMINA, TT_ALL_CRISTAL, TT_EVENT_GAME_01}; break;
        case MAIN_MENU::SHOP: break;
    }
    // All entries are added before the bar is refreshed once.
    for (const TOPMENU_MASKTYPE mask : added) top->AddMaskTopMenu(mask, false);
    CUITopMenu::UpdateProperties();
    top->Refresh();
}

void CUIAnniversaryFestivalMain::SetNoti(MAIN_MENU tab, bool on) {
    // A layout may have fewer red dots than tabs; a tab without one is skipped.
    if (size_t(tab) < m_NotiObjects.size()) m_NotiObjects[size_t(tab)]->SetActive(on);
}

void CUIAnniversaryFestivalMain::NotiUpdate() {
    NotiUpdateAttend();
    NotiUpdateBoard();
    NotiUpdateBingo();
    NotiUpdateShop();
}

// The check-in dot is simply switched off, while the other three ask the festival data.
void CUIAnniversaryFestivalMain::NotiUpdateAttend() { SetNoti(MAIN_MENU::ATTEND, false); }

void CUIAnniversaryFestivalMain::NotiUpdateBoard() { SetNoti(MAIN_MENU::BOARD, Festival().IsNotiBoard()); }

void CUIAnniversaryFestivalMain::NotiUpdateBingo() { SetNoti(MAIN_MENU::BINGO, Festival().IsNotiBingo()); }

void CUIAnniversaryFestivalMain::NotiUpdateShop() { SetNoti(MAIN_MENU::SHOP, Festival().IsNotiShop()); }

bool CUIAnniversaryFestivalMain::OnTopMenuBackStep() {
    // The board gets the back step first. While it answers false the window stays as it is, and
    // only then does the usual handling follow.
    if (m_eMainMenu == MAIN_MENU::BOARD && m_Board && m_Board->GetNode()->IsActive() && !m_Board->BackStep())
        return false;
    return CUIWindow::OnTopMenuBackStep();
}

void CUIAnniversaryFestivalMain::OnClose() {
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(-1);
    // The routines are stopped before the pages are closed; otherwise CoAttendance could open the
    // check-in page again after the window has gone.
    m_CoAttendance.Stop();
    m_CoAttendance = {};
    m_CoTimmeChecker.Stop();
    CloseAllPage();
}
