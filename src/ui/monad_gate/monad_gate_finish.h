#pragma once

#include "data/enums/display_enums.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CanvasGroup;
class CUIButton;
class CUIMonadGateArtifactListScrollView;
class CUIMonadGateNode;
class CUIResultRewardScrollView;
class Image;
class RawImage;
class Slider;
class Text;
struct CUIMonadGateArtifactListScrollCellData;

/// The last question of a route: take its rewards, or leave without them. Either way the route ends.
class CUIMonadGateNodeFinishPopupClose : public Behaviour {
public:
    void Init(const CWebRES_MonadGateRouteRewardPreview& preview, std::function<void(bool)> result);
    void OnClickClose();
    void OnClickRewardClose();
    void OnClickArtifact(const Shared<CUIMonadGateArtifactListScrollCellData>& data);
    void OnClickHideArtifactDesc();

private:
    Handle<Node> m_ScrollReward;
    Handle<CUIResultRewardScrollView> m_ScrollViewReward;
    Handle<Text> m_Count;
    Handle<Node> m_ItemEmptyText;
    Handle<CUIButton> m_RewardButton;
    Handle<Node> m_ScrollArtifact;
    Handle<CUIMonadGateArtifactListScrollView> m_ScrollViewArtifact;
    Handle<Node> m_objArtifactTooltip;
    Handle<Text> m_textArtifactName, m_textArtifactDesc;
    std::function<void(bool)> m_Result;

    REFLECT(CUIMonadGateNodeFinishPopupClose, m_ScrollReward, m_ScrollViewReward, m_Count, m_ItemEmptyText,
            m_RewardButton, m_ScrollArtifact, m_ScrollViewArtifact, Optional(m_objArtifactTooltip),
            Optional(m_textArtifactName), Optional(m_textArtifactDesc), OnClickClose, OnClickRewardClose,
            OnClickHideArtifactDesc)
};

/// The end of a route, reached or given up: its ending, the two assets gained, the report filling with the route's
/// experience, then the rewards, the artifacts kept and the way out.
class CMissionTaskData;

namespace MonadGateFinishRules {
/// Where a report value stands among the theme's thresholds, in ascending order: its level from 1, one past the last
/// threshold once it is reached, and how far it is into its level.
struct ReportStand {
    int Level = 1;
    float Gauge = 0;
};
ReportStand LevelByValue(const std::vector<int>& thresholds, int value);
/// The report experience reached: the last task in progress tells it, else the threshold of the last reached one.
int CurrentExp(const std::vector<Shared<CMissionTaskData>>& tasksByThreshold);
}  // namespace MonadGateFinishRules

class CUIMonadGateNodeFinishPopup : public PopupWindow {
public:
    void Open(Handle<CUIMonadGateNode> node, Shared<CWebRES_MonadGateRouteRewardPreview> response,
              std::function<void()> onClose, bool giveup);
    void OnClickFinish();
    void OnClickArtifactAsset() { ShowAsset(UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1, false); }
    void OnClickEnchantAsset() { ShowAsset(UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ENHANCE_ASSET_1, true); }
    void OnClickArtifact(const Shared<CUIMonadGateArtifactListScrollCellData>& data);
    void HideArtifactDesc();

    int CalcCurrentExp() const;
    void CalcLevelByValue(int value);
    int64_t GetGainAsset1() const { return GainOf(UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1); }
    int64_t GetGainAsset2() const { return GainOf(UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ENHANCE_ASSET_1); }
    int GetGetBaseReportValue(int raw) const;
    int GetGetBonusReportValue(int raw) const { return raw - GetGetBaseReportValue(raw); }
    int Level() const { return m_currentReportLevel; }
    float Gauge() const { return m_currentReportGuageValue; }

    bool OnTopMenuBackStep() override { return false; }
    bool OnTopSubMenuBackStep() override { return true; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine coPlayStep();
    Routine CoComplete(bool take);
    int64_t GainOf(UI_REWARD_ITEM_TYPE type) const;
    /// The card of one of the theme's two assets, with what the player holds of it.
    void ShowAsset(UI_REWARD_ITEM_TYPE type, bool enchant);
    std::vector<int> Thresholds() const;

    Handle<Text> m_textNodeName, m_textNodeDesc;
    Handle<Text> m_textAsset1, m_textAsset2;
    Handle<Text> m_textLevel, m_textProgress;
    Handle<Image> m_iconAsset1, m_iconAsset2;
    Handle<Slider> m_sliderReport;
    Handle<RawImage> m_RawImageEnding;
    std::string m_GiveUpImageName = "T_ScenarioCG_DELTA_01";
    Handle<CUIResultRewardScrollView> m_ScrollViewReward;
    Handle<CanvasGroup> m_CanvasReport, m_CanvasReward, m_CanvasArtifact, m_CanvasRight, m_CanvasOK;
    Handle<Node> m_objArtifactTooltip;
    Handle<Text> m_textArtifactName, m_textArtifactDesc;
    Handle<CUIMonadGateNodeFinishPopupClose> m_FinishPopup;
    Handle<CUIMonadGateNode> m_Node;
    bool m_giveup = false;
    std::function<void()> m_ActionOnClose;
    Handle<CUIMonadGateArtifactListScrollView> m_ScrollViewArtifact;
    std::vector<Shared<CUIMonadGateArtifactListScrollCellData>> m_DataArtifact;
    Shared<CWebRES_MonadGateRouteRewardPreview> m_Response;
    int m_currentReportLevel = 1;
    float m_currentReportGuageValue = 0;
    float m_fadeDuration = 0.5f;

    REFLECT(CUIMonadGateNodeFinishPopup, m_textNodeName, m_textNodeDesc, m_textAsset1, m_textAsset2, m_textLevel,
            m_textProgress, OnClickArtifactAsset, OnClickEnchantAsset, Optional(m_iconAsset1), Optional(m_iconAsset2),
            m_sliderReport, Optional(m_RawImageEnding), m_GiveUpImageName, m_ScrollViewReward, m_CanvasReport,
            m_CanvasReward, m_CanvasArtifact, m_CanvasRight, m_CanvasOK, Optional(m_objArtifactTooltip),
            Optional(m_textArtifactName), Optional(m_textArtifactDesc), m_FinishPopup, m_ScrollViewArtifact,
            m_fadeDuration, OnClickFinish, HideArtifactDesc)
};
