/*
 * Runs the display that floats over one battle unit. Initialize binds it to the unit and resets
 * what a pooled object may still show, LateUpdate keeps it at the unit's head target, and the
 * setters push in new values one at a time. Remove drops the target and the icons and gives the
 * node back to the resource manager. Buff tooltips are passed on to the HUD by icon index, which
 * must mean the same slot in the id list and the image list.
 */
#include "ui/battle/head_ui.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/units/character_battle.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "player/characters/character_data.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/controls/text.h"
#include "ui/display/hud_buff_icons.h"

#include <algorithm>
#include <string>

namespace {

// Gives 0 when the whole is zero or negative, so there is no division by zero, and otherwise
// limits the share to the range 0 to 1.
float ShareOf(double part, double whole) {
    return whole > 0 ? std::clamp(static_cast<float>(part / whole), 0.f, 1.f) : 0;
}

void FollowFill(const Handle<Image>& image, float fill, float duration) {
    Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, fill, duration).SetEase(Ease::Linear);
}

}  // namespace

void CHeadUI::Initialize(CCharacterBattle* unit, Handle<RectTransform> parent) {
    const auto node = GetNode();
    const int id = unit && unit->CharacterData ? unit->CharacterData->ID() : 0;
    node->SetName(Format("{0}_{1}", "CHeadUI", id));
    if (!m_Transform) m_Transform = Handle<RectTransform>(GetRect());
    SetOwner(unit);
    m_TargetTransform = unit ? unit->m_HeadUITarget : nullptr;
    node->SetParent(parent->GetNode(), false);
    node->SetLocalScale({1, 1, 1});
    node->SetLocalRotation(IdentityRotation);
    // Called by hand so that the display stands over the unit at once and not at its last position
    // until the next update.
    LateUpdate();
    SetHide(false);

    // This path leaves before the level, bars and buff slots are reset, so they keep their old
    // contents under the switched-off object.
    if (!unit || !unit->CharacterData || unit->IsOverNamed()) {
        m_HeadUIObject->SetActive(false);
        m_TurnTargetObject->SetActive(false);
        return;
    }
    const auto& data = *unit->CharacterData;
    m_HeadUIObject->SetActive(true);
    m_TurnTargetObject->SetActive(false);
    for (size_t i = 0; i < m_ElementTypeImages.size(); ++i)
        m_ElementTypeImages[i]->SetActive(int(i) == int(data.Element()));
    SetLevel(data.Level());
    m_HPGaugeDelay->GetNode()->SetActive(true);
    m_HPGauge->GetNode()->SetActive(true);
    // Both bars start at the same fill, so a new display doesn't play a drain from the previous
    // unit's HP.
    m_HPGaugeDelay->SetFillAmount(unit->HPRate());
    m_HPGauge->SetFillAmount(unit->HPRate());
    m_HPGaugeShield->GetNode()->SetActive(false);
    m_APObject->SetActive(data.Type() == CHARACTER_TYPE::CT_PC);
    m_APGauge->SetFillAmount(0);
    for (const auto& icon : m_BuffImages) icon->GetNode()->SetActive(false);
    // One id per icon, with 0 for an empty slot; the HUD ignores a tooltip request for id 0.
    m_BuffIds.assign(m_BuffImages.size(), 0);
    m_TurnLimitObject->SetActive(false);
}

void CHeadUI::LateUpdate() {
    if (m_TargetTransform)
        (m_Transform ? m_Transform : Handle<RectTransform>(GetRect()))
            ->SetAnchoredPosition(CUIHud::ConvertWorldToScreenPosition(m_TargetTransform->Position()));
}

void CHeadUI::Remove() {
    for (const auto& icon : m_BuffImages) icon->SetSprite(nullptr);
    GetNode()->SetName("CHeadUI");
    m_TargetTransform = nullptr;
    CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_UI);
}

void CHeadUI::SetLevel(int _nLevel) { m_LevelText->SetText(std::to_string(_nLevel)); }

void CHeadUI::UpdateBuffList(const std::vector<Shared<CBuff>>& buffs) {
    CUtilUI::SetHUDBuffIcons(m_Owner.Get(), buffs, m_BuffIds, m_BuffImages, m_BuffTurnCountTexts);
}

void CHeadUI::OnShowBuffTooltip(int _buffIconIndex) {
    // The id list gets its size only from a full Initialize, so the index is checked against both
    // lists.
    if (_buffIconIndex < 0 || _buffIconIndex >= int(m_BuffIds.size()) || _buffIconIndex >= int(m_BuffImages.size()))
        return;
    if (const auto hud = HudAccess::Hud())
        hud->ShowBuffTooltip(m_BuffIds[_buffIconIndex], RectTransform::Of(m_BuffImages[_buffIconIndex]->GetNode()),
                             GetNode()->LocalPosition());
}

void CHeadUI::OnCloseBuffTooltip() {
    if (const auto hud = HudAccess::Hud()) hud->CloseBuffTooltip();
}

void CHeadUI::SetHP(int _nHP, int _nMaxHP, int _nShieldHP) {
    float fill;
    if (_nShieldHP < 1) {
        m_HPGaugeShield->GetNode()->SetActive(false);
        fill = ShareOf(_nHP, _nMaxHP);
    } else {
        m_HPGaugeShield->GetNode()->SetActive(true);
        // Added as double, so that two large int values can't overflow.
        const double total = static_cast<double>(_nHP) + _nShieldHP;
        if (total > _nMaxHP) {
            m_HPGaugeShield->SetFillAmount(1);
            // The shield bar is full and the HP bar takes its part of the sum: 80 HP and 40 shield
            // with a maximum of 100 give 80 / 120, about 0.67.
            fill = ShareOf(_nHP, total);
        } else {
            // The shield bar covers HP and shield together, so the shield is the part beyond the
            // HP bar: 50 HP and 20 shield of 100 give fills of 0.7 and 0.5.
            m_HPGaugeShield->SetFillAmount(ShareOf(total, _nMaxHP));
            fill = ShareOf(_nHP, _nMaxHP);
        }
    }
    // The HP bar jumps to the new fill while the delayed bar slides after it, which makes the lost
    // part visible.
    m_HPGauge->SetFillAmount(fill);
    FollowFill(m_HPGaugeDelay, fill, TIME_MOVE_HP_DELAY);
}

void CHeadUI::SetBP(int _nBP, int _nMaxBP) { FollowFill(m_APGauge, ShareOf(_nBP, _nMaxBP), 1); }

void CHeadUI::SetRemainTurnCount(int _nTurnCount) {
    m_TurnLimitObject->SetActive(_nTurnCount >= 1);
    if (_nTurnCount >= 1) m_TurnLimitText->SetText(std::to_string(_nTurnCount));
}

void CHeadUI::SetTurnTarget(bool _bOnOff, Color color, int _nTurnSequence) {
    m_TurnTargetObject->SetActive(_bOnOff);
    m_TurnTargetImage->SetColor(color);
    m_SequenceText->SetText(std::to_string(_nTurnSequence));
}

void CHeadUI::SetHide(bool hide) {
    m_bHide = hide;
    m_CanvasGroup->SetAlpha(hide ? 0 : 1);
}

CCharacterBattle* CHeadUI::Owner() const { return m_Owner.Get(); }

void CHeadUI::SetOwner(CCharacterBattle* owner) {
    // Stored as a handle found through the owner's node, not as the raw pointer passed in.
    m_Owner = owner ? Handle<CCharacterBattle>(owner->GetNode()->GetComponent<CCharacterBattle>()) : nullptr;
}
