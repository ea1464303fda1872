#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/events/event_records.h"
#include "data/items/item_tables.h"
#include "data/loader/table_loader.h"
#include "data/missions/content_lock_tables.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_tables.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/conversions.h"
#include "foundation/dungeon_modes.h"
#include "foundation/time_helpers.h"
#include "net/wire/wire_enums.h"
#include "player/player_enums.h"
#include "server/content_locks.h"
#include "server/handler.h"
#include "server/handlers/arcade_rules.h"
#include "server/handlers/event_calendar.h"
#include "server/handlers/event_game_missions.h"
#include "server/handlers/guild_shop.h"
#include "server/handlers/infiltrate_shop.h"
#include "server/handlers/irregular_pass.h"
#include "server/handlers/package_attendance.h"
#include "server/handlers/personal_shops.h"
#include "server/handlers/shop_missions.h"
#include "server/handlers/supporters_rules.h"
#include "server/handlers/zivodo_rules.h"
#include "server/items.h"
#include "server/records.h"
#include "server/recruit_goods.h"
#include "server/states.h"
#include "server/store_receipts.h"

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

/// What has been spent on the shop this month, in the price units of the products.
struct ShopSpending {
    static constexpr Period Lasts = Period::Month;
    int Price = 0;
    REFLECT(ShopSpending, Price)
};

/// The bonuses for a tab's purchases that the account has received, each once.
struct ShopBonusRecord {
    std::vector<int> Received;
    REFLECT(ShopBonusRecord, Received)
};

/// The birth date that the player gave; it cannot be changed once given.
struct ShopBirthDay {
    std::string BirthDay;
    REFLECT(ShopBirthDay, BirthDay)
};

/// The store's transactions that have been granted, with the account that they went to.
struct StoreReceiptRecord {
    OrderedMap<std::string, int64_t> Transactions;
    REFLECT(StoreReceiptRecord, Transactions)
};

/// The offers that have been opened for the account, by product, with their time on sale.
struct ShopOfferRecord {
    OrderedMap<int, WSProductPopupData> Offers;
    REFLECT(ShopOfferRecord, Offers)
};

/// What the operator has closed, for every account: a category whose `State` is 1, and single products.
struct ShopClosedRecord {
    std::vector<WSShopIgnore> Closed;
    REFLECT(ShopClosedRecord, Closed)
};

/// The saved choice of each custom package: one entry per line, counted from 1.
struct ShopCustomRecord {
    OrderedMap<int, std::vector<int>> Choices;
    REFLECT(ShopCustomRecord, Choices)
};

using PackageLine = Row<CProductPackageGroupTemplet>;

/// A custom package's rows by line, the lines numbered from 0 without gaps; empty when they are not.
std::vector<std::vector<PackageLine>> CustomLines(const CProductTemplet& product) {
    std::vector<std::vector<PackageLine>> lines;
    for (const auto row : ProductTables::Instance().GetProductPackageGroupTemplets(product.ProductGoodsID)) {
        if (row->LineID < 0 || row->LineID > 64) return {};
        if (size_t(row->LineID) >= lines.size()) lines.resize(size_t(row->LineID) + 1);
        lines[size_t(row->LineID)].push_back(row);
    }
    if (std::ranges::any_of(lines, [](const auto& line) { return line.empty(); })) return {};
    return lines;
}

bool IsCustomPackage(const CProductTemplet& product) {
    return product.ProductCategory == PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE &&
           product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE;
}

bool OwnsCostumeOf(Account& account, const CProductPackageGroupTemplet& row) {
    const auto& owned = account.Get<WardrobeRecord>().Costumes;
    return row.Type == REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME && std::ranges::find(owned, row.TypeID) != owned.end();
}

/// The rows of a custom package that a choice takes; refuses a choice with a line missing, out of range or of a
/// costume already owned. A choice that is only saved may leave lines open (0), which then take nothing: the package
/// is sold only with every line chosen.
std::vector<PackageLine> RequireCustomChoice(Account& account, const CProductTemplet& product,
                                             const std::vector<int>& choice, bool mayLeaveLinesOpen = false) {
    const auto lines = CustomLines(product);
    Require(!lines.empty(), "that package has no lines to choose from");
    Require(choice.size() == lines.size(), "a choice is needed for each line, and no more");
    std::vector<PackageLine> taken;
    for (size_t line = 0; line < lines.size(); ++line) {
        if (mayLeaveLinesOpen && choice[line] == 0) continue;
        Require(choice[line] >= 1 && size_t(choice[line]) <= lines[line].size(), "that choice is not on its line");
        const PackageLine row = lines[line][size_t(choice[line]) - 1];
        Require(!OwnsCostumeOf(account, *row), "that costume is owned already");
        taken.push_back(row);
    }
    return taken;
}

bool IsClosedByOperator(Account& account, const CProductTemplet& product) {
    return std::ranges::any_of(account.All.Common<ShopClosedRecord>().Closed, [&](const WSShopIgnore& entry) {
        return (entry.State == 1 && entry.ProductCategory == product.ProductCategory) ||
               std::ranges::count(entry.PIDList, product.ID) > 0;
    });
}

/// A season of research goods is sold once the player has opened it: its content lock asks for a dungeon's clear.
bool IsResearchSeasonOpen(Account& account, const CProductTemplet& product) {
    return ContentLocks::IsOpen(account, CExtension::ProductCategoryResearchToContentLock(product.ProductCategory));
}

/// Equipment takes a slot for each piece, in the ordinary or the special bag; everything else stacks.
class ShopBagRoom {
public:
    void Add(REWARD_ITEM_TYPE kind, int id, int64_t count) {
        if (kind != REWARD_ITEM_TYPE::RIT_ITEM) return;
        const auto record = ItemTables::Instance().GetItemTemplet(id);
        if (record && IsOrdinaryEquipment(record->ItemSubType)) m_Ordinary += count;
        if (record && IsSpecialEquipment(record->ItemSubType)) m_Special += count;
    }

