#pragma once

#include "base/date_time.h"
#include "features/chat/chat_frames.h"
#include "features/chat/chatting_manager.h"
#include "player/user/report_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lists/reuse_scroll_view2.h"

#include <string>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIToggleGroup;
class CUIUserFrameItem;
class Dropdown;
class Image;
class InputField;
class RawImage;
class Text;
struct WSChatData;

REFLECT_ENUM(CHATCHANNEL_TAB_TYPE, int, COMMON = 0, GUILD = 1)

/// Someone in the channel: a name and a picture, and their profile on a tap.
class CUIChatUserScrollCell : public CUIReuseCell<ChatUserData> {
public:
    void UpdateContent(const ChatUserData& user) override;
    void Release() override;

private:
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserNameText;
    ChatUserData m_CurrentUserData;

    REFLECT(CUIChatUserScrollCell, m_UserFrameItem, m_UserNameText)
};

class CUIChatUserScrollView : public CUIReuseScrollView<ChatUserData> {
    REFLECT(CUIChatUserScrollView)
};

class CUIChatEmoticonScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& emoticonID) override;

private:
    Handle<RawImage> m_EmoticonRawImage;

    REFLECT(CUIChatEmoticonScrollCell, m_EmoticonRawImage)
};

class CUIChatEmoticonScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIChatEmoticonScrollView)
};

/// The panel that moves the player to another public channel.
class CUIChatChannelChangePopup : public CanvasBehaviour {
public:
    void Open();
    void Close();
    bool IsShown() const;

    /// Only the digits of what was typed.
    static std::string DigitsOnly(std::string_view typed);

private:
    void OnChannelInputChanged(std::string typed);
    void OnClickConfirm();
    void OnClickCancel() { Close(); }

    Handle<Text> m_nCurrentChannelNumText;
    Handle<InputField> m_ChannelInputField;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_bIsInit = false;
    int m_nCurrentChannel = 0;

    REFLECT(CUIChatChannelChangePopup, m_nCurrentChannelNumText, m_ChannelInputField, Optional(m_TweenGroupPlayer),
            OnClickConfirm, OnClickCancel)
};

/// The panel that reports the lines of the shown tab to the game service.
class CUIChatReportPopup : public CanvasBehaviour {
public:
    static constexpr int REPORT_DAILY_MAX = 3;

    void Open();
    void Close();
    bool IsShown() const;
    const std::vector<WSChatData>& Lines() const { return m_ChatList; }

    /// The newest talk lines of a log, without emoticons, as the service takes them.
    static std::vector<WSChatData> ReportLines(const std::vector<CChattingManager::Line>& log, CHAT_TYPE talk);

private:
    void OnClickDropDownReportType(int index) { m_eReportType = CHAT_REPORT_TYPE(index); }
    Routine OnClickConfirm();

    Handle<Dropdown> m_ReportTypeDropdown;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_LineCountText;
    CHAT_REPORT_TYPE m_eReportType{};
    CHAT_TYPE m_ChannelType = CHAT_TYPE::CT_NORMAL;
    std::vector<WSChatData> m_ChatList;
    bool m_bIsInit = false;

    REFLECT(CUIChatReportPopup, m_ReportTypeDropdown, Optional(m_TweenGroupPlayer), Optional(m_LineCountText),
            OnClickDropDownReportType, OnClickConfirm, Close)
};

class CUIChatLogScrollView;

/// The chat: the public and the guild channel, each with its log and who is there, an input, emoticons, the channel
/// change and the report.
class CUIChatPopup : public PopupWindow {
public:
    static constexpr float DELAY_INPUT_TIME = 1.0f;
    static constexpr float DELAY_REPECT_TIME = 30.0f;
    static constexpr int TALK_REPECT_MAXCOUNT = 2;

    void Open(bool inGame = false);

