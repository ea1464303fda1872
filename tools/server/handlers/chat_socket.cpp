// The chat server. It keeps no history: a frame goes to whoever is in the channel.

#include "net/web_socket_manager.h"
#include "server/handler.h"
#include "server/server.h"

namespace {

struct Chatter {
    std::weak_ptr<HostSocket> Socket;
    std::string SessionID;
    int64_t UserUID = 0;  ///< 0 until it has logged in.
    WSUserProfileData Profile;
    int64_t Channel = 0;
    int64_t GuildChannel = 0;  ///< The guild's UID, or 0.

    int64_t ChannelOf(CHAT_TYPE type) const { return type == CHAT_TYPE::CT_GUILD ? GuildChannel : Channel; }

    void Send(const Json& frame) const {
        if (const auto socket = Socket.lock()) socket->Send(frame.ToString());
    }

    Json UserData() const {
        return Json::Object{{"UserUID", UserUID},
                            {"UserName", Profile.HeroName},
                            {"CharID", Profile.FavoriteCharID},
                            {"FrameID", Profile.FrameID},
                            {"CostumeID", Profile.CostumeID}};
    }
};

std::vector<std::shared_ptr<Chatter>> s_Chatters;

Json ChatFrame(CHAT_COMMAND command, CHAT_TYPE type, Json::Object members = {}) {
    Json frame(std::move(members));
    frame.Set("Command", int(command));
    frame.Set("ReturnCode", 0);
    frame.Set("ChatType", int(type));
    return frame;
}

std::vector<const Chatter*> ChannelMates(const Chatter& chatter, CHAT_TYPE type) {
    std::vector<const Chatter*> mates;
    for (const auto& other : s_Chatters) {
        if (chatter.ChannelOf(type) != 0 && other->ChannelOf(type) == chatter.ChannelOf(type)) mates.push_back(&*other);
    }
    return mates;
}

void TellChannel(const Chatter& sender, CHAT_TYPE type, const Json& frame) {
    for (const Chatter* mate : ChannelMates(sender, type)) mate->Send(frame);
}

/// Channel 0 is none. Those in the old channel and in the new one hear of it.
void MoveChatter(Chatter& chatter, CHAT_TYPE type, int64_t channel) {
    const auto tellOthers = [&](CHAT_COMMAND command, Json::Object members) {
        for (const Chatter* mate : ChannelMates(chatter, type)) {
            if (mate != &chatter) mate->Send(ChatFrame(command, type, members));
        }
    };

    if (channel == chatter.ChannelOf(type)) return;
    tellOthers(CHAT_COMMAND::CT_CHANNEL_LEAVE_USER, {{"UserUID", chatter.UserUID}});
    (type == CHAT_TYPE::CT_GUILD ? chatter.GuildChannel : chatter.Channel) = channel;
    tellOthers(CHAT_COMMAND::CT_CHANNEL_ENTER_USER, {{"UserData", chatter.UserData()}});
}

/// Who the sender is, and in which guild, comes from the session and never from the frame. Gives the guild's UID.
int64_t IdentifyChatter(Server& server, Chatter& chatter) {
    int64_t guild = 0;
    server.Transact([&](Accounts& accounts) {
        Account& account = accounts.OfSession(chatter.SessionID);
        chatter.UserUID = account.UID;
        chatter.Profile = account.Profile();
        guild = account.Get<ProfileRecord>().GuildUID;
    });
    return guild;
}

void AnswerChatFrame(Server& server, Chatter& chatter, const CWebSocketChatResponseBase& head, const Json& frame) {
    using enum CHAT_COMMAND;
    using enum CHAT_TYPE;

    if (head.Command == CT_LOGIN) chatter.SessionID = frame["SessionID"].AsString();
    const int64_t guild = IdentifyChatter(server, chatter);
    const CHAT_TYPE type = head.ChatType == CT_GUILD ? CT_GUILD : CT_NORMAL;
    const auto wantedChannel = [&] { return std::max<int64_t>(1, frame["ChannelID"].AsInt64()); };
    const auto reply = [&](Json::Object members) { chatter.Send(ChatFrame(head.Command, type, std::move(members))); };
    const auto passedOn = [&](CHAT_TYPE as) {
        Json copy = ChatFrame(head.Command, as, frame.AsObject());
        copy.Set("UserUID", chatter.Profile.UserUID);
        return copy;
    };

    switch (head.Command) {
        case CT_LOGIN:
            MoveChatter(chatter, CT_NORMAL, wantedChannel());
            MoveChatter(chatter, CT_GUILD, guild);
            return reply({{"ChannelID", chatter.Channel}, {"GuildChannelID", guild}, {"GuildChatList", Json::Array()}});
        case CT_INFO: {
            Json::Array users;
            for (const Chatter* mate : ChannelMates(chatter, type)) users.push_back(mate->UserData());
            return reply({{"ChannelID", chatter.ChannelOf(type)}, {"ChatUserData", users}});
        }
        case CT_CHANNEL_CHANGE:
        case CT_CHANNEL_ENTER:
            MoveChatter(chatter, type, type == CT_GUILD ? Require(guild, "the user is in no guild") : wantedChannel());
            return reply({{"ChannelID", chatter.ChannelOf(type)}});
        case CT_CHANNEL_LEAVE: MoveChatter(chatter, type, 0); return reply({});
        case CT_MESSAGE: {
            Require(type == CT_NORMAL || guild == chatter.GuildChannel, "the user has left the guild");
            Json line = frame["LogData"];
            line.Set("UserUID", chatter.UserUID);
            line.Set("UserName", chatter.Profile.HeroName);
            return TellChannel(
                chatter, type,
                ChatFrame(CT_MESSAGE, type, {{"ChannelID", chatter.ChannelOf(type)}, {"LogData", line}}));
        }
        case CT_INFO_UPDATE:
            TellChannel(chatter, CT_NORMAL, passedOn(CT_NORMAL));
            return TellChannel(chatter, CT_GUILD, passedOn(CT_GUILD));
        case CT_NOTICE_GACHA: return TellChannel(chatter, CT_NORMAL, passedOn(CT_NORMAL));
        case CT_GUILD_NOTICE:
        case CT_NOTICE_GUILD_ENTER:
        case CT_NOTICE_GUILD_LEAVE:
        case CT_NOTICE_GUILD_LEAVE_FORCE:
        case CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION: return TellChannel(chatter, CT_GUILD, passedOn(CT_GUILD));
        case CT_INVITE_MATCH:
            if (head.ChatType != CT_WHISPER) return TellChannel(chatter, type, passedOn(type));
            for (const auto& other : s_Chatters) {
                if (other->Profile.UserUID == frame["WhisperUserUID"].AsString()) other->Send(passedOn(CT_WHISPER));
            }
            return;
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
