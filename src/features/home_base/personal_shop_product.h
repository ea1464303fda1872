#pragma once

#include "features/shop/model/product_data.h"

/// One slot of the personal shop.
class CPersonalShopProductData : public CShopProductData {
public:
    /// An empty one.
    explicit CPersonalShopProductData(int slot) : Slot(slot) {}
    CPersonalShopProductData(const WSProductPersonalSimpleData& product, const WSPersoanlShopItemData& item, int slot);

    int Price() const override;
    UI_REWARD_ITEM_TYPE GetUIItemType() const;

    uint8_t DiscountRate = 0;  ///< In per cent.
    int Slot = 0;              ///< From 1.
    int Num = 0;               ///< A purchase sends it back.
    int ItemID = 0;
    std::vector<int> OptionList;
    std::vector<WSSubOption> SubOptionList;
};
