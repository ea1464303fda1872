/*
 * Runs the general shop window: it sorts products into main categories and tabs, shows one page
 * for the chosen tab and carries a purchase on the common page from tap to reward. Control goes
 * from Open through a product refresh to OnOpen, then through OnClickMainCategory, OnClickShopTab
 * and SetShopPage to a second refresh, whose callback draws the page in SetShopData. The product
 * map, the current tab and the target product are shared along that path, and the map has to be
 * filled before tabs are judged locked, sold out or new. A finished purchase is announced by a
 * notification, which HandleEvent turns into another refresh.
 */
#include "ui/shop/general_shop.h"

#include "account/help_desk_manager.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/display/asset_names.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window_part.h"
#include "ui/growth/costume_preview.h"
#include "ui/shop/crystal_pages.h"
#include "ui/shop/custom_package.h"
#include "ui/shop/event_page.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/shop/grow_package.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/pvp_league_page.h"
#include "ui/shop/shop_cells.h"
#include "ui/shop/subscribe.h"
#include "ui/shop/support_survey.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

constexpr std::string_view GeneralShopName = "CUIGeneralShop";

template <class T>
bool Holds(const std::vector<T>& list, T value) {
    return std::ranges::find(list, value) != list.end();
}

/// Detached from the window, which is not yet shown when it holds the back key off.
Routine ReleaseBackKeyLater(Handle<Object> blocker) {
    // Open registers the block on the same node just before starting this routine, and the release
    // names that node again.
    co_await WaitRealSeconds(0.2f);
    CUIManager::Instance().ReleaseBackBlockWindow(blocker);
}

// The row can be missing. OnOpen then shows an empty title and no main tabs, and GetWindowNameID
// returns an empty hash.
Row<CProductCategoryGroupTemplet> GeneralShopGroup() {
    return ShopTables::Instance().GetProductCategoryGroupTemplet(GeneralShopName);
}

}  // namespace

// Policy strip

void CUIPolicyCommon::Init() {
    // Brings the strip back to its starting state: panels closed, buttons shown, end time hidden.
    // The strip is shared between tabs, so without this an end time set for the item exchange
    // would stay in place of the buttons on the next tab.
    Show(m_OrderCancellationPopupObject, false);
    Show(m_JapanPolicyPopupObject1, false);
    Show(m_JapanPolicyPopupObject2, false);
    Show(m_ButtonRootObject, true);
    const bool korean = CPlayer::IsKoreaUser();
    const bool japanese = CPlayer::IsJapanUserWithNationKR();
    Show(m_WithdrawalObject, korean);
    Show(m_ProbButton, korean);
    Show(m_buttonJapan1, japanese);
    Show(m_buttonJapan2, japanese);
    if (m_RemainTimeText) m_RemainTimeText->GetNode()->SetActive(false);
}

// The text takes the place of the buttons. It has to be called after Init, which would hide the
// text again; a strip that has no text field keeps its buttons.
void CUIPolicyCommon::SetEndTime(const std::string& text) {
    if (!m_RemainTimeText) return;
    m_RemainTimeText->GetNode()->SetActive(true);
    m_RemainTimeText->SetText(text);
    Show(m_ButtonRootObject, false);
}

// A panel placed in the layout is preferred. Without one, the text behind `key` goes to the policy
// popup, and if that popup cannot be had either, nothing happens.
void CUIPolicyCommon::ShowOrTell(const Handle<Node>& panel, const char* key) {
    if (panel) return panel->SetActive(true);
    if (const auto popup = CUIManager::Instance().GetUI<CUIPolicyInfoPopup>()) popup->Open(GetML(key));
}

// The text is read at opening, so m_InfoStr must be set before the window opens.
void CUIPolicyInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_InfoText->SetText(m_InfoStr);
}

void CUIPolicyCommon::OnClickProb() {
    // Until the help desk is initialised a tap does nothing.
    if (CHelpDeskManager::Instance()->IsInit())
        CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_SHOP_PROB);
}

// Policy bar

void CUIPolicyBar::Init() {
    // Each button is optional in the layout, so each is tested before its visibility is set. The
    // two country checks are independent: a player who matches neither sees none of these buttons.
    if (m_buttonProb) m_buttonProb->SetActive(CPlayer::IsKoreaUser());
    const bool japanese = CPlayer::IsJapanUserWithNationKR();
    if (m_buttonJapan1) m_buttonJapan1->SetActive(japanese);
    if (m_buttonJapan2) m_buttonJapan2->SetActive(japanese);
}

void CUIPolicyBar::OnClickProb() {
    if (CHelpDeskManager::Instance()->IsInit())
        CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_SHOP_PROB);
}

void CUIPolicyBar::OnClickJapanPolicyBtn1() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIPolicyInfoPopup>())
        popup->Open(GetML("SYS_PAYMENT_POLICY_JPN_DESC"));
}

void CUIPolicyBar::OnClickJapanPolicyBtn2() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIPolicyInfoPopup>())
        popup->Open(GetML("SYS_COMMERCIAL_POLICY_JPN_DESC"));
}

// Tab strip

std::string CUIGeneralShopSubProductScrollCell::TabNameKey(SHOP_TAB_TYPE tab) {
    // The enumerator's name becomes part of the text key: the tab PACKAGE asks for
    // SYS_SHOP_TAP_TYPE_PACKAGE. A new tab therefore needs a text under the matching key.
    return Format("SYS_SHOP_TAP_TYPE_{0}", EnumName(tab));
}

// The selection, the red dot and the new badge are asked through callbacks each time the content
// is set, not stored in the data. A redraw of the cells is thus enough to show a changed state. A
// callback that is not set counts as false.
void CUIGeneralShopSubProductScrollCell::UpdateContent(const CUIGeneralShopSubProductScrollData& data) {
    m_Data = data;
    GetNode()->SetName(std::string(EnumName(data.m_eShopTabType)));
    const std::string name = GetML(TabNameKey(data.m_eShopTabType));
    for (const auto& label : m_NameTexts) label->SetText(name);
    const bool isNew = data.m_IsNewFunc && data.m_IsNewFunc(data.m_eShopTabType);
    // The badge is built the first time this cell shows a new tab and kept from then on. When the
    // cell later shows a tab that is not new, the badge is just hidden.
    if (isNew && !m_NewObject) m_NewObject = CUIGeneralShop::CreateNewBadge(GetNode());
    if (m_NewObject) m_NewObject->SetActive(isNew);
    m_NotiObject->SetActive(data.m_IsNotiFunc && data.m_IsNotiFunc(data.m_eShopTabType));
    m_SelectObject->SetActive(data.m_IsSelectFunc && data.m_IsSelectFunc(data.m_eShopTabType));
}

