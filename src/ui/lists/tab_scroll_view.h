#pragma once

#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <limits>
#include <string>

class Text;

/// A recycling list of tabs, each known by an ID, of which one is selected. A touch on a tab calls
/// `OnClickAction` with its ID; the owner selects it with `SetSelectTab`.
class CUITabScrollView : public CUIReuseScrollView<int> {
public:
    /// The caption of a tab.
    std::function<std::string(int id)> GetTabName;

    using CUIReuseScrollView<int>::SetData;
    /// A new list of tabs starts with none selected.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;

    void SetSelectTab(int id);
    int SelectedID() const { return m_nSelectedID; }

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    static constexpr int NoTab = std::numeric_limits<int>::min();
    int m_nSelectedID = NoTab;

    REFLECT(CUITabScrollView)
};

/// One tab of a `CUITabScrollView`: its caption, and a mark while it is selected.
class CUITabScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& id) override;
    void UpdateSelection() override;

    std::function<std::string(int id)> GetTabName;

private:
    Handle<Text> m_TabNameText;
    Handle<Node> m_SelectObject;

    REFLECT(CUITabScrollCell, m_TabNameText, m_SelectObject)
};
