/*
 * Checks how an area's stages are laid out on a grid and linked to each other, and how a cell
 * draws one of them. The fixture loads a small stage table, and Area then loads the area row under
 * test and builds Nodes, the slots of the whole grid, and Map, the placed stages by dungeon ID.
 * Area may be called again with other attributes, as the first test does. The last test builds its
 * node data by hand and feeds it to a cell made from an inline template.
 */
#include "ui/adventure/story_stage_grid.h"

#include "data/dungeons/stage_tables.h"
#include "data/loader/record_type.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"

namespace {

struct StoryStageGridTest : EngineTest {
    StoryStageGridTest() {
        // The tables are emptied first, so that area 7 holds only the rows below. Stage 702 is
        // tied to 701 twice, by NextOpenDungeonID and by ClearDungeonID, to show that a link is
        // not doubled. Stage 801 overrides the default area to give 703 a follower elsewhere.
        ClearTables();
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Defaults AreaID="7" DungeonPlayMode="DPM_NORMAL"/>
            <Row ID="1"/>
            <Row ID="701" NextOpenDungeonID="702"/>
            <Row ID="702" ClearDungeonID="701" NextOpenDungeonID="703"/>
            <Row ID="703" ClearDungeonID="701"/>
            <Row ID="704" ClearDungeonID="703" DungeonPlayMode="DPM_SCENARIO"/>
            <Row ID="801" AreaID="8" ClearDungeonID="703"/>)");
    }

    void Area(std::string_view attributes) {
        LoadRows(TEMPLET_TYPE::AreaTemplet, Format(R"(<Row ID="7" {0}/>)", attributes));
        // Stage 702 is passed as the selected one, whichever attributes are tested.
        StoryStageGrid::BuildStageNodeDataList(7, STORY_DIFFICULTY::NORMAL, 702, Nodes, Map);
    }

    std::pair<int, int> PlaceOf(int id) const {
        const auto found = Map.find(id);
        // Rows and columns count from 1, so (0, 0) can only mean that the stage has no place.
        return found == Map.end() ? std::pair{0, 0} : std::pair{found->second->Row, found->second->Column};
    }

    StageNodeList Nodes;
    StageNodeMap Map;
};

TEST_F(StoryStageGridTest, StagesStandWhereTheAreaPutsThemAndTheGridIsAsWideAsItsMap) {
    struct Case {
        const char* area;
        size_t columns;
        std::vector<std::pair<int, int>> places;  // of 701 to 704, as (row, column)
    };
    // A width of 0 or none gives one column for each of the four stages. Halves round to the even
    // number: 6.5 gives 6 and 7.5 gives 8. In the last case the first four entries are read; "x,2"
    // and "5" are no positions and are dropped, so 702 takes "2,2", and 703 and 704 fall back to
    // row 1 in columns 3 and 4.
    const Case cases[] = {
        {R"(MapWithd="0")", 4, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {R"(MapWithd="6.5" SpotPositionStr="3,1/2,2/4,2/3,3")", 6, {{3, 1}, {2, 2}, {4, 2}, {3, 3}}},
        {R"(MapWithd="7.5" SpotPositionStr="3,1/2,2/4,2/3,3")", 8, {{3, 1}, {2, 2}, {4, 2}, {3, 3}}},
        {R"(SpotPositionStr="3,1/x,2/5/2,2/4,9")", 4, {{3, 1}, {2, 2}, {1, 3}, {1, 4}}},
    };
    for (const auto& c : cases) {
        Area(c.area);
        // Empty slots are nodes too, so the list always has columns times rows entries, however
        // few stages there are.
        EXPECT_EQ(Nodes.size(), c.columns * StoryStageGrid::STAGE_ROW_COUNT) << c.area;
        for (size_t k = 0; k < c.places.size(); ++k)
            EXPECT_EQ(PlaceOf(701 + int(k)), c.places[k]) << c.area << " " << k;
        EXPECT_FALSE(Map.contains(1)) << "the tutorial's dungeon is never a stage";
    }
    // Only as many entries as there are stages are read: "4,9" belongs to none.
    const auto slot = StoryStageGrid::GetStageNodeData(Nodes, 2, 4, 4);
    // The lookup takes the column before the row: 2 and 4 mean column 2, row 4, in the last case's
    // grid of four columns. No stage stands there, but the slot exists.
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Column, 2);
    EXPECT_EQ(slot->Row, 4);
}

TEST_F(StoryStageGridTest, AStageOutsideTheGridIsNotShownAndNotLinked) {
    Area(R"(MapWithd="3" SpotPositionStr="1,1/6,2/2,2/3,4")");
    EXPECT_EQ(PlaceOf(702), (std::pair{0, 0})) << "row 6 lies below the grid";
    EXPECT_EQ(PlaceOf(704), (std::pair{0, 0})) << "column 4 lies beyond a map of three";
    // 701 opens 702 and 703 opens 704, but neither target has a place. Every link left must
    // therefore lead to a slot that holds a stage.
    for (const auto& node : Nodes)
        for (const auto& next : node->NextNodeDataList) EXPECT_TRUE(next->DungeonTemplet);
}

