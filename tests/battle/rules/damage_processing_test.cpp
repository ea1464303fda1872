#include "battle/rules/battle_manager.h"

#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/attack_collider.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "player/characters/character_data.h"
#include "player/characters/monster_data.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"

#include <deque>

namespace {

class DamageProcessingTest : public TableTest {
protected:
    DamageProcessingTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1" Atk_Min="1000" Atk_Max="1000"/>
            <Row ID="2" Def_Min="500" Def_Max="500" HP_Min="10000" HP_Max="10000"/>
            <Row ID="3" Type="CT_BOSS_MONSTER"/>
            <Row ID="4" Atk_Min="1000" Atk_Max="1000" HP_Min="10000" HP_Max="10000" Skill_1="10"/>
            <Row ID="5" Type="CT_BOSS_MONSTER" Def_Min="500" Def_Max="500" HP_Min="10000" HP_Max="10000"/>
            <Row ID="6" Atk_Min="1000" Atk_Max="1000" HP_Min="10000" HP_Max="10000" Skill_1="10" Skill_2="11"/>)");
        LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY"/>
            <Row ID="11" SkillType="SKT_STRIKE_FINISH" TargetTeamType="ENEMY"/>)");
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
            <Row ID="MAX_AP" ValueString="100"/>)");
    }

    CBattleManager& Manager() { return *CBattleManager::Instance(); }

    /// A unit of 10,000 HP in the scene's team of that side.
    CCharacterBattle* Unit(int64_t uid, TEAM_TYPE team, int id = 2) {
        if (!scene) scene = Spawn<CDungeonScene>();
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->Initialize(unit->CharacterData, team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        return unit.Get();
    }

    Shared<CBuff> Hold(CCharacterBattle* unit, BUFF_TYPE type, int value, CCharacterBattle* caster = nullptr) {
        CBuffTemplet& row = rows.emplace_back();
        row.ID = int(rows.size());
        row.BuffID = "held_" + std::to_string(row.ID);
        row.Type = type;
        row.Value = value;
        row.StatType = STAT_TYPE::ST_ATK;
        const auto buff = MakeShared<CBuff>();
        buff->Templet = &row;
        buff->Owner = Handle<CCharacterBattle>(unit);
        buff->Caster = Handle<CCharacterBattle>(caster ? caster : unit);
        buff->CasterUID = buff->Caster->UID();
        unit->m_BuffList.push_back(buff);
        return buff;
    }

    /// The battle stands at a skill being played, the only time a hit lands.
    void PlaySkill() {
        const Handle<CStateMachine> machine = Spawn<CStateMachine>();
        const auto state = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
        scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
        scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = state;
        scene->m_StateMachine = machine;
        machine->ChangeState(state);
        state->CurSubState = CStateBattle::SUB_STATE::PLAY_SKILL;
    }

    static void LoadStrikerSkills() {
        LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet,
                 R"(<Row ID="1" SkillID="10" SkillLevel="1" DamageFactor="1000"/>
            <Row ID="2" SkillID="11" SkillLevel="1" DamageFactor="1000"/>)");
    }

    /// A unit of row 6 playing its skill of that type on a single target, the defender's outcome a normal hit.
    CCharacterBattle* Striker(int64_t uid, CCharacterBattle* target, SKILL_TYPE skill = SKILL_TYPE::SKT_FIRST) {
        CCharacterBattle* attacker = Unit(uid, TEAM_TYPE::USER, 6);
        attacker->SkillManager()->CurrentSkillType = skill;
        attacker->UsingSkill = attacker->SkillManager()->GetCurrentSkill();
        attacker->TargetCharacter = Handle<CCharacterBattle>(target);
        attacker->SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
        target->SkillRecord().DamageRate = 1000;
        return attacker;
    }

    Handle<CDungeonScene> scene;
    std::deque<CBuffTemplet> rows;
};

}  // namespace