void CUIGeneralShopSubProductScrollCell::OnClickCell() {
    // The action is copied before it is called. The click redraws the strip, which can run
    // UpdateContent on this cell and overwrite m_Data while the action is still running.
    if (const auto action = m_Data.m_OnClickAction) action(int(m_Data.m_eShopTabType));
}

// Common page

CUtils::ShopProductList CUIGeneralShopCommonPageItem::PageProducts(const CUtils::ShopProductList& all,
                                                                   const std::vector<PRODUCT_CATEGORY>& categories,
                                                                   CUtils::CurrentProductCache& cache) {
    // Works on a copy, so the order of the shop's own list is untouched.
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (!product->IsValidProduct() || !Holds(categories, product->Templet->ProductCategory)) continue;
        // The group check is given the whole list and not the filtered one, because the step on
        // sale depends on the other products of its chain. The cache is shared between the calls
        // of one pass.
        if (CUtils::CheckProductGroupID(cache, all, product->Templet)) listed.push_back(product);
    }
    // False sorts before true, so buyable products come first, and within each half Order decides.
    // Buyable products with orders 5 and 2 and a sold-out one with order 1 come out as 2, 5, 1.
    // Equal keys keep the order of the shop's list.
    std::ranges::stable_sort(
        listed, {}, [](const auto& product) { return std::pair(!product->IsBuyable(), product->Templet->Order); });
    return listed;
}

void CUIGeneralShopCommonPageItem::OnCreated() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
}

void CUIGeneralShopCommonPageItem::Open(std::vector<PRODUCT_CATEGORY> categories, int targetProductID, bool manual) {
    m_ProductCategoryList = std::move(categories);
    GetNode()->SetActive(true);
    // The cached steps belong to the previous product list. After a purchase a chain may have
    // moved on to its next step, so they are dropped before the list is built again.
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(
        manual, Guard([this, targetProductID] {
            // The full list is kept beside the page's own, because the package purchase in
            // OnClickItemSlot hands it on.
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList = PageProducts(m_CurrentProductList, m_ProductCategoryList, m_GroupsCurrentIDDic);
            SetShopData(targetProductID);
        }));
}

void CUIGeneralShopCommonPageItem::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView->Release();
    // Undoes what OnClickItemSlot switched off: a redraw after a tap on a product asks for no list
    // reset, while the first one after closing does.
    m_bResetList = true;
}

// Turns a product ID into a position. Without a target (below 1) the position is 0; a target that
// is third in the list gives 2; a target that is not on this page gives -1. SetShopProductPage
// draws the list in all three cases but jumps just for positions above 0.
void CUIGeneralShopCommonPageItem::SetShopData(int target) {
    UpdateTop();
    if (target < 1) return SetShopProductPage(0);
    const auto found = std::ranges::find_if(m_CurrentPageProductList,
                                            [target](const auto& product) { return product->ProductID == target; });
    SetShopProductPage(found == m_CurrentPageProductList.end() ? -1 : int(found - m_CurrentPageProductList.begin()));
}

void CUIGeneralShopCommonPageItem::SetShopProductPage(int index) {
    m_ScrollView->SetData(m_CurrentPageProductList, false, m_bResetList);
    if (index > 0) m_ScrollView->GotoCell(index);
}

// Starts from the basic bar and adds the counters of the page's currencies. The first category
// alone decides which ones, so the order of the categories given to Open matters. Calls with
// `false` are followed by a final call without it or by Refresh, which leaves the redraw to the
// end. It runs again after a purchase to bring the counts up to date.
void CUIGeneralShopCommonPageItem::UpdateTop() {
    CUtils::ShopPopupBasicUpdateTop();
    const auto bar = CUIManager::Instance().m_UITopMenu;
    if (!bar || m_ProductCategoryList.empty()) return;
    using enum TOPMENU_MASKTYPE;
    switch (m_ProductCategoryList.front()) {
        case PRODUCT_CATEGORY::PC_FRIENDSHIP: return bar->AddMaskTopMenu(TT_FRIENDSHIP);
        case PRODUCT_CATEGORY::PC_PIECE: return bar->AddMaskTopMenu(TT_CHARACTER_PIECE);
        case PRODUCT_CATEGORY::PC_PVP:
        case PRODUCT_CATEGORY::PC_PVP_LEAGUE:
            bar->AddMaskTopMenu(TT_PVP, false);
            return bar->AddMaskTopMenu(TT_PVP_LEGUE);
        case PRODUCT_CATEGORY::PC_MEMORY_STAR: return bar->AddMaskTopMenu(TT_MEMORY_STAR);
        case PRODUCT_CATEGORY::PC_REMAINS:
        case PRODUCT_CATEGORY::PC_TOWER: return bar->AddMaskTopMenu(TT_RESEARCH);
        case PRODUCT_CATEGORY::PC_WORLD_BOSS: return bar->AddMaskTopMenu(TT_WORLD_BOSS_COIN);
        case PRODUCT_CATEGORY::PC_ADVENTURE_LICENSE: return bar->AddMaskTopMenu(TT_ADVENTURE_LICENSE);
        case PRODUCT_CATEGORY::PC_PAID_CRYSTAL:
            // The window's own mask holds the counter for all crystals. This page asks for paid
            // ones, so that counter is exchanged for the paid one.
            bar->RemoveMaskTopMenu(TT_ALL_CRISTAL, false);
            return bar->AddMaskTopMenu(TT_PAY_CRISTAL);
        case PRODUCT_CATEGORY::PC_EVENT_1:
        case PRODUCT_CATEGORY::PC_EVENT_2:
        case PRODUCT_CATEGORY::PC_ALWAYS_EVENT_1:
            // Each open event chapter of this category brings the counter of its own coin. With no
            // chapter open the loop adds nothing and the bar is just refreshed.
            for (const auto& chapter :
                 EventDungeonTables::Instance().GetOpenedEventDungeonChapterTemplets(m_ProductCategoryList.front()))
                bar->AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(chapter->AssetType), false);
            return bar->Refresh();
        case PRODUCT_CATEGORY::PC_FESTIVAL: {
            // One counter for each currency that the festival's prices ask, in the order they first appear.
            std::vector<ASSET_TYPE> currencies;
            // Prices in the currencies A, B, A give two counters, A and then B: the list of seen
            // currencies stops the third product from adding A again.
            for (const auto& product : m_CurrentPageProductList) {
                const ASSET_TYPE asset = CUtilUI::GetAssetTypeByProductBuyType(product->Templet->ProductBuyType);
                if (Holds(currencies, asset)) continue;
                currencies.push_back(asset);
                bar->AddMaskTopMenu(CUtilUI::GetTopMenuTypeByAssetType(asset), false);
                bar->AddMaskTopMenu(TT_HELP, false);
            }
            return bar->Refresh();
        }
        case PRODUCT_CATEGORY::PC_ITEM_EXCHANGE: return UpdateItemExchangeCurrency();
        default:
            // The remaining pages get an extra counter when at least one product is priced in this
            // currency; otherwise the basic bar stays as it is.
            if (std::ranges::any_of(m_CurrentPageProductList, [](const auto& product) {
                    return product->Templet->ProductBuyType == PRODUCT_BUY_TYPE::PBT_DEMIURGE;
                }))
                bar->AddMaskTopMenu(TT_DEMIURGE);
    }
}

