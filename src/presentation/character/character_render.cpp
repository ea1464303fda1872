/*
 * Controls how a character's meshes look: hit colour, brightness, outline, dissolve, status
 * materials and visibility. m_ObjectList holds the meshes and m_MaterialList one record for each
 * material gathered from them, tagged with the mesh that owns it. Effects write to those records,
 * either at once or over several frames in a coroutine. Status looks instead swap the materials on
 * the renderers and leave the records alone, which is what lets ResetMaterials put the character's
 * own materials back. That works by position, so the two lists must stay in the same order.
 */
#include "presentation/character/character_render.h"

#include "assets/resource_manager.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/renderer.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "foundation/debug.h"
#include "presentation/effects/effect.h"

#include <algorithm>
#include <memory>

namespace {

// A parameter counts as present when the material sets it or its shader has a default for it, so a
// read is valid in either case.
bool HasParameter(const Material& material, ShaderId name) {
    return material.Has(name) || material.GetShader()->Defaults().Has(name);
}

// The record is taken by value: the copy shares the material and keeps it alive, so the fade can
// go on even if m_MaterialList is changed between frames.
Routine DissolveRoutine(CCharacterRender::CMaterialData record, float playTime, Color color, DISSOLVE_TYPE type,
                        bool inverse, std::function<void()> onFinish) {
    const bool weapon = type == DISSOLVE_TYPE::WEAPON;
    if (weapon) {
        record.EnableDissolveWeapon(true);
    } else {
        record.EnableDissolve(true, type);
        record.SetDissolveColor(color);
    }
    float range = inverse ? 1.0f : 0.0f;
    while (inverse ? range > 0 : range < 1) {
        co_await EndOfFrame();
        // A play time of 2 s with a delta of 0.5 moves the range by 0.25 a frame, so it ends after
        // four. A play time of zero or less takes the whole range in one step instead of dividing
        // by it.
        const float step = playTime > 0 ? Time::Delta() / playTime : 1.0f;
        range = inverse ? std::max(range - step, 0.0f) : std::min(range + step, 1.0f);
        if (weapon) {
            record.SetDissolveWeaponRange(range);
        } else {
            record.SetDissolveRange(range);
        }
    }
    // Both directions end with the range at 0 and the effect off, before onFinish runs. A caller
    // that wants the mesh gone after the fade has to hide it itself.
    if (weapon) {
        record.SetDissolveWeaponRange(0);
        record.EnableDissolveWeapon(false);
    } else {
        record.SetDissolveRange(0);
        record.EnableDissolve(false, type);
    }
    if (onFinish) onFinish();
}

}  // namespace

// Material records

CCharacterRender::CMaterialData::CMaterialData(Handle<Node> owner_, Shared<Material> material_)
    : owner(std::move(owner_)), material(std::move(material_)), DefaultRenderQueue(material->Queue) {
    // The defaults are whatever the material holds at this moment, so a record has to be made
    // before an effect changes these values. Parameters the material lacks keep the defaults of
    // the fields.
    if (HasParameter(*material, PROPERTY_COLOR)) DefaultBaseColor = material->GetColor(PROPERTY_COLOR);
    if (HasParameter(*material, PROPERTY_RIM_RANGE)) DefaultRimRange = material->GetFloat(PROPERTY_RIM_RANGE);
    if (HasParameter(*material, PROPERTY_RIM_THRESHOLD))
        DefaultRimThreshold = material->GetFloat(PROPERTY_RIM_THRESHOLD);
    if (HasParameter(*material, PROPERTY_RIM_COLOR)) DefaultRimColor = material->GetColor(PROPERTY_RIM_COLOR);
}

void CCharacterRender::CMaterialData::EnableDissolve(bool enable, DISSOLVE_TYPE type) {
    material->SetKeyword(KEYWORD_DISSOLVE_ON, enable);
    // The type is written only when switching on. Switching off ignores it, so DissolveOff can
    // pass DEATH whichever kind was running.
    if (enable) material->SetFloat(PROPERTY_DISSOLVE_TYPE, float(int(type)));
}

