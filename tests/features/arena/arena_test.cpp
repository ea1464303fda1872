/*
 * Runs the arena manager against queued web answers and hand-built records, then checks the state
 * it derives from them: tiers, opponents, battle logs, hidden slots, NPC arenas and mission
 * counts. Data enters either through a request whose answer the test supplies or straight through
 * a setter such as SetRankingData, and the queries are then read back from the same manager. The
 * manager, player, preferences and scene manager outlive a single test, so the fixture resets the
 * first two and some tests put back what else they change. Requests finish asynchronously, which
 * is why several tests wait in RunUntil before checking anything.
 */
#include "base/format.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/task_recorder.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/conversions.h"
#include "net/service_test.h"
#include "player/characters/deck.h"
#include "scenes/scene_manager.h"

#include <array>

namespace {

// Members are initialised before the constructor body runs, so the manager is already renewed when
// the rows below are loaded. A test may load more rows, but should do so before the call that
// reads them.
struct ArenaTest : WithService<TableTest> {
    ArenaTest() {
        CPlayer::RemoveAll();
        // The two NPC opponents differ in rank and power, so a test can tell which row was read.
        // RankID comes back as an opponent's Tier and BattlePower as its DefenderBattlePower.
        LoadRows(TEMPLET_TYPE::PVPArenaMemberTemplet, R"(
            <Row ID="70" Name="NPC_A" RankID="9" BattlePower="1500" NPCCharacterIDList="1,0,0,0" FavoriteCharID="4"/>
            <Row ID="71" Name="NPC_B" RankID="8" BattlePower="2500" NPCCharacterIDList="2,0,0,0"/>)");
        // Arenas 1 and 2 hang on dungeon 50 and arena 3 on dungeon 60, so clearing 50 opens
        // exactly two of the three. Member 70 serves two arenas, which keeps arena IDs and member
        // IDs from being interchangeable.
        LoadRows(TEMPLET_TYPE::PVPArenaTemplet, R"(
            <Row ID="1" ClearDungeonID="50" PVPArenaMemberID="70" OpenScenarioID="900"/>
            <Row ID="2" ClearDungeonID="50" PVPArenaMemberID="71" OpenScenarioID="901"/>
            <Row ID="3" ClearDungeonID="60" PVPArenaMemberID="70" OpenScenarioID="902"/>)");
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="50"/><Row ID="60"/>)");
        // Three bonuses cover streaks of 2, 3 and 4 wins. Two free refreshes mean that a
        // RefreshCount of 1 still leaves one.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PVP_WINNING_STREAK_BONUS" ValueString="10,20,30"/>
                                                     <Row ID="PVP_REFRESH_FREE_COUNT" ValueString="2"/>)");
        CPlayer::SetServerTime(Noon);
    }

    // Builds a ranking record with just the fields these tests vary; the rest keep their defaults.
    static WSPVPRankingData Record(int tier, int streak = 0) {
        WSPVPRankingData record;
        record.Tier = tier;
        record.WinStreak = streak;
        return record;
    }

    // The fixed server time that date checks are measured from. The parse result is dereferenced
    // unchecked, so the text has to stay a valid date.
    static inline const DateTime Noon = *DateTime::Parse("2026-03-04 12:00:00");
    // Must stay declared before Arena: members initialise in declaration order, and a reference
    // taken first would point at the instance that the reset replaces. The comma expression merely
    // gives the reset a value to initialise the bool with.
    const bool Fresh = (CPVPManager::ResetInstance(), true);  // what earlier tests left goes
    CPVPManager& Arena = CPVPManager::Instance();
};

// Reduces a match list to its UIDs, so one comparison checks content, order and length together.
std::vector<std::string> UIDs(const std::vector<Shared<CMatchData>>& matches) {
    std::vector<std::string> uids;
    for (const auto& match : matches) uids.push_back(match->UserUID);
    return uids;
}

}  // namespace

