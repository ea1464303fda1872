/*
 * Plays clips on the engine's clock and lets the sound device follow. A voice stores a position
 * and the time it held, and where it stands now is computed from these on demand. Play,
 * PlayScheduled and PlayOneShot all go through StartVoice, which keeps at most one voice that is
 * not a one-shot and has AudioSystem watch the source. In the audio phase the system calls Mix on
 * each watched source, which drops ended voices and starts or adjusts device channels. Whatever
 * alters loop, pitch or position of a running voice must call Rebase first.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_output.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

struct AudioSource::Voice {
    Asset<AudioClip> Clip;
    bool IsOneShot = false;
    float Scale = 1;
    double Position = 0;  // where it stands at the time `Since`, which may lie ahead
    double Since = 0;
    std::optional<double> PausedAt;
    std::unique_ptr<detail::SoundChannel> Channel;
};

namespace detail {

class AudioSystem : public System {
public:
    AudioSystem() {
        Hook(Phase::Audio, [this] { MixSources(); });
        if (Display::Mode() == DisplayMode::Window && !Time::IsVirtual() && !OpenSoundDevice()) {
            Log::Info("There is no sound device; the game will be silent.");
        }
    }

    ~AudioSystem() override { CloseSoundDevice(); }

    void Watch(Handle<AudioSource> source) {
        if (std::ranges::find(m_Sources, source) == m_Sources.end()) m_Sources.push_back(source);
    }

    std::vector<Handle<AudioListener>> Listeners;

private:
    void MixSources() {
        // A source without voices drops out here; StartVoice puts it back through Watch.
        std::erase_if(m_Sources, [](const Handle<AudioSource>& source) { return !source || source->m_Voices.empty(); });
        for (const Handle<AudioSource>& source : m_Sources) source->Mix();
    }

    std::vector<Handle<AudioSource>> m_Sources;
};

}  // namespace detail

namespace {

float GainOf(const AudioSource& source) {
    const float volume = source.Mute ? 0 : Clamp01(source.Volume);
    const auto& listeners = GetSystem<detail::AudioSystem>().Listeners;
    if (source.SpatialBlend <= 0 || listeners.empty()) return volume;
    const float distance = glm::distance(source.GetNode()->Position(), listeners.front()->GetNode()->Position());
    // Full volume up to distance 1, then falling as 1/distance. Volume 0.8, blend 0.5 and distance
    // 4 give 0.8 * 0.625 = 0.5.
    return volume * Lerp(1, 1 / std::max(distance, 1.0f), source.SpatialBlend);
}

}  // namespace

double Audio::Now() { return Time::RealNow(); }

bool Audio::OpenDevice() {
    GetSystem<detail::AudioSystem>();
    return detail::OpenSoundDevice();
}

bool Audio::HasDevice() {
    if (Engine::Exists()) GetSystem<detail::AudioSystem>();
    return detail::IsSoundDeviceOpen();
}

void AudioListener::OnEnable() { GetSystem<detail::AudioSystem>().Listeners.push_back(this); }

void AudioListener::OnDisable() { std::erase(GetSystem<detail::AudioSystem>().Listeners, Handle(this)); }

AudioSource::AudioSource() = default;

// Defined here because destroying m_Voices needs the complete Voice, which the header cannot see.
AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioSource::SetClip(Asset<AudioClip> clip) {
    std::erase_if(m_Voices, [](const Voice& voice) { return !voice.IsOneShot; });
    m_Clip = std::move(clip);
    m_StartPosition = 0;
}

void AudioSource::SetLoop(bool loop) {
    // Settles the past under the old setting. Five seconds into a looping two-second clip the
    // position is 1; without this, ending the loop would make it 5 and cut the sound off.
    Rebase();
    m_Loop = loop;
}

void AudioSource::SetPitch(float pitch) {
    if (pitch == m_Pitch) return;
    Rebase();
    m_Pitch = std::max(0.0f, pitch);
}

void AudioSource::CopySettings(const AudioSource& other) {
    Volume = other.Volume;
    Mute = other.Mute;
    SpatialBlend = other.SpatialBlend;
}

void AudioSource::Play() {
    const Voice* voice = MainVoice();
    // UnPause resumes the paused one-shots as well.
    if (voice && voice->PausedAt) return UnPause();
    // The start position is used up by one Play, even if StartVoice then declines.
    StartVoice(m_Clip, false, 1, std::exchange(m_StartPosition, 0), std::nullopt);
}

void AudioSource::PlayScheduled(double time) { StartVoice(m_Clip, false, 1, std::exchange(m_StartPosition, 0), time); }

void AudioSource::PlayOneShot(const Asset<AudioClip>& clip, float volumeScale) {
    StartVoice(clip, true, volumeScale, 0, std::nullopt);
}

void AudioSource::StartVoice(const Asset<AudioClip>& clip, bool isOneShot, float scale, double position,
                             std::optional<double> startTime) {
    if (!clip.Get() || !IsActiveAndEnabled()) return;
    if (!isOneShot) std::erase_if(m_Voices, [](const Voice& voice) { return !voice.IsOneShot; });
    // Decoded before the Mix below, which can start a channel only from a buffer.
    clip->Load();
    m_Voices.push_back({clip, isOneShot, scale, position, startTime.value_or(Audio::Now())});
    GetSystem<detail::AudioSystem>().Watch(this);
    Mix();
}

void AudioSource::Stop() {
    m_Voices.clear();
    m_StartPosition = 0;
}

void AudioSource::Pause() {
    for (Voice& voice : m_Voices) {
        // A second Pause keeps the first moment, or the time between would count as played.
        if (!voice.PausedAt) voice.PausedAt = Audio::Now();
        voice.Channel.reset();
    }
}

void AudioSource::UnPause() {
    for (Voice& voice : m_Voices) {
        // Shifts the start by the length of the pause: Since 10, paused at 13 and resumed at 20
        // gives 17, so 3 seconds have still elapsed. A start that lies ahead is put off likewise.
        if (voice.PausedAt) voice.Since += Audio::Now() - *std::exchange(voice.PausedAt, std::nullopt);
    }
}

bool AudioSource::IsPlaying() const {
    return std::ranges::any_of(m_Voices, [this](const Voice& voice) { return !voice.PausedAt && !HasEnded(voice); });
}

double AudioSource::Position() const {
    const Voice* voice = MainVoice();
    return voice ? PositionOf(*voice) : m_StartPosition;
}

void AudioSource::SetPosition(double seconds) {
    seconds = std::max(0.0, seconds);
    if (!MainVoice()) {
        m_StartPosition = seconds;
        return;
    }
    // Moves Since up to now, so that no earlier playing time is added to the new position.
    Rebase();
    for (Voice& voice : m_Voices) {
        if (voice.IsOneShot) continue;
        voice.Position = seconds;
        // Mix then starts a new channel at the new place.
        voice.Channel.reset();
    }
}

std::optional<AudioSource::OneShot> AudioSource::LastOneShot() const {
    for (auto voice = m_Voices.rbegin(); voice != m_Voices.rend(); ++voice) {
        if (voice->IsOneShot && !HasEnded(*voice)) return OneShot{voice->Clip, PositionOf(*voice), voice->Scale};
    }
    return std::nullopt;
}

const AudioSource::Voice* AudioSource::MainVoice() const {
    const auto voice = std::ranges::find(m_Voices, false, &Voice::IsOneShot);
    // An ended voice counts as none, even while the device still sounds its tail.
    return voice == m_Voices.end() || HasEnded(*voice) ? nullptr : &*voice;
}

double AudioSource::PositionOf(const Voice& voice) const {
    // Zero until a scheduled start is reached; a paused voice is measured at the moment it was
    // paused.
    const double elapsed = std::max(0.0, voice.PausedAt.value_or(Audio::Now()) - voice.Since);
    const double position = voice.Position + elapsed * m_Pitch;
    const double length = voice.Clip->Length();
    // A loop wraps: 2.5 in a two-second clip is 0.5, so it never reaches its end. A zero length is
    // left out, as fmod would give NaN.
    return m_Loop && !voice.IsOneShot && length > 0 ? std::fmod(position, length) : position;
}

bool AudioSource::HasEnded(const Voice& voice) const { return PositionOf(voice) >= voice.Clip->Length(); }

void AudioSource::Rebase() {
    // Otherwise turning the loop on would wrap an ended voice back into the clip and revive it.
    std::erase_if(m_Voices, [this](const Voice& voice) { return !voice.IsOneShot && HasEnded(voice); });
    for (Voice& voice : m_Voices) {
        voice.Position = PositionOf(voice);
        // Comes after Position, which is computed from the old Since. The maximum leaves a start
        // that lies ahead in place.
        voice.Since = std::max(voice.Since, voice.PausedAt.value_or(Audio::Now()));
    }
}

void AudioSource::Mix() {
    // The device runs a little behind the clock, and is let finish.
    std::erase_if(m_Voices, [this](const Voice& voice) {
        return HasEnded(voice) && !(voice.Channel && voice.Channel->IsSounding());
    });
    if (!detail::IsSoundDeviceOpen()) return;

    const float gain = GainOf(*this);
    for (Voice& voice : m_Voices) {
        const bool loop = m_Loop && !voice.IsOneShot;
        // Null for silence or a sound that was not decoded; the voice then runs its length on the
        // clock unheard.
        const auto& buffer = voice.Clip->m_Buffer;
        if (voice.Channel) {
            voice.Channel->Adjust(gain * voice.Scale, m_Pitch, loop);
        } else if (buffer && !voice.PausedAt && voice.Since <= Audio::Now() && !HasEnded(voice)) {
            // If the device has no channel to spare this stays null, and the next Mix tries again
            // from the position reached by then.
            voice.Channel = detail::SoundChannel::Start(buffer, PositionOf(voice), gain * voice.Scale, m_Pitch, loop);
        }
    }
}
