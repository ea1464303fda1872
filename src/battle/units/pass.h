#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"

#include <vector>

class ParticleSystem;

/// A path of nodes that units walk along when they enter a battle. Each node is handed out once.
class CPass : public Behaviour {
public:
    /// Null when every node has been handed out.
    Handle<Node> GetNextNode() {
        if (CurrentNodeIndex >= int(m_NodeTransforms.size())) return {};
        CurrentNode = m_NodeTransforms[CurrentNodeIndex++];
        return CurrentNode;
    }

    std::vector<Handle<Node>> m_NodeTransforms;  ///< In walking order.
    Handle<Node> CurrentNode;
    int CurrentNodeIndex = 0;  ///< Never rewound, so a path is walked once per scene.

private:
    REFLECT(CPass, m_NodeTransforms)
};

/// A door of a battle map that opens once, with its effects, when the player's team walks into it.
class CDoor : public Behaviour, public TriggerListener {
public:
    /// Plays its tweens forward and its effects.
    void Open();
    void OnTriggerEnter(Handle<Collider> other) override;

    std::vector<Handle<ParticleSystem>> m_Effects;
    bool isOpen = false;

protected:
    void OnCreated() override;

private:
    REFLECT(CDoor, m_Effects)
};