// Queries made before any answer has come must give zero, empty text or nothing, because screens
// may ask this early.
TEST_F(ArenaTest, BeforeItsInformationTheArenaIsNeutral) {
    TimeSpan span;
    EXPECT_EQ(Arena.Tier(), 0);
    EXPECT_EQ(Arena.WinStreakPoint(), 0);
    EXPECT_FALSE(Arena.IsNoticeLobbyCheck());
    EXPECT_EQ(Arena.GetSeasonResetTime(span), "");
    EXPECT_EQ(Arena.GetMatchResetTime(span), "");
    EXPECT_TRUE(Arena.GetPlayerMatchList().empty());
    EXPECT_FALSE(Arena.GetMatchData("1", false));
}

TEST_F(ArenaTest, TheInformationFillsTheRecordTheOpponentsAndTheArenas) {
    // The answer mixes the cases the parser has to tell apart: an entry with UserUID 0, a player
    // with an encoded name, and an opponent of MatchType 1. The player's CharList names characters
    // by UID, and ExCharInfo holds their data in a different order.
    Service.Answer("pvp/info", R"({"PVPRanking":{"Tier":5,"MaxTier":3,"Win":4,"PrevReward":1},
        "PVPMatchInfo":{"RefreshTime":"2026-03-04 11:00:00","RefreshCount":1,
          "ExCharInfo":[{"CharUID":"31","CharID":2000001},{"CharUID":"32","CharID":2000002}],
          "MatchList":[{"UserUID":"0"},
                       {"UserUID":"11","HeroName":")" +
                                   CExtension::EncodeBase64("Åsa <b>") + R"(",
                        "CharList":["32","0","99","31"],"BlindDeck":[0,1,0,0]},
                       {"UserUID":"71","MatchType":1}]},
        "PVPArenaInfo":[{"ArenaID":2,"Play":1}],"LeagueInfo":null})");
    bool called = false;
    Arena.Initialize(true, [&] { called = true; });
    // The answer arrives later, so the test has to wait for the callback; an ASSERT stops it here,
    // since MatchList is indexed further down.
    ASSERT_TRUE(RunUntil([&] { return called; }));

    EXPECT_TRUE(Arena.IsInitialized);
    // Tier and MaxTier are given different values, 5 and 3, so that mixing up the two fields would
    // show.
    EXPECT_EQ(Arena.Tier(), 5);
    EXPECT_EQ(Arena.BestTier(), 3);
    // The entry with UserUID 0 is dropped from the list.
    EXPECT_EQ(UIDs(Arena.MatchList), (std::vector<std::string>{"11", "71"}));

    const CMatchData& player = *Arena.MatchList[0];
    EXPECT_EQ(player.HeroName, "Åsa <b>");  // typed by a player: shown as it is
    // DataIndex is the place in the server's list, counted before entry 0 was dropped: player 11
    // stands first in MatchList but keeps index 1, and opponent 71 keeps 2.
    EXPECT_EQ(player.DataIndex, 1);
    ASSERT_EQ(player.ExCharInfo.size(), 4u);
    // Slots follow CharList, with each UID looked up in the shared ExCharInfo. For 32, 0, 99, 31
    // that gives character 2000002, nothing for the empty slot, nothing for the unknown UID 99,
    // and 2000001. Empty slots stay as null entries so that the positions hold.
    EXPECT_EQ(player.ExCharInfo[0]->CharID, 2000002);
    EXPECT_FALSE(player.ExCharInfo[1]);
    EXPECT_FALSE(player.ExCharInfo[2]);
    EXPECT_EQ(player.ExCharInfo[3]->CharID, 2000001);
    EXPECT_TRUE(player.BlindCheck(1));

    // For an opponent of MatchType 1 the answer carries just the ID; power 2500 and tier 8 come
    // from row 71 of the member table, and a deck is registered under that ID.
    const CMatchData& computer = *Arena.MatchList[1];
    EXPECT_EQ(computer.DataIndex, 2);
    EXPECT_EQ(computer.DefenderBattlePower, 2500);
    EXPECT_EQ(computer.Tier, 8);
    EXPECT_TRUE(CPlayer::Deck().GetPVPNPCEnemyDeck("71"));

    // The NPC list uses arena IDs as UIDs and holds all three arenas, although no dungeon has been
    // cleared in this test.
    EXPECT_EQ(UIDs(Arena.NcpArenaMatchList), (std::vector<std::string>{"1", "2", "3"}));
    // One entry with Play 1 marks arena 2 both as completed and as completed for the first time;
    // arena 1 is not in the answer and counts as neither.
    EXPECT_TRUE(Arena.GetFirstCompleteNpcPvp(2));
    EXPECT_TRUE(Arena.GetCompleteNpcPvp(2));
    EXPECT_FALSE(Arena.GetFirstCompleteNpcPvp(1));
    EXPECT_TRUE(Arena.IsNoticeLobbyCheck());  // the last season's reward waits
    EXPECT_TRUE(Arena.IsFreeMatchRefresh());

    // Release has to drop the record, the opponents and the completion marks together, or the next
    // player to log in would start with the previous one's.
    Arena.Release();
    EXPECT_FALSE(Arena.IsInitialized);
    EXPECT_EQ(Arena.Tier(), 0);
    EXPECT_TRUE(Arena.MatchList.empty());
    EXPECT_FALSE(Arena.GetFirstCompleteNpcPvp(2));
}

