/*
 * Fills a row of skill buttons for the acting unit and turns presses on them into choices in the
 * battle state. A button keeps its own skill, owner and usable flag, and passes taps to the deck
 * through the deck's static instance. The deck relies on a button's position in its list being the
 * numeric skill type, both when it fills the row and when it selects. SetSkillButtons comes first
 * for a unit; the burst calls then narrow, label or restore the same buttons.
 */
#include "ui/battle/hud_skill_deck.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_ap.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/team/skill_tooltip.h"

using HudAccess::ActingUnit;
using HudAccess::BattleState;
using HudAccess::Hud;

namespace {

// The OutBack ease runs slightly past the target height and settles back, so the end value is
// still exactly `y`.
Tween DeckSlideY(RectTransform* rect, float y, float duration) {
    return HudAccess::SlideY(RectTransform::Of(rect->GetNode()), y, duration).SetEase(Ease::OutBack);
}

}  // namespace

// A button

bool CHudSkillButton::SetIcon(const std::string& iconName) {
    // The lookup comes before any change, so an unknown name leaves the previous icon in place and
    // the callers stop there.
    const auto sprite = CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, iconName, false);
    if (!sprite) return false;
    if (const auto icon = m_Button->GetComponent<Image>()) icon->SetSprite(sprite);
    m_CoolImage->SetSprite(sprite);
    return true;
}

// A button without a skill, such as a custom buff, shows no mark.
void CHudSkillButton::ShowBurstIcon() { m_BurstIcon->SetActive(m_Skill && m_Skill->IsBurstEntryType()); }

void CHudSkillButton::Initialize(CCharacterBattle* _Character, Shared<CSkill> _Skill) {
    GetNode()->SetActive(true);
    m_Skill = std::move(_Skill);
    // The handle is taken from the character's node, as only a raw pointer comes in; without a
    // character the owner is null and SetUsable later does nothing.
    m_Owner = _Character ? Handle<CCharacterBattle>(_Character->GetNode()->GetComponent<CCharacterBattle>()) : nullptr;
    if (!m_Skill || !SetIcon(m_Skill->IconName())) return;
    IsPassive = m_Skill->IsPassive();
    SetCool(m_Skill->CurrentCool(), m_Skill->Cool());

    // Buttons are reused from unit to unit, so the selection and burst text of the previous one
    // are cleared here.
    m_SelectedEffect->SetActive(false);
    m_BurstEffect->SetActive(false);
    m_TextBurst->GetNode()->SetActive(false);
    ShowBurstIcon();

    // Fusion marks need a character with a nonzero FusionCharID; the skill's subtype then picks
    // the active or the passive mark, and any other subtype shows neither.
    const bool fused = _Character && _Character->CharacterData && _Character->CharacterData->FusionCharID != 0;
    m_FusionActiveObject->SetActive(fused && m_Skill->SubType() == SKILL_SUB_TYPE::ACTIVE);
    m_FusionPassiveObject->SetActive(fused && m_Skill->SubType() == SKILL_SUB_TYPE::PASSIVE);

    if (m_Skill->MaxUniqueResource < 1)
        m_URObject->SetActive(false);
    else
        SetUniqueResource(m_Skill->UniqueResource(), m_Skill->MaxUniqueResource);
    // Must follow the assignments of skill and owner above, since it reads both to set the icon
    // colour and CanUse.
    SetUsable(true);
}

void CHudSkillButton::InitializeCustomBuff(const std::string& _IconName, int _nMaxCool, int _nCool) {
    GetNode()->SetActive(true);
    // With no skill or owner, SetUsable returns early and the deck opens no tooltip for this
    // button. That is why the colour comes from SetCoolColor and CanUse is cleared directly.
    m_Skill = nullptr;
    m_Owner = nullptr;
    if (!SetIcon(_IconName)) return;
    IsPassive = true;
    SetCool(_nCool, _nMaxCool);
    SetCoolColor(_nCool, _nMaxCool);
    m_SelectedEffect->SetActive(false);
    m_BurstEffect->SetActive(false);
    m_TextBurst->GetNode()->SetActive(false);
    m_BurstIcon->SetActive(false);
    m_URObject->SetActive(false);
    CanUse = false;
}

