#include "ui/pvp/pvp_realtime.h"

#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_matching.h"

TextHash CUIPvpRealtime::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_REALTIME_ARENA"); }

void CUIPvpRealtime::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_PVP_REAL};
}

void CUIPvpRealtime::OnOpen() {
    CUIWindow::OnOpen();
    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    const auto season = realtime.PVPRealTimeScheduleTemplet();
    m_SeasonText->SetText(season ? (season->IsPreSeason ? GetML("SYS_REALTIME_ARENA_FREE_SEASON") : GetML(season->Name))
                                 : std::string());
    m_LeagueText->SetText(season ? season->GetLeagueTypeText() : std::string());

    const auto me = realtime.GetMyUserData();
    const int points = me ? me->TierPoint() : 0;
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(points, me ? me->Rank() : 0);
    CUtilUI::SetPvpTierIcon(m_TierImage, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    m_TierText->SetText(tier ? tier->NameIDSymbol.GetText() : std::string());
    m_PointText->SetText(Format("{0:N0}", points));
    m_RecordText->SetText(GetML("SYS_PVP_REALTIME_RECORD", me ? me->Win() : 0, me ? me->Lose() : 0));
    const int placement = realtime.PLACEMENT_COUNT();
    const int played = me ? me->Win() + me->Lose() : 0;
    m_PlacementText->GetNode()->SetActive(placement > played);
    if (placement > played) m_PlacementText->SetText(GetML("SYS_REALTIME_ARENA_PLACEMENT_MES", played, placement));
}

void CUIPvpRealtime::OnClickMatchStart() {
    if (const Handle<CUIPvpMatching> matching = CUIManager::Instance().GetUI<CUIPvpMatching>()) matching->Open();
}
