#pragma once

#include "data/enums/shop_enums.h"
#include "foundation/observer.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/shop/package_pages.h"

#include <functional>
#include <map>

class CShopProductData;
class CUIGeneralShopEventPageItem;
class CUIGeneralShopPVPLeaugePageItem;
class CUIGeneralShopRecommendPageItem;
class CUIGeneralShopCustomPackagePageItem;
class CUIGeneralShopGrowPackageItem;
class CUIGeneralShopResearchPageItem;
class CUIGeneralShopSubscribePageItem;
class CUIShopScrollView;
class CUIToggle;
class CUIToggleGroup;
class Text;

/// The legal notes under a shop's pages: order cancellation in every language, the odds and the right of withdrawal
/// in Korean, the two payment notices in Japanese; or, in place of the buttons, the end date of what the page sells.
class CUIPolicyCommon : public Behaviour {
public:
    void Init();
    void SetEndTime(const std::string& text);

    void OnClickProb();
    void OnClickOrderCancellationBtn() { ShowOrTell(m_OrderCancellationPopupObject, "SYS_PURCHASE_MES_REFUND"); }
    void CloseOrderCancellationBtn() { Show(m_OrderCancellationPopupObject, false); }
    void OnClickJapanPolicyBtn1() { ShowOrTell(m_JapanPolicyPopupObject1, "SYS_PAYMENT_POLICY_JPN_DESC"); }
    void CloseJapanPolicyBtn1() { Show(m_JapanPolicyPopupObject1, false); }
    void OnClickJapanPolicyBtn2() { ShowOrTell(m_JapanPolicyPopupObject2, "SYS_COMMERCIAL_POLICY_JPN_DESC"); }
    void CloseJapanPolicyBtn2() { Show(m_JapanPolicyPopupObject2, false); }

protected:
    void OnEnable() override { Init(); }

private:
    static void Show(const Handle<Node>& node, bool shown) {
        if (node) node->SetActive(shown);
    }
    /// The strip's own panel, or else the popup with the same text.
    static void ShowOrTell(const Handle<Node>& panel, const char* key);

    Handle<Node> m_ButtonRootObject;
    Handle<Node> m_WithdrawalObject;
    Handle<Node> m_ProbButton;
    Handle<Node> m_OrderCancellationPopupObject;
    Handle<Node> m_JapanPolicyPopupObject1;
    Handle<Node> m_JapanPolicyPopupObject2;
    Handle<Node> m_buttonJapan1;
    Handle<Node> m_buttonJapan2;
    Handle<Text> m_RemainTimeText;

    REFLECT(CUIPolicyCommon, Optional(m_ButtonRootObject), Optional(m_WithdrawalObject), Optional(m_ProbButton),
            Optional(m_OrderCancellationPopupObject), Optional(m_JapanPolicyPopupObject1),
            Optional(m_JapanPolicyPopupObject2), Optional(m_buttonJapan1), Optional(m_buttonJapan2),
            Optional(m_RemainTimeText), OnClickProb, OnClickOrderCancellationBtn, CloseOrderCancellationBtn,
            OnClickJapanPolicyBtn1, CloseJapanPolicyBtn1, OnClickJapanPolicyBtn2, CloseJapanPolicyBtn2)
};

/// The small policy bar that other windows place under what they sell: the odds in Korean, the two payment notices
/// in Japanese.
class CUIPolicyBar : public Behaviour {
public:
    void Init();

    void OnClickProb();
    void OnClickJapanPolicyBtn1();
    void OnClickJapanPolicyBtn2();

protected:
    void OnEnable() override { Init(); }

private:
    Handle<Node> m_buttonProb;
    Handle<Node> m_buttonJapan1;
    Handle<Node> m_buttonJapan2;

    REFLECT(CUIPolicyBar, Optional(m_buttonProb), Optional(m_buttonJapan1), Optional(m_buttonJapan2), OnClickProb,
            OnClickJapanPolicyBtn1, OnClickJapanPolicyBtn2)
};

/// One policy text, for a strip that has no panel of its own for it.
class CUIPolicyInfoPopup : public PopupWindow {
public:
    void Open(std::string text) {
        m_InfoStr = std::move(text);
        OpenUI();
    }

protected:
    void OnOpen() override;
    /// The text stays for the next opening, which sets its own.
    void OnClose() override {}

private:
    Handle<Text> m_InfoText;
    std::string m_InfoStr;

    REFLECT(CUIPolicyInfoPopup, m_InfoText)
};

