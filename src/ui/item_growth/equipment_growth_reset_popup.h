#pragma once

#include "base/pointers.h"
#include "ui/display/display_item.h"
#include "ui/framework/window.h"

#include <vector>

class CItem;
class CUIButton;
class CUIDisplayItemScrollView;
class CUIItemThumbnailSlot;

/// Takes back the enchantment and breakthroughs of one piece of equipment for one reset material, and gives back
/// the materials and gold they cost. The answer is true once the growth was taken back.
class CUIEquipmentGrowthResetPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(int64_t itemUID);

    /// Whether there is anything to take back: enchant experience or a step of breakthrough.
    static bool CanResetGrowth(const CItem& item);

    void OnClickResetGrowth();
    /// Plays the closing tween; the caller hears false once the popup has closed.
    void OnClickCancel() { PopupWindow::Close(); }
    /// Answers the caller at once, then closes after the tween.
    void Close() override;

    const std::vector<Shared<CUIDisplayItem>>& ReturnItems() const { return m_ReturnItemList; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetReturnItem();
    Routine CoReset(int64_t materialUID);

    Handle<CUIDisplayItemScrollView> m_ItemScrollView;
    Handle<CUIItemThumbnailSlot> m_MaterialItem;
    Handle<CUIButton> m_ResetButton;
    Handle<Node> m_RecallEffect;

    int m_RecallMaterialID = 0;
    /// The stack that the reset is paid from.
    Shared<CItem> m_RecallMaterialItem;
    Shared<CItem> m_EquipItem;
    std::vector<Shared<CUIDisplayItem>> m_ReturnItemList;
    bool m_Reset = false;

    REFLECT(CUIEquipmentGrowthResetPopup, m_ItemScrollView, m_MaterialItem, m_ResetButton, m_RecallEffect,
            OnClickResetGrowth, OnClickCancel)
};
