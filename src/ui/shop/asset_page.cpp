/*
 * Shows the shop goods sold for in-game currencies, one category at a time, and starts their
 * purchase. Opening the page filters and sorts the shop's products once, settles which category to
 * show and fills the tab strip; each category is then cut from that page list. League goods are
 * grouped into bundles with their own scroll, while other categories use the ordinary one.
 * Purchases from both come together in one method, which checks the count and runs the purchase as
 * a coroutine. The strip must have its data before a tab is selected, since selection is an index
 * into that data.
 */
#include "ui/shop/asset_page.h"

#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/text.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "ui/controls/toggle.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/pvp_league_page.h"
#include "ui/shop/shop_cells.h"

#include <algorithm>

namespace {

bool HasBuyableProduct(const CUIPVPLeagueBundleData& bundle) {
    return std::ranges::any_of(bundle.m_ProductDataList,
                               [](const auto& product) { return product && product->IsBuyable(); });
}

template <class List>
int PositionOf(const List& list, int productID) {
    // Null entries are passed over but still count towards the position, so the result can serve
    // as a cell index.
    const auto found = std::ranges::find_if(
        list, [productID](const auto& product) { return product && product->ProductID == productID; });
    return found == list.end() ? -1 : int(found - list.begin());
}

}  // namespace

// The category strip

void CUIShopCategoryTabScrollCell::UpdateContent(const PRODUCT_CATEGORY& category) {
    // The red dot below is worked out from this list, so it has to be fetched first.
    m_ProductList = CShopManager::Instance()->GetProductList(category);
    GetNode()->SetName(std::string(EnumName(category)));
    m_TabToggle->m_nIndex = int(category);
    m_TitleText->SetText(CSystemString::GetProductCategoryName(category));
    m_RedDotObj->SetActive(
        std::ranges::any_of(m_ProductList, [](const auto& product) { return product && product->CheckRedDot(); }));
    // A cell is reused for other categories, so its toggle must be set again for the category it
    // now shows.
    UpdateSelection();
}

void CUIShopCategoryTabScrollCell::UpdateSelection() { m_TabToggle->SetToggleOn(IsSelected()); }

void CUIShopCategoryTabScrollCell::OnClickTab(bool on) {
    // A tab being switched off also reports here, and must not count as a tap.
    if (on) OnCellClick();
}

void CUIShopCategoryTabScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    m_TabToggleGroup->SetAllOff(false);
    // Cleared before the new entries go in, because the old index would mark whichever category
    // now stands at that place.
    m_CurrentSelectedIndex = -1;
    CUIReuseScrollView<PRODUCT_CATEGORY>::SetData(std::move(entries), fillEmpty, reset);
}

void CUIShopCategoryTabScrollView::InitializeCell(Handle<CUIReuseCell<PRODUCT_CATEGORY>> cell) {
    CUIReuseScrollView<PRODUCT_CATEGORY>::InitializeCell(cell);
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get()))
        select->IsSelectFunc = Guard([this](int dataIndex) { return dataIndex == m_CurrentSelectedIndex; });
}

void CUIShopCategoryTabScrollView::SelectTab(PRODUCT_CATEGORY category) {
    const auto& data = *CellData();
    const auto found = std::ranges::find(data, category);
    // A category that is not in the strip gives -1, which matches no cell and makes `MoveTab` skip
    // the jump.
    m_CurrentSelectedIndex = found == data.end() ? -1 : int(found - data.begin());
    UpdateCellsSelection();
}

void CUIShopCategoryTabScrollView::MoveTab() {
    if (m_CurrentSelectedIndex >= 0) GotoCell(m_CurrentSelectedIndex, JumpOffset::First, false);
    RefreshCells();
}

// The league bundles

