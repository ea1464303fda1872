// Each request of the friends, the chat, the profiles and the guilds, failed in each way a network or a server fails:
// the player is told or the request is sent again, and afterwards the client holds what the server holds, down to
// the greeting, the frame, the title, the birthday, the friend lists and the guild's members and ranks.

#include "engine/io/crypto.h"
#include "engine/net/web_socket.h"
#include "features/friends/friend_messages.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "net/project_setting.h"
#include "net/web_socket_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/messages/character_messages.h"
#include "player/user/report_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "request_faults.h"
#include "support/network_test.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace {

using enum GUILD_MEMBER_POSITION;

// Declared ahead because the two types need each other: a row's walk takes the fixture, and the
// fixture's parameter holds a row.
class SocialFaults;

// One row of the table further down. The test puts the state in and reads it before it calls the
// walk, so a walk may count on the client already holding that state's friends and guild.
struct SocialRequest {
    const char* name;
    /// What the account is put in first.
    const char* state;
    /// Sends the request with the fault, and applies its answer as the window that sends it does.
    void (*walk)(SocialFaults& test, const RequestFailure& failure);
};

/// One line for each thing of the friends, the profile and the guild that the client holds.
std::set<std::string> SocialHeld() {
    // A set of lines makes the comparison independent of the order in which lists arrive, and a
    // mismatch names just the lines that differ. Two equal lines count as one.
    std::set<std::string> held{
        fmt::format("greeting {}", CPlayer::Introduction),
        fmt::format("frame {}", CPlayer::SelectedFrameID),
        fmt::format("title {}", CPlayer::SelectedUserTitleID()),
        fmt::format("favourite hero {}", CPlayer::CharacterInventory().FavoriteCharacterID),
        fmt::format("reports today {}", CPlayer::ChatReportDailyCount),
        fmt::format("friendship gained today {}", CPlayer::Friends().FriendPointDaily),
    };
    // A date still in year 1 adds no line. Otherwise only the month and the day are kept, so
    // 2001-03-14 becomes "birthday 3-14" and a difference in the year would not show.
    if (CPlayer::Birthday.Year() > 1)
        held.insert(fmt::format("birthday {}-{}", CPlayer::Birthday.Month(), CPlayer::Birthday.Day()));
    for (const auto& [element, supporter] : CPlayer::MySupporterDic) {
        // An empty slot, whether null or with a character of 0, adds nothing, so it compares equal
        // to a slot that is not there.
        if (supporter && supporter->CharUID != 0)
            held.insert(fmt::format("supporter {}: {}", int(element), supporter->CharUID));
    }

    const CFriends& friends = CPlayer::Friends();
    const auto list = [&](FRIEND_TYPE type, const char* what) {
        const auto users = friends.GetFriendDataList(type);
        // A list the client does not hold gives no lines, just as an empty one does.
        if (!users) return;
        for (const auto& user : users->List()) {
            // Points pass only between friends, so the two lists of requests are told apart by
            // their label and the user alone.
            if (type == FRIEND_TYPE::FRIEND)
                held.insert(fmt::format("{} {}: point sent {}, point waiting {}", what, user->FriendUID,
                                        user->PointSend, user->PointRecv));
            else
                held.insert(fmt::format("{} {}", what, user->FriendUID));
        }
    };
    // The label is part of the line: someone accepted has to vanish from "asked by" and turn up
    // under "friend", and either half missing is a mismatch.
    list(FRIEND_TYPE::FRIEND, "friend");
    list(FRIEND_TYPE::REQUEST, "asked");
    list(FRIEND_TYPE::RESPONSE, "asked by");

    const CGuild& guild = CPlayer::Guild();
    for (const auto& applied : guild.m_WaitAcceptGuildInfoList)
        held.insert(fmt::format("applied to {}", applied->m_nGuildUID));
    // Without a guild none of these lines exist, so a client that still shows a guild it has left
    // differs by all of them.
    if (const auto& mine = guild.m_MyGuildInfo) {
        held.insert(fmt::format("guild {} \"{}\" as {}, joined by {}, mark {}", mine->m_nGuildUID, mine->m_GuildName,
                                EnumName(mine->m_MyGuildPosition), int(mine->m_Condition), mine->m_nMarkUID));
        held.insert(fmt::format("guild texts \"{}\" \"{}\" \"{}\"", mine->m_GuildDescStr, mine->m_GuildNoticeStr,
                                mine->m_GuildRaidNoticeStr));
        for (const auto& member : mine->m_MyGuildMemberList)
            held.insert(fmt::format("member {} as {}", member->UserUID, EnumName(member->MemberPosition)));
        // ReadSocial asks for the applicants under this same condition. The two have to stay
        // alike, or a list that was not read again would be compared as if it had been.
        if (mine->m_MyGuildPosition != NORMAL) {
            for (const auto& applicant : mine->m_GuildWaitAcceptUserList)
                held.insert(fmt::format("applicant {}", applicant->UserUID));
        }
    }
    return held;
}

