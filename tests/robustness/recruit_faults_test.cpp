// Each request of the equipment recruit, its pick-up and its monthly task, the elemental choice, the custom banner's
// pick-ups and the mileage shops, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's pieces, tickets, heroes and mileage are the server's.

#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

class RecruitFaults : public RequestFaultTest<RecruitFaults> {
protected:
    /// The cases share one server, each as a new guest of its own, with tickets and mileage to spend.
    RecruitFaults() : RequestFaultTest("recruit") {
        Local.PutInState(CPlayer::UserUID(), "recruit-mileage");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_RecruitInfo{}));
    }

    /// Sends it with the fault armed and answers as a player who goes on would, reloading what the lobby reads on
    /// return after a lost answer.
    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (Screen->Restarts != restarts) return SignIn();
        if (!sent) LoadAccount();
    }

    /// What the recruit window does after a failed choice: it reads the recruit's state again.
    void ReloadRecruit() {
        const auto info = Send(CWebREQ_RecruitInfo{});
        ASSERT_TRUE(info);
        CRecruitManager::Instance()->SetRecruitInfo(*info.Result());
    }

    void ExpectRecruitAgreement() {
        const auto info = Send(CWebREQ_RecruitInfo{});
        ASSERT_TRUE(info);
        const auto elemental = std::ranges::find(info->RecruitGroupSelectList, RECRUIT_TYPE::ELEMENTAL,
                                                 &WSRecruitGroupSelectData::RecruitType);
        ASSERT_NE(elemental, info->RecruitGroupSelectList.end());
        EXPECT_EQ(CRecruitManager::Instance()->m_nElementalPickupID, elemental->GroupID);
        const auto festival = std::ranges::find(info->RecruitGroupSelectList, RECRUIT_TYPE::TELVA_FES_SELECTION,
                                                &WSRecruitGroupSelectData::RecruitType);
        ASSERT_NE(festival, info->RecruitGroupSelectList.end());
        const auto& chosen = CRecruitManager::Instance()->RecruitTelvaFesSeletion;
        EXPECT_EQ(chosen.IsSelected(), festival->GroupID != 0);
        if (chosen.IsSelected()) EXPECT_EQ(chosen.Templet()->ID, festival->GroupID);
        ExpectAgreement();
    }

    /// The configured pieces with their first options, saved as the month's pick-up.
    static CWebREQ_RecruitEquipmentPickupUpdate DefaultPickup() {
        CRecruitEquipmentPickup pickup;
        pickup.EnsureDefaultData();
        CWebREQ_RecruitEquipmentPickupUpdate save;
        save.GroupID = 7600010;
        save.EquipRecruitSelectList = pickup.GetUpdateData();
        return save;
    }

    void ExpectPickupAgreement() {
        const auto info = Send(CWebREQ_RecruitInfo{});
        ASSERT_TRUE(info);
        CRecruitEquipmentPickup server;
        server.SetData(info->EquipRecruitSelectList, false);
        const CRecruitEquipmentPickup& client = CRecruitManager::Instance()->RecruitEquipmentPickup;
        EXPECT_EQ(client.IsSelected, server.IsSelected);
        EXPECT_EQ(client.GetUpdateData().size(), server.GetUpdateData().size());
    }

    friend struct RecruitRequest;
};

struct RecruitRequest {
    const char* name;
    void (*walk)(RecruitFaults& test, const RequestFailure& failure);

