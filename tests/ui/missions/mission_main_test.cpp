#include "ui/missions/mission_main.h"

#include "data/missions/mission_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/services/reporting.h"
#include "engine/ui/control.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "support/engine_test.h"
#include "ui/controls/toggle.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

using enum MISSION_CATEGORY_TYPE;

TEST(MissionRules, TheTrackStandsBetweenTheBoxesOfTheStepsAroundThePoints) {
    const std::vector<int> steps = {20, 40, 60, 80, 100};
    const std::vector<float> even = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    const std::pair<int, float> cases[] = {{0, 0.0f}, {10, 0.1f}, {50, 0.5f}, {100, 1.0f}, {120, 1.0f}};
    for (const auto& [point, value] : cases)
        EXPECT_FLOAT_EQ(MissionRules::TrackValue(point, steps, even), value) << point;
    // The markers stand where the boxes are, not where an even spread would put them.
    const std::vector<float> boxes = {0, 0.1f, 0.3f, 0.5f, 0.7f, 1};
    EXPECT_FLOAT_EQ(MissionRules::TrackValue(20, steps, boxes), 0.1f);
    EXPECT_FLOAT_EQ(MissionRules::TrackValue(90, steps, boxes), 0.85f);
    EXPECT_EQ(MissionRules::TrackValue(30, {}, {0}), 0.0f);
}

TEST(MissionRules, AClaimTakesEveryStepUpToTheTouchedOneThatIsStillOpen) {
    EXPECT_EQ(MissionRules::StepsToClaim({true, false, false, true, false}, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(MissionRules::StepsToClaim({false, false}, 7), (std::vector<int>{0, 1}));
    EXPECT_TRUE(MissionRules::StepsToClaim({true}, 0).empty());
}

struct MissionListRules : EngineTest {};

// One achievement category as the model holds it: a chain of two ranks both complete, a running task, a rewarded one,
// a rank-2 task whose chain is still at rank 1, an unable one and a second complete chain.
TEST_F(MissionListRules, TheListShowsReachedTasksByStatusAndClaimingAllTakesOnlyEachChainsCurrentTask) {
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
             R"(<Defaults MissionCategoryType="MCT_ACHIEVE" Value="1" ContentTaskID="1"/>
        <Row ID="11" TaskGroupID="1" TaskGroupRank="1"/><Row ID="12" TaskGroupID="1" TaskGroupRank="2"/>
        <Row ID="21" TaskGroupID="2" TaskGroupRank="1"/><Row ID="31" TaskGroupID="3" TaskGroupRank="1"/>
        <Row ID="41" TaskGroupID="4" TaskGroupRank="2"/><Row ID="51" TaskGroupID="5" TaskGroupRank="1"/>
        <Row ID="61" TaskGroupID="6" TaskGroupRank="1"/>)");
    using enum MISSION_TASK_STATUS;
    const std::tuple<int, int, MISSION_TASK_STATUS> rows[] = {
        {11, 2, MST_COMPLETED}, {12, 2, MST_COMPLETED}, {21, 1, MST_PROGRESS},  {31, 1, MST_DONE},
        {41, 1, MST_COMPLETED}, {51, 1, MST_UNABLE},    {61, 1, MST_COMPLETED},
    };
    MissionTasks tasks;
    for (const auto& [id, rank, status] : rows) {
        const auto task = MakeShared<CMissionTaskData>(MissionTables::Instance().GetMissionTaskTemplet(id));
        task->CurrentRank = rank;
        task->TaskStatus = status;
        tasks.push_back(task);
    }
    const auto ids = [](const MissionTasks& list) {
        std::vector<int> out;
        for (const auto& task : list) out.push_back(task->MissionTaskID());
        return out;
    };
    EXPECT_EQ(ids(MissionRules::VisibleTasks(tasks)), (std::vector<int>{11, 12, 61, 21, 31, 51}));
    EXPECT_EQ(MissionRules::ChainsToSettle(tasks), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(MissionRules::AchievementsToClaim(tasks), (std::vector<int>{12, 61}));
}

/// The mission window on a scripted service: the battles' achievement done, the daily battles too.
struct MissionMainTest : LobbyUITest {
    MissionMainTest() {
        CContentTaskManager::Instance().Initialize();
        CPlayer::SetUserLevel(1);
        Service.Answer("mission/info", R"({
            "MissionList":[{"Type":1,"Point":0,"RewardList":[false,false,false,false,false]},
                           {"Type":2,"Point":0,"RewardList":[false,false,false,false,false]}],
            "TaskList":[{"TaskGroupID":101,"TaskRank":1,"Type":1},{"TaskGroupID":311,"TaskRank":1,"Type":3}],
            "ContentTaskInfo":[{"ContentTaskID":1,"Value":1,"DayValue":3}]})");
        const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
    }

    Handle<CUIMissionMain> OpenMissions() {
        const auto window = Ui().GetUI<CUIMissionMain>();
        window->Open();
        return window;
    }
};

// The settling answer comes after the page moved to the achievements: the daily page is drawn again with its
// points.
TEST_F(MissionMainTest, TheDailyPointsOfALateAnswerBringTheDailyPageBack) {
    Service.Answer("mission/complete", R"({"Point":20})");
    const auto window = OpenMissions();
    window->OnClickMainTab(int(UI_MISSION_TAB_TYPE::MCT_ACHIEVE));
    Play({"seconds 1", "expect CUIMissionMain/CurrentPoint 20"});

    EXPECT_EQ(Service.Requests("mission/complete").size(), 1u);
    EXPECT_EQ(window->CurrentTab(), UI_MISSION_TAB_TYPE::MCT_DAILY);
    EXPECT_TRUE(Node::FindAnywhere("CUIMissionMain/MissionPage"));
    EXPECT_FALSE(Node::FindAnywhere("CUIMissionMain/AchievePage"));

    Play({"tap CUIMissionMain/WeeklyTab", "tap CUIMissionMain/DailyTab", "expect CUIMissionMain/CurrentPoint 20"});
    EXPECT_EQ(Service.Requests("mission/complete").size(), 1u) << "the settled task is not sent again";
}

TEST_F(MissionMainTest, ThePointTrackReachesTheBoxOfEachStepThatThePointsReach) {
    Service.Answer("mission/complete", R"({"Point":20})");
    OpenMissions();
    Play({"seconds 1", "expect CUIMissionMain/CurrentPoint 20"});
    const auto screenX = [](std::string_view path) {
        return RectTransform::Of(Node::FindAnywhere(path))->LocalToScreen(Vec2(0, 0)).x;
    };
    const Handle<Node> track = Node::FindAnywhere("CUIMissionMain/PointTrack");
    const Rect bar = RectTransform::Of(track)->ScreenRect();
    const float reached = bar.x + track->GetComponent<Slider>()->NormalizedValue() * bar.width;
    EXPECT_NEAR(reached, screenX("CUIMissionMain/RewardBox1/TrackMarker"), 1.0f) << "20 points reach the first box";
    EXPECT_NEAR(bar.XMax(), screenX("CUIMissionMain/RewardBox5/TrackMarker"), 1.0f) << "the track ends at the last box";
}

// The completed daily task is settled once, with one analytics event for its chain; the third box then claims the
// three open steps up to it in one request.
TEST_F(MissionMainTest, ADoneTaskIsSettledOnceAndTheThirdBoxClaimsEveryOpenStepUpToIt) {
    Service.Answer("mission/complete", R"({"Point":60})");
    Service.Answer("mission/reward", "{}");
    OpenMissions();
    Play({"seconds 1", "expect CUIMissionMain/CurrentPoint 60"});
    ASSERT_EQ(Service.Requests("mission/complete").size(), 1u);
    const auto chains = Service.Last("mission/complete")["TaskGroupIDList"].AsArray();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].AsInt64(), 101);
    const auto& calls = GetSystem<LocalAnalytics>().Calls();
    EXPECT_EQ(std::ranges::count(calls, std::string("LogEvent Daily_mission")), 1);

    Play({"tap CUIMissionMain/RewardBox3/Reward", "seconds 1"});
    const auto steps = Service.Last("mission/reward")["RewardNumList"].AsArray();
    ASSERT_EQ(steps.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(steps[size_t(i)].AsInt64(), i);
    EXPECT_EQ(Service.Last("mission/reward")["Type"].AsInt64(), 1);
}

