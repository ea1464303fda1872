#include "battle/rules/battle_position.h"
#include "data/modes/remains_tables.h"
#include "data/table_test.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/remains/remains_data_manager.h"
#include "features/remains/remains_messages.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "presentation/character/character.h"
#include "presentation/remains/hexagonal_cell.h"
#include "presentation/remains/remains_camera.h"
#include "presentation/remains/remains_character.h"
#include "presentation/remains/remains_manager.h"
#include "support/paths.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/open_area_popup.h"
#include "ui/remains/remain_artifact.h"
#include "ui/remains/remain_map.h"
#include "ui/remains/remain_rewards.h"
#include "ui/remains/remain_team.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

constexpr int BoardFloor = 3701;
constexpr int LoopFloor = 3711;

/// A run of the sample floor at its start, on a local server, with the map open over the board.
class RemainsBoardTest : public OnlineUITest {
protected:
    explicit RemainsBoardTest(const char* state = "remains-run", int floorID = BoardFloor) {
        Server.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        // The dungeons cleared, which open the floors, come before the floor list as in the lobby.
        Send(CWebREQ_DungeonInfo{});
        const auto loaded = std::make_shared<bool>();
        Remains().Initialize(true, [loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; }));
        // The board opens on the floor's records as the server keeps them, as going on with a run from the floor list
        // gives them.
        *loaded = false;
        Remains().RequestRemainsStart(floorID, true, [loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; }));
        Ui().GetUI<CUIRemainMap>()->Open(floorID, false, 0);
        Play({"wait CUIRemainMap"});
        EXPECT_TRUE(StepUntilReally(
            [] { return CPveRemainsManager::Instance() && CPveRemainsManager::Instance()->CurrentGrid(); }));
        m_Board = CPveRemainsManager::Instance();
    }

    static CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }
    Handle<CHexagonalCell> Cell(int nodeID) const { return m_Board->CurrentGrid()->GetCell(nodeID); }
    int ServerNode() {
        const auto info = CNetwork::Request(CWebREQ_RemainsInfo{});
        EXPECT_TRUE(StepUntilReally([&] { return info.IsDone(); }));
        return info && info->PlayInfo ? info->PlayInfo->NodeID : 0;
    }
    void WalkTo(int nodeID) {
        m_Board->OnClickCellObject(Cell(nodeID), false, false);
        EXPECT_TRUE(StepUntilReally([&] {
            return m_Board->CurrentNodeID() == nodeID && !m_Board->IsCharacterMoving();
        })) << nodeID;
    }

    Handle<CPveRemainsManager> m_Board;
};

TEST_F(RemainsBoardTest, ATapWalksThePartyThereOnceTheServerTookTheMove) {
    ASSERT_TRUE(m_Board);
    ASSERT_TRUE(m_Board->CurrentGrid());
    EXPECT_EQ(m_Board->CurrentNodeID(), 1001);
    const Handle<Node> walker = m_Board->m_CurrentCharacter->GetNode();
    EXPECT_EQ(walker->Position(), Cell(1001)->GetNode()->Position());
    EXPECT_GT(std::abs(glm::dot(walker->Rotation(), Euler(0, 150, 0))), 0.9999f) << "the party faces the board";

    // Three cells along the straight run, and the shortest way back over the row beside it.
    WalkTo(1004);
    EXPECT_EQ(ServerNode(), 1004);
    EXPECT_EQ(walker->Position(), Cell(1004)->GetNode()->Position());
    EXPECT_EQ(m_Board->GetPath(Cell(1004), Cell(1017), false, false).size(), 4u);
    WalkTo(1017);
    EXPECT_EQ(ServerNode(), 1017);
}

TEST_F(RemainsBoardTest, TheBoardHoldsTheWindowsWhileThePartyWalks) {
    ASSERT_TRUE(m_Board);
    m_Board->OnClickCellObject(Cell(1004), false, false);
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->IsCharacterMoving(); }));
    EXPECT_TRUE(Ui().IsBlocked());
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->CurrentNodeID() == 1004 && !m_Board->IsCharacterMoving(); }));
    EXPECT_FALSE(Ui().IsBlocked());
}

TEST_F(RemainsBoardTest, ALongWalkIsSentAndWalkedTenCellsAtATime) {
    // The whole first row in sight: fifteen plain cells from the start to its end.
    for (int nodeID = 1002; nodeID <= 1016; ++nodeID) {
        if (WSRemainsNodeData* state = Remains().GetNodeData(nodeID))
            state->Visible = 1;
        else
            Remains().NodeList.push_back({.FloorID = BoardFloor, .NodeID = nodeID, .Visible = 1});
    }
    ASSERT_EQ(m_Board->GetPath(Cell(1001), Cell(1016), true, false).size(), 16u);
    m_Board->OnClickCellObject(Cell(1016), false, false);
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->CurrentNodeID() == 1011 && !m_Board->IsCharacterMoving(); }));
    Step(30);
    EXPECT_EQ(m_Board->CurrentNodeID(), 1011);
    EXPECT_EQ(ServerNode(), 1011);
}

TEST_F(RemainsBoardTest, ATapOnACellBringsTheCameraBackToTheParty) {
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    ASSERT_TRUE(camera);
    camera->SetCharacterFollow(false);  // as a drag leaves it
    WalkTo(1003);
    EXPECT_TRUE(camera->IsFollowCharacter);
    // A notice only tells its text: the camera stays where it is.
    camera->SetCharacterFollow(false);
    m_Board->OnClickCellObject(Cell(1018), false, false);
    EXPECT_FALSE(camera->IsFollowCharacter);
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
}

TEST_F(RemainsBoardTest, ANoticeIsNeverWalkedOntoAndOnYesTellsItsText) {
    WalkTo(1003);
    EXPECT_TRUE(m_Board->GetPath(Cell(1003), Cell(1018), false, false).empty());
    m_Board->OnClickCellObject(Cell(1018), false, false);
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox \"" + GetML("SYS_REMAINS_NOTICE_ASK") + "\"",
          "tap CUIMessageBox/Yes", "wait CUIMessageBox",
          "expect CUIMessageBox \"" + GetML("REMAINS_3701_NOTICE_1") + "\""});
    EXPECT_FALSE(m_Board->IsCharacterMoving());
    EXPECT_EQ(m_Board->CurrentNodeID(), 1003);
    EXPECT_EQ(ServerNode(), 1003);
}

TEST_F(RemainsBoardTest, ATapPressesTheCellDownAndTheBoardTakesItOnceItIsBackUp) {
    ASSERT_TRUE(m_Board);
    const Handle<CHexagonalCell> cell = Cell(1003);
    const float rest = cell->GetNode()->LocalPosition().y;
    // Neither a cell out of sight nor one tapped during a camera flight gives way.
    cell->SetStateHide(false);
    cell->OnPointerClick();
    EXPECT_FALSE(cell->m_bPush);
    cell->SetStateVisible();
    Step(30);
    m_Board->IsMoveCamMode = true;
    cell->OnPointerClick();
    EXPECT_FALSE(cell->m_bPush);
    m_Board->IsMoveCamMode = false;
    EXPECT_FALSE(Ui().IsBlocked());

    cell->OnPointerClick();
    EXPECT_TRUE(cell->m_bPush);
    EXPECT_TRUE(Ui().IsBlocked()) << "the windows wait for the press";
    Step(6);
    EXPECT_LT(cell->GetNode()->LocalPosition().y, rest - 0.05f);
    cell->OnPointerClick();  // a second tap while it is down is not taken
    EXPECT_TRUE(StepUntilReally([&] { return !cell->m_bPush; }));
    EXPECT_NEAR(cell->GetNode()->LocalPosition().y, rest, 1e-4f);
    EXPECT_FALSE(Ui().IsBlocked());
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->CurrentNodeID() == 1003 && !m_Board->IsCharacterMoving(); }));
    EXPECT_EQ(ServerNode(), 1003);
}

TEST_F(RemainsBoardTest, ABoxNextToThePartyAsksFirstAndOpensOnTheServersWord) {
    ASSERT_TRUE(m_Board);
    WalkTo(1004);
    // The box beside the party: a question, and on yes the party steps onto it and takes what it holds.
    m_Board->OnClickCellObject(Cell(1020), false, false);
    Play({"wait CUIMessageBox/Yes"});
    EXPECT_EQ(ServerNode(), 1004);
    const Handle<Node> lid = Cell(1020)->m_ActiveObj;
    const float rest = lid->LocalPosition().y;
    // A slow step: what the box held is shown once the box has opened, while the party still steps onto it.
    const float speed = std::exchange(m_Board->m_CurrentCharacter->m_fMoveSpeed, 1.5f);
    Play({"tap CUIMessageBox/Yes"});
    // The box jumps at once, while the party is still stepping onto it.
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->IsCharacterMoving(); }));
    Step(8);
    EXPECT_TRUE(m_Board->IsCharacterMoving());
    EXPECT_GT(lid->LocalPosition().y, rest + 0.5f);
    Play({"wait CUIRewardPopup"});
    EXPECT_TRUE(m_Board->IsCharacterMoving()) << "the rewards wait for the box alone";
    m_Board->m_CurrentCharacter->m_fMoveSpeed = speed;
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->CurrentNodeID() == 1020 && !m_Board->IsCharacterMoving(); }));
    EXPECT_EQ(ServerNode(), 1020);
    EXPECT_EQ(Cell(1020)->State(), HEXACELL_STATE::ACTION);
    // Once its rewards are taken the box counts as opened, and the board takes taps again.
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "expect CUIRemainMap/NormalBoxCount 1/4"});
    WalkTo(1004);
}

// A box further off: the walk goes up to it, and the box asks once the party stands beside it.
TEST_F(RemainsBoardTest, ABoxFurtherOffIsWalkedUpToAndAsksOnceThePartyStandsBesideIt) {
    ASSERT_TRUE(m_Board);
    m_Board->OnClickCellObject(Cell(1020), false, false);
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox \"" + GetML("SYS_REMAINS_NORMAL_BOX_GET_ASK") + "\""});
    EXPECT_FALSE(m_Board->IsCharacterMoving());
    const int stoppedAt = m_Board->CurrentNodeID();
    EXPECT_NE(stoppedAt, 1001);
    EXPECT_NE(stoppedAt, 1020);
    EXPECT_EQ(ServerNode(), stoppedAt);
    EXPECT_FALSE(m_Board->IsActed(1020));
    Play({"tap CUIMessageBox/No", "gone CUIMessageBox"});
}

