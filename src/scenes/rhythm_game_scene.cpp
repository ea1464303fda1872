/*
 * Runs the rhythm stage as a state machine held in m_State: READY, STARTING, PLAYING, PAUSED,
 * RESULT, CUT_SCENE and COMPLETE. BeginPlay builds a judging session from a chart and hands it to
 * the lanes, and the clock starts only in StartMusic, after the fade and the intro. While playing,
 * lane events and keys go into the session, and its judgements come back through OnNoteJudged to
 * the window, the lanes, the sounds and the dancers. When the session is complete, its result is
 * sent to the server and then shown. Fades and routines end later than they begin, so what they
 * call checks m_State again before it acts.
 */
#include "scenes/rhythm_game_scene.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/units/character_battle.h"
#include "data/events/event_game_records.h"
#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/template/clone.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/effect_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/rhythm_game_lanes.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_placement.h"
#include "ui/events/rhythm_game.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using RhythmState = RHYTHM_GAME_STATE;

/// The developer's lane keys, 1 to 5 for lanes 0 to 4; with shift, a flick.
constexpr Key s_LaneKeys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5};

// The clip is scheduled this far ahead on the audio clock, and song time counts from the scheduled
// moment. Right after StartMusic the song time is therefore about -0.1 and reaches 0 as the first
// sample plays.
constexpr double s_MusicLeadSeconds = 0.1;

// The session's present view of the hold. It is compared with m_LineIsHolding, the scene's memory
// of the view before, to tell the start of a hold from its end.
bool IsLongPressHeld(const CRhythmGameSession& session, int entry) { return session.IsNoteHolding(entry); }

/// A stage started without the game's start-up has no bundles: it plays without music, ambience and effects, and
/// cannot leave for the lobby.
bool BundleResourcesReady() { return !CResourceManager::IsNull() && CResourceManager::Instance()->Resources; }

}  // namespace

// ---- Start-up ----

void CRhythmGameScene::OnCreated() {
    s_Instance = this;
    // Done before Start, because CoStart passes the resulting m_CameraLetterboxRect to the window.
    FitCameraToStage();
}

void CRhythmGameScene::OnDestroy() {
    StopAllRoutines();
    StopMusic();
    if (m_AmbientAudioSource) m_AmbientAudioSource->Stop();
    for (NodeLineSet* set : LineSets())
        for (const Handle<CRhythmGameNodeLine>& line : set->m_Lines)
            if (line) line->CancelInput();
    m_LaneSubscriptions.clear();
    DropSession();
    ReleaseCharacters();
    // Only the scene that still owns the slot clears it. If another scene has already taken
    // s_Instance, the dancers chosen for that one are left alone.
    if (s_Instance == this) {
        s_Instance = nullptr;
        EnterLeftCharacterID = EnterRightCharacterID = 0;
    }
}

Handle<Camera> CRhythmGameScene::MainCamera() const { return m_MainCamera ? m_MainCamera : Camera::Main(); }

std::vector<CRhythmGameScene::NodeLineSet*> CRhythmGameScene::LineSets() {
    return {&m_OneLineSet, &m_TwoLineSet, &m_ThreeLineSet};
}

void CRhythmGameScene::Start() { Run(CoStart()); }

Routine CRhythmGameScene::CoStart() {
    // The steps depend on one another: the tables must be loaded before LoadCharts reads them, and
    // the window must exist before StartReady can show anything on it. Without the window no lane
    // is bound and the ready screen is not started.
    COption::Load();
    TableLoader::Instance().LoadAllData();
    LoadCharts();
    co_await NextFrame();
    if (const auto root = CUIRoot::Instance()) root->DirectBlackPanel(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);

    LoadCharacters();
    m_MainUI = CUIManager::Instance().GetUI<CUIRhythmGame>();
    if (!m_MainUI) {
        CDebug::LogError("[CRhythmGameScene] The template of the rhythm game's window CUIRhythmGame was not found.");
    } else {
        BindLanes();
        m_MainUI->ApplyLetterbox(m_CameraLetterboxRect);
        m_MainUI->Open();
        // Passing the field to its own setter rounds and clamps the configured speed and brings
        // the window's speed buttons in line with it.
        SetNoteSpeed(m_NoteSpeed);
        StartReady();
        if (const auto rhythm = CEventGameData_Rhythm::Get(); rhythm && CDebug::IsDebug()) {
            for (const RHYTHM_DIFFICULTY difficulty : {RHYTHM_DIFFICULTY::EASY, RHYTHM_DIFFICULTY::NORMAL,
                                                       RHYTHM_DIFFICULTY::HARD, RHYTHM_DIFFICULTY::EXTREME}) {
                const CRhythmGameBestRecord* best = rhythm->GetBestRecord(difficulty);
                if (!best) continue;
                CDebug::Log(Format("[CRhythmGameScene] (디버그) 최고 기록 - {0}: Score {1}, MaxCombo {2}, Grade {3}",
                                   EnumName(difficulty), best->BestScore, best->MaxCombo,
                                   EnumName(GetResultGrade(best->BestScore))));
            }
        }
    }
    // Reached with or without the window, so a missing template does not leave the loading screen
    // standing.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
}

/// The songs of the rhythm game that runs, from its chart table, by difficulty.
void CRhythmGameScene::LoadCharts() {
    // With no running event the lists keep what they had. A difficulty whose list is empty is
    // still playable: PickChart then returns null and BeginPlay uses the default notes of the
    // rules.
    const auto rhythm = CEventGameData_Rhythm::Get();
    const int eventGameID = rhythm && rhythm->EventGameTemplet() ? rhythm->EventGameTemplet()->ID : 0;
    if (eventGameID == 0) return;
    const auto fill = [&](std::vector<CRhythmData>& list, RHYTHM_DIFFICULTY difficulty) {
        list.clear();
        for (const auto& row : EventGameTables::Instance().GetRhythmChartTempletList(eventGameID, int(difficulty)))
            list.push_back(CRhythmData::FromTemplet(*row));
    };
    fill(m_EasyRhythmDataList, RHYTHM_DIFFICULTY::EASY);
    fill(m_NormalRhythmDataList, RHYTHM_DIFFICULTY::NORMAL);
    fill(m_HardRhythmDataList, RHYTHM_DIFFICULTY::HARD);
    fill(m_ExtremeRhythmDataList, RHYTHM_DIFFICULTY::EXTREME);
}

