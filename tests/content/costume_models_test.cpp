#include "assets/content_test.h"
#include "data/characters/character_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CostumeModels : public ContentTest {};

/// A costume is worn as a figure of its own, which the preview, the lobby and the battles stand: a costume that used
/// the hero's own model would show the hero as before.
TEST_F(CostumeModels, EveryCostumeIsAFigureOfItsOwn) {
    std::set<int> models;
    for (const int hero : {2000001, 2000002, 2000003, 2000004, 2400039}) {
        const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(hero);
        ASSERT_TRUE(character) << hero;
        for (const Row<CCostumeTemplet> costume : CharacterTables::Instance().GetCharCostumeTempletList(hero)) {
            const int model = costume->GetModelNameID(hero);
            SCOPED_TRACE(costume->ID);
            EXPECT_NE(model, character->ModelID);
            EXPECT_TRUE(Resources->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, std::to_string(model))) << model;
            models.insert(model);
        }
    }
    EXPECT_EQ(models.size(), 10u);
}

}  // namespace
