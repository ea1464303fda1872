#pragma once

#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>
#include <vector>

class CUICharacterThumbnail;
class CUIItemThumbnailSlot;

/// One entry of a character pick: the character itself, or its pieces or break pieces.
struct CCharacterSelectItemData {
    int m_CharacterID = 0;
    int m_PieceCount = 0;
    bool m_IsPiece = false;
    /// The character's pieces are at their maximum.
    bool m_bMaxGradePiece = false;
    /// Always the character, never its pieces, even when it is owned.
    bool m_NoPiece = false;
    /// A character that a choice box gives at its greatest level.
    bool m_bMaxChacterSelect = false;
    bool m_bAlreadyMaxChacter = false;
    bool m_IsBreakPiece = false;
    bool m_bMaxGradeBreakPiece = false;
    /// Drawn as the character.
    bool m_bGrowthCharacter = false;
    /// The grown character's level and stars; 0 for none.
    int m_RewardGroupExpansionID = 0;
};

/// An entry of the pick: a character thumbnail for a character, an item slot for pieces. The current pick is outlined.
class CUICharacterSelectScrollCell : public CUIReuseCell<CCharacterSelectItemData>, public IReuseCellSelect {
public:
    void UpdateContent(const CCharacterSelectItemData& data) override;
    void UpdateSelection() override;
    void Release() override;
    void SetPiece(int characterID, int count);
    void SetBreakPiece(int characterID, int count);

    /// Set by the list.
    std::function<bool(int dataIndex)> IsCurrentSelectFunc;
    bool m_bShowMaxPieceItem = false;

    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;

protected:
    /// False when the character is not in the table: the cell then shows no more of it.
    bool DrawCharacter(const CCharacterSelectItemData& data);

    Handle<Node> m_PieceLimitObject;

private:
    void ShowItem(int characterID, int count, bool breakPiece);

    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_PieceSelectObject;
    Handle<Node> m_HaveIconObject;
    Handle<Node> m_NoHaveIconObject;

    REFLECT(CUICharacterSelectScrollCell, m_ThumbnailParent, m_ItemThumbnail, m_PieceSelectObject, m_PieceLimitObject,
            Optional(m_HaveIconObject), Optional(m_NoHaveIconObject))
};

/// The entry variant that draws a character with whether the player owns it and whether its pieces are at their
/// maximum, and an owned one as its pieces.
class CUICharacterCustomSelectScrollCell : public CUICharacterSelectScrollCell {
public:
    void UpdateContent(const CCharacterSelectItemData& data) override;

private:
    /// The first is shown for an owned character, the second for one that is not.
    std::vector<Handle<Node>> m_OwnedObjs;

    REFLECT(CUICharacterCustomSelectScrollCell, m_OwnedObjs)
};

/// The entries of a character pick, with one current character and a set of selected ones, by record ID.
class CUICharacterSelectScrollView : public CUIReuseScrollView<CCharacterSelectItemData> {
public:
    /// 0 is ignored.
    void SelectCharacter(int id);
    /// None changes nothing.
    void AddSelectedCharacter(const std::vector<int>& ids);
    /// Without a redraw.
    void ClearSelectItems() { m_SelectedItems.clear(); }
    void Release() override;

    /// Cells mark pieces that are at their maximum.
    bool m_bShowMaxPieceItem = false;
    int m_CurrentSelectID = -1;
    std::set<int> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<CCharacterSelectItemData>> cell) override;

private:
    int IDAt(int index) const;

    REFLECT(CUICharacterSelectScrollView, m_bShowMaxPieceItem)
};
