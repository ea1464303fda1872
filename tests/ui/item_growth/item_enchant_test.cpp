/*
 * Drives the enchant panel of the growth window: choosing materials by tap or hold, the saved
 * selection order, the lock during the animation, and what happens at the last level. The fixture
 * fills the inventory and opens the window, so each test begins with nothing chosen; those that
 * need other pieces add them and open the window again. Replies are scripted before the enchant
 * button is tapped, and their item data stands for the new state of the piece. Candidates are
 * tapped by cell position, which ties the tests to the displayed order.
 */
#include "ui/item_growth/item_enchant.h"

#include "base/format.h"
#include "engine/io/preferences.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct ItemEnchantTest : LobbyUITest {
    static constexpr int64_t HelmetUID = 21, SpareUID = 22, StoneUID = 23;

    // The items are created before the window opens, since the panel takes its candidates from the
    // inventory. The three whetstones land in cell 0 and the spare gloves in cell 1, the positions
    // used by the tests.
    ItemEnchantTest() {
        CPlayer::ItemInventory().CreateItems({{.ItemUID = HelmetUID, .ItemID = 7500002, .Quantity = 1},
                                              {.ItemUID = SpareUID, .ItemID = 7400003, .Quantity = 1},
                                              {.ItemUID = StoneUID, .ItemID = 21101, .Quantity = 3}});
        Ui().GetUI<CUIItemGrowth>()->Open(HelmetUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
        Play({"wait EnchantPanel/EnchantAuto", "expect EnchantPanel/EnchantMaterialCount 0/8"});
    }
    ~ItemEnchantTest() override { CPlayer::ItemInventory().RemoveAll(); }
};

TEST_F(ItemEnchantTest, HoldingASpareOpensItsCardAndHoldingAStackKeepsAddingItsUnits) {
    // The whetstones come first, the spare gloves after them.
    // Its card offers the lock, and a spare locked there is refused from then on.
    Service.Answer("item/lock", "{}");
    Play({"press EnchantPanel/EnchantCandidates/m_CellObject[1] 1", "wait CUIItemInfoPopup/ItemCard/ItemName",
          "expect CUIItemInfoPopup/ItemCard/ItemName \"" + GetML("ITEM_7400003_NAME") + "\"",
          "tap CUIItemInfoPopup/ItemCard/LockButton", "wait CUIItemInfoPopup/ItemCard/Locked", "seconds 2.5", "back",
          "gone CUIItemInfoPopup", "tap EnchantPanel/EnchantCandidates/m_CellObject[1]",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_ITEMLOCK_ERROR_02") + "\"",
          "expect EnchantPanel/EnchantMaterialCount 0/8", "seconds 2.5"});
    // The lock is lifted directly on the item, so that the same spare can be chosen further down.
    CPlayer::ItemInventory().GetItem(SpareUID)->IsLock = false;

    Play({"press EnchantPanel/EnchantCandidates/m_CellObject[0] 2.5", "seconds 0.2"});
    EXPECT_FALSE(Ui().IsOpen<CUIItemInfoPopup>()) << "a material held is added, not shown";
    // One hold takes all three units. They fill a single slot, so the count reads 1/8 while the
    // slot itself shows 3.
    Play({"expect EnchantPanel/EnchantMaterialCount 1/8", "expect EnchantPanel/EnchantSlots/m_CellObject[0] 3"});

    // A chosen piece held in its slot shows its card without buttons.
    Play({"tap EnchantPanel/EnchantCandidates/m_CellObject[1]", "expect EnchantPanel/EnchantMaterialCount 2/8",
          "press EnchantPanel/EnchantSlots/m_CellObject[1] 1", "wait CUIItemInfoPopup/ItemCard/ItemName"});
    // The same card offered its lock button when opened from the candidates; opened from a slot it
    // must not.
    EXPECT_FALSE(CanReach("CUIItemInfoPopup/ItemCard/ItemButtons"));
    Play({"back", "gone CUIItemInfoPopup", "expect EnchantPanel/EnchantMaterialCount 2/8"});
}

