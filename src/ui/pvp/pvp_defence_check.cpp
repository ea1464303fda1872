/*
 * Shows the arena defence team in a popup and leads from there to a hero's card or to the team
 * editor. Opening reads the member list that CPVPManager holds and, when it is empty, fills it
 * from the player's own deck, so the list stays filled after the popup closes. A tap later indexes
 * that same list, so a thumbnail's position and its list position must stay equal.
 */
#include "ui/pvp/pvp_defence_check.h"

#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/text_setters.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

void CUIPvpDefenceDeckCheckPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::PVPDefence);
    m_BattlePowerText->SetText(CExtension::ToCurrency(deck ? deck->BattlePower : 0));
    auto& list = CPVPManager::Instance().m_PVPDefenceDeckCharacterList;
    // The arena keeps the team as the server stored it; it is only made here when the arena has none.
    if (list.empty() && deck) {
        // An empty place becomes a null entry instead of being skipped: uids {7, 0, 9} give three
        // entries, and the third hero keeps index 2.
        for (const int64_t uid : deck->MemberList)
            list.push_back(uid == 0 ? nullptr : CPlayer::CharacterInventory().GetCharacter(uid));
    }
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        const auto& slot = m_CharacterThumbnails[i];
        const Shared<CCharacterData> character = i < list.size() ? list[i] : nullptr;
        // A thumbnail past the end of the list or on an empty place is hidden.
        slot->GetNode()->SetActive(bool(character));
        if (character) slot->SetData(character);
    }
}

void CUIPvpDefenceDeckCheckPopup::OnClickCharacterSlot(int slot) {
    const auto& list = CPVPManager::Instance().m_PVPDefenceDeckCharacterList;
    // A slot outside the list, or one on an empty place, opens nothing.
    if (slot < 0 || size_t(slot) >= list.size() || !list[size_t(slot)]) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(list[size_t(slot)]);
    popup->SetActiveCharacterEditObject(false, {});
    // What the hero defends with is shown as plain items: the marks of who wears them would only repeat the card.
    for (const auto& item : popup->Card()->EquipItemThumbnails()) {
        if (!item->GetNode()->IsActive() || item->ItemUID == 0) continue;
        item->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, item->ItemTempleteID, 1, item->ItemUID);
        item->SetEquip(false);
        item->SetPVPEquip(false);
    }
}

void CUIPvpDefenceDeckCheckPopup::OnClickEdit() {
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->OpenPvpDefence();
    Close();
}
