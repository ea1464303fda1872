/*
 * Checks which friends an invite list offers, what the chat channel popup answers, how often the
 * guild tab asks for members and when an invitation reaches the chat server. The fixtures build on
 * each other: the first needs the UI alone, the next adds a scripted service and a guild, and the
 * last adds a loopback chat server that stores the frames it reads. Guild, chat and realtime state
 * sits in singletons, so the destructors undo it.
 */
#include <mutex>

#include "engine/scene/node.h"
#include "features/chat/chatting_manager.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "net/web_socket_manager.h"
#include "player/player.h"
#include "support/loopback_peer.h"
#include "support/network_test.h"
#include "ui/controls/button.h"
#include "ui/pvp/pvp_invite.h"
#include "ui/ui_test.h"

namespace {

class FriendlyInviteWindowsTest : public UITest {};

Shared<CFriendData> FriendSeen(int64_t uid, double minutesAgo) {
    auto entry = MakeShared<CFriendData>();
    entry->FriendUID = uid;
    entry->FriendName = "Friend " + std::to_string(uid);
    entry->LastConnectTimeSpan = TimeSpan::FromMinutes(minutesAgo);
    return entry;
}

}  // namespace

// Only those seen less than five minutes ago are offered.
TEST_F(FriendlyInviteWindowsTest, OnlyUsersSeenInTheLastFiveMinutesAreListed) {
    // The ages bracket the limit: 0 and 4 minutes pass, while exactly 5 is already too old. A
    // negative age and a null entry are dropped as well.
    const auto rows = CUIPvpFriendlyInvitePopup::FriendRows(
        {FriendSeen(1, 0), FriendSeen(2, 4), FriendSeen(3, 5), FriendSeen(4, 90), FriendSeen(5, -1), nullptr});
    // This has to stop the test on failure, because the lines below index the first two rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].UserUID, 1);
    EXPECT_EQ(rows[1].UserUID, 2);
    EXPECT_EQ(rows[1].InviteType, UI_MATCH_INVITE_TYPE::FRIEND);
    EXPECT_FALSE(rows[1].IsInvited);
}

// A player without a guild can only choose the public chat; closing the popup answers that nothing is to be sent.
TEST_F(FriendlyInviteWindowsTest, TheChannelPopupAnswersItsChoiceOrNothing) {
    CPlayer::Guild().m_MyGuildInfo = nullptr;
    const Handle<CUIPvpInviteMessagePopup> popup = Ui().GetUI<CUIPvpInviteMessagePopup>();
    auto result = popup->Open();
    Step(3);
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpInviteMessagePopup/Guild")->GetComponent<CUIButton>()->Interactable());
    // The handler is called directly, past the disabled button. It must choose nothing, or the
    // answer after Close would not be CT_INVALID.
    popup->OnClickSendGuild();
    Play({"tap CUIPvpInviteMessagePopup/Close"});
    Step(30);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, CHAT_TYPE::CT_INVALID);

    result = Ui().GetUI<CUIPvpInviteMessagePopup>()->Open();
    Step(3);
    Play({"tap CUIPvpInviteMessagePopup/Normal"});
    Step(30);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, CHAT_TYPE::CT_NORMAL);
}

namespace {

/// The invite list's requests, answered by a service of its own.
class FriendlyInviteListTest : public UITest {
protected:
    FriendlyInviteListTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer("friend/info", "{}");
        Service.Answer("guild/memberList", R"({"MemberList":[]})");
        auto guild = MakeShared<CGuildInfo>(WSGuildInfo{});
        guild->m_nGuildUID = 7;
        CPlayer::Guild().m_MyGuildInfo = guild;
    }
    // The guild belongs to the player singleton, which outlives the fixture.
    ~FriendlyInviteListTest() override { CPlayer::Guild().m_MyGuildInfo = nullptr; }
    ScriptedService Service;
};

}  // namespace

