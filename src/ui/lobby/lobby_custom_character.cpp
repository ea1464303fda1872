// The character tab of the lobby customisation: who stands in the three slots, and where each stands and faces.

#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "engine/physics/physics.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/toggle.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_scroll_view.h"
#include "ui/lobby/lobby_custom.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// Folds the vertical Euler angle into the positive range, so a yaw of -90 is stored as 270 and one
// of 90 stays 90. Saving, resetting and undoing a reset all use this form.
float VerticalAngle(Quat rotation) {
    const float angle = EulerAngles(rotation).y;
    return angle < 0 ? angle + 360 : angle;
}

// Accepts a null holder or one without a capsule, so callers can loop over the slots without
// checking what Holder returned.
void SetObstacle(const Handle<CLobbyCharacterController>& holder, bool on) {
    if (holder && holder->CapsuleCollider()) holder->CapsuleCollider()->SetActive(on);
}

// The default places depend on how many characters stand in the lobby, so the count must be the
// one after a change. Without a lobby scene the result is null, and callers then leave the stored
// places alone.
const LobbyCharacterDefaultData* Defaults(int memberCount) {
    const auto lobby = CLobbyScene::Instance();
    return lobby ? &lobby->GetDefaultPosition(memberCount) : nullptr;
}

}  // namespace

Handle<CLobbyCharacterController> CUILobbyCustomCharacter::Holder(int slot) {
    const auto lobby = CLobbyScene::Instance();
    // The range check lets callers run through SlotCount slots even when the lobby has fewer
    // holders; the surplus slots come back as null.
    if (!lobby || slot < 0 || slot >= int(lobby->LobbyCharacters().size())) return nullptr;
    return lobby->LobbyCharacters()[size_t(slot)];
}

// The slot buttons

void CUILobbyCustomCharacterSlotButtonItem::SetData(const CLobbyCustomData& custom, int slot, int selected,
                                                    std::function<void(int)> onClick) {
    m_nIndex = slot;
    m_OnClickItem = std::move(onClick);
    for (const Handle<Text>& text : m_NameTexts)
        if (text) text->SetText(GetML("LOBBY_CUSTOM_POSITION_FORMAT", slot + 1));
    // Being selected outranks being filled or empty, so exactly one of the three looks is on. A
    // selected empty slot therefore shows the selected look.
    const bool filled = custom.IsEnableEditChar(slot);
    if (m_SelectObject) m_SelectObject->SetActive(slot == selected);
    if (m_NormalObject) m_NormalObject->SetActive(slot != selected && filled);
    if (m_EmptyObject) m_EmptyObject->SetActive(slot != selected && !filled);
}

void CUILobbyCustomCharacterSlotButtonItem::OnClickButton() {
    // The handler is copied before the call because it leads to UpdateCharacterSlotButton, which
    // calls SetData on this same button and replaces m_OnClickItem while the click is still
    // running.
    if (const auto onClick = m_OnClickItem) onClick(m_nIndex);
}

// The tab

void CUILobbyCustomCharacter::Open(Shared<CLobbyCustomData> custom, int slot) {
    m_CurrentLobbyCustomData = std::move(custom);
    m_nSelectCharacterIndex = slot;
    // The toggle handlers read the tab's members when they run, so wiring them once still serves a
    // customisation or slot handed over by a later Open.
    if (!std::exchange(m_bWired, true)) {
        m_TabToggleGroup->InitToggleGroup(Guard([this](int page) { OnChangeToggle(page); }));
        m_XYZTabToggleGroup->InitToggleGroup(Guard([this](int mode) { OnChangeXYZToggle(mode); }));
    }
    OnChangeToggle(int(LobbyCustomCharacterTabType::Postion));
    UpdateCharacterSlotButton();
}

