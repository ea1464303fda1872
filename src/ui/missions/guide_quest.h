#pragma once

#include "base/reflect.h"
#include "data/enums/mission_enums.h"
#include "features/progression/missions/mission_data.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lists/tab_scroll_view.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class CUIToggle;
class CUIToggleState;
class Image;
class RawImage;
class Slider;
class Text;
class Texture;
struct CGuideQuestGroupTemplet;

namespace GuideQuestRules {
/// The chapter that the player is working on: the first whose completion has not paid and which has something to do
/// (no quests, no completion task, a quest still to claim, or a claimable completion). A chapter whose quests have all
/// paid but whose completion cannot be claimed yet is passed over. Otherwise the last chapter, 0 for none.
int CurrentChapter(MISSION_CATEGORY_SUB_TYPE category);
/// Claimable first, then the quests being played, then those still to claim, then the rest; stable.
MissionTasks SortQuests(MissionTasks quests);
/// Where a gauge under the chapter tabs stands, from 0 to 1. A finished first chapter reaches half a tab, each further
/// finished chapter one tab more; a started chapter adds half of its share. The front gauge shows a quarter of a tab
/// before anything is done.
float GetSliderPosition(MISSION_CATEGORY_SUB_TYPE category, bool front);
}  // namespace GuideQuestRules

/// Shown only while its category is the current one.
class CUIGuideQuestCategoryActivator : public Behaviour {
public:
    MISSION_CATEGORY_SUB_TYPE m_eCategoryType = MISSION_CATEGORY_SUB_TYPE::NONE;
    REFLECT(CUIGuideQuestCategoryActivator, m_eCategoryType)
};

/// One guide category of the header row, by its group id; a locked one says what opens it.
class CUIGuideQuestHeader : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& groupID) override;
    void UpdateSelection() override;
    void OnCellClick() override;

private:
    void SetNameAndIcon(const Handle<Text>& name, const Handle<Image>& icon);

    Handle<Node> m_NormalObject;
    Handle<Text> m_TabName;
    Handle<Image> m_TabIcon;
    Handle<Node> m_ReddotObject;
    std::vector<Handle<Node>> m_OnObjects;
    std::vector<Handle<Node>> m_OffObjects;
    Handle<Node> m_LockObject;
    Handle<Text> m_LockTabName;
    Handle<Image> m_LockTabIcon;
    Row<CGuideQuestGroupTemplet> m_UITemplet;
    bool m_IsUnLock = false;

    REFLECT(CUIGuideQuestHeader, m_NormalObject, m_TabName, m_TabIcon, m_ReddotObject, m_OnObjects, m_OffObjects,
            m_LockObject, m_LockTabName, m_LockTabIcon)
};

/// The category headers, selected as the tabs of a `CUITabScrollView` are.
class CUIGuideQuestHeaderScrollView : public CUIReuseScrollView<int> {
public:
    using CUIReuseScrollView<int>::SetData;
    /// A new row of headers starts with none selected.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    void SelectTab(int groupID);
    void MoveAndSelectTab(int groupID);

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    int m_CurrentSelectedIndex = -1;

    REFLECT(CUIGuideQuestHeaderScrollView)
};

/// One chapter tab, by its chapter id, with its red dot, its finished mark and the effect of its opening.
class CUIChapterTabScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void Initialize() override;
    void UpdateContent(const int& chapter) override;
    void UpdateSelection() override;
    void ShowClearEffect(bool show);

    std::function<MISSION_CATEGORY_SUB_TYPE()> GetCategoryType;

private:
    Handle<CUIToggle> m_TabToggle;
    Handle<Text> m_TabToggleText;
    Handle<Text> m_TabToggleTextON;
    Handle<Node> m_RedDotImage;
    Handle<Node> m_ChapterClearEffectObject;
    std::vector<Handle<CUIToggleState>> m_TabStates;
    Handle<Node> m_ProgressDefault;
    Handle<Node> m_ProgressComplete;
    Shared<CMissionTaskData> m_CurrentData;

    REFLECT(CUIChapterTabScrollCell, m_TabToggle, m_TabToggleText, m_TabToggleTextON, m_RedDotImage,
            m_ChapterClearEffectObject, Optional(m_TabStates), m_ProgressDefault, m_ProgressComplete)
};

