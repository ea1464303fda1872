#include "ui/home_base/detachment_detail.h"

#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "net/wire/collection_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

constexpr int64_t Kael = 31, Mira = 32, Sora = 33, Novice = 34;

/// The caravan guard: level 1 takes one hero of level 10, level 2 two heroes of three stars; the post's second wing
/// opens level 2, and level 3 stays locked.
struct DetachmentDetailTest : LobbyUITest {
    DetachmentDetailTest() {
        auto& heroes = CPlayer::CharacterInventory();
        heroes.RemoveAll();
        heroes.CreateCharacter(CharacterSetup{.UID = Kael, .ID = 2000001, .Level = 20, .Star = 3});
        heroes.CreateCharacter(CharacterSetup{.UID = Mira, .ID = 2000009, .Level = 20, .Star = 3});
        heroes.CreateCharacter(CharacterSetup{.UID = Sora, .ID = 2000005, .Level = 5, .Star = 3});
        heroes.CreateCharacter(CharacterSetup{.UID = Novice, .ID = 2000002, .Level = 20, .Star = 1});
        CFacilityManager::Instance().SetFacilityData({200, 8310201});
        Detail = Ui().GetUI<CUIDetachmentDetail>();
        Result = Detail->Open(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, 0, {});
        Play({"wait CUIDetachmentDetail/Level2/Info", "seconds 1"});
    }
    ~DetachmentDetailTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CFacilityManager::Detachment().Release();
    }

    static bool CanStart() {
        return Node::FindAnywhere("CUIDetachmentDetail/Start")->GetComponent<CUIButton>()->Interactable();
    }

    std::vector<int64_t> Members(size_t level) const { return Detail->Levels().at(level)->CharList; }

    Handle<CUIDetachmentDetail> Detail;
    Shared<WindowResult<bool>> Result;
};

TEST_F(DetachmentDetailTest, AHeroChosenForAnOccupiedSlotSwapsWithItsOccupantOnlyWhenBothMeetTheirLevels) {
    ASSERT_EQ(Detail->Levels().size(), 2u);  // level 3 is locked
    Play({"tap CUIDetachmentDetail/Heroes/2000002", "tap CUIDetachmentDetail/Level1/Add0",
          "tap CUIDetachmentDetail/Heroes/2000009", "tap CUIDetachmentDetail/Level2/Add0",
          "tap CUIDetachmentDetail/Heroes/2000005", "tap CUIDetachmentDetail/Level2/Add1"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Novice}));
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Mira, Sora}));

    // Mira may take the novice's place, but the novice, with one star, may not take hers: nothing moves.
    Play({"tap CUIDetachmentDetail/Heroes/2000009", "tap CUIDetachmentDetail/Level1/Add0", "wait CUIMessageBox",
          "gone CUIMessageBox"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Novice}));
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Mira, Sora}));

    // A hero from the list replaces the novice, who goes back to the list.
    Play({"tap CUIDetachmentDetail/Heroes/2000001", "tap CUIDetachmentDetail/Level1/Add0"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Kael}));

    // Kael goes to Mira's slot and Mira to Kael's level; Kael joins at the end of the order.
    Play({"tap CUIDetachmentDetail/Heroes/2000001", "tap CUIDetachmentDetail/Level2/Add0"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Mira}));
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Sora, Kael}));
}

TEST_F(DetachmentDetailTest, AutomaticSelectionFillsTheHighestLevelFirstWithHeroesWhoQualify) {
    Play({"tap CUIDetachmentDetail/Auto"});
    // The novice has one star and stays out of level 2; Sora is too low for level 1.
    const auto second = Members(1);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(std::ranges::count(second, Novice), 0);
    EXPECT_EQ(Members(0).size(), 1u);
    EXPECT_NE(Members(0).front(), Sora);
    Play({"tap CUIDetachmentDetail/Reset"});
    EXPECT_TRUE(Members(0).empty());
    EXPECT_TRUE(Members(1).empty());
}

