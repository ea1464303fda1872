#include "assets/content_test.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "engine/ui/sprite.h"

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

/// Item slots, rewards and the costume tab show a costume by its thumbnail, which is a picture of its figure; a name
/// that the art does not make leaves a neutral placeholder in the slot.
TEST_F(CostumeModels, EveryCostumeAndEveryHerosOwnClothesHaveAThumbnail) {
    const auto thumbnail = [&](const std::string& name) {
        const Shared<Sprite> sprite = Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_COSTUME, name, false);
        return sprite && !sprite->IsPlaceholder();
    };
    for (const int hero : {2000001, 2000002, 2000003, 2000004, 2400039}) {
        const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(hero);
        ASSERT_TRUE(character) << hero;
        EXPECT_TRUE(thumbnail(Format("TI_Costume_Clothes_{0}_01", character->ModelID))) << hero;
        for (const Row<CCostumeTemplet> costume : CharacterTables::Instance().GetCharCostumeTempletList(hero)) {
            EXPECT_TRUE(thumbnail(costume->RewardCostumeIcon)) << costume->ID;
            EXPECT_TRUE(thumbnail(costume->SpriteCostumeIcon)) << costume->ID;
        }
    }
}

}  // namespace
