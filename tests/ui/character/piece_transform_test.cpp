#include "ui/character/piece_transform.h"

#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_main_page.h"
#include "ui/controls/button.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// Three-star heroes trade ten pieces for ten memory stars.
constexpr int Kael = 2000001, Lunette = 2000002, Orrin = 2000004;

struct PieceTransformTest : LobbyUITest {
    PieceTransformTest() {
        auto& inventory = CPlayer::CharacterInventory();
        inventory.RemoveAll();
        inventory.RemoveCharacterPiece();
        inventory.CreateCharacter(CharacterSetup{.UID = 31, .ID = Kael, .Star = 6});
        inventory.CreateCharacter(CharacterSetup{.UID = 32, .ID = Lunette, .Star = 6});
        inventory.CreateCharacter(CharacterSetup{.UID = 34, .ID = Orrin, .Star = 5});
        inventory.CreateCharacterPiece({.CharID = Kael, .Quantity = 25});
        inventory.CreateCharacterPiece({.CharID = Lunette, .Quantity = 9});
        inventory.CreateCharacterPiece({.CharID = Orrin, .Quantity = 90});
    }
    ~PieceTransformTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveCharacterPiece();
    }

    Handle<CUICharacterMainPage> OpenExchange() {
        EnterLobby();
        Ui().MoveWindow(MENU_STATE::CHARACTER, 0, false);
        Play({"wait CUICharacterMainPage/Roster", "tap CUICharacterMainPage/PieceTransform",
              "wait CUICharacterMainPage/PieceTransformPanel", "seconds 1"});
        return Ui().GetUI<CUICharacterMainPage>();
    }
};

TEST_F(PieceTransformTest, OnlyWholeExchangesOfHeroesPastFiveStarsCount) {
    // Kael: 25 pieces make two exchanges, five stay. Lunette: nine make none. Orrin at five stars keeps his.
    const auto exchange = CUIPieceTransform::CalculateTransform({31, 32, 34, 99});
    ASSERT_EQ(exchange.Pieces.size(), 1u);
    EXPECT_EQ(exchange.Pieces.at(Kael).Quantity, 20);
    EXPECT_EQ(exchange.Price, 20);
    EXPECT_EQ(CUIPieceTransform::CalculateTransform({}).Price, 0);
}

TEST_F(PieceTransformTest, TheExchangeMarksWhatQualifiesAndATapTakesAHeroOut) {
    const auto page = OpenExchange();
    EXPECT_EQ(CUICharacterMainPage::TransformableUIDs(), (std::set<int64_t>{31}));
    Play({"expect CUICharacterMainPage/PieceTransformPanel/Price 20", "wait CUICharacterMainPage/Check"});

    Play({"tap CUICharacterMainPage/2000001", "expect CUICharacterMainPage/PieceTransformPanel/Price 0",
          "gone CUICharacterMainPage/Check"});
    const auto button = Node::FindAnywhere("CUICharacterMainPage/TransformButton")->GetComponent<CUIButton>();
    EXPECT_FALSE(button->IsInteractable()) << "nothing chosen, nothing to exchange";

    // A hero at five stars is neither marked nor taken.
    Play({"tap CUICharacterMainPage/2000004", "expect CUICharacterMainPage/PieceTransformPanel/Price 0"});
    EXPECT_FALSE(button->IsInteractable());

    Play({"tap CUICharacterMainPage/AutoSelect", "expect CUICharacterMainPage/PieceTransformPanel/Price 20"});
    Play({"tap CUICharacterMainPage/PieceClose", "gone CUICharacterMainPage/PieceTransformPanel"});
    EXPECT_EQ(page->PageState(), CHARPAGE_STATE::DEFAULT);
}

}  // namespace
