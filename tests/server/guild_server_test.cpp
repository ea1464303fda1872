/*
 * Checks that the server itself enforces guild ranks, joining, founding, settings and raid
 * results, whatever the client sends. A test puts the account into a prepared state, sends
 * requests over the ordinary connection, and reads the guild back to see what changed. Chat tests
 * add `GuildChatPeer` connections, which log in with a session id and so keep listening for one
 * account while the client signs in as another. Refused requests are bracketed by two readings of
 * `Ranks` or of the guild's settings, since a refusal must leave no trace. The raid tests use a
 * fixture of their own that also loads the raid and picks a deck and a boss.
 */
#include "data/guild/guild_tables.h"
#include "engine/io/crypto.h"
#include "features/chat/chat_frames.h"
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/conversions.h"
#include "net/project_setting.h"
#include "player/attendance.h"
#include "player/characters/character_inventory.h"
#include "server/server_test.h"
#include "support/network_test.h"

#include <algorithm>
#include <deque>

namespace {

using enum GUILD_MEMBER_POSITION;

class GuildRankServerTest : public ServerTest {
protected:
    void Begin(const std::string& state) {
        // The state is set before the account is loaded, and the guild fetched afterwards fills
        // what `Mine` and `FirstOf` read. In a state without a guild the request still succeeds
        // and `Mine` stays empty.
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    }

    Shared<CGuildInfo> Mine() const { return CPlayer::Guild().m_MyGuildInfo; }

    /// The members' positions as the server now has them, by user id.
    std::vector<std::pair<int64_t, GUILD_MEMBER_POSITION>> Ranks() {
        const auto sent = Send(CWebREQ_GuildMemberList());
        std::vector<std::pair<int64_t, GUILD_MEMBER_POSITION>> ranks;
        if (!sent.IsSucceeded()) return ranks;
        for (const auto& member : sent->MemberList) ranks.emplace_back(member.UserUID, member.MemberPosition);
        // Sorting by user id makes two readings comparable with `==` whatever order the server
        // lists the members in. A failed request gives an empty list.
        std::ranges::sort(ranks);
        return ranks;
    }

    int64_t FirstOf(GUILD_MEMBER_POSITION position) const {
        // Searches the client's copy of the member list without asking the server, so it is as
        // fresh as the last guild answer. The player is skipped, so a master looking for `MASTER`
        // gets 0, the same answer as when nobody holds the position.
        for (const auto& member : Mine()->m_MyGuildMemberList)
            if (member->MemberPosition == position && !member->IsMe()) return member->UserUID;
        return 0;
    }

    /// Sends a request that the server must refuse, and answers the message that the client then shows.
    template <class R>
    void ExpectRefused(R request, const std::string& what) {
        // `Request` starts the exchange without judging it, and the loop then runs until an answer
        // is there, because failure is the expected outcome here.
        const auto sent = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return sent.IsDone(); })) << what;
        EXPECT_FALSE(sent.IsSucceeded()) << what;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 0.5);
        // Prompts are pressed away so that they do not stand in front of the next request; the
        // short wait before this tolerates a refusal that shows none.
        Screen->PressAll(true);
        TakeError("");
    }

    template <class R>
    static R Aimed(int64_t uid) {
        // Works for any request that carries its target as text in `UserUID`, which spares the
        // tests a block of lines for each kind.
        R request;
        request.UserUID = std::to_string(uid);
        return request;
    }
};

/// A connection to the chat server, logged in with a session.
class GuildChatPeer {
public:
    // The constructor returns once the login is answered or the wait has run out; in the latter
    // case `Welcome` is empty. The message callback holds `this`, so a peer must stay where it was
    // built and not be copied or moved.
    explicit GuildChatPeer(const std::string& session)
        : m_Socket({.Url = CProjectSetting::CHAT_SERVER_URL(),
                    .OnMessage = [this](const std::string& text) { m_Frames.push_back(Json::Parse(text)); }}) {
        Send(CHAT_COMMAND::CT_LOGIN, {{"SessionID", session}, {"ChannelID", 4}});
        Welcome = Next(CHAT_COMMAND::CT_LOGIN);
    }

    void Send(CHAT_COMMAND command, Json::Object members) {
        // `members` is a copy, so adding the command leaves the caller's object alone.
        members.emplace_back("Command", int(command));
        m_Socket.Send(Json(members).ToString());
    }

    /// The next frame of that command; those before it go.
    Json Next(CHAT_COMMAND command) {
        while (true) {
            // The limit of 20 applies to one frame at a time, so passing over a frame starts it
            // afresh. With frames A, B and C queued, `Next(B)` moves A to `Heard`, returns B and
            // leaves C for the next call. If nothing comes, an empty value is returned and the
            // caller's comparison fails.
            if (!StepUntilReally([&] { return !m_Frames.empty(); }, 20)) return {};
            const Json frame = m_Frames.front();
            m_Frames.pop_front();
            if (frame["Command"].AsInt64() == int(command)) return frame;
            Heard.push_back(frame);
        }
    }

