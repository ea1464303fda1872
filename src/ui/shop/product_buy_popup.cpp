#include "ui/shop/product_buy_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

bool SellsPiecesOf(const CProductTemplet& row) {
    return row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
           row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE;
}

void SetIcon(const Handle<Image>& image, Row<CProductTemplet> row) {
    const auto icon = CUtilUI::GetProductBuyIcon(row, false);
    image->GetNode()->SetActive(bool(icon));
    if (icon) image->SetSprite(icon);
}

void SetGoods(const Handle<CUIItemThumbnailSlot>& slot, const CShopProductData& product) {
    using enum PRODUCT_GOODS_TYPE;
    const auto type = product.Templet->ProductGoodsType;
    const bool shown = type != PGT_PACKAGE && type != PGT_CHARACTER;
    slot->GetNode()->SetActive(shown);
    if (shown) slot->SetProductData(product);
}

/// The second goods, which a product has when `ProductGoodsID2` is set; the kinds that a second line may be.
void SetSecondGoods(const Handle<CUIItemThumbnailSlot>& slot, const CProductTemplet& row) {
    using enum UI_REWARD_ITEM_TYPE;
    const int id = row.ProductGoodsID2;
    const int64_t value = row.ProductGoodsValue2;
    std::optional<ItemSlotEntry> entry;
    switch (row.ProductGoodsType2) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: entry = {.Type = UIT_CREDIT, .Count = value}; break;
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: entry = {.Type = UIT_CRISTAL_FREE, .Count = value}; break;
        case PRODUCT_GOODS_TYPE::PGT_ITEM:
            if (ItemTables::Instance().GetItemTemplet(id)) entry = {.Type = UIT_ITEM, .TempletID = id, .Count = value};
            break;
        case PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM:
            entry = {.Type = UIT_AT_IRREGULAR_ITEM, .TempletID = id, .Count = 1};
            break;
        case PRODUCT_GOODS_TYPE::PGT_TICKET:
            entry = {.Type = CExtension::ConverToRewardItemType(TICKET_TYPE(id)), .Count = value};
            break;
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: entry = {.Type = UIT_CHARACTER_PIECE, .TempletID = id}; break;
        case PRODUCT_GOODS_TYPE::PGT_FRAME: entry = {.Type = UIT_FRAME, .TempletID = id, .Count = 1}; break;
        case PRODUCT_GOODS_TYPE::PGT_ADVENTURE_TITLE:
            entry = {.Type = UIT_USER_TITLE, .TempletID = id, .Count = 1};
            break;
        default: break;
    }
    slot->GetNode()->SetActive(id > 0 && entry);
    if (id > 0 && entry) slot->SetData(*entry);
}

/// The buy limit: what the period leaves, or for pieces what the hero can still use. 64 bits, since a limit of
/// "none" is large.
int64_t LimitCount(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    if (row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CHARACTER_PIECE) {
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(row.ProductGoodsID);
        if (!owned) return 0;
        return int64_t(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(
                   row.ProductGoodsID, owned->Star(), row.MaxBuyCount)) -
               CPlayer::CharacterInventory().GetPieceCount(row.ProductGoodsID);
    }
    return int64_t(row.MaxBuyCount) - product.BuyCount;
}

}  // namespace

bool CUIShopProductBuyPopup::IsSoldInQuantities(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    if (row.QuantityType != 1) return false;
    return row.MaxBuyCount == 0 || (row.MaxBuyCount >= 2 && row.MaxBuyCount - product.BuyCount >= 2);
}

int CUIShopProductBuyPopup::MaxCount(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    int64_t most = LimitCount(product);
    // A product without a limit offers the game's usual most; it is never 0 or less.
    if (row.MaxBuyCount == 0) most = CCommonDefine::BASIC_MAX_BUY_COUNT();
    if (row.PriceValue > 0) {
        const int64_t held = CUtilUI::GetQuantityWithProductBuyType(product.Templet);
        if (held < most * row.PriceValue) most = held / row.PriceValue;
    }
    return int(std::clamp<int64_t>(most, 1, INT32_MAX));
}

void CUIShopProductBuyPopup::Open(Shared<CShopProductData> product, BuyCallback onBuy) {
    if (!product || !product->Templet) return;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_BuyCallBack = std::move(onBuy);
    m_ProductData = std::move(product);
    m_nCurrentCount = 1;
    m_nMaxCount = 1;
    if (IsSoldInQuantities(*m_ProductData)) {
        SetCountPopup();
    } else {
        for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(false);
        SetNormalPopup();
    }
    OpenUI();
}

