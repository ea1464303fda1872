/*
 * Declares the window that plays a story script, together with the log list and trust gauge it
 * shows. Both ways of opening, a whole scenario or a single cutscene row, share one opening step,
 * and the script becomes a list of action objects that the window walks by index. Dispatch hands
 * the current action to the DoAction overload for its type, and NextProcess moves on when a click,
 * a finished delay, a finished line or auto play asks for it. Typing, voice, fades and delays run
 * over many frames and meet only through the window's fields, so whatever stops or skips one must
 * leave those fields fit for the next action. The end callback given at opening hands control back
 * to the caller.
 */
#pragma once

#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/dungeons/story_records.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "foundation/common_define.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/scenario/scenario_script.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here because these types are named only inside Handle and
// Shared. A source file that calls into one of them needs its full header.
class AudioSource;
class CBattlePosition;
class CCameraController;
class CDepthOfField;
class CInfiltrateCamera;
class CLobbyCameraController;
class CPostEffect;
class CUIButton;
class CUIMessageBox;
class CUIText;
class GraphicRaycaster;
class Image;
class MeshRenderer;
class RawImage;
class ScrollRect;
class Slider;
class Texture;

// clang-format off
REFLECT_ENUM(CALLER_SCENE_TYPE, int, DUNGEON = 0, LOBBY = 1, DEV_SCENE = 2, INFILTRATE = 3);
// clang-format on

/// One row of the dialogue log.
class CUIScenarioLogScrollCell : public CUIReuseCell<CUIScenarioLogData> {
public:
    // A reused cell still carries the text of the row it showed before. Both labels therefore have
    // to be written for each row, even when the name is empty, or a narration line could appear
    // under the previous speaker's name.
    void UpdateContent(const CUIScenarioLogData& data) override;

private:
    Handle<CUIText> m_NameText;
    Handle<CUIText> m_Content;

    REFLECT(CUIScenarioLogScrollCell, m_NameText, m_Content)
};

/// The dialogue log's list.
class CUIScenarioLogScrollView : public CUIReuseScrollView<CUIScenarioLogData> {
    REFLECT(CUIScenarioLogScrollView)
};

/// The trust gauge of an affinity scene: how the answer moves the chosen character's trust. It only shows.
class CUIScenarioTrustItem : public Behaviour {
public:
    void HideGauge();
    // The story goes on from onComplete, so a path that never calls it leaves the scene standing
    // at this action.
    void ShowGauge(int scenarioID, bool good, std::function<void()> onComplete);
    // Takes the total, not the gain from one answer. Whatever the level, the number and the bar
    // show has to be worked out from this one value.
    void SetGauge(int totalExp);
    static int GetMaxTrustExp();

private:
    Handle<CUIText> m_LevelText;
    Handle<CUIText> m_ExpGaugeText;
    Handle<Slider> m_ExpGauge;
    Handle<Node> m_UIRootObject;
    Handle<Node> m_GoodEffect;
    Handle<Node> m_BadEffect;

    REFLECT(CUIScenarioTrustItem, m_LevelText, m_ExpGaugeText, m_ExpGauge, m_UIRootObject, m_GoodEffect, m_BadEffect)
};

/// The story player: it plays one scene's script over the stage of whoever opened it, and calls that one back at the
/// end. It never closes itself; the caller closes it from its end callback.
class CUIScenarioDialog : public CUIWindow {
public:
    static constexpr float TIME_FADE_TITLE = 2.0f;
    static constexpr float TIME_FADE_TITLE_BG = 0.5f;
    static constexpr float BRIGHTNESS_SPEAKER = 1.0f;
    static constexpr float BRIGHTNESS_OTHERS = 0.3f;
    // DoText takes the duration of a whole line, not a rate, so the two have to be multiplied out:
    // a line of 40 characters takes 40 * 0.035 = 1.4 seconds.
    static constexpr float SPEED_TYPING = 0.035f;  ///< Seconds a character.
    static constexpr float SPEED_MOVING = 0.2f;
    static constexpr float SHAKE_POWER = 0.1f;
    static constexpr float SHAKE_TIME = 0.5f;
    static constexpr float m_fImageDistance = 19.0f;
    /// The device-wide preference that keeps auto play on across scenes.
    static constexpr std::string_view SCENARIO_SKIP_FLAG_STR = "scenario_skip_flag";

    CUIScenarioDialog();

