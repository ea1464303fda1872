#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "data/battle/battle_enums.h"
#include "engine/scene/behaviour.h"

#include <array>
#include <span>
#include <vector>

class CPass;
class CSpawnPack;
class MeshRenderer;

/// The stage of one battle of a dungeon: the four slots of each side, the centres and camera points, the spawn packs
/// of its waves, and the formation in force. The scene template places it; the code only lays it out.
class CBattlePosition : public Behaviour {
public:
    using Slots = std::array<Handle<Node>, 4>;

    /// Lays out both sides and the camera for the formation. Without a formation row only the type changes.
    void Reset(BATTLE_FORMATION_TYPE formation);
    /// For the formation of the pack of that wave.
    void Reset(int sequence);
    /// Lays out one slot only; `slots` must be one of the two sides.
    void Reset(int sequence, const Slots& slots, int index);

    const Slots& UserTransform() const { return m_LeftTransform; }
    const Slots& EnemyTransform() const { return m_RightTransform; }

    Handle<Node> m_CenterTransform;
    Handle<Node> m_CenterTransformLeft;
    Handle<Node> m_CenterTransformRight;
    Handle<Node> m_CameraLookAt;
    Handle<Node> m_CameraLookAtLeft;
    Handle<Node> m_CameraLookAtRight;
    Slots m_LeftTransform;
    Slots m_RightTransform;
    std::vector<Shared<CSpawnPack>> m_SpawnPackList;  ///< By wave.
    std::vector<Handle<CPass>> m_Passes;
    Handle<MeshRenderer> m_ImageBGRender;
    BATTLE_FORMATION_TYPE FormationType = BATTLE_FORMATION_TYPE::BFT_SIDE;

    /// While authoring: puts the slots and points of a new position where a side formation has them.
    void ApplyDefaultLayout();

private:
    REFLECT(CBattlePosition, m_CenterTransform, m_CenterTransformLeft, m_CenterTransformRight, m_CameraLookAt,
            Optional(m_CameraLookAtLeft), Optional(m_CameraLookAtRight), m_LeftTransform, m_RightTransform,
            Optional(m_Passes), Optional(m_ImageBGRender), FormationType)
};

/// Settings of the battle from the game constants. No battle rule reads them yet.
namespace CBattleConfig {

int CHECK_AVOID_VALUE_1();
int CHECK_AVOID_VALUE_2();
int CHECK_AVOID_VALUE_3();
int CHECK_AVOID_VALUE_4();

}  // namespace CBattleConfig