    Json Welcome;
    std::vector<Json> Heard;  ///< What `Next` passed over.

private:
    // Declared before the socket so that the queue exists before the first message can arrive and
    // is destroyed after the socket is gone.
    std::deque<Json> m_Frames;
    WebSocket m_Socket;
};

// Names and notices travel as Base64. Text that does not decode becomes "?", which shows up as a
// plain mismatch in the comparison.
std::string NameIn(const Json& text) { return Crypto::FromBase64(text.AsString()).value_or("?"); }

// The client switches between the master and a second guest, while the chat peers stay connected
// as the account they logged in with. The steps build on each other: apply, accept, promote,
// demote, change the notice, expel, take back.
TEST_F(GuildRankServerTest, TheGuildsChannelHearsEachChangeFromTheServerAndKeepsItForLaterComers) {
    using enum CHAT_COMMAND;
    Begin("guild-master");
    const int guildUID = Mine()->m_nGuildUID;
    SignIn("second guest");
    const int64_t second = CPlayer::UserUID();
    const std::string secondName = CPlayer::HeroName();
    // The session has to be noted now: after the next sign-in the network speaks for the first
    // account, and the newcomer's chat peer is opened later with this id.
    const std::string secondSession = CNetwork::Instance()->SessionID();
    CWebREQ_GuildJoinRequest apply;
    apply.GuildUID = guildUID;
    ASSERT_TRUE(Send(apply).IsSucceeded());

    SignIn();
    const int64_t first = CPlayer::UserUID();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    GuildChatPeer master(CNetwork::Instance()->SessionID());
    EXPECT_EQ(master.Welcome["GuildChannelID"].AsInt64(), guildUID);
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildJoinAccept>(second)).IsSucceeded());
    // Nothing was sent over chat for this: the acceptance went through the ordinary connection,
    // and the server itself announces it to the guild's channel.
    const Json joined = master.Next(CT_NOTICE_GUILD_ENTER);
    EXPECT_EQ(joined["ChatType"].AsInt64(), int(CHAT_TYPE::CT_GUILD));
    EXPECT_EQ(joined["EnterUserUID"].AsString(), std::to_string(second));
    EXPECT_EQ(NameIn(joined["EnterUserName"]), secondName);

    // The newcomer's login plays the guild's frames again, the newest first.
    master.Send(CT_MESSAGE, {{"ChatType", 2}, {"LogData", Json::Object{{"Text", "Welcome!"}}}});
    // Waiting for the message to come back makes sure that the server has handled it before the
    // newcomer logs in; otherwise the history could still lack it.
    ASSERT_EQ(master.Next(CT_MESSAGE)["LogData"]["Text"].AsString(), "Welcome!");
    GuildChatPeer member(secondSession);
    EXPECT_EQ(member.Welcome["GuildChannelID"].AsInt64(), guildUID);
    const Json& kept = member.Welcome["GuildChatList"];
    ASSERT_EQ(kept.AsArray().size(), 2u);
    // A kept entry wraps the original frame as text next to its time, so it needs a second parse.
    // The newest comes first: index 0 is the greeting, index 1 the earlier notice of the entry.
    const auto keptFrame = [&](size_t i) { return Json::Parse(kept.AsArray()[i]["Message"].AsString()); };
    EXPECT_EQ(keptFrame(0)["LogData"]["Text"].AsString(), "Welcome!");
    EXPECT_EQ(keptFrame(1)["Command"].AsInt64(), int(CT_NOTICE_GUILD_ENTER));
    EXPECT_GT(kept.AsArray()[1]["Time"].AsInt64(), 0);

    // The one officer that the guild may have steps down for the newcomer, and the newcomer back.
    const int64_t officer = FirstOf(SUB_MASTER);
    ASSERT_NE(officer, 0);
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildMemberPositionDown>(officer)).IsSucceeded());
    const Json demoted = member.Next(CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION);
    EXPECT_EQ(demoted["TargetUserUID"].AsString(), std::to_string(officer));
    EXPECT_EQ(demoted["Position"].AsInt64(), int(NORMAL));
    // Comparing whole frames shows that both listeners were told exactly the same thing, not
    // merely the same kind of thing.
    EXPECT_EQ(master.Next(CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION), demoted);
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildMemberPositionUp>(second)).IsSucceeded());
    for (GuildChatPeer* peer : {&master, &member}) {
        const Json promoted = peer->Next(CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION);
        EXPECT_EQ(promoted["TargetUserUID"].AsString(), std::to_string(second));
        EXPECT_EQ(NameIn(promoted["TargetUserName"]), secondName);
        EXPECT_EQ(promoted["Position"].AsInt64(), int(SUB_MASTER));
    }
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildMemberPositionDown>(second)).IsSucceeded());
    // Back at `NORMAL`, the newcomer is the plain member that the refusals further down need; as
    // an officer they would test another rank.
    EXPECT_EQ(member.Next(CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION)["Position"].AsInt64(), int(NORMAL));
    EXPECT_EQ(master.Next(CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION)["Position"].AsInt64(), int(NORMAL));

    CWebREQ_GuildInfoChange settings;
    // The join type is sent along with its present value, so that the notice is the setting that
    // changes.
    settings.JoinType = Mine()->m_Condition;
    settings.Notice = CExtension::EncodeBase64("(Raid) at nine!");
    ASSERT_TRUE(Send(settings).IsSucceeded());
    EXPECT_EQ(NameIn(member.Next(CT_GUILD_NOTICE)["NoticeMessage"]), "(Raid) at nine!");
    EXPECT_EQ(NameIn(master.Next(CT_GUILD_NOTICE)["NoticeMessage"]), "(Raid) at nine!");

    // The plain member's tries above its rank are refused, and the guild hears nothing of them.
    master.Heard.clear();
    SignIn("second guest");
    ExpectRefused(Aimed<CWebREQ_GuildMemberKick>(first), "a member expels the master");
    ExpectRefused(Aimed<CWebREQ_GuildMemberPositionUp>(second), "a member promotes themselves");
    settings.Notice = CExtension::EncodeBase64("Forged");
    ExpectRefused(settings, "a member rewrites the notice");

    // The expelled member hears it, and then nothing more of the guild.
    SignIn();
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildMemberKick>(second)).IsSucceeded());
    const Json expelled = member.Next(CT_NOTICE_GUILD_LEAVE_FORCE);
    EXPECT_EQ(expelled["LeaveUserUID"].AsString(), std::to_string(second));
    EXPECT_EQ(NameIn(expelled["LeaveUserName"]), secondName);
    EXPECT_EQ(master.Next(CT_NOTICE_GUILD_LEAVE_FORCE)["LeaveUserUID"], expelled["LeaveUserUID"]);
    // Had a refused request been announced, its frame would have arrived before the expulsion and
    // been put into `Heard` by the call above. Frames with a command number of `CT_GUILD_NOTICE`
    // or higher fail the check; ordinary chat below it may pass.
    for (const Json& frame : master.Heard)
        EXPECT_LT(frame["Command"].AsInt64(), int(CT_GUILD_NOTICE)) << frame.ToString();
    GuildChatPeer stayer(CNetwork::Instance()->SessionID());
    // The order matters: the guild's line goes out before the public one on the same connection.
    // If the expelled member still received guild chat, "Gone" would reach them ahead of "Public".
    stayer.Send(CT_MESSAGE, {{"ChatType", 2}, {"LogData", Json::Object{{"Text", "Gone"}}}});
    stayer.Send(CT_MESSAGE, {{"ChatType", 1}, {"LogData", Json::Object{{"Text", "Public"}}}});
    ASSERT_EQ(stayer.Next(CT_MESSAGE)["LogData"]["Text"].AsString(), "Gone");
    member.Heard.clear();
    // Silence cannot be awaited, so the public line serves as a marker: it must be the first
    // message that the expelled member gets. Both peers logged in to channel 4, which is how it
    // reaches them.
    EXPECT_EQ(member.Next(CT_MESSAGE)["LogData"]["Text"].AsString(), "Public")
        << "the guild's line reached the expelled member";

    // Taken back after the rejoin wait, the member is not played their own expulsion, which would put them out again.
    Local.SetTime(Local.Now().AddDays(2));
    SignIn("second guest");
    // The earlier request is sent again unchanged, as it names the same guild.
    ASSERT_TRUE(Send(apply).IsSucceeded());
    const std::string returnSession = CNetwork::Instance()->SessionID();
    SignIn();
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildJoinAccept>(second)).IsSucceeded());
    GuildChatPeer returned(returnSession);
    std::vector<int64_t> commands;
    for (const Json& kept : returned.Welcome["GuildChatList"].AsArray())
        commands.push_back(Json::Parse(kept["Message"].AsString())["Command"].AsInt64());
    // Both entries are in the history, the first joining and the return, while the expulsion
    // between them has been left out. The count of 2 also shows that the history as such was not
    // simply emptied.
    EXPECT_EQ(std::ranges::count(commands, int(CT_NOTICE_GUILD_ENTER)), 2);
    EXPECT_EQ(std::ranges::count(commands, int(CT_NOTICE_GUILD_LEAVE_FORCE)), 0);
}

