/*
 * Checks how worn pieces turn into set and option effects, and how the equipment page, the effect
 * popup and the change list present them. The fixture keeps one hero in the player's global
 * inventories and Wear puts pieces on that hero. The tests then either call the rule functions
 * directly or open a window and replay a script of waits and taps against its nodes. What a window
 * shows comes from that global state, so the state is set up before the window opens.
 */
#include "ui/character/equipment_effects.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/character/equipment_effect_popup.h"
#include "ui/equipment/character_equips.h"
#include "ui/equipment/equip_item_change.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int64_t WearerUID = 21;
constexpr int VanguardSet = 7100201;  // a two-piece effect; its second level ignores the low set with four pieces

enum EffectPieces : int {
    VanguardBlade = 7100231,
    VanguardHelm = 7100233,
    VanguardGauntlets = 7100234,
    GaleMail = 7100235,
    GaleBoots = 7100236,
    VanguardHauberk = 7100238,
    VanguardGreaves = 7100239,
};
constexpr int WardenArmor = 7100235, WardenShoes = 7100236;  // two pieces of a second set
constexpr int EmberRelic = 7100237;                          // its second option wakes at +5

// Clears both inventories on the way in as well as on the way out, since they are global and would
// otherwise carry heroes or pieces over between tests. The hero starts with nothing worn.
struct EquipmentEffectsTest : LobbyUITest {
    EquipmentEffectsTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = WearerUID, .ID = 2000001, .Level = 30});
    }
    ~EquipmentEffectsTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    /// Puts an item on the hero, at that many breakthroughs (which give the set's level).
    Shared<CItem> Wear(int itemID, uint8_t breaks = 0) {
        // Counts up from 500, so worn pieces get 501, 502 and on, clear of the 900 and 901 that
        // tests give by hand.
        const int64_t uid = ++m_NextUID;
        CPlayer::ItemInventory().CreateItem(
            WSItemData{.ItemUID = uid, .ItemID = itemID, .BreakLimitLevel = breaks, .Quantity = 1}, false);
        // Equipping goes by UID, so the item has to be in the inventory first. The handle returned
        // below is the inventory's own object: tests change its fields and the rules see the
        // change.
        CPlayer::ItemInventory().SetEquip(WearerUID, uid);
        return CPlayer::ItemInventory().GetItem(uid);
    }

    static Shared<CCharacterData> Wearer() { return CPlayer::CharacterInventory().GetCharacter(WearerUID); }

    int64_t m_NextUID = 500;
};

