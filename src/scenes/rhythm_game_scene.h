#pragma once

#include "base/event.h"
#include "base/geometry.h"
#include "base/reflect.h"
#include "data/enums/character_enums.h"
#include "engine/scene/behaviour.h"
#include "features/events/rhythm.h"
#include "features/events/rhythm_game.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Animator;
class AudioSource;
class Camera;
class CCharacter;
class CLobbyCharacterController;
class CRhythmGameJudgementImage;
class CRhythmGameNodeLine;
class CUIRhythmGame;

REFLECT_ENUM(RHYTHM_GAME_STATE, int, READY = 0, STARTING = 1, PLAYING = 2, PAUSED = 3, RESULT = 4, CUT_SCENE = 5,
             COMPLETE = 6);

/// The rhythm game's stage: the songs of the four difficulties, the lanes, the song clock, the judging of the play
/// under way, its window, its sound and the two dancers. A ready screen where the player picks a difficulty, a fade and
/// a count-in, the play, pause, restart and give up, the result sent to the server and shown, and the way out.
class CRhythmGameScene : public Behaviour {
public:
    static constexpr int DEFAULT_LEFT_CHARACTER_ID = CEventGameData_Rhythm::DEFAULT_LEFT_CHARACTER_ID;
    static constexpr float MIN_NOTE_SPEED = 0.5f;
    static constexpr float MAX_NOTE_SPEED = 2.0f;
    static constexpr float NOTE_SPEED_STEP = 0.1f;
    static constexpr float LANE_FOV_MARGIN_DEG = 8.0f;
    /// The field of view that the character camera's stage framing sets, in degrees.
    static constexpr float RESULT_CAMERA_FOV = 20.0f;
    static constexpr float RESULT_CONTINUE_BLACK_HOLD = 0.3f;
    static constexpr float ORPHAN_HOLD_RELEASE_DELAY = 0.2f;
    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr auto BEAT_ENTRY_STAND_STATE_NAME = "Beat_Entry_Stand";

    struct NodeLineSet {
        Handle<Node> m_Root;
        std::vector<Handle<CRhythmGameNodeLine>> m_Lines;

        void SetActive(bool active) const {
            if (m_Root) m_Root->SetActive(active);
        }

        REFLECT(NodeLineSet, Optional(m_Root), Optional(m_Lines))
    };

    static Handle<CRhythmGameScene> Instance() { return s_Instance; }
    /// Who dances on the left and on the right; set by whoever enters the scene, and back to 0 when it ends.
    static inline int EnterLeftCharacterID = 0;
    static inline int EnterRightCharacterID = 0;

    RHYTHM_GAME_STATE State() const { return m_State; }
    const std::optional<CRhythmGameResult>& GameResult() const { return m_Result; }
    const CRhythmGameSession* Session() const { return m_Session.get(); }
    RHYTHM_DIFFICULTY SelectedDifficulty() const { return m_SelectedDifficulty; }
    const CRhythmData* CurrentRhythmData() const { return m_CurrentRhythmData ? &*m_CurrentRhythmData : nullptr; }
    Handle<Camera> MainCamera() const;
    const Handle<Node>& CameraDummy() const { return m_CameraDummy; }
    /// The answer to a dancer's camera event that hands the camera back to the stage.
    void PutCameraOnMount();
    Rect CameraLetterboxRect() const { return m_CameraLetterboxRect; }
    Handle<CCharacter> LeftCharacter() const { return m_LeftCharacter; }
    Handle<CCharacter> RightCharacter() const { return m_RightCharacter; }
    int NodeLineCount() const;
    float NoteSpeed() const { return m_NoteSpeed; }
    bool IsEntryAnimationPlaying() const { return m_IsEntryAnimationPlaying; }
    const std::vector<Handle<CRhythmGameNodeLine>>& ActiveLines() const;
    /// The charts of a difficulty; any value but easy, hard and extreme means normal.
    const std::vector<CRhythmData>& GetRhythmDataList(RHYTHM_DIFFICULTY difficulty) const;
    RHYTHM_RESULT_GRADE GetResultGrade(int score) const { return m_Rules.GetResultGrade(score); }
    /// One of the difficulty's charts, drawn at random when it has several; null when it has none.
    const CRhythmData* PickChart(RHYTHM_DIFFICULTY difficulty) const;
    /// The song's time in seconds: negative before its first sample.
    double GetSongTime() const;

