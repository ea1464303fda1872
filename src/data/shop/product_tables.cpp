/*
 * Answers lookups on the product, package and personal shop tables, and derives a few values from
 * single records. Most getters pass a field or a condition to a table and hand back the matching
 * rows, so nothing is cached except the list of limited shop levels, which is sorted when the
 * tables are registered. Three group methods share ProductsOfGroup and turn purchase counts into a
 * position within a group of products bought in sequence. A lookup by id goes through the table's
 * key, while the others search by field.
 */
#include "data/shop/product_tables.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "data/loader/table_registry.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"

namespace {

// The bound itself still counts as ordinary: 900 gets the first notation, 901 the second.
constexpr int HighEfficiencyPercent = 900;

// Matches on the goods type as well as the group, so rows of the same group that sell another type
// of goods stay out of the counts below.
RowList<CProductTemplet> ProductsOfGroup(const Table<CProductTemplet>& products, PRODUCT_GOODS_TYPE type, int groupID) {
    return products.Where(
        [&](const CProductTemplet& row) { return row.ProductGroupID == groupID && row.ProductGoodsType == type; });
}

}  // namespace

// A Tag without a percent sign gives an empty text. Otherwise the sign is stripped and the rest
// read as a number: on the Japanese display "950%" becomes 950, which is above 900 and picks
// notation 002, while "300%" picks 001.
std::string CProductTemplet::GetEfficiency(bool isJapaneseDisplay) const {
    if (!Contains(Tag, "%")) return {};
    const std::optional<int> percent = ParseInt(Replace(Tag, "%", ""));
    // A Tag such as "up to 50%" does not parse as a number, so it is shown as written even on the
    // Japanese display.
    if (!isJapaneseDisplay || !percent) return Tag;
    return GetML(*percent > HighEfficiencyPercent ? "SYS_PRODUCT_EFFICIENCY_NOTATION_002"
                                                  : "SYS_PRODUCT_EFFICIENCY_NOTATION_001");
}

// Rebuilds the text from the parsed enum values; a product without tags gives an empty text.
std::string CProductTemplet::RibbonImage() const {
    std::vector<std::string> names;
    for (const CUIEnums::UI_PACKAGE_TAG tag : TagImageList) names.push_back(EnumName(tag));
    return Join(names, ",");
}

// Worked out anew at each call, and the end and preparation times build on it. An opening hour of
// 20 with 120 running and 30 preparation minutes gives 20:00, an end at 22:00 and a preparation
// start at 19:30.
DateTime CLimitedProductTemplet::LimitedShopOpenDateTime() const {
    return CUtils::IntHourToDateTime(LimitedShopOpenTime);
}

void ProductTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ProductTemplet);
    FRESH_TABLE(tables, ProductPackageGroupTemplet);
    FRESH_TABLE(tables, PersonalProductTemplet);
    FRESH_TABLE(tables, LimitedProductTemplet);
    // The callback fills the sorted list from this table's rows and captures this, so the object
    // must stay alive and in place for as long as the registry may run it.
    FRESH_TABLE(tables, LimitedProductLevelTemplet).Then([this] {
        m_LimitedProductLevelTempletOrderByLevel =
            OrderBy(m_dicLimitedProductLevelTemplet.All(), &CLimitedProductLevelTemplet::LimitedProductLevel);
    });
}

Row<CProductTemplet> ProductTables::GetProductTemplet(int id) const { return m_dicProductTemplet.Find(id); }

// Compares the first goods pair only; a product that has the goods as its ProductGoodsType2 is not
// found. If several products sell the same goods, the first match is returned.
Row<CProductTemplet> ProductTables::GetProductTemplet(PRODUCT_GOODS_TYPE type, int goodsID) const {
    return m_dicProductTemplet.First(
        [&](const CProductTemplet& row) { return row.ProductGoodsType == type && row.ProductGoodsID == goodsID; });
}

Row<CProductTemplet> ProductTables::GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE type) const {
    return m_dicProductTemplet.First(&CProductTemplet::ProductGoodsType, type);
}

const Table<CProductTemplet>& ProductTables::GetProductTemplets() const { return m_dicProductTemplet; }

RowList<CProductTemplet> ProductTables::GetProductTemplets(PRODUCT_GOODS_TYPE type) const {
    return m_dicProductTemplet.Where(&CProductTemplet::ProductGoodsType, type);
}

RowList<CProductTemplet> ProductTables::GetProductTemplets(PRODUCT_CATEGORY category) const {
    return m_dicProductTemplet.Where(&CProductTemplet::ProductCategory, category);
}

