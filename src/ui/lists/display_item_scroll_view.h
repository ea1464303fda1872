#pragma once

#include <set>

#include "engine/scene/routine.h"
#include "ui/display/display_item.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIItemThumbnail;
class CUIItemThumbnailSlot;
class Image;

/// An entry in a pooled item thumbnail under `m_ThumbnailParentTransform` when the template has one, else in its item
/// slot. Held, it hands its entry to the list's `OnLongPressAction` again and again.
class CUIDisplayItemScrollCell : public CUIReuseCell<Shared<CUIDisplayItem>>,
                                 public IReuseCellSelect,
                                 public IReuseCellPress {
public:
    void Initialize() override;
    void UpdateContent(const Shared<CUIDisplayItem>& item) override;
    void UpdateSelection() override;
    void Release() override;
    /// Taps the slot if this cell shows that entry.
    void OnLongPress(int dataIndex);
    /// Ends a hold that is still firing.
    void StopLongPress() { LongPressEnd(); }

    void OnPointerDown(const PointerEvent&) override { LongPressStart(0.5f, false, true); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

private:
    void ShowInThumbnail(const Shared<CUIDisplayItem>& item);
    void ShowInSlot(const Shared<CUIDisplayItem>& item);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_ThumbnailParentTransform;
    Handle<CUIItemThumbnail> m_Thumbnail;
    /// The entry's dim as of the last fill of the slot.
    bool m_IsDisabled = false;

    REFLECT(CUIDisplayItemScrollCell, Optional(m_ItemThumbnailSlot), Optional(m_ThumbnailParentTransform))
};

/// An entry in the cell's own item thumbnail when it has one, else in its slot; a separate image marks the selection.
class CUIDisplayItemScrollCellSelect : public CUIReuseCell<Shared<CUIDisplayItem>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CUIDisplayItem>& item) override;
    void UpdateSelection() override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIItemThumbnail> m_Thumbnail;
    Handle<Image> m_SelectImage;

    REFLECT(CUIDisplayItemScrollCellSelect, Optional(m_ItemThumbnailSlot), Optional(m_Thumbnail), m_SelectImage)
};

/// A recycling list of display items in which one entry, or with `MultiSelect` several, can be selected. The selection
/// is kept by place in the data, so new data keeps it until `ClearSelectItems`.
class CUIDisplayItemScrollView : public CUIReuseScrollView<Shared<CUIDisplayItem>> {
public:
    using CUIReuseScrollView::SetData;

    /// Selects the entry; with `MultiSelect`, selecting it again deselects it.
    void SelectItem(const Shared<CUIDisplayItem>& item);
    /// Replaces the selection; only with `MultiSelect`.
    void SelectItems(const std::vector<Shared<CUIDisplayItem>>& items);
    void ClearSelectItems();
    /// Taps the slot of the cell that shows the entry, as a long press would.
    void LongPressItem(const Shared<CUIDisplayItem>& item);
    /// Ends every hold on the list's cells that is still firing.
    void StopLongPress();
    void Release() override;

    /// Brings in the crafted pieces one after another: the list rests with each line at the end of the view while
    /// its piece makes its entrance. The caller runs it.
    Routine TweenItem();
    /// Shows every piece at once, rests at the last, and ends a running `TweenItem` at its next step.
    void Skip();

    /// The data index selected last, -1 for none.
    int GetCurrentSelectIndex() const { return m_CurrentSelectIndex; }
    const std::set<int>& SelectedIndices() const { return m_SelectedItems; }

    bool MultiSelect = false;
    std::function<void(const Shared<CUIDisplayItem>&)> OnLongPressAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIDisplayItem>>> cell) override;

private:
    /// Of that very entry; -1 when it isn't in the data.
    int IndexOf(const Shared<CUIDisplayItem>& item) const;

    int m_CurrentSelectIndex = -1;
    std::set<int> m_SelectedItems;
    /// Where `TweenItem` stands; `Skip` moves it past the end.
    int m_nCurrentIndex = 0;

    REFLECT(CUIDisplayItemScrollView, MultiSelect)
};
