/*
 * Checks which hub entry the anniversary collection and the festival take, and when they are open
 * or worth a notice. The tests write straight into the hub's list, the mission manager and the
 * lock table, then ask the holders in CPlayer. All of these outlive a test, so the fixture clears
 * the hub, the holders and the content manager when it ends.
 */
#include "data/missions/mission_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/unlock/content_manager.h"
#include "features/support_events/anniversary.h"
#include "player/player.h"

#include <gtest/gtest.h>

namespace {

struct AnniversaryStateTest : TableTest {
    AnniversaryStateTest() {
        LoadSampleTables();
        // Cleared before the test as well, since a holder keeps the entry it found and would
        // otherwise answer with one from an earlier test.
        Forget();
    }
    ~AnniversaryStateTest() override {
        CTotalEventManager::Instance().m_Datas.clear();
        Forget();
        CUIContentManager::Instance().Release();
    }

    static void Forget() {
        CPlayer::AnniversaryEvent().Clear();
        CPlayer::AnniversaryFestival().Clear();
    }

    /// A hub entry that is always running.
    static Shared<CTotalEventData> Entry(int id, EVENT_TYPE type, int value = 0) {
        auto entry = MakeShared<CTotalEventData>();
        entry->m_nID = id;
        entry->m_nEventType = type;
        entry->m_nEventValue = value;
        entry->m_bIgnoreTimeCheck = true;
        return entry;
    }
};

// The rhythm game wins over an anniversary entry listed before it; the entry found is kept until the holder is
// cleared, whatever the hub lists meanwhile.
TEST_F(AnniversaryStateTest, TheCollectionTakesTheRhythmGameFirstAndKeepsItsEntryUntilCleared) {
    auto& hub = CTotalEventManager::Instance().m_Datas;
    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    // With an empty hub the getters give neutral values. Finding nothing is not remembered: the
    // same holder finds entry 2 as soon as the hub lists it.
    EXPECT_EQ(event.GetEventID(), 0);
    EXPECT_EQ(event.GetEndDateTime(), DateTime::Min());
    EXPECT_EQ(event.GetRemainTimeText(), "");

    hub = {Entry(1, EVENT_TYPE::ET_ANNIVERSARY), Entry(2, EVENT_TYPE::ET_MINI_GAME, 9)};
    EXPECT_EQ(event.GetEventID(), 2);
    hub = {Entry(1, EVENT_TYPE::ET_ANNIVERSARY)};
    EXPECT_EQ(event.GetEventID(), 2) << "kept until cleared";
    event.Clear();
    EXPECT_EQ(event.GetEventID(), 1);
    EXPECT_TRUE(event.IsEnable());
}

// The fifth costume of the sample is in no costume row yet; the first is.
TEST_F(AnniversaryStateTest, ACostumeMissionIsUnreleasedOnlyWhileTheTableLacksItsCostume) {
    const auto mission = [](int id) { return CMissionTaskData(MissionTables::Instance().GetMissionTaskTemplet(id)); };
    EXPECT_FALSE(CAnniversaryEvent::IsNotReleasedCostume(mission(9000301)));
    EXPECT_TRUE(CAnniversaryEvent::IsNotReleasedCostume(mission(9000305)));
}

// The lobby reward is worth a notice even once the collection is whole; after it, a whole collection has none.
TEST_F(AnniversaryStateTest, AWholeCollectionNoticesOnlyItsLobbyRewardWhileItCanBeTaken) {
    CTotalEventManager::Instance().m_Datas = {Entry(2, EVENT_TYPE::ET_MINI_GAME, 9)};
    CMissionManager& missions = CMissionManager::Instance();
    // Empties the manager, so that the task sent below is the only one it has from the server.
    missions.Initialize();
    CWebRES_MissionInfo info;
    info.TaskList.push_back({9000306, int16_t(1), MISSION_CATEGORY_TYPE::MCT_ANNIVERSARY_COMPLETE});
    missions.SetTaskInfo(info);
    CAnniversaryEvent& event = CPlayer::AnniversaryEvent();
    // This is the mission object that the event itself consults, so the changes made to it below
    // show at once in the event's answers.
    const auto lobby = event.GetLobbyRewardMissionData();
    ASSERT_TRUE(lobby);
    // The completion mission's value measures the collection: reaching the needed count makes it
    // whole, although no costume mission was sent.
    lobby->CurrentValue = event.GetNeedCount();
    ASSERT_TRUE(event.IsCollectComplete());

    // COMPLETED means that the goal is met and the reward still waits; DONE means that it has been
    // taken, which ends the notice.
    lobby->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    EXPECT_TRUE(event.CanGetLobbyReward());
    EXPECT_TRUE(event.IsNoti());
    lobby->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    EXPECT_FALSE(event.IsNoti());
    missions.Initialize();
}

TEST_F(AnniversaryStateTest, TheFestivalIsClosedWhileItsContentIsLockedWhateverItsTime) {
    CTotalEventManager::Instance().m_Datas = {Entry(3, EVENT_TYPE::ET_FESTIVAL)};
    CAnniversaryFestival& festival = CPlayer::AnniversaryFestival();
    // The entry ignores the time check, so the time stays valid throughout and only the lock can
    // close the festival.
    ASSERT_TRUE(festival.IsEnableTime());
    EXPECT_TRUE(festival.IsEnable());
    // The row ties the festival to a dungeon that this player has not cleared.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="FESTIVAL" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="9999"/>)");
    // The manager was already consulted by the first IsEnable. Releasing it makes it start afresh,
    // so that the new row counts.
    CUIContentManager::Instance().Release();
    EXPECT_TRUE(festival.IsEnableTime());
    EXPECT_FALSE(festival.IsEnable());
    EXPECT_FALSE(festival.IsNoti());
}

}  // namespace
