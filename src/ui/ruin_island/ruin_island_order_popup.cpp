/*
 * Lets the player pick orders, checks them, and buys them after a confirmation. A row flips its
 * own selected flag and notifies the popup, which keeps the picks in two maps, by order ID and by
 * active group, and can take a pick back. The order button runs the checks, then CoOrder asks for
 * a weather if one is needed and opens the notice. The notice answers by notification too, and its
 * OK starts the purchase. Rows and popup share the same row data, so the flag is common to both.
 */
#include "ui/ruin_island/ruin_island_order_popup.h"

#include "assets/resource_manager.h"
#include "data/modes/exploration_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/event_buffs/event_buff.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/collections.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/type_mappings.h"
#include "foundation/waits.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_item_builder.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

CRuinIslandData& OrderIsland() { return *CDataManager::m_RuinIsland(); }

Row<CExplorationOrderTemplet> OrderOf(int id) {
    return ExplorationTables::Instance().m_dicExplorationOrderTemplet.Find(id);
}

// Asked at the moment of the call, while a row keeps the answer it was built with when the popup
// opened.
bool IsFreeNow() {
    return CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_EXPLORATION_ORDER_FREE);
}

bool IsCrystal(ASSET_TYPE type) { return type == ASSET_TYPE::AT_CRYSTAL || type == ASSET_TYPE::AT_CRYSTAL_FREE; }

// The flag is inverted: GetDesc receives true for a player without the subscription.
std::string OrderDesc(const CExplorationOrderTemplet& order) { return order.GetDesc(!IsRuinIslandSubscribed()); }

/// The order's condition of use, or the key of the message that says why not.
std::string UseError(const CExplorationOrderTemplet& order) {
    const CRuinIslandData& island = OrderIsland();
    // Judged by the end time, whereas the weather order below goes by the m_IsPlayExploration
    // flag.
    const bool running = CExtension::IsRemainTime(island.m_ExplorationEndDateTime);
    using enum EXPLORATION_ORDER_TYPE;
    switch (order.ExplorationOrderType) {
        case EOT_EXPLORATION_TIME:
        case EOT_EXPLORATION_COMPLETE: return running ? "" : "SYS_EXPLORATION_ORDER_ENDTIME_ERROR";
        // One boss that still has health and time left is enough. Without a scene the loop has
        // nothing to walk, and the order is refused.
        case EOT_DAMAGE_TO_BOSS: {
            const auto scene = CRuinIslandScene::Instance();
            for (const auto& boss :
                 scene ? scene->m_ActiveBossSpotByIDDic.Values() : std::vector<Handle<CRuinIslandBossSpot>>{})
                if (boss && boss->Data() && boss->Data()->m_RemainBossHP >= 1 &&
                    CExtension::IsRemainTime(boss->Data()->m_EndTime))
                    return "";
            return "SYS_EXPLORATION_ORDER_BOSS_ERROR";
        }
        case EOT_WEATHER_SELECT: return island.m_IsPlayExploration ? "SYS_EXPLORATION_ORDER_WHETHER_ERROR" : "";
        // Refused while a rate is already set, so this order does not stack.
        case EOT_BOSS_APPEAR_RATE: return island.m_BossAppearRate == 0 ? "" : "SYS_EXPLORATION_ORDER_BOSS_RATE_ERROR";
        case EOT_BUFF_SYSTEM: {
            const auto group = CBuffSystemManager::Instance().GetEventBuffGroup(order.ExplorationOrderValue);
            // A single buff of the group still in effect blocks the order; a missing group blocks
            // nothing.
            if (group)
                for (const auto& buff : group->GetBuffs())
                    if (buff && buff->IsEnableTime()) return "SYS_EXPLORATION_ORDER_BUFF_SYSTEM_ERROR";
            return "";
        }
        case EOT_BUY_EXPLORATION_COUNT:
            // Tries can be bought only when none are left: with 1 remaining the order is refused,
            // with 0 it passes.
            return island.m_RemainExplorationCount > 0 ? "SYS_EXPLORATION_ORDER_COUNT_ERROR" : "";
        default: return "";
    }
}

void ShowOrderPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

// A row

void CUIRuinIslandOrderScrollCell::UpdateContent(const Shared<CUIRuinIslandOrderData>& data) {
    // The same object that the popup holds, so a flag changed on either side is seen by both.
    m_Data = data;
    Refresh();
    // Only a row with time left starts a countdown. One still running for an earlier row reads
    // m_Data afresh each second, so it ends by itself when the new row has no time left.
    if (m_Data && CExtension::IsRemainTime(m_Data->m_EndDateTime))
        CExtension::StopAndStartCoroutine(this, m_CoCoolTimeText, CoCoolTime());
}

void CUIRuinIslandOrderScrollCell::Refresh() {
    if (!m_Data) return;
    // Kept in a field because CoCoolTime takes the order's type from it; Refresh therefore has to
    // run first.
    m_ExplorationOrderTemplet = OrderOf(m_Data->m_ExplorationOrderTempletID);
    if (!m_ExplorationOrderTemplet) return;
    const auto& order = *m_ExplorationOrderTemplet;
    if (m_OrderImg)
        m_OrderImg->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, order.IconName));
    if (m_PriceImg) m_PriceImg->SetSprite(CUICommonSprites::GetIcon(order.OrderPriceType));
    // Free by the table or by the event: a price of 300 reads as free while the row's flag is set.
    // Otherwise the price is shown with digit grouping, 1500 as "1,500".
    const bool free = order.OrderPrice == 0 || m_Data->m_IsFree;
    m_PriceText->GetNode()->SetActive(!free);
    m_PriceFreeText->SetActive(free);
    if (!free) m_PriceText->SetText(Format("{0:N0}", order.OrderPrice));

    // While the event fixes the weather, the weather order goes by another name and description,
    // though it remains the same order.
    const bool fixedWeather =
        order.ExplorationOrderType == EXPLORATION_ORDER_TYPE::EOT_WEATHER_SELECT &&
        CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_EXPLORATION_WEATHER_FIX);
    m_OrderNameText->SetText(fixedWeather ? GetML("SYS_WEATHER_CHANGE") : order.Name());
    m_OrderDesc->SetText(fixedWeather ? GetML("SYS_WEATHER_CHANGE_DESC") : OrderDesc(order));
    m_SelectObj->SetActive(m_Data->m_IsSelected);
    m_TimeObj->SetActive(CExtension::IsRemainTime(m_Data->m_EndDateTime));
}

Routine CUIRuinIslandOrderScrollCell::CoCoolTime() {
    using enum EXPLORATION_ORDER_TYPE;
    const auto type = m_ExplorationOrderTemplet ? m_ExplorationOrderTemplet->ExplorationOrderType : EOT_NONE;
    // Both texts start hidden, since the cell may have shown the other kind for an earlier row.
    m_CoolTimeText->GetNode()->SetActive(false);
    m_ActiveTimeText->GetNode()->SetActive(false);
    // For a buff order the end time is how long its effect lasts; for the other listed types it is
    // a cooldown. A type in neither group shows no text, but its end is still waited for.
    const bool active = type == EOT_BUFF_SYSTEM;
    const bool cooling = IsAnyOf(type, EOT_EXPLORATION_TIME, EOT_DAMAGE_TO_BOSS, EOT_WEATHER_SELECT,
                                 EOT_BOSS_APPEAR_RATE, EOT_EXPLORATION_COMPLETE, EOT_BUY_EXPLORATION_COUNT);
    const Handle<Text> text = active ? m_ActiveTimeText : cooling ? m_CoolTimeText : Handle<Text>();
    // Both the row and its time are checked again each second, as the cell can be given other data
    // during the wait.
    while (m_Data && CExtension::IsRemainTime(m_Data->m_EndDateTime)) {
        if (text) {
            text->GetNode()->SetActive(true);
            text->SetText(GetML(active ? "SYS_ORDER_TIME_APPLY" : "SYS_ORDER_COOLTIME_APPLY",
                                RuinIslandCountdown(m_Data->m_EndDateTime - CPlayer::ServerTime_RealTime())));
        }
        co_await WaitSeconds(1);
    }
    // Brings the row back to its normal look once the time is over; OnClickOrder checks the time
    // itself and accepts clicks from then on.
    Refresh();
}

