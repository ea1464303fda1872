// The workshop's consumable crafts and recycles, and each step of the made-to-order craft, failed in each way a network
// or a server fails: the player is told or the request is sent again, and afterwards the client's materials, the
// period's craft counts and the design of the custom craft are the server's.

#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/facility_messages.h"
#include "player/user/user_messages.h"
#include "request_faults.h"
#include "ui/crafting/custom_craft_select.h"

#include <fmt/format.h>

namespace {

constexpr int Scrap = 7400202;      // the workshop's common material
constexpr int EarthCore = 8100811;  // the earth weapon core
constexpr int Blade = 7610101;      // a custom-craft weapon
constexpr int ScrapCategory = 8150301;

class CraftingFaults : public RequestFaultTest<CraftingFaults> {
protected:
    CraftingFaults() : RequestFaultTest("crafting") {}

public:
    using RequestFaultTest::Send;

    void Begin(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ReadWorkshop();
    }

    /// What the lobby reads of the home base, and the workshop and the custom craft when they open.
    void ReadWorkshop() {
        EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
        EXPECT_TRUE(Send(CWebREQ_UserItemCraftConsume()));
        EXPECT_TRUE(Send(CWebREQ_ItemCustomInfo()));
    }

    template <class R, class Apply = std::nullptr_t>
    void SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const int restarts = Screen->Restarts;
        const auto [sent, told] = SendFailing(std::move(request), failure, apply);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        // A game that started again reads the workshop as the lobby does, on the way in.
        if (Screen->Restarts != restarts) {
            SignIn();
            ReadWorkshop();
        }
    }

    static std::string UIDOf(int itemID) {
        return std::to_string(CPlayer::ItemInventory().GetItemFromTempleteID(itemID)->UID);
    }

    static CWebREQ_ItemCustomUpdate Step(int16_t step) {
        CWebREQ_ItemCustomUpdate request;
        request.ItemCustomStep = step;
        return request;
    }

    /// What the workshop's tabs and the custom craft's chapters show of the account.
    static std::string Held() {
        const CCustomCraftData& craft = CFacilityManager::CustomCraft().m_CraftData;
        std::string held = fmt::format("part {} item {} made {}/{}/{} undecided {} options", craft.ItemSubType,
                                       craft.ItemID, craft.CreateStatus, craft.BonusCreateStatus,
                                       craft.BonusCreateCount, craft.GetIsHaveChangeSubOption());
        for (const int id : craft.OptionList) held += fmt::format(" {}", id);
        held += " subs";
        for (const WSSubOption& sub : craft.SubOptionList) held += fmt::format(" {}:{}", sub.OptionID, sub.Level);
        return held + fmt::format(" scrap crafts {}",
                                  CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(ScrapCategory));
    }
};

using CraftingRequest = AgreedRequest<CraftingFaults>;

const CraftingRequest CraftingRequests[] = {
    // Read only: the period's counts of the workshop, and the design of the custom craft.
    {"WorkshopInfo",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("crafting-ready");
         test.SendThrough(CWebREQ_UserItemCraftConsume(), failure);
         return true;
     }},
    {"CustomInfo",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft-rolled");
         test.SendThrough(CWebREQ_ItemCustomInfo(), failure);
         return true;
     }},
    {"Consume",
     [](CraftingFaults& test, const RequestFailure& failure) {
         // Four of the category's limit: counted once, whatever became of the answer.
         test.Begin("crafting-ready");
         CWebREQ_ItemCraftConsume request;
         request.CraftConsumeID = 8150311;
         request.Count = 4;
         test.SendThrough(request, failure);
         return true;
     }},
    {"Recycle",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("crafting-ready");
         CWebREQ_ItemCraftRecycle request;
         request.CraftRecycleID = 8150321;
         request.UseItemList = {WSItemSimpleData(std::stoll(CraftingFaults::UIDOf(Scrap)), 10),
                                WSItemSimpleData(std::stoll(CraftingFaults::UIDOf(EarthCore)), 2)};
         request.UseAssetList = {WSAssetData{ASSET_TYPE::AT_FACILITY, 5}};
         test.SendThrough(request, failure);
         return true;
     }},
    {"CustomPart",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft");
         auto request = CraftingFaults::Step(1);
         request.ItemCustomData.ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
         test.SendThrough(request, failure);
         return true;
     }},
    {"CustomItem",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft");
         auto part = CraftingFaults::Step(1);
         part.ItemCustomData.ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
         if (!test.Send(part)) return false;
         auto request = CraftingFaults::Step(2);
         request.ItemCustomData.ItemID = Blade;
         test.SendThrough(request, failure);
         return true;
     }},
    {"CustomRoll",
     [](CraftingFaults& test, const RequestFailure& failure) {
         // The first roll of the sub options: it becomes the design's set, and the effection is spent.
         test.Begin("custom-craft");
         auto part = CraftingFaults::Step(1);
         part.ItemCustomData.ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
         auto item = CraftingFaults::Step(2);
         item.ItemCustomData.ItemID = Blade;
         auto options = CraftingFaults::Step(3);
         options.ItemCustomData.OptionList = {2, 7610101};
         if (!test.Send(part) || !test.Send(item) || !test.Send(options)) return false;
         // The window stores the roll when the answer comes.
         test.SendThrough(CWebREQ_ItemCustomSubOptionChangeInfo(), failure,
                          [](const CWebRES_ItemCustomSubOptionChangeInfo& rolled) {
                              CUICustomCraftSelectSubOption::StoreRolled(rolled.SubOptionList);
                          });
         return true;
     }},
    {"CustomDecide",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft-rolled");
         auto request = CraftingFaults::Step(4);
         request.IsSelected = 1;
         test.SendThrough(request, failure);
         return true;
     }},
    {"CustomCraft",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft-rolled");
         auto keep = CraftingFaults::Step(4);
         keep.IsSelected = 0;
         if (!test.Send(keep)) return false;
         test.SendThrough(CWebREQ_ItemCustomCraft(), failure);
         return true;
     }},
    {"CustomExtraForCrystals",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft-made");
         test.SendThrough(CraftingFaults::Step(5), failure);
         return true;
     }},
    {"CustomExtraForAKey",
     [](CraftingFaults& test, const RequestFailure& failure) {
         test.Begin("custom-craft-made");
         test.SendThrough(CWebREQ_ItemCustomUpdateByChip(), failure);
         return true;
     }},
};

class CraftingFault : public CraftingFaults,
                      public testing::WithParamInterface<std::tuple<CraftingRequest, RequestFailure>> {};

TEST_P(CraftingFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    ASSERT_TRUE(request.walk(*this, failure)) << "the case's first steps were refused";
    const std::string held = Held();
    ExpectAgreement();
    ReadWorkshop();
    EXPECT_EQ(held, Held()) << "the client's workshop differs from the server's";
}

INSTANTIATE_TEST_SUITE_P(Crafting, CraftingFault,
                         testing::Combine(testing::ValuesIn(CraftingRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

INSTANTIATE_TEST_SUITE_P(CraftingSpoiled, CraftingFault,
                         testing::Combine(testing::ValuesIn(CraftingRequests),
                                          testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
