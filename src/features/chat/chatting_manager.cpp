/*
 * Runs the client's side of the chat: it sends the frames, keeps the logs and member lists of the
 * normal and the guild channel, and tells the open chat window to redraw. Requests leave through
 * Send, which drops them until ConnectChatServer has been called. Answers come in through
 * ResponseMessage, which checks the header and hands the text to Dispatch, whose handlers change
 * the state. The channel numbers are set by the server's answers, not by the requests, and 0 means
 * none. The login's answer sets them, replays the guild's history and then asks for the normal
 * member list and, after it, the guild's.
 */
#include "features/chat/chatting_manager.h"

#include "base/json.h"
#include "engine/io/crypto.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/wire/chat_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/system_message.h"
#include "ui/framework/message_box.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/social/chat_popup.h"
#include "ui/social/rare_banner.h"

namespace {

/// The popup on top, when it is of that class.
template <class Window>
Handle<Window> TopPopup() {
    const Handle<CUIWindow> top = CUIManager::Instance().GetCurrentNotiWindow();
    return top && top->IsOpen ? top.As<Window>() : nullptr;
}

/// Joins the bar's queue when the bar is the top popup, and opens it otherwise.
void ShowBroadcast(const std::string& text) {
    if (const auto open = TopPopup<CUISystemMessage>()) return open->AddText(text);
    if (const Handle<CUISystemMessage> bar = CUIManager::Instance().GetUI<CUISystemMessage>()) bar->Open(text, 3);
}

/// The banner shows while the lobby is the screen; a second broadcast joins the queue of the one shown.
void ShowRareDraws(const std::string& name, bool items, const std::vector<int>& ids) {
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIWindow> screen = ui.GetCurrentUsedTopMenuWindow();
    if (!screen || !screen.As<CUILobby>()) return;
    std::vector<CRareLogData> entries;
    for (const int id : ids) entries.push_back({id, name, items});
    if (const auto banner = TopPopup<CUIBroadcastGetRare>()) return banner->AddList(entries);
    if (const auto banner = ui.GetUI<CUIBroadcastGetRare>()) banner->Open(entries);
}

std::string PlayerUID() { return std::to_string(CPlayer::UserUID()); }

int64_t PlayerGuildUID() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    return guild ? guild->m_nGuildUID : 0;
}

bool HasGuild() { return PlayerGuildUID() != 0; }

// The inventory keeps the favourite by UID, while the frames want the character's ID, hence the
// lookup; 0 when there is no such character.
int FavoriteCharacterID() {
    const auto favorite =
        CPlayer::CharacterInventory().GetCharacter(CPlayer::CharacterInventory().FavoriteCharacterUID());
    return favorite ? favorite->ID() : 0;
}

std::string Decoded(std::string_view base64) {
    return base64.empty() ? std::string() : CExtension::DecodeBase64(base64);
}

int64_t ParsedUID(std::string_view text) { return ParseInt64(text).value_or(0); }

/// Whether a notice, a rare draw or the word of a lost connection is the chat's to show, or another popup's.
bool IsChatWindowOnTop() { return bool(TopPopup<CUIChatPopup>()); }

bool IsChatWindowOnGuildTab() {
    // IsOpen fills the handle, so it may be read only behind the `&&`.
    Handle<CUIChatPopup> chat;
    return CUIManager::Instance().IsOpen(chat) && chat->m_eChatChannelTabType == CHATCHANNEL_TAB_TYPE::GUILD;
}

/// What the chat window redraws, while it is open: under another popup too, so that it is never found stale.
void TellChatWindow(void (*what)(CUIChatPopup& chat)) {
    // Handlers call this after changing the state, since `what` is a plain function pointer and
    // cannot carry data along.
    if (Handle<CUIChatPopup> chat; CUIManager::Instance().IsOpen(chat)) what(*chat);
}

template <class Frame>
Frame FromPlayer() {
    Frame frame;
    frame.UserUID = PlayerUID();
    return frame;
}

/// Only once the chat has been connected: a frame before that would start a reconnection that nobody asked for.
template <class Frame>
void Send(const Frame& frame) {
    // A dropped frame is not kept for later, so callers must not count on an answer.
    if (!CChattingManager::Instance().IsChatStarted()) return;
    if (const auto socket = CWebSocketManager::Instance()) socket->Request(frame);
}

CChattingManager::Line MakeLine(CHAT_TYPE type) {
    auto line = MakeShared<CChatLogData>();
    line->LogType = type;
    line->SendTime = Time::UtcNow().ToLocalTime();
    return line;
}

/// A line of the log's own kind, a guild event or an invitation among them: it shows its time and starts a run.
bool IsTalk(const CChatLogData& line, CHAT_TYPE talk) { return line.LogType == talk; }

}  // namespace

// To the server

