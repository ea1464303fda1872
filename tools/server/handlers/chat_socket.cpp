// The chat server. Who speaks, and with which name, picture and frame, comes from the session and never from the
// frame; the texts are filtered here, the pace is limited and a running sanction silences the account. Notices of guild
// events and of rare draws are the server's own: it sends them after the real event and refuses them from clients.

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/text/text_tables.h"
#include "engine/io/crypto.h"
#include "features/chat/chat_frames.h"
#include "features/recruit/recruit_messages.h"
#include "net/web_socket_manager.h"
#include "player/user/report_messages.h"
#include "player/user/user_info_messages.h"
#include "server/chat_server.h"
#include "server/clock.h"
#include "server/friendly_room.h"
#include "server/handler.h"
#include "server/kept_in_memory.h"
#include "server/population.h"
#include "server/published_text.h"
#include "server/server.h"
#include "server/states.h"

#include <deque>
#include <map>

namespace {

constexpr int LinesPerBurst = 5;     // At most so many lines ...
constexpr double BurstSeconds = 10;  // ... in so many seconds.
constexpr size_t KeptLines = 400;    // What a report can be checked against.
constexpr int ReportsPerDay = 3;
constexpr int SmallTalkEvery = 3;       // Another player answers every third line of a real one.
constexpr size_t KeptGuildFrames = 50;  // What a guild's channel plays again to a member who logs in.

/// The record of an account's conduct in chat.
struct ChatConductRecord {
    std::vector<WSChatSanctionData> Sanctions;
    int Reported = 0;  ///< Lines of this account that others have reported.
    REFLECT(ChatConductRecord, Sanctions, Reported)
};

/// By guild: its channel's frames, the newest first, as the login answer lists them. Kept as a record of no account,
/// so that a guild's history outlives a restart of the server.
struct GuildChatRecord {
    std::map<int64_t, std::vector<CGuildChatHistory>> Frames;
    REFLECT(GuildChatRecord, Frames)
};

struct ChatReportRecord {
    static constexpr Period Lasts = Period::Day;
    int Reports = 0;
    REFLECT(ChatReportRecord, Reports)
};

struct Chatter {
    std::weak_ptr<HostSocket> Socket;
    std::string SessionID;
    int64_t UserUID = 0;  ///< 0 until it has logged in.
    WSUserProfileData Profile;
    int64_t Channel = 0;
    int64_t GuildChannel = 0;  ///< The guild's UID, or 0.
    std::deque<DateTime> Recent;
    int LinesSaid = 0;

    int64_t ChannelOf(CHAT_TYPE type) const { return type == CHAT_TYPE::CT_GUILD ? GuildChannel : Channel; }

    void Send(const Json& frame) const {
        if (const auto socket = Socket.lock()) socket->Send(frame.ToString());
    }

