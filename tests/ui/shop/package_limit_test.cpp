// The remaining-count line of a package cell: one product's own limit, or a chain's limit counted over all its steps.

#include "assets/content_test.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "ui/shop/package_pages.h"

#include <gtest/gtest.h>

namespace {

struct PackageLimitTest : ContentTest {};

TEST_F(PackageLimitTest, AChainCountsDownOverItsStepsAndAProductWithoutALimitHidesItsLine) {
    // Three crystal chests, one of each a step, in one group; the gold pack beside them has no limit.
    const std::string limit = GetML("SYS_PRT_NONE");
    const struct {
        int product;
        int16_t bought;
        bool shown;
        std::string text;
    } cases[] = {
        {7850022, 0, true, limit + " 3/3"},
        {7850023, 0, true, limit + " 2/3"},  // the first step's whole count is behind it
        {7850024, 1, true, limit + " 0/3"},
        {7850021, 0, false, limit + " 0/0"},  // written, but its frame stays hidden
    };
    for (const auto& c : cases) {
        const CShopProductData product(WSProductSimpleData{.ProductID = c.product, .BuyCount = c.bought});
        ASSERT_TRUE(product.Templet) << c.product;
        bool shown = true;
        EXPECT_EQ(CUIShopScrollPackageCell::LimitText(product, shown), c.text) << c.product;
        EXPECT_EQ(shown, c.shown) << c.product;
    }
}

}  // namespace