/// Narrows the camera's band until the three lanes fit across the screen with a margin. A screen wide enough for them
/// keeps the whole view; a narrower one keeps the same height of view and shows it in a band across the middle.
void CRhythmGameScene::FitCameraToStage() {
    const Handle<Camera> camera = MainCamera();
    if (!camera) return;
    const Handle<Node> eye = camera->GetNode();
    // Undoes the camera's rotation, so that a point's offset splits into x to the side and z
    // forward.
    const Quat toCamera = glm::inverse(eye->Rotation());
    // The width of view, in degrees, that the farthest point to the side needs.
    float widest = -1;
    for (const Handle<CRhythmGameNodeLine>& line : m_ThreeLineSet.m_Lines) {
        if (!line) continue;
        for (const Handle<Node>& point : {line->SpawnPoint(), line->HitPoint()}) {
            if (!point) continue;
            // The camera looks along its own z axis.
            const Vec3 local = toCamera * (point->Position() - eye->Position());
            // A point beside or behind the camera has no usable angle, and dividing by a z near
            // zero would blow the result up.
            if (local.z <= 0.01f) continue;
            // The view is symmetric, so the angle to one side is doubled. A point with x 3 and z 3
            // lies 45 degrees to the side and needs a view 90 degrees wide.
            widest = std::max(widest, 2 * std::atan(std::abs(local.x) / local.z) * 180 / std::numbers::pi_v<float>);
        }
    }
    if (widest < 0) return;
    const auto radians = [](float degrees) { return degrees * std::numbers::pi_v<float> / 180; };
    // The cap at 179 keeps the half angle below 90 degrees, where the tangent has no finite value.
    const float required = std::tan(radians(std::min(widest + LANE_FOV_MARGIN_DEG, 179.0f)) / 2);
    const float current = std::tan(radians(camera->FieldOfView) / 2);
    const glm::ivec2 size = Display::Size();
    const float screen = float(size.x) / float(std::max(1, size.y));
    // Half the needed width over half the present height is the aspect ratio that the lanes need.
    // If they need 2.0 and the screen has 1.5, the band gets a height of 1.5 / 2.0 = 0.75 and
    // starts at (1 - 0.75) / 2 = 0.125. A screen that is wide enough leaves the viewport and the
    // rectangle untouched.
    if (required / current <= screen) return;
    const float height = screen / (required / current);
    m_CameraLetterboxRect = Rect{0, (1 - height) / 2, 1, height};
    camera->Viewport = m_CameraLetterboxRect;
}

// Binds the lanes of all three sets once, including the sets not shown. Indices start again at 0
// in each set, so a lane's index is also its place in ActiveLines while its set is the active one.
// Clearing the old subscriptions first keeps a second call from handling each touch twice.
void CRhythmGameScene::BindLanes() {
    m_LaneSubscriptions.clear();
    for (NodeLineSet* set : LineSets()) {
        for (size_t index = 0; index < set->m_Lines.size(); ++index) {
            const Handle<CRhythmGameNodeLine>& line = set->m_Lines[index];
            if (!line) continue;
            line->SetLineIndex(int(index));
            m_LaneSubscriptions.push_back(line->Hit.Subscribe(Guard([this](int lane) { OnClickHit(lane); })));
            m_LaneSubscriptions.push_back(
                line->Released.Subscribe(Guard([this](int lane, bool cancelled) { OnReleaseLine(lane, cancelled); })));
            m_LaneSubscriptions.push_back(line->Flicked.Subscribe(Guard([this](int lane) { OnFlickLine(lane); })));
            if (!m_JudgementImageTemplate) continue;
            const Handle<Node> parent = line->HitPoint() ? line->HitPoint() : Handle<Node>(line->GetNode());
            const Handle<CRhythmGameJudgementImage> image = Clone(m_JudgementImageTemplate, parent);
            // The template's local offset is set again under the new parent, so each lane's image
            // sits at the same offset from its own hit point, or from the lane itself where it has
            // none.
            image->GetNode()->SetLocalPosition(m_JudgementImageTemplate->GetNode()->LocalPosition());
            image->GetNode()->SetName(m_JudgementImageTemplate->GetNode()->Name() + "_" + line->GetNode()->Name());
            line->SetJudgementImage(image);
        }
    }
    if (m_JudgementImageTemplate) m_JudgementImageTemplate->GetNode()->SetActive(false);
}

// Before a set is active the three-lane set stands in. BeginPlay uses this count only without a
// chart, and a restart of such a play keeps its lanes because the active set is still in place
// then.
int CRhythmGameScene::NodeLineCount() const {
    return int(m_ActiveLineSet ? m_ActiveLineSet->m_Lines.size() : m_ThreeLineSet.m_Lines.size());
}

const std::vector<Handle<CRhythmGameNodeLine>>& CRhythmGameScene::ActiveLines() const {
    // The result is a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<Handle<CRhythmGameNodeLine>> none;
    return m_ActiveLineSet ? m_ActiveLineSet->m_Lines : none;
}

const std::vector<CRhythmData>& CRhythmGameScene::GetRhythmDataList(RHYTHM_DIFFICULTY difficulty) const {
    switch (difficulty) {
        case RHYTHM_DIFFICULTY::EASY: return m_EasyRhythmDataList;
        case RHYTHM_DIFFICULTY::HARD: return m_HardRhythmDataList;
        case RHYTHM_DIFFICULTY::EXTREME: return m_ExtremeRhythmDataList;
        default: return m_NormalRhythmDataList;
    }
}

// ---- The clock and the note speed ----

double CRhythmGameScene::GetSongTime() const {
    // Counts from the start stamp of the clock that StartMusic chose. Neither clock stops for a
    // pause, so the value is the song's position only while PLAYING; OnClickPause stores it and
    // OnClickResume moves the stamp.
    return m_UseDspClock ? Audio::Now() - m_StartDspTime : Time::RealNow() - m_StartRealtime;
}

// Rounds to the nearest step first and clamps afterwards, so the limits hold even if they are not
// multiples of the step. With a step of 0.5, for example, 1.3 is 2.6 steps, becomes 3 and gives
// 1.5. The travel time is divided by the speed: at speed 2 a note needs half the base time. A
// change during a play reaches the shown lanes at once.
void CRhythmGameScene::SetNoteSpeed(float speed) {
    const double steps = std::nearbyint(double(speed) / NOTE_SPEED_STEP);
    m_NoteSpeed = std::clamp(float(steps * NOTE_SPEED_STEP), MIN_NOTE_SPEED, MAX_NOTE_SPEED);
    for (const Handle<CRhythmGameNodeLine>& line : ActiveLines())
        if (line) line->SetNoteTravelTime(m_BaseNoteTravelTime / m_NoteSpeed);
    if (m_MainUI)
        m_MainUI->RefreshNoteSpeedUI(m_NoteSpeed, m_NoteSpeed > MIN_NOTE_SPEED + 0.001f,
                                     m_NoteSpeed < MAX_NOTE_SPEED - 0.001f);
}

// ---- The ready screen and the start of a play ----

void CRhythmGameScene::DropSession() {
    // The subscription is to an event inside the session, so it is let go before the session is
    // destroyed. The lanes were given a plain pointer to the session by Setup and do not own it;
    // Update ticks them only while a session exists.
    m_SessionJudged.Reset();
    m_Session.reset();
}

