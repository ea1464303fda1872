/*
 * Checks when the support events are open, which notices they raise and how far a side's missions
 * have come. Most tests write states straight into the player's event objects, the event list, the
 * attendance and the mission managers, and then question the event objects; one applies server
 * answers by hand. The fixture pins the server clock to a fixed noon, and tests move it to reach a
 * boundary. These objects are shared and outlive a test, so much of what a test swaps or fills is
 * put back, emptied or released at its end.
 */
#include "features/support_events/support_event.h"
#include "data/missions/mission_records.h"
#include "data/table_test.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_messages.h"
#include "player/attendance.h"

namespace {

// Loads the sample tables, in which the tests look up missions and characters by ID, and pins the
// clock. Noon has a member initialiser, so it is already set when the constructor body uses it.
struct SupportEventTest : TableTest {
    SupportEventTest() {
        LoadSampleTables();
        CPlayer::SetServerTime(Noon);
    }

    const DateTime Noon{2030, 5, 3, 12};

    Shared<CTotalEventData> Entry(EVENT_TYPE type, DateTime start, DateTime end) const {
        const auto entry = MakeShared<CTotalEventData>();
        entry->m_nEventType = type;
        entry->m_StartDateTime = start;
        entry->m_EndDateTime = end;
        return entry;
    }
};

/// Three complete missions of the dark side, of groups 2, 3 and 1 in the order stored.
struct SupportersCompleteMissionsTest : SupportEventTest {
    SupportersCompleteMissionsTest() {
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
                 R"(<Defaults MissionCategoryType="MCT_RUREZI_SUPPORTERS_DARK_COMPLETE" TaskGroupRank="1" Value="1"
                     ContentTaskID="1"/>
            <Row ID="901" TaskGroupID="901" GroupID="2"/><Row ID="902" TaskGroupID="902" GroupID="3"/>
            <Row ID="903" TaskGroupID="903" GroupID="1"/>)");
        // Initialize builds the tasks from the table, so it has to run after the rows are loaded;
        // Release first drops those built earlier. The player then starts as new and without a
        // side.
        Missions.Release();
        Missions.Initialize();
        CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NEW;
        CPlayer::RureziSupportors().Type = {};
    }
    ~SupportersCompleteMissionsTest() override { Missions.Release(); }

    // Statuses go by stored order: the first is for group 2, the second for group 3, the third for
    // group 1. The list shares its tasks with the manager, which is how a change reaches it. A
    // wrong count ends only this helper, not the test that called it.
    void SetStatuses(std::initializer_list<MISSION_TASK_STATUS> statuses) {
        const MissionTasks tasks = Missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK_COMPLETE);
        ASSERT_EQ(tasks.size(), statuses.size());
        size_t i = 0;
        for (const MISSION_TASK_STATUS status : statuses) tasks[i++]->TaskStatus = status;
    }

    CMissionManager& Missions = CMissionManager::Instance();
};

}  // namespace

// Asking has an effect: the first true answer uses up the day, so the second is false. On the next
// day a chosen side gives false without using up that day, since the popup is due as soon as the
// side is taken away.
TEST_F(SupportEventTest, TheFactionPopupIsDueOnceADayUntilASideIsChosen) {
    CRureziSupporters& supporters = CPlayer::RureziSupportors();
    CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NEW;
    CPlayer::SetCreateTime(Noon.AddDays(-5));
    EXPECT_TRUE(supporters.IsShowPopup());
    EXPECT_FALSE(supporters.IsShowPopup());

    CPlayer::SetServerTime(Noon.AddDays(1));
    supporters.Type = CHARACTER_ELEMENT_TYPE::CET_DARK;
    EXPECT_FALSE(supporters.IsShowPopup());
    supporters.Type = {};
    EXPECT_TRUE(supporters.IsShowPopup());
}

