/*
 * Shows a list of records through a set of items, which fetch their record by index through a
 * callback. UpdateAllSlotItem starts the list over: it numbers the items from 0, draws them and
 * sizes the spacers. When recycling, each scroll change then runs FollowView, which moves items
 * from one end to the other with SlotMoveBottom and SlotMoveTop. Those two raise one spacer's
 * count and lower the other's, so the spacers and items together keep standing for the same number
 * of records.
 */
#include "ui/lists/scroll_view.h"

#include "engine/template/clone.h"
#include "foundation/debug.h"
#include "ui/lists/layout_groups.h"

namespace {

/// Both ways, since the layout group may or may not control its children's size.
void SetLengthInLine(RectTransform& rect, RectAxis axis, float length) {
    rect.SetSize(axis, length);
    const auto wishes = rect.GetNode()->GetOrAddComponent<LayoutElement>();
    if (axis == RectAxis::Vertical)
        wishes->SetPreferredHeight(length);
    else
        wishes->SetPreferredWidth(length);
}

}  // namespace

void CUIScrollViewItem::OnCreated() {
    CanvasBehaviour::OnCreated();
    RectOnce();
    m_bInitialized = true;
}

// Taken on first use, so sizes can be asked for before OnCreated has run.
RectTransform* CUIScrollViewItem::RectOnce() const {
    if (!m_RectTransform) m_RectTransform = GetRect();
    return m_RectTransform.Get();
}

void CUIScrollViewItem::SetIndex(int index) {
    m_nSlotIndex = index;
    UpdateData();
}

void CUIScrollViewItem::UpdateData() {
    if (const auto record = GetData()) UpdateSlot(record);
}

void CUIScrollViewItem::SetSize(float length, RectAxis axis) {
    RectTransform& rect = *RectOnce();
    // With the pivot on the leading edge, the item's local position is where it starts, which
    // FollowView's tests on the last item count on.
    rect.SetPivot(axis == RectAxis::Vertical ? Vec2(0.5f, 1) : Vec2(0, 0.5f));
    SetLengthInLine(rect, axis, length);
}

void CUIScrollView::OnCreated() {
    ScrollRect::OnCreated();
    if (m_bRecycle) {
        m_Scrolling = OnValueChanged.Subscribe([this](Vec2 value) {
            m_fValueChanged = value[Axis()];
            FollowView();
            m_fPrevScrollValue = m_fValueChanged;
        });
    }
    m_ContentSizeFitter = Content->GetComponent<CUIContentSizeFitter>();
    InitializeItems();
}

void CUIScrollView::InitializeItems() {
    if (!m_LayoutGroup) m_LayoutGroup = Content->GetComponent<LineLayoutGroup>();
    m_eAxis = Vertical ? RectAxis::Vertical : RectAxis::Horizontal;
    m_fPrevScrollValue = m_fValueChanged = Vertical ? 1 : 0;
    m_fPaddingStartSize = Padding().Leading(Axis());
    m_fPaddingEndSize = Padding().Total(Axis()) - m_fPaddingStartSize;
    if (m_Items.empty()) m_Items = Content->GetComponentsInChildren<CUIScrollViewItem>();

    // Copies are added but not removed: 2 items and 5 records make 3 copies, and a later, shorter
    // list hides the surplus. Without a first item there is nothing to copy.
    while (!m_bRecycle && !m_Items.empty() && m_Items.size() < m_Datas.size()) {
        m_Items.push_back(Clone(m_Items.front(), Content->GetNode()));
        m_Items.back()->GetNode()->SetLocalScale({1, 1, 1});
        m_Items.back()->CreateSlot(m_Items.front());
    }

    for (int index = 0; const Handle<CUIScrollViewItem>& item : m_Items) {
        // On the first run no callback is set yet, so this only stores the number, and the drawing
        // waits for UpdateData in UpdateAllSlotItem.
        item->SetIndex(index++);
        item->SetUpdateCallBack(Guard([this](int wanted) { return GetData(wanted); }));
        if (m_bRecycle) item->SetSize(m_fSlotSize, m_eAxis);
    }
    SetTopSize(0);
    SetBottomSize(0);
}

