/*
 * Drives the equipment management window, its preset panel and the rules behind them, and checks
 * what they do to the player's data and to the server. The fixture fills CPlayer's static
 * inventories with two heroes and six items, then a test picks pieces by item UID or taps nodes by
 * path through Play. Results are compared in up to three places: the window's own NewCharacter or
 * CurrentPreset, the owner recorded on the items and heroes, and the requests that Service has
 * recorded. A reply has to be set on Service before the action that sends the request. The tests
 * of pure ordering and numbering rules need neither the lobby nor the window.
 */
#include "ui/equipment/equip_manage.h"

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/equipment/character_equips.h"
#include "ui/equipment/equip_preset_quick.h"
#include "ui/equipment/equip_presets.h"
#include "ui/equipment/gem_equip_manage.h"
#include "ui/framework/top_menu.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lobby/lobby_ui_test.h"

#include "drive/driver.h"

#include <gmock/gmock.h>

namespace {

// Common ground of the window tests: hero 11 starts bare, hero 12 wears helmet 103, and the other
// five items belong to nobody. Tests name these UIDs as plain numbers, so a change to the setup
// below changes what those numbers mean throughout.
struct EquipManageTest : LobbyUITest {
    EquipManageTest() {
        // A piece picked in the change list before an enchant would reopen that list over the equipment page.
        CPlayer::SelectItemUID = 0;
        CPlayer::SelectItemSubType = ITEM_SUB_TYPE::ITS_NONE;
        // The inventories are static members of CPlayer and outlive a test, so they are emptied
        // before they are filled. Heroes or items left over would otherwise share UIDs with the
        // ones made here.
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        // Gives UID 11 with ID 2000001 and UID 12 with ID 2000002. Both numbers matter later:
        // windows and items refer to a hero by UID, while master presets are stored under the ID.
        for (int i = 0; i < 2; ++i)
            CPlayer::CharacterInventory().CreateCharacter(
                CharacterSetup{.UID = 11 + i, .ID = 2000001 + i, .Level = 30});
        // The counter is raised before each use, so the list yields 101 and 102 (two weapons), 103
        // (the helmet), 104 (a piece for slot 3), 105, and 106 (the oopart). Inserting an ID in
        // the middle would shift the UIDs after it, and with them the expectations of the tests.
        int64_t uid = 100;
        for (const int id : {10201, 10202, 10401, 10501, 7300101, 7300111}) {
            CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = ++uid, .ItemID = id, .Quantity = 1}, false);
        }
        // The helmet is worn by the second hero.
        CPlayer::ItemInventory().SetEquip(12, 103);
    }
    ~EquipManageTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        // Presets are cleared here and not in the constructor, so a test starts with an empty
        // preset list because the one before it cleaned up. InitPresetList or a direct push_back
        // then adds what a test needs.
        CPlayer::ItemInventory().m_PresetList.clear();
    }

    // Opens the window for ordinary equipment, PT_NONE, and returns once the item list is there.
    // Anything a hero should wear from the start has to be equipped before this call, since the
    // window takes its starting state from the hero. Master kit tests open the window themselves
    // because they need another preset type.
    Handle<CUIEquipManage> OpenManage(int64_t heroUID = 11) {
        EnterLobby();
        const auto window = Ui().GetUI<CUIEquipManage>();
        window->Open(CPlayer::CharacterInventory().GetCharacter(heroUID), PRESET_TYPE::PT_NONE);
        Play({"wait CUIEquipManage/ItemList", "seconds 1"});
        return window;
    }

    // Looks the item up anew on each call, so an expectation sees the current owner. A
    // CharacterUID of 0 means that nobody wears the item.
    static Shared<CItem> Item(int64_t uid) { return CPlayer::ItemInventory().GetItem(uid); }

    // Goes through OpenManage for hero 11 and then taps through to the preset panel, so presets
    // and the replies they need must be in place first. The component returned lets tests call the
    // panel's click handlers directly.
    Handle<CUIEquipPresetManageItem> OpenPresets() {
        OpenManage();
        Play({"tap CUIEquipManage/PresetManage", "wait CUIEquipManage/PresetList"});
        return Node::FindAnywhere("CUIEquipManage/PresetPanel")->GetComponent<CUIEquipPresetManageItem>();
    }

    // Reads the player's stored list, not the copies that the panel shows, which is how the tests
    // tell a saved change from a merely displayed one. It covers PT_NONE presets, and the result
    // is empty when the number is not stored.
    static Shared<CEquipPresetData> Stored(int id) {
        return CPlayer::ItemInventory().GetPresetData(id, PRESET_TYPE::PT_NONE);
    }
};

// Picking changes the real item's owner while the window is open, so closing has to undo it. The
// test follows helmet 103 from hero 12 to hero 11 and back, without confirming.
TEST_F(EquipManageTest, PicksMarkTheItemsUntilTheWindowGoesHoweverItIsClosed) {
    const auto window = OpenManage();
    Play({"shot equip_manage_weapons.png", "tap CUIEquipManage/SlotTab2", "wait CUIEquipManage/ItemList"});
    // Counts the cells whose check mark is active in the tree, so a mark under a hidden parent
    // does not count. The cells are looked up again on each call, as the list may have rebuilt
    // them.
    const auto ticked = [] {
        int count = 0;
        for (const auto& cell :
             Node::FindAnywhere("CUIEquipManage/ItemList")->GetComponentsInChildren<CUIEquipManageScrollCell>())
            count += cell->GetNode()->FindByName("m_CheckObject")->IsActiveInTree() ? 1 : 0;
        return count;
    };
    // Taken after the switch to the helmet tab, so the comparison is between two states of the
    // same list. The difference of one then comes from the pick alone.
    const int before = ticked();
    // The helmet of the other hero joins this one's picks, and shows as worn by this hero meanwhile.
    window->OnClickItem({.ItemUID = 103});
    Step();
    EXPECT_EQ(ticked(), before + 1) << "the picked helmet is ticked in the list";
    EXPECT_EQ(Item(103)->CharacterUID, 11);
    // The pick shows in two records at once: the item names hero 11 as its owner, and the window's
    // working copy of the hero holds the helmet.
    EXPECT_EQ(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET)->UID, 103);
    Play({"shot equip_manage_picked.png"});

    // A close that no button of the window asked for still gives the helmet back to its wearer.
    window->Close();
    Play({"gone CUIEquipManage/ItemList"});
    // Owner and wearer are stored separately, on the item and on the hero, so both are checked.
    // Restoring one without the other would leave the inventory contradicting the hero.
    EXPECT_EQ(Item(103)->CharacterUID, 12);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(12)->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET)->UID, 103);
}

// A tap on a slot's picture in either panel lists the pieces of that slot, as a tap beside the picture does.
TEST_F(EquipManageTest, ATapOnASlotsPictureListsThatSlotsPieces) {
    // Hero 12 is opened here because it wears helmet 103. Hero 11's slot 2 would be empty and have
    // no picture to tap.
    OpenManage(12);
    const auto tabOn = [](int slot) {
        return Node::FindAnywhere(Format("CUIEquipManage/SlotTab{0}", slot))->GetComponent<Toggle>()->IsOn();
    };
    // The window starts on the weapon tab. Without this check, the later expectation on tab 2
    // could hold without the tap having done anything.
    ASSERT_TRUE(tabOn(0));
    Play({"tap CUIEquipManage/NewPanel/Slot2/Piece", "wait CUIEquipManage/ItemList"});
    EXPECT_TRUE(tabOn(2)) << "the helmet's list";
    // The tap must change the list and not bring up the item card, which is what a tap on a
    // picture does on the hero's equipment page.
    EXPECT_FALSE(Ui().IsOpen<CUIItemInfoPopup>());
}

