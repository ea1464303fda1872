/*
 * Drives the item card, the CUIItemToolTip inside CUIItemInfoPopup, and the popups around it
 * through the running lobby UI, and checks what a player would see. A test puts heroes and items
 * into the static CPlayer stores, opens the card through the popup or directly on its component,
 * then lets a Play script wait, tap and compare texts before reading node visibility. Several
 * rules are checked without any screen, through static functions that take an id, an item or a
 * reward record. The stores, tables, scene and canned service replies are shared state, so data
 * must be in place before the card opens, and a card already open has to be opened again to take
 * up a change. Where the same popup is reused, a short "seconds" step stands in for a wait, since
 * the nodes are already there from the card before.
 */
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/modes/remains_tables.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/text_gradient.h"
#include "ui/dialogs/item_reward_popup.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_item.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/item_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/inventory/item_shortcut.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/item_growth/item_merge.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/general_shop.h"
#include "ui/thumbnails/common_sprites.h"

#include <fmt/format.h>

namespace {

// Starts each test with one hero and four held items, of which only the boots are worn. Tests that
// need more add items under UIDs of their own, such as 9, 30 or 60, so a new fixture item must not
// take one of those.
struct ItemCardTest : LobbyUITest {
    // The tests name pieces by these UIDs, while the numbers given to Item are record ids. Several
    // pieces may share a record: UIDs 90 and 91 in the change view test are both record 7400006,
    // like the blade.
    static constexpr int64_t BladeUID = 1, BootsUID = 2, BookUID = 3, RelicUID = 4;
    static constexpr int64_t WearerUID = 77;

    // The hero store is emptied before the wearer is created, so that the wearer is the only hero
    // and trust, pieces and wearer lines depend on nothing left from elsewhere. The boots name the
    // wearer only by UID, so WearerUID has to be the same in both places.
    ItemCardTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = WearerUID, .ID = 2000001, .Level = 10});
        // The order matters to the two lines below, which reach into the vector by index: 0 is the
        // blade and 1 the boots. The book's quantity of 40 is what several tests later expect to
        // read in MainValue2.
        std::vector<WSItemData> items{Item(BladeUID, 7400006, 1), Item(BootsUID, 10701, 1), Item(BookUID, 7400201, 40),
                                      Item(RelicUID, 7400004, 1)};
        // Option record 3 gives the blade a main stat that has already rolled, so its card shows a
        // settled value and no list of possible ones. The change view test compares it, at attack
        // 160, with record 2 at attack 80.
        items[0].OptionList = {3};
        // The boots are the only worn piece, so the tests of the wearer line and of pressable
        // change and release buttons use them, while the blade stands for a piece nobody wears.
        items[1].CharUID = WearerUID;
        CPlayer::ItemInventory().CreateItems(items);
    }
    // The heroes live in a store reached through static CPlayer functions, which outlasts the
    // fixture object, so they are taken out again here.
    ~ItemCardTest() override { CPlayer::CharacterInventory().RemoveAll(); }

    // Fills in only UID, record and quantity. Everything else stays at the defaults of WSItemData,
    // and a test that needs options, sockets, a wearer or a singularity step sets them on the
    // returned value before CreateItems.
    static WSItemData Item(int64_t uid, int id, int quantity) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = id;
        item.Quantity = quantity;
        return item;
    }

    // True only when the node exists and it and its parents are active. A node that is missing
    // altogether gives false just like a hidden one, so an EXPECT_FALSE on a name says that
    // nothing is seen, not that the node is there; keep the names in step with the card's layout.
    static bool Shown(const std::string& name) {
        const auto node = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/" + name, true);
        return node && node->IsActiveInTree();
    }

    // Asks the UI manager for the popup on each call instead of keeping a handle, so tests can use
    // it before the popup is first opened and again after it has closed.
    Handle<CUIItemInfoPopup> Card() { return Ui().GetUI<CUIItemInfoPopup>(); }
};

// UseButtonKey returns the text key of the single button that either uses or sells, and an empty
// key when there is neither. The keys are compared before translation, so the result does not hang
// on the language.
TEST_F(ItemCardTest, TheUseButtonSellsOrUsesByKind) {
    const std::pair<int, std::string> cases[] = {
        {7400301, "SYS_ITEMUPGRADE_USE"},  // a box is opened
        {7400203, "SYS_ITEMFIX_SELL"},     // a present of a sell type
        {7400204, ""},                     // the most trusted's gift, before its hero's trust is full
        {7400201, ""},                     // a skill book is neither used nor sold here
        {30001, "SYS_ITEMFIX_SELL"},       // a sweep ticket
        {7100002, "SYS_ITEMUPGRADE_USE"},  // a special level-up material
        {7200003, "SYS_ITEMUPGRADE_USE"},  // a special evolution material that cannot be sold
        {7400205, ""},                     // a hero's own bouquet while that hero's trust still grows
    };
    // The id is streamed into the message because all rows share this one line; without it a
    // failure would not tell which kind of item went wrong.
    for (const auto& [id, key] : cases) EXPECT_EQ(CUIItemToolTip::UseButtonKey(CItem(id, 1), false), key) << id;

    // Once the hero's trust is full, the bouquet is sold.
    CPlayer::CharacterInventory().RemoveAll();
    // This is the hero the fixture made, id 2000001, created again with trust experience. The
    // bouquet 7400205 gave an empty key in the table above, and the store is emptied first so that
    // the untrusted copy of the hero cannot decide the answer.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = WearerUID, .ID = 2000001, .TrustExp = 58410});
    EXPECT_EQ(CUIItemToolTip::UseButtonKey(CItem(7400205, 1), false), "SYS_ITEMFIX_SELL");
}

TEST_F(ItemCardTest, OnlyABoxMarkedForItAndOfAKindThatDrawsOffersALookInside) {
    // Two conditions have to meet: the box record is marked for a preview, and its sub type is one
    // that draws or lets the player choose. Rows fail by either one, and the last fails because a
    // skill book is not a box.
    const std::pair<int, bool> cases[] = {
        {7400301, true},   // a random box of materials, marked
        {7400302, true},   // a box of items to choose from, marked
        {7400304, false},  // a random box not marked
        {7400303, false},  // a purse: not a kind that draws
        {7400307, false},  // a box of grown heroes, not marked
        {7400201, false},  // not a box at all
    };
    for (const auto& [id, shown] : cases) EXPECT_EQ(CUIItemToolTip::ShowsPreview(id), shown) << id;
    // A box whose reward record cannot be found leads to a null record here, and the answer must
    // be "nothing to look at" instead of a read through the pointer.
    EXPECT_FALSE(CUIItemToolTip::CheckRewardTemplets(nullptr));
}

// Builds two boxes from table rows and walks one hero after another to the point where nothing is
// left to gain, checking the preview after each step. The order is part of the test, because each
// expectation rests on the heroes created so far.
TEST_F(ItemCardTest, ABoxOfHeroesOffersALookInsideWhileOneOfThemStillHasSomethingToGain) {
    // The rows are linked by number: a box's MaterialValue is the ID of its reward row, that row
    // names group ids, and the group rows carry the same GroupID. Box 7400390 thus leads to groups
    // 91 and 92, and box 7400391 to group 93. PreviewUse is set for both, so only the heroes
    // decide the outcome.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
        <Defaults ItemType="IT_BOX" CanStack="true" PreviewUse="True"/>
        <Row ID="7400390" ItemSubType="ITS_BOX_TYPE_RANDOM" MaterialValue="7400390"/>
        <Row ID="7400391" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR_MAX" MaterialValue="7400391"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet,
             R"(<Row ID="7400390" StaticGroupID="91" RandomGroupID="92"/><Row ID="7400391" StaticGroupID="93"/>)");
    // Group 91 gives pieces of hero 2000005 and group 92 the hero 2000003 itself, so the first box
    // has two different heroes to use up. Group 93 gives 2000005 as a grown hero, which is judged
    // by another rule.
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
        <Row ID="9101" GroupID="91" Type="RIT_PIECE" TypeID="2000005" MinCount="5" MaxCount="5"/>
        <Row ID="9201" GroupID="92" Type="RIT_CHARACTER" TypeID="2000003" MinCount="1" MaxCount="1"/>
        <Row ID="9301" GroupID="93" Type="RIT_CHARACTER_MAX" TypeID="2000005" MinCount="1" MaxCount="1"/>)");
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    // Makes a hero own as many pieces as it can still use. The ASSERT inside leaves only this
    // lambda when it fails, not the test around it, so the expectations after the call still run.
    const auto fillPieces = [&](int64_t uid, int id) {
        heroes.CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 30, .Star = 3});
        // The count is taken from the game's own limit for this hero instead of a fixed number, so
        // the hero stays exactly full when the tables change.
        heroes.CreateCharacterPiece(WSCharacterPieceData{id, CPlayer::GetLimitMaxPieceCount(id)});
        ASSERT_TRUE(CPlayer::IsMaxPiece(id));
    };
    // Neither hero is owned yet, so both groups still have something to give.
    EXPECT_TRUE(CUIItemToolTip::ShowsPreview(7400390));
    fillPieces(31, 2000005);
    // Hero 2000005 is full and settles the static group, but 2000003 from the random group is not
    // owned. One hero with something to gain is enough to keep the preview.
    EXPECT_TRUE(CUIItemToolTip::ShowsPreview(7400390)) << "the random group's hero may still gain pieces";
    fillPieces(32, 2000003);
    EXPECT_FALSE(CUIItemToolTip::ShowsPreview(7400390)) << "every hero it gives is full of pieces";

    // A box of grown heroes looks for one that can still be chosen, whatever its pieces.
    EXPECT_TRUE(CUIItemToolTip::ShowsPreview(7400391));
    // Reads the level and skill limits from the config table, so the hero made below stands
    // exactly on them whatever their values are.
    const auto limit = [](GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); };
    // Clears the heroes with full pieces, which also frees UID 31 for the one created next.
    heroes.RemoveAll();
    // The hero sits at the configured limit in level and in all five skills, so a box of grown
    // heroes could improve nothing on it. It is made without any pieces, which shows that this
    // rule does not look at them.
    heroes.CreateCharacter(CharacterSetup{
        .UID = 31,
        .ID = 2000005,
        .Level = limit(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_LEVEL),
        .SkillLevels = std::vector<uint8_t>(5, uint8_t(limit(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_SKILL_LEVEL)))});
    // Checks the game's own rule first. If this fails, the limits or the hero's setup are at fault
    // and the preview result below would tell nothing.
    ASSERT_FALSE(CPlayer::IsEnableMaxSelectCharacter(2000005));
    EXPECT_FALSE(CUIItemToolTip::ShowsPreview(7400391));
}

