#pragma once

#include <functional>

#include "engine/ui/layout_groups.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/small_list.h"

class CUIEnhancedScroller;

class CUIEnhancedScrollerCellView : public CanvasBehaviour {
public:
    virtual void RefreshCellView() {}

    /// Views with the same identifier can stand in for each other.
    std::string m_strCellIdentifier;
    int m_nCellIndex = 0;
    int m_nDataIndex = 0;
    bool m_bActive = false;

    REFLECT(CUIEnhancedScrollerCellView, m_strCellIdentifier)
};

/// Where a scroller's cells come from. A component implements it.
class IUIEnhancedScrollerDelegate {
public:
    virtual ~IUIEnhancedScrollerDelegate() = default;

    virtual int GetNumberOfCells(CUIEnhancedScroller& scroller) = 0;
    virtual float GetCellViewSize(CUIEnhancedScroller& scroller, int dataIndex) = 0;
    /// Takes a view from `scroller.GetCellView`, and fills it.
    virtual Handle<CUIEnhancedScrollerCellView> GetCellView(CUIEnhancedScroller& scroller, int dataIndex,
                                                            int cellIndex) = 0;
};

/// A recycling scroller for cells of different lengths, which can loop, snap and jump. It sits beside a `ScrollRect`.
///
/// A cell index counts along what is laid out, which in a loop is several copies of the data. Positions are distances
/// from the content's top or left edge.
class CUIEnhancedScroller : public CanvasBehaviour, public DragHandler {
public:
    using CellView = Handle<CUIEnhancedScrollerCellView>;
    using CUICellViewVisibilityChangedDelegate = Event<CellView>;
    using CUICellViewWillRecycleDelegate = Event<CellView>;
    using CUICellViewInstantiatedDelegate = Event<CellView>;
    using CUICellViewReusedDelegate = Event<CellView>;
    /// The normalised position and the scroll position.
    using CUIScrollerScrolledDelegate = Event<Vec2, float>;
    /// The cell index, the data index and the view, if it has one.
    using CUIScrollerSnappedDelegate = Event<int, int, CellView>;
    using CUIScrollerScrollingChangedDelegate = Event<bool>;
    using CUIScrollerTweeningChangedDelegate = Event<bool>;
    /// One move of more than 500 units, as around the loop; gets the difference.
    using CUIScrollerNormalizePositionChangedDelegate = Event<float>;

    REFLECT_NESTED_ENUM(SCROLL_DIRECTION, int, VERTICAL, HORIZONTAL)
    REFLECT_NESTED_ENUM(SCROLLBAR_VISIBILITY, int, OnlyIfNeeded, Always, Never)
    REFLECT_NESTED_ENUM(TweenType, int, immediate, linear, spring, easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic,
                        easeOutCubic, easeInOutCubic, easeInQuart, easeOutQuart, easeInOutQuart, easeInQuint,
                        easeOutQuint, easeInOutQuint, easeInSine, easeOutSine, easeInOutSine, easeInExpo, easeOutExpo,
                        easeInOutExpo, easeInCirc, easeOutCirc, easeInOutCirc, easeInBounce, easeOutBounce,
                        easeInOutBounce, easeInBack, easeOutBack, easeInOutBack, easeInElastic, easeOutElastic,
                        easeInOutElastic)
    enum class CELLVIEW_POSITION { BEFORE, AFTER };
    enum class LOOP_JUMP_DIRECTION { CLOSEST, UP, DOWN };

    struct Jump {
        /// The point `CellOffset` of the cell comes to the point `ScrollerOffset` of the view; both are fractions.
        float ScrollerOffset = 0;
        float CellOffset = 0;
        bool UseSpacing = true;
        TweenType Curve = TweenType::immediate;
        float Seconds = 0;
        std::function<void()> OnComplete;
        LOOP_JUMP_DIRECTION Direction = LOOP_JUMP_DIRECTION::CLOSEST;
    };

    Handle<IUIEnhancedScrollerDelegate> Delegate() const { return m_Delegate; }
    /// The next frame reloads.
    void SetDelegate(Handle<IUIEnhancedScrollerDelegate> source);
    int NumberOfCells();

    /// `position` is a fraction of the scroll size.
    void ReloadData(float position = 0);
    /// Sets the gap between cells and reloads where the list stands.
    void UpdateSpacing(float spacing);
    /// The same, but the views stay and are asked to redraw.
    void RefalshData(float position = 0);
    void RefreshActiveCellViews();
    void JumpToDataIndex(int dataIndex, Jump jump);
    void Snap();

