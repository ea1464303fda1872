// A report of a ranker, sent as the ranking's confirm sends it and failed in each way a network or a server fails: the
// player is told or the report is sent again, and afterwards the client waits out the same pause before the next
// report as the server does.

#include "player/contents/singularity.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "player/user/report_messages.h"
#include "request_faults.h"
#include "ui/raids/world_boss_ranking.h"

namespace {

/// A Wednesday: the third day of a season's battles.
const DateTime SeasonWednesday = DateTime(2030, 1, 2, 10, 0, 0);
constexpr int64_t KeptRanker = 8900000000;  // a ranker of the singularity who kept a run of the day's boss

class ReportFault : public RequestFaultTest<ReportFault>, public testing::WithParamInterface<RequestFailure> {
protected:
    ReportFault() : RequestFaultTest("report") {
        Local.SetTime(SeasonWednesday);
        Local.PutInState(CPlayer::UserUID(), "singular");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_SingularityInfo()));
    }

    /// Whether the client holds the next report back.
    static bool Paused() { return CPlayer::GetRankingReportRemainingSeconds(CPlayer::ServerTime_RealTime()) > 0; }
};

TEST_P(ReportFault, IsToldOrSentAgainAndLeavesThePauseAgreed) {
    const RequestFailure& failure = GetParam();
    const auto group = CPlayer::Singularity().m_CurrentSingularityDungeonGroupTemplet;
    ASSERT_TRUE(group);
    CWebREQ_ReportRankingUser report;
    report.DungeonMode = int(DUNGEON_MODE::DM_MONAD_BATTLE_2);
    report.GroupID = group->SingularBossGroupID;
    report.ReportedUserUID = KeptRanker;
    report.TargetServerGroupUID = CPlayer::ServerGroupUID;

    const std::string path(CWebREQ_ReportRankingUser::Path);
    const int before = Local.Count(path);
    const int restarts = Screen->Restarts;
    Local.Inject({path, failure.kind, failure.value, 1});
    ASSERT_TRUE(CUIRankingReportUI::TryConfirmReport(report));
    bool told = false;
    (void)RunUntil([&] {
        told |= Screen->PressAll(true);
        return Paused();
    });
    EXPECT_TRUE(told || Local.Count(path) - before > 1)
        << path << ": the player heard nothing of the failure, and nothing was sent again";
    Local.ClearFaults();
    TakeError("");
    if (Screen->Restarts != restarts) SignIn();

    // What the server holds of the pause, which the next report meets.
    const bool paused = Paused();
    LoadAccount();
    EXPECT_EQ(paused, Paused()) << "the client and the server disagree on whether a report may be sent";
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Report, ReportFault, testing::ValuesIn(RequestFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
