/*
 * Checks the mission side of the event hub: the rules for gauges, prices and claims, and the pages
 * that show demiurge, raid, area-clear, attendance, time reward and weekly missions. The rule
 * tests work on tables of values or on tasks built straight from the mission tables. The page
 * tests fill the mission managers, either directly or through a scripted answer to a mission
 * request, then open a page, tap its buttons and read back the request that was sent. The managers
 * outlast a test and the pages draw from them, so a change to a task shows once the page is opened
 * or redrawn.
 */
#include "base/format.h"
#include "base/json.h"
#include "data/events/event_records.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "data/table_test.h"
#include "engine/scene/node.h"
#include "engine/services/device.h"
#include "engine/services/reporting.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/events/event_demiurge_mission.h"
#include "ui/events/event_mission_pages.h"
#include "ui/events/event_pages.h"
#include "ui/events/event_raid_mission.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/window_part.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/missions/mission_main.h"
#include "ui/new_hero_reward.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

// Each of the first three steps is worth 0.13 / 3, and the goals after the third share the other
// 0.87. Step 4 of 5 is therefore 0.13 + 0.87 / 2 = 0.565. A progress of -1 fills the gauge, and so
// does reaching a last goal of 3, where no further steps are left to share the remainder.
TEST(EventMissionRules, TheDailyGaugeGivesTheFirstThreeStepsThirteenPercentAndTheRestTheRemainder) {
    struct Case {
        int progress, lastGoal;
        float gauge;
    };
    for (const Case c : {Case{-1, 5, 1.0f}, Case{0, 5, 0.0f}, Case{1, 5, 0.0433333f}, Case{2, 5, 0.0866667f},
                         Case{3, 5, 0.13f}, Case{4, 5, 0.565f}, Case{5, 5, 1.0f}, Case{3, 3, 1.0f}}) {
        EXPECT_NEAR(EventMissionRules::DailyGauge(c.progress, c.lastGoal), c.gauge, 1e-5f)
            << c.progress << " of " << c.lastGoal;
    }
}

// The price is cut by the share already cleared, and a fraction goes against the player: one of
// three at 500 leaves 333.33, and 334 is asked. With no missions at all the full price stands, so
// a total of 0 must not be divided by.
TEST(DemiurgeMissionPage, TheCompletionPriceFallsWithTheShareOfMissionsCleared) {
    struct Case {
        int64_t price;
        int cleared, total;
        int64_t asked;
    };
    for (const Case c :
         {Case{100, 2, 5, 60}, Case{100, 0, 5, 100}, Case{100, 5, 5, 0}, Case{500, 1, 3, 334}, Case{100, 0, 0, 100}}) {
        EXPECT_EQ(DemiurgeMissionPage::CompletePrice(c.price, c.cleared, c.total), c.asked)
            << c.cleared << " of " << c.total << " at " << c.price;
    }
}

