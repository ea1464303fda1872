#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "foundation/text.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/monad_gate/monad_gate_finish.h"
#include "ui/monad_gate/monad_gate_node_map.h"

namespace {

/// The map of a route just started: the server has no visit of it yet.
struct MonadGateNodeStartTest : LobbyUITest {
    MonadGateNodeStartTest() {
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo info;
        info.MonadGateRouteList = std::vector<WSMonadGateRouteData>{
            {.RouteID = 936101, .NodeGroupID = 9361, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
        info.MonadGateNodeList = std::vector<WSMonadGateNodeData>{};
        Gate->SetMonadGateInfo(info);
        Map = Instantiate("CUIMonadGateNodeMain", CUIRoot::Instance()->RootRectTransform->GetNode())
                  ->GetComponent<CUIMonadGateNodeMain>();
    }
    ~MonadGateNodeStartTest() override { Gate->Release(); }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateNodeMain> Map;
};

// The start is sent once, with its row counted from 0, and the map takes no tap until it is answered; a refusal
// leaves the map usable too.
TEST_F(MonadGateNodeStartTest, TheStartIsSentOnceWithTheMapLockedUntilItsAnswer) {
    for (const ServiceReply& reply : {ServiceReply("{}"), ServiceReply::Code(1)}) {
        const size_t before = Service.Requests("monadGate/getNode").size();
        Service.Answer("monadGate/getNode", reply);
        Map->RefreshUI();
        EXPECT_TRUE(Map->IsLocked());
        std::vector<std::string> logged;
        EXPECT_TRUE(StepUntil([&] { return !Map->IsLocked(); }, &logged));
        const auto sent = Service.Requests("monadGate/getNode");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()["NodeID"].AsInt64(), 936301);
        EXPECT_EQ(sent.back()["RowIndex"].AsInt64(), 4);
        EXPECT_EQ(sent.back()["StageID"].AsInt64(), 936401);
    }
}

}  // namespace

namespace {

std::string MessageShown() {
    const Handle<Node> message = Node::FindAnywhere("CUIMessageBox/Message", true);
    return message && message->IsActiveInTree() ? message->GetComponent<Text>()->GetText() : std::string();
}

// The rule's box reads the gauge as a whole percent of the rule's and, with no band buff reached, says so; giving up
// asks first, and asks nothing once a node battle has begun.
TEST_F(MonadGateNodeStartTest, TheRuleBoxReadsTheGaugeAndGivingUpWaitsOnlyWhileNoBattleHasBegun) {
    Service.Answer("monadGate/getNode", "{}");
    CWebRES_MonadGateGetNode gauge;
    gauge.MonadGateRouteList = std::vector<WSMonadGateRouteData>{
        {.RouteID = 936101, .NodeGroupID = 9361, .Gauge = 37, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
    Gate->SetMonadGateInfo(gauge);
    Map->OnClickDebuffInfo();
    Step(5);
    EXPECT_NE(MessageShown().find("Rising Tide: 37%\nEmpty"), std::string::npos) << MessageShown();

    Map->DisableBotomButtons();
    Map->OnClickGiveup();
    Step(5);
    EXPECT_EQ(MessageShown().find(GetML("SYS_POPUP_MONAD_GATE_END_DESC")), std::string::npos) << "a battle has begun";
}

}  // namespace

namespace {

// Without a grade the difficulty reads the bare word; a route that waits for its reward with no ending passed
// reopens straight into the finish, as a route given up.
TEST_F(MonadGateNodeStartTest, ARouteAwaitingItsRewardReopensIntoTheFinishAsGivenUp) {
    Service.Answer("monadGate/getNode", "{}");
    Service.Answer("monadGate/route/rewardpreview", "{}");
    CWebRES_MonadGateInfo ungraded;
    ungraded.MonadGateList = std::vector<WSMonadGateData>{{.ThemeID = 1, .MaxGrade = 99, .Grade = 99}};
    Gate->SetMonadGateInfo(ungraded);
    Map->RefreshUI();
    const auto difficulty = Map->GetNode()->FindByName("Difficulty", true)->GetComponent<Text>()->GetText();
    EXPECT_NE(difficulty.find("depth"), std::string::npos) << difficulty;

    CWebRES_MonadGateGetNode reward;
    reward.MonadGateRouteList = std::vector<WSMonadGateRouteData>{
        {.RouteID = 936101, .NodeGroupID = 9361, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::REWARD}};
    Gate->SetMonadGateInfo(reward);
    const auto finish = Ui().GetUI<CUIMonadGateNodeFinishPopup>();
    Ui().GetUI<CUIMonadGateNodeMain>()->Open();
    ASSERT_TRUE(StepUntil([&] { return finish->IsOpen; }));
    EXPECT_EQ(Service.Requests("monadGate/route/rewardpreview").size(), 1u);
    EXPECT_EQ(finish->GetNode()->FindByName("Ending")->FindByName("Title")->GetComponent<Text>()->GetText(),
              GetML("SYS_POPUP_MONAD_GATE_FAIL"));
}

}  // namespace

namespace {

// Back from the map fades to the adventure page, and the block that the fade held is gone once it is there.
TEST_F(MonadGateNodeStartTest, BackFromTheMapReachesTheAdventurePageWithNothingLeftBlocked) {
    Service.Answer("monadGate/getNode", "{}");
    const auto map = Ui().GetUI<CUIMonadGateNodeMain>();
    map->Open();
    ASSERT_TRUE(StepUntil([&] { return map->IsOpen && !map->IsLocked(); }));
    EXPECT_FALSE(map->OnTopMenuBackStep()) << "the map takes the step itself";
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen("CUIAdventurePage"); }));
    Step(30);
    EXPECT_FALSE(Ui().IsBlocked());
}

}  // namespace
