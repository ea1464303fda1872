/*
 * Answers questions that shop and lobby screens share, mostly by looking up one table record and
 * giving a default when it is missing. The product group checks carry state: the first question
 * about a group adds up its purchases, asks the table which product is current, and keeps that id
 * in the caller's cache for the group's other products. The sorting, weather, crafting character
 * and music functions are independent of them.
 */
#include "foundation/shop_checks.h"

#include "base/ordered_set.h"
#include "base/strings.h"
#include "data/items/item_tables.h"
#include "data/modes/exploration_tables.h"
#include "data/shop/shop_tables.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/shop/model/product_data.h"
#include "foundation/common_define.h"
#include "ui/battle/hud.h"

#include <algorithm>

namespace CUtils {

// A product without its record counts for no group.
static int GroupBuyCount(const ShopProductList& products, int groupId) {
    int count = 0;
    for (const auto& product : products) {
        // Purchases add up over the whole group: two products bought once and twice count as 3.
        if (product && product->Templet && product->Templet->ProductGroupID == groupId) count += product->BuyCount;
    }
    return count;
}

bool CheckProductGroupID(CurrentProductCache& cache, const ShopProductList& products, Row<CProductTemplet> product) {
    // The product is read without a test here, so the caller must pass a record that exists.
    const int groupId = product->ProductGroupID;
    // Group 0 means that the product belongs to none, so no other product can stand in its place.
    if (groupId == 0) return true;

    // Here the group's head stands for all of it.
    if (product->ProductCategory == PRODUCT_CATEGORY::PC_GROWPACKAGE ||
        product->ProductResetType == PRODUCT_RESET_TYPE::PRT_PERIOD_END)
        return product->ProductGroupLevel == 0 && product->ID == groupId;

    return CheckProductGroupStep(cache, products, product);
}

bool CheckProductGroupStep(CurrentProductCache& cache, const ShopProductList& products, Row<CProductTemplet> product) {
    const int groupId = product->ProductGroupID;
    if (groupId == 0) return true;
    // The bought count is taken only at the first question about a group. A later purchase or
    // another product list does not change the entry, which is why a cache must not outlive its
    // pass.
    if (!cache.contains(groupId)) {
        cache[groupId] = ProductTables::Instance().GetProducTempletsBySameGroupbyCurrentProductID(
            product->ProductGoodsType, groupId, GroupBuyCount(products, groupId));
    }
    return product->ID == cache[groupId];
}

bool CheckProductSubCategoryGroup(Row<CProductTemplet> product, CUIEnums::PRODUCT_SUBCATEGORY_GROUP group) {
    if (!product || product->ProductSubCategory <= 0) return false;
    const auto subCategory = ShopTables::Instance().GetProductSubCategoryTemplet(product->ProductSubCategory);
    return subCategory && subCategory->CategoryGroup == group;
}

bool CheckSelectedProductSubCategoryGroup(int subCategoryId, Row<CProductTemplet> product,
                                          CUIEnums::PRODUCT_SUBCATEGORY_GROUP group) {
    // The group check goes first because it also rejects a null product, which the second half
    // reads.
    return CheckProductSubCategoryGroup(product, group) && product->ProductSubCategory == subCategoryId;
}

std::vector<int> SortSubcategoty(const std::vector<int>& subCategoryIds) {
    const OrderedSet<int> distinct(subCategoryIds.begin(), subCategoryIds.end());
    std::vector<int> sorted(distinct.begin(), distinct.end());
    // Being stable, the sort leaves ids with equal Order as the set gave them.
    std::ranges::stable_sort(sorted, {},
                             [](int id) { return ShopTables::Instance().GetProductSubCategoryTemplet(id)->Order; });
    return sorted;
}

CHARACTER_ELEMENT_TYPE ExplorationWeatherTypeToCounterElement(CEnums::EXPLORATION_WEATHER_TYPE weather) {
    const auto record = ExplorationTables::Instance().GetExplorationWeatherTemplet(weather);
    return record ? record->Element : CHARACTER_ELEMENT_TYPE::CET_NONE;
}

void SetCraftingNPC(bool enabled, Handle<CLobbyCharacterController> controller, Handle<RectTransform> rect) {
    if (!controller) return;
    controller->SetRenderObjectActive(enabled);
    // Hiding needs no position, and without a rectangle the character is shown where it already
    // stood.
    if (!enabled || !rect) return;
    const Vec3 point = CUIHud::ConvertScreenToWorldPosition(rect, 4.5f);
    controller->SetPostionWithCenter(point.x, point.y, point.z);
}

std::string GetLobbyMainBGMName(int lobbyResourceId) {
    const auto resource = ItemTables::Instance().GetLobbyCustomResourceTemplet(lobbyResourceId);
    const std::vector<std::string> parts = Split(resource ? resource->ResourceFile : "", ',');
    // The resource text is a list with commas, and the second part names the music: "room,song"
    // gives "song". Without a second part the common lobby music is used.
    return parts.size() > 1 ? parts[1] : CCommonDefine::BGM_LOBBY;
}

}  // namespace CUtils