TEST_F(DamageProcessingTest, EachKindOfDamageOverTimeReadsItsOwnStat) {
    const CCharacterData caster(CharacterSetup{.ID = 1}), owner(CharacterSetup{.ID = 2});
    // 150 per mille raised by 200 per mille is 180 per mille.
    const auto tick = [&](BUFF_TYPE type, STAT_TYPE stat = STAT_TYPE::ST_ATK) {
        return CBattleManager::CalcDotTickDamage(type, caster, owner, 150, 200, stat);
    };
    EXPECT_EQ(tick(BUFF_TYPE::BT_DOT_BURN), 180);
    // 180 x 1000 through a defence of 500: x 1,000,000 / 1,500,000.
    EXPECT_EQ(tick(BUFF_TYPE::BT_DOT_BLEED), 120);
    EXPECT_EQ(tick(BUFF_TYPE::BT_DOT_PUNISH), 120);
    EXPECT_EQ(tick(BUFF_TYPE::BT_DOT_CURSE), 1800);  // of the owner's 10000 HP
    EXPECT_EQ(tick(BUFF_TYPE::BT_STUN), 0);

    ExpectError("STAT_TYPE.ST_NONE!");
    EXPECT_EQ(tick(BUFF_TYPE::BT_DOT_POISON, STAT_TYPE::ST_NONE), std::nullopt);
}

TEST_F(DamageProcessingTest, DetonatedDamageOverTimeHasACapTypeOfItsOwnButPunishmentHasNone) {
    EXPECT_EQ(CBattleManager::GetImmediatelyDotDamageCapBuffType(BUFF_TYPE::BT_DOT_BURN),
              BUFF_TYPE::BT_IMMEDIATELY_BURN_CAP);
    EXPECT_EQ(CBattleManager::GetImmediatelyDotDamageCapBuffType(BUFF_TYPE::BT_DOT_2000092),
              BUFF_TYPE::BT_IMMEDIATELY_2000092_CAP);
    EXPECT_EQ(CBattleManager::GetImmediatelyDotDamageCapBuffType(BUFF_TYPE::BT_DOT_PUNISH), BUFF_TYPE::BT_NONE);
    EXPECT_EQ(CBattleManager::GetImmediatelyDotDamageCapBuffType(BUFF_TYPE::BT_STUN), BUFF_TYPE::BT_NONE);
}

TEST_F(DamageProcessingTest, TheBossTotalsGrowUpToTheirLimits) {
    Manager().GuildRaidMaxDamage = 1000;
    Manager().GuildRaidBossTotalDamage = 900;
    CBattleManager::SetGuildRaidBossDamage(nullptr, 300);
    EXPECT_EQ(Manager().GuildRaidBossTotalDamage, 1000);
    CBattleManager::SetGuildRaidBossDamage(nullptr, 50);
    EXPECT_EQ(Manager().GuildRaidBossTotalDamage, 1000);

    CBattleManager::SetChaseBossDamage(nullptr, 70);
    CBattleManager::SetChaseBossDamage(nullptr, 30);
    EXPECT_EQ(Manager().BossTotalDamage, 100);

    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(<Row ID="1" GroupID="1" MaxDamage="5000" BaseLevel="10"/>)");
    const Handle<CCharacterBattle> boss = Spawn<CCharacterBattle>();
    boss->CharacterData =
        MakeShared<CCustomBossData>(3, GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(1).at(0));
    Manager().ProcessBossDamage(boss.Get(), 300);
    Manager().ProcessBossDamage(boss.Get(), 400);
    EXPECT_EQ(Manager().BossTotalDamage, 700);
    EXPECT_TRUE(Manager().IsBossLastLevel);

    Manager().SetLastBossHP(boss.Get(), 4300);
    EXPECT_EQ(Manager().BossLastHP, 4300);
}

