#pragma once

#include "ui/lists/reuse_scroll_view.h"

#include <set>

/// A list of character record ids with one current id and a set of selected ones.
class CUICharacterScrollView : public CUIReuseScrollView<int> {
public:
    /// 0 is ignored.
    void SelectCharacter(int id);
    void AddSelectedCharacter(const std::vector<int>& ids);
    void ClearSelectItems();
    void Release() override;

    int m_CurrentSelectID = -1;
    std::set<int> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUICharacterScrollView)
};