TEST_F(ArenaTest, AWinningStreakEarnsFromItsSecondWinAndKeepsTheLastBonus) {
    // The bonus is found at position streak minus two, held at the last entry: 2 wins take the
    // first value, 10, 4 wins take the third, 30, and 9 wins still take 30. Streaks of 0 and 1 lie
    // before the list and earn nothing.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 10}, {4, 30}, {9, 30}};
    for (const auto& [streak, bonus] : cases) {
        Arena.SetRankingData(Record(1, streak));
        EXPECT_EQ(Arena.WinStreakPoint(), bonus) << streak;
    }
}

TEST_F(ArenaTest, BattleLogsKeepTheFirstOfAMatchAndRevengesFallBackToTheList) {
    WSPVPLogData first;
    first.MatchUID = "500";
    first.DefenderBattlePower = 700;
    first.MatchTarget.emplace().UserUID = "8";
    // The copy shares its MatchUID with the first log and differs in power, so the power read back
    // tells which of the two was kept.
    WSPVPLogData second = first;
    second.DefenderBattlePower = 900;
    Arena.SetPvpLogData({first, second});
    EXPECT_EQ(Arena.GetPvpLogData("500")->DefenderBattlePower, 700);

    // The second argument marks a revenge, which takes the powers from the log of that match.
    Arena.SetPvpStartBattlePowers("500", true);
    EXPECT_EQ(Arena.DefenderBattlePower, 700);
    // For a revenge the opponent is the log's MatchTarget, so match 500 yields user 8.
    EXPECT_EQ(Arena.GetMatchData("500", true)->UserUID, "8");

    WSMatchData opponent;
    opponent.UserUID = "600";
    opponent.DefenderBattlePower = 1234;
    Arena.AddMatchData(opponent);
    // Adding the same opponent again must not give a second entry.
    Arena.AddMatchData(opponent);
    EXPECT_EQ(Arena.MatchList.size(), 1u);
    // No log has UID 600, so the revenge lookup goes on to the match list and finds the opponent
    // there.
    EXPECT_EQ(Arena.GetMatchData("600", true)->DefenderBattlePower, 1234);
    // An unknown UID sets the power back to 0; otherwise the 700 of the earlier match would be
    // carried into this battle.
    Arena.SetPvpStartBattlePowers("601", false);
    EXPECT_EQ(Arena.DefenderBattlePower, 0);
}

