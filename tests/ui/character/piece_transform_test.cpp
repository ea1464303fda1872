/*
 * Drives the exchange of hero pieces for memory stars, first as a bare calculation and then
 * through the character page. The fixture fills the player's inventory, and the tests open the
 * panel, tap heroes and buttons, and compare the price, the marks and the requests that reach the
 * scripted service. The inventory belongs to CPlayer and not to the fixture, so it is cleared
 * before and after a test. Scripted replies are queued before the tap that sends, because each
 * request takes the next one in line.
 */
#include "ui/character/piece_transform.h"

#include "base/format.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_main_page.h"
#include "ui/controls/button.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// Three-star heroes trade ten pieces for ten memory stars.
constexpr int Kael = 2000001, Lunette = 2000002, Orrin = 2000004;

struct PieceTransformTest : LobbyUITest {
    // The three heroes cover the three outcomes: Kael qualifies, Lunette has the stars but one
    // piece too few, and Orrin has pieces enough but not the stars.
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

    // Leaves the page with the panel open and the qualifying heroes already marked. A test that
    // needs another stock or scripted replies sets them up before this call.
    Handle<CUICharacterMainPage> OpenExchange() {
        EnterLobby();
        Ui().MoveWindow(MENU_STATE::CHARACTER, 0, false);
        Play({"wait CUICharacterMainPage/Roster", "tap CUICharacterMainPage/PieceTransform",
              "wait CUICharacterMainPage/PieceTransformPanel", "seconds 1"});
        return Ui().GetUI<CUICharacterMainPage>();
    }

    /// Steps until the predicate holds, at most ten seconds of frames; what a refusal logs is kept in `Logged`.
    bool StepUntil(const std::function<bool()>& done) {
        // 600 frames for ten seconds make a frame a sixtieth of a second.
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            // A refusal surfaces from Step as a DriveFailure. Catching it lets the frames go on,
            // so that the state after the refusal can be checked.
            try {
                Step();
            } catch (const DriveFailure& failure) {
                Logged.push_back(failure.what());
            }
        }
        // The last step may be the one that made the predicate true, so it is asked once more.
        return done();
    }

    std::vector<std::string> Logged;
};

TEST_F(PieceTransformTest, OnlyWholeExchangesOfHeroesPastFiveStarsCount) {
    // Kael: 25 pieces make two exchanges, five stay. Lunette: nine make none. Orrin at five stars keeps his.
    const auto exchange = CUIPieceTransform::CalculateTransform({31, 32, 34, 99});
    // UID 99 belongs to no hero in the inventory and is passed over without an error.
    ASSERT_EQ(exchange.Pieces.size(), 1u);
    EXPECT_EQ(exchange.Pieces.at(Kael).Quantity, 20);
    EXPECT_EQ(exchange.Price, 20);
    EXPECT_EQ(CUIPieceTransform::CalculateTransform({}).Price, 0);

    // The exchange lists the heroes in the order of the choice, not by their ids.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 5, .ID = 2000003, .Star = 6});
    CPlayer::CharacterInventory().CreateCharacterPiece({.CharID = 2000003, .Quantity = 30});
    // Kael has the lower character ID and the other hero the lower UID, so sorting by either key
    // would fail one of the two orders below.
    std::vector<int> order;
    for (const auto& [id, piece] : CUIPieceTransform::CalculateTransform({31, 5}).Pieces) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{Kael, 2000003}));
    order.clear();
    for (const auto& [id, piece] : CUIPieceTransform::CalculateTransform({5, 31}).Pieces) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{2000003, Kael}));
}

