#include "ui/battle/hud_total_damage.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/clock.h"
#include "ui/controls/text.h"

#include <string>

void CHudTotalDamage::SetTotalDamage(int damage) {
    GetNode()->SetActive(true);
    const auto* scene = CDungeonScene::Instance();
    if (scene && scene->IsUseWorldBossFinishAttack)
        TargetTotalDamage = damage;
    else
        TargetTotalDamage += damage;
    if (GetNode()->IsActiveInTree()) Run(CountUp());
}

void CHudTotalDamage::HideTotalDamage() {
    GetNode()->SetActive(false);
    TargetTotalDamage = CurrentTotalDamage = 0;
}

void CHudTotalDamage::ShowCurrent() { m_TotalDamageText->SetText(std::to_string(CurrentTotalDamage)); }

Routine CHudTotalDamage::CountUp() {
    const int rate = static_cast<int>((TargetTotalDamage - CurrentTotalDamage) / DURATION_MOVE);
    while (CurrentTotalDamage < TargetTotalDamage) {
        const int step = static_cast<int>(Time::Delta() * rate);
        if (step == 0) break;
        CurrentTotalDamage += step;
        ShowCurrent();
        co_await NextFrame();
    }
    CurrentTotalDamage = TargetTotalDamage;
    ShowCurrent();
}
