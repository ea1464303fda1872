/*
 * Takes effect instances from the resource manager's pool, sets up one play of each and gives them
 * back. Each Play overload ends in PlayOne, which starts the instance and enters it in
 * m_EffectList. That list is the record of what is live: Return, ReturnAll and Release work from
 * it or keep it in step. An instance that was taken but never started is not in the list, so it
 * goes straight back to the resource manager.
 */
#include "presentation/effects/effect_manager.h"

#include "assets/resource_manager.h"
#include "battle/units/character_battle.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "foundation/debug.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect.h"

#include <algorithm>
#include <array>

Handle<CEffect> CEffectManager::GetEffect(std::string_view fileName) {
    const std::string name(fileName);
    const Handle<Node> object = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_EFFECT, name);
    if (!object) {
        // Effects are for show: the play goes on without a missing one.
        CDebug::LogErrorFormat("Effect Create Fail : [{0}]", name);
        return nullptr;
    }
    // The pool hands out plain nodes, so the component has to be looked up. Callers get either a
    // usable effect or null, and on null nothing is left for them to give back.
    const Handle<CEffect> effect = object->GetComponent<CEffect>();
    if (!effect) {
        CDebug::LogErrorFormat("CEffect script not found!! : [{0}]", name);
        // Not an effect of ours: it goes back where it came from rather than lingering under the pool.
        CResourceManager::Instance()->ReturnObject(object, RESOURCE_TYPE::RT_EFFECT);
        return nullptr;
    }
    return effect;
}

// Expects a non-null effect. The position is settled before Initialize, which does the placing;
// without one given, the offset from the asset is used. The scale is multiplied in after
// Initialize, so it comes on top of the scale the node has by then: 2 on a node at 1.5 gives 3.
void CEffectManager::PlayOne(const Handle<CEffect>& effect, CCharacter* owner, CCharacter* target,
                             std::optional<Vec3> position, std::optional<Vec3> rotation, float scale) {
    effect->m_vUsePosition = position.value_or(effect->m_vPosition);
    if (rotation) effect->m_vRotation = *rotation;
    effect->Initialize(owner, target);
    Node* node = effect->GetNode();
    node->SetLocalScale(node->LocalScale() * scale);
    m_EffectList.push_back(effect);
}

Handle<CEffect> CEffectManager::Play(std::string_view fileName, CCharacter* owner, CCharacter* target,
                                     std::optional<Vec3> position, std::optional<Vec3> rotation) {
    Handle<CEffect> effect = GetEffect(fileName);
    if (!effect) return nullptr;
    if (effect->m_ePositionType == EFFECT_POSITION_TYPE::TARGET && !target) {
        // A null owner, or one that is no CCharacterBattle, gives a null unit here and so an empty
        // target list.
        auto* unit = dynamic_cast<CCharacterBattle*>(owner);
        const std::vector<CCharacterBattle*> targets =
            unit ? unit->GetEffectTarget() : std::vector<CCharacterBattle*>{};
        bool first = true;
        for (CCharacterBattle* each : targets) {
            // The instance already taken serves the first target, and each further target takes
            // its own. Three targets therefore mean three instances, all entered in the list by
            // PlayOne.
            const Handle<CEffect> instance = first ? effect : GetEffect(fileName);
            first = false;
            if (instance) PlayOne(instance, owner, each, position, rotation, 1);
        }
        // Taken but never placed: nobody to play it on.
        if (first) CResourceManager::Instance()->ReturnObject(effect->GetNode(), RESOURCE_TYPE::RT_EFFECT);
        return nullptr;
    }
    PlayOne(effect, owner, target, position, rotation, 1);
    return effect;
}

