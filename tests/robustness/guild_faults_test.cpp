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

namespace {

std::string Joined(const std::vector<int>& values) {
    std::string joined;
    for (const int value : values) joined += fmt::format(" {}", value);
    return joined;
}

class GuildHallFaults : public RequestFaultTest<GuildHallFaults>,
                        public testing::WithParamInterface<std::tuple<int, RequestFailure>> {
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

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
    }

    void Run(int step, const RequestFailure& failure) {
        switch (step) {
            case 0: {
                CWebREQ_GuildMonolithLevelUp request;
                request.MonolithID = 8400110;
                return SendThrough(request, failure);
            }
            case 1: return SendThrough(CWebREQ_ShopBuy(8400201, 2), failure);
            case 2: return SendThrough(CWebREQ_ShopBuy(8400221, 1), failure);
            case 3: {
                CWebREQ_AttendanceReward request;
                request.AttendanceType = ATTENDANCE_TYPE::ATT_GUILD;
                request.Day = 1;
                return SendThrough(request, failure);
            }
            default: return SendThrough(CWebREQ_GuildShopInfo(), failure);
        }
    }
};

const char* const GuildHallSteps[] = {"RaiseABuilding", "BuyForCoins", "BuyForTheGuild", "Attend", "ShopInformation"};

TEST_P(GuildHallFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [step, failure] = GetParam();
    const int medals = CPlayer::Guild().GetGuildMedalCount();
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    Run(step, failure);
    // What the last answer set off comes back; then the client's account and guild are the server's.
    EXPECT_FALSE(RunUntil([] { return false; }, 2));
    const std::string hall = Hall();
    ExpectAgreement();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    EXPECT_EQ(hall, Hall());
    // Whatever failed, the guild's medals and the member's coins are spent once at most.
    const int medalsOnce[] = {500, 0, 300, 0, 0};
    const int64_t coinsOnce[] = {0, 200, 0, 0, 0};
    const int spentMedals = medals - CPlayer::Guild().GetGuildMedalCount();
    const int64_t spentCoins = coins - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    EXPECT_TRUE(spentMedals == 0 || spentMedals == medalsOnce[step]) << spentMedals;
    // The day's check-in pays its reward in coins rather than spending them; agreeing with the server is its check.
    if (step == 3) return;
    EXPECT_TRUE(spentCoins == 0 || spentCoins == coinsOnce[step]) << spentCoins;
}

INSTANTIATE_TEST_SUITE_P(All, GuildHallFaults,
                         testing::Combine(testing::Range(0, int(std::size(GuildHallSteps))),
                                          testing::ValuesIn(RequestFailures)),
                         [](const testing::TestParamInfo<std::tuple<int, RequestFailure>>& info) {
                             return std::string(GuildHallSteps[std::get<0>(info.param)]) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
