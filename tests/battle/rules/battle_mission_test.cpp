#include "battle/rules/battle_mission.h"

#include "battle/buffs/buff.h"
#include "battle/rules/battle_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

namespace {

class BattleMissionTest : public TableTest {
protected:
    BattleMissionTest() {
        LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="1" Type="DMT_CLEAR"/>
            <Row ID="2" Type="DMT_NO_DIE"/> <Row ID="3" Type="DMT_USED_BURST" TypeValue="2"/>
            <Row ID="4" Type="DMT_RESULT_DEBUFF" TypeValue="5"/> <Row ID="5" Type="DMT_USED_BURST_LEVEL" TypeValue="3"/>
            <Row ID="6" Type="DMT_USED_BURST" TypeValue="2"/>)");
        LoadRows(TEMPLET_TYPE::BuffTemplet,
                 R"(<Row ID="1" BuffID="stun" Level="1" Type="BT_STUN" BuffDebuffType="DEBUFF"/>
            <Row ID="2" BuffID="guard" Level="1" Type="BT_INVINCIBLE" BuffDebuffType="DEBUFF"/>
            <Row ID="3" BuffID="rally" Level="1" Type="BT_STUN" BuffDebuffType="BUFF"/>)");
    }

    static Shared<CBuff> Buff(std::string_view id) {
        auto buff = MakeShared<CBuff>();
        buff->Templet = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1);
        return buff;
    }

    CBattleManager& Manager() { return *CBattleManager::Instance(); }
};

}  // namespace

TEST_F(BattleMissionTest, OnlyMissionsJudgedInBattleGetARecordAndADoneOneStartsFull) {
    EXPECT_FALSE(Manager().IsBattleMission());
    Manager().BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_BURST);  // before the list: nothing

    Manager().CreateBattleMissionInfo({1, 2, 3, 5}, {0, 0, 0, 1});
    ASSERT_EQ(Manager().BattleMissionLogInfoList->size(), 2u);
    const auto burst = Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_USED_BURST);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->MaxCount(), 2);
    EXPECT_EQ(burst->TotalCount, 0);
    const auto level = Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_USED_BURST_LEVEL);
    EXPECT_EQ(level->MaxCount(), 1);
    EXPECT_TRUE(level->IsSuccess());
    EXPECT_FALSE(Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_CLEAR));

    Manager().Release();
    EXPECT_FALSE(Manager().BattleMissionLogInfoList);
}

TEST_F(BattleMissionTest, AMissionCountedByTypeCountsOncePerUserTurn) {
    CBattleMissionLogInfo burst(DUNGEON_MISSION_TYPE::DMT_USED_BURST, 2, 3, false);
    EXPECT_TRUE(burst.Check(1));
    EXPECT_FALSE(burst.Check(1));
    EXPECT_FALSE(burst.IsSuccess());
    EXPECT_TRUE(burst.Check(2));
    EXPECT_TRUE(burst.IsSuccess());
}

TEST_F(BattleMissionTest, EveryLandingDebuffOnAnEnemyCountsButInvincibilityDoesNot) {
    Manager().CreateBattleMissionInfo({4}, {});
    const Handle<CCharacterBattle> enemy = Spawn<CCharacterBattle>(), ally = Spawn<CCharacterBattle>();
    enemy->TeamType = TEAM_TYPE::ENEMY;
    ally->TeamType = TEAM_TYPE::USER;

    Manager().BattleMissionCheck(Buff("stun"), enemy.Get());
    Manager().BattleMissionCheck(Buff("stun"), enemy.Get());
    Manager().BattleMissionCheck(Buff("guard"), enemy.Get());
    Manager().BattleMissionCheck(Buff("rally"), enemy.Get());
    Manager().BattleMissionCheck(Buff("stun"), ally.Get());
    EXPECT_EQ(Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_RESULT_DEBUFF)->TotalCount, 2);
}

TEST_F(BattleMissionTest, TwoRecordsOfOneTypeCountedByTypeMoveOnlyTheFirst) {
    Manager().CreateBattleMissionInfo({3, 6}, {});
    auto& missions = *Manager().BattleMissionLogInfoList;
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_USED_BURST), missions[0]);
    missions[0]->Check(1);
    EXPECT_EQ(missions[0]->TotalCount, 1);
    EXPECT_EQ(missions[1]->TotalCount, 0);
}

TEST_F(BattleMissionTest, ASnapshotPutsTheActingSideFirstAndTwoSnapshotsReportTheirFirstDifference) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    const auto unit = [&](int64_t uid, TEAM_TYPE team) {
        const Handle<CCharacterBattle> made = Spawn<CCharacterBattle>();
        made->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 1});
        made->Initialize(made->CharacterData, team, 1, true);
        Manager().AddCharacter(made.Get());
        return made.Get();
    };
    unit(1, TEAM_TYPE::USER);
    CCharacterBattle* enemy = unit(2, TEAM_TYPE::ENEMY);

    // Without a turn owner the user's side is the acting one.
    const WSBattleLog before = Manager().CreateBattleLog(nullptr);
    EXPECT_EQ(before.AttackerUID, 0);
    EXPECT_TRUE(before.HpListAtkTeam.contains(1));
    EXPECT_TRUE(before.HpListDefTeam.contains(2));
    EXPECT_EQ(CBattleManager::SetAnalyticsBattleLog(before, before), 1);

    const WSBattleLog enemyTurn = Manager().CreateBattleLog(enemy);
    EXPECT_EQ(enemyTurn.AttackerUID, 2);
    EXPECT_TRUE(enemyTurn.HpListAtkTeam.contains(2));
    EXPECT_EQ(CBattleManager::SetAnalyticsBattleLog(before, enemyTurn), 1102);  // unit 1 is not acting there

    enemy->AddHP(-100);
    EXPECT_EQ(CBattleManager::SetAnalyticsBattleLog(before, Manager().CreateBattleLog(nullptr)), 2201);
    WSBattleLog later = before;
    later.TurnCount = 3;
    EXPECT_EQ(CBattleManager::SetAnalyticsBattleLog(before, later), 1001);
}
