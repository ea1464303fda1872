/*
 * Shows a costume on its hero in the lobby's detail view and lets the player hide the interface
 * around it. Open stores the ids and opens the window, OnOpen fills the labels and asks for the
 * hero's bundles, and the bundle callback starts CoLoadCharacter, which puts the model into the
 * view. The four click handlers and the Escape key go through SetInterfaceHidden, which keeps
 * flags, buttons, top menu and lobby view in step. The lobby scene is shared, so OnClose gives
 * back what OnOpen and the load changed there.
 */
#include "ui/growth/costume_preview.h"

#include "assets/voice_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "player/characters/character_costume.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/raids/world_boss_costume_item.h"

namespace {

void ShowCostumeNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

/// Leaving for one of these keeps the real-time battle's connection: it is where the player goes back to.
bool KeepsRealtimeConnection(MENU_STATE target) {
    return target == MENU_STATE::PVP_REALTIME || target == MENU_STATE::PVP_FRIENDLY ||
           target == MENU_STATE::COSTUME_PREVIEW;
}

}  // namespace

TextHash CUICostumePreviewMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_PREVIEW"); }

void CUICostumePreviewMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

// Both ids are stored before OpenUI because OnOpen takes no arguments and reads them from the
// fields.
void CUICostumePreviewMain::Open(int costumeID, int worldBossProductID) {
    m_CurCostumeID = costumeID;
    m_nWorldBossProductID = worldBossProductID;
    OpenUI();
}

void CUICostumePreviewMain::OnOpen() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (lobby) {
        lobby->SetCharTrustQuarterTurn(false);
        lobby->SetCharTrustMode(true);
    }
    // Starts from the visible, unturned state whatever the last visit left behind; the flags have
    // to agree with the nodes switched just below.
    m_bQuarterMode = false;
    m_bCheckTouch = false;
    ShowCostumeNode(m_RootObject, true);
    ShowCostumeNode(m_ShowUIButton, false);
    ShowCostumeNode(m_Trans2BtnObject, false);
    m_bInitFace = false;

    const auto costume = CharacterTables::Instance().GetCostumeTemplet(m_CurCostumeID);
    const auto character = costume ? CharacterTables::Instance().GetCharacterTemplet(costume->CharacterID) : nullptr;
    m_CostumeNameText->SetText(costume ? GetML(costume->CostumeNameIDSymbol) : std::string());
    m_CharacterNameText->SetText(character ? GetML(character->NameIDSymbol) : std::string());
    ShowCostumeNode(m_OwnedObject, costume && CPlayer::CharacterCostume().IsHaveCostume(m_CurCostumeID));
    if (m_UIWorldBossCostumePreviewItem)
        m_UIWorldBossCostumePreviewItem->SetData(m_CurCostumeID, m_nWorldBossProductID);
    // An unknown costume or hero still gets this far, so that the labels are emptied rather than
    // left with the names of an earlier costume; only the model load is skipped.
    if (!costume || !character) return;

    const int costumeID = m_CurCostumeID;
    CUtils::EnsureCharacterTestBundles(costume->CharacterID, Guard([this, costumeID] {
                                           // The bundles can become ready after the window closed
                                           // or was opened on another costume, so the captured id
                                           // is compared with the current one and an outdated
                                           // answer is dropped.
                                           if (!IsOpen || costumeID != m_CurCostumeID) return;
                                           // At most one load drives the shared detail view: a
                                           // running one is stopped before its replacement starts.
                                           if (m_CoLoadCharacter) m_CoLoadCharacter.Stop();
                                           m_CoLoadCharacter = Run(CoLoadCharacter(costumeID));
                                       }));
}

