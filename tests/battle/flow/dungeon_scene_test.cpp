/*
 * Exercises the dungeon scene's rules without playing a battle through: wave order, story timing,
 * end and clear conditions, missions, turn limits, hit point reports, and the buffs and music that
 * depend on the mode. A test loads small record tables, points the scene at one dungeon record,
 * sets the counters or units that the rule reads and calls the method directly. Many rules also
 * read state outside the scene, such as the player, the guild raid, the ruin island and the battle
 * manager. That state has to be in place before the call, and tests often reset it afterwards.
 */
#include "battle/flow/dungeon_scene.h"

#include "assets/content_test.h"
#include "assets/sound_manager.h"

#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_result.h"

#include "battle/buffs/buff.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/buff_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/schedule_enums.h"
#include "data/guild/guild_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "ui/battle/repeat_battle_manager.h"

#include <fmt/core.h>

#include <array>
#include <utility>

namespace {

/// A scene with a dungeon record and battle positions whose pack counts are given.
class DungeonSceneTest : public TableTest {
protected:
    // Static calls in these tests, such as CDungeonScene::IsApplyAwakeningNodeAdventureLicense(),
    // take no scene and still follow the DungeonTemplet of this one, so it has to exist before
    // they are made.
    DungeonSceneTest() { scene = Spawn<CDungeonScene>(); }

    // The text may hold several rows; id picks the one that the scene uses, and the others stay
    // available in the tables.
    void UseDungeon(int id, std::string_view row) {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, row);
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(id);
        ASSERT_TRUE(scene->DungeonTemplet);
    }

    // Adds one position for each number, holding that many blank packs; a 0 makes a position
    // without a wave.
    void Positions(std::initializer_list<int> packCounts) {
        for (int count : packCounts) {
            const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
            for (int i = 0; i < count; ++i) position->m_SpawnPackList.push_back(MakeShared<CSpawnPack>());
            scene->m_BattlePositons.push_back(position);
        }
    }

    Handle<CDungeonScene> scene;
};

}  // namespace

TEST_F(DungeonSceneTest, WavesGoThroughThePacksOfEachPositionAndPassOverEmptyPositions) {
    // The packs give three waves, written as position and sequence: (0,0), (0,1) and (2,0).
    // Position 1 is passed over but still takes up an index, so the last wave is at 2 and not at
    // 1.
    Positions({2, 0, 1});
    using Wave = std::pair<int, int>;
    // The stage marks count only the positions that hold a wave.
    EXPECT_EQ(scene->TotalBattlePositionCount(), 2);
    EXPECT_TRUE(scene->IsExistNextBattle());
    EXPECT_TRUE(scene->IsExistNextSequence());
    EXPECT_FALSE(scene->IsLastBattle);

    ASSERT_TRUE(scene->NextBattle());
    EXPECT_EQ(Wave(scene->BattlePositionIndex, scene->BattleSequenceIndex), Wave(0, 1));
    EXPECT_FALSE(scene->IsExistNextSequence());
    EXPECT_TRUE(scene->IsExistNextBattlePosition());
    EXPECT_FALSE(scene->IsLastBattle);

    ASSERT_TRUE(scene->NextBattle());
    EXPECT_EQ(Wave(scene->BattlePositionIndex, scene->BattleSequenceIndex), Wave(2, 0));
    // The mark appears with the move into the final wave; on the wave before it, IsLastBattle was
    // still false.
    EXPECT_TRUE(scene->IsLastBattle);
    EXPECT_FALSE(scene->IsExistNextBattle());

    // Without a next wave nothing changes.
    EXPECT_FALSE(scene->NextBattle());
    EXPECT_EQ(Wave(scene->BattlePositionIndex, scene->BattleSequenceIndex), Wave(2, 0));
}

TEST_F(DungeonSceneTest, ASingleWaveIsNeverMarkedLast) {
    Positions({1});
    EXPECT_FALSE(scene->IsExistNextBattle());
    EXPECT_FALSE(scene->NextBattle());
    // With one wave NextBattle has nowhere to go, so the mark stays off although no other wave
    // follows.
    EXPECT_FALSE(scene->IsLastBattle);
}

TEST_F(DungeonSceneTest, AStoryDungeonPlaysItsScenariosInOrderAndThenTheResult) {
    UseDungeon(7, R"(<Row ID="7" DungeonPlayMode="DPM_SCENARIO" ScenarioIDList="31,32"/>)");
    // Each call hands out the next id of the list, so the answer depends on the calls before it.
    // 31 comes with SCENARIO because another follows, 32 with RESULT because none does, and the
    // third call returns false and puts the id and the next state back to 0 and NONE.
    ASSERT_TRUE(scene->CheckScenario());
    EXPECT_EQ(scene->ScenarioID, 31);
    EXPECT_EQ(scene->NextStateAfterScenario, BATTLE_STATE::SCENARIO);
    ASSERT_TRUE(scene->CheckScenario());
    EXPECT_EQ(scene->ScenarioID, 32);
    EXPECT_EQ(scene->NextStateAfterScenario, BATTLE_STATE::RESULT);
    EXPECT_FALSE(scene->CheckScenario());
    EXPECT_EQ(scene->ScenarioID, 0);
    EXPECT_EQ(scene->NextStateAfterScenario, BATTLE_STATE::NONE);
}

TEST_F(DungeonSceneTest, AStartScenarioIsDueBeforeTheFirstStateOfAnUnclearedDungeon) {
    LoadRows(TEMPLET_TYPE::ScenarioTemplet, R"(<Row ID="41" TimingType="STT_CLEAR"/>
        <Row ID="42" TimingType="STT_START"/>)");
    // Of the three ids, 40 has no record and 41 is meant for the clear, so the search has to pass
    // both before it reaches 42.
    UseDungeon(8, R"(<Row ID="8" ScenarioIDList="40,41,42"/>)");
    ASSERT_TRUE(scene->CheckScenario());
    EXPECT_EQ(scene->ScenarioID, 42);
    EXPECT_EQ(scene->NextStateAfterScenario, BATTLE_STATE::ENTRY);
}

