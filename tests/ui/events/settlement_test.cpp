/*
 * Checks a settlement window at three levels: the pure rules behind it, its pages instantiated
 * alone, and the whole window against a local server. Fixtures put shared player, mission and
 * network state in place, mostly before the window is created, and tests then call page methods or
 * play scripted taps and read back node states, texts and recorded requests. Pages draw from live
 * singletons, so a test changes a task or a count first and opens the page afterwards to see it.
 * Claims are asynchronous: a scripted answer is registered before the tap, and the test steps
 * until the request is recorded. State that outlives a window is reset by some fixtures and tests
 * so that it does not reach the next one.
 */
#include "ui/events/settlement.h"
#include "ui/events/zivodo_pages.h"
#include "ui/lists/display_item_scroll_view.h"

#include "base/format.h"
#include "data/missions/mission_tables.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/event_buff_popup.h"
#include "ui/missions/mission_main.h"
#include "ui/new_hero_reward.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SettlementPage = CUIRureziSettlementMain::MAIN_MENU;

// The conditions are ranked, and the requested value counts last. Value 3 gives ATTEND while the
// new player's check-in is open, DEMIURGE while nothing is chosen or the demiurge's check-in is
// due, and MISSION once none of these holds. Value 9 ends on DEMIURGE even with no condition
// pending.
TEST(Settlement, TodaysNewPlayerCheckInComesFirstThenTheDemiurgeUntilItsDayIsStamped) {
    struct Case {
        int value;
        bool newAttendance, chosen, attendDue;
        SettlementPage page;
    };
    for (const Case& c :
         {Case{3, true, true, false, SettlementPage::ATTEND}, Case{3, false, false, false, SettlementPage::DEMIURGE},
          Case{3, false, true, true, SettlementPage::DEMIURGE}, Case{3, false, true, false, SettlementPage::MISSION},
          Case{1, false, true, false, SettlementPage::EQUIP}, Case{9, false, true, false, SettlementPage::DEMIURGE}})
        EXPECT_EQ(CUIRureziSettlementMain::PageOf(c.value, c.newAttendance, c.chosen, c.attendDue), c.page)
            << c.value << c.newAttendance << c.chosen << c.attendDue;
}

// Weeks start on days 1, 8, 15 and 22, and a day counts as received when it is not after the last
// one stamped. Day 8 thus gives 8 to 14 with one received. Day 0 gives the week before the first,
// -6 to 0, where all seven count as received.
TEST(Settlement, TheDemiurgesStripShowsTheWeekOfTheLastDayStampedAndTheLastWeekOnceComplete) {
    struct Case {
        int day;
        bool complete;
        int first, received;
        float x;
    };
    // The offset depends on the place within the week: days 1, 3 and 8 leave the strip at 0, while
    // 4, 7 and 28, fourth or later in their weeks, move it to -320.
    for (const Case& c : {Case{0, false, -6, 7, -320.0f}, Case{1, false, 1, 1, 0.0f}, Case{3, false, 1, 3, 0.0f},
                          Case{4, false, 1, 4, -320.0f}, Case{7, false, 1, 7, -320.0f}, Case{8, false, 8, 1, 0.0f},
                          Case{28, true, 22, 7, -320.0f}}) {
        const auto strip = RureziSettlementRules::AttendanceStrip(c.day, 28, c.complete);
        // Stops the test on a wrong size, because front() and back() on an empty strip would be
        // undefined behaviour.
        ASSERT_EQ(strip.size(), 7u);
        EXPECT_EQ(strip.front().Day, c.first) << c.day;
        EXPECT_EQ(strip.back().Day, c.first + 6) << c.day;
        EXPECT_EQ(std::ranges::count(strip, true, &RureziSettlementRules::StripDay::Received), c.received) << c.day;
        EXPECT_EQ(RureziSettlementRules::AttendanceStripX(c.day), c.x) << c.day;
    }
}

// Holds the demiurge page of a freshly created window, starting with no demiurge picked.
struct SettlementContract : UITest {
    SettlementContract() {
        // The pick lives in the player's static state and decides which view the page opens with,
        // so it is cleared before the window exists.
        CPlayer::RureziSettlement().m_nSelectDemiCharacterID = 0;
        const Handle<Node> window =
            Instantiate("CUIRureziSettlementMain", CUIRoot::Instance()->RootRectTransform->GetNode());
        Page = window->GetComponentInChildren<CUIRureziSettlementDemiurge>(true);
    }
    // Clears the pick again even when a test stops halfway, since the player state outlives the
    // fixture.
    ~SettlementContract() override { CPlayer::RureziSettlement().m_nSelectDemiCharacterID = 0; }