Handle<CEffect> CEffectManager::Play(std::string_view fileName, Vec3 worldPosition, float scale) {
    const Handle<CEffect> effect = GetEffect(fileName);
    if (!effect) return nullptr;
    effect->m_eParentType = EFFECT_PARENT_TYPE::WORLD;
    effect->m_ePositionType = EFFECT_POSITION_TYPE::WORLD;
    effect->m_eRotationType = EFFECT_ROTATION_TYPE::WORLD;
    // The three types were switched to WORLD first, so the point counts as a world position. The
    // asset's own position still applies as an offset: a hit at (10, 0, 0) with an offset of (0,
    // 1, 0) plays at (10, 1, 0).
    PlayOne(effect, nullptr, nullptr, worldPosition + effect->m_vPosition, std::nullopt, scale);
    return effect;
}

Handle<CEffect> CEffectManager::Play(std::string_view fileName) {
    const Handle<CEffect> effect = GetEffect(fileName);
    if (!effect) return nullptr;
    effect->m_eParentType = EFFECT_PARENT_TYPE::CAMERA;
    effect->m_ePositionType = EFFECT_POSITION_TYPE::CAMERA;
    effect->m_eRotationType = EFFECT_ROTATION_TYPE::CAMERA;
    PlayOne(effect, nullptr, nullptr, std::nullopt, std::nullopt, 1);
    return effect;
}

void CEffectManager::Return(const Handle<CEffect>& effect) {
    if (!effect) return;
    // Leaves the list before it goes back to the pool, so the list holds no instance that may be
    // handed out again. Erasing one that was not listed does nothing.
    std::erase(m_EffectList, effect);
    CResourceManager::Instance()->ReturnObject(effect->GetNode(), RESOURCE_TYPE::RT_EFFECT);
}

void CEffectManager::Return(const Handle<Node>& object) {
    if (!object) return;
    // Goes through the other overload when the node carries an effect, because only that one
    // updates the list.
    if (const Handle<CEffect> effect = object->GetComponent<CEffect>()) return Return(effect);
    CResourceManager::Instance()->ReturnObject(object, RESOURCE_TYPE::RT_EFFECT);
}

void CEffectManager::ReturnAll(std::string_view fileName, const CCharacter* owner) {
    // Works on a copy, because Return erases from m_EffectList and would upset a loop running over
    // it.
    const std::vector<Handle<CEffect>> live = m_EffectList;
    for (const Handle<CEffect>& effect : live) {
        if (effect && effect->GetNode()->Name() == fileName && effect->m_OwnerCharacter.Get() == owner) Return(effect);
    }
}

void CEffectManager::ReturnAll(std::string_view fileName) {
    const std::vector<Handle<CEffect>> live = m_EffectList;
    for (const Handle<CEffect>& effect : live) {
        if (effect && effect->GetNode()->Name() == fileName) Return(effect);
    }
}

std::string_view CEffectManager::GetGroundDustName(GROUND_DUST_TYPE type) {
    static constexpr std::array<std::string_view, 9> names = {
        "FX_GD_NORMAL",    "FX_GD_DASH_BACK",  "FX_GD_DASH_FRONT",   "FX_GD_STOP_BACK", "FX_GD_STOP_FRONT",
        "FX_GD_JUMP_BACK", "FX_GD_JUMP_FRONT", "FX_GD_JUMP_LANDING", "FX_GD_DOWN"};
    const int index = int(type);
    // The names stand in the order of the enum values, so type 2, GDT_DASH_FRONT, gives
    // FX_GD_DASH_FRONT. A value such as -1 or 9 gives an empty view.
    return index >= 0 && index < int(names.size()) ? names[size_t(index)] : std::string_view();
}

void CEffectManager::Release() {
    // Emptying the member first means the loop can hand instances back directly, with no search of
    // the list for each one.
    const std::vector<Handle<CEffect>> live = std::exchange(m_EffectList, {});
    for (const Handle<CEffect>& effect : live) {
        if (effect) CResourceManager::Instance()->ReturnObject(effect->GetNode(), RESOURCE_TYPE::RT_EFFECT);
    }
}
