#pragma once

#include "base/reflect.h"
#include "engine/ui/canvas_behaviour.h"

#include <functional>
#include <vector>

REFLECT_ENUM(DROP_ITEM_TYPE, int, DIT_GOLD = 0, DIT_EXP = 1)

/// A gold or experience icon that flies from a defeated enemy to its counter, then goes back to the pool.
class CHudDropItem : public CanvasBehaviour {
public:
    static constexpr float DURATION_MOVE = 1.0f;

    void Initialize(Handle<RectTransform> target, Handle<RectTransform> parent, Vec3 worldPosition,
                    DROP_ITEM_TYPE _eDropItemType, std::function<void()> callback);

private:
    void OnArrive();

    Handle<RectTransform> m_Transform;
    /// One for each kind of drop.
    std::vector<Handle<Node>> m_Images;
    Handle<RectTransform> m_TargetTransform;
    std::function<void()> m_Callback;

    REFLECT(CHudDropItem, Optional(m_Transform), m_Images)
};
