#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <string>
#include <vector>

class Animator;
class CCharacterRender;

/// Two rows of soldier figures that start marching pairwise, one interval after another.
class CAnimatorController2000020 : public Behaviour {
public:
    std::vector<Handle<Animator>> m_LeftSoilder;
    std::vector<Handle<Animator>> m_RightSoilder;
    float m_fInterval = 0.2f;
    float m_fElapsedTime = 0;
    bool m_bFinish = false;

protected:
    void OnCreated() override;

private:
    void Update() override;

    REFLECT(CAnimatorController2000020, m_LeftSoilder, m_RightSoilder, m_fInterval)
};

/// Figures that start one by one, stop at a pose, and then all fire together.
class CAnimatorController2000061 : public Behaviour {
public:
    std::vector<Handle<Animator>> m_Soilder;
    float m_fStartInterval = 0.2f;
    float m_fPauseNormalizedTime = 0.5f;
    float m_fFireTime = 1;
    float m_fElapsedTime = 0;
    bool m_bStartComplete = false;
    bool m_bPauseComplete = false;
    bool m_fFireComplete = false;

protected:
    void OnCreated() override;

private:
    void Update() override;

    REFLECT(CAnimatorController2000061, m_Soilder, m_fStartInterval, m_fPauseNormalizedTime, m_fFireTime)
};

/// The spawn dissolve of a model that is not a character.
class CAnimatorController2000070 : public Behaviour {
public:
    /// "duration, inverse", from the model's clips.
    void EventDissolve(std::string argument);
    /// Dissolves the render in (or out, inverted) with the spawn colour.
    void PlaySpawnEffect(float duration, bool inverse);

    Handle<CCharacterRender> m_Render;

protected:
    void OnCreated() override;
    void Start() override;

    REFLECT(CAnimatorController2000070, EventDissolve)
};