void CChattingManager::ConnectChatServer() {
    // Set before connecting, because Send drops frames while it is false, the login sent on
    // connection included.
    m_bChatStarted = true;
    if (const auto socket = CWebSocketManager::Instance()) socket->WebScocketConnect([] { Instance().RequestLogin(); });
}

// After a lost connection NormalChannel still holds the last channel, so the player asks for the
// same one; when it is 0, as after InitChat, one is drawn at random.
void CChattingManager::RequestChatLogin() {
    auto frame = FromPlayer<CWebSREQ_ChatLogin>();
    frame.SessionID = CNetwork::Instance()->SessionID();
    if (const int64_t guild = PlayerGuildUID(); guild != 0) frame.GuildUID = std::to_string(guild);
    frame.CharID = FavoriteCharacterID();
    frame.UserName = CExtension::EncodeBase64(CPlayer::HeroName());
    frame.FrameID = CPlayer::SelectedFrameID;
    // From one to five. The socket may open in the middle of a battle, whose draws must not depend on it.
    frame.ChannelID = NormalChannel != 0 ? NormalChannel : Random::Presentation().Range(1, 6);
    Send(frame);
}

// Remembers `onList` in the slot of its channel type and asks for the members; OnUserList runs it
// once the list has come. A second request of the same type before the answer replaces the first
// one's action, even with an empty one. Without a guild the guild's request returns early: the
// action is neither kept nor run.
void CChattingManager::RequestChatInfo(CHAT_TYPE type, Action onList) {
    auto frame = FromPlayer<CWebSREQ_ChatInfo>();
    frame.ChatType = type;
    if (type == CHAT_TYPE::CT_GUILD) {
        const int64_t guild = PlayerGuildUID();
        if (guild == 0) return;
        m_LoadGuildUserListEndAction = std::move(onList);
        frame.ChannelID = guild;
    } else {
        m_LoadUserListEndAction = std::move(onList);
        frame.ChannelID = NormalChannel;
    }
    Send(frame);
}

void CChattingManager::RequestChatEnterChannel(CHAT_TYPE type) {
    auto frame = FromPlayer<CWebSREQ_ChatEnterChannel>();
    frame.ChatType = type;
    frame.ChannelID = type == CHAT_TYPE::CT_GUILD ? PlayerGuildUID() : NormalChannel;
    if (type == CHAT_TYPE::CT_GUILD && frame.ChannelID == 0) return;
    Send(frame);
}

// A known guild channel needs its member list only. Otherwise the channel has to be entered first,
// and the answer to that asks for the list, so both ways end in RequestChatInfo.
void CChattingManager::RequestGuild() {
    if (GuildChannel != 0) return RequestChatInfo(CHAT_TYPE::CT_GUILD);
    RequestChatEnterChannel(CHAT_TYPE::CT_GUILD);
}

// NormalChannel, the log and the list stay as they are until the answer, so a refused change loses
// nothing.
void CChattingManager::RequestChatChangeChannel(int channel) {
    auto frame = FromPlayer<CWebSREQ_ChatChangeChannel>();
    frame.ChannelID = channel;
    Send(frame);
}

void CChattingManager::RequestChatLeaveChannel() { Send(FromPlayer<CWebSREQ_ChatLeaveChannel>()); }

// The sender's profile as both kinds of message carry it. Text stays empty and EmoticonNum 0, and
// the caller fills in one of them.
ChatLogData CChattingManager::OwnLine() const {
    ChatLogData line;
    line.UserUID = CPlayer::UserUID();
    line.FrameID = CPlayer::SelectedFrameID;
    line.UserName = CExtension::EncodeBase64(CPlayer::HeroName());
    line.LeaderCharacterID = FavoriteCharacterID();
    line.CostumeID = CPlayer::CharacterInventory().GetFavoriteCharacterCostumeID();
    return line;
}

// A banned player gets the reason and the period in a message box and nothing is sent. Otherwise
// the text goes out, but no line is added here: lines enter the log through OnMessage.
void CChattingManager::RequestChatMessage(CHAT_TYPE type, const std::string& text) {
    std::optional<WSChatSanctionData> ban;
    if (CPlayer::IsChatSanction(ban)) {
        const auto shown = [](const std::string& date) {
            return CExtension::ParseDateTime(date, true).ToLocalTime().ToString("yy-MM-dd HH:mm");
        };
        CUIMessageBox::OpenMessage(GetML("SYS_CHAT_SANCTION_TITLE"),
                                   GetML("SYS_CHAT_SANCTION_MSG") + "\n" + Decoded(ban->Reason) + "\n" +
                                       shown(ban->StartTime) + " ~ " + shown(ban->EndTime));
        return;
    }
    auto frame = FromPlayer<CWebSREQ_ChatMessgae>();
    frame.ChatType = type;
    frame.ChannelID = type == CHAT_TYPE::CT_NORMAL ? NormalChannel : int(GuildChannel);
    frame.LogData = OwnLine();
    frame.LogData.Text = text;
    Send(frame);
}

