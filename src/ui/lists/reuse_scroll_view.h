#pragma once

#include <deque>

#include "base/pointers.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/layout_groups.h"
#include "ui/lists/reuse_cell.h"

/// All of `CUIReuseScrollView` that doesn't depend on the type of the entries.
///
/// Cells stand in lines: rows in a vertical list, columns in a horizontal one. The content is as long as all lines, but
/// only those in view have cells, which the layout group's offset moves to their true place. Edges are distances along
/// the scroll axis, growing from the first entry toward the last.
class ReuseList : public CanvasBehaviour, public ICellControl, public IUIRelease {
public:
    /// Cells side by side on one line of a grid; 1 outside a grid.
    int CountPerLine() const { return cellCountPerLine(); }
    /// Every cell is a copy of this. Outside a grid it needs a fixed length along the scroll axis.
    Handle<Node> m_CellObject;
    /// Called with the last line whenever the view reaches beyond it.
    std::function<void(int line)> OnPullLastCellAction;

    virtual void Init() {}
    void Release() override;

    /// Pools the cells, and ignores scrolling until the next `SetData`.
    void Clear();
    void ReturnCells();
    /// Makes the cells of any visible line that has none.
    void RefreshCells() { FillCells(true); }
    /// Draws the cells again, after entries have changed in place.
    void UpdateCells();
    void UpdateCellsSelection();
    void SetActiveCells(bool active);
    void StopLongPress();

    void ResetPosition();
    Tween GotoCell(int index, JumpOffset jumpOffset = JumpOffset::Center, bool tween = false, float speed = 1) override;
    /// For a horizontal list.
    void GotoCellFirst(JumpOffset jumpOffset = JumpOffset::Center);
    /// Sets the normalised position at once; 0 is the end of a vertical list.
    void GotoLast(float position = 0);
    /// Of the first and the last line in view, the one nearer the middle. For a horizontal strip of banners.
    int GetActiveEndIndex() const;

    void ScrollEnable(bool enabled) { m_ScrollRect->SetEnabled(enabled); }
    void CancelDragIfFits();
    /// Centres the cells if they all fit.
    void SetLayoutGroupAnchorMiddle();
    /// The layout of the cells, whose padding keeps room before the first line and after the last.
    Handle<LayoutGroup> ContentLayoutGroup() const { return m_LayoutGroup; }

    Handle<Node> ScrollViewObject() const override { return GetNode(); }
    int GetIndexByName(std::string_view name) const override { return IndexOfName(m_ActiveCellList, name); }

    /// 0 for a vertical list, 1 for a horizontal one.
    int scrollDirection() const { return 1 - Axis(); }
    float spacing() const;
    Vec2 defaultCellSize() const;

protected:
    void OnCreated() override;
    void OnRectChanged() override { m_IsResized = true; }

    void ReloadData(bool fillEmpty, bool reset);
    void CalculateCountPerLine();
    void ResizeContent();
    /// Lengthens the content by one more line of that size.
    void AddSizeDelta(Vec2 size);
    /// Keeps a child of the content that stands outside its layout after the last line, and the content long enough
    /// to hold it. Call it whenever the lines may have moved: once a frame does.
    void KeepAfterLastLine(const Handle<Node>& node);
    void LateUpdate() override;

    virtual float GetCellSize([[maybe_unused]] int index) const { return defaultCellSize()[Axis()]; }
    /// That of the cell's entry; the default length for no cell. A list that overrides one of the two says
    /// `using ReuseList::GetCellSize;`.
    virtual float GetCellSize(const Handle<ReuseCell>& cell) const;
    /// How many fixed children, such as a header, stand before the cells.
    virtual int IgnoreSiblingIndex() const { return 0; }

    int cellCountPerLine() const { return m_GridLayoutGroup ? m_GridLayoutGroup->m_CellCountPerLine : 1; }
    bool scrollReverse() const { return m_HVLayoutGroup && m_HVLayoutGroup->ReverseArrangement(); }

    Handle<ReuseCell> ActiveFirstCell() const;
    Handle<ReuseCell> ActiveLastCell() const;
    Handle<ReuseCell> FindCell(int dataIndex) const;

    template <class View>
    std::vector<Handle<View>> GetActiveScrollCells() const {
        std::vector<Handle<View>> views;
        for (const Handle<ReuseCell>& cell : m_ActiveCellList)
            if (const Handle<View> view = cell.template As<View>()) views.push_back(view);
        return views;
    }

    /// Every line gets its cells at once, and nothing is recycled.
    bool m_IsFillAll = false;
    /// Filling with empty entries stops at this many; 0 is no limit.
    int FillLimitCount = 0;
    /// Added to the edges of the view.
    float HeadOffset = 0;
    float TailOffset = 0;

    /// The list's own frame: its length along the scroll axis is the view the cells fill.
    Handle<RectTransform> m_RectTransform;
    Handle<ScrollRect> m_ScrollRect;
    Handle<CUIGridLayoutGroup> m_GridLayoutGroup;
    Vec2 m_ScrollPosition{0, 0};
    /// The far edge of each line.
    std::vector<float> m_CellOffsetData;
    std::vector<Handle<ReuseCell>> m_TotalCellList;
    /// In display order.
    std::vector<Handle<ReuseCell>> m_ActiveCellList;
    std::deque<Handle<ReuseCell>> m_RecyclableCellList;

private:
    template <class T>
    friend class CUIReuseScrollView;

