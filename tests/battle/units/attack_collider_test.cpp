/*
 * Tests the bookkeeping of an attack, without letting any collision happen. The colliders are
 * opened and closed by hand to see where their sweep starts and what is cleared, the multi-hit
 * intervals are run down on a damage instance, and attacks on a whole team and global freezes go
 * through the battle manager. The manager picks the units concerned from those registered with it
 * and from the scene's teams, so a unit must be in both before an attack or a freeze begins.
 */
#include "battle/units/attack_collider.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "player/characters/character_data.h"

#include <deque>

namespace {

/// Units of both sides registered with the battle manager, in a scene.
class AttackColliderTest : public TableTest {
protected:
    AttackColliderTest() {
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>)");
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" HP_Min="1000" HP_Max="1000"/>)");
        // The scene holds the two teams that Unit adds to, so it has to exist before the first
        // unit is made.
        scene = Spawn<CDungeonScene>();
    }

    // The side is set before the unit joins its team and the manager. A slot of -1 leaves the
    // place to the team; a number asks for that slot.
    CCharacterBattle& Unit(int64_t uid, TEAM_TYPE team, int slot = -1) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 101});
        unit->TeamType = team;
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get(), slot);
        CBattleManager::Instance()->AddCharacter(unit.Get());
        return *unit.Get();
    }

    // The returned row is a pointer into m_Rows, which is a deque because adding at its end does
    // not move the earlier rows. With a vector, a second call could leave the first pointer
    // dangling.
    Row<CDamageTemplet> Damage(bool multiHit, int maxHitCount = 0) {
        CDamageTemplet& row = m_Rows.emplace_back();
        row.ID = "damage_" + std::to_string(m_Rows.size());
        row.MultiHit = multiHit;
        row.MaxHitCount = maxHitCount;
        return &row;
    }

    Handle<CDungeonScene> scene;

private:
    std::deque<CDamageTemplet> m_Rows;
};

}  // namespace

TEST_F(AttackColliderTest, AnOpenedAttackStartsItsSweepWhereTheSpheresStand) {
    const Handle<Node> root = Node::Create("Root");
    root->SetPosition(Vec3(0, 0, 5));
    root->SetLocalScale(Vec3(2));
    const Handle<CAttackCollider> collider = Spawn<CAttackCollider>();
    // The second point has no root. It still takes its entry in the list of previous positions, so
    // the indexes of both lists stay equal.
    collider->m_AttackPoints = {{.m_fRadius = 1, .m_vOffset = Vec3(1, 0, 0), .m_AttackRoot = root},
                                {.m_fRadius = 1, .m_vOffset = Vec3(0), .m_AttackRoot = {}}};
    CCharacterBattle& owner = Unit(1, TEAM_TYPE::USER);

    collider->BeginAttack(&owner, owner.GetTargetLayerIndex(), Damage(false), std::nullopt, 2);
    EXPECT_TRUE(collider->IsAttack());
    EXPECT_FALSE(collider->IsHit());
    EXPECT_EQ(collider->m_TargetLayers, Layers::Mask(CCharacter::LAYER_INDEX_ENEMY));
    EXPECT_FLOAT_EQ(collider->m_fScale, 2);
    // The offset is turned and scaled by its root.
    ASSERT_EQ(collider->m_vPreviousPositions.size(), 2u);
    // The root stands at (0, 0, 5) with scale 2, so the offset (1, 0, 0) becomes (2, 0, 0) and the
    // sphere starts at (2, 0, 5).
    EXPECT_EQ(collider->m_vPreviousPositions[0], Vec3(2, 0, 5));

    // Closing puts the scale back from 2 to 1 and lets go of the damage row, so nothing of this
    // attack reaches the next one.
    collider->EndAttack();
    EXPECT_FALSE(collider->IsAttack());
    EXPECT_FLOAT_EQ(collider->m_fScale, 1);
    EXPECT_FALSE(collider->m_DamageInstance.m_DamageTemplet);
}

TEST_F(AttackColliderTest, AMultiHitAttackLetsAUnitBeHitAgainOnceItsIntervalHasRunOut) {
    CDamageInstance instance;
    instance.m_DamagedCharacterList = {{.m_UID = 1, .m_fMultiHitInterval = 0.05f},
                                       {.m_UID = 2, .m_fMultiHitInterval = 0.5f}};
    instance.m_DamageTemplet = Damage(false);
    CAttackCollider::RunDownMultiHit(instance, 0.1f);
    EXPECT_EQ(instance.m_DamagedCharacterList.size(), 2u);  // a single-hit attack hits each unit once

    instance.m_DamageTemplet = Damage(true);
    // The first unit's 0.05 s are used up by a step of 0.1 s, so it leaves the list and can be hit
    // again. The second goes from 0.5 to 0.4 and stays barred.
    CAttackCollider::RunDownMultiHit(instance, 0.1f);
    ASSERT_EQ(instance.m_DamagedCharacterList.size(), 1u);
    EXPECT_EQ(instance.m_DamagedCharacterList[0].m_UID, 2);
    EXPECT_FLOAT_EQ(instance.m_DamagedCharacterList[0].m_fMultiHitInterval, 0.4f);
}

