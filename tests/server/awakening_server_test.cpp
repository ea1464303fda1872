/*
 * Drives the awakening board through real requests to the test server and checks that the client's
 * model ends up in the same state. The shared fixture loads an account first, then its helpers
 * raise nodes, expect refusals by their exact message, and read the held nodes again from the
 * server. The server tests cover the links between nodes, the dungeon lock and the reset with its
 * refund. The last two tests need no account: they call static functions of the upgrade screen and
 * the restore popup directly.
 */
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/gift_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/growth/awakening_upgrade.h"

namespace {

constexpr int EarthCore = 7200301;   // the earth page's main node
constexpr int EarthSpark = 7200302;  // opened by the core, needs it at level 1
constexpr int EarthEmber = 7200314;  // opened only by the spark
constexpr int AwakeningDust = 7200004;

class AwakeningServerTest : public ServerTest {
protected:
    explicit AwakeningServerTest(const std::string& state = "growth") {
        // The state must be in place before the account loads, since the client's models are read
        // from it. An empty name skips this step and leaves a new player's account.
        if (!state.empty()) Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    static int64_t Dust() {
        const auto held = CPlayer::ItemInventory().GetItemFromTempleteID(AwakeningDust);
        return held ? held->Quantity : 0;
    }
    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_PAID);
    }

    static int Level(int nodeID) {
        const auto node = CDataManager::AwakeningData()->GetNodeData(nodeID);
        // A node that is not held counts as level 0, so Raise asks for level 1 to open it.
        return node ? node->UpgradeLevel : 0;
    }

    bool Raise(int nodeID) {
        CWebREQ_GiftEnchant request;
        request.GiftID = nodeID;
        request.Level = uint8_t(Level(nodeID) + 1);
        return bool(Send(request));
    }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // The refusal's prompt is pressed away and its error taken here, so that neither is left
        // over for the steps that follow. A prompt that never comes does not itself fail the test,
        // as the result of the wait is dropped.
        Screen->PressAll(true);
        TakeError("");
    }

    /// The nodes that the client holds, which the server's gift list must give again.
    static std::vector<std::pair<int, int>> HeldNodes() {
        std::vector<std::pair<int, int>> held;
        for (const auto& node : CDataManager::AwakeningData()->UserAwakeningNodeDataList())
            held.emplace_back(node->NodeID(), node->UpgradeLevel);
        // Sorted by node and then level, so two lists compare equal whatever order the nodes were
        // stored in.
        std::ranges::sort(held);
        return held;
    }

    void ExpectNodesAgree() {
        // Copied before the request, because the answer refreshes the same client data that is
        // read again below.
        const auto held = HeldNodes();
        ASSERT_TRUE(Send(CWebREQ_GiftInfo()));
        EXPECT_EQ(held, HeldNodes());
    }
};

TEST_F(AwakeningServerTest, ANodeOpensOnlyFromAHeldNodeThatLeadsToIt) {
    ASSERT_TRUE(Raise(EarthCore));
    // The core meets the ember's own condition, but only the spark leads to it.
    CWebREQ_GiftEnchant pastItsLink;
    pastItsLink.GiftID = EarthEmber;
    pastItsLink.Level = 1;
    ExpectRefused(pastItsLink, "the node is still locked");
    // The client's own check must agree with the server's refusal; it turns true once the spark is
    // held.
    EXPECT_FALSE(CDataManager::AwakeningData()->CanUpgrade(EarthEmber));

    ASSERT_TRUE(Raise(EarthSpark));
    EXPECT_TRUE(CDataManager::AwakeningData()->CanUpgrade(EarthEmber));
    ASSERT_TRUE(Raise(EarthEmber));
    EXPECT_EQ(Level(EarthEmber), 1);
    ExpectNodesAgree();
    ExpectAgreement();
}

/// A new player, who has not yet cleared the dungeon that opens the board.
struct AwakeningBeforeItsDungeonTest : AwakeningServerTest {
    AwakeningBeforeItsDungeonTest() : AwakeningServerTest("") {}
};

