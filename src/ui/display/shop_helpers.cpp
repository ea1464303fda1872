/*
 * Answers what shop screens ask about a product: how much of its currency the player holds,
 * whether that covers a price, which icon and limit text to show, and what crafting costs after
 * discounts. The functions keep no state of their own beyond constant lookup tables; they read the
 * player, the data tables and the running buffs at the moment of the call. Two of them need the
 * general shop's products and so work through a callback of the data scheduler: one fills a shared
 * list, the other asks a question, sends the purchase and then refreshes the screen.
 */
#include "ui/display/shop_helpers.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/unicode.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/guild/guild.h"
#include "features/home_base/facility_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/debug.h"
#include "net/request_builders.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/asset_names.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using enum PRODUCT_BUY_TYPE;

/// The currencies that are an asset of the same number, for what the player holds and for what is enough.
bool IsSameNumberHeld(PRODUCT_BUY_TYPE currency) {
    // Only for these numbers may the currency be cast straight to ASSET_TYPE. The gaps are
    // currencies that need a case of their own in the callers' switches or that count as not held,
    // so a new currency must be added here or there, or its quantity reads as 0.
    const int n = int(currency);
    return (n >= 3 && n <= 18) || (n >= 21 && n <= 25) || n == 27 || n == 28 || (n >= 30 && n <= 37) || n == 40 ||
           (n >= 42 && n <= 46);
}

/// Mileage is earned, never spent here, though it is counted above.
bool IsSameNumberPayable(PRODUCT_BUY_TYPE currency) {
    // These three still show a quantity, but with them IsEnoughWithProductBuyType answers false at
    // any cost.
    return IsSameNumberHeld(currency) && currency != PBT_MILEAGE && currency != PBT_DEMIURGE_MILEAGE &&
           currency != PBT_TELVA_FES_MILEAGE;
}

/// No entry is not enough, even for nothing.
bool IsAssetEnough(ASSET_TYPE asset, int64_t cost) {
    // The entry is tested first because a quantity alone cannot tell a missing asset from an empty
    // one: a cost of 0 passes with an entry of 0 and fails without an entry.
    return CPlayer::Assets.contains(asset) && CPlayer::GetAssetQuantity(asset) >= cost;
}

int64_t OwnedItemCount(int64_t itemID) {
    // Product rows keep the id in 64 bits while items are found by an int, so the low 32 bits are
    // taken. An item the player does not have counts as 0.
    const Shared<CItem> item = CPlayer::ItemInventory().FindItemByTempletID(int(uint32_t(itemID)));
    return item ? item->Quantity : 0;
}

int64_t PublicPieces() { return CPlayer::CharacterInventory().GetPieceCount(0); }

int64_t GuildMedals() { return CPlayer::Guild().GetGuildMedalCount(); }

using ShopProducts = std::vector<Shared<CShopProductData>>;

// Keeps the order of the list and drops entries that are not shop products or have no templet. The
// callers rely on this and use Templet without testing it.
ShopProducts ShopProductsOf(const SchedulerList& list) {
    ShopProducts products;
    for (const Shared<ISimpleSchedulerData>& entry : list) {
        if (const Shared<CShopProductData> product = entry.As<CShopProductData>(); product && product->Templet) {
            products.push_back(product);
        }
    }
    return products;
}

// Any other result of IsBuy, whatever its reason, counts as not buyable.
bool IsBuyableNow(const CShopProductData& product) {
    return product.IsBuy() == CShopProductData::SHOP_BUY_CHECK::ENABLE;
}

// Runs when the answer to the purchase arrives. The product's own count is raised here by the one
// unit just bought, before the top menu and the team window are redrawn. The team window is
// touched only for piece dungeons, and only if it is still open by then.
void OnEntryBought(const Shared<CShopProductData>& product, ADDITIONAL_ENTRIES_TYPE type) {
    product->AddBuyCount(1);
    CUIManager& ui = CUIManager::Instance();
    ui.MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_RESULT"));
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    ui.UpdateTopMenuProperty();
    if (type != ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE) return;
    if (const auto team = ui.FindOpen<CUIDungeonTeam>()) team->UpdateUI();
}

