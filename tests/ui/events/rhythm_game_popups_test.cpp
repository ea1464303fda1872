/*
 * Drives the rhythm game's best-record and daily-reward popups from scripted server answers and
 * checks what they show and send. Each test first calls SendInfo, because the event data behind
 * CEventGameData_Rhythm::Get comes from the event/info answer. The reward tests then alter the
 * mission tasks held by CMissionManager directly, before the popup opens or a claim is made.
 * Claims go through the static ReceiveIfReceivable, which needs no open popup, and the service's
 * request log shows what was sent.
 */
#include "ui/events/rhythm_game_popups.h"

#include "engine/ui/text.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_manager.h"
#include "ui/controls/button.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

/// The rhythm game's two popups over the event information that a scripted service gives.
class RhythmGamePopupsTest : public LobbyUITest {
protected:
    void SendInfo(const std::string& json) {
        // The clock is set before the request goes out. The answer is queued first as well, since
        // AnswerNext applies to the next call of that path.
        CPlayer::SetServerTime(DateTime(2026, 6, 1, 12));  // while the sample rhythm game runs
        Service.AnswerNext("event/info", json);
        const auto sent = CNetwork::Request(CWebREQ_EventInfo());
        ASSERT_TRUE(StepUntil([&] { return sent.IsDone(); }));
    }

    /// A node of a row of the popup, by the row's name and its own.
    template <class Popup>
    static Handle<Node> InRow(const Handle<Popup>& popup, const std::string& row, std::string_view name) {
        // The rows repeat the same child names, so the search goes through the row first; a search
        // of the whole popup could return another row's BestScore. A missing row gives null, which
        // the callers assert on where it matters.
        const Handle<Node> found = popup->GetNode()->FindByName(row);
        return found ? found->FindByName(name) : nullptr;
    }
};

// Without the stage there are no rules to grade by: the numbers show, the grades do not.
TEST_F(RhythmGamePopupsTest, TheBestRecordsShowEachScoreGroupedADashForNoneAndNoGradeWithoutTheStage) {
    // Point is the best score and Step the longest combo. Difficulty 1 fills the EASY row and 2
    // the NORMAL one; the entry without a difficulty must not appear as a record.
    SendInfo(R"({"EventMiniGameList":[{"Type":9,"Point":3},{"Type":9,"Difficulty":1,"Step":1234,"Point":1234567},
        {"Type":9,"Difficulty":2,"Step":0,"Point":0}]})");
    ASSERT_TRUE(CEventGameData_Rhythm::Get());
    const auto popup = Ui().GetUI<CUIRhythmGameBestRecordPopup>();
    popup->Open();
    Step(30);
    struct Row {
        const char* difficulty;
        const char* score;
        const char* combo;
    };
    // A record of nought and no record at all read differently: NORMAL was sent with zeros and
    // shows "0", while HARD has no entry and shows "-".
    for (const Row& row : {Row{"EASY", "1,234,567", "1,234"}, Row{"NORMAL", "0", "0"}, Row{"HARD", "-", "-"}}) {
        const std::string at = std::string("Record") + row.difficulty;
        ASSERT_TRUE(InRow(popup, at, "BestScore")) << at;
        EXPECT_EQ(InRow(popup, at, "BestScore")->GetComponent<Text>()->GetText(), row.score) << at;
        EXPECT_EQ(InRow(popup, at, "MaxCombo")->GetComponent<Text>()->GetText(), row.combo) << at;
        for (const char* grade : {"GradeFail", "GradeSuccess", "GradePerfect"})
            EXPECT_FALSE(InRow(popup, at, grade)->IsActive()) << at << " " << grade;
    }
}

TEST_F(RhythmGamePopupsTest, WithNothingReadyNoClaimIsSentAndAClosePressedTwiceClosesOnce) {
    SendInfo(R"({"EventMiniGameList":[{"Type":9,"Point":0}]})");
    int claimed = 0;
    // False means that no claim was started. The callback is then not run either, so a caller has
    // to carry on by itself.
    EXPECT_FALSE(CUIRhythmGameDailyRewardPopup::ReceiveIfReceivable([&] { ++claimed; }));
    Step(30);
    EXPECT_EQ(claimed, 0);
    EXPECT_TRUE(Service.Requests("mission/taskReward").empty());

    const auto popup = Ui().GetUI<CUIRhythmGameDailyRewardPopup>();
    int closed = 0;
    popup->Open([&] { ++closed; });
    Step(30);
    Play({"tap CUIRhythmGameDailyRewardPopup/CloseButton"});
    // The tap has already begun the closing, so this second call must neither run the callback
    // again nor reopen anything.
    popup->Close();
    Step(60);
    EXPECT_FALSE(popup->IsOpen);
    EXPECT_EQ(closed, 1);
}

