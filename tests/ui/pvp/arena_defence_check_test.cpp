/*
 * Checks the popup that shows the player's arena defence team, from the saved deck or from the
 * list the arena manager already holds. The fixture puts characters and a deck into the shared
 * player state and empties the manager, so each test starts without a list. Opening the popup
 * fills that list from the deck only when there is none yet.
 */
#include "ui/pvp/pvp_defence_check.h"

#include "features/arena/pvp_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/ui_test.h"

namespace {

/// A defence team of four places with the second left empty.
struct ArenaDefenceCheckTest : UITest {
    ArenaDefenceCheckTest() {
        CPVPManager::ResetInstance();
        for (const int64_t uid : {1, 3, 4})
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = 2000000 + int(uid)});
        auto deck = MakeShared<CCharacterDeck>();
        // Zero marks the empty place; the other numbers are the UIDs created above.
        deck->MemberList = {1, 0, 3, 4};
        deck->BattlePower = 12345;
        CPlayer::Deck().m_PVPDefenceDeck = deck;
    }
    ~ArenaDefenceCheckTest() override {
        CPlayer::Deck().m_PVPDefenceDeck = nullptr;
        CPlayer::CharacterInventory().RemoveAll();
        CPVPManager::ResetInstance();
    }
};

TEST_F(ArenaDefenceCheckTest, AnEmptyPlaceIsHiddenAndOpensNothing) {
    const auto popup = Ui().GetUI<CUIPvpDefenceDeckCheckPopup>();
    popup->Open();
    Play({"wait CUIPvpDefenceDeckCheckPopup/Hero1", "expect CUIPvpDefenceDeckCheckPopup/Power 12,345",
          "wait CUIPvpDefenceDeckCheckPopup/Hero3", "wait CUIPvpDefenceDeckCheckPopup/Hero4",
          "gone CUIPvpDefenceDeckCheckPopup/Hero2"});
    // The empty place keeps its entry, so list indices still match places on screen.
    EXPECT_EQ(CPVPManager::Instance().m_PVPDefenceDeckCharacterList.size(), 4u);

    // Slots count from zero: 1 is the empty Hero2, and 2 is Hero3, the character with UID 3.
    popup->OnClickCharacterSlot(1);
    Play({"seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen<CUICharacterInfoPopup>());
    popup->OnClickCharacterSlot(2);
    Play({"wait CUICharacterInfoPopup"});
}

TEST_F(ArenaDefenceCheckTest, TheArenasOwnListIsShownAsItIs) {
    // The arena holds the team as the server stored it, which the popup does not rebuild from the deck.
    CPVPManager::Instance().m_PVPDefenceDeckCharacterList = {nullptr, CPlayer::CharacterInventory().GetCharacter(3)};
    Ui().GetUI<CUIPvpDefenceDeckCheckPopup>()->Open();
    // The null entry hides Hero1 and UID 3 stands in Hero2; a rebuild from the deck would have
    // shown Hero1 and Hero3 instead.
    Play({"wait CUIPvpDefenceDeckCheckPopup/Hero2", "gone CUIPvpDefenceDeckCheckPopup/Hero1",
          "gone CUIPvpDefenceDeckCheckPopup/Hero3"});
    EXPECT_EQ(CPVPManager::Instance().m_PVPDefenceDeckCharacterList.size(), 2u);
}

}  // namespace