// OnClickItem works as a toggle per slot: a different piece replaces the one in the slot, and the
// same piece again empties it. The two weapons 101 and 102 compete for one slot here.
TEST_F(EquipManageTest, PickingTheWornItemTakesItOffAndAnotherReplacesIt) {
    CPlayer::ItemInventory().SetEquip(11, 101);
    const auto window = OpenManage();
    window->OnClickItem({.ItemUID = 102});
    EXPECT_EQ(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)->UID, 102);
    EXPECT_EQ(Item(101)->CharacterUID, 0) << "the replaced weapon shows its former owner again: none, in this window";
    window->OnClickItem({.ItemUID = 102});
    // Taking 102 off leaves the slot empty. Weapon 101, which the hero wore when the window
    // opened, does not come back by itself at this point.
    EXPECT_FALSE(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    window->Close();
    Play({"gone CUIEquipManage/ItemList"});
    // Nothing was confirmed, so closing returns both weapons to where they were: 101 to hero 11,
    // though the slot was empty at the end, and 102 to nobody.
    EXPECT_EQ(Item(101)->CharacterUID, 11);
    EXPECT_EQ(Item(102)->CharacterUID, 0);
}

// Confirming a helmet taken from another hero names that hero first; once the server has moved it, the helmet is
// this hero's alone and the window starts again from what the hero now wears.
TEST_F(EquipManageTest, ConfirmingAPieceOfAnotherHeroAsksAndThenMovesItFromThatHero) {
    // The reply names the hero and the pieces it now wears, and it is set before the confirmation
    // that sends the request. The moves checked at the end of the test follow from this answer.
    Service.Answer("item/equipAll", ServiceReply(R"({"CharUID":11,"ToEquipList":[103]})"));
    const auto window = OpenManage();
    Play({"tap CUIEquipManage/SlotTab2", "wait CUIEquipManage/ItemList"});
    window->OnClickItem({.ItemUID = 103});
    window->OnClickEquip();
    // The name is read from the inventory and not written out, so the check on the question holds
    // whatever hero 12 is called.
    const std::string other = CPlayer::CharacterInventory().GetCharacter(12)->Name();
    Play({"wait CUIMessageBox/Yes"});
    EXPECT_THAT(std::string(Node::FindAnywhere("CUIMessageBox/Message")->GetComponent<Text>()->GetText()),
                testing::HasSubstr(other));
    Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox/Yes",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_EQUIP_CHANGEEQUIP") + "\""});
    // The list sent has a place for each slot, and the UIDs travel as text. The helmet belongs to
    // slot 2, hence "103" at index 2.
    const auto sent = Service.Last("item/equipAll")["ToEquipList"].AsArray();
    EXPECT_EQ(sent.at(2).AsString(), "103");
    // After the answer the move is checked from both sides, the hero who lost the helmet and the
    // one who gained it, and then on the item and on the window's new starting state. A piece left
    // on hero 12 would be worn twice.
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(12)->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET));
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(11)->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET)->UID, 103);
    EXPECT_EQ(Item(103)->CharacterUID, 11);
    EXPECT_EQ(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET)->UID, 103);
}

// Fourteen presets are one short of the fifteen that the count line shows as the most. This is the
// highest number at which the cell for adding one still has to appear.
TEST_F(EquipManageTest, ThePresetPanelCountsItsPresetsAndOffersToAddOneBelowTheMost) {
    // The presets are pushed straight into the stored list, numbered 1 to 14 and with eight empty
    // slots. The name "1" is the one that is taken as it stands, without Base64 decoding.
    for (int num = 1; num <= 14; ++num) {
        CPlayer::ItemInventory().m_PresetList.push_back(MakeShared<CEquipPresetData>(
            WSItemPresetData{.Num = uint8_t(num), .Name = "1", .ItemUIDList = std::vector<int64_t>(8, 0)}, num));
    }
    OpenManage();
    // The adding cell is sorted last, behind fourteen presets, so the list is scrolled down before
    // the cell is waited for.
    Play({"tap CUIEquipManage/PresetManage", "wait CUIEquipManage/PresetList", "expect PresetCount 14/15",
          "shot equip_manage_presets.png", "scroll PresetList 30", "wait PresetList/Add"});
}

TEST_F(EquipManageTest, ATypedPresetNameShowsItsTagsAsTheyWereTyped) {
    // Checks a label in two ways: its text still contains the tags, and rich text is off. The text
    // alone would not prove it, since a label with markup enabled could hold the same string and
    // draw it in bold.
    const auto expectPlain = [this](const std::string& path) {
        Play({"expect " + path + " \"<b>Mine</b>\""});
        const Handle<Node> node = Node::FindAnywhere(path);
        ASSERT_TRUE(node) << path;
        const Handle<Text> label = node->GetComponent<Text>();
        ASSERT_TRUE(label) << path;
        EXPECT_FALSE(label->RichText()) << path << " would read the player's tags as markup";
    };
    // The hero wears nothing, as the preset holds: it is the worn one, named over the items.
    CPlayer::ItemInventory().m_PresetList.push_back(MakeShared<CEquipPresetData>(
        WSItemPresetData{
            .Num = 1, .Name = CExtension::EncodeBase64("<b>Mine</b>"), .ItemUIDList = std::vector<int64_t>(8, 0)},
        1));
    // The name is looked at in both places that show it, first on the window's preset line and
    // then in the preset list, as these are separate labels with their own rich text setting.
    OpenManage();
    expectPlain("CUIEquipManage/PresetName");
    Play({"tap CUIEquipManage/PresetManage", "wait CUIEquipManage/PresetList"});
    expectPlain("PresetList/Name");
}

TEST_F(EquipManageTest, TheHerosEquipmentPageShowsWhatIsWornAndLeadsToTheManagementWindow) {
    CPlayer::ItemInventory().SetEquip(11, 101);
    EnterLobby();
    // Set before the page is opened, to the same hero that comes first in the list handed to
    // OpenTabType.
    CPlayer::SelectedCharacterUID = 11;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({11, 12}, CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT);
    // The count line is read from the text table, so the test holds in every language. A tap on the worn weapon's
    // picture opens the page's own card, as a tap beside it does.
    const std::string count =
        Format("expect EquipCount \"{0}\"", GetML("SYS_EQUIP_INFO", 1, CUICharacterEquips::NORMAL_EQUIPMENT_COUNT));
    // One script walks the whole way: the page with its count line, the card of the worn weapon,
    // back again, and on to the management window. The card and the row of buttons replace each
    // other, so each wait for one is paired with the other going or returning.
    Play({"wait CUICharacterEquips/EquipSlots", count, "shot equip_page.png", "tap EquipSlot0/Piece",
          "wait EquipDetail", "gone EquipButtons", "shot equip_page_detail.png", "tap DetailClose", "wait EquipButtons",
          "tap EquipManage", "wait CUIEquipManage/ItemList"});
    // Arriving in the window is not enough; it must have been opened for the hero whose page it
    // was, out of the two that the page was given.
    EXPECT_EQ(Ui().GetUI<CUIEquipManage>()->NewCharacter()->UID, 11);
}

