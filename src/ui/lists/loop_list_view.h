#pragma once

#include <deque>
#include <functional>

#include "engine/ui/scroll_rect.h"

class LoopListView;

class LoopListItem : public CanvasBehaviour {
public:
    int ItemIndex = -1;
    Handle<LoopListView> ParentListView;

    REFLECT(LoopListItem)
};

/// A vertical recycling list whose items are as tall as their content, such as chat lines. An item is measured when it
/// first comes into view; until then it counts as `EstimatedItemHeight`. It sits beside a `ScrollRect`; a layout group
/// or a fitter on the content is switched off, as the list places each item and sizes the content itself.
class LoopListView : public CanvasBehaviour {
public:
    /// Takes an item from `NewListViewItem` and fills it; null shows nothing at that index.
    using ItemProvider = std::function<Handle<LoopListItem>(int index)>;

    void SetItemTemplate(Handle<Node> itemTemplate, float gap);
    void InitListView(int count, ItemProvider provider);
    /// Asks for the items in view again.
    void SetListItemCount(int count, bool resetPosition);
    /// Takes every item back and lays the same count out afresh.
    void ResetListView(bool resetPosition) { SetListItemCount(int(m_Heights.size()), resetPosition); }
    /// Brings the item to the top of the view, or as near as the list's end allows.
    void MovePanelToItemIndex(int index);

    Handle<LoopListItem> NewListViewItem();
    const std::deque<Handle<LoopListItem>>& ShownItems() const { return m_Shown; }

    float EstimatedItemHeight = 48;

protected:
    void OnCreated() override;

private:
    void Refresh();
    void Recycle(const std::function<bool(int index)>& isUnwanted);
    void Show(int index, float top);
    static void PlaceAcross(RectTransform& rect);

    Handle<ScrollRect> m_ScrollRect;
    Subscription m_Scrolling;
    Handle<Node> m_ItemTemplate;
    float m_Gap = 0;
    ItemProvider m_Provider;
    /// With the gap that follows.
    std::vector<float> m_Heights;
    /// By index.
    std::deque<Handle<LoopListItem>> m_Shown;
    std::vector<Handle<LoopListItem>> m_Pool;

    REFLECT(LoopListView, EstimatedItemHeight)
};