// The common way back to the ready screen: from start-up, a give-up, a closed result, a result
// that could not be sent, and a completion that cannot leave the stage. It clears whatever a play
// leaves behind, so it may be called from any of these states.
void CRhythmGameScene::StartReady() {
    m_StateCoroutine.Stop();
    m_IsResultRunning = false;
    StopMusic();
    DropSession();
    for (NodeLineSet* set : LineSets()) set->SetActive(false);
    m_ActiveLineSet = nullptr;
    m_Result.reset();
    m_IsCompleting = false;
    m_State = RhythmState::READY;
    PlayEntrySound();
    // The entry animation plays once in the scene's life. Until OnEntryAnimationFinished clears
    // the flag, the state is already READY but both play and back are refused; later visits show
    // the ready screen at once.
    if (!m_HasPlayedEntryAnimation) {
        m_HasPlayedEntryAnimation = m_IsEntryAnimationPlaying = true;
        if (m_MainUI) m_MainUI->HideStateUI();
        PlayCharacterAnimation(ANIMATION_TYPE::LOBBY_BEAT_ENTRY);
        Run(CoWithoutDancers(true));
        return;
    }
    if (m_MainUI) m_MainUI->ShowReady();
    SnapCharactersToEntryStand();
}

void CRhythmGameScene::OnEntryAnimationFinished() {
    // Only the first call after the entry animation began has an effect, so a repeated animation
    // event cannot open the ready screen again or ask for the daily reward twice.
    if (!m_IsEntryAnimationPlaying) return;
    m_IsEntryAnimationPlaying = false;
    if (m_State != RhythmState::READY || !m_MainUI) return;
    m_MainUI->ShowReady();
    m_MainUI->ReceiveDailyRewardIfReceivable();
}

void CRhythmGameScene::OnClickPlay(RHYTHM_DIFFICULTY difficulty) {
    if (m_State != RhythmState::READY || m_IsEntryAnimationPlaying || !m_MainUI) return;
    m_SelectedDifficulty = difficulty;
    m_StateCoroutine.Stop();
    // Leaving READY before the fade starts makes a second press during the fade fail the check
    // above. The chart is drawn and the lanes are switched only once the screen is black.
    m_State = RhythmState::STARTING;
    m_MainUI->FadeToBlack(FADE_SECONDS, Guard([this] {
                              if (m_State != RhythmState::STARTING) return;
                              BeginPlay(PickChart(m_SelectedDifficulty));
                              StartPlayFromBlack();
                          }));
}

const CRhythmData* CRhythmGameScene::PickChart(RHYTHM_DIFFICULTY difficulty) const {
    const auto& charts = GetRhythmDataList(difficulty);
    if (charts.empty()) return nullptr;
    // A single chart is returned without a draw, so it does not advance the shared Rules random
    // stream.
    if (charts.size() == 1) return &charts.front();
    return &charts.at(size_t(Random::Rules().Range(0, int(charts.size()))));
}

void CRhythmGameScene::StartPlayFromBlack() {
    if (!m_MainUI) return;
    // The play goes on in a chain: fade in, then the intro, then StartMusic. The state stays
    // STARTING throughout, so the session does not advance and touches are not judged yet.
    m_MainUI->FadeFromBlack(FADE_SECONDS, Guard([this] {
                                if (m_State != RhythmState::STARTING || !m_MainUI) return;
                                m_MainUI->PlayReadyIntro(Guard([this] { StartMusic(); }));
                            }),
                            0);
}

void CRhythmGameScene::BeginPlay(const CRhythmData* chart) {
    // The chart is copied first: it may be the one that is replaced.
    std::optional<CRhythmData> played = chart ? std::optional(*chart) : std::nullopt;
    m_CurrentRhythmData = std::move(played);
    // From here the pointer must refer to the scene's own copy, as the one passed in may have
    // pointed at what was just replaced.
    chart = CurrentRhythmData();
    const int lanes = chart ? chart->LineCount() : std::max(1, NodeLineCount());
    std::vector<CRhythmNoteEntry> notes = chart ? chart->GetEntries(m_Rules) : m_Rules.CreateDefaultEntries(lanes);

    DropSession();
    // The session takes the notes but only a pointer to m_Rules, so the rules must outlive it.
    m_Session = std::make_unique<CRhythmGameSession>(std::move(notes), lanes, &m_Rules);
    m_SessionJudged = m_Session->NoteJudged.Subscribe(
        Guard([this](int entry, RHYTHM_JUDGEMENT judgement) { OnNoteJudged(entry, judgement); }));
    // One flag for each lane of the session, all released. The hold sounds and hold animations
    // check a note's lane against this size and leave out lanes beyond it.
    m_LineIsHolding.assign(size_t(lanes), false);

    m_State = RhythmState::STARTING;
    StopMusic();
    StopEntrySound();

    m_BaseNoteTravelTime = std::max(0.01f, m_Rules.NoteTravelTime());
    // One lane or fewer shows the first set, two the second, and three or more the third. The set
    // must be active before the loop below, which hands its lanes the new session.
    NodeLineSet* shown = lanes <= 1 ? &m_OneLineSet : lanes == 2 ? &m_TwoLineSet : &m_ThreeLineSet;
    for (NodeLineSet* set : LineSets()) set->SetActive(set == shown);
    m_ActiveLineSet = shown;
    for (const Handle<CRhythmGameNodeLine>& line : shown->m_Lines)
        if (line) line->Setup(m_Session.get(), m_Session->Entries(), m_BaseNoteTravelTime / m_NoteSpeed);

    m_MainUI->ShowPlay(*m_Session);
    const Asset<AudioClip> music =
        chart && !chart->Music().empty() ? CSoundManager::GetAudioClip(SOUND_TYPE::BGM, chart->Music()) : nullptr;
    if (music) {
        m_MusicLength = music->Length();
    } else {
        // Without a clip the length is the latest end of any note. The maximum is taken over all
        // of them because a long press can end after a note that starts later: ends at 14.0 and
        // 12.5 give 14.0.
        m_MusicLength = 0;
        for (const CRhythmNoteEntry& note : m_Session->Entries())
            m_MusicLength = std::max(m_MusicLength, note.EndTime());
    }
    m_MainUI->SetMusicInfo(chart, m_SelectedDifficulty, m_MusicLength);
    SnapCharactersToEntryStand();
    PlayCharacterAnimation(m_ePlayAnimation);
}