float CCharacterRender::CMaterialData::GetBrightnessValue() const {
    return HasParameter(*material, PROPERTY_BRIGHTNESS_VALUE) ? material->GetFloat(PROPERTY_BRIGHTNESS_VALUE) : 0.0f;
}

void CCharacterRender::CMaterialData::SetColorEffect(Color color, float rimRange, float rimThreshold, Color rimColor) {
    if (HasParameter(*material, PROPERTY_COLOR)) material->SetColor(PROPERTY_COLOR, color);
    if (HasParameter(*material, PROPERTY_RIM_RANGE)) material->SetFloat(PROPERTY_RIM_RANGE, rimRange);
    if (HasParameter(*material, PROPERTY_RIM_THRESHOLD)) material->SetFloat(PROPERTY_RIM_THRESHOLD, rimThreshold);
    if (HasParameter(*material, PROPERTY_RIM_COLOR)) material->SetColor(PROPERTY_RIM_COLOR, rimColor);
}

void CCharacterRender::CMaterialData::SetDirection(Vec3 forward, Vec3 right) {
    // These are directions, not points, hence the w of 0.
    material->SetVector(PROPERTY_FACE_FORWARD, Vec4(forward, 0));
    material->SetVector(PROPERTY_FACE_RIGHT, Vec4(right, 0));
}

// Set-up

Handle<Renderer> CCharacterRender::FirstRenderer(const Node& mesh) {
    if (const Handle<Renderer> own = mesh.GetComponent<Renderer>()) return own;
    return mesh.GetComponentInChildren<Renderer>(true);
}

void CCharacterRender::OnCreated() {
    // The meshes must already be listed by now, since an empty list gathers nothing here.
    if (!m_ObjectList.empty()) GatherMaterials();
    m_BuffEffectList.clear();
    for (const Handle<CEffect>& effect : GetComponentsInChildren<CEffect>(true)) {
        if (!effect->GetNode()->Name().starts_with("FX_Buff_Effect_")) continue;
        m_BuffEffectList.push_back(effect);
        // Buff effects start hidden and wait for SetEventBuffEffectActive.
        effect->GetNode()->SetActive(false);
    }
}

// Appends mesh by mesh and slot by slot, the order ResetMaterials counts on. It doesn't clear the
// list first, so a second call would add the same meshes' records again.
void CCharacterRender::GatherMaterials() {
    for (const Handle<Node>& mesh : m_ObjectList) {
        if (!mesh) continue;
        const Handle<Renderer> renderer = FirstRenderer(*mesh);
        if (!renderer) continue;
        for (const Shared<Material>& material : renderer->OwnMaterials()) {
            if (material) m_MaterialList.emplace_back(mesh, material);
        }
    }
}

void CCharacterRender::AddObject(Handle<Node> mesh, bool) {
    if (!mesh) return;
    if (const Handle<Renderer> renderer = FirstRenderer(*mesh)) {
        for (const Shared<Material>& material : renderer->OwnMaterials()) {
            if (material) m_MaterialList.emplace_back(mesh, material);
        }
    }
    // A mesh without a renderer is still listed, so layer changes reach it. A new mesh goes to the
    // end, just as its records did, which keeps both lists in step.
    if (std::find(m_ObjectList.begin(), m_ObjectList.end(), mesh) == m_ObjectList.end()) m_ObjectList.push_back(mesh);
}

void CCharacterRender::RemoveObject(const Handle<Node>& mesh) {
    // Records and mesh have to go together: records left behind would shift the index in
    // ResetMaterials and give later meshes the wrong materials.
    std::erase_if(m_MaterialList, [&](const CMaterialData& record) { return record.owner == mesh; });
    std::erase(m_ObjectList, mesh);
}

