/*
 * Builds the shop's tree of main categories, tabs and product categories from table rows, and
 * sorts the listed products into tabs by it. InitGeneralShopDic fills the two member maps that the
 * other methods read, so it has to run first: before that, a tab without a fixed category gets no
 * list, and the reverse lookups give their fallback values. SetProductListByType walks the tabs,
 * and ProductsOfTab filters and then orders the full product list for each one, with a single
 * group cache shared by the whole pass.
 */
#include "data/dungeons/event_dungeon_tables.h"
#include "data/shop/shop_tables.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "ui/display/period.h"

#include <algorithm>

namespace {

template <class T>
bool Lists(const std::vector<T>& list, T value) {
    return std::ranges::find(list, value) != list.end();
}

/// The tabs whose category is fixed. The tree gives those of the others.
const OrderedMap<SHOP_TAB_TYPE, PRODUCT_CATEGORY> FixedTabs = {
    {SHOP_TAB_TYPE::PACKAGE, PRODUCT_CATEGORY::PC_PACKAGE},
    {SHOP_TAB_TYPE::SPECIAL, PRODUCT_CATEGORY::PC_SPECIAL},
    {SHOP_TAB_TYPE::SEASONAL, PRODUCT_CATEGORY::PC_SEASONAL},
    {SHOP_TAB_TYPE::CUSTOM, PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE},
    {SHOP_TAB_TYPE::POPUP, PRODUCT_CATEGORY::PC_POPUP},
    {SHOP_TAB_TYPE::SUBSCRIBE, PRODUCT_CATEGORY::PC_SUBSCRIBE},
    {SHOP_TAB_TYPE::GROWPACKAGE, PRODUCT_CATEGORY::PC_GROWPACKAGE},
    {SHOP_TAB_TYPE::TRANSCENDENT_PACK, PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK},
    {SHOP_TAB_TYPE::COSTUME_PACKAGE, PRODUCT_CATEGORY::PC_COSTUME_PACKAGE},
    {SHOP_TAB_TYPE::EQUIP, PRODUCT_CATEGORY::PC_EQUIP},
};

// Asked only after the category and validity have passed. A tab not named here adds no condition
// of its own.
bool MeetsTabRule(SHOP_TAB_TYPE tab, Row<CProductTemplet> row) {
    switch (tab) {
        case SHOP_TAB_TYPE::SEASONAL:
            return CUtils::CheckProductSubCategoryGroup(row, CUIEnums::PRODUCT_SUBCATEGORY_GROUP::CG_PACKAGE);
        case SHOP_TAB_TYPE::POPUP: return CPopupPackageManager::Instance().IsPurchasable(row->ID);
        case SHOP_TAB_TYPE::SUBSCRIBE: return row->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_DAILY;
        case SHOP_TAB_TYPE::TRANSCENDENT_PACK: {
            const auto banner = ShopTables::Instance().GetProductBannerTempletByProductID(row->ID);
            // A banner with ShowLobbyIcon set keeps the product out of this tab. A product without
            // a banner passes, as the null test comes first.
            return CPopupPackageManager::Instance().IsPurchasable(row->ID) && !(banner && banner->ShowLobbyIcon);
        }
        default: return true;
    }
}

void OrderTab(SHOP_TAB_TYPE tab, CShopManager::Products& products) {
    if (tab == SHOP_TAB_TYPE::PACKAGE) {
        // The key is a pair compared from left to right, and false sorts before true, so products
        // tagged NEW lead and Order decides within each half. A tagged product with Order 9 comes
        // before an untagged one with Order 1.
        std::ranges::stable_sort(products, {}, [](const auto& product) {
            return std::pair(!Lists(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW), product->Templet->Order);
        });
    } else if (FixedTabs.contains(tab) && tab != SHOP_TAB_TYPE::COSTUME_PACKAGE && tab != SHOP_TAB_TYPE::EQUIP) {
        // The other fixed tabs keep the order in which the products were listed, bought out or
        // not.
        return;
    }
    // Buyable products move to the front, and both halves keep their order. On the package tab
    // this has to follow the sort, which would otherwise mix the two halves again.
    std::ranges::stable_partition(products, [](const auto& product) { return product->IsBuyable(); });
}

CShopManager::Products ProductsOfTab(SHOP_TAB_TYPE tab, const std::vector<PRODUCT_CATEGORY>& categories,
                                     const CShopManager::Products& all, CUtils::CurrentProductCache& cache) {
    CShopManager::Products products;
    std::ranges::copy_if(all, std::back_inserter(products), [&](const auto& product) {
        const auto row = product->Templet;
        const bool isPackageTab = tab == SHOP_TAB_TYPE::PACKAGE;
        // A recommended product enters the package tab on the group check alone; its category,
        // validity and tab rule are not asked.
        if (isPackageTab && row->ProductCategory == PRODUCT_CATEGORY::PC_RECOMMEND)
            return CUtils::CheckProductGroupID(cache, all, row);
        // Products that come into the package tab by category skip the group check, which every
        // other tab applies. The check is given the whole list, not the filtered one.
        return Lists(categories, row->ProductCategory) && product->IsValidProduct() && MeetsTabRule(tab, row) &&
               (isPackageTab || CUtils::CheckProductGroupID(cache, all, row));
    });

    if (tab == SHOP_TAB_TYPE::POPUP) {
        // The tab lists the lobby's running deals among the offers that can be bought.
        const auto deals = CPopupPackageManager::Instance().CheckLoginDeal(products);
        // Erasing the products without a deal, rather than returning the deals, keeps the listed
        // order. OrderTab is not applied to this tab.
        std::erase_if(products, [&](const auto& product) {
            return std::ranges::none_of(deals,
                                        [&](const auto& deal) { return deal->ProductID() == product->ProductID; });
        });
        return products;
    }
    OrderTab(tab, products);
    return products;
}

}  // namespace

