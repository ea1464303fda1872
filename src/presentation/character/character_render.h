#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/battle/buff_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/world/material.h"
#include "foundation/common_define.h"

#include <functional>
#include <optional>
#include <vector>

class Renderer;

REFLECT_ENUM(OUTLINE_EXTRA_POWER_TYPE, int, ALL = 0, HAIR = 1, WEAPON = 2)

/// The materials of a character model and every change to how it looks: flashes, brightness, tints, dissolves,
/// render order, visibility and the alternative sub-objects.
class CCharacterRender : public Behaviour {
public:
    /// One material slot of a listed mesh, with the values it had when the record was made.
    struct CMaterialData {
        CMaterialData(Handle<Node> owner, Shared<Material> material);

        void SetDissolveRange(float range) { material->SetFloat("_DissolveRange", range); }
        void EnableDissolve(bool enable, DISSOLVE_TYPE type);
        void SetDissolveWeaponRange(float range) { material->SetFloat("_WeaponDissolveRange", range); }
        void EnableDissolveWeapon(bool enable) { material->SetKeyword("_WEAPON_DISSOLVE_ON", enable); }
        void SetDissolveColor(Color color) { material->SetColor("_DissolveColor", color); }
        void SetOutlineExtraPower(float power) { material->SetFloat("_OutlineExtraPower", power); }
        float GetOutlineExtraPower() const { return material->GetFloat("_OutlineExtraPower"); }
        void SetHitColor(Color color) { material->SetColor("_HitColor", color); }
        void SetBrightnessValue(float value) { material->SetFloat("_BrightnessValue", value); }
        /// 0 when the material has no brightness.
        float GetBrightnessValue() const;
        void SetColorEffect(Color color, float rimRange, float rimThreshold, Color rimColor);
        void RestoreColorEffect() {
            SetColorEffect(DefaultBaseColor, DefaultRimRange, DefaultRimThreshold, DefaultRimColor);
        }
        void EnableReceiveShadow(bool enable) { material->SetKeyword("_SHADOW_ATTENUATION", enable); }
        bool IsReceiveShadow() const { return material->IsKeywordEnabled("_SHADOW_ATTENUATION"); }
        void SetRenderQueue(int threshold) { material->Queue = threshold + DefaultRenderQueue - 2000; }
        void RestoreRenderQueue() { material->Queue = DefaultRenderQueue; }
        void SetDirection(Vec3 forward, Vec3 right);

        Handle<Node> owner;
        Shared<Material> material;
        int DefaultRenderQueue = 0;
        Color DefaultBaseColor{0, 0, 0, 0};
        float DefaultRimRange = 0;
        float DefaultRimThreshold = 0;
        Color DefaultRimColor{0, 0, 0, 0};
    };

    static Handle<Renderer> FirstRenderer(const Node& mesh);

    void Initialize();
    void GatherMaterials();
    void AddObject(Handle<Node> mesh, bool flag = false);
    void RemoveObject(const Handle<Node>& mesh);
    void Release() {}

    void ResetMaterials();
    void SetHitColorValue(Color color);
    /// Flashes the hit colour, light grey when none is given, and clears it after the duration.
    Routine SetHitColorEffect(std::optional<Color> color, float hitColorDuration);
    /// Ramps the extra outline of the meshes of that kind; the face never has one.
    Routine SetOutlineExtraPower(OUTLINE_EXTRA_POWER_TYPE type, float start, float end, float duration);
    void SetBrightnessValue(float value);
    /// Fades the brightness over game time; a fade time of 0 or less sets it at once.
    Routine SetBrightnessEffect(float value, float fadeTime);
    void SetColorEffect(Color color, float rimRange, float rimThreshold, Color rimColor);
    void ResetColorEffect();

    /// Dissolves every material over `playTime` seconds and calls `onFinish` once, when the last of them is done
    /// (at once when the model has no materials).
    void Dissolve(float playTime, Color color, DISSOLVE_TYPE type, bool inverse, std::function<void()> onFinish);
    /// Sets the dissolve at once.
    void Dissolve(float range, Color color, DISSOLVE_TYPE type);
    void DissolveOff();
    void DissolveWeaponOff();
    void EnableDissolveSpwan();

    void SetVisible(bool visible);
    void SetRenderQueue(int threshold);
    void SetDefaultRenderQueue();
    void SetLayer(Node& object, int layerIndex);
    void ToggleObject(int index);
    void EnableReceiveShadow(bool enable);

    std::vector<Handle<Node>> m_ObjectList;
    std::vector<Handle<Node>> m_WeaponObjectList;
    std::vector<Handle<Node>> m_ToggleObjectList;
    std::vector<Handle<Node>> m_ToggleObjectList2;
    std::vector<Handle<Node>> m_ToggleObjectList3;
    Handle<Node> m_FaceObject;
    Handle<Node> m_HeadToward;
    std::vector<CMaterialData> m_MaterialList;
    CHARACTER_MATERIAL_TYPE CurrentMaterialType = CHARACTER_MATERIAL_TYPE::CMT_NONE;
    int ToggleIndex = 0;
    bool IsVisible = true;

protected:
    void OnCreated() override;
    void LateUpdate() override;

private:
    bool IsWeapon(const Handle<Node>& mesh) const;

    REFLECT(CCharacterRender, m_ObjectList, m_WeaponObjectList, m_ToggleObjectList, m_ToggleObjectList2,
            m_ToggleObjectList3, Optional(m_FaceObject), Optional(m_HeadToward))
};