// The second box asks for 40 points while the player has 20: it tells what it gives and sends nothing.
TEST_F(MissionMainTest, ABoxBeyondThePointsShowsWhatItGivesAndSendsNothing) {
    Service.Answer("mission/complete", R"({"Point":20})");
    OpenMissions();
    Play({"seconds 1", "expect CUIMissionMain/CurrentPoint 20", "tap CUIMissionMain/RewardBox2/Reward",
          "wait CUIMissionRewardInfoPopup/Requirement",
          "expect CUIMissionRewardInfoPopup/Requirement \"Reward for 40 points\"",
          "gone CUIMissionRewardInfoPopup/Received"});
    EXPECT_TRUE(Service.Requests("mission/reward").empty());
}

TEST_F(MissionMainTest, AClaimThatPaysNothingStillTakesTheClaimButtonAway) {
    Service.Answer("mission/complete", R"({"Point":20})");
    Service.Answer("mission/taskReward", "{}");
    OpenMissions();
    Play({"seconds 1", "expect CUIMissionMain/CurrentPoint 20", "tap CUIMissionMain/AchieveTab",
          "wait CUIMissionMain/AchieveList/Receive", "tap CUIMissionMain/AchieveList/Receive", "seconds 1",
          "gone CUIMissionMain/AchieveList/Receive"});
    EXPECT_EQ(Service.Last("mission/taskReward")["TaskIDList"].AsArray()[0].AsInt64(), 311);
    EXPECT_FALSE(Node::FindAnywhere("CUIRewardPopup"));
}