TEST_F(EquipManageTest, SharedUniqueOptionsAndSetsGiveOneLineEachAndOnlyTheLinesThatCount) {
    // Starts at 200 so that the new items get UIDs 201 to 205, clear of the fixture's 101 to 106.
    int64_t uid = 200;
    // 201: the attacker's weapon of the Warden's set with a unique option; 202: an accessory sharing that option;
    // 203: gloves of the set; 204, 205: two Tideglass pieces, a set that gives nothing in twos.
    for (const int id : {7400006, 7300108, 10601, 7300106, 7300107})
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = ++uid, .ItemID = id, .Quantity = 1}, false);
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 13, .ID = 2000003, .Level = 30});
    // Hero 11 mixes new pieces with the fixture's 104 and 105, which complete the set of four.
    // Hero 13 gets the pair 204 and 205, and hero 12 keeps just the helmet it started with.
    for (const int64_t worn : {201, 202, 203, 104, 105}) CPlayer::ItemInventory().SetEquip(11, worn);
    for (const int64_t worn : {204, 205}) CPlayer::ItemInventory().SetEquip(13, worn);

    // Reduces each effect line to its key and the number of set pieces it stands for. A unique
    // option has a count of 0, so {7400401, 0} is an option and {1, 4} the four-piece line of set
    // 1. The pairs go into a vector, so their order is checked too.
    const auto keys = [](int64_t hero) {
        std::vector<std::pair<int, int>> lines;
        for (const auto& [key, line] :
             EquipManageRules::SpecialEffects(*CPlayer::CharacterInventory().GetCharacter(hero)))
            lines.push_back({key, line.m_nSetOptionCount});
        return lines;
    };
    // Four Warden pieces (weapon, gloves, armour, shoes) give the four-piece line alone; the accessory's unique option
    // is the weapon's, so it comes once. The other hero wears a single Warden helmet.
    EXPECT_EQ(keys(11), (std::vector<std::pair<int, int>>{{7400401, 0}, {1, 4}}));
    EXPECT_EQ(keys(12), (std::vector<std::pair<int, int>>{})) << "one piece of a set gives nothing";
    EXPECT_EQ(keys(13), (std::vector<std::pair<int, int>>{})) << "a two-piece line without a value is left out";

    // The new hero's panel shows the lines in place of the stats, and marks the slots that give them.
    OpenManage();
    // The marks follow what is worn: slots 0 and 3 hold Warden pieces, while slot 2 is empty on
    // hero 11 because the helmet is on hero 12. The two buttons swap places as well, so
    // ShowEffects is gone while the effects are shown, and ShowStats leads back.
    Play({"tap CUIEquipManage/ShowEffects", "wait CUIEquipManage/NewPanel/EffectList",
          "wait CUIEquipManage/CurrentPanel/EffectList", "gone CUIEquipManage/NewPanel/StatList",
          "wait CUIEquipManage/NewPanel/Slot0/EffectMark", "wait CUIEquipManage/NewPanel/Slot3/EffectMark",
          "gone CUIEquipManage/NewPanel/Slot2/EffectMark",
          Format("expect CUIEquipManage/NewPanel/EffectList \"{0}\"",
                 Format("{0} 4{1}", GetML("ITEM_SET_WARDEN"), GetML("SYS_EQUIPMENT_SET"))),
          "gone CUIEquipManage/ShowEffects", "shot equip_manage_effects.png", "tap CUIEquipManage/ShowStats",
          "wait CUIEquipManage/NewPanel/StatList"});
}

// Moving an item between master presets changes another hero's saved kit, so it needs a
// confirmation. The test first cancels and then confirms the same pick, and compares the number of
// saves after each.
TEST_F(EquipManageTest, AnItemOfAnotherHerosMasterPresetMovesOnlyWhenThePlayerConfirms) {
    Service.Answer("item/presetUpdate", "{}");
    CPlayer::ItemInventory().SetEquip(11, 104);
    // The second hero's master preset holds the first weapon.
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_MASTER_LEAGUE, 1, CExtension::EncodeBase64("2000002"), {101, 0, 0, 0, 0, 0, 0, 0}, 0}}, {});
    // The window is opened by hand with PT_MASTER_LEAGUE, as OpenManage would open it for ordinary
    // equipment. The reply for presetUpdate must already be set, because opening creates and saves
    // a kit for a hero who has none.
    EnterLobby();
    const auto window = Ui().GetUI<CUIEquipManage>();
    window->Open(CPlayer::CharacterInventory().GetCharacter(11), PRESET_TYPE::PT_MASTER_LEAGUE);
    Play({"wait CUIEquipManage/ItemList", "seconds 1"});
    ASSERT_TRUE(window->CurrentPreset());
    // One master preset exists, so the count plus one gives 2, and that number is free.
    EXPECT_EQ(window->CurrentPreset()->m_nID, 2) << "a new master preset for this hero, saved at once";
    // Counted after opening, so the save of the new kit belongs to the baseline and does not get
    // mixed up with the saves caused by picking.
    const size_t saves = Service.Requests("item/presetUpdate").size();
    // Index 3 is the slot of piece 104, which hero 11 was given before the window opened.
    EXPECT_EQ(window->CurrentPreset()->m_EquipUIDs[3], 104) << "the new master kit starts from what the hero wears";
    // The kit is stored, and named on the preset line, under the hero's record number.
    Play({"expect CUIEquipManage/PresetState \"" + GetML("SYS_PRESET_EDITING") + "\"",
          "expect CUIEquipManage/PresetName 2000001"});

    window->OnClickItem({.ItemUID = 101});
    Play({"wait CUIEquipManage/RegistrationNotice", "shot equip_manage_master_notice.png",
          "tap CUIEquipManage/NoticeCancel", "gone CUIEquipManage/RegistrationNotice"});
    EXPECT_EQ(window->CurrentPreset()->m_EquipUIDs[0], 0) << "cancelled: nothing moved";
    EXPECT_EQ(Service.Requests("item/presetUpdate").size(), saves);

    // The cancelled pick left no trace, so the same click brings up the same notice again.
    window->OnClickItem({.ItemUID = 101});
    Play({"wait CUIEquipManage/RegistrationNotice", "tap CUIEquipManage/NoticeConfirm",
          "gone CUIEquipManage/RegistrationNotice", "seconds 1"});
    EXPECT_EQ(window->CurrentPreset()->m_EquipUIDs[0], 101);
    // Confirming sends one request, and it is for preset 1, the kit that loses the weapon. The
    // pick in hero 11's own kit stays in the window until that kit is saved.
    const auto sent = Service.Requests("item/presetUpdate");
    ASSERT_EQ(sent.size(), saves + 1);
    EXPECT_EQ(sent.back()["Num"].AsInt64(), 1) << "the other hero's preset gives the weapon up";
    EXPECT_EQ(sent.back()["ItemList"].AsArray().at(0).AsInt64(), 0);
    const auto other = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE);
    // Looked up by number in the stored list, to show that the client's record of the other kit
    // gave up slot 0 too and not just the request.
    const auto stored = std::ranges::find_if(other, [](const auto& preset) { return preset->m_nID == 1; });
    ASSERT_NE(stored, other.end());
    // A master kit lists UIDs without touching who wears the items. Weapon 101 sits in a kit here
    // and still has no owner.
    EXPECT_EQ((*stored)->m_EquipUIDs[0], 0);
    // In this kind of window the owned items never change hands.
    EXPECT_EQ(Item(101)->CharacterUID, 0);
    window->Close();
    Play({"gone CUIEquipManage/ItemList"});
    EXPECT_EQ(Item(103)->CharacterUID, 12) << "the other hero still wears its helmet";
    EXPECT_EQ(Item(104)->CharacterUID, 11) << "and this one its own piece, which its master kit copies";
}

// One window object edits both kinds of equipment: its title names the kind of each opening.
TEST_F(EquipManageTest, TheTitleNamesTheKindOfEquipmentOfEachOpening) {
    // Hero 11 has no master preset in this test, so the second opening saves a new one and needs
    // this reply.
    Service.Answer("item/presetUpdate", "{}");
    const auto window = OpenManage();
    // Reads the top menu's label afresh on each call, so the three expectations see the title of
    // the opening that is current.
    const auto title = [&] { return std::string(Ui().m_UITopMenu->m_TitleNameText->GetText()); };
    EXPECT_EQ(title(), GetML("SYS_EQUIP_MANAGE_BTN"));
    window->Close();
    Play({"gone CUIEquipManage/ItemList"});
    window->Open(CPlayer::CharacterInventory().GetCharacter(11), PRESET_TYPE::PT_MASTER_LEAGUE);
    Play({"wait CUIEquipManage/ItemList", "seconds 1"});
    EXPECT_EQ(title(), GetML("SYS_PVP_REALTIME_PRESET_EQUIP_MAIN_TITLE"));
    window->Close();
    Play({"gone CUIEquipManage/ItemList"});
    // The third opening goes back to ordinary equipment. It catches a title that changes for the
    // master kit and then stays, which two openings would miss.
    window->Open(CPlayer::CharacterInventory().GetCharacter(11), PRESET_TYPE::PT_NONE);
    Play({"wait CUIEquipManage/ItemList", "seconds 1"});
    EXPECT_EQ(title(), GetML("SYS_EQUIP_MANAGE_BTN"));
}

