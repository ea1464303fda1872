#include "ui/shop/event_shop.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/shop/product_records.h"
#include "engine/scene/clock.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/simple_lists.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_cells.h"
#include "ui/shop/shop_shortcut.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

constexpr int EventCoinCount = 6;

/// The display at position i stands for the i-th event coin; the one at position 0 for none.
std::optional<ASSET_TYPE> EventCoinAt(size_t position) {
    if (position < 1 || position > EventCoinCount) return std::nullopt;
    return ASSET_TYPE(int(ASSET_TYPE::AT_EVENT_COIN_1) + int(position) - 1);
}

/// The position of the coin display of a currency, or -1 when it is no event coin.
int EventCoinPosition(PRODUCT_BUY_TYPE currency) {
    const int position = int(currency) - int(PRODUCT_BUY_TYPE::PBT_EVENT_COIN_1) + 1;
    return position >= 1 && position <= EventCoinCount ? position : -1;
}

}  // namespace

// Coin displays

std::string CUIEventShopTopAsset::CountText(int64_t value, int64_t maximum) {
    if (maximum != 0) return Format("{0:N0}/{1:N0}", value, maximum);
    if (value > 99999999) return Format("{0:N0}+", 99999999);
    return Format("{0:N0}", value);
}

void CUIEventShopTopAsset::SetIcon(const Shared<Sprite>& icon) {
    if (m_IconImage && icon) m_IconImage->SetSprite(icon);
}

void CUIEventShopTopAsset::SetCount(int64_t value, int64_t maximum, bool animate) {
    if (m_nCurrentValue == 0) m_nCurrentValue = value;
    // The list redrawn after a purchase sets the count it is already running to: the count goes on.
    if (m_Counting && value == m_nCountingTo) return;
    if (m_Counting) m_Counting.Stop();
    if (animate && GetNode()->IsActiveInTree() && value != m_nCurrentValue) {
        m_nCountingTo = value;
        m_Counting = Run(CoCount(value, maximum));
        return;
    }
    m_nCurrentValue = value;
    SetCountText(value, maximum);
}

Routine CUIEventShopTopAsset::CoCount(int64_t target, int64_t maximum) {
    // The count runs to its new value in 0.4 s.
    const double step = double(target - m_nCurrentValue);
    double shown = double(m_nCurrentValue);
    while (step > 0 ? shown < double(target) : shown > double(target)) {
        SetCountText(int64_t(shown), maximum);
        co_await NextFrame();
        shown += step * 0.5 * 5 * Time::Delta();
    }
    m_nCurrentValue = target;
    SetCountText(target, maximum);
}

// The window

TextHash CUIEventShop::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_SHOP"); }

void CUIEventShop::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
}

void CUIEventShop::OnAwake() {
    CUIWindow::OnAwake();
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(index); }));
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
    // The tabs of the events running now stand from the start; every opening makes them again.
    OnInitialize();
}

void CUIEventShop::Open(int eventDungeonID) {
    m_nCurrentID = eventDungeonID;
    m_nIndex = 0;
    OpenUI();
}

void CUIEventShop::OnInitialize() {
    m_nCategoryList.clear();
    // A tab's shop is found by its place among the open events' ids, so the tabs stand and are named in that order
    // too: in the table's order, a tab could bear the name of an event whose goods it does not sell.
    auto open = EventDungeonTables::Instance().GetOpenEventDungeonTemplets();
    std::ranges::stable_sort(open, {}, [](const auto& event) { return event->ID; });
    for (size_t position = 0; position < open.size(); ++position) {
        if (open[position]->ID == m_nCurrentID) m_nIndex = int(position);
        m_nCategoryList.push_back(open[position]->ID);
    }
    AddTabs(open.size());
    for (size_t position = 0; position < m_EventTabButtons.size(); ++position) {
        const Handle<CUITabMenuItem>& tab = m_EventTabButtons[position];
        const bool shown = position < open.size();
        tab->GetNode()->SetActive(shown);
        if (!shown) continue;
        tab->Set(open[position]->ID, open[position]->NameIDSymbol.GetText(), m_TabToggleGroup);
        m_ToggleTabs[position]->m_nIndex = int(position);
    }
    if (m_nIndex >= int(open.size())) m_nIndex = 0;
}

void CUIEventShop::AddTabs(size_t count) {
    // More events than tabs: the template's tab is copied until each has one. Copies stay for the next opening.
    while (m_EventTabButtons.size() < count) {
        const int index = int(m_EventTabButtons.size());
        const Handle<CUITabMenuItem> tab = Clone(m_MenuTapItemPrefab, m_TabToggleGroup->GetNode());
        tab->GetNode()->SetName(Format("Event{0}", index + 1));
        const Handle<CUIToggle> toggle = tab->GetComponent<CUIToggle>();
        toggle->OnValueChanged.Add(Guard([this, index](bool on) {
            if (on) OnClickTab(index);
        }));
        m_EventTabButtons.push_back(tab);
        m_ToggleTabs.push_back(toggle);
    }
}

void CUIEventShop::OnOpen() {
    CUIWindow::OnOpen();
    if (const auto bar = CUIManager::Instance().m_UITopMenu)
        bar->SetTitle(TOP_COLOR_TYPE::DARKNESS, GetML("SYS_EVENT_SHOP"));
    OnInitialize();
    if (const auto popup = CUIManager::Instance().FindOpen<CUIShopProductBuyPopup>()) popup->Close();
    m_bResetList = true;
    m_TabToggleGroup->SetIsOnWithoutNotify(m_nIndex);
    OnClickTab(m_nIndex);
}

