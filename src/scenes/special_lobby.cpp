/*
 * Sets up the special lobby's characters, touch regions and light from the chosen stage setting,
 * and routes taps on the regions. SetSpecialLobbyCharacterSetting places the characters and copies
 * the template boxes, either onto the characters themselves or, in the circled form, onto the
 * touch items of the first one. A touch item passes a tap to that character only if its index is
 * the one the lobby currently expects. The lobby holds that index and the flag for a touch in
 * progress, and both start afresh whenever a setting is applied.
 */
#include "scenes/special_lobby.h"

#include "base/format.h"
#include "data/templet_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/debug.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/character/cel_light.h"
#include "scenes/lobby_scene.h"
#include "ui/framework/ui_manager.h"

// The templates only lend their size, centre and position, which can still be read while they are
// off. Left on, they could catch taps meant for the boxes copied from them.
void CSpecialLobbyData::DisableSourceColliders() {
    for (const CSpecialLobbySettings& setting : m_SettingList)
        for (const Handle<BoxCollider>& collider : setting.CharacterColider)
            if (collider) collider->SetEnabled(false);
}

// Switches the region on and gives it the template's place and shape. Without a template it is
// still switched on and numbered, but keeps the place and box it had.
void CSpecialLobbyTouchItem::Init(int index, const Handle<BoxCollider>& source) {
    GetNode()->SetActive(true);
    m_nIndex = index;
    // Zero lies before any later clock reading, so the first tap is accepted at once.
    m_fNextPointerClickTime = 0;
    if (!source) return;
    GetNode()->SetPosition(source->GetNode()->Position());
    if (m_Collider) {
        m_Collider->Size = source->Size;
        m_Collider->Center = source->Center;
    }
}

// A true answer also starts the delay, so ask once per tap. A tap at 10.0 s sets the limit to
// 10.5: one at 10.3 is refused without moving the limit, and one at 10.5 is accepted.
bool CSpecialLobbyTouchItem::TryEnterPointerClick() {
    const double now = Time::UnscaledNow();
    if (now < m_fNextPointerClickTime) return false;
    m_fNextPointerClickTime = now + TouchDelay;
    return true;
}

void CSpecialLobbyTouchItem::OnPointerClick(const PointerEvent& event) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (CUIManager::Instance().IsBlocked() || !lobby || lobby->m_InProgressSpecialLobbyTouch) return;
    if (lobby->SpecialCharacters().empty() || !lobby->SpecialCharacters().front()) return;
    const Handle<CLobbyCharacterController>& character = lobby->SpecialCharacters().front();
    if (!character->IsCharacter()) return;

    // Comes before the index is read, so whatever the sync changes there counts for this very tap.
    character->SyncSpecialLobbyTouchIndexToAnimatorState();
    // Regions answer in turn: with the current index at 1, a tap on region 2 is logged and
    // dropped.
    if (m_nIndex != lobby->m_nSpecialLobbyCurrentTouchIndex) {
        CDebug::LogWarning(Format("object index : {0}, m_nSpecialLobbyCurrentTouchIndex : {1}", m_nIndex,
                                  lobby->m_nSpecialLobbyCurrentTouchIndex));
        return;
    }
    character->OnPointerClick(event);
}

// The lobby's side of it

const CSpecialLobbyData::CSpecialLobbySettings* CLobbyScene::GetCurrentSpecialLobbySetting() const {
    if (!IsSpecialLobby()) {
        CDebug::LogError("GetCurrentSpecialLobbySetting error IsSpecialLobby() == false");
        return nullptr;
    }
    if (!m_SpecialLobbyData) {
        CDebug::LogError("GetCurrentSpecialLobbySetting error m_SpecialLobbyData == null");
        return nullptr;
    }
    const auto& list = m_SpecialLobbyData->m_SettingList;
    if (m_SpecialLobbySettingIndex < 0 || m_SpecialLobbySettingIndex >= int(list.size())) {
        CDebug::LogError(
            Format("GetCurrentSpecialLobbySetting index Out of Range error! m_SpecialLobbySettingIndex={0} "
                   ", m_SpecialLobbyData.m_SettingList.Count={1}",
                   m_SpecialLobbySettingIndex, list.size()));
        return nullptr;
    }
    return &list[m_SpecialLobbySettingIndex];
}

