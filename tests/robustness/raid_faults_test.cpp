// The raid workshop's craft, the special request's sweep and the event missions' claims, failed in each way a network
// or a server fails: the player is told or the request is sent again, and afterwards the client's materials, gold,
// equipment, stamina and runs of the day are the server's.

#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player_queries.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

class RaidFaults : public RequestFaultTest<RaidFaults> {
protected:
    RaidFaults() : RequestFaultTest("raid") {
        Local.PutInState(CPlayer::UserUID(), "raids-ready");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    }

public:
    using ServerTest::SignIn;

    /// True when the request went through in the end.
    template <class R>
    bool SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        if (Screen->Restarts != restarts) SignIn();
        return sent;
    }

    static std::string Held() {
        const auto count = [](int id) {
            const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(id);
            return item ? item->Quantity : 0;
        };
        const auto earth = CDungeonDataManager::Instance().GetDungeonData(8111102);
        return fmt::format("core {} alloy {} gold {} equipment {} stamina {} today {} crystals {}", count(8100801),
                           count(8100806), CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD),
                           CPlayer::ItemInventory().GetInventoryEquipItemCount(),
                           CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), earth ? earth->ClearCountDaily : -1,
                           CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE));
    }

    /// What the client holds after a request that went through is what the account says when it is read again; one
    /// that failed is settled by that reading.
    void ExpectRaidAgreement(bool sent) {
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
        const std::string held = Held();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
        if (sent) EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    static bool Craft(RaidFaults& test, const RequestFailure& failure) {
        CWebREQ_ItemCraft craft;
        craft.CraftID = 8161010;
        craft.Count = 1;
        craft.AdditionItemUID = "0";
        return test.SendThrough(craft, failure);
    }

    /// The earth beast's first step mission, which the two earth clears of the account have done.
    static bool EventMission(RaidFaults& test, const RequestFailure& failure) {
        CWebREQ_MissionTaskReward reward;
        reward.Type = MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1;
        reward.TaskIDList = {9000101};
        return test.SendThrough(reward, failure);
    }

    static bool Sweep(RaidFaults& test, const RequestFailure& failure) {
        CWebREQ_DungeonUseSweepTicket sweep;
        sweep.DungeonID = 8111102;
        sweep.Count = 1;
        sweep.DungeonMode = int(DUNGEON_MODE::DM_RAID_1);
        sweep.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_EARTH);
        sweep.DungeonLevel = 2;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (sweep.Deck.CharList.size() < 4) sweep.Deck.CharList.push_back(std::to_string(uid));
        return test.SendThrough(sweep, failure);
    }
};

using RaidRequest = AgreedRequest<RaidFaults>;

const RaidRequest RaidRequests[] = {
    {"Craft", RaidFaults::Craft},
    {"SpecialSweep", RaidFaults::Sweep},
    {"EventMission", RaidFaults::EventMission},
};

class RaidFault : public RaidFaults, public testing::WithParamInterface<std::tuple<RaidRequest, RequestFailure>> {};

TEST_P(RaidFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    ExpectRaidAgreement(request.walk(*this, failure));
}

INSTANTIATE_TEST_SUITE_P(Raids, RaidFault,
                         testing::Combine(testing::ValuesIn(RaidRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
