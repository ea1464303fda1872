#pragma once

#include "data/enums/item_enums.h"
#include "features/recruit/recruit_data.h"

#include <cstdint>

struct CRecruitGroupTemplet;

/// How a draw on a banner is paid: free tickets first, then paid ones, each only by whole draws, and the banner's
/// currency for the draws that tickets leave. The confirmation and the server both follow it.
struct RecruitPayment {
    int Draws = 0;
    int FreeTicketDraws = 0;
    int PaidTicketDraws = 0;
    int64_t FreeTickets = 0;  ///< Spent, not held.
    int64_t PaidTickets = 0;
    ASSET_TYPE Currency{};
    int64_t Price = 0;  ///< In `Currency`.

    int Covered() const { return FreeTicketDraws + PaidTicketDraws; }
    /// Free draws and free tickets earn no marks.
    int DrawsWithMileage(RECRUIT_BUY_TYPE type) const {
        return type == RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY ? 0 : Draws - FreeTicketDraws;
    }
};

namespace RecruitPayments {

/// 1 for the single draws, 10 for the ten-draw, 0 for what is no draw.
int DrawCount(RECRUIT_BUY_TYPE type);

/// A ten-draw that no ticket covers costs the ten-draw price; once tickets cover some of it, the rest is paid draw
/// by draw. A draw for paid crystals takes no tickets, and a free draw nothing.
RecruitPayment Plan(const CRecruitGroupTemplet& group, RECRUIT_BUY_TYPE type, int64_t freeTicketsHeld,
                    int64_t paidTicketsHeld);

}  // namespace RecruitPayments
