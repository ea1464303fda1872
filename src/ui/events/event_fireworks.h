#pragma once

#include "engine/scene/routine.h"
#include "features/events/event_game_messages.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CEventGameData_FireWorks;
class CMissionData;
class CMissionTaskData;
class CUIItemThumbnailSlot;
class RectTransform;
class Slider;
class Text;

namespace FireworksRules {
/// The rate shown after the waiting: one step lost for each full period once more than a period has passed.
int DecayedRate(int rate, double elapsed, double period, int decrease);
/// The launch order of a random play with its bonus fireworks (-1) after the positions the server names.
std::vector<int64_t> WithBonuses(std::vector<int64_t> uids, const std::vector<int>& bonusIndexes);
/// Where the score track's gauge stands, out of one unit for each threshold: half of the first step's share with
/// nothing reached, the end with everything reached, else the thresholds reached and the share of the next step.
float ScoreGauge(const std::vector<Shared<CMissionTaskData>>& tasks);
/// What a tap on a threshold claims: every reached reward up to it, or nothing when it is not reached itself.
std::vector<int> ScoreClaim(const std::vector<Shared<CMissionTaskData>>& tasks, const CMissionTaskData& tapped);
}  // namespace FireworksRules

// ---- The hub's page ----

/// One daily task of the fireworks page.
class CUIEventFireWorksDailyMissionItem : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick);
    void Release();
    void OnClickGetReward();

private:
    Handle<Text> m_TitleText;
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_RedDot;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_RewardButtonObject;
    Shared<CMissionTaskData> m_CurrentData;
    std::function<void(Shared<CMissionTaskData>)> m_OnClickReward;

    REFLECT(CUIEventFireWorksDailyMissionItem, m_TitleText, m_RewardItemSlot, m_RedDot, m_CompleteObject,
            m_RewardButtonObject, OnClickGetReward)
};

/// The use items the player holds.
class CUIEventFireWorksItemsToolTip : public Behaviour {
public:
    void Open(const CEventGameData_FireWorks& game);
    void OnClickClose() { GetNode()->SetActive(false); }

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemSlots;

    REFLECT(CUIEventFireWorksItemsToolTip, m_ItemSlots, OnClickClose)
};

/// The fireworks page of the hub: its time left, its daily tasks and the way to the fireworks.
class CUIEventFireWorksEventPopupItem : public CTotalEventPage {
public:
    void Open();
    void Close() override;
    void Release() override;
    void OnClickGetReward(Shared<CMissionTaskData> task);
    void OnClickMoveFireWorkScene();
    void OnClickItemToolTip();
    void OnClickBackButton();

private:
    Routine CoReward(Shared<CMissionTaskData> task);
    Routine CoRemainTime();

    Handle<Text> m_RemainTimeText;
    Handle<Text> m_TitleText;
    std::vector<Handle<CUIEventFireWorksDailyMissionItem>> m_DailyMissionItems;
    Handle<CUIEventFireWorksItemsToolTip> m_ItemToolTip;
    Handle<Node> m_NotiObject;
    Shared<CEventGameData_FireWorks> m_EventGameData;
    RoutineHandle m_CoRemainTime;
    bool m_bRequesting = false;

    REFLECT(CUIEventFireWorksEventPopupItem, m_RemainTimeText, m_TitleText, m_DailyMissionItems, m_ItemToolTip,
            m_NotiObject, OnClickMoveFireWorkScene, OnClickItemToolTip, OnClickBackButton)
};

// ---- The score track ----

struct CFireWorksPointRewardScrollData {
    Shared<CMissionData> m_MissionData;
    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void(Shared<CFireWorksPointRewardScrollData>)> m_OnGetReward;
};

using FireWorksPointEntry = Shared<CFireWorksPointRewardScrollData>;

class CUIEventFireWorksPointRewardScrollCell : public CUIReuseCell<FireWorksPointEntry> {
public:
    void UpdateContent(const FireWorksPointEntry& data) override;
    void OnClickGetReward();

private:
    Routine CoGetReward(FireWorksPointEntry data, std::vector<int> taskIDs);

    Handle<CUIItemThumbnailSlot> m_ItemSlot;
    Handle<Node> m_NotiObject;
    Handle<Node> m_OnIconObject;
    Handle<Node> m_RewardButtonObject;
    Handle<Text> m_TargetPointText;
    FireWorksPointEntry m_Data;
    bool m_bRequesting = false;

