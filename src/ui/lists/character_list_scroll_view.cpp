#include "ui/lists/character_list_scroll_view.h"

#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

void CUICharacterListScrollCell::UpdateContent(const int64_t& uid) {
    m_UID = uid;
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (m_Thumbnail) {
        m_Thumbnail->GetNode()->SetActive(bool(character));
        if (character) m_Thumbnail->SetData(character);
    }
    // Marks of the entry that the cell showed before go too.
    UpdateSelection();
}

void CUICharacterListScrollCell::UpdateSelection() {
    const auto list = GetComponentInParent<CUICharacterListScrollView>();
    if (m_OverSelectObject) m_OverSelectObject->SetActive(list && list->OverSelectUID() == m_UID && m_UID != 0);
    if (!m_Thumbnail) return;
    const bool disabled = list && list->m_IsDisableFunc && list->m_IsDisableFunc(m_UID);
    m_Thumbnail->SetDim(disabled || (list && list->IsSelectedCharacter(m_UID)));
    m_Thumbnail->SetUnusable(disabled);
    m_Thumbnail->SetCheck(list && list->IsSelectedCharacter(m_UID));
    const int remaining = list && list->m_RemainEnterCountFunc ? list->m_RemainEnterCountFunc(m_UID) : -1;
    if (list && list->m_NeedAntiBody >= 0) {
        m_Thumbnail->SetAntiBodyText(remaining, list->m_NeedAntiBody);
    } else {
        m_Thumbnail->SetEnterCountText(remaining);
    }
}

void CUICharacterListScrollCell::Release() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
}

void CUICharacterListScrollCell::OnClickThis() { OnCellClick(); }

void CUICharacterListScrollView::SetSelectedCharacters(std::set<int64_t> uids) {
    m_SelectedCharacters = std::move(uids);
    UpdateCells();
}

void CUICharacterListScrollView::SetOverSelect(int64_t uid) {
    m_OverSelectUID = uid;
    UpdateCells();
}

void CUICharacterListScrollView::InitializeCell(Handle<CUIReuseCell<int64_t>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    OnClickAction = Guard([this](const int64_t& uid) {
        if (const auto select = m_OnSelect) select(uid);
    });
}