// Picks one product that adds entries of this type and asks whether to buy it. If none can be
// bought now, the player gets the message that the purchases are used up instead of a question.
void OfferEntry(const SchedulerList& list, ADDITIONAL_ENTRIES_TYPE type) {
    Shared<CShopProductData> cheapest;
    for (const Shared<CShopProductData>& product : ShopProductsOf(list)) {
        const CProductTemplet& templet = *product->Templet;
        // For this category the goods id holds the number of the entry type, so it is compared
        // with the enum's value.
        if (templet.ProductCategory != PRODUCT_CATEGORY::PC_ADD_ENTRY_COUNT || templet.ProductGoodsID != int(type) ||
            !IsBuyableNow(*product)) {
            continue;
        }
        // Cheapest means the lowest group level; the price itself is not compared. On a tie the
        // earlier product stays: with levels 2, 1, 1 the second one is offered.
        if (!cheapest || templet.ProductGroupLevel < cheapest->Templet->ProductGroupLevel) cheapest = product;
    }

    CUIManager& ui = CUIManager::Instance();
    if (!cheapest) {
        ui.MessageBox(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_COMPLETE"));
        return;
    }
    const PRODUCT_BUY_TYPE currency = cheapest->Templet->ProductBuyType;
    // This chooses only the currency shown in the question. Whatever is neither gold nor
    // PBT_CRYSTAL is shown as AT_CRYSTAL.
    const ASSET_TYPE price = currency == PBT_GOLD      ? ASSET_TYPE::AT_GOLD
                             : currency == PBT_CRYSTAL ? ASSET_TYPE::AT_CRYSTAL_FREE
                                                       : ASSET_TYPE::AT_CRYSTAL;
    // The lambdas hold the product by shared pointer, since the answer and then the server's reply
    // come after this function has returned and its local list is gone.
    ui.MessageBoxPropertyQuestion(GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_TITLE"),
                                  GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_DESC"), price, cheapest->Templet->PriceValue,
                                  [cheapest, type](bool yes) {
                                      if (!yes) return;
                                      RequestBuilders::RequestShopBuy(
                                          CWebREQ_ShopBuy(cheapest->ProductID, 1, 0),
                                          [cheapest, type](Shared<CWebRES_ShopBuy>) { OnEntryBought(cheapest, type); });
                                  });
}

Shared<Sprite> ThumbnailSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

}  // namespace

// The cases are the currencies whose number is not that of their asset, or that are not assets at
// all, such as items and guild medals. No product, or a currency with no quantity such as
// PBT_CASH, gives 0.
int64_t CUtilUI::GetQuantityWithProductBuyType(Row<CProductTemplet> product) {
    if (!product) return 0;
    const PRODUCT_BUY_TYPE currency = product->ProductBuyType;
    switch (currency) {
        case PBT_GOLD: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        case PBT_CRYSTAL:
            // An ordinary crystal price can be paid from both kinds together, while
            // PBT_CRYSTAL_PAID counts AT_CRYSTAL alone.
            return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE) +
                   CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
        case PBT_CRYSTAL_PAID: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
        case PBT_CHARACTER_PIECE: return PublicPieces();
        case PBT_ITEM: return OwnedItemCount(product->ProductBuyID);
        case PBT_GUILD_MEDAL: return GuildMedals();
        default: return IsSameNumberHeld(currency) ? CPlayer::GetAssetQuantity(ASSET_TYPE(currency)) : 0;
    }
}

