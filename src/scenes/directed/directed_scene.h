#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "foundation/common_define.h"

#include <vector>

class CBattlePosition;
class CCharacterBattle;

/// A directed sequence inside a battle, loaded over the battle scene by a character's animation. While it plays, the
/// acting character and (during the battle state) its opponents stand on the sequence's marks.
class CDirectedScene : public Behaviour {
public:
    using Members = std::vector<Handle<CCharacterBattle>>;

    static Handle<CDirectedScene> Instance() { return s_Instance; }

    /// Saves where they stand and moves them to the marks: the actor to left slot 0, opponent i to right slot i.
    void SetActorPosition(CCharacterBattle& actor, const Members& enemies);
    void RestorePosition(CCharacterBattle& actor, const Members& enemies);

    /// What the battle does as a directed scene is unloaded: everyone back in place and the main light on again.
    static void ReturnFromScene(CCharacterBattle& actor);

    const CTransform& ActorPrevTransform() const { return m_ActorPrevTransform; }
    const std::vector<std::optional<CTransform>>& EnemyPrevTransforms() const { return m_EnemyPrevTransformList; }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Handle<CBattlePosition> m_BattlePositons;
    CTransform m_ActorPrevTransform;
    /// By opponent slot; empty where no opponent stood.
    std::vector<std::optional<CTransform>> m_EnemyPrevTransformList;

    static inline Handle<CDirectedScene> s_Instance;

    REFLECT(CDirectedScene, m_BattlePositons)
};
