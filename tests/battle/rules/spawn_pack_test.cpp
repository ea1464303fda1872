/*
 * Builds spawn packs from one shared spawn row, once per battle mode, and checks which level,
 * attack bonus, HP and skills each slot's character ends up with. A pack is initialised for a
 * mode, its slots are then asked for character data with a UID and a dungeon, and the concrete
 * slot type decides whether the spawn row, the dungeon or the mode's own row wins. The later tests
 * follow the kills: the battle manager compares them with the spawned total and lists the
 * positions of each wave. Manager and player state is shared and written directly, so each test
 * sets what it reads.
 */
#include "battle/rules/spawn_pack.h"
#include "battle/rules/skill_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/guild/guild_raid_info.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/monster_data.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"

namespace {

class SpawnPackTest : public TableTest {
protected:
    SpawnPackTest() {
        // Minimum and maximum are equal so that a stat does not move with the level: 101 has a
        // base attack of 100 at level 10 and at level 99 alike. Any other attack in these tests
        // therefore comes from a bonus. 102 is the one boss, which the raid and boss modes pick
        // out by its type.
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Atk_Min="100" Atk_Max="100"/>
            <Row ID="102" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000" Skill_1="20"/>)");
        // A skill needs this row and a level row pointing back to it through SkillID; Skill_1 of
        // character 102 names it. The tests on the boss's skills depend on the whole chain.
        LoadRows(TEMPLET_TYPE::MonsterSkillTemplet, R"(<Row ID="20" SkillType="SKT_FIRST"/>)");
        LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="20" SkillLevel="1"/>)");
        // Only entries 1 and 3 have a character. Entry 0 has a level but no ID, so the row also
        // shows that a level alone does not fill a slot.
        LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(<Row ID="5" ID1="101" ID3="102" Offset1="1.5, -2" Scale1="1.2"
            Level0="9" Level1="10" Level3="30" BattleFormationType="BFT_BACK" HPLineCount="3"/>)");
        // The rate is per mille, so a base attack of 100 becomes 150 wherever the dungeon's bonus
        // applies. The level 60 differs from every level in the spawn row, which shows whose level
        // a mode took.
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" RecommandLevel="60" SpawnAdvantageRate_Atk="500"/>)");
    }

    // Dereferenced without a check: row 5 must have been loaded by the constructor. Being static,
    // it can also be called from the lambdas without captures further down.
    static const CDungeonSpawnTemplet& SpawnRow() { return *StageTables::Instance().GetDungeonSpawnTemplet(5); }
    static Row<CDungeonTemplet> Dungeon() { return StageTables::Instance().GetDungeonTemplet(1); }
};

}  // namespace

TEST_F(SpawnPackTest, ARowMakesOneSlotPerEntryAndCountsOnlyTheFilledOnes) {
    CSpawnPack pack;
    // Entries without a character still get a slot, so slot indexes match the row's columns: four
    // slots, of which two are counted.
    pack.Initialize(SpawnRow());
    ASSERT_EQ(pack.m_SpawnDataList.size(), 4u);
    EXPECT_EQ(pack.GetSpwanCount(), 2);
    EXPECT_EQ(pack.SpawnID(), 5);
    EXPECT_EQ(pack.m_BattleFormationType, BATTLE_FORMATION_TYPE::BFT_BACK);
    EXPECT_EQ(pack.m_nHPLineCount, 3);

    CSpawnData& slot = *pack.m_SpawnDataList[1];
    EXPECT_EQ(slot.m_ID, 101);
    EXPECT_EQ(slot.m_Offset, Vec2(1.5f, -2));
    EXPECT_EQ(slot.m_Scale, 1.2f);
    EXPECT_EQ(slot.m_Level, 10);
    EXPECT_EQ(slot.m_OriginIndex, 1);

    // The UID is the caller's and the level is the slot's 10, not the dungeon's 60; from the
    // dungeon comes only the attack bonus, 100 x 1.5 = 150.
    const Shared<CCharacterData> data = slot.GetCharacterData(100000000001, Dungeon());
    EXPECT_EQ(data->UID, 100000000001);
    EXPECT_EQ(data->Level(), 10);
    EXPECT_EQ(data->Atk(), 150);  // the dungeon's attack advantage of 500 per mille

    // The pack's enemies add to the battle's spawned total.
    CBattleManager::Instance()->TotalSpwanEnemyCount = 1;
    // The count is added and not assigned: 1 already spawned plus the 2 filled slots gives 3.
    // Calling it twice for the same pack would count its enemies twice.
    pack.CheckSpawnData();
    EXPECT_EQ(CBattleManager::Instance()->TotalSpwanEnemyCount, 3);

    // A released slot stays in the list with ID 0 and level 1. The pack's count drops from 2 to 1
    // because it follows the slots as they are now, not as they were at initialisation.
    slot.Release();
    EXPECT_EQ(slot.m_ID, 0);
    EXPECT_EQ(slot.m_Level, 1);
    EXPECT_EQ(slot.m_Offset, Vec2(0));
    EXPECT_EQ(pack.GetSpwanCount(), 1);
}

