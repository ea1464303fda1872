// Each request of the guild hall's buildings, shop and attendance, failed in each way a network or a server fails: the
// player is told or the request is sent again, nothing is paid twice, and afterwards the client holds what the server
// holds.

#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/attendance.h"
#include "player/user/attendance_messages.h"
#include "request_faults.h"

#include <optional>

namespace {

std::string Joined(const std::vector<int>& values) {
    std::string joined;
    for (const int value : values) joined += fmt::format(" {}", value);
    return joined;
}

class GuildHallFaults;

/// One request of the hall, and what it spends at most once whatever fails: the guild's medals, the member's coins.
struct GuildHallRequest {
    const char* name;
    void (*walk)(GuildHallFaults& test, const RequestFailure& failure);
    int medalsOnce = 0;
    /// None for the day's check-in, which pays its reward in coins rather than spending them: agreeing with the
    /// server is its check.
    std::optional<int64_t> coinsOnce = 0;
};

class GuildHallFaults : public RequestFaultTest<GuildHallFaults>,
                        public testing::WithParamInterface<std::tuple<GuildHallRequest, RequestFailure>> {
protected:
    GuildHallFaults() : RequestFaultTest("guild hall") {
        Local.PutInState(CPlayer::UserUID(), "guild-master");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    }

    /// The guild's medals and buildings and the day's check-in, as the client holds them.
    static std::string Hall() {
        const auto& guild = CPlayer::Guild().m_MyGuildInfo;
        if (!guild) return "no guild";
        const auto attendance = CPlayer::Guild().AttendanceData();
        return fmt::format("{} medals, buildings {}, checked in {}", guild->m_nMedal, Joined(guild->m_Monolith),
                           attendance && attendance->IsAttendance());
    }

public:
    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << R::Path << " failed in silence";
    }
};

const GuildHallRequest GuildHallRequests[] = {
    {"RaiseABuilding",
     [](GuildHallFaults& test, const RequestFailure& failure) {
         CWebREQ_GuildMonolithLevelUp request;
         request.MonolithID = 8400110;
         test.SendThrough(request, failure);
     },
     500},
    {"BuyForCoins",
     [](GuildHallFaults& test, const RequestFailure& failure) {
         test.SendThrough(CWebREQ_ShopBuy(8400201, 2), failure);
     },
     0, 200},
    {"BuyForTheGuild",
     [](GuildHallFaults& test, const RequestFailure& failure) {
         test.SendThrough(CWebREQ_ShopBuy(8400221, 1), failure);
     },
     300},
    {"Attend",
     [](GuildHallFaults& test, const RequestFailure& failure) {
         CWebREQ_AttendanceReward request;
         request.AttendanceType = ATTENDANCE_TYPE::ATT_GUILD;
         request.Day = 1;
         test.SendThrough(request, failure);
     },
     0, std::nullopt},
    {"ShopInformation",
     [](GuildHallFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildShopInfo(), failure); }},
};

TEST_P(GuildHallFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [request, failure] = GetParam();
    const int medals = CPlayer::Guild().GetGuildMedalCount();
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    request.walk(*this, failure);
    // What the last answer set off comes back; then the client's account and guild are the server's.
    EXPECT_FALSE(RunUntil([] { return false; }, 2));
    const std::string hall = Hall();
    ExpectAgreement();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(hall, Hall());
    // Whatever failed, the guild's medals and the member's coins are spent once at most.
    const int spentMedals = medals - CPlayer::Guild().GetGuildMedalCount();
    EXPECT_TRUE(spentMedals == 0 || spentMedals == request.medalsOnce) << spentMedals;
    if (!request.coinsOnce) return;
    const int64_t spentCoins = coins - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    EXPECT_TRUE(spentCoins == 0 || spentCoins == *request.coinsOnce) << spentCoins;
}

INSTANTIATE_TEST_SUITE_P(All, GuildHallFaults,
                         testing::Combine(testing::ValuesIn(GuildHallRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
