#include "ui/events/event_fireworks.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/fireworks.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/fireworks_scene.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/display/time_texts.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/framework/window_part.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

TEST(FireworksWindow, TheScoreColoursItsGroupsOfFourDigits) {
    EXPECT_EQ(CUIEventFireWorksMain::GetPointColorString(0), "0");
    EXPECT_EQ(CUIEventFireWorksMain::GetPointColorString(50), "50");
    EXPECT_EQ(CUIEventFireWorksMain::GetPointColorString(9999), "9999");
    EXPECT_EQ(CUIEventFireWorksMain::GetPointColorString(10000), "<color=#12d434>1</color>0000");
    EXPECT_EQ(CUIEventFireWorksMain::GetPointColorString(123456789),
              "<color=#fdd236>1</color><color=#12d434>2345</color>6789");
    EXPECT_EQ(CUIEventFireWorksMain::GetPointColorString(100000001),
              "<color=#fdd236>1</color><color=#12d434>0000</color>0001");
}

TEST(FireworksRules, TheRateDecaysOnlyOnceAWholePeriodHasPassed) {
    EXPECT_EQ(FireworksRules::DecayedRate(800, 60, 60, 100), 800);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 60.5, 60, 100), 700);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 210, 60, 100), 500);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 0, 60, 100), 800);
}

TEST(FireworksRules, EachBonusFollowsTheFireworkTheServerNames) {
    // Three fireworks with bonuses after the first and the third: 1, bonus, 2, 3, bonus.
    EXPECT_EQ(FireworksRules::WithBonuses({11, 12, 13}, {0, 2}), (std::vector<int64_t>{11, -1, 12, 13, -1}));
    EXPECT_EQ(FireworksRules::WithBonuses({11, 12}, {}), (std::vector<int64_t>{11, 12}));
}

/// The score track's thresholds of 100, 300 and 600, ranks 0 to 2, at `score` with these statuses.
static MissionTasks ScoreTrack(std::vector<MISSION_TASK_STATUS> statuses, int64_t score) {
    static CMissionTaskTemplet rows[3];
    const int thresholds[] = {100, 300, 600};
    MissionTasks tasks;
    for (size_t index = 0; index < 3; ++index) {
        rows[index].ID = int(index) + 1;
        rows[index].Value = thresholds[index];
        rows[index].TaskGroupRank = int(index);
        auto task = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&rows[index]));
        task->TaskStatus = statuses[index];
        task->CurrentValue = score;
        tasks.push_back(task);
    }
    return tasks;
}

TEST(FireworksRules, TheScoreGaugeStandsAtTheThresholdsReachedAndTheShareOfTheNextStep) {
    using enum MISSION_TASK_STATUS;
    const float step = 0.5f / 3 + 1;
    struct Case {
        std::vector<MISSION_TASK_STATUS> statuses;
        int64_t score;
        float gauge;
    } const cases[] = {
        {{MST_PROGRESS, MST_PROGRESS, MST_PROGRESS}, 40, 0.4f * 0.5f},  // half of the first step's share
        {{MST_COMPLETED, MST_PROGRESS, MST_PROGRESS}, 200, 0.5f + step * 0.5f},
        {{MST_DONE, MST_COMPLETED, MST_PROGRESS}, 450, step + 0.5f + step * 0.5f},
        {{MST_DONE, MST_DONE, MST_COMPLETED}, 700, 3},  // the end
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FireworksRules::ScoreGauge(ScoreTrack(c.statuses, c.score)), c.gauge) << c.score;
    EXPECT_FLOAT_EQ(FireworksRules::ScoreGauge({}), 0);
}

