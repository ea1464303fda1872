#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

#include <functional>
#include <vector>

class Button;
class Canvas;
class CPointerDownUpHandler;
class CUIToggle;
class Image;

/// The tutorial's blocking panel: four blocks cover the screen around a hole that follows the focus box. A touch on a
/// block does nothing, or goes on when the step takes a touch anywhere; a touch in the hole presses the framed control
/// on the player's behalf and then goes on. Nothing reaches the windows below.
class CUITutorialPanel : public Behaviour {
public:
    /// The hole follows `target`. `holeTakesTouches` is passed by every caller as true.
    void SetFocusBox(Handle<RectTransform> target, int frameStyle, bool holeTakesTouches);
    /// What touches do from now on. A missing button, toggle or handler keeps the one handed over before.
    void SetClickCallBack(bool fullTouch, std::function<void()> callback, Handle<Button> button,
                          Handle<CUIToggle> toggle, Handle<CPointerDownUpHandler> handler);
    void OnBlockClick();
    void OnCenterClick();
    /// Forgets the framed control's events.
    void ButtonEventRelease();
    /// No hole.
    void SetStandbyUI() { m_TargetObj = nullptr; }
    /// Forgets the callbacks and lets the tutorial go on; the window manager calls it before a scene change.
    void Release();

    /// The block geometry, every frame.
    void UpdateBlockSize();
    void InitializeBlocks();

    bool HasTarget() const { return bool(m_TargetObj); }
    bool IsFullTouch() const { return m_bFullTouch; }

    Handle<Canvas> m_RootCnavas;
    std::vector<Handle<Image>> m_Blocks;  ///< Above, below, left, right of the hole, and one for the whole screen.
    Handle<Image> m_Center;
    Vec2 m_SizeOffset{0, 0};

protected:
    void OnCreated() override;

private:
    void LateUpdate() override { UpdateBlockSize(); }

    Handle<RectTransform> m_TargetObj;
    std::function<void()> m_OnClickBlockCallBack;
    std::function<void()> m_OnClicCenterCallBack;
    Handle<Button> m_TargetButtonEvent;
    Handle<CPointerDownUpHandler> m_TargetPointerHandlerEvent;
    Handle<CUIToggle> m_TargetToggle;
    bool m_bFullTouch = false;

    REFLECT(CUITutorialPanel, m_RootCnavas, m_Blocks, m_Center, m_SizeOffset, OnBlockClick, OnCenterClick)
};
