/*
 * Advances every started and unpaused player once a frame, working from a Graph, a snapshot of the
 * tracks, clips and signals that belong to it. Play takes the snapshot and registers the player;
 * the next advance creates the mixers, mixes the tracks at the new time and then raises the
 * signals that were passed. Mixers and handlers may stop, pause or seek the player in the middle
 * of this, so the methods hold their own reference to the Graph and compare it with m_Graph before
 * they go on. The times of clips are copied, so changing them has no effect until the next Play
 * after a Stop.
 */
#include "engine/timeline/timeline.h"

#include "engine/animation/pose.h"
#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"

#include <algorithm>

class TimelineSystem : public System {
public:
    TimelineSystem() {
        constexpr int AfterAnimators = 1;
        Hook(Phase::Animation, [this] { AdvanceAll(); }, AfterAnimators);
    }

    std::vector<Handle<TimelinePlayer>> Started;

private:
    void AdvanceAll() {
        // Walks a copy, because advancing a timeline may start or stop others and so change
        // Started. A player stopped before its turn is still in the copy, and IsPlaying filters it
        // out.
        for (const Handle<TimelinePlayer>& player : std::vector(Started)) {
            if (player && player->IsPlaying())
                player->Advance(player->Unscaled ? Time::UnscaledDelta() : Time::Delta());
        }
    }
};

namespace {

struct ClipSpan {
    double Begin;
    double End;
    double EaseIn;
    double EaseOut;

    float WeightAt(double time, double timelineEnd) const {
        // The clips that end the timeline still count in its last frame, which a held timeline goes on showing.
        if (time < Begin || time > End || (time == End && End < timelineEnd)) return 0;
        // An ease of zero counts as complete, which also avoids a division by zero. If clips at 0
        // to 3 and 2 to 5 ease over their overlap of 1 s, then at 2.25 the first gets SmoothStep
        // of 0.75, or 0.84375, and the second that of 0.25, or 0.15625: together 1.
        const double in = EaseIn > 0 ? (time - Begin) / EaseIn : 1;
        const double out = EaseOut > 0 ? (End - time) / EaseOut : 1;
        return SmoothStep(0, 1, static_cast<float>(in)) * SmoothStep(0, 1, static_cast<float>(out));
    }
};

struct PlayingTrack {
    Handle<TimelineTrack> Track;
    std::vector<TimelineInput> Inputs;
    std::vector<ClipSpan> Spans;
    std::unique_ptr<TimelineMixer> Mixer;

    explicit PlayingTrack(Handle<TimelineTrack> track) : Track(track) {
        auto clips = track->GetComponentsInChildren<TimelineClip>();
        std::ranges::stable_sort(clips, {}, [](const Handle<TimelineClip>& clip) { return clip->Begin; });
        for (const Handle<TimelineClip>& clip : clips) {
            ClipSpan span{clip->Begin, clip->End(), 0, 0};
            if (clip->CanBlend()) {
                span.EaseIn = clip->EaseIn;
                span.EaseOut = clip->EaseOut;
                // Compares only with the clip that began just before. Clips at 0 to 3 and 2 to 5
                // both get an ease of 1 s in place of their own; a clip that ends before the
                // previous one does keeps its own eases.
                const bool overlaps = !Spans.empty() && Spans.back().End > span.Begin && Spans.back().End <= span.End;
                if (overlaps) span.EaseIn = Spans.back().EaseOut = Spans.back().End - span.Begin;
            }
            // Inputs and Spans share their indices, which Mix relies on.
            Inputs.push_back({clip});
            Spans.push_back(span);
        }
    }

    void Mix(double previousTime, double time, double timelineEnd) {
        if (!Track || !Mixer) return;
        for (size_t i = 0; i < Inputs.size(); ++i) {
            Inputs[i].Weight = Spans[i].WeightAt(time, timelineEnd);
            Inputs[i].LocalTime = Clamp(time, Spans[i].Begin, Spans[i].End) - Spans[i].Begin;
        }
        CallCaught(Track.Get(), [&] { Mixer->ProcessFrame({Inputs, Track->Binding, time, previousTime}); });
    }
};

struct PlayingSignal {
    Handle<Node> Target;
    double At;
    AnimationEvent Call;
};

}  // namespace

struct TimelinePlayer::Graph {
    std::vector<PlayingTrack> Tracks;
    std::vector<PlayingSignal> Signals;
    double Duration = 0;
    // Index of the first signal, in order of At, that is still to be raised.
    size_t NextSignal = 0;
    // Set from the start, so that the first Advance finds NextSignal from a position that may have
    // been set before Play.
    bool HasJumped = true;
};

const TimelineInput* TimelineFrame::Strongest() const {
    const auto input = std::ranges::max_element(Inputs, {}, &TimelineInput::Weight);
    return input != Inputs.end() && input->Weight > 0 ? &*input : nullptr;
}

void TimelinePlayer::OnEnable() {
    if (PlayOnEnable) Play();
}

