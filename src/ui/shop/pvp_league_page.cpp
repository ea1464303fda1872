/*
 * Fills the shop's arena page and starts purchases from it. Opening asks the shop manager to
 * refresh its products, keeps the valid PC_PVP ones, and then narrows them to the selected tab.
 * SetShopData settles which tab is selected, and SetShopProductPage lists its goods, as bundles
 * for league goods and as plain product cells otherwise. The three product lists run from wide to
 * narrow (everything, this page, this tab), and a tab click rebuilds only the narrowest. Clicks on
 * a product and on a bundle open different popups, but both roads end in BuyProductItem.
 */
#include "ui/shop/pvp_league_page.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/shop/event_page.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using GROUP = CUIEnums::PRODUCT_SUBCATEGORY_GROUP;

/// Those that can be bought now first, each part in the order given.
void BuyableFirst(CUtils::ShopProductList& products) {
    // The list is reordered in place and its entries are read without a null check, so callers
    // must pass products that exist.
    std::ranges::stable_partition(products, [](const auto& product) { return product->IsBuyable(); });
}

// An empty bundle, or one holding only null entries, counts as having nothing to buy, so its cell
// is dimmed and it sorts behind the others.
bool HasBuyable(const CUIPVPLeagueBundleData& bundle) {
    return std::ranges::any_of(bundle.m_ProductDataList,
                               [](const auto& product) { return product && product->IsBuyable(); });
}

// An id without a row gives NONE, which the page treats like any ordinary sub-category and shows
// in the plain product list.
GROUP GroupOf(int subCategoryID) {
    const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(subCategoryID);
    return row ? row->CategoryGroup : GROUP::NONE;
}

}  // namespace

// A bundle

void CUIPVPLeagueBundleScrollCell::UpdateContent(const CUIPVPLeagueBundleData& bundle) {
    // The cell is reused for different bundles, so each part is set or hidden on every call, also
    // when the bundle has no category row.
    m_data = bundle;
    const auto& row = m_data.m_CategoryData;
    GetNode()->SetName(row ? Format("Bundle{0}", row->ID) : std::string("Bundle"));
    m_TitleText->SetText(row ? row->Name() : std::string());

    for (const auto& slot : m_Product) slot->GetNode()->SetActive(false);
    // Slot i belongs to product i. A product without displayable goods leaves its own slot hidden
    // and the later ones do not move up: if the second of three has no goods, slots 0 and 2 show
    // and slot 1 stays empty. Products beyond the number of slots are not pictured, though they
    // still count for the button.
    for (size_t i = 0; i < m_Product.size() && i < m_data.m_ProductDataList.size(); ++i) {
        const auto& product = m_data.m_ProductDataList[i];
        if (!product || !product->Templet) continue;
        DisplayItemList goods;
        CUtilUI::GetDisplayItemsFromProduct(product->Templet, goods);
        if (goods.empty() || !goods.front()) continue;
        m_Product[i]->GetNode()->SetActive(true);
        m_Product[i]->SetData(goods.front());
        m_Product[i]->SetShowCount(goods.front()->m_nCount > 1);
    }

    const bool buyable = HasBuyable(m_data);
    const auto banner = row ? CResourceManager::Instance()->GetTexture(BundleNames::Tex_Shop,
                                                                       Format("T_Shop_League_Package_{0}", row->Order))
                            : nullptr;
    // A null banner is passed on as well, so that the cell does not keep the picture of the bundle
    // it showed before. The name comes from the row's Order, not its ID: Order 3 asks for
    // T_Shop_League_Package_3.
    m_ItemIamge->SetTexture(banner);
    m_ProductButton->SetInteractable(buyable);
    m_ProductButtonText->SetText(GetML(buyable ? "SYS_PVP_LISTCHECK" : "SYS_PURCHASE_COMPLETE"));
    m_DimObj->SetActive(!buyable);
}

// The page

void CUIGeneralShopPVPLeaugePageItem::OnCreated() {
    // The tab list is given only ids, so it needs this function to turn each into a caption. An id
    // without a row gets an empty caption.
    m_TabScroll->GetTabName = [](int id) {
        const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id);
        return row ? row->Name() : std::string();
    };
}

void CUIGeneralShopPVPLeaugePageItem::Open(bool, int targetProductID) {
    GetNode()->SetActive(true);
    m_TabScroll->OnClickAction = Guard([this](const int& id) { OnClickShopSubTab(id); });
    m_CommonShopScroll->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
    m_PVPScroll->OnClickAction = Guard([this](const CUIPVPLeagueBundleData& bundle) { OnClickBundle(bundle); });
    // The cache is shared by the tab list and the group check below. It is emptied before the
    // refresh so that choices made for an earlier product list do not carry over to the new one.
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(
        false, Guard([this, targetProductID] {
            // The full list is kept beside the page's own because the group check in
            // SetShopProductPage is handed all products, not just the arena's. Everything that
            // depends on the lists runs inside this callback, once the refresh has reported back.
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList.clear();
            for (const auto& product : m_CurrentProductList) {
                if (product->IsValidProduct() && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_PVP)
                    m_CurrentPageProductList.push_back(product);
            }
            BuyableFirst(m_CurrentPageProductList);
            SetShopData(targetProductID);
            UpdateTop();
        }));
}