TEST_F(GuildRankServerTest, TheGuildsChannelKeepsItsHistoryOverARestartOfTheServer) {
    Begin("guild-master");
    const int guildUID = Mine()->m_nGuildUID;
    {
        // The inner block closes this connection before the server restarts, and the echo awaited
        // in it shows that the message was handled by then.
        GuildChatPeer master(CNetwork::Instance()->SessionID());
        master.Send(CHAT_COMMAND::CT_MESSAGE, {{"ChatType", 2}, {"LogData", Json::Object{{"Text", "Raid at nine"}}}});
        ASSERT_EQ(master.Next(CHAT_COMMAND::CT_MESSAGE)["LogData"]["Text"].AsString(), "Raid at nine");
    }
    CWebREQ_GuildInfoChange settings;
    settings.JoinType = Mine()->m_Condition;
    settings.Notice = CExtension::EncodeBase64("Bring potions");
    ASSERT_TRUE(Send(settings).IsSucceeded());

    Local.Restart();
    // A new sign-in gives the session id with which the peer after the restart logs in.
    SignIn();
    GuildChatPeer back(CNetwork::Instance()->SessionID());
    EXPECT_EQ(back.Welcome["GuildChannelID"].AsInt64(), guildUID);
    const Json::Array& kept = back.Welcome["GuildChatList"].AsArray();
    // At least two are asked for, not exactly two, because only the newest entries matter here:
    // the notice, sent last, is at 0 and the chat line at 1.
    ASSERT_GE(kept.size(), 2u);
    const Json notice = Json::Parse(kept[0]["Message"].AsString());
    EXPECT_EQ(notice["Command"].AsInt64(), int(CHAT_COMMAND::CT_GUILD_NOTICE));
    EXPECT_EQ(NameIn(notice["NoticeMessage"]), "Bring potions");
    EXPECT_EQ(Json::Parse(kept[1]["Message"].AsString())["LogData"]["Text"].AsString(), "Raid at nine");
}