// With no side chosen the dark side's complete missions count.
TEST_F(SupportersCompleteMissionsTest, TheGroupReachedIsTheLowestOpenOneElseTheLastStored) {
    using enum MISSION_TASK_STATUS;
    const CRureziSupporters& supporters = CPlayer::RureziSupportors();
    SetStatuses({MST_PROGRESS, MST_COMPLETED, MST_DONE});
    EXPECT_EQ(supporters.ClearMissionGroupID(), 2);
    // Completed is not yet done, so group 3 still counts as open and, with groups 1 and 2 done, is
    // the one reached.
    SetStatuses({MST_DONE, MST_COMPLETED, MST_DONE});
    EXPECT_EQ(supporters.ClearMissionGroupID(), 3);
    SetStatuses({MST_DONE, MST_DONE, MST_DONE});
    EXPECT_EQ(supporters.ClearMissionGroupID(), 1) << "the last one stored, not the highest";
}

TEST_F(SupportersCompleteMissionsTest, TheLobbyIconStaysUntilThreeFullDaysAfterTheLastGroupIsDone) {
    using enum MISSION_TASK_STATUS;
    const CRureziSupporters& supporters = CPlayer::RureziSupportors();
    // Stored second, this is the task of group 3, the highest. It is shared with the manager, so
    // the time set on it below is what the icon check reads.
    const auto last = Missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK_COMPLETE).at(1);
    SetStatuses({MST_DONE, MST_PROGRESS, MST_DONE});
    EXPECT_TRUE(supporters.IsShowLobbyIcon()) << "the highest group is not done";
    // Groups 2 and 1 are open again, yet the icon below still goes away: the highest group alone
    // decides. Without an update time there is nothing to count the three days from, and the icon
    // stays.
    SetStatuses({MST_PROGRESS, MST_DONE, MST_PROGRESS});
    EXPECT_TRUE(supporters.IsShowLobbyIcon()) << "done at no known time";
    struct Case {
        double hoursAgo;
        bool shown;
    };
    // Three days are 72 hours, and the limit is exclusive: at exactly 72 the icon is gone.
    for (const Case c : {Case{71, true}, Case{72, false}}) {
        last->m_UpdateTime = Noon.AddHours(-c.hoursAgo);
        EXPECT_EQ(supporters.IsShowLobbyIcon(), c.shown) << c.hoursAgo;
    }
    CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NORMAL;
    EXPECT_FALSE(supporters.IsShowLobbyIcon()) << "no side and no longer a new player";
}