TEST_F(DamageProcessingTest, ABossPastItsLevelsDamageTakesTheNextLevelOfItsContentAndThatLevelsBuffs) {
    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet,
             R"(<Row ID="1" GroupID="1" MinDamage="0" MaxDamage="500" BaseLevel="10" TransLevel="2"/>
                <Row ID="2" GroupID="1" MinDamage="500" MaxDamage="5000" BaseLevel="20" TransLevel="0"
                     OptionID="boss_rage"/>)");
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="boss_rage" Level="1" Type="BT_NONE" TargetType="ME"
                     CreateRate="1000" BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="2"
                     BuffRemoveType="ON_TURN_END"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_GUILD_DUNGEON"/>)");
    CCharacterBattle* unit = Unit(7, TEAM_TYPE::ENEMY, 3);
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
    const auto boss =
        MakeShared<CCustomBossData>(3, GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(1).at(0));
    boss->SetLevel(10);
    unit->CharacterData = boss;

    Manager().ProcessBossDamage(unit, 400);
    EXPECT_EQ(int(boss->Level()), 10);
    EXPECT_FALSE(unit->FindBuff("boss_rage"));
    Manager().ProcessBossDamage(unit, 200);
    EXPECT_EQ(int(boss->Level()), 20);
    EXPECT_EQ(boss->GetDamageRange(), std::pair(499, 5000));
    EXPECT_TRUE(Manager().IsBossLastLevel);
    EXPECT_TRUE(unit->FindBuff("boss_rage")) << "the level's buff is cast on the boss itself";

    // Outside a content with damage levels the boss stays where it is.
    scene->DungeonTemplet = nullptr;
    const auto other =
        MakeShared<CCustomBossData>(3, GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(1).at(0));
    other->SetLevel(10);
    unit->CharacterData = other;
    Manager().ProcessBossDamage(unit, 600);
    EXPECT_EQ(int(other->Level()), 10);
}

// A level whose top is 0 never ends. Its boss has as many hit points as a number holds, whether the battle starts it
// there or its damage brings it there, so the hits of that level never take them below nothing.
TEST_F(DamageProcessingTest, ABossOnALevelWithoutATopHasHitPointsThatItsDamageCannotEmpty) {
    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet,
             R"(<Row ID="1" GroupID="1" MinDamage="0" MaxDamage="500" BaseLevel="10" TransLevel="2"/>
                <Row ID="2" GroupID="1" MinDamage="501" MaxDamage="0" BaseLevel="20"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_GUILD_DUNGEON"/>)");
    constexpr int Most = std::numeric_limits<int>::max();
    const struct {
        size_t level;
        int hitPoints;  // after both hits
    } cases[] = {{1, Most - 1300}, {0, 0}};
    scene = Spawn<CDungeonScene>();
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.level);
        const auto level = GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(1).at(test.level);
        const auto boss = MakeShared<CCustomBossData>(3, level);
        boss->Initialize(CharacterSetup{.ID = 3, .Level = level->BaseLevel});
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = boss;
        unit->Initialize(boss, TEAM_TYPE::ENEMY, 1, true);

        unit->AddHP(-600);
        EXPECT_EQ(boss->MaxHP(), Most);
        unit->AddHP(-700);
        EXPECT_EQ(unit->HP(), test.hitPoints);
        EXPECT_EQ(Manager().BossLastHP, test.hitPoints);
        EXPECT_TRUE(unit->IsAlive());
        EXPECT_TRUE(Manager().IsBossLastLevel);
        EXPECT_EQ(int(boss->Level()), 20);
        EXPECT_EQ(boss->m_TotalDamage, 1300);
    }
}

TEST_F(DamageProcessingTest, DetonatedDamageIsHeldByItsOwnCapAndThenByTheCapOfAllTypes) {
    CCharacterBattle* unit = Unit(1, TEAM_TYPE::ENEMY);
    Hold(unit, BUFF_TYPE::BT_IMMEDIATELY_BURN_CAP, 3000);
    EXPECT_EQ(CBattleManager::ApplyImmediatelyDotDamageCap(unit, BUFF_TYPE::BT_DOT_BURN, 5000), 3000);
    Hold(unit, BUFF_TYPE::BT_IMMEDIATELY_ALL_CAP, 2000);
    EXPECT_EQ(CBattleManager::ApplyImmediatelyDotDamageCap(unit, BUFF_TYPE::BT_DOT_BURN, 5000), 2000);
    // Punishment has no cap of its own; a burn cap does not hold it.
    Hold(unit, BUFF_TYPE::BT_IMMEDIATELY_ALL_CAP, 4000);
    EXPECT_EQ(CBattleManager::ApplyImmediatelyDotDamageCap(unit, BUFF_TYPE::BT_DOT_PUNISH, 5000), 2000);
    EXPECT_EQ(CBattleManager::ApplyImmediatelyDotDamageCap(unit, BUFF_TYPE::BT_DOT_PUNISH, 0), 0);
}

