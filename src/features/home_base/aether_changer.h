#pragma once

#include "base/date_time.h"
#include "features/home_base/facility_manager.h"

struct WSAetherData;

/// One kind of reward that piles up. All that it says is worked out from the server's clock when it is asked.
struct CAetherRewardData {
    bool IsOpen() const;
    TimeSpan ProgressTime_Real() const;
    /// Stops at the changer's cap; zero for a closed slot.
    TimeSpan ProgressTime() const;
    /// Only whole hours yield, days included, so that a cap of a day or more still pays for every hour.
    int ProgressHours() const { return int(ProgressTime().TotalHours()); }
    int RewardCount() const;
    bool IsFull() const;
    /// Another hour has been completed since the server last spoke.
    bool IsRefreshData() const { return prevHour != ProgressHours(); }

    CFacilityManager::AETHER_REWARD_TYPE AetherRewardType{};
    DateTime StartTime;
    int prevHour = 0;
};

struct CAetherData {
    OrderedMap<CFacilityManager::AETHER_REWARD_TYPE, Shared<CAetherRewardData>> m_RewardDataDic;
    int m_BuySpecialRewardCount = 0;  ///< Taken today.
};

/// Produces rewards while the player is away, at the rates of the account's level.
class CFacilityManager::CAetherChanger : public CFacility {
public:
    bool IsOpen() const override;
    Routine CoCheckInfo() override;
    void Release() override { AetherData = {}; }

    void CreateAetherChange(const std::optional<WSAetherData>& data) { SetAetherChanger(data); }
    void SetAetherChanger(const std::optional<WSAetherData>& data);

    std::vector<Shared<CAetherRewardData>> GetAetherRewardDatas() const { return AetherData.m_RewardDataDic.Values(); }
    Shared<CAetherRewardData> GetAetherRewardData(AETHER_REWARD_TYPE type) const {
        return AetherData.m_RewardDataDic.ValueOr(type);
    }

    // Rates

    /// The cap, in minutes.
    int MaxReceiveTime() const;
    int GetRewardID(AETHER_REWARD_TYPE type) const;
    /// The item of a material slot; 0 for the others.
    int GetTempletID(AETHER_REWARD_TYPE type) const;
    /// 1 for ITEM, whose count multiplies a whole reward.
    float GetRewardPerHour(AETHER_REWARD_TYPE type) const;
    float GetRewardPerHourDetail(AETHER_REWARD_TYPE type, int rewardID) const;
    int GetRewardIncreaseCount(AETHER_REWARD_TYPE type) const;
    float GetRewardIncreaseRate(AETHER_REWARD_TYPE type) const;
    /// In hours.
    int GetOutputTimePerUnit(AETHER_REWARD_TYPE type) const;

    // What has piled up

    bool IsEnableGetAetherReward() const;
    bool IsMaxAetherReward() const;
    bool IsAllMaxAetherReward() const;
    /// When everything is full; `DateTime::Min()` before the server has spoken.
    DateTime GetEndLocalDateTime() const;

    // The day's special rewards

    bool IsFreeSpecialReward() const { return IsOpen() && AetherData.m_BuySpecialRewardCount == 0; }
    int MaxBuyCount() const;
    int RemainBuyCount() const;
    /// In crystals; -1 when none is left.
    int BuyPriceSpecialReward() const;

    bool IsNoticeGetReward() const { return IsMaxAetherReward() && IsEnableGetAetherReward(); }
    bool IsNotice() const { return !IsOpen() || IsNoticeGetReward() || IsFreeSpecialReward(); }

    CAetherData AetherData;
};
