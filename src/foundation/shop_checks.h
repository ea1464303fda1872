#pragma once

#include "base/pointers.h"
#include "data/enums/character_enums.h"
#include "data/enums/exploration_enums.h"
#include "data/enums/shop_enums.h"

#include <map>
#include <string>
#include <vector>

class CShopProductData;
struct CProductTemplet;

// Rules that several shop windows, banners and lobby screens share.
namespace CUtils {

using ShopProductList = std::vector<Shared<CShopProductData>>;

/// From product group to the product that is on sale now. Start each pass over a product list with an empty one.
using CurrentProductCache = std::map<int, int>;

/// Whether the product is the one of its group that is on sale now.
bool CheckProductGroupID(CurrentProductCache& cache, const ShopProductList& products, Row<CProductTemplet> product);

bool CheckProductSubCategoryGroup(Row<CProductTemplet> product, CUIEnums::PRODUCT_SUBCATEGORY_GROUP group);
bool CheckSelectedProductSubCategoryGroup(int subCategoryId, Row<CProductTemplet> product,
                                          CUIEnums::PRODUCT_SUBCATEGORY_GROUP group);

/// In display order, each once. Every id must have its record.
std::vector<int> SortSubcategoty(const std::vector<int>& subCategoryIds);

CHARACTER_ELEMENT_TYPE ExplorationWeatherTypeToCounterElement(CEnums::EXPLORATION_WEATHER_TYPE weather);

/// The music that goes with a lobby background.
std::string GetLobbyMainBGMName(int lobbyResourceId);

}  // namespace CUtils
