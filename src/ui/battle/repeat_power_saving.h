#pragma once

#include "ui/framework/window.h"

#include <string>

class Image;
class Slider;
class Text;

/// A dark, quiet screen over a battle that plays itself: the run's progress, the clock, the battery and the network.
/// Sliding the release to its end lets the player back in; the battle goes on underneath meanwhile.
class CUIPowerSavingMode : public CUIWindow {
public:
    void Open() { OpenUI(false, true); }
    void Close() override;
    void SetCountData();
    /// Shown in place of the run's progress by other features that dim the screen.
    void SetTitleName(const std::string& title);
    /// Puts the screen under `parent`, filling it.
    void ChangeRootUI(Handle<Node> parent);
    void OnSliderChange(float value);

protected:
    void OnAwake() override { IsIgnoreLock = true; }
    void OnOpen() override;
    void OnClose() override;
    void OnEnable() override;
    void Update() override;

private:
    Handle<Text> m_RepeatCountText;
    Handle<Text> m_TimeText;
    Handle<Text> m_BatterValueText;
    Handle<Image> m_batteryImage;
    Handle<Node> m_ChargingObject;
    Handle<Image> m_WifiIconImage;
    Handle<Node> m_LteIconObject;
    Handle<Node> m_NetWorkTextObject;
    Handle<Slider> m_SleepReleaseSlider;
    Handle<Node> m_EvaCloseEyeObject;
    Handle<CTweenGroupPlayer> m_TweenSleepGroupPlayer;  ///< "Z_Ani".
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;       ///< "Open", "Play", "Close".
    bool m_bSleepRelease = false;

    REFLECT(CUIPowerSavingMode, m_RepeatCountText, m_TimeText, m_BatterValueText, m_batteryImage, m_ChargingObject,
            m_WifiIconImage, m_LteIconObject, m_NetWorkTextObject, m_SleepReleaseSlider, m_EvaCloseEyeObject,
            m_TweenSleepGroupPlayer, m_TweenGroupPlayer, OnSliderChange)
};
