/*
 * Tests the step-up package window and the period rules that decide what it offers. A window test
 * first sets which steps are bought, then the mission count if it needs one, and only then opens
 * the window and reads its nodes by path. The period and group tests call static functions
 * directly, with the server's time pinned where it matters. Shop products, mission state and
 * server time are shared between tests, so they are released, initialized again or set back as a
 * test ends.
 */
#include "ui/shop/step_up_package.h"
#include "data/shop/product_records.h"
#include "data/table_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/display/display_lists.h"
#include "ui/display/period.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int Winter = 7880001;  // steps 7880011, 7880012 and 7880013

struct StepUpPackageTest : LobbyUITest {
    ~StepUpPackageTest() override { CShopManager::Instance()->Release(); }

    // Marks the first steps as bought once and the rest as not bought: 2 gives 7880011 and 7880012
    // a count of 1 and 7880013 a count of 0. The shop is released first so that counts from an
    // earlier call cannot linger, which matters where one test calls this several times.
    static void Bought(int steps) {
        CShopManager::Instance()->Release();
        std::vector<WSProductSimpleData> states;
        for (int step = 0; step < 3; ++step)
            states.push_back({.ProductID = 7880011 + step, .BuyCount = int16_t(step < steps ? 1 : 0)});
        CShopManager::Instance()->SetProductList(states);
    }

    // Waits for the last step's cell, so the checks that follow do not run on a half-filled list.
    // Purchases and missions have to be set before this call.
    void OpenWindow() {
        Ui().GetUI<CUIStepUpPackageMain>()->Open(Winter);
        Play({"wait CUIStepUpPackageMain/StepList/7880013", "seconds 0.5"});
    }

    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }

    static float Bar() {
        const auto node = Node::FindAnywhere("CUIStepUpPackageMain/StepBar");
        const auto bar = node ? node->GetComponent<Slider>() : nullptr;
        // A normalized value lies between 0 and 1, so -1 for a missing bar cannot pass as a real
        // reading, not even as the empty bar expected with nothing bought.
        return bar ? bar->NormalizedValue() : -1;
    }
};

// Steps begin 280 + 12 = 292 units apart and the middle of the first is at 140. With three bought
// the bar therefore ends at 140 + 2 * 292 = 724, the middle of the third. With none left to buy no
// step is chosen, which the null path stands for.
TEST_F(StepUpPackageTest, TheNextStepIsChosenAndTheBarReachesTheMiddleOfTheLastOneBought) {
    const struct {
        int bought;
        const char* chosen;
        float bar;
    } cases[] = {
        // How far along the bar, in canvas units, under steps 280 wide 12 apart.
        {0, "CUIStepUpPackageMain/7880011/Selected", 0.f},
        {1, "CUIStepUpPackageMain/7880012/Selected", 140.f},
        {3, nullptr, 140.f + 2 * 292.f},
    };
    for (const auto& test : cases) {
        Bought(test.bought);
        OpenWindow();
        // All three steps are checked, so a second selected step fails too. The null test comes
        // first in the condition because a string_view must not be compared with a null pointer.
        for (const char* step : {"CUIStepUpPackageMain/7880011/Selected", "CUIStepUpPackageMain/7880012/Selected",
                                 "CUIStepUpPackageMain/7880013/Selected"})
            EXPECT_EQ(Shown(step), test.chosen && std::string_view(step) == test.chosen) << test.bought << " " << step;
        // The slider reports a fraction, so the expected units are divided by the bar's actual
        // width. The check above zero guards that division.
        const float width = Node::FindAnywhere("CUIStepUpPackageMain/StepBar")->GetRect()->Size().x;
        ASSERT_GT(width, 0.f);
        EXPECT_NEAR(Bar(), test.bar / width, 1e-4) << test.bought;
        EXPECT_EQ(Shown("CUIStepUpPackageMain/7880011/Complete"), test.bought >= 1);
        EXPECT_EQ(Shown("CUIStepUpPackageMain/7880013/Complete"), test.bought >= 3);
        Ui().GetUI<CUIStepUpPackageMain>()->Close();
        // The next round looks for the same paths, so the old window has to be gone or its nodes
        // could answer for the new one.
        Play({"gone CUIStepUpPackageMain"});
    }
}