void CCharacterRender::Initialize() {
    // Comes first so that the renderers show the character's own materials again; the values set
    // below go to those and would not be seen under a status look.
    ResetMaterials();
    for (CMaterialData& record : m_MaterialList) {
        record.SetDissolveRange(0);
        record.EnableDissolve(false, DISSOLVE_TYPE::DEATH);
        record.SetDissolveWeaponRange(0);
        record.EnableDissolveWeapon(false);
        record.SetOutlineExtraPower(0);
    }
    SetHitColorValue(Color(0, 0, 0, 1));
    SetBrightnessValue(1);
    ResetColorEffect();
    SetVisible(true);
    ToggleObject(0);
    EnableReceiveShadow(false);
}

// Materials and colour

void CCharacterRender::ResetMaterials() {
    // One index runs across all meshes: if the first has two slots and the second one, they take
    // records 0 and 1, then 2. A slot past the end of the list gets null.
    size_t index = 0;
    for (const Handle<Node>& mesh : m_ObjectList) {
        if (!mesh) continue;
        const Handle<Renderer> renderer = FirstRenderer(*mesh);
        if (!renderer) continue;
        const size_t count = renderer->SharedMaterials().size();
        std::vector<Shared<Material>> slots;
        for (size_t slot = 0; slot < count; ++slot, ++index) {
            slots.push_back(index < m_MaterialList.size() ? m_MaterialList[index].material : nullptr);
        }
        renderer->SetMaterials(slots);
    }
    // Without this, ChangeMaterials would take the old look as still worn and refuse to put it on
    // again.
    CurrentMaterialType = CHARACTER_MATERIAL_TYPE::CMT_NONE;
}

void CCharacterRender::SetHitColorValue(Color color) {
    for (CMaterialData& record : m_MaterialList) record.SetHitColor(color);
}

Routine CCharacterRender::SetHitColorEffect(std::optional<Color> color, float hitColorDuration) {
    // With no colour given the flash is a light grey. Black is the resting value, as in
    // Initialize.
    SetHitColorValue(color.value_or(Color(0.9f, 0.9f, 0.9f, 1)));
    co_await WaitSeconds(hitColorDuration);
    SetHitColorValue(Color(0, 0, 0, 1));
}

Routine CCharacterRender::SetOutlineExtraPower(OUTLINE_EXTRA_POWER_TYPE type, float start, float end, float duration) {
    const auto apply = [&](float power) {
        for (CMaterialData& record : m_MaterialList) {
            // The face never takes the extra outline, whatever the type, and records whose mesh is
            // gone are skipped.
            if (!record.owner || record.owner == m_FaceObject) continue;
            if (type == OUTLINE_EXTRA_POWER_TYPE::HAIR && record.owner->Name().find("HAIR") == std::string::npos)
                continue;
            if (type == OUTLINE_EXTRA_POWER_TYPE::WEAPON && !IsWeapon(record.owner)) continue;
            record.SetOutlineExtraPower(power);
        }
    };
    float elapsed = 0;
    // The comparison includes equality, so a duration of 0 still enters once, and the share is
    // then 1 rather than a division by zero. From 0 to 2 over 1 s, an elapsed time of 0.25 applies
    // 0.5.
    while (elapsed <= duration) {
        elapsed += Time::Delta();
        const float share = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        apply(start + share * (end - start));
        co_await NextFrame();
    }
    apply(end);
}

void CCharacterRender::SetBrightnessValue(float value) {
    for (CMaterialData& record : m_MaterialList) record.SetBrightnessValue(value);
}

Routine CCharacterRender::SetBrightnessEffect(float value, float fadeTime) {
    // The first record stands for the whole model: all materials fade from its brightness, even if
    // theirs differed. It reads as 0 if that material has no such parameter.
    const float start = m_MaterialList.empty() ? 1.0f : m_MaterialList.front().GetBrightnessValue();
    float elapsed = 0;
    while (elapsed < fadeTime) {
        co_await EndOfFrame();
        // Capped at fadeTime so the last frame lands on the target. A fadeTime of zero or less
        // skips the loop, and with it the division.
        elapsed = std::min(elapsed + Time::Delta(), fadeTime);
        SetBrightnessValue(start + std::clamp(elapsed / fadeTime, 0.0f, 1.0f) * (value - start));
    }
    SetBrightnessValue(value);
}

