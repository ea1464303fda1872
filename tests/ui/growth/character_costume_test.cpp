#include "ui/growth/character_costume.h"

#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int64_t DresserUID = 31;
constexpr int DresserID = 2000001;
constexpr int OwnedCostume = 7200101;
constexpr int SharedCostume = 7200102;  // also worn by 2000004, sold in an event shop

struct CharacterCostumeTest : LobbyUITest {
    CharacterCostumeTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = DresserUID, .ID = DresserID, .Level = 10});
    }
    ~CharacterCostumeTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterCostume().Release();
        CPlayer::SelectedCharacterUID = 0;
    }

    void OpenTab() {
        EnterLobby();
        CPlayer::CharacterCostume().SetData({OwnedCostume});
        CPlayer::SelectedCharacterUID = DresserUID;
        Ui().GetUI<CUICharacterInfo>()->OpenTabType({DresserUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME);
        Play({"wait CUICharacterCostume/CostumeList", "seconds 1"});
    }
};

TEST_F(CharacterCostumeTest, TheHerosOwnOutfitComesFirstAndASharedCostumeIsListed) {
    EXPECT_EQ(CUICharacterCostume::CostumesOf(DresserID), (std::vector<int>{0, SharedCostume, OwnedCostume}));
    EXPECT_EQ(CUICharacterCostume::CostumesOf(2000004), (std::vector<int>{0, 7200108, 7200107, SharedCostume}));
}

TEST_F(CharacterCostumeTest, AnOwnedCostumeIsPutOnAndAnUnownedOneSaysWhereItIsHad) {
    OpenTab();
    // The list runs: own outfit, the shared uniform, the festival coat.
    Play({"tap CUICharacterCostume/CostumeList/m_CellObject[1]",
          "expect CUICharacterCostume/HowToGet \"Sold in an event shop.\"", "gone CUICharacterCostume/Apply",
          "tap CUICharacterCostume/CostumeList/m_CellObject[2]", "gone CUICharacterCostume/HowToGet"});
    Service.Answer("character/costume", "{}");
    Play({"tap CUICharacterCostume/Apply", "seconds 1"});
    EXPECT_EQ(Service.Last("character/costume")["CostumeID"].AsInt64(), OwnedCostume);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(DresserUID)->CostumeID, OwnedCostume);
    Play({"expect CUICharacterCostume/CostumeList/m_CellObject[2]/State Worn",
          "expect CUICharacterCostume/CostumeList/m_CellObject[0]/State Owned"});
}

}  // namespace
