/*
 * Plays small timelines frame by frame and checks clip weights, signals and the engine's own
 * tracks. The fixture hangs tracks below a player's node and binds them to one actor. WatchedTrack
 * records what its mixer and its signals receive, and the tests read that record after stepping
 * the engine. Signals and mixer destruction go into the same list, which makes their order
 * visible.
 */
#include "engine/audio/audio_source.h"
#include "engine/timeline/tracks.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::FloatNear;

// Weights holds just the latest frame, since the mixer clears it before filling it, while Cues
// grows until a test clears it.
class WatchedTrack : public TimelineTrack {
public:
    std::vector<float> Weights;
    std::vector<std::string> Cues;
    std::function<void()> OnCue;

    void Cue(const std::string& name) {
        Cues.push_back(name);
        if (OnCue) OnCue();
    }

    std::unique_ptr<TimelineMixer> CreateMixer(int) override { return std::make_unique<Mixer>(*this); }

    // Signals and animation events name their function as text, so Cue has to be reflected to be
    // found.
    REFLECT(WatchedTrack, Cue)

private:
    struct Mixer : TimelineMixer {
        explicit Mixer(WatchedTrack& track) : Track(track) {}

        void ProcessFrame(const TimelineFrame& frame) override {
            Track.Weights.clear();
            for (const TimelineInput& input : frame.Inputs) Track.Weights.push_back(input.Weight);
        }
        void OnDestroy() override { Track.Cues.push_back("destroyed"); }

        WatchedTrack& Track;
    };
};

class TimelineTest : public EngineTest {
protected:
    template <class T>
    Handle<T> AddTrack() {
        const Handle<T> track = Node::Create("Track", m_Player->GetNode())->AddComponent<T>();
        track->Binding = m_Actor;
        return track;
    }

    template <class T = TimelineClip>
    Handle<T> AddClip(Handle<TimelineTrack> track, double begin, double duration) {
        const Handle<T> clip = track->GetNode()->AddComponent<T>();
        clip->Begin = begin;
        clip->Duration = duration;
        return clip;
    }

    void AddSignal(double at, std::string name) {
        const Handle<TimelineSignal> signal = m_Player->GetNode()->AddComponent<TimelineSignal>();
        signal->At = at;
        signal->Target = m_Track->GetNode();
        signal->Function = "Cue";
        signal->Argument = std::move(name);
    }

    void Start() {
        m_Player->Play();
        Step();
    }

    // The order of these members matters: AddTrack reads m_Player and m_Actor, so both must be
    // initialized before m_Track.
    Handle<Node> m_Actor = Node::Create("Actor");
    Handle<TimelinePlayer> m_Player = Spawn<TimelinePlayer>();
    Handle<WatchedTrack> m_Track = AddTrack<WatchedTrack>();
};

TEST_F(TimelineTest, WeighsClipsByTheirEasesAndOverlaps) {
    AddClip(m_Track, 0, 3)->EaseIn = 1;
    AddClip(m_Track, 2, 2);
    // The last clip ends at 4, so the sample at 9 lies past the end and shows the held final
    // weights.
    m_Player->AtEnd = TimelineEnd::Hold;
    m_Player->Play();
    // The clips overlap from 2 to 3 and blend along a smooth step. At 2.25 a quarter of the
    // overlap is done: 3 * 0.0625 - 2 * 0.015625 = 0.15625 for the second clip, and the rest,
    // 0.84375, for the first.
    for (const auto& [time, first, second] :
         {std::tuple(0.5, 0.5f, 0.0f), {1.5, 1, 0}, {2.25, 0.84375f, 0.15625f}, {3, 0, 1}, {9, 0, 1}}) {
        m_Player->SetPosition(time);
        Step();
        EXPECT_THAT(m_Track->Weights, ElementsAre(FloatNear(first, 1e-5f), FloatNear(second, 1e-5f))) << time;
    }
}

TEST_F(TimelineTest, SignalsComeOnceAndBeforeTheMixersEnd) {
    // Added out of order on purpose of the check below: signals come by their time, not by the
    // order in which they were added.
    AddSignal(0.06, "end");
    AddSignal(0, "first");
    AddSignal(0.03, "middle");
    Start();
    m_Player->Pause();
    Step(30);
    EXPECT_THAT(m_Track->Cues, ElementsAre("first"));

    m_Player->Resume();
    // One long step passes both remaining signals at once, and neither may be lost or swapped.
    GetEngine().Step(0.2);
    Step(5);
    EXPECT_THAT(m_Track->Cues, ElementsAre("first", "middle", "end", "destroyed"));
    EXPECT_FALSE(m_Player->IsPlaying());

    m_Track->Cues.clear();
    // Stopping from inside a signal destroys the mixer and keeps the later signals from being
    // sent.
    m_Track->OnCue = [&] { m_Player->Stop(); };
    Start();
    Step(10);
    EXPECT_THAT(m_Track->Cues, ElementsAre("first", "destroyed"));
}

TEST_F(TimelineTest, TheEngineTracksActivateMoveAndSound) {
    AddClip(AddTrack<ActivationTrack>(), 0.5, 2);
    const auto walk = std::make_shared<AnimationClip>();
    // Each key has three values, so x goes from 0 to 6 in one second.
    walk->Tracks.push_back({.Times = {0, 1}, .Values = {0, 0, 0, 6, 0, 0}});
    walk->Events.push_back({0.5f, "Cue", "step"});
    walk->Finish();
    AddClip<MotionClip>(AddTrack<MotionTrack>(), 0.5, 1)->Clip = walk;
    AddClip<SoundClip>(AddTrack<SoundTrack>(), 0.75, 1)->Clip = AudioClip::Silence("Tune", 5);
    // This one is not below the player. It sits on the actor only to receive the animation's
    // event.
    const Handle<WatchedTrack> listener = m_Actor->AddComponent<WatchedTrack>();

    Start();
    EXPECT_FALSE(m_Actor->IsActive());
    // Sixty steps make one second. The walk began at 0.5 and is half done, so x is 3, and the
    // sound began at 0.75, so it stands at 0.25.
    Step(60);
    EXPECT_NEAR(m_Actor->LocalPosition().x, 3, 1e-3f);
    EXPECT_NEAR(m_Actor->GetComponent<AudioSource>()->Position(), 0.25, 1e-3);
    Step(60);
    EXPECT_EQ(m_Actor->LocalPosition().x, 6);
    // The tune lasts 5 seconds, but its clip ends at 1.75 and cuts it off.
    EXPECT_FALSE(m_Actor->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_THAT(listener->Cues, ElementsAre("step"));
}

}  // namespace