void CRhythmGameScene::StartMusic() {
    // The intro's callback may arrive after the play was left, and then it must not start the
    // clock.
    if (m_State != RhythmState::STARTING) return;
    m_State = RhythmState::PLAYING;
    StopMusic();
    const CRhythmData* chart = CurrentRhythmData();
    const Asset<AudioClip> music =
        chart && !chart->Music().empty() ? CSoundManager::GetAudioClip(SOUND_TYPE::BGM, chart->Music()) : nullptr;
    if (m_MusicAudioSource && music) {
        m_MusicAudioSource->SetClip(music);
        m_MusicAudioSource->SetLoop(false);
        m_StartDspTime = Audio::Now() + s_MusicLeadSeconds;
        m_MusicAudioSource->PlayScheduled(m_StartDspTime);
        m_UseDspClock = true;
    } else {
        // Without music there is nothing to schedule, so song time starts at 0 on the real-time
        // clock, with no lead.
        m_StartRealtime = Time::RealNow();
        m_UseDspClock = false;
    }
}

// ---- Every frame ----

void CRhythmGameScene::Update() {
    if (m_AmbientAudioSource && m_AmbientAudioSource->IsPlaying()) RefreshAmbientVolume();
    if (m_State == RhythmState::PLAYING && m_Session) {
        // Keys are read before the session advances, so a press of this frame meets the notes as
        // the last frame left them.
        ReadLaneKeys();
        const double songTime = GetSongTime();
        // Judging uses the song time plus the input offset, here and in the input handlers, while
        // the lanes and the music bar use the plain song time. With an offset of -0.05, a touch at
        // 10.00 is judged as 9.95 though the notes are drawn for 10.00. The offset must be the
        // same in all judging calls, or presses and misses would be measured on different scales.
        m_Session->Advance(songTime + m_InputOffsetSeconds);
        if (m_MainUI) {
            m_MainUI->UpdatePlay(*m_Session);
            m_MainUI->UpdateMusicTime(songTime, m_MusicLength);
        }
        for (const Handle<CRhythmGameNodeLine>& line : ActiveLines())
            if (line) line->Tick(songTime);
    }
    // A judged play sends its result once, also when the last note falls just as the player pauses: the result state
    // keeps the judged play for the window, and must not send it again.
    if (m_Session && m_Session->IsComplete() && !m_IsResultRunning) {
        m_IsResultRunning = true;
        m_StateCoroutine = Run(CoResult());
    }
}

void CRhythmGameScene::LateUpdate() {
    // A dancer may loop the hold animation only while some note is held. The timers run just when
    // none is, and any other moment sets them back to 0, so separate short spells do not add up.
    const bool watch = m_State == RhythmState::PLAYING && m_Session && !m_Session->IsAnyNoteHolding();
    if (!watch) {
        m_LeftOrphanHoldTime = m_RightOrphanHoldTime = 0;
        return;
    }
    CheckOrphanHold(m_LeftCharacter, m_LeftOrphanHoldTime);
    CheckOrphanHold(m_RightCharacter, m_RightOrphanHoldTime);
}

void CRhythmGameScene::ReadLaneKeys() {
    const bool shift = Input::IsHeld(Key::Shift);
    for (int lane = 0; lane < int(std::size(s_LaneKeys)); ++lane) {
        if (Input::WentDown(s_LaneKeys[lane])) shift ? OnFlickLine(lane) : OnClickHit(lane);
        // The release is sent with or without shift, so letting go of shift in between cannot
        // leave a lane held.
        if (Input::WentUp(s_LaneKeys[lane])) OnReleaseLine(lane, false);
    }
}

// ---- Inputs ----

void CRhythmGameScene::OnClickHit(int line) {
    if (m_State != RhythmState::PLAYING || !m_Session) return;
    const CRhythmHitResult hit = m_Session->TryHit(line, GetSongTime() + m_InputOffsetSeconds);
    // The start of a hold is passed on by hand, because only finished judgements come through the
    // NoteJudged subscription. One long press can therefore reach OnNoteJudged twice, at its start
    // and at its end.
    if (hit.IsHoldStarted) OnNoteJudged(hit.NoteIndex, hit.Judgement);
}

void CRhythmGameScene::OnFlickLine(int line) {
    if (m_State != RhythmState::PLAYING || !m_Session) return;
    m_Session->TryFlick(line, GetSongTime() + m_InputOffsetSeconds);
}

void CRhythmGameScene::OnReleaseLine(int line, bool cancelled) {
    if (m_State != RhythmState::PLAYING || !m_Session) return;
    // A lost touch has no meaningful moment of lifting, so the hold is cancelled without a time
    // instead of being judged as a release.
    if (cancelled) return m_Session->CancelHold(line);
    m_Session->TryRelease(line, GetSongTime() + m_InputOffsetSeconds);
}

// Gives all the feedback for one judgement, and the order matters. PlayHitSound and
// UpdateHoldLoopSound need m_LineIsHolding as it was before this judgement, and
// TryHandleLongPressAnimation is what updates it, so it comes after them. Moved up, it would hide
// every start and end of a hold from the sounds. The ordinary attack animation is left out for BAD
// and for every long press.
void CRhythmGameScene::OnNoteJudged(int entryIndex, RHYTHM_JUDGEMENT judgement) {
    if (!m_Session) return;
    if (m_MainUI) m_MainUI->ShowJudgement(judgement);
    const int lane = m_Session->Entries().at(size_t(entryIndex)).LineIndex();
    const auto& lines = ActiveLines();
    if (lane >= 0 && lane < int(lines.size()) && lines[size_t(lane)]) lines[size_t(lane)]->ShowJudgement(judgement);
    const std::string clip = PlayHitSound(judgement, entryIndex);
    UpdateHoldLoopSound(entryIndex, judgement, clip);
    const bool longPress = TryHandleLongPressAnimation(entryIndex);
    if (judgement != RHYTHM_JUDGEMENT::BAD && !longPress)
        PlayCharacterAnimation(ANIMATION_TYPE::LOBBY_BEAT_ATTACK_NORMAL);
}

void CRhythmGameScene::OnAppFocus(bool focused) {
    if (!focused) LoseFocus();
}

void CRhythmGameScene::OnAppPause(bool paused) {
    if (paused) LoseFocus();
}

/// The play goes on, but no finger survives: every hold ends as missed.
void CRhythmGameScene::LoseFocus() {
    if (m_State != RhythmState::PLAYING || !m_Session) return;
    // The lanes forget their fingers first. CancelAllHolds is still needed after that for holds
    // begun with the lane keys, which no lane has captured.
    for (const Handle<CRhythmGameNodeLine>& line : ActiveLines())
        if (line) line->CancelInput();
    if (m_Session) m_Session->CancelAllHolds();
}

// ---- Pause, restart, give up ----

void CRhythmGameScene::OnClickPause() {
    if (m_State != RhythmState::PLAYING) return;
    // Read before anything else changes, since both clocks keep running. The state changes before
    // the lanes let go of their fingers, so OnReleaseLine ignores their cancelled releases and the
    // pause itself does not end a hold.
    m_PausedSongTime = GetSongTime();
    m_State = RhythmState::PAUSED;
    if (m_MusicAudioSource) m_MusicAudioSource->Pause();
    PauseAllHoldLoops(true);
    for (const Handle<CRhythmGameNodeLine>& line : ActiveLines())
        if (line) line->CancelInput();
    if (m_MainUI) m_MainUI->ShowPause();
}

