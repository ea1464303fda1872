#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

namespace {

class InfiltrateServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_IrregularInfo{}));
    }

    static CWebREQ_IrregularInfiltrateGetNode Node(int id, std::vector<std::string> heroes = {}, int item = 0) {
        CWebREQ_IrregularInfiltrateGetNode request;
        request.NodeID = id;
        request.CharUIDList = std::move(heroes);
        request.InfiltrateItemID = item;
        return request;
    }

    /// The board as the server holds it.
    std::vector<int> TakenNodes() {
        const auto info = Send(CWebREQ_IrregularInfo{});
        std::vector<int> taken;
        if (info)
            for (const auto& node : info->InfiltrateNodeList) taken.push_back(node.NodeID);
        return taken;
    }

    /// The first hero who has spent antibody, and how much.
    std::pair<std::string, int> FoughtHero() const {
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (hero->UsedAntiBody > 0) return {std::to_string(uid), hero->UsedAntiBody};
        return {"", 0};
    }

    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_IRREGULAR_INFILTRATE); }
};

TEST_F(InfiltrateServerTest, ANewBoardBeginsOnTheFirstFloor) {
    const auto info = Send(CWebREQ_IrregularInfo{});
    ASSERT_TRUE(info && info->InfiltrateInfo);
    EXPECT_EQ(info->InfiltrateInfo->GroupLevel, 1);
    EXPECT_EQ(info->InfiltrateInfo->FloorID, 1);
    EXPECT_TRUE(info->InfiltrateNodeList.empty());
}

TEST_F(InfiltrateServerTest, ABoxPaysOnceAndOnlyWhenItsWayIsOpen) {
    StartAs("infiltrate-middle");
    // The battle before the spring is not won: the spring, a battle and another floor's box are out of reach.
    ExpectRefused(Node(2003, {FoughtHero().first}));
    ExpectRefused(Node(2002));
    ExpectRefused(Node(1003));
    EXPECT_TRUE(TakenNodes().empty());

    const int64_t before = Points();
    const auto opened = Send(Node(2001));
    ASSERT_TRUE(opened && opened->RewardList);
    EXPECT_EQ(Points(), before + 300);
    ExpectRefused(Node(2001));
    EXPECT_EQ(TakenNodes(), std::vector<int>{2001});
    EXPECT_EQ(Points(), before + 300);
}

TEST_F(InfiltrateServerTest, ABattleNodeIsClearedOnlyByTheServersOwnRecordOfTheWin) {
    StartAs("infiltrate-middle");
    ASSERT_TRUE(Send(Node(2001)));
    CWebREQ_DungeonStart start;
    start.Deck = Team();
    start.DungeonID = 8910201;
    start.DungeonMode = uint8_t(DUNGEON_MODE::DM_IRREGULAR_INFILTRATE);
    // Another node's battle, a node still locked, and a battle with no node are refused.
    start.InfiltrateNodeID = 2004;
    ExpectRefused(start);
    start.InfiltrateNodeID = 0;
    ExpectRefused(start);

    CWebREQ_DungeonComplete forged;

    forged.PlayTime = WonPlayTime;
    forged.DungeonID = 8910201;
    forged.IsClear = 1;
    ExpectRefused(forged);
    EXPECT_EQ(TakenNodes(), std::vector<int>{2001});

    // The real road: the node's own battle, started and won. It calls on more satellites than the two held, which
    // is refused; then on one, and the element's immunity fights beside the team as well, listed or not.
    start.InfiltrateNodeID = 2002;
    ASSERT_TRUE(Send(start));
    forged.UseItemList = {{.ItemID = 101, .Quantity = 3}};
    ExpectRefused(forged);
    forged.UseItemList = {{.ItemID = 101, .Quantity = 1}};
    ASSERT_TRUE(Send(forged));
    EXPECT_EQ(TakenNodes(), (std::vector<int>{2001, 2002}));
    const auto info = Send(CWebREQ_IrregularInfo{});
    ASSERT_TRUE(info);
    std::vector<std::pair<int, int>> held;
    for (const auto& item : info->InfiltrateItemList) held.emplace_back(item.ItemID, item.Quantity);
    EXPECT_EQ(held, (std::vector<std::pair<int, int>>{{101, 1}, {501, 1}}));
}

TEST_F(InfiltrateServerTest, ARecoveryTakesOwnedHeroesOnceAndNeverGoesBelowZero) {
    StartAs("infiltrate-yard");
    const auto [hero, used] = FoughtHero();
    ASSERT_EQ(used, 20);
    // No serum is held, a stranger is named, a hero is named twice: nothing changes.
    CWebREQ_IrregularInfiltrateRecovery recovery;
    recovery.CharUIDList = {hero};
    recovery.InfiltrateItemID = 401;
    ExpectRefused(recovery);
    ExpectRefused(Node(1005, {"424242"}));
    ExpectRefused(Node(1005, {hero, hero}));
    LoadAccount();
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(std::stoll(hero))->UsedAntiBody, 20);

    ASSERT_TRUE(Send(Node(1005, {hero})));
    ExpectRefused(Node(1005, {hero}));  // the spring is used up
    LoadAccount();
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(std::stoll(hero))->UsedAntiBody, 0);
}

TEST_F(InfiltrateServerTest, ASanctumIsPlacedOnlyFromTheHeldItemsAndOnlyOnce) {
    StartAs("infiltrate-yard");
    ExpectRefused(Node(1008, {}, 502 + 1));
    const auto placed = CPlayer::Infiltrate().m_ItemDic.ValueOr(501);
    ASSERT_TRUE(placed);
    const int held = placed->m_nCount;
    const auto visit = Send(Node(1008, {}, 501));
    ASSERT_TRUE(visit);
    EXPECT_TRUE(visit->RewardList) << "a node that pays nothing still sends its empty reward list";
    EXPECT_EQ(placed->m_nCount, held - 1) << "the game spends the sanctum it placed";
    ExpectRefused(Node(1008, {}, 502));
    ExpectRefused(Node(1013, {}, 502));  // the archive is still shut
    const auto info = Send(CWebREQ_IrregularInfo{});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->InfiltrateItemList.size(), 1u);
    EXPECT_EQ(info->InfiltrateItemList[0].ItemID, 502);
}

TEST_F(InfiltrateServerTest, AFloorMovesUpOnlyOnceItIsCleared) {
    StartAs("infiltrate-middle");
    ExpectRefused(CWebREQ_IrregularInfiltrateReset{});
    const auto info = Send(CWebREQ_IrregularInfo{});
    ASSERT_TRUE(info && info->InfiltrateInfo);
    EXPECT_EQ(info->InfiltrateInfo->FloorID, 2);
}

TEST_F(InfiltrateServerTest, TheShopSellsNoMoreThanTheBoardMayHold) {
    StartAs("infiltrate-middle");
    const int64_t before = Points();
    // Two satellites are held, and a stack holds three: one more is sold, two are not.
    ExpectRefused(CWebREQ_ShopBuy(7897101, 2));
    EXPECT_EQ(Points(), before);
    const auto bought = Send(CWebREQ_ShopBuy(7897101, 1));
    ASSERT_TRUE(bought && bought->GetIrregularItemData);
    EXPECT_EQ(bought->GetIrregularItemData->Quantity, 3);
    EXPECT_EQ(Points(), before - 100);
    ExpectRefused(CWebREQ_ShopBuy(7897101, 1));
    EXPECT_EQ(CPlayer::Infiltrate().GetSatelliteCount(), 3);
}

}  // namespace
