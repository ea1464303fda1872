#pragma once

#include "base/pointers.h"
#include "data/enums/item_enums.h"
#include "data/enums/shop_enums.h"
#include "data/enums/stage_enums.h"
#include "data/shop/product_records.h"
#include "player/player_enums.h"
#include "ui/framework/window_types.h"

#include <optional>
#include <string>
#include <vector>

class CShopProductData;
class Sprite;
struct CProductTemplet;

namespace CUtilUI {

/// How much the player holds of what the product is paid in.
int64_t GetQuantityWithProductBuyType(Row<CProductTemplet> product);
/// Multiply a price by a count in 64 bits. Real money is always enough, and most kinds of mileage never are.
bool IsEnoughWithProductBuyType(int64_t cost, Row<CProductTemplet> product);
/// `AT_MAX` for none.
ASSET_TYPE GetAssetTypeByProductBuyType(PRODUCT_BUY_TYPE currency);
TOPMENU_MASKTYPE GetTopMenuTypeByAssetType(ASSET_TYPE asset);
bool IsAlwaysEventCoin(ASSET_TYPE asset);

std::string GetShopProductResetTypeName(PRODUCT_RESET_TYPE type);
/// The reset kind's name with what is left of a limit, "Daily limit 4/5"; a kind without a name is the bare "4/5".
std::string GetShopProductResetCountText(PRODUCT_RESET_TYPE type, int64_t left, int64_t most);
/// The reset kind's name and what is left of the limit, "Daily limit 4/5". The products of a group share one limit.
std::string GetShopProductLimitText(const CShopProductData& product);
std::string GetShopProductBuyMessageText(PRODUCT_GOODS_TYPE type);
Shared<Sprite> GetProductSprite(Row<CProductTemplet> product);
Shared<Sprite> GetProductBuyIcon(Row<CProductTemplet> product, bool asAsset = false);
/// The name of the first culture, such as "ja-JP", whose country pays in that ISO 4217 currency.
std::optional<std::string> GetCultureInfosByCurrencySymbol(std::string_view currencyCode);

/// After the discounts of the workshop and the guild, and of events if asked.
int64_t GetCraftDiscountCost(int64_t cost, bool includeHotTime = true);
int64_t GetCraftDiscountMaterial(int64_t count, bool includeBuff = true);

/// The list is filled once the shop's products are known, which may be later.
Shared<std::vector<Shared<CShopProductData>>> GetEffectionBuyList();
/// Offers one more entry for today.
void ShowEntryAddCountPopup(ADDITIONAL_ENTRIES_TYPE type);

/// How far a ticket refills. Only for stamina and the gold, guild and farming dungeons.
int GetMaxValue(TICKET_TYPE ticket);

}  // namespace CUtilUI
