/*
 * Checks what the game does with the server's answers to content requests: which records reach the
 * task feed, what changes in the player's holdings and managers, and what is reported or logged. A
 * test prepares state through the singletons, sends a request with a JSON answer (or calls OnApply
 * directly), then reads back the fed records and the stored state. The fixture registers a
 * recording content manager, which stays in place for the length of a test. Much of the state
 * lives outside the fixture, so several tests set it again for every case or put it back at the
 * end, and steps within a test often build on what the step before left.
 */
#include "base/format.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/services/reporting.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "foundation/type_mappings.h"
#include "net/service_test.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/archive_messages.h"
#include "player/messages/character_messages.h"
#include "player/messages/craft_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/exploration_messages.h"
#include "player/messages/facility_messages.h"
#include "player/messages/gift_messages.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "ui/display/reward_info.h"

#include <algorithm>
#include <set>

namespace {

/// The records that reach the task feed, each once.
struct FedRecords : IContentManager {
    void Initialize() override {}
    void Release() override {}
    // Tells a new record from another type of the current one by address first, then by type. A
    // call counts as a new record when the address differs from the last one, or when the type was
    // already seen at that address. With types A, B, A all at one address, the first two calls
    // give one record and the third starts a second. The insert runs only when the address
    // matches, so it doubles as the bookkeeping for the current record.
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override {
        // The feed hands the same record to every type that it touches, each once; the next record may well sit
        // where the last one did.
        if (&contents != m_Last || !m_Types.insert(type).second) {
            // Stores a copy, because the feed's own record may be gone or overwritten by the time
            // the test reads it.
            Records.push_back(contents);
            // Starts the set afresh with the type just seen, so that a repeat of this type at the
            // same address is taken for the next record.
            m_Types = {type};
        }
        m_Last = &contents;
    }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "FedRecords"; }

    // Gives the clear counts in feeding order, so that one comparison checks both how many records
    // came and what each one holds. An empty result means that nothing was fed.
    std::vector<int> ClearCounts() const {
        std::vector<int> counts;
        for (const CTaskContents& record : Records) counts.push_back(record.ClearCount);
        return counts;
    }

    // Tests clear this between steps without touching the two fields below. That works because a
    // new record at the old address opens with a type that the set already holds, and so is still
    // stored.
    std::vector<CTaskContents> Records;

private:
    // Used for comparison alone and never dereferenced, since the record that it points to may no
    // longer exist.
    const CTaskContents* m_Last = nullptr;
    std::set<CONTENT_TASK_TYPE> m_Types;
};

// Fixture that holds the sample tables, the recording manager and a prepared answer for the
// level-up report. Requests go out through Send, which yields the applied answer or something
// false on failure; that is why tests wrap it in ASSERT_TRUE before reading any result.
struct ContentAnswersTest : ServiceTest {
    ContentAnswersTest() {
        LoadSampleTables();
        // The manager list belongs to a singleton that outlives the test, so the destructor has to
        // take Fed out again.
        CContentTaskManager::Instance().AddContentManager(Fed);
        // A run that raises the player's level sends this report on its own, so an answer for it
        // must be ready before any test pays experience.
        Service.Answer("user/levelup", "{}");
    }
    // The body of a destructor runs before the members are destroyed, so Fed is still alive while
    // it is being removed and the singleton is left with no reference to a dead object.
    ~ContentAnswersTest() override { CContentTaskManager::Instance().RemoveContentManager(Fed); }

    // Builds the end of a run in dungeon 100101 with the given finish. IsClear stays 0 even for
    // FINISH_TYPE::CLEAR, so a test that wants a cleared run sets it to 1 itself, and often
    // replaces the dungeon too.
    static CWebREQ_DungeonComplete Ended(FINISH_TYPE finish) {
        CWebREQ_DungeonComplete request;
        request.DungeonID = 100101;
        request.IsClear = 0;
        request.FinishType = uint8_t(finish);
        return request;
    }

    FedRecords Fed;
};

}  // namespace

TEST_F(ContentAnswersTest, AnUnpaidRunChangesNothingAndOnlyALossCountsAgainstTheClears) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // Pairs each finish with the clear counts expected in the feed. A loss feeds one record of -1,
    // while giving up and a draw feed no record at all, which is different from a record with 0.
    const std::pair<FINISH_TYPE, std::vector<int>> cases[] = {
        {FINISH_TYPE::FAIL, {-1}}, {FINISH_TYPE::GIVE_UP, {}}, {FINISH_TYPE::DRAW, {}}};
    for (const auto& [finish, fed] : cases) {
        Fed.Records.clear();
        // The empty reward list is what makes the run unpaid. The answer is kept because its
        // result data must still exist, with zero experience and no character entries.
        const auto answer = Send(Ended(finish), R"({"DungeonID":100101,"RewardList":[]})");
        ASSERT_TRUE(answer) << EnumName(finish);
        EXPECT_EQ(Fed.ClearCounts(), fed) << EnumName(finish);
        ASSERT_TRUE(answer->CUIDungenResultData);
        EXPECT_EQ(answer->CUIDungenResultData->m_nPlayerAddExp, 0);
        EXPECT_TRUE(answer->CUIDungenResultData->m_CharacterAddExps.empty());
    }
    // Compared once after the three runs, so a change made by any of them would show here.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_TRUE(Service.Requests("user/levelup").empty());
}

// A cleared tutorial that pays nothing still counts, without its mode; a cleared story counts with its mode; a story
// that is a tutorial too counts both ways.
TEST_F(ContentAnswersTest, AnUnpaidClearCountsATutorialWithoutItsModeAndAStoryWithIt) {
    using enum DUNGEON_MODE;
    // The rows separate the two conditions: the first is a tutorial alone, the second a scenario
    // in another mode, and the third is both at once.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="990001" DungeonMode="DM_TUTORIAL"/>
        <Row ID="990002" DungeonMode="DM_EVENT" DungeonPlayMode="DPM_SCENARIO"/>
        <Row ID="990003" DungeonMode="DM_TUTORIAL" DungeonPlayMode="DPM_SCENARIO"/>)");
    // DM_NORMAL is what a record shows when no mode was put into it. Dungeon 990003 therefore
    // feeds two records, the tutorial one first without its mode and the story one second with
    // DM_TUTORIAL. The lists are compared in order, so swapping the two feeds would fail the test.
    const std::pair<int, std::vector<DUNGEON_MODE>> cases[] = {
        {990001, {DM_NORMAL}}, {990002, {DM_EVENT}}, {990003, {DM_NORMAL, DM_TUTORIAL}}};
    for (const auto& [dungeon, modes] : cases) {
        Fed.Records.clear();
        CWebREQ_DungeonComplete request = Ended(FINISH_TYPE::CLEAR);
        request.DungeonID = dungeon;
        request.IsClear = 1;
        // In these format strings a doubled brace stands for one literal JSON brace, and a single
        // pair marks the place of a value.
        ASSERT_TRUE(Send(request, Format(R"({{"DungeonID":{0},"RewardList":[]}})", dungeon))) << dungeon;
        std::vector<DUNGEON_MODE> fed;
        for (const CTaskContents& record : Fed.Records) {
            EXPECT_EQ(record.ClearCount, 1) << dungeon;
            EXPECT_EQ(record.CurrentDungeonID, dungeon);
            fed.push_back(record.DungeonMode);
        }
        EXPECT_EQ(fed, modes) << dungeon;
    }
}

