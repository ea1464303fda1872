/*
 * Fills the rows of past leagues and their top rankers. `Open` passes the groups to the scroll
 * view, whose cells look up each league's schedule by its id and spread the rankers over a fixed
 * number of places. Cells are recycled, so each update first clears what an earlier league left
 * behind.
 */
#include "ui/pvp/pvp_legend.h"

#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/display/icons.h"
#include "ui/thumbnails/user_frame.h"

namespace {

constexpr int LegendDefaultPortrait = 2000009;

}  // namespace

void CUIPvpLeagueLegendScrollCell::UpdateContent(const Shared<CPVPHonorGroup>& group) {
    if (!group) return;
    const auto league = PvpTables::Instance().GetPVPLeagueScheduleTemplet(group->LeagueID);
    // A recycled row would otherwise go on showing the league it showed last, under a league it is not.
    GetNode()->SetActive(bool(league));
    if (!league) return;
    if (m_LeagueIcon) CUtilUI::SetPvpTierIcon(m_LeagueIcon, league->Icon);
    m_LeagueText->SetText(league->NameIDSymbol.GetText());
    if (m_LeagueTime)
        m_LeagueTime->SetText(league->StartDateTime.ToString("yyyy.MM.dd") + " ~ " +
                              league->EndDateTime.ToString("yyyy.MM.dd"));

    // Every place is hidden first: if the row showed three rankers before and has two now, the
    // third would otherwise remain.
    for (const auto& view : m_UserName) view->GetNode()->SetActive(false);
    for (const auto& view : m_RankText) view->GetNode()->SetActive(false);
    for (const auto& view : m_UserFrameItem) view->GetNode()->SetActive(false);
    size_t at = 0;
    for (const auto& ranker : group->Rankers) {
        // A null ranker uses up no place: of A, null, B, the last lands in the second place. The
        // shortest of the three view lists sets the limit.
        if (!ranker) continue;
        // A row has as many places as its template; later rankers are not shown.
        if (at >= m_UserName.size() || at >= m_RankText.size() || at >= m_UserFrameItem.size()) break;
        m_UserName[at]->GetNode()->SetActive(true);
        m_UserName[at]->SetText(ranker->HeroName);
        m_RankText[at]->GetNode()->SetActive(true);
        m_RankText[at]->SetText(GetML("SYS_PVP_LEAGUE_HISTORY_RANK", ranker->Rank));
        // A ranker without a favourite character gets the default portrait. It is written into the
        // shared ranker, so later updates find it already set.
        if (ranker->FavoriteCharID == 0) ranker->FavoriteCharID = LegendDefaultPortrait;
        m_UserFrameItem[at]->GetNode()->SetActive(true);
        m_UserFrameItem[at]->SetData(ranker->FavoriteCharID, ranker->CostumeID, ranker->FusionCharID, ranker->FrameID);
        ++at;
    }
}

void CUIPvpLeagueLegendScrollCell::Release() {
    for (const auto& view : m_UserFrameItem) view->Release();
    CUtilUI::ReleasePvpIcon(m_LeagueIcon);
}

void CUIPvpLeagueLegend::Open(std::vector<Shared<CPVPHonorGroup>> groups) {
    GetNode()->SetActive(true);
    // Checked before the groups are moved into the scroll view.
    m_EmptyObject->SetActive(groups.empty());
    m_ScrollView->SetData(std::move(groups), false, true);
}
