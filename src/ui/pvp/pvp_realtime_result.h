#pragma once

#include "base/reflect.h"
#include "data/table.h"
#include "ui/framework/window.h"

class CPvpRealtimeUserData;
class CUIContribution;
class Image;
class Slider;
class Text;
struct CPVPRealTimeRankTemplet;

/// The end of a real-time match: victory or defeat, then, for a ranked match of a season, the tier with its points
/// counting from before to after, the change, the league's currency won and the placement progress; a change of tier
/// or the end of the placement gets a presentation of its own. Closing leads back to the league's window, and retry
/// looks for the next match at once.
class CUIPvpRealtimeResultWindow : public CUIWindow {
public:
    using Tier = Row<CPVPRealTimeRankTemplet>;

    /// The colours of points won and lost.
    static constexpr const char* TEXT_POINTUP_COLOR = "#6495ed";
    static constexpr const char* TEXT_POINTDOWN_COLOR = "#fa5a2c";

    void Open(bool win, bool giveUp);

    void OnClickConfirm();
    void OnClickDim();
    void OnClickContribution();
    void OnClickTacticsRetry();
    void CloseResult();
    /// The tiers before and after the match, by their numbers.
    void SetChangeTier(int before, int after);
    bool OnTopSubMenuBackStep() override;

    /// "(▲25)" or "(▼10)": the sign of the change, or of the outcome when nothing changed.
    static std::string ChangePointText(int change, bool win);
    /// The points as the gauge's line shows them, and the gauge's range and value: a closed band counts within itself,
    /// an open one shows the points alone over a full gauge.
    struct GaugeLine {
        std::string Text;
        float Max = 1;
        float Value = 1;
    };
    static GaugeLine GaugeOf(const CPVPRealTimeRankTemplet* tier, int points);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine ShowResult();
    Routine CoFinish();
    Routine CoBattleResult();
    Routine CoClose();
    Routine CoPlacementEnd();
    Routine CoChangeTier();
    Routine CoContribution();
    void SetTierInfo(Tier tier, int rank, bool next);
    void ShowPoints(Tier tier, int points);
    void Lock(bool lock);

    Handle<CUIContribution> m_Contribution;
    Handle<Node> m_Defeat;
    Handle<Node> m_Victory;
    Handle<Node> m_VictoryWings;
    Handle<Node> m_ResultRootObj;
    Handle<Text> m_TitleText;
    Handle<Node> m_TitleEffectObj;
    Handle<Text> m_CurrentTierText;
    Handle<Image> m_CurrentTierImg;
    Handle<Node> m_ResultTierObj;
    Handle<Text> m_CurrentPointText;
    Handle<Node> m_PointGaugeObj;
    Handle<Slider> m_PointGaugeSlider;
    Handle<Text> m_ChangePointText;
    Handle<Text> m_PlacementText;
    Handle<Node> m_ButtonRoot;
    Handle<Node> m_ContributionButton;
    Handle<Node> m_TouchTextObj;
    Handle<Node> m_RetryButton;
    Handle<Node> m_AssetPvpReal;
    Handle<Text> m_AssetPvpRealText;
    Handle<Node> m_TierChangeObj;
    Handle<Image> m_PrevTierImg;
    Handle<Image> m_ResultTierImg;
    Handle<Text> m_PrevTierText;
    Handle<Text> m_ResultTierText;
    Handle<Node> m_RankUpEffectObj;
    Handle<Node> m_RankDownEffectObj;

    bool m_IsPlacementEnd = false;
    bool m_IsChangeTier = false;
    bool m_bWin = false;
    int m_nChangeTierPoint = 0;
    int64_t m_nChangePvpRealAsset = 0;
    bool m_bGiveUp = false;
    Shared<CPvpRealtimeUserData> m_MyUserData;
    bool m_Closing = false;
    bool m_Stepping = false;

    REFLECT(CUIPvpRealtimeResultWindow, Optional(m_Contribution), m_Defeat, m_Victory, m_VictoryWings, m_ResultRootObj,
            m_TitleText, m_TitleEffectObj, m_CurrentTierText, m_CurrentTierImg, m_ResultTierObj, m_CurrentPointText,
            m_PointGaugeObj, m_PointGaugeSlider, m_ChangePointText, m_PlacementText, m_ButtonRoot, m_ContributionButton,
            m_TouchTextObj, m_RetryButton, Optional(m_AssetPvpReal), m_AssetPvpRealText, m_TierChangeObj, m_PrevTierImg,
            m_ResultTierImg, m_PrevTierText, m_ResultTierText, m_RankUpEffectObj, m_RankDownEffectObj, OnClickConfirm,
            OnClickDim, OnClickContribution, OnClickTacticsRetry)
};