// A chosen piece held in its slot opens its card once: closed while the finger stays down, the card stays closed.
TEST_F(ItemEnchantTest, APieceHeldInItsSlotOpensItsCardOnceForTheWholeHold) {
    Play({"tap EnchantPanel/EnchantCandidates/m_CellObject[1]", "expect EnchantPanel/EnchantMaterialCount 1/8",
          "hold EnchantPanel/EnchantSlots/m_CellObject[0] 1", "wait CUIItemInfoPopup/ItemCard/ItemName", "back",
          "gone CUIItemInfoPopup", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIItemInfoPopup>());
    Play({"lift 1", "seconds 0.2", "expect EnchantPanel/EnchantMaterialCount 1/8"});
}

TEST_F(ItemEnchantTest, TheAutoSelectOrderIsTheDevicesAndNotTheAccounts) {
    // Both keys are removed first, because preferences left by an earlier run would change what
    // the first tap toggles to and could hide a write under the account's key.
    Preferences().DeleteKey("ItemEnhanceOderBy");
    const std::string accountKey = Format("ItemEnhanceOderBy_{0}", CPlayer::UserUID());
    Preferences().DeleteKey(accountKey);
    Play({"tap EnchantPanel/EnchantOrder", "wait EnchantPanel/EnchantOrder/m_OnOrderByObject"});
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(Preferences().GetInt("ItemEnhanceOderBy", -1), 1);
    EXPECT_FALSE(Preferences().HasKey(accountKey)) << "another account on this device keeps the same order";
    Play({"seconds 2.5", "tap EnchantPanel/EnchantOrder", "gone EnchantPanel/EnchantOrder/m_OnOrderByObject"});
    // Switching back stores 0 and does not remove the key.
    EXPECT_EQ(Preferences().GetInt("ItemEnhanceOderBy", -1), 0);
    Preferences().DeleteKey("ItemEnhanceOderBy");
}

TEST_F(ItemEnchantTest, TheWindowsAreFreeOnceTheGaugeHasRunAndTheWordOfSuccessComesAfter) {
    // Without enough gold the button sends no request, so the scripted reply would go unused.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000000);
    Service.AnswerNext("item/enchant", R"({"Item":{"ItemUID":21,"ItemID":7500002,"Quantity":1,"Exp":30}})");
    Play({"tap EnchantPanel/EnchantCandidates/m_CellObject[0]", "tap EnchantPanel/Enchant", "seconds 0.5"});
    const auto growth = Ui().GetUI<CUIItemGrowth>();
    EXPECT_TRUE(growth->IsLocked()) << "the gauge runs under the lock";
    // The waits add up to about 1.3 seconds after the tap, when the lock is gone but the message
    // has not come, and then to about 2.1, when it has. A change to the length of the gauge or of
    // the end effect can move either moment past its check.
    Play({"seconds 0.8"});
    EXPECT_FALSE(growth->IsLocked()) << "the end effect plays on without holding the windows";
    EXPECT_FALSE(CanReach("CUIMessageBox/m_SimpleText"));
    Play({"seconds 0.8", "expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_ENCHANT_TOOLTIP_01") + "\""});
    // The fixture's destructor clears items but not gold, so a test that sets gold puts it back.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
}

TEST_F(ItemEnchantTest, OnlyFreeUnenchantedOrdinarySparesAreOfferedAndLockedOnesComeLast) {
    // Each extra piece differs from the plain 35 in one respect: 31 is worn by character 9, 32 has
    // experience, 33 is a signature piece and 34 is locked.
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 31, .CharUID = 9, .ItemID = 7400003, .Quantity = 1},
                                          {.ItemUID = 32, .ItemID = 7400003, .Exp = 10, .Quantity = 1},
                                          {.ItemUID = 33, .ItemID = 7100011, .Quantity = 1},
                                          {.ItemUID = 34, .ItemID = 7400003, .Quantity = 1, .IsLock = true},
                                          {.ItemUID = 35, .ItemID = 7400003, .Quantity = 1}});
    // The window was already opened by the fixture, before these pieces existed; opening it again
    // rebuilds the candidates.
    Ui().GetUI<CUIItemGrowth>()->Open(HelmetUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
    Play({"seconds 0.3"});
    const auto panel = Node::FindAnywhere("EnchantPanel")->GetComponent<CUIItemEnchant>();
    // Two lists are compared because they differ in order: the panel's own candidates leave the
    // locked 34 ahead of 35, while the cells on screen put it last.
    std::vector<int64_t> offered, shown;
    for (const EnchantMaterial& candidate : panel->Candidates()) offered.push_back(candidate.UID);
    const auto list = Node::FindAnywhere("EnchantCandidates")->GetComponent<CUIItemScrollView>();
    for (const Shared<CUIDisplayItem>& entry : *list->CellData())
        if (entry) shown.push_back(entry->m_nItemUID);
    // Worn, enchanted and signature pieces are never offered; a locked one is shown last, and a tap says why not.
    EXPECT_EQ(offered, (std::vector<int64_t>{StoneUID, SpareUID, 34, 35}));
    EXPECT_EQ(shown, (std::vector<int64_t>{StoneUID, SpareUID, 35, 34}));
    // Cell 3 follows the displayed order and so is the locked piece 34, although it is third among
    // the panel's candidates.
    Play({"tap EnchantPanel/EnchantCandidates/m_CellObject[3]",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_ITEMLOCK_ERROR_02") + "\"",
          "expect EnchantPanel/EnchantMaterialCount 0/8"});
}

