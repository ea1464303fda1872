/*
 * Declares a window that is opened on a dungeon ID and keeps the current area and stage with the
 * nodes its grid shows. Stage clicks, scrolling and the reward button come in through the public
 * handlers, which REFLECT lists beside the widgets. The private refresh methods share the node
 * list, the node map and the two current IDs, so a change of stage has to keep these in step.
 */
#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "ui/adventure/story_stage_grid.h"
#include "ui/framework/window.h"

#include <functional>

class CUIAdventureAreaStarRewardPopup;
class CUIAdventureAreaStarRewardSection;
class CUIAdventureBg;
class CUIEventCharacterBonusInfo;
class CUIStoryStageInfoItem;
class RawImage;
class ScrollRect;
class Texture;
struct CAreaTemplet;

/// One area's stages on their own, for the event chapters: the grid and the chosen stage's panel, without the
/// story's season, difficulty and area controls. A chapter adds its coin and, in hard areas, the day's entries.
class CUIStoryStage : public CUIWindow {
public:
    static constexpr int TUTORIAL_DUNGEON_ID = 1;
    // Taken from the grid rather than written out again, so the window and the grid cannot
    // disagree on the number.
    static constexpr int TEST_SCENE_AND_PVP_SIMULATOR_DUNGEON_ID =
        StoryStageGrid::TEST_SCENE_AND_PVP_SIMULATOR_DUNGEON_ID;
    static constexpr int STAGE_ROW_COUNT = StoryStageGrid::STAGE_ROW_COUNT;

    using CloseAction = std::function<void(int areaID)>;

    /// The background, when given, stays the opener's: this window never returns it.
    void Open(int dungeonID, CloseAction onClose = {}, Shared<Texture> sharedBG = nullptr);
    void SetEventDungeonInfo(int chapterID);

    void OnClickStage(const Shared<CUIStoryStageNodeData>& node);
    void OnScrolled(Vec2 position);
    void OnClickAreaStarReward();
    void Entrance(Row<CDungeonTemplet> dungeon);
    void OnGetAreaStarReward();

    int CurrentAreaID() const { return m_CurrentAreaID; }
    int CurrentDungeonID() const { return m_CurrentDungeonID; }
    bool UsesAreaBG() const { return m_UseAreaBG; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void OnUpdateSafeScale(Vec3 scale) override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetBackground();
    void ReleaseBackground();
    void SetBackgroundPosition(float x);
    void RefreshStageList(bool reset);
    void UpdateSelectedStageInfo(bool playTween);
    void SelectStage(const Shared<CUIStoryStageNodeData>& node);
    void UpdateTopMenuHotTime();

    int m_CurrentDungeonID = 0;
    int m_CurrentAreaID = 0;
    Row<CAreaTemplet> m_AreaTemplet;
    int m_EventDungeonChapterID = 0;
    CloseAction m_OnClose;
    StageNodeList m_StageNodeDataList;
    StageNodeMap m_StageNodeDataDic;
    Shared<Texture> m_CurrentBGTexture;
    Shared<Texture> m_SharedBGTexture;
    // Separates a texture this window has to return from one lent by the opener; it starts false,
    // while there is nothing to return.
    bool m_OwnsBGTexture = false;
    bool m_UseAreaBG = false;
    float m_BGOffset = 0;
    // A scale of one is neutral: multiplying by it changes nothing until a scale has been read
    // from the scene.
    Vec3 m_AdventureBgBaseScale{1, 1, 1};
    Vec3 m_BGRawImageBaseScale{1, 1, 1};

    Handle<CUIStoryStageScrollView> m_StageScrollView;
    // Not in the REFLECT list, unlike the handles around it, so code has to fill it in. CUIStory
    // does this in OnAwake, from the scroll view's node.
    Handle<ScrollRect> m_StageScrollRect;
    Handle<CUIStoryStageInfoItem> m_StageInfoItem;
    Handle<CUIAdventureAreaStarRewardSection> m_StarRewardSection;
    Handle<CUIAdventureAreaStarRewardPopup> m_StarRewardPopup;
    Handle<CUIAdventureBg> m_AdventureBg;
    Handle<RawImage> m_BGRawImage;
    Handle<CUIEventCharacterBonusInfo> m_EventBonusInfo;

    // Handles wrapped in Optional may be missing from a layout, so test them before use.
    REFLECT(CUIStoryStage, m_StageScrollView, m_StageInfoItem, m_StarRewardSection, Optional(m_StarRewardPopup),
            Optional(m_AdventureBg), Optional(m_BGRawImage), Optional(m_EventBonusInfo), OnClickStage, OnScrolled,
            OnClickAreaStarReward)
};