TEST_F(ItemCardTest, OnlyOwnedSixStarGearOfTheBasicSlotsOffersTheEnchantReset) {
    // A UID other than 0 is what makes the item count as owned here; the bag itself is not asked.
    // That is why the plain CItem of the same record is refused below, and why the next test has
    // to check ownership on the card as well.
    const auto owned = [](int id, uint8_t step = 0) {
        CItem item(id, 1);
        item.UID = 9;
        item.SingularityStep = step;
        return item;
    };
    EXPECT_TRUE(CUIItemToolTip::ShowsEnchantReset(owned(7400002))) << "six-star unique armour";
    EXPECT_FALSE(CUIItemToolTip::ShowsEnchantReset(CItem(7400002, 1))) << "not owned";
    // The record and UID are those of the accepted case, and the singularity step of 1 is the only
    // difference, so the step alone takes the reset away.
    EXPECT_FALSE(CUIItemToolTip::ShowsEnchantReset(owned(7400002, 1))) << "after a singularity step";
    EXPECT_FALSE(CUIItemToolTip::ShowsEnchantReset(owned(7400001))) << "five stars";
    EXPECT_FALSE(CUIItemToolTip::ShowsEnchantReset(owned(7400005))) << "the exclusive slot";
}

// A piece that is not the player's own (another player's, one on offer) is shown as it stands, but the card does
// nothing to it by its UID: no reset, and the growth button reaches no host.
TEST_F(ItemCardTest, AnotherPlayersPieceIsShownButNothingIsDoneToItByItsUID) {
    // The popup is first opened on an ordinary record so that its ItemCard node is up. After that
    // the test talks to the card component directly and can hand it an item that is not in the
    // bag.
    Card()->OpenTemplet(7400201, false);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    const auto card = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    const auto theirs = MakeShared<CItem>(7400002, 1);
    theirs->UID = 9;
    // UID 9 must be unknown to the bag, or the piece would count as the player's own. Together
    // with the next check, which shows that the reset's own rule would allow it, this leaves
    // ownership as the only reason for the hidden button.
    ASSERT_FALSE(CPlayer::ItemInventory().GetItem(9));
    ASSERT_TRUE(CUIItemToolTip::ShowsEnchantReset(*theirs)) << "the reset would be offered were it owned";
    // Starts at -1, which is neither the piece's UID 9 nor the 0 that the card reports for it, so
    // a call with either value would be noticed.
    int64_t grown = -1;
    card->SetEnchantAction([&](int64_t uid) { grown = uid; });
    card->Open(theirs, nullptr, true);
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/ItemName \"" + theirs->Name() + "\""});
    EXPECT_EQ(card->ItemUID(), 0);
    EXPECT_FALSE(Shown("ResetButton"));
    // The handler is called directly and not by a tap, so the check holds whether or not the
    // button can be seen or pressed.
    card->OnClickEnchant();
    EXPECT_EQ(grown, -1);

    // The player's own piece keeps its reset.
    CPlayer::ItemInventory().CreateItems({Item(9, 7400002, 1)});
    // The same UID and record as before, only now found in the bag. The card reports 9 instead of
    // 0 and the reset appears, so the earlier result came from ownership and not from the record.
    card->Open(CPlayer::ItemInventory().GetItem(9), nullptr, true);
    Play({"seconds 0.2"});
    EXPECT_EQ(card->ItemUID(), 9);
    EXPECT_TRUE(Shown("ResetButton"));
}

// The finest relic has four sockets open before its special enchant and a fifth after it: the card shows all five, a
// gem in the fourth among them and the fifth locked.
TEST_F(ItemCardTest, ARelicsCardShowsEverySocketItCanHave) {
    // Four sub option entries are given, the first three empty and the fourth holding gem 7300001.
    // A card that stopped at the first empty socket, or that drew only filled ones, would miss the
    // text expected in GemSlot4 or the open text in GemSlot1.
    WSItemData relic = Item(31, 7300121, 1);
    relic.OptionList = {5};
    relic.SubOptionList = {{}, {}, {}, {.OptionID = 7300001}};
    CPlayer::ItemInventory().CreateItems({relic});
    // The model itself must count four open sockets before the special enchant. Only then does a
    // fifth slot with a lock on the card show that the card draws more than the piece has open.
    ASSERT_EQ(CPlayer::ItemInventory().GetItem(31)->GetGemSlotCount(), 4);
    Card()->OpenTemplet(7400201, false);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    const auto card = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    // The int64_t makes this the opening by UID, so the card fetches the relic from the bag itself
    // instead of being handed the item.
    card->Open(int64_t(31), true, true);
    Play({"expect CUIItemInfoPopup/ItemCard/GemSlot1 \"" + GetML("SYS_GEM_SLOT_OPEN") + "\"",
          "expect CUIItemInfoPopup/ItemCard/GemSlot4 \"" + CUtilUI::GetStatTypeText(STAT_TYPE::ST_ATK) + "\"",
          "wait CUIItemInfoPopup/ItemCard/GemSlot5/m_LockIconObject"});
}

TEST_F(ItemCardTest, AdvertRewardsSumTheRecordsOfTheChosenCountDownToTheFirst) {
    // Adds the counts of all entries whatever they are, so stamina and gold end up in one number.
    // It is meant for comparing a whole list with a known sum, not for telling kinds apart.
    const auto total = [](const std::vector<Shared<CUIDisplayItem>>& items) {
        int64_t sum = 0;
        for (const auto& item : items) sum += item->m_nCount;
        return sum;
    };
    // Views one to five give 10, 10, 20, 20 and 30 stamina, the fifth with gold too.
    const auto three = CUIItemUsePopup::AdRewards(1, 3);
    // The first three views give stamina only, so 10 + 10 + 20 has to come back as one entry of 40
    // and not as three entries.
    ASSERT_EQ(three.size(), 1u) << "equal things are summed";
    EXPECT_EQ(three[0]->m_nCount, 40);
    const auto five = CUIItemUsePopup::AdRewards(1, 5);
    ASSERT_EQ(five.size(), 2u);
    // The stamina is 10 + 10 + 20 + 20 + 30 = 90, and the fifth view adds 2000 gold. Gold is a
    // different thing and is not summed into the stamina entry, hence two entries.
    EXPECT_EQ(total(five), 90 + 2000);
    EXPECT_EQ(total(CUIItemUsePopup::AdRewards(1, 1)), 10);
    // No views gives an empty list, not an entry with a count of zero.
    EXPECT_TRUE(CUIItemUsePopup::AdRewards(1, 0).empty());
}

TEST_F(ItemCardTest, APieceNotYetOwnedListsTheStatsItsMainOptionMayRollAs) {
    // A helmet record whose main option is one of three: defence, health in percent, defence in percent.
    Card()->OpenTemplet(7602004, false);
    // The list has to be gone before the tap, so the card does not open it by itself. RandomStat3
    // present and RandomStat4 gone together fix the number at three, and the "(%)" in the second
    // row keeps health in percent apart from a flat value of the same stat.
    Play({"wait CUIItemInfoPopup/ItemCard/RandomStatsButton", "gone CUIItemInfoPopup/ItemCard/RandomStatsList",
          "tap CUIItemInfoPopup/ItemCard/RandomStatsButton", "wait CUIItemInfoPopup/ItemCard/RandomStat3",
          "gone CUIItemInfoPopup/ItemCard/RandomStat4",
          "expect CUIItemInfoPopup/ItemCard/RandomStat2 \"" + CUtilUI::GetStatTypeText(STAT_TYPE::ST_HP) + "(%)\"",
          "expect CUIItemInfoPopup/ItemCard/RandomStat1 \"" + CUtilUI::GetStatTypeText(STAT_TYPE::ST_DEF) + "\"",
          "shot item_card_random_stats.png", "tap CUIItemInfoPopup/ItemCard/RandomStatsClose",
          "gone CUIItemInfoPopup/ItemCard/RandomStatsList"});
    // An owned piece has rolled already.
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.5"});
    // The popup is the one used above, so the button was visible a moment ago and must have been
    // taken away by opening the blade.
    EXPECT_FALSE(Shown("RandomStatsButton"));
}

// Opens three things of different kinds in the same popup, one after another. Each check of a
// hidden panel therefore also shows that the panel of the previous card was put away.
TEST_F(ItemCardTest, EquipmentShowsEachPanelThatItHasAndNoOther) {
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.5",
          "expect CUIItemInfoPopup/ItemCard/ItemName " + GetML("ITEM_7400006_NAME"),
          "expect CUIItemInfoPopup/ItemCard/ClassLimit \"" + GetML("SYS_CLASS_ATTACKER") + " " +
              GetML("SYS_EQUIP_LIMITS") + "\""});
    // The panels follow from the record and the rolled option: the blade has a set, a unique
    // option and a class limit, but no gem places, no exclusive stat and, being held by nobody, no
    // wearer line.
    EXPECT_TRUE(Shown("MainStat1"));
    EXPECT_TRUE(Shown("SetOption")) << "the blade is of a set";
    EXPECT_TRUE(Shown("UniqueOption")) << "and has a unique option";
    EXPECT_FALSE(Shown("GemSlots")) << "ordinary gear has sub stats, not gem places";
    EXPECT_FALSE(Shown("ExclusiveStat"));
    EXPECT_FALSE(Shown("Wearer")) << "nobody wears it";
    EXPECT_FALSE(Shown("Other"));
    EXPECT_TRUE(Shown("ItemType")) << "a weapon names its slot";

    // Special gear has gem places instead, and a card for something else shows its kind and count.
    Card()->Open(CPlayer::ItemInventory().GetItem(RelicUID), nullptr, true, true);
    // A wait for ItemName would pass at once on the blade's card, which is still up, so the script
    // lets time run instead.
    Play({"seconds 0.2"});
    EXPECT_TRUE(Shown("ItemType")) << "gear always has its type line, though a relic's kind has no name of its own";
    EXPECT_TRUE(Shown("GemSlots"));
    EXPECT_FALSE(Shown("SubStats"));
    EXPECT_FALSE(Shown("SetOption"));
    Card()->Open(CPlayer::ItemInventory().GetItem(BookUID), nullptr, true, true);
    // 40 is the quantity the fixture gave the book. Waiting for this text also makes sure that the
    // card has changed from the relic before visibility is read.
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/MainValue2 40"});
    EXPECT_TRUE(Shown("Other"));
    EXPECT_FALSE(Shown("Equip"));
    EXPECT_FALSE(Shown("Unlocked")) << "only gear shows its lock";
    EXPECT_TRUE(Shown("Shortcuts")) << "the book names where it is found";
}

