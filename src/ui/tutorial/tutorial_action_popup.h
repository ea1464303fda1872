#pragma once

#include "data/enums/story_enums.h"
#include "ui/framework/window.h"
#include "ui/tutorial/talk_box.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AudioSource;
class Button;
class CPointerDownUpHandler;
class CTutorialAction;
class CTutorialActionDialog;
class CUIButton;
class CUIContentSizeFitter;
class CUITutorialPanel;
class CUIToggle;
class Image;
class RawImage;
class Text;
class Texture;

/// The overlay that lies over every window while a tutorial step runs. It shows the dialog actions (a talk box, a focus
/// box over the one thing the player may touch, a page of pictures) and runs the routines of the other actions.
class CUITutorialActionPopup : public CUIWindow {
public:
    /// The root of an action that frames a node of the infiltrate board rather than a control of a window.
    static constexpr std::string_view InfiltrateNodeRoot = "INFILTRATE_NODE";

    CUITutorialActionPopup() { m_fTalkBoxMaxSize = 900; }

    /// Opens on the action and starts it.
    void Open(Shared<CTutorialAction> action);
    /// Starts the next action in the open overlay.
    void NextAction(Shared<CTutorialAction> action);
    void StartAction(TUTORIAL_DIALOG type, Shared<CTutorialActionDialog> dialog);
    /// Every routine of an action runs here.
    RoutineHandle ActionUpdate(Routine routine);

    /// The clean look: the ready image catches every touch when `bReady`, none otherwise (and the voice stops).
    void SetDefault(bool bReady);
    void SetReady(bool bReady);
    /// Between two steps outside battle.
    void SetStandbyUI();
    void SetVisibleSkipBtn(bool bEnable);
    void VoiceSoundStop();
    void PlayTutorialVoice(const CTutorialActionDialog& dialog);
    bool FirstTutorialCheck() const;

    // The focus box (tutorial_focus.cpp).

    /// Frames a dialog's target; gives the panel no callback.
    Routine CheckFocusBoxUI(Shared<CTutorialActionDialog> dialog);
    /// Frames a rectangle handed over directly, and gives the panel the callback of a tap in it.
    Routine SetManualFocusBoxUI(float delay, Handle<RectTransform> rect, Vec2 focusPos, Vec2 focusSize,
                                std::function<void()> callback);
    /// Frames a battle character.
    void SetFocusBoxCharacterTarget(Handle<Node> object, int frameStyle, Vec2 offsetPos, Vec2 offsetSize,
                                    std::function<void()> callback);
    /// The point of the overlay's canvas over a point of the world.
    Vec2 GetUIScreenPosition(Vec3 worldPoint) const;

    void OnClickTalkBox();
    void OnClickImageBox();
    void OnClickSkip();
    void OnClickLeft();
    void OnClickRight();
    void OnClickShowFirstTutorialMessage(bool show);
    void OnClickFirstTutorialSkip();
    void UpdateTalkBoxSize(Handle<RectTransform> rect);
    void Interactable(bool) override {}

    const Shared<CTutorialAction>& CurrentAction() const { return m_CurrAction; }
    Handle<RectTransform> FocusBox() const { return m_FocusBoxObj; }
    Handle<CUITutorialPanel> Panel() const { return m_BlockPanel; }
    int CurrentImgIndex = 0;
    float m_fTalkBoxMaxSize = 900;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void LateUpdate() override;

    Routine CoStartAction(TUTORIAL_DIALOG type, Shared<CTutorialActionDialog> dialog);
    void SetTalkBox(Shared<CTutorialActionDialog> dialog, bool withCallback);
    /// The talk box as a routine of its own, so that its start looks at the first battle's skip again.
    Routine CoTalkBox(Shared<CTutorialActionDialog> dialog);
    Routine SetFocusBoxUI(Shared<CTutorialActionDialog> dialog);
    Routine SetFocusAndTalkBoxUI(Shared<CTutorialActionDialog> dialog);
    void SetImageBox(Shared<CTutorialActionDialog> dialog);
    /// Shows the dialog's pages, or without pages waits for its window and shows the box over it.
    Routine CheckImageBox(Shared<CTutorialActionDialog> dialog);
    void SetPage(int index);
    void ShowPageTexture(Shared<Texture> texture);
    void UpdateShowArrow(int index);
    /// Shows the focus box in frame style `style` and opens the panel's hole over it.
    void ShowFocusBox(int style);
    void OpenHole(int style);
    /// Frames the board node that the action's target names, with the board's camera moved onto it.
    void PlaceOnInfiltrateNode(const CTutorialActionDialog& dialog);
    void FollowTarget();
    void HandClickToPanel(bool fullTouch, std::function<void()> callback);

    Handle<Image> m_Ready;
    Handle<CUITutorialPanel> m_BlockPanel;
    std::vector<Handle<CUIButton>> m_SkipButton;
    Handle<Node> m_TalkBoxObj;
    Handle<Text> m_TalkBoxText;
    Handle<Text> m_TalkBoxNameText;
    Handle<CUIButton> m_TalkButton;
    Handle<Image> m_TalkThumbnail;
    Handle<RectTransform> m_FocusBoxObj;
    Handle<Node> m_ImageBoxObj;
    Handle<CUIButton> m_ImageBoxButton;
    Handle<RawImage> m_RawImageTutorial;
    Handle<Text> m_ImageBoxTitleText;
    Handle<Text> m_ImageBoxText;
    Handle<CUISound> m_ButtonSound;
    Shared<CTutorialAction> m_CurrAction;
    std::function<void()> m_OnTalkBoxClick;
    std::function<void()> m_OnImageBoxClick;
    Handle<Button> m_TargetButton;
    Handle<CUIToggle> m_TargetToggle;
    Handle<CPointerDownUpHandler> m_PointerHandler;
    Handle<AudioSource> m_CurrentVoiceAudioSource;
    Handle<RectTransform> m_TargetRectTm;
    Handle<Node> m_TargetObj;
    Vec3 m_BackUpPos{0, 0, 0};
    Vec2 m_BackUpSize{0, 0};
    Vec2 m_FocusOffSetPos{0, 0};
    Vec2 m_FocusOffSetSize{0, 0};
    std::vector<std::string> ImageNameList;
    std::vector<std::string> ImageDescTextList;
    Handle<Node> LeftArrowObj;
    Handle<Node> RightArrowObj;
    Handle<Node> m_FirstTutorialSkipMessage;
    Handle<Node> m_FirstTutorialSkipButton;
    Shared<Texture> m_TutorialTex;  ///< Never read: the page picture is the raw image's own.
    Handle<CUIContentSizeFitter> m_TalkBoxSizeFitter;
    CTutorialTalkBox m_TalkBox;

    REFLECT(CUITutorialActionPopup, m_Ready, m_BlockPanel, m_SkipButton, m_TalkBoxObj, m_TalkBoxText, m_TalkBoxNameText,
            m_TalkButton, m_TalkThumbnail, m_FocusBoxObj, m_ImageBoxObj, m_ImageBoxButton, m_RawImageTutorial,
            m_ImageBoxTitleText, m_ImageBoxText, Optional(m_ButtonSound), Optional(LeftArrowObj),
            Optional(RightArrowObj), m_FirstTutorialSkipMessage, m_FirstTutorialSkipButton,
            Optional(m_TalkBoxSizeFitter), m_fTalkBoxMaxSize, OnClickLeft, OnClickRight,
            OnClickShowFirstTutorialMessage, OnClickFirstTutorialSkip, UpdateTalkBoxSize, OnClickSkip)
};
