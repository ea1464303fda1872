/*
 * Declares the rhythm stage's window as a set of template nodes, tunable values and handlers, all
 * listed for reflection, plus private state for the animations in progress. The public show and
 * update calls choose a screen and feed it data. The private coroutines animate it, each with its
 * own routine handle, and the recorded resting places let them be cut short at any moment.
 */
#pragma once

#include "assets/sound_type.h"
#include "base/geometry.h"
#include "features/events/rhythm.h"
#include "features/events/rhythm_game.h"
#include "ui/framework/window.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here, as these types appear only inside handles.
class Animator;
class CanvasGroup;
class CUIButton;
class CUIImageNumber;
class Image;
class RectTransform;
class Slider;
class Text;

/// The rhythm stage's window: the ready screen with its difficulties, records and daily rewards, the play's combo,
/// song and time, the count-in, the pause, the result, the letterbox around the stage's band and the fade. It decides
/// nothing: every button goes to the scene, and the scene says what to show.
class CUIRhythmGame : public CUIWindow {
public:
    // Ties a difficulty to the nodes that show whether its best record is perfect. The nodes may
    // be missing, and several marks may point at the same on and off nodes.
    struct DifficultyPerfectMark {
        RHYTHM_DIFFICULTY m_eDifficulty = RHYTHM_DIFFICULTY::EASY;
        Handle<Node> m_RootObject;
        Handle<Node> m_PerfectOnObject;
        Handle<Node> m_PerfectOffObject;

        REFLECT(DifficultyPerfectMark, m_eDifficulty, Optional(m_RootObject), Optional(m_PerfectOnObject),
                Optional(m_PerfectOffObject))
    };

    void Open();
    // Takes the stage's band in parts of the screen, from 0 to 1, with y from the bottom.
    void ApplyLetterbox(Rect viewport);
    void ShowReady();
    // Resets the combo display and then applies the session, so UpdatePlay needs no separate call
    // at the start.
    void ShowPlay(const CRhythmGameSession& session);
    // Meant to be called repeatedly during the play: it reacts to the change in combo since the
    // last call.
    void UpdatePlay(const CRhythmGameSession& session);
    void SetMusicInfo(const CRhythmData* chart, RHYTHM_DIFFICULTY difficulty, double length);
    // Accepts a time outside the song and a length of 0; both are brought into range for the bar
    // and the text.
    void UpdateMusicTime(double time, double length);
    // The callback runs when the count-in ends, or at once if there is none. It does not run if
    // the count-in is stopped by a change to another screen or by a new count-in.
    void PlayReadyIntro(std::function<void()> onDone);
    void ShowPause();
    void HidePause();
    void ShowJudgement(RHYTHM_JUDGEMENT judgement);
    // The result is read during the call; the reveal that follows keeps copies of the score and
    // grade, so the pointer need not outlive it.
    void ShowResult(const CRhythmGameResult* result, RHYTHM_DIFFICULTY difficulty);
    // A null root matches none of the screens, so all of them hide and their animations stop.
    void HideStateUI() { SetStateRoot(nullptr); }
    void ShowCutScene(RHYTHM_RESULT_GRADE grade);
    void RefreshNoteSpeedUI(float speed, bool canDecrease, bool canIncrease);
    // The overlay blocks touches as soon as it is not fully clear, and goes on blocking once
    // black, until FadeFromBlack has finished.
    void FadeToBlack(float duration, std::function<void()> onDone);
    // The hold is how many seconds the screen stays black before the fade begins; 0 or less starts
    // it at once.
    void FadeFromBlack(float duration, std::function<void()> onDone, float hold);
    void ReceiveDailyRewardIfReceivable();
    /// "00:00 / 01:35".
    static std::string TimeText(double time, double length);

    TextHash GetWindowNameID() override;
    // Leaves the mask empty, so the window names no top menu entries of its own.
    void MakeTopMenuMask() override { m_maskTopMenuHashSet.clear(); }
    bool OnTopMenuBackStep() override;

