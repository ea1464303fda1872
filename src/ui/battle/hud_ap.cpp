/*
 * Runs the burst controls of the battle interface: a gauge with its buttons, and the cards from
 * which a burst level is picked. OnBtnUseBP raises the cards, each filled by SetData before
 * SetVisible slides it up. OnBtnBurstLevel checks the cost, hands the level to the acting unit and
 * plays SelectAnimation, whose three card routines end in EndFace. The skill deck hears of the
 * level once the picked card's routine is done. IsPlayingBurstEffect shuts out the burst and
 * cancel buttons during that play, and m_IsBurstOn, set through SetButton, decides whether the
 * cards can be pressed.
 */
#include "ui/battle/hud_ap.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "presentation/camera/camera_controller.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

using HudAccess::ActingUnit;
using HudAccess::SlideY;

namespace {

const Color AP_AVAILABLE = Color::FromRgb(0xFFF08F);
const Color AP_UNAVAILABLE = Color::FromRgb(0xA0A0A0);
const Color COST_RAISED = Color::FromRgb(0xEC4B4D);
const Color COST_LOWERED = Color::FromRgb(0x38B0F4);
constexpr Color CARD_TEXT{1, 1, 0.95f, 1};

// Null without an acting unit or its skill manager, so a caller that gets an entry may use the
// unit unchecked.
Shared<CSkill> BurstEntryOf(CCharacterBattle* unit) {
    return unit && unit->SkillManager() ? unit->SkillManager()->FindBurstEntrySkill() : nullptr;
}

// Card index 0 gives SKT_BURST_1; the later cards need the burst types to stay consecutive in the
// enum.
SKILL_TYPE BurstType(int index) { return SKILL_TYPE(int(SKILL_TYPE::SKT_BURST_1) + index); }

/// A pause of the card animation: shorter while the game plays itself.
float CardWait() { return COption::AutoMode() ? 0.35f : 0.7f; }

// Changes the alpha alone, so a cost keeps its raised or lowered colour while it fades.
void SetCardTextAlpha(const Handle<CUIText>& text, float alpha) { text->SetColor(text->GetColor().WithAlpha(alpha)); }

Tween FadeCardText(const Handle<CUIText>& text, float alpha, float duration) {
    return Tweens::To(
        text, [text] { return text->GetColor().a; }, [text](float a) { SetCardTextAlpha(text, a); }, alpha, duration);
}

// Moves the node in world space, whereas SlideY moves the rect transform's anchored position. The
// two have different tween targets, which is why the cards kill tweens on both.
Tween CardMoveTo(const Handle<RectTransform>& rect, Vec3 world, float duration) {
    const auto node = rect->GetNode();
    return Tweens::Move(node, world, duration).SetEase(Ease::InQuad);
}

}  // namespace

// A card

void CHudBurstLevelButton::ApplyDissolve() {
    // The dissolve is shown through plain image values: Progress is the alpha, 1 for whole and 0
    // for gone, and a GrayscaleAmount above 0.5 turns the face grey.
    const auto face = m_Button->GetComponent<Image>();
    if (!face) return;
    face->SetAlpha(m_DissolveMat.Progress);
    face->SetGrey(m_DissolveMat.GrayscaleAmount > 0.5f);
}

// Common ending of CoSelect, CoCombine and CoRemove. What it shuts off comes back in two places:
// SetData restores the face and its raycast, SetVisible reactivates the button node.
void CHudBurstLevelButton::EndFace() {
    m_DissolveMat.Progress = 0;
    ApplyDissolve();
    if (const auto face = m_Button->GetComponent<Image>()) face->SetRaycastTarget(false);
    // The glows have no end of their own, and the face's labels would outlive its dissolved image: a card that has
    // played its ending leaves nothing over the battle until it rises again.
    m_EnableEffect->SetActive(false);
    SetEffectOff();
    m_Button->GetNode()->SetActive(false);
}

