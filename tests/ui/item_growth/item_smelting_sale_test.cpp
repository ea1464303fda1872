#include "ui/item_growth/item_smelting.h"

#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int Helmet = 7500002;  // five stars, rare: a piece the reforge panel takes

struct SmeltingSaleTest : LobbyUITest {
    static WSItemData Piece(int64_t uid, int id = Helmet) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = id;
        item.Quantity = 1;
        return item;
    }

    Handle<CUIItemSmelting> OpenOn(int64_t uid) {
        Ui().GetUI<CUIItemGrowth>()->Open(uid, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::SMELTING);
        Play({"wait CUIItemGrowth/SmeltingPanel", "seconds 0.5"});
        return Node::FindAnywhere("CUIItemGrowth/SmeltingPanel")->GetComponent<CUIItemSmelting>();
    }
};

TEST_F(SmeltingSaleTest, APieceThatMayNotGoIsKeptAndAnEnhancedOneIsDismantledForItsEnhancementFirst) {
    WSItemData wornAndLocked = Piece(11);
    wornAndLocked.CharUID = 5;
    wornAndLocked.IsLock = true;
    WSItemData locked = Piece(12);
    locked.IsLock = true;
    WSItemData enhanced = Piece(13);
    enhanced.Exp = 200;
    CPlayer::ItemInventory().CreateItems({wornAndLocked, locked, enhanced, Piece(14)});
    const auto panel = OpenOn(14);

    const struct {
        int64_t Uid;
        bool Sell, Dissolve;
    } cases[] = {{11, false, false}, {12, false, false}, {13, false, true}, {14, true, true}};
    for (const auto& c : cases) {
        panel->SetItem(c.Uid);
        EXPECT_EQ(panel->CheckSellItem(), c.Sell) << c.Uid;
        EXPECT_EQ(panel->CheckDissolveItem(), c.Dissolve) << c.Uid;
    }

    panel->SetItem(14);
    ASSERT_TRUE(panel->CheckSellItem());
    EXPECT_EQ(panel->Price(), CPlayer::ItemInventory().GetItem(14)->Templet->SellPrice);
    EXPECT_TRUE(panel->ExistHigh()) << "five stars ask with the warning";

    // The enhancement's materials come first, before what the dismantling itself gives.
    panel->SetItem(13);
    ASSERT_TRUE(panel->CheckDissolveItem());
    const DisplayItemList& yield = panel->DissolveYield();
    ASSERT_FALSE(yield.empty());
    EXPECT_TRUE(yield.front()->m_nTempletID > 0 && yield.front()->m_bEnchant);
    EXPECT_TRUE(Service.Requests("item/sell").empty() && Service.Requests("item/dissolve").empty());
}

TEST_F(SmeltingSaleTest, TheNextPieceIsTheOtherOneOfTheListAndNoneWhenAlone) {
    CPlayer::ItemInventory().CreateItems({Piece(21), Piece(22), Piece(23, 21101)});
    const auto panel = OpenOn(21);
    panel->SetItem(21);
    panel->SettingNextItemUID();
    EXPECT_EQ(panel->NextItemUID(), 22);
    panel->SetItem(22);
    panel->SettingNextItemUID();
    EXPECT_EQ(panel->NextItemUID(), 21) << "the last of the list moves back to the one before it";

    // Sold, the piece goes, and the panel moves on to the one left, which then stands alone.
    Service.AnswerNext("item/sell", R"({"Asset_0":2000000})");
    panel->OnClickSell();
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "wait CUIRewardPopup/Title", "seconds 3",
          "tap CUIRewardPopup/Dim", "seconds 1"});
    ASSERT_EQ(Service.Requests("item/sell").size(), 1u);
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(22));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 2000000);
    panel->SettingNextItemUID();
    EXPECT_EQ(panel->NextItemUID(), 0) << "a material is no candidate";
}

}  // namespace
