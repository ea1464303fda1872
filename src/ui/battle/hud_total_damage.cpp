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
    // A count-up already running keeps its own pace: the new one adds to it, and the first to arrive snaps the
    // count to the total.
    if (GetNode()->IsActiveInTree()) Run(CountUp());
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
    // Wide enough for the rate of any rest of the total, which is two and a half times the rest.
    const auto rate = static_cast<int64_t>((int64_t(TargetTotalDamage) - CurrentTotalDamage) / DURATION_MOVE);
    while (CurrentTotalDamage < TargetTotalDamage) {
        const auto step = static_cast<int64_t>(Time::Delta() * double(rate));
        if (step <= 0) break;
        // Never past the total on the way, even for the one frame before the snap.
        CurrentTotalDamage = int(std::min<int64_t>(int64_t(CurrentTotalDamage) + step, TargetTotalDamage));
        ShowCurrent();
        co_await NextFrame();
    }
    CurrentTotalDamage = TargetTotalDamage;
    ShowCurrent();
}
