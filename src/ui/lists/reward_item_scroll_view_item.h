#pragma once

#include "ui/lists/scroll_view.h"

#include <string>
#include <vector>

class CUIFaceIcon;
class CUIItemThumbnailSlot;
class CUIRewardItemSlotData;

/// A row of reward slots in a `CUIScrollView`, fed by a `CUIScrollViewController`. A row with a bonus anchor shows the
/// face of the character whose bonus the last filled slot is.
class CUIRewardItemScrollViewItem : public CUIScrollViewItem {
public:
    void UpdateSlot(Shared<IScrollViewData> scrollItem) override;
    void SetVisibleSlot(int index, bool enable);
    /// 0 takes the face away.
    void SetBonusFaceIcon(int faceID);
    void Release() override;

private:
    void SetSlot(int index, const std::vector<Shared<CUIRewardItemSlotData>>& entries);
    void ReleaseFaceIcon();

    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemSlots;
    Handle<RectTransform> m_CharacterBonusTm;
    Handle<CUIFaceIcon> m_FaceIcon;
    std::string m_strLoadedIcon;

    REFLECT(CUIRewardItemScrollViewItem, m_RewardItemSlots, Optional(m_CharacterBonusTm))
};