TEST_F(SpawnPackTest, TheModesChooseTheLevelOfTheirSlots) {
    CSpawnPack pack;
    // Every slot takes the dungeon's recommended level, the empty ones too, and the row's levels
    // 9, 10 and 30 are ignored.
    pack.InitializeTowerVeryHard(*Dungeon(), SpawnRow());
    for (const auto& slot : pack.m_SpawnDataList) EXPECT_EQ(slot->m_Level, 60);

    // The same pack is initialised again for each mode, which replaces its slots. A reference to a
    // slot must be fetched again after such a call.
    pack.InitializeSkillDungeon(SpawnRow());
    EXPECT_EQ(pack.m_SpawnDataList[3]->m_Level, 1);
    // The slot itself says level 1, yet the character comes out at level 99: the target's level is
    // fixed when its data is made. The dungeon's 500 per mille is left out, so the attack stays at
    // 100.
    const Shared<CCharacterData> target = pack.m_SpawnDataList[1]->GetCharacterData(7, Dungeon());
    EXPECT_TRUE(dynamic_cast<CSkillDungeonMonsterData*>(target.Get()));
    EXPECT_EQ(target->Level(), 99);
    EXPECT_EQ(target->Atk(), 100) << "the dungeon's bonuses are not the target's";
    // Slot 3 is used here because its character, 102, is the one with a skill. The UID passed in
    // is found in SourceUID.
    const Shared<CCharacterData> armed = pack.m_SpawnDataList[3]->GetCharacterData(9, Dungeon());
    EXPECT_EQ(armed->SourceUID, 9);
    EXPECT_EQ(armed->SkillManager().GetSkillList().size(), 1u) << "a practice target keeps its skills";
    EXPECT_EQ(armed->Speed(), 0);

    pack.InitializeStory(SpawnRow());
    // The cast is unchecked and holds only because InitializeStory fills the pack with this slot
    // type. After another initialisation it would be wrong.
    auto& story = static_cast<CStoryTeamSpwanData&>(*pack.m_SpawnDataList[1]);
    EXPECT_EQ(story.m_SkillLevel->size(), 23u);
    EXPECT_EQ(story.m_SkillLevel->front(), 5);
    // An empty slot has a skill level list without entries, not a null one, so it can be
    // dereferenced. Only after Release is the pointer itself null.
    EXPECT_TRUE(static_cast<CStoryTeamSpwanData&>(*pack.m_SpawnDataList[0]).m_SkillLevel->empty());
    EXPECT_EQ(story.GetCharacterData(8, Dungeon())->Atk(), 100);  // no advantage in a story
    story.Release();
    EXPECT_FALSE(story.m_SkillLevel);

    // The same columns given one by one.
    pack.InitializeStory(
        CSpawnPack::SpawnColumns{.SpawnID = 6, .IDs = {0, 101, 0, 0}, .Levels = {1, 12, 1, 1}, .HPLineCount = 2});
    EXPECT_EQ(pack.SpawnID(), 6);
    EXPECT_EQ(pack.m_nHPLineCount, 2);
    EXPECT_EQ(pack.GetSpwanCount(), 1);
    EXPECT_EQ(pack.m_SpawnDataList[1]->m_Level, 12);
    EXPECT_EQ(static_cast<CStoryTeamSpwanData&>(*pack.m_SpawnDataList[1]).m_SkillLevel->size(), 23u);
}

// Checks that the boss's HP comes from the raid's info and not from the 1000 of its character row,
// and that grades past the highest raise it: a base of 1,000,000 with an OverGrade of 3 becomes
// 1,300,000.
TEST_F(SpawnPackTest, AGuildRaidBossPastTheHighestGradeGrows) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="GUILD_RAID_AFTER_10_BOSS_STAT" ValueString="100,20,30"/>)");
    CGuildRaidBossInfo boss;
    boss.BaseHP = 1'000'000;
    boss.OverGrade = 3;
    CSpawnPack pack;
    pack.InitializeGuildRaid(SpawnRow(), boss);
    // The slot keeps the unraised base; the growth is applied only when the character data is
    // made. Slot 1 holds an ordinary monster, so its boss HP stays 0.
    auto& raid = static_cast<CGuildRaidSpawnData&>(*pack.m_SpawnDataList[3]);
    EXPECT_EQ(raid.m_nBossMaxHP, 1'000'000);
    EXPECT_EQ(static_cast<CGuildRaidSpawnData&>(*pack.m_SpawnDataList[1]).m_nBossMaxHP, 0);
    EXPECT_EQ(raid.GetCharacterData(9, Dungeon())->MaxHP(), 1'300'000);
}

