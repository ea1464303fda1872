/*
 * Registers the shop's tables after those of both bases, then answers lookups on them by id, by a
 * field or by a predicate. The lookups keep no cache or other state of their own, so they find
 * nothing until the tables hold rows. A query for one row may come back empty, which a caller must
 * test before reading through it.
 */
#include "data/shop/shop_tables.h"

#include "base/strings.h"
#include "data/loader/table_registry.h"

#include <algorithm>

void ShopTables::RegisterTables(TableRegistry& tables) {
    // Both calls are qualified because this method hides the bases' methods of the same name.
    // Without them the product and recruitment tables would not be registered from here.
    ProductTables::RegisterTables(tables);
    RecruitTables::RegisterTables(tables);
    FRESH_TABLE(tables, ProductShopTabGroupTemplet);
    FRESH_TABLE(tables, ProductSubCategoryTemplet);
    FRESH_TABLE(tables, ProductCategoryGroupTemplet);
    FRESH_TABLE(tables, ProductBannerTemplet);
    FRESH_TABLE(tables, ProductPopupConditionTemplet);
    FRESH_TABLE(tables, ProductBuyBonusRewardTemplet);
    FRESH_TABLE(tables, AdMobTemplet);
}

RowList<CProductShopTabGroupTemplet> ShopTables::GetProductShopTabGroupTemplets() const {
    // Nothing here sorts by the `Order` field; a caller that shows tabs in that order has to see
    // to it.
    return m_dicProductShopTabGroupTemplet.All();
}

Row<CProductSubCategoryTemplet> ShopTables::GetProductSubCategoryTemplet(int id) const {
    return m_dicProductSubCategoryTemplet.Find(id);
}

RowList<CProductSubCategoryTemplet> ShopTables::GetProductSubCategoryTempletList(
    CUIEnums::PRODUCT_SUBCATEGORY_GROUP group) const {
    return m_dicProductSubCategoryTemplet.Where(&CProductSubCategoryTemplet::CategoryGroup, group);
}

Row<CProductSubCategoryTemplet> ShopTables::GetProductSubCategoryTempletByEventID(int eventDungeonID) const {
    // Pages without an event dungeon hold 0, so asking for 0 gives the first of those rather than
    // nothing.
    return m_dicProductSubCategoryTemplet.First(&CProductSubCategoryTemplet::EventDungeonID, eventDungeonID);
}

RowList<CProductCategoryGroupTemplet> ShopTables::GetProductCategoryGroupTempletList() const {
    return m_dicProductCategoryGroupTemplet.All();
}

Row<CProductCategoryGroupTemplet> ShopTables::GetProductCategoryGroupTemplet(PRODUCT_MAIN_CATEGORY category) const {
    return m_dicProductCategoryGroupTemplet.First([&](const CProductCategoryGroupTemplet& row) {
        // One window can list several main categories. If two windows list the same one, the first
        // row wins.
        return std::ranges::count(row.ProductMainCategoryList, category) > 0;
    });
}

Row<CProductCategoryGroupTemplet> ShopTables::GetProductCategoryGroupTemplet(std::string_view windowName) const {
    return m_dicProductCategoryGroupTemplet.First([&](const CProductCategoryGroupTemplet& row) {
        // The row's name must contain the argument, not the other way round: "Shop" finds a row
        // named "ShopWindow", but "ShopWindow" does not find "Shop". Rows without a window are
        // passed over.
        return !row.PopupName.empty() && Contains(row.PopupName, windowName);
    });
}

std::string ShopTables::GetShopPopupName(std::string_view windowName) const {
    const auto group = GetProductCategoryGroupTemplet(windowName);
    return group ? group->CategoryNameID : std::string();
}

Row<CProductBannerTemplet> ShopTables::GetProductBannerTemplet(int id) const {
    return m_dicProductBannerTemplet.Find(id);
}

// This is the member itself, not a copy, so a held reference shows later changes to the table.
const Table<CProductBannerTemplet>& ShopTables::GetProductBannerTemplets() const { return m_dicProductBannerTemplet; }

RowList<CProductBannerTemplet> ShopTables::GetProductBannerTempletsByGroupID(int groupID) const {
    return m_dicProductBannerTemplet.Where(&CProductBannerTemplet::GroupID, groupID);
}

Row<CProductBannerTemplet> ShopTables::GetProductBannerTempletByProductID(int productID) const {
    return m_dicProductBannerTemplet.Single(
        [&](const CProductBannerTemplet& row) { return row.ProductID == productID; });
}

Row<CProductPopupConditionTemplet> ShopTables::GetProductConditionTemplet(int id) const {
    return m_dicProductPopupConditionTemplet.Find(id);
}

RowList<CProductPopupConditionTemplet> ShopTables::GetProductConditionTemplets() const {
    return m_dicProductPopupConditionTemplet.All();
}

Row<CProductBuyBonusRewardTemplet> ShopTables::GetProductBuyBonusRewardTemplet(int id) const {
    return m_dicProductBuyBonusRewardTemplet.Find(id);
}

const Table<CProductBuyBonusRewardTemplet>& ShopTables::GetProductBuyBonusRewardTemplets() const {
    return m_dicProductBuyBonusRewardTemplet;
}

RowList<CProductBuyBonusRewardTemplet> ShopTables::GetProductBuyBonusRewardTemplets(SHOP_TAB_TYPE tab) const {
    // `BuyCount` plays no part, so the tab's rewards come back for all purchase counts, reached or
    // not.
    return m_dicProductBuyBonusRewardTemplet.Where(&CProductBuyBonusRewardTemplet::ShopTabType, tab);
}

Row<CAdMobTemplet> ShopTables::GetAdMobTemplet(int placeID, int count) const {
    return m_dicAdMobTemplet.First(
        [&](const CAdMobTemplet& row) { return row.AdmobID == placeID && row.Count == count; });
}

int ShopTables::GetAdMobTempletMaxCount(int placeID) const {
    // Takes the count of the place's last row, not the largest, so its rows must be listed by
    // rising `Count`: 1, 2, 3 gives 3, but 1, 3, 2 would give 2.
    const auto last = m_dicAdMobTemplet.Last([&](const CAdMobTemplet& row) { return row.AdmobID == placeID; });
    return last ? last->Count : 0;
}
