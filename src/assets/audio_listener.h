#pragma once

#include "engine/audio/audio_source.h"

/// Gives its node ears, of which the sound manager lets only the earliest hear.
class CAudioListener : public Component {
public:
    void SetEnable(bool enable) {
        if (m_Listener) m_Listener->SetEnabled(enable);
    }

    REFLECT(CAudioListener, Optional(m_Listener))

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Handle<AudioListener> m_Listener;
};
