/*
 * Keeps a recycling list's cells in step with its scroll position, and turns a cell index into a
 * position to scroll to. OnScrolled hands the change of position to ReuseCells, which gives back
 * lines at the end the view leaves and adds lines at the end it nears, and then calls FillCells.
 * The Goto methods set or tween the normalized position and leave the cells alone.
 */
#include "engine/tween/tweens.h"
#include "ui/lists/reuse_scroll_view.h"

float ReuseList::StartMargin() const {
    const Margins margins = m_LayoutGroup->Padding();
    return scrollReverse() ? margins.Total(Axis()) - margins.Leading(Axis()) : margins.Leading(Axis());
}

float ReuseList::ViewStart() const {
    // Cells are placed from the top left corner, which in a reversed list is its far end.
    return -Forward() * m_ScrollRect->Content->AnchoredPosition()[Axis()] - (scrollReverse() ? ContentLength() : 0);
}

std::pair<float, float> ReuseList::EdgesOf(const ReuseCell& cell) const {
    // A negative Forward() swaps the two offsets, so they are put in order again. The braced list
    // makes std::minmax return values, where its two-argument form would return references to
    // temporaries.
    return std::minmax(
        {Forward() * cell.GetRect()->OffsetMin()[Axis()], Forward() * cell.GetRect()->OffsetMax()[Axis()]});
}

float ReuseList::CellsHeadEdge() const {
    const Handle<ReuseCell> first = ActiveFirstCell();
    return first ? EdgesOf(*first).first : StartMargin();
}

float ReuseList::CellsTailEdge() const {
    const Handle<ReuseCell> last = ActiveLastCell();
    return last ? EdgesOf(*last).second : EndMargin();
}

float ReuseList::GetCellSize(const Handle<ReuseCell>& cell) const {
    return cell ? GetCellSize(cell->DataIndex) : defaultCellSize()[Axis()];
}

int ReuseList::GetCellViewIndexAtPosition(float position) const {
    return GetCellIndexAtPosition(m_CellOffsetData, position, m_LayoutGroup->Padding().Leading(Axis()));
}

std::pair<int, int> ReuseList::CalculateCurrentActiveCellRange() const {
    return {GetCellViewIndexAtPosition(ActiveHeadEdge()), GetCellViewIndexAtPosition(ActiveTailEdge())};
}

// Following the view

void ReuseList::OnScrolled(Vec2 position) {
    if (!m_isLoaded) return;
    if (!m_CellObject) return ScrollEnable(false);

    ReuseCells(position - std::exchange(m_ScrollPosition, position));
    FillCells(false);
}

void ReuseList::ReuseCells(Vec2 delta) {
    if (m_IsFillAll) return;
    const float advance = delta[Axis()] * Forward();
    if (advance > 0) MoveToLast();
    if (advance < 0) MoveToFirst();
}

void ReuseList::MoveToLast() {
    // A line goes back once the view is more than a whole cell past it: with the first cell at 0
    // and a size of 100, a head edge of 120 returns the line and one of 100 doesn't.
    while (!m_IsFillAll && ActiveFirstCell() && ActiveHeadEdge() > CellsHeadEdge() + GetCellSize(ActiveFirstCell()))
        ReturnRecyclableLine(ActiveFirstCell()->LineIndex);

    while (ActiveLastCell() && CellsTailEdge() < ActiveTailEdge()) {
        const int line = ActiveLastCell()->LineIndex;
        if (AddCellsAtLine(line + 1)) continue;
        if (const auto action = OnPullLastCellAction; action && line >= 1) action(line);
        return;
    }
}

void ReuseList::MoveToFirst() {
    while (ActiveLastCell() && ActiveTailEdge() < CellsTailEdge() - GetCellSize(ActiveLastCell()))
        ReturnRecyclableLine(ActiveLastCell()->LineIndex);

    while (ActiveFirstCell() && CellsHeadEdge() > ActiveHeadEdge())
        if (!AddCellsAtLine(ActiveFirstCell()->LineIndex - 1)) return;
}