// A normal dungeon tells its story until it is cleared, save the very first battle and a lesson (a dungeon of another
// mode tells it every time); a repeat run lets the story play in the modes that go on through it, and in a tower only
// once the run is to end.
TEST_F(DungeonSceneTest, AClearedDungeonTellsNoStoryUnlessItIsTheFirstOrALessonAndARepeatRunOnlyInItsModes) {
    LoadRows(TEMPLET_TYPE::ScenarioTemplet, R"(<Row ID="42" TimingType="STT_START"/>)");
    // The Defaults element gives the same story to each row, so the cases differ only in dungeon,
    // mode and flags.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults ScenarioIDList="42"/>
        <Row ID="1"/> <Row ID="8"/> <Row ID="9" DungeonPlayMode="DPM_TUTORIAL"/> <Row ID="10" DungeonMode="DM_TOWER"/>)");
    struct Case {
        int dungeon;
        bool cleared, repeat, endCall, due;
    };
    // Dungeon 8 is a normal one, 1 the very first battle, 9 the lesson and 10 a tower. Once
    // cleared, 8 falls silent while 1, 9 and 10 still tell their story. In a repeat run 8 tells it
    // while uncleared, but 10 stays silent until endCall is set.
    for (const Case c :
         {Case{8, false, false, false, true}, Case{8, true, false, false, false}, Case{1, true, false, false, true},
          Case{9, true, false, false, true}, Case{8, false, true, false, true}, Case{10, false, true, false, false},
          Case{10, false, true, true, true}, Case{10, true, false, false, true}}) {
        SCOPED_TRACE(fmt::format("dungeon {} cleared {} repeat {} end {}", c.dungeon, c.cleared, c.repeat, c.endCall));
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = c.dungeon, .ClearCount = c.cleared ? 1 : 0});
        CRepeatBattleManager::IsRepeatBattle = c.repeat;
        CRepeatBattleManager::IsRepeatBattleEndCall = c.endCall;
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        // Starts from a stale id, so that a check with no story due is seen to write 0 and not
        // merely to leave the field alone.
        scene->ScenarioID = 7;
        EXPECT_EQ(scene->CheckScenario(), c.due);
        EXPECT_EQ(scene->ScenarioID, c.due ? 42 : 0);
    }
    // Both flags are static, so they would turn later tests into repeat runs.
    CRepeatBattleManager::IsRepeatBattle = false;
    CRepeatBattleManager::IsRepeatBattleEndCall = false;
}

// The boss modes are won however their enemies stand; any other battle only once its enemies have all fallen.
TEST_F(DungeonSceneTest, ABossModeIsWonHoweverItsEnemiesStandAndAnyOtherBattleByTheirFall) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="301" HP_Min="500" HP_Max="500"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet,
             R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/> <Row ID="MAX_AP" ValueString="100"/>)");
    const Handle<CCharacterBattle> foe = Spawn<CCharacterBattle>();
    foe->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = 100000000000, .ID = 301}), TEAM_TYPE::ENEMY, 1,
                    true);
    scene->m_EnemyTeam.Add(foe.Get());
    struct Case {
        std::string_view mode;
        bool standing, cleared;
    };
    for (const Case c : {Case{"DM_WORLD_BOSS", true, true}, Case{"DM_GUILD_DUNGEON", true, true},
                         Case{"DM_IRREGULAR_CHASE", true, true}, Case{"DM_NORMAL", true, false},
                         Case{"DM_GUILD_RAID_MAIN_BOSS", true, false}, Case{"DM_NORMAL", false, true}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.mode, c.standing ? "standing" : "fallen"));
        UseDungeon(9, fmt::format(R"(<Row ID="9" DungeonMode="{}"/>)", c.mode));
        // All cases share one foe and nothing raises it again, so the fallen case has to stay last
        // in the list.
        if (!c.standing) foe->SetDie();
        EXPECT_EQ(CStateResult::CheckDungeonClear(), c.cleared);
    }
}

// The battle camera goes with the battle scene, before a scene loaded next could find it.
TEST_F(DungeonSceneTest, TheBattleCameraGoesWithTheBattleScene) {
    // The node starts inactive so that the main flag, the controller and its dummy are all in
    // place before SetActive wakes them.
    const Handle<Node> node = Node::Create("BattleCamera", nullptr, false);
    node->AddComponent<Camera>()->IsMain = true;
    const Handle<CCameraController> camera = node->AddComponent<CCameraController>();
    camera->m_CameraDummy = Node::Create("Dummy");
    node->SetActive(true);
    Step();
    ASSERT_TRUE(CCameraController::Instance());
    scene->GetNode()->Destroy();
    // The destruction is checked after a step. The handle reading false shows that the controller
    // itself is gone, not only that Instance() has forgotten it.
    Step();
    EXPECT_FALSE(CDungeonScene::Instance());
    EXPECT_FALSE(camera);
    EXPECT_FALSE(CCameraController::Instance());
}

TEST_F(DungeonSceneTest, TheBattleEndsOnTheBossLastLevelInLevelledModesAndOnAnnihilationOtherwise) {
    UseDungeon(9, R"(<Row ID="9" DungeonMode="DM_GUILD_DUNGEON"/>)");
    CBattleManager::Instance()->IsBossLastLevel = false;
    // No enemy was ever added to the scene, so this also shows that an empty enemy side does not
    // end a battle in this mode; only the boss's last level does.
    EXPECT_FALSE(scene->CheckBattleEnd());
    CBattleManager::Instance()->IsBossLastLevel = true;
    EXPECT_TRUE(scene->CheckBattleEnd());
}

TEST_F(DungeonSceneTest, ABossSpawnsWithTheHitPointsThatItsModeCarriesOver) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="201" Type="CT_BOSS_MONSTER" HP_Min="4000" HP_Max="4000"/>)");
    LoadRows(TEMPLET_TYPE::ExplorationBossTemplet, R"(<Row ID="61" ExplorationBossHP="2500"/>)");
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" BossMonsterHP="9000"/>)");
    const CCharacterData boss(CharacterSetup{.UID = 100000000000, .ID = 201});

    // The spot's boss is left with 3,000 of its record's 2,500.
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    auto spot = MakeShared<CRuinIslandSpotData>();
    spot->m_ExlporationBossTempletID = 61;
    spot->m_RemainBossHP = 3000;
    island->SetRuinIslandBattleData({.ID = 5, .SpotData = spot});
    island->CurrentSelectedBattleID = 5;
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo{});
    // 71 is the grade record with a full 9000 hit points, and 1200 is what the boss has left.
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>(71, 1200);
    CPlayer::Guild().m_RaidInfo = raid;

    struct Case {
        std::string_view mode;
        int current;
        int max;
    };
    // The spot boss's maximum rises to the 3000 it has left. Both raid bosses start at 1200, but
    // the sub boss takes its maximum from the grade record and the main boss from its own
    // character data. A pair of -1 leaves the hit points to the unit's data.
    for (const Case test : {Case{"DM_EXPLORATION_SPOT_BOSS", 3000, 3000}, Case{"DM_GUILD_RAID_SUB_BOSS", 1200, 9000},
                            Case{"DM_GUILD_RAID_MAIN_BOSS", 1200, boss.MaxHP()}, Case{"DM_EVENT_BOSS", -1, -1},
                            Case{"DM_NORMAL", -1, -1}}) {
        SCOPED_TRACE(test.mode);
        UseDungeon(9, fmt::format(R"(<Row ID="9" DungeonMode="{}"/>)", test.mode));
        // Reset for each case, so that the -1 checked for the event boss must come from the call
        // below.
        CBattleManager::Instance()->BossLastHP = 0;
        int current = 0;
        int max = 0;
        scene->BossSpawnHP(boss, current, max);
        EXPECT_EQ(current, test.current);
        EXPECT_EQ(max, test.max);
        // An event boss without an open record of its own leaves its hit points to its data, and says so.
        if (test.mode == "DM_EVENT_BOSS") EXPECT_EQ(CBattleManager::Instance()->BossLastHP, -1);
    }
    CPlayer::Guild().m_RaidInfo = nullptr;
}

