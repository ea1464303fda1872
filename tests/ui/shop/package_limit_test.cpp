// The remaining-count line of the shop's cells: one product's own limit, a discount's count, or a chain's limit counted
// over all its steps.

#include "assets/content_test.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/shop/package_pages.h"
#include "ui/shop/shop_cells.h"

#include <gtest/gtest.h>

namespace {

struct PackageLimitTest : ContentTest {
    ~PackageLimitTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveCharacterPiece();
    }
};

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

TEST_F(PackageLimitTest, AHerosPiecesCountTheHeldPiecesAndTheStepsAlreadyTakenAgainstAllItsSteps) {
    // A three-star hero's steps above its base star take 40, 50, 60, 80, 90 and 100 pieces: 420 in all. Owned at
    // five stars, the steps to four and five stars (90 pieces) count as collected.
    constexpr int Hero = 2000001;
    const std::string weekly = GetML("SYS_PRT_WEEKLY");
    const struct {
        int pieces;
        int ownedStar;  ///< 0: not owned
        std::string text;
    } cases[] = {
        {25, 0, weekly + " 25/420"},
        {25, 5, weekly + " 115/420"},
        {400, 5, weekly + " 420/420"},  // capped at what all the steps need
    };
    for (const auto& c : cases) {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = Hero, .Quantity = c.pieces});
        if (c.ownedStar > 0)
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = Hero, .Star = c.ownedStar});
        const CShopProductData product(WSProductSimpleData{.ProductID = 7800061});
        ASSERT_TRUE(product.Templet);
        bool shown = false;
        EXPECT_EQ(CUIShopScrollPackageCell::LimitText(product, shown), c.text) << c.pieces << " " << c.ownedStar;
        EXPECT_TRUE(shown);
    }
}

// A product cell's line, by kind: the day's limit, the discount's count while it lasts (its frame staying once it is
// used up), a step of a chain against the whole chain, nothing at all for a product sold until a date, and a hero's
// pieces with those already spent on its stars.
TEST_F(PackageLimitTest, AProductCellCountsItsLimitDiscountChainOrPieces) {
    constexpr int Hero = 2000001;
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = Hero, .Quantity = 25});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = Hero, .Star = 5});
    const struct {
        int product;
        int16_t bought;
        bool frame;
        std::string text;
    } cases[] = {
        {7800022, 1, true, GetML("SYS_PRT_DAILY") + " 2/3"},
        {7800031, 0, true, GetML("SYS_DISCOUNT_PURCHASE_COUNT", 2, 2)},
        {7800031, 3, true, ""},
        {7800042, 0, true, GetML("SYS_PRT_NONE") + " 2/3"},  // the first step's count is behind it
        {7861004, 0, false, ""},
        {7800061, 0, true, GetML("SYS_PRT_WEEKLY") + " 115/420"},
    };
    for (const auto& c : cases) {
        const CShopProductData product(WSProductSimpleData{.ProductID = c.product, .BuyCount = c.bought});
        ASSERT_TRUE(product.Templet) << c.product;
        bool frame = !c.frame;
        EXPECT_EQ(CUIShopScrollCell::LimitLabel(product, frame), c.text) << c.product << " " << c.bought;
        EXPECT_EQ(frame, c.frame) << c.product << " " << c.bought;
    }
}

}  // namespace
