/*
 * Defines the JSON frames exchanged with the chat server and the records they carry. A request
 * sets its own `Command` by default, so the sender fills in only the rest. The answers, the ping
 * aside, derive from CWebSocketChatResponseBase, which is parsed first on its own: its return code
 * and command decide whether, and as which struct, the same text is parsed again. `ChatType` then
 * tells the normal channel from the guild's. A field added to a struct belongs in its REFLECT list
 * as well.
 */
#pragma once

#include "net/web_socket_manager.h"
#include "net/wire/wire_enums.h"

// The frames of the chat server: one JSON object each, with its `Command`. Names, notices and room names travel as
// Base64; chat texts and room passwords as they are. A UID is decimal text unless it is declared as a number.

/// A member of a channel.
struct ChatUserData {
    int64_t UserUID = 0;
    std::string UserName;  ///< Base64 on the wire.
    int CharID = 0;        ///< The favourite character.
    int FrameID = 0;
    int CostumeID = 0;
    REFLECT(ChatUserData, UserUID, UserName, CharID, FrameID, CostumeID)
};

/// One line of a channel.
struct ChatLogData {
    int64_t UserUID = 0;
    std::string UserName;  ///< Base64
    int LeaderCharacterID = 0;
    int EmoticonNum = 0;  ///< 0 for a line of text.
    int CharacterID = 0;
    int ItemID = 0;
    std::string Text;
    int FrameID = 0;
    int CostumeID = 0;
    REFLECT(ChatLogData, UserUID, UserName, LeaderCharacterID, EmoticonNum, CharacterID, ItemID, Text, FrameID,
            CostumeID)
};

/// A line that the guild channel kept.
struct ChatGuildLogData {
    // Used as the line's time when the frame itself is not a replay with a time of its own.
    DateTime Time;
    int64_t UserUID = 0;
    std::string UserName;  ///< Base64
    int LeaderCharacterID = 0;
    int EmoticonNum = 0;
    int CharacterID = 0;
    int ItemID = 0;
    std::string Text;
    REFLECT(ChatGuildLogData, Time, UserUID, UserName, LeaderCharacterID, EmoticonNum, CharacterID, ItemID, Text)
};

/// An earlier frame of the guild channel, to be played again.
struct CGuildChatHistory {
    // Goes back through ResponseMessage as if it had just arrived.
    std::string Message;  ///< The whole frame.
    // The chat's handlers read 0 as a live frame, so a replayed one needs a real time to keep it.
    int64_t Time = 0;     ///< Milliseconds since 1970 UTC.
    REFLECT(CGuildChatHistory, Message, Time)
};

// What the client sends

struct CWebSREQ_ChatLogin {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_LOGIN;
    std::string SessionID;
    std::string UserUID;
    // "0" stands for no guild; RequestChatLogin overwrites it only when the player has one.
    std::string GuildUID = "0";
    int CharID = 0;
    std::string UserName;
    int ChannelID = 0;
    int FrameID = 0;
    REFLECT(CWebSREQ_ChatLogin, Command, SessionID, UserUID, GuildUID, CharID, UserName, ChannelID, FrameID)
};

// Asks for a channel's members. The answer replaces the client's whole list of that channel type.
struct CWebSREQ_ChatInfo {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_INFO;
    CHAT_TYPE ChatType = CHAT_TYPE::CT_NORMAL;
    int64_t ChannelID = 0;  ///< The guild's UID for the guild.
    std::string UserUID;
    REFLECT(CWebSREQ_ChatInfo, Command, ChatType, ChannelID, UserUID)
};

struct CWebSREQ_ChatGuildLog {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_GUILD_LOG;
    CHAT_TYPE ChatType = CHAT_TYPE::CT_GUILD;
    int ChannelID = 0;
    std::string UserUID;
    REFLECT(CWebSREQ_ChatGuildLog, Command, ChatType, ChannelID, UserUID)
};

/// 0 or an empty name leaves that part as it was.
struct CWebSREQ_ChatInfoUpdate {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_INFO_UPDATE;
    std::string UserUID;
    int CharID = 0;
    int FrameID = 0;
    std::string UserName;
    int CostumeID = 0;
    REFLECT(CWebSREQ_ChatInfoUpdate, Command, UserUID, CharID, FrameID, UserName, CostumeID)
};

// Carries the sender's name, character and frame within LogData, so that a receiver can build the
// line without looking the sender up.
struct CWebSREQ_ChatMessgae {
    CHAT_TYPE ChatType = CHAT_TYPE::CT_NORMAL;
    CHAT_COMMAND Command = CHAT_COMMAND::CT_MESSAGE;
    int ChannelID = 0;
    std::string UserUID;
    ChatLogData LogData;
    REFLECT(CWebSREQ_ChatMessgae, ChatType, Command, ChannelID, UserUID, LogData)
};

