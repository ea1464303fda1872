/*
 * Runs the evolution window against a hero made in the player's inventory and a service whose
 * answers the tests write themselves. Most tests set the hero's level, evolution, gold and items
 * first, then open the window, tap through it with Play and read back nodes, requests or the hero.
 * Others call the step and stat lookups directly, or run the unlock effect on nodes of their own.
 * The inventory and the selected hero are shared player state, which the fixture sets up and
 * clears around each test.
 */
#include "ui/growth/character_evolution.h"

#include "base/format.h"
#include "engine/ui/text.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/controls/button.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_root.h"
#include "ui/growth/evolution_result.h"
#include "ui/growth/evolution_stat_info.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// The service answers in the step test spell out this UID and the hero ID as digits, so a change
// here must be made there too.
constexpr int64_t HeroUID = 31;
constexpr int HeroID = 2000001;  // five evolution steps, 2 to 6, each adding health, attack and defence

struct EvolutionStatInfoTest : LobbyUITest {
    EvolutionStatInfoTest() {
        // Emptying the inventory first leaves the hero below as its one character, whatever ran
        // before.
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = HeroUID, .ID = HeroID, .Level = 10});
    }
    ~EvolutionStatInfoTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        // The selection goes back to 0 because the hero it names has just been removed.
        CPlayer::SelectedCharacterUID = 0;
    }
};

TEST_F(EvolutionStatInfoTest, TheTableListsEveryStepsGainsAndTheSameButtonHidesIt) {
    EnterLobby();
    // Evolution opens along the story; this hero evolves with it open.
    CUIContentManager::AllUnLock();
    CPlayer::SelectedCharacterUID = HeroUID;
    Ui().GetUI<CUICharacterInfo>()->Open({HeroUID});
    Play({"wait CUICharacterInfo/EvolutionButton", "seconds 1", "tap CUICharacterInfo/EvolutionButton",
          "wait CUICharacterEvolution/StatInfoButton", "gone CUICharacterEvolution/StatInfo",
          "tap CUICharacterEvolution/StatInfoButton", "wait CUICharacterEvolution/StatInfo"});
    // One row group per step in table order, with the step's gains in the record's order; the sixth group is
    // left hidden, since the hero has five steps.
    Play({"expect CUICharacterEvolution/Step1/StepName \"Evolution 2\"",
          "expect CUICharacterEvolution/Step1/Gain1/Value +92", "expect CUICharacterEvolution/Step1/Gain3/Value +10",
          "expect CUICharacterEvolution/Step5/StepName \"Evolution 6\"",
          "expect CUICharacterEvolution/Step5/Gain2/Value +72", "gone CUICharacterEvolution/Step6"});
    Play({"tap CUICharacterEvolution/StatInfoButton", "gone CUICharacterEvolution/StatInfo"});
}

TEST_F(EvolutionStatInfoTest, AHeroALevelShortShowsItInRedAndItsDisabledButtonStillSaysWhy) {
    CPlayer::CharacterInventory().GetCharacter(HeroUID)->SetLevel(19);  // the next step asks for level 20
    EnterLobby();
    CUIContentManager::AllUnLock();
    CPlayer::SelectedCharacterUID = HeroUID;
    Ui().GetUI<CUICharacterEvolution>()->Open(HeroUID);
    Play({"wait CUICharacterEvolution/EvolutionButton", "seconds 1"});
    const auto window = Ui().GetUI<CUICharacterEvolution>()->GetNode();
    // The colour is looked for inside the text, so the check depends on the red's hex digits and
    // not on the wording around them.
    EXPECT_NE(window->FindByName("NeedLevel")->GetComponent<Text>()->GetText().find("fc3a3a"), std::string::npos);
    EXPECT_FALSE(window->FindByName("EvolutionButton")->GetComponent<CUIButton>()->Interactable());
    Play({"press CUICharacterEvolution/EvolutionButton 0.1", "expect Toast \"The hero's level is too low.\"",
          "seconds 2"});
    // The short level is caught before anything is sent, so the service sees no evolution request.
    EXPECT_TRUE(Service.Requests("character/evolution").empty());
}