void CRhythmGameScene::OnClickResume() {
    if (m_State != RhythmState::PAUSED || m_IsTransitionFading) return;
    // Moves the start stamp so that the song time continues where it stopped. Paused at 30 and
    // resumed when the clock shows 100, the start becomes 70, and 100 - 70 is 30 again.
    if (m_UseDspClock)
        m_StartDspTime = Audio::Now() - m_PausedSongTime;
    else
        m_StartRealtime = Time::RealNow() - m_PausedSongTime;
    m_State = RhythmState::PLAYING;
    if (m_MusicAudioSource) m_MusicAudioSource->UnPause();
    PauseAllHoldLoops(false);
    if (m_MainUI) m_MainUI->HidePause();
}

void CRhythmGameScene::ReturnFromResult() {
    ResetResultCamera();
    if (!CSummonManager::IsNull()) CSummonManager::Instance()->UnSummonAll();
}

void CRhythmGameScene::OnClickRestart() {
    if ((m_State != RhythmState::PAUSED && m_State != RhythmState::RESULT) || m_IsTransitionFading || !m_MainUI) return;
    m_IsTransitionFading = true;
    // Remembers where the restart came from. If the state has changed by the time the screen is
    // black, the restart is given up and the screen only fades in again.
    const RHYTHM_GAME_STATE from = m_State;
    m_MainUI->FadeToBlack(FADE_SECONDS, Guard([this, from] {
                              m_IsTransitionFading = false;
                              if (m_State != from) return m_MainUI->FadeFromBlack(FADE_SECONDS, nullptr, 0);
                              m_MainUI->HidePause();
                              m_StateCoroutine.Stop();
                              // Without clearing this mark Update would not send the result of the
                              // new play.
                              m_IsResultRunning = false;
                              if (from == RhythmState::RESULT) {
                                  ReturnFromResult();
                                  m_Result.reset();
                                  m_IsResultPopupShown = m_IsCompleting = false;
                              }
                              // The same song again: no new draw.
                              std::optional<CRhythmData> chart = m_CurrentRhythmData;
                              BeginPlay(chart ? &*chart : nullptr);
                              m_MainUI->FadeFromBlack(FADE_SECONDS, Guard([this] {
                                                          if (m_State != RhythmState::STARTING || !m_MainUI) return;
                                                          m_MainUI->PlayReadyIntro(Guard([this] { StartMusic(); }));
                                                      }),
                                                      RESULT_CONTINUE_BLACK_HOLD);
                          }));
}

void CRhythmGameScene::OnClickGiveUp() {
    if (m_State != RhythmState::PAUSED || m_IsTransitionFading || !m_MainUI) return;
    m_IsTransitionFading = true;
    m_MainUI->FadeToBlack(FADE_SECONDS, Guard([this] {
                              m_IsTransitionFading = false;
                              if (m_State != RhythmState::PAUSED)
                                  return m_MainUI->FadeFromBlack(FADE_SECONDS, nullptr, 0);
                              // A give-up sends no result: StartReady drops the session before it
                              // can be completed.
                              m_MainUI->HidePause();
                              StartReady();
                              m_MainUI->FadeFromBlack(FADE_SECONDS, nullptr, RESULT_CONTINUE_BLACK_HOLD);
                          }));
}

void CRhythmGameScene::OnClickResult() {
    if (m_State != RhythmState::RESULT || !m_Result || m_IsTransitionFading || !m_MainUI) return;
    m_IsTransitionFading = true;
    m_MainUI->FadeToBlack(FADE_SECONDS, Guard([this] {
                              m_IsTransitionFading = false;
                              // The camera and the summons are put back while the screen is black,
                              // and before StartReady places the dancers for the ready screen.
                              ReturnFromResult();
                              StartReady();
                              m_MainUI->FadeFromBlack(FADE_SECONDS, nullptr, RESULT_CONTINUE_BLACK_HOLD);
                          }));
}

void CRhythmGameScene::OnClickBack() {
    if (m_State != RhythmState::READY || m_IsEntryAnimationPlaying) return;
    CompleteGame();
}

void CRhythmGameScene::OnClickSkipCutScene() {
    if (m_State == RhythmState::CUT_SCENE) CompleteGame();
}

// ---- The result ----

Routine CRhythmGameScene::CoResult() {
    co_await WaitRealSeconds(m_ResultDelay);
    // The session can be dropped during the delay. Then there is nothing to send, and the mark is
    // cleared for the next play.
    if (!m_Session) {
        m_IsResultRunning = false;
        co_return;
    }
    co_await CoSendResult(m_Session->CreateResult(), true);
}

Routine CRhythmGameScene::CoSendResult(CRhythmGameResult result, bool countDailyReward) {
    CWebREQ_EventRhythmComplete request;
    request.Difficulty = int(m_SelectedDifficulty);
    request.Point = result.Score;
    request.Combo = result.MaxCombo;
    const auto answer = co_await CNetwork::Request(request);
    // The play stays judged, so the routine is not started again: only a new play clears the mark.
    m_StateCoroutine = {};
    // Without an answer the result is not shown or counted, and the stage returns to the ready
    // screen. The routine's handle was emptied above because StartReady stops whatever
    // m_StateCoroutine holds, which would be this routine.
    if (!answer) {
        m_IsResultRunning = false;
        StartReady();
        co_return;
    }
    ShowResultState(result);
    if (countDailyReward) CountDailyReward();
}

void CRhythmGameScene::DebugShowResult(RHYTHM_RESULT_GRADE grade) {
    m_StateCoroutine.Stop();
    // A finished session left in place could make Update start a result of its own beside this
    // one.
    DropSession();
    RandomStream& random = Random::Rules();
    const int success = m_Rules.SuccessGradeScore();
    CRhythmGameResult result;
    result.Score = grade == RHYTHM_RESULT_GRADE::PERFECT ? CRhythmGameRules::PERFECT_GRADE_SCORE
                   : grade == RHYTHM_RESULT_GRADE::SUCCESS
                       ? random.Range(success, CRhythmGameRules::PERFECT_GRADE_SCORE)
                       : random.Range(0, success);
    const CRhythmData* chart = PickChart(m_SelectedDifficulty);
    result.TotalNotes = chart ? int(chart->GetEntries(m_Rules).size()) : m_Rules.DefaultNoteCount();
    // Reads the score as a percentage of the notes: 80 points with 50 notes give a combo of 40,
    // with fractions cut off. The grade is then worked out again from the score, as for a real
    // play. The result goes through the real request, only without the daily reward.
    result.MaxCombo = result.Score * result.TotalNotes / 100;
    result.Grade = m_Rules.GetResultGrade(result.Score);
    m_StateCoroutine = Run(CoSendResult(result, false));
}

