#include "assets/content_test.h"
#include "assets/sound_manager.h"
#include "data/modes/remains_tables.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "engine/world/renderer.h"
#include "features/remains/remains_data_manager.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/remains/hexagonal_cell.h"
#include "presentation/remains/remains_character.h"
#include "server/server_test.h"
#include "ui/controls/tween.h"
#include "ui/framework/ui_manager.h"

#include <set>
#include <stdexcept>

namespace {

class HexagonalGridTest : public ContentTest {
protected:
    /// A grid whose children are cells at those indexes, node ids 1, 2, ... in order; not yet set up.
    Handle<CHexagonalGrid> GridOf(const std::vector<HexIndex>& indexes) {
        const Handle<Node> root = Node::Create("Room");
        const Handle<CHexagonalGrid> grid = root->AddComponent<CHexagonalGrid>();
        for (const HexIndex& index : indexes) {
            const Handle<CHexagonalCell> cell = Node::Create("Cell", root)->AddComponent<CHexagonalCell>();
            cell->m_GridIndex = index;
            cell->m_nNodeID = int(m_Cells.size()) + 1;
            m_Cells.push_back(cell);
        }
        return grid;
    }

    static std::vector<HexIndex> Indexes(const std::vector<Handle<CHexagonalCell>>& cells) {
        std::vector<HexIndex> indexes;
        for (const auto& cell : cells) indexes.push_back(cell->GetIndex());
        return indexes;
    }

    std::vector<Handle<CHexagonalCell>> m_Cells;
};

TEST_F(HexagonalGridTest, TheDefaultAxesGiveTheEightNeighboursInTheirOrder) {
    const std::vector<HexIndex> offsets = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 0, -1},
                                           {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {-1, 0, 1}};
    std::vector<HexIndex> cells;
    // Listed backwards, so that only the offsets' order can put the neighbours in order.
    for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
        cells.push_back(*offset + HexIndex{5, 0, 5});
    cells.push_back({5, 0, 5});
    cells.push_back({7, 0, 5});  // two steps away
    const auto grid = GridOf(cells);
    grid->Initialize();

    EXPECT_EQ(grid->GetConnexAxes(), offsets);
    EXPECT_EQ(grid->GetMaximumValency(), 8);
    std::vector<HexIndex> expected;
    for (const HexIndex& offset : offsets) expected.push_back(offset + HexIndex{5, 0, 5});
    EXPECT_EQ(Indexes(m_Cells[8]->LinkedNodes()), expected);
    EXPECT_EQ(Indexes(grid->GetNeighboursCell(HexIndex{7, 0, 5})), (std::vector<HexIndex>{{6, 0, 5}}));
}

// A grid needs three axes at least; with fewer it refuses and stays as it was.
TEST_F(HexagonalGridTest, FewerThanThreeAxesAreRefusedAndChangeNothing) {
    const auto grid = GridOf({{0, 0, 0}});
    EXPECT_THROW(grid->Init({{1, 0, 0}, {0, 1, 0}}, true), std::invalid_argument);
    EXPECT_FALSE(grid->GetTotalCell());
    EXPECT_TRUE(grid->GetAxes().empty());

    grid->Initialize();
    EXPECT_THROW(grid->Init({{1, 0, 0}}, false), std::invalid_argument);
    EXPECT_EQ(grid->GetAxes().size(), 8u);
    EXPECT_EQ(grid->GetNumberOfCells(), 1);
}

TEST_F(HexagonalGridTest, ANodeTwoStepsAwayCountsAsNearButNotThreeStepsNorTheCellItself) {
    const auto grid = GridOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    grid->Initialize();
    CHexagonalCell& first = *m_Cells[0];
    struct Case {
        std::vector<int> listed;
        bool near;
    };
    for (const Case& test : {Case{{2}, true}, Case{{3}, true}, Case{{4}, false}, Case{{1}, false}, Case{{}, false}})
        EXPECT_EQ(first.IsNeighboursVisible(2, test.listed), test.near) << testing::PrintToString(test.listed);
}

TEST_F(HexagonalGridTest, AnIndexAndItsPositionTurnIntoEachOther) {
    const auto grid = GridOf({});
    grid->Initialize();
    const Vec3 at = grid->GetLocalPositionCell({1, 0, 1});
    EXPECT_NEAR(at.x, 2.598076f, 1e-5f);
    EXPECT_NEAR(at.y, 0, 1e-6f);
    EXPECT_NEAR(at.z, 1.5f, 1e-6f);
    EXPECT_EQ(grid->GetIndexByPosition(at), (HexIndex{1, 0, 1}));

    // Away from the origin and with a wider spacing, a point near a cell's centre snaps to that centre.
    grid->GetNode()->SetPosition({10, 0, -4});
    grid->m_fGapRatio = 1.2f;
    const Vec3 centre = grid->GetPositionCell({-2, 1, 3});
    EXPECT_EQ(grid->GetIndexByPosition(centre + Vec3(0.3f, 0.1f, -0.2f)), (HexIndex{-2, 1, 3}));
    const Vec3 snapped = grid->TransformPositionToGridPosition(centre.x + 0.3f, centre.y, centre.z - 0.2f);
    EXPECT_NEAR(glm::distance(snapped, centre), 0, 1e-4f);
}

TEST_F(HexagonalGridTest, ARayTakesTheCellsOfEveryLayerNearestFirst) {
    const auto grid = GridOf({{2, 0, 1}, {2, 0, 2}, {2, 1, 2}, {2, 0, 3}, {3, 0, 2}, {4, 0, 1}, {1, 0, 3}, {3, 0, 3}});
    grid->Initialize();
    const CHexagonalCell& from = *m_Cells[3];  // (2, 0, 3)
    EXPECT_TRUE(grid->GetCellsFromRotate(from, 0).empty());
    EXPECT_TRUE(grid->GetCellsFromRotate(from, 7).empty());
    EXPECT_EQ(Indexes(grid->GetCellsFromRotate(from, 4)), (std::vector<HexIndex>{{2, 0, 2}, {2, 1, 2}, {2, 0, 1}}));
    EXPECT_EQ(Indexes(grid->GetCellsFromRotate(from, 3)), (std::vector<HexIndex>{{3, 0, 2}, {4, 0, 1}}));
    EXPECT_EQ(Indexes(grid->GetCellsFromRotate(from, 2)), (std::vector<HexIndex>{{3, 0, 3}}));
    EXPECT_EQ(Indexes(grid->GetCellsFromRotate(from, 5)), (std::vector<HexIndex>{{1, 0, 3}}));
    EXPECT_TRUE(grid->GetCellsFromRotate(from, 1).empty());
    EXPECT_TRUE(grid->GetCellsFromRotate(from, 6).empty());
}

