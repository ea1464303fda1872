#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"

#include <vector>

class CCharacterData;
class CCharacterDeck;
struct WSDungeonClearDeckCharAndItemData;

/// The chain orders of several decks. A key is the deck's number times 10 plus the position in its order.
using DeckChains = OrderedMap<int, int>;

/// A team that the server keeps with the damage that it dealt, as it was on that day.
struct SavedBossDeck {
    int Damage = 0;
    DeckChains ChainList;
    std::vector<Shared<CCharacterData>> CharacterDataList;  ///< Null for an empty slot.

    void LoadCharacters(const std::vector<WSDungeonClearDeckCharAndItemData>& records);

    /// Takes copies of the player's characters, so that their later growth does not show.
    void CopyCharacters(const std::vector<int64_t>& uids);

    /// Takes off the items that the player no longer owns.
    void DropMissingItems() const;

    /// The chain order of one deck.
    std::vector<int> ChainOf(int deckNumber) const;
};

/// A rank as a share of all who are ranked; 0 when nobody is.
inline float RankingRate(int rank, int count) { return count > 0 ? float(rank) / float(count) : 0; }
