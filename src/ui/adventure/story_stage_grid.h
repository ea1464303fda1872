#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/loader/record_type.h"
#include "ui/lists/reuse_scroll_view.h"

#include <map>
#include <string>
#include <vector>

class CDungeonData;
class Image;
class Text;
struct CAreaTemplet;
struct CDungeonTemplet;

/// The difficulty that a story area is shown in.
REFLECT_ENUM(STORY_DIFFICULTY, int, NORMAL = 0, HARD = 1);

/// One slot of a story area's grid of stages, five rows to a column.
class CUIStoryStageNodeData {
public:
    int DungeonID = 0;  ///< 0 for an empty slot.
    int Column = 0;     ///< From 1.
    int Row = 0;        ///< 1 to 5.
    ::Row<CDungeonTemplet> DungeonTemplet;
    Shared<CDungeonData> DungeonData;  ///< None while the stage is locked.
    DUNGEON_PLAY_MODE DungeonPlayMode = DUNGEON_PLAY_MODE::DPM_NORMAL;
    STORY_DIFFICULTY Difficulty = STORY_DIFFICULTY::NORMAL;
    bool IsEmpty = false;
    bool IsOpen = false;
    bool IsSelected = false;
    /// The stage that the last first clear opened.
    bool IsNewOpened = false;
    std::vector<Shared<CUIStoryStageNodeData>> NextNodeDataList;
};

using StageNodeList = std::vector<Shared<CUIStoryStageNodeData>>;
using StageNodeMap = std::map<int, Shared<CUIStoryStageNodeData>>;

/// Lays a story area out on its grid: where each stage stands, and the lines to the stages that it opens. Each window
/// keeps its own list, in column order, and its own map by dungeon id.
namespace StoryStageGrid {
inline constexpr int STAGE_ROW_COUNT = 5;
/// Never listed as stages: the tutorial's dungeon and the test scene's.
inline constexpr int TUTORIAL_DUNGEON_ID = 1;
inline constexpr int TEST_SCENE_AND_PVP_SIMULATOR_DUNGEON_ID = 100000000;

/// A position is (row, column).
std::vector<std::pair<int, int>> GetStagePositions(Row<CAreaTemplet> area, size_t stageCount);
int GetMaxStageColumn(Row<CAreaTemplet> area, size_t stageCount, const std::vector<std::pair<int, int>>& positions);
std::pair<int, int> GetStagePosition(const std::vector<std::pair<int, int>>& positions, size_t stage);
Shared<CUIStoryStageNodeData> GetStageNodeData(const StageNodeList& nodes, int column, int row, int columns);
void AddNextNodeData(const StageNodeList& nodes, const StageNodeMap& map);
void BuildStageNodeDataList(int areaID, STORY_DIFFICULTY difficulty, int selectedDungeonID, StageNodeList& nodes,
                            StageNodeMap& map);
}  // namespace StoryStageGrid

/// One stage on the grid: its number, kind, stars, lock and the lines to the stages that it opens.
class CUIStoryStageScrollCell : public CUIReuseCell<Shared<CUIStoryStageNodeData>> {
public:
    static constexpr std::string_view HEX_CODE_NORMAL = "323232";
    static constexpr std::string_view HEX_CODE_HARD = "DB0533";
    static constexpr std::string_view HEX_CODE_LOCK = "FFFFFF";

    void UpdateContent(const Shared<CUIStoryStageNodeData>& node) override;
    void Release() override {}
    Vec2 RootPosition() const;

private:
    void UpdateLines();
    void HideLines();

    Shared<CUIStoryStageNodeData> m_NodeData;
    std::string m_NowHexCode{HEX_CODE_NORMAL};

    Handle<Node> m_RootObject;
    Handle<Text> m_StageNumberText;
    Handle<Node> m_BattleIcon;
    Handle<Node> m_ScenarioIcon;
    Handle<Node> m_ExScenarioIcon;
    Handle<Node> m_LockIcon;
    Handle<Node> m_SelectedBattleObject;
    Handle<Node> m_SelectedScenarioObject;
    Handle<Node> m_SelectedExObject;
    Handle<Node> m_StoryOnlyObject;
    std::vector<Handle<Node>> m_DifficultyBGs;
    Handle<Node> m_ExBG;
    Handle<Node> m_EnterCountObject;
    Handle<Text> m_EnterCountText;
    Handle<Node> m_ClearObject;
    Handle<Node> m_StarRoot;
    std::vector<Handle<Node>> m_StarImages;
    std::vector<Handle<Image>> m_LineImages;

    REFLECT(CUIStoryStageScrollCell, m_RootObject, m_StageNumberText, m_BattleIcon, m_ScenarioIcon, m_ExScenarioIcon,
            m_LockIcon, m_SelectedBattleObject, m_SelectedScenarioObject, m_SelectedExObject, m_StoryOnlyObject,
            m_DifficultyBGs, m_ExBG, m_EnterCountObject, m_EnterCountText, m_ClearObject, m_StarRoot, m_StarImages,
            m_LineImages)
};

/// The grid of a story area, scrolled sideways. Its click action gets the tapped node.
class CUIStoryStageScrollView : public CUIReuseScrollView<Shared<CUIStoryStageNodeData>> {
public:
    using CUIReuseScrollView::SetData;
    void SetData(Entries nodes, bool fillEmpty = false, bool reset = true) override;

    REFLECT(CUIStoryStageScrollView)
};