/// The sample's five demiurge missions in their slots, on the hub's demiurge page.
struct DemiurgeMissionSlots : UITest {
    // The manager is shared, so it is cleared before the five missions are put in slots 0 to 4.
    // The page is made afterwards and stays unopened until a test has set the tasks up.
    DemiurgeMissionSlots() {
        Data().Clear();
        Data().InitDemiurgeTaskList({9140001, 9140002, 9140003, 9140004, 9140005});
        MakePart(Page, "CUIEventDemiMissionItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    }
    // The page is destroyed first and the manager released after it. The handle is checked because
    // it may be empty if the page could not be made.
    ~DemiurgeMissionSlots() override {
        if (Page) Page->GetNode()->Destroy();
        CDemiurgeMissionManager::Instance().Release();
    }
    static CDemiurgeMissionData& Data() { return CDemiurgeMissionManager::Instance().GetMissionData(); }
    // Slots count from 0 here while the page's nodes count from 1, so Task(0) is the mission shown
    // in DemiMission1.
    static Shared<CMissionTaskData> Task(int slot) { return Data().MissionTaskDic.ValueOr(slot); }
    /// The rank past the task's own: its reward has been taken.
    static void Rewarded(int slot) { Task(slot)->SetRank(Task(slot)->Templet->TaskGroupRank + 1); }
    // The slot must exist on the page, but the part may be absent, and Shown below relies on
    // getting an empty handle for it.
    Handle<Node> Part(std::string_view slot, std::string_view part) const {
        return Page->GetNode()->FindByName(slot)->FindByName(part);
    }
    // A part that the slot does not have counts as not shown, so one check covers both the mission
    // slots and the all-clear slot.
    bool Shown(std::string_view slot, std::string_view part) const {
        const auto node = Part(slot, part);
        return node && node->IsActive();
    }
    Handle<CUIEventDemiMissionItem> Page;
};

// A reached mission offers its claim; a paid one its mark; the shortcut stays only for one under way whose reward has
// not been taken, usable when the mission names a destination. The count never passes the goal.
TEST_F(DemiurgeMissionSlots, ASlotShowsItsClaimItsMarkAndItsShortcutOnlyWhileUnderWayAndUnpaid) {
    using enum MISSION_TASK_STATUS;
    ASSERT_TRUE(Page);
    Task(0)->TaskStatus = MST_COMPLETED;
    Rewarded(1);
    Rewarded(2);
    Task(2)->TaskStatus = MST_PROGRESS;  // paid, while its count still runs
    Task(3)->TaskStatus = MST_PROGRESS;
    // The count is set past the goal of 30 while the mission still runs, and the name below must
    // read 30/30 and not 40/30.
    Task(3)->CurrentValue = 40;
    Task(4)->TaskStatus = MST_PROGRESS;
    Page->Open({});
    struct Case {
        const char* slot;
        bool claim, done, move;
    };
    // The third slot is the odd one: its reward is taken, so the shortcut is gone, but its count
    // still runs, so the done mark stays off and nothing is shown.
    for (const Case c : {Case{"DemiMission1", true, false, false}, Case{"DemiMission2", false, true, false},
                         Case{"DemiMission3", false, false, false}, Case{"DemiMission4", false, false, true},
                         Case{"DemiMission5", false, false, true}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(Shown(c.slot, "DemiMissionClaim"), c.claim);
        // The red dot goes with the claim button in each of the five slots.
        EXPECT_EQ(Shown(c.slot, "DemiMissionDot"), c.claim);
        EXPECT_EQ(Shown(c.slot, "DemiMissionDone"), c.done);
        EXPECT_EQ(Shown(c.slot, "DemiMissionMove"), c.move);
        EXPECT_FALSE(Shown(c.slot, "DemiMissionCompleteAll"));
    }
    // Missions 4 and 5 are both under way and both show the shortcut. Whether it can be pressed
    // depends on the mission's destination, which the fifth does not have.
    EXPECT_TRUE(Part("DemiMission4", "DemiMissionMove")->GetComponent<CUIButton>()->IsInteractable());
    EXPECT_FALSE(Part("DemiMission5", "DemiMissionMove")->GetComponent<CUIButton>()->IsInteractable())
        << "the mission names no destination";
    EXPECT_EQ(Part("DemiMission4", "DemiMissionName")->GetComponent<Text>()->GetText(),
              Format("{0} (30/30)", Task(3)->MissionName()));
}

// Until every reward is taken the slot sells the completion; then it offers the reward for clearing all, and marks it
// once taken.
TEST_F(DemiurgeMissionSlots, TheAllClearSlotSellsTheRestThenOffersItsRewardAndMarksItTaken) {
    ASSERT_TRUE(Page);
    // Reads the label anew on each call, so it follows the page as it is redrawn.
    const auto title = [&] { return Part("DemiMissionAll", "DemiMissionAllName")->GetComponent<Text>()->GetText(); };
    // Four of the five rewards are taken, which leaves one mission to sell and gives the 4/5 in
    // the title.
    for (int slot = 0; slot < 4; ++slot) Rewarded(slot);
    Page->Open({});
    EXPECT_TRUE(Shown("DemiMissionAll", "DemiMissionAllCompleteAll"));
    EXPECT_FALSE(Shown("DemiMissionAll", "DemiMissionAllClaim"));
    EXPECT_EQ(title(), Format("{0} 4/5", GetML("SYS_MISSION_ALL_CLEAR_CONDITION")));

    Rewarded(4);
    // The tasks are changed behind the page's back, so the page has to set up its slots again
    // before its look is checked.
    Page->InitSlots();
    EXPECT_FALSE(Shown("DemiMissionAll", "DemiMissionAllCompleteAll"));
    EXPECT_TRUE(Shown("DemiMissionAll", "DemiMissionAllClaim"));
    EXPECT_TRUE(Shown("DemiMissionAll", "DemiMissionAllDot"));
    EXPECT_FALSE(Shown("DemiMissionAll", "DemiMissionAllDone"));

    // The reward for clearing all is recorded apart from the five missions: they were all paid
    // before this call, and only now does the slot change from claim to done.
    Data().SetAllClearReward();
    Page->InitSlots();
    EXPECT_FALSE(Shown("DemiMissionAll", "DemiMissionAllClaim"));
    EXPECT_FALSE(Shown("DemiMissionAll", "DemiMissionAllDot"));
    EXPECT_TRUE(Shown("DemiMissionAll", "DemiMissionAllDone"));
}

// A slot's change button asks for that mission's change at the change's price; the all-clear slot's asks for the
// completion at the price less the share of the missions reached (two of five: 500 - 200).
TEST_F(DemiurgeMissionSlots, TheChangeButtonChangesItsMissionAndTheAllClearSlotsSellsTheCompletion) {
    using enum MISSION_TASK_STATUS;
    ASSERT_TRUE(Page);
    Task(0)->TaskStatus = MST_COMPLETED;
    Task(1)->TaskStatus = MST_COMPLETED;
    // The other three missions are put under way, so just the first two count toward the lower
    // price.
    for (int slot = 2; slot < 5; ++slot) Task(slot)->TaskStatus = MST_PROGRESS;
    Page->Open({});
    // The answer is No, so the question and its price are checked while the mission itself stays
    // as it is for the next step.
    Play({"tap DemiMission3/DemiMissionChange", "wait CUIMessageBox",
          "expect CUIMessageBox \"" + GetML("SYS_MISSION_CHANGE_CONFIRM") + "\"", "expect CUIMessageBox/m_PriceText 50",
          "tap CUIMessageBox/No", "gone CUIMessageBox"});
    // The full price of 500 less two fifths gives the 300 expected here, the same sum that
    // CompletePrice does.
    Play({"tap DemiMissionAll/DemiMissionAllCompleteAll", "wait CUIMessageBox",
          "expect CUIMessageBox \"" + GetML("SYS_MISSION_ALL_CLEAR_CONFIRM") + "\"",
          "expect CUIMessageBox/m_PriceText 300", "tap CUIMessageBox/No", "gone CUIMessageBox"});
}

/// The sample event's clear-count rewards, ranks 1 to 3, each reached.
struct ClearCountGroup : UITest {
    // The tasks are new objects made from the table's rows and are not handed to the mission
    // manager, so a test can change their state freely and pass the list straight to the rules.
    ClearCountGroup() {
        for (const auto row :
             MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE)) {
            auto task = MakeShared<CMissionTaskData>(row);
            task->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
            tasks.push_back(task);
        }
    }
    MissionTasks tasks;
};

// The claim gathers the steps from the first up to the tapped one and leaves out those that are
// not waiting for their reward. A tap on the second step does not take the third, although that
// one is reached as well.
TEST_F(ClearCountGroup, OneTapClaimsEveryClaimableStepUpToTheOneTapped) {
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(EventMissionRules::ClearCountClaim(tasks, *tasks[2]), (std::vector<int>{9000011, 9000012, 9000013}));
    EXPECT_EQ(EventMissionRules::ClearCountClaim(tasks, *tasks[1]), (std::vector<int>{9000011, 9000012}));
    tasks[0]->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    tasks[2]->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    // The first step is already paid and the tapped third is still running, so the request holds
    // the middle one alone.
    EXPECT_EQ(EventMissionRules::ClearCountClaim(tasks, *tasks[2]), (std::vector<int>{9000012}));
}

// With nothing running the page shows the target of the last task, as if the whole count had been
// reached. With two running, the later one decides: 7 is shown and not 3.
TEST_F(ClearCountGroup, TheCountPageShowsTheLastRunningTasksValueElseTheLastTarget) {
    EXPECT_EQ(CUIEventUseAsset::CurrentCount(tasks), tasks.back()->Templet->Value) << "nothing running";
    tasks[0]->TaskStatus = tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    tasks[0]->CurrentValue = 3;
    tasks[1]->CurrentValue = 7;
    EXPECT_EQ(CUIEventUseAsset::CurrentCount(tasks), 7);
}

// When no task runs the progress is -1, the value that DailyGauge above draws as a full gauge. A
// reached task and a paid one count alike as not running.
TEST_F(ClearCountGroup, TheDailyProgressIsThatOfTheLastTaskStillRunning) {
    tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    tasks[1]->CurrentValue = 7;
    EXPECT_EQ(EventMissionRules::DailyProgress(tasks), 7);
    tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    EXPECT_EQ(EventMissionRules::DailyProgress(tasks), -1);
}

// The category picks the list of completion missions and the task type picks entries within it, so
// both have to belong to the same raid for a lookup to find anything.
TEST(RaidMissionRules, EachRaidHasItsOwnCompletionMissionsAndTaskType) {
    using enum MISSION_CATEGORY_TYPE;
    EXPECT_EQ(RaidMissionRules::CompleteCategory(MCT_EVENT_RAID_1), MCT_EVENT_RAID_1_COMPLETE);
    EXPECT_EQ(RaidMissionRules::CompleteCategory(MCT_EVENT_RAID_2), MCT_EVENT_RAID_2_COMPLETE);
    EXPECT_EQ(RaidMissionRules::CompleteTaskType(MCT_EVENT_RAID_1), CONTENT_TASK_TYPE::CTT_RAID1_EVENT_COMPLETE);
    EXPECT_EQ(RaidMissionRules::CompleteTaskType(MCT_EVENT_RAID_2), CONTENT_TASK_TYPE::CTT_RAID2_EVENT_COMPLETE);
}

/// The sample raid 1 completion missions: one all-clear task for each of earth, water and fire, and each one's five
/// step completions. The missions window reads the server's counts again as it opens.
struct RaidCompletions : LobbyUITest {
    // The tasks come straight from the tables and serve as a reference for ids and rewards. The
    // window itself works with the mission manager's own tasks, which the tests set up separately.
    RaidCompletions() {
        for (const auto row :
             MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1_COMPLETE))
            tasks.push_back(MakeShared<CMissionTaskData>(row));
    }
    MissionTasks tasks;
};

TEST_F(RaidCompletions, TheAllClearTaskOfADungeonTypeIsFoundByTypeTaskTypeAndStepZero) {
    using enum CONTENT_TASK_TYPE;
    // Three all-clear tasks and three times five step completions make 18.
    ASSERT_EQ(tasks.size(), 18u);
    // Step 0 asks for the all-clear task and 1 to 5 for the step completions, so one function
    // serves both. The number 302 is the dungeon type for water.
    const auto water = RaidMissionRules::StepCompleteTask(tasks, 302, CTT_RAID1_EVENT_COMPLETE, 0);
    ASSERT_TRUE(water);
    EXPECT_EQ(water->MissionTaskID(), 9000072);
    const auto waterStep = RaidMissionRules::StepCompleteTask(tasks, 302, CTT_RAID1_EVENT_COMPLETE, 1);
    ASSERT_TRUE(waterStep);
    EXPECT_EQ(waterStep->MissionTaskID(), 9000141);
    // Each of these three lookups has one argument that matches nothing: a step past the fifth,
    // the other raid's task type, and a dungeon type the raid does not have. All give an empty
    // handle.
    EXPECT_FALSE(RaidMissionRules::StepCompleteTask(tasks, 302, CTT_RAID1_EVENT_COMPLETE, 6));
    EXPECT_FALSE(RaidMissionRules::StepCompleteTask(tasks, 302, CTT_RAID2_EVENT_COMPLETE, 0));
    EXPECT_FALSE(RaidMissionRules::StepCompleteTask(tasks, 304, CTT_RAID1_EVENT_COMPLETE, 0));
}

TEST_F(RaidCompletions, TheMissionsWindowOpensOnThePendingStepAndLocksTheStepsAfterIt) {
    using enum MISSION_CATEGORY_TYPE;
    CMissionManager& missions = CMissionManager::Instance();
    const auto window = Ui().GetUI<CUIEventRaidMission>();
    // The step's node and its lock exist for all five steps, so the lookups are followed without a
    // check.
    const auto locked = [&](int step) {
        return window->GetNode()->FindByName(Format("Step{0}", step))->FindByName("StepLock")->IsActive();
    };
    // Rank r of earth's step chain: the steps before r have paid; rank 6 is past the last one.
    for (const int rank : {1, 3, 6}) {
        // Drops the rank left by the round before.
        missions.Initialize();
        CWebRES_MissionInfo info;
        info.TaskList.push_back({9000121, int16_t(rank), MCT_EVENT_RAID_1_COMPLETE});
        missions.SetTaskInfo(info);
        // The same ranks are given to the manager and to the service, since the window asks the
        // service again as it opens and would otherwise replace what was set here.
        Service.Answer("mission/info", ToJson(info));
        window->Open(MCT_EVENT_RAID_1);
        Step(3);
        // No all-clear rank is sent for earth, so its hero is still to win and the window stays on
        // the first dungeon type.
        EXPECT_EQ(window->DungeonType(), 301);
        EXPECT_EQ(window->SelectedStep(), std::min(rank, 5)) << rank;
        for (int step = 1; step <= 5; ++step) EXPECT_EQ(locked(step), step > rank) << rank << " " << step;
        window->CloseUI();
    }
}

TEST_F(RaidCompletions, TheMissionsWindowOpensOnTheFirstDungeonTypeWhoseHeroIsStillToWin) {
    using enum MISSION_CATEGORY_TYPE;
    CMissionManager& missions = CMissionManager::Instance();
    const auto window = Ui().GetUI<CUIEventRaidMission>();
    // The ranks of the all-clear tasks of earth, water and fire: 2 has paid its hero, 1 is still being played.
    struct Case {
        int16_t earth, water, fire;
        int opensOn;
    };
    // The window looks through earth, water and fire in that order for the first hero not yet
    // paid. With water paid and earth not, it opens on earth. When all three are paid nothing is
    // left to look for, and it falls back to earth, 301.
    for (const Case c : {Case{2, 1, 1, 302}, Case{2, 2, 1, 303}, Case{1, 2, 1, 301}, Case{2, 2, 2, 301}}) {
        missions.Initialize();
        CWebRES_MissionInfo info;
        info.TaskList.push_back({9000071, c.earth, MCT_EVENT_RAID_1_COMPLETE});
        info.TaskList.push_back({9000072, c.water, MCT_EVENT_RAID_1_COMPLETE});
        info.TaskList.push_back({9000073, c.fire, MCT_EVENT_RAID_1_COMPLETE});
        missions.SetTaskInfo(info);
        // The window refreshes its missions as it opens, so the service has to answer with the
        // same ranks.
        Service.Answer("mission/info", ToJson(info));
        window->Open(MCT_EVENT_RAID_1);
        Step(3);
        EXPECT_EQ(window->DungeonType(), c.opensOn) << c.earth << c.water << c.fire;
        // The window is closed so that the next round opens it anew and it picks its dungeon type
        // again.
        window->CloseUI();
    }
}

TEST_F(RaidCompletions, TheFirstRaidOffersTheSecondOnceTheSecondRaidIsOpen) {
    CMissionManager::Instance().Initialize();
    // An empty answer is enough here: the link to the other raid does not depend on any mission's
    // rank.
    Service.Answer("mission/info", ToJson(CWebRES_MissionInfo{}));
    // The other raid is offered only when it is open, so the test first makes sure that the sample
    // player has it.
    ASSERT_TRUE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_RAID_B));
    const auto window = Ui().GetUI<CUIEventRaidMission>();
    window->Open(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1);
    Step(3);
    EXPECT_TRUE(window->GetNode()->FindByName("OtherRaid")->IsActive());
    // The window shows the first raid, but this title names the second, the one the button leads
    // to.
    EXPECT_EQ(window->GetNode()->FindByName("OtherRaidTitle")->GetComponent<Text>()->GetText(),
              GetML("SYS_MISSION_DMRAID_2_EVENT_TITLE"));
    window->CloseUI();
}