TEST_F(ArenaTest, AnUnhiddenOpponentSeenFromAHidingTierShowsTwoFixedSlots) {
    // Tier 3 hides decks and tier 7 does not. The rule depends on the viewer's tier first and on
    // the opponent's tier second.
    LoadRows(TEMPLET_TYPE::PVPRankTemplet, R"(<Row ID="3" DeckBlind="1"/><Row ID="7" DeckBlind="0"/>)");
    CMatchData opponent;
    opponent.UserUID = "42";
    opponent.Tier = 7;
    opponent.BlindDeck = {1, 1, 1, 1};  // its own choice counts only where its tier hides

    // From tier 7 everything is shown, even though the opponent has marked all four slots as
    // hidden.
    Arena.SetRankingData(Record(7));
    for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(Arena.IsBlind(opponent, slot));

    // Now the viewer's tier hides and the opponent's does not, so the opponent's own marks are
    // ignored and two slots are drawn instead.
    Arena.SetRankingData(Record(3));
    std::vector<bool> hidden;
    for (int slot = 0; slot < 4; ++slot) hidden.push_back(Arena.IsBlind(opponent, slot));
    EXPECT_EQ(std::ranges::count(hidden, true), 2);
    // Asking again must give the same two slots; a new draw on each call would let a player
    // uncover the whole team by reopening the screen.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Arena.IsBlind(opponent, slot), hidden[slot]);
    // Slot 4 lies past the four slots and counts as shown.
    EXPECT_FALSE(Arena.IsBlind(opponent, 4));

    // NPC teams are shown in full. The tab is a static of the class, so the test sets it back
    // itself, both for the checks below and for later tests.
    CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
    for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(Arena.IsBlind(opponent, slot));
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;

    // With both tiers hiding, the opponent's own BlindDeck decides: slot 3 is marked and slot 0 is
    // not.
    opponent.Tier = 3;
    opponent.BlindDeck = {0, 0, 0, 1};
    EXPECT_FALSE(Arena.IsBlind(opponent, 0));
    EXPECT_TRUE(Arena.IsBlind(opponent, 3));
}

// Guards against a draw that leaves out a slot, for instance by an upper bound that is one too
// low.
TEST_F(ArenaTest, TheTwoHiddenSlotsAreDrawnFromAllFour) {
    std::array<int, 4> hidden{};
    constexpr int Opponents = 60;
    for (int uid = 0; uid < Opponents; ++uid) {
        const std::string name = Format("blind-{0}", uid);
        for (int slot = 0; slot < 4; ++slot) hidden[size_t(slot)] += CPVPManager::GetRandomBlind(name, slot);
        // The draw is stored under a key per opponent, so it is deleted to leave no trace in the
        // preferences, and not before all four slots have been asked.
        Preferences().DeleteKey(Format("BlindRandom_{0}", name));
    }
    // An even draw of two out of four hides each slot about 30 times in 60. A count of 0 or 60
    // would mean that the slot is never or always picked, so the bounds allow for chance while
    // still catching a biased range.
    for (const int count : hidden) {
        EXPECT_GT(count, 0);
        EXPECT_LT(count, Opponents) << "every slot is sometimes shown";
    }
}

TEST_F(ArenaTest, NewDefenceLogsAreThoseAfterTheLastCheckAndTheCheckIsRemembered) {
    CPlayer::SetUserUID(77);
    // The last check is set to 10:00, between the first log at 09:00 and the other two.
    Preferences().SetString("CheckPVPLogTime", "2026-03-04T10:00:00.000Z");
    // Doubled braces are literal braces for Format. The target has one character and its data,
    // which is what a log needs to count as one that can be shown.
    const auto log = [](std::string uid, std::string date, std::string defender) {
        return Format(R"({{"MatchUID":"{0}","Date":"{1}","DefenderUID":"{2}",
            "MatchTarget":{{"CharList":["1","0","0","0"],"ExCharInfo":[{{"CharUID":"1"}}]}}}})",
                      uid, date, defender);
    };
    // Each log fails or passes for one reason: 1 is older than the check, 2 is newer and was
    // defended by this player, 3 is newer but names another defender.
    Service.Answer("pvp/logInfo", R"({"PVPLogList":[)" + log("1", "2026-03-04 09:00:00Z", "77") + "," +
                                      log("2", "2026-03-04 11:00:00Z", "77") + "," +
                                      log("3", "2026-03-04 11:30:00Z", "78") + "]}");
    EXPECT_TRUE(Arena.IsRefreshLogData());  // once, right after creation

    // The optional tells a callback that has not come yet from one that brought an empty list.
    std::optional<std::vector<std::string>> fresh;
    RunDetached(Arena.SetCheckNewLogData([&](const auto& logs) {
        fresh.emplace();
        for (const auto& entry : logs) fresh->push_back(entry.MatchUID);
    }));
    ASSERT_TRUE(RunUntil([&] { return fresh.has_value(); }));
    EXPECT_EQ(*fresh, std::vector<std::string>{"2"});
    // The filter applies to what the callback receives; all three logs are stored.
    EXPECT_EQ(Arena.PVPLogDataDic.size(), 3u);
    // The new check time is the server's noon and not the time of the newest log.
    EXPECT_EQ(Preferences().GetString("CheckPVPLogTime"), "2026-03-04T12:00:00.000Z");

    // The fetch starts a waiting time during which no further refresh is due; six minutes later it
    // has passed.
    EXPECT_FALSE(Arena.IsRefreshLogData());
    CPlayer::SetServerTime(Noon.AddMinutes(6));
    EXPECT_TRUE(Arena.IsRefreshLogData());
}