// The group's three rewards fill the three slots, each with its target; the bar counts to the number of rewards and
// stands at the count reached, and the rewards reached and not yet taken can be claimed.
TEST_F(StepUpPackageTest, TheMissionSlotsShowEachRewardsTargetAndTheBarTheCountReached) {
    Bought(2);
    CMissionManager::Instance().Initialize();
    CWebRES_MissionInfo info;
    // A count of 2 against targets of 1, 2 and 3 makes the first two slots claimable and leaves
    // the third without its claim button.
    info.ContentTaskInfo.push_back({.ContentTaskID = 3505, .Value = 2});
    CMissionManager::Instance().SetTaskInfo(info);
    OpenWindow();
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string path = "CUIStepUpPackageMain/MissionSlot" + std::to_string(slot);
        ASSERT_TRUE(Shown(path)) << slot;
        const auto target = Node::FindAnywhere(path + "/Target");
        ASSERT_TRUE(target) << slot;
        EXPECT_EQ(target->GetComponent<Text>()->GetText(), std::to_string(slot));
        EXPECT_EQ(Shown(path + "/Claim"), slot <= 2) << slot;
    }
    const auto node = Node::FindAnywhere("CUIStepUpPackageMain/MissionBar");
    ASSERT_TRUE(node);
    const auto bar = node->GetComponent<Slider>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->MaxValue(), 3.f);
    EXPECT_EQ(bar->Value(), 2.f);
    // The mission manager outlives the test and the fixture's destructor releases only the shop,
    // so the count set above is cleared here.
    CMissionManager::Instance().Initialize();
}

// A group of fewer rewards than slots shows none of them; its bar still counts to the number of rewards.
TEST_F(StepUpPackageTest, AGroupOfFewerRewardsThanSlotsShowsNoneButCountsThemOnTheBar) {
    // Two rows share the group of the opened window, so the bar's maximum is 2 while the window
    // has three slots. The count of 1 reaches the first target, yet even that slot stays hidden.
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(
        <Defaults MissionCategoryType="MCT_STEP_UP_PACKAGE" GroupID="7880001" TaskGroupRank="1" ContentTaskID="3505"
                  MissionDescriptionText="SYS_CHECK_COUNT"/>
        <Row ID="7880021" TaskGroupID="7880021" Value="1" RewardID="7880021"/>
        <Row ID="7880022" TaskGroupID="7880022" Value="2" RewardID="7880022"/>)");
    Bought(1);
    CMissionManager::Instance().Initialize();
    CWebRES_MissionInfo info;
    info.ContentTaskInfo.push_back({.ContentTaskID = 3505, .Value = 1});
    CMissionManager::Instance().SetTaskInfo(info);
    OpenWindow();
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_FALSE(Shown("CUIStepUpPackageMain/MissionSlot" + std::to_string(slot))) << slot;
    const auto bar = Node::FindAnywhere("CUIStepUpPackageMain/MissionBar")->GetComponent<Slider>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->MaxValue(), 2.f);
    EXPECT_EQ(bar->Value(), 1.f);
    CMissionManager::Instance().Initialize();
}

