/*
 * Checks how answers to guild requests build, change and clear the player's guild, and what they
 * do to balances, applications and mission counts. The fixture sets the clock, makes the player
 * user 5 and loads the building rows that a guild's limits come from. GuildJson and Members supply
 * pieces of JSON that the tests put together into answers. The tests work on the guild object held
 * by the player, and each answer builds on the state left by the one before, so the order of the
 * requests within a test matters.
 */
#include "features/guild/guild.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/guild/guild_messages.h"
#include "features/progression/task_recorder.h"
#include "net/service_test.h"
#include "player/player.h"

namespace {

using enum GUILD_MEMBER_POSITION;

// "Ember", "Ash", "Rin" and "Oak" in Base64.
constexpr auto Ember = "RW1iZXI=";

struct GuildTest : WithService<TableTest> {
    GuildTest() {
        CPlayer::SetServerTime(Noon);
        // User 5 is the second entry in Members, so the player is a sub master wherever that list
        // is sent.
        CPlayer::SetUserUID(5);
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="GUILD_REJOIN_DAY" ValueString="3"/>)");
        // A member hall at level 4 and the starting rows of each type.
        LoadRows(TEMPLET_TYPE::GuildMonolithTemplet, R"(
            <Row ID="1" Type="MEMBER" MonolithLevel="1" BasicMonolith="1" EffectType="MAX_GUILD_MEMBER"
                 EffectValue="20"/>
            <Row ID="2" Type="MARKET" MonolithLevel="1" BasicMonolith="1" EffectValue="3"/>
            <Row ID="3" Type="FACILITY_DISCOUNT" BasicMonolith="1" EffectType="GUILD_DISCOUNT_BUFF"
                 EffectValue="50"/>
            <Row ID="4" Type="MEMBER" MonolithLevel="4" EffectType="MAX_GUILD_MEMBER,SUB_MASTER"
                 EffectValue="30,3"/>)");
    }

    // The extra text is placed just before the closing brace and has to bring its own leading
    // comma.
    static std::string GuildJson(int uid, std::string_view extra = "") {
        return Format(R"({{"GuildUID":{0},"GuildName":"{1}","GuildLevel":2{2}}})", uid, Ember, extra);
    }

    // Keeps the order of the guild's list, so it can be used to check the ranking. The guild must
    // exist.
    std::vector<std::string> MemberNames() const {
        std::vector<std::string> names;
        for (const auto& member : Guild.m_MyGuildInfo->m_MyGuildMemberList) names.push_back(member->Name);
        return names;
    }

    // Refers to the guild object itself, so it stays usable when the information inside is
    // replaced or removed.
    CGuild& Guild = CPlayer::Guild();
    const DateTime Noon{2030, 5, 3, 12};
};

// A bare field, not a whole object: it goes beside the guild in an answer. The third member has no
// AttenTime, to stand for someone who never attended.
constexpr auto Members = R"("MemberList":[
    {"UserUID":1,"HeroName":"QXNo","MemberPosition":0,"GuildPoint":90,"AttenTime":"2030-05-02 10:00:00"},
    {"UserUID":5,"HeroName":"Umlu","MemberPosition":1,"GuildPoint":10,"AttenTime":"2029-05-03 10:00:00"},
    {"UserUID":3,"HeroName":"T2Fr","MemberPosition":2,"GuildPoint":0}])";

}  // namespace

