#pragma once

#include "data/enums/shop_enums.h"
#include "foundation/observer.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CUIGeneralShopCommonPageItem;
class CUIGeneralShopCostumePageItem;
class CUIGeneralShopEventPageItem;
class CUIGeneralShopPVPLeaugePageItem;
class CUIGeneralShopResearchPageItem;
class CUIGeneralShopPopupPackagePageItem;
class CUIGeneralShopSubProductScrollView;
class CUIPolicyCommon;

/// The shop of the game's contents: the strip of the shop tabs of its main categories and the page of the chosen one.
/// Which tabs it holds comes from its category group and the tab table.
class CUIContentsShop : public CUIWindow, public IEventHandler {
public:
    void Open(SHOP_TAB_TYPE tab, int subType);
    void OpenProduct(SHOP_TAB_TYPE tab, int productID);

    void OnClickShopTab(int tab) { OnClickShopTab(tab, false); }
    void OnClickShopTab(int tab, bool force);

    bool IsNoti(SHOP_TAB_TYPE tab);
    bool IsSelect(SHOP_TAB_TYPE tab) const { return tab == m_eShopTabType; }
    void CheckNoti();

    /// The tab that stands in for a wanted one: a locked tab gives way to the next unlocked one after it, in the
    /// order of the tabs; with none after it, the last one stays.
    static SHOP_TAB_TYPE UnlockedTab(SHOP_TAB_TYPE wanted, const CUtils::ProductsByTab& tabs);
    /// The tab the window opens on: the wanted one when the window has it, else its first (PACKAGE with none).
    static SHOP_TAB_TYPE OpeningTab(SHOP_TAB_TYPE wanted, const CUtils::ProductsByTab& tabs);

    /// The tabs of the strip, those of each main category in turn, without the locked ones and the always-on event
    /// tab once all of it is bought; with the place of the wanted tab among them, -1 when it is not there.
    static std::pair<std::vector<SHOP_TAB_TYPE>, int> StripTabs(const std::vector<PRODUCT_MAIN_CATEGORY>& mains,
                                                                SHOP_TAB_TYPE wanted,
                                                                const CUtils::ProductsByTab& tabs);

    SHOP_TAB_TYPE ShopTab() const { return m_eShopTabType; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    bool ReqProductData(bool manual, bool dataOnly, std::function<void()> then = {});
    void Init();
    void SetShopPage(SHOP_TAB_TYPE tab, int subTab);
    void SetShopData();
    void SetProductPage();

    Handle<CUIGeneralShopCommonPageItem> m_CommonPageItem;
    Handle<CUIGeneralShopEventPageItem> m_EventPageItem;
    Handle<CUIGeneralShopPVPLeaugePageItem> m_PVPLeaugePageItem;
    /// The pop-up and transcendence packs, and the costumes and costume sets, for a group that holds their tabs.
    Handle<CUIGeneralShopPopupPackagePageItem> m_PopupPackagePageItem;
    Handle<CUIGeneralShopCostumePageItem> m_CostumePageItem;
    Handle<CUIGeneralShopSubProductScrollView> m_SubTabScrollView;
    Handle<CUIPolicyCommon> m_PolicyCommon;
    /// The research points' goods, by season.
    Handle<CUIGeneralShopResearchPageItem> m_ResearchPageItem;

    SHOP_TAB_TYPE m_eShopTabType = SHOP_TAB_TYPE::PACKAGE;
    int m_nSubTabIndex = 0;
    std::map<SHOP_TAB_TYPE, bool> m_ShopTabTypeIsNotiDic;
    CUtils::ProductsByTab m_ProductListByTypeDic;
    int m_nTargetProductID = 0;
    /// Set while the costume preview opened from this window is up, so that the way back keeps the page.
    bool m_bMoveCostume = false;
    bool m_bAttached = false;

    REFLECT(CUIContentsShop, m_CommonPageItem, m_EventPageItem, m_PVPLeaugePageItem, Optional(m_PopupPackagePageItem),
            Optional(m_CostumePageItem), m_SubTabScrollView, Optional(m_PolicyCommon), Optional(m_ResearchPageItem))
};
