/*
 * Checks which heroes the equipment overview lists and in what order. The fixture fills the shared
 * CPlayer state with four heroes, one weapon and two decks, and the test compares the UIDs of the
 * rows built from that state. CPlayer is emptied before the setup and after the test, so heroes
 * and items do not carry over between tests.
 */
#include "ui/equipment/equip_total_list.h"

#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

struct EquipTotalListTest : UITest {
    EquipTotalListTest() {
        CPlayer::RemoveAll();
        CCharacterInventory& heroes = CPlayer::CharacterInventory();
        wearer = heroes.CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 10});
        teamed = heroes.CreateCharacter(CharacterSetup{.UID = 12, .ID = 2000002, .Level = 40});
        supporter = heroes.CreateCharacter(CharacterSetup{.UID = 13, .ID = 2000003, .Level = 60});
        heroes.CreateCharacter(CharacterSetup{.UID = 14, .ID = 2000004, .Level = 50});
        const auto weapon = CPlayer::ItemInventory().CreateItem(
            WSItemData{.ItemUID = 801, .CharUID = 11, .ItemID = 10202, .Quantity = 1}, false);
        wearer->Equip(weapon);

        CPlayer::Deck().CreateDeckList();
        auto& decks = CPlayer::Deck().CharacterDeckList;
        // The same hero stands in slot 0 here and in slot 1 of the next deck, so gathering members
        // deck by deck meets it twice.
        decks.at(0)->UseCharacterDataList = {teamed, supporter, nullptr, nullptr};
        decks.at(0)->SupporterCharUID = supporter->UID;
        decks.at(1)->UseCharacterDataList = {nullptr, teamed, nullptr, nullptr};
    }
    ~EquipTotalListTest() override { CPlayer::RemoveAll(); }

    Shared<CCharacterData> wearer, teamed, supporter;
};

TEST_F(EquipTotalListTest, WearersAndTeamMembersAreListedOnceStrongestFirstWithoutSupporters) {
    // Guards the expected order: if the armed level 10 hero were the stronger one, 12 before 11
    // would be wrong.
    ASSERT_GT(teamed->BattlePower(), wearer->BattlePower());
    std::vector<int64_t> uids;
    for (const auto& row : EquipTotalListRules::Rows()) uids.push_back(row->UID);
    // The hero in two teams comes once, the supporter not through its team, and the hero in none only if it wears.
    EXPECT_EQ(uids, (std::vector<int64_t>{12, 11}));
}

}  // namespace
