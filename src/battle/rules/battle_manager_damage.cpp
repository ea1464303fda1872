/*
 * Works out what a hit or a tick of damage over time takes from a unit, and carries it through to
 * HP, death, buffs, presentation and the battle's totals. ProcessDamage and ProcessDamageSimulator
 * both get a number from CFormula, pass it through LimitOrShare, take it off the defender's HP and
 * hand it to ShowDamage, which also feeds the team and HUD totals. ProcessDamageOverTime starts
 * from a buff and uses the damage caps in place of the turn limit. The skill records of attacker
 * and defender are the state these calls share: who was already hit, the rate result, and how much
 * of the limit is spent. CompensateMissedDamage reads the same records to pay a shortfall, so they
 * must still describe the action when it runs. SetBossDamage is a separate entry that picks a boss
 * total by dungeon mode.
 */
#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_record.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/battle/skill_records.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/monster_data.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/effects/effect_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/battle/hud_total_damage.h"
#include "ui/battle/hud_turn_sequence.h"

#include <algorithm>

// Damage over time

std::optional<int> CBattleManager::CalcDotTickDamage(BUFF_TYPE type, const CCharacterData& caster,
                                                     const CCharacterData& owner, int value, int rate, STAT_TYPE stat) {
    // The owner's increase rate is worked into the buff value first, so it reaches every type
    // below. What that rated value is applied to differs: the caster's attack for a burn, the
    // chosen caster stat for bleed, poison, lightning and punish, but the owner's own maximum HP
    // for a curse.
    const int rated = CCommonDefine::ApplyRate(value, rate);
    switch (type) {
        case BUFF_TYPE::BT_DOT_BURN: return CCommonDefine::MulPermille(caster.Atk(), rated);
        case BUFF_TYPE::BT_DOT_BLEED:
        case BUFF_TYPE::BT_DOT_POISON:
        case BUFF_TYPE::BT_DOT_LIGHTNING:
        case BUFF_TYPE::BT_DOT_PUNISH:
            // No result is not the same as a tick of 0: ProcessDamageOverTime stops on it and
            // returns false, before any effect, sound or reaction.
            if (stat == STAT_TYPE::ST_NONE) {
                Log::Error("STAT_TYPE.ST_NONE!");
                return std::nullopt;
            }
            return CFormula::CalcDamageDOT(caster, owner, rated, caster.GetStatValue(stat));
        case BUFF_TYPE::BT_DOT_CURSE: return CCommonDefine::MulPermille(owner.MaxHP(), rated);
        case BUFF_TYPE::BT_DOT_2000092: return CCommonDefine::MulPermille(caster.BuffChance(), rated);
        // An unknown type yields 0, which does go on through ProcessDamageOverTime: no HP is lost,
        // yet the owner still gets its small reaction and the call returns true.
        default: return 0;
    }
}

namespace {

/// The counter of the damage of the current action; the world boss's finishing blow replaces its total.
void AddToTotalDamage(const CDungeonScene& scene, int damage) {
    if (scene.Hud && scene.Hud->m_HudTotalDamage) scene.Hud->m_HudTotalDamage->SetTotalDamage(damage);
}

// Callers pass names straight from the tables, so an empty name is accepted here and plays
// nothing.
void PlayHitParticle(std::string_view name, CCharacterBattle& owner, CCharacterBattle* target,
                     std::optional<Vec3> position, std::optional<Vec3> rotation) {
    if (name.empty() || CEffectManager::IsNull()) return;
    CEffectManager::Instance()->Play(name, &owner, target, position, rotation);
}

// Maps the buff type to the row of the damage type table that supplies the sound, particle and hit
// colour of a tick. A new dot type needs a case here as well as in CalcDotTickDamage, or it falls
// to DT_NONE.
DAMAGE_TYPE DotPresentation(BUFF_TYPE type) {
    switch (type) {
        case BUFF_TYPE::BT_DOT_BURN: return DAMAGE_TYPE::DT_DOT_BURN;
        case BUFF_TYPE::BT_DOT_BLEED: return DAMAGE_TYPE::DT_DOT_BLEEDING;
        case BUFF_TYPE::BT_DOT_POISON: return DAMAGE_TYPE::DT_DOT_POISON;
        case BUFF_TYPE::BT_DOT_LIGHTNING: return DAMAGE_TYPE::DT_DOT_LIGHTNING;
        case BUFF_TYPE::BT_DOT_CURSE: return DAMAGE_TYPE::DT_DOT_CURSE;
        case BUFF_TYPE::BT_DOT_2000092: return DAMAGE_TYPE::DT_DOT_2000092;
        case BUFF_TYPE::BT_DOT_PUNISH: return DAMAGE_TYPE::DT_DOT_PUNISH;
        default: return DAMAGE_TYPE::DT_NONE;
    }
}

/// A curse is held to the smallest of the owner's curse caps whose condition holds.
int CapCurse(CCharacterBattle& owner, int tick) {
    // Walks a copy, so that a condition check which changes the owner's buffs cannot upset the
    // loop.
    const std::vector<Shared<CBuff>> buffs = owner.BuffList();
    for (const Shared<CBuff>& cap : buffs) {
        if (cap && cap->Type() == BUFF_TYPE::BT_DOT_CURSE_CAP && cap->CheckCondition(nullptr))
            tick = std::min(tick, cap->Value());
    }
    return tick;
}

}  // namespace

