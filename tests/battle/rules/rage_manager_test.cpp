#include "battle/rules/rage_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

namespace {

/// Bosses 1 to 4 differ in their rage: by HP share, by their own turns, by a rage of no turns, and none; boss 6
/// charges the player's chain points when it rages early, and character 7 is a player's unit.
class RageTest : public TableTest {
protected:
    RageTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
            <Row ID="1" Type="CT_BOSS_MONSTER" HP_Min="10000" HP_Max="10000" WG_Min="100" WG_Max="100"/>
            <Row ID="2" Type="CT_BOSS_MONSTER" HP_Min="10000" HP_Max="10000" WG_Min="100" WG_Max="100"/>
            <Row ID="3" Type="CT_BOSS_MONSTER" HP_Min="10000" HP_Max="10000" WG_Min="100" WG_Max="100"/>
            <Row ID="4" Type="CT_BOSS_MONSTER" HP_Min="10000" HP_Max="10000" WG_Min="100" WG_Max="100"/>
            <Row ID="5" Type="CT_BOSS_MONSTER" HP_Min="5000000" HP_Max="5000000" WG_Min="100" WG_Max="100"/>
            <Row ID="6" Type="CT_BOSS_MONSTER" HP_Min="10000" HP_Max="10000" WG_Min="100" WG_Max="100"/>
            <Row ID="7" HP_Min="1000" HP_Max="1000"/>)");
        LoadRows(TEMPLET_TYPE::RageTemplet, R"(
            <Row ID="1" TriggerType="HP_RATE" TriggerValue1="700" RageDuration1="2" TriggerValue2="400" RageDuration2="2"/>
            <Row ID="2" TriggerType="TURN_COUNT" TriggerValue1="3" RageDuration1="2"/>
            <Row ID="3" TriggerType="TURN_COUNT" TriggerValue1="1" RageDuration1="0"/>
            <Row ID="5" TriggerType="HP_RATE" TriggerValue1="700" RageDuration1="1"/>
            <Row ID="6" TriggerType="TURN_COUNT" TriggerValue1="1" RageDuration1="2" ServiceTurnLimit1="2"
                 ServiceChargeCp1="30"/>)");
        LoadRows(TEMPLET_TYPE::GameConfigTemplet,
                 R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/> <Row ID="MAX_AP" ValueString="100"/>)");
    }

    /// A scene with the boss on the enemy side and four player units, the third stunned.
    CCharacterBattle* BossAgainstFour() {
        scene = Spawn<CDungeonScene>();
        CCharacterBattle* boss = Boss(2);
        boss->Initialize(boss->CharacterData, TEAM_TYPE::ENEMY, 1, true);
        scene->m_EnemyTeam.Add(boss);
        for (int i = 1; i <= 4; ++i) {
            const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
            unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = i, .ID = 7});
            unit->Initialize(unit->CharacterData, TEAM_TYPE::USER, 1, true);
            if (i == 3) unit->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN;
            scene->m_UserTeam.Add(unit.Get());
            players.push_back(unit.Get());
        }
        return boss;
    }

    Handle<CDungeonScene> scene;
    std::vector<CCharacterBattle*> players;

    CCharacterBattle* Boss(int id) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 100000000000 + id, .ID = id});
        unit->TeamType = TEAM_TYPE::ENEMY;
        return unit.Get();
    }

    /// Set up as a boss at full HP: the unit's own HP is set by its initialisation, which is not under test here.
    CRageManager RageAtFullHP(int id) {
        CRageManager rage;
        rage.Initialize(Boss(id));
        rage.CurrentRageIndex = 0;
        rage.SkipPassedSteps(10000, 10000);
        return rage;
    }
};

}  // namespace

