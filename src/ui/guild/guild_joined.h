#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "data/items/reward_records.h"
#include "features/guild/guild_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>

class CUIAttendanceSlot;
class CUIButton;
class CUIGuildTabSearch;
class CUISelectGuildInfo;
class CUIToggleGroup;
class CUIUserFrameItem;
class Image;
class InputField;
class Text;

using GuildMemberAction = std::function<void(Shared<CGuildMemberInfo>)>;

/// A member who fights in the running raid, and was seen lately, stays until it ends.
bool IsGuardedByRaid(const CGuildInfo& guild, const CGuildMemberInfo& member);

/// A member of the guild in the member list: level and name, position, guild points and last login.
class CUIGuildAttendMemberScrollCell : public CUIReuseCell<Shared<CGuildMemberInfo>> {
public:
    void UpdateContent(const Shared<CGuildMemberInfo>& member) override;
    void Release() override;

private:
    Handle<Text> m_LevelNameText;
    Handle<Text> m_MemberPositionText;
    Handle<Text> m_GuildPointText;
    Handle<Text> m_LastLoginTimeText;
    Handle<CUIUserFrameItem> m_UserFrameItem;

    REFLECT(CUIGuildAttendMemberScrollCell, m_LevelNameText, m_MemberPositionText, Optional(m_GuildPointText),
            m_LastLoginTimeText, m_UserFrameItem)
};

class CUIGuildAttendMemberScrollView : public CUIReuseScrollView<Shared<CGuildMemberInfo>> {
protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) override;

private:
    REFLECT(CUIGuildAttendMemberScrollView)
};

/// A player asking to join, with the accept and decline buttons.
class CUIGuildWaitAcceptScrollCell : public CUIReuseCell<Shared<CGuildMemberInfo>> {
public:
    void UpdateContent(const Shared<CGuildMemberInfo>& member) override;
    void Release() override;
    void OnClickAcceptButton();
    void OnClickRejectButton();

    GuildMemberAction m_OnClickAccept;
    GuildMemberAction m_OnClickReject;

private:
    Handle<Text> m_LevelNameText;
    Handle<Text> m_LastLoginTimeText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Shared<CGuildMemberInfo> m_GuildMemberInfo;

    REFLECT(CUIGuildWaitAcceptScrollCell, m_LevelNameText, m_LastLoginTimeText, m_UserFrameItem, OnClickAcceptButton,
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
    void Release() override;
    void OnClickBlueButton();
    void OnClickGrayButton();

    GuildMemberAction m_OnClickBlue;
    GuildMemberAction m_OnClickGray;

private:
    Handle<CUIButton> m_BlueButton;
    Handle<CUIButton> m_GrayButton;
    Handle<Text> m_BlueButtonText;
    Handle<Text> m_GrayButtonText;
    Handle<Text> m_MemberPositionText;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_LastLoginTimeText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Shared<CGuildMemberInfo> m_GuildMemberInfo;

    REFLECT(CUIGuildMemberManageScrollCell, m_BlueButton, m_GrayButton, m_BlueButtonText, m_GrayButtonText,
            m_MemberPositionText, m_LevelNameText, m_LastLoginTimeText, m_UserFrameItem, OnClickBlueButton,
            OnClickGrayButton)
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
    /// Given the new name once the server has taken it.
    Shared<WindowResult<bool>> Open(std::function<void(const std::string&)> onChangeGuildName = {});
    Routine OnClickConfirm();
    void OnClickCancel();
    /// Hands the typed name to the caller when the server took it, and goes.
    void Hide(bool changed);
    static int Price();

protected:
    void OnClose() override;

private:
    Handle<InputField> m_GuildNameInputField;
    Handle<Text> m_CostText;
    Handle<Text> m_Desc;
    std::function<void(const std::string&)> m_OnChangeGuildName;

    REFLECT(CUIGuildChangeNamePopup, m_GuildNameInputField, m_CostText, m_Desc, OnClickConfirm, OnClickCancel)
};

/// A member's activity: position, last login, and the guild dungeon and raid battles played.
class CUIGuildReportScrollCell : public CUIReuseCell<Shared<CGuildMemberInfo>> {
public:
    void UpdateContent(const Shared<CGuildMemberInfo>& member) override;
    void Release() override;

private:
    Handle<Text> m_MemberPositionText;
    Handle<Text> m_LastLoginTimeText;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_DungeonPlayCountText;
    Handle<Text> m_RaidPlayCountText;
    Handle<CUIUserFrameItem> m_UserFrameItem;

    REFLECT(CUIGuildReportScrollCell, m_MemberPositionText, m_LastLoginTimeText, m_LevelNameText,
            m_DungeonPlayCountText, m_RaidPlayCountText, m_UserFrameItem)
};

class CUIGuildReportScrollView : public CUIReuseScrollView<Shared<CGuildMemberInfo>> {
protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) override;

private:
    REFLECT(CUIGuildReportScrollView)
};