// The stop rules and the path-end filter, on one cell in sight and not dealt with, dressed as each kind of node.
TEST_F(RemainsBoardTest, AWalkStopsOrPassesByTheKindOfNodeItsActionAndItsTurn) {
    const Handle<CHexagonalCell> cell = Cell(1002);
    ASSERT_TRUE(cell && !m_Board->IsActed(1002));
    ASSERT_EQ(cell->State(), HEXACELL_STATE::VISIBLE);
    using enum NODE_TYPE;
    using enum NODE_ACTION_TYPE;
    using enum NODE_REPEAT_TYPE;
    const struct {
        NODE_TYPE type;
        NODE_ACTION_TYPE action;
        NODE_REPEAT_TYPE repeat;
        bool block;
        bool stop, now, nextPathEnd;
    } cases[] = {
        {NT_DOOR_LEVER, NAT_AFTER, NRT_ONCE, false, true, false, true},
        {NT_MOVE, NAT_NOW, NRT_INFINITY, false, true, false, true},
        {NT_MOVE, NAT_AFTER, NRT_ONCE, false, true, false, true},
        {NT_BEAM_BALANCE, NAT_NONE, NRT_NONE, false, true, false, true},
        {NT_BLOCK, NAT_NONE, NRT_NONE, true, true, false, false},
        {NT_BLOCK, NAT_AFTER, NRT_ONCE, false, false, false, false},
        {NT_TRAP_TURN, NAT_NOW, NRT_INFINITY, false, true, true, false},
        {NT_TRAP, NAT_NOW, NRT_ONCE, false, true, true, false},
        {NT_RECOVERY, NAT_AFTER, NRT_ONLY_ONCE, false, true, false, false},
        {NT_EMPTY, NAT_NONE, NRT_NONE, false, false, false, false},
        {NT_CANNON, NAT_NONE, NRT_NONE, false, false, false, true},
        {NT_NORMAL_BOX, NAT_AFTER, NRT_ONCE, false, true, false, true},
    };
    const NODE_TYPE type = cell->NodeType;
    const NODE_ACTION_TYPE action = cell->ActionType;
    const NODE_REPEAT_TYPE repeat = cell->RepeatType;
    const int startTurn = cell->StartTurn, interval = cell->IntervalTurn;
    // A turn trap that rises at the step's turn, and only then.
    cell->StartTurn = m_Board->TurnCount + 1;
    cell->IntervalTurn = 0;
    for (const auto& c : cases) {
        cell->NodeType = c.type;
        cell->ActionType = c.action;
        cell->RepeatType = c.repeat;
        cell->IsBlockNode = c.block;
        bool now = false;
        EXPECT_EQ(m_Board->IsStopNode(*cell, m_Board->TurnCount + 1, now), c.stop) << int(c.type);
        EXPECT_EQ(now, c.now) << int(c.type);
        EXPECT_EQ(m_Board->IsNextPathType(*cell), c.nextPathEnd) << int(c.type);
    }
    // A turn trap down at the step's turn goes by the general rule: one not sprung yet stops the walk on it.
    cell->NodeType = NT_TRAP_TURN;
    cell->ActionType = NAT_NOW;
    bool now = false;
    EXPECT_TRUE(m_Board->IsStopNode(*cell, m_Board->TurnCount + 2, now));
    EXPECT_TRUE(now);
    cell->NodeType = type;
    cell->ActionType = action;
    cell->RepeatType = repeat;
    cell->IsBlockNode = false;
    cell->StartTurn = startTurn;
    cell->IntervalTurn = interval;
}

// With the bag full the box still asks first; the yes tells of the bag and the party stays where it is.
TEST_F(RemainsBoardTest, ABoxAsksEvenWithAFullBagAndThenSaysSoWithoutMoving) {
    ASSERT_TRUE(m_Board);
    WalkTo(1004);
    const Shared<CSlotData> bag = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP);
    ASSERT_TRUE(bag);
    bag->CurrentSlotCount = CPlayer::ItemInventory().GetInventoryEquipItemCount();
    ASSERT_TRUE(CPlayer::ItemInventory().IsInventoryFull(false));
    m_Board->OnClickCellObject(Cell(1020), false, false);
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox \"" + GetML("SYS_REMAINS_NORMAL_BOX_GET_ASK") + "\"",
          "tap CUIMessageBox/Yes", "expect Message " + GetML("SYS_INVENTORY_FULL_MES"), "tap No",
          "gone CUIMessageBox"});
    EXPECT_EQ(ServerNode(), 1004);
    EXPECT_EQ(m_Board->CurrentNodeID(), 1004);
}

// A flight that cannot start, one already under way or to a cell of another room, says nothing either.
TEST_F(RemainsBoardTest, ACameraFlightThatCannotStartShowsNoMessage) {
    ASSERT_TRUE(m_Board);
    CRemainsNodeTemplet node;
    node.MoveCamNode = 1020;
    node.MoveCamDurationList = {0.1f, 0.1f, 0.1f};
    m_Board->IsMoveCamMode = true;
    m_Board->StartMoveCamNode(node, "flying");
    node.MoveCamNode = 987654;
    m_Board->IsMoveCamMode = false;
    m_Board->StartMoveCamNode(node, "flying");
    Play({"seconds 0.3"});
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox")) << "shown at once, the toast would still be up";
    EXPECT_FALSE(m_Board->IsMoveCamMode);
}

TEST_F(RemainsBoardTest, AWalkStopsBeforeTheKeyDoorThatBarsTheWay) {
    ASSERT_TRUE(m_Board);
    WalkTo(1017);
    // The key door at the hall's corner: the party walks up to it and stops in front of it, without a key to open it.
    m_Board->OnClickCellObject(Cell(1065), false, false);
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->CurrentNodeID() != 1017 && !m_Board->IsCharacterMoving(); }));
    const int stoppedAt = m_Board->CurrentNodeID();
    EXPECT_EQ(stoppedAt, 1049);
    EXPECT_EQ(ServerNode(), stoppedAt);
}

TEST_F(RemainsBoardTest, ACellWalkedOntoHidesAndShowsTheCellsItsNodeNames) {
    ASSERT_TRUE(m_Board);
    WalkTo(1011);
    WalkTo(1015);
    EXPECT_EQ(Cell(1032)->State(), HEXACELL_STATE::VISIBLE);
    // Beside the corner it sinks, and no walk goes over it while it is down.
    WalkTo(1031);
    EXPECT_EQ(Cell(1032)->State(), HEXACELL_STATE::HIDE);
    bool acted = false;
    EXPECT_FALSE(m_Board->IsCustomVisibleNode(1032, acted));
    EXPECT_TRUE(m_Board->GetPath(Cell(1031), Cell(1032), false, false).empty());
    EXPECT_FALSE(m_Board->AddCustomHideNodeId(1032, false));
    // Laid out again, the board keeps it down; walking the run out brings it back.
    m_Board->ReloadFloor(BoardFloor);
    EXPECT_EQ(Cell(1032)->State(), HEXACELL_STATE::HIDE);
    WalkTo(1016);
    EXPECT_EQ(Cell(1032)->State(), HEXACELL_STATE::VISIBLE);
    EXPECT_FALSE(m_Board->IsCustomHiddenNode(1032));
    EXPECT_FALSE(m_Board->RemoveCustomHideNodeId(1032));
    // A node walked over is acted and in sight on its record.
    EXPECT_TRUE(m_Board->IsCustomVisibleNode(1031, acted));
    EXPECT_TRUE(acted);
    // Laid out once more, the node walked last has the last word, as it had on the walk.
    m_Board->ReloadFloor(BoardFloor);
    EXPECT_EQ(Cell(1032)->State(), HEXACELL_STATE::VISIBLE);
}

TEST_F(RemainsBoardTest, ATeamWipedOutLosesTheFloorOnceItIsTold) {
    ASSERT_TRUE(m_Board);
    EXPECT_FALSE(m_Board->CheckFailFloor());
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox"));
    Remains().SetUpdateHp({0, 0});
    EXPECT_TRUE(m_Board->CheckFailFloor());
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox \"" + GetML("SYS_REMAINS_FAIL_MES") + "\"",
          "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_TRUE(StepUntilReally([] { return !Remains().IsRemainsPlaying(); }));
    EXPECT_EQ(ServerNode(), 0) << "the run is over on the server too";
}

TEST_F(RemainsBoardTest, ANodeActedOnThisDeviceCountsAsActedWhenTheBoardIsLaidOutAgain) {
    ASSERT_TRUE(m_Board);
    // A node explored on the board is kept on the device (one that no walk of these tests reaches).
    constexpr int Unwalked = 99999;
    ASSERT_FALSE(Remains().IsLocalActionNode(Unwalked));
    m_Board->AddActionNodeId(Unwalked);
    EXPECT_TRUE(Remains().IsLocalActionNode(Unwalked));
    Remains().UpdateNodeList({{.FloorID = BoardFloor, .NodeID = 1004, .Visible = 1}});
    Remains().SaveActionNodeList(1004);
    m_Board->ReloadFloor(BoardFloor);
    EXPECT_EQ(Remains().GetNodeData(1004)->ActionType, NAST_ACTION_COMPLETE);
    bool acted = false;
    EXPECT_TRUE(m_Board->IsCustomVisibleNode(1004, acted));
    EXPECT_TRUE(acted);
}