// Only full levels count towards the tickets and the time and leave; a level half filled is asked about at the start
// and then dropped, its hero free again.
TEST_F(DetachmentDetailTest, TheStartSendsOnlyTheFullLevelsAfterAskingAboutTheOthers) {
    EXPECT_FALSE(CanStart());
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 5, .ResetTime = "2030-01-01"});
    Service.Answer("detachment/start", "{}");
    Play({"tap CUIDetachmentDetail/Heroes/2000001", "tap CUIDetachmentDetail/Level1/Add0",
          "tap CUIDetachmentDetail/Heroes/2000009", "tap CUIDetachmentDetail/Level2/Add0",
          "expect CUIDetachmentDetail/Tickets \"-5\"", "expect CUIDetachmentDetail/Duration \"1h 0m 0s\""});
    EXPECT_TRUE(CanStart());

    Play({"tap CUIDetachmentDetail/Start", "wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "detachment/start"), 0);
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Mira}));

    Play({"tap CUIDetachmentDetail/Start", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIDetachmentDetail"});
    const Json sent = Service.Last("detachment/start");
    ASSERT_EQ(sent["DetachmentList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["DetachmentList"].AsArray()[0]["DetachmentID"].AsInt64(), 8210101);
    EXPECT_EQ(sent["DetachmentList"].AsArray()[0]["CharList"].AsArray()[0].AsString(), "31");
    ASSERT_TRUE(Result->IsDone);
    EXPECT_TRUE(Result->Value);
}

// A running category offers only its cancel: the call-back names the category, sends every party of it in one
// request, frees its heroes, returns the window to composing and tells the dispatch screen once.
TEST_F(DetachmentDetailTest, ACancelCallsBackEveryPartyOfTheCategoryAndTellsTheScreenOnce) {
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CFacilityManager::Detachment().SetDetachment({WSDetachmentData{8210101, {"31"}, "2030-05-03T13:00:00Z"},
                                                  WSDetachmentData{8210102, {"32", "33"}, "2030-05-03T14:00:00Z"}});
    std::vector<int> told;
    Detail->Close();
    Play({"gone CUIDetachmentDetail"});
    Detail = Ui().GetUI<CUIDetachmentDetail>();
    Result = Detail->Open(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, 2, [&told](int spot) { told.push_back(spot); });
    Play({"wait CUIDetachmentDetail/Stop", "wait CUIDetachmentDetail/Away", "gone CUIDetachmentDetail/Start"});
    EXPECT_TRUE(Detail->IsProgress());
    // Nothing is placed while the parties are out.
    Play({"tap CUIDetachmentDetail/Auto"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Kael}));

    Service.Answer("detachment/finish", "{}");
    Play({"tap CUIDetachmentDetail/Stop", "wait CUIMessageBox/No",
          "expect CUIMessageBox/Message \"" +
              GetML("SYS_DETACHMENT_CONDITION_CANCEL_TOOLTIP01", GetML("DETACHMENT_8210102_NAME")) + "\"",
          "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "detachment/finish"), 0);

    Play({"tap CUIDetachmentDetail/Stop", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_DETACHMENT_CANCEL_TOOLTIP") + "\"",
          "wait CUIDetachmentDetail/Start", "gone CUIDetachmentDetail/Stop", "gone CUIDetachmentDetail/Away"});
    const Json sent = Service.Last("detachment/finish");
    EXPECT_EQ(sent["Finish"].AsInt64(), 0);
    ASSERT_EQ(sent["DetachmentIDList"].AsArray().size(), 2u);
    EXPECT_EQ(sent["DetachmentIDList"].AsArray()[0].AsInt64(), 8210101);
    EXPECT_EQ(sent["DetachmentIDList"].AsArray()[1].AsInt64(), 8210102);
    EXPECT_FALSE(Detail->IsProgress());
    EXPECT_TRUE(Members(0).empty());
    EXPECT_TRUE(Members(1).empty());
    EXPECT_TRUE(CFacilityManager::Detachment().DetachedCharacterUIDs.empty());
    EXPECT_EQ(told, (std::vector<int>{2}));
    EXPECT_FALSE(Result->IsDone) << "a cancel leaves the window open";
}

}  // namespace