// Takes the whole group whatever its goods type, unlike ProductsOfGroup.
RowList<CProductTemplet> ProductTables::GetProductTempletGroups(int groupID) const {
    return m_dicProductTemplet.Where(&CProductTemplet::ProductGroupID, groupID);
}

RowList<CProductTemplet> ProductTables::GetProducTempletsByResetTypeTest(PRODUCT_RESET_TYPE type) const {
    return m_dicProductTemplet.Where(&CProductTemplet::ProductResetType, type);
}

int ProductTables::GetProducTempletsBySameGroupMaxCount(PRODUCT_GOODS_TYPE type, int groupID) const {
    int count = 0;
    for (const auto product : ProductsOfGroup(m_dicProductTemplet, type, groupID)) count += product->MaxBuyCount;
    return count;
}

// Adds to buyCount the limits of the rows that come before the product. With limits 2, 3 and 5 and
// one purchase of the third product, the result is 1 + 2 + 3 = 6. If productID is not in the
// group, the loop never breaks and every limit is added.
int ProductTables::GetProducTempletsBySameGroupbyCount(int productID, PRODUCT_GOODS_TYPE type, int groupID,
                                                       int buyCount) const {
    for (const auto product : ProductsOfGroup(m_dicProductTemplet, type, groupID)) {
        if (product->ID == productID) break;
        buyCount += product->MaxBuyCount;
    }
    return buyCount;
}

// Uses up the purchases level by level, so the order by ProductGroupLevel matters here, where the
// method above follows the table. With limits 2, 3 and 5, two purchases leave 0 after the first
// product and -3 after the second, so the second is current.
int ProductTables::GetProducTempletsBySameGroupbyCurrentProductID(PRODUCT_GOODS_TYPE type, int groupID,
                                                                  int buyCount) const {
    int current = 0;
    for (const auto product :
         OrderBy(ProductsOfGroup(m_dicProductTemplet, type, groupID), &CProductTemplet::ProductGroupLevel)) {
        current = product->ID;
        buyCount -= product->MaxBuyCount;
        // The test is below zero, not at zero: a count that exactly uses up a product must move on
        // to the next one. Ten purchases against 2, 3 and 5 end at 0, and the last product stays
        // current.
        if (buyCount < 0) break;
    }
    return current;
}

RowList<CProductPackageGroupTemplet> ProductTables::GetProductPackageGroupTemplets(int groupID) const {
    return m_dicProductPackageGroupTemplet.Where(&CProductPackageGroupTemplet::GroupID, groupID);
}

Row<CPersonalProductTemplet> ProductTables::GetPersonalProductTemplet(int id) const {
    return m_dicPersonalProductTemplet.Find(id);
}

Row<CPersonalProductTemplet> ProductTables::GetPersonalProductTemplet(int groupID, int level, int slot) const {
    return m_dicPersonalProductTemplet.Single([&](const CPersonalProductTemplet& row) {
        return row.ProductGroupID == groupID && row.ProductLevel == level && row.ProductSlot == slot;
    });
}

// Any level or slot of the group will do; the first match stands for it.
Row<CPersonalProductTemplet> ProductTables::GetPersonalProductTempletByGroupID(int groupID) const {
    return m_dicPersonalProductTemplet.First(&CPersonalProductTemplet::ProductGroupID, groupID);
}

RowList<CPersonalProductTemplet> ProductTables::GetPersonalProductTemplets(int groupID) const {
    return m_dicPersonalProductTemplet.Where(&CPersonalProductTemplet::ProductGroupID, groupID);
}

Row<CLimitedProductTemplet> ProductTables::GetLimitedProductTemplet(int id) const {
    return m_dicLimitedProductTemplet.Find(id);
}

const Table<CLimitedProductTemplet>& ProductTables::GetLimitedProductTemplets() const {
    return m_dicLimitedProductTemplet;
}

Row<CLimitedProductLevelTemplet> ProductTables::GetLimitedProductLevelTemplet(int id) const {
    return m_dicLimitedProductLevelTemplet.Find(id);
}

const Table<CLimitedProductLevelTemplet>& ProductTables::GetLimitedProductLevelTemplets() const {
    return m_dicLimitedProductLevelTemplet;
}

Row<CLimitedProductLevelTemplet> ProductTables::GetLimitedProductLevelTempletByLevel(int level) const {
    return m_dicLimitedProductLevelTemplet.First(&CLimitedProductLevelTemplet::LimitedProductLevel, level);
}

// Returns a reference to the stored list, which is empty until the registered callback has run.
const RowList<CLimitedProductLevelTemplet>& ProductTables::GetLimitedProductLevelOrderByLevel() const {
    return m_LimitedProductLevelTempletOrderByLevel;
}