// A reward that holds equipment is not asked for while the equipment bag is full. With room it is asked for under the
// step-ups' mission, its reward shown, and the slot then offers it no more.
TEST_F(StepUpPackageTest, ARewardWithEquipmentWaitsForRoomInTheBagAndIsThenReceived) {
    // Three rows are needed although only the first is claimed, since with fewer rewards than
    // slots there would be no slot to tap. The first row's reward is the one that holds equipment,
    // which the assertion below confirms before the bag matters.
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(
        <Defaults MissionCategoryType="MCT_STEP_UP_PACKAGE" GroupID="7880001" TaskGroupRank="1" ContentTaskID="3505"
                  MissionDescriptionText="SYS_CHECK_COUNT"/>
        <Row ID="7880021" TaskGroupID="7880021" Value="1" RewardID="7400302"/>
        <Row ID="7880022" TaskGroupID="7880022" Value="2" RewardID="7880022"/>
        <Row ID="7880023" TaskGroupID="7880023" Value="3" RewardID="7880023"/>)");
    ASSERT_TRUE(CUtilUI::IsExistItemTypeFromReward(7400302, ITEM_TYPE::IT_EQUIP));
    // Sets how many slots the equipment bag has, not how many items lie in it. The special
    // equipment bag is kept at 100 so that only the ordinary one can be full.
    const auto room = [](int equipment) {
        for (const auto [type, count] : {std::pair{SLOT_TYPE::ST_INVENTORY_EQUIP, equipment},
                                         std::pair{SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL, 100}}) {
            auto slots = MakeShared<CSlotData>(type);
            slots->CurrentSlotCount = count;
            CPlayer::SlotCountDic.insert_or_assign(type, slots);
        }
    };
    Bought(1);
    CMissionManager::Instance().Initialize();
    CWebRES_MissionInfo info;
    info.ContentTaskInfo.push_back({.ContentTaskID = 3505, .Value = 1});
    CMissionManager::Instance().SetTaskInfo(info);
    // As many slots as items held means no free slot, whatever the account owns; with no items it
    // is 0 of 0.
    room(CPlayer::ItemInventory().GetInventoryEquipItemCount());
    OpenWindow();

    Play({"tap CUIStepUpPackageMain/MissionSlot1/Claim", "expect CUIMessageBox " + GetML("SYS_INVENTORY_FULL_MES"),
          "tap CUIMessageBox/No", "gone CUIMessageBox", "seconds 0.3"});
    // The full bag has to stop the claim before anything is sent, so the message alone would not
    // be enough.
    EXPECT_TRUE(Service.Requests("mission/taskReward").empty());

    // The window stays open while the bag grows, so the second tap has to go by the new slot count
    // and not by one kept from the opening. The answer is prepared before the tap that asks for
    // it.
    room(100);
    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    Play({"tap CUIStepUpPackageMain/MissionSlot1/Claim", "wait CUIRewardPopup/Title"});
    ASSERT_EQ(Service.Requests("mission/taskReward").size(), 1u);
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"], Json(int(MISSION_CATEGORY_TYPE::MCT_STEP_UP_PACKAGE)));
    ASSERT_EQ(sent["TaskIDList"].AsArray().size(), 1u);
    // The request names the reward's row, 7880021, and not the content task 3505 that all three
    // rows share.
    EXPECT_EQ(sent["TaskIDList"].AsArray()[0], Json(7880021));
    // The count still stands at the target, so the claim button can only go because the reward has
    // been taken.
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUIStepUpPackageMain/MissionSlot1/Claim"});
    CMissionManager::Instance().Initialize();
}

// A step is on sale while the server's time lies in its period; an unset end does not bound it, while without a start
// only the end counts.
TEST(StepUpPeriod, AnUnsetDateIsNoBound) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    const DateTime now(2025, 1, 10, 12, 0, 0);
    // Pins the clock all cases are measured against. The old time is put back after the loop,
    // which is reached even when a case fails, because EXPECT does not end the test.
    CPlayer::SetServerTime(now);
    const DateTime unset;
    // Both ends belong to the period, so one that starts and ends at this very moment is open. The
    // last case is closed because without a start only the end counts, and there is none.
    const struct {
        DateTime start, end;
        bool open;
    } cases[] = {
        {now.AddDays(-1), now.AddDays(1), true},
        {now, now, true},
        {now.AddDays(1), now.AddDays(2), false},
        {now.AddDays(-2), now.AddDays(-1), false},
        {unset, now.AddDays(1), true},
        {unset, now.AddDays(-1), false},
        {now.AddDays(-1), unset, true},
        {now.AddDays(1), unset, false},
        {unset, unset, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUtilUI::IsValidPeriod(c.start, c.end), c.open)
            << c.start.ToString("yyyy-MM-dd") << " " << c.end.ToString("yyyy-MM-dd");
    CPlayer::SetServerTime(before);
}

