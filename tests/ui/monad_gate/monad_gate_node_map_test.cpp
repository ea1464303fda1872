#include "ui/monad_gate/monad_gate_node_map.h"

#include "base/format.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/template/clone.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "scenes/scene_manager.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/monad_gate/monad_gate_node_popups.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

namespace {

using State = CUIMonadGateNode::State;
using EdgeState = CUIMonadGateEdge::State;

// Stages of the sample theme, one of each kind that the cases need.
constexpr int StartStage = 936401, BattleStage = 936402, BlueBattleStage = 936403, EventStage = 936405,
              ArtifactStage = 936407, EndingStage = 936409;

struct MonadGateNodeMapTest : UITest {
    MonadGateNodeMapTest() {
        Map = Instantiate("CUIMonadGateNodeMain", CUIRoot::Instance()->RootRectTransform->GetNode())
                  ->GetComponent<CUIMonadGateNodeMain>();
        Builder = Map->Builder();
    }

    Shared<CMonadGateNodeData> Cell(int column, int row, int stageID, std::vector<int> offsets = {0}) {
        auto cell = MakeShared<CMonadGateNodeData>(column, row);
        cell->m_Templet = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(936300 + column);
        cell->m_stageTemplet = MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet.Find(stageID);
        cell->m_nextNodeRowRelative = std::move(offsets);
        Grid.push_back(cell);
        return cell;
    }

    void Build() {
        Builder->SetData(Grid, [this](Handle<CUIMonadGateNode> node) { Tapped.push_back(node); });
        Step();
    }

    Handle<CUIMonadGateNode> At(int column, int row) const { return Builder->GetNode(column, row); }
    size_t Edges(int column, int row) const { return At(column, row)->m_edges.size(); }