TEST_F(ArenaTest, ALogIsShownOnlyWithAnOpponentToShow) {
    WSPVPLogData log;
    log.MatchUID = "9";
    log.MatchTarget.emplace().CharList = {"0", "0", "0", "0"};
    // The character data is present in every case below, so the outcome turns on CharList alone
    // for a player and on the UID for an NPC.
    log.MatchTarget->ExCharInfo.emplace_back();
    EXPECT_FALSE(CPVPManager::IsVaildLogData(log));  // an empty team

    log.MatchTarget->CharList = {"5", "0", "0", "0"};
    EXPECT_TRUE(CPVPManager::IsVaildLogData(log));

    // An NPC target is judged by its row in the member table: 70 has one and 72 has none, though
    // the team is the same.
    log.MatchType = PVP_MATCH_TYPE::PMT_NPC;
    log.MatchTarget->UserUID = "70";
    EXPECT_TRUE(CPVPManager::IsVaildLogData(log));
    log.MatchTarget->UserUID = "72";
    EXPECT_FALSE(CPVPManager::IsVaildLogData(log));
}

TEST_F(ArenaTest, AClearedDungeonAnnouncesItsArenasOnceAndTheyCountUntilPlayed) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.SetDungeonData({.DungeonID = 50});
    // The first clear goes through the dungeon manager, which tells the arena; the second is
    // reported to the arena directly and must not queue the arenas again.
    dungeons.UpdateDungeonClearData(50, std::nullopt);
    Arena.SetCheckNewNpcMatch(50);  // a second clear of the same dungeon

    // Each call takes one newly opened arena off the queue, as scenario and member ID, and a pair
    // of zeros means that none is left.
    EXPECT_EQ(Arena.GetNewOpenPvpArenaScenarioData(), std::pair(900, 70));
    EXPECT_EQ(Arena.GetNewOpenPvpArenaScenarioData(), std::pair(901, 71));
    EXPECT_EQ(Arena.GetNewOpenPvpArenaScenarioData(), std::pair(0, 0));

    // Only arenas whose dungeon is cleared count towards the maximum, so arena 3 stays out until
    // dungeon 60 is done.
    EXPECT_EQ(CPVPManager::GetMaxNPCBattleCount(), 2);
    EXPECT_EQ(Arena.GetEnableNPCBattleCount(), 2);
    // Of the two open arenas, arena 2 has been played, which leaves one. Resetting it brings the
    // count back to two and takes away its first completion as well.
    Arena.SetArenaInfoData({{.ArenaID = 1, .Play = 0}, {.ArenaID = 2, .Play = 1}});
    EXPECT_EQ(Arena.GetEnableNPCBattleCount(), 1);
    Arena.ResetCompleteNpcPvp(2);
    EXPECT_EQ(Arena.GetEnableNPCBattleCount(), 2);
    EXPECT_FALSE(Arena.GetFirstCompleteNpcPvp(2));

    EXPECT_EQ(CPVPManager::GetNpcSimpleList("71")->GetCharacter(0), 0);  // an NPC deck holds ids, not owned UIDs
    EXPECT_FALSE(CPVPManager::GetNpcSimpleList("72"));
}

