/*
 * Drives the shared dungeon manager through opening, clearing and sweeping stages, and checks
 * which records, levels, area rewards and stored lists come out. A test loads its table rows
 * first, since levels, following stages and limits are looked up there, then hands over the mode's
 * holder with SetPveItems and the player's records with Initialize. The holder stays shared with
 * the manager, so the level a clear raises can be read from the holder itself. Asking for a
 * farming stage with GetDungeonData can create or clear its record, so the order of the questions
 * matters there. The lists of newly opened areas live in the preferences and not in the manager's
 * records.
 */
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/side_story_data.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "support/engine_test.h"

#include <fmt/format.h>

struct DungeonProgressTest : EngineTest {};

TEST_F(DungeonProgressTest, FarmingLinesShareOneLevel) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="11" DungeonMode="DM_FARMING"/><Row ID="12" DungeonMode="DM_FARMING"/>
                                              <Row ID="13" DungeonMode="DM_FARMING"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Row ID="1" DungeonMode="DM_FARMING" Level="1" DungeonID="11"/>
                                                      <Row ID="2" DungeonMode="DM_FARMING" Level="2" DungeonID="12"/>
                                                      <Row ID="3" DungeonMode="DM_FARMING" Level="3" DungeonID="13"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const auto holder = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_FARMING);
    holder->AddPveInfo(2).DungeonLevel = 1;
    dungeons.SetPveItems({holder});

    EXPECT_TRUE(dungeons.IsDungeonClear(11));
    EXPECT_TRUE(dungeons.GetDungeonData(12));
    EXPECT_FALSE(dungeons.IsDungeonClear(12));
    EXPECT_FALSE(dungeons.GetDungeonData(13));
}

TEST_F(DungeonProgressTest, AWinOfAnOpenFarmingLevelBelowTheSharedLevelCountsOnce) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="12" DungeonMode="DM_FARMING"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_FARMING"/>
        <Row ID="2" Level="2" DungeonID="12"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_PVE_DUNGEON_LEVEL" ValueString="10"/>
        <Row ID="MAX_DAILY_BONUS_COUNT_FARMING_DUNGEON" ValueString="3"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const auto holder = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_FARMING);
    holder->AddPveInfo(2).DungeonLevel = 3;
    dungeons.SetPveItems({holder});
    // The dungeon has to be open before a win can be recorded on it; true means that this call
    // opened it.
    ASSERT_TRUE(dungeons.SetDungeonNextData(12));

    // The battle's own order: the stored flags are read first, then the clear is recorded.
    (void)dungeons.GetDungeonMissionClears(12);
    dungeons.UpdateDungeonClearData(12, std::vector<uint8_t>{1, 0, 0});

    const auto won = dungeons.GetDungeonData(12);
    // A farming level at or below the shared level may be counted cleared just by being asked for,
    // and 12 is level 2 under a shared level of 3. The win must therefore not be added on top of
    // such a clear, which would give 2.
    EXPECT_EQ(won->ClearCount, 1);
    EXPECT_EQ(won->ClearCountDaily, 1);
    EXPECT_EQ(won->MissionClears(), (std::vector<uint8_t>{1, 0, 0}));
}

TEST_F(DungeonProgressTest, DamagedPreferencesLoseOnlyWhatIsDamaged) {
    Preferences().SetString("NewOpenedAreaList", "3,x,5");
    // The unreadable x is dropped while 3 and 5 survive. The new areas go in front, and 5, being
    // among them, is not repeated after them: 5, 8, then 3.
    CDungeonDataManager::SaveNewOpenedAreaList({5, 8});
    EXPECT_EQ(Preferences().GetString("NewOpenedAreaList"), "5,8,3");
    // The area opening is played once for each time it was put on the list.
    Preferences().SetString("NewOpenedAreaList", "4,6,4");
    // Takes out the first 4 and leaves the second, so 4,6,4 becomes 6,4.
    CDungeonDataManager::RemoveNewOpenedArea(4);
    EXPECT_EQ(Preferences().GetString("NewOpenedAreaList"), "6,4");

    // A list cut off in the middle must load as nothing new: no failure, and no notice in the
    // lobby.
    Preferences().SetString("NewSideStoryOpenList0", "[3,");
    CDungeonDataManager::Instance().LoadNewOpenSideStory();
    EXPECT_FALSE(CDungeonDataManager::Instance().IsNoticeSideStoryLobbyCheck());
}