    /// As the wire carries it, with the name in Base64.
    ChatUserData User() const {
        return {.UserUID = UserUID,
                .UserName = Crypto::ToBase64(Profile.HeroName),
                .CharID = Profile.FavoriteCharID,
                .FrameID = Profile.FrameID,
                .CostumeID = Profile.CostumeID};
    }
};

/// A line as the server heard it.
struct HeardLine {
    CHAT_TYPE Type{};
    int64_t Channel = 0;
    int64_t UserUID = 0;
    std::string Text;
    DateTime Time;
};

std::vector<std::shared_ptr<Chatter>> s_Chatters;
std::deque<HeardLine> s_Heard;

struct JoinTicket {
    int64_t Invited = 0;
    int64_t Match = 0;
    DateTime Until;
};
std::map<std::string, JoinTicket, std::less<>> s_JoinTickets;
constexpr double JoinTicketMinutes = 10;

const KeptInMemory s_KeptChat([] {
    std::string text = fmt::format("chat: {} chatters, {} join tickets;", s_Chatters.size(), s_JoinTickets.size());
    for (const HeardLine& line : s_Heard) text += fmt::format(" {}:{}", line.UserUID, line.Text);
    return text;
});

Json UserJson(const ChatUserData& user) { return Json::Parse(ToJson(user)); }

Json ChatFrame(CHAT_COMMAND command, CHAT_TYPE type, Json::Object members = {}) {
    Json frame(std::move(members));
    frame.Set("Command", int(command));
    frame.Set("ReturnCode", 0);
    frame.Set("ChatType", int(type));
    return frame;
}

std::vector<const Chatter*> ChannelMates(int64_t channel, CHAT_TYPE type) {
    std::vector<const Chatter*> mates;
    for (const auto& other : s_Chatters) {
        if (channel != 0 && other->ChannelOf(type) == channel) mates.push_back(&*other);
    }
    return mates;
}

void TellChannel(int64_t channel, CHAT_TYPE type, const Json& frame) {
    for (const Chatter* mate : ChannelMates(channel, type)) mate->Send(frame);
}

/// The guild's channel hears it, and the guild keeps it for those who come later.
void TellGuildChannel(Accounts& accounts, int64_t guildUID, const Json& frame) {
    if (guildUID == 0) return;
    auto& kept = accounts.Common<GuildChatRecord>().Frames[guildUID];
    kept.insert(kept.begin(), {frame.ToString(), ServerClock::Now().ToUnixMilliseconds()});
    if (kept.size() > KeptGuildFrames) kept.resize(KeptGuildFrames);
    TellChannel(guildUID, CHAT_TYPE::CT_GUILD, frame);
}

/// What the guild kept, for a member who logs in. The member's own expulsion from an earlier stay is left out: played
/// again, it would put them out of the guild that took them back.
Json::Array GuildFramesOf(Accounts& accounts, int64_t guildUID, int64_t userUID) {
    Json::Array frames;
    const auto& book = accounts.Common<GuildChatRecord>().Frames;
    const auto found = book.find(guildUID);
    if (found == book.end()) return frames;
    for (const CGuildChatHistory& kept : found->second) {
        const Json frame = Json::Parse(kept.Message);
        if (frame["Command"].AsInt64() == int(CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE_FORCE) &&
            frame["LeaveUserUID"].AsString() == std::to_string(userUID))
            continue;
        frames.push_back(Json::Parse(ToJson(kept)));
    }
    return frames;
}

/// Channel 0 is none. Those in the old channel and in the new one hear of it.
void MoveChatter(Chatter& chatter, CHAT_TYPE type, int64_t channel) {
    const auto tellOthers = [&](CHAT_COMMAND command, Json::Object members) {
        for (const Chatter* mate : ChannelMates(chatter.ChannelOf(type), type)) {
            if (mate != &chatter) mate->Send(ChatFrame(command, type, members));
        }
    };

    if (channel == chatter.ChannelOf(type)) return;
    tellOthers(CHAT_COMMAND::CT_CHANNEL_LEAVE_USER, {{"UserUID", chatter.UserUID}});
    (type == CHAT_TYPE::CT_GUILD ? chatter.GuildChannel : chatter.Channel) = channel;
    tellOthers(CHAT_COMMAND::CT_CHANNEL_ENTER_USER, {{"UserData", UserJson(chatter.User())}});
}

struct Identity {
    int64_t Guild = 0;
    std::optional<WSChatSanctionData> Sanction;
};

/// Who the sender is, and in which guild, comes from the session and never from the frame.
Identity IdentifyChatter(Server& server, Chatter& chatter) {
    Identity identity;
    server.Transact([&](Accounts& accounts) {
        Account& account = accounts.OfSession(chatter.SessionID);
        chatter.UserUID = account.UID;
        chatter.Profile = account.Profile();
        chatter.Profile.HeroName = Crypto::FromBase64(chatter.Profile.HeroName).value_or("");
        identity.Guild = account.Get<ProfileRecord>().GuildUID;
        const DateTime now = ServerClock::Now();
        for (const WSChatSanctionData& sanction : account.Get<ChatConductRecord>().Sanctions) {
            const auto from = DateTime::Parse(sanction.StartTime);
            const auto until = DateTime::Parse(sanction.EndTime);
            if (from && until && *from <= now && now < *until) identity.Sanction = sanction;
        }
    });
    return identity;
}

}  // namespace