TEST_F(EquipManageTest, ThePresetButtonsSayWhyTheyDoNothingAndAChangedMasterKitIsSavedWithItsMessage) {
    // Without a preset there is nothing to edit, and the line says that no preset is worn.
    const auto plain = OpenManage();
    Play({"expect CUIEquipManage/PresetName \"" + GetML("SYS_PRESET_NOTUSE") + "\""});
    plain->OnClickPresetEdit();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_PRESET_EDIT_NEED_SELECT") + "\""});
    plain->Close();
    Play({"gone CUIEquipManage/ItemList", "seconds 3"});

    // A master kit that lists a weapon twice (as an old save may) gives up both slots for another hero.
    Service.Answer("item/presetUpdate", "{}");
    // Preset 1 carries hero 11's ID as its name and is found as that hero's kit, so opening has
    // one to edit. Preset 2 belongs to hero 12 and holds weapon 102 in both of its first two
    // places.
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_MASTER_LEAGUE, 1, CExtension::EncodeBase64("2000001"), std::vector<int64_t>(8, 0), 0},
         {PRESET_TYPE::PT_MASTER_LEAGUE, 2, CExtension::EncodeBase64("2000002"), {102, 102, 0, 0, 0, 0, 0, 0}, 0}},
        {});
    const auto window = Ui().GetUI<CUIEquipManage>();
    window->Open(CPlayer::CharacterInventory().GetCharacter(11), PRESET_TYPE::PT_MASTER_LEAGUE);
    Play({"wait CUIEquipManage/ItemList", "seconds 1"});
    const size_t saves = Service.Requests("item/presetUpdate").size();
    // Preset 1 has just been loaded and is unchanged, so the button answers with a message and the
    // request count stays at the baseline.
    window->OnClickPresetSave();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_PVP_REALTIME_PRESET_DELETE_DESC_4") + "\""});
    EXPECT_EQ(Service.Requests("item/presetUpdate").size(), saves) << "an unchanged kit is not sent";

    window->OnClickItem({.ItemUID = 102});
    Play({"wait CUIEquipManage/RegistrationNotice", "tap CUIEquipManage/NoticeConfirm", "seconds 1"});
    ASSERT_EQ(Service.Requests("item/presetUpdate").size(), saves + 1);
    // The request that takes 102 out of hero 12's kit must clear places 0 and 1 together. Clearing
    // just the first match would leave the weapon in two heroes' kits.
    const auto freed = Service.Last("item/presetUpdate")["ItemList"].AsArray();
    EXPECT_EQ(freed.at(0).AsInt64(), 0);
    EXPECT_EQ(freed.at(1).AsInt64(), 0);

    // The same button now sends, since the pick made the kit differ from the stored one. The
    // message is the format text with hero 11's name put in.
    window->OnClickPresetSave();
    const std::string name = CPlayer::CharacterInventory().GetCharacter(11)->Name();
    Play({"wait CUIMessageBox/Message", "expect CUIMessageBox/Message \"" +
                                            Format(GetML("SYS_PVP_REALTIME_MASTER_PRESET_SAVE_COMPLETE"), name) +
                                            "\""});
    EXPECT_EQ(Service.Last("item/presetUpdate")["Num"].AsInt64(), 1);
    // The stored preset takes on the weapon after the save, where before it held zeros in all
    // eight places.
    EXPECT_EQ(CPlayer::ItemInventory().GetPresetData(1, PRESET_TYPE::PT_MASTER_LEAGUE)->m_EquipUIDs[0], 102);
}

// Runs three refusals against one panel: an order after adding, a bookmark, and a changed order.
// Each is set with AnswerNext over the standing success replies, so the requests after it succeed
// again.
TEST_F(EquipManageTest, WhatTheServerRefusesOrDoesNotHearOfLeavesThePresetsAsTheServerKeepsThem) {
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_NONE, 1, CExtension::EncodeBase64("Day"), std::vector<int64_t>(8, 0), 0},
         {PRESET_TYPE::PT_NONE, 2, CExtension::EncodeBase64("Night"), std::vector<int64_t>(8, 0), 0}},
        {{.PresetType = PRESET_TYPE::PT_NONE, .SortOrder = {{1, 2}, {2, 1}}}});
    Service.Answer("item/presetUpdate", "{}");
    Service.Answer("item/presetOrderUpdate", "{}");
    const auto panel = OpenPresets();
    // The player is told of each refusal; that is when the answer has been dealt with.
    const auto refused = [&] {
        // The number of toasts is noted first, so that an older message still in the list is not
        // taken for the new one. A refusal may show as a prompt or as a toast; either ends the
        // wait, and prompts are then pressed away so that the next step is not blocked.
        const size_t toasts = Screen->Toasts.size();
        const bool told = StepUntil([&] { return !Screen->Prompts.empty() || Screen->Toasts.size() > toasts; });
        Screen->PressAll(true);
        return told;
    };

    // The server keeps the new preset from its first answer on, though the order that follows is refused: the
    // client lists it too, and the next new one takes another number instead of overwriting it.
    Service.AnswerNext("item/presetOrderUpdate", ServiceReply::Code(1234));
    panel->OnClickCellAdd();
    panel->ConfirmPopup()->OnClickConfirm();
    ASSERT_TRUE(refused());
    // Presets 1 and 2 exist, so the new one is number 3. It stays stored although the order
    // request that followed was refused, because the preset itself had been accepted.
    ASSERT_TRUE(Stored(3));
    panel->OnClickCellAdd();
    panel->ConfirmPopup()->OnClickConfirm();
    // The second order request having been sent is not enough; the connection must also be
    // unlocked, which is when the answer has been handled and the stored list can be read.
    ASSERT_TRUE(StepUntil([&] {
        return Service.Requests("item/presetOrderUpdate").size() == 2 && !CNetwork::Instance()->HttpGame().IsLock();
    }));
    // Had the client dropped number 3 after the refusal, this request would have used 3 again and
    // overwritten the preset that the server holds.
    EXPECT_EQ(Service.Last("item/presetUpdate")["Num"].AsInt64(), 4);
    EXPECT_EQ(CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_NONE).size(), 4u);

    // A refused bookmark stays off.
    Service.AnswerNext("item/presetUpdate", ServiceReply::Code(1234));
    panel->OnClickCellBookMark(1);
    ASSERT_TRUE(refused());
    // The flag is read from the stored preset, so a bookmark switched on ahead of the answer has
    // to be off again here.
    EXPECT_FALSE(Stored(1)->m_bBookMark);

    // A refused order puts the places back.
    panel->OnClickCellSelect(Stored(1));
    const int before = Stored(1)->m_nSort;
    // The same button starts and ends order editing. Moving happens in between on the client, and
    // the second press sends the new order.
    panel->OnClickSortEdit();
    panel->OnClickSortDown();
    // Guards the check at the end: if the move had not changed the place, finding the old place
    // again would prove nothing.
    ASSERT_NE(Stored(1)->m_nSort, before) << "the place changes at once on the listed preset";
    Service.AnswerNext("item/presetOrderUpdate", ServiceReply::Code(1234));
    panel->OnClickSortEdit();
    ASSERT_TRUE(refused());
    // Waits for the place to return instead of reading it once, and prints the current place if it
    // does not.
    EXPECT_TRUE(StepUntil([&] { return Stored(1)->m_nSort == before; })) << Stored(1)->m_nSort;
}

