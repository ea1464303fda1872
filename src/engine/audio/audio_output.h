#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace detail {

struct DecodedSound {
    int Channels = 1;  ///< 1 or 2; further channels of a file are dropped
    int Frequency = 44100;
    int64_t Frames = 0;
    std::vector<int16_t> Samples;
};

/// Reads a WAV, Ogg or FLAC file; only its header unless `withSamples`. Throws when it is damaged.
DecodedSound DecodeSound(std::string_view bytes, bool withSamples);

/// Opens the default sound device. False when there is none.
bool OpenSoundDevice();
void CloseSoundDevice();
bool IsSoundDeviceOpen();

/// Samples on the device.
class SoundBuffer {
public:
    explicit SoundBuffer(const DecodedSound& sound);
    SoundBuffer(const SoundBuffer&) = delete;
    ~SoundBuffer();

private:
    friend class SoundChannel;

    unsigned m_Id = 0;
    int m_Device = 0;
};

/// One sound coming out of the device. It only follows: what plays, and where it stands, is decided on the engine's
/// clock, so the game is the same without a device.
class SoundChannel {
public:
    /// Null when the device has no channel to spare.
    static std::unique_ptr<SoundChannel> Start(std::shared_ptr<SoundBuffer> buffer, double position, float gain,
                                               float pitch, bool loop);
    SoundChannel(const SoundChannel&) = delete;
    ~SoundChannel();

    void Adjust(float gain, float pitch, bool loop);
    bool IsSounding() const;

private:
    SoundChannel() = default;

    std::shared_ptr<SoundBuffer> m_Buffer;
    unsigned m_Id = 0;
};

}  // namespace detail
