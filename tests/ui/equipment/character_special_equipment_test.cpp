/*
 * Opens a hero's special equipment page in the lobby, taps through it and checks both what the
 * player sees and what is sent to the service. The fixture fills the shared player inventories,
 * and tests put pieces on with SetEquip before they open the page again to draw them. Requests to
 * change several slots carry two lists of eight UIDs, indexed by slot, where 0 stands for no
 * piece. A reply has to be queued before the tap that sends its request.
 */
#include "ui/equipment/character_special_equipment.h"

#include "engine/template/template.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/equipment/equip_item_change.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using Texts = std::vector<std::string>;

struct SpecialEquipmentTest : LobbyUITest {
    // The inventories belong to CPlayer and outlive a test, so they are emptied before the hero
    // and the two pieces are created. Neither piece is worn at the start; each test equips what it
    // needs.
    SpecialEquipmentTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000095, .Level = 30});
        // A weapon for anyone and the hero's own signature gear.
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 101, .ItemID = 10201, .Quantity = 1}, false);
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 107, .ItemID = 7300109, .Quantity = 1}, false);
        CPlayer::SelectedCharacterUID = 11;
    }
    // Clears the shared player state again, the selected hero included, so that later tests do not
    // start with these pieces.
    ~SpecialEquipmentTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    // The page is instantiated directly under the UI root, not fetched through Ui(). The menu
    // callback is set before the page opens, so MenuShown already follows what the opening
    // reports. Play then waits for the buttons and gives the page a second to settle.
    Handle<CUICharacterSpecialEquipment> OpenPage() {
        EnterLobby();
        const Handle<Node> root =
            Instantiate("CUICharacterSpecialEquipment", CUIRoot::Instance()->RootRectTransform->GetNode());
        const auto page = root->GetComponent<CUICharacterSpecialEquipment>();
        page->m_OnVisibleMenuCallBack = [this](bool visible) { MenuShown = visible; };
        page->OpenPage(11);
        Play({"wait CUICharacterSpecialEquipment/SpecialButtons", "seconds 1"});
        return page;
    }

    // Reads the latest equipAll request: index 0 holds the UIDs to put on, index 1 those to take
    // off, as the strings that were sent. Without a request both lists stay empty, which differs
    // from eight zeros.
    std::array<Texts, 2> SentLists() {
        std::array<Texts, 2> both;
        const auto sent = Service.Requests("item/equipAll");
        if (sent.empty()) return both;
        for (const auto& uid : sent.back()["ToEquipList"].AsArray()) both[0].push_back(uid.AsString());
        for (const auto& uid : sent.back()["ToInvenList"].AsArray()) both[1].push_back(uid.AsString());
        return both;
    }

    // Holds the last value given to the page's menu callback. It starts true, so a false can come
    // just from the page hiding the menu.
    bool MenuShown = true;
};