TEST_F(StoryStageGridTest, AStageLinksToWhatItOpensInItsOwnAreaOnce) {
    // The record has to be there before Area builds the nodes. It names 701 without a clear count,
    // so 701 comes out open, while 702, which waits for the clear of 701, stays closed.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 701});
    Area(R"(MapWithd="4" SpotPositionStr="3,1/2,2/4,2/3,3")");
    std::vector<int> next;
    for (const auto& node : Map.at(701)->NextNodeDataList) next.push_back(node->DungeonID);
    EXPECT_EQ(next, (std::vector<int>{702, 703})) << "the next stage first, then those that its clear opens, once";
    std::vector<int> afterThird;
    // 703 opens 704 and 801, and 801 drops out because it lies in area 8.
    for (const auto& node : Map.at(703)->NextNodeDataList) afterThird.push_back(node->DungeonID);
    EXPECT_EQ(afterThird, std::vector<int>{704}) << "another area's stage is not drawn";
    EXPECT_TRUE(Map.at(701)->IsOpen);
    EXPECT_FALSE(Map.at(702)->IsOpen);
    EXPECT_TRUE(Map.at(702)->IsSelected);
    EXPECT_EQ(Map.at(704)->DungeonPlayMode, DUNGEON_PLAY_MODE::DPM_SCENARIO);
}

// The three line images share the field m_LineImages and stand in the order up, level, down. The
// boxes without a name only give the cell's other fields a node; the test does not look at them.
constexpr std::string_view StageCell = R"(
<Box class="CUIStoryStageScrollCell" name="Cell" size="136 96">
  <Box field="m_RootObject" name="Root">
    <Image field="m_LineImages" name="Up"/>
    <Image field="m_LineImages" name="Level"/>
    <Image field="m_LineImages" name="Down"/>
    <Text field="m_StageNumberText" name="Number"/>
    <Box field="m_EnterCountObject" name="EnterCount"><Text field="m_EnterCountText" name="EnterCountText"/></Box>
    <Box field="m_LockIcon" name="Lock"/>
    <Box field="m_BattleIcon"/><Box field="m_ScenarioIcon"/><Box field="m_ExScenarioIcon"/>
    <Box field="m_SelectedBattleObject"/><Box field="m_SelectedScenarioObject"/><Box field="m_SelectedExObject"/>
    <Box field="m_StoryOnlyObject"/><Box field="m_ExBG"/><Box field="m_ClearObject"/><Box field="m_StarRoot"/>
  </Box>
</Box>)";

// A line leads to each stage that this one opens, one row up, level or down; an open one in the difficulty's colour,
// a locked one white and faint. The entries left may fall below zero.
TEST_F(StoryStageGridTest, ACellDrawsItsLinesByTheOpenedStagesRowsAndItsEntriesLeft) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="710" AreaID="7" LimitCount="3"/>)");
    const Handle<Node> root = Template("StageCell.xml", StageCell).Instantiate();
    const auto cell = root->GetComponent<CUIStoryStageScrollCell>();
    ASSERT_TRUE(cell);
    // A bare node with a row and an open flag. It has no templet, which also makes it an empty
    // slot when it is given to the cell itself.
    const auto stage = [](int row, bool open) {
        auto node = MakeShared<CUIStoryStageNodeData>();
        node->Row = row;
        node->IsOpen = open;
        return node;
    };
    const auto line = [&](const char* name) { return root->FindByName(name)->GetComponent<Image>(); };

    // Both rounds use the same cell, so the second also shows that the colour is set anew on each
    // update.
    for (const auto difficulty : {STORY_DIFFICULTY::NORMAL, STORY_DIFFICULTY::HARD}) {
        auto node = stage(2, true);
        node->DungeonID = 710;
        node->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(710);
        node->DungeonData = MakeShared<CDungeonData>(WSDungeonData{.DungeonID = 710, .ClearCountDaily = 5});
        node->Difficulty = difficulty;
        // Seen from row 2 the targets lie one row down, level and three rows down. None lies
        // above, so the Up line must stay off.
        node->NextNodeDataList = {stage(3, true), stage(2, false), stage(5, true)};
        cell->UpdateContent(node);

        const std::string open = difficulty == STORY_DIFFICULTY::HARD ? "DB0533" : "323232";
        EXPECT_FALSE(line("Up")->GetNode()->IsActive()) << "nothing opens a row above";
        ASSERT_TRUE(line("Down")->GetNode()->IsActive());
        EXPECT_EQ(line("Down")->GetColor().ToHexRgb(), open);
        EXPECT_FLOAT_EQ(line("Down")->GetColor().a, 1.0f);
        ASSERT_TRUE(line("Level")->GetNode()->IsActive());
        EXPECT_EQ(line("Level")->GetColor().ToHexRgb(), "FFFFFF");
        EXPECT_FLOAT_EQ(line("Level")->GetColor().a, 0.7f);
        // Three entries a day less five clears today leaves -2, and the text shows it as it is.
        EXPECT_EQ(root->FindByName("EnterCountText")->GetComponent<Text>()->GetText(), "-2/3");
        EXPECT_FALSE(root->FindByName("Lock")->IsActive());
    }

    // An empty slot shows none of the lines that the cell drew before: they go with the stage's plate.
    cell->UpdateContent(stage(1, false));
    // Asked through the tree, because the cell may leave a line's own flag set and hide it with
    // its parent Root.
    for (const char* name : {"Up", "Level", "Down"}) EXPECT_FALSE(line(name)->GetNode()->IsActiveInTree()) << name;
    EXPECT_FALSE(root->FindByName("Root")->IsActive());
    root->Destroy();
}

}  // namespace
