/*
 * Plays an interface sound through CSoundManager and keeps its audio source so that callers can
 * wait for it. A delayed sound starts from a routine, which a new delayed request or disabling the
 * component cancels.
 */
#include "ui/framework/ui_sound.h"

#include "assets/sound_manager.h"
#include "engine/audio/audio_source.h"

namespace {

Handle<AudioSource> PlayInterfaceFile(const std::string& fileName) {
    // An empty name or a missing manager gives null, and WaitForPlaying then returns nothing.
    if (fileName.empty()) return nullptr;
    const Handle<CSoundManager> sounds = CSoundManager::Instance();
    return sounds ? sounds->PlaySound(SOUND_TYPE::UI, fileName) : nullptr;
}

}  // namespace

bool CUISound::SoundYieldInstruction::KeepWaiting() const { return audioSource && audioSource->IsPlaying(); }

void CUISound::PlaySound(UI_SOUND_TYPE type) {
    const std::string fileName = m_SoundFileName.empty() ? CUtilUI::GetUISoundFileName(type) : m_SoundFileName;
    if (m_DelayTime <= 0) {
        m_AudioSource = PlayInterfaceFile(fileName);
        return;
    }
    // Two requests within the delay give one sound, timed from the second.
    m_CoPlaySound.Stop();
    m_CoPlaySound = Run(CoPlaySound(fileName));
}

std::optional<CUISound::SoundYieldInstruction> CUISound::WaitForPlaying() const {
    if (!m_AudioSource) return std::nullopt;
    return SoundYieldInstruction{m_AudioSource};
}

void CUISound::OnEnable() {
    if (m_eSoundPlayType == SOUND_PLAY_TYPE::ENABLE) Play();
}

// Takes the name by value, since the routine outlives the caller's local string.
Routine CUISound::CoPlaySound(std::string fileName) {
    co_await WaitSeconds(m_DelayTime);
    m_AudioSource = PlayInterfaceFile(fileName);
}