// The side's missions give a notice only up to the group reached, its complete missions at any group, and its free
// packages up to that group; the day's login is counted for the reached group alone, and only where nothing has been
// counted yet.
TEST_F(SupportersCompleteMissionsTest, TheNoticesAndTheLoginFollowTheGroupReached) {
    using enum MISSION_TASK_STATUS;
    // Replaces the fixture's rows. The complete missions are now of groups 2 and 3, and the side
    // has four tasks: in stored order side[0] and side[1] are the login tasks of group 2, side[2]
    // is that of group 3, and side[3] is of group 2 with another content ID.
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
             R"(<Defaults MissionCategoryType="MCT_RUREZI_SUPPORTERS_DARK" TaskGroupRank="1" Value="5"
                 ContentTaskID="8830001"/>
        <Row ID="901" TaskGroupID="901" GroupID="2" MissionCategoryType="MCT_RUREZI_SUPPORTERS_DARK_COMPLETE"/>
        <Row ID="902" TaskGroupID="902" GroupID="3" MissionCategoryType="MCT_RUREZI_SUPPORTERS_DARK_COMPLETE"/>
        <Row ID="911" TaskGroupID="911" GroupID="2"/><Row ID="912" TaskGroupID="912" GroupID="2"/>
        <Row ID="913" TaskGroupID="913" GroupID="3"/><Row ID="914" TaskGroupID="914" GroupID="2" ContentTaskID="1"/>)");
    Missions.Release();
    Missions.Initialize();
    CRureziSupporters& supporters = CPlayer::RureziSupportors();
    const MissionTasks complete = Missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK_COMPLETE);
    const MissionTasks side = Missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK);
    ASSERT_EQ(complete.size(), 2u);
    ASSERT_EQ(side.size(), 4u);
    complete[0]->TaskStatus = MST_PROGRESS;
    ASSERT_EQ(supporters.ClearMissionGroupID(), 2);

    // This task is of group 3, beyond the reached group 2, so it gives no notice even once the
    // side is chosen.
    side[2]->TaskStatus = MST_COMPLETED;
    EXPECT_FALSE(supporters.IsMissisionNoti()) << "no side chosen";
    supporters.Type = CHARACTER_ELEMENT_TYPE::CET_DARK;
    EXPECT_FALSE(supporters.IsMissisionNoti()) << "a group not reached yet";
    complete[1]->TaskStatus = MST_COMPLETED;
    EXPECT_TRUE(supporters.IsMissisionNoti()) << "a complete mission of any group";
    // Put back so that the next notice can come only from side[0], a task of the reached group.
    complete[1]->TaskStatus = MST_PROGRESS;
    side[0]->TaskStatus = MST_COMPLETED;
    EXPECT_TRUE(supporters.IsMissisionNoti());

    side[0]->TaskStatus = MST_PROGRESS;
    // A count of 3 marks this login task as already started, so the login leaves it alone. The
    // first call takes side[0] from 0 to 1, and the second finds it at 1 and adds nothing. A later
    // group keeps side[2] at 0, another content ID side[3].
    side[1]->CurrentValue = 3;
    supporters.CheckLogin();
    supporters.CheckLogin();
    std::vector<int64_t> values;
    for (const auto& task : side) values.push_back(task->CurrentValue);
    EXPECT_EQ(values, (std::vector<int64_t>{1, 3, 0, 0})) << "the reached group's untouched login tasks, once";

    // A free package counts once the group that its sub category names is reached: the light side has reached none.
    CShopManager::Instance()->SetProductList(
        {{.ProductID = 8830301}, {.ProductID = 8830303}, {.ProductID = 8830311}, {.ProductID = 8830312}});
    EXPECT_TRUE(supporters.IsShopNoti()) << "the dark side's free package of group 1";
    CShopManager::Instance()->SetProductList({{.ProductID = 8830311, .BuyCount = 1}, {.ProductID = 8830312}});
    EXPECT_FALSE(supporters.IsShopNoti()) << "its free package taken, only one for cash is left";
    CShopManager::Instance()->SetProductList({{.ProductID = 8830301}, {.ProductID = 8830303}});
    // The loaded rows hold no missions of the light side, so none of its groups counts as reached
    // and its packages stay silent.
    supporters.Type = CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    EXPECT_FALSE(supporters.IsShopNoti()) << "no light group reached yet";
    CShopManager::Instance()->SetProductList({});
    supporters.Type = {};
}

TEST_F(SupportEventTest, TheFestivalWindowWaitsForTheFirstRunningEntryOfAnyKind) {
    CZivodo& festival = CPlayer::Zivodo();
    auto& entries = CTotalEventManager::Instance().m_Datas;
    entries.clear();
    EXPECT_FALSE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), DateTime::Min());

    const DateTime shopEnd = Noon.AddHours(2);
    const DateTime festivalEnd = Noon.AddDays(3);
    // The null entry has to be skipped, and the first festival entry is already over. That leaves
    // the arcade shop, which stands before the running festival in the list and so gives the end
    // date, although it is an event of another kind.
    entries = {nullptr, Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-9), Noon.AddDays(-2)),
               Entry(EVENT_TYPE::ET_ARCADE_SHOP, Noon.AddDays(-1), shopEnd),
               Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-1), festivalEnd)};
    EXPECT_TRUE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), shopEnd);  // earlier than the festival's, and first in the list

    // An end is exclusive: at this very moment the shop's entry no longer runs and the festival's
    // takes over. At the festival's own end nothing is left, and the minimum date comes back.
    CPlayer::SetServerTime(shopEnd);
    EXPECT_EQ(festival.GetEndDateTime(), festivalEnd);
    CPlayer::SetServerTime(festivalEnd);
    EXPECT_FALSE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), DateTime::Min());
    entries.clear();
}