namespace ChatServer {

bool WasHeard(int64_t userUID, const std::string& text) {
    return std::ranges::any_of(s_Heard,
                               [&](const HeardLine& line) { return line.UserUID == userUID && line.Text == text; });
}

void AnnounceRareDraw(const std::string& name, const std::vector<int>& characterIDs) {
    if (characterIDs.empty()) return;
    const Json frame =
        ChatFrame(CHAT_COMMAND::CT_NOTICE_GACHA, CHAT_TYPE::CT_NORMAL,
                  {{"UserName", Crypto::ToBase64(name)}, {"CharIDList", Json::Parse(ToJson(characterIDs))}});
    for (const auto& chatter : s_Chatters) {
        if (chatter->Channel != 0) chatter->Send(frame);
    }
}

std::string IssueJoinToken(int64_t invitedUID, int64_t matchUID) {
    const DateTime now = ServerClock::Now();
    std::erase_if(s_JoinTickets, [&](const auto& entry) { return entry.second.Until <= now; });
    std::string token = Crypto::ToHex(Crypto::RandomBytes(24));
    s_JoinTickets[token] = {invitedUID, matchUID, now.AddMinutes(JoinTicketMinutes)};
    return token;
}

bool RedeemJoinToken(int64_t userUID, int64_t matchUID, const std::string& token) {
    const auto found = s_JoinTickets.find(token);
    if (found == s_JoinTickets.end()) return false;
    const JoinTicket& ticket = found->second;
    if (ticket.Invited != userUID || ticket.Match != matchUID) return false;
    const bool live = ServerClock::Now() < ticket.Until;
    s_JoinTickets.erase(found);
    return live;
}

bool InviteToRoom(int64_t invitedUID, int64_t matchUID, const std::string& roomName, int matchRule, int64_t fromUID,
                  const std::string& fromName, int favoriteCharID, int frameID, int battlePower) {
    bool heard = false;
    for (const auto& other : s_Chatters) {
        if (other->UserUID != invitedUID) continue;
        Json frame = ChatFrame(CHAT_COMMAND::CT_INVITE_MATCH, CHAT_TYPE::CT_WHISPER,
                               {{"UserUID", std::to_string(fromUID)},
                                {"WhisperUserUID", std::to_string(invitedUID)},
                                {"MatchUID", std::to_string(matchUID)},
                                {"HeroName", fromName},
                                {"RoomName", roomName},
                                {"FavoriteCharID", favoriteCharID},
                                {"FrameID", frameID},
                                {"BattlePower", battlePower},
                                {"MatchRule", matchRule}});
        frame.Set("Password", IssueJoinToken(invitedUID, matchUID));
        other->Send(frame);
        heard = true;
    }
    return heard;
}

void TellGuildJoined(Account& account, int64_t guildUID, int64_t userUID, const std::string& name) {
    TellGuildChannel(account.All, guildUID,
                     ChatFrame(CHAT_COMMAND::CT_NOTICE_GUILD_ENTER, CHAT_TYPE::CT_GUILD,
                               {{"GuildUID", std::to_string(guildUID)},
                                {"EnterUserUID", std::to_string(userUID)},
                                {"EnterUserName", Crypto::ToBase64(name)}}));
}

void TellGuildLeft(Account& account, int64_t guildUID, int64_t userUID, const std::string& name, bool expelled) {
    TellGuildChannel(
        account.All, guildUID,
        ChatFrame(expelled ? CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE_FORCE : CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE,
                  CHAT_TYPE::CT_GUILD,
                  {{"GuildUID", std::to_string(guildUID)},
                   {"LeaveUserUID", std::to_string(userUID)},
                   {"LeaveUserName", Crypto::ToBase64(name)}}));
    // A guild that the user no longer belongs to no longer speaks to them.
    for (const auto& chatter : s_Chatters) {
        if (chatter->UserUID == userUID && chatter->GuildChannel == guildUID)
            MoveChatter(*chatter, CHAT_TYPE::CT_GUILD, 0);
    }
}

void TellGuildPosition(Account& account, int64_t guildUID, int64_t userUID, const std::string& name, int position) {
    TellGuildChannel(account.All, guildUID,
                     ChatFrame(CHAT_COMMAND::CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION, CHAT_TYPE::CT_GUILD,
                               {{"TargetUserUID", std::to_string(userUID)},
                                {"TargetUserName", Crypto::ToBase64(name)},
                                {"Position", position}}));
}

void TellGuildNotice(Account& account, int64_t guildUID, const std::string& notice) {
    TellGuildChannel(
        account.All, guildUID,
        ChatFrame(CHAT_COMMAND::CT_GUILD_NOTICE, CHAT_TYPE::CT_GUILD, {{"NoticeMessage", Crypto::ToBase64(notice)}}));
}

void ForgetGuild(Account& account, int64_t guildUID) { account.All.Common<GuildChatRecord>().Frames.erase(guildUID); }

void Forget() {
    s_Heard.clear();
    s_JoinTickets.clear();
}

}  // namespace ChatServer