    // Reads the node's own active flag, not that of its parents. The name must exist under the
    // page, as the lookup result is used unchecked.
    bool Shown(std::string_view name) const { return Page->GetNode()->FindByName(name)->IsActive(); }

    Handle<CUIRureziSettlementDemiurge> Page;
};

// The demiurge picked is the settlement's at once, before the contract goes to the server; the contract survives
// the page closing, and dropping it takes the pick back.
TEST_F(SettlementContract, APickedDemiurgeIsTheSettlementsUntilTheContractIsDropped) {
    // With the pick at 0 the page opens on the choice. Selecting a slot and confirming are
    // separate steps, and the stored id is checked after the confirm.
    Page->Open();
    ASSERT_TRUE(Shown("ChoiceView"));
    Page->OnClickDemiSelectSlot(1);
    Page->OnClickSelectConfirm();
    EXPECT_EQ(CPlayer::RureziSettlement().m_nSelectDemiCharacterID, 2400015);
    // Reopening makes the page choose its view from the stored pick again, so a view that merely
    // stayed active from before is not enough to pass.
    Page->Close();
    Page->Open();
    EXPECT_TRUE(Shown("ContractView") && !Shown("ChoiceView") && !Shown("ContractedView"));
    EXPECT_NE(Page->GetNode()->FindByName("ContractName")->GetComponent<Text>()->GetText(), "[-]");
    // Cancelling writes 0 back and swaps the views in the same call, with no reopening needed.
    Page->OnClickSelectCancel();
    EXPECT_EQ(CPlayer::RureziSettlement().m_nSelectDemiCharacterID, 0);
    EXPECT_TRUE(Shown("ChoiceView") && !Shown("ContractView"));
}

// Tab indexes are zero-based while the sub types count from one: 0 is DAY1 and 4 is DAY5. An index
// on either side of that range, such as -1 or 5, gives NONE instead of a neighbouring day.
TEST(Settlement, TheFirstFiveDayTabsHaveTheirOwnMissions) {
    EXPECT_EQ(RureziSettlementRules::DaySubType(0), MISSION_CATEGORY_SUB_TYPE::DAY1);
    EXPECT_EQ(RureziSettlementRules::DaySubType(4), MISSION_CATEGORY_SUB_TYPE::DAY5);
    EXPECT_EQ(RureziSettlementRules::DaySubType(5), MISSION_CATEGORY_SUB_TYPE::NONE);
    EXPECT_EQ(RureziSettlementRules::DaySubType(-1), MISSION_CATEGORY_SUB_TYPE::NONE);
}

/// The sample tables loaded.
struct SettlementMissionRows : UITest {};

TEST_F(SettlementMissionRows, TheFinalMissionIsTheOneTaskOfItsTypeOrNone) {
    const auto task = [](int id) {
        return MakeShared<CMissionTaskData>(MissionTables::Instance().GetMissionTaskTemplet(id));
    };
    using enum CONTENT_TASK_TYPE;
    // The last two are separate task objects built from one template, so they share a type without
    // being the same task. That makes the duplicate case below.
    const auto level = task(9700401), final = task(9700421), another = task(9700421);
    ASSERT_EQ(final->MissionTaskType(), CTT_RETURN_USER_MISSION_ALL_COMPLETE);
    // The task handed in must itself come back, not merely one with an equal id.
    EXPECT_EQ(RureziSettlementRules::SingleTaskOfType({level, final}, CTT_RETURN_USER_MISSION_ALL_COMPLETE), final);
    EXPECT_FALSE(RureziSettlementRules::SingleTaskOfType({final, level, another}, CTT_RETURN_USER_MISSION_ALL_COMPLETE))
        << "two final tasks: none is the final one";
    EXPECT_FALSE(RureziSettlementRules::SingleTaskOfType({level}, CTT_RETURN_USER_MISSION_ALL_COMPLETE));
}