TEST_F(AttackColliderTest, AnAttackOnTheWholeTeamAimsAtTheOtherSideInSlotOrder) {
    CCharacterBattle& attacker = Unit(1, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, TEAM_TYPE::USER);
    CCharacterBattle& back = Unit(10, TEAM_TYPE::ENEMY);
    CCharacterBattle& front = Unit(11, TEAM_TYPE::ENEMY, 0);  // registered later, but in the first slot
    CBattleManager& manager = *CBattleManager::Instance().Get();

    // The targets come in the order of their slots, not of registration: the unit registered last
    // stands in slot 0 and is first in the list. The attacker and its mate are on the same side
    // and are left out.
    manager.BeginAllRangeAttack(Damage(false), std::nullopt, &attacker, 30);
    EXPECT_TRUE(manager.IsAllRangeAttack);
    EXPECT_EQ(manager.AllRangeAttacker.Get(), &attacker);
    ASSERT_EQ(manager.m_AllRangeTargetList.size(), 2u);
    EXPECT_EQ(manager.m_AllRangeTargetList[0].Get(), &front);
    EXPECT_EQ(manager.m_AllRangeTargetList[1].Get(), &back);
    static_cast<void>(mate);

    manager.EndAllRangeAttack();
    EXPECT_FALSE(manager.IsAllRangeAttack);
    EXPECT_FALSE(manager.m_bProcessedAllRangeAttack);
    EXPECT_FALSE(manager.m_AllRangeDamageInstance.m_DamageTemplet);
}

TEST_F(AttackColliderTest, AHitCountShortOfTheMaximumIsReportedWhenTheAttackEnds) {
    CCharacterBattle& attacker = Unit(1, TEAM_TYPE::USER);
    Unit(10, TEAM_TYPE::ENEMY);
    CBattleManager& manager = *CBattleManager::Instance().Get();
    manager.BeginAllRangeAttack(Damage(true, 3), std::nullopt, &attacker, 0);
    // Set by hand, as no hit is really dealt here. The hit counts are then written straight into
    // the damage instance by UID, so unit 11 need not exist.
    manager.m_bProcessedAllRangeAttack = true;
    manager.m_AllRangeDamageInstance.m_HitCountList = {{.m_UID = 10, .m_HitCount = 2, .m_Damage = 50},
                                                       {.m_UID = 11, .m_HitCount = 3, .m_Damage = 90}};
    ExpectError("Hitcount : (2 / 3) 현재 입힌 Damage : 50");
    manager.EndAllRangeAttack();
    // Only the unit with 2 of 3 hits is reported. For the one with all 3 no message may have been
    // logged, so the count taken is 0.
    EXPECT_EQ(TakeError("Hitcount : (3 / 3)"), 0);
}

TEST_F(AttackColliderTest, AGlobalFreezeHoldsTheChosenCharacters) {
    CCharacterBattle& source = Unit(1, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, TEAM_TYPE::USER);
    CCharacterBattle& enemy = Unit(10, TEAM_TYPE::ENEMY);
    CBattleManager& manager = *CBattleManager::Instance().Get();

    // With both flags false everyone but the source is held, on either side.
    manager.SetGlobalFreeze(&source, 0.5f, false, false);
    EXPECT_FALSE(source.IsFreeze());
    EXPECT_TRUE(mate.IsFreeze());
    EXPECT_TRUE(enemy.IsFreeze());

    // The freezes are cleared between the calls, or the mate would still be held from the first
    // one and the next check would say nothing.
    for (CCharacterBattle* unit : {&source, &mate, &enemy}) unit->SetFreeze(0, 0);
    // An approach: the source's enemies only.
    manager.SetGlobalFreeze(&source, 0.3f, true, false);
    EXPECT_FALSE(source.IsFreeze());
    EXPECT_FALSE(mate.IsFreeze());
    EXPECT_FLOAT_EQ(enemy.m_fFreezeTime, 0.3f);

    // The last flag includes the source, which the two calls before left free.
    manager.SetGlobalFreeze(&source, 0.2f, false, true);
    EXPECT_TRUE(source.IsFreeze());
}
