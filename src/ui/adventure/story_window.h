#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "foundation/observer.h"
#include "player/player_enums.h"
#include "ui/adventure/story_stage_grid.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <vector>

class CUIAdventureAreaStarRewardPopup;
class CUIAdventureBg;
class CUIAdventureAreaStarRewardSection;
class CUIStoryStageInfoItem;
class CUIStoryAreaScrollCell;
class CUISupportSurveyBtn;
class CUIToggleGroup;
class Image;
class RawImage;
class ScrollRect;
struct CUIStoryAreaData;
class Texture;

/// The main and origin stories: one area at a time as a grid of stages, with the chosen stage's panel on the right.
/// It opens on the stage that the player last chose in that story, and enters a stage through the team window.
class CUIStory : public CUIWindow, public IEventHandler {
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
    void OnClickSeasonTab(int seasonID);
    void OnClickDifficulty(int index);
    void OnClickHardDifficultyLock();
    /// The survey's shop, which leads back to the story of this kind of area.
    void OnClickSupportSurvey();
    void OnScrolled(Vec2 position);
    bool UsesAreaBG() const { return m_UseAreaBG; }
    const std::string& BGTextureName() const { return m_CurrentBGTextureName; }
    /// Redraws the research points after a sweep elsewhere.
    void UpdateSupportSurveryPoint();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_WorldMap"; }
    bool OnTopSubMenuBackStep() override;
    /// A trip to the inventory keeps the stage that the window was asked to show.
    void HandleEvent(IEventType type, const EventArgs& args) override;
    void Refresh() override {
        RefreshSeasonTabItems();
        RefreshSelectedAreaButton();
        RefreshStageList(false);
    }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnUpdateSafeScale(Vec3 scale) override;

private:
    void ResolveSelection();
    void RefreshSeasonTabs();
    void RefreshSeasonTabItems();
    void RefreshDifficultyTabs();
    /// Whether the first area of that group and season is open; a failure may say why, at most once a frame.
    bool EnableChangeAreaGroup(AREA_GROUP_TYPE group, int seasonID, bool showMessage);
    bool GroupHasAreaInSeason(AREA_GROUP_TYPE group, int seasonID) const;
    AREA_GROUP_TYPE GroupOf(STORY_DIFFICULTY difficulty) const;
    void UpdateDimAlpha();
    void CheckOpenNewAreaPopup();
    static void ShowAreaLockMessage(int areaID);
    void RefreshStageList(bool reset);
    Routine CenterStageNextFrame(int index);
    void UpdateSelectedStageInfo(bool playTween);
    void UpdateAreaInfo();
    /// The area's own picture when it has one, else the campaign scenery in the area's colours.
    void SetBackground(const CAreaTemplet& area);
    /// The area's own picture, which is on the image already, or the campaign scenery in the group's colours.
    void ShowAreaPicture(bool own, AREA_GROUP_TYPE group);
    void SetBackgroundPosition(float x);
    void ReleaseBackground();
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
    std::vector<int> m_SeasonIDList;
    int64_t m_LastLockMessageFrame = 0;
    int m_LastOpenAreaPopupID = 0;
    int m_DelayRefreshDungonID = 0;
    int m_CurrentAreaID = 0;
    int m_CurrentDungeonID = 0;
    int m_OpenDungeonID = 0;
    bool m_IsCloseClearOpenDungeonID = true;
    StageNodeList m_StageNodeDataList;
    StageNodeMap m_StageNodeDataDic;
    Shared<Texture> m_CurrentBGTexture;
    std::string m_CurrentBGTextureName;
    RoutineHandle m_CoBackground;
    bool m_UseAreaBG = false;
    float m_BGOffset = 0;
    Vec3 m_AdventureBgBaseScale{1, 1, 1};
    Vec3 m_BGRawImageBaseScale{1, 1, 1};

    Handle<CUIStoryStageScrollView> m_StageScrollView;
    Handle<ScrollRect> m_StageScrollRect;
    Handle<CUIAdventureBg> m_AdventureBg;
    Handle<RawImage> m_BGRawImage;
    Handle<CUIStoryStageInfoItem> m_StageInfoItem;
    Handle<Node> m_StageObject;
    Handle<CUIStoryAreaScrollCell> m_SelectedAreaButton;
    Handle<CUIAdventureAreaStarRewardSection> m_StarRewardSection;
    Handle<CUIAdventureAreaStarRewardPopup> m_StarRewardPopup;
    Handle<Node> m_SeasonObject;
    Handle<CUIToggleGroup> m_SeasonToggleGroup;
    Handle<Node> m_DifficultyRoot;
    Handle<CUIToggleGroup> m_DifficultyToggleGroup;
    Handle<Node> m_HardLockObject;
    Handle<Node> m_HardTextObject;
    Handle<Image> m_DimImage;
    Handle<CUISupportSurveyBtn> m_SupportSurveyBtn;

    REFLECT(CUIStory, m_StageScrollView, m_StageInfoItem, Optional(m_StageObject), Optional(m_SelectedAreaButton),
            Optional(m_StarRewardSection), Optional(m_StarRewardPopup), Optional(m_SeasonObject),
            Optional(m_SeasonToggleGroup), Optional(m_DifficultyRoot), Optional(m_DifficultyToggleGroup),
            Optional(m_HardLockObject), Optional(m_HardTextObject), Optional(m_DimImage), Optional(m_SupportSurveyBtn),
            Optional(m_AdventureBg), Optional(m_BGRawImage), OnClickStage, OnScrolled, OnClickSelectedAreaButton,
            OnClickAreaStarReward, OnClickHardDifficultyLock, OnClickSupportSurvey)
};
