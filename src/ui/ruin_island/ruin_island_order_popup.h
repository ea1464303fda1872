/*
 * Declares the parts of the island's order shop: the row record with its builder, the reused cell
 * and scroll view that show it, two side panels and the popup that holds them all. Records travel
 * as shared pointers, so a change made through one holder is seen by the others. The notice panel
 * is handed only order IDs, while the weather panel takes a callback through which a choice can be
 * given back. The popup keeps the selection itself, in two maps.
 */
#pragma once

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "data/enums/exploration_enums.h"
#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>

class CUIItemThumbnailSlot;
class CUIToolTipTexts;
class Image;
class Text;

/// One order of the list.
struct CUIRuinIslandOrderData {
    int m_ExplorationOrderTempletID = 0;
    // Starts at the lowest time, so an order whose end was never set has no cool-down left when
    // compared with the present.
    DateTime m_EndDateTime = DateTime::Min();  ///< The end of its cool-down.
    bool m_IsSelected = false;
    bool m_IsFree = false;
};

// Every setter writes straight into the one record made along with the builder. Use a new builder
// for each row: a setter called after Build still changes the order already handed out.
class CUIRuinIslandOrderDataBuilder {
public:
    using Self = CUIRuinIslandOrderDataBuilder;
    // The comma operator does the assignment first and then yields *this as the returned
    // reference, which is what lets calls be chained.
    Self& SetExplorationOrderTempletID(int id) { return m_Data->m_ExplorationOrderTempletID = id, *this; }
    Self& SetEndTime(DateTime end) { return m_Data->m_EndDateTime = end, *this; }
    Self& SetIsSelected(bool selected) { return m_Data->m_IsSelected = selected, *this; }
    Self& SetIsFree(bool free) { return m_Data->m_IsFree = free, *this; }
    // Hands out the builder's own record, not a copy, so two calls give two pointers to the same
    // order. The const covers the pointer only; the record stays writable.
    Shared<CUIRuinIslandOrderData> Build() const { return m_Data; }

private:
    Shared<CUIRuinIslandOrderData> m_Data = MakeShared<CUIRuinIslandOrderData>();
};

/// An order: its picture, price, name and words, and the cool-down that keeps it from being picked.
class CUIRuinIslandOrderScrollCell : public CUIReuseCell<Shared<CUIRuinIslandOrderData>> {
public:
    void UpdateContent(const Shared<CUIRuinIslandOrderData>& data) override;
    void Refresh();
    void OnClickOrder();
    // Refers to the cell's own pointer, so copy it to hold on to one order: the cell may be given
    // another.
    const Shared<CUIRuinIslandOrderData>& GetData() const { return m_Data; }

private:
    Routine CoCoolTime();

    Handle<Image> m_OrderImg;
    Handle<Image> m_PriceImg;
    Handle<Text> m_PriceText;
    Handle<Node> m_PriceFreeText;
    Handle<Text> m_OrderNameText;
    Handle<Text> m_OrderDesc;
    Handle<Text> m_CoolTimeText;
    Handle<Text> m_ActiveTimeText;
    Handle<Node> m_TimeObj;
    Handle<Node> m_SelectObj;
    Shared<CUIRuinIslandOrderData> m_Data;
    // A reused cell can receive another order while a routine begun for the former one still runs;
    // a handle is what allows that routine to be stopped.
    RoutineHandle m_CoCoolTimeText;
    Row<CExplorationOrderTemplet> m_ExplorationOrderTemplet;

    // The two pictures may be left unbound, so code that uses them has to test the handle first.
    REFLECT(CUIRuinIslandOrderScrollCell, Optional(m_OrderImg), Optional(m_PriceImg), m_PriceText, m_PriceFreeText,
            m_OrderNameText, m_OrderDesc, m_CoolTimeText, m_ActiveTimeText, m_TimeObj, m_SelectObj, OnClickOrder)
};

