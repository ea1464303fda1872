/*
 * Shows lobby backgrounds of one kind in a grid and applies the one tapped. Open stores the
 * customisation window and the kind before the window opens, since OnOpen calls Refresh, which
 * reads both. A tap first makes sure of the bundles and only then changes the selection, so the
 * change happens in a callback.
 */
#include "ui/lobby/grid_bgo_popup.h"

#include "assets/sound_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "player/lobby_custom.h"
#include "player/player.h"

Shared<WindowResult<>> CUIGridBGOPopup::Open(Handle<CUILobbyCustom> window, LobbyCustomResourceType type) {
    // The result must exist before the window opens, because closing calls Done on it.
    NewResult();
    m_LobbyCustom = std::move(window);
    m_LobbyCustomResourceType = type;
    OpenUI();
    return m_Result;
}

void CUIGridBGOPopup::OnOpen() {
    CExtension::SetActive(m_BGOScrollView, true);
    Refresh();
    PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIGridBGOPopup::Refresh() {
    if (!m_BGOScrollView) return;
    // Without a window or a running edit the ID is 0.
    const int inUse = m_LobbyCustom && m_LobbyCustom->Edit() ? m_LobbyCustom->Edit()->m_SelectBGOID : 0;
    m_BGOScrollView->m_AlreadySelectedID = inUse;
    m_BGOScrollView->m_CurrentSelectID = inUse;
    const auto select = Guard([this](const LobbyResource& record) { OnClickSelect(record); });
    m_BGOScrollView->m_OnClickBuyButton = select;
    m_BGOScrollView->OnClickAction = select;
    m_BGOScrollView->SetData(CUILobbyCustomResourceScrollView::RecordsOf(m_LobbyCustomResourceType));
}

void CUIGridBGOPopup::OnClickSelect(const LobbyResource& record) {
    if (!record) return;
    const auto& working = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    if (working && working->m_SelectBGOID == record->ID) return;
    // The callback keeps the plain ID, not the reference to the record, which may be gone by then.
    const int id = record->ID;
    CUtils::EnsureLobbyTestBundles(id, Guard([this, id] {
                                       // The popup may have closed while the bundles were being
                                       // fetched; the choice is then dropped.
                                       if (!IsOpen) return;
                                       m_BGOScrollView->SetSelect(id);
                                       // Refresh reads the edit and the check for a repeated tap
                                       // reads the temporary data, so both must get the ID, before
                                       // the background is rebuilt.
                                       if (m_LobbyCustom && m_LobbyCustom->Edit())
                                           m_LobbyCustom->Edit()->m_SelectBGOID = id;
                                       if (const auto& temp = CPlayer::LobbyCustom().m_LobbyCustomDataTemp)
                                           temp->m_SelectBGOID = id;
                                       CUILobbyCustom::RebuildLobbyBackground();
                                   }));
}

void CUIGridBGOPopup::Close() {
    CExtension::SetActive(m_BGOScrollView, false);
    // The opener is released before the closing tween, not after it.
    m_Result->Done();
    CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE);
}
