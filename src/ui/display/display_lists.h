#pragma once

#include "data/enums/event_enums.h"
#include "data/shop/product_records.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"

class CMailData;
struct CProductPackageGroupTemplet;
struct CProductTemplet;
struct WSAttachData;

// What rewards, products and mails hold, as display items. Those that take `items` append to it.
namespace CUtilUI {

// Rewards

/// The assets, then the group item if there is one, or else the groups' entries. Empty for the id 0; an unknown id is
/// also logged. With `isGroupItemCount` the group item counts one for each random group.
DisplayItemList GetDisplayItemListFromRewardID(int rewardID, bool includeRandom = false, bool isGroupItemCount = false);
DisplayItemList GetRandomDisplayItemListFromRewardID(int rewardID);
DisplayItemList GetDisplayItemListFromRewardIDs(const std::vector<int>& rewardIDs);
DisplayItemList GetDisplayItemListFromRewardInfos(const RewardInfoList& lines);
/// The reward popup's lines for what the items show; a ticket keeps its kind.
RewardInfoList GetRewardInfosFromDisplayItems(const DisplayItemList& items);
/// Adds each count to the record of the same kind and id, or else appends that very record.
void CombineDisplayItems(const DisplayItemList& added, DisplayItemList& items);
void GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE type, int typeID, int64_t count, DisplayItemList& items,
                                   int expansionID = 0);
void AddDisplayItemFromAssetType(ASSET_TYPE asset, int attachValue, int64_t quantity, DisplayItemList& items);
/// For the tooltip of a currency. Null for a kind that is none.
Shared<CUIDisplayItem> DisplayItemFromAssetRewardItemTypeWithCount(UI_REWARD_ITEM_TYPE type, int64_t count,
                                                                   EVENT_GAME_TYPE eventGame = {});
/// Turns "the asset" or "the ticket" numbered `value` into its own kind.
UI_REWARD_ITEM_TYPE ReplaceAssetOrTicket(UI_REWARD_ITEM_TYPE type, int value);

/// Whether the fixed or random groups hold such a thing.
bool IsExistItemTypeFromReward(int rewardID, ITEM_TYPE type);
bool IsExistItemIDFromReward(int rewardID, int itemID, REWARD_ITEM_TYPE type);

// Products and packages

void GetDisplayItemsFromProduct(Row<CProductTemplet> product, DisplayItemList& items);
/// As the shop shows a package: with its buffs, and the summed rewards of its missions.
void GetPackageGroupDisplayItemList(int goodsID, DisplayItemList& items);
void GetDisplayItemsFromPackageGroups(const std::vector<int>& rowIDs, DisplayItemList& items);
void GetDisplayItemsFromPackageGroup(Row<CProductPackageGroupTemplet> entry, DisplayItemList& items);
/// As a mail delivers it: without those, and with inner packages opened. One that holds itself is logged and skipped.
void GetPackageDisplayItemList(int goodsID, DisplayItemList& items);
void GetPackageDisplayItemList(int goodsID, int quantity, DisplayItemList& items);

// Attachments

void GetRewardInfoList(const std::vector<WSAttachData>& attachments, DisplayItemList& items);
void GetRewardInfoList(const CMailData& mail, DisplayItemList& items);
/// Only the attachments that name a package product.
void GetProductRewardInfoList(const std::vector<WSAttachData>& attachments, DisplayItemList& items);

}  // namespace CUtilUI
