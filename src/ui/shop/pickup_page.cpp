/*
 * Fills a tabbed shop page with pick-up packages and keeps its list, countdown and purchases in
 * step. Open gathers the candidates, derives the tabs from them, drops what CheckProductGroupID
 * rejects and draws the chosen tab through SetShopProductList; a tab click enters at that same
 * point. m_CurrentProductList holds the packages of all tabs, m_CurrentPageProductList the sorted
 * ones of the drawn tab. A tap on a package goes to the shop manager; a tap on a custom one opens
 * a composing popup, after which the same list is drawn again.
 */
#include "ui/shop/pickup_page.h"

#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/text.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/shop/custom_package.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

namespace {

constexpr auto PickUpGroup = CUIEnums::PRODUCT_SUBCATEGORY_GROUP::CG_PACKAGE_PICKUP;

bool PickUpCarriesNewTag(const CShopProductData& product) {
    return std::ranges::count(product.TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
}

bool IsPickUpCustom(const CShopProductData& product) {
    return product.Templet->ProductCategory == PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE;
}

}  // namespace

CUtils::ShopProductList CUIGeneralShopPickUp::Candidates() {
    CUtils::ShopProductList candidates;
    for (const PRODUCT_CATEGORY category : {PRODUCT_CATEGORY::PC_PACKAGE, PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE}) {
        for (const auto& product : CShopManager::Instance()->GetProductList(category)) {
            // The null checks are made once, here: TabIDs, TabProducts and Open read Templet
            // without asking, so their input must have passed this filter.
            if (product && product->Templet && product->IsValidProduct() &&
                CUtils::CheckProductSubCategoryGroup(product->Templet, PickUpGroup))
                candidates.push_back(product);
        }
    }
    return candidates;
}

std::vector<int> CUIGeneralShopPickUp::TabIDs(const CUtils::ShopProductList& products) {
    std::vector<int> ids;
    for (const auto& product : products) ids.push_back(product->Templet->ProductSubCategory);
    // `unique` drops only equal neighbours, so the ids are sorted first: 7, 3, 7 becomes 3, 7, 7
    // and then 3, 7.
    std::ranges::sort(ids);
    ids.erase(std::ranges::unique(ids).begin(), ids.end());
    return ids;
}

CUtils::ShopProductList CUIGeneralShopPickUp::TabProducts(const CUtils::ShopProductList& products, int subCategoryID) {
    CUtils::ShopProductList listed;
    for (const auto& product : products)
        if (product->Templet->ProductSubCategory == subCategoryID) listed.push_back(product);
    // false sorts before true, so both tests are negated to bring buyable and then new packages to
    // the front. Rows equal in all three keys keep their incoming order.
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        return std::tuple(!product->IsBuyable(), !PickUpCarriesNewTag(*product), product->Templet->Order);
    });
    return listed;
}

Shared<CShopProductData> CUIGeneralShopPickUp::TimedProduct(const CUtils::ShopProductList& tabProducts) {
    Shared<CShopProductData> first;
    for (const auto& product : tabProducts) {
        // No time left also covers a package that is not on a timed sale. Of buyable packages with
        // 5 hours, 2 hours and zero left, the one with 2 hours is returned; null comes back when
        // none qualifies.
        if (product->RemainTime() <= TimeSpan::Zero() || !product->IsBuyable()) continue;
        if (!first || product->RemainTime() < first->RemainTime()) first = product;
    }
    return first;
}

void CUIGeneralShopPickUp::OnCreated() {
    m_ScrollView_PackageTab->OnClickAction = Guard([this](const int& id) { OnClickShopSubTab(id); });
    m_ScrollView_PackageTab->GetTabName = [](int id) {
        const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id);
        return row ? row->Name() : std::string();
    };
    m_ScrollView_Package->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
    m_ScrollView_Custom->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickCustomPackage(product); });
}

