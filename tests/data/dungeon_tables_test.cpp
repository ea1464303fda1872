/*
 * Feeds small sets of XML rows to the dungeon tables and checks which row, number or text their
 * lookups return. LoadRows has to run before the lookup that depends on it, and loading a table
 * again replaces its earlier rows, which some tests use to start a second scenario. Lookups that
 * depend on the date read the server time set through CPlayer, and others read the buffs or
 * progress handed to their managers, so within a test the order of setting and asking matters.
 * Many results are reduced to row ids, so that found and missing rows can be compared alike.
 */
#include "content/memory_table_store.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/wire/reward_records.h"
#include "player/player.h"
#include "ui/dialogs/content_schedulers.h"

namespace {

using DungeonTablesTest = TableTest;

// An empty row becomes 0, so a failed lookup can stand in the same list of cases as a found one.
// This works only while the sample rows use ids other than 0.
template <class T>
int DungeonRowID(Row<T> row) {
    return row ? row->ID : 0;
}

TEST_F(DungeonTablesTest, NamesFollowShortNameAndSeason) {
    // The season text is found by a key built from the area's group type and season: AGT_NEW_HARD
    // and 92 give SYS_SEASON_NAME_NEW_HARD_92. Area 2 has no SeasonID, so its dungeon gets no
    // season in front.
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="1" SeasonID="92" AreaGroupType="AGT_NEW_HARD" Star_2="9"/>
                                           <Row ID="2" AreaGroupType="AGT_EVENT_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="NUMBER" English="1-2"/> <Row ID="NAME" English="Ford"/>
                                             <Row ID="SYS_SEASON_NAME_NEW_HARD_92" English="Winter"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" AreaID="1" ShortNameID="NUMBER" NameID="NAME"/>
                                              <Row ID="2" AreaID="2" ShortNameID="NUMBER" NameID="NAME"/>
                                              <Row ID="3" AreaID="1" ShortNameID="0" NameID="NAME"/>
                                              <Row ID="4" AreaID="1" NameID="NAME"/>
                                              <Row ID="5" ShortNameID="NAME" NameID="NAME"/>)");

    // The star columns count from 0, so Star_2 fills the third place and the absent ones stay 0.
    EXPECT_EQ(StageTables::Instance().GetAreaTemplet(1)->NeedStarList, (std::array{0, 0, 9}));
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(1)->SeasonFullName(), "Winter 1-2. Ford");
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(2)->SeasonFullName(), "1-2. Ford");
    // A ShortNameID of "0" counts as no short name. The season goes with it: dungeon 3 lies in the
    // same area as dungeon 1, yet "Winter" is not shown.
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(3)->SeasonFullName(), "Ford");
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(4)->FullName(), "Ford");
    // The number stands before the name even when it says the same.
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(5)->SeasonFullName(), "Ford. Ford");
}

TEST_F(DungeonTablesTest, SideStoryZeroHasNoDungeonsYetCountsItsMissions) {
    // Dungeons 1 and 2 name no side story and so fall under side story 0. Their missions add up to
    // 2 + 1 = 3, while the dungeon list for 0 stays empty.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" AreaID="5" ClearDungeonID="9" ClearMissionID="1,2"/>
        <Row ID="2" AreaID="5" ClearMissionID="3"/> <Row ID="3" SideStoryID="4" ClearMissionID="1,2,3"/>
        <Row ID="9"/>)");
    LoadRows(TEMPLET_TYPE::AreaRewardTemplet, R"(<Row ID="5" AreaID="1"/> <Row ID="6" AreaID="5"/>)");
    const StageTables& stages = StageTables::Instance();

    EXPECT_TRUE(stages.GetSideStoryDungeonTemplets(0).empty());
    EXPECT_EQ(stages.GetDungeonTotalMissionCountFromSideStory(0), 3);
    EXPECT_EQ(stages.GetDungeonTotalMissionCountFromSideStory(4), 3);
    EXPECT_EQ(stages.GetDungeonTotalMissionCountFromArea(5), 3);
    // Dungeon 9 is reached through the ClearDungeonID of dungeon 1, the first row of area 5. Area
    // 6 has no dungeons, so the next lookup finds nothing.
    EXPECT_EQ(DungeonRowID(stages.GetBeforeDungeonTempletFromArea(5)), 9) << "what the area's first stage needs";
    EXPECT_FALSE(stages.GetBeforeDungeonTempletFromArea(6));
    // Row 6 has AreaID 5 and would be the answer if the argument were an area. The size is
    // asserted because front() on an empty list is undefined.
    ASSERT_EQ(stages.GetAreaRewardTemplet(5).size(), 1u);
    EXPECT_EQ(stages.GetAreaRewardTemplet(5).front()->AreaID, 1) << "looked up by the reward's own id";
}

