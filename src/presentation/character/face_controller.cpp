/*
 * Drives eye and mouth expressions, blinking and talking through one shared weight cache, which
 * LateUpdate copies to the mesh when something changed. Eye weights start at cache index 0 and
 * mouth weights at m_nMouthIndexStart. Blends, blinks and talking run as separate coroutines over
 * that cache, so where two write the same index the later write wins. OnCreated has to find a
 * usable face first, because the other entry points do nothing while HasBlendShape is false.
 */
#include "presentation/character/face_controller.h"

#include "battle/rules/formula.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "foundation/debug.h"

#include <algorithm>

namespace {

// The enum value is the position in the table and the entry's own m_eType is not consulted, so
// tables must be filled in enum order.
const CFaceController::CBlendShapeWeights* Entry(const std::vector<CFaceController::CBlendShapeWeights>& table,
                                                 EXPRESSION_TYPE type) {
    const int index = int(type);
    return index >= 0 && index < int(table.size()) ? &table[size_t(index)] : nullptr;
}

}  // namespace

void CFaceController::OnCreated() {
    HasBlendShape = m_Face && m_Face->GetMesh() && m_Face->BlendShapeCount() > 0 && !m_BlendShapeEye.empty() &&
                    !m_BlendShapeMouth.empty();
    if (HasBlendShape) m_WeightsCache.m_fWeights.assign(size_t(m_Face->BlendShapeCount()), 0.0f);
}

void CFaceController::Initialize() {
    if (!HasBlendShape) return;
    IsSpeaking = false;
    // SetFace ignores an inactive node, so the node must be active for this reset to reach the
    // cache.
    SetFace(EXPRESSION_TYPE::NORMAL, EXPRESSION_TYPE::NORMAL, 0);
    UseBlink = false;
}

void CFaceController::WriteEye() {
    if (const CBlendShapeWeights* eye = Entry(m_BlendShapeEye, m_eCurrentTypeEye)) {
        for (size_t i = 0; i < eye->m_fWeights.size(); ++i) m_WeightsCache.SetWeight(int(i), eye->m_fWeights[i]);
    }
}

void CFaceController::WriteMouth() {
    if (const CBlendShapeWeights* mouth = Entry(m_BlendShapeMouth, m_eCurrentTypeMouth)) {
        for (size_t i = 0; i < mouth->m_fWeights.size(); ++i)
            m_WeightsCache.SetWeight(m_nMouthIndexStart + int(i), mouth->m_fWeights[i]);
    }
}

void CFaceController::SetFace(EXPRESSION_TYPE eyeType, EXPRESSION_TYPE mouthType, float duration) {
    if (!HasBlendShape || !GetNode()->IsActiveInTree()) return;
    if (Entry(m_BlendShapeEye, eyeType)) {
        // The outgoing type is where CoBlend starts from, so it is saved before being replaced.
        m_ePrevTypeEye = m_eCurrentTypeEye;
        m_eCurrentTypeEye = eyeType;
        if (duration == 0) {
            WriteEye();
        } else {
            m_EyeCoroutine.Stop();
            m_EyeCoroutine = Run(CoBlend(true, duration));
        }
    }
    if (Entry(m_BlendShapeMouth, mouthType)) {
        m_ePrevTypeMouth = m_eCurrentTypeMouth;
        m_eCurrentTypeMouth = mouthType;
        if (duration == 0) {
            WriteMouth();
        } else {
            m_MouthCoroutine.Stop();
            m_MouthCoroutine = Run(CoBlend(false, duration));
        }
    }
}

// Blends from the previous expression's table weights, not from what the cache holds. With a
// duration of 0.2 and frames of 0.05, a weight going from 0 to 80 is 20 after the first step.
Routine CFaceController::CoBlend(bool eye, float duration) {
    const auto& table = eye ? m_BlendShapeEye : m_BlendShapeMouth;
    const CBlendShapeWeights* from = Entry(table, eye ? m_ePrevTypeEye : m_ePrevTypeMouth);
    const CBlendShapeWeights* to = Entry(table, eye ? m_eCurrentTypeEye : m_eCurrentTypeMouth);
    if (!from || !to) co_return;
    const int first = eye ? 0 : m_nMouthIndexStart;
    float t = 0;
    while (t < duration) {
        // Capped at the duration, so the last step has a share of 1 and lands on the target.
        t = std::min(t + Time::Delta(), duration);
        const float share = std::clamp(t / duration, 0.0f, 1.0f);
        for (size_t i = 0; i < to->m_fWeights.size(); ++i) {
            const float start = i < from->m_fWeights.size() ? from->m_fWeights[i] : 0.0f;
            m_WeightsCache.SetWeight(first + int(i), start + (to->m_fWeights[i] - start) * share);
        }
        co_await EndOfFrame();
    }
}