/// One guild mark to choose, glowing while chosen.
class CUIGuildMarkScrollCell : public CUIReuseCell<Row<CGuildMarkTemplet>>, public IReuseCellSelect {
public:
    void UpdateContent(const Row<CGuildMarkTemplet>& mark) override;
    void UpdateSelection() override;
    void OnClickThisItem();
    int MarkID() const { return m_GuildMarkTemplet ? m_GuildMarkTemplet->ID : 0; }

    std::function<void(Handle<CUIGuildMarkScrollCell>)> m_OnClick;

private:
    Handle<Image> m_MarkImage;
    Handle<Image> m_SelectMarkImage;
    Handle<Node> m_SelectImage;
    Handle<Node> m_SelectEffectRootObject;
    std::vector<Handle<Node>> m_SelectEffectObjects;
    Row<CGuildMarkTemplet> m_GuildMarkTemplet;

    REFLECT(CUIGuildMarkScrollCell, m_MarkImage, m_SelectMarkImage, m_SelectImage, m_SelectEffectRootObject,
            m_SelectEffectObjects, OnClickThisItem)
};

class CUIGuildMarkScrollView : public CUIReuseScrollView<Row<CGuildMarkTemplet>> {
public:
    void SetSelectID(int markID);

    std::function<void(Handle<CUIGuildMarkScrollCell>)> m_OnSelectCell;

protected:
    void InitializeCell(Handle<CUIReuseCell<Row<CGuildMarkTemplet>>> cell) override;

private:
    int m_CurrentSelectID = -1;

    REFLECT(CUIGuildMarkScrollView)
};

/// The guild mark picker over the settings: the marks in their order, the guild's own chosen first.
class CUIGuildMarkPopup : public Behaviour {
public:
    void SetData(int markID, std::function<void(Row<CGuildMarkTemplet>)> onChange);
    void OnClickConfirmButton();
    void OnClickCancelButton();
    void OnSelectGuildMark(Handle<CUIGuildMarkScrollCell> cell);
    int SelectedMarkID() const { return m_SelectMarkID; }

private:
    Handle<CUIGuildMarkScrollView> m_GuildMarkScrollView;
    std::function<void(Row<CGuildMarkTemplet>)> m_OnChnageGuildMarkTemplet;
    int32_t m_SelectMarkID = 0;

    REFLECT(CUIGuildMarkPopup, m_GuildMarkScrollView, OnClickConfirmButton, OnClickCancelButton)
};

/// One day of the guild's attendance: its reward, and whether the member has reached that day.
class CUIGuildAttendRewardScrollCell : public CUIReuseCell<Row<CAttendanceRewardTemplet>> {
public:
    void UpdateContent(const Row<CAttendanceRewardTemplet>& reward) override;
    void Release() override;

private:
    Handle<CUIAttendanceSlot> m_AttendanceSlot;
    Handle<Text> m_DayText;
    Handle<Text> m_RewardItemNameText;

    REFLECT(CUIGuildAttendRewardScrollCell, m_AttendanceSlot, m_DayText, m_RewardItemNameText)
};

class CUIGuildAttendRewardScrollView : public CUIReuseScrollView<Row<CAttendanceRewardTemplet>> {
    REFLECT(CUIGuildAttendRewardScrollView)
};

/// The guild's home page: its buildings, today's attendance, the dungeon passes, the raid's notices and shortcuts.
class CUIGuildTabAttend : public Behaviour {
public:
    void Open();
    void Release() {}
    void OnClickGuildShop();
    void OnClickGuildDungeon();
    void OnClickMonolith();
    Routine OnClickGuildAttendPopup();

    /// The guild dungeon's passes held over those it holds at most, with the extra entries of a running hot time.
    static std::string GuildDungeonTicketText();

private:
    void ShowAttendDay();
    void ShowRaidNotice(const CGuildInfo& guild);

    std::vector<Handle<Image>> m_MonolithIconImages;
    std::vector<Handle<Text>> m_MonolithLevelTexts;
    Handle<CUIAttendanceSlot> m_CurrentAttendSlot;
    Handle<Text> m_AttendCountText;
    Handle<Text> m_GuildDungeonTicketCountText;
    Handle<Node> m_GuildRaidOpenNotiObject;
    Handle<Node> m_GuildRaidRewardNotiObject;
    Handle<CUIGuildAttendRewardScrollView> m_AttendRewardScrollView;

    REFLECT(CUIGuildTabAttend, m_MonolithIconImages, m_MonolithLevelTexts, m_CurrentAttendSlot, m_AttendCountText,
            m_GuildDungeonTicketCountText, m_GuildRaidOpenNotiObject, m_GuildRaidRewardNotiObject,
            m_AttendRewardScrollView, OnClickGuildShop, OnClickGuildDungeon, OnClickMonolith, OnClickGuildAttendPopup)
};

/// The members, each opening the member's profile.
class CUIGuildTabMember : public Behaviour {
public:
    void Open(GuildMemberAction onClick);
    void Release();

private:
    Handle<CUIGuildAttendMemberScrollView> m_AttendMemberScrollView;