TEST_F(DungeonSceneTest, TheCostumeBeforeAChangeComesFromTheWornCostume) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="301"/>)");
    LoadRows(TEMPLET_TYPE::CostumeTemplet, R"(<Row ID="501" CharacterID="301" ChangeCharacterCostumeID="502"/>)");
    const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
    // Neither a null unit nor a unit without character data counts as an error: both give 0.
    EXPECT_EQ(scene->GetOriginalCharacterCostumeID(nullptr), 0);
    EXPECT_EQ(scene->GetOriginalCharacterCostumeID(unit.Get()), 0);

    unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 301});
    unit->CharacterData->CostumeID = 501;
    EXPECT_EQ(scene->GetOriginalCharacterCostumeID(unit.Get()), 502);
    // 599 has no costume record, so the lookup ends in 0 and not in the 502 found before.
    unit->CharacterData->CostumeID = 599;
    EXPECT_EQ(scene->GetOriginalCharacterCostumeID(unit.Get()), 0);
}

TEST_F(DungeonSceneTest, OnlyUnmetClearMissionsAreCheckedAndTheirResultsCopied) {
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="1" Type="DMT_CLEAR"/>
        <Row ID="2" Type="DMT_COUNT_TURN" TypeValue="5"/> <Row ID="3" Type="DMT_COUNT_DIE" TypeValue="0"/>
        <Row ID="4" Type="DMT_USED_BURST" TypeValue="1"/>)");
    UseDungeon(10, R"(<Row ID="10" ClearMissionIDList="1,2,3,4"/>)");
    scene->m_nUserTurnCount = 6;
    scene->m_UserTeam.DeathCount = 0;

    // The flags run parallel to ClearMissionIDList, so index 1 is the turn mission 2.
    // CheckMissionClear updates missions in place and fills newlyMet with only what this check
    // added. Mission 3 is met because 0 deaths stay within its limit of 0, while mission 4 still
    // lacks its battle log.
    std::vector<uint8_t> missions{0, 1, 0, 0};
    std::vector<uint8_t> newlyMet;
    scene->CheckMissionClear(missions, newlyMet);
    // The turn mission was met in an earlier clear; six turns would fail it now, but it is not checked again.
    EXPECT_EQ(missions, (std::vector<uint8_t>{1, 1, 1, 0}));
    EXPECT_EQ(newlyMet, (std::vector<uint8_t>{1, 0, 1, 0}));

    // A mission counted in battle is met once its log is.
    CBattleManager::Instance()->CreateBattleMissionInfo({4}, {1});
    scene->CheckMissionClear(missions, newlyMet);
    EXPECT_EQ(missions[3], 1);
}

// A turn mission is met up to its number of user turns and no later; a death mission up to its number of fallen.
TEST_F(DungeonSceneTest, TurnAndDeathMissionsAreMetUpToTheirNumberAndNotBeyond) {
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="2" Type="DMT_COUNT_TURN" TypeValue="5"/>
        <Row ID="3" Type="DMT_COUNT_DIE" TypeValue="0"/>)");
    UseDungeon(10, R"(<Row ID="10" ClearMissionIDList="2,3"/>)");
    struct Case {
        int turns, deaths;
        std::vector<uint8_t> met;
    };
    // The limits are 5 turns and 0 fallen. Five turns still pass and six do not; a single death
    // fails the second mission while four turns keep the first.
    for (const Case& c : {Case{5, 0, {1, 1}}, Case{6, 0, {0, 1}}, Case{4, 1, {1, 0}}}) {
        SCOPED_TRACE(fmt::format("{} turns, {} fallen", c.turns, c.deaths));
        scene->m_nUserTurnCount = c.turns;
        scene->m_UserTeam.DeathCount = c.deaths;
        // Made anew for each case, since a mission already flagged as met is not checked again and
        // would hide a failure.
        std::vector<uint8_t> missions{0, 0};
        std::vector<uint8_t> newlyMet;
        scene->CheckMissionClear(missions, newlyMet);
        EXPECT_EQ(missions, c.met);
    }
}

TEST_F(DungeonSceneTest, TheHitPointRatesOfTheTeamCountAnEmptySlotAsNothing) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="301" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    const auto unit = [&](int64_t uid, int hp) {
        const Handle<CCharacterBattle> made = Spawn<CCharacterBattle>();
        made->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 301});
        made->Initialize(made->CharacterData, TEAM_TYPE::USER, 1, true);
        // Initialize leaves the unit at its full 1000, so the difference added here is zero or
        // negative: for 333 it is -667.
        made->AddHP(hp - 1000);
        scene->m_UserTeam.Add(made.Get());
        return made.Get();
    };
    unit(1, 1000);
    CCharacterBattle* gone = unit(2, 1000);
    unit(3, 500);
    unit(4, 333);
    // Removing the second unit leaves its slot in place. The report keeps four entries with a 0 in
    // the second, and the units behind it do not move up.
    scene->m_UserTeam.Remove(gone);
    // The rates are thousandths of a per cent: 500 of 1000 is 50 per cent and so 50000, and 333 of
    // 1000 gives 33300.
    EXPECT_EQ(scene->GetPveRemainsMemberHpRateList(), (std::vector{100000, 0, 50000, 33300}));
}

