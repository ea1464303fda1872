/*
 * Tracks how far the player has come in the repeatable dungeon modes and derives levels, daily
 * bonuses, opening days and turn rewards from it. Scheduler data fills a list of holders, one mode
 * to a holder, with an entry for each line of that mode, and clears raise those entries
 * afterwards. Farming lines share one clear level, which has to be synchronised after each change
 * here so that entries and dungeon records agree. The remaining queries combine the holders with
 * the dungeon group tables.
 */
#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/guild/guild_tables.h"
#include "data/items/reward_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "foundation/dungeon_modes.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

void CDungeonDataManager::InitializePve(bool manual, Callback onEnd) {
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::PVE, manual, [onEnd](const SchedulerList& items) {
        // Without PVE data the old holders stay as they are, but the callback still runs, so a
        // caller waiting on it is not left hanging.
        if (CPlayer::UIDataScheduler().HasData(UI_DATA_SCHEDULE::PVE)) Instance().SetPveItems(items);
        if (onEnd) onEnd();
    });
}

void CDungeonDataManager::SetPveItems(const std::vector<Shared<ISimpleSchedulerData>>& items) {
    m_CUIDungeonPveDataList.clear();
    for (const auto& item : items) {
        // Items of another type fail the cast and are skipped.
        if (const auto holder = item.As<CUIDungeonPveData>()) m_CUIDungeonPveDataList.push_back(holder);
    }
    // Entries are created before the sync so that the farming lines made here are included in it.
    // The initialised flag comes last, once the holders are complete.
    if (IsWeekAllOpen) AllCreateDungeonPveData();
    SyncFarmingDungeonData();
    IsPveInitialized = true;
}

Shared<CUIDungeonPveData> CDungeonDataManager::FindPveHolder(DUNGEON_MODE mode) const {
    for (const auto& holder : m_CUIDungeonPveDataList) {
        if (holder->DungeonMode == mode) return holder;
    }
    return nullptr;
}

WSPveInfo* CDungeonDataManager::GetDungeonPveData(DUNGEON_MODE mode, int subType) {
    const auto holder = FindPveHolder(mode);
    if (!holder || holder->PveDatas.empty()) return nullptr;
    // Modes without sub types keep their progress in the first entry, and subType is ignored for
    // them. Guild dungeons are the exception, looked up by sub type although UsesPveInfoSubType
    // need not name them.
    if (!CExtension::UsesPveInfoSubType(mode) && mode != DUNGEON_MODE::DM_GUILD_DUNGEON)
        return &holder->PveDatas.front();

    WSPveInfo* entry = holder->FindPveInfo(subType);
    // Fetching a farming entry also brings its stored level up to the shared one.
    if (entry && CExtension::IsFarmingMode(mode)) entry->DungeonLevel = GetFarmingSharedClearLevel(holder);
    return entry;
}

// The level carried by the dungeon itself wins; the group table is asked only when that is not
// positive.
int CDungeonDataManager::GetDungeonPveLevel(const Shared<CDungeonData>& dungeon) {
    if (!dungeon) return 0;
    if (dungeon->PveGroupLevel > 0) return dungeon->PveGroupLevel;
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeon->DungeonID);
    return group ? group->Level : 0;
}

int CDungeonDataManager::GetPveMaxLevel(DUNGEON_MODE mode, int subType) {
    using enum DUNGEON_MODE;
    // Here the number of groups in the table is the top level, so adding a group raises it without
    // a config change.
    if (CExtension::IsTowerModes(mode) || IsAnyOf(mode, DM_RAID_1, DM_RAID_2))
        return int(DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, subType).size());
    if (IsAnyOf(mode, DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_FARMING))
        return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PVE_DUNGEON_LEVEL);
    return 0;
}

// The dungeon must not be null. Nothing happens for a mode without a holder.
void CDungeonDataManager::RaisePveProgress(const Shared<CDungeonData>& dungeon, bool levelUp, int bonusCount,
                                           bool createEntry) {
    const DUNGEON_MODE mode = dungeon->DungeonMode;
    const auto holder = FindPveHolder(mode);
    if (!holder) return;

    const bool isFarming = CExtension::IsFarmingMode(mode);
    const int subType = CExtension::GetPveInfoSubType(dungeon);
    // Farming passes the cleared dungeon's own level and does so on every call, while other modes
    // update only on a level up and pass 0.
    if (isFarming || levelUp) holder->UpdateClearLevel(subType, isFarming ? GetDungeonPveLevel(dungeon) : 0);
    if (CCommonDefine::GetMaxDailyBonus(mode) > 0) holder->UpdateClearDailyBonusCount(subType, bonusCount, createEntry);
    // Runs after the update so that the new level reaches the other lines.
    if (isFarming) SyncFarmingDungeonData();
}