/// A chat connection of another guest, who says one line in the public channel.
class Speaker {
public:
    explicit Speaker(const std::string& session)
        : m_Socket(
              {.Url = CProjectSetting::CHAT_SERVER_URL(), .OnMessage = [this](const std::string&) { ++m_Heard; }}) {
        // The login goes out from the constructor with the given session, so the line said later
        // belongs to whoever that session signed in.
        Send({{"Command", int(CHAT_COMMAND::CT_LOGIN)}, {"SessionID", session}, {"ChannelID", 2}});
    }

    void Say(const std::string& text) {
        const int heard = m_Heard;
        Send({{"Command", int(CHAT_COMMAND::CT_MESSAGE)},
              {"ChatType", 1},
              {"ChannelID", 2},
              {"LogData", Json::Object{{"Text", text}}}});
        // Two messages have to arrive after the count was taken: from 0 the wait ends at 2, not at
        // 1. That suits a call right after construction, when the login's own message may still be
        // on its way. A second call would again wait for two.
        EXPECT_TRUE(StepUntilReally([&] { return m_Heard > heard + 1; })) << "the line was not echoed";
    }

private:
    void Send(Json::Object frame) { m_Socket.Send(Json(std::move(frame)).ToString()); }

    // Declared before the socket on purpose: members are built in this order and destroyed in
    // reverse, so the counter exists for as long as the socket's callback can raise it.
    int m_Heard = 0;
    WebSocket m_Socket;
};

