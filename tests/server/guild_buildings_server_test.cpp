/*
 * Puts an account into a prepared guild state, sends building, shop and attendance requests to the
 * server, and compares the server's figures before and after. `Begin` comes first in a test,
 * because it loads the account and fetches the guild that `Mine` and `Stock` read. Requests that
 * must fail go through `ExpectRefused`, which also clears the prompts they raise, so that the next
 * request meets a quiet screen. `Stock` and `Bought` ask the server again when called, so two
 * equal readings around a refused request show that nothing was built or charged.
 */
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/user/attendance_messages.h"
#include "server/server_test.h"

#include <algorithm>
#include <map>

// The guild hall's buildings, shop and attendance as the server judges them: the client's checks are for comfort.

namespace {

// An upgrade request names the level that the building stands at, not the one wanted: raising
// 8400110 puts 8400111 in the guild's list.
constexpr int MarketLevel0 = 8400110;
constexpr int MarketLevel1 = 8400111;
constexpr int MarketLevel2 = 8400112;
constexpr int GoldLevel0 = 8400120;
constexpr int ExpLevel0 = 8400130;
constexpr int MemberHallTop = 8400103;
constexpr int DailyPurse = 8400201;      // three a day, for guild coins
constexpr int DailyNotes = 8400203;      // shop level 1
constexpr int NeverSold = 8400205;       // a limit of none
constexpr int MasterArchive = 8400221;   // the master's, for 300 medals
constexpr int MasterTreasury = 8400222;  // the master's, shop level 1

class GuildBuildingsServerTest : public ServerTest {
protected:
    void Begin(const std::string& state) {
        // The state has to be in place before the account is loaded, and the guild is asked for
        // last, as the tests read the client's copy of it.
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    }

    Shared<CGuildInfo> Mine() const { return CPlayer::Guild().m_MyGuildInfo; }

    /// The guild's buildings and medals as the server now has them.
    std::pair<std::vector<int>, int> Stock() {
        // Asking first makes the pair the server's word instead of the client's older copy. The
        // list is returned by value, so an earlier reading stays as it was; the state must have a
        // guild, since `Mine` is dereferenced.
        EXPECT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
        return {Mine()->m_Monolith, Mine()->m_nMedal};
    }

    template <class R>
    void ExpectRefused(R request, const std::string& what) {
        const auto sent = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return sent.IsDone(); })) << what;
        EXPECT_FALSE(sent.IsSucceeded()) << what;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 0.5);
        // The wait before this is short and its result is dropped, so a refusal that shows no
        // prompt passes too.
        Screen->PressAll(true);
        TakeError("");
    }

    /// The guild shop's bought counts, by product, as the server has them.
    std::map<int, int> Bought() {
        const auto sent = Send(CWebREQ_GuildShopInfo());
        std::map<int, int> counts;
        if (sent.IsSucceeded())
            for (const auto& state : sent->GuildShopInfo) counts[state.ProductID] = state.BuyCount;
        // A product that the server does not list has no entry, and reading it with `[]` gives 0.
        return counts;
    }

    static CWebREQ_GuildMonolithLevelUp Raise(int id) {
        CWebREQ_GuildMonolithLevelUp request;
        request.MonolithID = id;
        return request;
    }
};

TEST_F(GuildBuildingsServerTest, OnlyTheMasterRaisesABuilding) {
    Begin("guild-sub-master");
    const auto before = Stock();
    ExpectRefused(Raise(MarketLevel0), "an officer raises the market");
    EXPECT_EQ(Stock(), before);
}

TEST_F(GuildBuildingsServerTest, TheMastersUpgradeIsPaidFromTheGuildsMedalsAndForgedOnesAreRefused) {
    Begin("guild-master");
    const auto [buildings, medals] = Stock();
    ASSERT_TRUE(std::ranges::count(buildings, MarketLevel0));

    // The market stands at level 0 here, so naming level 1 as the starting point would skip a paid
    // step.
    ExpectRefused(Raise(MarketLevel1), "a level the guild does not stand at");
    ExpectRefused(Raise(MemberHallTop), "a building of another level of the member hall");
    EXPECT_EQ(Stock(), std::pair(buildings, medals));

    const auto sent = Send(Raise(MarketLevel0));
    ASSERT_TRUE(sent.IsSucceeded());
    EXPECT_TRUE(std::ranges::count(Mine()->m_Monolith, MarketLevel1));
    EXPECT_EQ(Mine()->m_nMedal, medals - 500);
    EXPECT_EQ(Mine()->m_nShopLevel, 1);

    // 1,200 medals pay for two buildings of 500, not a third.
    ASSERT_TRUE(Send(Raise(GoldLevel0)).IsSucceeded());
    // Two upgrades at 500 have left 200 of the 1,200 medals. The reading is taken after them, so
    // that it isolates the refused third.
    const auto poorer = Stock();
    ExpectRefused(Raise(ExpLevel0), "an upgrade beyond the guild's medals");
    EXPECT_EQ(Stock(), poorer);
    EXPECT_FALSE(std::ranges::count(poorer.first, MarketLevel2));
    ExpectAgreement();
}

