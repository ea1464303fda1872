#pragma once

#include "features/chat/chat_frames.h"
#include "foundation/singleton.h"

#include <functional>

class CPvpRealtimeUserData;
class CPvpRoomData;

/// One line of a log, with its texts decoded.
class CChatLogData {
public:
    CHAT_TYPE LogType = CHAT_TYPE::CT_INVALID;
    CHAT_COMMAND ChatCommand{};  ///< 0 for talk and system lines; otherwise the guild event or the invitation.
    int64_t UserUID = 0;
    std::string UserName;
    int FavoriteCharacterID = 0;
    std::string Talk;
    bool IsShowTime = false;  ///< Only the last line of a run of one user within one minute shows its time.
    DateTime SendTime;        ///< Local time.
    int EmoticonNum = 0;
    int CharID = 0;
    int ItemID = 0;
    int FrameID = 0;
    GUILD_MEMBER_POSITION ChangePosition{};
    int BattlePower = 0;
    int64_t MatchUID = 0;
    std::string RoomName;
    std::string Password;
    MATCH_RULE MatchRule{};
};

/// One entry of the banner of rare draws.
struct CRareLogData {
    int ID = 0;
    std::string UserName;
    bool IsItem = false;
};

/// The whole chat: the public channel and the guild's, their logs and users, and every frame to and from the server.
class CChattingManager : public Singleton<CChattingManager> {
public:
    using Line = Shared<CChatLogData>;
    using Action = std::function<void()>;

    static constexpr int REPORT_LOG_MAX = 15;
    static constexpr int CHAT_NORMAL_LOG_MAX = 100;

    // To the server

    void ConnectChatServer();
    void RequestLogin() { RequestChatLogin(); }
    void RequestChatLogin();
    void RequestChatInfo(CHAT_TYPE type, Action onList = {});
    void RequestChatEnterChannel(CHAT_TYPE type);
    /// Asks for the guild's users when its channel is known, and otherwise enters it.
    void RequestGuild();
    void RequestChatChangeChannel(int channel);
    void RequestChatLeaveChannel();
    /// Nothing is sent under a chat ban; the line is shown when the server sends it back.
    void RequestChatMessage(CHAT_TYPE type, const std::string& text);
    void RequestChatMessageEmoticon(CHAT_TYPE type, int emoticonID);
    void RequestChatGuildNoticeChange(const std::string& notice);
    void RequestChatInfoUpdate(const std::string& name, int frameID, int characterID, int costumeID);
    void RequestGachaNotice(bool isItem, const std::vector<int>& ids);
    void RequestChatGuildJoin(const std::string& name, int64_t guildUID, int64_t userUID);
    void RequestChatGuildLeave(bool force, const std::string& name, int64_t leaveUID, int64_t guildUID);
    void RequestChatGuildChangePosition(const std::string& name, int64_t userUID, GUILD_MEMBER_POSITION position);
    /// Whispered (type 3) to the invited user, or said in a channel.
    void RequestInvitePvp(int64_t invitedUID, CHAT_TYPE type, const CPvpRealtimeUserData& user,
                          const CPvpRoomData& room);
    void RequestPing();
    /// From the first connection until the client closes the chat. Before it, frames are dropped without a word.
    bool IsChatStarted() const { return m_bChatStarted; }

    // From the server

    /// Every frame comes here; `time` and `isShowBroadcast` are 0 and true unless it is played again. False for a
    /// frame that cannot be read at all.
    bool ResponseMessage(const std::string& text, int64_t time = 0, bool isShowBroadcast = true);
    /// The client closed the connection itself.
    void InitChat();
    void ChatServerDisconnect();
    void UpdateGuildChatRedDot(bool on);

    void SetChatLogAddData(Line line);
    void SetGuildChatLogAddData(Line line);

    const std::vector<Line>& NormalLogList() const { return m_ChatLogDataList; }
    const std::vector<ChatUserData>& NormalUserList() const { return m_ChatUserDataList; }
    const std::vector<Line>& GuildLogList() const { return m_ChatGuildLogDataList; }
    const std::vector<ChatUserData>& GuildUserList() const { return m_ChatGuildUserDataList; }

    int NormalChannel = 0;
    int64_t GuildChannel = 0;
    DateTime DelayTime;  ///< Until then the chat window sends nothing.
    bool IsNotiNormalChatting = false;
    bool IsNotiGuildChatting = false;

private:
    void Dispatch(const CWebSocketChatResponseBase& head, const std::string& text, int64_t time, bool broadcast);
    void OnLogin(const CWebSRES_ChatLogin& frame);
    void OnUserList(const CWebSRES_ChatInfo& frame);
    void OnGuildLog(const CWebSRES_ChatGuildLog& frame, int64_t time);
    void OnProfile(const CWebSRES_ChatInfoUpdate& frame);
    void OnMessage(const CWebSRES_ChatMessage& frame, int64_t time);
    void OnEnterUser(const CWebSRES_ChatEnterUser& frame);
    void OnLeaveUser(const CWebSRES_ChatLeaveUser& frame);
    void OnGachaNotice(const CWebSRES_ChatGachaNotice& frame, bool broadcast);
    void OnExpelled(const CWebSRES_ChatGuildLeaveNotice& frame);
    void OnInvite(const CWebSRES_InviteMatch& frame);
    void AddGuildEvent(Line line);
    void AddSystemLine(std::vector<Line>& log, std::string text);
    std::vector<ChatUserData>& UsersOf(CHAT_TYPE type);
    void AppendLine(std::vector<Line>& log, Line& previous, CHAT_TYPE talk, Line line, bool trimmed);
    ChatLogData OwnLine() const;
    DateTime ReplayTime(int64_t time) const { return m_1970DateTime.AddMilliseconds(double(time)); }

    std::vector<Line> m_ChatLogDataList;
    std::vector<ChatUserData> m_ChatUserDataList;
    std::vector<Line> m_ChatGuildLogDataList;
    std::vector<ChatUserData> m_ChatGuildUserDataList;
    Line m_PrevData;
    Line m_PrevGuildData;
    Action m_LoadUserListEndAction;
    Action m_LoadGuildUserListEndAction;
    DateTime m_1970DateTime = DateTime::UnixEpoch();
    bool m_bInitOldGuildChatting = false;
    bool m_bChatStarted = false;
};
