#include "ui/pvp/pvp_realtime.h"

#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_matching.h"
#include "ui/pvp/pvp_tactics.h"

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
    m_RecordText->SetText(GetML("SYS_PVP_REALTIME_RECORD", me ? me->Win() : 0, me ? me->Lose() : 0));
    const int placement = realtime.PLACEMENT_COUNT();
    const int played = me ? me->Win() + me->Lose() : 0;
    const bool placing = placement > played;
    // While the placement games last there is no tier to show, only how many have been played.
    m_PlacementText->GetNode()->SetActive(placing);
    if (placing) m_PlacementText->SetText(GetML("SYS_REALTIME_ARENA_PLACEMENT_MES", played, placement));
    m_TierText->GetNode()->SetActive(!placing);
    m_PointText->GetNode()->SetActive(!placing);
    CUtilUI::SetPvpTierIcon(m_TierImage, tier && !placing ? tier->RankingIcon : CUtilUI::UnrankedIconName);
    m_TierText->SetText(tier ? tier->NameIDSymbol.GetText() : std::string());
    // A band of points shows how far it goes; the open top and the ranked tiers show the points alone.
    const bool band = tier && tier->RankMethodType == RANK_METHOD_TYPE::RMT_POINT &&
                      tier->Max < CPVPRealTimeManager::MAX_RANKING_POINT;
    m_PointText->SetText(band ? Format("{0:N0}/{1:N0}", points, tier->Max) : Format("{0:N0}", points));
}

void CUIPvpRealtime::OnClickMatchStart() {
    // The tactics league fights with a saved team of preset heroes: its team window comes before the search.
    if (CPVPRealTimeManager::PRMInstance().LeagueType() == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) {
        if (const Handle<CUIPvpRealtimeTactics> tactics = CUIManager::Instance().GetUI<CUIPvpRealtimeTactics>())
            tactics->Open();
        return;
    }
    if (const Handle<CUIPvpMatching> matching = CUIManager::Instance().GetUI<CUIPvpMatching>()) matching->Open();
}