// Each page sets every part that the pages share, so any page can follow any other. An unknown
// page number leaves before the toggle is touched, and the toggle is set without a notification
// because this method is itself the toggle's handler.
void CUILobbyCustomCharacter::OnChangeToggle(int page) {
    using enum LobbyCustomCharacterTabType;
    switch (LobbyCustomCharacterTabType(page)) {
        case Rotation:
            m_SetList->GetNode()->SetActive(false);
            m_XYZTabToggleGroup->GetNode()->SetActive(false);
            if (m_TogglesMiddleSpacingObject) m_TogglesMiddleSpacingObject->SetActive(true);
            m_CharacterControlItem->Open(this, m_nSelectCharacterIndex,
                                         m_CurrentLobbyCustomData->GetCurrentMemberCount(),
                                         CharacterControlType::Roation);
            break;
        case Postion:
            m_SetList->GetNode()->SetActive(false);
            // Choosing an empty slot hides the page toggles, so this page has to bring them back,
            // for instance when the list is closed without a choice.
            SetTabToggleGroup(true);
            m_XYZTabToggleGroup->GetNode()->SetActive(true);
            if (m_TogglesMiddleSpacingObject) m_TogglesMiddleSpacingObject->SetActive(false);
            // Entering the page starts in the X/Y mode again, whichever mode was used last.
            OnChangeXYZToggle(0);
            break;
        case List:
            m_SetList->GetNode()->SetActive(true);
            // Hiding the control stores the placement of the slot it was opened for, by way of its
            // OnDisable. The control keeps its own slot number, so this holds even when the tab's
            // selected slot has already changed.
            m_CharacterControlItem->Hide();
            m_XYZTabToggleGroup->GetNode()->SetActive(false);
            if (m_TogglesMiddleSpacingObject) m_TogglesMiddleSpacingObject->SetActive(false);
            m_SetList->Open(this);
            break;
        default: return;
    }
    m_TabToggleGroup->SetIsOnWithoutNotify(page);
}

void CUILobbyCustomCharacter::OnChangeXYZToggle(int mode) {
    // Mode 0 moves the model across the screen and any other mode moves it in depth. Opening the
    // control again also makes it follow the holder of the slot that is selected now.
    m_CharacterControlItem->Open(this, m_nSelectCharacterIndex, m_CurrentLobbyCustomData->GetCurrentMemberCount(),
                                 mode == 0 ? CharacterControlType::POSITON_X_Y : CharacterControlType::POSITON_Z);
    m_XYZTabToggleGroup->SetIsOnWithoutNotify(mode);
}

void CUILobbyCustomCharacter::OnClickCharacterIndexButton(int slot) {
    // The index has to change first, since the page opened below reads it. A filled slot goes to
    // placement; an empty one goes to the list with the page toggles hidden, because there is no
    // model to place until PutInSlot fills the slot and shows them again.
    m_nSelectCharacterIndex = slot;
    const bool filled = m_CurrentLobbyCustomData->IsEnableEditChar(slot);
    OnChangeToggle(int(filled ? LobbyCustomCharacterTabType::Postion : LobbyCustomCharacterTabType::List));
    SetTabToggleGroup(filled);
    UpdateCharacterSlotButton();
}

void CUILobbyCustomCharacter::OnClickLobbyCharacter(int id) {
    // The tap counts only while the control is shown, so the models do not change the selection
    // while the list page is open.
    if (id == 0 || !m_CharacterControlItem->GetNode()->IsActive()) return;
    for (int slot = 0; slot < CLobbyCustomData::SlotCount; ++slot) {
        // A tap on the selected slot's own model does nothing. With ids {5, 8, 0} and slot 0
        // selected, a tap on 8 selects slot 1.
        if (slot == m_nSelectCharacterIndex || m_CurrentLobbyCustomData->m_SelectCharIDs[size_t(slot)] != id) continue;
        CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::PLUS);
        OnClickCharacterIndexButton(slot);
    }
}

void CUILobbyCustomCharacter::OnCloseCharacterSeletList(bool filled) {
    // When the list closes with the selected slot still empty, the selection falls back to slot 0.
    // Removal keeps at least one character and packs the ids to the front, so it leaves that slot
    // filled.
    if (!filled) m_nSelectCharacterIndex = 0;
    OnChangeToggle(int(LobbyCustomCharacterTabType::Postion));
    UpdateCharacterSlotButton();
}

