/*
 * Runs an attack that reaches the opposing team through a target list gathered up front, and
 * freezes units in bulk. The opening stores the attacker, damage, buffs and sorted targets; a
 * processing step advances the shared damage instance and sends the targets through ProcessDamage;
 * the closing forces a pass if no step ran, logs hit counts that miss the maximum and resets the
 * instance. IsAllRangeAttack marks the span between opening and closing, and a pass stops once it
 * drops.
 */
#include "base/format.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/attack_collider.h"
#include "battle/units/character_battle.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "foundation/debug.h"

#include <algorithm>

// Attacks on the whole enemy team: no geometry, every unit of the other side is touched in each physics step and the
// damage road decides which touches count.

void CBattleManager::BeginAllRangeAttack(Row<CDamageTemplet> damage, std::optional<RowList<CBuffTemplet>> buffs,
                                         CCharacter* attacker, float hitRotation) {
    IsAllRangeAttack = true;
    // Stays false until ProcessAllRangeAttack runs, which is how EndAllRangeAttack knows whether
    // it still owes the targets a pass.
    m_bProcessedAllRangeAttack = false;
    AllRangeAttacker = dynamic_cast<CCharacterBattle*>(attacker);
    AllRangeAttackHitRotation = hitRotation;
    // Not reset: the hits of the instance run on from an earlier opening.
    m_AllRangeDamageInstance.m_DamageTemplet = std::move(damage);
    m_AllRangeDamageInstance.m_BuffTempletList = std::move(buffs);

    // Emptied before the null check, so an opening without an attacker leaves no targets from an
    // earlier attack.
    m_AllRangeTargetList.clear();
    if (!attacker) return;
    for (const auto& [uid, character] : m_dicCharacterList) {
        auto* unit = dynamic_cast<CCharacterBattle*>(character.Get());
        if (unit && unit->TeamType != attacker->TeamType) m_AllRangeTargetList.emplace_back(unit);
    }
    // Sort key: the unit's index in its own team, or 0 for a unit without a team. The stable sort
    // keeps units with equal keys in the order of m_dicCharacterList.
    const auto place = [](const Handle<CCharacterBattle>& unit) {
        const CTeam* team = unit ? unit->GetTeam() : nullptr;
        return team ? team->GetIndex(unit.Get()) : 0;
    };
    std::ranges::stable_sort(m_AllRangeTargetList, {}, place);
}

void CBattleManager::EndAllRangeAttack() {
    if (IsAllRangeAttack && !m_bProcessedAllRangeAttack) ForceProcessAllRangeAttack();
    const Row<CDamageTemplet>& damage = m_AllRangeDamageInstance.m_DamageTemplet;
    // A MaxHitCount of 0 or less turns the check off. With a maximum of 3, an entry that stopped
    // at 2 is logged as (2 / 3).
    if (damage && damage->MaxHitCount > 0) {
        for (const CHitCount& count : m_AllRangeDamageInstance.m_HitCountList) {
            if (count.m_HitCount == damage->MaxHitCount) continue;
            CDebug::LogError(
                Format("HitCount가 MaxHitCount와 일치하지 않음! Hitcount : ({0} / {1})", count.m_HitCount,
                       damage->MaxHitCount) +
                Format(" 현재 입힌 Damage : {0}, ID : {1}, DefUID : {2}", count.m_Damage, damage->ID, count.m_UID));
        }
    }
    // Lowered only after the forced pass, because TouchAllRangeTargets leaves its loop after one
    // target once this flag is down.
    IsAllRangeAttack = false;
    m_bProcessedAllRangeAttack = false;
    m_AllRangeDamageInstance.Reset();
}

void CBattleManager::ForceProcessAllRangeAttack() { TouchAllRangeTargets(); }

void CBattleManager::ProcessAllRangeAttack() {
    m_bProcessedAllRangeAttack = true;
    CAttackCollider::RunDownMultiHit(m_AllRangeDamageInstance, Time::PhysicsStep);
    TouchAllRangeTargets();
}

void CBattleManager::TouchAllRangeTargets() {
    // The hit faces the camera: its heading alone, then the attack's own turn, sideways by the attacker's facing.
    const Handle<Camera> camera = Camera::Main();
    const float heading = camera ? camera->GetNode()->EulerAngles().y : 0.0f;
    const bool mirrored = AllRangeAttacker && AllRangeAttacker->IsMirrored();
    // With a camera heading of 30 and no hit rotation, the result is a turn of 120 degrees about
    // the vertical axis, or -60 for a mirrored attacker.
    const Quat rotation =
        AngleAxis(heading, Vec3(0, 1, 0)) * Euler(AllRangeAttackHitRotation, mirrored ? -90.0f : 90.0f, 0);
    const Vec3 angles = EulerAngles(rotation);

    // The loop walks a copy, so a change to m_AllRangeTargetList during ProcessDamage cannot
    // invalidate it.
    const std::vector<Handle<CCharacterBattle>> targets = m_AllRangeTargetList;
    for (const Handle<CCharacterBattle>& target : targets) {
        // The list dates from the opening, so a unit may have gone since then.
        if (!target || !target->CharacterData) continue;
        const Vec3 position =
            target->m_CameraTarget ? target->m_CameraTarget->Position() : target->GetNode()->Position();
        // The damage road decides which touches count.
        ProcessDamage(m_AllRangeDamageInstance, AllRangeAttacker.Get(), target.Get(), position, angles);
        // If the attack was closed during ProcessDamage, the instance has been reset and holds
        // nothing for the remaining targets.
        if (!IsAllRangeAttack) break;
    }
}

void CBattleManager::SetGlobalFreeze(CCharacter* source, float time, bool bEnemyOnly, bool bWithMe) {
    for (const auto& [uid, character] : m_dicCharacterList) {
        CCharacter* unit = character.Get();
        if (!unit) continue;
        // Enemy-only needs a source to judge sides; without one, no unit is frozen.
        if (bEnemyOnly && !(source && unit->IsEnemy(*source))) continue;
        if (!bWithMe && unit == source) continue;
        unit->SetFreeze(time, 0);
    }
}