TEST_F(RaidCompletions, AStepMissionShowsTheCountOfEveryRewardButEquipment) {
    CMissionManager::Instance().Initialize();
    Service.Answer("mission/info", ToJson(CWebRES_MissionInfo{}));
    const auto window = Ui().GetUI<CUIEventRaidMission>();
    window->Open(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1);
    Step(3);
    Handle<CUIEventRaidMissionListScrollCell> row;
    // A cell may hold no mission yet, so that is checked before its id is read.
    for (const auto cell : window->GetNode()->GetComponentsInChildren<CUIEventRaidMissionListScrollCell>(false))
        if (cell->GetMissionTaskData() && cell->GetMissionTaskData()->MissionTaskID() == 9000102) row = cell;
    ASSERT_TRUE(row);
    // The automatic clear pays a weapon and three growth notes.
    std::map<int, std::string> counts;
    for (const auto slot : row->GetNode()->GetComponentsInChildren<CUIItemThumbnailSlot>(false)) {
        const auto quantity = slot->GetNode()->FindByName("m_QuantityText");
        ASSERT_TRUE(quantity);
        counts[slot->ItemTempleteID] = quantity->IsActive() ? quantity->GetComponent<Text>()->GetText() : "";
    }
    // The size is checked first because the lookups below would add an entry for an id that is not
    // there, and the empty text for the weapon would then pass by accident.
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[10201], "");
    EXPECT_EQ(counts[21001], "3");
    window->CloseUI();
}

