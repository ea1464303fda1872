#include "assets/bundle_names.h"
#include "assets/content_test.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

/// The tables with the models that the build generated.
class SampleLooksTest : public ContentTest {
protected:
    bool HasModel(int model) const {
        const std::string name = std::to_string(model);
        return bool(Resources->LoadAsset<AnimatorController>(std::string(BundleNames::Character_PC) + "/" + name,
                                                             "AC_" + name));
    }

    static RowList<CCharacterTemplet> Heroes() {
        RowList<CCharacterTemplet> heroes;
        for (const Row<CCharacterTemplet> row : CharacterTables::Instance().GetCharacterTempletEditor())
            if (row->Type == CHARACTER_TYPE::CT_PC) heroes.push_back(row);
        return heroes;
    }
};

// A fused form, a guest or a duellist drawn in another hero's model or face is taken for that hero. Rows of one hero
// (the same name, as the rhythm game's own row of its dancer) may share a look.
TEST_F(SampleLooksTest, EveryHeroAndFormHasAModelAndFaceOfItsOwn) {
    std::map<int, Row<CCharacterTemplet>> heroOfID, heroOfModel, heroOfFace;
    const RowList<CCharacterTemplet> heroes = Heroes();
    for (const Row<CCharacterTemplet> hero : heroes) heroOfID.emplace(hero->ID, hero);
    const auto sameHero = [](Row<CCharacterTemplet> a, Row<CCharacterTemplet> b) {
        return a->NameIDSymbol.ToString() == b->NameIDSymbol.ToString();
    };
    for (const Row<CCharacterTemplet> hero : heroes) {
        SCOPED_TRACE(hero->ID);
        for (const int look : {hero->ModelID, hero->FaceIconID})
            if (const auto owner = heroOfID.find(look); owner != heroOfID.end())
                EXPECT_TRUE(sameHero(hero, owner->second)) << "looks like hero " << look;
        const auto [model, firstModel] = heroOfModel.emplace(hero->ModelID, hero);
        EXPECT_TRUE(firstModel || sameHero(hero, model->second))
            << "shares model " << hero->ModelID << " with " << model->second->ID;
        const auto [face, firstFace] = heroOfFace.emplace(hero->FaceIconID, hero);
        EXPECT_TRUE(firstFace || sameHero(hero, face->second))
            << "shares face " << hero->FaceIconID << " with " << face->second->ID;
        EXPECT_TRUE(HasModel(hero->ModelID));
    }
    EXPECT_GE(heroOfModel.size(), 20u);
}

// Wearing a costume changes the hero wherever the hero is drawn: its model is none of the heroes' and none of the
// other costumes', for the hero who wears it and for the one who shares it.
TEST_F(SampleLooksTest, EveryCostumeGivesItsWearersAModelOfItsOwn) {
    std::set<int> heroModels;
    for (const Row<CCharacterTemplet> hero : Heroes()) heroModels.insert(hero->ModelID);
    std::map<int, int> costumeOfModel;
    std::set<int> costumes;
    for (const Row<CCharacterTemplet> hero : Heroes()) {
        for (const Row<CCostumeTemplet> costume : CharacterTables::Instance().GetCharCostumeTempletList(hero->ID)) {
            SCOPED_TRACE(costume->ID);
            const int model = costume->GetModelNameID(hero->ID);
            EXPECT_FALSE(heroModels.contains(model)) << "hero " << hero->ID << " wears a hero's model " << model;
            const auto [owner, first] = costumeOfModel.emplace(model, costume->ID);
            EXPECT_TRUE(first || owner->second == costume->ID) << "model " << model << " of " << owner->second;
            EXPECT_TRUE(HasModel(model)) << model;
            costumes.insert(costume->ID);
        }
    }
    EXPECT_GE(costumes.size(), 9u);
}

}  // namespace