void CUILobbyCustomCharacter::ReloadLobby() {
    // InitLobbyCharacters takes no arguments, so the edit has to be put in place as the working
    // customisation before the characters are built.
    CPlayer::LobbyCustom().m_LobbyCustomDataTemp = m_CurrentLobbyCustomData;
    if (const auto lobby = CLobbyScene::Instance()) lobby->InitLobbyCharacters();
}

void CUILobbyCustomCharacter::OnClickRemoveCharacter() {
    CLobbyCustomData& custom = *m_CurrentLobbyCustomData;
    if (!custom.IsEnableEditChar(m_nSelectCharacterIndex)) return;
    // The last character cannot be removed, which keeps the lobby from becoming empty.
    if (custom.GetCurrentMemberCount() == 1) {
        CUIManager::Instance().SimpleMessage(GetML("LOBBY_CUSTOM_ONE_CHARACTER_REMOVE_MSG"));
        return;
    }
    custom.m_SelectCharIDs[size_t(m_nSelectCharacterIndex)] = 0;
    // Packs the ids to the front in their old order: removing slot 0 from {11, 22, 33} gives {0,
    // 22, 33} and then {22, 33, 0}. PutInSlot relies on this when it takes the first empty index
    // plus one as the number of members.
    std::stable_partition(custom.m_SelectCharIDs.begin(), custom.m_SelectCharIDs.end(), [](int id) { return id != 0; });
    m_nSelectCharacterIndex = 0;
    OnChangeToggle(int(LobbyCustomCharacterTabType::Postion));
    UpdateCharacterSlotButton();
    // The ids moved but the places stored per slot did not, so the defaults for the reduced count
    // are applied before the lobby is reloaded.
    if (const auto defaults = Defaults(custom.GetCurrentMemberCount())) custom.SetChangeDefaultPosition(*defaults);
    ReloadLobby();
    CUIManager::Instance().SimpleMessage(GetML("LOBBY_CUSTOM_CHANGE_CHARACTER_RESET_MSG"));
}

void CUILobbyCustomCharacter::OnClickResetCharacter() {
    const Handle<CLobbyCharacterController> holder = Holder(m_nSelectCharacterIndex);
    const LobbyCharacterDefaultData* defaults = Defaults(m_CurrentLobbyCustomData->GetCurrentMemberCount());
    if (!holder || !defaults) return;
    // The placement before the reset is kept so that the overlap handler below can put it back.
    const Vec3 oldPosition = holder->GetNode()->Position();
    const float oldAngle = VerticalAngle(holder->GetNode()->Rotation());
    const int slot = m_nSelectCharacterIndex;

    holder->GetNode()->SetPosition(defaults->GetPosition(slot));
    holder->GetNode()->SetLocalRotation(Euler(0, defaults->GetRotation(slot), 0));
    // The model's own capsule is off so that its checker does not meet it, and the other capsules
    // are on so that the checker can report them.
    SetObstacle(holder, false);
    for (int other = 0; other < CLobbyCustomData::SlotCount; ++other)
        if (other != slot) SetObstacle(Holder(other), true);

    // A default place taken by another model is refused, as a drop onto it is.
    const Shared<CLobbyCustomData> custom = m_CurrentLobbyCustomData;
    if (const auto checker = holder->TriggerChecker()) {
        // The handler captures the customisation and the slot by value, so a refusal that arrives
        // after the player has picked another slot still restores the one that was reset. The
        // holder is tested again because its handle may have gone null in the meantime.
        checker->m_OnEnter = Guard([this, holder, custom, slot, oldPosition, oldAngle] {
            ShowNotice(GetML("LOBBY_CUSTOM_MSG_POSITION_OVERLAP_02"));
            if (holder) {
                holder->GetNode()->SetPosition(oldPosition);
                holder->GetNode()->SetRotation(Euler(0, oldAngle, 0));
                if (const auto checker = holder->TriggerChecker()) checker->m_OnEnter = nullptr;
            }
            custom->m_CharacterMovePositions[size_t(slot)] = oldPosition;
            custom->m_CharacterRotations[size_t(slot)] = oldAngle;
        });
        // The holder is passed as a parameter because a coroutine keeps its parameters in its own
        // frame, while captures would die with this temporary lambda at the first suspension.
        // After 0.1 seconds of unscaled time the handler is dropped, so contacts made later no
        // longer undo the reset.
        Run([](Handle<CLobbyCharacterController> holder) -> Routine {
            const double until = Time::UnscaledNow() + 0.1;
            co_await Until([until] { return Time::UnscaledNow() >= until; });
            if (holder && holder->TriggerChecker()) holder->TriggerChecker()->m_OnEnter = nullptr;
        }(holder));
    }
    // The default place is stored at once, without waiting for the overlap check. If the checker
    // reports a contact, its handler overwrites both values with the old ones.
    m_CurrentLobbyCustomData->m_CharacterMovePositions[size_t(slot)] = holder->GetNode()->Position();
    m_CurrentLobbyCustomData->m_CharacterRotations[size_t(slot)] = VerticalAngle(holder->GetNode()->Rotation());
}