TEST_F(DungeonProgressTest, ALevelAboveTheHighestClearedStaysClosedUntilTheNextOneIsOpened) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="21" DungeonMode="DM_GOLD"/><Row ID="22" DungeonMode="DM_GOLD"/>
        <Row ID="23" DungeonMode="DM_GOLD"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_GOLD"/>
        <Row ID="1" Level="1" DungeonID="21"/><Row ID="2" Level="2" DungeonID="22"/><Row ID="3" Level="3" DungeonID="23"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_PVE_DUNGEON_LEVEL" ValueString="10"/>
        <Row ID="MAX_DAILY_BONUS_COUNT_GOLD_DUNGEON" ValueString="3"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const auto holder = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_GOLD);
    holder->AddPveInfo(0).DungeonLevel = 1;
    dungeons.SetPveItems({holder});
    // The answer names all three dungeons, yet the holder's level of 1 decides which of them count
    // as open. The holder has to be set before this call for that level to be known.
    dungeons.Initialize({{.DungeonID = 21}, {.DungeonID = 22}, {.DungeonID = 23}}, {}, {});

    EXPECT_TRUE(dungeons.GetDungeonData(21)) << "the first level is always open";
    EXPECT_FALSE(dungeons.GetDungeonData(22)) << "one above the highest cleared level waits to be opened";
    EXPECT_FALSE(dungeons.GetDungeonData(23));
    // Opening by hand does not ask for the level below: 23 opens although 22 is closed. The result
    // tells whether the call opened something, so the second call gives false.
    EXPECT_TRUE(dungeons.SetDungeonNextData(23));
    EXPECT_FALSE(dungeons.SetDungeonNextData(23));

    // A first clear raises the level; a second clear of a gold level does not.
    for (const int expected : {2, 2}) {
        // 23 is a level 3 dungeon, but its first clear takes the holder from 1 to 2: the level
        // goes up by one step, not to that of the dungeon won.
        dungeons.UpdateDungeonClearData(23, std::vector<uint8_t>{1, 0, 2});
        EXPECT_EQ(holder->FindPveInfo(0)->DungeonLevel, expected);
    }
    const auto cleared = dungeons.GetDungeonData(23);
    EXPECT_EQ(cleared->StarCount, 2) << "a flag counts as a star whenever it is not 0";
    EXPECT_FALSE(cleared->GetClearMission(2)) << "but is achieved only when it is 1";
}

TEST_F(DungeonProgressTest, ATowerFloorWonAgainStillLeadsUpButASweepOfItDoesNotAndTheTowerCapsTheLevel) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults DungeonMode="DM_TOWER"/>
        <Row ID="41"/><Row ID="42"/><Row ID="43"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_TOWER"/>
        <Row ID="1" Level="1" DungeonID="41"/><Row ID="2" Level="2" DungeonID="42"/><Row ID="3" Level="3" DungeonID="43"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const auto holder = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
    // No level is set here, and the first clear below brings the entry to 1.
    holder->AddPveInfo(0);
    dungeons.SetPveItems({holder});
    dungeons.Initialize({{.DungeonID = 41}}, {}, {});

    const auto level = [&] { return holder->FindPveInfo(0)->DungeonLevel; };
    // Both wins are of floor 1, and each lifts the level by one, unlike in the gold dungeon, where
    // a repeated win lifts nothing.
    for (const int expected : {1, 2}) {
        dungeons.UpdateDungeonClearData(41, std::vector<uint8_t>{0, 0, 0});
        EXPECT_EQ(level(), expected);
    }
    // Floor 41 already has two clears, so a sweep of 2 brings its count to 4 but is no first
    // clear, and the level stays at 2.
    dungeons.UpdateDungeonSweepClearData(41, 2);
    EXPECT_EQ(level(), 2) << "a sweep raises the level only on a first clear";
    EXPECT_EQ(dungeons.GetDungeonData(41)->ClearCount, 4);
    // One more win takes the level from 2 to 3. The next would make it 4, but the table ends at
    // level 3.
    for (const int expected : {3, 3}) {
        dungeons.UpdateDungeonClearData(41, std::vector<uint8_t>{0, 0, 0});
        EXPECT_EQ(level(), expected) << "the tower has three floors";
    }
}