// Leaving with an unsaved master kit asks whether to save. When that save is refused, the window
// must stay open with the picks intact and still react to the back key.
TEST_F(EquipManageTest, AMasterKitWhoseSaveOnLeavingIsRefusedKeepsTheWindowAndAsksAgain) {
    Service.Answer("item/presetUpdate", "{}");
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_MASTER_LEAGUE, 1, CExtension::EncodeBase64("2000001"), std::vector<int64_t>(8, 0), 0}}, {});
    EnterLobby();
    const auto window = Ui().GetUI<CUIEquipManage>();
    window->Open(CPlayer::CharacterInventory().GetCharacter(11), PRESET_TYPE::PT_MASTER_LEAGUE);
    Play({"wait CUIEquipManage/ItemList", "seconds 1"});
    window->OnClickItem({.ItemUID = 101});
    ASSERT_EQ(window->CurrentPreset()->m_EquipUIDs[0], 101);
    // Fetches the preset on each call, so every comparison is with what the player's inventory
    // holds at that moment and not with an object kept from before a save.
    const auto stored = [] { return CPlayer::ItemInventory().GetPresetData(1, PRESET_TYPE::PT_MASTER_LEAGUE); };
    EXPECT_EQ(stored()->m_EquipUIDs[0], 0) << "the pick is the window's own until it is saved";

    Service.AnswerNext("item/presetUpdate", ServiceReply::Code(1234));
    const size_t saves = Service.Requests("item/presetUpdate").size();
    Play({"back", "wait CUIMessageBox/Yes"});
    // The refusal is logged, and Play may report that as a DriveFailure although the tap itself
    // did its work. The failure is accepted if it carries the code 1234 that was set above;
    // finishing without one is accepted as well.
    try {
        Play({"tap CUIMessageBox/Yes"});
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("Code : 1234")) << "only the refusal is logged";
    }
    // Confirms that the tap on Yes did send the save, whichever way the block above was left.
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("item/presetUpdate").size() == saves + 1; }));
    Screen->PressAll(true);
    // Lets the refused request finish before the kits are compared. The result of the wait is not
    // checked.
    StepUntil([] { return !CNetwork::Instance()->HttpGame().IsLock(); });
    EXPECT_EQ(stored()->m_EquipUIDs[0], 0);
    ASSERT_TRUE(window->CurrentPreset());
    // The stored kit is still empty while the window's copy holds weapon 101, so the two differ
    // and the next press of the back key has a reason to ask again.
    EXPECT_EQ(window->CurrentPreset()->m_EquipUIDs[0], 101) << "the picks stay to be saved again";

    // The back key still answers: it asks again, and leaving without saving closes the window.
    Play({"wait CUIEquipManage/ItemList", "back", "wait CUIMessageBox/No", "tap CUIMessageBox/No",
          "gone CUIEquipManage/ItemList"});
    // Answering No drops the picks: neither the stored kit nor the item's owner shows weapon 101
    // as used.
    EXPECT_EQ(stored()->m_EquipUIDs[0], 0);
    EXPECT_EQ(Item(101)->CharacterUID, 0);
}

TEST_F(EquipManageTest, TheNewPanelsBattlePowerShowsItsRiseOrFallAgainstTheCurrentOne) {
    // Returns the label's full text, colour tags included, because the tags are part of what the
    // test compares.
    const auto power = [] {
        return Node::FindAnywhere("CUIEquipManage/NewPanel/BattlePower")->GetComponent<Text>()->GetText();
    };
    const auto window = OpenManage();
    const int before = CPlayer::CharacterInventory().GetCharacter(11)->BattlePower();
    // With no difference the label is the bare number, without colour or brackets.
    EXPECT_EQ(power(), std::to_string(before)) << "nothing picked yet";

    // The oopart adds to the battle power by its stars.
    window->OnClickItem({.ItemUID = 106});
    const int after = window->NewCharacter()->BattlePower();
    ASSERT_GT(after, before);
    // The label gives the new value, then the rise in brackets. With 1000 before and 1200 after,
    // it would read 1200, followed by the up sign and 200.
    EXPECT_EQ(power(), Format("<color=#6495ed>{0}({1}{2})</color>", after, GetML("SYS_POINT_UP"), after - before));
    // Only the changed slot stands out on the new panel: the slots alike on both heroes are dimmed.
    const auto dimmed = [](int slot) {
        return Node::FindAnywhere(Format("CUIEquipManage/NewPanel/Slot{0}/Dim", slot), true)->IsActive();
    };
    EXPECT_FALSE(dimmed(7)) << "the oopart is new";
    EXPECT_TRUE(dimmed(0)) << "both weapon slots are empty";
    // Slot 0 is dimmed on the new panel, yet the same slot on the current panel is not: the
    // comparison is drawn on one side.
    EXPECT_FALSE(Node::FindAnywhere("CUIEquipManage/CurrentPanel/Slot0/Dim", true)->IsActive());

    // Taking it off again makes the two equal.
    window->OnClickItem({.ItemUID = 106});
    EXPECT_EQ(power(), std::to_string(before));
    window->Close();
    Play({"gone CUIEquipManage/ItemList"});

    // A hero that wears it and gives it up falls.
    CPlayer::ItemInventory().SetEquip(11, 106);
    // Opened again after 106 was put on the hero, so the oopart now counts in the current power.
    // The same click that added it before now takes it off.
    const auto again = OpenManage();
    const int worn = CPlayer::CharacterInventory().GetCharacter(11)->BattlePower();
    again->OnClickItem({.ItemUID = 106});
    const int bare = again->NewCharacter()->BattlePower();
    ASSERT_LT(bare, worn);
    // A fall is given as a positive number, worn minus bare, and the down sign and the other
    // colour tell its direction.
    EXPECT_EQ(power(), Format("<color=#fa5a2c>{0}({1}{2})</color>", bare, GetML("SYS_POINT_DOWN"), worn - bare));
}

// With 1, 2 and 4 in use the result is 3, and with 3, 1 and 2 it is 4, so the order of the input
// does not matter. An empty list starts at 1, and a leading 0 does not count as a number in use.
TEST(EquipPresetRulesTest, NewNumbersFillTheFirstGap) {
    const struct {
        std::vector<int> used;
        int next;
    } cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{0, 2}, 1}, {{3, 1, 2}, 4}, {{1, 1, 2}, 2}};
    for (const auto& c : cases) EXPECT_EQ(EquipPresetRules::NextFreeNumber(c.used), c.next);
}

// The list puts bookmarks first, then the higher places, then the lower numbers, and the cell for adding one last. A
// stored name "1" is kept as it is; any other is read from Base64.
TEST(EquipPresetRulesTest, ThePresetsAreListedByBookmarkPlaceAndNumberWithTheAddCellLast) {
    // Builds a preset from the server's form, with the place passed apart from it, as in the
    // loaded data. The default name "1" is the one that needs no encoding.
    const auto preset = [](uint8_t num, int sort, bool bookmark, std::string name = "1") {
        return MakeShared<CEquipPresetData>(WSItemPresetData{.Num = num,
                                                             .Name = std::move(name),
                                                             .ItemUIDList = std::vector<int64_t>(8, 0),
                                                             .Favorites = uint8_t(bookmark ? 1 : 0)},
                                            sort);
    };
    // The first entry, made without data, has number 0 and stands for the adding cell. It is put
    // in front so that the sort has to carry it all the way to the end.
    std::vector<Shared<CEquipPresetData>> list = {MakeShared<CEquipPresetData>(),
                                                  preset(1, 3, false),
                                                  preset(2, 1, false),
                                                  preset(3, 2, false),
                                                  preset(4, 1, true),
                                                  preset(5, 1, false)};
    // SortPreset returns a signed result, where a negative one puts the first preset ahead, so it
    // is turned into the yes or no that the sort expects.
    std::ranges::stable_sort(list,
                             [](const auto& a, const auto& b) { return CEquipPresetData::SortPreset(*a, *b) < 0; });
    std::vector<int> order;
    for (const auto& entry : list) order.push_back(entry->m_nID);
    // Preset 4 leads by its bookmark, despite its low place of 1. Then come place 3 (preset 1) and
    // place 2 (preset 3), then presets 2 and 5, which share place 1 and fall back on their
    // numbers.
    EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2, 5, 0}));

    EXPECT_EQ(preset(1, 0, false)->m_strName, "1");
    EXPECT_EQ(preset(1, 0, false, CExtension::EncodeBase64("Kit"))->m_strName, "Kit");
    EXPECT_TRUE(preset(1, 0, false)->m_bSetLock) << "a loaded preset locks its items when saved";
    // The lock choice is not carried over by Clone, so code that saves a clone has to set it again
    // if it matters.
    EXPECT_FALSE(preset(1, 0, false)->Clone()->m_bSetLock);
}

