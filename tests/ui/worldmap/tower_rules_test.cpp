/*
 * Checks the sums and day rules behind the tower windows by calling static functions, so no window
 * is opened. The fixture loads small tables before each test, and the tests compare results worked
 * out by hand with what the functions make of those rows. Two tests load more rows as they go, so
 * the order of their checks matters: those above such a load have seen only the earlier rows. The
 * test of the background's size stands apart from the fixture because its inputs are all passed
 * in.
 */
#include "features/event_buffs/buff_system_manager.h"
#include "player/player.h"
#include "tests/data/table_test.h"
#include "ui/worldmap/tower.h"
#include "ui/worldmap/tower_elemental.h"

#include <gtest/gtest.h>

namespace {

using enum DAY_OF_WEEK;
using enum DUNGEON_SUB_MODE;

struct TowerRules : TableTest {
    void SetUp() override {
        TableTest::SetUp();
        // A very hard tower of four floors whose last two open on the 20th, and a tower of trials whose floors
        // cost 6, 0 (a story) and 6 stamina.
        LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
            <Row ID="1" DungeonMode="DM_TOWER_VERY_HARD" Level="1" DungeonID="101"/>
            <Row ID="2" DungeonMode="DM_TOWER_VERY_HARD" Level="2" DungeonID="102"/>
            <Row ID="3" DungeonMode="DM_TOWER_VERY_HARD" Level="3" DungeonID="103" OpenDayOfMonth="20"/>
            <Row ID="4" DungeonMode="DM_TOWER_VERY_HARD" Level="4" DungeonID="104" OpenDayOfMonth="20"/>
            <Row ID="11" DungeonMode="DM_TOWER" Level="1" DungeonID="201"/>
            <Row ID="12" DungeonMode="DM_TOWER" Level="2" DungeonID="202"/>
            <Row ID="13" DungeonMode="DM_TOWER" Level="3" DungeonID="203"/>)");
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="201" DungeonMode="DM_TOWER" RequireTicket="TICKET_STAMINA" RequireValue="6"/>
            <Row ID="202" DungeonMode="DM_TOWER" DungeonPlayMode="DPM_SCENARIO" RequireValue="0"/>
            <Row ID="203" DungeonMode="DM_TOWER" RequireTicket="TICKET_STAMINA" RequireValue="6"/>)");
        // The three values are shares per mille, not percent: 800 lets a climb reach 80 floors on
        // a record of 100, and a cost of 500 halves the stamina.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(
            <Row ID="TOWER_SWEEP_FLOOR_LIMIT" ValueString="800"/>
            <Row ID="TOWER_SWEEP_FLOOR_LIMIT_HARD" ValueString="500"/>
            <Row ID="TOWER_SWEEP_STAMINA_COST" ValueString="500"/>)");
    }

    // Empty entries are dropped, so the lists compared below hold real floors only, from the
    // lowest up. A floor missing from the middle would still show, as a list that is too short.
    static std::vector<ETOWER_STATE> States(const std::vector<Shared<CTowerFloorInfo>>& floors) {
        std::vector<ETOWER_STATE> states;
        for (const auto& floor : floors)
            if (floor) states.push_back(floor->State);
        return states;
    }
};

}  // namespace

TEST_F(TowerRules, FloorsAreClearedUpToTheMonthsLevelAndVeryHardFloorsWaitForTheirDay) {
    using enum ETOWER_STATE;
    const WSPveInfo one{.DungeonLevel = 1};
    // With one floor cleared the second is due and has no day of its own, so it is open. The last
    // two wait both for the 20th and for the floors below them.
    const auto early = CUITower::BuildFloors(DUNGEON_MODE::DM_TOWER_VERY_HARD, &one, 0, false, 10);
    // Two empty entries, four floors and two empty entries make 8. This has to stop the test on
    // failure, because the next line reads entries 1 and 6.
    ASSERT_EQ(early.size(), 8u) << "two empty entries at each end";
    EXPECT_FALSE(early.front() || early[1] || early[6] || early.back());
    EXPECT_EQ(States(early), (std::vector{CLEAR, OPEN, LOCK, LOCK}));

    // On its day the third floor is the one due; with the floor due at the top, every floor is behind.
    const WSPveInfo two{.DungeonLevel = 2};
    // The fourth floor's day has come as well, yet it stays locked because the third is not
    // cleared: the day alone opens nothing.
    EXPECT_EQ(States(CUITower::BuildFloors(DUNGEON_MODE::DM_TOWER_VERY_HARD, &two, 0, false, 20)),
              (std::vector{CLEAR, CLEAR, OPEN, LOCK}));
    // One day earlier the floor due is itself locked, so the tower has no open floor at all.
    EXPECT_EQ(States(CUITower::BuildFloors(DUNGEON_MODE::DM_TOWER_VERY_HARD, &two, 0, false, 19)),
              (std::vector{CLEAR, CLEAR, LOCK, LOCK}));
    // A cleared floor ignores its day: on the 1st the last two still count as cleared.
    const WSPveInfo top{.DungeonLevel = 4};
    EXPECT_EQ(States(CUITower::BuildFloors(DUNGEON_MODE::DM_TOWER_VERY_HARD, &top, 0, false, 1)),
              (std::vector{CLEAR, CLEAR, CLEAR, CLEAR}));
    EXPECT_EQ(CUITower::CurrentFloor(&top, 4), 4) << "the floor due stops at the top";
    // Without a record the climb starts at the first floor.
    EXPECT_EQ(CUITower::CurrentFloor(nullptr, 4), 1);

    // The floor that the last clear opened plays its effect only when it is above the floor last entered.
    const auto fresh = CUITower::BuildFloors(DUNGEON_MODE::DM_TOWER_VERY_HARD, &two, 103, true, 20);
    // Entry 4 is the third floor, dungeon 103, since two empty entries come before the first.
    EXPECT_TRUE(fresh[4]->IsOpen);
    EXPECT_FALSE(CUITower::BuildFloors(DUNGEON_MODE::DM_TOWER_VERY_HARD, &two, 103, false, 20)[4]->IsOpen);
}