void CFaceController::Update() {
    if (!HasBlendShape || !UseBlink || IsBlink) return;
    m_fNextBlinkTime -= Time::Delta();
    if (m_fNextBlinkTime > 0) return;
    // This return and the failed roll below both leave the timer expired, so the next frame tries
    // again instead of waiting out a new interval.
    if (std::ranges::find(m_BlinkIgnoreExpressions, m_eCurrentTypeEye) != m_BlinkIgnoreExpressions.end()) return;
    if (Random::Presentation().Range(0.0f, 1.0f) >= BLINK_RATIO) return;
    m_fBlinkRemainingTime = BLINK_TIME;
    IsBlink = true;
    m_fNextBlinkTime = CFormula::GetRandomRange(BLINK_INTERVAL_MIN, BLINK_INTERVAL_MAX);
    Run(CoBlink());
}

// The time left picks the state. With frames of 0.04, the initial 0.1 becomes 0.06 (closed, 85),
// 0.02 (half, 20), then drops below 0 (open, 0).
Routine CFaceController::CoBlink() {
    while (IsBlink) {
        m_fBlinkRemainingTime -= Time::Delta();
        const auto step = [this](BLINK_STATE state, float weight) {
            if (m_eCurrentBlinkState == state) return;
            m_eCurrentBlinkState = state;
            m_WeightsCache.SetWeight(m_nBlinkIndex, weight);
        };
        if (m_fBlinkRemainingTime <= 0) {
            step(BLINK_STATE::OPEN, 0);
            IsBlink = false;
            co_return;
        }
        if (m_fBlinkRemainingTime <= 0.03f) {
            step(BLINK_STATE::HALF, 20);
        } else {
            step(BLINK_STATE::CLOSE, 85);
        }
        co_await NextFrame();
    }
}

void CFaceController::SpeakingStart() {
    if (!HasBlendShape || IsSpeaking) return;
    IsSpeaking = true;
    Run(CoSpeaking());
}

void CFaceController::SpeakingEnd() {
    if (!HasBlendShape || !IsSpeaking) return;
    // Only clears the flag; CoSpeaking notices on its next pass, restores the current mouth
    // expression and ends.
    IsSpeaking = false;
}

Routine CFaceController::CoSpeaking() {
    if (m_SpeakingShapes.empty()) {
        CDebug::LogWarning("m_SpeakingShapes.IsNullOrEmpty!");
        IsSpeaking = false;
        co_return;
    }
    // A full interval at the start makes the first pass switch shape, so talking begins with entry
    // 1 when there are several.
    float elapsed = m_fSpeakingInterval;
    size_t shape = 0;
    const int count = int(m_BlendShapeMouth.front().m_fWeights.size());
    while (true) {
        if (!IsSpeaking) {
            WriteMouth();
            co_return;
        }
        elapsed += Time::UnscaledDelta();
        if (elapsed >= m_fSpeakingInterval) {
            elapsed = 0;
            shape = (shape + 1) % m_SpeakingShapes.size();
        }
        const CSpeakingValue& current = m_SpeakingShapes[shape];
        // The share applies to the distance still left, so the motion is not linear: at an
        // interval of 0.1 and frames of 0.02, a weight heading from 0 to 100 goes 0, 20, 52.
        const float share = m_fSpeakingInterval > 0 ? std::clamp(elapsed / m_fSpeakingInterval, 0.0f, 1.0f) : 1.0f;
        for (int j = m_nMouthIndexStart; j < m_nMouthIndexStart + count; ++j) {
            const float target = current.m_nIndex == j ? current.m_fValue : 0.0f;
            const float weight = m_WeightsCache.GetWeight(j);
            if (weight != target) m_WeightsCache.SetWeight(j, weight + (target - weight) * share);
        }
        co_await EndOfFrame();
    }
}

void CFaceController::LateUpdate() {
    if (!m_WeightsCache.IsChanged || !m_Face) return;
    for (int i = 0; i < m_WeightsCache.Count(); ++i) m_Face->SetBlendShapeWeight(i, m_WeightsCache.GetWeight(i));
    m_WeightsCache.IsChanged = false;
}