TEST(EquipManageRulesTest, ANewMasterPresetTakesOneMoreThanTheCountWhileThatIsFree) {
    const auto preset = [](int id) {
        auto made = MakeShared<CEquipPresetData>();
        made->m_nID = id;
        return made;
    };
    EXPECT_EQ(EquipManageRules::NewMasterPresetID({preset(1), preset(2)}), 3);
    // One preset gives 1 + 1 = 2. Number 1 is free as well, but the count comes first and gaps are
    // not looked for while its result is unused.
    EXPECT_EQ(EquipManageRules::NewMasterPresetID({preset(3)}), 2);
    // After the first of three was deleted, count + 1 would be 3, another hero's.
    EXPECT_EQ(EquipManageRules::NewMasterPresetID({preset(2), preset(3)}), 1);

    // A master preset's name is the ID of its hero in digits. The name is set directly here, so it
    // is the decoded form that is read.
    CEquipPresetData named;
    named.m_ePresetType = PRESET_TYPE::PT_MASTER_LEAGUE;
    // The whole name has to be digits. Trailing letters, an empty name, a minus sign and a leading
    // space each give 0, which stands for no hero.
    for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{
             {"2000001", 2000001}, {"2000001x", 0}, {"", 0}, {"-5", 0}, {" 7", 0}}) {
        named.m_strName = name;
        EXPECT_EQ(EquipManageRules::MasterPresetCharacterID(named), id) << name;
    }
}

TEST(EquipPresetRulesTest, LeavingOrderEditingSendsOnlyWhenAPlaceChanged) {
    // Wraps pairs of preset number and place in the form that is sent to the server, with one
    // order entry holding them all.
    const auto order = [](std::vector<WSItemPresetSortData> entries) {
        return std::vector<WSItemPresetOrderData>{{.SortOrder = std::move(entries)}};
    };
    // Both sides say that preset 1 has place 3 and preset 2 has place 1, just listed the other way
    // round. Places are compared by preset number, so this is no change; in the next case the two
    // places are swapped, and it is.
    EXPECT_FALSE(EquipPresetRules::OrderChanged(order({{1, 3}, {2, 1}}), order({{2, 1}, {1, 3}})));
    EXPECT_TRUE(EquipPresetRules::OrderChanged(order({{1, 3}, {2, 1}}), order({{1, 1}, {2, 3}})));
    // With nothing on the first side there is no place that could have changed, so the entry on
    // the second side does not count.
    EXPECT_FALSE(EquipPresetRules::OrderChanged({}, order({{1, 1}})));
}

TEST_F(EquipManageTest, ACrystalBalanceFromAHundredMillionOnShowsItsCap) {
    // The last value shown in full and the first one capped differ by 1. The plus sign is what
    // tells 100,000,000 from an exact 99,999,999.
    EXPECT_EQ(CUIGemInfoPopup::SetCountText(99'999'999), "99,999,999");
    EXPECT_EQ(CUIGemInfoPopup::SetCountText(100'000'000), "99,999,999+");
    EXPECT_EQ(CUIGemInfoPopup::SetCountText(0), "0");
    EXPECT_EQ(GemRules::RemoveCost(3), 4000);
    EXPECT_EQ(GemRules::RemoveCost(7), 0) << "no grade beyond the sixth";
}

}  // namespace

TEST_F(EquipManageTest, TheFilterNarrowsTheSlotsListUntilTheWindowCloses) {
    OpenManage();
    // Reads the UIDs from the list's data and not from its cells, so entries scrolled out of view
    // are included and the order is that of the list. Entries with UID 0 stand for no item and are
    // left out.
    const auto listed = [] {
        std::vector<int64_t> uids;
        const auto list = Node::FindAnywhere("CUIEquipManage/ItemList")->GetComponent<CUIEquipManageScrollView>();
        for (const CInventoryItem& entry : *list->CellData())
            if (entry.ItemUID != 0) uids.push_back(entry.ItemUID);
        return uids;
    };
    // By grade, the best first, as the filter sorts before anything is chosen.
    EXPECT_EQ(listed(), (std::vector<int64_t>{102, 101}));
    Play({"gone CUIEquipManage/FilterOn", "tap CUIEquipManage/FilterButton", "wait CUIFilterEquipmentPopup",
          "seconds 0.3", "tap GradeRARE", "tap CUIFilterEquipmentPopup/Confirm", "gone CUIFilterEquipmentPopup",
          "wait CUIEquipManage/FilterOn"});
    EXPECT_EQ(listed(), (std::vector<int64_t>{102})) << "only the rare weapon is left";

    // Goes to another slot and back, since switching tabs refills the list. The filter must be
    // applied to the refilled list too.
    Play({"tap CUIEquipManage/SlotTab1", "seconds 0.3", "tap CUIEquipManage/SlotTab0", "seconds 0.3",
          "wait CUIEquipManage/FilterOn"});
    EXPECT_EQ(listed(), (std::vector<int64_t>{102})) << "a grade chosen stays from one slot to the next";

    Ui().GetUI<CUIEquipManage>()->OnClickClose();
    Play({"gone CUIEquipManage/ItemList"});
    OpenManage();
    Play({"gone CUIEquipManage/FilterOn"});
    // Opening again lists both weapons, which shows that closing cleared the chosen grade itself
    // and not just the mark on the button.
    EXPECT_EQ(listed(), (std::vector<int64_t>{102, 101}));
}

TEST_F(EquipManageTest, WithAPresetChosenTheNewPanelKeepsTheWornExclusivePieceDimmedAndCovered) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 107, .ItemID = 7300109, .Quantity = 1}, false);
    // Equipped before the window opens, so the window counts piece 107 as already worn by hero 11.
    CPlayer::ItemInventory().SetEquip(11, 107);
    const auto window = OpenManage();
    // Looks at parts of slot 6, the exclusive slot. A part that does not exist and one that is
    // switched off both count as not shown.
    const auto shown = [](const std::string& part) {
        const auto node = Node::FindAnywhere("CUIEquipManage/NewPanel/Slot6/" + part, true);
        return node && node->IsActive();
    };
    EXPECT_TRUE(shown("Piece"));
    EXPECT_FALSE(shown("Blocked")) << "no preset yet: the slot is the hero's own";

    // A preset with no exclusive piece of its own leaves the hero's where it is.
    const auto preset = MakeShared<CEquipPresetData>();
    preset->m_nID = 1;
    // The preset holds no piece in any slot. For other slots that means taking the piece off,
    // while the exclusive slot keeps what the hero wears and is marked as beyond the preset's
    // reach.
    window->OnChangePresetData(preset);
    EXPECT_TRUE(shown("Piece"));
    EXPECT_TRUE(shown("Dim"));
    EXPECT_TRUE(shown("Blocked"));
    EXPECT_EQ(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE)->UID, 107);
}

