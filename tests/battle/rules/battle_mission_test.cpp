/*
 * Checks how the battle manager counts dungeon missions while a battle runs, and how it takes and
 * compares battle log snapshots. The mission tests load table rows, turn row ids into records or
 * build a record directly, report bursts or debuffs to them, then read the counts back. Events
 * count only once the mission list exists, so creating it comes first. The snapshot test works on
 * units registered with the manager instead and compares pairs of logs.
 */
#include "battle/rules/battle_mission.h"

#include "battle/buffs/buff.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

namespace {

// GoogleTest builds a new fixture for each test, so the rows below are loaded before every test
// body runs.
class BattleMissionTest : public TableTest {
protected:
    BattleMissionTest() {
        // Rows 3 and 6 share both type and value; the test of two records of one type depends on
        // that.
        LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="1" Type="DMT_CLEAR"/>
            <Row ID="2" Type="DMT_NO_DIE"/> <Row ID="3" Type="DMT_USED_BURST" TypeValue="2"/>
            <Row ID="4" Type="DMT_RESULT_DEBUFF" TypeValue="5"/> <Row ID="5" Type="DMT_USED_BURST_LEVEL" TypeValue="3"/>
            <Row ID="6" Type="DMT_USED_BURST" TypeValue="2"/>)");
        // "guard" and "rally" each differ from "stun" in one respect: the first has the invincible
        // type, the second is marked as a buff. A debuff count that ignored either column would
        // come out too high.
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

    // The manager is a single shared instance. The first test expects it to hold no missions, so a
    // list left over from another test would break it.
    CBattleManager& Manager() { return *CBattleManager::Instance(); }
};

}  // namespace

TEST_F(BattleMissionTest, OnlyMissionsJudgedInBattleGetARecordAndADoneOneStartsFull) {
    EXPECT_FALSE(Manager().IsBattleMission());
    Manager().BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_USED_BURST);  // before the list: nothing

    // The two lists are matched by position: the last 1 marks mission 5 as already done. Missions
    // 1 and 2 are not judged during the battle, so four ids give two records.
    Manager().CreateBattleMissionInfo({1, 2, 3, 5}, {0, 0, 0, 1});
    ASSERT_EQ(Manager().BattleMissionLogInfoList->size(), 2u);
    const auto burst = Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_USED_BURST);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->MaxCount(), 2);
    EXPECT_EQ(burst->TotalCount, 0);
    const auto level = Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_USED_BURST_LEVEL);
    // For this type the row's value of 3 is the burst level, not a count, so one burst fills the
    // record.
    EXPECT_EQ(level->MaxCount(), 1);
    EXPECT_TRUE(level->IsSuccess());
    EXPECT_FALSE(Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_CLEAR));

    Manager().Release();
    EXPECT_FALSE(Manager().BattleMissionLogInfoList);
}

TEST_F(BattleMissionTest, AMissionCountedByTypeCountsOncePerUserTurn) {
    CBattleMissionLogInfo burst(DUNGEON_MISSION_TYPE::DMT_USED_BURST, 2, 3, false);
    EXPECT_TRUE(burst.Check(1));
    // A second burst in turn 1 is refused and leaves the count at 1 of 2; only turn 2 completes
    // it.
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

    // Both stuns count although no turn passes between them, unlike missions counted by type. The
    // next three calls add nothing: wrong buff type, not a debuff, and a target on the user's
    // side.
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
    // Lookup by type returns the first match in list order, so a caller that relies on it does not
    // reach the second record.
    EXPECT_EQ(Manager().GetBattleMission(DUNGEON_MISSION_TYPE::DMT_USED_BURST), missions[0]);
    missions[0]->Check(1);
    EXPECT_EQ(missions[0]->TotalCount, 1);
    EXPECT_EQ(missions[1]->TotalCount, 0);
}

TEST_F(BattleMissionTest, ASnapshotPutsTheActingSideFirstAndTwoSnapshotsReportTheirFirstDifference) {
    // Equal minimum and maximum fix each unit at 1000 HP.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    const auto unit = [&](int64_t uid, TEAM_TYPE team) {
        const Handle<CCharacterBattle> made = Spawn<CCharacterBattle>();
        made->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 1});
        made->Initialize(made->CharacterData, team, 1, true);
        // The snapshots list units the manager knows, so each one is registered here.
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
    // The acting side is the same as in the first snapshot, so the enemy's lost 100 HP is what
    // sets the two apart.
    EXPECT_EQ(CBattleManager::SetAnalyticsBattleLog(before, Manager().CreateBattleLog(nullptr)), 2201);
    // Copying the first snapshot leaves the turn count as the only difference.
    WSBattleLog later = before;
    later.TurnCount = 3;
    EXPECT_EQ(CBattleManager::SetAnalyticsBattleLog(before, later), 1001);
}

// A burst mission of a level counts only a burst of that level; the plain burst mission counts any burst.
TEST_F(BattleMissionTest, ABurstLevelMissionCountsOnlyABurstOfItsLevel) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_SECOND"/>
        <Row ID="2" SkillType="SKT_BURST_1"/> <Row ID="3" SkillType="SKT_BURST_2"/> <Row ID="4" SkillType="SKT_BURST_3"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="1" SkillLevel="1"/>
        <Row ID="2" SkillID="2" SkillLevel="1"/> <Row ID="3" SkillID="3" SkillLevel="1"/>
        <Row ID="4" SkillID="4" SkillLevel="1"/>)");
    const CCharacterData owner;
    CSkillManager skills;
    // Ids 1 to 4 match the skill rows above, and 0 has no row.
    skills.Create(std::array{0, 1, 2, 3, 4}, {}, owner);
    const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();

    struct Case {
        SKILL_TYPE used;
        bool levelThree, anyBurst;
    };
    int turn = 0;
    for (const Case c : {Case{SKILL_TYPE::SKT_SECOND, false, false}, Case{SKILL_TYPE::SKT_BURST_1, false, true},
                         Case{SKILL_TYPE::SKT_BURST_2, false, true}, Case{SKILL_TYPE::SKT_BURST_3, true, true}}) {
        SCOPED_TRACE(EnumName(c.used));
        // The check takes the burst from the unit's current skill, so this must be set before
        // either record is checked.
        unit->UsingSkill = skills.GetSkill(c.used);
        ASSERT_TRUE(unit->UsingSkill);
        // New records in each pass keep one case's count out of the next. The 3 is the level
        // wanted here, while the 1 below is a count.
        CBattleMissionLogInfo level(DUNGEON_MISSION_TYPE::DMT_USED_BURST_LEVEL, 3, 5, false);
        CBattleMissionLogInfo burst(DUNGEON_MISSION_TYPE::DMT_USED_BURST_HEAL, 1, 6, false);
        // The turn advances here and the second record reuses it, so this call must stay ahead of
        // that one.
        EXPECT_EQ(level.Check(unit.Get(), ++turn), c.levelThree);
        EXPECT_EQ(level.IsSuccess(), c.levelThree) << "one burst of its level is enough";
        EXPECT_EQ(burst.Check(unit.Get(), turn), c.anyBurst);
    }
}
