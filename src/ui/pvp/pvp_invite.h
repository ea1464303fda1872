#pragma once

#include "base/reflect.h"
#include "net/web_socket_manager.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CFriendData;
class CGuildMemberInfo;
class CTweenGroupPlayer;
class CUIButton;
class CUIToggleGroup;
class CUIUserFrameItem;
class Text;

REFLECT_ENUM(UI_MATCH_INVITE_TYPE, int, FRIEND = 0, GUILD = 1)

/// One user who can be invited into the room: a friend or a guild mate who is playing now. A user uid of 0 marks an
/// empty row.
struct SInviteUserData {
    UI_MATCH_INVITE_TYPE InviteType = UI_MATCH_INVITE_TYPE::FRIEND;
    int64_t UserUID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int FrameID = 0;
    std::string UserName;
    int BattlePower = 0;
    bool IsInvited = false;
};

/// One invitable user: picture, name and battle power, and the invite button, which goes dim once it was used.
class CUIPvpFriendlyInviteScrollCell : public CUIReuseCell<SInviteUserData> {
public:
    void UpdateContent(const SInviteUserData& row) override;
    void Release() override;
    void OnClickInvite();
    void OnClickUser() { OnCellClick(); }

    std::function<void(const SInviteUserData&)> OnClickInviteAction;

private:
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserNameText;
    Handle<Text> m_BattlePowerText;
    Handle<CUIButton> m_InviteButton;
    SInviteUserData m_CurrentData;

    REFLECT(CUIPvpFriendlyInviteScrollCell, m_UserFrameItem, m_UserNameText, m_BattlePowerText, m_InviteButton,
            OnClickInvite, OnClickUser)
};

class CUIPvpFriendlyInviteScrollView : public CUIReuseScrollView<SInviteUserData> {
public:
    std::function<void(const SInviteUserData&)> OnClickInviteAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<SInviteUserData>> cell) override;

    REFLECT(CUIPvpFriendlyInviteScrollView)
};

/// The room master's list of friends or guild mates who are playing now, each invited by a whisper through the chat.
class CUIPvpFriendlyInvitePopup : public PopupWindow {
public:
    /// Seconds before the friends or the guild are asked for again; within them the list comes from what is held.
    static constexpr double RefreshSpacing = 10;
    /// Only those seen this recently are playing now.
    static constexpr double OnlineMinutes = 5;

    void Open() { OpenUI(); }
    void OnClickTab(int index);
    void OnClickUser(const SInviteUserData& row);
    void OnClickInvite(const SInviteUserData& row);
    void OnClickClose() { TweenClose(); }
    /// Plays "Close", then closes.
    void TweenClose() { Close(); }

    /// The rows of the friends, or of the guild's members other than the player, last seen less than five minutes
    /// ago.
    static std::vector<SInviteUserData> FriendRows(const std::vector<Shared<CFriendData>>& friends);
    static std::vector<SInviteUserData> GuildRows(const std::vector<Shared<CGuildMemberInfo>>& members);

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    Routine SetList(UI_MATCH_INVITE_TYPE type);

    Handle<CUIPvpFriendlyInviteScrollView> m_InviteScrollView;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_NoUserText;
    UI_MATCH_INVITE_TYPE m_CurrentTabType = UI_MATCH_INVITE_TYPE::FRIEND;
    double m_FriendRefreshTime = 0;
    double m_GuildRefreshTime = 0;

    REFLECT(CUIPvpFriendlyInvitePopup, m_InviteScrollView, m_TabToggleGroup, m_TweenGroupPlayer, m_NoUserText,
            OnClickTab, OnClickClose)
};

/// Asks in which chat channel the room's invitation goes: the public one, or the guild's for a player in a guild.
/// The answer is that channel, or `CT_INVALID` when the popup was closed.
class CUIPvpInviteMessagePopup : public PopupWindow, public IWindowResult<CHAT_TYPE> {
public:
    Shared<WindowResult<CHAT_TYPE>> Open();
    void OnClickSendNormal() { Send(CHAT_TYPE::CT_NORMAL, "SYS_FRIENDSHIP_ARENA_ROOM_CHAT_INVATE_NORMAL_MES"); }
    void OnClickSendGuild();
    void OnClickClose() { TweenClose(); }
    void TweenClose() { Close(); }
    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Send(CHAT_TYPE type, const char* message);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIButton> m_GuildInviteButton;

    REFLECT(CUIPvpInviteMessagePopup, m_TweenGroupPlayer, m_GuildInviteButton, OnClickSendNormal, OnClickSendGuild,
            OnClickClose)
};