    void Check(Account& account) const {
        if (m_Ordinary == 0 && m_Special == 0) return;
        int64_t ordinary = 0;
        int64_t special = 0;
        for (const WSItemData& item : account.Get<InventoryRecord>().Items) {
            const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
            if (record && IsOrdinaryEquipment(record->ItemSubType)) ++ordinary;
            if (record && IsSpecialEquipment(record->ItemSubType)) ++special;
        }
        ::Require(ordinary + m_Ordinary <= ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP) &&
                      special + m_Special <= ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL),
                  "the inventory is full");
    }

private:
    int64_t m_Ordinary = 0;
    int64_t m_Special = 0;
};

DateTime StartOfSalesPeriod(PRODUCT_RESET_TYPE type) {
    switch (type) {
        case PRODUCT_RESET_TYPE::PRT_DAILY: return ServerClock::StartOf(Period::Day);
        case PRODUCT_RESET_TYPE::PRT_WEEKLY: return ServerClock::StartOf(Period::Week);
        case PRODUCT_RESET_TYPE::PRT_MONTHLY: return ServerClock::StartOf(Period::Month);
        default: return DateTime::UnixEpoch();
    }
}

/// When a product that sells so many a period sells again; none for one without a reset.
std::optional<DateTime> NextSalesPeriod(PRODUCT_RESET_TYPE type) {
    switch (type) {
        case PRODUCT_RESET_TYPE::PRT_DAILY: return ServerClock::StartOf(Period::Day).AddDays(1);
        case PRODUCT_RESET_TYPE::PRT_WEEKLY: return ServerClock::StartOf(Period::Week).AddDays(7);
        case PRODUCT_RESET_TYPE::PRT_MONTHLY: return ServerClock::StartOf(Period::Month).AddMonths(1);
        default: return std::nullopt;
    }
}

int PurchasesThisPeriod(Account& account, Row<CProductTemplet> product) {
    const ShopPurchases purchases = account.Get<ShopRecord>().Products.ValueOr(product->ID);
    return purchases.Since == StartOfSalesPeriod(product->ProductResetType) ? purchases.Count : 0;
}

/// Products that exclude one another: once one of them is bought in its period, the others are no longer sold.
bool IsClosedByARival(Account& account, const CProductTemplet& product) {
    return std::ranges::any_of(product.IgnoreProductIDList, [&](int id) {
        const auto rival = ProductTables::Instance().GetProductTemplet(id);
        return rival && PurchasesThisPeriod(account, rival) > 0;
    });
}

/// What a product is paid in, when the shop takes it; nothing for money and for what this server does not sell.
std::optional<ASSET_TYPE> CurrencyOf(PRODUCT_BUY_TYPE type) {
    using enum PRODUCT_BUY_TYPE;
    switch (type) {
        case PBT_GOLD: return ASSET_TYPE::AT_GOLD;
        case PBT_CRYSTAL: return ASSET_TYPE::AT_CRYSTAL;
        case PBT_CRYSTAL_PAID: return ASSET_TYPE::AT_CRYSTAL_PAID;
        case PBT_FRIENDSHIP: return ASSET_TYPE::AT_FRIENDSHIP;
        case PBT_PVP: return ASSET_TYPE::AT_PVP;
        case PBT_MEMORY_STAR: return ASSET_TYPE::AT_MEMORY_STAR;
        case PBT_EVENT_COIN_1: return ASSET_TYPE::AT_EVENT_COIN_1;
        case PBT_EVENT_COIN_2: return ASSET_TYPE::AT_EVENT_COIN_2;
        case PBT_EVENT_COIN_3: return ASSET_TYPE::AT_EVENT_COIN_3;
        case PBT_DEMIURGE: return ASSET_TYPE::AT_DEMIURGE;
        case PBT_RESEARCH: return ASSET_TYPE::AT_RESEARCH;
        case PBT_WORLD_BOSS_COIN: return ASSET_TYPE::AT_WORLD_BOSS_COIN;
        case PBT_TOWER_COIN: return ASSET_TYPE::AT_TOWER_COIN;
        case PBT_ADVENTURE_LICENSE: return ASSET_TYPE::AT_ADVENTURE_LICENSE;
        case PBT_IRREGULAR_INFILTRATE: return ASSET_TYPE::AT_IRREGULAR_INFILTRATE;
        case PBT_ARCADE_EVENT_COIN: return ASSET_TYPE::AT_ARCADE_COIN;
        default: return std::nullopt;
    }
}

/// The goods, as the reward kind that grants them.
std::optional<REWARD_ITEM_TYPE> GoodsKind(PRODUCT_GOODS_TYPE type) {
    using enum PRODUCT_GOODS_TYPE;
    switch (type) {
        case PGT_GOLD:
        case PGT_CRYSTAL:
        case PGT_EFFECTION: return REWARD_ITEM_TYPE::RIT_ASSET;
        case PGT_ITEM: return REWARD_ITEM_TYPE::RIT_ITEM;
        case PGT_TICKET: return REWARD_ITEM_TYPE::RIT_TICKET;
        case PGT_CHARACTER_PIECE: return REWARD_ITEM_TYPE::RIT_PIECE;
        case PGT_COSTUME: return REWARD_ITEM_TYPE::RIT_COSTUME;
        case PGT_FRAME: return REWARD_ITEM_TYPE::RIT_FRAME;
        case PGT_BATTLE_PASS_POINT: return REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS_POINT;
        case PGT_BATTLE_PASS_PREMIUM: return REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS;
        case PGT_IRREGULAR_INFILTRATE_ITEM: return REWARD_ITEM_TYPE::RIT_IRREGULAR_ITEM;
        default: return std::nullopt;
    }
}

