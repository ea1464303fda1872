/*
 * Keeps two lists of UIDs: the full one given to `Set`, and the one on show, which the filter
 * derives from it. A change of filter starts again from the full list, so loosening a filter
 * brings characters back. The fold state lives in `m_IsFoldout`, and the toggle and the root node
 * are brought in line with it.
 */
#include "ui/lists/character_list.h"

#include "base/format.h"
#include "base/reflect.h"
#include "data/characters/character_tables.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_list_scroll_view.h"

#include <algorithm>

void CUICharacterList::Init(std::function<void(bool shown)> onShow) {
    m_OnShowAction = std::move(onShow);
    m_IsFoldout = false;
    // Set without notice, so that preparing the panel does not count as a fold and `onShow` stays
    // silent.
    m_Toggle->SetIsOnWithoutNotify(false);
    m_Root->SetActive(false);
}

void CUICharacterList::Set(const std::vector<int64_t>& uids) {
    GetNode()->SetActive(true);
    m_CharacterUIDList = uids;
    SetCharacterList(uids);
    m_Toggle->SetIsOnWithoutNotify(m_IsFoldout);
    m_Root->SetActive(m_IsFoldout);
}

// Replaces only the list on show. `m_CharacterUIDList` stays as it was, so the next
// `UpdateScrollView` goes back to the characters of the last `Set`.
void CUICharacterList::SetCharacterList(const std::vector<int64_t>& uids) {
    m_ListedUIDs = uids;
    m_ScrollView->SetData(uids, true, true);
    UpdateFilterState();
    m_CharacterMaxCount = CharacterTables::Instance().GetPlayerableCharacterCount();
    // The first number counts the listed characters, so a filter that leaves 12 of 80 playable
    // ones shows "12/80".
    m_CharCountText->SetText(Format("{0}/{1}", uids.size(), m_CharacterMaxCount));
}

// UIDs that the inventory no longer knows drop out before the filter runs.
void CUICharacterList::UpdateScrollView() {
    std::vector<Shared<CCharacterData>> characters;
    for (const int64_t uid : m_CharacterUIDList)
        if (const auto character = CPlayer::CharacterInventory().GetCharacter(uid)) characters.push_back(character);
    std::vector<int64_t> uids;
    for (const auto& character : CFilterResult::GetFilterCharacterData(m_FilterResult, characters))
        uids.push_back(character->UID);
    SetCharacterList(uids);
}

void CUICharacterList::UpdateFilterState() {
    const bool descending = m_FilterResult->m_SortOrder.second;
    // The first node is for ascending and must exist, as `at(0)` throws on an empty vector; the
    // second is optional.
    CExtension::SetActive(m_FilterDescendingObjects.at(0), !descending);
    if (m_FilterDescendingObjects.size() > 1) CExtension::SetActive(m_FilterDescendingObjects.at(1), descending);
    if (m_FilterText) m_FilterText->SetText(GetML("SYS_FILTER_" + EnumName(m_FilterResult->m_SortOrder.first)));
}

void CUICharacterList::OnBtnFilter() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
                    // A null result leaves the filter and the list as they were.
                    if (!result) return;
                    m_FilterResult = std::move(result);
                    m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
                    UpdateFilterState();
                    UpdateScrollView();
                }));
}

void CUICharacterList::OnShowList(bool unfold) {
    m_IsFoldout = unfold;
    if (unfold) {
        m_Root->SetActive(true);
        // A folded list takes no entries, so it gets them as it unfolds.
        m_ScrollView->SetData(m_ListedUIDs, true, true);
        m_TweenGroupPlayer->Play("Open");
    } else if (const auto closing = m_TweenGroupPlayer->Play("Close")) {
        closing->OnComplete(Guard([this] {
            // The panel may be unfolded again while the closing tween runs; without this check its
            // late completion would hide an open list.
            if (!m_IsFoldout) m_Root->SetActive(false);
        }));
    } else {
        m_Root->SetActive(false);
    }
    // Called through a copy, so the callback may replace `m_OnShowAction` while it runs.
    if (const auto action = m_OnShowAction) action(unfold);
}

void CUICharacterList::Foldout(bool unfold) { m_Toggle->SetIsOn(unfold); }

void CUICharacterList::SetVisible(bool visible) {
    if (visible) {
        m_TweenGroupPlayer->Reset("Close", m_IsFoldout);
    } else {
        m_Toggle->SetIsOn(false);
    }
    GetNode()->SetActive(visible);
}

void CUICharacterList::JumpCharacter(int index) { m_ScrollView->GotoCell(index, JumpOffset::First, false); }

void CUICharacterList::Close() {
    Foldout(false);
    GetNode()->SetActive(false);
    // Clears the shared object in place, so whoever holds it from `FilterResult()` sees the
    // cleared filter too.
    m_FilterResult->Clear();
    m_FilterOnObject->SetActive(false);
}

void CUICharacterList::m_OnClickCharacter(std::function<void(int64_t uid)> action) {
    m_ScrollView->OnClickAction = [action = std::move(action)](const int64_t& uid) {
        // UID 0 stands for no character and never reaches the action.
        if (uid != 0 && action) action(uid);
    };
}
