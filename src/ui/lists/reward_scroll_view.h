#pragma once

#include "ui/display/reward_slots.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIItemThumbnailSlot;

/// One reward of a `CUIRewardScrollView`, drawn by its item slot.
class CUIRewardScrollViewCell : public CUIReuseCell<Shared<CUIRewardItemSlotData>> {
public:
    void UpdateContent(const Shared<CUIRewardItemSlotData>& data) override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;

    REFLECT(CUIRewardScrollViewCell, Optional(m_ItemThumbnailSlot))
};

/// What a box, an event or a dungeon may give, one slot a cell:
///
///     <CUIRewardScrollView field="m_RewardList" size="560 112"/>
///     m_RewardList->SetData(slots);
class CUIRewardScrollView : public CUIReuseScrollView<Shared<CUIRewardItemSlotData>> {
    REFLECT(CUIRewardScrollView)
};
