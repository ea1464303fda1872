/*
 * Drives the growth window through the lobby UI and checks which tabs a piece is offered, what a
 * refused tab does to the open panel, and how long the enchant filter lives. The fixture puts
 * three pieces into the static inventory before each test and empties it afterwards, so the tests
 * name pieces by uid alone. Direct calls on the window are mixed with scripted taps and waits, and
 * the waits let the window catch up before its state is read.
 */
#include "ui/item_growth/item_growth.h"

#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using Tab = CUIItemGrowth::ITEM_GROWTH_TABTYPE;

struct ItemGrowthTest : LobbyUITest {
    static constexpr int64_t WeaponUID = 51, WornOutUID = 52, ExclusiveUID = 53;

    ItemGrowthTest() {
        const std::vector<WSSubOption> four{{.OptionID = 1}, {.OptionID = 2}, {.OptionID = 3}, {.OptionID = 4}};
        // Dropping the last entry leaves three sub options. The worn-out piece shares its ItemID
        // with the weapon, so the number of sub options is the only thing that separates the two.
        const std::vector<WSSubOption> three(four.begin(), four.end() - 1);
        CPlayer::ItemInventory().CreateItems(
            {{.ItemUID = WeaponUID, .ItemID = 7500001, .Quantity = 1, .SubOptionList = four},
             {.ItemUID = WornOutUID, .ItemID = 7500001, .Quantity = 1, .SubOptionList = three},
             {.ItemUID = ExclusiveUID, .ItemID = 7100011, .Quantity = 1, .SubOptionList = four}});
    }
    ~ItemGrowthTest() override {
        // The picked uid is static and outlives the window, so it is cleared here to keep one
        // test's pick out of the next.
        CPlayer::SelectItemUID = 0;
        CPlayer::ItemInventory().RemoveAll();
    }

    static bool Usable(int64_t uid, Tab tab) {
        return CUIItemGrowth::IsTabUsable(*CPlayer::ItemInventory().GetItem(uid), tab);
    }
};

TEST_F(ItemGrowthTest, TheSubOptionTabNeedsFourSubOptionsAndTheBreakTabAnOrdinaryPiece) {
    EXPECT_TRUE(Usable(WeaponUID, Tab::OPTION_CHANGE));
    EXPECT_FALSE(Usable(WornOutUID, Tab::OPTION_CHANGE)) << "three sub options, whatever the stars and grade";
    EXPECT_FALSE(Usable(ExclusiveUID, Tab::BREAK));
    for (const int64_t uid : {WeaponUID, WornOutUID, ExclusiveUID}) EXPECT_TRUE(Usable(uid, Tab::ENCHANT));
}

TEST_F(ItemGrowthTest, ARefusedTabSaysWhyAndKeepsTheOpenPanelAndOnlyTheEquipmentChangeKeepsItsPick) {
    CPlayer::SelectItemUID = ExclusiveUID;
    const auto growth = Ui().GetUI<CUIItemGrowth>();
    growth->Open(ExclusiveUID, true, Tab::ENCHANT);
    Play({"wait CUIItemGrowth/GrowthTabs/BreakTab", "seconds 0.3"});
    EXPECT_EQ(CPlayer::SelectItemUID, ExclusiveUID) << "the equipment change's pick stays";

    // The exclusive piece fails the BREAK check, so the click must end in a message box with
    // ENCHANT still the current tab.
    growth->OnClickTab(int(Tab::BREAK));
    Play({Format("expect CUIMessageBox \"{0}\"", GetML("SYS_BREAKLIMIT_TOOLTIP_02"))});
    EXPECT_EQ(growth->GetItemGrowthTabtype(), Tab::ENCHANT);
    growth->CloseUI();
    Play({"gone CUIItemGrowth"});

    // The second argument was true for the opening above and is false here, which is the case
    // where the pick has to end at 0.
    Ui().GetUI<CUIItemGrowth>()->Open(WeaponUID, false, Tab::ENCHANT);
    Play({"wait CUIItemGrowth/GrowthTabs/BreakTab"});
    EXPECT_EQ(CPlayer::SelectItemUID, 0) << "any other opener lets the pick go";
}

// The enchant's filter of spares lasts while the player moves between the tabs, and goes with the window.
TEST_F(ItemGrowthTest, TheEnchantFilterOutlastsATabChangeButNotTheWindow) {
    const auto growth = Ui().GetUI<CUIItemGrowth>();
    growth->Open(WeaponUID, false, Tab::ENCHANT);
    Play({"wait EnchantPanel/EnchantFilter", "seconds 0.3", "tap EnchantPanel/EnchantFilter",
          "wait CUIFilterEquipmentPopup/Confirm", "tap CUIFilterEquipmentPopup/GradeRARE",
          "tap CUIFilterEquipmentPopup/Confirm", "gone CUIFilterEquipmentPopup", "wait EnchantPanel/EnchantFilterOn",
          "tap CUIItemGrowth/OptionTab", "gone EnchantPanel", "tap CUIItemGrowth/EnchantTab",
          "wait EnchantPanel/EnchantFilterOn"});
    EXPECT_EQ(growth->GetItemGrowthTabtype(), Tab::ENCHANT);
    growth->CloseUI();
    Play({"gone CUIItemGrowth"});
    Ui().GetUI<CUIItemGrowth>()->Open(WeaponUID, false, Tab::ENCHANT);
    Play({"wait EnchantPanel/EnchantFilter", "gone EnchantPanel/EnchantFilterOn"});
}

TEST_F(ItemGrowthTest, AnOutOfTimePieceHasNoReforgeTab) {
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 54, .ItemID = 7300111, .Quantity = 1}});
    Ui().GetUI<CUIItemGrowth>()->Open(54, false, Tab::ENCHANT);
    Play({"wait CUIItemGrowth/GrowthTabs/BreakTab", "gone CUIItemGrowth/GrowthTabs/SmeltingTab"});
    // This opens over the window that still shows uid 54, so the smelting tab has to return when
    // the piece changes, not only on a fresh opening.
    Ui().GetUI<CUIItemGrowth>()->Open(WeaponUID, false, Tab::ENCHANT);
    Play({"wait CUIItemGrowth/GrowthTabs/SmeltingTab"});
}

}  // namespace