void CHudSkillButton::SetCool(int _nCool, int _nMaxCool) {
    // A maximum of 0 means no cool-down and also keeps the division below from dividing by zero.
    // With `_nCool` 1 and `_nMaxCool` 4 the overlay fills to 0.25 and the text reads 3; at 4 of 4
    // both are hidden.
    const bool cooling = _nMaxCool != 0 && _nCool < _nMaxCool;
    m_CoolImage->GetNode()->SetActive(cooling);
    m_TextCool->GetNode()->SetActive(cooling);
    if (!cooling) return;
    m_CoolImage->SetFillAmount(float(_nCool) / float(_nMaxCool));
    m_TextCool->SetText(std::to_string(_nMaxCool - _nCool));
}

void CHudSkillButton::SetCoolColor(int _nCool, int _nMaxCool) {
    if (const auto icon = m_Button->GetComponent<Image>())
        icon->SetColor(_nMaxCool != 0 && _nCool < _nMaxCool ? m_DisableColor : Color::White);
}

void CHudSkillButton::SetUniqueResource(int _nCount, int _nMaxCount) {
    m_URObject->SetActive(true);
    m_UR->SetText(Format("{0}/{1}", _nCount, _nMaxCount));
}

void CHudSkillButton::SetUsable(bool _bOnOff) {
    CCharacterBattle* owner = m_Owner.Get();
    if (!owner || !m_Skill) return;
    // The unit has the last word: passing true only allows use, and a skill the unit cannot use
    // stays grey and takes no taps.
    const bool can = owner->CanUseSkill(m_Skill->Type());
    if (const auto icon = m_Button->GetComponent<Image>())
        icon->SetColor(!IsDisableRage && _bOnOff && can ? Color::White : m_DisableColor);
    CanUse = _bOnOff && can;
}

// At most one of the two effects is on at a time. Plain selection also removes the burst level
// text and brings the entry mark back, which is how a cancelled burst is undone; the other two
// cases leave the text alone.
void CHudSkillButton::OnOffSelectedEffect(bool _bOnOff, bool _IsBurst) {
    if (!m_SelectedEffect || !m_BurstEffect) return;
    if (!_bOnOff) {
        m_SelectedEffect->SetActive(false);
        m_BurstEffect->SetActive(false);
    } else if (_IsBurst) {
        m_SelectedEffect->SetActive(false);
        m_BurstEffect->SetActive(true);
    } else {
        m_SelectedEffect->SetActive(true);
        m_BurstEffect->SetActive(false);
        m_TextBurst->GetNode()->SetActive(false);
        ShowBurstIcon();
    }
}

void CHudSkillButton::SetSkillBurstLevel(SKILL_TYPE _eBurstSkillType) {
    m_TextBurst->GetNode()->SetActive(true);
    // The level is the enum value less 17, so a type with value 18 reads "x1". The text takes the
    // place of the entry mark, which is hidden below.
    m_TextBurst->SetText(Format("Burst\nx{0}", int(_eBurstSkillType) - 17));
    m_BurstIcon->SetActive(false);
}

// Each sprite reference is cleared once returned, so a second call finds nothing left to return.
void CHudSkillButton::Release() {
    auto& resources = *CResourceManager::Instance();
    if (const auto icon = m_Button->GetComponent<Image>(); icon && icon->GetSprite()) {
        resources.ReturnSprite(icon->GetSprite());
        icon->SetSprite(nullptr);
    }
    if (m_CoolImage->GetSprite()) {
        resources.ReturnSprite(m_CoolImage->GetSprite());
        m_CoolImage->SetSprite(nullptr);
    }
}

void CHudSkillButton::OnBtnClick() {
    if (TakesTaps() && CHudSkillDeckPanel::Instance())
        CHudSkillDeckPanel::Instance()->OnSkillSelectButton(GetComponent<CHudSkillButton>(), false);
}

void CHudSkillButton::OnBtnDoubleClick() {
    if (TakesTaps() && CHudSkillDeckPanel::Instance())
        CHudSkillDeckPanel::Instance()->OnSkillSelectButton(GetComponent<CHudSkillButton>(), true);
}

void CHudSkillButton::OnBtnLongPress() {
    const auto self = GetComponent<CHudSkillButton>();
    // Searches upward from the parent, and the nearest boss gauge takes the press; the deck gets
    // it only when no ancestor has one. TakesTaps is not asked, so passive and unusable skills can
    // be looked up too.
    for (auto parent = GetNode()->Parent(); parent; parent = parent->Parent())
        if (const auto gauge = parent->GetComponent<CHudBossGauge>()) return gauge->OpenToolTip(self);
    if (auto* deck = CHudSkillDeckPanel::Instance()) deck->OpenToolTip(self);
}

