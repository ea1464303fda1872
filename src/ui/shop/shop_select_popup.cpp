/*
 * Fills the shop selection from the category group table and passes a press to the shop manager.
 * Opening shows the entries with their dots off, then requests a product refresh whose callback
 * sets the dots. A press opens the group's shop first, then runs the action given to Init, which
 * closes the popup.
 */
#include "ui/shop/shop_select_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

void CUIShopSelectItem::Init(Row<CProductCategoryGroupTemplet> group, std::function<void()> action) {
    if (!group) return;
    m_SelectAction = std::move(action);
    m_Data = group;
    m_BG->SetTexture(CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage, group->CategoryIMG));
    m_Icon->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, group->CategoryIconIMG));
    m_NameText->SetText(GetML(group->CategoryNameID));
    m_Desc->SetText(GetML(group->CategoryDescID));
    m_Lock->SetActive(!CShopManager::IsShopUnLock(group->PopupName, false));
    m_RedDot->SetActive(false);
}

void CUIShopSelectItem::OnClickSelect() {
    CShopManager::Instance()->OpenShopPopup(m_Data);
    // The local copy keeps the callable alive while it runs, even if closing the popup resets the
    // member.
    if (const auto action = m_SelectAction) action();
}

void CUIShopSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    UpdateUI();
}

void CUIShopSelectPopup::UpdateUI() {
    const auto groups = ShopTables::Instance().GetProductCategoryGroupTempletList();
    // With 3 groups and 5 items, items 0 to 2 are shown again and the last two stay hidden.
    for (const auto& item : m_ShopSelectItemList) item->GetNode()->SetActive(false);
    for (size_t index = 0; index < groups.size() && index < m_ShopSelectItemList.size(); ++index) {
        const auto& item = m_ShopSelectItemList[index];
        item->GetNode()->SetActive(true);
        item->UpdateRedDot(false);
        item->Init(groups[index], Guard([this] { Close(); }));
    }
    // The dots wait for fresh products.
    CShopManager::Instance()->RefreshProductList(true, Guard([this] { UpdateRedDot(); }));
}

void CUIShopSelectPopup::UpdateRedDot() {
    const CShopManager& shop = *CShopManager::Instance();
    std::map<SHOP_TAB_TYPE, bool> notices;
    CUtils::GetShopTabNoti(shop.SetProductListByType(), notices);
    for (const auto& item : m_ShopSelectItemList) {
        const auto group = item->GetProductCategoryGroupTemplet();
        // A hidden item may still hold the group of an earlier fill, so both checks are needed.
        if (!item->GetNode()->IsActive() || !group) continue;
        // One noticed tab in any of the group's main categories lights the dot; a tab absent from
        // the map reads as false.
        item->UpdateRedDot(std::ranges::any_of(group->ProductMainCategoryList, [&](PRODUCT_MAIN_CATEGORY main) {
            return std::ranges::any_of(shop.m_MainCategoryShopTabTypeListDic.ValueOr(main),
                                       [&](SHOP_TAB_TYPE tab) { return notices[tab]; });
        }));
    }
}
