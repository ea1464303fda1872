/*
 * Puts up a notice with a running clock while a live match waits, and takes it down again.
 * ShowForWait decides from the match whether to open or close it; OnOpen notes the start time and
 * starts the routine that redraws the seconds, and OnClose stops that routine before the base
 * class closes.
 */
#include "ui/pvp/pvp_notice.h"

#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"

void CUIPvpRealtimeNoticePopup::Open(int order) {
    LeastSortingOrder = order;
    OpenUI();
}

void CUIPvpRealtimeNoticePopup::ShowForWait(bool wait) {
    if (!wait) return CloseIfOpen();
    const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    if (match.IsMyTurn() && !match.IsActionEnd) return;
    const Handle<CUIPvpRealtimeNoticePopup> popup = CUIManager::Instance().GetUI<CUIPvpRealtimeNoticePopup>();
    // A popup that is already open is left alone, so its count runs on.
    if (popup && !popup->IsOpen) popup->Open();
}

void CUIPvpRealtimeNoticePopup::CloseIfOpen() {
    if (const auto popup = CUIManager::Instance().FindOpen<CUIPvpRealtimeNoticePopup>()) popup->Close();
}

void CUIPvpRealtimeNoticePopup::OnOpen() {
    PopupWindow::OnOpen();
    m_ReconnectTime = Time::RealNow();
    m_ReconnectTimeText->SetText(CUtilUI::GetTimeTextFromSecond(0));
    m_CoReconnectWait.Stop();
    m_CoReconnectWait = Run(CoReconnectWait());
}

void CUIPvpRealtimeNoticePopup::OnClose() {
    m_CoReconnectWait.Stop();
    PopupWindow::OnClose();
}

Routine CUIPvpRealtimeNoticePopup::CoReconnectWait() {
    while (true) {
        co_await WaitRealSeconds(TickSeconds);
        // Worked out from the start time rather than added up per tick, so late ticks cause no
        // drift; 12.9 seconds show as 12.
        const int seconds = int(Time::RealNow() - m_ReconnectTime);
        m_ReconnectTimeText->SetText(CUtilUI::GetTimeTextFromSecond(seconds));
    }
}