// Enters the result state but opens no popup yet. The dancers' result animation comes first, and
// its end calls OnResultAnimationFinished. m_Result is kept for the popup, the cut scene and
// CompleteGame.
void CRhythmGameScene::ShowResultState(const CRhythmGameResult& result) {
    ReportContentTasks(result.Grade);
    m_Result = result;
    m_State = RhythmState::RESULT;
    m_IsResultPopupShown = false;
    if (m_MainUI) {
        m_MainUI->HidePause();
        m_MainUI->HideStateUI();
    }
    StopMusic();
    PlayEntrySound();
    for (NodeLineSet* set : LineSets()) set->SetActive(false);
    const ANIMATION_TYPE animation =
        result.Grade == RHYTHM_RESULT_GRADE::PERFECT   ? ANIMATION_TYPE::LOBBY_BEAT_RESULT_PERFECT
        : result.Grade == RHYTHM_RESULT_GRADE::SUCCESS ? ANIMATION_TYPE::LOBBY_BEAT_RESULT_SUCCESS
                                                       : ANIMATION_TYPE::LOBBY_BEAT_RESULT_FAIL;
    PlayCharacterAnimation(animation);
    Run(CoWithoutDancers(false));
}

void CRhythmGameScene::ReportContentTasks(RHYTHM_RESULT_GRADE grade) const {
    CTaskContents contents;
    // Every result counts as one play, whatever its grade. A perfect grade adds the task of its
    // difficulty, and EXTREME has none here.
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_MINIGAME_PLAY_COUNT] = 1;
    if (grade == RHYTHM_RESULT_GRADE::PERFECT) {
        switch (m_SelectedDifficulty) {
            case RHYTHM_DIFFICULTY::EASY: contents.CustomTask[CONTENT_TASK_TYPE::CTT_MINIGAME_PERFECT_EASY] = 1; break;
            case RHYTHM_DIFFICULTY::NORMAL:
                contents.CustomTask[CONTENT_TASK_TYPE::CTT_MINIGAME_PERFECT_NORMAL] = 1;
                break;
            case RHYTHM_DIFFICULTY::HARD: contents.CustomTask[CONTENT_TASK_TYPE::CTT_MINIGAME_PERFECT_HARD] = 1; break;
            default: break;
        }
    }
    CContentTaskManager::Instance().ProcessMission(contents);
}

void CRhythmGameScene::CountDailyReward() const {
    int count = 0;
    if (CPlayer::TryReceiveRhythmGameDailyReward(count))
        CDebug::Log(Format("[CRhythmGameScene] (임시) 일일 보상 수령 대상 - {0}/{1}회차", count,
                           CPlayer::RHYTHM_GAME_DAILY_REWARD_MAX_COUNT));
    else
        CDebug::Log("[CRhythmGameScene] (임시) 오늘 일일 보상은 모두 받음");
}

void CRhythmGameScene::OnResultAnimationFinished() {
    // The popup flag lets only the first animation end through, so two dancers ending their
    // animations cannot open the popup or ask for the reward twice.
    if (m_State != RhythmState::RESULT || !m_Result || m_IsResultPopupShown || !m_MainUI) return;
    m_IsResultPopupShown = true;
    m_MainUI->ShowResult(&*m_Result, m_SelectedDifficulty);
    m_MainUI->ReceiveDailyRewardIfReceivable();
}

void CRhythmGameScene::ShowCutScene() {
    if (!m_Result || !m_MainUI) return;
    m_State = RhythmState::CUT_SCENE;
    m_MainUI->ShowCutScene(m_Result->Grade);
    // The cut scene plays the grade's own trigger, where its animator has one.
    if (m_CutSceneAnimator && m_CutSceneAnimator->Controller()) {
        const int trigger = AnimatorHash(EnumName(m_Result->Grade));
        const auto& controller = *m_CutSceneAnimator->Controller();
        const int index = controller.FindParameter(trigger);
        // The grade's name is used as the trigger's name. An animator without that parameter, or
        // with one of another type, is left as it is, and the cut scene still ends by its timer.
        if (index >= 0 && controller.Parameters[size_t(index)].Type == AnimatorParameterType::Trigger)
            m_CutSceneAnimator->SetTrigger(trigger);
    }
    // Stopping the earlier routine first means a repeated call starts the waiting time again and
    // leaves no second timer behind.
    m_StateCoroutine.Stop();
    m_StateCoroutine = Run(CoCutScene());
}

Routine CRhythmGameScene::CoCutScene() {
    co_await WaitRealSeconds(m_CutSceneDuration);
    CompleteGame();
}

void CRhythmGameScene::CompleteGame() {
    // The cut scene's timer, the skip button and the back button all end here, and the first one
    // wins. On the way to the lobby the mark stays set, so later calls do nothing.
    if (m_IsCompleting) return;
    m_IsCompleting = true;
    m_State = RhythmState::COMPLETE;
    StopMusic();
    StopEntrySound();
    // Listeners get null when the player leaves from the ready screen without a result. The
    // pointer leads into m_Result, which StartReady clears, so a listener must copy what it wants
    // to keep.
    GameCompleted.Invoke(m_Result ? &*m_Result : nullptr);
    if (BundleResourcesReady()) return CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
    CDebug::LogWarning(
        "[CRhythmGameScene] Resources not initialized (restart in scene instead). 인트로부터 부팅해서 테스트해주세요.");
    m_IsCompleting = false;
    StartReady();
}

// ---- Sound ----

void CRhythmGameScene::PlayEntrySound() {
    const Handle<CSoundManager> sound = CSoundManager::Instance();
    if (!sound || !BundleResourcesReady()) return;
    if (!m_EntryBgmName.empty()) sound->PlayBGM(std::string_view(m_EntryBgmName));
    if (m_EntryAmbientName.empty()) return;
    // The source is made on first use and kept, so later visits reuse it.
    if (!m_AmbientAudioSource) {
        m_AmbientAudioSource = GetNode()->AddComponent<AudioSource>();
        m_AmbientAudioSource->PlayOnEnable = false;
    }
    // The same ambience already playing is left running, so going from the result to the ready
    // screen does not start it from the beginning.
    if (m_AmbientAudioSource->IsPlaying() && m_AmbientAudioSource->Clip() &&
        m_AmbientAudioSource->Clip()->Name() == m_EntryAmbientName)
        return;
    const Asset<AudioClip> clip = CSoundManager::GetAudioClip(SOUND_TYPE::AMBIENT, m_EntryAmbientName);
    if (!clip) return;
    m_AmbientAudioSource->SetClip(clip);
    m_AmbientAudioSource->SetLoop(true);
    RefreshAmbientVolume();
    m_AmbientAudioSource->Play();
}

