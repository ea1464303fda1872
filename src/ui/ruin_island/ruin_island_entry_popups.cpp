/*
 * Sells two things for the island: an extra exploration through an order, and the daily
 * subscription through the shop. Each popup fills its widgets in Open before showing itself, and a
 * click starts a coroutine that waits for the outcome and then closes the popup. The exploration
 * popup asks the island data to place the order, while the subscription popup hands over to the
 * shop and waits for its callback. Refusals made before the order is sent leave the exploration
 * popup open with a message.
 */
#include "ui/ruin_island/ruin_island_entry_popups.h"

#include "data/modes/exploration_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

CUtils::ShopProductList RuinIslandSubscriptionList() {
    CUtils::ShopProductList list;
    for (const auto& product :
         CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP)) {
        // Null entries and products without a template must go first, because the next test reads
        // the template.
        if (!product || !product->IsValidProduct() || !product->Templet) continue;
        if (product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_SUBSCRIBE &&
            product->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_DAILY)
            list.push_back(product);
    }
    return list;
}

// One more exploration

namespace {

// Both crystal types share one check; other assets are asked for by their own type.
bool CanAfford(ASSET_TYPE type, int price) {
    if (type == ASSET_TYPE::AT_CRYSTAL || type == ASSET_TYPE::AT_CRYSTAL_FREE) return CPlayer::IsEnoughCrystal(price);
    return CPlayer::IsEnoughAsset(type, price);
}

// Tolerates a part that is not bound, unlike the widgets that Open uses directly.
void ShowEntryPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

// Has two faces. While the exploration-count buff is active, the limit, price and buy button give
// way to a notice with its own close button; otherwise the order is offered.
void CUIExplorationBuyCountPopup::Open(int orderID) {
    m_ExplorationOrderTempletID = orderID;
    const auto order = ExplorationTables::Instance().m_dicExplorationOrderTemplet.Find(orderID);
    const bool event =
        CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_EXPLORATION_COUNT);
    m_BuyCountText->GetNode()->SetActive(!event);
    ShowEntryPart(m_BuyCountInfo, !event);
    ShowEntryPart(m_CloseBtn, !event);
    m_OkBtn->GetNode()->SetActive(!event);
    m_CUIItemThumbnailSlot->GetNode()->SetActive(!event && order);
    ShowEntryPart(m_BuyCountPackText, event);
    ShowEntryPart(m_OkCloseBtn, event);

    // The first figure is what remains of the limit: with a limit of 1 it reads 1/1 before the
    // purchase and 0/1 after it.
    const int perDay = order ? order->UsePerDay : 0;
    // The shop's words for a daily limit have no place for the counts, which follow them.
    m_BuyCountText->SetText(Format("{0} {1}/{2}", GetML("SYS_PRT_DAILY"),
                                   perDay - CDataManager::m_RuinIsland()->m_InfoAddEntryCount, perDay));
    // A missing order counts as unaffordable, which also keeps the buy button from being pressed.
    const bool affordable = order && CanAfford(order->OrderPriceType, order->OrderPrice);
    m_OkBtn->SetInteractable(affordable);
    if (!event && order)
        m_CUIItemThumbnailSlot->SetDataV2(
            CUtilUI::GetCUIDisplayItemBuilderByAssetType(order->OrderPriceType, order->OrderPrice)
                .SetCountTextColor(affordable ? Color::White : Color(1, 0, 0, 1))
                .Build());
    OpenUI();
}

void CUIExplorationBuyCountPopup::OnClickOk() { CExtension::StopAndStartCoroutine(this, m_CoReqeust, CoRequest()); }