TEST_F(ArenaTest, AStartAnswerBuildsTheOpponentsTeamSlotBySlot) {
    WSMatchData opponent;
    opponent.UserUID = "600";
    Arena.AddMatchData(opponent);
    Arena.CurrentMatchUID = "600";
    CWebREQ_PVPStart start;
    start.DefenderUserUID = "600";
    // The character in the answer needs a row in the table for its data to be built.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/>)");
    // CharUID 0 stands for an empty slot. The item belongs to character 99, who is not in the
    // team.
    ASSERT_TRUE(Send(start, R"({"CharList":[{"CharUID":0},{"CharUID":12,"CharID":2000001,
        "CreateTime":"2026-01-01 00:00:00"}],"ItemList":[{"ItemUID":3,"CharUID":99}],"MatchUserArchiveCompleteCount":6})"));

    const auto& enemy = CPlayer::Deck().PVPEnemyDeck;
    ASSERT_TRUE(enemy);
    // The empty slot keeps its place in both lists, with 0 here and null in the character data, so
    // the same index means the same slot in each.
    EXPECT_EQ(enemy->MemberList, (std::vector<int64_t>{0, 12}));
    EXPECT_FALSE(enemy->UseCharacterDataList[0]);
    EXPECT_EQ(enemy->UseCharacterDataList[1]->UID, 12);
    // The item is kept although its wearer is not among the members.
    EXPECT_EQ(enemy->UseItemDataList.size(), 1u);
    EXPECT_EQ(Arena.GetArchiveCompleteCount(), 6);
    EXPECT_EQ(CPlayer::CurrentDungeonID, CPVPManager::PVP_ARENA_DUNGEON_ID);
}

TEST_F(ArenaTest, AFinishWithoutRewardsStillBringsTheRecordAndTheNextOpponents) {
    CWebREQ_PVPFinish finish;
    // A draw whose answer has no reward list: the record and the opponents must be taken over
    // regardless of that.
    finish.BattleResultType = PVP_BATTLE_RESULT_TYPE::DRAW;
    ASSERT_TRUE(Send(finish, R"({"PVPRanking":{"Tier":4},"PVPMatchInfo":{"MatchList":[{"UserUID":"5"}]}})"));
    EXPECT_EQ(Arena.Tier(), 4);
    EXPECT_EQ(UIDs(Arena.MatchList), std::vector<std::string>{"5"});
}

TEST_F(ArenaTest, EachAnswerFeedsTheMissionsWithItsOwnCounts) {
    using enum CONTENT_TASK_TYPE;
    // A fragment rather than a whole answer, so that Format can place it beside different fields.
    constexpr std::string_view Total = R"("RewardList":[{"RewardType":0}])";
    CWebREQ_PVPFinish draw;
    draw.BattleResultType = PVP_BATTLE_RESULT_TYPE::DRAW;
    CWebREQ_PVPSkipArena skip;
    skip.ArenaIDList = {1, 2, 3};
    const auto feeds = [&](const auto& request, const std::string& answer) {
        // The recorder registers as a content manager and notes which counts it is fed. It is
        // taken out again before it goes out of scope, and EXPECT is used because ASSERT cannot
        // stand in a lambda that returns a value.
        TaskRecorder recorder;
        CContentTaskManager::Instance().AddContentManager(recorder);
        EXPECT_TRUE(Send(request, ServiceReply(answer)));
        CContentTaskManager::Instance().RemoveContentManager(recorder);
        return recorder.Checked;
    };
    EXPECT_TRUE(feeds(draw, R"({"PVPRanking":{"Tier":4}})").empty()) << "a finish without rewards feeds nothing";
    // The tier count takes MaxTier, 6, and not the current Tier, 4.
    const auto drawn = feeds(draw, Format(R"({{"PVPRanking":{{"Tier":4,"MaxTier":6}},{0}}})", Total));
    // A draw is fed as a win count of 0 and still counts as one game played. A lookup with at()
    // throws if the count was not fed at all.
    EXPECT_EQ(drawn.at(CTT_PVP_WIN), 0);
    EXPECT_EQ(drawn.at(CTT_PVP_TIER), 6);
    EXPECT_EQ(drawn.at(CTT_PVP_WEEKLY_PLAY), 1);
    EXPECT_EQ(drawn.at(CTT_CONTENTS_PLAY), 1);
    // Format turns the outer doubled braces into one literal pair around the fragment.
    EXPECT_EQ(feeds(CWebREQ_PVPAchieve(), Format("{{{0}}}", Total)).at(CTT_PVP_TIER), std::numeric_limits<int>::max())
        << "no first reward: the lowest tier stays at its start";
    EXPECT_TRUE(feeds(CWebREQ_PVPAchieve(), R"({"FirstRewardList":[{"Tier":3}]})").empty()) << "no total reward";
    // The answer is empty, so the count of 3 can come from nowhere but the three arena IDs in the
    // request.
    const auto skipped = feeds(skip, "{}");
    EXPECT_EQ(skipped.at(CTT_PVP_START), 3);
    EXPECT_EQ(skipped.at(CTT_CONTENTS_PLAY), 3);
}