/// One guide quest: its name, progress and reward, and the button of its state.
class CUIGuideQuestScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& questID) override;
    void Release() override;
    /// Reveals the cell: it shows, flashes and waits a moment for the next.
    Routine Play();

    void OnClickReward();
    void OnClickMove();
    /// The first chapter is open (and one that the category does not have); a later one once the chapter before it has
    /// paid its completion.
    static bool IsChapterOpen(MISSION_CATEGORY_SUB_TYPE category, int chapter);

    std::function<void(int questID)> m_OnClickReward;
    float m_fNextOpenDelay = 0.1f;

private:
    static void CloseGuideQuestWindows();

    Handle<Text> m_InfoText;
    Handle<Slider> m_CountGauge;
    Handle<Text> m_CountText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemSlots;
    Handle<CUIButton> m_RewardButton;
    Handle<CUIButton> m_ShortcutButton;
    Handle<Node> m_RedDotImage;
    Handle<Node> m_CompleteObj;
    Handle<Node> m_LockedObj;
    Handle<Node> m_Effect;
    Handle<Node> m_Now;
    Handle<CTweenGroupPlayer> m_Tween;  ///< Plays the cell's "Reveal" group.
    Shared<CMissionTaskData> m_CurrentData;
    int64_t m_nCurrentValue = 0;
    int m_nConditionValue = 10;

    REFLECT(CUIGuideQuestScrollCell, m_InfoText, m_CountGauge, m_CountText, m_ItemSlots, m_RewardButton,
            m_ShortcutButton, m_RedDotImage, m_CompleteObj, m_LockedObj, m_Effect, Optional(m_Now), m_fNextOpenDelay,
            OnClickReward, OnClickMove)
};

class CUIGuideQuestScrollView : public CUIReuseScrollView<int> {
public:
    std::function<void(int questID)> OnClickReward;
    /// Reveals the quests one after the other.
    Routine TweenItem();

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    int m_nCurrentIndex = 0;

    REFLECT(CUIGuideQuestScrollView)
};

/// The guide quests: the categories on top, the chapters of the chosen one over their gauge, the chapter's completion
/// reward and its quests. The player claims quests one by one, then the chapter, and the next chapter opens.
class CUIGuideQuestPopup : public CUIWindow {
public:
    void Open(MISSION_CATEGORY_SUB_TYPE category, WINDOW_TYPE type);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return {}; }

    void RefreshUI();
    void RefreshCategory();
    void UpdateRedDot();
    void UpdateCurrentGuideChapterID() { SetGuidIDs(); }
    void SetNextChapterEffect();

    void OnClickCategoryTab(int groupID);
    void OnClickChapterTab(int chapter);
    void OnClickGuideQuest(int questID);
    void OnClickTaskReward(int questID);
    void OnClickStageReward();
    void OnClickStageRewardLock();
    void OnClickClose();
    void TweenClose() { Close(); }

    MISSION_CATEGORY_SUB_TYPE SelectedCategory() const { return m_SelectedCategoryType; }
    int CurrentChapter() const { return m_nCurrentGuideChapterID; }

protected:
    void OnOpen() override;
    void OnClose() override;
    void LateUpdate() override;

