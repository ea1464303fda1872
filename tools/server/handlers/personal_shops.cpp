// The home base's two personal shops: the server draws each slot's product and discount, counts the paid redraws,
// and sells a slot's goods only by the slot it drew them into, at the discount it drew.

#include "server/handlers/personal_shops.h"

#include "data/config/game_config_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "server/handler.h"
#include "server/handlers/facility_values.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>

namespace {

using enum FACILITY_ENCHANT_TYPE;

/// Slots open at the start; each shop expansion opens one more.
constexpr int BasicSlots = 3;

// One drawn slot as the account keeps it. A ProductID of 0 means the slot is locked or no product
// could be drawn for it; Num is still set, so the slot keeps its place in the list.
struct PersonalShopSlot {
    int ProductID = 0;
    int DiscountRate = 0;
    int Num = 0;  ///< The slot's number, which a purchase names.
    int ItemID = 0;
    // Units bought from this draw. It goes back to 0 whenever the slot is drawn again, because
    // DrawAll replaces the whole slot.
    int BuyCount = 0;
    REFLECT(PersonalShopSlot, ProductID, DiscountRate, Num, ItemID, BuyCount)
};

/// The day's draw of the personal shop; a new day draws anew and gives the paid redraws back.
struct PersonalShopRecord {
    static constexpr Period Lasts = Period::Day;
    // Tells a fresh record from one already drawn; PersonalShop fills the slots on first use and
    // then sets it.
    bool Drawn = false;
    int RefreshCount = 0;
    std::vector<PersonalShopSlot> Slots;
    REFLECT(PersonalShopRecord, Drawn, RefreshCount, Slots)
};

/// The same for the limited shop, with the grade that it was drawn for.
struct LimitedShopRecord {
    static constexpr Period Lasts = Period::Day;
    bool Drawn = false;
    int RefreshCount = 0;
    // LimitedShop compares this with the account's present grade and redraws all slots when they
    // differ, leaving RefreshCount as it was.
    int Level = 0;
    std::vector<PersonalShopSlot> Slots;
    REFLECT(LimitedShopRecord, Drawn, RefreshCount, Level, Slots)
};

/// All that was ever bought in the limited shop.
struct LimitedShopTotals {
    // Counts units, not purchases: buying three at once adds 3. Unlike the slots' BuyCount, it is
    // not touched by a redraw.
    int TotalBuyCount = 0;
    REFLECT(LimitedShopTotals, TotalBuyCount)
};

// Only the presence of the value matters, not its size. Each handler and Buy test this before they
// draw or sell anything.
bool ShopBuilt(Account& account) { return FacilityValues::Of(account, FET_SHOP_OPEN).has_value(); }

int MaxRefreshCount(Account& account) {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PERSONAL_SHOP_BASIC_REFRESH_COUNT) +
           FacilityValues::ValueOr(account, FET_SHOP_REFRESH_INC_COUNT);
}

/// The next paid redraw's crystals; past the end of the list the last price holds.
int RefreshPrice(Account& account, int used) {
    // The list is indexed by redraws already used, so the first redraw costs the first entry. With
    // three prices, a sixth redraw (used = 5) still takes index 2. An empty list makes redraws
    // free.
    const auto& prices = GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::PERSONAL_SHOP_REFRESH_COST);
    if (prices.empty()) return 0;
    const int price = prices[std::min(size_t(used), prices.size() - 1)];
    // Multiplies before dividing, and the division rounds down: a price of 50 with a discount of
    // 15 gives 85 * 50 / 100 = 42.
    return (100 - FacilityValues::ValueOr(account, FET_SHOP_REFRESH_DISCOUNT)) * price / 100;
}

// The building itself counts as grade 1 and the level facilities add to it, so an account without
// the shop has grade 0 unless such a value exists.
int LimitedLevel(Account& account) {
    return int(ShopBuilt(account)) + FacilityValues::ValueOr(account, FET_SHOP_LEVEL);
}

int LimitedOpenSlots(int level) {
    const auto grade = ProductTables::Instance().GetLimitedProductLevelTempletByLevel(level);
    return grade ? grade->AddProductSlot : 0;
}

/// Every slot the shop can ever open: the basic ones and one for each expansion in the table.
int PersonalSlotCount() {
    int count = BasicSlots;
    // Each matching row adds 1, since the comparison is a bool added to an int.
    for (const auto row : HomeBaseTables::Instance().GetFacilityTemplets(FACILITY_CATEGORY_TYPE::FCT_SHOP))
        count += row->FacilityEnchantType == FET_SHOP_EXPAND;
    return count;
}

