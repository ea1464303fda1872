/*
 * Checks how RecruitPayments::Plan splits a draw between free tickets, paid tickets and currency,
 * and how many of the draws then earn mileage. The banner is built in memory and the tickets held
 * are passed in as plain numbers, so no tables or player data have to be set up.
 */
#include "features/recruit/recruit_payment.h"
#include "data/shop/recruit_records.h"

#include <gtest/gtest.h>

namespace {

using enum RECRUIT_BUY_TYPE;

// Ten singles would cost 1500 against a Price_10 of 1350, so a case can tell which price was used.
// `ticketValue` is the number of tickets one draw takes.
CRecruitGroupTemplet CrystalBanner(int ticketValue = 1) {
    CRecruitGroupTemplet group;
    group.AssetType = ASSET_TYPE::AT_CRYSTAL;
    group.Price_1 = 150;
    group.Price_10 = 1350;
    group.Price_Pay = 100;
    group.RecruitTicketID = 1000001;
    group.RecruitTicketID_FREE = 1000003;
    group.RecruitTicketValue = ticketValue;
    return group;
}

// At two tickets a draw, three held cover one draw and the odd one stays. One free and one paid
// ticket are not put together to make up a draw.
TEST(RecruitPayment, TicketsCoverWholeDrawsFreeOnesFirstAndTheRestIsPaidDrawByDraw) {
    const struct {
        const char* what;
        RECRUIT_BUY_TYPE type;
        int ticketValue;
        int64_t free, paid;
        int64_t freeSpent, paidSpent, price;
    } cases[] = {
        {"no tickets: the ten-draw price, not ten singles", RBT_RECRUIT_10, 1, 0, 0, 0, 0, 1350},
        {"three free tickets: seven singles", RBT_RECRUIT_10, 1, 3, 0, 3, 0, 7 * 150},
        {"twelve free tickets: ten of them, nothing to pay", RBT_RECRUIT_10, 1, 12, 0, 10, 0, 0},
        {"free then paid tickets", RBT_RECRUIT_10, 1, 2, 12, 2, 8, 0},
        {"two tickets a draw, three held: one draw", RBT_RECRUIT_1, 2, 3, 0, 2, 0, 0},
        {"two tickets a draw, one held: paid in full", RBT_RECRUIT_1, 2, 1, 1, 0, 0, 150},
        {"paid crystals take no tickets", RBT_CRYSTAL, 1, 5, 5, 0, 0, 100},
        {"a free draw costs nothing", RBT_FREE_PER_DAY, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const RecruitPayment plan = RecruitPayments::Plan(CrystalBanner(c.ticketValue), c.type, c.free, c.paid);
        EXPECT_EQ(plan.FreeTickets, c.freeSpent) << c.what;
        EXPECT_EQ(plan.PaidTickets, c.paidSpent) << c.what;
        EXPECT_EQ(plan.Price, c.price) << c.what;
    }
    // The banner's own asset is AT_CRYSTAL; buying with RBT_CRYSTAL puts the paid kind in its
    // place.
    EXPECT_EQ(RecruitPayments::Plan(CrystalBanner(), RBT_CRYSTAL, 0, 0).Currency, ASSET_TYPE::AT_CRYSTAL_PAID);
}

TEST(RecruitPayment, OnlyDrawsPaidForEarnMarks) {
    // Of the ten draws, three go on free tickets and earn nothing; four on paid tickets and three
    // on crystals make 7.
    const RecruitPayment plan = RecruitPayments::Plan(CrystalBanner(), RBT_RECRUIT_10, 3, 4);
    EXPECT_EQ(plan.DrawsWithMileage(RBT_RECRUIT_10), 7);
    EXPECT_EQ(RecruitPayments::Plan(CrystalBanner(), RBT_FREE_PER_DAY, 0, 0).DrawsWithMileage(RBT_FREE_PER_DAY), 0);
    // A banner without tickets ignores what is held of other items.
    CRecruitGroupTemplet bare = CrystalBanner();
    bare.RecruitTicketID = bare.RecruitTicketID_FREE = 0;
    EXPECT_EQ(RecruitPayments::Plan(bare, RBT_RECRUIT_1, 9, 9).Price, 150);
}

}  // namespace
