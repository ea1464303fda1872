/*
 * Keeps the shop's products by ID and, for custom packages, the choice made on each line, and
 * answers the questions that depend on them. Server states enter through SetProductList, which
 * updates or adds products, puts custom packages back to their default choices and then aligns the
 * period packages. Saved choices therefore have to be set after it, and SetCustomPackage drops
 * those of a product that is not there. A choice is a position counted from 1, with 0 for none,
 * and is turned into a table row whenever it is needed.
 */
#include "features/shop/model/shop_manager.h"

#include "data/shop/product_tables.h"
#include "engine/scene/clock.h"
#include "features/shop/model/popup_package_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "player/characters/character_costume.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/period.h"

#include <algorithm>

namespace {

/// A request that fails calls nobody back, so a wait for one has to give up by itself.
constexpr double ProductRefreshPatienceSeconds = 10;

const ResetHook s_ReleaseShop([] {
    if (!CShopManager::IsNull()) CShopManager::Instance()->Release();
});

bool IsCostumeRow(Row<CProductPackageGroupTemplet> row) {
    return IsAnyOf(row->Type, REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME, REWARD_ITEM_TYPE::RIT_COSTUME);
}

RowList<CProductPackageGroupTemplet> PackageRows(const CShopProductData& product) {
    return ProductTables::Instance().GetProductPackageGroupTemplets(product.Templet->ProductGoodsID);
}

// The rows keep their table order, and a choice is a position in this list, so reordering them
// would change what a stored choice means.
RowList<CProductPackageGroupTemplet> PackageLine(const CShopProductData& product, int line) {
    auto rows = PackageRows(product);
    std::erase_if(rows, [&](auto row) { return row->LineID != line; });
    return rows;
}

/// Null for no choice, and for one that a purchase could no longer bring.
Row<CProductPackageGroupTemplet> ChosenRow(const CShopProductData& product, int line, int choice) {
    // In a line of three rows, choice 3 gives rows[2], while 0 and 4 give null. Once the product
    // can no longer be bought, the row is returned even if its costume is owned, so past choices
    // stay readable.
    const auto rows = PackageLine(product, line);
    if (choice < 1 || choice > std::ssize(rows)) return nullptr;
    const auto row = rows[choice - 1];
    return product.IsPurchasable() && !CShopManager::IsPurchasablePackageGroup(row->ID) ? nullptr : row;
}

/// A line of one row needs no choosing.
WSShopCustomPackageData DefaultChoices(const CShopProductData& product) {
    WSShopCustomPackageData package;
    package.ProductID = product.ProductID;
    // Ends at the first line without rows, so line IDs must run from 0 without a gap. Lines of
    // one, three and two rows give the choices 1, 0, 0.
    for (int line = 0; const size_t rows = PackageLine(product, line).size(); ++line)
        package.RewardList.push_back(rows == 1);
    return package;
}

}  // namespace

void CShopManager::Release() {
    m_ProductDic.clear();
    m_CustomPackageDic.clear();
    StopAllRoutines();
}

void CShopManager::SetProductList(const std::vector<WSProductSimpleData>& states) {
    for (const WSProductSimpleData& state : states) {
        auto product = GetProductData(state.ProductID);
        if (product) {
            // Updated in place, so whoever shares this product sees the new state. Products that
            // the states do not mention stay as they are.
            product->Init(state);
        } else if (product = AddProduct(state); !product) {
            continue;
        }

        const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
        if (category == PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE) SetCustomPackage(DefaultChoices(*product));
        if (category == PRODUCT_CATEGORY::PC_POPUP) {
            const auto offer = CPopupPackageManager::Instance().GetPopupPackageData(state.ProductID);
            if (offer && offer->IsRegistered) product->SetNewProduct(offer->StartTime);
        }
    }
    // Has to wait until every state is in, as the latest reset time of a group is not known
    // before.
    AlignPeriodPackages();
}

Shared<CShopProductData> CShopManager::AddProduct(const WSProductSimpleData& state) {
    const auto product = MakeShared<CShopProductData>(state);
    // Other methods read Templet without a check, so a product without a row must not get into the
    // map.
    if (!product->Templet) return nullptr;
    m_ProductDic.emplace(state.ProductID, product);

    // A package already bought has its costumes added here. Custom packages are left out, since
    // what they brought depends on the choices; SetCustomPackage adds those.
    if (product->BuyCount > 0 && product->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE &&
        product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE) {
        CCharacterCostume& costumes = CPlayer::CharacterCostume();
        for (const auto row : PackageRows(*product)) {
            if (IsCostumeRow(row) && !costumes.IsHaveCostume(row->TypeID)) costumes.AddCostumeFromProduct(row->TypeID);
        }
    }
    return product;
}