void CChattingManager::RequestChatMessageEmoticon(CHAT_TYPE type, int emoticonID) {
    std::optional<WSChatSanctionData> ban;
    // Lets the text path show the ban's message box; it checks the ban again and returns before
    // sending, so the empty text goes nowhere.
    if (CPlayer::IsChatSanction(ban)) return RequestChatMessage(type, {});
    auto frame = FromPlayer<CWebSREQ_ChatMessgae>();
    frame.ChatType = type;
    frame.ChannelID = type == CHAT_TYPE::CT_NORMAL ? NormalChannel : int(GuildChannel);
    frame.LogData = OwnLine();
    frame.LogData.EmoticonNum = emoticonID;
    Send(frame);
}

void CChattingManager::RequestChatGuildNoticeChange(const std::string& notice) {
    // The guild's own notice, which the caller has already changed, is what the members see.
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    // `notice` only tells whether there is something to announce; its text is not what is sent.
    if (notice.empty() || !guild) return;
    auto frame = FromPlayer<CWebSREQ_GuildNotice>();
    frame.NoticeMessage = CExtension::EncodeBase64(guild->m_GuildNoticeStr);
    Send(frame);
}

void CChattingManager::RequestChatInfoUpdate(const std::string& name, int frameID, int characterID, int costumeID) {
    auto frame = FromPlayer<CWebSREQ_ChatInfoUpdate>();
    frame.UserName = name.empty() ? std::string() : CExtension::EncodeBase64(name);
    frame.FrameID = frameID;
    frame.CharID = characterID;
    frame.CostumeID = costumeID;
    Send(frame);
}

// `isItem` picks the one list that is set; the other stays without a value, which keeps items and
// characters apart for the receivers.
void CChattingManager::RequestGachaNotice(bool isItem, const std::vector<int>& ids) {
    auto frame = FromPlayer<CWebSREQ_ChatGachaNotice>();
    frame.UserName = CExtension::EncodeBase64(CPlayer::HeroName());
    (isItem ? frame.ItemIDList : frame.CharIDList) = ids;
    Send(frame);
}

void CChattingManager::RequestChatGuildJoin(const std::string& name, int64_t guildUID, int64_t userUID) {
    auto frame = FromPlayer<CWebSREQ_ChatGuildEnterNotice>();
    frame.GuildUID = std::to_string(guildUID);
    frame.EnterUserUID = std::to_string(userUID);
    frame.EnterUserName = CExtension::EncodeBase64(name);
    Send(frame);
}

// One frame serves both ways out: `force` swaps the command for that of an expulsion, which the
// receivers handle in OnExpelled. `leaveUID` and `name` are the leaving member's, UserName and
// UserUID the sender's.
void CChattingManager::RequestChatGuildLeave(bool force, const std::string& name, int64_t leaveUID, int64_t guildUID) {
    auto frame = FromPlayer<CWebSREQ_ChatGuildLeaveNotice>();
    frame.Command = force ? CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE_FORCE : CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE;
    frame.UserName = CExtension::EncodeBase64(CPlayer::HeroName());
    frame.LeaveUserName = CExtension::EncodeBase64(name);
    frame.LeaveUserUID = std::to_string(leaveUID);
    frame.GuildUID = std::to_string(guildUID);
    Send(frame);
}

void CChattingManager::RequestChatGuildChangePosition(const std::string& name, int64_t userUID,
                                                      GUILD_MEMBER_POSITION position) {
    auto frame = FromPlayer<CWebREQ_ChatGuildChangePosition>();
    frame.GuildUID = std::to_string(PlayerGuildUID());
    frame.TargetUserUID = std::to_string(userUID);
    frame.TargetUserName = CExtension::EncodeBase64(name);
    frame.Position = position;
    Send(frame);
}

// `user` describes the inviter and `invitedUID` the other side, which goes into both UID fields.
// `type` decides whether the receiver files the invitation under the realtime arena or in a chat
// log.
void CChattingManager::RequestInvitePvp(int64_t invitedUID, CHAT_TYPE type, const CPvpRealtimeUserData& user,
                                        const CPvpRoomData& room) {
    auto frame = FromPlayer<CWebSREQ_InviteMatch>();
    frame.ChatType = type;
    frame.WhisperUserUID = std::to_string(invitedUID);
    frame.InviteUserUID = std::to_string(invitedUID);
    frame.MatchUID = std::to_string(room.MatchUID);
    frame.RoomName = CExtension::EncodeBase64(room.RoomName);
    // The room's password stays with the player: the chat server gives the invitee a token of their own instead.
    frame.Password.clear();
    frame.MatchRule = room.MatchRule;
    frame.HeroName = CExtension::EncodeBase64(user.HeroName);
    frame.FavoriteCharID = user.FavoriteCharID;
    frame.FrameID = user.FrameID;
    frame.BattlePower = user.BattlePower;
    Send(frame);
}

