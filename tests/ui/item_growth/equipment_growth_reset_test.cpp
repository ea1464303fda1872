/*
 * Drives the popup that takes an equipment piece's growth back, from opening to the answer its
 * caller receives. Open returns a result that stays pending while the popup is up; a refusal or a
 * cancel settles it as false, a finished reset as true. The tests put pieces straight into the
 * player's inventory, script the service's reply and then tap through the screens.
 */
#include "ui/item_growth/equipment_growth_reset_popup.h"

#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct EquipmentGrowthResetTest : LobbyUITest {
    // The inventory is reached through CPlayer and not owned by the fixture, so it is emptied at
    // both ends; a test can then hand out UIDs 1 and 2 without meeting leftovers.
    EquipmentGrowthResetTest() { CPlayer::ItemInventory().RemoveAll(); }
    ~EquipmentGrowthResetTest() override { CPlayer::ItemInventory().RemoveAll(); }

    static void Hold(int64_t uid, int itemID, int exp) {
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = uid, .ItemID = itemID, .Exp = exp, .Quantity = 1});
    }
};

// A piece that was never grown has nothing to give back: the popup stays shut and says so.
TEST_F(EquipmentGrowthResetTest, APieceNeverGrownIsRefusedWithAWord) {
    Hold(1, 7400001, 0);
    const auto result = Ui().GetUI<CUIEquipmentGrowthResetPopup>()->Open(1);
    ASSERT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
    Play({"expect CUIMessageBox/Toast " + GetML("SYS_GEAR_RESET_DESC_01"), "gone CUIEquipmentGrowthResetPopup"});
}

TEST_F(EquipmentGrowthResetTest, WithoutTheMaterialTheResetCannotBePressed) {
    // Experience of 500 gets the piece past the refusal for ungrown ones, so the missing material
    // is the one thing left to stop the reset.
    Hold(1, 7400001, 500);
    const auto result = Ui().GetUI<CUIEquipmentGrowthResetPopup>()->Open(1);
    Play({"wait CUIEquipmentGrowthResetPopup/ResetConfirm", "seconds 0.5",
          "expect CUIEquipmentGrowthResetPopup/ResetMaterial/m_QuantityText 0/1"});
    EXPECT_FALSE(CanReach("CUIEquipmentGrowthResetPopup/ResetConfirm"));
    Play({"tap CUIEquipmentGrowthResetPopup/ResetCancel", "gone CUIEquipmentGrowthResetPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

// The reset plays its effect to the end of its particles before the reward shows; only once the reward is closed
// does the caller hear that the growth was taken back.
TEST_F(EquipmentGrowthResetTest, AResetPlaysItsEffectShowsWhatCameBackAndThenAnswersTrue) {
    Hold(1, 7400001, 500);
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 2, .ItemID = 7500105, .Quantity = 1});
    // The reply has to be in place before the tap. It returns the piece without experience and the
    // material stack at zero.
    Service.Answer("item/enchantReset", R"({"ResetItemData":{"ItemUID":1,"ItemID":7400001,"Quantity":1},
        "UseItemData":{"ItemUID":2,"ItemID":7500105,"Quantity":0},"Asset_0":1500})");
    const auto result = Ui().GetUI<CUIEquipmentGrowthResetPopup>()->Open(1);
    Play({"wait CUIEquipmentGrowthResetPopup/ResetConfirm", "seconds 0.5",
          "tap CUIEquipmentGrowthResetPopup/ResetConfirm", "wait CUIEquipmentGrowthResetPopup/RecallEffect"});
    // Open was given the piece's UID alone, so the popup itself must have found stack 2 as the
    // material to spend.
    EXPECT_EQ(Service.Last("item/enchantReset")["UseItemUID"].AsString(), "2");
    // The reward popup may not exist yet or may exist hidden; both count as not shown.
    const auto reward = Node::FindAnywhere("CUIRewardPopup");
    EXPECT_FALSE(reward && reward->IsActiveInTree()) << "the effect comes first";
    Play({"wait CUIRewardPopup/Title", "expect CUIRewardPopup/Title \"" + GetML("SYS_GROWTH_RECALL_RESULT") + "\""});
    // The result stays pending while the reward is on screen, so a caller that waits on it does
    // not act too early.
    EXPECT_FALSE(result->IsDone);
    Play({"wait Touch", "tap Touch", "gone CUIRewardPopup", "gone CUIEquipmentGrowthResetPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value);
}

}  // namespace