TEST_F(DamageProcessingTest, DamageOverTimeHurtsItsOwnerButNotAnInvincibleOneAndCountsForBothSides) {
    CCharacterBattle* caster = Unit(1, TEAM_TYPE::USER);
    CCharacterBattle* owner = Unit(2, TEAM_TYPE::ENEMY);
    // A curse of 100 per mille of the owner's 10,000 HP, for two turns at once.
    const Shared<CBuff> curse = Hold(owner, BUFF_TYPE::BT_DOT_CURSE, 100, caster);
    EXPECT_TRUE(CBattleManager::ProcessDamageOverTime(curse, 100, 2, nullptr));
    EXPECT_EQ(owner->HP(), 8000);
    EXPECT_EQ(scene->m_UserTeam.GetContributionByUID(1)->TotalHit, 2000);
    EXPECT_EQ(scene->m_EnemyTeam.GetContributionByUID(2)->TotalDamage, 2000);

    // A curse cap whose condition holds keeps each tick below it.
    Hold(owner, BUFF_TYPE::BT_DOT_CURSE_CAP, 300);
    EXPECT_TRUE(CBattleManager::ProcessDamageOverTime(curse, 100, 1, nullptr));
    EXPECT_EQ(owner->HP(), 7700);

    Hold(owner, BUFF_TYPE::BT_INVINCIBLE, 0);
    EXPECT_TRUE(CBattleManager::ProcessDamageOverTime(curse, 100, 1, nullptr));
    EXPECT_EQ(owner->HP(), 7700);

    EXPECT_FALSE(CBattleManager::ProcessDamageOverTime(nullptr, 100, 1, nullptr));
}

// The pool may hand a fallen caster's unit to another monster; its bleeding goes on as the caster's own.
TEST_F(DamageProcessingTest, DamageOverTimeStaysThatOfItsCasterWhenTheCastersUnitIsReused) {
    CCharacterBattle* caster = Unit(1, TEAM_TYPE::USER, 1);
    CCharacterBattle* owner = Unit(2, TEAM_TYPE::ENEMY);
    CBuffTemplet& row = rows.emplace_back();
    row.ID = int(rows.size());
    row.BuffID = "bleed";
    row.Type = BUFF_TYPE::BT_DOT_BLEED;
    row.Value = 100;
    row.StatType = STAT_TYPE::ST_ATK;
    row.TurnDuration = 2;
    const auto bleed = MakeShared<CBuff>();
    ASSERT_TRUE(bleed->Initialize(&row, caster, owner, true));

    caster->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 9, .ID = 2});
    EXPECT_FALSE(bleed->CurrentCaster());
    ASSERT_TRUE(CBattleManager::ProcessDamageOverTime(bleed, 100, 1, nullptr));
    // 100 per mille of the caster's attack of 1,000, through a defence of 500.
    EXPECT_EQ(owner->HP(), 10000 - 66);
    EXPECT_EQ(bleed->Clone()->CasterData, bleed->CasterData);
}

TEST_F(DamageProcessingTest, AHitShownBetweenSidesIsCountedForBothAndWithinASideForNeither) {
    CCharacterBattle* user = Unit(1, TEAM_TYPE::USER);
    CCharacterBattle* ally = Unit(3, TEAM_TYPE::USER);
    CCharacterBattle* enemy = Unit(2, TEAM_TYPE::ENEMY);
    CBattleManager::ShowDamage(user, enemy, 500, false);
    user->SkillRecord().IsAdditiveAction = true;
    CBattleManager::ShowDamage(user, enemy, 70, true);
    EXPECT_EQ(enemy->SkillRecord().ReceivedDamage, 500);
    EXPECT_EQ(enemy->SkillRecord().ReceivedAdditionalDamage, 70);
    EXPECT_EQ(scene->m_UserTeam.GetContributionByUID(1)->TotalHit, 570);
    EXPECT_EQ(scene->m_EnemyTeam.GetContributionByUID(2)->TotalDamage, 570);

    CBattleManager::ShowDamage(user, ally, 900, false);
    EXPECT_EQ(scene->m_UserTeam.GetContributionByUID(1)->TotalHit, 570);
    EXPECT_EQ(ally->SkillRecord().ReceivedDamage, 0);
}