TEST_F(GuildTest, TheInformationBuildsTheGuildWithItsMembersInRankOrder) {
    // Building 999 has no row, and no building is given for the market or the discount.
    ASSERT_TRUE(Send(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0},{1},"GuildRanking":4,"IsRankingReward":1,"MyPoint":7,
                                "NewGuildMaster":"T2Fr"}})",
                                                 GuildJson(8, R"(,"Monolith":[4,999])"), Members)));
    const auto& mine = Guild.m_MyGuildInfo;
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->m_GuildName, "Ember");
    // The highest MemberPosition comes first, so the list is the reverse of the order sent: 2, 1,
    // 0.
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Oak", "Rin", "Ash"}));
    EXPECT_EQ(mine->m_MyGuildPosition, SUB_MASTER);
    // The member count is taken from the list, and the player is the one sub master in it.
    EXPECT_EQ(std::tuple(mine->m_nMemberCount, mine->m_nCurrentSubMasterCount), std::tuple(3, 1));
    // The member hall sets the level and limits; the missing types get their starting rows.
    EXPECT_EQ(std::tuple(mine->m_nGuildLevel, mine->m_nMaxMemberCount, mine->m_nMaxSubMasterCount, mine->m_nShopLevel),
              std::tuple(4, 30, 3, 3));
    // Row 4 from the answer, with the starting rows 2 and 3 added. The level is therefore 4,
    // although GuildJson sends 2.
    EXPECT_EQ(mine->GetCurrentMonolithTemplets().size(), 3u);
    // The effect value counts thousandths: 50 makes 0.05.
    EXPECT_FLOAT_EQ(Guild.CraftDiscountRate(), 0.05f);
    EXPECT_EQ(mine->m_nGuildRaidRanking, 4);
    EXPECT_TRUE(Guild.m_bCheckSeasonRankingReward);
    EXPECT_EQ(Guild.m_strNewMasterName, "Oak");

    // A visit a year ago to the day is no visit today, and no record of one at all is none either.
    std::vector<std::string> attended;
    // Compares full dates: Rin's last visit was on the same day and month, but in 2029.
    for (const auto& member : Guild.GetToDayAttendGuildMember()) attended.push_back(member->Name);
    EXPECT_TRUE(attended.empty());
    // Index 1 is Rin in rank order. Ash, who came the day before, must still be left out.
    Guild.m_MyGuildInfo->m_MyGuildMemberList[1]->AttenTime = "2030-05-03 01:00:00";
    attended.clear();
    for (const auto& member : Guild.GetToDayAttendGuildMember()) attended.push_back(member->Name);
    EXPECT_EQ(attended, std::vector<std::string>{"Rin"});
}

// A type without a building gets its starting rows, unless the buildings cover as many types as there are starting
// rows; a listed guild that names no raid fights the player's guild's.
TEST_F(GuildTest, MissingBuildingTypesTakeTheirStartingRowsAndAListedGuildTheRaidOfThePlayers) {
    // Each case pairs the buildings sent with the rows expected. Known buildings keep the order
    // they came in, unknown ones such as 999 are dropped, and starting rows are added at the end.
    const struct {
        std::vector<int> built;
        std::vector<int> current;
    } cases[] = {
        {{4, 999}, {4, 2, 3}},
        {{4, 2, 999, 3}, {4, 2, 3}},
        {{4, 1, 2}, {4, 1, 2, 3}},  // two member halls cover one type
        {{}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        WSGuildInfo record;
        record.Monolith = c.built;
        std::vector<int> current;
        for (const auto& monolith : CGuildInfo(record).GetCurrentMonolithTemplets()) current.push_back(monolith->ID);
        // The four cases differ in length, so the size is enough to tell which one failed.
        EXPECT_EQ(current, c.current) << c.built.size();
    }

    WSGuildInfo listed;
    // Neither the listed guild nor the player has a raid yet, so there is nothing to fall back on.
    EXPECT_EQ(CGuildInfo(listed).m_nCurrentGuildRaidID, 0);
    ASSERT_TRUE(Send(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0}}})", GuildJson(8, R"(,"GuildRaidID":7)"))));
    EXPECT_EQ(CGuildInfo(listed).m_nCurrentGuildRaidID, 7);
    listed.GuildRaidID = 2;
    // A raid named by the listed guild itself wins over the 7 of the player's guild.
    EXPECT_EQ(CGuildInfo(listed).m_nCurrentGuildRaidID, 2);
}