std::vector<Row<CProductSubCategoryTemplet>> CUIGeneralShopPVPLeaugePageItem::TabRows(
    const CUtils::ShopProductList& products) {
    std::vector<Row<CProductSubCategoryTemplet>> rows;
    for (const auto& product : products) {
        const int id = product->Templet->ProductSubCategory;
        // Many products share a sub-category, so a row is added only the first time its id turns
        // up. Ids of zero or less stand for no tab.
        if (id <= 0 || std::ranges::any_of(rows, [id](const auto& row) { return row->ID == id; })) continue;
        if (const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id)) rows.push_back(row);
    }
    const auto league = [](const auto& row) { return row->CategoryGroup == GROUP::CG_PVP_LEAGUE; };
    // With ordinary rows A and B and league rows L1 and L2, the result is A, B and the first row
    // of CG_PVP_LEAGUE_GROUP. The group's row is added only if some league product was found, so
    // the tab does not appear without goods behind it.
    if (std::ranges::any_of(rows, league)) {
        std::erase_if(rows, league);
        const auto groups = ShopTables::Instance().GetProductSubCategoryTempletList(GROUP::CG_PVP_LEAGUE_GROUP);
        if (!groups.empty()) rows.push_back(groups.front());
    }
    std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->Order; });
    return rows;
}

void CUIGeneralShopPVPLeaugePageItem::SetShopData(int target) {
    const std::vector<int> tabs =
        CUIGeneralShopEventPageItem::GetSubCategoryIDList(TabRows(m_CurrentPageProductList), m_GroupsCurrentIDDic);
    const int first = tabs.empty() ? 0 : tabs.front();
    // A selection from an earlier opening survives as long as its tab is still offered; otherwise
    // the first tab is taken, or 0 when there are no tabs.
    if (m_SubTabIndex < 1 || std::ranges::find(tabs, m_SubTabIndex) == tabs.end()) m_SubTabIndex = first;
    m_TabScroll->SetData(tabs, false, true);
    SetShopProductPage(target);
}

void CUIGeneralShopPVPLeaugePageItem::OnClickShopSubTab(int subCategoryID) {
    m_SubTabIndex = subCategoryID;
    SetShopProductPage(0);
}

void CUIGeneralShopPVPLeaugePageItem::SetShopProductPage(int target) {
    if (target > 0) {
        const auto found = std::ranges::find_if(m_CurrentPageProductList,
                                                [target](const auto& product) { return product->ProductID == target; });
        if (found != m_CurrentPageProductList.end()) m_SubTabIndex = (*found)->Templet->ProductSubCategory;
    }
    std::vector<int> shown = {m_SubTabIndex};
    // The shared tab carries the group row's id, while the products carry the ids of the single
    // leagues. The one id therefore has to be replaced by those of all leagues, or no product
    // would match.
    if (GroupOf(m_SubTabIndex) == GROUP::CG_PVP_LEAGUE_GROUP) {
        shown.clear();
        for (const auto& row : ShopTables::Instance().GetProductSubCategoryTempletList(GROUP::CG_PVP_LEAGUE))
            shown.push_back(row->ID);
    }
    m_CurrentSubCategortProductList.clear();
    for (const auto& product : m_CurrentPageProductList) {
        if (product->IsValidProduct() &&
            std::ranges::find(shown, product->Templet->ProductSubCategory) != shown.end() &&
            CUtils::CheckProductGroupID(m_GroupsCurrentIDDic, m_CurrentProductList, product->Templet))
            m_CurrentSubCategortProductList.push_back(product);
    }
    // The page list was put in order when the page opened, but a tab click reuses it later.
    // Partitioning again moves down whatever has stopped being buyable since.
    BuyableFirst(m_CurrentSubCategortProductList);

    // An empty tab shows the ordinary list, empty.
    const GROUP kind = m_CurrentSubCategortProductList.empty()
                           ? GROUP::NONE
                           : GroupOf(m_CurrentSubCategortProductList.front()->Templet->ProductSubCategory);
    m_CommonShopScroll->GetNode()->SetActive(false);
    m_PVPScroll->GetNode()->SetActive(false);
    m_PVPImage->SetActive(false);
    // The first product can speak for the whole list, since a tab shows either one sub-category or
    // league sub-categories only.
    if (kind == GROUP::CG_PVP_LEAGUE) {
        m_PVPScroll->GetNode()->SetActive(true);
        m_PVPImage->SetActive(true);
        InitList(m_CurrentSubCategortProductList, m_bResetList, target);
    } else {
        m_CommonShopScroll->GetNode()->SetActive(true);
        m_CommonShopScroll->SetData(m_CurrentSubCategortProductList, false, m_bResetList);
        if (target > 0) {
            const auto found = std::ranges::find_if(m_CurrentSubCategortProductList, [target](const auto& product) {
                return product->ProductID == target;
            });
            // The list was handed to the scroll in this same order, so the position in the vector
            // is also the cell's index.
            if (found != m_CurrentSubCategortProductList.end())
                m_CommonShopScroll->GotoCell(int(found - m_CurrentSubCategortProductList.begin()));
        }
    }
    m_TabScroll->SelectTab(m_SubTabIndex);
    UpdateTop();
}

