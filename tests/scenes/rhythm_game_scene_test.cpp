#include "scenes/rhythm_game_scene.h"
#include "battle/units/character_battle.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "features/events/event_game_messages.h"
#include "presentation/character/character.h"
#include "scenes/loading_scene.h"
#include "scenes/rhythm_game_lanes.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/events/rhythm_game.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace {

using RhythmState = RHYTHM_GAME_STATE;

/// One input of a scripted player: at a song time, a press, a flick or a lift on a lane.
struct ScriptedInput {
    double time;
    int lane;
    enum { Press, Flick, Lift } kind;
};

class RhythmGameScene : public OnlineUITest {
protected:
    Handle<CRhythmGameScene> Enter() {
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        CSceneManager::Instance().LoadScene(SCENE_TYPE::RHYTHM_GAME);
        EXPECT_TRUE(StepUntilReally([] {
            const auto scene = CRhythmGameScene::Instance();
            return scene && scene->State() == RhythmState::READY && !scene->IsEntryAnimationPlaying() &&
                   !CLoadingScene::Instance();
        })) << "the stage did not come up on its ready screen";
        return CRhythmGameScene::Instance();
    }

    /// Starts a song of the difficulty and waits for its first beat.
    void Start(const Handle<CRhythmGameScene>& scene, RHYTHM_DIFFICULTY difficulty) {
        scene->OnClickPlay(difficulty);
        EXPECT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::PLAYING; }));
    }

    /// Presses where each note asks for it, a frame after its time at worst: taps are pressed and lifted, flicks
    /// flicked, holds pressed at their time and lifted at their end.
    static std::vector<ScriptedInput> OnTheBeat(const CRhythmGameSession& session) {
        std::vector<ScriptedInput> inputs;
        for (const CRhythmNoteEntry& note : session.Entries()) {
            const int lane = note.LineIndex();
            if (note.ItemType() == NODE_ITEM_TYPE::FLICK) {
                inputs.push_back({note.Time(), lane, ScriptedInput::Flick});
                continue;
            }
            inputs.push_back({note.Time(), lane, ScriptedInput::Press});
            inputs.push_back({note.IsLongPress() ? note.EndTime() : note.Time() + 0.05, lane, ScriptedInput::Lift});
        }
        std::ranges::stable_sort(inputs, {}, &ScriptedInput::time);
        return inputs;
    }

    void Play(const Handle<CRhythmGameScene>& scene, const std::vector<ScriptedInput>& inputs) {
        for (const ScriptedInput& input : inputs) {
            ASSERT_TRUE(StepUntilReally([&] { return scene->GetSongTime() >= input.time; }));
            switch (input.kind) {
                case ScriptedInput::Press: scene->OnClickHit(input.lane); break;
                case ScriptedInput::Flick: scene->OnFlickLine(input.lane); break;
                case ScriptedInput::Lift: scene->OnReleaseLine(input.lane, false); break;
            }
        }
    }

    /// What the server keeps of a difficulty, and the plays it has counted, as the event information reports them.
    std::tuple<int, int, int> Recorded(RHYTHM_DIFFICULTY difficulty) {
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        const auto rhythm = CEventGameData_Rhythm::Get();
        if (!rhythm) return {-2, -2, -2};
        const CRhythmGameBestRecord* best = rhythm->GetBestRecord(difficulty);
        return {best ? best->BestScore : -1, best ? best->MaxCombo : -1, rhythm->PlayCount()};
    }
};

/// A difficulty, and the lanes its song has: one; two of three songs drawn at random; three with flicks, overlapping
/// holds and a long run; and the rules' own notes for a chart without any.
struct Song {
    RHYTHM_DIFFICULTY difficulty;
    int lanes;
};

class RhythmGameSongs : public RhythmGameScene, public testing::WithParamInterface<Song> {};