/// The new players' mission page of a settlement window, on the sample missions, for a player on her second day.
struct SettlementMissionPage : UITest {
    // Mission data is initialized and both clocks are set before the window is created, so its
    // pages start from a known list and day.
    SettlementMissionPage() {
        CMissionManager::Instance().Initialize();
        // Only thirteen hours lie between creation and now, yet the player is on her second day:
        // the count follows the change of date, not full periods of 24 hours.
        CPlayer::SetServerTime(DateTime(2030, 5, 6, 12, 0, 0));
        CPlayer::SetCreateTime(DateTime(2030, 5, 5, 23, 0, 0));
        Window = Instantiate("CUIRureziSettlementMain", CUIRoot::Instance()->RootRectTransform->GetNode());
        Page = Window->FindByName("MissionPage")->GetComponent<CUIRureziSettlementMission>();
        Step(2);  // the window's own first page shows first
    }
    // Returns the manager's own list by reference, so erasing from it or editing a task changes
    // what the page draws at its next Open. It needs the manager initialized, which the
    // constructor does.
    static MissionTasks& Tasks() {
        return CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_NEW_USER)->MissionTaskList;
    }
    // Hands out the live task, not a copy, or nullptr when no task has the id. Callers assert on
    // the result before they write a status.
    static Shared<CMissionTaskData> Task(int id) {
        for (const auto& task : Tasks())
            if (task->MissionTaskID() == id) return task;
        return nullptr;
    }
    // Reads the ids from the list's cell data, in display order, so rows scrolled out of view
    // count too. Call it after the page has been opened and has filled the list.
    std::vector<int> Listed() const {
        std::vector<int> ids;
        const auto list = Window->FindByName("MissionPage")->FindByName("MissionList");
        for (const auto& task : *list->GetComponent<CUIMissionListScrollView>()->CellData())
            ids.push_back(task->MissionTaskID());
        return ids;
    }
    // Takes the parents into account: a node that is active itself but sits under a hidden one
    // counts as not shown.
    bool Shown(std::string_view name) const { return Page->GetNode()->FindByName(name)->IsActiveInTree(); }

    Handle<Node> Window;
    Handle<CUIRureziSettlementMission> Page;
};

TEST_F(SettlementMissionPage, TheDaysOpenOneADayAndALockedOneSaysHowLongToWait) {
    // The lock checks below rest on this day count, so a wrong clock setup stops here instead of
    // showing up as wrong locks.
    ASSERT_EQ(CPlayer::CreateDayCount(), 2);
    Page->Open();
    // On day 2 the locks of days 1 and 2 are off and those of days 3 to 5 are on.
    for (int day = 1; day <= 5; ++day)
        EXPECT_EQ(Page->GetNode()->FindByName(Format("Day{0}", day))->FindByName("DayLock")->IsActive(), day > 2)
            << "day " << day;
    EXPECT_EQ(Listed(), (std::vector<int>{9700401, 9700402})) << "the first day, without its day-complete task";
    EXPECT_TRUE(Shown("DayComplete"));

    // Index 3 is the fourth day's tab. On the second day that leaves 4 - 2 = 2 days to wait, and
    // the refused click keeps the current tab at 0.
    Page->OnClickMissionTab(3);
    EXPECT_EQ(Page->CurrentTab(), 0);
    Play({"expect CUIMessageBox \"These missions open in 2 day(s).\""});
    // Index 1 is day 2, already open, so both the tab and the list change.
    Page->OnClickMissionTab(1);
    EXPECT_EQ(Page->CurrentTab(), 1);
    EXPECT_EQ(Listed(), std::vector<int>{9700403});
}

// On her seventh day every tab is open; a day whose completion task is missing shows no completion row, and without a
// final task the bar goes while its buttons stay as they were.
TEST_F(SettlementMissionPage, ASeventhDayOpensEveryTabAndMissingTasksHideTheirRows) {
    // The creation date, May 5, counts as day 1, which makes May 11 day 7.
    CPlayer::SetServerTime(DateTime(2030, 5, 11, 12, 0, 0));
    ASSERT_EQ(CPlayer::CreateDayCount(), 7);
    // Takes out the second day's completion task, 9700412, and the final task, 9700421. This has
    // to come before Open, which draws from the list.
    std::erase_if(
        Tasks(), [](const auto& task) { return task->MissionTaskID() == 9700412 || task->MissionTaskID() == 9700421; });
    Page->Open();
    for (int day = 1; day <= 5; ++day)
        EXPECT_FALSE(Page->GetNode()->FindByName(Format("Day{0}", day))->FindByName("DayLock")->IsActive())
            << "day " << day;
    EXPECT_FALSE(Shown("AllGauge") || Shown("AllCount"));
    EXPECT_TRUE(Shown("AllReward")) << "the reward button keeps its last state";

    // The fifth day still has its completion task, so the row is shown first. Going to the second
    // day afterwards proves that the row is actively hidden and not just left as it was.
    Page->OnClickMissionTab(4);
    EXPECT_EQ(Page->CurrentTab(), 4);
    EXPECT_EQ(Listed(), std::vector<int>{9700406});
    EXPECT_TRUE(Shown("DayComplete"));
    Page->OnClickMissionTab(1);
    EXPECT_EQ(Listed(), std::vector<int>{9700403});
    EXPECT_FALSE(Shown("DayComplete"));
}

