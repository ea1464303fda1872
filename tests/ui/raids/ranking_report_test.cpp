/*
 * Checks when a ranking report may be made and what a confirmed one sends. The fixture sets up a
 * known player, server group and clock, since the rules compare a request with that static player
 * state. The tests then go from the pure validity check, through the hourly wait, to a full
 * confirmation against a scripted service. The wait hangs on one shared static, the last report
 * time, so the fixture clears it after each test.
 */
#include "data/enums/dungeon_enums.h"
#include "net/service_test.h"
#include "player/player.h"
#include "player/user/report_messages.h"
#include "ui/framework/message_box.h"
#include "ui/raids/world_boss_ranking.h"
#include "ui/ui_test.h"

namespace {

struct RankingReportTest : UITest {
    // The clock is read in the initialiser list, before the body moves it, so the destructor can
    // put the earlier time back.
    RankingReportTest() : m_Before(CPlayer::ServerTime_RealTime()) {
        CPlayer::SetUserUID(42);
        CPlayer::ServerGroupUID = SERVER_GROUP_UID::REGION_KR;
        CPlayer::SetServerTime(DateTime(2025, 3, 1, 12));
    }
    // Only the clock returns to a saved value; the other statics get fixed ones. A test that
    // changes further player state must reset it here, or it leaks into the next test.
    ~RankingReportTest() override {
        CPlayer::LastRankingReportTime = DateTime::Min();
        CPlayer::ServerGroupUID = SERVER_GROUP_UID::REGION_MATCH;
        CPlayer::SetUserUID(0);
        CPlayer::SetServerTime(m_Before);
    }

    static CWebREQ_ReportRankingUser Report(int64_t user, SERVER_GROUP_UID group, DUNGEON_MODE mode, int groupID) {
        CWebREQ_ReportRankingUser request;
        request.ReportedUserUID = user;
        request.TargetServerGroupUID = group;
        request.DungeonMode = int(mode);
        request.GroupID = groupID;
        return request;
    }

    DateTime m_Before;
};

TEST_F(RankingReportTest, OnlyAnotherPlayersRecordOfTheTwoRankedModesWithAGroupMayBeReported) {
    using enum SERVER_GROUP_UID;
    using enum DUNGEON_MODE;
    // Each refused row differs from an accepted one in a single field, so a failure points at the
    // rule that broke.
    const std::pair<CWebREQ_ReportRankingUser, bool> cases[] = {
        {Report(7, REGION_KR, DM_WORLD_BOSS, 8100002), true},
        {Report(42, REGION_KR, DM_WORLD_BOSS, 8100002), false},    // one's own record
        {Report(42, REGION_ASIA1, DM_WORLD_BOSS, 8100002), true},  // the same number on another server group
        {Report(0, REGION_KR, DM_WORLD_BOSS, 8100002), false},     // nobody
        {Report(7, REGION_KR, DM_MONAD_BATTLE_2, 8900001), true},  // the singularity
        {Report(7, REGION_KR, DM_MONAD_BATTLE_2, 0), false},       // without its boss group
        {Report(7, REGION_KR, DM_RAID_1, 8100002), false},         // a mode without such a ranking
    };
    for (const auto& [request, valid] : cases)
        EXPECT_EQ(CUIRankingReportUI::IsValidRequest(&request), valid)
            << request.ReportedUserUID << " " << request.DungeonMode << " " << request.GroupID;
    EXPECT_FALSE(CUIRankingReportUI::IsValidRequest(nullptr));
}

// After a report the next waits an hour: nothing is asked or sent before, and the question comes back at the hour.
TEST_F(RankingReportTest, AReportWaitsAnHourAfterTheLastOne) {
    const auto request = Report(7, SERVER_GROUP_UID::REGION_KR, DUNGEON_MODE::DM_WORLD_BOSS, 8100002);
    // 3599 of the 3600 seconds have passed, so one is still left and the report must be refused.
    CPlayer::LastRankingReportTime = CPlayer::ServerTime_RealTime().AddSeconds(-3599);
    CUIRankingReportUI::Open("Rival", request);
    Step(2);
    EXPECT_FALSE(Ui().FindOpen<CUIMessageBox>());
    EXPECT_FALSE(CUIRankingReportUI::TryConfirmReport(request));

    // At exactly 3600 seconds nothing is left: the limit itself already allows a report.
    CPlayer::LastRankingReportTime = CPlayer::ServerTime_RealTime().AddSeconds(-3600);
    CUIRankingReportUI::Open("Rival", request);
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
}

struct RankingReportSent : WithService<RankingReportTest> {
    // The reply must be scripted before the box is confirmed; an empty object is enough to count
    // as success.
    RankingReportSent() { Service.Answer("report/reportRankingUser", "{}"); }
};

// Confirming sends the report as it was prepared, says so for two seconds, and starts the hour's wait.
TEST_F(RankingReportSent, AConfirmedReportIsSentToldAndStartsTheWait) {
    const auto request = Report(7, SERVER_GROUP_UID::REGION_ASIA1, DUNGEON_MODE::DM_MONAD_BATTLE_2, 8900001);
    CUIRankingReportUI::Open("Rival", request);
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_REPORT_SUCCESS") + "\""});
    const auto sent = Service.Requests("report/reportRankingUser");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front()["ReportedUserUID"].AsInt64(), 7);
    EXPECT_EQ(sent.front()["DungeonMode"].AsInt64(), int(DUNGEON_MODE::DM_MONAD_BATTLE_2));
    EXPECT_EQ(sent.front()["GroupID"].AsInt64(), 8900001);
    EXPECT_EQ(CPlayer::LastRankingReportTime, CPlayer::ServerTime_RealTime());
    EXPECT_EQ(CPlayer::GetRankingReportRemainingSeconds(CPlayer::ServerTime_RealTime()), 3600);
    // The request itself is still valid, so it is the new wait that refuses it, and the count
    // below stays at one.
    EXPECT_FALSE(CUIRankingReportUI::TryConfirmReport(request));
    EXPECT_EQ(Service.Requests("report/reportRankingUser").size(), 1u);
}

}  // namespace
