#include "ui/shop/normal_page.h"

#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "server/server_test.h"

namespace {

constexpr int StarterPage = 7861001, HeroPage = 7861002;
constexpr int StarterChest = 7861001, GoldCrate = 7861002, HeroKit = 7861003;

/// The package category's package tab over the sample shop.
class NormalPageTest : public ServerTest {
protected:
    NormalPageTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }

    static std::vector<int> IDs(const CUtils::ShopProductList& products) {
        std::vector<int> ids;
        for (const auto& product : products) ids.push_back(product->ProductID);
        return ids;
    }
};

TEST_F(NormalPageTest, ThePagesPackagesFollowTheirSubCategoriesWithTheBuyableFirstAndTheTimedOneCounted) {
    CUtils::CurrentProductCache cache;
    const auto page = CUIGeneralShopNormal::PageProducts(CShopManager::Instance()->GetProductList(), cache);
    // The seasonal packages sit on a package sub-category too, but they are no packages of this page.
    EXPECT_EQ(IDs(page), (std::vector{StarterChest, GoldCrate, HeroKit}));
    EXPECT_EQ(CUIGeneralShopNormal::SubCategories(page), (std::vector{StarterPage, HeroPage}));
    EXPECT_EQ(IDs(CUIGeneralShopNormal::TabProducts(page, StarterPage)), (std::vector{StarterChest, GoldCrate}));
    EXPECT_EQ(IDs(CUIGeneralShopNormal::TabProducts(page, HeroPage)), (std::vector{HeroKit}));

    const auto timed = CUIGeneralShopNormal::TimedProduct(page, StarterPage);
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->ProductID, StarterChest);
    EXPECT_FALSE(CUIGeneralShopNormal::TimedProduct(page, HeroPage)) << "nothing on the heroes' page is timed";

    // Bought out, the chest goes after the crate, and its time is still the only one to show.
    CShopManager::Instance()->GetProductData(StarterChest)->AddBuyCount(1);
    EXPECT_EQ(IDs(CUIGeneralShopNormal::TabProducts(page, StarterPage)), (std::vector{GoldCrate, StarterChest}));
    EXPECT_EQ(CUIGeneralShopNormal::TimedProduct(page, StarterPage)->ProductID, StarterChest);
}

}  // namespace