TEST_F(DungeonProgressTest, AClearOpensTheStoryStagesItLeadsToAndNamesTheLastNewArea) {
    // Four stages wait for 31: one in its own area 1, one each in areas 2 and 3, and a side story
    // in area 4.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="31" AreaID="1"/>
        <Row ID="32" AreaID="1" ClearDungeonID="31"/><Row ID="33" AreaID="2" ClearDungeonID="31"/>
        <Row ID="34" AreaID="3" ClearDungeonID="31"/><Row ID="35" AreaID="4" ClearDungeonID="31" DungeonMode="DM_SIDESTORY"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.Initialize({{.DungeonID = 31}}, {}, {});
    const auto cleared = StageTables::Instance().GetDungeonTemplet(31);
    // Area 1 already had an open stage in 31, so the new areas are 2 and 3, and the last of them
    // is returned. 0 stands for no new area, as the second call shows.
    EXPECT_EQ(dungeons.SetOpenDungeonFromClearID(cleared), 3);
    EXPECT_TRUE(dungeons.GetDungeonData(32) && dungeons.GetDungeonData(33) && dungeons.GetDungeonData(34));
    EXPECT_FALSE(dungeons.GetDungeonData(35)) << "only the story's own stages";
    EXPECT_EQ(dungeons.SetOpenDungeonFromClearID(cleared), 0) << "nothing new opened";

    // An area's steps are known once one of them has been taken.
    dungeons.SetAreaRewardData({.AreaID = 2, .RewardList = {0, 0, 0}});
    EXPECT_FALSE(dungeons.GetAreaRewardData(2));
    // The list holds one flag for each step, and the manager gives back the places of those that
    // are set: {0, 1, 1} becomes steps 1 and 2. With no flag set, as above, there is no entry for
    // the area at all.
    dungeons.SetAreaRewardData({.AreaID = 2, .RewardList = {0, 1, 1}});
    EXPECT_EQ(*dungeons.GetAreaRewardData(2), (std::vector<int>{1, 2}));
}

TEST_F(DungeonProgressTest, AStepThatNeedsNoStarsIsReadyToTakeButShowsNoRedDot) {
    // Area 5 has steps that need -1, 0 and 3 stars, so two of them are met without any star. Area
    // 6 needs 1, 2 and 3.
    LoadRows(TEMPLET_TYPE::AreaTemplet,
             R"(<Row ID="5" AreaGroupType="AGT_NEW_NORMAL" Star_0="-1" Star_1="0" Star_2="3"/>
        <Row ID="6" AreaGroupType="AGT_NEW_NORMAL" Star_0="1" Star_1="2" Star_2="3"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="51" AreaID="5"/><Row ID="61" AreaID="6"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // 51 brings area 5 no stars, while the one mission flag of 61 gives area 6 one star, enough
    // for its first step.
    dungeons.Initialize({{.DungeonID = 51}, {.DungeonID = 61, .MissionClear = {1}, .ClearCount = 1}});

    EXPECT_TRUE(dungeons.CanGetAreaRewardData(5));
    EXPECT_FALSE(dungeons.IsAreaRedDot(5));
    EXPECT_TRUE(dungeons.IsAreaRedDot(6));
    // The list follows readiness and not the red dot, so area 5 is on it although it shows none.
    EXPECT_EQ(dungeons.NewAreaStarRewardList, (std::vector<int>{5, 6}));

    // Each step is ready until it is taken, whatever it needs.
    dungeons.SetRewardData(5, 0);
    // Step 1 needs 0 stars and is still there to take, so one taken step does not close the area.
    EXPECT_TRUE(dungeons.CanGetAreaRewardData(5));
    dungeons.SetRewardData(5, 1);
    dungeons.SetRewardData(6, 0);
    EXPECT_FALSE(dungeons.CanGetAreaRewardData(5));
    // Area 5 is left with a step of 3 stars and has none; area 6 has one star and its next step
    // needs 2. Taking the last ready step also takes the area off the list.
    EXPECT_TRUE(dungeons.NewAreaStarRewardList.empty());
}

TEST_F(DungeonProgressTest, AStarIsAnyFlagButAClearedMissionOnlyAOneAndTheTwoPlaceholderIdsAreNoDungeons) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="21"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // Two flags differ from 0 and make two stars, but just the first is 1 and counts as an
    // achieved mission.
    dungeons.SetDungeonData({.DungeonID = 21, .MissionClear = {1, 2, 0}});
    const auto record = dungeons.GetDungeonData(21);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StarCount, 2);
    EXPECT_TRUE(record->GetClearMission(0));
    EXPECT_FALSE(record->GetClearMission(1));
    // There are three flags, at places 0 to 2; a place past the end is answered with false.
    EXPECT_FALSE(record->GetClearMission(3));

    // The check turns away these two IDs and does not look for a row: 0 and 2 pass although the
    // table holds only 21.
    for (const int id : {1, 100000000}) EXPECT_FALSE(CDungeonDataManager::IsValidDungeon(id)) << id;
    for (const int id : {0, 2, 99999999, 100000001}) EXPECT_TRUE(CDungeonDataManager::IsValidDungeon(id)) << id;
}

