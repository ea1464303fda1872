/*
 * Runs the choice of one character and answers with its ID through a shared result. `Open` makes
 * the result and the entries; `OnOpen` orders them and selects the first, so confirming at once
 * answers with that one. From then on `m_SelectCharacterID` holds the answer: a click replaces it,
 * cancel and the back key set it to 0, and `Close` sends what it holds.
 */
#include "ui/dialogs/character_select_popup.h"

#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_tooltip.h"

#include <algorithm>
#include <tuple>

namespace {

bool IsOwnedCharacter(int id) { return bool(CPlayer::CharacterInventory().GetCharacterByID(id)); }

}  // namespace

Shared<WindowResult<int>> CUICharacterSelectPopup::Open(const std::vector<int>& characterIDs, bool isPiece) {
    const auto result = NewResult();
    // An empty list selects nothing, so without this reset the last opening's pick would be the
    // answer.
    m_SelectCharacterID = 0;
    m_SelectCharacterDataList.clear();
    for (const int id : characterIDs)
        m_SelectCharacterDataList.push_back({.m_CharacterID = id,
                                             .m_IsPiece = isPiece,
                                             .m_bMaxGradePiece = CPlayer::IsMaxPiece(id),
                                             .m_NoPiece = true});
    OpenUI();
    return result;
}

void CUICharacterSelectPopup::OnAwake() {
    m_CharacterScrollView->OnClickAction =
        Guard([this](const CCharacterSelectItemData& entry) { OnClickCharacterSlot(entry); });
}

void CUICharacterSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    // A notifying change could run `OnToggleCheckCharacter` and fill the list once more than the
    // next line does.
    m_CharacterCheckToggle->SetIsOnWithoutNotify(false);
    SetCharacterList(false);
}

std::vector<CCharacterSelectItemData> CUICharacterSelectPopup::OrderEntries(
    std::vector<CCharacterSelectItemData> entries, bool priorityNotHave) {
    // False sorts before true: of 30, 10 and 20, with just 10 at its maximum, the order is 20, 30,
    // 10.
    std::ranges::stable_sort(entries, {}, [](const CCharacterSelectItemData& entry) {
        return std::tuple{CPlayer::IsMaxPiece(entry.m_CharacterID), entry.m_CharacterID};
    });
    // The partition keeps the order within both halves: if the player owns just 20 of those three,
    // the result is 30, 10, 20.
    if (priorityNotHave)
        std::ranges::stable_partition(entries,
                                      [](const auto& entry) { return !IsOwnedCharacter(entry.m_CharacterID); });
    return entries;
}

void CUICharacterSelectPopup::SetCharacterList(bool priorityNotHave) {
    const std::vector<CCharacterSelectItemData> entries = OrderEntries(m_SelectCharacterDataList, priorityNotHave);
    m_CharacterScrollView->SetData(entries, false, true);
    // Nothing to pick shows no card rather than the last opening's.
    m_CharacterToolTip->GetNode()->SetActive(!entries.empty());
    if (!entries.empty()) SelectCharacter(entries.front().m_CharacterID);
}

void CUICharacterSelectPopup::SelectCharacter(int id) {
    if (id == 0) return;
    m_CharacterToolTip->GetNode()->SetActive(true);
    // The card has to be opened first, because opening hides the full-power notice and the
    // ownership marks that the next two calls set.
    m_CharacterToolTip->Open(id, 1, 0, {}, nullptr, false);
    m_CharacterToolTip->SetActiveFullPowerCharacter(true);
    m_CharacterToolTip->SetOwnedCharacter(IsOwnedCharacter(id));
    m_CharacterScrollView->SelectCharacter(id);
    m_SelectCharacterID = id;
}

void CUICharacterSelectPopup::OnClickCharacterSlot(const CCharacterSelectItemData& entry) {
    if (entry.m_CharacterID != m_SelectCharacterID) SelectCharacter(entry.m_CharacterID);
}

void CUICharacterSelectPopup::OnClickCancel() {
    m_SelectCharacterID = 0;
    Close();
}

void CUICharacterSelectPopup::Close() {
    // The pick is sent before the base closes the window, since `OnClose` finishes the same result
    // without a value.
    m_Result->Done(m_SelectCharacterID);
    PopupWindow::Close();
}

bool CUICharacterSelectPopup::OnTopSubMenuBackStep() {
    m_SelectCharacterID = 0;
    return PopupWindow::OnTopSubMenuBackStep();
}
