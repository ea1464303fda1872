/*
 * Runs the window over the affinity scene, in which a hero receives a gift and waits for a
 * gesture. Open loads the character, trust level and interaction slots; InitUI then switches
 * buttons, gauge, speech, markers and touch guide for each state. Slots, markers and interaction
 * rows are matched by index, so their order has to agree. m_CharacterData and m_nTrustLevel come
 * from Open and are read later when the markers are placed. Speech hides itself through one
 * routine, which is stopped whenever the speech is replaced or hidden or the window closes.
 */
#include "ui/trust/affinity_window.h"

#include "base/format.h"
#include "data/battle/battle_tables.h"
#include "data/battle/buff_records.h"
#include "data/characters/trust_records.h"
#include "data/characters/trust_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/trust/trust.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/affinity_scene.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

namespace {

// The gesture asked for shows over the gauge only while the hero waits for it.
void ShowGesture(const Handle<Text>& label, const std::string& gesture) {
    label->SetText(gesture);
    label->GetNode()->SetActive(!gesture.empty());
}

// Slots open at the current trust level get the first colour of each pair, locked ones the grey.
constexpr Color s_OpenName = Color::FromBytes(255, 255, 255);
constexpr Color s_LockedName = Color::FromBytes(136, 136, 136);
constexpr Color s_OpenHeart = Color::FromBytes(248, 121, 149);
constexpr Color s_LockedHeart = Color::FromBytes(136, 136, 136);

void ShowAffinityPart(const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

template <class T>
void ShowAffinityPart(const Handle<T>& part, bool active) {
    if (part) part->GetNode()->SetActive(active);
}

// Gives null past the end, so a character may have more interactions than the window has slots;
// the callers skip null.
template <class T>
Handle<T> SlotOf(const std::vector<Handle<T>>& slots, size_t index) {
    return index < slots.size() ? slots[index] : nullptr;
}

// A missing character or missing trust data counts as level 0, which locks every slot that needs
// more.
int TrustLevelOf(const Shared<CCharacterData>& character) {
    const Shared<CTrustData> trust = character ? character->GetTrust() : nullptr;
    return trust ? trust->Level() : 0;
}

std::string GestureName(TouchActionType type) {
    switch (type) {
        case TouchActionType::TAP: return "Tap";
        case TouchActionType::SWIPE: return "Swipe";
        case TouchActionType::LONG_TOUCH: return "Long Touch";
        // Other touch types give an empty name, which makes ShowGesture hide the label.
        default: return {};
    }
}

}  // namespace

// The gift's bonuses

std::string CUIAffinityCompletePopup::StatLines(Row<CEmotionConnectTemplet> row) {
    // Builds one line per stat bonus, with breaks between lines only. A null row gives an empty
    // text.
    std::string lines;
    if (!row) return lines;
    for (const std::string& id : row->BuffIDList) {
        if (id.empty()) continue;
        // The bonuses are read from each buff's level 1 record.
        const Row<CBuffTemplet> buff = BattleTables::Instance().BuffIndex().GetBuffTemplet(id, 1);
        if (!IsStatIncreaseBuff(buff)) continue;
        if (!lines.empty()) lines += "\n";
        lines += CUtilUI::GetOptionText(buff->StatType, buff->ApplyingType, buff->Value);
    }
    return lines;
}

// Lets through plain stat buffs with a value of 1 or more, so reductions and buffs with other
// effects stay out of the gift's list. A null buff is refused.
bool CUIAffinityCompletePopup::IsStatIncreaseBuff(const Row<CBuffTemplet>& buff) {
    return buff && buff->StatType != STAT_TYPE::ST_NONE && buff->Value >= 1 &&
           (buff->Type == BUFF_TYPE::BT_STAT || buff->Type == BUFF_TYPE::BT_STAT_PREMIUM);
}

void CUIAffinityCompletePopup::Open(Row<CEmotionConnectTemplet> row) {
    GetNode()->SetActive(true);
    if (m_StatText) m_StatText->SetText(StatLines(row));
}

void CUIAffinityCompletePopup::OnClickClose() { GetNode()->SetActive(false); }

// The window

TextHash CUIAffinityScene::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_POPUP_INTERACTION_TITLE"); }

void CUIAffinityScene::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

// Resets what the last visit left behind, then loads the character. The trust level has to be read
// before the slots are filled, because it decides which are locked.
void CUIAffinityScene::Open(int characterID) {
    StopSpeechHideRoutine();
    ShowAffinityPart(m_CompletePopup, false);
    for (const Handle<Node>& marker : m_ReadyEffects) ShowAffinityPart(marker, false);
    OpenUI();

    SetGauge(0, m_Gauge->MaxValue());
    ShowGauge(false);
    ClearGesture();
    // Looked up by character ID, not by UID. If the player does not have the character, the name
    // is empty and the level 0, but the slots are still listed.
    m_CharacterData = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    m_nTrustLevel = TrustLevelOf(m_CharacterData);
    m_CharacterNameText->SetText(m_CharacterData ? m_CharacterData->Name() : "");
    m_CharacterTrustLevelText->SetText(Format("{0}", m_nTrustLevel));
    RefreshGiftState();

    const auto rows = TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(characterID);
    m_nTempletCount = int(rows.size());
    // Hiding the slots first removes leftovers when this character has fewer interactions than the
    // last one.
    for (const Handle<Node>& slot : m_RootObjects) ShowAffinityPart(slot, false);
    for (size_t i = 0; i < rows.size(); ++i) {
        ShowAffinityPart(SlotOf(m_RootObjects, i), true);
        // The needed level itself is enough: with 3 needed, level 2 is locked and level 3 is open.
        const bool locked = rows[i]->NeedTrustLevel > m_nTrustLevel;
        if (const auto name = SlotOf(m_NameTexts, i)) {
            name->SetText(GetML(rows[i]->InteractionTypeText));
            CExtension::SetColor(name, locked ? s_LockedName : s_OpenName);
        }
        if (const auto level = SlotOf(m_NeedLevelTexts, i)) level->SetText(Format("{0:N0}", rows[i]->NeedTrustLevel));
        CExtension::SetColor(SlotOf(m_HeartIconImages, i), locked ? s_LockedHeart : s_OpenHeart);
    }
}

void CUIAffinityScene::RefreshGiftState() {
    // One gift a day is shared by the whole inventory, so a gift to another hero also counts: the
    // text reads 1/1 before and 0/1 after, and the two gift buttons swap.
    const bool used = CPlayer::CharacterInventory().HasDailyGiftCharacter();
    for (const Handle<Text>& text : m_AffinityCountTexts)
        text->SetText(Format("{0} {1}/{2}", GetML("SYS_INTERACTION"), used ? 0 : 1, 1));
    ShowAffinityPart(m_AffinityEableButton, !used);
    ShowAffinityPart(m_AffinityDsiableButton, used);
}

// Applies one state of the scene. Everything is set anew for each state, so a state does not
// depend on the one before it. `row` may be null, which means no speech and no touch guide.
void CUIAffinityScene::InitUI(AffinityState state, Row<CEmotionConnectTemplet> row) {
    m_eState = state;
    const bool standing = state == AffinityState::STAND;
    // Read again on each return to standing, since the daily gift may have been used in between.
    if (standing) RefreshGiftState();
    ShowAffinityPart(m_CharacterInfoRootObject, standing);
    ShowAffinityPart(m_GiftButton, standing);
    ShowAffinityPart(m_BackButton, standing);
    if (state == AffinityState::READY) {
        // Passing the current maximum back empties the gauge without changing its range.
        SetGauge(0, m_Gauge->MaxValue());
        ShowGesture(m_AffinityTypeText, row ? GestureName(row->ActionType) : std::string());
    }
    ShowGauge(state == AffinityState::READY);

    if (state == AffinityState::ENTER || !row) {
        HideSpeech();
    } else {
        // States other than standing and ready use the result text; ENTER was already handled
        // above.
        ShowSpeech(state == AffinityState::STAND   ? row->InteractStandText
                   : state == AffinityState::READY ? row->InteractReadyText
                                                   : row->InteractResultText);
    }

    if (standing) {
        PlaceReadyEffects();
    } else {
        for (const Handle<Node>& marker : m_ReadyEffects) ShowAffinityPart(marker, false);
    }
    // Outside READY the type is NONE, which switches off the guides of the other types.
    SetTouchGuideEffect(state == AffinityState::READY && row ? row->TouchActionGuideType : TouchActionGuideType::NONE,
                        row);
}

// Puts a marker on each body part whose interaction is open. Positions are worked out at the time
// of the call and are not updated as the hero moves.
void CUIAffinityScene::PlaceReadyEffects() {
    const auto rows = m_CharacterData
                          ? TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(m_CharacterData->ID())
                          : RowList<CEmotionConnectTemplet>{};
    for (size_t i = 0; i < m_ReadyEffects.size(); ++i) {
        const Handle<Node>& marker = m_ReadyEffects[i];
        // The index is checked before the row is read, because there can be more markers than
        // interactions; the spare ones are hidden.
        const bool open = i < rows.size() && m_nTrustLevel >= rows[i]->NeedTrustLevel;
        ShowAffinityPart(marker, open);
        if (!open || !marker) continue;
        if (const auto rect = RectTransform::Of(marker))
            rect->SetAnchoredPosition(GetUIPosition(rows[i]->BoneName, rows[i]->ReadyUIEffectOffsetVector));
    }
}

// Shows the guides of the given type and hides the rest. Without a row a matching guide is still
// shown, but stays where it was.
void CUIAffinityScene::SetTouchGuideEffect(TouchActionGuideType type, Row<CEmotionConnectTemplet> row) {
    for (const TouchActionGuideTypeItem& item : m_TouchActionGuideTypeItems) {
        const bool shown = item.m_Type == type;
        item.SetActive(shown);
        if (!shown || !row || !item.m_Object) continue;
        if (const auto rect = RectTransform::Of(item.m_Object))
            rect->SetAnchoredPosition(GetUIPosition(row->BoneName, row->TouchGuideUIEffectOffsetVector));
    }
}

// Turns a bone's world position into this window's local coordinates by way of the screen, then
// adds the offset in local units. If the scene, bone, camera or conversion is missing, the result
// is {0, 0} without the offset.
Vec2 CUIAffinityScene::GetUIPosition(std::string_view boneName, Vec2 offset) const {
    const auto scene = CAffinityScene::Instance();
    const Handle<Node> bone = scene ? scene->GetBoneUnderRootBone(boneName) : nullptr;
    if (!bone || !scene->MainCamera()) return {0, 0};
    const Vec3 screen = scene->MainCamera()->WorldToScreenPoint(bone->Position());
    const std::optional<Vec2> local = GetRect()->ScreenToLocal({screen.x, screen.y});
    return local ? *local + offset : Vec2{0, 0};
}

// Speech

void CUIAffinityScene::ShowSpeech(const std::string& key) {
    m_SpeechText->SetText(GetML(key));
    ShowAffinityPart(m_SpeechRectTransform, true);
    // The earlier timer has to stop first, or it would run out during the new line and hide it too
    // soon.
    StopSpeechHideRoutine();
    m_SpeechHideRoutine = Run(CoHideSpeech());
}

Routine CUIAffinityScene::CoHideSpeech() {
    co_await WaitRealSeconds(SPEECH_AUTO_HIDE_TIME);
    // The handle is cleared before HideSpeech, which stops the stored routine; otherwise this
    // routine would stop itself while still running.
    m_SpeechHideRoutine = {};
    HideSpeech();
}

void CUIAffinityScene::HideSpeech() {
    StopSpeechHideRoutine();
    ShowAffinityPart(m_SpeechRectTransform, false);
}

void CUIAffinityScene::StopSpeechHideRoutine() { m_SpeechHideRoutine.Stop(); }

// The gauge

void CUIAffinityScene::SetGauge(float value, float max) {
    // The range is set before the value, so that the value is placed within the new range.
    m_Gauge->SetMaxValue(max);
    m_Gauge->SetValueWithoutNotify(value);
}

void CUIAffinityScene::ShowGauge(bool shown) { ShowAffinityPart(m_Gauge, shown); }

void CUIAffinityScene::ClearGesture() { ShowGesture(m_AffinityTypeText, {}); }

// Empties the gauge and removes the gesture, but leaves its maximum and visibility alone.
void CUIAffinityScene::ClearGauge() {
    m_Gauge->SetValueWithoutNotify(0);
    ClearGesture();
}

void CUIAffinityScene::OpenCompletePopup(Row<CEmotionConnectTemplet> row) { m_CompletePopup->Open(row); }

// Buttons

void CUIAffinityScene::OnClickGift() { Run(CoGiftQuestion()); }

// Asks first and waits for the answer; a refusal ends the routine with nothing changed.
Routine CUIAffinityScene::CoGiftQuestion() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_INTERACTION_TITLE"),
                                                 GetML("SYS_AFFINITY_TYPE_03_DESC_03"))
             ->ResultButton())
        co_return;
    // The scene is fetched after the answer, as it may have gone while the question was open.
    if (const auto scene = CAffinityScene::Instance()) scene->OnClickGift();
}

void CUIAffinityScene::OnClickBackButton() { CUIManager::MoveWindow(MENU_STATE::CHARACTER_TRUST, 0, false); }

// The top bar's back leaves only while the scene's own back button is there, that is while the hero stands; the step is
// used up either way.
bool CUIAffinityScene::OnTopMenuBackStep() {
    if (m_BackButton && m_BackButton->IsActive()) OnClickBackButton();
    return false;
}

void CUIAffinityScene::OnClose() {
    CUIWindow::OnClose();
    // A hide timer still waiting must not run on a closed window.
    StopSpeechHideRoutine();
}
