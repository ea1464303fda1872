/*
 * Shows the realtime ranking with the player's own row brought up to date, and a popup with the
 * week's bans and field skill. SetRankingInfo combines the rows given to Open with the player's
 * current data, moves the player's row to where its points now put it, and fills the separate cell
 * for the player from the same data. CompareRanking is the one order behind both the displayed
 * place and the predicted rank. The week popup borrows pooled thumbnails, which it must return
 * before it fills its slots again or closes.
 */
#include "ui/pvp/pvp_realtime_ranking.h"

#include "assets/resource_manager.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/display/icons.h"
#include "ui/display/server_name.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

// A row

void CUIPvpRealtimeRankingScrollCell::UpdateContent(const WSPVPRealtimeRankingData& row) {
    // Rank 0 means unranked and shows as a dash.
    m_RankText->SetText(row.Rank == 0 ? std::string("-") : std::to_string(row.Rank));
    const bool mine = row.UserUID == CPlayer::UserUID();
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(row.Tier);
    // A tier without a record gives the unranked icon, and so does the player's own row during
    // placement. Testing tier first also keeps tier->RankingIcon from being read through null.
    CUtilUI::SetPvpTierIcon(m_TierIconImage, !tier || (mine && row.IsPlacement())
                                                 ? CUtilUI::UnrankedIconName
                                                 : CUtilUI::PvpRealtimeRankIcon(row.Rank, tier->RankingIcon));
    m_ServerText->SetText(CUtilUI::GetServerName(int(row.ServerGroupUID)));
    m_UserNameText->SetText(row.HeroNameDecoded);
    m_BattlePowerText->SetText(std::to_string(row.BattlePower));
    // Just the player's own unranked row hides its points; another user's row shows them even at
    // rank 0.
    m_TierPointText->SetText(mine && row.Rank == 0 ? std::string("-") : std::to_string(row.TierPoint));
    m_UserFrameItem->SetData(row.FavoriteCharID, row.CostumeID, row.FusionCharID, row.FrameID);
}

void CUIPvpRealtimeRankingScrollCell::Release() {
    if (m_TierIconImage) m_TierIconImage->SetSprite(nullptr);
    // The frame's face goes back to its pool with the row.
    m_UserFrameItem->Release();
}

// The order

int CUIPvpRealtimeRankingPopup::CompareRanking(const WSPVPRealtimeRankingData& a, const WSPVPRealtimeRankingData& b) {
    // A negative result puts a first: more points win, and equal points go to the lower UserUID.
    // So 1500 with uid 7 comes before 1500 with uid 9, and both before 1400.
    if (a.TierPoint != b.TierPoint) return a.TierPoint > b.TierPoint ? -1 : 1;
    if (a.UserUID != b.UserUID) return a.UserUID < b.UserUID ? -1 : 1;
    return 0;
}

size_t CUIPvpRealtimeRankingPopup::FindInsertIndex(const std::vector<WSPVPRealtimeRankingData>& rows,
                                                   const WSPVPRealtimeRankingData& row) {
    // The rows must already be in CompareRanking's order, since the search stops at the first row
    // that the new one precedes. Among 1500, 1400 and 1300, a row of 1350 gets index 2.
    for (size_t i = 0; i < rows.size(); ++i)
        if (CompareRanking(row, rows[i]) < 0) return i;
    return rows.size();
}

std::optional<WSPVPRealtimeRankingData> CUIPvpRealtimeRankingPopup::CreateRankingData(
    const CPvpRealtimeUserData* user) {
    if (!user) return std::nullopt;
    WSPVPRealtimeRankingData row;
    row.MatchUserUID = user->MatchUserUID;
    row.UserUID = user->UserUID;
    row.ServerGroupUID = user->ServerGroupUID;
    row.HeroName = user->GetHeroName();
    // Both name fields take the same text; the cell reads this one.
    row.HeroNameDecoded = user->GetHeroName();
    row.FrameID = user->FrameID;
    row.FavoriteCharID = user->FavoriteCharID;
    row.CostumeID = user->CostumeID;
    row.FusionCharID = user->FusionCharID;
    row.BattlePower = user->BattlePower;
    row.Rank = user->Rank();
    row.Tier = user->Tier();
    row.TierPoint = user->TierPoint();
    row.Win = user->Win();
    row.Lose = user->Lose();
    return row;
}

std::vector<WSPVPRealtimeRankingData> CUIPvpRealtimeRankingPopup::CreateDisplayRankingList(
    const std::vector<WSPVPRealtimeRankingData>& rows, const std::optional<WSPVPRealtimeRankingData>& mine) {
    std::vector<WSPVPRealtimeRankingData> shown(rows.begin(), rows.end());
    // An unranked player, or one who is not in the rows, leaves the list as it came, with its own
    // rank numbers.
    if (!mine || mine->Rank == 0) return shown;
    const auto ranked = std::ranges::find(shown, mine->UserUID, &WSPVPRealtimeRankingData::UserUID);
    if (ranked == shown.end()) return shown;
    // The outdated row goes first; left in, it would show the player twice and could push the new
    // place down by one.
    shown.erase(ranked);
    shown.insert(shown.begin() + std::ptrdiff_t(FindInsertIndex(shown, *mine)), CloneRankingData(*mine));
    // The move shifts the rows between the old and the new place, so all are numbered afresh from
    // 1. If the third of 1500, 1400 and 1300 now has 1450, it becomes 2 and the 1400 row becomes
    // 3.
    for (size_t i = 0; i < shown.size(); ++i) shown[i].Rank = int(i) + 1;
    return shown;
}

