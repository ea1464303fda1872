#pragma once

#include "engine/ui/canvas_behaviour.h"

#include <cstdint>
#include <optional>

class CUIText;

/// The damage of the current action added up, counting quickly up to each new total.
class CHudTotalDamage : public CanvasBehaviour {
public:
    /// How long a count-up takes to reach its total.
    static constexpr float DURATION_MOVE = 0.4f;

    /// Adds to the total, a world boss's finishing blow replaces it, and counts up to it in `DURATION_MOVE`.
    void SetTotalDamage(int damage);
    /// At the end of the action: hides the counter and starts again from nothing.
    void HideTotalDamage();

    int TargetTotalDamage = 0;
    int CurrentTotalDamage = 0;

private:
    Routine CountUp();
    void ShowCurrent();

    Handle<CUIText> m_TotalDamageText;
    /// The number the label shows, so that an unchanged number is not set again.
    std::optional<int> m_Shown;

    REFLECT(CHudTotalDamage, m_TotalDamageText)
};
