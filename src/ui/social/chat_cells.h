#pragma once

#include "features/chat/chatting_manager.h"
#include "ui/lists/reuse_scroll_view2.h"

#include <optional>
#include <vector>

class CRoomUserData;
class CUIUserFrameItem;
class LayoutGroup;
class RawImage;
class Text;

REFLECT_ENUM(CHATLOGUI_TYPE, int, SYSTEMMESSAGE = 0, NOTICE = 1, USERTALK = 2, MYTALK = 3, GUILD_NOTICE = 4)

/// One line of a chat log, in the layout of its kind: the player's own talk, another's with their picture, a system
/// line or a rare draw, an operator's notice, a guild event or an invitation. A recycled cell is drawn afresh.
class CUIChatLogScrollCell : public CUIReuseCell2<CChattingManager::Line> {
public:
    void UpdateContent(const CChattingManager::Line& line) override;
    void Release() override;

    /// The layout that a line takes; none for a line of an unknown kind.
    static std::optional<CHATLOGUI_TYPE> LayoutOf(const CChatLogData& line);
    /// The text of a system, notice or guild line.
    static std::string NoticeText(const CChatLogData& line);
    /// "9:05": the hour without, the minute with a leading zero.
    static std::string TimeText(DateTime time);

    CHATLOGUI_TYPE ShownLayout() const { return m_eShown; }

private:
    void ShowLayout(CHATLOGUI_TYPE layout);
    void ShowTalk(const CChatLogData& line, bool mine);
    void OnClickGetCharORItem();
    void OnClickUserInfo();
    void OnClickGuildNotice();
    void OnClickPvpInvite();

    std::vector<Handle<Node>> m_ChatObjects;  ///< By `CHATLOGUI_TYPE`.
    Handle<Text> m_SystemMessageText;
    Handle<Node> m_SystemItemCharGroupObject;
    Handle<Text> m_SystemtemCharText;
    Handle<Text> m_NoticeText;
    Handle<Node> m_MyTalkObject;
    Handle<Text> m_MyNameText;
    Handle<Text> m_MyTalkText;
    Handle<Text> m_MySendTimeText;
    Handle<RawImage> m_MyEmoticonRawImage;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserNameText;
    Handle<Text> m_UserTalkText;
    Handle<Text> m_UserSendTimeText;
    Handle<RawImage> m_UserEmoticonRawImage;
    Handle<Node> m_PvpInviteObj;
    Handle<Text> m_PvpInviteText;
    Handle<Text> m_GuildNoticeText;
    CChattingManager::Line m_ChatLogData;
    CHATLOGUI_TYPE m_eShown = CHATLOGUI_TYPE::SYSTEMMESSAGE;
    /// The height of a one-row line, and the least of another user's talk, which stands beside their picture.
    float m_fDefaultHeight = 32;
    float m_fDefaultUserChatHeight = 92;

    REFLECT(CUIChatLogScrollCell, m_ChatObjects, m_SystemMessageText, m_SystemItemCharGroupObject, m_SystemtemCharText,
            m_NoticeText, m_MyTalkObject, m_MyNameText, m_MyTalkText, m_MySendTimeText, m_MyEmoticonRawImage,
            m_UserFrameItem, m_UserNameText, m_UserTalkText, m_UserSendTimeText, m_UserEmoticonRawImage, m_PvpInviteObj,
            m_PvpInviteText, m_GuildNoticeText, OnClickGetCharORItem, OnClickUserInfo, OnClickGuildNotice,
            OnClickPvpInvite)
};

class CUIChatLogScrollView : public CUIReuseScrollView2<CChattingManager::Line> {
public:
    /// Shows the log with its last line in view.
    void Show(const std::vector<CChattingManager::Line>& log);

    REFLECT(CUIChatLogScrollView)
};

/// One message of a friendly room's chat, with what the room knows of the member who sent it.
struct SChatData {
    int64_t UserUID = 0;
    std::string UserName;
    int FavoriteCharacterID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    std::string Chat;
    int Emoticon = 0;  ///< Below 1 for none.
    int FrameID = 0;
    DateTime SendTime;
    bool IsMine = false;

    static SChatData From(const CRoomUserData& member, std::string chat, int emoticon, DateTime time, bool mine);
};

/// A message of the room chat: the player's own on the right without a picture, another member's on the left beside
/// theirs. Every field is set for every message, so that a recycled cell keeps nothing of the one it drew before.
class CUIChatMessageScrollCell : public CUIReuseCell2<SChatData> {
public:
    void UpdateContent(const SChatData& message) override;
    void Release() override;

    /// The same row of an alignment (upper, middle or lower), on the right or on the left.
    static Alignment Sided(Alignment alignment, bool right);

private:
    Handle<LayoutGroup> m_RootLayoutGroup;
    Handle<LayoutGroup> m_MessageLayoutGroup;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_NameText;
    Handle<Text> m_SendTimeText;
    Handle<Text> m_ChatText;
    Handle<RawImage> m_EmoticonRawImage;
    SChatData m_ChatLogData;
    /// The least height of the player's own message, and of another member's, which stands beside their picture.
    float m_fDefaultHeight = 30;
    float m_fFaceIconDefaultHeight = 90;

    REFLECT(CUIChatMessageScrollCell, m_RootLayoutGroup, m_MessageLayoutGroup, m_UserFrameItem, m_NameText,
            m_SendTimeText, m_ChatText, m_EmoticonRawImage)
};

class CUIChatMessageScrollView : public CUIReuseScrollView2<SChatData> {
public:
    /// Shows the messages with the last one in view.
    void Show(const std::vector<SChatData>& messages);

    REFLECT(CUIChatMessageScrollView)
};
