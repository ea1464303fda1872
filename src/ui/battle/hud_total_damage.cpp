#include "ui/battle/hud_total_damage.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/clock.h"
#include "ui/controls/text.h"

#include <algorithm>
#include <string>

void CHudTotalDamage::SetTotalDamage(int damage) {
    GetNode()->SetActive(true);
    const auto* scene = CDungeonScene::Instance();
    if (scene && scene->IsUseWorldBossFinishAttack)
        TargetTotalDamage = damage;
    else
        TargetTotalDamage += damage;
    if (!GetNode()->IsActiveInTree()) return;
    m_Rate = static_cast<int>((TargetTotalDamage - CurrentTotalDamage) / DURATION_MOVE);
    if (m_CountUp) {
        // The running count-up takes the new rate; a total now at or under the count is shown at once.
        if (CurrentTotalDamage < TargetTotalDamage) return;
        m_CountUp.Stop();
    }
    m_CountUp = Run(CountUp());
}

void CHudTotalDamage::HideTotalDamage() {
    GetNode()->SetActive(false);
    TargetTotalDamage = CurrentTotalDamage = 0;
}

void CHudTotalDamage::ShowCurrent() {
    if (m_Shown == CurrentTotalDamage) return;
    m_Shown = CurrentTotalDamage;
    m_TotalDamageText->SetText(std::to_string(CurrentTotalDamage));
}

Routine CHudTotalDamage::CountUp() {
    while (CurrentTotalDamage < TargetTotalDamage) {
        const int step = static_cast<int>(Time::Delta() * m_Rate);
        if (step <= 0) break;
        CurrentTotalDamage = std::min(CurrentTotalDamage + step, TargetTotalDamage);
        ShowCurrent();
        co_await NextFrame();
    }
    CurrentTotalDamage = TargetTotalDamage;
    ShowCurrent();
}