TEST_P(RhythmGameSongs, PlayedOnTheBeatScorePerfectAndTheServerKeepsItOnce) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    Start(scene, GetParam().difficulty);
    ASSERT_TRUE(scene->Session());
    EXPECT_EQ(scene->Session()->LineCount(), GetParam().lanes);
    EXPECT_EQ(int(scene->ActiveLines().size()), std::min(GetParam().lanes, 3));
    const int notes = scene->Session()->NoteCount();
    Play(scene, OnTheBeat(*scene->Session()));
    ASSERT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::RESULT; }));
    ASSERT_TRUE(scene->GameResult());
    EXPECT_EQ(scene->GameResult()->Score, 100);
    EXPECT_EQ(scene->GameResult()->MaxCombo, notes);
    EXPECT_EQ(scene->GameResult()->Grade, RHYTHM_RESULT_GRADE::PERFECT);

    // The result stays on screen while the server hears of the play only once.
    const double shown = Time::RealNow();
    ASSERT_TRUE(StepUntilReally([&] { return Time::RealNow() - shown > 5; }));
    EXPECT_EQ(scene->State(), RhythmState::RESULT);
    EXPECT_EQ(Recorded(GetParam().difficulty), std::tuple(100, notes, 1));
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, RhythmGameSongs,
                         testing::Values(Song{RHYTHM_DIFFICULTY::EASY, 1}, Song{RHYTHM_DIFFICULTY::NORMAL, 2},
                                         Song{RHYTHM_DIFFICULTY::HARD, 3}, Song{RHYTHM_DIFFICULTY::EXTREME, 3}),
                         [](const auto& info) { return EnumName(info.param.difficulty); });

TEST_F(RhythmGameScene, APlayerWhoMissesEveryNoteFailsAndAPauseStopsTheSongClock) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<Camera> camera = scene->MainCamera();
    ASSERT_TRUE(camera);
    const Vec3 framedAt = camera->GetNode()->Position();
    const float framedWith = camera->FieldOfView;
    Start(scene, RHYTHM_DIFFICULTY::EASY);
    // Paused for two seconds of real time, the song takes up where it stopped.
    ASSERT_TRUE(StepUntilReally([&] { return scene->GetSongTime() >= 1; }));
    scene->OnClickPause();
    EXPECT_EQ(scene->State(), RhythmState::PAUSED);
    const double paused = scene->GetSongTime();
    const double since = Time::RealNow();
    ASSERT_TRUE(StepUntilReally([&] { return Time::RealNow() - since >= 2; }));
    scene->OnClickResume();
    EXPECT_EQ(scene->State(), RhythmState::PLAYING);
    EXPECT_NEAR(scene->GetSongTime(), paused, 0.02);

    // A press between two notes is too early for the next one and judges nothing.
    scene->OnClickHit(0);
    ASSERT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::RESULT; }));
    ASSERT_TRUE(scene->GameResult());
    EXPECT_EQ(scene->GameResult()->Score, 0);
    EXPECT_EQ(scene->GameResult()->BadCount, scene->GameResult()->TotalNotes);
    EXPECT_EQ(scene->GameResult()->Grade, RHYTHM_RESULT_GRADE::FAIL);
    EXPECT_EQ(Recorded(RHYTHM_DIFFICULTY::EASY), std::tuple(0, 0, 1));

    // Back on the difficulty screen, the stage is framed as it was before the song, dancers and all, whatever framed
    // the result.
    camera->GetNode()->SetPosition(framedAt + Vec3(3, 0, 0));
    camera->FieldOfView = 35;
    ASSERT_TRUE(StepUntilReally([&] {
        scene->OnClickResult();
        return scene->State() == RhythmState::READY;
    }));
    EXPECT_LT(glm::distance(camera->GetNode()->Position(), framedAt), 0.01f);
    EXPECT_EQ(camera->FieldOfView, framedWith);
}

/// The stage on a screen of the size given.
class RhythmGameScreens : public RhythmGameScene, public testing::WithParamInterface<glm::ivec2> {
protected:
    RhythmGameScreens() { Display::Resize(GetParam()); }
    ~RhythmGameScreens() override { Display::Resize({1280, 720}); }
};

TEST_P(RhythmGameScreens, BothDancersStayInFrameOnANarrowScreenAndAWideOneKeepsItsFraming) {
    const glm::ivec2 size = GetParam();
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<Camera> camera = scene->MainCamera();
    ASSERT_TRUE(camera);
    if (size.x * 9 == size.y * 16) EXPECT_EQ(scene->CameraLetterboxRect(), (Rect{0, 0, 1, 1})) << "16:9 keeps its view";

    // Every side of both dancers, standing as they do on the ready screen, lies across the screen.
    for (const Handle<CCharacter>& dancer : {scene->LeftCharacter(), scene->RightCharacter()}) {
        ASSERT_TRUE(dancer);
        for (const Handle<Renderer>& part : dancer->GetNode()->GetComponentsInChildren<Renderer>()) {
            const Bounds box = part->WorldBounds();
            for (const float x : {box.Min().x, box.Max().x}) {
                const Vec3 shown = camera->WorldToScreenPoint(Vec3(x, box.center.y, box.center.z));
                EXPECT_GE(shown.x, 0);
                EXPECT_LE(shown.x, float(size.x));
            }
        }
    }

    // The band and the fills above and below it share the screen's height without overlapping.
    const Handle<CUIRhythmGame> window = Ui().GetUI<CUIRhythmGame>();
    ASSERT_TRUE(window);
    float covered = 0;
    for (const char* name : {"Letterbox", "LetterboxTop", "LetterboxBottom"}) {
        const Handle<Node> part = window->GetNode()->FindByName(name);
        ASSERT_TRUE(part) << name;
        if (part->IsActive()) covered += RectTransform::Of(part)->ScreenRect().height;
    }
    EXPECT_NEAR(covered, float(size.y), 1);
}

