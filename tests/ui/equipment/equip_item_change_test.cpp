/*
 * Checks the window in which a hero's piece is changed, from the bare rules to the requests it
 * sends. Condition names the limit that bars a hero from a piece, and ButtonsFor turns that result
 * into the buttons; both are tested without the window. The other tests open the window through
 * the fixture, choose a candidate by its callback and tap the buttons, with the service's reply
 * queued before the tap. They share the player's inventories, which the fixture fills and empties
 * around each test.
 */
#include "ui/equipment/equip_item_change.h"

#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/filters/filter_result.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lists/item_scroll_view_legacy.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

using enum CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION;

struct EquipItemChangeTest : LobbyUITest {
    // Builds two heroes of different class and one piece for each kind of limit, so that each
    // refusal can be provoked by itself.
    EquipItemChangeTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        // An attacker and a priest, both at level 30 and with no trust yet.
        attacker = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 30});
        priest = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 12, .ID = 2000002, .Level = 30});
        // The UID is raised before each use, so the first piece gets 101 and the seventh 107, in
        // the order of the IDs below. Reordering or inserting an ID shifts the UIDs that the tests
        // name.
        int64_t uid = 100;
        // 101, 102: weapons for anyone; 103: a weapon from level 90; 104: an attacker's weapon; 105: a helmet from
        // trust 3; 106: armour made for the priest; 107: a gem.
        for (const int id : {10201, 10202, 7300103, 7400006, 7300104, 7300105, 7300001})
            CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = ++uid, .ItemID = id, .Quantity = 1}, false);
        // The priest wears 102 from the start. That makes it her current weapon in her own list,
        // and a piece worn by someone else in the attacker's.
        CPlayer::ItemInventory().SetEquip(12, 102);
    }
    ~EquipItemChangeTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::ItemInventory().RemoveAll();
        // The growth of a worn piece leaves its way back to the hero's equipment; no later test starts on it.
        CPlayer::SelectItemUID = 0;
        CPlayer::SelectItemSubType = ITEM_SUB_TYPE::ITS_NONE;
    }

    static Shared<CItem> Item(int64_t uid) { return CPlayer::ItemInventory().GetItem(uid); }

    // Takes the worn piece's UID, or 0 for an empty slot, then the hero and the slot. It returns
    // once the candidate list is there and has had a second to settle.
    Handle<CUIEquipItemChange> OpenChange(int64_t worn, int64_t hero, ITEM_SUB_TYPE slot) {
        EnterLobby();
        const auto window = Ui().GetUI<CUIEquipItemChange>();
        window->Open(worn, hero, slot);
        Play({"wait CUIEquipItemChange/CandidateList", "seconds 1"});
        return window;
    }

    // Sorts a copy of the list's UIDs, so the tests compare which pieces are offered and not the
    // order in which the player sees them.
    static std::vector<int64_t> Candidates() {
        auto uids = Node::FindAnywhere("CUIEquipItemChange/CandidateList")
                        ->GetComponent<CUIItemScrollView_Legacy>()
                        ->SortedUIDList;
        std::ranges::sort(uids);
        return uids;
    }

    Shared<CCharacterData> attacker, priest;
};

// The cases pair each piece with the hero it should pass or fail for. 104 is refused on the priest
// for her class but fits the attacker, and 106 the other way round for the hero it is made for.
// 102 counts as worn just for its wearer: on the attacker it is a success, since a piece may be
// taken over from another hero.
TEST_F(EquipItemChangeTest, TheFirstLimitThatTheHeroFailsDecides) {
    const struct {
        int64_t item;
        bool byPriest;
        CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition;
    } cases[] = {
        {101, false, SUCCESS},        {107, false, NOT_EQUIP_ITEM}, {103, false, NOT_EQUIP_LEVEL},
        {104, true, NOT_EQUIP_CLASS}, {104, false, SUCCESS},        {105, false, NOT_EQUIP_TRUST},
        {106, false, NOT_EQUIP_HERO}, {106, true, SUCCESS},         {102, true, EQUIPED},
        {102, false, SUCCESS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EquipItemChangeRules::Condition(*Item(c.item), c.byPriest ? priest : attacker), c.condition)
            << c.item << (c.byPriest ? " on the priest" : " on the attacker");
    }
    // Trust that reaches the helmet's limit lets it on.
    ASSERT_TRUE(attacker->GetTrust());
    // Raising the trust from below 3 to exactly 3 flips the same piece to a success, so the limit
    // itself is enough.
    attacker->GetTrust()->SetLevel(3);
    EXPECT_EQ(EquipItemChangeRules::Condition(*Item(105), attacker), SUCCESS);
    // Without a hero the answer is the hero refusal, even for a weapon that anyone may wear; the
    // rule must not read a missing hero.
    EXPECT_EQ(EquipItemChangeRules::Condition(*Item(101), nullptr), NOT_EQUIP_HERO);
}

