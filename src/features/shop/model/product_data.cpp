/*
 * Joins a row of the product table with the account's purchases and answers whether the product
 * may be shown, whether it can be bought now, what it costs and whether it deserves a red dot.
 * `Init` comes first: it looks up the row that nearly every later answer dereferences, and settles
 * the expiry date and tags. Showing and buying are judged separately, by `IsValidProduct` and
 * `IsBuy`, with live state asked of the shop, notice, mission and inventory singletons on each
 * call. Grow packages form a chain whose current link is worked out from mission progress. The
 * limited shop's slots reuse all this with a price of their own and are filled through a builder.
 */
#include "features/shop/model/product_data.h"

#include "base/numeric.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_tables.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/id_lists.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// `IsValidProduct` hides this row while its `BuyCount` is 0 and shows it from the first purchase
// on.
constexpr int ShownOnlyOnceBoughtID = 800001;
// The last day counts: `IsClosed` lets return-user products through on days 1 to 7 and closes them
// on day 0 and day 8.
constexpr int ReturnUserDays = 7;

// Both an empty text and "0" mean that no date was sent, and leave `date` untouched.
void ReadProductDate(const std::string& text, DateTime& date) {
    if (!text.empty() && text != "0") date = CExtension::ParseDateTime(text, true);
}

// Both tests must hold. Pieces sold under another category escape the piece limit and the rule
// that the character must be owned.
bool SellsPieces(const CProductTemplet& product) {
    return product.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
           product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE;
}

// One owned costume is enough to close the whole package, even if its other parts are still
// missing. A group without parts gives false.
bool HasCostumeOfPackage(int groupID) {
    return std::ranges::any_of(ProductTables::Instance().GetProductPackageGroupTemplets(groupID), [](auto part) {
        return part->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME &&
               CPlayer::CharacterCostume().IsHaveCostumeAnywhere(part->TypeID);
    });
}

// `MST_COMPLETED` is a task whose reward still waits to be taken; once taken it is `MST_DONE`,
// which no longer counts here. A group without tasks in the table gives false before the mission
// manager is asked.
bool HasClaimablePackageMission(MISSION_CATEGORY_TYPE category, int groupID) {
    return !MissionTables::Instance().GetPackageMissionTaskTemplets(groupID).empty() &&
           std::ranges::any_of(CMissionManager::Instance().GetMissionTaskDatas(category, std::vector<int>{groupID}),
                               [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED; });
}

Shared<CShopProductData> CurrentGrowPackage() {
    return CurrentGrowPackage(CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_GROWPACKAGE),
                              GrowChainEnd::LastOfAll);
}

}  // namespace

// An unknown product and a price of 0 or less both give the empty text, which `PriceText` and
// `IsEnableStoreData` read as not for sale.
std::string StorePriceText(int productID) {
    const auto product = ProductTables::Instance().GetProductTemplet(productID);
    return product && product->PriceUSD > 0 ? Format("${0:N2}", product->PriceUSD) : std::string();
}