// The gift raises the max HP from 1000 to 1001; the unit keeps its share of it, the half going to the even neighbour.
TEST_F(DungeonSceneTest, ADailyGiftCharacterKeepsItsHitPointRateOfTheRaisedMaximum) {
    UseDungeon(9, R"(<Row ID="9" DungeonMode="DM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="301" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="gift_hp" Level="1" Type="BT_STAT_PREMIUM"
        TargetType="ME" BuffCreateType="PASSIVE" StatType="ST_HP" ApplyingType="OAT_ADD" Value="1"/>)");
    LoadRows(TEMPLET_TYPE::EmotionConnectTemplet, R"(<Row ID="1" CharacterID="301" BuffIDList="gift_hp"/>)");
    // The gift belongs to a UID and not to a character: UID 2 below is the same character 301 and
    // gets nothing.
    CPlayer::CharacterInventory().AddDailyGiftCharacterUID(1);

    // 500 of 1000 is one half, and half of 1001 is 500.5, which becomes 500. A full unit rises to
    // 1001, a fallen one stays at 0 and is not revived, and UID 2 keeps its 500.
    const struct {
        int64_t uid;
        int hp, expected;
    } cases[] = {{1, 500, 500}, {1, 1000, 1001}, {1, 0, 0}, {2, 500, 500}};
    for (const auto& test : cases) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = test.uid, .ID = 301});
        unit->Initialize(unit->CharacterData, TEAM_TYPE::USER, 1, true);
        // The damage has to come before the gift, because the share that the unit keeps is
        // measured against the old maximum of 1000.
        unit->AddHP(test.hp - 1000);
        CDungeonScene::ApplyDailyGiftBuff(*unit);
        EXPECT_EQ(unit->HP(), test.expected) << test.uid << " " << test.hp;
        EXPECT_EQ(unit->CharacterData->MaxHP(), test.uid == 1 ? 1001 : 1000) << test.uid;
    }
}

TEST_F(DungeonSceneTest, StatCapsIgnoreCaseAndBlanksAndSkipWhatIsMalformed) {
    // Three parts do not make whole pairs. The warning is logged, the complete pair ST_ATK,100
    // still counts, and the name left without a value is dropped.
    scene->ParseStatCapString("ST_ATK,100,ST_DEF");
    EXPECT_EQ(scene->m_StatCapDic.size(), 1u);
    EXPECT_EQ(scene->m_StatCapDic.ValueOr(STAT_TYPE::ST_ATK), 100);
    EXPECT_EQ(CountWarnings("invalid count : ST_ATK,100,ST_DEF"), 1);

    scene->ParseStatCapString(" st_atk , 5 ");
    EXPECT_EQ(scene->m_StatCapDic.ValueOr(STAT_TYPE::ST_ATK), 5);
    scene->ParseStatCapString("ST_NOTHING,1,ST_DEF,x");
    // The cap of 5 from the call before is gone as well, so each parse replaces the table. Neither
    // an unknown stat name nor a value that is no number adds an entry.
    EXPECT_TRUE(scene->m_StatCapDic.empty());
    scene->ParseStatCapString("  ");
    EXPECT_TRUE(scene->m_StatCapDic.empty());
}

TEST_F(DungeonSceneTest, EveryModeHasAllTenStatesAndOnlyTheBattleOneIsTheBattleState) {
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::NONE);
    scene->CreateStateMachine();
    // The states stand in the order of their enum values, beginning at 1: index 0 holds
    // BATTLE_STATE(1) and index 9 holds BATTLE_STATE(10). NONE has no state object.
    ASSERT_EQ(scene->StateList().size(), 10u);
    for (size_t i = 0; i < scene->StateList().size(); ++i)
        EXPECT_EQ(scene->StateList()[i]->StateType(), BATTLE_STATE(int(i) + 1));
    // Creating the machine enters none of its states, so the typed lookup has nothing to return
    // yet.
    EXPECT_EQ(scene->GetCurrentState<CStateBattle>(), nullptr);
    scene->ChangeState(BATTLE_STATE::NONE);  // no state of that type: nothing happens
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::NONE);
}

TEST_F(DungeonSceneTest, EachBossModeTakesItsTurnLimitFromItsOwnRecord) {
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="77" ChallengeDungeonLimitTurn="12"/>)");
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(<Row ID="5" LimitTurnCount="30"/>)");
    LoadRows(TEMPLET_TYPE::ExplorationBossTemplet, R"(<Row ID="61" BossTurnCount="8"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7201" DungeonMode="DM_EVENT_CHALLENGE"/>
        <Row ID="7202" DungeonMode="DM_WORLD_BOSS"/><Row ID="7203" DungeonMode="DM_EXPLORATION_SPOT_BOSS"/>)");
    // Writes the limit into the scene and returns it, so each call replaces the last one and 0
    // stands for no limit. The record is dereferenced without a check, so the id must be one of
    // the three loaded above.
    const auto limit = [&](int id) {
        scene->SetTurnLimitCount(*StageTables::Instance().GetDungeonTemplet(id));
        return scene->TurnLimitCount;
    };
    // Without the event, the league or the island's spot that they name, there is no limit.
    CPlayer::CurrentEventID = 0;
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = nullptr;
    CDataManager::m_RuinIsland()->CurrentSelectedBattleID = 0;
    EXPECT_EQ(limit(7201), 0);
    EXPECT_EQ(limit(7202), 0);
    EXPECT_EQ(limit(7203), 0);
    CPlayer::CurrentEventID = 77;
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(5);
    // The ruin island's spot boss counts the turns of the spot that the player is fighting.
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    auto spot = MakeShared<CRuinIslandSpotData>();
    spot->m_ExlporationBossTempletID = 61;
    // The spot is found through the selected battle 5, and its boss id 61 leads to the record with
    // 8 turns.
    island->SetRuinIslandBattleData({.ID = 5, .SpotData = spot});
    island->CurrentSelectedBattleID = 5;
    EXPECT_EQ(limit(7201), 12);
    EXPECT_EQ(limit(7202), 30);
    EXPECT_EQ(limit(7203), 8);
    CPlayer::CurrentEventID = 0;
}

// A raid's turn limit is only the condition of its mission; the world boss runs out by its own turns.
TEST_F(DungeonSceneTest, TheTurnLimitEndsTheBattleByTheTurnsThatItsModeCounts) {
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="1" Type="DMT_CLEAR"/>
        <Row ID="2" Type="DMT_COUNT_TURN" TypeValue="10"/>)");
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" BossTurnLimit="30"/>)");
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(<Row ID="5" LimitTurnCount="4"/>)");
    // The raid 7301 lists mission 99, which has no record, and mission 1, which counts no turns,
    // before mission 2 gives the limit of 10.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7301" DungeonMode="DM_RAID_1" ClearMissionIDList="99,1,2"/>
        <Row ID="7302" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/><Row ID="7303" DungeonMode="DM_WORLD_BOSS"/>)");
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_SelectBoss->m_GradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    // In free play the turns already used come off the grade's limit: 30 less 5 leaves the 25
    // expected for dungeon 7302.
    raid->IsFreePlay = true;
    raid->FreePlayTurnCount = 5;
    CPlayer::Guild().m_RaidInfo = raid;
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(5);

    // 7301 goes on after 50 turns against a limit of 10. 7302 ends exactly on user turn 25, not on
    // 24. 7303 ignores 9 user turns with the boss at 3, and ends when the boss reaches its fourth
    // turn even with no user turns.
    const struct {
        int dungeon, limit, userTurns, bossTurns;
        bool over;
    } cases[] = {{7301, 10, 50, 0, false},
                 {7302, 25, 24, 0, false},
                 {7302, 25, 25, 0, true},
                 {7303, 4, 9, 3, false},
                 {7303, 4, 0, 4, true}};
    for (const auto& c : cases) {
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        scene->SetTurnLimitCount(*scene->DungeonTemplet);
        scene->m_nUserTurnCount = c.userTurns;
        scene->m_nBossTurnCount = c.bossTurns;
        EXPECT_EQ(scene->TurnLimitCount, c.limit) << c.dungeon;
        EXPECT_EQ(scene->IsTurnOver(), c.over) << c.dungeon << " after " << c.userTurns << "/" << c.bossTurns;
    }
    CPlayer::Guild().m_RaidInfo = nullptr;
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = nullptr;
}