// With a discount of 3, a cost of 8 becomes 5 and a cost of 2 stops at 0 instead of going to -1.
// The tower dungeon keeps its 8 because DungeonModeList names only DM_NORMAL.
TEST_F(DungeonTablesTest, AStaminaDiscountLowersTheCostOfItsModesDownToNothing) {
    LoadRows(
        TEMPLET_TYPE::BuffSystemTemplet,
        R"(<Row ID="1" GroupID="1" BuffType="EBT_CONTENTS_STAMINA_DISCOUNT" BuffValue="3" DungeonModeList="DM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_NORMAL" RequireValue="8"/>
        <Row ID="2" DungeonMode="DM_NORMAL" RequireValue="2"/> <Row ID="3" DungeonMode="DM_TOWER" RequireValue="8"/>)");
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));

    // Asks for the costs anew on each call, so the same three dungeons can be compared before and
    // after the buff is set.
    const auto costs = [] {
        std::vector<int> costs;
        for (const int id : {1, 2, 3})
            costs.push_back(StageTables::Instance().GetDungeonTemplet(id)->GetRequireValue());
        return costs;
    };
    // Loading the buff's row changes no cost yet; the discount counts only once SetEventBuff names
    // the buff. Its time there is one hour after the server time set above.
    EXPECT_EQ(costs(), (std::vector{8, 2, 8}));
    CBuffSystemManager::Instance().SetEventBuff({{1, "2030-05-03T13:00:00Z"}});
    EXPECT_EQ(costs(), (std::vector{5, 0, 8}));
}

TEST_F(DungeonTablesTest, WavesLeadToTheFirstPackOfTheirGroup) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" SpawnID_Pos0="7,8" SpawnID_Pos1=""/>)");
    // Group 7 has two rows, and the first in the file is used although its ID is the higher one.
    // Only that row has characters and offsets, so taking row 1 instead would lose both the boss
    // and the positions checked below.
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(<Row ID="2" GroupID="7" ID1="50" ID3="51" Offset3="1.5, -2"
                                                        Offset0="x,3" Offset1=" 4 , y"/>
                                                   <Row ID="1" GroupID="7"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="50"/> <Row ID="51" Type="CT_BOSS_MONSTER"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="1" DungeonID="1"/> <Row ID="2" DungeonID="9"/>)");
    const CDungeonSpawnTempletContainer& spawns = CDungeonSpawnTempletContainer::Instance();

    // Each position column gives its own inner list. An empty column gives an empty list and keeps
    // its place.
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(1)->SpawnIDList, (std::vector<std::vector<int>>{{7, 8}, {}}));
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(1)->SpawnID_Pos0(), "7,8");
    EXPECT_EQ(StageTables::Instance().GetDungeonTemplet(1)->SpawnID_Pos1(), "");
    EXPECT_EQ(spawns.GetSpawnTempletGroup(7)->Offsets, (std::array{Vec2(0, 3), Vec2(4, 0), Vec2(0, 0), Vec2(1.5f, -2)}))
        << "a number that does not read is 0, an absent column stays at the origin";
    // The boss is found along a chain: adventure 1 leads to dungeon 1, its spawn group 7, that
    // group's first row, and there to character 51, the one with the boss type. Adventure 2 names
    // dungeon 9, which has no row, so the chain ends with an empty result.
    EXPECT_EQ(DungeonRowID(ChallengeTables::Instance().GetAdventureDungeonTemplet(1)->GetBossCharacterTemplet()), 51);
    EXPECT_FALSE(ChallengeTables::Instance().GetAdventureDungeonTemplet(2)->GetBossCharacterTemplet());

    // The container reference taken earlier stays in use and sees the emptied table. The failed
    // lookup returns an empty row and also reports the missing group once.
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, "");
    EXPECT_FALSE(spawns.GetSpawnTempletGroup(7));
    EXPECT_EQ(TakeError("SpawnTemplet not Found!! [7]"), 1);
}

