#include "ui/controls/tween.h"

#include "base/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "foundation/debug.h"
#include "ui/framework/window.h"

void CTween::OnEnable() {
    if (m_StartType == START_TYPE::ON_ENABLE) Play();
}

void CTween::SetTween(Tween tween) {
    if (!tween) return;
    m_Tweener = m_UseAnimCurve ? tween.SetEase(m_AnimCurve) : tween.SetEase(m_eEaseType);
    tween.SetLoops(m_nLoopCount, m_eLooptype).SetDelay(m_fDelay).SetUnscaled(m_Unscaled).SetAutoKill(false).Pause();

    const auto raise = [this](const ControlEvent<>& event) { return Guard([&event] { event(); }); };
    tween.OnStart(raise(onStart)).OnPlay(raise(onPlay)).OnUpdate(raise(onUpdate));
    tween.OnStepComplete(raise(onStepComplete)).OnComplete(raise(onComplete)).OnRewind(raise(onRewind));
}

void CTween::Play(bool forward) {
    if (!IsEnabled()) return;
    if (!m_Tweener) SetTween(Create());
    if (!m_Tweener) return OnComplete();

    // Going back to the start for a new play is not the end of one.
    m_Tweener.OnRewind({}).Rewind();
    if (forward) {
        m_Tweener.PlayForward();
    } else {
        m_Tweener.JumpToEnd();
        m_Tweener.PlayBackwards();
    }
    SetComplete(forward);
}

void CTween::SetComplete(bool forward) {
    const Tween::Callback end = Guard([this] { OnComplete(); });
    if (forward)
        m_Tweener.OnComplete(end).OnRewind(Guard([this] { onRewind(); }));
    else
        m_Tweener.OnRewind(end);
}

void CTween::OnComplete() {
    if (m_CompleteAction == COMPLETE_ACTION::DISABLE)
        SetEnabled(false);
    else if (m_CompleteAction == COMPLETE_ACTION::DEACTIVATE)
        GetNode()->SetActive(false);
    else
        m_Callback();
}

void CTween::Stop(bool kill) {
    if (!m_Tweener) return OnComplete();
    if (m_Tweener.IsBackwards())
        m_Tweener.OnRewind({}).Rewind();
    else
        m_Tweener.JumpToEnd();
    if (kill) Release();
}

void CTween::Release() {
    m_ActionList.clear();
    if (!m_Tweener) return;
    std::exchange(m_Tweener, nullptr).Kill();
    Restore();
}

Tween CTweenColor::Create() {
    m_Graphic = GetComponent<Graphic>();
    if (const Handle<Renderer> renderer = m_Graphic ? nullptr : GetComponent<Renderer>())
        m_Material = renderer->OwnMaterial();
    if (!m_Graphic && !m_Material) return nullptr;

    m_OrigianlColor = m_Graphic ? m_Graphic->GetColor() : m_Material->MainColor();
    Show(m_StartColor);
    return Tweens::Value(this, 0, 1, m_fDuration,
                         [this](float t) { Show(LerpUnclamped(m_StartColor, m_EndColor, t)); });
}

void CTweenColor::Show(Color color) {
    if (m_Graphic)
        m_Graphic->SetColor(color);
    else if (m_Material)
        m_Material->SetMainColor(color);
}

bool CTweenFade::FindTarget() {
    if (!m_CanvasGroup && !m_Graphic) {
        m_CanvasGroup = GetComponent<CanvasGroup>();
        m_Graphic = GetComponent<Graphic>();
    }
    return m_CanvasGroup || m_Graphic;
}

Tween CTweenFade::Create() {
    if (!FindTarget()) {
        const Handle<CUIWindow> window = GetComponentInParent<CUIWindow>(true);
        CDebug::LogError(
            window ? Format("Not found CanvasGroup or Grahpic. [{0}] : {1}", window->Name(), GetNode()->Name())
                   : "Not found CanvasGroup or Grahpic. " + GetNode()->Name());
        return nullptr;
    }
    m_OrigianlCanvasAlpha = m_CanvasGroup ? m_CanvasGroup->Alpha() : m_Graphic->GetColor().a;
    Show(m_fStart);
    return Tweens::Value(this, m_fStart, m_fEnd, m_fDuration, [this](float alpha) { Show(alpha); });
}

void CTweenFade::Reset(bool start) {
    if (FindTarget()) Show(start ? m_fStart : m_fEnd);
}

void CTweenFade::Show(float alpha) {
    if (m_CanvasGroup)
        m_CanvasGroup->SetAlpha(alpha);
    else if (m_Graphic)
        m_Graphic->SetAlpha(alpha);
}

Tween CTweenPosition::Create() {
    const Handle<RectTransform> rect = GetNode()->GetRect();
    // A rectangle just shown in a layout group has not been placed yet, and a move from its place must start there.
    if (rect && m_OffsetMode && GetNode()->Parent()) RebuildLayoutNow(RectTransform::Of(GetNode()->Parent()));
    m_OriginalPosition = GetNode()->LocalPosition();
    if (rect) m_OriginalPosition = {rect->AnchoredPosition(), m_OriginalPosition.z};

    const Vec3 origin = rect && m_OffsetMode ? Vec3(rect->AnchoredPosition(), 0) : Offset;
    const Vec3 from = origin + m_vStart;
    const Vec3 to = origin + m_vEnd;
    Show(from);
    return Tweens::Value(this, 0, 1, m_fDuration, [=, this](float t) { Show(LerpUnclamped(from, to, t)); });
}

void CTweenPosition::Show(Vec3 position) {
    if (const Handle<RectTransform> rect = GetNode()->GetRect()) {
        rect->SetAnchoredPosition(position);
        position = {Vec2(GetNode()->LocalPosition()), position.z};
    }
    if (position != GetNode()->LocalPosition()) GetNode()->SetLocalPosition(position);
}

Tween CTweenRotation::Create() {
    m_OriginalRotation = GetNode()->LocalRotation();
    GetNode()->SetLocalEulerAngles(m_vStart);
    return Tweens::RotateLocal(GetNode(), m_vEnd, m_fDuration, m_RotateMode);
}

Tween CTweenScale::Create() {
    m_OriginalScale = GetNode()->LocalScale();
    GetNode()->SetLocalScale(m_vStart);
    return Tweens::Scale(GetNode(), m_vEnd, m_fDuration);
}

Tween CTweenSizeDelta::Create() {
    Reset(true);
    return Tweens::Property(RectTransform::Of(GetNode()), &RectTransform::SizeDelta, &RectTransform::SetSizeDelta,
                            m_vEnd, m_fDuration);
}

void CTweenSizeDelta::Reset(bool start) { RectTransform::Of(GetNode())->SetSizeDelta(start ? m_vStart : m_vEnd); }