TEST_F(DamageProcessingTest, WhatASkillStillOwesAtItsEndIsDealtToTheLivingItHit) {
    CCharacterBattle* attacker = Unit(1, TEAM_TYPE::USER);
    CCharacterBattle* hurt = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* paid = Unit(3, TEAM_TYPE::ENEMY);
    attacker->SkillRecord().AddDamagedList(hurt);
    attacker->SkillRecord().AddDamagedList(paid);
    hurt->SkillRecord().ReceiveMaxDamage = 10000;
    hurt->SkillRecord().ReceiveCurrentFactorDamage = 2500;
    paid->SkillRecord().ReceiveMaxDamage = 300;
    paid->SkillRecord().ReceiveCurrentFactorDamage = 300;

    Manager().CompensateMissedDamage(attacker);
    EXPECT_EQ(hurt->HP(), 2500);
    EXPECT_EQ(paid->HP(), 10000);
    EXPECT_EQ(attacker->SkillRecord().KillCount, 0);

    // What it owes beyond the defender's HP kills it.
    hurt->SkillRecord().ReceiveCurrentFactorDamage = 0;
    Manager().CompensateMissedDamage(attacker);
    EXPECT_FALSE(hurt->IsAlive());
    EXPECT_EQ(attacker->SkillRecord().KillCount, 1);
}

TEST_F(DamageProcessingTest, AHitLandsOnlyOnTheSkillsTargetOncePerIntervalAndUpToItsHitCount) {
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1" DamageFactor="1000"/>)");
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    CCharacterBattle* attacker = Unit(1, TEAM_TYPE::USER, 4);
    CCharacterBattle* target = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* other = Unit(3, TEAM_TYPE::ENEMY);
    attacker->SkillManager()->CurrentSkillType = SKILL_TYPE::SKT_FIRST;
    attacker->UsingSkill = attacker->SkillManager()->GetCurrentSkill();
    attacker->TargetCharacter = Handle<CCharacterBattle>(target);
    attacker->SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
    target->SkillRecord().DamageRate = 1000;

    CDamageTemplet row;
    row.ID = "slash";
    row.MaxHitCount = 2;
    row.DamageFactor = 1000;
    CDamageInstance hit;
    hit.m_DamageTemplet = &row;

    // Outside a skill being played nothing lands.
    EXPECT_FALSE(CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0)));

    PlaySkill();
    EXPECT_FALSE(CBattleManager::ProcessDamage(hit, attacker, other, Vec3(0), Vec3(0)));  // not its target
    // 1000 attack through 500 defence: 1000 x 1,000,000 / 1,500,000.
    ASSERT_TRUE(CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0)));
    EXPECT_EQ(target->HP(), 10000 - 666);
    EXPECT_FALSE(CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0)));  // within its interval

    hit.m_DamagedCharacterList.clear();  // the interval has run out
    ASSERT_TRUE(CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0)));
    hit.m_DamagedCharacterList.clear();
    EXPECT_FALSE(CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0)));  // its two hits are spent
    ASSERT_EQ(hit.m_HitCountList.size(), 1u);
    EXPECT_EQ(hit.m_HitCountList[0].m_HitCount, 2);
    EXPECT_EQ(hit.m_HitCountList[0].m_Damage, 1332);
    EXPECT_EQ(target->SkillRecord().HitAttacker.Get(), attacker);
    EXPECT_EQ(scene->m_UserTeam.GetContributionByUID(1)->TotalHit, 1332);
}

// A defender with a limit on the damage of its turn takes no more than the skill's share of it, and passes nothing
// to teammates; the hit that brings it to 0 kills it and counts for the attacker.
TEST_F(DamageProcessingTest, TheTurnLimitHoldsEachHitToTheSkillsShareAndTheLastHitKills) {
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1" DamageFactor="1000"/>)");
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    CCharacterBattle* attacker = Unit(1, TEAM_TYPE::USER, 4);
    CCharacterBattle* target = Unit(2, TEAM_TYPE::ENEMY);
    attacker->SkillManager()->CurrentSkillType = SKILL_TYPE::SKT_FIRST;
    attacker->UsingSkill = attacker->SkillManager()->GetCurrentSkill();
    attacker->TargetCharacter = Handle<CCharacterBattle>(target);
    attacker->SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
    target->SkillRecord().DamageRate = 1000;
    target->TurnLimitMaxDamage = 1000;
    target->SkillRecord().SkillLimitMaxDamage = 1000;
    PlaySkill();

    CDamageTemplet row;
    row.ID = "slash";
    row.MaxHitCount = 9;
    row.DamageFactor = 1000;
    CDamageInstance hit;
    hit.m_DamageTemplet = &row;
    const auto land = [&] {
        hit.m_DamagedCharacterList.clear();
        return CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0));
    };
    struct Step {
        int hp, used;
    };
    // 666 a hit in full, then what is left of the share, then nothing.
    for (const Step step : {Step{10000 - 666, 666}, {9000, 1000}, {9000, 1000}}) {
        ASSERT_TRUE(land());
        EXPECT_EQ(target->HP(), step.hp);
        EXPECT_EQ(target->SkillRecord().SkillLimitCurrentDamage, step.used);
    }
    EXPECT_TRUE(target->IsAlive());
    EXPECT_EQ(attacker->SkillRecord().KillCount, 0);

    target->SkillRecord().SkillLimitMaxDamage = 20000;
    target->AddHP(600 - target->HP());
    ASSERT_TRUE(land());
    EXPECT_EQ(target->HP(), 0);
    EXPECT_FALSE(target->IsAlive());
    EXPECT_EQ(attacker->SkillRecord().KillCount, 1);
}

