/*
 * Runs the contents shop window: a strip of tabs and one page for the chosen tab. Each product
 * refresh rebuilds the product list by tab, and the lock checks, red dots and choice of tab all
 * read that list. Open refreshes first, then picks a tab and opens the window; Init builds the
 * strip and selects the tab as if it had been tapped. Selecting does not draw at once: it asks for
 * another refresh, whose callback draws the page. Events from purchases and claims enter the same
 * path.
 */
#include "ui/shop/contents_shop.h"

#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/costume_preview.h"
#include "ui/shop/event_page.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/pvp_league_page.h"
#include "ui/shop/support_survey.h"

#include <algorithm>

namespace {

// The key of this window's row in the category group table. The title, the strip's categories and
// the grouping of the products all come from that row.
constexpr std::string_view ContentsShopName = "CUIContentsShop";

Row<CProductCategoryGroupTemplet> ContentsShopGroup() {
    return ShopTables::Instance().GetProductCategoryGroupTemplet(ContentsShopName);
}

}  // namespace

// Walks the tabs in list order from the wanted one to the first that is not locked. With tabs A, B
// and C, wanting a locked B gives C if C is free. If the rest are all locked, the last one is
// returned; a wanted tab that is not in the list comes back unchanged.
SHOP_TAB_TYPE CUIContentsShop::UnlockedTab(SHOP_TAB_TYPE wanted, const CUtils::ProductsByTab& tabs) {
    bool passed = false;
    for (const auto& [tab, products] : tabs) {
        if (!passed && tab != wanted) continue;
        passed = true;
        wanted = tab;
        if (!CUtils::CheckShopTabLocked(tab, tabs)) break;
    }
    return wanted;
}

// Locks are not looked at here, only whether the tab has an entry. Locked tabs are dealt with
// later, when the strip is built and the page is chosen.
SHOP_TAB_TYPE CUIContentsShop::OpeningTab(SHOP_TAB_TYPE wanted, const CUtils::ProductsByTab& tabs) {
    if (tabs.contains(wanted)) return wanted;
    return tabs.empty() ? SHOP_TAB_TYPE::PACKAGE : tabs.begin()->first;
}

std::pair<std::vector<SHOP_TAB_TYPE>, int> CUIContentsShop::StripTabs(const std::vector<PRODUCT_MAIN_CATEGORY>& mains,
                                                                      SHOP_TAB_TYPE wanted,
                                                                      const CUtils::ProductsByTab& tabs) {
    const CShopManager& shop = *CShopManager::Instance();
    std::vector<SHOP_TAB_TYPE> shown;
    // Stays -1 when the wanted tab is missing from the strip, for instance because it is locked;
    // the caller then takes the first tab.
    int position = -1;
    for (const PRODUCT_MAIN_CATEGORY main : mains) {
        for (const SHOP_TAB_TYPE tab : shop.m_MainCategoryShopTabTypeListDic.ValueOr(main)) {
            if (CUtils::CheckShopTabLocked(tab, tabs)) continue;
            if (tab == SHOP_TAB_TYPE::EVENT_ALWAYS && CUtils::CheckShopTabAllProductsBought(tab, tabs)) continue;
            // Read before the tab is added, so the size is the index it will get: with two tabs
            // already shown, the wanted one lands at 2.
            if (tab == wanted) position = int(shown.size());
            shown.push_back(tab);
        }
    }
    return {shown, position};
}

TextHash CUIContentsShop::GetWindowNameID() {
    const auto group = ContentsShopGroup();
    return group ? Symbol::GetCustomHashCode(group->CategoryNameID) : TextHash{};
}

void CUIContentsShop::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

// Every choice of a tab starts its page on the first sub tab, so the sub type asked for is not kept.
void CUIContentsShop::Open(SHOP_TAB_TYPE tab, [[maybe_unused]] int subType) {
    // A closed window asks for data only, since opening it draws the page anyway.
    ReqProductData(true, !IsOpen, Guard([this, tab] {
                       m_eShopTabType = OpeningTab(tab, m_ProductListByTypeDic);
                       // A window already open is not opened a second time; its opening step is
                       // run directly to rebuild the strip.
                       if (IsOpen) return OnOpen();
                       OpenUI();
                   }));
}

void CUIContentsShop::OpenProduct(SHOP_TAB_TYPE tab, int productID) {
    // Set before the refresh starts, because the page drawn from its callback reads it.
    m_nTargetProductID = productID;
    Open(tab, 0);
}

bool CUIContentsShop::ReqProductData(bool manual, bool dataOnly, std::function<void()> then) {
    return CShopManager::Instance()->RefreshProductList(
        manual, Guard([this, dataOnly, then] {
            // The order matters: the list is rebuilt first, so both the page and the follow-up
            // step work with the new products.
            m_ProductListByTypeDic = CShopManager::Instance()->SetProductListByType(ContentsShopGroup());
            // The window may have been closed while the request was running, so this is checked
            // when the answer comes, not when it is sent.
            if (!dataOnly && IsOpen) SetShopData();
            if (then) then();
        }));
}