void CUILobbyCustomCharacter::ShowNotice(const std::string& text) { CUIManager::Instance().SimpleMessage(text, 0.5f); }

void CUILobbyCustomCharacter::SetTabToggleGroup(bool show) { m_TabToggleGroup->GetNode()->SetActive(show); }

void CUILobbyCustomCharacter::OnClose() { m_SetList->OnClose(); }

void CUILobbyCustomCharacter::Hide() {
    // The control's own node is switched off as well, so it stays hidden when the tab is shown
    // again until a page opens it.
    m_CharacterControlItem->Hide();
    GetNode()->SetActive(false);
}

// The buttons are set from a snapshot of the data, so this has to run after each change of the
// selected slot or of who is in the slots. A button's position in the list is its slot number.
void CUILobbyCustomCharacter::UpdateCharacterSlotButton() {
    for (size_t slot = 0; slot < m_CharacterSlotButtonItems.size(); ++slot) {
        if (const auto& button = m_CharacterSlotButtonItems[slot])
            button->SetData(*m_CurrentLobbyCustomData, int(slot), m_nSelectCharacterIndex,
                            Guard([this](int index) { OnClickCharacterIndexButton(index); }));
    }
}

// The control

void CUILobbyCustomCharacterControlItem::Open(Handle<CUILobbyCustomCharacter> tab, int slot, int,
                                              CharacterControlType mode) {
    m_CustomCharacter = std::move(tab);
    m_LobbyCustomData = m_CustomCharacter->Custom();
    m_nIndex = slot;
    GetNode()->SetActive(true);
    m_LobbyCharacterController = CUILobbyCustomCharacter::Holder(slot);
    const auto model = m_LobbyCharacterController ? m_LobbyCharacterController->Character() : nullptr;
    // The height of the model's camera target is kept so that the handle floats there and not at
    // the model's origin. It is 0 when there is no model or no target.
    m_CharacterHeight = model && model->m_CameraTarget ? model->m_CameraTarget->LocalPosition().y : 0;
    ShowEdit(mode);
}

void CUILobbyCustomCharacterControlItem::ShowEdit(CharacterControlType mode) {
    m_eControlType = mode;
    if (m_XYObject) m_XYObject->SetActive(mode == CharacterControlType::POSITON_X_Y);
    if (m_ZObject) m_ZObject->SetActive(mode == CharacterControlType::POSITON_Z);
    if (m_RoationObject) m_RoationObject->SetActive(mode == CharacterControlType::Roation);
    // The drag marks belong to a drag in progress: OnBeginDrag shows them and OnEndDrag hides
    // them, so a newly opened mode starts without them.
    if (m_DrageObject) m_DrageObject->SetActive(false);
}