    REFLECT(CUIEventFireWorksPointRewardScrollCell, m_ItemSlot, m_NotiObject, m_OnIconObject, m_RewardButtonObject,
            m_TargetPointText, OnClickGetReward)
};

/// The score thresholds in a row, with the gauge laid behind them in the row's content so that it scrolls with
/// them: a step of the gauge is one threshold's cell with its gap.
class CUIEventFireWorksPointRewardScrollView : public CUIReuseScrollView<FireWorksPointEntry> {
public:
    void SpanGauge(const Handle<Node>& gauge, int entries);

protected:
    int IgnoreSiblingIndex() const override { return m_Gauge ? 1 : 0; }

private:
    Handle<Node> m_Gauge;

    REFLECT(CUIEventFireWorksPointRewardScrollView)
};

/// The score thresholds and their rewards, inside the fireworks window.
class CUIEventFireWorksPointRewardPopup : public Behaviour {
public:
    void Open(std::function<void()> onClose);
    /// After a claim: the list is drawn anew where it stands.
    void OnGetReward(FireWorksPointEntry data);
    void OnClickClose();
    bool IsShown() const { return GetNode()->IsActive(); }
    void Update() override;

private:
    /// `reset` puts the list back at its start, at the step reached last.
    void Fill(bool reset);

    Handle<CUIEventFireWorksPointRewardScrollView> m_RewardScrollView;
    Handle<Slider> m_Slider;
    std::vector<FireWorksPointEntry> m_Datas;
    std::function<void()> m_OnClose;

    REFLECT(CUIEventFireWorksPointRewardPopup, m_RewardScrollView, m_Slider, OnClickClose)
};

// ---- The fireworks window ----

class CUIEventFireWorksUseItemScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& itemID) override;
    void Redraw();
    void OnClickThisItem();
    void OnClickSelect();
    int ItemID() const { return m_nItemID; }

    Shared<CEventGameData_FireWorks> m_EventGameData;
    std::function<void(Handle<CUIEventFireWorksUseItemScrollCell>)> m_OnClickCell;

private:
    Handle<Node> m_RandomItemObject;
    Handle<CUIItemThumbnailSlot> m_ItemSlot;
    Handle<Node> m_CheckItem;
    Handle<Node> m_EmptyObject;
    int m_nItemID = 0;

    REFLECT(CUIEventFireWorksUseItemScrollCell, m_RandomItemObject, m_ItemSlot, m_CheckItem, m_EmptyObject,
            OnClickThisItem, OnClickSelect)
};

class CUIEventFireWorksUseItemScrollView : public CUIReuseScrollView<int> {
public:
    /// The cells made before the record and the handler were given get them too.
    void ShareWithCells();
    int m_nSelectID = 0;
    Shared<CEventGameData_FireWorks> m_EventGameData;
    std::function<void(Handle<CUIEventFireWorksUseItemScrollCell>)> m_OnClickCell;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUIEventFireWorksUseItemScrollView)
};

/// How many random fireworks to launch at once.
class CUIEventFireWorksRandomPlayPopup : public Behaviour {
public:
    using CloseAction = std::function<void(int, const CWebRES_EventFireworksStart&)>;

    void Open(Shared<CEventGameData_FireWorks> game, CloseAction onClose);
    bool IsShown() const { return GetNode()->IsActive(); }
    void Hide();
    void OnClickMax();
    void OnClickMin();
    void OnClickPlus();
    void OnClickMinus();
    void OnChangeSlider(float value);
    void OnClickStart();

private:
    void SetCount(int count);
    Routine CoStart();

    Handle<Text> m_CountText;
    Handle<Slider> m_CountSlider;
    int m_nTotalMaxCount = 100;
    int m_nCurrentMaxCount = 0;
    int m_nHaveCount = 0;
    int m_nSelectCount = 1;
    Shared<CEventGameData_FireWorks> m_GameData;
    CloseAction m_OnClose;
    bool m_bIsShowEffect = false;
    CWebRES_EventFireworksStart m_ResponseData;

    REFLECT(CUIEventFireWorksRandomPlayPopup, m_CountText, m_CountSlider, OnClickMax, OnClickMin, OnClickPlus,
            OnClickMinus, OnChangeSlider, OnClickStart, Hide)
};

/// The fireworks: a tap on the sky launches the chosen firework, or a random play launches a batch; the score grows
/// at the multiplier, which decays while the player waits.
class CUIEventFireWorksMain : public CUIWindow {
public:
    void Open();

