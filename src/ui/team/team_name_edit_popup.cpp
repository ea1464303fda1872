/*
 * Takes a new name for a deck and hands it on in one of two ways. Open and OepnTacticsDeck store
 * the deck, one callback and the IsTacticsDeck flag, and clear the other callback, before the
 * window is shown. OnClickConfirm checks the typed text, then either gives it to the tactics
 * callback and closes, or starts CoRename, which sends the whole deck record and renames the local
 * decks once the request succeeds.
 */
#include "ui/team/team_name_edit_popup.h"

#include "base/format.h"
#include "engine/ui/input_field.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "ui/display/input_checks.h"
#include "ui/framework/ui_manager.h"

void CUITeamNameEditPopup::Open(Shared<CCharacterDeck> deck, std::function<void()> onChangeName) {
    IsTacticsDeck = false;
    m_Deck = std::move(deck);
    m_OnChangeName = std::move(onChangeName);
    m_OnChangeTacticsDeckName = nullptr;
    OpenUI();
}

void CUITeamNameEditPopup::OepnTacticsDeck(Shared<CCharacterDeck> deck,
                                           std::function<void(const std::string&)> onChangeName) {
    IsTacticsDeck = true;
    m_Deck = std::move(deck);
    m_OnChangeName = nullptr;
    m_OnChangeTacticsDeckName = std::move(onChangeName);
    OpenUI();
}

void CUITeamNameEditPopup::OnClickConfirm() {
    const std::string name = m_NameInputField->Text();
    if (name.empty()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_DECK_CHANGE_NAME"));
        return;
    }
    if (CUtilUI::CheckBadWordName(name)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_USER_INFO_FORBIDDEN_ERROR"));
        return;
    }
    if (IsTacticsDeck) {
        if (const auto renamed = m_OnChangeTacticsDeckName) renamed(name);
        return Close();
    }
    if (m_Deck) Run(CoRename(name));
}

Routine CUITeamNameEditPopup::CoRename(std::string name) {
    // A local copy keeps hold of this deck across the wait below, even if m_Deck is replaced
    // meanwhile.
    const auto deck = m_Deck;
    deck->RemoveSupporter();
    WSDeckData record;
    for (int slot = 0; slot < CCharacterDeck::SlotCount; ++slot) {
        const int64_t uid = deck->GetCharacter(slot);
        // An empty slot has uid 0 and is sent as an empty string, so later members keep their
        // positions.
        record.CharList.push_back(uid != 0 ? Format("{0}", uid) : std::string());
    }
    record.BattlePower = deck->GetAvgLevelAndBattlePower(true).second;
    // The request carries the name in Base64, while the local decks below keep the plain text.
    record.DeckName = CExtension::EncodeBase64(name);
    record.Num = uint8_t(CPlayer::Deck().CurrentCharacterDeckIndex);
    CWebREQ_UserDeckUpdate request;
    request.DeckList = {record};
    // A refusal has been told of by the answer; the old name stays and the popup stays open.
    if (!co_await CNetwork::Request(request)) co_return;

    auto& decks = CPlayer::Deck().CharacterDeckList;
    if (const int index = CPlayer::Deck().CurrentCharacterDeckIndex; index >= 0 && index < std::ssize(decks))
        decks[index]->DeckName = name;
    deck->DeckName = name;
    if (const auto renamed = m_OnChangeName) renamed();
    m_NameInputField->SetTextWithoutNotify({});
    Close();
}