void CUILobbyCustomCharacterControlItem::SaveData() {
    // When the holder has no character the slot's stored placement is left as it is, so hiding the
    // control over an empty slot overwrites nothing.
    if (!m_LobbyCharacterController || !m_LobbyCustomData || !m_LobbyCharacterController->IsCharacter()) return;
    const Handle<Node> holder = m_LobbyCharacterController->GetNode();
    m_LobbyCustomData->m_CharacterMovePositions[size_t(m_nIndex)] = holder->Position();
    m_LobbyCustomData->m_CharacterRotations[size_t(m_nIndex)] = VerticalAngle(holder->Rotation());
}

void CUILobbyCustomCharacterControlItem::Hide() { GetNode()->SetActive(false); }

// Whatever hides the control (another page, another tab, the window closing) keeps the slot where its model stands.
void CUILobbyCustomCharacterControlItem::OnDisable() {
    if (m_LobbyCharacterController) SaveData();
}

// Runs in the late update so that the handle is placed after the frame's ordinary updates have
// moved the model or the camera.
void CUILobbyCustomCharacterControlItem::LateUpdate() {
    const Handle<Camera> camera = Camera::Main();
    if (!m_LobbyCharacterController || !camera || !m_RootTransform) return;
    Vec3 screen =
        camera->WorldToScreenPoint(m_LobbyCharacterController->GetNode()->Position() + Vec3(0, m_CharacterHeight, 0));
    // A point behind the camera projects mirrored, so both screen axes are flipped back: (200,
    // 100, -3) becomes (-200, -100, -3).
    if (screen.z < 0) screen = Vec3(-screen.x, -screen.y, screen.z);
    const Handle<RectTransform> own = GetNode()->GetComponent<RectTransform>();
    if (!own) return;
    // If the screen point cannot be turned into a local one, the handle stays where it was in the
    // last frame.
    if (const auto local = own->ScreenToLocal(Vec2(screen)))
        m_RootTransform->GetNode()->SetLocalPosition(Vec3(*local, 0));
}

// Leaves out the control's own slot, whose capsule OnBeginDrag switches off separately.
void CUILobbyCustomCharacterControlItem::SetObstacles(bool othersOn) {
    for (int other = 0; other < CLobbyCustomData::SlotCount; ++other)
        if (other != m_nIndex) SetObstacle(CUILobbyCustomCharacter::Holder(other), othersOn);
}

void CUILobbyCustomCharacterControlItem::OnBeginDrag(const PointerEvent&) {
    if (!m_LobbyCharacterController) return;
    if (m_DrageObject) m_DrageObject->SetActive(true);
    // This is both the base to which the drag's offset is added and the place to which a refused
    // drop returns.
    tempPosition = m_LobbyCharacterController->GetNode()->Position();
    SetObstacle(m_LobbyCharacterController, false);
    // Contacts left from earlier are cleared before the other capsules are switched on, so
    // OnEndDrag judges the contacts of this drag.
    if (const auto checker = m_LobbyCharacterController->TriggerChecker()) checker->Clear();
    SetObstacles(true);
}

void CUILobbyCustomCharacterControlItem::OnDrag(const PointerEvent& event) {
    const Handle<Camera> camera = Camera::Main();
    if (!m_LobbyCharacterController || !camera) return;
    const Vec2 screen = Display::Size();
    // While the pointer is outside the screen the model waits at its last place.
    if (event.Position.x < 0 || event.Position.x > screen.x || event.Position.y < 0 || event.Position.y > screen.y)
        return;
    const Handle<Node> holder = m_LobbyCharacterController->GetNode();
    // Pointer points are projected at the model's distance from the camera along z, so the model
    // keeps pace with the pointer whether it stands near or far.
    const float depth = std::abs(holder->Position().z - camera->GetNode()->Position().z);
    const auto world = [&](Vec2 point) { return camera->ScreenToWorldPoint(Vec3(point, depth)); };
    // The offset covers the whole drag since the press. The two moves therefore add it to
    // tempPosition and build up no error, while the turn adds to the current rotation and so uses
    // the step of this event.
    const Vec3 d = world(event.Position) - world(event.PressPosition);

    switch (m_eControlType) {
        case CharacterControlType::Roation: {
            const float y = holder->Rotation().y;
            holder->SetRotation(holder->Rotation() * Euler(0, y + -0.75f * event.Delta.x, 0));
            break;
        }
        case CharacterControlType::POSITON_Z: {
            // A sideways drag sets the depth, ten times as strongly. From z 0.2, an offset of 0.05
            // gives 0.7; from z 0.8 it would give 1.3 and is held at the default maximum of 1. The
            // minimum must not exceed the maximum, as std::clamp requires.
            const float z = std::clamp(d.x * 10 + tempPosition.z, m_CustomCharacter->m_CharacterSaftyZMin,
                                       m_CustomCharacter->m_CharacterSaftyZMax);
            holder->SetPosition(Vec3(tempPosition.x, tempPosition.y, z));
            break;
        }
        default: holder->SetPosition(Vec3(tempPosition.x + d.x, tempPosition.y + d.y, tempPosition.z)); break;
    }
    // Every step is stored, so a drop that is refused has to store the restored position again.
    SaveData();
}

