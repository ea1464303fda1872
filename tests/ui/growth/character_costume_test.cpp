/*
 * Scripted taps drive the costume tab of the hero window, and the results are read from three
 * places: the cells and buttons on screen, the requests the test service recorded, and the
 * CostumeID kept in the player's inventory. A few tests skip the screen and ask the static helpers
 * that build the list and judge a sale. Owned costumes and the selected hero are set before the
 * tab opens, and a reply is prepared before the tap that needs it. Heroes, costumes and the clock
 * belong to the player as a whole, so whatever a test changes has to be put back.
 */
#include "ui/growth/character_costume.h"

#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/adventure_messages.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// The UID names one hero in the inventory and goes to GetCharacter, the tab and the selection.
// CostumesOf takes the hero's ID instead, so the two cannot be swapped.
constexpr int64_t DresserUID = 31;
constexpr int DresserID = 2000001;
constexpr int OwnedCostume = 7200101;
constexpr int SharedCostume = 7200102;  // also worn by 2000004, sold in an event shop

// Heroes live behind static accessors and outlast a test, so the inventory is emptied both before
// the one level 10 hero is made and after the test.
struct CharacterCostumeTest : LobbyUITest {
    CharacterCostumeTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = DresserUID, .ID = DresserID, .Level = 10});
    }
    ~CharacterCostumeTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        // Costumes given through SetData or AddCostume are player-wide too; left in place they
        // would change what the next test owns.
        CPlayer::CharacterCostume().Release();
        CPlayer::SelectedCharacterUID = 0;
    }

    // Ownership and selection come before OpenTabType so that the first showing of the list
    // already has them. Tests that need other costumes or another hero repeat these steps
    // themselves.
    void OpenTab() {
        EnterLobby();
        CPlayer::CharacterCostume().SetData({OwnedCostume});
        CPlayer::SelectedCharacterUID = DresserUID;
        Ui().GetUI<CUICharacterInfo>()->OpenTabType({DresserUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME);
        Play({"wait CUICharacterCostume/CostumeList", "seconds 1"});
    }
};

TEST_F(CharacterCostumeTest, TheHerosOwnOutfitComesFirstAndASharedCostumeIsListed) {
    // The order fixes the cell numbers tapped below: cell 0 is the own outfit (0), cell 1 is
    // 7200102 and cell 2 is 7200101. It does not follow rising IDs.
    EXPECT_EQ(CUICharacterCostume::CostumesOf(DresserID), (std::vector<int>{0, SharedCostume, OwnedCostume}));
    // The same shared costume stands last for this hero, at index 3, so a cell number holds for
    // one hero only.
    EXPECT_EQ(CUICharacterCostume::CostumesOf(2000004), (std::vector<int>{0, 7200108, 7200107, SharedCostume}));
}

TEST_F(CharacterCostumeTest, AnOwnedCostumeIsPutOnAndAnUnownedOneSaysItsSaleIsOver) {
    OpenTab();
    // The list runs: own outfit, the shared uniform, the festival coat. The worn outfit is the one looked at first.
    Play({"wait CUICharacterCostume/CostumeList/m_CellObject[0]/Current",
          "gone CUICharacterCostume/CostumeList/m_CellObject[1]/Current",
          "tap CUICharacterCostume/CostumeList/m_CellObject[1]",
          "wait CUICharacterCostume/CostumeList/m_CellObject[1]/Current",
          "gone CUICharacterCostume/CostumeList/m_CellObject[0]/Current", "gone CUICharacterCostume/Apply",
          // It names no product: its sale is over, and there is no way to a shop.
          "wait CUICharacterCostume/SaleEnded", "gone CUICharacterCostume/SaleNotStarted",
          "gone CUICharacterCostume/CostumeShop", "gone CUICharacterCostume/Unable",
          "tap CUICharacterCostume/CostumeList/m_CellObject[2]", "gone CUICharacterCostume/SaleEnded"});
    // The reply names no costume, so the CostumeID checked below has to come from the one the
    // player asked for.
    Service.Answer("character/costume", "{}");
    Play({"tap CUICharacterCostume/Apply", "seconds 1"});
    EXPECT_EQ(Service.Last("character/costume")["CostumeID"].AsInt64(), OwnedCostume);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(DresserUID)->CostumeID, OwnedCostume);
    Play({"expect CUICharacterCostume/CostumeList/m_CellObject[2]/State Worn",
          "expect CUICharacterCostume/CostumeList/m_CellObject[0]/State Owned"});

    // Applying the worn costume again sends nothing; going back to the hero's own outfit sends 0.
    Play({"tap CUICharacterCostume/Apply", "seconds 1"});
    // The one request counted is the first apply; the second tap on the worn costume added none.
    EXPECT_EQ(Service.Requests("character/costume").size(), 1u);
    Service.Answer("character/costume", "{}");
    Play({"tap CUICharacterCostume/CostumeList/m_CellObject[0]", "tap CUICharacterCostume/Apply", "seconds 1"});
    EXPECT_EQ(Service.Last("character/costume")["CostumeID"].AsInt64(), 0);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(DresserUID)->CostumeID, 0);
}