TEST_F(EvolutionStatInfoTest, TheFullEvolutionOffersTheSpecialItemAloneWhenMaterialsAreShortAndBothWhenNot) {
    const auto hero = CPlayer::CharacterInventory().GetCharacter(HeroUID);
    hero->SetLevel(100);
    hero->SetEvolutionLevel(2);  // the next step asks for three fire crystals
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1'000'000);
    // One special item and no fire crystals: ordinary materials can't pay for step 3, so the panel
    // goes straight to the special item's target, step 6, and has no switch to offer.
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 71, .ItemID = 7200003, .Quantity = 1}});
    EnterLobby();
    CUIContentManager::AllUnLock();
    CPlayer::SelectedCharacterUID = HeroUID;
    Ui().GetUI<CUICharacterEvolution>()->Open(HeroUID);
    Play({"wait CUICharacterEvolution/FullEvolutionButton", "seconds 1",
          "tap CUICharacterEvolution/FullEvolutionButton", "wait CUICharacterEvolution/FullEvolution",
          "gone CUICharacterEvolution/SpecialItemSwitch", "expect CUICharacterEvolution/Target \"Evolve to step 6\"",
          "tap CUICharacterEvolution/FullCloseButton", "gone CUICharacterEvolution/FullEvolution"});

    // Three crystals pay for exactly one ordinary step, 2 to 3. Now there is a choice, so the
    // switch appears, starts unchecked with step 3 as the target, and moves it to step 6 once
    // tapped.
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 72, .ItemID = 7200002, .Quantity = 3}});
    Play({"tap CUICharacterEvolution/FullEvolutionButton", "wait CUICharacterEvolution/SpecialItemSwitch",
          "gone CUICharacterEvolution/Check", "expect CUICharacterEvolution/Target \"Evolve to step 3\"",
          "tap CUICharacterEvolution/SpecialItemSwitch", "wait CUICharacterEvolution/Check",
          "expect CUICharacterEvolution/Target \"Evolve to step 6\""});
    // The special item's card, drawn where a short material's stood, offers no box to open for it.
    const auto card = Ui().GetUI<CUICharacterEvolution>()->GetNode()->FindByName("FullMaterial1");
    ASSERT_TRUE(card);
    const auto slot = card->GetComponentInChildren<CUIItemThumbnailSlot>();
    ASSERT_TRUE(slot);
    // The item is checked before the flag, so that the flag is known to be read from the special
    // item's card and not from a crystal's.
    EXPECT_EQ(slot->ItemTempleteID, 7200003);
    EXPECT_FALSE(slot->IsCheckInventory);
}

TEST_F(EvolutionStatInfoTest, StepsStopAtTheNumberOfRowGroups) {
    // The second argument caps the list: 10 is more than the hero's five steps and returns them
    // all, while 2 cuts it to two.
    const auto all = CUICharacterEvolutionStatInfoItem::Steps(HeroID, 10);
    // This has to stop the test on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front().EvolutionLevel, 2);
    EXPECT_EQ(all.front().Stats.size(), 3u);
    EXPECT_EQ(CUICharacterEvolutionStatInfoItem::Steps(HeroID, 2).size(), 2u);
    // A hero ID without a record gives an empty list rather than a failure.
    EXPECT_TRUE(CUICharacterEvolutionStatInfoItem::Steps(-1, 10).empty());
}

TEST_F(EvolutionStatInfoTest, TheResultNamesEachStatOfTheStepsBetweenOnce) {
    using enum STAT_TYPE;
    const std::vector<STAT_TYPE> gains = {ST_HP, ST_ATK, ST_DEF};
    // From 1 to 6 the hero takes five steps that each add the same three stats, fifteen gains in
    // all, yet each stat is named once and in the record's order.
    EXPECT_EQ(CUICharacterEvolutionResult::ChangedStats(HeroID, 1, 6), gains);
    EXPECT_EQ(CUICharacterEvolutionResult::ChangedStats(HeroID, 2, 3), gains);
    // The step it started from is not one it took.
    EXPECT_TRUE(CUICharacterEvolutionResult::ChangedStats(HeroID, 6, 6).empty());
    EXPECT_TRUE(CUICharacterEvolutionResult::ChangedStats(-1, 1, 6).empty());
}

