/*
 * Drives the schedulers that hold dialog data against a canned service and a server clock set by
 * hand. GetData either hands over the held list at once or waits for a reply, which arrives while
 * RunUntil turns the loop; alarm watchers are called along the way. Crossing the daily reset makes
 * the next request due, so the clock and the loop together decide what each test sees. The last
 * two tests send nothing: they pass records or table rows straight to a scheduler.
 */
#include "data/table_test.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/model/product_data.h"
#include "net/service_test.h"
#include "player/player.h"
#include "ui/dialogs/content_schedulers.h"

namespace {

class DataSchedulerTest : public ServiceTest {
protected:
    static constexpr auto Type = UI_DATA_SCHEDULE::SIDESTORY;
    static constexpr auto Path = "dungeon/sideStoryInfo";

    DataSchedulerTest() {
        // At 23:00 on a day that began at 00:00, one hour more reaches the next reset.
        CPlayer::SetServerTime(*DateTime::Parse("2026-03-06 23:00:00"));
        Schedulers().InitSchedulerTime({.Daily = "2026-03-06 00:00:00"});
        Service.Answer(Path, R"({"List":[{"SideStoryID":1},{"SideStoryID":2}]})");
    }

    static CUIDataSchedulerManager& Schedulers() { return CPlayer::UIDataScheduler(); }

    // Passes on GetData's answer: true while the list has still to come from the service, false
    // when the held list is handed over within the call.
    bool Ask(bool manual = false) {
        return Schedulers().GetData(Type, manual, [this](const SchedulerList& list) { Sizes.push_back(list.size()); });
    }

    // Sizes only grows, so waiting for at least count entries also holds when more have arrived.
    bool Delivered(size_t count) {
        return RunUntil([&] { return Sizes.size() >= count; });
    }

    std::vector<size_t> Sizes;
};

TEST_F(DataSchedulerTest, OneRequestServesEveryoneUntilTheDayEnds) {
    std::vector<bool> alarms;
    const Subscription watch = Schedulers().AddAlramCheck(Type, [&](bool on) { alarms.push_back(on); });

    EXPECT_TRUE(Ask());
    EXPECT_TRUE(Ask(true));
    ASSERT_TRUE(Delivered(2));
    Schedulers().SetDirty(Type);
    EXPECT_FALSE(Ask());
    EXPECT_FALSE(Ask());
    // Two sizes came with the reply and two inside the last Ask calls, as no loop runs in between:
    // SetDirty alone fetches nothing anew.
    EXPECT_EQ(Sizes, (std::vector<size_t>{2, 2, 2, 2}));
    // The leading false is the call made on registering, before there is data.
    EXPECT_EQ(alarms, (std::vector{false, true, true}));

    CPlayer::SetServerTime(CPlayer::ServerTime_RealTime().AddHours(1));
    EXPECT_TRUE(Schedulers().GetScheduler(Type)->IsRefreshData());
}

// Each due request moves the day boundary by one day only, so days missed without a reset come back one by one.
TEST_F(DataSchedulerTest, ARequestWithNoOneToCallSendsEachTimeAndMissedDaysAreFetchedOneByOne) {
    const auto sent = [&] { return Service.Requests(Path).size(); };
    EXPECT_TRUE(Schedulers().GetData(Type, true));
    ASSERT_TRUE(RunUntil([&] { return sent() == 1; }));
    EXPECT_TRUE(Schedulers().GetData(Type, true));
    ASSERT_TRUE(RunUntil([&] { return sent() == 2; }));

    CPlayer::SetServerTime(*DateTime::Parse("2026-03-09 23:00:00"));
    std::vector<bool> due;
    // Midnight of the 7th, 8th and 9th has passed, so three requests are due and the fourth is
    // not; with the two sent before, that makes five. Waiting for each delivery keeps the next Ask
    // from joining a request still under way.
    for (int i = 0; i < 4; ++i) {
        due.push_back(Ask());
        ASSERT_TRUE(Delivered(size_t(i) + 1));
    }
    EXPECT_EQ(due, (std::vector{true, true, true, false}));
    EXPECT_EQ(sent(), 5u);
}

TEST_F(DataSchedulerTest, AWatcherAddedLaterCallsEveryWatcherAtOnce) {
    int first = 0;
    int second = 0;
    // Counts 2: once for its own registration and once for that of the second watcher.
    Subscription one = Schedulers().AddAlramCheck(Type, [&](bool) { ++first; });
    const Subscription two = Schedulers().AddAlramCheck(Type, [&](bool) { ++second; });
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    Schedulers().RemoveAlramCheck(Type, one);
    const Subscription three = Schedulers().AddAlramCheck(Type, [](bool) {});
    EXPECT_EQ(first, 2) << "a watcher removed hears nothing more";
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(Schedulers().IsCheckSchedule(Type)) << "nothing has come yet";
    EXPECT_FALSE(Schedulers().GetData(UI_DATA_SCHEDULE::PERSONAL_SHOP, true, [](const SchedulerList&) { FAIL(); }));
    EXPECT_TRUE(Schedulers().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP).empty());
}