    static void EquipmentDraw(RecruitFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(RecruitFaults::DefaultPickup()));
        CWebREQ_RecruitEquipmentRecruit draw;
        draw.GroupID = 7600010;
        draw.RecruitBuyType = int(RECRUIT_BUY_TYPE::RBT_RECRUIT_10);
        test.SendThrough(draw, failure);
    }

    // Ten pieces fill the month's task once; its claim pays one free ticket, whatever the network did to the answer.
    static void EquipmentTaskClaim(RecruitFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(RecruitFaults::DefaultPickup()));
        test.Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000008, 10);
        CWebREQ_RecruitEquipmentRecruit draw;
        draw.GroupID = 7600010;
        draw.RecruitBuyType = int(RECRUIT_BUY_TYPE::RBT_RECRUIT_10);
        ASSERT_TRUE(test.Send(draw));
        ASSERT_TRUE(test.Send(CWebREQ_MissionInfo{}));
        CWebREQ_MissionTaskRewardRepeat claim;
        claim.TaskID = 7600010;
        test.SendThrough(claim, failure);
        CContentTaskManager::Instance().Initialize();
        ASSERT_TRUE(test.Send(CWebREQ_MissionInfo{}));
        const auto task =
            CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_RECRUIT_EQUIP, 7600010);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->CurrentValue, task->CurrentRank == 1 ? 0 : 10) << "paid once or not at all";
    }

    static void ElementChoice(RecruitFaults& test, const RequestFailure& failure) {
        CWebREQ_RecruitSelectGroup choice;
        choice.GroupID = 7600012;
        test.SendThrough(choice, failure);
        if (CRecruitManager::Instance()->m_nElementalPickupID != choice.GroupID) test.ReloadRecruit();
    }

    static void FestivalChoice(RecruitFaults& test, const RequestFailure& failure) {
        CWebREQ_RecruitSelectGroup choice;
        choice.GroupID = 7600021;
        test.SendThrough(choice, failure);
        if (!CRecruitManager::Instance()->RecruitTelvaFesSeletion.IsSelected()) test.ReloadRecruit();
    }

    // The custom banner's pick-ups, saved before its draw: a draw after a lost answer sends them again unless the
    // server's copy that the client holds already has them, and the server takes the same choice again as it is.
    static void CustomPickupSave(RecruitFaults& test, const RequestFailure& failure) {
        CWebREQ_CustomPickUpUpdate save;
        save.CharIDList = {2000001, 2000002, 2000005};
        test.SendThrough(save, failure);
        const CRecruitCustomPickup& held = CRecruitManager::Instance()->RecruitCustomPickup;
        if (held.CustomPickupCharIDList != save.CharIDList) ASSERT_TRUE(test.Send(save));
        const auto info = test.Send(CWebREQ_CustomPickUpInfo{});
        ASSERT_TRUE(info && info->CustomPickUpData);
        EXPECT_EQ(info->CustomPickUpData->CharIDList, save.CharIDList);
        EXPECT_EQ(held.CustomPickupCharIDList, save.CharIDList);
    }

    static void MileageGood(RecruitFaults& test, const RequestFailure& failure) {
        test.SendThrough(CWebREQ_ShopBuy{7600601, 1, 0}, failure);
    }

    // What the pick-up popup does after a failed save: the model stays as the server has it, and a refresh agrees.
    static void PickupSave(RecruitFaults& test, const RequestFailure& failure) {
        test.SendThrough(RecruitFaults::DefaultPickup(), failure);
        test.ReloadRecruit();
        test.ExpectPickupAgreement();
    }

    static void EquipmentMileageGood(RecruitFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Send(RecruitFaults::DefaultPickup()));
        test.Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EQUIP_MILEAGE), 150);
        test.SendThrough(CWebREQ_ShopBuy{7602301, 1, 0}, failure);
    }
};

const RecruitRequest RecruitRequests[] = {
    {"EquipmentDraw", RecruitRequest::EquipmentDraw},   {"EquipmentTaskClaim", RecruitRequest::EquipmentTaskClaim},
    {"ElementChoice", RecruitRequest::ElementChoice},   {"MileageGood", RecruitRequest::MileageGood},
    {"PickupSave", RecruitRequest::PickupSave},         {"EquipmentMileageGood", RecruitRequest::EquipmentMileageGood},
    {"FestivalChoice", RecruitRequest::FestivalChoice}, {"CustomPickupSave", RecruitRequest::CustomPickupSave},
};

class RecruitFault : public RecruitFaults,
                     public testing::WithParamInterface<std::tuple<RecruitRequest, RequestFailure>> {};

TEST_P(RecruitFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectRecruitAgreement();
}

INSTANTIATE_TEST_SUITE_P(Recruit, RecruitFault,
                         testing::Combine(testing::ValuesIn(RecruitRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

INSTANTIATE_TEST_SUITE_P(RecruitSpoiled, RecruitFault,
                         testing::Combine(testing::ValuesIn(RecruitRequests), testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
