#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/battle/buff_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "foundation/common_define.h"

#include <functional>
#include <optional>
#include <vector>

class CEffect;
class ParticleSystem;
class Renderer;

REFLECT_ENUM(OUTLINE_EXTRA_POWER_TYPE, int, ALL = 0, HAIR = 1, WEAPON = 2)

/// The materials of a character model and every change to how it looks: flashes, brightness, tints, dissolves,
/// render order, visibility and the alternative sub-objects.
class CCharacterRender : public Behaviour {
public:
    /// One material slot of a listed mesh, with the values it had when the record was made.
    struct CMaterialData {
        // The parameters that the character shaders read, named once for every record.
        static inline const ShaderId PROPERTY_FACE_FORWARD{"_FaceForward"};
        static inline const ShaderId PROPERTY_FACE_RIGHT{"_FaceRight"};
        static inline const ShaderId PROPERTY_HIT_COLOR{"_HitColor"};
        static inline const ShaderId PROPERTY_BRIGHTNESS_VALUE{"_BrightnessValue"};
        static inline const ShaderId PROPERTY_COLOR{"_Color"};
        static inline const ShaderId PROPERTY_RIM_RANGE{"_LightRimRange"};
        static inline const ShaderId PROPERTY_RIM_THRESHOLD{"_LightRimThreshold"};
        static inline const ShaderId PROPERTY_RIM_COLOR{"_RimColor"};
        static inline const ShaderId PROPERTY_DISSOLVE_COLOR{"_DissolveColor"};
        static inline const ShaderId PROPERTY_DISSOLVE_RANGE{"_DissolveRange"};
        static inline const ShaderId PROPERTY_DISSOLVE_TYPE{"_DissolveType"};
        static inline const ShaderId PROPERTY_WEAPON_DISSOLVE_RANGE{"_WeaponDissolveRange"};
        static inline const ShaderId PROPERTY_OUTLINE_EXTRA_POWER{"_OutlineExtraPower"};

        static inline const ShaderId KEYWORD_DISSOLVE_ON{"_DISSOLVE_ON"};
        static inline const ShaderId KEYWORD_WEAPON_DISSOLVE_ON{"_WEAPON_DISSOLVE_ON"};
        static inline const ShaderId KEYWORD_SHADOW_ATTENUATION{"_SHADOW_ATTENUATION"};
        static inline const ShaderId KEYWORD_SDF_ON{"_SDF_ON"};

        CMaterialData(Handle<Node> owner, Shared<Material> material);

        void SetDissolveRange(float range) { material->SetFloat(PROPERTY_DISSOLVE_RANGE, range); }
        void EnableDissolve(bool enable, DISSOLVE_TYPE type);
        void SetDissolveWeaponRange(float range) { material->SetFloat(PROPERTY_WEAPON_DISSOLVE_RANGE, range); }
        void EnableDissolveWeapon(bool enable) { material->SetKeyword(KEYWORD_WEAPON_DISSOLVE_ON, enable); }
        void SetDissolveColor(Color color) { material->SetColor(PROPERTY_DISSOLVE_COLOR, color); }
        void SetOutlineExtraPower(float power) { material->SetFloat(PROPERTY_OUTLINE_EXTRA_POWER, power); }
        float GetOutlineExtraPower() const { return material->GetFloat(PROPERTY_OUTLINE_EXTRA_POWER); }
        void SetHitColor(Color color) { material->SetColor(PROPERTY_HIT_COLOR, color); }
        void SetBrightnessValue(float value) { material->SetFloat(PROPERTY_BRIGHTNESS_VALUE, value); }
        /// 0 when the material has no brightness.
        float GetBrightnessValue() const;
        void SetColorEffect(Color color, float rimRange, float rimThreshold, Color rimColor);
        void RestoreColorEffect() {
            SetColorEffect(DefaultBaseColor, DefaultRimRange, DefaultRimThreshold, DefaultRimColor);
        }
        void EnableReceiveShadow(bool enable) { material->SetKeyword(KEYWORD_SHADOW_ATTENUATION, enable); }
        bool IsReceiveShadow() const { return material->IsKeywordEnabled(KEYWORD_SHADOW_ATTENUATION); }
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