    // Called by the chat as frames arrive.
    void RefreshTabChatLogsScrollView();
    void RefreshChatLogsScrollView();
    void RefreshGuildChatLogsScrollView();
    void RefreshUserList();
    void SetCommonUserList(bool reset = false);
    void SetGuildUserList(bool reset = false);
    void SetChannelInfo();

    /// Whether the same text may go once more, counting it. One text may be sent three times in a row.
    static bool AllowRepeat(std::string& previous, int& count, const std::string& text);

    void Close() override;

    CHATCHANNEL_TAB_TYPE m_eChatChannelTabType = CHATCHANNEL_TAB_TYPE::COMMON;
    bool CanSend() const { return m_bTalkSendAble && !m_bIsDelay; }

protected:
    void OnOpen() override;
    void Release() override;

private:
    void OnClickChatTab(int index);
    void OnClickInputBtn();
    void OnClickEmoticonPanelBtn();
    void OnClickEmoticon(int emoticonID);
    void OnClickUserInfo(const ChatUserData& user);
    void OnClickChatReport();
    void OnClickChatChannelChangeBtn() { m_CUIChatChannelChangePopup->Open(); }

    void SetPage(CHATCHANNEL_TAB_TYPE tab);
    void ShowLog(Handle<CUIChatLogScrollView> view, const std::vector<CChattingManager::Line>& log);
    CHAT_TYPE TalkType() const;
    void SetButtons(bool enabled);
    void StartLockOut();
    Routine CoLockOut();
    Routine CoShortDelay();
    Routine CoFillEmoticons();
    void HoldEmoticonTextures();

    Handle<CUIChatLogScrollView> m_ChatLogScrollView;
    Handle<CUIChatLogScrollView> m_ChatGuildLogScrollView;
    Handle<CUIChatUserScrollView> m_ChatUserScrollView;
    Handle<CUIChatUserScrollView> m_ChatGuildUserScrollView;
    Handle<CUIChatEmoticonScrollView> m_ChatEmoticonScrollView;
    Handle<Node> m_EmoticonPanelObject;
    Handle<InputField> m_ChatTextInputField;
    Handle<CUIButton> m_InputButton;
    Handle<CUIButton> m_EmoButton;
    Handle<CUIToggleGroup> m_ChatTabToggleGroup;
    Handle<Node> m_NormalGroupObject;
    Handle<Node> m_GuildGroupObject;
    Handle<Node> m_GuildTapObject;
    Handle<Node> m_GuildLockObject;
    Handle<Node> m_ChannelBtnObject;
    Handle<Text> m_UserListTitleText;
    Handle<Text> m_CurrentChannelText;
    Handle<CUIChatChannelChangePopup> m_CUIChatChannelChangePopup;
    Handle<CUIChatReportPopup> m_CUIChatReportPopup;

    bool m_isInit = false;
    std::string m_strPrevTalkString;
    int m_nRepectTalkCount = 0;
    bool m_bTalkSendAble = true;
    bool m_bIsDelay = false;
    int m_nSelectEmoticonID = 0;
    RoutineHandle m_ShortDelay;
    /// Held while the window lives, so that the emoticon panel and the log draw without loading each time.
    std::vector<Shared<Texture>> m_EmoticonTextureList;

    REFLECT(CUIChatPopup, m_ChatLogScrollView, m_ChatGuildLogScrollView, m_ChatUserScrollView,
            m_ChatGuildUserScrollView, m_ChatEmoticonScrollView, m_EmoticonPanelObject, m_ChatTextInputField,
            m_InputButton, m_EmoButton, m_ChatTabToggleGroup, m_NormalGroupObject, m_GuildGroupObject, m_GuildTapObject,
            m_GuildLockObject, m_ChannelBtnObject, m_UserListTitleText, m_CurrentChannelText,
            m_CUIChatChannelChangePopup, m_CUIChatReportPopup, OnClickInputBtn, OnClickEmoticonPanelBtn,
            OnClickChatReport, OnClickChatChannelChangeBtn)
};
