/*
 * Fills three shop pages, each in the same sequence: Open refreshes the product list, and the
 * callback keeps the whole list, filters it into the page's own and draws that. Two pages pair a
 * strip of tabs with one pooled banner; the third lays its offers out in a scroll list. A tap on a
 * tab becomes an index, which picks both the selected tab and the banner, while a purchase carries
 * the whole product list and not just the page's. The group cache is cleared before each
 * filtering, because the filter passes it from product to product.
 */
#include "ui/shop/banner_pages.h"

#include "assets/resource_manager.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/text.h"
#include "ui/dialogs/content_schedulers.h"
#include "ui/framework/progress_bar_group.h"
#include "ui/framework/top_menu.h"
#include "ui/shop/buy_count_reward.h"
#include "ui/shop/package_banner.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

namespace {

// Gives the position of the first product with this ID, or -1 when the list has none. Each entry
// is dereferenced, so the list must hold no null; the PageProducts filters drop those beforehand.
int IndexOf(const CUtils::ShopProductList& list, int productID) {
    const auto found =
        std::ranges::find_if(list, [productID](const auto& product) { return product->ProductID == productID; });
    return found == list.end() ? -1 : int(found - list.begin());
}

// Shared end of all three pages' buy handlers. A null product is ignored, so no purchase is
// started for it.
void BuyPackage(const Shared<CShopProductData>& product, const CUtils::ShopProductList& all) {
    if (!product) return;
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder().SetProductData(product).SetProductList(all).Build());
}

}  // namespace

// The strip of products

std::string CUIShopTabScrollCell::TabName(const CShopProductData& product) {
    if (const auto banner = ShopTables::Instance().GetProductBannerTempletByProductID(product.ProductID))
        return banner->TabNameID();
    // A product with neither a banner row nor a template gets an empty name.
    return product.Templet ? product.Templet->ProductSubText() : std::string();
}

void CUIShopTabScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    // Stored before anything else because UpdateSelection reads it. A null product is stored too,
    // but the cell's texts and marks then stay as they were.
    m_CurrentProductData = product;
    if (!product) return;
    GetNode()->SetName(std::to_string(product->ProductID));
    m_TitleText->SetText(TabName(*product));
    m_RedDotObj->SetActive(product->CheckRedDot());
    UpdateSelection();
}

// Runs when the cell is filled and again when the strip's selection changes. The two frames are
// optional, so a cell without them still clears the "New" mark. Only a selected cell whose product
// is still new goes past the return, which keeps the save from being repeated at each redraw.
void CUIShopTabScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    if (m_NormalObject) m_NormalObject->SetActive(!selected);
    if (m_SelectObject) m_SelectObject->SetActive(selected);
    if (!selected || !m_CurrentProductData || !m_CurrentProductData->IsNewProduct) return;
    // Seen once chosen: the mark goes, here and in the list of products seen that outlives the run.
    const auto seen = CUtils::TakeNewFlags({m_CurrentProductData});
    // Asked again after the flags were taken, since the dot drawn in UpdateContent was worked out
    // while the product still counted as new.
    m_RedDotObj->SetActive(m_CurrentProductData->CheckRedDot());
    if (seen) CUtils::SaveSeenProducts(*seen);
}

void CUIShopTabScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    // An index from the previous entries would point at some other product in the new ones. It is
    // cleared before the base class takes the entries, so that a cell filled during that call does
    // not find itself selected, which would also take away its product's "New".
    m_CurrentSelectedIndex = -1;
    CUIReuseScrollView<Shared<CShopProductData>>::SetData(std::move(entries), fillEmpty, reset);
}

void CUIShopTabScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CShopProductData>>> cell) {
    CUIReuseScrollView<Shared<CShopProductData>>::InitializeCell(cell);
    // The test reads m_CurrentSelectedIndex at the time it is asked, so it is set once per cell
    // and follows every later SelectTab. A cell that does not implement IReuseCellSelect is left
    // without it.
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get()))
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectedIndex; });
}

// Must follow SetData, which drops the selection. A product that is not in the strip gives -1, so
// no tab matches and all are drawn unselected.
void CUIShopTabScrollView::SelectTab(const Shared<CShopProductData>& product) {
    const auto& data = *CellData();
    const auto found = std::ranges::find(data, product);
    m_CurrentSelectedIndex = found == data.end() ? -1 : int(found - data.begin());
    UpdateCellsSelection();
}

