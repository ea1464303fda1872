#pragma once

#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class CCharacterData;
class CUICharacterThumbnail;
class CUIDetachmentScrollCell;

/// A character of the list, by UID: an owned one, or one lent by the monad gate. Its thumbnail is dimmed while it is
/// picked or may not be used, carries the remaining entries or antibody, and the event bonus of the team's dungeon.
/// Held, it hands its UID to the list's `OnLongPressAction` once.
class CUICharacterListScrollCell : public CUIReuseCell<int64_t>, public IReuseCellSelect, public IReuseCellPress {
public:
    void UpdateContent(const int64_t& uid) override;
    void UpdateSelection() override;
    void SetOverSelectActive(bool active);
    void Release() override;

    void OnPointerDown(const PointerEvent&) override { LongPressStart(m_LongPressDelay, true, true); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

    /// The event bonus, in percent, that the loaded team window's dungeon gives the character; 0 for none.
    static int EventBonusOf(const CCharacterData& character);

    // Set by the list.
    std::function<bool(int64_t uid)> IsDisableSelectCharacterFunc;
    std::function<int(int64_t uid)> EnterCountCharacterFunc;
    std::function<void(int64_t uid, Handle<CUICharacterThumbnail> thumbnail)> OnUpdateAction;
    int m_nNeedAntiBody = -1;

    int64_t m_UID = 0;
    /// The character is the monad gate's, not the player's.
    bool m_InstanceUID = false;
    Handle<CUICharacterThumbnail> m_Thumbnail;

private:
    void ShowCounts();

    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_OverSelectImage;
    float m_LongPressDelay = 0.5f;

    REFLECT(CUICharacterListScrollCell, m_ThumbnailParent, Optional(m_OverSelectImage), m_LongPressDelay)
};

/// The player's characters, by UID, as a grid of thumbnails with a selection. The owner gives the UIDs and the tests of
/// what to mark; with `MultiSelect` a tap toggles a character in and out of the selection.
class CUICharacterListScrollView : public CUIReuseScrollView<int64_t> {
public:
    /// Toggles one UID (0 changes nothing); a vetoed one stays out. Always redraws.
    void AddSelectedCharacter(int64_t uid);
    /// The selection becomes exactly these; none changes nothing.
    void AddSelectedCharacter(const std::vector<int64_t>& uids);
    /// Without a redraw.
    void ClearSelectedCharacter() { m_SelectedItems.clear(); }
    bool IsSelectedCharacter(int64_t uid) const { return m_SelectedItems.contains(uid); }
    Handle<CUICharacterListScrollCell> GetActiveCellByUID(int64_t uid) const;
    /// The same search in a list whose cells are the dispatch window's.
    Handle<CUIDetachmentScrollCell> GetDeatchCellByUID(int64_t uid) const;

    std::function<void(int64_t uid)> OnLongPressAction;
    /// After a cell has drawn its thumbnail, for the owner's own marks.
    std::function<void(int64_t uid, Handle<CUICharacterThumbnail> thumbnail)> m_OnUpdateAction;
    /// True keeps the UID out of the selection and draws it unusable.
    std::function<bool(int64_t uid)> m_DisableSelectCharacterFunc;
    /// Remaining entries, or remaining antibody while `NeedAntiBody` is set; -1 shows nothing.
    std::function<int(int64_t uid)> m_EnterCountCharacterFunc;
    bool MultiSelect = true;
    /// The antibody that the content asks for; -1 shows entry counts instead. Cells take it at their next draw.
    int NeedAntiBody() const { return m_NeedAntiBody; }
    void SetNeedAntiBody(int need);
    std::set<int64_t> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<int64_t>> cell) override;

private:
    int64_t UIDAt(int index) const;
    template <class Cell>
    Handle<Cell> FirstActiveCellOf(int64_t uid) const;

    int m_NeedAntiBody = -1;

    REFLECT(CUICharacterListScrollView, MultiSelect)
};
