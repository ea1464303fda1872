/*
 * Lets a player set up a friendly room, or change and destroy the one they are in. The input
 * handlers store the name, password and private choice in members and call SetMatchState, which
 * decides whether the confirm button can be pressed. Confirming or destroying starts a coroutine
 * that sends a request, and m_IsSending keeps a second one from starting meanwhile. Both Close and
 * OnClose complete the window result, and its value becomes true only after a successful creation.
 */
#include "ui/pvp/pvp_room_create.h"

#include "assets/sound_manager.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/scene/random.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/controls/tween_group.h"
#include "ui/display/input_checks.h"

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }

// Fills the three fields that the create and edit requests share, so both encode the same settings
// in the same way. Request can be any type with Name, Password and MatchRule.
template <class Request>
Request RoomSettings(const std::string& name, const std::string& password, int rule) {
    Request request;
    // The name goes as it was typed, blanks and all; only the check trims it.
    request.Name = Crypto::ToBase64(name);
    request.Password = password;
    request.MatchRule = MATCH_RULE(rule);
    return request;
}

}  // namespace

Shared<WindowResult<bool>> CUIPvpRoomCreatePopup::Open(ROOM_CREATE_TYPE type) {
    const auto result = NewResult();
    // The type is stored before OpenUI because OnOpen reads it to choose its layout. A sending
    // flag left set from an earlier opening would make the confirm and destroy buttons ignore
    // presses.
    m_CreateType = type;
    m_IsSending = false;
    OpenUI();
    return result;
}

void CUIPvpRoomCreatePopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    using enum ROOM_CREATE_TYPE;
    switch (m_CreateType) {
        case EDIT: {
            const auto room = Realtime().PvpRealtimeRoom().CurrentRoomData;
            if (!room) return CDebug::LogWarning("Not in the room.");
            m_TitleText->SetText(GetML("SYS_FRIENDSHIP_ARENA_ROOM_SETTING"));
            m_MatchRuleIndex = int(room->MatchRule);
            // Must be stored before OnTogglePrivateSetting runs below, since that copies it into
            // the password field of a private room.
            m_StrPassword = room->Password;
            m_StrRoomName = room->RoomName;
            m_RoomNameInputField->SetText(room->RoomName);
            // The toggle moves silently and its handler is then called by hand, so the private
            // state is applied once.
            m_PrivateToggleGroup->SetIsOnWithoutNotify(room->IsPrivate ? 1 : 0);
            OnTogglePrivateSetting(room->IsPrivate ? 1 : 0);
            m_RoomDestroyButton->GetNode()->SetActive(true);
            m_RoomCreateButtonText->SetText(GetML("SYS_FRIENDSHIP_ARENA_ROOM_CHANGE_BTN"));
            break;
        }
        case CREATE: {
            m_TitleText->SetText(GetML("SYS_FRIENDSHIP_ARENA_ROOM_CREATE"));
            m_StrPassword.clear();
            // Without any suggestion keys the name starts empty, and the confirm button stays off
            // until a name is typed.
            const std::string suggested = m_AutoRoomNameKeys.empty()
                                              ? std::string()
                                              : GetML(m_AutoRoomNameKeys.at(size_t(
                                                    Random::Presentation().Range(0, int(m_AutoRoomNameKeys.size())))));
            m_StrRoomName = suggested;
            m_RoomNameInputField->SetText(suggested);
            m_MatchRuleIndex = int(MATCH_RULE::BAN_PICK);
            m_PrivateToggleGroup->SetIsOnWithoutNotify(0);
            OnTogglePrivateSetting(0);
            m_RoomDestroyButton->GetNode()->SetActive(false);
            m_RoomCreateButtonText->SetText(GetML("SYS_FRIENDSHIP_ARENA_ROOM_CREATE"));
            break;
        }
    }
    SetMatchState();
}

void CUIPvpRoomCreatePopup::Close() {
    m_Result->Done();
    CloseUI();
}

void CUIPvpRoomCreatePopup::OnClose() {
    // The password is not kept beyond the popup.
    m_StrPassword.clear();
    // Cleared silently, so that OnPasswordChanged does not refresh the buttons of a popup that is
    // closing.
    m_PasswordInputField->SetTextWithoutNotify({});
    m_Result->Done();
    PopupWindow::OnClose();
}

void CUIPvpRoomCreatePopup::OnRoomNameChanged(std::string text) {
    m_StrRoomName = std::move(text);
    SetMatchState();
}

void CUIPvpRoomCreatePopup::OnPasswordChanged(std::string text) {
    m_StrPassword = std::move(text);
    SetMatchState();
}