// Deals `count` ticks of a buff to its owner in one go. A detonator marks a forced burst: it
// brings in the detonation caps, lends its own skill record for the sound flag, and may add to the
// HUD total. The result is true once a tick could be worked out, even if invincibility or a value
// of 0 left no damage.
bool CBattleManager::ProcessDamageOverTime(Shared<CBuff> buff, int buffValue, int count, CCharacterBattle* detonator) {
    if (!buff || !buff->Owner || !buff->Caster) return false;
    CCharacterBattle& owner = *buff->Owner;
    // The caster may have fallen and its unit come back from the pool as another monster: the damage is still that
    // of the character who cast it, and the unit counts for nobody.
    CCharacterBattle* casterUnit = buff->CurrentCaster();
    // The data stored on the buff comes first, and the living unit's data is a fallback.
    // casterUnit may therefore be null while caster is set; the damage is then dealt, but no team
    // is credited with the hit.
    const Shared<CCharacterData> caster = buff->CasterData ? buff->CasterData
                                          : casterUnit     ? casterUnit->CharacterData
                                                           : nullptr;
    if (!caster || !owner.CharacterData) return false;

    const BUFF_TYPE type = buff->Type();
    const int rate = owner.GetDotDamageIncreaseBuffValue(type);
    std::optional<int> tick = CalcDotTickDamage(type, *caster, *owner.CharacterData, buffValue, rate, buff->StatType());
    if (!tick) return false;
    // The curse cap holds each tick, before the multiplication by count, while the detonation cap
    // further down holds the whole sum. With a tick of 500, a curse cap of 300 and a count of 2
    // the damage is 600; a detonation cap of 400 then leaves 400.
    if (type == BUFF_TYPE::BT_DOT_CURSE) tick = CapCurse(owner, *tick);
    // Multiplied in 64 bits and clamped, so a large product cannot flip its sign: 3 ticks of
    // 1,000,000,000 become 2,147,483,647.
    int damage = int(std::clamp<int64_t>(int64_t(count) * *tick, INT32_MIN, INT32_MAX));

    // The action points go to the caster's whole team ahead of the invincibility check, so the
    // team gains them even when the owner takes no damage. Each member's gain is count times its
    // own enhance value. The member list is copied because it is walked while units are being
    // changed.
    if (type == BUFF_TYPE::BT_DOT_2000092) {
        if (CTeam* team = casterUnit ? casterUnit->GetTeam() : nullptr) {
            for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList())) {
                if (!member) continue;
                member->AddActionPoint(WrappingMul(count, member->GetDot2000092ActionGaugeEnhanceValue()));
                if (CHudTurnSequencePanel* panel = CHudTurnSequencePanel::Instance()) panel->JumpIcon(member.Get());
            }
        }
    }
    if (detonator) damage = ApplyImmediatelyDotDamageCap(&owner, type, damage);

    // Invincibility clears the damage but does not leave the method: the look, the sound and the
    // reaction below still follow.
    if (owner.FindBuffByType(BUFF_TYPE::BT_INVINCIBLE)) {
        owner.PlayBuffEffect("", nullptr, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 1);
        damage = 0;
    } else if (damage >= 1) {
        owner.AddHP(-damage);
        const CDungeonScene* scene = CDungeonScene::Instance();
        if (scene && scene->Hud) scene->Hud->PlayHudTextDamage(damage, false, false, owner.m_CameraTarget);
        if (CTeam* team = casterUnit ? casterUnit->GetTeam() : nullptr) team->AddTotalHit(casterUnit->UID(), damage);
        if (CTeam* team = owner.GetTeam()) team->AddTotalDamage(owner.UID(), damage);
    }
    // Runs after the team totals are booked, so a killing tick is counted before the death is
    // handled.
    KillIfDownByDot(owner);

    const Row<CDamageTypeTemplet> look = BattleTables::Instance().GetDamageTypeTemplet(DotPresentation(type));
    if (look) {
        // A burst and an ordinary tick keep separate flags on different records, so neither
        // silences the other. The flag is set here and not cleared here: several dots that tick
        // under the same record give one sound until it is reset.
        CSkillRecord& record = detonator ? detonator->SkillRecord() : owner.SkillRecord();
        bool& played = detonator ? record.IsPlayDOTImmediateSound : record.IsPlayDOTSound;
        const std::string sound = look->SoundName();
        if (!sound.empty() && !played) {
            played = true;
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, sound, Handle<Node>(owner.GetNode()));
        }
        if (!look->ParticleNameList.empty()) PlayHitParticle(look->ParticleNameList[0], owner, nullptr, {}, {});
        FlashHitColour(*look, owner);
    }
    owner.ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, false);

    const CDungeonScene* scene = CDungeonScene::Instance();
    // The HUD counter belongs to the acting unit, so a burst counts there just when its detonator
    // is the active character. Ordinary ticks have no detonator and stay out of it.
    if (damage >= 1 && detonator && scene && scene->GetActiveCharacter() == detonator) AddToTotalDamage(*scene, damage);
    return true;
}

