/*
 * Draws the costume page of the shop: a strip of sub-category tabs above a list of costumes.
 * Opening refreshes the products, and the callback then stores the full list, filters it down to
 * the page and settles on a sub-category, from which the visible list is built. A tap on a tab
 * rebuilds that visible list without another refresh. The chosen sub-category and the scroll flag
 * outlive a redraw and return to their defaults on closing. The static functions filter and sort
 * without touching the state of the page.
 */
#include "ui/shop/costume_tabs.h"

#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "features/shop/model/shop_manager.h"
#include "ui/framework/top_menu.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

CUtils::ShopProductList CUIGeneralShopCostume::PageProducts(const CUtils::ShopProductList& all,
                                                            CUtils::CurrentProductCache& cache) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        // Validity is tested first, so the record of an invalid product is not read here.
        if (!product->IsValidProduct() || product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_COSTUME) continue;
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    std::ranges::stable_partition(listed, [](const auto& product) { return product->IsBuyable(); });
    return listed;
}

// Collects the records rather than the IDs, since the sort needs their Order. An ID of 0 or less,
// a repeated ID and an ID without a record are left out: products on 7, 5, 7 and 0, with Order 2
// for 7 and Order 1 for 5, give 5, 7.
std::vector<int> CUIGeneralShopCostume::SubCategories(const CUtils::ShopProductList& pageProducts) {
    std::vector<Row<CProductSubCategoryTemplet>> rows;
    for (const auto& product : pageProducts) {
        const int id = product->Templet->ProductSubCategory;
        if (id <= 0 || std::ranges::any_of(rows, [id](const auto& row) { return row->ID == id; })) continue;
        if (const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id)) rows.push_back(row);
    }
    std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->Order; });
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->ID);
    return ids;
}

CUtils::ShopProductList CUIGeneralShopCostume::TabProducts(const CUtils::ShopProductList& pageProducts,
                                                           const CUtils::ShopProductList& all, int subCategoryID,
                                                           CUtils::CurrentProductCache& cache) {
    CUtils::ShopProductList listed;
    for (const auto& product : pageProducts) {
        if (!product->IsValidProduct() || product->Templet->ProductSubCategory != subCategoryID) continue;
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    // False sorts before true, so both flags are negated. A buyable new costume of Order 9 has the
    // key (false, false, 9) and precedes a buyable older one of Order 1, (false, true, 1); a new
    // one that cannot be bought, (true, false, 0), follows both. Equal keys keep the order of the
    // page.
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        const bool isNew = std::ranges::count(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
        return std::tuple(!product->IsBuyable(), !isNew, product->Templet->Order);
    });
    return listed;
}

void CUIGeneralShopCostume::OnCreated() {
    m_ScrollView_PackageTab->OnClickAction = Guard([this](const int& id) { OnClickShopSubTab(id); });
    m_ScrollView_PackageTab->GetTabName = [](int id) {
        const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id);
        return row ? row->NameIDSymbol.GetText() : std::string();
    };
    m_ScrollView_Costume->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopCostume::Open(int targetProductID, bool manual) {
    GetNode()->SetActive(true);
    // Emptied before the refresh, so that the group checks of this listing do not start from the
    // entries of the last one.
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(manual, Guard([this, targetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
                                                     SetShopData(targetProductID);
                                                 }));
}

void CUIGeneralShopCostume::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView_PackageTab->Release();
    m_ScrollView_Costume->Release();
    // The next opening resets the list and picks its sub-category afresh, as an index below 1
    // counts as unchosen.
    m_bResetList = true;
    m_SubTabIndex = 0;
}

void CUIGeneralShopCostume::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopCostume::SetShopData(int targetProductID) {
    UpdateTop();
    const std::vector<int> tabs = SubCategories(m_CurrentPageProductList);
    // Costumes on no sub-category are listed together when no costume names one.
    if (m_SubTabIndex < 1) m_SubTabIndex = tabs.empty() ? 0 : tabs.front();
    // A target on the page overrides the kept or default tab; a target that is not there leaves
    // that tab in place.
    if (targetProductID > 0) {
        const auto target = std::ranges::find_if(m_CurrentPageProductList, [targetProductID](const auto& product) {
            return product->ProductID == targetProductID;
        });
        if (target != m_CurrentPageProductList.end()) m_SubTabIndex = (*target)->Templet->ProductSubCategory;
    }
    m_ScrollView_PackageTab->GetNode()->SetActive(!tabs.empty());
    m_ScrollView_PackageTab->SetData(tabs, false, true);
    SetShopProductPage(targetProductID);
}

void CUIGeneralShopCostume::OnClickShopSubTab(int subCategoryID) {
    m_SubTabIndex = subCategoryID;
    m_bResetList = true;
    SetShopProductPage(0);
}

void CUIGeneralShopCostume::SetShopProductPage(int targetProductID) {
    m_Listed = TabProducts(m_CurrentPageProductList, m_CurrentProductList, m_SubTabIndex, m_GroupsCurrentIDDic);
    m_ScrollView_Costume->SetData(m_Listed, false, m_bResetList);
    if (targetProductID > 0) {
        const auto target = std::ranges::find_if(
            m_Listed, [targetProductID](const auto& product) { return product->ProductID == targetProductID; });
        // The costume asked for is only shown: the player buys it with a tap of their own.
        if (target != m_Listed.end())
            m_ScrollView_Costume->GotoCell(int(target - m_Listed.begin()), JumpOffset::Center, false, 1);
    }
    // Marked here rather than in the tap handler, so that a tab chosen by a target or by default
    // is marked as well.
    m_ScrollView_PackageTab->SelectTab(m_SubTabIndex);
}

void CUIGeneralShopCostume::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    // A redraw after the purchase then keeps the scroll position, until a tap on a tab or closing
    // the page sets the flag again.
    m_bResetList = false;
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}
