/*
 * Plays generated clips through an audio source and checks its position after a known number of
 * frames, 60 to the virtual second. The last test alone opens a device; in the others the
 * positions come from the clock. The fixture mounts the clips in memory and gives the source the 2
 * second one.
 */
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "support/engine_test.h"

#include <cstdlib>

namespace {

/// Mono, 8000 samples a second, all at half of full level.
std::string MakeWav(double seconds) {
    const auto bytes = [](uint32_t number, size_t count) {
        return std::string(reinterpret_cast<const char*>(&number), count);
    };
    // Two bytes a sample: 0.5 seconds give 4000 samples and a size of 8000. Filling with 0x40
    // makes each sample 0x4040, or 16448 of 32767.
    const auto size = static_cast<uint32_t>(seconds * 8000) * 2;
    return "RIFF" + bytes(36 + size, 4) + "WAVEfmt " + bytes(16, 4) + bytes(1, 2) + bytes(1, 2) + bytes(8000, 4) +
           bytes(16000, 4) + bytes(2, 2) + bytes(16, 2) + "data" + bytes(size, 4) + std::string(size, '\x40');
}

class AudioTest : public EngineTest {
protected:
    AudioTest() {
        Assets::Mount(AssetSource::FromMemory(
            "test", {{"Long.wav", MakeWav(2)}, {"Short.wav", MakeWav(0.5)}, {"Broken.ogg", "OggS and no more"}}));
        m_Source->SetClip(Assets::Load<AudioClip>("Long"));
    }

    ~AudioTest() override { Assets::Reset(); }

    Handle<AudioSource> m_Source = Spawn<AudioSource>();
};

TEST_F(AudioTest, AClipTakesItsTimeWithoutADeviceAndIgnoresTheTimeScale) {
    Time::SetScale(0);
    m_Source->SetPosition(0.5);
    m_Source->Play();
    Step(30);
    m_Source->Pause();
    Step(200);
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_NEAR(m_Source->Position(), 1, 1e-4);

    m_Source->Play();
    m_Source->SetPitch(2);
    // One second of the clip is left, which at pitch 2 takes 30 frames, so it plays at 29 and has
    // ended at 31.
    Step(29);
    EXPECT_TRUE(m_Source->IsPlaying());
    Step(2);
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_EQ(m_Source->Position(), 0);
}

TEST_F(AudioTest, AScheduledLoopStartsOnTheClockAndEndsWithItsLap) {
    m_Source->SetLoop(true);
    m_Source->PlayScheduled(Audio::Now() + 0.11);
    Step(6);
    EXPECT_EQ(m_Source->Position(), 0);
    Step(144);
    // 150 frames are 2.5 seconds: less the 0.11 before the start and one lap of 2, that leaves
    // 0.39.
    EXPECT_NEAR(m_Source->Position(), 0.39, 1e-4);

    m_Source->SetLoop(false);
    // 90 more frames reach 3.89 seconds into the sound, short of the second lap's end at 4; the
    // last 10 go past it.
    Step(90);
    EXPECT_TRUE(m_Source->IsPlaying());
    Step(10);
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheNode) {
    m_Source->PlayOneShot(Assets::Load<AudioClip>("Long"));
    m_Source->PlayOneShot(Assets::Load<AudioClip>("Short"));
    EXPECT_EQ(m_Source->LastOneShot()->Clip->Name(), "Short");
    Step(60);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_NEAR(m_Source->LastOneShot()->Position, 1, 1e-4);

    m_Source->GetNode()->SetActive(false);
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioTest, ADamagedSoundIsNamedAndSilenceStandsIn) {
    ExpectError("Broken.ogg");
    m_Source->PlayOneShot(Assets::Load<AudioClip>("Broken"));
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_TRUE(RunUntil([&] { return !m_Source->IsPlaying(); }, 1));
}

TEST_F(AudioTest, SamplesReachADevice) {
    const detail::DecodedSound sound = detail::DecodeSound(MakeWav(20), true);
    ASSERT_EQ(sound.Samples.size(), 160000u);
    EXPECT_NEAR(sound.Samples.back(), 0x4040, 1);

    // OpenAL Soft reads this when it starts up, so it must be set before the device is opened.
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_TRUE(Audio::OpenDevice());
    const auto channel = detail::SoundChannel::Start(std::make_shared<detail::SoundBuffer>(sound), 1, 1, 1, true);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->IsSounding());

    m_Source->Play();
    Step(121);
    EXPECT_FALSE(m_Source->IsPlaying());
}

}  // namespace