    // The difficulty handlers take no arguments so that each can be listed by name in the
    // reflection below.
    void OnClickPlayEasy() { Play(RHYTHM_DIFFICULTY::EASY); }
    void OnClickPlayNormal() { Play(RHYTHM_DIFFICULTY::NORMAL); }
    void OnClickPlayHard() { Play(RHYTHM_DIFFICULTY::HARD); }
    void OnClickPlayExtreme() { Play(RHYTHM_DIFFICULTY::EXTREME); }
    void OnClickPause();
    void OnClickResume();
    void OnClickRestart();
    void OnClickGiveUp();
    void OnClickResult();
    void OnClickLobby();
    void OnClickBack();
    void OnClickNoteSpeedDown();
    void OnClickNoteSpeedUp();
    void OnClickSkipCutScene();
    void OnClickHelp();
    void OnClickBestRecord();
    void OnClickDailyReward();
    void OnClickMission();
    void OnClickMenu();
    /// The debug results do not ship: their buttons stay hidden and do nothing.
    void OnClickDebugResultFail() {}
    void OnClickDebugResultSuccess() {}
    void OnClickDebugResultPerfect() {}
    /// Flashes the screen's edge in the judgement's colour.
    void PlayJudgementAmbient(RHYTHM_JUDGEMENT judgement);
    Color AmbientColorOf(RHYTHM_JUDGEMENT judgement) const;