TEST_F(SettlementMissionPage, TheFinalMissionsBarShowsItsProgressUncappedAndItsButtonsFollowItsStatus) {
    // Fetched once and changed in every round below; the page reads the same object.
    const auto final = Task(9700421);
    ASSERT_TRUE(final);
    using enum MISSION_TASK_STATUS;
    struct Case {
        MISSION_TASK_STATUS status;
        int64_t value;
        std::string text;
        bool reward, interactable, done;
    };
    // The goal is 5. A value of 7 is written as 7/5 and not cut to 5/5. The reward button is
    // visible but dead while in progress, live once completed, and replaced by the done mark after
    // the claim.
    for (const Case& c :
         {Case{MST_PROGRESS, 2, "2/5", true, false, false}, Case{MST_COMPLETED, 7, "7/5", true, true, false},
          Case{MST_DONE, 5, "5/5", false, false, true}}) {
        final->TaskStatus = c.status;
        final->CurrentValue = c.value;
        // Open is called again on a page that is already open, and has to redraw it from the
        // changed task.
        Page->Open();
        EXPECT_EQ(Window->FindByName("AllCount")->GetComponent<Text>()->GetText(), c.text);
        EXPECT_EQ(Page->GetNode()->FindByName("AllReward")->IsActive(), c.reward) << c.text;
        EXPECT_EQ(Page->GetNode()->FindByName("AllReward")->GetComponent<CUIButton>()->Interactable(), c.interactable)
            << c.text;
        EXPECT_EQ(Page->GetNode()->FindByName("AllDone")->IsActive(), c.done) << c.text;
    }
}

/// The same page, claiming through a scripted game service.
struct SettlementMissionClaim : SettlementMissionPage {
    // The base fixture has already built the window when this body runs, so the page exists before
    // the scripted service is connected. The login and the connected state are set here in place
    // of a real sign-in.
    SettlementMissionClaim() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
    }
    ScriptedService Service;
};

// Both rewards carry the type RT_TOTAL, so the choice between popup and presentation has to come
// from what the reward contains, not from its type.
TEST_F(SettlementMissionClaim, AHeroRewardIsPresentedInsteadOfThePopupAndItemsShowThePopup) {
    constexpr int64_t HeroUID = 880021;
    WSRewardData items;
    items.RewardType = REWARD_TYPE::RT_TOTAL;
    items.ItemList.push_back({.ItemID = 21001, .Quantity = 3});
    struct Case {
        WSRewardData reward;
        bool hero;
    };
    Page->Open();
    for (const Case& c : {Case{items, false}, Case{NewHeroReward(REWARD_TYPE::RT_TOTAL, HeroUID, 2000005), true}}) {
        const auto task = Task(9700401);
        ASSERT_TRUE(task);
        // Set in every round, because the first claim has already gone through on this same task
        // and may have left it in another state.
        task->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
        CWebRES_MissionTaskReward answer;
        answer.RewardList = std::vector<WSRewardData>{c.reward};
        Service.Answer("mission/taskReward", ToJson(answer));
        // Requests of the earlier round stay recorded, so the wait is for the count to grow.
        // Checking for any request at all would succeed at once in the second round.
        const size_t before = Service.Requests("mission/taskReward").size();
        Page->OnClickReward(task);
        ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/taskReward").size() > before; }));
        const auto sent = Service.Last("mission/taskReward");
        EXPECT_EQ(sent["Type"].AsInt64(), int(MISSION_CATEGORY_TYPE::MCT_NEW_USER));
        EXPECT_EQ(sent["TaskIDList"].AsArray()[0].AsInt64(), 9700401);
        if (c.hero) {
            Play({"wait CUIRecruitDirecting"});
            // Checked twice: while the presentation runs, and again two seconds after it is
            // skipped, which gives a late popup time to appear.
            EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
            Ui().GetUI<CUIRecruitDirecting>()->SkipDirecting();
            Play({"seconds 2"});
            EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << "a hero comes with no popup after its presentation";
        } else {
            // The popup must be closed and gone before the next round, since the hero case
            // requires that none is open.
            Play({"wait CUIRewardPopup", "expect CUIRewardPopup/Title \"" + GetML("SYS_MISSION_ACHIEVE_REWARD") + "\"",
                  "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
        }
    }
}

TEST_F(SettlementMissionClaim, TheFinalMissionsButtonClaimsTheFinalTask) {
    const auto final = Task(9700421);
    ASSERT_TRUE(final);
    // The status is set before Open, because the button becomes interactable when the page draws a
    // completed final task, and the tap below goes through the real button.
    final->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    // An empty answer is enough here: what matters is the task id sent, not the reward.
    Service.Answer("mission/taskReward", ToJson(CWebRES_MissionTaskReward{}));
    Page->Open();
    Play({"tap CUIRureziSettlementMain/MissionPage/AllReward"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("mission/taskReward").empty(); }));
    EXPECT_EQ(Service.Last("mission/taskReward")["TaskIDList"].AsArray()[0].AsInt64(), 9700421);
}

// The day's completion row is a mission cell of its own, outside the list: its button claims the task it shows.
TEST_F(SettlementMissionClaim, TheDaysCompletionRowClaimsItsOwnTask) {
    // The first Open binds the row to its task, which can then be read from the cell. The second
    // one, after the status change, redraws the row so that its Receive button can be tapped.
    Page->Open();
    const auto row = Page->GetNode()->FindByName("DayComplete")->GetComponent<CUIMissionListScrollCell>();
    ASSERT_TRUE(row && row->GetMissionTaskData());
    const auto dayComplete = row->GetMissionTaskData();
    dayComplete->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    Service.Answer("mission/taskReward", ToJson(CWebRES_MissionTaskReward{}));
    Page->Open();
    Play({"tap CUIRureziSettlementMain/MissionPage/DayComplete/Receive"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("mission/taskReward").empty(); }));
    EXPECT_EQ(Service.Last("mission/taskReward")["TaskIDList"].AsArray()[0].AsInt64(), dayComplete->MissionTaskID());
}

