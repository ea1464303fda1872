/*
 * Decodes sound files from memory with libsndfile and plays the samples through OpenAL.
 * DecodeSound gives 16-bit samples, a SoundBuffer uploads them, and a SoundChannel plays one
 * buffer, which it shares and so keeps alive. Buffers and channels lean on one global device. Each
 * buffer records the device's generation, and the OpenAL calls on a buffer or channel are skipped
 * once that device has closed.
 */
#include "engine/audio/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace detail {
namespace {

// Half an hour at 48 kHz, or 86,400,000 frames; a header that claims more is refused before any
// sample is read.
constexpr int64_t MaxSoundFrames = 48000LL * 60 * 30;

struct SoundBytes {
    std::string_view Bytes;
    sf_count_t Position = 0;

    sf_count_t Size() const { return static_cast<sf_count_t>(Bytes.size()); }
};

SF_VIRTUAL_IO SoundBytesReader() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<SoundBytes*>(user)->Size(); };
    io.tell = [](void* user) { return static_cast<SoundBytes*>(user)->Position; };
    // Keeps Position between 0 and Size, since `string_view::copy` in `read` throws beyond the
    // end. With 100 bytes and Position 90, a seek of 20 from there is cut to 10 and lands on 100,
    // where `read` gives 0.
    io.seek = [](sf_count_t offset, int whence, void* user) {
        auto& file = *static_cast<SoundBytes*>(user);
        const sf_count_t origin = whence == SEEK_CUR ? file.Position : whence == SEEK_END ? file.Size() : 0;
        return file.Position = origin + std::clamp(offset, -origin, file.Size() - origin);
    };
    io.read = [](void* target, sf_count_t count, void* user) {
        auto& file = *static_cast<SoundBytes*>(user);
        const auto read = static_cast<sf_count_t>(file.Bytes.copy(static_cast<char*>(target), count, file.Position));
        file.Position += read;
        return read;
    };
    return io;
}

struct SoundDevice {
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    int Generation = 0;  // Names from a device that was closed mean nothing to the next one.

    bool Owns(int generation) const { return Context && generation == Generation; }
} g_SoundDevice;

}  // namespace

DecodedSound DecodeSound(std::string_view bytes, bool withSamples) {
    SoundBytes source{bytes};
    SF_VIRTUAL_IO io = SoundBytesReader();
    SF_INFO info{};
    // Declared after `source`, so that it is closed first, while the reader state it points to
    // still exists.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open_virtual(&io, SFM_READ, &info, &source), sf_close);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    if (info.frames <= 0 || info.frames > MaxSoundFrames || info.samplerate <= 0 || info.channels <= 0) {
        throw std::runtime_error("the sound is empty or cut short");
    }

    DecodedSound sound{std::min(info.channels, 2), info.samplerate, info.frames};
    if (!withSamples) return sound;

    // Read as floats: a loud Vorbis file overshoots, which would wrap round in 16 bits.
    constexpr sf_count_t BlockFrames = 4096;
    // Sized by the file's own channel count, since a read fills whole frames; the loop copies at
    // most two channels of each. With six channels, channel 1 of frame 2 is at index 13.
    std::vector<float> block(BlockFrames * info.channels);
    for (sf_count_t count; (count = sf_readf_float(file.get(), block.data(), BlockFrames)) > 0;) {
        for (sf_count_t frame = 0; frame < count; ++frame) {
            for (int channel = 0; channel < sound.Channels; ++channel) {
                const float sample = block[frame * info.channels + channel];
                // Clamped before the cast, which is undefined for values that do not fit: 1.5
                // gives 32767, 0.5 gives 16383. For a NaN, fmax returns its other operand, so the
                // result is -32767.
                sound.Samples.push_back(static_cast<int16_t>(std::fmin(std::fmax(sample, -1.0f), 1.0f) * 32767));
            }
        }
    }
    if (sound.Samples.empty()) throw std::runtime_error("the samples cannot be decoded");
    // Matches the samples to the header's frame count, from which AudioClip takes its length; a
    // file that ends early is filled up with silence.
    sound.Samples.resize(sound.Frames * sound.Channels);
    return sound;
}

bool OpenSoundDevice() {
    if (IsSoundDeviceOpen()) return true;
    g_SoundDevice.Device = alcOpenDevice(nullptr);
    if (g_SoundDevice.Device) g_SoundDevice.Context = alcCreateContext(g_SoundDevice.Device, nullptr);
    if (!g_SoundDevice.Context || !alcMakeContextCurrent(g_SoundDevice.Context)) {
        // The device may have opened without a context, so whatever was acquired is released.
        CloseSoundDevice();
        return false;
    }
    ++g_SoundDevice.Generation;
    return true;
}

void CloseSoundDevice() {
    if (g_SoundDevice.Context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_SoundDevice.Context);
    }
    if (g_SoundDevice.Device) alcCloseDevice(g_SoundDevice.Device);
    g_SoundDevice.Context = nullptr;
    g_SoundDevice.Device = nullptr;
}

bool IsSoundDeviceOpen() { return g_SoundDevice.Context != nullptr; }

SoundBuffer::SoundBuffer(const DecodedSound& sound) : m_Device(g_SoundDevice.Generation) {
    alGenBuffers(1, &m_Id);
    alBufferData(m_Id, sound.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.Samples.data(),
                 static_cast<ALsizei>(sound.Samples.size() * sizeof(int16_t)), sound.Frequency);
}

SoundBuffer::~SoundBuffer() {
    if (g_SoundDevice.Owns(m_Device)) alDeleteBuffers(1, &m_Id);
}

std::unique_ptr<SoundChannel> SoundChannel::Start(std::shared_ptr<SoundBuffer> buffer, double position, float gain,
                                                  float pitch, bool loop) {
    if (!g_SoundDevice.Owns(buffer->m_Device)) return nullptr;
    ALuint id = 0;
    // Clears any older error, so that the check below speaks only of alGenSources.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return nullptr;

    std::unique_ptr<SoundChannel> channel(new SoundChannel);
    channel->m_Id = id;
    // Set before Adjust, which finds the device generation through m_Buffer.
    channel->m_Buffer = std::move(buffer);
    channel->Adjust(gain, pitch, loop);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(channel->m_Buffer->m_Id));
    alSourcef(id, AL_SEC_OFFSET, static_cast<float>(position));
    alSourcePlay(id);
    return channel;
}

SoundChannel::~SoundChannel() {
    // The source goes before the m_Buffer member is released: OpenAL refuses to delete a buffer
    // that a source still uses.
    if (g_SoundDevice.Owns(m_Buffer->m_Device)) alDeleteSources(1, &m_Id);
}

void SoundChannel::Adjust(float gain, float pitch, bool loop) {
    if (!g_SoundDevice.Owns(m_Buffer->m_Device)) return;
    alSourcef(m_Id, AL_GAIN, gain);
    alSourcef(m_Id, AL_PITCH, pitch);
    alSourcei(m_Id, AL_LOOPING, loop);
}

bool SoundChannel::IsSounding() const {
    // The answer for a closed device, so that an ended voice is not kept waiting for its channel.
    ALint state = AL_STOPPED;
    if (g_SoundDevice.Owns(m_Buffer->m_Device)) alGetSourcei(m_Id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace detail
