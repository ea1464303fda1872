/*
 * Lays four touch-blocking strips around a hole that follows a target rectangle, and turns touches
 * on them into the tutorial step's callback. SetFocusBox and SetClickCallBack prepare a step;
 * UpdateBlockSize then redoes the geometry each frame from the target's present place.
 * OnBlockClick and OnCenterClick empty what they hold before running it, so that one step answers
 * a touch once.
 */
#include "ui/tutorial/tutorial_panel.h"

#include "base/numeric.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "features/tutorial/tutorial_manager.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"

namespace {
// Indices into m_Blocks; the first four also pick the row of Layouts, so the two orders must stay
// the same.
constexpr int BlockAbove = 0;
constexpr int BlockBelow = 1;
constexpr int BlockLeft = 2;
constexpr int BlockRight = 3;
constexpr int BlockWhole = 4;

Handle<RectTransform> RectOf(const Handle<Image>& image) {
    return image ? RectTransform::Of(image->GetNode()) : nullptr;
}

/// Runs a one-shot callback once: it is forgotten before it runs, so that it may set a new one.
void RunOnce(std::function<void()>& callback) {
    if (const auto action = std::exchange(callback, nullptr)) action();
}

float RoundEven(float value) { return float(RoundHalfEven(double(value))); }
}  // namespace

void CUITutorialPanel::OnCreated() {
    for (const Handle<Image>& block : m_Blocks) {
        const Handle<Button> button = block ? block->GetComponent<Button>() : nullptr;
        if (button) button->OnClick.Add(Guard([this] { OnBlockClick(); }));
    }
    if (const Handle<Button> center = m_Center ? m_Center->GetComponent<Button>() : nullptr)
        center->OnClick.Add(Guard([this] { OnCenterClick(); }));
    InitializeBlocks();
}

void CUITutorialPanel::InitializeBlocks() {
    if (!m_RootCnavas || m_Blocks.size() < 4) return;
    struct Layout {
        Vec2 anchorMin, anchorMax, pivot;
    };
    // Each strip is anchored to one edge of its parent with its pivot on its own facing edge, so
    // it grows away from the hole: the first sits on the top edge and extends upward. The last two
    // stretch over the parent's height.
    static constexpr Layout Layouts[] = {
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 0}},
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}},
        {{0, 0}, {0, 1}, {1, 0.5f}},
        {{1, 0}, {1, 1}, {0, 0.5f}},
    };
    for (int i = 0; i < 4; ++i) {
        const Handle<RectTransform> rect = RectOf(m_Blocks[i]);
        if (!rect) continue;
        rect->SetAnchors(Layouts[i].anchorMin, Layouts[i].anchorMax);
        rect->SetPivot(Layouts[i].pivot);
        rect->SetAnchoredPosition({0, 0});
    }
}

void CUITutorialPanel::SetFocusBox(Handle<RectTransform> target, int frameStyle, bool holeTakesTouches) {
    m_TargetObj = target;
    // Style 0 frames with a plain picture and the others with a framed one; this game's frames are drawn by the focus
    // box itself, so the hole only has to catch or pass touches.
    (void)frameStyle;
    if (m_Center) m_Center->SetRaycastTarget(holeTakesTouches);
}

void CUITutorialPanel::SetClickCallBack(bool fullTouch, std::function<void()> callback, Handle<Button> button,
                                        Handle<CUIToggle> toggle, Handle<CPointerDownUpHandler> handler) {
    m_bFullTouch = fullTouch;
    m_OnClicCenterCallBack = std::move(callback);
    if (fullTouch) {
        m_TargetButtonEvent = nullptr;
        m_TargetPointerHandlerEvent = nullptr;
        // Block and hole hold copies of one callback, so whichever is touched first runs it and
        // drops the other's copy.
        m_OnClickBlockCallBack = m_OnClicCenterCallBack;
        return;
    }
    if (button) m_TargetButtonEvent = button;
    if (handler) m_TargetPointerHandlerEvent = handler;
    if (toggle) m_TargetToggle = toggle;
    m_OnClickBlockCallBack = nullptr;
}

void CUITutorialPanel::OnBlockClick() {
    if (!m_bFullTouch) return;
    RunOnce(m_OnClickBlockCallBack);
    m_OnClicCenterCallBack = nullptr;
}