// Index 1 means private and any other index public. Typing "1234", switching to public and back to
// private leaves an empty field, so the confirm button is off again.
void CUIPvpRoomCreatePopup::OnTogglePrivateSetting(int index) {
    m_IsPrivateRoom = index == 1;
    m_PasswordInputField->SetInteractable(m_IsPrivateRoom);
    // The field stays in its place; only its text goes while the room is open.
    if (const auto label = m_PasswordInputField->Label) label->GetNode()->SetActive(m_IsPrivateRoom);
    for (const auto& state : m_PasswordToggleStates)
        if (state)
            state->OnToggle(m_IsPrivateRoom ? CUIEnums::UI_TOGGLE_STATE::SELECTED : CUIEnums::UI_TOGGLE_STATE::NORMAL);
    // A public room keeps no password: emptying the field empties the stored one through its report.
    m_PasswordInputField->SetText(m_IsPrivateRoom ? m_StrPassword : std::string());
    // Called directly because the button depends on the private choice too, even when the password
    // text stays the same.
    SetMatchState();
}

void CUIPvpRoomCreatePopup::OnClickRuleChange(bool) {
    m_MatchRuleIndex = int(MATCH_RULE::BAN_PICK);
    SetMatchState();
}

// Stops at the first setting that fails; log decides only whether the reason is written to the
// log. A name of three blanks fails because its trimmed copy is empty, while " abc " passes.
bool CUIPvpRoomCreatePopup::CanCreateRoom(bool log) const {
    const auto refuse = [log](std::string_view why) {
        if (log) CDebug::LogWarning(why);
        return false;
    };
    if (Trim(m_StrRoomName).empty()) return refuse("방 이름 공백");
    // A forbidden word is told at once, as the name is typed.
    if (CUtilUI::CheckBadWordName(m_StrRoomName, true)) return refuse("불가능한 이름");
    if (m_IsPrivateRoom && m_StrPassword.empty()) return refuse("비번없음");
    return true;
}

void CUIPvpRoomCreatePopup::SetMatchState() {
    // Asks without logging, since this runs on each keystroke.
    m_RoomCreateButton->SetInteractable(CanCreateRoom(false));
    m_RoomMatchRuleText->SetText(GetML(CSystemString::MATCH_RULE_NAMES[MATCH_RULE(m_MatchRuleIndex)]));
}

void CUIPvpRoomCreatePopup::OnClickCreate() {
    // The password field is interactable only for a private room, so a public one passes here with
    // an empty password.
    if (m_PasswordInputField->Interactable() && m_StrPassword.empty()) return CDebug::LogWarning("비밀번호 입력해야됨");
    if (m_IsSending || !CanCreateRoom(false)) return;
    using enum ROOM_CREATE_TYPE;
    if (m_CreateType == CREATE) Run(CoCreate());
    if (m_CreateType == EDIT) Run(CoEdit());
}

Routine CUIPvpRoomCreatePopup::CoCreate() {
    m_IsSending = true;
    const bool created = co_await Realtime().CoCreateRoom(
        RoomSettings<CPvpWebRequest_RoomCreate>(m_StrRoomName, m_IsPrivateRoom ? m_StrPassword : "", m_MatchRuleIndex));
    m_IsSending = false;
    // A refusal has been told of by the answer, and the popup stays for another try.
    if (!created) co_return;
    // The value is set before Close, which completes the result and lets the waiting caller read
    // it.
    m_Result->Value = true;
    Close();
}

// Waits frame by frame for the answer, then closes with the tween. The result value is left alone
// because no new room was made.
Routine CUIPvpRoomCreatePopup::CoEdit() {
    m_IsSending = true;
    const auto sent = Realtime().Request(
        RoomSettings<CPvpWebRequest_RoomEdit>(m_StrRoomName, m_IsPrivateRoom ? m_StrPassword : "", m_MatchRuleIndex));
    while (!sent->IsDone) co_await NextFrame();
    m_IsSending = false;
    TweenClose();
}

void CUIPvpRoomCreatePopup::OnClickRoomDestroy() {
    if (!m_IsSending) Run(CoDestroy());
}

Routine CUIPvpRoomCreatePopup::CoDestroy() {
    m_IsSending = true;
    const auto sent = Realtime().Request(CPvpWebRequest_RoomDestroy());
    while (!sent->IsDone) co_await NextFrame();
    m_IsSending = false;
    // A refused request leaves the popup open, so the player can try again.
    if (sent->IsSucceeded) Close();
}