    Handle<Node> m_LetterboxRoot;
    Handle<Node> m_LetterboxTopFill;
    Handle<Node> m_LetterboxBottomFill;
    Handle<Node> m_ReadyRoot;
    Handle<Node> m_PlayRoot;
    Handle<Node> m_ResultRoot;
    Handle<Node> m_CutSceneRoot;
    Handle<Node> m_PausePopupRoot;
    Handle<Node> m_PauseDebugButtons;
    // Hidden at every change of screen by SetStateRoot.
    Handle<Node> m_SpeedRoot;
    std::vector<DifficultyPerfectMark> m_DifficultyPerfectMarks;
    Handle<Text> m_DailyRewardCountText;
    Handle<Node> m_DailyRewardNotiObject;
    Handle<Node> m_MissionNotiObject;
    // In order of appearance: the position in the list decides how long each button waits before
    // it slides in.
    std::vector<Handle<Node>> m_DifficultyButtonRects;
    // Added to the resting x, so a positive value brings the buttons in from the right.
    float m_DifficultyButtonOffsetX = 800;
    float m_DifficultyButtonDuration = 0.35f;
    // The delay between one button's start and the next. It is shorter than the duration by
    // default, so the slides overlap.
    float m_DifficultyButtonInterval = 0.07f;
    Handle<Text> m_ScoreText;
    Handle<Node> m_ComboRoot;
    Handle<CUIImageNumber> m_ComboNumber;
    Handle<Text> m_JudgementText;
    Handle<Animator> m_HitEffectAnimator;
    Handle<Image> m_JudgementAmbientImage;
    // Only the red, green and blue of these four colours are used; the flash takes its alpha from
    // m_AmbientStartAlpha.
    Color m_PerfectAmbientColor{1, 0.85f, 0.2f, 1};
    Color m_GoodAmbientColor{0.3f, 0.8f, 1, 1};
    Color m_NormalAmbientColor{0.7f, 0.7f, 0.7f, 1};
    Color m_BadAmbientColor{1, 0.2f, 0.2f, 1};
    float m_AmbientFadeDuration = 0.35f;
    float m_AmbientStartAlpha = 0.3f;
    Handle<Image> m_MusicIconImage;
    Handle<Text> m_MusicTitleText;
    Handle<Text> m_ComposerText;
    Handle<Slider> m_MusicProgressSlider;
    Handle<Text> m_MusicTimeText;
    /// One a difficulty; the template names their objects.
    std::vector<DifficultyPerfectMark> m_PlayDifficultyMarks{{.m_eDifficulty = RHYTHM_DIFFICULTY::EASY},
                                                             {.m_eDifficulty = RHYTHM_DIFFICULTY::NORMAL},
                                                             {.m_eDifficulty = RHYTHM_DIFFICULTY::HARD},
                                                             {.m_eDifficulty = RHYTHM_DIFFICULTY::EXTREME}};
    Handle<Node> m_ReadyIntroRoot;
    Handle<CanvasGroup> m_ReadyIntroCanvasGroup;
    Handle<Node> m_ReadyIntroTextRect;
    // The whole length of the count-in in seconds, including the growth of the text. If it is
    // shorter than m_ReadyIntroScaleDuration, the growth is cut off and the text jumps to full
    // size.
    float m_ReadyImageDuration = 1.0f;
    // At 0 the text grows from nothing; at 1 it would keep its size throughout.
    float m_ReadyIntroStartScale = 0;
    float m_ReadyIntroScaleDuration = 0.35f;
    // An empty name plays nothing; the same holds for the other sound names.
    std::string m_ReadyIntroSoundName = "SK_Common_Instrument_55";
    Handle<Image> m_FadeImage;
    Handle<Text> m_NoteSpeedText;
    Handle<CUIButton> m_NoteSpeedDownButton;
    Handle<CUIButton> m_NoteSpeedUpButton;
    // How far below its rest the combo counter starts on each hit.
    float m_ComboRiseDistance = 24;
    float m_ComboRiseDuration = 0.25f;
    // The counter's scale at the moment of a hit, easing back to 1 during the rise.
    float m_ComboPunchScale = 1.2f;
    // An empty name turns the burst off and leaves the rise as it is.
    std::string m_ComboHitEffectName = "FX_Drisenna_Combo_Hit";
    Handle<Text> m_ResultScoreText;
    Handle<Text> m_ResultDifficultyText;
    Handle<Node> m_ResultFailObject;
    Handle<Node> m_ResultSuccessObject;
    Handle<Node> m_ResultPerfectObject;
    Handle<Text> m_ResultPerfectCountText;
    Handle<Text> m_ResultGoodCountText;
    Handle<Text> m_ResultNormalCountText;
    Handle<Text> m_ResultBadCountText;
    Handle<Text> m_ResultMaxComboText;
    Handle<Node> m_ResultPanelRect;
    Handle<Node> m_ResultFinalScoreRect;
    // The rows fly in by list order, 0.08 seconds apart.
    std::vector<Handle<Node>> m_ResultScoreRowRects;
    Handle<Node> m_ResultButtonsRect;
    // The grade's scale when its slam begins; it falls to 1 on landing.
    float m_ResultGradeSlamScale = 3;
    // Used only when the score sound is not available, because otherwise the sound's length sets
    // the time.
    float m_ResultScoreCountDuration = 1.0f;
    // Shared by the final score and the rows, which both come in from this far along x.
    float m_ResultFlyOffsetX = 600;
    // Negative, so the buttons start below their rest and rise to it.
    float m_ResultButtonsOffsetY = -150;
    std::string m_ResultGradeSoundName = "SK_Common_Instrument_53";
    std::string m_ResultScoreSoundName = "UI_Note_Score";
    Handle<Text> m_CutSceneGradeText;

private:
    void Play(RHYTHM_DIFFICULTY difficulty);
    // The one place that switches screens; it also cleans up after the animations of those being
    // left.
    void SetStateRoot(const Handle<Node>& root);
    void RefreshReady();
    void RefreshDailyReward();
    // With onlyPlayed false, the played difficulty is ignored.
    void RefreshPerfectMarks(const std::vector<DifficultyPerfectMark>& marks, bool onlyPlayed,
                             RHYTHM_DIFFICULTY played) const;
    void StopReadyIntro();
    void PlaySound(SOUND_TYPE type, const std::string& name);
    /// The screen point at the centre of the combo counter where it rests.
    Vec2 ComboRestScreenPoint(const Handle<RectTransform>& rect) const;
    void PlayComboRise();
    // The routines are static and take the window as a handle, so they hold no bare this across
    // frames.
    static Routine CoDifficultyButtons(Handle<CUIRhythmGame> window);
    static Routine CoReadyIntro(Handle<CUIRhythmGame> window, std::function<void()> onDone);
    static Routine CoFade(Handle<CUIRhythmGame> window, float from, float to, float duration, float hold,
                          std::function<void()> onDone);
    static Routine CoComboRise(Handle<CUIRhythmGame> window);
    static Routine CoJudgementAmbient(Handle<CUIRhythmGame> window, Color color);
    void RestoreResult();
    /// Where a moved element rests, recorded the first time it moves.
    Vec2 RestOf(const Handle<Node>& node);
    static Routine CoRevealResult(Handle<CUIRhythmGame> window, int score, RHYTHM_RESULT_GRADE grade);