/// The products of one period package are held back together.
void CShopManager::AlignPeriodPackages() {
    Products packages = GetProductList(PRODUCT_CATEGORY::PC_PACKAGE);
    std::erase_if(packages, [](const auto& package) {
        return package->Templet->ProductResetType != PRODUCT_RESET_TYPE::PRT_PERIOD_END;
    });

    // Resets on the 8th, 10th and 12th within one group all become the 12th. The first pass finds
    // the latest time, the second writes it to the shared products.
    std::map<int, DateTime> latest;
    for (const auto& package : packages) {
        DateTime& time = latest[package->Templet->ProductGroupID];
        time = std::max(time, package->ResetTime);
    }
    for (const auto& package : packages) package->ResetTime = latest[package->Templet->ProductGroupID];
}

// The scheduler's list is drawn from these very products, so the map is not rebuilt from it: a list it kept from
// before would drop the products that a shop answer asked for elsewhere has added since.
bool CShopManager::RefreshProductList(bool manual, std::function<void()> onEnd) {
    return CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, manual, [onEnd](const SchedulerList&) {
        if (onEnd) onEnd();
    });
}

Routine CShopManager::CoRefreshProductList(bool manual, std::function<void()> onEnd) {
    const Awaited<> arrived;
    RefreshProductList(manual, [arrived, onEnd] {
        arrived.Set();
        if (onEnd) onEnd();
    });

    // Waits only while there are no products at all; otherwise the routine ends at once and the
    // refresh goes on. onEnd can thus run after this routine has finished.
    const double giveUp = Time::RealNow() + ProductRefreshPatienceSeconds;
    while (m_ProductDic.empty() && arrived.KeepWaiting() && Time::RealNow() < giveUp) co_await NextFrame();
}

CShopManager::Products CShopManager::GetProductList(PRODUCT_CATEGORY category) const {
    Products products = GetProductList();
    std::erase_if(products, [&](const auto& product) { return product->Templet->ProductCategory != category; });
    return products;
}

CShopManager::Products CShopManager::GetProductListByGroup(int groupID) const {
    Products products = GetProductList();
    std::erase_if(products, [&](const auto& product) { return product->Templet->ProductGroupID != groupID; });
    return products;
}

bool CShopManager::IsAnyBuyFree(const Products& products) {
    return std::ranges::any_of(products, [](const auto& product) { return product->IsBuyFree(); });
}

// Gives the lowest step that is not bought out, or the last one when all are. With three steps of
// one purchase each and counts of 1, 0, 0, it is the second. Zero means that the group has no
// products.
int CShopManager::CheckCurrentProductIDByGroup(int groupID) const {
    Products steps = GetProductListByGroup(groupID);
    std::ranges::stable_sort(steps, {}, [](const auto& step) { return step->Templet->ProductGroupLevel; });
    for (const auto& step : steps) {
        if (step == steps.back() || step->BuyCount < step->Templet->MaxBuyCount) return step->ProductID;
    }
    return 0;
}

// If several steps are in their period, the last one in the list decides; 0 means none is.
int CShopManager::GetActiveStepUpPackageGroupID() const {
    int groupID = 0;
    for (const auto& step : GetProductList(PRODUCT_CATEGORY::PC_STEPUP_PACKAGE)) {
        if (CUtilUI::IsValidPeriod(step->Templet->StartDateTime, step->Templet->EndDateTime))
            groupID = step->Templet->ProductGroupID;
    }
    return groupID;
}