    // The caller closes the window from inside onEnd, so code that runs after that callback must
    // not count on the window still being open or its run state still being there.
    void Open(CALLER_SCENE_TYPE caller, Handle<CBattlePosition> stage, int scenarioID, std::function<void()> onEnd,
              bool bHideSkipButton = false);
    // Plays one action row without a scenario ID. Code that looks things up by m_nScenarioID has
    // to allow for this mode, which m_OnlyCutSceneTemplet marks.
    void OpenCutScene(CALLER_SCENE_TYPE caller, Handle<CBattlePosition> stage, const CScenarioActionTemplet& action,
                      std::function<void()> onEnd);
    void Close() override;

    // The target is an action's ID, not its place in the list. If the third action has ID 30, pass
    // 30 and not 2; m_EnumeratorAction holds the index, so the two must not be mixed.
    void SetJump(int actionID);
    void DoFastForward(int actionID);
    // This sets a flag and does not count: two calls before the next touch still cover only one
    // touch.
    void SetIgnoreTouchOnce() { m_bIgnoreBGTouchOnce = true; }
    void SetExpression(EXPRESSION_TYPE eye, EXPRESSION_TYPE mouth, int n);
    void ResetScenarioResultLog();

    bool IsWait = false;
    Handle<CPostEffect> PostEffect;
    Handle<CDepthOfField> DepthOfField;

    // Bound to the template's controls.
    void OnClickBG();
    void OnClickSkip();
    void OnClickAuto();
    void OnClickLog();
    void OnClickLogClose();
    void AutoOnFlag();
    void ReturnAutoOn();
    // The index belongs to the button, and a template can hold more buttons than a question has
    // answers. It must be within m_QuestionJumpIdList before it is used to look up a jump.
    void OnClickQuestionButton(int index);

    // What the player's parts call.
    void NextProcess();
    void EndProcess(bool skip);
    void AutoPlayDelay();
    void ScreenEffectNextCheck(const CScenarioAction* action);
    void SetVisibleWorld(bool show);
    void SetSkipButtonActive(bool show);
    void SetQuestionObjectActive(bool show);
    bool CanSkip() const;

