#pragma once

#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "net/wire/wire.h"

/// One deck as sent with battle starts and deck updates.
struct WSDeckData {
    uint8_t Num = 0;  ///< deck number; 255 = a deck that is not to be saved
    int BattlePower = 0;
    std::string DeckName;               ///< Base64
    std::vector<std::string> CharList;  ///< character UIDs as decimal text, one per slot; "0" = empty slot
    REFLECT(WSDeckData, Num, BattlePower, DeckName, CharList)
};

/// One character of a recorded deck with its items.
struct WSDungeonClearDeckCharAndItemData {
    std::optional<WSCharacterData> CharData;
    std::vector<WSItemData> ItemList;
    REFLECT(WSDungeonClearDeckCharAndItemData, CharData, ItemList)
};

/// A recorded clear of a dungeon by some player.
struct WSDungeonClearDeckData {
    int DungeonID = 0;
    std::string HeroName;  ///< Base64
    int ClearTime = 0;
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSDungeonClearDeckData, DungeonID, HeroName, ClearTime, CharAndItemList)
};

/// The deck another player used.
struct WSCharPlayDeckData {
    std::string UserUID;  ///< account UID as decimal text
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSCharPlayDeckData, UserUID, CharAndItemList)
};

/// An item used up in a dungeon (sent with the dungeon completion).
struct WSDungeonUseItemData {
    std::string ItemUID;  ///< item UID as decimal text
    int ItemID = 0;
    int Quantity = 0;
    REFLECT(WSDungeonUseItemData, ItemUID, ItemID, Quantity)
};