INSTANTIATE_TEST_SUITE_P(EachShape, RhythmGameScreens,
                         testing::Values(glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST_F(RhythmGameScene, APlayDrawsEachOfItsDifficultysChartsAlikeAndASingleOneAlways) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->GetRhythmDataList(RHYTHM_DIFFICULTY::NORMAL).size(), 3u);
    std::map<std::string, int> drawn;
    for (int draw = 0; draw < 300; ++draw) ++drawn[scene->PickChart(RHYTHM_DIFFICULTY::NORMAL)->MusicTitle()];
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [title, times] : drawn) EXPECT_GT(times, 70) << title;
    const CRhythmData* easy = &scene->GetRhythmDataList(RHYTHM_DIFFICULTY::EASY).at(0);
    EXPECT_EQ(scene->PickChart(RHYTHM_DIFFICULTY::EASY), easy);
}

// The hard song opens with a tap at 2.0 s, a flick at 2.5 s, a hold on lane 2 from 3.0 s to 4.5 s and one on lane 0
// from 3.5 s to 4.2 s. The stage has no loop of its own for a hold, so a hold started perfect repeats its start's
// sound.
TEST_F(RhythmGameScene, EachJudgementSoundsItsKindAndAPerfectHoldLoopsItsStartUntilItsRelease) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    Start(scene, RHYTHM_DIFFICULTY::HARD);
    const Handle<AudioSource> hits = scene->m_HitSfxAudioSource;
    ASSERT_TRUE(hits);
    const auto sounded = [&] {
        const auto shot = hits->LastOneShot();
        return shot && shot->Clip ? shot->Clip->Name() : std::string("(nothing)");
    };
    const auto until = [&](double time) { ASSERT_TRUE(StepUntilReally([&] { return scene->GetSongTime() >= time; })); };
    // The tap left alone is missed with the plain miss.
    until(2.45);
    EXPECT_EQ(sounded(), scene->m_BadHitClip);

    until(3.0);
    scene->OnClickHit(2);
    EXPECT_EQ(sounded(), scene->m_LongPressPerfectHitClip);
    const auto loops = [&] {
        std::vector<Handle<AudioSource>> found;
        for (const Handle<AudioSource>& source : scene->GetNode()->GetComponents<AudioSource>())
            if (source != hits && source->Loop() && source->Clip() &&
                source->Clip()->Name() == scene->m_LongPressPerfectHitClip)
                found.push_back(source);
        return found;
    };
    ASSERT_EQ(loops().size(), 1u);
    const Handle<AudioSource> loop = loops().front();
    until(3.6);
    EXPECT_TRUE(loop->IsPlaying()) << "after the start's own length";

    // The hold on lane 0 is never pressed: a long press missed has no miss of its own here, so the plain one plays.
    until(3.95);
    EXPECT_EQ(sounded(), scene->m_BadHitClip);
    EXPECT_TRUE(loop->IsPlaying());

    until(4.5);
    scene->OnReleaseLine(2, false);
    EXPECT_EQ(sounded(), scene->m_LongPressReleasePerfectHitClip);
    EXPECT_FALSE(loop->IsPlaying());
}

