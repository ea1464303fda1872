#pragma once

#include "net/message.h"
#include "net/wire/irregular_records.h"
#include "net/wire/mission_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/shop_records.h"
#include "player/rewards.h"

#include <tuple>
#include <utility>

struct CWebRES_ShopInfo : CWebResponseBase {
    std::optional<std::vector<WSProductSimpleData>> ProductList;
    std::optional<std::vector<WSProductPopupData>> PopupList;
    std::optional<WSPurchaseMonthlyPriceData> PurchaseMonthlyPrice;
    std::vector<int> ReceivedBonusRewardIDList;
    std::vector<WSShopCustomPackageData> ShopCustomPackageList;
    REFLECT(CWebRES_ShopInfo, ProductList, PopupList, PurchaseMonthlyPrice, ReceivedBonusRewardIDList,
            ShopCustomPackageList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ShopInfo : CWebCommand<"shop/info", CWebRES_ShopInfo> {
    REFLECT(CWebREQ_ShopInfo)
};

/// The guild read again after a purchase whose answer cannot be read: a master's purchase for the guild spends its
/// medals. Nothing for a player without a guild.
void ReloadGuildAfterPurchase();

/// Holds new totals. It leaves the product's own count to the buyer, who raises it or reloads the shop.
struct CWebRES_ShopBuy : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    static constexpr auto ReloadAlso = &ReloadGuildAfterPurchase;
    int ProductID = 0;
    std::vector<WSAssetData> AssetList;
    std::optional<WSCharacterPieceData> UsePiece;
    std::optional<WSCharacterPieceData> GetPiece;
    std::optional<WSCharacterPieceData> GetPublicPiece;
    std::optional<WSTicketData> GetTicket;
    std::optional<WSItemData> GetItem;
    std::optional<WSCharacterData> GetCharacter;
    std::optional<WSGuildMedal> GetGuildMedal;
    int GetCostume = 0;
    int GetTitle = 0;
    std::optional<WSBattlePassData> BattlePassInfo;
    std::optional<WSSlotData> SlotInfo;
    std::optional<WSIrregularInfiltrateItemData> GetIrregularItemData;
    std::optional<WSItemData> UseItem;
    std::optional<WSEventGamePointData> GetEventGamePoint;
    std::optional<std::vector<WSUserAdditionalEntries>> AdditionalEntriresList;
    REFLECT(CWebRES_ShopBuy, ProductID, AssetList, UsePiece, GetPiece, GetPublicPiece, GetTicket, GetItem, GetCharacter,
            GetGuildMedal, GetCostume, GetTitle, BattlePassInfo, SlotInfo, GetIrregularItemData, UseItem,
            GetEventGamePoint, AdditionalEntriresList)

    RewardInfoList ResultInfoList;  ///< Filled here, for the window that shows the result.

    void OnApply(const CWebRequestBase& request) override;
};

/// Buys with the game's own currencies. `SelectIndex` is the entry's number in a personal shop, and otherwise 0.
struct CWebREQ_ShopBuy : CWebCommand<"shop/buy", CWebRES_ShopBuy> {
    int ProductID = 0;
    int BuyCount = 0;
    int SelectIndex = 0;
    REFLECT(CWebREQ_ShopBuy, ProductID, BuyCount, SelectIndex)

    CWebREQ_ShopBuy() = default;
    CWebREQ_ShopBuy(int productID, int count, int selectIndex = 0)
        : ProductID(productID), BuyCount(count), SelectIndex(selectIndex) {}
    /// Windows hand a purchase over as (product, count) or (product, count, entry).
    CWebREQ_ShopBuy(std::pair<int, int> bought) : CWebREQ_ShopBuy(bought.first, bought.second) {}
    CWebREQ_ShopBuy(std::tuple<int, int, int> bought)
        : CWebREQ_ShopBuy(std::get<0>(bought), std::get<1>(bought), std::get<2>(bought)) {}
};

/// What was granted comes with the new totals. The same receipt sent again gets an answer without a second grant.
struct CWebRES_ShopPackageBuy : CWebResponseBase {
    int ProductID = 0;
    std::optional<WSRewardData> RewardData;
    /// The currency that paid for a package sold for the game's currencies, as it stands afterwards.
    std::vector<WSAssetData> AssetList;
    /// The voucher that lowered the price of a pack, as it stands afterwards.
    std::optional<WSItemData> UseItem;
    REFLECT(CWebRES_ShopPackageBuy, ProductID, RewardData, AssetList, UseItem)

    RewardInfoList ResultInfoList;  ///< Filled here, for the window that shows the result.

    void OnApply(const CWebRequestBase& request) override;
};

/// A product sold for money carries the store's receipt; one sold for the game's currencies carries none.
struct CWebREQ_ShopPackageBuy : CWebCommand<"shop/packageBuy", CWebRES_ShopPackageBuy> {
    int ProductID = 0;
    int BuyCount = 0;
    std::string Receipt;
    REFLECT(CWebREQ_ShopPackageBuy, ProductID, BuyCount, Receipt)