// Walks the chain in order and returns the first package that still has something to take. The
// list comes by value, so filtering and sorting leave the caller's own as it was.
Shared<CShopProductData> CurrentGrowPackage(std::vector<Shared<CShopProductData>> products, GrowChainEnd end) {
    // The row is tested first, since the category test here and the sort below dereference it.
    std::erase_if(products, [](const auto& product) {
        return !product->Templet || product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_GROWPACKAGE ||
               !product->IsValidProduct();
    });
    // Packages with the same `Order` keep the order in which they came in.
    std::ranges::stable_sort(products, {}, [](const auto& package) { return package->Templet->Order; });
    const auto hasPaidLine = [](const auto& package) { return package->Templet->ProductGoodsID2 != 0; };
    // Decides which package may stay at the end. Say three packages are valid, the third has no
    // paid line, and all rewards are taken: `LastWithPaidLine` gives a total of 2, so the second
    // stays, while `LastOfAll` gives 3, which `seen` never reaches, and the result is null.
    const auto total =
        end == GrowChainEnd::LastOfAll ? std::ssize(products) : std::ranges::count_if(products, hasPaidLine);

    const auto isDone = [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; };
    const CMissionManager& missions = CMissionManager::Instance();
    std::ptrdiff_t seen = 0;
    for (const auto& package : products) {
        if (!hasPaidLine(package)) continue;
        // Counted before the missions are looked at, so a package skipped for want of mission data
        // still holds its place in the chain.
        ++seen;
        const auto paid = missions.GetMissionTaskDatas(MISSION_CATEGORY_TYPE::MCT_PACKAGE,
                                                       std::vector<int>{package->Templet->ProductGoodsID2});
        const auto free = missions.GetMissionTaskDatas(MISSION_CATEGORY_TYPE::MCT_PACKAGE_FREE,
                                                       std::vector<int>{package->Templet->ProductGoodsID});
        // `all_of` is true for an empty list, so without this test a package with no mission data
        // would pass for one whose rewards are all taken.
        if (paid.empty() || free.empty()) continue;
        if (!std::ranges::all_of(paid, isDone)) return package;
        // Every paid reward taken: the end of the chain stays, the others until their free line is taken too.
        if (seen == total || !std::ranges::all_of(free, isDone)) return package;
    }
    return nullptr;
}

// May be called again on the same product to refresh it. If the row isn't found, the error is
// logged and `Templet` stays null, after which `IsValidProduct` answers false.
void CShopProductData::Init(const WSProductSimpleData& state) {
    ProductID = state.ProductID;
    BuyCount = state.BuyCount;
    ReadProductDate(state.ExpiryDate, ExpiryDate);
    ReadProductDate(state.ResetTime, ResetTime);

    Templet = ProductTables::Instance().GetProductTemplet(ProductID);
    if (!Templet) return CDebug::LogErrorFormat("Not found product id : {0}", ProductID);

    // The later source wins: a valid end date in the table replaces the one the server sent, and
    // `SetPickupDate` may then replace both.
    if (CExtension::IsValidDateTime(Templet->EndDateTime)) ExpiryDate = Templet->EndDateTime;
    SetPickupDate();
    // Must come before `SetNewProduct`, which takes the NEW tag off this list and not off the
    // row's.
    TagImageList = Templet->TagImageList;
    SetNewProduct(Templet->StartDateTime);
}

// The row's NEW tag is only a candidate; the start date decides whether it stays. `IsNewProduct`
// is raised here but never lowered.
void CShopProductData::SetNewProduct(DateTime start) {
    using enum PRODUCT_CATEGORY;
    if (!Templet || IsAnyOf(Templet->ProductCategory, PC_BATTLEPASS, PC_DECK, PC_SLOT, PC_SYSTEM)) return;
    if (std::ranges::count(TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) == 0) return;

    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PRODUCT_NEW_TAG_PERIOD);
    // With a period of 7 the tag lasts until seven days after `start`. An invalid start drops it
    // at once. A product already in the user's list keeps its tag, but isn't flagged as new.
    if (!CExtension::IsValidDateTime(start) || !CExtension::IsRemainTime(start.AddDays(days))) {
        std::erase(TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW);
    } else if (!HasId(LoadIdList(Format("NewProduct{0}", CPlayer::UserUID())), ProductID)) {
        IsNewProduct = true;
    }
}

// Needs the row. The banner's end is copied as it stands now, so a later change to it takes
// another call.
void CShopProductData::SetPickupDate() {
    if (Templet->ProductCategory == PRODUCT_CATEGORY::PC_PACKAGE &&
        Templet->ProductResetType == PRODUCT_RESET_TYPE::PRT_RECRUIT_END)
        ExpiryDate = CRecruitManager::Instance()->PickupEndTime;
}

// A product without a valid expiry date never expires.
bool CShopProductData::IsExpired() const {
    return CExtension::IsValidDateTime(ExpiryDate) && !CExtension::IsRemainTime(ExpiryDate);
}

TimeSpan CShopProductData::RemainTime() const { return CExtension::RemainTime(ExpiryDate); }

