#pragma once

#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"
#include "engine/ui/image.h"

#include "base/pointers.h"

#include <vector>

class CanvasGroup;
class CBuff;
class CCharacterBattle;
class CUIText;

/// The display above a unit's head: HP with its delayed and shield bars, the action points of a hero, the turns
/// left, and the turn-target mark with the unit's place in the turn order.
class CHeadUI : public CanvasBehaviour {
public:
    /// How long the delayed bar takes to follow the HP bar.
    static constexpr float TIME_MOVE_HP_DELAY = 1.0f;

    /// Puts the display over `unit`'s head under `parent`. Strong enemies keep only the turn-order mark here: their HP
    /// is on the boss gauge.
    void Initialize(CCharacterBattle* unit, Handle<RectTransform> parent);
    /// Gives the display back to the pool.
    void Remove();
    void SetLevel(int _nLevel);
    void UpdateBuffList(const std::vector<Shared<CBuff>>& buffs);
    void OnShowBuffTooltip(int _buffIconIndex);
    void OnCloseBuffTooltip();

    CCharacterBattle* Owner() const;
    void SetOwner(CCharacterBattle* owner);

    /// With more HP and shield than the unit's maximum, the two share the bar.
    void SetHP(int _nHP, int _nMaxHP, int _nShieldHP);
    void SetBP(int _nBP, int _nMaxBP);
    /// Below 1 the counter is hidden.
    void SetRemainTurnCount(int _nTurnCount);
    void SetTurnTarget(bool _bOnOff, Color color, int _nTurnSequence);
    /// The unit may be chosen as the target: its marker shows.
    bool IsTurnTargetShown() const { return m_TurnTargetObject && m_TurnTargetObject->IsActive(); }

    bool IsHide() const { return m_bHide; }
    /// A hidden display keeps following its unit, unseen.
    void SetHide(bool hide);

protected:
    void LateUpdate() override;

private:
    Handle<CanvasGroup> m_CanvasGroup;
    /// The display's own rectangle; the template may leave it to the object itself.
    Handle<RectTransform> m_Transform;
    Handle<CCharacterBattle> m_Owner;
    Handle<Node> m_TargetTransform;
    /// By element.
    std::vector<Handle<Node>> m_ElementTypeImages;
    Handle<CUIText> m_LevelText;
    std::vector<Handle<Image>> m_BuffImages;
    std::vector<Handle<CUIText>> m_BuffTurnCountTexts;
    std::vector<int> m_BuffIds;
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

    REFLECT(CHeadUI, m_CanvasGroup, Optional(m_Transform), m_ElementTypeImages, m_LevelText, m_BuffImages,
            m_BuffTurnCountTexts, m_HeadUIObject, m_TurnTargetObject, m_TurnTargetImage, m_SequenceText, m_HPGaugeDelay,
            m_HPGauge, m_HPGaugeShield, m_APObject, m_APGauge, m_TurnLimitObject, m_TurnLimitText, OnShowBuffTooltip,
            OnCloseBuffTooltip)
};
