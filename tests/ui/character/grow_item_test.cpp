#include "ui/character/grow_item.h"

#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/adventure_messages.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

constexpr int EvolutionItemID = 7200003;  // raises a hero's evolution to step 6
constexpr int LevelItemID = 7100002;      // raises a hero to level 100

struct GrowItemTest : LobbyUITest {
    GrowItemTest() { CPlayer::CharacterInventory().RemoveAll(); }
    ~GrowItemTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    static void Hero(int64_t uid, int id, int level, int evolution) {
        const auto hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id});
        hero->SetLevel(level);
        hero->SetEvolutionLevel(evolution);
    }
};

// Only a hero of level 100 below the item's step takes the evolution item; the result names the step before the use
// and the item's, and the opener hears of the use.
TEST_F(GrowItemTest, TheEvolutionItemListsTheHeroesItRaisesAndTellsTheStepsBeforeAndAfter) {
    Hero(41, 2000001, 100, 2);
    Hero(42, 2000002, 99, 2);   // below level 100
    Hero(43, 2000003, 100, 6);  // at the item's step already
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 81, .ItemID = EvolutionItemID, .Quantity = 1}});
    EnterLobby();
    bool used = false;
    const auto window = Ui().GetUI<CUIGrowItem>();
    window->Open(CPlayer::ItemInventory().GetItem(81), [&used] { used = true; });
    Play({"wait CUIGrowItem/HeroList", "seconds 1"});
    ASSERT_EQ(window->Shown().size(), 1u);
    EXPECT_EQ(window->Shown().front()->UID, 41);
    const std::string step = GetML("SYS_PVE_LEVEL");
    Play({"expect CUIGrowItem/EvolutionNow \"2" + step + "\"", "expect CUIGrowItem/EvolutionAfter \"6" + step + "\""});

    Service.Answer("character/evolutionSpecial", R"({"Character":{"CharUID":41,"CharID":2000001,"Evolution":6}})");
    Play({"tap CUIGrowItem/UseButton", "tap CUIGrowItem/UsePopup/UseYes",
          "wait CUIGrowItem/EvolutionResult/EvolutionResultOk",
          "expect CUIGrowItem/EvolutionResultText \"" + GetML("SYS_MAX_EVO_ITEM_CASE_03", 2, 6) + "\""});
    const Json sent = Service.Last("character/evolutionSpecial");
    EXPECT_EQ(sent["CharUID"].AsString(), "41");
    EXPECT_EQ(sent["ItemUID"].AsString(), "81");
    EXPECT_TRUE(used);
}