// A teammate who shares damage takes half of a hit that no turn limit holds; under a limit the skill's share of it
// already counts the teammate, so the hit passes nothing on.
TEST_F(DamageProcessingTest, ATeammateSharesOnlyAHitThatNoTurnLimitHolds) {
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1" DamageFactor="1000"/>)");
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    CCharacterBattle* attacker = Unit(1, TEAM_TYPE::USER, 4);
    CCharacterBattle* target = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* guard = Unit(3, TEAM_TYPE::ENEMY);
    Hold(guard, BUFF_TYPE::BT_SHARE_DMG, 500);
    attacker->SkillManager()->CurrentSkillType = SKILL_TYPE::SKT_FIRST;
    attacker->UsingSkill = attacker->SkillManager()->GetCurrentSkill();
    attacker->TargetCharacter = Handle<CCharacterBattle>(target);
    attacker->SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
    target->SkillRecord().DamageRate = 1000;
    PlaySkill();

    CDamageTemplet row;
    row.ID = "slash";
    row.DamageFactor = 1000;
    CDamageInstance hit;
    hit.m_DamageTemplet = &row;
    struct Case {
        int limit, hp, shared;
    };
    // A full hit is 666.
    for (const Case c : {Case{-1, 10000 - 333, 333}, Case{1000, 10000 - 666, 0}}) {
        SCOPED_TRACE(c.limit);
        target->AddHP(10000 - target->HP());
        target->TurnLimitMaxDamage = c.limit;
        target->SkillRecord().SkillLimitMaxDamage = c.limit;
        target->SkillRecord().SkillLimitCurrentDamage = 0;
        guard->SkillRecord().SharedDamage = 0;
        hit.Reset();
        hit.m_DamageTemplet = &row;
        ASSERT_TRUE(CBattleManager::ProcessDamage(hit, attacker, target, Vec3(0), Vec3(0)));
        EXPECT_EQ(target->HP(), c.hp);
        EXPECT_EQ(guard->SkillRecord().SharedDamage, c.shared);
    }
}

// The last hit on the enemy boss plays the last-kill shot and is shown as a finish, unless a strike finish dealt
// it: that skill has a finishing look of its own.
TEST_F(DamageProcessingTest, TheBossKilledByAnySkillButAStrikeFinishGetsTheLastKillShotAndTheFinishLook) {
    // Only the row's own look exists, so a hit shown as a finish is refused and says which look it missed.
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    LoadStrikerSkills();
    const Handle<Node> node = Node::Create("BattleCamera", nullptr, false);
    node->AddComponent<Camera>()->IsMain = true;
    const Handle<CCameraController> camera = node->AddComponent<CCameraController>();
    camera->m_CameraDummy = Node::Create("Dummy");
    node->SetActive(true);
    Step();
    CDamageTemplet row;
    row.ID = "slash";
    row.DamageFactor = 1000;

    struct Case {
        SKILL_TYPE skill;
        bool finish;
    };
    // The last-kill shot is not cut by a later mode, so the case without it comes first.
    for (const Case c : {Case{SKILL_TYPE::SKT_STRIKE_FINISH, false}, Case{SKILL_TYPE::SKT_FIRST, true}}) {
        SCOPED_TRACE(EnumName(c.skill));
        CCharacterBattle* boss = Unit(100, TEAM_TYPE::ENEMY, 5);
        CCharacterBattle* minion = Unit(101, TEAM_TYPE::ENEMY);
        CCharacterBattle* attacker = Striker(1, boss, c.skill);
        PlaySkill();
        boss->AddHP(500 - boss->HP());
        CDamageInstance hit;
        hit.m_DamageTemplet = &row;

        EXPECT_EQ(CBattleManager::ProcessDamage(hit, attacker, boss, Vec3(0), Vec3(0)), !c.finish);
        EXPECT_EQ(TakeError("DamageTypeTemplet not Found!! [DT_FINISH]"), c.finish ? 1 : 0);
        EXPECT_FALSE(boss->IsAlive());
        EXPECT_EQ(attacker->SkillRecord().KillCount, 1);
        EXPECT_EQ(camera->Mode() == CAMERA_MODE::LAST_KILL, c.finish);
        EXPECT_FALSE(minion->IsAlive()) << "the boss's fall takes its side with it";
    }
}