TEST_F(RemainsBoardTest, TheFloorIsLaidOutFromThePlayOfThatFloorAndItsCarriedFire) {
    ASSERT_TRUE(m_Board && Remains().PlayInfo && m_Board->m_CurrentCharacter);
    const Shared<CRemainsPlayData> play = Remains().PlayInfo;
    play->NodeID = 1004;
    Remains().ResultTurnCount = 10;
    // A play of another floor, or one not under way, starts the party on node 1, which no room of this floor holds:
    // the board stays put away.
    struct Case {
        int floorID;
        uint8_t playing;
        int brazierTurn;
        bool laidOut;
        int brazierEnd;
    };
    for (const Case& c : {Case{LoopFloor, 1, 0, false, 0}, Case{BoardFloor, 0, 3, false, 13},
                          Case{BoardFloor, 1, 3, true, 13}, Case{BoardFloor, 1, 0, true, 0}}) {
        play->FloorID = c.floorID;
        play->Play = c.playing;
        play->BrazierTurn = c.brazierTurn;
        m_Board->ReloadFloor(BoardFloor);
        EXPECT_EQ(bool(m_Board->CurrentGrid()), c.laidOut) << c.floorID << " " << int(c.playing);
        if (c.laidOut) EXPECT_EQ(m_Board->CurrentNodeID(), 1004);
        EXPECT_EQ(m_Board->TurnCount, 10);
        EXPECT_EQ(m_Board->BrazierEndTurn, c.brazierEnd) << c.brazierTurn;
    }
    // A brazier not yet taken stays so even when the device remembers it, and neither it nor a balance is hidden by
    // its record.
    Remains().UpdateNodeList(
        {{.FloorID = BoardFloor, .NodeID = 1076, .Visible = 0}, {.FloorID = BoardFloor, .NodeID = 1072, .Visible = 0}});
    Remains().SaveActionNodeList(1076);
    m_Board->ReloadFloor(BoardFloor);
    EXPECT_EQ(Remains().GetNodeData(1076)->ActionType, NAST_NONE);
    EXPECT_FALSE(m_Board->IsCustomHiddenNode(1076));
    EXPECT_FALSE(m_Board->IsCustomHiddenNode(1072));
    // A map opened over a room on show leaves the board as it stands; a reload lays it out again.
    m_Board->CheckTurnCount(true);
    EXPECT_EQ(m_Board->TurnCount, 10);
    m_Board->CheckTurnCount(false);
    EXPECT_EQ(m_Board->TurnCount, 11);
    m_Board->Initialize(BoardFloor, false);
    EXPECT_EQ(m_Board->TurnCount, 11);
    m_Board->Initialize(BoardFloor, true);
    EXPECT_EQ(m_Board->TurnCount, 10);
    EXPECT_TRUE(m_Board->m_CurrentCharacter->GetNode()->IsActive());
    // Put away, the board forgets its floor and the party's node.
    m_Board->Release();
    EXPECT_FALSE(m_Board->CurrentGrid());
    EXPECT_EQ(m_Board->CurrentFloorID(), 0);
    EXPECT_EQ(m_Board->CurrentNodeID(), 0);
    EXPECT_FALSE(m_Board->m_CurrentCharacter->GetNode()->IsActive());
}

TEST_F(RemainsBoardTest, APortalToTheRoomBelowSwapsTheRoomsUnderThePartyAndSetsItDownOnItsCell) {
    ASSERT_TRUE(m_Board && m_Board->m_CurrentCharacter);
    const Handle<CHexagonalGrid> upper = m_Board->CurrentGrid();
    ASSERT_TRUE(upper && upper->m_nRoomID == 1);
    const Handle<Node> board(m_Board->GetNode());
    // The room below is laid out only once the party goes down into it.
    ASSERT_TRUE(m_Board->GetRoom(2));
    EXPECT_NE(m_Board->GetRoom(2)->GetNode()->Parent(), board);
    const auto below = RemainsTables::Instance().GetRemainsNodeTemplet(BoardFloor, 2001);
    ASSERT_TRUE(below);
    bool arrived = false;
    m_Board->MoveCoroutine(*below, 2001, [&] { arrived = true; });
    // Halfway the rooms are on their way, and the board takes no tap.
    Step(75);
    const Handle<CHexagonalGrid> lower = m_Board->CurrentGrid();
    ASSERT_TRUE(lower && lower->m_nRoomID == 2);
    EXPECT_EQ(lower->GetNode()->Parent(), board);
    EXPECT_TRUE(m_Board->IsActionPlaying());
    EXPECT_TRUE(upper->GetNode()->IsActive());
    EXPECT_FALSE(m_Board->m_CurrentCharacter->GetNode()->IsActive());
    EXPECT_TRUE(StepUntilReally([&] { return arrived && !m_Board->IsActionPlaying(); }));
    EXPECT_EQ(m_Board->CurrentNodeID(), 2001);
    EXPECT_FALSE(upper->GetNode()->IsActive());
    EXPECT_FLOAT_EQ(lower->GetNode()->LocalPosition().y, 0);
    Step(60);
    const Vec3 walker = m_Board->m_CurrentCharacter->GetNode()->Position();
    const Vec3 cell = Cell(2001)->GetNode()->Position();
    EXPECT_TRUE(m_Board->m_CurrentCharacter->GetNode()->IsActive());
    EXPECT_NEAR(walker.x, cell.x, 0.01f);
    EXPECT_NEAR(walker.y, cell.y, 0.01f);
    EXPECT_NEAR(walker.z, cell.z, 0.01f);
    EXPECT_EQ(Cell(2001)->State(), HEXACELL_STATE::ACTION);
}

TEST_F(RemainsBoardTest, AWayRunsOverTheNodesTheBoardLetsBeSeenWhateverTheLookOfTheirCells) {
    ASSERT_TRUE(m_Board);
    const Handle<CHexagonalCell> here = m_Board->CurrentCell();
    ASSERT_TRUE(here);
    const auto around = m_Board->GetNeighbours(*here, false, false);
    ASSERT_FALSE(around.empty());
    const Handle<CHexagonalCell> near = around.front();
    const auto ways = [&] { return std::ranges::count(m_Board->GetNeighbours(*here, false, false), near); };
    Remains().UpdateNodeList({{.FloorID = BoardFloor, .NodeID = near->GetNodeID(), .Visible = 0}});
    WSRemainsNodeData* state = Remains().GetNodeData(near->GetNodeID());
    ASSERT_TRUE(state);
    EXPECT_EQ(ways(), 0) << "kept out of sight by its record, though its cell is up";
    state->Visible = 1;
    near->SetStateHide(false);
    EXPECT_EQ(ways(), 1) << "in sight by its record, though its cell is down";
}

TEST_F(RemainsBoardTest, LaidOutInTheRoomBelowTheBoardStillCountsTheNodesExploredAbove) {
    ASSERT_TRUE(m_Board && Remains().PlayInfo);
    int explored = 0;
    for (const WSRemainsNodeData& state : Remains().NodeList)
        if (state.FloorID == BoardFloor && state.ActionType != 0 && state.NodeID != 2001) ++explored;
    ASSERT_GT(explored, 0);
    Remains().PlayInfo->NodeID = 2001;
    m_Board->ReloadFloor(BoardFloor);
    ASSERT_TRUE(m_Board->CurrentGrid() && m_Board->CurrentGrid()->m_nRoomID == 2);
    EXPECT_GE(m_Board->GetActionNodeCount(), explored + 1);
}

TEST_F(RemainsBoardTest, TheMapCountsTheCellsExploredAndInSightTheSameWhenTheBoardIsLaidOutAgain) {
    ASSERT_TRUE(m_Board);
    const Handle<CUIRemainMap> map = Ui().FindOpen<CUIRemainMap>();
    ASSERT_TRUE(map);
    const int cells = int(RemainsTables::Instance().GetRemainsNodeList(BoardFloor).size());
    const auto shownCount = [&] { return map->GetNode()->FindByName("NodeCount")->GetComponent<Text>()->GetText(); };
    // At the start the party has explored its cell and sees the cells around it.
    const int atStart = m_Board->GetVisibleNodeCount();
    EXPECT_EQ(m_Board->GetActionNodeCount(), 1);
    EXPECT_GT(atStart, 1);
    EXPECT_EQ(shownCount(), Format("{0}/{1}", atStart, cells));
    // A walk explores cells that were in sight and brings new ones into it: each cell counts once.
    WalkTo(1004);
    const int walked = m_Board->GetVisibleNodeCount();
    EXPECT_GT(walked, atStart);
    EXPECT_GT(m_Board->GetActionNodeCount(), 1);
    EXPECT_EQ(m_Board->GetCurrentNodeCell(), Cell(1004));
    ASSERT_TRUE(m_Board->GetCurrFloorTemplet());
    EXPECT_EQ(m_Board->GetCurrFloorTemplet()->ID, BoardFloor);
    map->RefashUI();
    EXPECT_EQ(shownCount(), Format("{0}/{1}", walked, cells));
    // Laid out again from the server's records, the board sees what it saw.
    m_Board->ReloadFloor(BoardFloor);
    EXPECT_EQ(m_Board->GetVisibleNodeCount(), walked);
}

TEST_F(RemainsBoardTest, AStoryStageKeepsToTheWalkerOnlyWhileTheBoardIsInStoryMode) {
    ASSERT_TRUE(m_Board && m_Board->m_ScenarioPosition && m_Board->m_CurrentCharacter);
    const Handle<Node> stage = m_Board->m_ScenarioPosition->GetNode()->Parent();
    ASSERT_TRUE(stage);
    EXPECT_FALSE(stage->IsActive());
    m_Board->m_OffSetScenarioPos = Vec3(0, 0, 3);
    m_Board->m_OffSetScenarioRot = Vec3(0, 90, 0);
    const Vec3 walker = m_Board->m_CurrentCharacter->GetNode()->Position();
    m_Board->SetScenarioMode(true);
    m_Board->Run(m_Board->ScenarioUpdate());
    Step(2);
    EXPECT_TRUE(stage->IsActive());
    EXPECT_FALSE(m_Board->m_CurrentCharacter->GetNode()->IsActive());
    const Vec3 at = stage->Position();
    EXPECT_NEAR(at.x, walker.x, 0.01f);
    EXPECT_NEAR(at.y, walker.y, 0.01f);
    EXPECT_NEAR(at.z, walker.z + 3, 0.01f);
    EXPECT_NEAR(stage->EulerAngles().y, 90, 0.1f);
    m_Board->SetScenarioMode(false);
    Step(2);
    EXPECT_FALSE(stage->IsActive());
    EXPECT_TRUE(m_Board->m_CurrentCharacter->GetNode()->IsActive());
}

TEST_F(RemainsBoardTest, TheCastOfAStoryOnTheBoardStandsOnItsStageFacingTheView) {
    ASSERT_TRUE(m_Board && m_Board->m_ScenarioPosition);
    const Handle<CBattlePosition> stage = m_Board->m_ScenarioPosition;
    m_Board->PlayScenarioNode({37010011}, [] { return CPveRemainsManager::CloseStartScenario(BoardFloor); });
    Handle<CCharacter> actor;
    EXPECT_TRUE(StepUntilReally([&] {
        actor = stage->GetComponentInChildren<CCharacter>();
        return static_cast<bool>(actor);
    }));
    ASSERT_TRUE(actor);
    // Once they stand where the script put them, they stay there and look at the camera.
    Step(120);
    const Vec3 place = actor->GetNode()->Parent()->Position();
    const Vec3 at = actor->GetNode()->Position();
    EXPECT_NEAR(at.y, stage->GetNode()->Position().y, 0.2f);
    EXPECT_NEAR(at.x, place.x, 0.01f);
    EXPECT_NEAR(at.z, place.z, 0.01f);
    EXPECT_LT(actor->GetNode()->Forward().z, -0.9f);
}

