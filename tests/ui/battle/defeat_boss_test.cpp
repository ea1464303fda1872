/*
 * Checks that SetBossSetting replaces the builder's character with the dungeon's boss, and leaves
 * it alone for a stage without one.
 */
#include "data/dungeons/dungeon_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "ui/display/display_character.h"
#include "ui/ui_test.h"

namespace {

constexpr int PlainStage = 100101;  // two soldiers
constexpr int BossStage = 100106;   // the area's boss in its last wave

using DefeatBossTest = UITest;

TEST_F(DefeatBossTest, TheBossOfADungeonIsItsFirstMonsterOfABossKindAndAStageWithoutOneChangesNothing) {
    const auto dungeon = [](int id) { return StageTables::Instance().GetDungeonTemplet(id); };
    Shared<CUIMonsterSlotData> boss;
    // Only the first match is kept. The comparison relies on the enum's order: CT_BOSS_MONSTER and
    // whatever follows it count as boss kinds.
    for (const auto& slot : CDungeonDataManager::Instance().GetDungeonMonsters(dungeon(BossStage), true))
        if (!boss && slot->Type >= CHARACTER_TYPE::CT_BOSS_MONSTER) boss = slot;
    ASSERT_TRUE(boss);

    // SetBossSetting comes last, so the boss's own level must win over the 3 set before it.
    const auto shown = CUIDisplayCharacterBuilder().SetLevel(3).SetBossSetting(dungeon(BossStage)).Build();
    EXPECT_EQ(shown->m_nTempletID, boss->MonsterId);
    EXPECT_EQ(shown->m_nLevel, boss->MonsterLevel);
    EXPECT_EQ(shown->m_eMonsterType, boss->Type);
    EXPECT_TRUE(shown->m_bBossFrame);

    // ID 7 and level 3 must come through unchanged, without the boss frame.
    const auto plain =
        CUIDisplayCharacterBuilder().SetTempletID(7).SetLevel(3).SetBossSetting(dungeon(PlainStage)).Build();
    EXPECT_EQ(plain->m_nTempletID, 7);
    EXPECT_EQ(plain->m_nLevel, 3);
    EXPECT_FALSE(plain->m_bBossFrame);
}

}  // namespace
