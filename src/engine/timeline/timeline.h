#pragma once

#include "base/event.h"
#include "base/reflect.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

#include <memory>
#include <span>

// A timeline is a piece of the scene: the tracks and signals are components on the player's node or below it, and a
// track's clips are components on its node or its children. So templates write it, and its references to the scene
// are ordinary fields. See docs/animation.md.

/// A stretch of a track. Derive from it to add parameters.
class TimelineClip : public Component {
public:
    // Seconds.
    double Begin = 0;
    double Duration = 1;
    /// Where two clips of a track overlap, the overlap is the ease of both.
    double EaseIn = 0;
    double EaseOut = 0;

    double End() const { return Begin + Duration; }

    /// A clip that cannot blend weighs 1 from its beginning to its end.
    virtual bool CanBlend() const { return true; }

    REFLECT(TimelineClip, Begin, Duration, EaseIn, EaseOut)
};

struct TimelineInput {
    Handle<TimelineClip> Clip;
    /// 0 outside the clip.
    float Weight = 0;
    /// Seconds since the clip began, held within its duration.
    double LocalTime = 0;
};

struct TimelineFrame {
    /// One for each clip of the track, by their beginning.
    std::span<const TimelineInput> Inputs;
    /// May be null.
    Handle<Node> Binding;
    double Time = 0;
    /// Where playing has come from; equal to `Time` after a start or a seek.
    double PreviousTime = 0;

    /// The input of the greatest weight, the earliest among equals; null when all weigh nothing.
    const TimelineInput* Strongest() const;
};

/// Turns a track's weighted clips into changes of the scene. It lives from when the timeline starts until it stops.
class TimelineMixer {
public:
    virtual ~TimelineMixer() = default;
    virtual void ProcessFrame(const TimelineFrame& frame) = 0;
    virtual void OnPause() {}
    /// The timeline stops: undo what should not outlast it.
    virtual void OnDestroy() {}
};

class TimelineTrack : public Component {
public:
    Handle<Node> Binding;

    virtual std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) = 0;

    REFLECT(TimelineTrack, Optional(Binding))
};

/// When playing passes `At`, calls the handler `Function` on the components of `Target` (without one, the player's
/// node), once however long the frame.
class TimelineSignal : public Component {
public:
    double At = 0;
    Handle<Node> Target;
    std::string Function;
    std::string Argument;

    REFLECT(TimelineSignal, At, Optional(Target), Function, Argument)
};

REFLECT_ENUM(TimelineEnd, int, Stop, Hold, Loop)

/// Plays the timeline below it, after the animators. Disabling it stops it.
class TimelinePlayer : public Component {
public:
    bool PlayOnEnable = false;
    bool Unscaled = false;
    TimelineEnd AtEnd = TimelineEnd::Stop;

    /// Raised after the mixers have been destroyed.
    Event<> Stopped;

    /// Starts or resumes at `Position`. The first frame is mixed in the next animation phase.
    void Play();
    void Pause();
    void Resume();
    /// Destroys the mixers and rewinds.
    void Stop();
    bool IsPlaying() const { return m_Graph && !m_IsPaused; }

    /// Seconds. Signals that a seek jumps over are not raised.
    double Position() const { return m_Position; }
    void SetPosition(double seconds);

    /// To the last clip's end or the last signal.
    double Duration() const;

    REFLECT(TimelinePlayer, PlayOnEnable, Unscaled, AtEnd, Play, Pause, Resume, Stop)

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    friend class TimelineSystem;

    struct Graph;

    std::shared_ptr<Graph> BuildGraph() const;
    void Advance(double seconds);
    /// False when a handler stopped, paused or moved the timeline.
    bool PlayUntil(const std::shared_ptr<Graph>& graph, double time);

    std::shared_ptr<Graph> m_Graph;
    double m_Position = 0;
    bool m_IsPaused = false;
};