namespace GeneralShopAssetPVPLeague {

std::vector<CUIPVPLeagueBundleData> CUIGeneralShopAssetPVPLeague::Bundles(const CUtils::ShopProductList& products) {
    std::vector<CUIPVPLeagueBundleData> bundles;
    std::vector<int> dropped;
    for (const auto& product : products) {
        // Goods of other categories are passed over, so the caller may hand in a mixed list.
        if (!product || !product->Templet || product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_PVP_LEAGUE)
            continue;
        const int id = product->Templet->ProductSubCategory;
        auto bundle =
            std::ranges::find_if(bundles, [id](const auto& listed) { return listed.m_CategoryData->ID == id; });
        if (bundle == bundles.end()) {
            const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id);
            // Without a row there is neither a name for the league nor an order to sort by, so its
            // products are left out. Bundles in the list therefore have a row, which the search
            // above and the sort below rely on.
            if (!row) continue;
            // Inserting may move the whole vector, so the iterator is taken anew from `insert`.
            bundle = bundles.insert(bundles.end(), CUIPVPLeagueBundleData{row, {}});
        }
        bundle->m_ProductDataList.push_back(product);
    }
    // With A of order 3 sold out, and B of order 1 and C of order 2 still buyable, the result is
    // C, B, A. Equal bundles stay in the order first met.
    std::ranges::stable_sort(bundles, [](const auto& a, const auto& b) {
        const bool buyableA = HasBuyableProduct(a), buyableB = HasBuyableProduct(b);
        if (buyableA != buyableB) return buyableA;
        return a.m_CategoryData->Order > b.m_CategoryData->Order;
    });
    return bundles;
}

void CUIGeneralShopAssetPVPLeague::Open(const CUtils::ShopProductList& products, bool reset, int targetProductID,
                                        BuyCallback onBuy) {
    // Stored because the purchase comes later: the tap handler passes it to the popup when a
    // bundle is opened.
    m_OnBuy = std::move(onBuy);
    m_Scroll->OnClickAction = Guard([this](const CUIPVPLeagueBundleData& bundle) {
        if (!bundle.m_CategoryData) return;
        if (const auto popup = CUIManager::Instance().GetUI<CUIItemSelectPopup>()) popup->OpenLeague(bundle, m_OnBuy);
    });
    const std::vector<CUIPVPLeagueBundleData> bundles = Bundles(products);
    m_Scroll->SetData(bundles, false, reset);
    if (targetProductID < 1) return;
    const auto holds = std::ranges::find_if(bundles, [targetProductID](const auto& bundle) {
        return PositionOf(bundle.m_ProductDataList, targetProductID) >= 0;
    });
    // The scroll was given this same list, so the position in it is also the cell's index.
    if (holds != bundles.end()) m_Scroll->GotoCell(int(holds - bundles.begin()), JumpOffset::Center, false);
}

}  // namespace GeneralShopAssetPVPLeague

// The page

const std::vector<PRODUCT_CATEGORY> CUIGeneralShopAsset::CATEGORY_LIST = {
    PRODUCT_CATEGORY::PC_NORMAL,     PRODUCT_CATEGORY::PC_FRIENDSHIP,  PRODUCT_CATEGORY::PC_PVP,
    PRODUCT_CATEGORY::PC_PIECE,      PRODUCT_CATEGORY::PC_MEMORY_STAR, PRODUCT_CATEGORY::PC_REMAINS,
    PRODUCT_CATEGORY::PC_WORLD_BOSS, PRODUCT_CATEGORY::PC_TOWER,       PRODUCT_CATEGORY::PC_ADVENTURE_LICENSE,
    PRODUCT_CATEGORY::PC_PVP_LEAGUE,
};

void CUIGeneralShopAsset::OnCreated() {
    m_TabScrollView->OnClickAction = Guard([this](const PRODUCT_CATEGORY& category) { OnClickShopSubTab(category); });
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
}

void CUIGeneralShopAsset::Open(PRODUCT_CATEGORY category, int targetProductID) {
    GetNode()->SetActive(true);
    // 0 means that the caller has no wish, and the category held by the page stays.
    const bool chosen = int(category) > 0;
    if (chosen) m_ProductCategory = category;
    m_TargetProductID = targetProductID;
    // The cache must not outlive one opening, as the product on sale in a group may have changed.
    // It is filled again here and shared with `CategoryProducts`.
    m_GroupsCurrentIDDic.clear();

    const CShopManager& shop = *CShopManager::Instance();
    m_CurrentProductList = shop.GetProductList();
    m_CurrentPageProductList.clear();
    for (const auto& product : m_CurrentProductList) {
        // The group check is given the full list, not the part kept so far, since other members of
        // the group may come later.
        if (product->IsValidProduct() &&
            CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, m_CurrentProductList, product->Templet))
            m_CurrentPageProductList.push_back(product);
    }
    std::ranges::stable_sort(m_CurrentPageProductList, {}, [](const auto& product) {
        // `false` sorts before `true`, so the negation puts buyable products first; within each
        // half the lower `Order` leads.
        return std::pair(!product->IsBuyable(), product->Templet->Order);
    });
    // Comes after the category argument is taken, so a known product overrides it.
    if (const auto target = shop.GetProductData(targetProductID); target && target->Templet)
        m_ProductCategory = target->Templet->ProductCategory;

    std::vector<PRODUCT_CATEGORY> tabs;
    for (const auto tab : CATEGORY_LIST) {
        if (!CNoticeManager::Instance()->IsShopLocked(tab)) tabs.push_back(tab);
    }
    // A locked category has no tab, even when a product asked for lies in it. The first open tab
    // is shown instead, and the product is then not found there, so nothing is centred.
    if (std::ranges::find(tabs, m_ProductCategory) == tabs.end())
        m_ProductCategory = tabs.empty() ? PRODUCT_CATEGORY::PC_NORMAL : tabs.front();
    m_TabScrollView->SetData(tabs, false, m_bResetList);
    // Has to follow the strip's `SetData`, which clears the selection, and precede `MoveTab`,
    // which needs it.
    SetShopProductPage(m_ProductCategory);
    if (chosen) m_TabScrollView->MoveTab();
}