    void OnClickPlay(RHYTHM_DIFFICULTY difficulty);
    void OnClickPause();
    void OnClickResume();
    void OnClickRestart();
    void OnClickGiveUp();
    void OnClickResult();
    void OnClickLobby() { CompleteGame(); }
    void OnClickBack();
    void OnClickSkipCutScene();
    void OnClickNoteSpeedDown() { SetNoteSpeed(m_NoteSpeed - NOTE_SPEED_STEP); }
    void OnClickNoteSpeedUp() { SetNoteSpeed(m_NoteSpeed + NOTE_SPEED_STEP); }
    void SetNoteSpeed(float speed);

    // The lanes' inputs.
    void OnClickHit(int line);
    void OnFlickLine(int line);
    void OnReleaseLine(int line, bool cancelled);

    void OnEntryAnimationFinished();
    void OnResultAnimationFinished();
    void ShowCutScene();
    void CompleteGame();
    /// A developer's shortcut: a made-up result of the grade, sent and shown as a play's would be, without the daily
    /// reward's count.
    void DebugShowResult(RHYTHM_RESULT_GRADE grade);
    /// The effect of that name at a point of the screen, at the depth of the lanes' hit points.
    void PlayEffectAtScreenPoint(const std::string& name, Vec2 screenPoint);

    /// Raised on leaving, with the last result if there is one.
    Event<const CRhythmGameResult*> GameCompleted;

    std::vector<CRhythmData> m_EasyRhythmDataList;
    std::vector<CRhythmData> m_NormalRhythmDataList;
    std::vector<CRhythmData> m_HardRhythmDataList;
    std::vector<CRhythmData> m_ExtremeRhythmDataList;
    CRhythmGameRules m_Rules;
    float m_ResultDelay = 0.7f;
    float m_CutSceneDuration = 4.0f;
    float m_InputOffsetSeconds = 0;
    int m_nDefaultRightCharacterID = 0;
    NodeLineSet m_OneLineSet;
    NodeLineSet m_TwoLineSet;
    NodeLineSet m_ThreeLineSet;
    Handle<CRhythmGameJudgementImage> m_JudgementImageTemplate;
    Handle<Camera> m_MainCamera;
    Handle<CLobbyCharacterController> m_LeftCharacterController;
    Handle<CLobbyCharacterController> m_RightCharacterController;
    Handle<Animator> m_CutSceneAnimator;
    Handle<Node> m_CameraDummy;
    ANIMATION_TYPE m_ePlayAnimation = ANIMATION_TYPE::LOBBY_STAND;

    // Sound.
    Handle<AudioSource> m_MusicAudioSource;
    Handle<AudioSource> m_HitSfxAudioSource;
    std::string m_PerfectHitClip, m_GoodHitClip, m_NormalHitClip, m_BadHitClip;
    std::string m_LongPressPerfectHitClip, m_LongPressGoodHitClip, m_LongPressNormalHitClip, m_LongPressBadHitClip;
    std::string m_LongPressReleasePerfectHitClip, m_LongPressReleaseGoodHitClip, m_LongPressReleaseNormalHitClip,
        m_LongPressReleaseBadHitClip;
    std::string m_LongPressHoldLoopClip;
    std::string m_EntryBgmName = "Rhythm_02";
    std::string m_EntryAmbientName = "Amb_Riverside";

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnAppFocus(bool focused) override;
    void OnAppPause(bool paused) override;

    Routine CoStart();
    void LoadCharts();
    void FitCameraToStage();
    void BindLanes();
    std::vector<NodeLineSet*> LineSets();
    void StartReady();
    void BeginPlay(const CRhythmData* chart);
    void StartMusic();
    void StartPlayFromBlack();
    void ReadLaneKeys();
    Routine CoResult();
    Routine CoSendResult(CRhythmGameResult result, bool countDailyReward);
    void ShowResultState(const CRhythmGameResult& result);
    void ReportContentTasks(RHYTHM_RESULT_GRADE grade) const;
    void CountDailyReward() const;
    void DropSession();
    void LoseFocus();
    void ReturnFromResult();
    Routine CoCutScene();

