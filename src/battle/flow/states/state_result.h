#pragma once

#include "base/handle.h"
#include "foundation/state_machine.h"

#include <memory>
#include <vector>

class AudioClip;
class CCharacterBattle;
class CUIPvpRealtimeResultWindow;
class CUIPvpResultWindow;
class CUIResultWindow;

/// The end of a dungeon battle: the win or loss, then the result window.
class CStateResult : public CState {
public:
    using CState::CState;

    void OnStart() override;
    void OnEnd() override;

    /// The completion answer has been applied.
    void OnResultDataReady();
    void ShowResultUI();
    void OnColorFadeOutComplete();
    /// Whether the battle was won: some modes count as won however the enemies stand.
    static bool CheckDungeonClear();

    /// The music of a won battle, read and decoded. The battle holds it from its loading on, so that the win does not
    /// stop its frame to read and decode the music.
    static std::vector<std::shared_ptr<AudioClip>> LoadResultMusic();

    /// The most valuable unit of a won battle, which the team then names as such.
    Handle<CCharacterBattle> m_MVP;
    Handle<CUIResultWindow> ResultWindow;

private:
    /// The window is asked for once a result: the win pose and its fallback may both ask, before or after it opened.
    bool m_bResultAsked = false;
};

/// The end of an arena battle.
class CStateResultPvp : public CState {
public:
    using CState::CState;

    void OnStart() override;
    void OnEnd() override;
    void OnResultDataReady();
    void ShowResultUI();

    Handle<CCharacterBattle> m_MVP;
    Handle<CUIPvpResultWindow> ResultWindow;
};

/// The end of a real-time battle against another player.
class CStateResultPvpRealtime : public CState {
public:
    using CState::CState;

    void OnStart() override;
    void OnEnd() override;
    void OnResultDataReady();
    void ShowResultUI();

    Handle<CUIPvpRealtimeResultWindow> m_ResultWindow;
};