// Three inputs steer separate things. The condition decides whether equipping is shown and whether
// it can be pressed, a wearer other than 0 shows the unequip button, and a current piece other
// than 0 turns the label from equip to change. In the fourth case the class is wrong and hero 12
// wears the piece, so just unequip remains, with the label still set for an empty slot.
TEST(EquipItemChangeRulesTest, TheButtonsFollowTheConditionAndWhetherTheCandidateIsWorn) {
    const struct {
        CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition;
        int64_t current, wearer;
        bool equipShown, equipInteractable, unequipShown;
        const char* key;
    } cases[] = {
        {SUCCESS, 0, 0, true, true, false, "SYS_EQUIPMENT_EQUIP"},
        {SUCCESS, 5, 12, true, true, true, "SYS_ITEM_TOOLTIP_CHANGE"},
        {NOT_EQUIP_LEVEL, 5, 0, true, false, false, "SYS_ITEM_TOOLTIP_CHANGE"},
        {NOT_EQUIP_CLASS, 0, 12, false, false, true, "SYS_EQUIPMENT_EQUIP"},
        {EQUIPED, 5, 11, false, false, true, "SYS_ITEM_TOOLTIP_CHANGE"},
    };
    for (const auto& c : cases) {
        const auto buttons = EquipItemChangeRules::ButtonsFor(c.condition, c.current, c.wearer);
        const std::string what = std::to_string(int(c.condition)) + " worn by " + std::to_string(c.wearer);
        EXPECT_EQ(buttons.EquipShown, c.equipShown) << what;
        EXPECT_EQ(buttons.EquipInteractable, c.equipInteractable) << what;
        EXPECT_EQ(buttons.UnequipShown, c.unequipShown) << what;
        EXPECT_EQ(buttons.EquipKey, c.key) << what;
    }
}