TEST_F(PieceTransformTest, TheExchangeMarksWhatQualifiesAndATapTakesAHeroOut) {
    const auto page = OpenExchange();
    // Kael alone has both the sixth star and ten pieces. The price of 20 stands before any tap, so
    // opening the panel has already chosen him.
    EXPECT_EQ(CUICharacterMainPage::TransformableUIDs(), (std::set<int64_t>{31}));
    Play({"expect CUICharacterMainPage/PieceTransformPanel/Price 20", "wait CUICharacterMainPage/Check"});

    // The roster's cells are found by character ID, not by UID. Kael was the only hero marked, so
    // after the tap no mark may remain anywhere on the page.
    Play({"tap CUICharacterMainPage/2000001", "expect CUICharacterMainPage/PieceTransformPanel/Price 0",
          "gone CUICharacterMainPage/Check"});
    const auto button = Node::FindAnywhere("CUICharacterMainPage/TransformButton")->GetComponent<CUIButton>();
    EXPECT_FALSE(button->IsInteractable()) << "nothing chosen, nothing to exchange";

    // A hero at five stars is neither marked nor taken.
    Play({"tap CUICharacterMainPage/2000004", "expect CUICharacterMainPage/PieceTransformPanel/Price 0"});
    // Orrin's 90 pieces would be plenty; his five stars alone keep him out.
    EXPECT_FALSE(button->IsInteractable());

    // AutoSelect brings back the choice that the tap took away.
    Play({"tap CUICharacterMainPage/AutoSelect", "expect CUICharacterMainPage/PieceTransformPanel/Price 20"});
    Play({"tap CUICharacterMainPage/PieceClose", "gone CUICharacterMainPage/PieceTransformPanel"});
    EXPECT_EQ(page->PageState(), CHARPAGE_STATE::DEFAULT);
}

// The exchange begun on a roster that showed nobody (a filter that no hero passes) lists the heroes, and a tap still
// takes a marked one out of both the list and the panel.
TEST_F(PieceTransformTest, AnExchangeBegunOnAnEmptyRosterStillMarksItsHeroes) {
    // The steps of OpenExchange are written out here because the list has to be emptied after the
    // roster appears and before the exchange begins.
    EnterLobby();
    Ui().MoveWindow(MENU_STATE::CHARACTER, 0, false);
    Play({"wait CUICharacterMainPage/Roster", "seconds 1"});
    Ui().GetUI<CUICharacterMainPage>()->List()->SetDataNoFade({});
    Play({"tap CUICharacterMainPage/PieceTransform", "wait CUICharacterMainPage/PieceTransformPanel", "seconds 1",
          "expect CUICharacterMainPage/PieceTransformPanel/Price 20", "wait CUICharacterMainPage/Check"});
    Play({"tap CUICharacterMainPage/2000001", "expect CUICharacterMainPage/PieceTransformPanel/Price 0",
          "gone CUICharacterMainPage/Check"});
}

TEST_F(PieceTransformTest, AChoiceInWhichNoHeroQualifiesStillAsksAndAYesSendsNothing) {
    OpenExchange();
    const auto panel =
        Node::FindAnywhere("CUICharacterMainPage/PieceTransformPanel")->GetComponent<CUIPieceTransform>();
    ASSERT_TRUE(panel);
    panel->SelectChars({32});  // Lunette's nine pieces make no exchange
    Play({"expect CUICharacterMainPage/PieceTransformPanel/Price 0"});
    // The button follows the choice and not the price: with one hero chosen it stays enabled at
    // price 0, while an empty choice disables it.
    EXPECT_TRUE(
        Node::FindAnywhere("CUICharacterMainPage/TransformButton")->GetComponent<CUIButton>()->IsInteractable());
    // The extra second gives a late request time to show before the service is asked for it.
    Play({"tap CUICharacterMainPage/TransformButton", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIMessageBox", "seconds 1"});
    EXPECT_TRUE(Service.Requests("character/pieceTransform").empty());
}

TEST_F(PieceTransformTest, ElevenHeroesGoInPartsOfTenAndOneAndTheirStarsComeInOnePopup) {
    auto& inventory = CPlayer::CharacterInventory();
    // The fixture's heroes share character IDs with the list below, so they go first and leave
    // exactly eleven that qualify.
    inventory.RemoveAll();
    inventory.RemoveCharacterPiece();
    const int heroes[] = {2000001, 2000002, 2000003, 2000004, 2000005, 2000006,
                          2000007, 2000008, 2000009, 2400001, 2400015};
    int64_t uid = 100;
    for (const int id : heroes) {
        inventory.CreateCharacter(CharacterSetup{.UID = ++uid, .ID = id, .Star = 6});
        inventory.CreateCharacterPiece({.CharID = id, .Quantity = 20});
    }
    // The service reports a new total of stars and not a gain, so the replies are built on what is
    // held now.
    const int64_t held = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MEMORY_STAR);
    std::string first;
    // In Format a doubled brace stands for a single one. The comma goes before each entry except
    // the first.
    for (size_t index = 0; index < 10; ++index)
        first += Format(R"({0}{{"CharID":{1},"Quantity":0}})", index == 0 ? "" : ",", heroes[index]);
    // Replies are used in the order they are queued: the total is held + 100 after the first ten
    // heroes and held + 110 after the last one. The popup's 110 follows from these totals.
    Service.AnswerNext("character/pieceTransform",
                       Format(R"({{"CharacterPiece":[{0}],"Asset_8":{1}}})", first, held + 100));
    Service.AnswerNext(
        "character/pieceTransform",
        Format(R"({{"CharacterPiece":[{{"CharID":{0},"Quantity":0}}],"Asset_8":{1}}})", heroes[10], held + 110));

    OpenExchange();
    Play({"tap CUICharacterMainPage/AutoSelect", "tap CUICharacterMainPage/TransformButton", "tap CUIMessageBox/Yes",
          "wait CUIRewardPopup"});
    const auto parts = Service.Requests("character/pieceTransform");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]["PieceList"].AsArray().size(), 10u);
    EXPECT_EQ(parts[1]["PieceList"].AsArray().size(), 1u);
    // Both parts' stars stand on one line of the one popup.
    const auto& lines = Ui().GetUI<CUIRewardPopup>()->RewardInfos();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_nValue, 110);
    // The popup must be gone twice, a second apart, so that a separate popup for the second part
    // would be noticed. The price is 0 because the replies left no pieces.
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 1", "gone CUIRewardPopup",
          "expect CUICharacterMainPage/PieceTransformPanel/Price 0"});
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MEMORY_STAR), held + 110);
    EXPECT_FALSE(Ui().IsActiveIndicator());
}

