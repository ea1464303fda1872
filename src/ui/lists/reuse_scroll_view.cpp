/*
 * Shows a list through pooled cells, as a rule only for the lines in view. A reload settles how
 * many cells share a line, then the content's length and line edges, and only then fills the
 * lines, since each step reads the result of the one before. Active cells stay sorted by entry, in
 * step with their nodes, and the layout group's offset follows from the first visible one. The
 * scroll rect and the layout group must have been found before a reload.
 */
#include "ui/lists/reuse_scroll_view.h"

#include "engine/template/clone.h"
#include "foundation/debug.h"

namespace {

/// More lines than any view holds, for cells without a length.
constexpr int CountlessLines = 1 << 16;

// 7 entries at 3 per line give (7 + 2) / 3 = 3 lines, and no entries give 0; `perLine` must be
// above 0.
int CeilingOfQuotient(int count, int perLine) { return (count + perLine - 1) / perLine; }

}  // namespace

void ReuseList::OnCreated() {
    CanvasBehaviour::OnCreated();
    if (m_CellObject && m_CellObject->Parent()) m_CellObject->SetActive(false);
    m_RectTransform = GetRect();
    m_ScrollRect = GetComponent<ScrollRect>();
    // Goes before `PinContent`, which needs the layout group to know whether the list is reversed.
    SetLayoutGroup();
    PinContent();
    m_Scrolling = m_ScrollRect->OnValueChanged.Subscribe([this](Vec2 position) { OnScrolled(position); });
    m_isInit = true;
    // Entries set before this point were only stored, so they are loaded now.
    if (EntryCount() > 0) ReloadData(false, true);
}

void ReuseList::SetLayoutGroup() {
    m_LayoutGroup = m_ScrollRect->Content->GetComponent<LayoutGroup>();
    m_HVLayoutGroup = m_LayoutGroup.As<LineLayoutGroup>();
    m_GridLayoutGroup = m_LayoutGroup.As<CUIGridLayoutGroup>();
    m_LayoutGroupAnchor = m_LayoutGroup->ChildAlignment();
}

