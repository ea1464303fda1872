/*
 * Checks the text and number helpers behind the home base stall and dispatch windows by calling
 * them directly and comparing what they return. No window is opened: a test builds product, hero
 * or dispatch data, or takes a templet from the loaded tables, and hands it to a helper. The
 * expected strings and prices follow the table rows with the IDs used here, so a change to that
 * content can fail a test while the helpers stay the same.
 */
#include "assets/content_test.h"
#include "data/modes/home_base_tables.h"
#include "features/home_base/personal_shop_product.h"
#include "player/characters/character_data.h"
#include "ui/home_base/detachment.h"
#include "ui/home_base/detachment_detail.h"
#include "ui/home_base/limited_personal_shop.h"
#include "ui/home_base/personal_shop.h"
#include "ui/home_base/personal_shop_goods.h"

#include "data/shop/product_tables.h"
#include "foundation/text.h"
#include "ui/display/asset_names.h"

namespace {

using HomeBaseWindowsTest = ContentTest;

TEST_F(HomeBaseWindowsTest, TheStallsRedrawLabelAndCountdownShowWhatTheyMust) {
    EXPECT_EQ(CUIPersonalShop::RefreshButtonText(2, 3), "New wares (2/3)");
    EXPECT_EQ(CUIPersonalShop::RefreshButtonText(100, 100), "New wares");  // more than 99 is not counted
    // 26 hours read as 2: the days are left out.
    EXPECT_EQ(CUIPersonalShop::RemainText(TimeSpan::FromHours(26) + TimeSpan::FromSeconds(65)),
              "Ends in about 2h 1m 5s");
    // The doubled backslash puts the two characters backslash and n into the expected text, not a
    // line break.
    EXPECT_EQ(CUILimitedPersonalShopPopup::RefreshQuestion(1, 3), "Ask for new wares?\\nRefreshes left: 1/3");
}

TEST_F(HomeBaseWindowsTest, ALockedSlotNamesWhatOpensIt) {
    EXPECT_EQ(CUIPersonalShopScrollCell::RequiredEnchantName(4), "Wider Counter");
    EXPECT_EQ(CUIPersonalShopScrollCell::RequiredEnchantName(5), "Wider Counter II");
    // A slot number without an expansion yields an empty name, not an error.
    EXPECT_EQ(CUIPersonalShopScrollCell::RequiredEnchantName(6), "");
    EXPECT_EQ(CUILimitedPersonalShopScrollCell::LockText(5), "Opens with the Market stock");
    // The name is blank for this slot but the sentence around it stays, hence the two spaces in a
    // row.
    EXPECT_EQ(CUILimitedPersonalShopScrollCell::LockText(9), "Opens with the  stock");
}

// Only a product whose group has a note of its own offers it behind the slot's info button.
TEST_F(HomeBaseWindowsTest, AProductOffersItsGroupsNoteOnlyWhereTheGroupHasOne) {
    WSProductPersonalSimpleData noted;
    noted.ProductID = 8320201;
    WSProductPersonalSimpleData plain;
    plain.ProductID = 8320202;
    // The expected key carries 8340101 and not the product's own ID 8320201, because the note
    // belongs to the group.
    EXPECT_EQ(CUILimitedPersonalShopScrollCell::SubText(CPersonalShopProductData(noted, {}, 1)),
              GetML("PERSONAL_PRODUCT_8340101_SUB"));
    EXPECT_EQ(CUILimitedPersonalShopScrollCell::SubText(CPersonalShopProductData(plain, {}, 2)), "");
}

TEST_F(HomeBaseWindowsTest, ADrawnDiscountTruncatesThePrice) {
    WSProductPersonalSimpleData product;
    product.ProductID = 8320104;  // 8,000 gold
    product.DiscountRate = 25;
    const CPersonalShopProductData slot(product, WSPersoanlShopItemData{.Num = 2}, 2);
    // A quarter off: 8,000 * 75 / 100 = 6,000.
    EXPECT_EQ(slot.Price(), 6000);
    product.DiscountRate = 33;
    // 8,000 * 67 / 100 = 5,360. The slot is built anew after the rate changes, so the result does
    // not depend on what the first slot kept.
    EXPECT_EQ(CPersonalShopProductData(product, {}, 2).Price(), 5360);
    EXPECT_EQ(CPersonalShopProductData(product, {}, 2).GetUIItemType(), UI_REWARD_ITEM_TYPE::UIT_ITEM);
}

// A slot names a hero's pieces by the piece name; the purchase announces the product's own name, as it does for any
// goods that are no named item.
TEST_F(HomeBaseWindowsTest, APieceSlotShowsThePieceNameAndItsPurchaseTheProductsName) {
    const auto pieces = ProductTables::Instance().GetProductTemplet(8320105);
    // The lines below dereference the templet, so a missing row must end the test here.
    ASSERT_TRUE(pieces);
    EXPECT_EQ(PersonalShopGoods::Name(*pieces), CUtilUI::GetPieceName(pieces->ProductGoodsID));
    EXPECT_EQ(PersonalShopGoods::ItemOrProductName(*pieces), pieces->ProductName());
    // Without this the two checks above could pass on content where both names happen to be the
    // same.
    EXPECT_NE(PersonalShopGoods::Name(*pieces), PersonalShopGoods::ItemOrProductName(*pieces));
}

TEST_F(HomeBaseWindowsTest, ADispatchRowShowsOneRequirementAndTheHeroMissesTheFirstInOrder) {
    const auto gold2 = HomeBaseTables::Instance().GetDetachmentTemplet(8210102);   // three stars
    const auto patrol = HomeBaseTables::Instance().GetDetachmentTemplet(8210201);  // an attacker
    const auto forge = HomeBaseTables::Instance().GetDetachmentTemplet(8210301);   // fire
    ASSERT_TRUE(gold2 && patrol && forge);
    EXPECT_EQ(CUIDetachmentLevelCtr::ConditionText(*gold2), "3 stars or more");
    EXPECT_EQ(CUIDetachmentLevelCtr::ConditionText(*patrol), "Class: Attacker");
    EXPECT_EQ(CUIDetachmentLevelCtr::ConditionText(*forge), "Element: Fire");
    // A copy, so that the added level requirement does not reach the templet shared through the
    // tables.
    CDetachmentTemplet both = *gold2;
    both.NeedLevel = 30;
    // Level and stars are both required now, and the row shows the level alone.
    EXPECT_EQ(CUIDetachmentLevelCtr::ConditionText(both), "Level 30 or higher");

    // Level 20 and two stars fall short of the level 30 and the three stars asked for, so the
    // first check below has two misses to choose from and must name the level.
    const auto hero = MakeShared<CCharacterData>(CharacterSetup{.UID = 7, .ID = 2000009, .Level = 20, .Star = 2});
    EXPECT_EQ(CUIDetachmentDetail::MissedCondition(*hero, both), "SYS_DETACHMENT_ERROR_LEVEL");
    EXPECT_EQ(CUIDetachmentDetail::MissedCondition(*hero, *gold2), "SYS_DETACHMENT_ERROR_STAR");
    EXPECT_EQ(CUIDetachmentDetail::MissedCondition(*hero, *patrol), "SYS_DETACHMENT_ERROR_CLASS");
    EXPECT_EQ(CUIDetachmentDetail::MissedCondition(*hero, *forge), "SYS_DETACHMENT_ERROR_ELEMENT");
}

TEST_F(HomeBaseWindowsTest, ACategorysTimeAddsItsLevelsAndTheBonusOfAnEventIsOnePerCent) {
    EXPECT_EQ(CUIDetachmentSpotCtr::TotalTimeSec(0, {3600, 7200}), 10800);
    // 15 per cent off 3,601 s is 3,060.85 s, and the fraction is dropped.
    EXPECT_EQ(CUIDetachmentSpotCtr::TotalTimeSec(15, {3601}), 3060);  // truncated
    // 25 hours read as 1, since whole days are left out.
    EXPECT_EQ(CUIDetachmentSpotCtr::RemainText(TimeSpan::FromHours(25) + TimeSpan::FromMinutes(2)), "1h 2m 0s");
    EXPECT_EQ(CUIDetachmentLevelCtr::GetIncreasedRewardCount(DETACHMENT_CATEGORY_TYPE::DCT_EVENT, 100), 101);
    EXPECT_EQ(CUIDetachmentLevelCtr::GetIncreasedRewardCount(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, 100), 100);
    // With both arguments at 2 the text starts with 0: it shows what is left, not what is in use.
    EXPECT_EQ(CUIDetachment::WaitingText(2, 2), "0/2");
}

}  // namespace