/// The heritage page of a settlement window, with a scripted game service.
struct SettlementEquipPage : UITest {
    // Here the service is connected before the window is created, so whatever the window sends
    // while starting up already meets the script.
    SettlementEquipPage() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Window = Instantiate("CUIRureziSettlementMain", CUIRoot::Instance()->RootRectTransform->GetNode());
        Page = Window->FindByName("EquipPage")->GetComponent<CUIRureziSettlementEquip>();
        Step(2);
    }
    // The step list belongs to a singleton manager. Emptying it keeps these hand-made tasks out of
    // later tests.
    ~SettlementEquipPage() override { Heritage()->MissionTaskList.clear(); }
    // Gives the manager's own mission data, so a list assigned through it is the one the page
    // reads.
    static Shared<CMissionData>& Heritage() {
        return CRureziSettlementMissionManager::Instance().m_HeritageMissionData;
    }
    std::string TextOf(std::string_view name) const {
        return Page->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    ScriptedService Service;
    Handle<Node> Window;
    Handle<CUIRureziSettlementEquip> Page;
};

TEST_F(SettlementEquipPage, ACompletedStepIsTurnedIntoPicksBeforeThePageShowsThem) {
    // Builds a step from its template with a fixed progress of 7; the status alone decides whether
    // the page has something to turn in.
    const auto step = [](int id, MISSION_TASK_STATUS status) {
        auto task = MakeShared<CMissionTaskData>(MissionTables::Instance().GetMissionTaskTemplet(id));
        task->TaskStatus = status;
        task->CurrentValue = 7;
        return task;
    };
    Heritage()->MissionTaskList = {step(9700201, MISSION_TASK_STATUS::MST_COMPLETED),
                                   step(9700202, MISSION_TASK_STATUS::MST_PROGRESS)};
    // The answer reports 1 pick held and 2 used. Earned is the sum, 1 + 2 = 3 of 4, while the pick
    // count shows the 1 still held.
    Service.Answer("mission/support/getHeritage",
                   R"({"EventSupportInfo":[{"EventType":8,"HeritageHaveCount":1,"HeritageUsedCount":2}],
                       "HeritageMissionTaskInfo":{"TaskGroupID":9700201,"TaskRank":2,"Type":0}})");
    Page->Open();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("mission/support/getHeritage").empty(); }));
    // A recorded request does not mean that its answer has been applied, so this waits for the
    // text itself to change before the exact checks.
    ASSERT_TRUE(StepUntil([&] { return TextOf("SlotCount").ends_with(" 3/4"); })) << TextOf("SlotCount");
    const auto sent = Service.Requests("mission/support/getHeritage");
    // One completed step leads to exactly one request, even after the page has redrawn from the
    // answer.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["EventType"].AsInt64(), 8);
    EXPECT_EQ(sent[0]["TaskGroupID"].AsInt64(), 9700201) << "the first task's group";
    EXPECT_EQ(TextOf("SlotCount"), "Heritage earned 3/4");
    EXPECT_EQ(TextOf("PickCount"), "x1");
    // The answer's rank goes to every step, which marks both of these taken: none is left in progress.
    for (const auto& task : Heritage()->MissionTaskList) EXPECT_EQ(task->CurrentRank, 2);
    // The dash stands where no step is in progress. With one in progress the same text shows its
    // value and goal, as 3/10 in the next test.
    EXPECT_EQ(TextOf("StaminaCount"), "-");
}

