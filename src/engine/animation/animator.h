#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/scene/component.h"

#include <span>

class Animator;

/// All zero when there is no such state.
struct AnimatorStateInfo {
    int NameHash = 0;
    int FullPathHash = 0;
    int TagHash = 0;
    /// 1 at the end of the clip, and counting on from there whether or not it loops.
    float NormalizedTime = 0;
    /// Seconds, at the state's own speed.
    float Length = 0;
    bool Loop = false;

    bool IsName(AnimatorId id) const { return id.Hash != 0 && (id.Hash == NameHash || id.Hash == FullPathHash); }
    bool IsTag(AnimatorId id) const { return id.Hash == TagHash; }
};

/// Code that a controller attaches to a state by its reflected class name. Each animator has its own instances.
/// A state is entered when the fade into it begins, and left when the fade out of it ends.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

/// Runs a controller on the nodes below its own, whether or not they are seen. Each frame it writes the pose, then
/// raises every event that time has passed, once and in order, however long the frame was. A pose that moves only
/// nodes is worked out when one of their transforms is next read or written, which a frame without a reader spares.
/// Disabling it holds it where it is; deactivating its node sends it back to the start, parameters included.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    /// Not below 0.
    float Speed = 1;
    bool Unscaled = false;
    bool FireEvents = true;

    const Asset<AnimatorController>& Controller() const { return m_Controller; }
    /// Another controller than the present one starts afresh.
    void SetController(Asset<AnimatorController> controller);

    /// Goes back to the start and to the rest pose, and looks for the animated nodes again.
    void Rebind();

    // Parameters. One that the controller lacks is ignored and reads as 0. A trigger stays set until a transition
    // uses it.

    void SetBool(AnimatorId id, bool value) { SetValue(id, value); }
    void SetInteger(AnimatorId id, int value) { SetValue(id, value); }
    void SetFloat(AnimatorId id, float value) { SetValue(id, value); }
    void SetTrigger(AnimatorId id) { SetValue(id, 1); }
    void ResetTrigger(AnimatorId id) { SetValue(id, 0); }
    bool GetBool(AnimatorId id) const { return Value(id) != 0; }
    int GetInteger(AnimatorId id) const;
    float GetFloat(AnimatorId id) const { return static_cast<float>(Value(id)); }
    std::span<const AnimatorParameter> Parameters() const;

    bool HasState(AnimatorId state) const;

    /// Jumps to the state, unless it is already the only one playing. The pose and the events follow with the next
    /// advance. An unknown state is a warning.
    void Play(AnimatorId state);
    /// Jumps in any case. Events before that time are skipped.
    void Play(AnimatorId state, float normalizedTime);

    /// Moves on by `seconds` times the speed, as each frame does; 0 just shows the pose and raises what is due.
    void Advance(float seconds);

    /// During a fade, the state being left.
    AnimatorStateInfo CurrentState() const;
    AnimatorStateInfo NextState() const;
    bool IsInTransition() const;

    /// Of the current state; empty when it has none.
    std::string CurrentClipName() const;
    std::span<const AnimationEvent> CurrentEvents() const;

    REFLECT(Animator, Speed, Unscaled, FireEvents, Property("Controller", Controller, SetController))

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Run;

    /// Null without a controller.
    Run* Running() const;
    void SetValue(AnimatorId id, double value);
    double Value(AnimatorId id) const;
    void Deliver(Run& run);

    Asset<AnimatorController> m_Controller;
    mutable std::shared_ptr<Run> m_Run;
    uint64_t m_CreationOrder;
};
