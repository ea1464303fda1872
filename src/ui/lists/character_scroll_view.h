#pragma once

#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>

class CUICharacterThumbnail;

/// One character record, drawn as a plain thumbnail: its selection line marks the current id and its dim the selected
/// ones. A record id without a record draws nothing.
class CUICharacterScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& id) override;
    void UpdateSelection() override;
    void Release() override;

    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

private:
    Handle<Node> m_ThumbnailParent;
    Handle<CUICharacterThumbnail> m_Thumbnail;

    REFLECT(CUICharacterScrollCell, m_ThumbnailParent)
};

/// A list of character record ids with one current id and a set of selected ones.
class CUICharacterScrollView : public CUIReuseScrollView<int> {
public:
    /// 0 is ignored.
    void SelectCharacter(int id);
    void AddSelectedCharacter(const std::vector<int>& ids);
    void ClearSelectItems();
    void Release() override;

    /// Where the list stands, 0 to 1 on each axis; zero without a scroll rect.
    Vec2 GetNormalizedPosition() const;
    /// Puts the list there at once and draws it anew, as a list that had been left there would look.
    void SetNormalizedPosition(float x, float y);

    int m_CurrentSelectID = -1;
    std::set<int> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUICharacterScrollView)
};