void CChattingManager::RequestPing() { Send(CWebSREQ_ChatPing()); }

// The logs

void CChattingManager::AppendLine(std::vector<Line>& log, Line& previous, CHAT_TYPE talk, Line line, bool trimmed) {
    // Refuses a null line and a line already in the log. The search compares the pointers, not the
    // contents, so the same text said twice makes two entries.
    if (!line || std::ranges::find(log, line) != log.end()) return;
    // Trimmed before the new line is added and by one at most, so a full log settles at
    // CHAT_NORMAL_LOG_MAX + 1 lines.
    if (trimmed && std::ssize(log) > CHAT_NORMAL_LOG_MAX) log.erase(log.begin());
    // In a run of lines by one sender within one minute only the last shows its time. User 7
    // writing at 10:15:05 and 10:15:40 hides the time of the first line; a line at 10:16:02 starts
    // anew and 10:15:40 stays shown. System lines and notices skip this block, so they neither
    // become `previous` nor break a run.
    if (IsTalk(*line, talk)) {
        const DateTime was = previous ? previous->SendTime : DateTime();
        const DateTime now = line->SendTime;
        if (previous && previous->UserUID == line->UserUID && was.Day() == now.Day() && was.Hour() == now.Hour() &&
            was.Minute() == now.Minute())
            previous->IsShowTime = false;
        line->IsShowTime = true;
        // `previous` is the caller's member, so the next call for the same log continues from this
        // line. It is copied here, before the move below empties `line`.
        previous = line;
    }
    log.push_back(std::move(line));
}

void CChattingManager::SetChatLogAddData(Line line) {
    AppendLine(m_ChatLogDataList, m_PrevData, CHAT_TYPE::CT_NORMAL, std::move(line), true);
}

// Not trimmed: the guild log grows until a login with history, a CT_GUILD_LOG answer, leaving the
// channel or InitChat clears it.
void CChattingManager::SetGuildChatLogAddData(Line line) {
    AppendLine(m_ChatGuildLogDataList, m_PrevGuildData, CHAT_TYPE::CT_GUILD, std::move(line), false);
}

// The log is recognised by its address, and anything but the normal log counts as the guild's.
// Going through the two adders and not pushing directly keeps the trimming and the check for
// duplicates.
void CChattingManager::AddSystemLine(std::vector<Line>& log, std::string text) {
    auto line = MakeLine(CHAT_TYPE::CT_SYSTEM);
    line->Talk = std::move(text);
    if (&log == &m_ChatLogDataList) return SetChatLogAddData(line);
    SetGuildChatLogAddData(line);
}

std::vector<ChatUserData>& CChattingManager::UsersOf(CHAT_TYPE type) {
    return type == CHAT_TYPE::CT_GUILD ? m_ChatGuildUserDataList : m_ChatUserDataList;
}

// Back to the state before a connection. With m_bChatStarted false again Send stays silent until
// the next ConnectChatServer, and actions still waiting for a list are dropped, so they cannot run
// for a later one.
void CChattingManager::InitChat() {
    m_ChatLogDataList.clear();
    m_ChatUserDataList.clear();
    m_ChatGuildLogDataList.clear();
    m_ChatGuildUserDataList.clear();
    m_PrevData = m_PrevGuildData = nullptr;
    m_LoadUserListEndAction = m_LoadGuildUserListEndAction = nullptr;
    NormalChannel = 0;
    GuildChannel = 0;
    m_1970DateTime = DateTime::UnixEpoch();
    m_bChatStarted = false;
}

void CChattingManager::ChatServerDisconnect() {
    if (!IsChatWindowOnTop()) return;
    AddSystemLine(m_ChatLogDataList, GetML("SYS_DISCONNECTED_SERVER"));
    TellChatWindow([](CUIChatPopup& chat) { chat.RefreshTabChatLogsScrollView(); });
}

void CChattingManager::UpdateGuildChatRedDot(bool on) {
    // False until the first login has replayed the guild's history, so that old lines do not light
    // the dot.
    if (!m_bInitOldGuildChatting) return;
    IsNotiGuildChatting = on;
    CRedDotManager::Instance().UpdateTypeEnable(RED_DOT_TYPE::CHATTING_GUILD);
    CRedDotManager::Instance().UpdateFromType(RED_DOT_TYPE::CHATTING_GUILD);
}

// From the server