int CUIPvpRealtimeRankingPopup::GetPredictedRank(const std::vector<WSPVPRealtimeRankingData>& rows,
                                                 const WSPVPRealtimeRankingData& mine) {
    std::vector<WSPVPRealtimeRankingData> others;
    // The player's outdated row is left out so that it does not count as a rival ahead of the
    // current one.
    for (const auto& row : rows)
        if (row.UserUID != mine.UserUID) others.push_back(row);
    return int(FindInsertIndex(others, mine)) + 1;
}

// The popup

void CUIPvpRealtimeRankingPopup::Open(const std::optional<std::vector<WSPVPRealtimeRankingData>>& rows) {
    // No list at all leaves the popup closed, whereas an empty list opens it with the empty
    // notice.
    if (!rows) return;
    m_RankingList = rows;
    GetNode()->SetActive(true);
    SetRankingInfo();
}

void CUIPvpRealtimeRankingPopup::OnClose() {
    m_RankingScrollView->Release();
    m_RankingList.reset();
}

void CUIPvpRealtimeRankingPopup::Hide() {
    GetNode()->SetActive(false);
    OnClose();
}

void CUIPvpRealtimeRankingPopup::SetRankingInfo() {
    if (!m_RankingList) return;
    const auto me = CPVPRealTimeManager::PRMInstance().GetMyUserData();
    std::optional<WSPVPRealtimeRankingData> mine = CreateRankingData(me.Get());
    std::vector<WSPVPRealtimeRankingData> shown = CreateDisplayRankingList(*m_RankingList, mine);
    // This uses the same order and rows as the list, so the player's cell agrees with the row
    // shown there. Rank 0 is kept, because the cell turns it into a dash.
    if (mine && mine->Rank != 0) mine->Rank = GetPredictedRank(*m_RankingList, *mine);

    // Read before the move on the next step empties the vector.
    m_EmptyObject->SetActive(shown.empty());
    m_RankingScrollView->SetData(std::move(shown));
    m_MyRankingScrollCell->GetNode()->SetActive(mine.has_value());
    if (mine) m_MyRankingScrollCell->UpdateContent(*mine);
}

// The week's news

void CUIPvpRealtimeWeekChangePopup::Open() {
    GetNode()->SetActive(true);
    SetBanCharacters();
    SetFieldSkill();
}

void CUIPvpRealtimeWeekChangePopup::SetBanCharacters() {
    // Thumbnails of an earlier filling go back first; otherwise the holders would collect a second
    // one on top.
    ReleaseThumbnails();
    std::vector<int> banned;
    for (const int id : CPVPRealTimeManager::PRMInstance().GetTotalBan())
        if (id > 0) banned.push_back(id);
    for (size_t i = 0; i < m_BanCharacterSlots.size(); ++i) {
        const Handle<Node>& holder = m_BanCharacterSlots[i];
        const bool shown = i < banned.size();
        holder->SetActive(shown);
        if (!shown) continue;
        const Handle<CUICharacterThumbnail> thumbnail = CUIManager::Instance().GetCharacterThumbnail(holder);
        if (!thumbnail) continue;
        thumbnail->SetData(banned[i], 1, 0, 0);
        // Remembered so that ReleaseThumbnails can return it; one that is not listed here would
        // never go back to the pool.
        m_BanThumbnails.push_back(thumbnail);
    }
    if (m_NoBanText) m_NoBanText->SetActive(banned.empty());
}

void CUIPvpRealtimeWeekChangePopup::SetFieldSkill() {
    const auto season = CPVPRealTimeManager::PRMInstance().PVPRealTimeScheduleTemplet();
    // Without a season the icon and name keep what they showed before.
    if (!season) return;
    if (m_FieldSkillIcon)
        m_FieldSkillIcon->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, season->BuffIcon));
    if (m_FieldSkillName) m_FieldSkillName->SetText(GetML(season->BuffName));
}

void CUIPvpRealtimeWeekChangePopup::Close() {
    ReleaseThumbnails();
    GetNode()->SetActive(false);
}

void CUIPvpRealtimeWeekChangePopup::ReleaseThumbnails() {
    // Pooled thumbnails go back, so a second opening places fresh ones.
    for (const auto& thumbnail : m_BanThumbnails)
        if (thumbnail) CExtension::ReturnObject(thumbnail);
    // Forgetting the handles keeps a later call from returning the same thumbnails again.
    m_BanThumbnails.clear();
}