private:
    void Initialize();
    void SetGuidIDs();
    void SetQuestTask(bool reset);
    void SetChapterReward();
    void ShowChapterClaimed();
    void UpdateQuestTypeTab();
    void SetBackgroundImage(const std::string& name);
    void ReleaseBackground();
    Routine CoClaimQuest(int questID);
    Routine CoClaimChapter();
    Routine ShowRewardPopup(RewardInfoList lines, std::string clearedName);
    Routine ShowNextEffect();
    Routine CoReread();

    Handle<Node> m_CloseButtonOnNotificationPopup;
    Handle<RawImage> m_BackgroundImage;
    std::vector<Handle<CUIGuideQuestCategoryActivator>> m_CategoryActivators;
    Handle<Image> m_ProgressIconImage;
    Handle<CUIGuideQuestHeaderScrollView> m_HeaderScrollView;
    Handle<CUITabScrollView> m_GuideTabScrollView;
    Handle<CUIGuideQuestScrollView> m_QuestScrollView;
    Handle<Slider> m_RewardGauge;
    Handle<Slider> m_RewardGaugeFace;
    Handle<Text> m_TextQuestTitle;
    Handle<Text> m_TextStageName;
    Handle<Text> m_TextProgress;
    Handle<CUIButton> m_StageRewardButton;
    Handle<CUIButton> m_StageRewardLockButton;
    Handle<CUIButton> m_CompletedButton;
    Handle<Node> m_RedDotStageReward;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItems;
    bool m_isInit = false;
    MISSION_CATEGORY_SUB_TYPE m_SelectedCategoryType = MISSION_CATEGORY_SUB_TYPE::STORY;
    int m_nCurrentGuideChapterID = 1;
    Shared<Texture> m_BackgroundTexture;
    std::string m_BackgroundName;
    RoutineHandle m_CoBackground;

    REFLECT(CUIGuideQuestPopup, m_CloseButtonOnNotificationPopup, m_BackgroundImage, m_CategoryActivators,
            m_ProgressIconImage, m_HeaderScrollView, m_GuideTabScrollView, m_QuestScrollView, m_RewardGauge,
            m_RewardGaugeFace, m_TextQuestTitle, m_TextStageName, m_TextProgress, m_StageRewardButton,
            m_StageRewardLockButton, m_CompletedButton, m_RedDotStageReward, m_RewardItems, OnClickStageReward,
            OnClickStageRewardLock, OnClickClose, TweenClose)
};

/// The guide quests of one category inside another window: its chapters over one gauge and the chapter's quests. A
/// chapter tab whose completion can be claimed claims it when touched.
class CUIMissionGuideQuest : public Behaviour {
public:
    void Open(MISSION_CATEGORY_SUB_TYPE category);
    /// Shown again after its first opening: drawn afresh.
    void OnOpen() { RefreshUI(); }
    void RefreshUI();
    void SetData();
    void UpdateCurrentGuideChapterID() { SetGuidIDs(); }
    void SetNextChapterEffect();

    void OnClickChapterTab(int chapter);
    void OnClickGuideQuest(int questID);
    void OnClickTaskReward(int questID);
    void OnClickChapterReward();

    MISSION_CATEGORY_SUB_TYPE SelectedCategory() const { return m_SelectedCategoryType; }
    int CurrentChapter() const { return m_nCurrentGuideChapterID; }

    /// Told whenever the quests are drawn again, after a claim too, so that the window's tab can show what is left.
    std::function<void()> OnQuestsChanged;

protected:
    void OnCreated() override;
    void OnEnable() override;

private:
    void SetGuidIDs();
    void SetQuestTask(bool reset);
    void SetGauge();
    Routine CoClaimQuest(int questID);
    Routine CoClaimChapter();
    Routine ReceiveChapterReward(int chapter);
    Routine ShowNextEffect();
    Routine CoReread();

    Handle<CUITabScrollView> m_GuideTabScrollView;
    Handle<CUIGuideQuestScrollView> m_QuestScrollView;
    Handle<Slider> m_RewardGauge;
    int m_nSeasonID = 1;
    MISSION_CATEGORY_SUB_TYPE m_SelectedCategoryType = MISSION_CATEGORY_SUB_TYPE::STORY;
    int m_nCurrentGuideChapterID = 1;
    bool m_bOpened = false;

    REFLECT(CUIMissionGuideQuest, m_GuideTabScrollView, m_QuestScrollView, m_RewardGauge, OnClickChapterReward)
};
