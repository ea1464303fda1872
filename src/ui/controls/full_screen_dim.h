#pragma once

#include "engine/ui/canvas_behaviour.h"

#include <functional>

class Button;
class Canvas;
class RectTransform;

/// A dimming panel inside a window that covers the window's whole canvas, with a little to spare at the edges, and
/// hides itself when tapped. Without its root canvas it does nothing at all.
class CUIAutoFullScreenDim : public CanvasBehaviour {
public:
    /// Run after each tap, once the dim is hidden.
    void InitClickAction(std::function<void()> action) { m_OnClickAction = std::move(action); }

protected:
    void OnCreated() override;
    void OnEnable() override;

private:
    void OnButtonClick();

    Handle<Canvas> m_RootWindowCanvas;
    std::function<void()> m_OnClickAction;
    Handle<Button> m_Button;
    Handle<RectTransform> m_RootRectTm;
    Handle<RectTransform> m_RectTm;

    REFLECT(CUIAutoFullScreenDim, Optional(m_RootWindowCanvas))
};
