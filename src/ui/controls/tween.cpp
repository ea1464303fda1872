/*
 * Runs one tween per component through a shared life cycle, with a subclass for each kind of
 * value. The first Play asks the subclass to save the current value, show the start and build the
 * tween; later plays rewind and reuse it. Either direction ends in OnComplete, which carries out
 * the chosen end action. Release kills the tween and has the subclass put a value back, so the
 * next play builds a new one.
 */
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
    // Disabling releases the tween, so each enabling builds it anew from the current settings.
    if (m_StartType == START_TYPE::ON_ENABLE) Play();
}

void CTween::SetTween(Tween tween) {
    if (!tween) return;
    m_Tweener = m_UseAnimCurve ? tween.SetEase(m_AnimCurve) : tween.SetEase(m_eEaseType);
    // Without auto-kill the tween outlives its end and can be played again; it stays paused until
    // Play picks a direction. These settings are read only when the tween is made, so a changed
    // delay or ease takes effect after the next release.
    tween.SetLoops(m_nLoopCount, m_eLooptype).SetDelay(m_fDelay).SetUnscaled(m_Unscaled).SetAutoKill(false).Pause();

    tween.OnStart(Slot(hasOnStart, onStart)).OnPlay(Slot(hasOnPlay, onPlay)).OnUpdate(Slot(hasOnUpdate, onUpdate));
    tween.OnStepComplete(Slot(hasOnStepComplete, onStepComplete))
        .OnComplete(Slot(hasOnComplete, onComplete))
        .OnRewind(Slot(hasOnRewind, onRewind));
}

Tween::Callback CTween::Slot(bool used, ControlEvent<>& event) {
    if (!used) {
        // An event that the template doesn't use is let go, listeners and all.
        event.Clear();
        event.Bound.Calls.clear();
        return {};
    }
    // The event is held by reference, so listeners added after the tween was made are heard too.
    return Guard([&event] { event(); });
}

void CTween::Play(bool forward) {
    if (!IsEnabled()) return;
    if (!m_Tweener) SetTween(Create());
    // Having nothing to animate counts as finished at once, so the end action still runs.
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
    // A backward play finishes at the tween's start, so its end is the rewind. A fade from 0 to 1
    // played backwards goes from 1 to 0 and ends there.
    const Tween::Callback end = Guard([this] { OnComplete(); });
    if (forward)
        m_Tweener.OnComplete(end).OnRewind(Slot(hasOnRewind, onRewind));
    else
        m_Tweener.OnRewind(end);
}

void CTween::OnComplete() {
    // DISABLE and DEACTIVATE leave m_Callback unraised, so a group that waits on such a tween does
    // not hear this end.
    if (m_CompleteAction == COMPLETE_ACTION::DISABLE)
        SetEnabled(false);
    else if (m_CompleteAction == COMPLETE_ACTION::DEACTIVATE)
        GetNode()->SetActive(false);
    else
        m_Callback();
}

void CTween::Stop(bool kill) {
    if (!m_Tweener) return OnComplete();
    // A backward tween was heading for its start. Its handler is removed first, or the rewind
    // would count as a normal end.
    if (m_Tweener.IsBackwards())
        m_Tweener.OnRewind({}).Rewind();
    else
        m_Tweener.JumpToEnd();
    // Releasing also restores, so the value jumped to does not stay: a fade from 1 to 0 on a
    // target saved at alpha 1 goes to 0 here and then back to 1.
    if (kill) Release();
}

void CTween::Release() {
    m_ActionList.clear();
    if (!m_Tweener) return;
    // The member is emptied before the kill, so a second release finds nothing to do. Restoring
    // happens only when a tween was made, since that is when a value was saved.
    std::exchange(m_Tweener, nullptr).Kill();
    Restore();
}

void CTweenColor::OnCreated() {
    CTween::OnCreated();
    FindTarget();
}

void CTweenColor::FindTarget() {
    if (m_Graphic || m_Material) return;
    m_Graphic = GetComponent<Graphic>();
    if (const Handle<Renderer> renderer = m_Graphic ? nullptr : GetComponent<Renderer>())
        m_Material = renderer->OwnMaterial();
}

Tween CTweenColor::Create() {
    FindTarget();
    if (!m_Graphic && !m_Material) return nullptr;

    // Must come before the start colour is shown, or that colour would be saved as the original.
    m_OrigianlColor = m_Graphic ? m_Graphic->GetColor() : m_Material->MainColor();
    Show(m_StartColor);
    // The lerp is unclamped so that an ease may overshoot: t = 1.1 goes a tenth of the way past
    // the end colour.
    return Tweens::Value(this, 0, 1, m_fDuration,
                         [this](float t) { Show(LerpUnclamped(m_StartColor, m_EndColor, t)); });
}