    static constexpr std::string_view MATERIAL_NAME_FROZEN = "M_MATCAP_FROZEN";
    static constexpr std::string_view MATERIAL_NAME_STONE = "M_MATCAP_STONE";
    static constexpr std::string_view MATERIAL_NAME_SOLID = "M_SolidColor";
    static constexpr std::string_view MATERIAL_NAME_GIFT = "M_2000001_Gift_Matcap";
    static constexpr std::string_view MATERIAL_NAME_GIFT_FACE = "M_2000001_Gift_Matcap_FACE";
    static constexpr std::string_view MATERIAL_NAME_STEALTHED = "M_FX_Stealthed";
    static constexpr std::string_view MATERIAL_NAME_GOLDEN_CURSE = "M_MATCAP_GOLDEN_CURSE";

    /// The asset of a status look; empty for none.
    static std::string_view MaterialName(CHARACTER_MATERIAL_TYPE type);
    static Handle<Renderer> FirstRenderer(const Node& mesh);

    void Initialize();
    void GatherMaterials();
    void AddObject(Handle<Node> mesh, bool flag = false);
    void RemoveObject(const Handle<Node>& mesh);
    void Release() {}

    /// Puts a status look on every slot, tinted when a colour is given; the records stay, for `ResetMaterials`.
    void ChangeMaterials(CHARACTER_MATERIAL_TYPE eMaterialType, std::optional<Color> color = {});
    void ResetMaterials();
    /// The solid colour, white when none is given, for that many seconds of game time.
    Routine ChangeSolidColorMaterialCoroutine(std::optional<Color> color, float duration);
    /// The gift look of the awakening screen, from the character's own bundle.
    void TestGift();
    /// Fills the mesh list from "MeshBody", and finds the face and the head.
    void GatherObjects();
    /// Turns the face's shading to where the head looks.
    void TurnFace();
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

    /// Dissolves every material over `playTime` seconds; `onFinish` is called as each material's dissolve ends (at
    /// once when the model has no materials).
    void Dissolve(float playTime, Color color, DISSOLVE_TYPE type, bool inverse, std::function<void()> onFinish);
    /// Sets the dissolve at once.
    void Dissolve(float range, Color color, DISSOLVE_TYPE type);
    void DissolveOff();
    /// Dissolves the materials of one weapon; no callback.
    void DissolveWeapon(int nWeaponIndex, float fPlayTime, bool bInverse, DISSOLVE_TYPE eType, Color color);
    void DissolveWeapon(float fRange, int nWeaponIndex);
    /// Dissolves the one material of the listed mesh of that name.
    void DissolveMaterial(const std::string& strObjectName, float fPlayTime, bool bInverse, DISSOLVE_TYPE eType,
                          Color color);
    void DissolveWeaponOff();
    void EnableDissolveSpwan();

    void SetVisible(bool visible);
    void SetRenderQueue(int threshold);
    void SetDefaultRenderQueue();
    void SetLayer(Node& object, int layerIndex);
    void ToggleObject(int index);
    void EnableReceiveShadow(bool enable);
    void SetEventBuffEffectActive(bool active);

    std::vector<Handle<Node>> m_ObjectList;
    std::vector<Handle<Node>> m_WeaponObjectList;
    std::vector<Handle<Node>> m_ToggleObjectList;
    std::vector<Handle<Node>> m_ToggleObjectList2;
    std::vector<Handle<Node>> m_ToggleObjectList3;
    std::vector<Handle<ParticleSystem>> m_ParticleList;
    Handle<Node> m_FaceObject;
    Handle<Node> m_HeadToward;
    std::vector<CMaterialData> m_MaterialList;
    std::vector<Handle<CEffect>> m_BuffEffectList;
    CHARACTER_MATERIAL_TYPE CurrentMaterialType = CHARACTER_MATERIAL_TYPE::CMT_NONE;
    int ToggleIndex = 0;
    bool IsVisible = true;

protected:
    void OnCreated() override;
    void OnDestroy() override { m_MaterialList.clear(); }
    /// The head has taken its pose for the frame: the face is shaded toward it.
    void LateUpdate() override { TurnFace(); }

private:
    bool IsWeapon(const Handle<Node>& mesh) const;
    void RunDissolve(const CMaterialData& record, float playTime, Color color, DISSOLVE_TYPE type, bool inverse);

    REFLECT(CCharacterRender, m_ObjectList, m_WeaponObjectList, m_ToggleObjectList, m_ToggleObjectList2,
            m_ToggleObjectList3, m_ParticleList, Optional(m_FaceObject), Optional(m_HeadToward))
};
