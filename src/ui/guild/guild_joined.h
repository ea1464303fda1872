#pragma once

#include "base/reflect.h"
#include "features/guild/guild_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>

class CUIAttendanceSlot;
class CUIButton;
class CUIGuildTabSearch;
class CUIToggleGroup;
class Image;
class InputField;
class Text;

using GuildMemberAction = std::function<void(Shared<CGuildMemberInfo>)>;

/// A member of the guild in the member list: level and name, position, guild points and last login.
class CUIGuildAttendMemberScrollCell : public CUIReuseCell<Shared<CGuildMemberInfo>> {
public:
    void UpdateContent(const Shared<CGuildMemberInfo>& member) override;

private:
    Handle<Text> m_LevelNameText;
    Handle<Text> m_MemberPositionText;
    Handle<Text> m_GuildPointText;
    Handle<Text> m_LastLoginTimeText;

    REFLECT(CUIGuildAttendMemberScrollCell, m_LevelNameText, m_MemberPositionText, m_GuildPointText,
            m_LastLoginTimeText)
};

class CUIGuildAttendMemberScrollView : public CUIReuseScrollView<Shared<CGuildMemberInfo>> {
    REFLECT(CUIGuildAttendMemberScrollView)
};

/// A player asking to join, with the accept and decline buttons.
class CUIGuildWaitAcceptScrollCell : public CUIReuseCell<Shared<CGuildMemberInfo>> {
public:
    void UpdateContent(const Shared<CGuildMemberInfo>& member) override;
    void OnClickAcceptButton();
    void OnClickRejectButton();

    GuildMemberAction m_OnClickAccept;
    GuildMemberAction m_OnClickReject;

private:
    Handle<Text> m_LevelNameText;
    Handle<Text> m_LastLoginTimeText;
    Shared<CGuildMemberInfo> m_GuildMemberInfo;

    REFLECT(CUIGuildWaitAcceptScrollCell, m_LevelNameText, m_LastLoginTimeText, OnClickAcceptButton,
            OnClickRejectButton)
};

class CUIGuildWaitAcceptScrollView : public CUIReuseScrollView<Shared<CGuildMemberInfo>> {
public:
    GuildMemberAction m_OnClickAccept;
    GuildMemberAction m_OnClickReject;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) override;

    REFLECT(CUIGuildWaitAcceptScrollView)
};

/// A member with the master's two buttons: promote or hand over, and demote or expel.
class CUIGuildMemberManageScrollCell : public CUIReuseCell<Shared<CGuildMemberInfo>> {
public:
    void UpdateContent(const Shared<CGuildMemberInfo>& member) override;
    void OnClickBlueButton();
    void OnClickGrayButton();

    GuildMemberAction m_OnClickBlue;
    GuildMemberAction m_OnClickGray;

private:
    Handle<CUIButton> m_BlueButton;
    Handle<CUIButton> m_GrayButton;
    Handle<Text> m_MemberPositionText;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_LastLoginTimeText;
    Shared<CGuildMemberInfo> m_GuildMemberInfo;

    REFLECT(CUIGuildMemberManageScrollCell, m_BlueButton, m_GrayButton, m_MemberPositionText, m_LevelNameText,
            m_LastLoginTimeText, OnClickBlueButton, OnClickGrayButton)
};

class CUIGuildMemberManageScrollView : public CUIReuseScrollView<Shared<CGuildMemberInfo>> {
public:
    GuildMemberAction m_OnClickBlue;
    GuildMemberAction m_OnClickGray;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) override;

    REFLECT(CUIGuildMemberManageScrollView)
};

/// The guild in short: mark, level and name, member count and notice, with the dissolve or leave button.
class CUIJoinedGuildInfo : public Behaviour {
public:
    void SetData(const Shared<CGuildInfo>& guild, std::function<void()> onDisperse, std::function<void()> onLeave);
    void OnClickDisperseButton();
    void OnClickWithdrawalButton();

private:
    Handle<Image> m_GuildMarkImage;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_MemberCountText;
    Handle<Text> m_GuildNoticeText;
    Handle<CUIButton> m_DisperseButton;
    Handle<CUIButton> m_WithdrawalButton;
    std::function<void()> m_OnClickDisperseButton;
    std::function<void()> m_OnClickWithdrawalButton;

    REFLECT(CUIJoinedGuildInfo, m_GuildMarkImage, m_LevelNameText, m_MemberCountText, m_GuildNoticeText,
            m_DisperseButton, m_WithdrawalButton, OnClickDisperseButton, OnClickWithdrawalButton)
};

/// Asks for a new guild name, for crystals. The answer is true once the guild has it.
class CUIGuildChangeNamePopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open();
    Routine OnClickConfirm();
    static int Price();

protected:
    void OnClose() override;

private:
    Handle<InputField> m_GuildNameInputField;
    Handle<Text> m_CostText;

    REFLECT(CUIGuildChangeNamePopup, m_GuildNameInputField, m_CostText, OnClickConfirm)
};

