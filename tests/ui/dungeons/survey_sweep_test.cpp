// Which research dungeons the survey sweep chooses for the stamina held, and what their choice costs.

#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "server/server_test.h"
#include "ui/dungeons/challenge_sweep_popup.h"

#include <algorithm>

namespace {

struct SurveySweepTest : ServerTest {
    SurveySweepTest() {
        Local.PutInState(CPlayer::UserUID(), "dungeons-sweep");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo()));
        for (const int id : CUISweepStory::ResearchDungeons())
            if (CUISweepStory::IsFullyCleared(id)) cleared.push_back(id);
    }
    std::vector<int> cleared;
};

TEST_F(SurveySweepTest, TheChoiceWalksFromTheEndAndPassesOverWhatTheStaminaCannotPay) {
    const auto ids = CUISweepStory::ResearchDungeons();
    ASSERT_EQ(cleared.size(), 2u);
    ASSERT_GT(ids.size(), cleared.size()) << "a stage not cleared with every mission is listed but never chosen";
    const int first = cleared[0], last = cleared[1];
    const int each = CUISweepStory::StaminaOf(first);
    ASSERT_EQ(CUISweepStory::StaminaOf(last), each);

    EXPECT_EQ(CUISweepStory::AutoSelect(ids, 2 * each), (std::vector{last, first}));
    // Too little for both: the last one is taken, the first passed over.
    EXPECT_EQ(CUISweepStory::AutoSelect(ids, 2 * each - 1), std::vector{last});
    EXPECT_TRUE(CUISweepStory::AutoSelect(ids, each - 1).empty());

    // The cost of a choice is counted again from what is left of it, within the stamina held.
    EXPECT_EQ(CUISweepStory::NeedOf({first, last}, 2 * each), 2 * each);
    EXPECT_EQ(CUISweepStory::NeedOf({first}, 2 * each), each);
    EXPECT_EQ(CUISweepStory::NeedOf({first, last}, 2 * each - 1), each);
    const auto unclear = std::ranges::find_if(ids, [](int id) { return !CUISweepStory::IsFullyCleared(id); });
    ASSERT_NE(unclear, ids.end());
    EXPECT_EQ(CUISweepStory::NeedOf({*unclear, first}, 10 * each), each) << "a stage not fully cleared costs nothing";
}

}  // namespace
