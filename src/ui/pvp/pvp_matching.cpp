#include "ui/pvp/pvp_matching.h"

#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "ui/display/icons.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft.h"

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }

}  // namespace

void CUIPvpMatchInfo::SetData(const CPvpRealtimeUserData* user) {
    GetNode()->SetActive(user != nullptr);
    if (!user) return;
    m_NameText->SetText(user->GetHeroName());
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(user->TierPoint(), user->Rank());
    CUtilUI::SetPvpTierIcon(m_TierImage, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    m_TierText->SetText(Format("{0}  {1:N0}", tier ? tier->NameIDSymbol.GetText() : std::string(), user->TierPoint()));
}

TextHash CUIPvpMatching::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_REALTIME_ARENA"); }

void CUIPvpMatching::MakeTopMenuMask() { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_NONE}; }

void CUIPvpMatching::OnOpen() {
    CUIWindow::OnOpen();
    Realtime().AttachEvent(this);
    m_IsMatchCatched = false;
    m_IsMatchStopping = false;
    m_IsLeaving = false;
    const auto me = Realtime().GetMyUserData();
    m_LMatchInfo->SetData(me.Get());
    m_RMatchInfo->SetData(nullptr);
    m_MatchingObj->SetActive(true);
    m_MatchedOn->SetActive(false);
    m_StopButton->SetActive(true);
    m_CorMatchSearching = Run(CoMatchSearching());

    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Realtime().MyMatchUserUID;
    wait.LeagueType = Realtime().LeagueType();
    Realtime().Request(std::move(wait));
}

void CUIPvpMatching::OnClose() {
    Realtime().DetachEvent(this);
    Realtime().StopGameEnter();
    m_CorMatchSearching.Stop();
    m_CorStartGame.Stop();
    CUIWindow::OnClose();
}

Routine CUIPvpMatching::CoMatchSearching() {
    for (double waited = 0;; waited += Time::UnscaledDelta()) {
        m_MatchingTimeText->SetText(Format("{0:D2}:{1:D2}", int(waited) / 60, int(waited) % 60));
        co_await NextFrame();
    }
}

void CUIPvpMatching::HandleEvent(IEventType type, const EventArgs&) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_NOTI_CATCHED: return MatchCatched();
        case IEventType::PVP_REAL_TIME_STARTGAME:
            // The game has been entered: the draft takes over.
            m_CorStartGame.Stop();
            CloseUI();
            if (const Handle<CUIPvpDraft> draft = CUIManager::Instance().GetUI<CUIPvpDraft>()) draft->Open();
            return;
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CUIManager::Instance().CloseAllNotification();
            return CUIManager::MoveToHome();
        case IEventType::PVP_REAL_TIME_ENTER_FAIL:
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT: return CheckClose();
        case IEventType::PVP_REAL_TIME_NOTI_RESULT: {
            // A match that ends before the draft has nothing to show.
            CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01"));
            return CheckClose();
        }
        default: return;
    }
}

void CUIPvpMatching::MatchCatched() {
    if (m_IsMatchCatched) return;
    m_IsMatchCatched = true;
    const auto enemy = Realtime().PvpRealtimeMatch().GetMatchInfo(TEAM_TYPE::ENEMY);
    m_RMatchInfo->SetData(enemy ? &enemy->UserData() : nullptr);
    m_MatchingObj->SetActive(false);
    m_MatchedOn->SetActive(true);
    m_StopButton->SetActive(false);
    m_CorMatchSearching.Stop();
    m_CorStartGame.Stop();
    m_CorStartGame = Run(CoStartGame());
}

Routine CUIPvpMatching::CoStartGame() {
    co_await WaitSeconds(MatchShowSeconds);
    Realtime().StartGameEnter();
}

void CUIPvpMatching::OnClickMatchStop() {
    if (m_IsMatchCatched || m_IsMatchStopping) return;
    m_IsMatchStopping = true;
    // Always taken out of the queue, even while the registration is still on its way: the server reads the two in
    // order.
    Realtime().Request(CPvpWebRequest_UnRegisterMatchWait());
    CloseUI();
}

bool CUIPvpMatching::OnTopSubMenuBackStep() {
    // Stopping closes the window itself; once an opponent is caught the back key does nothing.
    OnClickMatchStop();
    return true;
}

void CUIPvpMatching::CheckClose() {
    if (m_IsLeaving) return;
    if (!Realtime().PvpRealtimeMatch().IsMatchStarted) return CloseUI();
    m_IsLeaving = true;
    Realtime().ReEnterPvpRealtime(false);
}