TEST_F(TowerRules, AClimbReachesAShareOfTheBestRecordAndCostsPartOfTheFloorsStamina) {
    EXPECT_EQ(CUITowerClimbingPopup::MaxClimbingFloor(DUNGEON_MODE::DM_TOWER, 100), 80);
    EXPECT_EQ(CUITowerClimbingPopup::MaxClimbingFloor(DUNGEON_MODE::DM_TOWER_HARD, 9), 4) << "rounded down";
    EXPECT_EQ(CUITowerClimbingPopup::MaxClimbingFloor(DUNGEON_MODE::DM_TOWER, 0), 0);

    // The three floors cost 6 + 0 + 6 = 12, and half of that is 6.
    EXPECT_EQ(CUITowerClimbingPopup::ClimbStamina(DUNGEON_MODE::DM_TOWER, 0, 3, 0), 6);
    EXPECT_EQ(CUITowerClimbingPopup::ClimbStamina(DUNGEON_MODE::DM_TOWER, 1, 1, 0), 0) << "a story floor is free";
    // The discount would be 100 x 3 = 300 against a cost of 6, so the result is held at 0.
    EXPECT_EQ(CUITowerClimbingPopup::ClimbStamina(DUNGEON_MODE::DM_TOWER, 0, 3, 100), 0) << "never below nothing";
    // An event discount comes off each floor once, after the share is taken: 500 per mille of 12 less 2 x 3 floors.
    LoadRows(
        TEMPLET_TYPE::BuffSystemTemplet,
        R"(<Row ID="1" GroupID="1" BuffType="EBT_CONTENTS_STAMINA_DISCOUNT" BuffValue="2" DungeonModeList="DM_TOWER"/>)");
    // The clock is set to noon, ahead of the 13:00 given with the buff, so that the result does
    // not hang on the day the test runs.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CBuffSystemManager::Instance().SetEventBuff({{1, "2030-05-03T13:00:00Z"}});
    EXPECT_EQ(CUITowerClimbingPopup::ClimbStamina(DUNGEON_MODE::DM_TOWER, 0, 3, 2), 0);
    // This is the check that tells one discount from two: 3 - 2 leaves 1, while taking the 2 off
    // again would end at 0. The line above gives 0 either way.
    EXPECT_EQ(CUITowerClimbingPopup::ClimbStamina(DUNGEON_MODE::DM_TOWER, 0, 1, 2), 1) << "half of 6, less 2";

    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // give 3 for the first.
    EXPECT_EQ(CUITowerClimbingPopup::CountOf(2.5f), 2);
    EXPECT_EQ(CUITowerClimbingPopup::CountOf(3.5f), 4);
    EXPECT_EQ(CUITowerClimbingPopup::CountOf(3.4f), 3);

    // These two checks allow a few units in the last place. The check for six floors compares
    // exactly, because the difference it guards is a single unit.
    EXPECT_FLOAT_EQ(CUITower::MoveSpeed(0), 0.05f);
    EXPECT_FLOAT_EQ(CUITower::MoveSpeed(10), 0.275f);
    // Single precision at each step: six floors are one unit below the same sum taken in double.
    EXPECT_EQ(CUITower::MoveSpeed(6), 0.22508402f);
}