// A side's health counts its fallen by the health held for them; the remains report gives each place its share in
// thousandths of a per cent, and an empty place nought.
TEST_F(DungeonSceneTest, TheSidesHealthCountsItsFallenAndTheRemainsReportGivesEachPlaceItsShare) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="303" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    UseDungeon(9, R"(<Row ID="9" DungeonMode="DM_NORMAL"/>)");
    // The last argument of Initialize sets the starting share of hit points, so 0.5 of 1000 starts
    // the unit at 500.
    const auto unit = [&](int64_t uid, float hpRate) {
        const Handle<CCharacterBattle> battle = Spawn<CCharacterBattle>();
        battle->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 303});
        battle->Initialize(battle->CharacterData, TEAM_TYPE::USER, 1, true, hpRate);
        scene->m_UserTeam.Add(battle.Get());
        return battle;
    };
    unit(1, 1);
    const auto half = unit(2, 0.5f);
    const auto fallen = unit(3, 1);
    ASSERT_EQ(half->HP(), 500);
    EXPECT_FLOAT_EQ(scene->GetTeamHpRate(TEAM_TYPE::USER), 2500.0f / 3000.0f);

    // The unit leaves at full health, so the removal alone takes its 1000 out of the sum. Its
    // maximum stays in the divisor: 2500 of 3000 becomes 1500 of 3000, not 1500 of 2000.
    scene->m_UserTeam.Remove(fallen.Get());
    EXPECT_FLOAT_EQ(scene->GetTeamHpRate(TEAM_TYPE::USER), 1500.0f / 3000.0f);
    EXPECT_EQ(scene->GetPveRemainsMemberHpRateList(), (std::vector{100000, 50000, 0}));
}

// The gold and experience dungeons count only plain monsters among the fallen, and the gold ones' hidden monsters by
// the constant's list; the enemies of the first battles are summed from their own counts.
TEST_F(DungeonSceneTest, TheDungeonCountersCountPlainMonstersAndTheListedHiddenOnes) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="501" Type="CT_MONSTER"/> <Row ID="502" Type="CT_MONSTER"/>
        <Row ID="503" Type="CT_NAMED_MONSTER"/> <Row ID="504" Type="CT_BOSS_MONSTER"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="GOLD_DUNGEON_HIDDEN_MONSTER" ValueString="502,504"/>
        <Row ID="EXP_DUNGEON_HIDDEN_MONSTER" ValueString="501,503"/>)");
    // The two entries of 501 and the one of 502 make 3. Repeats count each time, while the named
    // monster 503, the boss 504 and the unknown 999 do not count.
    EXPECT_EQ(CDungeonScene::GetKilledMonsterCount({501, 502, 503, 504, 999, 501}), 3);
    // The lists decide this regardless of type: 504 is a boss and 503 a named monster, yet each is
    // hidden in the dungeon kind whose list names it, and only there.
    EXPECT_TRUE(CDungeonScene::IsPveGoldHiddenMonster(504));
    EXPECT_FALSE(CDungeonScene::IsPveGoldHiddenMonster(501));
    EXPECT_TRUE(CDungeonScene::IsPveExpHiddenMonster(503));
    EXPECT_FALSE(CDungeonScene::IsPveExpHiddenMonster(502));

    // Two battles sum to 3 + 4 = 7 and three to 12. Asking for five also gives 12, because the sum
    // stops at the end of the list.
    scene->BattleSpwanCountList = {3, 4, 5};
    for (const auto& [battles, count] : {std::pair{0, 0}, {2, 7}, {3, 12}, {5, 12}})
        EXPECT_EQ(scene->GetSpwanEnemyCount(battles), count) << battles;
}

TEST_F(DungeonSceneTest, EachTurnPenaltyCutsHealingHarderButNeverBeyondAll) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="PVP_ATK_PENALTY_LOOP_TURN" ValueString="5"/>
        <Row ID="PVP_ATK_PENALTY_DMG_ADD_RATE" ValueString="50"/> <Row ID="PVP_HEAL_PENALTY_REDUCE_RATE" ValueString="400"/>
        <Row ID="PVP_HEAL_PENALTY_REDUCE_ADD_RATE" ValueString="350"/>)");
    // The penalty is due at turn 10 and the player stands at turn 12; each update moves the due
    // turn on by the loop of 5, so four updates reach 30.
    scene->PvpPenaltyTurnCount = 10;
    scene->m_nUserTurnCount = 12;
    std::vector<int> rates;
    for (int i = 0; i < 4; ++i) {
        scene->UpdatePvpTurnPenalty();
        rates.push_back(scene->PvpHealReduceRate);
    }
    // The first penalty sets 400 and each later one adds 350: 400, 750, then 1100 held at 1000,
    // the whole of the healing.
    EXPECT_EQ(rates, (std::vector{400, 750, 1000, 1000}));
    EXPECT_EQ(scene->PvpPenaltyTurnCount, 30);
    // The next penalty is due at turn 30 and the count stands at 12, which leaves 18.
    EXPECT_EQ(scene->PvpPenaltyMaxTurnCount, 18);  // the turns left until the next penalty
}

