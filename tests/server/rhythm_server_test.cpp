#include "features/events/event_game_messages.h"
#include "features/events/rhythm.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "server/server_test.h"

namespace {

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

    void ExpectRefused(const CWebREQ_EventRhythmComplete& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << request.Difficulty << " " << request.Point << " " << request.Combo;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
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

    ASSERT_TRUE(Send(Result(3, 64, 20)));
    Local.SetTime(Local.Now().AddSeconds(10));
    ASSERT_TRUE(Send(Result(3, 50, 30)));
    EXPECT_EQ(Best(3), std::pair(64, 30));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 4);
    ExpectAgreement();
}

TEST_F(RhythmServerTest, AForgedResultIsRefusedWithNothingChanged) {
    StartAs("rhythm");
    // The easy song has 12 notes and the extreme one plays the 20 default notes.
    for (const auto& forged : {Result(1, 100, 13), Result(4, 90, 21), Result(0, 50, 1), Result(5, 50, 1),
                               Result(2, 101, 5), Result(2, -1, 0), Result(2, 40, -1), Result(2, 100, 0)})
        ExpectRefused(forged);
    EXPECT_EQ(Best(2), std::pair(0, 0));
    EXPECT_EQ(Best(4), std::pair(-1, -1));
    EXPECT_EQ(CEventGameData_Rhythm::Get()->PlayCount(), 2);

    // One result, then another at once: the second is too fast and changes nothing.
    ASSERT_TRUE(Send(Result(4, 70, 20)));
    ExpectRefused(Result(4, 90, 20));
    EXPECT_EQ(Best(4), std::pair(70, 20));
    ExpectAgreement();

    // Once the game is over, no result is taken.
    Local.SetTime(DateTime(2027, 7, 2, 12));
    LoadAccount();
    ExpectRefused(Result(1, 50, 3));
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

    ASSERT_TRUE(Send(Result(1, 80, 9)));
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
    ASSERT_TRUE(Send(Result(1, 80, 9)));
    EXPECT_TRUE(Send(claim));
    ExpectAgreement();
}
