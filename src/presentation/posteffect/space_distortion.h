#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/world/renderer.h"

#include <functional>
#include <vector>

class CPostEffect;
class Material;

/// An effect object that bends the picture around it while a camera sees it: the main camera's screen effects draw
/// it into their distortion texture, and the main picture wears the mask where it stands.
class CSpaceDistortion : public Behaviour, public RenderListener {
public:
    Shared<Material> m_MaterialNoise;
    Handle<CPostEffect> PostEffect;

    void OnVisibilityChanged(bool visible) override;
    void OnWillRender(Camera& camera) override;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    REFLECT(CSpaceDistortion)
};

/// A distortion over the whole screen, just in front of a camera, played for a moment.
class CSpaceDistortionScreen : public CSpaceDistortion {
public:
    static Handle<CSpaceDistortionScreen> Instance() { return s_Instance; }

    /// The quad beyond the near plane of the nearest camera above it, with a margin of a fifth.
    void UpdateSize();
    void StartDistortion(float fDistortionPower, float fDuration, std::function<void()> callback = {});

    bool IsPlay = false;
    Vec2 NoiseScale{1};
    Vec2 NoiseSpeed{0};

protected:
    void OnCreated() override;

private:
    void Update() override;
    Routine CoStop(float duration, std::function<void()> callback);

    static inline Handle<CSpaceDistortionScreen> s_Instance;

    REFLECT(CSpaceDistortionScreen, NoiseScale, NoiseSpeed)
};

/// Dissolves a set of materials across a moving plane.
class CDissolveMaskPlaneController : public Behaviour {
public:
    std::vector<Shared<Material>> m_Materials;
    bool m_bInvert = false;

protected:
    void Start() override;

private:
    void Update() override;

    REFLECT(CDissolveMaskPlaneController, m_Materials, m_bInvert)
};

/// Dissolves a set of materials inside or outside a moving sphere.
class CDissolveMaskSphereController : public Behaviour {
public:
    std::vector<Shared<Material>> m_Materials;
    bool m_bInvert = false;

protected:
    void Start() override;

private:
    void Update() override;

    REFLECT(CDissolveMaskSphereController, m_Materials, m_bInvert)
};
