/*
 * Runs the panel of slot buttons laid over a team's member row and turns a tap into a deck edit.
 * An opening method checks its input, places the panel through Show, stores the deck and
 * callbacks, then gives each slot button a state and a click handler. The handler reads that state
 * back from the tapped button to choose between adding, removing and swapping. An edit that goes
 * through reports to the change callback and then hides the panel, while a refused one hides it
 * without that report. Blind marks are the exception: they live only in the buttons until
 * OnClickPVPBlindSet reads them out.
 */
#include "ui/team/character_change_item.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "features/friends/friends.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"

#include <algorithm>

namespace {

// Accepts an empty handle because the blind button and both blind marks are optional in the slot's
// REFLECT list.
void ShowLook(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

/// A panel asked to open over a row that is not on screen stays as it is, close action included.
bool IsShownAnchor(const Handle<Node>& anchor) { return anchor && anchor->IsActiveInTree(); }

// A member without a Templet matches no ID, so half-filled data never counts as the picked
// character.
bool HasCharacterID(const Shared<CCharacterData>& member, int id) {
    return member && member->Templet && member->ID() == id;
}

}  // namespace

// --- CUITeamSettingCharacterChangeSlotItem

void CUITeamSettingCharacterChangeSlotItem::SetData(
    int index, TeamSettingButtonState state,
    std::function<void(Handle<CUITeamSettingCharacterChangeSlotItem>)> onClick) {
    // Replaces the handler of the previous opening; the same buttons serve normal, tactics and
    // blind use in turn.
    m_OnClickItem = std::move(onClick);
    Index = index;
    ButtonState = state;
    ShowLook(m_AddButttonObject, state == TeamSettingButtonState::Add);
    ShowLook(m_RemoveButttonObject, state == TeamSettingButtonState::Remove);
    ShowLook(m_ChangeButttonObject, state == TeamSettingButtonState::Change);
    ShowLook(m_BlindButttonObject, state == TeamSettingButtonState::Blind);
    // Both marks start off, so a mark left by an earlier blind opening cannot show here or be
    // counted by BlindCount. SetPVPBlindData turns one on again for occupied slots.
    ShowLook(m_BlindOn, false);
    ShowLook(m_BlindOff, false);
}

void CUITeamSettingCharacterChangeSlotItem::UpdateHiddneUI(bool hidden) {
    ShowLook(m_BlindOn, hidden);
    ShowLook(m_BlindOff, !hidden);
}

bool CUITeamSettingCharacterChangeSlotItem::GetBlindOn() const { return m_BlindOn && m_BlindOn->IsActive(); }

void CUITeamSettingCharacterChangeSlotItem::OnClickThisItem() {
    // Calls a copy of the handler, since the call may lead to SetData on this same button, which
    // would otherwise destroy the function while it runs.
    if (const auto onClick = m_OnClickItem) onClick(Handle<CUITeamSettingCharacterChangeSlotItem>(this));
}

// --- Opening

bool CUITeamSettingCharacterChangeItem::Show(const Handle<Node>& anchor, bool catchTaps) {
    // Tested before anything is touched, so a false result means that the panel has neither been
    // activated nor moved.
    if (!IsShownAnchor(anchor)) return false;
    GetNode()->SetActive(true);
    // The slot buttons lie over the member row's slots, which start at the row's bottom-left corner.
    const auto from = RectTransform::Of(anchor);
    const auto to = RectTransform::Of(m_ButtonRootRectTransform);
    if (from && to) {
        // With the pivot at the bottom-left, the position set next is that of the root's own
        // corner, which makes it land exactly on the row's corner.
        to->SetPivot({0, 0});
        m_ButtonRootRectTransform->SetPosition(from->WorldCorners()[0]);
    } else {
        // Without a rect on both sides there are no corners to match, so the root takes the
        // anchor's plain position.
        m_ButtonRootRectTransform->SetPosition(anchor->Position());
    }
    // Decides whether the close button's graphic takes touches. Normal and tactics openings pass
    // true, so a tap there closes the panel; the blind setting passes false, so the graphic lets
    // touches through.
    if (m_Close)
        if (const auto image = m_Close->GetComponent<Graphic>()) image->SetRaycastTarget(catchTaps);
    return true;
}

void CUITeamSettingCharacterChangeItem::Hide() { GetNode()->SetActive(false); }

void CUITeamSettingCharacterChangeItem::OnClickClose() { Hide(); }

void CUITeamSettingCharacterChangeItem::OnDisable() {
    // The close action hangs on the panel being disabled, not on a certain button, so closing by
    // tap, by refusal or after an edit all reach it. A copy is called because the action may open
    // the panel again and replace m_OnDisable.
    if (const auto onDisable = m_OnDisable) onDisable();
}

void CUITeamSettingCharacterChangeItem::Refuse(std::string_view key) {
    CUIMessageBox::NotifyMessage(GetML(key));
    Hide();
}

void CUITeamSettingCharacterChangeItem::SetStates(bool byCharacterID, std::function<void(SlotButton)> onClick) {
    const auto same = [&](const Shared<CCharacterData>& member, int64_t uid) {
        // An empty slot has UID 0, so the zero test keeps it from matching a picked character
        // whose own UID is 0.
        if (!byCharacterID) return uid != 0 && uid == m_SelectCharacter->UID;
        return HasCharacterID(member, m_SelectCharacter->ID());
    };
    m_bInDeckCharacter = false;
    // The whole deck is scanned before any button is set, because the state of an empty slot
    // depends on whether the pick sits in some other slot.
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot)
        m_bInDeckCharacter |= same(m_CharacterDeck->GetCharacterDataByIndex(slot), m_CharacterDeck->GetCharacter(slot));

    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot) {
        const auto member = m_CharacterDeck->GetCharacterDataByIndex(slot);
        const int64_t uid = m_CharacterDeck->GetCharacter(slot);
        TeamSettingButtonState state = TeamSettingButtonState::Add;
        // Add is left only for an empty slot with the pick outside the deck. With A and B in slots
        // 0 and 1, picking B gives Change, Remove, and Change on the empty slots, where a tap
        // moves B. Picking an outsider C gives Change, Change, and Add on the empty ones. The
        // member test matters for tactics decks, whose members are added with UID 0.
        if (m_bInDeckCharacter || uid != 0 || member)
            state = same(member, uid) ? TeamSettingButtonState::Remove : TeamSettingButtonState::Change;
        m_SlotItems[slot]->SetData(slot, state, onClick);
    }
}

