/*
 * Fits backgrounds, a canvas scaler, side bars and a tooltip to the screen's shape. The
 * backgrounds share BackgroundCovering, which works in pixels, canvas units or world units alike,
 * since only the area it is given changes. Some components fit once or on enabling, while others
 * check in each frame and so follow a screen that changes shape.
 */
#include "ui/controls/screen_fitting.h"

#include "engine/render/display.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "foundation/debug.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

namespace {

float ScreenWidthOverHeight() { return float(Display::Size().x) / std::max(Display::Size().y, 1); }

// The result is 2:1 and reaches past the area on one axis: 1920 by 1080 gives 2160 by 1080, and
// 2400 by 1080 gives 2400 by 1200. The ratio picks the axis, so it should describe the same shape
// as the area.
Vec2 BackgroundCovering(Vec2 area, float screenRatio = ScreenWidthOverHeight()) {
    return screenRatio >= 2 ? Vec2(area.x, area.x / 2) : Vec2(area.y * 2, area.y);
}

/// The least size, scaled up until it covers the area; the least size itself when it covers it already.
Vec2 CoverSize(Vec2 least, Vec2 area) {
    if (least.x <= 0 || least.y <= 0) return least;
    // One factor for both axes keeps the proportions: 2000 by 1000 over an area of 1600 by 1200
    // takes the factor 1.2 and becomes 2400 by 1200.
    return least * std::max({1.0f, area.x / least.x, area.y / least.y});
}

}  // namespace

void CUIAdjustAspectRatio::OnCreated() {
    CanvasBehaviour::OnCreated();
    m_Transform = GetRect();
}

void CUIAdjustAspectRatio::Start() { m_Transform->SetSizeDelta(BackgroundCovering(Display::Size())); }

Routine CUIAutoRatioBackgroundImage::CoFit() {
    if (!m_BackGroundRect) m_BackGroundRect = GetRect();
    // The screen's shape is the one it had when the background was enabled.
    const float screenRatio = ScreenWidthOverHeight();
    while (!CUIRoot::CanvasRect) co_await EndOfFrame();
    m_BackGroundRect->SetSizeDelta(BackgroundCovering(CUIRoot::CanvasRect->Size(), screenRatio));
    m_BackGroundRect->SetAnchoredPosition({0, 0});
}

Vec2 CUICoverParent::ParentSize() const {
    const Handle<Node> parent = GetNode()->Parent();
    return parent ? RectTransform::Of(parent)->Size() : Vec2(0, 0);
}

void CUICoverParent::Fit() {
    // Taken the first time, once the template has given the size: later fits only ever grow from it.
    if (m_LeastSize.x <= 0 || m_LeastSize.y <= 0) m_LeastSize = GetRect()->SizeDelta();
    // Remembered so that LateUpdate fits again only when the parent's size has changed.
    m_FittedTo = ParentSize();
    GetRect()->SetSizeDelta(CoverSize(m_LeastSize, m_FittedTo));
}

void CUICoverParent::LateUpdate() {
    // A window keeps its backdrop while the screen changes shape under it.
    if (ParentSize() != m_FittedTo) Fit();
}

void CAutoScreenSize::OnEnable() { m_MainCamera = Camera::Main(); }

float CAutoScreenSize::CameraDistance() const {
    return glm::distance(GetNode()->Position(), m_MainCamera->GetNode()->Position());
}

void CAutoScreenSize::Start() {
    if (!m_MainCamera) return;
    const Node& camera = *m_MainCamera->GetNode();
    GetNode()->SetRotation(camera.Rotation());
    // Moves the backdrop onto the camera's line of sight at the distance it already had, so the
    // size found in LateUpdate still fits.
    GetNode()->SetPosition(camera.Position() + camera.Forward() * CameraDistance());
}

void CAutoScreenSize::LateUpdate() {
    if (!m_MainCamera) return;
    // The height of the view at the backdrop's distance, with a little to spare: at distance 10
    // and a field of view of 60 degrees it is 11.55, times 1.01, or times 1.11 with the larger
    // picture.
    const float height =
        2 * CameraDistance() * std::tan(glm::radians(m_MainCamera->FieldOfView / 2)) * (m_fSubScale + DEFAULT_SCALE);
    GetNode()->SetLocalScale({BackgroundCovering({height * m_MainCamera->Aspect(), height}), 1});
}

void CUICanvasScalerUpdate::Update() {
    if (!CanvasScaler) CanvasScaler = GetComponent<::CanvasScaler>();
    ReferenceRatio = CanvasScaler->ReferenceResolution().x / CanvasScaler->ReferenceResolution().y;
    CurreRatio = ScreenWidthOverHeight();
    // 1 matches the height and 0 the width: with a reference of 1280 by 720, a screen of 2400 by
    // 1080 is wider and gets 1.
    CanvasScaler->SetMatchWidthOrHeight(CurreRatio >= ReferenceRatio ? 1 : 0);
}

void CUILetterBox::SetPositionX(float x) {
    CDebug::LogWarningFormat("{0}", x);
    // The two images move by half of x each, in opposite directions, and keep their heights.
    m_LeftImage->GetRect()->SetAnchoredPosition({x / 2, m_LeftImage->GetRect()->AnchoredPosition().y});
    m_RightImage->GetRect()->SetAnchoredPosition({-x / 2, m_RightImage->GetRect()->AnchoredPosition().y});
}

void CUIContentInside::Update() {
    if (GetNode()->Name() != "BuffToolTip" || !m_RectTransform) return;
    const float excess = m_RectTransform->ScreenRect().YMax() - 0.9f * Display::Size().y;
    // The difference of two converted points turns a length in screen pixels into local units,
    // whatever the rectangle's origin. On a screen 1080 high the limit is 972, so a top edge at
    // 1000 is moved down by the local length of 28 pixels.
    const auto from = m_RectTransform->ScreenToLocal({0, excess}), to = m_RectTransform->ScreenToLocal({0, 0});
    if (excess > 0 && from && to) GetNode()->SetLocalPosition(GetNode()->LocalPosition() - Vec3(0, from->y - to->y, 0));
}
