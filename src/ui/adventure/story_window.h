#pragma once

#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "player/player_enums.h"
#include "ui/adventure/story_stage_grid.h"
#include "ui/framework/window.h"

#include <vector>

class CUIAdventureAreaStarRewardPopup;
class CUIAdventureAreaStarRewardSection;
class CUIStoryStageInfoItem;
class CUIStoryAreaScrollCell;
struct CUIStoryAreaData;
class Text;
class Texture;

/// The main and origin stories: one area at a time as a grid of stages, with the chosen stage's panel on the right.
/// It opens on the stage that the player last chose in that story, and enters a stage through the team window.
class CUIStory : public CUIWindow {
public:
    static constexpr int STAGE_ROW_COUNT = StoryStageGrid::STAGE_ROW_COUNT;
    static constexpr int TEST_SCENE_AND_PVP_SIMULATOR_DUNGEON_ID =
        StoryStageGrid::TEST_SCENE_AND_PVP_SIMULATOR_DUNGEON_ID;

    void Open(STORY_TYPE storyType, int dungeonID);
    /// Sets what the next opening shows, without opening.
    void PrepareOpen(STORY_TYPE storyType, int dungeonID) {
        m_StoryType = storyType;
        m_OpenDungeonID = dungeonID;
    }
    STORY_TYPE StoryType() const { return m_StoryType; }
    int CurrentAreaID() const { return m_CurrentAreaID; }
    int CurrentDungeonID() const { return m_CurrentDungeonID; }
    STORY_DIFFICULTY CurrentDifficulty() const { return m_CurrentDifficulty; }

    void OnClickStage(const Shared<CUIStoryStageNodeData>& node);
    void OnClickSelectedAreaButton();
    void ApplyAreaSelection(const CUIStoryAreaData& area);
    void OnCloseAreaSelectPopup();
    void Entrance(Row<CDungeonTemplet> dungeon);
    void OnClickAreaStarReward();
    void OnGetAreaStarReward();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_WorldMap"; }
    bool OnTopSubMenuBackStep() override;
    void Refresh() override { RefreshStageList(false); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ResolveSelection();
    void RefreshStageList(bool reset);
    void UpdateSelectedStageInfo(bool playTween);
    void UpdateAreaInfo();
    void RefreshSelectedAreaButton();
    void SelectStage(const Shared<CUIStoryStageNodeData>& node);
    static void ShowDungeonLockMessage(Row<CDungeonTemplet> dungeon);
    std::vector<AREA_GROUP_TYPE> GroupsOf(STORY_TYPE story) const;
    static STORY_DIFFICULTY DifficultyOf(AREA_GROUP_TYPE group);

    STORY_TYPE m_StoryType = STORY_TYPE::MAIN;
    std::vector<AREA_GROUP_TYPE> m_CurrentAreaGroupTypes;
    STORY_DIFFICULTY m_CurrentDifficulty = STORY_DIFFICULTY::NORMAL;
    AREA_GROUP_TYPE m_CurrentAreaGroupType = AREA_GROUP_TYPE::AGT_NORMAL;
    int m_CurrentSeasonID = 0;
    int m_CurrentAreaID = 0;
    int m_CurrentDungeonID = 0;
    int m_OpenDungeonID = 0;
    bool m_IsCloseClearOpenDungeonID = true;
    StageNodeList m_StageNodeDataList;
    StageNodeMap m_StageNodeDataDic;
    Shared<Texture> m_CurrentBGTexture;

    Handle<CUIStoryStageScrollView> m_StageScrollView;
    Handle<CUIStoryStageInfoItem> m_StageInfoItem;
    Handle<Text> m_AreaNameText;
    Handle<Text> m_AreaNumberText;
    Handle<Node> m_StageObject;
    Handle<CUIStoryAreaScrollCell> m_SelectedAreaButton;
    Handle<CUIAdventureAreaStarRewardSection> m_StarRewardSection;
    Handle<CUIAdventureAreaStarRewardPopup> m_StarRewardPopup;

    REFLECT(CUIStory, m_StageScrollView, m_StageInfoItem, m_AreaNameText, m_AreaNumberText, Optional(m_StageObject),
            Optional(m_SelectedAreaButton), Optional(m_StarRewardSection), Optional(m_StarRewardPopup), OnClickStage,
            OnClickSelectedAreaButton, OnClickAreaStarReward)
};