// An exclusive piece names the stat of the option group of its own id, with that stat's picture: grey, at the record's
// step, until the piece has grown one.
TEST_F(ItemCardTest, AnExclusivePieceNamesItsStatInGreyUntilItHasGrownIt) {
    // Created without any option, so the piece has not grown its exclusive stat and the card has
    // to take stat and value from the option group of the record.
    CPlayer::ItemInventory().CreateItems({Item(81, 7100011, 1)});
    Card()->Open(CPlayer::ItemInventory().GetItem(81), nullptr, true, true);
    // The expected line is put together from the same text functions the game offers, with attack
    // as a rate and a raw value of 40, so it follows the language and the number format.
    Play({"wait CUIItemInfoPopup/ItemCard/ExclusiveStat", "seconds 0.3",
          "expect CUIItemInfoPopup/ItemCard/ExclusiveText \"" +
              CUtilUI::GetStatTypeText(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_RATE) + "+" +
              CUtilUI::GetStatValue(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_RATE, 40) + "\""});
    const auto text = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/ExclusiveText")->GetComponent<Text>();
    // The grey is compared exactly, because the colour alone tells a stat that is still to come
    // from one the piece already has.
    EXPECT_EQ(text->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    const auto icon = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/ExclusiveIcon")->GetComponent<Image>();
    EXPECT_EQ(icon->GetSprite(), CUICommonSprites::GetIcon(STAT_TYPE::ST_ATK));
}

// Where a thing is found is not offered inside the shop, where the player already is.
TEST_F(ItemCardTest, WhereToFindIsLeftOutInsideTheGeneralShop) {
    // The canned reply lists product 7800024 and has to be set before the shop opens, since the
    // script below waits for the node named after that product.
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800024}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::NORMAL, 0);
    Play({"wait CUIGeneralShop/7800024", "seconds 0.5"});
    // The book is the same one whose card shows its Shortcuts in the equipment test, so the open
    // shop is the only difference. "Other" is checked as well, to show that the card is filled and
    // merely lacks that part.
    Card()->Open(CPlayer::ItemInventory().GetItem(BookUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/MainValue2", "seconds 0.2"});
    EXPECT_FALSE(Shown("Shortcuts"));
    EXPECT_TRUE(Shown("Other"));
}

// The grade-and-slot line is the grade's name and the slot's name with a blank between, in each language.
TEST_F(ItemCardTest, TheGradeLineNamesTheGradeThenTheSlot) {
    const std::pair<COption::LANGUAGE_TYPE, const char*> cases[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "Legendary Weapon"},
        {COption::LANGUAGE_TYPE::SPANISH, "Legendario Arma"},
        {COption::LANGUAGE_TYPE::FRENCH, "Légendaire Arme"},
    };
    // The language is switched and the open texts refreshed before the card is opened, so the line
    // is put together in the new language each time. The blade stays the same, which leaves the
    // words as the only thing that changes.
    for (const auto& [language, line] : cases) {
        COption::SetLanguageType(language);
        Ui().ChangeLanguageText();
        Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
        // The expected line goes in quotes as a whole, so the blank between grade and slot is
        // compared too, as in "Legendary Weapon".
        Play({"wait CUIItemInfoPopup/ItemCard/ItemKind", "seconds 0.2",
              fmt::format("expect CUIItemInfoPopup/ItemCard/ItemKind \"{}\"", line)});
    }
}

TEST_F(ItemCardTest, GrowthReleaseAndChangeCloseThePopupEvenWithoutTheHostsAction) {
    const auto boots = CPlayer::ItemInventory().GetItem(BootsUID);
    // The name is held as a std::string because it is joined to the paths below; a plain literal
    // pointer could not be added to another literal.
    for (const std::string button : {"EnchantButton", "ReleaseButton", "ChangeButton"}) {
        SCOPED_TRACE(button);
        // All host actions are null, so a tap has nothing to report to and must still close the
        // popup. The card is opened anew in each round because the tap of the round before closed
        // it. The boots are used since change and release can be pressed only on a worn piece.
        Card()->Open(boots, nullptr, nullptr, nullptr, nullptr, true);
        Play({"wait CUIItemInfoPopup/ItemCard/" + button, "seconds 0.3", "tap CUIItemInfoPopup/ItemCard/" + button,
              "gone CUIItemInfoPopup"});
    }
}

TEST_F(ItemCardTest, AHostThatGivesOnlyAChangeKeepsItsButtonAndAnOwnedRewardKeepsItsButtons) {
    const auto boots = CPlayer::ItemInventory().GetItem(BootsUID);
    int64_t changed = 0;
    // Only the change action is given, in the place after the two null ones. The button must still
    // be there and must hand over the UID of the piece shown.
    Card()->Open(boots, nullptr, nullptr, nullptr, [&](int64_t uid) { changed = uid; }, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ChangeButton", "tap CUIItemInfoPopup/ItemCard/ChangeButton",
          "gone CUIItemInfoPopup"});
    EXPECT_EQ(changed, BootsUID);

    // A reward that names a piece the player holds shows that piece's card, its growth offered.
    const auto reward = CUtilUI::GetCUIDisplayItemBuilderByItem(7400006, 1).SetItemUID(BladeUID).Build();
    // The entry was built from a record id and then given the blade's UID. That UID is what lets
    // the card find the held piece and offer its growth, as a reward without one only describes a
    // record.
    Card()->Open(reward, nullptr, false);
    Play({"wait CUIItemInfoPopup/ItemCard/EnchantButton"});
}

TEST_F(ItemCardTest, ACardWithoutButtonsKeepsOnlyTheLockWhenAskedFor) {
    const auto boots = CPlayer::ItemInventory().GetItem(BootsUID);
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "with the lock" : "without the lock");
        // The third argument takes away everything that acts on the piece, and the fourth decides
        // about the lock separately. The boots would otherwise offer change, release and growth,
        // so their absence comes from the arguments.
        Card()->Open(boots, nullptr, false, lock);
        Play({"wait CUIItemInfoPopup/ItemCard", "seconds 0.3"});
        for (const char* button : {"ChangeButton", "ReleaseButton", "EnchantButton", "GemEquipButton"})
            EXPECT_FALSE(Shown(button)) << button;
        // Compared with the loop value, so this one line checks that the lock is there in the
        // first round and gone in the second.
        EXPECT_EQ(Shown("LockButton"), lock);
    }
}

// Each toggle asks for the opposite of the lock that the last answer left.
TEST_F(ItemCardTest, TogglingTheLockTwiceAsksToLockThenToUnlock) {
    // The reply is an empty object that says nothing about the new state, so the state the card
    // shows afterwards has to come from what was asked for.
    Service.Answer("item/lock", "{}");
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, false, true);
    // The button names what the next press would do, not the present state: after the first tap it
    // reads "unlock" while the Locked picture shows. Waiting for both before the second tap makes
    // sure the first answer has been taken in, or the second request could ask for the same thing
    // again.
    Play({"wait CUIItemInfoPopup/ItemCard/LockButton", "tap CUIItemInfoPopup/ItemCard/LockButton",
          "expect CUIItemInfoPopup/ItemCard/LockButton \"" + GetML("SYS_INVENTORY_UNLOCK") + "\"",
          "wait CUIItemInfoPopup/ItemCard/Locked", "tap CUIItemInfoPopup/ItemCard/LockButton",
          "expect CUIItemInfoPopup/ItemCard/LockButton \"" + GetML("SYS_INVENTORY_LOCK") + "\"",
          "wait CUIItemInfoPopup/ItemCard/Unlocked"});
    // The recorded requests are read in the order they were sent: the first must ask to lock and
    // the second to unlock.
    const auto sent = Service.Requests("item/lock");
    ASSERT_EQ(sent.size(), 2u);
    // The UID is compared as text, since that is how it is read out of the request.
    for (const Json& request : sent) EXPECT_EQ(request["ItemUID"].AsString(), std::to_string(BladeUID));
    EXPECT_TRUE(sent[0]["IsLock"].AsBool());
    EXPECT_FALSE(sent[1]["IsLock"].AsBool());
    // The held item must follow as well as the card, because the next card opened on the blade
    // reads its lock from there.
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(BladeUID)->IsLock);
}