// The request says that the player gave up and has IsClear at 0, yet the run counts as one clear
// because the answer holds a reward. What was paid decides, not what was asked.
TEST_F(ContentAnswersTest, APaidRunCountsAsAClearAndReportsSeveralLevelsAtOnce) {
    ASSERT_EQ(CPlayer::UserLevel(), 1);
    const auto third = GrowthTables::Instance().GetExpAccountTemplet(3);
    ASSERT_TRUE(third);
    // UserExp carries the total experience of level 3. The player starts at level 1, so one answer
    // crosses two levels at once, and the gain shown equals the whole total.
    const std::string reply =
        R"({"DungeonID":100101,"RewardList":[{"RewardType":0,"UserExp":)" + std::to_string(third->TotalExp) + "}]}";

    const auto answer = Send(Ended(FINISH_TYPE::GIVE_UP), reply);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Fed.ClearCounts(), std::vector<int>{1});
    EXPECT_EQ(answer->CUIDungenResultData->m_nAddPlayerLevel, 2);
    EXPECT_EQ(answer->CUIDungenResultData->m_nPlayerAddExp, third->TotalExp);
    // The report is a request of its own that follows the answer, so the test keeps running the
    // game until it shows up rather than expecting it at once.
    ASSERT_TRUE(RunUntil([&] { return !Service.Requests("user/levelup").empty(); }));
    const auto reports = Service.Requests("user/levelup");
    // Going from level 1 to 3 gives a single report with both ends, not one report per level
    // passed.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["Level"].AsInt64(), 3);
    EXPECT_EQ(reports[0]["PrevLevel"].AsInt64(), 1);
}

TEST_F(ContentAnswersTest, ASweepThatPaysNothingOnlyCountsItsClears) {
    // Starts the dungeon at one clear, so that the later count of 4 proves that the 3 sweeps were
    // added to the old value instead of replacing it.
    CDungeonDataManager::Instance().Initialize({WSDungeonData{.DungeonID = 100101, .ClearCount = 1}});
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);

    CWebREQ_DungeonUseSweepTicket sweep;
    sweep.DungeonID = 100101;
    sweep.Count = 3;
    // The answer names a stamina quantity although it pays nothing. The checks below expect that
    // quantity to be left alone and the held stamina to stay as it was, while the clear count
    // still moves.
    ASSERT_TRUE(Send(sweep, Format(R"({{"RewardList":[],"Ticket":{{"TicketType":{0},"Quantity":1,
        "ResetTime":"2030-01-01T00:00:00.000Z"}}}})",
                                   int(TICKET_TYPE::TICKET_STAMINA))));
    EXPECT_EQ(CDungeonDataManager::Instance().GetDungeonData(100101)->ClearCount, 4);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);
    EXPECT_TRUE(Fed.Records.empty());
}

TEST_F(ContentAnswersTest, ATowerSkipClearsOnlyTheFloorsAboveTheReachedOneAndAlwaysSetsTheAskedFloor) {
    // Looks up the group entry of a tower floor by its level, which the test needs to turn floors
    // into the dungeon ids that records carry. The entries for floors 2 to 4 must exist, or the
    // comparisons at the end would dereference null.
    const auto floor = [](int level) {
        return DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_TOWER, 0, level);
    };
    ASSERT_TRUE(floor(2) && floor(3) && floor(4));
    // Puts the player at floor 2 of the tower, so that a skip to floor 1 goes below it.
    const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
    tower->PveDatas.push_back(WSPveInfo{.DungeonMode = int(DUNGEON_MODE::DM_TOWER), .DungeonLevel = 2});
    CDungeonDataManager::Instance().SetPveItems({tower});

    // Asked for a floor below the reached one: nothing is cleared, and the tower shows the asked floor.
    CWebREQ_DungeonTowerSkip skip;
    skip.DungeonMode = int(DUNGEON_MODE::DM_TOWER);
    skip.DungeonLevel = 1;
    ASSERT_TRUE(Send(skip, R"({"RewardList":[]})"));
    EXPECT_TRUE(Fed.Records.empty());
    EXPECT_EQ(CDungeonDataManager::Instance().GetDungeonPveData(DUNGEON_MODE::DM_TOWER)->DungeonLevel, 1);

    // The first skip left the tower at floor 1, so this one clears floors 2, 3 and 4, in rising
    // order. Floor 2 is cleared here although the player had stood on it at the start: the count
    // goes by the level now stored, and this step depends on the one before.
    skip.DungeonLevel = 4;
    ASSERT_TRUE(Send(skip, R"({"RewardList":[]})"));
    std::vector<int> cleared;
    for (const CTaskContents& record : Fed.Records) cleared.push_back(record.CurrentDungeonID);
    EXPECT_EQ(cleared, (std::vector<int>{floor(2)->DungeonID, floor(3)->DungeonID, floor(4)->DungeonID}));
    EXPECT_EQ(CDungeonDataManager::Instance().GetDungeonPveData(DUNGEON_MODE::DM_TOWER)->DungeonLevel, 4);
}

// While a daily event mission runs, a paid run of the four counted modes adds one event clear, a sweep its count; a
// story-only run, another mode, or no running event adds none.
TEST_F(ContentAnswersTest, AnEventClearCountsOnlyTheCountedModesWhileADailyEventMissionRuns) {
    using enum CONTENT_TASK_TYPE;
    // The time lies inside the event's period from 1 to 10 May, which the schedule sent further
    // down needs in order to be running.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    // The row's id is the EventID that the schedule refers to. Without the row the schedule would
    // point to an event with no type, and without the schedule the row alone starts nothing.
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="100" EventType="ET_MISSION" EventValue="6"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="990011" DungeonMode="DM_RAID_2"/>
        <Row ID="990012" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_SCENARIO"/>
        <Row ID="990013" DungeonMode="DM_EVENT"/>)");
    // Plays one paid run, or a sweep when sweeps is above 0, and returns the event clears of the
    // last record fed. It returns -1 when no record came, so an expected 0 also proves that a
    // record was fed and that it holds the entry with a value of 0.
    const auto eventClears = [this](int dungeon, int sweeps) {
        Fed.Records.clear();
        const std::string paid = Format(R"({{"DungeonID":{0},"RewardList":[{{"RewardType":0}}]}})", dungeon);
        if (sweeps == 0) {
            CWebREQ_DungeonComplete request = Ended(FINISH_TYPE::CLEAR);
            request.DungeonID = dungeon;
            request.IsClear = 1;
            EXPECT_TRUE(Send(request, paid)) << dungeon;
        } else {
            CWebREQ_DungeonUseSweepTicket sweep;
            sweep.DungeonID = dungeon;
            sweep.Count = sweeps;
            EXPECT_TRUE(Send(sweep, paid)) << dungeon;
        }
        return Fed.Records.empty() ? -1 : Fed.Records.back().CustomTask.at(CTT_EVENT_CLEAR_CONTENT);
    };

    EXPECT_EQ(eventClears(990011, 0), 0) << "no event runs";
    // From here on the event runs. The same dungeon that gave 0 above gives 1 below, so the
    // running event is the only difference between the two checks.
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), R"({"MainCategoryList":[{"MainCategoryUID":1,"Sort":1}],
        "SubCategoryList":[{"SubCategoryUID":11,"MainCategoryUID":1,"EventID":100,
            "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"}]})"));
    ASSERT_TRUE(CTotalEventManager::Instance().GetIsCheckDailyMission());
    EXPECT_EQ(eventClears(990011, 0), 1);
    EXPECT_EQ(eventClears(990012, 0), 0) << "a story-only clear";
    EXPECT_EQ(eventClears(990013, 0), 0) << "an event dungeon";
    EXPECT_EQ(eventClears(990011, 3), 3);
    // The sweep does not look at the play mode.
    EXPECT_EQ(eventClears(990012, 2), 2);
    EXPECT_EQ(eventClears(990013, 2), 0);
    // The event list belongs to a singleton, so the event is removed by hand to keep it from
    // running on after this test.
    CTotalEventManager::Instance().m_Datas.clear();
}