void CCharacterRender::SetColorEffect(Color color, float rimRange, float rimThreshold, Color rimColor) {
    for (CMaterialData& record : m_MaterialList) record.SetColorEffect(color, rimRange, rimThreshold, rimColor);
}

void CCharacterRender::ResetColorEffect() {
    for (CMaterialData& record : m_MaterialList) record.RestoreColorEffect();
}

// Dissolve

void CCharacterRender::Dissolve(float playTime, Color color, DISSOLVE_TYPE type, bool inverse,
                                std::function<void()> onFinish) {
    // Each material's routine calls back as it ends. A model without materials has nothing to fade and is done at
    // once, or a dying unit would never be removed.
    if (m_MaterialList.empty()) {
        if (onFinish) onFinish();
        return;
    }
    // onFinish is handed to each routine, so a model with three materials calls it three times. It
    // must put up with being repeated.
    for (const CMaterialData& record : m_MaterialList)
        Run(DissolveRoutine(record, playTime, color, type, inverse, onFinish));
}

// Holds a fixed range with no routine behind it, so the look stays until something such as
// DissolveOff clears it.
void CCharacterRender::Dissolve(float range, Color color, DISSOLVE_TYPE type) {
    for (CMaterialData& record : m_MaterialList) {
        record.EnableDissolve(true, type);
        record.SetDissolveColor(color);
        record.SetDissolveRange(range);
    }
}

void CCharacterRender::DissolveOff() {
    for (CMaterialData& record : m_MaterialList) {
        record.SetDissolveRange(0);
        record.EnableDissolve(false, DISSOLVE_TYPE::DEATH);
    }
}

bool CCharacterRender::IsWeapon(const Handle<Node>& mesh) const {
    return mesh && std::find(m_WeaponObjectList.begin(), m_WeaponObjectList.end(), mesh) != m_WeaponObjectList.end();
}

void CCharacterRender::DissolveWeaponOff() {
    for (CMaterialData& record : m_MaterialList) {
        if (!IsWeapon(record.owner)) continue;
        record.SetDissolveWeaponRange(0);
        record.EnableDissolveWeapon(false);
    }
}

void CCharacterRender::EnableDissolveSpwan() {
    // Sets only the switch and the type; the range stays where it was last set.
    for (CMaterialData& record : m_MaterialList) record.EnableDissolve(true, DISSOLVE_TYPE::SPAWN);
}

// Visibility, order and parts

void CCharacterRender::SetVisible(bool visible) {
    IsVisible = visible;
    for (const Handle<Node>& mesh : m_ObjectList) {
        if (!mesh) continue;
        // Switches renderers rather than nodes, so the meshes stay active and their other
        // components aren't affected.
        for (const Handle<Renderer>& renderer : mesh->GetComponentsInChildren<Renderer>())
            renderer->SetEnabled(visible);
    }
    for (const Handle<ParticleSystem>& particles : m_ParticleList) {
        if (!particles) continue;
        if (visible) {
            particles->Play(true);
        } else {
            // Clearing as well as stopping removes particles already in the air, which would
            // otherwise outlive the hidden body.
            particles->StopAndClear(true);
        }
    }
}

void CCharacterRender::SetRenderQueue(int threshold) {
    for (CMaterialData& record : m_MaterialList) record.SetRenderQueue(threshold);
}

void CCharacterRender::SetDefaultRenderQueue() {
    for (CMaterialData& record : m_MaterialList) record.RestoreRenderQueue();
}

void CCharacterRender::SetLayer(Node& object, int layerIndex) {
    object.SetLayer(layerIndex);
    for (const Handle<Node>& mesh : m_ObjectList) {
        if (mesh) mesh->SetLayer(layerIndex);
    }
}

// Shows the entry at this index in each of the three lists and hides the rest. An index outside a
// list hides that whole list: 2 on a list of two entries turns both off.
void CCharacterRender::ToggleObject(int index) {
    ToggleIndex = index;
    for (const auto* group : {&m_ToggleObjectList, &m_ToggleObjectList2, &m_ToggleObjectList3}) {
        for (size_t i = 0; i < group->size(); ++i) {
            if ((*group)[i]) (*group)[i]->SetActive(int(i) == index);
        }
    }
}

