#pragma once

#include "base/reflect.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIToggle;
class CUIToggleGroup;
class RawImage;
class Slider;
class Text;

namespace BattlePassRules {
/// Where the points past the last level stand: how many repeat rewards they pay and what is left over.
struct Extra {
    int Count = 0;
    int Remain = 0;
};
Extra ExtraOf(int64_t points, int64_t trackTotal, int needPoint);
/// The first row that can be claimed at the level, or -1.
int FirstClaimable(const BattlePassRewards& rows, int level, bool premium);
/// The season's missions: daily before weekly before the season's own, then claimable, in progress and rewarded.
std::vector<Shared<CBattlePassMissionTaskData>> SortedMissions(std::vector<Shared<CBattlePassMissionTaskData>> tasks);
}  // namespace BattlePassRules

/// The level, its points and the gauge over both pages; it plays the gauge as points come in.
class CUIBattlePassLevelInfoItem : public Behaviour {
public:
    static constexpr int PREMIUM_BUY_POINT_PRODUCTID = 1402;
    static constexpr const char* m_strAddExpFormat = "<color=#28D9ED>{0}</color>";
    static constexpr const char* m_strExpFormat = "{0}";

    void Init(std::function<void()> onSettled);
    void RefreshLevel();
    Routine RefreshPage(int startPoint, int gained);
    void OnClickBuyPointPopup();

    std::function<void()> m_UpdateAction;

private:
    void TweenExpGauge(int total);
    void UpdateExtraLevel(int total);
    Routine CoBuyPoints();

    Handle<Text> m_BattlePassLvText;
    Handle<Text> m_BattlePassExpText;
    Handle<Slider> m_BattlePassExpSlider;
    Handle<Node> m_EffectGagueObject;
    Handle<Node> m_EffectGradeObject;
    Handle<CUIButton> m_LvBuyButton;
    int m_nCurrentLv = 0;
    int m_PrevLv = 0;
    int m_nEffectStartExp = 0;
    int m_nEffectAddExp = 0;
    int m_PrevExtraLv = 0;

    REFLECT(CUIBattlePassLevelInfoItem, m_BattlePassLvText, m_BattlePassExpText, m_BattlePassExpSlider,
            m_EffectGagueObject, m_EffectGradeObject, m_LvBuyButton, OnClickBuyPointPopup)
};

/// One level of the track: its normal and premium rewards, and whether they can be taken.
class CUIBattlePassScrollCell : public CUIReuseCell<Shared<CBattlePassGradeRewardData>> {
public:
    void UpdateContent(const Shared<CBattlePassGradeRewardData>& row) override;
    void Release() override;
    void OnClickedNormalReward();
    void OnClickedPremiumReward();
    void ShowEffect() { Run(ShowPremiumUnLockEffect()); }

    std::function<void(int dataIndex)> OnClickNormalAction;
    std::function<void(int dataIndex)> OnClickPremiumAction;

private:
    Routine ShowPremiumUnLockEffect();

    Handle<CUIItemThumbnailSlot> m_NormalRewardItemThumbnail;
    Handle<CUIItemThumbnailSlot> m_PremiumRewardItemThumbnail;
    std::vector<Handle<Text>> m_LevelTexts;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_LockObject;
    Handle<Node> m_NormalBtnObject;
    Handle<Node> m_PremiumBtnObject;
    Handle<Node> m_NormalEffectObject;
    Handle<Node> m_PremiumEffectObject;
    Handle<Node> m_PremiumUnLockEffectObject;
    Row<CBattlePassGradeTemplet> m_BattlePassGradeData;
    Shared<CBattlePassGradeRewardData> m_BattlePassGradeRewardData;
    int m_nGrade = 0;

    REFLECT(CUIBattlePassScrollCell, m_NormalRewardItemThumbnail, m_PremiumRewardItemThumbnail, m_LevelTexts,
            m_CompleteObject, m_LockObject, m_NormalBtnObject, m_PremiumBtnObject, m_NormalEffectObject,
            m_PremiumEffectObject, m_PremiumUnLockEffectObject, OnClickedNormalReward, OnClickedPremiumReward)
};

class CUIBattlePassScrollView : public CUIReuseScrollView<Shared<CBattlePassGradeRewardData>> {
public:
    /// The premium rewards come unlocked one cell after another.
    Routine TweenItem();

