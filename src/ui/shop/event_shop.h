#pragma once

#include "data/enums/shop_enums.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"

#include <vector>

class CShopProductData;
class CUIRedDot;
class CUIShopProductBuyPopup;
class CUIShopScrollView;
class CUITabMenuItem;
class CUIToggle;
class CUIToggleGroup;
class Image;
class Sprite;
class Text;
struct CEventDungeonTemplet;
struct CProductTemplet;

/// One event coin's count on the event shop's own bar; a new count counts up or down to it.
class CUIEventShopTopAsset : public Behaviour {
public:
    void SetCount(int64_t value, int64_t maximum, bool animate);
    void SetIcon(const Shared<Sprite>& icon);
    /// "1,234", "1,234/5,000" with a maximum, and "99,999,999+" above that.
    static std::string CountText(int64_t value, int64_t maximum);

private:
    void SetCountText(int64_t value, int64_t maximum) { m_CountText->SetText(CountText(value, maximum)); }
    Routine CoCount(int64_t target, int64_t maximum);

    Handle<Text> m_CountText;
    Handle<Image> m_IconImage;
    int64_t m_nCurrentValue = 0;
    int64_t m_nCountingTo = 0;
    RoutineHandle m_Counting;

    REFLECT(CUIEventShopTopAsset, m_CountText, Optional(m_IconImage))
};

/// The shop of the events that are open now: a tab for each, the products of its shop, paid with its coins.
class CUIEventShop : public CUIWindow {
public:
    enum class EVENTSHOP_TAB_TYPE { EVENT_1 = 0, EVENT_2 = 1 };

    void Open(int eventDungeonID);
    void OnClickTab(int index);
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);
    void OnClickShopShortcut();

    /// The products of a tab's shop, buyable first: valid, of its category and, of a group, the step on sale now.
    CUtils::ShopProductList TabProducts(EVENTSHOP_TAB_TYPE tab, const CUtils::ShopProductList& products);
    /// Whether a product of a chain of steps is the step on sale now: the one that the chain's bought count reaches.
    bool CheckProductGroupID(const CUtils::ShopProductList& products, Row<CProductTemplet> product);
    static PRODUCT_CATEGORY CategoryOf(EVENTSHOP_TAB_TYPE tab) {
        return tab == EVENTSHOP_TAB_TYPE::EVENT_1 ? PRODUCT_CATEGORY::PC_EVENT_1 : PRODUCT_CATEGORY::PC_EVENT_2;
    }
    Row<CEventDungeonTemplet> CurrentEvent() const { return m_CurrentEventDungeon; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_GeneralShop"; }
    void Release() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnInitialize();
    void AddTabs(size_t count);
    /// True when a refresh was started; the list is redrawn when the products are there.
    bool ReqProductData(bool manual);
    void SetData(EVENTSHOP_TAB_TYPE tab, const CUtils::ShopProductList& products);
    void UpdateAllEventAsset(bool animate);
    /// Shows one coin's display with its count; the displays are otherwise shown by the list's currencies.
    void SetTopAsset(size_t position);
    void UpdateTop();
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    std::vector<Handle<CUIEventShopTopAsset>> m_EventCoinObject;
    std::vector<Handle<CUIRedDot>> m_UIRedDotList;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    /// The tab that is copied for each event; it stays hidden itself.
    Handle<CUITabMenuItem> m_MenuTapItemPrefab;
    /// One tab for each event that was open at some opening; tabs beyond today's events are hidden, never removed.
    std::vector<Handle<CUITabMenuItem>> m_EventTabButtons;
    /// The template's own line of the event's time; the shop leaves it as the template has it.
    Handle<Text> m_EventRemainTimeText;
    Handle<Node> m_EmptyObject;

    bool m_bResetList = true;
    std::vector<Handle<CUIToggle>> m_ToggleTabs;
    EVENTSHOP_TAB_TYPE m_eShopTabType = EVENTSHOP_TAB_TYPE::EVENT_1;
    std::vector<int> m_nCategoryList;
    int m_nCurrentID = 0;
    int m_nIndex = 0;
    Row<CEventDungeonTemplet> m_CurrentEventDungeon;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;

    REFLECT(CUIEventShop, m_ScrollView, m_EventCoinObject, Optional(m_UIRedDotList), m_TabToggleGroup,
            m_MenuTapItemPrefab, Optional(m_EventRemainTimeText), Optional(m_EmptyObject), OnClickShopShortcut)
};