// A held note keeps the dancers in their hold until it is let go, also through a hold missed on another lane; a dancer
// found in its hold with nothing held is sent to the release once it has stood there a fifth of a second.
TEST_F(RhythmGameScene, TheDancersHoldWhileANoteIsHeldAndAHoldLeftOverIsReleased) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CCharacter> dancer = scene->LeftCharacter();
    ASSERT_TRUE(dancer && dancer->Animator());
    const Handle<Animator> animator = dancer->Animator();
    const auto in = [&](const char* state) { return animator->CurrentState().IsName(AnimatorId(state)); };
    const auto until = [&](double time) { ASSERT_TRUE(StepUntilReally([&] { return scene->GetSongTime() >= time; })); };
    Start(scene, RHYTHM_DIFFICULTY::HARD);

    until(1.0);
    animator->Play(AnimatorId("Beat_Attack_Hold_Loop"), 0.0f);
    const double since = Time::RealNow();
    ASSERT_TRUE(StepUntilReally([&] { return Time::RealNow() - since >= 0.1; }));
    EXPECT_TRUE(in("Beat_Attack_Hold_Loop")) << "not before a fifth of a second";
    ASSERT_TRUE(StepUntilReally([&] { return in("Beat_Attack_Hold_Release"); }, 1));
    EXPECT_GE(Time::RealNow() - since, 0.19);

    until(3.0);
    scene->OnClickHit(2);
    ASSERT_TRUE(StepUntilReally([&] { return in("Beat_Attack_Hold_Loop") && !animator->IsInTransition(); }, 1));
    until(4.2);
    EXPECT_TRUE(in("Beat_Attack_Hold_Loop")) << "the hold missed on lane 0 lets nobody go";
    until(4.5);
    scene->OnReleaseLine(2, false);
    EXPECT_TRUE(StepUntilReally([&] { return in("Beat_Attack_Hold_Release"); }, 1));
}

TEST_F(RhythmGameScene, TheDevelopersNumberKeysPlayTheirLanesAndAKeyPastTheLanesNothing) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    Start(scene, RHYTHM_DIFFICULTY::EASY);
    ASSERT_TRUE(StepUntilReally([&] { return scene->GetSongTime() >= 1.95; }));
    for (const Key key : {Key::Digit2, Key::Digit1}) {
        InputFeed::KeyChange(key, true);
        Step(2);
        InputFeed::KeyChange(key, false);
        Step(2);
    }
    EXPECT_EQ(scene->Session()->GetJudgementCount(RHYTHM_JUDGEMENT::PERFECT), 1);
    EXPECT_EQ(scene->Session()->CurrentCombo(), 1);
}

// A screen too narrow for the lanes keeps its full width and shows the stage in a band across its middle, with the
// outer lanes inside it.
TEST_F(RhythmGameScene, AScreenTooNarrowForTheLanesShowsThemWholeInABand) {
    struct Portrait {
        Portrait() { Display::Resize({600, 1000}); }
        ~Portrait() { Display::Resize({1280, 720}); }
    } portrait;
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Rect band = scene->CameraLetterboxRect();
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.width, 1);
    EXPECT_LT(band.height, 1);
    EXPECT_NEAR(band.y, (1 - band.height) / 2, 1e-5);

    const Handle<Camera> camera = scene->MainCamera();
    ASSERT_TRUE(camera);
    for (const char* lane : {"ThreeLane0", "ThreeLane2"}) {
        const Handle<Node> node = scene->GetNode()->FindByName(lane);
        ASSERT_TRUE(node) << lane;
        for (const char* point : {"Spawn", "HitPoint"}) {
            const Handle<Node> mark = node->FindByName(point);
            ASSERT_TRUE(mark) << lane << " " << point;
            const Vec3 shown = camera->WorldToScreenPoint(mark->Position());
            EXPECT_GT(shown.x, 0) << lane << " " << point;
            EXPECT_LT(shown.x, 600) << lane << " " << point;
        }
    }
}

TEST_F(RhythmGameScene, TheReadyScreensButtonsWaitForTheEntryAndDoNothingDuringAPlay) {
    EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
    CSceneManager::Instance().LoadScene(SCENE_TYPE::RHYTHM_GAME);
    ASSERT_TRUE(StepUntilReally([] {
        const auto scene = CRhythmGameScene::Instance();
        return scene && scene->State() == RhythmState::READY;
    }));
    const Handle<CRhythmGameScene> scene = CRhythmGameScene::Instance();
    ASSERT_TRUE(scene->IsEntryAnimationPlaying());
    scene->OnClickPlay(RHYTHM_DIFFICULTY::EASY);
    scene->OnClickBack();
    EXPECT_EQ(scene->State(), RhythmState::READY) << "neither play nor back while the dancers come in";

    ASSERT_TRUE(StepUntilReally([&] { return !scene->IsEntryAnimationPlaying(); }));
    scene->OnClickPlay(RHYTHM_DIFFICULTY::EASY);
    EXPECT_EQ(scene->State(), RhythmState::STARTING);
    scene->OnClickPlay(RHYTHM_DIFFICULTY::HARD);
    ASSERT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::PLAYING; }));
    EXPECT_EQ(scene->Session()->LineCount(), 1) << "the second press found the play starting";
    scene->OnClickBack();
    EXPECT_EQ(scene->State(), RhythmState::PLAYING);
}

