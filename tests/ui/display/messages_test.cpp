/*
 * Raises the full-inventory dialog and the forbidden-name check through CUtilUI, then plays the
 * user with scripted steps that wait, tap and look for texts. The "seconds" steps let a box settle
 * before it is read or tapped.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/items/item_inventory.h"
#include "ui/display/growth_checks.h"
#include "ui/display/input_checks.h"
#include "ui/framework/message_box.h"
#include "ui/inventory/inventory.h"
#include "ui/ui_test.h"

namespace {

using DisplayMessages = UITest;

TEST_F(DisplayMessages, AFullInventoryOffersTheWayToIt) {
    const Handle<CUIMessageBox> box =
        CUtilUI::OpenInventoryFullMessage("Your bag is full.", INVENTORY_TAB_TYPE::EQUIPMENT);
    Play({"seconds 0.3", "shot inventory_full.png", "expect Message Your bag is full."});
    EXPECT_TRUE(CanReach("Move"));
    EXPECT_TRUE(CanReach("No"));
    Play({"tap No", "gone CUIMessageBox"});
    // The handle turns false once its box is gone; it does not keep the box alive.
    EXPECT_FALSE(box);
}

TEST_F(DisplayMessages, TheMoveButtonOfAFullInventoryOpensTheInventoryOnItsTab) {
    CUtilUI::OpenInventoryFullMessage("Your special bag is full.", INVENTORY_TAB_TYPE::SPECIAL_EQUIP);
    Play({"seconds 0.3", "tap Move", "gone CUIMessageBox", "wait CUIInventory"});
    const Handle<CUIInventory> inventory = Node::FindAnywhere("CUIInventory")->GetComponent<CUIInventory>();
    ASSERT_TRUE(inventory);
    // The tab must travel from the opening call, through the Move button, to the inventory window.
    EXPECT_EQ(inventory->Tab(), INVENTORY_TAB_TYPE::SPECIAL_EQUIP);
}

TEST_F(DisplayMessages, AForbiddenNameIsToldOnlyWhenAsked) {
    LoadRows(TEMPLET_TYPE::BadWordNameTemplet, R"(<Row ID="1" Word="admin"/>)");
    EXPECT_TRUE(CUtilUI::CheckBadWordName("TheAdmin"));
    // One step gives a message the chance to appear, so its absence means something.
    Step();
    EXPECT_FALSE(CanReach("m_SimpleText"));

    EXPECT_TRUE(CUtilUI::CheckBadWordName("TheAdmin", true));
    Play({"seconds 0.3", "expect m_SimpleText That contains a word that isn't allowed.", "seconds 2.5",
          "gone CUIMessageBox"});
}

}  // namespace