namespace {

void Hear(const Chatter& speaker, CHAT_TYPE type, const std::string& text) {
    s_Heard.push_back({type, speaker.ChannelOf(type), speaker.UserUID, text, ServerClock::Now()});
    if (s_Heard.size() > KeptLines) s_Heard.pop_front();
}

/// The pace of one chatter: a burst of lines is refused until it has passed.
void CheckPace(Chatter& chatter) {
    const DateTime now = ServerClock::Now();
    while (!chatter.Recent.empty() && (now - chatter.Recent.front()).TotalSeconds() >= BurstSeconds)
        chatter.Recent.pop_front();
    Require(int(chatter.Recent.size()) < LinesPerBurst, "too many lines too fast");
    chatter.Recent.push_back(now);
}

Json LineFrame(CHAT_TYPE type, int64_t channel, const ChatUserData& speaker, const std::string& text, int emoticon) {
    ChatLogData line{.UserUID = speaker.UserUID,
                     .UserName = speaker.UserName,
                     .LeaderCharacterID = speaker.CharID,
                     .EmoticonNum = emoticon,
                     .Text = text,
                     .FrameID = speaker.FrameID,
                     .CostumeID = speaker.CostumeID};
    return ChatFrame(CHAT_COMMAND::CT_MESSAGE, type, {{"ChannelID", channel}, {"LogData", Json::Parse(ToJson(line))}});
}

/// Now and then one of the other players of the server answers in the public channel.
void SmallTalkAfter(Chatter& speaker) {
    if (++speaker.LinesSaid % SmallTalkEvery != 0) return;
    const auto& players = Population::All();
    const SimulatedPlayer& other = players.at(Random::Rules().Range(0, int(players.size())));
    const std::string& text =
        Population::SmallTalk(size_t(Random::Rules().Range(0, int(Population::SmallTalkCount()))));
    s_Heard.push_back({CHAT_TYPE::CT_NORMAL, speaker.Channel, other.UID, text, ServerClock::Now()});
    TellChannel(speaker.Channel, CHAT_TYPE::CT_NORMAL,
                LineFrame(CHAT_TYPE::CT_NORMAL, speaker.Channel, Population::ChatUser(other), text, 0));
}

/// The other players who idle in a public channel: a handful, the same for a channel each time.
std::vector<ChatUserData> Idlers(int64_t channel) {
    std::vector<ChatUserData> idlers;
    const auto& players = Population::All();
    for (size_t i = 0; i < players.size(); ++i) {
        if (int64_t(i) % 4 == channel % 4) idlers.push_back(Population::ChatUser(players[i]));
    }
    return idlers;
}

void Say(Server& server, Chatter& chatter, const Identity& identity, CHAT_TYPE type, const Json& frame) {
    Require(type == CHAT_TYPE::CT_NORMAL || (identity.Guild != 0 && identity.Guild == chatter.GuildChannel),
            "the user is in no guild");
    Require(chatter.ChannelOf(type) != 0, "the user is in no channel");
    Require(!identity.Sanction, "the user may not chat now");
    const auto sent = Require(TryFromJson<CWebSREQ_ChatMessgae>(frame.ToString()), "the line cannot be read");
    const int emoticon = sent->LogData.EmoticonNum;
    Require(emoticon == 0 || TextTables::Instance().GetEmoticonTemplets(emoticon), "there is no such emoticon");
    Require(emoticon != 0 || !sent->LogData.Text.empty(), "the line is empty");
    CheckPace(chatter);

    const std::string text = emoticon != 0 ? std::string() : Published(sent->LogData.Text, TextRules::ChatLine);
    if (emoticon == 0) Hear(chatter, type, text);
    const Json line = LineFrame(type, chatter.ChannelOf(type), chatter.User(), text, emoticon);
    if (type == CHAT_TYPE::CT_GUILD)
        return server.Transact([&](Accounts& accounts) { TellGuildChannel(accounts, chatter.GuildChannel, line); });
    TellChannel(chatter.Channel, type, line);
    if (type == CHAT_TYPE::CT_NORMAL) SmallTalkAfter(chatter);
}

/// An invitation into the player's room: whispered to another player whom the player knows (a friend or a guild mate),
/// or said in the player's public or guild channel to everybody there. The room's password stays on the server of
/// the match: in its place goes a token that only that invitee can use, once, to join this match. The client hands
/// back what it received there when it enters the room, so the token travels in the same field. The server's other
/// players answer at once: one who is online and takes invitations comes into the room.
void Invite(Server& server, const Chatter& chatter, const Identity& identity, const Json& frame) {
    const auto type = CHAT_TYPE(frame["ChatType"].AsInt64());
    const int64_t matchUID = ReadUID(frame["MatchUID"].AsString());
    Require(matchUID > 0, "there is no match to invite to");
    const auto copyFor = [&](int64_t invited) {
        Json copy = ChatFrame(CHAT_COMMAND::CT_INVITE_MATCH, type, frame.AsObject());
        copy.Set("UserUID", std::to_string(chatter.UserUID));
        copy.Set("HeroName", Crypto::ToBase64(chatter.Profile.HeroName));
        copy.Set("FavoriteCharID", chatter.Profile.FavoriteCharID);
        copy.Set("FrameID", chatter.Profile.FrameID);
        copy.Set("Password", ChatServer::IssueJoinToken(invited, matchUID));
        return copy;
    };

    if (type == CHAT_TYPE::CT_NORMAL || type == CHAT_TYPE::CT_GUILD) {
        Require(type == CHAT_TYPE::CT_NORMAL || (identity.Guild != 0 && identity.Guild == chatter.GuildChannel),
                "the user is in no guild");
        const int64_t channel = Require(chatter.ChannelOf(type), "the user is in no channel");
        for (const Chatter* mate : ChannelMates(channel, type))
            if (mate->UserUID != chatter.UserUID) mate->Send(copyFor(mate->UserUID));
        if (type == CHAT_TYPE::CT_NORMAL) {
            for (const ChatUserData& idler : Idlers(channel)) {
                const SimulatedPlayer* player = Population::Find(idler.UserUID);
                if (player && FriendlyRooms::AnswerInvitation(chatter.SessionID, matchUID, *player)) break;
            }
        }
        return;
    }

    Require(type == CHAT_TYPE::CT_WHISPER, "an invitation goes to a user or a channel");
    const int64_t invited = ReadUID(frame["WhisperUserUID"].AsString());
    bool known = false;
    server.Transact([&](Accounts& accounts) {
        Account& account = accounts.OfSession(chatter.SessionID);
        known = ChatServer::IsFriendOf(account, invited) ||
                (identity.Guild != 0 && ChatServer::IsGuildMateOf(account, identity.Guild, invited));
    });
    bool connected = false;
    for (const auto& other : s_Chatters) {
        if (other->UserUID != invited) continue;
        Require(known || (identity.Guild != 0 && other->GuildChannel == identity.Guild),
                "the invited user is neither a friend nor a guild mate");
        other->Send(copyFor(invited));
        connected = true;
    }
    if (connected) return;
    const SimulatedPlayer* player = Population::Find(invited);
    Require(player, "there is no such user");
    Require(known, "the invited user is neither a friend nor a guild mate");
    FriendlyRooms::AnswerInvitation(chatter.SessionID, matchUID, *player);
}

void AnswerChatFrame(Server& server, Chatter& chatter, const CWebSocketChatResponseBase& head, const Json& frame) {
    using enum CHAT_COMMAND;
    using enum CHAT_TYPE;

    if (head.Command == CT_LOGIN) chatter.SessionID = frame["SessionID"].AsString();
    const Identity identity = IdentifyChatter(server, chatter);
    const CHAT_TYPE type = head.ChatType == CT_GUILD ? CT_GUILD : CT_NORMAL;
    const auto wantedChannel = [&] {
        const int64_t channel = frame["ChannelID"].IsNull() ? 1 : frame["ChannelID"].AsInt64();
        Require(channel >= 1 && channel <= ChatServer::MostChannels, "there is no such channel");
        return channel;
    };
    const auto reply = [&](Json::Object members) { chatter.Send(ChatFrame(head.Command, type, std::move(members))); };

    switch (head.Command) {
        case CT_LOGIN: {
            MoveChatter(chatter, CT_NORMAL, wantedChannel());
            MoveChatter(chatter, CT_GUILD, identity.Guild);
            Json::Array kept;
            server.Transact(
                [&](Accounts& accounts) { kept = GuildFramesOf(accounts, identity.Guild, chatter.UserUID); });
            return reply({{"ChannelID", chatter.Channel}, {"GuildChannelID", identity.Guild}, {"GuildChatList", kept}});
        }
        case CT_INFO: {
            Json::Array users;
            for (const Chatter* mate : ChannelMates(chatter.ChannelOf(type), type))
                users.push_back(UserJson(mate->User()));
            if (type == CT_NORMAL) {
                for (const ChatUserData& idler : Idlers(chatter.Channel)) users.push_back(UserJson(idler));
            }
            return reply({{"ChannelID", chatter.ChannelOf(type)}, {"ChatUserData", users}});
        }
        case CT_CHANNEL_CHANGE:
        case CT_CHANNEL_ENTER:
            MoveChatter(chatter, type,
                        type == CT_GUILD ? Require(identity.Guild, "the user is in no guild") : wantedChannel());
            return reply({{"ChannelID", chatter.ChannelOf(type)}});
        case CT_CHANNEL_LEAVE: MoveChatter(chatter, type, 0); return reply({});
        case CT_MESSAGE: return Say(server, chatter, identity, type, frame);
        case CT_INFO_UPDATE: {
            // The profile that the others see is the one that the server holds.
            const Json update = ChatFrame(CT_INFO_UPDATE, CT_NORMAL,
                                          {{"UserUID", std::to_string(chatter.UserUID)},
                                           {"UserName", Crypto::ToBase64(chatter.Profile.HeroName)},
                                           {"CharID", chatter.Profile.FavoriteCharID},
                                           {"FrameID", chatter.Profile.FrameID},
                                           {"CostumeID", chatter.Profile.CostumeID}});
            TellChannel(chatter.Channel, CT_NORMAL, update);
            Json guildUpdate = update;
            guildUpdate.Set("ChatType", int(CT_GUILD));
            return TellChannel(chatter.GuildChannel, CT_GUILD, guildUpdate);
        }
        case CT_NOTICE_GACHA:
        case CT_GUILD_NOTICE:
        case CT_NOTICE_GUILD_ENTER:
        case CT_NOTICE_GUILD_LEAVE:
        case CT_NOTICE_GUILD_LEAVE_FORCE:
        case CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION:
            // The server sends these itself once the draw or the guild's change has happened.
            Refuse("a notice comes from the server");
        case CT_INVITE_MATCH: return Invite(server, chatter, identity, frame);
        case CT_PING: return reply({});
        default: Refuse("there is no such command", LocalCode::NoHandler);
    }
}

void ReceiveChatFrame(Server& server, Chatter& chatter, const std::string& text) {
    CWebSocketChatResponseBase head;
    try {
        head = FromJson<CWebSocketChatResponseBase>(text);
        return AnswerChatFrame(server, chatter, head, Json::Parse(text));
    } catch (const Refusal& refusal) {
        head.ReturnCode = refusal.Code;
    } catch (const JsonError&) {
        head.ReturnCode = LocalCode::Invalid;
    }
    chatter.Send(Json::Parse(ToJson(head)));
}

const SocketRoute s_ChatRoute("/Chat", [](Server& server, const std::shared_ptr<HostSocket>& socket) {
    const auto chatter = s_Chatters.emplace_back(std::make_shared<Chatter>());
    chatter->Socket = socket;
    socket->OnMessage = [&server, chatter](const std::string& text) { ReceiveChatFrame(server, *chatter, text); };
    socket->OnClosed = [chatter] {
        MoveChatter(*chatter, CHAT_TYPE::CT_NORMAL, 0);
        MoveChatter(*chatter, CHAT_TYPE::CT_GUILD, 0);
        std::erase(s_Chatters, chatter);
    };
});

}  // namespace