void CUIRuinIslandOrderScrollCell::OnClickOrder() {
    // A row with time left cannot be picked, so it never reaches the popup's maps through a click.
    if (!m_Data || CExtension::IsRemainTime(m_Data->m_EndDateTime)) return;
    // Flipped before the notification, because SelectOrder reads the flag to tell a pick from a
    // removal. If the popup refuses the pick, it sets the flag back and redraws the cells.
    m_Data->m_IsSelected = !m_Data->m_IsSelected;
    m_SelectObj->SetActive(m_Data->m_IsSelected);
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_UI_SELECT_ORDER, {m_Data});
}

// Goes through the row's click, which toggles. The order must therefore be selected when this is
// called, or it would be picked instead.
void CUIRuinIslandOrderScrollView::UnSelect(int orderID) {
    for (const auto& cell : GetActiveScrollCells<CUIRuinIslandOrderScrollCell>())
        if (cell->GetData() && cell->GetData()->m_ExplorationOrderTempletID == orderID) return cell->OnClickOrder();
}

// The notice

void CUIRuinIslandExplorationOrderNoticePopup::Open(const std::vector<int>& orderIDs) {
    GetNode()->SetActive(true);
    std::string desc;
    // One price a kind of asset, in the order the kinds first come; free and paid crystals are two kinds.
    OrderedMap<UI_ASSET_TYPE, int64_t> prices;
    for (const int id : orderIDs) {
        const auto order = OrderOf(id);
        if (!order) continue;
        desc += OrderDesc(*order) + "\n";
        // Adds up by kind: orders of 100 and 50 in one kind and 1000 in another give two entries,
        // 150 and 1000. A new key starts at 0.
        prices[CExtension::ConvertToUIAssetType(order->OrderPriceType)] += order->OrderPrice;
    }
    m_OrderDesc->SetText(desc);
    const auto types = prices.Keys();
    for (size_t index = 0; index < m_ThumbnailSlotList.size(); ++index) {
        const auto& slot = m_ThumbnailSlotList[index];
        if (!slot) continue;
        // Done before the skip below, so that slots left over from a longer list are hidden.
        slot->GetNode()->SetActive(index < types.size());
        if (index >= types.size()) continue;
        // While orders are free the sums stand as they are and read "FREE".
        slot->SetDataV2(CUtilUI::GetCUIDisplayItemBuilderByAssetType(types[index], prices.ValueOr(types[index]))
                            .SetCountText(IsFreeNow() ? "FREE" : "")
                            .Build());
    }
    m_OrderCountText->SetText(GetML("SYS_EXPLORATION_ORDER_COUNT", int(orderIDs.size())));
}

// The order popup calls this on opening and closing as well, so it has to work on a notice that
// was not open.
void CUIRuinIslandExplorationOrderNoticePopup::Release() {
    GetNode()->SetActive(false);
    for (const auto& slot : m_ThumbnailSlotList)
        if (slot) slot->Release();
}

void CUIRuinIslandExplorationOrderNoticePopup::OnClickOk() {
    // Sent before the cancel below, which always follows. The order popup thus starts the purchase
    // and then gets the cancel event too, so that event must not be taken to mean that the
    // selection was dropped.
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_UI_ORDER_NOTICE_OK);
    OnClickCancel();
}