// A grade's AddProductSlot is the full number of slots open at that grade, not an increase over
// the one before, so the largest value is taken rather than the sum.
int LimitedSlotCount() {
    int count = 0;
    for (const auto grade : ProductTables::Instance().GetLimitedProductLevelTemplets().All())
        count = std::max(count, grade->AddProductSlot);
    return count;
}

/// One product for a slot: among the groups that the shop's level offers for the slot, then among the group's products
/// of this shop; with its discount drawn within the group's range.
PersonalShopSlot Draw(PRODUCT_CATEGORY category, int level, int slot) {
    std::vector<Row<CPersonalProductTemplet>> groups;
    for (const auto row : ProductTables::Instance().GetPersonalProductTemplets().All())
        if (row->ProductSlot == slot && row->ProductLevel <= level) groups.push_back(row);
    // The number is set before any draw, so a slot for which nothing is found is still returned
    // with its Num and a ProductID of 0.
    PersonalShopSlot drawn;
    drawn.Num = slot;
    // A group without products in this category is dropped and another is picked among the rest.
    // Each pass either returns or removes a group, so the loop ends.
    while (!groups.empty()) {
        const size_t pick = size_t(Random::Rules().Range(0, int(groups.size())));
        const auto group = groups[pick];
        std::vector<Row<CProductTemplet>> products;
        for (const auto product : ProductTables::Instance().GetProductTemplets(category))
            if (product->ProductGroupID == group->ProductGroupID) products.push_back(product);
        if (products.empty()) {
            groups.erase(groups.begin() + std::ptrdiff_t(pick));
            continue;
        }
        const auto product = products[size_t(Random::Rules().Range(0, int(products.size())))];
        drawn.ProductID = product->ID;
        // Only item goods carry an item ID; for other goods it stays 0.
        drawn.ItemID = product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ITEM ? product->ProductGoodsID : 0;
        // The two ends are put in order and kept within 0 to 99, so reversed table values still
        // work and a discount never reaches 100. The upper end of Range is exclusive: ends of 30
        // and 10 call Range(10, 31) and yield 10 to 30.
        const int low = std::clamp(std::min(group->DiscountRateMin, group->DiscountRateMax), 0, 99);
        const int high = std::clamp(std::max(group->DiscountRateMin, group->DiscountRateMax), 0, 99);
        drawn.DiscountRate = Random::Rules().Range(low, high + 1);
        return drawn;
    }
    return drawn;
}

// Builds the list anew with one entry for every slot up to total. With open = 3 and total = 6,
// slots 1 to 3 get products and slots 4 to 6 hold only their numbers. Old products, discounts and
// buy counts are all lost.
void DrawAll(std::vector<PersonalShopSlot>& slots, PRODUCT_CATEGORY category, int level, int open, int total) {
    slots.clear();
    for (int slot = 1; slot <= total; ++slot) {
        if (slot > open) {
            slots.push_back(PersonalShopSlot{.Num = slot});
            continue;
        }
        slots.push_back(Draw(category, level, slot));
    }
}

int PersonalOpenSlots(Account& account) { return BasicSlots + FacilityValues::ValueOr(account, FET_SHOP_EXPAND); }

// Returns the account's own record, drawn if need be, so callers change it in place. A slot opened
// by an expansion after the draw stays empty until the next draw.
PersonalShopRecord& PersonalShop(Account& account) {
    PersonalShopRecord& shop = account.Get<PersonalShopRecord>();
    if (!shop.Drawn) {
        DrawAll(shop.Slots, PRODUCT_CATEGORY::PC_PERSONAL, FacilityValues::ValueOr(account, FET_SHOP_LEVEL),
                PersonalOpenSlots(account), PersonalSlotCount());
        shop.Drawn = true;
    }
    return shop;
}

// Must be called before Slots or Level is read, since it may replace every slot when the grade has
// changed.
LimitedShopRecord& LimitedShop(Account& account) {
    LimitedShopRecord& shop = account.Get<LimitedShopRecord>();
    const int level = LimitedLevel(account);
    // A new grade opens its slots at once.
    if (!shop.Drawn || shop.Level != level) {
        DrawAll(shop.Slots, PRODUCT_CATEGORY::PC_PERSONAL_LIMIT, level, LimitedOpenSlots(level), LimitedSlotCount());
        shop.Drawn = true;
        shop.Level = level;
    }
    return shop;
}

