#pragma once

#include <memory>
#include <string>

namespace detail {
class SoundBuffer;
}

/// A sound: an asset made from a .wav, .ogg or .flac file. Its samples are decoded only when a device plays it. A
/// missing or damaged file is an error that names it, and a tenth of a second of silence stands in.
class AudioClip {
public:
    /// Throws when the bytes are no sound.
    AudioClip(std::string name, std::string bytes);

    static std::shared_ptr<AudioClip> Silence(std::string name, double seconds);

    const std::string& Name() const { return m_Name; }
    /// In seconds.
    double Length() const { return m_Length; }

    /// Decodes it now, so that playing starts without a delay.
    void Load();

private:
    friend class AudioSource;

    AudioClip() = default;

    std::string m_Name;
    std::string m_Bytes;
    double m_Length = 0;
    std::shared_ptr<detail::SoundBuffer> m_Buffer;
};
