/*
 * Keeps a sound as its file's bytes until a device can play it: the constructor reads only the
 * header, for the length, and Load swaps the bytes for a device buffer.
 */
#include "engine/audio/audio_clip.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"

namespace {

const AssetLoader<AudioClip> AudioClipLoader(
    {".wav", ".ogg", ".flac"}, [](const AssetFile& file) { return std::make_shared<AudioClip>(file.Name, file.Bytes); },
    [] { return AudioClip::Silence("", 0.1); });

}  // namespace

AudioClip::AudioClip(std::string name, std::string bytes) : m_Name(std::move(name)), m_Bytes(std::move(bytes)) {
    const detail::DecodedSound header = detail::DecodeSound(m_Bytes, false);
    m_Length = static_cast<double>(header.Frames) / header.Frequency;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->m_Name = std::move(name);
    clip->m_Length = seconds;
    return clip;
}

void AudioClip::Load() {
    if (m_Bytes.empty() || !Audio::HasDevice()) return;
    try {
        m_Buffer = std::make_shared<detail::SoundBuffer>(detail::DecodeSound(m_Bytes, true));
    } catch (const std::exception& error) {
        Log::Error("The sound {} is damaged: {}", m_Name, error.what());
    }
    // Dropped after a failure too, so a damaged sound is logged once and later calls return at the
    // top. Without a device the bytes stay for a later call.
    m_Bytes = std::string();
    m_Bytes.shrink_to_fit();
}