TEST_F(DungeonSceneTest, RuinIslandExplorersOfTheCounterElementStackTheirBuffAndTheWeatherBuffsEachSide) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="301" Element="CET_WATER" BasicStar="3"/>
        <Row ID="302" Element="CET_FIRE" BasicStar="3"/><Row ID="303"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    // A pattern for fmt::format with the row's ID, the buff's name and its level; the rest is the
    // same for all the buffs in this test.
    constexpr auto buff = R"(<Row ID="{0}" BuffID="{1}" Level="{2}" Type="BT_NONE" TargetType="ME" CreateRate="1000"
        IsTypeOverlap="true" BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="99" BuffRemoveType="ON_TURN_END"/>)";
    LoadRows(TEMPLET_TYPE::BuffTemplet, fmt::format(buff, 1, "team_guard", 1) + fmt::format(buff, 2, "team_guard", 2) +
                                            fmt::format(buff, 3, "team_guard", 3) +
                                            fmt::format(buff, 4, "rain_user", 1) +
                                            fmt::format(buff, 5, "rain_enemy", 1));
    // The island's grade 4 leads through this row to stage group 3, and the weather record is
    // found by that group together with its type.
    LoadRows(TEMPLET_TYPE::ExplorationTemplet, R"(<Row ID="4" ExplorationStageGroupID="3"/>)");
    LoadRows(TEMPLET_TYPE::ExplorationWeatherTemplet,
             R"(<Row ID="1" WeatherType="WT_TORNADO" ExplorationStageGroupID="3"
        OptionID1List="rain_user" OptionID2List="rain_enemy" Create_Priority="TEAM" Element="CET_WATER"/>)");
    auto& inventory = CPlayer::CharacterInventory();
    const auto water = inventory.CreateCharacter(CharacterSetup{.UID = 11, .ID = 301});
    inventory.CreateCharacter(CharacterSetup{.UID = 12, .ID = 301});
    inventory.CreateCharacter(CharacterSetup{.UID = 13, .ID = 302});
    // Loaded only after the characters exist, because the star that the rows ask for is read from
    // one of them. Both rows name team_guard, so the element alone decides which explorers add to
    // it.
    LoadRows(TEMPLET_TYPE::ExplorationTeamTemplet,
             fmt::format(R"(<Row ID="1" ExplorationTeamElement="CET_WATER" ExplorationTeamBaseStar="3"
                 ExplorationTeamStar="{0}" OptionID1List="team_guard"/>
                 <Row ID="2" ExplorationTeamElement="CET_FIRE" ExplorationTeamBaseStar="3"
                 ExplorationTeamStar="{0}" OptionID1List="team_guard"/>)",
                         int(water->Star())));
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    island->m_CurGrade = 4;
    island->m_CurWeatherType = CEnums::EXPLORATION_WEATHER_TYPE::WT_TORNADO;
    // Two explorers counter the weather; the third is of another element.
    island->m_ExplorationCharUIDList = {11, 12, 13};
    UseDungeon(9, R"(<Row ID="9" DungeonMode="DM_EXPLORATION_NORMAL"/>)");

    const auto unit = [&](int64_t uid, TEAM_TYPE team) {
        const Handle<CCharacterBattle> battle = Spawn<CCharacterBattle>();
        battle->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 303});
        battle->Initialize(battle->CharacterData, team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(battle.Get());
        return battle;
    };
    const auto user = unit(1, TEAM_TYPE::USER);
    const auto enemy = unit(2, TEAM_TYPE::ENEMY);
    scene->CreateDungeonSceneBuff(user.Get());
    scene->CreateDungeonSceneBuff(enemy.Get());
    EXPECT_TRUE(user->FindBuff("rain_user"));
    const auto guard = user->FindBuff("team_guard");
    ASSERT_TRUE(guard);
    // Two water explorers give level 2. A level 3 record is loaded too, so wrongly counting the
    // fire explorer would show as a 3 here.
    EXPECT_EQ(int(guard->Templet->Level), 2);
    EXPECT_TRUE(user->FindBuff("rain_user"));
    EXPECT_FALSE(user->FindBuff("rain_enemy"));
    EXPECT_TRUE(enemy->FindBuff("rain_enemy"));
    EXPECT_FALSE(enemy->FindBuff("team_guard"));

    // At the battle's end the player's units lose both; the enemies' go with their team.
    scene->RemoveRuinIslnadBuff(user.Get());
    scene->RemoveRuinIslnadBuff(enemy.Get());
    EXPECT_FALSE(user->FindBuff("team_guard"));
    EXPECT_FALSE(user->FindBuff("rain_user"));
    EXPECT_TRUE(enemy->FindBuff("rain_enemy"));

    // A weather of no known order gives the island's buffs to nobody.
    LoadRows(TEMPLET_TYPE::ExplorationWeatherTemplet,
             R"(<Row ID="2" WeatherType="WT_SUNNY" ExplorationStageGroupID="3" OptionID1List="rain_user"
        OptionID2List="rain_enemy" Create_Priority="3" Element="CET_WATER"/>)");
    island->m_CurWeatherType = CEnums::EXPLORATION_WEATHER_TYPE::WT_SUNNY;
    // A new unit is used because the first one has already had its buffs created and removed. The
    // same three explorers are still on the island, so only the weather's order can be what
    // withholds team_guard.
    const auto later = unit(3, TEAM_TYPE::USER);
    scene->CreateDungeonSceneBuff(later.Get());
    EXPECT_FALSE(later->FindBuff("rain_user"));
    EXPECT_FALSE(later->FindBuff("team_guard"));
    // The inventory and the explorers belong to the player and the island, not to this scene, so
    // they are emptied for later tests.
    inventory.RemoveAll();
    island->m_ExplorationCharUIDList.clear();
}