// The apply goes in the callback form: asked while another request holds the lock, it is dropped, not sent later.
TEST_F(CharacterCostumeTest, AnApplyAskedWhileAnotherRequestHoldsTheLockIsDropped) {
    OpenTab();
    Play({"tap CUICharacterCostume/CostumeList/m_CellObject[2]", "wait CUICharacterCostume/Apply"});
    const auto page = Ui().GetUI<CUICharacterInfo>()->PageOf(CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME);
    ASSERT_TRUE(page);
    Service.Answer("adventure/info", "{}");
    // Both requests have a reply ready, so a missing costume request means it was never sent, not
    // that it went unanswered.
    Service.Answer("character/costume", "{}");
    CNetwork::Request(CWebREQ_AdventureInfo(), [](Shared<CWebRES_AdventureInfo>) {});
    // The handler is called directly, with no Play in between, so no scripted time passes in which
    // the first request could finish and free the lock.
    page->GetNode()->GetComponent<CUICharacterCostume>()->OnClickCostumeApply();
    Play({"seconds 1"});
    EXPECT_EQ(Service.Requests("adventure/info").size(), 1u);
    EXPECT_TRUE(Service.Requests("character/costume").empty());
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(DresserUID)->CostumeID, 0);
}

TEST_F(CharacterCostumeTest, ANewCostumeShowsItsDotTheFirstTimeItIsLookedAtAndIsSeenThen) {
    EnterLobby();
    // OpenTab is not used here because it fills the store with SetData; this costume has to arrive
    // through AddCostume, which leaves it marked as new.
    CPlayer::CharacterCostume().AddCostume(OwnedCostume);
    CPlayer::SelectedCharacterUID = DresserUID;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({DresserUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME);
    Play({"wait CUICharacterCostume/CostumeList", "seconds 1",
          "wait CUICharacterCostume/CostumeList/m_CellObject[2]/RedDot",
          "gone CUICharacterCostume/CostumeList/m_CellObject[1]/RedDot"});
    // Opening the tab and listing the cell does not count as looking; only the tap on the cell
    // clears the mark.
    EXPECT_TRUE(CPlayer::CharacterCostume().IsNewCostumeByCostumeID(OwnedCostume)) << "not looked at yet";
    Play({"tap CUICharacterCostume/CostumeList/m_CellObject[2]", "wait CUICharacterCostume/Apply"});
    EXPECT_FALSE(CPlayer::CharacterCostume().IsNewCostumeByCostumeID(OwnedCostume));
    // The data and the screen part here: the mark is already cleared, yet the dot stays on the
    // cell until another cell is chosen.
    Play({"wait CUICharacterCostume/CostumeList/m_CellObject[2]/RedDot",
          "tap CUICharacterCostume/CostumeList/m_CellObject[0]",
          "gone CUICharacterCostume/CostumeList/m_CellObject[2]/RedDot"});
}

TEST_F(CharacterCostumeTest, TheSaleTextsFollowTheProductsDates) {
    EnterLobby();
    CPlayer::CharacterCostume().SetData({OwnedCostume});
    const DateTime before = CPlayer::ServerTime_RealTime();
    // This noon lies after the sale that ended in 2024 and before the one that begins in 2030, so
    // a single clock setting covers both cases.
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    // At most one of the three answers is true in a row, so the end text, the start text and the
    // shop button do not appear together.
    const struct {
        int costume;
        bool ended, notStarted, shop;
    } cases[] = {
        {OwnedCostume, false, false, false},  // owned: nothing to say
        {7200104, false, false, true},        // the world boss shop's, on sale without an end
        {7200105, false, true, false},        // its sale begins in 2030
        {7200106, true, false, false},        // its sale ended in 2024
        {SharedCostume, true, false, false},  // names no product
        {0, false, false, false},             // the hero's own outfit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CostumeSale::IsCostumeEndText(c.costume), c.ended) << c.costume;
        EXPECT_EQ(CostumeSale::IsCostumeStartText(c.costume), c.notStarted) << c.costume;
        EXPECT_EQ(CostumeSale::IsCostumeShopButton(c.costume), c.shop) << c.costume;
    }
    // A product that is not in the table answers both questions with yes.
    EXPECT_TRUE(CostumeSale::IsProductTimeEnd(9999999));
    EXPECT_TRUE(CostumeSale::IsProductTimeStart(9999999));
    // Zero is not treated like an unknown product: it has neither ended nor is it still to start.
    EXPECT_FALSE(CostumeSale::IsProductTimeStart(0));
    EXPECT_FALSE(CostumeSale::IsProductTimeEnd(0));
    // A mission costume of no event dungeon, or of one that has ended, cannot be had now and has no way there.
    EXPECT_FALSE(CostumeSale::IsEnableGetEventMission(0));
    // The same costume does have its button in January 2025, as the next test shows, so the date
    // alone takes it away.
    CPlayer::SetServerTime(DateTime(2026, 6, 1, 12));
    EXPECT_FALSE(CostumeSale::IsCostumeShopButton(7200107));
    CPlayer::SetServerTime(before);
}

TEST_F(CharacterCostumeTest, AMissionCostumeLeadsToItsEventAndOpensTheEventsMissions) {
    constexpr int64_t WearerUID = 33;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = WearerUID, .ID = 2000004, .Level = 10});
    EnterLobby();
    const DateTime before = CPlayer::ServerTime_RealTime();
    // The clock is moved before the tab opens, so the event counts as running when the page
    // decides on its button.
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    EXPECT_TRUE(CostumeSale::IsCostumeShopButton(7200107)) << "the lantern festival, whose missions give it, is on";
    CPlayer::SelectedCharacterUID = WearerUID;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({WearerUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME);
    // The list runs: own outfit, the winter watch cloak, the ember guard plate, the shared uniform.
    // Attendance gives the cloak only while an event of its group is open, and none is: no way there either.
    Play({"wait CUICharacterCostume/CostumeList", "seconds 1", "tap CUICharacterCostume/CostumeList/m_CellObject[1]",
          "wait CUICharacterCostume/Unable", "gone CUICharacterCostume/AttendanceOpen",
          "gone CUICharacterCostume/CostumeShop", "tap CUICharacterCostume/CostumeList/m_CellObject[2]",
          "gone CUICharacterCostume/Unable", "gone CUICharacterCostume/SaleEnded",
          "expect CUICharacterCostume/CostumeShop \"To the event\"", "tap CUICharacterCostume/CostumeShop",
          "wait CUIEventDungeon", "wait CUIEventMissionPopup", "seconds 1"});
    EXPECT_EQ(CPlayer::CurrentEventID, 7850201);
    CPlayer::SetServerTime(before);
}

