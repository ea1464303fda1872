#pragma once

#include "base/reflect.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIMissionGuideQuest;
class CTweenGroupPlayer;
class CUIToggle;
class CUIToggleGroup;
class Image;
class RectTransform;
class Slider;
class Text;

REFLECT_ENUM(UI_MISSION_TAB_TYPE, int, MCT_NONE = 0, MCT_DAILY = 1, MCT_WEEKLY = 2, MCT_ACHIEVE = 3, GUIDE_QUEST = 4);

namespace MissionRules {
/// The tasks of a category that have been reached, claimable first, then those in progress, then the rewarded ones;
/// the model's order inside each.
MissionTasks VisibleTasks(const MissionTasks& tasks);
/// The distinct chains, in the model's order, whose task is complete and not yet turned into points.
std::vector<int> ChainsToSettle(const MissionTasks& tasks);
/// The steps up to and including `index` whose rewards have not been taken, in order.
std::vector<int> StepsToClaim(const std::vector<bool>& taken, int index);
/// Where the point track stands, from 0 to 1: between the markers of the steps around the points. `positions` holds
/// one entry more than `steps`, from the track's start (0) to the last step's box (1).
float TrackValue(int point, const std::vector<int>& steps, const std::vector<float>& positions);
/// The achievements that claiming all takes: complete, and the chain's current task.
std::vector<int> AchievementsToClaim(const MissionTasks& tasks);
}  // namespace MissionRules

/// One task of a mission list: its name, progress, reward and the button that fits its state.
class CUIMissionListScrollCell : public CUIReuseCell<Shared<CMissionTaskData>> {
public:
    void UpdateContent(const Shared<CMissionTaskData>& task) override;
    void Release() override;
    Shared<CMissionTaskData> GetMissionTaskData() const { return m_CurrentData; }

    void OnClickMove();
    void OnClickReward();
    void OnClickAllReward();

    std::function<void(int dataIndex)> OnClickMoveAction;
    std::function<void(int dataIndex)> OnClickRewardAction;
    std::function<void(Shared<CMissionTaskData>)> OnClickAllRewardAction;

protected:
    /// The reward thumbnails; those the last task left unused are hidden.
    const std::vector<Handle<CUIItemThumbnailSlot>>& RewardSlots() const { return m_ItemThumnailSlots; }
    /// Draws the task with `count` as its progress; a running task's rewards read as taken once every point
    /// reward of `pointCategory` is.
    void Draw(const Shared<CMissionTaskData>& task, int64_t count, MISSION_CATEGORY_TYPE pointCategory);

private:
    Handle<Text> m_MissionNameText;
    Handle<Slider> m_MissionSlider;
    Handle<Text> m_MissionCountText;
    Handle<CUIButton> m_MissionMoveButton;
    Handle<CUIButton> m_MissionRewardButton;
    Handle<CUIButton> m_MissionDoneButton;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumnailSlots;
    Shared<CMissionTaskData> m_CurrentData;

    REFLECT(CUIMissionListScrollCell, m_MissionNameText, m_MissionSlider, m_MissionCountText, m_MissionMoveButton,
            m_MissionRewardButton, m_MissionDoneButton, m_ItemThumnailSlots, OnClickMove, OnClickReward,
            OnClickAllReward)
};

class CUIMissionListScrollView : public CUIReuseScrollView<Shared<CMissionTaskData>> {
public:
    std::function<void(Shared<CMissionTaskData>)> OnClickMove;
    std::function<void(Shared<CMissionTaskData>)> OnClickReward;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CMissionTaskData>>> cell) override;

    REFLECT(CUIMissionListScrollView)
};

/// One reward box of the point track.
class CUIMissionReward : public Behaviour {
public:
    void Set(int point, int index, const CMissionData& category);
    void SetRedDot(bool show);
    void SetComplete(bool complete);
    void SetGetEffect();
    void SetMissionRewardInfo(int rewardID, bool received);
    void OnClickBox();

    std::function<void(int index)> OnClickAction;

private:
    Routine ShowGetEffect();

    Handle<RectTransform> m_Root;
    Handle<Text> m_PointText;
    Handle<Node> m_NormalImage;
    Handle<Node> m_CompleteImage;
    Handle<Node> m_RedDotImage;
    Handle<Node> m_GetEffect;
    std::vector<Handle<CUIItemThumbnailSlot>> m_Thumbs;
    int m_TargetPoint = 0;
    int m_Index = 0;

