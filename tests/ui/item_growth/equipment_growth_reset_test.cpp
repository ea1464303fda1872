#include "ui/item_growth/equipment_growth_reset_popup.h"

#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/ui_test.h"

namespace {

struct EquipmentGrowthResetTest : UITest {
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
    Hold(1, 7400001, 500);
    const auto result = Ui().GetUI<CUIEquipmentGrowthResetPopup>()->Open(1);
    Play({"wait CUIEquipmentGrowthResetPopup/ResetConfirm", "seconds 0.5",
          "expect CUIEquipmentGrowthResetPopup/ResetMaterial/m_QuantityText 0/1"});
    EXPECT_FALSE(CanReach("CUIEquipmentGrowthResetPopup/ResetConfirm"));
    Play({"tap CUIEquipmentGrowthResetPopup/ResetCancel", "gone CUIEquipmentGrowthResetPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

}  // namespace