TEST_F(RaidCompletions, AnAllClearRewardNamesItsHeroAndHowMany) {
    // Water's all-clear is the second task of the list. Its reward id leads to the hero and to how
    // many are given.
    const auto hero = RaidMissionRules::RewardCharacterOf(tasks[1]->Templet->RewardID);
    EXPECT_EQ(hero.ID, 2000005);
    EXPECT_EQ(hero.Count, 1);
    // A reward id of 0 gives a hero id of 0, which callers can read as no hero.
    EXPECT_EQ(RaidMissionRules::RewardCharacterOf(0).ID, 0);
}

TEST_F(RaidCompletions, AHeroWonOnAnAllClearIsPresentedBeforeTheRewardPopup) {
    CMissionManager::Instance().Initialize();
    Service.Answer("mission/info", ToJson(CWebRES_MissionInfo{}));
    const auto window = Ui().GetUI<CUIEventRaidMission>();
    window->Open(MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1);
    Step(3);
    // Water's all-clear pays its hero.
    constexpr int64_t HeroUID = 880001;
    CWebRES_MissionTaskReward answer;
    answer.RewardList = std::vector<WSRewardData>{NewHeroReward(REWARD_TYPE::RT_TOTAL, HeroUID, 2000005)};
    // The answer must be in place before the claim is made, since the claim sends its request at
    // once.
    Service.Answer("mission/taskReward", ToJson(answer));
    window->OnClickReward(tasks[1]);
    Play({"wait CUIRecruitDirecting"});
    // The hero is in the inventory as soon as the presentation starts, so it comes from the answer
    // and does not wait for the player to close anything.
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacter(HeroUID));
    EXPECT_EQ(Service.Last("mission/taskReward")["TaskIDList"].AsArray()[0].AsInt64(), tasks[1]->MissionTaskID());
    // The popup must not lie over the presentation; it comes up only after the presentation has
    // been skipped below.
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
    Ui().GetUI<CUIRecruitDirecting>()->SkipDirecting();
    Play({"wait CUIRewardPopup"});
    window->CloseUI();
}

TEST_F(RaidCompletions, TheHubPageMarksTheDoneDungeonTypeAndTheOnesBeingPlayed) {
    // Earth's hero has been taken; water and fire are still being played.
    CMissionManager& missions = CMissionManager::Instance();
    missions.Initialize();
    CWebRES_MissionInfo info;
    using enum MISSION_CATEGORY_TYPE;
    // Rank 2 is past the task's only rank and means the hero has been taken, while rank 1 is still
    // being played.
    info.TaskList.push_back({9000071, int16_t(2), MCT_EVENT_RAID_1_COMPLETE});
    info.TaskList.push_back({9000072, int16_t(1), MCT_EVENT_RAID_1_COMPLETE});
    info.TaskList.push_back({9000073, int16_t(1), MCT_EVENT_RAID_1_COMPLETE});
    missions.SetTaskInfo(info);

    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    // The hub makes an event's page when the event is first chosen.
    Handle<CUIEventRaidMissionItem> page;
    ASSERT_TRUE(MakePart(page, "CUIEventRaidMissionItem", hub->GetNode()));
    page->Open(MCT_EVENT_RAID_1);
    const auto root = page->GetNode();
    // The slot must exist, but a part it does not have counts as not shown.
    const auto shown = [&](std::string_view slot, std::string_view part) {
        const auto node = root->FindByName(slot)->FindByName(part);
        return node && node->IsActive();
    };
    EXPECT_TRUE(root->FindByName("RaidMission1")->IsActive());
    // The page holds a group for each raid and shows the one it was opened for.
    EXPECT_FALSE(root->FindByName("RaidMission2")->IsActive());
    EXPECT_TRUE(shown("RaidMission1Slot301", "RaidMissionDone"));
    // The taken hero's slot is dimmed as well as marked, and the playing mark is off.
    EXPECT_TRUE(shown("RaidMission1Slot301", "RaidMissionDim"));
    EXPECT_FALSE(shown("RaidMission1Slot301", "RaidMissionPlaying"));
    // The two other slots show the playing mark without the done mark, so the two marks exclude
    // each other in all three slots.
    for (const auto slot : {"RaidMission1Slot302", "RaidMission1Slot303"}) {
        EXPECT_TRUE(shown(slot, "RaidMissionPlaying")) << slot;
        EXPECT_FALSE(shown(slot, "RaidMissionDone")) << slot;
    }
}