TEST(FireworksRules, ATapOnAThresholdClaimsEveryReachedOneUpToIt) {
    using enum MISSION_TASK_STATUS;
    const MissionTasks tasks = ScoreTrack({MST_COMPLETED, MST_COMPLETED, MST_COMPLETED}, 700);
    EXPECT_EQ(FireworksRules::ScoreClaim(tasks, *tasks[1]), (std::vector<int>{1, 2}));
    EXPECT_EQ(FireworksRules::ScoreClaim(tasks, *tasks[2]), (std::vector<int>{1, 2, 3}));
    const MissionTasks partly = ScoreTrack({MST_DONE, MST_COMPLETED, MST_PROGRESS}, 450);
    EXPECT_EQ(FireworksRules::ScoreClaim(partly, *partly[2]), std::vector<int>{}) << "not reached: nothing is sent";
    EXPECT_EQ(FireworksRules::ScoreClaim(partly, *partly[1]), std::vector<int>{2});
}

namespace {

struct FireworksPageTest : UITest {
    FireworksPageTest() {
        CPlayer::SetServerTime(End.AddSeconds(-2));
        CEventGameManager::Instance().SetTestData(
            EVENT_GAME_TYPE::EGT_FIREWORKS,
            MakeShared<CEventGameData_FireWorks>(WSEventGame{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS}, std::nullopt));
        const auto hub = Ui().GetUI<CUITotalEventPopup>();
        hub->GetNode()->SetActive(true);
        // The hub makes an event's page when the event is first chosen.
        MakePart(Page, "CUIEventFireWorksEventPopupItem", hub->GetNode());
    }

    std::string TimeText() const {
        return Page->GetNode()->FindByName("FireworksTime")->GetComponent<Text>()->GetText();
    }

    const DateTime End = DateTime(2027, 6, 30);  // the sample game's end
    Handle<CUIEventFireWorksEventPopupItem> Page;
};

}  // namespace

TEST_F(FireworksPageTest, TheTimeLeftCountsDownAndItsEndOpensThePageOnceMore) {
    ASSERT_TRUE(Page);
    Page->Open();
    Step();
    EXPECT_EQ(TimeText(), CUtilUI::GetRemainTimeText(TimeSpan::FromSeconds(2)));

    // Once the game has closed, the page opened again starts no count: the text stays as it was last counted.
    Step(60 * 2);
    const std::string last = TimeText();
    Step(60 * 4);
    EXPECT_EQ(TimeText(), last);
}

TEST_F(FireworksPageTest, AtTheEndInstantTheOpeningAndTheCountDoNotRestartEachOther) {
    ASSERT_TRUE(Page);
    CPlayer::SetServerTime(End);
    Page->Open();
    Step(3);
    EXPECT_EQ(TimeText(), "") << "no time is left, and the page is not opened again";
}

namespace {

/// The fireworks page with five fireworks launched today: the first two daily tasks (1 and 5) are ready.
struct FireworksClaimTest : LobbyUITest {
    FireworksClaimTest() {
        CPlayer::SetServerTime(DateTime(2027, 6, 1));
        CEventGameManager::Instance().SetTestData(
            EVENT_GAME_TYPE::EGT_FIREWORKS,
            MakeShared<CEventGameData_FireWorks>(WSEventGame{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS}, std::nullopt));
        CContentTaskManager::Instance().Initialize();
        Service.Answer("mission/info", R"({"ContentTaskInfo":[{"ContentTaskID":9095001,"Value":5}],
            "TaskList":[{"Type":22,"TaskGroupID":9095101,"TaskRank":1},{"Type":22,"TaskGroupID":9095102,"TaskRank":1},
                        {"Type":22,"TaskGroupID":9095103,"TaskRank":1}]})");
        const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
        // Today's count is the server's to keep: the launches are given to the tasks as it would report them.
        for (const auto& task :
             CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_FIREWORKS)->MissionTaskList) {
            task->CurrentValue = 5;
            task->TaskStatus =
                task->IsCompleted() ? MISSION_TASK_STATUS::MST_COMPLETED : MISSION_TASK_STATUS::MST_PROGRESS;
        }
        const auto hub = Ui().GetUI<CUITotalEventPopup>();
        hub->GetNode()->SetActive(true);
        MakePart(Page, "CUIEventFireWorksEventPopupItem", hub->GetNode());
    }

    bool Shown(int row, const char* name) const {
        return Page->GetNode()->FindByName(Format("FireworksTask{0}", row))->FindByName(name)->IsActive();
    }

    Handle<CUIEventFireWorksEventPopupItem> Page;
};

}  // namespace