TEST_F(ContentAnswersTest, GrowthCountsTheMaterialsAskedForAndOnlyTheRaisedSkill) {
    using enum CONTENT_TASK_TYPE;
    constexpr int Orrin = 2000009;
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 9, .ID = Orrin, .Level = 1, .SkillLevels = {1, 1, 1, 1}});
    ASSERT_TRUE(hero);

    // The answer's list holds what is left of each material, not what was spent.
    CWebREQ_CharacterLevelup levelup;
    levelup.CharUID = "9";
    // Pairs of an item UID and the number to spend: 2 of the first and 3 of the second make the 5
    // that is expected below. The quantities in the answer would give 47.
    levelup.ItemList = {{1, 2}, {2, 3}};
    ASSERT_TRUE(Send(levelup, R"({"Character":{"CharUID":9,"CharID":2000009,"Exp":1000},
        "ItemList":[{"ItemUID":"1","Quantity":40},{"ItemUID":"2","Quantity":7}]})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_CHARACTER_ENCHANT), 5);
    // Keyed by the hero's UID, this holds the level before the answer was applied. It has to be
    // taken first, because applying the answer overwrites the hero's level.
    EXPECT_EQ(Fed.Records[0].CharacterPrevLevlDic.at(9), 1);

    // Every listed level is written, but only the skill asked for counts.
    Fed.Records.clear();
    // Set to the same amount that the answer reports, so the gold spent works out as 500 - 500 =
    // 0.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 500);
    CWebREQ_CharacterSkillEnchant skill;
    skill.CharUID = "9";
    skill.SkillType = int(SKILL_TYPE::SKT_SECOND);
    ASSERT_TRUE(Send(skill, R"({"Character":{"CharUID":9,"CharID":2000009,"First":4,"Second":3,"Ultimate":1,
        "ChainPassive":1},"Asset_0":500})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    // The second skill goes from 1 to 3, which counts 2. The first goes from 1 to 4 in the same
    // answer, and its 3 levels must not be added.
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_SKILL_ENCHANT), 2);
    // The gold entry is there even when the gold did not change.
    EXPECT_EQ(Fed.Records[0].AssetList, (std::vector<std::pair<ASSET_TYPE, int64_t>>{{ASSET_TYPE::AT_GOLD, 0}}));
    EXPECT_EQ(hero->SkillManager().GetSkill(SKILL_TYPE::SKT_FIRST)->Level(), 4);
}

// A star counts under the hero's id, a skill's event is named after its kind, and an exchange shows the stars gained.
TEST_F(ContentAnswersTest, AStarCountsTheHerosIdASkillEventNamesItsKindAndAnExchangeShowsTheStarsGained) {
    using enum CONTENT_TASK_TYPE;
    constexpr int Orrin = 2000009;
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 9, .ID = Orrin, .Level = 1, .Star = 1, .SkillLevels = {1, 1, 1, 1}});
    ASSERT_TRUE(hero);
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 900);

    CWebREQ_CharacterTranscendent star;
    star.CharUID = 9;
    ASSERT_TRUE(Send(star, R"({"Character":{"CharUID":9,"CharID":2000009,"TransStar":2},"Asset_0":600})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    // The value under this task is the hero's id rather than an amount, unlike the enchant tasks,
    // so it must not be summed as if it were a count.
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_CHARACTER_BASIC_STAR), Orrin);
    // The record holds the gold spent as a positive number: 900 held before, 600 left after, 300
    // taken.
    EXPECT_EQ(Fed.Records[0].AssetList, (std::vector<std::pair<ASSET_TYPE, int64_t>>{{ASSET_TYPE::AT_GOLD, 300}}));
    // Bound as a reference to the log itself, so that the later back() sees the events added after
    // this line.
    const auto& calls = GetSystem<LocalAnalytics>().Calls();
    EXPECT_EQ(calls.back(), R"(LogEvent char_transtar CharID="2000009" PrevStar="1" CurStar="2")");

    CWebREQ_CharacterSkillEnchant skill;
    skill.CharUID = "9";
    skill.SkillType = int(SKILL_TYPE::SKT_ULTIMATE);
    ASSERT_TRUE(Send(skill, R"({"Character":{"CharUID":9,"CharID":2000009,"First":1,"Second":1,"Ultimate":2,
        "ChainPassive":1},"Asset_0":600})"));
    EXPECT_EQ(calls.back(), R"(LogEvent char_skill_enchant_skt_ultimate CharID="2000009" PrevLv="1" CurLv="2")");

    // Holdings of 40 against the 65 in the answer make the 25 gained that the result line must
    // show. The answer carries the new total, so the old one must be read before it is replaced.
    CPlayer::SetAsset(ASSET_TYPE::AT_MEMORY_STAR, 40);
    CWebREQ_CharacterPieceTransform exchange;
    const auto answer = Send(exchange, R"({"CharacterPiece":[{"CharID":2000009,"Quantity":3}],"Asset_8":65})");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->ResultInfoList.size(), 1u);
    EXPECT_EQ(answer->ResultInfoList[0]->m_nValue, 25);
    EXPECT_FALSE(answer->ResultInfoList[0]->IsFirstReward());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MEMORY_STAR), 65);
}

// A world boss run counts one play and the grade of the damage that it reports, whatever the best stays at; a
// daily reward that pays nothing counts nothing.
TEST_F(ContentAnswersTest, AWorldBossRunCountsOnePlayAndTheGradeOfItsOwnDamage) {
    using enum CONTENT_TASK_TYPE;
    CWorldBoss& boss = CPlayer::WorldBoss();
    // The grade of a damage is looked up in the current league, so the league has to be in place
    // before the answer is applied.
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    // Twice the damage of the run below, so the best must stay and no new record may be flagged. A
    // grade taken from the best instead of from the run would not be the third.
    boss.ChallengeMaxDamage = 900000;

    CWebREQ_WorldBossComplete run;
    run.TotalDamage = 450000;  // the league's third grade
    CWebRES_WorldBossComplete answer;
    answer.WorldBossInfo = WSWorldBossData{.WorldBossID = 8100002, .TotalDamage = 450000, .LeagueID = 8100012};
    // Applied directly, without a trip through the service, since the test needs nothing but the
    // effect of a finished answer.
    answer.OnApply(run);
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_WORLD_BOSS_PLAY), 1);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_WORLD_BOSS_RANK), 3);
    EXPECT_EQ(boss.ChallengeMaxDamage, 900000);
    EXPECT_FALSE(boss.m_bIsNewRecord);

    Fed.Records.clear();
    CWebRES_WorldBossDailyReward().OnApply(CWebREQ_WorldBossDailyReward());
    EXPECT_TRUE(Fed.Records.empty());
    // The boss state belongs to the player and not to the fixture, so the test undoes the league
    // that it set as well as the damage.
    boss.Clear();
    boss.m_CurrentLeagueTemplet = nullptr;
}

