/*
 * Checks which stages and daily trials the server lets a player start, and what its dungeon and
 * challenge lists report afterwards. The fixture either wins a stage through a start and a
 * completion, or expects the start to be refused and compares the tickets before and after. Tests
 * on daily limits and weekdays move the server's clock forward between those steps, so the order
 * of their calls matters.
 */
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player_queries.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

constexpr int FirstChronicleStage = 7900101;
constexpr int FirstHardStage = 7901101;  // three entries a day
constexpr int TideTrial = 7910321;       // open on Fridays and Saturdays

struct WorldMapServerTest : ServerTest {
    /// Sends a start that must be refused, answers what the player is told, and checks that nothing was paid.
    void ExpectStartRefused(int dungeonID, TICKET_TYPE ticket) {
        // The comparison means something only for the ticket the stage would cost, so the caller
        // has to name that one.
        const int before = CPlayer::GetTicketQuantity(ticket);
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeonID;
        const auto answer = CNetwork::Request(std::move(start));
        // A failed ASSERT leaves this helper only; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << dungeonID;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        EXPECT_EQ(CPlayer::GetTicketQuantity(ticket), before);
        ExpectAgreement();
    }

    // Answers false if either the start or the completion is refused. The first refusal ends the
    // attempt, so no completion is sent for a run that never started.
    bool Win(int dungeonID) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeonID;
        if (!Send(start)) return false;
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = dungeonID;
        complete.IsClear = 1;
        complete.CompleteMissionList = {0, 0, 0};  // the trials have no missions
        return bool(Send(complete));
    }

    /// Moves the server's clock on to the next such weekday (today when it is one).
    void GoTo(DayOfWeek day) {
        // Steps forward a day at a time, six at most, and never back. Thursday followed by Friday
        // in one test is therefore the very next day.
        DateTime now = Local.Now();
        while (now.DayOfWeek() != day) now = now.AddDays(1);
        Local.SetTime(now);
    }
};

}  // namespace

TEST_F(WorldMapServerTest, AStageWhoseStageBeforeIsNotClearedIsRefusedWithNothingPaid) {
    // Before the "worldmap" state is put in, even the first chronicle stage is refused, and so is
    // the one after it.
    ExpectStartRefused(FirstChronicleStage, TICKET_TYPE::TICKET_STAMINA);
    ExpectStartRefused(FirstChronicleStage + 1, TICKET_TYPE::TICKET_STAMINA);

    Local.PutInState(CPlayer::UserUID(), "worldmap");
    LoadAccount();
    EXPECT_TRUE(Win(FirstChronicleStage)) << "cleared stages may be played again";
    EXPECT_TRUE(Win(FirstHardStage)) << "the normal area's clear opens its hard twin";
    // This is 7901103. Only 7901101 has been won in this test, not the stage between them, so it
    // stays closed.
    ExpectStartRefused(FirstHardStage + 2, TICKET_TYPE::TICKET_STAMINA);
}

TEST_F(WorldMapServerTest, AStageWithADailyLimitTakesThatManyClearsADayAndAgainTheNextDay) {
    Local.PutInState(CPlayer::UserUID(), "worldmap");
    LoadAccount();
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(Win(FirstHardStage)) << run;
    // The stage was won three times just before, so it is the day's limit that stops the fourth
    // start.
    ExpectStartRefused(FirstHardStage, TICKET_TYPE::TICKET_STAMINA);

    const auto info = Send(CWebREQ_DungeonInfo());
    ASSERT_TRUE(info.Result());
    const auto hard = std::ranges::find(info->DungeonList, FirstHardStage, &WSDungeonData::DungeonID);
    ASSERT_NE(hard, info->DungeonList.end());
    EXPECT_EQ(hard->ClearCountDaily, 3);

    Local.SetTime(Local.Now().AddDays(1));
    const auto nextDay = Send(CWebREQ_DungeonInfo());
    ASSERT_TRUE(nextDay.Result());
    const auto fresh = std::ranges::find(nextDay->DungeonList, FirstHardStage, &WSDungeonData::DungeonID);
    // The stage keeps its line in the list on the next day; only its daily count goes back to 0.
    ASSERT_NE(fresh, nextDay->DungeonList.end());
    EXPECT_EQ(fresh->ClearCountDaily, 0) << "the day's count starts afresh";
    EXPECT_TRUE(Win(FirstHardStage));
}

TEST_F(WorldMapServerTest, ATrialStartsOnlyOnItsDaysAndItsNextLevelOnlyOnceTheFirstIsCleared) {
    GoTo(DayOfWeek::Thursday);
    ExpectStartRefused(TideTrial, TICKET_TYPE::TICKET_DAYOFWEEK);

    GoTo(DayOfWeek::Friday);
    // Friday is one of the trial's days, so this refusal comes from the uncleared first level and
    // not from the weekday. Winning that level then opens the second on the same day.
    ExpectStartRefused(TideTrial + 1, TICKET_TYPE::TICKET_DAYOFWEEK);
    EXPECT_TRUE(Win(TideTrial));
    EXPECT_TRUE(Win(TideTrial + 1));
}

TEST_F(WorldMapServerTest, TheChallengeInfoHasALineForEachLineOfEachChallenge) {
    EXPECT_TRUE(Win(7910101));  // the first level of the gilded vault
    const auto info = Send(CWebREQ_PveInfo());
    ASSERT_TRUE(info.Result());
    // Finds the line of one challenge by mode and sub-number. Farming lines are told apart by
    // FarmingMode, the others by DungeonSubMode, so the same number means a different field
    // depending on the mode.
    const auto line = [&](DUNGEON_MODE mode, int sub) {
        return std::ranges::find_if(info->List, [&](const WSPveInfo& entry) {
            return entry.DungeonMode == int(mode) &&
                   (mode == DUNGEON_MODE::DM_FARMING ? entry.FarmingMode : entry.DungeonSubMode) == sub;
        });
    };
    const auto gold = line(DUNGEON_MODE::DM_GOLD, 0);
    ASSERT_NE(gold, info->List.end());
    // One win of the first level gives a reached level of 1 and one clear today, out of 3 levels.
    EXPECT_EQ(gold->DungeonLevel, 1);
    EXPECT_EQ(gold->MaxLevel, 3);
    EXPECT_EQ(gold->DailyClearCount, 1);
    for (int element = 1; element <= 5; ++element)
        EXPECT_NE(line(DUNGEON_MODE::DM_DAYOFWEEK, element), info->List.end()) << element;
    for (int kind = 1; kind <= 4; ++kind) EXPECT_NE(line(DUNGEON_MODE::DM_FARMING, kind), info->List.end()) << kind;
    // A challenge not played in this test still has its line, with level 0.
    EXPECT_EQ(line(DUNGEON_MODE::DM_EXP, 0)->DungeonLevel, 0);
}