TEST_F(DungeonSceneTest, TheElementalTowerBuffsOnlyItsEnemiesAndOnlyOnItsDays) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="303"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="weak_day" Level="1" Type="BT_NONE" TargetType="ME"
        CreateRate="1000" BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="99"
        BuffRemoveType="ON_TURN_END"/>)");
    // The dungeon rows carry only the mode DM_TOWER_ELEMENT; these rows tie each dungeon to its
    // element through DungeonSubMode, and the buffs are configured by that sub-mode.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="1" DungeonMode="DM_TOWER_ELEMENT" DungeonSubMode="DSM_FIRE" DungeonID="9"/>
        <Row ID="2" DungeonMode="DM_TOWER_ELEMENT" DungeonSubMode="DSM_WATER" DungeonID="10"/>
        <Row ID="3" DungeonMode="DM_TOWER_ELEMENT" DungeonSubMode="DSM_EARTH" DungeonID="11"/>
        <Row ID="4" DungeonMode="DM_TOWER_ELEMENT" DungeonSubMode="DSM_LIGHT" DungeonID="12"/>)");
    // The fire tower weakens today, the earth tower every day but today; the water tower has no days, and the light
    // tower's "every day" names none of them.
    constexpr std::array<std::string_view, 7> names{"DOW_SUN", "DOW_MON", "DOW_TUE", "DOW_WED",
                                                    "DOW_THU", "DOW_FRI", "DOW_SAT"};
    // The converted day starts one higher than the array does, so 1 is taken off to get an index
    // from 0 for Sunday to 6 for Saturday.
    const int today = int(ToDayOfWeek(CPlayer::ServerTime_RealTime().DayOfWeek())) - 1;
    std::string others;
    // Joins the six other days with commas; on a Monday the text begins DOW_SUN,DOW_TUE. Building
    // it from the current day keeps the expected results the same on whichever day the test runs.
    for (int day = 0; day < 7; ++day)
        if (day != today) others += fmt::format("{}{}", others.empty() ? "" : ",", names[size_t(day)]);
    LoadRows(TEMPLET_TYPE::TowerElementalConfigTemplet,
             fmt::format(R"(<Row DungeonSubMode="DSM_FIRE" DayOfWeek="{}" BuffIDList="weak_day"/>
        <Row DungeonSubMode="DSM_EARTH" DayOfWeek="{}" BuffIDList="weak_day"/>
        <Row DungeonSubMode="DSM_WATER" DayOfWeek="" BuffIDList="weak_day"/>
        <Row DungeonSubMode="DSM_LIGHT" DayOfWeek="DOW_ALL" BuffIDList="weak_day"/>)",
                         names.at(size_t(today)), others));
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_TOWER_ELEMENT"/>
        <Row ID="10" DungeonMode="DM_TOWER_ELEMENT"/> <Row ID="11" DungeonMode="DM_TOWER_ELEMENT"/>
        <Row ID="12" DungeonMode="DM_TOWER_ELEMENT"/>)");

    // The unit joins neither team list here; the side passed to Initialize is enough for the scene
    // to tell enemies from the player's units.
    const auto unit = [&](int64_t uid, TEAM_TYPE team) {
        const Handle<CCharacterBattle> battle = Spawn<CCharacterBattle>();
        battle->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 303});
        battle->Initialize(battle->CharacterData, team, 1, true);
        return battle;
    };
    struct Case {
        int dungeon;
        TEAM_TYPE team;
        bool buffed;
    };
    int64_t uid = 0;
    // Dungeon 9 buffs the enemy because today is its day, but never the player's unit. The enemies
    // of 10, 11 and 12 stay without the buff for three different reasons: no day, the wrong days,
    // and a name that matches no single day.
    for (const Case test :
         {Case{9, TEAM_TYPE::ENEMY, true}, Case{9, TEAM_TYPE::USER, false}, Case{10, TEAM_TYPE::ENEMY, false},
          Case{11, TEAM_TYPE::ENEMY, false}, Case{12, TEAM_TYPE::ENEMY, false}}) {
        SCOPED_TRACE(test.dungeon);
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(test.dungeon);
        const auto battle = unit(++uid, test.team);
        scene->CreateDungeonSceneBuff(battle.Get());
        EXPECT_EQ(bool(battle->FindBuff("weak_day")), test.buffed);
    }
}

// Trust buffs belong to the player's own battles: none in the arena, the real-time battle or the monad gate. A fused
// hero takes the rewards of its fusion, or its own where the fusion has none.
TEST_F(DungeonSceneTest, TrustBuffsStayOutOfThePlayerVersusPlayerModesAndFollowAFusion) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101"/> <Row ID="102"/> <Row ID="103"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Defaults Level="1" Type="BT_NONE" TargetType="ME" CreateRate="1000"
        BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="2" BuffRemoveType="ON_TURN_END"/>
        <Row ID="1" BuffID="trust_own"/> <Row ID="2" BuffID="trust_fused"/>)");
    // A reward names a trust buff record by number, and that record names the buff: character 101
    // leads to 5 and so to trust_own, 102 to 6 and so to trust_fused.
    LoadRows(TEMPLET_TYPE::TrustBuffTemplet, R"(<Row ID="5" BuffID="trust_own"/> <Row ID="6" BuffID="trust_fused"/>)");
    LoadRows(TEMPLET_TYPE::TrustRewardTemplet, R"(<Row ID="1" CharacterID="101" TrustLevel="0" RewardBuffID="5"/>
        <Row ID="2" CharacterID="102" TrustLevel="0" RewardBuffID="6"/>)");
    struct Case {
        const char* dungeon;
        int fusion;        // the character fused into, 103 having no rewards
        const char* buff;  // null for none
    };
    int64_t uid = 0;
    for (const Case& c :
         {Case{R"(DungeonMode="DM_NORMAL")", 0, "trust_own"}, Case{R"(DungeonMode="DM_NORMAL")", 102, "trust_fused"},
          Case{R"(DungeonMode="DM_NORMAL")", 103, "trust_own"}, Case{R"(DungeonPlayMode="DPM_PVP")", 0, nullptr},
          Case{R"(DungeonMode="DM_PVP_REALTIME")", 0, nullptr},
          Case{R"(DungeonMode="DM_MONAD_BATTLE_1")", 0, nullptr}}) {
        SCOPED_TRACE(std::string(c.dungeon) + " fused into " + std::to_string(c.fusion));
        // The same number serves as the dungeon's ID and the hero's UID, so no case meets the
        // record or the hero of an earlier one.
        ++uid;
        UseDungeon(int(uid), fmt::format(R"(<Row ID="{}" {}/>)", uid, c.dungeon));
        const Shared<CCharacterData> hero = CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = uid, .ID = 101, .FusionCharID = c.fusion, .FusionLevel = c.fusion != 0 ? 1 : 0});
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->Initialize(hero, TEAM_TYPE::USER, 1, true);
        scene->CreateTrustBuff(unit.Get());
        // Both buffs are checked in each case, so a fused hero that got its own rewards as well
        // would fail. c.buff is tested first because a string_view must not be built from a null
        // pointer.
        for (const char* buff : {"trust_own", "trust_fused"})
            EXPECT_EQ(bool(unit->FindBuff(buff)), c.buff && std::string_view(c.buff) == buff) << buff;
    }
    CPlayer::CharacterInventory().RemoveAll();
}

