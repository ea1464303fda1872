#pragma once

#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <set>

class CUICharacterThumbnail;

/// A character of the list, by UID: its thumbnail, dimmed when it is picked already or may not be used.
class CUICharacterListScrollCell : public CUIReuseCell<int64_t>, public IReuseCellSelect {
public:
    void UpdateContent(const int64_t& uid) override;
    void UpdateSelection() override;
    void Release() override;
    void OnClickThis();

    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_OverSelectObject;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    int64_t m_UID = 0;

    REFLECT(CUICharacterListScrollCell, m_ThumbnailParent, Optional(m_OverSelectObject), OnClickThis)
};

/// The player's characters as a grid of thumbnails. The owner gives the UIDs, and the tests of what to mark.
class CUICharacterListScrollView : public CUIReuseScrollView<int64_t> {
public:
    /// The members of the deck, dimmed in the list.
    void SetSelectedCharacters(std::set<int64_t> uids);
    bool IsSelectedCharacter(int64_t uid) const { return m_SelectedCharacters.contains(uid); }
    /// The one picked in the editor, framed.
    void SetOverSelect(int64_t uid);
    int64_t OverSelectUID() const { return m_OverSelectUID; }

    std::function<void(int64_t)> m_OnSelect;
    std::function<void(int64_t)> m_OnPress;
    std::function<bool(int64_t)> m_IsDisableFunc;
    std::function<int(int64_t)> m_RemainEnterCountFunc;
    int m_NeedAntiBody = -1;

protected:
    void InitializeCell(Handle<CUIReuseCell<int64_t>> cell) override;

private:
    std::set<int64_t> m_SelectedCharacters;
    int64_t m_OverSelectUID = 0;

    REFLECT(CUICharacterListScrollView)
};
