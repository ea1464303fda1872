/*
 * Drives the explorer popup with scripted taps and checks what it then shows: the team's places,
 * the listed heroes, the cost, the option icons and the toasts. Open brings the popup up far
 * enough to be tapped, Play carries out the steps, and Team reads the places back, so a test
 * compares the team before and after a step rather than naming particular heroes. Expectations
 * about elements and stars are worked out from the player's inventory. Where a test opens the
 * popup a second time, it first closes it and waits until it is gone, so that what it reads
 * belongs to the new opening.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/shop_checks.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/ruin_island/ruin_island_explorer_popup.h"
#include "ui/ruin_island/ruin_island_state_test.h"

namespace {

/// The explorer selection of a new player's island, whose team has three places and whose roster has more heroes.
struct RuinIslandExplorersTest : RuinIslandStateTest {
    explicit RuinIslandExplorersTest(const char* state = "road") : RuinIslandStateTest(state) {}

    // Waits for the fourth card because the tests tap up to Character[3], one hero more than the
    // team has places.
    void Open() {
        Ui().GetUI<CUIRuinIslandExplorerPopup>()->Open();
        Play({"wait CUIRuinIslandExplorerPopup/Character[3]", "seconds 0.5"});
    }

    /// The names in the team's places, empty for an empty one.
    static std::vector<std::string> Team() {
        std::vector<std::string> team;
        for (const char* place : {"Explorer1", "Explorer2", "Explorer3"}) {
            // Looked up afresh on every call, so the names are those shown at that moment. A
            // missing label yields "?", which keeps it distinct from a place that is there but
            // empty.
            const auto name = Node::FindAnywhere(fmt::format("CUIRuinIslandExplorerPopup/{}/Name", place), true);
            const auto text = name ? name->GetComponent<Text>() : nullptr;
            team.push_back(text ? text->GetText() : "?");
        }
        return team;
    }
};

// Runs the same popup on a state whose explorations are used up, so a full team can still be
// refused.
struct RuinIslandNoExplorationsTest : RuinIslandExplorersTest {
    RuinIslandNoExplorationsTest() : RuinIslandExplorersTest("island-tries-spent") {}
};

TEST_F(RuinIslandExplorersTest, AFullTeamTakesNoMoreAndOnlyAFullTeamSetsOut) {
    Open();
    // The start button looks disabled without explorers, but still says why.
    Play({"press CUIRuinIslandExplorerPopup/Start"});
    ExpectToast("Choose the explorers first.");
    // One of three places is filled now, so the refusal changes from having no explorers to having
    // too few.
    Play({"tap Character[0]/Press", "tap CUIRuinIslandExplorerPopup/Start"});
    ExpectToast("Fill every place of the team.");

    Play({"tap Character[1]/Press", "tap Character[2]/Press"});
    const std::vector<std::string> full = Team();
    ASSERT_EQ(full.size(), 3U);
    EXPECT_EQ(std::ranges::count(full, ""), 0);
    Play({"tap Character[3]/Press"});
    EXPECT_EQ(Team(), full) << "a full team takes no fourth";

    // Taking the first out moves the others up a place.
    Play({"tap Character[0]/Press"});
    // With a team of A, B, C, taking out A leaves B, C and an empty third place, which the fourth
    // hero can then take.
    EXPECT_EQ(Team(), (std::vector<std::string>{full[1], full[2], ""}));
    Play({"tap Character[3]/Press", "tap CUIRuinIslandExplorerPopup/Start", "gone CUIRuinIslandExplorerPopup"});
}

TEST_F(RuinIslandNoExplorationsTest, NoTeamSetsOutOnceTheDaysExplorationsAreSpent) {
    Open();
    // The automatic choice fills the team first, so the refusal can't come from an empty place.
    Play({"tap CUIRuinIslandExplorerPopup/Auto", "tap CUIRuinIslandExplorerPopup/Start"});
    ExpectToast("No explorations are left today.");
    EXPECT_EQ(std::ranges::count(Team(), ""), 0) << "the team stays as it was";
    Play({"expect CUIRuinIslandExplorerPopup/Count \"Explorations left 0/3\""});
}

TEST_F(RuinIslandExplorersTest, TheAutoTeamPutsTheWeathersElementFirstThenTheStarsAndADeselectedPlaceMovesUp) {
    const auto character = [](int64_t uid) { return CPlayer::CharacterInventory().GetCharacter(uid); };
    // Tuples compare from left to right and true ranks above false, so the element outweighs any
    // stars: (true, 3, 3) comes before (false, 5, 6). BasicStar decides next, and Star only
    // between equals in both.
    const auto order = [&](CHARACTER_ELEMENT_TYPE counter, int64_t uid) {
        const auto hero = character(uid);
        return std::tuple{hero->Element() == counter, hero->BasicStar(), hero->Star()};
    };
    const size_t heroes = CPlayer::CharacterInventory().Datas.size();
    for (const auto counter : {CHARACTER_ELEMENT_TYPE::CET_FIRE, CHARACTER_ELEMENT_TYPE::CET_WATER}) {
        // Asking for two more than the roster holds must return each hero there is, with no
        // padding.
        const std::vector<int64_t> all = CUIRuinIslandExplorerPopup::AutoTeam(counter, heroes + 2);
        ASSERT_EQ(all.size(), heroes) << "as many as there are";
        // Starts at 1 because each hero is compared with the one before; equal ranks may stand in
        // either order.
        for (size_t i = 1; i < all.size(); ++i)
            EXPECT_GE(order(counter, all[i - 1]), order(counter, all[i])) << int(counter) << " at " << i;
        // A short team must be the head of the full ranking, which also requires ties to fall the
        // same way in both calls.
        EXPECT_EQ(CUIRuinIslandExplorerPopup::AutoTeam(counter, 3), std::vector(all.begin(), all.begin() + 3));
    }

    Open();
    Play({"tap CUIRuinIslandExplorerPopup/Auto"});
    const std::vector<std::string> full = Team();
    ASSERT_EQ(std::ranges::count(full, ""), 0);
    Play({"tap CUIRuinIslandExplorerPopup/Explorer1/Place/Remove"});
    EXPECT_EQ(Team(), (std::vector<std::string>{full[1], full[2], ""}));
    Play({"gone CUIRuinIslandExplorerPopup/Explorer3/Place/Remove",
          "gone CUIRuinIslandExplorerPopup/Explorer3/BuffPlate"});

    Ui().GetUI<CUIRuinIslandExplorerPopup>()->Close();
    Play({"gone CUIRuinIslandExplorerPopup"});
    Open();
    EXPECT_EQ(Team(), (std::vector<std::string>{"", "", ""})) << "a popup opened again starts with no team";
}

// The filter narrows the list and marks itself; the auto team still draws on every hero; a popup opened again is
// unfiltered.
TEST_F(RuinIslandExplorersTest, TheFilterNarrowsTheListButNotTheAutoTeamAndIsGoneOnTheNextOpening) {
    Open();
    // Returns a copy of the list's uids, so a result taken earlier stays as it was when the filter
    // changes the list.
    const auto listed = [] {
        std::vector<int64_t> uids = *Node::FindAnywhere("CUIRuinIslandExplorerPopup/CharacterList", true)
                                         ->GetComponent<CUIRuinIslandExplorerCharacterScrollView>()
                                         ->CellData();
        return uids;
    };
    const size_t all = listed().size();
    Play({"tap CUIRuinIslandExplorerPopup/Filter", "wait CUIFilterCharacterPopup", "seconds 0.3", "tap ElementFIRE",
          "tap Confirm", "gone CUIFilterCharacterPopup", "wait CUIRuinIslandExplorerPopup/FilterOn"});
    const std::vector<int64_t> fire = listed();
    ASSERT_FALSE(fire.empty());
    // With at most two fire heroes listed, a team of three can only be filled by drawing on hidden
    // ones, which is what the check after Auto relies on.
    ASSERT_LT(fire.size(), 3U) << "fewer than the team's places";
    for (const int64_t uid : fire)
        EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(uid)->Element(), CHARACTER_ELEMENT_TYPE::CET_FIRE);

    Play({"tap CUIRuinIslandExplorerPopup/Auto"});
    EXPECT_EQ(std::ranges::count(Team(), ""), 0) << "heroes the filter hides are taken too";

    Ui().GetUI<CUIRuinIslandExplorerPopup>()->Close();
    Play({"gone CUIRuinIslandExplorerPopup"});
    Open();
    EXPECT_EQ(listed().size(), all);
    Play({"gone CUIRuinIslandExplorerPopup/FilterOn"});
}

// The cost shows red while the stamina falls short, and the start then offers stamina rather than a message; an
// event that takes off more than the cost makes it nothing, shown white.
TEST_F(RuinIslandExplorersTest, ShortStaminaTurnsTheCostRedAndTheStartOffersStaminaAndADiscountCanMakeItFree) {
    // Four stamina is short of the cost of 20 but above zero.
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 4, .ResetTime = "2030-01-01"});
    Open();
    // Finds the label anew each time, since the popup is closed and opened again between the
    // readings.
    const auto cost = [] {
        return Node::FindAnywhere("CUIRuinIslandExplorerPopup/Stamina", true)->GetComponent<Text>();
    };
    EXPECT_EQ(cost()->GetText(), "20");
    EXPECT_EQ(cost()->GetColor(), Color(1, 0, 0, 1));
    // The team is filled first, so that stamina is the only thing that stands in the way.
    Play({"tap CUIRuinIslandExplorerPopup/Auto", "tap CUIRuinIslandExplorerPopup/Start"});
    EXPECT_TRUE(StepUntil([] { return Ui().IsOpen<CUIBuyTicketPopup>(); }));
    EXPECT_FALSE(Ui().IsOpen<CUIMessageBox>());
    EXPECT_TRUE(Ui().IsOpen<CUIRuinIslandExplorerPopup>()) << "no start";
    Ui().GetUI<CUIBuyTicketPopup>()->Close();
    Ui().GetUI<CUIRuinIslandExplorerPopup>()->Close();
    Play({"gone CUIRuinIslandExplorerPopup"});

    // A discount of 50 on a cost of 20 would give -30; the popup must show 0, which the remaining
    // stamina of 4 covers.
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK" DungeonModeList="DM_ALL"/>
        <Row ID="31" GroupID="31" BuffType="EBT_EXPLORLATION_STAMINA_DISCOUNT" BuffValue="50"/>)");
    CBuffSystemManager::Instance().SetEventBuff({{31, "2999-01-01T00:00:00Z"}});
    Open();
    EXPECT_EQ(cost()->GetText(), "0");
    EXPECT_EQ(cost()->GetColor(), Color::White);
}

// Every explorer shows the option icons of its kind; only those of the element that the weather favours are lit.
TEST_F(RuinIslandExplorersTest, OnlyTheOptionIconsOfTheWeathersElementAreLit) {
    Open();
    const auto list = Node::FindAnywhere("CUIRuinIslandExplorerPopup/CharacterList", true)
                          ->GetComponent<CUIRuinIslandExplorerCharacterScrollView>();
    // Taken from the island's current weather, so the test holds whichever element that favours.
    const CHARACTER_ELEMENT_TYPE counter = CUtils::ExplorationWeatherTypeToCounterElement(Island().m_CurWeatherType);
    int lit = 0, dimmed = 0;
    for (const auto& cell : list->GetNode()->GetComponentsInChildren<CUIRuinIslandExplorerCharacterScrollCell>()) {
        // Skips cells that are hidden or hold no hero; a negative index cast to size_t would be
        // far out of range for the lookup below.
        if (!cell->GetNode()->IsActiveInTree() || cell->DataIndex < 0) continue;
        const auto hero = CPlayer::CharacterInventory().GetCharacter(list->CellData()->at(size_t(cell->DataIndex)));
        ASSERT_TRUE(hero);
        const bool suited = hero->Element() == counter;
        (suited ? lit : dimmed) += 1;
        for (const char* icon : {"Buff1", "Buff2", "Buff3"}) {
            const Handle<Node> button = cell->GetNode()->FindByName(icon);
            EXPECT_TRUE(button->FindByName("Icon")->IsActive()) << hero->Name() << " " << icon;
            // Off lies over the icon of an unsuited hero, while the icon itself stays active for
            // both kinds.
            EXPECT_EQ(button->FindByName("Off")->IsActive(), !suited) << hero->Name() << " " << icon;
        }
    }
    // Both kinds must have been seen, or the loop could pass without checking one of the two
    // cases.
    EXPECT_GT(lit, 0);
    EXPECT_GT(dimmed, 0);
}

}  // namespace