void CCharacterRender::EnableReceiveShadow(bool enable) {
    for (CMaterialData& record : m_MaterialList) record.EnableReceiveShadow(enable);
}

void CCharacterRender::TurnFace() {
    if (!m_FaceObject || !m_HeadToward) return;
    // The head node's axes don't match the face's: its up serves as the face's forward, and its
    // reversed forward as the face's right. The material only stores the vectors, so this has to
    // run again whenever the head turns.
    const Vec3 up = m_HeadToward->Up();
    const Vec3 right = -m_HeadToward->Forward();
    for (CMaterialData& record : m_MaterialList) {
        if (record.owner == m_FaceObject && record.material->IsKeywordEnabled(CMaterialData::KEYWORD_SDF_ON))
            record.SetDirection(up, right);
    }
}

// Status looks

std::string_view CCharacterRender::MaterialName(CHARACTER_MATERIAL_TYPE type) {
    switch (type) {
        case CHARACTER_MATERIAL_TYPE::CMT_FROZEN: return MATERIAL_NAME_FROZEN;
        case CHARACTER_MATERIAL_TYPE::CMT_STONE: return MATERIAL_NAME_STONE;
        case CHARACTER_MATERIAL_TYPE::CMT_SOLID: return MATERIAL_NAME_SOLID;
        case CHARACTER_MATERIAL_TYPE::CMT_GIFT: return MATERIAL_NAME_GIFT;
        case CHARACTER_MATERIAL_TYPE::CMT_STEALTHED: return MATERIAL_NAME_STEALTHED;
        case CHARACTER_MATERIAL_TYPE::CMT_GOLDEND_CURSE: return MATERIAL_NAME_GOLDEN_CURSE;
        default: return {};
    }
}

void CCharacterRender::ChangeMaterials(CHARACTER_MATERIAL_TYPE eMaterialType, std::optional<Color> color) {
    // CMT_NONE does nothing here; ResetMaterials is the way back. Asking for the look already worn
    // is ignored too, even with a new colour.
    if (eMaterialType == CHARACTER_MATERIAL_TYPE::CMT_NONE || eMaterialType == CurrentMaterialType) return;
    CurrentMaterialType = eMaterialType;
    const std::string_view name = MaterialName(eMaterialType);
    const std::string bundle = "materials/" + std::string(name);
    for (const Handle<Node>& mesh : m_ObjectList) {
        if (!mesh) continue;
        const Handle<Renderer> renderer = FirstRenderer(*mesh);
        if (!renderer) continue;
        std::vector<Shared<Material>> slots;
        // Each slot gets the same material, and the slot count is kept so that every part of the
        // mesh stays covered.
        for (size_t slot = 0; slot < renderer->SharedMaterials().size(); ++slot) {
            // The status looks are shared: a tint shows on everyone who wears the look at the time.
            Shared<Material> material = CResourceManager::Instance()->GetMaterial(bundle, name);
            if (material && color) material->SetColor(CMaterialData::PROPERTY_COLOR, *color);
            slots.push_back(std::move(material));
        }
        renderer->SetMaterials(slots);
    }
}

Routine CCharacterRender::ChangeSolidColorMaterialCoroutine(std::optional<Color> color, float duration) {
    ChangeMaterials(CHARACTER_MATERIAL_TYPE::CMT_SOLID, color.value_or(Color(1, 1, 1, 1)));
    co_await WaitSeconds(duration);
    // Puts the character's own materials back whatever look is worn when the time is up.
    ResetMaterials();
}

// Leaves CurrentMaterialType as it was, so ChangeMaterials doesn't know that this look is on.
void CCharacterRender::TestGift() {
    const std::string bundle = "character/pc/2000001";
    for (const Handle<Node>& mesh : m_ObjectList) {
        if (!mesh) continue;
        const Handle<Renderer> renderer = FirstRenderer(*mesh);
        if (!renderer) continue;
        const bool face = renderer->GetNode()->Name().find("FACE") != std::string::npos;
        std::vector<Shared<Material>> slots;
        for (size_t slot = 0; slot < renderer->SharedMaterials().size(); ++slot) {
            slots.push_back(
                CResourceManager::Instance()->GetMaterial(bundle, face ? MATERIAL_NAME_GIFT_FACE : MATERIAL_NAME_GIFT));
        }
        renderer->SetMaterials(slots);
    }
}