int GoodsID(PRODUCT_GOODS_TYPE type, int id) {
    switch (type) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return int(ASSET_TYPE::AT_GOLD);
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return int(ASSET_TYPE::AT_CRYSTAL_FREE);
        case PRODUCT_GOODS_TYPE::PGT_EFFECTION: return int(ASSET_TYPE::AT_EFFECTION);
        default: return id;
    }
}

/// The arcade shop's goods are the group of its hub event, sold side by side rather than as steps of a chain.
bool IsArcadeShopProduct(const CProductTemplet& product) {
    if (product.ProductGroupID == 0) return false;
    return std::ranges::any_of(TableLoader::GetTemplets<CEventUITemplet>(), [&](const auto& row) {
        return row->EventType == EVENT_TYPE::ET_ARCADE_SHOP && row->GroupID == product.ProductGroupID;
    });
}

/// The welcome's packages are sold to a player back from an absence, in their first week back.
bool IsForThisPlayer(Account& account, const CProductTemplet& product) {
    if (product.ProductCategory != PRODUCT_CATEGORY::PC_RETURN_USER) return true;
    if (ACTIVITY_STATE_TYPE(account.Info().ActivityState) != ACTIVITY_STATE_TYPE::AST_RETURN) return false;
    const DateTime since = account.Get<ReturnRecord>().ReturnTime;
    return since <= ServerClock::Now() && ServerClock::Now() < since.AddDays(7);
}

bool IsOnSale(const CProductTemplet& product) {
    const DateTime now = ServerClock::Now();
    if (CExtension::IsValidDateTime(product.StartDateTime) && now < product.StartDateTime) return false;
    return !CExtension::IsValidDateTime(product.EndDateTime) || now < product.EndDateTime;
}

/// The step of a group that is on sale: the first by level that is not bought out, or else the last.
int CurrentStepOfGroup(Account& account, int groupID) {
    auto steps = ProductTables::Instance().GetProductTempletGroups(groupID);
    std::ranges::stable_sort(steps, {}, [](auto step) { return step->ProductGroupLevel; });
    for (const auto step : steps) {
        if (step->MaxBuyCount < 1 || PurchasesThisPeriod(account, step) < step->MaxBuyCount) return step->ID;
    }
    return steps.empty() ? 0 : steps.back()->ID;
}

/// While fewer purchases than the discount's count have been made, the discount covers the whole purchase, as the
/// game prices it: 300 at 15 % for three pieces costs 765 even when one discounted purchase was left.
int64_t PriceOf(const CProductTemplet& product, int bought, int count) {
    if (product.DiscountRate > 0 && bought < product.DiscountLimitCount)
        return TruncateToInt64(float(int64_t(product.PriceValue) * (100 - product.DiscountRate)) / 100.0f *
                               float(count));
    return int64_t(product.PriceValue) * count;
}

/// A minor may spend only so much a month: the younger band first, then the older; a player without a birth date and
/// an adult have no cap.
bool WithinMonthlyCap(Account& account, int price) {
    const auto birth = DateTime::Parse(account.Get<ShopBirthDay>().BirthDay);
    if (!birth || price == 0) return true;
    const GameConfigTables& config = GameConfigTables::Instance();
    const auto younger = [&](GAME_CONFIG age) {
        return birth->AddYears(config.GetGameConfigValue(age)) > ServerClock::Now();
    };
    int cap = 0;
    if (younger(GAME_CONFIG::PURCHASE_LIMIT_AGE_1)) {
        cap = config.GetGameConfigValue(GAME_CONFIG::PURCHASE_LIMIT_PRICE_1);
    } else if (younger(GAME_CONFIG::PURCHASE_LIMIT_AGE_2)) {
        cap = config.GetGameConfigValue(GAME_CONFIG::PURCHASE_LIMIT_PRICE_2);
    } else {
        return true;
    }
    return int64_t(account.Get<ShopSpending>().Price) + price <= cap;
}

}  // namespace

HANDLE(CWebREQ_ShopInfo) {
    answer.PopupList.emplace(account.Get<ShopOfferRecord>().Offers.Values());
    answer.ProductList.emplace();
    for (const auto product : ProductTables::Instance().GetProductTemplets()) {
        // What is not on sale yet is not shown; what has ended is, with its end.
        if (CExtension::IsValidDateTime(product->StartDateTime) && ServerClock::Now() < product->StartDateTime)
            continue;
        WSProductSimpleData& state = answer.ProductList->emplace_back();
        state.ProductID = product->ID;
        // A slot's steps are kept with the slots they bought, and sold once each.
        state.BuyCount = int16_t(product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_SLOT
                                     ? ServerSlots::TimesBought(account, *product)
                                     : PurchasesThisPeriod(account, product));
        if (CExtension::IsValidDateTime(product->EndDateTime)) state.ExpiryDate = product->EndDateTime.ToString();
        // One that is sold out for this period says when it sells again.
        if (const auto next = NextSalesPeriod(product->ProductResetType);
            next && product->MaxBuyCount > 0 && state.BuyCount >= product->MaxBuyCount)
            state.ResetTime = next->ToString();
    }
    answer.PurchaseMonthlyPrice.emplace(account.Get<ShopSpending>().Price, account.Get<ShopBirthDay>().BirthDay);
    answer.ReceivedBonusRewardIDList = account.Get<ShopBonusRecord>().Received;
    for (const auto& [productID, choice] : account.Get<ShopCustomRecord>().Choices)
        answer.ShopCustomPackageList.push_back({productID, choice});
}

