/*
 * Compares two keys field by field and lets the first field that differs decide, GoesFirst as a
 * yes or no and CompareRealtime as -1, 0 or 1.
 */
#include "battle/rules/turn_order.h"

#include <compare>

namespace {

int Sign(std::strong_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

}  // namespace

bool CTurnOrder::GoesFirst(const TurnOrderKey& a, const TurnOrderKey& b) {
    if (a.ActionPoint != b.ActionPoint) return a.ActionPoint > b.ActionPoint;
    if (a.Team != b.Team) return a.Team == TEAM_TYPE::USER;
    return a.TeamIndex < b.TeamIndex;
}

int CTurnOrder::CompareRealtime(const TurnOrderKey& a, const TurnOrderKey& b) {
    // Action points and speed are compared with the operands swapped, so the higher value comes
    // first: 1200 points against 1000 give -1.
    for (const std::strong_ordering order :
         {b.ActionPoint <=> a.ActionPoint, b.Speed <=> a.Speed, a.MatchOrder <=> b.MatchOrder,
          a.TeamIndex <=> b.TeamIndex, a.CharacterID <=> b.CharacterID})
        if (order != 0) return Sign(order);
    return 0;
}
