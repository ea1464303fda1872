#pragma once

#include "base/pointers.h"
#include "ui/lists/cell_control.h"
#include "ui/lists/loop_list_view.h"

template <class T>
class CUIReuseCell2 : public LoopListItem, public IReuseCellBase {
public:
    virtual void Release() {}
    virtual void UpdateContent(const T& data) = 0;
};

/// All of `CUIReuseScrollView2` that doesn't depend on the type of the entries.
class LoopListOwner : public CanvasBehaviour, public ICellControl, public IUIRelease {
public:
    Handle<Node> ScrollViewObject() const override { return GetNode(); }
    int GetIndexByName(std::string_view name) const override { return IndexOfName(m_ScrollView->ShownItems(), name); }

    /// Always at once, and to the top of the view.
    Tween GotoCell(int index, JumpOffset = JumpOffset::Center, bool = false, float = 1) override {
        m_ScrollView->MovePanelToItemIndex(index);
        return {};
    }

    Handle<Node> m_CellObject;
    /// The gap after each cell.
    float m_fPadding = 0;

protected:
    void OnCreated() override {
        CanvasBehaviour::OnCreated();
        m_ScrollView = GetComponent<LoopListView>();
        if (m_ScrollView) m_ScrollView->SetItemTemplate(m_CellObject, m_fPadding);
    }

    Handle<LoopListView> m_ScrollView;

    REFLECT(LoopListOwner, m_CellObject, m_fPadding)
};

/// A list of `T` whose cells differ in height, over the `LoopListView` of its node.
template <class T>
class CUIReuseScrollView2 : public LoopListOwner {
public:
    /// Shares the caller's list, and goes to its start. Given the list it already holds, it only takes the new count.
    void SetData(Shared<std::vector<T>> entries) {
        if (entries == m_Datas) {
            m_ScrollView->SetListItemCount(int(m_Datas->size()), true);
            return;
        }
        m_Datas = std::move(entries);
        m_ScrollView->InitListView(int(m_Datas->size()), Guard([this](int index) { return OnGetItemByIndex(index); }));
    }

    void Reload() { m_ScrollView->SetListItemCount(int(m_Datas->size()), true); }

    void Release() override {
        if (!m_ScrollView || m_ScrollView->ShownItems().empty()) return;
        for (const Handle<LoopListItem>& item : m_ScrollView->ShownItems())
            if (const auto cell = item.template As<CUIReuseCell2<T>>()) cell->Release();
        // The count stays; the cells are taken back and the view starts again from its first.
        m_ScrollView->ResetListView(true);
    }

protected:
    Shared<std::vector<T>> m_Datas = MakeShared<std::vector<T>>();

private:
    Handle<LoopListItem> OnGetItemByIndex(int index) {
        if (index < 0 || index >= int(m_Datas->size())) return nullptr;
        const T entry = m_Datas->at(index);
        if constexpr (requires { typename T::element_type; })
            if (!entry) return nullptr;

        const Handle<LoopListItem> item = m_ScrollView->NewListViewItem();
        item.template As<CUIReuseCell2<T>>()->UpdateContent(entry);
        return item;
    }
};