TEST_F(TowerRules, TheHubOpensTheElementalTowerOnTodaysBonusElement) {
    LoadRows(TEMPLET_TYPE::TowerElementalConfigTemplet, R"(
        <Row DungeonSubMode="DSM_EARTH" DayOfWeek="DOW_SUN,DOW_MON" BuffID="BF_BREAK_GUARD"/>
        <Row DungeonSubMode="DSM_WATER" DayOfWeek="DOW_SUN,DOW_TUE" BuffID="BF_BREAK_GUARD"/>
        <Row DungeonSubMode="DSM_FIRE" DayOfWeek="DOW_SUN,DOW_TUE" BuffID="BF_BREAK_GUARD"/>
        <Row DungeonSubMode="DSM_LIGHT" DayOfWeek="DOW_SUN" BuffID="BF_BREAK_GUARD"/>
        <Row DungeonSubMode="DSM_DARK" DayOfWeek="DOW_SUN" BuffID="BF_BREAK_GUARD"/>)");
    // The element held before the call is `kept`; it decides the result only on a day that marks
    // no element.
    struct Day {
        DAY_OF_WEEK day;
        DUNGEON_SUB_MODE kept;
        DUNGEON_SUB_MODE opens;
        bool allDay;
    };
    // Sunday starts from dark and still opens on earth, so a marked day overrides the element
    // held. Tuesday marks water and fire and opens on fire, the later row.
    for (const Day& day : {Day{DOW_SUN, DSM_DARK, DSM_EARTH, true},  // every element: the first
                           Day{DOW_MON, DSM_NONE, DSM_EARTH, false}, Day{DOW_TUE, DSM_NONE, DSM_FIRE, false},
                           Day{DOW_WED, DSM_WATER, DSM_WATER, false}}) {  // none: the element it had
        std::vector<bool> onBonus;
        bool allDay = false;
        EXPECT_EQ(CUITowerElementalPVEItem::WeakElement(day.day, day.kept, onBonus, allDay), day.opens) << int(day.day);
        EXPECT_EQ(allDay, day.allDay) << int(day.day);
    }

    bool allDay = false;
    EXPECT_TRUE(CUITowerElementalSchedule::MarksOf(DOW_SUN, allDay).empty());
    EXPECT_TRUE(allDay) << "Sunday shows the one mark of every element";
    // The flag is still true from Sunday here, so the next check proves that the call also clears
    // it.
    const auto tuesday = CUITowerElementalSchedule::MarksOf(DOW_TUE, allDay);
    EXPECT_FALSE(allDay);
    ASSERT_EQ(tuesday.size(), 2u);
    EXPECT_EQ(tuesday[0]->DungeonSubMode, DSM_WATER);
    EXPECT_EQ(tuesday[1]->DungeonSubMode, DSM_FIRE);

    // The hub's row marks an element by its listed days alone, buffs or none.
    LoadRows(TEMPLET_TYPE::TowerElementalConfigTemplet, R"(<Row DungeonSubMode="DSM_LIGHT" DayOfWeek="DOW_THU"/>)");
    // Thursday is in none of the five rows loaded first, so light can come only from the row just
    // added.
    std::vector<bool> onBonus;
    EXPECT_EQ(CUITowerElementalPVEItem::WeakElement(DOW_THU, DSM_NONE, onBonus, allDay), DSM_LIGHT);
    EXPECT_FALSE(allDay);
}

TEST(TowerElementalBackground, CoversTheScreenTwiceAsWideAsHighAndGrowsByTheNotch) {
    struct Case {
        Vec2 root;
        float ratio;
        float notch;
        Vec2 size;
    };
    // Below a ratio of 2 the width is twice the height: 2 x 720 = 1440. From 2 up the height is
    // half the width: 1600 / 2 = 800. A notch of 30 widens first, 1600 + 2 x 30 = 1660, and the
    // height follows as 830. A negative notch counts as 0.
    for (const Case& c : {Case{{1280, 720}, 16.0f / 9, 0, {1440, 720}},  // narrow: the height holds
                          Case{{1280, 960}, 4.0f / 3, 0, {1920, 960}},
                          Case{{1600, 720}, 20.0f / 9, 0, {1600, 800}},    // wide: the width holds
                          Case{{1440, 720}, 2, 0, {1440, 720}},            // exactly 2 is wide
                          Case{{1600, 720}, 20.0f / 9, 30, {1660, 830}},   // twice the notch's depth across
                          Case{{1280, 720}, 16.0f / 9, -5, {1440, 720}}})  // no notch
        EXPECT_EQ(CUITowerElemental::BackGroundSize(c.root, c.ratio, c.notch), c.size)
            << c.root.x << "x" << c.root.y << " at " << c.ratio << " with " << c.notch;
}
