#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/monad_gate/monad_gate_enchant.h"
#include "ui/monad_gate/monad_gate_node_map.h"
#include "ui/monad_gate/monad_gate_weekly.h"
#include "ui/singularity/singularity_mock_battle.h"

#include "base/format.h"
#include "data/table_test.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "net/service_test.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

using enum MISSION_CATEGORY_TYPE;
using enum MISSION_TASK_STATUS;

struct MonadGateLobbyTest : UITest {
    MonadGateLobbyTest() {
        CMissionManager::Instance().Initialize();
        Lobby = Instantiate("CUIMonadGate", CUIRoot::Instance()->RootRectTransform->GetNode())
                    ->GetComponent<CUIMonadGate>();
    }
    ~MonadGateLobbyTest() override { CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL; }

    static MissionTasks& Tasks(MISSION_CATEGORY_TYPE category) {
        return CMissionManager::Instance().GetMissionData(category)->MissionTaskList;
    }
    std::string Count() const { return Lobby->GetNode()->FindByName("WeeklyCount")->GetComponent<Text>()->GetText(); }
    bool RedDot() const { return Lobby->GetNode()->FindByName("WeeklyRedDot")->IsActive(); }

    Handle<CUIMonadGate> Lobby;
};

// The weekly popup redraws the hall after a reward, in whichever face the hall shows: the summary stays that face's.
TEST_F(MonadGateLobbyTest, TheWeeklySummaryIsThatOfTheFaceTheHallShows) {
    MissionTasks& gate = Tasks(MCT_MONAD_GATE_WEEKLY);
    MissionTasks& singularity = Tasks(MCT_SINGULARITY_WEEKLY);
    ASSERT_GE(gate.size(), 2u);
    ASSERT_GE(singularity.size(), 2u);
    for (const auto& task : gate) task->TaskStatus = MST_PROGRESS;
    for (const auto& task : singularity) task->TaskStatus = MST_PROGRESS;
    singularity[0]->TaskStatus = MST_DONE;
    singularity[1]->TaskStatus = MST_COMPLETED;

    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
    Lobby->UpdateUI();
    EXPECT_EQ(Count(), Format("1/{0}", singularity.size() + 1));
    EXPECT_TRUE(RedDot());

    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
    Lobby->UpdateUI();
    EXPECT_EQ(Count(), Format("0/{0}", gate.size() + 1));
    EXPECT_FALSE(RedDot());
}

// The completion task counts as one more weekly task: taken, it adds to the count; ready alone, it lights the dot.
TEST_F(MonadGateLobbyTest, TheCompletionTaskCountsAsOneMoreWeeklyTask) {
    MissionTasks& weekly = Tasks(MCT_MONAD_GATE_WEEKLY);
    MissionTasks& complete = Tasks(MCT_MONAD_GATE_WEEKLY_COMPLETE);
    ASSERT_GE(weekly.size(), 2u);
    ASSERT_FALSE(complete.empty());
    for (const auto& task : weekly) task->TaskStatus = MST_PROGRESS;
    weekly[0]->TaskStatus = weekly[1]->TaskStatus = MST_DONE;
    const auto total = weekly.size() + 1;

    complete.front()->TaskStatus = MST_DONE;
    Lobby->UpdateUI();
    EXPECT_EQ(Count(), Format("3/{0}", total));
    EXPECT_EQ(Lobby->GetNode()->FindByName("WeeklyGauge")->GetComponent<Slider>()->Value(), 3.0f / float(total));
    EXPECT_FALSE(RedDot());

    complete.front()->TaskStatus = MST_COMPLETED;
    Lobby->UpdateUI();
    EXPECT_EQ(Count(), Format("2/{0}", total));
    EXPECT_TRUE(RedDot());
}