    /// Makes room for the panel past the last level and puts it there.
    void AttachExtraObject();
    void ShowExtraObject(bool show);

    std::function<void(Shared<CBattlePassGradeRewardData>)> OnClickNormal;
    std::function<void(Shared<CBattlePassGradeRewardData>)> OnClickPremium;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CBattlePassGradeRewardData>>> cell) override;
    void LateUpdate() override;

private:
    int m_nCurrentIndex = 0;  ///< The cell that the unlock has reached.
    /// What lies past the last level: the repeating reward.
    Handle<Node> m_FixedObject;

    REFLECT(CUIBattlePassScrollView, Optional(m_FixedObject))
};

/// The level track, the premium purchase and the repeat reward past the last level.
class CUIBattlePassRewardPage : public Behaviour {
public:
    void Open(Handle<CUIBattlePassLevelInfoItem> header, std::function<void()> onUpdate);
    void UpdatePage();
    void OnClickRecieveAll();
    void OnClickPremiumRepeat();
    void OnClickPremiumRepeatInfo();
    void ClosePremiumRepeatInfo();
    void OnClickRecruit();
    void OnClickBuyPremium();
    bool IsButtonShow() const;
    void PlayUnlock();
    void OnClickNormal(const Shared<CBattlePassGradeRewardData>& row);
    void OnClickPremium(const Shared<CBattlePassGradeRewardData>& row);

private:
    void RecieveReward(int grade, uint8_t normal, uint8_t premium);
    void UpdateExtraCell();
    void ShowClaimed(const RewardInfoList& rewards);
    Routine CoBuyPremium();
    Routine CoTimer();

    Handle<CUIBattlePassScrollView> m_BattlePassScrollView;
    Handle<Text> m_SeasonRemainTimeText;
    Handle<Text> m_PremiumBuyReaminTimeText;
    Handle<Text> m_PremiumSkinNameText;
    Handle<Text> m_CostumeNameText;
    Handle<CUIButton> m_GetAllButton;
    Handle<CUIButton> m_BuyPremiumButton;
    Handle<CUIButton> m_RecruitButton;
    Handle<Node> m_OwnedHero;
    Handle<Node> m_NotOwnedHero;
    Handle<Node> m_RedDotRepeatReward;
    Handle<Node> m_RepeatRewardArea;
    Handle<Node> m_RepeatRewardLocked;
    Handle<Text> m_RepeatRewardCountText;
    Handle<Text> m_RepeatRewardProgressText;
    Handle<Slider> m_RepeatRewardProgressSlider;
    Handle<CUIButton> m_RepeatRewardButton;
    Handle<Node> PremiumRepeatInfoPopup;
    Handle<CUIItemThumbnailSlot> m_RepeatRewardItemThumbnail;
    bool m_IsInit = false;
    std::function<void()> m_UpdateAction;
    Handle<CUIBattlePassLevelInfoItem> m_LevelInfoItem;
    RoutineHandle m_Timer;

    REFLECT(CUIBattlePassRewardPage, m_BattlePassScrollView, m_SeasonRemainTimeText, m_PremiumBuyReaminTimeText,
            m_PremiumSkinNameText, m_CostumeNameText, m_GetAllButton, m_BuyPremiumButton, m_RecruitButton, m_OwnedHero,
            m_NotOwnedHero, m_RedDotRepeatReward, m_RepeatRewardArea, m_RepeatRewardLocked, m_RepeatRewardCountText,
            m_RepeatRewardProgressText, m_RepeatRewardProgressSlider, m_RepeatRewardButton, PremiumRepeatInfoPopup,
            m_RepeatRewardItemThumbnail, OnClickRecieveAll, OnClickRecruit, OnClickPremiumRepeat,
            OnClickPremiumRepeatInfo, ClosePremiumRepeatInfo, OnClickBuyPremium)
};

/// One mission of the season, with the points that it pays.
class CUIBattlePassMissionScrollCell : public CUIReuseCell<Shared<CBattlePassMissionTaskData>> {
public:
    void UpdateContent(const Shared<CBattlePassMissionTaskData>& task) override;
    void OnClickMove();
    void OnClickReward();