TEST_F(DungeonTablesTest, GroupsAreFoundByLineAndLevel) {
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
        <Row ID="1" DungeonMode="DM_DAYOFWEEK" DungeonSubMode="DSM_FIRE" Level="1" DayOfWeek="DOW_MON,dow_tue,7"/>
        <Row ID="2" DungeonMode="DM_DAYOFWEEK" DungeonSubMode="DSM_FIRE" Level="2"/>
        <Row ID="3" DungeonMode="DM_FARMING" DungeonSubMode="DSM_EARTH" DungeonFarmingMode="DFT_GEM" Level="1"/>
        <Row ID="4" DungeonMode="DM_GOLD" Level="1"/>)");

    using enum DUNGEON_MODE;
    // On a day-of-week line, a level without a row falls back to the line's first row: level 9
    // gives row 1. For farming the sub type is matched against DungeonFarmingMode, since 3 means
    // DSM_FIRE in the cases before and the farming row has DSM_EARTH. The gold row is found at its
    // exact level even with sub type 5, but the fallback from level 9 works with 0 and not with 5.
    const struct {
        DUNGEON_MODE mode;
        int subType, level, id;
    } cases[] = {{DM_DAYOFWEEK, 3, 2, 2}, {DM_DAYOFWEEK, 3, 9, 1}, {DM_DAYOFWEEK, 1, 1, 0}, {DM_FARMING, 3, 1, 3},
                 {DM_FARMING, 1, 1, 0},   {DM_GOLD, 5, 1, 4},      {DM_GOLD, 5, 9, 0},      {DM_GOLD, 0, 9, 4}};
    for (const auto& [mode, subType, level, id] : cases)
        EXPECT_EQ(DungeonRowID(DungeonGroupTables::Instance().GetPVEGroupTemplet(mode, subType, level)), id)
            << EnumName(mode) << subType << level;

    // Names must match in case, so "dow_tue" is dropped without spoiling the rest of the list,
    // while the number 7 is read as the enum value DOW_SAT.
    EXPECT_EQ(DungeonGroupTables::Instance().GetPVEGroupTemplet(1)->DayList,
              (std::vector{DAY_OF_WEEK::DOW_MON, DAY_OF_WEEK::DOW_SAT}));
}

TEST_F(DungeonTablesTest, SideStoriesKeepTheFileOrderOfEqualSortsAndTeamConditionsMatchTheirExactSubType) {
    LoadRows(TEMPLET_TYPE::SideStoryTemplet, R"(<Row ID="1" Category="2" Sort="5"/> <Row ID="2" Category="2" Sort="1"/>
        <Row ID="3" Category="2" Sort="5"/> <Row ID="4" Category="3" Sort="0"/>)");
    // Rows 1 and 3 share Sort 5 and must keep their file order behind row 2, so the sort has to be
    // stable. Row 4 has the lowest Sort but belongs to another category.
    EXPECT_EQ(RowIDs(DungeonGroupTables::Instance().GetSideStoryTempletList(2)), (std::vector{2, 1, 3}));

    LoadRows(TEMPLET_TYPE::DungeonTeamConditionTemplet, R"(<Row ID="1" ConditionSubType="CCT_MAGE" Count="2"/>)");
    EXPECT_EQ(DungeonRowID(DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet("CCT_MAGE", 2)), 1);
    // The sub type is compared with its case, and the count must be equal: asking for 3 does not
    // fall back to the row for 2.
    EXPECT_FALSE(DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet("cct_mage", 2));
    EXPECT_FALSE(DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet("CCT_MAGE", 3));
}