// A claim that pays: the reward popup opens titled as an achievement's, and the list behind it has already dropped the
// claimed task's button.
TEST_F(MissionMainTest, APayingAchievementOpensItsRewardOverAListAlreadyDrawnAgain) {
    Service.Answer("mission/complete", R"({"Point":20})");
    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    OpenMissions();
    Play({"seconds 1", "expect CUIMissionMain/CurrentPoint 20", "tap CUIMissionMain/AchieveTab",
          "wait CUIMissionMain/AchieveList/Receive", "tap CUIMissionMain/AchieveList/Receive", "wait CUIRewardPopup",
          "gone CUIMissionMain/AchieveList/Receive"});
    const Handle<Node> title = Node::FindAnywhere("CUIRewardPopup/Title");
    ASSERT_TRUE(title && title->GetComponent<Text>());
    EXPECT_EQ(title->GetComponent<Text>()->GetText(), GetML("SYS_MISSION_ACHIEVE_REWARD"));
}

}  // namespace

namespace {

// Every daily point reward taken: the daily page shows its banner over no tasks, and, with no achievement complete,
// the achievements cannot be claimed all at once.
TEST_F(MissionMainTest, WithEveryPointRewardTakenTheDailyPageShowsItsBannerAndNothingIsLeftToClaim) {
    Service.Answer("mission/info", R"({
        "MissionList":[{"Type":1,"Point":100,"RewardList":[true,true,true,true,true]}],
        "TaskList":[{"TaskGroupID":101,"TaskRank":1,"Type":1}],
        "ContentTaskInfo":[{"ContentTaskID":1,"Value":0,"DayValue":0}]})");
    const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
    Play({"seconds 1"});
    ASSERT_TRUE(info.IsSucceeded());

    const auto window = OpenMissions();
    Play({"wait CUIMissionMain/CompleteAll", "expect CUIMissionMain/CurrentPoint 100",
          "gone CUIMissionMain/MissionList/Move", "gone CUIMissionMain/MissionList/Receive"});
    EXPECT_TRUE(window->VisibleMissions().size() > 0) << "the tasks are still there, only not listed";

    Play({"tap CUIMissionMain/AchieveTab", "wait CUIMissionMain/AchieveList"});
    const Handle<Node> all = Node::FindAnywhere("CUIMissionMain/ReceiveAll");
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->GetComponent<Control>()->Interactable());
    EXPECT_TRUE(Service.Requests("mission/complete").empty());
}

}  // namespace

namespace {

// The server refuses to settle the daily task: the page is drawn again from the server's word, and the refusal is not
// asked for again and again.
TEST_F(MissionMainTest, ARefusedSettlementIsNotSentAgainByTheRedrawThatFollows) {
    Service.Answer("mission/complete", ServiceReply::Code(1));
    OpenMissions();
    std::vector<std::string> logged;
    int frames = 0;
    EXPECT_TRUE(StepUntil([&] { return ++frames > 600; }, &logged));
    EXPECT_EQ(Service.Requests("mission/complete").size(), 1u);
    EXPECT_GE(Service.Requests("mission/info").size(), 2u) << "the page is read again after the refusal";
}

}  // namespace

namespace {

// The window opens on the daily page every time, with the achievements' sub tab back on all; claiming all achievements
// sends each one that is ready and counts it once.
TEST_F(MissionMainTest, TheWindowOpensOnTheDailyPageAndClaimingAllCountsEachAchievementClaimed) {
    Service.Answer("mission/complete", R"({"Point":20})");
    Service.Answer("mission/taskReward", "{}");
    auto window = OpenMissions();
    Play({"seconds 1", "tap CUIMissionMain/AchieveTab", "wait CUIMissionMain/AchieveList",
          "tap CUIMissionMain/AccountTab", "seconds 0.5"});
    window->CloseUI();
    Play({"gone CUIMissionMain"});
    window = OpenMissions();
    Play({"wait CUIMissionMain/MissionPage"});
    EXPECT_EQ(window->CurrentTab(), UI_MISSION_TAB_TYPE::MCT_DAILY);
    const auto tabOn = [](std::string_view path) {
        return Node::FindAnywhere(path)->GetComponent<CUIToggle>()->IsOn();
    };
    EXPECT_TRUE(tabOn("CUIMissionMain/DailyTab"));

    Play({"tap CUIMissionMain/AchieveTab", "wait CUIMissionMain/AchieveList/Receive"});
    EXPECT_TRUE(tabOn("CUIMissionMain/AllTab")) << "the sub tab starts on all again";
    Play({"tap CUIMissionMain/ReceiveAll", "seconds 1", "gone CUIMissionMain/AchieveList/Receive"});
    const auto claimed = Service.Last("mission/taskReward")["TaskIDList"].AsArray();
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].AsInt64(), 311);
    const auto& calls = GetSystem<LocalAnalytics>().Calls();
    EXPECT_EQ(std::ranges::count(calls, std::string("LogEvent Achievements")), 1);
}

}  // namespace
