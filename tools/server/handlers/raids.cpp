// The raids of the challenges: what a raid level needs to be entered or swept, each raid line's levels and today's
// bonuses, and the raid workshop's crafts.

#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/home_base_enums.h"
#include "data/items/craft_records.h"
#include "data/items/craft_tables.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_records.h"
#include "data/modes/home_base_tables.h"
#include "engine/scene/random.h"
#include "foundation/collections.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "player/messages/craft_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/facility_messages.h"
#include "server/handler.h"
#include "server/handlers/dungeon_start_rules.h"
#include "server/handlers/zivodo_rules.h"
#include "server/items.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>

namespace {

/// The day's bonuses that each raid line has paid; a new day starts from none.
struct RaidBonusLine {
    int Line = 0;  ///< The mode times a hundred, plus the boss.
    int Paid = 0;
    REFLECT(RaidBonusLine, Line, Paid)
};

struct RaidDayBonusRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<RaidBonusLine> Lines;
    REFLECT(RaidDayBonusRecord, Lines)
};

int RaidLineKey(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) { return int(mode) * 100 + int(subMode); }

int RaidBonusesPaid(Account& account, DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    const RaidBonusLine* line =
        FindEntry(account.Get<RaidDayBonusRecord>().Lines, &RaidBonusLine::Line, RaidLineKey(mode, subMode));
    return line ? line->Paid : 0;
}

/// The day's bonus of the boss for each of `runs` clears while the day's bonuses last: paid beside the run's own
/// rewards as a line of its own, and counted in the answer's total.
void PayRaidDayBonus(Account& account, const CDungeonPVEGroupTemplet& group, int runs,
                     std::vector<WSRewardData>& rewards) {
    if (group.DayBonusRewardID == 0 || runs <= 0) return;
    RaidBonusLine& line = EnsureEntry(account.Get<RaidDayBonusRecord>().Lines, &RaidBonusLine::Line,
                                      RaidLineKey(group.DungeonMode, group.DungeonSubMode));
    const int paid = std::clamp(CCommonDefine::GetMaxDailyBonus(group.DungeonMode) - line.Paid, 0, runs);
    if (paid == 0) return;
    line.Paid += paid;
    account.GrantReward(group.DayBonusRewardID, paid);
    WSRewardData bonus = account.TakeGains(REWARD_TYPE::RT_DAILY_BONUS);
    WSRewardData total = account.Granted();
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    const auto old = std::ranges::find(rewards, REWARD_TYPE::RT_TOTAL, &WSRewardData::RewardType);
    if (old != rewards.end()) {
        // The team's experience was written out by the run; the bonus pays no character experience of its own.
        total.CharExpList = old->CharExpList;
        *old = std::move(total);
    } else {
        rewards.insert(rewards.begin(), std::move(total));
    }
    rewards.push_back(std::move(bonus));
}

bool IsRaidMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_RAID_1 || mode == DUNGEON_MODE::DM_RAID_2; }

/// The festival dungeon climbs its levels as a raid line does, pays its day bonus the same way, and opens only while
/// the festival runs.
bool IsFestivalMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_ZIVODO_DUNGEON; }

bool IsLevelledMode(DUNGEON_MODE mode) { return IsRaidMode(mode) || IsFestivalMode(mode); }

/// The challenges whose groups name a day's bonus pay it as the raids do: the Gilded Vault, the training, the
/// day-of-week trials and the fields. Their day's clears already count the bonuses spent.
bool PaysChallengeDayBonus(const CDungeonPVEGroupTemplet& group) {
    using enum DUNGEON_MODE;
    return group.DayBonusRewardID != 0 && IsAnyOf(group.DungeonMode, DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_FARMING);
}

const WSDungeonData* RaidClearOf(Account& account, int dungeonID) {
    return FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeonID);
}

bool RaidCleared(Account& account, int dungeonID) {
    const WSDungeonData* clear = RaidClearOf(account, dungeonID);
    return clear && clear->ClearCount > 0;
}

/// The highest level of a boss that the account has cleared; 0 before the first.
int RaidClearedLevel(Account& account, DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    int level = 0;
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, subMode))
        if (RaidCleared(account, group->DungeonID)) level = std::max(level, group->Level);
    return level;
}

/// A level opens once the one before it is cleared; the first once the stages that it names are.
void RequireRaidLevelOpen(Account& account, const CDungeonPVEGroupTemplet& group) {
    Require(group.Level <= RaidClearedLevel(account, group.DungeonMode, group.DungeonSubMode) + 1,
            "the raid level before it has not been cleared", SYSTEM_LOG::SL_DUNGEON_START_2);
    const auto first = DungeonGroupTables::Instance().GetPVEGroupTemplet(group.DungeonMode, group.DungeonSubMode, 1);
    if (first)
        for (const int stage : first->ClearDungeonIDList)
            Require(RaidCleared(account, stage), "the raid boss is still locked", SYSTEM_LOG::SL_DUNGEON_START_2);
}

int RaidHeldEquipment(Account& account) {
    int count = 0;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items)
        if (const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
            record && IsOrdinaryEquipment(record->ItemSubType))
            ++count;
    return count;
}

}  // namespace