// What a skill owes at its end may fell the enemy boss: the last-kill shot plays then, unless a strike finish owed it.
TEST_F(DamageProcessingTest, TheBossFelledByWhatASkillOwesGetsTheLastKillShotButNotFromAStrikeFinish) {
    LoadStrikerSkills();
    const Handle<Node> node = Node::Create("BattleCamera", nullptr, false);
    node->AddComponent<Camera>()->IsMain = true;
    const Handle<CCameraController> camera = node->AddComponent<CCameraController>();
    camera->m_CameraDummy = Node::Create("Dummy");
    node->SetActive(true);
    Step();

    struct Case {
        std::optional<SKILL_TYPE> skill;
        bool shot;
    };
    // The last-kill shot is not cut by a later mode, so the case without it comes first.
    for (const Case c : {Case{SKILL_TYPE::SKT_STRIKE_FINISH, false}, Case{std::nullopt, true}}) {
        SCOPED_TRACE(c.skill ? EnumName(*c.skill) : "no skill");
        CCharacterBattle* boss = Unit(100, TEAM_TYPE::ENEMY, 5);
        CCharacterBattle* attacker = Striker(1, boss, c.skill.value_or(SKILL_TYPE::SKT_FIRST));
        if (!c.skill) attacker->UsingSkill = nullptr;
        attacker->SkillRecord().AddDamagedList(boss);
        boss->SkillRecord().ReceiveMaxDamage = 20000;

        Manager().CompensateMissedDamage(attacker);
        EXPECT_FALSE(boss->IsAlive());
        EXPECT_EQ(attacker->SkillRecord().KillCount, 1);
        EXPECT_EQ(camera->Mode() == CAMERA_MODE::LAST_KILL, c.shot);
    }
}

// The world boss's support attacker, the one unit without an id, deals the stored special damage spread over the
// row's hits, and no per-turn limit holds it.
TEST_F(DamageProcessingTest, TheWorldBossSupportHitSpreadsItsSpecialDamageAndPassesTheTurnLimit) {
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="21" DungeonMode="DM_WORLD_BOSS"/>)");
    LoadStrikerSkills();
    CCharacterBattle* defender = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* support = Striker(0, defender);
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(21);
    scene->IsUseWorldBossSpecialAttack = true;
    CPlayer::WorldBoss().m_nSpecialAttackDamage = 1000;
    defender->TurnLimitMaxDamage = 100;
    defender->SkillRecord().SkillLimitMaxDamage = 100;
    defender->SkillRecord().SkillLimitCurrentDamage = 100;
    PlaySkill();

    CDamageTemplet row;
    row.ID = "support";
    row.MaxHitCount = 4;
    row.DamageFactor = 1000;
    CDamageInstance hit;
    hit.m_DamageTemplet = &row;
    for (int landed = 1; landed <= 4; ++landed) {
        hit.m_DamagedCharacterList.clear();
        ASSERT_TRUE(CBattleManager::ProcessDamage(hit, support, defender, Vec3(0), Vec3(0)));
        EXPECT_EQ(defender->HP(), 10000 - 250 * landed);
    }
    EXPECT_EQ(defender->SkillRecord().SkillLimitCurrentDamage, 100) << "the limit is not drawn on";
    CPlayer::WorldBoss().m_nSpecialAttackDamage = 0;
}