// A recall puts the hero back at its start and takes one recall item; a fusion without a total reward and a talk
// about no hero count nothing, though the talk still replaces the day's list.
TEST_F(ContentAnswersTest, ARecallResetsTheHeroAndTakesOneRecallItemWhileAFusionOrTalkWithoutRewardCountsNothing) {
    constexpr int Orrin = 2000009;
    constexpr int RecallItem = 7100003;
    // Every value starts away from what a recall leaves, so that each check below can fail: level
    // 30 against 5, evolution 2 against 1, one step and 500 trust against 0, and skills of 3, 4
    // and 2 against 1.
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 9,
                                                                                   .ID = Orrin,
                                                                                   .Level = 30,
                                                                                   .SkillLevels = {3, 4, 2, 2},
                                                                                   .TrustExp = 500,
                                                                                   .LevelMaxStep = 1,
                                                                                   .Evolution = 2});
    ASSERT_TRUE(hero);
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 77, .ItemID = RecallItem, .Quantity = 3}});

    // The answer is empty, so the reset values and the spent item come from the game itself.
    // Neither the request nor the answer names stack 77, and it still goes from 3 to 2.
    CWebREQ_CharacterRecall recall;
    recall.CharUID = "9";
    recall.ExItemUID = "0";
    ASSERT_TRUE(Send(recall, "{}"));
    EXPECT_EQ(hero->Level(), 5);
    EXPECT_EQ(hero->EvolutionLevel(), 1);
    EXPECT_EQ(hero->LevelMaxStep(), 0);
    EXPECT_EQ(hero->m_nTrustExp, 0);
    for (const SKILL_TYPE type : {SKILL_TYPE::SKT_FIRST, SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE})
        EXPECT_EQ(hero->SkillManager().GetSkill(type)->Level(), 1) << int(type);
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(77)->Quantity, 2);

    CWebREQ_CharacterFusion fusion;
    fusion.CharUID = "9";
    fusion.Count = 1;
    ASSERT_TRUE(Send(fusion, "{}"));
    // Begins with a hero that the answer does not list, so the comparison shows that the list is
    // replaced and not extended.
    CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList = {9};
    ASSERT_TRUE(Send(CWebREQ_CharacterInteractionTalk(), R"({"DailyTalkCharUIDList":[4,5]})"));
    EXPECT_EQ(CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList, (std::vector<int64_t>{4, 5}));
    // The records are not cleared anywhere in this test, so this covers the recall as well as the
    // fusion and the talk.
    EXPECT_TRUE(Fed.Records.empty());
}

TEST_F(ContentAnswersTest, AGemMergeCountsHalfTheGemsOfItsStacksOrOneForASingleMerge) {
    using enum CONTENT_TASK_TYPE;
    constexpr int RedGem = 7300001;
    constexpr int BlueGem = 7300002;
    // Puts both stacks back before each case, since the full merge of the first case uses them up.
    const auto stock = [] {
        CPlayer::ItemInventory().CreateItem({.ItemUID = 31, .ItemID = RedGem, .Quantity = 3});
        CPlayer::ItemInventory().CreateItem({.ItemUID = 32, .ItemID = BlueGem, .Quantity = 4});
    };
    const char* const Answer = R"({"Asset_0":0,"RewardList":[{"RewardType":1}]})";
    struct Case {
        bool single;
        int composes;
        bool stacksLeft;
    };
    // A full merge of 3 and 4 gems counts 7 / 2 = 3 by integer division and removes both stacks. A
    // single merge counts 1, takes one gem from each stack, and so leaves the second at 4 - 1 = 3.
    for (const Case c : {Case{false, 3, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(c.single);
        stock();
        Fed.Records.clear();
        CWebREQ_ItemGemMerge merge;
        merge.ItemUIDList = {"31", "32"};
        merge.IsSingle = c.single;
        ASSERT_TRUE(Send(merge, Answer));
        ASSERT_EQ(Fed.Records.size(), 1u);
        EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_ITEM_GEM_COMPOSE), c.composes);
        EXPECT_EQ(bool(CPlayer::ItemInventory().GetItem(31)), c.stacksLeft);
        if (c.single) EXPECT_EQ(CPlayer::ItemInventory().GetItem(32)->Quantity, 3);
    }

    // Without its reward the merge pays nothing and counts nothing.
    Fed.Records.clear();
    // The stack still exists from the single merge above, so the missing reward is the one reason
    // why nothing is counted.
    CWebREQ_ItemGemMerge unpaid;
    unpaid.ItemUIDList = {"31"};
    unpaid.IsSingle = true;
    ASSERT_TRUE(Send(unpaid, R"({"Asset_0":0,"RewardList":[]})"));
    EXPECT_TRUE(Fed.Records.empty());
}

TEST_F(ContentAnswersTest, ASideStoryRewardIsKeptUnderTheStoryAskedForOnlyWhenItPaid) {
    constexpr int Story = 7990001;
    CWebREQ_SideStoryReward claim;
    claim.SideStoryID = Story;
    // The answer's own story id is 0 in both sends, so the reward can be found under Story only if
    // the id comes from the request. The first send pays nothing and must leave the entry at 0.
    ASSERT_TRUE(Send(claim, R"({"SideStoryID":0,"RewardList":[]})"));
    EXPECT_EQ(CDungeonDataManager::Instance().GetSideStoryRewardData(Story), 0);

    ASSERT_TRUE(Send(claim, R"({"SideStoryID":0,"RewardList":[{"RewardType":0}]})"));
    EXPECT_EQ(CDungeonDataManager::Instance().GetSideStoryRewardData(Story), 1);
}

TEST_F(ContentAnswersTest, AnAreasStarStepsAreKeptInTheirOrderOnlyWhenTheAnswerPaid) {
    constexpr int Area = 7990101;
    CWebREQ_AreaReward claim;
    claim.AreaID = Area;
    claim.RewardNumList = {1, 2};
    ASSERT_TRUE(Send(claim, R"({"AreaID":7990101,"RewardNumList":[1,2],"RewardList":[]})"));
    EXPECT_FALSE(CDungeonDataManager::Instance().GetAreaRewardData(Area));

    // The answer lists the steps as 2, 1 while the request asked for 1, 2, so the ordered
    // comparison below shows that the answer's order is the one kept.
    ASSERT_TRUE(Send(claim, R"({"AreaID":7990101,"RewardNumList":[2,1],"RewardList":[{"RewardType":0}]})"));
    ASSERT_TRUE(CDungeonDataManager::Instance().GetAreaRewardData(Area));
    EXPECT_THAT(*CDungeonDataManager::Instance().GetAreaRewardData(Area), testing::ElementsAre(2, 1));
}