TEST_F(GuildTest, WithoutAGuildTheRejoinWaitAndTheApplicationsStay) {
    ASSERT_TRUE(Send(CWebREQ_GuildRecommend(),
                     Format(R"({{"GuildList":[{0},{1}]}})", GuildJson(8), GuildJson(9, R"(,"Condition":2)"))));
    // Guild 9 is the one left out, because of its Condition of 2.
    ASSERT_EQ(Guild.m_SearchGuildInfoList.size(), 1u);  // The hidden one is left out.

    CWebREQ_GuildJoinRequest request;
    request.GuildUID = 8;
    ASSERT_TRUE(Send(request, "{}"));
    // The answer was empty, so the waiting entry comes from the guild found by the search before.
    // It is no longer marked as a search result.
    ASSERT_EQ(Guild.m_WaitAcceptGuildInfoList.size(), 1u);
    EXPECT_FALSE(Guild.m_WaitAcceptGuildInfoList[0]->m_bSearchInfo);

    ASSERT_TRUE(Send(CWebREQ_GuildInfo(), R"({"LeavedTime":"2030-05-02 12:00:00"})"));
    EXPECT_FALSE(Guild.m_MyGuildInfo);
    // The time of leaving plus the three days of GUILD_REJOIN_DAY: 2 May at noon becomes 5 May at
    // noon. The clock stands at 3 May, so joining is closed.
    EXPECT_EQ(Guild.m_JoinWaitTime, DateTime(2030, 5, 5, 12));
    EXPECT_FALSE(Guild.IsEnableJoin());
    EXPECT_EQ(Guild.m_WaitAcceptGuildInfoList.size(), 1u);

    // Found in a guild, the applications are over.
    ASSERT_TRUE(Send(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0}}})", GuildJson(8))));
    EXPECT_TRUE(Guild.m_WaitAcceptGuildInfoList.empty());
    ASSERT_TRUE(Send(CWebREQ_GuildLeave(), R"({"JoinWaitTime":""})"));
    EXPECT_FALSE(Guild.m_MyGuildInfo);
    // An empty time is read as the earliest date, and the three days are added to that, which lies
    // long in the past and so means no wait.
    EXPECT_EQ(Guild.m_JoinWaitTime, DateTime::Min().AddDays(3));
}

TEST_F(GuildTest, AnswersChangeOnlyWhatTheyAreAbout) {
    ASSERT_TRUE(Send(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0},{1}}})", GuildJson(8), Members)));
    // A new request takes the id of the guild the player is in at that moment.
    EXPECT_EQ(CWebREQ_GuildMemberList().GuildUID, 8);

    CWebREQ_GuildMemberKick kick;
    kick.UserUID = "42";  // Not a member: only the count is made again.
    ASSERT_TRUE(Send(kick, R"({"MemberList":[]})"));
    // The empty MemberList in the answer does not wipe the members; who leaves is decided by the
    // UserUID of the request.
    EXPECT_EQ(MemberNames().size(), 3u);
    kick.UserUID = "1";
    ASSERT_TRUE(Send(kick, "{}"));
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Oak", "Rin"}));
    EXPECT_EQ(Guild.m_MyGuildInfo->m_nMemberCount, 2);

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100);
    ASSERT_TRUE(
        Send(CWebREQ_GuildNameChange(), R"({"Guild":{"GuildName":"QXNo","Medal":99},"Asset_1":40,"Asset_2":2})"));
    EXPECT_EQ(Guild.GetGuildName(), "Ash");
    // Only the name is taken from the guild in this answer; the medal count of 99 is ignored.
    EXPECT_EQ(Guild.GetGuildMedalCount(), 0);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), 40);
    // Asset_1 became the crystal balance, while Asset_2 does not touch the gold.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 100);

    // A restart forgets the player's guild.
    CPlayer::Guild().RemoveAll();
    EXPECT_EQ(CWebREQ_GuildMemberList().GuildUID, 0);
    EXPECT_EQ(Guild.GetGuildName(), "");
}

