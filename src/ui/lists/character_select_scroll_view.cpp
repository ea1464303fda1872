/*
 * Shows the entries of a character pick, deciding for each whether it appears as a character
 * thumbnail or as an item slot with pieces. Ownership and the entry's flags make that choice in
 * `UpdateContent`, which fills one of the two and then applies the selection. Whether
 * `m_CharacterThumbnail` is set tells the later steps which form is on show, so the two draw paths
 * must keep it in step with the slot. The list supplies the selection tests by data index and
 * copies its piece setting into its cells.
 */
#include "ui/lists/character_select_scroll_view.h"

#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/config/game_config_tables.h"
#include "foundation/node_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"

#include <string>
#include <utility>

// --- CUICharacterSelectScrollCell

void CUICharacterSelectScrollCell::UpdateContent(const CCharacterSelectItemData& data) {
    // Cells are recycled, and the paths below switch these marks on only for some entries, so they
    // all start hidden.
    CExtension::SetActive(m_PieceLimitObject, false);
    CExtension::SetActive(m_HaveIconObject, false);
    CExtension::SetActive(m_NoHaveIconObject, false);

    const bool owned = bool(CPlayer::CharacterInventory().GetCharacterByID(data.m_CharacterID));
    if (data.m_IsPiece) {
        SetPiece(data.m_CharacterID, data.m_PieceCount);
    } else if (data.m_IsBreakPiece) {
        SetBreakPiece(data.m_CharacterID, data.m_PieceCount);
    } else {
        // An entry with no flags depends on ownership: with a piece count of 50, a character not
        // owned is drawn as itself, an owned one as 50 pieces. Any of the three flags keeps the
        // character even when it is owned.
        if (!owned || data.m_NoPiece || data.m_bMaxChacterSelect || data.m_bGrowthCharacter) {
            if (!DrawCharacter(data)) return;
        } else {
            SetPiece(data.m_CharacterID, data.m_PieceCount);
        }
        // Such an entry can't have become pieces in this branch, because the same flag forces the
        // character above.
        if (data.m_bMaxChacterSelect) {
            CExtension::SetActive(m_HaveIconObject, owned);
            CExtension::SetActive(m_NoHaveIconObject, !owned);
        }
    }
    UpdateSelection();
    // `ShowItem` has already set this dim from the player's current state; here the entry's own
    // flag replaces it, so this has to come after the fill.
    if (m_bShowMaxPieceItem && m_ItemThumbnail && !data.m_bGrowthCharacter)
        m_ItemThumbnail->SetMaxPieceDimActive(data.m_IsBreakPiece ? data.m_bMaxGradeBreakPiece : data.m_bMaxGradePiece);
}

// The slot is hidden before the record is looked up, so a false result still leaves no pieces of
// an earlier entry on show.
bool CUICharacterSelectScrollCell::DrawCharacter(const CCharacterSelectItemData& data) {
    CExtension::SetActive(m_ItemThumbnail, false);
    if (!m_CharacterThumbnail) m_CharacterThumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(data.m_CharacterID);
    if (!record || !m_CharacterThumbnail) return false;
    int level = 1, star = record->BasicStar;
    // Without an expansion the character is drawn at level 1 with its `BasicStar`. An expansion
    // row of level 40 and 5 stars gives 40 and 5 instead. The row is looked up even for ID 0, but
    // the condition then ignores it.
    if (const auto expansion = GrowthTables::Instance().GetCharacterExpansionTemplet(data.m_RewardGroupExpansionID);
        data.m_RewardGroupExpansionID != 0 && expansion) {
        level = expansion->Level;
        star = expansion->TransStar;
    }
    GetNode()->SetName(Format("Character_{0}", data.m_CharacterID));
    m_CharacterThumbnail->SetData(record, 0, 0, level, star, 0);
    CExtension::SetActive(m_PieceLimitObject, data.m_bMaxChacterSelect && data.m_bAlreadyMaxChacter);
    // Comes after `SetData`, so that the configured level replaces the text of the level passed
    // there.
    if (data.m_bMaxChacterSelect)
        m_CharacterThumbnail->SetLevelText(std::to_string(
            GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_LEVEL)));
    if (data.m_bAlreadyMaxChacter) m_CharacterThumbnail->SetDim(true);
    return true;
}