// Other players' teams are kept fastest first, with their items stripped of UIDs that could pass for the player's own;
// the first list for a dungeon stays.
TEST_F(ContentAnswersTest, ClearedTeamsComeFastestFirstWithoutItemUIDsAndTheFirstListForADungeonStays) {
    constexpr int Dungeon = 7990201;
    CWebREQ_DungeonClearDeckInfo ask;
    ask.DungeonID = Dungeon;
    // An empty list must leave no history behind. If it were stored, it would count as the first
    // list and shut out the real one that follows.
    ASSERT_TRUE(Send(ask, R"({"DungeonClearDeckList":[]})"));
    EXPECT_FALSE(CDungeonDataManager::Instance().GetDungeonClearDeckHistory(Dungeon));

    // The slower team is listed first, with 900 against 300, so the expected order can come only
    // from sorting by clear time.
    constexpr auto Teams = R"({"DungeonClearDeckList":[
        {"DungeonID":7990201,"HeroName":"slow","ClearTime":900,
         "CharAndItemList":[{"ItemList":[{"ItemUID":41,"ItemID":901}]},{"ItemList":[]}]},
        {"DungeonID":7990201,"HeroName":"fast","ClearTime":300,
         "CharAndItemList":[{"ItemList":[{"ItemUID":42,"ItemID":902},{"ItemUID":43,"ItemID":903}]}]}]})";
    ASSERT_TRUE(Send(ask, Teams));
    const auto* kept = CDungeonDataManager::Instance().GetDungeonClearDeckHistory(Dungeon);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(kept->at(0).HeroName, "fast");
    EXPECT_EQ(kept->at(1).HeroName, "slow");
    for (const WSDungeonClearDeckData& team : *kept) {
        for (const auto& member : team.CharAndItemList) {
            for (const WSItemData& item : member.ItemList) EXPECT_EQ(item.ItemUID, 0) << team.HeroName;
        }
    }
    // Only the UIDs are cleared. The item ids stay, and so does the order of the items within a
    // member.
    EXPECT_EQ(kept->at(0).CharAndItemList.at(0).ItemList.at(1).ItemID, 903);

    // A time of 100 would put this team in front if the lists were merged or replaced, so the
    // unchanged size and the unchanged first name prove that the earlier list was kept.
    ASSERT_TRUE(Send(ask, R"({"DungeonClearDeckList":[{"DungeonID":7990201,"HeroName":"later","ClearTime":100}]})"));
    ASSERT_EQ(CDungeonDataManager::Instance().GetDungeonClearDeckHistory(Dungeon)->size(), 2u);
    EXPECT_EQ(CDungeonDataManager::Instance().GetDungeonClearDeckHistory(Dungeon)->at(0).HeroName, "fast");
}

TEST_F(ContentAnswersTest, OnlyAUniqueSixStarItemEnchantedToTenCountsAsEnchantedToTheFull) {
    using enum CONTENT_TASK_TYPE;
    // The defaults make every row an equipped weapon, so the rows differ in grade and star alone.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="901" ItemGrade="IG_UNIQUE" BasicStar="6"/><Row ID="902" ItemGrade="IG_RARE" BasicStar="6"/>
        <Row ID="903" ItemGrade="IG_UNIQUE" BasicStar="5"/>)");
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    // One case meets all three conditions, and each of the others misses exactly one: the level,
    // the grade or the star.
    const struct {
        int ItemID;
        int Exp;
        bool Full;
    } cases[] = {{901, 10, true}, {901, 9, false}, {902, 10, false}, {903, 10, false}};
    int64_t uid = 1;
    for (const auto& [itemID, level, full] : cases) {
        WSItemData held;
        held.ItemUID = ++uid;
        held.ItemID = itemID;
        held.Quantity = 1;
        const auto item = CPlayer::ItemInventory().CreateItem(held);
        ASSERT_TRUE(item && item->Templet);
        // The answer carries experience, not a level, so the test reads the experience that a
        // level needs from the growth table. The list starts with level 1 at index 0, so level 10
        // reads index 9.
        const int exp = ItemGrowthTables::Instance().GetEnchantExpList(item->Templet, true).at(size_t(level - 1));
        Fed.Records.clear();

        // Two stacks of 3 and 4 count 7.
        CWebREQ_ItemEnchant enchant;
        enchant.ItemUID = std::to_string(uid);
        enchant.ItemList = {{100, 3}, {101, 4}};
        ASSERT_TRUE(
            Send(enchant, Format(R"({{"Asset_0":0,"Item":{{"ItemUID":{0},"ItemID":{1},"Exp":{2},"Quantity":1}}}})", uid,
                                 itemID, exp)));
        ASSERT_EQ(Fed.Records.size(), 1u);
        const auto& fed = Fed.Records[0].CustomTask;
        EXPECT_EQ(fed.at(CTT_ITEM_ENCHANT), 7) << itemID << " at " << level;
        ASSERT_EQ(item->EnchantLevel, level);
        // Find gives null when the record has no such entry. The full enchant must be missing
        // altogether in the other cases, not present with a value of 0.
        EXPECT_EQ(fed.Find(CTT_ITEM_ENCHANT_MAX) != nullptr, full) << itemID << " at " << level;
        if (full) EXPECT_EQ(fed.at(CTT_ITEM_ENCHANT_MAX), 7);
        // The event names the level before and after.
        const auto& calls = GetSystem<LocalAnalytics>().Calls();
        // Searched for in the whole log, so that other events around it do not matter. The
        // combination of item and level differs in every case, so a line from an earlier round
        // cannot match.
        EXPECT_NE(std::ranges::find(
                      calls, Format(R"(LogEvent ItemEnchant ItemID="{0}" PrevLv="0" CurLv="{1}")", itemID, level)),
                  calls.end())
            << itemID << " at " << level;
    }
}

// A failed singularity enchant still takes what it cost and still logs its levels; a decision that the answer does not
// return still ends the waiting reroll.
TEST_F(ContentAnswersTest, AFailedSingularityEnchantStillPaysAndLogsAndAnEmptyDecisionEndsTheWaitingReroll) {
    // The second row overrides the default type, which makes it a material that the enchant can
    // spend beside the weapon.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="901" ItemGrade="IG_UNIQUE" BasicStar="6"/><Row ID="904" ItemType="IT_MATERIAL" ItemSubType="0"/>)");
    const auto weapon = CPlayer::ItemInventory().CreateItem({.ItemUID = 61, .ItemID = 901, .Quantity = 1});
    CPlayer::ItemInventory().CreateItem({.ItemUID = 62, .ItemID = 904, .Quantity = 5});
    ASSERT_TRUE(weapon && CPlayer::ItemInventory().GetItem(62));
    weapon->SingularityLevel = 2;
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    // Taken before the request, because both levels in the expected event must equal it when the
    // enchant fails.
    const int before = weapon->TotalLevel();

    CWebREQ_ItemSingularityEnchant enchant;
    enchant.ItemUID = "61";
    enchant.SingularityLevel = 3;
    // The request aims at level 3, but the answer reports a failure and returns the weapon at
    // level 2. The amounts listed are what is left: gold goes from 1000 to 700 and the material
    // from 5 to 2.
    ASSERT_TRUE(Send(enchant, R"({"EnchantResult":false,
        "TargetItemData":{"ItemUID":61,"ItemID":901,"Quantity":1,"SingularityLevel":2},
        "AssetList":[{"AssetType":0,"Quantity":700}],"ItemList":[{"ItemUID":62,"ItemID":904,"Quantity":2}]})"));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 700);
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(62)->Quantity, 2);
    const auto& calls = GetSystem<LocalAnalytics>().Calls();
    EXPECT_NE(std::ranges::find(calls, Format(R"(LogEvent ItemEnchant ItemID="901" PrevLv="{0}" CurLv="{0}")", before)),
              calls.end());

    // Stores a waiting reroll for the same weapon, without which the last check would hold even if
    // the decision did nothing.
    CPlayer::SaveSingularityOptionChangeData = WSSingularityOptionSaveData{61, 5};
    CWebREQ_ItemSingularityOptionConfirm keep;
    keep.ItemUID = "61";
    ASSERT_TRUE(Send(keep, "{}"));
    EXPECT_FALSE(CPlayer::IsHaveSaveSingularityOptionChangeData());
}