namespace {

/// The purchases that count toward a tab's bonuses, in their current periods: those of the products that the tab
/// lists. The package tab's bonuses are the recommended category's: its recommended products and packages.
int BonusPurchases(Account& account, SHOP_TAB_TYPE tab) {
    std::vector<PRODUCT_CATEGORY> categories;
    if (tab == SHOP_TAB_TYPE::PACKAGE) {
        categories = {PRODUCT_CATEGORY::PC_RECOMMEND, PRODUCT_CATEGORY::PC_PACKAGE};
    } else {
        for (const auto row : ShopTables::Instance().GetProductShopTabGroupTemplets())
            if (row->ShopTabType == tab) std::ranges::copy(row->ProductCategoryList, std::back_inserter(categories));
    }
    int purchases = 0;
    for (const auto product : ProductTables::Instance().GetProductTemplets())
        if (std::ranges::find(categories, product->ProductCategory) != categories.end())
            purchases += PurchasesThisPeriod(account, product);
    return purchases;
}

}  // namespace

// A bonus is received once, when its tab's purchases have reached its count.
HANDLE(CWebREQ_ShopRecommendBuyReward) {
    const auto bonus =
        Require(ShopTables::Instance().GetProductBuyBonusRewardTemplet(request.BonusID), "there is no such bonus");
    std::vector<int>& received = account.Get<ShopBonusRecord>().Received;
    Require(std::ranges::find(received, bonus->ID) == received.end(), "that bonus is received already");
    Require(BonusPurchases(account, bonus->ShopTabType) >= bonus->BuyCount, "too few purchases for that bonus");
    received.push_back(bonus->ID);
    account.GrantReward(bonus->RewardID);
    answer.RewardList = account.RewardList();
}

// A custom package's choice is saved within its lines while the package is on sale, with a line for each of its lines;
// the player may save before choosing every line, as the popup lets them, and the package is sold only once all are.
HANDLE(CWebREQ_ShopCustomPackageUpdate) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    Require(IsCustomPackage(*product), "that is no custom package");
    Require(IsOnSale(*product), "that is not on sale now");
    Require(!IsClosedByOperator(account, *product), "that is closed");
    RequireCustomChoice(account, *product, request.RewardList, true);
    account.Get<ShopCustomRecord>().Choices[product->ID] = request.RewardList;
    answer.ShopCustomPackageData.emplace(product->ID, request.RewardList);
}

namespace {

/// Bingo points, while the bingo runs and no more than the last point mission still needs: the purchases of the
/// period and the points they gave are each counted once, so the limit is the smaller of the purchases the missing
/// points need and the purchases left of the product's limit (none for a limit of 0).
void BuyBingoPoints(Account& account, Row<CProductTemplet> product, int count, CWebRES_ShopBuy& answer) {
    Require(EventGameMissions::IsBingoRunning(), "the bingo game is not running");
    const auto currency = Require(CurrencyOf(product->ProductBuyType), "that is not sold for the game's currencies");
    Require(product->ProductGoodsValue > 0, "that product gives no points");
    const int64_t missing = EventGameMissions::TopBingoPointTarget() - EventGameMissions::BingoPoints(account);
    const int64_t needed = missing > 0 ? (missing + product->ProductGoodsValue - 1) / product->ProductGoodsValue : 0;
    const int bought = PurchasesThisPeriod(account, product);
    const int64_t allowed =
        product->MaxBuyCount > 0 ? std::min<int64_t>(needed, product->MaxBuyCount - bought) : needed;
    Require(count >= 1 && count <= allowed, "that is more than may be bought");
    const int64_t price = PriceOf(*product, bought, count);
    if (price > 0) answer.AssetList = account.Pay(*currency, price);
    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
    purchases.Count = bought + count;
    purchases.Since = StartOfSalesPeriod(product->ProductResetType);
    const int points = EventGameMissions::AddBingoPoints(account, int64_t(product->ProductGoodsValue) * count);
    answer.ProductID = product->ID;
    answer.GetEventGamePoint = WSEventGamePointData{.Type = EVENT_GAME_TYPE::EGT_BINGO, .Point = points};
}

/// A piece dungeon's extra entries for today: each product at the shop's own price, as many times a period as it
/// allows, its entries added to the day's that every piece dungeon shares.
void BuyEntries(Account& account, Row<CProductTemplet> product, int count, CWebRES_ShopBuy& answer) {
    Require(product->ProductCategory == PRODUCT_CATEGORY::PC_ADD_ENTRY_COUNT &&
                product->ProductGoodsID == int(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE) &&
                product->ProductGoodsValue > 0,
            "those entries are not sold here");
    const auto currency = Require(CurrencyOf(product->ProductBuyType), "that is not sold for the game's currencies");
    Require(product->ProductGroupID == 0 || CurrentStepOfGroup(account, product->ProductGroupID) == product->ID,
            "that step of its group is not on sale");
    const int bought = PurchasesThisPeriod(account, product);
    const int limit = product->MaxBuyCount > 0 ? product->MaxBuyCount : INT16_MAX;
    Require(count >= 1 && count <= limit - bought, "that is more than may be bought");
    const int64_t entries = int64_t(product->ProductGoodsValue) * count;
    PieceEntryRecord& day = account.Get<PieceEntryRecord>();
    Require(day.Bought + entries <= INT16_MAX, "that is more than may be bought");
    const int64_t price = PriceOf(*product, bought, count);
    if (price > 0) answer.AssetList = account.Pay(*currency, price);
    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
    purchases.Count = bought + count;
    purchases.Since = StartOfSalesPeriod(product->ProductResetType);
    day.Bought += int(entries);
    answer.ProductID = product->ID;
    answer.AdditionalEntriresList = day.BoughtList();
}

/// One purchase for the game's currencies or items, of whatever the shops sell.
void BuyProduct(Account& account, Row<CProductTemplet> product, const CWebREQ_ShopBuy& request,
                CWebRES_ShopBuy& answer) {
    if (GuildShop::Sells(*product)) return GuildShop::Buy(account, *product, request.BuyCount, answer);
    if (PersonalShops::Sells(*product)) return PersonalShops::Buy(account, *product, request, answer);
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
    // Whatever it sells, a product is bought only while it is on sale and open.
    Require(IsOnSale(*product), "that is not on sale now");
    Require(!IsClosedByOperator(account, *product), "that is closed");
    Require(!IsClosedByARival(account, *product), "another product that excludes it is bought");
    Require(IsResearchSeasonOpen(account, *product), "that season is not open yet");
    Require(IsForThisPlayer(account, *product), "that is sold to players back from an absence, in their first week");
    SupportersRules::RequireSupportersPackage(account, *product);
    DemiurgeGifts::RequireSignedDemiurge(account, *product);
    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_LOBBY_RESOURCE) {
        Require(forGold || product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL,
                "only gold and crystals are taken");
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
    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_IRREGULAR_PASS)
        return IrregularPass::Buy(account, *product, request.BuyCount, answer);

