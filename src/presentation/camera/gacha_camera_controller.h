#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

/// On the camera of the recruit presentation: while it waits for the player, a finger held for a second starts the
/// main sequence, and pressing and letting go drive its touch guide.
class CGachaCameraController : public Behaviour {
public:
    static constexpr float MAX_TOUCH_TIME = 1.0f;

    bool IsTouch = false;
    /// Seconds left until the held finger starts the sequence.
    float TouchTime = 0;

protected:
    void Start() override;

private:
    void Update() override;
    void Press();
    void Release();

    REFLECT(CGachaCameraController, IsTouch, TouchTime)
};
