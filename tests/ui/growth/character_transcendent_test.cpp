#include "ui/growth/character_transcendent.h"

#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int64_t TranscenderUID = 21;
constexpr int TranscenderID = 2000002;  // three stars: its fourth star takes 40 pieces and 40,000 gold

struct CharacterTranscendentTest : LobbyUITest {
    explicit CharacterTranscendentTest(int star = 3) {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = TranscenderUID, .ID = TranscenderID, .Level = 30, .Star = star});
    }
    ~CharacterTranscendentTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveCharacterPiece();
        CPlayer::SelectedCharacterUID = 0;
    }

    /// From the hero's information window, through its button.
    void OpenFromInfo() {
        EnterLobby();
        CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{TranscenderID, 40});
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 40000);
        CPlayer::SelectedCharacterUID = TranscenderUID;
        Ui().GetUI<CUICharacterInfo>()->Open({TranscenderUID});
        Play({"wait CUICharacterInfo/TranscendButton", "seconds 1", "tap CUICharacterInfo/TranscendButton",
              "wait CUICharacterTranscendent/Confirm", "seconds 1"});
    }
};

TEST_F(CharacterTranscendentTest, ExactlyEnoughPiecesAndGoldBuyTheNextStar) {
    OpenFromInfo();
    Play({"expect CUICharacterTranscendent/Pieces \"40 / 40\"", "expect CUICharacterTranscendent/Gold 40,000",
          "gone CUICharacterTranscendent/MaxGrade"});
    Service.Answer("character/transcendent",
                   Format(R"({{"Character":{{"CharUID":{0},"CharID":{1},"TransStar":4}},)"
                          R"("CharacterPiece":{{"CharID":{1},"Quantity":0}},"Asset_0":0,"RewardList":[]}})",
                          TranscenderUID, TranscenderID));
    Play({"tap CUICharacterTranscendent/Confirm", "seconds 1"});
    EXPECT_EQ(Service.Last("character/transcendent")["CharUID"].AsInt64(), TranscenderUID);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(TranscenderUID)->Star(), 4);
    // The fifth star needs 50 pieces, which the player no longer has: the button is dimmed, and says why.
    Play({"expect CUICharacterTranscendent/Pieces \"0 / 50\""});
    Ui().GetUI<CUICharacterTranscendent>()->OnClickConfirm();
    Play({"wait CUIMessageBox"});
    EXPECT_EQ(Service.Requests("character/transcendent").size(), 1u);
}

struct CharacterTranscendentAtTopTest : CharacterTranscendentTest {
    CharacterTranscendentAtTopTest() : CharacterTranscendentTest(9) {}
};

TEST_F(CharacterTranscendentAtTopTest, TheNinthStarIsTheHighestAndAsksForNothing) {
    OpenFromInfo();
    Play({"wait CUICharacterTranscendent/MaxGrade", "gone CUICharacterTranscendent/AfterStars",
          "gone CUICharacterTranscendent/Cost"});
    // The button is dimmed, and a press on it still says why.
    Ui().GetUI<CUICharacterTranscendent>()->OnClickConfirm();
    Play({"wait CUIMessageBox"});
    EXPECT_EQ(Service.Requests("character/transcendent").size(), 0u);
    EXPECT_EQ(CUICharacterTranscendent::NextStep(*CPlayer::CharacterInventory().GetCharacter(TranscenderUID)), nullptr);
}

}  // namespace