TEST_F(DataSchedulerTest, AFailedRequestReleasesItsWaitersAndIsSentAgain) {
    // The failure is used up by one request, so the Ask further down gets the constructor's reply
    // of two entries.
    Service.AnswerNext(Path, ServiceReply::Code(151));
    bool ended = false;
    CDungeonDataManager::Instance().InitializeSideStory(false, [&] { ended = true; });
    ASSERT_TRUE(RunUntil([&] { return ended; }));
    EXPECT_FALSE(CDungeonDataManager::Instance().IsSideStoryInitialized);

    EXPECT_TRUE(Ask());
    ASSERT_TRUE(Delivered(1));
    EXPECT_EQ(Sizes.front(), 2u);
}

TEST_F(DataSchedulerTest, ModesThatWereNeverPlayedGetBlankRecords) {
    using enum DUNGEON_MODE;
    const std::vector<WSPveInfo> records = {{.DungeonMode = int(DM_DAYOFWEEK), .DungeonSubMode = 3},
                                            {.DungeonMode = int(DM_RAID_1), .DungeonSubMode = 2}};
    const std::pair<DUNGEON_MODE, std::vector<int>> cases[] = {
        {DM_GOLD, {0}},         {DM_DAYOFWEEK, {3, 1, 2, 4, 5}}, {DM_RAID_1, {2}},
        {DM_RAID_2, {1, 2, 3}}, {DM_FARMING, {0, 0, 0, 0}},      {DM_TOWER_ELEMENT, {1, 2, 3, 4, 5, 0}},
        {DM_GUILD_DUNGEON, {}}};

    // Played records come first. The day-of-week mode fills its gaps after them (3, then 1, 2, 4,
    // 5), while a raid with one record gets no blanks.
    for (const auto& [mode, expected] : cases) {
        const auto data = CUIDungeonPveDataScheduler::CreateDataFromMode(mode, records);
        std::vector<int> subModes;
        for (const WSPveInfo& record : data->PveDatas) subModes.push_back(record.DungeonSubMode);
        EXPECT_EQ(subModes, expected) << int(mode);
    }
}

}  // namespace

namespace {

struct RecruitAlarmTest : TableTest {};

// An elemental pick-up lights the recruit button through its last day only, even once its banner's period is over.
TEST_F(RecruitAlarmTest, AnElementalPickUpCallsInItsLastDay) {
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet,
             R"(<Row ID="1" RecruitType="ELEMENTAL" StartDateTime="2026-01-01" EndDateTime="2026-02-01"/>)");
    const DateTime now = *DateTime::Parse("2026-03-06 12:00:00");
    CPlayer::SetServerTime(now);
    CUIRecruitDataScheduler scheduler;
    scheduler.Content.m_DataList = {MakeShared<CUIRecruitData>(1)};
    ASSERT_TRUE(scheduler.Content.GetDataList<CUIRecruitData>().front()->Templet);

    // The time left must be above zero and below 24 hours: 1439 minutes lights the button, 1440
    // and 0 do not.
    for (const auto& [end, calls] :
         {std::pair{now.AddMinutes(23 * 60 + 59), true}, {now.AddHours(24), false}, {now, false}}) {
        CRecruitManager::Instance()->m_ElememntalPickupEndTime = end;
        EXPECT_EQ(scheduler.AlramCheck(), calls) << end.ToString();
    }
    // The manager is a singleton, so the end time would otherwise carry over into later tests.
    CRecruitManager::Instance()->m_ElememntalPickupEndTime = DateTime::Min();
}

}  // namespace