bool CUILobbyCustomCharacterControlItem::IsOutOfScreen(Vec2 point, Vec2 screen, float left, float right, float top) {
    // On a 1000 by 500 screen with margins of 0.15, 0.15 and 0.2, x from 150 to 850 and y from 0
    // to 400 are accepted, the limits included. y grows upwards, and the bottom edge has no
    // margin.
    return point.x > (1 - right) * screen.x || point.x < left * screen.x || point.y > (1 - top) * screen.y ||
           point.y < 0;
}

void CUILobbyCustomCharacterControlItem::OnEndDrag(const PointerEvent& event) {
    if (m_DrageObject) m_DrageObject->SetActive(false);
    if (!m_LobbyCharacterController) return;
    const Handle<Node> holder = m_LobbyCharacterController->GetNode();
    const auto& tab = *m_CustomCharacter;
    // The margins apply to the X/Y mode alone, because in the other modes the pointer's place says
    // nothing about where the model stands. It is the pointer that is tested, not the model.
    if (m_eControlType == CharacterControlType::POSITON_X_Y &&
        IsOutOfScreen(event.Position, Display::Size(), tab.m_CharacterSaftyAreaLeft, tab.m_CharacterSaftyAreaRight,
                      tab.m_CharacterSaftyAreaTop)) {
        m_CustomCharacter->ShowNotice(GetML("LOBBY_CUSTOM_MSG_OUT_OF_SCREEN"));
        holder->SetPosition(tempPosition);
        return SaveData();
    }
    const auto checker = m_LobbyCharacterController->TriggerChecker();
    // The checker has gathered its contacts during the drag, with the other models' capsules
    // switched on. A refusal restores the position but leaves the rotation as it is.
    if (checker && checker->IsTiriggerOn()) {
        holder->SetPosition(tempPosition);
        SaveData();
        m_CustomCharacter->ShowNotice(GetML("LOBBY_CUSTOM_MSG_POSITION_OVERLAP_01"));
        return;
    }
    SetObstacles(false);
}

void CUILobbyCustomCharacterControlItem::OnPointerClick(const PointerEvent& event) {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return;
    // All hits along the ray are looked at, so scenery or a holder without a character does not
    // block a character behind it. The first holder with a character takes the tap and ends the
    // search.
    for (const RaycastHit& hit : Physics::RaycastAll(camera->ScreenPointToRay(event.Position))) {
        if (!hit.Collider) continue;
        const auto holder = hit.Collider->GetNode()->GetComponentInParent<CLobbyCharacterController>(true);
        if (holder && holder->IsCharacter()) return holder->OnPointerClick(event);
    }
}

// The list page

void CUILobbyCustomHaveCharacterScrollCell::UpdateContent(const int& id) {
    // Cells are reused, so what the last entry left on must be reset before the new id is shown.
    if (m_OverSelectImage) m_OverSelectImage->SetActive(false);
    m_UID = id;
    if (id == 0) return Release();
    // The thumbnail is kept while the cell moves from one id to another, and is fetched only when
    // the cell has none, at first or after Release.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (!m_Thumbnail) return;
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id)) {
        m_Thumbnail->SetData(owned);
        GetNode()->SetName(std::to_string(id));
    } else if (const auto record = CharacterTables::Instance().GetCharacterTemplet(id)) {
        m_Thumbnail->SetData(record, 0, 0, 1, record->BasicStar, 0);
    }
    m_Thumbnail->SetDim(IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex));
}