bool CChattingManager::ResponseMessage(const std::string& text, int64_t time, bool isShowBroadcast) {
    CDebug::Log(Redacted(text));  // a room password stays out of the log
    // The header alone is read first. A false return means that even this failed; a refused frame
    // or a failing handler still returns true. The handlers take a `time` of 0 as a live frame and
    // any other as the milliseconds of a replayed one.
    CWebSocketChatResponseBase head;
    try {
        head = FromJson<CWebSocketChatResponseBase>(text);
    } catch (const std::exception& error) {
        CDebug::LogWarning(std::string("Error") + error.what());
        return false;
    }
    // A second guard, so that a handler's bad frame costs only itself: during OnLogin's replay the
    // remaining history still goes on.
    try {
        // A default SYSTEM_LOG is the code of a successful answer; a frame with another code is
        // dropped without a word to the player.
        if (head.ReturnCode != SYSTEM_LOG()) return true;
        if (head.Command == CHAT_COMMAND::CT_GUILD_NOTICE) {
            if (!IsChatWindowOnGuildTab()) IsNotiGuildChatting = true;
            UpdateGuildChatRedDot(true);
        }
        Dispatch(head, text, time, isShowBroadcast);
    } catch (const std::exception& error) {
        CDebug::LogWarning(std::string("Error") + error.what());
    }
    return true;
}

void CChattingManager::Dispatch(const CWebSocketChatResponseBase& head, const std::string& text, int64_t time,
                                bool broadcast) {
    using enum CHAT_COMMAND;
    // The cases that need more than the header parse the text again, into the struct of their
    // command.
    switch (head.Command) {
        case CT_LOGIN: return OnLogin(FromJson<CWebSRES_ChatLogin>(text));
        case CT_INFO: return OnUserList(FromJson<CWebSRES_ChatInfo>(text));
        case CT_GUILD_LOG: return OnGuildLog(FromJson<CWebSRES_ChatGuildLog>(text), time);
        case CT_INFO_UPDATE: return OnProfile(FromJson<CWebSRES_ChatInfoUpdate>(text));
        case CT_MESSAGE: return OnMessage(FromJson<CWebSRES_ChatMessage>(text), time);
        case CT_CHANNEL_CHANGE: {
            NormalChannel = FromJson<CWebSRES_ChangeChannel>(text).ChannelID;
            // Cleared before the system line is added, which is thus the first line of the new
            // channel's log.
            m_ChatLogDataList.clear();
            m_ChatUserDataList.clear();
            AddSystemLine(m_ChatLogDataList, GetML("SYS_CHAT_ENTERCHANNEL", NormalChannel));
            TellChatWindow([](CUIChatPopup& chat) {
                chat.SetChannelInfo();
                chat.RefreshTabChatLogsScrollView();
            });
            return RequestChatInfo(CHAT_TYPE::CT_NORMAL);
        }
        case CT_CHANNEL_ENTER: {
            const auto frame = FromJson<CWebSRES_ChatEnterChannel>(text);
            if (frame.ChatType == CHAT_TYPE::CT_NORMAL) {
                NormalChannel = int(frame.ChannelID);
                return;
            }
            if (frame.ChatType != CHAT_TYPE::CT_GUILD) return;
            GuildChannel = frame.ChannelID;
            if (GuildChannel != 0) AddSystemLine(m_ChatGuildLogDataList, GetML("SYS_GUILD_CHAT_ENTERCHANNEL"));
            return RequestChatInfo(CHAT_TYPE::CT_GUILD);
        }
        case CT_CHANNEL_LEAVE:
            if (head.ChatType != CHAT_TYPE::CT_GUILD) return;
            m_ChatGuildLogDataList.clear();
            m_ChatGuildUserDataList.clear();
            m_PrevGuildData = nullptr;
            GuildChannel = 0;
            return;
        case CT_CHANNEL_ENTER_USER: return OnEnterUser(FromJson<CWebSRES_ChatEnterUser>(text));
        case CT_CHANNEL_LEAVE_USER: return OnLeaveUser(FromJson<CWebSRES_ChatLeaveUser>(text));
        case CT_GUILD_NOTICE: {
            auto line = MakeLine(CHAT_TYPE::CT_GUILD);
            line->ChatCommand = CT_GUILD_NOTICE;
            line->Talk = Decoded(FromJson<CWebSRES_GuildNotice>(text).NoticeMessage);
            return AddGuildEvent(line);
        }
        case CT_NOTICE_GACHA: return OnGachaNotice(FromJson<CWebSRES_ChatGachaNotice>(text), broadcast);
        case CT_NOTICE_GUILD_ENTER: {
            auto line = MakeLine(CHAT_TYPE::CT_GUILD);
            line->ChatCommand = CT_NOTICE_GUILD_ENTER;
            line->UserName = Decoded(FromJson<CWebSRES_ChatGuildEnterNotice>(text).EnterUserName);
            return AddGuildEvent(line);
        }
        case CT_NOTICE_GUILD_LEAVE: {
            auto line = MakeLine(CHAT_TYPE::CT_GUILD);
            line->ChatCommand = CT_NOTICE_GUILD_LEAVE;
            line->UserName = Decoded(FromJson<CWebSRES_ChatGuildLeaveNotice>(text).LeaveUserName);
            return AddGuildEvent(line);
        }
        // Kept apart from a voluntary leave, because the expelled member may be the player.
        case CT_NOTICE_GUILD_LEAVE_FORCE: return OnExpelled(FromJson<CWebSRES_ChatGuildLeaveNotice>(text));
        case CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION: {
            const auto frame = FromJson<CWebRES_ChatGuildChangePosition>(text);
            auto line = MakeLine(CHAT_TYPE::CT_GUILD);
            line->ChatCommand = CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION;
            line->UserName = Decoded(frame.TargetUserName);
            line->UserUID = ParsedUID(frame.TargetUserUID);
            line->ChangePosition = frame.Position;
            return AddGuildEvent(line);
        }
        case CT_INVITE_MATCH: return OnInvite(FromJson<CWebSRES_InviteMatch>(text));
        default: return;  // the keep-alive and commands that the client does not handle
    }
}