// Level 0 asks for the level reached on the chosen line, while any other level used here is taken
// as given. The rows' order matters, because several lines can be open on the same day.
TEST_F(DungeonTablesTest, AModeOpensOnTheFirstLineOpenTodayAtTheLevelReached) {
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_DAYOFWEEK"/>
        <Row ID="1" DungeonSubMode="DSM_EARTH" Level="1" DayOfWeek="DOW_MON"/>
        <Row ID="2" DungeonSubMode="DSM_FIRE" Level="1" DayOfWeek="DOW_WED"/>
        <Row ID="3" DungeonSubMode="DSM_FIRE" Level="2" DayOfWeek="DOW_WED"/>
        <Row ID="4" DungeonSubMode="DSM_DARK" Level="1" DayOfWeek="DOW_ALL"/>
        <Row ID="5" DungeonMode="DM_GOLD" Level="1"/>)");
    const DateTime wednesday(2030, 5, 1, 12);
    const DateTime monday(2030, 5, 6, 12);
    const auto modeGroup = [](DUNGEON_MODE mode, int level) {
        return DungeonRowID(DungeonGroupTables::Instance().GetDungeonModeTemplet(mode, level));
    };

    using enum DUNGEON_MODE;
    CPlayer::SetServerTime(wednesday);
    // On Wednesday the earth line is closed, so fire is the first open line; the dark line is open
    // too but stands later. No progress is set yet, so level 0 gives the level 1 row.
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 0), 2);
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 2), 3);
    EXPECT_EQ(modeGroup(DM_GOLD, 0), 5);
    // Sub mode 3 is the fire line, now reached up to level 2. From here on level 0 leads to row 3,
    // while an explicit level 1 still gives row 2.
    const WSPveInfo reached{.DungeonMode = int(DM_DAYOFWEEK), .DungeonSubMode = 3, .DungeonLevel = 2};
    CDungeonDataManager::Instance().SetPveItems(
        {CUIDungeonPveDataScheduler::CreateDataFromMode(DM_DAYOFWEEK, {reached})});
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 0), 3);
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 1), 2);
    CPlayer::SetServerTime(monday);
    // Only the day has changed, and earth, the first line in the table, is open on Mondays. The
    // progress on the fire line does not keep that line chosen.
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 0), 1);

    // A line open every day is taken when the earlier ones are closed; with none open the first line is shown.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_DAYOFWEEK" Level="1"/>
        <Row ID="1" DungeonSubMode="DSM_EARTH" DayOfWeek="DOW_SUN"/> <Row ID="2" DungeonSubMode="DSM_WATER" DayOfWeek="DOW_ALL"/>)");
    // The server time is still Monday, so the Sunday line is passed over.
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 0), 2);
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Defaults DungeonMode="DM_DAYOFWEEK" Level="1"/>
        <Row ID="1" DungeonSubMode="DSM_EARTH" DayOfWeek="DOW_SUN"/> <Row ID="2" DungeonSubMode="DSM_WATER" DayOfWeek="DOW_SUN"/>)");
    EXPECT_EQ(modeGroup(DM_DAYOFWEEK, 0), 1);
}