TEST_F(ItemCardTest, AWornPieceShowsItsWearerUnlessTheWearersOwnScreenOpenedIt) {
    const auto boots = CPlayer::ItemInventory().GetItem(BootsUID);
    // Tells whether a button can be pressed, which is a separate matter from being seen. A missing
    // node gives false, so the tests of greyed buttons pair it with a check or a wait that the
    // button is present.
    const auto interactable = [](const char* button) {
        const auto node = Node::FindAnywhere(std::string("CUIItemInfoPopup/ItemCard/") + button, true);
        return node && node->GetComponent<CUIButton>()->Interactable();
    };
    int64_t released = 0;
    // The null in second place means that the card was not opened from any hero's screen, so the
    // wearer is shown and both buttons work. The release action records the UID it receives.
    Card()->Open(boots, nullptr, [&](int64_t uid) { released = uid; }, [](int64_t) {}, nullptr, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ReleaseButton", "seconds 0.5"});
    EXPECT_TRUE(Shown("Wearer"));
    EXPECT_TRUE(interactable("ChangeButton") && interactable("ReleaseButton"));
    Play({"tap CUIItemInfoPopup/ItemCard/ReleaseButton", "gone CUIItemInfoPopup"});
    EXPECT_EQ(released, BootsUID);

    // From the wearer's own screen both stand, but greyed: that screen offers them itself.
    const auto wearer = CPlayer::CharacterInventory().GetCharacter(WearerUID);
    // The same boots and the same actions, only with the wearer given as the hero whose screen
    // this is. That one argument hides the wearer line and greys both buttons, while growth stays
    // available.
    Card()->Open(boots, wearer, [&](int64_t uid) { released = uid; }, [](int64_t) {}, nullptr, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ReleaseButton", "seconds 0.5"});
    EXPECT_FALSE(Shown("Wearer")) << "its screen shows the wearer already";
    EXPECT_TRUE(Shown("ChangeButton"));
    // The two answers are joined with "or" under EXPECT_FALSE, so either button being pressable is
    // enough to fail.
    EXPECT_FALSE(interactable("ChangeButton") || interactable("ReleaseButton"));
    EXPECT_TRUE(interactable("EnchantButton"));

    // A piece nobody wears shows them greyed too, and its growth is offered.
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, nullptr, nullptr, nullptr, true);
    // The buttons are waited for although they are greyed, since a piece nobody wears keeps them
    // in sight and only stops them from being pressed.
    Play({"wait CUIItemInfoPopup/ItemCard/ReleaseButton", "seconds 0.2"});
    EXPECT_FALSE(interactable("ChangeButton") || interactable("ReleaseButton"));
    EXPECT_TRUE(Shown("EnchantButton"));
    EXPECT_FALSE(Shown("GemEquipButton"));
}

TEST_F(ItemCardTest, TheReleasedPopupCentresItsFirstRowForTheNextCard) {
    Card()->OpenTemplet(7400201, false);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    // The handle is taken while the popup is open and read again after it has closed, so the test
    // relies on the popup keeping its nodes when it closes.
    const auto row = Card()->GetNode()->GetComponentInChildren<RowLayoutGroup>();
    ASSERT_TRUE(row);
    // Moves the row away from the centre on purpose. Without this the final check would pass even
    // if closing the popup did nothing to the alignment.
    row->SetChildAlignment(Alignment::UpperLeft);
    Card()->Close();
    Play({"gone CUIItemInfoPopup"});
    EXPECT_EQ(row->ChildAlignment(), Alignment::MiddleCenter);
}

TEST_F(ItemCardTest, ACardAskedForWhileItClosesStaysUpWithTheNewThing) {
    Card()->OpenTemplet(7400201, false);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.5"});
    // Close and the next opening follow each other with no frame in between, so the new card is
    // asked for while the old one is still on its way out.
    Card()->Close();
    Card()->OpenTemplet(7400006, false);
    // The full second gives the interrupted closing time to run to its end. If it still took
    // effect, the popup would be gone by then or show the old name.
    Play({"seconds 1", "expect CUIItemInfoPopup/ItemCard/ItemName " + GetML("ITEM_7400006_NAME")});
    EXPECT_TRUE(Card()->IsOpen);
}

// Which buttons each way of opening the card leaves, as the card decides them before any host adjusts them.
TEST_F(ItemCardTest, EachOpeningLeavesTheButtonsOfItsKind) {
    // Adds one item for each rule the fixture's items do not cover: a material that merges, a
    // ticket that sells and a gift that can do neither until its hero's trust is full. UIDs 60 to
    // 62 are used in the table below.
    CPlayer::ItemInventory().CreateItems({Item(60, 7500111, 12), Item(61, 30001, 2), Item(62, 7400204, 1)});
    // Looks the component up at each call, because the cases are written before the popup has been
    // opened for the first time and the node may not exist yet.
    const auto tooltip = [] {
        return Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    };
    // A case is a way to open the card and two lists of button names. Names in neither list are
    // not checked, so a case states only what it is about.
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<const char*> shown, hidden;
    };
    // The lambdas are only stored here and run later in the loop. They call the card component
    // directly, so the popup, as a host, has no chance to adjust the buttons in between.
    const std::vector<Case> cases = {
        {"an owned material by its UID offers its merge in the lobby",
         [&] { tooltip()->Open(int64_t(60), true, false); },
         {"MergeButton"},
         {"UseButton", "ChangeButton", "EnchantButton"}},
        {"a sweep ticket sells only with the button flag",
         [&] { tooltip()->Open(int64_t(61), true, false); },
         {"UseButton"},
         {"MergeButton"}},
        {"without the flag the sale is not offered",
         [&] { tooltip()->Open(int64_t(61), false, false); },
         {},
         {"UseButton"}},
        {"a record hides what acts on a piece",
         [&] { tooltip()->OpenTempletID(7400006, true); },
         {},
         {"ChangeButton", "ReleaseButton", "EnchantButton", "LockButton", "ResetButton"}},
        {"an owned piece by its UID keeps its buttons whatever the flag",
         [&] { tooltip()->Open(BladeUID, false, true); },
         {"ChangeButton", "ReleaseButton", "EnchantButton", "LockButton"},
         {"UseButton", "MergeButton"}},
        {"the most trusted's gift keeps its row, without a sale, until its hero's trust is full",
         [&] { tooltip()->Open(int64_t(62), true, false); },
         {"ItemButtons"},
         {"UseButton", "MergeButton"}},
        {"a skill book that is neither used nor sold here has no row",
         [&] { tooltip()->Open(BookUID, true, false); },
         {},
         {"ItemButtons"}},
        {"the change view offers no merge and keeps the lock",
         [&] { tooltip()->OpenChangeEquipment(0, BladeUID, true); },
         {"LockButton"},
         {"MergeButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the card back on the skill book's record before each case. This makes sure the node
        // is there and keeps buttons left by the previous case from passing for those of the next.
        Card()->OpenTemplet(7400201, false);
        c.open();
        Play({"seconds 0.2"});
        for (const char* button : c.shown) EXPECT_TRUE(Shown(button)) << button;
        for (const char* button : c.hidden) EXPECT_FALSE(Shown(button)) << button;
    }
}

TEST_F(ItemCardTest, APieceRewardShowsAPieceCardWithItsCount) {
    Card()->Open(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, 2000001, 15));
    // MainValue2 must read 15, the count handed to the entry above, while MainValue1 names the
    // kind of thing. This card comes from a hero id and not from an item record.
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.5",
          "expect CUIItemInfoPopup/ItemCard/MainValue1 " + GetML("SYS_ITS_MATERIAL_CHAR_CLASS"),
          "expect CUIItemInfoPopup/ItemCard/MainValue2 15"});
    EXPECT_TRUE(Shown("Other"));
    EXPECT_FALSE(Shown("ItemButtons")) << "nothing to do with a reward";

    // The face lies on the plate of the hero's basic star, in a piece's frame or a break piece's; three stars is rare.
    struct Case {
        UI_REWARD_ITEM_TYPE Type;
        int Hero, Star;
    };
    using enum UI_REWARD_ITEM_TYPE;
    // Hero 2000001 has a basic star of 3 and so needs plate 3 and the rare mark in a piece's
    // frame. Hero 2820001 has 2, so plate 2, no rare mark and the frame of a break piece.
    for (const Case c : {Case{UIT_CHARACTER_PIECE, 2000001, 3}, Case{UIT_CHARACTER_BREAK_PIECE, 2820001, 2}}) {
        // The popup is closed and waited out before each round, so that the wait for "Piece" below
        // is met by the new card and not by the one before.
        Card()->Close();
        Play({"gone CUIItemInfoPopup"});
        Card()->Open(CUIDisplayItem::OfType(c.Type, c.Hero, 15));
        Play({"wait CUIItemInfoPopup/ItemCard/Piece", "seconds 0.3",
              "shot piece_card_" + std::to_string(c.Hero) + ".png"});
        const bool broken = c.Type == UIT_CHARACTER_BREAK_PIECE;
        // Goes through all five plates and not just the right one, so a plate left lit from the
        // previous hero fails as well.
        for (int star = 1; star <= 5; ++star)
            EXPECT_EQ(Shown("PieceGrade" + std::to_string(star)), star == c.Star) << c.Hero << " plate " << star;
        EXPECT_EQ(Shown("PieceRare"), c.Star == 3) << c.Hero;
        EXPECT_EQ(Shown("PieceFront"), !broken) << c.Hero;
        EXPECT_EQ(Shown("BreakPieceFront"), broken) << c.Hero;
        EXPECT_FALSE(Shown("Wearer")) << "the face is in the picture's place";
    }
    Card()->Close();
    Play({"gone CUIItemInfoPopup"});
    Card()->Open(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, 21101, 1));
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.3"});
    // The same popup has just shown two hero pieces, so this also checks that the plate is put
    // away for an ordinary item.
    EXPECT_FALSE(Shown("Piece")) << "an item's card has no plate";
}

TEST_F(ItemCardTest, ThePublicPieceAndEventPointCardsNameTheirKindAndCount) {
    // The public piece belongs to no hero, so the call takes only a count; name and kind are fixed
    // texts, and the 12 has to arrive in MainValue2.
    Card()->OpenPublicPiece(12);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.5",
          "expect CUIItemInfoPopup/ItemCard/ItemName " + GetML("SYS_CHARACTER_PIECE_COMMON_NAME"),
          "expect CUIItemInfoPopup/ItemCard/MainValue1 " + GetML("SYS_ITS_MATERIAL_CHAR_CLASS"),
          "expect CUIItemInfoPopup/ItemCard/MainValue2 12", "shot public_piece_card.png"});
    EXPECT_FALSE(Shown("ItemButtons"));
    Card()->Close();
    Play({"gone CUIItemInfoPopup"});

    // No points held: the count line goes.
    Card()->OpenEventGame(
        CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_EVENT_GAME_POINT, int(EVENT_GAME_TYPE::EGT_GLOBAL), 0));
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.5",
          "expect CUIItemInfoPopup/ItemCard/ItemName " + GetML("SYS_EVENT_ASSET_03_NAME")});
    // With a count of 0 the whole second line is hidden, not shown with a zero. The public piece
    // before it had that line filled with 12.
    EXPECT_FALSE(Shown("Main2"));
}

