#pragma once

#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "foundation/singleton.h"

#include <functional>

/// Owns the game's time scale: the battle speed of the player's option, pause, and short slow-motion effects that
/// glide to a factor, may hold it, and return to the battle speed. One effect runs at a time.
class CTimeScaleManager : public CSingletonBehaviour<CTimeScaleManager> {
public:
    /// The custom value when it is 0 or more, otherwise that of the game speed option.
    float BasicTimeScale() const;
    void SetBasicTimeScale();
    /// The basic time scale in a battle, 1 elsewhere.
    void SetEffectBasicTimeScale();
    /// A negative factor goes back to the option.
    void SetCustomBasicTimeScale(float factor);
    void ResetCustomBasicTimeScale() { m_fCustomBasicTimeScale = -1; }
    void ResetTimeScale(bool stopEffect);
    void SetPause(bool pause);

    /// Durations are in seconds at battle speed. Without priority a request is ignored while an effect runs.
    void SetTimeScaleEffect(float target, float holdDuration, float glideDuration, bool priority = false);
    /// The same without a hold: the scale stays at the target until something else sets it.
    void SetTimeScaleEffect2(float target, float glideDuration, bool priority = false);

    bool IsPause = false;
    float m_fCustomBasicTimeScale = -1;  ///< Negative for none.
    Tween m_Tween;
    RoutineHandle m_Coroutine;  ///< The effect in progress.

    /// Whether an effect is recorded. One stopped by a request with priority stays recorded until it is replaced,
    /// so requests without priority wait until then.
    bool HasEffect() const { return m_bHasEffect; }

private:
    /// The basic time scale while a battle scene exists, else 1.
    float BattleBase() const;
    bool AdmitEffect(bool priority);
    void Record(RoutineHandle routine);
    Routine GlideRoutine(float target, float duration, std::function<void()> followUp);
    Routine HoldRoutine(float target, float duration);
    void ClearRecord();

    bool m_bHasEffect = false;

    REFLECT(CTimeScaleManager)
};