    float ScrollPosition() const { return m_fScrollPosition; }
    /// Moves the content there, wrapped around the loop or kept within the cells.
    void ScrollTo(float position);
    /// Only stores it.
    void SetScrollPosition(float position) { m_fScrollPosition = position; }
    /// 0 also for a list with nothing to scroll, which may still stand at the near edge of its last cell.
    float NormalizedScrollPosition() const {
        const float size = ScrollSize();
        return m_fScrollPosition > 0 && size > 0 ? m_fScrollPosition / size : 0;
    }
    float ScrollSize() const { return std::max(m_Container->Size()[Axis()] - ScrollRectSize(), 0.0f); }
    float ScrollRectSize() const { return GetRect()->Size()[Axis()]; }
    void SetViewPortSize(float size) { m_ScrollRect->ViewRect()->SetSize(RectAxis(Axis()), size); }
    void SetDefaultViewPortSize() { SetViewPortSize(ScrollRectSize()); }

    bool Loop() const { return m_bLoop; }
    void SetLoop(bool loop);
    void ToggleLoop() { SetLoop(!m_bLoop); }
    SCROLLBAR_VISIBILITY ScrollbarVisibility() const { return m_eScrollbarVisibility; }
    void SetScrollbarVisibility(SCROLLBAR_VISIBILITY visibility);
    float LookAheadBefore() const { return m_fLookAheadBefore; }
    float LookAheadAfter() const { return m_fLookAheadAfter; }
    void SetLookAheadBefore(float length) { m_fLookAheadBefore = std::abs(length); }
    void SetLookAheadAfter(float length) { m_fLookAheadAfter = std::abs(length); }

    Vec2& Velocity() { return m_ScrollRect->Velocity; }
    float LinearVelocity() const { return m_ScrollRect->Velocity[Axis()]; }
    void SetLinearVelocity(float velocity);
    bool IsScrolling() const { return m_IsScrolling; }
    bool IsTweening() const { return m_IsTweening; }

    int StartCellViewIndex() const { return m_nActiveCellViewsStartIndex; }
    int EndCellViewIndex() const { return m_nActiveCellViewsEndIndex; }
    int StartDataIndex() { return DataIndexOf(StartCellViewIndex()); }
    int EndDataIndex() { return DataIndexOf(EndCellViewIndex()); }

    float GetScrollPositionForCellViewIndex(int cellIndex, CELLVIEW_POSITION edge);
    float GetScrollPositionForDataIndex(int dataIndex, CELLVIEW_POSITION edge);
    int GetCellViewIndexAtPosition(float position) const;

    /// A parked view with the template's identifier, or else a new copy of the template.
    CellView GetCellView(CellView cellTemplate);
    void RecycleCell(CellView view);
    CellView GetCellViewAtDataIndex(int index) const {
        return FindView(&CUIEnhancedScrollerCellView::m_nDataIndex, index);
    }
    CellView GetCellViewAtCellIndex(int index) const {
        return FindView(&CUIEnhancedScrollerCellView::m_nCellIndex, index);
    }
    CellView GetCellViewAtActiveIndex(int index) const;
    const CUISmallList<CellView>& GetActiveCellViews() const { return m_ActiveCellViews; }
    const CUISmallList<CellView>& GetRecycledCellViews() const { return m_RecycledCellViews; }

    /// The position at `t` (0 at the start, 1 at the end) of a jump from `start` to `end` along a curve.
    static float EaseValue(TweenType type, float start, float end, float t);

    /// These destroy the views.
    void ClearAll();
    void ClearActive() { DestroyViews(m_ActiveCellViews); }
    void ClearRecycled() { DestroyViews(m_RecycledCellViews); }

    void OnBeginDrag(const PointerEvent&) override;
    void OnEndDrag(const PointerEvent&) override;

    CUICellViewVisibilityChangedDelegate m_CUICellViewVisibilityChanged;
    CUICellViewWillRecycleDelegate m_CUICellViewWillRecycle;
    CUICellViewInstantiatedDelegate m_CUISellViewInstantiated;
    CUICellViewReusedDelegate m_CUICellViewReused;
    CUIScrollerScrolledDelegate m_CUIScrollerScrolled;
    CUIScrollerSnappedDelegate m_CUIScrollerSnapped;
    CUIScrollerScrollingChangedDelegate m_CUIScrollerScrollingChanged;
    CUIScrollerTweeningChangedDelegate m_CUIScrollerTweeningChanged;
    CUIScrollerNormalizePositionChangedDelegate m_CUIScrollerNormalizePositionChanged;
    Event<> m_BeginDragAction;
    Event<> m_EndDragAction;

    SCROLL_DIRECTION m_eScrollDirection = SCROLL_DIRECTION::VERTICAL;
    float m_fSpacing = 0;
    Margins m_Padding;
    bool m_bLoopWhileDragging = true;
    /// 0 is no limit.
    float m_fMaxVelocity = 0;