TEST_F(RemainsBoardTest, ATurnTrapComesIntoSightUpOnlyOnATurnItFires) {
    ASSERT_TRUE(m_Board);
    Handle<CHexagonalCell> trap;
    for (auto& [index, cell] : m_Board->CurrentGrid()->GetEnumerator())
        if (cell && cell->NodeType == NODE_TYPE::NT_TRAP_TURN && cell->m_ActiveObj && cell->StartTurn >= 1) trap = cell;
    ASSERT_TRUE(trap);
    const Handle<Node> spikes = trap->m_ActiveObj;
    const std::pair<int, bool> turns[] = {{trap->StartTurn - 1, false}, {trap->StartTurn, true}};
    for (const auto& [turn, up] : turns) {
        trap->SetStateHide(false);
        m_Board->TurnCount = turn;
        trap->SetStateVisible();
        Step(30);
        EXPECT_EQ(spikes->IsActive(), up) << turn;
        if (up) EXPECT_NEAR(spikes->LocalPosition().y, 0.18f, 0.01f);
    }
}

// A turn trap on a turn that took no health does nothing with the answer: no strike, and no choice of artifacts either.
TEST_F(RemainsBoardTest, ATurnTrapThatTookNoHealthLeavesTheRestOfTheAnswerAlone) {
    ASSERT_TRUE(m_Board);
    Handle<CHexagonalCell> trap;
    for (auto& [index, cell] : m_Board->CurrentGrid()->GetEnumerator())
        if (cell && cell->NodeType == NODE_TYPE::NT_TRAP_TURN) trap = cell;
    ASSERT_TRUE(trap);
    CWebRES_RemainsMove quiet;
    quiet.SelectArtifactList = std::vector<int>{3701003};
    m_Board->OnResultAction(trap, quiet);
    Step(5);
    EXPECT_FALSE(Ui().FindOpen<CUIRemainArtifact>());
    EXPECT_FALSE(Ui().FindOpen<CUIMessageBox>());
    EXPECT_FALSE(m_Board->IsActionPlaying());
}

/// The same run with its second hero nearly fallen.
class RemainsTrapFallTest : public RemainsBoardTest {
protected:
    RemainsTrapFallTest() : RemainsBoardTest("remains-trap-fall") {}
};

TEST_F(RemainsTrapFallTest, ATrapNamesTheHeroesItFelledOnceItHasToldItsDamage) {
    ASSERT_TRUE(m_Board);
    const int64_t fallen = Remains().PlayInfo->GetChar(1);
    const auto hero = CPlayer::CharacterInventory().GetCharacter(fallen);
    ASSERT_TRUE(hero);
    // The walk ends on the trap: it tells its damage first, then whom it felled; the rest of the team goes on.
    m_Board->OnClickCellObject(Cell(1022), false, false);
    Play({"expect CUIMessageBox \"" + GetML("SYS_REMAINS_TRAP_MES", "10") + "\"",
          "expect CUIMessageBox \"" + GetML("SYS_REMAINS_TRAP_DIE_MES", hero->Name()) + "\""});
    EXPECT_EQ(Remains().PlayInfo->GetHp(1), 0);
    EXPECT_GT(Remains().PlayInfo->GetHp(0), 0);
}

TEST_F(RemainsBoardTest, ATrapStrikesAgainOnlyWhenItStrikesEveryTimeAndOneThatDoesNotLeavesTheBoardFree) {
    constexpr int TrapNode = 1022;  // a trap that strikes every time it is stepped on
    const Handle<CHexagonalCell> trap = Cell(TrapNode);
    ASSERT_TRUE(trap);
    Remains().ChangeNodeActionData(TrapNode, NAST_ACTION_COMPLETE);
    // Were it a trap that strikes once, having struck before it does nothing, and the board takes the next tap.
    trap->RepeatType = NODE_REPEAT_TYPE::NRT_ONCE;
    m_Board->UseTrap(trap, {});
    EXPECT_FALSE(m_Board->IsActionPlaying());
    // Striking every time, it holds the board until it has told its damage.
    trap->RepeatType = NODE_REPEAT_TYPE::NRT_INFINITY;
    m_Board->UseTrap(trap, {});
    EXPECT_TRUE(m_Board->IsActionPlaying());
    Play({"wait CUIMessageBox"});
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsActionPlaying(); }));
}

TEST_F(RemainsBoardTest, ACurseTakenIsToldAndThenShownInTheArtifactWindow) {
    ASSERT_TRUE(m_Board);
    WalkTo(1011);
    WalkTo(1027);
    m_Board->OnClickCellObject(Cell(1043), false, false);
    const auto curse = RemainsTables::Instance().GetArtifactTemplet(3701011);
    ASSERT_TRUE(curse);
    Play({"tap CUIMessageBox/Yes",
          "expect CUIMessageBox \"" + GetML("SYS_REMAINS_ARTIFACT_CURSE_MES", curse->NameID()) + "\"",
          "wait CUIRemainArtifact"});
    EXPECT_EQ(ServerNode(), 1043);
}

/// The same run in the hall of weights, the party beside the cannon.
class RemainsDevicesTest : public RemainsBoardTest {
protected:
    RemainsDevicesTest() : RemainsBoardTest("remains-devices") {}
};

TEST_F(RemainsDevicesTest, ABoardReleasedWhileTheCannonBallFliesLandsNothing) {
    ASSERT_TRUE(m_Board && m_Board->m_CannonBallObj);
    m_Board->ActionControllObject(false, 0, Cell(1083));
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->m_CannonBallObj->IsActive(); }));
    Step(2);
    // The map closes while the ball is in the air: the ball goes with the board, and no blast follows it.
    m_Board->Release();
    EXPECT_FALSE(m_Board->m_CannonBallObj->IsActive());
    Step(300);
    EXPECT_FALSE(m_Board->m_CannonBallObj->IsActive());
    EXPECT_TRUE(m_Board->ShownExplosionEffects().empty());
}

TEST_F(RemainsDevicesTest, AShotIntoNothingHoldsTheWindowsWhileTheBallFliesAndLeavesTheActionFlagAlone) {
    ASSERT_TRUE(m_Board && m_Board->m_CannonBallObj);
    // Facing the plain cells of its first direction, the cannon fires without asking the server.
    m_Board->ActionControllObject(false, 0, Cell(1083));
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->m_CannonBallObj->IsActive(); }));
    EXPECT_TRUE(Ui().IsBlocked());
    EXPECT_FALSE(m_Board->IsActionPlaying());
    // A shot that asks nothing of the server leaves the camera with the party.
    EXPECT_FALSE(m_Board->IsMoveCamMode);
    EXPECT_FALSE(CPveRemainsCamera::Instance()->IsMoveCamMode);
    ASSERT_TRUE(StepUntilReally([&] { return !m_Board->m_CannonBallObj->IsActive(); }));
    // The ball bursts where it landed, not raised as a blast's flash is.
    std::vector<Vec3> flashes;
    for (const Handle<Node>& effect : m_Board->ShownExplosionEffects())
        if (effect && effect->IsActive()) flashes.push_back(effect->Position());
    ASSERT_EQ(flashes.size(), 1u);
    const Vec3 landed = m_Board->m_CannonBallObj->Position() + Vec3(0, 0, -0.2f);
    EXPECT_LT(glm::distance(flashes[0], landed), 0.1f) << "half a unit up would be a blast's";
    Step(1);
    EXPECT_FALSE(Ui().IsBlocked());
    EXPECT_FALSE(m_Board->IsActionPlaying());
}

TEST_F(RemainsDevicesTest, ACannonWithoutAMuzzleFiresNothing) {
    ASSERT_TRUE(m_Board && m_Board->m_CannonBallObj);
    const Handle<CHexagonalCell> cannon = Cell(1083);
    ASSERT_TRUE(cannon->m_EtcPivotPos);
    cannon->m_EtcPivotPos = nullptr;
    m_Board->ActionControllObject(false, 0, cannon);
    Step(30);
    EXPECT_FALSE(m_Board->m_CannonBallObj->IsActive());
    EXPECT_FALSE(Ui().IsBlocked());
}

TEST_F(RemainsDevicesTest, ARockTheBallBreaksGivesTheBoardBackAsTheBallLandsWhileItStillFalls) {
    ASSERT_TRUE(m_Board && m_Board->m_CannonBallObj);
    // The plain cells on the second line are explored, so the ball flies on to the rock behind them. A walk past the
    // cannon stops beside it first.
    for (const int nodeID : {1084, 1085, 1084}) WalkTo(nodeID);
    const Handle<CHexagonalCell> cannon = Cell(1083);
    m_Board->ActionControllObject(true, 1, cannon);
    ASSERT_TRUE(StepUntilReally([&] { return cannon->RotateIndex == 2 && !Ui().IsBlocked(); }));
    Step(40);
    m_Board->ActionControllObject(false, 0, cannon);
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->m_CannonBallObj->IsActive(); }));
    EXPECT_TRUE(Ui().IsBlocked());
    EXPECT_TRUE(m_Board->IsMoveCamMode) << "the camera goes along with a ball the server let break something";
    ASSERT_TRUE(StepUntilReally([&] { return !m_Board->m_CannonBallObj->IsActive(); }));
    Step(1);
    EXPECT_FALSE(Ui().IsBlocked());
    EXPECT_TRUE(Cell(1086)->GetNode()->IsActive()) << "the rock is still on its way down";
    EXPECT_TRUE(m_Board->IsActed(1086));
}

TEST_F(RemainsDevicesTest, ReleasingTheBoardPutsAwayTheRemoteControlsOnShow) {
    ASSERT_TRUE(m_Board);
    const Handle<CHexagonalCell> cannon = Cell(1083);
    m_Board->OnUseRemoteObject(cannon);
    Step(30);
    const Handle<Node> controls = cannon->m_ControllObj;
    ASSERT_TRUE(controls && controls->IsActive());
    m_Board->Release();
    ASSERT_TRUE(controls);
    EXPECT_FALSE(controls->IsActive());
    EXPECT_FALSE(m_Board->CurrentRemoteCell);
}