TEST_F(ItemCardTest, TheAdvertCountOffersTheViewsLeftAndCancelAnswersNothing) {
    const auto inventory = Ui().GetUI<CUIInventory>();
    inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
    Play({"wait CUIInventory/ItemGrid", "seconds 0.5"});
    // The use popup is a node inside the inventory window, not a window of its own, so the
    // inventory has to be open before the component can be fetched.
    const auto popup = Node::FindAnywhere("CUIInventory/UsePopup", true)->GetComponent<CUIItemUsePopup>();
    // The call returns at once with a result that is completed later. The test keeps it while the
    // player's taps are played, and reads it after the cancel.
    const auto result = popup->AdRewardOpen(1);
    Play({"wait CUIInventory/UsePopup/UseConfirm", "seconds 0.5", "expect CUIInventory/UsePopup/UseCount 5"});
    EXPECT_EQ(popup->MaxCount(), 5) << "five views a day, none taken";
    EXPECT_TRUE(Node::FindAnywhere("CUIInventory/UsePopup/AdRewards/AdReward2", true)->IsActiveInTree())
        << "the stamina and the gold of five views";
    // Going down to one view also refreshes the preview: the second reward, the gold, comes only
    // with the fifth view and has to vanish with the lower count.
    Play({"tap CUIInventory/UsePopup/MinCount", "expect CUIInventory/UsePopup/UseCount 1"});
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/UsePopup/AdRewards/AdReward2", true)->IsActiveInTree())
        << "one view gives stamina alone";
    Play({"tap CUIInventory/UsePopup/UseCancel"});
    // Cancel completes the result with 0 and does not leave it open, so a host waiting for it goes
    // on and can tell that nothing was chosen. The count stood at 1 when cancel was tapped, so
    // that value must not leak out.
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, 0);
}

TEST_F(ItemCardTest, TheBuyCountStopsAtWhatCanBePaidAndLeftAndNamesTheCrystalsForTheWholeCount) {
    // The paid crystals are set to none and the free ones to 1000, so the whole purse is known and
    // the free kind alone has to be enough to pay.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 1000);
    CShopProductData product;
    product.ProductID = 7800022;  // 50 crystals each, three a day
    product.Templet = ProductTables::Instance().GetProductTemplet(product.ProductID);
    ASSERT_TRUE(product.Templet);
    // One of the day's three has been bought, which leaves two. The purse would pay for 1000 / 50
    // = 20, so the smaller number, 2, becomes the most that can be chosen.
    product.BuyCount = 1;

    const auto inventory = Ui().GetUI<CUIInventory>();
    inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
    Play({"wait CUIInventory/ItemGrid", "seconds 0.5"});
    const auto popup = Node::FindAnywhere("CUIInventory/UsePopup", true)->GetComponent<CUIItemUsePopup>();
    // Reads a text below the popup without checking that the node exists, so it is only for paths
    // that are part of the popup's fixed layout.
    const auto text = [](std::string_view path) {
        return Node::FindAnywhere(std::string("CUIInventory/UsePopup/") + std::string(path), true)
            ->GetComponent<Text>()
            ->GetText();
    };
    // The second argument decides where the count starts: true opens at the most, here 2, and
    // false opens at one, as used further down.
    const auto result = popup->Open(product, true);
    Play({"wait CUIInventory/UsePopup/BuyConfirm", "seconds 0.5"});
    EXPECT_EQ(popup->MaxCount(), 2) << "twenty could be paid for, but two of the three are left";
    EXPECT_EQ(popup->UseCount(), 2) << "it opens at the most";
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/UsePopup/UseConfirm", true)->IsActiveInTree())
        << "a purchase is confirmed on the button that names its price";
    // Two at 50 each make 100. The button's price and the warning below it are both checked,
    // because both have to follow the count and not the price of one.
    EXPECT_EQ(text("UsePrice/UsePriceText"), CUtilUI::GetNumberText(100));
    EXPECT_EQ(text("UseDesc2"), CUtilUI::GetUseCristalDesc(100, GetML("SYS_PRODUCT_BUY_MSG")));
    EXPECT_TRUE(Node::FindAnywhere("CUIInventory/UsePopup/AdRewards/AdReward1", true)->IsActiveInTree())
        << "what one purchase gives";
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/UsePopup/AdRewards/AdReward2", true)->IsActiveInTree());

    // At 2 the plus has no room and leaves the count as it is, then the minus brings it to 1. Had
    // the plus gone on to 3, the count would now be 2.
    Play({"tap CUIInventory/UsePopup/PlusCount", "tap CUIInventory/UsePopup/MinusCount"});
    EXPECT_EQ(popup->UseCount(), 1) << "plus stops at the most";
    EXPECT_EQ(text("UsePrice/UsePriceText"), CUtilUI::GetNumberText(50));
    EXPECT_EQ(text("UseDesc2"), CUtilUI::GetUseCristalDesc(50, GetML("SYS_PRODUCT_BUY_MSG")))
        << "the warning follows the count";
    // A bag without room refuses the purchase with its notice, and the count stays chosen.
    const auto slots = [](int count) {
        // Sets the size of both gear bags, so a purchase finds no room in either with 0 and enough
        // with 100. The entries are assigned anew and not merely inserted, or the second call
        // would leave the first size standing.
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto held = MakeShared<CSlotData>(type);
            held->CurrentSlotCount = count;
            CPlayer::SlotCountDic.insert_or_assign(type, held);
        }
    };
    slots(0);
    Play({"tap CUIInventory/UsePopup/BuyConfirm", "wait CUIMessageBox/No"});
    // The refused purchase must leave the result open and the count at 1, so the player can make
    // room and confirm the same choice again.
    EXPECT_FALSE(result->IsDone);
    EXPECT_EQ(popup->UseCount(), 1);
    Play({"tap CUIMessageBox/No", "gone CUIMessageBox"});
    slots(100);
    Play({"tap CUIInventory/UsePopup/BuyConfirm"});
    ASSERT_TRUE(result->IsDone);
    // The value is the confirmed count, not the price, and comes from the same opening that was
    // refused a moment before.
    EXPECT_EQ(result->Value, 1);

    // Without a limit only the purse bounds the count, and it starts at one when asked.
    product.ProductID = 7800021;
    // The product is changed in place, so the record has to be fetched again for the new id; the
    // old one would keep its price and daily limit.
    product.Templet = ProductTables::Instance().GetProductTemplet(product.ProductID);
    product.BuyCount = 0;
    popup->Open(product, false);
    Play({"wait CUIInventory/UsePopup/BuyConfirm", "seconds 0.5"});
    // With no limit only the purse counts: 1000 / 20 = 50. The crystals are still 1000 here, as
    // confirming only reports a count and pays nothing.
    EXPECT_EQ(popup->MaxCount(), 50) << "a thousand crystals at twenty, with no limit";
    EXPECT_EQ(popup->UseCount(), 1);
    // Ends this opening before the popup is used again for the next product.
    popup->OnClickCancel();

    // With the day's three bought the most is none: the count still reads 1, any press of the count brings it to
    // 0, and the host decides what a confirmed count means.
    product.ProductID = 7800022;
    product.Templet = ProductTables::Instance().GetProductTemplet(product.ProductID);
    product.BuyCount = 3;
    const auto none = popup->Open(product, true);
    Play({"wait CUIInventory/UsePopup/BuyConfirm", "seconds 0.5", "expect CUIInventory/UsePopup/UseCount 1"});
    // All three of the day's purchases are used up, so 3 - 3 = 0 is the bound although the purse
    // could pay for more.
    EXPECT_EQ(popup->MaxCount(), 0);
    Play({"tap CUIInventory/UsePopup/PlusCount", "expect CUIInventory/UsePopup/UseCount 0"});
    popup->OnClickConfirm();
    ASSERT_TRUE(none->IsDone);
    // The confirmed value is 0, the same number that a cancel gives in the advert test. A host has
    // to treat 0 as "buy nothing" in both cases.
    EXPECT_EQ(none->Value, 0);
}

TEST_F(ItemCardTest, WhereToFindListsOneEntryForEachPlaceAndNoneForTheLicence) {
    // The entries are computed by a static function, so the places and their locks can be checked
    // without opening the popup.
    const auto entries = CUIItemShortcutDetailPopup::EntriesOf(7400201, REWARD_ITEM_TYPE::RIT_ITEM);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].IsLock) << "the shop is open from the start";
    EXPECT_FALSE(entries[1].IsLock) << "missions are never locked";
    EXPECT_TRUE(CUIItemShortcutDetailPopup::EntriesOf(7400101, REWARD_ITEM_TYPE::RIT_ITEM).empty())
        << "a gem names no place";

    // The looping floors of the remains are named one by one, from the weekly reward that holds the ticket.
    const auto floors = CUIItemShortcutDetailPopup::EntriesOf(1000007, REWARD_ITEM_TYPE::RIT_ITEM);
    // Checked first because the loop below would pass without a single check on an empty list.
    ASSERT_FALSE(floors.empty());
    // An entry's Value is the id of the floor's record. It is looked up again in the remains
    // tables, to see that the floor is a looping one and that the entry carries that floor's own
    // name.
    for (const auto& floor : floors) {
        const auto record = RemainsTables::Instance().GetPveRemainsTemplet(floor.Value);
        ASSERT_TRUE(record) << floor.Value;
        EXPECT_EQ(record->FloorType, FLOOR_TYPE::FT_LOOP);
        EXPECT_EQ(floor.Name, GetML(record->NameIDSymbol));
    }
    // The loop shows that each entry is a looping floor; the equal count shows that the list is as
    // long as the table's own set of them.
    EXPECT_EQ(floors.size(), RemainsTables::Instance().GetAllPveRemainArea(FLOOR_TYPE::FT_LOOP).size());

    const auto popup = Ui().GetUI<CUIItemShortcutDetailPopup>();
    // With no item there is nothing to list, and the result comes back already completed. A host
    // that waits for it is then not left hanging on a popup that has nothing to show.
    EXPECT_TRUE(popup->Open(0, REWARD_ITEM_TYPE::RIT_ITEM)->IsDone) << "nothing to show ends at once";
    const auto result = popup->Open(7400201, REWARD_ITEM_TYPE::RIT_ITEM);
    Play({"wait CUIItemShortcutDetailPopup/ShortcutList", "seconds 0.5"});
    // With entries to show, the result stays open until the popup is closed, which is what the two
    // checks around OnClickClose tell apart.
    EXPECT_FALSE(result->IsDone);
    popup->OnClickClose();
    Play({"seconds 0.5"});
    EXPECT_TRUE(result->IsDone);
}

