/*
 * Registers the listener with the sound manager when enabled and takes it out when destroyed,
 * creating the node's `AudioListener` if none was set.
 */
#include "assets/audio_listener.h"

#include "assets/sound_manager.h"

void CAudioListener::OnCreated() {
    if (!m_Listener) m_Listener = GetNode()->GetOrAddComponent<AudioListener>();
}

void CAudioListener::OnEnable() { CSoundManager::EnableListener(this); }

void CAudioListener::OnDestroy() { CSoundManager::DisableListener(this); }
