#pragma once

#include "data/shop/recruit_records.h"
#include "features/recruit/recruit_data.h"
#include "net/wire/account_records.h"

#include <string>
#include <vector>

/// Tells the attribution service what each draw cost.
namespace CRecruitAnalyticsEvent {

/// Fill it while the player's model still holds the quantities from before the draw.
class UseData {
public:
    UseData(int groupID, RECRUIT_BUY_TYPE buyType);

    void AddItem(int itemID, int64_t usedCount);
    /// Takes the new totals.
    void AddAssets(const std::vector<WSAssetData>& assets);
    void SetFallbackPaymentType(RECRUIT_BUY_TYPE buyType);

    /// Sorted names, joined by "+".
    std::string PaymentType() const;
    std::string AssetType() const;

    int64_t FreeTicketCount = 0;
    int64_t TicketCount = 0;
    int64_t FreeCrystalCount = 0;
    int64_t PaidCrystalCount = 0;
    int64_t AssetCount = 0;

private:
    bool AddTicket(int id, int64_t used);
    void AddOther(const std::string& name, int64_t used);
    void Add(int64_t& counter, const std::string& paymentType, int64_t used);

    Row<CRecruitGroupTemplet> m_Templet;
    /// Each name once, in the order first met.
    std::vector<std::string> m_PaymentTypeList;
    std::vector<std::string> m_AssetTypeList;
};

inline UseData CreateUseData(int groupID, RECRUIT_BUY_TYPE buyType) { return {groupID, buyType}; }

void Send(int groupID, RECRUIT_BUY_TYPE buyType, const std::string& recruitType, UseData used);

}  // namespace CRecruitAnalyticsEvent
