// The aether changer: what piles up while the player is away, worked out from the server's own clock, the account's
// upgrades and its level's rates; collecting it, and the day's special takes with their prices.

#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/home_base_tables.h"
#include "player/messages/facility_messages.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <cmath>

namespace {

using enum FACILITY_ENCHANT_TYPE;

/// When each of the three clocks of the changer started; empty while its slots are not built.
struct AetherClockRecord {
    std::string StartTimeAether;
    std::string StartTimePoint;
    std::string StartTimeItem;  ///< Gold, the four materials and the item slot share it.
    REFLECT(AetherClockRecord, StartTimeAether, StartTimePoint, StartTimeItem)
};

struct AetherSpecialRecord {
    static constexpr Period Lasts = Period::Day;
    int Taken = 0;
    REFLECT(AetherSpecialRecord, Taken)
};

/// The slots in the client's order: aether, facility points, gold, the four materials, the item slot.
enum class Slot { Aether, Point, Gold, CharLevel, EquipEnchant, EquipTranscend, CharPresent, Item };
constexpr Slot AllSlots[] = {Slot::Aether,       Slot::Point,          Slot::Gold,        Slot::CharLevel,
                             Slot::EquipEnchant, Slot::EquipTranscend, Slot::CharPresent, Slot::Item};

/// The upgrades that the account has built, each kind added up (a level kind keeps its highest).
int Upgrade(Account& account, FACILITY_ENCHANT_TYPE type) {
    std::optional<int> value;
    for (const int id : account.Get<BuiltFacilityRecord>().Facilities) {
        const auto row = HomeBaseTables::Instance().GetFacilityTemplet(id);
        if (!row || row->FacilityEnchantType != type) continue;
        value = value ? *value + row->FacilityEnchantValue : row->FacilityEnchantValue;
    }
    return value.value_or(0);
}

bool Built(Account& account, FACILITY_ENCHANT_TYPE type) {
    for (const int id : account.Get<BuiltFacilityRecord>().Facilities) {
        const auto row = HomeBaseTables::Instance().GetFacilityTemplet(id);
        if (row && row->FacilityEnchantType == type) return true;
    }
    return false;
}

std::string& ClockOf(AetherClockRecord& clocks, Slot slot) {
    if (slot == Slot::Aether) return clocks.StartTimeAether;
    if (slot == Slot::Point) return clocks.StartTimePoint;
    return clocks.StartTimeItem;
}

/// What a slot's clock waits for to start.
FACILITY_ENCHANT_TYPE Opening(Slot slot) {
    return slot == Slot::Aether || slot == Slot::Point ? FET_AETHER_OPEN : FET_AETHER_ITEM_OPEN;
}

/// Starts the clocks that have just been built, and stops none.
AetherClockRecord& Clocks(Account& account) {
    AetherClockRecord& clocks = account.Get<AetherClockRecord>();
    for (const Slot slot : {Slot::Aether, Slot::Point, Slot::Item}) {
        std::string& clock = ClockOf(clocks, slot);
        if (clock.empty() && Built(account, Opening(slot))) clock = ServerClock::NowText();
    }
    return clocks;
}

TimeSpan Cap(Account& account) {
    return TimeSpan::FromMinutes(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::AETHER_BASIC_TIME) +
                                 Upgrade(account, FET_AETHER_TIME));
}

/// Whole hours on the slot's clock, up to the cap; 0 for a slot not built.
int Hours(Account& account, Slot slot) {
    const auto start = DateTime::Parse(ClockOf(Clocks(account), slot));
    if (!start) return 0;
    const TimeSpan run = std::clamp(ServerClock::Now() - *start, TimeSpan::Zero(), Cap(account));
    return int(run.TotalHours());
}

const CAetherTemplet& Rates(Account& account) {
    static const CAetherTemplet none;
    const auto row = HomeBaseTables::Instance().GetAetherTemplet(account.Level());
    return row ? *row : none;
}

int SlotReward(const CAetherTemplet& rates, Slot slot) {
    switch (slot) {
        case Slot::Item: return rates.SlotReward_0;
        case Slot::CharLevel: return rates.SlotReward_1;
        case Slot::EquipEnchant: return rates.SlotReward_2;
        case Slot::EquipTranscend: return rates.SlotReward_3;
        case Slot::CharPresent: return rates.SlotReward_4;
        case Slot::Gold: return rates.SlotReward_5;
        default: return 0;
    }
}

int Increase(Account& account, Slot slot) {
    switch (slot) {
        case Slot::Aether: return Upgrade(account, FET_AETHER_BASIC_INCREASE);
        case Slot::CharLevel: return Upgrade(account, FET_DETACH_EXP);
        case Slot::EquipEnchant: return Upgrade(account, FET_DETACH_ENCHANT);
        case Slot::EquipTranscend: return Upgrade(account, FET_DETACH_SMELTING);
        case Slot::CharPresent: return Upgrade(account, FET_DETACH_PRESENT);
        case Slot::Item: return Upgrade(account, FET_AETHER_ITEM_INCREASE);
        default: return 0;
    }
}