// A weekly task reads its own progress, never above its goal, even once its reward is taken.
TEST_F(MonadGateLobbyTest, AWeeklyTaskReadsItsOwnProgressNeverAboveItsGoal) {
    MissionTasks& weekly = Tasks(MCT_SINGULARITY_WEEKLY);
    ASSERT_GE(weekly.size(), 3u);
    const auto& passed = weekly[1];
    const auto& taken = weekly[2];
    ASSERT_EQ(passed->GetCompletValueCount(), 2);
    ASSERT_EQ(taken->GetCompletValueCount(), 4);
    passed->TaskStatus = MST_COMPLETED;
    passed->CurrentValue = 7;
    taken->TaskStatus = MST_DONE;
    taken->CurrentRank = taken->Templet->TaskGroupRank + 1;
    taken->CurrentValue = 1;
    ASSERT_TRUE(taken->IsGetReward());

    const auto popup = Ui().GetUI<CUIMonadGateWeeklyMissionPopup>();
    popup->Open();
    Play({"wait CUIMonadGateWeeklyMissionPopup/WeeklyList/MissionCount"});
    const auto cellOf = [&](const Shared<CMissionTaskData>& task) -> Handle<Node> {
        for (const auto& cell :
             popup->GetNode()->FindByName("WeeklyList")->GetComponentsInChildren<CUIMonadGateWeeklyMissionScrollCell>())
            if (cell->GetMissionTaskData() == task) return cell->GetNode();
        return Handle<Node>();
    };
    ASSERT_TRUE(cellOf(passed) && cellOf(taken));
    EXPECT_EQ(cellOf(passed)->FindByName("MissionCount")->GetComponent<Text>()->GetText(), "2/2");
    const auto gauge = cellOf(passed)->FindByName("Progress")->GetComponent<Slider>();
    EXPECT_EQ(gauge->Value(), gauge->MaxValue());
    EXPECT_EQ(cellOf(taken)->FindByName("MissionCount")->GetComponent<Text>()->GetText(), "1/4");
    EXPECT_TRUE(cellOf(taken)->FindByName("Done")->IsActive());
}

struct MonadGateWeeklyClaimTest : WithService<MonadGateLobbyTest> {
    MonadGateWeeklyClaimTest() {
        for (const auto category : {MCT_SINGULARITY_WEEKLY, MCT_SINGULARITY_WEEKLY_COMPLETE})
            for (const auto& task : Tasks(category)) task->TaskStatus = MST_PROGRESS;
        Service.Answer("mission/taskReward", "{}");
    }
    ~MonadGateWeeklyClaimTest() override { CMissionManager::Instance().Initialize(); }

    static std::vector<int64_t> SentIDs(const Json& sent) {
        std::vector<int64_t> ids;
        for (const Json& id : sent["TaskIDList"].AsArray()) ids.push_back(id.AsInt64());
        return ids;
    }
};

// Receive-all takes every reached weekly task of the singularity, in list order, and the open hall's summary moves at
// once; with nothing reached any more it cannot be pressed. The completion cell takes the completion task alone.
TEST_F(MonadGateWeeklyClaimTest, ReceiveAllTakesEveryReachedTaskInOrderAndTheCompletionCellItsOwn) {
    MissionTasks& weekly = Tasks(MCT_SINGULARITY_WEEKLY);
    MissionTasks& complete = Tasks(MCT_SINGULARITY_WEEKLY_COMPLETE);
    ASSERT_GE(weekly.size(), 3u);
    ASSERT_FALSE(complete.empty());
    weekly[0]->TaskStatus = weekly[2]->TaskStatus = MST_COMPLETED;

    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
    const auto hall = Ui().GetUI<CUIMonadGate>();
    hall->OpenUI();
    Play({"seconds 0.5"});
    const auto hallCount = [&] { return hall->GetNode()->FindByName("WeeklyCount")->GetComponent<Text>()->GetText(); };
    ASSERT_EQ(hallCount(), Format("0/{0}", weekly.size() + 1));

    const auto popup = Ui().GetUI<CUIMonadGateWeeklyMissionPopup>();
    popup->Open();
    Play({"wait CUIMonadGateWeeklyMissionPopup/WeeklyList/MissionCount"});
    const auto receiveAll = popup->GetNode()->FindByName("ReceiveAll")->GetComponent<CUIButton>();
    ASSERT_TRUE(receiveAll->Interactable());
    Play({"tap CUIMonadGateWeeklyMissionPopup/ReceiveAll"});
    ASSERT_TRUE(StepUntil([&] { return weekly[2]->TaskStatus == MST_DONE; }));
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"].AsInt64(), int(MCT_SINGULARITY_WEEKLY));
    EXPECT_EQ(SentIDs(sent), (std::vector<int64_t>{weekly[0]->MissionTaskID(), weekly[2]->MissionTaskID()}));
    EXPECT_EQ(hallCount(), Format("2/{0}", weekly.size() + 1));
    EXPECT_FALSE(receiveAll->Interactable());

    complete.front()->TaskStatus = MST_COMPLETED;
    popup->UpdateUI();
    Play({"tap CUIMonadGateWeeklyMissionPopup/AllComplete/Receive"});
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("mission/taskReward").size() == 2; }));
    EXPECT_EQ(Service.Last("mission/taskReward")["Type"].AsInt64(), int(MCT_SINGULARITY_WEEKLY_COMPLETE));
    EXPECT_EQ(SentIDs(Service.Last("mission/taskReward")), (std::vector<int64_t>{complete.front()->MissionTaskID()}));
    popup->Close();
    hall->CloseUI();
}