    if (product->ProductCategory == PRODUCT_CATEGORY::PC_EVENT_MINI_GAME_BINGO_POINT)
        return BuyBingoPoints(account, product, request.BuyCount, answer);
    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ADD_ENTRY_COUNT)
        return BuyEntries(account, product, request.BuyCount, answer);

    const bool forItem = product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_ITEM;
    const auto currency = CurrencyOf(product->ProductBuyType);
    Require(forItem || currency, "that is not sold for the game's currencies");
    const auto kind = Require(GoodsKind(product->ProductGoodsType), "those goods are not sold here");
    const bool arcade = IsArcadeShopProduct(*product);
    if (arcade) EventCalendar::RequireRunning(EVENT_TYPE::ET_ARCADE_SHOP, 0);
    Require(
        arcade || product->ProductGroupID == 0 || CurrentStepOfGroup(account, product->ProductGroupID) == product->ID,
        "that step of its group is not on sale");
    Require(product->NeedCharacterID == 0 || account.FindCharacterByID(product->NeedCharacterID),
            "that needs a hero who is not owned");

    const int bought = PurchasesThisPeriod(account, product);
    const int limit = product->MaxBuyCount > 0 ? product->MaxBuyCount : INT16_MAX;
    Require(request.BuyCount >= 1 && request.BuyCount <= limit - bought, "that is more than may be bought");
    const int64_t amount = int64_t(product->ProductGoodsValue) * request.BuyCount;
    Require(amount <= INT32_MAX, "that is more than may be bought");
    if (*kind == REWARD_ITEM_TYPE::RIT_PIECE) {
        const int hero = product->ProductGoodsID;
        const auto character = Require(CharacterTables::Instance().GetCharacterTemplet(hero), "there is no such hero");
        const WSCharacterData* owned =
            Require(account.FindCharacterByID(hero), "pieces are sold only for an owned hero");
        // The pieces that the hero's stars above its present one still need; the product's limit counts purchases,
        // not pieces, and is held above.
        const int most = GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(
            hero, std::max<int>(owned->TransStar, character->BasicStar), 0);
        const auto& pieces = account.Get<RosterRecord>().Pieces;
        const auto held = std::ranges::find(pieces, hero, &WSCharacterPieceData::CharID);
        Require((held == pieces.end() ? 0 : held->Quantity) < most, "the hero cannot use so many pieces");
    }
    if (*kind == REWARD_ITEM_TYPE::RIT_IRREGULAR_ITEM)
        InfiltrateShop::CheckPurchase(account, *product, request.BuyCount);

    ShopBagRoom room;
    room.Add(*kind, product->ProductGoodsID, amount);
    // A second line of goods, which the buy popup shows beside the first.
    const auto secondKind = product->ProductGoodsID2 > 0 && product->ProductGoodsValue2 > 0
                                ? GoodsKind(product->ProductGoodsType2)
                                : std::nullopt;
    const int64_t secondAmount = int64_t(product->ProductGoodsValue2) * request.BuyCount;
    if (secondKind) {
        Require(secondAmount <= INT32_MAX, "that is more than may be bought");
        room.Add(*secondKind, product->ProductGoodsID2, secondAmount);
    }
    room.Check(account);

    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
    purchases.Count = bought + request.BuyCount;
    purchases.Since = StartOfSalesPeriod(product->ProductResetType);

    const int64_t price = PriceOf(*product, bought, request.BuyCount);
    if (forItem) {
        answer.UseItem = account.PayItemByID(int(product->ProductBuyID), int(price));
    } else if (price > 0) {
        answer.AssetList = account.Pay(*currency, price);
        if (*currency == ASSET_TYPE::AT_ARCADE_COIN) ArcadeRules::CountCoinsUsed(account, price);
    }
    account.Grant(*kind, GoodsID(product->ProductGoodsType, product->ProductGoodsID), int(amount));
    if (secondKind)
        account.Grant(*secondKind, GoodsID(product->ProductGoodsType2, product->ProductGoodsID2), int(secondAmount));

    answer.ProductID = product->ID;
    const WSRewardData granted = account.Granted();
    // The answer has room for one item, one ticket, one kind of piece and one costume: what would need more, such as
    // pieces of equipment, which never stack, is sold one at a time.
    Require(granted.ItemList.size() <= 1 && granted.TicketList.size() <= 1 && granted.PieceList.size() <= 1 &&
                granted.CostumeList.size() <= 1,
            "that is more than one answer can carry");
    for (const WSAssetData& asset : granted.AssetList) answer.AssetList.push_back(asset);
    if (!granted.ItemList.empty()) answer.GetItem = granted.ItemList.front();
    if (!granted.TicketList.empty()) answer.GetTicket = granted.TicketList.front();
    if (!granted.PieceList.empty()) answer.GetPiece = granted.PieceList.front();
    if (!granted.CostumeList.empty()) answer.GetCostume = granted.CostumeList.front();
}

}  // namespace