TEST_F(DungeonTablesTest, EventWindowsIncludeBothEnds) {
    CPlayer::SetServerTime(DateTime(2030, 5, 10));
    // The server time is midnight on 10 May. Row 2 starts and row 3 ends at exactly that moment
    // and both are open, while row 4 starts one second later and is closed. A date of "0" sets no
    // bound.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="1" StartDate="0" EndDate="0"/>
        <Row ID="2" Sort="5" StartDate="2030-05-10" EndDate="0"/>
        <Row ID="3" Sort="4" StartDate="0" EndDate="2030-05-10"/>
        <Row ID="4" StartDate="2030-05-10 00:00:01" EndDate="0"/>)");
    // Area 7 stands in all three chapters. Row 3 has ended, and of the two still running the later
    // one, row 2, is returned, as its bonus shows.
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(<Row ID="1" AreaID="6,7" EndDate="2031-01-01"/>
        <Row ID="2" AreaID="7" EndDate="2031-01-01" BonusCharIDs="8,9" BonusValues="20"/>
        <Row ID="3" AreaID="7" EndDate="2030-01-01"/>)");
    LoadRows(TEMPLET_TYPE::EventBossDungeonTemplet, R"(
        <Row ID="1" StartDate="0" EndDate="2030-05-08" DungeonID="12" BossMonsterHP="1"/>
        <Row ID="2" StartDate="0" EndDate="0" DungeonID="11,12" BossMonsterHP="100,200" TurnLimit="5,6"/>)");

    EXPECT_EQ(ColumnOf(EventDungeonTables::Instance().GetOpenEventDungeonTemplets(), &CEventDungeonTemplet::ID),
              (std::vector{1, 2, 3}));
    // Row 3 comes before row 2 because its Sort of 4 is below 5. Row 1, which has neither a bound
    // nor a Sort, is not chosen although it is open.
    EXPECT_EQ(DungeonRowID(EventDungeonTables::Instance().GetFirstOpenEventDungeonTemplet()), 3);
    EXPECT_EQ(ColumnOf(EventDungeonTables::Instance().GetAlwaysOpenEventDungeonTemplets(), &CEventDungeonTemplet::ID),
              (std::vector{1}));

    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(7);
    EXPECT_EQ(chapter->GetBonusValue(8), 20);
    // Bonus values are paired with characters by position. Character 9 is listed second but only
    // one value is given, so it gets 0 and nothing is read past the end.
    EXPECT_EQ(chapter->GetBonusValue(9), 0);

    // Row 1 also lists dungeon 12 but has ended, so its health of 1 must not be returned. In row 2
    // the dungeon is second, which selects 200 from the health list and 6 from the turn limits.
    // Its difficulty of 1 agrees with that position counted from 0. Dungeon 13 is in no list and
    // gives 0.
    EXPECT_EQ(EventDungeonTables::Instance().GetOpenEventBossMaxHPByDungeonID(12), 200);
    EXPECT_EQ(EventDungeonTables::Instance().GetOpenEventBossTurnLimitByDungeonID(12), 6);
    EXPECT_EQ(EventDungeonTables::Instance().GetOpenEventBossMaxHPByDungeonID(13), 0);
    EXPECT_EQ(EventDungeonTables::Instance().GetOpenEventBossDifficultyByDungeonID(12), 1);
    EXPECT_EQ(EventDungeonTables::Instance().GetOpenEventBossDifficultyByDungeonID(13), 0);
    // Row 1 ended exactly two days before the server time. A range of 2 days leaves it out and 2.5
    // takes it in, so unlike the opening windows this limit does not include its end. The boss
    // that is open without bounds is not counted at 2 either.
    EXPECT_EQ(EventDungeonTables::Instance().GetEventBossDungeonTempletsNearby(2).size(), 0u);
    EXPECT_EQ(EventDungeonTables::Instance().GetEventBossDungeonTempletsNearby(2.5).size(), 1u);

    // Row 9 has the same condition value of 5 but another condition type, so it must be passed
    // over when looking by star.
    LoadRows(TEMPLET_TYPE::EventBossBonusTypeTemplet,
             R"(<Row ID="9" ConditionType="DBT_CHARACTER" ConditionValue1="5" BonusRate="1"/>
                <Row ID="7" ConditionType="DBT_BONUS_CHARACTER_STAR" ConditionValue1="5" BonusRate="30"/>
                <Row ID="3" ConditionType="DBT_BONUS_CHARACTER_STAR" ConditionValue1="5" BonusRate="20"/>)");
    EXPECT_EQ(EventDungeonTables::Instance().GetEventBossBonusTypeTempletByStar(5)->BonusRate, 30)
        << "the first rule of the file, whatever its id";
    EXPECT_FALSE(EventDungeonTables::Instance().GetEventBossBonusTypeTempletByStar(4));
}

