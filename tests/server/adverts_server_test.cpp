#include "player/player.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"
#include "ui/framework/buy_ticket_popup.h"

#include <fmt/format.h>

namespace {

struct AdvertsServerTest : ServerTest {
    static CWebREQ_UserAdMobReward Watched(int count, int advert = CUIBuyTicketPopup::STAMINA_ADMOB_ID) {
        CWebREQ_UserAdMobReward request;
        request.AdID = advert;
        request.Count = count;
        return request;
    }

    /// The views and the stamina, as the account loaded again has them.
    std::string ReadBack() {
        LoadAccount();
        std::string held = fmt::format("stamina {}; ", CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA));
        for (const WSAdMobData& views : CPlayer::UserAdMobDataList)
            held += fmt::format("{}: {} at {}; ", views.AdID, views.Count, views.UpdateTime);
        return held;
    }
};

}  // namespace

// Each request is one view, and a view waits for its own time after the one before: the day's views cannot be taken at
// once, and a forged request pays nothing.
TEST_F(AdvertsServerTest, AnAdvertIsWatchedOneAtATimeEachAfterItsWait) {
    const std::string fresh = ReadBack();
    for (const auto& [why, forged] :
         {std::pair("the day's five at once", Watched(5)), std::pair("none", Watched(0)),
          std::pair("fewer than none", Watched(-1)), std::pair("an advert that does not exist", Watched(1, 99))}) {
        ExpectRefused(forged);
        EXPECT_EQ(ReadBack(), fresh) << why;
    }

    ASSERT_TRUE(Send(Watched(1)));
    const std::string first = ReadBack();
    EXPECT_NE(first, fresh);
    // The second view waits five minutes after the first.
    Local.SetTime(Local.Now().AddSeconds(299));
    ExpectRefused(Watched(1));
    EXPECT_EQ(ReadBack(), first);
    Local.SetTime(Local.Now().AddSeconds(1));
    EXPECT_TRUE(Send(Watched(1)));
    ExpectAgreement();
}
