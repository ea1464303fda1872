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

    static std::vector<int64_t> Takers(int value) {
        std::vector<int64_t> uids;
        for (const auto& character : CUtilUI::GetUseGrowItem(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL, value))
            uids.push_back(character->UID);
        return uids;
    }
};

TEST_F(GrowItemTakersTest, ALevelItemTakesOnlyTheHeroesBelowItsOwnLevelTheHighestFirst) {
    EXPECT_EQ(Takers(100), (std::vector<int64_t>{32, 31}));
    EXPECT_EQ(Takers(50), (std::vector<int64_t>{31})) << "a hero above the used item's level is not offered it";
    EXPECT_EQ(Takers(30), (std::vector<int64_t>{})) << "a hero at exactly the item's level is not offered it";
    EXPECT_EQ(Takers(0), Takers(100)) << "without an item, the first level item's target (100) is used";
}

}  // namespace