/// One entry of the general shop's strip of tabs, with the questions that its cell asks the window.
struct CUIGeneralShopSubProductScrollData {
    SHOP_TAB_TYPE m_eShopTabType{};
    std::function<void(int tab)> m_OnClickAction;
    std::function<bool(SHOP_TAB_TYPE)> m_IsNotiFunc;
    std::function<bool(SHOP_TAB_TYPE)> m_IsNewFunc;
    std::function<bool(SHOP_TAB_TYPE)> m_IsSelectFunc;
};

class CUIGeneralShopSubProductScrollCell : public CUIReuseCell<CUIGeneralShopSubProductScrollData> {
public:
    void UpdateContent(const CUIGeneralShopSubProductScrollData& data) override;
    void OnClickCell();
    /// The text key of a tab's name.
    static std::string TabNameKey(SHOP_TAB_TYPE tab);

private:
    /// The name is written into every label: the normal and the selected look each carry one.
    std::vector<Handle<Text>> m_NameTexts;
    Handle<Node> m_SelectObject;
    Handle<Node> m_NotiObject;
    /// Made the first time the tab is new, then kept.
    Handle<Node> m_NewObject;
    CUIGeneralShopSubProductScrollData m_Data;

    REFLECT(CUIGeneralShopSubProductScrollCell, m_NameTexts, m_SelectObject, m_NotiObject, OnClickCell)
};

class CUIGeneralShopSubProductScrollView : public CUIReuseScrollView<CUIGeneralShopSubProductScrollData> {
    REFLECT(CUIGeneralShopSubProductScrollView)
};

/// A shop page's purchase: sent to the server, which decides. Then the page's top bar is redrawn, the goods are
/// shown and the shop hears that the purchase ended; a refused purchase leaves everything as it was.
/// With `waitForRewards` the shop hears of the end only once the goods shown have been closed.
Routine BuyShopPageProduct(Shared<CShopProductData> product, int count, std::function<void()> updateTop,
                           bool waitForRewards = true);

/// The page of most tabs: the products of some categories in one list, the counters they are paid with on the top
/// bar, and the purchase through the buy popup, or through the package purchase for crystals and packages.
class CUIGeneralShopCommonPageItem : public Behaviour {
public:
    void Open(std::vector<PRODUCT_CATEGORY> categories, int targetProductID, bool manual);
    void Close() { OnClose(); }
    void OnClose();
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);

    /// The products that a page of those categories lists, in its order.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all,
                                                const std::vector<PRODUCT_CATEGORY>& categories,
                                                CUtils::CurrentProductCache& cache);
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }

protected:
    void OnCreated() override;

private:
    void SetShopData(int target);
    /// Fills the list, centred on the cell at `index` when that is past the first.
    void SetShopProductPage(int index);
    void UpdateTop();
    void UpdateItemExchangeCurrency();
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUIShopScrollView> m_ScrollView;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    std::vector<PRODUCT_CATEGORY> m_ProductCategoryList;
    bool m_bResetList = true;

    REFLECT(CUIGeneralShopCommonPageItem, m_ScrollView)
};

/// A strip under a page for the time left of an event. It shows what its template holds.
class CUIGeneralShopPageBottomItem : public Behaviour {
public:
    void SetData() {}

private:
    Handle<Node> m_EventRemainTimeObj;
    Handle<Text> m_EventReaminTimeText;

    REFLECT(CUIGeneralShopPageBottomItem, Optional(m_EventRemainTimeObj), Optional(m_EventReaminTimeText))
};

/// The general shop: main tabs, the strip of the chosen one's shop tabs, and the page of the chosen shop tab.
class CUIGeneralShop : public CUIWindow, public IEventHandler {
public:
    void Open(SHOP_TAB_TYPE tab, int subTabIndex);
    void OpenProduct(SHOP_TAB_TYPE tab, int productID);

    void OnClickMainCategory(int mainCategory);
    void OnClickShopTab(int tab) { OnClickShopTab(tab, false); }
    void OnClickShopTab(int tab, bool force);

