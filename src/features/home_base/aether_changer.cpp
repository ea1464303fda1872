/*
 * Works out what piles up in the aether changer's slots while the player is away.
 * `SetAetherChanger` stores the server's start times, and the rest is computed on demand from
 * them, the server clock, the rate row of the player's level and the facility enchants. A count
 * runs from the time passed, held to the cap, through whole hours to an hourly rate, and is
 * truncated at the end. Until `SetAetherChanger` has run with data there are no slots, so code
 * that walks them must cope with an empty list.
 */
#include "features/home_base/aether_changer.h"

#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/home_base_tables.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/messages/facility_messages.h"
#include "player/server_dates.h"

#include <algorithm>
#include <cmath>

namespace {

/// A level without a row produces nothing.
const CAetherTemplet& AetherRates() {
    // Static because the function returns a reference, which has to outlive the call.
    static const CAetherTemplet none;
    const auto rates = HomeBaseTables::Instance().GetAetherTemplet(CPlayer::UserLevel());
    return rates ? *rates : none;
}

// Reads just the first row of the first static group. Null comes back for a missing reward, no
// group, a group id of 0 or a group without rows, so callers test once.
Row<CRewardGroupTemplet> FirstStaticReward(Row<CRewardTemplet> reward) {
    if (!reward || reward->StaticGroupIDList.empty() || reward->StaticGroupIDList.front() == 0) return nullptr;
    const auto& rows = RewardTables::Instance().RewardGroupData().GetAllRewardItems(reward->StaticGroupIDList.front());
    return rows.empty() ? nullptr : rows.front();
}

const std::vector<int>& SpecialRewardPrices() {
    return GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::SPECIAL_REWARD_COST);
}

// Asked afresh on each use, so a longer cap from an enchant also counts for time that has already
// passed.
TimeSpan AetherCap() { return TimeSpan::FromMinutes(CFacilityManager::AetherChanger().MaxReceiveTime()); }

}  // namespace

bool CAetherRewardData::IsOpen() const { return IsDateSet(StartTime); }

// Left unclamped: negative if the start lies ahead of the server clock, and beyond the cap once
// the slot is full. `GetEndLocalDateTime` needs this raw value.
TimeSpan CAetherRewardData::ProgressTime_Real() const { return CPlayer::ServerTime_RealTime() - StartTime; }

TimeSpan CAetherRewardData::ProgressTime() const {
    // With a cap of 12 hours, 15 hours passed give 12, and a start two minutes in the future gives
    // zero. Zero is applied last, so the result can't be negative.
    return IsOpen() ? std::max(std::min(ProgressTime_Real(), AetherCap()), TimeSpan::Zero()) : TimeSpan::Zero();
}

int CAetherRewardData::RewardCount() const {
    if (!IsOpen()) return 0;
    // Truncated after the multiplication, so fractions add up over the hours: at 0.4 an hour, two
    // hours give 0 (0.8) and three give 1 (1.2).
    return TruncateToInt(CFacilityManager::AetherChanger().GetRewardPerHour(AetherRewardType) * float(ProgressHours()));
}

// A closed slot has zero progress, so it isn't full as long as the cap is above zero.
bool CAetherRewardData::IsFull() const { return ProgressTime() >= AetherCap(); }

bool CFacilityManager::CAetherChanger::IsOpen() const {
    return Instance().HasEnchanted(FACILITY_ENCHANT_TYPE::FET_AETHER_OPEN);
}

Routine CFacilityManager::CAetherChanger::CoCheckInfo() {
    if (IsOpen()) co_await CNetwork::Request(CWebREQ_AetherInfo());
}

