#pragma once

#include "base/reflect.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CPvpRoomData;
class CUIButton;
class CUIToggle;
class InputField;
class Text;

/// One open friendly room: how far its match is, its name, rule, members and access, and the way in while it waits.
class CUIPvpFriendlySearchScrollCell : public CUIReuseCell<Shared<CPvpRoomData>> {
public:
    void UpdateContent(const Shared<CPvpRoomData>& room) override;
    void OnClickRoomEnter();

    std::function<void(const Shared<CPvpRoomData>&)> OnClickRoomEnterAction;

private:
    Handle<Text> m_MatchStatusText;
    Handle<Text> m_RoomNameText;
    Handle<Text> m_MatchRuleText;
    Handle<Text> m_UserCountText;
    Handle<Text> m_PrivateText;
    Handle<CUIButton> m_EnterButton;
    Shared<CPvpRoomData> m_CurrentData;

    REFLECT(CUIPvpFriendlySearchScrollCell, m_MatchStatusText, m_RoomNameText, m_MatchRuleText, m_UserCountText,
            m_PrivateText, m_EnterButton, OnClickRoomEnter)
};

class CUIPvpFriendlySearchScrollView : public CUIReuseScrollView<Shared<CPvpRoomData>> {
public:
    std::function<void(const Shared<CPvpRoomData>&)> OnClickRoomEnterAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CPvpRoomData>>> cell) override;

    REFLECT(CUIPvpFriendlySearchScrollView)
};

/// The friendly rooms that are open: refreshed, searched by name, narrowed to the open ones; the opening of a new
/// room, and the way into one, with its password when it is private.
class CUIPvpFriendlySearch : public CUIWindow, public IEventHandler {
public:
    /// Seconds between two refreshes of the whole list; a search by name may come at once.
    static constexpr double RefreshSpacing = 5;

    void Open(int64_t matchUID = 0) {
        m_CurrentMatchUID = matchUID;
        OpenUI();
    }
    void OnClickRefresh() { Run(ReqRoomList({}, 1)); }
    void OnClickSearch();
    void OnFriendSearchInputEnd(std::string text);
    void OnTogglePublicOnly(bool on);
    void OnClickCreateRoom() { Run(CoCreateRoom()); }
    void Exit();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnBeforeMove(MENU_STATE state) override;
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    /// The rooms to show: all of them, or only those without a password.
    static std::vector<Shared<CPvpRoomData>> ShownRooms(std::vector<Shared<CPvpRoomData>> rooms, bool publicOnly);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine ReqRoomList(std::string name, int page);
    Routine CoCreateRoom();
    Routine RoomEnter(Shared<CPvpRoomData> room);
    void SetRoomList(const std::vector<Shared<CPvpRoomData>>& rooms, bool publicOnly);

    Handle<CUIPvpFriendlySearchScrollView> m_ScrollView;
    Handle<Text> m_NoRoomText;
    Handle<CUIButton> m_RefreshButton;
    Handle<InputField> m_SearchInputField;
    Handle<CUIButton> m_SearchButton;
    Handle<CUIToggle> m_PrivateRoomToggle;
    Handle<CUIButton> m_CreateRoomButton;
    int64_t m_CurrentMatchUID = 0;
    double m_SearchRefreshTime = 0;
    bool m_IsEntering = false;

    REFLECT(CUIPvpFriendlySearch, m_ScrollView, m_NoRoomText, m_RefreshButton, m_SearchInputField, m_SearchButton,
            m_PrivateRoomToggle, m_CreateRoomButton, OnClickRefresh, OnClickSearch, OnFriendSearchInputEnd,
            OnTogglePublicOnly, OnClickCreateRoom)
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
    /// The master's change of the room's settings, or its closing.
    void OnClickRoomEdit();
    /// The master's list of friends and guild mates to whisper the invitation to.
    void OnClickRoomInvite();
    /// The master's invitation said in a chat channel of their choice.
    void OnClickInviteMessage() { Run(CoInviteMessage()); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SetRoomInfo();
    Routine CoInviteMessage();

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
    Handle<Node> m_RoomSettingButton;
    Handle<Node> m_RoomInviteButton;
    Handle<Node> m_RoomInviteMsgButton;
    bool m_IsStarting = false;

    REFLECT(CUIPvpFriendly, m_RoomNameText, m_RoomPrivateText, m_ChatUserCountText, m_UserRows, m_UserInfoText,
            m_BattleUserText, m_BattleStateText, m_PickButton, m_ReadyButton, m_ReadyText, m_MatchStartButton,
            m_RoomSettingButton, m_RoomInviteButton, m_RoomInviteMsgButton, OnClickUserSelect, OnClickReady,
            OnClickStart, OnClickLeave, OnClickRoomEdit, OnClickRoomInvite, OnClickInviteMessage)
};