int CDungeonDataManager::GetFarmingSharedClearLevel() const {
    return GetFarmingSharedClearLevel(FindPveHolder(DUNGEON_MODE::DM_FARMING));
}

// The highest level found in any entry or any cleared farming dungeon: entries at 3 and 5 with a
// cleared dungeon of level 6 give 6. A null holder still lets the dungeon records count.
int CDungeonDataManager::GetFarmingSharedClearLevel(const Shared<CUIDungeonPveData>& holder) const {
    int level = 0;
    if (holder) {
        for (const WSPveInfo& entry : holder->PveDatas) level = std::max(level, entry.DungeonLevel);
    }
    for (const auto& [id, dungeon] : m_dicDungeonInfo) {
        if (CExtension::IsFarmingMode(dungeon->DungeonMode) && dungeon->IsClear())
            level = std::max(level, GetDungeonPveLevel(dungeon));
    }
    return level;
}

void CDungeonDataManager::SyncFarmingDungeonData() {
    const auto holder = FindPveHolder(DUNGEON_MODE::DM_FARMING);
    if (!holder) return;

    // Worked out once before the loop, so every line gets the same level whatever the loop
    // changes.
    const int level = GetFarmingSharedClearLevel(holder);
    for (WSPveInfo& entry : holder->PveDatas) {
        entry.DungeonLevel = level;
        if (level < 1) continue;
        const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_FARMING,
                                                                                 CExtension::GetPveInfoSubType(entry));
        for (const auto group : groups) {
            // At a shared level of 4, groups 1 to 4 of each line are marked cleared and group 5
            // becomes the next one. At the top level no group matches and no next dungeon is set.
            if (group->Level <= level) ClearFarmingLevel(group, false);
        }
        const auto next = std::ranges::find_if(groups, [level](auto group) { return group->Level == level + 1; });
        if (next != groups.end()) SetDungeonNextData((*next)->DungeonID);
    }
}

int CDungeonDataManager::GetPveDailyClearCount(DUNGEON_MODE mode) const {
    int count = 0;
    for (const auto& holder : m_CUIDungeonPveDataList) {
        if (holder->DungeonMode != mode) continue;
        for (const WSPveInfo& entry : holder->PveDatas) count = WrappingAdd(count, entry.DailyClearCount);
    }
    return count;
}

int CDungeonDataManager::GetPveDailyBonusCount(DUNGEON_MODE mode, int subType) const {
    const bool countsByLine = subType != 0 && IsAnyOf(mode, DUNGEON_MODE::DM_RAID_1, DUNGEON_MODE::DM_RAID_2);
    int64_t count = 0;
    for (const auto& holder : m_CUIDungeonPveDataList) {
        if (holder->DungeonMode != mode) continue;
        for (const WSPveInfo& entry : holder->PveDatas) {
            if (!countsByLine || CExtension::GetPveInfoSubType(entry) == subType) count += entry.DailyBonusCount;
        }
    }
    // It stops at a byte's limit: wrapping round would show the day's bonus as unused again.
    return int(Clamp<int64_t>(count, 0, UINT8_MAX));
}

int CDungeonDataManager::GetPveDailyBonusRemainCount(DUNGEON_MODE mode, int subType) const {
    // Never negative: a limit of 3 with 5 used gives 0.
    return std::max(CCommonDefine::GetMaxDailyBonus(mode) - GetPveDailyBonusCount(mode, subType), 0);
}

// The count is returned even when there is no top menu to refresh.
int CDungeonDataManager::UpdateTopMenuDailyBonusCount(DUNGEON_MODE mode, int subType) const {
    const int remaining = GetPveDailyBonusRemainCount(mode, subType);
    if (!CUIManager::IsNull() && CUIManager::Instance().m_UITopMenu)
        CUIManager::Instance().m_UITopMenu->UpdatePveDailyCountProperty(remaining,
                                                                        CCommonDefine::GetMaxDailyBonus(mode));
    return remaining;
}