void CUIShopProductBuyPopup::SetNormalPopup() {
    const CShopProductData& product = *m_ProductData;
    const CProductTemplet& row = *product.Templet;
    m_NormalInfo->SetActive(true);
    m_MultiInfo->SetActive(false);

    m_NameText->SetText(SellsPiecesOf(row) ? CUtilUI::GetPieceName(row.ProductGoodsID) : row.ProductName());
    SetGoods(m_ItemThumbnailSlot, product);
    SetSecondGoods(m_ItemThumbnailSlot2, row);
    m_ItemThumbnailSlot->SetShowCount(false);

    SetIcon(m_BuyIconImages, product.Templet);
    // A product with a price of its own, such as a personal shop's drawn discount, shows that one.
    m_BuyCostText->SetText(row.PriceValue == 0 ? GetML("SYS_SHOP_PRICE_FREE")
                                               : CUtilUI::GetNumberText(product.Price()));
    m_MessageText->SetText(GetML("SYS_PRODUCT_BUY_MSG"));
    m_BuyCostText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(1)));

    m_DiscountButton->GetNode()->SetActive(false);
    m_OkButton->GetNode()->SetActive(true);
    for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(false);
    if (row.DiscountRate > 0 && product.BuyCount < row.DiscountLimitCount) {
        m_OkButton->GetNode()->SetActive(false);
        m_DiscountButton->GetNode()->SetActive(true);
        SetIcon(m_DiscountBuyIconImage, product.Templet);
        m_DiscountBeforePriceText->SetText(CUtilUI::GetNumberText(row.PriceValue));
        m_DiscountAfterPriceText->SetText(CUtilUI::GetNumberText(CUIShopScrollCell::DiscountedPrice(row)));
        m_DiscountAfterPriceText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(1)));
        m_DiscountRemainCountText->SetText(
            GetML("SYS_DISCOUNT_PURCHASE_COUNT", row.DiscountLimitCount - product.BuyCount, row.DiscountLimitCount));
        for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(true);
        m_DiscountRateText->SetText(Format("{0}%", row.DiscountRate));
    }
    if (product.IsPurchasable(1) && row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL)
        m_MessageText->SetText(CUtilUI::GetUseCristalDesc(product.Cost(1), GetML("SYS_PRODUCT_BUY_MSG")));
}

void CUIShopProductBuyPopup::SetCountPopup() {
    const CShopProductData& product = *m_ProductData;
    const CProductTemplet& row = *product.Templet;
    m_NormalInfo->SetActive(false);
    m_MultiInfo->SetActive(true);
    m_OkButton->GetNode()->SetActive(true);
    m_DiscountButton->GetNode()->SetActive(false);
    for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(false);

    const bool pieces = SellsPiecesOf(row);
    m_MultiNameText->SetText(pieces ? CUtilUI::GetPieceName(row.ProductGoodsID) : row.ProductName());
    m_MultiDiscriptionText->SetText(pieces ? GetML("SYS_SHOP_PIECE_TOOLTIP") : row.ProductSubText());
    SetGoods(m_MultiThumbnailSlot, product);
    SetIcon(m_MultiBuyIconImages, product.Templet);
    if (row.PriceValue == 0) m_MultiCurrentPriceText->SetText(GetML("SYS_SHOP_PRICE_FREE"));

    m_nCurrentCount = 1;
    m_nMaxCount = MaxCount(product);
    m_MultiCountSlider->SetMinValue(1);
    m_MultiCountSlider->SetMaxValue(float(m_nMaxCount));
    m_MultiCountSlider->SetValueWithoutNotify(1);
    UpdateCount(1);
}

void CUIShopProductBuyPopup::UpdateCount(int count) {
    if (count < 1 || count > m_nMaxCount || !m_ProductData) return;
    m_nCurrentCount = count;
    m_MultiCurrentCountText->SetText(CUtilUI::GetNumberText(count));
    m_MultiCountSlider->SetValueWithoutNotify(float(count));

    const CShopProductData& product = *m_ProductData;
    m_MultiMessageText->SetText(GetML("SYS_PRODUCT_BUY_MSG"));
    if (product.Templet->PriceValue < 1) return;
    // The total is what the server will charge, the discounted purchases included.
    const int64_t total = product.Cost(count);
    m_MultiCurrentPriceText->SetText(CUtilUI::GetNumberText(total));
    m_MultiCurrentPriceText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(count)));
    if (product.Templet->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL)
        m_MultiMessageText->SetText(CUtilUI::GetUseCristalDesc(total, GetML("SYS_PRODUCT_BUY_MSG")));
}

void CUIShopProductBuyPopup::OnClickBuy() {
    const auto callback = m_BuyCallBack;
    const auto product = m_ProductData;
    const int count = m_nCurrentCount;
    if (callback) callback(product, count);
    Close();
}

void CUIShopProductBuyPopup::OnClose() {
    PopupWindow::OnClose();
    m_BuyCallBack = nullptr;
    m_ProductData = nullptr;
}