void CUITeamSettingCharacterChangeItem::SetData(Handle<Node> anchor, Shared<CCharacterDeck> deck,
                                                Shared<CCharacterData> character, std::function<void()> onChange,
                                                std::function<void()> onClose) {
    // Everything is checked before the first member is changed, so a rejected call leaves an open
    // panel with its old deck, pick and callbacks.
    if (!deck || !character || !character->Templet || !IsShownAnchor(anchor)) return;
    // Whatever closed the panel before has run its own close action already; this opening brings its own.
    m_OnDisable = nullptr;
    if (!Show(anchor, true)) return;
    m_CharacterDeck = std::move(deck);
    m_SelectCharacter = std::move(character);
    m_OnChangeDeck = std::move(onChange);
    m_OnDisable = std::move(onClose);
    // Comes last because SetStates reads the deck and the pick stored just above. False compares
    // by UID, so another copy of the same character is not taken for the pick.
    SetStates(false, Guard([this](SlotButton button) { OnClickNormal(button); }));
}

void CUITeamSettingCharacterChangeItem::SetPVPRealTimeData(Handle<Node> anchor, Shared<CCharacterDeck> deck,
                                                           Shared<CCharacterData> character,
                                                           std::function<void(int)> onChange,
                                                           std::function<void()> onClose) {
    // Follows the same order as SetData. The differences are the comparison by character ID and a
    // change callback that is told which slot was tapped.
    if (!deck || !character || !character->Templet || !IsShownAnchor(anchor)) return;
    m_OnDisable = nullptr;
    if (!Show(anchor, true)) return;
    m_CharacterDeck = std::move(deck);
    m_SelectCharacter = std::move(character);
    m_OnChangeTacticsDeck = std::move(onChange);
    m_OnDisable = std::move(onClose);
    SetStates(true, Guard([this](SlotButton button) { OnClickTactics(button); }));
}

