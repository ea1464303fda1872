// A run of a piece dungeon, as the server takes it: the targets are fixed at the start, checked against the
// dungeon's heroes, and each rare one takes one of the day's shared entries; a won run brings their pieces only.

#include "features/shop/messages/shop_messages.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/user/user_info_messages.h"
#include "server/server_test.h"

namespace {

constexpr int FireDungeon = 8000023;
constexpr int FireRare = 2000001;    // three pieces a run
constexpr int FireNormal = 2000004;  // five pieces a run
constexpr int EarthRare = 2000009;

struct PieceDungeonServerTest : ServerTest {
    PieceDungeonServerTest() {
        Local.PutInState(CPlayer::UserUID(), "dungeons-sweep");
        LoadAccount();
    }

    static CWebREQ_DungeonStart Start(std::vector<int> rare, int normal) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = FireDungeon;
        start.DungeonMode = int(DUNGEON_MODE::DM_CHAR_PIECE);
        start.MainPieceRewardSelectList = std::move(rare);
        start.SubPieceRewardSelectID = normal;
        return start;
    }

    int EntriesUsed() {
        const auto info = Send(CWebREQ_UserInfo{});
        return info && info->UserInfo ? info->UserInfo->CharPiecePlayCount : -1;
    }

    static int Pieces(int id) { return CPlayer::CharacterInventory().GetPieceCount(id); }

    void ExpectRefused(const CWebREQ_DungeonStart& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    void ExpectRefused(const CWebREQ_ShopBuy& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static int64_t Gold() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
};

TEST_F(PieceDungeonServerTest, AWonRunBringsThePiecesOfTheTargetsFixedAtItsStart) {
    const int rare = Pieces(FireRare);
    const int normal = Pieces(FireNormal);
    ASSERT_TRUE(Send(Start({FireRare}, FireNormal)));
    EXPECT_EQ(EntriesUsed(), 1) << "one rare target, one entry";

    CWebREQ_DungeonComplete complete;

    complete.PlayTime = WonPlayTime;
    complete.DungeonID = FireDungeon;
    complete.IsClear = 1;
    // The result's own list of targets changes nothing.
    complete.MainPieceRewardSelectList = {EarthRare};
    ASSERT_TRUE(Send(complete));
    EXPECT_EQ(Pieces(FireRare), rare + 3);
    EXPECT_EQ(Pieces(FireNormal), normal + 5);
    EXPECT_EQ(Pieces(EarthRare), 0);
    ExpectAgreement();
}

TEST_F(PieceDungeonServerTest, ALostRunBringsNoPiecesAndTheNextRunStartsAfresh) {
    ASSERT_TRUE(Send(Start({FireRare}, 0)));
    CWebREQ_DungeonComplete lost;
    lost.PlayTime = WonPlayTime;
    lost.DungeonID = FireDungeon;
    lost.IsClear = 0;
    ASSERT_TRUE(Send(lost));
    EXPECT_EQ(Pieces(FireRare), 0);

    ASSERT_TRUE(Send(Start({}, FireNormal)));
    CWebREQ_DungeonComplete won;
    won.PlayTime = WonPlayTime;
    won.DungeonID = FireDungeon;
    won.IsClear = 1;
    ASSERT_TRUE(Send(won));
    EXPECT_EQ(Pieces(FireRare), 0) << "the lost run's target is not carried over";
    EXPECT_EQ(Pieces(FireNormal), 5);
    EXPECT_EQ(EntriesUsed(), 2) << "a run without a rare target still takes an entry";
}

TEST_F(PieceDungeonServerTest, ForgedTargetsAndARunPastTheDaysEntriesAreRefusedWithNothingTaken) {
    const struct {
        std::vector<int> rare;
        int normal;
        const char* why;
    } cases[] = {
        {{EarthRare}, 0, "a hero of another element"},
        {{FireNormal}, 0, "an ordinary hero as a rare target"},
        {{}, FireRare, "a rare hero as the other target"},
        {{FireRare, FireRare, FireRare}, 0, "three rare targets"},
        {{123456}, 0, "no such hero"},
    };
    for (const auto& forged : cases) {
        SCOPED_TRACE(forged.why);
        ExpectRefused(Start(forged.rare, forged.normal));
        EXPECT_EQ(EntriesUsed(), 0);
    }
    // The sample day has three entries: the fourth run is refused.
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(Send(Start({FireRare}, 0)));
    ExpectRefused(Start({FireRare}, 0));
    EXPECT_EQ(EntriesUsed(), 3);
}

// The extra entries are sold in gold at the shop's own price, each product once a day, and widen the day's entries of
// every piece dungeon by what they add, for runs and sweeps alike; a forged purchase pays nothing.
TEST_F(PieceDungeonServerTest, BoughtEntriesWidenTheDaysLimitAndAForgedPurchasePaysNothing) {
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(Send(Start({FireRare}, 0)));
    ExpectRefused(Start({FireRare}, 0));

    const int64_t gold = Gold();
    const auto bought = Send(CWebREQ_ShopBuy(81101, 1, 0));
    ASSERT_TRUE(bought);
    EXPECT_EQ(Gold(), gold - 2000);
    ASSERT_TRUE(bought->AdditionalEntriresList);
    ASSERT_EQ(bought->AdditionalEntriresList->size(), 1u);
    EXPECT_EQ(bought->AdditionalEntriresList->front().Type, uint8_t(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE));
    EXPECT_EQ(bought->AdditionalEntriresList->front().Count, 2);
    EXPECT_EQ(EntriesUsed(), 3);
    EXPECT_EQ(CPlayer::GetRemainPieceDungeonPlayCount(), 2) << "the day's three, and two bought, all used but two";

    const struct {
        CWebREQ_ShopBuy request;
        const char* why;
    } forged[] = {
        {CWebREQ_ShopBuy(81101, 1, 0), "a second purchase of the day"},
        {CWebREQ_ShopBuy(81102, 2, 0), "more than the product sells a day"},
        {CWebREQ_ShopBuy(81102, 0, 0), "none"},
        {CWebREQ_ShopBuy(81102, -3, 0), "a negative count"},
    };
    for (const auto& request : forged) {
        SCOPED_TRACE(request.why);
        ExpectRefused(request.request);
        EXPECT_EQ(Gold(), gold - 2000);
    }
    const auto info = Send(CWebREQ_UserInfo{});
    ASSERT_TRUE(info && info->AdditionalEntriresList);
    EXPECT_EQ(info->AdditionalEntriresList->front().Count, 2) << "the user information carries them too";

    // A run and a sweep take the two bought entries, and no more.
    ASSERT_TRUE(Send(Start({FireRare}, 0)));
    CWebREQ_DungeonUseSweepTicket sweep;
    sweep.DungeonID = 8000021;
    sweep.Count = 1;
    sweep.DungeonMode = int(DUNGEON_MODE::DM_CHAR_PIECE);
    sweep.SubPieceRewardSelectID = EarthRare;  // an ordinary hero, whose run takes one entry
    ASSERT_TRUE(Send(sweep));
    ExpectRefused(Start({FireRare}, 0));
    EXPECT_EQ(EntriesUsed(), 5);
    EXPECT_EQ(CPlayer::GetRemainPieceDungeonPlayCount(), 0);
    ExpectAgreement();
}

}  // namespace