// Every answer to a purchase counts it for the shop's missions, the first-purchase reward among them, whichever shop
// sold it: the game counts it so from the answer alone, and a claim that it then offers must not be refused.
HANDLE(CWebREQ_ShopBuy) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    BuyProduct(account, product, request, answer);
    ShopMissions::CountPurchase(account, *product);
}

namespace {

/// The battles won in one dungeon, or in all of them for none.
int64_t ClearsOf(Account& account, int dungeonID) {
    int64_t clears = 0;
    for (const WSDungeonData& dungeon : account.Get<DungeonRunRecord>().Clears)
        if (dungeonID <= 0 || dungeon.DungeonID == dungeonID) clears += dungeon.ClearCount;
    return clears;
}

/// Whether the server's own records meet an offer's condition. An offer of a kind that it keeps no count of never
/// opens: the client's word would open it.
bool OfferConditionHolds(Account& account, const CProductPopupConditionTemplet& condition) {
    switch (condition.ContentTaskType()) {
        case CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_PID: {
            const auto needed = ProductTables::Instance().GetProductTemplet(condition.ConditionValue());
            return needed && PurchasesThisPeriod(account, needed) > 0;
        }
        case CONTENT_TASK_TYPE::CTT_USER_LEVEL: return account.Level() >= condition.Value;
        case CONTENT_TASK_TYPE::CTT_DUNGEON_CLEAR:
            return ClearsOf(account, condition.ConditionValue()) >= condition.Value;
        case CONTENT_TASK_TYPE::CTT_CHARACTER_EVOLUTION:
            return account.Get<EvolutionRecord>().Evolutions >= std::max(condition.Value, 1);
        default: return false;
    }
}

}  // namespace

HANDLE(CWebREQ_ShopPopupRegister) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    const auto condition =
        Require(ShopTables::Instance().GetProductConditionTemplet(product->PopupConditionID), "that is no offer");
    Require(OfferConditionHolds(account, *condition), "the offer's condition is not met");

    OrderedMap<int, WSProductPopupData>& offers = account.Get<ShopOfferRecord>().Offers;
    if (!offers.contains(product->ID)) {
        const DateTime now = ServerClock::Now();
        offers.emplace(product->ID, WSProductPopupData{product->ID, ServerClock::NowText(),
                                                       now.AddHours(condition->NotificationPreiod).ToString()});
    }
    answer.PopupData = offers.at(product->ID);
}

namespace {

/// A pack of a group sold at its own price (level 0) and at a lower price for a holder of the group's voucher, the
/// item whose id is the group's.
bool IsTranscendencePack(const CProductTemplet& product) {
    return product.ProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK && product.ProductGroupID != 0;
}

/// A package, or a subscription: both give the lines of their package group; a subscription's daily track among them.
/// A grow package: what it sells is its paid line of missions, which pays as the buyer plays.
bool SellsMissionLine(const CProductTemplet& product) {
    return product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_MISSION && product.ProductGoodsID2 != 0;
}

bool HoldsPackageLines(const CProductTemplet& product) {
    return product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE ||
           product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_DAILY;
}

/// What a package gives: for a custom package only the saved choice, which must still hold.
std::vector<PackageLine> GrantedLines(Account& account, const CProductTemplet& product) {
    if (!HoldsPackageLines(product)) return {};
    if (IsCustomPackage(product)) {
        const std::vector<int>* saved = account.Get<ShopCustomRecord>().Choices.Find(product.ID);
        if (saved) return RequireCustomChoice(account, product, *saved);
        // With one row on every line there is nothing to choose, and the client offers it as composed already.
        const auto lines = CustomLines(product);
        Require(!lines.empty() && std::ranges::all_of(lines, [](const auto& line) { return line.size() == 1; }),
                "the package's choice has not been saved");
        return RequireCustomChoice(account, product, std::vector<int>(lines.size(), 1));
    }
    const auto rows = ProductTables::Instance().GetProductPackageGroupTemplets(product.ProductGoodsID);
    return {rows.begin(), rows.end()};
}

/// Refuses a package or a product for money that cannot be bought now, and gives the purchases of this period. A
/// payment that the store has taken already is granted even into a full bag.
int RequirePackageForSale(Account& account, const CProductTemplet& product, int count, bool paidAtStore) {
    const bool forMoney = product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH;
    Require(
        HoldsPackageLines(product) || SellsMissionLine(product) || (forMoney && GoodsKind(product.ProductGoodsType)),
        "that is no package");
    if (forMoney) {
        Require(count == 1, "a receipt pays for one");
        Require(WithinMonthlyCap(account, product.PriceValue), "that is over the month's cap for the player's age");
    }
    Require(IsOnSale(product), "that is not on sale now");
    Require(!IsClosedByOperator(account, product), "that is closed");
    Require(!IsClosedByARival(account, product), "another product that excludes it is bought");
    if (product.PopupConditionID > 0) {
        const auto& offers = account.Get<ShopOfferRecord>().Offers;
        const WSProductPopupData* offer = offers.Find(product.ID);
        Require(offer && ServerClock::Now() < CExtension::ParseDateTime(offer->EndTime, true),
                "that offer is not open");
    }
    if (IsTranscendencePack(product)) {
        // The two rows of such a pack are two prices of one package, not steps: the lower one takes a voucher.
        Require(product.ProductGroupLevel == 0 || account.ItemCount(product.ProductGroupID) >= count,
                "the lower price needs a voucher that is not held");
    } else if (product.ProductResetType != PRODUCT_RESET_TYPE::PRT_PERIOD_END) {
        // The packages of a period group are sold side by side, each on a button of its own, rather than as steps.
        Require(product.ProductGroupID == 0 || CurrentStepOfGroup(account, product.ProductGroupID) == product.ID,
                "that step of its group is not on sale");
    }
    // A costume is had once: a package that holds one already owned is not sold again.
    const std::vector<PackageLine> lines = GrantedLines(account, product);
    for (const auto& line : lines) {
        Require(line->Type != REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME ||
                    (CharacterTables::Instance().GetCostumeTemplet(line->TypeID) && !OwnsCostumeOf(account, *line) &&
                     count == 1),
                "that package's costume is owned already");
    }
    const int bought = PurchasesThisPeriod(account, &product);
    const int limit = product.MaxBuyCount > 0 ? product.MaxBuyCount : INT16_MAX;
    Require(count >= 1 && count <= limit - bought, "that is more than may be bought");
    if (!paidAtStore) {
        ShopBagRoom room;
        for (const auto& line : lines) {
            if (line->Type != REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE)
                room.Add(line->Type, line->TypeID, int64_t(line->Count) * count);
        }
        room.Check(account);
    }
    return bought;
}

}  // namespace

