#include "ui/display/display_lists.h"

#include "data/templet_manager.h"
#include "foundation/debug.h"
#include "foundation/type_mappings.h"
#include "ui/display/reward_assets.h"

namespace CUtilUI {

std::vector<RewardAssetAmount> GetRewardAssetAmounts(const CRewardTemplet& reward) {
    using enum UI_ASSET_TYPE;
    const RewardAssetAmount columns[] = {
        {CREDIT, reward.CreditMin >= 1 ? reward.CreditMax : 0},
        {CRISTAL_FREE, reward.Crystal},
        {STAMINA, reward.Stamina},
        {FRIENDSHIP, reward.FriendPoint},
        {FACILITY, reward.FacilityPoint},
        {GUILD_COIN, reward.GuildCoin},
        {GUILD_MEDAL, reward.GuildMedal},
        {EVENT_COIN1, reward.EventCoin_1},
        {EVENT_COIN2, reward.EventCoin_2},
        {EVENT_COIN3, reward.EventCoin_3},
        {EVENT_COIN4, reward.EventCoin_4},
        {EVENT_COIN5, reward.EventCoin_5},
        {EVENT_COIN6, reward.EventCoin_6},
        {PVP, reward.PvPPoint},
        {RESEARCH, reward.ResearchCoin},
        {PVP_LEAGUE_POINT, reward.PVPLeaguePoint},
    };
    std::vector<RewardAssetAmount> amounts;
    for (const RewardAssetAmount& column : columns)
        if (column.Amount > 0) amounts.push_back(column);
    return amounts;
}

namespace {

/// A list whose first id is 0 holds nothing.
bool HasGroups(const std::vector<int>& groupIDs) { return !groupIDs.empty() && groupIDs.front() != 0; }

Shared<CUIDisplayItem> DisplayItemOfGroupRow(const CRewardGroupTemplet& row) {
    const auto item =
        CUIDisplayItem::OfType(CExtension::ConverToRewardItemType(row.Type, row.TypeID), row.TypeID, row.MaxCount);
    item->m_nMinCount = row.MinCount;
    return item;
}

Row<CRewardTemplet> FindReward(int rewardID) {
    if (rewardID == 0) return {};
    const Row<CRewardTemplet> reward = CTempletManager::Instance().GetRewardTemplet(rewardID);
    if (!reward) CDebug::LogErrorFormat("Not found RewardID : {0}", rewardID);
    return reward;
}

void AddRandomGroups(const CRewardTemplet& reward, DisplayItemList& items) {
    if (!HasGroups(reward.RandomGroupIDList)) return;
    for (const int groupID : reward.RandomGroupIDList) {
        for (const Row<CRewardGroupTemplet> row : CRewardGroupData::Instance().GetAllRewardItems(groupID)) {
            const auto item = DisplayItemOfGroupRow(*row);
            if (row->Type == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH)
                item->m_RewardGroupExpansionID = row->RewardGroupExpansionID;
            items.push_back(item);
        }
    }
}

}  // namespace

DisplayItemList GetDisplayItemListFromRewardID(int rewardID, bool includeRandom, bool isGroupItemCount) {
    const Row<CRewardTemplet> reward = FindReward(rewardID);
    if (!reward) return {};

    DisplayItemList items;
    for (const RewardAssetAmount& column : GetRewardAssetAmounts(*reward)) {
        const auto item = CUIDisplayItem::OfAsset(column.Asset, column.Amount);
        if (column.Asset == UI_ASSET_TYPE::CREDIT) item->m_nMinCount = reward->CreditMin;
        items.push_back(item);
    }

    // A box item stands for everything the groups hold.
    if (reward->GroupItemID >= 1) {
        const Row<CItemTemplet> box = CTempletManager::Instance().GetItemTemplet(reward->GroupItemID);
        if (!box) return items;
        const bool onePerRandomGroup = isGroupItemCount && HasGroups(reward->RandomGroupIDList);
        const int64_t count = onePerRandomGroup ? int64_t(reward->RandomGroupIDList.size()) : 1;
        items.push_back(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, box->ID, count));
        return items;
    }

    if (HasGroups(reward->StaticGroupIDList)) {
        for (const int groupID : reward->StaticGroupIDList) {
            const RowList<CRewardGroupTemplet>& rows = CRewardGroupData::Instance().GetAllRewardItems(groupID);
            if (rows.empty()) {
                CDebug::LogErrorFormat("Not found StaticGroupID : {0}", groupID);
                continue;
            }
            for (const Row<CRewardGroupTemplet> row : rows) {
                const auto item = DisplayItemOfGroupRow(*row);
                item->m_nRewardID = rewardID;
                item->m_RewardGroupExpansionID = row->RewardGroupExpansionID;
                items.push_back(item);
            }
        }
    }

    if (includeRandom) AddRandomGroups(*reward, items);
    return items;
}

}  // namespace CUtilUI
