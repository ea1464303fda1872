#include "presentation/remains/remains_character.h"

#include "assets/sound_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "presentation/remains/hexagonal_cell.h"

void CPveRemainsCharacter::SetMovePath(std::vector<Handle<CHexagonalCell>> path, OnCell onWaypoint, OnCell onArrived) {
    if (m_Walk) m_Walk.Stop();
    m_Walk = Run(Walk(std::move(path), std::move(onWaypoint), std::move(onArrived)));
}

void CPveRemainsCharacter::PlaceOn(const CHexagonalCell& cell) { GetNode()->SetPosition(cell.GetNode()->Position()); }

void CPveRemainsCharacter::SetActionBrazier(bool carried) {
    if (m_FlameEffect) m_FlameEffect->SetActive(carried);
}

void CPveRemainsCharacter::StartMoveSound() {
    StopSound();
    m_MoveSound = CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Remains_Move");
}

void CPveRemainsCharacter::StopSound() {
    if (m_MoveSound) m_MoveSound->Stop();
    m_MoveSound = nullptr;
}

Routine CPveRemainsCharacter::Walk(std::vector<Handle<CHexagonalCell>> path, OnCell onWaypoint, OnCell onArrived) {
    m_bMoving = true;
    StartMoveSound();
    for (size_t step = 1; step < path.size(); ++step) {
        const Handle<CHexagonalCell> cell = path[step];
        if (!cell) break;
        const Vec3 from = GetNode()->Position();
        const Vec3 to = cell->GetNode()->Position();
        for (float t = 0; t < m_fStepSeconds;) {
            co_await NextFrame();
            t += Time::Delta();
            GetNode()->SetPosition(from + (to - from) * std::min(1.0f, t / m_fStepSeconds));
        }
        GetNode()->SetPosition(to);
        if (onWaypoint) onWaypoint(cell);
    }
    m_bMoving = false;
    StopSound();
    if (onArrived && !path.empty()) onArrived(path.back());
}