TimeSpan CShopProductData::ResetDelay() const { return CExtension::RemainTime(ResetTime); }

int CShopProductData::Price() const { return Templet->PriceValue; }

// The full price applies without a discount rate, or once `BuyCount` has reached the discount's
// limit; a limit of 0 therefore means no discount at all. That path goes through the virtual
// `Price()`, so a slot's own reduction is included.
int64_t CShopProductData::Cost(int count) const {
    if (Templet->DiscountRate <= 0 || BuyCount >= Templet->DiscountLimitCount) return int64_t(Price()) * count;
    // While the discount lasts it covers every piece of the purchase, reckoned in single precision. The discounted
    // hundredfold price is taken whole first, as the full cost is, so that a large price cannot wrap into a cheap one.
    const float unit = float(int64_t(Templet->PriceValue) * (100 - Templet->DiscountRate)) / 100.0f;
    // The fraction is cut after multiplying, not per piece. A price of 99 at 15 percent off makes
    // 84.15 a piece, and seven cost 589, not 7 × 84 = 588.
    return TruncateToInt64(double(unit * float(count)));
}

// Zero is tested first, so a product sold for money reads as free when its `PriceValue` is 0,
// whatever its store price.
std::string CShopProductData::PriceText() const {
    if (Price() == 0) return GetML("SYS_SHOP_PRICE_FREE");
    if (Templet->ProductBuyType != PRODUCT_BUY_TYPE::PBT_CASH) return Format("{0:N0}", Price());
    const std::string text = StorePriceText(ProductID);
    return text.empty() ? GetML("SYS_PURCHASE_DISABLED") : text;
}

std::string CShopProductData::ProductName() const {
    if (Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE)
        return CUtilUI::GetPieceName(Templet->ProductGoodsID);
    return Templet->ProductName();
}

// The order of the tests picks the reason that is reported: a product both sold out and expired
// gives `LIMIT_COUNT`. The needed character comes last, so `NEED_CHARACTER` means that nothing
// else stands in the way.
CShopProductData::SHOP_BUY_CHECK CShopProductData::IsBuy() const {
    using enum SHOP_BUY_CHECK;
    if (CNoticeManager::Instance()->IsShopLocked(ProductID)) return DISABLE;
    // Any limit but 0 counts here; the limit test `IsPurchasable` takes only limits of 1 or more.
    if ((Templet->MaxBuyCount != 0 && BuyCount >= Templet->MaxBuyCount) || IsPieceLimitReached()) return LIMIT_COUNT;
    if (IsClosed()) return DISABLE;
    if (CExtension::IsRemainTime(ResetTime)) return LIMIT_TIME;
    if (IsExpired()) return EXPIRED;

    const int needed = Templet->NeedCharacterID;
    return needed != 0 && !CPlayer::CharacterInventory().GetCharacterByID(needed) ? NEED_CHARACTER : ENABLE;
}

// A limit of 0 or less is no limit here.
bool CShopProductData::IsBoughtOut() const { return Templet->MaxBuyCount > 0 && BuyCount >= Templet->MaxBuyCount; }

// The limit follows the character's present star, so it can change as the character grows. Without
// the character there is no limit to reach and the answer is false; `IsValidProduct` keeps such
// products from being shown.
bool CShopProductData::IsPieceLimitReached() const {
    const int id = Templet->ProductGoodsID;
    const auto character = SellsPieces(*Templet) ? CPlayer::CharacterInventory().GetCharacterByID(id) : nullptr;
    return character && CPlayer::CharacterInventory().GetPieceCount(id) >=
                            GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(id, character->Star(),
                                                                                              Templet->MaxBuyCount);
}

