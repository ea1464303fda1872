#include "battle/rules/battle_manager.h"

#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/monster_data.h"

namespace {

class DamageProcessingTest : public TableTest {
protected:
    DamageProcessingTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1" Atk_Min="1000" Atk_Max="1000"/>
            <Row ID="2" Def_Min="500" Def_Max="500" HP_Min="10000" HP_Max="10000"/>
            <Row ID="3" Type="CT_BOSS_MONSTER"/>)");
    }

    CBattleManager& Manager() { return *CBattleManager::Instance(); }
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
        MakeShared<CCustomBossData>(3, CTempletManager::Instance().GetGuildDungeonLevelTempletByGroupID(1).at(0));
    Manager().ProcessBossDamage(boss.Get(), 300);
    Manager().ProcessBossDamage(boss.Get(), 400);
    EXPECT_EQ(Manager().BossTotalDamage, 700);
    EXPECT_TRUE(Manager().IsBossLastLevel);

    Manager().SetLastBossHP(boss.Get(), 4300);
    EXPECT_EQ(Manager().BossLastHP, 4300);
}
