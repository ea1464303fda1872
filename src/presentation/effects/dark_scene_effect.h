#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <vector>

class CCharacter;
class Renderer;

REFLECT_ENUM(FADE_STATE, int, OUT = 0, WAIT = 1, IN = 2)

/// Darkens the scene behind the units that a skill shows: a black quad just in front of the camera, with the shown
/// units drawn after it and the others hidden.
class CDarkSceneEffect : public Behaviour {
public:
    static constexpr float FADE_TIME = 0.2f;
    static constexpr int DARKNESS_RENDER_QUEUE = 3020;

    static Handle<CDarkSceneEffect> Instance() { return s_Instance; }

    /// Refused while a dark scene plays. A duration of 0 holds the darkness until `FadeIn`.
    void FadeOut(float targetDarkness, const std::vector<CCharacter*>& showList,
                 const std::vector<CCharacter*>& hideList, float duration);
    void ChangeVisibleObject(const std::vector<CCharacter*>& showList, const std::vector<CCharacter*>& hideList);
    void FadeIn(bool immediately);

    float m_fDarkness = 0;
    float m_fTargetDarkness = 0;
    bool m_bTransparentDarkScene = false;
    FADE_STATE m_eFadeState = FADE_STATE::OUT;
    float m_fElapsedTime = 0;
    float m_fDuration = 0;  ///< Hold time left.
    std::vector<Handle<CCharacter>> m_ShowList;
    std::vector<Handle<CCharacter>> m_HideList;
    bool IsPlay = false;

protected:
    void OnCreated() override;
    void OnDestroy() override;
    void Update() override;

private:
    void EndFadeOut();
    void EndFadeIn();
    void ApplyLists(const std::vector<CCharacter*>& showList, const std::vector<CCharacter*>& hideList);
    void RestoreLists();
    void SetDarkness(float alpha);
    static void SetVisibleWorld(bool visible);
    static void SetVisibleHud(bool visible);

    Handle<Renderer> m_Renderer;
    static inline Handle<CDarkSceneEffect> s_Instance;

    REFLECT(CDarkSceneEffect, m_bTransparentDarkScene)
};
