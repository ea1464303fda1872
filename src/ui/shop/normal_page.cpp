/*
 * Draws a shop page of packages, split into tabs by sub-category. Open asks the shop manager for
 * fresh products, and the callback filters them into the page's list and picks a tab. Later tab
 * changes sort and show parts of that stored list without a new request. The selected tab is held
 * as a sub-category id, not as a position in the strip, and a routine keeps the remaining time of
 * one package up to date.
 */
#include "ui/shop/normal_page.h"

#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/text.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "ui/display/time_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

namespace {

constexpr auto PackageGroup = CUIEnums::PRODUCT_SUBCATEGORY_GROUP::CG_PACKAGE;

bool IsPagePackage(const CProductTemplet& row) {
    return row.ProductCategory == PRODUCT_CATEGORY::PC_PACKAGE || row.ProductCategory == PRODUCT_CATEGORY::PC_GPG;
}

bool CarriesNewTag(const CShopProductData& product) {
    return std::ranges::count(product.TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
}

bool CanBuyNow(const CShopProductData& product) { return product.IsBuy() == CShopProductData::SHOP_BUY_CHECK::ENABLE; }

}  // namespace

void CUIGeneralShopNormal::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

// Products that are null or have no record are dropped here. SubCategories, TabProducts and
// TimedProduct read the record without a check, so they must be given a list that came through
// this filter.
CUtils::ShopProductList CUIGeneralShopNormal::PageProducts(const CUtils::ShopProductList& all,
                                                           CUtils::CurrentProductCache& cache) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (!product || !product->Templet || !product->IsValidProduct() || !IsPagePackage(*product->Templet)) continue;
        if (!CUtils::CheckProductSubCategoryGroup(product->Templet, PackageGroup)) continue;
        // The group check comes last, so only products that passed the other tests reach it. It is
        // given the whole list, not the filtered one, and the same cache for each product.
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    return listed;
}

std::vector<int> CUIGeneralShopNormal::SubCategories(const CUtils::ShopProductList& pageProducts) {
    std::vector<int> ids;
    for (const auto& product : pageProducts) {
        const int id = product->Templet->ProductSubCategory;
        // Each id is taken once: packages of sub-categories 3, 5 and 3 give 3 and 5, which are
        // then put in order below.
        if (CUtils::CheckProductSubCategoryGroup(product->Templet, PackageGroup) &&
            std::ranges::find(ids, id) == ids.end())
            ids.push_back(id);
    }
    return CUtils::SortSubcategoty(ids);
}

CUtils::ShopProductList CUIGeneralShopNormal::TabProducts(const CUtils::ShopProductList& pageProducts,
                                                          int subCategoryID) {
    CUtils::ShopProductList listed;
    for (const auto& product : pageProducts) {
        if (product->Templet->ProductSubCategory == subCategoryID &&
            CUtils::CheckSelectedProductSubCategoryGroup(subCategoryID, product->Templet, PackageGroup))
            listed.push_back(product);
    }
    // False sorts before true, hence the negations. A buyable package without the new tag and with
    // order 5 has the key (false, true, 5) and comes before a new one that cannot be bought, with
    // order 1 and the key (true, false, 1).
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        return std::tuple(!CanBuyNow(*product), !CarriesNewTag(*product), product->Templet->Order);
    });
    return listed;
}

Shared<CShopProductData> CUIGeneralShopNormal::TimedProduct(const CUtils::ShopProductList& pageProducts,
                                                            int subCategoryID) {
    CUtils::ShopProductList tab;
    for (const auto& product : pageProducts)
        if (product->Templet->ProductSubCategory == subCategoryID) tab.push_back(product);
    // The table's order is not part of this key. Packages that tie keep the order of the page
    // list, so the result can differ from the first timed one in TabProducts.
    std::ranges::stable_sort(
        tab, {}, [](const auto& product) { return std::tuple(!CanBuyNow(*product), !CarriesNewTag(*product)); });
    // Given a sold out package with two hours left, a buyable one without a time and a buyable one
    // with five hours left, the last is chosen: it sorts before the sold out one, and the one
    // without a time is passed over.
    const auto timed = std::ranges::find_if(tab, [](const auto& product) {
        return IsPagePackage(*product->Templet) && product->RemainTime() > TimeSpan::Zero();
    });
    return timed == tab.end() ? nullptr : *timed;
}

