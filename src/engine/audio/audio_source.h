#pragma once

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <optional>
#include <vector>

namespace detail {
class AudioSystem;
}  // namespace detail

namespace Audio {
/// The clock that sounds run on, in seconds. It ignores the time scale and moves within a frame.
double Now();

/// A game in a window opens the sound device by itself. Without one, sounds take their time in silence.
bool OpenDevice();
bool HasDevice();
}  // namespace Audio

/// The ears of the scene: sources with a spatial blend fade with their distance from the enabled listener.
class AudioListener : public Component {
    REFLECT(AudioListener)

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Plays its own clip and any number of one-shots over it. It is silent, and stays so, while disabled or inactive.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// From 0 to 1; scales the one-shots too.
    float Volume = 1;
    bool Mute = false;
    bool PlayOnEnable = false;
    /// At 0 the place does not matter; at 1 the volume falls with the distance beyond one unit.
    float SpatialBlend = 0;

    const Asset<AudioClip>& Clip() const { return m_Clip; }
    /// Stops the clip that was playing, but not the one-shots.
    void SetClip(Asset<AudioClip> clip);

    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);
    float Pitch() const { return m_Pitch; }
    void SetPitch(float pitch);

    /// Takes over the volume, muting and spatial blend.
    void CopySettings(const AudioSource& other);

    /// Resumes when paused; otherwise starts from the beginning, or from a position set since it stopped.
    void Play();
    void PlayDelayed(double seconds) { PlayScheduled(Audio::Now() + seconds); }
    /// Starts when `Audio::Now` reaches `time`; it counts as playing meanwhile.
    void PlayScheduled(double time);
    void PlayOneShot(const Asset<AudioClip>& clip, float volumeScale = 1);

    // These three apply to the one-shots too.
    void Stop();
    void Pause();
    void UnPause();

    /// Whether the clip or a one-shot is running. Paused is not playing.
    bool IsPlaying() const;

    /// Seconds into the clip; 0 once it has ended.
    double Position() const;
    void SetPosition(double seconds);

    struct OneShot {
        Asset<AudioClip> Clip;
        double Position = 0;
        float VolumeScale = 1;
    };

    /// The newest one-shot that has not ended, for handing a voice over to another source.
    std::optional<OneShot> LastOneShot() const;

    REFLECT(AudioSource, Volume, Mute, PlayOnEnable, SpatialBlend, Property("Clip", Clip, SetClip),
            Property("Loop", Loop, SetLoop), Property("Pitch", Pitch, SetPitch), Play, Stop)

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    friend class detail::AudioSystem;

    struct Voice;

    void StartVoice(const Asset<AudioClip>& clip, bool isOneShot, float scale, double position,
                    std::optional<double> startTime);
    const Voice* MainVoice() const;
    double PositionOf(const Voice& voice) const;
    bool HasEnded(const Voice& voice) const;
    /// Restates each voice's position as of now, so that the pitch or looping can change from here on.
    void Rebase();
    /// Drops the voices that have ended and makes the device follow the rest.
    void Mix();

    Asset<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Pitch = 1;
    double m_StartPosition = 0;
    std::vector<Voice> m_Voices;
};
