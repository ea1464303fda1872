#include "features/shop/messages/shop_messages.h"
#include "server/shop_server_test.h"

namespace {

constexpr int SurveyGold = 7891001;       // 100 points, three a day, in quantities.
constexpr int FieldNotes = 7891002;       // 300 points, one a week.
constexpr int Whetstones = 7891004;       // The first step of a chain, one a week.
constexpr int LargeWhetstones = 7891005;  // Its second step.
constexpr int SurveyJournal = 7891006;    // 120 points, no limit.
constexpr int JournalCrate = 7891011;     // The second season: 200 points, two a week.

class ShopResearchServerTest : public ShopServerTest {
protected:
    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH); }
};

TEST_F(ShopResearchServerTest, TheSurveysGoodsSellWithinTheirLimitsAndTheSecondSeasonOnlyOnceItIsOpen) {
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_RESEARCH), 1000);
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(FieldNotes, 1)));
    EXPECT_EQ(Points(), 700);

    const struct {
        int product;
        int count;
    } forged[] = {
        {FieldNotes, 1},       // bought out for the week
        {LargeWhetstones, 1},  // the chain's second step before its first
        {SurveyGold, 4},       // more than the day's three
        {SurveyJournal, 6},    // more than the points held pay for
        {JournalCrate, 1},     // the second season has not opened
    };
    for (const auto& c : forged) ExpectRefused(CWebREQ_ShopBuy(c.product, c.count));
    EXPECT_EQ(Points(), 700);
    ExpectAgreement();

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(Whetstones, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(LargeWhetstones, 1)));
    EXPECT_EQ(Points(), 700 - 150 - 250);
    ExpectAgreement();
}

TEST_F(ShopResearchServerTest, AWonSecondHardStageOpensTheSecondSeason) {
    Local.PutInState(CPlayer::UserUID(), "shop-research");
    LoadAccount();
    const int64_t before = Points();
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(JournalCrate, 2)));
    EXPECT_EQ(Points(), before - 400);
    ExpectRefused(CWebREQ_ShopBuy(JournalCrate, 1));  // both of the week's are bought
    EXPECT_EQ(Points(), before - 400);
    ExpectAgreement();
}

}  // namespace
