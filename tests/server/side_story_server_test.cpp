#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

// The side stories of the sample game: the ember oath (three dungeons, the last a story scene) and the tide belong to
// heroes that every account starts with; the wanderer's road asks for a hero of level 20 and a player of level 40.
constexpr int EmberStory = 7990001;
constexpr int EmberFirst = 7990011;
constexpr int EmberSecond = 7990012;
constexpr int TideStory = 7990002;
constexpr int WandererStory = 7990003;
constexpr int WandererFirst = 7990031;
constexpr int EmberPick = 2000002;

struct SideStoryServerTest : ServerTest {
    /// Sends a request that must be refused, answers what the player is told, and checks that nothing changed.
    template <class R>
    void ExpectRefused(R request) {
        const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
        const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);
        EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
        ExpectAgreement();
    }

    static CWebREQ_DungeonStart Start(int dungeonID) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeonID;
        return start;
    }

    /// The ember oath's reward brings the pieces of one of three heroes, picked by the player.
    static CWebREQ_SideStoryReward Claim(int storyID, std::vector<int> picked = {EmberPick}) {
        CWebREQ_SideStoryReward claim;
        claim.SideStoryID = storyID;
        claim.RewardNumList = std::move(picked);
        return claim;
    }

    static int Pieces(int characterID) {
        const auto piece = CPlayer::CharacterInventory().GetPieceData(characterID);
        return piece ? piece->Quantity : 0;
    }

    bool Win(int dungeonID) {
        if (!Send(Start(dungeonID))) return false;
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = dungeonID;
        complete.IsClear = 1;
        complete.CompleteMissionList = {1, 1, 1};
        return bool(Send(complete));
    }
};

}  // namespace

TEST_F(SideStoryServerTest, TheInformationListsTheStoriesOpenToThePlayerAndTheirRewardState) {
    const auto info = Send(CWebREQ_SideStoryInfo());
    ASSERT_TRUE(info.Result());
    std::vector<int> open;
    for (const auto& entry : info->List) open.push_back(entry.SideStoryID);
    EXPECT_EQ(open, (std::vector<int>{EmberStory, TideStory})) << "the wanderer asks for more than a new player has";
    EXPECT_TRUE(std::ranges::all_of(info->List, [](const auto& entry) { return entry.ClearReward == 0; }));
}

TEST_F(SideStoryServerTest, ADungeonOpensOnlyAfterTheOneBeforeItAndAClosedStoryOpensNone) {
    ExpectRefused(Start(EmberSecond));
    ExpectRefused(Start(WandererFirst));
    ASSERT_TRUE(Win(EmberFirst));
    EXPECT_TRUE(Send(Start(EmberSecond)).IsSucceeded());
}

TEST_F(SideStoryServerTest, TheAllClearRewardIsPaidOnceAndOnlyWhenEveryDungeonIsWon) {
    ExpectRefused(Claim(EmberStory));
    ASSERT_TRUE(Win(EmberFirst));
    ExpectRefused(Claim(EmberStory));
    ExpectRefused(Claim(WandererStory));
    ExpectRefused(Claim(12345));

    Local.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
    LoadAccount();
    // Its pieces come only from a pick among those offered, and of one hero.
    ExpectRefused(Claim(EmberStory, {}));
    ExpectRefused(Claim(EmberStory, {2000052}));
    ExpectRefused(Claim(EmberStory, {2000001, EmberPick}));
    const int64_t before = CPlayer::GetCrystalAssetQuantity();
    const int piecesBefore = Pieces(EmberPick);
    const int othersBefore = Pieces(2000001) + Pieces(2000003);
    const auto claimed = Send(Claim(EmberStory));
    ASSERT_TRUE(claimed.Result());
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), before + 100);
    EXPECT_EQ(Pieces(EmberPick), piecesBefore + 10);
    EXPECT_EQ(Pieces(2000001) + Pieces(2000003), othersBefore);
    ExpectAgreement();
    ExpectRefused(Claim(EmberStory));

    const auto info = Send(CWebREQ_SideStoryInfo());
    ASSERT_TRUE(info.Result());
    const auto ember = std::ranges::find(info->List, EmberStory, &WSSideStoryRewardData::SideStoryID);
    ASSERT_NE(ember, info->List.end());
    EXPECT_EQ(ember->ClearReward, 1);
}
