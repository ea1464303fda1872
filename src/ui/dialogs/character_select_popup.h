#pragma once

#include "ui/framework/window.h"
#include "ui/lists/character_select_scroll_view.h"

#include <vector>

class CUICharacterToolTip;
class CUIToggle;

/// Lets the player pick one character from a list of record IDs, with the picked one's card beside the list. The
/// answer is the picked ID, or 0 when the player cancels or there was nothing to pick.
///
///     const int id = co_await CUIManager::Instance().GetUI<CUICharacterSelectPopup>()->Open(candidates, false);
class CUICharacterSelectPopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(const std::vector<int>& characterIDs, bool isPiece);

    /// Those whose pieces are not at their maximum first, then by ID; with `priorityNotHave` the characters that the
    /// player lacks come before those that the player owns, each group in that same order.
    static std::vector<CCharacterSelectItemData> OrderEntries(std::vector<CCharacterSelectItemData> entries,
                                                              bool priorityNotHave);

    void SetCharacterList(bool priorityNotHave);
    /// Shows the character's card and marks it in the list; 0 is ignored.
    void SelectCharacter(int id);
    void OnClickCharacterSlot(const CCharacterSelectItemData& entry);
    void OnToggleCheckCharacter(bool on) { SetCharacterList(on); }
    void OnClickConfirm() { Close(); }
    void OnClickCancel();
    void Close() override;
    /// The back key, like the cross, cancels.
    bool OnTopSubMenuBackStep() override;

    int m_SelectCharacterID = 0;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    Handle<CUICharacterToolTip> m_CharacterToolTip;
    Handle<CUICharacterSelectScrollView> m_CharacterScrollView;
    Handle<CUIToggle> m_CharacterCheckToggle;
    std::vector<CCharacterSelectItemData> m_SelectCharacterDataList;

    REFLECT(CUICharacterSelectPopup, m_CharacterToolTip, m_CharacterScrollView, m_CharacterCheckToggle,
            OnToggleCheckCharacter, OnClickConfirm, OnClickCancel)
};