void CUIContentsShop::OnOpen() {
    CUIWindow::OnOpen();
    // OnOpen also runs on a window that is already open, and the flag keeps it from being attached
    // twice and handling each event twice.
    if (!m_bAttached) CUIManager::Instance().AttachEvent(this);
    m_bAttached = true;
    Init();
}

void CUIContentsShop::OnClose() {
    if (m_bAttached) CUIManager::Instance().DetachEvent(this);
    m_bAttached = false;
}

void CUIContentsShop::Init() {
    const auto group = ContentsShopGroup();
    // Done before the early return below, so that the title is set again after a costume preview
    // too.
    if (const auto bar = CUIManager::Instance().m_UITopMenu)
        bar->SetTitle(m_eColorTopMenu, group ? GetML(group->CategoryNameID) : std::string());
    // Back from a costume's preview: the page stays as the player left it.
    if (m_bMoveCostume) {
        m_bMoveCostume = false;
        return;
    }
    if (!group) return;

    // The strip holds the tabs of every main category; the wanted tab is looked for in all of them before the
    // first one stands in for it, so that a tab of a later category can be opened at all.
    auto [tabs, position] = StripTabs(group->ProductMainCategoryList, m_eShopTabType, m_ProductListByTypeDic);
    std::vector<CUIGeneralShopSubProductScrollData> entries;
    for (const SHOP_TAB_TYPE tab : tabs) {
        // The cells are given functions, not values: they ask for dot and selection whenever they
        // are drawn, so updating the cells is enough to show a change.
        entries.push_back({
            .m_eShopTabType = tab,
            .m_OnClickAction = Guard([this](int chosen) { OnClickShopTab(chosen); }),
            .m_IsNotiFunc = Guard([this](SHOP_TAB_TYPE asked) { return IsNoti(asked); }),
            .m_IsNewFunc = {},
            .m_IsSelectFunc = Guard([this](SHOP_TAB_TYPE asked) { return IsSelect(asked); }),
        });
    }
    if (!entries.empty()) {
        if (position == -1) position = 0;
        // Forced, because the first tab shown is often the current one already, and an ordinary
        // tap on the current tab does nothing; no page would be drawn.
        OnClickShopTab(int(entries[size_t(position)].m_eShopTabType), true);
        m_SubTabScrollView->SetData(entries, false, true);
        // Scrolling has to wait until the list has its entries.
        if (position != 0) m_SubTabScrollView->GotoCell(position);
    }
    CheckNoti();
}

void CUIContentsShop::OnClickShopTab(int tab, bool force) {
    if (!force && SHOP_TAB_TYPE(tab) == m_eShopTabType) return;
    m_eShopTabType = SHOP_TAB_TYPE(tab);
    m_nSubTabIndex = -1;
    m_SubTabScrollView->UpdateCells();
    SetShopPage(m_eShopTabType, 0);
}

void CUIContentsShop::SetShopPage(SHOP_TAB_TYPE tab, int subTab) {
    // The tab may move on to a later one here if the chosen one is locked, so the member can
    // differ from what was tapped.
    m_eShopTabType = UnlockedTab(tab, m_ProductListByTypeDic);
    m_nSubTabIndex = subTab;
    // The page is drawn by the refresh callback, after the product list has been rebuilt.
    ReqProductData(false, false);
}

void CUIContentsShop::SetShopData() {
    CUtils::ShopPopupBasicUpdateTop();
    SetProductPage();
    CheckNoti();
    // The target product counts for one drawing only. Kept longer, it would be passed on again at
    // each later refresh.
    m_nTargetProductID = 0;
}