TEST_F(SupportEventTest, SupportRecordsReachOnlyTheirOwnEventAndAHeritageWithoutATotalShowsNoLines) {
    CZivodo& festival = CPlayer::Zivodo();
    CRureziSettlement& settlement = CPlayer::RureziSettlement();
    festival.Release();
    settlement.Release();

    CWebRES_EventSupportInit init;
    // One answer carries records for several events, and the event type decides where each goes: 3
    // to the festival, 5 to the settlement, while type 9 is neither of them.
    init.EventSupportInfo = {{.EventType = int(EVENT_TYPE::ET_ZIVODO), .HeritageHaveCount = 3},
                             {.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), .HeritageHaveCount = 5},
                             {.EventType = 9, .HeritageHaveCount = 7}};
    init.OnApply(CWebREQ_EventSupportInit{});
    EXPECT_EQ(festival.m_nHaveHeritageCount, 3);
    EXPECT_EQ(settlement.m_nHaveHeritageCount, 5) << "a record of another event is skipped";

    CWebRES_EventSupportUseHeritage opened;
    opened.EventSupportInfo = {
        {.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), .HeritageUsedCount = 2, .HeritageItemList = {41, 42}}};
    // The reward carries 10 experience but no total, so the list of lines to show stays empty.
    opened.RewardList = {WSRewardData{.RewardType = REWARD_TYPE::RT_NORMAL, .UserExp = 10}};
    opened.OnApply(CWebREQ_EventSupportUseHeritage{});
    EXPECT_EQ(settlement.m_nUsedHeritageCount, 2);
    EXPECT_EQ(settlement.m_AlreadyGetRewardItemID, (std::vector<int>{41, 42}));
    EXPECT_TRUE(opened.ResultInfoList.empty());
    festival.Release();
    settlement.Release();
}

// Without a demiurge the festival asks for one; with one, only the tasks of its own mission group can raise the notice,
// and a demiurge that has no festival record raises none.
TEST_F(SupportEventTest, TheDemiurgeNoticeAsksForAChoiceAndThenFollowsOnlyTheChosenDemiurgesTasks) {
    CZivodo& festival = CPlayer::Zivodo();
    CZivodoMissionManager& missions = CZivodoMissionManager::Instance();
    // Swaps fresh mission data into the shared manager and keeps the old pointers, which go back
    // at the end. Until then the test alone decides which tasks exist.
    const auto demiTasks = std::exchange(missions.m_DemiMissionData, MakeShared<CMissionData>());
    const auto heritageTasks = std::exchange(missions.m_HeritageMissionData, MakeShared<CMissionData>());
    const auto task = [](int id, MISSION_TASK_STATUS status) {
        const auto data = MakeShared<CMissionTaskData>(TableLoader::GetTemplet<CMissionTaskTemplet>(id));
        data->TaskStatus = status;
        return data;
    };

    festival.Init({.EventType = int(EVENT_TYPE::ET_ZIVODO)});
    EXPECT_TRUE(festival.IsNotiDemiMission()) << "no demiurge chosen yet";
    EXPECT_FALSE(festival.IsEnableDemiMission());

    missions.m_DemiMissionData->MissionTaskList = {task(9600202, MISSION_TASK_STATUS::MST_PROGRESS)};
    festival.Init({.EventType = int(EVENT_TYPE::ET_ZIVODO), .DemiurgeCharID = 2000005});
    ASSERT_TRUE(festival.m_DemiurgeTemplet);
    EXPECT_FALSE(festival.IsNotiDemiMission()) << "nothing to claim";
    missions.m_DemiMissionData->MissionTaskList.push_back(task(9600201, MISSION_TASK_STATUS::MST_COMPLETED));
    EXPECT_TRUE(festival.IsNotiDemiMission());

    // The completed task is still in the list, so the silence comes from the missing festival
    // record and not from a lack of tasks.
    festival.Init({.EventType = int(EVENT_TYPE::ET_ZIVODO), .DemiurgeCharID = 2000001});
    EXPECT_FALSE(festival.m_DemiurgeTemplet);
    EXPECT_FALSE(festival.IsNotiDemiMission()) << "a demiurge without a festival record has no tasks";

    EXPECT_FALSE(festival.IsNotiHeritageMission());
    missions.m_HeritageMissionData->MissionTaskList = {task(9600201, MISSION_TASK_STATUS::MST_COMPLETED)};
    EXPECT_TRUE(festival.IsNotiHeritageMission()) << "a heritage step waits to be claimed";
    // Emptied so that the unspent pick has to raise the notice by itself.
    missions.m_HeritageMissionData->MissionTaskList.clear();
    festival.Init({.EventType = int(EVENT_TYPE::ET_ZIVODO), .HeritageHaveCount = 1});
    EXPECT_TRUE(festival.IsNotiHeritageMission()) << "a pick waits to be spent";

    missions.m_DemiMissionData = demiTasks;
    missions.m_HeritageMissionData = heritageTasks;
    festival.Release();
}