TEST_F(GuildRankServerTest, AnActionAboveTheActorsRankIsRefusedWithNothingChanged) {
    Begin("guild-member");
    const auto before = Ranks();
    const std::string name = Mine()->m_GuildName;
    // Both targets are looked up before the first refusal, and 0 would mean that the state lacks
    // such a member. Without these checks the requests could be refused merely for naming nobody.
    const int64_t member = FirstOf(NORMAL);
    const int64_t master = FirstOf(MASTER);
    ASSERT_NE(member, 0);
    ASSERT_NE(master, 0);

    ExpectRefused(Aimed<CWebREQ_GuildMemberKick>(member), "a member expels another");
    ExpectRefused(Aimed<CWebREQ_GuildMemberPositionUp>(member), "a member promotes another");
    ExpectRefused(Aimed<CWebREQ_GuildMemberPositionDown>(master), "a member demotes the master");
    ExpectRefused(Aimed<CWebREQ_GuildMasterSuccession>(member), "a member hands the guild over");
    ExpectRefused(CWebREQ_GuildJoinRequestList(), "a member reads the applicants");
    ExpectRefused(Aimed<CWebREQ_GuildJoinAccept>(member), "a member accepts someone");
    ExpectRefused(CWebREQ_GuildDissolution(), "a member dissolves the guild");
    CWebREQ_GuildNameChange rename;
    rename.GuildName = CExtension::EncodeBase64("Stolen");
    ExpectRefused(rename, "a member renames the guild");
    CWebREQ_GuildInfoChange settings;
    settings.JoinType = GUILD_JOIN_TYPE::OPEN;
    ExpectRefused(settings, "a member opens the guild");

    // Fetched again so that the name and join type compared below are the server's, not what the
    // client had kept from before the attempts.
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(Ranks(), before);
    EXPECT_EQ(Mine()->m_GuildName, name);
    EXPECT_EQ(Mine()->m_Condition, GUILD_JOIN_TYPE::ACCEPT);
    ExpectAgreement();
}

TEST_F(GuildRankServerTest, AnOfficerTakesApplicantsButRulesNoRanks) {
    Begin("guild-sub-master");
    const auto sent = Send(CWebREQ_GuildJoinRequestList());
    ASSERT_TRUE(sent.IsSucceeded());
    ASSERT_FALSE(sent->UserList.empty());
    const int64_t applicant = sent->UserList.front().UserUID;
    EXPECT_TRUE(Send(Aimed<CWebREQ_GuildJoinAccept>(applicant)).IsSucceeded());
    EXPECT_TRUE(std::ranges::count(Ranks(), std::pair(applicant, NORMAL)));

    // Taken after the acceptance, so the new member is part of both readings and the refusals
    // alone are measured.
    const auto before = Ranks();
    ExpectRefused(Aimed<CWebREQ_GuildMemberKick>(applicant), "an officer expels a member");
    ExpectRefused(Aimed<CWebREQ_GuildMemberPositionUp>(applicant), "an officer promotes a member");
    // Once accepted, the person is a member and no longer an applicant, so the same request that
    // has just succeeded is now refused.
    ExpectRefused(Aimed<CWebREQ_GuildJoinAccept>(applicant), "an applicant is taken twice");
    EXPECT_EQ(Ranks(), before);
}