TEST_F(HexagonalGridTest, LookupsOfWhatIsNotThereFindNothing) {
    ExpectError("same key");
    const auto grid = GridOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    m_Cells[0]->m_nNodeID = 0;
    grid->Initialize();
    // The second cell on an index is thrown out, and the grid works on with the first.
    EXPECT_EQ(grid->GetNumberOfCells(), 2);
    EXPECT_EQ(grid->GetCellByIndex({1, 0, 0}), m_Cells[1]);
    Step(1);
    EXPECT_FALSE(m_Cells[2]);

    EXPECT_FALSE(grid->GetStartCell());  // start id 0, though a cell carries node 0
    grid->m_nStartID = 2;
    EXPECT_EQ(grid->GetStartCell(), m_Cells[1]);
    EXPECT_FALSE(grid->GetCell(9));
    EXPECT_FALSE(grid->TryGetCellByIndex({0, 1, 0}));

    const Handle<CHexagonalCell> spare = Node::Create("Spare")->AddComponent<CHexagonalCell>();
    EXPECT_FALSE(grid->ReplaceCell({5, 0, 5}, spare));
    EXPECT_EQ(grid->GetNumberOfCells(), 2);
    EXPECT_EQ(grid->ReplaceCell({0, 0, 0}, spare), m_Cells[0]);
    EXPECT_EQ(spare->GetIndex(), (HexIndex{0, 0, 0}));

    // A cell whose object goes off leaves its grid.
    m_Cells[1]->GetNode()->SetActive(false);
    EXPECT_FALSE(grid->HaveCell({1, 0, 0}));
}

TEST_F(HexagonalGridTest, TheCameraBoundsCoverTheShownCellsOnly) {
    const auto grid = GridOf({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {4, 0, 4}});
    grid->Initialize();
    Vec3 size{9}, centre{9};
    for (const auto& cell : m_Cells) cell->SetStateHide(false);
    grid->UpdateColliderSize(size, centre);
    EXPECT_EQ(size, Vec3(0));
    EXPECT_EQ(centre, Vec3(0));
    EXPECT_EQ(grid->GetVisibleNodeCount(), 0);

    for (int i = 0; i < 3; ++i) m_Cells[size_t(i)]->SetStateVisible();
    for (const auto& cell : m_Cells) cell->GetNode()->SetPosition(grid->GetPositionCell(cell->GetIndex()));
    grid->UpdateColliderSize(size, centre);
    EXPECT_EQ(grid->GetVisibleNodeCount(), 3);
    EXPECT_NEAR(size.x, 2 * 1.7320508f, 1e-4f);
    EXPECT_NEAR(size.z, 3, 1e-5f);
    EXPECT_NEAR(centre.x, size.x / 2, 1e-4f);
    EXPECT_NEAR(centre.z, 1.5f, 1e-5f);
}

TEST_F(HexagonalGridTest, TheTemplateToolsMoveMirrorNameAndPlaceACell) {
    const auto grid = GridOf({{2, 0, 1}});
    grid->Initialize();
    CHexagonalCell& cell = *m_Cells[0];
    cell.m_CellObjName = "Box";
    cell.MirrorCell({1, 0, 0, 0});
    EXPECT_EQ(cell.GetIndex(), (HexIndex{-3, 0, 1}));
    EXPECT_EQ(cell.GetNode()->Name(), "-3_0_1_Box");
    // Each step in its turn: x and z swapped, then x to x+z with z to -z.
    cell.MirrorCell({0, 1, 0, 1});
    EXPECT_EQ(cell.GetIndex(), (HexIndex{-2, 0, 3}));
    cell.MoveIndex({1, 1, -1});
    EXPECT_EQ(cell.GetIndex(), (HexIndex{-1, 1, 2}));
    EXPECT_EQ(cell.GetNode()->Name(), "-1_1_2_Box");
    cell.ResetTransform();
    const Vec3 at = cell.GetNode()->LocalPosition();
    EXPECT_NEAR(at.x, -1.7320508f + 2 * 0.8660254f, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
    EXPECT_NEAR(at.z, 3, 1e-4f);
    // The room's turn for its cells reads as every turn in degrees does: about z, then x, then y. Up turned a quarter
    // about z points at -x, which the quarter about x then leaves there.
    grid->m_DefaultRotation = {90, 0, 90};
    cell.ResetTransform();
    const Vec3 up = cell.GetNode()->Rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(up, Vec3(-1, 0, 0)), 0, 1e-4f);
}

TEST_F(HexagonalGridTest, TheWalkerTakesItsSpeedACellAndAWalkCutShortNeverArrives) {
    const auto grid = GridOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    grid->Initialize();
    for (const auto& cell : m_Cells) cell->ResetTransform();
    const Handle<CPveRemainsCharacter> walker = Node::Create("Walker")->AddComponent<CPveRemainsCharacter>();
    walker->m_FlameEffect = Node::Create("Flame", walker->GetNode());
    walker->PlaceOn(*m_Cells[0]);
    std::vector<int> reached;
    int arrived = 0;
    const auto onCell = [&](Handle<CHexagonalCell> cell) { reached.push_back(cell->GetNodeID()); };
    int ended = 0;
    walker->SetMovePath(
        m_Cells, onCell, [&](Handle<CHexagonalCell>, std::function<void()> end) { ++arrived, end(); },
        [&] { ++ended; });
    StepSeconds(1.15);
    EXPECT_EQ(arrived, 0) << "four cells at 0.3 s each";
    StepSeconds(0.1);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(ended, 1) << "the arrival is handed the end of the walk";
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 4})) << "the starting cell is the walk's first waypoint";
    EXPECT_NEAR(glm::distance(walker->GetNode()->Position(), m_Cells[3]->GetNode()->Position()), 0, 1e-3f);

    // A new walk replaces the one under way, whose arrival never comes; so does a release, which also puts out the
    // carried fire.
    int first = 0, second = 0;
    walker->SetMovePath({m_Cells[3], m_Cells[2], m_Cells[1]}, {},
                        [&](Handle<CHexagonalCell>, std::function<void()>) { ++first; }, {});
    StepSeconds(0.3);
    walker->SetMovePath({m_Cells[2], m_Cells[3]}, {}, [&](Handle<CHexagonalCell>, std::function<void()>) { ++second; },
                        {});
    StepSeconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    walker->SetActionBrazier(true);
    walker->SetMovePath({m_Cells[3], m_Cells[2]}, {}, [&](Handle<CHexagonalCell>, std::function<void()>) { ++second; },
                        {});
    walker->Release();
    StepSeconds(1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(walker->m_FlameEffect->IsActive());

    // The footsteps play on the walker's own source, at the volume of the game's sounds and their own pitch; the
    // release lets the clip go.
    const Handle<Node> body = Node::Create("SoundingWalker");
    const Handle<AudioSource> source = body->AddComponent<AudioSource>();
    const Handle<CPveRemainsCharacter> sounding = body->AddComponent<CPveRemainsCharacter>();
    source->SetPitch(2);
    source->Volume = 0.5f;
    sounding->StartMoveSound();
    EXPECT_EQ(source->Pitch(), 1);
    EXPECT_EQ(source->Volume, CSoundManager::GetVolume(SOUND_TYPE::UI));
    sounding->Release();
    EXPECT_FALSE(source->Clip());
}