    // Read by tests.
    const Shared<CScenarioAction>& CurrentAction() const;
    int ScenarioID() const { return m_nScenarioID; }
    bool IsAuto() const { return m_bAuto; }
    bool IsTyping() const { return m_bTyping; }
    // Returns a reference to the live list, as ActionList does. Copy it if it must outlast a
    // rebuild or a new run.
    const std::vector<CUIScenarioLogData>& LogLines() const { return m_LogLines; }
    Shared<CScenarioActor> ShownActor(SCENARIO_CHARACTER_POS position) const { return GetShowActor(position); }
    const std::vector<Shared<CScenarioAction>>& ActionList() const { return m_ActionProcessList; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;
    // Both back-step answers are constants, so they are the same while a line types, a question
    // waits or the log is open.
    bool OnTopSubMenuBackStep() override { return true; }
    bool OnTopMenuBackStep() override { return false; }

private:
    using Actions = std::vector<Shared<CScenarioAction>>;

    // The player (scenario_dialog.cpp)
    void OpenCommon(CALLER_SCENE_TYPE caller, Handle<CBattlePosition> stage, bool cutScene);
    void Initialize();
    bool BuildActions(const std::vector<CScenarioActionTemplet>& rows);
    void ResetInterface();
    void StartProcess();
    // The list holds pointers to the base type, but C++ picks an overload from the argument's
    // static type at compile time. The concrete type must therefore be recovered here before
    // DoAction is called. A new kind of action needs both an overload and a case here.
    void Dispatch(const Shared<CScenarioAction>& action);
    void Skip();
    void SendScenarioResultEvent();
    void SetOffAutoPlay();
    // Const because it writes the device preference and not the window. The value is stored under
    // the text of SCENARIO_SKIP_FLAG_STR, so changing that text would lose the players' saved
    // choice, even though the key says skip and the setting is auto play.
    void SaveAutoFlag() const;
    // A pending delay has to go when the story moves on by other means. With the default 0.4
    // seconds, a click at 0.3 would start the next action, and a delay left running would fire 0.1
    // seconds later and push past it.
    void CancelAutoPlayDelay();
    void ClickNextEffect();
    Routine CoClickNextEffect();
    void InitImage();
    /// Hides the overlay picture and gives its texture back.
    void RemoveImage();
    void SetImageAlpha(float alpha);
    void CloseSkipPopups();
    // The stage belongs to the caller and outlives the story, so positions that move or offset
    // actions have changed must go back to the values saved in m_CharacterOriginalPositions.
    void RestoreStagePositions();
    void ReleaseCelLightHold();

    // The actions (scenario_dialog_actions.cpp)
    void SetShowActor(SCENARIO_CHARACTER_POS position, Shared<CScenarioActor> actor);
    Shared<CScenarioActor> GetShowActor(SCENARIO_CHARACTER_POS position) const;
    SCENARIO_CHARACTER_POS GetPosition(const Shared<CScenarioActor>& actor) const;
    Shared<CScenarioActor> FindShowActor(int actorID) const;
    Shared<CScenarioActor> FindActor(int actorID) const;
    void EnableActor(int actorID, SCENARIO_CHARACTER_POS position, EXPRESSION_TYPE eye, EXPRESSION_TYPE mouth);
    void DisableActor(const Shared<CScenarioActor>& actor);
    bool DissolveActor(const Shared<CScenarioActor>& actor, std::function<void()> onDone);
    void SetActorAllOut();
    Handle<Node> StagePosition(SCENARIO_CHARACTER_POS position) const;

    void DoAction(const CScenarioActionTitle& action);
    void DoAction(const CScenarioActionPanel& action);
    void DoAction(const CScenarioActionCharacter& action);
    void DoAction(const CScenarioActionCharacterFace& action);
    void DoAction(const CScenarioActionCharacterMove& action);
    void DoAction(const CScenarioActionCharacterShake& action);
    void DoAction(const CScenarioActionCharacterAni& action);
    void DoAction(const CScenarioActionCharacterSpotlight& action);
    void DoAction(const CScenarioActionCharacterToggleObject& action);
    void DoAction(const CScenarioActionShake& action);
    void DoAction(const CScenarioActionEffect& action);
    void DoAction(const CScenarioActionEffect2& action);
    void DoAction(const CScenarioActionSoundBG& action);
    void DoAction(const CScenarioActionSoundAmbient& action);
    void DoAction(const CScenarioActionQuestionStart& action);
    void DoAction(const CScenarioActionChangeBG& action);
    void DoAction(const CScenarioActionScreenEffect& action);
    void DoAction(const CScenarioActionWait& action);
    void DoAction(const CScenarioActionCG& action);
    void DoAction(const CScenarioActionOffsetCharacter& action);
    void DoAction(const CScenarioActionOffsetCamera& action);
    void DoAction(const CScenarioActionCutScene& action);
    void DoAction(const CScenarioActionImage& action);
    void DoAction(const CScenarioActionCellLightRoation& action);
    void DoAction(const CScenarioActionAffinityResult& action);
    Routine ActionDelay(float seconds);
    // The name is taken by value because a routine outlives the call that starts it; a reference
    // to the caller's string could dangle after the first wait. DoText and SetFade take their
    // arguments by value for the same reason.
    Routine PlayCutSceneCoroutine(std::string sceneName);
    void SetCutSceneControls(bool show);
    void RemoveCG();
    void RemoveBackground();
    void PlayAmbientSound(const std::string& name, float volume, float fadeSpeed);
    void PauseAmbientSound(bool pause, float volume, float fadeSpeed);
    void StopScenarioAmbient();
    // One routine serves both directions, chosen by `in`. Two fades running on one source would
    // overwrite each other's volume, so the ambient fade's handle is kept in
    // m_CoroutineAmbientFade to stop it before another starts.
    Routine SetFade(Handle<AudioSource> source, bool in, float target, float speed, std::function<void()> onEnd);

    // The texts (scenario_dialog_text.cpp)
    void DoAction(const CScenarioActionNarration& action);
    void DoAction(const CScenarioActionSpeech& action);
    void DoAction(const CScenarioActionMonolog& action);
    void TextOff();
    void CancelNarration(bool hide);
    void CompleteNarrationTyping();
    void OnFinishNarration();
    void SetNoNameLine(bool show);
    void StartCorotineDoText(Handle<CUIText> label, std::string line, float duration, Handle<ScrollRect> scroll,
                             std::function<void()> onComplete);
    // Gets neither text nor callback, so completing a line early depends on what the typing start
    // left in m_OriginScenarioText and m_ScenarioTextCompletAction.
    void StopCoroutineDoText(bool complete);
    Routine DoText(Handle<CUIText> label, std::string line, float duration, Handle<ScrollRect> scroll,
                   std::function<void()> onComplete);
    /// While fast-forwarding, a line shows whole and the dialogue moves straight on.
    void FastForwardLine(Handle<CUIText> label, const std::string& line);
    void DoTextFast(Handle<CUIText> label, const std::string& line);
    void TextComplete(bool noAutoAdvance);
    void OnSpeechTextComplete();
    void StopAllActorSpeaking(bool noAutoAdvance = false);
    void StopAllActorSpeakingOnly();
    void PlaySpeechVoice(const CScenarioActionSpeech& action);
    // Text and voice seldom end together. When the text is done first,
    // m_bSpeechTextCompleteWaitVoice records that the line is waiting only for its voice.
    Routine WaitVoiceComplete();
    void VoiceSoundStop();

public:
    // Layout helpers for centred and hand-broken lines.

    /// Centres each line of a story label on its own, for a new text that is not empty.
    static void SetCenterText(Handle<Text> text, const std::string& newText);
    static void SetCUITextVertIndexSize(Handle<CUIText> label, const std::string& text);
    /// The text broken into lines that fit the label's width at `size`.
    static std::string InsertEnterOnTextBoxExceed(Handle<Text> label, const std::string& text, int size);

private:
    // The log (scenario_log.cpp)
    std::vector<CUIScenarioLogData> BuildLog() const;

    // Run state
    RoutineHandle m_CorScenarioText;
    std::function<void()> m_ScenarioTextCompletAction;
    std::string m_OriginScenarioText;
    RoutineHandle m_CorClickNextEffect;
    CALLER_SCENE_TYPE m_eCallerSceneType = CALLER_SCENE_TYPE::DUNGEON;
    // There are three camera types for four kinds of caller, and DEV_SCENE has none of its own.
    // Check the handle before using it instead of assuming that one is set.
    Handle<CCameraController> m_CameraController;
    Handle<CLobbyCameraController> m_LobbyCameraController;
    Handle<CInfiltrateCamera> m_InfiltrateCameraController;
    // Runs parallel to m_CharacterOriginalPositions: the saved transform at an index belongs to
    // the node at the same index, so the two must be filled and cleared together.
    std::vector<Handle<Node>> m_CharacterPositions;
    /// Each stage position's local position and local rotation as the story found them.
    std::vector<CTransform> m_CharacterOriginalPositions;
    std::vector<Shared<CScenarioActor>> m_ShowActors;
    Handle<Node> m_ViewTarget;
    int m_nScenarioID = 0;
    // Holds its own copy of the row, so the one passed to OpenCutScene need not live on.
    std::optional<CScenarioActionTemplet> m_OnlyCutSceneTemplet;
    // There are three states: empty, -1, and a real index. With three actions the values run
    // empty, -1, 0, 1, 2. Testing the optional as a bool is true for -1 as well, so compare the
    // number before indexing the list.
    std::optional<int> m_EnumeratorAction;  ///< The current action's index; -1 before the first.
    std::function<void()> m_EndAction;
    Actions m_ActionProcessList;
    Actions m_ActionProcessListForLog;
    // Actors by ID, whether or not they stand on the stage; m_ShowActors holds those being shown.
    // An actor found here may therefore have no position at the moment.
    OrderedMap<int, Shared<CScenarioActor>> m_ActorDic;
    Handle<Node> m_CurrentTextBox;
    Handle<AudioSource> m_AmbientAudioSource;
    RoutineHandle m_CoroutineAmbientFade;
    // The initial values in this class are applied once, when the window is constructed. Opening
    // the same window again does not repeat them, so state that belongs to one run must be reset
    // explicitly.
    bool m_bJumpState = false;
    int m_nJumpID = 0;
    int m_nFastForwardID = 0;
    std::vector<int> m_QuestionJumpIdList;
    Handle<AudioSource> m_CurrentVoiceAudioSource;
    RoutineHandle m_CorWaitVoiceComplete;
    bool m_bSpeechTextCompleteWaitVoice = false;
    Handle<MeshRenderer> m_ImageBGRender;
    bool m_bAuto = false;
    bool m_bAutoOnFlag = false;
    Tween m_AutoPlayDelayTween;
    float m_AutoPlayDelayTime = 0.4f;
    Handle<CUIMessageBox> m_SkipPopup;
    // Open's choice is kept because SetSkipButtonActive can be asked to show the button again
    // later in the run.
    bool m_bHideSkipButton = false;
    bool m_bScenarioResultSent = false;
    bool m_bScenarioManualSkip = false;
    bool m_bScenarioAutoSkip = false;
    int m_nScenarioSkipActionID = 0;
    bool m_bTyping = false;
    Sequence m_Sequence;
    Tween m_Tweener;
    // Typing a narration and finishing it are separate tweens, so cancelling a narration has to
    // deal with both; otherwise the finishing one could still advance the story.
    Tween m_NarrationTypingTweener;
    Tween m_NarrationFinishTween;
    bool m_bIgnoreBGTouchOnce = false;
    Tween m_ImageFadeInOut;
    // -1 means that no answer is chosen, since 0 is a valid button index.
    int m_nQuestionIndex = -1;
    RoutineHandle m_DelayCoroutine;
    std::vector<CUIScenarioLogData> m_LogLines;
    // The window shares ownership of the pictures it shows. Take a texture off its image or
    // renderer before letting go of the pointer, and clear the matching name with it so the two
    // keep agreeing.
    Shared<Texture> m_BGTexture;
    Shared<Texture> m_CGTexture;
    Shared<Texture> m_ImageTexture;
    std::string m_BGTextureName;
    std::string m_CGTextureName;
    std::string m_ImageTextureName;

    // The template
    Handle<Image> m_BGImage;
    Handle<Node> m_TitleBG;
    Handle<CUIText> m_TitleText;
    Handle<Image> m_BlackPanel;
    Handle<CUIText> m_NarrationText;
    Handle<Node> m_QuestionObject;
    Handle<Node> m_Speech;
    Handle<CUIText> m_NameText;
    Handle<CUIText> m_DialogText;
    Handle<Node> m_Monolog;
    Handle<CUIText> m_MonologText;
    Handle<CUIText> m_MonologNameText;
    std::vector<Handle<CUIText>> m_QuestionTexts;
    std::vector<Handle<CUIButton>> m_QuestionButtons;
    Handle<RawImage> m_CGImage;
    Handle<Node> m_CGEffect;
    Handle<Node> m_BGButtonObject;
    Handle<Node> m_SkipButtonObject;
    Handle<Node> m_AutoButtonObject;
    Handle<Node> m_LogButtonObject;
    Handle<GraphicRaycaster> m_Raycaster;
    Handle<Node> m_AutoActiveObject;
    Handle<Node> m_LogObject;
    Handle<CUIScenarioLogScrollView> m_LogScrollView;
    // Since it hangs outside the window's own tree, hiding or destroying that tree does not take
    // it along; it has to be hidden and removed separately.
    Handle<MeshRenderer> m_ImageEffect;  ///< Hung under the main camera while the window lives.
    // The template may lack this gauge. An affinity result must then go on without waiting for the
    // gauge's completion callback.
    Handle<CUIScenarioTrustItem> m_TrustItem;
    Handle<Node> m_QuestionSkipButtonObject;
    Handle<ScrollRect> m_SpeechTextScroll;
    Handle<ScrollRect> m_MonologTextScroll;
    Handle<Node> m_NextIcon;
    Handle<Node> m_NoNameLine;
    Handle<Node> m_ClickNextEffect;
    Handle<Node> m_OnLogSelect;

    // Members wrapped in Optional may be missing from a template, so test their handles before
    // use. The click handlers are listed too because the template's controls are bound to them; a
    // new handler has to be added here.
    REFLECT(CUIScenarioDialog, m_BGImage, m_TitleBG, m_TitleText, m_BlackPanel, m_NarrationText, m_QuestionObject,
            m_Speech, m_NameText, m_DialogText, m_Monolog, m_MonologText, m_MonologNameText, m_QuestionTexts,
            m_QuestionButtons, m_CGImage, Optional(m_CGEffect), m_BGButtonObject, m_SkipButtonObject,
            m_AutoButtonObject, m_LogButtonObject, m_Raycaster, m_AutoActiveObject, m_LogObject, m_LogScrollView,
            m_ImageEffect, Optional(m_TrustItem), m_QuestionSkipButtonObject, m_SpeechTextScroll, m_MonologTextScroll,
            m_NextIcon, m_NoNameLine, Optional(m_ClickNextEffect), m_OnLogSelect, OnClickBG, OnClickSkip, OnClickAuto,
            OnClickLog, OnClickLogClose, AutoOnFlag, ReturnAutoOn, OnClickQuestionButton)
};
