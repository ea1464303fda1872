#pragma once

#include "data/loader/table_registry.h"
#include "data/shop/product_records.h"
#include "data/table.h"

class TableRegistry;

/// Products, packages and the personal shops.
class ProductTables {
public:
    /// The game's one, which CTempletManager holds.
    static ProductTables& Instance();

    Row<CProductTemplet> GetProductTemplet(int id) const;
    Row<CProductTemplet> GetProductTemplet(PRODUCT_GOODS_TYPE type, int goodsID) const;
    Row<CProductTemplet> GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE type) const;
    const Table<CProductTemplet>& GetProductTemplets() const;
    RowList<CProductTemplet> GetProductTemplets(PRODUCT_GOODS_TYPE type) const;
    RowList<CProductTemplet> GetProductTemplets(PRODUCT_CATEGORY category) const;
    RowList<CProductTemplet> GetProductTempletGroups(int groupID) const;
    RowList<CProductTemplet> GetProducTempletsByResetTypeTest(PRODUCT_RESET_TYPE type) const;

    /// The purchases that a whole group allows.
    int GetProducTempletsBySameGroupMaxCount(PRODUCT_GOODS_TYPE type, int groupID) const;

    /// A product's own purchases, plus all those that the products before it in the table allow.
    int GetProducTempletsBySameGroupbyCount(int productID, PRODUCT_GOODS_TYPE type, int groupID, int buyCount) const;

    /// The first product, by level, that the group's purchases have not used up, or else the last. 0 for an empty
    /// group.
    int GetProducTempletsBySameGroupbyCurrentProductID(PRODUCT_GOODS_TYPE type, int groupID, int buyCount) const;

    RowList<CProductPackageGroupTemplet> GetProductPackageGroupTemplets(int groupID) const;

    Row<CPersonalProductTemplet> GetPersonalProductTemplet(int id) const;
    /// A slot of a level has one row; two throw rather than choose.
    Row<CPersonalProductTemplet> GetPersonalProductTemplet(int groupID, int level, int slot) const;
    Row<CPersonalProductTemplet> GetPersonalProductTempletByGroupID(int groupID) const;
    RowList<CPersonalProductTemplet> GetPersonalProductTemplets(int groupID) const;
    const Table<CPersonalProductTemplet>& GetPersonalProductTemplets() const { return m_dicPersonalProductTemplet; }

    Row<CLimitedProductTemplet> GetLimitedProductTemplet(int id) const;
    const Table<CLimitedProductTemplet>& GetLimitedProductTemplets() const;
    Row<CLimitedProductLevelTemplet> GetLimitedProductLevelTemplet(int id) const;
    const Table<CLimitedProductLevelTemplet>& GetLimitedProductLevelTemplets() const;
    Row<CLimitedProductLevelTemplet> GetLimitedProductLevelTempletByLevel(int level) const;
    const RowList<CLimitedProductLevelTemplet>& GetLimitedProductLevelOrderByLevel() const;

    Table<CProductTemplet> m_dicProductTemplet;
    Table<CProductPackageGroupTemplet> m_dicProductPackageGroupTemplet;
    Table<CPersonalProductTemplet> m_dicPersonalProductTemplet;
    Table<CLimitedProductTemplet> m_dicLimitedProductTemplet;
    Table<CLimitedProductLevelTemplet> m_dicLimitedProductLevelTemplet;

protected:
    void RegisterTables(TableRegistry& tables);

private:
    RowList<CLimitedProductLevelTemplet> m_LimitedProductLevelTempletOrderByLevel;
};
