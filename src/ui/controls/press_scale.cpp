/*
 * Tweens a control's scale on press and release, and snaps it back if the press was left
 * unfinished.
 */
#include "ui/controls/press_scale.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"

void PressScale::AnimatePress(Handle<Node> node, bool pressed) {
    if (!m_ButtonScale) return;
    ButtonTween.Kill();
    ButtonTween = Tweens::Scale(node, Vec3(pressed ? m_ButtonScaleTo : m_ButtonScaleFrom, 1), 0.2f).SetUnscaled();
    // Set only when the animation is on, so UndoPress leaves the scale of other controls alone.
    isPressed = pressed;
}

void PressScale::UndoPress(Handle<Node> node) {
    if (!std::exchange(isPressed, false)) return;
    ButtonTween.Kill();
    node->SetLocalScale(Vec3(m_ButtonScaleFrom, 1));
}
