#pragma once

#include "base/pointers.h"
#include "data/shop/shop_records.h"

#include <vector>

class CShopProductData;

/// One league bundle of the arena shop: a league sub-category and its products, in the order of the page's list.
struct CUIPVPLeagueBundleData {
    Row<CProductSubCategoryTemplet> m_CategoryData;
    std::vector<Shared<CShopProductData>> m_ProductDataList;
};