TEST_F(GuildRankServerTest, TheMastersLimitsHoldOnTheServer) {
    struct Case {
        const char* State;
        const char* What;
    };
    // Each state supplies one limit that is already reached, and `Begin` puts it in place afresh
    // in every round. The player ranks high enough for the action in itself, so it is the limit
    // that must refuse it.
    for (const Case& c : {Case{"guild-sub-masters-full", "a promotion past the officers' limit"},
                          Case{"guild-full", "an applicant taken into a full guild"},
                          Case{"guild-master", "a guild dissolved with members in it"}}) {
        SCOPED_TRACE(c.What);
        Begin(c.State);
        const auto before = Ranks();
        const std::string state = c.State;
        // The comparison is made on a `std::string`, since `==` between two `const char*` would
        // compare addresses instead of text.
        if (state == "guild-sub-masters-full") {
            ExpectRefused(Aimed<CWebREQ_GuildMemberPositionUp>(FirstOf(NORMAL)), c.What);
        } else if (state == "guild-full") {
            const auto applicants = Send(CWebREQ_GuildJoinRequestList());
            ASSERT_TRUE(applicants.IsSucceeded() && !applicants->UserList.empty());
            ExpectRefused(Aimed<CWebREQ_GuildJoinAccept>(applicants->UserList.front().UserUID), c.What);
        } else {
            ExpectRefused(CWebREQ_GuildDissolution(), c.What);
            ExpectRefused(CWebREQ_GuildLeave(), "the master walks out of the guild");
        }
        EXPECT_EQ(Ranks(), before);
    }
}

TEST_F(GuildRankServerTest, TheMasterHandsOverAndBecomesAMember) {
    Begin("guild-master");
    const int64_t officer = FirstOf(SUB_MASTER);
    ASSERT_NE(officer, 0);
    const auto sent = Send(Aimed<CWebREQ_GuildMasterSuccession>(officer));
    ASSERT_TRUE(sent.IsSucceeded());
    const auto ranks = Ranks();
    // The two positions are not swapped: the officer becomes `MASTER`, but the old master drops to
    // `NORMAL` and not to the officer's place.
    EXPECT_TRUE(std::ranges::count(ranks, std::pair(officer, MASTER)));
    EXPECT_TRUE(std::ranges::count(ranks, std::pair(CPlayer::UserUID(), NORMAL)));
    ExpectRefused(Aimed<CWebREQ_GuildMemberKick>(officer), "the old master expels the new one");
}

TEST_F(GuildRankServerTest, JoiningFollowsTheGuildsWay) {
    Begin("guild-none");
    ASSERT_TRUE(Send(CWebREQ_GuildRecommend()).IsSucceeded());
    // A reference to the client's own list, which later searches fill anew, so it is used only
    // before them.
    const auto& listed = CPlayer::Guild().m_SearchGuildInfoList;
    ASSERT_FALSE(listed.empty());
    EXPECT_TRUE(
        std::ranges::none_of(listed, [](const auto& guild) { return guild->m_Condition == GUILD_JOIN_TYPE::HIDE; }));

    // A name searched for is only text: quotes and wildcards find nothing rather than everything.
    for (const char* name : {"%", "' OR '1'='1", ".*"}) {
        // The text is encoded like any other name, so the quotes and wildcards reach the server
        // intact and are judged there.
        CWebREQ_GuildSearch search;
        search.GuildName = CExtension::EncodeBase64(name);
        ASSERT_TRUE(Send(search).IsSucceeded());
        EXPECT_TRUE(CPlayer::Guild().m_SearchGuildInfoList.empty()) << name;
    }
    CWebREQ_GuildSearch search;
    search.GuildName = CExtension::EncodeBase64("wake");
    ASSERT_TRUE(Send(search).IsSucceeded());
    ASSERT_EQ(CPlayer::Guild().m_SearchGuildInfoList.size(), 1u);
    const int byApproval = CPlayer::Guild().m_SearchGuildInfoList.front()->m_nGuildUID;

    CWebREQ_GuildJoinRequest apply;
    apply.GuildUID = byApproval;
    ASSERT_TRUE(Send(apply).IsSucceeded());
    // This guild takes members by approval, so a successful application leaves the player without
    // a guild for now.
    EXPECT_FALSE(Mine());
    ExpectRefused(apply, "the same guild applied to twice");
    ASSERT_TRUE(Send(CWebREQ_GuildWaitAcceptList()).IsSucceeded());
    EXPECT_EQ(CPlayer::Guild().m_WaitAcceptGuildInfoList.size(), 1u);

    CWebREQ_GuildSearch open;
    open.GuildName = CExtension::EncodeBase64("Ashfall");
    ASSERT_TRUE(Send(open).IsSucceeded());
    ASSERT_EQ(CPlayer::Guild().m_SearchGuildInfoList.size(), 1u);
    // The same request object now aims at an open guild, which takes the player in at once, so
    // `Mine` is set without anybody's acceptance.
    apply.GuildUID = CPlayer::Guild().m_SearchGuildInfoList.front()->m_nGuildUID;
    ASSERT_TRUE(Send(apply).IsSucceeded());
    ASSERT_TRUE(Mine());
    EXPECT_EQ(Mine()->m_nGuildUID, apply.GuildUID);
    ASSERT_TRUE(Send(CWebREQ_GuildWaitAcceptList()).IsSucceeded());
    EXPECT_TRUE(CPlayer::Guild().m_WaitAcceptGuildInfoList.empty()) << "joining withdraws the other applications";
}

