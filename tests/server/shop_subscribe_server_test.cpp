/*
 * Takes the premium pack, product 900006, through purchase, daily reward, extension and expiry,
 * and checks what the shop shows about it. The fixture asks the server for the end of the daily
 * track instead of reading it from the client, so the expected days rest on a fresh attendance
 * answer. The test moves the server's clock by hand to cross a day or pass the end. The caption
 * cases need no server and call the popup's function directly.
 */
#include "engine/services/store.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "player/attendance.h"
#include "player/user/attendance_messages.h"
#include "server/shop_server_test.h"
#include "ui/shop/subscribe.h"

namespace {

class ShopSubscribeServerTest : public ShopServerTest {
protected:
    static constexpr int Premium = 900006;

    static CWebREQ_AttendanceReward PremiumDay() {
        CWebREQ_AttendanceReward day;
        day.AttendanceType = ATTENDANCE_TYPE::ATT_PACKAGE_1;
        day.Day = 1;
        return day;
    }

    /// The end of the premium pack's daily track, as the server keeps it.
    std::optional<DateTime> PremiumEnd() {
        const auto info = Send(CWebREQ_AttendanceInfo());
        if (!info.Result()) return std::nullopt;
        for (const auto& track : info->List) {
            if (track.AttendanceType == ATTENDANCE_TYPE::ATT_PACKAGE_1) return DateTime::Parse(track.ExpiryDate);
        }
        // A failed request and a list without the track both end as nullopt, so a caller must know
        // that the pack is running before it dereferences the result.
        return std::nullopt;
    }
};

TEST_F(ShopSubscribeServerTest, APackRunsThirtyDaysAPurchaseAndGivesItsRewardOnceADayWhileItRuns) {
    // Nothing is given before the pack is bought.
    ExpectRefused(PremiumDay());

    // Taken before the purchase, as every later date is counted from it: the end after 30 days,
    // after 60, and a moment on day 61.
    const DateTime bought = Local.Now();
    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Premium, 1, StoreReceipt(900006))));
    // The crystals come at once, and the daily track opens: it is no item.
    EXPECT_EQ(Crystals(), crystals + 300);
    ASSERT_TRUE(PremiumEnd());
    // Comparing dates alone leaves out the time of day at which the track ends.
    EXPECT_EQ(PremiumEnd()->Date(), bought.AddDays(30).Date());

    ASSERT_TRUE(Send(PremiumDay()));
    EXPECT_EQ(Crystals(), crystals + 300 + 100);
    ExpectRefused(PremiumDay());  // once a day

    // Date() drops the time first, so this is nine in the morning of the next day at whatever hour
    // the test began.
    Local.SetTime(Local.Now().Date().AddDays(1).AddHours(9));
    ASSERT_TRUE(Send(PremiumDay()));
    EXPECT_EQ(Crystals(), crystals + 300 + 200);

    // A second month adds its days to the end of the first, not to today.
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Premium, 1, StoreReceipt(900006))));
    EXPECT_EQ(PremiumEnd()->Date(), bought.AddDays(60).Date());

    // Run out, it gives nothing more.
    Local.SetTime(bought.AddDays(61));
    ExpectRefused(PremiumDay());
    ExpectAgreement();
}

TEST_F(ShopSubscribeServerTest, APackIsPaidOnlyWithItsOwnReceiptAndOnce) {
    const int64_t crystals = Crystals();
    // Made once and kept, because the replay below must send the very same text. The test above
    // calls StoreReceipt anew for each purchase, and there the second one extends the pack.
    const std::string receipt = StoreReceipt(900006);
    ExpectRefused(CWebREQ_ShopPackageBuy(Premium, 1));                        // no receipt
    ExpectRefused(CWebREQ_ShopPackageBuy(Premium, 1, StoreReceipt(900004)));  // another pack's
    ExpectRefused(CWebREQ_ShopPackageBuy(Premium, 1, "900006|one-month|forged"));
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_FALSE(PremiumEnd());

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Premium, 1, receipt)));
    // Kept whole, so that the comparison after the replay covers the time of day too.
    const auto end = PremiumEnd();
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Premium, 1, receipt)));  // replayed: answered, not granted again
    EXPECT_EQ(Crystals(), crystals + 300);
    EXPECT_EQ(PremiumEnd(), end);
    ExpectAgreement();
}

TEST_F(ShopSubscribeServerTest, TheShopListsThePacksOnSaleAndTheirDaysLeftAfterAPurchase) {
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    std::vector<int> listed;
    // The IDs are collected in the page's order, and the comparison below depends on that order.
    for (const auto& product :
         CUIGeneralShopSubscribePageItem::PageProducts(CShopManager::Instance()->GetProductList()))
        listed.push_back(SubscriptionIDOf(*product));
    // The earlier premium pack is on sale too, though only the lobby watches it.
    EXPECT_EQ(listed, (std::vector<int>{900006, 900001, 900004}));

    const auto premium = FindSubscriptionProduct(CShopManager::Instance()->GetProductList(), Premium);
    ASSERT_TRUE(premium);
    EXPECT_LT(CUtils::GetSubScripbeRemainTime(premium).TotalDays(), 1);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(Premium, 1, StoreReceipt(900006))));
    ASSERT_TRUE(RunToEnd(CPlayer::Attendance().CoCheckAttendance()));
    // The tolerance of 0.01 day is a little over 14 minutes.
    EXPECT_NEAR(CUtils::GetSubScripbeRemainTime(premium).TotalDays(), 30, 0.01);
}

// Exactly 1.0 day still counts as an extension, while 0.5 does not. Below a day the second caption
// depends on whether the pack was bought before: the two rows with 0.5 differ in that alone.
TEST(SubscribeCaptions, ThePopupOffersAnExtensionOnlyWhileADayOrMoreIsLeft) {
    const struct {
        double days;
        bool boughtBefore;
        std::pair<std::string, std::string> captions;
    } cases[] = {
        {12.5, true, {"SYS_SUBSCRIBE_POPUP_EXTEND", "SYS_SUBSCRIBE_POPUP_TIME_INFO"}},
        {1.0, true, {"SYS_SUBSCRIBE_POPUP_EXTEND", "SYS_SUBSCRIBE_POPUP_TIME_INFO"}},
        {0.5, true, {"SYS_PURCHASE", "SYS_SUBSCRIBE_POPUP_TIME_EXPIRATION"}},
        {-3.0, true, {"SYS_PURCHASE", "SYS_SUBSCRIBE_POPUP_TIME_EXPIRATION"}},
        {0.5, false, {"SYS_PURCHASE", "SYS_SUBSCRIBE_POPUP_NEVER_PURCHASED"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUISubscribePopupScrollCell::Captions(TimeSpan::FromDays(c.days), c.boughtBefore), c.captions)
            << c.days << " days";
}

}  // namespace
