/*
 * Feeds canned hub answers to the event catalogue and checks what it makes of them: menu rows,
 * banners, lobby popups, red dots and attendance tracks. The fixture sets the server clock to noon
 * and loads three event rows. A test adds the table rows it needs, sends an answer, then reads the
 * catalogue, moving the clock where a period matters. Rows are loaded before the answer is sent,
 * because the answer names its events by ID alone. The catalogue and the player's data are reached
 * through static access, so what one step leaves there is what the next one reads.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "net/service_test.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "ui/events/total_event_popup.h"

namespace {

struct EventCatalogueTest : WithService<TableTest> {
    EventCatalogueTest() {
        // Noon and Catalogue are declared further down, but their initializers run before this
        // constructor body, so both are ready here.
        CPlayer::SetServerTime(Noon);
        LoadRows(TEMPLET_TYPE::EventUITemplet, R"(
            <Row ID="100" EventType="ET_MISSION" EventValue="6" BGImage="daily_bg"/>
            <Row ID="101" EventType="ET_SHOP"/>
            <Row ID="102" EventType="ET_MISSION" EventValue="6"/>)");
    }

    /// The titles of the hub menu's rows, with "top" for the first and "[...]" for the headers.
    std::vector<std::string> Menu() const {
        std::vector<std::string> rows;
        for (const auto& row : Catalogue.GetMainMenuDatas()) {
            // The first row is told apart before the headers; a row that is neither is an event
            // and is shown by its ID.
            if (row->m_bTopData)
                rows.push_back("top");
            else if (row->m_bCategoryData)
                rows.push_back("[" + row->m_strTitle + "]");
            else
                rows.push_back(std::to_string(row->m_nID));
        }
        return rows;
    }

    CTotalEventManager& Catalogue = CTotalEventManager::Instance();
    // This is also the exact end of event 102 and the exact start of the red dot in HubAnswer, so
    // the tests meet both bounds to the second.
    const DateTime Noon{2030, 5, 3, 12};
};

// "Events" and "Shop" in Base64.
constexpr auto HubAnswer = R"({
    "MainCategoryList":[{"MainCategoryUID":1,"Title":{"1":"RXZlbnRz"},"Sort":2},{"MainCategoryUID":2,"Sort":1}],
    "SubCategoryList":[
        {"SubCategoryUID":11,"MainCategoryUID":1,"EventID":100,"Title":{"0":"","1":"U2hvcA=="},"Sort":2,
         "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"},
        {"SubCategoryUID":12,"MainCategoryUID":2,"EventID":101,"Sort":1,
         "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"},
        {"SubCategoryUID":13,"MainCategoryUID":1,"EventID":102,"Sort":1,
         "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-03 12:00:00"},
        {"SubCategoryUID":14,"MainCategoryUID":1,"EventID":999,
         "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"}],
    "BannerCategoryList":[
        {"BannerCategoryUID":50,"EventID":100,"BannerURL":{"1":"https://example.org/a.png"},"Sort":3,
         "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00","Content":"guild_agit"},
        {"BannerCategoryUID":51,"EventID":100,"BannerURL":{"1":"https://example.org/b.png"},"Sort":1,
         "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"},
        {"BannerCategoryUID":51,"EventID":100,"Sort":9},
        {"BannerCategoryUID":60,"EventType":3,"StartTime":"2030-04-01 00:00:00","EndTime":"2030-04-02 00:00:00"},
        {"BannerCategoryUID":61,"EventType":3},
        {"BannerCategoryUID":62,"EventType":3,"StartTime":"1999-12-31 00:00:00","EndTime":"1900-01-01 00:00:00"}],
    "LinkRedDotInfo":[{"RedDotUID":7,"Status":1,"StartTime":"2030-05-03 12:00:00","EndTime":"2030-05-04 00:00:00"}]})";

}  // namespace

TEST_F(EventCatalogueTest, TheHubMenuListsTheRunningEventsByCategory) {
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), HubAnswer));
    // Category 2 sorts before category 1, so its untitled header and event 101 come first. Under
    // category 1, event 102 ends at this very moment and event 999 has no table row, which leaves
    // 100.
    EXPECT_EQ(Menu(), (std::vector<std::string>{"top", "[]", "101", "[Events]", "100"}));

    // Event 102 has the same type and value. The lookup returns event 100, which comes earlier in
    // the answer.
    const auto daily = Catalogue.GetTotalEventData(EVENT_TYPE::ET_MISSION, 6);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->m_strTitle, "Shop");
    EXPECT_EQ(daily->m_BGImageURL, "daily_bg");
    // Banner 51 has the lower Sort, 1 against 3, so the join follows the order of the answer. The
    // move target checked next comes from the Content of banner 50.
    EXPECT_EQ(daily->m_nBannerUID, 50);  // The first banner of its event joins it.
    EXPECT_EQ(daily->m_eMoveMenueState, MENU_STATE::GUILD_AGIT);
    EXPECT_TRUE(Catalogue.GetIsCheckDailyMission());

    // The entry that ends now is still valid, but no longer in time for the menu.
    const auto ending = Catalogue.m_Datas.at(2);
    // Index 2 is the third item of SubCategoryList: m_Datas keeps the order of the answer, and
    // sorting is left to the menu.
    EXPECT_EQ(ending->m_nID, 102);
    EXPECT_TRUE(ending->IsVaildTime());
    EXPECT_FALSE(ending->IsEnableTimeCheck(Noon));
}

TEST_F(EventCatalogueTest, BannersJoinTheirEventOnceAndLobbyPopupsNeedTheirPeriod) {
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), HubAnswer));
    std::vector<int64_t> banners;
    for (const auto& entry : Catalogue.GetShowEventBannerDatas()) banners.push_back(entry->m_nBannerUID);
    // The second record of 51 has Sort 9, which would have placed it behind 50 with its Sort of 3.
    // The first record of a UID is the one that stands.
    EXPECT_EQ(banners, (std::vector<int64_t>{51, 50}));  // By banner order; 51 is listed once.

    // The popup whose period has passed is left out; dates before 2000 are unset and never fail.
    ASSERT_EQ(Catalogue.m_LobbyBannerPopupDataList.size(), 2u);
    EXPECT_EQ(Catalogue.m_LobbyBannerPopupDataList[0]->m_nBannerUID, 61);
    EXPECT_EQ(Catalogue.m_LobbyBannerPopupDataList[1]->m_nBannerUID, 62);

    // An answer replaces the lists of the one before it. A list that is absent empties its
    // counterpart, so no old event stays in the menu.
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), "{}"));
    EXPECT_TRUE(Catalogue.m_Datas.empty());
    EXPECT_TRUE(Catalogue.m_LinkRedDotEventDatas.empty());
    EXPECT_EQ(Menu(), std::vector<std::string>{"top"});

    // A list sent as null is an empty one.
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), HubAnswer));
    // The full answer is sent first so that the nulls have entries to clear; on an empty catalogue
    // the two checks would prove nothing.
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), R"({"LinkRedDotInfo":null,"SubCategoryList":null})"));
    EXPECT_TRUE(Catalogue.m_LinkRedDotEventDatas.empty());
    EXPECT_TRUE(Catalogue.m_Datas.empty());
}

TEST_F(EventCatalogueTest, ALinkRedDotIsOpenOnlyInsideItsPeriod) {
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), HubAnswer));
    ASSERT_EQ(Catalogue.m_LinkRedDotEventDatas.size(), 1u);
    // The reference points into the catalogue's own list, which the next hub answer replaces, so
    // no further answer may be sent while it is in use.
    const CLinkRedDotEventData& link = Catalogue.m_LinkRedDotEventDatas[0];
    // The period starts at 12:00:00, which is the server time now. The start itself does not count
    // as inside; one second later the link is open.
    EXPECT_FALSE(link.IsOpen());

    CPlayer::SetServerTime(Noon.AddSeconds(1));
    EXPECT_TRUE(link.IsEnableReward());
    EXPECT_TRUE(Catalogue.GetIsNoti());
    // The player's list holds the UIDs of the links already rewarded. With 7 in it the link gives
    // nothing more, although its period still runs.
    CPlayer::LinkRedDotRewardList = {7};
    EXPECT_FALSE(link.IsEnableReward());
}

TEST_F(EventCatalogueTest, AVisitedLinkIsRecordedAfterItsReward) {
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), HubAnswer));
    CPlayer::SetServerTime(Noon.AddSeconds(1));
    // The list must not hold 7 at the start, or the link would count as rewarded before it is
    // visited.
    CPlayer::LinkRedDotRewardList.clear();
    bool rewarded = false;
    // The reply has to be in place before OpenURL sends its request. The callback only sets a
    // flag, and the checks wait for it.
    Service.Answer("eventUI/linkRedDotRewardReceive", "{}");
    Catalogue.m_LinkRedDotEventDatas[0].OpenURL([&] { rewarded = true; });
    ASSERT_TRUE(RunUntil([&] { return rewarded; }));
    EXPECT_EQ(Service.Last("eventUI/linkRedDotRewardReceive")["RedDotUID"].AsString(), "7");
    // The answer is empty, so the 7 recorded here is the UID of the visited link and not something
    // the server sent back.
    EXPECT_EQ(CPlayer::LinkRedDotRewardList, std::vector<int64_t>{7});
}

TEST_F(EventCatalogueTest, TheWorldBossEventFollowsItsSeasonAndIsNeverInTimeWithoutOne) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="103" EventType="ET_MISSION" EventValue="32"/>)");
    // The period in the answer covers noon, yet it does not decide for a world boss, which
    // EventValue 32 makes of this entry. Its time comes from the season, and without one the entry
    // is never valid and stays out of the menu.
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), R"({"SubCategoryList":[{"SubCategoryUID":15,"MainCategoryUID":1,
        "EventID":103,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"}]})"));
    ASSERT_EQ(Catalogue.m_Datas.size(), 1u);
    const auto& boss = *Catalogue.m_Datas[0];
    EXPECT_TRUE(boss.m_bWorldBoss);
    EXPECT_FALSE(boss.IsVaildTime());
    EXPECT_EQ(Menu(), std::vector<std::string>{"top"});
}

TEST_F(EventCatalogueTest, ATimeRewardShowsItsDotInsideTodaysHoursUntilItIsTaken) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="104" EventType="ET_TIMEREWARD"/>)");
    LoadRows(TEMPLET_TYPE::EventTimeRewardTemplet, R"(<Row ID="1" StartTime="20" EndTime="24"/>)");
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), R"({"SubCategoryList":[{"SubCategoryUID":16,"MainCategoryUID":1,
        "EventID":104,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"}]})"));
    // The event itself runs at noon, but the reward's hours are 20 to 24, so there is no dot yet.
    EXPECT_FALSE(Catalogue.GetIsNoti());

    CPlayer::SetServerTime(DateTime(2030, 5, 3, 23, 59));
    EXPECT_TRUE(Catalogue.GetIsNoti());  // An end of 24 is the next midnight.

    CWebREQ_HotTimeReward taken;
    // The answer says nothing about the reward, so this ID in the request is what marks reward 1
    // as taken. The clock stays at 23:59, and the dot can therefore go out only because of that.
    taken.EventTimeRewardID = 1;
    ASSERT_TRUE(Send(taken, "{}"));
    EXPECT_TRUE(Catalogue.GetIsAlreadyGetRewardHotTimeReward(1));
    EXPECT_FALSE(Catalogue.GetIsNoti());
}

TEST_F(EventCatalogueTest, AttendanceEventsMakeTheirTrackAndExpireItWithoutASchedule) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="105" EventType="ET_ATTENDANCE" EventValue="11"/>
        <Row ID="106" EventType="ET_ATTENDANCE" EventValue="2"/>)");
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), R"({"SubCategoryList":[
        {"SubCategoryUID":17,"MainCategoryUID":1,"EventID":105,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"},
        {"SubCategoryUID":18,"MainCategoryUID":1,"EventID":106,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"}]})"));
    ASSERT_EQ(Catalogue.m_Datas.size(), 1u);  // No track of the returning player's is made.
    EXPECT_EQ(Catalogue.m_Datas[0]->m_nID, 105);

    const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_EVENT_1);
    ASSERT_TRUE(track);
    // The track is made even though no schedule is found for it, but it is dated 11:59:59, one
    // second before the server time, and so has already expired.
    EXPECT_EQ(track->ExpiryTime, Noon.AddSeconds(-1));
    EXPECT_EQ(CountWarnings("ATTENDANCE_TYPE ATT_EVENT_1 not found!"), 1);
}

TEST_F(EventCatalogueTest, TheMenuHidesAFinishedAlwaysOpenDungeonTheBoardsWithoutTheFestivalAndAClosedRhythmGame) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="110" EventType="ET_DUNGEON" GroupID="50"/>
        <Row ID="111" EventType="ET_DUNGEON" GroupID="51"/>
        <Row ID="112" EventType="ET_MINI_GAME" EventValue="1"/>
        <Row ID="113" EventType="ET_MINI_GAME" EventValue="3"/>
        <Row ID="114" EventType="ET_MINI_GAME" EventValue="9"/>
        <Row ID="115" EventType="ET_MINI_GAME" EventValue="4"/>)");
    // Dungeon 50 is always open and has no chapter left to clear; dungeon 51 runs for a week.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="50" GroupID="50" StartDate="0" EndDate="0"/>
        <Row ID="51" GroupID="51" StartDate="2030-05-01" EndDate="2030-05-10"/>)");
    // Dungeon 999 has not been cleared, so this row keeps the festival locked for the checks
    // below.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="FESTIVAL" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="999"/>)");

    // The entry is filled by hand with just its ID, type and value. The rule has to find the rest
    // in the loaded tables and the player's state, so no hub answer is needed.
    const auto shown = [](int id, EVENT_TYPE type, int value) {
        CTotalEventData entry;
        entry.m_nID = id;
        entry.m_nEventType = type;
        entry.m_nEventValue = value;
        return TotalEventRules::IsShowBanner(&entry);
    };
    using enum EVENT_TYPE;
    EXPECT_FALSE(shown(110, ET_DUNGEON, 0));
    // Dungeon 51 has no chapter to clear either, but it has real dates. Only an always open
    // dungeon is hidden for being finished.
    EXPECT_TRUE(shown(111, ET_DUNGEON, 0));
    EXPECT_FALSE(shown(112, ET_MINI_GAME, 1));  // The festival is locked.
    EXPECT_FALSE(shown(113, ET_MINI_GAME, 3));
    EXPECT_FALSE(shown(114, ET_MINI_GAME, 9));  // No rhythm game runs.
    // Value 4 depends neither on the festival nor on a running rhythm game, so nothing hides it.
    EXPECT_TRUE(shown(115, ET_MINI_GAME, 4));
}

TEST_F(EventCatalogueTest, AMissionEventShowsItsDotWhileATaskOfItsCategoryIsCompleted) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="105" EventType="ET_MISSION" EventValue="13"/>)");
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Row ID="1" TaskGroupID="1" MissionCategoryType="MCT_PVP_DAILY"
        ContentTaskID="1" TaskGroupRank="1" Value="3"/>)");
    // The tasks are built from the rows loaded just above, so this call has to come after them.
    CMissionManager::Instance().Initialize();
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo(), R"({"SubCategoryList":[{"SubCategoryUID":17,"MainCategoryUID":1,
        "EventID":105,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-10 00:00:00"}]})"));
    const auto task = CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_PVP_DAILY, 1);
    ASSERT_TRUE(task);
    using enum MISSION_TASK_STATUS;
    for (const auto [status, dot] :
         {std::pair{MST_PROGRESS, false}, std::pair{MST_COMPLETED, true}, std::pair{MST_DONE, false}}) {
        // Setting the status directly saves playing the task up to its Value of 3. The catalogue
        // looks at the same task object on each call, so the dot follows without a new answer.
        task->TaskStatus = status;
        EXPECT_EQ(Catalogue.GetIsNoti(), dot) << int(status);
    }
}
