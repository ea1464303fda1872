#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/growth_checks.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

struct GrowItemTakersTest : LobbyUITest {
    GrowItemTakersTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 31, .ID = 2000002, .Level = 30, .Star = 3});
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 32, .ID = 2000001, .Level = 60, .Star = 3});
    }
    ~GrowItemTakersTest() override { CPlayer::CharacterInventory().RemoveAll(); }

    static std::vector<int64_t> Takers(int value,
                                       ITEM_SUB_TYPE subType = ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL) {
        std::vector<int64_t> uids;
        for (const auto& character : CUtilUI::GetUseGrowItem(subType, value)) uids.push_back(character->UID);
        return uids;
    }
};

TEST_F(GrowItemTakersTest, ALevelItemTakesOnlyTheHeroesBelowItsOwnLevelTheHighestFirst) {
    EXPECT_EQ(Takers(100), (std::vector<int64_t>{32, 31}));
    EXPECT_EQ(Takers(50), (std::vector<int64_t>{31})) << "a hero above the used item's level is not offered it";
    EXPECT_EQ(Takers(30), (std::vector<int64_t>{})) << "a hero at exactly the item's level is not offered it";
    EXPECT_EQ(Takers(0), Takers(100)) << "without an item, the first level item's target (100) is used";
}

TEST_F(GrowItemTakersTest, AnEvolutionItemTakesOnlyHeroesAtLevelOneHundredBelowItsStepAndOutOfTheSynchroRoom) {
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    heroes.CreateCharacter(CharacterSetup{.UID = 41, .ID = 2000003, .Level = 100, .Star = 3, .Evolution = 2});
    heroes.CreateCharacter(CharacterSetup{.UID = 42, .ID = 2000004, .Level = 100, .Star = 3, .Evolution = 6});
    heroes.CreateCharacter(CharacterSetup{.UID = 43, .ID = 2000005, .Level = 100, .Star = 3, .Evolution = 2});
    heroes.InSynchroCharacterIDs = {2000005};
    const auto evolution = ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL;
    EXPECT_EQ(Takers(6, evolution), (std::vector<int64_t>{41}))
        << "below level 100, already at the item's step, or seated in the synchro room: not offered";
    std::vector<int64_t> higher = Takers(7, evolution);
    std::ranges::sort(higher);
    EXPECT_EQ(higher, (std::vector<int64_t>{41, 42})) << "a higher step takes the hero at step 6 too";
    heroes.InSynchroCharacterIDs.clear();
}

}  // namespace
