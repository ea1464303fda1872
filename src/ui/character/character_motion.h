#pragma once

#include "base/event.h"
#include "data/enums/character_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

class CCharacter;
class CCharacterData;

/// Replays the shown hero's lobby motions on the model of the detail view: the touches and the level-up with its
/// voice, one at a time. Closing in the middle of one puts the model back to its stand.
class CUICharacterMotion : public CUIWindow {
public:
    void Open(const Shared<CCharacterData>& character);
    void SetData(const Shared<CCharacterData>& character);

    void OnClickLobbyTouch01();
    void OnClickLobbyTouch02();
    void OnClickLobbyLvUp();

    bool IsPlaying() const { return m_bPlayingLobbyMotion; }
    /// The lobby scene, its detail view and the model in it all exist.
    static bool IsDetailViewCharacterReady();

    void MakeTopMenuMask() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void PlayLobbyTouch(ANIMATION_TYPE type);
    Routine CoWaitLobbyTouchFinish();
    void OnLobbyLvUpFinish();
    void UnsubscribeLobbyMotionFinish();
    void ResetToLobbyIdle();

    Handle<Node> m_LobbyTouch02Button;
    bool m_bPlayingLobbyMotion = false;
    Shared<CCharacterData> m_TargetCharacter;
    Subscription m_LobbyMotionFinish;

    REFLECT(CUICharacterMotion, Optional(m_LobbyTouch02Button), OnClickLobbyTouch01, OnClickLobbyTouch02,
            OnClickLobbyLvUp)
};