/// The guild window of a member: its members, and for the officers and the master the applicants, the ranks and the
/// settings. Every decision about a member is sent to the server, which judges the rank again.
class CUIGuildJoined : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(GUILD_TAB_TYPE, int, NONE = -1, GUILD_ATTENDANCE = 0, GUILD_MEMBER = 1, GUILD_REPORT = 2,
                        GUILD_WAIT_ACCEPT = 3, GUILD_MANAGE = 4, GUILD_OPTION = 5, GUILD_SEARCH = 6)

    /// Loads the members, then shows the window.
    void Open() { RunDetached(CoOpen(Handle<CUIGuildJoined>(this))); }
    void OnChangeToggle(int tab);

    void OnClickGuildMemberCell(Shared<CGuildMemberInfo> member);
    Routine OnClickAccept(Shared<CGuildMemberInfo> member);
    Routine OnClickReject(Shared<CGuildMemberInfo> member);
    Routine OnClickBlue(Shared<CGuildMemberInfo> member);
    Routine OnClickGray(Shared<CGuildMemberInfo> member);
    Routine OnClickWithdrawalButton();
    Routine OnClickDisperseButton();
    Routine OnClickSaveButton();
    Routine OnClickChangeGuildName();
    void OnClickGuildShop();
    void OnClickGuildDungeon();
    void OnClickGuildRaid();
    void OnClickMonolith();
    Routine OnClickGuildAttendPopup();

    /// Whether the player's position shows that tab's button.
    static bool IsTabAllowed(GUILD_TAB_TYPE tab, GUILD_MEMBER_POSITION position);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    GUILD_TAB_TYPE CurrentTab() const { return m_CurrentTabType; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    static Routine CoOpen(Handle<CUIGuildJoined> self);
    Routine ReopenManage();
    void ShowOption();
    void ShowAttend(const CGuildInfo& guild);
    void ShowAttendDay();
    void ShowRaidNotice(const CGuildInfo& guild);
    /// The guild dungeon's passes held over those it holds at most, with the extra entries of a running hot time.
    static std::string GuildDungeonTicketText();

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<Node> m_TabButtonWaitAccept;
    Handle<Node> m_TabButtonManage;
    Handle<Node> m_TabButtonOption;
    Handle<Node> m_TabAttend;
    std::vector<Handle<Image>> m_MonolithIconImages;
    std::vector<Handle<Text>> m_MonolithLevelTexts;
    Handle<Text> m_AttendCountText;
    Handle<CUIAttendanceSlot> m_CurrentAttendSlot;
    Handle<Text> m_GuildDungeonTicketCountText;
    Handle<Node> m_GuildRaidOpenNotiObject;
    Handle<Node> m_GuildRaidRewardNotiObject;
    Handle<Node> m_TabMember;
    Handle<Node> m_TabWaitAccept;
    Handle<Node> m_TabManage;
    Handle<Node> m_TabOption;
    Handle<CUIGuildAttendMemberScrollView> m_AttendMemberScrollView;
    Handle<CUIGuildWaitAcceptScrollView> m_GuildWaitAcceptScrollView;
    Handle<Node> m_WaitAcceptEmptyObject;
    Handle<CUIGuildMemberManageScrollView> m_MemberManageScrollView;
    Handle<CUIJoinedGuildInfo> m_GuildInfo;
    Handle<Text> m_GuildNameText;
    Handle<InputField> m_GuildDescInputField;
    Handle<InputField> m_GuildNoticeInputField;
    Handle<CUIToggleGroup> m_JoinConditionToggleGroup;
    GUILD_JOIN_TYPE m_CurrentGuildJoinType = GUILD_JOIN_TYPE::OPEN;
    GUILD_TAB_TYPE m_CurrentTabType = GUILD_TAB_TYPE::GUILD_MEMBER;

    REFLECT(CUIGuildJoined, m_TabToggleGroup, m_TabButtonWaitAccept, m_TabButtonManage, m_TabButtonOption, m_TabAttend,
            m_MonolithIconImages, m_MonolithLevelTexts, m_AttendCountText, m_CurrentAttendSlot,
            m_GuildDungeonTicketCountText, m_GuildRaidOpenNotiObject, m_GuildRaidRewardNotiObject, OnClickGuildShop,
            OnClickGuildDungeon, OnClickGuildRaid, OnClickMonolith, OnClickGuildAttendPopup, m_TabMember,
            m_TabWaitAccept, m_TabManage, m_TabOption, m_AttendMemberScrollView, m_GuildWaitAcceptScrollView,
            m_WaitAcceptEmptyObject, m_MemberManageScrollView, m_GuildInfo, m_GuildNameText, m_GuildDescInputField,
            m_GuildNoticeInputField, m_JoinConditionToggleGroup, OnClickSaveButton, OnClickChangeGuildName)
};
