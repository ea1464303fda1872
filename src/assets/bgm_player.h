#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

/// In a scene, starts the lobby's chosen music once the client is ready for it.
class CBgmPlayer : public Behaviour {
public:
    REFLECT(CBgmPlayer, m_IntroBgmName, m_BgmName, m_bLobby)

protected:
    void OnEnable() override { Run(CoPlay()); }

private:
    Routine CoPlay();

    /// Notes for the scene's author; the player's own choice is what plays.
    std::string m_IntroBgmName;
    std::string m_BgmName;
    bool m_bLobby = false;
};