TEST_F(RemainsDevicesTest, TheCarriedFireCutsAWalkBesideABombItStillReachesInTime) {
    // Two turns of fire left: the step beside the bombs is cut at the second step of a walk, not at the third.
    Remains().ResultTurnCount = 10;
    m_Board->BrazierEndTurn = 12;
    struct Case {
        std::vector<int> walk;
        size_t kept;
    };
    for (const Case& c : {Case{{1077, 1078, 1092}, 2}, Case{{1076, 1077, 1078}, 3}}) {
        CPveRemainsManager::Path path;
        for (const int nodeID : c.walk) path.push_back(Cell(nodeID));
        EXPECT_EQ(m_Board->IsBrazierStop(path), c.kept < c.walk.size()) << c.walk.front();
        EXPECT_EQ(path.size(), c.kept) << c.walk.front();
    }
    // Without fire nothing is cut.
    m_Board->BrazierEndTurn = 0;
    CPveRemainsManager::Path path = {Cell(1077), Cell(1078), Cell(1092)};
    EXPECT_FALSE(m_Board->IsBrazierStop(path));
    EXPECT_EQ(path.size(), 3u);
}

TEST_F(RemainsDevicesTest, AWalkEndsBesideALaserOrMirrorNotYetSwitchedOnButPassesTheCannonThatIs) {
    // The party stands beside the cannon, which is switched on; the laser and the mirror further on are not yet.
    struct Case {
        std::vector<int> walk;
        size_t kept;
    };
    for (const Case& c : {Case{{1084, 1085, 1071}, 3}, Case{{1111, 1099, 1100}, 2}, Case{{1112, 1113, 1114}, 2}}) {
        CPveRemainsManager::Path path;
        for (const int nodeID : c.walk) path.push_back(Cell(nodeID));
        EXPECT_EQ(m_Board->IsCannonAndLaserStop(path), c.kept < c.walk.size()) << c.walk.front();
        EXPECT_EQ(path.size(), c.kept) << c.walk.front();
    }
}

TEST_F(RemainsDevicesTest, ACannonBesideAnExploredCellComesIntoSightSwitchedOn) {
    ASSERT_TRUE(m_Board);
    const Handle<CHexagonalCell> cannon = Cell(1083);
    // The party's cell is the one beside the cannon that has been explored: without its record, none is.
    std::erase_if(Remains().NodeList, [](const WSRemainsNodeData& node) { return node.NodeID == 1069; });
    cannon->SetStateHide(false);
    cannon->SetStateVisible();
    EXPECT_TRUE(cannon->m_Objs[0]->IsActive()) << "nothing beside it has been explored on the server's word";
    EXPECT_FALSE(cannon->IsCanUseCannonAndLaser());

    // The cell the party stands on, explored.
    Remains().NodeList.push_back({.FloorID = BoardFloor, .NodeID = 1069, .ActionType = 1, .Visible = 1});
    cannon->SetStateHide(false);
    cannon->SetStateVisible();
    EXPECT_FALSE(cannon->m_Objs[0]->IsActive());
    EXPECT_TRUE(cannon->m_Objs[1]->IsActive()) << "switched on";
    EXPECT_TRUE(cannon->IsCanUseCannonAndLaser());
    // Nothing beside the cell at the row's far end.
    EXPECT_FALSE(Cell(1094)->IsCanUseCannonAndLaser());
}

TEST_F(RemainsDevicesTest, TheCellsAroundComeIntoSightOnlyWhereTheServerShowsThem) {
    ASSERT_TRUE(m_Board);
    const Handle<CHexagonalCell> beside = Cell(1070);
    beside->SetStateHide(false);
    ASSERT_TRUE(Remains().GetNodeData(1070));
    Remains().GetNodeData(1070)->Visible = 0;
    Cell(1069)->SetNeighboursVisible(2);
    EXPECT_EQ(beside->State(), HEXACELL_STATE::HIDE) << "kept out of sight";
    Remains().GetNodeData(1070)->Visible = 1;
    Cell(1069)->SetNeighboursVisible(2);
    EXPECT_EQ(beside->State(), HEXACELL_STATE::VISIBLE);
}

/// The same run in the hall of weights, the party between its two weights.
class RemainsWeightsTest : public RemainsBoardTest {
protected:
    RemainsWeightsTest() : RemainsBoardTest("remains-weights") {}
    void Answer(int nodeID) {
        m_Board->OnClickCellObject(Cell(nodeID), false, false);
        Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox/Yes"});
        EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsCharacterMoving() && !m_Board->IsActionPlaying(); }))
            << nodeID;
        Step(90);  // the weight's own presentation
    }
};

TEST_F(RemainsWeightsTest, TheBlockThatTheMadeBalanceLoweredStaysDownWhenTheBoardIsLaidOutAgain) {
    ASSERT_TRUE(m_Board);
    const Handle<CHexagonalCell> block = Cell(1095);
    ASSERT_TRUE(block && !block->m_Objs.empty());
    ASSERT_TRUE(block->IsBlockNode);
    // The block is its tile, raised half a cell over a plain tile's place while the balance wants weight.
    const auto tileY = [](const CHexagonalCell& cell) { return cell.m_Objs[0]->LocalPosition().y; };
    Step(30);
    EXPECT_NEAR(tileY(*block), -0.1f + 0.5f, 1e-4f);
    // Each weight's amount stands well over it, where the board's camera sees it clear of the weight.
    for (const int weight : {1068, 1070}) {
        const Handle<Text> amount = Cell(weight)->m_WeightTextMesh;
        ASSERT_TRUE(amount) << weight;
        EXPECT_GT(amount->GetNode()->Position().y - Cell(weight)->GetNode()->Position().y, 1.0f) << weight;
    }
    ASSERT_TRUE(m_Board->m_WeightObj && m_Board->m_WeightTextMesh);
    const Vec3 hand = m_Board->m_WeightObj->LocalPosition();
    Answer(1070);
    // The walker carries the weight it took up in its hand, with its amount over it.
    ASSERT_TRUE(Remains().PlayInfo && Remains().PlayInfo->Weight > 0);
    EXPECT_TRUE(m_Board->m_WeightObj->IsActive());
    EXPECT_EQ(m_Board->m_WeightObj->LocalPosition(), Vec3(hand.x, 1, hand.z));
    EXPECT_EQ(m_Board->m_WeightTextMesh->GetText(), std::to_string(Remains().PlayInfo->Weight));
    // However the walk turned the walker, its amount faces the camera as the cells' amounts do.
    const Quat carried = m_Board->m_WeightTextMesh->GetNode()->Rotation();
    EXPECT_GT(std::abs(glm::dot(carried, Cell(1068)->m_WeightTextMesh->GetNode()->Rotation())), 0.9999f);
    Answer(1072);
    EXPECT_TRUE(Cell(1095)->IsBlockNode);  // the balance still wants two
    Answer(1068);
    Answer(1072);
    Play({"expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_REMAINS_BLOCK_SUCCEED_MES") + "\""});
    EXPECT_FALSE(block->IsBlockNode);
    EXPECT_NEAR(tileY(*block), -0.1f, 1e-4f) << "sunk level with the floor";
    // Laid out again from the server's records, the block is down.
    m_Board->ReloadFloor(BoardFloor);
    const Handle<CHexagonalCell> again = Cell(1095);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsBlockNode);
    EXPECT_NE(again->State(), HEXACELL_STATE::HIDE);
    Step(30);
    EXPECT_NEAR(tileY(*again), -0.1f, 1e-4f);
}

// The weight just taken up drops into the walker's hand a second later, with the amount the party holds by then.
TEST_F(RemainsBoardTest, ATakenWeightDropsIntoTheHandASecondLaterWithTheAmountHeldThen) {
    ASSERT_TRUE(m_Board && m_Board->m_WeightObj && m_Board->m_WeightTextMesh && Remains().PlayInfo);
    EXPECT_FALSE(m_Board->m_WeightObj->IsActive()) << "the party carries nothing yet";
    const Vec3 hand = m_Board->m_WeightObj->LocalPosition();
    int ended = 0;
    m_Board->ShowGetWeight([&] { ++ended; });
    // The answer that follows may hand over a new play altogether.
    Remains().PlayInfo = MakeShared<CRemainsPlayData>(*Remains().PlayInfo);
    Remains().PlayInfo->Weight = 4;
    Step(54);
    EXPECT_FALSE(m_Board->m_WeightObj->IsActive());
    EXPECT_EQ(ended, 0);
    Step(20);
    EXPECT_TRUE(m_Board->m_WeightObj->IsActive());
    EXPECT_EQ(m_Board->m_WeightTextMesh->GetText(), "4");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(m_Board->m_WeightObj->LocalPosition(), Vec3(hand.x, 1, hand.z));
}

// A rare box that is not the floor's last one is counted as opened; the last one clears the floor, whose result
// opens once its rewards are taken.
TEST_F(RemainsBoardTest, TheLastRareBoxOfTheFloorClearsItOnceItsRewardsAreTaken) {
    ASSERT_TRUE(m_Board);
    CWebRES_RemainsMove opened;
    opened.ResultInfoList = {CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 100)};
    // The floor's rare boxes: 1060 and 1096 here, 2034 in the room below.
    for (const auto& [box, before, clears] :
         {std::tuple{1060, std::vector<int>{}, false}, std::tuple{1096, std::vector<int>{2034}, true}}) {
        for (const int other : before) Remains().ChangeNodeActionData(other, NAST_ACTION_COMPLETE);
        m_Board->OnResultAction(Cell(box), opened);
        Play({"wait CUIRewardPopup", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
        Step(5);
        EXPECT_EQ(Ui().IsOpen<CUIOpenAreaPopup>(), clears) << box;
        const auto floor = Remains().GetRemainsData(BoardFloor);
        ASSERT_TRUE(floor);
        EXPECT_EQ(floor->OpenBoxRare, clears ? 3 : 1) << box;
        EXPECT_FALSE(m_Board->IsActionPlaying()) << box;
    }
}

/// The same run further on, the party beside the lever.
class RemainsLeverTest : public RemainsBoardTest {
protected:
    RemainsLeverTest() : RemainsBoardTest("remains-lever") {}
};

TEST_F(RemainsLeverTest, ALeverOpensItsDoorForTheWalksToCome) {
    ASSERT_TRUE(m_Board);
    ASSERT_EQ(m_Board->CurrentNodeID(), 1066);
    // The door names a cell in sight that goes once it opens.
    auto& door = const_cast<CRemainsNodeTemplet&>(*Remains().GetNodeTempletData(1097));
    const std::vector<int> hidden = door.HideNodeList;
    door.HideNodeList = {1089};
    ASSERT_NE(Cell(1089)->State(), HEXACELL_STATE::HIDE);
    m_Board->OnClickCellObject(Cell(1067), false, false);
    Play({"wait CUIMessageBox/Yes"});
    ASSERT_FALSE(m_Board->IsActed(1097));
    Play({"tap CUIMessageBox/Yes"});
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->CurrentNodeID() == 1067 && !m_Board->IsCharacterMoving(); }));
    // The lever is pulled on the board first; the door opens once it has been.
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->IsActed(1097); }));
    EXPECT_TRUE(m_Board->IsCustomHiddenNode(1089));
    EXPECT_EQ(Cell(1089)->State(), HEXACELL_STATE::HIDE);
    door.HideNodeList = hidden;
    // Now the way through the door asks nothing.
    bool now = false;
    EXPECT_FALSE(m_Board->IsStopNode(*Cell(1097), m_Board->TurnCount + 1, now));
}