TEST_F(SpawnPackTest, AWorldBossIsLevelledByItsGradeAndItsMinionsByTheDungeon) {
    // Two grades of the same league, so that the step has something to choose between.
    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet, R"(<Row ID="1" WorldBossLeagueID="4" BaseLevel="70"/>
        <Row ID="2" WorldBossLeagueID="4" BaseLevel="80"/>)");
    CSpawnPack pack;
    pack.InitializeWorldBoss(4, SpawnRow());
    auto& bossSlot = static_cast<CWorldBossSpawnData&>(*pack.m_SpawnDataList[3]);
    // The step counts from 0 within the league: 0 would be the grade of level 70, 1 is the grade
    // of level 80. It must be set before the character data is asked for. The slot's own level 30
    // plays no part.
    bossSlot.m_nLevelStep = 1;
    const Shared<CCharacterData> boss = bossSlot.GetCharacterData(3, Dungeon());
    EXPECT_TRUE(dynamic_cast<CCustomBossData*>(boss.Get()));
    EXPECT_EQ(boss->Level(), 80);
    EXPECT_EQ(boss->UID, 3);
    EXPECT_TRUE(boss->SkillManager().GetSkill(SKILL_TYPE::SKT_FIRST)) << "a boss without its skills only passes";

    // A minion is made as in an ordinary dungeon: level 10 from its slot and 100 x 1.5 = 150
    // attack from the dungeon's rate.
    const Shared<CCharacterData> minion = pack.m_SpawnDataList[1]->GetCharacterData(4, Dungeon());
    EXPECT_EQ(minion->Level(), 10);
    EXPECT_EQ(minion->Atk(), 150);
}

// The stage modes take the level and the rates of their own rows, whatever the spawn row and the dungeon say; the
// ruin island and the monad gate leave an empty slot without a character.
TEST_F(SpawnPackTest, TheStageModesLevelTheirSlotsByTheirOwnRows) {
    // The rates differ per mode so that each result points to one row: 1000 per mille makes 100
    // into 200, and 200 per mille makes it 120. The monad gate row has no rate, so 100 there
    // proves that the dungeon's 500 was not used.
    LoadRows(TEMPLET_TYPE::ExplorationStageTemplet,
             R"(<Row ID="11" ExplorationStageLevel="40" SpawnAdvantageRate_Atk="1000"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(<Row ID="12" MonadGateStageLevel="50"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="13" DungeonLevel="45" SpawnAdvantageRate_Atk="200"/>)");
    // The adventure licence mode gets its level and rate from the dungeon selected on the player,
    // not from an argument of the call. The selection must therefore be in place before that case
    // runs.
    CPlayer::AdventureLicense().m_SelectDungeonTemplet = ChallengeTables::Instance().GetAdventureDungeonTemplet(13);

    struct Case {
        const char* mode;
        // A plain function pointer is enough because the lambdas capture nothing: they use only
        // static helpers and table singletons.
        void (*initialize)(CSpawnPack&);
        int level, atk;
        bool emptySlotIsNull;
    };
    for (const Case& c : {
             Case{"ruin island", [](CSpawnPack& pack) { pack.InitializeRuinIslandNormaBattle(SpawnRow(), 11); }, 40,
                  200, true},
             Case{"monad gate",
                  [](CSpawnPack& pack) {
                      pack.InitializeMonadGate(SpawnRow(),
                                               MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(12));
                  },
                  50, 100, true},
             Case{"adventure licence",
                  [](CSpawnPack& pack) { pack.InitializeAdventureLicense(*Dungeon(), SpawnRow()); }, 45, 120, false},
         }) {
        SCOPED_TRACE(c.mode);
        // A new pack for each mode, so that no slot type or value is carried over from the case
        // before.
        CSpawnPack pack;
        c.initialize(pack);
        const Shared<CCharacterData> data = pack.m_SpawnDataList[1]->GetCharacterData(5, Dungeon());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Level(), c.level);
        EXPECT_EQ(data->Atk(), c.atk);
        // The adventure licence makes no promise about an empty slot here; the flag only limits
        // the null check to the two modes that have it.
        if (c.emptySlotIsNull) EXPECT_FALSE(pack.m_SpawnDataList[0]->GetCharacterData(6, Dungeon()));
    }
    // The selection is player state that outlives this test, so it is cleared for those that
    // follow.
    CPlayer::AdventureLicense().m_SelectDungeonTemplet = nullptr;
}