TEST_F(ItemCardTest, GoingToAPlaceClosesEveryPopupOverTheScreen) {
    // A reward preview, the item's card over it, and where to find the item over both.
    Ui().GetUI<CUIItemRewardPopup>()->Open(
        CUIItemRewardPopupDataBuilder()
            .SetDisplayItems({CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, 7400201, 1)})
            .Build());
    // The card is opened by tapping the reward's slot, as a player would, so it lies over the
    // reward preview. The shortcut popup is then opened by code on top of both.
    Play({"wait CUIItemRewardPopup/Slot1", "tap CUIItemRewardPopup/Slot1", "wait CUIItemInfoPopup"});
    Ui().GetUI<CUIItemShortcutDetailPopup>()->Open(7400201, REWARD_ITEM_TYPE::RIT_ITEM);
    Play({"wait CUIItemShortcutDetailPopup/ShortcutMove[1]", "tap CUIItemShortcutDetailPopup/ShortcutMove[1]",
          "seconds 1"});
    // The popups are asked for by name through the manager, so none of them is fetched or created
    // just by being checked.
    for (const char* popup : {"CUIItemShortcutDetailPopup", "CUIItemInfoPopup", "CUIItemRewardPopup"})
        EXPECT_FALSE(CUIManager::Instance().IsOpen(popup)) << popup;
}

TEST_F(ItemCardTest, AClosedCardLeavesItsHostsScreenAndComesBackWithTheNextItem) {
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    const auto card = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    ASSERT_TRUE(card);
    // Closes the card component only and not the popup around it. This is what a window with a
    // card built into it does, and the popup stays up as the host here.
    card->Close();
    EXPECT_FALSE(card->IsOpen()) << "nothing of the blade stays in the host's window";
    // The UID goes back to 0 together with the view, so a later press cannot act on the blade that
    // is no longer shown.
    EXPECT_EQ(card->ItemUID(), 0);
    // Opening again needs no help from the host: the card turns itself back on and takes the book
    // by its UID.
    card->Open(BookUID, true, false);
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/MainValue2 40"});
    EXPECT_TRUE(card->IsOpen());
}

// An entry made from a stack that has since been spent shows the empty card, not the stack's record.
TEST_F(ItemCardTest, AnEntryOfAStackNoLongerHeldShowsTheEmptyCard) {
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    const auto card = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    // The entry is made while the stack is still held, so it keeps referring to that stack after
    // the stack has gone.
    const auto entry = CUIDisplayItem::OfItem(*CPlayer::ItemInventory().GetItem(BookUID));
    card->Open(entry, false, false);
    // The first opening proves that the entry works while the book is held. Without it the empty
    // card below could come from an entry that was wrong from the start.
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/MainValue2 40", "gone CUIItemInfoPopup/ItemCard/Empty"});
    CPlayer::ItemInventory().RemoveItem(BookUID);
    // Exactly the same entry as before; only the bag has changed. The card has to ask the bag
    // again at each opening and not rely on what the entry was made from.
    card->Open(entry, false, false);
    Play({"seconds 0.2", "wait CUIItemInfoPopup/ItemCard/Empty"});
    EXPECT_FALSE(Shown("ItemButtons"));
}

TEST_F(ItemCardTest, ARewardWithFixedOptionsShowsThemInFullAndOneWithoutShowsTheLikelyStats) {
    // Both rewards are the same piece, record 7400006, and differ only in the expansion id. An id
    // of 0 means that no options are fixed for the reward.
    const auto reward = [](int expansionID) {
        auto item = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, 7400006, 1);
        item->m_bSimpleEquipItem = true;
        item->m_RewardGroupExpansionID = expansionID;
        return item;
    };
    Card()->Open(reward(7400391));
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.2"});
    EXPECT_TRUE(Shown("SubStat1"));
    EXPECT_TRUE(Shown("SubStat2"));
    // The third row is checked to be hidden, which together with the two before it fixes the
    // number of sub options at two.
    EXPECT_FALSE(Shown("SubStat3")) << "two sub options are fixed";
    EXPECT_FALSE(Shown("RandomSubStats")) << "nothing is left to chance";
    EXPECT_TRUE(Shown("MainStat1"));
    EXPECT_FALSE(Shown("MainStat2"));

    // Opened over the previous card without closing it, so the two sub stat rows shown there must
    // be taken away and replaced by the general line.
    Card()->Open(reward(0));
    Play({"seconds 0.2"});
    EXPECT_TRUE(Shown("RandomSubStats")) << "without fixed options the sub stats are only told by the grade";
    EXPECT_FALSE(Shown("SubStat1"));
}

TEST_F(ItemCardTest, LookingInTheBagOffersAHeldChoiceBoxThatGivesTheThingAndSaysSoWhenNoneDoes) {
    constexpr int64_t BoxUID = 30;
    constexpr int BoxGives = 7400001;  // one of the choices of the sample choice box
    // Plays one complete look into the bag. Messages from the call before are closed first, as the
    // expected notice could otherwise be met by an old one. The check button is asked for after
    // OpenTemplet, since it is the caller's addition to a card that is already open.
    const auto lookIn = [this](int templetID) {
        CUIMessageBox::CloseMessages();
        Card()->OpenTemplet(templetID, true);
        Card()->ShowCheckInventory();
        Play({"wait CUIItemInfoPopup/ItemCard/CheckInventoryButton",
              "tap CUIItemInfoPopup/ItemCard/CheckInventoryButton", "seconds 0.2"});
    };
    // None of the fixture's items is a choice box that gives this piece, so the answer has to be
    // that nothing suitable is held.
    lookIn(BoxGives);
    Play({"expect CUIMessageBox \"" + GetML("SYS_MATERIAL_NOTICE_NOT_EXIST") + "\""});

    CPlayer::ItemInventory().CreateItems({Item(BoxUID, 7400302, 2)});
    // The box is in the bag by now but offers no such item. Holding a choice box is not enough;
    // the wanted thing has to be among its choices.
    lookIn(7400201);  // the box gives no skill book
    Play({"expect CUIMessageBox \"" + GetML("SYS_MATERIAL_NOTICE_NOT_EXIST") + "\""});

    lookIn(BoxGives);
    Play({"expect CUIMessageBox \"" + GetML("SYS_MATERIAL_NOTICE_POPUP_DESC") + "\"", "tap CUIMessageBox/Yes",
          "wait CUIInventory"});
    // The inventory must select the box, UID 30, and not the thing that was looked for, because
    // the box is what the player has to open.
    EXPECT_EQ(Ui().GetUI<CUIInventory>()->SelectedUID(), BoxUID) << "the bag opens on the box";
}

}  // namespace

// Runs one table of cards through a common set of checks, with a different opening function for
// each kind. The fixture can be used out here because its unnamed namespace belongs to this same
// source file.
TEST_F(ItemCardTest, EachKindOfRewardThatIsNotAnItemHasACardOfItsOwn) {
    using enum UI_REWARD_ITEM_TYPE;
    // An empty label or value means that nothing may be seen in that place, because the reading
    // function below returns an empty text for a hidden node as well. A case with an empty string
    // is therefore still a real check.
    struct Case {
        std::function<void(CUIItemInfoPopup&)> open;
        std::string title, label1, label2, value2;
        bool preview = false;
    };
    // The functions take the popup as a parameter and capture nothing, so the table can be built
    // before any card is open.
    const Case cases[] = {
        {[](CUIItemInfoPopup& card) { card.OpenCostume(7200101); }, GetML("COSTUME_7200101_NAME"),
         GetML("SYS_PGT_COSTUME"), "", "", true},
        // A buff's count is the hours it lasts.
        {[](CUIItemInfoPopup& card) { card.OpenBuff(CUIDisplayItem::OfType(UIT_BUFF, 49, 24)); },
         GetML("SYS_RETURN_UESER_BUFF_EXP"), GetML("SYS_IT_BUFF"), GetML("SYS_TOOLTIP_REWARD_DATE"),
         CUtilUI::GetRemainTimeText(TimeSpan::FromHours(24))},
        {[](CUIItemInfoPopup& card) { card.OpenUserFrame(8300002); }, GetML("Verdant"), GetML("SYS_PGT_FRAME"), "", ""},
        {[](CUIItemInfoPopup& card) {
             card.OpenAdventureLicenseTitle(CUIDisplayItem::OfType(UIT_USER_TITLE, 7987301, 1));
         },
         GetML("TITLE_7987301"), GetML("SYS_ADVENTURE_NICKNAME"), "", ""},
        // A stacking thing of the board reads as held from the board, as given from a reward.
        {[](CUIItemInfoPopup& card) {
             card.OpenInfiltrateItem(CUIDisplayItem::OfType(UIT_AT_IRREGULAR_ITEM, 101, 2), 0, true);
         },
         GetML("INFILTRATE_ITEM_101_NAME"), GetML("SYS_IIT_SATELLITE"), GetML("SYS_ITEM_TOOLTIP_COUNT"), "2"},
        {[](CUIItemInfoPopup& card) {
             card.OpenInfiltrateItem(CUIDisplayItem::OfType(UIT_AT_IRREGULAR_ITEM, 101, 1200), 0, false);
         },
         GetML("INFILTRATE_ITEM_101_NAME"), GetML("SYS_IIT_SATELLITE"), GetML("SYS_ITEM_TOOLTIP_REWARDCOUNT"), "1200"},
        // One that does not stack has no count at all.
        {[](CUIItemInfoPopup& card) {
             card.OpenInfiltrateItem(CUIDisplayItem::OfType(UIT_AT_IRREGULAR_ITEM, 201, 1), 0, true);
         },
         GetML("INFILTRATE_ITEM_201_NAME"), GetML("SYS_IIT_IMMUNE_ELEMENT"), "", ""},
        // A ticket with none to give shows no count label.
        {[](CUIItemInfoPopup& card) { card.OpenTicket(CUIDisplayItem::OfType(UIT_TICKET_GOLD, 0, 0)); },
         CUtilUI::GetTicketName(TICKET_TYPE::TICKET_GOLD), GetML("SYS_IT_TICKET"), "", "0"},
        // An early-clear credit reads as "at least", without a thousands separator; an empty gold box as a draw.
        {[](CUIItemInfoPopup& card) {
             card.Open(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::EARLY_CLAER_CREDIT, 1500, false, true));
         },
         CUtilUI::GetAssetName(UI_ASSET_TYPE::EARLY_CLAER_CREDIT), GetML("SYS_DISC_ASSET"),
         GetML("SYS_ITEM_TOOLTIP_REWARDCOUNT"), "1500~"},
        {[](CUIItemInfoPopup& card) { card.Open(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::KILL_GOLD_BOX_CREDIT, 0)); },
         CUtilUI::GetAssetName(UI_ASSET_TYPE::KILL_GOLD_BOX_CREDIT), GetML("SYS_DISC_ASSET"), "",
         GetML("SYS_PGT_RANDOMPICK")},
    };
    // Returns the text only when the node is active in the tree. A text left over in a hidden line
    // thus reads as empty, which is right here since the player does not see it.
    const auto text = [](const std::string& name) {
        const auto node = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/" + name, true);
        return node && node->IsActiveInTree() ? node->GetComponent<Text>()->GetText() : std::string();
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.open(*Card());
        // The number follows the order of the table, so the first case writes other_card_0.png.
        // Moving a row changes the names of the pictures after it.
        const std::string shot = Format("shot other_card_{0}.png", index++);
        Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.3", shot});
        EXPECT_EQ(text("ItemName"), c.title);
        EXPECT_EQ(text("Main1"), c.label1);
        EXPECT_EQ(text("Main2"), c.label2);
        EXPECT_EQ(text("MainValue2"), c.value2);
        EXPECT_TRUE(Shown("Other"));
        EXPECT_FALSE(Shown("Empty"));
        // Only the costume has this set, so for the rest the line checks that its preview button
        // has not stayed behind.
        EXPECT_EQ(Shown("PreviewButton"), c.preview);
        EXPECT_FALSE(Shown("UseButton"));
        EXPECT_FALSE(Shown("LockButton"));
        // Each card is closed and waited out, so that the next wait for ItemName is met by a newly
        // opened popup.
        Card()->Close();
        Play({"gone CUIItemInfoPopup"});
    }

    // A ticket has no item record: its picture is the fixed icon of the reward it stands for.
    Card()->OpenTicket(CUIDisplayItem::OfType(UIT_TICKET_GOLD, 0, 3));
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    const std::string icon = CUtilUI::GetFixedRewardIconName(UIT_TICKET_GOLD);
    const auto picture = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/Picture", true);
    ASSERT_TRUE(picture);
    // The picture node may hold several images, such as a frame and the icon, so one of them with
    // the right sprite is enough. Hidden images and those without a sprite are passed over before
    // the name is read.
    EXPECT_TRUE(std::ranges::any_of(picture->GetComponentsInChildren<Image>(), [&](const Handle<Image>& image) {
        return image->GetNode()->IsActiveInTree() && image->GetSprite() && image->GetSprite()->Name() == icon;
    })) << icon;
    Card()->Close();
}

