#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "foundation/singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCharacter;
class CEffect;
class Node;

REFLECT_ENUM(GROUND_DUST_TYPE, int, GDT_NORMAL = 0, GDT_DASH_BACK = 1, GDT_DASH_FRONT = 2, GDT_STOP_BACK = 3,
             GDT_STOP_FRONT = 4, GDT_JUMP_BACK = 5, GDT_JUMP_FRONT = 6, GDT_JUMP_LANDING = 7, GDT_DOWN = 8)

/// Plays the pooled effects of skills, buffs and hits, keeps the list of those that are live and gives them back.
class CEffectManager : public CSingletonBehaviour<CEffectManager> {
public:
    static constexpr std::string_view FX_PVP_PENALTY = "FX_PVP_Penalty";

    /// Only makes the manager exist.
    void Create() {}

    /// On the owner and its target. An effect placed on the target with no target given plays once on each target
    /// of the owner's skill, and then there is no one effect to give back.
    Handle<CEffect> Play(std::string_view fileName, CCharacter* owner, CCharacter* target = nullptr,
                         std::optional<Vec3> position = {}, std::optional<Vec3> rotation = {});
    /// At a point of the world, whatever the asset says.
    Handle<CEffect> Play(std::string_view fileName, Vec3 worldPosition, float scale);
    /// On the screen.
    Handle<CEffect> Play(std::string_view fileName);

    void Return(const Handle<CEffect>& effect);
    void Return(const Handle<Node>& object);
    void ReturnAll(std::string_view fileName, const CCharacter* owner);
    void ReturnAll(std::string_view fileName);
    /// Empty for a value that has no dust.
    static std::string_view GetGroundDustName(GROUND_DUST_TYPE type);
    /// Gives every live effect back at once; their hits are not told.
    void Release();

    std::vector<Handle<CEffect>> m_EffectList;

private:
    Handle<CEffect> GetEffect(std::string_view fileName);
    void PlayOne(const Handle<CEffect>& effect, CCharacter* owner, CCharacter* target, std::optional<Vec3> position,
                 std::optional<Vec3> rotation, float scale);

    REFLECT(CEffectManager)
};