TEST_F(GuildTest, AGuildMadeByThePlayerIsLedByThePlayer) {
    // Leaves an application to another guild waiting, so that founding one can be seen to clear
    // it.
    ASSERT_TRUE(Send(CWebREQ_GuildWaitAcceptList(), Format(R"({{"GuildList":[{0}]}})", GuildJson(9))));
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    ASSERT_TRUE(Send(CWebREQ_GuildCreate(), Format(R"({{"Guild":{0},"Asset":700}})", GuildJson(8))));
    // The answer has no member list, so the rank does not come from there: the founder is made
    // master directly.
    EXPECT_EQ(Guild.m_MyGuildInfo->m_MyGuildPosition, MASTER);
    EXPECT_TRUE(Guild.m_WaitAcceptGuildInfoList.empty());
    // Asset is what remains, not the price: the balance is set to 700.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 700);
}

TEST_F(GuildTest, ApplyingJoiningAndFoundingEachCountOnceForTheMissions) {
    using enum CONTENT_TASK_TYPE;
    // A new recorder for every request keeps the counts apart. It is a local object, so it has to
    // be taken out of the manager before the function returns.
    const auto feeds = [&](const auto& request, const std::string& answer) {
        TaskRecorder recorder;
        CContentTaskManager::Instance().AddContentManager(recorder);
        EXPECT_TRUE(Send(request, answer));
        CContentTaskManager::Instance().RemoveContentManager(recorder);
        return recorder.Feeds[CTT_GUILD_REQUEST];
    };
    // Applying looks the guild up among those found, so guild 9 has to be in the search list
    // first.
    ASSERT_TRUE(Send(CWebREQ_GuildRecommend(), Format(R"({{"GuildList":[{0}]}})", GuildJson(9))));
    CWebREQ_GuildJoinRequest apply;
    apply.GuildUID = 9;
    // The steps below form a chain. The first application stays pending, the information answer
    // turns it into a membership and counts once, and the same answer again finds nothing pending.
    // After leaving, an application that is accepted at once counts one and not two.
    EXPECT_EQ(feeds(apply, "{}"), 1) << "applied only";
    EXPECT_EQ(feeds(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0}}})", GuildJson(9))), 1) << "accepted while away";
    EXPECT_EQ(feeds(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0}}})", GuildJson(9))), 0) << "nothing pending";
    EXPECT_EQ(feeds(CWebREQ_GuildLeave(), R"({"JoinWaitTime":""})"), 0);
    EXPECT_EQ(feeds(apply, Format(R"({{"Guild":{0}}})", GuildJson(9))), 1) << "joined at once";

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    TaskRecorder recorder;
    CContentTaskManager::Instance().AddContentManager(recorder);
    ASSERT_TRUE(Send(CWebREQ_GuildCreate(), Format(R"({{"Guild":{0},"Asset":700}})", GuildJson(8))));
    CContentTaskManager::Instance().RemoveContentManager(recorder);
    EXPECT_EQ(recorder.Feeds[CTT_GUILD_REQUEST], 1);
    // The spending reported is the difference between the balances: 1000 - 700 = 300.
    EXPECT_EQ(recorder.Spent, (std::vector<std::pair<ASSET_TYPE, int64_t>>{{ASSET_TYPE::AT_GOLD, 300}}));
}

TEST_F(GuildTest, TheGuildTakesItsOwnCodes) {
    EXPECT_TRUE(CGuild::OnError(int(SYSTEM_LOG::SL_GUILD_RAID_MAIN_BOSS_COMPLETE_3)));
    // A code just below the guild's own must be left for others to handle.
    EXPECT_FALSE(CGuild::OnError(int(SYSTEM_LOG::SL_GUILD_SEASON) - 2));
}

