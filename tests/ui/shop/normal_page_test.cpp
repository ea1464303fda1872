#include "ui/shop/normal_page.h"

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "server/server_test.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/framework/ui_root.h"
#include "ui/shop/package_buy_popup.h"
#include "ui/shop/package_pages.h"

#include <algorithm>

namespace {

constexpr int StarterPage = 7861001, HeroPage = 7861002;
constexpr int StarterChest = 7861001, GoldCrate = 7861002, HeroKit = 7861003, HeroPass = 7861004, WeekPass = 7861005;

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
    // Of the pass's two lengths only the first stands for its group.
    EXPECT_EQ(IDs(page), (std::vector{StarterChest, GoldCrate, HeroKit, HeroPass}));
    EXPECT_EQ(CUIGeneralShopNormal::SubCategories(page), (std::vector{StarterPage, HeroPage}));
    EXPECT_EQ(IDs(CUIGeneralShopNormal::TabProducts(page, StarterPage)), (std::vector{StarterChest, GoldCrate}));
    EXPECT_EQ(IDs(CUIGeneralShopNormal::TabProducts(page, HeroPage)), (std::vector{HeroKit, HeroPass}));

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

namespace {

struct NormalPageWindowTest : OnlineUITest {
    NormalPageWindowTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }
};

// A pass sold for money in two lengths has one cell, whose own price gives way to a button for each length; the longer
// one is bought through the package purchase.
TEST_F(NormalPageWindowTest, APassOfTwoLengthsOffersEachOnItsOwnButton) {
    const Handle<Node> sheet = Instantiate("CUIGeneralShopNormal", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto page = sheet->GetComponent<CUIGeneralShopNormal>();
    page->Open(0, false);
    Play({"wait NormalPage/NormalList", "seconds 0.5"});
    page->OnClickShopSubTab(HeroPage);
    const std::string cell = "NormalPage/NormalList/" + std::to_string(HeroPass);
    Play({"wait " + cell, "seconds 0.5", "shot hero_pass.png"});
    const Handle<Node> root = Node::FindAnywhere(cell);
    EXPECT_FALSE(root->FindByName("StorePrice", true)->IsActive());
    const auto length = [&](const char* day) {
        const Handle<Node> button = root->FindByName(day, true);
        EXPECT_TRUE(button->IsActive()) << day;
        return button->FindByName("Length", true)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(length("Day1"), GetML("PRODUCT_7861004_LENGTH"));
    EXPECT_EQ(length("Day7"), GetML("PRODUCT_7861005_LENGTH"));

    root->GetComponent<CUIShopScrollPackageCell>()->OnCellClickDayIndex(1);
    Play({"wait CUIPackageBuyPopup", "seconds 0.5"});
    // The popup prices the week, not the day.
    std::vector<std::string> texts;
    for (const auto& text : Ui().GetUI<CUIPackageBuyPopup>()->GetNode()->GetComponentsInChildren<Text>())
        if (text->GetNode()->IsActiveInTree()) texts.push_back(text->GetText());
    EXPECT_NE(std::ranges::find(texts, StorePriceText(WeekPass)), texts.end());
    EXPECT_EQ(std::ranges::find(texts, StorePriceText(HeroPass)), texts.end());
    sheet->DestroyNow();
}

}  // namespace