TEST_F(SpawnPackTest, TheGoldRuleChangesOnlyTheLastBattleAndKeepsWhereEachKillStood) {
    CSpawnPack pack;
    pack.Initialize(SpawnRow());
    // The rule object exists only for modes that need one. A normal dungeon leaves it empty, so
    // callers must test it before use.
    pack.CheckDungeonMode(DUNGEON_MODE::DM_NORMAL, SpawnRow());
    EXPECT_FALSE(pack.m_IChangeSpawnPack);
    pack.CheckDungeonMode(DUNGEON_MODE::DM_GOLD, SpawnRow());
    ASSERT_TRUE(pack.m_IChangeSpawnPack);
    EXPECT_EQ(pack.SpawnID(), 5);

    // Outside the last battle nothing changes.
    pack.m_IChangeSpawnPack->CheckSpawnData(pack);
    EXPECT_EQ(pack.GetSpwanCount(), 2);

    // A second monster spawned in slot 0 was killed where the row had it.
    pack.m_SpawnDataList[0]->m_OriginIndex = 1;
    EXPECT_EQ(pack.m_IChangeSpawnPack->GetKillPos(pack, 0), 1);
    EXPECT_EQ(pack.m_IChangeSpawnPack->GetKillPos(pack, 3), 3);
}

TEST_F(SpawnPackTest, AllAreKilledOnceTheKillsReachTheSpawnedTotal) {
    CBattleManager& manager = *CBattleManager::Instance();
    // The total and the kills are set by hand, so the comparison is tested without a battle: 1
    // kill of 2 is not enough, 2 of 2 is.
    manager.TotalSpwanEnemyCount = 2;
    manager.m_KillEnemyList = {101};
    EXPECT_FALSE(manager.IsMonsterAllKill());
    manager.m_KillEnemyList.push_back(102);
    EXPECT_TRUE(manager.IsMonsterAllKill());
}

TEST_F(SpawnPackTest, EachWaveOpensItsOwnListOfKillPositions) {
    CBattleManager& manager = *CBattleManager::Instance();
    // Each call opens a new wave with its own empty list, numbered from 0, so after two calls the
    // current wave is 1.
    manager.StartKillCheck();
    manager.StartKillCheck();
    EXPECT_EQ(manager.SpawnIDList().size(), 2u);
    ASSERT_TRUE(manager.KillEnemyPos().Find(1));
    EXPECT_TRUE(manager.KillEnemyPos().Find(1)->empty());

    const Handle<CCharacterBattle> enemy = Spawn<CCharacterBattle>();
    enemy->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 100000000001, .ID = 101});
    manager.AddKillEnemy(enemy.Get());
    // The same unit is reported twice and listed twice: the kill list holds character IDs, not
    // UIDs, and does not drop duplicates. One kill must therefore be reported once, or the total
    // is reached too early.
    manager.AddKillEnemy(enemy.Get());
    EXPECT_EQ(manager.KillEnemyList(), (std::vector<int>{101, 101}));
}

// Each kill is listed, but a position of the wave is listed once however many enemies fell there: a second
// monster brought into a fallen one's slot adds no position.
TEST_F(SpawnPackTest, AWavesKillPositionsAreListedOnceEach) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
    position->m_SpawnPackList.push_back(MakeShared<CSpawnPack>());
    scene->m_BattlePositons.push_back(position);
    const auto enemy = [&](int64_t uid, int id) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->Initialize(unit->CharacterData, TEAM_TYPE::ENEMY, 1, true);
        return unit;
    };
    const Handle<CCharacterBattle> first = enemy(100000000001, 101), second = enemy(100000000002, 102),
                                   replacement = enemy(100000000003, 101);
    // The order of adding gives the slots: the first enemy stands in slot 0, the second in slot 1.
    scene->m_EnemyTeam.Add(first.Get());
    scene->m_EnemyTeam.Add(second.Get());

    CBattleManager& manager = *CBattleManager::Instance();
    manager.StartKillCheck();
    manager.StartKillCheck();
    manager.AddKillEnemy(first.Get());
    scene->m_EnemyTeam.Remove(first.Get());
    // The replacement takes slot 0, where the first enemy fell. The three kills happen at 0, 0 and
    // 1, which leaves the positions 0 and 1, while the kill list keeps all three IDs. Each unit is
    // reported while it still stands in its slot.
    scene->m_EnemyTeam.SetRevivedMember(0, replacement.Get());
    manager.AddKillEnemy(replacement.Get());
    manager.AddKillEnemy(second.Get());

    EXPECT_EQ(manager.KillEnemyList(), (std::vector<int>{101, 101, 102}));
    EXPECT_TRUE(manager.KillEnemyPos().Find(0)->empty()) << "the kills are the current wave's";
    EXPECT_EQ(*manager.KillEnemyPos().Find(1), (std::vector<uint8_t>{0, 1}));
}

