/*
 * Checks the monster row shown for a dungeon, built from its spawn groups. A dungeon names a group
 * per position, a group is made of several packs, and a pack lists monster IDs with levels. The
 * manager gathers these into slots, puts the boss and named monsters ahead of plain ones and can
 * drop repeats. For the tower it prefers a pack list set from the server, which lives in the
 * singleton manager and therefore has to be reset around a test.
 */
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

constexpr int Grunt = 801, Named = 802, Boss = 803, Veiled = 804;

/// Three monsters and a boss, in dungeons whose packs repeat them at other levels.
struct DungeonMonstersTest : TableTest {
    // Groups 1, 2 and 3 hold packs 11 and 12, pack 21 and pack 31. Group 77 of dungeon 502 has no
    // row, and neither has the hidden monster 999.
    DungeonMonstersTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
            <Row ID="801" Type="CT_MONSTER"/> <Row ID="802" Type="CT_NAMED_MONSTER"/>
            <Row ID="803" Type="CT_BOSS_MONSTER"/> <Row ID="804" Type="CT_MONSTER"/>)");
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="GOLD_DUNGEON_HIDDEN_MONSTER" ValueString="804,999"/>)");
        LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(
            <Row ID="11" GroupID="1" ID0="801" Level0="3" ID2="802" Level2="4"/>
            <Row ID="12" GroupID="1" ID0="801" Level0="5" ID1="804" Level1="5"/>
            <Row ID="21" GroupID="2" ID0="803" Level0="9" ID3="801" Level3="8"/>
            <Row ID="31" GroupID="3" ID0="801" Level0="6"/>)");
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="501" DungeonMode="DM_NORMAL" SpawnID_Pos0="1" SpawnID_Pos1="2"/>
            <Row ID="502" DungeonMode="DM_NORMAL" SpawnID_Pos0="3" SpawnID_Pos1="77"/>
            <Row ID="503" DungeonMode="DM_TOWER_VERY_HARD" RecommandLevel="40" SpawnID_Pos0="1"/>
            <Row ID="504" DungeonMode="DM_ZIVODO_DUNGEON" SpawnID_Pos0="3"/>)");
    }

    // Reduces slots to pairs of ID and level, so that a whole row can be compared in order.
    static std::vector<std::pair<int, int>> IdsAndLevels(const std::vector<Shared<CUIMonsterSlotData>>& row) {
        std::vector<std::pair<int, int>> out;
        for (const auto& slot : row) out.emplace_back(slot->MonsterId, slot->MonsterLevel);
        return out;
    }

    static Row<CDungeonTemplet> Dungeon(int id) { return StageTables::Instance().GetDungeonTemplet(id); }

    CDungeonDataManager& Manager() { return CDungeonDataManager::Instance(); }
};

TEST_F(DungeonMonstersTest, ABossOfTheLastWaveLeadsAndARepeatedMonsterKeepsItsFirstLevel) {
    const auto row = Manager().GetDungeonMonsters(Dungeon(501), true);
    // The plain monsters follow in the order they were found; the grunt keeps the level of its first pack.
    EXPECT_THAT(IdsAndLevels(row), ElementsAre(Pair(Boss, 9), Pair(Named, 4), Pair(Grunt, 3), Pair(Veiled, 5)));
    for (const auto& slot : row) {
        EXPECT_EQ(slot->DungeonID, 501);
        if (slot->MonsterId == Grunt) EXPECT_EQ(slot->MonsterLevel, 3);
        // The veiled monster is hidden because the game constant lists its ID, 804.
        EXPECT_EQ(slot->IsHidden, slot->MonsterId == Veiled);
        EXPECT_FALSE(slot->IsLevelQuestionMark);
    }

    std::vector<Shared<CUIMonsterSlotData>> all;
    // With both switches off, nothing is sorted or merged: the grunt appears at level 3 from pack
    // 11 and again at level 5 from pack 12.
    Manager().GetDungeonMonstersFromSpawnGroupID(501, 1, all, false, false);
    EXPECT_THAT(IdsAndLevels(all), ElementsAre(Pair(Grunt, 3), Pair(Named, 4), Pair(Grunt, 5), Pair(Veiled, 5)));
}

TEST_F(DungeonMonstersTest, MissingGroupsAndDungeonsAddNothing) {
    // Dungeon 502 names group 77 after group 3. The gap is logged, and the grunt of group 3 is
    // still listed.
    ExpectError("SpawnTemplet not Found!! [77]");
    ExpectError("SpawnTemplet not Found!! [9999]");
    EXPECT_THAT(IdsAndLevels(Manager().GetDungeonMonsters(Dungeon(502), true)), ElementsAre(Pair(Grunt, 6)));
    EXPECT_TRUE(Manager().GetDungeonMonsters(nullptr, true).empty());
    std::vector<Shared<CUIMonsterSlotData>> row;
    Manager().GetDungeonMonstersFromSpawnGroupID(9999, 1, row, true, true);
    Manager().GetDungeonMonstersFromSpawnID(Dungeon(501), 9999, row, true);
    EXPECT_TRUE(row.empty());
    EXPECT_TRUE(Manager().GetDungeonMonsters(Dungeon(504), true).front()->IsLevelQuestionMark);
}

// Dungeon 503 recommends level 40. Without a server list it shows its own group 1 at the pack's
// levels, so the named monster leads at 4.
TEST_F(DungeonMonstersTest, ATowerUsesTheServersPacksAtItsRecommendedLevelOrFallsBackToItsOwn) {
    Manager().PveTowerSpawnList.reset();
    EXPECT_THAT(IdsAndLevels(Manager().GetDungeonMonsters(Dungeon(503), true)).front(), Pair(Named, 4));

    OrderedMap<int, WSTowerSpawnData> spawns;
    // The server names packs by row ID, not by group: 21, then 31 and 11. Pack 12 is not among
    // them, so the veiled monster is missing from the result.
    spawns.emplace(503, WSTowerSpawnData{.DungeonID = 503, .SpawnList = {{{1, {21}}}, {{0, {31, 11}}}}});
    Manager().SetTowerSpawnList(std::move(spawns));
    const auto row = Manager().GetDungeonMonsters(Dungeon(503), true);
    Manager().PveTowerSpawnList.reset();
    // The levels 9, 4 and 8 written in the packs all give way to the recommended 40.
    EXPECT_THAT(IdsAndLevels(row), ElementsAre(Pair(Boss, 40), Pair(Named, 40), Pair(Grunt, 40)));
}

TEST_F(DungeonMonstersTest, SeveralDungeonsListAMonsterOncePerLevel) {
    ExpectError("SpawnTemplet not Found!! [77]");
    const auto row = Manager().GetMultipleDungeonMonsters({501, 502, 501}, true);
    int grunts = 0;
    for (const auto& slot : row) grunts += slot->MonsterId == Grunt;
    // Dungeon 501 gives boss, named, grunt and veiled, 502 adds the grunt at level 6, and the
    // second 501 adds nothing: five slots.
    EXPECT_EQ(row.size(), 5u);
    EXPECT_EQ(grunts, 2);  // at level 3 from the first dungeon and 6 from the second
    EXPECT_EQ(row.front()->MonsterId, Boss);
}

}  // namespace