void CChattingManager::OnLogin(const CWebSRES_ChatLogin& frame) {
    NormalChannel = frame.ChannelID;
    GuildChannel = frame.GuildChannelID;
    // Without history from the server the log the client already has is kept.
    if (!frame.GuildChatList.empty()) {
        m_ChatGuildLogDataList.clear();
        m_PrevGuildData = nullptr;
        // Last to first, each through ResponseMessage with its own time; `false` keeps old rare
        // draws from opening the banner again.
        for (auto entry = frame.GuildChatList.rbegin(); entry != frame.GuildChatList.rend(); ++entry)
            ResponseMessage(entry->Message, entry->Time, false);
    }
    // Opened after the replay and followed at once by a reset, so the replayed lines leave no red
    // dot, on a later login either.
    m_bInitOldGuildChatting = true;
    UpdateGuildChatRedDot(false);

    AddSystemLine(m_ChatLogDataList, GetML("SYS_CHAT_ENTERCHANNEL", NormalChannel));
    // After the replay, so that the guild's line stands below the history and is not cleared with
    // the old log.
    if (GuildChannel != 0) AddSystemLine(m_ChatGuildLogDataList, GetML("SYS_GUILD_CHAT_ENTERCHANNEL"));
    // The guild's request waits for the normal list: OnUserList runs the action when that has
    // come. A player without a guild gets an empty action.
    RequestChatInfo(CHAT_TYPE::CT_NORMAL, HasGuild() ? Action([] { Instance().RequestGuild(); }) : Action());
}

void CChattingManager::OnUserList(const CWebSRES_ChatInfo& frame) {
    const bool guild = frame.ChatType == CHAT_TYPE::CT_GUILD;
    auto& users = UsersOf(guild ? CHAT_TYPE::CT_GUILD : CHAT_TYPE::CT_NORMAL);
    users = frame.ChatUserData.value_or(std::vector<ChatUserData>());
    for (ChatUserData& user : users) user.UserName = Decoded(user.UserName);
    // Makes sure that the list holds the player. The entry is added after the decoding loop,
    // because HeroName is plain text already.
    if (std::ranges::find(users, CPlayer::UserUID(), &ChatUserData::UserUID) == users.end())
        users.push_back(
            {.UserUID = CPlayer::UserUID(), .UserName = CPlayer::HeroName(), .CharID = FavoriteCharacterID()});

    Action& remembered = guild ? m_LoadGuildUserListEndAction : m_LoadUserListEndAction;
    // Emptied before it is run: the action may send a new request that fills the slot again, and
    // clearing afterwards would lose that one.
    if (const Action onList = std::exchange(remembered, nullptr)) onList();
    if (!guild) TellChatWindow([](CUIChatPopup& chat) { chat.SetCommonUserList(true); });
}

void CChattingManager::OnGuildLog(const CWebSRES_ChatGuildLog& frame, int64_t time) {
    m_ChatGuildLogDataList.clear();
    m_PrevGuildData = nullptr;
    for (const ChatGuildLogData& entry : frame.GuildLogDataList) {
        auto line = MakeLine(CHAT_TYPE::CT_GUILD);
        line->UserUID = entry.UserUID;
        line->UserName = Decoded(entry.UserName);
        line->FavoriteCharacterID = entry.LeaderCharacterID;
        line->Talk = entry.Text;
        line->EmoticonNum = entry.EmoticonNum;
        line->SendTime = time != 0 ? ReplayTime(time) : entry.Time;
        SetGuildChatLogAddData(line);
    }
}