void CUIGeneralShopPickUp::Open(int targetProductID, bool) {
    GetNode()->SetActive(true);
    // Emptied on each opening, so that the chain steps are worked out again from the present
    // candidates.
    m_GroupsCurrentIDDic.clear();
    const auto target = CShopManager::Instance()->GetProductData(targetProductID);
    const CUtils::ShopProductList candidates = Candidates();
    const std::vector<int> tabs = TabIDs(candidates);
    m_ScrollView_PackageTab->SetData(tabs, false, true);
    // A page that has a tab chosen keeps it, whatever is asked for.
    if (m_SubTabIndex == 0) {
        // Index 0 means that no tab is chosen. Without a target the page opens on the lowest
        // sub-category id, since the tabs are sorted.
        if (target && target->Templet)
            m_SubTabIndex = target->Templet->ProductSubCategory;
        else
            m_SubTabIndex = tabs.empty() ? 0 : tabs.front();
    }
    m_CurrentProductList.clear();
    for (const auto& product : candidates)
        if (CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, candidates, product->Templet))
            m_CurrentProductList.push_back(product);
    SetShopProductList(m_SubTabIndex);
}

void CUIGeneralShopPickUp::Close() {
    GetNode()->SetActive(false);
    m_ScrollView_PackageTab->Release();
    m_ScrollView_Package->Release();
    // Back to no tab, so the next Open chooses afresh; a second Open without a Close in between
    // keeps the tab.
    m_SubTabIndex = 0;
}

void CUIGeneralShopPickUp::UpdateTop() { CUIGeneralShopPackagePageItem::UpdateTop(); }

void CUIGeneralShopPickUp::OnClickShopSubTab(int subCategoryID) {
    // A tap on the tab already drawn neither resets its list nor restarts the countdown.
    if (subCategoryID == m_SubTabIndex) return;
    m_SubTabIndex = subCategoryID;
    SetShopProductList(subCategoryID);
}

void CUIGeneralShopPickUp::SetShopProductList(int subCategoryID) {
    m_ScrollView_PackageTab->SelectTab(subCategoryID);
    // Kept as a member because CoCompose draws this same list again later.
    m_CurrentPageProductList = TabProducts(m_CurrentProductList, subCategoryID);
    SetProductScrollView(m_CurrentPageProductList, true);
    SetRemainTime(TimedProduct(m_CurrentPageProductList));
}

bool CUIGeneralShopPickUp::ShowsCustomList() const { return m_ScrollView_Custom->GetNode()->IsActive(); }

void CUIGeneralShopPickUp::SetProductScrollView(const CUtils::ShopProductList& products, bool reset) {
    // One custom package moves the whole tab to the custom list; an empty tab uses the package
    // list.
    const bool custom = std::ranges::any_of(products, [](const auto& product) { return IsPickUpCustom(*product); });
    m_ScrollView_Package->GetNode()->SetActive(!custom);
    m_ScrollView_Custom->GetNode()->SetActive(custom);
    (custom ? m_ScrollView_Custom : m_ScrollView_Package)->SetData(products, false, reset);
}

void CUIGeneralShopPickUp::SetRemainTime(const Shared<CShopProductData>& product) {
    m_TextRemainTime->GetNode()->SetActive(bool(product));
    if (!product || !GetNode()->IsActiveInTree()) return;
    // The former routine is stopped first, or two of them would write different times to the one
    // label.
    m_CoCheckTime.Stop();
    m_CoCheckTime = Run(CoCheckRemainTIme(product));
}

Routine CUIGeneralShopPickUp::CoCheckRemainTIme(Shared<CShopProductData> product) {
    // When the sale ends the label keeps its last text.
    while (product->RemainTime() > TimeSpan::Zero()) {
        // The time is asked for anew each round, so the label follows the product and does not
        // count down by itself.
        m_TextRemainTime->SetText(GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(product->RemainTime())));
        co_await WaitSeconds(1);
    }
}

void CUIGeneralShopPickUp::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    // The purchase is given the packages of all tabs, not just those of the drawn one.
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}

void CUIGeneralShopPickUp::OnClickCustomPackage(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet || !product->IsBuyable()) return;
    Run(CoCompose(product));
}

Routine CUIGeneralShopPickUp::CoCompose(Shared<CShopProductData> product) {
    const auto popup = CUIManager::Instance().GetUI<CUICustomPackagePopup>();
    if (!popup) co_return;
    // The routine waits here until the popup's own routine ends. The product is taken by value, so
    // it stays alive through the wait.
    co_await popup->Open(product);
    // Saved or bought, the tab is drawn again where it stood.
    SetProductScrollView(m_CurrentPageProductList, false);
}