// Each case is one request paired with one failure. The test prepares the account, the walk sends
// its request by way of Through, and ExpectSocialAgreement sets what the client then holds against
// a fresh read. The helpers in between pick a friend, a member or a guild for the walks and record
// a test failure when the state offers none.
class SocialFaults : public RequestFaultTest<SocialFaults>,
                     public testing::WithParamInterface<std::tuple<SocialRequest, RequestFailure>> {
protected:
    SocialFaults() : RequestFaultTest("social") {}

    /// Everything of the friends and the guild, as the server has it now.
    void ReadSocial() {
        // The account comes first and the lists are laid over it, the guild before its applicants,
        // since the player's position in it decides whether those may be asked for.
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_FriendInfo()).IsSucceeded());
        // The requests received and the requests sent are two separate lists on the server, each
        // with a message of its own.
        for (const int list : {CWebREQ_FriendRequestList::Received, CWebREQ_FriendRequestList::Sent}) {
            CWebREQ_FriendRequestList request;
            request.Request = list;
            EXPECT_TRUE(Send(request).IsSucceeded());
        }
        EXPECT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
        EXPECT_TRUE(Send(CWebREQ_GuildWaitAcceptList()).IsSucceeded());
        const auto mine = CPlayer::Guild().m_MyGuildInfo;
        // A player without a guild, or an ordinary member of one, does not send this request at
        // all.
        if (mine && mine->m_MyGuildPosition != NORMAL) EXPECT_TRUE(Send(CWebREQ_GuildJoinRequestList()).IsSucceeded());
    }

    /// What the client holds once what the last answer set off has come back, against what the server holds.
    void ExpectSocialAgreement() {
        // The condition is never true, so this runs for its whole limit and returns false. It
        // gives requests set off by the last answer the time to finish; without it the snapshot
        // could be taken halfway.
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        // The snapshot has to come before ReadSocial, which overwrites the very state being
        // checked.
        const std::set<std::string> held = SocialHeld();
        ReadSocial();
        EXPECT_THAT(held, testing::ContainerEq(SocialHeld()));
        ExpectAgreement();
    }

    /// Sends it with the fault; when it goes through in the end, `then` does what its window does next.
    template <class R>
    void Through(R request, const RequestFailure& failure, const std::function<void()>& then = {}) {
        // SendFailing reports two things: whether the request got through in the end, and whether
        // the player was told of a failure.
        const auto [sent, told] = SendFailing(std::move(request), failure);
        // Not getting through is acceptable as long as the player learns of it.
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        // The follow-up is skipped for a request that failed, so the client is not given a value
        // that no good answer has confirmed.
        if (sent && then) then();
    }

    // Builds any message whose target is named by UserUID, which travels as decimal text: 42 is
    // sent as "42".
    template <class R>
    static R To(int64_t uid) {
        R request;
        request.UserUID = std::to_string(uid);
        return request;
    }

    static int64_t First(FRIEND_TYPE type) {
        const auto users = CPlayer::Friends().GetFriendDataList(type);
        // A missing list and an empty one both record a failure and give 0. The failure does not
        // stop the walk, which goes on to send its request with that 0.
        if (!users || users->List().empty()) {
            ADD_FAILURE() << "nobody in list " << int(type);
            return 0;
        }
        return users->List().front()->FriendUID;
    }

    // Picks by the waiting point and not by place in the list, since the first friend may have
    // sent none. The friend list has to be loaded, as it is used without a check for null.
    static int64_t FriendWithAPointWaiting() {
        for (const auto& user : CPlayer::Friends().GetFriendDataList(FRIEND_TYPE::FRIEND)->List())
            if (user->PointRecv == 1) return user->FriendUID;
        ADD_FAILURE() << "no friend has sent a point";
        return 0;
    }

    /// A guild of the server's own that the player may find, by its name.
    int GuildNamed(const std::string& name) {
        // Guild names travel in Base64, so the name is encoded for the search and each result is
        // decoded before it is compared.
        CWebREQ_GuildSearch search;
        search.GuildName = Crypto::ToBase64(name);
        const auto found = Send(search);
        if (found.IsSucceeded()) {
            // A search may bring several guilds, so only an exact match counts. A name that cannot
            // be decoded is treated as empty and passed over.
            for (const WSGuildInfo& guild : found->GuildList)
                if (Crypto::FromBase64(guild.GuildName).value_or("") == name) return guild.GuildUID;
        }
        ADD_FAILURE() << "no guild " << name;
        return 0;
    }

    int64_t FirstMemberAs(GUILD_MEMBER_POSITION position) const {
        // The player is skipped, so a walk does not promote, demote or kick itself. The client has
        // to hold a guild by now.
        for (const auto& member : CPlayer::Guild().m_MyGuildInfo->m_MyGuildMemberList)
            if (member->MemberPosition == position && !member->IsMe()) return member->UserUID;
        ADD_FAILURE() << "no member as " << EnumName(position);
        return 0;
    }

    int64_t FirstApplicant() const {
        // Reads what the client already holds, so it finds someone only after ReadSocial has
        // fetched the applicants, which it does for positions other than NORMAL.
        const auto& applicants = CPlayer::Guild().m_MyGuildInfo->m_GuildWaitAcceptUserList;
        if (applicants.empty()) {
            ADD_FAILURE() << "nobody has applied";
            return 0;
        }
        return applicants.front()->UserUID;
    }

    // These two stand in for what the guild window asks for after a change. They go without a
    // fault and are mostly passed to Through as the follow-up.
    void RefreshMembers() { EXPECT_TRUE(Send(CWebREQ_GuildMemberList()).IsSucceeded()); }
    void RefreshApplicants() { EXPECT_TRUE(Send(CWebREQ_GuildJoinRequestList()).IsSucceeded()); }

    // The helpers are protected, and the walks live outside the class, so they need this to call
    // them.
    friend struct SocialWalks;
};

/// Each request, a friend of the fixture so that it reaches its helpers.
struct SocialWalks {
    // Friends

