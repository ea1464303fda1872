#include "ui/event_dungeons/event_boss_dungeon.h"

#include "engine/scene/node.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "net/system_log.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/event_dungeons/event_boss_popups.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

// Each threshold takes an equal share of the gauge; the part between two fills linearly, and a threshold met
// exactly fills its share.
TEST(EventBossPointProgress, FillsAnEqualShareForEachThreshold) {
    const std::vector<int64_t> steps{100, 200, 400};
    struct Case {
        int64_t points;
        float expected;
    };
    for (const Case c : {Case{0, 0}, Case{50, 1.0f / 6}, Case{100, 1.0f / 3}, Case{150, 0.5f}, Case{300, 2.5f / 3},
                         Case{400, 1}, Case{900, 1}})
        EXPECT_NEAR(CUIEventBossDungeon::CalculatePointProgress(c.points, steps), c.expected, 1e-5) << c.points;
}

}  // namespace

namespace {

/// The event boss window over a scripted server, on a day of the tide colossus's period.
struct EventBossWindowTest : UITest {
    EventBossWindowTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        CPlayer::SetServerTime(DateTime(2025, 1, 10, 12));
    }
    ~EventBossWindowTest() override { CPlayer::EventBoss().m_EventBossInfoCached = nullptr; }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

// With every entrance of the day used, a difficulty says so and the top counter stands at 0, never below; once the
// boss has left, the next button shows the expiry box in place of what it opens.
TEST_F(EventBossWindowTest, UsedEntrancesStopTheDifficultiesAndAnExpiredBossSendsThePlayerBack) {
    Service.Answer("event/boss/info",
                   R"({"EventBossInfo":{"TotalPoint":0,"DailyPlayCount":4,"PointList":[0,0,0]},"TotalPoint":10})");
    const auto window = Ui().GetUI<CUIEventBossDungeon>();
    window->Open();
    Play({"wait CUIEventBossDungeon/Easy", "expect CUITopMenu/Entries \"Today 0/3\"", "tap CUIEventBossDungeon/Easy",
          "expect CUIMessageBox " + GetML("SYS_DUNGEON_LIMITCOUNT")});
    EXPECT_FALSE(Ui().GetUI<CUIDungeonTeam>()->IsOpen);

    CPlayer::SetServerTime(DateTime(2025, 4, 1, 12));
    Play({"seconds 2.5", "tap CUIEventBossDungeon/Ranking",
          R"(expect CUIMessageBox/Message "The event boss has left.\nReturning to the lobby.")",
          "tap CUIMessageBox/Yes", "gone CUIMessageBox/Message"});
    EXPECT_FALSE(Ui().GetUI<CUIEventBossDungeonRankingPopUp>()->IsOpen);
}

// A battle's end that the server refuses because the boss has gone says so in the window's own words.
TEST_F(EventBossWindowTest, ABattleEndedAfterTheBossHasLeftSaysSoAndLeavesForTheLobby) {
    Service.Answer("dungeon/complete", ServiceReply::Code(int(SYSTEM_LOG::SL_DUNGEON_COMPLETE_43)));
    CNetwork::Request(CWebREQ_DungeonComplete{}, [](Shared<CWebRES_DungeonComplete>) {});
    Play({"wait CUIMessageBox/Message",
          R"(expect CUIMessageBox/Message "The event boss has left.\nReturning to the lobby.")"});
}

// The world total stands exactly on the second personal reward: its claim shows, the received first one's does not,
// and the world buff waits on its first row. A player who has scored nowhere is told to score first.
TEST_F(EventBossWindowTest, TheTrackOffersARewardTheWorldJustReachedButOnlyToAPlayerWhoHasScored) {
    Service.Answer("event/boss/info", R"({"EventBossInfo":{"TotalPoint":0,"DailyPlayCount":0,"PointList":[0,0,0]},
        "TotalPoint":3000000,"EventBossRewardList":[9130301]})");
    const auto window = Ui().GetUI<CUIEventBossDungeon>();
    window->Open();
    Play({"wait CUIEventBossDungeon/Reward2/Claim", "expect CUIEventBossDungeon/WorldReward/Level \"0/2\"",
          "expect CUIEventBossDungeon/NextPoint \"6,000,000\""});
    const auto shown = [](const std::string& path) {
        const auto node = Node::FindAnywhere("CUIEventBossDungeon/" + path);
        return node && node->IsActiveInTree();
    };
    EXPECT_FALSE(shown("Reward1/Claim")) << "received already";
    EXPECT_FALSE(shown("Reward3/Claim")) << "not reached";

    Play({"tap CUIEventBossDungeon/Reward2/Claim",
          "expect CUIMessageBox \"Score in a battle against the boss first.\""});
}

// One press of any claim takes every personal reward the world has reached and the player has not received, in one
// request; the answer marks them received on the track without asking the server again.
TEST_F(EventBossWindowTest, AClaimTakesEveryReachedRewardAtOnceAndMarksThemReceived) {
    Service.Answer("event/boss/info", R"({"EventBossInfo":{"TotalPoint":500,"DailyPlayCount":1,"PointList":[500,0,0]},
        "TotalPoint":3000000,"EventBossRewardList":[]})");
    Service.Answer("event/boss/reward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    const auto window = Ui().GetUI<CUIEventBossDungeon>();
    window->Open();
    Play({"wait CUIEventBossDungeon/Reward1/Claim", "wait CUIEventBossDungeon/Reward2/Claim",
          "tap CUIEventBossDungeon/Reward2/Claim", "wait CUIRewardPopup/Title",
          "gone CUIEventBossDungeon/Reward1/Claim", "gone CUIEventBossDungeon/Reward2/Claim"});
    EXPECT_EQ(Service.Requests("event/boss/reward").size(), 1u);
    EXPECT_EQ(Service.Requests("event/boss/info").size(), 1u) << "the track is redrawn from the cache";
    EXPECT_EQ(CPlayer::EventBoss().m_EventBossInfoCached->EventBossRewardList, (std::vector<int>{9130301, 9130302}));
}

}  // namespace