TEST_F(HexagonalGridTest, TheWalkerKeepsToTheBoardsGroundAndAOneCellWalkStillTakesItsStep) {
    // The board lies far below the lobby; a cell on a raised layer does not lift the walk off the board's ground.
    const Handle<Node> board = Node::Create("Board");
    board->SetPosition(Vec3(0, -200, 0));
    const auto grid = GridOf({{0, 0, 0}, {1, 0, 0}});
    grid->GetNode()->SetParent(board, false);
    grid->Initialize();
    for (const auto& cell : m_Cells) cell->ResetTransform();
    m_Cells[1]->GetNode()->SetPosition(m_Cells[1]->GetNode()->Position() + Vec3(0, 2, 0));
    const Handle<CPveRemainsCharacter> walker = Node::Create("Walker", board)->AddComponent<CPveRemainsCharacter>();
    walker->PlaceOn(*m_Cells[0]);
    int arrived = 0;
    const auto onArrived = [&](Handle<CHexagonalCell>, std::function<void()>) { ++arrived; };
    walker->SetMovePath(m_Cells, {}, onArrived, {});
    StepSeconds(0.7);
    ASSERT_EQ(arrived, 1);
    const Vec3 at = walker->GetNode()->Position();
    EXPECT_NEAR(at.y, -200, 1e-3f);
    EXPECT_NEAR(at.x, m_Cells[1]->GetNode()->Position().x, 1e-3f);

    walker->SetMovePath({m_Cells[1]}, {}, onArrived, {});
    EXPECT_TRUE(walker->IsMoving());
    StepSeconds(0.25);
    EXPECT_EQ(arrived, 1) << "the one cell takes its 0.3 s";
    StepSeconds(0.1);
    EXPECT_EQ(arrived, 2);
    EXPECT_FALSE(walker->IsMoving());
}

TEST_F(HexagonalGridTest, ACellTakesItsNodesValues) {
    const auto grid = GridOf({{0, 0, 0}});
    grid->Initialize();
    CHexagonalCell& cell = *m_Cells[0];
    const auto row = [&](int nodeID) { return RemainsTables::Instance().GetRemainsNodeTemplet(3701, nodeID); };

    // A block whose balance nobody has touched is up; a balance without a record still misses all its weight.
    cell.m_nNodeID = 1095;
    cell.InitData(row(1095));
    EXPECT_TRUE(cell.IsBlockNode);
    EXPECT_EQ(cell.TargetNodeID, 1072);
    cell.m_nNodeID = 1072;
    cell.InitData(row(1072));
    EXPECT_EQ(cell.RemainWeight, 5);
    EXPECT_EQ(cell.BeamBalanceValue, 5);

    cell.InitData(row(1024));  // a turn trap from turn 0, every second turn
    EXPECT_TRUE(cell.IsEnableTurn(0));
    EXPECT_FALSE(cell.IsEnableTurn(1));
    EXPECT_TRUE(cell.IsEnableTurn(4));
    cell.InitData(nullptr);
    EXPECT_EQ(cell.NodeType, NODE_TYPE::NT_TRAP_TURN);
    // From turn 3: once, every turn, every second turn.
    struct Turns {
        int interval;
        std::vector<int> up;  ///< of turns 0 to 8
    };
    for (const Turns& t : {Turns{0, {3}}, Turns{-1, {3, 4, 5, 6, 7, 8}}, Turns{2, {3, 5, 7}}}) {
        cell.StartTurn = 3;
        cell.IntervalTurn = t.interval;
        std::vector<int> up;
        for (int turn = 0; turn <= 8; ++turn)
            if (cell.IsEnableTurn(turn)) up.push_back(turn);
        EXPECT_EQ(up, t.up) << t.interval;
    }

    EXPECT_EQ(CHexagonalCell::GetLaserDoorLightIndexer(4), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(CHexagonalCell::GetLaserDoorLightIndexer(9), (std::vector<int>{0}));

    // Shown only from hidden, dealt with only once shown.
    cell.SetStateHide(false);
    cell.SetStateAction(false);
    EXPECT_EQ(cell.State(), HEXACELL_STATE::HIDE);
    cell.SetStateVisible();
    cell.SetStateAction(false);
    EXPECT_EQ(cell.State(), HEXACELL_STATE::ACTION);
    cell.SetStateVisible();
    EXPECT_EQ(cell.State(), HEXACELL_STATE::ACTION);
}

/// A cell of the sample floor as a room's template makes it: its plain, spent and loop tiles resting just under the
/// cell, and a node object of two parts, the first (a box's lid) lying at rest at the looks' resting angle.
class HexagonalCellLooksTest : public ContentTest {
protected:
    ~HexagonalCellLooksTest() override {
        Remains().NodeList.clear();
        Remains().PlayInfo = nullptr;
    }

    static CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }

    Handle<CHexagonalCell> CellOf(int nodeID) {
        const Handle<Node> root = Node::Create("Cell");
        const Handle<CHexagonalCell> cell = root->AddComponent<CHexagonalCell>();
        cell->m_nNodeID = nodeID;
        for (const char* name : {"Tile", "DoneTile", "LoopTile"}) {
            const Handle<Node> tile = Node::Create(name, root);
            tile->SetLocalPosition(Vec3(0, -0.1f, 0));
            tile->SetActive(false);
            cell->m_Objs.push_back(tile);
        }
        cell->m_ActiveObj = Node::Create("NodeObject", root);
        cell->m_ActiveObj->SetLocalPosition(Vec3(0, 0.3f, 0));
        for (const char* name : {"Lid", "Body"}) Node::Create(name, cell->m_ActiveObj)->AddComponent<MeshRenderer>();
        Part(*cell, 0)->SetLocalRotation(Euler(-90, 0, 0));
        cell->InitData(RemainsTables::Instance().GetRemainsNodeTemplet(3701, nodeID));
        cell->InitMaterial();
        cell->SetStateHide(false);
        return cell;
    }
    static Handle<Node> Part(const CHexagonalCell& cell, size_t index) { return cell.m_ActiveObj->Children()[index]; }
    static void Acted(int nodeID) {
        Remains().NodeList.push_back({.FloorID = 3701, .NodeID = nodeID, .ActionType = 1, .Visible = 1});
    }
    static std::vector<bool> Tiles(const CHexagonalCell& cell) {
        std::vector<bool> shown;
        for (const Handle<Node>& tile : cell.m_Objs) shown.push_back(tile->IsActive());
        return shown;
    }
    static bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }
};