// A lever that leaves its door shut says how many levers are left, as a toast when its door names it (no flight there);
// a key is told only when it is more than the party already holds; a trap's damage is softened by the carried
// artifacts.
TEST_F(RemainsLeverTest, ALeverAKeyAndATrapTellWhatTheAnswerChanged) {
    ASSERT_TRUE(m_Board);
    auto& lever = const_cast<CRemainsNodeTemplet&>(*Remains().GetNodeTempletData(1067));
    const CRemainsNodeTemplet kept = lever;
    lever.MoveCamNode = 1097;  // the door, which lists the lever
    CWebRES_RemainsMove pulled;
    pulled.LeverNode = 1067;
    for (const auto& [left, text] : {std::pair{std::vector<std::string>{}, GetML("SYS_REMAINS_LEVER_MES")},
                                     {{"0"}, GetML("SYS_REMAINS_LEVER_MES")},
                                     {{"2"}, GetML("SYS_REMAINS_LEVER_MES_2")}}) {
        lever.ValueList_1 = left;
        m_Board->OnResultAction(Cell(1067), pulled);
        EXPECT_FALSE(m_Board->IsMoveCamMode) << text;
        Play({"expect CUIMessageBox/m_SimpleText \"" + text + "\"", "gone CUIMessageBox/m_SimpleText"});
    }
    lever = kept;

    CWebRES_RemainsMove key;
    key.Key = uint8_t(Remains().KeyCount + 1);
    m_Board->OnResultAction(nullptr, key);
    Play({"expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_REMAINS_KEY_MES") + "\"",
          "gone CUIMessageBox/m_SimpleText"});
    key.Key = uint8_t(Remains().KeyCount);
    m_Board->OnResultAction(nullptr, key);
    Step(2);
    EXPECT_FALSE(Ui().FindOpen<CUIMessageBox>()) << "a key already held";

    auto& first = const_cast<CArtifactTemplet&>(*RemainsTables::Instance().GetArtifactTemplet(3701003));
    auto& second = const_cast<CArtifactTemplet&>(*RemainsTables::Instance().GetArtifactTemplet(3701008));
    const int firstValue = first.BuffValue, secondValue = second.BuffValue;
    first.BuffValue = 10;
    second.BuffValue = 15;
    const auto carried = Remains().ArtifactList;
    Remains().ArtifactList = {{1, 3701003, ARST_INVEN}, {2, 3701008, ARST_INVEN}};
    CRemainsNodeTemplet trap;
    trap.NodeType = NODE_TYPE::NT_TRAP;
    trap.ValueList_0 = {"30"};
    m_Board->OnResultMessage(trap, {});
    Play({"expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_REMAINS_TRAP_MES", "22.5") + "\""});
    Remains().ArtifactList = carried;
    first.BuffValue = firstValue;
    second.BuffValue = secondValue;
}

/// The same run in the hall of lasers, the door of two beams still shut.
class RemainsLasersTest : public RemainsBoardTest {
protected:
    RemainsLasersTest() : RemainsBoardTest("remains-lasers") {}
};

// The door of four beams lights its four places of six: red until a beam reaches a place, blue once one does; a
// light of a place it does not use is left as it is.
TEST_F(RemainsLasersTest, ALaserDoorLightsItsPlacesRedUntilTheirBeamsReachThem) {
    ASSERT_EQ(Remains().GetNodeTempletData(1135)->GetIntValue_0(), 4);
    const Handle<Node> root = Node::Create("Door");
    const Handle<CHexagonalCell> door = root->AddComponent<CHexagonalCell>();
    door->m_nNodeID = 1135;
    for (int place = 0; place < 6; ++place) {
        door->m_DoorRedEffecs.push_back(Node::Create(Format("Red{0}", place), root));
        door->m_DoorBlueEffecs.push_back(Node::Create(Format("Blue{0}", place), root));
    }
    const auto lit = [&](const std::vector<Handle<Node>>& lights) {
        std::vector<int> on;
        for (size_t place = 0; place < lights.size(); ++place)
            if (lights[place]->IsActive()) on.push_back(int(place));
        return on;
    };
    door->m_DoorRedEffecs[2]->SetActive(false);
    door->SetLaserDoorLightEffect(1);
    EXPECT_EQ(lit(door->m_DoorBlueEffecs), (std::vector<int>{0}));
    EXPECT_EQ(lit(door->m_DoorRedEffecs), (std::vector<int>{1, 3, 4, 5})) << "places 2 and 3 are not the door's";
    door->SetLaserDoorLightEffect(4);
    EXPECT_EQ(lit(door->m_DoorBlueEffecs), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(lit(door->m_DoorRedEffecs), (std::vector<int>{3}));
    root->Destroy();
}

TEST_F(RemainsLasersTest, TwoBeamsOpenTheDoorWhichChangesTheCellsItNamesAndShowsWhereItLeads) {
    ASSERT_TRUE(m_Board);
    auto& door = const_cast<CRemainsNodeTemplet&>(*Remains().GetNodeTempletData(1134));
    ASSERT_EQ(door.MoveCamNode, 1136) << "the door shows the portal behind it";
    EXPECT_EQ(door.MoveCamDurationList.size(), 3u);
    // The door also names a cell of the hall that goes out of sight when it opens.
    ASSERT_NE(Cell(1104)->State(), HEXACELL_STATE::HIDE);
    const std::vector<int> hidden = std::exchange(door.HideNodeList, {1104});

    // Two mirrors and two lasers turned from beside them, as a player does: two beams reach the door.
    const auto turn = [&](int nodeID, int nDir) {
        if (nDir > 0)
            Cell(nodeID)->OnClickRotateLeft();
        else
            Cell(nodeID)->OnClickRotateRight();
        EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsCharacterMoving() && !m_Board->IsActionPlaying(); }));
        Step(60);
    };
    WalkTo(1114);
    for (int i = 0; i < 3; ++i) turn(1102, -1);
    WalkTo(1099);
    turn(1098, 1);
    WalkTo(1115);
    turn(1116, -1);
    turn(1116, -1);
    WalkTo(1117);
    WalkTo(1119);
    WalkTo(1120);
    EXPECT_FALSE(m_Board->IsActed(1134)) << "one beam of two";
    turn(1121, -1);
    turn(1121, -1);
    EXPECT_TRUE(StepUntilReally([&] { return m_Board->IsActed(1134); }));
    EXPECT_TRUE(m_Board->IsMoveCamMode) << "the camera flies to the portal";
    // The door stands open as it will when the board is laid out again.
    ASSERT_TRUE(Cell(1134)->m_ActiveObj);
    EXPECT_FALSE(Cell(1134)->m_ActiveObj->IsActive());
    EXPECT_EQ(Cell(1134)->State(), HEXACELL_STATE::ACTION);
    Play({"expect CUIMessageBox/m_SimpleText \"" + GetML("SYS_REMAINS_LASER_DOOR_SUCCEED_MES") + "\""});
    EXPECT_TRUE(m_Board->IsCustomHiddenNode(1104));
    EXPECT_EQ(Cell(1104)->State(), HEXACELL_STATE::HIDE);
    door.HideNodeList = hidden;
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsMoveCamMode; }));
}

/// The same run beside the first of the hall's three stones.
class RemainsStonesTest : public RemainsBoardTest {
protected:
    RemainsStonesTest() : RemainsBoardTest("remains-stones") {}
    void Settle(int nodeID) {
        EXPECT_TRUE(StepUntilReally([&] {
            return m_Board->CurrentNodeID() == nodeID && !m_Board->IsCharacterMoving() && !m_Board->IsActionPlaying();
        })) << nodeID;
    }
};

TEST_F(RemainsStonesTest, AWalkAlongTheRunGoesOnWithItAndAStepOffAfterItsLastStoneEndsItWithoutAThrowBack) {
    ASSERT_TRUE(m_Board);
    WalkTo(1051);
    for (const int stone : {1052, 1053}) {
        WalkTo(stone);
        Settle(stone);
        EXPECT_TRUE(m_Board->IsMovedElement()) << stone;
    }
    EXPECT_EQ(m_Board->ElementCheckNodes(), (std::vector<int>{1052, 1053}));
    WalkTo(1054);
    Settle(1054);
    // Past the last stone the run is done: the party stays where it stepped, and its stones are left as walked.
    WalkTo(1055);
    Settle(1055);
    EXPECT_EQ(ServerNode(), 1055);
    EXPECT_FALSE(m_Board->IsMovedElement());
    EXPECT_EQ(m_Board->ElementCheckNodes(), (std::vector<int>{1052, 1053, 1054}));
}