TEST_F(FireworksClaimTest, ARowsCountStopsAtItsTarget) {
    ASSERT_TRUE(Page);
    Page->Open();
    Step();
    const auto title = [&](int row) {
        return Page->GetNode()
            ->FindByName(Format("FireworksTask{0}", row))
            ->FindByName("FireworksTaskName")
            ->GetComponent<Text>()
            ->GetText();
    };
    const std::pair<int, const char*> rows[] = {{0, " (1/1)"}, {1, " (5/5)"}, {2, " (5/20)"}};
    for (const auto& [row, counted] : rows) EXPECT_TRUE(title(row).ends_with(counted)) << title(row);
}

TEST_F(FireworksClaimTest, AClaimedTaskIsDrawnDoneUnderTheRewardPopup) {
    ASSERT_TRUE(Page);
    Page->Open();
    Step();
    ASSERT_TRUE(Shown(0, "FireworksTaskClaim"));
    EXPECT_TRUE(Shown(1, "FireworksTaskClaim"));
    EXPECT_FALSE(Shown(2, "FireworksTaskClaim")) << "20 fireworks are not launched yet";

    Service.Answer(
        "mission/taskReward",
        R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":99999999}]}]})");  // the new total
    Play({"tap FireworksTask0/FireworksTaskClaim", "wait CUIRewardPopup"});
    EXPECT_EQ(Service.Last("mission/taskReward")["TaskIDList"].AsArray()[0].AsInt64(), 9095101);
    // The popup is still open: the row behind it has already lost its button and shows its task done.
    EXPECT_FALSE(Shown(0, "FireworksTaskClaim"));
    EXPECT_TRUE(Shown(0, "FireworksTaskDone"));
    EXPECT_TRUE(Shown(1, "FireworksTaskClaim"));
}

namespace {

/// A player of the fireworks event with use items, on the local server.
struct FireworksPlayTest : OnlineUITest {
    FireworksPlayTest() {
        Server.PutInState(CPlayer::UserUID(), "events-fireworks");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
    }
    static Shared<CEventGameData_FireWorks> Record() {
        return CEventGameManager::Instance().GetEventGameData<CEventGameData_FireWorks>(EVENT_GAME_TYPE::EGT_FIREWORKS);
    }
};

}  // namespace

// The show's steps run from the score before the play; only the last one holds the server's total.
TEST_F(FireworksPlayTest, ARandomPlaysShowCountsUpFromTheScoreBeforeIt) {
    ASSERT_TRUE(Record());
    const int before = Record()->CurrentPoint;
    const auto window = Ui().GetUI<CUIEventFireWorksMain>();
    window->Open();
    Play({"wait CUIEventFireWorksMain/RandomPlay", "seconds 0.5"});
    window->OnClickRandomPlay();
    const auto popup = window->GetNode()->FindByName("RandomPanel")->GetComponent<CUIEventFireWorksRandomPlayPopup>();
    popup->OnClickMin();
    popup->OnClickPlus();
    EXPECT_EQ(Record()->CurrentPoint, before) << "nothing is counted before the answer";
    popup->OnClickStart();
    ASSERT_TRUE(StepUntilReally([&] { return !popup->GetNode()->IsActive(); }));
    const auto& steps = Record()->m_FireWorksItemQueDataList;
    ASSERT_GE(steps.size(), 2u);
    EXPECT_GT(steps.front().m_nScore, before);
    EXPECT_LT(steps.front().m_nScore, steps.back().m_nScore);
    ASSERT_TRUE(StepUntilReally([&] { return Record()->CurrentPoint == steps.back().m_nScore; }));
}