void CUIGeneralShopNormal::OnCreated() {
    m_ScrollView_PackageTab->OnClickAction = Guard([this](const int& id) { OnClickShopSubTab(id); });
    m_ScrollView_PackageTab->GetTabName = [](int id) {
        const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id);
        // A sub-category without a record gets an empty tab name.
        return row ? row->Name() : std::string();
    };
    m_ScrollView_Package->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopNormal::Open(int targetProductID, bool manual) {
    GetNode()->SetActive(true);
    // The group cache is emptied before each refresh, so PageProducts starts its group checks
    // afresh.
    m_GroupsCurrentIDDic.clear();
    // All that depends on products waits for this callback; until then the page is active but
    // still holds its earlier lists.
    CShopManager::Instance()->RefreshProductList(manual, Guard([this, targetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
                                                     SetShopData(targetProductID);
                                                 }));
}

void CUIGeneralShopNormal::OnClose() {
    GetNode()->SetActive(false);
    m_CoCheckTime.Stop();
    m_ScrollView_PackageTab->Release();
    m_ScrollView_Package->Release();
    // Zero means that no tab is chosen, so the next opening starts on the first one again.
    m_SubTabIndex = 0;
}

void CUIGeneralShopNormal::SetShopData(int targetProductID) {
    UpdateTop();
    const std::vector<int> tabs = SubCategories(m_CurrentPageProductList);
    // A tab chosen earlier survives a second Open without a close. With tabs 4 and 7 and no choice
    // yet, 4 is taken; a target product in sub-category 7 then overrides it.
    if (m_SubTabIndex < 1) m_SubTabIndex = tabs.empty() ? 0 : tabs.front();
    if (targetProductID > 0) {
        // A product that is not on this page leaves the tab as it was.
        const auto target = std::ranges::find_if(m_CurrentPageProductList, [targetProductID](const auto& product) {
            return product->ProductID == targetProductID;
        });
        if (target != m_CurrentPageProductList.end()) m_SubTabIndex = (*target)->Templet->ProductSubCategory;
    }
    // The strip needs its tabs first, because SetShopProductPage selects one of them.
    m_ScrollView_PackageTab->SetData(tabs, false, true);
    SetShopProductPage(m_SubTabIndex);
}

void CUIGeneralShopNormal::OnClickShopSubTab(int subCategoryID) {
    m_SubTabIndex = subCategoryID;
    SetShopProductPage(subCategoryID);
}

void CUIGeneralShopNormal::SetShopProductPage(int subCategoryID) {
    m_Listed = TabProducts(m_CurrentPageProductList, subCategoryID);
    m_ScrollView_Package->SetData(m_Listed, false, true);
    m_ScrollView_PackageTab->SelectTab(subCategoryID);

    const auto timed = TimedProduct(m_CurrentPageProductList, subCategoryID);
    m_TextRemainTime->GetNode()->SetActive(bool(timed));
    // The running countdown is stopped first, as two of them would write to the same label in
    // turn.
    if (timed) CExtension::StopAndStartCoroutine(this, m_CoCheckTime, CoCheckRemainTIme(timed, m_TextRemainTime));
}

// The product is taken by value, so the routine keeps it alive across its waits even after the
// page's lists have been replaced.
Routine CUIGeneralShopNormal::CoCheckRemainTIme(Shared<CShopProductData> product, Handle<Text> label) {
    // When the sale ends the label keeps its last text.
    while (product->RemainTime() > TimeSpan::Zero()) {
        label->SetText(GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(product->RemainTime())));
        // The remaining time is read from the product again after each wait, so a late frame does
        // not add up to an error.
        co_await WaitSeconds(1);
    }
}

void CUIGeneralShopNormal::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    // The purchase gets the full product list from the last refresh, not just the packages on this
    // page or tab.
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}
