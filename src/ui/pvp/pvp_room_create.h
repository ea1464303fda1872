#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <string>
#include <vector>

class CUIButton;
class CUIToggleGroup;
class CUIToggleState;
class CTweenGroupPlayer;
class InputField;
class Text;

/// Names a new friendly room, makes it private with a password and shows its rule; for the master of a room, changes
/// those settings or closes the room. The answer is true only when a room was made.
class CUIPvpRoomCreatePopup : public PopupWindow, public IWindowResult<bool> {
public:
    REFLECT_NESTED_ENUM(ROOM_CREATE_TYPE, int, CREATE, EDIT)

    Shared<WindowResult<bool>> Open(ROOM_CREATE_TYPE type);
    /// Closes at once, and whoever waits goes on.
    void Close() override;
    /// Plays the closing tweens first.
    void TweenClose() { CloseAfterTween(); }

    void OnRoomNameChanged(std::string text);
    void OnPasswordChanged(std::string text);
    void OnTogglePrivateSetting(int index);
    /// Both arrows land on the one rule that a friendly room offers.
    void OnClickRuleChange(bool left);
    void OnClickCancel() { TweenClose(); }
    void OnClickCreate();
    void OnClickRoomDestroy();

    /// Whether the settings can be sent: a name that is not blank and has no forbidden word, and a password for a
    /// private room.
    bool CanCreateRoom(bool log) const;
    void SetMatchState();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoCreate();
    Routine CoEdit();
    Routine CoDestroy();

    Handle<Text> m_TitleText;
    Handle<InputField> m_RoomNameInputField;
    Handle<Text> m_RoomMatchRuleText;
    Handle<CUIToggleGroup> m_PrivateToggleGroup;
    Handle<InputField> m_PasswordInputField;
    /// The looks that follow the private choice.
    std::vector<Handle<CUIToggleState>> m_PasswordToggleStates;
    Handle<CUIButton> m_RoomDestroyButton;
    Handle<CUIButton> m_RoomCreateButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_RoomCreateButtonText;
    std::vector<std::string> m_AutoRoomNameKeys;

    bool m_IsPrivateRoom = false;
    std::string m_StrRoomName;
    std::string m_StrPassword;
    int m_MatchRuleIndex = 1;
    ROOM_CREATE_TYPE m_CreateType = ROOM_CREATE_TYPE::CREATE;
    bool m_IsSending = false;

    REFLECT(CUIPvpRoomCreatePopup, m_TitleText, m_RoomNameInputField, m_RoomMatchRuleText, m_PrivateToggleGroup,
            m_PasswordInputField, m_PasswordToggleStates, m_RoomDestroyButton, m_RoomCreateButton, m_TweenGroupPlayer,
            m_RoomCreateButtonText, m_AutoRoomNameKeys, OnRoomNameChanged, OnPasswordChanged, OnTogglePrivateSetting,
            OnClickRuleChange, OnClickCancel, OnClickCreate, OnClickRoomDestroy)
};