// The banner of the chosen product

void ShopBannerSlot::Show(const Shared<CShopProductData>& product, const Handle<Node>& parent,
                          std::function<void(Shared<CShopProductData>)> onBuy) {
    // The old banner goes back first, before the checks, so the slot holds at most one and ends up
    // empty when the product is null or no prefab is found.
    Return();
    if (!product) return;
    m_Banner = CResourceManager::Instance()->GetPrefabObject<CUIPackageBanner>(
        RESOURCE_TYPE::RT_UI_PACKAGE, CUIPackageBanner::TemplateName(product->ProductID));
    if (!m_Banner) return;
    const Handle<Node> node = m_Banner->GetNode();
    // A pooled node may still carry the placement of its last use, so parent, scale, position and
    // size are all set anew. A size delta of 0 makes the rect exactly as large as the area its
    // anchors span.
    node->SetParent(parent, false);
    node->SetActive(true);
    node->SetLocalScale({1, 1, 1});
    if (const auto rect = RectTransform::Of(node)) {
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    m_Banner->SetData(product);
    m_Banner->ClickBuyAction = std::move(onBuy);
}

// May be called at any time: an empty slot returns at once, and the handle is cleared at the end
// so the same banner is not handed back twice.
void ShopBannerSlot::Return() {
    if (!m_Banner) return;
    m_Banner->Release();
    // The callback belongs to the page that showed the banner; left in place, it would stay with
    // the object inside the pool.
    m_Banner->ClickBuyAction = {};
    CResourceManager::Instance()->ReturnObject(m_Banner->GetNode(), RESOURCE_TYPE::RT_UI_PACKAGE, true);
    m_Banner = nullptr;
}

// The recommended products as banners

CUtils::ShopProductList CUIGeneralShopRecommend::PageProducts(const CUtils::ShopProductList& all,
                                                              CUtils::CurrentProductCache& cache) {
    // The template is checked for null before its category is read, and the sort below relies on
    // that check. The group test comes last, so the cache is consulted only for products that
    // passed everything else.
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (!product || !product->Templet || !product->IsValidProduct() ||
            product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_RECOMMEND)
            continue;
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    // False sorts before true, hence the negations. A buyable new product of Order 9 has the key
    // (false, false, 9), a buyable older one of Order 5 (false, true, 5), and a new one that
    // cannot be bought, of Order 1, (true, false, 1); they are listed in just that sequence. Equal
    // keys keep the order of the shop's list.
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        const bool isNew = std::ranges::count(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
        return std::tuple(!product->IsBuyable(), !isNew, product->Templet->Order);
    });
    return listed;
}

// Adds up purchases and not products: counts of 2, 0 and 3 give 5. An empty page gives 0.
int CUIGeneralShopRecommend::TotalBuyCount(const CUtils::ShopProductList& pageProducts) {
    int total = 0;
    for (const auto& product : pageProducts) total += product->BuyCount;
    return total;
}

void CUIGeneralShopRecommend::OnCreated() {
    m_ScrollView_ShopTab->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickShopProduct(product); });
}

void CUIGeneralShopRecommend::UpdateTop() { CUIGeneralShopPackagePageItem::UpdateTop(); }

// The page is made visible at once, but its contents change only when the refresh calls back. The
// target ID is captured by value because the callback may run after this method has returned.
void CUIGeneralShopRecommend::Open(int nTargetProductID, bool bManual) {
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(
        bManual, Guard([this, nTargetProductID] {
            // Cleared apart from the assignment, so that without a scheduler the list is empty
            // instead of holding the rewards of an earlier opening.
            m_ReceivedBonusRewardIDList.clear();
            if (const auto scheduler = CPlayer::UIDataScheduler().GetScheduler<CUIGeneralShopDataScheduler>(
                    UI_DATA_SCHEDULE::GENERAL_SHOP))
                m_ReceivedBonusRewardIDList = scheduler->GetReciveDataList();
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList = PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
            SetShopData(nTargetProductID);
        }));
}