// Fills two parallel lists: entry i of both describes the same slot. Locked slots are included,
// with product 0, so the client sees every slot number.
void Describe(const std::vector<PersonalShopSlot>& slots, std::vector<WSProductPersonalSimpleData>& products,
              std::vector<WSPersoanlShopItemData>& items) {
    for (const PersonalShopSlot& slot : slots) {
        WSProductPersonalSimpleData product;
        product.ProductID = slot.ProductID;
        product.BuyCount = int16_t(slot.BuyCount);
        product.DiscountRate = uint8_t(slot.DiscountRate);
        products.push_back(product);
        WSPersoanlShopItemData item;
        item.Num = slot.Num;
        item.ItemID = slot.ItemID;
        items.push_back(item);
    }
}

std::string NextDay() { return ServerClock::StartOf(Period::Day).AddDays(1).ToString(); }

WSPersonalShopData PersonalShopData(Account& account) {
    PersonalShopRecord& shop = PersonalShop(account);
    WSPersonalShopData data;
    data.RefreshTime = NextDay();
    data.RefreshCount = int16_t(shop.RefreshCount);
    // The optional product list is created here even when there are no slots to describe.
    Describe(shop.Slots, data.ProductList.emplace(), data.ItemOptionList);
    return data;
}

WSPersonalLimitShopData LimitedShopData(Account& account) {
    LimitedShopRecord& shop = LimitedShop(account);
    WSPersonalLimitShopData data;
    data.TotalBuyCount = account.Get<LimitedShopTotals>().TotalBuyCount;
    data.RefreshCount = shop.RefreshCount;
    data.ShopLevel = uint8_t(shop.Level);
    data.RefreshTime = NextDay();
    Describe(shop.Slots, data.ProductList.emplace(), data.ItemOptionList);
    return data;
}

/// Pays for a paid redraw, refusing one past the day's count.
std::vector<WSAssetData> PayRedraw(Account& account, int& used) {
    // The count is the shop record's own RefreshCount, passed by reference. The price is read
    // before the increment, or the first redraw would be charged at the second price.
    Require(used < MaxRefreshCount(account), "no redraw is left today", LocalCode::NotEnough);
    const int price = RefreshPrice(account, used);
    ++used;
    return price > 0 ? account.Pay(ASSET_TYPE::AT_CRYSTAL, price) : std::vector<WSAssetData>();
}

// An empty result makes Buy refuse the product, so a new way of paying must be added here before
// it can be sold.
std::optional<ASSET_TYPE> Currency(PRODUCT_BUY_TYPE type) {
    switch (type) {
        case PRODUCT_BUY_TYPE::PBT_GOLD: return ASSET_TYPE::AT_GOLD;
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL: return ASSET_TYPE::AT_CRYSTAL;
        default: return std::nullopt;
    }
}

std::optional<REWARD_ITEM_TYPE> Goods(PRODUCT_GOODS_TYPE type) {
    switch (type) {
        case PRODUCT_GOODS_TYPE::PGT_ITEM: return REWARD_ITEM_TYPE::RIT_ITEM;
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return REWARD_ITEM_TYPE::RIT_PIECE;
        default: return std::nullopt;
    }
}

}  // namespace

bool PersonalShops::Sells(const CProductTemplet& product) {
    return product.ProductCategory == PRODUCT_CATEGORY::PC_PERSONAL ||
           product.ProductCategory == PRODUCT_CATEGORY::PC_PERSONAL_LIMIT;
}