std::shared_ptr<TimelinePlayer::Graph> TimelinePlayer::BuildGraph() const {
    auto graph = std::make_shared<Graph>();
    // Parts below a nested player belong to that player; without this test both would play them.
    const auto isOwn = [this](const Component& part) {
        return part.GetComponentInParent<TimelinePlayer>(true) == this;
    };
    for (const Handle<TimelineTrack>& track : GetComponentsInChildren<TimelineTrack>()) {
        if (!isOwn(*track)) continue;
        for (const ClipSpan& span : graph->Tracks.emplace_back(track).Spans) {
            graph->Duration = std::max(graph->Duration, span.End);
        }
    }
    for (const Handle<TimelineSignal>& signal : GetComponentsInChildren<TimelineSignal>()) {
        if (!isOwn(*signal)) continue;
        const Handle<Node> target = signal->Target ? signal->Target : GetNode();
        graph->Signals.push_back({target, signal->At, {0, signal->Function, signal->Argument}});
        graph->Duration = std::max(graph->Duration, signal->At);
    }
    // The search in Advance and the loop in PlayUntil need this order. Signals at the same time
    // stay in the order in which they were found.
    std::ranges::stable_sort(graph->Signals, {}, &PlayingSignal::At);
    return graph;
}

// Without a graph, a whole one is built for the answer and dropped, so each call on a stopped
// player searches its nodes.
double TimelinePlayer::Duration() const { return (m_Graph ? m_Graph : BuildGraph())->Duration; }

void TimelinePlayer::Play() {
    m_IsPaused = false;
    // A player that already has a graph is only unpaused: its mixers and position stay as they
    // are.
    if (m_Graph || !IsActiveAndEnabled()) return;
    m_Graph = BuildGraph();
    GetSystem<TimelineSystem>().Started.push_back(this);
}

void TimelinePlayer::Pause() {
    const std::shared_ptr<Graph> graph = m_Graph;
    if (!IsPlaying()) return;
    m_IsPaused = true;
    for (const PlayingTrack& track : graph->Tracks) {
        if (track.Mixer) CallCaught(this, [&] { track.Mixer->OnPause(); });
    }
}

void TimelinePlayer::Resume() { m_IsPaused = false; }

void TimelinePlayer::Stop() {
    m_Position = 0;
    // Taking the graph out first makes a nested Stop, from OnDestroy or a Stopped handler, return
    // early, so no mixer gets OnDestroy twice.
    const std::shared_ptr<Graph> graph = std::move(m_Graph);
    if (!graph) return;
    std::erase(GetSystem<TimelineSystem>().Started, Handle(this));
    for (const PlayingTrack& track : graph->Tracks) {
        if (track.Mixer) CallCaught(this, [&] { track.Mixer->OnDestroy(); });
    }
    CallCaught(this, [this] { Stopped(); });
}

void TimelinePlayer::SetPosition(double seconds) {
    // The upper limit is applied in Advance, where the graph's duration is known.
    m_Position = std::max(0.0, seconds);
    if (m_Graph) m_Graph->HasJumped = true;
}

void TimelinePlayer::Advance(double seconds) {
    const std::shared_ptr<Graph> graph = m_Graph;
    for (PlayingTrack& track : graph->Tracks) {
        // A track that is still without a mixer is asked again at the next advance.
        if (track.Mixer || !track.Track) continue;
        CallCaught(this, [&] { track.Mixer = track.Track->CreateMixer(static_cast<int>(track.Inputs.size())); });
    }

    if (std::exchange(graph->HasJumped, false)) {
        m_Position = std::min(m_Position, graph->Duration);
        // With signals at 1, 2 and 3, a seek to 2 skips the first and still raises the one at 2,
        // in this same frame.
        const auto next = std::ranges::lower_bound(graph->Signals, m_Position, {}, &PlayingSignal::At);
        graph->NextSignal = next - graph->Signals.begin();
        seconds = 0;
    }

    double time = m_Position + seconds;
    // With a duration of 4, a position of 3.5 and a step of 1, a loop first plays to 4, so the
    // last signals are raised, and then from 0 to 0.5.
    while (PlayUntil(graph, std::min(time, graph->Duration)) && time >= graph->Duration) {
        if (AtEnd == TimelineEnd::Stop) Stop();
        // A looping timeline of no length must leave here, since subtracting its duration would
        // never end the loop.
        if (AtEnd != TimelineEnd::Loop || graph->Duration <= 0) return;
        time -= graph->Duration;
        m_Position = 0;
        graph->NextSignal = 0;
    }
}

bool TimelinePlayer::PlayUntil(const std::shared_ptr<Graph>& graph, double time) {
    const auto isUndisturbed = [&] { return m_Graph == graph && !m_IsPaused && !graph->HasJumped; };
    // Stored before any mixer or handler runs, so that a seek made by one of them is not
    // overwritten.
    const double previousTime = std::exchange(m_Position, time);
    for (PlayingTrack& track : graph->Tracks) {
        if (m_Graph == graph) track.Mix(previousTime, time, graph->Duration);
    }
    while (isUndisturbed() && graph->NextSignal < graph->Signals.size() &&
           graph->Signals[graph->NextSignal].At <= time) {
        // Counted before the call, so a handler that pauses the timeline does not get the same
        // signal again after Resume.
        const PlayingSignal& signal = graph->Signals[graph->NextSignal++];
        if (signal.Target && !detail::RaiseAnimationEvent(signal.Target, signal.Call)) {
            Log::Error("{}: nothing handles the signal {}", Describe(), signal.Call.Function);
        }
    }
    return isUndisturbed();
}