void CLobbyScene::InitSpecialLobbyTouchItem() {
    if (m_LobbyCharactersSpecial.empty() || !m_LobbyCharactersSpecial.front()) return;
    for (const Handle<CSpecialLobbyTouchItem>& item : m_LobbyCharactersSpecial.front()->m_SpecialLobbyTouchItems)
        if (item) item->GetNode()->SetActive(false);
}

void CLobbyScene::SetSpecialLobbyCharacterSetting() {
    // Runs even when the lobby is not special, so regions left on by an earlier setting go dark.
    // The circled branch then switches on only those it needs.
    InitSpecialLobbyTouchItem();
    if (!IsSpecialLobby()) return;
    m_InProgressSpecialLobbyTouch = false;
    m_nSpecialLobbyCurrentTouchIndex = 0;

    const CSpecialLobbyData::CSpecialLobbySettings* setting = GetCurrentSpecialLobbySetting();
    if (!setting || m_LobbyCharactersSpecial.empty()) return;

    if (setting->IsCircledTouch) {
        const Handle<CLobbyCharacterController>& first = m_LobbyCharactersSpecial.front();
        if (!first) return;
        first->ResetSpecialLobbyTouchState();
        if (!setting->CharacterTransform.empty() && setting->CharacterTransform.front())
            first->GetNode()->SetPosition(setting->CharacterTransform.front()->Position());
        // The character's own box goes off so that it cannot take taps in place of the numbered
        // regions.
        if (const auto box = first->GetNode()->GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (first->m_SpecialLobbyTouchItems.empty()) {
            CDebug::LogWarning("lobbyCharacterController.m_SpecialLobbyTouchItems");
        } else {
            // The shorter list sets the limit. Three templates and five items leave items 3 and 4
            // off; five templates and three items use only the first three.
            for (size_t i = 0; i < setting->CharacterColider.size(); ++i) {
                if (i >= first->m_SpecialLobbyTouchItems.size()) break;
                if (const auto& item = first->m_SpecialLobbyTouchItems[i])
                    item->Init(int(i), setting->CharacterColider[i]);
            }
        }
    } else {
        for (size_t i = 0; i < m_LobbyCharactersSpecial.size(); ++i) {
            const Handle<CLobbyCharacterController>& slot = m_LobbyCharactersSpecial[i];
            if (!slot) continue;
            if (const auto box = slot->GetNode()->GetComponent<BoxCollider>()) {
                // Switched on explicitly, because a circled setting applied earlier may have
                // turned it off. A slot with no template keeps its present size and centre.
                box->SetEnabled(true);
                if (i < setting->CharacterColider.size() && setting->CharacterColider[i]) {
                    box->Size = setting->CharacterColider[i]->Size;
                    box->Center = setting->CharacterColider[i]->Center;
                }
            }
            // Tested apart from the box, so a character without a collider is still placed; one
            // without a transform stays where it is.
            if (i < setting->CharacterTransform.size() && setting->CharacterTransform[i])
                slot->GetNode()->SetPosition(setting->CharacterTransform[i]->Position());
        }
    }
    // Casts measure each collider from its node as it stands, so the moved boxes answer the next tap as they are.

    const Handle<CCelLightController> light = CCelLightController::Instance();
    if (!light) return;
    const auto record = CPlayer::LobbyCustom().SelectedBackground();
    const Vec3 direction = record ? record->CellLightRotationVector3() : Vec3{};
    // The squared length is compared, so the limit is a length of 0.00001. A rotation of (0, 90,
    // 0) gives 8100 and fixes the light; a missing record gives zero and lets the light move
    // again.
    if (SqrLength(direction) >= 1e-10f) {
        light->m_bDontMove = true;
        light->SetRotation(nullptr, direction, 0, false);
    } else {
        light->m_bDontMove = false;
        light->RotateImmediate();
    }
}