// Keep these cases in step with GetQuantityWithProductBuyType, or a screen could show an amount
// that disagrees with the verdict. Without a product nothing is enough.
bool CUtilUI::IsEnoughWithProductBuyType(int64_t cost, Row<CProductTemplet> product) {
    if (!product) return false;
    const PRODUCT_BUY_TYPE currency = product->ProductBuyType;
    switch (currency) {
        case PBT_GOLD: return IsAssetEnough(ASSET_TYPE::AT_GOLD, cost);
        case PBT_CRYSTAL:
            // Only the sum counts, and neither kind needs an entry of its own. With 30 free
            // crystals and 80 others a price of 100 is covered here, but the same price in
            // PBT_CRYSTAL_PAID is not, because 80 is less than 100.
            return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE) +
                       CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) >=
                   cost;
        case PBT_CRYSTAL_PAID: return IsAssetEnough(ASSET_TYPE::AT_CRYSTAL, cost);
        case PBT_CHARACTER_PIECE: return PublicPieces() >= cost;
        case PBT_ITEM: return OwnedItemCount(product->ProductBuyID) >= cost;
        case PBT_GUILD_MEDAL: return GuildMedals() >= cost;
        case PBT_CASH: return true;  // The store takes real money itself.
        default: return IsSameNumberPayable(currency) && IsAssetEnough(ASSET_TYPE(currency), cost);
    }
}

// Converts by number, after the exceptions. PBT_CRYSTAL stands for two assets and is represented
// by the free one. The currencies in the second test give AT_MAX although the player's quantity of
// PBT_CRYSTAL_PAID can be read, so this result must not be used to count what is held.
ASSET_TYPE CUtilUI::GetAssetTypeByProductBuyType(PRODUCT_BUY_TYPE currency) {
    const int n = int(currency);
    if (currency == PBT_CRYSTAL) return ASSET_TYPE::AT_CRYSTAL_FREE;
    if (currency == PBT_EFFECTION || currency == PBT_TOWER_COIN || currency == PBT_CRYSTAL_PAID) {
        return ASSET_TYPE::AT_MAX;
    }
    // Numbers outside 0 to 46 and these gaps have no asset to cast to: 46 is converted, 47 gives
    // AT_MAX. The list differs from the one in IsSameNumberHeld, so a new currency has to be
    // considered in both.
    if (n < 0 || n > 46 || n == 2 || n == 29 || n == 38 || n == 39) return ASSET_TYPE::AT_MAX;
    return ASSET_TYPE(n);
}

TOPMENU_MASKTYPE CUtilUI::GetTopMenuTypeByAssetType(ASSET_TYPE asset) {
    using enum ASSET_TYPE;
    using enum TOPMENU_MASKTYPE;
    // Built on the first call and only read afterwards. An asset missing from it gets TT_NONE.
    static const std::map<ASSET_TYPE, TOPMENU_MASKTYPE> slots{
        {AT_EVENT_COIN_1, TT_EVENT_COIN_01},
        {AT_EVENT_COIN_2, TT_EVENT_COIN_02},
        {AT_EVENT_COIN_3, TT_EVENT_COIN_03},
        {AT_EVENT_COIN_4, TT_EVENT_COIN_04},
        {AT_EVENT_COIN_5, TT_EVENT_COIN_05},
        {AT_EVENT_COIN_6, TT_EVENT_COIN_06},
        {AT_PVP_LEAGUE_MEDAL, TT_PVP_LEGUE},
        {AT_ALWAYS_EVENT_COIN_1, TT_ALWAYS_EVENT_COIN_1},
        {AT_EVENT_COIN_NORMAL, TT_EVENT_COIN_NORMAL},
        {AT_EVENT_BOSS_COIN, TT_EVENT_BOSS_COIN},
        {AT_ADVENTURE_LICENSE, TT_ADVENTURE_LICENSE},
        {AT_MONAD_GATE_ARTIFACT_ASSET_1, TT_MONAD_GATE_ARTIFACT_ASSET_1},
        {AT_MONAD_GATE_ENHANCE_ASSET_1, TT_MONAD_GATE_ENHANCE_ASSET_1},
        {AT_ALWAYS_EVENT_COIN_2, TT_ALWAYS_EVENT_COIN_2},
        {AT_ALWAYS_EVENT_COIN_3, TT_ALWAYS_EVENT_COIN_3},
        {AT_ALWAYS_EVENT_COIN_4, TT_ALWAYS_EVENT_COIN_4},
        {AT_PVP_REAL, TT_PVP_REAL}};
    const auto slot = slots.find(asset);
    return slot == slots.end() ? TT_NONE : slot->second;
}