    void OnClickSky();
    void OnClickBackButton();
    void OnClickHideUI();
    void OnClickShowUI();
    void OnClickModeChange();
    void OnClickOpenSelectItem();
    void OnClickUseItemSelect(Handle<CUIEventFireWorksUseItemScrollCell> cell);
    void OnClickPointReward();
    void OnClickRandomPlay();
    void OnClickSkip();
    void OnClickGuide();

    void InitFromResponse(const CWebRES_EventFireworksStart& answer);
    void ShowQueData(int count, const CWebRES_EventFireworksStart& answer);
    void EndShowQue();
    void ShowProcessCount(const std::string& count);
    void SetScoreRate();
    void InitScoreUI(int64_t oldPoint, int64_t newPoint);
    void InitScoreMissionText();
    void InitModeUI();
    void InitAllHideUI(bool hide);
    int CurrentRate() const { return currentRate; }
    /// The score with its groups of four digits coloured: hundreds of millions gold, ten thousands green.
    static std::string GetPointColorString(int64_t value);

protected:
    void OnOpen() override;
    void OnClose() override;
    bool OnTopMenuBackStep() override;
    void MakeTopMenuMask() override { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_NONE}; }
    std::string GetBgmGroupSound() override;

private:
    Routine ScoreRateSetter();
    Routine CoTapLaunch(Shared<CItem> item);
    Routine CoShowQue(int count, CWebRES_EventFireworksStart answer);
    Routine CoResult();
    void GoToLobby();
    void RefreshRate();

    Handle<CUIEventFireWorksPointRewardPopup> m_PointRewardPopup;
    Handle<CUIEventFireWorksRandomPlayPopup> m_RandomPlayPopup;
    Handle<Text> m_ModeText;
    Handle<Text> m_ScoreText;
    Handle<Text> m_ScoreRateText;
    Handle<Text> m_ScoreMissionCountText;
    Handle<Text> m_ProcessCountText;
    Handle<Node> m_ScroeMissionNotiObject;
    Handle<Node> m_RandomStartObject;
    Handle<Node> m_BackButtonObject;
    Handle<Node> m_SkipButtonObject;
    Handle<RectTransform> m_SelectItemRectTransform;
    std::vector<Handle<Node>> m_SelectItemArrowIcons;
    Handle<CUIEventFireWorksUseItemScrollView> m_UseItemScrollView;
    Handle<Node> m_AllHideUIRootObject;
    Handle<Node> m_ShowUIButton;
    Handle<Slider> m_RateDecreaseTimeLimitSlider;
    int currentRate = 0;
    Shared<CEventGameData_FireWorks> m_EventGameData;
    bool m_bSelectMode = false;
    bool m_bPlay = false;
    bool m_bOpenSelectItem = false;
    bool m_bAllHide = false;
    Handle<CUIEventFireWorksUseItemScrollCell> m_SelectCell;
    float m_fSelectItemMinX = 19;
    float m_fSelectItemMaxX = 130;
    float m_fDecreasementRateLimitSec = 60;
    double m_fRealtimeSinceStartup = 0;
    int m_nDecreasementRateValue = 0;
    DateTime m_LastShootServerTime = DateTime::Min();
    bool m_bIntervalLimit = false;
    CWebRES_EventFireworksStart m_FireWorksStartResponse;
    int m_nUseItemCount = 0;
    int m_nShowStartRate = 0;
    bool m_bSkip = false;
    RoutineHandle m_CoRate;
    RoutineHandle m_ShowQueTween;  ///< The pending step of the show.

    REFLECT(CUIEventFireWorksMain, m_PointRewardPopup, m_RandomPlayPopup, m_ModeText, m_ScoreText, m_ScoreRateText,
            m_ScoreMissionCountText, m_ProcessCountText, m_ScroeMissionNotiObject, m_RandomStartObject,
            m_BackButtonObject, m_SkipButtonObject, m_SelectItemRectTransform, m_SelectItemArrowIcons,
            m_UseItemScrollView, m_AllHideUIRootObject, m_ShowUIButton, m_RateDecreaseTimeLimitSlider, OnClickSky,
            OnClickBackButton, OnClickHideUI, OnClickShowUI, OnClickModeChange, OnClickOpenSelectItem,
            OnClickPointReward, OnClickRandomPlay, OnClickSkip, OnClickGuide)
};
