/*
 * Shows a long list of cells with views only for those in or near the visible stretch, and reuses
 * the views that leave it. Measure asks the delegate for lengths and sums them, and Resize derives
 * the content's length from the sums and, for a loop, the points where it wraps. Scrolling arrives
 * in OnScrolled, which stores the position and has RefreshActive swap views once the live range
 * changes, while two padders fill the room of cells without views. Update picks up changed
 * settings a frame later. OnCreated must run first, since it finds or makes the container these
 * steps use.
 */
#include "ui/lists/enhanced_scroller.h"

#include "engine/template/clone.h"
#include "ui/lists/cell_control.h"

void CUIEnhancedScroller::OnCreated() {
    CanvasBehaviour::OnCreated();
    m_ScrollRect = GetComponent<ScrollRect>();
    m_ScrollRect->Vertical = Axis() == 1;
    m_ScrollRect->Horizontal = Axis() == 0;
    if (!m_ScrollRect->Content) CreateContainer();

    m_Container = m_ScrollRect->Content;
    // Resize sets the container's length itself, and a fitter would overrule it.
    if (const auto fitter = m_Container->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(false);
    // Content assigned beforehand has to bring its own LineLayoutGroup, since only CreateContainer
    // adds one.
    m_LayoutGroup = m_Container->GetComponent<LineLayoutGroup>();
    m_LayoutGroup->SetSpacing(m_fSpacing);
    m_LayoutGroup->SetPadding(m_Padding);

    const auto makePadder = [this](const char* name) {
        return RectTransform::Create(name, m_Container->GetNode())->GetNode()->AddComponent<LayoutElement>();
    };
    // The first padder is made before the last, so it also comes first among the siblings.
    // AddCellView places views between the two and relies on that order.
    if (!m_FirstPadder) m_FirstPadder = makePadder("First Padder");
    if (!m_LastPadder) m_LastPadder = makePadder("Last Padder");
    if (!m_RecycledCellViewContainer)
        m_RecycledCellViewContainer = RectTransform::Create("Recycled Cells", GetNode(), false);

    // Starting from the current values keeps the first Update from taking them for changes.
    m_fLastScrollRectSize = ScrollRectSize();
    m_bLastLoop = m_bLoop;
    m_eLastScrollbarVisibility = m_eScrollbarVisibility;
    m_bInitialized = true;
}

void CUIEnhancedScroller::CreateContainer() {
    const Handle<RectTransform> container = RectTransform::Create("Container", m_ScrollRect->ViewRect()->GetNode());
    Handle<LineLayoutGroup> group;
    if (Axis() == 1) {
        group = container->GetNode()->AddComponent<ColumnLayoutGroup>();
        // The pivot lies on the edge where the list starts, so a new length from Resize extends
        // the content away from that edge.
        container->SetPivot({0.5f, 1});
        container->Place({0, 1}, {1, 1}, {0, 0}, {0, 0});
    } else {
        group = container->GetNode()->AddComponent<RowLayoutGroup>();
        container->SetPivot({0, 0.5f});
        container->Place({0, 0}, {0, 1}, {0, 0}, {0, 0});
    }
    group->SetChildAlignment(Alignment::UpperLeft);
    group->SetForceExpandWidth(true);
    group->SetForceExpandHeight(true);
    m_ScrollRect->Content = container;
}

void CUIEnhancedScroller::OnEnable() {
    m_Scrolling = m_ScrollRect->OnValueChanged.Subscribe([this](Vec2 normalized) { OnScrolled(normalized); });
}

void CUIEnhancedScroller::OnDisable() {
    m_Scrolling.Reset();
    // A jump ends with its routine, and must not leave snapping and inertia off for good.
    if (std::exchange(m_bSnapJumping, false)) m_ScrollRect->Inertia = m_bSnapInertia;
    // The flag is cleared quietly here: m_CUIScrollerTweeningChanged is not raised.
    m_IsTweening = false;
}

void CUIEnhancedScroller::Update() {
    // A gap set since the last frame counts as a change of setting.
    if (m_bInitialized && m_LayoutGroup->Spacing() != m_fSpacing) m_bUpdateSpacing = true;
    // Respacing comes before a plain reload because it reloads as well and keeps the place in the
    // list, while ReloadData without an argument goes back to the start.
    if (m_bUpdateSpacing) {
        UpdateSpacing(m_fSpacing);
        m_bReloadData = false;
    } else if (m_bReloadData) {
        ReloadData();
    }

    // A loop's number of copies and its wrap points depend on the view's size. The flag can also
    // change without SetLoop, as the drag handlers write it directly. Resize records both values,
    // so one change leads to one resize.
    if ((m_bLoop && m_fLastScrollRectSize != ScrollRectSize()) || m_bLoop != m_bLastLoop) Resize(true);
    if (m_eScrollbarVisibility != m_eLastScrollbarVisibility) {
        SetScrollbarVisibility(m_eScrollbarVisibility);
        m_eLastScrollbarVisibility = m_eScrollbarVisibility;
    }
    if (const bool moving = LinearVelocity() != 0; std::exchange(m_IsScrolling, moving) != moving)
        m_CUIScrollerScrollingChanged(moving);
}

void CUIEnhancedScroller::LateUpdate() {
    // Runs after Update and limits the speed along the scroll axis in both directions.
    if (m_fMaxVelocity > 0) Velocity()[Axis()] = std::clamp(LinearVelocity(), -m_fMaxVelocity, m_fMaxVelocity);
}

void CUIEnhancedScroller::SetLinearVelocity(float velocity) {
    Velocity() = {0, 0};
    Velocity()[Axis()] = velocity;
}

// The data

void CUIEnhancedScroller::SetDelegate(Handle<IUIEnhancedScrollerDelegate> source) {
    m_Delegate = source;
    // The reload waits for Update, so several calls within a frame cost one reload.
    m_bReloadData = true;
}

int CUIEnhancedScroller::NumberOfCells() { return m_Delegate ? m_Delegate->GetNumberOfCells(*this) : 0; }

int CUIEnhancedScroller::DataIndexOf(int cellIndex) {
    const int count = NumberOfCells();
    // With 5 data cells, cell 7 of a loop shows data 2. An empty list returns the index as it
    // came, which avoids dividing by zero.
    return count > 0 ? cellIndex % count : cellIndex;
}

void CUIEnhancedScroller::ReloadData(float position) {
    m_bReloadData = false;
    // Before OnCreated there is nothing to lay out, so only the position is stored.
    if (!m_Container) return SetScrollPosition(0);

    UpdateCanvasLayouts();
    while (m_ActiveCellViews.m_nCount > 0) RecycleCell(m_ActiveCellViews.First());
    m_nActiveCellViewsStartIndex = m_nActiveCellViewsEndIndex = 0;
    if (m_Delegate) Resize(false);
    PlaceContent(position);
}

void CUIEnhancedScroller::UpdateSpacing(float spacing) {
    m_bUpdateSpacing = false;
    m_LayoutGroup->SetSpacing(spacing);
    ReloadData(NormalizedScrollPosition());
}

void CUIEnhancedScroller::RefalshData(float position) {
    m_bReloadData = false;
    if (!m_Container) return SetScrollPosition(0);

    // The container needs its new length before PlaceContent, which turns the fraction into a
    // distance through ScrollSize. Views still in range keep their place and are asked to redraw
    // at the end.
    if (m_Delegate) Resize(true);
    PlaceContent(position);
    RefreshActiveCellViews();
}

void CUIEnhancedScroller::PlaceContent(float position) {
    m_fScrollPosition = WithinCells(ScrollSize() * position);
    MoveScrollRect(position);
    RefreshActive();
}

void CUIEnhancedScroller::Measure() {
    const int count = NumberOfCells();
    const float gap = m_LayoutGroup->Spacing();
    m_CellViewSizeArray.Clear();
    m_fSingleLoopGroupSize = 0;
    for (int i = 0; i < count; ++i) {
        // The gap before a cell is part of its stored length, except for the first. Three cells of
        // 100 with a gap of 10 are stored as 100, 110 and 110, so one group is 320 long.
        m_CellViewSizeArray.Add(m_Delegate->GetCellViewSize(*this, i) + (i > 0 ? gap : 0));
        m_fSingleLoopGroupSize += m_CellViewSizeArray.Last();
    }

    if (m_bLoop) {
        // Sizes that sum to nothing cannot say how many copies fill the view.
        const bool isShort = m_fSingleLoopGroupSize > 0 && m_fSingleLoopGroupSize < ScrollRectSize();
        const int copiesPerSide =
            1 + (isShort ? int(std::ceil(std::ceil(ScrollRectSize() / m_fSingleLoopGroupSize) / 2)) : 0);
        // One copy lies on each side of the home copy, and more if the group is shorter than the
        // view. For a group of 320 in a view of 500, 500 / 320 rounds up to 2, half of that is 1,
        // so there are 2 copies per side. With 3 cells the home copy is then cells 6 to 8 of 15.
        m_nLoopFirstCellIndex = count * copiesPerSide;
        m_nLoopLastCellIndex = m_nLoopFirstCellIndex + count - 1;
        for (int i = 0; i < 2 * copiesPerSide * count; ++i)
            m_CellViewSizeArray.Add(m_CellViewSizeArray[i % count] + (i % count == 0 ? gap : 0));
    }

    // Entry i is where cell i ends, before padding: 100, 210, 320 for the lengths above.
    m_CellViewOffsetArray.Clear();
    for (int i = 0; i < m_CellViewSizeArray.m_nCount; ++i)
        m_CellViewOffsetArray.Add(m_CellViewOffsetArray.Last() + m_CellViewSizeArray[i]);
}

void CUIEnhancedScroller::Resize(bool keepPosition) {
    const float position = m_fScrollPosition, view = ScrollRectSize();
    m_fLastScrollRectSize = view;
    m_bLastLoop = m_bLoop;
    Measure();
    m_Container->SetSize(RectAxis(Axis()), m_CellViewOffsetArray.Last() + m_Padding.Total(Axis()));

    if (m_bLoop) {
        // With those three cells, no padding and a view of 300, the home copy spans 330 to 650. It
        // scrolls from 335 to 355, and the triggers lie one view further out, at 35 and 655.
        const float homeEnd = GetScrollPositionForCellViewIndex(m_nLoopLastCellIndex, CELLVIEW_POSITION::AFTER);
        m_fLoopFirstScrollPosition = NearEdge(m_nLoopFirstCellIndex) + m_fSpacing / 2;
        m_fLoopLastScrollPosition = homeEnd - view + m_fSpacing / 2;
        m_fLoopFirstJumpTrigger = m_fLoopFirstScrollPosition - view;
        m_fLoopLastJumpTrigger = m_fLoopLastScrollPosition + view;
    }
    // ScrollTo returns early when the position does not change, so the views are matched to the
    // new layout here in any case.
    ResetVisibleCellViews();
    ScrollTo(keepPosition ? position : m_bLoop ? m_fLoopFirstScrollPosition : 0);
    SetScrollbarVisibility(m_eScrollbarVisibility);
}

void CUIEnhancedScroller::SetLoop(bool loop) {
    if (std::exchange(m_bLoop, loop) == loop || !m_Container) return;
    const float position = m_fScrollPosition;
    Resize(false);
    // The same cells stay in view by shifting into or out of the home copy: with a home start of
    // 335, position 400 becomes 65 when the loop ends. Resize leaves m_fLoopFirstScrollPosition
    // alone once looping is off, so the old value is still there to subtract.
    ScrollTo(loop ? position + m_fLoopFirstScrollPosition : position - m_fLoopFirstScrollPosition);
}

void CUIEnhancedScroller::SetScrollbarVisibility(SCROLLBAR_VISIBILITY visibility) {
    m_eScrollbarVisibility = visibility;
    // Before the first layout the choice is only stored; Resize applies it later.
    if (m_CellViewOffsetArray.m_nCount == 0) return;
    const auto bar = Axis() == 1 ? m_ScrollRect->VerticalScrollbar : m_ScrollRect->HorizontalScrollbar;
    if (!bar) return;

    // A loop has no end for a bar to show, so it counts as not needing one, and only Always
    // displays it.
    const bool isNeeded = !m_bLoop && m_CellViewOffsetArray.Last() >= ScrollRectSize();
    m_ScrollRect->AutoHideScrollbars = false;
    bar->GetNode()->SetActive(isNeeded ? visibility != SCROLLBAR_VISIBILITY::Never
                                       : visibility == SCROLLBAR_VISIBILITY::Always);
}

// Positions

float CUIEnhancedScroller::GetScrollPositionForCellViewIndex(int cellIndex, CELLVIEW_POSITION edge) {
    const int laidOut = m_CellViewOffsetArray.m_nCount;
    cellIndex = std::max(cellIndex, 0);
    // The first cell's near edge is 0 rather than the leading padding, so scrolling to it leaves
    // that padding in view.
    if (NumberOfCells() == 0 || (cellIndex == 0 && edge == CELLVIEW_POSITION::BEFORE)) return 0;
    if (cellIndex >= laidOut) return laidOut < 2 ? 0 : m_CellViewOffsetArray[laidOut - 2];

    // With ends at 100 and 210, a gap of 10 and a leading padding of 5, cell 1 starts at 115 and
    // ends at 215.
    const float offset = edge == CELLVIEW_POSITION::BEFORE ? m_CellViewOffsetArray[cellIndex - 1] + m_fSpacing
                                                           : m_CellViewOffsetArray[cellIndex];
    return offset + m_Padding.Leading(Axis());
}

float CUIEnhancedScroller::GetScrollPositionForDataIndex(int dataIndex, CELLVIEW_POSITION edge) {
    // In a loop the answer refers to the second copy laid out.
    return GetScrollPositionForCellViewIndex(m_bLoop ? NumberOfCells() + dataIndex : dataIndex, edge);
}

int CUIEnhancedScroller::GetCellViewIndexAtPosition(float position) const {
    return GetCellIndexAtPosition(std::span(m_CellViewOffsetArray.m_Data).first(size_t(m_CellViewOffsetArray.m_nCount)),
                                  position, m_Padding.Leading(Axis()));
}

float CUIEnhancedScroller::WithinCells(float position) {
    // The furthest position is the near edge of the last cell laid out. Taking the maximum last
    // gives 0 for an empty list.
    return std::max(std::min(position, NearEdge(m_CellViewSizeArray.m_nCount - 1)), 0.0f);
}

void CUIEnhancedScroller::MoveScrollRect(float fraction) {
    if (Axis() == 1)
        m_ScrollRect->SetVerticalNormalizedPosition(1 - fraction);
    else
        m_ScrollRect->SetHorizontalNormalizedPosition(fraction);
}

void CUIEnhancedScroller::ScrollTo(float position) {
    if (!m_bLoop)
        position = WithinCells(position);
    else if (position > m_fLoopLastJumpTrigger)
        position += m_fLoopFirstScrollPosition - m_fLoopLastJumpTrigger;
    else if (position < m_fLoopFirstJumpTrigger)
        position += m_fLoopLastScrollPosition - m_fLoopFirstJumpTrigger;

    // The difference has to be taken before the move, because OnScrolled writes m_fScrollPosition
    // too.
    const float change = position - m_fScrollPosition;
    if (change == 0) return;
    MoveScrollRect(ScrollSize() > 0 ? position / ScrollSize() : 0);
    if (std::abs(change) > 500) m_CUIScrollerNormalizePositionChanged(change);
    m_fScrollPosition = position;
}

void CUIEnhancedScroller::OnScrolled(Vec2 normalized) {
    m_fScrollPosition = WithinCells((Axis() == 1 ? 1 - normalized.y : normalized.x) * ScrollSize());

    const float speed = std::abs(LinearVelocity()), fraction = NormalizedScrollPosition();
    const bool isSlowing = speed != 0 && speed <= m_fSnapVelocityThreshold;
    // Snapping waits for a fling that has slowed but not stopped. The jump flag keeps the
    // scrolling of a snap from starting another, and a list that does not loop is left alone at
    // its ends.
    if (m_bSnapping && !m_bSnapJumping && isSlowing && (m_bLoop || (fraction > 0 && fraction < 1))) Snap();

    RefreshActive();
    m_CUIScrollerScrolled(normalized, m_fScrollPosition);
}

// The views

std::pair<int, int> CUIEnhancedScroller::LiveRange() const {
    // Both indices are inclusive, and the look-ahead lengths widen the range beyond the view.
    return {GetCellViewIndexAtPosition(m_fScrollPosition - m_fLookAheadBefore),
            GetCellViewIndexAtPosition(m_fScrollPosition + ScrollRectSize() + m_fLookAheadAfter)};
}

void CUIEnhancedScroller::RefreshActive() {
    if (m_bLoop) {
        // A fling carries on across the wrap.
        const Vec2 velocity = Velocity();
        // Both wraps shift by the distance between two copies, so the same data stays in the same
        // place. In the example above, 660 becomes 660 - 655 + 335 - 10 = 330, a shift of 330.
        if (m_fScrollPosition < m_fLoopFirstJumpTrigger)
            ScrollTo(m_fLoopLastScrollPosition - (m_fLoopFirstJumpTrigger - m_fScrollPosition) + m_fSpacing);
        else if (m_fScrollPosition > m_fLoopLastJumpTrigger)
            ScrollTo(m_fScrollPosition - m_fLoopLastJumpTrigger + m_fLoopFirstScrollPosition - m_fSpacing);
        Velocity() = velocity;
    }
    // Most scroll steps stay within the same cells, and then no view is touched.
    if (LiveRange() != std::pair(m_nActiveCellViewsStartIndex, m_nActiveCellViewsEndIndex)) ResetVisibleCellViews();
}

void CUIEnhancedScroller::ResetVisibleCellViews() {
    const auto [first, last] = LiveRange();
    const bool isEmpty = m_CellViewSizeArray.m_nCount == 0;
    // Recycling removes the entry at i and the next one moves into its place, so i advances only
    // past a kept view.
    for (int i = 0; i < m_ActiveCellViews.m_nCount;) {
        const CellView view = m_ActiveCellViews[i];
        if (isEmpty || view->m_nCellIndex < first || view->m_nCellIndex > last)
            RecycleCell(view);
        else
            ++i;
    }

    // The kept views form one unbroken run, so only its two sides need filling. If 4 to 6 are kept
    // and the range is 3 to 8, cell 3 goes in front and 7 and 8 behind. With none kept, the first
    // loop does nothing and the second adds the whole range. The first loop runs backwards because
    // each view goes to the very front.
    const bool anyKept = m_ActiveCellViews.m_nCount > 0;
    const int firstKept = anyKept ? m_ActiveCellViews.First()->m_nCellIndex : first;
    const int lastKept = anyKept ? m_ActiveCellViews.Last()->m_nCellIndex : first - 1;
    for (int cell = firstKept - 1; cell >= first; --cell) AddCellView(cell, LIST_POSITION::FIRST);
    for (int cell = lastKept + 1; cell <= last; ++cell) AddCellView(cell, LIST_POSITION::LAST);

    m_nActiveCellViewsStartIndex = first;
    m_nActiveCellViewsEndIndex = last;
    SetPadders();
}

void CUIEnhancedScroller::AddCellView(int cellIndex, LIST_POSITION position) {
    if (NumberOfCells() == 0 || cellIndex >= m_CellViewSizeArray.m_nCount) return;

    const CellView view = m_Delegate->GetCellView(*this, DataIndexOf(cellIndex), cellIndex);
    // The indices are set once the delegate has returned, so it should use its arguments and not
    // these fields.
    view->m_nCellIndex = cellIndex;
    view->m_nDataIndex = DataIndexOf(cellIndex);
    view->m_bActive = true;

    Node* node = view->GetNode();
    node->SetParent(m_Container->GetNode(), false);
    node->SetLocalScale({1, 1, 1});
    // The layout group adds the gap itself, so it is taken off the stored length again: 110
    // becomes 100.
    SetMinLength(node->GetOrAddComponent<LayoutElement>(),
                 m_CellViewSizeArray[cellIndex] - (cellIndex > 0 ? m_LayoutGroup->Spacing() : 0));

    // At the end of the siblings the view no longer counts in the padders' indices, which are read
    // next.
    node->SetAsLastSibling();
    const bool atEnd = position == LIST_POSITION::LAST;
    node->SetSiblingIndex(atEnd ? m_LastPadder->GetNode()->SiblingIndex()
                                : m_FirstPadder->GetNode()->SiblingIndex() + 1);
    // The list stays in cell order, which ResetVisibleCellViews needs to find the ends of the kept
    // run.
    m_ActiveCellViews.Insert(view, atEnd ? m_ActiveCellViews.m_nCount : 0);
    m_CUICellViewVisibilityChanged(view);
}

void CUIEnhancedScroller::SetMinLength(Handle<LayoutElement> element, float length) const {
    if (Axis() == 1)
        element->SetMinHeight(length);
    else
        element->SetMinWidth(length);
}

void CUIEnhancedScroller::SetPadders() {
    if (m_CellViewOffsetArray.m_nCount == 0) return;

    const auto pad = [this](Handle<LayoutElement> padder, float length) {
        SetMinLength(padder, length);
        // A padder of no length is switched off, as the layout group would still put a gap beside
        // it.
        padder->GetNode()->SetActive(length > 0);
    };
    const int first = m_nActiveCellViewsStartIndex, last = m_nActiveCellViewsEndIndex;
    // This is the end of the cell before the live range: for cell 2 above, 320 - 110 = 210. The
    // gap in front of cell 2 comes from the layout group.
    pad(m_FirstPadder, m_CellViewOffsetArray[first] - m_CellViewSizeArray[first]);
    pad(m_LastPadder, m_CellViewOffsetArray.Last() - m_CellViewOffsetArray[last]);
}

// The view returned is not yet active; AddCellView parents and registers it. A parked view keeps
// what its last cell put in it, so the delegate has to fill it completely.
CUIEnhancedScroller::CellView CUIEnhancedScroller::GetCellView(CellView cellTemplate) {
    for (int i = 0; i < m_RecycledCellViews.m_nCount; ++i) {
        if (m_RecycledCellViews[i]->m_strCellIdentifier != cellTemplate->m_strCellIdentifier) continue;
        const CellView parked = m_RecycledCellViews.RemoveAt(i);
        m_CUICellViewReused(parked);
        return parked;
    }

    const CellView view = Clone(cellTemplate, m_Container->GetNode());
    view->GetNode()->SetLocalPosition({0, 0, 0});
    view->GetNode()->SetLocalEulerAngles({0, 0, 0});
    view->GetNode()->SetActive(true);
    m_CUISellViewInstantiated(view);
    return view;
}

void CUIEnhancedScroller::RecycleCell(CellView view) {
    // Listeners hear of it while the view still has its indices and its place in the list.
    m_CUICellViewWillRecycle(view);
    m_ActiveCellViews.Remove(view);
    m_RecycledCellViews.Add(view);
    view->GetNode()->SetParent(m_RecycledCellViewContainer->GetNode());
    view->m_bActive = false;
    // A parked view has the same indices as the first cell, so m_bActive is what tells them apart.
    view->m_nCellIndex = view->m_nDataIndex = 0;
    m_CUICellViewVisibilityChanged(view);
}

void CUIEnhancedScroller::RefreshActiveCellViews() {
    for (int i = 0; i < m_ActiveCellViews.m_nCount; ++i) m_ActiveCellViews[i]->RefreshCellView();
}

CUIEnhancedScroller::CellView CUIEnhancedScroller::FindView(int CUIEnhancedScrollerCellView::* index,
                                                            int wanted) const {
    for (int i = 0; i < m_ActiveCellViews.m_nCount; ++i)
        if (const CellView& view = m_ActiveCellViews[i]; (*view).*index == wanted) return view;
    return nullptr;
}

CUIEnhancedScroller::CellView CUIEnhancedScroller::GetCellViewAtActiveIndex(int index) const {
    return index >= 0 && index < m_ActiveCellViews.m_nCount ? m_ActiveCellViews[index] : nullptr;
}

void CUIEnhancedScroller::DestroyViews(CUISmallList<CellView>& views) {
    // Each view leaves the list before it is destroyed, and an empty handle is just dropped.
    while (views.m_nCount > 0)
        if (const CellView view = views.RemoveEnd()) view->GetNode()->DestroyNow();
}

void CUIEnhancedScroller::ClearAll() {
    // The stored live range is not reset, so new views appear when the range changes or the list
    // is laid out again.
    ClearActive();
    ClearRecycled();
}
