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

    static CWebREQ_EventRhythmComplete Result(int difficulty, int point, int combo, Judged judged) {
        CWebREQ_EventRhythmComplete request;
        request.Difficulty = difficulty;
        request.Point = point;
        request.Combo = combo;
        request.PerfectCount = judged.Perfect;
        request.GoodCount = judged.Good;
        request.NormalCount = judged.Normal;
        request.BadCount = judged.Bad;
        return request;
    }

    /// The result with the score that the judgements make, as the game works it out.
    static CWebREQ_EventRhythmComplete Played(int difficulty, Judged judged, int combo) {
        const int notes = judged.Perfect + judged.Good + judged.Normal + judged.Bad;
        const int sum = judged.Perfect * 100 + judged.Good * 70 + judged.Normal * 35;
        return Result(difficulty, notes == 0 ? 0 : sum / notes, combo, judged);
    }

    /// A play of the difficulty begins, and a song's time goes by.
    void Begin(int difficulty) {
        CWebREQ_EventRhythmStart start;
        start.Difficulty = difficulty;
        ASSERT_TRUE(Send(start));
        Local.SetTime(Local.Now().AddSeconds(20));
    }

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
    Begin(3);
    ASSERT_TRUE(Send(Played(3, {.Perfect = 20, .Good = 10, .Normal = 4}, 34)));
    Begin(3);
    ASSERT_TRUE(Send(Played(3, {.Perfect = 10, .Bad = 24}, 10)));
    EXPECT_EQ(Best(3), std::pair(83, 34));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 4);
    ExpectAgreement();
}

// A result is taken only of a play that the server saw begin, once, and only as the play's notes could have made it:
// the easy song has 12 notes, the normal ones 16 or 18, and the extreme one plays the 20 default notes.
TEST_F(RhythmServerTest, AForgedResultIsRefusedWithNothingChanged) {
    StartAs("rhythm");
    const struct {
        const char* Why;
        int Begun;  ///< The difficulty begun before it, or 0.
        CWebREQ_EventRhythmComplete Result;
    } forged[] = {
        // Before any play has begun.
        {"no play begun", 0, Played(1, {.Perfect = 12}, 12)},
        {"no such difficulty", 0, Played(0, {.Perfect = 12}, 12)},
        {"no such difficulty", 0, Played(5, {.Perfect = 12}, 12)},
        {"a perfect score with a combo of one", 1, Result(1, 100, 1, {.Perfect = 12})},
        {"a perfect score without the judgements", 1, Result(1, 100, 12, {.Perfect = 6, .Good = 6})},
        {"a score that the judgements do not make", 2, Result(2, 90, 16, {.Perfect = 8, .Good = 8})},
        {"a combo longer than the notes hit", 2, Played(2, {.Perfect = 10, .Bad = 6}, 11)},
        {"a combo shorter than a play without misses", 2, Played(2, {.Perfect = 16}, 15)},
        {"judgements of no song's notes", 1, Played(1, {.Perfect = 13}, 13)},
        {"a count of judgements below nought", 2, Played(2, {.Perfect = -1, .Bad = 17}, 0)},
        {"a play of another difficulty", 1, Played(2, {.Perfect = 16}, 16)},
    };
    for (const auto& [why, begun, result] : forged) {
        if (begun != 0) Begin(begun);
        ExpectRefused(result);
        EXPECT_EQ(Best(1), std::pair(100, 12)) << why;
        EXPECT_EQ(Best(2), std::pair(0, 0)) << why;
    }
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 2);

    // A play's result is taken once, and not at once after the one before.
    Begin(4);
    ASSERT_TRUE(Send(Played(4, {.Perfect = 10, .Good = 10}, 20)));
    Local.SetTime(Local.Now().AddSeconds(60));  // the extreme song's length
    ExpectRefused(Played(4, {.Perfect = 20}, 20));
    CWebREQ_EventRhythmStart start;
    start.Difficulty = 4;
    ASSERT_TRUE(Send(start));
    ASSERT_TRUE(Send(Played(4, {.Perfect = 5, .Good = 5, .Bad = 10}, 5)));
    ASSERT_TRUE(Send(start));
    ExpectRefused(Played(4, {.Perfect = 20}, 20));
    // Nor sooner than its song plays: the shortest song of the difficulty lasts some seconds more than five.
    Local.SetTime(Local.Now().AddSeconds(5));
    ExpectRefused(Played(4, {.Perfect = 20}, 20));
    EXPECT_EQ(Best(4), std::pair(85, 20));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 4);
    ExpectAgreement();

    // Once the game is over, no play begins and no result is taken.
    Local.SetTime(DateTime(2027, 7, 2, 12));
    LoadAccount();
    ExpectRefused(start);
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

    Begin(1);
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
    Begin(1);
    ASSERT_TRUE(Send(Played(1, {.Perfect = 8, .Good = 4}, 12)));
    EXPECT_TRUE(Send(claim));
    ExpectAgreement();
}