TEST_F(GuildRankServerTest, FoundingChecksTheNameAndPaysTheGold) {
    Begin("guild-none");
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // Three grounds for refusal: one letter is too short, nine are too many, and "Ashfall" is the
    // name of a guild that exists already. "Hearth" below, with six letters, passes.
    for (const char* name : {"A", "NineChars", "Ashfall"}) {
        CWebREQ_GuildCreate create;
        create.GuildName = CExtension::EncodeBase64(name);
        ExpectRefused(create, name);
    }
    // Checked before the successful founding, so that a charge for a refused name cannot hide in
    // the 300 paid later.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);

    CWebREQ_GuildCreate create;
    create.GuildName = CExtension::EncodeBase64("Hearth");
    create.Condition = int(GUILD_JOIN_TYPE::ACCEPT);
    ASSERT_TRUE(Send(create).IsSucceeded());
    ASSERT_TRUE(Mine());
    EXPECT_EQ(Mine()->m_MyGuildPosition, MASTER);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 300);
    ExpectAgreement();

    // The lone master may dissolve it, and must then wait before founding or joining again.
    ASSERT_TRUE(Send(CWebREQ_GuildDissolution()).IsSucceeded());
    EXPECT_FALSE(Mine());
    EXPECT_FALSE(CPlayer::Guild().IsEnableJoin());
    // "Hearth2" is new and has seven letters, as many as "Ashfall", so neither its length nor a
    // namesake explains the refusal; the wait after the dissolution does.
    create.GuildName = CExtension::EncodeBase64("Hearth2");
    ExpectRefused(create, "a new guild right after dissolving one");
}