// The daily gift's buffs come from the first emotion record of the character, and only outside the arenas.
TEST_F(DungeonSceneTest, ADailyGiftCharacterBringsItsFirstEmotionRecordsBuffsOutsideTheArenas) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101"/> <Row ID="102"/>)");
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Defaults Level="1" Type="BT_NONE" TargetType="ME"/>
        <Row ID="1" BuffID="gift"/> <Row ID="2" BuffID="other"/> <Row ID="3" BuffID="second_record"/>)");
    LoadRows(TEMPLET_TYPE::EmotionConnectTemplet, R"(<Row ID="1" CharacterID="101" BuffIDList="gift,unknown,other"/>
        <Row ID="2" CharacterID="101" BuffIDList="second_record"/> <Row ID="3" CharacterID="102" BuffIDList="other"/>)");
    // Lists the buff names in the order they were stored, so the comparisons below check the order
    // too.
    const auto given = [](const CCharacterData& hero) {
        std::vector<std::string> ids;
        for (const auto buff : hero.SkillManager().m_DailyGiftBuffTempletList) ids.push_back(buff->BuffID);
        return ids;
    };
    const Shared<CCharacterData> gift =
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = 101});
    const Shared<CCharacterData> plain =
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 2, .ID = 101});
    CPlayer::CharacterInventory().AddDailyGiftCharacterUID(1);
    ExpectError("Buff Templet not Found!! ID[unknown]");  // a buff without a record is left out

    UseDungeon(1, R"(<Row ID="1" DungeonMode="DM_NORMAL"/>)");
    // The second argument names the character whose emotion records are used, and 0 means the
    // hero's own. For 101 that is the first record only, so second_record never appears.
    gift->SkillManager().SetDailyGiftBuffTempletList(*gift, 0);
    EXPECT_EQ(given(*gift), (std::vector<std::string>{"gift", "other"}));
    gift->SkillManager().SetDailyGiftBuffTempletList(*gift, 102);
    EXPECT_EQ(given(*gift), (std::vector<std::string>{"other"})) << "the source character's records";
    // The same character under another UID gets nothing, since the gift was registered for UID 1.
    plain->SkillManager().SetDailyGiftBuffTempletList(*plain, 0);
    EXPECT_TRUE(given(*plain).empty());

    for (const char* arena :
         {R"(<Row ID="2" DungeonPlayMode="DPM_PVP"/>)", R"(<Row ID="2" DungeonMode="DM_PVP_REALTIME"/>)"}) {
        SCOPED_TRACE(arena);
        UseDungeon(2, arena);
        gift->SkillManager().SetDailyGiftBuffTempletList(*gift, 0);
        // The list still held an entry from the normal dungeon, or was just emptied by the first
        // arena, so the call must clear it and not simply skip adding.
        EXPECT_TRUE(given(*gift).empty());
    }
}

TEST_F(DungeonSceneTest, TheAdventureLicenceAwakeningAppliesOnlyInItsOwnBattles) {
    UseDungeon(21, R"(<Row ID="21" DungeonMode="DM_ADVENTURE_CHALLENGE"/> <Row ID="22" DungeonMode="DM_NORMAL"/>)");
    EXPECT_TRUE(CDungeonScene::IsApplyAwakeningNodeAdventureLicense());
    // Only the scene's record changes, and the answer follows at once, so nothing about the first
    // dungeon is kept.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(22);
    EXPECT_FALSE(CDungeonScene::IsApplyAwakeningNodeAdventureLicense());
}

namespace {

/// A battle whose music files are the default tracks and a few of its own: short intros, long main tracks.
class BattleMusicTest : public DungeonSceneTest {
protected:
    // Intros last 0.3 seconds and main tracks 5, so the 0.6 seconds that Heard waits lie past an
    // intro and well inside a main track.
    BattleMusicTest() {
        for (const char* intro : {"Battle_01_Intro", "Battle_Tower_intro", "Boss_Season_01_intro", "Boss_Raid_01_intro",
                                  "Boss_Normal_01_intro", "Boss_Area_01_intro", "Intro"})
            Content.PutSound(fmt::format("sound/bgm/{}.wav", intro), 0.3);
        for (const char* main : {"Battle_01", "Battle_Tower", "Boss_Area_01", "Boss_Raid_01", "Boss_Normal_01", "Main"})
            Content.PutSound(fmt::format("sound/bgm/{}.wav", main), 5);
        Content.Install();
    }

    /// The track that plays at once, and the one that plays after a longer while than an intro lasts.
    std::pair<std::string, std::string> Heard() {
        // The name is copied before time passes; the source is asked for again afterwards because
        // another track may be playing by then.
        std::string first = Sound->GetCurrentBGMSource()->Clip().Name();
        StepSeconds(0.6);
        return {std::move(first), Sound->GetCurrentBGMSource()->Clip().Name()};
    }

    ScratchContent Content;
    Handle<CSoundManager> Sound = CSoundManager::Instance();
};

}  // namespace

TEST_F(BattleMusicTest, ABattlePlaysItsOwnTracksOrTheDefaultsOfItsModeAndOfItsBoss) {
    using enum CHARACTER_TYPE;
    using Tracks = std::pair<std::string, std::string>;
    struct Case {
        // The attributes of the dungeon row. In BGM the first two names are the intro and main
        // track of the battle; where four are given, the fourth is the boss's main track.
        const char* row;
        std::optional<CHARACTER_TYPE> boss;  // none for the battle music with its intro
        Tracks heard;
    };
    // In a raid the area boss gets the raid tracks, so the mode goes before the boss's type. The
    // season boss has an intro of its own but goes on with the area boss's main track. With four
    // names in BGM, a boss plays the fourth and a named monster returns to the second.
    const Case cases[] = {
        {R"(DungeonMode="DM_TOWER")", std::nullopt, {"Battle_Tower_intro", "Battle_Tower"}},
        {R"(DungeonMode="DM_NORMAL")", std::nullopt, {"Battle_01_Intro", "Battle_01"}},
        {R"(DungeonMode="DM_NORMAL" BGM="Intro,Main")", std::nullopt, {"Intro", "Main"}},
        {R"(DungeonMode="DM_NORMAL")", CT_SEASON_BOSS_MONSTER, {"Boss_Season_01_intro", "Boss_Area_01"}},
        {R"(DungeonMode="DM_RAID_1")", CT_AREA_BOSS_MONSTER, {"Boss_Raid_01_intro", "Boss_Raid_01"}},
        {R"(DungeonMode="DM_NORMAL")", CT_AREA_BOSS_MONSTER, {"Boss_Area_01_intro", "Boss_Area_01"}},
        {R"(DungeonMode="DM_NORMAL")", CT_BOSS_MONSTER, {"Boss_Normal_01_intro", "Boss_Normal_01"}},
        // A named monster of a dungeon with a boss track of its own plays the battle music again, without its intro.
        {R"(DungeonMode="DM_NORMAL" BGM="Intro,Main,Intro,Boss_Raid_01")", CT_NAMED_MONSTER, {"Main", "Main"}},
        {R"(DungeonMode="DM_NORMAL" BGM="Intro,Battle_01,Intro,Boss_Raid_01")",
         CT_BOSS_MONSTER,
         {"Intro", "Boss_Raid_01"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.row);
        // Each case loads ID 9100 again with other attributes, so the scene has to take the record
        // anew before any music starts.
        UseDungeon(9100, fmt::format(R"(<Row ID="9100" {}/>)", test.row));
        if (test.boss)
            scene->PlayDungeonBossBGM(*test.boss);
        else
            scene->PlayDungeonBGM(true);
        EXPECT_EQ(Heard(), test.heard);
    }
}
