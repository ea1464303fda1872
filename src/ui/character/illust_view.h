#pragma once

#include "engine/tween/tween.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/window.h"

class CUIIllust;
class Image;
class RectTransform;
class ScrollRect;

/// A hero's whole illustration on the full screen, upright or across, zoomed by pinching or by the buttons.
class CUIIllustView : public CUIWindow {
public:
    static constexpr float MAX_SCALE_VALUE = 1.3f;
    static constexpr float MIN_SCALE_VALUE = 0.7f;
    static constexpr float SCALE_CHANGE_VALUE = 0.1f;

    void Open(int characterID);

    void OnClickScaleUp() { ScaleBy(SCALE_CHANGE_VALUE); }
    void OnClickScaleDown() { ScaleBy(-SCALE_CHANGE_VALUE); }
    void OnClickRotation();
    void OnClickClose();

    /// The zoom that a step may reach, between the smallest and the largest.
    static float CheckScaleMinMax(float scale);
    ILLUST_TYPE IllustType() const { return m_eIllustType; }
    float Scale() const;

protected:
    void OnAwake() override;
    void OnClose() override;
    void Update() override;

private:
    void SetIllust();
    void ScaleBy(float step);
    void SetScale(float scale);

    ILLUST_TYPE m_eIllustType = ILLUST_TYPE::VIEW_VERTICAL;
    Handle<ScrollRect> m_ScrollRect;
    Handle<RectTransform> m_Content;
    Handle<Node> m_VerticalButtonGroup;
    Handle<Node> m_HorizontalButtonGroup;
    Handle<Image> m_BlockImage;
    Handle<CUIIllust> m_Illust;
    bool m_bAlreadyHideTopMenu = false;
    float m_fCurrentTouchDist = 0;
    float m_fMinDragValue = 0;
    int m_nCharacterID = 0;
    Tween m_ScaleTween;

    REFLECT(CUIIllustView, m_ScrollRect, m_Content, m_VerticalButtonGroup, m_HorizontalButtonGroup, m_BlockImage,
            OnClickScaleUp, OnClickScaleDown, OnClickRotation, OnClickClose)
};