// The client stays on its old channel number until the answer brings the new one.
struct CWebSREQ_ChatChangeChannel {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_CHANNEL_CHANGE;
    CHAT_TYPE ChatType = CHAT_TYPE::CT_NORMAL;
    int ChannelID = 0;
    std::string UserUID;
    REFLECT(CWebSREQ_ChatChangeChannel, Command, ChatType, ChannelID, UserUID)
};

// ChannelID is 64 bits wide because the guild's UID goes there for the guild, and the channel's
// number otherwise.
struct CWebSREQ_ChatEnterChannel {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_CHANNEL_ENTER;
    CHAT_TYPE ChatType = CHAT_TYPE::CT_NORMAL;
    int64_t ChannelID = 0;
    std::string UserUID;
    REFLECT(CWebSREQ_ChatEnterChannel, Command, ChatType, ChannelID, UserUID)
};

// Names no channel: the default ChatType makes it the guild's, and the answer is what clears the
// guild's log and members.
struct CWebSREQ_ChatLeaveChannel {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_CHANNEL_LEAVE;
    CHAT_TYPE ChatType = CHAT_TYPE::CT_GUILD;
    std::string UserUID;
    REFLECT(CWebSREQ_ChatLeaveChannel, Command, ChatType, UserUID)
};

struct CWebSREQ_GuildNotice {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_GUILD_NOTICE;
    std::string NoticeMessage;  ///< Base64
    std::string UserUID;
    REFLECT(CWebSREQ_GuildNotice, Command, NoticeMessage, UserUID)
};

/// Exactly one of the two lists is set.
struct CWebSREQ_ChatGachaNotice {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_NOTICE_GACHA;
    std::string UserName;
    std::optional<std::vector<int>> ItemIDList;
    std::optional<std::vector<int>> CharIDList;
    std::string UserUID;
    REFLECT(CWebSREQ_ChatGachaNotice, Command, UserName, ItemIDList, CharIDList, UserUID)
};

// UserUID is the player who reports the entry; EnterUserUID and EnterUserName are the member who
// came in.
struct CWebSREQ_ChatGuildEnterNotice {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_NOTICE_GUILD_ENTER;
    std::string UserUID;
    std::string GuildUID;
    std::string EnterUserUID;
    std::string EnterUserName;
    REFLECT(CWebSREQ_ChatGuildEnterNotice, Command, UserUID, GuildUID, EnterUserUID, EnterUserName)
};

/// Also for an expulsion, with its own command.
struct CWebSREQ_ChatGuildLeaveNotice {
    // The default is a voluntary leave; RequestChatGuildLeave puts CT_NOTICE_GUILD_LEAVE_FORCE
    // here for an expulsion.
    CHAT_COMMAND Command = CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE;
    std::string UserName;
    std::string GuildUID;
    std::string UserUID;
    std::string LeaveUserUID;
    std::string LeaveUserName;
    REFLECT(CWebSREQ_ChatGuildLeaveNotice, Command, UserName, GuildUID, UserUID, LeaveUserUID, LeaveUserName)
};

struct CWebREQ_ChatGuildChangePosition {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION;
    std::string GuildUID;
    std::string UserUID;
    std::string TargetUserUID;
    std::string TargetUserName;
    GUILD_MEMBER_POSITION Position{};
    REFLECT(CWebREQ_ChatGuildChangePosition, Command, GuildUID, UserUID, TargetUserUID, TargetUserName, Position)
};

// The inviter is UserUID, with the name, character, frame and battle power that follow; the
// invited player's UID goes into both WhisperUserUID and InviteUserUID.
struct CWebSREQ_InviteMatch {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_INVITE_MATCH;
    CHAT_TYPE ChatType = CHAT_TYPE::CT_WHISPER;
    std::string WhisperUserUID;
    std::string UserUID;
    std::string InviteUserUID;
    std::string MatchUID;
    std::string HeroName;
    std::string RoomName;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int BattlePower = 0;
    std::string Password;
    MATCH_RULE MatchRule{};
    REFLECT(CWebSREQ_InviteMatch, Command, ChatType, WhisperUserUID, UserUID, InviteUserUID, MatchUID, HeroName,
            RoomName, FavoriteCharID, FrameID, BattlePower, Password, MatchRule)
};

// Has no UserUID, so it is built directly and not through FromPlayer.
struct CWebSREQ_ChatPing {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_PING;
    REFLECT(CWebSREQ_ChatPing, Command)
};

// What the client receives

struct CWebSRES_ChatLogin : CWebSocketChatResponseBase {
    int ChannelID = 0;
    // 0 when the player is in no guild channel; a player with a guild then asks to enter it.
    int GuildChannelID = 0;
    std::vector<CGuildChatHistory> GuildChatList;  ///< Played again from the last to the first.
    REFLECT(CWebSRES_ChatLogin, ChannelID, GuildChannelID, GuildChatList)
};