TEST_F(HexagonalCellLooksTest, ACellRisesIntoSightWithItsObjectAndSinksOutOfItAgain) {
    const Handle<CHexagonalCell> cell = CellOf(1020);
    const Handle<Node> tile = cell->m_Objs[0];
    const Handle<Node> box = cell->m_ActiveObj;
    cell->SetStateVisible();
    EXPECT_EQ(Tiles(*cell), (std::vector<bool>{true, false, false}));
    EXPECT_NEAR(tile->LocalPosition().y, -0.6f, 1e-4f) << "half a cell down as it starts";
    EXPECT_NEAR(box->LocalPosition().y, -0.2f, 1e-4f);
    StepSeconds(0.1);
    EXPECT_LT(tile->LocalPosition().y, -0.1f);
    StepSeconds(0.2);
    EXPECT_NEAR(tile->LocalPosition().y, -0.1f, 1e-4f) << "where the template has it";
    EXPECT_NEAR(box->LocalPosition().y, 0.3f, 1e-4f);
    EXPECT_TRUE(box->IsActive());
    EXPECT_TRUE(Near(Part(*cell, 0)->LocalRotation(), Euler(-90, 0, 0))) << "a box not taken is shut";

    cell->SetStateHide(true);
    EXPECT_TRUE(tile->IsActive()) << "it sinks before it goes";
    StepSeconds(0.1);
    EXPECT_LT(tile->LocalPosition().y, -0.1f);
    StepSeconds(0.2);
    EXPECT_FALSE(tile->IsActive());
    EXPECT_FALSE(box->IsActive());
    EXPECT_NEAR(tile->LocalPosition().y, -0.1f, 1e-4f) << "and waits at its place for the next reveal";
}