// Asked before the store takes the money, so that the player does not pay for what would then be refused.
HANDLE(CWebREQ_ShopPrePurchaseCheck) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    Require(IsForThisPlayer(account, *product), "that is sold to players back from an absence, in their first week");
    SupportersRules::RequireSupportersPackage(account, *product);
    RequirePackageForSale(account, *product, request.BuyCount, false);
}

// Whatever is sold for money is granted on the store's receipt, once per receipt; the rest is paid here.
HANDLE(CWebREQ_ShopPackageBuy) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    Require(IsForThisPlayer(account, *product), "that is sold to players back from an absence, in their first week");
    SupportersRules::RequireSupportersPackage(account, *product);
    const bool forMoney = product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH;

    std::string transaction;
    if (forMoney) {
        const auto receipt = Require(StoreReceipts::Read(account, request.Receipt), "the receipt is not the store's",
                                     LocalCode::Invalid);
        Require(receipt->first == std::to_string(product->ID), "the receipt is for another product");
        transaction = receipt->second;
        auto& used = account.All.Common<StoreReceiptRecord>().Transactions;
        if (const int64_t* owner = used.Find(transaction)) {
            Require(*owner == account.UID, "the receipt is another account's");
            answer.ProductID = product->ID;  // granted already: the same answer, and nothing more
            return;
        }
    }
    const int bought = RequirePackageForSale(account, *product, request.BuyCount, forMoney);
    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product->ID];
    purchases.Count = bought + request.BuyCount;
    purchases.Since = StartOfSalesPeriod(product->ProductResetType);
    ShopMissions::CountPurchase(account, *product);
    ShopMissions::CountFirstPurchase(account);

    if (IsTranscendencePack(*product) && product->ProductGroupLevel != 0)
        answer.UseItem = account.PayItemByID(product->ProductGroupID, request.BuyCount);
    if (forMoney) {
        account.All.Common<StoreReceiptRecord>().Transactions.emplace(transaction, account.UID);
        account.Get<ShopSpending>().Price += product->PriceValue;
    } else if (const auto currency = CurrencyOf(product->ProductBuyType); currency && product->PriceValue > 0) {
        answer.AssetList = account.Pay(*currency, PriceOf(*product, bought, request.BuyCount));
    } else {
        Require(product->PriceValue == 0, "that is not sold for the game's currencies");
    }

    if (HoldsPackageLines(*product)) {
        // A subscription's track runs for the line's count of days more with each purchase.
        for (const auto& line : GrantedLines(account, *product)) {
            if (line->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE) {
                Require(PackageAttendance::IsPackageTrack(ATTENDANCE_TYPE(line->TypeID)), "that is no pack's track");
                PackageAttendance::Extend(account, ATTENDANCE_TYPE(line->TypeID), line->Count * request.BuyCount);
            } else if (line->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME) {
                account.Grant(REWARD_ITEM_TYPE::RIT_COSTUME, line->TypeID, 1);
            } else if (line->Type == REWARD_ITEM_TYPE::RIT_ASSET && line->TypeID == int(ASSET_TYPE::AT_CRYSTAL)) {
                // A line's asset 1 is the paid purse and 2 the free one: the line says which it gives.
                account.Grant(ASSET_TYPE::AT_CRYSTAL_PAID, int64_t(line->Count) * request.BuyCount);
            } else {
                account.Grant(line->Type, line->TypeID, line->Count * request.BuyCount);
            }
        }
    } else if (SellsMissionLine(*product)) {
        // Nothing is granted now: the paid line's tasks pay from here on.
    } else {
        // Crystals bought with money are the paid ones.
        const auto kind = GoodsKind(product->ProductGoodsType);
        const int id = product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CRYSTAL
                           ? int(ASSET_TYPE::AT_CRYSTAL_PAID)
                           : GoodsID(product->ProductGoodsType, product->ProductGoodsID);
        account.Grant(*kind, id, product->ProductGoodsValue * request.BuyCount);
    }
    answer.ProductID = product->ID;
    answer.RewardData = account.Granted();
}

bool ShopMissions::OwnsMissionPackage(Account& account, int missionGroupID) {
    for (const auto product : ProductTables::Instance().GetProductTemplets(PRODUCT_CATEGORY::PC_GROWPACKAGE)) {
        if (!SellsMissionLine(*product) || product->ProductGoodsID2 != missionGroupID) continue;
        if (const ShopPurchases* bought = account.Get<ShopRecord>().Products.Find(product->ID);
            bought && bought->Count > 0)
            return true;
    }
    // A level package's steps are grouped under the package itself.
    const auto package = ProductTables::Instance().GetProductTemplet(missionGroupID);
    if (!package || package->ProductCategory == PRODUCT_CATEGORY::PC_GROWPACKAGE ||
        package->ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_PACKAGE)
        return false;
    const ShopPurchases* bought = account.Get<ShopRecord>().Products.Find(package->ID);
    return bought && bought->Count > 0;
}