TEST_F(ContentAnswersTest, AFacilityUpgradeCountsItsRecordAndAShopLevelTheShopsNewGrade) {
    using enum CONTENT_TASK_TYPE;
    constexpr int Stall = 300, Expansion = 8310101, FinerStock = 8310103;
    // The grade of 0 stands for an upgrade that leaves the shop's level alone and so feeds no shop
    // entry; a 2 is the new grade to be fed.
    for (const auto [facility, grade] : {std::pair{Expansion, 0}, {FinerStock, 2}}) {
        // Resets the facilities to the stall in every round, so that both upgrades start from a
        // shop at level 1 and the second does not build on the first.
        CFacilityManager::Instance().SetFacilityData({Stall});
        ASSERT_EQ(CFacilityManager::LimitedPersonalShop().ShopLevel(), 1);
        Fed.Records.clear();
        CWebREQ_FacilityEnchant upgrade;
        upgrade.FacilityID = facility;
        ASSERT_TRUE(Send(upgrade, R"({"AssetList":[]})"));
        ASSERT_EQ(Fed.Records.size(), 1u);
        const auto& fed = Fed.Records[0].CustomTask;
        EXPECT_EQ(fed.at(CTT_FACILITY_ENCHANT), facility);
        // A null result is read as 0 below, which lets one comparison cover both the missing entry
        // and the fed grade.
        const int* shopGrade = fed.Find(CTT_LIMITED_SHOP_LEVEL);
        EXPECT_EQ(shopGrade ? *shopGrade : 0, grade) << facility;
    }
}

// A dispatch counts the stamina that it took, also when it took none, and leaves the ticket as the server holds it.
TEST_F(ContentAnswersTest, ADispatchCountsTheStaminaItTookAndKeepsTheServersTicket) {
    constexpr auto Refill = "2030-05-03T12:00:00Z";
    // The amount held, the amount in the answer and the difference that must be counted: 58 - 50 =
    // 8, and 50 - 50 = 0. The second case still has to feed one record, with an entry of 0.
    for (const auto [held, left, spent] : {std::tuple{58, 50, 8}, {50, 50, 0}}) {
        CPlayer::SetTicketList({{0, held, Refill}});
        CTicketManager::Instance()->Initialize();
        Fed.Records.clear();
        ASSERT_TRUE(
            Send(CWebREQ_DetachmentStart(),
                 fmt::format(R"({{"DetachmentList":[],"Ticket":{{"TicketType":0,"Quantity":{},"ResetTime":"{}"}}}})",
                             left, Refill)));
        ASSERT_EQ(Fed.Records.size(), 1u) << held;
        const std::vector<std::pair<TICKET_TYPE, int>> expected{{TICKET_TYPE::TICKET_STAMINA, spent}};
        EXPECT_EQ(Fed.Records[0].TicketList, expected) << held;
        EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), left) << held;
    }
}

// Raising a gift node counts one whatever the levels; a reset counts nothing, takes the holdings from its total reward
// alone (the price list beside it is not applied a second time) and empties the tree each time.
TEST_F(ContentAnswersTest, AGiftNodeRaisedCountsOneAndAResetCountsNothing) {
    using enum CONTENT_TASK_TYPE;
    constexpr int Node = 7200301;
    const auto board = CDataManager::AwakeningData();
    // The node starts at level 2 and is raised to 3, so a count taken from the level would give 3
    // rather than the expected 1.
    board->SetUserNodeDatas({{Node, 2}});
    CWebREQ_GiftEnchant raise;
    raise.GiftID = Node;
    raise.Level = 3;
    Fed.Records.clear();
    ASSERT_TRUE(Send(raise, R"({"AssetList":[],"UseItemList":[]})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_GIFT_ENCHANT), 1);
    ASSERT_TRUE(board->GetNodeData(Node));
    EXPECT_EQ(board->GetNodeData(Node)->UpgradeLevel, 3);

    // The test compares against the count found here, since the board is shared and need not start
    // at 0.
    const int resets = board->GiftRestoreCount;
    Fed.Records.clear();
    // The total reward holds new holdings, not amounts to add, so a second round ends at the same
    // 900 gold and 70 crystals. Adding would give 1800 and 140, and applying the list beside it
    // last would leave 40 crystals.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Send(CWebREQ_GiftRestore(),
                         R"({"AssetList":[{"AssetType":1,"Quantity":40}],)"
                         R"("RewardList":[{"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":900},)"
                         R"({"AssetType":1,"Quantity":70}]}]})"));
    }
    EXPECT_TRUE(Fed.Records.empty());
    EXPECT_EQ(board->GiftRestoreCount, resets + 2);
    EXPECT_TRUE(board->UserAwakeningNodeDataList().empty());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), 70);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 900);
}

// The changer counts one conversion only when its answer pays a total; a story bought with gold counts the gold
// that it took, as a positive amount, and counts it even when the total did not move.
TEST_F(ContentAnswersTest, AnAetherRewardCountsOnlyWhenItPaysAndAStoryBoughtCountsTheGoldSpent) {
    using enum CONTENT_TASK_TYPE;
    // A fragment without outer braces, shared by both answers. In the format strings below, the
    // first two braces give the opening brace of the object and the pair after them takes this
    // fragment.
    constexpr auto Aether = R"("AetherInfo":{"StartTimeAether":"2026-01-01T00:00:00Z"})";
    Fed.Records.clear();
    ASSERT_TRUE(Send(CWebREQ_AetherReward(), fmt::format(R"({{{},"RewardList":[{{"RewardType":1}}]}})", Aether)));
    EXPECT_TRUE(Fed.Records.empty());
    ASSERT_TRUE(
        Send(CWebREQ_AetherRewardSpecial(),
             fmt::format(R"({{{},"RewardList":[{{"RewardType":0,"AssetList":[{{"AssetType":0,"Quantity":500}}]}}]}})",
                         Aether)));
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_AETHER_CONVERT), 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 500);

    // Starts from the 500 gold that the aether reward left, so the first purchase costs 500 - 200
    // = 300. The second round finds 200 already held and gets the same total, which gives 0.
    // Setting the gold in between would break both numbers.
    for (const auto [total, spent] : {std::pair{200, 300}, {200, 0}}) {
        Fed.Records.clear();
        ASSERT_TRUE(Send(CWebREQ_ArchiveOpenEventStoryByGold(),
                         fmt::format(R"({{"ArchiveEventDungeonInfo":[],"Asset_0":{}}})", total)));
        ASSERT_EQ(Fed.Records.size(), 1u);
        const std::vector<std::pair<ASSET_TYPE, int64_t>> expected{{ASSET_TYPE::AT_GOLD, spent}};
        EXPECT_EQ(Fed.Records[0].AssetList, expected) << spent;
    }
}

namespace {

// For RT_TOTAL the amount is what the player holds afterwards. For the normal and first-clear
// types it is the amount shown on the reward line.
WSRewardData GoldReward(REWARD_TYPE type, int64_t total) {
    WSRewardData reward;
    reward.RewardType = type;
    reward.AssetList = {{ASSET_TYPE::AT_GOLD, total}};
    return reward;
}

/// The gold that the lines show, or -1 when none does.
int64_t GoldLine(const RewardInfoList& lines) {
    for (const auto& line : lines)
        if (line->m_eType == CExtension::ConvertToRewardItemType(ASSET_TYPE::AT_GOLD)) return line->m_nValue;
    return -1;
}

}  // namespace