TEST_F(SettlementEquipPage, WithNoStepToTurnInThePageDrawsAtOnce) {
    // None held and four used still count as four earned, 0 + 4, so spending picks does not lower
    // the total.
    CPlayer::RureziSettlement().m_nHaveHeritageCount = 0;
    CPlayer::RureziSettlement().m_nUsedHeritageCount = 4;
    const auto step = MakeShared<CMissionTaskData>(MissionTables::Instance().GetMissionTaskTemplet(9700202));
    step->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    step->CurrentValue = 3;
    Heritage()->MissionTaskList = {step};
    // The texts are read right after Open with no stepping between, which proves that the drawing
    // does not wait for an answer.
    Page->Open();
    EXPECT_EQ(TextOf("SlotCount"), "Heritage earned 4/4");
    EXPECT_EQ(TextOf("StaminaCount"), "3/10");
    // Gives a few steps in which a stray request could go out before the recorded paths are
    // checked.
    Step(3);
    EXPECT_TRUE(Service.Paths().empty());
}

// The settlement's pick window reads the settlement's own rewards, taken list and picks, never the festival's: the
// taken reward goes last and cannot be picked, the picks stop at the picks held, a second tap unpicks, and the choice
// is sent in picking order. Without a pick held, confirming sends nothing.
TEST_F(SettlementEquipPage, ThePickWindowOffersTheRewardsLeftAndSendsThePicksInOrder) {
    // The settlement and the festival get different numbers on purpose. Reading the festival's
    // state by mistake would allow 5 picks instead of 2 and put 9700034 last instead of 9700031.
    auto& settlement = CPlayer::RureziSettlement();
    settlement.m_nHaveHeritageCount = 2;
    settlement.m_AlreadyGetRewardItemID = {9700031};
    CPlayer::Zivodo().m_nHaveHeritageCount = 5;
    CPlayer::Zivodo().m_AlreadyGetRewardItemID = {9700034};
    const auto window = Ui().GetUI<CUIZivodoHeritageOpenWindow>();
    int refreshed = 0;
    window->Open([&] { ++refreshed; }, EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    Step(3);
    const auto list = window->GetNode()->FindByName("Rewards")->GetComponent<CUIDisplayItemScrollView>();
    std::vector<int> order;
    for (const auto& item : *list->CellData()) order.push_back(item->m_nRewardID);
    EXPECT_EQ(order, (std::vector<int>{9700032, 9700033, 9700034, 9700031}));
    EXPECT_EQ(window->SelectMaxCount(), 2);
    // Looks the item up in the current cell data each time. The reward must be in the list,
    // because the search result is dereferenced without a check.
    const auto item = [&](int reward) {
        return *std::ranges::find(*list->CellData(), reward, &CUIDisplayItem::m_nRewardID);
    };
    window->OnClickScrollCell(item(9700031));
    EXPECT_EQ(window->PickedCount(), 0) << "taken";
    // Three taps with two picks held: 9700032 and 9700033 are taken and 9700034 is refused.
    for (const int reward : {9700032, 9700033, 9700034}) window->OnClickScrollCell(item(reward));
    EXPECT_EQ(window->PickedCount(), 2) << "no more than the picks held";
    // Unpicking 9700032 leaves 9700033 and frees a place, which 9700034 then fills. The order sent
    // is therefore 9700033, 9700034.
    window->OnClickScrollCell(item(9700032));
    window->OnClickScrollCell(item(9700034));
    Service.Answer("event/support/useHeritage", R"({"EventSupportInfo":[]})");
    window->OnClickConfirm();
    // The window closes itself once the answer is in, and the callback given to Open has then run
    // once.
    ASSERT_TRUE(StepUntil([&] { return !window->IsOpen; }));
    const auto sent = Service.Requests("event/support/useHeritage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["EventType"].AsInt64(), 8);
    const auto& ids = sent[0]["RewardIDList"].AsArray();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].AsInt64(), 9700033);
    EXPECT_EQ(ids[1].AsInt64(), 9700034);
    EXPECT_EQ(refreshed, 1);

    // With no picks held the same taps must leave the recorded count at 1, the request from the
    // first half. The steps after the confirm give a second request time to show up.
    settlement.m_nHaveHeritageCount = 0;
    window->Open({}, EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    Step(3);
    window->OnClickScrollCell(item(9700032));
    window->OnClickConfirm();
    Step(10);
    EXPECT_EQ(Service.Requests("event/support/useHeritage").size(), 1u) << "nothing to spend";
    window->CloseUI();
    // These lists and counts are static player state, so they are put back by hand for the tests
    // that follow.
    settlement.m_AlreadyGetRewardItemID.clear();
    CPlayer::Zivodo().m_nHaveHeritageCount = 0;
    CPlayer::Zivodo().m_AlreadyGetRewardItemID.clear();
}

// A reached stamina mission shows its claim and red dot; the claim asks for its group in the stamina category, the
// reward popup follows, and the window's stamina dot is redrawn from the answer.
TEST_F(SettlementEquipPage, AReachedStaminaMissionIsClaimedByItsGroupAndTheDotIsRedrawn) {
    // The content tasks are set up before the mission answer arrives, because that answer also
    // carries a content task's value.
    CContentTaskManager::Instance().Initialize();
    Service.Answer("mission/info", R"({"ContentTaskInfo":[{"ContentTaskID":2,"Value":60}],
        "TaskList":[{"Type":49,"TaskGroupID":9700501,"TaskRank":2},{"Type":49,"TaskGroupID":9700502,"TaskRank":1},
                    {"Type":49,"TaskGroupID":9700503,"TaskRank":1},{"Type":49,"TaskGroupID":9700504,"TaskRank":1},
                    {"Type":49,"TaskGroupID":9700505,"TaskRank":1}]})");
    // Sends a real mission info request, so the five stamina tasks reach the manager through its
    // normal answer handling.
    const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
    ASSERT_TRUE(StepUntil([&] { return info.IsDone(); }));
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_NEW_USER_STAMINA);
    ASSERT_EQ(tasks.size(), 5u);
    // The list is a copy, but its entries are the manager's shared tasks, so this write reaches
    // the page. Index 1 is the second slot, as slot names count from one.
    tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    const auto page = Window->FindByName("StaminaPage")->GetComponent<CUIRureziSettlementStamina>();
    page->Open(nullptr);
    const auto slot = [&](int n) { return Window->FindByName(Format("StaminaSlot{0}", n)); };
    // The answer put group 9700501 at rank 2 and the others at rank 1, which is why the first slot
    // is done without a claim.
    EXPECT_TRUE(slot(1)->FindByName("StaminaDone")->IsActive()) << "ranked past";
    EXPECT_TRUE(slot(2)->FindByName("StaminaClaim")->IsActive()) << "reached";
    EXPECT_TRUE(slot(2)->FindByName("StaminaRedDot")->IsActive());
    EXPECT_FALSE(slot(3)->FindByName("StaminaClaim")->IsActive()) << "not reached";

    Service.Answer("mission/complete", R"({"Point":0,"RewardList":[]})");
    Play({"tap StaminaSlot2/StaminaClaim"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/complete").size() == 1; }));
    const auto sent = Service.Last("mission/complete");
    EXPECT_EQ(sent["Type"].AsInt64(), 49);
    // The claim names the task group of the tapped slot, here the second one, and not a task id.
    EXPECT_EQ(sent["TaskGroupIDList"].AsArray().at(0).AsInt64(), 9700502);
    Play({"wait CUIRewardPopup"});
    EXPECT_FALSE(slot(2)->FindByName("StaminaClaim")->IsActive()) << "drawn again";
    EXPECT_TRUE(slot(2)->FindByName("StaminaDone")->IsActive());
    // The dot belongs to the window, not to the stamina page. Claiming the one reached mission has
    // to clear it as well as the slot's own button.
    EXPECT_FALSE(Window->FindByName("StaminaDot")->IsActive());
}

/// The settlement window of a new player on the local server.
struct SettlementWindow : OnlineUITest {
    // Puts the account into its state on the server before loading it, then sends the requests in
    // turn. Failures are reported with EXPECT, because the ASSERT macros return from the function
    // and cannot be used in a constructor.
    SettlementWindow() {
        Server.PutInState(CPlayer::UserUID(), "settlement-signed");
        LoadAccount();
        // What the lobby reads before it offers the settlement.
        EXPECT_TRUE(Send(CWebREQ_EventInfo()));
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo()));
        CWebREQ_EventSupportInit settlement;
        settlement.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        // Sent just when the settlement still asks for it; an account that is already set up skips
        // the request.
        if (CPlayer::RureziSettlement().NeedsInit()) EXPECT_TRUE(Send(settlement));
        EXPECT_TRUE(Send(CWebREQ_MissionInfo()));
        // The flag is shared with the detached routine, which may still be running when this
        // constructor stops waiting. A plain local variable could then be written after its
        // lifetime.
        const auto checked = std::make_shared<bool>();
        RunDetached(CheckAttendance(checked));
        EXPECT_TRUE(StepUntilReally([&] { return *checked; }));
        // Read again: the hub keeps the new players' board only for an account that has its track.
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo()));
        EXPECT_TRUE(CPlayer::RureziSettlement().IsEnable());
    }
    // Takes the pointer by value, so the coroutine frame keeps the flag alive. The flag is set
    // after the attendance check has finished, not when it starts.
    static Routine CheckAttendance(std::shared_ptr<bool> done) {
        co_await CPlayer::Attendance().CoCheckAttendance();
        *done = true;
    }
};