// Once a theme has started its grade is set: the grade stone says so and the camera stays in the hall.
TEST_F(MonadGateLobbyTest, TheGradeStoneRefusesWhileAThemeIsUnderWay) {
    const auto gate = CDataManager::MonadGateData();
    const Handle<Node> hall = Lobby->GetNode()->FindByName("Lobby");
    hall->SetActive(true);
    gate->SetTheme(1);
    Lobby->OnClickGradePopup();
    Play({"wait CUIMessageBox/Message",
          "expect CUIMessageBox/Message " + GetML("SYS_RESULT_MONAD_LEVEL_SELECT_WARNNING")});
    CUIMessageBox::CloseMessages();
    Play({"gone CUIMessageBox/Message"});
    EXPECT_TRUE(hall->IsActive()) << "the hall's buttons stay, as the camera does";

    gate->InitThemeID();
    Lobby->OnClickGradePopup();
    EXPECT_FALSE(hall->IsActive()) << "before a theme the camera sets out for the stone";
}

struct MonadGateOpeningTest : UITest, testing::WithParamInterface<MONAD_GATE_MODE> {
    ~MonadGateOpeningTest() override { CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL; }

    bool Shows(std::string_view face) const { return Hall->GetNode()->FindByName(face)->IsActive(); }
    /// The hall leaves by its own fade, its input blocked meanwhile; a back step that it holds blocks nothing.
    bool BackLeaves() const {
        Hall->OnTopMenuBackStep();
        return Ui().IsBlocked();
    }

    Handle<CUIMonadGate> Hall = Ui().GetUI<CUIMonadGate>();
};

// A route started while the hall last showed the singularity's face opens the gate in the gate's face; the
// singularity's face would never play the opening, and so never give the back step back.
TEST_F(MonadGateOpeningTest, TheGateOpensInTheGatesFaceWhicheverFaceTheHallShowedLast) {
    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
    Hall->OpenLobbyToNodeShowEffect();
    Play({"seconds 0.5"});
    ASSERT_TRUE(Hall->IsOpen);
    EXPECT_EQ(CPlayer::Singularity().m_eMonadGateMode, MONAD_GATE_MODE::NORMAL);
    EXPECT_TRUE(Shows("GateSide"));
    EXPECT_FALSE(Shows("SingularitySide"));
    EXPECT_FALSE(BackLeaves());
}

// Left while the gate opens and shown again through its step, in either face, the hall leaves on the back step.
TEST_P(MonadGateOpeningTest, LeftWhileTheGateOpensTheHallGivesTheBackStepBack) {
    Hall->OpenLobbyToNodeShowEffect();
    Play({"seconds 0.5"});
    ASSERT_TRUE(Hall->IsOpen);
    Hall->CloseUI();
    CPlayer::Singularity().m_eMonadGateMode = GetParam();
    Hall->OpenUI();
    Play({"seconds 0.5"});
    ASSERT_TRUE(Hall->IsOpen);
    EXPECT_TRUE(BackLeaves());
}