TEST_F(ArenaTest, TheArenaTellsOfItsOwnStartRefusalsAndLeavesTheRestToTheConnection) {
    CPlayer::Deck().PVPEnemyDeck = nullptr;
    // Each code belongs to one request: 14011 to the ranked start and 14201 to the arena start.
    // Both fail the send without the connection raising its own prompt.
    for (const int code : {14011, 14201}) {
        Service.AnswerNext(code == 14011 ? "pvp/start" : "pvp/startArena", ServiceReply::Code(code));
        // Converting to bool gives both branches of the conditional the same type.
        const bool sent = code == 14011 ? bool(Send(CWebREQ_PVPStart())) : bool(Send(CWebREQ_PVPStartArena()));
        EXPECT_FALSE(sent);
        EXPECT_TRUE(Screen->Prompts.empty()) << code;
    }
    // Code 14009 is not one the arena handles itself, so the connection's general prompt appears,
    // once.
    EXPECT_FALSE(Send(CWebREQ_PVPStart(), ServiceReply::Code(14009)));
    EXPECT_EQ(Screen->Prompts.size(), 1u);
    EXPECT_FALSE(CPlayer::Deck().PVPEnemyDeck);
    TakeError("");
}

TEST_F(ArenaTest, ABattleStartsWithBothTeamsBattlePowers) {
    WSMatchData opponent;
    opponent.UserUID = "600";
    opponent.DefenderBattlePower = 4321;
    Arena.AddMatchData(opponent);
    Service.Answer("pvp/start", "{}");
    CPlayer::Deck().CreateDeckList();
    ExpectError("UI_Button_DungeonEnter");  // The start's sound, which this test's content lacks too.

    Arena.StartBattle("600", 600, 0, "3", {}, true);
    // StartBattle returns before its request has gone out, so the test waits until the service has
    // seen it.
    ASSERT_TRUE(RunUntil([&] { return !Service.Requests("pvp/start").empty(); }));
    const Json sent = Service.Last("pvp/start");
    EXPECT_EQ(sent["DefenderUserUID"].AsString(), "600");
    EXPECT_EQ(sent["MatchNum"].AsString(), "3");
    // The power is not among the arguments of StartBattle; it is looked up in the match list by
    // UID 600, which is why the opponent was added first.
    EXPECT_EQ(sent["DefenderBattlePower"].AsInt64(), 4321);
    EXPECT_TRUE(Arena.UseAuto);
    EXPECT_FALSE(Arena.IsRevengeMatch);
    EXPECT_TRUE(Arena.IsRefreshLogData());
    // Then the battle scene loads, which this test's content lacks.
    ExpectError("Scenes/Loading.xml");
    ExpectError("CUIMessageBox");
}

TEST_F(ArenaTest, AStartPressedWhileABattleLoadsIsNotAsked) {
    Service.Answer("pvp/start", "{}");
    CPlayer::Deck().CreateDeckList();
    // Makes it look as if a battle scene were already loading, the state in which a second press
    // has to be ignored.
    CSceneManager::Instance().LoadingTargetScene = SCENE_TYPE::DUNGEON;
    Arena.StartBattle("600", 600, 0, "3", {}, true);
    // That nothing was sent can only be shown by waiting a while, so the wait is given a short
    // limit and is expected to run out.
    EXPECT_FALSE(RunUntil([&] { return !Service.Requests("pvp/start").empty(); }, 2));
    // The scene manager is shared, so a target left behind would block the starts of later tests.
    CSceneManager::Instance().LoadingTargetScene = SCENE_TYPE::NONE;
}