void ReuseList::PinContent() {
    const Handle<RectTransform> content = m_ScrollRect->Content;
    // A fitter would shrink the content to the few cells that exist.
    if (const auto fitter = content->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(false);

    Vec2 pivot{0.5f, 0.5f}, min{0, 0}, max{1, 1};
    // The content hangs from the edge where the first entry lies: left in a row, top in a column,
    // the opposite edge when reversed. Growing it then leaves the first lines in place, and with
    // both anchors on one edge its size delta is its length.
    pivot[Axis()] = min[Axis()] = max[Axis()] = Forward() > 0 ? 0 : 1;
    content->SetPivot(pivot);
    content->Place(min, max, {0, 0}, {0, 0});
}

float ReuseList::spacing() const {
    if (m_GridLayoutGroup) return m_GridLayoutGroup->Spacing()[Axis()];
    return m_HVLayoutGroup ? m_HVLayoutGroup->Spacing() : 0;
}

Vec2 ReuseList::defaultCellSize() const {
    if (m_GridLayoutGroup) return m_GridLayoutGroup->CellSize();

    // The template is hidden and so never laid out: its wishes say what a cell will measure.
    Vec2 size = m_CellObject->GetRect()->Size();
    if (const auto wishes = m_CellObject->GetComponent<LayoutElement>()) {
        if (wishes->PreferredWidth() > 0) size.x = wishes->PreferredWidth();
        if (wishes->PreferredHeight() > 0) size.y = wishes->PreferredHeight();
    }
    return size;
}

bool ReuseList::IsEntry(int index) const {
    if (index >= 0 && index < EntryCount()) return true;
    CDebug::LogErrorFormat("CellData Count : {0}, index: {1}", EntryCount(), index);
    return false;
}

// Loading

void ReuseList::ReloadData(bool fillEmpty, bool reset) {
    // A window that has just opened has not been measured yet.
    UpdateCanvasLayouts();
    m_isLoaded = true;
    m_IsResized = false;

    const int formerCountPerLine = cellCountPerLine();
    CalculateCountPerLine();
    if (fillEmpty) AddEmptyEntries(EmptyEntriesNeeded());
    ResizeContent();

    if (reset) Release();
    if (reset || cellCountPerLine() != formerCountPerLine) ReturnCells();
    if (reset) ResetPosition();
    // Adds only the missing cells. Those that survive without `reset` still show their old content
    // until `UpdateCells` binds them again.
    FillCells(true);
    MoveToLast();
    if (!reset) UpdateCells();
}

void ReuseList::LateUpdate() {
    // However often the frame changes size before this runs, the list reloads once.
    if (m_IsResized && m_isLoaded) ReloadData(false, false);
}

void ReuseList::CalculateCountPerLine() {
    const auto fit = [this](int axis) {
        const float gap = m_GridLayoutGroup ? m_GridLayoutGroup->Spacing()[axis] : spacing();
        const float step = defaultCellSize()[axis] + gap;
        // n cells have only n - 1 gaps, so one gap is added to the room: 320 wide with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing the
        // last cell.
        const float room = m_RectTransform->Size()[axis] - m_LayoutGroup->Padding().Total(axis) + gap + 0.001f;
        return step > 0 ? int(std::clamp(room / step, 1.0f, float(CountlessLines))) : CountlessLines;
    };

    // Columns, then rows.
    glm::ivec2 counts{fit(0), fit(1)};
    if (m_GridLayoutGroup) {
        if (m_GridLayoutGroup->Constraint() != GridConstraint::Flexible) {
            const int fixed = m_GridLayoutGroup->Constraint() == GridConstraint::FixedColumnCount ? 0 : 1;
            counts[fixed] = std::max(m_GridLayoutGroup->ConstraintCount(), 1);
            // With 3 fixed columns, 10 entries give 4 rows, however many fit the view; with 3
            // entries or fewer the fitted count stands.
            if (EntryCount() > counts[fixed]) counts[1 - fixed] = CeilingOfQuotient(EntryCount(), counts[fixed]);
        }
        m_GridLayoutGroup->m_CellCountPerLine = counts[int(m_GridLayoutGroup->StartAxis())];
    }
    InitLineCount = counts[Axis()] + 1;
}

int ReuseList::EmptyEntriesNeeded() const {
    // A cell without a length would ask for a countless number of entries, so nothing is filled.
    if (InitLineCount > CountlessLines || cellCountPerLine() == CountlessLines) return 0;

    const int count = EntryCount(), target = InitLineCount * cellCountPerLine();
    // With 5 lines of 3 the target is 15, so 10 entries get 5 more.
    if (count < target) return target - count;
    const int restOfLine = cellCountPerLine() - count % cellCountPerLine();
    return FillLimitCount > 0 ? std::clamp(FillLimitCount - count, 0, restOfLine) : restOfLine;
}

void ReuseList::ResizeContent() {
    MaxLineCount = CeilingOfQuotient(EntryCount(), cellCountPerLine());
    m_CellOffsetData.clear();
    const float gap = spacing();
    float edge = StartMargin();
    for (int line = 0; line < MaxLineCount; ++line) {
        // With a margin of 10, lines of 50 and gaps of 5 the far edges are 60, 115 and 170; the
        // first line has no gap before it.
        edge += GetCellSize(line) + (line > 0 ? gap : 0);
        m_CellOffsetData.push_back(edge);
    }

    Vec2 size = m_ScrollRect->Content->SizeDelta();
    // A column whose frame fits it is only as long as its lines, or the frame could never shrink again; the frame
    // takes that length at once, so that the cells and any jump to one are laid out in the view as it will stand.
    const bool fitted = Axis() == 1 && GetComponent<ScrollFit>();
    size[Axis()] = std::max(edge + EndMargin(), fitted ? 0 : OwnLength());
    m_ScrollRect->Content->SetSizeDelta(size);
    if (fitted) {
        UpdateCanvasLayouts();
        // The layout update may have reported the frame's new size; left set, the flag would make
        // `LateUpdate` reload for a change already dealt with here.
        m_IsResized = false;
    }
    if (!scrollReverse()) return;
    // Reversed edges are counted back from the full length, so it must be final by now: in a
    // content of 200, 60 becomes -140.
    for (float& offset : m_CellOffsetData) offset -= size[Axis()];
}

void ReuseList::AddSizeDelta(Vec2 size) {
    Vec2 grown = m_ScrollRect->Content->SizeDelta();
    // The line edges stay as they are, and the next `ResizeContent` works the length out anew.
    grown[Axis()] += size[Axis()] + spacing();
    m_ScrollRect->Content->SetSizeDelta(grown);
}

void ReuseList::KeepAfterLastLine(const Handle<Node>& node) {
    if (!node || !node->IsActive() || scrollReverse()) return;
    const auto rect = node->GetRect();
    const int axis = Axis();
    const float start = (m_CellOffsetData.empty() ? StartMargin() : m_CellOffsetData.back() + spacing());
    // Along the axis from the content's leading edge: rightwards in a row, downwards in a column.
    Vec2 anchor{0.5f, 0.5f};
    anchor[axis] = axis == 0 ? 0.0f : 1.0f;
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(anchor);
    Vec2 position{0, 0};
    // Anchored positions grow upwards, so a start of 175 in a column is -175.
    position[axis] = axis == 0 ? start : -start;
    rect->SetAnchoredPosition(position);

    const float needed = start + rect->Size()[axis] + EndMargin();
    // This only ever lengthens the content; `ResizeContent` is what shortens it again.
    if (ContentLength() >= needed) return;
    Vec2 size = m_ScrollRect->Content->SizeDelta();
    size[axis] = needed;
    m_ScrollRect->Content->SetSizeDelta(size);
}

// The cells

Handle<ReuseCell> ReuseList::ActiveFirstCell() const {
    // An active cell may still be hidden, by itself or by `SetActiveCells`, and is passed over.
    const auto found = std::ranges::find_if(m_ActiveCellList, [](const auto& cell) { return cell->Active(); });
    return found == m_ActiveCellList.end() ? nullptr : *found;
}

Handle<ReuseCell> ReuseList::ActiveLastCell() const {
    const auto found = std::find_if(m_ActiveCellList.rbegin(), m_ActiveCellList.rend(),
                                    [](const auto& cell) { return cell->Active(); });
    return found == m_ActiveCellList.rend() ? nullptr : *found;
}

Handle<ReuseCell> ReuseList::FindCell(int dataIndex) const {
    const auto found = std::ranges::find(m_ActiveCellList, dataIndex, [](const auto& cell) { return cell->DataIndex; });
    return found == m_ActiveCellList.end() ? nullptr : *found;
}

void ReuseList::FillCells(bool reload) {
    // Without `reload` this acts only on a list that has no cells at all.
    if (EntryCount() == 0 || (!reload && !m_ActiveCellList.empty())) return;

    const auto [first, last] = m_IsFillAll ? std::pair(0, MaxLineCount - 1) : CalculateCurrentActiveCellRange();
    for (int line = first; line <= last; ++line) AddCellsAtLine(line);
}

bool ReuseList::AddCellsAtLine(int line) {
    if (line < 0 || line >= MaxLineCount) return false;

    bool added = false;
    for (int place = 0; place < cellCountPerLine(); ++place) added |= AddCell(line * cellCountPerLine() + place, line);
    if (!added) return false;
    // The new line may now be the first, so the offset is set before the layout is rebuilt with
    // it.
    SetPadder();
    RebuildLayoutNow(m_LayoutGroup->GetRect());
    return true;
}

bool ReuseList::AddCell(int dataIndex, int line) {
    if (dataIndex >= EntryCount() || FindCell(dataIndex)) return false;

    const Handle<ReuseCell> cell = GetEmptyCell();
    cell->DataIndex = dataIndex;
    cell->LineIndex = line;

    // The list and the nodes are both kept in entry order, as the layout places children in the
    // order of their nodes.
    const auto next =
        std::ranges::find_if(m_ActiveCellList, [&](const auto& other) { return other->DataIndex > dataIndex; });
    // Moving the cell to the end first makes the neighbour's index right for the insertion. From
    // 1, with the neighbour at 4, the neighbour slips to 3 and the cell takes 3; going straight to
    // 4 would put it behind.
    cell->GetNode()->SetAsLastSibling();
    if (next != m_ActiveCellList.end())
        cell->GetNode()->SetSiblingIndex(next == m_ActiveCellList.begin() ? IgnoreSiblingIndex()
                                                                          : (*next)->GetNode()->SiblingIndex());
    m_ActiveCellList.insert(next, cell);

    // Shown before it is bound, so that a cell that hides itself for an empty entry stays hidden.
    cell->SetActive(true);
    Bind(*cell);
    return true;
}

Handle<ReuseCell> ReuseList::GetEmptyCell() {
    if (!m_RecyclableCellList.empty()) {
        const Handle<ReuseCell> pooled = m_RecyclableCellList.front();
        m_RecyclableCellList.pop_front();
        return pooled;
    }
    return CreateEmptyCell();
}

Handle<ReuseCell> ReuseList::CreateEmptyCell() {
    const Handle<ReuseCell> cell = Clone(m_CellObject, m_ScrollRect->Content->GetNode())->GetComponent<ReuseCell>();
    // Runs once per cell, as pooled cells keep their callbacks.
    SetUpCell(cell);
    m_TotalCellList.push_back(cell);
    return cell;
}

void ReuseList::ReturnRecyclableCell(Handle<ReuseCell> cell) {
    // A cell that isn't active is left alone, so none enters the pool twice. The handle is a copy
    // because callers pass an element of the very list that shrinks here.
    if (!std::erase(m_ActiveCellList, cell)) return;
    cell->DataIndex = cell->LineIndex = -1;
    m_RecyclableCellList.push_back(cell);
    cell->SetActive(false);
}

void ReuseList::ReturnRecyclableLine(int line) {
    // Backwards, since each return removes an element.
    for (size_t i = m_ActiveCellList.size(); i-- > 0;)
        if (m_ActiveCellList.at(i)->LineIndex == line) ReturnRecyclableCell(m_ActiveCellList.at(i));
    SetPadder();
}

void ReuseList::ReturnCells() {
    while (!m_ActiveCellList.empty()) ReturnRecyclableCell(m_ActiveCellList.back());
}

void ReuseList::SetPadder() {
    const Handle<ReuseCell> first = ActiveFirstCell();
    Vec2 offset{0, 0};
    if (first) offset[Axis()] = (defaultCellSize()[Axis()] + spacing()) * first->LineIndex;
    m_LayoutGroup.As<MovableLayout>()->SetOffset(scrollReverse() ? -offset : offset);
}

void ReuseList::UpdateCells() {
    // A copy, as returning a cell changes the list; entries may have become fewer since the cells
    // were bound.
    const std::vector cells = m_ActiveCellList;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        if ((*cell)->DataIndex >= EntryCount())
            ReturnRecyclableCell(*cell);
        else if ((*cell)->DataIndex >= 0)
            Bind(**cell);
    }
    // A cell may hide itself for an empty entry. Only such cells go: in a grid, the entries that share their line stay.
    if (m_ActiveCellList.size() >= 2)
        while (!m_ActiveCellList.empty() && !m_ActiveCellList.back()->Active())
            ReturnRecyclableCell(m_ActiveCellList.back());
    // Before `OnCreated` there is no layout group to shift.
    if (m_isInit) SetPadder();
}

void ReuseList::UpdateCellsSelection() {
    for (const auto& cell : GetActiveScrollCells<IReuseCellSelect>()) cell->UpdateSelection();
}

void ReuseList::StopLongPress() {
    // The cell ends its hold on pointer-up, so an empty event does for the release.
    for (const auto& cell : GetActiveScrollCells<IReuseCellPress>()) cell->OnPointerUp({});
}

void ReuseList::SetActiveCells(bool active) {
    for (const auto& cell : GetActiveScrollCells<ReuseCell>()) cell->SetActive(active);
}

void ReuseList::Release() {
    // Pooled cells are included, as they may still hold what they borrowed.
    for (const auto& cell : std::vector(m_TotalCellList)) cell->Release();
}

void ReuseList::Clear() {
    // Keeps a resize from reloading the list; the entries themselves are not dropped.
    m_isLoaded = false;
    ReturnCells();
}