void CRhythmGameScene::StopEntrySound() {
    if (const Handle<CSoundManager> sound = CSoundManager::Instance(); sound && BundleResourcesReady())
        sound->StopBGM();
    if (m_AmbientAudioSource) m_AmbientAudioSource->Stop();
}

void CRhythmGameScene::RefreshAmbientVolume() {
    // The ambience has a source of its own and follows the BGM volume. Update calls this every
    // frame while it plays, so a changed volume setting is heard at once.
    if (m_AmbientAudioSource) m_AmbientAudioSource->Volume = CSoundManager::GetVolume(SOUND_TYPE::BGM);
}

void CRhythmGameScene::StopMusic() {
    if (m_MusicAudioSource) m_MusicAudioSource->Stop();
    // Hold loops belong to the play as much as its music does, and left alone they would go on
    // sounding. The sources stay in the list for the next play.
    for (const Handle<AudioSource>& source : m_HoldLoopAudioSources)
        if (source) source->Stop();
}

void CRhythmGameScene::PauseAllHoldLoops(bool paused) {
    for (const Handle<AudioSource>& source : m_HoldLoopAudioSources) {
        if (!source) continue;
        paused ? source->Pause() : source->UnPause();
    }
}

// Plays the sound of a judgement and returns its clip's name, which UpdateHoldLoopSound may repeat
// as the hold's loop. Names fall back in steps: the release sound when a hold ends, then the long
// press sound, then the plain one. An empty name in one step just leads to the next.
std::string CRhythmGameScene::PlayHitSound(RHYTHM_JUDGEMENT judgement, int entryIndex) {
    if (judgement == RHYTHM_JUDGEMENT::NONE || !m_Session) return {};
    const CRhythmNoteEntry& note = m_Session->Entries().at(size_t(entryIndex));
    const auto pick = [&](const std::string& perfect, const std::string& good, const std::string& normal,
                          const std::string& bad) -> const std::string& {
        switch (judgement) {
            case RHYTHM_JUDGEMENT::PERFECT: return perfect;
            case RHYTHM_JUDGEMENT::GOOD: return good;
            case RHYTHM_JUDGEMENT::NORMAL: return normal;
            default: return bad;
        }
    };
    const int lane = note.LineIndex();
    // A hold ends with this judgement when the scene still remembers the lane as held but the
    // session no longer holds the note. At the start of a hold it is the other way round, and a
    // long press that was never held matches neither.
    const bool endsHold = note.IsLongPress() && !IsLongPressHeld(*m_Session, entryIndex) && lane >= 0 &&
                          lane < int(m_LineIsHolding.size()) && m_LineIsHolding[size_t(lane)];
    std::string clip;
    if (endsHold)
        clip = pick(m_LongPressReleasePerfectHitClip, m_LongPressReleaseGoodHitClip, m_LongPressReleaseNormalHitClip,
                    m_LongPressReleaseBadHitClip);
    if (clip.empty() && note.IsLongPress())
        clip = pick(m_LongPressPerfectHitClip, m_LongPressGoodHitClip, m_LongPressNormalHitClip, m_LongPressBadHitClip);
    if (clip.empty()) clip = pick(m_PerfectHitClip, m_GoodHitClip, m_NormalHitClip, m_BadHitClip);
    if (!clip.empty() && m_HitSfxAudioSource)
        if (const Asset<AudioClip> sound = CSoundManager::GetAudioClip(SOUND_TYPE::EFFECT, clip))
            m_HitSfxAudioSource->PlayOneShot(sound);
    return clip;
}

Handle<AudioSource> CRhythmGameScene::HoldLoopSource(int line) {
    // Fills the list up to the lane so that a source's place is its lane's index: asking for lane
    // 2 in an empty list makes the sources 0, 1 and 2. The caller has already made sure that the
    // index is not negative.
    while (int(m_HoldLoopAudioSources.size()) <= line) {
        const Handle<AudioSource> source = GetNode()->AddComponent<AudioSource>();
        source->PlayOnEnable = false;
        if (m_HitSfxAudioSource) source->CopySettings(*m_HitSfxAudioSource);
        m_HoldLoopAudioSources.push_back(source);
    }
    return m_HoldLoopAudioSources[size_t(line)];
}

void CRhythmGameScene::UpdateHoldLoopSound(int entryIndex, RHYTHM_JUDGEMENT judgement, const std::string& clip) {
    const CRhythmNoteEntry& note = m_Session->Entries().at(size_t(entryIndex));
    const int lane = note.LineIndex();
    if (!note.IsLongPress() || lane < 0 || lane >= int(m_LineIsHolding.size())) return;
    const bool held = IsLongPressHeld(*m_Session, entryIndex);
    // Only a PERFECT start gets a loop, and only while the lane is not yet marked as held.
    if (held && judgement == RHYTHM_JUDGEMENT::PERFECT && !m_LineIsHolding[size_t(lane)]) {
        const bool ownLoop = !m_LongPressHoldLoopClip.empty();
        const Asset<AudioClip> loop =
            CSoundManager::GetAudioClip(SOUND_TYPE::EFFECT, ownLoop ? m_LongPressHoldLoopClip : clip);
        if (!loop) return;
        const Handle<AudioSource> source = HoldLoopSource(lane);
        source->Stop();
        source->SetClip(loop);
        source->SetLoop(true);
        // Without a loop of its own, the start's sound repeats once it has played.
        ownLoop ? source->Play() : source->PlayDelayed(loop->Length());
        return;
    }
    // The sources are made when a lane first needs a loop, so the list may be shorter than the
    // number of lanes.
    if (!held && m_LineIsHolding[size_t(lane)] && lane < int(m_HoldLoopAudioSources.size()))
        if (const Handle<AudioSource> source = m_HoldLoopAudioSources[size_t(lane)]) source->Stop();
}

// Returns true for every long press, also when no animation changes, so that the caller does not
// play the tap's attack over it. The dancers share one hold for all lanes: with lanes 0 and 2
// held, the first start plays the hold and only the last end plays the release.
bool CRhythmGameScene::TryHandleLongPressAnimation(int entryIndex) {
    const CRhythmNoteEntry& note = m_Session->Entries().at(size_t(entryIndex));
    if (!note.IsLongPress()) return false;
    const int lane = note.LineIndex();
    if (lane < 0 || lane >= int(m_LineIsHolding.size())) return true;
    const auto anyHolding = [&] { return std::ranges::any_of(m_LineIsHolding, [](bool each) { return each; }); };
    if (IsLongPressHeld(*m_Session, entryIndex)) {
        if (m_LineIsHolding[size_t(lane)]) return true;
        // Must be read before this lane's flag is set, or the lane would count itself and the hold
        // animation would never start.
        const bool before = anyHolding();
        m_LineIsHolding[size_t(lane)] = true;
        if (!before) PlayCharacterAnimation(ANIMATION_TYPE::LOBBY_BEAT_ATTACK_HOLD);
        return true;
    }
    if (m_LineIsHolding[size_t(lane)]) {
        m_LineIsHolding[size_t(lane)] = false;
        if (!anyHolding()) PlayCharacterAnimation(ANIMATION_TYPE::LOBBY_BEAT_ATTACK_HOLD_RELEASE);
    }
    return true;
}

