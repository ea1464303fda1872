#pragma once

#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/timeline/timeline.h"

/// Keeps the bound node active during its clips (plain `TimelineClip`s) and inactive outside them.
class ActivationTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;

    REFLECT(ActivationTrack)
};

class MotionClip : public TimelineClip {
public:
    Asset<AnimationClip> Clip;
    float Speed = 1;
    /// Loops it even if the clip itself does not.
    bool Loop = false;

    REFLECT(MotionClip, Clip, Speed, Loop)
};

/// Plays `MotionClip`s on the bound node, over what its animator does, and raises their events. Between clips the
/// last pose stays.
class MotionTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;

    REFLECT(MotionTrack)
};

class SoundClip : public TimelineClip {
public:
    Asset<AudioClip> Clip;
    bool Loop = false;

    bool CanBlend() const override { return false; }

    REFLECT(SoundClip, Clip, Loop)
};

/// Plays `SoundClip`s, one at a time, on the bound node's audio source.
class SoundTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;

    REFLECT(SoundTrack)
};
