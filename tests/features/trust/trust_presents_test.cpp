#include "features/trust/trust_presents.h"

#include "data/items/item_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"

namespace {

class TrustPresentsTest : public TableTest {
protected:
    TrustPresentsTest() {
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="TRUST_ENCHANT_INCREASE_VALUE" ValueString="10"/>)");
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
            <Row ID="1" ItemType="IT_PRESENT" ItemSubType="ITS_PRESENT_01" ItemGrade="IG_NORMAL"/>
            <Row ID="2" ItemType="IT_PRESENT" ItemSubType="ITS_PRESENT_02" ItemGrade="IG_NORMAL"/>)");
        LoadRows(TEMPLET_TYPE::ItemEnchantExpTemplet,
                 R"(<Row ID="1" ItemSubType="ITS_PRESENT_01" ItemGrade="IG_NORMAL" BasicStar="0" ExpValue="15"/>)");
    }
};

// The trust window's panel rounds a liked stack once, where the popup rounds each present: three liked presents of
// 15 at a bonus of 10 are 49 there and 48 here.
TEST_F(TrustPresentsTest, ALikedStackIsRoundedOnceAndEachPresentOnItsOwn) {
    const auto present = ItemTables::Instance().GetItemTemplet(1);
    ASSERT_TRUE(present);
    EXPECT_EQ(TrustPresents::StackExpOf(present, true, 3), 49);
    EXPECT_EQ(TrustPresents::ExpOf(present, true) * 3, 48);
    EXPECT_EQ(TrustPresents::StackExpOf(present, false, 3), 45);
    // A present without an experience row is worth nothing, liked or not.
    EXPECT_EQ(TrustPresents::StackExpOf(ItemTables::Instance().GetItemTemplet(2), true, 3), 0);
}

}  // namespace