bool CDungeonDataManager::IsOpenWeek(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) const {
    if (IsWeekAllOpen || CBuffSystemManager::Instance().CheckDayOfWeekDungeonOpen()) return true;

    const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, subMode);
    if (groups.empty()) return false;
    // The first group's days stand for the whole line. An empty day list means open every day,
    // whereas a line without groups is closed.
    const std::vector<DAY_OF_WEEK>& days = groups.front()->DayList;
    return days.empty() || IsOpenOn(days, CPlayer::ServerTime_RealTime().DayOfWeek());
}

int CDungeonDataManager::GetPveTurnLimit(int dungeonID) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeonID);
    return group ? group->TurnLimit : 0;
}

PveTurnBonus CDungeonDataManager::GetPveTurnBonusReward(int dungeonID, int turnCount) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeonID);
    // The limit itself still qualifies; one turn more earns nothing.
    if (!group || turnCount > group->TurnLimit) return {};

    Row<CEarlyClearBonusTemplet> best;
    for (const auto bonus :
         DungeonGroupTables::Instance().GetEarlyClearBonusTemplets(group->EarlyClearBonusRewardGroupID)) {
        // Picks the highest threshold not above the turns taken, whatever the table order: with
        // thresholds 1, 5 and 10, a clear in 7 turns gets the one for 5.
        if (bonus->TurnMin <= turnCount && (!best || bonus->TurnMin > best->TurnMin)) best = bonus;
    }
    if (!best) return {};
    return {best->RewardCount, best->RewardNameSymbol.GetText(), best->RewardIcon};
}

Row<CGuildDungeonLevelTemplet> CDungeonDataManager::GetGuildDungeonClearRankTemplet(int dungeonID) {
    const auto dungeon = GuildTables::Instance().GetGuildDungeonTempletByDungeonID(dungeonID);
    if (!dungeon) return nullptr;
    const CHARACTER_ELEMENT_TYPE element = dungeon->DungeonElemetType;
    if (element < CHARACTER_ELEMENT_TYPE::CET_EARTH || element > CHARACTER_ELEMENT_TYPE::CET_DARK) return nullptr;

    // Guild entries number their sub types one above the element value, so the offset must match
    // how those entries are stored. The range check above keeps other elements out of the lookup.
    const WSPveInfo* best = GetDungeonPveData(DUNGEON_MODE::DM_GUILD_DUNGEON, int(element) + 1);
    if (!best || best->DungeonLevel <= 0) return nullptr;
    return GuildTables::Instance().GetGuildDungeonLevelTempletByRank(dungeon->GuilDungeonLevelGorupID,
                                                                     best->DungeonLevel);
}

// Adds the coins of the first clear reward and the regular one; a missing reward counts as 0.
int CDungeonDataManager::GetSupportSurveyPoint(Row<CDungeonTemplet> dungeon) {
    const auto coinsOf = [](int rewardID) {
        const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
        return reward ? reward->ResearchCoin : 0;
    };
    return dungeon ? coinsOf(dungeon->FirstRewardID) + coinsOf(dungeon->RewardID) : 0;
}

void CDungeonDataManager::AllCreateDungeonPveData() {
    using enum DUNGEON_MODE;
    CreateDungeonPveData(DM_GOLD, 0);
    CreateDungeonPveData(DM_EXP, 0);
    for (const DUNGEON_MODE mode : {DM_DAYOFWEEK, DM_FARMING}) {
        for (const int subType : CExtension::GetPveInfoSubTypeValues(mode)) CreateDungeonPveData(mode, subType);
    }
}

void CDungeonDataManager::CreateDungeonPveData(DUNGEON_MODE mode, int subType) {
    if (IsGold(mode) || IsExp(mode)) {
        // Gold and experience have a single entry, so any sub type passed in is replaced by 0.
        subType = 0;
    } else if (!CExtension::IsChallengeSubTypeMode(mode)) {
        return;
    }

    // The holder must exist before the next lines, which look it up again and use it unchecked
    // when adding an entry.
    if (!FindPveHolder(mode)) m_CUIDungeonPveDataList.push_back(MakeShared<CUIDungeonPveData>(mode));
    WSPveInfo* entry = GetDungeonPveData(mode, subType);
    if (!entry) entry = &FindPveHolder(mode)->AddPveInfo(subType);
    // An existing entry is overwritten too. The cast keeps eight bits, so the maximum level has to
    // stay within 255.
    entry->DungeonLevel = uint8_t(GetPveMaxLevel(mode));
}