    // Matches m_DifficultyButtonRects index by index. Empty until the first slide, then kept for
    // the window's life.
    std::vector<Vec2> m_DifficultyButtonRest;
    // One handle for each kind of animation, so that one can be stopped or replaced without
    // disturbing the others.
    RoutineHandle m_DifficultyButtonRoutine;
    RoutineHandle m_ReadyIntroRoutine;
    RoutineHandle m_FadeRoutine;
    RoutineHandle m_ComboRoutine;
    RoutineHandle m_AmbientRoutine;
    RoutineHandle m_ResultRoutine;
    // Keyed by the node's address, which is used for lookup alone and neither owned nor followed.
    std::map<Node*, Vec2> m_TweenBasePositions;
    // Empty until the first rise. CoComboRise reads it without a test, so it must be set before
    // that routine starts.
    std::optional<Vec2> m_ComboTextBasePosition;
    // The combo at the last update; a higher one sets off the burst and the rise.
    int m_LastComboValue = 0;

    // Lists the template's nodes, the tunable values and the button handlers by name. The routine
    // handles and recorded places are left out, being state of the running window. A new field or
    // handler has to be added here to be reachable from the template.
    REFLECT(CUIRhythmGame, m_LetterboxRoot, Optional(m_LetterboxTopFill), Optional(m_LetterboxBottomFill), m_ReadyRoot,
            m_PlayRoot, m_ResultRoot, Optional(m_CutSceneRoot), m_PausePopupRoot, Optional(m_PauseDebugButtons),
            Optional(m_SpeedRoot), Optional(m_DifficultyPerfectMarks), Optional(m_DailyRewardCountText),
            Optional(m_DailyRewardNotiObject), Optional(m_MissionNotiObject), Optional(m_DifficultyButtonRects),
            m_DifficultyButtonOffsetX, m_DifficultyButtonDuration, m_DifficultyButtonInterval, Optional(m_ScoreText),
            Optional(m_ComboRoot), Optional(m_ComboNumber), Optional(m_JudgementText), Optional(m_HitEffectAnimator),
            Optional(m_JudgementAmbientImage), m_PerfectAmbientColor, m_GoodAmbientColor, m_NormalAmbientColor,
            m_BadAmbientColor, m_AmbientFadeDuration, m_AmbientStartAlpha, Optional(m_MusicIconImage),
            Optional(m_MusicTitleText), Optional(m_ComposerText), Optional(m_MusicProgressSlider),
            Optional(m_MusicTimeText), Optional(m_PlayDifficultyMarks), Optional(m_ReadyIntroRoot),
            Optional(m_ReadyIntroCanvasGroup), Optional(m_ReadyIntroTextRect), m_ReadyImageDuration,
            m_ReadyIntroStartScale, m_ReadyIntroScaleDuration, m_ReadyIntroSoundName, Optional(m_FadeImage),
            Optional(m_NoteSpeedText), Optional(m_NoteSpeedDownButton), Optional(m_NoteSpeedUpButton),
            m_ComboRiseDistance, m_ComboRiseDuration, m_ComboPunchScale, m_ComboHitEffectName,
            Optional(m_ResultScoreText), Optional(m_ResultDifficultyText), Optional(m_ResultFailObject),
            Optional(m_ResultSuccessObject), Optional(m_ResultPerfectObject), Optional(m_ResultPerfectCountText),
            Optional(m_ResultGoodCountText), Optional(m_ResultNormalCountText), Optional(m_ResultBadCountText),
            Optional(m_ResultMaxComboText), Optional(m_ResultPanelRect), Optional(m_ResultFinalScoreRect),
            Optional(m_ResultScoreRowRects), Optional(m_ResultButtonsRect), m_ResultGradeSlamScale,
            m_ResultScoreCountDuration, m_ResultFlyOffsetX, m_ResultButtonsOffsetY, m_ResultGradeSoundName,
            m_ResultScoreSoundName, Optional(m_CutSceneGradeText), OnClickPlayEasy, OnClickPlayNormal, OnClickPlayHard,
            OnClickPlayExtreme, OnClickPause, OnClickResume, OnClickRestart, OnClickGiveUp, OnClickResult, OnClickLobby,
            OnClickBack, OnClickNoteSpeedDown, OnClickNoteSpeedUp, OnClickSkipCutScene, OnClickHelp, OnClickBestRecord,
            OnClickDailyReward, OnClickMission, OnClickMenu, OnClickDebugResultFail, OnClickDebugResultSuccess,
            OnClickDebugResultPerfect)
};