// Holding a use item tells what it is; holding the random cell tells nothing, and a tap only chooses.
TEST_F(FireworksPlayTest, HoldingAUseItemOpensItsInformation) {
    const auto window = Ui().GetUI<CUIEventFireWorksMain>();
    window->Open();
    Play({"wait CUIEventFireWorksMain/9090101/Choose", "seconds 0.5", "press CUIEventFireWorksMain/Random/Choose 1",
          "gone CUIItemInfoPopup", "press CUIEventFireWorksMain/9090101/Choose 1", "wait CUIItemInfoPopup"});
}

// The score track marks a threshold reached by its task's state, whatever the score says, and keeps its gauge
// behind the thresholds.
TEST_F(FireworksPlayTest, AThresholdIsMarkedReachedByItsTasksStateAndTheGaugeStaysBehindTheList) {
    CContentTaskManager::Instance().Initialize();
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    const auto points = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT);
    ASSERT_TRUE(points);
    const std::map<int, MISSION_TASK_STATUS> states = {{9095201, MISSION_TASK_STATUS::MST_DONE},
                                                       {9095202, MISSION_TASK_STATUS::MST_COMPLETED},
                                                       {9095203, MISSION_TASK_STATUS::MST_PROGRESS}};
    for (const auto& task : points->MissionTaskList) {
        const auto state = states.find(task->MissionTaskID());
        if (state == states.end()) continue;
        task->TaskStatus = state->second;
        task->CurrentValue = 0;  // a score below every threshold: the marks follow the states alone
    }
    const auto window = Ui().GetUI<CUIEventFireWorksMain>();
    window->Open();
    Play({"wait CUIEventFireWorksMain/ScoreRewards", "seconds 0.5", "tap CUIEventFireWorksMain/ScoreRewards",
          "wait ScoreRewardPanel/9095201", "seconds 0.2"});
    const auto reached = [&](int id) {
        return window->GetNode()
            ->FindByName("ScoreRewardPanel")
            ->FindByName(std::to_string(id))
            ->FindByName("Reached")
            ->IsActive();
    };
    EXPECT_TRUE(reached(9095201));
    EXPECT_TRUE(reached(9095202));
    EXPECT_FALSE(reached(9095203));
    const Handle<Node> gauge = window->GetNode()->FindByName("ScoreGauge");
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->SiblingIndex(), 0) << "drawn behind the thresholds";
}

// A stored rate of 1 is no bonus: it shows x1.0 and is put back to 0. The random play's count stays between 1 and the
// use items owned, and no more than the game allows.
TEST_F(FireworksPlayTest, ARateOfOneShowsNoBonusAndTheRandomCountStaysWithinWhatIsOwned) {
    ASSERT_TRUE(Record());
    const auto window = Ui().GetUI<CUIEventFireWorksMain>();
    window->Open();
    Play({"wait CUIEventFireWorksMain/RandomPlay", "seconds 0.5"});
    Record()->m_nScoreRate = 1;
    Record()->m_LastTime = CPlayer::ServerTime_RealTime();
    window->SetScoreRate();
    const auto text = [&](const char* name) {
        return window->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(text("Rate"), "x1.0");
    EXPECT_EQ(Record()->m_nScoreRate, 0);

    const int owned = Record()->GetUseItemCount(0);
    const int most =
        std::min(owned, GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FIREWORKS_RANDOM_MODE_PLAY_MAX));
    ASSERT_GT(most, 1);
    window->OnClickRandomPlay();
    const auto popup = window->GetNode()->FindByName("RandomPanel")->GetComponent<CUIEventFireWorksRandomPlayPopup>();
    const auto count = [&](int shown) { return Format("<color=#2de619>{0}</color>/{1}", shown, most); };
    EXPECT_EQ(text("RandomCount"), count(most)) << "it opens on the most";
    popup->OnClickPlus();
    EXPECT_EQ(text("RandomCount"), count(most));
    popup->OnClickMin();
    popup->OnClickMinus();
    EXPECT_EQ(text("RandomCount"), count(1));
    popup->OnClickPlus();
    EXPECT_EQ(text("RandomCount"), count(2));
    popup->Hide();
}