    REFLECT(CUIMissionReward, m_Root, m_PointText, m_NormalImage, m_CompleteImage, m_RedDotImage, m_GetEffect, m_Thumbs,
            OnClickBox)
};

/// What a step of the point track gives, for one that cannot be claimed yet.
class CUIMissionRewardInfoPopup : public PopupWindow {
public:
    void Open(const CMissionData& category, int index);

private:
    void SetMissionRewardInfo(int rewardID);

    Handle<Text> m_MissionPointRequireText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnails;
    Handle<Node> m_RewardCompleteObj;
    /// Plays the popup's "Open" and "Close".
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUIMissionRewardInfoPopup, m_MissionPointRequireText, m_ItemThumbnails, m_RewardCompleteObj,
            m_TweenGroupPlayer)
};

/// The daily and weekly missions with their point tracks, and the achievements under their sub tabs.
class CUIMissionMain : public CUIWindow {
public:
    void Open();
    void Refresh() override { SetMissionMainPage(m_eCurrentTabType); }

    void OnClickMainTab(int type) { SetMissionMainPage(UI_MISSION_TAB_TYPE(type)); }
    void OnClickSubTab(int type) { SetAchieveSubPage(MISSION_CATEGORY_SUB_TYPE(type)); }
    void OnClickMissionReward(int index);
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickReceiveAllReward();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Mission"; }

    UI_MISSION_TAB_TYPE CurrentTab() const { return m_eCurrentTabType; }
    const MissionTasks& VisibleMissions() const { return m_VisibleMissionList; }

protected:
    void OnOpen() override;

private:
    void Init();
    void SetMissionMainPage(UI_MISSION_TAB_TYPE type);
    void SetAchieveSubPage(MISSION_CATEGORY_SUB_TYPE subType);
    void RedDotCheck();
    void SetMissionSliderValue(const CMissionData& category);
    std::vector<float> TrackPositions(size_t steps) const;
    Shared<CMissionData> GetMissionData(MISSION_CATEGORY_TYPE category);
    Routine CoSettle(UI_MISSION_TAB_TYPE tab, std::vector<int> chains);
    Routine CoGetReward(int index);
    Routine CoClaimAchievements(std::vector<int> taskIDs, bool all);
    /// `settle` false: the page drawn again does not settle its completed tasks.
    Routine CoReread(bool settle = true);

    std::vector<Handle<CUIMissionReward>> m_MissionRewards;
    /// The track's start, then one marker at each reward box.
    std::vector<Handle<RectTransform>> m_SliderTransforms;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Node> m_MissionRootObject;
    Handle<Node> m_AchieveRootObject;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<CUIMissionListScrollView> m_AchieveScrollView;
    Handle<RectTransform> m_RewardLayout;
    Handle<Slider> m_MissionPointSlider;
    std::vector<Handle<Node>> m_PointImage;
    Handle<Text> m_CurrentPointText;
    Handle<CUIButton> m_ReceiveAllButton;
    Handle<Node> m_AchieveFoldRoot;
    Handle<CUIToggleGroup> m_FoldToggleGroup;
    Handle<Text> m_MissionNoticeText;
    Handle<Node> m_CompleteAllObj;
    Handle<CUIMissionGuideQuest> m_GuideQuestPanel;
    std::vector<Handle<Node>> m_RedDotImages;
    Handle<Node> m_GuideQuestRedDot;
    bool m_isInit = false;
    std::vector<Handle<CUIToggle>> m_TabToggles;
    std::vector<Handle<CUIToggle>> m_FoldTabToggles;
    UI_MISSION_TAB_TYPE m_eCurrentTabType = UI_MISSION_TAB_TYPE::MCT_DAILY;
    MISSION_CATEGORY_SUB_TYPE m_eCurrentSubTabType = MISSION_CATEGORY_SUB_TYPE::NONE;
    MissionTasks m_VisibleMissionList;
    bool m_bHoldSettle = false;

    REFLECT(CUIMissionMain, m_MissionRewards, m_SliderTransforms, m_ToggleGroup, m_MissionRootObject,
            m_AchieveRootObject, m_MissionScrollView, m_AchieveScrollView, m_RewardLayout, m_MissionPointSlider,
            m_PointImage, m_CurrentPointText, m_ReceiveAllButton, m_AchieveFoldRoot, m_FoldToggleGroup,
            m_MissionNoticeText, m_CompleteAllObj, Optional(m_GuideQuestPanel), m_RedDotImages,
            Optional(m_GuideQuestRedDot), OnClickMainTab, OnClickSubTab, OnClickReceiveAllReward)
};
