#pragma once

#include "base/geometry.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <functional>
#include <vector>

class Animator;
class CEventGameData_DrawLot;
struct CDrawLotsRewardTemplet;
class CUIItemThumbnailSlot;
class Image;
class RectClip;
class RectTransform;
class ScrollRect;
class Text;

/// The scene of the daily draw of lots over the lobby: the day's character speaks its opening line, the player taps
/// the draw box, each card of the draw is revealed in turn, the reward popup lists what came, and the character
/// speaks its closing line. Nothing leaves it before the scene ends.
class CUIEventOmikuji : public CUIWindow, public IWindowResult<> {
public:
    static constexpr float m_StartDelay = 0.5f;
    static constexpr float m_SpeedTyping = 0.035f;
    static constexpr float m_CharacterZDistance = 4;
    static constexpr float m_FadeInOutTime = 1;
    /// Normalised times of a card's reveal: a tap before the first jumps to it; later cards start at the second.
    static constexpr float m_AnimSkipTime = 0.81f;
    static constexpr float m_AnimRetryTime = 0.63f;
    /// The reveal's state in the card's animator: it sweeps the bar across the card and sets off the effects.
    static constexpr const char* RevealState = "Omikuji";
    /// Where the day's character stands on its stage: in the middle while it speaks, aside while the box is up.
    Vec3 m_CharacterPos1{0, 0, 0};
    Vec3 m_CharacterPos2{-1.2f, 0, 0};

    /// Plays the scene of the record's last applied draw.
    Shared<WindowResult<>> Open(Shared<CEventGameData_DrawLot> game);

    void OnClickTouch();
    void OnClickOmikuji();

    // What the reveal sets off as it runs.
    void FX_UI_Omikuji_Result();
    void FX_UI_Omikuji_Notice();
    void FX_Omikuji_Shack();
    void FX_UI_Omikuji_Star();
    void Sound(const std::string& name);
    void ResultSound();

    bool IsEnd() const { return m_End; }
    bool m_VeryGoodEffect = false;
    bool m_RerollEffect = false;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    bool OnTopMenuBackStep() override { return m_End; }
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;

private:
    Routine CoScenario();
    Routine CoSpeech(const std::string& key);
    Routine CoWaitTouch();
    /// Fades the black image from one alpha to another; a fade still running is dropped first.
    RoutineHandle FadeImage(float from, float to);
    Routine CoFade(float from, float to);
    /// Types a line into a label, its colours kept and its layout fixed from the start; a line still typing is
    /// completed first. `onComplete` runs when the line is whole, or when the typing is stopped with completion.
    void StartCorotineDoText(Handle<Text> label, std::string line, float duration, std::function<void()> onComplete);
    void StopCoroutineDoText(bool complete);
    Routine DoText(Handle<Text> label, std::string line, float duration);
    /// One card's reveal from `start`, and what a tap on it does.
    Routine CoRevealCard(float start);
    float RevealTime() const;
    void FillCard(size_t index, const CDrawLotsRewardTemplet& card);
    void AllEffectUISetActive(bool active);
    /// The day's character, on its stage behind the window.
    void PlaceCharacter(Vec3 position);

    Shared<CEventGameData_DrawLot> m_GameData;
    bool m_End = true;
    RoutineHandle m_CorScenarioText;
    std::function<void()> m_ScenarioTextCompletAction;
    RoutineHandle m_ImageFadeInOut;
    Handle<CUIWindow> m_HiddenWindow;  ///< The window below, whose interface steps aside while the scene runs.

    Handle<Node> m_DescUI;
    Handle<Node> m_OmikujiUI;
    Handle<Node> m_SpeechUI;
    Handle<Text> m_ChacracterName;
    Handle<Text> m_DialogText;
    /// The speech box's view of the line, which follows the typing down a line too long for it.
    Handle<ScrollRect> m_SpeechTextScroll;
    Handle<Text> m_DayText;
    Handle<Text> m_EventTimeText;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_ResultUI;
    Handle<Node> m_ResultWindow;
    Handle<Text> m_RewardName;
    Handle<Text> m_RewardDesc;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<Node> m_NoticeEffect;
    Handle<Node> m_VeryGoodEffectObj;
    Handle<Node> m_GoodEffectObj;
    Handle<Node> m_BadEffectObj;
    Handle<Node> m_TouchUI;
    Handle<Image> m_FadeImage;
    Handle<Animator> m_Animator;
    Handle<RectTransform> m_AnimBar;   ///< Sweeps across the card as the reveal runs.
    Handle<RectTransform> m_MaskRect;  ///< Shows as much of the card as the bar has swept.
    Handle<RectClip> m_Mask;
    Handle<Node> m_ShackEffect;
    Handle<Node> m_StarEffect;
    float m_BarStartPosX = 0;  ///< Where the bar stands before a reveal.

    REFLECT(CUIEventOmikuji, m_DescUI, m_OmikujiUI, m_SpeechUI, m_ChacracterName, m_DialogText,
            Optional(m_SpeechTextScroll), m_DayText, m_EventTimeText, m_RemainTimeText, m_ResultUI, m_ResultWindow,
            m_RewardName, m_RewardDesc, m_RewardSlots, m_NoticeEffect, m_VeryGoodEffectObj, m_GoodEffectObj,
            m_BadEffectObj, m_TouchUI, m_FadeImage, m_Animator, m_AnimBar, m_MaskRect, m_Mask, m_ShackEffect,
            m_StarEffect, m_CharacterPos1, m_CharacterPos2, OnClickTouch, OnClickOmikuji)
};

/// Beside the reveal's animator: hands the events of its clip to the window.
class CUIEventOmikujiAnimEvents : public Behaviour {
public:
    void FX_UI_Omikuji_Result() { Call(&CUIEventOmikuji::FX_UI_Omikuji_Result); }
    void FX_UI_Omikuji_Notice() { Call(&CUIEventOmikuji::FX_UI_Omikuji_Notice); }
    void FX_Omikuji_Shack() { Call(&CUIEventOmikuji::FX_Omikuji_Shack); }
    void FX_UI_Omikuji_Star() { Call(&CUIEventOmikuji::FX_UI_Omikuji_Star); }
    void ResultSound() { Call(&CUIEventOmikuji::ResultSound); }
    void Sound(std::string name) {
        if (const auto window = GetComponentInParent<CUIEventOmikuji>()) window->Sound(name);
    }

    REFLECT(CUIEventOmikujiAnimEvents, FX_UI_Omikuji_Result, FX_UI_Omikuji_Notice, FX_Omikuji_Shack, FX_UI_Omikuji_Star,
            ResultSound, Sound)

private:
    void Call(void (CUIEventOmikuji::*handler)()) {
        if (const auto window = GetComponentInParent<CUIEventOmikuji>()) (window.Get()->*handler)();
    }
};
