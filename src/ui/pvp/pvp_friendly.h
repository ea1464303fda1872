#pragma once

#include "base/reflect.h"
#include "features/chat/chatting_manager.h"
#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/model/room.h"
#include "foundation/enum_list.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/social/chat_cells.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CUIButton;
class CUIChatEmoticonScrollView;
class CUIChatMessageScrollView;
class CUIPvpFriendlyInvitePopup;
class CUIPvpInviteMessagePopup;
class CUIUserFrameItem;
class Image;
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

REFLECT_ENUM(UI_MATCH_PICK_STATE, int, NONE = 0, PICK_SLOT = 1, PICK_USER = 2)

/// A member of the room: picture, name, whether they are the master or the player, and the mark of what the master's
/// next tap would do with them.
class CUIPvpFriendlyLobbyScrollCell : public CUIReuseCell<Shared<CRoomUserData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CRoomUserData>& member) override;
    void Release() override;
    void RefreshState();
    void UpdateSelection() override;
    void SetState(MatchUserButtonState state);
    /// A battle server's user record: the decoded name, the frame, costume, fusion and favourite character.
    void SetUser(const WSPvpRealtimeUserData& user);
    void OnClickUser() {}

    MatchUserButtonState State() const { return m_State; }
    const Shared<CRoomUserData>& RoomUserData() const { return m_RoomUserData; }

private:
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserNameText;
    Handle<Text> m_UserInfoText;
    Handle<Image> m_StateIconImage;
    EnumList<MatchUserButtonState, std::string> m_StateSprite;
    Shared<CRoomUserData> m_RoomUserData;
    MatchUserButtonState m_State = MatchUserButtonState::None;

    REFLECT(CUIPvpFriendlyLobbyScrollCell, m_UserFrameItem, m_UserNameText, m_UserInfoText, m_StateIconImage,
            Optional(m_StateSprite), OnClickUser)
};

/// The members of the room who hold no battle slot.
class CUIPvpFriendlyLobbyScrollView : public CUIReuseScrollView<Shared<CRoomUserData>> {
public:
    /// Marks the member's row as selected; none for null or a member not listed.
    void SelectCell(const Shared<CRoomUserData>& member);
    int CurrentSelectIndex() const { return m_CurrentSelectIndex; }

    int64_t m_SelectMatchUserUID = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CRoomUserData>>> cell) override;

private:
    int m_CurrentSelectIndex = -1;

    REFLECT(CUIPvpFriendlyLobbyScrollView)
};

/// One of the two battle slots: the member who holds it and their ready button.
class CUIPvpFriendlyBattleUser : public Behaviour {
public:
    void SetUser(const Shared<CRoomUserData>& member);
    void Clear();
    /// The mark for a selected member: add to an empty slot, remove from their own, change with another.
    void UserSelect(int64_t uid);
    void SetState(MatchUserButtonState state);
    void RefreshState();

    Shared<CRoomUserData> UserData;

private:
    Handle<CUIPvpFriendlyLobbyScrollCell> m_InfoCtr;
    Handle<CUIButton> m_ReadyButton;
    Handle<Node> m_EmptyObject;

    REFLECT(CUIPvpFriendlyBattleUser, m_InfoCtr, m_ReadyButton, Optional(m_EmptyObject))
};

/// The room the player is in: its name and rule, a chat with emoticons, the two battle slots and the other members.
/// The master moves members into and out of the slots, edits the room, invites and starts; whoever holds a slot
/// readies only themself.
class CUIPvpFriendly : public CUIWindow, public IEventHandler {
public:
    /// The members that a room may hold.
    static constexpr int MemberLimit = 10;
    /// Seconds between two lines of the chat.
    static constexpr float ChatDelay = 1;