// The settlement's demiurge notice follows the chosen demiurge's all-clear first: claimable, it is the notice; taken,
// nothing of that demiurge is; otherwise its missions decide.
TEST_F(SupportEventTest, TheSettlementDemiurgeNoticeEndsOnceItsAllClearIsTaken) {
    using enum MISSION_TASK_STATUS;
    CRureziSettlement& settlement = CPlayer::RureziSettlement();
    CRureziSettlementMissionManager& missions = CRureziSettlementMissionManager::Instance();
    const auto demiTasks = std::exchange(missions.m_DemiMissionData, MakeShared<CMissionData>());
    const auto allClearTasks = std::exchange(missions.m_DemiAllClearMissionData, MakeShared<CMissionData>());
    const auto task = [](int id, MISSION_TASK_STATUS status) {
        const auto data = MakeShared<CMissionTaskData>(TableLoader::GetTemplet<CMissionTaskTemplet>(id));
        data->TaskStatus = status;
        return data;
    };

    settlement.Init({.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT)});
    EXPECT_TRUE(settlement.IsNotiDemiMission()) << "no demiurge chosen yet";
    settlement.Init({.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), .DemiurgeCharID = 2000005});
    ASSERT_TRUE(settlement.m_DemiurgeTemplet);

    struct Case {
        std::vector<std::pair<int, MISSION_TASK_STATUS>> allClear;
        MISSION_TASK_STATUS mission;
        bool notice;
    };
    // Each case gives the all-clear tasks, the status of mission 9700201 and the expected notice.
    // A completed all-clear is enough while the mission is in progress; an all-clear in progress
    // leaves the decision to the mission; a done one silences even a completed mission. Task
    // 9700232 is another demiurge's, so its being done changes nothing.
    const Case cases[] = {
        {{}, MST_COMPLETED, true},
        {{}, MST_PROGRESS, false},
        {{{9700231, MST_COMPLETED}}, MST_PROGRESS, true},
        {{{9700231, MST_PROGRESS}}, MST_COMPLETED, true},
        {{{9700231, MST_DONE}}, MST_COMPLETED, false},
        {{{9700232, MST_DONE}}, MST_COMPLETED, true},  // another demiurge's all-clear
    };
    for (const Case& c : cases) {
        missions.m_DemiAllClearMissionData->MissionTaskList.clear();
        for (const auto& [id, status] : c.allClear)
            missions.m_DemiAllClearMissionData->MissionTaskList.push_back(task(id, status));
        missions.m_DemiMissionData->MissionTaskList = {task(9700201, c.mission)};
        EXPECT_EQ(settlement.IsNotiDemiMission(), c.notice)
            << c.allClear.size() << " all-clear, mission " << int(c.mission);
    }

    missions.m_DemiMissionData = demiTasks;
    missions.m_DemiAllClearMissionData = allClearTasks;
    settlement.Release();
}