void CUITeamSettingCharacterChangeItem::SetPVPBlindData(Handle<Node> anchor, Shared<CCharacterDeck> deck,
                                                        std::function<void()> onLabel) {
    if (!deck) return;
    // The blind setting keeps the pick and the close action of the last opening.
    const auto onClose = std::exchange(m_OnDisable, nullptr);
    const bool shown = Show(anchor, false);
    m_OnDisable = onClose;
    if (!shown) return;
    m_CharacterDeck = std::move(deck);
    m_OnBlindTextChange = std::move(onLabel);
    const auto onClick = Guard([this](SlotButton button) { OnClickBlind(button); });
    for (int slot = 0; slot < std::ssize(m_SlotItems); ++slot) {
        m_SlotItems[slot]->SetData(slot, TeamSettingButtonState::Blind, onClick);
        // An empty slot keeps both marks off, as SetData left them.
        if (m_CharacterDeck->GetCharacter(slot) == 0) continue;
        // BlindDeck may be shorter than the row of buttons; a slot past its end counts as open.
        m_SlotItems[slot]->UpdateHiddneUI(slot < std::ssize(m_CharacterDeck->BlindDeck) &&
                                          m_CharacterDeck->BlindDeck[slot] == 1);
    }
    // Called after the marks are set, so a label that asks BlindCount gets the stored setting.
    if (const auto label = m_OnBlindTextChange) label();
}

// --- Taps

void CUITeamSettingCharacterChangeItem::OnClickNormal(SlotButton button) {
    if (!button || !m_CharacterDeck || !m_SelectCharacter) return;
    // Local shares hold the deck and the pick for the whole tap, even if a call made below
    // replaces the members.
    const auto deck = m_CharacterDeck;
    const auto picked = m_SelectCharacter;
    const int tapped = button->Index;
    const CFriends& friends = CPlayer::Friends();
    const bool pickedIsSupporter = bool(friends.GetSupporterData(picked->UID));

    // Finds the supporter already in the team, its slot, and whether it is the pick itself. The
    // rules below allow one supporter a team.
    bool deckHasSupporter = false;
    bool pickedIsDeckSupporter = false;
    int supporterSlot = -1;
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        const int64_t uid = deck->GetCharacter(slot);
        if (uid == 0 || !friends.GetSupporterData(uid)) continue;
        deckHasSupporter = true;
        supporterSlot = slot;
        pickedIsDeckSupporter = uid == picked->UID;
    }

    switch (button->ButtonState) {
        case TeamSettingButtonState::Add: {
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_TeamIn");
            if (pickedIsSupporter && deckHasSupporter) return Refuse("SYS_DECK_EXIST_SUPPORTER");
            // The UID is not enough here: a second copy of a character has another UID but the
            // same ID, and a team takes each ID once.
            if (deck->IsExistCharacter(picked->ID())) return Refuse("SYS_DECK_EXIST_CHARACTER");
            deck->AddCharactrer(tapped, picked->UID);
            break;
        }
        case TeamSettingButtonState::Remove:
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_TeamOut");
            deck->RemoveCharacter(tapped);
            break;
        case TeamSettingButtonState::Change: {
            const int64_t target = deck->GetCharacter(tapped);
            // A supporter from outside may only take the place of the present one. With a
            // supporter in slot 2, tapping slot 0 is refused and tapping slot 2 replaces it. A
            // supporter that is already in the team may move freely.
            if (pickedIsSupporter && deckHasSupporter && !pickedIsDeckSupporter && tapped != supporterSlot)
                return Refuse("SYS_DECK_EXIST_SUPPORTER");
            int ownSlot = -1;
            for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
                const int64_t uid = deck->GetCharacter(slot);
                // The tapped slot is left out because its member makes way, so one copy of a
                // character can replace another in place.
                if (slot != tapped && uid != picked->UID &&
                    HasCharacterID(deck->GetCharacterDataByIndex(slot), picked->ID()))
                    return Refuse("SYS_DECK_EXIST_CHARACTER");
                if (uid != 0 && uid == picked->UID) ownSlot = slot;
            }
            // The slot operations forget the supporter when its slot is written over; a swap keeps it in the team.
            // One written over by an outsider has left the team, and the deck must not name it still.
            const int64_t supporterUser = deck->SupporterUserUID;
            const int64_t supporterChar = deck->SupporterCharUID;
            // A swap when the pick is in the team: with A in slot 0 and B in slot 1, picking B and
            // tapping slot 0 writes A to slot 1, then B to slot 0. The target was read before
            // either write. With ownSlot at -1 the pick simply replaces the target.
            if (ownSlot >= 0) deck->AddCharactrer(ownSlot, target);
            deck->AddCharactrer(tapped, picked->UID);
            if (!pickedIsSupporter && deckHasSupporter && deck->GetPosition(supporterChar) >= 0) {
                deck->SupporterUserUID = supporterUser;
                deck->SupporterCharUID = supporterChar;
            }
            break;
        }
        case TeamSettingButtonState::Blind: break;
    }
    // Runs before Hide, so the change is reported before the close action.
    if (const auto onChange = m_OnChangeDeck) onChange();
    Hide();
}

