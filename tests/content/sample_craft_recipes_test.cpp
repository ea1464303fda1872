#include "data/items/craft_records.h"
#include "data/items/craft_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/table_test.h"
#include "ui/crafting/crafting_rules.h"

#include <gtest/gtest.h>

namespace {

class SampleCraftRecipesTest : public TableTest {
protected:
    SampleCraftRecipesTest() { LoadSampleTables(); }
};

// The workshop asks "Craft 1-star Helmet?" and previews the first result slot under the star's tab: that slot makes
// the piece of the star and kind chosen, and the chances beside it only ever lead to a better star.
TEST_F(SampleCraftRecipesTest, EveryRecipeMakesThePieceOfItsStarAndKindAndNoWorse) {
    int recipes = 0;
    for (const Row<CItemCraftTemplet> recipe : CraftTables::Instance().GetItemCraftTempletList()) {
        SCOPED_TRACE(recipe->ID);
        ++recipes;
        bool first = true;
        for (const int group : recipe->RewardGroupID) {
            if (group == 0) continue;
            const auto rows = CraftTables::Instance().GetItemCraftTempletList(group);
            ASSERT_FALSE(rows.empty()) << "group " << group;
            for (const auto row : rows) {
                const auto item = ItemTables::Instance().GetItemTemplet(row->ItemID);
                ASSERT_TRUE(item) << "item " << row->ItemID;
                EXPECT_EQ(item->ItemSubType, recipe->ItemSubType) << "item " << row->ItemID;
                if (recipe->BasicStar >= CraftingRules::UniqueStar) {
                    EXPECT_EQ(item->ItemGrade, ITEM_GRADE::IG_UNIQUE) << "item " << row->ItemID;
                } else if (first) {
                    EXPECT_EQ(int(item->BasicStar), recipe->BasicStar) << "item " << row->ItemID;
                } else {
                    EXPECT_GT(int(item->BasicStar), recipe->BasicStar) << "item " << row->ItemID;
                }
            }
            first = false;
        }
    }
    EXPECT_GT(recipes, 9);
}

}  // namespace