// The text is written even when the answer is false: it may be empty, the product's own price or
// the full row's. Only true means that it is a higher, old price.
bool CShopManager::TryGetOriginalPrice(int id, std::string& price) const {
    using enum PRODUCT_CATEGORY;
    const auto product = GetProductData(id);
    price = product ? Format("{0:N0}", product->Price()) : std::string();
    if (!product) return false;

    const auto row = product->Templet;
    if (row->ProductGroupID == 0 || IsAnyOf(row->ProductCategory, PC_STEPUP_PACKAGE, PC_RUREZI_SUPPORTERS_PACKAGE_LIGHT,
                                            PC_RUREZI_SUPPORTERS_PACKAGE_DARK))
        return false;

    // The row of the highest level stands for the full price, so that row itself has no old price
    // to show.
    const auto group = ProductTables::Instance().GetProductTempletGroups(row->ProductGroupID);
    const auto full = std::ranges::max_element(group, {}, [](auto member) { return member->ProductGroupLevel; });
    if (full == group.end() || (*full)->ID == id) return false;

    // The old price is the full row's, in whichever currency the product is paid.
    price = row->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH ? StorePriceText((*full)->ID)
                                                              : Format("{0:N0}", (*full)->PriceValue);
    return product->Price() < (*full)->PriceValue;
}

// m_PrimiumPackID is used as a group ID here, not a product's. Without a row of level 2 the text
// is empty.
std::string CShopManager::GetPrimiumPackNextLevelPrice() {
    for (const auto row : ProductTables::Instance().GetProductTempletGroups(m_PrimiumPackID)) {
        if (row->ProductGroupLevel == 2) return StorePriceText(row->ID);
    }
    return {};
}

std::string CShopManager::GetSubScribeProductImgName(int id) {
    if (IsAnyOf(id, 900001, 900003, 900005, 900006)) return "T_Month_Package_01";
    if (IsAnyOf(id, 900002, 900007)) return "T_Month_Package_02";
    return id == 900004 ? "T_Month_Package_03" : "";
}

// Only an owned costume rules a row out; other goods can be bought again. An unknown row ID counts
// as not purchasable.
bool CShopManager::IsPurchasablePackageGroup(int rowID) {
    const auto row = ProductTables::Instance().m_dicProductPackageGroupTemplet.Find(rowID);
    return row && !(IsCostumeRow(row) && CPlayer::CharacterCostume().IsHaveCostumeAnywhere(row->TypeID));
}

void CShopManager::SetCustomPackage(WSShopCustomPackageData package) {
    const auto product = GetProductData(package.ProductID);
    if (!product) return;

    for (int line = 0; line < std::ssize(package.RewardList); ++line) {
        int& choice = package.RewardList[line];
        // A choice of 5 in a line of three rows becomes 1. This has to come before the row is
        // looked up, which would otherwise find none.
        if (choice > std::ssize(PackageLine(*product, line))) {
            CDebug::LogFormat("아마도 이전 커스텀패키지 id일듯.. {0}", choice);
            choice = 1;
        }
        const auto row = ChosenRow(*product, line, choice);
        // A product that can no longer be bought is taken as received, so the chosen costume is
        // added to the player's.
        if (row && IsCostumeRow(row) && !product->IsPurchasable())
            CPlayer::CharacterCostume().AddCostumeFromProduct(row->TypeID);
    }
    m_CustomPackageDic[package.ProductID] = std::move(package.RewardList);
}

void CShopManager::SetCustomPackage(const std::vector<WSShopCustomPackageData>& packages) {
    for (const WSShopCustomPackageData& package : packages) SetCustomPackage(package);
}

// Points at the stored choices themselves, so changes made through it are kept, and it must not be
// held past Release. While the package can be bought, choices that have become invalid, such as a
// costume owned by now, are first set to 0.
std::vector<int>* CShopManager::GetCustomPacakge(int id) {
    std::vector<int>* choices = m_CustomPackageDic.Find(id);
    const auto product = GetProductData(id);
    if (!choices || !product || !product->IsPurchasable()) return choices;

    for (int line = 0; line < std::ssize(*choices); ++line) {
        if (!ChosenRow(*product, line, (*choices)[line])) (*choices)[line] = 0;
    }
    return choices;
}

// No value means that no choices are stored, an empty list that the product is missing. Otherwise
// there is one entry per line, with 0 where nothing valid is chosen; the stored choices stay
// untouched.
std::optional<std::vector<int>> CShopManager::GetCustomPacakgeIDList(int id) const {
    const std::vector<int>* choices = m_CustomPackageDic.Find(id);
    if (!choices) return std::nullopt;
    const auto product = GetProductData(id);
    if (!product) return std::vector<int>{};

    std::vector<int> rowIDs;
    for (int line = 0; line < std::ssize(*choices); ++line) {
        const auto row = ChosenRow(*product, line, (*choices)[line]);
        rowIDs.push_back(row ? row->ID : 0);
    }
    return rowIDs;
}
