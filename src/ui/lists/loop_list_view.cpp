#include "ui/lists/loop_list_view.h"

#include <numeric>

#include "engine/template/clone.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_groups.h"

void LoopListView::OnCreated() {
    CanvasBehaviour::OnCreated();
    m_ScrollRect = GetComponent<ScrollRect>();
    // Each item stands where its index puts it, and the content is as tall as the whole list. A group on the content
    // would stack the items in the order of their nodes, which recycling shuffles, and from the top of the content
    // whatever part of the list is in view; a fitter would size the content to the items in view alone.
    const Handle<Node> content = m_ScrollRect->Content->GetNode();
    if (const auto group = content->GetComponent<LayoutGroup>()) group->SetEnabled(false);
    if (const auto fitter = content->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(false);
    m_ScrollRect->Content->SetPivot({0.5f, 1});
    m_ScrollRect->Content->Place({0, 1}, {1, 1}, {0, 0}, {0, 0});
    m_Scrolling = m_ScrollRect->OnValueChanged.Subscribe([this](Vec2) { Refresh(); });
}

void LoopListView::SetItemTemplate(Handle<Node> itemTemplate, float gap) {
    m_ItemTemplate = itemTemplate;
    m_ItemTemplate->SetActive(false);
    m_Gap = gap;
}

void LoopListView::InitListView(int count, ItemProvider provider) {
    m_Provider = std::move(provider);
    SetListItemCount(count, true);
}

void LoopListView::SetListItemCount(int count, bool resetPosition) {
    if (resetPosition) m_Heights.clear();
    m_Heights.resize(std::max(count, 0), EstimatedItemHeight + m_Gap);
    if (!m_ScrollRect) return;

    UpdateCanvasLayouts();
    Recycle([](int) { return true; });
    if (resetPosition)
        MovePanelToItemIndex(0);
    else
        Refresh();
}

void LoopListView::MovePanelToItemIndex(int index) {
    if (!m_ScrollRect) return;
    const Handle<RectTransform> content = m_ScrollRect->Content;
    const auto item = m_Heights.begin() + std::clamp(index, 0, int(m_Heights.size()));
    m_ScrollRect->StopMovement();

    // Measuring the items that come into view moves the target, so aim again until it stands still.
    for (float aimedAt = -1;;) {
        const float end =
            std::accumulate(m_Heights.begin(), m_Heights.end(), 0.0f) - m_ScrollRect->ViewRect()->Height();
        const float target = std::max(std::min(std::accumulate(m_Heights.begin(), item, 0.0f), end), 0.0f);
        if (std::exchange(aimedAt, target) == target) return;
        content->SetAnchoredPosition({0, target});
        Refresh();
    }
}

void LoopListView::Refresh() {
    const Handle<RectTransform> content = m_ScrollRect->Content;
    const float viewTop = content->AnchoredPosition().y, viewBottom = viewTop + m_ScrollRect->ViewRect()->Height();
    const int count = int(m_Heights.size());

    int first = 0;
    float top = 0;
    while (first < count && top + m_Heights[first] < viewTop) top += m_Heights[first++];
    Recycle([&](int index) { return index < first; });

    int end = first;
    for (; end < count && top <= viewBottom; top += m_Heights[end++]) Show(end, top);
    Recycle([&](int index) { return index >= end; });
    content->SetSize(RectAxis::Vertical, std::accumulate(m_Heights.begin() + end, m_Heights.end(), top));
}

void LoopListView::Show(int index, float top) {
    const auto place = std::ranges::lower_bound(m_Shown, index, {}, [](const auto& shown) { return shown->ItemIndex; });
    const bool isShown = place != m_Shown.end() && (*place)->ItemIndex == index;
    const Handle<LoopListItem> item = isShown ? *place : m_Provider(index);
    if (!item) {
        m_Heights[index] = 0;
        return;
    }

    RectTransform& rect = *item->GetRect();
    if (!isShown) {
        item->ItemIndex = index;
        m_Shown.insert(place, item);
        PlaceAcross(rect);
        RebuildLayoutNow(&rect);
        if (const float wanted = QueryLayoutSizes(rect, 1).Preferred; wanted > 0)
            rect.SetSize(RectAxis::Vertical, wanted);
        m_Heights[index] = rect.Height() + m_Gap;
    }
    rect.SetAnchoredPosition({0, -top});
}

void LoopListView::Recycle(const std::function<bool(int)>& isUnwanted) {
    std::erase_if(m_Shown, [&](const Handle<LoopListItem>& item) {
        if (!isUnwanted(item->ItemIndex)) return false;
        item->GetNode()->SetActive(false);
        m_Pool.push_back(item);
        return true;
    });
}

void LoopListView::PlaceAcross(RectTransform& rect) {
    rect.SetPivot({0.5f, 1});
    rect.Place({0, 1}, {1, 1}, {0, 0}, {0, rect.Height()});
}

Handle<LoopListItem> LoopListView::NewListViewItem() {
    if (m_Pool.empty())
        m_Pool.push_back(Clone(m_ItemTemplate, m_ScrollRect->Content->GetNode())->GetComponent<LoopListItem>());
    const Handle<LoopListItem> item = m_Pool.back();
    m_Pool.pop_back();
    item->ParentListView = this;
    item->GetNode()->SetActive(true);
    // Across the list before it is filled, so that a cell that lays its content out to its width has it.
    PlaceAcross(*item->GetRect());
    return item;
}
