/*
 * Declares the requests that load, raise and reset the tree, with their answers. Raising and
 * resetting change stored state, so both answers set ReloadWhenUnreadable.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The account-wide tree of awakening nodes, which the server calls gifts.

struct CWebRES_GiftInfo : CWebResponseBase {
    // An optional list, so an answer without one can be told from an answer with an empty one.
    std::optional<std::vector<WSGiftData>> GiftList;
    REFLECT(CWebRES_GiftInfo, GiftList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GiftInfo : CWebCommand<"gift/info", CWebRES_GiftInfo> {
    REFLECT(CWebREQ_GiftInfo)
};

struct CWebRES_GiftEnchant : CWebResponseBase {
    std::vector<WSAssetData> AssetList;
    std::vector<WSItemData> UseItemList;
    REFLECT(CWebRES_GiftEnchant, AssetList, UseItemList)

    static constexpr bool ReloadWhenUnreadable = true;

    // Takes the node and its level from the request, because the answer holds only the price and
    // the items used.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GiftEnchant : CWebCommand<"gift/enchant", CWebRES_GiftEnchant> {
    int GiftID = 0;
    uint8_t Level = 0;
    REFLECT(CWebREQ_GiftEnchant, GiftID, Level)
};

struct CWebRES_GiftRestore : CWebResponseBase {
    std::vector<WSAssetData> AssetList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_GiftRestore, AssetList, RewardList)

    static constexpr bool ReloadWhenUnreadable = true;

    RewardInfoList ResultInfoList;

    // Restores the nodes first and then receives the refund from RewardList.
    void OnApply(const CWebRequestBase& request) override;
};

/// Resets the whole tree for a refund.
struct CWebREQ_GiftRestore : CWebCommand<"gift/restore", CWebRES_GiftRestore> {
    REFLECT(CWebREQ_GiftRestore)
};