// A report names lines that the server must have heard from the reported user, in the channel reported.
HANDLE(CWebREQ_ChatReport) {
    Require(request.ChatList.size() <= 15, "a report has at most 15 lines");
    Require(request.ChannelType == CHAT_TYPE::CT_NORMAL || request.ChannelType == CHAT_TYPE::CT_GUILD,
            "there is no such channel");
    Require(++account.Get<ChatReportRecord>().Reports <= ReportsPerDay, "no more reports today");
    std::vector<int64_t> charged;
    for (const WSChatData& line : request.ChatList) {
        const auto text = Require(Crypto::FromBase64(line.Chat), "a line is not Base64");
        // The log also holds the guild's notices and the invitations, which no one said as talk: a line goes against
        // its speaker only when the server heard it from them.
        if (ChatServer::WasHeard(line.UserUID, *text)) charged.push_back(line.UserUID);
    }
    // The reporter's own lines ride along with the others' and count against no one.
    for (const int64_t uid : charged) {
        if (Population::Find(uid) || uid == account.UID) continue;
        ++account.All.Of(uid).Get<ChatConductRecord>().Reported;
    }
}

AFTER(CWebREQ_UserInfo) {
    answer.ChatReportDailyCount = int16_t(account.Get<ChatReportRecord>().Reports);
    answer.ChatSanctionList = account.Get<ChatConductRecord>().Sanctions;
}

// The draw has been made and paid for: the rare heroes among those that are new are announced to every channel.
AFTER(CWebREQ_Recruit) {
    std::vector<int> rare;
    for (const WSRewardData& reward : answer.RewardList) {
        for (const WSCharacterData& character : reward.CharList) {
            const auto row = CharacterTables::Instance().GetCharacterTemplet(character.CharID);
            if (row && row->IsRareRecruit()) rare.push_back(character.CharID);
        }
    }
    ChatServer::AnnounceRareDraw(Crypto::FromBase64(account.Info().HeroName).value_or(""), rare);
}

namespace {

/// Silenced for a day from now: what the client shows and the server enforces.
const AccountState s_Silenced("social-silenced", "road", [](Account& account) {
    const DateTime now = ServerClock::Now();
    account.Get<ChatConductRecord>().Sanctions.push_back(
        {now.AddHours(-1).ToString(), now.AddDays(1).ToString(), Crypto::ToBase64("Spam in the public channel")});
});

}  // namespace
