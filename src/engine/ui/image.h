#pragma once

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/sprite.h"

REFLECT_ENUM(FillMethod, int, None, Horizontal, Vertical, Radial)

/// Where a fill starts. A linear fill starts at the left or bottom unless this names the opposite side.
REFLECT_ENUM(FillOrigin, int, Bottom, Right, Top, Left)

/// Shows a sprite, or without one a plain colour. A sprite with a border is drawn in nine slices.
class Image : public Graphic, public LayoutSource {
public:
    const Shared<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(Shared<Sprite> sprite);

    /// Fits the sprite inside the rectangle instead of stretching it.
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool value) { Assign(m_PreserveAspect, value); }
    bool Grey() const { return m_Grey; }
    void SetGrey(bool value) { Assign(m_Grey, value); }

    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool value) { Assign(m_FillClockwise, value); }

    /// From 0 to 1. It shows only with a fill method.
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);

    /// Gives the rectangle the sprite's size.
    void SetNativeSize();

    /// Prefers the sprite's size; a sliced one needs only its borders.
    LayoutSizes GetLayoutSizes(int axis) override;

protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void OnSettingChanged() override { SetVerticesDirty(); }

private:
    Rect DrawnArea() const;

    Shared<Sprite> m_Sprite;
    bool m_PreserveAspect = false;
    bool m_Grey = false;
    FillMethod m_FillMethod = FillMethod::None;
    FillOrigin m_FillOrigin = FillOrigin::Bottom;
    bool m_FillClockwise = true;
    float m_FillAmount = 1;

    REFLECT(Image, Property("Sprite", GetSprite, SetSprite),
            Property("PreserveAspect", PreserveAspect, SetPreserveAspect), Property("Grey", Grey, SetGrey),
            Property("FillMethod", GetFillMethod, SetFillMethod), Property("FillOrigin", GetFillOrigin, SetFillOrigin),
            Property("FillClockwise", FillClockwise, SetFillClockwise),
            Property("FillAmount", FillAmount, SetFillAmount))
};

/// Shows a part of any texture, such as a camera's target or a video.
class RawImage : public Graphic {
public:
    const Shared<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(Shared<Texture> texture);

    Rect UvRect() const { return m_UvRect; }
    void SetUvRect(Rect value) { Assign(m_UvRect, value); }
    bool Grey() const { return m_Grey; }
    void SetGrey(bool value) { Assign(m_Grey, value); }

    void SetNativeSize();

protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void OnSettingChanged() override { SetVerticesDirty(); }

private:
    Shared<Texture> m_Texture;
    Rect m_UvRect{0, 0, 1, 1};
    bool m_Grey = false;

    REFLECT(RawImage, Property("Texture", GetTexture, SetTexture), Property("UvRect", UvRect, SetUvRect),
            Property("Grey", Grey, SetGrey))
};