TEST_F(PieceTransformTest, ManyHeroesGoInPartsAndAFailedPartStopsTheRestAndTakesTheIndicatorDown) {
    // Twelve heroes past five stars, each with two exchanges' worth: the first part of ten is paid, the second
    // is refused.
    auto& inventory = CPlayer::CharacterInventory();
    inventory.RemoveAll();
    inventory.RemoveCharacterPiece();
    const int heroes[] = {2000001, 2000002, 2000003, 2000004, 2000005, 2000006,
                          2000007, 2000008, 2000009, 2400001, 2400015, 2400016};
    int64_t uid = 100;
    for (const int id : heroes) {
        inventory.CreateCharacter(CharacterSetup{.UID = ++uid, .ID = id, .Star = 6});
        inventory.CreateCharacterPiece({.CharID = id, .Quantity = 20});
    }
    std::string paid;
    for (size_t index = 0; index < 10; ++index)
        paid += Format(R"({0}{{"CharID":{1},"Quantity":0}})", index == 0 ? "" : ",", heroes[index]);
    // The outer braces are single here, since this text is joined and not passed through Format.
    // Asset_8 is again a total and not a gain.
    Service.AnswerNext("character/pieceTransform", R"({"CharacterPiece":[)" + paid + R"(],"Asset_8":120})");
    Service.AnswerNext("character/pieceTransform", ServiceReply::Code(1234));

    OpenExchange();
    // The script ends at the Yes. StepUntil does the waiting from there, since it goes on past the
    // failure that a refusal raises.
    Play({"tap CUICharacterMainPage/AutoSelect", "tap CUICharacterMainPage/TransformButton", "tap CUIMessageBox/Yes"});
    EXPECT_TRUE(StepUntil([&] { return Service.Requests("character/pieceTransform").size() == 2; }));
    // This predicate never holds, so all 600 frames run: time for a stray further request to show
    // and for the indicator to come down.
    StepUntil([] { return false; });

    const auto parts = Service.Requests("character/pieceTransform");
    ASSERT_EQ(parts.size(), 2u) << "a failed part sends nothing after it";
    EXPECT_EQ(parts[0]["PieceList"].AsArray().size(), 10u);
    EXPECT_EQ(parts[1]["PieceList"].AsArray().size(), 2u);
    EXPECT_FALSE(Ui().IsActiveIndicator()) << "the busy indicator came down after the refusal";
    // The first reply set the counts of its ten heroes to 0. The twelfth hero was in the refused
    // part and still has all 20, so a refusal costs no pieces.
    EXPECT_EQ(inventory.GetPieceCount(heroes[0]), 0) << "what the first part exchanged is kept";
    EXPECT_EQ(inventory.GetPieceCount(heroes[11]), 20);
}

}  // namespace