bool CUtilUI::IsAlwaysEventCoin(ASSET_TYPE asset) {
    using enum ASSET_TYPE;
    // A further coin of this kind needs a line here and also a slot in the map above.
    return asset == AT_ALWAYS_EVENT_COIN_1 || asset == AT_ALWAYS_EVENT_COIN_2 || asset == AT_ALWAYS_EVENT_COIN_3 ||
           asset == AT_ALWAYS_EVENT_COIN_4;
}

// Gives a translated name for the known kinds, four of which share the text for no reset. The
// default is not a name but an unfilled format, so show it through GetShopProductResetCountText,
// which puts the numbers in; used directly, it would display its braces.
std::string CUtilUI::GetShopProductResetTypeName(PRODUCT_RESET_TYPE type) {
    using enum PRODUCT_RESET_TYPE;
    switch (type) {
        case PRT_NONE:
        case PRT_RECRUIT_END:
        case PRT_RETURN_USER:
        case PRT_EVENT_DUNGEON_END: return GetML("SYS_PRT_NONE");
        case PRT_DAILY: return GetML("SYS_PRT_DAILY");
        case PRT_WEEKLY: return GetML("SYS_PRT_WEEKLY");
        case PRT_MONTHLY: return GetML("SYS_PRT_MONTHLY");
        case PRT_PERIOD_END: return GetML("SYS_PERIOD_END");
        default: return "{0}/{1}";
    }
}

std::string CUtilUI::GetShopProductResetCountText(PRODUCT_RESET_TYPE type, int64_t left, int64_t most) {
    // The test below looks at the translated text, not at the type, so a translation of a reset
    // name must not contain {0}: it would be taken for the format and lose the usual layout.
    const std::string name = GetShopProductResetTypeName(type);
    // The names of the reset kinds are plain words; only the fallback is a format of its own.
    if (name.find("{0}") != std::string::npos) return Format(name, left, most);
    return Format("{0} {1}/{2}", name, left, most);
}

// The product must have a templet. Group 0 means the product stands alone with its own maximum and
// count.
std::string CUtilUI::GetShopProductLimitText(const CShopProductData& product) {
    const CProductTemplet& templet = *product.Templet;
    int limit = templet.MaxBuyCount;
    int used = product.BuyCount;
    if (templet.ProductGroupID != 0) {
        // In a group both numbers have to come from the group. Mixing the group's maximum with
        // this product's own count would leave out what was bought of its siblings.
        limit = ProductTables::Instance().GetProducTempletsBySameGroupMaxCount(templet.ProductGoodsType,
                                                                               templet.ProductGroupID);
        used = ProductTables::Instance().GetProducTempletsBySameGroupbyCount(
            product.ProductID, templet.ProductGoodsType, templet.ProductGroupID, product.BuyCount);
    }
    // The text shows what is left, not what is used: with a limit of 5 and 1 bought, it gets 4 and
    // 5.
    return GetShopProductResetCountText(templet.ProductResetType, limit - used, limit);
}

