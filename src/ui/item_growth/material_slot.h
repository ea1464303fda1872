#pragma once

#include "data/enums/item_enums.h"
#include "engine/scene/component.h"

class CUIButton;
class CUIItemThumbnailSlot;

/// One cost of a growth step: an item with the count held against the count needed, an amount of gold, or a
/// hero's break pieces. Too few held dims the slot.
class CUIMaterialSlot : public Component {
public:
    /// The item `id`, needing `count`, against the player's first stack of it (0 when none is held).
    void SetData(int id, int count);
    /// The asset with `count`, coloured by whether the player holds that much gold.
    void SetAsset(ASSET_TYPE assetType, int64_t count);
    /// The break pieces of the hero `characterID`, needing `count`, against those held.
    void SetBreakPiece(int characterID, int count);

    /// A cost slot answers a tap with nothing.
    void OnClickMaterial() {}

    Handle<CUIItemThumbnailSlot> Thumbnail() const { return m_ItemThumbnailSlot; }

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIButton> m_SlotButton;

    REFLECT(CUIMaterialSlot, m_ItemThumbnailSlot, Optional(m_SlotButton), OnClickMaterial)
};