// Each raid line: its highest cleared level, its levels, and today's clears, which also spend the day's bonuses.
AFTER(CWebREQ_PveInfo) {
    const auto& groups = DungeonGroupTables::Instance();
    for (const DUNGEON_MODE mode :
         {DUNGEON_MODE::DM_RAID_1, DUNGEON_MODE::DM_RAID_2, DUNGEON_MODE::DM_ZIVODO_DUNGEON}) {
        std::vector<DUNGEON_SUB_MODE> lines;
        for (const auto group : groups.GetDungeonPVETemplets(mode))
            if (std::ranges::find(lines, group->DungeonSubMode) == lines.end()) lines.push_back(group->DungeonSubMode);
        for (const DUNGEON_SUB_MODE sub : lines) {
            WSPveInfo info{.DungeonMode = int(mode), .DungeonSubMode = int(sub)};
            for (const auto group : groups.GetDungeonPVETemplets(mode, sub)) {
                info.DailyClearCount += DungeonStartRules::TodaysClears(account, group->DungeonID);
                info.MaxLevel = std::max(info.MaxLevel, group->Level);
            }
            info.DungeonLevel = RaidClearedLevel(account, mode, sub);
            info.DailyBonusCount = RaidBonusesPaid(account, mode, sub);
            answer.List.push_back(info);
        }
    }
}

// A raid level that is not open yet cannot be entered, whatever the client offers; nor can the festival dungeon
// outside the festival.
AFTER(CWebREQ_DungeonStart) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(request.DungeonID);
    if (!group || !IsLevelledMode(group->DungeonMode)) return;
    if (IsFestivalMode(group->DungeonMode))
        Require(ZivodoRules::IsRunning(), "the festival is not running", SYSTEM_LOG::SL_DUNGEON_START_2);
    RequireRaidLevelOpen(account, *group);
}

// A raid sweep names its boss and level as its dungeon has them, and is made with the player's own team.
AFTER(CWebREQ_DungeonUseSweepTicket) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(request.DungeonID);
    if (group && PaysChallengeDayBonus(*group))
        return PayRaidDayBonus(account, *group, request.Count, answer.RewardList);
    if (!group || !IsLevelledMode(group->DungeonMode)) return;
    if (IsFestivalMode(group->DungeonMode))
        Require(ZivodoRules::IsRunning(), "the festival is not running", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
    Require(request.DungeonMode == int(group->DungeonMode) && request.DungeonSubMode == int(group->DungeonSubMode) &&
                request.DungeonLevel == group->Level,
            "the sweep names another raid level than its dungeon's", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
    bool anyone = false;
    for (const std::string& uid : request.Deck.CharList) {
        const auto parsed = ParseInt64(uid);
        if (!parsed || *parsed == 0) continue;
        Require(account.FindCharacter(*parsed), "the team holds a character that is not the player's",
                SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
        anyone = true;
    }
    Require(anyone, "the team is empty", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
    // A full inventory sweeps nothing: the room counts the equipment held before this run.
    int gained = 0;
    for (const WSRewardData& reward : answer.RewardList)
        if (reward.RewardType == REWARD_TYPE::RT_TOTAL)
            for (const WSItemData& item : reward.ItemList)
                if (const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
                    record && IsOrdinaryEquipment(record->ItemSubType))
                    ++gained;
    Require(RaidHeldEquipment(account) - gained < ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP),
            "the inventory is full");
    PayRaidDayBonus(account, *group, request.Count, answer.RewardList);
}

// A raid, festival or challenge dungeon won in battle pays its day bonus too, while the day's bonuses last.
AFTER(CWebREQ_DungeonComplete) {
    if (request.IsClear != 1 || answer.DungeonID == 0) return;
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(answer.DungeonID);
    if (group && (IsLevelledMode(group->DungeonMode) || PaysChallengeDayBonus(*group)))
        PayRaidDayBonus(account, *group, 1, answer.RewardList);
}

AFTER(CWebREQ_FacilityInfo) {
    for (const int id : account.Get<BuiltFacilityRecord>().Facilities)
        if (std::ranges::find(answer.FacilityList, id) == answer.FacilityList.end()) answer.FacilityList.push_back(id);
}

namespace {

void RaidWin(Account& account, int dungeonID, int stars) {
    const auto dungeon = Require(StageTables::Instance().GetDungeonTemplet(dungeonID), "the raid has changed");
    WSDungeonData& clear = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeon->ID);
    clear.ClearCount = std::max(clear.ClearCount, 1);
    clear.MissionClear.assign(dungeon->ClearMissionIDList.size(), 0);
    for (size_t i = 0; i < clear.MissionClear.size() && int(i) < stars; ++i) clear.MissionClear[i] = 1;
}

/// The workshop built with its recipes; the first raid's earth, water and fire bosses cleared up to the second
/// level with every mission (the fire boss's second with two), and materials for two pieces of earth armour.
const AccountState s_RaidsReady("raids-ready", "road", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities = {400, 8100401};
    for (const int id : {8111101, 8111102, 8111201, 8111202, 8111301}) RaidWin(account, id, 3);
    RaidWin(account, 8111302, 2);
    account.GrantItem(8100801, 25);
    account.GrantItem(8100806, 16);
    account.Grant(ASSET_TYPE::AT_GOLD, 50000);
    account.Grant(TICKET_TYPE::TICKET_STAMINA, 100);
});

/// As above, with the second raid's earth boss cleared at its first level with every mission too.
const AccountState s_RaidsReadyBoth("raids-ready-both", "raids-ready",
                                    [](Account& account) { RaidWin(account, 8112101, 3); });

}  // namespace