TEST_F(ContentAnswersTest, IslandRewardLinesCountFromTheHoldingsOfTheirMomentAndOnlyTheTotalPays) {
    // A sweep tells its gains before its own assets are stored.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 50);
    CWebRES_ExplorationSweep sweep;
    sweep.AssetList = {{ASSET_TYPE::AT_GOLD, 150}};
    sweep.RewardList = {GoldReward(REWARD_TYPE::RT_NORMAL, 900), GoldReward(REWARD_TYPE::RT_TOTAL, 150)};
    // The line shows 150 - 50 = 100, the gain over the gold held when the lines were made. The
    // normal reward of 900 must appear neither in that line nor in the holdings.
    sweep.OnApply(CWebREQ_ExplorationSweep{});
    EXPECT_EQ(GoldLine(sweep.ResultInfoList), 100);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 150);

    // A spot completion stores its assets first, so the same total shows no gain.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 50);
    CWebRES_ExplorationSpotComplete spot;
    spot.AssetList = {{ASSET_TYPE::AT_GOLD, 150}};
    spot.RewardList = {GoldReward(REWARD_TYPE::RT_TOTAL, 150)};
    spot.OnApply(CWebREQ_ExplorationSpotComplete{});
    EXPECT_EQ(GoldLine(spot.ResultInfoList), -1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 150);

    // A progress step shows its first-clear and normal lines in full, and without a total pays nothing.
    CWebRES_ExplorationProgressComplete step;
    step.RewardList = {GoldReward(REWARD_TYPE::RT_NORMAL, 30), GoldReward(REWARD_TYPE::RT_FIRST, 70)};
    step.OnApply(CWebREQ_ExplorationProgressComplete{});
    EXPECT_EQ(GoldLine(step.ResultInfoList), 30);
    EXPECT_EQ(GoldLine(step.FirstClearResultInfoList), 70);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 150);
    // The same answer is applied again with a total added, so the total is the one thing that can
    // move the gold from 150 to 400.
    step.RewardList.push_back(GoldReward(REWARD_TYPE::RT_TOTAL, 400));
    step.OnApply(CWebREQ_ExplorationProgressComplete{});
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 400);
}

// The game makes the first demiurge choice itself, so only a change of it counts; a seasonal choice always does.
TEST_F(ContentAnswersTest, ARecruitChoiceCountsADemiurgeChangedAndEverySeasonalStart) {
    using enum CONTENT_TASK_TYPE;
    // The held id matters for the demiurge type alone: the seasonal choice counts with no id held,
    // and the elemental one does not count even with an id held. An empty optional means that no
    // record may be fed.
    const struct {
        int heldDemiurge;
        RECRUIT_TYPE chosen;
        std::optional<CONTENT_TASK_TYPE> fed;
    } cases[] = {
        {0, RECRUIT_TYPE::DEMIURGE, std::nullopt},
        {7600015, RECRUIT_TYPE::DEMIURGE, CTT_DEMI_RECRUIT_SELECT},
        {0, RECRUIT_TYPE::SEASONAL_SELECTION, CTT_SEASONAL_SELECTION_START},
        {7600015, RECRUIT_TYPE::ELEMENTAL, std::nullopt},
    };
    for (const auto& test : cases) {
        // Set again in every round, so that no case depends on what an earlier answer left in the
        // manager.
        CRecruitManager::Instance()->m_nDemiurgePickupID = test.heldDemiurge;
        Fed.Records.clear();
        CWebREQ_RecruitSelectGroup choice;
        choice.GroupID = 7600014;
        const std::string answer = R"({"RecruitGroupSelectData":{"RecruitType":)" + std::to_string(int(test.chosen)) +
                                   R"(,"GroupID":7600014}})";
        ASSERT_TRUE(Send(choice, answer));
        if (!test.fed) {
            EXPECT_TRUE(Fed.Records.empty()) << EnumName(test.chosen) << " " << test.heldDemiurge;
            continue;
        }
        ASSERT_EQ(Fed.Records.size(), 1u) << EnumName(test.chosen);
        EXPECT_EQ(Fed.Records[0].CustomTask.at(*test.fed), 1);
        // Makes sure that a choice does not feed the other choice's task along with its own.
        EXPECT_EQ(Fed.Records[0].CustomTask.size(), 1u);
    }
    // The manager is a singleton, so the held choice is put back to none for whatever runs next.
    CRecruitManager::Instance()->m_nDemiurgePickupID = 0;
}

