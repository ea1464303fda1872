/*
 * Drives CRecruitAnalyticsEvent in two stages: first the use data gathered for one draw, then the
 * finished line that reaches LocalAnalytics. The fixture loads three banners and gives the player
 * known amounts. Use data is made for a banner and a way of buying, is fed items by count used and
 * assets by new total, and then answers with names and counts. A spent asset is worked out as the
 * amount held less the new total, so the fixture's amounts have to be in place before AddAssets
 * runs.
 */
#include "features/recruit/recruit_analytics.h"
#include "base/format.h"
#include "data/table_test.h"
#include "engine/services/reporting.h"
#include "player/player.h"

namespace {

using enum ASSET_TYPE;
using enum RECRUIT_BUY_TYPE;

constexpr int ItemTicketBanner = 1;   ///< Tickets held as items 500 (paid) and 501 (free).
constexpr int AssetTicketBanner = 2;  ///< Tickets held as the assets 9 (paid) and 10 (free).
constexpr int SameTicketBanner = 3;   ///< One ticket for both.

// Apart from their own ids the three groups differ in their ticket settings alone, so a different
// result between them comes from the kind or the ids of the tickets.
struct RecruitAnalyticsTest : TableTest {
    RecruitAnalyticsTest() {
        LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(
            <Row ID="1" RecruitType="PICKUP" RecruitTicketType="RTT_ITEM" RecruitTicketID="500"
                 RecruitTicketID_FREE="501"/>
            <Row ID="2" RecruitType="PICKUP" RecruitTicketType="RTT_ASSET" RecruitTicketID="9"
                 RecruitTicketID_FREE="10"/>
            <Row ID="3" RecruitType="PICKUP" RecruitTicketType="RTT_ITEM" RecruitTicketID="500"
                 RecruitTicketID_FREE="500"/>)");
        // Spending is measured from these amounts: free crystals told as 850 mean 1000 - 850 = 150
        // spent. Changing one of them changes the numbers the cases expect.
        CPlayer::SetAssetList({{AT_CRYSTAL, 1000},
                               {AT_CRYSTAL_FREE, 1000},
                               {AT_MILEAGE, 100},
                               {AT_EVENT_COIN_1, 50},
                               {AT_EVENT_COIN_2, 50}});
    }
};

TEST_F(RecruitAnalyticsTest, SpendingIsToldByKindAndEachNameOnce) {
    const struct {
        const char* what;
        int group;
        RECRUIT_BUY_TYPE type;
        std::vector<std::pair<int, int64_t>> items;  ///< Id and count used.
        std::vector<WSAssetData> assets;             ///< The new totals.
        std::string payment, assetNames;
        // Expected counts, in the order the comparison below lists them. Tickets and crystals have
        // counters of their own; `others` sums what else was spent.
        int64_t freeTickets, tickets, freeCrystals, paidCrystals, others;
    } cases[] = {
        {"nothing spent", ItemTicketBanner, RBT_RECRUIT_1, {}, {}, "unknown", "none", 0, 0, 0, 0, 0},
        {"the day's free draw", ItemTicketBanner, RBT_FREE_PER_DAY, {}, {}, "daily_free", "none", 0, 0, 0, 0, 0},
        {"a crystal draw that shows no spending",
         ItemTicketBanner,
         RBT_CRYSTAL,
         {},
         {},
         "paid_crystal",
         "none",
         0,
         0,
         0,
         0,
         0},
        {"a ticket and free crystals",
         ItemTicketBanner,
         RBT_RECRUIT_10,
         {{500, 1}},
         {{AT_CRYSTAL_FREE, 850}},
         "free_crystal+ticket",
         "none",
         0,
         1,
         150,
         0,
         0},
        {"free tickets, then paid crystals",
         ItemTicketBanner,
         RBT_RECRUIT_10,
         {{501, 3}},
         {{AT_CRYSTAL, 0}},
         "free_ticket+paid_crystal",
         "none",
         3,
         0,
         0,
         1000,
         0},
        {"one id for both tickets counts as free",
         SameTicketBanner,
         RBT_RECRUIT_1,
         {{500, 2}},
         {},
         "free_ticket",
         "none",
         2,
         0,
         0,
         0,
         0},
        {"an item that is no ticket, and one not used",
         ItemTicketBanner,
         RBT_RECRUIT_1,
         {{77, 4}, {78, 0}},
         {},
         "item_77",
         "item_77",
         0,
         0,
         0,
         0,
         4},
        {"the same asset twice: one name, both amounts",
         ItemTicketBanner,
         RBT_RECRUIT_1,
         {},
         {{AT_MILEAGE, 90}, {AT_MILEAGE, 80}},
         "mileage",
         "mileage",
         0,
         0,
         0,
         0,
         30},
        {"ticket assets where tickets are items",
         ItemTicketBanner,
         RBT_RECRUIT_1,
         {},
         {{AT_EVENT_COIN_1, 40}, {AT_EVENT_COIN_2, 45}},
         "event_coin_1+event_coin_2",
         "event_coin_1+event_coin_2",
         0,
         0,
         0,
         0,
         15},
        {"ticket assets where tickets are assets",
         AssetTicketBanner,
         RBT_RECRUIT_1,
         {},
         {{AT_EVENT_COIN_1, 40}, {AT_EVENT_COIN_2, 45}},
         "free_ticket+ticket",
         "none",
         5,
         10,
         0,
         0,
         0},
        {"an asset that grew",
         ItemTicketBanner,
         RBT_RECRUIT_1,
         {},
         {{AT_MILEAGE, 110}},
         "unknown",
         "none",
         0,
         0,
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        // Use data adds up what it is fed, so each case starts with a new one.
        auto used = CRecruitAnalyticsEvent::CreateUseData(c.group, c.type);
        for (const auto& [id, count] : c.items) used.AddItem(id, count);
        // Totals are compared with the player's holding, not with the entry before: mileage told
        // as 90 and then 80 against 100 gives 10 + 20 = 30. A total above the holding, such as
        // 110, adds neither a name nor a count.
        used.AddAssets(c.assets);
        // The fallback shows where nothing was recorded: RBT_FREE_PER_DAY gives "daily_free",
        // RBT_CRYSTAL gives "paid_crystal", and RBT_RECRUIT_1 stays "unknown". Where a ticket or
        // an asset was recorded, its name stands.
        used.SetFallbackPaymentType(c.type);
        // Names are joined in alphabetical order, not in the order fed: the ticket goes in before
        // the free crystals, yet the text reads "free_crystal+ticket".
        EXPECT_EQ(used.PaymentType(), c.payment) << c.what;
        // Tickets and crystals are left out of this list, so it can read "none" while the payment
        // type names them.
        EXPECT_EQ(used.AssetType(), c.assetNames) << c.what;
        EXPECT_EQ((std::array{used.FreeTicketCount, used.TicketCount, used.FreeCrystalCount, used.PaidCrystalCount,
                              used.AssetCount}),
                  (std::array{c.freeTickets, c.tickets, c.freeCrystals, c.paidCrystals, c.others}))
            << c.what;
    }
}

TEST_F(RecruitAnalyticsTest, TheEventNamesTheDrawAndItsCostsInItsOwnOrder) {
    auto used = CRecruitAnalyticsEvent::CreateUseData(ItemTicketBanner, RBT_RECRUIT_10);
    used.AddItem(500, 1);
    // Gives 1000 - 850 = 150 free crystals and 100 - 90 = 10 mileage beside the one ticket, the
    // counts found in the expected text.
    used.AddAssets({{AT_CRYSTAL_FREE, 850}, {AT_MILEAGE, 90}});
    // The recruit type comes from this argument: the event says "equipment" although the banner's
    // row says PICKUP.
    CRecruitAnalyticsEvent::Send(ItemTicketBanner, RBT_RECRUIT_10, "equipment", used);

    const auto& calls = GetSystem<LocalAnalytics>().Calls();
    // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(calls.empty());
    // The whole text is compared, so a renamed, missing or reordered field fails the test. The two
    // player ids are the only parts filled in at run time.
    EXPECT_EQ(calls.back(), Format("LogAttribution recruit_info user_uid=\"{0}\" server_uid=\"{1}\" "
                                   "recruit_group_id=\"1\" recruit_type=\"equipment\" recruit_buy_type=\"recruit_10\" "
                                   "payment_type=\"free_crystal+mileage+ticket\" use_free_ticket_count=\"0\" "
                                   "use_ticket_count=\"1\" use_free_crystal_count=\"150\" "
                                   "use_paid_crystal_count=\"0\" use_asset_type=\"mileage\" use_asset_count=\"10\"",
                                   CPlayer::UserUID(), int64_t(CPlayer::ServerGroupUID)));
}

}  // namespace