void CHudSkillButton::OnBtnPointerUp() {
    // Same search as for the long press, so the close reaches whichever panel opened the tooltip.
    for (auto parent = GetNode()->Parent(); parent; parent = parent->Parent())
        if (const auto gauge = parent->GetComponent<CHudBossGauge>()) return gauge->CloseToolTip();
    if (auto* deck = CHudSkillDeckPanel::Instance()) deck->CloseToolTip();
}

// The deck

void CHudSkillDeckPanel::OnCreated() {
    CanvasBehaviour::OnCreated();
    s_Instance = GetComponent<CHudSkillDeckPanel>();
}

void CHudSkillDeckPanel::OnDestroy() {
    // Cleared only if it still points here, so a deck destroyed after its successor registered
    // does not unregister the successor.
    if (s_Instance.Get() == this) s_Instance = nullptr;
    CanvasBehaviour::OnDestroy();
}

void CHudSkillDeckPanel::Initialize() {
    SetVisibleSkillButtons(false);
    m_SkillToolTip->GetNode()->SetActive(false);
}

void CHudSkillDeckPanel::SetVisibleSkillButtons(bool _bVisible) {
    const Handle<CUIHud> hud = Hud();
    if (hud && hud->m_HudAP) DeckSlideY(hud->m_HudAP->m_RectTransform.Get(), _bVisible ? 60 : -150, 0.2f);
    // Each button takes 0.1 s longer than the one before (0.3 s, 0.4 s, 0.5 s), which makes the
    // row arrive staggered. Hiding only moves the buttons off their place; their nodes stay
    // active.
    for (size_t i = 0; i < m_SkillButtons.size(); ++i)
        DeckSlideY(m_SkillButtons[i]->Rect().Get(), _bVisible ? 70 : -140, float(i + 1) * 0.1f + 0.2f);
    if (_bVisible || !hud) return;
    if (hud->m_HudCP) hud->m_HudCP->ResetButton();
    if (hud->m_HudAP) hud->m_HudAP->ResetButton();
}

void CHudSkillDeckPanel::SetSkillButtons(CCharacterBattle* _Character) {
    if (!_Character) return;
    SetVisibleSkillButtons(true);
    CSkillManager* skills = _Character->SkillManager();
    for (size_t i = 0; i < m_SkillButtons.size(); ++i) {
        // The slot index is cast straight to the skill type. A slot without a skill is switched
        // off rather than skipped, so later buttons keep their index.
        const Shared<CSkill> skill = skills ? skills->GetSkill(SKILL_TYPE(i)) : nullptr;
        if (skill)
            m_SkillButtons[i]->Initialize(_Character, skill);
        else
            m_SkillButtons[i]->GetNode()->SetActive(false);
    }
    if (const auto hud = Hud()) {
        if (hud->m_HudCP && _Character->GetTeam()) hud->m_HudCP->SetButton(_Character->GetTeam()->CanUseSkillChain());
        if (hud->m_HudAP)
            hud->m_HudAP->SetButton(_Character->CanUseBurstSkill(), _Character->AP(), CCommonDefine::MAX_AP());
    }
    // Preselects the first slot through the same path as a single tap, but called directly, so the
    // button's own TakesTaps check does not apply.
    if (!m_SkillButtons.empty()) OnSkillSelectButton(m_SkillButtons.front(), false);
}

void CHudSkillDeckPanel::OnSkillSelectButton(Handle<CHudSkillButton> _Button, bool _IsDoubleClick) {
    CStateBattle* state = BattleState();
    const Handle<CUIHud> hud = Hud();
    if (!state || (hud && hud->m_HudAP && hud->m_HudAP->IsSelectingBurstLevel)) return;
    CCharacterBattle* unit = state->ActiveCharacter.Get();

    // Once a burst skill is selected, a single tap is ignored and a double tap goes straight to
    // aiming without touching the selection, provided the option panel accepts touches.
    if (unit && unit->IsBurstSkillSelected()) {
        if (!_IsDoubleClick || !CHudOptionPanel::Instance() || !CHudOptionPanel::Instance()->IsTouchAble()) return;
    } else {
        // Runs over the whole row so that highlighting one button also clears the others; tapping
        // the third button selects SKILL_TYPE(2).
        for (size_t i = 0; i < m_SkillButtons.size(); ++i) {
            if (m_SkillButtons[i] == _Button) {
                state->SelectSkill(SKILL_TYPE(i));
                m_SkillButtons[i]->OnOffSelectedEffect(true, false);
            } else {
                m_SkillButtons[i]->OnOffSelectedEffect(false, false);
            }
        }
        if (!_IsDoubleClick) return;
    }
    // Reached only by a double tap. Nothing is aimed unless the AI reports success and also fills
    // in a target.
    CCharacterBattle* target = nullptr;
    if (unit && CAIManager::Instance()->FindTargetCharacter(unit, target) && target) state->SelectTarget(target);
}