// Moving the view

void ReuseList::ResetPosition() {
    m_ScrollRect->StopMovement();
    m_ScrollRect->Content->SetAnchoredPosition({0, 0});
    m_ScrollRect->SetNormalizedPosition(m_ScrollRect->Content->AnchorMin());
    // Read back after the moves, so that the next OnScrolled measures its delta from here.
    m_ScrollPosition = m_ScrollRect->NormalizedPosition();
}

float ReuseList::GetPositionAtIndex(int line) const {
    return (defaultCellSize()[Axis()] + spacing()) * line + m_LayoutGroup->Padding().Total(Axis());
}

float ReuseList::GetNormalizedPosition(int index, JumpOffset jumpOffset) const {
    const float cell = defaultCellSize()[Axis()], view = m_ScrollRect->ViewRect()->Size()[Axis()];
    // Less the margin after the lines, which leaves the one before the first.
    const float place = GetPositionAtIndex(index / cellCountPerLine()) - EndMargin();
    const float share = (place - 0.5f * int(jumpOffset) * (view - cell)) / (ContentLength() - view);
    return std::clamp(Axis() == 1 ? 1 - share : share, 0.0f, 1.0f);
}

void ReuseList::SetNormalizedPosition(float position) {
    if (Axis() == 1)
        m_ScrollRect->SetVerticalNormalizedPosition(position);
    else
        m_ScrollRect->SetHorizontalNormalizedPosition(position);
}

// An index past the last cell ends at the clamped end of the list. An immediate jump returns an
// empty Tween, and flips m_bAdd so that the next one misses on the other side.
Tween ReuseList::GotoCell(int index, JumpOffset jumpOffset, bool tween, float speed) {
    if (index < 0 || !m_isInit) return {};
    float target = GetNormalizedPosition(index, jumpOffset);
    if (std::isnan(target)) return {};
    if (scrollReverse()) target = 1 - target;

    if (tween) {
        const auto current = [this] { return m_ScrollRect->NormalizedPosition()[Axis()]; };
        return Tweens::To(
                   this, current, [this](float position) { SetNormalizedPosition(position); }, target, speed)
            .SetSpeedBased();
    }
    // The scroll view reports only a change, so a jump to where the list stands must miss by a hair.
    SetNormalizedPosition(target + (std::exchange(m_bAdd, !m_bAdd) ? m_fTempMoveValue : -m_fTempMoveValue));
    return {};
}

void ReuseList::GotoCellFirst(JumpOffset jumpOffset) {
    const float target = GetNormalizedPosition(0, jumpOffset);
    if (!std::isnan(target)) m_ScrollRect->SetHorizontalNormalizedPosition(scrollReverse() ? 1 - target : target);
}

void ReuseList::GotoLast(float position) { SetNormalizedPosition(scrollReverse() ? 1 - position : position); }

int ReuseList::GetActiveEndIndex() const {
    const auto [first, last] = CalculateCurrentActiveCellRange();
    const float current = m_ScrollRect->HorizontalNormalizedPosition();
    const float pastFirst = current - GetNormalizedPosition(first, JumpOffset::Center);
    return pastFirst < GetNormalizedPosition(last, JumpOffset::Center) - current ? first : last;
}

void ReuseList::CancelDragIfFits() {
    if (ContentLength() <= OwnLength()) ScrollEnable(false);
}

void ReuseList::SetLayoutGroupAnchorMiddle() {
    // Keeps the anchor's group of three and takes its middle member: 8 becomes 8 / 3 * 3 + 1 = 7.
    // m_LayoutGroupAnchor itself is left alone, so the alignment comes back once the content
    // outgrows the list.
    const auto centred = Alignment(int(m_LayoutGroupAnchor) / 3 * 3 + 1);
    m_LayoutGroup->SetChildAlignment(ContentLength() <= OwnLength() ? centred : m_LayoutGroupAnchor);
}