TEST_F(HexagonalCellLooksTest, ATileOrNodeObjectWithItsOwnPositionTweenRisesByIt) {
    const Handle<CHexagonalCell> cell = CellOf(1020);
    for (const Handle<Node>& node : {cell->m_Objs[0], cell->m_ActiveObj}) {
        const Handle<CTweenPosition> rise = node->AddComponent<CTweenPosition>();
        rise->m_StartType = CTween::START_TYPE::ON_PLAY;
        rise->m_vStart = Vec3(0, -2, 0);
        rise->m_vEnd = Vec3(0, 1.5f, 0);
        rise->m_fDuration = 0.2f;
    }
    // The room's layout takes the tweens that its template gives.
    cell->InitMaterial();
    cell->SetStateVisible();
    StepSeconds(0.4);
    EXPECT_NEAR(cell->m_Objs[0]->LocalPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(cell->m_ActiveObj->LocalPosition().y, 1.5f, 1e-4f);
}

TEST_F(HexagonalCellLooksTest, ANodeDealtWithJumpsDoesItsKindsMoveAndRisesOutOfSightBeforeTheBoardGoesOn) {
    Acted(1020);
    const Handle<CHexagonalCell> box = CellOf(1020);
    box->SetStateVisible();
    EXPECT_TRUE(Near(Part(*box, 0)->LocalRotation(), Euler(-180, 0, 0))) << "a box taken shows its lid open";

    Remains().NodeList.clear();
    const Handle<CHexagonalCell> fresh = CellOf(1020);
    fresh->SetStateVisible();
    StepSeconds(0.3);
    int done = 0;
    fresh->StartObjectTween(false, [&] { ++done; });
    EXPECT_EQ(fresh->State(), HEXACELL_STATE::ACTION);
    StepSeconds(1.0);
    EXPECT_EQ(done, 0) << "half a second's wait, the jump, the lid and the rise";
    EXPECT_GT(fresh->m_ActiveObj->LocalPosition().y, 0.3f);
    StepSeconds(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fresh->m_ActiveObj->IsActive());
    EXPECT_TRUE(Near(Part(*fresh, 0)->LocalRotation(), Euler(-180, 0, 0)));

    // Asked to start at once, it does not wait; a trap strikes in its own ending and calls back straight away.
    const Handle<CHexagonalCell> again = CellOf(1064);
    again->SetStateVisible();
    done = 0;
    again->StartObjectTween(true, [&] { ++done; });
    StepSeconds(0.75);
    EXPECT_EQ(done, 1);
    const Handle<CHexagonalCell> trap = CellOf(1022);
    trap->SetStateVisible();
    trap->StartObjectTween(false, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(HexagonalCellLooksTest, ANodeDealtWithOnAnEarlierWalkKeepsTheLookOfItsRepeatRuleWhenLaidOutAgain) {
    struct Case {
        int nodeID;
        bool acted;
        bool objectShown;
        std::vector<bool> tiles;
    };
    const Case cases[] = {
        {1020, true, true, {false, true, false}},    // a box taken once: open, on the spent tile
        {1067, true, false, {false, true, false}},   // a lever pulled once: gone
        {1022, true, false, {false, false, true}},   // a trap that strikes every time: its loop tile
        {1022, false, false, {true, false, false}},  // one not set off yet: the plain tile
        {1136, true, true, {false, true, false}},    // a portal that is used again and again: it stays
    };
    for (const Case& c : cases) {
        Remains().NodeList.clear();
        if (c.acted) Acted(c.nodeID);
        const Handle<CHexagonalCell> cell = CellOf(c.nodeID);
        cell->SetStateVisible();
        cell->SetStateAction(true);
        EXPECT_EQ(cell->State(), HEXACELL_STATE::ACTION) << c.nodeID;
        EXPECT_EQ(cell->m_ActiveObj->IsActive(), c.objectShown) << c.nodeID << " acted " << c.acted;
        EXPECT_EQ(Tiles(*cell), c.tiles) << c.nodeID << " acted " << c.acted;
        if (c.nodeID == 1020) EXPECT_TRUE(Near(Part(*cell, 0)->LocalRotation(), Euler(-180, 0, 0)));
    }
}

TEST_F(HexagonalCellLooksTest, LayingOutAgainShowsANodeThatWaitsForAWayInSightOnlyWhenThereIsOne) {
    // No board and so no way from the start: a portal used again and again stays down; a box taken once, and a lever
    // door, which only shows open and does not reveal around it, come up.
    Acted(1136);
    Acted(1020);
    Acted(1097);
    const Handle<CHexagonalCell> portal = CellOf(1136);
    EXPECT_FALSE(portal->SetStartAction(2, {1136}));
    EXPECT_EQ(portal->State(), HEXACELL_STATE::HIDE);
    const Handle<CHexagonalCell> box = CellOf(1020);
    EXPECT_TRUE(box->SetStartAction(2, {1020}));
    EXPECT_EQ(box->State(), HEXACELL_STATE::ACTION);
    const Handle<CHexagonalCell> door = CellOf(1097);
    EXPECT_FALSE(door->SetStartAction(2, {1097}));
    EXPECT_EQ(door->State(), HEXACELL_STATE::ACTION);
    EXPECT_TRUE(
        Near(Part(*door, 0)->LocalRotation(), Euler(-90, 120, 0) * glm::inverse(Euler(-90, 0, 0)) * Euler(-90, 0, 0)))
        << "its leaves swing apart";
}

TEST_F(HexagonalCellLooksTest, TheControlsGrowOutOfTheDeviceGiveWayWhenPressedAndShrinkAway) {
    const Handle<CHexagonalCell> cannon = CellOf(1083);
    cannon->m_ControllObj = Node::Create("Controls", cannon->GetNode());
    for (const char* name : {"TurnRight", "TurnLeft", "Fire"}) Node::Create(name, cannon->m_ControllObj);
    const Handle<Node> top = Node::Create("Top", cannon->m_ControllObj->Children()[2]);
    cannon->m_ControllObj->SetActive(false);
    const Handle<Node> right = cannon->m_ControllObj->Children()[0];

    cannon->SetControllObj(true, true);
    EXPECT_TRUE(cannon->IsControllShown());
    EXPECT_NEAR(right->LocalScale().x, 0.5f, 1e-4f);
    StepSeconds(0.35);
    EXPECT_NEAR(right->LocalScale().x, 1, 1e-4f);

    // A press: down to 0.9 and back; the fire button's top goes down to -0.1 and back to -0.07.
    cannon->SetControllObjTween(0);
    StepSeconds(0.2);
    EXPECT_NEAR(right->LocalScale().x, 0.9f, 0.01f);
    StepSeconds(0.25);
    EXPECT_NEAR(right->LocalScale().x, 1, 1e-4f);
    cannon->SetControllObjTween(2);
    StepSeconds(0.2);
    EXPECT_NEAR(top->LocalPosition().y, -0.1f, 0.005f);
    StepSeconds(0.25);
    EXPECT_NEAR(top->LocalPosition().y, -0.07f, 1e-4f);

    cannon->SetControllObj(false, true);
    EXPECT_TRUE(cannon->IsControllShown()) << "they shrink first";
    StepSeconds(0.35);
    EXPECT_FALSE(cannon->IsControllShown());
    cannon->SetControllObj(false, true);
    EXPECT_FALSE(cannon->IsControllShown());
}

TEST_F(HexagonalCellLooksTest, ATrapStrikesAndLeavesItsLoopTileAndAMapRevealShowsWhereTrapsLie) {
    const Handle<CHexagonalCell> trap = CellOf(1022);
    trap->SetStateVisible();
    trap->SetStateAction(false);
    int done = 0;
    trap->SetEndAction([&] { ++done; });
    EXPECT_TRUE(trap->m_ActiveObj->IsActive()) << "its spikes come up";
    StepSeconds(1.5);
    EXPECT_EQ(done, 0);
    StepSeconds(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(trap->m_ActiveObj->IsActive());
    EXPECT_EQ(Tiles(*trap), (std::vector<bool>{false, false, true}));

    // A box has no ending.
    const Handle<CHexagonalCell> box = CellOf(1020);
    box->SetEndAction([&] { ++done; });
    EXPECT_EQ(done, 2);

    // The map reveal: a trap or curse in sight shows its loop tile and no object; other cells keep their looks.
    for (const int nodeID : {1022, 1043, 1020}) {
        const Handle<CHexagonalCell> cell = CellOf(nodeID);
        cell->SetStateVisible();
        cell->SetMapVisibleTileAction();
        const bool marked = nodeID != 1020;
        EXPECT_EQ(Tiles(*cell),
                  marked ? (std::vector<bool>{false, false, true}) : (std::vector<bool>{true, false, false}))
            << nodeID;
        EXPECT_EQ(cell->m_ActiveObj->IsActive(), !marked) << nodeID;
    }
}

// A notice comes into sight turned round about the vertical as a whole, not one part of it.
TEST_F(HexagonalCellLooksTest, ANoticeComesIntoSightTurnedRoundAsAWhole) {
    const Handle<CHexagonalCell> notice = CellOf(1018);
    ASSERT_EQ(notice->NodeType, NODE_TYPE::NT_NOTICE);
    notice->SetStateVisible();
    EXPECT_TRUE(notice->m_ActiveObj->IsActive());
    EXPECT_TRUE(Near(notice->m_ActiveObj->LocalRotation(), Euler(0, 180, 0)));
    EXPECT_TRUE(Near(Part(*notice, 0)->LocalRotation(), Euler(-90, 0, 0))) << "its parts keep their pose";
}

// A turn trap's red comes in over 0.3 s and fades back over the next 0.3 s, and the strike ends there; on a turn when
// it does not fire it shows nothing.
TEST_F(HexagonalCellLooksTest, ATurnTrapStrikesForSixTenthsOfASecondAndHidesOnTurnsWhenItDoesNotFire) {
    const Handle<CHexagonalCell> trap = CellOf(1024);  // from turn 0, every second turn
    trap->SetStateVisible();
    EXPECT_TRUE(trap->m_ActiveObj->IsActive()) << "it fires on turn 0";
    int done = 0;
    trap->SetEndAction([&] { ++done; });
    StepSeconds(0.5);
    EXPECT_EQ(done, 0);
    StepSeconds(0.2);
    EXPECT_EQ(done, 1);

    trap->SetVisibleTurnTrap(1);
    EXPECT_FALSE(trap->m_ActiveObj->IsActive());
    trap->SetVisibleTurnTrap(2);
    EXPECT_TRUE(trap->m_ActiveObj->IsActive());
}

TEST_F(HexagonalCellLooksTest, ABalanceCountsDownTheWeightItStillWantsAndTellsOnlyOnceItIsMade) {
    struct Case {
        int held;   ///< on the balance before
        int total;  ///< on it once the weight has dropped
        int wantedAfter;
        bool made;
    };
    // The sample balance wants 5.
    for (const Case& c : {Case{2, 5, 0, true}, Case{0, 2, 3, false}, Case{1, 9, 0, true}}) {
        Remains().NodeList.clear();
        if (c.held > 0) Remains().NodeList.push_back({.FloorID = 3701, .NodeID = 1072, .Visible = 1, .Value = c.held});
        const Handle<Node> root = Node::Create("Cell");
        const Handle<CHexagonalCell> balance = root->AddComponent<CHexagonalCell>();
        balance->m_nNodeID = 1072;
        balance->m_WeightTextMesh = Node::Create("Wanted", root)->AddComponent<Text>();
        balance->m_BeamBalanceWeightObject = Node::Create("Dropping", root);
        balance->m_BeamBalanceWeightTextMesh =
            Node::Create("Laid", balance->m_BeamBalanceWeightObject)->AddComponent<Text>();
        balance->InitData(RemainsTables::Instance().GetRemainsNodeTemplet(3701, 1072));
        EXPECT_EQ(balance->m_WeightTextMesh->GetText(), std::to_string(5 - c.held));
        EXPECT_FALSE(balance->m_BeamBalanceWeightObject->IsActive());

        int made = 0, settled = 0;
        balance->UpdateBeamBalanceValue(c.total - c.held, c.total, [&] { ++made; }, [&] { ++settled; });
        EXPECT_TRUE(balance->m_BeamBalanceWeightObject->IsActive()) << "the weight drops with its amount on it";
        EXPECT_EQ(balance->m_BeamBalanceWeightTextMesh->GetText(), std::to_string(c.total - c.held));
        EXPECT_EQ(balance->RemainWeight, c.wantedAfter);
        StepSeconds(0.6);  // the drop and the shake: the count has not gone far yet
        EXPECT_FALSE(balance->m_BeamBalanceWeightObject->IsActive());
        const int midway = std::stoi(balance->m_WeightTextMesh->GetText());
        EXPECT_LE(midway, 5 - c.held);
        EXPECT_GT(midway, c.wantedAfter) << c.held << " to " << c.total;
        EXPECT_EQ(settled, 0);
        StepSeconds(1.0);
        EXPECT_EQ(settled, 1);
        EXPECT_EQ(made, c.made ? 1 : 0);
        EXPECT_EQ(balance->m_WeightTextMesh->GetText(), c.made ? "" : std::to_string(c.wantedAfter));
    }

    // Laid out again with all its weight on it, it shows no number, no object and the plain tile.
    Remains().NodeList = {{.FloorID = 3701, .NodeID = 1072, .Visible = 1, .Value = 7}};
    const Handle<CHexagonalCell> made = CellOf(1072);
    made->m_WeightTextMesh = Node::Create("Wanted", made->GetNode())->AddComponent<Text>();
    made->m_ActiveObj->SetActive(true);
    made->InitData(RemainsTables::Instance().GetRemainsNodeTemplet(3701, 1072));
    EXPECT_EQ(made->m_WeightTextMesh->GetText(), "");
    EXPECT_FALSE(made->m_ActiveObj->IsActive());
    EXPECT_TRUE(made->m_Objs[0]->IsActive());
    // A weight shows its amount.
    const Handle<CHexagonalCell> weight = CellOf(1070);
    weight->m_WeightTextMesh = Node::Create("Amount", weight->m_ActiveObj)->AddComponent<Text>();
    weight->m_WeightTextMesh->GetNode()->SetActive(false);
    weight->InitData(RemainsTables::Instance().GetRemainsNodeTemplet(3701, 1070));
    EXPECT_EQ(weight->m_WeightTextMesh->GetText(), "3");
    EXPECT_TRUE(weight->m_WeightTextMesh->GetNode()->IsActive());
}

TEST_F(HexagonalCellLooksTest, ANodeTakenUpAgainPlaysItsActionBeforeTheBoardGoesOn) {
    // A box that the server has no record of yet: it is counted done, and its lid opens before the call back.
    std::vector<Handle<Node>> rooms;
    Remains().LoadMap(3701, rooms);
    for (const Handle<Node>& room : rooms) room->Destroy();
    const Handle<CHexagonalCell> box = CellOf(1020);
    box->SetStateVisible();
    int done = 0;
    box->SetContinueAction(false, [&] { ++done; });
    ASSERT_TRUE(Remains().GetNodeData(1020));
    EXPECT_EQ(Remains().GetNodeData(1020)->ActionType, 1);
    EXPECT_EQ(box->State(), HEXACELL_STATE::ACTION);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(box->m_ActiveObj->IsActive());
    StepSeconds(1.5);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Near(Part(*box, 0)->LocalRotation(), Euler(-180, 0, 0)));
}

TEST_F(HexagonalCellLooksTest, AShotLeavesTowardsTheMarkerInThePlaneAtTheMuzzleDistance) {
    const Handle<CHexagonalCell> cannon = CellOf(1083);
    cannon->GetNode()->SetPosition(Vec3(2, 1, 3));
    EXPECT_EQ(cannon->GetDirPos(), Vec3(2, 1, 3)) << "without a marker, the cell itself";
    cannon->m_EtcPivotPos = Node::Create("Muzzle", cannon->m_ActiveObj);
    cannon->m_EtcPivotPos->SetPosition(Vec3(2, 1.7f, 3));
    EXPECT_EQ(cannon->GetDirPos(), Vec3(2, 1, 3)) << "a marker straight above points nowhere";
    cannon->m_EtcPivotPos->SetPosition(Vec3(2.3f, 1.7f, 3.4f));
    const Vec3 aim = cannon->GetDirPos();
    EXPECT_NEAR(aim.x, 2 + 8 * 0.6f, 1e-4f);
    EXPECT_NEAR(aim.y, 1, 1e-6f);
    EXPECT_NEAR(aim.z, 3 + 8 * 0.8f, 1e-4f);
}

TEST_F(HexagonalCellLooksTest, OnlyAPressLetGoCloseToWhereItWentDownOnTheSameCellIsATap) {
    const Handle<CHexagonalCell> cell = CellOf(1020);
    const Handle<CHexaCellClickHandler> handler = cell->GetNode()->AddComponent<CHexaCellClickHandler>();
    handler->m_fScale = 1;  // a screen 720 pixels high
    struct Case {
        float moved;
        bool leftBeforeUp;
        bool tap;
    };
    for (const Case& c : {Case{4, false, true}, Case{6, false, false}, Case{0, true, false}}) {
        PointerEvent event;
        event.Position = Vec2(100, 100);
        handler->OnPointerEnter(event);
        handler->OnPointerDown(event);
        if (c.leftBeforeUp) handler->OnPointerExit(event);
        event.Position += Vec2(c.moved, 0);
        handler->OnPointerUp(event);
        EXPECT_EQ(handler->IsClickEnabled(), c.tap) << c.moved << " " << c.leftBeforeUp;
        handler->OnPointerExit(event);
    }
    // On a screen twice as high the same finger moves twice the pixels.
    handler->m_fScale = 0.5f;
    PointerEvent event;
    handler->OnPointerEnter(event);
    handler->OnPointerDown(event);
    event.Position = Vec2(9, 0);
    handler->OnPointerUp(event);
    EXPECT_TRUE(handler->IsClickEnabled());
    // The tap is raised as the handler's click event; a press that was no tap raises nothing.
    int raised = 0;
    const Subscription heard = handler->m_OnClickEvent.Subscribe([&](const PointerEvent&) { ++raised; });
    handler->OnPointerClick(event);
    handler->OnPointerExit(event);
    handler->OnPointerDown(event);
    handler->OnPointerUp(event);
    handler->OnPointerClick(event);
    EXPECT_EQ(raised, 1);
}

TEST_F(HexagonalCellLooksTest, AnExploredCellComesIntoSightExploredOnlyWhenPlainOrStillHidden) {
    // A plain cell explored goes to its explored look even when it was in sight already.
    Acted(1002);
    const Handle<CHexagonalCell> plain = CellOf(1002);
    plain->SetStateVisible();
    CHexagonalCell::SetNeighboursVisible(*plain, true);
    EXPECT_EQ(plain->State(), HEXACELL_STATE::ACTION);
    // A box in the same case keeps its state and tiles; a hidden one comes up explored.
    Acted(1020);
    const Handle<CHexagonalCell> box = CellOf(1020);
    box->SetStateVisible();
    CHexagonalCell::SetNeighboursVisible(*box, true);
    EXPECT_EQ(box->State(), HEXACELL_STATE::VISIBLE);
    EXPECT_EQ(Tiles(*box), (std::vector<bool>{true, false, false}));
    const Handle<CHexagonalCell> hidden = CellOf(1020);
    CHexagonalCell::SetNeighboursVisible(*hidden, true);
    EXPECT_EQ(hidden->State(), HEXACELL_STATE::ACTION);
    EXPECT_EQ(Tiles(*hidden), (std::vector<bool>{false, true, false}));
    // Not explored, it simply rises into sight.
    const Handle<CHexagonalCell> fresh = CellOf(1003);
    CHexagonalCell::SetNeighboursVisible(*fresh, false);
    EXPECT_EQ(fresh->State(), HEXACELL_STATE::VISIBLE);
}

}  // namespace

namespace {

class RemainsRoomMapTest : public ContentTest {};

TEST_F(RemainsRoomMapTest, TheSampleFloorsRoomsHoldEveryNodeWhereItsLinksAreItsNeighbours) {
    constexpr int FloorID = 3701;
    std::vector<Handle<Node>> rooms;
    CPveRemainsDataManager::Instance().LoadMap(FloorID, rooms);
    ASSERT_EQ(rooms.size(), 2u);

    std::set<int> placed;
    for (const Handle<Node>& room : rooms) {
        const Handle<CHexagonalGrid> grid = room->GetComponent<CHexagonalGrid>();
        grid->Initialize();
        EXPECT_TRUE(grid->GetStartCell()) << grid->m_nRoomID;
        for (auto& [index, cell] : grid->GetEnumerator()) {
            const auto node = RemainsTables::Instance().GetRemainsNodeTemplet(FloorID, cell->GetNodeID());
            ASSERT_TRUE(node) << cell->GetNodeID();
            EXPECT_EQ(node->RoomID, grid->m_nRoomID) << cell->GetNodeID();
            EXPECT_TRUE(placed.insert(cell->GetNodeID()).second) << cell->GetNodeID();
            // A tap on the cell's place finds the cell.
            EXPECT_EQ(grid->TryGetCellByPosition(cell->GetNode()->Position()), cell) << cell->GetNodeID();
            std::set<int> neighbours;
            for (const auto& other : cell->LinkedNodes()) neighbours.insert(other->GetNodeID());
            const std::set<int> links(node->LinkNodeIDList.begin(), node->LinkNodeIDList.end());
            EXPECT_EQ(neighbours, links) << cell->GetNodeID();
        }
        room->DestroyNow();
    }
    EXPECT_EQ(placed.size(), RemainsTables::Instance().GetRemainsNodeList(FloorID).size());
}

TEST_F(RemainsRoomMapTest, ADeviceTurnedToADirectionPointsAtTheCellThatWayAndACannonsWheelRollsAsItTurns) {
    constexpr int FloorID = 3701;
    std::vector<Handle<Node>> rooms;
    CPveRemainsDataManager::Instance().LoadMap(FloorID, rooms);
    ASSERT_FALSE(rooms.empty());
    const Handle<CHexagonalGrid> grid = rooms[0]->GetComponent<CHexagonalGrid>();
    grid->Initialize();
    // The step on the grid of each direction 1 to 6.
    const HexIndex steps[] = {{0, 0, 1}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}, {-1, 0, 0}, {-1, 0, 1}};
    const auto near = [](Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; };
    for (const int nodeID : {1083, 1098, 1102}) {
        const Handle<CHexagonalCell> cell = grid->GetCell(nodeID);
        ASSERT_TRUE(cell && cell->m_ActiveObj && cell->m_ActiveObj->ChildCount() > 0) << nodeID;
        cell->InitData(RemainsTables::Instance().GetRemainsNodeTemplet(FloorID, nodeID));
        const Handle<Node> turning = cell->m_ActiveObj->Children()[0];
        cell->SetRotation(1, 0, false);
        EXPECT_TRUE(near(turning->LocalRotation(), Euler(0, 210, 0))) << nodeID;
        cell->SetRotation(6, 0, false);
        EXPECT_TRUE(near(turning->LocalRotation(), Euler(0, 150, 0))) << nodeID;
        for (int facing = 1; facing <= 6; ++facing) {
            cell->SetRotation(facing, 0, false);
            const Vec3 from = grid->GetPositionCell(cell->GetIndex());
            const Vec3 way = glm::normalize(grid->GetPositionCell(cell->GetIndex() + steps[facing - 1]) - from);
            // A cannon's ball leaves from its muzzle; a laser's or mirror's beam runs along its own forward.
            Vec3 points = cell->NodeType == NODE_TYPE::NT_CANNON ? cell->GetDirPos() - cell->GetNode()->Position()
                                                                 : cell->m_Effect->Rotation() * Vec3(0, 0, 1);
            points.y = 0;
            EXPECT_GT(glm::dot(glm::normalize(points), way), 0.999f) << nodeID << " facing " << facing;
        }
    }

    // The cannon's wheel stands at its facing's pitch, and rolls on a further sixth as it turns.
    const Handle<CHexagonalCell> cannon = grid->GetCell(1083);
    const Handle<Node> turning = cannon->m_ActiveObj->Children()[0];
    const Handle<Node> wheel = turning->Children()[0]->Children()[1];
    cannon->SetRotation(2, 0, false);
    EXPECT_TRUE(near(wheel->LocalRotation(), Euler(120, 0, 0)));
    cannon->SetRotation(3, -1, true);
    EXPECT_TRUE(near(wheel->LocalRotation(), Euler(60, 0, 0))) << "turned right, it starts from a sixth";
    StepSeconds(0.6);
    EXPECT_TRUE(near(wheel->LocalRotation(), Euler(120, 0, 0)));
    EXPECT_TRUE(near(turning->LocalRotation(), Euler(0, 330, 0)));
    cannon->SetRotation(2, 1, true);
    EXPECT_TRUE(near(wheel->LocalRotation(), Euler(120, 0, 0)));
    StepSeconds(0.25);
    EXPECT_FALSE(near(turning->LocalRotation(), Euler(0, 270, 0))) << "it takes half a second";
    StepSeconds(0.35);
    EXPECT_TRUE(near(wheel->LocalRotation(), Euler(180, 0, 0)));
    EXPECT_TRUE(near(turning->LocalRotation(), Euler(0, 270, 0)));
    for (const Handle<Node>& room : rooms) room->DestroyNow();
}

}  // namespace

namespace {

// A beam lights both of a laser's effects; switching the effect on or off touches the first alone, and the second
// has its own switch.
TEST_F(HexagonalCellLooksTest, ABeamLightsBothEffectsAndEachEffectHasItsOwnSwitch) {
    const Handle<CHexagonalCell> laser = CellOf(1098);
    laser->m_Effect = Node::Create("Beam", laser->GetNode());
    laser->m_Effect2 = Node::Create("Glow", laser->GetNode());
    for (const Handle<Node>& effect : {laser->m_Effect, laser->m_Effect2}) effect->SetActive(false);
    laser->SetLazerDirPos(3, false, 0);
    EXPECT_TRUE(laser->m_Effect->IsActive());
    EXPECT_TRUE(laser->m_Effect2->IsActive());
    EXPECT_EQ(laser->m_Effect->LocalScale(), Vec3(1, 1, 3));

    laser->ShowEnabledEffect(false);
    EXPECT_FALSE(laser->m_Effect->IsActive());
    EXPECT_TRUE(laser->m_Effect2->IsActive());
    laser->ShowEnabledEffect2(false);
    EXPECT_FALSE(laser->m_Effect2->IsActive());
}

}  // namespace

namespace {

/// A board laid over the lobby, whose camera carries the post effect that a strike reddens.
class TurnTrapStrikeTest : public ServerTest {};

}  // namespace

// The red comes in over 0.3 s, and only then fades back; at the end the camera's post effect is left on, as it was.
TEST_F(TurnTrapStrikeTest, TheRedComesInBeforeItFadesAndThePostEffectIsLeftAsItWas) {
    ASSERT_TRUE(EnterLobbyScene());
    const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
    ASSERT_TRUE(camera && camera->PostEffect);
    const Handle<CPostEffect> post = camera->PostEffect;
    post->SetEnabled(true);

    const Handle<CHexagonalCell> trap = Node::Create("Cell")->AddComponent<CHexagonalCell>();
    trap->m_nNodeID = 1024;
    trap->InitData(RemainsTables::Instance().GetRemainsNodeTemplet(3701, 1024));
    ASSERT_EQ(trap->NodeType, NODE_TYPE::NT_TRAP_TURN);
    int done = 0;
    trap->SetEndAction([&] { ++done; });
    StepSeconds(0.3);
    EXPECT_TRUE(post->m_bColorFade);
    EXPECT_NEAR(post->m_fColorFadeStrength, 0.1f, 0.01f) << "the red is in";
    EXPECT_EQ(post->m_ColorFadeColor, Color(1, 0, 0, 1));
    StepSeconds(0.2);
    EXPECT_EQ(done, 0);
    EXPECT_GT(post->m_fColorFadeStrength, 0) << "still fading back";
    StepSeconds(0.15);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(post->m_fColorFadeStrength, 0, 1e-4f);
    EXPECT_TRUE(post->IsEnabled());
}