void CUILobbyCustomHaveCharacterScrollCell::Release() {
    GetNode()->SetName("CUILobbyCustomHaveCharacterScrollCell");
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    // The thumbnail has been given back and may be handed to another cell, so the handle is
    // dropped; the next UpdateContent then fetches one again.
    m_Thumbnail = nullptr;
}

void CUILobbyCustomFigureScrollCell::UpdateContent(const int& id) {
    if (m_OverSelectImage) m_OverSelectImage->SetActive(false);
    m_ID = m_UID = id;
    const auto record = CharacterTables::Instance().GetCharacterTemplet(id);
    // An id without a character record gives the thumbnail back and leaves the cell empty.
    if (!record) return Release();
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (!m_Thumbnail) return;
    m_Thumbnail->SetData(record, 0, 0, 0, 0, 0);
    m_Thumbnail->SetOnlyIcon();
    m_Thumbnail->SetDim(IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex));
}

void CUILobbyCustomFigureScrollCell::Release() {
    CUILobbyCustomHaveCharacterScrollCell::Release();
    // The base Release sets its own node name, so the figure's name has to be set after it.
    GetNode()->SetName("CUILobbyCustomFigureScrollCell");
}

std::vector<int> CUILobbyCustomCharacterSetList::FreeCharacters(const CLobbyCustomData& custom) {
    std::vector<int> ids;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        // Null inventory entries are skipped. The slots hold character ids, so the comparison uses
        // the character's ID and not the key of the map.
        if (!character || std::ranges::count(custom.m_SelectCharIDs, character->ID()) > 0) continue;
        ids.push_back(character->ID());
    }
    return ids;
}

void CUILobbyCustomCharacterSetList::Open(Handle<CUILobbyCustomCharacter> tab) {
    m_CustomCharacter = std::move(tab);
    m_CurrentLobbyCustomData = m_CustomCharacter->Custom();
    // The group adds a handler on every call, so it is wired once.
    if (!std::exchange(m_bWired, true))
        m_ToggleGroup->InitToggleGroup(Guard([this](int page) { OnChangeToggle(page); }));
    // The click handlers are assigned and not added, so setting them on every Open replaces the
    // previous ones.
    m_HaveCharacterScrollView->OnClickAction = Guard([this](const int& id) { OnClickCharacter(id); });
    m_FigureScrollView->OnClickAction = Guard([this](const int& id) { OnClickFigure(id); });
    OnChangeToggle(0);
    m_ToggleGroup->SetIsOnWithoutNotify(0);
}

void CUILobbyCustomCharacterSetList::OnChangeToggle(int page) {
    m_nPage = page;
    // This is 0 for an empty slot, and PutInSlot uses that to tell filling a slot from replacing
    // its character. It is read before the list is built because both lists take their highlight
    // from it.
    m_SelectCharacterID = m_CurrentLobbyCustomData->m_SelectCharIDs[size_t(m_CustomCharacter->SelectedSlot())];
    if (m_HaveCharacterObject) m_HaveCharacterObject->SetActive(page == 0);
    if (m_FigureObject) m_FigureObject->SetActive(page == 1);
    if (page == 0)
        UpdateList();
    else
        InitFigure();
}

void CUILobbyCustomCharacterSetList::UpdateList() {
    m_HaveCharacterScrollView->m_CurrentSelectID = m_SelectCharacterID;
    std::vector<Shared<CCharacterData>> free;
    // The filter works on character data and the list on ids, so the free ids are turned into
    // data, filtered and turned back. Ids that no longer resolve are dropped on the way.
    for (const int id : FreeCharacters(*m_CurrentLobbyCustomData))
        if (auto character = CPlayer::CharacterInventory().GetCharacterByID(id)) free.push_back(std::move(character));
    std::vector<int> ids;
    for (const auto& character : CFilterResult::GetFilterCharacterData(m_FilterResult, free))
        ids.push_back(character->ID());
    m_HaveCharacterScrollView->SetData(std::move(ids), true, true);
}