Routine CUIExplorationBuyCountPopup::CoRequest() {
    CRuinIslandData& island = *CDataManager::m_RuinIsland();
    CUIManager& ui = CUIManager::Instance();
    // These checks run again at the click, since Open looks only at the price. Each one returns
    // before Close, so the player sees the message over a popup that is still open.
    if (island.m_RemainExplorationCount >= 1)
        co_return void(ui.SimpleMessage(GetML("SYS_EXPLORATION_ORDER_REMAIN_COUNT_ERROR")));
    if (island.m_InfoAddEntryCount >= 1) co_return void(ui.SimpleMessage(GetML("SYS_EXPLORATION_ORDER_COUNT_ERROR2")));
    const auto active = island.m_ActivedOrderDataDic.Find(m_ExplorationOrderTempletID);
    // An order whose reset time has not yet come is still in use and cannot be bought again.
    if (active && CExtension::IsRemainTime(active->m_ResetDateTime))
        co_return void(ui.SimpleMessage(GetML("SYS_EXPLORATION_ORDER_COUNT_ERROR_TIME")));
    // Without a record there is nothing to buy, and nothing to tell the server.
    if (!ExplorationTables::Instance().m_dicExplorationOrderTemplet.Find(m_ExplorationOrderTempletID))
        co_return Close();

    // Only a purchase that the server took says so.
    if (co_await island.CoRequestOrderBuy({m_ExplorationOrderTempletID}, CEnums::EXPLORATION_WEATHER_TYPE::NONE))
        ui.SimpleMessage(GetML("SYS_EXPLORATION_COUNT_BUY_OK"));
    Close();
}

// The subscription

void CUIRuinIslandSubScribeBuyPopup::Open(CUIRuinIslandSubScribeBuyPopupData data) {
    // Accepts data without a product: the slots are then hidden, the texts emptied and the days
    // left taken as zero.
    m_Data = std::move(data);
    const auto& product = m_Data.m_ProductData;
    DisplayItemList items;
    if (product) CUtilUI::GetDisplayItemsFromProduct(product->Templet, items);
    // Slots and items are matched by index. With five slots and three items, slots 0 to 2 are
    // filled and 3 and 4 hidden; items beyond the last slot are not shown.
    for (size_t index = 0; index < ItemThumbnailSlots.size(); ++index) {
        const auto& slot = ItemThumbnailSlots[index];
        if (!slot) continue;
        slot->GetNode()->SetActive(index < items.size());
        if (index < items.size()) slot->SetDataV2(items[index]);
    }
    m_TitleText->SetText(product ? product->ProductName() : std::string());
    m_DescText->SetText(product && product->Templet ? GetML(product->Templet->ProductSubTextIDSymbol) : std::string());
    if (product) m_ShopBuyBtn->Setup(product);
    m_ShopBuyBtn->OnClickBuyAction = Guard([this](int id) { OnClickBuy(id); });
    const TimeSpan left = product ? CUtils::GetSubScripbeRemainTime(product) : TimeSpan::Zero();
    // The same one-day threshold as IsRuinIslandSubscribed, so the text and that test agree on
    // when a subscription still runs.
    m_RemainText->GetNode()->SetActive(left.TotalDays() >= 1);
    if (left.TotalDays() >= 1)
        m_RemainText->SetText(GetML("SYS_EXPLORATION_SUBSCRIBE_DESC_2", CUtilUI::GetLastConnectTimeText(left)));
    OpenUI();
}

// The id passed by the button is not used; CoBuy takes the product from the data given to Open.
void CUIRuinIslandSubScribeBuyPopup::OnClickBuy(int) {
    if (!CPlayer::PurchaseLimit().CheckEnableEnterShop()) return;
    CExtension::StopAndStartCoroutine(this, m_CoBuy, CoBuy());
}

Routine CUIRuinIslandSubScribeBuyPopup::CoBuy() {
    // Held by its own shared pointer, so that another Open replacing m_Data during the wait does
    // not change which product is announced.
    const auto product = m_Data.m_ProductData;
    if (!product) co_return;
    // Three states: empty while the shop has not answered, false when nothing was bought, true
    // when it was. It is shared with the callback, which can therefore still write to it after
    // this coroutine has been stopped.
    auto bought = MakeShared<std::optional<bool>>();
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder()
            .SetProductData(product)
            .SetProductList(m_Data.m_ProductList)
            .SetPackageBuyEndCallBack([bought](bool done) { *bought = done; })
            .Build());
    co_await Until([bought] { return bought->has_value(); });
    // A refused or cancelled payment is not announced: the shop would forget the pack's expiry notices for it.
    if (**bought) {
        // Listeners of the UI manager and of the data manager are told separately; only the first
        // notice carries the product id.
        CUIManager::Instance().Notify(IEventType::UI_SUBSCRIBE_POPUP_BUY, {product->ProductID});
        if (const auto data = CDataManager::Instance()) data->Notify(IEventType::UI_SUBSCRIBE_POPUP_BUY);
    }
    Close();
}