TEST_F(SettlementWindow, TodaysCheckInIsStampedOnceAndComingBackToItsTabShowsNoStampAgain) {
    // The mission page is asked for, but the check-in of the day is still open and ranks higher,
    // so the window lands on the attendance page.
    Ui().GetUI<CUIRureziSettlementMain>()->Open(int(SettlementPage::MISSION));
    Play({"wait CUIRureziSettlementMain/AttendPage", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim",
          "gone CUIRewardPopup", "seconds 1"});
    const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_NEW);
    ASSERT_TRUE(track);
    EXPECT_FALSE(track->CanAttendance());
    // The demiurge's own check-in of the day is stamped on its page.
    Play({"tap CUIRureziSettlementMain/DemiurgeTab", "wait CUIRureziSettlementMain/DemiurgePage",
          "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 1",
          "tap CUIRureziSettlementMain/AttendTab", "wait CUIRureziSettlementMain/AttendPage"});
    // Leaves plenty of steps for a repeated stamp to bring up its popup before its absence is
    // checked.
    Step(150);
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
    EXPECT_FALSE(track->IsReceiveReward);
    EXPECT_FALSE(CanReach("CUIRureziSettlementMain/AttendDot")) << "the check-in's tab never has a red dot";
}

// A new player's welcome buffs of the first week are the settlement's buff tab: only groups 49 to 52 are listed.
TEST_F(SettlementWindow, ANewPlayersWelcomeBuffsOpenTheBuffTab) {
    const auto groups = CBuffSystemManager::Instance().BuffGroupDatas();
    // A precondition: without group 49 among the player's buffs, the card count below would say
    // nothing about the welcome buffs.
    ASSERT_TRUE(std::ranges::any_of(groups, [](const auto& group) { return group && group->GroupID() == 49; }));
    Ui().GetUI<CUIRureziSettlementMain>()->Open(int(SettlementPage::BUFF));
    Play({"wait CUIRureziSettlementMain/AttendPage", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim",
          "gone CUIRewardPopup", "seconds 1", "tap CUIRureziSettlementMain/BuffTab",
          "wait CUIRureziSettlementMain/BuffPage", "seconds 0.5"});
    // Read after half a second on the tab, once its cells are laid out. Cells that are not active
    // in the tree are left out of the count.
    const auto cards = Ui().GetUI<CUIRureziSettlementMain>()
                           ->GetNode()
                           ->FindByName("BuffPage")
                           ->GetComponentsInChildren<CUIEventBuffInfoScrollCell>();
    EXPECT_EQ(std::ranges::count_if(cards, [](const auto& card) { return card->GetNode()->IsActiveInTree(); }), 2);
}