TEST_F(ItemCardTest, AnUnknownCostumeOrFrameShowsTheEmptyCardAndAnUnknownBuffChangesNothing) {
    // The two ids have no record. Both openings are kept as functions so that they go through the
    // same checks, and in both the normal part of the card has to be hidden and not left half
    // filled.
    for (const auto& open : std::vector<std::function<void()>>{[this] { Card()->OpenCostume(7299999); },
                                                               [this] { Card()->OpenUserFrame(8399999); }}) {
        open();
        Play({"wait CUIItemInfoPopup/ItemCard/Empty", "seconds 0.3"});
        EXPECT_FALSE(Shown("Card"));
        EXPECT_FALSE(Shown("PreviewButton"));
    }
    // Puts a known costume on the card first, so there is something to see unchanged after the
    // failed buff.
    Card()->OpenCostume(7200101);
    Play({"wait CUIItemInfoPopup/ItemCard/PreviewButton", "seconds 0.3"});
    // A buff without a record is an error in the tables, and leaves the card as it stood.
    Card()->OpenBuff(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_BUFF, 4999, 1));
    // Collects what is logged while the frames run, so that the expected error can be counted and
    // its text compared here.
    std::vector<std::string> logged;
    int frames = 0;
    // The condition counts its own calls and turns true at the eleventh, which simply lets some
    // frames pass. It also gives a repeated error the chance to show up.
    EXPECT_TRUE(StepUntil([&] { return ++frames > 10; }, &logged));
    // Exactly one message: none would mean that the broken table entry went unnoticed, more that
    // the card tries again in each frame.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged.front(), testing::HasSubstr("Not found buffSystemTemplet : GroupID : 4999"));
    Play({"seconds 0.3", "expect CUIItemInfoPopup/ItemCard/ItemName " + GetML("COSTUME_7200101_NAME")});
}

TEST_F(ItemCardTest, ACostumesPreviewTriesItOnItsHero) {
    Card()->OpenCostume(7200101);
    // The tap must both open the preview window and close the popup, so the card does not lie over
    // the hero who tries the costume on.
    Play({"wait CUIItemInfoPopup/ItemCard/PreviewButton", "seconds 0.3", "tap CUIItemInfoPopup/ItemCard/PreviewButton",
          "wait CUICostumePreviewMain", "gone CUIItemInfoPopup"});
}

TEST_F(ItemCardTest, ACardToCraftFromAnswersItsConfirmAndCancelInPlaceOfItsButtons) {
    const Shared<CItem> blade = CPlayer::ItemInventory().GetItem(BladeUID);
    Card()->Open(blade, nullptr, true, true);
    const auto tooltip = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    std::vector<bool> answers;
    // The callback takes true for confirm and false for cancel. All answers are kept in a list, so
    // an answer too many or in the wrong order would be seen.
    tooltip->SetCustomCraft(blade, [&](bool confirm) { answers.push_back(confirm); });
    Play({"wait CUIItemInfoPopup/ItemCard/CraftConfirm", "seconds 0.3"});
    EXPECT_FALSE(Shown("ItemButtons"));
    EXPECT_FALSE(Shown("LockButton")) << "a piece not yet made cannot be locked";
    // Gives both gear bags the same number of places and replaces any earlier entry, so it can be
    // called once to fill the bag and once to make room.
    const auto slots = [](int count) {
        for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
            auto held = MakeShared<CSlotData>(type);
            held->CurrentSlotCount = count;
            CPlayer::SlotCountDic.insert_or_assign(type, held);
        }
    };
    // No piece is made into a full bag: the bag's notice answers instead.
    slots(0);
    Play({"expect CUIItemInfoPopup/ItemCard/CraftCount \"" + GetML("SYS_CRAFT_DETAILS_CONFIRM", 1, 1) + "\"",
          "tap CUIItemInfoPopup/ItemCard/CraftConfirm", "wait CUIMessageBox/No", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    // The full bag stops the confirm before the host hears of it, so the host need not check for
    // room itself.
    EXPECT_TRUE(answers.empty());
    slots(50);
    // Both buttons are tapped in one go. That works because the card stays as it is after a
    // confirm and leaves it to the host to close it.
    Play({"tap CUIItemInfoPopup/ItemCard/CraftConfirm", "tap CUIItemInfoPopup/ItemCard/CraftCancel"});
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Any other opening of the card gives its buttons back.
    Card()->Open(blade, nullptr, true, true);
    Play({"seconds 0.3"});
    // The craft view is a state of the card and not of the item: the same blade is shown, and
    // opening it normally has to bring the usual buttons back.
    EXPECT_FALSE(Shown("CustomCraft"));
    EXPECT_TRUE(Shown("ItemButtons"));
}

TEST_F(ItemCardTest, ARandomRewardNamesEachSetEffectItMayCarryAndSkipsTheEmptyEntries) {
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, false, false);
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName"});
    const auto card = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    // An entry of 0 names nothing; an unknown one counts without a picture.
    card->OpenRewardView(Symbol("SYS_RECEIVED_REWARD"), "TI_Item_Weapon", 7400006, 7400006, {1, 0, 999999});
    // The first entry is a known set, so it gets a name and a picture. The entries 0 and 999999
    // after it must bring no picture, and neither may stop the row as a whole from being shown.
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/RewardSetOptionName1 \"" + GetML("ITEM_SET_WARDEN") + "\""});
    EXPECT_TRUE(Shown("RewardSetOptions"));
    EXPECT_TRUE(Shown("RewardSetOptionIcon1"));
    EXPECT_FALSE(Shown("RewardSetOptionIcon2"));
    EXPECT_FALSE(Shown("RewardSetOptionIcon3"));
    EXPECT_FALSE(Shown("RewardSetOptionName3"));

    card->OpenRewardView(Symbol("SYS_RECEIVED_REWARD"), "TI_Item_Weapon", 7400006, 7400006, {});
    Play({"seconds 0.2"});
    EXPECT_FALSE(Shown("RewardSetOptions")) << "a reward without set effects has no row for them";
    // With a picture of its own, the reward's thumbnail names the stars it may come with.
    card->OpenRewardView(Symbol("SYS_RECEIVED_REWARD"), "TI_Item_Weapon", 7400001, 7400006, {});
    // Two different records are given here, a five-star piece first, and the thumbnail reads
    // "5~6". The calls above passed the same record twice.
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/Picture 5~6"});
    // Any other card leaves the row hidden.
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, false, false);
    Play({"seconds 0.2"});
    EXPECT_FALSE(Shown("RewardSetOptions"));
}

TEST_F(ItemCardTest, AGemNotOwnedShowsWhatItMayGiveAndTheEmptyCardKeepsNothingOfTheLastOne) {
    // The sample's red gem of the highest grade is not in the bag: its card shows the stat its option group gives.
    Card()->OpenTemplet(7300009, false);
    // The gem is opened by its record, so no rolled value exists and the single stat has to come
    // from the option group. MainStat2 is checked next because a gem gives only one.
    Play({"wait CUIItemInfoPopup/ItemCard/MainStat1",
          "expect CUIItemInfoPopup/ItemCard/ItemKind \"" + GetML("SYS_IT_GEM") + "\""});
    EXPECT_FALSE(Shown("MainStat2"));

    const auto card = Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    // No item has the UID 9999, so the card turns empty while the gem's card is still up, and
    // whatever the gem filled in must be cleared.
    card->Open(int64_t(9999), true, true);
    Play({"seconds 0.2", "wait CUIItemInfoPopup/ItemCard/Empty"});
    const auto name = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/ItemName", true)->GetComponent<Text>();
    // The text itself is compared and not just its visibility, since the name node can stay in
    // place on an empty card.
    EXPECT_EQ(name->GetText(), "") << "the name of the gem stayed on the empty card";
    EXPECT_FALSE(Shown("Wearer"));
}