using CBTMissionEndPopupTest = UITest;

// The survey button leaves the popup open: the close button is still there to be tapped
// afterwards.
TEST_F(CBTMissionEndPopupTest, TheSurveyButtonOpensTheSurveyPageAndCloseLeaves) {
    Ui().GetUI<CUICBTMissionEndPopup>()->OpenUI();
    Play({"wait CUICBTMissionEndPopup/EndSurvey", "tap CUICBTMissionEndPopup/EndSurvey"});
    EXPECT_THAT(GetSystem<LocalDevice>().Calls(), testing::Contains("OpenUrl " + GetML("SYS_SURVEY_ADDRESS")));
    Play({"tap CUICBTMissionEndPopup/EndClose", "gone CUICBTMissionEndPopup"});
}

/// The sample story-clear missions on a scripted service: the first area cleared, the others still to play.
struct AreaClearInfoRows : LobbyUITest {
    // The missions are loaded by a real request that the scripted service answers, so they pass
    // through the same handling as an answer from the server. The rows are made after that,
    // because SetInfo looks for a mission that must already be known.
    AreaClearInfoRows() {
        CContentTaskManager::Instance().Initialize();
        Service.Answer("mission/info", R"({"ContentTaskInfo":[{"ContentTaskID":9000011,"Value":1}],
            "TaskList":[{"Type":5,"TaskGroupID":9000021,"TaskRank":1},{"Type":5,"TaskGroupID":9000024,"TaskRank":1}]})");
        // The request is finished by the frames that Play runs, so its success can be asked for
        // only after the wait.
        const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
        const Handle<Node> root = CUIRoot::Instance()->RootRectTransform->GetNode();
        // One row for the cleared first area and one for the last, each named after its task so
        // that the scripts can address it.
        for (const int task : {9000021, 9000024}) {
            const Handle<Node> row = Instantiate("CUIAreaClearEventInfo", root);
            row->SetName("Row" + std::to_string(task));
            // The callback stands in for the page that owns the row and counts how often it is
            // told of a change.
            row->GetComponent<CUIAreaClearEventInfo>()->SetInfo(MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR, task,
                                                                [this] { ++changes; });
        }
        Step();
    }
    int changes = 0;
};

TEST_F(AreaClearInfoRows, AClaimThatPaysNothingStillMarksTheRowReceivedAndTellsTheOwner) {
    // The last area is still to play and its mission names no place to go.
    Play({"wait Row9000024/AreaClearInfoMove", "gone Row9000024/AreaClearInfoClaim"});
    // The move button is on screen but cannot be pressed, since the mission has no destination.
    // Being shown and being usable are checked apart.
    EXPECT_FALSE(CanReach("Row9000024/AreaClearInfoMove"));
    Node::FindAnywhere("Row9000024")->SetActive(false);  // both rows lie at the middle of the screen

    // The claim succeeds with an empty list, so what the row does next depends on the success and
    // not on any reward.
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    // After the claim the row drops both its claim and its shortcut and shows the received button
    // together with the done mark.
    Play({"tap Row9000021/AreaClearInfoClaim", "wait Row9000021/AreaClearInfoReceived",
          "gone Row9000021/AreaClearInfoClaim", "gone Row9000021/AreaClearInfoMove",
          "wait Row9000021/AreaClearInfoDone"});
    EXPECT_EQ(changes, 1);
    // With nothing paid there is nothing to present, so no popup opens even though the claim went
    // through.
    EXPECT_FALSE(Node::FindAnywhere("CUIRewardPopup"));
    EXPECT_THAT(GetSystem<LocalAnalytics>().Calls(), testing::Contains("LogEvent Story_clear_event"));
    const auto last = Service.Last("mission/taskReward");
    // The request names its category as well as its task: 5 is the type that the missions were
    // loaded with above.
    EXPECT_EQ(last["Type"].AsInt64(), 5);
    EXPECT_EQ(last["TaskIDList"].AsArray()[0].AsInt64(), 9000021);
}

// A cut-down list row for the tests. The field attributes tie the nodes to the cell's members, and
// the names are what the tests look for. The two background sprites stand in order of grade, so
// the list's length decides where a higher grade is held. Glow, buttons and done mark start
// inactive, so whatever is seen later was switched on by SetInfo.
constexpr std::string_view AreaClearCellRow = R"(
<Box class="CUIAreaClearEventInfoCell" name="CellRow" size="600 96" m_BGSprite="card, card_rare">
  <Image field="m_BG" name="CellBack" anchor="fill" sprite="rounded" touch="false"/>
  <Image field="m_FxOnceObj" name="CellGlow" anchor="fill" sprite="glow" touch="false" active="false"/>
  <Row anchor="fill" gap="8">
    <Text field="m_NameText" name="CellName" width="fill"/>
    <CUIItemThumbnailSlot repeat="3" field="m_ItemThumbnailSlots" name="CellReward{n}" size="64"/>
    <Button field="m_RewardButton" name="CellClaim" key="SYS_RECEIVE_BTN" active="false"/>
    <Button field="m_ShortcutButton" name="CellMove" key="SYS_EVENT_MOVE" active="false"/>
    <Button field="m_CompleteButton" name="CellReceived" key="SYS_EARNED_REWARD_SHORT" active="false"/>
    <Icon field="m_CompleteObj" name="CellDone" glyph="verified" active="false"/>
  </Row>
</Box>)";

// The list row plays its glow once for a claimable mission and clears the record's flag; the row redrawn after the
// claim shows the received look and no glow.
TEST_F(AreaClearInfoRows, TheListRowGlowsOnceForAClaimableMissionAndNotAfterTheClaim) {
    const Handle<Node> root =
        Template("AreaClearCell.xml", AreaClearCellRow).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto cell = root->GetComponent<CUIAreaClearEventInfoCell>();
    const auto glow = root->FindByName("CellGlow");
    const auto record =
        MakeShared<MissionIDwithFX>(MissionIDwithFX{MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR, 9000021, true});
    // The record is shared with the cell, and SetInfo clears its flag as it plays the glow. That
    // is how a list that draws the same record again knows not to repeat it.
    cell->SetInfo(record, [this] { ++changes; });
    EXPECT_TRUE(glow->IsActive());
    EXPECT_FALSE(record->IsShow);
    cell->SetInfo(record, {});
    EXPECT_FALSE(glow->IsActive()) << "the glow plays once per record";

    // A new record with its flag set lights the glow again, so the check after the claim tests
    // that the redraw puts it out.
    cell->SetInfo(MakeShared<MissionIDwithFX>(MissionIDwithFX{MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR, 9000021, true}),
                  [this] { ++changes; });
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    cell->OnClickReward();
    // The answer arrives some frames after the click, and the received look appears only then.
    ASSERT_TRUE(StepUntil([&] { return root->FindByName("CellReceived")->IsActive(); }));
    EXPECT_FALSE(glow->IsActive());
    EXPECT_FALSE(root->FindByName("CellClaim")->IsActive());
    EXPECT_TRUE(root->FindByName("CellDone")->IsActive());
    // Three callbacks were passed in turn, the second of them empty; one claim gives one notice,
    // so earlier callbacks are replaced and do not pile up.
    EXPECT_EQ(changes, 1);
    root->Destroy();
}

