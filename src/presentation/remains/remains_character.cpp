#include "presentation/remains/remains_character.h"

#include "engine/scene/node.h"
#include "presentation/remains/hexagonal_cell.h"

void CPveRemainsCharacter::SetMovePath(std::vector<Handle<CHexagonalCell>> path, OnCell onWaypoint, OnCell onArrived) {
    if (m_Walk) m_Walk.Stop();
    m_Walk = Run(Walk(std::move(path), std::move(onWaypoint), std::move(onArrived)));
}

void CPveRemainsCharacter::PlaceOn(const CHexagonalCell& cell) { GetNode()->SetPosition(cell.GetNode()->Position()); }

Routine CPveRemainsCharacter::Walk(std::vector<Handle<CHexagonalCell>> path, OnCell onWaypoint, OnCell onArrived) {
    m_bMoving = true;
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
    if (onArrived && !path.empty()) onArrived(path.back());
}
