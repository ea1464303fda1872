#include "ui/item_growth/material_slot.h"

#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/thumbnails/item_slot.h"

using enum UI_REWARD_ITEM_TYPE;

void CUIMaterialSlot::SetData(int id, int count) {
    const Shared<CItem> held = CPlayer::ItemInventory().GetItemFromTempleteID(id);
    m_ItemThumbnailSlot->SetData(UIT_ITEM, id, count);
    const int64_t quantity = held ? held->Quantity : 0;
    m_ItemThumbnailSlot->SetHaveCount(count, quantity);
    // A cost slot is dimmed while the player is short, unlike a plain material that is covered once enough is held.
    m_ItemThumbnailSlot->SetDim(quantity < count);
    m_ItemThumbnailSlot->SetCheckItemConsumableInventory(true);
}

void CUIMaterialSlot::SetAsset(ASSET_TYPE assetType, int64_t count) {
    m_ItemThumbnailSlot->SetData(UIT_ASSET, int(assetType), count);
    // Every cost paid in an asset here is gold, so gold decides the colour.
    m_ItemThumbnailSlot->SetCount(count, CPlayer::IsEnoughGold(count));
    m_ItemThumbnailSlot->SetDim(false);
}

void CUIMaterialSlot::SetBreakPiece(int characterID, int count) {
    m_ItemThumbnailSlot->SetData(UIT_CHARACTER_BREAK_PIECE, characterID, count);
    const int held = CPlayer::CharacterInventory().GetBreakPieceCount(characterID);
    m_ItemThumbnailSlot->SetHaveCount(count, held);
    // The slot's own dim covers only the item picture; a piece has a cover of its own.
    m_ItemThumbnailSlot->SetDim(held < count);
    m_ItemThumbnailSlot->SetPieceDim(held < count);
    m_ItemThumbnailSlot->SetCheckItemConsumableInventory(true);
}
