/*
 * Runs two shop pages that share a pattern: refresh the products, filter them by category, put the
 * buyable ones first and hand the list to a scroll view. The crystal page shows its whole
 * category, can scroll to a requested product and passes a tap on to the package purchase. The
 * limited page narrows its category to one sub-category and buys through a quantity popup and its
 * own request to the server. After that purchase it raises an event instead of redrawing itself.
 * In both pages a tap clears the flag that resets the list, and closing sets it again.
 */
#include "ui/shop/crystal_pages.h"
#include "ui/shop/product_buy_popup.h"

#include "assets/sound_manager.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

namespace {

// Products that can be bought move to the front; the stable partition keeps the incoming order
// within both halves.
void ListBuyableFirst(CUtils::ShopProductList& products) {
    std::ranges::stable_partition(products, [](const auto& product) { return product->IsBuyable(); });
}

}  // namespace

// Crystal page

CUtils::ShopProductList CUIGeneralShopEhter::PageProducts(const CUtils::ShopProductList& all,
                                                          CUtils::CurrentProductCache& cache) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        // The validity test comes first, so the record of an invalid product is not read here.
        if (!product->IsValidProduct() || product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_CRYSTAL) continue;
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    ListBuyableFirst(listed);
    return listed;
}

int CUIGeneralShopEhter::TargetPosition(const CUtils::ShopProductList& listed, int targetProductID) {
    if (targetProductID <= 0) return 0;
    const auto found = std::ranges::find_if(
        listed, [targetProductID](const auto& product) { return product->ProductID == targetProductID; });
    // The caller scrolls for positions above 0, so a missing target (-1) and a target already in
    // first place (0) both leave the list as it was drawn.
    return found == listed.end() ? -1 : int(found - listed.begin());
}

void CUIGeneralShopEhter::OnCreated() {
    m_ScrollView_Ether->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopEhter::Open(int targetProductID, bool manual) {
    GetNode()->SetActive(true);
    // Cleared before the refresh, so the listing in the callback begins with an empty group cache.
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(manual, Guard([this, targetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
                                                     SetShopData(targetProductID);
                                                 }));
}

void CUIGeneralShopEhter::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView_Ether->Release();
    m_bResetList = true;
}

void CUIGeneralShopEhter::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopEhter::SetShopData(int targetProductID) {
    UpdateTop();
    SetShopProductPage(TargetPosition(m_CurrentPageProductList, targetProductID));
}

void CUIGeneralShopEhter::SetShopProductPage(int position) {
    // The list is filled before the jump, because the position is an index into the products
    // handed over here.
    m_ScrollView_Ether->SetData(m_CurrentPageProductList, false, m_bResetList);
    // The product asked for is only shown: the player buys it with a tap of their own.
    if (position > 0) m_ScrollView_Ether->GotoCell(position, JumpOffset::Center, false, 1);
}

void CUIGeneralShopEhter::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    m_bResetList = false;
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}

// Limited crystal page

void CUIGeneralShopLimit::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

// Takes the smallest Order among the records that the products name. Products on 4, 9 and 4, with
// Order 20 for 4 and Order 10 for 9, give 9. An ID without a record does not compete, and the
// first one met wins a tie.
int CUIGeneralShopLimit::FirstSubCategory(const CUtils::ShopProductList& pageProducts) {
    std::vector<Row<CProductSubCategoryTemplet>> rows;
    for (const auto& product : pageProducts) {
        const int id = product->Templet->ProductSubCategory;
        if (id <= 0 || std::ranges::any_of(rows, [id](const auto& row) { return row->ID == id; })) continue;
        if (const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id)) rows.push_back(row);
    }
    // The minimum of an empty range is undefined, so the case without records has to return before
    // it.
    if (rows.empty()) return 0;
    return std::ranges::min(rows, {}, [](const auto& row) { return row->Order; })->ID;
}

CUtils::ShopProductList CUIGeneralShopLimit::SubCategoryProducts(const CUtils::ShopProductList& pageProducts,
                                                                 const CUtils::ShopProductList& all, int subCategoryID,
                                                                 CUtils::CurrentProductCache& cache) {
    CUtils::ShopProductList listed;
    for (const auto& product : pageProducts) {
        if (!product->IsValidProduct() || product->Templet->ProductSubCategory != subCategoryID) continue;
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    ListBuyableFirst(listed);
    return listed;
}

void CUIGeneralShopLimit::OnCreated() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
}

void CUIGeneralShopLimit::Open(bool manual) {
    GetNode()->SetActive(true);
    // The cache is used later, when the sub-category is narrowed down; the category list built in
    // the callback is not group-checked.
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(
        manual, Guard([this] {
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList.clear();
            for (const auto& product : m_CurrentProductList) {
                if (product->IsValidProduct() && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_LIMITCRYSTAL)
                    m_CurrentPageProductList.push_back(product);
            }
            ListBuyableFirst(m_CurrentPageProductList);
            SetShopData();
        }));
}

void CUIGeneralShopLimit::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView->Release();
    m_bResetList = true;
}

void CUIGeneralShopLimit::SetShopData() { SetShopProductPage(FirstSubCategory(m_CurrentPageProductList)); }

void CUIGeneralShopLimit::SetShopProductPage(int subCategoryID) {
    m_Listed = SubCategoryProducts(m_CurrentPageProductList, m_CurrentProductList, subCategoryID, m_GroupsCurrentIDDic);
    UpdateTop();
    m_ScrollView->SetData(m_Listed, false, m_bResetList);
}

void CUIGeneralShopLimit::OnClickItemSlot(const Shared<CShopProductData>& product) {
    // A product that fails the purchase check never opens the popup, and the scroll flag keeps its
    // value.
    if (!product || !product->Templet || !CShopManager::CheckBuy(product)) return;
    m_bResetList = false;
    CShopManager::Instance()->OnClickItemSlot({
        .m_ProductData = product,
        .m_ShopProductBuyPopupBuyEndCallBack =
            Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }),
    });
}

void CUIGeneralShopLimit::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    // A count of 0 ends the purchase without a message.
    if (count == 0 || !product) return;
    // Checked again with the chosen quantity, which was not known when the popup opened. Nothing
    // is sent to the server when this fails.
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    Run(CoBuyProductItem(product, count));
}

// The product is taken by value, so the coroutine holds its own reference while it waits; a
// reference parameter could dangle once the caller has returned.
Routine CUIGeneralShopLimit::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    const auto answer = co_await CNetwork::Request(CWebREQ_ShopBuy(product->ProductID, count));
    // Without an answer the popup stays open, and neither the sound nor the event follows.
    if (!answer) co_return;
    UpdateTop();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // The popup is looked up after the wait, as the player may have closed it in the meantime.
    if (const auto popup = CUIManager::Instance().FindOpen<CUIShopProductBuyPopup>()) popup->Close();
    if (!answer->ResultInfoList.empty()) {
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    }
    // The host lists the page again; the tap above keeps its scroll position.
    CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_END_CALLBACK);
}