void CUIGeneralShopAsset::Close() {
    m_TabScrollView->Release();
    m_ScrollView->Release();
    // The next opening with a category of 0 therefore starts from the normal goods, not from the
    // tab last seen.
    m_ProductCategory = PRODUCT_CATEGORY::PC_NORMAL;
    m_TargetProductID = 0;
    m_bResetList = true;
    GetNode()->SetActive(false);
}

void CUIGeneralShopAsset::OnClickShopSubTab(PRODUCT_CATEGORY category) {
    if (category == m_ProductCategory) return;
    // A purchase may have left the flag false to keep the list as it was; a different category
    // starts with a reset.
    m_bResetList = true;
    SetShopProductPage(category);
}

CUtils::ShopProductList CUIGeneralShopAsset::CategoryProducts(const CUtils::ShopProductList& listed,
                                                              const CUtils::ShopProductList& all,
                                                              PRODUCT_CATEGORY category,
                                                              CUtils::CurrentProductCache& groups) {
    CUtils::ShopProductList products;
    for (const auto& product : listed) {
        if (product->IsValidProduct() && product->Templet->ProductCategory == category &&
            CUtils::CheckProductGroupID(groups, all, product->Templet))
            products.push_back(product);
    }
    // League goods go by ascending ID, so 7, 3, 5 become 3, 5, 7, and `Bundles` keeps that order
    // inside each bundle and puts buyable bundles first itself. For other categories the partition
    // keeps the given order within each half: A sold out, B, C become B, C, A.
    if (category == PRODUCT_CATEGORY::PC_PVP_LEAGUE)
        std::ranges::stable_sort(products, {}, [](const auto& product) { return product->ProductID; });
    else
        std::ranges::stable_partition(products, [](const auto& product) { return product->IsBuyable(); });
    return products;
}

void CUIGeneralShopAsset::SetShopProductPage(PRODUCT_CATEGORY category) {
    const bool league = category == PRODUCT_CATEGORY::PC_PVP_LEAGUE;
    m_ScrollView->GetNode()->SetActive(!league);
    m_PVPLeague->GetNode()->SetActive(league);
    m_TabScrollView->SelectTab(category);
    // The category is passed on because `m_ProductCategory` still holds the previous one until the
    // end of this method.
    UpdateTop(category);

    const CUtils::ShopProductList products =
        CategoryProducts(m_CurrentPageProductList, m_CurrentProductList, category, m_GroupsCurrentIDDic);
    if (league) {
        m_PVPLeague->Open(products, m_bResetList, m_TargetProductID,
                          Guard([this](Shared<CShopProductData> product, int count) {
                              // Set before the purchase, so that a later fill of the lists does
                              // not reset them. For ordinary goods `OnClickItemSlot` does this at
                              // the tap.
                              m_bResetList = false;
                              BuyProductItem(product, count);
                          }));
    } else {
        m_ScrollView->SetData(products, false, m_bResetList);
        // The target is kept until the page closes or is opened again, so coming back to its tab
        // centres it once more.
        if (const int index = PositionOf(products, m_TargetProductID); m_TargetProductID > 0 && index >= 0)
            m_ScrollView->GotoCell(index, JumpOffset::Center, false);
    }
    m_ProductCategory = category;
}