// In select mode a tap on the sky launches nothing until a use item is chosen; then it launches one of that item,
// which the answer takes from the stack and scores.
TEST_F(FireworksPlayTest, ATapLaunchesTheChosenItemOnlyOnceOneIsChosen) {
    ASSERT_TRUE(Record());
    const auto window = Ui().GetUI<CUIEventFireWorksMain>();
    window->Open();
    Play({"wait CUIEventFireWorksMain/9090101/Choose", "seconds 0.5"});
    window->OnClickModeChange();
    const int before = Record()->CurrentPoint;
    const int owned = Record()->GetUseItemCount(9090101);
    ASSERT_GT(owned, 1);
    window->OnClickSky();
    EXPECT_TRUE(std::ranges::any_of(Ui().GetAllNotiWindows(), [](const Handle<CUIWindow>& popup) {
        const auto box = popup.As<CUIMessageBox>();
        return box && box->IsOpen && box->MessageBoxType() == CUIMessageBox::MESSAGEBOX_TYPE::SIMPLE;
    })) << "the player hears that nothing is chosen";
    Step(10);
    EXPECT_EQ(Record()->CurrentPoint, before);

    Play({"seconds 2.5", "tap CUIEventFireWorksMain/9090101/Choose"});
    ASSERT_EQ(Record()->m_nSelectedID, 9090101);
    window->OnClickSky();
    ASSERT_TRUE(StepUntilReally([&] { return Record()->CurrentPoint > before; }));
    EXPECT_EQ(Record()->m_nFireID, 9090101);
    EXPECT_EQ(Record()->GetUseItemCount(9090101), owned - 1);
    EXPECT_EQ(Record()->m_nSelectedID, 9090101) << "a stack that is left stays chosen";
}

namespace {

/// The fireworks bay with three small and two large fireworks, whose launches the test answers as the server would.
struct FireworksBonusTest : LobbyUITest {
    FireworksBonusTest() {
        CPlayer::SetServerTime(DateTime(2027, 6, 1));
        CEventGameManager::Instance().SetTestData(
            EVENT_GAME_TYPE::EGT_FIREWORKS,
            MakeShared<CEventGameData_FireWorks>(WSEventGame{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS}, std::nullopt));
        CPlayer::ItemInventory().CreateItem({.ItemUID = 501, .ItemID = 9090101, .Quantity = 3});
        CPlayer::ItemInventory().CreateItem({.ItemUID = 502, .ItemID = 9090102, .Quantity = 2});
        Scene = Node::Create("Bay")->AddComponent<CFireWorksScene>();
        Play({"wait CUIEventFireWorksMain/9090101/Choose", "seconds 0.5"});
        Window = Ui().GetUI<CUIEventFireWorksMain>();
    }
    ~FireworksBonusTest() override {
        Ui().CloseAllNotification();
        if (Scene) Scene->GetNode()->DestroyNow();
        CPlayer::ItemInventory().RemoveAll();
        CEventGameManager::Instance().Release();
    }

    void AnswerLaunch(std::string_view bonuses, int score, int magnification) {
        Service.Answer("event/fireworks/start",
                       Format(R"({{"BonusFireWorksIndexList":[{0}],"GetScore":{1},"EventMiniGameInfo":{{"Type":2,)"
                              R"("Point":{1}}},"EventFireWorksInfo":{{"Magnification":{2},)"
                              R"("UpdateTime":"2027-06-01 00:00:00"}}}})",
                              bonuses, score, magnification));
    }