// The first half wears the weapon alone, so the release button has nothing to do. The second half
// adds the signature gear and must send exactly one piece to the inventory.
TEST_F(SpecialEquipmentTest, TakingTheSpecialPiecesOffLeavesTheNormalOnesAndNeedsASpecialOneWorn) {
    CPlayer::ItemInventory().SetEquip(11, 101);
    const auto page = OpenPage();
    Play({"tap CUICharacterSpecialEquipment/ReleaseSpecial", "seconds 1"});
    EXPECT_TRUE(Service.Requests("item/equipAll").empty()) << "no special piece is worn";

    CPlayer::ItemInventory().SetEquip(11, 107);
    Service.Answer("item/equipAll", ServiceReply(R"({"CharUID":11})"));
    page->OpenPage(11);
    Play({"gone CUICharacterSpecialEquipment/ExclusiveSlot/Empty", "tap CUICharacterSpecialEquipment/ReleaseSpecial",
          "seconds 1"});
    // The list to put on describes the slots as they should end up, so the weapon 101 is repeated
    // in slot 0 to keep it. Slot 6, the signature gear's, is 0 here and holds 107 in the list to
    // take off.
    EXPECT_EQ(SentLists()[0], (Texts{"101", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(SentLists()[1], (Texts{"0", "0", "0", "0", "0", "0", "107", "0"}));
}

TEST_F(SpecialEquipmentTest, AutomaticEquippingKeepsTheNormalPiecesAndSaysWhenNothingFits) {
    const auto hero = CPlayer::CharacterInventory().GetCharacter(11);
    CPlayer::ItemInventory().SetEquip(11, 101);
    // The lists are worked out from the hero alone, without a page or a request, so this part
    // checks them directly. The release list is all zeros because slot 6 was empty and no piece
    // has to give way.
    const auto [equip, release] = CUICharacterSpecialEquipment::AutoEquipLists(*hero);
    ASSERT_EQ(equip.size(), 8u);
    EXPECT_EQ(equip[0], 101) << "the weapon stays on";
    EXPECT_EQ(equip[6], 107) << "the signature gear is the only candidate";
    EXPECT_EQ(release, std::vector<int64_t>(8, 0));

    // A hero who wears nothing and whom no special piece fits: the page says so and sends nothing.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 12, .ID = 2000001, .Level = 30});
    const auto page = OpenPage();
    // The page was first opened for hero 11. Both the selection and the page are moved to hero 12
    // before the tap, so the button works on the hero without a fitting piece.
    CPlayer::SelectedCharacterUID = 12;
    page->OpenPage(12);
    Play({"seconds 1", "tap CUICharacterSpecialEquipment/AutoSpecial", "wait CUIMessageBox", "seconds 1"});
    EXPECT_TRUE(Service.Requests("item/equipAll").empty());
}

// The same tap leads to two places, depending on whether the slot is filled. The change list is
// closed in between so that it does not cover the page for the second half.
TEST_F(SpecialEquipmentTest, AnEmptySlotOpensTheChangeListAndAWornOneItsCard) {
    const auto page = OpenPage();
    Play({"wait CUICharacterSpecialEquipment/ExclusiveSlot/Empty", "tap CUICharacterSpecialEquipment/ExclusiveSlot",
          "wait CUIEquipItemChange"});
    EXPECT_TRUE(MenuShown);
    Ui().GetUI<CUIEquipItemChange>()->Close();
    Play({"gone CUIEquipItemChange"});

    CPlayer::ItemInventory().SetEquip(11, 107);
    page->OpenPage(11);
    // The worn piece's picture opens the page's card, as a tap beside it does.
    Play({"wait CUICharacterSpecialEquipment/ExclusiveSlot/Info", "shot special_equipment.png",
          "tap CUICharacterSpecialEquipment/ExclusiveSlot/m_ExclusiveItemThumbnail",
          "wait CUICharacterSpecialEquipment/SpecialCard", "shot special_equipment_card.png"});
    EXPECT_FALSE(MenuShown) << "the card covers the window's menu";
}

// The card has two ways out: changing the piece hands over to the change list, and releasing it
// sends a request for this one slot. Either way the card must close and the menu come back.
TEST_F(SpecialEquipmentTest, TheCardChangesThePieceOfItsSlotAndTakesItOffThenClosesForTheMenu) {
    CPlayer::ItemInventory().SetEquip(11, 107);
    OpenPage();
    Play({"tap CUICharacterSpecialEquipment/ExclusiveSlot", "wait CUICharacterSpecialEquipment/SpecialCard",
          "tap CUICharacterSpecialEquipment/SpecialCard/ChangeButton", "wait CUIEquipItemChange"});
    const auto change = Ui().GetUI<CUIEquipItemChange>();
    // The change list must take over the card's slot and its worn piece, since these decide which
    // candidates it offers and what a change replaces.
    EXPECT_EQ(change->SubType(), ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE);
    EXPECT_EQ(change->CurrentItemUID(), 107);
    EXPECT_TRUE(MenuShown) << "the change list closed the card first";
    change->Close();
    Play({"gone CUIEquipItemChange"});

    Service.Answer("item/equip", ServiceReply(R"({"CharUID":11})"));
    Play({"tap CUICharacterSpecialEquipment/ExclusiveSlot", "wait CUICharacterSpecialEquipment/SpecialCard",
          "tap CUICharacterSpecialEquipment/SpecialCard/ReleaseButton",
          "gone CUICharacterSpecialEquipment/SpecialCard"});
    const auto sent = Service.Requests("item/equip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["CharUID"].AsString(), "11");
    // An equip UID of 0 with an inventory UID of 107 means taking off without a replacement.
    EXPECT_EQ(sent[0]["ToEquipUID"].AsString(), "0");
    EXPECT_EQ(sent[0]["ToInvenUID"].AsString(), "107");
    EXPECT_TRUE(MenuShown);
}

}  // namespace