// The gate's face opens on the gate only when no route is under way: one in play sends the player to its map, and
// no theme at all leaves the first theme cached for the route button.
TEST_F(MonadGateOpeningTest, ARouteInPlayGoesToItsMapAndNoThemeCachesTheFirst) {
    const auto gate = CDataManager::MonadGateData();
    gate->InitThemeID();
    CWebRES_MonadGateInfo info;
    info.MonadGateRouteList = std::vector<WSMonadGateRouteData>{};
    gate->SetMonadGateInfo(info);
    Hall->Open();
    Play({"seconds 0.5"});
    EXPECT_TRUE(Hall->IsOpen);
    EXPECT_EQ(gate->GetThemeID(), 1);
    EXPECT_FALSE(Ui().IsOpen<CUIMonadGateNodeMain>());
    Hall->CloseUI();

    info.MonadGateRouteList = std::vector<WSMonadGateRouteData>{
        {.RouteID = 7, .NodeGroupID = 9361, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
    gate->SetMonadGateInfo(info);
    Hall->Open();
    // The map asks for its nodes, and no server answers here.
    std::vector<std::string> logged;
    EXPECT_TRUE(StepUntil([] { return Ui().IsOpen<CUIMonadGateNodeMain>(); }, &logged));
    EXPECT_FALSE(Ui().IsOpen<CUIMonadGate>());
    gate->Release();
}

// While the singularity is shut, neither its entry nor the change of face goes anywhere: each says why, and the
// hall stays in the gate's face with its input free.
TEST_F(MonadGateOpeningTest, AShutSingularityRefusesItsEntryAndTheChangeOfFace) {
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="SINGULARITY" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="99"
                 LockTextID="SYS_CANCEL"/>)");
    CUIContentManager::Instance().Release();
    Hall->Open();
    Play({"seconds 0.5"});
    const std::string reason = GetML("SYS_CANCEL");
    for (const auto press : {&CUIMonadGate::OnClickChangeMode, &CUIMonadGate::OnClickSingularityMain}) {
        ((*Hall).*press)();
        Play({"expect CUIMessageBox/Toast \"" + reason + "\""});
        EXPECT_EQ(CPlayer::Singularity().m_eMonadGateMode, MONAD_GATE_MODE::NORMAL);
        EXPECT_FALSE(Ui().IsBlocked());
        EXPECT_FALSE(Ui().IsOpen<CUISingularityMockBattle>());
        CUIMessageBox::CloseMessages();
    }
    CUIContentManager::Instance().Release();
}

INSTANTIATE_TEST_SUITE_P(BothFaces, MonadGateOpeningTest,
                         testing::Values(MONAD_GATE_MODE::NORMAL, MONAD_GATE_MODE::SINGULARITY));

struct MonadGateEnchantPopupTest : UITest {
    MonadGateEnchantPopupTest() {
        Gate->SetTheme(1);
        CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1, 1000);
    }
    ~MonadGateEnchantPopupTest() override { Gate->InitThemeID(); }

    Handle<Node> Info(std::string_view name) const {
        return Ui().GetUI<CUIMonadGateEnchantPopup>()->GetNode()->FindByName("NodeInfo")->FindByName(name);
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
};

// With points enough for every node, the root's price reads as payable and a branch still locked behind it reads as
// short, its button not taking the purchase.
TEST_F(MonadGateEnchantPopupTest, APriceReadsAsShortForANodeThatCannotBeBoughtYet) {
    Ui().GetUI<CUIMonadGateEnchantPopup>()->Open();
    Play({"wait CUIMonadGateEnchantPopup/EnchantTree", "tap CUIMonadGateEnchantPopup/TreeColumn[1]/Place2/Press",
          "wait CUIMonadGateEnchantPopup/NodeInfo/Price"});
    EXPECT_EQ(Info("Price")->GetComponent<Text>()->GetColor(), CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    EXPECT_FALSE(Info("Enchant")->GetComponent<CUIButton>()->Interactable());

    Play({"tap CUIMonadGateEnchantPopup/TreeColumn[0]/Place3/Press", "seconds 0.2"});
    EXPECT_EQ(Info("Price")->GetComponent<Text>()->GetColor(), Color::White);
    EXPECT_TRUE(Info("Enchant")->GetComponent<CUIButton>()->Interactable());
}

// The buy button takes the tap while it looks disabled, so that the player hears why: a node behind one not bought,
// then the root without the points.
TEST_F(MonadGateEnchantPopupTest, ABuyThatCannotGoThroughSaysWhy) {
    Ui().GetUI<CUIMonadGateEnchantPopup>()->Open();
    const auto says = [&](const char* key) {
        Play({"press CUIMonadGateEnchantPopup/NodeInfo/Enchant", "wait CUIMessageBox/Message",
              "expect CUIMessageBox/Message " + GetML(key)});
        CUIMessageBox::CloseMessages();
        Play({"gone CUIMessageBox/Message"});
    };
    Play({"wait CUIMonadGateEnchantPopup/EnchantTree", "tap CUIMonadGateEnchantPopup/TreeColumn[1]/Place2/Press",
          "wait CUIMonadGateEnchantPopup/NodeInfo/Enchant"});
    says("SYS_MONAD_GATE_ENCHANT_FAIL_1");

    CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1, 0);
    Play({"tap CUIMonadGateEnchantPopup/NodeInfo/CloseInfo", "gone CUIMonadGateEnchantPopup/NodeInfo",
          "tap CUIMonadGateEnchantPopup/TreeColumn[0]/Place3/Press", "wait CUIMonadGateEnchantPopup/NodeInfo/Enchant"});
    says("SYS_NOT_ENOUGH_ASSET");
}

struct MonadGateEnchantBuyTest : WithService<MonadGateEnchantPopupTest> {};

// The lines out of the root run grey while nothing is bought; buying the root lights the routes to both branches as
// ready to buy, and the branch it leads to is no longer locked.
TEST_F(MonadGateEnchantBuyTest, BuyingTheRootLightsTheRoutesToTheBranchesItOpens) {
    const auto line = [](const std::string& path) {
        const Handle<Node> node = Node::FindAnywhere("CUIMonadGateEnchantPopup/" + path);
        return node ? node->GetComponent<Image>()->GetColor() : Color::Clear;
    };
    Ui().GetUI<CUIMonadGateEnchantPopup>()->Open();
    Play({"wait CUIMonadGateEnchantPopup/EnchantTree", "wait CUIMonadGateEnchantPopup/TreeColumn[1]/Place2/Locked"});
    const Color grey = Color::FromRgb(0x93969D), white = Color::FromRgb(0xF1F1F1);
    for (const char* piece : {"TreeColumn[0]/Place3/Right", "TreeColumn[0]/Place3/UpRight",
                              "TreeColumn[0]/Place2/DownRight", "TreeColumn[1]/Place2/Left"})
        EXPECT_EQ(line(piece), grey) << piece;

    Service.AnswerNext("monadGate/enchant", R"({"MonadGateEnchantList":[936001]})");
    Play({"tap CUIMonadGateEnchantPopup/TreeColumn[0]/Place3/Press", "wait CUIMonadGateEnchantPopup/NodeInfo/Enchant",
          "tap CUIMonadGateEnchantPopup/NodeInfo/Enchant", "gone CUIMonadGateEnchantPopup/NodeInfo",
          "gone CUIMonadGateEnchantPopup/TreeColumn[1]/Place2/Locked"});
    EXPECT_EQ(Service.Last("monadGate/enchant")["EnchantID"].AsInt64(), 936001);
    for (const char* piece :
         {"TreeColumn[0]/Place3/Right", "TreeColumn[0]/Place3/UpRight", "TreeColumn[0]/Place2/DownRight",
          "TreeColumn[1]/Place2/Left", "TreeColumn[0]/Place3/DownRight", "TreeColumn[1]/Place4/Left"})
        EXPECT_EQ(line(piece), white) << piece;
}

}  // namespace
