#pragma once

#include "data/enums/mission_enums.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CUIToggle;
class Text;

/// A recycling list of tabs, each known by an ID, of which one is selected. A touch on a tab calls
/// `OnClickAction` with its ID; the owner selects it with `SelectTab`.
class CUITabScrollView : public CUIReuseScrollView<int> {
public:
    /// The caption of a tab.
    std::function<std::string(int id)> GetTabName;
    /// Handed to the chapter tabs of a guide, which draw their chapters by it.
    MISSION_CATEGORY_SUB_TYPE CategoryType = MISSION_CATEGORY_SUB_TYPE::NONE;

    using CUIReuseScrollView<int>::SetData;
    /// A new list of tabs starts with none selected.
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;

    /// An ID that no tab has leaves none selected.
    void SelectTab(int id);
    /// Selects the tab and brings it to the middle of the view at once; an ID that no tab has does not scroll.
    void MoveAndSelectTab(int id);
    /// Shows or hides the clear effect of a chapter tab.
    void ShowEffect(int id, bool show);

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    int IndexOf(int id) const;

    int m_CurrentSelectedIndex = -1;

    REFLECT(CUITabScrollView)
};

/// One tab of a `CUITabScrollView`: its caption, and its look while it is selected or not.
class CUITabScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& id) override;
    void UpdateSelection() override;

    std::function<std::string(int id)> GetTabName;

private:
    Handle<CUIToggle> m_Toggle;
    std::vector<Handle<Node>> m_SelectObjects;
    std::vector<Handle<Node>> m_NormalObjects;
    Handle<Text> m_NameText;

    REFLECT(CUITabScrollCell, Optional(m_Toggle), m_SelectObjects, m_NormalObjects, m_NameText)
};