// Gathers the reasons that have nothing to do with counts or dates: contents already owned, the
// wrong day or step, or a rival product bought. `IsBuy` reports them all as `DISABLE`.
bool CShopProductData::IsClosed() const {
    using enum PRODUCT_CATEGORY;
    using enum PRODUCT_GOODS_TYPE;
    const PRODUCT_CATEGORY category = Templet->ProductCategory;
    const PRODUCT_GOODS_TYPE goods = Templet->ProductGoodsType;
    const int goodsID = Templet->ProductGoodsID;

    // For these products `goodsID` is the ID of a package group. A battle pass is searched
    // whatever its goods type, the other categories only when they sell a package.
    const bool mayHoldCostume = category == PC_BATTLEPASS ||
                                (goods == PGT_PACKAGE && IsAnyOf(category, PC_POPUP, PC_COSTUME, PC_COSTUME_PACKAGE));
    if (mayHoldCostume && HasCostumeOfPackage(goodsID)) return true;
    if (category == PC_RETURN_USER && (CPlayer::ReturnDayCount() < 1 || CPlayer::ReturnDayCount() > ReturnUserDays))
        return true;
    if (category == PC_STEPUP_PACKAGE && !IsCurrentProductInGroup()) return true;
    if (goods == PGT_FRAME && CPlayer::IsHaveUserFrame(goodsID)) return true;
    if (goods == PGT_COSTUME && CPlayer::CharacterCostume().IsHaveCostume(goodsID)) return true;

    // A purchase of any listed product closes this one. Listed products that the shop doesn't hold
    // are passed over.
    return std::ranges::any_of(Templet->IgnoreProductIDList, [](int id) {
        const auto rival = CShopManager::Instance()->GetProductData(id);
        return rival && rival->BuyCount > 0;
    });
}

bool CShopProductData::IsBuyFree() const { return Templet->PriceValue == 0 && IsBuyable(); }

// Looks at the player's means alone; limits, dates and locks are left to `IsBuy`.
bool CShopProductData::IsPurchasable(int count) const {
    return CUtilUI::IsEnoughWithProductBuyType(Cost(count), Templet);
}

// The null test comes first, which lets this be asked even after `Init` has found no row.
bool CShopProductData::IsValidProduct() const {
    if (!Templet || CNoticeManager::Instance()->IsShopLocked(ProductID) || IsContentLocked(Templet->ProductCategory))
        return false;
    if (Templet->ID == ShownOnlyOnceBoughtID) return BuyCount > 0;
    return !SellsPieces(*Templet) || CPlayer::CharacterInventory().GetCharacterByID(Templet->ProductGoodsID);
}

bool CShopProductData::IsContentLocked(PRODUCT_CATEGORY category) {
    if (CNoticeManager::Instance()->IsShopLocked(category)) return true;
    return IsAnyOf(category, PRODUCT_CATEGORY::PC_RESEARCH, PRODUCT_CATEGORY::PC_RESEARCH_2) &&
           !CPlayer::IsOpenSupportSurveyShop();
}

// Group 0 means that the product stands alone and is always current. Otherwise the shop names one
// product of the group, and the rest are not.
bool CShopProductData::IsCurrentProductInGroup() const {
    if (!Templet) return false;
    return Templet->ProductGroupID == 0 ||
           CShopManager::Instance()->CheckCurrentProductIDByGroup(Templet->ProductGroupID) == ProductID;
}

// `IsValidProduct` goes first because it also proves that the row is there. A free product raises
// the dot only if it resets; one that is free for good doesn't.
bool CShopProductData::CheckRedDot() const {
    if (!IsValidProduct()) return false;
    if (IsNewProduct || (Templet->ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE && IsBuyFree())) return true;
    if (Templet->ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_MISSION) return false;

    // Rewards of the paid line count only after a purchase, those of the free line below without
    // one.
    if (BuyCount > 0 && HasClaimablePackageMission(MISSION_CATEGORY_TYPE::MCT_PACKAGE, Templet->ProductGoodsID2))
        return true;
    // Compares addresses, so this must be the very object that the shop manager's list holds; a
    // copy with the same `ProductID` would never match.
    return CurrentGrowPackage() == this &&
           HasClaimablePackageMission(MISSION_CATEGORY_TYPE::MCT_PACKAGE_FREE, Templet->ProductGoodsID);
}