TEST_F(EquipManageTest, AChosenPresetRefusesTheExclusivePieceAndATabOutsideEditingDropsIt) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 107, .ItemID = 7300109, .Quantity = 1}, false);
    const auto window = OpenManage();
    // Nothing changed: confirming sends nothing and tells nothing.
    window->OnClickEquip();
    // A little time passes before the check, so a message or request that came late would still be
    // caught.
    Play({"seconds 0.3", "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Requests("item/equipAll").empty());

    const auto preset = MakeShared<CEquipPresetData>();
    preset->m_nID = 1;
    window->OnChangePresetData(preset);
    ASSERT_TRUE(window->CurrentPreset());
    // While a preset is chosen, the exclusive slot cannot be filled by a pick. Neither the new
    // hero nor the item's owner changes.
    window->OnClickItem({.ItemUID = 107});
    EXPECT_FALSE(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE));
    EXPECT_EQ(Item(107)->CharacterUID, 0);

    window->OnClickItem({.ItemUID = 101});
    // Weapon 101 was picked into the preset just before. Changing to another slot outside preset
    // editing drops the preset, and the unsaved pick goes with it.
    window->OnClickSlot(1, false);
    EXPECT_FALSE(window->CurrentPreset());
    EXPECT_FALSE(window->NewCharacter()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON))
        << "the new hero is the current one again";
    EXPECT_EQ(Item(101)->CharacterUID, 0);
}

// Calls the inventory's preset change directly, without the window, and reads the effect from the
// two lists in the request: the pieces to wear and the pieces to put away.
TEST_F(EquipManageTest, WearingAPresetSendsOnlyARealChangeAndAsksBeforeTakingFromAnotherHero) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 107, .ItemID = 7300109, .Quantity = 1}, false);
    CPlayer::ItemInventory().SetEquip(11, 101);
    CPlayer::ItemInventory().SetEquip(11, 107);
    const auto hero = CPlayer::CharacterInventory().GetCharacter(11);
    // One UID for each of the eight slots, with 0 for an empty one: the weapon is at index 0 and
    // the exclusive piece at index 6.
    const EquipUIDs worn{101, 0, 0, 0, 0, 0, 107, 0};
    Service.Answer("item/equipAll", ServiceReply(R"({"CharUID":11})"));
    // Takes the last request apart into the pieces to wear at [0] and the pieces to put away at
    // [1]. Both are empty if nothing has been sent.
    const auto lists = [this] {
        const auto sent = Service.Requests("item/equipAll");
        std::array<std::vector<std::string>, 2> both;
        if (sent.empty()) return both;
        for (const auto& uid : sent.back()["ToEquipList"].AsArray()) both[0].push_back(uid.AsString());
        for (const auto& uid : sent.back()["ToInvenList"].AsArray()) both[1].push_back(uid.AsString());
        return both;
    };
    // Counts the runs of the completion callback. The waits below rely on it, because the lists
    // should be read after the answer has been dealt with.
    int done = 0;

    CPlayer::ItemInventory().CheckChangePresetEquip(worn, worn, hero, true, [&] { ++done; });
    Step(5);
    EXPECT_TRUE(Service.Requests("item/equipAll").empty()) << "the preset is what the hero wears";

    // An empty weapon slot takes the weapon off; an empty exclusive slot of a preset leaves the exclusive item on.
    CPlayer::ItemInventory().CheckChangePresetEquip(worn, EquipUIDs{}, hero, true, [&] { ++done; });
    ASSERT_TRUE(StepUntil([&] { return done == 1; }));
    using Texts = std::vector<std::string>;
    // The empty preset turns into 0 at index 0, with 101 at the same index of the other list.
    // Index 6 still says 107 although the preset had 0 there.
    EXPECT_EQ(lists()[0], (Texts{"0", "0", "0", "0", "0", "0", "107", "0"}));
    EXPECT_EQ(lists()[1], (Texts{"101", "0", "0", "0", "0", "0", "0", "0"}));

    // The other hero's helmet is asked for; declining sends nothing.
    const EquipUIDs withHelmet{101, 0, 103, 0, 0, 0, 107, 0};
    CPlayer::ItemInventory().CheckChangePresetEquip(worn, withHelmet, hero, true, [&] { ++done; });
    Play({"wait CUIMessageBox", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    // The count is still 1, from the change before, so asking and being declined added no request.
    EXPECT_EQ(Service.Requests("item/equipAll").size(), 1u);
    CPlayer::ItemInventory().CheckChangePresetEquip(worn, withHelmet, hero, true, [&] { ++done; });
    Play({"wait CUIMessageBox", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    ASSERT_TRUE(StepUntil([&] { return done == 2; }));
    // Weapon, helmet and exclusive piece stand at indexes 0, 2 and 6, in the order of the preset
    // that was handed in.
    EXPECT_EQ(lists()[0], (Texts{"101", "0", "103", "0", "0", "0", "107", "0"}));
}

// The list's cells reach the panel through the presets that it lists; a sixth bookmark is refused there.
TEST_F(EquipManageTest, APresetCellsButtonsReachThePanelAndASixthBookmarkIsRefused) {
    // Presets 1 to 5 are bookmarked through the last field and preset 6 is not, so the limit is
    // already reached when the panel opens.
    std::vector<WSItemPresetData> presets;
    for (uint8_t num = 1; num <= 6; ++num)
        presets.push_back({PRESET_TYPE::PT_NONE, num, CExtension::EncodeBase64(Format("Kit {0}", num)),
                           std::vector<int64_t>(8, 0), num <= 5});
    CPlayer::ItemInventory().InitPresetList(presets, {});
    Service.Answer("item/presetUpdate", "{}");
    const auto panel = OpenPresets();
    Play({"seconds 0.3"});
    // Finds a cell by the name it shows and returns the cell component around that label. The
    // result is empty if no cell on the list shows the name.
    const auto cellOf = [](const std::string& name) {
        const Handle<Node> list = Node::FindAnywhere("CUIEquipManage/PresetList");
        for (const Handle<Text>& text : list->GetComponentsInChildren<Text>())
            if (text->GetNode()->Name() == "Name" && text->GetText() == name)
                return text->GetNode()->GetComponentInParent<CUIEquipPresetScrollCell>();
        return Handle<CUIEquipPresetScrollCell>();
    };
    ASSERT_TRUE(cellOf("Kit 6")) << "the cell is on screen";

    cellOf("Kit 6")->OnClickBookMarkButton();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_PRESET_TOOLTIP_006") + "\""});
    // The limit is checked on the client: the player gets the message and no request goes out.
    EXPECT_TRUE(Service.Requests("item/presetUpdate").empty()) << "five are bookmarked already";

    // Taking a bookmark away is allowed at the limit, and the request carries 0 for it.
    cellOf("Kit 1")->OnClickBookMarkButton();
    ASSERT_TRUE(StepUntil([&] { return !Stored(1)->m_bBookMark; }));
    EXPECT_EQ(Service.Last("item/presetUpdate")["IsFavorites"].AsInt64(), 0);

    cellOf("Kit 6")->OnClickSelectButton();
    EXPECT_EQ(panel->SelectedID(), 6);
}

// A bookmark's answer writes the whole list back, so places changed since the last write reach the stored presets.
TEST_F(EquipManageTest, ABookmarkAfterReorderingStoresTheNewPlacesToo) {
    std::vector<WSItemPresetData> presets;
    for (uint8_t num = 1; num <= 3; ++num)
        presets.push_back({PRESET_TYPE::PT_NONE, num, CExtension::EncodeBase64(Format("Kit {0}", num)),
                           std::vector<int64_t>(8, 0), 0});
    CPlayer::ItemInventory().InitPresetList(
        presets,
        {{PRESET_TYPE::PT_NONE, {{.Num = 1, .SortOrder = 3}, {.Num = 2, .SortOrder = 2}, {.Num = 3, .SortOrder = 1}}}});
    Service.Answer("item/presetUpdate", "{}");
    Service.Answer("item/presetOrderUpdate", "{}");
    const auto panel = OpenPresets();
    // The count covers all requests to that path since the test began, so callers pass the running
    // total. The lock is checked as well, since a request that was sent may still be waiting for
    // its answer.
    const auto settled = [&](const char* path, size_t count) {
        return StepUntil(
            [&] { return Service.Requests(path).size() == count && !CNetwork::Instance()->HttpGame().IsLock(); });
    };
    panel->OnClickCellBookMark(3);
    ASSERT_TRUE(settled("item/presetUpdate", 1));
    ASSERT_TRUE(Stored(3)->m_bBookMark);

    // The places start as 3, 2 and 1 for presets 1, 2 and 3. Moving preset 2 up swaps it with
    // preset 1, which gives 3 to preset 2 and 2 to preset 1; the bookmarked preset 3 stays on top
    // and is not part of the swap.
    panel->OnClickCellSelect(Stored(2));
    panel->OnClickSortEdit();
    panel->OnClickSortUp();  // past Kit 1, below the bookmarked Kit 3
    panel->OnClickSortEdit();
    ASSERT_TRUE(settled("item/presetOrderUpdate", 1));

    panel->OnClickCellBookMark(3);
    ASSERT_TRUE(settled("item/presetUpdate", 2));
    EXPECT_FALSE(Stored(3)->m_bBookMark);
    // The bookmark's answer must carry the swapped places along. Writing back a list from before
    // the move would return 2 and 3 here.
    EXPECT_EQ(Stored(2)->m_nSort, 3);
    EXPECT_EQ(Stored(1)->m_nSort, 2);
}

TEST_F(EquipManageTest, ANewPresetSavedWithoutTheLockKeepsThatChoiceWhenItIsBookmarked) {
    Service.Answer("item/presetUpdate", "{}");
    Service.Answer("item/presetOrderUpdate", "{}");
    const auto panel = OpenPresets();
    panel->OnClickCellAdd();
    panel->ConfirmPopup()->OnClickCheckLock();  // the lock starts on
    panel->ConfirmPopup()->OnClickConfirm();
    // The list starts empty, so the new preset is number 1. Adding sends the preset and then the
    // order, and the bookmark may not be pressed until both are through.
    ASSERT_TRUE(StepUntil([&] {
        return Stored(1) && Service.Requests("item/presetOrderUpdate").size() == 1 &&
               !CNetwork::Instance()->HttpGame().IsLock();
    }));
    EXPECT_EQ(Service.Last("item/presetUpdate")["IsLock"].AsInt64(), 0);

    panel->OnClickCellBookMark(1);
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("item/presetUpdate").size() == 2; }));
    // A loaded preset has its lock on by default, so the bookmark's request would send 1 if it did
    // not take over the choice stored with the preset.
    EXPECT_EQ(Service.Last("item/presetUpdate")["IsLock"].AsInt64(), 0)
        << "a bookmark locks nothing the player left free";
}