void CBattleManager::KillIfDownByDot(CCharacterBattle& owner) {
    // The IsAlive test keeps a second tick on a fallen unit from running the death again, and
    // IsNotDie lets a unit stand at 0 HP.
    if (owner.HP() != 0 || !owner.IsAlive() || owner.IsNotDie) return;
    owner.SetDie(false);
    if (!owner.IsBoss() || owner.TeamType != TEAM_TYPE::ENEMY) return;
    if (CTeam* team = owner.GetTeam()) team->BossKill();
}

// Relies on the enum's layout: the cap for a dot type lies exactly 100 above it, and the dot types
// form one unbroken range from BT_DOT_BURN to BT_DOT_2000092. A dot type added outside that range
// gets BT_NONE, and so has no cap of its own, just the general one.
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
            // These modes keep a plain running sum here, with no boss data involved, and then push
            // it to whichever gauge parts the unit has. The sum is kept even when the unit or its
            // gauge is null.
            BossTotalDamage = WrappingAdd(BossTotalDamage, damage);
            if (unit && unit->BossGauge) {
                if (scene->DungeonTemplet->DungeonMode == DM_EXPLORATION_SPOT_BOSS)
                    unit->BossGauge->SetBossDamage(BossTotalDamage);
                if (unit->BossGauge->m_RuinIslnadBattleInfo)
                    unit->BossGauge->m_RuinIslnadBattleInfo->SetTotalDamage(BossTotalDamage);
            }
            break;
        case DM_IRREGULAR_CHASE: SetChaseBossDamage(unit, damage); break;
        default: break;
    }
}

void CBattleManager::ProcessBossDamage(CCharacterBattle* unit, int damage) {
    auto* boss = unit ? dynamic_cast<CCustomBossData*>(unit->CharacterData.Get()) : nullptr;
    if (!boss) return;
    // The boss data keeps its own sum, so the total is overwritten with what SetDamage returns and
    // not added to. The level-up must be settled before IsLastLevel is read, or the flag would
    // describe the level just left. Units without CCustomBossData change nothing.
    BossTotalDamage = boss->SetDamage(damage);
    if (boss->IsLevelUp()) boss->CheckLevelUp(unit);
    IsBossLastLevel = boss->IsLastLevel();
    if (unit->BossGauge) unit->BossGauge->SetBossDamage(BossTotalDamage);
}

void CBattleManager::SetGuildRaidBossDamage(CCharacterBattle* unit, int damage) {
    CBattleManager& manager = *Instance();
    // Added in 64 bits and then held to GuildRaidMaxDamage: 900 plus 300 with a maximum of 1000
    // gives 1000. The maximum has to be set beforehand, since at its initial 0 the total cannot
    // rise above 0.
    const int64_t total = int64_t(manager.GuildRaidBossTotalDamage) + damage;
    manager.GuildRaidBossTotalDamage = int(std::min<int64_t>(total, manager.GuildRaidMaxDamage));
    if (unit && unit->BossGauge && unit->BossGauge->m_GuildRaidInfo)
        unit->BossGauge->m_GuildRaidInfo->SetTotalDamage(manager.GuildRaidBossTotalDamage);
}

void CBattleManager::SetChaseBossDamage(CCharacterBattle* unit, int damage) {
    CBattleManager& manager = *Instance();
    manager.BossTotalDamage = WrappingAdd(manager.BossTotalDamage, damage);
    if (unit && unit->BossGauge && unit->BossGauge->m_ChaseInfo)
        unit->BossGauge->m_ChaseInfo->SetTotalDamage(manager.BossTotalDamage);
}

void CBattleManager::SetLastBossHP(CCharacterBattle*, int hp) { BossLastHP = hp; }

// One hit

namespace {

std::string UnitName(const CCharacterBattle* unit) {
    return unit && unit->CharacterData ? unit->CharacterData->Name() : std::string();
}

// False when there is no scene or the scene is in another state, so ProcessDamage refuses hits
// that arrive outside the playing of a skill.
bool IsPlayingSkillState() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    const auto* battle = scene ? scene->GetCurrentState<CStateBattle>() : nullptr;
    return battle && battle->CurSubState == CStateBattle::SUB_STATE::PLAY_SKILL;
}

bool IsWorldBossFinishAttackOf(const CCharacterBattle* attacker) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->IsWorldBoss() && scene->IsUseWorldBossFinishAttack && attacker && attacker->IsBoss();
}