    /// Steps until each of those fireworks has gone off over the bay, in that order, and gives whether they did.
    bool Launched(std::vector<std::string> effects) {
        // An effect goes back to its pool once it has burnt out, and may come again: a launch is one that was not up
        // in the frame before.
        std::vector<Handle<Node>> before;
        size_t next = 0;
        (void)StepUntil([&] {
            std::vector<Handle<Node>> up;
            for (const Handle<Node>& child : Scene->GetNode()->Children()) {
                if (!child->IsActive()) continue;
                up.push_back(child);
                if (std::ranges::find(before, child) == before.end() && next < effects.size() &&
                    child->Name() == effects[next])
                    ++next;
            }
            before = std::move(up);
            return next == effects.size();
        });
        return next == effects.size();
    }

    Handle<CFireWorksScene> Scene;
    Handle<CUIEventFireWorksMain> Window;
};

}  // namespace

// A bonus that the answer lists goes off a second after the tapped firework, in the bonus firework's own look, and the
// score shown is the server's, bonus and all.
TEST_F(FireworksBonusTest, ATappedFireworksBonusGoesOffAfterItAndCounts) {
    ASSERT_TRUE(Scene && Window);
    Window->OnClickModeChange();
    Play({"tap CUIEventFireWorksMain/9090101/Choose", "wait CUIEventFireWorksMain/9090101/Chosen"});
    AnswerLaunch("0", 460, 300);
    Window->OnClickSky();
    EXPECT_TRUE(Launched({"FX_Firework_Small", "FX_Firework_Bonus"}));
    Play({"seconds 1", "expect CUIEventFireWorksMain/Score 460", "expect CUIEventFireWorksMain/Rate x1.3"});
    EXPECT_TRUE(Window->GetNode()->FindByName("Back")->IsActive()) << "the way back is open once the bonus is off";
}

// A random play's show puts each bonus right after the firework it follows, counts it with the fireworks it follows,
// and the result tells how many there were.
TEST_F(FireworksBonusTest, ARandomPlaysBonusesPlayInTheirPlacesAndTheResultCountsThem) {
    ASSERT_TRUE(Scene && Window);
    Window->OnClickRandomPlay();
    const auto popup = Window->GetNode()->FindByName("RandomPanel")->GetComponent<CUIEventFireWorksRandomPlayPopup>();
    popup->OnClickMin();
    popup->OnClickPlus();
    popup->OnClickPlus();
    AnswerLaunch("0,2", 1800, 1400);
    popup->OnClickStart();
    ASSERT_TRUE(StepUntil([&] { return !popup->GetNode()->IsActive(); }));

    const auto& steps = CEventGameManager::Instance()
                            .GetEventGameData<CEventGameData_FireWorks>(EVENT_GAME_TYPE::EGT_FIREWORKS)
                            ->m_FireWorksItemQueDataList;
    std::vector<std::string> counts, effects;
    for (const auto& step : steps) {
        counts.push_back(step.m_strProcessCount);
        effects.push_back(step.m_strEffectName);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"Launching 1/3", "Launching 1/3", "Launching 2/3", "Launching 3/3",
                                                "Launching 3/3"}));
    ASSERT_EQ(effects.size(), 5u);
    EXPECT_EQ(effects[1], "FX_Firework_Bonus");
    EXPECT_EQ(effects[4], "FX_Firework_Bonus");
    EXPECT_TRUE(Launched(effects));
    ASSERT_TRUE(StepUntil([&] { return Ui().GetUI<CUIRewardTextPopup>()->IsOpen; }));
    const std::string result =
        Ui().GetUI<CUIRewardTextPopup>()->GetNode()->FindByName("Content")->GetComponent<Text>()->GetText();
    EXPECT_NE(result.find("Bonus fireworks: 2"), std::string::npos) << result;
    EXPECT_NE(result.find("Total score: 1,800"), std::string::npos) << result;
}
