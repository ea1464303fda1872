#pragma once

#include <set>

#include "ui/display/display_item.h"
#include "ui/lists/reuse_scroll_view.h"

class CUIItemThumbnail;

/// A material to pick: a pooled item thumbnail, grey while it is chosen or locked, with a check on the chosen ones and
/// a frame on the one picked last. Held, it hands its entry to the list's `OnLongPressAction` again and again.
class CUIItemScrollCell : public CUIReuseCell<Shared<CUIDisplayItem>>, public IReuseCellSelect, public IReuseCellPress {
public:
    void UpdateContent(const Shared<CUIDisplayItem>& item) override;
    void UpdateSelection() override;
    void Release() override;
    void ShowEffect();

    void OnPointerDown(const PointerEvent&) override { LongPressStart(m_LongPressDelay, false, true); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

    /// Set by the list.
    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

private:
    Handle<Node> m_ThumbnailParent;
    float m_LongPressDelay = 0.5f;
    Handle<Node> m_EffectObject;
    Handle<CUIItemThumbnail> m_Thumbnail;
    Shared<CUIDisplayItem> m_CurrentData;

    REFLECT(CUIItemScrollCell, m_ThumbnailParent, m_LongPressDelay, Optional(m_EffectObject))
};

/// The material pickers' list: entries are chosen by their item UID, one at a time or with `MultiSelect` several.
/// The choice is kept by place in the data, so it holds only for the entries that it was made on.
class CUIItemScrollView : public CUIReuseScrollView<Shared<CUIDisplayItem>> {
public:
    using CUIReuseScrollView::SetData;

    /// New entries in the same places, drawn without laying the list out again.
    void RefreshData(std::vector<Shared<CUIDisplayItem>> items);
    void ClearSelectItems();
    void SelectItem(const Shared<CUIDisplayItem>& item);
    /// UID 0 chooses nothing.
    void SelectItem(int64_t uid);
    /// By the entry itself, for entries without a UID.
    void SelectItemTest(const Shared<CUIDisplayItem>& item);
    /// Replace the choice; only with `MultiSelect`.
    void SelectItems(const std::vector<Shared<CUIDisplayItem>>& items);
    void SelectItems(const std::vector<int64_t>& uids);
    /// The effect of every shown cell with an entry.
    void ShowEffect();
    void Release() override;

    int CurrentSelectIndex() const { return m_CurrentSelectIndex; }
    const std::set<int>& SelectedIndices() const { return m_SelectedItems; }

    bool MultiSelect = false;
    std::function<void(const Shared<CUIDisplayItem>&)> OnLongPressAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIDisplayItem>>> cell) override;

private:
    int IndexOfUID(int64_t uid) const;
    void Select(int index);

    int m_CurrentSelectIndex = -1;
    std::set<int> m_SelectedItems;

    REFLECT(CUIItemScrollView, MultiSelect)
};