/// Whether the attacker's skill may touch this defender.
bool IsInRange(const CCharacterBattle& attacker, const CCharacterBattle* defender) {
    // The cast is there to reach SkillRecord() from a const unit; the record is read and not
    // changed. SINGLE accepts the main target, the two DOUBLE kinds also the sub target, and ALL
    // and NONE accept anyone.
    switch (const_cast<CCharacterBattle&>(attacker).SkillRecord().SkillRangeType) {
        case SKILL_RANGE_TYPE::SINGLE: return attacker.TargetCharacter.Get() == defender;
        case SKILL_RANGE_TYPE::DOUBLE:
        case SKILL_RANGE_TYPE::DOUBLE_SPEED:
            return attacker.TargetCharacter.Get() == defender || attacker.SubTargetCharacter.Get() == defender;
        case SKILL_RANGE_TYPE::ALL:
        case SKILL_RANGE_TYPE::NONE: return true;
    }
    return false;
}

/// The stand-in rows of the skip attack, when the attacker carries one of its buffs.
Row<CDamageTemplet> SubstituteRow(CCharacterBattle& attacker, Row<CDamageTemplet> row) {
    if (row->ID != "Test_Skip_Finish") return row;
    const Shared<CBuff> skip = attacker.FindBuff2000065();
    if (!skip) return row;
    const char* id = skip->Type() == BUFF_TYPE::BT_2000065_A   ? "2000065_SKIP_A"
                     : skip->Type() == BUFF_TYPE::BT_2000065_B ? "2000065_SKIP_B"
                                                               : nullptr;
    if (!id) return row;
    // Without the stand-in the attack keeps its own row.
    const Row<CDamageTemplet> substitute = BattleTables::Instance().GetDamageTemplet(id);
    return substitute ? substitute : row;
}

/// The damage that a hit leaves after the limit of the defender's turn, or after the teammates' shares.
int LimitOrShare(CCharacterBattle& attacker, CCharacterBattle& defender, int damage, bool warn) {
    // A limit of -1 means the defender has none. Teammates' shares are worked out on this path
    // alone, so a defender under a limit does not share. TurnLimitMaxDamage just switches the
    // limit on; the amounts compared below come from the skill record.
    if (defender.TurnLimitMaxDamage == -1 || CFormula::IsIgnoreTurnLimitDamage(&attacker))
        return CFormula::CalcCharacterSharedDamage(defender, damage);
    CSkillRecord& record = defender.SkillRecord();
    // With a maximum of 1000 and 900 already taken, a hit of 250 is cut to 100 and the record is
    // filled to 1000; the next hit is cut to 0. A hit that lands exactly on the maximum passes
    // whole. The floor of 0 covers a record already above its maximum, which would otherwise turn
    // the hit into healing.
    if (int64_t(record.SkillLimitCurrentDamage) + damage > record.SkillLimitMaxDamage) {
        damage = std::max(0, record.SkillLimitMaxDamage - record.SkillLimitCurrentDamage);
        record.SkillLimitCurrentDamage = record.SkillLimitMaxDamage;
        if (warn) {
            CDebug::LogWarning(UnitName(&attacker) + " to " + UnitName(&defender) +
                               " turn limit Damage : " + std::to_string(damage));
        }
    } else {
        record.SkillLimitCurrentDamage += damage;
    }
    return damage;
}

/// A defender brought to 0 dies; a boss of the enemy side is recorded by its team. True for the boss.
bool KillIfDown(CCharacterBattle& defender) {
    // The result tells whether an enemy boss fell, not whether anyone died: an ordinary unit is
    // killed here too and still gives false. Callers that count kills must therefore test the same
    // conditions themselves beforehand.
    if (defender.HP() != 0 || !defender.IsAlive() || defender.IsNotDie) return false;
    defender.SetDie(false);
    if (!defender.IsBoss() || defender.TeamType != TEAM_TYPE::ENEMY) return false;
    if (CTeam* team = defender.GetTeam()) team->BossKill();
    return true;
}

void ShowLastKill(CCharacterBattle& attacker, CCharacterBattle& defender) {
    if (const Handle<CCameraController> camera = CCameraController::Instance())
        camera->LastKill(attacker.m_CameraTarget, &attacker, &defender);
}

}  // namespace

