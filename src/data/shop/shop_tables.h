#pragma once

#include "data/loader/table_registry.h"
#include "data/shop/product_tables.h"
#include "data/shop/recruit_tables.h"
#include "data/shop/shop_records.h"
#include "data/table.h"

class TableRegistry;

/// The layout of the shop and its offers; through its bases, products and recruitment. A base of CTempletManager.
class ShopTables : public ProductTables, public RecruitTables {
public:
    /// The game's one, which CTempletManager holds.
    static ShopTables& Instance();

    RowList<CProductShopTabGroupTemplet> GetProductShopTabGroupTemplets() const;
    Row<CProductSubCategoryTemplet> GetProductSubCategoryTemplet(int id) const;
    RowList<CProductSubCategoryTemplet> GetProductSubCategoryTempletList(
        CUIEnums::PRODUCT_SUBCATEGORY_GROUP group) const;
    Row<CProductSubCategoryTemplet> GetProductSubCategoryTempletByEventID(int eventDungeonID) const;
    RowList<CProductCategoryGroupTemplet> GetProductCategoryGroupTempletList() const;
    Row<CProductCategoryGroupTemplet> GetProductCategoryGroupTemplet(PRODUCT_MAIN_CATEGORY category) const;

    /// Any part of a window's name will do.
    Row<CProductCategoryGroupTemplet> GetProductCategoryGroupTemplet(std::string_view windowName) const;

    /// The text key of that window's title, or empty.
    std::string GetShopPopupName(std::string_view windowName) const;

    Row<CProductBannerTemplet> GetProductBannerTemplet(int id) const;
    const Table<CProductBannerTemplet>& GetProductBannerTemplets() const;
    RowList<CProductBannerTemplet> GetProductBannerTempletsByGroupID(int groupID) const;
    /// A product has at most one banner; two throw rather than choose.
    Row<CProductBannerTemplet> GetProductBannerTempletByProductID(int productID) const;
    Row<CProductPopupConditionTemplet> GetProductConditionTemplet(int id) const;
    RowList<CProductPopupConditionTemplet> GetProductConditionTemplets() const;
    Row<CProductBuyBonusRewardTemplet> GetProductBuyBonusRewardTemplet(int id) const;
    const Table<CProductBuyBonusRewardTemplet>& GetProductBuyBonusRewardTemplets() const;
    RowList<CProductBuyBonusRewardTemplet> GetProductBuyBonusRewardTemplets(SHOP_TAB_TYPE tab) const;

    Row<CAdMobTemplet> GetAdMobTemplet(int placeID, int count) const;
    int GetAdMobTempletMaxCount(int placeID) const;

    Table<CProductShopTabGroupTemplet> m_dicProductShopTabGroupTemplet;
    Table<CProductSubCategoryTemplet> m_dicProductSubCategoryTemplet;
    Table<CProductCategoryGroupTemplet> m_dicProductCategoryGroupTemplet;
    Table<CProductBannerTemplet> m_dicProductBannerTemplet;
    Table<CProductPopupConditionTemplet> m_dicProductPopupConditionTemplet;
    Table<CProductBuyBonusRewardTemplet> m_dicProductBuyBonusRewardTemplet;
    Table<CAdMobTemplet> m_dicAdMobTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