void CUIGeneralShopRecommend::SetShopData(int nTargetProductID) {
    // The cache has done its work once PageProducts has run; the drawing below uses only the
    // finished lists.
    m_GroupsCurrentIDDic.clear();
    UpdateTop();
    m_ScrollView_ShopTab->SetData(m_CurrentPageProductList, false, true);
    // The bar's keys are appended one by one, so it is cleared first. Each key is the purchase
    // count of one bonus row, and the slider is set only after all of them are in place.
    m_ProgressBarGroup->ClearData();
    const int total = TotalBuyCount(m_CurrentPageProductList);
    for (const auto row : ShopTables::Instance().GetProductBuyBonusRewardTemplets(SHOP_TAB_TYPE::PACKAGE))
        m_ProgressBarGroup->m_Keys.push_back(row->BuyCount);
    // The same total feeds the reward cells, the text and the bar, so the three agree.
    m_ScrollView_BuyBonusReward->SetData(
        CUIShopBuyBonusRewardScrollView::CellDatas(SHOP_TAB_TYPE::PACKAGE, m_ReceivedBonusRewardIDList, total), false,
        true);
    m_RecommandTotalBuyCountText->SetText(GetML("SYS_SHOP_RECOMMEND_BONUS_COUNT", total));
    m_ProgressBarGroup->SetSlider(total);
    // With products 11, 12 and 13, a target of 13 gives index 2; a target of 99 is not found, and
    // -1 is raised to 0. Without a target the tab chosen last is kept, and SetShopProductPage
    // checks that it still fits the list.
    if (nTargetProductID > 0) m_SubTabIndex = std::max(0, IndexOf(m_CurrentPageProductList, nTargetProductID));
    SetShopProductPage(m_SubTabIndex);
}

void CUIGeneralShopRecommend::SetShopProductPage(int nIndex) {
    // With no product there is nothing to choose and no banner to show.
    if (nIndex < 0 || size_t(nIndex) >= m_CurrentPageProductList.size()) return m_PackageBannerBoard.Return();
    const auto& product = m_CurrentPageProductList[size_t(nIndex)];
    m_ScrollView_ShopTab->SelectTab(product);
    m_PackageBannerBoard.Show(product, m_PackageRootObj,
                              Guard([this](Shared<CShopProductData> bought) { OnClickPackageItemSlot(bought); }));
}

// The strip reports a product while the page works with positions, so the product is looked up
// among the strip's entries. One that is no longer there is ignored.
void CUIGeneralShopRecommend::OnClickShopProduct(const Shared<CShopProductData>& product) {
    const auto& tabs = *m_ScrollView_ShopTab->CellData();
    const auto found = std::ranges::find(tabs, product);
    if (found != tabs.end()) OnClickShopSubTab(int(found - tabs.begin()));
}

void CUIGeneralShopRecommend::OnClickShopSubTab(int index) {
    // Remembered so that another Open without a target shows the same tab, until OnClose sets it
    // back to 0.
    m_SubTabIndex = index;
    SetShopProductPage(index);
}

void CUIGeneralShopRecommend::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    BuyPackage(product, m_CurrentProductList);
}

void CUIGeneralShopRecommend::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView_BuyBonusReward->Release();
    m_ScrollView_ShopTab->Release();
    m_SubTabIndex = 0;
}

// The grow packages as banners

CUtils::ShopProductList CUIGeneralShopPackageMissionBanner::PageProducts(const CUtils::ShopProductList& all,
                                                                         CUtils::CurrentProductCache& cache) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (!product || !product->Templet || !product->IsValidProduct() ||
            product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_GROWPACKAGE)
            continue;
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    // Sorted by Order alone, so a package keeps its place in the strip after it has been bought.
    std::ranges::stable_sort(listed, {}, [](const auto& product) { return product->Templet->Order; });
    return listed;
}

void CUIGeneralShopPackageMissionBanner::OnCreated() {
    m_ScrollView_ShopMissionTab->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickMissionShopProduct(product); });
}

void CUIGeneralShopPackageMissionBanner::Open(int nTargetProductID, bool bManual) {
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    // Both lists are rebuilt inside the callback, after the refresh, and the page's list before
    // SetShopData, which draws from it.
    CShopManager::Instance()->RefreshProductList(bManual, Guard([this, nTargetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
                                                     SetShopData(nTargetProductID, false);
                                                 }));
}

void CUIGeneralShopPackageMissionBanner::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopPackageMissionBanner::SetShopData(int nTargetProductID, bool) {
    UpdateTop();
    m_ScrollView_ShopMissionTab->SetData(m_CurrentPageProductList, false, true);
    if (nTargetProductID > 0) m_SubTabIndex = std::max(0, IndexOf(m_CurrentPageProductList, nTargetProductID));
    SetShopProductPage(m_SubTabIndex);
}