// Laid out again with the party on a stone whose run comes back on itself, the board takes each stone of it once and
// goes on.
TEST_F(RemainsStonesTest, ARunThatComesBackOnItselfIsTakenOnceWhenTheBoardIsLaidOutAgain) {
    ASSERT_TRUE(m_Board);
    WalkTo(1051);
    WalkTo(1052);
    Settle(1052);
    // The first stone now follows the last, closing the run into a ring.
    std::ifstream file(SourcePath("content/tables/modes/RemainsNodeTemplet.xml"));
    std::string rows((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string first = R"(NodeID="1052" LinkNode="1053,1037,1051,1036" NodeType="NT_ELEMENT"
       ActionType="NAT_NOW" RepeatType="NRT_ONCE" Value_0="0")";
    const size_t at = rows.find(first);
    ASSERT_NE(at, std::string::npos);
    rows.replace(at + first.size() - 3, 3, "\"1054\"");
    rows = rows.substr(rows.find("<Table>") + 7);
    rows = rows.substr(0, rows.rfind("</Table>"));
    LoadRows(TEMPLET_TYPE::RemainsNodeTemplet, rows);

    m_Board->ReloadFloor(BoardFloor);
    ASSERT_TRUE(m_Board->CurrentGrid());
    EXPECT_EQ(m_Board->CurrentNodeID(), 1052);
    EXPECT_EQ(m_Board->ElementCheckNodes(), (std::vector<int>{1052, 1053, 1054}));
    EXPECT_TRUE(m_Board->IsMovedElement());
}

/// A run of the first loop floor whose rare boxes are all open: its weekly reward waits.
class RemainsLoopClearTest : public RemainsBoardTest {
protected:
    RemainsLoopClearTest() : RemainsBoardTest("remains-loop-clear", LoopFloor) {}
};

TEST_F(RemainsLoopClearTest, TheWeeklyRewardIsOfferedOnceAVisitHoweverOftenTheMapIsRefreshed) {
    ASSERT_TRUE(m_Board);
    // The map offers the reward as it opens; the player closes the offer without taking it.
    Play({"wait CUIRemainClearRewardPopup/Confirm"});
    Ui().GetUI<CUIRemainClearRewardPopup>()->Close();
    Play({"gone CUIRemainClearRewardPopup"});
    // The map's counters are refreshed after every walk and every box: the offer does not come back on this visit.
    const Handle<CUIRemainMap> map = Ui().FindOpen<CUIRemainMap>();
    ASSERT_TRUE(map);
    map->RefashUI();
    m_Board->SetMoveEnd();
    Step(30);
    EXPECT_FALSE(Ui().FindOpen<CUIRemainClearRewardPopup>());
}

/// A run of the first loop floor at its start, beside the foe that the party is strong enough to pass by.
class RemainsLoopRunTest : public RemainsBoardTest {
protected:
    RemainsLoopRunTest() : RemainsBoardTest("remains-loop-run", LoopFloor) {}

    Handle<CUIRemainMonsterPopUp> OpenTheFoesCard() {
        m_Board->OnClickCellObject(Cell(Foe), false, false);
        Play({"wait CUIRemainMonsterPopUp/SkipButton"});
        return Ui().FindOpen<CUIRemainMonsterPopUp>();
    }

    /// The foe's card, opened from beside it, passes it by.
    void PassTheFoeBy() {
        const Handle<CUIRemainMonsterPopUp> card = OpenTheFoesCard();
        ASSERT_TRUE(card);
        card->OnDungeonBattleSkip();
        EXPECT_TRUE(StepUntilReally([&] { return !Ui().FindOpen<CUIRemainMonsterPopUp>(); }));
    }

    /// Steps until the refusal of that answer is logged, within ten seconds.
    void ExpectRefusalLogged(std::string_view answer) {
        for (int frame = 0; frame < 600; ++frame) {
            try {
                Step();
            } catch (const DriveFailure& failure) {
                EXPECT_THAT(failure.what(), testing::HasSubstr(answer));
                return;
            }
        }
        ADD_FAILURE() << "the refusal is logged";
    }

    static constexpr int Foe = 1008;
};

TEST_F(RemainsLoopRunTest, AFoePassedBySetsThePartyOnItsCellWithoutAMoveAndARefusedPassLeavesTheBoardFree) {
    // Refused: the card closes, the party stands where it stood and the board takes the next tap.
    Server.Inject({std::string(CWebREQ_RemainsSkipDungeon::Path), FaultKind::Code, 1});
    PassTheFoeBy();
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsActionPlaying(); }));
    ExpectRefusalLogged("CWebRES_RemainsSkipDungeon");
    EXPECT_EQ(m_Board->CurrentNodeID(), 1001);
    EXPECT_EQ(ServerNode(), 1001);
    WalkTo(1002);

    // Passed by: the server sets the party on the foe's cell, and the walker steps onto it without asking the server
    // to move it there, where the win's artifacts are offered.
    PassTheFoeBy();
    EXPECT_TRUE(StepUntilReally([&] { return Ui().FindOpen<CUIRemainArtifact>() != nullptr; }));
    EXPECT_EQ(m_Board->CurrentNodeID(), Foe);
    EXPECT_EQ(ServerNode(), Foe);
    EXPECT_TRUE(Remains().IsSelectArtifactList());
}

TEST_F(RemainsLoopRunTest, ABattleWhoseStartIsRefusedGivesTheCardAndTheBoardBackToThePlayer) {
    Server.Inject({std::string(CWebREQ_DungeonStart::Path), FaultKind::Code, 1});
    const Handle<CUIRemainMonsterPopUp> card = OpenTheFoesCard();
    ASSERT_TRUE(card);
    card->OnDungeonBattleStart();
    ExpectRefusalLogged("CWebRES_DungeonStart");
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsActionPlaying() && !card->IsLocked(); }));
    EXPECT_TRUE(Ui().FindOpen<CUIRemainMonsterPopUp>()) << "the card stays for another try";
    EXPECT_EQ(ServerNode(), 1001);
}

TEST_F(RemainsLoopRunTest, DuringATutorialTheBattleStartsOnceTheTutorialsPopupClosesAndOnlyThen) {
    Server.Inject({std::string(CWebREQ_DungeonStart::Path), FaultKind::Code, 1});
    CTutorialManager& tutorial = CTutorialManager::Instance();
    tutorial.IsTutorial = true;
    const std::shared_ptr<void> leave(nullptr, [&tutorial](void*) {
        tutorial.IsTutorial = false;
        tutorial.RemoveCloseAction();
    });
    const Handle<CUIRemainMonsterPopUp> card = OpenTheFoesCard();
    ASSERT_TRUE(card);
    card->OnDungeonBattleStart();
    Step(90);
    EXPECT_FALSE(m_Board->IsActionPlaying()) << "the battle waits for the tutorial";
    const std::function<void()> onClose = tutorial.OnActionPopupEndCallback;
    ASSERT_TRUE(onClose);
    onClose();
    EXPECT_TRUE(m_Board->IsActionPlaying());
    EXPECT_FALSE(tutorial.OnActionPopupEndCallback) << "a later close of the tutorial starts nothing more";
    ExpectRefusalLogged("CWebRES_DungeonStart");
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsActionPlaying() && !card->IsLocked(); }));
}

TEST_F(RemainsLoopRunTest, AFloorSkipThatTheServerRefusesGivesTheWindowsAndTheBoardBack) {
    const Handle<CUIRemainMap> map = Ui().FindOpen<CUIRemainMap>();
    ASSERT_TRUE(map);
    // The party holds no sweep ticket: the server refuses the skip, whatever power the client claims.
    m_Board->SkipMove(LoopFloor, 999999);
    EXPECT_TRUE(map->IsLocked());
    ExpectRefusalLogged("CWebRES_RemainsSkipNode");
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsActionPlaying() && !map->IsLocked(); }));
    EXPECT_EQ(ServerNode(), 1001);
    EXPECT_EQ(m_Board->CurrentNodeID(), 1001);
    WalkTo(1002);
}

/// The steps from the cell to every cell within two of it on the grid.
std::map<int, int> WithinTwo(const CHexagonalGrid& grid, const Handle<CHexagonalCell>& from) {
    std::map<int, int> steps = {{from->GetNodeID(), 0}};
    std::vector<Handle<CHexagonalCell>> ring = {from};
    for (int step = 1; step <= 2; ++step) {
        std::vector<Handle<CHexagonalCell>> next;
        for (const auto& cell : ring)
            for (const auto& near : grid.GetNeighboursCell(*cell))
                if (near && steps.emplace(near->GetNodeID(), step).second) next.push_back(near);
        ring = std::move(next);
    }
    return steps;
}

TEST_F(RemainsBoardTest, ABlastSpreadsInWavesOverTwoRingsAndChainsToTheNextBombWithEachCellOnce) {
    // The two bombs of the hall of weights lie side by side; the first is set off.
    const Handle<CHexagonalCell> first = Cell(1079);
    const Handle<CHexagonalCell> second = Cell(1093);
    ASSERT_TRUE(first && second);
    CPveRemainsManager::BoomSchedule schedule;
    CPveRemainsManager::GetBoomList(0, false, first, schedule);

    std::map<int, int> waveOf;
    for (const auto& [wave, cells] : schedule)
        for (const auto& cell : cells) {
            ASSERT_TRUE(waveOf.emplace(cell->GetNodeID(), wave).second) << "twice: " << cell->GetNodeID();
        }
    EXPECT_EQ(waveOf.at(1079), 0);
    EXPECT_EQ(waveOf.at(1093), 1);
    // Each cell goes off in its earliest wave: two rings round the first bomb, and the second bomb's two rings a wave
    // after it.
    const CHexagonalGrid& grid = *m_Board->CurrentGrid();
    const std::map<int, int> nearFirst = WithinTwo(grid, first);
    const std::map<int, int> nearSecond = WithinTwo(grid, second);
    ASSERT_EQ(nearFirst.at(1093), 1);
    std::map<int, int> expected = nearFirst;
    for (const auto& [nodeID, steps] : nearSecond) {
        auto [at, added] = expected.emplace(nodeID, steps + 1);
        if (!added) at->second = std::min(at->second, steps + 1);
    }
    EXPECT_EQ(waveOf, expected);
    EXPECT_GT(expected.size(), 6u);
}

/// The same run with the party beside the brazier, the bombs two cells further on.
class RemainsBraziersTest : public RemainsBoardTest {
protected:
    RemainsBraziersTest() : RemainsBoardTest("remains-braziers-open") {}
    bool IsIdle() const { return !m_Board->IsCharacterMoving() && !m_Board->IsActionPlaying(); }
};