    virtual int EntryCount() const = 0;
    virtual void AddEmptyEntries(int count) = 0;
    virtual void SetUpCell(Handle<ReuseCell> cell) = 0;
    virtual void Bind(ReuseCell& cell) = 0;

    void SetLayoutGroup();
    void PinContent();
    int EmptyEntriesNeeded() const;
    bool IsEntry(int index) const;

    /// 0 for x, 1 for y.
    int Axis() const { return m_ScrollRect->Vertical ? 1 : 0; }
    /// 1 when later entries lie toward growing x or y, else -1.
    float Forward() const { return (Axis() == 0) != scrollReverse() ? 1 : -1; }
    float OwnLength() const { return m_RectTransform->Size()[Axis()]; }
    float ContentLength() const { return m_ScrollRect->Content->Size()[Axis()]; }
    float StartMargin() const;
    float EndMargin() const { return m_LayoutGroup->Padding().Total(Axis()) - StartMargin(); }

    float ActiveHeadEdge() const { return ViewStart() + HeadOffset; }
    float ActiveTailEdge() const { return ViewStart() + OwnLength() + TailOffset; }
    float ViewStart() const;
    float CellsHeadEdge() const;
    float CellsTailEdge() const;
    std::pair<float, float> EdgesOf(const ReuseCell& cell) const;
    int GetCellViewIndexAtPosition(float position) const;
    std::pair<int, int> CalculateCurrentActiveCellRange() const;
    /// Where a line starts, as though the list had margins only before it.
    float GetPositionAtIndex(int line) const;
    float GetNormalizedPosition(int index, JumpOffset jumpOffset) const;
    void SetNormalizedPosition(float position);

    void OnScrolled(Vec2 position);
    void ReuseCells(Vec2 delta);
    void MoveToFirst();
    void MoveToLast();
    void FillCells(bool reload);
    bool AddCellsAtLine(int line);
    bool AddCell(int dataIndex, int line);
    Handle<ReuseCell> GetEmptyCell();
    Handle<ReuseCell> CreateEmptyCell();
    void ReturnRecyclableCell(Handle<ReuseCell> cell);
    void ReturnRecyclableLine(int line);
    void SetPadder();

    bool m_isInit = false;
    bool m_isLoaded = false;
    bool m_IsResized = false;
    /// Which way the next jump is nudged, and by how much.
    bool m_bAdd = false;
    float m_fTempMoveValue = 0.00001f;
    int MaxLineCount = 0;
    /// The lines that fill the view, and one more.
    int InitLineCount = 0;
    Handle<LayoutGroup> m_LayoutGroup;
    Handle<LineLayoutGroup> m_HVLayoutGroup;
    Alignment m_LayoutGroupAnchor = Alignment::UpperLeft;
    Subscription m_Scrolling;

    REFLECT(ReuseList, m_CellObject, m_IsFillAll, FillLimitCount)
};

/// A scrolling list of `T` that has only as many cells as the view needs. Derive a class with a `REFLECT` line for each
/// list, and put it on a `ReuseColumn`, `ReuseRow` or `ReuseGrid` template (see docs/templates.md).
template <class T>
class CUIReuseScrollView : public ReuseList {
public:
    using Entries = Shared<std::vector<T>>;

    void SetData(std::vector<T> entries, bool fillEmpty = false, bool reset = true) {
        SetData(MakeShared<std::vector<T>>(std::move(entries)), fillEmpty, reset);
    }

    /// Shares the caller's list; `fillEmpty` appends default entries to it, to fill the view and the last line.
    /// Without `reset` the scroll position stays. Does nothing while the list is not shown.
    virtual void SetData(Entries entries, bool fillEmpty = false, bool reset = true) {
        if (!entries || !GetNode()->IsActiveInTree()) return;
        m_CellData = std::move(entries);
        if (m_isInit) ReloadData(fillEmpty, reset);
    }

    /// Never null.
    const Entries& CellData() const { return m_CellData; }

    std::function<void(const T&)> OnClickAction;

protected:
    /// Runs once for each new cell. An override calls this, and attaches its own callbacks.
    virtual void InitializeCell(Handle<CUIReuseCell<T>> cell) {
        cell->Initialize();
        cell->OnClickAction = Guard([this](int index) {
            if (const auto action = OnClickAction; IsEntry(index) && action) action(T(m_CellData->at(index)));
        });
    }

    Entries m_CellData = MakeShared<std::vector<T>>();

private:
    int EntryCount() const final { return int(m_CellData->size()); }
    void AddEmptyEntries(int count) final { m_CellData->resize(m_CellData->size() + count); }
    void SetUpCell(Handle<ReuseCell> cell) final { InitializeCell(&dynamic_cast<CUIReuseCell<T>&>(*cell)); }
    void Bind(ReuseCell& cell) final {
        static_cast<CUIReuseCell<T>&>(cell).UpdateContent(m_CellData->at(cell.DataIndex));
    }
};