// The row's background is the sprite of its special reward's grade, and a grade past the last sprite takes the last.
TEST_F(AreaClearInfoRows, TheListRowsBackgroundFollowsTheRewardGradeUpToTheLastSprite) {
    const Handle<Node> root =
        Template("AreaClearCell.xml", AreaClearCellRow).Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto cell = root->GetComponent<CUIAreaClearEventInfoCell>();
    const auto back = root->FindByName("CellBack")->GetComponent<Image>();
    const std::pair<int, std::string> rows[] = {{9000021, "card"}, {9000022, "card_rare"}, {9000024, "card_rare"}};
    for (const auto& [task, sprite] : rows) {
        // The flag for the glow is left at its default and there is no owner to tell, since only
        // the background matters here.
        cell->SetInfo(MakeShared<MissionIDwithFX>(MissionIDwithFX{MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR, task}), {});
        // The sprite is asserted before its name is read, as the next line would follow an empty
        // handle.
        ASSERT_TRUE(back->GetSprite());
        EXPECT_EQ(back->GetSprite()->Name(), sprite) << task;
    }
    root->Destroy();
}

// An adventure shortcut without a dungeon goes at once unless a viewed dungeon is in use, which must then be reachable.
TEST(AreaClearShortcut, AnAdventureShortcutChecksTheNamedOrTheViewedDungeon) {
    // An id that stands for a dungeon the player cannot reach.
    constexpr int Unknown = 999'999;
    struct Case {
        int value, viewed;
        bool useViewed, movable;
    };
    // With a value of 0 the shortcut names no dungeon and the viewed one decides, but only while
    // it is in use: an unreachable viewed dungeon blocks the move in the third case and is ignored
    // in the second. A named dungeon that cannot be reached blocks it on its own. In the last case
    // the viewed dungeon is in use but is 0, so there is nothing to check.
    for (const auto [value, viewed, useViewed, movable] :
         {Case{0, 0, false, true}, Case{0, Unknown, false, true}, Case{0, Unknown, true, false},
          Case{Unknown, 0, false, false}, Case{0, 0, true, true}}) {
        CPlayer::CurrentViewDungeonID = viewed;
        CPlayer::UseViewDungeonID = useViewed;
        EXPECT_EQ(CUIAreaClearEventInfoCell::CanMoveShortcut(MENU_STATE::ADVENTURE, value), movable)
            << value << " " << viewed << " " << useViewed;
    }
    // Both values are static members of the player and would carry over into later tests.
    CPlayer::CurrentViewDungeonID = 0;
    CPlayer::UseViewDungeonID = false;
}

// A small page with a list and a row to copy from. The template row is inactive and lies outside
// the list, so it is neither seen nor counted among the list's children.
constexpr std::string_view FixedAreaClearPage = R"(
<Box class="CUIEventAreaClearItem" name="FixedPage" size="600 400">
  <Column name="Rows" field="m_ListParentTransform" width="fill"/>
  <CUIAreaClearEventInfo field="m_AreaClearEventInfoPrefab" name="RowTemplate" active="false"/>
</Box>)";

// The page without recycling makes a row from its template for each mission, under its list, and keeps the rows for
// the next opening; it counts as received only once every row's mission is.
TEST_F(AreaClearInfoRows, TheFixedPageMakesARowForEachMissionOnceAndKeepsThem) {
    const Handle<Node> root = Template("FixedAreaClear.xml", FixedAreaClearPage)
                                  .Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto page = root->GetComponent<CUIEventAreaClearItem>();
    ASSERT_TRUE(page);
    // The number is taken from the manager and not written down, so the test follows the sample
    // data; at least two are needed to show that there is a row for each.
    const size_t missions = CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR).size();
    ASSERT_GE(missions, 2u);
    const Handle<Node> rows = root->FindByName("Rows");
    // The second opening must find the rows of the first. If it made them again, the child count
    // would be twice the number of missions.
    for (int opening = 0; opening < 2; ++opening) {
        page->Open();
        EXPECT_EQ(size_t(rows->ChildCount()), missions) << opening;
    }
    // The first area is cleared but its reward has not been taken, and one such row is enough for
    // a no.
    EXPECT_FALSE(page->isReceivedAllRewards());
    root->Destroy();
}

}  // namespace

namespace {

using LimitedAttendancePage = LobbyUITest;

// Two days stamped and neither taken: the page takes both as it opens, in one request.
TEST_F(LimitedAttendancePage, OpeningWithDaysToTakeClaimsEveryOneUpToTheLast) {
    CContentTaskManager::Instance().Initialize();
    // The shared count stands at 2 and all three day missions are at their first rank, so none is
    // paid: the first two are reached and the third is not.
    Service.Answer("mission/info", R"({"ContentTaskInfo":[{"ContentTaskID":8500002,"Value":2}],
        "TaskList":[{"Type":8,"TaskGroupID":8500001,"TaskRank":1},{"Type":8,"TaskGroupID":8500002,"TaskRank":1},
                    {"Type":8,"TaskGroupID":8500003,"TaskRank":1}]})");
    const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
    Play({"seconds 1"});
    ASSERT_TRUE(info.IsSucceeded());

    Handle<CUIEventLimitAttendanCellItem> page;
    MakePart(page, "CUIEventLimitAttendanCellItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    ASSERT_TRUE(page);
    // The answer is set before the page opens, because opening alone sends the claim.
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    page->Open(nullptr);
    // Nothing is tapped, so the request comes from Open itself.
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/taskReward").size() == 1; }));
    const auto last = Service.Last("mission/taskReward");
    EXPECT_EQ(last["Type"].AsInt64(), 8);
    const auto& ids = last["TaskIDList"].AsArray();
    // The ids go out in day order and stop before the third, which is not due yet.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].AsInt64(), 8500001);
    EXPECT_EQ(ids[1].AsInt64(), 8500002);
}

}  // namespace