    void Open();
    void OnClickRoomEdit();
    void OnClickRoomInvite();
    void OnClickInviteMessage() { Run(CoInviteMessage()); }
    void OnClickBattleUser(int index);
    void OnClickUserSelect(const Shared<CRoomUserData>& member);
    void OnClickReady(int index);
    void OnClickMatchStart();
    void OnSubmitChat();
    void OnClickEmoticonPopup();
    void OnClickEmoticon(int position);
    /// A tap on the window's own background.
    void OnPointerClick();
    void OnClickLeave() { OnTopMenuBackStep(); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnBeforeMove(MENU_STATE menu) override;
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    /// The battle slots that a pick gives, from a copy of the slots: a member tapped onto their own slot leaves it,
    /// one from the lobby takes the slot, one from the other slot changes places. Every member who moves is no longer
    /// ready. Empty without a member to place.
    static std::vector<WSPvpMatchReadyUser> PickedSlots(std::array<std::optional<WSPvpMatchReadyUser>, 2> slots,
                                                        int index, int64_t uid);
    /// The state that a member shows, for the master's pick state, the selection and whether the member holds a slot.
    static MatchUserButtonState UserState(MatchUserButtonState current, UI_MATCH_PICK_STATE pick, bool selected,
                                          bool holdsSlot, int selectedSlot);

    UI_MATCH_PICK_STATE PickState() const { return m_CurrentPickState; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    bool IsMaster() const;
    void SetRoomInfo();
    void SetChatInfo();
    void RefreshChatUserCount();
    void SetUserInfo();
    void SetUserScrollView();
    void AddLobbyUser(int64_t uid);
    void RemoveLobbyUser(int64_t uid);
    void SetBattleUser();
    void SetButtonState();
    void SelectUser(const Shared<CRoomUserData>& member);
    void ReleaseSelect();
    void ChangeUserState(const Shared<CRoomUserData>& member);
    void RefreshState();
    void ChatSend(const std::string& text, int emoticon);
    void OnChatMessage(int64_t uid, const std::string& text, int emoticon, DateTime time);
    void StartGame();
    Routine ReqPickUser(int index, int64_t uid);
    Routine CoChatSend(std::string text, int emoticon);
    Routine CoInviteMessage();
    Routine CoLeave();
    std::vector<Shared<CRoomUserData>> Observers() const;

    Handle<Text> m_ChatUserCountText;
    Handle<CUIChatMessageScrollView> m_ChatScrollView;
    Handle<InputField> m_ChatInputField;
    Handle<Node> m_ChatEmoticonPopup;
    Handle<CUIChatEmoticonScrollView> m_ChatEmoticonScrollView;
    Handle<Text> m_RoomNameText;
    Handle<Text> m_RoomPrivateText;
    Handle<Text> m_MatchRuleText;
    Handle<CUIButton> m_RoomInviteMsgButton;
    Handle<CUIButton> m_RoomSettingButton;
    Handle<CUIButton> m_RoomInviteButton;
    std::vector<Handle<CUIPvpFriendlyBattleUser>> m_BattleUserSlots;
    Handle<CUIButton> m_MatchStartButton;
    Handle<CUIPvpFriendlyLobbyScrollView> m_UserScrollView;
    /// The invite list and the channel invitation, windows of their own that this room opens over itself.
    Handle<CUIPvpFriendlyInvitePopup> m_FriendlyInvitePopup;
    Handle<CUIPvpInviteMessagePopup> m_InviteMessagePopup;

    Shared<CPvpRoomData> m_CurrentRoomData;
    std::vector<Shared<CRoomUserData>> m_RoomUserList;
    std::vector<Shared<CRoomUserData>> m_ObserverRoomUserList;
    std::vector<SChatData> m_ChatDataList;
    double m_ChatDealyTime = 0;
    int m_SelectedChatIndex = 0;
    int m_SelectBattleIndex = -1;
    int64_t m_SelectedUserUID = 0;
    UI_MATCH_PICK_STATE m_CurrentPickState = UI_MATCH_PICK_STATE::NONE;
    /// The question whether to leave the room, which goes with the window: a room left otherwise has no leave to ask.
    Handle<CUIWindow> m_LeaveQuestion;

    REFLECT(CUIPvpFriendly, m_ChatUserCountText, m_ChatScrollView, m_ChatInputField, m_ChatEmoticonPopup,
            m_ChatEmoticonScrollView, m_RoomNameText, m_RoomPrivateText, m_MatchRuleText, m_RoomInviteMsgButton,
            m_RoomSettingButton, m_RoomInviteButton, m_BattleUserSlots, m_MatchStartButton, m_UserScrollView,
            OnClickRoomEdit, OnClickRoomInvite, OnClickInviteMessage, OnClickBattleUser, OnClickReady,
            OnClickMatchStart, OnSubmitChat, OnClickEmoticonPopup, OnPointerClick, OnClickLeave)
};