std::vector<CUIPVPLeagueBundleData> CUIGeneralShopPVPLeaugePageItem::Bundles(const CUtils::ShopProductList& products) {
    std::vector<CUIPVPLeagueBundleData> bundles;
    for (const auto& product : products) {
        if (!product || !product->Templet || !product->IsValidProduct() ||
            product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_PVP)
            continue;
        const int id = product->Templet->ProductSubCategory;
        // Reading m_CategoryData without a check relies on the rule kept below: a bundle is
        // created only with a row that was found.
        auto bundle =
            std::ranges::find_if(bundles, [id](const auto& listed) { return listed.m_CategoryData->ID == id; });
        if (bundle == bundles.end()) {
            const auto row = ShopTables::Instance().GetProductSubCategoryTemplet(id);
            if (!row) continue;
            bundle = bundles.insert(bundles.end(), CUIPVPLeagueBundleData{row, {}});
        }
        bundle->m_ProductDataList.push_back(product);
    }
    // Sorting comes after grouping, as a bundle's buyability depends on all its products. With
    // Orders 1, 2 and 3 and nothing left to buy in 3, the result is 2, 1, 3.
    std::ranges::stable_sort(bundles, [](const auto& a, const auto& b) {
        const bool buyableA = HasBuyable(a), buyableB = HasBuyable(b);
        if (buyableA != buyableB) return buyableA;
        return a.m_CategoryData->Order > b.m_CategoryData->Order;
    });
    return bundles;
}

void CUIGeneralShopPVPLeaugePageItem::InitList(const CUtils::ShopProductList& products, bool reset, int target) {
    const std::vector<CUIPVPLeagueBundleData> bundles = Bundles(products);
    m_PVPScroll->SetData(bundles, false, reset);
    if (target < 1) return;
    // The search runs over the sorted bundles that the scroll was given, because the cell to go to
    // is the bundle's position and not that of the product.
    const auto holds = std::ranges::find_if(bundles, [target](const auto& bundle) {
        return std::ranges::any_of(bundle.m_ProductDataList,
                                   [target](const auto& product) { return product->ProductID == target; });
    });
    if (holds != bundles.end()) m_PVPScroll->GotoCell(int(holds - bundles.begin()));
}

void CUIGeneralShopPVPLeaugePageItem::UpdateTop() {
    CUtils::ShopPopupBasicUpdateTop();
    const auto bar = CUIManager::Instance().m_UITopMenu;
    if (!bar) return;
    using enum TOPMENU_MASKTYPE;
    // The arena currencies take the stamina's place.
    bar->RemoveMaskTopMenu(TT_STAMINA, false);
    for (const auto type : {TT_PVP, TT_PVP_LEGUE, TT_PVP_REAL}) bar->AddMaskTopMenu(type, false);
    // One refresh follows the whole exchange of masks, after the stamina is removed and the arena
    // currencies are added.
    bar->Refresh();
}

void CUIGeneralShopPVPLeaugePageItem::OnClickItemSlot(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet || !CShopManager::CheckBuy(product)) return;
    m_bResetList = false;
    CShopManager::Instance()->OnClickItemSlot({
        .m_ProductData = product,
        .m_ShopProductBuyPopupBuyEndCallBack =
            Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }),
    });
}

void CUIGeneralShopPVPLeaugePageItem::OnClickBundle(const CUIPVPLeagueBundleData& bundle) {
    if (!bundle.m_CategoryData) return;
    const auto popup = CUIManager::Instance().GetUI<CUIItemSelectPopup>();
    if (!popup) return;
    popup->OpenLeague(bundle,
                      Guard([this](Shared<CShopProductData> product, int count) { BuyProductItem(product, count); }));
}

void CUIGeneralShopPVPLeaugePageItem::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    if (count == 0 || !product) return;
    // The count chosen in the popup is tested here again, because the click handlers checked the
    // product before any count was known. A count of zero ends silently, while a failed test tells
    // the player.
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    Run(CoBuyProductItem(product, count));
}

// The product is taken by value so that the routine owns its share while it is suspended; a
// reference parameter could outlive the caller's object. The top bar is updated through the
// callback handed to the buying routine.
Routine CUIGeneralShopPVPLeaugePageItem::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    co_await BuyShopPageProduct(std::move(product), count, [this] { UpdateTop(); });
}