TEST_F(RageTest, AHitPointStepIsReadyAtItsShareAndNotAbove) {
    CRageManager rage = RageAtFullHP(1);
    EXPECT_EQ(rage.CurrentRageIndex, 0);
    EXPECT_EQ(rage.RageGaugeMax(), 3000);

    rage.CheckRageHP(7001, 10000);
    EXPECT_FALSE(rage.IsRageReady);
    EXPECT_EQ(rage.RageGauge(), 2999);
    rage.CheckRageHP(7000, 10000);
    EXPECT_TRUE(rage.IsRageReady);
    EXPECT_EQ(rage.RageGauge(), 3000);

    rage.ChangeRageStatus(RAGE_STATUS::RAGE);
    EXPECT_TRUE(rage.IsRage());
    EXPECT_FALSE(rage.IsRageReady);
    EXPECT_EQ(rage.RageDuration, 2);
    EXPECT_EQ(rage.RageEnterSkillType(), SKILL_TYPE::SKT_RAGE_ENTER1);

    // Leaving rage goes on to the next step, which is judged anew.
    rage.ChangeRageStatus(RAGE_STATUS::NORMAL);
    EXPECT_EQ(rage.CurrentRageIndex, 1);
    EXPECT_EQ(rage.RageFinishSkillType(), SKILL_TYPE::SKT_RAGE_FINISH2);
    rage.CheckRageHP(4001, 10000);
    EXPECT_FALSE(rage.IsRageReady);
    rage.CheckRageHP(4000, 10000);
    EXPECT_TRUE(rage.IsRageReady);
}

TEST_F(RageTest, ABigBossRagesAtItsShareBecauseTheProductDoesNotWrap) {
    CRageManager rage;
    rage.Initialize(Boss(5));
    rage.CurrentRageIndex = 0;
    rage.SkipPassedSteps(5'000'000, 5'000'000);
    EXPECT_EQ(rage.RageGaugeMax(), 1'500'000);

    rage.CheckRageHP(3'500'001, 5'000'000);
    EXPECT_FALSE(rage.IsRageReady);
    EXPECT_EQ(rage.RageGauge(), 1'499'999);
    rage.CheckRageHP(3'500'000, 5'000'000);
    EXPECT_TRUE(rage.IsRageReady);
}

// A boss of one step still has the record's second column: its gauge goes on measuring the HP lost, and never fills.
TEST_F(RageTest, AfterItsOnlyStepABossKeepsAGaugeThatNeverFills) {
    CRageManager rage;
    rage.Initialize(Boss(5));
    rage.CurrentRageIndex = 0;
    rage.SkipPassedSteps(5'000'000, 5'000'000);
    rage.CheckRageHP(3'500'000, 5'000'000);
    rage.ChangeRageStatus(RAGE_STATUS::RAGE);
    rage.ChangeRageStatus(RAGE_STATUS::NORMAL);
    EXPECT_EQ(rage.CurrentRageIndex, 1);
    EXPECT_TRUE(rage.HasRageStep());
    EXPECT_EQ(rage.RageGaugeMax(), 5'000'000);

    rage.CheckRageHP(0, 5'000'000);
    EXPECT_FALSE(rage.IsRageReady);
}

TEST_F(RageTest, ABossThatEntersBelowItsStepsNeverRages) {
    CRageManager rage = RageAtFullHP(1);
    rage.SkipPassedSteps(3000, 10000);
    EXPECT_EQ(rage.CurrentRageIndex, 2);
    EXPECT_FALSE(rage.HasRageStep());
    rage.CheckRageHP(0, 10000);
    EXPECT_FALSE(rage.IsRageReady);
    EXPECT_EQ(rage.RageGaugeMax(), 0);
}

TEST_F(RageTest, OwnTurnsAreCountedOnceEachAndAFullGaugeTakesTheNextTurn) {
    CCharacterBattle* boss = Boss(2);
    CRageManager rage;
    rage.Initialize(boss);
    EXPECT_EQ(rage.WG(), 100);

    for (const int turn : {1, 2}) {
        boss->TurnCount = turn;
        rage.UpdateTurn(true);
        rage.UpdateTurn(true);  // the end-of-turn rules may run twice for one turn
        EXPECT_EQ(rage.RageGauge(), turn);
        EXPECT_FALSE(rage.IsRageReady);
    }
    boss->TurnCount = 3;
    boss->LoseHP = 250;
    rage.UpdateTurn(true);
    EXPECT_TRUE(rage.IsRageReady);
    EXPECT_EQ(boss->LoseHP, 0);
    EXPECT_EQ(CBattleManager::Instance()->m_TurnQueue.front().Get(), boss);

    rage.ChangeRageStatus(RAGE_STATUS::RAGE);
    EXPECT_EQ(rage.RageDuration, 2);
    boss->TurnCount = 4;
    rage.UpdateTurn(true);
    EXPECT_EQ(rage.RageDuration, 1);
    EXPECT_EQ(rage.RageGauge(), 0);  // no filling while enraged
}