std::vector<TOPMENU_MASKTYPE> CUIGeneralShopAsset::TopCounters(PRODUCT_CATEGORY category, bool demiurge) {
    using enum TOPMENU_MASKTYPE;
    using enum PRODUCT_CATEGORY;
    switch (category) {
        case PC_FRIENDSHIP: return {TT_FRIENDSHIP};
        case PC_PIECE: return {TT_CHARACTER_PIECE};
        case PC_PVP:
        case PC_PVP_LEAGUE: return {TT_PVP, TT_PVP_LEGUE};
        case PC_MEMORY_STAR: return {TT_MEMORY_STAR};
        // Kept apart from the default case so that the demiurge counter is not added here.
        case PC_REMAINS: return {};
        case PC_WORLD_BOSS: return {CUtilUI::GetTopMenuTypeByAssetType(ASSET_TYPE::AT_WORLD_BOSS_COIN)};
        case PC_TOWER: return {CUtilUI::GetTopMenuTypeByAssetType(ASSET_TYPE::AT_RESEARCH)};
        case PC_ADVENTURE_LICENSE: return {CUtilUI::GetTopMenuTypeByAssetType(ASSET_TYPE::AT_ADVENTURE_LICENSE)};
        case PC_EVENT_1:
        case PC_EVENT_2:
        case PC_ALWAYS_EVENT_1: {
            // The coins of the events of that shop that are open now.
            std::vector<TOPMENU_MASKTYPE> coins;
            for (const auto& chapter : EventDungeonTables::Instance().GetOpenedEventDungeonChapterTemplets(category))
                coins.push_back(CUtilUI::GetTopMenuTypeByAssetType(chapter->AssetType));
            return coins;
        }
        default: return demiurge ? std::vector{TT_DEMIURGE} : std::vector<TOPMENU_MASKTYPE>{};
    }
}

void CUIGeneralShopAsset::UpdateTop(PRODUCT_CATEGORY category) {
    // Puts up the shop's basic bar first; the changes below are made on top of it.
    CUtils::ShopPopupBasicUpdateTop();
    const auto bar = CUIManager::Instance().m_UITopMenu;
    if (!bar) return;
    using enum TOPMENU_MASKTYPE;
    // The remains keep the basic bar as it is; the goods of a currency show that currency in place of the stamina.
    if (category == PRODUCT_CATEGORY::PC_REMAINS) return;
    // Looks at the whole page, not just this category, so one such product under another tab is
    // enough to show the counter where `TopCounters` falls to its default.
    const bool demiurge = std::ranges::any_of(m_CurrentPageProductList, [](const auto& product) {
        return product->Templet->ProductBuyType == PRODUCT_BUY_TYPE::PBT_DEMIURGE;
    });
    const std::vector<TOPMENU_MASKTYPE> counters = TopCounters(category, demiurge);
    // The world boss, tower and adventure licence categories are not in this list: their counter
    // is added while the stamina stays.
    const bool ownCurrency = category == PRODUCT_CATEGORY::PC_FRIENDSHIP || category == PRODUCT_CATEGORY::PC_PIECE ||
                             category == PRODUCT_CATEGORY::PC_PVP || category == PRODUCT_CATEGORY::PC_PVP_LEAGUE ||
                             category == PRODUCT_CATEGORY::PC_MEMORY_STAR;
    if (ownCurrency) bar->RemoveMaskTopMenu(TT_STAMINA, false);
    for (const auto type : counters) {
        // An asset type may have no counter of its own, which is skipped here.
        if (type != TT_NONE) bar->AddMaskTopMenu(type, false);
    }
    bar->Refresh();
}

void CUIGeneralShopAsset::OnClickItemSlot(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet || !CShopManager::CheckBuy(product)) return;
    // Set at the tap, before the popup is answered, so it holds even when nothing is bought in the
    // end.
    m_bResetList = false;
    CShopManager::Instance()->OnClickItemSlot(
        CShopBuyDatas::CShopBuyDataForItemSlotBuilder()
            .SetProductData(product)
            .SetShopProductBuyPopupBuyEndCallBack(
                Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }))
            .Build());
}

void CUIGeneralShopAsset::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    // A count of 0 buys nothing and ends without a message, unlike a count that cannot be paid
    // for.
    if (count == 0 || !product) return;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    Run(CoBuyProductItem(product, count));
}

// The product is taken by value because the coroutine may outlast the caller's reference; its
// frame then keeps the product alive.
Routine CUIGeneralShopAsset::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    // The category is read when the callback runs, so the top bar matches the tab shown then, even
    // if it was changed during the purchase.
    co_await BuyShopPageProduct(std::move(product), count, [this] { UpdateTop(m_ProductCategory); });
}