void PersonalShops::Buy(Account& account, const CProductTemplet& product, const CWebREQ_ShopBuy& request,
                        CWebRES_ShopBuy& answer) {
    Require(ShopBuilt(account), "the shop is not built");
    const bool limited = product.ProductCategory == PRODUCT_CATEGORY::PC_PERSONAL_LIMIT;
    // Fetching the shop may draw it first, so the request is checked against today's slots and,
    // for the limited shop, the present grade.
    std::vector<PersonalShopSlot>& slots = limited ? LimitedShop(account).Slots : PersonalShop(account).Slots;
    const int open = limited ? LimitedOpenSlots(LimitedLevel(account)) : PersonalOpenSlots(account);
    const auto slot = std::ranges::find(slots, request.SelectIndex, &PersonalShopSlot::Num);
    // Locked slots are in the list too, so finding the number is not enough; it must also lie
    // within the open ones.
    Require(slot != slots.end() && slot->Num <= open, "there is no such open slot");
    // Refuses a request made from an outdated view, for example after a redraw put another product
    // in the slot.
    Require(slot->ProductID == product.ID, "that slot holds another product");
    // A limit of zero or less in the table counts as one. With a limit of 5 and 3 already bought,
    // a request for 1 or 2 passes and 3 is refused.
    const int limit = std::max(product.MaxBuyCount, 1);
    Require(request.BuyCount >= 1 && request.BuyCount <= limit - slot->BuyCount, "that is more than may be bought");
    const auto currency = Require(Currency(product.ProductBuyType), "that is not sold for gold or crystals");
    const auto kind = Require(Goods(product.ProductGoodsType), "those goods are not sold here");

    // Rounded down per unit, then multiplied: a price of 33 at 10 percent off is 90 * 33 / 100 =
    // 29, so three cost 87, not 89. The widening to 64 bits comes before the multiplication.
    const int64_t unit = int64_t(100 - slot->DiscountRate) * product.PriceValue / 100;
    slot->BuyCount += request.BuyCount;
    if (limited) account.Get<LimitedShopTotals>().TotalBuyCount += request.BuyCount;
    // A low price can round down to 0, such as 1 at 10 percent off; the goods are then given
    // without a payment.
    if (unit > 0) answer.AssetList = account.Pay(*currency, unit * request.BuyCount);
    account.Grant(*kind, product.ProductGoodsID, product.ProductGoodsValue * request.BuyCount);

    answer.ProductID = product.ID;
    const WSRewardData granted = account.Granted();
    // Granted assets are appended, so the entries from the payment stay in the answer.
    for (const WSAssetData& asset : granted.AssetList) answer.AssetList.push_back(asset);
    if (!granted.ItemList.empty()) answer.GetItem = granted.ItemList.front();
    if (!granted.PieceList.empty()) answer.GetPiece = granted.PieceList.front();
}

HANDLE(CWebREQ_PersonalShopInfo) {
    Require(ShopBuilt(account), "the shop is not built");
    answer.PersonalShopInfo = PersonalShopData(account);
}

HANDLE(CWebREQ_PersonalShopRefresh) {
    Require(ShopBuilt(account), "the shop is not built");
    PersonalShopRecord& shop = PersonalShop(account);
    // Payment comes before the draw, so a refused redraw leaves the present slots as they are.
    answer.AssetList = PayRedraw(account, shop.RefreshCount);
    DrawAll(shop.Slots, PRODUCT_CATEGORY::PC_PERSONAL, FacilityValues::ValueOr(account, FET_SHOP_LEVEL),
            PersonalOpenSlots(account), PersonalSlotCount());
    answer.PersonalShopInfo = PersonalShopData(account);
}

HANDLE(CWebREQ_PersonalLimitShopInfo) {
    Require(ShopBuilt(account), "the shop is not built");
    answer.PersonalLimitShopInfo = LimitedShopData(account);
}

HANDLE(CWebREQ_PersonalLimitShopRefresh) {
    Require(ShopBuilt(account), "the shop is not built");
    LimitedShopRecord& shop = LimitedShop(account);
    answer.AssetList = PayRedraw(account, shop.RefreshCount);
    // LimitedShop has just brought Level up to the present grade, so it can be used here directly.
    DrawAll(shop.Slots, PRODUCT_CATEGORY::PC_PERSONAL_LIMIT, shop.Level, LimitedOpenSlots(shop.Level),
            LimitedSlotCount());
    answer.PersonalLimitShopInfo = LimitedShopData(account);
}

namespace {

/// The shop building stands, with crystals and gold to spend in it.
const AccountState s_PersonalShop("home-base-shop", "home-base", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities.push_back(300);
    account.Grant(ASSET_TYPE::AT_CRYSTAL, 500);
});

/// Today's paid redraws of both shops are used up.
const AccountState s_PersonalShopRedrawn("home-base-shop-redrawn", "home-base-shop", [](Account& account) {
    // Drawn is left alone, so the slots are still drawn on first use, while the next paid redraw
    // fails the count check in PayRedraw.
    account.Get<PersonalShopRecord>().RefreshCount = MaxRefreshCount(account);
    account.Get<LimitedShopRecord>().RefreshCount = MaxRefreshCount(account);
});

}  // namespace