    std::function<void(int dataIndex)> OnClickMoveAction;
    std::function<void(int dataIndex)> OnClickRewardAction;

private:
    Handle<Text> m_MissionTypeText;
    Handle<Text> m_MissionTimeText;
    Handle<Text> m_MissionNameText;
    Handle<Slider> m_MissionSlider;
    Handle<Text> m_MissionCountText;
    Handle<CUIButton> m_MissionMoveButton;
    Handle<CUIButton> m_MissionRewardButton;
    Handle<CUIButton> m_MissionDoneButton;
    Handle<CUIItemThumbnailSlot> m_ItemThumnailSlot;
    Shared<CBattlePassMissionTaskData> m_CurrentTaskData;
    Row<CBattlePassTaskTemplet> m_CurrentTaskTempletData;

    REFLECT(CUIBattlePassMissionScrollCell, m_MissionTypeText, m_MissionTimeText, m_MissionNameText, m_MissionSlider,
            m_MissionCountText, m_MissionMoveButton, m_MissionRewardButton, m_MissionDoneButton, m_ItemThumnailSlot,
            OnClickMove, OnClickReward)
};

class CUIBattlePassMissionScrollView : public CUIReuseScrollView<Shared<CBattlePassMissionTaskData>> {
public:
    std::function<void(Shared<CBattlePassMissionTaskData>)> OnClickMove;
    std::function<void(Shared<CBattlePassMissionTaskData>)> OnClickReward;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CBattlePassMissionTaskData>>> cell) override;

    REFLECT(CUIBattlePassMissionScrollView)
};

/// The season's daily, weekly and season-long missions.
class CUIBattlePassMissionPage : public Behaviour {
public:
    void Open(Handle<CUIBattlePassLevelInfoItem> header, std::function<void()> onUpdate);
    void UpdatePage();
    void OnClickAllReward();

private:
    void OnClickMove(const Shared<CBattlePassMissionTaskData>& task);
    void OnClickReward(const Shared<CBattlePassMissionTaskData>& task);
    bool ShowsClosingPanel() const;
    Routine CoClaim(std::vector<int> taskIDs);
    Routine CoTimer();

    Handle<Node> m_MissionPageListObject;
    Handle<Node> m_MissionPageAllObject;
    Handle<CUIBattlePassMissionScrollView> m_BattlePassMissionScrollView;
    Handle<Text> m_SeasonRemainTimeText;
    Handle<CUIButton> m_GetAllButton;
    std::function<void()> m_UpdateAction;
    Handle<CUIBattlePassLevelInfoItem> m_LevelInfoItem;
    RoutineHandle m_Timer;

    REFLECT(CUIBattlePassMissionPage, m_MissionPageListObject, m_MissionPageAllObject, m_BattlePassMissionScrollView,
            m_SeasonRemainTimeText, m_GetAllButton, OnClickAllReward)
};

/// The battle pass: the reward track and the missions under one level header.
class CUIBattlePass : public CUIWindow {
public:
    enum class BATTLEPASS_TAB_TYPE { REWARD = 0, MISSION = 1 };

    void Open();
    void OnClickTab(int tab);
    void UpdatePage();
    void UpdateRedDot();
    void Refresh() override { UpdatePage(); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    BATTLEPASS_TAB_TYPE CurrentTab() const { return m_eCurrentTabType; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Init();
    void OpenObject(BATTLEPASS_TAB_TYPE tab);
    /// The season's stage: the lobby's backdrop, and its picture of the premium costume on the reward tab.
    void SetSeasonStage();
    /// The stage's picture stands on the reward tab, once it is decoded.
    void ShowStagePicture(bool reward);

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<CUIBattlePassLevelInfoItem> m_LevelInfoItem;
    Handle<CUIBattlePassRewardPage> m_RewardPage;
    Handle<CUIBattlePassMissionPage> m_MissionPage;
    std::vector<Handle<Node>> m_RedDotObjs;
    Handle<RawImage> m_RewardRawImage;            ///< The premium costume on its stage, shown with the rewards only.
    std::vector<Handle<CUIToggle>> m_ToggleTabs;  ///< Each with its tab's index.
    /// The stage's picture, decoded off the frame the first time: the window opens without waiting for it.
    RoutineHandle m_CoStagePicture;
    bool m_bStagePictureComing = false;
    BATTLEPASS_TAB_TYPE m_eCurrentTabType = BATTLEPASS_TAB_TYPE::REWARD;
    bool m_IsInit = false;

    REFLECT(CUIBattlePass, m_TabToggleGroup, m_LevelInfoItem, m_RewardPage, m_MissionPage, m_RedDotObjs,
            Optional(m_RewardRawImage), OnClickTab)
};