TEST_F(AwakeningBeforeItsDungeonTest, NoNodeRisesUntilTheGroupsDungeonIsCleared) {
    // The level is met, so the player is told of the dungeon, not of the level; the arena's page wants both.
    const std::string dungeon = "SimpleMessage : " + CDungeonDataManager::GetOpenDungeonMessage(100101);
    ASSERT_FALSE(CDataManager::AwakeningData()->GetGroupData(AWAKENING_TYPE::ELEMENTAL)->IsOpen(true));
    EXPECT_EQ(CountWarnings(dungeon), 1);
    ASSERT_FALSE(CDataManager::AwakeningData()->GetGroupData(AWAKENING_TYPE::PVP)->IsOpen(true));
    EXPECT_EQ(CountWarnings("SimpleMessage : " + GetML("SYS_SIDE_STORY_LOCK_USERLEVEL", 40)), 1);
    // Still 1 after both calls: the arena page added its level warning but no second dungeon
    // warning.
    EXPECT_EQ(CountWarnings(dungeon), 1) << "the arena page told of the dungeon too";
    CWebREQ_GiftEnchant core;
    core.GiftID = EarthCore;
    core.Level = 1;
    ExpectRefused(core, "the group is still locked");
    EXPECT_EQ(Level(EarthCore), 0);
}

TEST_F(AwakeningServerTest, TheResetCostsItsPriceAndGivesBackAllThatTheNodesTook) {
    ExpectRefused(CWebREQ_GiftRestore(), "there is nothing to reset");

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int64_t dust = Dust();
    ASSERT_TRUE(Raise(EarthCore));
    ASSERT_TRUE(Raise(EarthCore));
    ASSERT_TRUE(Raise(EarthSpark));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 10000 - 20000 - 10000);

    // What the popup lists is what comes back: levels 1 and 2 of the core and level 1 of the spark.
    const auto returns = CUICharacterAwakeningRestorePopup::ReturnsOfHeldNodes();
    // Three levels were paid for, yet there are two entries, because the costs are summed by kind:
    // gold first, then dust.
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_TRUE(returns[0].Asset);
    EXPECT_EQ(returns[0].Count, 40000);
    EXPECT_EQ(returns[1].ID, AwakeningDust);
    EXPECT_EQ(returns[1].Count, 5 + 10 + 5);

    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(CWebREQ_GiftRestore()));
    EXPECT_TRUE(HeldNodes().empty());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(Dust(), dust);
    // Free and paid crystals are counted together, so the check holds whichever of them pays the
    // price.
    EXPECT_EQ(Crystals(), crystals - 100);
    EXPECT_EQ(CDataManager::AwakeningData()->GiftRestoreCount, 1);
    ExpectNodesAgree();
    ExpectAgreement();
    // Loaded again, the client still knows that the next reset costs the second price.
    EXPECT_EQ(CDataManager::AwakeningData()->GiftRestoreCount, 1);
}

TEST(AwakeningRules, TheBoardsRowsAlternateFourAndThreeSlots) {
    // Two rows take seven slots: (2, 3) is 7 + 4 + 2 = 13. An odd row has only three, so (3, 1)
    // runs on to slot 7, the same as (0, 2).
    const struct {
        int x, y, slot;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {0, 1, 4}, {2, 1, 6}, {0, 2, 7}, {3, 1, 7}, {2, 3, 13}, {0, 4, 14}};
    for (const auto& c : cases) EXPECT_EQ(CUICharacterAwakeningUpgrade::SlotOf(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST(AwakeningRules, EachResetCostsItsPriceAndThoseAfterTheListTheLast) {
    const std::vector<int> prices{100, 200, 300};
    // The second argument is the number of resets already made, used as an index: 0 gives 100, 2
    // gives 300, and 7 stays at the last price. An empty list costs 0.
    EXPECT_EQ(CUICharacterAwakeningRestorePopup::RestoreCost(prices, 0), 100);
    EXPECT_EQ(CUICharacterAwakeningRestorePopup::RestoreCost(prices, 2), 300);
    EXPECT_EQ(CUICharacterAwakeningRestorePopup::RestoreCost(prices, 7), 300);
    EXPECT_EQ(CUICharacterAwakeningRestorePopup::RestoreCost({}, 0), 0);
}

}  // namespace