TEST_F(RhythmGamePopupsTest, TheDailyRewardsComeByThePlaysTheyAskForAndASlotWithoutOneIsHidden) {
    SendInfo(R"({"EventMiniGameList":[{"Type":9,"Point":0}]})");
    const auto rhythm = CEventGameData_Rhythm::Get();
    ASSERT_TRUE(rhythm);
    CMissionManager::Instance().Initialize();
    // Taken by reference, so the reordering and the removal below change the manager's own list.
    MissionTasks& tasks = CMissionManager::Instance()
                              .GetMissionData(MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT)
                              ->MissionTaskList;
    ASSERT_EQ(tasks.size(), 3u);
    // Backwards, and without the one of three plays.
    std::ranges::reverse(tasks);
    // Reversed, the list asks for 5, 3 and 1 plays; removing the middle one leaves 5, 1. The
    // expected 1, 5 therefore proves that the getter sorts by the plays asked for instead of
    // keeping the list's order.
    tasks.erase(tasks.begin() + 1);
    std::vector<int> order;
    for (const auto& task : rhythm->GetDailyRewardMissionDatas()) order.push_back(task->Templet->Value);
    EXPECT_EQ(order, (std::vector<int>{1, 5}));

    const auto popup = Ui().GetUI<CUIRhythmGameDailyRewardPopup>();
    popup->Open(nullptr);
    Step(30);
    EXPECT_TRUE(popup->GetNode()->FindByName("Slot1")->IsActive());
    EXPECT_TRUE(popup->GetNode()->FindByName("Slot2")->IsActive());
    // Two tasks fill the slots from the first on, so the third is the one left over.
    EXPECT_FALSE(popup->GetNode()->FindByName("Slot3")->IsActive());
    EXPECT_FALSE(CanReach("CUIRhythmGameDailyRewardPopup/Slot1/Receive")) << "nothing played yet";
}

// A taken reward reads as done and cannot be pressed; the ready ones are claimed together, in the list's order.
TEST_F(RhythmGamePopupsTest, EveryReadyRewardIsClaimedInOneRequestAndATakenOneReadsDone) {
    SendInfo(R"({"EventMiniGameList":[{"Type":9,"Point":0}]})");
    CMissionManager::Instance().Initialize();
    const MissionTasks& tasks = CMissionManager::Instance()
                                    .GetMissionData(MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT)
                                    ->MissionTaskList;
    ASSERT_EQ(tasks.size(), 3u);
    // A rank above the task's group rank marks the reward as taken. The two below stay at their
    // group rank with a completed status, which makes them ready to claim.
    tasks[0]->CurrentRank = tasks[0]->Templet->TaskGroupRank + 1;
    for (const auto& ready : {tasks[1], tasks[2]}) {
        ready->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
        ready->CurrentRank = ready->Templet->TaskGroupRank;
    }

    const auto popup = Ui().GetUI<CUIRhythmGameDailyRewardPopup>();
    popup->Open(nullptr);
    Step(30);
    struct Shown {
        const char* text;
        bool ready;
    };
    const Shown shown[] = {{"SYS_COMPLETED", false}, {"SYS_RECEIVE_BTN", true}, {"SYS_RECEIVE_BTN", true}};
    for (size_t k = 0; k < 3; ++k) {
        const auto& slot = popup->m_Slots[k];
        EXPECT_EQ(slot->m_ButtonText->GetText(), GetML(shown[k].text)) << k;
        EXPECT_EQ(slot->m_Button->Interactable(), shown[k].ready) << k;
        EXPECT_EQ(slot->m_RedDotObject->IsActive(), shown[k].ready) << k;
        EXPECT_EQ(slot->m_ButtonText->GetColor(), shown[k].ready ? slot->m_ReceiveTextColor : slot->m_DoneTextColor)
            << k;
        // Text, colour, sprite, red dot and button state must all agree on one state per slot, so
        // each is checked against the same flag.
        EXPECT_EQ(slot->m_ButtonImage->GetSprite(), shown[k].ready ? slot->m_ReceiveSprite : slot->m_DoneSprite) << k;
        // A taken reward's pictures are ticked.
        const Handle<Node> tick = slot->GetNode()->FindByName("Reward1")->FindByName("m_CheckImage");
        ASSERT_TRUE(tick) << k;
        EXPECT_EQ(tick->IsActiveInTree(), !shown[k].ready) << k;
    }
    popup->Close();
    Step(60);

    // Queued before the claim, which sends its request straight away.
    Service.AnswerNext("mission/taskReward", "{}");
    int done = 0;
    EXPECT_TRUE(CUIRhythmGameDailyRewardPopup::ReceiveIfReceivable([&] { ++done; }));
    ASSERT_TRUE(StepUntil([&] { return done > 0; })) << "an answer without rewards ends the claim at once";
    ASSERT_EQ(Service.Requests("mission/taskReward").size(), 1u);
    const auto sent = Service.Requests("mission/taskReward").back();
    std::vector<int> ids;
    for (const Json& id : sent["TaskIDList"].AsArray()) ids.push_back(int(id.AsInt64()));
    // Only the two ready tasks are sent, in list order; the taken one is left out.
    EXPECT_EQ(ids, (std::vector{tasks[1]->MissionTaskID(), tasks[2]->MissionTaskID()}));
    EXPECT_EQ(sent["Type"].AsInt64(), int(MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT));
    EXPECT_EQ(done, 1);
}

}  // namespace