Routine CUICostumePreviewMain::CoLoadCharacter(int costumeID) {
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    if (!costume) co_return;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(costume->CharacterID);
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!character || !lobby || !lobby->DetailViewCharacter()) co_return;
    const Handle<CLobbyCharacterController> view = lobby->DetailViewCharacter();
    view->SetDefaultTransform();
    // What follows the wait changes the shared lobby view. Stopping the routine while it waits, as
    // OnClose and a newer load do, keeps an old load from showing its model or race symbol.
    co_await view->AsyncLoadCharacterCostumeByID(character->ID, std::to_string(costume->GetModelNameID(character->ID)),
                                                 ANIMATION_TYPE::LOBBY_STAND, false);
    view->SetRenderObjectActive(true);
    view->SetAniAfterExpression();
    lobby->ChangeRaceSymbol(int(character->Race));
}

// The quarter turn exists only together with a hidden interface. (true, false) hides everything
// but the show button, (true, true) turns the view and offers m_Trans2BtnObject instead, and
// (false, anything) restores the interface and turns the view back.
void CUICostumePreviewMain::SetInterfaceHidden(bool hidden, bool quarter) {
    m_bCheckTouch = hidden;
    m_bQuarterMode = hidden && quarter;
    CUIManager::HideTopMenu(hidden);
    ShowCostumeNode(m_RootObject, !hidden);
    ShowCostumeNode(m_ShowUIButton, hidden && !quarter);
    ShowCostumeNode(m_Trans2BtnObject, m_bQuarterMode);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetCharTrustQuarterTurn(m_bQuarterMode);
}

void CUICostumePreviewMain::OnClickedBtnHideUI() { SetInterfaceHidden(true, false); }
void CUICostumePreviewMain::OnClickedBtnShowUI() { SetInterfaceHidden(false, false); }
void CUICostumePreviewMain::OnClickedBtnQuarterTurn() { SetInterfaceHidden(true, true); }
void CUICostumePreviewMain::OnClickedQuarterBtnShowUI() { SetInterfaceHidden(false, false); }

void CUICostumePreviewMain::PresentEndAni() {
    if (const auto camera = CUIManager::Instance().GetLobbyCamera()) camera->IsTouchAble = true;
}

void CUICostumePreviewMain::Update() {
    // Touches turn the model; only the back key ends the hidden view.
    if (m_bCheckTouch && Input::WentDown(Key::Escape)) SetInterfaceHidden(false, false);
}

bool CUICostumePreviewMain::OnTopMenuBackStep() {
    // While the interface is hidden, the back step is not passed on to CUIWindow; Update answers
    // the Escape key by restoring the interface, and the window's own step applies again after
    // that.
    if (m_bCheckTouch) return false;
    return CUIWindow::OnTopMenuBackStep();
}

// Does not refuse a move. Settings leaves the reservation as it is; any other target uses it up.
// With the reservation set, PVP_FRIENDLY keeps the connection, while a target outside
// KeepsRealtimeConnection logs out first.
bool CUICostumePreviewMain::OnBeforeMove(MENU_STATE target) {
    if (target == MENU_STATE::SETTINGS) return true;
    if (s_IsPvpRealtimeReturnReserved && !KeepsRealtimeConnection(target))
        CPVPRealTimeManager::PRMInstance().PvpLogout();
    s_IsPvpRealtimeReturnReserved = false;
    return true;
}

void CUICostumePreviewMain::OnClose() {
    s_IsPvpRealtimeReturnReserved = false;
    if (m_CoLoadCharacter) m_CoLoadCharacter.Stop();
    // The top menu is brought back only if this window hid it. Clearing the flag also makes
    // IsInterfaceHidden report false once the window is closed.
    if (m_bCheckTouch) {
        m_bCheckTouch = false;
        CUIManager::HideTopMenu(false);
    }
    if (const auto lobby = CLobbyScene::Instance()) {
        lobby->ReleaseCharTrustMode();
        lobby->HideRaceSymbol();
    }
}

void CUICostumePreviewMain::Release() {
    CUIWindow::Release();
    m_CharacterOption.reset();
    if (const auto voices = CVoiceManager::Instance()) voices->EndIdleVoice();
}
