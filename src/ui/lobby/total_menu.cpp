/*
 * Drives the total menu: its entries with lock and notice marks, its three rolling strips, and
 * where each press leads. The group hands its entries a callback once, on the first opening; each
 * press then comes back with a menu state, which is either handled here or passed on to the window
 * manager. Opening refreshes the notices and refills the strips, and closing stops the strips
 * before the node goes off. Most ways out go through CloseOnTopBar, so that the top bar and the
 * menu agree on whether it is open.
 */
#include "ui/lobby/total_menu.h"

#include "account/help_desk_manager.h"
#include "account/url_opener.h"
#include "assets/sound_manager.h"
#include "engine/ui/image.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/help_popup.h"
#include "ui/events/attendance_popups.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/lobby_button.h"
#include "ui/lobby/lobby_slide.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/shop/shop_select_popup.h"

// One entry

void CUIMenuButton::OnCreated() {
    if (!m_isInit) Initialize();
}

void CUIMenuButton::Initialize() {
    m_isInit = true;
    if (m_MenuLockImage) m_MenuLockImage->SetActive(!CUIContentManager::IsUnLock(m_MenuState));
    // Set whatever the lock says, so a locked entry still takes presses and passes them to its
    // callback.
    m_MenuButton->SetInteractable(true);
}

// Adds to the button's listeners without replacing any, so a second call would make one press run
// both callbacks. The state is read at the press, not when the callback is set.
void CUIMenuButton::SetClickMenu(std::function<void(MENU_STATE)> callback) {
    m_MenuButton->OnClick.Add([this, callback = std::move(callback)] {
        if (callback) callback(m_MenuState);
    });
}

void CUIMenuButton::RefreshNotice() {
    if (m_RedDotImage)
        m_RedDotImage->SetActive(CUIContentManager::IsUnLock(m_MenuState) && CPlayer::IsNotice(m_MenuState, 0));
}

// The menu

void CUIMenuGroup::Initialize() {
    // Open calls this every time; the flag keeps the entries from collecting one more listener at
    // each opening.
    if (m_isInit) return;
    m_isInit = true;
    for (const auto& button : m_MenuButtons) {
        if (button) button->SetClickMenu(Guard([this](MENU_STATE state) { OnClickMenuState(state); }));
    }
    for (const auto& button : m_LobbySlideButtons) {
        if (button) button->InitMenuButton(Guard([this](MENU_STATE state) { MenuButton(state); }));
    }
}

void CUIMenuGroup::Open() {
    Initialize();
    GetNode()->SetActive(true);
    if (m_Root) m_Root->SetActive(true);
    RefreshNoticeAll();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_TotalMenu");
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    CUIManager::Instance().Notify(IEventType::UI_TOPMENU_GROUP_OPEN);
    if (m_TopPlayer) m_TopPlayer->SetData();
    SetGuideBanner();
    SetEventBanner();
    SetAlwaysEventBanner();
    // Each slide button is asked again at every opening, so one whose condition has changed since
    // appears or disappears here.
    for (const auto& button : m_LobbySlideButtons) {
        if (button) button->GetNode()->SetActive(button->IsActive());
    }
}

// Does not tell the top bar; callers that need it told use CloseOnTopBar.
void CUIMenuGroup::Close() {
    if (m_GuideRollingBanner) m_GuideRollingBanner->Close();
    if (m_EventRollingBanner) m_EventRollingBanner->Close();
    if (m_AlwaysEventRollingBanner) m_AlwaysEventRollingBanner->Close();
    GetNode()->SetActive(false);
}

void CUIMenuGroup::RefreshNoticeAll() {
    for (const auto& button : m_MenuButtons) {
        if (button) button->RefreshNotice();
    }
}

void CUIMenuGroup::SetGuideBanner() {
    if (m_GuideRollingBanner) m_GuideRollingBanner->SettingBanner();
}

void CUIMenuGroup::SetEventBanner() {
    if (!m_EventRollingBanner) return;
    m_EventRollingBanner->GetNode()->SetActive(true);
    m_EventRollingBanner->SettingEventBanner();
}

