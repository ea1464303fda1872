/*
 * Times the playback of groups of animators and plays a dissolve. Two controllers freeze their
 * figures on creation and let them go in list order, one per interval; the second of these also
 * holds them at a point in their clip and releases them together. The third turns a text argument
 * into a spawn dissolve.
 */
#include "presentation/character/animator_extras.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "presentation/character/character_render.h"

#include <algorithm>
#include <cmath>

namespace {

void SetSpeed(const std::vector<Handle<Animator>>& figures, size_t count, float speed) {
    for (size_t i = 0; i < std::min(count, figures.size()); ++i) {
        if (figures[i]) figures[i]->Speed = speed;
    }
}

/// How many intervals have passed; with an interval that is not positive, every figure starts at once.
size_t Started(float elapsed, float interval) {
    // With interval 0.5, an elapsed 1.2 gives 2, so the first figure waits one full interval. The
    // largest size_t means all figures, as SetSpeed cuts it to the list's length.
    return interval > 0 ? size_t(std::floor(elapsed / interval)) : size_t(-1);
}

}  // namespace

void CAnimatorController2000020::OnCreated() {
    SetSpeed(m_LeftSoilder, m_LeftSoilder.size(), 0);
    SetSpeed(m_RightSoilder, m_RightSoilder.size(), 0);
    m_bFinish = false;
}

void CAnimatorController2000020::Update() {
    if (m_bFinish) return;
    m_fElapsedTime += Time::Delta();
    const size_t started = Started(m_fElapsedTime, m_fInterval);
    SetSpeed(m_LeftSoilder, started, 1);
    SetSpeed(m_RightSoilder, started, 1);
    if (started >= m_LeftSoilder.size()) m_bFinish = true;
}

void CAnimatorController2000061::OnCreated() {
    SetSpeed(m_Soilder, m_Soilder.size(), 0);
    m_bStartComplete = m_bPauseComplete = m_fFireComplete = false;
}

void CAnimatorController2000061::Update() {
    m_fElapsedTime += Time::Delta();
    if (!m_bStartComplete) {
        const size_t started = Started(m_fElapsedTime, m_fStartInterval);
        SetSpeed(m_Soilder, started, 1);
        if (started >= m_Soilder.size()) m_bStartComplete = true;
        if (!m_bStartComplete) return;
    }
    if (!m_bPauseComplete) {
        for (size_t i = 0; i < m_Soilder.size(); ++i) {
            const Handle<Animator>& figure = m_Soilder[i];
            // Holding begins only after the whole list has started, so an early figure may stop
            // well past the pause point.
            if (!figure || figure->CurrentState().NormalizedTime < m_fPauseNormalizedTime) continue;
            figure->Speed = 0;
            // The last figure ends this stage. The loop must not run afterwards, or it would
            // freeze the figures again once they are released below.
            if (i + 1 == m_Soilder.size()) {
                m_bPauseComplete = true;
                CDebug::LogFormat("{0}", m_fElapsedTime);
            }
        }
    }
    // The fire time counts on the same clock as the start stage, not from the pause; if it has
    // already passed, the release comes in the frame the pause completes.
    if (m_bPauseComplete && !m_fFireComplete && m_fFireTime <= m_fElapsedTime) {
        SetSpeed(m_Soilder, m_Soilder.size(), 1);
        m_fFireComplete = true;
    }
}

void CAnimatorController2000070::OnCreated() { m_Render = GetComponent<CCharacterRender>(); }

void CAnimatorController2000070::Start() {
    if (m_Render) m_Render->Initialize();
}

void CAnimatorController2000070::EventDissolve(std::string argument) {
    // "0.5, true" splits into "0.5" and "true"; further parts are ignored, and nothing plays
    // unless both parse.
    std::erase(argument, ' ');
    const std::vector<std::string> parts = Split(argument, ',');
    const std::optional<float> duration = !parts.empty() ? ParseFloat(parts[0]) : std::nullopt;
    const std::optional<bool> inverse = parts.size() > 1 ? ParseBool(parts[1]) : std::nullopt;
    if (!duration || !inverse) {
        Log::Error("EventDissolve cannot read \"{}\"", argument);
        return;
    }
    PlaySpawnEffect(*duration, *inverse);
}

void CAnimatorController2000070::PlaySpawnEffect(float duration, bool inverse) {
    if (m_Render)
        m_Render->Dissolve(duration, CCommonDefine::GetDissolveHDRColor(DISSOLVE_TYPE::SPAWN), DISSOLVE_TYPE::SPAWN,
                           inverse, nullptr);
}