namespace {

// A save writes the typed name and the lock choice into the chosen preset; refused, the preset keeps what the server
// has and the next confirmation offers the name again. A deletion takes the preset off the list and the selection.
TEST_F(EquipManageTest, ASaveSendsTheTypedNameAndLockAndADeletionTakesThePresetAway) {
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_NONE, 1, CExtension::EncodeBase64("Day"), std::vector<int64_t>(8, 0), 0},
         {PRESET_TYPE::PT_NONE, 2, CExtension::EncodeBase64("Night"), std::vector<int64_t>(8, 0), 0}},
        {});
    Service.Answer("item/presetUpdate", "{}");
    Service.Answer("item/presetDelete", "{}");
    const auto panel = OpenPresets();
    const auto settled = [&](const char* path, size_t count) {
        return StepUntil(
            [&] { return Service.Requests(path).size() == count && !CNetwork::Instance()->HttpGame().IsLock(); });
    };
    // Reads the input field itself, which shows what the player would see offered on opening the
    // confirmation.
    const auto typedName = [] { return Node::FindAnywhere("PresetNameInput")->GetComponent<InputField>()->Text(); };

    panel->OnClickCellSelect(Stored(1));
    panel->OnClickSave();
    EXPECT_EQ(typedName(), "Day");
    panel->ConfirmPopup()->OnChangeValue("Dusk");
    panel->ConfirmPopup()->OnClickConfirm();
    ASSERT_TRUE(settled("item/presetUpdate", 1));
    const Json sent = Service.Last("item/presetUpdate");
    EXPECT_EQ(sent["Num"].AsInt64(), 1);
    // Names travel in Base64, while the stored preset keeps them decoded, hence the two forms
    // checked here.
    EXPECT_EQ(sent["Name"].AsString(), CExtension::EncodeBase64("Dusk"));
    EXPECT_EQ(sent["IsLock"].AsInt64(), 1) << "the lock choice starts on";
    EXPECT_EQ(Stored(1)->m_strName, "Dusk");

    Service.AnswerNext("item/presetUpdate", ServiceReply::Code(1234));
    // The preset is chosen again from the stored list, so that the second save starts from the
    // preset as the first one left it.
    panel->OnClickCellSelect(Stored(1));
    panel->OnClickSave();
    panel->ConfirmPopup()->OnChangeValue("Noon");
    panel->ConfirmPopup()->OnClickConfirm();
    ASSERT_TRUE(settled("item/presetUpdate", 2));
    Play({"seconds 0.5"});
    // The refusal may or may not come as a prompt. If one is open it is pressed away, as it would
    // stand in front of the next steps.
    if (!Screen->Prompts.empty()) Screen->PressAll(true);
    EXPECT_EQ(Stored(1)->m_strName, "Dusk") << "the server kept the old name";
    // The preset is not chosen again here: the refused name lives on with the current selection,
    // while the stored preset still says "Dusk".
    panel->OnClickSave();
    EXPECT_EQ(typedName(), "Noon") << "the refused name is offered again";
    panel->ConfirmPopup()->OnClickCancel();

    panel->OnClickCellSelect(Stored(2));
    ASSERT_EQ(panel->SelectedID(), 2);
    panel->OnClickDelete();
    panel->ConfirmPopup()->OnClickConfirm();
    ASSERT_TRUE(settled("item/presetDelete", 1));
    EXPECT_EQ(Service.Last("item/presetDelete")["Num"].AsInt64(), 2);
    EXPECT_FALSE(Stored(2));
    // Deleting the chosen preset must clear the selection too, as number 2 no longer stands for
    // anything. A SelectedID of 0 means that none is chosen.
    EXPECT_EQ(panel->SelectedID(), 0);
    Play({"expect CUIEquipManage/PresetCount 1/15"});
}

}  // namespace

// Putting a preset on from a hero's quick panel closes the panel before its owner hears of it; the owner decides
// whether it comes back.
TEST_F(EquipManageTest, AQuickPresetPutOnClosesThePanelAndTellsItsOwner) {
    EnterLobby();
    // Preset 3 holds weapon 101 in its first slot. Its number differs from its position in the
    // list, so the last check can tell which of the two the panel reports.
    CPlayer::ItemInventory().InitPresetList(
        {{PRESET_TYPE::PT_NONE, 3, CExtension::EncodeBase64("Blade"), {101, 0, 0, 0, 0, 0, 0, 0}, 0}}, {});
    Service.Answer("item/equipAll", ServiceReply(R"({"CharUID":11,"ToEquipList":[101]})"));
    int equipped = 0;
    const auto quick = Ui().GetUI<CUIEquipPresetQuickEquipItem>();
    // The callback is the owner's notice that the preset has been put on. It is counted to show
    // that it comes once.
    quick->Open(CPlayer::CharacterInventory().GetCharacter(11), [&] { ++equipped; }, {}, 0, PRESET_TYPE::PT_NONE);
    Play({"wait CUIEquipPresetQuickEquipItem/QuickPresetList/Select", "seconds 0.3",
          "tap CUIEquipPresetQuickEquipItem/Select", "wait CUIEquipPresetQuickEquipItem/QuickConfirmEquip",
          "tap CUIEquipPresetQuickEquipItem/QuickConfirmEquip", "gone CUIEquipPresetQuickEquipItem"});
    EXPECT_EQ(equipped, 1);
    EXPECT_EQ(Service.Last("item/equipAll")["ToEquipList"].AsArray().at(0).AsString(), "101");
    // The choice can still be read after the panel has closed, so the owner can ask which preset
    // was put on.
    EXPECT_EQ(quick->SelectedPresetID(), 3);
}