void CUITutorialPanel::OnCenterClick() {
    // While the manager is blocked the touch is dropped with nothing used up, so a later one still
    // works.
    if (CUIManager::Instance().IsBlocked()) return;
    // Emptied before its event fires, so a button handed over by its own listener is not wiped.
    if (const Handle<Button> button = std::exchange(m_TargetButtonEvent, nullptr)) button->OnClick.Invoke();
    if (const Handle<CPointerDownUpHandler> handler = std::exchange(m_TargetPointerHandlerEvent, nullptr))
        handler->m_OnClick.Invoke();
    if (const Handle<CUIToggle> toggle = std::exchange(m_TargetToggle, nullptr)) toggle->SetIsOn(true);
    RunOnce(m_OnClicCenterCallBack);
    // The step has gone on: a touch in the hole that stays open must not run anything a second time.
    m_OnClickBlockCallBack = nullptr;
}

void CUITutorialPanel::ButtonEventRelease() {
    // The callbacks stay, so a touch in the hole still moves the step on without pressing a
    // control.
    m_TargetButtonEvent = nullptr;
    m_TargetPointerHandlerEvent = nullptr;
    m_TargetToggle = nullptr;
}

void CUITutorialPanel::Release() {
    m_OnClickBlockCallBack = nullptr;
    m_OnClicCenterCallBack = nullptr;
    // Comes after the clearing, so a callback set from within CheckNext survives.
    CTutorialManager::Instance().CheckNext();
}

void CUITutorialPanel::UpdateBlockSize() {
    if (!m_RootCnavas || !m_Center) return;
    const Handle<RectTransform> center = RectOf(m_Center);
    const Handle<RectTransform> canvas = RectTransform::Of(m_RootCnavas->GetNode());
    if (!center || !canvas) return;

    const bool hasBlockWhole = int(m_Blocks.size()) > BlockWhole && m_Blocks[BlockWhole];
    if (m_TargetObj) {
        const Handle<RectTransform> parent = RectTransform::Of(center->GetNode()->Parent());
        // The target may sit under another parent, so its origin goes through screen space into
        // the space of the hole's parent.
        const std::optional<Vec2> local =
            parent ? parent->ScreenToLocal(m_TargetObj->LocalToScreen({0, 0})) : std::nullopt;
        center->GetNode()->SetLocalPosition(local ? Vec3{local->x, local->y, 0} : m_TargetObj->GetNode()->Position());
        const Vec2 offset = center->AnchoredPosition();
        center->SetAnchoredPosition({RoundEven(offset.x), RoundEven(offset.y)});
        center->SetSizeDelta(m_TargetObj->Size() + m_SizeOffset);
        m_Center->SetEnabled(true);
        if (hasBlockWhole) m_Blocks[BlockWhole]->GetNode()->SetActive(false);
    } else {
        m_Center->SetEnabled(false);
        center->SetAnchoredPosition({0, 0});
        if (hasBlockWhole) m_Blocks[BlockWhole]->GetNode()->SetActive(true);
    }
    if (m_Blocks.size() < 4) return;

    const float W = canvas->Width();
    const float H = canvas->Height();
    const Vec2 c = center->AnchoredPosition();
    const Vec2 size = center->SizeDelta();
    const auto place = [this](int index, Vec2 offset, Vec2 blockSize) {
        if (const Handle<RectTransform> rect = RectOf(m_Blocks[index])) {
            rect->SetAnchoredPosition(offset);
            rect->SetSizeDelta(blockSize);
        }
    };
    // On a canvas of 1000 by 600 with a 100 by 80 hole at (-200, 100), above is 300 - 100 - 40 =
    // 160 and below is 600 - 160 - 80 = 360. The x offset of -c.x undoes the hole's own shift, so
    // both strips stay centred on the canvas.
    const float above = H / 2 - c.y - size.y / 2;
    place(BlockAbove, {-c.x, 0}, {W, above});
    place(BlockBelow, {-c.x, 0}, {W, H - above - size.y});
    // With the same hole, left is 500 - 200 - 50 = 250 and right is 1000 - 250 - 100 = 650. A
    // height of 0 means the parent's full height, because these two are stretched vertically.
    const float left = W / 2 + c.x - size.x / 2;
    place(BlockLeft, {0, 0}, {left, 0});
    place(BlockRight, {0, 0}, {W - left - size.x, 0});
}