TEST_F(ItemEnchantTest, AtTheLastLevelOnlyTheFinestPieceShowsItsReforgesAndAnyOtherTakesNoMaterial) {
    // Experience is set first because the level is worked out from it; the two then agree, as if
    // the piece had been enchanted that far.
    const auto enchantToTheTop = [](int64_t uid) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
        item->EnchantExp = item->GetMaxNeedEnchantExp().first;
        item->EnchantLevel = item->GetEnchantLevel(item->EnchantExp);
    };
    // Four reforges, so the completion text is expected with 4 out of 6.
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 41, .ItemID = 7500001, .Quantity = 1, .SmeltingCount = 4}});
    enchantToTheTop(41);
    Ui().GetUI<CUIItemGrowth>()->Open(41, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
    Play({"wait EnchantPanel/EnchantComplete", "gone EnchantPanel/EnchantCandidates",
          "expect EnchantPanel/EnchantComplete \"" + Format(GetML("SYS_EQUIP_ENCHANT_COMPLETE_DESC_01"), 4, 6) + "\""});

    // The fixture's helmet is raised to its own last level. It keeps its candidate list, unlike
    // the weapon above, and the refusal comes when one is tapped.
    enchantToTheTop(HelmetUID);
    Ui().GetUI<CUIItemGrowth>()->Open(HelmetUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
    Play({"wait EnchantPanel/EnchantCandidates", "gone EnchantPanel/EnchantComplete",
          "tap EnchantPanel/EnchantCandidates/m_CellObject[0]",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_REGISTERITEM_TOOLTIP02") + "\"",
          "expect EnchantPanel/EnchantMaterialCount 0/8"});
}

TEST_F(ItemEnchantTest, ShortGoldSendsNothingAndAnEnchantThatOpensTheSingularityMovesToItsPanel) {
    // All six reforges are done, so reaching the last enchant level is the one step left before
    // the singularity opens.
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 41, .ItemID = 7500001, .Quantity = 1, .SmeltingCount = 6}});
    const Shared<CItem> weapon = CPlayer::ItemInventory().GetItem(41);
    const int top = weapon->GetMaxNeedEnchantExp().first;
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    Ui().GetUI<CUIItemGrowth>()->Open(41, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
    Play({"wait EnchantPanel/EnchantAuto", "tap EnchantPanel/EnchantCandidates/m_CellObject[0]",
          "tap EnchantPanel/Enchant", "expect CUIMessageBox/Toast \"" + GetML("SYS_ERROR_TOOLTIP003") + "\"",
          "seconds 2.5"});
    // The toast alone would not prove that the request was held back, so the service's log is
    // checked too.
    EXPECT_TRUE(Service.Requests("item/enchant").empty());

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000000);
    // Format reads single braces as placeholders, so the JSON's own are doubled; {0} receives the
    // full experience, which puts the weapon at its last level.
    Service.AnswerNext("item/enchant", Format(R"({{"Item":{{"ItemUID":41,"ItemID":7500001,"Quantity":1,"Exp":{0},)"
                                              R"("SmeltingCount":6}}}})",
                                              top));
    // No material is tapped again: the whetstone chosen before the refusal must still be in its
    // slot for this tap to send anything.
    Play({"tap EnchantPanel/Enchant", "seconds 2",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_MSG_SINGULAR_ACENDENT") + "\"", "wait SingularityActivePanel",
          "gone EnchantPanel"});
    // Moving to the other panel must not leave the window locked, even though the enchant panel
    // that started the animation is gone.
    EXPECT_FALSE(Ui().GetUI<CUIItemGrowth>()->IsLocked());
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
}

}  // namespace
