#include "assets/bundle_names.h"
#include "assets/content_test.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/modes/irregular_tables.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "ui/team/clear_deck_history.h"

#include <gmock/gmock.h>

namespace {

class BossPictures : public ContentTest {
protected:
    /// A screen that pictures a monster stands its model or shows its face; the art build makes both from its figure.
    void ExpectPictured(int characterID, const std::string& namedBy) {
        const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterID);
        ASSERT_TRUE(character) << namedBy << " names " << characterID;
        const std::string model = std::to_string(character->ModelID);
        EXPECT_TRUE(Resources->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, model)) << namedBy << ": model " << model;
        const std::string face = Format("FI_{0}", character->FaceIconID);
        EXPECT_TRUE(Resources->GetGameObject(RESOURCE_TYPE::RT_FACE_ICON, face)) << namedBy << ": face " << face;
    }
};

TEST_F(BossPictures, EveryMonsterHasItsModelAndFace) {
    const RowList<CCharacterTemplet> monsters = CharacterTables::Instance().GetCharacterTempletEditor().Where(
        [](const CCharacterTemplet& row) { return row.Type != CHARACTER_TYPE::CT_PC; });
    ASSERT_FALSE(monsters.empty());
    for (const Row<CCharacterTemplet> monster : monsters) ExpectPictured(monster->ID, "the monster table");
}

TEST_F(BossPictures, EveryBossThatAScreenStandsHasAModel) {
    for (const Row<CGuildRaidTemplet> raid : GuildTables::Instance().GetGuildRaidTemplets())
        ExpectPictured(raid->BossModelID, Format("guild raid {0}", raid->ID));
    for (const Row<CEventBossDungeonTemplet> boss : EventDungeonTables::Instance().GetEventBossDungeonTemplets())
        ExpectPictured(boss->BossID, Format("event boss {0}", boss->ID));
}

/// The chase's entry shows the bosses of its groups side by side; a shared model can't tell them apart.
TEST_F(BossPictures, EachChaseGroupHasABossModelOfItsOwn) {
    std::set<int> models;
    int groups = 0;
    for (int group = 1;
         const Row<CIrregularChaseTemplet> chase = IrregularTables::Instance().GetIrregularChaseTemplet(group, 1);
         ++group, ++groups) {
        const Row<CCharacterTemplet> boss = CharacterTables::Instance().GetCharacterTemplet(chase->BossID);
        ASSERT_TRUE(boss) << chase->BossID;
        EXPECT_TRUE(models.insert(boss->ModelID).second) << "group " << group << " shares model " << boss->ModelID;
    }
    EXPECT_GE(groups, 2);
}

/// The singularity's banners show each day's boss side by side with the others: each has a figure of its own.
TEST_F(BossPictures, EachSingularityBossHasAModelOfItsOwn) {
    std::set<int> models;
    for (int day = 1; day <= 5; ++day) {
        const auto group = ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(1, day);
        ASSERT_TRUE(group) << day;
        const auto boss = ClearDeckHistory::FindBoss(StageTables::Instance().GetDungeonTemplet(group->DungeonID));
        ASSERT_TRUE(boss) << group->DungeonID;
        ExpectPictured(boss->MonsterId, Format("singularity dungeon {0}", group->DungeonID));
        const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(boss->MonsterId);
        EXPECT_TRUE(models.insert(character->ModelID).second) << boss->MonsterId << " shares " << character->ModelID;
    }
}

/// The world boss and the chase boss stand before a picture of their own; a missing one leaves the stage bare.
TEST_F(BossPictures, TheWorldBossAndTheChaseHaveTheirBackdrops) {
    const Row<CWorldBossTemplet> boss = WorldBossTables::Instance().GetWorldBossTemplet(8100001);
    ASSERT_TRUE(boss);
    const std::string bundle = Format("{0}/{1}", BundleNames::Tex_Challenge, boss->BGName);
    EXPECT_TRUE(Resources->GetTexture(bundle, boss->BGName)) << boss->BGName;

    const Row<CIrregularChaseTemplet> chase = IrregularTables::Instance().GetIrregularChaseTemplet(1, 1);
    ASSERT_TRUE(chase);
    EXPECT_TRUE(Resources->GetTexture(BundleNames::Tex_Chase, chase->BGName)) << chase->BGName;
}

}  // namespace