// Each refusal puts a message on the screen, so ask when the player sets out to buy, not while
// drawing a page.
bool CShopProductData::IsEnableStoreData() const {
    if (Templet->ProductBuyType != PRODUCT_BUY_TYPE::PBT_CASH || Price() == 0 || !StorePriceText(ProductID).empty())
        return true;
    CUIManager::Instance().SimpleMessage(GetML("SYS_PURCHASE_NOT_AVAILABLE"));
    return false;
}

bool CShopProductData::GetIsDiscountProduct() const {
    return Templet->ProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK && Templet->ProductGroupID != 0 &&
           Templet->ProductGroupLevel == 1;
}

// The group ID doubles as the template ID of the unlocking item. A pack of level 0 in group 500
// needs at least one of item 500, and then yields the level 1 pack of group 500. Whether that pack
// can be bought is not checked.
Shared<CShopProductData> CShopProductData::GetDiscountItemProductData() const {
    const int groupID = Templet->ProductGroupID;
    if (groupID == 0 || Templet->ProductGroupLevel != 0) return nullptr;
    const auto coupon = CPlayer::ItemInventory().GetItemFromTempleteID(groupID);
    if (!coupon || coupon->Quantity <= 0) return nullptr;

    for (const auto& variant : CShopManager::Instance()->GetProductListByGroup(groupID)) {
        if (variant->GetIsDiscountProduct()) return variant;
    }
    return nullptr;
}

// A custom package shows what the player has chosen for it; with no choice on record the list is
// empty.
std::vector<Shared<CUIDisplayItem>> CShopProductData::GetRewardItems() const {
    DisplayItemList items;
    if (Templet->ProductCategory != PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE) {
        CUtilUI::GetDisplayItemsFromProduct(Templet, items);
    } else if (const auto chosen = CShopManager::Instance()->GetCustomPacakgeIDList(Templet->ID)) {
        CUtilUI::GetDisplayItemsFromPackageGroups(*chosen, items);
    }
    return items;
}

ASSET_TYPE CShopProductData::GetAssetType() const {
    return CUtilUI::GetAssetTypeByProductBuyType(Templet->ProductBuyType);
}

Shared<Sprite> CShopProductData::GetIcon(bool ofAsset) const { return CUtilUI::GetProductBuyIcon(Templet, ofAsset); }

// Multiplies in 64 bits, as 32 would overflow from a price of about 21 million, and rounds down:
// 999 at 15 percent off is 84915 / 100 = 849.
int CLimitedPersonalShopProductData::Price() const {
    return int(int64_t(100 - DiscountRate) * Templet->PriceValue / 100);
}

UI_REWARD_ITEM_TYPE CLimitedPersonalShopProductData::GetUIItemType() const {
    switch (Templet->ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_ITEM: return UI_REWARD_ITEM_TYPE::UIT_ITEM;
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
        default: return UI_REWARD_ITEM_TYPE::UIT_NONE;
    }
}

// Required before the product is priced or shown, since it finds the row. `Init` leaves the slot's
// own fields alone, so the setters may come in any order.
CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetBase(
    const WSProductSimpleData& state) {
    m_ProductData->Init(state);
    return *this;
}

// Writes straight into the product that `Build` hands out, as the other setters do, so each slot
// needs a builder of its own.
CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetSlot(int slot) {
    m_ProductData->m_Slot = slot;
    return *this;
}

// Expects 0 to 100: `Price` takes it from 100, and more would make the price negative.
CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetDiscountRate(uint8_t rate) {
    m_ProductData->DiscountRate = rate;
    return *this;
}

CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetItemID(int itemID) {
    m_ProductData->ItemID = itemID;
    return *this;
}

CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetNum(int num) {
    m_ProductData->Num = num;
    return *this;
}

// Replaces the whole list, so a second call drops the earlier options; `SetSubOptionList` does the
// same.
CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetOptionList(
    const std::vector<int>& options) {
    m_ProductData->OptionList = options;
    return *this;
}

CLimitedPersonalShopProductDataBuilder& CLimitedPersonalShopProductDataBuilder::SetSubOptionList(
    const std::vector<WSSubOption>& options) {
    m_ProductData->SubOptionList = options;
    return *this;
}
