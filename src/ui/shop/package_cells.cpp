#include "ui/shop/package_cells.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "player/player_queries.h"
#include "ui/display/display_lists.h"
#include "ui/thumbnails/item_slot.h"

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
