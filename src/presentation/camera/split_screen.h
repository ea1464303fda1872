#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/world/camera.h"

/// Shows two cameras at once, divided by a tilted line: the sub camera draws first, and a line and a mask in front of
/// this object share the screen between them while the main camera clears only depth.
class CSplitScreen : public Behaviour {
public:
    void CreateSplitter();

    Handle<Camera> m_MainCamera;
    Handle<Camera> m_SubCamera;
    float m_SplitAngle = 0;  ///< Degrees about the view axis.
    float m_SplitWidth = 1;
    Handle<Node> m_Splitter;
    CameraClear m_MainCamOldClearFlags = CameraClear::Sky;

protected:
    void OnCreated() override;

private:
    void LateUpdate() override;

    REFLECT(CSplitScreen, Optional(m_MainCamera), Optional(m_SubCamera), m_SplitAngle, m_SplitWidth)
};

/// Put on a window whose special-lobby field of view is read as a horizontal angle.
class CUIAllowHorizontalFieldOfView : public Behaviour {
public:
    bool AllowFovH = true;

    REFLECT(CUIAllowHorizontalFieldOfView, AllowFovH)
};