namespace {

using TimeRewardPage = LobbyUITest;

// At 13:00 on the server the midday window is open: its slot alone has the red dot and a tap on it asks for it. A slot
// already taken and a slot of a later window only say so, and send nothing.
TEST_F(TimeRewardPage, OnlyTheOpenWindowsSlotSendsAndTheOthersSayWhy) {
    // The time is set before the page opens, as the slots compare their windows with the server's
    // clock.
    CPlayer::SetServerTime(DateTime(2025, 1, 10, 13, 0, 0));
    auto& events = CTotalEventManager::Instance();
    // Marks the first slot's reward as taken; the other two are left as not taken.
    events.SetHotTimeRewardInfo(std::vector<WSHotTimeRewardData>{{.HotTimeID = 8500001, .IsReward = 1}});
    Handle<CUIEventTimeRewardItem> page;
    MakePart(page, "CUIEventTimeRewardItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    ASSERT_TRUE(page);
    page->Open(nullptr);
    const auto slot = [&](int n) {
        return page->GetNode()->FindByName(Format("TimeSlot{0}", n))->GetComponent<CUIEventTimeRewardSlotItem>();
    };
    // The dot needs both an open window and a reward not yet taken: slot 1 lacks the second and
    // slot 3 the first.
    const auto redDot = [&](int n) { return slot(n)->GetNode()->FindByName("TimeSlotRedDot")->IsActive(); };
    EXPECT_FALSE(redDot(1)) << "taken";
    EXPECT_TRUE(redDot(2)) << "12 to 14";
    EXPECT_FALSE(redDot(3)) << "18 to 20";
    EXPECT_TRUE(slot(1)->GetNode()->FindByName("TimeSlotDone")->IsActive());

    // The handlers are called directly, so the test does not depend on whether the slot would
    // accept a tap. The message goes away by itself within the wait.
    slot(1)->OnClickThisSlot();
    Play({"expect CUIMessageBox \"" + GetML("SYS_EARNED_REWARD") + "\"", "seconds 2.5", "gone CUIMessageBox"});
    slot(3)->OnClickThisSlot();
    Play({"expect CUIMessageBox \"" + GetML("SYS_EVENT_HOTTIME_TOOLTIP_001") + "\"", "seconds 2.5",
          "gone CUIMessageBox"});
    // Checked before the open slot is clicked, so that neither of the two refused clicks can hide
    // behind the real request.
    EXPECT_TRUE(Service.Requests("user/hotTimeReward").empty());

    Service.Answer("user/hotTimeReward", R"({"RewardList":[]})");
    slot(2)->OnClickThisSlot();
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("user/hotTimeReward").size() == 1; }));
    EXPECT_EQ(Service.Last("user/hotTimeReward")["EventTimeRewardID"].AsInt64(), 8500002);
    // The manager keeps the list of taken rewards, so it is cleared for later tests.
    events.SetHotTimeRewardInfo(std::nullopt);
}

}  // namespace

namespace {

/// The sample real-time battle and singularity weekly missions, counted and ranked as the server sends them.
struct MissionEventPages : LobbyUITest {
    // Loads the missions of both pages in one answer. The entries of type 15 belong to the battle
    // page; types 57 and 58 are the weekly list and its completion mission. All are at rank 1, so
    // none has been paid at the start.
    MissionEventPages() {
        CContentTaskManager::Instance().Initialize();
        Service.Answer("mission/info", R"({"ContentTaskInfo":[{"ContentTaskID":9000022,"Value":2}],
            "TaskList":[{"Type":15,"TaskGroupID":9000041,"TaskRank":1},{"Type":15,"TaskGroupID":9000042,"TaskRank":1},
                        {"Type":15,"TaskGroupID":9000043,"TaskRank":1},{"Type":57,"TaskGroupID":9000061,"TaskRank":1},
                        {"Type":57,"TaskGroupID":9000062,"TaskRank":1},{"Type":57,"TaskGroupID":9000063,"TaskRank":1},
                        {"Type":58,"TaskGroupID":9000064,"TaskRank":1}]})");
        const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
    }
    // The handles lead to the manager's own tasks, which is why a status set through them shows on
    // the page at its next opening.
    static MissionTasks Tasks(MISSION_CATEGORY_TYPE category) { return CMissionManager::Instance().TasksOf(category); }
    // Sets the statuses by position. A list shorter than the tasks leaves the rest as they are,
    // and a longer one throws from at().
    static void SetStatus(const MissionTasks& tasks, std::vector<MISSION_TASK_STATUS> statuses) {
        for (size_t i = 0; i < statuses.size(); ++i) tasks.at(i)->TaskStatus = statuses[i];
    }
};

using enum MISSION_TASK_STATUS;