// The loop stops at the first product whose price is an item known to the item table, so a page
// priced in two items shows the counter of the first. Products with other kinds of price, or with
// an unknown item, are passed over. If none qualifies, no counter is added.
void CUIGeneralShopCommonPageItem::UpdateItemExchangeCurrency() {
    const auto bar = CUIManager::Instance().m_UITopMenu;
    if (!bar) return;
    for (const auto& product : m_CurrentPageProductList) {
        if (product->Templet->ProductBuyType != PRODUCT_BUY_TYPE::PBT_ITEM) continue;
        const auto price = ItemTables::Instance().GetItemTemplet(int(product->Templet->ProductBuyID));
        if (!price) continue;
        // The kind of the price item may have a counter icon of its own; else the price's icon stands in.
        const std::string own = CUtilUI::GetItemTopMenuIconName(price->ItemSubType);
        Shared<Sprite> icon =
            own.empty() ? nullptr
                        : CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, own, false);
        if (!icon) icon = CUtilUI::GetProductBuyIcon(product->Templet);
        bar->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_ICON_TEXT);
        bar->UpdatePropertyIconAndCount(CUITopMenu::PLAYER_PROPERTY_UI::PPU_ICON_TEXT, icon,
                                        CUtilUI::GetQuantityWithProductBuyType(product->Templet), "{0}", 0);
        return;
    }
}

void CUIGeneralShopCommonPageItem::OnClickItemSlot(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet || !CShopManager::CheckBuy(product)) return;
    // Set before either purchase path starts, so that the redraw following the purchase passes no
    // reset to the list.
    m_bResetList = false;
    const auto& row = *product->Templet;
    // Crystals and packages go through the shop manager's package path, which also receives the
    // full product list. Other products open the buy popup, whose callback returns the chosen
    // count to BuyProductItem.
    if (row.ProductCategory == PRODUCT_CATEGORY::PC_CRYSTAL ||
        row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE) {
        CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                             .SetProductData(product)
                                                             .SetProductList(m_CurrentProductList)
                                                             .Build());
        return;
    }
    CShopManager::Instance()->OnClickItemSlot({
        .m_ProductData = product,
        .m_ShopProductBuyPopupBuyEndCallBack =
            Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }),
    });
}

void CUIGeneralShopCommonPageItem::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    // A count of zero ends quietly, while a count the player cannot pay for is answered with a
    // message. Both are settled before any request is sent.
    if (count == 0 || !product) return;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    Run(CoBuyProductItem(product, count));
}

Routine BuyShopPageProduct(Shared<CShopProductData> product, int count, std::function<void()> updateTop,
                           bool waitForRewards) {
    const auto answer = co_await CNetwork::Request(CWebREQ_ShopBuy(product->ProductID, count));
    // A failed purchase stops here: the buy popup stays open, no sound plays and no end
    // notification goes out.
    if (!answer) co_return;
    // For the two package categories the shop's information is requested again and awaited, so the
    // redraws and the notification below come after that answer.
    const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
    if (category == PRODUCT_CATEGORY::PC_GROWPACKAGE || category == PRODUCT_CATEGORY::PC_PACKAGE)
        co_await CNetwork::Request(CWebREQ_ShopInfo());
    // The festival's limits count on at once: its page is not filled again from the shop's answer before it redraws.
    if (category == PRODUCT_CATEGORY::PC_FESTIVAL && product->Templet->MaxBuyCount > 0) product->AddBuyCount(count);

    // The callback is optional, so a page without counters of its own can pass an empty one.
    if (updateTop) updateTop();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    if (const auto popup = CUIManager::Instance().FindOpen<CUIShopProductBuyPopup>()) popup->Close();
    // With nothing to show, the end notification is sent right away. It must go out on this path
    // too, because the window refreshes its products in answer to it.
    if (answer->ResultInfoList.empty()) {
        CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_END_CALLBACK);
        co_return;
    }
    const auto rewards = CUIManager::Instance()
                             .OpenReward(answer->ResultInfoList)
                             ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                                               GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    // When asked to wait, the end notification is held until the reward popup has given its
    // result; otherwise it is sent while that popup may still be open.
    if (waitForRewards) co_await rewards->RewardResult();
    CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_END_CALLBACK);
}

Routine CUIGeneralShopCommonPageItem::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    co_await BuyShopPageProduct(std::move(product), count, [this] { UpdateTop(); });
}

// The window

TextHash CUIGeneralShop::GetWindowNameID() {
    const auto group = GeneralShopGroup();
    return group ? Symbol::GetCustomHashCode(group->CategoryNameID) : TextHash{};
}

