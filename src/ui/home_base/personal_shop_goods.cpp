/*
 * Turns a product row into the name, equipment check and thumbnail that the shop windows use,
 * looking the goods up in the item tables.
 */
#include "ui/home_base/personal_shop_goods.h"

#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "ui/display/asset_names.h"
#include "ui/thumbnails/item_slot.h"

namespace PersonalShopGoods {

std::string Name(const CProductTemplet& product) {
    if (product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE)
        return CUtilUI::GetPieceName(product.ProductGoodsID);
    return ItemOrProductName(product);
}

std::string ItemOrProductName(const CProductTemplet& product) {
    const auto item = ItemTables::Instance().GetItemTemplet(product.ProductGoodsID);
    const std::string itemName = item ? item->NameIDSymbol.GetText() : std::string();
    return itemName.empty() ? product.ProductName() : itemName;
}

bool IsEquipment(const CProductTemplet& product) {
    // The goods type is tested before the ID is looked up as an item. An ID with no item row
    // counts as not equipment.
    if (product.ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_ITEM) return false;
    const auto item = ItemTables::Instance().GetItemTemplet(product.ProductGoodsID);
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
}

void SetThumbnail(CUIItemThumbnailSlot& slot, UI_REWARD_ITEM_TYPE kind, const CProductTemplet& product) {
    // The node is switched both ways, so a reused slot hidden for UIT_NONE comes back with the
    // next real kind.
    slot.GetNode()->SetActive(kind != UI_REWARD_ITEM_TYPE::UIT_NONE);
    if (kind != UI_REWARD_ITEM_TYPE::UIT_NONE) slot.SetData(kind, product.ProductGoodsID, product.ProductGoodsValue);
}

}  // namespace PersonalShopGoods
