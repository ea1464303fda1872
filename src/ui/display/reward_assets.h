#pragma once

#include "data/enums/display_enums.h"
#include "data/items/reward_records.h"
#include "ui/display/display_item.h"

#include <vector>

struct CRewardTemplet;

// What the reward, package and attachment lists share.
namespace CUtilUI {

struct RewardAssetAmount {
    UI_ASSET_TYPE Asset{};
    int Amount = 0;
};

/// The amounts of a reward that previews show, in the order they show them. Experience and world boss coins are not
/// among them, and credits come only with a minimum.
std::vector<RewardAssetAmount> GetRewardAssetAmounts(const CRewardTemplet& reward);

/// Everything the reward shows, without its random groups, appended.
void AppendRewardItems(int rewardID, DisplayItemList& items);

Shared<CUIDisplayItem> DisplayItemOfKind(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count,
                                         bool visibleCount = true);

/// Of a hero in the company, the pieces carry its UID and show their count.
Shared<CUIDisplayItem> CharacterPieceItem(int characterID, int64_t count);
Shared<CUIDisplayItem> CharacterBreakPieceItem(int characterID, int64_t count);

}  // namespace CUtilUI