void CChattingManager::OnProfile(const CWebSRES_ChatInfoUpdate& frame) {
    const int64_t uid = ParsedUID(frame.UserUID);
    const std::string name = Decoded(frame.UserName);
    bool changed = !name.empty();
    for (auto* users : {&m_ChatGuildUserDataList, &m_ChatUserDataList}) {
        for (ChatUserData& user : *users) {
            if (user.UserUID != uid) continue;
            if (!name.empty()) user.UserName = name;
            if (frame.CharID != 0 && frame.CharID != user.CharID) changed = true, user.CharID = frame.CharID;
            if (frame.FrameID != 0 && frame.FrameID != user.FrameID) changed = true, user.FrameID = frame.FrameID;
            // Unlike the character and the frame, a costume of 0 is taken over too.
            if (frame.CostumeID != user.CostumeID) changed = true;
            user.CostumeID = frame.CostumeID;
        }
    }
    if (changed) TellChatWindow([](CUIChatPopup& chat) { chat.RefreshUserList(); });
}

void CChattingManager::OnMessage(const CWebSRES_ChatMessage& frame, int64_t time) {
    const auto build = [&](CHAT_TYPE type) {
        auto line = MakeLine(type);
        line->UserUID = frame.LogData.UserUID;
        line->FavoriteCharacterID = frame.LogData.LeaderCharacterID;
        line->UserName = Decoded(frame.LogData.UserName);
        line->EmoticonNum = frame.LogData.EmoticonNum;
        line->Talk = frame.LogData.Text;
        line->FrameID = frame.LogData.FrameID;
        return line;
    };
    switch (frame.ChatType) {
        case CHAT_TYPE::CT_NORMAL:
            SetChatLogAddData(build(CHAT_TYPE::CT_NORMAL));
            return TellChatWindow([](CUIChatPopup& chat) { chat.RefreshTabChatLogsScrollView(); });
        case CHAT_TYPE::CT_GUILD: {
            auto line = build(CHAT_TYPE::CT_GUILD);
            if (time != 0) line->SendTime = ReplayTime(time).ToLocalTime();
            SetGuildChatLogAddData(line);
            TellChatWindow([](CUIChatPopup& chat) { chat.RefreshGuildChatLogsScrollView(); });
            // The player's own lines can come back from the server too and must not light the dot.
            if (line->UserUID != CPlayer::UserUID()) UpdateGuildChatRedDot(true);
            return;
        }
        case CHAT_TYPE::CT_SYSTEM:
            AddSystemLine(m_ChatLogDataList, frame.LogData.Text);
            AddSystemLine(m_ChatGuildLogDataList, frame.LogData.Text);
            return TellChatWindow([](CUIChatPopup& chat) { chat.RefreshTabChatLogsScrollView(); });
        case CHAT_TYPE::CT_NOTICE:
            // With the chat on top the notice goes into both logs, a line object for each;
            // otherwise it runs in the bar and is not logged.
            if (IsChatWindowOnTop()) {
                for (auto* log : {&m_ChatLogDataList, &m_ChatGuildLogDataList}) {
                    auto line = MakeLine(CHAT_TYPE::CT_NOTICE);
                    line->Talk = frame.LogData.Text;
                    log == &m_ChatLogDataList ? SetChatLogAddData(line) : SetGuildChatLogAddData(line);
                }
                return TellChatWindow([](CUIChatPopup& chat) { chat.RefreshTabChatLogsScrollView(); });
            }
            return ShowBroadcast(frame.LogData.Text);
        default: return;
    }
}

void CChattingManager::OnEnterUser(const CWebSRES_ChatEnterUser& frame) {
    // A name that is not Base64 spoils the whole frame.
    ChatUserData user = frame.UserData;
    // Tested before the list is touched. The exception ends in ResponseMessage, which logs it, and
    // the member list stays as it was.
    if (!user.UserName.empty() && !Crypto::FromBase64(user.UserName))
        throw std::invalid_argument("the name is no Base64");
    user.UserName = Decoded(user.UserName);
    auto& users = UsersOf(frame.ChatType);
    // A user already listed is updated in place, so that entering twice makes no second entry.
    if (const auto known = std::ranges::find(users, user.UserUID, &ChatUserData::UserUID); known != users.end()) {
        known->UserName = user.UserName;
        known->CharID = user.CharID;
    } else {
        users.push_back(user);
    }
    // The unary plus turns the lambdas into plain function pointers, which gives both branches one
    // type and fits TellChatWindow.
    TellChatWindow(frame.ChatType == CHAT_TYPE::CT_GUILD ? +[](CUIChatPopup& chat) { chat.SetGuildUserList(true); }
                                                         : +[](CUIChatPopup& chat) { chat.SetCommonUserList(true); });
}

