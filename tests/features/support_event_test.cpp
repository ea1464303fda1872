#include "features/support_events/support_event.h"
#include "data/table_test.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_messages.h"
#include "player/attendance.h"

namespace {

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
        Missions.Release();
        Missions.Initialize();
        CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NEW;
        CPlayer::RureziSupportors().Release();
    }
    ~SupportersCompleteMissionsTest() override { Missions.Release(); }

    void SetStatuses(std::initializer_list<MISSION_TASK_STATUS> statuses) {
        const MissionTasks tasks = Missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK_COMPLETE);
        ASSERT_EQ(tasks.size(), statuses.size());
        size_t i = 0;
        for (const MISSION_TASK_STATUS status : statuses) tasks[i++]->TaskStatus = status;
    }

    CMissionManager& Missions = CMissionManager::Instance();
};

}  // namespace

TEST_F(SupportEventTest, TheFactionPopupIsDueOnceADayUntilASideIsChosen) {
    CRureziSupporters& supporters = CPlayer::RureziSupportors();
    CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NEW;
    CPlayer::SetCreateTime(Noon.AddDays(-5));
    EXPECT_TRUE(supporters.IsShowPopup());
    EXPECT_FALSE(supporters.IsShowPopup());

    CPlayer::SetServerTime(Noon.AddDays(1));
    supporters.Type = CHARACTER_ELEMENT_TYPE::CET_DARK;
    EXPECT_FALSE(supporters.IsShowPopup());
    supporters.Release();
    EXPECT_TRUE(supporters.IsShowPopup());
}

// With no side chosen the dark side's complete missions count.
TEST_F(SupportersCompleteMissionsTest, TheGroupReachedIsTheLowestOpenOneElseTheLastStored) {
    using enum MISSION_TASK_STATUS;
    const CRureziSupporters& supporters = CPlayer::RureziSupportors();
    SetStatuses({MST_PROGRESS, MST_COMPLETED, MST_DONE});
    EXPECT_EQ(supporters.ClearMissionGroupID(), 2);
    SetStatuses({MST_DONE, MST_COMPLETED, MST_DONE});
    EXPECT_EQ(supporters.ClearMissionGroupID(), 3);
    SetStatuses({MST_DONE, MST_DONE, MST_DONE});
    EXPECT_EQ(supporters.ClearMissionGroupID(), 1) << "the last one stored, not the highest";
}

TEST_F(SupportersCompleteMissionsTest, TheLobbyIconStaysUntilThreeFullDaysAfterTheLastGroupIsDone) {
    using enum MISSION_TASK_STATUS;
    const CRureziSupporters& supporters = CPlayer::RureziSupportors();
    const auto last = Missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK_COMPLETE).at(1);
    SetStatuses({MST_DONE, MST_PROGRESS, MST_DONE});
    EXPECT_TRUE(supporters.IsShowLobbyIcon()) << "the highest group is not done";
    SetStatuses({MST_PROGRESS, MST_DONE, MST_PROGRESS});
    EXPECT_TRUE(supporters.IsShowLobbyIcon()) << "done at no known time";
    struct Case {
        double hoursAgo;
        bool shown;
    };
    for (const Case c : {Case{71, true}, Case{72, false}}) {
        last->m_UpdateTime = Noon.AddHours(-c.hoursAgo);
        EXPECT_EQ(supporters.IsShowLobbyIcon(), c.shown) << c.hoursAgo;
    }
    CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NORMAL;
    EXPECT_FALSE(supporters.IsShowLobbyIcon()) << "no side and no longer a new player";
}

TEST_F(SupportEventTest, TheFestivalWindowWaitsForTheFirstRunningEntryOfAnyKind) {
    CZivodo& festival = CPlayer::Zivodo();
    auto& entries = CTotalEventManager::Instance().m_Datas;
    entries.clear();
    EXPECT_FALSE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), DateTime::Min());

    const DateTime shopEnd = Noon.AddHours(2);
    const DateTime festivalEnd = Noon.AddDays(3);
    entries = {nullptr, Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-9), Noon.AddDays(-2)),
               Entry(EVENT_TYPE::ET_ARCADE_SHOP, Noon.AddDays(-1), shopEnd),
               Entry(EVENT_TYPE::ET_ZIVODO, Noon.AddDays(-1), festivalEnd)};
    EXPECT_TRUE(festival.IsEnableZivodoTime());
    EXPECT_EQ(festival.GetEndDateTime(), shopEnd);  // earlier than the festival's, and first in the list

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
    init.EventSupportInfo = {{.EventType = int(EVENT_TYPE::ET_ZIVODO), .HeritageHaveCount = 3},
                             {.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), .HeritageHaveCount = 5},
                             {.EventType = 9, .HeritageHaveCount = 7}};
    init.OnApply(CWebREQ_EventSupportInit{});
    EXPECT_EQ(festival.m_nHaveHeritageCount, 3);
    EXPECT_EQ(settlement.m_nHaveHeritageCount, 5) << "a record of another event is skipped";

    CWebRES_EventSupportUseHeritage opened;
    opened.EventSupportInfo = {
        {.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), .HeritageUsedCount = 2, .HeritageItemList = {41, 42}}};
    opened.RewardList = {WSRewardData{.RewardType = REWARD_TYPE::RT_NORMAL, .UserExp = 10}};
    opened.OnApply(CWebREQ_EventSupportUseHeritage{});
    EXPECT_EQ(settlement.m_nUsedHeritageCount, 2);
    EXPECT_EQ(settlement.m_AlreadyGetRewardItemID, (std::vector<int>{41, 42}));
    EXPECT_TRUE(opened.ResultInfoList.empty());
    festival.Release();
    settlement.Release();
}
