/*
 * Fills a shop page with the products of one category, split into tabs by sub-category, and
 * carries a purchase through from tap to reward. Opening refreshes the product list, and its
 * callback keeps the valid products of the category, derives the tabs from them and draws the
 * chosen tab. A tab change starts at that last step, working from the lists and the group cache
 * that the opening left behind. Tapping a product hands a callback to the shop manager, which
 * leads back here to an affordability check and then the purchase request. The end date goes
 * through a virtual method, so a derived page can show it elsewhere.
 */
#include "ui/shop/event_page.h"
#include "ui/shop/product_buy_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

namespace {

/// Those that can be bought now first, each part in the order given.
void BuyableFirst(CUtils::ShopProductList& products) {
    // The partition is stable, so the order within both halves survives: with B and D buyable, A B
    // C D becomes B D A C.
    std::ranges::stable_partition(
        products, [](const auto& product) { return product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::ENABLE; });
}

}  // namespace

void CUIGeneralShopEventPageItem::OnCreated() {
    m_ScrollView_PackageTab->OnClickAction = Guard([this](const int& id) { OnClickShopSubTab(id); });
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
}

void CUIGeneralShopEventPageItem::Open(int subTabIndex, int targetProductID, PRODUCT_CATEGORY category,
                                       Handle<CUIPolicyCommon> policyBar, bool manual) {
    CDebug::Log(Format("CUIGeneralShopEvent open {0} {1}", subTabIndex, targetProductID));
    GetNode()->SetActive(true);
    // The tab filter and the product filter share this cache, so it is emptied once per opening
    // and not on a tab change.
    m_GroupsCurrentIDDic.clear();
    m_eCategory = category;
    CShopManager::Instance()->RefreshProductList(
        manual, Guard([this, subTabIndex, targetProductID, policyBar = std::move(policyBar)] {
            m_PolicyCommon = policyBar;
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList.clear();
            for (const auto& product : m_CurrentProductList) {
                if (product->IsValidProduct() && product->Templet->ProductCategory == m_eCategory)
                    m_CurrentPageProductList.push_back(product);
            }
            BuyableFirst(m_CurrentPageProductList);
            SetShopData(subTabIndex, targetProductID);
        }));
}

// Setting the sub-tab back to 0 makes the next opening start on the first tab unless it asks for
// another. A host that hides the page without calling this keeps the selection.
void CUIGeneralShopEventPageItem::Close() {
    GetNode()->SetActive(false);
    m_ScrollView->Release();
    m_ScrollView_PackageTab->Release();
    m_bResetList = true;
    m_SubTabIndex = 0;
}

std::vector<int> CUIGeneralShopEventPageItem::GetSubCategoryIDList(
    const std::vector<Row<CProductSubCategoryTemplet>>& rows, CUtils::CurrentProductCache& cache) {
    std::vector<int> ids;
    for (const auto& row : rows) {
        const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(row->EventDungeonID);
        // Both conditions must hold for a tab to go: a timed event keeps its tab even when
        // cleared, and so does a row for which no event is found.
        if (event && event->AlwaysOpen() && CUtils::IsAllwaysEventAllClear(event, cache)) continue;
        ids.push_back(row->ID);
    }
    return ids;
}

void CUIGeneralShopEventPageItem::SetShopData(int subTab, int target) {
    std::vector<Row<CProductSubCategoryTemplet>> rows;
    for (const auto& product : m_CurrentPageProductList) {
        const int id = product->Templet->ProductSubCategory;
        // Products with sub-categories 3, 5, 3 and 0 give the rows 3 and 5: a repeated id adds
        // nothing, and an id of 0 or less belongs to no tab.
        if (id <= 0 || std::ranges::any_of(rows, [id](const auto& row) { return row->ID == id; })) continue;
        if (const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id)) rows.push_back(row);
    }
    // Rows of equal order stay as their products first appeared, and since buyable products were
    // moved to the front, those decide such ties.
    std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->Order; });
    const std::vector<int> tabs = GetSubCategoryIDList(rows, m_GroupsCurrentIDDic);
    const int first = tabs.empty() ? 0 : tabs.front();
    // A requested tab wins, otherwise the one already selected stays. With 7 selected, a request
    // for 0 keeps 7 and a request for 9 takes 9; with nothing selected, 0 gives the first tab.
    if (m_SubTabIndex < 1 || subTab > 0) m_SubTabIndex = subTab > 0 ? subTab : first;
    // The selected tab may have lost its products or its event since the last opening. Without any
    // tabs this yields 0, which lists no product.
    if (std::ranges::find(tabs, m_SubTabIndex) == tabs.end()) m_SubTabIndex = first;
    m_ScrollView_PackageTab->SetData(tabs, false, true);
    SetShopProductPage(target);
}

void CUIGeneralShopEventPageItem::OnClickShopSubTab(int subCategoryID) {
    m_SubTabIndex = subCategoryID;
    SetShopProductPage(0);
}

