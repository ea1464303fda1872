#pragma once

#include "data/enums/display_enums.h"

#include <string>

class CUIItemThumbnailSlot;
struct CProductTemplet;

// What the two personal shops show of a product's goods.
namespace PersonalShopGoods {

/// A hero's pieces by the hero's piece name; an item by its own name when it has one; else the product's name.
std::string Name(const CProductTemplet& product);
/// The goods' item name when they are an item that has one, else the product's name: what a purchase announces.
std::string ItemOrProductName(const CProductTemplet& product);
/// Whether the goods are equipment, which needs room in the bag.
bool IsEquipment(const CProductTemplet& product);
/// The goods and their count, as a thumbnail of that kind.
void SetThumbnail(CUIItemThumbnailSlot& slot, UI_REWARD_ITEM_TYPE kind, const CProductTemplet& product);

}  // namespace PersonalShopGoods