// Clearing both maps first lets this run again without leaving old tabs behind. Tabs and
// categories stand in the order of their first row: if Order 1 gives a tab the categories A and B,
// and Order 2 gives the same tab B and C, the tab is held once, with A, B, C.
void CShopManager::InitGeneralShopDic() {
    m_MainCategoryShopTabTypeListDic.clear();
    m_ShopTabTypeProductCategoryListDic.clear();

    auto rows = ShopTables::Instance().GetProductShopTabGroupTemplets();
    std::ranges::stable_sort(rows, {}, [](auto row) { return row->Order; });
    for (const auto row : rows) {
        auto& tabs = m_MainCategoryShopTabTypeListDic[row->ProductMainCategory];
        if (!Lists(tabs, row->ShopTabType)) tabs.push_back(row->ShopTabType);

        auto& categories = m_ShopTabTypeProductCategoryListDic[row->ShopTabType];
        for (const PRODUCT_CATEGORY category : row->ProductCategoryList) {
            if (!Lists(categories, category)) categories.push_back(category);
        }
    }
}

CUtils::ProductsByTab CShopManager::SetProductListByType(Row<CProductCategoryGroupTemplet> window) const {
    const Products all = GetProductList();
    CUtils::CurrentProductCache cache;
    CUtils::ProductsByTab result;

    // Tabs are visited by number from 0 to ITEM_EXCHANGE inclusive, so a tab numbered above that
    // is not listed.
    for (int number = 0; number <= int(SHOP_TAB_TYPE::ITEM_EXCHANGE); ++number) {
        const auto tab = SHOP_TAB_TYPE(number);
        const auto holdsTab = [&](auto main) { return Lists(m_MainCategoryShopTabTypeListDic.ValueOr(main), tab); };
        // With a window, a tab must hang under one of its main categories in the tree. Without
        // one, a fixed tab is listed even if the tree does not hold it.
        if (window && std::ranges::none_of(window->ProductMainCategoryList, holdsTab)) continue;

        const auto categories =
            FixedTabs.contains(tab) ? std::vector{FixedTabs.at(tab)} : m_ShopTabTypeProductCategoryListDic.ValueOr(tab);
        // A tab that has categories gets an entry even when no product passes, so an entry may be
        // an empty list.
        if (!categories.empty()) result[tab] = ProductsOfTab(tab, categories, all, cache);
    }
    return result;
}

// Turns the id of any run of an event into the run that is open now, matching by group and type.
// If runs that began on 1 March and 1 June are both in their period, the June one is returned.
Row<CEventDungeonTemplet> CShopManager::GetEventShopDungeonTemplet(int eventDungeonID) {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventDungeonID);
    if (!event || event->AlwaysOpen() || event->EventDungeonType == EVENT_DUNGEON_TYPE::EDT_ALWAYS_EVENT) return event;

    Row<CEventDungeonTemplet> latest;
    for (const auto run : EventDungeonTables::Instance().GetEventDungeonTemplets()) {
        if (run->GroupID != event->GroupID || run->EventDungeonType != event->EventDungeonType) continue;
        if (run->AlwaysOpen() || !CUtilUI::IsValidPeriod(run->StartDateTime, run->EndDateTime)) continue;
        if (!latest || run->StartDateTime > latest->StartDateTime) latest = run;
    }
    // With no run in its period the requested row comes back, so a result does not prove that the
    // event is running.
    return latest ? latest : event;
}

PRODUCT_MAIN_CATEGORY CShopManager::GetMainCatergoryType(SHOP_TAB_TYPE tab) const {
    for (const auto& [main, tabs] : m_MainCategoryShopTabTypeListDic) {
        if (Lists(tabs, tab)) return main;
    }
    return PRODUCT_MAIN_CATEGORY::PMC_NONE;
}

SHOP_TAB_TYPE CShopManager::GetShopTabType(PRODUCT_CATEGORY category) const {
    for (const auto& [tab, categories] : m_ShopTabTypeProductCategoryListDic) {
        if (Lists(categories, category)) return tab;
    }
    // Only the tree is searched, so a category that it lacks gives the package tab, even if a
    // fixed tab is tied to it.
    return SHOP_TAB_TYPE::PACKAGE;
}

bool CShopManager::IsHaveAnyProductMainCategory(PRODUCT_MAIN_CATEGORY category) const {
    return std::ranges::any_of(m_MainCategoryShopTabTypeListDic.ValueOr(category),
                               [this](SHOP_TAB_TYPE tab) { return IsHaveAnyProductShopTabType(tab); });
}

// A looser test than the tab's own list: it leaves out the tab rule and the group check, and takes
// categories only from the tree. It can be true for a tab whose list is empty.
bool CShopManager::IsHaveAnyProductShopTabType(SHOP_TAB_TYPE tab) const {
    const auto categories = m_ShopTabTypeProductCategoryListDic.ValueOr(tab);
    return std::ranges::any_of(GetProductList(), [&](const auto& product) {
        return Lists(categories, product->Templet->ProductCategory) && product->IsValidProduct();
    });
}