// Three missions on five slots: the last two are hidden. With nothing running the count is the last goal; with a
// mission running it is that one's count. A claim sends the page's category and the task's group, and the reward
// popup comes even for a claim that gave nothing.
TEST_F(MissionEventPages, TheRealTimeBattlePageCountsTheRunningMissionElseTheLastGoalAndClaimsByGroup) {
    const auto tasks = Tasks(MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY);
    ASSERT_EQ(tasks.size(), 3u);
    // One claimable mission between two paid ones, with none running, so the count has to come
    // from the last goal, which is 5.
    SetStatus(tasks, {MST_DONE, MST_COMPLETED, MST_DONE});
    Handle<CUIEventRealTimePVP> page;
    MakePart(page, "CUIEventRealTimePVP", CUIRoot::Instance()->RootRectTransform->GetNode());
    ASSERT_TRUE(page);
    page->Open(MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY, nullptr);
    const auto node = [&](int slot, std::string_view name) {
        return page->GetNode()->FindByName(Format("RealtimeSlot{0}", slot))->FindByName(name);
    };
    const auto count = [&] { return page->GetNode()->FindByName("RealtimeNow")->GetComponent<Text>()->GetText(); };
    EXPECT_EQ(count(), GetML("SYS_EVENT_COMPLETE_REWARD_COUNT", 5));
    EXPECT_TRUE(page->GetNode()->FindByName("RealtimeSlot3")->IsActive());
    EXPECT_FALSE(page->GetNode()->FindByName("RealtimeSlot4")->IsActive());
    EXPECT_FALSE(page->GetNode()->FindByName("RealtimeSlot5")->IsActive());
    EXPECT_TRUE(node(1, "RealtimeDone")->IsActive());
    EXPECT_FALSE(node(1, "RealtimeClaim")->IsActive());
    EXPECT_TRUE(node(2, "RealtimeClaim")->IsActive());
    EXPECT_TRUE(node(2, "RealtimeRedDot")->IsActive());

    // The third mission goes back to running with a count of 4, one short of the goal, so the two
    // sources of the number can be told apart.
    tasks[2]->TaskStatus = MST_PROGRESS;
    tasks[2]->CurrentValue = 4;
    page->Open(MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY, nullptr);
    EXPECT_EQ(count(), GetML("SYS_EVENT_COMPLETE_REWARD_COUNT", 4));

    // This page claims through mission/complete with task groups, unlike the weekly page below,
    // which uses mission/taskReward with task ids.
    Service.Answer("mission/complete", R"({"RewardList":[]})");
    Play({"tap RealtimeSlot2/RealtimeClaim"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/complete").size() == 1; }));
    EXPECT_EQ(Service.Last("mission/complete")["Type"].AsInt64(), 15);
    EXPECT_EQ(Service.Last("mission/complete")["TaskGroupIDList"].AsArray().at(0).AsInt64(), 9000042);
    Play({"wait CUIRewardPopup"});
    // The page was put straight on the root and not in a window that could be closed, so it is
    // destroyed by hand.
    page->GetNode()->Destroy();
}

// Either value of the event opens the singularity's weekly missions. Claim-all is usable only while one is reached, and
// asks for every reached one in list order.
TEST_F(MissionEventPages, TheWeeklyPageShowsTheSingularityMissionsAndClaimsEveryReachedOne) {
    // The date has to lie within the event's time in the catalogue below.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12, 0, 0));
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="8600037" EventType="ET_MISSION" EventValue="37"/>)");
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({"MainCategoryList":[{"MainCategoryUID":1}],
        "SubCategoryList":[{"SubCategoryUID":11,"MainCategoryUID":1,"EventID":8600037,
                            "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-08 00:00:00"}]})"));
    const auto weekly = Tasks(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY);
    ASSERT_EQ(weekly.size(), 3u);
    // Sets all three to running, so that the claim-all button has nothing to take at the first
    // look.
    SetStatus(weekly, {MST_PROGRESS, MST_PROGRESS, MST_PROGRESS});
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    hub->Open(8600037);
    Play({"wait CUITotalEventPopup/SingularityWeeklyPage", "seconds 1"});
    const auto claimAll = hub->GetNode()->FindByName("WeeklyReceiveAll")->GetComponent<CUIButton>();
    EXPECT_FALSE(claimAll->IsInteractable()) << "nothing reached";
    EXPECT_EQ(hub->GetNode()->FindByName("WeeklyList")->GetComponentsInChildren<CUIMissionListScrollCell>().size(), 3u);

    SetStatus(weekly, {MST_COMPLETED, MST_DONE, MST_COMPLETED});
    // The page is opened again by itself while the hub stays open, so that it reads the changed
    // statuses. The button handle taken earlier remains valid.
    hub->GetNode()->FindByName("SingularityWeeklyPage")->GetComponent<CUIMonadGateWeeklyItem>()->Open();
    ASSERT_TRUE(claimAll->IsInteractable());
    Service.Answer("mission/taskReward", R"({"RewardList":[]})");
    Play({"tap CUITotalEventPopup/WeeklyReceiveAll"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/taskReward").size() == 1; }));
    const auto last = Service.Last("mission/taskReward");
    EXPECT_EQ(last["Type"].AsInt64(), 57);
    const auto& ids = last["TaskIDList"].AsArray();
    // The paid mission in the middle is skipped, and the two reached ones go out in one request.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].AsInt64(), 9000061);
    EXPECT_EQ(ids[1].AsInt64(), 9000063);
    hub->CloseImmediately();
    // The hub was closed first, so the catalogue is not emptied under an open window.
    CTotalEventManager::Instance().Init({});
}

// The completion mission shows under the list and claims its one task with its own category; a list row claims just
// its task. With no completion mission the cell is gone and nothing is sent.
TEST_F(MissionEventPages, TheWeeklyCompletionClaimsItsTaskAndARowClaimsOnlyItsOwn) {
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12, 0, 0));
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="8600057" EventType="ET_MISSION" EventValue="57"/>)");
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({"MainCategoryList":[{"MainCategoryUID":1}],
        "SubCategoryList":[{"SubCategoryUID":11,"MainCategoryUID":1,"EventID":8600057,
                            "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-08 00:00:00"}]})"));
    // One list mission and the completion mission are reached together, so each tap below has
    // exactly one task it may claim.
    SetStatus(Tasks(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY), {MST_COMPLETED, MST_PROGRESS, MST_PROGRESS});
    SetStatus(Tasks(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE), {MST_COMPLETED});
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    hub->Open(8600057);
    Play({"wait CUITotalEventPopup/SingularityWeeklyPage", "seconds 1"});
    const auto page = hub->GetNode()->FindByName("SingularityWeeklyPage")->GetComponent<CUIMonadGateWeeklyItem>();
    const auto complete = hub->GetNode()->FindByName("WeeklyComplete");
    ASSERT_TRUE(complete->IsActive());

    // The two buttons send to the same address, and the type is what tells them apart: 58 for the
    // completion mission and 57 for a row of the list.
    const struct {
        const char* tap;
        int64_t type;
        int64_t taskID;
    } claims[] = {{"tap CUITotalEventPopup/WeeklyComplete/Receive", 58, 9000064},
                  {"tap CUITotalEventPopup/WeeklyList/Receive", 57, 9000061}};
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.tap);
        // Requests add up over the loop, so each round waits for one more than before.
        const size_t before = Service.Requests("mission/taskReward").size();
        Service.Answer("mission/taskReward", R"({"RewardList":[]})");
        Play({claim.tap});
        ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/taskReward").size() == before + 1; }));
        const auto last = Service.Last("mission/taskReward");
        EXPECT_EQ(last["Type"].AsInt64(), claim.type);
        ASSERT_EQ(last["TaskIDList"].AsArray().size(), 1u);
        EXPECT_EQ(last["TaskIDList"].AsArray().at(0).AsInt64(), claim.taskID);
        // The popup covers the page and has to be gone before the next button can be tapped.
        Play({"wait CUIRewardPopup", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    }

    // Empties the manager's own list, so the page finds no completion mission when it is opened
    // again.
    CMissionManager::Instance()
        .GetMissionData(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE)
        ->MissionTaskList.clear();
    ASSERT_TRUE(Tasks(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE).empty());
    page->Open();
    EXPECT_FALSE(complete->IsActive());
    const size_t sent = Service.Requests("mission/taskReward").size();
    // The cell is hidden and cannot be tapped, so the handler is called directly to show that it
    // copes with having no task.
    page->OnClickAllCompleteMission();
    // A request would go out within this second, so an unchanged count means that none was made.
    Play({"seconds 1"});
    EXPECT_EQ(Service.Requests("mission/taskReward").size(), sent);
    hub->CloseImmediately();
    CTotalEventManager::Instance().Init({});
}

}  // namespace