struct StepUpGroupsTest : TableTest {
    // Restoring in the destructor also covers a test that stops early at a failed ASSERT. The time
    // to restore is taken as the fixture is built, before a test body can change it.
    ~StepUpGroupsTest() override {
        CShopManager::Instance()->Release();
        CPlayer::SetServerTime(m_Before);
    }

    DateTime m_Before = CPlayer::ServerTime_RealTime();
};

// The groups on sale are listed newest first by the start of the first step met, those that start together in the
// order met; a group out of its period, or whose first step has no banner, is left out.
TEST_F(StepUpGroupsTest, TheGroupsOnSaleComeNewestFirstAndNeedABannerOnTheirFirstStep) {
    // Group 1 counts from 101 on January 1, not from 102 on January 8, and so comes last. Groups 2
    // and 3 both start on January 5 and keep their order. Group 4 replaces the default end with
    // one already past on January 10.
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Defaults ProductCategory="PC_STEPUP_PACKAGE" ProductGoodsType="PGT_PACKAGE" MaxBuyCount="1"
                  EndDateTime="2025-02-28 23:59:59"/>
        <Row ID="101" ProductGroupID="1" ProductGroupLevel="1" StartDateTime="2025-01-01 00:00:00"/>
        <Row ID="201" ProductGroupID="2" ProductGroupLevel="1" StartDateTime="2025-01-05 00:00:00"/>
        <Row ID="301" ProductGroupID="3" ProductGroupLevel="1" StartDateTime="2025-01-05 00:00:00"/>
        <Row ID="102" ProductGroupID="1" ProductGroupLevel="2" StartDateTime="2025-01-08 00:00:00"/>
        <Row ID="401" ProductGroupID="4" ProductGroupLevel="1" StartDateTime="2024-12-01 00:00:00"
             EndDateTime="2024-12-31 23:59:59"/>
        <Row ID="501" ProductGroupID="5" ProductGroupLevel="1" StartDateTime="2025-01-09 00:00:00"/>
        <Row ID="602" ProductGroupID="6" ProductGroupLevel="2" StartDateTime="2025-01-09 00:00:00"/>
        <Row ID="601" ProductGroupID="6" ProductGroupLevel="1" StartDateTime="2025-01-09 00:00:00"/>)");
    // Product 501 has no banner, which drops group 5. Group 6 has one for 601 only, but 602 is met
    // first, so the group is left out although its level 1 step has a banner.
    LoadRows(TEMPLET_TYPE::ProductBannerTemplet, R"(
        <Row ID="1" ProductID="101"/> <Row ID="2" ProductID="201"/> <Row ID="3" ProductID="301"/>
        <Row ID="4" ProductID="401"/> <Row ID="6" ProductID="601"/>)");
    CPlayer::SetServerTime(DateTime(2025, 1, 10, 12, 0, 0));
    std::vector<WSProductSimpleData> states;
    for (const int id : {101, 201, 301, 102, 401, 501, 602, 601}) states.push_back({.ProductID = id});
    CShopManager::Instance()->SetProductList(states);

    EXPECT_EQ(CUIStepUpPackageMain::GroupsOnSale(), (std::vector{2, 3, 1}));
}

// A group's tab gives its first product's period by month and day; a product without an end says it has none.
TEST(StepUpPeriod, ATabWithoutAnEndSaysSo) {
    CProductTemplet product;
    // The two dates lie in different years, and the expected text shows that no year is printed.
    product.StartDateTime = DateTime(2024, 12, 20, 0, 0, 0);
    product.EndDateTime = DateTime(2025, 2, 28, 23, 59, 59);
    EXPECT_EQ(CUIStepUpPackageScrollCell::PeriodText(product), "12-20 ~ 02-28");
    // A default DateTime stands for no end, so the words take the place of the second date while
    // the start stays.
    product.EndDateTime = DateTime();
    EXPECT_EQ(CUIStepUpPackageScrollCell::PeriodText(product), "12-20 ~ " + GetML("SYS_PRODUCT_HAS_NOT_ENDDATE"));
}

}  // namespace