TEST_F(EvolutionStatInfoTest, AnUnlockShakesItsLockAfterASecondAndClearsTheEffectTwoSecondsLater) {
    EnterLobby();
    const auto window = Ui().GetUI<CUICharacterEvolution>();
    const Handle<Node> root = CUIRoot::Instance()->RootRectTransform->GetNode();
    const Handle<Node> lock = Node::Create("TrialLock", root);
    // The effect routine looks for this child by name to shake it; the bare cover further down has
    // none and so skips the wait.
    Node::Create("icon_Lock", lock);
    const Handle<Node> effect = Node::Create("TrialLockFx", root);
    effect->SetActive(false);
    // The routine runs on the window, so its node is made active directly, without opening the
    // window for a hero.
    window->GetNode()->SetActive(true);
    window->Run(window->StartUnLockEffect(lock, effect));
    // The checks fall at about 0.5, 2.3 and 3.3 seconds, away from the moments of change at one
    // and three seconds, so that a frame more or less doesn't alter the outcome.
    Play({"seconds 0.5"});
    EXPECT_TRUE(lock->IsActive()) << "the cover stays for the first second";
    Play({"seconds 1.8"});
    EXPECT_FALSE(lock->IsActive());
    EXPECT_TRUE(effect->IsActive()) << "the effect stands once the shake is over";
    Play({"seconds 1"});
    EXPECT_FALSE(effect->IsActive());

    // A cover without its lock icon goes at once, and its effect with it.
    const Handle<Node> bare = Node::Create("TrialBareLock", root);
    // The run above left the effect off, so it is turned on again; otherwise the last check would
    // pass without the routine doing anything.
    effect->SetActive(true);
    window->Run(window->StartUnLockEffect(bare, effect));
    // No time is played after Run, so the routine must hide both nodes before its first wait.
    EXPECT_FALSE(bare->IsActive());
    EXPECT_FALSE(effect->IsActive());
}

// One step sends the next level; its result hides the top bar and takes the back key for itself, and the window
// stays for the next step. The last step's result leaves the window with the word that the hero is fully evolved.
TEST_F(EvolutionStatInfoTest, AStepShowsItsResultAndTheLastOneLeavesTheWindow) {
    const auto hero = CPlayer::CharacterInventory().GetCharacter(HeroUID);
    hero->SetLevel(100);
    // Starting at 4 leaves two steps, so the test sees one result that returns to the window and
    // one that closes it.
    hero->SetEvolutionLevel(4);
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 72, .ItemID = 7200002, .Quantity = 25}});
    EnterLobby();
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1'000'000);
    CUIContentManager::AllUnLock();
    CPlayer::SelectedCharacterUID = HeroUID;
    Ui().GetUI<CUICharacterEvolution>()->Open(HeroUID);
    // The answer carries the whole hero and the gold left.
    const auto answer = [&](int evolution) {
        // Doubled braces come out as single JSON braces; {0} and {1} take the experience and the
        // evolution. The experience is read from the hero at each call, so the answer leaves it
        // unchanged.
        return Format(R"({{"Character":{{"CharUID":31,"CharID":2000001,"Exp":{0},"Evolution":{1}}},"Asset_0":900000}})",
                      hero->Exp(), evolution);
    };
    // The answer is put in place before the tap, because the tap is what sends the request.
    Service.Answer("character/evolution", answer(5));
    Play({"wait CUICharacterEvolution/EvolutionButton", "seconds 1", "tap CUICharacterEvolution/EvolutionButton",
          "wait CUICharacterEvolution/ResultConfirm",
          "expect CUICharacterEvolution/ResultAfter \"" + Format("{0} {1}", GetML("SYS_PVE_LEVEL"), 5) + "\""});
    // The request names the level to reach, 5, and not the hero's current 4.
    EXPECT_EQ(Service.Last("character/evolution")["Evolution"].AsInt64(), 5);
    EXPECT_EQ(Service.Last("character/evolution")["CharUID"].AsString(), "31");
    EXPECT_TRUE(Ui().m_UITopMenu->IsHideUI) << "the result hides the top bar";
    // The result takes this back step and closes itself; the checks below show that the window is
    // still open and the top bar is back.
    EXPECT_TRUE(Ui().GetUI<CUICharacterEvolution>()->OnTopSubMenuBackStep());
    Play({"gone CUICharacterEvolution/EvolutionResult", "wait CUICharacterEvolution/NextStep", "seconds 0.5"});
    EXPECT_FALSE(Ui().m_UITopMenu->IsHideUI);
    EXPECT_TRUE(Ui().IsOpen<CUICharacterEvolution>());
    // The button must work again here, since the second step is taken from the same open window.
    EXPECT_TRUE(Node::FindAnywhere("CUICharacterEvolution/EvolutionButton")->GetComponent<CUIButton>()->Interactable());

    Service.Answer("character/evolution", answer(6));
    // This result is closed by its confirm button, and at the last step the window goes with it.
    Play({"tap CUICharacterEvolution/EvolutionButton", "wait CUICharacterEvolution/ResultConfirm",
          "tap CUICharacterEvolution/ResultConfirm", "gone CUICharacterEvolution",
          "expect Toast \"" + GetML("SYS_EVOLUTION_MAX_MSG") + "\""});
    // The handle was taken before both steps, so the answers must have updated this same character
    // and not put another in its place.
    EXPECT_EQ(hero->EvolutionLevel(), 6);
}

}  // namespace
