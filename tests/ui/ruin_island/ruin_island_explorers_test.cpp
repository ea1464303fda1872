#include "engine/ui/text.h"
#include "ui/ruin_island/ruin_island_explorer_popup.h"
#include "ui/ruin_island/ruin_island_state_test.h"

namespace {

/// The explorer selection of a new player's island, whose team has three places and whose roster has more heroes.
struct RuinIslandExplorersTest : RuinIslandStateTest {
    explicit RuinIslandExplorersTest(const char* state = "road") : RuinIslandStateTest(state) {}

    void Open() {
        Ui().GetUI<CUIRuinIslandExplorerPopup>()->Open();
        Play({"wait CUIRuinIslandExplorerPopup/Character[3]", "seconds 0.5"});
    }

    /// The names in the team's places, empty for an empty one.
    static std::vector<std::string> Team() {
        std::vector<std::string> team;
        for (const char* place : {"Explorer1", "Explorer2", "Explorer3"}) {
            const auto name = Node::FindAnywhere(fmt::format("CUIRuinIslandExplorerPopup/{}/Name", place), true);
            const auto text = name ? name->GetComponent<Text>() : nullptr;
            team.push_back(text ? text->GetText() : "?");
        }
        return team;
    }
};

struct RuinIslandNoExplorationsTest : RuinIslandExplorersTest {
    RuinIslandNoExplorationsTest() : RuinIslandExplorersTest("island-tries-spent") {}
};

TEST_F(RuinIslandExplorersTest, AFullTeamTakesNoMoreAndOnlyAFullTeamSetsOut) {
    Open();
    // The start button looks disabled without explorers, but still says why.
    Play({"press CUIRuinIslandExplorerPopup/Start"});
    ExpectToast("Choose the explorers first.");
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
    EXPECT_EQ(Team(), (std::vector<std::string>{full[1], full[2], ""}));
    Play({"tap Character[3]/Press", "tap CUIRuinIslandExplorerPopup/Start", "gone CUIRuinIslandExplorerPopup"});
}

TEST_F(RuinIslandNoExplorationsTest, NoTeamSetsOutOnceTheDaysExplorationsAreSpent) {
    Open();
    Play({"tap CUIRuinIslandExplorerPopup/Auto", "tap CUIRuinIslandExplorerPopup/Start"});
    ExpectToast("No explorations are left today.");
    EXPECT_EQ(std::ranges::count(Team(), ""), 0) << "the team stays as it was";
    Play({"expect CUIRuinIslandExplorerPopup/Count \"Explorations left 0/3\""});
}

}  // namespace