std::string CUtilUI::GetShopProductBuyMessageText(PRODUCT_GOODS_TYPE type) {
    using enum PRODUCT_GOODS_TYPE;
    // The map holds keys rather than texts, so each call looks the text up anew and follows a
    // change of language.
    static const std::map<PRODUCT_GOODS_TYPE, std::string_view> keys{{PGT_GOLD, "SYS_ASSET_GOLD"},
                                                                     {PGT_CRYSTAL, "SYS_ASSET_FREE_CRYSTAL"},
                                                                     {PGT_ITEM, "SYS_PGT_ITEM"},
                                                                     {PGT_TICKET, "SYS_PGT_TICKET"},
                                                                     {PGT_CHARACTER_PIECE, "SYS_PGT_CHARACTER_PIECE"},
                                                                     {PGT_FRAME, "SYS_PGT_FRAME"},
                                                                     {PGT_PACKAGE, "SYS_PGT_PACKAGE"},
                                                                     {PGT_RANDOMPICK, "SYS_PGT_RANDOMPICK"},
                                                                     {PGT_DAILY, "SYS_PGT_DAILY"}};
    const auto key = keys.find(type);
    // A type without a key gives the bare format with its placeholders unfilled.
    return key == keys.end() ? "{0}/{1}" : GetML(key->second);
}

// An icon named in the product's row wins over the icon of its goods; an empty name and "0" both
// mean that none is set. Otherwise the goods type decides.
Shared<Sprite> CUtilUI::GetProductSprite(Row<CProductTemplet> product) {
    if (!product) return nullptr;
    if (!product->ProductIcon.empty() && product->ProductIcon != "0") return ThumbnailSprite(product->ProductIcon);

    // This name stays for goods types without a case below and for tickets whose goods id is not
    // 0, and a sprite of that name is then requested.
    std::string name = "None";
    switch (product->ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: name = GetFixedRewardIconName(UI_ASSET_TYPE::CREDIT); break;
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: name = GetFixedRewardIconName(UI_ASSET_TYPE::CRISTAL_FREE); break;
        case PRODUCT_GOODS_TYPE::PGT_ITEM: {
            const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(product->ProductGoodsID);
            // A missing item row ends with null and a log entry and does not fall back to "None".
            if (!item) {
                CDebug::LogError(Format("Item Templet not Found!! [{0}]", product->ProductGoodsID));
                return nullptr;
            }
            name = item->IconName;
            break;
        }
        case PRODUCT_GOODS_TYPE::PGT_TICKET:
            if (product->ProductGoodsID == 0) name = GetFixedRewardIconName(UI_ASSET_TYPE::STAMINA);
            break;
        default: break;
    }
    return ThumbnailSprite(name);
}

// A price paid in items shows that item's own icon, and asAsset then has no effect. For other
// currencies the flag selects whether the icon is found by asset or by currency. The asset way
// passes AT_MAX for currencies that have no asset, such as PBT_EFFECTION.
Shared<Sprite> CUtilUI::GetProductBuyIcon(Row<CProductTemplet> product, bool asAsset) {
    if (!product) return nullptr;
    if (product->ProductBuyType != PBT_ITEM) {
        if (asAsset) return CUICommonSprites::GetIcon(GetAssetTypeByProductBuyType(product->ProductBuyType));
        return CUICommonSprites::GetIcon(product->ProductBuyType);
    }
    const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(int(uint32_t(product->ProductBuyID)));
    return item ? ThumbnailSprite(item->IconName) : nullptr;
}

std::optional<std::string> CUtilUI::GetCultureInfosByCurrencySymbol(std::string_view currencyCode) {
    return LocaleOfCurrency(currencyCode);
}

// The discounts compound, each one taken from what the last left and cut to a whole number, so
// their order affects the result. For a cost of 999 with 10 percent from the workshop, 0.05 from
// the guild and 10 percent from an event: 899, then minus 44 is 855, then minus 85 is 770.
int64_t CUtilUI::GetCraftDiscountCost(int64_t cost, bool includeHotTime) {
    const int64_t workshop = CFacilityManager::EnchantValue(FACILITY_ENCHANT_TYPE::FET_CRAFT_DISCOUNT);
    cost = (100 - workshop) * cost / 100;
    // The guild's rate is a fraction of one, unlike the workshop's and the event's, which are
    // percents.
    cost -= int64_t(std::trunc(CPlayer::Guild().CraftDiscountRate() * float(cost)));

    if (!includeHotTime) return cost;
    const int64_t rate = CBuffSystemManager::Instance().GetEnableCraftCostDownRate();
    // Without a running event the rate is below 1 and the cost stays; a negative rate cannot raise
    // it.
    if (rate >= 1) cost -= int64_t(std::trunc(float(rate * cost) / 100));
    return cost;
}