void CUIGeneralShop::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIGeneralShop::OnAwake() {
    CUIWindow::OnAwake();
    // The toggle group is set up once, even if the window wakes again.
    if (m_bInit) return;
    m_MainTabToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickMainCategory(index); }));
    m_bInit = true;
}

void CUIGeneralShop::Open(SHOP_TAB_TYPE tab, int subTabIndex) {
    // The back key waits until the shop has come up.
    CUIManager::Instance().RegisterBackBlockWindow(GetNode());
    RunDetached(ReleaseBackKeyLater(GetNode()));
    // A preview left by another way than back (the home button) leaves nothing to come back to.
    if (!CUIManager::Instance().IsOpen("CUICostumePreviewMain")) m_bMoveCostume = false;
    // Read before the request, since it decides what the refresh itself may draw. The callback
    // asks IsOpen again, because the window may have opened or closed in the meantime.
    const bool open = IsOpen;
    // A closed window just fetches its data here, as checkOnlyData is then true, and is drawn
    // through OnOpen once OpenUI has run.
    ReqProductData(true, !open, Guard([this, tab, subTabIndex] {
                       m_eShopTabType = tab;
                       if (IsOpen) {
                           // A window that is already open is not opened a second time: its main
                           // category is forgotten and OnOpen is run directly to choose the tab
                           // anew.
                           m_eProductMainCategory = PRODUCT_MAIN_CATEGORY::PMC_NONE;
                           OnOpen();
                           return;
                       }
                       m_nSubTabIndex = subTabIndex;
                       OpenUI();
                   }));
}

// While the target is not 0, the automatic change to the special tab is switched off, so the tab
// asked for is not replaced by it. The target must therefore be set before Open. SetShopData
// returns it to 0 after drawing.
void CUIGeneralShop::OpenProduct(SHOP_TAB_TYPE tab, int productID) {
    m_nTargetProductID = productID;
    m_eProductMainCategory = PRODUCT_MAIN_CATEGORY::PMC_NONE;
    Open(tab, 0);
}

// The order inside the callback matters: first the product map is rebuilt, then an open window is
// redrawn from it unless just the data was wanted, and last the caller's own step runs on the new
// map.
bool CUIGeneralShop::ReqProductData(bool manual, bool checkOnlyData, std::function<void()> onEnd) {
    return CShopManager::Instance()->RefreshProductList(
        manual, Guard([this, checkOnlyData, onEnd] {
            m_ProductListByTypeDic = CShopManager::Instance()->SetProductListByType(GeneralShopGroup());
            if (!checkOnlyData && IsOpen) SetShopData();
            if (onEnd) onEnd();
        }));
}

void CUIGeneralShop::OnOpen() {
    const auto group = GeneralShopGroup();
    if (const auto bar = CUIManager::Instance().m_UITopMenu)
        bar->SetTitle(m_eColorTopMenu, group ? GetML(group->CategoryNameID) : std::string());
    for (const auto& toggle : m_MainTabs) {
        // The toggle's index is the number of its main category, so the layout's indices have to
        // match the PRODUCT_MAIN_CATEGORY values. OnClickMainCategory and CheckNoti rely on the
        // same match.
        const bool shown = group && Holds(group->ProductMainCategoryList, PRODUCT_MAIN_CATEGORY(toggle->m_nIndex));
        toggle->GetNode()->SetActive(shown);
    }
    // OnOpen can run twice without an OnClose between, as Open calls it on an open window. The
    // flag keeps the window from being attached twice.
    if (!m_bAttached) CUIManager::Instance().AttachEvent(this);
    m_bAttached = true;
    // Coming back from the costume preview ends here, so the tab and page the player left are not
    // chosen or drawn again.
    if (m_bMoveCostume) {
        m_bMoveCostume = false;
        return;
    }
    m_ShowFirstBuyPopup = false;

    const CShopManager& shop = *CShopManager::Instance();
    // Finds a main category that has something to show. A tab that belongs to none leads to the
    // recommended category, or to crystals if that is empty. A tab whose category has no products
    // leads to crystals with the tab NORMAL, and OnClickMainCategory then takes the first listed
    // tab if NORMAL is not among them.
    PRODUCT_MAIN_CATEGORY main = shop.GetMainCatergoryType(m_eShopTabType);
    if (main == PRODUCT_MAIN_CATEGORY::PMC_NONE) {
        main = PRODUCT_MAIN_CATEGORY::PMC_RECOMMEND;
        if (!shop.IsHaveAnyProductMainCategory(main)) {
            m_eProductMainCategory = PRODUCT_MAIN_CATEGORY::PMC_NONE;
            main = PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL;
        }
    } else if (!shop.IsHaveAnyProductMainCategory(main)) {
        m_eProductMainCategory = PRODUCT_MAIN_CATEGORY::PMC_NONE;
        m_eShopTabType = SHOP_TAB_TYPE::NORMAL;
        main = PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL;
    }
    OnClickMainCategory(int(main));
    CloseJapanPolicyBtn(0);
    CloseJapanPolicyBtn(1);

    // The first-purchase offer is skipped for a player whose purchase limit does not let them
    // enter the shop.
    if (CPlayer::PurchaseLimit().CheckEnableEnterShop()) UpdateFirstBuyUI();
    CheckNoti();
    // The menu that led here folds away, and lets the windows go.
    if (const auto bar = CUIManager::Instance().m_UITopMenu; bar && bar->m_MenuGroup && bar->IsOpen) {
        bar->CloseMenuGroup();
        CUIManager::Instance().LockWindows(false);
    }
}

void CUIGeneralShop::OnClose() {
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->FirstPurchaseOff();
    if (m_bAttached) CUIManager::Instance().DetachEvent(this);
    m_bAttached = false;
    m_nSubTabIndex = -1;
    // UpdateFirstBuyUI clears this flag when it makes the offer. Setting it on closing allows the
    // offer again at the next opening.
    CPlayer::IsOpenFirstBuyPopup = true;
}

void CUIGeneralShop::EmptyCategoryAnswer() {
    CUIManager::Instance().SimpleMessage(GetML("SYS_SHOP_NOT_PURCASE"));
    Run(CoSpringBackMainTab());
}