TEST_F(DungeonTablesTest, ChaptersOpenByGroupAndShopAndAnEventDateBefore2000BoundsNothing) {
    CPlayer::SetServerTime(DateTime(2030, 5, 10));
    // Row 1 would have closed in 1990 if its dates were taken at their word. Both lie before 2000
    // and are therefore ignored, just as "0" is.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="1" StartDate="1999-12-31" EndDate="1990-01-01"/>
        <Row ID="2" StartDate="2030-05-10 00:00:01" EndDate="0"/> <Row ID="3" StartDate="0" EndDate="2030-05-09"/>)");
    const auto open = [](int id) { return EventDungeonTables::Instance().GetEventDungeonTemplet(id)->IsEnableTime(); };
    EXPECT_TRUE(open(1)) << "neither end is a bound";
    EXPECT_FALSE(open(2));
    EXPECT_FALSE(open(3)) << "the earliest start bounds nothing, the end still does";

    // Row 1 ends at the server time and is still open, and row 2 starts a day later. Row 4 is in
    // group 4 but takes PC_EVENT_1 from the defaults, so the lookup by product category finds it
    // across groups.
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(<Defaults GroupID="3" ProductCategory="PC_EVENT_1"/>
        <Row ID="1" StartDate="0" EndDate="2030-05-10" AssetType="AT_ALWAYS_EVENT_COIN_3"/>
        <Row ID="2" StartDate="2030-05-11" EndDate="0" AssetType="AT_EVENT_COIN_NORMAL"/>
        <Row ID="3" GroupID="4" StartDate="0" EndDate="0" ProductCategory="PC_EVENT_2"/>
        <Row ID="4" GroupID="4" StartDate="0" EndDate="0"/>)");
    const EventDungeonTables& tables = EventDungeonTables::Instance();
    // The argument's type picks the overload: a plain number is a group, a PRODUCT_CATEGORY is a
    // shop category. The lookup that skips the time check adds row 2.
    EXPECT_EQ(ColumnOf(tables.GetOpenedEventDungeonChapterTemplets(3), &CEventDungeonChapterTemplet::ID),
              (std::vector{1}));
    EXPECT_EQ(ColumnOf(tables.GetOpenedEventDungeonChapterTempletsNotCheckTime(3), &CEventDungeonChapterTemplet::ID),
              (std::vector{1, 2}));
    EXPECT_EQ(ColumnOf(tables.GetOpenedEventDungeonChapterTemplets(PRODUCT_CATEGORY::PC_EVENT_1),
                       &CEventDungeonChapterTemplet::ID),
              (std::vector{1, 4}));
    EXPECT_TRUE(tables.GetEventDungeonChapterTemplet(1)->IsValidDateTime()) << "its end is now";
    EXPECT_FALSE(tables.GetEventDungeonChapterTemplet(2)->IsValidDateTime());
    EXPECT_TRUE(tables.GetEventDungeonChapterTemplet(1)->HasAlwaysEventCoin());
    EXPECT_FALSE(tables.GetEventDungeonChapterTemplet(2)->HasAlwaysEventCoin());
}

TEST_F(DungeonTablesTest, TowerWeakDaysNeedBothDaysAndBuffsAndLicenceLevelsGoByTheLastRowReached) {
    // The water row has no buffs, and the dark row loses its only day because "dow_mon" is not
    // read. An empty day list does not mean every day here, unlike in IsOpenOn, so only the fire
    // row counts.
    LoadRows(TEMPLET_TYPE::TowerElementalConfigTemplet, R"(
        <Row DungeonSubMode="DSM_FIRE" DayOfWeek="DOW_MON,DOW_WED" BuffID="b1,b2"/>
        <Row DungeonSubMode="DSM_WATER" DayOfWeek="DOW_MON"/> <Row DungeonSubMode="DSM_DARK" DayOfWeek="dow_mon" BuffID="b3"/>)");
    const ChallengeTables& tables = ChallengeTables::Instance();
    EXPECT_EQ(tables.GetTowerElementalWeakConfigCount(), 1);
    EXPECT_EQ(ColumnOf(tables.GetTowerElementalConfigsByDayOfWeek(DAY_OF_WEEK::DOW_MON),
                       &CTowerElementalConfigTemplet::DungeonSubMode),
              std::vector{DUNGEON_SUB_MODE::DSM_FIRE});
    EXPECT_TRUE(tables.GetTowerElementalConfigsByDayOfWeek(DAY_OF_WEEK::DOW_TUE).empty());

    // Over every adventure, in table order.
    LoadRows(TEMPLET_TYPE::AdventureLevelTemplet, R"(<Row ID="1" AdventureID="1" TotalExp="0"/>
        <Row ID="2" AdventureID="1" TotalExp="100"/> <Row ID="3" AdventureID="2" TotalExp="50"/>)");
    for (const auto& [exp, id] : {std::pair{-1, 0}, {0, 1}, {99, 3}, {100, 3}})
        EXPECT_EQ(DungeonRowID(tables.GetAdventureLevelTempletByEXP(exp)), id) << exp;
}