void CUIMenuGroup::SetAlwaysEventBanner() {
    if (!m_AlwaysEventRollingBanner) return;
    m_AlwaysEventRollingBanner->GetNode()->SetActive(true);
    m_AlwaysEventRollingBanner->SettingAlwaysEventBanner();
}

// The bar goes first and may close this menu itself, so Close follows only if the menu is still
// open. Without a bar the menu is closed directly.
void CUIMenuGroup::CloseOnTopBar() {
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->CloseMenuGroup();
    if (IsOpen()) Close();
}

// Sends an entry's press to its place. The shop and the default case close the menu afterwards,
// while the notice page, attendance, help, the sweep and the help desk leave it open.
void CUIMenuGroup::OnClickMenuState(MENU_STATE state) {
    using enum MENU_STATE;
    switch (state) {
        case NOTICE: CUrlOpener::OpenURL(GetML("SYS_NOTICE_ADDRESS")); return;
        case SHOP:
            if (const auto popup = CUIManager::Instance().GetUI<CUIShopSelectPopup>()) popup->Open();
            CloseOnTopBar();
            return;
        case ATTENDANCE: Run(OpenAttendance()); return;
        case CHAT:
            // Chat opens over the menu; asked again while it shows, the menu makes way.
            if (!CUIManager::Instance().IsOpen("CUIChatPopup")) return CUIManager::MoveWindow(MENU_STATE::CHAT);
            CloseOnTopBar();
            return;
        case HELP:
            if (const auto help = CUIManager::Instance().GetUI<CUIHelpPopup>()) help->Open(0);
            return;
        case CHALLENGE_SWEEP:
            CUIManager::MoveWindow(CHALLENGE_SWEEP, 0, true);
            // The menu stays up after the sweep, so its dot would otherwise keep the state from
            // the last opening. Only the first entry with this state is refreshed.
            for (const auto& button : m_MenuButtons) {
                if (button && button->State() == CHALLENGE_SWEEP) {
                    button->RefreshNotice();
                    break;
                }
            }
            return;
        case CHAT_BOT: CHelpDeskManager::Instance()->OpenConversation(); return;
        default:
            CUIManager::MoveWindow(state, 0, true);
            CloseOnTopBar();
            return;
    }
}

void CUIMenuGroup::MenuButton(MENU_STATE state) {
    MoveToMenu(state);
    CloseOnTopBar();
}

void CUIMenuGroup::OnClickClose() { Run(CoClose()); }

// Lets the "Close" animation play out before the menu goes; with no player or no such group it
// closes at once. The other ways out skip the animation.
Routine CUIMenuGroup::CoClose() {
    if (m_TweenGroupPlayer) {
        const auto group = m_TweenGroupPlayer->Play("Close");
        if (group) co_await Until([group] { return !group->IsPlaying; });
    }
    CloseOnTopBar();
}

// Differs from the CHAT entry above: this one closes the menu when it opens chat, and does nothing
// while chat is already showing.
void CUIMenuGroup::OnClickChat() {
    if (CUIManager::Instance().IsOpen("CUIChatPopup")) return;
    CUIManager::MoveWindow(MENU_STATE::CHAT);
    CloseOnTopBar();
}

void CUIMenuGroup::OnClickMail() {
    MoveToMenu(MENU_STATE::MAIL);
    CloseOnTopBar();
}

// Shows the boards of the normal attendance tracks one after another, each waiting for the one
// before to finish. If the lobby is the current window, its idle check is paused meanwhile; the
// same lobby is kept from the start, so the stop and the start reach the same window.
Routine CUIMenuGroup::OpenAttendance() {
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUILobby> lobby = ui.GetCurrentUsedTopMenuWindow().As<CUILobby>();
    if (lobby) lobby->StopCheckIdle();
    for (const auto& [type, track] : CPlayer::Attendance().SortedAttendanceDataList) {
        if (type != ATTENDANCE_TYPE::ATT_NORMAL || !track) continue;
        // The menu shows the daily board in the new look, whatever window the schedule names for the lobby.
        if (const auto board = ui.GetUI<CUIAttendanceNewPopup>()) co_await board->Open(track);
        co_await WaitSeconds(0.1f);
    }
    if (lobby) lobby->StartCheckIdle();
}
