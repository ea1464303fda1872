// The sweep of a cleared dungeon, as the server takes it: runs within the day's limit of a dungeon cleared with every
// mission, paid for, answered with the total and the normal entries; anything else refused with nothing paid.

#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player_queries.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

constexpr int FullyCleared = 8000011;
constexpr int OneStar = 8000013;

struct DungeonSweepServerTest : ServerTest {
    DungeonSweepServerTest() {
        Local.PutInState(CPlayer::UserUID(), "dungeons-sweep");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    }

    static CWebREQ_DungeonUseSweepTicket Sweep(int dungeonID, int count) {
        CWebREQ_DungeonUseSweepTicket request;
        request.DungeonID = dungeonID;
        request.Count = count;
        request.DungeonMode = int(DUNGEON_MODE::DM_NORMAL);
        return request;
    }

    static int DailyClears(int dungeonID) {
        const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
        return data ? data->ClearCountDaily : -1;
    }

    /// Sends it, expects the refusal with its code, and answers the message.
    void ExpectRefused(CWebREQ_DungeonUseSweepTicket request, SYSTEM_LOG code) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ReturnErrCode, int(code)) << request.DungeonID << " x" << request.Count;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(DungeonSweepServerTest, ASweepPaysEachRunAndAnswersTheTotalAndTheNormalEntries) {
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const auto answer = Send(Sweep(FullyCleared, 2));
    ASSERT_TRUE(answer);
    std::vector<REWARD_TYPE> kinds;
    for (const WSRewardData& entry : answer->RewardList) kinds.push_back(entry.RewardType);
    EXPECT_EQ(kinds, (std::vector<REWARD_TYPE>{REWARD_TYPE::RT_TOTAL, REWARD_TYPE::RT_NORMAL}));
    const WSRewardData& normal = answer->RewardList.at(1);
    EXPECT_EQ(normal.UserExp, 2 * 40);
    const auto gold = std::ranges::find(normal.AssetList, ASSET_TYPE::AT_GOLD, &WSAssetData::AssetType);
    ASSERT_NE(gold, normal.AssetList.end());
    EXPECT_EQ(gold->Quantity, 2 * 1500) << "the normal entry holds what was gained, not the new total";
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina - 2 * 5);
    EXPECT_EQ(DailyClears(FullyCleared), 2);
    ExpectAgreement();
}

TEST_F(DungeonSweepServerTest, ASweepBeyondWhatIsAllowedIsRefusedWithNothingPaid) {
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    using enum SYSTEM_LOG;
    const struct {
        int dungeonID;
        int count;
        SYSTEM_LOG code;
    } cases[] = {
        {FullyCleared, 4, SL_DUNGEON_USE_SWEEP_TICKET_4},   // more runs than the day allows
        {FullyCleared, 0, SL_DUNGEON_USE_SWEEP_TICKET_2},   // no run at all
        {FullyCleared, -3, SL_DUNGEON_USE_SWEEP_TICKET_2},  // a negative count
        {OneStar, 1, SL_DUNGEON_USE_SWEEP_TICKET_3},        // cleared, but not with every mission
        {100203, 1, SL_DUNGEON_USE_SWEEP_TICKET_3},         // never cleared
        {999999, 1, SL_DUNGEON_USE_SWEEP_TICKET_1},         // no such dungeon
    };
    for (const auto& c : cases) ExpectRefused(Sweep(c.dungeonID, c.count), c.code);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);

    // What is left of the day's limit is still there, and one run more than that is refused too.
    ASSERT_TRUE(Send(Sweep(FullyCleared, 3)));
    ExpectRefused(Sweep(FullyCleared, 1), SL_DUNGEON_USE_SWEEP_TICKET_4);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina - 3 * 5);
    EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    EXPECT_EQ(DailyClears(FullyCleared), 3);
    ExpectAgreement();
}

TEST_F(DungeonSweepServerTest, APieceSweepTakesTheSharedEntriesAndRefusesHeroesItCannotBring) {
    // The earth and fire piece dungeons are cleared: 2000009 is of earth, 2000001 (rare) and 2000004 of fire, 2000005
    // of dark and 2000002 of light.
    const auto piece = [](int dungeonID, int count, std::vector<int> rare, int normal) {
        auto request = Sweep(dungeonID, count);
        request.DungeonMode = int(DUNGEON_MODE::DM_CHAR_PIECE);
        request.MainPieceRewardSelectList = std::move(rare);
        request.SubPieceRewardSelectID = normal;
        return request;
    };
    constexpr int Earth = 8000021;
    constexpr int Fire = 8000023;
    using enum SYSTEM_LOG;
    ExpectRefused(piece(Fire, 1, {2000005}, 0), SL_DUNGEON_USE_SWEEP_TICKET_2);
    ExpectRefused(piece(Fire, 1, {2000001}, 2000002), SL_DUNGEON_USE_SWEEP_TICKET_2);
    // A sweep brings the heroes a run may bring: an ordinary hero is no rare target, nor a rare one the other.
    ExpectRefused(piece(Fire, 1, {2000004}, 0), SL_DUNGEON_USE_SWEEP_TICKET_2);
    ExpectRefused(piece(Fire, 1, {}, 2000001), SL_DUNGEON_USE_SWEEP_TICKET_2);
    ExpectRefused(piece(Fire, 1, {2000001, 2000001, 2000001}, 0), SL_DUNGEON_USE_SWEEP_TICKET_2);
    ASSERT_TRUE(Send(piece(Earth, 2, {}, 2000009)));
    // The day has three entries for every piece dungeon together: two are gone.
    ExpectRefused(piece(Fire, 2, {2000001}, 0), SL_DUNGEON_USE_SWEEP_TICKET_4);
    const int pieces = CPlayer::CharacterInventory().GetPieceCount(2000004);
    const auto answer = Send(piece(Fire, 1, {2000001}, 2000004));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->RewardList.back().RewardType, REWARD_TYPE::RT_CHAR_PIECE_BONUS);
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(2000004), pieces + 5) << "the other hero rides along";
    ExpectRefused(piece(Fire, 1, {}, 2000004), SL_DUNGEON_USE_SWEEP_TICKET_4);
    ExpectAgreement();
    EXPECT_EQ(CPlayer::GetRemainPieceDungeonPlayCount(), 0) << "the client reads the entries used from the server";
}

}  // namespace