// A shared farming level of 3 opens a line that the player has not played on demand: up to level 3 cleared, level 4
// open, level 5 still closed. Clearing level 5 of one line then brings every line of the holder up to 5 at once and
// opens its sixth, without waiting to be asked.
TEST_F(DungeonProgressTest, FarmingLevelsOpenOnDemandAndAClearLiftsEveryLineOfTheHolder) {
    std::string dungeonRows;
    std::string groupRows;
    const char* const kinds[] = {"", "DFT_ENHANCE", "DFT_GIFT", "DFT_GEM"};
    for (const int line : {1, 2, 3}) {
        for (int level = 1; level <= 6; ++level) {
            const int id = line * 100 + level;
            dungeonRows += fmt::format(R"(<Row ID="{}" DungeonMode="DM_FARMING"/>)", id);
            groupRows += fmt::format(R"(<Row ID="{}" DungeonFarmingMode="{}" Level="{}" DungeonID="{}"/>)", id,
                                     kinds[line], level, id);
        }
    }
    LoadRows(TEMPLET_TYPE::DungeonTemplet, dungeonRows);
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_FARMING"/>)" + groupRows);
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_PVE_DUNGEON_LEVEL" ValueString="10"/>
        <Row ID="MAX_DAILY_BONUS_COUNT_FARMING_DUNGEON" ValueString="3"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // Opened before any holder is set, 303 has a record without a clear, while 302 has none. That
    // makes two cases to bring up to the shared level: an open record and a missing one.
    ASSERT_TRUE(dungeons.SetDungeonNextData(303));
    const auto holder = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_FARMING);
    holder->AddPveInfo(1).DungeonLevel = 3;
    holder->AddPveInfo(2);
    dungeons.SetPveItems({holder});

    // The third line has no entry in the holder: its levels follow the shared level only as they are asked for.
    EXPECT_FALSE(dungeons.GetDungeonDataEditor().contains(302));
    const auto second = dungeons.GetDungeonData(302);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsClear());
    EXPECT_EQ(second->ClearCount, 1);
    const auto third = dungeons.GetDungeonData(303);
    EXPECT_TRUE(third->IsClear()) << "an open level at the shared level is counted cleared";
    // A level cleared through the shared level gets a clear but no stars.
    EXPECT_EQ(third->MissionClears(), (std::vector<uint8_t>{0, 0, 0}));
    // 304 is one above the shared level of 3 and opens without a clear; 305 is two above and stays
    // closed.
    const auto fourth = dungeons.GetDungeonData(304);
    ASSERT_TRUE(fourth);
    EXPECT_FALSE(fourth->IsClear());
    EXPECT_FALSE(dungeons.GetDungeonData(305));

    // 105 is two above the shared level, so it has to be opened by hand before it can be won.
    ASSERT_TRUE(dungeons.SetDungeonNextData(105));
    // The level goes straight from 3 to 5, that of the dungeon won, and not up by one as in the
    // gold dungeon.
    dungeons.UpdateDungeonClearData(105, std::vector<uint8_t>{0, 0, 0});
    // The checks below read the records directly, so that they cannot open or clear a stage by
    // asking for it.
    const auto& records = dungeons.GetDungeonDataEditor();
    for (const int line : {1, 2}) {
        for (int level = 1; level <= 5; ++level) {
            const int id = line * 100 + level;
            EXPECT_TRUE(records.contains(id) && records.ValueOr(id)->IsClear()) << id;
        }
        EXPECT_TRUE(records.contains(line * 100 + 6) && !records.ValueOr(line * 100 + 6)->IsClear()) << line;
    }
    EXPECT_FALSE(records.contains(305)) << "a line without an entry is left to be asked for";
    for (const WSPveInfo& entry : holder->PveDatas) EXPECT_EQ(entry.DungeonLevel, 5);
}

