#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"
#include "engine/ui/image.h"

class CanvasGroup;
class CUIText;

/// The display above a unit's head: HP with its delayed and shield bars, the action points of a hero, the turns
/// left, and the turn-target mark with the unit's place in the turn order.
class CHeadUI : public CanvasBehaviour {
public:
    /// How long the delayed bar takes to follow the HP bar.
    static constexpr float TIME_MOVE_HP_DELAY = 1.0f;

    /// With more HP and shield than the unit's maximum, the two share the bar.
    void SetHP(int hp, int maxHP, int shieldHP);
    void SetBP(int bp, int maxBP);
    /// Below 1 the counter is hidden.
    void SetRemainTurnCount(int turnCount);
    void SetTurnTarget(bool onOff, Color color, int turnSequence);

    bool IsHide() const { return m_bHide; }
    /// A hidden display keeps following its unit, unseen.
    void SetHide(bool hide);

private:
    Handle<CanvasGroup> m_CanvasGroup;
    Handle<Node> m_HeadUIObject;
    Handle<Node> m_TurnTargetObject;
    Handle<Image> m_TurnTargetImage;
    Handle<CUIText> m_SequenceText;
    Handle<Image> m_HPGaugeDelay;
    Handle<Image> m_HPGauge;
    Handle<Image> m_HPGaugeShield;
    Handle<Node> m_APObject;
    Handle<Image> m_APGauge;
    Handle<Node> m_TurnLimitObject;
    Handle<CUIText> m_TurnLimitText;
    bool m_bHide = false;

    REFLECT(CHeadUI, m_CanvasGroup, m_HeadUIObject, m_TurnTargetObject, m_TurnTargetImage, m_SequenceText,
            m_HPGaugeDelay, m_HPGauge, m_HPGaugeShield, m_APObject, m_APGauge, m_TurnLimitObject, m_TurnLimitText)
};
