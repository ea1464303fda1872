#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "net/wire/collection_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/reward_info.h"
#include "ui/home_base/detachment_rewards.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

using DetachmentRewardPopupTest = UITest;

void SetStamina(int quantity) {
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = quantity, .ResetTime = "2030-01-01"});
}

TEST_F(DetachmentRewardPopupTest, SendingAgainCostsTheCategorysMissionsAndWaitsForEnoughStamina) {
    auto popup = Ui().GetUI<CUIDetachmentRewardPopup>();
    ASSERT_TRUE(popup);
    const RewardInfoList lines{CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 300)};
    // Both patrol levels count; the caravan's mission belongs to another category.
    auto result = popup->Open(DETACHMENT_CATEGORY_TYPE::DCT_EXP, lines, {8210201, 8210202, 8210101});
    Play({"wait CUIDetachmentRewardPopup/Redetachment", "seconds 0.3"});
    EXPECT_EQ(popup->NeedTicket(), 13);
    Play({"expect CUIDetachmentRewardPopup/Cost \"-13\"", "expect CUIDetachmentRewardPopup/Title \"Border Patrol\""});

    SetStamina(12);
    Play({"tap CUIDetachmentRewardPopup/Redetachment", "seconds 0.3"});
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_FALSE(result->IsDone);
    SetStamina(13);
    Play({"tap CUIDetachmentRewardPopup/Redetachment", "gone CUIDetachmentRewardPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value);

    // Closed without choosing, the answer is no; without missions nothing is owed.
    popup = Ui().GetUI<CUIDetachmentRewardPopup>();
    result = popup->Open(DETACHMENT_CATEGORY_TYPE::DCT_EXP, lines, {});
    Play({"wait CUIDetachmentRewardPopup/CloseButton", "seconds 0.3"});
    EXPECT_EQ(popup->NeedTicket(), 0);
    Play({"tap CUIDetachmentRewardPopup/CloseButton", "gone CUIDetachmentRewardPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

}  // namespace

namespace {

/// The border patrol's first level is back and its second still out, neither with a party recorded.
struct DispatchRowsTest : LobbyUITest {
    DispatchRowsTest() {
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CFacilityManager::Detachment().SetDetachment({WSDetachmentData{8210201, {}, "2030-05-03T11:00:00Z"},
                                                      WSDetachmentData{8210202, {}, "2030-05-03T15:00:00Z"}});
        SetStamina(13);
        Service.Answer("detachment/start", "{}");
    }
};

}  // namespace

TEST_F(DispatchRowsTest, ARowBackFirstAsksForItsDispatchAgainWhileItsCategoryStillRuns) {
    Ui().GetUI<CUIDetachmentAllReward>()->Open();
    Play({"wait CUIDetachmentAllReward/Row/Again", "expect CUIDetachmentAllReward/Row/Cost \"-13\""});
    const auto sent = [this](const std::string& path) { return std::ranges::count(Service.Paths(), path) > 0; };
    EXPECT_FALSE(sent("detachment/finish")) << "a category with a party out is not collected";
    Play({"tap CUIDetachmentAllReward/Row/Again", "seconds 0.5"});
    EXPECT_TRUE(sent("detachment/start"));
}

namespace {

/// Both border patrol levels are back: the first with its one place taken, the second with one of its two.
struct DispatchResendTest : LobbyUITest {
    DispatchResendTest() {
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        for (const int64_t uid : {71, 72}) CPlayer::CharacterInventory().CreateCharacter({.UID = uid, .ID = 2000001});
        CFacilityManager::Detachment().SetDetachment({WSDetachmentData{8210201, {"71"}, "2030-05-03T11:00:00Z"},
                                                      WSDetachmentData{8210202, {"72"}, "2030-05-03T11:00:00Z"}});
        SetStamina(99);
        Service.Answer("detachment/finish",
                       R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
        Service.Answer("detachment/start", "{}");
    }
};

}  // namespace

TEST_F(DispatchResendTest, SendingAgainSendsOnlyTheFullPartiesAndTellsTheWindowAfterEachStep) {
    int finished = 0;
    RunDetached(
        CFacilityManager::Detachment().ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_EXP, [&] { ++finished; }));
    // The shared popup in its dispatch form: the first mission's name and what both levels cost to send again.
    Play({"wait CUIRewardPopup/Redetachment", "seconds 1", "expect CUIRewardPopup/Title \"Border Patrol\"",
          "expect CUIRewardPopup/m_TicketText \"-13\"", "wait CUIRewardPopup/MoveAgit"});
    EXPECT_EQ(finished, 1);
    Play({"tap CUIRewardPopup/Redetachment", "gone CUIRewardPopup", "seconds 0.5"});
    const Json sent = Service.Last("detachment/start");
    ASSERT_EQ(sent["DetachmentList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["DetachmentList"].AsArray()[0]["DetachmentID"].AsInt64(), 8210201);
    EXPECT_EQ(finished, 2);
}

// The second level asks for heroes of level 30: a full party with one below it keeps both from leaving again, and the
// player who puts the question away is told once more that the parties came home.
TEST_F(DispatchResendTest, AHeroBelowTheLevelStopsTheWholeResendAndNoKeepsThePlayerWhereHeIs) {
    CPlayer::CharacterInventory().CreateCharacter({.UID = 73, .ID = 2000009, .Level = 40});
    CFacilityManager::Detachment().SetDetachment({WSDetachmentData{8210202, {"72", "73"}, "2030-05-03T11:00:00Z"}});
    int finished = 0;
    RunDetached(
        CFacilityManager::Detachment().ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_EXP, [&] { ++finished; }));
    Play({"wait CUIRewardPopup/Redetachment", "seconds 1", "tap CUIRewardPopup/Redetachment", "gone CUIRewardPopup",
          "wait CUIMessageBox/Yes", "expect CUIMessageBox \"" + GetML("SYS_DETACHMENT_CONDITION_CHECK_TOOTIP") + "\"",
          "expect CUIMessageBox/Yes \"" + GetML("SYS_MOVE") + "\"", "back", "gone CUIMessageBox"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "detachment/start"), 0);
    EXPECT_EQ(finished, 2);
}

namespace {

/// The caravan guard is all back, its first level full and its second half filled; of the border patrol only the
/// first level is back.
struct DispatchAllRewardTest : LobbyUITest {
    void SendOut(int heroLevel) {
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CPlayer::CharacterInventory().CreateCharacter({.UID = 71, .ID = 2000001, .Level = uint8_t(heroLevel)});
        CPlayer::CharacterInventory().CreateCharacter({.UID = 72, .ID = 2000009, .Level = 20});
        CFacilityManager::Detachment().SetDetachment({WSDetachmentData{8210101, {"71"}, "2030-05-03T11:00:00Z"},
                                                      WSDetachmentData{8210102, {"72"}, "2030-05-03T11:00:00Z"},
                                                      WSDetachmentData{8210201, {}, "2030-05-03T11:00:00Z"},
                                                      WSDetachmentData{8210202, {}, "2030-05-03T15:00:00Z"}});
        SetStamina(99);
        Service.Answer("detachment/finish",
                       R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
        Service.Answer("detachment/start", "{}");
        Ui().GetUI<CUIDetachmentAllReward>()->Open();
        Play({"wait CUIRewardPopup", "seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    }
    ~DispatchAllRewardTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CFacilityManager::Detachment().Release();
    }

    static bool CanSendAll() {
        return Node::FindAnywhere("CUIDetachmentAllReward/SendAll")->GetComponent<CUIButton>()->Interactable();
    }
};

}  // namespace

// Opening collects the caravan alone; its row, back now, costs both levels but sends again only the full one.
TEST_F(DispatchAllRewardTest, OpeningCollectsTheCategoriesAllBackAndSendsAgainTheirFullParties) {
    SendOut(20);
    const Json collected = Service.Last("detachment/finish");
    EXPECT_EQ(collected["Finish"].AsInt64(), 1);
    ASSERT_EQ(collected["DetachmentIDList"].AsArray().size(), 2u);
    EXPECT_EQ(collected["DetachmentIDList"].AsArray()[0].AsInt64(), 8210101);
    EXPECT_EQ(collected["DetachmentIDList"].AsArray()[1].AsInt64(), 8210102);
    Play({"expect CUIDetachmentAllReward/TotalCost \"-13\""});
    EXPECT_TRUE(CanSendAll());

    Play({"tap CUIDetachmentAllReward/SendAll", "seconds 0.5"});
    const Json sent = Service.Last("detachment/start");
    ASSERT_EQ(sent["DetachmentList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["DetachmentList"].AsArray()[0]["DetachmentID"].AsInt64(), 8210101);
    EXPECT_EQ(sent["DetachmentList"].AsArray()[0]["CharList"].AsArray()[0].AsString(), "71");
}

// A hero now below the mission's level keeps the row out of the total, and the row's own button says why.
TEST_F(DispatchAllRewardTest, AHeroBelowTheMissionsLevelKeepsTheRowFromBeingSentAgain) {
    SendOut(5);
    Play({"expect CUIDetachmentAllReward/TotalCost \"-0\""});
    EXPECT_FALSE(CanSendAll());
    Play({"tap CUIDetachmentAllReward/Row[0]/Again", "wait CUIMessageBox", "tap CUIMessageBox/Yes",
          "gone CUIMessageBox"});
    EXPECT_EQ(std::ranges::count(Service.Paths(), "detachment/start"), 0);
}
