#pragma once

#include "base/reflect.h"
#include "engine/scene/node.h"

struct PointerEvent;

/// Everything on or below this node accepts any finger at any time.
class CUIMultiTouchArea : public Component {
    REFLECT(CUIMultiTouchArea)
};

/// Marks something that reaches beyond the safe area on purpose.
class CSaftyAreaOverObject : public Component {
    REFLECT(CSaftyAreaOverObject)
};

/// Lets one node at a time own a touch, so that two fingers cannot press two buttons.
namespace CUIInputTouchManager {

/// Whether `owner` may act on this press. It takes the pointer if nobody holds one.
bool TryAcquire(Handle<Node> owner, const PointerEvent& event);

/// Whether `owner` may act on this click.
bool IsValidPointer(Handle<Node> owner, const PointerEvent& event);

/// Does nothing unless `owner` holds that very pointer.
void Release(Handle<Node> owner, int pointerId);
void ForceRelease();

}  // namespace CUIInputTouchManager