Routine CUIGeneralShop::CoSpringBackMainTab() {
    // The tapped main tab springs back to the one that is shown.
    co_await WaitRealSeconds(0.2f);
    // The main category still holds the shown tab, because OnClickMainCategory returned before
    // writing the new one. The toggle is set without notifying, or this would count as another
    // tap.
    m_MainTabToggleGroup->SetIsOnWithoutNotify(int(m_eProductMainCategory));
}

// Picks the tab to show from those listed. From PACKAGE, SPECIAL, SEASONAL with PACKAGE current,
// the special rule gives SPECIAL and its absence gives PACKAGE. With EQUIP current, which is not
// listed, the rule gives SPECIAL and its absence gives the first entry, PACKAGE. An empty list
// leaves the current tab.
SHOP_TAB_TYPE CUIGeneralShop::ChooseTab(SHOP_TAB_TYPE current, const std::vector<SHOP_TAB_TYPE>& entries,
                                        bool specialRule) {
    if (entries.empty()) return current;
    const bool listed = Holds(entries, current);
    if (specialRule && (!listed || current == SHOP_TAB_TYPE::PACKAGE) && Holds(entries, SHOP_TAB_TYPE::SPECIAL))
        return SHOP_TAB_TYPE::SPECIAL;
    return listed ? current : entries.front();
}

void CUIGeneralShop::OnClickMainCategory(int mainCategory) {
    const auto main = PRODUCT_MAIN_CATEGORY(mainCategory);
    const CShopManager& shop = *CShopManager::Instance();
    const auto subscriptions = m_ProductListByTypeDic.find(SHOP_TAB_TYPE::SUBSCRIBE);
    // The subscription category counts as empty when its list is there but holds no valid product.
    // If the map has no such list at all, this test does not refuse the category.
    const bool noSubscription =
        main == PRODUCT_MAIN_CATEGORY::PMC_SUBSCRIBE && subscriptions != m_ProductListByTypeDic.end() &&
        std::ranges::none_of(subscriptions->second, [](const auto& product) { return product->IsValidProduct(); });
    if (!shop.IsHaveAnyProductMainCategory(main) || noSubscription) return EmptyCategoryAnswer();

    m_SubTabScrollViewRootObject->SetActive(false);
    const auto tabs = shop.m_MainCategoryShopTabTypeListDic.ValueOr(main);
    if (tabs.empty()) {
        CUIManager::Instance().SimpleMessage("all product is lock");
        return;
    }
    m_eProductMainCategory = main;
    m_MainTabToggleGroup->SetIsOnWithoutNotify(mainCategory);
    // The strip is shown when the category has at least two tabs. This counts the tabs before the
    // locked and sold-out ones are filtered out below.
    if (tabs.size() >= 2) m_SubTabScrollViewRootObject->SetActive(true);

    std::vector<CUIGeneralShopSubProductScrollData> entries;
    std::vector<SHOP_TAB_TYPE> entryTabs;
    for (const SHOP_TAB_TYPE tab : tabs) {
        // A locked or sold-out tab gets no entry in the strip, and so ChooseTab cannot pick it
        // either.
        if (CUtils::CheckShopTabLocked(tab, m_ProductListByTypeDic) ||
            CUtils::CheckShopTabAllProductsBought(tab, m_ProductListByTypeDic))
            continue;
        entryTabs.push_back(tab);
        entries.push_back({
            .m_eShopTabType = tab,
            .m_OnClickAction = Guard([this](int chosen) { OnClickShopTab(chosen); }),
            .m_IsNotiFunc = Guard([this](SHOP_TAB_TYPE asked) { return IsNoti(asked); }),
            .m_IsNewFunc = Guard([this](SHOP_TAB_TYPE asked) { return IsNew(asked); }),
            .m_IsSelectFunc = Guard([this](SHOP_TAB_TYPE asked) { return IsSelect(asked); }),
        });
    }
    if (entries.empty()) return;

    // The special tab is preferred just in the recommended category, when no particular product
    // was asked for, and when the player either is past the new state or has finished the new-user
    // packages.
    const bool specialRule = main == PRODUCT_MAIN_CATEGORY::PMC_RECOMMEND && m_nTargetProductID == 0 &&
                             (CPlayer::ActivityState != ACTIVITY_STATE_TYPE::AST_NEW || HasCompletedNewUserShop());
    const SHOP_TAB_TYPE chosen = ChooseTab(m_eShopTabType, entryTabs, specialRule);
    // Forced, because the chosen tab is often the current one already, and an unforced call would
    // return without drawing the page.
    OnClickShopTab(int(chosen), true);

    // The entries are set after the tab was chosen, so the new cells already find the right tab
    // selected when they ask.
    m_SubTabScrollView->SetData(entries, false, true);
    // The fourth entry has position 3 and is scrolled to the centre; the first has position 0 and
    // needs no scrolling.
    const int position = int(std::ranges::find(entryTabs, chosen) - entryTabs.begin());
    if (position > 0) m_SubTabScrollView->GotoCell(position, JumpOffset::Center, false);
}

void CUIGeneralShop::OnClickShopTab(int tab, bool force) {
    // A tap on the tab already shown changes nothing and starts no refresh.
    if (!force && SHOP_TAB_TYPE(tab) == m_eShopTabType) return;
    m_eShopTabType = SHOP_TAB_TYPE(tab);
    m_nSubTabIndex = -1;
    // Has to follow the change of m_eShopTabType, because the cells ask the window which tab is
    // selected.
    m_SubTabScrollView->UpdateCells();
    SetShopPage(m_eShopTabType, 0);
}

void CUIGeneralShop::SetShopPage(SHOP_TAB_TYPE tab, int subTabIndex) {
    // A locked first tab gives way to the first open one after it.
    if (!m_ProductListByTypeDic.empty() && m_ProductListByTypeDic.begin()->first == tab &&
        CUtils::CheckShopTabLocked(tab, m_ProductListByTypeDic)) {
        // If the first two tabs in the map are locked and the third is open, the third is taken.
        // If every tab after the first is locked too, the loop ends with the last one.
        for (auto it = std::next(m_ProductListByTypeDic.begin()); it != m_ProductListByTypeDic.end(); ++it) {
            tab = it->first;
            if (!CUtils::CheckShopTabLocked(tab, m_ProductListByTypeDic)) break;
        }
    }
    m_eShopTabType = tab;
    m_nSubTabIndex = subTabIndex;
    // The page is not drawn here but in the callback of this refresh, which calls SetShopData
    // while the window is open. The tab and sub tab must be stored before it.
    ReqProductData(false, false);
}