void CFacilityManager::CAetherChanger::SetAetherChanger(const std::optional<WSAetherData>& data) {
    // Without data the slots and the purchase count keep their former values.
    if (!data) return CDebug::LogError("Error : WSAetherData is null");

    using enum AETHER_REWARD_TYPE;
    for (const auto type : {AETHER, POINT, GOLD, CHAR_LEVEL, EQUIP_ENCHANT, EQUIP_TRANSCEND, CHAR_PRESENT, ITEM}) {
        Shared<CAetherRewardData>& slot = AetherData.m_RewardDataDic[type];
        // An existing slot is updated in place, so code that holds its shared pointer sees the new
        // times.
        if (!slot) slot = MakeShared<CAetherRewardData>(type);
        // The server sends three start times for eight kinds: AETHER and POINT have their own, and
        // the other six share the item time.
        slot->StartTime = ParseServerDate(type == AETHER  ? data->StartTimeAether
                                          : type == POINT ? data->StartTimePoint
                                                          : data->StartTimeItem);
        // Must follow the new `StartTime`, from which `ProgressHours` is derived. It makes
        // `IsRefreshData` false until the whole-hour count changes.
        slot->prevHour = slot->ProgressHours();
    }
    // Held at 0 or more because `BuyPriceSpecialReward` uses it as an index into the price list.
    AetherData.m_BuySpecialRewardCount = std::max(data->SpecialRewardReceiveCount, 0);
    COption::SetPushAether();
}

int CFacilityManager::CAetherChanger::MaxReceiveTime() const {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::AETHER_BASIC_TIME) +
           EnchantValue(FACILITY_ENCHANT_TYPE::FET_AETHER_TIME);
}

// AETHER and POINT fall to 0: their rates stand directly in the level's row, with no reward behind
// them.
int CFacilityManager::CAetherChanger::GetRewardID(AETHER_REWARD_TYPE type) const {
    using enum AETHER_REWARD_TYPE;
    switch (type) {
        case ITEM: return AetherRates().SlotReward_0;
        case CHAR_LEVEL: return AetherRates().SlotReward_1;
        case EQUIP_ENCHANT: return AetherRates().SlotReward_2;
        case EQUIP_TRANSCEND: return AetherRates().SlotReward_3;
        case CHAR_PRESENT: return AetherRates().SlotReward_4;
        case GOLD: return AetherRates().SlotReward_5;
        default: return 0;
    }
}

int CFacilityManager::CAetherChanger::GetTempletID(AETHER_REWARD_TYPE type) const {
    // A range test on the enum's order: the material kinds must stay between CHAR_LEVEL and
    // CHAR_PRESENT, and a kind inserted there would be taken for a material.
    if (type < AETHER_REWARD_TYPE::CHAR_LEVEL || type > AETHER_REWARD_TYPE::CHAR_PRESENT) return 0;
    const auto material = FirstStaticReward(RewardTables::Instance().GetRewardTemplet(GetRewardID(type)));
    return material ? material->TypeID : 0;
}

// The AETHER enchant is added per hour, before the hours are multiplied in. ITEM's rate of 1 makes
// its count equal the whole hours passed.
float CFacilityManager::CAetherChanger::GetRewardPerHour(AETHER_REWARD_TYPE type) const {
    using enum AETHER_REWARD_TYPE;
    switch (type) {
        case AETHER: return AetherRates().BasicReward_0 + float(GetRewardIncreaseCount(type));
        case POINT: return AetherRates().BasicReward_1 * GetRewardIncreaseRate(type);
        case ITEM: return 1;
        default: return GetRewardPerHourDetail(type, GetRewardID(type));
    }
}

float CFacilityManager::CAetherChanger::GetRewardPerHourDetail(AETHER_REWARD_TYPE type, int rewardID) const {
    const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) {
        CDebug::LogFormat("RewardTemplet 을 찾을 수 없음.  RewardID : {0}", rewardID);
        return 0;
    }
    // Gold is settled before the static groups are looked at, so its reward needs none. Its
    // enchant scales the amount, whereas a material's enchant adds a fixed number to `MaxCount`.
    if (type == AETHER_REWARD_TYPE::GOLD) return GetRewardIncreaseRate(type) * float(reward->CreditMax);

    const auto material = FirstStaticReward(reward);
    return material ? float(material->MaxCount + GetRewardIncreaseCount(type)) : 0;
}