void CUIScrollView::SetTopSize(int count) {
    m_nTopItemCount = m_bRecycle ? count : 0;
    SetSpacerLength(m_TopRect, m_nTopItemCount);
}

void CUIScrollView::SetBottomSize(int count) {
    m_nBottomItemCount = m_bRecycle ? count : 0;
    SetSpacerLength(m_BottomRect, m_nBottomItemCount);
}

void CUIScrollView::SetSpacerLength(const Handle<RectTransform>& spacer, int count) {
    if (!spacer) return;
    // The gaps between the items it stands for count too, but not the one after them, which the
    // layout adds: 3 items of 100 with spacing 10 make 320.
    if (count > 0) SetLengthInLine(*spacer, m_eAxis, m_fSlotSize * count + Spacing() * (count - 1));
    spacer->GetNode()->SetActive(count > 0);
}

float CUIScrollView::GetTopSize() const {
    if (m_bMultiSize) return m_fSlotSize;
    return m_TopRect && m_TopRect->GetNode()->IsActive() ? m_TopRect->Size()[Axis()] : 0;
}

float CUIScrollView::GetBottomSize() const {
    return m_BottomRect && m_BottomRect->GetNode()->IsActive() ? m_BottomRect->Size()[Axis()] : 0;
}

void CUIScrollView::UpdateAllSlotItem() {
    InitializeItems();
    // Both spacer counts are still 0 from InitializeItems, so a FollowView set off by this jump
    // moves no item.
    SetNormalizedPosition({0, Vertical ? 1 : 0});
    for (const Handle<CUIScrollViewItem>& item : m_Items) {
        item->SetActive(item->Index() < int(m_Datas.size()));
        item->UpdateData();
    }
    SetTopSize(0);
    // 20 records on 8 items leave 12 to the bottom spacer; 3 records leave none, and the items
    // numbered 3 to 7 are hidden.
    SetBottomSize(std::max(int(m_Datas.size()) - int(m_Items.size()), 0));
    RebuildLayoutNow(Content);
    if (!m_bRecycle && m_ContentSizeFitter) m_ContentSizeFitter->SetLayoutVertical();
}

Shared<IScrollViewData> CUIScrollView::GetData(int index) const {
    if (index < 0) CDebug::LogError("Index Error");
    return index >= 0 && index < int(m_Datas.size()) ? m_Datas[index] : nullptr;
}

void CUIScrollView::Release() {
    for (const Handle<CUIScrollViewItem>& item : m_Items) item->Release();
    m_Datas.clear();
}

float CUIScrollView::ItemLength() const { return m_Items.empty() ? 0 : m_Items.front()->GetSize(m_eAxis); }

float CUIScrollView::GetItemStartPos(int index) const {
    return m_fPaddingStartSize + index * (ItemLength() + Spacing());
}

float CUIScrollView::GetMaxContentSize() const {
    const int count = int(m_Datas.size());
    return m_fPaddingStartSize + count * ItemLength() + Spacing() * (count - 1) + m_fPaddingEndSize;
}

bool CUIScrollView::IsVisibleItem(int index) const {
    const float top = GetItemStartPos(index) - Content->AnchoredPosition().y;
    return top >= 0 && top + m_fSlotSize <= ViewRect()->Height();
}

void CUIScrollView::SetScrollFromItemIndex(int index) {
    m_nMoveIndex = index;
    const float view = ViewRect()->Size()[Axis()];
    // A recycling list that its view holds whole stays where it is.
    if (m_bRecycle && Content->Size()[Axis()] <= view) return;
    m_fMaxContentSize = GetMaxContentSize();
    const float furthest = std::max(m_fMaxContentSize - view, 0.0f);
    // Item 0 goes to 0 rather than to its own start, so the leading margin shows. With 10 items of
    // 100, spacing 10 and margins of 20, the content is 1130 long; in a view of 400, item 3
    // scrolls to 350, while item 8, at 900, stops at 730.
    const float distance = index == 0 ? 0 : std::min(GetItemStartPos(index), furthest);
    Vec2 position = Content->AnchoredPosition();
    position[Axis()] = Vertical ? distance : -distance;
    Content->SetAnchoredPosition(position);
}