// Runs one contact of an attack with one defender. The checks come first, then the damage and its
// records, then the death, whose outcome picks the presentation, and last the buffs, the push and
// the bookkeeping in the damage instance.
bool CBattleManager::ProcessDamage(CDamageInstance& damage, CCharacterBattle* attacker, CCharacterBattle* defender,
                                   Vec3 hitPosition, Vec3 hitRotation) {
    if (!IsPlayingSkillState() || !damage.m_DamageTemplet || !attacker || !defender || !attacker->UsingSkill)
        return false;
    if (!IsInRange(*attacker, defender)) return false;

    const Row<CDamageTemplet> row = SubstituteRow(*attacker, damage.m_DamageTemplet);
    const int64_t uid = defender->UID();
    // A defender still in this list has been hit and may not be hit again while its entry stands.
    // The entry is added at the end together with the row's MultiHitInterval.
    if (std::ranges::any_of(damage.m_DamagedCharacterList, [&](const auto& hit) { return hit.m_UID == uid; }))
        return false;
    // The iterator is used again at the end to raise the count, so nothing in between may add to
    // m_HitCountList, or it could be left dangling. With MaxHitCount 3 a defender with a count of
    // 2 is still hit and goes to 3; the next contact is refused. A MaxHitCount of 0 sets no limit.
    const auto count = std::ranges::find(damage.m_HitCountList, uid, &CHitCount::m_UID);
    if (row->MaxHitCount > 0 && count != damage.m_HitCountList.end() && count->m_HitCount >= row->MaxHitCount)
        return false;

    CSkillRecord& attackerRecord = attacker->SkillRecord();
    CSkillRecord& defenderRecord = defender->SkillRecord();
    CFormula::HitDamage hit = CFormula::CalcDamage(*attacker, *defender, *row, defenderRecord.DamageRate);

    const CDungeonScene* scene = CDungeonScene::Instance();
    bool ignoreUndead = false;
    if (scene && scene->IsWorldBoss()) {
        // The special attack's damage is split evenly over the row's hits, rounding down: 1000
        // over 3 hits gives 333 each. The test for 0 guards the division.
        if (attacker->UID() == 0 && row->MaxHitCount != 0) {
            hit.Damage = CPlayer::WorldBoss().m_nSpecialAttackDamage / row->MaxHitCount;
        } else if (scene->IsUseWorldBossFinishAttack && attacker->IsBoss()) {
            hit.Damage = WORLD_BOSS_FINISH_DAMAGE;
            ignoreUndead = true;
        }
    }

    // The attacker's damaged list makes the once-per-defender effects happen once. Listing the
    // defender here keeps the invincible notice from showing again on the later hits of the same
    // action.
    const bool firstOnDefender = !attackerRecord.IsExistDamagedList(defender);
    if (firstOnDefender && defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::INVINCIBLE) {
        defender->PlayBuffEffect("", nullptr, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 1);
        attackerRecord.AddDamagedList(defender);
    }
    // Both amounts are just gathered in the records here, even when the hit itself deals nothing;
    // no HP is given back at this point.
    if (hit.Vampiric > 0) attackerRecord.Vampiric = WrappingAdd(attackerRecord.Vampiric, hit.Vampiric);
    if (hit.HitRecovery > 0) defenderRecord.HitRecovery = WrappingAdd(defenderRecord.HitRecovery, hit.HitRecovery);

    bool breakHit = false;
    if (hit.Damage >= 1) {
        // The limit may bring the damage down to 0. The steps below still run then, so that
        // ShowDamage can show the limit notice and the defender is listed as hit.
        hit.Damage = LimitOrShare(*attacker, *defender, hit.Damage, true);
        defender->AddHP(-hit.Damage, false, ignoreUndead, false);
        // Asked again and not taken from firstOnDefender, because the invincible branch may have
        // listed the defender a moment ago. AddDamagedList has to stay below this block: were it
        // called earlier, neither the avoid reaction nor the gauge loss would ever run.
        if (!attackerRecord.IsExistDamagedList(defender)) {
            if (defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::MISSED) defender->OnAvoid();
            if (defender->IsOverNamed() && defender->m_RageManager && defender->m_RageManager->CanReduceWG()) {
                CRageManager& rage = *defender->m_RageManager;
                // The gauge drops once per defender in an action, however many hits the skill has.
                // It is read back after being set, and a value of 0 or less makes this hit the
                // break.
                rage.SetWG(rage.WG() - CFormula::CalcDamageWG(*attacker, *defender, 0));
                breakHit = rage.WG() <= 0;
            }
        }
        ShowDamage(attacker, defender, hit.Damage, defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::CRITICAL);
        attackerRecord.AddDamagedList(defender);
        defenderRecord.HitAttacker = Handle<CCharacterBattle>(attacker);
        if (attackerRecord.IsCounter) defenderRecord.HitCounter = Handle<CCharacterBattle>(attacker);
    }

    bool finish = false;
    if (defender->HP() == 0 && defender->IsAlive() && !defender->IsNotDie) {
        ++attackerRecord.KillCount;
        // KillIfDown must stay first in the condition, as it carries out the death. With the skill
        // type tested first, a strike finish would leave the defender standing at 0 HP.
        if (KillIfDown(*defender) && attacker->UsingSkill->Type() != SKILL_TYPE::SKT_STRIKE_FINISH) {
            ShowLastKill(*attacker, *defender);
            finish = true;
        }
    }

    // The finish outranks the break: a hit that empties the gauge and also fells an enemy boss is
    // shown as DT_FINISH.
    const DAMAGE_TYPE presentation = finish     ? DAMAGE_TYPE::DT_FINISH
                                     : breakHit ? DAMAGE_TYPE::DT_BREAK
                                                : row->DamageType;
    const Row<CDamageTypeTemplet> look = BattleTables::Instance().GetDamageTypeTemplet(presentation);
    if (!look) {
        Log::Error("DamageTypeTemplet not Found!! [{0}]", EnumName(presentation));
        return false;
    }
    const bool critical = defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::CRITICAL;
    PresentHit(*look, *row, damage, *attacker, *defender, hitPosition, hitRotation, critical, presentation);

    // Created after the HP loss and the death, so the buffs a hit brings have no part in that
    // hit's own damage.
    if (damage.m_BuffTempletList)
        CBuffManager::Instance().CreateBuffList(*damage.m_BuffTempletList, attacker, defender, false);

    // The push follows the way the attacker faces, not the hit rotation that was passed in.
    if (row->PushBackTime > 0) {
        defender->SetPushBack(attacker->GetNode()->Forward(), row->PushBackTime, row->PushBackSpeed, row->PushUpSpeed);
    }
    // Set on each hit without a test, so a row with 0 overwrites what an earlier hit left.
    defender->SetGravityAttenuation(row->GravityAttenuation);
    if (row->FreezeAtk > 0) attacker->SetFreeze(row->FreezeAtk, 0);
    if (row->FreezeDef > 0) defender->SetFreeze(row->FreezeDef, row->FreezeDefReserve);
    defender->ChangeDamageReactState(ReactionOf(*defender, row->ReactType), false);

    // The list entry blocks the next contact, while the count below lasts for the maximum and the
    // damage sum. The damage added is what was left after the limit or the shares.
    damage.m_DamagedCharacterList.push_back({uid, row->MultiHitInterval});
    if (count != damage.m_HitCountList.end()) {
        ++count->m_HitCount;
        count->m_Damage = WrappingAdd(count->m_Damage, hit.Damage);
    } else {
        damage.m_HitCountList.push_back({uid, 1, hit.Damage});
    }
    return true;
}

