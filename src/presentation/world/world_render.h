#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/physics/layers.h"
#include "engine/scene/behaviour.h"
#include "engine/world/renderer.h"

#include <vector>

class Camera;
class Material;
class ParticleSystem;
class RenderTarget;
class Texture;

/// The root of a map: shows or hides all of it for the screens and cut-scenes that hide the world, and asks the main
/// camera for a depth texture when the map's shaders need one.
class CWorldRender : public Behaviour {
public:
    void SetVisible(bool visible);
    void SetActiveForCutscene(bool onOff);
    /// Collects the map's renderers, ambient particles and reflection probes.
    void GatherRenderers();

    bool m_bEnableDepthBuffer = false;
    Handle<Node> m_MainLight;
    Handle<Node> m_CelLight;
    Handle<Node> m_EventSystem;
    std::vector<Handle<Renderer>> m_RendererList;
    std::vector<Handle<ParticleSystem>> m_ParticleList;
    /// The engine has no reflection probes; the list stays empty.
    std::vector<Handle<Node>> m_ReflectionProbeList;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;

    REFLECT(CWorldRender, m_bEnableDepthBuffer, Optional(m_MainLight), Optional(m_CelLight), Optional(m_EventSystem),
            m_RendererList, m_ParticleList)
};

/// Keeps the sky dome centred on the camera.
class CSkybox : public Behaviour {
public:
    Handle<Camera> m_MainCamera;

protected:
    void Start() override;

private:
    void Update() override;

    REFLECT(CSkybox, Optional(m_MainCamera))
};

/// Publishes the wind that the vegetation shaders read.
class CWindController : public Behaviour {
public:
    /// (x, z, 0, 0) of the wind's direction, that is (0, 0, -1) turned about the vertical axis.
    static Vec4 WindDirectionVector(float degrees);

    Shared<Texture> m_WindVectors;
    float m_fWindAmplitude = 10;
    float windDirection = 0;  ///< Degrees about the vertical axis.
    float windSpeed = 0.33f;
    float windStrength = 0.3f;

protected:
    void OnEnable() override;

    REFLECT(CWindController, m_WindVectors, m_fWindAmplitude, windDirection, windSpeed, windStrength)
};

/// Asks one camera for a depth texture.
class CEnableDepthBuffer : public Behaviour {
public:
    Handle<Camera> cam;

protected:
    void OnEnable() override;
    void OnDestroy() override;

    REFLECT(CEnableDepthBuffer, Optional(cam))
};

/// A water surface that reflects, and where the material can, refracts, the picture of the camera that draws it.
class CReflectionWater : public Behaviour, public RenderListener {
public:
    REFLECT_NESTED_ENUM(WATER_MODE, int, PLANE = 0, REFLECTIVE = 1, REFRACTIVE = 2)

    WATER_MODE WaterMode() const { return std::min(m_eWaterMode, m_HardwareWaterSupport); }

    WATER_MODE m_eWaterMode = WATER_MODE::REFRACTIVE;
    WATER_MODE m_HardwareWaterSupport = WATER_MODE::REFRACTIVE;
    Shared<Material> m_Material;
    int m_nTextureSize = 256;
    float m_fClipPlaneOffset = 0.07f;
    bool m_bIgnoreSky = true;
    LayerMask m_ReflectLayers = Layers::All;
    LayerMask m_RefractLayers = Layers::All;
    Shared<RenderTarget> m_ReflectionTexture;
    Shared<RenderTarget> m_RefractionTexture;
    int m_OldReflectionTextureSize = 0;
    int m_OldRefractionTextureSize = 0;

    static inline Handle<Camera> s_ReflectionCamera;
    static inline Handle<Camera> s_RefractionCamera;
    static inline bool s_Reflection = false;

    void OnWillRender(Camera& camera) override;

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void CreateWaterObjects();
    static void CopyCameraSettings(const Camera& source, Camera& destination, bool ignoreSky);

    REFLECT(CReflectionWater, m_eWaterMode, m_nTextureSize, m_fClipPlaneOffset, m_bIgnoreSky, m_ReflectLayers,
            m_RefractLayers)
};