bool CUIGeneralShop::IsSpecialUnderRecommend() const {
    return Holds(
        CShopManager::Instance()->m_MainCategoryShopTabTypeListDic.ValueOr(PRODUCT_MAIN_CATEGORY::PMC_RECOMMEND),
        SHOP_TAB_TYPE::SPECIAL);
}

void CUIGeneralShop::SetShopData() {
    CUtils::ShopPopupBasicUpdateTop();
    // Moving on to the special tab only helps when the recommended category has one; without it the same choice
    // would be made again and again.
    if (m_eProductMainCategory == PRODUCT_MAIN_CATEGORY::PMC_RECOMMEND && m_eShopTabType == SHOP_TAB_TYPE::PACKAGE &&
        m_nTargetProductID == 0 && HasCompletedNewUserShop() &&
        !CUtils::CheckShopTabLocked(SHOP_TAB_TYPE::SPECIAL, m_ProductListByTypeDic) && IsSpecialUnderRecommend()) {
        OnClickMainCategory(int(PRODUCT_MAIN_CATEGORY::PMC_RECOMMEND));
        return;
    }
    SetProductPage();
    CheckNoti();
    // Cleared after the page has received it, so that later refreshes do not jump to the same
    // product again.
    m_nTargetProductID = 0;
}

void CUIGeneralShop::SetProductPage() {
    using enum SHOP_TAB_TYPE;
    using enum PRODUCT_CATEGORY;
    // Every page is hidden first and one is opened afterwards, so a new page must be added to this
    // block too. The subscription page is shown without the common page root. Pages tested for
    // null are created on first use through MakePart.
    m_PageRootItem->SetActive(m_eShopTabType != SUBSCRIBE);
    m_SubscribePageItem->GetNode()->SetActive(false);
    if (m_RecommendPageItem) m_RecommendPageItem->GetNode()->SetActive(false);
    m_CommonPageItem->GetNode()->SetActive(false);
    m_PackagePageItem->GetNode()->SetActive(false);
    m_PopupPackagePageItem->GetNode()->SetActive(false);
    if (m_CostumePageItem) m_CostumePageItem->GetNode()->SetActive(false);
    if (m_CustomPackagePageItem) m_CustomPackagePageItem->GetNode()->SetActive(false);
    if (m_GrowPackagePageItem) m_GrowPackagePageItem->GetNode()->SetActive(false);
    m_ResearchPageItem->GetNode()->SetActive(false);
    m_EventPageItem->GetNode()->SetActive(false);
    if (m_PVPLeaugePageItem) m_PVPLeaugePageItem->GetNode()->SetActive(false);
    // The event pages keep the policy panel themselves.
    if (m_PolicyCommon && m_eShopTabType != EVENT && m_eShopTabType != EVENT_ALWAYS) {
        // Init must come before the pages open: UpdateItemExchangeEndTime puts its date on the
        // strip further down, and a later Init would hide it again.
        m_PolicyCommon->Init();
        m_PolicyCommon->GetNode()->SetActive(m_eShopTabType != COSTUME && m_eShopTabType != COSTUME_PACKAGE);
    }

    // Each of these tabs shows one product category on the common page. A further tab of this
    // plain kind needs just an entry here, and UpdateTop a case if it has its own currency.
    static const std::map<SHOP_TAB_TYPE, PRODUCT_CATEGORY> CommonTabs = {
        {NORMAL, PC_NORMAL},
        {CRYSTAL, PC_CRYSTAL},
        {GOODS, PC_GOODS},
        {LIMITCRYSTAL, PC_LIMITCRYSTAL},
        {PAID_CRYSTAL, PC_PAID_CRYSTAL},
        {FRIENDSHIP, PC_FRIENDSHIP},
        {PVP, PC_PVP},
        {PIECE, PC_PIECE},
        {MEMORY_STAR, PC_MEMORY_STAR},
        {REMAINS, PC_REMAINS},
        {WORLD_BOSS, PC_WORLD_BOSS},
        {TOWER, PC_TOWER},
        {ADVENTURE_LICENSE, PC_ADVENTURE_LICENSE},
        {ITEM_EXCHANGE, PC_ITEM_EXCHANGE},
    };
    if (const auto common = CommonTabs.find(m_eShopTabType); common != CommonTabs.end()) {
        m_CommonPageItem->Open({common->second}, m_nTargetProductID, false);
        if (m_eShopTabType == ITEM_EXCHANGE) UpdateItemExchangeEndTime();
        return;
    }
    static const std::map<SHOP_TAB_TYPE, PRODUCT_CATEGORY> PackageTabs = {
        {SPECIAL, PC_SPECIAL},
        {SEASONAL, PC_SEASONAL},
        {EQUIP, PC_EQUIP},
    };
    if (const auto package = PackageTabs.find(m_eShopTabType); package != PackageTabs.end())
        return m_PackagePageItem->Open({package->second}, m_nTargetProductID, false);
    // If the part cannot be made, control falls past this test. None of the later ones matches
    // this tab, so it ends at the error log with no page shown. The other tabs that use MakePart
    // behave the same way.
    if (m_eShopTabType == PACKAGE)
        if (const auto page = MakePart(m_RecommendPageItem, "CUIGeneralShopRecommendPageItem", m_PageRootItem))
            return page->Open(m_nTargetProductID, false);
    if (m_eShopTabType == SUBSCRIBE) return m_SubscribePageItem->Open(false);
    if (m_eShopTabType == CUSTOM)
        if (const auto page = MakePart(m_CustomPackagePageItem, "CUIGeneralShopCustomPackagePageItem", m_PageRootItem))
            return page->Open(m_nTargetProductID, false);
    if (m_eShopTabType == GROWPACKAGE)
        if (const auto page = MakePart(m_GrowPackagePageItem, "CUIGeneralShopGrowPackageItem", m_PageRootItem))
            return page->Open();
    // Both event tabs use one page and differ in the category given. The page also receives the
    // policy panel, which was left alone above for these two tabs.
    if (m_eShopTabType == EVENT)
        return m_EventPageItem->Open(m_nSubTabIndex, m_nTargetProductID, PC_EVENT_1, m_PolicyCommon, false);
    if (m_eShopTabType == EVENT_ALWAYS)
        return m_EventPageItem->Open(m_nSubTabIndex, m_nTargetProductID, PC_ALWAYS_EVENT_1, m_PolicyCommon, false);
    if (m_eShopTabType == PVP_LEAGUE)
        if (const auto page = MakePart(m_PVPLeaugePageItem, "CUIGeneralShopPVPLeaugePageItem", m_PageRootItem))
            return page->Open(true, m_nTargetProductID);
    if (m_eShopTabType == POPUP) return m_PopupPackagePageItem->Open(PC_POPUP, m_nTargetProductID, false);
    if (m_eShopTabType == TRANSCENDENT_PACK)
        return m_PopupPackagePageItem->Open(PC_TRANSCENDENT_PACK, m_nTargetProductID, false);
    // Both costume tabs share one page: a costume asked for is centred and offered at once.
    if (m_eShopTabType == COSTUME || m_eShopTabType == COSTUME_PACKAGE)
        if (const auto page = MakePart(m_CostumePageItem, "CUIGeneralShopCostumePageItem", m_PageRootItem))
            return page->Open(m_eShopTabType == COSTUME ? PC_COSTUME : PC_COSTUME_PACKAGE, m_nTargetProductID, false);
    if (m_eShopTabType == RESEARCH) return m_ResearchPageItem->Open();
    // Every tab of the game has its page; a number that the table does not know shows none.
    CDebug::LogErrorFormat("the general shop has no page for the tab {0}", int(m_eShopTabType));
}