// The tasks count the draws of the buy type asked for, not of the one answered; a hero drawn twice is gained twice; a
// used stack whose id cannot be read still takes its new quantity.
TEST_F(ContentAnswersTest, ADrawCountsTheDrawsOfItsBuyTypeAndEachHeroDrawn) {
    using enum CONTENT_TASK_TYPE;
    using enum RECRUIT_BUY_TYPE;
    WSItemData ticket;
    ticket.ItemUID = 5000;
    ticket.ItemID = 1000001;
    ticket.Quantity = 5;
    const auto held = CPlayer::ItemInventory().CreateItem(ticket);
    ASSERT_TRUE(held);
    // Announced before the draws, because the unreadable id in the answer logs this error while
    // the answer is being applied.
    ExpectError("Item not found!! [no number]");
    // One answer serves every case, and its own buy type never changes, so differing counts can
    // come only from the request. The type 0 reward brings the hero in; the type 11 reward lists
    // the draws, with the same UID twice.
    const std::string drawn = R"({"RecruitBuyType":2,"RecruitData":{"GroupID":7600001},
        "UseItemList":[{"ItemUID":"5000","Quantity":2},{"ItemUID":"no number","Quantity":1}],
        "RewardList":[{"RewardType":0,"CharList":[{"CharID":2000006,"CharUID":880001,"First":1,"Second":1,
                                                  "Ultimate":1,"ChainPassive":1}]},
                      {"RewardType":11,"CharList":[{"CharID":2000006,"CharUID":880001},
                                                   {"CharID":2000006,"CharUID":880001}]}]})";
    // An invalid buy type still feeds its record, with 0 draws, so the expected size of 1 holds
    // for that case too.
    for (const auto [type, draws] : {std::pair{RBT_RECRUIT_10, 10},
                                     {RBT_CRYSTAL, 1},
                                     {RBT_FREE_PER_DAY, 1},
                                     {RBT_RECRUIT_1, 1},
                                     {RBT_INVALID, 0}}) {
        Fed.Records.clear();
        CWebREQ_Recruit draw;
        draw.GroupID = 7600001;
        draw.RecruitBuyType = int(type);
        ASSERT_TRUE(Send(draw, drawn));
        ASSERT_EQ(Fed.Records.size(), 1u) << EnumName(type);
        const CTaskContents& fed = Fed.Records[0];
        EXPECT_EQ(fed.ID, 7600001);
        EXPECT_EQ(fed.CustomTask.at(CTT_RECRUIT), draws) << EnumName(type);
        EXPECT_EQ(fed.CustomTaskEx.at(CTT_RECRUIT_COUNT), (std::vector<int>{7600001, draws})) << EnumName(type);
        ASSERT_EQ(fed.GetCharacterList.size(), 2u);
        EXPECT_EQ(fed.GetCharacterList[0]->ID(), 2000006);
        // Both entries are the same character object, not two copies of it: the draws are resolved
        // by UID to the hero held in the inventory.
        EXPECT_EQ(fed.GetCharacterList[0], fed.GetCharacterList[1]);
    }
    // Five answers in a row each reported 2, so the quantity is set and not subtracted; the stack
    // started at 5.
    EXPECT_EQ(held->Quantity, 2);

    // A roll taken is always a ten-draw of the selection; an equipment draw counts a piece per grade.
    Fed.Records.clear();
    CWebREQ_RecruitSelectionConfirm take;
    take.GroupID = 7600005;
    // The answer lists a single hero and the count is still 10, so the draws do not come from the
    // list. Hero 880001 is already owned through the draws above.
    ASSERT_TRUE(Send(take, R"({"RewardList":[{"RewardType":11,"CharList":[{"CharID":2000006,"CharUID":880001}]}]})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_RECRUIT), 10);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_RECRUIT_SELECTION), 1);
    EXPECT_EQ(Fed.Records[0].GetCharacterList.size(), 1u);

    // Remembered before the draw, because the answer below leaves the choice out and must not
    // empty it.
    const size_t chosen = CRecruitManager::Instance()->RecruitEquipmentPickup.EquipmentPickupList.size();
    Fed.Records.clear();
    CWebREQ_RecruitEquipmentRecruit equipment;
    equipment.GroupID = 7600010;
    equipment.RecruitBuyType = int(RBT_RECRUIT_1);
    // Three grades are listed, so the count is 3, although the buy type asked for is the single
    // draw.
    ASSERT_TRUE(Send(equipment, R"({"RecruitGradeList":[1,4,2]})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].ID, 7600010);
    EXPECT_EQ(Fed.Records[0].CustomTask.at(CTT_RECRUIT_EQUIP_COUNT), 3);
    EXPECT_EQ(CRecruitManager::Instance()->RecruitEquipmentPickup.EquipmentPickupList.size(), chosen)
        << "an answer without the choice leaves it as it was";
}

TEST_F(ContentAnswersTest, ACraftCountsItsRecipeAndTimesAndAConsumableCraftSpendsTheRecipesMaterialsItself) {
    using enum CONTENT_TASK_TYPE;
    CWebREQ_ItemCraft craft;
    craft.CraftID = 70;
    craft.Count = 3;
    ASSERT_TRUE(Send(craft, R"({"Asset_0":0})"));
    ASSERT_EQ(Fed.Records.size(), 1u);
    EXPECT_EQ(Fed.Records[0].CustomTaskEx.at(CTT_ITEM_CRAFT), (std::vector<int>{70, 3}));

    // The recipe takes 3 of the first material and 1 of the second a craft; the answer names neither.
    constexpr int Recipe = 8150312;
    constexpr int Category = 8150302;
    // The amounts are chosen for two crafts: 7 - 2 * 3 = 1 remains of the first material, and 2 -
    // 2 * 1 = 0 of the second, which removes its stack.
    CPlayer::ItemInventory().CreateItems(
        {{.ItemUID = 41, .ItemID = 7400202, .Quantity = 7}, {.ItemUID = 42, .ItemID = 8100811, .Quantity = 2}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    // Read before the request, so the check shows that the category grows by the number of crafts,
    // 2, and not by 1 per request.
    const int crafted = CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(Category);
    Fed.Records.clear();
    CWebREQ_ItemCraftConsume consume;
    consume.CraftConsumeID = Recipe;
    consume.Count = 2;
    ASSERT_TRUE(Send(consume, R"({"AssetData":{"AssetType":0,"Quantity":400}})"));
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(41)->Quantity, 1);
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(42)) << "a stack spent to nothing is gone";
    EXPECT_EQ(CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(Category), crafted + 2);
    ASSERT_EQ(Fed.Records.size(), 1u);
    // The answer gives the gold left, so the amount fed is the difference: 1000 - 400 = 600.
    EXPECT_EQ(Fed.Records[0].AssetList, (std::vector<std::pair<ASSET_TYPE, int64_t>>{{ASSET_TYPE::AT_GOLD, 600}}));
}

// A box that grants a hero at the full counts the growth that it saved: against the hero as it stood before the box,
// or against a level of 0 and skills of 1 for a hero not owned yet.
TEST_F(ContentAnswersTest, AFullGrowthBoxCountsTheLevelsAndSkillsThatItGaveOverWhatTheHeroHad) {
    using enum CONTENT_TASK_TYPE;
    constexpr int Orrin = 2000009;
    constexpr int FullGrowthBox = 7400307;
    // Exp 1000 is level 5.
    const std::string Grown = R"("CharID":2000009,"Exp":1000,"First":4,"Second":3,"Ultimate":2,"ChainPassive":1)";
    struct Case {
        bool owned;
        int levels;
        int skills;
    };
    // The owned hero gains 5 - 1 = 4 levels and (4 - 1) + (3 - 1) + (2 - 1) + (1 - 1) = 6 skill
    // levels. The new hero counts 5 - 0 = 5 levels and the same 6, since its skills are measured
    // from 1.
    for (const Case c : {Case{true, 4, 6}, Case{false, 5, 6}}) {
        SCOPED_TRACE(c.owned);
        // Needed for the second case, which would otherwise find the hero that the first one left.
        CPlayer::CharacterInventory().RemoveAll();
        if (c.owned) {
            CPlayer::CharacterInventory().CreateCharacter(
                CharacterSetup{.UID = 9, .ID = Orrin, .Level = 1, .SkillLevels = {1, 1, 1, 1}});
        }
        CPlayer::ItemInventory().CreateItem({.ItemUID = 50, .ItemID = FullGrowthBox, .Quantity = 2});
        Fed.Records.clear();
        CWebREQ_ItemUseBox open;
        open.ItemUID = "50";
        open.SelectID = Orrin;
        open.Count = 1;
        ASSERT_TRUE(Send(open, R"({"Item":{"ItemUID":"50","Quantity":1},
            "RewardList":[{"RewardType":1,"CharList":[{"CharUID":9,)" +
                                   Grown + "}]}]}"));
        EXPECT_EQ(CPlayer::ItemInventory().GetItem(50)->Quantity, 1);
        ASSERT_EQ(Fed.Records.size(), 1u);
        const CTaskContents& counted = Fed.Records[0];
        EXPECT_EQ(counted.CustomTask.at(CTT_CHARACTER_ENCHANT), c.levels);
        EXPECT_EQ(counted.CustomTask.at(CTT_SKILL_ENCHANT), c.skills);
        EXPECT_EQ(counted.CustomTask.at(CTT_CHARACTER_EVOLUTION_COUNT), 1);
        EXPECT_EQ(counted.CharacterPrevLevlDic.at(9), c.owned ? 1 : 0);
        // Only a hero that was not owned before is listed as gained; an owned one has grown but is
        // not new.
        EXPECT_EQ(counted.GetCharacterList.size(), c.owned ? 0u : 1u);
    }

    // A reward that does not hold the hero counts nothing, though the box is spent.
    CPlayer::CharacterInventory().RemoveAll();
    Fed.Records.clear();
    CWebREQ_ItemUseBox lost;
    lost.ItemUID = "50";
    lost.SelectID = Orrin;
    lost.Count = 1;
    ASSERT_TRUE(Send(lost, R"({"Item":{"ItemUID":"50","Quantity":0},"RewardList":[{"RewardType":1}]})"));
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(50));
    EXPECT_TRUE(Fed.Records.empty());
}