// The information answer opens what follows every recorded dungeon, cleared or not; opening an open dungeon again
// keeps its counts, while storing it replaces them.
TEST_F(DungeonProgressTest, TheInformationOpensWhatFollowsEveryRecordAndStoringReplacesWhileOpeningKeeps) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="71" NextOpenDungeonID="72"/><Row ID="72"/>
        <Row ID="73" NextOpenDungeonID="74"/><Row ID="74"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // 71 has no clear and 73 has two, yet both 72 and 74 are open afterwards.
    dungeons.Initialize({{.DungeonID = 71, .ClearCount = 0}, {.DungeonID = 73, .ClearCount = 2}});
    EXPECT_TRUE(dungeons.GetDungeonData(72));
    EXPECT_TRUE(dungeons.GetDungeonData(74));

    // 73 is already open, so the call returns false and the record handed in with its count of 9
    // is dropped: the count stays 2.
    EXPECT_FALSE(dungeons.SetDungeonNextData(73, WSDungeonData{.DungeonID = 73, .ClearCount = 9}));
    EXPECT_EQ(dungeons.GetDungeonData(73)->ClearCount, 2);
    dungeons.SetDungeonData({.DungeonID = 73, .ClearCount = 9});
    EXPECT_EQ(dungeons.GetDungeonData(73)->ClearCount, 9);
}

// The hard tower waits for the last floor of the normal tower, whatever the content lock says.
TEST_F(DungeonProgressTest, TheHardTowerOpensOnceTheNormalTowersTopFloorIsCleared) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults DungeonMode="DM_TOWER"/><Row ID="81"/><Row ID="82"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_TOWER"/>
        <Row ID="1" Level="1" DungeonID="81"/><Row ID="2" Level="2" DungeonID="82"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.Initialize({{.DungeonID = 81, .ClearCount = 1}});
    // The top floor is open but not yet won, which must not be enough for the hard tower.
    ASSERT_TRUE(dungeons.SetDungeonNextData(82));
    // Makes sure the content lock is out of the way, so that the refusal on the next line can come
    // only from the uncleared floor.
    ASSERT_TRUE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_TOWER_HARD));
    EXPECT_FALSE(dungeons.IsOpenDungeonMode(DUNGEON_MODE::DM_TOWER_HARD));
    dungeons.UpdateDungeonClearData(82, std::vector<uint8_t>{0, 0, 0});
    EXPECT_TRUE(dungeons.IsOpenDungeonMode(DUNGEON_MODE::DM_TOWER_HARD));
}

// A running event opens the entry stage of each of its chapters that runs now, and a chapter that names no dates runs
// always; one whose end has passed opens nothing.
TEST_F(DungeonProgressTest, ARunningEventOpensTheEntryOfEachRunningChapterAndUndatedChaptersAlwaysRun) {
    // Has to come before Initialize, which opens the stages by the server's time. The time chosen
    // lies within both events but past the end of chapter 902.
    CPlayer::SetServerTime(DateTime(2026, 3, 2));
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Defaults StartDateTime="2026-01-01 00:00:00"
        EndDateTime="2026-12-31 23:59:59"/><Row ID="91" GroupID="9"/><Row ID="92" GroupID="10"/>)");
    // A chapter belongs to the event with the same GroupID and leads to its stages through
    // AreaIDList: event 91 to chapter 901 and area 5, event 92 to chapter 902 and area 6. Chapter
    // 901 names no dates.
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(<Row ID="901" GroupID="9" AreaIDList="5"/>
        <Row ID="902" GroupID="10" AreaIDList="6" StartDateTime="2026-01-01 00:00:00" EndDateTime="2026-02-01 00:00:00"/>)");
    // 501 waits for no other stage and is the entry of area 5. 502 needs 501 cleared, so it is not
    // opened with it.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults DungeonMode="DM_EVENT"/>
        <Row ID="501" AreaID="5"/><Row ID="502" AreaID="5" ClearDungeonID="501"/><Row ID="601" AreaID="6"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // No records are handed in, so whatever is open afterwards was opened by the events.
    dungeons.Initialize({});
    EXPECT_TRUE(dungeons.GetDungeonData(501));
    EXPECT_FALSE(dungeons.GetDungeonData(502)) << "only the area's entry stage";
    EXPECT_FALSE(dungeons.GetDungeonData(601)) << "that chapter has ended";
}