TEST_F(GuildTest, RaidRewardsStayOpenAfterTheSeasonUntilTheyAreTaken) {
    // On 3 May 2030 the first raid has ended and the second has not begun.
    LoadRows(TEMPLET_TYPE::GuildRaidTemplet, R"(<Row ID="1" StartDateTime="2030-04-01" RewardDateTime="2030-04-20"
        EndDateTime="2030-04-25"/><Row ID="2" StartDateTime="2030-06-01" EndDateTime="2030-06-25"/>)");
    LoadRows(TEMPLET_TYPE::GuildRaidPointRewardTemplet, R"(<Row ID="7" GuildRaidID="1" NeedPoint="100"/>)");
    // ASSERT_TRUE leaves only this function when it fails, not the test that called it.
    const auto info = [&](std::string_view raid) {
        ASSERT_TRUE(Send(CWebREQ_GuildInfo(), Format(R"({{"Guild":{0},"PlayCount":5}})", GuildJson(8, raid))));
    };
    info(R"(,"GuildRaidID":2)");
    EXPECT_FALSE(Guild.m_MyGuildInfo->GetIsEnableRaidReward());  // Not begun.

    info(R"(,"GuildRaidID":1)");
    // Read only after the second answer, as each information answer builds the guild's information
    // anew.
    const auto& mine = Guild.m_MyGuildInfo;
    EXPECT_TRUE(mine->GetIsEnableRaidReward());  // Five attacks, and no daily reward taken.
    // Five attacks would earn more, but at most two daily rewards count, so two taken close them.
    mine->m_DailyRewardList = std::vector{1, 2};
    EXPECT_FALSE(mine->GetIsEnableRaidReward());  // Only two a day count.

    // The guild's 100 points reach the NeedPoint of row 7, which opens the point reward.
    mine->m_nMyPoint = 1;
    mine->m_nGuildPoint = 100;
    EXPECT_TRUE(mine->GetIsEnableRaidReward());
    mine->m_PointRewardList = std::vector{7};
    EXPECT_FALSE(mine->GetIsEnableRaidReward());
    // This list works the other way round from the two above: an entry here opens the rewards
    // instead of closing one.
    mine->m_KillRewardList = std::vector{3};
    EXPECT_TRUE(mine->GetIsEnableRaidReward());
}

namespace {

// A member's last visit in whole days, else whole hours, else "now" under five minutes, else whole minutes; the
// player's own row is always "now", and a member never seen a dash.
TEST_F(GuildTest, AMembersLastVisitReadsInTheLargestWholeUnit) {
    const std::string now = "<color=#F1F1F1>" + GetML("SYS_NOW_CONNECT") + "</color>";
    // The cases sit on the edges and show rounding down: 49 hours are 2 days, 23 hours 59 minutes
    // are 23 hours, and 299 seconds fall one short of the five minutes where counting starts.
    const std::vector<std::pair<TimeSpan, std::string>> cases = {
        {TimeSpan::FromHours(49), GetML("SYS_LOGIN_TIME_DAY", 2)},
        {TimeSpan::FromMinutes(23 * 60 + 59), GetML("SYS_LOGIN_TIME_HOUR", 23)},
        {TimeSpan::FromMinutes(59), GetML("SYS_LOGIN_TIME_MIN", 59)},
        {TimeSpan::FromMinutes(5), GetML("SYS_LOGIN_TIME_MIN", 5)},
        {TimeSpan::FromSeconds(299), now},
    };
    for (const auto& [since, text] : cases)
        EXPECT_EQ(CGuildMemberInfo::GetLastTimeStr(since), text) << since.TotalMinutes();

    CGuildMemberInfo other;
    other.UserUID = 6;
    // LoginTime was never set, so there is nothing to measure from.
    EXPECT_EQ(other.LastLoginTimeStr(), "-");
    other.LoginTime = Noon.AddHours(-3).ToString();
    EXPECT_EQ(other.LastLoginTimeStr(), GetML("SYS_LOGIN_TIME_HOUR", 3));
    CGuildMemberInfo me = other;
    // Only the user id differs from the other member: 5 is the player, whose three hours are then
    // ignored.
    me.UserUID = 5;
    EXPECT_EQ(me.LastLoginTimeStr(), now);
    me.LoginTime.clear();
    EXPECT_EQ(me.LastLoginTimeStr(), "-") << "no visit at all reads as none, even for the player";
    // The attendance text treats the player differently from the login text: it reads as now even
    // with no time recorded.
    EXPECT_EQ(me.LastAttendTimeStr(), now);
}

}  // namespace