    Handle<CUIMonadGateNodeMain> Map;
    Handle<CUIMonadGateNodeBuilder> Builder;
    std::vector<Shared<CMonadGateNodeData>> Grid;
    std::vector<Handle<CUIMonadGateNode>> Tapped;
};

TEST_F(MonadGateNodeMapTest, TheStartOpensTheNodesItLinksToAndALinkIntoNoCellDrawsNothing) {
    Cell(1, 5, StartStage, {-1, 0, 1, 3});  // row 8 of column 2 holds nothing
    Cell(2, 4, BattleStage);
    Cell(2, 5, ArtifactStage);
    Cell(2, 6, EventStage);
    Cell(3, 5, EndingStage, {});
    Build();

    EXPECT_EQ(Builder->GetStartNode(), At(1, 5));
    EXPECT_EQ(At(1, 5)->GetState(), State::Selected);
    EXPECT_EQ(At(1, 5)->m_data->m_nextNodeRow, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(At(1, 5)->m_nextEdges.size(), 3u);
    for (const int row : {4, 5, 6}) {
        EXPECT_EQ(At(2, row)->GetState(), State::Opened) << row;
        ASSERT_EQ(Edges(2, row), 1u);
        EXPECT_EQ(At(2, row)->m_edges[0]->GetState(), EdgeState::Normal) << "until the start is passed";
        // A link hangs from its node, at its place.
        const Handle<Node> edge = At(2, row)->m_edges[0]->GetNode();
        EXPECT_EQ(edge->Parent(), At(1, 5)->GetNode()) << row;
        EXPECT_EQ(RectTransform::Of(edge)->AnchoredPosition(), (Vec2{0, 0})) << row;
    }
    // The ending lies behind nodes not passed yet; of the nodes of column 2, only the one in its row leads there.
    EXPECT_EQ(At(3, 5)->GetState(), State::Unknown);
    EXPECT_EQ(Builder->GetNextNodeList(At(2, 5)->m_NodeID).size(), 1u);
    EXPECT_FALSE(Builder->HasOpenedEndingNode());
}

// Once its node is passed, a link lights and rises above the nodes toward an open, passed or current node, in that
// node's line colour; toward a way not taken it stays as it was, hanging from its node.
TEST_F(MonadGateNodeMapTest, APassedNodesLinksLightTowardTheNodesStillInReach) {
    Cell(1, 5, StartStage, {-1, 0, 1});
    for (const int row : {4, 5, 6}) Cell(2, row, BattleStage);
    Build();
    At(1, 5)->SetNodeState(State::Cleared);
    At(2, 5)->SetNodeState(State::Selected);
    At(2, 6)->SetNodeState(State::Unchosen);
    Builder->RefreshEdges();

    struct Case {
        int row;
        EdgeState state;
        bool raised;
    };
    for (const Case& c :
         {Case{4, EdgeState::Connected, true}, Case{5, EdgeState::Selected, true}, Case{6, EdgeState::Normal, false}}) {
        ASSERT_EQ(Edges(2, c.row), 1u) << c.row;
        const Handle<CUIMonadGateEdge> edge = At(2, c.row)->m_edges[0];
        EXPECT_EQ(edge->GetState(), c.state) << c.row;
        EXPECT_EQ(edge->GetNode()->Parent(), c.raised ? Builder->Layer(true)->GetNode() : At(1, 5)->GetNode()) << c.row;
        if (c.raised) EXPECT_EQ(edge->m_NodeTypeColor, At(2, c.row)->GetLineColor()) << c.row;
    }
}

TEST_F(MonadGateNodeMapTest, AnEventOpensItsNextNodesOnlyByItsEndAndThenOnlyTheRowItNames) {
    Cell(1, 5, StartStage);
    Cell(2, 5, EventStage, {-2, 0, 2});
    for (const int row : {3, 5, 7}) Cell(3, row, BattleStage);
    Build();

    At(1, 5)->SetNodeState(State::Cleared);
    At(2, 5)->SetNodeState(State::Selected);
    Builder->RefreshNodeGraph();
    for (const int row : {3, 5, 7}) EXPECT_EQ(At(3, row)->GetState(), State::Unknown) << row;

    Builder->OpenNextNodeByRow(At(2, 5), 7);
    EXPECT_EQ(At(3, 7)->GetState(), State::Opened);
    EXPECT_EQ(At(3, 7)->m_edges[0]->GetState(), EdgeState::Connected);
    EXPECT_EQ(At(3, 3)->GetState(), State::Unknown);
    EXPECT_EQ(At(3, 5)->GetState(), State::Unknown);
    Builder->OpenNextNodeByRow(At(2, 5), 4);  // not a row that the event links to
    EXPECT_EQ(At(3, 5)->GetState(), State::Unknown);
}

TEST_F(MonadGateNodeMapTest, TheGraphIsLaidOutByColumnAndRowAndScrollsWithinItsBounds) {
    Cell(1, 1, StartStage);
    Cell(2, 1, BattleStage, {9});
    Cell(3, 10, EndingStage, {});
    Build();
    const Vec2 size = Builder->m_nodeSize;
    EXPECT_FLOAT_EQ(Builder->GetAnchoredPosition(*Grid[0]).x, 100);
    EXPECT_FLOAT_EQ(Builder->GetAnchoredPosition(*Grid[2]).x, 100 + 2 * (size.x + 80));
    EXPECT_FLOAT_EQ(Builder->GetHeight(), 10.25f * size.y);
    for (const auto& node : Builder->Nodes()) {
        const Vec2 position = Builder->GetNormalizedPosition(node);
        EXPECT_GE(position.x, 0);
        EXPECT_LE(position.x, 1);
        EXPECT_GE(position.y, 0);
        EXPECT_LE(position.y, 1);
    }
    // The view brings a node three columns ahead into sight, and centres it across the rows.
    const Vec2 view = Builder->View()->Size();
    const Vec2 content = Builder->Content()->SizeDelta();
    const float interval = size.x + 80;
    EXPECT_FLOAT_EQ(content.x, interval * 5);
    EXPECT_FLOAT_EQ(content.y, size.y * 16);
    const Vec2 last = Builder->GetAnchoredPosition(*Grid[2]);
    const Vec2 at = Builder->GetNormalizedPosition(Builder->GetNode(3, 10));
    EXPECT_FLOAT_EQ(at.x, std::clamp((last.x + 3 * interval - view.x) / (content.x - view.x), 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(at.y, std::clamp((last.y + content.y / 2 - view.y / 2) / (content.y - view.y), 0.0f, 1.0f));
}

TEST_F(MonadGateNodeMapTest, TheServersVisitsClearTheirNodesAndTheFarthestIsCurrentUnlessItIsAClearedEnding) {
    Cell(1, 5, StartStage, {-1, 0});
    Cell(2, 4, BattleStage);
    Cell(2, 5, BattleStage);
    Cell(3, 5, EndingStage, {});
    Build();
    const auto visit = [](int routeID, int nodeID, uint8_t status = 1) {
        return WSMonadGateNodeData{.RouteID = routeID, .NodeID = nodeID, .RowIndex = 4, .Status = status};
    };
    CWebRES_MonadGateInfo answer;
    answer.MonadGateRouteList = {{.RouteID = 7, .NodeGroupID = 9361, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
    // The ending's record of another route and one not yet taken change nothing.
    answer.MonadGateNodeList = {visit(7, 936301), visit(7, 936302), visit(8, 936303), visit(7, 936303, 0)};
    CDataManager::MonadGateData()->SetMonadGateInfo(answer);
    Builder->RefreshServerData();
    EXPECT_EQ(At(1, 5)->GetState(), State::Cleared);
    EXPECT_EQ(At(2, 5)->GetState(), State::Selected) << "the farthest visited node is the current one";
    EXPECT_EQ(At(2, 4)->GetState(), State::Unchosen) << "the way not taken closes";
    EXPECT_EQ(At(3, 5)->GetState(), State::Opened);
    EXPECT_EQ(Builder->ClearedEndingNode(), nullptr);

    answer.MonadGateNodeList->push_back(visit(7, 936303));
    CDataManager::MonadGateData()->SetMonadGateInfo(answer);
    Build();
    Builder->RefreshServerData();
    EXPECT_EQ(At(3, 5)->GetState(), State::Cleared) << "a cleared ending is not made current";
    EXPECT_EQ(Builder->ClearedEndingNode(), At(3, 5));
    EXPECT_EQ(Builder->GetLastSelectedNode(), nullptr);
}

TEST_F(MonadGateNodeMapTest, AFrameColourOverridesTheKindsAndAnEndingIsGrey) {
    Cell(1, 5, StartStage, {-1, 1});
    Cell(2, 4, BlueBattleStage);
    Cell(2, 6, BattleStage);
    Build();
    const Color blue = At(2, 4)->GetLineColor();
    EXPECT_NE(blue, At(2, 6)->GetLineColor());
    At(1, 5)->SetNodeState(State::Cleared);
    Builder->RefreshEdges();
    EXPECT_EQ(At(2, 4)->m_edges[0]->m_NodeTypeColor, blue);
    EXPECT_EQ(At(2, 4)->m_edges[0]->GetState(), EdgeState::Connected);

    Grid.clear();
    Cell(1, 5, StartStage);
    Cell(2, 5, EndingStage, {});
    Build();
    EXPECT_EQ(At(2, 5)->GetLineColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Builder->HasOpenedEndingNode());
}

// The current node glows in its body's colour, the frame's where the stage sets one; an ending glows not at all. A
// link lit before its target gave it a colour is white.
TEST_F(MonadGateNodeMapTest, TheCurrentNodeGlowsInItsBodysColourAndALinkLitBeforeItsTargetIsWhite) {
    Cell(1, 5, StartStage, {-1, 0});
    Cell(2, 4, BlueBattleStage);
    Cell(2, 5, EndingStage, {});
    Build();
    const auto shown = [](Handle<CUIMonadGateNode> node) {
        std::vector<std::string> names;
        for (const char* name : {"YellowBody", "GreenBody", "RedBody", "BlueBody", "GreyBody", "YellowCurrent",
                                 "GreenCurrent", "RedCurrent", "BlueCurrent"})
            if (node->GetNode()->FindByName(name)->IsActive()) names.push_back(name);
        return names;
    };
    At(2, 4)->SetNodeState(State::Selected);
    EXPECT_EQ(shown(At(2, 4)), (std::vector<std::string>{"BlueBody", "BlueCurrent"}));
    At(2, 5)->SetNodeState(State::Selected);
    EXPECT_EQ(shown(At(2, 5)), std::vector<std::string>{"GreyBody"});

    const Handle<CUIMonadGateEdge> fresh =
        Clone(Map->GetNode()->FindByName("EdgePrefab"), Map->GetNode())->GetComponent<CUIMonadGateEdge>();
    fresh->SetState(EdgeState::Connected);
    EXPECT_EQ(fresh->GetNode()->FindByName("Straight")->GetComponent<Image>()->GetColor(), (Color{1, 1, 1, 1}));
    fresh->SetState(EdgeState::Normal);
    EXPECT_EQ(fresh->GetNode()->FindByName("Up1")->GetComponent<Image>()->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(MonadGateNodeMapTest, AnUnknownNodeHidesItsStageUntilOpenedAndEachLinkDrawsTheLineOfItsOffset) {
    Cell(1, 5, StartStage, {-2, 3});
    Cell(2, 3, BattleStage);
    Cell(2, 8, BattleStage);
    Build();
    const Handle<CUIMonadGateNode> node = At(2, 3);
    const auto name = [&] { return node->GetNode()->FindByName("NodeName")->GetComponent<Text>()->GetText(); };
    const auto icon = [&] { return node->GetNode()->FindByName("Icon")->GetComponent<Image>()->GetSprite(); };
    node->SetNodeState(State::Opened);
    const std::string stageName = name();
    const auto stageIcon = icon();
    node->SetNodeState(State::Unknown);
    EXPECT_EQ(name(), "???");
    EXPECT_NE(icon(), stageIcon);
    EXPECT_TRUE(node->GetNode()->FindByName("GreyBody")->IsActive());
    node->SetNodeState(State::Opened);
    EXPECT_EQ(name(), stageName);
    EXPECT_EQ(icon(), stageIcon);
    EXPECT_FALSE(node->GetNode()->FindByName("GreyBody")->IsActive());
    EXPECT_TRUE(node->GetNode()->FindByName("RedBody")->IsActive());

    // Two rows up and three rows down: each edge shows its own line and no other.
    for (const auto& [row, line] : {std::pair{3, "Up2"}, std::pair{8, "Down3"}}) {
        ASSERT_EQ(Edges(2, row), 1u);
        const Handle<Node> edge = At(2, row)->m_edges[0]->GetNode();
        for (const char* other : {"Up1", "Up2", "Up3", "Straight", "Down1", "Down2", "Down3"})
            EXPECT_EQ(edge->FindByName(other)->IsActive(), std::string_view(other) == line) << row << other;
    }
}

TEST_F(MonadGateNodeMapTest, ATapReachesTheMapWithTheNodeTapped) {
    Cell(1, 5, StartStage);
    Cell(2, 5, BattleStage);
    Build();
    At(2, 5)->OnClickNode();
    ASSERT_EQ(Tapped.size(), 1u);
    EXPECT_EQ(Tapped[0], At(2, 5));
}

// The spring event offers three ways; the key item and half the gauge shut the first two for a party that has
// neither. A shut way ignores its tap, and the open one ends the event with its row and itself.
TEST_F(MonadGateNodeMapTest, AnEventsShutChoicesIgnoreTheirTapAndItsEndHandsTheMapTheRowAndItself) {
    Cell(1, 5, StartStage);
    Cell(2, 5, EventStage);
    Build();
    const auto gate = CDataManager::MonadGateData();
    gate->SaveRandomEvent(nullptr);
    std::vector<std::pair<int, int>> ended;
    int cancelled = 0;
    const auto popup = Ui().GetUI<CUIMonadGateChoiceNodePopup>();
    popup->Open(At(2, 5), [&](int row, int id) { ended.emplace_back(row, id); }, [&] { ++cancelled; });
    Step(120);
    ASSERT_TRUE(popup->Current());
    EXPECT_EQ(popup->Current()->ID, 936501);
    EXPECT_EQ(popup->Options(), (std::vector<int>{-1, -1, 936504}));

    popup->OnClickOption(0);
    popup->OnClickOption(1);
    EXPECT_EQ(popup->Current()->ID, 936501) << "a shut way goes nowhere";
    popup->OnClickOption(2);
    ASSERT_EQ(popup->Current()->ID, 936504);
    EXPECT_EQ(popup->Options(), std::vector<int>{0}) << "an end scene without ways of its own offers its end";
    Step(120);
    popup->OnClickNext();
    Step(30);
    EXPECT_EQ(ended, (std::vector<std::pair<int, int>>{{0, 936504}}));
    EXPECT_EQ(cancelled, 0) << "an ended event is not rolled back";
    gate->SaveRandomEvent(nullptr);
}

// A way is shut, and greyed, while the run lacks the key item it wants (an empty stack counts as none) or the tide is
// below its need; a way whose own scene asks nothing is shut by what the scene behind it wants.
TEST_F(MonadGateNodeMapTest, AWayIsShutByWhatItOrTheSceneBehindItWants) {
    Cell(1, 5, StartStage);
    Cell(2, 5, EventStage);
    Build();
    const auto gate = CDataManager::MonadGateData();
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    const auto popup = Ui().GetUI<CUIMonadGateChoiceNodePopup>();
    struct Case {
        int event, gauge, keys;
        std::vector<int> options;
    };
    for (const Case& c : {Case{936501, 49, 0, {-1, -1, 936504}}, Case{936501, 50, 0, {-1, 936503, 936504}},
                          Case{936501, 0, 1, {936502, -1, 936504}}, Case{936541, 0, 0, {-1, 936544}},
                          Case{936541, 0, 1, {936542, 936544}}}) {
        SCOPED_TRACE(Format("{0} at a tide of {1} with {2} keys", c.event, c.gauge, c.keys));
        CWebRES_MonadGateInfo answer;
        answer.MonadGateRouteList = {
            {.RouteID = 7, .NodeGroupID = 9361, .Gauge = c.gauge, .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
        answer.MonadGateItemList = {{.ItemID = 936601, .Quantity = c.keys}};
        gate->SetMonadGateInfo(answer);
        gate->SaveRandomEvent(nullptr);
        popup->Open(At(2, 5), [](int, int) {}, [] {}, events.Find(c.event));
        Step(120);
        EXPECT_EQ(popup->Options(), c.options);
        const auto label = [&](size_t i) {
            return popup->GetNode()->FindByName("Options")->Children()[i]->FindByName("Label")->GetComponent<Text>();
        };
        for (size_t i = 0; i < c.options.size(); ++i)
            EXPECT_EQ(label(i)->GetColor(), c.options[i] == -1 ? (Color{0.5f, 0.5f, 0.5f, 1}) : (Color{1, 1, 1, 1}))
                << i;
        popup->Close();
        Step(30);
    }
    gate->SaveRandomEvent(nullptr);
}

// A scene settles in over 0.8 s. A tap early in it only finishes it and the next tap acts; a tap once its time in
// seconds has passed in its own measure (0.64 s) acts at once, while the scene still settles.
TEST_F(MonadGateNodeMapTest, ATapEarlyInASceneOnlyFinishesItsEntry) {
    Cell(1, 5, StartStage);
    Cell(2, 5, EventStage);
    Build();
    const auto gate = CDataManager::MonadGateData();
    const auto popup = Ui().GetUI<CUIMonadGateChoiceNodePopup>();
    const auto marked = [&] {
        return popup->GetNode()->FindByName("Options")->Children()[2]->FindByName("Selected")->IsActive();
    };
    const auto open = [&] {
        gate->SaveRandomEvent(nullptr);
        popup->Open(At(2, 5), [](int, int) {}, [] {});
        ASSERT_EQ(popup->Current()->ID, 936501);
    };

    open();
    Step(6);  // 0.1 s
    popup->OnClickOptionNormal(2);
    EXPECT_FALSE(marked()) << "the first tap finishes the entry";
    popup->OnClickOptionNormal(2);
    EXPECT_TRUE(marked());
    popup->Close();
    Step(30);

    open();
    Step(42);  // 0.7 s
    popup->OnClickOptionNormal(2);
    EXPECT_TRUE(marked());
    popup->Close();
    Step(30);
    gate->SaveRandomEvent(nullptr);
}

// An event left earlier comes back where it was while its group is the node's; one of another group is forgotten
// and the node's group draws its start again.
TEST_F(MonadGateNodeMapTest, AnEventOfTheNodesGroupResumesAndOneOfAnotherGroupGivesWayToANewStart) {
    Cell(1, 5, StartStage);
    Cell(2, 5, EventStage);
    Build();
    const auto gate = CDataManager::MonadGateData();
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    const auto popup = Ui().GetUI<CUIMonadGateChoiceNodePopup>();
    for (const auto& [saved, shown] : {std::pair{936504, 936504}, std::pair{936511, 936501}}) {
        gate->SaveRandomEvent(events.Find(saved));
        popup->Open(At(2, 5), [](int, int) {}, [] {});
        Step(30);
        ASSERT_TRUE(popup->Current()) << saved;
        EXPECT_EQ(popup->Current()->ID, shown) << saved;
        ASSERT_TRUE(gate->m_savedEventNodeTemplet) << saved;
        EXPECT_EQ(gate->m_savedEventNodeTemplet->ID, shown) << saved;
        popup->Close();
        Step(30);
    }
    gate->SaveRandomEvent(nullptr);
}

// A battle node keeps its request for the battle's result; backing out of its popup makes it open again and the
// node before it current, while the branch not taken stays shut and the request waits for the next pick.
TEST_F(MonadGateNodeMapTest, ABattleNodeKeepsItsRequestAndBackingOutOfItsPopupOpensItAgain) {
    Cell(1, 5, StartStage, {0, 1});
    Cell(2, 5, BattleStage);
    Cell(2, 6, ArtifactStage);
    Build();
    const auto gate = CDataManager::MonadGateData();

    ASSERT_TRUE(Map->SelectNode(At(2, 5)));
    EXPECT_EQ(At(2, 5)->GetState(), State::Selected);
    EXPECT_EQ(At(1, 5)->GetState(), State::Cleared);
    EXPECT_EQ(At(2, 6)->GetState(), State::Unchosen);
    const auto kept = gate->GetLastSelectNodeRequest();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->NodeID, 936302);
    EXPECT_EQ(kept->RowIndex, 4);
    EXPECT_EQ(kept->StageID, BattleStage);
    EXPECT_EQ(kept->EventID, 0);
    EXPECT_TRUE(kept->SelectCharList.empty());

    Map->RollbackBattleNode();
    EXPECT_EQ(At(2, 5)->GetState(), State::Opened);
    EXPECT_EQ(At(1, 5)->GetState(), State::Selected);
    EXPECT_EQ(At(2, 6)->GetState(), State::Unchosen);
    EXPECT_EQ(gate->GetLastSelectNodeRequest(), kept) << "the next pick of a node replaces it";
}

// A battle node's popup left without entering forgets the node as the run's battle; entering keeps it, goes on to
// the team window, and still hands the map its close. A dungeon the player has no record of is not entered.
TEST_F(MonadGateNodeMapTest, ABattlePopupKeepsTheBattleNodeOnlyWhenEntered) {
    Cell(1, 5, StartStage);
    Cell(2, 5, BattleStage);
    Build();
    const auto gate = CDataManager::MonadGateData();
    const auto popup = Ui().GetUI<CUIMonadGateBattleNodePopup>();
    const int dungeonID = At(2, 5)->m_data->m_stageTemplet->DungeonID;
    for (const char* way : {"left", "entered without a record", "entered"}) {
        SCOPED_TRACE(way);
        const bool entered = std::string_view(way) == "entered";
        if (entered) CDungeonDataManager::Instance().SetDungeonData(WSDungeonData{.DungeonID = dungeonID});
        int closes = 0;
        gate->SetLastBattleNode(At(2, 5)->m_data);
        popup->Open(At(2, 5), [&] { ++closes; });
        Step(30);
        if (std::string_view(way) != "left") popup->OnClickTeam();
        Step(30);
        EXPECT_EQ(popup->IsOpen, !entered);
        if (popup->IsOpen) popup->Close();
        Step(30);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(bool(gate->GetLastBattleNodeTemplet()), std::string_view(way) != "left");
        EXPECT_EQ(Ui().GetUI<CUIDungeonTeam>()->IsOpen, entered);
    }
    gate->ClearLastBattle();
}

// The enemies stand at the node's level (2 in the third column), not at their dungeon's (35), and each opens its
// information; a stage without rewards shows no reward place.
TEST_F(MonadGateNodeMapTest, ABattleNodesEnemiesStandAtTheNodesLevel) {
    Cell(1, 5, StartStage);
    Cell(3, 5, BattleStage);
    Build();
    const auto popup = Ui().GetUI<CUIMonadGateBattleNodePopup>();
    popup->Open(At(3, 5), [] {});
    Step(30);
    const auto enemies = popup->GetNode()->FindByName("Enemies")->GetComponent<CUIMonsterScrollViewV2>()->CellData();
    ASSERT_FALSE(enemies->empty());
    for (const auto& enemy : *enemies) EXPECT_EQ(enemy->MonsterLevel, 2) << enemy->MonsterId;
    for (const char* reward : {"Reward1", "Reward2", "Reward3", "Reward4"})
        EXPECT_FALSE(popup->GetNode()->FindByName(reward)->IsActive()) << reward;

    ASSERT_TRUE(enemies->front()->ClickCallback);
    enemies->front()->ClickCallback();
    Step(30);
    EXPECT_TRUE(Ui().GetUI<CUICharacterInfoPopup>()->IsOpen);
    Ui().GetUI<CUICharacterInfoPopup>()->Close();
    popup->Close();
    Step(30);
}

TEST_F(MonadGateNodeMapTest, ANodeThatIsNotOpenIsSelectedOnlyWithTheDeveloperSwitch) {
    Cell(1, 5, StartStage);
    Cell(2, 5, BattleStage);
    Cell(3, 5, EndingStage);
    Build();
    const Handle<CUIMonadGateNode> far = At(3, 5);
    ASSERT_NE(far->GetState(), State::Opened);
    EXPECT_FALSE(Map->SelectNode(far));
    Map->nodePopupOpenCheckIgnoreForDev = true;
    EXPECT_TRUE(Map->SelectNode(far));
    EXPECT_NE(far->GetState(), State::Selected) << "the switch only lets the popup come up";
    EXPECT_NE(Map->LastSelectNode(), far);
}

}  // namespace

namespace {

/// The map on a served account, for the picks that ask the server.
struct MonadGateNodePickTest : LobbyUITest {
    MonadGateNodePickTest() {
        Map = Instantiate("CUIMonadGateNodeMain", CUIRoot::Instance()->RootRectTransform->GetNode())
                  ->GetComponent<CUIMonadGateNodeMain>();
        Builder = Map->Builder();
    }
    ~MonadGateNodePickTest() override { Gate->Release(); }

    void Cell(int column, int row, int stageID) {
        auto cell = MakeShared<CMonadGateNodeData>(column, row);
        cell->m_Templet = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(936300 + column);
        cell->m_stageTemplet = MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet.Find(stageID);
        cell->m_nextNodeRowRelative = {0};
        Grid.push_back(cell);
    }
    Handle<CUIMonadGateNode> At(int column, int row) const { return Builder->GetNode(column, row); }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateNodeMain> Map;
    Handle<CUIMonadGateNodeBuilder> Builder;
    std::vector<Shared<CMonadGateNodeData>> Grid;
};

// A scenario node counts its story as read once more and leaves for the story's scene, the node to flash on the
// way back; without a record of the story nothing more happens.
TEST_F(MonadGateNodePickTest, AScenarioNodeLeavesForItsStoryOnlyWhenThePlayerHasItsRecord) {
    constexpr int ScenarioStage = 936404, Story = 936703;
    const int dungeonBefore = CPlayer::CurrentDungeonID;
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "story known" : "story unknown");
        Grid.clear();
        Cell(1, 5, StartStage);
        Cell(2, 5, ScenarioStage);
        Cell(3, 5, BattleStage);
        Builder->SetData(Grid, [](Handle<CUIMonadGateNode>) {});
        Step();
        Gate->m_CacheClearEffecNodeID = 0;
        CPlayer::CurrentDungeonID = 1;
        if (known) CDungeonDataManager::Instance().SetDungeonData({.DungeonID = Story, .ClearCount = 2});
        Service.Answer("monadGate/getNode", "{}");

        ASSERT_TRUE(Map->SelectNode(At(2, 5)));
        Play({"seconds 0.2"});
        // The story's scene takes the map away with it.
        if (!known) EXPECT_EQ(At(3, 5)->GetState(), State::Opened);
        const auto progress = CDungeonDataManager::Instance().GetDungeonData(Story);
        EXPECT_EQ(bool(progress), known);
        if (progress) EXPECT_EQ(progress->ClearCount, 3);
        EXPECT_EQ(Gate->m_CacheClearEffecNodeID, known ? 936302 : 0);
        EXPECT_EQ(CPlayer::CurrentDungeonID, known ? Story : 1);
        EXPECT_EQ(CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::DUNGEON), known);
    }
    CPlayer::CurrentDungeonID = dungeonBefore;
}

// An artifact node asks the server for itself, and its next nodes open on the answer; while artifacts of an earlier
// draw still wait for a choice it asks nothing and opens them at once.
TEST_F(MonadGateNodePickTest, AnArtifactNodeAsksForItselfUnlessArtifactsStillWait) {
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "artifacts waiting" : "nothing waiting");
        Grid.clear();
        Cell(1, 5, StartStage);
        Cell(2, 5, ArtifactStage);
        Cell(3, 5, BattleStage);
        Builder->SetData(Grid, [](Handle<CUIMonadGateNode>) {});
        Step();
        CWebRES_MonadGateInfo info;
        info.MonadGateArtifactArchiveList = std::vector<WSMonadGateArtifactArchiveData>{};
        if (waiting) info.MonadGateArtifactArchiveList->push_back({.IsPick = 1});
        Gate->SetMonadGateInfo(info);
        const size_t before = Service.Requests("monadGate/getNode").size();
        Service.Answer("monadGate/getNode", "{}");

        ASSERT_TRUE(Map->SelectNode(At(2, 5)));
        Play({"seconds 0.5"});
        const auto sent = Service.Requests("monadGate/getNode");
        if (waiting) {
            EXPECT_EQ(sent.size(), before);
        } else {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back()["NodeID"].AsInt64(), 936302);
            EXPECT_EQ(sent.back()["RowIndex"].AsInt64(), 4);
            EXPECT_EQ(sent.back()["StageID"].AsInt64(), ArtifactStage);
            EXPECT_EQ(sent.back()["EventID"].AsInt64(), 0);
        }
        EXPECT_EQ(At(2, 5)->GetState(), State::Selected);
        EXPECT_EQ(At(3, 5)->GetState(), State::Opened);
        EXPECT_TRUE(Ui().IsOpen<CUIMonadGateArtifactNodePopup>());
        Ui().CloseAllNotification();
        if (const auto popup = Ui().FindOpen<CUIMonadGateArtifactNodePopup>()) popup->CloseUI(true);
        Play({"seconds 0.5"});
    }
}

}  // namespace
