// The lobby hides its interface when nobody has touched the screen for a while, and asks for the notices every few
// minutes while it is open.

#include "ui/lobby/lobby.h"

#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/option.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_button.h"

namespace {

// Five minutes and one second, counted from an answer; UpdateNoti then weighs the check time again
// before it asks.
constexpr float NoticeRepeatSeconds = 301;

/// The option's limit in seconds; nothing for a value it does not know, which keeps the limit there was.
std::optional<int> IdleLimitOf(COption::HIDE_LOBBY_UI_TYPE option) {
    switch (option) {
        // A limit below zero makes CheckIdleTime return at once, so the interface is not hidden.
        case COption::HIDE_LOBBY_UI_TYPE::OFF: return -1;
        case COption::HIDE_LOBBY_UI_TYPE::M2: return 120;
        case COption::HIDE_LOBBY_UI_TYPE::M5: return 300;
        default: return std::nullopt;
    }
}

}  // namespace

// Starts the count anew, so a repeated call leaves one touch subscription and one running count.
// The limit has to be read before Run, because CheckIdleTime tests it first thing.
void CUILobby::StartCheckIdle() {
    m_TouchStart = {};
    if (const auto limit = IdleLimitOf(COption::HideLobbyUIType())) m_nIdleTargetSec = *limit;
    m_TouchStart = CUIRoot::m_OnTouchStartAction.Subscribe(Guard([this] { OnTouchStart(); }));
    m_IdleTimeCheckCoroutine.Stop();
    m_IdleTimeCheckCoroutine = Run(CheckIdleTime());
}

void CUILobby::StopCheckIdle() {
    m_IdleTimeCheckCoroutine.Stop();
    m_IdleTimeCheckCoroutine = {};
}

Routine CUILobby::CheckIdleTime() {
    if (m_nIdleTargetSec < 0) co_return;
    m_nIdleCurrentSec = 0;
    // A limit of 120 takes 120 waits of one second before the interface is hidden.
    while (m_nIdleCurrentSec < m_nIdleTargetSec) {
        co_await WaitRealSeconds(1);
        ++m_nIdleCurrentSec;
    }
    CUIManager::Instance().ChangeHideUIMode(true);
    m_IdleTimeCheckCoroutine = {};
}

void CUILobby::SetHotTimeMarks() {
    const CBuffSystemManager& buffs = CBuffSystemManager::Instance();
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->SetActiveHotTimeIcon(buffs.IsHotAnyTime());
    if (m_DungeonHotTimeObject) m_DungeonHotTimeObject->SetActive(buffs.CheckAdventureHotTime());
    if (m_AgitHotTimeObject) m_AgitHotTimeObject->SetActive(buffs.GetIsNotiCraftCostDown());
}

// Gives the seconds until the next request is due, or nothing when it is due now: for the Max or
// Min date, a check time that is not in the past, or an interval that has run out. With 2 minutes
// of the interval left it gives 2 * 60 + 1 = 121; the extra second puts the next look past the
// interval.
std::optional<float> CUILobby::NotiWaitSeconds(DateTime checked, DateTime now) {
    if (checked == DateTime::Max() || checked == DateTime::Min()) return std::nullopt;
    const double minutes = (now - checked).TotalMinutes();
    if (minutes <= 0 || minutes >= NOTI_INTERVAL_MIN) return std::nullopt;
    return float((NOTI_INTERVAL_MIN - minutes) * 60 + 1);
}

void CUILobby::UpdateNoti() {
    SetHotTimeMarks();
    // A wait still pending is dropped first, so a call from outside the timer does not leave two
    // of them counting.
    m_WaitUpdateNotieCoroutine.Stop();

    if (const auto wait = NotiWaitSeconds(CPlayer::NotityInfo.m_CheckDateTime, CPlayer::ServerTime_RealTime())) {
        m_WaitUpdateNotieCoroutine = Run(WaitUpdateNoti(*wait));
        return;
    }

    CWebREQ_NotifyInfo request;
    request.MarketType = CProjectSetting::MARKET;
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_NotifyInfo>) {
                          // An answer that arrives after the lobby has closed neither redraws it
                          // nor starts the wait again.
                          if (IsOpen) OnNotifyAnswer();
                      }));
}

void CUILobby::OnNotifyAnswer() {
    SetHotTimeMarks();
    m_WaitUpdateNotieCoroutine = Run(WaitUpdateNoti(NoticeRepeatSeconds));
    // The buttons and the banner are redrawn only while some content is locked; the shop check
    // below runs in either case.
    if (CNoticeManager::Instance()->IsAnyLockContent()) {
        for (const auto& button : m_BottomButtonGroup) {
            if (!button) continue;
            button->UpdateContentLock();
            button->UpdateRedDotImage();
        }
        SetEventBanner();
    }
    if (const auto shop = CPlayer::UIDataScheduler().GetScheduler(UI_DATA_SCHEDULE::GENERAL_SHOP))
        shop->Content.AlramCheck(*shop, true);
}

Routine CUILobby::WaitUpdateNoti(float seconds) {
    co_await WaitRealSeconds(seconds);
    UpdateNoti();
}