Handle<CHudSkillButton> CHudSkillDeckPanel::BurstEntryButton() const {
    CCharacterBattle* unit = ActingUnit();
    const Shared<CSkill> entry = unit && unit->SkillManager() ? unit->SkillManager()->FindBurstEntrySkill() : nullptr;
    if (!entry) return nullptr;
    const size_t index = size_t(entry->Type());
    // The entry skill's type may lie beyond the deck's slots, so the index is checked and null
    // returned; callers must handle that.
    return index < m_SkillButtons.size() ? m_SkillButtons[index] : nullptr;
}

void CHudSkillDeckPanel::OnSkillBurstButton(bool _IsBurst) {
    const auto entry = BurstEntryButton();
    if (_IsBurst) {
        CStateBattle* state = BattleState();
        if (!state) return;
        for (const auto& button : m_SkillButtons) {
            if (button == entry) {
                state->SelectSkill(button->Skill()->Type());
                button->OnOffSelectedEffect(true, false);
            } else {
                // Clears CanUse, so the other skills take no taps while the burst is being chosen.
                button->SetUsable(false);
                button->OnOffSelectedEffect(false, false);
            }
        }
        return;
    }
    // Cancelling puts the entry button back to plain selection, dropping its level text, while the
    // rest are checked again with the unit, so those it cannot use stay grey.
    for (const auto& button : m_SkillButtons) {
        if (button == entry)
            button->OnOffSelectedEffect(true, false);
        else
            button->SetUsable(true);
    }
}

Vec3 CHudSkillDeckPanel::GetBurstEntryButtonPosition() const {
    const auto entry = BurstEntryButton();
    // Without an entry button the result is the zero vector, which callers cannot tell from a real
    // position at the origin.
    return entry ? entry->GetNode()->Position() : Vec3{0};
}

void CHudSkillDeckPanel::OnSkillBurstLevel(SKILL_TYPE _eBurstSkillType) {
    if (const auto entry = BurstEntryButton()) {
        // Switches from the plain to the burst effect; this leaves the text untouched, so the
        // level has to be set separately.
        entry->OnOffSelectedEffect(true, true);
        entry->SetSkillBurstLevel(_eBurstSkillType);
    }
}

void CHudSkillDeckPanel::OpenToolTip(Handle<CHudSkillButton> _Button) {
    if (!_Button || !_Button->Skill()) return;
    // A fade still running would switch the tooltip off when it completes, even after this press
    // had opened it again. The alpha is reset below because a stopped fade may leave it partway.
    m_ToolTipFade.Kill();
    m_SkillToolTip->GetNode()->SetActive(true);
    m_SkillToolTipCanvasGroup->SetAlpha(1);
    m_SkillToolTip->SetData(_Button->Skill(), false);
    // The layout is rebuilt at once, after the new text is in, so the panel has its final size
    // before it is placed.
    RebuildLayoutNow(RectTransform::Of(m_SkillToolTip->GetNode()));
    const bool burst = _Button->Skill()->IsBurstEntryType();
    RectTransform::Of(m_SkillToolTip->GetNode())->SetAnchoredPosition({0, burst ? 50.f : 120.f});
}

void CHudSkillDeckPanel::CloseToolTip() {
    // Stops an earlier fade before starting another. The node is switched off only on completion,
    // and the callback holds its own copy of the tooltip handle instead of the panel's `this`.
    m_ToolTipFade.Kill();
    m_ToolTipFade = Tweens::Property(m_SkillToolTipCanvasGroup, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 0, 0.1f)
                        .OnComplete([tip = m_SkillToolTip] { tip->GetNode()->SetActive(false); });
}

// Null for a custom buff and for a skill set up without a character.
CCharacterBattle* CHudSkillButton::Owner() const { return m_Owner.Get(); }