void CCharacterRender::GatherObjects() {
    // Appends to the list, so it is meant to run once, before the materials are gathered. Without
    // a MeshBody no mesh is added. If several children have FACE in their name, the last becomes
    // m_FaceObject.
    if (const Handle<Node> body = GetNode()->FindByPath("MeshBody")) {
        for (const Handle<Node>& child : body->Children()) {
            m_ObjectList.push_back(child);
            if (child->Name().find("FACE") != std::string::npos) m_FaceObject = child;
        }
    }
    m_HeadToward = GetNode()->FindByName("Bip001 Head");
}

// Weapons and single meshes

void CCharacterRender::RunDissolve(const CMaterialData& record, float playTime, Color color, DISSOLVE_TYPE type,
                                   bool inverse) {
    Run(DissolveRoutine(record, playTime, color, type, inverse, nullptr));
}

// The type picks the effect: only DISSOLVE_TYPE::WEAPON drives the weapon keyword and range, while
// other types run the body dissolve, with its colour, on the weapon's materials. A bad index or a
// lost weapon does nothing.
void CCharacterRender::DissolveWeapon(int nWeaponIndex, float fPlayTime, bool bInverse, DISSOLVE_TYPE eType,
                                      Color color) {
    if (nWeaponIndex < 0 || nWeaponIndex >= int(m_WeaponObjectList.size())) return;
    const Handle<Node> weapon = m_WeaponObjectList[size_t(nWeaponIndex)];
    if (!weapon) return;
    for (const CMaterialData& record : m_MaterialList) {
        if (record.owner == weapon) RunDissolve(record, fPlayTime, color, eType, bInverse);
    }
}

void CCharacterRender::DissolveWeapon(float fRange, int nWeaponIndex) {
    if (nWeaponIndex < 0 || nWeaponIndex >= int(m_WeaponObjectList.size())) return;
    const Handle<Node> weapon = m_WeaponObjectList[size_t(nWeaponIndex)];
    if (!weapon) return;
    for (CMaterialData& record : m_MaterialList) {
        if (record.owner != weapon) continue;
        // Stays at this range until DissolveWeaponOff or another weapon dissolve changes it.
        record.EnableDissolveWeapon(true);
        record.SetDissolveWeaponRange(fRange);
    }
}

void CCharacterRender::DissolveMaterial(const std::string& strObjectName, float fPlayTime, bool bInverse,
                                        DISSOLVE_TYPE eType, Color color) {
    const auto mesh = std::ranges::find_if(
        m_ObjectList, [&](const Handle<Node>& object) { return object && object->Name() == strObjectName; });
    if (mesh == m_ObjectList.end()) {
        CDebug::LogWarning("not found object : " + strObjectName);
        return;
    }
    const Handle<SkinnedMeshRenderer> renderer = (*mesh)->GetComponent<SkinnedMeshRenderer>();
    if (!renderer) {
        CDebug::LogWarning("meshRenderer is null");
        return;
    }
    (*mesh)->SetActive(true);
    const Shared<Material> shown = renderer->SharedMaterial();
    // Finds the record by material name, not by owner. If two records share a name the first is
    // faded, and if none matches nothing fades, though the mesh has already been made active.
    const auto record = std::ranges::find_if(m_MaterialList, [&](const CMaterialData& each) {
        return shown && each.material && each.material->Name == shown->Name;
    });
    if (record == m_MaterialList.end()) return;
    RunDissolve(*record, fPlayTime, color, eType, bInverse);
}

void CCharacterRender::SetEventBuffEffectActive(bool active) {
    for (const Handle<CEffect>& effect : m_BuffEffectList) {
        if (effect) effect->GetNode()->SetActive(active);
    }
}