TEST_F(GuildRankServerTest, TheMastersRaidNoticeIsKeptUnlessAForbiddenWordOrALengthOutOfReasonIsIn) {
    Begin("guild-master");
    // Repeats the guild's present join type, description and notice next to the new raid notice,
    // as the request carries them all. `Mine` is read at each call, so the values are those last
    // fetched.
    const auto settings = [&](const std::string& raidNotice) {
        CWebREQ_GuildInfoChange request;
        request.JoinType = Mine()->m_Condition;
        request.Desc = CExtension::EncodeBase64(Mine()->m_GuildDescStr);
        request.Notice = CExtension::EncodeBase64(Mine()->m_GuildNoticeStr);
        request.RaidNotice = CExtension::EncodeBase64(raidNotice);
        return request;
    };
    const std::string before = Mine()->m_GuildRaidNoticeStr;
    ASSERT_FALSE(before.empty());
    // The forbidden word stands in the middle of a harmless sentence, so the check has to look
    // inside the text and not just compare the whole.
    ExpectRefused(settings("ask an Admin for tickets"), "a forbidden word in the raid notice");
    ExpectRefused(settings(std::string(201, 'a')), "a raid notice far beyond what the window takes");
    // The client's copy is replaced by the server's before the comparison; otherwise an unchanged
    // copy would prove nothing about what the server stored.
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(Mine()->m_GuildRaidNoticeStr, before);

    ASSERT_TRUE(Send(settings("[All] on the left warden tonight")).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(Mine()->m_GuildRaidNoticeStr, "[All] on the left warden tonight");
    EXPECT_EQ(Mine()->m_GuildNoticeStr, "Raid on Sunday!") << "the other texts stay as they were";
    ExpectAgreement();
}

TEST_F(GuildRankServerTest, TheMasterCarriesOnlyAMarkThatExists) {
    Begin("guild-master");
    const auto settings = [&](int mark) {
        CWebREQ_GuildInfoChange request;
        request.MarkUID = mark;
        request.JoinType = Mine()->m_Condition;
        request.Desc = CExtension::EncodeBase64(Mine()->m_GuildDescStr);
        request.Notice = CExtension::EncodeBase64(Mine()->m_GuildNoticeStr);
        request.RaidNotice = CExtension::EncodeBase64(Mine()->m_GuildRaidNoticeStr);
        return request;
    };
    const int before = Mine()->m_nMarkUID;
    // A mark different from the present one is needed, as choosing the same would let the last
    // check pass without any change having been made.
    const auto other = std::ranges::find_if(GuildTables::Instance().GetGuildMarkTemplets(),
                                            [&](const auto& mark) { return mark->ID != before; });
    ASSERT_NE(other, GuildTables::Instance().GetGuildMarkTemplets().end());
    const int chosen = (*other)->ID;
    // Adding 1,000,000 to a real id moves it out of the table, while the other fields stay those
    // of the request that succeeds below.
    ExpectRefused(settings(chosen + 1000000), "a mark that no table holds");
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(Mine()->m_nMarkUID, before);

    ASSERT_TRUE(Send(settings(chosen)).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(Mine()->m_nMarkUID, chosen);
    ExpectAgreement();
}

}  // namespace

TEST_F(GuildRankServerTest, ForgedApplicationsLookupsAndRaidChecksAreRefused) {
    Begin("guild-sub-master");
    const auto listed = Send(CWebREQ_GuildJoinRequestList());
    ASSERT_TRUE(listed.IsSucceeded());
    ASSERT_FALSE(listed->UserList.empty());
    const int64_t applicant = listed->UserList.front().UserUID;
    // The size is kept along with the id, so that the later list can be shown to have lost exactly
    // one entry, and the right one.
    const size_t applicants = listed->UserList.size();
    const auto before = Ranks();

    // The target exists and belongs to the guild but has no application open, which is a different
    // case from the unknown id that follows.
    ExpectRefused(Aimed<CWebREQ_GuildJoinReject>(FirstOf(NORMAL)), "a member turned away as though an applicant");
    ExpectRefused(Aimed<CWebREQ_GuildJoinReject>(987654321), "somebody who never applied turned away");
    ASSERT_TRUE(Send(Aimed<CWebREQ_GuildJoinReject>(applicant)).IsSucceeded());
    ExpectRefused(Aimed<CWebREQ_GuildJoinReject>(applicant), "an applicant turned away twice");
    const auto after = Send(CWebREQ_GuildJoinRequestList());
    ASSERT_TRUE(after.IsSucceeded());
    EXPECT_EQ(after->UserList.size(), applicants - 1);
    EXPECT_TRUE(std::ranges::none_of(after->UserList, [&](const auto& entry) { return entry.UserUID == applicant; }));

    CWebREQ_GuildJoinRequestCancel cancel;
    // The player already belongs to this guild, so there is no application of theirs to withdraw.
    cancel.GuildUID = Mine()->m_nGuildUID;
    ExpectRefused(cancel, "an application that was never made withdrawn");
    CWebREQ_GuildSearchInfo lookup;
    lookup.GuildUID = 987654321;
    ExpectRefused(lookup, "a guild that does not exist looked up");
    // The client takes a missing guild for its own gone and leaves for the lobby, whose entry checks in the day: the
    // accounts are compared once that gold has come.
    ASSERT_TRUE(RunUntil([] {
        // The attendance data may not be there yet, so the pointer is tested before it is asked
        // whether the day is checked in.
        const auto day = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_NORMAL);
        return day && day->IsAttendance();
    }));
    CWebREQ_GuildRaidCheck check;
    check.BossGradeID = -5;
    ExpectRefused(check, "a boss that stands in no raid checked");

    // The rejected applicant was never a member, so the positions must be the same even though one
    // of the requests above succeeded.
    EXPECT_EQ(Ranks(), before);
    ExpectAgreement();
}

namespace {

// A raid battle's result tells the points that the battle won for the guild.
class GuildRaidPointsServerTest : public ServerTest {
protected:
    GuildRaidPointsServerTest() {
        Local.PutInState(CPlayer::UserUID(), "guild-raid-attacked");
        LoadAccount();
        // `EXPECT_TRUE` is used because the `ASSERT_` macros return from the function, which a
        // constructor does not allow. The raid is fetched after the guild, and the helpers below
        // read it.
        EXPECT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
        EXPECT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    }

    static int64_t GuildPoints() {
        // Reads the client's copy, so a test has to fetch the raid again before it can see points
        // won since; without raid data the answer is 0.
        return CPlayer::Guild().m_RaidInfo ? CPlayer::Guild().m_RaidInfo->m_nGuildPoint : 0;
    }