void CUIEventShop::OnClose() { m_CurrentEventDungeon = nullptr; }

void CUIEventShop::Release() {
    CUIWindow::Release();
    m_ScrollView->Release();
}

bool CUIEventShop::OnTopSubMenuBackStep() {
    if (!m_ShopProductBuyPopup || !m_ShopProductBuyPopup->IsOpen) return false;
    m_ShopProductBuyPopup->Close();
    return true;
}

void CUIEventShop::OnClickTab(int index) {
    if (index != int(m_eShopTabType)) m_bResetList = true;
    m_eShopTabType = index == 0 ? EVENTSHOP_TAB_TYPE::EVENT_1 : EVENTSHOP_TAB_TYPE::EVENT_2;
    // There are two event shops: every tab from the second on is that of the second-smallest id.
    const size_t shop = size_t(m_eShopTabType);
    m_CurrentEventDungeon = shop < m_nCategoryList.size()
                                ? EventDungeonTables::Instance().GetEventDungeonTemplet(m_nCategoryList[shop])
                                : nullptr;
    UpdateTop();
    ReqProductData(false);
}

bool CUIEventShop::ReqProductData(bool manual) {
    // Taps wait while the products are fetched; a failed fetch calls back with the products held.
    Interactable(false);
    const bool started = CShopManager::Instance()->RefreshProductList(
        manual, Guard([this] {
            Interactable(true);
            m_GroupsCurrentIDDic.clear();
            SetData(m_eShopTabType, CShopManager::Instance()->GetProductList());
            m_bResetList = false;
        }));
    if (!started) Interactable(true);
    return started;
}

CUtils::ShopProductList CUIEventShop::TabProducts(EVENTSHOP_TAB_TYPE tab, const CUtils::ShopProductList& products) {
    const PRODUCT_CATEGORY category = CategoryOf(tab);
    CUtils::ShopProductList listed;
    for (const auto& product : products) {
        if (!product || !product->IsValidProduct() || product->Templet->ProductCategory != category) continue;
        if (CheckProductGroupID(products, product->Templet)) listed.push_back(product);
    }
    std::ranges::stable_sort(
        listed, {}, [](const auto& product) { return product->IsBuy() != CShopProductData::SHOP_BUY_CHECK::ENABLE; });
    return listed;
}

bool CUIEventShop::CheckProductGroupID(const CUtils::ShopProductList& products, Row<CProductTemplet> product) {
    // A chain of steps offers the step its bought count has reached, whatever its reset.
    return CUtils::CheckProductGroupStep(m_GroupsCurrentIDDic, products, product);
}

void CUIEventShop::SetData(EVENTSHOP_TAB_TYPE tab, const CUtils::ShopProductList& products) {
    const auto listed = TabProducts(tab, products);
    m_ScrollView->SetData(listed, false, m_bResetList);
    if (m_EmptyObject) m_EmptyObject->SetActive(listed.empty());
    // The coins that the listed products are paid with.
    for (const auto& product : listed) {
        const int position = EventCoinPosition(product->Templet->ProductBuyType);
        if (position >= 0) SetTopAsset(size_t(position));
    }
    for (size_t index = 0; index < m_UIRedDotList.size(); ++index) {
        m_UIRedDotList[index]->SetManualCheckType(int(index) + 1);
        m_UIRedDotList[index]->UpdateManual();
    }
}

void CUIEventShop::UpdateTop() {
    for (const auto& coin : m_EventCoinObject) coin->GetNode()->SetActive(false);
}

namespace {

void ShowCoinCount(const Handle<CUIEventShopTopAsset>& display, size_t position, bool animate) {
    const auto coin = EventCoinAt(position);
    if (coin) display->SetIcon(CUICommonSprites::GetIcon(*coin));
    display->SetCount(coin ? CPlayer::GetAssetQuantity(*coin) : 0, 0, animate);
}

}  // namespace

void CUIEventShop::UpdateAllEventAsset(bool animate) {
    for (size_t position = 0; position < m_EventCoinObject.size(); ++position)
        ShowCoinCount(m_EventCoinObject[position], position, animate);
}

void CUIEventShop::SetTopAsset(size_t position) {
    if (position >= m_EventCoinObject.size()) return;
    m_EventCoinObject[position]->GetNode()->SetActive(true);
    ShowCoinCount(m_EventCoinObject[position], position, false);
}

void CUIEventShop::OnClickItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    if (product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
        return;
    }
    m_ShopProductBuyPopup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    if (!m_ShopProductBuyPopup) return;
    m_ShopProductBuyPopup->Open(CUIShopProductBuyPopupDataBuilder()
                                    .SetProductData(product)
                                    .SetEndBuyCallBack(Guard([this](Shared<CShopProductData> bought, int count) {
                                        BuyProductItem(bought, count);
                                    }))
                                    .Build());
}

void CUIEventShop::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    if (count == 0 || !product) return;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    Run(CoBuyProductItem(product, count));
}

Routine CUIEventShop::CoBuyProductItem(Shared<CShopProductData> product, int count) {
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, count));
    // A refused purchase leaves the popup and the counts as they were, without the sound of a purchase.
    if (!answer) co_return;
    UpdateAllEventAsset(true);
    if (m_ShopProductBuyPopup && m_ShopProductBuyPopup->IsOpen) m_ShopProductBuyPopup->Close();
    if (!answer->ResultInfoList.empty()) {
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    ReqProductData(true);
}

void CUIEventShop::OnClickShopShortcut() {
    if (const auto shortcut = CUIManager::Instance().GetUI<CUIShopShortcut>())
        shortcut->Open(SHOP_SHORTCUT_TYPE::EVENT);
}
