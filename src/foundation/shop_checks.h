#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/exploration_enums.h"
#include "data/enums/shop_enums.h"
#include "data/shop/product_records.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class CLobbyCharacterController;
class CShopProductData;
class RectTransform;
struct CEventDungeonTemplet;
struct CProductTemplet;

// Rules that several shop windows, banners and lobby screens share.
namespace CUtils {

using ShopProductList = std::vector<Shared<CShopProductData>>;

/// From product group to the product that is on sale now. Start each pass over a product list with an empty one.
using CurrentProductCache = std::map<int, int>;

/// Whether the product is the one of its group that is on sale now.
bool CheckProductGroupID(CurrentProductCache& cache, const ShopProductList& products, Row<CProductTemplet> product);
/// The same without the rule of the group's head: the step on sale is the one that the group's bought count reaches.
bool CheckProductGroupStep(CurrentProductCache& cache, const ShopProductList& products, Row<CProductTemplet> product);

bool CheckProductSubCategoryGroup(Row<CProductTemplet> product, CUIEnums::PRODUCT_SUBCATEGORY_GROUP group);
bool CheckSelectedProductSubCategoryGroup(int subCategoryId, Row<CProductTemplet> product,
                                          CUIEnums::PRODUCT_SUBCATEGORY_GROUP group);

/// In display order, each once. Every id must have its record.
std::vector<int> SortSubcategoty(const std::vector<int>& subCategoryIds);

bool IsDiscounted(const Shared<CShopProductData>& product);
bool IsNewShopProduct(const Shared<CShopProductData>& product);

/// The longest that any part of a subscription still runs; `TimeSpan::Min()` if none does.
TimeSpan GetSubScripbeRemainTime(const Shared<CShopProductData>& product);

/// Clears the products' "new" flags, and remembers that the player has seen them.
void ShowNewFlagItemNoti(const ShopProductList& products);
/// The first half of the above: clears the flags and gives the player's seen list when it gained an id (nothing when
/// the stored list could not be read).
std::optional<std::vector<int>> TakeNewFlags(const ShopProductList& products);
/// The second half: stores the seen list and asks the shop's red dots again.
void SaveSeenProducts(const std::vector<int>& seen);

using ProductsByTab = std::map<SHOP_TAB_TYPE, ShopProductList>;

/// Whether each tab shows a notice dot. Tabs of a locked shop, and those not among `products`, get no entry.
void GetShopTabNoti(const ProductsByTab& products, std::map<SHOP_TAB_TYPE, bool>& notices);
bool CheckShopTabAllProductsBought(SHOP_TAB_TYPE tab, const ProductsByTab& products);
bool CheckShopTabLocked(SHOP_TAB_TYPE tab, const ProductsByTab& products);

bool IsAllGetAreaReward(int areaId);

/// Whether an always-open event has nothing left: star rewards, missions, shop or rank. The second asks of them all.
bool IsAllwaysEventAllClear(Row<CEventDungeonTemplet> event, CurrentProductCache& cache);
bool IsAllwaysEventAllClear(CurrentProductCache& cache);

CHARACTER_ELEMENT_TYPE ExplorationWeatherTypeToCounterElement(CEnums::EXPLORATION_WEATHER_TYPE weather);

/// Shows or hides the crafting character; shown beside a window's rectangle, its centre stands 4.5 units behind it.
void SetCraftingNPC(bool enabled, Handle<CLobbyCharacterController> controller, Handle<RectTransform> rect = {});

/// The music that goes with a lobby background.
std::string GetLobbyMainBGMName(int lobbyResourceId);

}  // namespace CUtils
