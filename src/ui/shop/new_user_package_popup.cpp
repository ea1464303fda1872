/*
 * Runs a popup that shows the packages of one banner group as tabs, with a banner prefab for the
 * chosen one. Open collects the group's product ids, and a position in that list serves as the tab
 * index everywhere else. Pages are drawn by SetPopupPage, which hands the old banner back before
 * it takes the next. The end of a purchase arrives as an event and moves the popup one tab on;
 * closing finishes the result that Open returned.
 */
#include "ui/shop/new_user_package_popup.h"

#include "assets/resource_manager.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/rect_transform.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/mailbox.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/shop/package_banner.h"

#include <algorithm>

Shared<WindowResult<>> CUINewUserPackagePopup::Open(const Shared<CPopupPackageData>& offer) {
    const auto result = NewResult();
    // The result is finished at once here, so whoever waits on it is not held up by a window that
    // never opens.
    if (!offer) {
        result->Done();
        return result;
    }
    m_ProductIDList.clear();
    const int group = offer->BannerTemplet ? offer->BannerTemplet->GroupID : 0;
    for (const auto banner : ShopTables::Instance().GetProductBannerTempletsByGroupID(group))
        m_ProductIDList.push_back(banner->ProductID);

    const auto found = std::ranges::find(m_ProductIDList, offer->ProductID());
    // With ids 101, 102 and 103 and an offer for 102 the index is 1. A product outside the list
    // gives -1, which is logged; the popup then opens without a banner.
    m_CurrentPageIndex = found == m_ProductIDList.end() ? -1 : int(found - m_ProductIDList.begin());
    if (m_CurrentPageIndex < 0) CDebug::LogErrorFormat("Not found product. id : {0}", offer->ProductID());
    // The id list and the index must be set before this, because OnOpen draws the tabs and the
    // page from them.
    OpenUI();
    return result;
}

void CUINewUserPackagePopup::OnAwake() {
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(index); }));
}

void CUINewUserPackagePopup::OnOpen() {
    m_TweenGroupPlayer->Play("Open");
    m_TabToggleGroup->SetActiveToggles(true);
    for (size_t tab = 0; tab < m_TabNameTexts.size(); ++tab) {
        const auto banner = tab < m_ProductIDList.size()
                                ? ShopTables::Instance().GetProductBannerTempletByProductID(m_ProductIDList[tab])
                                : nullptr;
        if (tab >= m_ProductIDList.size()) {
            // The caption sits on the tab itself, so hiding the caption's tab hides the tab.
            m_TabNameTexts[tab]->GetNode()->Parent()->SetActive(false);
            continue;
        }
        // A product without a banner record keeps its tab, with an empty caption.
        m_TabNameTexts[tab]->SetText(banner ? banner->TabNameID() : std::string());
    }
    // The toggle is set without notice, so the page is drawn by the next call and not through
    // OnClickTab.
    m_TabToggleGroup->SetIsOnWithoutNotify(m_CurrentPageIndex);
    SetPopupPage(m_CurrentPageIndex);
    CUIManager::Instance().AttachEvent(this);
}

// The same index is drawn again on purpose: UpdateSetPopupPage relies on it, and the check for an
// unchanged tab sits in OnClickTab.
void CUINewUserPackagePopup::SetPopupPage(int index) {
    const bool inList = index >= 0 && index < std::ssize(m_ProductIDList);
    m_CurrentProductID = inList ? m_ProductIDList[size_t(index)] : 0;
    if (m_CurrentProductID > 0) {
        ReturnBanner();
        m_PackageBanner = CResourceManager::Instance()->GetPrefabObject<CUIPackageBanner>(
            RESOURCE_TYPE::RT_UI_PACKAGE, CUIPackageBanner::TemplateName(m_CurrentProductID));
        if (m_PackageBanner) {
            const Handle<Node> node = m_PackageBanner->GetNode();
            node->SetParent(m_PackageRootTrans, false);
            node->SetActive(true);
            node->SetLocalPosition({0, 0, 0});
            node->SetLocalScale({1, 1, 1});
            // A size delta of zero makes the banner exactly as large as the span of its anchors.
            if (const auto rect = RectTransform::Of(node)) rect->SetSizeDelta({0, 0});
            m_PackageBanner->SetData(CShopManager::Instance()->GetProductData(m_CurrentProductID));
            m_PackageBanner->ClickBuyAction =
                Guard([this](Shared<CShopProductData> product) { OnClickBuyPackage(std::move(product)); });
        }
    }
    m_CurrentPageIndex = index;
}

// The order matters: the banner gives up its texture and its callback into this popup while the
// handle is still held, then its node goes back, and the handle is cleared last.
void CUINewUserPackagePopup::ReturnBanner() {
    if (!m_PackageBanner) return;
    m_PackageBanner->Release();
    m_PackageBanner->ClickBuyAction = {};
    CResourceManager::Instance()->ReturnObject(m_PackageBanner->GetNode(), RESOURCE_TYPE::RT_UI_PACKAGE);
    m_PackageBanner = nullptr;
}

void CUINewUserPackagePopup::OnClickTab(int index) {
    if (index != m_CurrentPageIndex) SetPopupPage(index);
}

void CUINewUserPackagePopup::OnClickBuyPackage(Shared<CShopProductData> product) {
    if (!product) return;
    const auto offer = CPopupPackageManager::Instance().GetPopupPackageData(product->ProductID);
    if (!offer) return CDebug::LogErrorFormat("Not found product condition. {0}", product->ProductID);

    // A registered offer can be bought now, and the purchase gets the popup category's product
    // list along with the product.
    if (offer->IsRegistered) {
        const auto data = CShopBuyDatas::CShopBuyDataForPackageBuilder()
                              .SetProductData(product)
                              .SetProductList(CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_POPUP))
                              .Build();
        CShopManager::Instance()->OnClickPackageItemSlot(data);
        return;
    }
    // Not opened yet: the offer names the product whose purchase opens it.
    if (const auto needed = ProductTables::Instance().GetProductTemplet(offer->Templet->ConditionValue()))
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRE_PURCHASE_NOTI", needed->ProductName()), 2);
}

void CUINewUserPackagePopup::HandleEvent(IEventType type, const EventArgs&) {
    if (type != IEventType::UI_CUISHOPBUY_END_CALLBACK) return;
    // For an empty list this is 0 and not -1, since clamp needs an upper bound that is not below
    // the lower one.
    const int last = std::max(0, int(m_ProductIDList.size()) - 1);
    // With three packages, a purchase on tab 1 leads to tab 2; one on tab 2 stays there, and the
    // page is drawn again with the product's present data.
    const int next = std::clamp(m_CurrentPageIndex + 1, 0, last);
    m_TabToggleGroup->SetIsOnWithoutNotify(next);
    SetPopupPage(next);
    CMailbox::RefreshMail();
}

void CUINewUserPackagePopup::OnClickCancel() {
    // When there is a closing animation the window closes at its end, otherwise at once.
    if (const auto close = m_TweenGroupPlayer->Play("Close")) {
        close->OnComplete(Guard([this] { CloseUI(); }));
    } else {
        CloseUI();
    }
}

void CUINewUserPackagePopup::OnClose() {
    m_Result->Done();
    ReturnBanner();
    CUIManager::Instance().DetachEvent(this);
    Handle<CUILobby> lobby;
    if (CUIManager::Instance().IsOpen(lobby)) lobby->UpdateEventButton();
}