    bool m_bSnapping = false;
    bool m_bSnapWhileDragging = false;
    /// A fling slower than this snaps.
    float m_fSnapVelocityThreshold = 0;
    /// The cell at this fraction of the view is the one that snaps.
    float m_fSnapWatchOffset = 0;
    float m_fSnapJumpToOffset = 0;
    float m_fSnapCellCenterOffset = 0;
    bool m_fSnapUseCellSpacing = false;
    TweenType m_eSnapTweenType = TweenType::immediate;
    float m_fSnapTweenTime = 0;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class LIST_POSITION { FIRST, LAST };

    void Update() override;
    void LateUpdate() override;

    int Axis() const { return m_eScrollDirection == SCROLL_DIRECTION::VERTICAL ? 1 : 0; }
    int DataIndexOf(int cellIndex);
    float NearEdge(int cellIndex) { return GetScrollPositionForCellViewIndex(cellIndex, CELLVIEW_POSITION::BEFORE); }
    float WithinCells(float position);
    CellView FindView(int CUIEnhancedScrollerCellView::* index, int wanted) const;
    static void DestroyViews(CUISmallList<CellView>& views);

    void CreateContainer();
    void Measure();
    void Resize(bool keepPosition);
    void PlaceContent(float position);
    void MoveScrollRect(float fraction);
    void OnScrolled(Vec2 normalized);
    std::pair<int, int> LiveRange() const;
    void RefreshActive();
    void ResetVisibleCellViews();
    void AddCellView(int cellIndex, LIST_POSITION position);
    void SetMinLength(Handle<LayoutElement> element, float length) const;
    void SetPadders();

    float LoopJumpTarget(int dataIndex, float base, const Jump& jump);
    Routine TweenPosition(Jump jump, float start, float end);
    void SnapJumpComplete();

    bool m_bLoop = false;
    SCROLLBAR_VISIBILITY m_eScrollbarVisibility = SCROLLBAR_VISIBILITY::OnlyIfNeeded;
    float m_fLookAheadBefore = 0;
    float m_fLookAheadAfter = 0;
    /// These stand in for the cells before and after the live ones.
    Handle<LayoutElement> m_FirstPadder;
    Handle<LayoutElement> m_LastPadder;
    Handle<RectTransform> m_RecycledCellViewContainer;

    Handle<IUIEnhancedScrollerDelegate> m_Delegate;
    Handle<ScrollRect> m_ScrollRect;
    Handle<RectTransform> m_Container;
    Handle<LineLayoutGroup> m_LayoutGroup;
    Subscription m_Scrolling;

    CUISmallList<CellView> m_ActiveCellViews;
    CUISmallList<CellView> m_RecycledCellViews;
    /// Each cell's length with the spacing before it, and the running sums of those.
    CUISmallList<float> m_CellViewSizeArray;
    CUISmallList<float> m_CellViewOffsetArray;
    int m_nActiveCellViewsStartIndex = 0;
    int m_nActiveCellViewsEndIndex = 0;
    float m_fScrollPosition = 0;

    /// The middle copy of the data, to which a loop keeps returning.
    int m_nLoopFirstCellIndex = 0;
    int m_nLoopLastCellIndex = 0;
    float m_fLoopFirstScrollPosition = 0;
    float m_fLoopLastScrollPosition = 0;
    float m_fLoopFirstJumpTrigger = 0;
    float m_fLoopLastJumpTrigger = 0;
    float m_fSingleLoopGroupSize = 0;

    bool m_bReloadData = false;
    /// The gap has changed since the last frame.
    bool m_bUpdateSpacing = false;
    bool m_bInitialized = false;
    float m_fLastScrollRectSize = 0;
    bool m_bLastLoop = false;
    SCROLLBAR_VISIBILITY m_eLastScrollbarVisibility = SCROLLBAR_VISIBILITY::OnlyIfNeeded;
    /// How far the running tween has got, in seconds.
    float m_fTweenTimeLeft = 0;
    /// Where the last snap landed.
    int m_nSnapCellViewIndex = 0;
    int m_nSnapDataIndex = 0;
    bool m_bSnapJumping = false;
    bool m_bSnapInertia = false;
    bool m_bSnapBeforeDrag = false;
    bool m_bLoopBeforeDrag = false;
    bool m_IsScrolling = false;
    bool m_IsTweening = false;

    REFLECT(CUIEnhancedScroller, m_eScrollDirection, m_fSpacing, m_Padding, m_bLoopWhileDragging, m_fMaxVelocity,
            m_bLoop, m_eScrollbarVisibility, Optional(m_FirstPadder), Optional(m_LastPadder),
            Optional(m_RecycledCellViewContainer), m_bSnapping, m_fSnapVelocityThreshold, m_fSnapWatchOffset,
            m_fSnapJumpToOffset, m_fSnapCellCenterOffset, m_fSnapUseCellSpacing, m_eSnapTweenType, m_fSnapTweenTime,
            m_bSnapWhileDragging)
};
