#include "data/items/item_tables.h"
#include "data/shop/shop_tables.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/conversions.h"
#include "server/handler.h"
#include "server/items.h"
#include "server/recruit_goods.h"

namespace {

struct ShopPurchases {
    int Count = 0;
    DateTime Since;  ///< The start of the period in which they were made.
    REFLECT(ShopPurchases, Count, Since)
};

struct ShopRecord {
    OrderedMap<int, ShopPurchases> Products;
    REFLECT(ShopRecord, Products)
};

/// The offers that have been opened for the account, by product, with their time on sale.
struct ShopOfferRecord {
    OrderedMap<int, WSProductPopupData> Offers;
    REFLECT(ShopOfferRecord, Offers)
};

DateTime StartOfSalesPeriod(PRODUCT_RESET_TYPE type) {
    switch (type) {
        case PRODUCT_RESET_TYPE::PRT_DAILY: return ServerClock::StartOf(Period::Day);
        case PRODUCT_RESET_TYPE::PRT_WEEKLY: return ServerClock::StartOf(Period::Week);
        case PRODUCT_RESET_TYPE::PRT_MONTHLY: return ServerClock::StartOf(Period::Month);
        default: return DateTime::UnixEpoch();
    }
}

int PurchasesThisPeriod(Account& account, Row<CProductTemplet> product) {
    const ShopPurchases purchases = account.Get<ShopRecord>().Products.ValueOr(product->ID);
    return purchases.Since == StartOfSalesPeriod(product->ProductResetType) ? purchases.Count : 0;
}

}  // namespace

HANDLE(CWebREQ_ShopInfo) {
    answer.PopupList.emplace(account.Get<ShopOfferRecord>().Offers.Values());
    answer.ProductList.emplace();
    for (const auto product : ProductTables::Instance().GetProductTemplets()) {
        WSProductSimpleData& state = answer.ProductList->emplace_back();
        state.ProductID = product->ID;
        state.BuyCount = int16_t(PurchasesThisPeriod(account, product));
    }
}

HANDLE(CWebREQ_ShopBuy) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    if (RecruitGoods::IsMileageProduct(*product)) {
        const int bought = PurchasesThisPeriod(account, product);
        const int limit = product->MaxBuyCount > 0 ? product->MaxBuyCount : INT16_MAX;
        Require(request.BuyCount == 1 && bought < limit, "that is more than may be bought");
        RecruitGoods::Buy(account, *product, request.BuyCount, answer);
        ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
        purchases.Count = bought + 1;
        purchases.Since = StartOfSalesPeriod(product->ProductResetType);
        return;
    }
    const bool forGold = product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_GOLD;
    Require(forGold || product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL, "only gold and crystals are taken");
    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_LOBBY_RESOURCE) {
        // A background or a music of the lobby: bought once, and kept.
        std::vector<int>& owned = account.Get<WardrobeRecord>().LobbyResources;
        const int resource = product->ProductGoodsID;
        Require(ItemTables::Instance().GetLobbyCustomResourceTemplet(resource), "there is no such lobby resource");
        Require(std::ranges::count(owned, resource) == 0 && request.BuyCount == 1, "that is owned already");
        answer.ProductID = product->ID;
        answer.AssetList = account.Pay(forGold ? ASSET_TYPE::AT_GOLD : ASSET_TYPE::AT_CRYSTAL, product->PriceValue);
        owned.push_back(resource);
        return;
    }
    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_SLOT)
        return ServerSlots::Buy(account, *product, request.BuyCount, answer);
    const bool essence = product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_EFFECTION;
    Require(essence || product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET,
            "only tickets, essence and the lobby's resources are sold here");

    const int bought = PurchasesThisPeriod(account, product);
    const int limit = product->MaxBuyCount > 0 ? product->MaxBuyCount : INT16_MAX;
    Require(request.BuyCount >= 1 && request.BuyCount <= limit - bought, "that is more than may be bought");
    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
    purchases.Count = bought + request.BuyCount;
    purchases.Since = StartOfSalesPeriod(product->ProductResetType);

    answer.ProductID = product->ID;
    answer.AssetList = account.Pay(forGold ? ASSET_TYPE::AT_GOLD : ASSET_TYPE::AT_CRYSTAL,
                                   int64_t(product->PriceValue) * request.BuyCount);
    if (essence) {
        account.Grant(ASSET_TYPE::AT_EFFECTION, int64_t(product->ProductGoodsValue) * request.BuyCount);
        answer.AssetList.push_back(account.Asset(ASSET_TYPE::AT_EFFECTION));
        return;
    }
    const auto ticket = TICKET_TYPE(product->ProductGoodsID);
    account.Grant(ticket, product->ProductGoodsValue * request.BuyCount);
    answer.GetTicket = account.Ticket(ticket);
}

// The client counts the offers' conditions; what the server can see, a purchase that opens the next offer, it checks.
HANDLE(CWebREQ_ShopPopupRegister) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    const auto condition =
        Require(ShopTables::Instance().GetProductConditionTemplet(product->PopupConditionID), "that is no offer");
    if (condition->ContentTaskType() == CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_PID) {
        const auto needed = ProductTables::Instance().GetProductTemplet(condition->ConditionValue());
        Require(needed && PurchasesThisPeriod(account, needed) > 0, "the offer's condition is not met");
    }

    OrderedMap<int, WSProductPopupData>& offers = account.Get<ShopOfferRecord>().Offers;
    if (!offers.contains(product->ID)) {
        const DateTime now = ServerClock::Now();
        offers.emplace(product->ID, WSProductPopupData{product->ID, ServerClock::NowText(),
                                                       now.AddHours(condition->NotificationPreiod).ToString()});
    }
    answer.PopupData = offers.at(product->ID);
}

// Packages are sold for money, which the local server takes as paid.
HANDLE(CWebREQ_ShopPackageBuy) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    Require(product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE, "that is no package");
    if (product->PopupConditionID > 0) {
        const auto& offers = account.Get<ShopOfferRecord>().Offers;
        const WSProductPopupData* offer = offers.Find(product->ID);
        Require(offer && ServerClock::Now() < CExtension::ParseDateTime(offer->EndTime, true),
                "that offer is not open");
    }
    const int bought = PurchasesThisPeriod(account, product);
    const int limit = product->MaxBuyCount > 0 ? product->MaxBuyCount : INT16_MAX;
    Require(request.BuyCount >= 1 && request.BuyCount <= limit - bought, "that is more than may be bought");
    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
    purchases.Count = bought + request.BuyCount;
    purchases.Since = StartOfSalesPeriod(product->ProductResetType);

    for (const auto line : ProductTables::Instance().GetProductPackageGroupTemplets(product->ProductGoodsID))
        account.Grant(line->Type, line->TypeID, line->Count * request.BuyCount);
    answer.ProductID = product->ID;
}

// Nothing is closed, waiting to be announced, or on offer in the other shops.
HANDLE(CWebREQ_ShopIgnore) {}
HANDLE(CWebREQ_ShopNotiInfo) {}
HANDLE(CWebREQ_ShopNotiConfirm) {}
HANDLE(CWebREQ_GuildShopInfo) {}
HANDLE(CWebREQ_PersonalShopInfo) { answer.PersonalShopInfo.emplace(); }
HANDLE(CWebREQ_PersonalLimitShopInfo) { answer.PersonalLimitShopInfo.emplace(); }