// Must undo whatever an earlier ending left on the card, since the same cards are used for each
// pick. The resets therefore come before the early return for a missing skill.
void CHudBurstLevelButton::SetData(const Shared<CSkill>& _BurstEntrySkill, int _nBurstindex, bool _IsLock,
                                   bool _IsBurstOn) {
    m_DescText->GetNode()->SetActive(true);
    // Flying into the picked card hides the cost; a card that rises again must show it.
    m_RequireAPText->GetNode()->SetActive(true);
    m_SelectEffect->SetActive(false);
    for (const auto& effect : {m_RemoveEffect, m_CombineEffect})
        if (effect) effect->SetActive(false);
    m_CombineMainEffect->SetActive(false);
    if (!_BurstEntrySkill || _nBurstindex >= int(_BurstEntrySkill->m_BurstSkillList.size())) return;

    const Shared<CSkill>& burst = _BurstEntrySkill->m_BurstSkillList[_nBurstindex];
    CCharacterBattle* unit = ActingUnit();
    // Affordable and open are separate: an open card that costs too much stays pressable but grey,
    // and OnBtnBurstLevel answers the press with a message.
    const bool affordable = unit && _BurstEntrySkill->CanBurst(unit->AP(), burst->Type());
    const bool open = _IsBurstOn && !_IsLock;
    // A shut card stands over the battle: greyed, but not so faint that the heads behind it show through its words.
    m_Button->DisabledTint = m_Button->DisabledTint.WithAlpha(1);
    m_Button->SetInteractable(open);
    m_EnableEffect->SetActive(open);
    m_DescText->SetText(GetML(burst->NameIDSymbol()));

    const auto& costs = _BurstEntrySkill->RequireAPList();
    // A level without an entry in the cost list counts as costing 0 before buffs.
    const int base = _nBurstindex < int(costs.size()) ? costs[_nBurstindex] : 0;
    const int cost = unit ? unit->GetAPBuffedValue(base) : base;
    m_RequireAPText->SetText(std::to_string(cost));
    // A changed cost outranks affordability: with a base of 3, a buffed cost of 4 shows
    // COST_RAISED and 2 shows COST_LOWERED, whether or not the unit can pay. Only an unchanged 3
    // takes the available or unavailable colour.
    m_RequireAPText->SetColor(cost > base   ? COST_RAISED
                              : cost < base ? COST_LOWERED
                              : affordable  ? AP_AVAILABLE
                                            : AP_UNAVAILABLE);

    m_GainCPImage->GetNode()->SetActive(burst->GainCP() >= 1);
    if (burst->GainCP() >= 1) {
        m_GainCPText->SetText(Format("+{0}CP", burst->GainCP()));
        m_GainCPText->SetColor(affordable ? AP_AVAILABLE : AP_UNAVAILABLE);
    }

    // Also brings back the alpha, which the card routines take down to 0 on the level text.
    m_levelText->SetColor(CARD_TEXT);
    m_DescText->SetColor(CARD_TEXT);
    if (const auto face = m_Button->GetComponent<Image>()) face->SetRaycastTarget(true);
    // The lock text takes the place of the skill's name, so just one of the two is active.
    if (m_TextLock) {
        m_TextLock->GetNode()->SetActive(_IsLock);
        m_DescText->GetNode()->SetActive(!_IsLock);
        m_TextLock->SetText(GetML(burst->Type() == SKILL_TYPE::SKT_BURST_3 ? "SYS_SKILL_BURST_CONDITION_3"
                                                                           : "SYS_SKILL_BURST_CONDITION_2"));
    }
    // The face starts whole, and in colour only if the card is both open and affordable.
    m_DissolveMat = {1, open && affordable ? 0.f : 1.f};
    ApplyDissolve();
}

// Leaves m_EnableEffect alone: SetVisible calls this right after SetData has set that glow for the
// rising card.
void CHudBurstLevelButton::SetEffectOff() {
    m_SelectEffect->SetActive(false);
    for (const auto& effect : {m_RemoveEffect, m_CombineEffect})
        if (effect) effect->SetActive(false);
    m_CombineMainEffect->SetActive(false);
    m_MoveEffect->SetActive(false);
}

// Sinking takes a fixed 0.2 seconds and puts the button away at its end; _fDuration counts only
// for the rise.
void CHudBurstLevelButton::SetVisible(bool _bOnOff, float _fDuration) {
    const auto button = m_Button->GetNode();
    if (!_bOnOff) {
        SlideY(m_RectTransform, -BURST_CARD_POSITION_Y, 0.2f).OnComplete([button] { button->SetActive(false); });
        return;
    }
    SetEffectOff();
    button->SetActive(true);
    // A sinking still under way would put the face away under the rising card.
    Tweens::KillAll(m_RectTransform);
    // Stops a flight, spin or shrink left on the node, which would fight the resets below.
    Tweens::KillAll(m_RectTransform->GetNode());
    // A picked card ends shrunk to nothing, turned and away from its place, and a combined one
    // ends on the picked card. Place, scale and rotation are all put back before the rise.
    m_RectTransform->SetAnchoredPosition({m_PositionX, -BURST_CARD_POSITION_Y});
    m_RectTransform->GetNode()->SetLocalScale({1, 1, 1});
    m_RectTransform->GetNode()->SetLocalRotation(IdentityRotation);
    SlideY(m_RectTransform, BURST_CARD_POSITION_Y, _fDuration).SetEase(Ease::OutBack);
}

