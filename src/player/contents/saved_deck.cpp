/*
 * Builds and reads the characters and chain orders of a saved boss team. Characters come either
 * from server records or as clones of the player's own, and both ways replace the whole list.
 */
#include "player/contents/saved_deck.h"

#include "net/wire/deck_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

void SavedBossDeck::LoadCharacters(const std::vector<WSDungeonClearDeckCharAndItemData>& records) {
    CharacterDataList.clear();
    for (const auto& [character, items] : records) {
        const bool taken = character && character->CharID != 0;
        // An empty slot stays in the list as null, so the others keep their positions.
        CharacterDataList.push_back(taken ? CCharacterInventory::CreateCharacterData(*character, items) : nullptr);
    }
}

void SavedBossDeck::CopyCharacters(const std::vector<int64_t>& uids) {
    CharacterDataList.clear();
    for (const int64_t uid : uids) {
        const auto owned = CPlayer::CharacterInventory().GetCharacter(uid);
        CharacterDataList.push_back(owned ? owned->Clone() : nullptr);
    }
}

void SavedBossDeck::DropMissingItems() const {
    for (const auto& character : CharacterDataList) {
        if (character) character->NoneItemUnEquip();
    }
}

std::vector<int> SavedBossDeck::ChainOf(int deckNumber) const {
    std::vector<int> order;
    for (int position = 0; position < 10; ++position) {
        // Deck 2 owns the keys 20 to 29. Positions without an entry are skipped, so the result has
        // no gaps.
        if (const int* entry = ChainList.Find(deckNumber * 10 + position)) order.push_back(*entry);
    }
    return order;
}