// The guild tab asks for the guild's members alone, and not again within ten seconds.
TEST_F(FriendlyInviteListTest, TheGuildTabAsksForTheMemberListOnce) {
    const Handle<CUIPvpFriendlyInvitePopup> popup = Ui().GetUI<CUIPvpFriendlyInvitePopup>();
    popup->Open();
    Play({"seconds 0.5"});
    popup->OnClickTab(int(UI_MATCH_INVITE_TYPE::GUILD));
    Play({"seconds 0.5"});
    // Leaving for the friend tab makes the next click a real return to the guild tab. About one
    // second has passed by the last check, well within the ten.
    popup->OnClickTab(int(UI_MATCH_INVITE_TYPE::FRIEND));
    popup->OnClickTab(int(UI_MATCH_INVITE_TYPE::GUILD));
    Play({"seconds 0.5"});
    const auto paths = Service.Paths();
    EXPECT_EQ(std::ranges::count(paths, std::string("guild/memberList")), 1);
    EXPECT_EQ(std::ranges::count(paths, std::string("guild/info")), 0);
    popup->CloseUI();
}

namespace {

/// The invite list over a chat server that keeps every frame it is sent.
class FriendlyInviteChatTest : public FriendlyInviteListTest {
protected:
    // The server's address must be set before the chat connects. Waiting for the first frame makes
    // sure that later counts are taken over a live connection.
    FriendlyInviteChatTest() {
        Service.Answer("etc/ping", "{}");
        CProjectSetting::CurrentServerData()->ChatServer = ChatServer.Url("ws");
        CChattingManager::ResetInstance();
        CChattingManager::Instance().ConnectChatServer();
        EXPECT_TRUE(StepUntilReally([&] { return !Commands().empty(); })) << "the chat logs in";
        CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
        realtime.MyMatchUserUID = 41;
        WSPvpRealtimeUserData me;
        me.MatchUserUID = me.UserUID = 41;
        realtime.SetUserDataList({me});
        realtime.PvpRealtimeRoom().CurrentRoomData = MakeShared<CPvpRoomData>();
    }
    // The socket is closed in this body because members are destroyed after it, so the chat server
    // and its frame store still exist.
    ~FriendlyInviteChatTest() override {
        CWebSocketManager::Instance()->Disconnect();
        CChattingManager::ResetInstance();
        CPVPRealTimeManager::PRMInstance().Release();
    }

    /// The commands of the frames that reached the chat server.
    std::vector<int64_t> Commands() {
        const std::scoped_lock lock(FramesLock);
        std::vector<int64_t> commands;
        for (const auto& frame : Frames) commands.push_back(Json::Parse(frame)["Command"].AsInt64());
        return commands;
    }

    // The lock and the frames are declared before ChatServer, whose handler uses both: they are
    // built before it and destroyed after it.
    std::mutex FramesLock;
    std::vector<std::string> Frames;
    LoopbackPeer ChatServer{[this](PeerConnection& client) {
        if (!client.AcceptWebSocket()) return;
        while (const auto frame = client.ReadFrame()) {
            // The lock is taken after the blocking read and for one frame at a time, so Commands()
            // is not held up while the peer waits.
            const std::scoped_lock lock(FramesLock);
            Frames.push_back(*frame);
        }
    }};
};

}  // namespace

// An invitation needs a room that the match server knows: before it has a match, the invite button sends nothing.
TEST_F(FriendlyInviteChatTest, AnInvitationGoesOnlyFromARoomWithAMatch) {
    const Handle<CUIPvpFriendlyInvitePopup> popup = Ui().GetUI<CUIPvpFriendlyInvitePopup>();
    const SInviteUserData friendRow{.UserUID = 77, .UserName = "Oska"};
    // The half second that follows gives a wrongly sent frame time to arrive; a count of zero
    // taken at once would prove little.
    popup->OnClickInvite(friendRow);
    Play({"seconds 0.5"});
    EXPECT_EQ(std::ranges::count(Commands(), int64_t(CHAT_COMMAND::CT_INVITE_MATCH)), 0);

    // Setting the match is the one change between the two clicks, so the invitation that follows
    // is due to it.
    CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().SetMatch(900);
    popup->OnClickInvite(friendRow);
    EXPECT_TRUE(StepUntilReally([&] {
        return std::ranges::count(Commands(), int64_t(CHAT_COMMAND::CT_INVITE_MATCH)) == 1;
    })) << testing::PrintToString(Commands());
}
