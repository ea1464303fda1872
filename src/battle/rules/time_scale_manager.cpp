/*
 * Sets the engine's time scale from the game speed option or a custom factor, from pause, and from
 * timed effects. An effect request first passes AdmitEffect, has its target and durations
 * converted with BattleBase, and then runs as a glide, a hold, or a glide whose follow-up starts
 * the hold. Record keeps the handle of the running routine so that pause, reset or a priority
 * request can stop it; a routine that runs to its end clears that record itself.
 */
#include "battle/rules/time_scale_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/clock.h"
#include "foundation/option.h"

float CTimeScaleManager::BasicTimeScale() const {
    if (m_fCustomBasicTimeScale >= 0) return m_fCustomBasicTimeScale;
    switch (COption::GameSpeedType()) {
        case COption::GAME_SPEED_TYPE::GST_2X: return 1.3f;
        case COption::GAME_SPEED_TYPE::GST_4X: return 1.5f;
        default: return 1.0f;
    }
}

float CTimeScaleManager::BattleBase() const { return CDungeonScene::Instance() ? BasicTimeScale() : 1.0f; }

void CTimeScaleManager::SetBasicTimeScale() { Time::SetScale(BasicTimeScale()); }

void CTimeScaleManager::SetEffectBasicTimeScale() { Time::SetScale(BattleBase()); }

void CTimeScaleManager::SetCustomBasicTimeScale(float factor) {
    m_fCustomBasicTimeScale = factor;
    SetBasicTimeScale();
}

void CTimeScaleManager::ClearRecord() {
    m_Coroutine = {};
    m_bHasEffect = false;
}

void CTimeScaleManager::Record(RoutineHandle routine) {
    // A routine that has already ended has cleared its record, and may have handed over to the next one.
    if (!routine) return;
    m_Coroutine = routine;
    m_bHasEffect = true;
}

void CTimeScaleManager::ResetTimeScale(bool stopEffect) {
    if (stopEffect && m_bHasEffect) {
        // A stopped routine does not reach its own ClearRecord, so the record is cleared here.
        m_Coroutine.Stop();
        ClearRecord();
    }
    Time::SetScale(1.0f);
}

void CTimeScaleManager::SetPause(bool pause) {
    IsPause = pause;
    // Resuming goes to the basic scale and not to an effect, since pausing has dropped the effect.
    if (!pause) return SetBasicTimeScale();
    if (m_bHasEffect) {
        m_Coroutine.Stop();
        ClearRecord();
    }
    Time::SetScale(0);
}

bool CTimeScaleManager::AdmitEffect(bool priority) {
    if (!m_bHasEffect) return true;
    if (!priority) return false;
    // The record stays until a new effect replaces it.
    m_Coroutine.Stop();
    return true;
}

void CTimeScaleManager::SetTimeScaleEffect(float target, float holdDuration, float glideDuration, bool priority) {
    if (!AdmitEffect(priority)) return;
    // The durations are meant at battle speed, and the routines count real time.
    const float base = BattleBase();
    // With a base of 1.5, a target of 0.2 becomes 0.3 and a hold of 3 seconds becomes 2 real
    // seconds.
    const float scaledTarget = target * base;
    const float hold = holdDuration / base;
    const float glide = glideDuration / base;
    // A replaced effect may have left the scale anywhere; this makes the glide start from battle
    // speed.
    SetEffectBasicTimeScale();
    if (glide > 0) {
        std::function<void()> followUp;
        if (hold > 0)
            followUp = Guard([this, scaledTarget, hold] { Record(Run(HoldRoutine(scaledTarget, hold))); });
        else
            followUp = Guard([this] { SetEffectBasicTimeScale(); });
        Record(Run(GlideRoutine(scaledTarget, glide, std::move(followUp))));
    } else if (hold > 0) {
        Record(Run(HoldRoutine(scaledTarget, hold)));
    } else {
        SetEffectBasicTimeScale();
    }
}

void CTimeScaleManager::SetTimeScaleEffect2(float target, float glideDuration, bool priority) {
    // Unlike SetTimeScaleEffect, the scale is not put back first, so the glide starts from the
    // current one.
    if (!AdmitEffect(priority)) return;
    const float base = BattleBase();
    const float glide = glideDuration / base;
    if (glide > 0)
        Record(Run(GlideRoutine(target * base, glide, {})));
    else
        Time::SetScale(target * base);
}

Routine CTimeScaleManager::GlideRoutine(float target, float duration, std::function<void()> followUp) {
    // Linear in real time from wherever the scale is now, whatever the game speed.
    const float step = Time::Scale() - target;
    float elapsed = 0;
    while (true) {
        elapsed += Time::UnscaledDelta();
        if (elapsed >= duration) break;
        Time::SetScale(Time::Scale() - step / duration * Time::UnscaledDelta());
        co_await NextFrame();
    }
    // Sets the exact target, as the frame steps stop short of it.
    Time::SetScale(target);
    // Must come before the follow-up, which may record a hold that this would otherwise wipe.
    ClearRecord();
    if (followUp) followUp();
}

Routine CTimeScaleManager::HoldRoutine(float target, float duration) {
    Time::SetScale(target);
    co_await WaitRealSeconds(duration);
    SetEffectBasicTimeScale();
    ClearRecord();
}