    // Sound and dancers.
    void PlayEntrySound();
    void StopEntrySound();
    void RefreshAmbientVolume();
    void StopMusic();
    void PauseAllHoldLoops(bool paused);
    void OnNoteJudged(int entryIndex, RHYTHM_JUDGEMENT judgement);
    std::string PlayHitSound(RHYTHM_JUDGEMENT judgement, int entryIndex);
    void UpdateHoldLoopSound(int entryIndex, RHYTHM_JUDGEMENT judgement, const std::string& clip);
    bool TryHandleLongPressAnimation(int entryIndex);
    Handle<AudioSource> HoldLoopSource(int line);
    void LoadCharacters();
    void ReleaseCharacters();
    void PlayCharacterAnimation(ANIMATION_TYPE type);
    /// Both characters strike; kept for a stage that cues it.
    void PlayCharacterHitAnimation() { PlayCharacterAnimation(ANIMATION_TYPE::LOBBY_BEAT_ATTACK_NORMAL); }
    void SnapCharactersToEntryStand();
    void ResetResultCamera();
    void CheckOrphanHold(const Handle<CCharacter>& character, float& timer);
    Routine CoWithoutDancers(bool entry);

    static inline Handle<CRhythmGameScene> s_Instance;

    RHYTHM_GAME_STATE m_State = RHYTHM_GAME_STATE::COMPLETE;
    NodeLineSet* m_ActiveLineSet = nullptr;
    float m_NoteSpeed = 1;
    float m_BaseNoteTravelTime = 1;
    RHYTHM_DIFFICULTY m_SelectedDifficulty = RHYTHM_DIFFICULTY::NORMAL;
    std::optional<CRhythmData> m_CurrentRhythmData;
    double m_MusicLength = 0;
    double m_PausedSongTime = 0;
    Handle<CUIRhythmGame> m_MainUI;
    std::unique_ptr<CRhythmGameSession> m_Session;
    Subscription m_SessionJudged;
    std::vector<Subscription> m_LaneSubscriptions;
    std::optional<CRhythmGameResult> m_Result;
    bool m_IsResultPopupShown = false;
    RoutineHandle m_StateCoroutine;
    bool m_IsResultRunning = false;
    double m_StartDspTime = 0;
    double m_StartRealtime = 0;
    bool m_UseDspClock = false;
    bool m_IsCompleting = false;
    bool m_HasPlayedEntryAnimation = false;
    bool m_IsEntryAnimationPlaying = false;
    bool m_IsTransitionFading = false;
    Rect m_CameraLetterboxRect{0, 0, 1, 1};

    Handle<AudioSource> m_AmbientAudioSource;
    std::vector<Handle<AudioSource>> m_HoldLoopAudioSources;
    std::vector<bool> m_LineIsHolding;
    Handle<CCharacter> m_LeftCharacter;
    Handle<CCharacter> m_RightCharacter;
    float m_LeftOrphanHoldTime = 0;
    float m_RightOrphanHoldTime = 0;

    REFLECT(CRhythmGameScene, m_ResultDelay, m_CutSceneDuration, m_InputOffsetSeconds, m_nDefaultRightCharacterID,
            m_OneLineSet, m_TwoLineSet, m_ThreeLineSet, Optional(m_JudgementImageTemplate), Optional(m_MainCamera),
            Optional(m_LeftCharacterController), Optional(m_RightCharacterController), Optional(m_CutSceneAnimator),
            Optional(m_CameraDummy), m_ePlayAnimation, Optional(m_MusicAudioSource), Optional(m_HitSfxAudioSource),
            m_PerfectHitClip, m_GoodHitClip, m_NormalHitClip, m_BadHitClip, m_LongPressPerfectHitClip,
            m_LongPressGoodHitClip, m_LongPressNormalHitClip, m_LongPressBadHitClip, m_LongPressReleasePerfectHitClip,
            m_LongPressReleaseGoodHitClip, m_LongPressReleaseNormalHitClip, m_LongPressReleaseBadHitClip,
            m_LongPressHoldLoopClip, m_EntryBgmName, m_EntryAmbientName)
};