void CHudBurstLevelButton::SetSelected(std::function<void()> _Callback) {
    m_EnableEffect->SetActive(false);
    m_SelectEffect->SetActive(true);
    SlideY(m_RectTransform, BURST_CARD_SELECTED_POSITION_Y, 0.2f).SetEase(Ease::OutBack).OnComplete([_Callback] {
        if (_Callback) _Callback();
    });
}

// Lasts about 1.9 seconds in normal play (0.7 + 0.7 + 0.5) and 0.9 in auto mode (0.35 + 0.35 +
// 0.2). The callback comes last, so whatever waits on the pick is held that long.
Routine CHudBurstLevelButton::CoSelect(Vec3 endPosition, std::function<void()> callback) {
    co_await WaitSeconds(CardWait());
    m_EnableEffect->SetActive(false);
    co_await NextFrame();
    m_CombineMainEffect->SetActive(true);
    co_await WaitSeconds(CardWait());
    const auto card = m_RectTransform->GetNode();
    // The spin loops without end; the KillAll on the card below is what stops it.
    Tweens::RotateLocal(card, {0, 0, 180}, 0.2f, RotateMode::AddAroundLocalAxes)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    m_MoveEffect->SetActive(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_SKillBurst_End");
    // Not awaited: the flight runs alongside the shrinking, and the shrinking sets when the card
    // ends.
    CardMoveTo(m_RectTransform, endPosition, 0.2f);
    co_await Tweens::Scale(card, 0.f, COption::AutoMode() ? 0.2f : 0.5f);
    EndFace();
    if (m_levelText->GetNode()->IsActive()) {
        SetCardTextAlpha(m_levelText, 0);
        SetCardTextAlpha(m_RequireAPText, 0);
        m_DescText->GetNode()->SetActive(false);
    }
    Tweens::KillAll(card);
    Tweens::KillAll(m_RectTransform);
    if (callback) callback();
}

// Waits as long as CoSelect's first pause, so the lower cards fly in while the picked card lights
// its combine effect.
Routine CHudBurstLevelButton::CoCombine(Vec3 endPosition, std::function<void()> callback) {
    co_await WaitSeconds(CardWait());
    m_EnableEffect->SetActive(false);
    m_GainCPImage->GetNode()->SetActive(false);
    co_await NextFrame();
    if (m_CombineEffect) m_CombineEffect->SetActive(true);
    co_await CardMoveTo(m_RectTransform, endPosition, 0.2f);
    EndFace();
    if (m_levelText->GetNode()->IsActive()) {
        SetCardTextAlpha(m_levelText, 0);
        m_DescText->GetNode()->SetActive(false);
        m_RequireAPText->GetNode()->SetActive(false);
    }
    Tweens::KillAll(m_RectTransform->GetNode());
    Tweens::KillAll(m_RectTransform);
    if (callback) callback();
}

// Has no opening pause, so the cards above the picked one are gone before the others start to
// move.
Routine CHudBurstLevelButton::CoRemove(std::function<void()> callback) {
    m_EnableEffect->SetActive(false);
    m_GainCPImage->GetNode()->SetActive(false);
    co_await NextFrame();
    if (m_RemoveEffect) m_RemoveEffect->SetActive(true);
    if (m_levelText->GetNode()->IsActive()) {
        SetCardTextAlpha(m_levelText, 0.5f);
        FadeCardText(m_levelText, 0, 0.1f);
        m_DescText->GetNode()->SetActive(false);
        if (m_TextLock) m_TextLock->GetNode()->SetActive(false);
        FadeCardText(m_RequireAPText, 0, 0.1f);
    }
    // Drives the face's alpha from 1 to 0 through ApplyDissolve at each step.
    co_await Tweens::Value(m_RectTransform, 1, 0, 0.2f, [this](float progress) {
        m_DissolveMat.Progress = progress;
        ApplyDissolve();
    });
    EndFace();
    if (callback) callback();
}

// The panel

void CHudAP::Initialize() {
    IsPlayingBurstEffect = false;
    m_IsBurstOn = false;
    m_IsUnlock = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_BURST);
    m_ButtonLock->SetActive(!m_IsUnlock);
    m_APGauge->SetFillAmount(0);
    m_APText->SetText("");
    ResetButton();
}