// The settlement is open only once the server has named its end, and its heritage notice is for new players alone.
TEST_F(SupportEventTest, TheSettlementWaitsForItsOwnEndAndKeepsItsHeritageNoticeForNewPlayers) {
    CRureziSettlement& settlement = CPlayer::RureziSettlement();
    settlement.Release();
    auto& entries = CTotalEventManager::Instance().m_Datas;
    // Running since yesterday, this entry is enough for the event time but not for the enabled
    // time, which also needs the end that the event record brings.
    entries = {Entry(EVENT_TYPE::ET_RUREZI_SETTLEMENT, Noon.AddDays(-1), Noon.AddDays(5))};
    EXPECT_TRUE(settlement.IsEnableEventTime());
    EXPECT_FALSE(settlement.IsEnableTime()) << "no end from the server yet";

    settlement.Init({.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT),
                     .HeritageHaveCount = 2,
                     .ExpiryTime = "2030-05-06T00:00:00Z"});
    EXPECT_TRUE(settlement.IsEnableTime());
    // Keeps the player's state to put it back later. The notice follows this value, which is
    // separate from the attendance's state that the supporters' tests set.
    const ACTIVITY_STATE_TYPE state = std::exchange(CPlayer::ActivityState, ACTIVITY_STATE_TYPE::AST_NEW);
    EXPECT_TRUE(settlement.IsNotiHeritageMission());
    CPlayer::ActivityState = ACTIVITY_STATE_TYPE::AST_RETURN;
    EXPECT_FALSE(settlement.IsNotiHeritageMission()) << "unspent picks, but not a new player";
    CPlayer::ActivityState = state;

    // Releasing drops the end that the record brought, so the settlement closes although its entry
    // in the list still runs.
    settlement.Release();
    EXPECT_FALSE(settlement.IsEnableTime());
    entries.clear();
}

// Today's demiurge check-in is due on a day other than the last one, compared as whole dates: a track never checked in
// is due on a 1 January too, and so is one last checked in on the same day a year before.
TEST_F(SupportEventTest, TheDemiurgeCheckInIsDueOnAnyOtherDateUntilTheTrackIsComplete) {
    CRureziSettlement& settlement = CPlayer::RureziSettlement();
    CAttendance& attendance = CPlayer::Attendance();
    // The settlement finds this track through the shared attendance, so the time and day set on it
    // below are what it reads.
    const auto track = attendance.CreateAttendance(ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE, 9700001);
    ASSERT_TRUE(track->Templet);
    EXPECT_FALSE(settlement.IsEnableDemiAttend()) << "no demiurge chosen";
    settlement.m_nSelectDemiCharacterID = 2000005;

    const DateTime newYear{2031, 1, 1, 12};
    // The first two cases would look like today if only month and day were compared. In the third
    // just 13 hours have passed, from 23:00 to noon, but the date is another one, so the check-in
    // is due; midnight of the same date is not. With 27 days taken one is left, and with 28 the
    // track is complete, so even a new date brings nothing.
    const struct {
        DateTime now, lastCheckIn;
        int day;
        bool due;
    } cases[] = {
        {newYear, DateTime(), 0, true},
        {newYear, DateTime(2030, 1, 1, 9), 3, true},
        {newYear, DateTime(2030, 12, 31, 23), 3, true},
        {newYear, DateTime(2031, 1, 1, 0), 3, false},
        {Noon, DateTime(2030, 5, 2, 12), 27, true},
        {Noon, DateTime(2030, 5, 2, 12), 28, false},
    };
    for (const auto& c : cases) {
        CPlayer::SetServerTime(c.now);
        track->AttenTime = c.lastCheckIn;
        track->Day = c.day;
        EXPECT_EQ(settlement.IsEnableDemiAttend(), c.due)
            << c.lastCheckIn.ToString("yyyy.MM.dd HH:mm") << " day " << c.day;
    }
    attendance.Release();
    settlement.Release();
}