TEST_F(RhythmGameScene, ADancersEntryEventEndsTheEntryAtOnce) {
    EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
    CSceneManager::Instance().LoadScene(SCENE_TYPE::RHYTHM_GAME);
    ASSERT_TRUE(StepUntilReally([] {
        const auto scene = CRhythmGameScene::Instance();
        return scene && scene->State() == RhythmState::READY;
    }));
    const Handle<CRhythmGameScene> scene = CRhythmGameScene::Instance();
    ASSERT_TRUE(scene->IsEntryAnimationPlaying());
    const Handle<CCharacterBattle> dancer = Node::Create("Dancer")->AddComponent<CCharacterBattle>();
    dancer->EventEntryFinish();
    EXPECT_FALSE(scene->IsEntryAnimationPlaying());
    dancer->GetNode()->Destroy();
}

TEST_F(RhythmGameScene, TheNoteSpeedMovesInTenthsBetweenItsBounds) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    std::vector<float> speeds;
    for (int press = 0; press < 6; ++press) {
        scene->OnClickNoteSpeedDown();
        speeds.push_back(scene->NoteSpeed());
    }
    const std::vector<float> expected{0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.5f};
    ASSERT_EQ(speeds.size(), expected.size());
    for (size_t k = 0; k < speeds.size(); ++k) EXPECT_NEAR(speeds[k], expected[k], 1e-5) << k;
    for (int press = 0; press < 20; ++press) scene->OnClickNoteSpeedUp();
    EXPECT_NEAR(scene->NoteSpeed(), 2.0f, 1e-5);
    EXPECT_EQ(CUIRhythmGame::TimeText(-0.1, 95.5), "00:00 / 01:35");
    EXPECT_EQ(CUIRhythmGame::TimeText(3, 0), "00:00 / 00:00");
}

// A pause just after the last note still sends the play, and its result takes the pause's place. A restart, from the
// result or from a pause, plays the same song again; a result that the server refuses is lost on the ready screen.
TEST_F(RhythmGameScene, ARestartPlaysTheSameSongAndAPauseAfterTheLastNoteStillSendsThePlay) {
    const Handle<CRhythmGameScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CUIRhythmGame> window = Ui().GetUI<CUIRhythmGame>();
    ASSERT_TRUE(window);
    const Handle<Node> pause = window->GetNode()->FindByName("PausePopup");
    ASSERT_TRUE(pause);
    Start(scene, RHYTHM_DIFFICULTY::NORMAL);
    ASSERT_TRUE(scene->CurrentRhythmData());
    const std::string title = scene->CurrentRhythmData()->MusicTitle();
    ASSERT_TRUE(StepUntilReally([&] { return scene->Session()->IsComplete(); }));
    scene->OnClickPause();
    EXPECT_EQ(scene->State(), RhythmState::PAUSED);
    EXPECT_TRUE(pause->IsActive());
    ASSERT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::RESULT; }));
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(std::get<2>(Recorded(RHYTHM_DIFFICULTY::NORMAL)), 1);

    // Once from the result, then twice from a pause: three draws would not all give the same of three songs.
    for (int restart = 0; restart < 3; ++restart) {
        scene->OnClickRestart();
        ASSERT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::PLAYING; })) << restart;
        ASSERT_TRUE(scene->CurrentRhythmData());
        EXPECT_EQ(scene->CurrentRhythmData()->MusicTitle(), title) << restart;
        EXPECT_FALSE(scene->GameResult());
        scene->OnClickPause();
    }

    Server.Inject({std::string(CWebREQ_EventRhythmComplete::Path), FaultKind::Code, 1});
    scene->OnClickResume();
    ASSERT_TRUE(StepUntilReally([&] { return scene->Session() && scene->Session()->IsComplete(); }));
    // The connection logs the refusal as an error, which the drive reports.
    bool refused = false;
    for (int frame = 0; frame < 600 && !refused; ++frame) {
        try {
            Step();
        } catch (const DriveFailure& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr("CWebRES_EventRhythmComplete"));
            refused = true;
        }
    }
    ASSERT_TRUE(refused);
    ASSERT_TRUE(StepUntilReally([&] { return scene->State() == RhythmState::READY; }));
    EXPECT_FALSE(scene->GameResult());
    EXPECT_FALSE(scene->Session());
    EXPECT_EQ(std::get<2>(Recorded(RHYTHM_DIFFICULTY::NORMAL)), 1) << "the refused play is not counted";
}

}  // namespace