    static void RecommendFriends(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_FriendRecommendList(), failure);
    }

    static void SearchFriends(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_FriendRecommendList search;
        // The same message as the recommendation, with a name filled in. The quote, the spaces and
        // the SQL words check that such a name is searched for as plain text.
        search.HeroName = Crypto::ToBase64("a' OR 1=1 --");
        test.Through(search, failure);
    }

    static void AskToBeFriends(SocialFaults& test, const RequestFailure& failure) {
        const auto offered = test.Send(CWebREQ_FriendRecommendList());
        // A failed ASSERT leaves only the walk; the test itself goes on to compare both sides.
        ASSERT_TRUE(offered.IsSucceeded());
        ASSERT_FALSE(offered->List.empty());
        test.Through(SocialFaults::To<CWebREQ_FriendRequest>(offered->List.front().UserUID), failure);
    }

    static void CancelRequest(SocialFaults& test, const RequestFailure& failure) {
        // REQUEST holds those the player has asked, RESPONSE those who have asked the player.
        // Cancelling works on the first list, accepting and rejecting on the second.
        test.Through(SocialFaults::To<CWebREQ_FriendRequestCancel>(SocialFaults::First(FRIEND_TYPE::REQUEST)), failure);
    }

    static void Accept(SocialFaults& test, const RequestFailure& failure) {
        test.Through(SocialFaults::To<CWebREQ_FriendAccept>(SocialFaults::First(FRIEND_TYPE::RESPONSE)), failure);
    }

    static void Reject(SocialFaults& test, const RequestFailure& failure) {
        test.Through(SocialFaults::To<CWebREQ_FriendReject>(SocialFaults::First(FRIEND_TYPE::RESPONSE)), failure);
    }

    static void Unfriend(SocialFaults& test, const RequestFailure& failure) {
        test.Through(SocialFaults::To<CWebREQ_FriendDelete>(SocialFaults::First(FRIEND_TYPE::FRIEND)), failure);
    }

    static void Detail(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_FriendDetail detail;
        // This message names its user in DetailUID, so the To helper, which fills UserUID, does
        // not fit.
        detail.DetailUID = std::to_string(SocialFaults::First(FRIEND_TYPE::FRIEND));
        test.Through(detail, failure);
    }

    static void SendPoint(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_FriendPointSend send;
        // Points are sent to a list of users; one friend is enough here.
        send.UserList = {std::to_string(SocialFaults::First(FRIEND_TYPE::FRIEND))};
        test.Through(send, failure);
    }

    static void TakePoint(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_FriendPointGet take;
        take.UserList = {std::to_string(SocialFaults::FriendWithAPointWaiting())};
        test.Through(take, failure);
    }

    static void FriendsSupporters(SocialFaults& test, const RequestFailure& failure) {
        test.Through(SocialFaults::To<CWebREQ_FriendSupporterInfo>(SocialFaults::First(FRIEND_TYPE::FRIEND)), failure);
    }

    static void RecommendSupporters(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_FriendSupporterRecommendList(), failure);
    }

    static void RegisterSupporter(SocialFaults& test, const RequestFailure& failure) {
        // Registers the first hero held under its own element, with the power the client works out
        // for it. The inventory must not be empty.
        const auto& [uid, hero] = *CPlayer::CharacterInventory().Datas.begin();
        CWebREQ_FriendSupporterRegister save;
        save.CharList.push_back(
            {.CharUID = std::to_string(uid), .Type = int(hero->Element()), .BattlePower = hero->BattlePower()});
        test.Through(save, failure);
    }

    static void TakeSupporterPoints(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_FriendSupporterPointGet(), failure);
    }

    static void LookAtASupporter(SocialFaults& test, const RequestFailure& failure) {
        const int64_t owner = SocialFaults::First(FRIEND_TYPE::FRIEND);
        // The friend's supporters are fetched without a fault, to learn a character that can be
        // looked at. The owner and the character then go together, as the character is another
        // player's.
        const auto lent = test.Send(SocialFaults::To<CWebREQ_FriendSupporterInfo>(owner));
        ASSERT_TRUE(lent.IsSucceeded());
        ASSERT_FALSE(lent->SupporterList.empty()) << "the friend lends nobody";
        CWebREQ_CharacterInfo look;
        look.UserUID = std::to_string(owner);
        look.CharUID = std::to_string(lent->SupporterList.front().CharUID);
        test.Through(look, failure);
    }

    // The chat

    static void Report(SocialFaults& test, const RequestFailure& failure) {
        // Another guest says a line, which the player then reports.
        const std::string guest = test.Guest;
        test.SignIn(guest + " speaker");
        // Has to be read while the speaker is signed in: after the next sign-in the same call
        // gives the player.
        const int64_t speaker = CPlayer::UserUID();
        {
            // The braces close the speaker's connection before the player signs in again.
            Speaker chat(CNetwork::Instance()->SessionID());
            chat.Say("a line to report");
        }
        test.SignIn(guest);
        // The client was last signed in as the speaker, so the player's own friends and guild are
        // read again before anything is compared.
        test.ReadSocial();
        CWebREQ_ChatReport report;
        report.ChannelType = CHAT_TYPE::CT_NORMAL;
        // The speaker and the text match the line just said, with the text in Base64 as the
        // message carries it.
        report.ChatList = {{speaker, Crypto::ToBase64("a line to report"), "2030-01-01 10:00:00"}};
        // The count of the day's reports is raised here once the report has gone through, and
        // SocialHeld then compares it with the server's.
        test.Through(report, failure, [] { ++CPlayer::ChatReportDailyCount; });
    }

    // The profile

    static void Greet(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_UserIntroduce greet;
        greet.Introduce = Crypto::ToBase64("Out on the road again.");
        // The profile holds what was typed once the answer has come.
        test.Through(greet, failure, [] { CPlayer::Introduction = "Out on the road again."; });
    }

    static void SetBirthday(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_UserBirthday birthday;
        birthday.Birthday = "2001-03-14";
        // The client's date is set from the same text that was sent. Only its month and day take
        // part in the comparison.
        test.Through(birthday, failure, [] { CPlayer::Birthday = *DateTime::Parse("2001-03-14"); });
    }

    static void ChangeFrame(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_FrameUpdate frame;
        frame.FrameID = 8300002;
        // No follow-up here, unlike the title below: the new frame has to reach the client through
        // the handling of the answer itself.
        test.Through(frame, failure);
    }

    static void ChangeTitle(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_UserChangeTitle title;
        title.TitleID = 7987302;
        test.Through(title, failure, [] { CPlayer::SetSelectedUserTitleID(7987302); });
    }

    static void Rename(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_UserHeroName rename;
        // The last five digits of the account's number make the name differ between accounts:
        // 8900000123 gives "Wanderer123", as leading zeros are dropped.
        rename.HeroName = Crypto::ToBase64(fmt::format("Wanderer{}", CPlayer::UserUID() % 100000));
        test.Through(rename, failure);
    }

    static void ChooseFavourite(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_FavoriteCharacterUpdate favourite;
        // The favourite is named by the hero's ID, not by the UID that is its key in the
        // inventory.
        favourite.CharID = std::to_string(CPlayer::CharacterInventory().Datas.begin()->second->ID());
        test.Through(favourite, failure);
    }

    // Finding a guild

    static void RecommendGuilds(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_GuildRecommend(), failure);
    }

    static void SearchGuilds(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildSearch search;
        // Only the start of a name, so the search has to work on a part of it; GuildNamed is the
        // one that insists on the whole.
        search.GuildName = Crypto::ToBase64("Blue");
        test.Through(search, failure);
    }

    static void LookAtAGuild(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildSearchInfo look;
        // The guild's number is looked up by name first, without a fault, so that the failure
        // falls on the look at the guild.
        look.GuildUID = test.GuildNamed("Bluewake");
        test.Through(look, failure);
    }

    static void Apply(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildJoinRequest apply;
        apply.GuildUID = test.GuildNamed("Bluewake");
        test.Through(apply, failure);
    }

    static void JoinAnOpenGuild(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildJoinRequest apply;
        // The same request as Apply, but to a guild that lets the player in at once, so the member
        // list is read as soon as it has gone through.
        apply.GuildUID = test.GuildNamed("Ashfall");
        test.Through(apply, failure, [&test] { test.RefreshMembers(); });
    }

    static void CancelApplication(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildJoinRequest apply;
        apply.GuildUID = test.GuildNamed("Bluewake");
        // The application is made without a fault, since there must be one to cancel. If it is
        // refused, the walk ends before the cancelling.
        ASSERT_TRUE(test.Send(apply).IsSucceeded());
        CWebREQ_GuildJoinRequestCancel cancel;
        cancel.GuildUID = apply.GuildUID;
        test.Through(cancel, failure);
    }

    static void Applications(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_GuildWaitAcceptList(), failure);
    }

    static void Found(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildCreate found;
        // The name ends in the last four digits of the account's number: 8900012345 founds
        // "Hall2345".
        found.GuildName = Crypto::ToBase64(fmt::format("Hall{}", CPlayer::UserUID() % 10000));
        found.Desc = Crypto::ToBase64("A hall of our own.");
        found.Notice = Crypto::ToBase64("Welcome!");
        found.Condition = int(GUILD_JOIN_TYPE::ACCEPT);
        // The founder's position is above an ordinary member's, so SocialHeld lists both members
        // and applicants, and both have to be read before the comparison.
        test.Through(found, failure, [&test] {
            test.RefreshMembers();
            test.RefreshApplicants();
        });
    }

    // Inside a guild

    static void Members(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_GuildMemberList(), failure);
    }

    static void GuildInformation(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_GuildInfo(), failure);
    }

    static void Leave(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildLeave leave;
        // Takes the guild from the client without a check for null, so the row must put the
        // account in a guild.
        leave.GuildUID = CPlayer::Guild().m_MyGuildInfo->m_nGuildUID;
        test.Through(leave, failure);
    }

    static void ApplicantList(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_GuildJoinRequestList(), failure);
    }

    static void AcceptApplicant(SocialFaults& test, const RequestFailure& failure) {
        // An accepted applicant leaves one list and joins the other, so both are read again.
        test.Through(SocialFaults::To<CWebREQ_GuildJoinAccept>(test.FirstApplicant()), failure, [&test] {
            test.RefreshMembers();
            test.RefreshApplicants();
        });
    }

    static void RejectApplicant(SocialFaults& test, const RequestFailure& failure) {
        // A rejection leaves the members as they were; the applicants alone are read again.
        test.Through(SocialFaults::To<CWebREQ_GuildJoinReject>(test.FirstApplicant()), failure,
                     [&test] { test.RefreshApplicants(); });
    }

    static void Promote(SocialFaults& test, const RequestFailure& failure) {
        // Promotes an ordinary member, while Demote and HandOver need a SUB_MASTER, so the guild
        // of the put-in state has to hold both besides the player.
        test.Through(SocialFaults::To<CWebREQ_GuildMemberPositionUp>(test.FirstMemberAs(NORMAL)), failure,
                     [&test] { test.RefreshMembers(); });
    }

    static void Demote(SocialFaults& test, const RequestFailure& failure) {
        test.Through(SocialFaults::To<CWebREQ_GuildMemberPositionDown>(test.FirstMemberAs(SUB_MASTER)), failure,
                     [&test] { test.RefreshMembers(); });
    }

    static void HandOver(SocialFaults& test, const RequestFailure& failure) {
        // The hand-over changes the player's own position as well as the other member's, and the
        // guild line and the member lines both show it.
        test.Through(SocialFaults::To<CWebREQ_GuildMasterSuccession>(test.FirstMemberAs(SUB_MASTER)), failure,
                     [&test] { test.RefreshMembers(); });
    }

    static void Kick(SocialFaults& test, const RequestFailure& failure) {
        // Nothing is read again afterwards, so the kicked member has to leave the client's list
        // through the handling of the answer.
        test.Through(SocialFaults::To<CWebREQ_GuildMemberKick>(test.FirstMemberAs(NORMAL)), failure);
    }

    static void RenameGuild(SocialFaults& test, const RequestFailure& failure) {
        CWebREQ_GuildNameChange rename;
        // Three digits are used here: account 8900012345 renames its guild to "Ember345".
        rename.GuildName = Crypto::ToBase64(fmt::format("Ember{}", CPlayer::UserUID() % 1000));
        test.Through(rename, failure);
    }

    static void ChangeGuildTexts(SocialFaults& test, const RequestFailure& failure) {
        const auto& mine = *CPlayer::Guild().m_MyGuildInfo;
        CWebREQ_GuildInfoChange change;
        // The mark goes out in the same message as the texts, so the present one is sent back to
        // keep it unchanged.
        change.MarkUID = mine.m_nMarkUID;
        // The way of joining changes along with the texts, and the guild line of SocialHeld shows
        // both ways, so a client that missed it differs there.
        change.JoinType = GUILD_JOIN_TYPE::OPEN;
        change.Desc = Crypto::ToBase64("Friends of the hearth, and of the road.");
        change.Notice = Crypto::ToBase64("Raid on Saturday!");
        change.RaidNotice = Crypto::ToBase64("Main boss first this time.");
        test.Through(change, failure);
    }

    static void Dissolve(SocialFaults& test, const RequestFailure& failure) {
        test.Through(CWebREQ_GuildDissolution(), failure);
    }
};