    /// The first heroes who have not fought today, against the sub boss still standing.
    static CWebREQ_GuildRaidSubStart SubBossStart() {
        const auto raid = CPlayer::Guild().m_RaidInfo;
        CWebREQ_GuildRaidSubStart request;
        // Goes through the inventory in its own order and stops adding at four heroes. Those on
        // the raid's list of heroes who have already fought are passed over.
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (request.Deck.CharList.size() < 4 && !std::ranges::count(raid->m_AlreadyBattleCharacterUIDList, uid))
                request.Deck.CharList.push_back(std::to_string(uid));
        // The first sub boss takes precedence and the second is used once the first is missing or
        // at no health. If neither stands, the request's `ID` is left as it was, which the tests
        // check for before sending.
        for (const auto& boss : {raid->m_SubBoss1, raid->m_SubBoss2}) {
            if (!boss || boss->m_nRemainHP <= 0) continue;
            request.ID = boss->ID();
            request.Grade = boss->m_GradeTemplet ? boss->m_GradeTemplet->Grade : 0;
            break;
        }
        return request;
    }
};

TEST_F(GuildRaidPointsServerTest, TheResultsPointsAreWhatTheBattleWonForTheGuildNotTheMembersSeasonScore) {
    ASSERT_GT(GuildPoints(), 0) << "the member has fought before, so a season score stands beside this battle's";
    const int64_t before = GuildPoints();
    const auto start = SubBossStart();
    ASSERT_NE(start.ID, 0) << "no sub boss stands";
    ASSERT_TRUE(Send(start).IsSucceeded());

    CWebREQ_GuildRaidSubComplete completion;
    completion.ID = start.ID;
    completion.ClearTurn = 9;
    completion.TotalDamage = 1000;
    const auto answer = Send(completion);
    ASSERT_TRUE(answer.IsSucceeded());
    const int points = answer.Result()->TotalPoints;

    // The points have to be fetched again, or the difference below would be taken between two
    // readings of the same copy.
    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    EXPECT_GT(points, 0);
    // With 500 points before and 40 won, the answer must say 40. An answer with the season's score
    // would say 540 and fail here.
    EXPECT_EQ(GuildPoints() - before, points);
}

// A curse takes a share of the boss's own health on each of its ticks, far past what the curser's attack would deal: a
// team with the curser may report what three turns of it took, and still no more than its curses could take.
TEST_F(GuildRaidPointsServerTest, ATeamsCursesOnTheBossCountTowardsWhatItMayHaveDealt) {
    constexpr int Curser = 2000005;
    auto start = SubBossStart();
    ASSERT_NE(start.ID, 0) << "no sub boss stands";
    const auto curser = CPlayer::CharacterInventory().GetCharacterByID(Curser);
    ASSERT_TRUE(curser);
    const std::string uid = std::to_string(curser->UID);
    // The curser replaces the last hero picked unless already chosen, which keeps the team at four
    // or fewer and without doubles. It needs at least one hero in the deck.
    if (!std::ranges::count(start.Deck.CharList, uid)) start.Deck.CharList.back() = uid;
    ASSERT_TRUE(Send(start).IsSucceeded());

    CWebREQ_GuildRaidSubComplete completion;
    completion.ID = start.ID;
    completion.ClearTurn = 3;
    // A hundred million is over 800 times the health of a boss of 120,000, so no number of curses
    // in three turns can account for it.
    completion.TotalDamage = 100000000;
    ExpectRefused(completion);
    // Two strikes and one tick of the curse on a boss of 120,000.
    completion.TotalDamage = 36324;
    EXPECT_TRUE(Send(completion).IsSucceeded());
}

}  // namespace

// The lobby's first look hands nothing over; the next finds the master gone for days and gives the guild to its
// officer, the player, naming both once.
TEST_F(GuildRankServerTest, AMasterLongAwayLeavesTheGuildToItsOfficerWhoIsToldOnce) {
    // `Begin` is not used here: its guild request leaves the check for an absent master switched
    // on, and the guild would change hands before the first look.
    Local.PutInState(CPlayer::UserUID(), "guild-master-away");
    LoadAccount();
    CWebREQ_GuildInfo first;
    first.IsMasterChangeCheck = 0;
    ASSERT_TRUE(Send(first).IsSucceeded());
    ASSERT_TRUE(Mine());
    EXPECT_EQ(Mine()->m_MyGuildPosition, SUB_MASTER);
    EXPECT_TRUE(CPlayer::Guild().m_strNewMasterName.empty());

    // A request with its default values makes the check, and the very answer that reports the
    // change already shows the player as `MASTER`.
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(Mine()->m_MyGuildPosition, MASTER);
    EXPECT_EQ(CPlayer::Guild().m_strOldMasterName, "Marrow");
    EXPECT_EQ(CPlayer::Guild().m_strNewMasterName, CPlayer::HeroName());
    EXPECT_TRUE(std::ranges::count(Ranks(), std::pair(CPlayer::UserUID(), MASTER)));

    // A further request clears the names but not the outcome: the announcement is gone while the
    // position remains.
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_TRUE(CPlayer::Guild().m_strNewMasterName.empty()) << "the change is told once";
    EXPECT_EQ(Mine()->m_MyGuildPosition, MASTER);
}
