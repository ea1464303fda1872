/*
 * Works out what a recruit draw cost and reports it as one attribution event plus a shorter log
 * line. A UseData collects the cost: items come with their used count, while assets come as new
 * totals that are compared with the player's current ones. Each amount is tried as a ticket first
 * and otherwise goes to the crystal or general counters, and its name is noted for the payment
 * type. Send takes the filled object, adds a fallback payment type and writes the values out.
 */
#include "features/recruit/recruit_analytics.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "data/shop/recruit_tables.h"
#include "engine/services/reporting.h"
#include "foundation/debug.h"
#include "player/player.h"

#include <algorithm>

namespace CRecruitAnalyticsEvent {

// Sorted byte by byte, so that the same spending always reads the same.
static std::string JoinNames(std::vector<std::string> names, const char* none) {
    // The list is a copy, so sorting leaves the member in the order first met. Tickets and free
    // crystals read "free_crystal+ticket", whichever came first.
    std::ranges::sort(names);
    return names.empty() ? none : Join(names, "+");
}

static void AddName(std::vector<std::string>& names, const std::string& name) {
    if (std::ranges::find(names, name) == names.end()) names.push_back(name);
}

template <class Enum>
static std::string ReportedName(Enum value, std::string_view prefix) {
    // Drops the prefix and lowers the case, so that RBT_CRYSTAL is reported as "crystal".
    return ToLowerAscii(Replace(Format("{0}", value), prefix, ""));
}

UseData::UseData(int groupID, RECRUIT_BUY_TYPE buyType)
    : m_Templet(RecruitTables::Instance().GetRecruitGroupTemplet(groupID)) {
    // A daily free draw may use up nothing, so its payment type is noted here and not left to the
    // amounts.
    if (buyType == RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY) AddName(m_PaymentTypeList, "daily_free");
}

void UseData::AddItem(int itemID, int64_t usedCount) {
    // The ticket test comes first, and its success ends the matter, so no item is counted twice.
    if (usedCount >= 1 && !AddTicket(itemID, usedCount)) AddOther(Format("item_{0}", itemID), usedCount);
}

void UseData::AddAssets(const std::vector<WSAssetData>& assets) {
    // Ticket IDs and asset types are both plain numbers. An asset is compared with the ticket IDs
    // only when the banner's tickets are assets, or equal numbers could be confused.
    const bool ticketsAreAssets = m_Templet && m_Templet->RecruitTicketType == RTT_ASSET::RTT_ASSET;
    for (const WSAssetData& asset : assets) {
        // Held quantity minus new total: 300 before and 120 after gives 180 used. If the player's
        // model were updated first, the difference would be 0 and nothing would be counted. Assets
        // that grew give a negative number and are skipped.
        const int64_t used = WrappingSub(CPlayer::GetAssetQuantity(asset.AssetType), asset.Quantity);
        if (used < 1 || (ticketsAreAssets && AddTicket(int(asset.AssetType), used))) continue;

        if (asset.AssetType == ASSET_TYPE::AT_CRYSTAL) {
            Add(PaidCrystalCount, "paid_crystal", used);
        } else if (asset.AssetType == ASSET_TYPE::AT_CRYSTAL_FREE) {
            Add(FreeCrystalCount, "free_crystal", used);
        } else {
            AddOther(ReportedName(asset.AssetType, "AT_"), used);
        }
    }
}

bool UseData::AddTicket(int id, int64_t used) {
    if (!m_Templet || (id != m_Templet->RecruitTicketID_FREE && id != m_Templet->RecruitTicketID)) return false;
    // If both ticket IDs are the same, the use counts as free.
    const bool isFree = id == m_Templet->RecruitTicketID_FREE;
    Add(isFree ? FreeTicketCount : TicketCount, isFree ? "free_ticket" : "ticket", used);
    return true;
}

void UseData::AddOther(const std::string& name, int64_t used) {
    // One counter serves all other assets and items, so 5 of one and 10 of another are reported as
    // 15 with both names.
    Add(AssetCount, name, used);
    AddName(m_AssetTypeList, name);
}

void UseData::Add(int64_t& counter, const std::string& paymentType, int64_t used) {
    counter = WrappingAdd(counter, used);
    AddName(m_PaymentTypeList, paymentType);
}

void UseData::SetFallbackPaymentType(RECRUIT_BUY_TYPE buyType) {
    // Applies only when no payment was noted at all, so it has to run after the amounts have been
    // added.
    if (buyType == RECRUIT_BUY_TYPE::RBT_CRYSTAL && m_PaymentTypeList.empty())
        AddName(m_PaymentTypeList, "paid_crystal");
}

std::string UseData::PaymentType() const { return JoinNames(m_PaymentTypeList, "unknown"); }

std::string UseData::AssetType() const { return JoinNames(m_AssetTypeList, "none"); }

// The cost is taken by value, so the fallback changes this copy and not the caller's object.
void Send(int groupID, RECRUIT_BUY_TYPE buyType, const std::string& recruitType, UseData used) {
    used.SetFallbackPaymentType(buyType);
    const AttributionValues values = {
        {"user_uid", std::to_string(CPlayer::UserUID())},
        {"server_uid", std::to_string(int64_t(CPlayer::ServerGroupUID))},
        {"recruit_group_id", std::to_string(groupID)},
        {"recruit_type", recruitType},
        {"recruit_buy_type", ReportedName(buyType, "RBT_")},
        {"payment_type", used.PaymentType()},
        {"use_free_ticket_count", std::to_string(used.FreeTicketCount)},
        {"use_ticket_count", std::to_string(used.TicketCount)},
        {"use_free_crystal_count", std::to_string(used.FreeCrystalCount)},
        {"use_paid_crystal_count", std::to_string(used.PaidCrystalCount)},
        {"use_asset_type", used.AssetType()},
        {"use_asset_count", std::to_string(used.AssetCount)},
    };
    Analytics::Get().LogAttribution("recruit_info", values);

    std::string line = "recruit_info";
    // These keys are looked up in the values above, so each has to be present there under the same
    // spelling.
    for (const char* key :
         {"user_uid", "server_uid", "recruit_group_id", "recruit_type", "recruit_buy_type", "payment_type"})
        line += Format(" {0}={1}", key, values.at(key));
    CDebug::Log(line);
}

}  // namespace CRecruitAnalyticsEvent
