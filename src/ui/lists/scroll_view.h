#pragma once

#include <functional>

#include "base/pointers.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/scroll_rect.h"

class CUIContentSizeFitter;

/// One record of a `CUIScrollView`.
class IScrollViewData {
public:
    virtual ~IScrollViewData() = default;
    virtual std::string GetName() const { return {}; }

    int Index = 0;
};

class CUIScrollViewItem : public CanvasBehaviour {
public:
    /// Derived items extend it; the item's rectangle is taken here, once.
    void OnCreated() override;
    virtual void SetActive(bool active) { GetNode()->SetActive(active); }
    virtual void UpdateSlot(Shared<IScrollViewData>) {}
    virtual void Release() {}
    virtual void SetSelect([[maybe_unused]] bool selected, [[maybe_unused]] int subIndex) {}
    /// This item has just been copied from that one.
    virtual void CreateSlot(Handle<CUIScrollViewItem>) {}
    virtual void SetLock([[maybe_unused]] int subIndex) {}

    int Index() const { return m_nSlotIndex; }
    /// Also draws that record.
    void SetIndex(int index);
    /// Without a record the item keeps what it shows.
    void UpdateData();
    Shared<IScrollViewData> GetData() const { return m_GetDataFunc ? m_GetDataFunc(m_nSlotIndex) : nullptr; }
    void SetUpdateCallBack(std::function<Shared<IScrollViewData>(int)> getData) { m_GetDataFunc = std::move(getData); }

    Vec2 GetSize() const { return RectOnce()->Size(); }
    float GetSize(RectAxis axis) const { return GetSize()[int(axis)]; }
    void SetSize(float length, RectAxis axis);

private:
    RectTransform* RectOnce() const;

    mutable Handle<RectTransform> m_RectTransform;
    int m_nSlotIndex = 0;
    /// Set once the creation step has run.
    bool m_bInitialized = false;
    std::function<Shared<IScrollViewData>(int)> m_GetDataFunc;

    REFLECT(CUIScrollViewItem)
};

/// A list over the items that its template has. Recycling, it moves an item that leaves the view to the other end, and
/// two spacers stand in for the rest; otherwise it copies the first item until every record has one.
/// New lists use `CUIReuseScrollView`.
class CUIScrollView : public ScrollRect {
public:
    /// The owner fills these and calls `UpdateAllSlotItem`.
    std::vector<Shared<IScrollViewData>>& GetDatas() { return m_Datas; }
    Shared<IScrollViewData> GetData(int index) const;
    const std::vector<Handle<CUIScrollViewItem>>& GetScrollItems() const { return m_Items; }

    /// Redraws from the start of the list.
    void UpdateAllSlotItem();
    void SetScrollFromItemIndex(int index);
    void Release();

    float GetMaxContentSize() const;
    float GetItemStartPos(int index) const;
    /// The spacers' lengths along the axis; 0 for a hidden spacer. With `m_bMultiSize` the top one counts one item.
    float GetTopSize() const;
    float GetBottomSize() const;
    /// Whether all of it is in view; for a vertical list.
    bool IsVisibleItem(int index) const;

protected:
    void OnCreated() override;

private:
    int Axis() const { return int(m_eAxis); }
    float Spacing() const { return m_LayoutGroup ? m_LayoutGroup->Spacing() : 0; }
    Margins Padding() const { return m_LayoutGroup ? m_LayoutGroup->Padding() : Margins(); }
    float ItemLength() const;
    /// How far the view's start lies from the content's.
    float Scrolled() const { return Vertical ? Content->AnchoredPosition().y : -Content->AnchoredPosition().x; }

    void InitializeItems();
    /// How many items each spacer stands for; without recycling, none.
    void SetTopSize(int count);
    void SetBottomSize(int count);
    void SetSpacerLength(const Handle<RectTransform>& spacer, int count);
    void FollowView();
    void SlotMoveBottom();
    void SlotMoveTop();

    bool m_bRecycle = true;
    /// An item's length when recycling.
    float m_fSlotSize = 0;
    /// The top spacer counts as one item long, whatever its size.
    bool m_bMultiSize = false;
    Handle<RectTransform> m_TopRect;
    Handle<RectTransform> m_BottomRect;
    /// In display order.
    std::vector<Handle<CUIScrollViewItem>> m_Items;

    std::vector<Shared<IScrollViewData>> m_Datas;
    Handle<LineLayoutGroup> m_LayoutGroup;
    /// How many items the spacers stand for.
    int m_nTopItemCount = 0;
    int m_nBottomItemCount = 0;
    Subscription m_Scrolling;

    RectAxis m_eAxis = RectAxis::Vertical;
    /// The scroll position along the axis when the view last followed it, and the one it follows now.
    float m_fPrevScrollValue = 1;
    float m_fValueChanged = 1;
    /// The layout group's margins before the first item and after the last, along the axis.
    float m_fPaddingStartSize = 0;
    float m_fPaddingEndSize = 0;
    Handle<CUIContentSizeFitter> m_ContentSizeFitter;
    /// The item that `SetScrollFromItemIndex` last brought into view, and the content's length then.
    int m_nMoveIndex = 0;
    float m_fMaxContentSize = 0;

    REFLECT(CUIScrollView, m_bRecycle, m_fSlotSize, m_bMultiSize, Optional(m_TopRect), Optional(m_BottomRect), m_Items)
};

/// One row of several slots.
template <class T>
class CUICommonScollViewData : public IScrollViewData {
public:
    explicit CUICommonScollViewData(std::vector<T> entries) : Datas(std::move(entries)) {}

    /// A default `T` for an empty slot.
    T GetData(int slot) const { return slot >= 0 && slot < int(Datas.size()) ? Datas[slot] : T(); }

    const std::vector<T> Datas;
};

/// Feeds a `CUIScrollView` a flat list, cut into rows of `m_nSlotCount`.
class CUIScrollViewController : public Component {
public:
    template <class T>
    void SetData(const std::vector<T>& entries) {
        if (!m_ItemScrollView) m_ItemScrollView = GetComponent<CUIScrollView>();
        const size_t perRow = std::max(m_nSlotCount, 1);
        View().GetDatas().clear();
        for (size_t start = 0; start < entries.size(); start += perRow) {
            std::vector<T> row(entries.begin() + start, entries.begin() + std::min(start + perRow, entries.size()));
            View().GetDatas().push_back(MakeShared<CUICommonScollViewData<T>>(std::move(row)));
        }
        View().UpdateAllSlotItem();
    }

    void Release() { View().Release(); }

protected:
    void OnCreated() override {
        if (!m_ItemScrollView) m_ItemScrollView = GetComponent<CUIScrollView>();
    }

private:
    CUIScrollView& View() { return m_ItemScrollView ? *m_ItemScrollView : *GetComponent<CUIScrollView>(); }

    int m_nSlotCount = 1;
    Handle<CUIScrollView> m_ItemScrollView;

    REFLECT(CUIScrollViewController, m_nSlotCount, Optional(m_ItemScrollView))
};

/// A scroll view that reports each position that code gives it.
class CUIScrollRect : public ScrollRect {
public:
    void StopMovement() override;

    std::function<void()> m_NormalizedPositionCallBack;

protected:
    void SetNormalizedPositionOnAxis(float value, int axis) override;

    REFLECT(CUIScrollRect)
};
