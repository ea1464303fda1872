#include "assets/content_test.h"
#include "data/modes/remains_tables.h"
#include "engine/scene/node.h"
#include "features/remains/remains_data_manager.h"
#include "presentation/remains/hexagonal_cell.h"

#include <set>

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

}  // namespace