/// The entries of a reward's first fixed group, which is what a material slot yields.
const RowList<CRewardGroupTemplet>* FixedEntries(int rewardID) {
    const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward || reward->StaticGroupIDList.empty() || reward->StaticGroupIDList.front() == 0) return nullptr;
    return &RewardTables::Instance().RewardGroupData().GetAllRewardItems(reward->StaticGroupIDList.front());
}

/// An hour's yield; the item slot's is 1, as it counts whole rewards.
float PerHour(Account& account, Slot slot) {
    const CAetherTemplet& rates = Rates(account);
    switch (slot) {
        case Slot::Aether: return rates.BasicReward_0 + float(Increase(account, slot));
        case Slot::Point: return rates.BasicReward_1;
        case Slot::Item: return 1;
        case Slot::Gold: {
            const auto reward = RewardTables::Instance().GetRewardTemplet(rates.SlotReward_5);
            return reward ? float(Upgrade(account, FET_DETACH_GOLD) + 100) / 100 * float(reward->CreditMax) : 0;
        }
        default: {
            const auto* entries = FixedEntries(SlotReward(rates, slot));
            return entries && !entries->empty() ? float(entries->front()->MaxCount + Increase(account, slot)) : 0;
        }
    }
}

int Yield(Account& account, Slot slot, int hours) { return int(std::trunc(PerHour(account, slot) * float(hours))); }

/// Pays out `count` of a slot: a currency, the slot's material, or so many times the item slot's reward.
void GrantSlot(Account& account, Slot slot, int count) {
    if (count < 1) return;
    switch (slot) {
        case Slot::Aether: return account.Grant(ASSET_TYPE::AT_CRYSTAL, count);
        case Slot::Point: return account.Grant(ASSET_TYPE::AT_FACILITY, count);
        case Slot::Gold: return account.Grant(ASSET_TYPE::AT_GOLD, count);
        default: break;
    }
    const auto* entries = FixedEntries(SlotReward(Rates(account), slot));
    if (!entries || entries->empty()) return;
    if (slot != Slot::Item) {
        const auto& material = *entries->front();
        return account.Grant(material.Type, material.TypeID, count);
    }
    const int increase = Increase(account, slot);
    for (const auto& entry : *entries) account.Grant(entry->Type, entry->TypeID, (entry->MaxCount + increase) * count);
}

WSAetherData State(Account& account) {
    const AetherClockRecord& clocks = Clocks(account);
    return {clocks.StartTimeAether, clocks.StartTimePoint, clocks.StartTimeItem,
            account.Get<AetherSpecialRecord>().Taken};
}

void RequireChanger(Account& account) { Require(Built(account, FET_AETHER_OPEN), "the aether changer is not built"); }

}  // namespace

// Before the changer is built every clock is empty, and so every slot closed.
HANDLE(CWebREQ_AetherInfo) { answer.AetherInfo = State(account); }

HANDLE(CWebREQ_AetherReward) {
    RequireChanger(account);
    AetherClockRecord& clocks = Clocks(account);
    bool any = false;
    for (const Slot slot : AllSlots) {
        const int count = Yield(account, slot, Hours(account, slot));
        any = any || count > 0;
        GrantSlot(account, slot, count);
    }
    Require(any, "nothing has piled up yet");

    // A full clock starts again now; one that is still filling keeps the part of an hour it has run.
    const DateTime now = ServerClock::Now();
    for (const Slot slot : {Slot::Aether, Slot::Point, Slot::Item}) {
        std::string& clock = ClockOf(clocks, slot);
        const auto start = DateTime::Parse(clock);
        if (!start) continue;
        const int hours = Hours(account, slot);
        const bool full = now - *start >= Cap(account);
        clock = (full ? now : *start + TimeSpan::FromHours(hours)).ToString();
    }
    answer.AetherInfo = State(account);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_AetherRewardSpecial) {
    RequireChanger(account);
    const auto& prices = GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::SPECIAL_REWARD_COST);
    int& taken = account.Get<AetherSpecialRecord>().Taken;
    Require(taken < int(prices.size()), "today's special rewards are all taken");
    if (const int price = prices.at(size_t(taken)); price > 0) account.Pay(ASSET_TYPE::AT_CRYSTAL, price);
    ++taken;

    // So many hours of the present rates, whatever has piled up; the clocks go on as they were.
    const int hours = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SPECIAL_REWARD_TIME);
    Clocks(account);
    for (const Slot slot : AllSlots) {
        if (ClockOf(account.Get<AetherClockRecord>(), slot).empty()) continue;
        GrantSlot(account, slot, Yield(account, slot, hours));
    }
    answer.AetherInfo = State(account);
    answer.RewardList = account.RewardList();
}

// A clock starts when its slots are built, whenever the client next asks.
AFTER(CWebREQ_FacilityEnchant) { Clocks(account); }

namespace {

/// The changer a while after it was built: the aether full past the cap, the facility points three hours in, the item
/// slots not built yet; no special reward taken today.
const AccountState s_Aether("home-base-aether", "home-base", [](Account& account) {
    const DateTime now = ServerClock::Now();
    AetherClockRecord& clocks = account.Get<AetherClockRecord>();
    clocks.StartTimeAether = (now - TimeSpan::FromHours(13)).ToString();
    clocks.StartTimePoint = (now - TimeSpan::FromHours(3) - TimeSpan::FromMinutes(20)).ToString();
    clocks.StartTimeItem = {};
});

}  // namespace
