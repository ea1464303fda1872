#pragma once

// Components that adapt a size to the screen. Backgrounds are painted 2:1, and cover a screen of any shape.

#include "engine/ui/canvas.h"

class Image;

/// Covers the screen, in pixels, once.
class CUIAdjustAspectRatio : public CanvasBehaviour {
public:
    /// Its own rectangle, taken when it is created.
    const Handle<RectTransform>& Transform() const { return m_Transform; }

private:
    void OnCreated() override;
    void Start() override;

    Handle<RectTransform> m_Transform;

    REFLECT(CUIAdjustAspectRatio)
};

/// Covers the interface's canvas each time it is enabled.
class CUIAutoRatioBackgroundImage : public CanvasBehaviour {
    void OnEnable() override { Run(CoFit()); }
    Routine CoFit();

    Handle<RectTransform> m_BackGroundRect;
    REFLECT(CUIAutoRatioBackgroundImage, Optional(m_BackGroundRect))
};

/// Grows its rectangle, proportions kept, just enough to cover its parent's; the size that the template gives is the
/// least it takes. A picture drawn larger than the screen, to leave room to drift, keeps that room, and on a screen
/// taller than the canvas's own shape it grows with it rather than leaving bands above and below.
class CUICoverParent : public CanvasBehaviour {
    void OnEnable() override { Fit(); }
    void LateUpdate() override;
    void Fit();
    Vec2 ParentSize() const;

    Vec2 m_LeastSize{0, 0};
    Vec2 m_FittedTo{0, 0};
    REFLECT(CUICoverParent)
};

/// Scales a sprite mask to a rectangle.
class CReSizeSpriteMask : public Behaviour {
public:
    void SetResize() { GetNode()->SetLocalScale({rectTransform->Size() * 10.0f, GetNode()->LocalScale().z}); }

private:
    void Start() override { SetResize(); }

    Handle<RectTransform> rectTransform;
    REFLECT(CReSizeSpriteMask, rectTransform, SetResize)
};

/// Keeps a backdrop in the world filling the main camera's view.
class CAutoScreenSize : public Behaviour {
public:
    /// A larger picture, which leaves room to move it.
    void EnableImageScale(bool on) { m_fSubScale = on ? MOVE_OFFSET_SCALE : 0; }

private:
    static constexpr float DEFAULT_SCALE = 1.01f;
    static constexpr float MOVE_OFFSET_SCALE = 0.1f;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    float CameraDistance() const;

    Handle<Camera> m_MainCamera;
    float m_fSubScale = 0;
    REFLECT(CAutoScreenSize, m_fSubScale)
};

/// Has its node's scaler keep the height on a screen wider than the reference, and otherwise the width.
class CUICanvasScalerUpdate : public Behaviour {
public:
    /// The scaler on the same node, found when first needed.
    Handle<::CanvasScaler> CanvasScaler;
    float ReferenceRatio = 0;
    float CurreRatio = 0;

private:
    void Update() override;

    REFLECT(CUICanvasScalerUpdate)
};

class CUILetterBox : public Component {
public:
    void SetPositionX(float x);

private:
    Handle<Image> m_LeftImage;
    Handle<Image> m_RightImage;
    REFLECT(CUILetterBox, m_LeftImage, m_RightImage)
};

/// Keeps the buff tooltip, and only a node of that name, out of the top tenth of the screen.
class CUIContentInside : public CanvasBehaviour {
    void OnCreated() override {
        CanvasBehaviour::OnCreated();
        m_RectTransform = GetRect();
    }
    void Update() override;

    Handle<RectTransform> m_RectTransform;

    REFLECT(CUIContentInside)
};
