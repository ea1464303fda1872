#pragma once

#include "foundation/observer.h"
#include "ui/framework/window.h"

#include <functional>

class CanvasGroup;
class CTweenGroupPlayer;
class Text;

/// Puts the interface away so that the scene can be seen; in the lobby its arrows change the lobby's preset.
class CUIHideUIPopup : public PopupWindow, public IEventHandler {
public:
    void Open(bool fromResult, std::function<void()> onClose = {});
    void OnClickBack();
    void OnClickLeft() { ChangePreset(-1); }
    void OnClickRight() { ChangePreset(+1); }
    void OnClickLobbySetting();
    void HandleEvent(IEventType type, const EventArgs& args) override;
    void ChangeHideUIMode(bool hide) override;

    int SelectedPreset() const { return m_nSelectPresetIndex; }
    /// From `from`, one step either way round the ring of `count`.
    static int StepPreset(int from, int step, int count);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void ChangePreset(int step);
    Routine CoFadeHint();
    Routine CoLoadPreset(int index);

    Handle<Node> m_RobbySettingObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_DescText;
    Handle<CanvasGroup> m_LobbyButtonCanvasGroup;
    int m_nSelectPresetIndex = 0;
    int m_nBaseSelectPresetIndex = 0;
    int m_MaxLobbyCustomCount = 0;
    bool m_ResultWindow = false;
    std::function<void()> m_Result;

    REFLECT(CUIHideUIPopup, Optional(m_RobbySettingObject), Optional(m_TweenGroupPlayer), Optional(m_DescText),
            Optional(m_LobbyButtonCanvasGroup), OnClickBack, OnClickLeft, OnClickRight, OnClickLobbySetting)
};

/// The account's level-up: the levels, the stamina limit and the stamina that came with them.
class CUILevelUpResult : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(int levels, bool closeByItself);
    void Close() override;

    static std::string LevelLine(int from, int to);
    static std::string MaxStaminaLine(int from, int to);
    static std::string GainedStaminaLine(int from, int to);

protected:
    void OnOpen() override;
    /// Also when the manager closes it, so that the opener never waits for good.
    void OnClose() override { m_Result->Done(); }

private:
    Routine CoReveal();

    Handle<CTweenGroupPlayer> m_ResultAnimator;
    Handle<Text> m_LevelText;
    Handle<Text> m_MaxPointUpText;
    Handle<Text> m_GetPointText;
    Handle<Node> m_EffectObject;
    bool m_bIsShowClose = false;

    REFLECT(CUILevelUpResult, Optional(m_ResultAnimator), m_LevelText, m_MaxPointUpText, m_GetPointText,
            Optional(m_EffectObject))
};
