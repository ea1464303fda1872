#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <limits>
#include <vector>

class Animator;
class CTeam;

/// Sits on the animated camera dummy of the real-time arena. The flight's clip calls its five handlers at fixed points,
/// and each passes on to what the director has set; one that nobody set does nothing.
class CPvpRealtimeCameraListener : public Behaviour {
public:
    using Action = std::function<void()>;

    Action EntryEffectAction;
    Action SpawnCharacterAction;
    Action SpawnReadyAction;
    Action RunCharacterAction;
    Action DirectingFinishAction;

    void OnEntryEffect() { Call(EntryEffectAction); }
    void OnSpawnCharacter() { Call(SpawnCharacterAction); }
    void OnSpawnReady() { Call(SpawnReadyAction); }
    void OnRunCharacter() { Call(RunCharacterAction); }
    void OnDirectingFinish() { Call(DirectingFinishAction); }

    /// Enabling starts the flight from its beginning. It stands still until then.
    void PlayAnimator(bool enabled);
    /// The flight's clip has played to its end, or there is none to play.
    bool AnimationFinished() const;
    /// Until the clip has played to its end, or until `deadline` (of `Time::Now`) has passed.
    Routine DirectingEnd(double deadline = std::numeric_limits<double>::infinity());

    Handle<Animator> m_Animator;

protected:
    void OnCreated() override;

private:
    static void Call(const Action& action);

    REFLECT(CPvpRealtimeCameraListener, Optional(m_Animator), OnEntryEffect, OnSpawnCharacter, OnSpawnReady,
            OnRunCharacter, OnDirectingFinish)
};

/// The entry of a real-time battle: a camera flight over the arena during which the player's heroes appear one by
/// one, the opponent's all at once, and then all run to their places. The arena's scene places it with its anchors and
/// effects; the battle's entry waits for `StartDirecting`.
class CPvpRealtimeDirector : public Behaviour {
public:
    REFLECT_NESTED_ENUM(DIRECTING_STATE, int, NONE = 0, SPAWN_CHARACTER = 1, SPAWN_READY = 2, RUN_CHARACTER = 3,
                        DIRECTING_END = 4)

    static constexpr float SpawnInterval = 0.2f;
    /// However the flight is authored, the battle starts within this many seconds.
    static constexpr float DirectingTimeout = 12.0f;

    static Handle<CPvpRealtimeDirector> Instance() { return s_Instance; }
    Handle<Node> CameraDummy() const;
    /// The scene was opened on its own, to author the flight, rather than loaded for a real-time battle.
    static bool TestScene();

    Routine StartDirecting();
    /// Plays the entry again from the placing, for authoring.
    void TestPlay();

    void SetTeamPosition();
    Routine SpawnCharacter();
    void RunCharacter();
    /// Until the flight is over, then the state is `DIRECTING_END`.
    Routine DirectingEnd();

    DIRECTING_STATE State() const { return m_eDirectingState; }

    Handle<CPvpRealtimeCameraListener> m_CameraListener;
    std::vector<Handle<Node>> m_TeamPosition_Left;
    std::vector<Handle<Node>> m_TeamPosition_Right;
    Handle<Node> m_EffectEntryObj;
    std::vector<Handle<Node>> m_EffectPosition_Left;
    float m_CharacterDissolveTime = 1;

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    void Wire();
    void Act1();
    void Act2();
    void Act3();
    void Act4();
    void Act5();
    void Reach(DIRECTING_STATE state);

    static inline Handle<CPvpRealtimeDirector> s_Instance;
    DIRECTING_STATE m_eDirectingState = DIRECTING_STATE::NONE;
    bool m_Wired = false;
    double m_Deadline = 0;
    RoutineHandle m_Directing;

    REFLECT(CPvpRealtimeDirector, m_CameraListener, m_TeamPosition_Left, m_TeamPosition_Right, m_EffectEntryObj,
            m_EffectPosition_Left, m_CharacterDissolveTime)
};