// A unit whose data says it can be pushed up shows the reaction as it is, as does one without
// data. For the others a break in progress replaces any reaction, and otherwise DRT_DOWN, DRT_UP
// and DRT_FLY become DRT_SMALL; a DRT_FLY from the table thus shows as a small flinch.
DAMAGE_REACT_TYPE CBattleManager::ReactionOf(const CCharacterBattle& defender, DAMAGE_REACT_TYPE react) {
    if (!defender.CharacterData || defender.CharacterData->PushUp()) return react;
    if (defender.m_RageManager && defender.m_RageManager->IsBreak()) return DAMAGE_REACT_TYPE::DRT_BREAK;
    using enum DAMAGE_REACT_TYPE;
    return react == DRT_DOWN || react == DRT_UP || react == DRT_FLY ? DRT_SMALL : react;
}

void CBattleManager::PresentHit(const CDamageTypeTemplet& look, const CDamageTemplet& row, CDamageInstance& damage,
                                CCharacterBattle& attacker, CCharacterBattle& defender, Vec3 position, Vec3 rotation,
                                bool critical, DAMAGE_TYPE presentation) {
    // The sound is tied to the main target, so an attack that strikes a whole team does not play
    // it for each member.
    if (attacker.TargetCharacter.Get() == &defender) {
        const std::string sound = critical ? look.SoundNameCritical() : look.SoundName();
        if (!sound.empty())
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, sound, Handle<Node>(defender.GetNode()));
    }

    // Presentation draws from the engine's generator, never from the battle's.
    if (look.ParticleRandomOffset != 0) {
        // Position and rotation are this method's own copies, so the caller's values stay as they
        // were. The gold particle further down uses the shifted ones too.
        const float shift = CFormula::GetRandomRange(-look.ParticleRandomOffset, look.ParticleRandomOffset);
        position += Vec3(shift);
    }
    if (look.ParticleRandomRotation) rotation.x = float(CFormula::GetRandomRange(0, 360));

    // The first contact of a damage instance plays the first particle in the list and later ones
    // the second. With a single name listed, later contacts show no particle.
    const bool first = !damage.IsFirstHited;
    damage.IsFirstHited = true;
    const size_t particle = first ? 0 : 1;
    if (particle < look.ParticleNameList.size())
        PlayHitParticle(look.ParticleNameList[particle], attacker, &defender, position, rotation);
    if (first) {
        // Time is slowed on the first contact only, so an attack that strikes five units does not
        // restart the effect five times. A break uses its own fixed values in place of the row's.
        if (presentation == DAMAGE_TYPE::DT_BREAK) {
            CTimeScaleManager::Instance()->SetTimeScaleEffect(0.3f, 0.1f, 0);
        } else if (row.TimeScale > 0) {
            CTimeScaleManager::Instance()->SetTimeScaleEffect(row.TimeScale, row.TimeScaleReduceDuration, 0);
        }
    }
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && scene->DungeonTemplet && CDungeonDataManager::IsGold(scene->DungeonTemplet->DungeonMode) &&
        CDungeonScene::IsPveGoldHiddenMonster(defender.ID()))
        PlayHitParticle("FX_DT_Gold", attacker, &defender, position, rotation);

    FlashHitColour(look, defender);
    if (row.CameraShakePowerStart > 0 || row.CameraShakePowerEnd > 0) {
        if (const Handle<CCameraController> camera = CCameraController::Instance())
            camera->Shake(row.CameraShakePowerStart, row.CameraShakePowerEnd, row.CameraShakeTime,
                          CAMERA_SHAKE_TYPE::RANDOM);
    }
}