void CUIGeneralShop::OnClickProb() {
    if (CHelpDeskManager::Instance()->IsInit())
        CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_SHOP_PROB);
}

void CUIGeneralShop::ShowJapanPolicy(int index, bool shown) {
    // An index outside the list and an empty slot are both ignored, so callers need not know how
    // many panels the layout has.
    if (index < 0 || size_t(index) >= m_JapanPolicyObjects.size() || !m_JapanPolicyObjects[size_t(index)]) return;
    m_JapanPolicyObjects[size_t(index)]->SetActive(shown);
}

Handle<Node> CUIGeneralShop::CreateNewBadge(const Handle<Node>& parent) {
    const Handle<RectTransform> rect = RectTransform::Create("New", parent, true);
    // The badge sits over the tab's corner, outside whatever arranges the tab's own contents.
    rect->GetNode()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Anchors and pivot are all the top right corner, so the offset is measured from there. The
    // badge's right edge lies 24 units inside the tab's right edge and its top 4 units below the
    // tab's top; at 48 by 24 it reaches 72 units in and 28 down.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({-24, -4});
    rect->SetSizeDelta({48, 24});
    const Handle<Image> image = rect->GetNode()->AddComponent<Image>();
    image->SetSprite(CUICommonSprites::GetIcon(CUIEnums::UI_PACKAGE_TAG::NEW, false));
    image->SetPreserveAspect(true);
    // The badge lies over the tab, so it must not catch the taps meant for it.
    image->SetRaycastTarget(false);
    return rect->GetNode();
}

// Shows the latest end among the item exchange's table rows: of ends on the 3rd and the 10th, the
// 10th appears. Rows without a valid date are skipped, and if none has one, the strip keeps its
// buttons.
void CUIGeneralShop::UpdateItemExchangeEndTime() {
    if (!m_PolicyCommon) return;
    std::optional<DateTime> latest;
    for (const auto row : ProductTables::Instance().GetProductTemplets(PRODUCT_CATEGORY::PC_ITEM_EXCHANGE)) {
        if (CExtension::IsValidDateTime(row->EndDateTime) && (!latest || row->EndDateTime > *latest))
            latest = row->EndDateTime;
    }
    if (latest) m_PolicyCommon->SetEndTime(GetML("SYS_SHOP_END_DATE", latest->ToString("yyyy.MM.dd")));
}

void CUIGeneralShop::CheckNoti() {
    CUtils::GetShopTabNoti(m_ProductListByTypeDic, m_ShopTabTypeIsNotiDic);
    for (const auto& dot : m_MainTabNotiObjects)
        if (dot) dot->SetActive(false);
    const auto& tree = CShopManager::Instance()->m_MainCategoryShopTabTypeListDic;
    // Tabs and dots are paired by position, and the loop stops at the shorter list. A main tab's
    // dot lights when at least one of its tabs has something to notice. Looking a tab up with []
    // adds it as false when it is not in the map.
    for (size_t index = 0; index < m_MainTabs.size() && index < m_MainTabNotiObjects.size(); ++index) {
        const auto tabs = tree.ValueOr(PRODUCT_MAIN_CATEGORY(m_MainTabs[index]->m_nIndex));
        if (!m_MainTabNotiObjects[index]) continue;
        m_MainTabNotiObjects[index]->SetActive(
            std::ranges::any_of(tabs, [this](SHOP_TAB_TYPE tab) { return m_ShopTabTypeIsNotiDic[tab]; }));
    }
    // A strip that is not visible is not redrawn; its cells ask for their state again when they
    // are next filled.
    if (m_SubTabScrollView->GetNode()->IsActiveInTree()) m_SubTabScrollView->UpdateCells();
}

bool CUIGeneralShop::IsNoti(SHOP_TAB_TYPE tab) {
    // The strip's cells can ask before CheckNoti has run, since OnOpen chooses the category first.
    // An empty map is therefore filled here.
    if (m_ShopTabTypeIsNotiDic.empty()) CUtils::GetShopTabNoti(m_ProductListByTypeDic, m_ShopTabTypeIsNotiDic);
    const auto found = m_ShopTabTypeIsNotiDic.find(tab);
    return found != m_ShopTabTypeIsNotiDic.end() && found->second;
}