// Has to run after Initialize, which sets m_IsUnlock from the content lock and would undo the
// unlocking made here for dungeon 1.
void CHudAP::InitializeTutorial() {
    const auto* scene = CDungeonScene::Instance();
    if (!scene || !scene->DungeonTemplet || scene->DungeonTemplet->ID != 1) return;
    m_ButtonLock->SetActive(false);
    m_IsUnlock = true;
}

// The button and its glow need both the burst state and the unlocked content; the number is greyed
// otherwise.
void CHudAP::ShowBurstReady() {
    const bool ready = m_IsBurstOn && m_IsUnlock;
    m_ButtonBurst->SetActive(ready);
    m_APText->SetColor(ready ? AP_AVAILABLE : AP_UNAVAILABLE);
    SetBurstReadyEffect(ready);
}

// The fill is clamped but the number is not: 3 of 5 fills 0.6, while 6 of 5 fills 1 and still
// reads 6. A maximum of 0 gives an empty gauge instead of a division by zero.
void CHudAP::SetButton(bool _bOnOff, int _nAP, int _nMaxAP) {
    m_IsBurstOn = _bOnOff;
    ShowBurstReady();
    Tweens::Property(m_APGauge, &Image::FillAmount, &Image::SetFillAmount,
                     _nMaxAP > 0 ? std::clamp(float(_nAP) / float(_nMaxAP), 0.f, 1.f) : 0.f, 0.5f);
    m_APText->SetText(std::to_string(_nAP));
}

void CHudAP::ResetButton() {
    m_ButtonBurst->SetActive(false);
    m_ButtonCancel->SetActive(false);
    SetBurstReadyEffect(false);
    ShowBurstSkillCards(false);
}

void CHudAP::SetBurstReadyEffect(bool _OnOff) { m_APBurstEffect->SetActive(_OnOff); }

void CHudAP::ShowBurstSkillCards(bool _bShow) {
    auto& ui = CUIManager::Instance();
    const Handle<Object> self = GetComponent<CHudAP>();
    ui.RegisterBlockWindow(self);
    CCharacterBattle* unit = ActingUnit();
    const Shared<CSkill> entry = BurstEntryOf(unit);
    for (size_t n = 0; n < m_BurstLevelButtons.size(); ++n) {
        auto& card = m_BurstLevelButtons[n];
        // Filled only when showing, and before SetVisible, so sinking cards keep their last look.
        if (_bShow) card.SetData(entry, int(n), unit && unit->CheckBurstIsLock(BurstType(int(n))), m_IsBurstOn);
        card.SetVisible(_bShow, float(n + 1) * 0.1f + 0.2f);
    }
    const float block = float(m_BurstLevelButtons.size()) * 0.1f + 0.2f;
    // With the panel inactive in the tree the block is released at once, not left to a routine.
    if (GetNode()->IsActiveInTree())
        Run(CoReleaseBlock(block));
    else
        ui.ReleaseBlockWindow(self);
    IsSelectingBurstLevel = _bShow;
}

// Counts real time, so the block does not stretch with the game's speed. It must release the same
// object that ShowBurstSkillCards registered.
Routine CHudAP::CoReleaseBlock(float seconds) {
    co_await WaitRealSeconds(seconds);
    CUIManager::Instance().ReleaseBlockWindow(GetComponent<CHudAP>());
}

// Opens the cards even while the burst is off; they are then shut, and the deck is not told.
void CHudAP::OnBtnUseBP() {
    if (IsPlayingBurstEffect) return;
    CCharacterBattle* unit = ActingUnit();
    if (!COption::AutoMode() && unit && unit->CharacterData)
        CVoiceManager::Instance()->PlaySoundVoice(unit->CharacterData->VoiceCharacterID(),
                                                  VOICE_TYPE::VT_SKILL_BURST_TOUCH);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_SKillBurst_Ready");
    ShowBurstSkillCards(true);
    if (m_IsBurstOn && CHudSkillDeckPanel::Instance()) CHudSkillDeckPanel::Instance()->OnSkillBurstButton(true);
    m_ButtonBurst->SetActive(false);
    m_ButtonCancel->SetActive(true);
    SetBurstReadyEffect(false);
}