TEST_F(SpawnPackTest, TheSingularityBuildsItsBossOnTheSeasonsGradeAndOtherMonstersAtTheirSlot) {
    // One grade only, so that step 0 finds a row and step 1 finds none. Its rate of 200 differs
    // from the dungeon's 500, which shows whose rate a monster received.
    LoadRows(TEMPLET_TYPE::SingularityGradeTemplet,
             R"(<Row ID="1" GroupID="1" SingularityID="7" BaseLevel="80" SpawnAdvantageRate_Atk="200"/>)");
    CSpawnPack pack;
    pack.InitializeSingularity(7, SpawnRow());
    const auto monster = pack.m_SpawnDataList[1]->GetCharacterData(11, Dungeon());
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->Level(), 10);
    EXPECT_EQ(monster->SpawnAdvantageRateAtk, 500);  // the dungeon's

    const auto boss = pack.m_SpawnDataList[3]->GetCharacterData(12, Dungeon());
    ASSERT_TRUE(dynamic_cast<CCustomBossData*>(boss.Get()));
    EXPECT_EQ(boss->Level(), 80);
    EXPECT_EQ(boss->SpawnAdvantageRateAtk, 200);  // the grade's
    EXPECT_TRUE(boss->SkillManager().GetSkill(SKILL_TYPE::SKT_FIRST));

    // The expected message is announced before the call that logs it. A step without a grade gives
    // no character at all, so callers must be ready for null.
    ExpectError("SingularityGradeTemplet is null. SingularityID : 7, LevelStep : 1");
    static_cast<CSingularitySpawnData&>(*pack.m_SpawnDataList[3]).m_nLevelStep = 1;
    EXPECT_FALSE(pack.m_SpawnDataList[3]->GetCharacterData(13, Dungeon()));
    // An empty slot is not skipped silently in this mode: it looks for character 0, logs an error
    // and returns null.
    ExpectError("CharacterTemplet is null. CharacterID : 0");
    EXPECT_FALSE(pack.m_SpawnDataList[0]->GetCharacterData(14, Dungeon()));
}

TEST_F(SpawnPackTest, AnOpponentsDeckBecomesAPackOfItsOwnCharactersWithTheirItems) {
    CCharacterDeck deck;
    auto member = MakeShared<CCharacterData>(CharacterSetup{.UID = 900, .ID = 101, .Level = 40});
    deck.UseCharacterDataList[1] = member;
    WSItemData mine, theirs;
    // One item belongs to the deck's member and one to a stranger. Only the one whose CharUID is
    // 900 may reach the slot.
    mine.CharUID = 900;
    theirs.CharUID = 901;
    deck.UseItemDataList = {mine, theirs};

    CSpawnPack pack;
    // The pack is filled from a row first, to show what InitializePvp replaces and what it leaves:
    // the spawn ID goes back to 0 and the slots follow the deck, but the HP line count of 3
    // remains.
    pack.Initialize(SpawnRow());
    pack.InitializePvp(deck, BATTLE_FORMATION_TYPE::BFT_SIDE);
    EXPECT_EQ(pack.SpawnID(), 0);
    EXPECT_EQ(pack.m_nHPLineCount, 3);  // left as it was
    ASSERT_EQ(pack.m_SpawnDataList.size(), deck.GetCharacterDataList().size());
    EXPECT_EQ(pack.GetSpwanCount(), 1);
    EXPECT_FALSE(pack.m_SpawnDataList[0]->GetCharacterData(1, Dungeon()));
    const auto& slot = static_cast<CPvpSpawnData&>(*pack.m_SpawnDataList[1]);
    EXPECT_EQ(slot.m_Level, 40);
    EXPECT_EQ(slot.m_ItemList.size(), 1u);
    // The slot hands out the deck's own object, not a new one, so the UID 2 passed in has no
    // effect and a change to the result would change the deck's member.
    EXPECT_EQ(pack.m_SpawnDataList[1]->GetCharacterData(2, Dungeon()), member);
}
