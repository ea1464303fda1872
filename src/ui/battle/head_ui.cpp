#include "ui/battle/head_ui.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "ui/controls/text.h"

#include <algorithm>
#include <string>

namespace {

float ShareOf(double part, double whole) {
    return whole > 0 ? std::clamp(static_cast<float>(part / whole), 0.f, 1.f) : 0;
}

void FollowFill(const Handle<Image>& image, float fill, float duration) {
    Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, fill, duration).SetEase(Ease::Linear);
}

}  // namespace

void CHeadUI::SetHP(int hp, int maxHP, int shieldHP) {
    float fill;
    if (shieldHP < 1) {
        m_HPGaugeShield->GetNode()->SetActive(false);
        fill = ShareOf(hp, maxHP);
    } else {
        m_HPGaugeShield->GetNode()->SetActive(true);
        const double total = static_cast<double>(hp) + shieldHP;
        if (total > maxHP) {
            m_HPGaugeShield->SetFillAmount(1);
            fill = ShareOf(hp, total);
        } else {
            m_HPGaugeShield->SetFillAmount(ShareOf(total, maxHP));
            fill = ShareOf(hp, maxHP);
        }
    }
    m_HPGauge->SetFillAmount(fill);
    FollowFill(m_HPGaugeDelay, fill, TIME_MOVE_HP_DELAY);
}

void CHeadUI::SetBP(int bp, int maxBP) { FollowFill(m_APGauge, ShareOf(bp, maxBP), 1); }

void CHeadUI::SetRemainTurnCount(int turnCount) {
    m_TurnLimitObject->SetActive(turnCount >= 1);
    if (turnCount >= 1) m_TurnLimitText->SetText(std::to_string(turnCount));
}

void CHeadUI::SetTurnTarget(bool onOff, Color color, int turnSequence) {
    m_TurnTargetObject->SetActive(onOff);
    m_TurnTargetImage->SetColor(color);
    m_SequenceText->SetText(std::to_string(turnSequence));
}

void CHeadUI::SetHide(bool hide) {
    m_bHide = hide;
    m_CanvasGroup->SetAlpha(hide ? 0 : 1);
}