void CUILobbyCustomCharacterSetList::InitFigure() {
    std::vector<int> ids;
    // Figures already standing in a slot are left out, as with the owned characters, but the
    // filter is not applied here.
    for (const int id : CPlayer::LobbyCustom().m_LobbyFigureList)
        if (std::ranges::count(m_CurrentLobbyCustomData->m_SelectCharIDs, id) == 0) ids.push_back(id);
    m_FigureScrollView->m_CurrentSelectID = m_SelectCharacterID;
    m_FigureScrollView->SetData(ids, true, true);
}

void CUILobbyCustomCharacterSetList::OnClickCharacter(int id) { PutInSlot(id, false); }

void CUILobbyCustomCharacterSetList::OnClickFigure(int id) { PutInSlot(id, true); }

void CUILobbyCustomCharacterSetList::PutInSlot(int id, bool figure) {
    if (id == 0) return;
    // The old value decides the branch below, and the new one makes a second click on the page
    // replace the character just placed instead of filling a further slot.
    const int previous = std::exchange(m_SelectCharacterID, id);
    (figure ? m_FigureScrollView : m_HaveCharacterScrollView)->SelectCharacter(id);
    CLobbyCustomData& custom = *m_CurrentLobbyCustomData;
    CUILobbyCustomCharacter& tab = *m_CustomCharacter;
    // Replacing leaves the number of members as it was, so the slot keeps its placement and no
    // defaults are applied.
    if (previous != 0) {
        custom.m_SelectCharIDs[size_t(tab.SelectedSlot())] = id;
        tab.ReloadLobby();
    } else {
        // The first empty slot is filled, which need not be the selected one: with ids {11, 0, 0}
        // and slot 2 selected, the character goes into slot 1 and the selection moves there. This
        // keeps the ids packed. With no empty slot nothing is placed.
        const auto empty = std::ranges::find(custom.m_SelectCharIDs, 0);
        if (empty == custom.m_SelectCharIDs.end()) return;
        *empty = id;
        const int slot = int(empty - custom.m_SelectCharIDs.begin());
        tab.m_nSelectCharacterIndex = slot;
        tab.UpdateCharacterSlotButton();
        // As the ids are packed, filling slot 1 means that there are now two members, so the
        // defaults for two are taken.
        if (const auto defaults = Defaults(slot + 1)) custom.SetChangeDefaultPosition(*defaults);
        tab.ReloadLobby();
        CUIManager::Instance().SimpleMessage(GetML("LOBBY_CUSTOM_CHANGE_CHARACTER_RESET_MSG"));
    }
    tab.SetTabToggleGroup(true);
    // The page is rebuilt so that the one just placed leaves the list and the one it replaced
    // comes back.
    if (figure)
        InitFigure();
    else
        UpdateList();
}

void CUILobbyCustomCharacterSetList::OnBtnFilter() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_LOBBYCUSTOM, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result leaves the current filter, its mark and the list unchanged.
                    if (!result) return;
                    m_FilterResult = std::move(result);
                    if (m_FilterOnObject) m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
                    UpdateList();
                }));
}

void CUILobbyCustomCharacterSetList::OnClickClose() {
    GetNode()->SetActive(false);
    // The slot is asked for now because PutInSlot may have moved the selection since the page was
    // opened. If it is still empty, the tab goes back to slot 0.
    const int slot = m_CustomCharacter->SelectedSlot();
    m_CustomCharacter->OnCloseCharacterSeletList(m_CurrentLobbyCustomData->IsEnableEditChar(slot));
}

void CUILobbyCustomCharacterSetList::OnClose() {
    // The filter outlives the closing of the page but not this call, and its mark is switched off
    // with it so that the two agree.
    m_FilterResult->Clear();
    if (m_FilterOnObject) m_FilterOnObject->SetActive(false);
}