void CTweenColor::Show(Color color) {
    if (m_Graphic)
        m_Graphic->SetColor(color);
    else if (m_Material)
        m_Material->SetMainColor(color);
}

void CTweenFade::OnCreated() {
    CTween::OnCreated();
    // Saved this early because Reset may run before the first play and takes the graphic's colour
    // from here.
    if (FindTarget()) Save();
}

void CTweenFade::Save() {
    if (m_CanvasGroup)
        m_OrigianlCanvasAlpha = m_CanvasGroup->Alpha();
    else
        m_OrigianlColor = m_Graphic->GetColor();
}

void CTweenFade::Restore() {
    if (m_CanvasGroup)
        m_CanvasGroup->SetAlpha(m_OrigianlCanvasAlpha);
    else if (m_Graphic)
        m_Graphic->SetAlpha(m_OrigianlColor.a);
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
    Save();
    Show(m_fStart);
    return Tweens::Value(this, m_fStart, m_fEnd, m_fDuration, [this](float alpha) { Show(alpha); });
}

void CTweenFade::Reset(bool start) {
    if (!FindTarget()) return;
    if (m_CanvasGroup) return m_CanvasGroup->SetAlpha(start ? m_fStart : m_fEnd);
    m_Graphic->SetColor(m_OrigianlColor.WithAlpha(start ? m_fStart : m_fEnd));
}

void CTweenFade::Show(float alpha) {
    if (m_CanvasGroup)
        m_CanvasGroup->SetAlpha(alpha);
    else if (m_Graphic)
        m_Graphic->SetAlpha(alpha);
}

Tween CTweenPosition::Create() {
    const Handle<RectTransform> rect = GetNode()->GetRect();
    // A rectangle just shown inside a row or column has not been placed yet: a move relative to it must start from
    // where the layout puts it, not from where it stood before.
    if (rect && m_OffsetMode && GetNode()->Parent()) RebuildLayoutNow(RectTransform::Of(GetNode()->Parent()));
    m_OriginalPosition = GetNode()->LocalPosition();
    if (rect) m_OriginalPosition = {rect->AnchoredPosition(), m_OriginalPosition.z};

    // For a relative rectangle at (100, 50), a start of (0, -20) and an end of (0, 0) give a move
    // from (100, 30) to (100, 50). The z of both ends is taken as it stands, because the origin's
    // z is 0.
    const Vec3 origin = rect && m_OffsetMode ? Vec3(rect->AnchoredPosition(), 0) : Offset;
    const Vec3 from = origin + m_vStart;
    const Vec3 to = origin + m_vEnd;
    Show(from);
    return Tweens::Value(this, 0, 1, m_fDuration, [=, this](float t) { Show(LerpUnclamped(from, to, t)); });
}

void CTweenPosition::Show(Vec3 position) {
    if (const Handle<RectTransform> rect = GetNode()->GetRect()) {
        rect->SetAnchoredPosition(position);
        // Setting the anchored position has already decided x and y. They are read back as local
        // coordinates, so only z can still differ, and anchored numbers are never written as local
        // ones.
        position = {Vec2(GetNode()->LocalPosition()), position.z};
    }
    if (position != GetNode()->LocalPosition()) GetNode()->SetLocalPosition(position);
}

Tween CTweenRotation::Create() {
    m_OriginalRotation = GetNode()->LocalRotation();
    // The tween below is given only the end, so the start has to be on the node first, after the
    // original is saved.
    GetNode()->SetLocalEulerAngles(m_vStart);
    return Tweens::RotateLocal(GetNode(), m_vEnd, m_fDuration, m_RotateMode);
}

Tween CTweenScale::Create() {
    m_OriginalScale = GetNode()->LocalScale();
    GetNode()->SetLocalScale(m_vStart);
    return Tweens::Scale(GetNode(), m_vEnd, m_fDuration);
}

void CTweenSizeDelta::OnCreated() {
    CTween::OnCreated();
    m_RectTransform = RectTransform::Of(GetNode());
}

Tween CTweenSizeDelta::Create() {
    if (!m_RectTransform) m_RectTransform = RectTransform::Of(GetNode());
    if (!m_RectTransform) return nullptr;
    Reset(true);
    return Tweens::Property(m_RectTransform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, m_vEnd,
                            m_fDuration);
}

void CTweenSizeDelta::Reset(bool start) {
    if (!m_RectTransform) m_RectTransform = RectTransform::Of(GetNode());
    if (m_RectTransform) m_RectTransform->SetSizeDelta(start ? m_vStart : m_vEnd);
}