void CUITeamSettingCharacterChangeItem::OnClickTactics(SlotButton button) {
    if (!button || !m_CharacterDeck || !m_SelectCharacter) return;
    const auto deck = m_CharacterDeck;
    const auto picked = m_SelectCharacter;
    const int tapped = button->Index;

    if (button->ButtonState != TeamSettingButtonState::Remove) {
        CharacterList others = deck->GetCharacterDataList();
        // Only the local list is altered. The tapped member is dropped from it so that it does not
        // count against the pick in the combination test.
        if (tapped < std::ssize(others)) others[tapped].Reset();
        if (CCharacterInventory::IsIncompatibleCharacterCombination(others, picked)) {
            CCharacterInventory::NotifyIncompatibleCharacters();
            return Hide();
        }
    }
    // Looked up at the moment of the tap, since the ban list may have grown while the panel was
    // open. Removing a member never asks.
    const auto banned = [&] { return CPVPRealTimeManager::PRMInstance().GetTotalBan().contains(picked->ID()); };
    const auto refuseBanned = [this] {
        CUIMessageBox::NotifyMessage(BannedNotice);
        Hide();
    };

    switch (button->ButtonState) {
        case TeamSettingButtonState::Change: {
            if (banned()) return refuseBanned();
            const auto target = deck->GetCharacterDataByIndex(tapped);
            // Looks for the pick by ID, as tactics members are stored with UID 0 and cannot be
            // told apart by it.
            int ownSlot = -1;
            for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot)
                if (HasCharacterID(deck->GetCharacterDataByIndex(slot), picked->ID())) ownSlot = slot;
            // The tapped member goes to the pick's old slot first, then the pick takes the tapped
            // one; target was fetched beforehand, so the second write does not lose it.
            if (ownSlot >= 0) deck->AddCharactrer(ownSlot, 0, target);
            deck->AddCharactrer(tapped, 0, picked);
            break;
        }
        case TeamSettingButtonState::Remove:
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_TeamOut");
            deck->RemoveCharacter(tapped);
            break;
        case TeamSettingButtonState::Add: {
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_TeamIn");
            if (banned()) return refuseBanned();
            const auto& members = deck->GetCharacterDataList();
            if (std::ranges::any_of(members, [&](const auto& m) { return HasCharacterID(m, picked->ID()); }))
                return Refuse("SYS_DECK_EXIST_CHARACTER");
            deck->AddCharactrer(tapped, 0, picked);
            break;
        }
        case TeamSettingButtonState::Blind: break;
    }
    if (const auto onChange = m_OnChangeTacticsDeck) onChange(tapped);
    Hide();
}

int CUITeamSettingCharacterChangeItem::BlindCount() const {
    return int(std::ranges::count_if(m_SlotItems, [](const SlotButton& item) { return item && item->GetBlindOn(); }));
}

void CUITeamSettingCharacterChangeItem::OnClickBlind(SlotButton button) {
    if (!button) return;
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_BLIND_COUNT);
    // At the limit a mark can only be taken off.
    if (BlindCount() >= limit && !button->GetBlindOn()) return;
    button->UpdateHiddneUI(!button->GetBlindOn());
    if (const auto label = m_OnBlindTextChange) label();
}

std::vector<uint8_t> CUITeamSettingCharacterChangeItem::OnClickPVPBlindSet() {
    // The marks are read after the panel is hidden, so GetBlindOn must go by the mark's own active
    // flag and not by whether it is visible.
    Hide();
    std::vector<uint8_t> blind;
    // A missing button still adds a 0, which keeps each byte at its slot's index: with only slot 1
    // of four marked the result is 0, 1, 0, 0. The deck itself is not written here.
    for (const auto& item : m_SlotItems) blind.push_back(item && item->GetBlindOn() ? 1 : 0);
    return blind;
}