void CBattleManager::FlashHitColour(const CDamageTypeTemplet& look, CCharacterBattle& unit) {
    const Color colour = look.HitColorRGB();
    if (colour == Color(0, 0, 0, 1) || look.HitColorDuration == 0) return;
    unit.PlayHitLightEffect(colour, look.HitColorDuration);
}

// Shows the number and also books it: the HUD total, the defender's received damage and both
// teams' statistics are raised here. Calling it twice for one hit would count the damage twice.
void CBattleManager::ShowDamage(CCharacterBattle* attacker, CCharacterBattle* defender, int damage, bool critical) {
    if (!attacker) {
        CDebug::LogWarning("ShowDamage attacker is null");
        return;
    }
    if (!defender) {
        CDebug::LogWarning("ShowDamage defender is null");
        return;
    }
    const bool otherSide = attacker->TeamType != defender->TeamType;
    if (CDungeonScene* scene = CDungeonScene::Instance()) {
        const bool limitless = defender->TurnLimitMaxDamage == -1 || CFormula::IsIgnoreTurnLimitDamage(attacker);
        if (scene->Hud) {
            // A 0 is shown as a number when no limit applies. Under a limit it means that the
            // limit is used up, and a notice takes its place, unless the defender is already down.
            // The test for the limit is the one in LimitOrShare and has to stay in step with it.
            if (damage != 0 || limitless) {
                scene->Hud->PlayHudTextDamage(damage, false, critical, defender->m_CameraTarget);
            } else if (defender->HP() != 0) {
                scene->Hud->PlayHUDTextBuff(defender, false, false, GetML("SYS_BUFF_LIMIT_DMG"));
            }
            // During the finishing blow the counter gets the fixed amount, whatever damage was
            // passed in.
            if (scene->IsUseWorldBossFinishAttack)
                AddToTotalDamage(*scene, WORLD_BOSS_FINISH_DAMAGE);
            else if (otherSide)
                AddToTotalDamage(*scene, damage);
        }
        // In the real-time battle the damage received is noted for both sides; elsewhere just for
        // defenders struck by the user's team. An additive action is kept in a field of its own.
        if ((scene->IsPvpRealtime() || attacker->TeamType == TEAM_TYPE::USER) && otherSide) {
            CSkillRecord& record = defender->SkillRecord();
            int& received =
                attacker->SkillRecord().IsAdditiveAction ? record.ReceivedAdditionalDamage : record.ReceivedDamage;
            received = WrappingAdd(received, damage);
        }
        if (scene->IsUseInfiltrateSatelliteAttack) AddToTotalDamage(*scene, damage);
    }
    // Damage within one side may show a number but stays out of the team statistics.
    if (!otherSide) return;
    if (CTeam* team = attacker->GetTeam()) team->AddTotalHit(attacker->UID(), damage);
    if (CTeam* team = defender->GetTeam()) team->AddTotalDamage(defender->UID(), damage);
}

// Despite its name this is no dry run: HP, records, deaths and buffs change as in ProcessDamage.
// It leaves out the skill state, range and hit count checks and the sound, particle, push and
// camera work, and needs no damage instance. The result is the damage after the limit or the
// shares, or 0 if nothing was dealt.
int CBattleManager::ProcessDamageSimulator(Row<CDamageTemplet> damage, const RowList<CBuffTemplet>* buffs,
                                           CCharacterBattle* attacker, CCharacterBattle* defender) {
    if (!defender || !defender->IsAlive() || !attacker || !damage) return 0;
    CSkillRecord& attackerRecord = attacker->SkillRecord();
    CSkillRecord& defenderRecord = defender->SkillRecord();
    CFormula::HitDamage hit = CFormula::CalcDamage(*attacker, *defender, *damage, defenderRecord.DamageRate);
    // The finishing blow gets just the undead override here; its damage stays the one from the
    // formula.
    const bool ignoreUndead = IsWorldBossFinishAttackOf(attacker);

    if (!attackerRecord.IsExistDamagedList(defender) && defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::INVINCIBLE) {
        defender->PlayBuffEffect("", nullptr, Symbol("SYS_BUFF_INVINCIBLE"), false, false, false, 1);
        attackerRecord.AddDamagedList(defender);
    }
    if (hit.Vampiric > 0) attackerRecord.Vampiric = WrappingAdd(attackerRecord.Vampiric, hit.Vampiric);
    if (hit.HitRecovery > 0) defenderRecord.HitRecovery = WrappingAdd(defenderRecord.HitRecovery, hit.HitRecovery);

    int dealt = 0;
    if (hit.Damage >= 1) {
        dealt = LimitOrShare(*attacker, *defender, hit.Damage, true);
        defender->AddHP(-dealt, false, ignoreUndead, false);
        if (!attackerRecord.IsExistDamagedList(defender)) {
            if (defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::MISSED) defender->OnAvoid();
            if (defender->IsOverNamed() && defender->m_RageManager && defender->m_RageManager->CanReduceWG()) {
                CRageManager& rage = *defender->m_RageManager;
                rage.SetWG(rage.WG() - CFormula::CalcDamageWG(*attacker, *defender, 0));
            }
        }
        ShowDamage(attacker, defender, dealt, defenderRecord.DamageRateType == DAMAGE_RATE_TYPE::CRITICAL);
        attackerRecord.AddDamagedList(defender);
        defenderRecord.HitAttacker = Handle<CCharacterBattle>(attacker);
        if (attackerRecord.IsCounter) defenderRecord.HitCounter = Handle<CCharacterBattle>(attacker);
    }
    if (defender->HP() == 0 && defender->IsAlive() && !defender->IsNotDie) {
        ++attackerRecord.KillCount;
        // The result is dropped on purpose of this path: an enemy boss that falls here gets no
        // last-kill camera.
        KillIfDown(*defender);
    }
    if (buffs) CBuffManager::Instance().CreateBuffList(*buffs, attacker, defender, false);
    return dealt;
}