class CUIRuinIslandOrderScrollView : public CUIReuseScrollView<Shared<CUIRuinIslandOrderData>> {
public:
    /// Clicks off the visible row of that order.
    void UnSelect(int orderID);

    REFLECT(CUIRuinIslandOrderScrollView)
};

/// What the picked orders do, and what they cost together.
class CUIRuinIslandExplorationOrderNoticePopup : public Behaviour {
public:
    void Open(const std::vector<int>& orderIDs);
    void Release();
    void OnClickOk();
    void OnClickCancel();

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_ThumbnailSlotList;
    Handle<Text> m_OrderDesc;
    Handle<Text> m_OrderCountText;

    REFLECT(CUIRuinIslandExplorationOrderNoticePopup, m_ThumbnailSlotList, m_OrderDesc, m_OrderCountText, OnClickOk,
            OnClickCancel)
};

/// Picks the weather that a weather order brings.
class CUIRuinislandWeatherPopup : public Behaviour {
public:
    // The callback is taken by value, so a temporary will do, but whatever it captures must still
    // be alive when the player decides, long after Open has returned.
    void Open(std::function<void(CEnums::EXPLORATION_WEATHER_TYPE)> result);
    void OnClickWeatherSelectType(int weather);
    void OnClickLongTouchWeatherSelectType(int weather);
    void OnClickSelectType();
    // Only hides the panel: m_Result isn't called here and m_WeatherType keeps its value.
    void OnClickClose() { GetNode()->SetActive(false); }

    CEnums::EXPLORATION_WEATHER_TYPE m_WeatherType{};

private:
    std::vector<Handle<Node>> m_SelectObjs;
    std::vector<Handle<Node>> m_WeatherLockObjs;
    Handle<CUIToolTipTexts> m_ToolTipWeather;
    std::function<void(CEnums::EXPLORATION_WEATHER_TYPE)> m_Result;

    REFLECT(CUIRuinislandWeatherPopup, m_SelectObjs, Optional(m_WeatherLockObjs), Optional(m_ToolTipWeather),
            OnClickWeatherSelectType, OnClickLongTouchWeatherSelectType, OnClickSelectType, OnClickClose)
};

/// The island's paid orders: the player picks some, one a group, and buys them together.
class CUIRuinIslandExplorationOrderPopup : public PopupWindow, public IEventHandler {
public:
    void Open() { OpenUI(); }
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;
    void OnClickOrder();
    /// Every picked order can be paid and used now; else the player is told why not.
    bool CheckUseOrder() const;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SelectOrder(const Shared<CUIRuinIslandOrderData>& row);
    // Returned by value, so the list stays as it was even if the selection changes during a wait.
    std::vector<int> SelectedIDs() const;
    Routine CoOrder();
    Routine CoActiveOrders();

    Handle<CUIRuinIslandOrderScrollView> m_OrderScrollView;
    Handle<CUIRuinIslandExplorationOrderNoticePopup> m_OrderNoticePopup;
    Handle<Node> m_OrderMainObj;
    Handle<CUIRuinislandWeatherPopup> m_CUIRuinislandWeatherPopup;
    OrderedMap<int, Shared<CUIRuinIslandOrderData>> m_SelectedOrderDataDic;
    // One entry for each group key, so a second order of group 3 can't stand beside the first. It
    // describes the same selection as the map above, and the two have to change together.
    OrderedMap<int, Row<CExplorationOrderTemplet>> m_SelectedOrderByActiveGroupIDDic;
    // Two handles, so that one routine can be stopped without touching the other.
    RoutineHandle m_CoOrderBuy;
    RoutineHandle m_CoOrder;
    CEnums::EXPLORATION_WEATHER_TYPE m_Weather{};

    REFLECT(CUIRuinIslandExplorationOrderPopup, m_OrderScrollView, m_OrderNoticePopup, m_OrderMainObj,
            m_CUIRuinislandWeatherPopup, OnClickOrder)
};
