/*
 * Works out how a draw is paid without changing anything: free tickets first, then paid tickets,
 * then currency for the rest. The ticket counts come from the caller.
 */
#include "features/recruit/recruit_payment.h"

#include "data/shop/recruit_records.h"

#include <algorithm>

int RecruitPayments::DrawCount(RECRUIT_BUY_TYPE type) {
    switch (type) {
        case RECRUIT_BUY_TYPE::RBT_CRYSTAL:
        case RECRUIT_BUY_TYPE::RBT_RECRUIT_1:
        case RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY: return 1;
        case RECRUIT_BUY_TYPE::RBT_RECRUIT_10: return 10;
        default: return 0;
    }
}

RecruitPayment RecruitPayments::Plan(const CRecruitGroupTemplet& group, RECRUIT_BUY_TYPE type, int64_t freeTicketsHeld,
                                     int64_t paidTicketsHeld) {
    RecruitPayment payment;
    payment.Draws = DrawCount(type);
    payment.Currency = group.AssetType;
    // A free or invalid draw costs nothing but still names the group's currency.
    if (type == RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY || payment.Draws == 0) return payment;
    if (type == RECRUIT_BUY_TYPE::RBT_CRYSTAL) {
        payment.Currency = ASSET_TYPE::AT_CRYSTAL_PAID;
        payment.Price = group.Price_Pay;
        return payment;
    }

    // At least 1, so a table value of 0 cannot cause a division by zero.
    const int64_t perDraw = std::max(1, group.RecruitTicketValue);
    const auto drawsOf = [&](int ticketID, int64_t held, int left) {
        return ticketID > 0 ? int(std::clamp<int64_t>(held / perDraw, 0, left)) : 0;
    };
    payment.FreeTicketDraws = drawsOf(group.RecruitTicketID_FREE, freeTicketsHeld, payment.Draws);
    payment.PaidTicketDraws = drawsOf(group.RecruitTicketID, paidTicketsHeld, payment.Draws - payment.FreeTicketDraws);
    payment.FreeTickets = payment.FreeTicketDraws * perDraw;
    payment.PaidTickets = payment.PaidTicketDraws * perDraw;

    const int left = payment.Draws - payment.Covered();
    if (left == 0) return payment;
    // The ten-draw price needs all ten unpaid. With 3 free and 4 paid tickets at one per draw, the
    // last 3 cost Price_1 each.
    payment.Price =
        payment.Covered() == 0 && payment.Draws == 10 ? int64_t(group.Price_10) : int64_t(group.Price_1) * left;
    return payment;
}
