/*
 * Turns changes in the player's assets and tickets into lists of what was spent. The list
 * overloads pass each item to the single ones, which let only losses through. Each call appends,
 * so amounts gather until Clear empties both lists.
 */
#include "features/progression/tasks/task_contents.h"

#include <limits>

namespace {

/// The size of a loss; the most negative number has none that fits.
template <class Number>
Number AmountSpent(Number change) {
    return change == std::numeric_limits<Number>::min() ? std::numeric_limits<Number>::max() : -change;
}

}  // namespace

void CTaskContents::SetAsset(const std::vector<WSAssetData>& changes) {
    for (const WSAssetData& change : changes) SetAsset(change);
}

void CTaskContents::SetAsset(const std::optional<WSAssetData>& change) {
    // A change of -30 is stored as 30, while +30, 0 and an empty optional add nothing.
    if (change && change->Quantity < 0) AssetList.emplace_back(change->AssetType, AmountSpent(change->Quantity));
}

void CTaskContents::SetTicket(const std::vector<std::optional<WSTicketData>>& changes) {
    for (const std::optional<WSTicketData>& change : changes) SetTicket(change);
}

void CTaskContents::SetTicket(const std::optional<WSTicketData>& change) {
    if (change && change->Quantity < 0)
        TicketList.emplace_back(TICKET_TYPE(change->TicketType), AmountSpent(change->Quantity));
}

void CTaskContents::Clear() {
    CustomTask.clear();
    AssetList.clear();
    TicketList.clear();
    CurrentDungeonID = 0;
    Type = 0;
    ResultValue = 0;
    AdventureLicenseLevelID = 0;
}