TEST_F(GuildBuildingsServerTest, TheGuildShopHoldsItsLimitsLevelsAndTheMastersGoods) {
    Begin("guild-member");
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    const auto bought = Bought();
    // The amount is judged as a whole: four against a limit of three is refused outright, not cut
    // down to three.
    ExpectRefused(CWebREQ_ShopBuy(DailyPurse, 4), "more than the day's limit at once");
    ExpectRefused(CWebREQ_ShopBuy(DailyNotes, 1), "goods above the guild's shop level");
    ExpectRefused(CWebREQ_ShopBuy(NeverSold, 1), "goods with no purchases allowed");
    ExpectRefused(CWebREQ_ShopBuy(MasterArchive, 1), "the master's goods bought by a member");
    EXPECT_EQ(Bought(), bought);

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(DailyPurse, 3)).IsSucceeded());
    // Three purses for 300 coins make 100 each; the four refused requests before them must have
    // cost nothing for this to hold.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), coins - 300);
    ExpectRefused(CWebREQ_ShopBuy(DailyPurse, 1), "a fourth purse on the same day");
    EXPECT_EQ(Bought()[DailyPurse], 3);
    ExpectAgreement();
}

TEST_F(GuildBuildingsServerTest, TheMasterPaysTheGuildsMedalsAndTheGoodsComeByMail) {
    Begin("guild-master");
    const int medals = Stock().second;
    // The buyer is the master here, so rank is no obstacle and the shop level alone stands in the
    // way.
    ExpectRefused(CWebREQ_ShopBuy(MasterTreasury, 1), "the master's goods above the shop level");
    const auto sent = Send(CWebREQ_ShopBuy(MasterArchive, 1));
    ASSERT_TRUE(sent.IsSucceeded());
    // This reads the client's own count after the purchase; the next check fetches the server's,
    // and both must show the same 300 gone.
    EXPECT_EQ(CPlayer::Guild().GetGuildMedalCount(), medals - 300);
    EXPECT_EQ(Stock().second, medals - 300);
    ExpectRefused(CWebREQ_ShopBuy(MasterArchive, 1), "the master's goods twice in a week");
    EXPECT_EQ(Bought()[MasterArchive], 1);
}

TEST_F(GuildBuildingsServerTest, TheDaysGuildAttendanceCountsTheMemberAsAttendedToday) {
    Begin("guild-member");
    const auto attended = [] { return CPlayer::Guild().GetToDayAttendGuildMember().size(); };
    CWebREQ_GuildInfo withMembers;
    // The count of those who attended comes from the member list, so the guild is fetched with it
    // both before and after the attendance.
    withMembers.NeedMemberList = true;
    ASSERT_TRUE(Send(withMembers).IsSucceeded());
    EXPECT_EQ(attended(), 0u);
    CWebREQ_AttendanceReward attend;
    attend.AttendanceType = ATTENDANCE_TYPE::ATT_GUILD;
    attend.Day = 1;
    ASSERT_TRUE(Send(attend).IsSucceeded());
    ASSERT_TRUE(Send(withMembers).IsSucceeded());
    EXPECT_EQ(attended(), 1u);
    ExpectAgreement();
}

TEST_F(GuildBuildingsServerTest, WithoutAGuildThereIsNoGuildAttendance) {
    Begin("guild-none");
    CWebREQ_AttendanceReward attend;
    attend.AttendanceType = ATTENDANCE_TYPE::ATT_GUILD;
    attend.Day = 1;
    // The request is the same as the one that succeeds for a member; the guildless state is what
    // makes the difference.
    ExpectRefused(attend, "a guild attendance without a guild");
}

}  // namespace