    bool IsNoti(SHOP_TAB_TYPE tab);
    bool IsNew(SHOP_TAB_TYPE tab) const;
    bool IsSelect(SHOP_TAB_TYPE tab) const { return tab == m_eShopTabType; }
    bool HasCompletedNewUserShop() const;
    /// The main category of the first tab that sells the category; PMC_NONE when no tab does.
    static PRODUCT_MAIN_CATEGORY FindProductMainCategory(PRODUCT_CATEGORY category);
    void UpdateFirstBuyUI();
    /// The "New" badge of a strip cell whose template brings none.
    static Handle<Node> CreateNewBadge(const Handle<Node>& parent);
    /// The help desk's article on the odds of what the shop sells.
    void OnClickProb();
    void OnClickJapanPolicyBtn(int index) { ShowJapanPolicy(index, true); }
    void CloseJapanPolicyBtn(int index) { ShowJapanPolicy(index, false); }
    void CheckNoti();

    /// The tab that a main category shows first. `hasSpecial` says whether its strip offers the special tab.
    static SHOP_TAB_TYPE ChooseTab(SHOP_TAB_TYPE current, const std::vector<SHOP_TAB_TYPE>& entries, bool specialRule);

    SHOP_TAB_TYPE ShopTab() const { return m_eShopTabType; }
    PRODUCT_MAIN_CATEGORY MainCategory() const { return m_eProductMainCategory; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_GeneralShop"; }
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    bool ReqProductData(bool manual, bool checkOnlyData, std::function<void()> onEnd = {});
    void SetShopPage(SHOP_TAB_TYPE tab, int subTabIndex);
    void SetShopData();
    void SetProductPage();
    void UpdateItemExchangeEndTime();
    void EmptyCategoryAnswer();
    Routine CoSpringBackMainTab();
    bool IsSpecialUnderRecommend() const;
    void ShowJapanPolicy(int index, bool shown);

    Handle<Node> m_PageRootItem;
    Handle<CUIGeneralShopCommonPageItem> m_CommonPageItem;
    Handle<CUIGeneralShopEventPageItem> m_EventPageItem;
    Handle<CUIGeneralShopPackagePageItem> m_PackagePageItem;
    Handle<CUIGeneralShopPopupPackagePageItem> m_PopupPackagePageItem;
    Handle<CUIGeneralShopSubscribePageItem> m_SubscribePageItem;
    Handle<CUIGeneralShopResearchPageItem> m_ResearchPageItem;
    // The arena, custom, growth, featured custom, recommended and costume pages are made when first shown
    // (`MakePart`).
    Handle<CUIGeneralShopPVPLeaugePageItem> m_PVPLeaugePageItem;
    Handle<CUIGeneralShopCostumePageItem> m_CostumePageItem;
    Handle<CUIGeneralShopRecommendPageItem> m_RecommendPageItem;
    Handle<CUIGeneralShopCustomPackagePageItem> m_CustomPackagePageItem;
    Handle<CUIGeneralShopGrowPackageItem> m_GrowPackagePageItem;
    Handle<CUIPolicyCommon> m_PolicyCommon;
    Handle<CUIToggleGroup> m_MainTabToggleGroup;
    std::vector<Handle<CUIToggle>> m_MainTabs;
    std::vector<Handle<Node>> m_MainTabNotiObjects;
    Handle<CUIGeneralShopSubProductScrollView> m_SubTabScrollView;
    Handle<Node> m_SubTabScrollViewRootObject;
    /// The two Japanese payment notices, opened from the window's own buttons.
    std::vector<Handle<Node>> m_JapanPolicyObjects;

    int m_nTargetProductID = 0;
    PRODUCT_MAIN_CATEGORY m_eProductMainCategory = PRODUCT_MAIN_CATEGORY::PMC_NONE;
    SHOP_TAB_TYPE m_eShopTabType = SHOP_TAB_TYPE::PACKAGE;
    int m_nSubTabIndex = -1;
    std::map<SHOP_TAB_TYPE, bool> m_ShopTabTypeIsNotiDic;
    CUtils::ProductsByTab m_ProductListByTypeDic;
    bool m_ShowFirstBuyPopup = false;
    /// The player went from here to a costume's preview.
    bool m_bInit = false;
    bool m_bMoveCostume = false;
    bool m_bAttached = false;

    REFLECT(CUIGeneralShop, m_PageRootItem, m_CommonPageItem, m_EventPageItem, m_PackagePageItem,
            m_PopupPackagePageItem, m_SubscribePageItem, m_ResearchPageItem, m_PolicyCommon, m_MainTabToggleGroup,
            m_MainTabs, m_MainTabNotiObjects, m_SubTabScrollView, m_SubTabScrollViewRootObject,
            Optional(m_JapanPolicyObjects), OnClickProb, OnClickJapanPolicyBtn, CloseJapanPolicyBtn)
};
