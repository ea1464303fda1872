/*
 * Tests which heroes a growth item is offered to and in what order. The fixture replaces the
 * player's roster with two heroes of its own, each test adds the ones it needs, and Takers reduces
 * the answer to UIDs that can be compared. Roster and synchro room are reached through static
 * accessors and outlive a test, so both are emptied again.
 */
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/player.h"
#include "ui/display/growth_checks.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

struct GrowItemTakersTest : LobbyUITest {
    // Clears the roster first, so the lists compared hold just the heroes made here. The lower
    // hero is created first, so an unsorted answer would come out as 31, 32 and fail.
    GrowItemTakersTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 31, .ID = 2000002, .Level = 30, .Star = 3});
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 32, .ID = 2000001, .Level = 60, .Star = 3});
    }
    ~GrowItemTakersTest() override { CPlayer::CharacterInventory().RemoveAll(); }

    // Keeps the order in which the heroes are returned, since the order is part of what is tested.
    static std::vector<int64_t> Takers(ITEM_SUB_TYPE subType) {
        std::vector<int64_t> uids;
        for (const auto& character : CUtilUI::GetUseGrowItem(subType)) uids.push_back(character->UID);
        return uids;
    }
};

// The sample level item raises heroes below level 100, the evolution item heroes below step 6.
TEST_F(GrowItemTakersTest, ALevelItemTakesOnlyTheHeroesBelowItsLevelTheHighestFirst) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 33, .ID = 2000003, .Level = 100, .Star = 3});
    EXPECT_EQ(Takers(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL), (std::vector<int64_t>{32, 31}))
        << "a hero at exactly the item's level is not offered it";
    EXPECT_EQ(Takers(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL), (std::vector<int64_t>{33, 32, 31}))
        << "any other material is offered to every hero";
}

// Heroes of one level stand by their stars, the most first.
TEST_F(GrowItemTakersTest, HeroesOfOneLevelStandByTheirStars) {
    // Hero 34 ties with 32 at level 60 and wins by 5 stars to 3. It is created last, so creation
    // order cannot put it first.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 34, .ID = 2000003, .Level = 60, .Star = 5});
    EXPECT_EQ(Takers(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL), (std::vector<int64_t>{34, 32, 31}));
}

TEST_F(GrowItemTakersTest, AnEvolutionItemTakesOnlyHeroesAtLevelOneHundredBelowItsStepAndOutOfTheSynchroRoom) {
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    // Heroes 42, 43 and 44 each break a single condition, so dropping one check would let its hero
    // into the list. The fixture's two heroes fail by level.
    heroes.CreateCharacter(CharacterSetup{.UID = 41, .ID = 2000003, .Level = 100, .Star = 3, .Evolution = 2});
    heroes.CreateCharacter(CharacterSetup{.UID = 42, .ID = 2000004, .Level = 100, .Star = 3, .Evolution = 6});
    heroes.CreateCharacter(CharacterSetup{.UID = 43, .ID = 2000005, .Level = 100, .Star = 3, .Evolution = 2});
    heroes.CreateCharacter(CharacterSetup{.UID = 44, .ID = 2000006, .Level = 99, .Star = 3, .Evolution = 2});
    const auto room = CDataManager::SynchroData();
    ASSERT_TRUE(room);
    room->m_SynchroList = {WSSynchroData{.ID = 1, .CharUID = 43}};
    EXPECT_EQ(Takers(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL), (std::vector<int64_t>{41}))
        << "below level 100, already at the item's step, or seated in the synchro room: not offered";
    // EXPECT does not end the test, so this line is reached even when the check above fails, and
    // hero 43 does not stay seated.
    room->m_SynchroList.clear();
}

}  // namespace
