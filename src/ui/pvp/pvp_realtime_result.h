#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

class Image;
class Slider;
class Text;

/// The end of a real-time match: victory or defeat, then the tier with its points before and after, the change, the
/// league's currency won, and a change of tier on a panel of its own. Closing leads back to the league's window.
class CUIPvpRealtimeResultWindow : public CUIWindow {
public:
    void Open(bool win, bool giveUp);

    void OnClickConfirm();
    void OnClickDim();
    bool OnTopSubMenuBackStep() override;

    /// "(▲25)" or "(▼10)": the sign of the change, or of the outcome when nothing changed.
    static std::string ChangePointText(int change, bool win);

protected:
    void OnOpen() override;

private:
    Routine ShowResult();
    Routine CoFinish();
    void ShowBattleResult();
    void CloseResult();

    Handle<Node> m_Victory;
    Handle<Node> m_Defeat;
    Handle<Node> m_ResultRootObj;
    Handle<Text> m_TitleText;
    Handle<Image> m_CurrentTierImg;
    Handle<Text> m_CurrentTierText;
    Handle<Text> m_CurrentPointText;
    Handle<Slider> m_PointGaugeSlider;
    Handle<Text> m_ChangePointText;
    Handle<Text> m_PlacementText;
    Handle<Node> m_AssetPvpReal;
    Handle<Text> m_AssetPvpRealText;
    Handle<Node> m_ButtonRoot;
    Handle<Node> m_TierChangeObj;
    Handle<Image> m_PrevTierImg;
    Handle<Text> m_PrevTierText;
    Handle<Image> m_ResultTierImg;
    Handle<Text> m_ResultTierText;
    Handle<Node> m_TouchTextObj;

    bool m_bWin = false;
    bool m_bGiveUp = false;
    bool m_IsChangeTier = false;
    int m_nChangeTierPoint = 0;
    int64_t m_nChangePvpRealAsset = 0;
    bool m_Closing = false;

    REFLECT(CUIPvpRealtimeResultWindow, m_Victory, m_Defeat, m_ResultRootObj, m_TitleText, m_CurrentTierImg,
            m_CurrentTierText, m_CurrentPointText, m_PointGaugeSlider, m_ChangePointText, m_PlacementText,
            m_AssetPvpReal, m_AssetPvpRealText, m_ButtonRoot, m_TierChangeObj, m_PrevTierImg, m_PrevTierText,
            m_ResultTierImg, m_ResultTierText, m_TouchTextObj, OnClickConfirm, OnClickDim)
};