// The state has to offer what the walk looks for: a friend with a point waiting, an applicant, a
// SUB_MASTER. A new row takes a state that does, or the helpers record a failure. The name becomes
// part of the case's name, so it must be unique in the table.
const SocialRequest Requests[] = {
    {"RecommendFriends", "social-friends", SocialWalks::RecommendFriends},
    {"SearchFriends", "social-friends", SocialWalks::SearchFriends},
    {"AskToBeFriends", "social-friends", SocialWalks::AskToBeFriends},
    {"CancelFriendRequest", "social-friends", SocialWalks::CancelRequest},
    {"AcceptFriend", "social-friends", SocialWalks::Accept},
    {"RejectFriend", "social-friends", SocialWalks::Reject},
    {"Unfriend", "social-friends", SocialWalks::Unfriend},
    {"FriendDetail", "social-friends", SocialWalks::Detail},
    {"SendPoint", "social-friends", SocialWalks::SendPoint},
    {"TakePoint", "social-friends", SocialWalks::TakePoint},
    {"FriendsSupporters", "social-friends", SocialWalks::FriendsSupporters},
    {"RecommendSupporters", "social-friends", SocialWalks::RecommendSupporters},
    {"RegisterSupporter", "social-friends", SocialWalks::RegisterSupporter},
    {"TakeSupporterPoints", "social-friends", SocialWalks::TakeSupporterPoints},
    {"LookAtASupporter", "social-friends", SocialWalks::LookAtASupporter},
    {"ReportALine", "road", SocialWalks::Report},
    {"Greet", "social-profile", SocialWalks::Greet},
    {"SetBirthday", "social-profile", SocialWalks::SetBirthday},
    {"ChangeFrame", "social-profile", SocialWalks::ChangeFrame},
    {"ChangeTitle", "social-profile", SocialWalks::ChangeTitle},
    {"Rename", "social-profile", SocialWalks::Rename},
    {"ChooseFavourite", "social-profile", SocialWalks::ChooseFavourite},
    {"RecommendGuilds", "guild-none", SocialWalks::RecommendGuilds},
    {"SearchGuilds", "guild-none", SocialWalks::SearchGuilds},
    {"LookAtAGuild", "guild-none", SocialWalks::LookAtAGuild},
    {"ApplyToAGuild", "guild-none", SocialWalks::Apply},
    {"JoinAnOpenGuild", "guild-none", SocialWalks::JoinAnOpenGuild},
    {"CancelApplication", "guild-none", SocialWalks::CancelApplication},
    {"Applications", "guild-none", SocialWalks::Applications},
    {"FoundAGuild", "guild-none", SocialWalks::Found},
    {"Members", "guild-member", SocialWalks::Members},
    {"GuildInformation", "guild-member", SocialWalks::GuildInformation},
    {"LeaveTheGuild", "guild-member", SocialWalks::Leave},
    {"ApplicantList", "guild-master", SocialWalks::ApplicantList},
    {"AcceptApplicant", "guild-master", SocialWalks::AcceptApplicant},
    {"RejectApplicant", "guild-master", SocialWalks::RejectApplicant},
    {"Promote", "guild-master", SocialWalks::Promote},
    {"Demote", "guild-master", SocialWalks::Demote},
    {"HandOver", "guild-master", SocialWalks::HandOver},
    {"Kick", "guild-master", SocialWalks::Kick},
    {"RenameTheGuild", "guild-master", SocialWalks::RenameGuild},
    {"ChangeGuildTexts", "guild-master", SocialWalks::ChangeGuildTexts},
    {"Dissolve", "guild-solo", SocialWalks::Dissolve},
};

TEST_P(SocialFaults, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    // CPlayer's data is static and outlives a single case, so the friends are reset before the new
    // state is read.
    CPlayer::Friends().Init();
    Local.PutInState(CPlayer::UserUID(), request.state);
    ReadSocial();
    // The grants are made on the server, so the client knows of the 2000 crystals and the 2000000
    // gold only after the second read. Without it, the comparison would start from a client that
    // is already behind.
    Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 2000);
    Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 2000000);
    ReadSocial();
    // The comparison runs whatever became of the walk, even one that stopped at a failed ASSERT.
    request.walk(*this, failure);
    ExpectSocialAgreement();
}

// Each row is paired with each failure: 3 failures would give three cases for every request.
INSTANTIATE_TEST_SUITE_P(Social, SocialFaults,
                         testing::Combine(testing::ValuesIn(Requests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