// Here the two rates are added before one single reduction, unlike the costs above. With 10 and 5
// percent, 7 materials become 85 * 7 / 100, which is 5 after rounding down.
int64_t CUtilUI::GetCraftDiscountMaterial(int64_t count, bool includeBuff) {
    int64_t rate = CFacilityManager::EnchantValue(FACILITY_ENCHANT_TYPE::FET_CRAFT_MATERIAL);
    // A negative buff rate counts as 0, so it cannot eat into the workshop's discount.
    if (includeBuff) rate += std::max(0, CBuffSystemManager::Instance().GetEnableCraftIngredientRate());
    return (100 - rate) * count / 100;
}

// Adds the running buffs to the basic maximum. Stamina takes its basis from the account level's
// row and the other tickets from their restore row, and each side asks a different buff getter. A
// missing row counts as 0, which leaves only the buff's share.
int CUtilUI::GetMaxValue(TICKET_TYPE ticket) {
    const CBuffSystemManager& buffs = CBuffSystemManager::Instance();
    switch (ticket) {
        case TICKET_TYPE::TICKET_STAMINA: {
            const Row<CExpAccountTemplet> level = GrowthTables::Instance().GetExpAccountTemplet(CPlayer::UserLevel());
            return (level ? level->MaxStamina : 0) + buffs.GetEnableMaxEntranceCount(ticket);
        }
        case TICKET_TYPE::TICKET_GOLD:
        case TICKET_TYPE::TICKET_GUILD_DUNGEON:
        case TICKET_TYPE::TICKET_FARMING: {
            const Row<CTicketRestoreTemplet> restore = DungeonGroupTables::Instance().GetTicketRestoreTemplet(ticket);
            return (restore ? restore->MaxQuantity : 0) + buffs.GetEnableHotTimeEntranceCount(ticket);
        }
        default: CDebug::LogError(Format("Invalid Ticket Type : {0}", EnumName(ticket))); return 0;
    }
}

// Keep the returned pointer and read the list through it: a copy of the vector made at once may
// still be empty. The callback owns a share too, so the list outlives a caller that lets go of it
// early.
Shared<std::vector<Shared<CShopProductData>>> CUtilUI::GetEffectionBuyList() {
    auto offers = MakeShared<std::vector<Shared<CShopProductData>>>();
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false, [offers](const SchedulerList& list) {
        ShopProducts products = ShopProductsOf(list);
        std::erase_if(products, [](const Shared<CShopProductData>& product) {
            return product->Templet->ChargePopupShop < 1 ||
                   product->Templet->ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_EFFECTION;
        });
        // The sort has to come before the choice per group, as it settles which product of a group
        // is first.
        std::ranges::stable_sort(products, {},
                                 [](const Shared<CShopProductData>& product) { return product->Templet->ID; });

        // Of a group, only the first that can be bought now is offered.
        std::set<int> groups;
        for (const Shared<CShopProductData>& product : products) {
            // Tested before the group is marked, so a product that cannot be bought does not use
            // up its group's place. If a group has the ids 101, 102 and 103 and 101 is sold out,
            // 102 is offered and 103 skipped. Group 0 is no group, and its products are all
            // offered.
            if (!IsBuyableNow(*product)) continue;
            const int group = product->Templet->ProductGroupID;
            if (group != 0 && !groups.insert(group).second) continue;
            offers->push_back(product);
        }
    });
    return offers;
}

// The type is captured by value because the products may arrive after this call has returned.
void CUtilUI::ShowEntryAddCountPopup(ADDITIONAL_ENTRIES_TYPE type) {
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       [type](const SchedulerList& list) { OfferEntry(list, type); });
}