// Pays each defender the gap between what the action should have dealt and what its hits did deal.
// With ReceiveMaxDamage 1000 and 850 received, 150 is owed; if the turn limit has room for 100,
// then 100 is paid.
void CBattleManager::CompensateMissedDamage(CCharacterBattle* attacker) {
    if (!attacker) return;
    // The list may change as units die: walk a copy.
    const std::vector<Handle<CCharacterBattle>> damaged = attacker->SkillRecord().DamagedList;
    const std::string skill =
        attacker->UsingSkill ? Format("{0}_{1}", attacker->UsingSkill->ID(), attacker->GetUseTriggerName()) : "None";
    for (const Handle<CCharacterBattle>& handle : damaged) {
        CCharacterBattle* defender = handle.Get();
        if (!defender || !defender->IsAlive()) continue;
        CSkillRecord& record = defender->SkillRecord();
        if (record.ReceiveMaxDamage < 1) continue;
        int owed = WrappingSub(record.ReceiveMaxDamage, record.ReceiveCurrentFactorDamage);
        if (owed < 1) continue;
        CDebug::LogWarningFormat(
            "[DMG_TRACE] SkillFinish 보정 Attacker:{0} Skill:{1} Defender:{2} 보정량(raw):{3}, ReceiveMax:{4}, "
            "ReceiveCurrent:{5}, HP전:{6}",
            UnitName(attacker), skill, UnitName(defender), owed, record.ReceiveMaxDamage,
            record.ReceiveCurrentFactorDamage, defender->HP());
        // The payment spends the same turn limit as ordinary hits. The warning is turned off
        // because this method writes its own log lines. When the limit leaves nothing, the
        // defender is skipped without a notice.
        owed = LimitOrShare(*attacker, *defender, owed, false);
        if (owed < 1) continue;
        defender->AddHP(-owed);
        ShowDamage(attacker, defender, owed, false);
        CDebug::LogWarningFormat(
            "[DMG_TRACE] SkillFinish 보정후 Attacker:{0} Skill:{1} Defender:{2} 적용량:{3}, HP후:{4}",
            UnitName(attacker), skill, UnitName(defender), owed, defender->HP());
        if (defender->HP() == 0 && defender->IsAlive() && !defender->IsNotDie) {
            ++attacker->SkillRecord().KillCount;
            const bool isStrikeFinish =
                attacker->UsingSkill && attacker->UsingSkill->Type() == SKILL_TYPE::SKT_STRIKE_FINISH;
            // As in ProcessDamage, KillIfDown comes first so that the death happens for a strike
            // finish as well; the skill type decides just about the camera.
            if (KillIfDown(*defender) && !isStrikeFinish) ShowLastKill(*attacker, *defender);
        }
    }
}

// Caps of detonated damage over time

int CBattleManager::ApplyImmediatelyDotDamageCap(CCharacterBattle* unit, BUFF_TYPE dotType, int damage) {
    // The type's own cap is applied first and the general one to its result, so the lower of the
    // two wins: 1000 with caps of 600 and 400 goes to 600 and then to 400. Damage below 1 is
    // returned as it came.
    if (damage < 1 || !unit) return damage;
    const BUFF_TYPE own = GetImmediatelyDotDamageCapBuffType(dotType);
    if (own != BUFF_TYPE::BT_NONE) damage = ApplyDamageCap(unit, own, damage);
    return ApplyDamageCap(unit, BUFF_TYPE::BT_IMMEDIATELY_ALL_CAP, damage);
}

int CBattleManager::ApplyDamageCap(CCharacterBattle* unit, BUFF_TYPE capType, int damage) {
    if (!unit) return damage;
    // A cap may remove itself while its condition is read.
    const std::vector<Shared<CBuff>> buffs = unit->BuffList();
    for (const Shared<CBuff>& buff : buffs) {
        // Each cap is compared with the damage already lowered, so the smallest valid one wins in
        // whatever order they stand: 1000 with caps 800, 500 and 700 goes to 800, then 500, and
        // the 700 is passed over. The condition is read before the value is compared, so it runs
        // even for a cap that would not lower anything.
        if (!buff || buff->Type() != capType || !buff->CheckCondition(nullptr) || buff->Value() >= damage) continue;
        damage = buff->Value();
        CDebug::Log("ApplyDamageCap : " + std::to_string(damage));
    }
    return damage;
}
