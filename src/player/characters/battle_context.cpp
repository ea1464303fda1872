#include "player/characters/battle_context.h"

#include "engine/pending.h"

#include <mutex>
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"

// Those that every stat read asks say what they lack only once.

std::optional<int> BattleContext::StatCap(STAT_TYPE) {
    static std::once_flag told;
    std::call_once(told, [] { Pending("CDungeonScene: its stat cap map"); });
    return std::nullopt;
}

std::optional<int> BattleContext::WorldBossMaxHP() {
    static std::once_flag told;
    std::call_once(told, [] { Pending("CDungeonScene::IsWorldBoss, and the world boss maximum of the boss gauge"); });
    return std::nullopt;
}

bool BattleContext::IsRealtimePvp() {
    static std::once_flag told;
    std::call_once(told, [] { Pending("CDungeonScene: whether it is a real-time battle"); });
    return false;
}

int BattleContext::FieldSkillBuffChance() {
    return IsRealtimePvp() ? CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().FieldSkillBuffChance() : 0;
}

bool BattleContext::AllowsDailyGiftBuffs() {
    Pending("CDungeonScene: its dungeon record, which must be neither DPM_PVP nor DM_PVP_REALTIME");
    return false;
}