void CUIRuinIslandExplorationOrderNoticePopup::OnClickCancel() {
    Release();
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_UI_ORDER_NOTICE_CANCLE);
}

// The weather

void CUIRuinislandWeatherPopup::Open(std::function<void(CEnums::EXPLORATION_WEATHER_TYPE)> result) {
    GetNode()->SetActive(true);
    for (const auto& mark : m_SelectObjs) ShowOrderPart(mark, false);
    // An earlier pick is not a pick for this one.
    m_WeatherType = CEnums::EXPLORATION_WEATHER_TYPE::NONE;
    m_Result = std::move(result);
    if (m_ToolTipWeather) m_ToolTipWeather->Close();
    const bool fixed =
        CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_EXPLORATION_WEATHER_FIX);
    // Weathers count from 1 and the marks from 0: with current weather 3 the lock at index 2 is
    // shown. Without the event all locks are hidden.
    for (size_t index = 0; index < m_WeatherLockObjs.size(); ++index)
        ShowOrderPart(m_WeatherLockObjs[index], fixed && int(index) + 1 == int(OrderIsland().m_CurWeatherType));
}

void CUIRuinislandWeatherPopup::OnClickWeatherSelectType(int weather) {
    m_WeatherType = CEnums::EXPLORATION_WEATHER_TYPE(weather);
    // Same offset as for the locks; picking another weather clears the earlier mark in the same
    // pass.
    for (size_t index = 0; index < m_SelectObjs.size(); ++index)
        ShowOrderPart(m_SelectObjs[index], int(index) + 1 == weather);
}

// Describes the weather being touched, not the current one, and leaves the pick as it is. Without
// a record for the grade's stage group nothing opens.
void CUIRuinislandWeatherPopup::OnClickLongTouchWeatherSelectType(int weather) {
    const CRuinIslandData& island = OrderIsland();
    const auto grade = ExplorationTables::Instance().m_dicExplorationTemplet.Find(island.m_CurGrade);
    const auto record = ExplorationTables::Instance().GetExplorationWeatherTemplet(
        CEnums::EXPLORATION_WEATHER_TYPE(weather), grade ? grade->ExplorationStageGroupID : 0);
    if (!record || !m_ToolTipWeather) return;
    std::vector<std::optional<std::string>> lines{GetML("SYS_EXPLORATION_WEATHER_INFO_DESC")};
    for (const auto& key : record->OptionID1DescList) lines.emplace_back(GetML(key));
    for (const auto& key : record->OptionID2DescList) lines.emplace_back(GetML(key));
    for (const auto& line : island.GetExplorationCharEfcDescs(island.m_ExplorationCharUIDList))
        lines.emplace_back(line);
    const std::string name =
        GetML(CSystemString::EXPLORATION_WEATHER_TYPENAMES[CEnums::EXPLORATION_WEATHER_TYPE(weather)]);
    m_ToolTipWeather->Open(GetML("SYS_EXPLORATION_WEATHER_INFO",
                                 name + " (" + GetML("SYS_EXPLORATION_TOOLTIP_GRADE_INFO", island.m_CurGrade) + ")"),
                           lines);
}

void CUIRuinislandWeatherPopup::OnClickSelectType() {
    // Passes on NONE when nothing was picked. It runs before the node is hidden, because CoOrder
    // takes the hidden node as its sign to read the result.
    if (const auto result = m_Result) result(m_WeatherType);
    GetNode()->SetActive(false);
}

// The popup

void CUIRuinIslandExplorationOrderPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_CUIRuinislandWeatherPopup->GetNode()->SetActive(false);
    m_OrderMainObj->SetActive(true);
    // Rows report their clicks as notifications, so the popup has to be attached before they can
    // be used.
    CUIManager::Instance().AttachEvent(this);
    // The rows are built anew below, so picks from an earlier visit must not remain in either map.
    m_SelectedOrderDataDic.clear();
    m_SelectedOrderByActiveGroupIDDic.clear();
    m_OrderNoticePopup->Release();
    m_Weather = CEnums::EXPLORATION_WEATHER_TYPE::NONE;

    const bool free = IsFreeNow();
    std::vector<Shared<CUIRuinIslandOrderData>> rows;
    for (const auto order : ExplorationTables::Instance().m_dicExplorationOrderTemplet) {
        if (!order->ShowList) continue;
        // An order without an active entry gets the earliest possible time, which lies in the past
        // and so means no countdown.
        const auto active = OrderIsland().m_ActivedOrderDataDic.Find(order->ID);
        rows.push_back(CUIRuinIslandOrderDataBuilder()
                           .SetExplorationOrderTempletID(order->ID)
                           .SetEndTime(active ? active->m_ResetDateTime : DateTime::Min())
                           .SetIsFree(free)
                           .Build());
    }
    m_OrderScrollView->SetData(rows);
}

void CUIRuinIslandExplorationOrderPopup::OnClose() {
    CUIManager::Instance().DetachEvent(this);
    m_SelectedOrderDataDic.clear();
    m_SelectedOrderByActiveGroupIDDic.clear();
    m_OrderNoticePopup->Release();
}

// CoOrder hides the main part, so during the weather choice and the notice this returns false.
bool CUIRuinIslandExplorationOrderPopup::OnTopMenuBackStep() { return m_OrderMainObj->IsActive(); }

void CUIRuinIslandExplorationOrderPopup::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::RUIN_ISLAND_UI_SELECT_ORDER:
            if (!args.empty()) SelectOrder(EventArg<Shared<CUIRuinIslandOrderData>>(args, 0));
            break;
        case IEventType::RUIN_ISLAND_UI_ORDER_NOTICE_OK:
            CExtension::StopAndStartCoroutine(this, m_CoOrderBuy, CoActiveOrders());
            break;
        // Arrives after OK as well, so the list is visible again while the purchase runs.
        case IEventType::RUIN_ISLAND_UI_ORDER_NOTICE_CANCLE: m_OrderMainObj->SetActive(true); break;
        default: break;
    }
}

void CUIRuinIslandExplorationOrderPopup::SelectOrder(const Shared<CUIRuinIslandOrderData>& row) {
    if (!row) return;
    const auto order = OrderOf(row->m_ExplorationOrderTempletID);
    if (!order) return;
    // The row has already flipped its flag, so an unset flag here means that the player took the
    // pick back. It leaves both maps together, which frees its group.
    if (!row->m_IsSelected) {
        m_SelectedOrderDataDic.erase(order->ID);
        m_SelectedOrderByActiveGroupIDDic.erase(order->ActiveGroupID);
        return;
    }
    // One order a group. If order 11 holds group 3 and order 12 of that group is picked, the
    // message names both, 12 loses its flag, and 11 stays.
    if (const auto held = m_SelectedOrderByActiveGroupIDDic.ValueOr(order->ActiveGroupID)) {
        CUIManager::Instance().SimpleMessage(
            GetML("SYS_EXPLORATION_ORDER_ACTIVEGROUP", order->Name() + "," + held->Name()));
        // Cleared directly rather than through the row's click: the click's event would erase the
        // group's entry, which belongs to the order already held.
        row->m_IsSelected = false;
        // The cell showed its mark before the popup was asked, so it has to be drawn again.
        m_OrderScrollView->UpdateCells();
        return;
    }
    m_SelectedOrderDataDic[order->ID] = row;
    m_SelectedOrderByActiveGroupIDDic[order->ActiveGroupID] = order;
}

std::vector<int> CUIRuinIslandExplorationOrderPopup::SelectedIDs() const { return m_SelectedOrderDataDic.Keys(); }