void CUIGeneralShopPackageMissionBanner::SetShopProductPage(int nIndex) {
    if (nIndex < 0 || size_t(nIndex) >= m_CurrentPageProductList.size()) return;
    const auto& product = m_CurrentPageProductList[size_t(nIndex)];
    m_ScrollView_ShopMissionTab->SelectTab(product);
    // Brings the chosen tab into view, which matters when a target product lies outside the
    // visible part of the strip. The index is valid there because the strip was filled from this
    // same page list.
    m_ScrollView_ShopMissionTab->GotoCell(nIndex, JumpOffset::Center, false);
    m_PackageBannerBoard.Show(product, m_PackageMissionBannerRootObj,
                              Guard([this](Shared<CShopProductData> bought) { OnClickPackageItemSlot(bought); }));
}

void CUIGeneralShopPackageMissionBanner::OnClickShopSubTab(int index) {
    m_SubTabIndex = index;
    SetShopProductPage(index);
}

void CUIGeneralShopPackageMissionBanner::OnClickMissionShopProduct(const Shared<CShopProductData>& product) {
    const auto& tabs = *m_ScrollView_ShopMissionTab->CellData();
    const auto found = std::ranges::find(tabs, product);
    if (found != tabs.end()) OnClickShopSubTab(int(found - tabs.begin()));
}

void CUIGeneralShopPackageMissionBanner::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    BuyPackage(product, m_CurrentProductList);
}

void CUIGeneralShopPackageMissionBanner::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView_ShopMissionTab->Release();
    m_SubTabIndex = 0;
}

// The offers that the lobby does not show

CUtils::ShopProductList CUIGeneralShopPackagePopup::PageProducts(const CUtils::ShopProductList& all,
                                                                 CUtils::CurrentProductCache& groups) {
    // An offer must also be purchasable according to the popup package manager. One without a
    // banner row stays on the page, as only a row with ShowLobbyIcon set rules it out.
    const CPopupPackageManager& offers = CPopupPackageManager::Instance();
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (!product || !product->Templet || !product->IsValidProduct() ||
            product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_POPUP ||
            !offers.IsPurchasable(product->ProductID))
            continue;
        const auto banner = ShopTables::Instance().GetProductBannerTempletByProductID(product->ProductID);
        if (banner && banner->ShowLobbyIcon) continue;
        if (CUtils::CheckProductGroupID(groups, all, product->Templet)) listed.push_back(product);
    }
    return listed;
}

// Works on its own copy, so the caller's list keeps its order. An offer that can be bought with
// Order 7 has the key (false, 7) and precedes a sold one with Order 2, whose key is (true, 2).
CUtils::ShopProductList CUIGeneralShopPackagePopup::Sorted(CUtils::ShopProductList products) {
    std::ranges::stable_sort(
        products, {}, [](const auto& product) { return std::pair(!product->IsBuyable(), product->Templet->Order); });
    return products;
}

void CUIGeneralShopPackagePopup::OnCreated() {
    m_ScrollView_Popup->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopPackagePopup::Open(int nTargetProductID, bool bManual) {
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(bManual, Guard([this, nTargetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
                                                     SetShopData(nTargetProductID);
                                                 }));
}

void CUIGeneralShopPackagePopup::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopPackagePopup::SetShopData(int nTargetProductID) {
    UpdateTop();
    // With no offer the list is left as it stood.
    if (m_CurrentPageProductList.empty()) return;
    // The target is looked up in the sorted order, because SetShopProductPage sorts the same list
    // the same way and reads the index as a position in that result. A missing target, or none at
    // all, leads to the first offer.
    const int index = nTargetProductID > 0 ? IndexOf(Sorted(m_CurrentPageProductList), nTargetProductID) : -1;
    SetShopProductPage(std::max(0, index));
}

void CUIGeneralShopPackagePopup::SetShopProductPage(int nIndex) {
    // Kept as a member so that Listed reports exactly what the scroll list was given.
    m_Listed = Sorted(m_CurrentPageProductList);
    m_ScrollView_Popup->SetData(m_Listed, false, true);
    m_ScrollView_Popup->GotoCell(nIndex, JumpOffset::Center, false);
}

void CUIGeneralShopPackagePopup::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    BuyPackage(product, m_CurrentProductList);
}

void CUIGeneralShopPackagePopup::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView_Popup->Release();
}