void CUIScrollView::FollowView() {
    if (m_Items.empty()) return;
    const Vec2 content = Content->AnchoredPosition();
    const Vec2 view = ViewRect()->Size();
    // Each test reads the item that is first or last now; only the moved one stands out of place until the layout runs.
    const auto first = [this] { return m_Items.front(); };
    const auto last = [this] { return m_Items.back(); };
    const auto hiddenBefore = [this] { return m_nTopItemCount > 0 && GetTopSize() > 0; };
    const auto hiddenAfter = [this] { return m_nBottomItemCount > 0 && GetBottomSize() > 0; };

    if (Vertical) {
        if (m_fValueChanged < m_fPrevScrollValue) {
            // A fast scroll can pass several items, hence the loop. With a top spacer of 320, a
            // margin of 20 and a first item of 100, it moves once content.y is above 440.
            while (hiddenAfter() && content.y > GetTopSize() + m_fPaddingStartSize + first()->GetSize().y)
                SlotMoveBottom();
        } else if (m_fValueChanged > m_fPrevScrollValue) {
            while (hiddenBefore() && last()->GetNode()->LocalPosition().y + content.y < -view.y) SlotMoveTop();
        }
        return;
    }
    if (m_fValueChanged > m_fPrevScrollValue) {
        while (hiddenAfter() && first()->GetNode()->LocalPosition().x + first()->GetSize().x < -content.x)
            SlotMoveBottom();
    } else if (m_fValueChanged < m_fPrevScrollValue) {
        while (hiddenBefore() && last()->GetNode()->LocalPosition().x + content.x > view.x) SlotMoveTop();
    }
}

void CUIScrollView::SlotMoveBottom() {
    const Handle<CUIScrollViewItem> item = m_Items.front();
    // Just before the bottom spacer, where the last item stands.
    const int place = m_Items.back()->GetNode()->SiblingIndex();
    SetTopSize(m_nTopItemCount + 1);
    item->SetActive(false);
    // Taking the item out shifts the others down by one, so the last item's old index lands it
    // after that item: with items at 1 to 4, the first goes to 4 and the rest to 1 to 3.
    item->GetNode()->SetSiblingIndex(place);
    SetBottomSize(m_nBottomItemCount - 1);
    item->SetActive(true);

    // Read before the erase, which would empty the list if this were its one item. FollowView
    // calls this only while the bottom count is above 0, so a record with this index remains.
    const int index = m_Items.back()->Index() + 1;
    m_Items.erase(m_Items.begin());
    item->SetIndex(index);
    m_Items.push_back(item);
}

void CUIScrollView::SlotMoveTop() {
    const Handle<CUIScrollViewItem> item = m_Items.back();
    // Just after the top spacer, where the first item stands.
    const int place = m_Items.front()->GetNode()->SiblingIndex();
    SetBottomSize(m_nBottomItemCount + 1);
    item->SetActive(false);
    item->GetNode()->SetSiblingIndex(place);
    SetTopSize(m_nTopItemCount - 1);
    item->SetActive(true);

    // Items 5 to 12 become 4 to 11: the last one takes the number before the first, and SetIndex
    // draws that record.
    item->SetIndex(m_Items.front()->Index() - 1);
    m_Items.insert(m_Items.begin(), item);
    m_Items.pop_back();
}

void CUIScrollRect::StopMovement() {
    ScrollRect::StopMovement();
    CDebug::Log("########## CUIScrollRect StopMovement");
}

void CUIScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    ScrollRect::SetNormalizedPositionOnAxis(value, axis);
    // Called after the base class has taken the value. The local copy keeps the function alive
    // even if it replaces m_NormalizedPositionCallBack while running.
    if (const auto callback = m_NormalizedPositionCallBack) callback();
}