bool CUIRuinIslandExplorationOrderPopup::CheckUseOrder() const {
    CUIManager& ui = CUIManager::Instance();
    if (m_SelectedOrderDataDic.empty()) {
        ui.SimpleMessage(GetML("SYS_EXPLORATION_ORDER_SELECTED_ERROR"));
        return false;
    }
    // Each order is checked on its own price; the server judges what they cost together.
    for (const auto& row : m_SelectedOrderDataDic.Values()) {
        const auto order = row ? OrderOf(row->m_ExplorationOrderTempletID) : nullptr;
        if (!order) continue;
        // A free row costs nothing here, so the balance check is made with 0.
        const int64_t price = row->m_IsFree ? 0 : order->OrderPrice;
        // Free and paid crystals go through the same crystal check; every other asset is checked
        // by its own type.
        const bool covered = IsCrystal(order->OrderPriceType) ? CPlayer::IsEnoughCrystal(int(price))
                                                              : CPlayer::IsEnoughAsset(order->OrderPriceType, price);
        if (!covered) {
            ui.SimpleMessage(GetML("SYS_EXPLORATION_EVENT_ASSET_ERROR", order->Name()));
            return false;
        }
        // Comes after the price, and the first failure ends the check, so the player sees one
        // message at a time.
        if (const std::string error = UseError(*order); !error.empty()) {
            ui.SimpleMessage(GetML(error, order->Name()));
            return false;
        }
    }
    return true;
}

void CUIRuinIslandExplorationOrderPopup::OnClickOrder() {
    if (CheckUseOrder()) CExtension::StopAndStartCoroutine(this, m_CoOrder, CoOrder());
}

Routine CUIRuinIslandExplorationOrderPopup::CoOrder() {
    // Hidden from here on, so each way out has to show it again: the empty selection below does so
    // itself, and the notice does it through its cancel event.
    m_OrderMainObj->SetActive(false);
    // A weather from an earlier round must not go out with this purchase.
    m_Weather = CEnums::EXPLORATION_WEATHER_TYPE::NONE;
    Shared<CUIRuinIslandOrderData> weatherRow;
    for (const auto& row : m_SelectedOrderDataDic.Values()) {
        const auto order = OrderOf(row->m_ExplorationOrderTempletID);
        if (order && order->ExplorationOrderType == EXPLORATION_ORDER_TYPE::EOT_WEATHER_SELECT) {
            weatherRow = row;
            break;
        }
    }
    if (weatherRow) {
        // The choice comes back through this callback; the popup's node going inactive tells the
        // wait below that the choice is over.
        m_CUIRuinislandWeatherPopup->Open(
            Guard([this](CEnums::EXPLORATION_WEATHER_TYPE weather) { m_Weather = weather; }));
        co_await Until([this] { return !m_CUIRuinislandWeatherPopup->GetNode()->IsActive(); });
        // Closing without a pick drops only the weather order; the others go on to the notice.
        if (m_Weather == CEnums::EXPLORATION_WEATHER_TYPE::NONE) {
            // The row's click leads to SelectOrder, which removes the order from both maps. The
            // erase that follows then finds nothing, which does no harm.
            m_OrderScrollView->UnSelect(weatherRow->m_ExplorationOrderTempletID);
            m_SelectedOrderDataDic.erase(weatherRow->m_ExplorationOrderTempletID);
        }
    }
    // The weather order was the only one, so there is nothing to confirm and the list returns.
    if (m_SelectedOrderDataDic.empty()) co_return m_OrderMainObj->SetActive(true);
    m_OrderNoticePopup->Open(SelectedIDs());
}

Routine CUIRuinIslandExplorationOrderPopup::CoActiveOrders() {
    // Copied before the request, because closing the popup clears the map while the IDs are still
    // needed for the notification.
    const std::vector<int> ids = SelectedIDs();
    // Only orders that the server took are presented.
    if (co_await OrderIsland().CoRequestOrderBuy(ids, m_Weather))
        CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_ACTIVE_ORDER, {ids});
    co_await NextFrame();
    // Reached after a refused purchase too; OnClose then clears the selection.
    Close();
}