struct CWebSRES_ChatInfo : CWebSocketChatResponseBase {
    int64_t ChannelID = 0;
    // The member has the name of its type, so the type needs the leading `::` here. A missing list
    // is read as an empty one.
    std::optional<std::vector<::ChatUserData>> ChatUserData;
    REFLECT(CWebSRES_ChatInfo, ChannelID, ChatUserData)
};

// Its lines replace the guild log; they carry no frame or costume.
struct CWebSRES_ChatGuildLog : CWebSocketChatResponseBase {
    std::vector<ChatGuildLogData> GuildLogDataList;
    REFLECT(CWebSRES_ChatGuildLog, GuildLogDataList)
};

// An empty name and a CharID or FrameID of 0 change nothing, but CostumeID is taken over as it
// comes, 0 included.
struct CWebSRES_ChatInfoUpdate : CWebSocketChatResponseBase {
    std::string UserUID;
    int CharID = 0;
    int FrameID = 0;
    int CostumeID = 0;
    std::string UserName;
    REFLECT(CWebSRES_ChatInfoUpdate, UserUID, CharID, FrameID, CostumeID, UserName)
};

/// `ChatType` says what the line is: a talk, a guild line, a system line or a notice.
struct CWebSRES_ChatMessage : CWebSocketChatResponseBase {
    int ChannelID = 0;
    ChatLogData LogData;
    REFLECT(CWebSRES_ChatMessage, ChannelID, LogData)
};

struct CWebSRES_ChangeChannel : CWebSocketChatResponseBase {
    int ChannelID = 0;
    REFLECT(CWebSRES_ChangeChannel, ChannelID)
};

// For the guild, 0 means that the player is not in its channel; the normal channel's number is
// narrowed to int.
struct CWebSRES_ChatEnterChannel : CWebSocketChatResponseBase {
    int64_t ChannelID = 0;
    REFLECT(CWebSRES_ChatEnterChannel, ChannelID)
};

struct CWebSRES_ChatLeaveChannel : CWebSocketChatResponseBase {
    REFLECT(CWebSRES_ChatLeaveChannel)
};

struct CWebSRES_ChatEnterUser : CWebSocketChatResponseBase {
    ChatUserData UserData;
    REFLECT(CWebSRES_ChatEnterUser, UserData)
};

struct CWebSRES_ChatLeaveUser : CWebSocketChatResponseBase {
    int64_t UserUID = 0;
    REFLECT(CWebSRES_ChatLeaveUser, UserUID)
};

struct CWebSRES_GuildNotice : CWebSocketChatResponseBase {
    std::string NoticeMessage;
    REFLECT(CWebSRES_GuildNotice, NoticeMessage)
};

// If both lists came filled, the items would be taken; with neither, no line is added.
struct CWebSRES_ChatGachaNotice : CWebSocketChatResponseBase {
    std::string UserName;
    std::optional<std::vector<int>> ItemIDList;
    std::optional<std::vector<int>> CharIDList;
    REFLECT(CWebSRES_ChatGachaNotice, UserName, ItemIDList, CharIDList)
};

struct CWebSRES_ChatGuildEnterNotice : CWebSocketChatResponseBase {
    std::string GuildUID;
    std::string EnterUserUID;
    std::string EnterUserName;
    REFLECT(CWebSRES_ChatGuildEnterNotice, GuildUID, EnterUserUID, EnterUserName)
};

// Serves a leave and an expulsion alike; the command in the base tells them apart.
struct CWebSRES_ChatGuildLeaveNotice : CWebSocketChatResponseBase {
    std::string LeaveUserUID;
    std::string LeaveUserName;
    REFLECT(CWebSRES_ChatGuildLeaveNotice, LeaveUserUID, LeaveUserName)
};

struct CWebRES_ChatGuildChangePosition : CWebSocketChatResponseBase {
    std::string TargetUserUID;
    std::string TargetUserName;
    GUILD_MEMBER_POSITION Position{};
    REFLECT(CWebRES_ChatGuildChangePosition, TargetUserUID, TargetUserName, Position)
};

// Where it ends up depends on ChatType: a whisper goes to the realtime arena's invitations, a
// normal or guild one to that chat log.
struct CWebSRES_InviteMatch : CWebSocketChatResponseBase {
    std::string WhisperUserUID;
    std::string UserUID;
    std::string InviteUserUID;
    std::string MatchUID;
    std::string HeroName;
    std::string RoomName;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int BattlePower = 0;
    // Kept as it came, without decoding.
    std::string Password;
    MATCH_RULE MatchRule{};
    REFLECT(CWebSRES_InviteMatch, WhisperUserUID, UserUID, InviteUserUID, MatchUID, HeroName, RoomName, FavoriteCharID,
            FrameID, BattlePower, Password, MatchRule)
};

/// Only its command.
struct CWebSRES_ChatPing {
    CHAT_COMMAND Command = CHAT_COMMAND::CT_PING;
    REFLECT(CWebSRES_ChatPing, Command)
};
