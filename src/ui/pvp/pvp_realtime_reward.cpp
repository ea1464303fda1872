/*
 * Fills the list of real-time tiers and the player's own row from the tier and reward tables. The
 * popup passes tier numbers only; a cell looks up its tier and rewards by that number each time it
 * is filled, with the league and season the manager reports at that moment. The player's own row
 * goes through the same UpdateContent as the list's cells, so a change there shows in both places.
 */
#include "ui/pvp/pvp_realtime_reward.h"

#include "base/format.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// Gives 0 when no season is scheduled; the reward lookup is then made with season 0.
int CurrentSeason() {
    const auto season = CPVPRealTimeManager::PRMInstance().PVPRealTimeScheduleTemplet();
    return season ? season->SeasonID : 0;
}

}  // namespace

void CUIPvpRealtimeRewardSlot::SetData(const Shared<CUIDisplayItem>& item, int kind) {
    GetNode()->SetActive(true);
    if (m_FirstRewardImage) m_FirstRewardImage->SetActive(kind == FIRST_REWARD);
    m_SeasonRewardImage->SetActive(kind == SEASON_REWARD);
    m_WeekRewardImage->SetActive(kind == WEEK_REWARD);
    m_FirstRewardItemThumbnail->SetData(item);
}

std::vector<PvpRealtimeTierReward> CUIPvpRealtimeRewardScrollCell::TierRewards(PVP_REALTIME_LEAGUE_TYPE league,
                                                                               int tierID, int season) {
    std::vector<PvpRealtimeTierReward> rewards;
    const auto row = PvpTables::Instance().GetPvpRealtimeRewardTemplet(league, tierID, season);
    // A tier without a reward row yields an empty list, which makes UpdateContent hide its slots.
    if (!row) return rewards;
    // The order here decides the order on screen, since slots are filled by position.
    const std::array<std::pair<int, int>, 3> kinds = {{{row->FirstRewardID, CUIPvpRealtimeRewardSlot::FIRST_REWARD},
                                                       {row->SeasonRewardID, CUIPvpRealtimeRewardSlot::SEASON_REWARD},
                                                       {row->WeekRewardID, CUIPvpRealtimeRewardSlot::WEEK_REWARD}}};
    for (const auto& [rewardID, kind] : kinds)
        for (const Shared<CUIDisplayItem>& item : CUtilUI::GetDisplayItemListFromRewardID(rewardID))
            if (item) rewards.push_back({item, kind});
    return rewards;
}

// Cells are reused, so both branches must set the icon, name, texts and slots; whatever one left
// out would still show the previous tier.
void CUIPvpRealtimeRewardScrollCell::UpdateContent(const int& tierID) {
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(tierID);
    if (!tier) {
        CUtilUI::SetPvpTierIcon(m_TierIconImage);
        m_TierNameText->SetText(GetML("SYS_REALTIME_ARENA_PLACEMENT_MES"));
        m_RankText->GetNode()->SetActive(false);
        m_PointText->GetNode()->SetActive(true);
        m_PointText->SetText(GetML("SYS_PVP_POINT", "-"));
        for (const auto& slot : m_RewardSlots) slot->Hide();
        return;
    }
    CUtilUI::SetPvpTierIcon(m_TierIconImage, tier->RankingIcon);
    m_TierNameText->SetText(tier->NameIDSymbol.GetText());
    // Min is a place for tiers by ranking and a number of points for the others. Both texts are
    // written, but only the fitting one is visible.
    const bool byRank = tier->RankMethodType == RANK_METHOD_TYPE::RMT_RNAK;
    m_RankText->GetNode()->SetActive(byRank);
    m_PointText->GetNode()->SetActive(!byRank);
    m_PointText->SetText(GetML("SYS_PVP_POINT", tier->Min));
    m_RankText->SetText(GetML("SYS_PVP_RANK", tier->Min));

    const auto rewards = TierRewards(CPVPRealTimeManager::PRMInstance().LeagueType(), tierID, CurrentSeason());
    // Walks the slots rather than the rewards: with 5 slots and 3 rewards the last two are hidden,
    // and rewards beyond the last slot are dropped.
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        if (i < rewards.size()) {
            m_RewardSlots[i]->SetData(rewards[i].Item, rewards[i].Kind);
        } else {
            m_RewardSlots[i]->Hide();
        }
    }
}

int CUIPvpRealtimeRewardPopup::MyTier() {
    const auto me = CPVPRealTimeManager::PRMInstance().GetMyUserData();
    return !me || me->IsPlacement() ? 0 : me->Tier();
}

void CUIPvpRealtimeRewardPopup::Open() {
    GetNode()->SetActive(true);
    SetRewardInfo();
}

void CUIPvpRealtimeRewardPopup::SetRewardInfo() {
    std::vector<int> tiers;
    for (const auto& tier : PvpTables::Instance().GetPvpRealtimeRankTemplets()) tiers.push_back(tier->ID);
    m_RewardScrollView->SetData(std::move(tiers));
    m_MyRewardInfo->UpdateContent(MyTier());
}