void CRhythmGameScene::PlayEffectAtScreenPoint(const std::string& name, Vec2 screenPoint) {
    if (name.empty() || !BundleResourcesReady() || CEffectManager::IsNull()) return;
    const Handle<Camera> camera = MainCamera();
    if (!camera) return;
    float depth = 0;
    const auto& lines = m_ActiveLineSet ? m_ActiveLineSet->m_Lines : m_ThreeLineSet.m_Lines;
    for (const Handle<CRhythmGameNodeLine>& line : lines) {
        if (!line || !line->HitPoint()) continue;
        // The distance along the camera's view direction, not the straight distance, is the depth
        // that puts the effect level with the hit points. The first lane that has a hit point
        // decides.
        depth = glm::dot(line->HitPoint()->Position() - camera->GetNode()->Position(),
                         camera->GetNode()->Rotation() * Vec3(0, 0, 1));
        break;
    }
    // With no hit point found, or one in front of the near plane, the effect would not be visible,
    // so a depth inside the view is used.
    if (depth <= camera->NearClip) depth = camera->NearClip + 10;
    CEffectManager::Instance()->Play(name, camera->ScreenToWorldPoint(Vec3(screenPoint, depth)), 1);
}

// ---- The dancers ----

void CRhythmGameScene::LoadCharacters() {
    if (!m_LeftCharacterController) return CDebug::LogWarning("[CRhythmGameScene] LeftCharacterController is null.");
    // An id below 1 means that no dancer was chosen, and the default takes its place. The left
    // dancer is loaded first, and a failure there returns before the right one is tried.
    const int left = EnterLeftCharacterID >= 1 ? EnterLeftCharacterID : DEFAULT_LEFT_CHARACTER_ID;
    if (StagePlacement::CanShow(left))
        m_LeftCharacterController->LoadCharacterByID(left, ANIMATION_TYPE::LOBBY_STAND, false);
    m_LeftCharacter = m_LeftCharacterController->Character();
    if (!m_LeftCharacter)
        return CDebug::LogWarning(
            Format("[CRhythmGameScene] Failed to load left CCharacterBattle. CharacterID: {0}", left));
    m_LeftCharacter->ColliderEnable(false);
    const int right = EnterRightCharacterID >= 1 ? EnterRightCharacterID : m_nDefaultRightCharacterID;
    // The right dancer is optional, so its absence brings no warning.
    if (right <= 0 || !m_RightCharacterController || !StagePlacement::CanShow(right)) return;
    m_RightCharacterController->LoadCharacterByID(right, ANIMATION_TYPE::LOBBY_STAND, false);
    m_RightCharacter = m_RightCharacterController->Character();
    if (m_RightCharacter) m_RightCharacter->ColliderEnable(false);
}

void CRhythmGameScene::ReleaseCharacters() {
    for (const Handle<CLobbyCharacterController>& controller : {m_LeftCharacterController, m_RightCharacterController})
        if (controller && controller->IsCharacter()) controller->RemoveCharacter();
    m_LeftCharacter = m_RightCharacter = nullptr;
}

void CRhythmGameScene::PlayCharacterAnimation(ANIMATION_TYPE type) {
    for (const Handle<CLobbyCharacterController>& controller : {m_LeftCharacterController, m_RightCharacterController})
        if (controller && controller->IsCharacter()) controller->PlayAnimation(type);
}

void CRhythmGameScene::SnapCharactersToEntryStand() {
    for (const Handle<CLobbyCharacterController>& controller : {m_LeftCharacterController, m_RightCharacterController})
        if (controller && controller->IsCharacter()) controller->PlayAnimation(BEAT_ENTRY_STAND_STATE_NAME);
}

void CRhythmGameScene::ResetResultCamera() {
    // The left dancer is preferred and the right one stands in. The event exists only on
    // CCharacterBattle, so a character of another type, or none, leaves the camera as it is.
    const Handle<CCharacter> character = m_LeftCharacter ? m_LeftCharacter : m_RightCharacter;
    if (auto* dancer = dynamic_cast<CCharacterBattle*>(character.Get()))
        dancer->EventCameraByType(SKILL_FOCUS_TYPE::LOBBY, 0, Vec3(0));
}

void CRhythmGameScene::PutCameraOnMount() {
    const Handle<Camera> camera = MainCamera();
    if (!camera || !m_CameraDummy) return;
    // The stage's own framing: the camera back on its mount, with the stage's narrow field.
    camera->GetNode()->SetParent(m_CameraDummy, false);
    // The local pose is relative to the parent, so it is cleared after the camera is attached; the
    // camera then looks exactly as its mount does.
    camera->GetNode()->SetLocalPosition(Vec3(0));
    camera->GetNode()->SetLocalRotation(Quat(1, 0, 0, 0));
    camera->FieldOfView = RESULT_CAMERA_FOV;
}

// Frees a dancer left in the hold loop though no note is held. The loop must last without a break
// for ORPHAN_HOLD_RELEASE_DELAY, so an ordinary release has time to take effect by itself. A
// transition counts as not looping.
void CRhythmGameScene::CheckOrphanHold(const Handle<CCharacter>& character, float& timer) {
    const Handle<Animator> animator = character ? character->Animator() : nullptr;
    const bool looping = animator && animator->IsActiveAndEnabled() && animator->Controller() &&
                         !animator->IsInTransition() && animator->CurrentState().IsName("Beat_Attack_Hold_Loop");
    if (!looping) {
        timer = 0;
        return;
    }
    timer += Time::UnscaledDelta();
    if (timer < ORPHAN_HOLD_RELEASE_DELAY) return;
    // Triggers still waiting are cleared first, since one could pull the animator back into the
    // hold after the release. The timer needs no reset here: once the state has changed, the next
    // check sets it to 0.
    animator->ResetTrigger("BeatAttackHold");
    animator->ResetTrigger("BeatAttackHoldRelease");
    animator->Play("Beat_Attack_Hold_Release", 0.0f);
}

/// The dancers' own animation events end their entry and result. A stage without a dancer has nobody to tell it, so
/// its screen goes on by itself.
Routine CRhythmGameScene::CoWithoutDancers(bool entry) {
    // Waits a frame so that the caller has finished setting its state before the end is reported.
    // With even one dancer present, that dancer's animation event is left to do it.
    co_await NextFrame();
    if (m_LeftCharacter || m_RightCharacter) co_return;
    entry ? OnEntryAnimationFinished() : OnResultAnimationFinished();
}