void CUIGeneralShopEventPageItem::SetShopProductPage(int target) {
    if (target > 0) {
        // This runs after the tab has been settled, so the sub-category of the target product
        // overrides the requested tab. An unknown target leaves the selection alone.
        const auto found = std::ranges::find_if(m_CurrentPageProductList,
                                                [target](const auto& product) { return product->ProductID == target; });
        if (found != m_CurrentPageProductList.end()) m_SubTabIndex = (*found)->Templet->ProductSubCategory;
    }
    m_CurrentSubCategortProductList.clear();
    // A product on no tab is never listed, not even when there is no tab to choose.
    for (const auto& product : m_CurrentPageProductList) {
        // The group check looks at the whole product list, not just this page's, and comes last so
        // that it runs for products of this tab alone.
        if (product->IsValidProduct() && product->Templet->ProductSubCategory > 0 &&
            product->Templet->ProductSubCategory == m_SubTabIndex &&
            CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, m_CurrentProductList, product->Templet))
            m_CurrentSubCategortProductList.push_back(product);
    }
    BuyableFirst(m_CurrentSubCategortProductList);

    const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(m_SubTabIndex);
    const auto event =
        row && row->EventDungeonID != 0 ? CShopManager::GetEventShopDungeonTemplet(row->EventDungeonID) : nullptr;
    // An always-open event, or a tab without an event, passes an empty text, so that the date of
    // the previously shown tab is not left standing.
    SetEndDate(event && event->EventDungeonType != EVENT_DUNGEON_TYPE::EDT_ALWAYS_EVENT
                   ? GetML("SYS_EVENT_DUNGEON_ENDDATE", event->EndDateTime.ToString("yyyy.MM.dd"))
                   : std::string());
    UpdateTop();
    // The reset flag holds from creation or closing until a product that passes the purchase check
    // is tapped.
    m_ScrollView->SetData(m_CurrentSubCategortProductList, false, m_bResetList);
    if (target > 0) {
        const auto found = std::ranges::find_if(m_CurrentSubCategortProductList,
                                                [target](const auto& product) { return product->ProductID == target; });
        // The cell index is the place in the list just handed over, so the jump has to follow
        // SetData: the third product is cell 2.
        if (found != m_CurrentSubCategortProductList.end())
            m_ScrollView->GotoCell(int(found - m_CurrentSubCategortProductList.begin()), JumpOffset::Center, false);
    }
    // Selected last, because the target product may have changed the tab after the tabs were set.
    m_ScrollView_PackageTab->SelectTab(m_SubTabIndex);
}

void CUIGeneralShopEventPageItem::SetEndDate(const std::string& text) {
    if (!m_PolicyCommon) return;
    m_PolicyCommon->Init();
    if (!text.empty()) m_PolicyCommon->SetEndTime(text);
}

void CUIGeneralShopEvent::SetEndDate(const std::string& text) {
    m_TextRemainTime->GetNode()->SetActive(!text.empty());
    if (!text.empty()) m_TextRemainTime->SetText(text);
}

void CUIGeneralShopEventPageItem::UpdateTop() {
    CUtils::ShopPopupBasicUpdateTop();
    const auto bar = CUIManager::Instance().m_UITopMenu;
    if (!bar) return;
    std::vector<ASSET_TYPE> assets;
    for (const auto& product : m_CurrentSubCategortProductList) {
        const ASSET_TYPE asset = CUtilUI::GetAssetTypeByProductBuyType(product->Templet->ProductBuyType);
        // Several products may share a currency; its asset is added to the bar once, and the bar
        // is refreshed after all of them are in.
        if (std::ranges::find(assets, asset) != assets.end()) continue;
        assets.push_back(asset);
        bar->AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(asset), false);
    }
    bar->Refresh();
}

void CUIGeneralShopEventPageItem::OnClickItemSlot(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet || !CShopManager::CheckBuy(product)) return;
    m_bResetList = false;
    CShopManager::Instance()->OnClickItemSlot(
        CShopBuyDatas::CShopBuyDataForItemSlotBuilder()
            .SetProductData(product)
            .SetShopProductBuyPopupBuyEndCallBack(
                Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }))
            .Build());
}

void CUIGeneralShopEventPageItem::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    if (count == 0 || !product) return;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    Run(CoBuyProductItem(product, count));
}

// The product is taken by value so that the routine holds its own share while it waits for the
// server. A failed purchase request ends it before the popup is closed or the sound played.
Routine CUIGeneralShopEventPageItem::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    const auto answer = co_await CNetwork::Request(CWebREQ_ShopBuy(product->ProductID, count));
    if (!answer) co_return;
    const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
    // A package's purchase reads the shop again first; when that fails the request road has said so, and the page
    // stops there.
    if (category == PRODUCT_CATEGORY::PC_GROWPACKAGE || category == PRODUCT_CATEGORY::PC_PACKAGE)
        if (!co_await CNetwork::Request(CWebREQ_ShopInfo())) co_return;

    UpdateTop();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // The buy popup is closed before the reward window opens.
    if (const auto popup = CUIManager::Instance().FindOpen<CUIShopProductBuyPopup>()) popup->Close();
    if (!answer->ResultInfoList.empty()) {
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    }
    // Sent even when the answer lists no rewards, but not after a failed request.
    CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_END_CALLBACK);
}