void CChattingManager::OnLeaveUser(const CWebSRES_ChatLeaveUser& frame) {
    auto& users = UsersOf(frame.ChatType);
    if (const auto found = std::ranges::find(users, frame.UserUID, &ChatUserData::UserUID); found != users.end())
        users.erase(found);
    TellChatWindow(frame.ChatType == CHAT_TYPE::CT_GUILD ? +[](CUIChatPopup& chat) { chat.SetGuildUserList(true); }
                                                         : +[](CUIChatPopup& chat) { chat.SetCommonUserList(true); });
}

void CChattingManager::AddGuildEvent(Line line) {
    SetGuildChatLogAddData(std::move(line));
    TellChatWindow([](CUIChatPopup& chat) { chat.RefreshGuildChatLogsScrollView(); });
}

void CChattingManager::OnExpelled(const CWebSRES_ChatGuildLeaveNotice& frame) {
    auto line = MakeLine(CHAT_TYPE::CT_GUILD);
    line->ChatCommand = CHAT_COMMAND::CT_NOTICE_GUILD_LEAVE_FORCE;
    line->UserName = Decoded(frame.LeaveUserName);
    line->UserUID = ParsedUID(frame.LeaveUserUID);
    // The player's own expulsion clears the guild's data instead of logging a line. Without a
    // guild, or for another member, it is an ordinary event.
    if (line->UserUID == CPlayer::UserUID() && HasGuild()) {
        CPlayer::Guild().RemoveAll();
        if (Handle<CUIChatPopup> chat; CUIManager::Instance().IsOpen(chat)) {
            chat->CloseUI();
            CUIMessageBox::NotifyMessage(GetML("SYS_GUILD_FORCE_LEAVE_MES"));
        }
        return;
    }
    AddGuildEvent(line);
}

void CChattingManager::OnGachaNotice(const CWebSRES_ChatGachaNotice& frame, bool broadcast) {
    // An empty item list counts as none, and the characters are taken then.
    const bool items = frame.ItemIDList && !frame.ItemIDList->empty();
    const std::vector<int> ids = (items ? frame.ItemIDList : frame.CharIDList).value_or(std::vector<int>());
    const std::string name = Decoded(frame.UserName);
    // One line for each draw: items 11 and 12 make two system lines with the same name, the ids in
    // ItemID and no text set.
    for (const int id : ids) {
        auto line = MakeLine(CHAT_TYPE::CT_SYSTEM);
        line->UserName = name;
        (items ? line->ItemID : line->CharID) = id;
        frame.ChatType == CHAT_TYPE::CT_GUILD ? SetGuildChatLogAddData(line) : SetChatLogAddData(line);
    }
    // With the chat on top the lines are enough; the banner is for the other case, and only for
    // live frames with at least one id.
    if (IsChatWindowOnTop()) return TellChatWindow([](CUIChatPopup& chat) { chat.RefreshChatLogsScrollView(); });
    if (broadcast && !ids.empty()) ShowRareDraws(name, items, ids);
}

void CChattingManager::OnInvite(const CWebSRES_InviteMatch& frame) {
    auto line = MakeLine(frame.ChatType);
    line->ChatCommand = CHAT_COMMAND::CT_INVITE_MATCH;
    line->UserUID = ParsedUID(frame.UserUID);
    line->FavoriteCharacterID = frame.FavoriteCharID;
    line->UserName = Decoded(frame.HeroName);
    line->FrameID = frame.FrameID;
    line->BattlePower = frame.BattlePower;
    line->MatchUID = ParsedUID(frame.MatchUID);
    line->RoomName = Decoded(frame.RoomName);
    line->Password = frame.Password;
    line->MatchRule = frame.MatchRule;
    line->Talk = GetML("SYS_FRIENDSHIP_ARENA_ROOM_INVATE_CHAT_MES", line->RoomName);

    const bool own = line->UserUID == CPlayer::UserUID();
    switch (frame.ChatType) {
        // A whisper is kept with the realtime room's invitations and touches neither chat log.
        case CHAT_TYPE::CT_WHISPER: return CPVPRealTimeManager::PRMInstance().PvpRealtimeRoom().AddInvitedRoomLog(line);
        case CHAT_TYPE::CT_GUILD:
            // The inviter's own invitation may come back on the channel and is not logged.
            if (own) return;
            SetGuildChatLogAddData(line);
            TellChatWindow([](CUIChatPopup& chat) { chat.RefreshGuildChatLogsScrollView(); });
            return UpdateGuildChatRedDot(true);
        case CHAT_TYPE::CT_NORMAL:
            if (own) return;
            SetChatLogAddData(line);
            return TellChatWindow([](CUIChatPopup& chat) { chat.RefreshTabChatLogsScrollView(); });
        default: return;
    }
}
