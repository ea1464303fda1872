#pragma once

#include "engine/ui/canvas_behaviour.h"

#include <array>
#include <optional>

class Camera;

/// Overlay: covers the screen; world units are pixels.
/// ScreenCamera: covers the screen too, but lies in front of its camera, whose conversions give places on it.
/// World: a rectangle like any other in the world, seen through its camera or the main one.
REFLECT_ENUM(CanvasMode, int, Overlay, ScreenCamera, World)

/// Graphics are drawn and hit only below a canvas, in sibling order. The topmost canvas of a tree is its root, and
/// decides the mode; a nested one can take its subtree out of that order. Disabling a canvas hides its subtree.
class Canvas : public CanvasBehaviour {
public:
    CanvasMode Mode() const { return m_Mode; }
    void SetMode(CanvasMode value) { Assign(m_Mode, value); }

    Handle<Camera> WorldCamera() const { return m_WorldCamera; }
    void SetWorldCamera(Handle<Camera> camera);
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float value) { Assign(m_PlaneDistance, value); }

    /// Higher orders lie on top. A nested canvas has an order of its own only when it overrides the sorting.
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int value) { Assign(m_SortingOrder, value); }
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { Assign(m_OverrideSorting, value); }

    Canvas* RootCanvas() const;
    bool IsRoot() const { return RootCanvas() == this; }

    /// The root's pixels per canvas unit.
    float ScaleFactor() const { return RootCanvas()->m_ScaleFactor; }

    /// From world space to screen pixels in x and y, after division by w.
    Mat4 WorldToScreenMatrix() const;
    Vec2 WorldToScreen(Vec3 world) const;

    /// Gives a root that covers the screen its size, scale and place. The frame does this by itself, twice a frame;
    /// a canvas whose screen, scaler, camera and own place are as it last left them is left alone.
    void FitToScreen();
    /// Makes the next fit work everything out again, as a scaler that comes, changes or goes does.
    void ForgetFit() { m_Fitted.reset(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAncestryChanged() override;
    void OnSettingChanged() override;

private:
    CanvasMode m_Mode = CanvasMode::Overlay;
    Handle<Camera> m_WorldCamera;
    float m_PlaneDistance = 10;
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;

    float m_ScaleFactor = 1;

    /// What the last fit saw and left.
    struct FitKey {
        uint64_t StructureVersion = 0;
        Vec2 Screen{0};
        uint64_t Eye = 0;  ///< The world camera's handle.
        uint32_t EyeVersion = 0;
        std::array<float, 3> View{};  ///< The camera's field of view, orthographic size and whether it is orthographic.
        float PlaneDistance = 0;
        uint32_t TransformVersion = 0;
        Vec2 Size{0};

        bool operator==(const FitKey&) const = default;
    };
    FitKey FitKeyNow(Vec2 screen) const;
    std::optional<FitKey> m_Fitted;

    REFLECT(Canvas, Property("Mode", Mode, SetMode), Property("WorldCamera", WorldCamera, SetWorldCamera),
            Property("PlaneDistance", PlaneDistance, SetPlaneDistance),
            Property("SortingOrder", SortingOrder, SetSortingOrder),
            Property("OverrideSorting", OverrideSorting, SetOverrideSorting))
};

/// Scales a root canvas with the screen. Without one a canvas unit is a pixel.
class CanvasScaler : public CanvasBehaviour {
public:
    Vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 value) { Assign(m_ReferenceResolution, value); }

    /// 0 keeps the reference width, 1 the height. Negative keeps whichever leaves all of the reference on screen.
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { Assign(m_MatchWidthOrHeight, value); }

    float ScaleFor(Vec2 screenSize) const;

protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnDisable() override;
    void OnSettingChanged() override;

private:
    Vec2 m_ReferenceResolution{1280, 720};
    float m_MatchWidthOrHeight = -1;

    REFLECT(CanvasScaler, Property("ReferenceResolution", ReferenceResolution, SetReferenceResolution),
            Property("MatchWidthOrHeight", MatchWidthOrHeight, SetMatchWidthOrHeight))
};

/// Fades or locks a whole subtree.
class CanvasGroup : public CanvasBehaviour {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }

    /// With false the controls below are disabled, but still catch touches.
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { Assign(m_Interactable, value); }

    /// With false touches pass through everything below.
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { Assign(m_IgnoreParentGroups, value); }

    /// What the groups at and above a node say together.
    static bool AllowsInteraction(const Node& node);
    static bool AllowsHits(const Node& node);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnSettingChanged() override;

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;

    REFLECT(CanvasGroup, Property("Alpha", Alpha, SetAlpha), Property("Interactable", Interactable, SetInteractable),
            Property("BlocksRaycasts", BlocksRaycasts, SetBlocksRaycasts),
            Property("IgnoreParentGroups", IgnoreParentGroups, SetIgnoreParentGroups))
};

/// Cuts the graphics at and below its node, and their hits, to the screen box around its rectangle. A canvas that
/// overrides the sorting escapes it.
class RectClip : public CanvasBehaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;

    REFLECT(RectClip)
};

/// Lets touches reach the graphics below it. The nearest one above a graphic decides: disabled, it lets none.
class GraphicRaycaster : public CanvasBehaviour {
    REFLECT(GraphicRaycaster)
};
