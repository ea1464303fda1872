#include "ui/shop/package_cells.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "player/player_queries.h"
#include "ui/display/display_lists.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

bool CUIPackagePopupBanner::ShowsPieceNotice(const CProductTemplet& product) {
    if (product.ProductCategory != PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK) return false;
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::TRANSCENDENT_PACK_PIECE_COUNT_MSG);
    for (const auto row : ProductTables::Instance().GetProductPackageGroupTemplets(product.ProductGoodsID)) {
        // The first piece of the pack decides.
        if (row->Type == REWARD_ITEM_TYPE::RIT_PIECE) return config && row->Count >= config->Value;
    }
    return false;
}

void CUIPackagePopupBanner::SetData(Shared<CShopProductData> product) {
    CUIPackageBanner::SetData(std::move(product));
    m_PackageItemList.clear();
    const auto record =
        m_CurrentProductData ? ProductTables::Instance().GetProductTemplet(m_CurrentProductData->ProductID) : nullptr;
    if (record) CUtilUI::GetPackageDisplayItemList(record->ProductGoodsID, m_PackageItemList);

    if (m_TagImg) m_TagImg->GetNode()->SetActive(record && !record->Tag.empty());
    if (m_TagText && record) {
        m_TagText->SetText(CPlayer::IsJapanUserIgnoreNationKR() ? record->GetEfficiency(true)
                                                                : GetML("SYS_PACKAGE_BUY_POPUP_TAG_TEXT", record->Tag));
    }
    for (size_t slot = 0; slot < ItemSlots.size(); ++slot) {
        const bool shown = slot < m_PackageItemList.size();
        ItemSlots[slot]->GetNode()->SetActive(shown);
        if (!shown) continue;
        ItemSlots[slot]->SetData(m_PackageItemList[slot], 1);
        ItemSlots[slot]->SetShowCount(false);
    }
    if (m_DescText && record) m_DescText->SetText(GetML(Format("PRODUCT_POPUP_PACKAGE_BANNER_{0}", record->ID)));
    const bool notice = record && ShowsPieceNotice(*record);
    for (const auto& node : m_LimitCharacterObjects) node->SetActive(notice);
}

void CUIPackageRecommandCommon::SetData(int productID) {
    const auto record = ProductTables::Instance().GetProductTemplet(productID);
    m_TitleText->SetText(record ? record->ProductName() : std::string());
}

void CUIShopPackageTabScrollCell::UpdateContent(const int& subCategoryID) {
    const auto record = ShopTables::Instance().GetProductSubCategoryTemplet(subCategoryID);
    if (!record) return CDebug::LogError(Format("Not found ProductSubCategoryTemplet. id : {0}", subCategoryID));
    m_CurrentProductList.clear();
    for (const auto& product : CShopManager::Instance()->GetProductList()) {
        if (product->Templet && product->Templet->ProductSubCategory == subCategoryID)
            m_CurrentProductList.push_back(product);
    }
    ShowRedDot();
    m_TitleText->SetText(record->Name());
    UpdateSelection();
}

void CUIShopPackageTabScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    if (m_NormalObject) m_NormalObject->SetActive(!selected);
    if (m_SelectObject) m_SelectObject->SetActive(selected);
    if (!selected || m_CurrentProductList.empty()) return;
    // The new products of the chosen tab count as seen; the shop's red dots are asked again once something changed.
    CUtils::ShowNewFlagItemNoti(m_CurrentProductList);
    ShowRedDot();
}

void CUIShopPackageTabScrollCell::ShowRedDot() {
    m_RedDotObj->SetActive(
        std::ranges::any_of(m_CurrentProductList, [](const auto& product) { return product->CheckRedDot(); }));
}