TEST_F(SettlementWindow, TheSettlementsEndWhileTheWindowIsOpenTellsItOnceAndLeavesTheWindow) {
    // The check-in and its popup are finished first, so that the message box awaited later comes
    // from the settlement's end.
    Ui().GetUI<CUIRureziSettlementMain>()->Open(int(SettlementPage::MISSION));
    Play({"wait CUIRureziSettlementMain/AttendPage", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim",
          "gone CUIRewardPopup", "seconds 1"});
    const DateTime end = CPlayer::RureziSettlement().GetEndDateTime();
    // The end must still lie ahead; otherwise moving the clock would not cross it while the window
    // is open.
    ASSERT_GT(end, CPlayer::ServerTime_RealTime());
    // Moves the clock one second past the end with the window open. The three further seconds of
    // play let a second message appear if the end were told again.
    CPlayer::SetServerTime(end + TimeSpan::FromSeconds(1));
    Play({"wait CUIMessageBox", "seconds 3"});
    // Searches every message box in the scene, not just the one on top, and counts the open ones,
    // so a duplicate hidden behind the first is found too.
    const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
    EXPECT_EQ(std::ranges::count_if(boxes, [](const auto& box) { return box->IsOpen; }), 1) << "the end is told once";
    Play({"expect CUIMessageBox \"" + GetML("SYS_RUREZI_SETTLEMENT_ENDDATE") + "\"", "tap CUIMessageBox/Yes",
          "gone CUIRureziSettlementMain"});
    // Once the end has passed, the remaining time is the label followed by a dash, not a zero or
    // negative duration.
    EXPECT_EQ(RureziSettlementRules::RemainTimeText(end), GetML("SYS_SHOP_DAY_LEFT") + " -");
}

}  // namespace
