/*
 * Lays the stages of an area out on a grid of columns and rows, links each stage to those it
 * opens, and draws the result as cells with connecting lines. Building goes in a fixed order:
 * collect the stages, read their positions, settle the column count, create an empty node for
 * every slot, fill in the stages, then link them. The node list and the map by stage id share the
 * same nodes, so a change through one is seen through the other. A cell reads its node's links to
 * choose which line images to show.
 */
#include "ui/adventure/story_stage_grid.h"

#include "base/numeric.h"
#include "data/dungeons/stage_tables.h"
#include "data/loader/record_type.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "ui/lists/layout_groups.h"

#include <algorithm>
#include <cmath>

namespace {

void SetNodeShown(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

// Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty piece.
// The pieces are views into the text, which must outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

namespace StoryStageGrid {

// Reads entries of the form row,column parted by slashes: "2,5/1,3" gives row 2 column 5, then row
// 1 column 3. Entries beyond the stage count are not read. An empty result is valid and sends
// every stage to its default place.
std::vector<std::pair<int, int>> GetStagePositions(Row<CAreaTemplet> area, size_t stageCount) {
    std::vector<std::pair<int, int>> positions;
    if (!area || area->SpotPositionStr.empty()) return positions;
    const auto entries = SplitAt(area->SpotPositionStr, '/');
    for (size_t i = 0; i < std::min(stageCount, entries.size()); ++i) {
        const auto parts = SplitAt(entries[i], ',');
        if (parts.size() < 2) continue;
        const auto row = ParseInt(parts[0]), column = ParseInt(parts[1]);
        if (row && column) positions.emplace_back(*row, *column);
    }
    return positions;
}

int GetMaxStageColumn(Row<CAreaTemplet> area, size_t stageCount, const std::vector<std::pair<int, int>>& positions) {
    const int columns = area ? int(std::nearbyint(area->MapWithd)) : 0;  // halves go to the even column
    if (columns >= 1) return columns;
    // Without a set width, the grid must reach the furthest stage. Three stages with columns 5 and
    // 3 given have the third fall back to column 3, so the result is 5.
    int widest = int(stageCount);
    for (size_t k = 0; k < stageCount; ++k) widest = std::max(widest, GetStagePosition(positions, k).second);
    return widest;
}

// A stage without a position goes in row 1, one column per index, so index 2 lands in column 3.
std::pair<int, int> GetStagePosition(const std::vector<std::pair<int, int>>& positions, size_t stage) {
    return stage < positions.size() ? positions[stage] : std::pair{1, int(stage) + 1};
}

Shared<CUIStoryStageNodeData> GetStageNodeData(const StageNodeList& nodes, int column, int row, int columns) {
    if (row < 1 || row > STAGE_ROW_COUNT || column < 1 || column > columns) return nullptr;
    // Slots run down a column before moving to the next, so row 1 of column 2 comes right after
    // the last row of column 1. BuildStageNodeDataList adds its nodes in the same order, and the
    // two must change together.
    const size_t slot = size_t(column - 1) * STAGE_ROW_COUNT + size_t(row - 1);
    return slot < nodes.size() ? nodes[slot] : nullptr;
}

void AddNextNodeData(const StageNodeList& nodes, const StageNodeMap& map) {
    for (const auto& node : nodes) {
        // Old links are dropped first, so linking again does not pile them up.
        node->NextNodeDataList.clear();
        if (!node->DungeonTemplet) continue;
        // Adds a link only to a stage on this grid, and only once, because both sources below can
        // name the same stage.
        const auto link = [&](int id) {
            if (id < 1) return;
            const auto found = map.find(id);
            if (found == map.end()) return;
            if (std::ranges::find(node->NextNodeDataList, found->second) == node->NextNodeDataList.end())
                node->NextNodeDataList.push_back(found->second);
        };
        link(node->DungeonTemplet->NextOpenDungeonID);
        for (const auto& opened : StageTables::Instance().GetClearDungeonTemplets(node->DungeonTemplet->ID))
            if (opened && opened->AreaID == node->DungeonTemplet->AreaID) link(opened->ID);
    }
}

void BuildStageNodeDataList(int areaID, STORY_DIFFICULTY difficulty, int selectedDungeonID, StageNodeList& nodes,
                            StageNodeMap& map) {
    nodes.clear();
    map.clear();
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    std::vector<Row<CDungeonTemplet>> stages;
    for (const auto& dungeon : StageTables::Instance().GetDungeonTemplets(areaID))
        if (dungeon && dungeon->ID != TUTORIAL_DUNGEON_ID && dungeon->ID != TEST_SCENE_AND_PVP_SIMULATOR_DUNGEON_ID)
            stages.push_back(dungeon);

    // Positions are matched to stages by index after the two special dungeons are left out, so
    // those use up no position.
    const auto positions = GetStagePositions(area, stages.size());
    const int columns = GetMaxStageColumn(area, stages.size(), positions);
    for (int column = 1; column <= columns; ++column)
        for (int row = 1; row <= STAGE_ROW_COUNT; ++row) {
            // Empty slots get a node too. The slot formula counts on a full grid, and a missing
            // node would shift all that follow.
            auto node = MakeShared<CUIStoryStageNodeData>();
            node->Column = column;
            node->Row = row;
            node->Difficulty = difficulty;
            node->IsEmpty = true;
            nodes.push_back(node);
        }

    const int newOpened = Preferences().GetInt("NewOpenedDungeonID", 0);
    for (size_t k = 0; k < stages.size(); ++k) {
        const auto [row, column] = GetStagePosition(positions, k);
        const auto node = GetStageNodeData(nodes, column, row, columns);
        // A position outside the grid gives no node; such a stage is left out of both the grid and
        // the map, so nothing can link to it.
        if (!node) continue;
        const auto& dungeon = stages[k];
        node->DungeonTemplet = dungeon;
        node->DungeonID = dungeon->ID;
        node->Column = column;
        node->Row = row;
        node->DungeonData = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
        node->DungeonPlayMode = dungeon->DungeonPlayMode;
        node->Difficulty = difficulty;
        node->IsEmpty = false;
        // A stage counts as open as soon as the player has a data record for it, cleared or not.
        node->IsOpen = node->DungeonData != nullptr;
        node->IsSelected = dungeon->ID == selectedDungeonID;
        node->IsNewOpened = dungeon->ID == newOpened;
        map[dungeon->ID] = node;
    }
    // Linking comes last because it looks up targets in the map, and a stage may open one that is
    // placed after it.
    AddNextNodeData(nodes, map);
}

}  // namespace StoryStageGrid

void CUIStoryStageScrollCell::UpdateContent(const Shared<CUIStoryStageNodeData>& node) {
    m_NodeData = node;
    // Everything is first reset to the look of an empty slot, since a reused cell may still show
    // another stage. An empty node stops there and stays hidden under the name "0".
    GetNode()->SetName("0");
    SetNodeShown(m_RootObject, false);
    SetNodeShown(m_EnterCountObject, false);
    SetNodeShown(m_ClearObject, false);
    if (!node || !node->DungeonTemplet) return;

    const auto& dungeon = *node->DungeonTemplet;
    const bool battle = node->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL;
    const bool scenario = node->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    GetNode()->SetName(std::to_string(dungeon.ID));
    SetNodeShown(m_RootObject, true);
    m_StageNumberText->SetText(GetML(dungeon.ShortNameIDSymbol));

    SetNodeShown(m_BattleIcon, battle);
    SetNodeShown(m_ScenarioIcon, scenario);
    SetNodeShown(m_ExScenarioIcon, dungeon.IsExDungeon);

    SetNodeShown(m_ExBG, dungeon.IsExDungeon);
    // An extra stage has its own background, so all the difficulty ones are switched off for it.
    for (size_t i = 0; i < m_DifficultyBGs.size(); ++i)
        SetNodeShown(m_DifficultyBGs[i], !dungeon.IsExDungeon && int(i) == int(node->Difficulty));

    SetNodeShown(m_StarRoot, battle);
    const int stars = node->DungeonData ? node->DungeonData->StarCount : 0;
    // Star images light up from the first: with 2 stars, indexes 0 and 1 are shown and the rest
    // hidden.
    for (size_t i = 0; i < m_StarImages.size(); ++i) SetNodeShown(m_StarImages[i], int(i) < stars);

    SetNodeShown(m_ClearObject, node->DungeonData && node->DungeonData->IsClear());

    if (dungeon.LimitCount >= 1) {
        SetNodeShown(m_EnterCountObject, true);
        const int used = node->DungeonData ? node->DungeonData->ClearCountDaily : 0;
        // Shows the entries left today, not those used: a limit of 3 with 1 clear reads "2/3". A
        // stage with a limit below 1 shows no counter.
        m_EnterCountText->SetText(Format("{0}/{1}", dungeon.LimitCount - used, dungeon.LimitCount));
    }

    UpdateLines();
    SetNodeShown(m_LockIcon, !node->IsOpen);
    SetNodeShown(m_SelectedBattleObject, node->IsSelected && battle);
    SetNodeShown(m_SelectedScenarioObject, node->IsSelected && scenario);
    SetNodeShown(m_SelectedExObject, node->IsSelected && dungeon.IsExDungeon);
    SetNodeShown(m_StoryOnlyObject, scenario);
}

void CUIStoryStageScrollCell::HideLines() {
    for (const auto& line : m_LineImages)
        if (line) line->GetNode()->SetActive(false);
}

// Picks a line image by the difference in rows alone. With five images the middle is 2, so a
// target in the same row uses image 2, one row higher uses 1 and two rows lower uses 4. Lines to
// stages that are not open yet take the lock colour and are fainter.
void CUIStoryStageScrollCell::UpdateLines() {
    HideLines();
    m_NowHexCode = m_NodeData->Difficulty != STORY_DIFFICULTY::NORMAL ? HEX_CODE_HARD : HEX_CODE_NORMAL;
    const int middle = int(m_LineImages.size()) / 2;
    for (const auto& next : m_NodeData->NextNodeDataList) {
        const int index = middle + (next->Row - m_NodeData->Row);
        // A target too many rows away has no image to stand for it, so no line is drawn.
        if (index < 0 || index >= int(m_LineImages.size()) || !m_LineImages[index]) continue;
        const auto& line = m_LineImages[index];
        line->GetNode()->SetActive(true);
        Color color = CExtension::HexToColor(next->IsOpen ? m_NowHexCode : HEX_CODE_LOCK);
        color.a = next->IsOpen ? 1.0f : 0.7f;
        line->SetColor(color);
    }
}

Vec2 CUIStoryStageScrollCell::RootPosition() const {
    // Falls back to the cell's own node when no root is set.
    const auto position = (m_RootObject ? m_RootObject : GetNode())->Position();
    return {position.x, position.y};
}

void CUIStoryStageScrollView::SetData(Entries nodes, bool fillEmpty, bool reset) {
    // The offset is set before the base class takes the data, so that it is in place when the list
    // is laid out. It cancels one column gap at the head.
    if (m_GridLayoutGroup) HeadOffset = -m_GridLayoutGroup->Spacing().x;
    CUIReuseScrollView::SetData(std::move(nodes), fillEmpty, reset);
}