bool CUIGeneralShop::IsNew(SHOP_TAB_TYPE tab) const {
    const auto products = m_ProductListByTypeDic.find(tab);
    if (products == m_ProductListByTypeDic.end() || CUtils::CheckShopTabLocked(tab, m_ProductListByTypeDic))
        return false;
    // The grow packages come one after another: only the one on sale now can be new.
    if (tab == SHOP_TAB_TYPE::GROWPACKAGE) {
        const auto current =
            CUIGeneralShopGrowPackageItem::GetCurrentProduct(CShopManager::Instance()->GetProductList());
        // Once bought, the package on sale is no longer marked new, even if it still counts as a
        // new product.
        return current && current->BuyCount == 0 && CUtils::IsNewShopProduct(current);
    }
    return std::ranges::any_of(products->second, [](const auto& product) { return CUtils::IsNewShopProduct(product); });
}

// Goes from the category to a tab that sells it and from that tab to its main category. If such a
// tab stands under no main category, the search goes on with the next tab. PMC_NONE means that no
// path was found.
PRODUCT_MAIN_CATEGORY CUIGeneralShop::FindProductMainCategory(PRODUCT_CATEGORY category) {
    const auto& shop = *CShopManager::Instance();
    for (const auto& [tab, categories] : shop.m_ShopTabTypeProductCategoryListDic) {
        if (!Holds(categories, category)) continue;
        for (const auto& [main, tabs] : shop.m_MainCategoryShopTabTypeListDic)
            if (Holds(tabs, tab)) return main;
    }
    return PRODUCT_MAIN_CATEGORY::PMC_NONE;
}

// Two things must hold: each package of the PACKAGE tab is bought to its limit, and each task of
// that tab's purchase mission is done. A package bought once of two fails the first, and so does
// one with a limit below 1.
bool CUIGeneralShop::HasCompletedNewUserShop() const {
    const auto packages = m_ProductListByTypeDic.find(SHOP_TAB_TYPE::PACKAGE);
    if (packages == m_ProductListByTypeDic.end() || packages->second.empty()) return false;
    const bool allBought = std::ranges::all_of(packages->second, [](const auto& product) {
        return product->Templet->MaxBuyCount >= 1 && product->BuyCount >= product->Templet->MaxBuyCount;
    });
    if (!allBought) return false;
    const auto mission = CMissionManager::Instance().GetProductCategoryBuyCountMission(SHOP_TAB_TYPE::PACKAGE);
    // A missing mission or an empty task list counts as not completed. The empty list needs its
    // own test, because all_of is true for an empty range.
    if (!mission || mission->MissionTaskList.empty()) return false;
    return std::ranges::all_of(mission->MissionTaskList,
                               [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; });
}

void CUIGeneralShop::UpdateFirstBuyUI() {
    // The first-purchase offer comes at most once each time the shop is opened.
    const auto task = CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_NONE,
                                                                     CUIFirstBuyPopup::MISSION_TASK_ID);
    if (!CTutorialManager::Instance().IsTutorial && task && task->TaskStatus != MISSION_TASK_STATUS::MST_DONE &&
        CPlayer::IsOpenFirstBuyPopup) {
        // Cleared before the popup opens, so that a notification arriving while the routine below
        // is still waiting does not start a second one.
        CPlayer::IsOpenFirstBuyPopup = false;
        // A player who asked for a quiet week hears of the offer again from the moment it ends.
        const std::string quietUntil = Preferences().GetString(CUIFirstBuyPopup::QuietUntilKey());
        // A reward ready to be taken is offered even during the quiet week; the week holds back
        // just the advertising popup.
        if (task->CanGetReward()) {
            // A reward to take waits for the popups in front of the shop to close.
            Run([]() -> Routine {
                // The lambda captures nothing for a reason: captures live in the closure object,
                // which is gone after this statement, while the routine is still waiting.
                co_await WaitSeconds(0.1f);
                while (CUIManager::IsOpenNotification()) co_await WaitSeconds(0.1f);
                co_await CUIManager::Instance().GetUI<CUIFirstBuyPopup>()->Open();
            }());
        } else if (quietUntil.empty() ||
                   CExtension::ParseDateTime(quietUntil, true) <= CPlayer::ServerTime_RealTime()) {
            CUIManager::Instance().GetUI<CUIFirstBuyPopup>()->Open();
        }
    }
    // The bar's own first-purchase button is drawn again either way.
    if (const auto bar = CUIManager::Instance().m_UITopMenu; bar && bar->m_MenuGroup && bar->IsOpen) {
        // Switched off before it is switched on, so the button is built from the task's present
        // state.
        bar->FirstPurchaseOff();
        bar->FirstPurchaseOn();
    }
}

void CUIGeneralShop::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::UI_CUIPACKAGELEVEL_REWARD: return SetShopData();
        case IEventType::UI_CUISHOPBUY_END_CALLBACK: {
            // The purchase may have changed limits, steps and locks, so the products are fetched
            // again and the open page redrawn.
            ReqProductData(true, false);
            if (m_ShowFirstBuyPopup) return;
            const auto task = CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_NONE,
                                                                             CUIFirstBuyPopup::MISSION_TASK_ID);
            if (task && task->CanGetReward()) {
                // After the first purchase that makes the reward ready, later ones do not ask for
                // the offer again until OnOpen resets this flag.
                m_ShowFirstBuyPopup = true;
                UpdateFirstBuyUI();
            }
            return;
        }
        case IEventType::UI_FIRSTBUY: return UpdateFirstBuyUI();
        case IEventType::UI_COSTUMEPREVIEW_CELL_CLICK: {
            // The shop stays as it was behind the preview, and is as the player left it when they come back.
            const int costumeID = args.size() > 1 ? EventArg<int>(args, 1) : 0;
            if (costumeID == 0) return;
            return CUtils::EnsureCostumeTestBundles(costumeID, [this, costumeID] {
                // Set once the bundles' callback runs, just before the preview opens. OnOpen reads
                // it on the way back and then leaves the tab and page alone.
                m_bMoveCostume = true;
                if (const Handle<CUICostumePreviewMain> preview = CUIManager::Instance().GetUI<CUICostumePreviewMain>())
                    preview->Open(costumeID, 0);
            });
        }
        // The old marks are dropped first, so that no tab keeps a dot from before the recount.
        case IEventType::UI_CUISHOPBUY_CHECKREDDOT: m_ShopTabTypeIsNotiDic.clear(); return CheckNoti();
        case IEventType::WEB_SHOP_BUY_BONUS_REWARD_RECIVED: ReqProductData(true, false); return;
        default: return;
    }
}