TEST_F(RageTest, ARageOfNoTurnsEndsInTheSameChange) {
    CRageManager rage;
    rage.Initialize(Boss(3));
    rage.ChangeRageStatus(RAGE_STATUS::RAGE);
    EXPECT_TRUE(rage.IsNormal());
    EXPECT_EQ(rage.PrevRageStatus, RAGE_STATUS::RAGE);
    EXPECT_EQ(rage.CurrentRageIndex, 0);  // only a hit point step moves on
}

TEST_F(RageTest, TheWeakGaugeStaysInItsRangeAndIsHeldWhileBroken) {
    CRageManager rage;
    rage.Initialize(Boss(2));
    rage.SetWG(-5);
    EXPECT_EQ(rage.WG(), 0);
    EXPECT_FALSE(rage.CanReduceWG());
    rage.SetWG(500);
    EXPECT_EQ(rage.WG(), 100);

    rage.SetWG(0);
    rage.CheckBreak();
    EXPECT_TRUE(rage.IsBreak());
    EXPECT_EQ(rage.RageDuration, 0);
    rage.SetWG(50);
    EXPECT_EQ(rage.WG(), 0);

    // With no one of the player's side counted, the break ends at the end of the turn, and the gauge is full again.
    rage.UpdateTurn(false);
    EXPECT_TRUE(rage.IsNormal());
    EXPECT_EQ(rage.WG(), 100);

    // A unit that comes back from the pool broken starts its next battle with a full gauge.
    rage.SetWG(0);
    rage.CheckBreak();
    rage.Initialize(Boss(2));
    EXPECT_TRUE(rage.IsNormal());
    EXPECT_EQ(rage.WG(), 100);
}

TEST_F(RageTest, AUnitWithoutARageRecordNeitherRagesNorBreaks) {
    CRageManager rage;
    rage.Initialize(Boss(4));
    EXPECT_FALSE(rage.IsEnableRage());
    rage.SetWG(0);
    rage.CheckBreak();
    rage.UpdateTurn(true);
    rage.CheckRageHP(0, 10000);
    EXPECT_TRUE(rage.IsNormal());
    EXPECT_FALSE(rage.IsRageReady);
    EXPECT_EQ(rage.WG(), 0);
}

// The break lasts a player turn for each of the player's units that can act, and each of them may act at once; the
// world boss's break is a single turn that changes nobody's gauge.
TEST_F(RageTest, ABreakLastsATurnForEachPlayerUnitThatCanActAndTheWorldBossesOnlyOne) {
    for (const bool worldBoss : {false, true}) {
        SCOPED_TRACE(worldBoss ? "world boss" : "dungeon");
        CCharacterBattle* boss = BossAgainstFour();
        if (worldBoss) {
            LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="21" DungeonMode="DM_WORLD_BOSS"/>)");
            scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(21);
        }
        boss->SetActionPointDirect(600);
        CRageManager& rage = *boss->m_RageManager;
        rage.SetWG(0);
        rage.CheckBreak();

        EXPECT_TRUE(rage.IsBreak());
        EXPECT_EQ(rage.BreakDuration, worldBoss ? 1 : 3);
        EXPECT_EQ(boss->ActionPoint(), worldBoss ? 600 : 0);
        for (const CCharacterBattle* unit : players)
            EXPECT_EQ(unit->ActionPoint(), !worldBoss && unit->UID() != 3 ? 1000 : 0) << unit->UID();
        scene->DungeonTemplet = nullptr;
        players.clear();
    }
}

// A rage entered within the step's service turns gives the player's side its chain points; a later one gives none.
TEST_F(RageTest, ARageWithinTheServiceTurnsChargesThePlayersChainPoints) {
    scene = Spawn<CDungeonScene>();
    scene->IsBattleChainUnLock = true;
    for (const auto [turn, cp] : {std::pair{2, 30}, {3, 0}}) {
        SCOPED_TRACE(turn);
        scene->m_UserTeam.SetCP(0);
        CCharacterBattle* boss = Boss(6);
        CRageManager rage;
        rage.Initialize(boss);
        boss->TurnCount = turn;
        rage.ChangeRageStatus(RAGE_STATUS::RAGE);
        EXPECT_TRUE(rage.IsRage());
        EXPECT_EQ(scene->m_UserTeam.CP(), cp);
    }
}