// A birth date is given once, and is not changed afterwards.
HANDLE(CWebREQ_ShopDateOfBirth) {
    const auto birth = DateTime::Parse(request.BirthDay);
    Require(birth && CExtension::IsValidDateTime(*birth) && *birth < ServerClock::Now(), "that is no birth date");
    ShopBirthDay& kept = account.Get<ShopBirthDay>();
    Require(kept.BirthDay.empty(), "the birth date is given already");
    kept.BirthDay = birth->ToString("yyyy-MM-dd");
    answer.PurchaseMonthlyPrice.emplace(account.Get<ShopSpending>().Price, kept.BirthDay);
}

HANDLE(CWebREQ_ShopIgnore) { answer.ShopIgnoreList = account.All.Common<ShopClosedRecord>().Closed; }

/// The operator has closed the monthly items and the largest crystals for now.
const AccountState s_ShopClosed("shop-closed", "road", [](Account& account) {
    account.All.Common<ShopClosedRecord>().Closed = {{PRODUCT_CATEGORY::PC_NORMAL, {7800025}, 0},
                                                     {PRODUCT_CATEGORY::PC_CRYSTAL, {7800003}, 0}};
});

// A player with friendship points, event coins and arena medals to spend in the contents and event shops.
const AccountState s_ShopContents("shop-contents", "road", [](Account& account) {
    account.Grant(ASSET_TYPE::AT_FRIENDSHIP, 500);
    account.Grant(ASSET_TYPE::AT_EVENT_COIN_1, 300);
    account.Grant(ASSET_TYPE::AT_EVENT_COIN_2, 120);
    account.Grant(ASSET_TYPE::AT_PVP, 250);
    // This week's gold league chest is bought already.
    account.Get<ShopRecord>().Products[7850531] = {1, StartOfSalesPeriod(PRODUCT_RESET_TYPE::PRT_WEEKLY)};
});

// A player with a home base and both events' coins, who reaches the event shop through the stall's way to the shops.
const AccountState s_ShopEvents("shop-events", "home-base-shop", [](Account& account) {
    account.Grant(ASSET_TYPE::AT_EVENT_COIN_1, 300);
    account.Grant(ASSET_TYPE::AT_EVENT_COIN_2, 120);
});

// A player back from the hard stages with research points to spend, both seasons of the survey's goods open.
const AccountState s_ShopResearch("shop-research", "dungeons-sweep",
                                  [](Account& account) { account.Grant(ASSET_TYPE::AT_RESEARCH, 1500); });

// A player who has bought the hero's chest, and so has the lobby's offer open for two days.
const AccountState s_ShopLobbyOffer("shop-lobby-offer", "road", [](Account& account) {
    const DateTime now = ServerClock::Now();
    account.Get<ShopRecord>().Products[7860004] = {1, StartOfSalesPeriod(PRODUCT_RESET_TYPE::PRT_NONE)};
    account.Get<ShopOfferRecord>().Offers.emplace(
        7860021, WSProductPopupData{7860021, ServerClock::NowText(), now.AddHours(48).ToString()});
});

// A player whose hero has evolved, so that the transcendence pack is on offer, with the pack's voucher.
const AccountState s_ShopTranscendence("shop-transcend", "road", [](Account& account) {
    const DateTime now = ServerClock::Now();
    account.Get<ShopOfferRecord>().Offers.emplace(
        7860041, WSProductPopupData{7860041, ServerClock::NowText(), now.AddHours(72).ToString()});
    account.Get<EvolutionRecord>().Evolutions = 1;
    account.GrantItem(7860040);
});

// A player whose first hero has just evolved a step, for which the transcendence pack may be offered.
const AccountState s_ShopEvolved("shop-evolved", "road", [](Account& account) {
    WSCharacterData& hero = account.Get<RosterRecord>().Characters.front();
    hero.Evolution = uint8_t(std::max<int>(hero.Evolution, 1) + 1);
    ++account.Get<EvolutionRecord>().Evolutions;
});

// A player whose earlier premium pack runs out in three days: the lobby reminds them of it.
const AccountState s_ShopSubscribeEnding("shop-subscribe-ending", "road", [](Account& account) {
    account.Get<ShopRecord>().Products[900001] = {1, StartOfSalesPeriod(PRODUCT_RESET_TYPE::PRT_NONE)};
    PackageAttendance::Extend(account, ATTENDANCE_TYPE::ATT_PACKAGE_1, 3);
});

// Nothing is waiting to be announced.
HANDLE(CWebREQ_ShopNotiInfo) {}
HANDLE(CWebREQ_ShopNotiConfirm) {}
// --- The chase's pass

bool IrregularPass::Bought(Account& account) {
    for (const auto product : ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_IRREGULAR_PASS))
        if (PurchasesThisPeriod(account, product) > 0) return true;
    return false;
}

void IrregularPass::Buy(Account& account, const CProductTemplet& product, int count, CWebRES_ShopBuy& answer) {
    Require(product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL, "the pass is sold for crystals");
    Require(count == 1 && !Bought(account), "the pass is bought once a season");
    answer.ProductID = product.ID;
    answer.AssetList = account.Pay(ASSET_TYPE::AT_CRYSTAL, product.PriceValue);
    ShopPurchases& purchases = account.Get<ShopRecord>().Products[product.ID];
    purchases.Count = 1;
    purchases.Since = StartOfSalesPeriod(product.ProductResetType);
}