TEST(EquipmentSetLevelTest, TheLevelReachedIsThatOfTheWeakestOfTheBestPieces) {
    // The best levels are taken, as many as the effect asks for, and the lowest of them counts.
    // With 1, 2, 2, 3 a two-piece effect looks at 3 and 2 and reaches 2, while a four-piece effect
    // has to include the 1. Fewer pieces than asked give 0, as the single 3 does.
    const struct {
        std::vector<int> levels;
        int pieces;
        int reached;
    } cases[] = {{{1, 2, 2, 3}, 2, 2}, {{1, 2, 2, 3}, 4, 1}, {{1, 1, 2, 2}, 2, 2},
                 {{1, 1, 2, 2}, 4, 1}, {{3}, 2, 0},          {{2, 3, 1}, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(EquipmentEffects::SetLevelReached(c.levels, c.pieces), c.reached)
            << c.levels.size() << " pieces, " << c.pieces;
}

TEST_F(EquipmentEffectsTest, ASetCountsFromTwoPiecesOnlyWhenItHasATwoPieceEffect) {
    // The two sets alternate from slot to slot, so counting has to group the pieces by set and not
    // by neighbouring slots.
    Wear(VanguardHelm);
    Wear(GaleMail);
    Wear(VanguardGauntlets);
    Wear(GaleBoots);
    // Two gale pieces do nothing; two vanguard pieces do.
    EXPECT_EQ(EquipmentEffects::CountedSets(*Wearer()), (std::vector<std::pair<int, int>>{{VanguardSet, 2}}));

    EnterLobby();
    CPlayer::SelectedCharacterUID = WearerUID;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({WearerUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT);
    Play({"wait CUICharacterEquips/SetLine1", "gone CUICharacterEquips/SetLine2", "gone CUICharacterEquips/NoSet",
          // VanguardHelm and gauntlets glow for the set at work; mail and boots do not.
          "wait EquipSlot2/OptionEffect", "wait EquipSlot4/OptionEffect", "gone EquipSlot3/OptionEffect",
          "gone EquipSlot5/OptionEffect", "gone CUICharacterEquips/WeaponOption"});
}

TEST_F(EquipmentEffectsTest, TheSpecialItemHintsAtItsSecondOptionUntilTheEnchantWakesIt) {
    const auto relic = Wear(EmberRelic);
    const auto asleep = EquipmentEffects::UniqueLineOf(relic);
    ASSERT_TRUE(asleep.Option);
    EXPECT_EQ(asleep.Option->Templet->ID, 7100223);
    EXPECT_NE(asleep.Second.find(GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", 5)), std::string::npos);

    // The second option adds to the first, so both show once it is awake.
    relic->EnchantLevel = 5;
    const auto awake = EquipmentEffects::UniqueLineOf(relic);
    EXPECT_EQ(awake.Option->Templet->ID, 7100223);
    // Needed beside the next check: an empty text would lack the hint too and pass it.
    EXPECT_FALSE(awake.Second.empty());
    EXPECT_EQ(awake.Second.find(GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", 5)), std::string::npos);

    // An ordinary set piece and a null item both come back with an empty Option instead of
    // failing.
    EXPECT_FALSE(EquipmentEffects::UniqueLineOf(Wear(VanguardHelm)).Option);
    EXPECT_FALSE(EquipmentEffects::UniqueLineOf(nullptr).Option);
}

TEST_F(EquipmentEffectsTest, FourPiecesOfASetThatIgnoresTheLowSetGreyItsTwoPieceEffect) {
    EnterLobby();
    // A bare hero shows only the empty line; the popup is opened again afterwards on the dressed hero.
    Ui().GetUI<CUICharacterEquipmentEffectPopup>()->Open(Wearer());
    Play({"wait CUICharacterEquipmentEffectPopup/NoEffect", "tap CUICharacterEquipmentEffectPopup/Confirm",
          "gone CUICharacterEquipmentEffectPopup"});

    // All four vanguard pieces at the set's second level, whose record ignores the low set once four are worn.
    Wear(VanguardBlade);
    for (const int id : {VanguardHelm, VanguardHauberk, VanguardGauntlets, VanguardGreaves}) Wear(id, 2);
    Ui().GetUI<CUICharacterEquipmentEffectPopup>()->Open(Wearer());
    Play({"wait CUICharacterEquipmentEffectPopup/WeaponEffect", "wait CUICharacterEquipmentEffectPopup/SetEffect1",
          "gone CUICharacterEquipmentEffectPopup/SetEffect2", "gone CUICharacterEquipmentEffectPopup/NoEffect",
          "gone CUICharacterEquipmentEffectPopup/AccessoryEffect"});
    // Reads the raw string, colour markup included, which is how the checks below tell a greyed
    // effect from a live one.
    const auto text = [](const char* path) { return Node::FindAnywhere(path)->GetComponent<Text>()->GetText(); };
    const std::string two = text("CUICharacterEquipmentEffectPopup/SetEffect1/Effect1");
    const std::string four = text("CUICharacterEquipmentEffectPopup/SetEffect1/Effect2");
    // c8c8c8 is the grey written into the text. The two-piece effect carries it because the
    // four-piece effect takes its place, and the four-piece text must be free of it.
    EXPECT_NE(two.find("c8c8c8"), std::string::npos) << two;
    EXPECT_EQ(four.find("c8c8c8"), std::string::npos) << four;
    EXPECT_NE(two.find(GetML("SYS_COMMON_LEVELTXT", 2)), std::string::npos) << two;
}

TEST_F(EquipmentEffectsTest, EachSetWornGetsARowAndReopeningHidesTheRowsNoLongerNeeded) {
    EnterLobby();
    Wear(VanguardHelm);
    Wear(VanguardGauntlets);
    Wear(WardenArmor);
    const auto shoes = Wear(WardenShoes);
    Ui().GetUI<CUICharacterEquipmentEffectPopup>()->Open(Wearer());
    Play({"wait CUICharacterEquipmentEffectPopup/SetEffect1", "wait CUICharacterEquipmentEffectPopup/SetEffect2",
          "expect CUICharacterEquipmentEffectPopup/SetEffect2/Name \"" + GetML("ITEM_SET_7100211") + "\"",
          "tap CUICharacterEquipmentEffectPopup/Confirm", "gone CUICharacterEquipmentEffectPopup"});

    // One warden piece alone makes no set: its row is kept for later, hidden.
    CPlayer::ItemInventory().RemoveItem(shoes->UID);
    // The same popup is filled a second time. Its second row was on show a moment ago, so it has
    // to be switched off and not merely left unfilled.
    Ui().GetUI<CUICharacterEquipmentEffectPopup>()->Open(Wearer());
    Play({"wait CUICharacterEquipmentEffectPopup/SetEffect1", "gone CUICharacterEquipmentEffectPopup/SetEffect2",
          "gone CUICharacterEquipmentEffectPopup/SetEffect3",
          "gone CUICharacterEquipmentEffectPopup/SetEffectTemplate"});
}

TEST_F(EquipmentEffectsTest, APiecePickedInTheChangeListBeforeEnchantingReopensThatListOnceWhenThePageOpens) {
    const auto helm = Wear(VanguardHelm);
    // These two fields are the message left for the page: which piece, and which slot's list, to
    // come back to. They must be set before the page opens. The page resets them once it has used
    // them, so a later opening does not bring the list up again.
    CPlayer::SelectItemUID = helm->UID;
    CPlayer::SelectItemSubType = ITEM_SUB_TYPE::ITS_EQUIP_HELMET;
    EnterLobby();
    CPlayer::SelectedCharacterUID = WearerUID;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({WearerUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT);
    Play({"wait CUIEquipItemChange/HelmetTab"});
    const auto change = Ui().GetUI<CUIEquipItemChange>();
    EXPECT_EQ(change->CurrentItemUID(), helm->UID);
    EXPECT_EQ(change->CharacterUID(), WearerUID);
    EXPECT_EQ(change->SubType(), ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    EXPECT_EQ(CPlayer::SelectItemUID, 0);
    EXPECT_EQ(CPlayer::SelectItemSubType, ITEM_SUB_TYPE::ITS_NONE);
}

// A window that previews a piece on the hero marks the piece as worn by it before any answer: the page's normal slots
// go by that mark, so the preview shows there too.
TEST_F(EquipmentEffectsTest, TheNormalSlotsShowWhatTheInventorySaysTheHeroWears) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 901, .ItemID = VanguardHelm, .Quantity = 1}, false);
    const auto previewed = CPlayer::ItemInventory().GetItem(901);
    previewed->CharacterUID = WearerUID;
    // Shows that the two sources disagree here: the hero reports no helmet, so a name in the slot
    // can only have come from the item's CharacterUID.
    ASSERT_FALSE(Wearer()->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET));
    EnterLobby();
    CPlayer::SelectedCharacterUID = WearerUID;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({WearerUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT);
    Play({"wait CUICharacterEquips/EquipSlot2", "seconds 1"});
    std::vector<std::string> texts;
    for (const auto& text : Node::FindAnywhere("CUICharacterEquips/EquipSlot2")->GetComponentsInChildren<Text>())
        texts.push_back(text->GetText());
    EXPECT_NE(std::ranges::find(texts, previewed->Name()), texts.end()) << "the helmet slot names the previewed piece";
    previewed->CharacterUID = 0;
}

TEST_F(EquipmentEffectsTest, AutomaticEquippingSwapsInTheBetterPieceAndReleasingTakesOffTheSpecialOnesToo) {
    using namespace CharacterEquipRules;
    EXPECT_TRUE(AutoEquip(Wearer()).PutsOnNothing()) << "nothing held: nothing to put on";

    const auto worn = Wear(VanguardBlade);
    worn->AutoEquipPointMain = 0.1f;
    const auto relic = Wear(EmberRelic);
    // A change holds two lists of eight UIDs, one place per slot: Equip is what the slot ends up
    // with, Release is what leaves it, and 0 stands for nothing. AutoEquip only works the change
    // out and puts nothing on.
    const EquipChange same = AutoEquip(Wearer());
    EXPECT_EQ(same.Equip.size(), 8u);
    EXPECT_EQ(same.Release, std::vector<int64_t>(8, 0));
    EXPECT_TRUE(same.ChangesNothing(Wearer()->GetEquipUIDs())) << "the best pieces are worn already";

    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 900, .ItemID = VanguardBlade, .Quantity = 1}, false);
    CPlayer::ItemInventory().GetItem(900)->AutoEquipPointMain = 1;
    const EquipChange better = AutoEquip(Wearer());
    EXPECT_EQ(better.Equip.front(), 900);
    EXPECT_EQ(better.Release.front(), worn->UID) << "the worn weapon goes back to the inventory";
    EXPECT_FALSE(better.ChangesNothing(Wearer()->GetEquipUIDs()));

    // The hero still wears the old blade, so that is the one released, not 900. Wear gave the
    // blade 501 and the relic 502, so the list reads 501, five zeros, 502, 0: the weapon has place
    // 0 and the special item place 6.
    const EquipChange bare = ReleaseAll(Wearer());
    EXPECT_EQ(bare.Equip, std::vector<int64_t>(8, 0));
    std::vector<int64_t> off(8, 0);
    off.front() = worn->UID;
    off.at(6) = relic->UID;
    EXPECT_EQ(bare.Release, off);
}

}  // namespace