// An attack on the whole other side whose end comes before any physics step still touches each target once.
TEST_F(DamageProcessingTest, AnAttackOnTheWholeSideEndedBeforeAnyStepStillTouchesEachTargetOnce) {
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    LoadStrikerSkills();
    CCharacterBattle* first = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* second = Unit(3, TEAM_TYPE::ENEMY);
    CCharacterBattle* attacker = Striker(1, first);
    attacker->SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::ALL;
    second->SkillRecord().DamageRate = 1000;
    for (CCharacterBattle* unit : {attacker, first, second}) Manager().AddCharacter(unit);
    PlaySkill();

    CDamageTemplet row;
    row.ID = "sweep";
    row.MaxHitCount = 2;
    row.DamageFactor = 1000;
    Manager().BeginAllRangeAttack(&row, std::nullopt, attacker, 0);
    Manager().EndAllRangeAttack();
    EXPECT_EQ(first->HP(), 10000 - 666);
    EXPECT_EQ(second->HP(), 10000 - 666);
    EXPECT_EQ(attacker->HP(), 10000);
    // Each was touched once of the row's two hits.
    EXPECT_EQ(TakeError("Hitcount : (1 / 2)"), 2);
}

// A collider's sphere that stands still still hits the unit inside it, and the attack's scale widens every sphere.
TEST_F(DamageProcessingTest, AnAttackSphereHitsWhatStandsInItAndItsScaleWidensIt) {
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    LoadStrikerSkills();
    CCharacterBattle* defender = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* attacker = Striker(1, defender);
    PlaySkill();
    defender->GetNode()->SetLayer(CCharacter::LAYER_INDEX_ENEMY);
    defender->GetNode()->AddComponent<SphereCollider>();

    CDamageTemplet row;
    row.ID = "slash";
    row.DamageFactor = 1000;
    const Handle<Node> blade = Node::Create("Blade");
    const Handle<CAttackCollider> collider = blade->AddComponent<CAttackCollider>();
    collider->m_AttackPoints = {{.m_fRadius = 1, .m_vOffset = Vec3(0), .m_AttackRoot = blade}};
    // The defender's sphere of 0.5 stands 2.2 away: out of reach of a radius of 1, within that of 2.
    for (const auto& [scale, hit] : {std::pair{1.0f, false}, {2.0f, true}}) {
        blade->SetPosition(Vec3(2.2f, 0, 0));
        collider->BeginAttack(attacker, attacker->GetTargetLayerIndex(), &row, std::nullopt, scale);
        Step(2);
        EXPECT_EQ(collider->IsHit(), hit) << "scale " << scale;
        collider->EndAttack();
    }
    EXPECT_LT(defender->HP(), 10000);

    // Standing right on the defender, the sphere never moves and hits all the same.
    const int before = defender->HP();
    blade->SetPosition(defender->GetNode()->Position());
    collider->BeginAttack(attacker, attacker->GetTargetLayerIndex(), &row, std::nullopt, 1);
    Step(2);
    EXPECT_TRUE(collider->IsHit());
    EXPECT_LT(defender->HP(), before);
}

// However many hits of one skill land on an invincible outcome, its text rises once.
TEST_F(DamageProcessingTest, AnInvincibleOutcomeShowsItsTextOncePerSkill) {
    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_NONE"/>)");
    LoadStrikerSkills();
    CCharacterBattle* defender = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* attacker = Striker(1, defender);
    defender->SkillRecord().DamageRateType = DAMAGE_RATE_TYPE::INVINCIBLE;
    PlaySkill();

    CDamageTemplet row;
    row.ID = "flurry";
    row.MaxHitCount = 3;
    row.DamageFactor = 1000;
    CDamageInstance hit;
    hit.m_DamageTemplet = &row;
    for (int landed = 0; landed < 3; ++landed) {
        hit.m_DamagedCharacterList.clear();
        CBattleManager::ProcessDamage(hit, attacker, defender, Vec3(0), Vec3(0));
    }
    const auto texts =
        std::ranges::count_if(defender->m_BuffEffectDataQueue, [](const CCharacterBattle::CBuffEffectData& shown) {
            return shown.BuffText == Symbol("SYS_BUFF_INVINCIBLE").GetText();
        });
    EXPECT_EQ(texts, 1);
}