TEST_F(RemainsBraziersTest, TheFireSetsTheBombsOffOverEveryCellTheyReachButBreaksOnlyWhatTheServerDestroyed) {
    m_Board->OnClickCellObject(Cell(1076), false, false);
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes"});
    ASSERT_TRUE(StepUntilReally([&] { return IsIdle() && m_Board->BrazierEndTurn > 0; })) << "no fire was taken";

    // Round past the beaten foe, and the step beside the bombs carries the fire to them.
    for (const int nodeID : {1090, 1091}) WalkTo(nodeID);
    const CHexagonalGrid& grid = *m_Board->CurrentGrid();
    std::map<int, int> reached = WithinTwo(grid, Cell(1079));
    reached.merge(WithinTwo(grid, Cell(1093)));
    std::map<int, HEXACELL_STATE> before;
    for (const auto& [nodeID, steps] : reached) before[nodeID] = Cell(nodeID)->State();
    ASSERT_EQ(before.at(1095), HEXACELL_STATE::VISIBLE) << "the block stands in the blast";

    std::set<const Node*> flashes;
    m_Board->OnClickCellObject(Cell(1092), false, false);
    ASSERT_TRUE(StepUntilReally([&] {
        for (const Handle<Node>& effect : m_Board->ShownExplosionEffects())
            if (effect) flashes.insert(effect.Get());
        return IsIdle() && m_Board->BrazierEndTurn == 0 && !Ui().IsBlocked();
    }));
    EXPECT_EQ(flashes.size(), reached.size()) << "each cell of the blast flashes once";
    EXPECT_EQ(m_Board->CurrentNodeID(), 1092);
    before.erase(1092);
    for (const auto& [nodeID, was] : before) {
        const WSRemainsNodeData* state = Remains().GetNodeData(nodeID);
        const HEXACELL_STATE now = Cell(nodeID)->State();
        if (state && state->ActionType == NAST_ACTION_DESTORY)
            EXPECT_EQ(now, HEXACELL_STATE::ACTION) << nodeID;
        else if (was == HEXACELL_STATE::HIDE && state && state->Visible != 0)
            EXPECT_EQ(now, HEXACELL_STATE::VISIBLE) << nodeID << " was brought to light";
        else
            EXPECT_EQ(now, was) << nodeID << " stands as it was";
    }
    EXPECT_EQ(Cell(1093)->State(), HEXACELL_STATE::ACTION);
    EXPECT_EQ(Cell(1079)->State(), HEXACELL_STATE::ACTION) << "the bomb beside it went off too";
}

TEST_F(RemainsBoardTest, TheCarriedFireCountsDownStepByStepAndGoesOutOnItsLastTurnMidWalk) {
    const Handle<Node> flame = m_Board->m_CurrentCharacter->m_FlameEffect;
    m_Board->TurnCount = Remains().ResultTurnCount;
    m_Board->SetBrazierTurn(2);
    const int endTurn = m_Board->BrazierEndTurn;
    m_Board->OnClickCellObject(Cell(1004), false, false);
    // Each cell reached counts its turn; the party's node is the one it arrives on.
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->TurnCount == endTurn - 1; }));
    EXPECT_EQ(Cell(1002)->State(), HEXACELL_STATE::ACTION);
    EXPECT_EQ(m_Board->CurrentNodeID(), 1001);
    EXPECT_EQ(Remains().PlayInfo->BrazierTurn, 1);
    EXPECT_TRUE(flame->IsActive());
    ASSERT_TRUE(StepUntilReally([&] { return m_Board->TurnCount == endTurn; }));
    EXPECT_TRUE(m_Board->IsCharacterMoving()) << "the fire goes out on the step, not when the walk is over";
    EXPECT_EQ(m_Board->TurnCount, endTurn);
    EXPECT_EQ(m_Board->BrazierEndTurn, 0);
    EXPECT_FALSE(flame->IsActive());
    EXPECT_TRUE(StepUntilReally([&] { return !m_Board->IsCharacterMoving() && m_Board->CurrentNodeID() == 1004; }));
}

TEST_F(RemainsBoardTest, TheCarriedFireGoesOutOnItsLastTurnOrOnceThatTurnHasPassed) {
    const Handle<CHexagonalCell> here = Cell(1001);
    const Handle<Node> flame = m_Board->m_CurrentCharacter->m_FlameEffect;
    ASSERT_TRUE(flame);
    struct Case {
        int endTurn;
        int turn;
        bool carried;
    };
    for (const Case& c : {Case{14, 12, true}, Case{12, 12, false}, Case{10, 12, false}}) {
        m_Board->TurnCount = c.turn;
        Remains().ResultTurnCount = c.endTurn - 5;
        m_Board->SetBrazierTurn(5);
        ASSERT_EQ(m_Board->BrazierEndTurn, c.endTurn);
        EXPECT_TRUE(flame->IsActive());
        EXPECT_FALSE(m_Board->CheckBrazierTurnAndUsed(*here));  // no bomb beside the start
        EXPECT_EQ(m_Board->BrazierEndTurn != 0, c.carried) << c.endTurn << " at " << c.turn;
        EXPECT_EQ(flame->IsActive(), c.carried) << c.endTurn << " at " << c.turn;
        if (c.carried) EXPECT_EQ(Remains().PlayInfo->BrazierTurn, c.endTurn - c.turn);
        m_Board->BrazierOff(true);
    }
}

}  // namespace

namespace {

TEST_F(RemainsBoardTest, AMapRevealShowsItsCellsButNotThoseKeptHidden) {
    // Two far cells out of sight; the server keeps the second one so, and the start is explored already.
    Remains().UpdateNodeList({{.FloorID = BoardFloor, .NodeID = 1067, .Visible = 0}});
    for (const int nodeID : {1066, 1067, 1001}) Cell(nodeID)->SetStateHide(false);
    m_Board->BlackSheepWall({1066, 1067, 1001});
    EXPECT_NE(Cell(1066)->State(), HEXACELL_STATE::HIDE);
    EXPECT_EQ(Cell(1067)->State(), HEXACELL_STATE::HIDE);
    EXPECT_EQ(Cell(1001)->State(), HEXACELL_STATE::HIDE);
}

}  // namespace

namespace {

TEST_F(RemainsBoardTest, TheCameraStandsOverTheWalkerAndAStoredZoomOutOfRangeComesBackToTheMiddle) {
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->IsInitialized());
    Remains().m_fTargetDistance = 0;
    camera->Initialize(m_Board, true);
    EXPECT_FLOAT_EQ(Remains().m_fTargetDistance, m_Board->m_fZoomIn + (m_Board->m_fZoomOut - m_Board->m_fZoomIn) / 2);
    EXPECT_FALSE(camera->IsFollowCharacter);
    const Vec3 pivot = m_Board->m_CurrentCharacter->m_CameraPivot->Position();
    EXPECT_EQ(camera->m_TargetPosition, pivot);
    // The eye stands back along the board's view, as far as the zoom, and the view looks at the pivot.
    const Vec3 eye = camera->GetNode()->Position();
    EXPECT_NEAR(glm::distance(eye, pivot), Remains().m_fTargetDistance, 1e-3);
    EXPECT_GT(eye.y, pivot.y);
}

TEST_F(RemainsBoardTest, TheWheelZoomsWithinTheLimitsAndADragOnTheBoardPansAndStopsFollowing) {
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    ASSERT_TRUE(camera);
    camera->SetCharacterFollow(true);
    Remains().m_fTargetDistance = 20;
    InputFeed::Wheel(Vec2(0, 4));
    Step(2);
    EXPECT_FLOAT_EQ(Remains().m_fTargetDistance, 20 - 4 * camera->m_fDragSpeed);
    EXPECT_FALSE(camera->IsFollowCharacter);
    InputFeed::Wheel(Vec2(0, -400));
    Step(2);
    EXPECT_FLOAT_EQ(Remains().m_fTargetDistance, m_Board->m_fZoomOut);

    // Without the drag flag the mouse moves nothing; with it the target goes against the mouse. The target has
    // settled inside the touch area first.
    InputFeed::MouseMove(Vec2(600, 300));
    InputFeed::MouseButtonChange(MouseButton::Left, true);
    Step(120);
    const Vec3 before = camera->m_TargetPosition;
    InputFeed::MouseMove(Vec2(640, 300));
    Step(2);
    EXPECT_FLOAT_EQ(camera->m_TargetPosition.x, before.x);
    camera->IsFieldDrag = true;
    InputFeed::MouseMove(Vec2(700, 300));
    Step(1);
    EXPECT_LT(camera->m_TargetPosition.x, before.x);
    InputFeed::MouseButtonChange(MouseButton::Left, false);
    camera->IsFieldDrag = false;
    Step(2);
}

TEST_F(RemainsBoardTest, APinchRecordsItsFirstSpreadAndThenZoomsInAsTheFingersSpread) {
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    ASSERT_TRUE(camera);
    Remains().m_fTargetDistance = 20;
    camera->SetCharacterFollow(true);
    InputFeed::TouchDown(1, Vec2(500, 360));
    InputFeed::TouchDown(2, Vec2(700, 360));
    Step(1);
    EXPECT_FLOAT_EQ(Remains().m_fTargetDistance, 20) << "the first frame only takes the measure";
    EXPECT_TRUE(camera->IsFollowCharacter);
    InputFeed::TouchMove(2, Vec2(900, 360));
    Step(1);
    EXPECT_LT(Remains().m_fTargetDistance, 20);
    EXPECT_FALSE(camera->IsFollowCharacter);
    const float closer = Remains().m_fTargetDistance;
    InputFeed::TouchMove(2, Vec2(800, 360));
    Step(1);
    EXPECT_GT(Remains().m_fTargetDistance, closer) << "closing the fingers draws the camera back";
    InputFeed::TouchUp(2, Vec2(800, 360));
    InputFeed::TouchUp(1, Vec2(500, 360));
    Step(1);
}

TEST_F(RemainsBoardTest, ACameraFlightWithoutTimesJumpsThereAndBackAndOneThatStaysKeepsTheMoveMode) {
    const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance();
    ASSERT_TRUE(camera);
    const Handle<Node> far = Cell(1017)->GetNode();
    std::vector<std::string> steps;
    Vec3 atArrival{0};
    camera->SetCharacterFollow(true);
    camera->StartMoveCamMode(
        far, 0, 0, 0,
        [&] {
            steps.push_back("arrive");
            atArrival = camera->GetNode()->Position();
        },
        [&] { steps.push_back("end"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"arrive", "end"}));
    EXPECT_EQ(atArrival, camera->GetPositionImmediately(far));
    EXPECT_FALSE(camera->IsMoveCamMode);
    EXPECT_EQ(camera->m_TargetPosition, m_Board->m_CurrentCharacter->m_CameraPivot->Position());
    EXPECT_FALSE(camera->IsFollowCharacter) << "back over the walker, it waits to be asked to follow";

    steps.clear();
    camera->StartMoveCamMode(far, 0.2f, 0, -1, {}, [&] { steps.push_back("end"); });
    EXPECT_TRUE(StepUntilReally([&] { return !steps.empty(); }));
    EXPECT_TRUE(camera->IsMoveCamMode);
    EXPECT_EQ(camera->m_TargetPosition, far->Position());
    Step(3);
    EXPECT_EQ(camera->GetNode()->Position(), camera->GetPositionImmediately(far));
    camera->IsMoveCamMode = false;
}

}  // namespace
