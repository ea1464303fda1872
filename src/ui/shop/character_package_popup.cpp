/*
 * Shows a hero's package offer in a popup and leads from it to the shop. Open stores the offer and
 * opens the window; opening refreshes the product list, and the callback finds the offer's product
 * and places its banner under the package root. The banner is borrowed from the resource manager
 * and handed back before another takes its place. The buy action and the popup's own button both
 * go through MoveToShop, and closing completes the result that Open returned. The text lines are
 * filled separately from the same offer.
 */
#include "ui/shop/character_package_popup.h"

#include "assets/resource_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "engine/ui/text.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/package_banner.h"

Shared<WindowResult<>> CUICharacterPackagePopup::Open(const Shared<CPopupPackageData>& offer) {
    const auto result = NewResult();
    if (!offer) {
        // The result is completed at once, so a caller waiting on it is not held up by a window
        // that never opens.
        result->Done();
        return result;
    }
    // Stored before the window opens, because the refresh started on opening reads it to find the
    // product.
    m_CurrentPopupData = offer;
    OpenUI();
    return result;
}

void CUICharacterPackagePopup::OnOpen() {
    // The banner is asked for first: a list already at hand places it before the opening plays.
    CShopManager::Instance()->RefreshProductList(false, Guard([this] { ShowBanner(); }));
    PopupWindow::OnOpen();
}

void CUICharacterPackageInfo::SetData(const Shared<CPopupPackageData>& offer) {
    if (!offer || !offer->Templet) {
        // The description line is optional in the layout, so each handle is checked before use.
        for (const auto& text : {m_CharTitleText, m_ProductTitleText, m_ProductDescText, m_PeriodText})
            if (text) text->GetNode()->SetActive(false);
        return;
    }
    // An offer that any hero brings up names none, and its line keeps what it showed.
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(offer->Templet->ConditionValue());
    if (hero) m_CharTitleText->SetText(GetML("PRODUCT_PACKAGE_CHAR_GET_TITLE", hero->NameIDSymbol.GetText()));
    if (const auto product = ProductTables::Instance().GetProductTemplet(offer->ProductID()))
        m_ProductTitleText->SetText(product->ProductName());
    m_PeriodText->SetText(CUtilUI::GetRemainTimeText2(offer->RemainTime()));
}

void CUICharacterPackagePopup::ShowBanner() {
    m_CurrentProductData =
        m_CurrentPopupData ? CShopManager::Instance()->GetProductData(m_CurrentPopupData->ProductID()) : nullptr;
    // The former banner goes back before the product is checked, so a repeated call never stacks
    // two banners and a missing product leaves the frame empty.
    ReturnBanner();
    if (!m_CurrentProductData) return;
    m_PackageBanner = CResourceManager::Instance()->GetPrefabObject<CUIPackageBanner>(
        RESOURCE_TYPE::RT_UI_PACKAGE, CUIPackageBanner::TemplateName(m_CurrentProductData->ProductID));
    // A pack without a banner of its own shows the frame alone; the shop button still leads to it.
    if (!m_PackageBanner) return;
    const Handle<Node> node = m_PackageBanner->GetNode();
    // The parent's transform is applied afresh and position and scale are reset, since a reused
    // banner may still carry those of its last place.
    node->SetParent(m_PackageRoot, false);
    node->SetActive(true);
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({1, 1, 1});
    m_PackageBanner->SetData(m_CurrentProductData);
    m_PackageBanner->ClickBuyAction = Guard([this](Shared<CShopProductData> product) { MoveToShop(product); });
}

void CUICharacterPackagePopup::ReturnBanner() {
    if (!m_PackageBanner) return;
    m_PackageBanner->Release();
    // The action captures this popup, so it is cleared before the banner goes back and can be
    // handed to someone else.
    m_PackageBanner->ClickBuyAction = {};
    CResourceManager::Instance()->ReturnObject(m_PackageBanner->GetNode(), RESOURCE_TYPE::RT_UI_PACKAGE);
    // Clearing the handle makes a second call do nothing, so the same banner is not returned
    // twice.
    m_PackageBanner = nullptr;
}

void CUICharacterPackagePopup::MoveToShop(const Shared<CShopProductData>& product) {
    CUIManager::Instance().CloseAllNotification();
    // The frame's own button works without a product as well: id 0 then opens the tab with no pack
    // singled out.
    CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::TRANSCENDENT_PACK, 0, product ? product->ProductID : 0);
}

void CUICharacterPackagePopup::OnClose() { m_Result->Done(); }