TEST_F(CharacterCostumeTest, ACostumeThatAnotherHeroWearsIsTakenFromItAfterAQuestion) {
    constexpr int64_t OtherUID = 32;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = OtherUID, .ID = 2000004, .Level = 10});
    // The costume is set straight on the hero, without a request, so the count of costume requests
    // still starts at zero.
    CPlayer::CharacterInventory().GetCharacter(OtherUID)->CostumeID = SharedCostume;
    EnterLobby();
    CPlayer::CharacterCostume().SetData({OwnedCostume, SharedCostume});
    CPlayer::SelectedCharacterUID = DresserUID;
    Ui().GetUI<CUICharacterInfo>()->OpenTabType({DresserUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::COSTUME);
    Play({"wait CUICharacterCostume/CostumeList", "seconds 1", "tap CUICharacterCostume/CostumeList/m_CellObject[1]",
          "tap CUICharacterCostume/Apply", "wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    // A no leaves both sides alone: nothing is sent and the other hero stays dressed.
    EXPECT_TRUE(Service.Requests("character/costume").empty());
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(OtherUID)->CostumeID, SharedCostume);

    Service.Answer("character/costume", "{}");
    Play({"tap CUICharacterCostume/Apply", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "seconds 1"});
    EXPECT_EQ(Service.Last("character/costume")["CostumeID"].AsInt64(), SharedCostume);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(DresserUID)->CostumeID, SharedCostume);
    // The empty reply says nothing about the other hero, so the client itself puts that one back
    // to its own outfit.
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(OtherUID)->CostumeID, 0);
}

}  // namespace