// Being too low in level does not keep a piece out of the list, whereas a wrong class does. The
// test then chooses the barred 103 and the allowed 101 in the same window, so the second choice
// must undo the lock of the first.
TEST_F(EquipItemChangeTest, AnEmptySlotListsWhatTheHeroMayWearAndPutsTheChosenPieceOn) {
    const auto window = OpenChange(0, 12, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    // The priest's own weapon and the attacker's weapon stay out; the weapon beyond its level is listed.
    EXPECT_EQ(Candidates(), (std::vector<int64_t>{101, 103}));
    Play({"shot equip_change_empty.png"});

    window->OnEquipSelectCallBack(103);
    Play({"wait CUIEquipItemChange/EquipButton", "gone CUIEquipItemChange/UnequipButton",
          "shot equip_change_too_low.png"});
    // The button is locked; a press on it still says why, and sends nothing.
    EXPECT_FALSE(Node::FindAnywhere("CUIEquipItemChange/EquipButton")->GetComponent<CUIButton>()->IsInteractable());
    // Calls the handler directly, since a tap on a locked button would not prove that the handler
    // itself refuses.
    window->OnClickEquip();
    Play({"seconds 1"});
    EXPECT_TRUE(Service.Last("item/equip").IsNull()) << "a piece beyond the hero's level is never sent";

    window->OnEquipSelectCallBack(101);
    // The reply names the hero and the piece put on. After it, both the window's current piece and
    // the item's wearer must have changed.
    Service.Answer("item/equip", R"({"CharUID":12,"UnEquipCharUID":0,"ToEquipUID":101,"ToInvenUID":0})");
    Play({"tap CUIEquipItemChange/EquipButton", "seconds 1"});
    const auto sent = Service.Last("item/equip");
    ASSERT_FALSE(sent.IsNull());
    EXPECT_EQ(sent["CharUID"].AsString(), "12");
    EXPECT_EQ(sent["ToEquipUID"].AsString(), "101");
    EXPECT_EQ(sent["ToInvenUID"].AsString(), "0");
    EXPECT_EQ(window->CurrentItemUID(), 101);
    EXPECT_EQ(Item(101)->CharacterUID, 12);
    Play({"shot equip_change_worn.png"});
}

// The window belongs to hero 11 while 102 is worn by hero 12. Both buttons are offered, because
// the piece can be taken over or simply taken off.
TEST_F(EquipItemChangeTest, APieceWornByAnotherHeroIsTakenOffThatHero) {
    const auto window = OpenChange(0, 11, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    EXPECT_EQ(Candidates(), (std::vector<int64_t>{101, 102, 103, 104}));
    window->OnEquipSelectCallBack(102);
    Play({"wait CUIEquipItemChange/UnequipButton", "wait CUIEquipItemChange/EquipButton",
          "shot equip_change_other.png"});
    Service.Answer("item/equip", R"({"CharUID":12,"UnEquipCharUID":0,"ToEquipUID":0,"ToInvenUID":102})");
    Play({"tap CUIEquipItemChange/UnequipButton", "seconds 1"});
    const auto sent = Service.Last("item/equip");
    ASSERT_FALSE(sent.IsNull());
    // The request must name the wearer, 12, and not the hero for whom the window was opened.
    EXPECT_EQ(sent["CharUID"].AsString(), "12");
    EXPECT_EQ(sent["ToEquipUID"].AsString(), "0");
    EXPECT_EQ(sent["ToInvenUID"].AsString(), "102");
    EXPECT_EQ(Item(102)->CharacterUID, 0);
    // The window draws afresh: no candidate chosen, nothing to take off.
    Play({"gone CUIEquipItemChange/UnequipButton"});
    EXPECT_EQ(window->ChangeItemUID(), 0);
}

// Opening with the helmet slot and no worn piece while the hero has a weapon on shows that the tab
// looks up the new slot's piece by itself: the current UID goes from 0 to 101.
TEST_F(EquipItemChangeTest, TheTabsMoveToTheHerosOtherSlotsAndClosingForgetsThem) {
    CPlayer::ItemInventory().SetEquip(11, 101);
    const auto window = OpenChange(0, 11, ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    EXPECT_EQ(Candidates(), (std::vector<int64_t>{105}));
    Play({"tap CUIEquipItemChange/WeaponTab", "seconds 1"});
    EXPECT_EQ(window->SubType(), ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    EXPECT_EQ(window->CurrentItemUID(), 101);
    // With a piece worn, the list offers what could take its place.
    EXPECT_EQ(Candidates(), (std::vector<int64_t>{102, 103, 104}));
    // The worn piece's card shows its buttons greyed, all but its growth.
    const auto button = [](const char* name) {
        return Node::FindAnywhere(std::string("CUIEquipItemChange/CurrentCard/") + name)->GetComponent<CUIButton>();
    };
    for (const char* name : {"ChangeButton", "ReleaseButton"}) {
        EXPECT_TRUE(button(name)->GetNode()->IsActive()) << name;
        EXPECT_FALSE(button(name)->IsInteractable()) << name;
    }
    EXPECT_TRUE(button("EnchantButton")->IsInteractable());
    window->Close();
    Play({"gone CUIEquipItemChange/CandidateList"});
    // Closing resets the hero and the current piece, so the next opening does not start from the
    // slot that a tab last led to.
    EXPECT_EQ(window->CharacterUID(), 0);
    EXPECT_EQ(window->CurrentItemUID(), 0);
}

// The same opening call is made twice with a narrowed filter. What differs is the way there: the
// first comes through the growth of the worn piece and keeps the filter, the second follows a
// plain close and drops it.
TEST_F(EquipItemChangeTest, TheListKeepsItsFilterOnlyWhenReachedAgainFromTheGrowthOfAPiece) {
    CPlayer::ItemInventory().SetEquip(11, 101);
    const auto window = OpenChange(101, 11, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    const auto list = Node::FindAnywhere("CUIEquipItemChange/CandidatePanel")->GetComponent<CUIEquipItemList>();
    // The filter is asked from the list at each use, not held, so the checks see whichever one the
    // list has after an opening.
    const auto filter = [list] { return list->Filter(); };
    const auto narrow = [&] { filter()->m_ItemGradeSelectSet = {CUIEnums::UI_FILTER_ITEM_GRADE::UNIQUE}; };
    narrow();
    ASSERT_TRUE(filter()->IsFillteringNew());
    // Leaving through the growth window is what lets the next opening keep the filter.
    window->OnGrowthItem(101);
    Play({"wait CUIItemGrowth", "seconds 0.5"});
    window->Open(101, 11, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    Play({"wait CUIEquipItemChange/FilterOn"});
    EXPECT_TRUE(filter()->IsFillteringNew()) << "back from the growth of the worn piece";

    window->Close();
    // Both windows are closed before the second round, and the filter is narrowed again while the
    // window is shut. A filter that is off afterwards was therefore cleared by the opening.
    Play({"gone CUIEquipItemChange/CandidateList", "seconds 0.5"});
    Ui().GetUI<CUIItemGrowth>()->Close();
    Play({"gone CUIItemGrowth", "seconds 0.5"});
    narrow();
    window->Open(101, 11, ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    Play({"wait CUIEquipItemChange/CandidateList", "gone CUIEquipItemChange/FilterOn"});
    EXPECT_FALSE(filter()->IsFillteringNew());
}

}  // namespace