int CFacilityManager::CAetherChanger::GetRewardIncreaseCount(AETHER_REWARD_TYPE type) const {
    using enum AETHER_REWARD_TYPE;
    using enum FACILITY_ENCHANT_TYPE;
    switch (type) {
        case AETHER: return EnchantValue(FET_AETHER_BASIC_INCREASE);
        case CHAR_LEVEL: return EnchantValue(FET_DETACH_EXP);
        case EQUIP_ENCHANT: return EnchantValue(FET_DETACH_ENCHANT);
        case EQUIP_TRANSCEND: return EnchantValue(FET_DETACH_SMELTING);
        case CHAR_PRESENT: return EnchantValue(FET_DETACH_PRESENT);
        case ITEM: return EnchantValue(FET_AETHER_ITEM_INCREASE);
        default: return 0;
    }
}

float CFacilityManager::CAetherChanger::GetRewardIncreaseRate(AETHER_REWARD_TYPE type) const {
    // The enchant is a percentage: 25 gives (25 + 100) / 100 = 1.25. The cast comes before the
    // division, which would otherwise drop the fraction.
    return type == AETHER_REWARD_TYPE::GOLD ? float(EnchantValue(FACILITY_ENCHANT_TYPE::FET_DETACH_GOLD) + 100) / 100
                                            : 1;
}

int CFacilityManager::CAetherChanger::GetOutputTimePerUnit(AETHER_REWARD_TYPE type) const {
    if (type != AETHER_REWARD_TYPE::AETHER && type != AETHER_REWARD_TYPE::POINT) return 1;
    const float perHour =
        type == AETHER_REWARD_TYPE::AETHER ? AetherRates().BasicReward_0 : AetherRates().BasicReward_1;
    // Rounded up to whole hours from the base rate, without enchants: 0.4 an hour gives 1 / 0.4 =
    // 2.5, so 3. A rate of zero or less gives 1 and avoids the division.
    return perHour > 0 ? TruncateToInt(std::ceil(1 / perHour)) : 1;
}

bool CFacilityManager::CAetherChanger::IsEnableGetAetherReward() const {
    return IsOpen() &&
           std::ranges::any_of(GetAetherRewardDatas(), [](const auto& slot) { return slot->RewardCount() > 0; });
}

bool CFacilityManager::CAetherChanger::IsMaxAetherReward() const {
    return IsOpen() && std::ranges::any_of(GetAetherRewardDatas(), &CAetherRewardData::IsFull);
}

bool CFacilityManager::CAetherChanger::IsAllMaxAetherReward() const {
    // Closed slots are passed over, since they would never fill and would hold the answer at
    // false.
    return IsOpen() && std::ranges::all_of(GetAetherRewardDatas(),
                                           [](const auto& slot) { return !slot->IsOpen() || slot->IsFull(); });
}

DateTime CFacilityManager::CAetherChanger::GetEndLocalDateTime() const {
    const auto slots = GetAetherRewardDatas();
    // `std::ranges::max` must not be given an empty range.
    if (slots.empty()) return DateTime::Min();

    // The slots share one cap, so the one that started last is the last to fill.
    const auto latest = std::ranges::max(slots, {}, &CAetherRewardData::StartTime);
    // The time left is measured on the server clock and then added to the device's clock. With a
    // cap of 12 hours and a start 5 hours ago, the result is 7 hours from now; once full, it lies
    // in the past.
    return Time::UtcNow().ToLocalTime() + (AetherCap() - latest->ProgressTime_Real());
}

// The price list has one entry per purchase, so its length is also the limit.
int CFacilityManager::CAetherChanger::MaxBuyCount() const { return int(SpecialRewardPrices().size()); }

int CFacilityManager::CAetherChanger::RemainBuyCount() const {
    return MaxBuyCount() - AetherData.m_BuySpecialRewardCount;
}

int CFacilityManager::CAetherChanger::BuyPriceSpecialReward() const {
    // With prices {0, 50, 100} and one taken, two remain and the price is entry 1, 50. With three
    // or more taken the remainder is zero or negative, and -1 is returned before the list is
    // indexed.
    return RemainBuyCount() > 0 ? SpecialRewardPrices().at(AetherData.m_BuySpecialRewardCount) : -1;
}
