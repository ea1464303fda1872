#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

class Camera;
class Canvas;
class CanvasScaler;

/// Shows an effect where the finger goes down, and a trail while it moves. It survives scene loads.
class CUITouchCanvas : public Behaviour {
public:
    /// Null only when the canvas is gone and the application is quitting.
    static Handle<CUITouchCanvas> Instance();
    static bool IsNull() { return !s_Instance; }
    static void CreateObject();
    static void UpdateCanvasScaler();

    /// Does nothing while the canvas has a camera.
    void SetCanvasCamera(Handle<Camera> camera);
    /// Reads the option and fetches the effects; call it once the bundles are there.
    void EffectEnable();

    void TouchStartPosition(Vec3 world);
    void TouchMovePosition(Vec3 world);
    void TouchEndPosition();

    bool m_IsShowTouch = false;

protected:
    void OnCreated() override;
    void OnAppQuit() override { s_IsShuttingDown = true; }

private:
    bool ShowsEffects() const { return m_IsShowTouch && m_TouchEffect && m_TouchEffectLoop; }
    void FetchEffect(const char* name, Handle<Node> CUITouchCanvas::* effect);

    /// Once the application quits, no new canvas is made.
    static inline bool s_IsShuttingDown = false;
    static inline Handle<CUITouchCanvas> s_Instance;
    static inline Handle<Canvas> s_TouchCanvas;
    static inline Handle<CanvasScaler> s_CanvasScaler;

    Handle<Node> m_TouchEffect;
    Handle<Node> m_TouchEffectLoop;

    REFLECT(CUITouchCanvas)
};