TEST_F(ItemCardTest, TheGrowthButtonsDotSaysWhetherTheHeldMaterialsCanGrowThePiece) {
    // The red dots are worked out by a manager of their own, which is set up before the first card
    // asks it.
    CRedDotManager::Instance().Initialize();
    // The dot counts as visible only when its node is active and its image is switched on, since
    // it can be turned off in either way. A missing node or image gives false.
    const auto dot = [] {
        const auto node = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/EnchantRedDot", true);
        const auto image = node ? node->GetComponent<Image>() : nullptr;
        return node && node->IsActiveInTree() && image && image->IsEnabled();
    };
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/EnchantButton", "seconds 0.2"});
    EXPECT_FALSE(dot()) << "no enchant material is held";

    CPlayer::ItemInventory().CreateItems({Item(50, 21101, 3)});
    // The card is opened again after the material has come into the bag, so that the dot is worked
    // out from the new stock.
    Card()->Open(CPlayer::ItemInventory().GetItem(BladeUID), nullptr, true, true);
    Play({"wait CUIItemInfoPopup/ItemCard/EnchantButton", "seconds 0.2"});
    EXPECT_TRUE(dot());
    // The material is still held, so only the disabled button can be the reason for the dot to go
    // out.
    Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>()->ToggleEnchantButton(false);
    EXPECT_FALSE(dot()) << "a growth that may not be pressed shows no dot";
}

TEST_F(ItemCardTest, AMaterialOffersItsMergeInTheLobbyOnly) {
    CPlayer::ItemInventory().CreateItems({Item(60, 7500111, 12)});
    // Opens the card and then offers the merge with an action that does nothing, so the two rounds
    // differ in the scene alone. The offer has to come after the opening, as it is made on the
    // card that is up.
    const auto open = [this] {
        Card()->Open(CPlayer::ItemInventory().GetItem(60), nullptr, true, false);
        Card()->OfferMerge([] {});
        Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.2"});
    };
    open();
    EXPECT_TRUE(Shown("MergeButton"));
    // The scene is set directly on the shared manager, without loading anything. It is put back to
    // the lobby at the end, so that whatever runs next does not find itself in a dungeon.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::DUNGEON;
    open();
    EXPECT_FALSE(Shown("MergeButton")) << "a card opened in battle offered a merge";
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
}

TEST_F(ItemCardTest, AMergeFromTheCardLeavesTheCardUnderTheMergeWindowAndTellsTheHostOfEachMerge) {
    CPlayer::ItemInventory().CreateItems({Item(60, 7500111, 12)});
    // Gives the player gold before the merge window opens, so the merge is not held up for want of
    // it.
    CPlayer::SetAssetList({{ASSET_TYPE::AT_GOLD, 100000}});
    int merged = 0;
    Card()->Open(CPlayer::ItemInventory().GetItem(60), nullptr, true, false);
    // The action counts its calls, so the check at the end can tell one report for one merge from
    // none or several.
    Card()->OfferMerge([&] { ++merged; });
    Play({"wait CUIItemInfoPopup/ItemCard/MergeButton", "seconds 0.3", "tap CUIItemInfoPopup/ItemCard/MergeButton",
          "wait CUIItemMerge/MergeConfirm", "seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIItemInfoPopup")) << "the card stays open under the merge window";
    // Dust merged into shards.
    const auto merge = Ui().GetUI<CUIItemMerge>();
    // Tab and slot are chosen through their handlers to settle what is merged, while the confirm
    // below is tapped for real.
    merge->OnClickTab(0);
    merge->OnClickSlot(0);
    // The reply has to be in place before the confirm is tapped, because the tap is what sends the
    // request. The four seconds after it leave time for the answer and for what the merge window
    // plays.
    Service.Answer("item/merge", "{}");
    Play({"seconds 0.3", "tap CUIItemMerge/MergeConfirm", "seconds 4"});
    EXPECT_EQ(merged, 1);
    EXPECT_TRUE(Ui().IsOpen("CUIItemInfoPopup"));
    // Closed from the top down: first the merge window, then the card that stayed open under it.
    merge->Close();
    Card()->Close();
    Play({"gone CUIItemInfoPopup"});
}

TEST_F(ItemCardTest, ABoxThatGivesALobbyBackgroundShowsTheBackgroundOnItsCard) {
    // The picture's name is found from the record alone. An empty name means that there is no
    // background to show, which holds both for a box with another gift and for something that is
    // no box at all.
    EXPECT_EQ(CUIItemToolTip::BoxPreviewPicture(7400310), "T_LobbyBG_Ruins");
    EXPECT_EQ(CUIItemToolTip::BoxPreviewPicture(7400304), "") << "the music box gives a tune, not a background";
    EXPECT_EQ(CUIItemToolTip::BoxPreviewPicture(7400201), "") << "a material is no box";

    CPlayer::ItemInventory().CreateItems({Item(70, 7400310, 1), Item(71, 7400304, 1)});
    Card()->Open(CPlayer::ItemInventory().GetItem(70), nullptr, true, false);
    Play({"wait CUIItemInfoPopup/ItemCard/BoxImagePreview"});
    Card()->Open(CPlayer::ItemInventory().GetItem(71), nullptr, true, false);
    // The music box is opened in the popup that has just shown a background, so the picture must
    // be taken away and not merely left unset.
    Play({"seconds 0.2", "gone CUIItemInfoPopup/ItemCard/BoxImagePreview"});
}

TEST_F(ItemCardTest, AThingShownOnlyHasTheCardOfItsRecordAndShownStaminaThatOfItsTicket) {
    // A crafting material the player does not hold, as a reward list shows it.
    Card()->Open(CUtilUI::GetCUIDisplayItemBuilderByItem(7400202, 4).Build());
    // The entry has a record and a count but no UID of a held stack. It must show the record's
    // card and not the empty one, which is kept for an entry whose own stack is gone.
    Play({"wait CUIItemInfoPopup/ItemCard/ItemName",
          "expect CUIItemInfoPopup/ItemCard/ItemName \"" + GetML("ITEM_7400202_NAME") + "\"",
          "expect CUIItemInfoPopup/ItemCard/Main1 \"" + CUtilUI::GetItemTypeName(ITEM_TYPE::IT_MATERIAL) + "\"",
          "expect CUIItemInfoPopup/ItemCard/MainValue1 \"" +
              CUtilUI::GetItemSubTypeName(ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT) + "\""});

    // Stamina is an asset and has no item card of its own, so the line naming the kind must read
    // as a ticket.
    Card()->Open(CUtilUI::GetCUIDisplayItemBuilderByAssetType(UI_ASSET_TYPE::STAMINA, 30).Build());
    Play({"seconds 0.2", "expect CUIItemInfoPopup/ItemCard/Main1 \"" + GetML("SYS_IT_TICKET") + "\""});
}

namespace {

// In the change view a stat that the candidate has more of than the piece it would replace shows the gain, and one
// opened on its own shows none; a piece past its singularity reads through its title in the plain grade's colour with
// the gradient on.
TEST_F(ItemCardTest, TheChangeViewShowsTheGainOverTheWornPieceAndASingularPieceItsOwnTitle) {
    // Both pieces share the blade's record, so differences on the card come from the options and
    // the singularity step and not from the kind of item.
    std::vector<WSItemData> items{Item(90, 7400006, 1), Item(91, 7400006, 1)};
    items[0].OptionList = {2};  // attack 80 against the blade's 160
    items[1].OptionList = {3};
    items[1].SingularityStep = 1;
    CPlayer::ItemInventory().CreateItems(items);
    const auto tooltip = [] {
        return Node::FindAnywhere("CUIItemInfoPopup/ItemCard", true)->GetComponent<CUIItemToolTip>();
    };
    // Gives "(hidden)" for a gain that is not on screen, so that a hidden line cannot be mistaken
    // for one that is shown with an empty text.
    const auto gain = [] {
        const auto node = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/MainStat1/m_SubValue", true);
        return node && node->IsActiveInTree() ? node->GetComponent<Text>()->GetText() : std::string("(hidden)");
    };
    // Fetched for its stat and way of applying only, which the expected text needs to be formatted
    // like the card's. The difference itself is written out below.
    const auto attack = ItemTables::Instance().GetItemOptionTemplet(3);
    ASSERT_TRUE(attack);

    Card()->OpenTemplet(7400201, false);
    // The first UID is the piece now worn, with attack 80, and the second the candidate, with 160.
    // The gain is 160 - 80 = 80 and is shown with a plus in front.
    tooltip()->OpenChangeEquipment(90, BladeUID, true);
    Play({"seconds 0.2"});
    EXPECT_EQ(gain(), "+" + CUtilUI::GetStatValue(attack->StatType, attack->ApplyingType, 80));
    // The same candidate opened by itself must lose the line, which also shows that the comparison
    // is not kept from the opening before.
    tooltip()->Open(BladeUID, true, true);
    Play({"seconds 0.2"});
    EXPECT_EQ(gain(), "(hidden)") << "nothing to set it against";

    tooltip()->Open(int64_t(91), true, true);
    Play({"seconds 0.2"});
    const auto title = Node::FindAnywhere("CUIItemInfoPopup/ItemCard/ItemName")->GetComponent<Text>();
    EXPECT_EQ(title->GetText(), GetML("SYS_SINGULAR_ENHANCE_COMPLETE_ADD_NAME", GetML("ITEM_7400006_NAME")));
    // ITEM_GRADE{} is the enumeration's zero value. The title takes that grade's colour instead of
    // the blade's own, so that the gradient checked below is not tinted by the colour of the
    // grade.
    EXPECT_EQ(title->GetColor(), CUICommonSprites::GetColor(ITEM_GRADE{}));
    const auto gradient = title->GetNode()->GetComponent<CUITextGradient>();
    ASSERT_TRUE(gradient);
    EXPECT_TRUE(gradient->IsEnabled());
}

}  // namespace
