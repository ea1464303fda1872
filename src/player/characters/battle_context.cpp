/*
 * Answers questions about the running battle by reading the dungeon scene afresh on each call.
 * Without a scene the answer is an empty optional, 0 or false, so callers can ask outside a battle
 * as well.
 */
#include "player/characters/battle_context.h"

#include "battle/flow/dungeon_scene.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"

std::optional<int> BattleContext::StatCap(STAT_TYPE stat) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return std::nullopt;
    const int* cap = scene->m_StatCapDic.Find(stat);
    return cap ? std::optional(*cap) : std::nullopt;
}

std::optional<int> BattleContext::WorldBossMaxHP() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // The scene can exist without its HUD, and the HUD without a boss gauge. Either gives an empty
    // result, which a caller can tell from a maximum of 0.
    if (!scene || !scene->IsWorldBoss() || !scene->Hud) return std::nullopt;
    const Handle<CHudBossGauge> gauge = scene->Hud->GetBossGauge();
    return gauge ? std::optional(gauge->WorldBossMaxHP) : std::nullopt;
}

bool BattleContext::IsRealtimePvp() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->IsPvpRealtime();
}

int BattleContext::FieldSkillBuffChance() {
    // The match is fetched only once the scene is known to be a real-time one.
    if (!IsRealtimePvp()) return 0;
    const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    return match.IsMatchStarted ? match.FieldSkillBuffChance() : 0;
}

bool BattleContext::AllowsDailyGiftBuffs() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->DungeonTemplet && !scene->IsPvp() && !scene->IsPvpRealtime();
}