void CUIContentsShop::SetProductPage() {
    using enum SHOP_TAB_TYPE;
    using enum PRODUCT_CATEGORY;
    // All pages are hidden first, since the branches below open one at most. The pages checked for
    // null are optional in this window; the first three are required.
    m_CommonPageItem->GetNode()->SetActive(false);
    m_EventPageItem->GetNode()->SetActive(false);
    m_PVPLeaugePageItem->GetNode()->SetActive(false);
    if (m_PopupPackagePageItem) m_PopupPackagePageItem->GetNode()->SetActive(false);
    if (m_CostumePageItem) m_CostumePageItem->GetNode()->SetActive(false);
    if (m_ResearchPageItem) m_ResearchPageItem->GetNode()->SetActive(false);
    // The event pages keep the policy bar themselves.
    if (m_PolicyCommon && m_eShopTabType != EVENT && m_eShopTabType != EVENT_ALWAYS) {
        m_PolicyCommon->Init();
        m_PolicyCommon->GetNode()->SetActive(m_eShopTabType != COSTUME && m_eShopTabType != COSTUME_PACKAGE);
    }
    static const std::map<SHOP_TAB_TYPE, PRODUCT_CATEGORY> CommonTabs = {
        {NORMAL, PC_NORMAL},
        {CRYSTAL, PC_CRYSTAL},
        {GOODS, PC_GOODS},
        {LIMITCRYSTAL, PC_LIMITCRYSTAL},
        {PAID_CRYSTAL, PC_PAID_CRYSTAL},
        {FRIENDSHIP, PC_FRIENDSHIP},
        {PIECE, PC_PIECE},
        {MEMORY_STAR, PC_MEMORY_STAR},
        {REMAINS, PC_REMAINS},
        {WORLD_BOSS, PC_WORLD_BOSS},
        {TOWER, PC_TOWER},
        {ADVENTURE_LICENSE, PC_ADVENTURE_LICENSE},
    };
    // A tab whose page this window does not hold leaves the page area empty, with the policy bar.
    if (const auto common = CommonTabs.find(m_eShopTabType); common != CommonTabs.end())
        return m_CommonPageItem->Open({common->second}, m_nTargetProductID, false);
    // Both event tabs share one page and differ in the category it starts from. The policy bar is
    // passed along so that the page can handle it.
    if (m_eShopTabType == EVENT)
        return m_EventPageItem->Open(m_nSubTabIndex, m_nTargetProductID, PC_EVENT_1, m_PolicyCommon, false);
    if (m_eShopTabType == PVP) return m_PVPLeaugePageItem->Open(true, m_nTargetProductID);
    if (m_eShopTabType == RESEARCH && m_ResearchPageItem) return m_ResearchPageItem->Open();
    if (m_eShopTabType == EVENT_ALWAYS)
        return m_EventPageItem->Open(m_nSubTabIndex, m_nTargetProductID, PC_ALWAYS_EVENT_1, m_PolicyCommon, false);
    static const std::map<SHOP_TAB_TYPE, PRODUCT_CATEGORY> PackageTabs = {
        {POPUP, PC_POPUP},
        {TRANSCENDENT_PACK, PC_TRANSCENDENT_PACK},
    };
    // The page is part of the condition, so a window without it runs through to the end and opens
    // nothing.
    if (const auto package = PackageTabs.find(m_eShopTabType); package != PackageTabs.end() && m_PopupPackagePageItem)
        return m_PopupPackagePageItem->Open(package->second, m_nTargetProductID, false);
    static const std::map<SHOP_TAB_TYPE, PRODUCT_CATEGORY> CostumeTabs = {
        {COSTUME, PC_COSTUME},
        {COSTUME_PACKAGE, PC_COSTUME_PACKAGE},
    };
    if (const auto costume = CostumeTabs.find(m_eShopTabType); costume != CostumeTabs.end() && m_CostumePageItem)
        m_CostumePageItem->Open(costume->second, m_nTargetProductID, false);
}

void CUIContentsShop::CheckNoti() {
    CUtils::GetShopTabNoti(m_ProductListByTypeDic, m_ShopTabTypeIsNotiDic);
    // A strip that is not on screen is skipped; its cells ask for their dots when they are next
    // drawn.
    if (m_SubTabScrollView->GetNode()->IsActiveInTree()) m_SubTabScrollView->UpdateCells();
}

bool CUIContentsShop::IsNoti(SHOP_TAB_TYPE tab) {
    // Cells can ask before the dots have been worked out, as when Init fills the strip ahead of
    // its CheckNoti, so an empty map is filled here on demand.
    if (m_ShopTabTypeIsNotiDic.empty()) CUtils::GetShopTabNoti(m_ProductListByTypeDic, m_ShopTabTypeIsNotiDic);
    const auto found = m_ShopTabTypeIsNotiDic.find(tab);
    return found != m_ShopTabTypeIsNotiDic.end() && found->second;
}

void CUIContentsShop::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        // Redraws from the products at hand, whereas a purchase or a claimed bonus below fetches
        // the list again first.
        case IEventType::UI_CUIPACKAGELEVEL_REWARD: return SetShopData();
        case IEventType::UI_CUISHOPBUY_END_CALLBACK:
        case IEventType::WEB_SHOP_BUY_BONUS_REWARD_RECIVED: ReqProductData(true, false); return;
        // Cleared first so that no dot of the former state is carried over into the new one.
        case IEventType::UI_CUISHOPBUY_CHECKREDDOT: m_ShopTabTypeIsNotiDic.clear(); return CheckNoti();
        case IEventType::UI_COSTUMEPREVIEW_CELL_CLICK: {
            if (args.size() < 2) return;
            const auto product = EventArg<Shared<CShopProductData>>(args, 0);
            const int costumeID = EventArg<int>(args, 1);
            const int productID = product ? product->ProductID : 0;
            // The preview opens only once the costume's bundles are ready. The ids are therefore
            // copied out of the event, whose arguments may be gone by then.
            return CUtils::EnsureCostumeTestBundles(costumeID, Guard([this, costumeID, productID] {
                                                        // Makes the next Init stop early, so that coming
                                                        // back from the preview does not rebuild the strip
                                                        // and jump to another page.
                                                        m_bMoveCostume = true;
                                                        m_nTargetProductID = productID;
                                                        CUIManager::Instance().GetUI<CUICostumePreviewMain>()->Open(
                                                            costumeID, 0);
                                                        // The target is set only around the opening of the
                                                        // preview, so the next drawing of a shop page does
                                                        // not go to this costume.
                                                        m_nTargetProductID = 0;
                                                    }));
        }
        default: return;
    }
}