TEST_F(DungeonTablesTest, SingularityRotationBandsAndGrades) {
    LoadRows(TEMPLET_TYPE::SingularityDungeonGroupTemplet, R"(<Row ID="1" GroupID="1" Order="0"/>
        <Row ID="2" GroupID="1" Order="1"/> <Row ID="3" GroupID="1" Order="2"/> <Row ID="4" GroupID="2"/>)");
    for (const auto& [day, id] : {std::pair{0, 0}, {1, 1}, {3, 3}, {4, 1}})
        EXPECT_EQ(DungeonRowID(ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(1, day)), id) << day;
    // A group without rows gives an empty row, whatever the day.
    EXPECT_FALSE(ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(9, 1));

    LoadRows(TEMPLET_TYPE::SingularityRankingTemplet, R"(<Row ID="1" RankType="RANK" Min="1" Max="1"/>
                                                         <Row ID="2" RankType="RATE" Min="10" Max="20"/>)");
    // A rate of 0.2 is 20 percent and would also fit row 2, but rank 1 matches the RANK row and
    // that one is returned. For rank 2 the rate decides: 20 is inside the band because Max is
    // included, while 10 is outside because Min is not.
    EXPECT_EQ(DungeonRowID(ChallengeTables::Instance().GetSingularityRankingTemplet(0, 1, 0.2f)), 1);
    EXPECT_EQ(DungeonRowID(ChallengeTables::Instance().GetSingularityRankingTemplet(0, 2, 0.2f)), 2);
    EXPECT_FALSE(ChallengeTables::Instance().GetSingularityRankingTemplet(0, 2, 0.1f));

    // Damage below the lowest MinDamage still gets the first grade, so 0 gives row 2. Grade 3
    // starts at exactly 100, and the row of singularity 1 is never considered.
    LoadRows(TEMPLET_TYPE::SingularityGradeTemplet, R"(<Row ID="1" SingularityID="1"/>
        <Row ID="2" SingularityID="2" MinDamage="1"/> <Row ID="3" SingularityID="2" MinDamage="100"/>)");
    for (const auto& [damage, id] : {std::pair{0, 2}, {99, 2}, {100, 3}})
        EXPECT_EQ(DungeonRowID(ChallengeTables::Instance().GetSingularityGradeTempletByDamage(2, damage)), id)
            << damage;

    // Rounded up to the whole percent.
    for (const auto& [rate, shown] : {std::pair{25'001, "3%"},
                                      {250'000, "25%"},
                                      {400'000, "40%"},
                                      {999'999, "100%"},
                                      {1'000'000, "100%"},
                                      {0, "0%"}})
        EXPECT_EQ(CSingularityEquipEnchantTemplet{.SuccessRate = rate}.RateString(), shown) << rate;
}

// A ten-character EV name drops its last two characters, so scripts that share the first eight
// share a bundle. AB names are kept whole, and so are names too short to cut, down to the empty
// one.
TEST_F(DungeonTablesTest, ScriptsAreReadFromTheirBundles) {
    for (const auto& [name, bundle] :
         {std::pair{"EV00120304", "EV001203"}, {"AB00120304", "AB00120304"}, {"EV1", "EV1"}, {"E", "E"}, {"", ""}})
        EXPECT_EQ(StoryTables::Instance().ScenarioBundleName(name), std::string("TempletBinary/Scenario/") + bundle);

    UseSampleTables().Put("Scenario/Trial", TableForm::Xml, R"(<Table>
        <CScenarioActionTemplet ID="9" ActionType="SPEECH" Arg02="b"/> <CScenarioActionTemplet ID="1"/></Table>)");
    // The sample is stored in XML form, so binary reading has to be switched off before the script
    // is loaded.
    Tables.bBinary = false;
    const std::vector<CScenarioActionTemplet> script = StoryTables::Instance().LoadScenarioActionList("Trial");
    ASSERT_EQ(script.size(), 2u);
    // Arguments keep their places: Arg02 is second in a list of seven, and absent columns stay as
    // empty strings, so nothing moves up to fill a gap.
    EXPECT_EQ(script[0].ArgList(), (std::vector<std::string>{"", "b", "", "", "", "", ""}));
}

}  // namespace
