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
    // Wide enough for the rate of any rest of the total, which is two and a half times the rest.
    m_Rate = static_cast<int64_t>((int64_t(TargetTotalDamage) - CurrentTotalDamage) / DURATION_MOVE);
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
        const auto step = static_cast<int64_t>(Time::Delta() * double(m_Rate));
        if (step <= 0) break;
        CurrentTotalDamage = int(std::min<int64_t>(int64_t(CurrentTotalDamage) + step, TargetTotalDamage));
        ShowCurrent();
        co_await NextFrame();
    }
    CurrentTotalDamage = TargetTotalDamage;
    ShowCurrent();
}
