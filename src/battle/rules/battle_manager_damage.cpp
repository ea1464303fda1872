#include "base/numeric.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "player/characters/monster_data.h"

#include <algorithm>

// Damage over time

std::optional<int> CBattleManager::CalcDotTickDamage(BUFF_TYPE type, const CCharacterData& caster,
                                                     const CCharacterData& owner, int value, int rate, STAT_TYPE stat) {
    const int rated = CCommonDefine::ApplyRate(value, rate);
    switch (type) {
        case BUFF_TYPE::BT_DOT_BURN: return CCommonDefine::MulPermille(caster.Atk(), rated);
        case BUFF_TYPE::BT_DOT_BLEED:
        case BUFF_TYPE::BT_DOT_POISON:
        case BUFF_TYPE::BT_DOT_LIGHTNING:
        case BUFF_TYPE::BT_DOT_PUNISH:
            if (stat == STAT_TYPE::ST_NONE) {
                Log::Error("STAT_TYPE.ST_NONE!");
                return std::nullopt;
            }
            return CFormula::CalcDamageDOT(caster, owner, rated, caster.GetStatValue(stat));
        case BUFF_TYPE::BT_DOT_CURSE: return CCommonDefine::MulPermille(owner.MaxHP(), rated);
        case BUFF_TYPE::BT_DOT_2000092: return CCommonDefine::MulPermille(caster.BuffChance(), rated);
        default: return 0;
    }
}

bool CBattleManager::ProcessDamageOverTime(Shared<CBuff> buff, int buffValue, int count, CCharacterBattle* detonator) {
    if (!buff || !buff->Owner || !buff->Caster) return false;
    // The caster may have fallen and its unit come back from the pool as another monster: the damage is still that
    // of the character who cast it.
    const Shared<CCharacterData> caster = buff->CasterData ? buff->CasterData : buff->Caster->CharacterData;
    const Shared<CCharacterData> owner = buff->Owner->CharacterData;
    if (!caster || !owner) return false;

    Pending("CCharacterBattle::GetDotDamageIncreaseBuffValue: the owner's increase of damage over time");
    const std::optional<int> tick = CalcDotTickDamage(buff->Type(), *caster, *owner, buffValue, 0, buff->StatType());
    if (!tick) return false;
    [[maybe_unused]] const int damage = int(std::clamp<int64_t>(int64_t(count) * *tick, INT32_MIN, INT32_MAX));
    if (detonator) Pending("the caps of detonated damage over time");
    Pending("CCharacterBattle::AddHP: damage over time on its owner, with its number, sound and reaction");
    return false;
}

BUFF_TYPE CBattleManager::GetImmediatelyDotDamageCapBuffType(BUFF_TYPE dotType) {
    if (dotType < BUFF_TYPE::BT_DOT_BURN || dotType > BUFF_TYPE::BT_DOT_2000092) return BUFF_TYPE::BT_NONE;
    return BUFF_TYPE(int(dotType) + 100);
}

// Boss totals of each mode

void CBattleManager::SetBossDamage(CCharacterBattle* unit, int damage) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || !scene->DungeonTemplet) return;
    using enum DUNGEON_MODE;
    switch (scene->DungeonTemplet->DungeonMode) {
        case DM_GUILD_DUNGEON:
        case DM_EVENT_CHALLENGE:
        case DM_WORLD_BOSS:
        case DM_MONAD_BATTLE_2: ProcessBossDamage(unit, damage); break;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: SetGuildRaidBossDamage(unit, damage); break;
        case DM_EXPLORATION_SPOT_BOSS:
        case DM_ADVENTURE_MISSION:
        case DM_ADVENTURE_CHALLENGE:
            BossTotalDamage = WrappingAdd(BossTotalDamage, damage);
            if (unit && unit->BossGauge) Pending("the boss gauge's exploration battle panel");
            break;
        case DM_IRREGULAR_CHASE: SetChaseBossDamage(unit, damage); break;
        default: break;
    }
}

void CBattleManager::ProcessBossDamage(CCharacterBattle* unit, int damage) {
    auto* boss = unit ? dynamic_cast<CCustomBossData*>(unit->CharacterData.Get()) : nullptr;
    if (!boss) return;
    BossTotalDamage = boss->SetDamage(damage);
    if (boss->IsLevelUp()) boss->CheckLevelUp(unit);
    IsBossLastLevel = boss->IsLastLevel();
    if (unit->BossGauge) Pending("CHudBossGauge::SetBossDamage");
}

void CBattleManager::SetGuildRaidBossDamage(CCharacterBattle* unit, int damage) {
    CBattleManager& manager = *Instance();
    const int64_t total = int64_t(manager.GuildRaidBossTotalDamage) + damage;
    manager.GuildRaidBossTotalDamage = int(std::min<int64_t>(total, manager.GuildRaidMaxDamage));
    if (unit && unit->BossGauge) Pending("the boss gauge's guild raid panel");
}

void CBattleManager::SetChaseBossDamage(CCharacterBattle* unit, int damage) {
    CBattleManager& manager = *Instance();
    manager.BossTotalDamage = WrappingAdd(manager.BossTotalDamage, damage);
    if (unit && unit->BossGauge) Pending("the boss gauge's chase panel");
}

void CBattleManager::SetLastBossHP(CCharacterBattle*, int hp) { BossLastHP = hp; }