    REFLECT(CUIGuildTabMember, m_AttendMemberScrollView)
};

/// What each member has done lately, for the officers.
class CUIGuildTabReport : public Behaviour {
public:
    void Open(GuildMemberAction onClick);
    void Release();

private:
    Handle<CUIGuildReportScrollView> m_GuildReportScrollView;

    REFLECT(CUIGuildTabReport, m_GuildReportScrollView)
};

/// The players asking to join.
class CUIGuildTabWaitAccept : public Behaviour {
public:
    void Open(GuildMemberAction onClick, GuildMemberAction onAccept, GuildMemberAction onReject);
    /// Draws the requests again after one was answered; the empty marker stays as it was.
    void UpdateList();
    void Release();

private:
    Handle<CUIGuildWaitAcceptScrollView> m_GuildWaitAcceptScrollView;
    Handle<Node> m_EmptyObject;

    REFLECT(CUIGuildTabWaitAccept, m_GuildWaitAcceptScrollView, m_EmptyObject)
};

/// The master's list of ranks.
class CUIGuildTabManage : public Behaviour {
public:
    void Open(GuildMemberAction onClick, GuildMemberAction onBlue, GuildMemberAction onGray);
    void Release();

private:
    Handle<CUIGuildMemberManageScrollView> m_MemberManageScrollView;

    REFLECT(CUIGuildTabManage, m_MemberManageScrollView)
};

/// The master's settings: texts, the way to join and the mark, saved together; the name is changed on its own.
class CUIGuildTabOption : public Behaviour {
public:
    void Open();
    /// Closes the mark picker when it is shown, and says so.
    bool OnTopSubMenuBackStep();
    Routine OnClickSaveButton();
    void OnClickMarkChangeButton();
    Routine OnClickChangeGuildName();
    void OnChangeGuildMark(Row<CGuildMarkTemplet> mark);

    int ChosenMarkID() const { return m_CurrentGuildMarkTemplet ? m_CurrentGuildMarkTemplet->ID : 0; }

protected:
    void OnCreated() override;

private:
    Handle<Text> m_GuildNameText;
    Handle<InputField> m_GuildDescInputField;
    Handle<InputField> m_GuildNoticeInputField;
    Handle<Image> m_GuildMakrImage;
    Handle<CUIToggleGroup> m_JoinConditionToggleGroup;
    Handle<CUIGuildMarkPopup> m_GuildMarkPopup;
    /// Fetched on the first renaming, and kept.
    Handle<CUIGuildChangeNamePopup> m_GuildChangeNamePopup;
    GUILD_JOIN_TYPE m_CurrentGuildJoinType = GUILD_JOIN_TYPE::OPEN;
    Row<CGuildMarkTemplet> m_CurrentGuildMarkTemplet;

    REFLECT(CUIGuildTabOption, m_GuildNameText, m_GuildDescInputField, m_GuildNoticeInputField, m_GuildMakrImage,
            m_JoinConditionToggleGroup, m_GuildMarkPopup, OnClickSaveButton, OnClickMarkChangeButton,
            OnClickChangeGuildName)
};

/// The guild window of a member: its members, and for the officers and the master the applicants, the report, the
/// ranks and the settings. Every decision about a member is sent to the server, which judges the rank again.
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

    /// Whether the player's position shows that tab's button.
    static bool IsTabAllowed(GUILD_TAB_TYPE tab, GUILD_MEMBER_POSITION position);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    GUILD_TAB_TYPE CurrentTab() const { return m_CurrentTabType; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    static Routine CoOpen(Handle<CUIGuildJoined> self);
    Routine ReopenManage();

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<Node> m_TabButtonReport;
    Handle<Node> m_TabButtonWaitAccept;
    Handle<Node> m_TabButtonManage;
    Handle<Node> m_TabButtonOption;
    Handle<CUIGuildTabAttend> m_TabAttend;
    Handle<CUIGuildTabMember> m_TabMember;
    Handle<CUIGuildTabReport> m_TabReport;
    Handle<CUIGuildTabWaitAccept> m_TabWaitAccept;
    Handle<CUIGuildTabManage> m_TabManage;
    Handle<CUIGuildTabOption> m_TabOption;
    Handle<CUIGuildTabSearch> m_TabSearch;
    Handle<CUIJoinedGuildInfo> m_GuildInfo;
    Handle<CUISelectGuildInfo> m_GuildSearchInfo;
    GUILD_TAB_TYPE m_CurrentTabType = GUILD_TAB_TYPE::GUILD_ATTENDANCE;

    REFLECT(CUIGuildJoined, m_TabToggleGroup, m_TabButtonReport, m_TabButtonWaitAccept, m_TabButtonManage,
            m_TabButtonOption, m_TabAttend, m_TabMember, m_TabReport, m_TabWaitAccept, m_TabManage, m_TabOption,
            m_TabSearch, m_GuildInfo, m_GuildSearchInfo)
};
