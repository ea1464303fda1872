#pragma once

#include "assets/sound_type.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <optional>
#include <string>

class AudioSource;

/// Plays the sound of a window or control, at once or after a delay.
class CUISound : public Behaviour {
public:
    REFLECT_NESTED_ENUM(SOUND_PLAY_TYPE, int, PLAY, ENABLE)

    struct SoundYieldInstruction {
        Handle<AudioSource> audioSource;

        bool KeepWaiting() const;
    };

    void Play() { PlaySound(UI_SOUND_TYPE::NONE); }
    /// The component's own file, if it has one, wins over the type's.
    void PlaySound(UI_SOUND_TYPE type);
    void SetSoundName(std::string fileName) { m_SoundFileName = std::move(fileName); }
    const std::string& SoundName() const { return m_SoundFileName; }

    /// Nothing before the first sound.
    std::optional<SoundYieldInstruction> WaitForPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override { m_CoPlaySound.Stop(); }

private:
    Routine CoPlaySound(std::string fileName);

    SOUND_PLAY_TYPE m_eSoundPlayType = SOUND_PLAY_TYPE::PLAY;
    std::string m_SoundFileName;
    float m_DelayTime = 0;
    Handle<AudioSource> m_AudioSource;
    RoutineHandle m_CoPlaySound;

    REFLECT(CUISound, m_eSoundPlayType, m_SoundFileName, m_DelayTime, Play)
};