// The level item lists the heroes below its level, sends one of itself for the chosen hero, and its result names the
// level before the use and the item's, whatever level the answer reads back; the question stays up under the result.
TEST_F(GrowItemTest, TheLevelItemTellsTheLevelBeforeTheUseAndTheItemsLevel) {
    Hero(41, 2000001, 50, 0);
    Hero(42, 2000002, 100, 0);  // at the item's level already
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 82, .ItemID = LevelItemID, .Quantity = 2}});
    EnterLobby();
    bool used = false;
    const auto window = Ui().GetUI<CUIGrowItem>();
    window->Open(CPlayer::ItemInventory().GetItem(82), [&used] { used = true; });
    Play({"wait CUIGrowItem/HeroList", "seconds 1", "expect CUIGrowItem/LevelNow \"LV 50\"",
          "expect CUIGrowItem/LevelAfter \"LV 100\"",
          "expect CUIGrowItem/Desc \"" + GetML("SYS_MAX_LV_ITEM_CASE_01") + "\""});
    ASSERT_EQ(window->Shown().size(), 1u);
    EXPECT_EQ(window->Shown().front()->UID, 41);

    // The answer reads back a level short of the item's; the result still tells the item's.
    Service.Answer("character/levelup", R"({"Character":{"CharUID":41,"CharID":2000001,"Exp":1}})");
    Play({"tap CUIGrowItem/UseButton", "expect CUIGrowItem/UseDesc \"" + GetML("SYS_MAX_LV_ITEM_CASE_06") + "\"",
          "tap CUIGrowItem/UsePopup/UseYes", "wait CUIGrowItem/LevelResult/LevelResultOk",
          "expect CUIGrowItem/LevelResultText \"" + GetML("SYS_MAX_LV_ITEM_CASE_03", 50, 100) + "\""});
    const Json sent = Service.Last("character/levelup");
    EXPECT_EQ(sent["CharUID"].AsString(), "41");
    ASSERT_EQ(sent["ItemList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["ItemList"].AsArray()[0]["ItemUID"].AsString(), "82");
    EXPECT_EQ(sent["ItemList"].AsArray()[0]["Quantity"].AsInt64(), 1);
    EXPECT_TRUE(used);
    EXPECT_TRUE(Node::FindAnywhere("CUIGrowItem/UsePopup")) << "only the question's No closes the question";
    Play({"tap CUIGrowItem/LevelResult/LevelResultOk", "gone CUIGrowItem"});
}

// A tab without a hero that takes the item shows the empty line and keeps the last preview; the next tab chooses its
// first hero.
TEST_F(GrowItemTest, AnEmptyElementTabKeepsThePreviewAndAnotherTabChoosesItsFirstHero) {
    Hero(41, 2000001, 100, 2);
    Hero(44, 2000002, 100, 3);
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 81, .ItemID = EvolutionItemID, .Quantity = 1}});
    EnterLobby();
    const auto window = Ui().GetUI<CUIGrowItem>();
    window->Open(CPlayer::ItemInventory().GetItem(81), {});
    Play({"wait CUIGrowItem/HeroList", "seconds 1"});
    ASSERT_EQ(window->Shown().size(), 2u);
    const auto first = window->Shown().front();
    const auto second = window->Shown().back();
    const std::string step = GetML("SYS_PVE_LEVEL");
    const auto elementOf = [](const Shared<CCharacterData>& hero) { return int(hero->Element()); };
    ASSERT_NE(elementOf(first), elementOf(second));

    window->OnClickElement(elementOf(second));
    Play(
        {"seconds 0.5", "expect CUIGrowItem/EvolutionNow \"" + std::to_string(second->EvolutionLevel()) + step + "\""});
    ASSERT_EQ(window->Shown().size(), 1u);

    // An element that neither hero has.
    int empty = 0;
    while (empty == elementOf(first) || empty == elementOf(second)) ++empty;
    window->OnClickElement(empty);
    Play({"wait CUIGrowItem/None",
          "expect CUIGrowItem/EvolutionNow \"" + std::to_string(second->EvolutionLevel()) + step + "\""});
    window->OnClickElement(-1);
    Play({"gone CUIGrowItem/None",
          "expect CUIGrowItem/EvolutionNow \"" + std::to_string(first->EvolutionLevel()) + step + "\""});
}

// A use asked while another request holds the lock is dropped, not sent once the lock is free.
TEST_F(GrowItemTest, AUseAskedWhileAnotherRequestHoldsTheLockIsDropped) {
    Hero(41, 2000001, 100, 2);
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 81, .ItemID = EvolutionItemID, .Quantity = 1}});
    EnterLobby();
    bool used = false;
    const auto window = Ui().GetUI<CUIGrowItem>();
    window->Open(CPlayer::ItemInventory().GetItem(81), [&used] { used = true; });
    Play({"wait CUIGrowItem/HeroList", "seconds 1"});

    Service.Answer("adventure/info", "{}");
    Service.Answer("character/evolutionSpecial", R"({"Character":{"CharUID":41,"CharID":2000001,"Evolution":6}})");
    CNetwork::Request(CWebREQ_AdventureInfo(), [](Shared<CWebRES_AdventureInfo>) {});
    window->OnClickUseItem();
    Play({"seconds 1"});
    EXPECT_EQ(Service.Requests("adventure/info").size(), 1u);
    EXPECT_TRUE(Service.Requests("character/evolutionSpecial").empty());
    EXPECT_FALSE(used);
}

}  // namespace
