#pragma once

#include "base/reflect.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

#include <vector>

class InputField;
class Text;

/// The friendly rooms that can be entered, and the opening of a new one with a name and, for a private room, a
/// password.
class CUIPvpFriendlySearch : public CUIWindow, public IEventHandler {
public:
    static constexpr int ShownRooms = 5;

    void Open() { OpenUI(); }
    void OnClickCreateRoom();
    void OnClickRoomEnter(int index);
    void OnClickSearch();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoCreate();
    Routine CoSearch();
    void ShowRooms();

    Handle<InputField> m_RoomNameInputField;
    Handle<InputField> m_PasswordInputField;
    Handle<Text> m_NoRoomText;
    std::vector<Handle<Node>> m_RoomRows;
    std::vector<Handle<Text>> m_RoomNameText;
    std::vector<Handle<Text>> m_UserCountText;
    std::vector<Handle<Text>> m_PrivateText;
    std::vector<int64_t> m_ShownMatchUIDs;
    RoutineHandle m_CoCreate;
    bool m_IsCreating = false;

    REFLECT(CUIPvpFriendlySearch, m_RoomNameInputField, m_PasswordInputField, m_NoRoomText, m_RoomRows, m_RoomNameText,
            m_UserCountText, m_PrivateText, OnClickCreateRoom, OnClickRoomEnter, OnClickSearch)
};

/// The room the player is in: its members, the two picked to fight and whether they are ready. The master picks,
/// starts and closes; every member readies only themself.
class CUIPvpFriendly : public CUIWindow, public IEventHandler {
public:
    static constexpr int ShownMembers = 10;

    void Open() { OpenUI(); }
    void OnClickUserSelect();
    void OnClickReady();
    void OnClickStart();
    void OnClickLeave();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SetRoomInfo();

    Handle<Text> m_RoomNameText;
    Handle<Text> m_RoomPrivateText;
    Handle<Text> m_ChatUserCountText;
    std::vector<Handle<Node>> m_UserRows;
    std::vector<Handle<Text>> m_UserInfoText;
    std::vector<Handle<Text>> m_BattleUserText;
    std::vector<Handle<Text>> m_BattleStateText;
    Handle<Node> m_PickButton;
    Handle<Node> m_ReadyButton;
    Handle<Text> m_ReadyText;
    Handle<Node> m_MatchStartButton;
    bool m_IsStarting = false;

    REFLECT(CUIPvpFriendly, m_RoomNameText, m_RoomPrivateText, m_ChatUserCountText, m_UserRows, m_UserInfoText,
            m_BattleUserText, m_BattleStateText, m_PickButton, m_ReadyButton, m_ReadyText, m_MatchStartButton,
            OnClickUserSelect, OnClickReady, OnClickStart, OnClickLeave)
};