void CUICharacterSelectScrollCell::ShowItem(int characterID, int count, bool breakPiece) {
    CExtension::SetActive(m_ItemThumbnail, true);
    // Giving the thumbnail back also clears the member, which is what sends `UpdateSelection` to
    // the slot. A thumbnail left here would take the selection marks in place of the pieces.
    if (m_CharacterThumbnail) CExtension::ReturnObject(std::exchange(m_CharacterThumbnail, nullptr));
    GetNode()->SetName(Format("Character_{0}", characterID));
    const auto type =
        breakPiece ? UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE : UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
    m_ItemThumbnail->SetData(type, characterID, count);
    m_ItemThumbnail->SetMaxPieceDimActive(breakPiece ? CPlayer::IsMaxCharBreakPiece(characterID)
                                                     : CPlayer::IsMaxPiece(characterID));
}

void CUICharacterSelectScrollCell::SetPiece(int characterID, int count) { ShowItem(characterID, count, false); }

void CUICharacterSelectScrollCell::SetBreakPiece(int characterID, int count) { ShowItem(characterID, count, true); }

void CUICharacterSelectScrollCell::UpdateSelection() {
    // Switched off first because the character path returns early; a cell that showed selected
    // pieces before would otherwise keep their outline.
    CExtension::SetActive(m_PieceSelectObject, false);
    const bool current = IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex);
    if (m_CharacterThumbnail) {
        m_CharacterThumbnail->SetSelectModeImage(current);
        m_CharacterThumbnail->SetDim(current);
        return;
    }
    CExtension::SetActive(m_PieceSelectObject, current);
    if (m_ItemThumbnail) m_ItemThumbnail->SetPieceDim(current);
}

void CUICharacterSelectScrollCell::Release() {
    GetNode()->SetName("CUICharacterSelectScrollCell");
    // The character thumbnail is borrowed and goes back, while the slot belongs to the cell's
    // template and is only emptied for the next use.
    if (m_CharacterThumbnail) CExtension::ReturnObject(std::exchange(m_CharacterThumbnail, nullptr));
    if (m_ItemThumbnail) m_ItemThumbnail->Release();
}

// --- CUICharacterCustomSelectScrollCell

void CUICharacterCustomSelectScrollCell::UpdateContent(const CCharacterSelectItemData& data) {
    CExtension::SetActive(m_PieceLimitObject, false);
    // A recycled cell does not keep the owned mark of the character that it drew last.
    for (const auto& mark : m_OwnedObjs) CExtension::SetActive(mark, false);
    const bool owned = bool(CPlayer::CharacterInventory().GetCharacterByID(data.m_CharacterID));
    // Unlike the base cell, this one has no case for break pieces, and `m_bMaxChacterSelect`
    // doesn't keep an owned character from being drawn as pieces.
    if (data.m_IsPiece || (owned && !data.m_NoPiece && !data.m_bGrowthCharacter)) {
        SetPiece(data.m_CharacterID, data.m_PieceCount);
    } else if (DrawCharacter(data)) {
        // `DrawCharacter` sets the same object by another rule, so this line must stay after it.
        CExtension::SetActive(m_PieceLimitObject, data.m_bMaxGradePiece);
        // Owned: mark 0 gives true == true and shows, mark 1 gives false == true and hides. Not
        // owned, the two results swap.
        for (size_t i = 0; i < m_OwnedObjs.size(); ++i) CExtension::SetActive(m_OwnedObjs[i], (i == 0) == owned);
    }
    UpdateSelection();
    if (m_bShowMaxPieceItem && m_ItemThumbnail && !data.m_bGrowthCharacter)
        m_ItemThumbnail->SetMaxPieceDimActive(data.m_bMaxGradePiece);
}

// --- CUICharacterSelectScrollView

int CUICharacterSelectScrollView::IDAt(int index) const {
    return index >= 0 && index < int(CellData()->size()) ? CellData()->at(index).m_CharacterID : 0;
}

void CUICharacterSelectScrollView::InitializeCell(Handle<CUIReuseCell<CCharacterSelectItemData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const Handle<CUICharacterSelectScrollCell> select = cell.As<CUICharacterSelectScrollCell>();
    if (!select) return;
    // Copied, not read through a callback: a later change of the list's setting doesn't reach a
    // cell that is already initialized.
    select->m_bShowMaxPieceItem = m_bShowMaxPieceItem;
    select->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(IDAt(index)); });
    select->IsCurrentSelectFunc = Guard([this](int index) { return IDAt(index) == m_CurrentSelectID; });
}

void CUICharacterSelectScrollView::SelectCharacter(int id) {
    if (id == 0) return;
    m_CurrentSelectID = id;
    UpdateCells();
}

void CUICharacterSelectScrollView::AddSelectedCharacter(const std::vector<int>& ids) {
    if (ids.empty()) return;
    m_SelectedItems = {ids.begin(), ids.end()};
    UpdateCells();
}

void CUICharacterSelectScrollView::Release() {
    CUIReuseScrollView::Release();
    m_CurrentSelectID = -1;
    ClearSelectItems();
}