void CHudAP::OnBtnBurstLevel(int _nIndex) {
    CCharacterBattle* unit = ActingUnit();
    const Shared<CSkill> entry = BurstEntryOf(unit);
    if (!entry || _nIndex < 0 || _nIndex >= int(entry->m_BurstSkillList.size())) return;
    const Shared<CSkill>& burst = entry->m_BurstSkillList[_nIndex];
    if (!entry->CanBurst(unit->AP(), burst->Type())) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_AP"), 2);
        return;
    }
    // The sound names count from 1: index 0 plays UI_Effect_SKillBurst_LV01.
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, Format("UI_Effect_SKillBurst_LV0{0}", _nIndex + 1));
    const SKILL_TYPE type = BurstType(_nIndex);
    // The unit may refuse the level; the cards then stay up and no animation starts.
    if (!unit->SelectBurstSkill(type)) return;
    auto* deck = CHudSkillDeckPanel::Instance();
    // The unit already holds the level here, but the deck switches only after the card has flown
    // to it. Without a deck the card flies to the world origin.
    SelectAnimation(_nIndex, deck ? deck->GetBurstEntryButtonPosition() : Vec3{0}, [this, type] {
        if (CHudSkillDeckPanel::Instance()) CHudSkillDeckPanel::Instance()->OnSkillBurstLevel(type);
        if (const Handle<CCameraController> camera = CCameraController::Instance())
            camera->Shake(0.2f, 0, 0.2f, CAMERA_SHAKE_TYPE::RANDOM);
        IsSelectingBurstLevel = false;
    });
}

// Ignored during the pick's animation, when the level is already handed over. Otherwise it clears
// the unit's choice with SKT_NONE and turns the deck back, if the burst was on.
void CHudAP::OnBtnCancel() {
    if (IsPlayingBurstEffect) return;
    ShowBurstSkillCards(false);
    if (m_IsBurstOn) {
        if (CCharacterBattle* unit = ActingUnit()) unit->SelectBurstSkill(SKILL_TYPE::SKT_NONE);
        if (CHudSkillDeckPanel::Instance()) CHudSkillDeckPanel::Instance()->OnSkillBurstButton(false);
    }
    m_ButtonBurst->SetActive(m_IsBurstOn);
    SetBurstReadyEffect(m_IsBurstOn);
    m_ButtonCancel->SetActive(false);
}

bool CHudAP::IsCancelShown() const { return m_ButtonCancel && m_ButtonCancel->IsActive(); }

void CHudAP::OnBtnLock() { CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_BURST); }

// With index 1 of three cards, card 0 flies into card 1, card 2 dissolves and card 1 flies to the
// deck. An index out of range returns without calling _Callback.
void CHudAP::SelectAnimation(int _nSelectedIndex, Vec3 _BurstEntryButtonPosition, std::function<void()> _Callback) {
    if (_nSelectedIndex < 0 || _nSelectedIndex >= int(m_BurstLevelButtons.size())) return;
    IsPlayingBurstEffect = true;
    auto& picked = m_BurstLevelButtons[_nSelectedIndex];
    picked.SetSelected({});
    const Vec3 pickedAt = picked.m_RectTransform->GetNode()->Position();
    for (int k = 0; k < int(m_BurstLevelButtons.size()); ++k) {
        if (k < _nSelectedIndex) SetCombineCard(k, pickedAt, {});
        if (k > _nSelectedIndex) SetRemoveCard(k, {});
    }
    // Only the picked card reports back, as its routine is the longest. The flag falls before
    // _Callback runs, so the callback finds the panel free again.
    SetSelectCard(_nSelectedIndex, _BurstEntryButtonPosition, [this, _Callback] {
        IsPlayingBurstEffect = false;
        if (_Callback) _Callback();
    });
}

// The routine works on the card in place, so m_BurstLevelButtons must not be resized while it
// runs.
void CHudAP::SetSelectCard(int index, Vec3 endPosition, std::function<void()> callback) {
    Run(m_BurstLevelButtons.at(index).CoSelect(endPosition, std::move(callback)));
}

void CHudAP::SetCombineCard(int index, Vec3 endPosition, std::function<void()> callback) {
    Run(m_BurstLevelButtons.at(index).CoCombine(endPosition, std::move(callback)));
}

void CHudAP::SetRemoveCard(int index, std::function<void()> callback) {
    Run(m_BurstLevelButtons.at(index).CoRemove(std::move(callback)));
}
