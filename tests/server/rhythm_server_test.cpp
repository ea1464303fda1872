#include "features/events/event_game_messages.h"
#include "features/events/rhythm.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "server/server_test.h"

namespace {

/// The judgements of a play's notes.
struct Judged {
    int Perfect = 0;
    int Good = 0;
    int Normal = 0;
    int Bad = 0;
};

class RhythmServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    static CWebREQ_EventRhythmComplete Result(int difficulty, int point, int combo) {
        CWebREQ_EventRhythmComplete request;
        request.Difficulty = difficulty;
        request.Point = point;
        request.Combo = combo;
        return request;
    }

    /// The result with the score that the judgements make, as the game works it out.
    static CWebREQ_EventRhythmComplete Played(int difficulty, Judged judged, int combo) {
        const int notes = judged.Perfect + judged.Good + judged.Normal + judged.Bad;
        const int sum = judged.Perfect * 100 + judged.Good * 70 + judged.Normal * 35;
        return Result(difficulty, notes == 0 ? 0 : sum / notes, combo);
    }

    /// A song's time goes by, as a play does.
    void Begin() { Local.SetTime(Local.Now().AddSeconds(30)); }

    /// The best record of a difficulty as the event information reports it: score and combo, or -1 for none.
    std::pair<int, int> Best(int difficulty) {
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        const auto rhythm = CEventGameData_Rhythm::Get();
        if (!rhythm) return {-2, -2};
        const auto* best = rhythm->GetBestRecord(RHYTHM_DIFFICULTY(difficulty));
        return best ? std::pair(best->BestScore, best->MaxCombo) : std::pair(-1, -1);
    }
};

}  // namespace

TEST_F(RhythmServerTest, ABestRecordRisesAndTheSampleRecordsAreAHundredNoughtAndNone) {
    StartAs("rhythm");
    EXPECT_EQ(Best(1), std::pair(100, 12));
    EXPECT_EQ(Best(2), std::pair(0, 0));
    EXPECT_EQ(Best(3), std::pair(-1, -1));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 2);

    // The hard song has 34 notes.
    Begin();
    ASSERT_TRUE(Send(Played(3, {.Perfect = 20, .Good = 10, .Normal = 4}, 34)));
    Begin();
    ASSERT_TRUE(Send(Played(3, {.Perfect = 10, .Bad = 24}, 10)));
    EXPECT_EQ(Best(3), std::pair(83, 34));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 4);
    ExpectAgreement();
}

// A result is taken only as one of its difficulty's songs could have made it: the easy song has 12 notes, the normal
// ones 16 or 18, and the extreme one plays the 20 default notes.
TEST_F(RhythmServerTest, AForgedResultIsRefusedWithNothingChanged) {
    StartAs("rhythm");
    const struct {
        const char* Why;
        CWebREQ_EventRhythmComplete Result;
    } forged[] = {
        {"no such difficulty", Result(0, 100, 12)},
        {"no such difficulty", Result(5, 100, 12)},
        {"a score above a hundred", Result(2, 101, 16)},
        {"a score below nought", Result(2, -1, 0)},
        {"a combo below nought", Result(2, 0, -1)},
        {"a combo longer than any song", Result(2, 50, 19)},
        {"a perfect score with a combo of one", Result(1, 100, 1)},
        {"a perfect score with a miss", Result(1, 100, 11)},
        {"a score that a combo of two cannot make", Result(2, 70, 2)},
        {"a score without a single hit", Result(2, 1, 0)},
    };
    for (const auto& [why, result] : forged) {
        ExpectRefused(result);
        EXPECT_EQ(Best(1), std::pair(100, 12)) << why;
        EXPECT_EQ(Best(2), std::pair(0, 0)) << why;
    }
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 2);

    // The best that each combo allows is taken: sixteen notes in runs of eight leave a miss, so 93 at most.
    Begin();
    ASSERT_TRUE(Send(Result(2, 93, 8)));
    // Not at once after the one before, nor sooner than the song plays: the extreme song lasts some twenty seconds.
    ExpectRefused(Played(4, {.Perfect = 20}, 20));
    Local.SetTime(Local.Now().AddSeconds(5));
    ExpectRefused(Played(4, {.Perfect = 20}, 20));
    Begin();
    ASSERT_TRUE(Send(Played(4, {.Perfect = 5, .Good = 5, .Bad = 10}, 5)));
    EXPECT_EQ(Best(2), std::pair(93, 8));
    EXPECT_EQ(Best(4), std::pair(42, 5));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 4);
    ExpectAgreement();

    // Once the game is over, no result is taken.
    Local.SetTime(DateTime(2027, 7, 2, 12));
    LoadAccount();
    ExpectRefused(Played(4, {.Perfect = 20}, 20));
    ExpectAgreement();
}

TEST_F(RhythmServerTest, TheDailyRewardsCountTodaysPlaysAndPayOnce) {
    StartAs("rhythm");
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT;
    claim.TaskIDList = {9070011};
    const auto early = CNetwork::Request(claim);
    ASSERT_TRUE(RunUntil([&] { return early.IsDone(); }));
    EXPECT_FALSE(early.IsSucceeded());  // No play today yet: the sample's two plays were on other days.
    Screen->PressAll(true);
    TakeError("");

    Begin();
    ASSERT_TRUE(Send(Played(1, {.Perfect = 8, .Good = 4}, 12)));
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(claim));
    EXPECT_GT(CPlayer::GetCrystalAssetQuantity(), crystals);
    const auto again = CNetwork::Request(claim);
    ASSERT_TRUE(RunUntil([&] { return again.IsDone(); }));
    EXPECT_FALSE(again.IsSucceeded());
    Screen->PressAll(true);
    TakeError("");

    // The next day counts afresh.
    Local.SetTime(Local.Now().AddDays(1));
    LoadAccount();
    Begin();
    ASSERT_TRUE(Send(Played(1, {.Perfect = 8, .Good = 4}, 12)));
    EXPECT_TRUE(Send(claim));
    ExpectAgreement();
}