// A side story that the server lists is open though the player is far below its level; the old single new area is
// handed out once and never joins the list; a story move without a place to go is always allowed.
TEST_F(DungeonProgressTest, AListedSideStoryStaysOpenAndTheOldNewAreaIsHandedOutOnce) {
    // Level 99 puts both stories out of the player's reach, so 3 can be open just because it is
    // listed below.
    LoadRows(TEMPLET_TYPE::SideStoryTemplet, R"(<Defaults UserLevel="99"/><Row ID="3"/><Row ID="4"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.SetSideStoryItems({MakeShared<CUISideStoryData>(WSSideStoryRewardData{.SideStoryID = 3})});
    EXPECT_TRUE(dungeons.IsOpenSideStory(3));
    EXPECT_FALSE(dungeons.IsOpenSideStory(4)) << "the player is below the story's level";
    EXPECT_FALSE(dungeons.IsOpenSideStory(5)) << "there is no such story";

    // Empties the list first, so that the area read next can have come from nothing but the old
    // key.
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedAreaID", 7);
    // Reading has a side effect: it removes the old key. A caller must keep the result, because
    // the second reading below comes back empty.
    EXPECT_EQ(CDungeonDataManager::GetNewOpenedAreaList(), std::vector<int>{7});
    EXPECT_FALSE(Preferences().HasKey("NewOpenedAreaID"));
    EXPECT_FALSE(Preferences().HasKey("NewOpenedAreaList"));
    EXPECT_TRUE(CDungeonDataManager::GetNewOpenedAreaList().empty());

    EXPECT_TRUE(CDungeonDataManager::CanMoveStoryArea(0, true));
    EXPECT_TRUE(CDungeonDataManager::CanMoveStoryDungeon(0, true));
}

// New areas keep the order they came in, with the ones stored before them after; an empty list leaves no key. The
// hint for a season still closed follows its group and season, with a plea for a key where the table has none.
TEST_F(DungeonProgressTest, NewAreasComeFirstWithTheStoredOnesAfterAndASeasonsHintFollowsItsGroup) {
    CDungeonDataManager::ClearNewOpenedAreaList();
    CDungeonDataManager::SaveNewOpenedAreaList({});
    EXPECT_FALSE(Preferences().HasKey("NewOpenedAreaList"));
    Preferences().SetString("NewOpenedAreaList", "3,5");
    // 5 is both new and stored. It keeps its place among the new ones and is left out of the rest,
    // so it stands in the list once.
    CDungeonDataManager::SaveNewOpenedAreaList({5, 8});
    EXPECT_EQ(Preferences().GetString("NewOpenedAreaList"), "5,8,3");
    CDungeonDataManager::RemoveNewOpenedArea(8);
    EXPECT_EQ(Preferences().GetString("NewOpenedAreaList"), "5,3");
    CDungeonDataManager::RemoveNewOpenedArea(5);
    // Taking out the last area removes the key as well, so an empty list and a missing key are the
    // same state.
    CDungeonDataManager::RemoveNewOpenedArea(3);
    EXPECT_FALSE(Preferences().HasKey("NewOpenedAreaList"));

    struct Hint {
        AREA_GROUP_TYPE group;
        int season;
        const char* key;  ///< Null for no hint at all.
    };
    // The seasons with a text differ by group: season 1 has one for the hard groups but not for
    // the normal ones, and season 5 of the new hard group has none. The event group gets an empty
    // text, not the plea.
    const Hint hints[] = {
        {AREA_GROUP_TYPE::AGT_NORMAL, 1, "Season string key is required!"},
        {AREA_GROUP_TYPE::AGT_NORMAL, 2, "SYS_CONTENTS_OPEN_DESC_SEASON2_NORMAL"},
        {AREA_GROUP_TYPE::AGT_HARD, 1, "SYS_CONTENTS_OPEN_DESC_SEASON1_HARD"},
        {AREA_GROUP_TYPE::AGT_NEW_NORMAL, 1, "Season string key is required!"},
        {AREA_GROUP_TYPE::AGT_NEW_NORMAL, 4, "SYS_CONTENTS_OPEN_DESC_SEASON4_NEW_NORMAL"},
        {AREA_GROUP_TYPE::AGT_NEW_HARD, 1, "SYS_CONTENTS_OPEN_DESC_SEASON1_NEW_HARD"},
        {AREA_GROUP_TYPE::AGT_NEW_HARD, 5, "Season string key is required!"},
        {AREA_GROUP_TYPE::AGT_EVENT_NORMAL, 2, nullptr},
    };
    // The plea goes through GetML like a real key, so the expected text is built the same way for
    // both. The call takes the season first and then the group, the reverse of the order in Hint.
    for (const Hint& hint : hints)
        EXPECT_EQ(CDungeonDataManager::GetOpenAreaMessage2(hint.season, hint.group),
                  hint.key ? GetML(hint.key) : std::string())
            << int(hint.group) << " season " << hint.season;
}