    CWebREQ_ShopPackageBuy() = default;
    CWebREQ_ShopPackageBuy(int productID, int count, std::string receipt = {})
        : ProductID(productID), BuyCount(count), Receipt(std::move(receipt)) {}
    CWebREQ_ShopPackageBuy(std::pair<int, int> bought) : CWebREQ_ShopPackageBuy(bought.first, bought.second) {}
};

struct CWebRES_ShopPrePurchaseCheck : CWebResponseBase {
    REFLECT(CWebRES_ShopPrePurchaseCheck)
};

/// Asks whether that package could be bought.
struct CWebREQ_ShopPrePurchaseCheck : CWebCommand<"shop/prePurchaseCheck", CWebRES_ShopPrePurchaseCheck> {
    int ProductID = 0;
    int BuyCount = 0;
    REFLECT(CWebREQ_ShopPrePurchaseCheck, ProductID, BuyCount)
};

struct CWebRES_StorePay : CWebResponseBase {
    std::string Receipt;
    REFLECT(CWebRES_StorePay, Receipt)

    /// The store's own message tells the player.
    bool OnError(const CWebRequestBase&) override { return true; }
};

/// Has the store, which signs its receipts beside the server, take the money for a product sold for money, once the
/// player has confirmed it.
struct CWebREQ_StorePay : CWebCommand<"store/pay", CWebRES_StorePay> {
    int ProductID = 0;
    REFLECT(CWebREQ_StorePay, ProductID)
};

struct CWebRES_ShopCustomPackageUpdate : CWebResponseBase {
    std::optional<WSShopCustomPackageData> ShopCustomPackageData;
    REFLECT(CWebRES_ShopCustomPackageUpdate, ShopCustomPackageData)

    void OnApply(const CWebRequestBase& request) override;
};

/// The list has each line's chosen row, counted from 1, or 0.
struct CWebREQ_ShopCustomPackageUpdate : CWebCommand<"shop/customPackageUpdate", CWebRES_ShopCustomPackageUpdate> {
    int ProductID = 0;
    std::vector<int> RewardList;
    REFLECT(CWebREQ_ShopCustomPackageUpdate, ProductID, RewardList)
};

struct CWebRES_ShopDateOfBirth : CWebResponseBase {
    std::optional<WSPurchaseMonthlyPriceData> PurchaseMonthlyPrice;
    REFLECT(CWebRES_ShopDateOfBirth, PurchaseMonthlyPrice)
};

struct CWebREQ_ShopDateOfBirth : CWebCommand<"shop/dateOfBirth", CWebRES_ShopDateOfBirth> {
    std::string BirthDay;
    REFLECT(CWebREQ_ShopDateOfBirth, BirthDay)
};

struct CWebRES_ShopIgnore : CWebResponseBase {
    std::vector<WSShopIgnore> ShopIgnoreList;
    REFLECT(CWebRES_ShopIgnore, ShopIgnoreList)

    void OnApply(const CWebRequestBase& request) override;
};

/// Asks what the server has closed.
struct CWebREQ_ShopIgnore : CWebCommand<"shop/ignore", CWebRES_ShopIgnore> {
    REFLECT(CWebREQ_ShopIgnore)
};

struct CWebRES_ShopPopupRegister : CWebResponseBase {
    std::optional<WSProductPopupData> PopupData;
    REFLECT(CWebRES_ShopPopupRegister, PopupData)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

/// Opens an offer whose condition has been met.
struct CWebREQ_ShopPopupRegister : CWebCommand<"shop/popup", CWebRES_ShopPopupRegister> {
    int ProductID = 0;
    REFLECT(CWebREQ_ShopPopupRegister, ProductID)
};

struct CWebRES_ShopRecommendBuyReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ShopRecommendBuyReward, RewardList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ShopRecommendBuyReward : CWebCommand<"shop/recommendBuyReward", CWebRES_ShopRecommendBuyReward> {
    int BonusID = 0;
    REFLECT(CWebREQ_ShopRecommendBuyReward, BonusID)
};

struct CWebRES_ShopNotiInfo : CWebResponseBase {
    std::vector<WSShopNotiData> IapList;
    std::vector<WSShopNotiData> BoxList;
    REFLECT(CWebRES_ShopNotiInfo, IapList, BoxList)
};

/// Asks for the purchases that the lobby has still to announce.
struct CWebREQ_ShopNotiInfo : CWebCommand<"shop/notiInfo", CWebRES_ShopNotiInfo> {
    REFLECT(CWebREQ_ShopNotiInfo)
};

struct CWebRES_ShopNotiConfirm : CWebResponseBase {
    REFLECT(CWebRES_ShopNotiConfirm)
};

struct CWebREQ_ShopNotiConfirm : CWebCommand<"shop/notiConfirm", CWebRES_ShopNotiConfirm> {
    std::vector<std::string> IapTidList;
    std::vector<std::string> BoxTidList;
    REFLECT(CWebREQ_ShopNotiConfirm, IapTidList, BoxTidList)
};
