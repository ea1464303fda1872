/*
 * Checks the guild shop at two levels: a single product cell drawn from a hand-filled row, and
 * whole purchases played through the window. The cell tests pass a row and a bought count to the
 * cell, then read its nodes back by name. The purchase test scripts the service's answers and taps
 * from tab to cell to confirm button. Both fixtures put a guild into the player's global state and
 * clear it in their destructors, so no test inherits another's guild.
 */
#include "ui/guild/guild_shop.h"

#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

namespace {

struct GuildShopCellTest : UITest {
    GuildShopCellTest() {
        CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});
        // Level 2 is what the tests' rows are measured against: a level 3 row is locked, a level 2
        // row is open.
        CPlayer::Guild().m_MyGuildInfo->m_nShopLevel = 2;
        const Handle<Node> window = Instantiate("CUIGuildShop", CUIRoot::Instance()->RootRectTransform->GetNode());
        Cell = window->GetComponentInChildren<CUIGuildShopScrollCell>(true);
        Cell->GetNode()->SetActive(true);
    }
    ~GuildShopCellTest() override { CPlayer::Guild().m_MyGuildInfo = nullptr; }

    // Rewrites the one shared Row and gives the cell a new product pointing at it, so a second
    // call also changes what an earlier product points to. The limit text counts what is left,
    // maxBuy less bought.
    void Show(int level, int maxBuy, int bought) {
        Row.ProductLevel = level;
        Row.MaxBuyCount = maxBuy;
        Row.ProductResetType = PRODUCT_RESET_TYPE::PRT_DAILY;
        Row.ProductGoodsType = PRODUCT_GOODS_TYPE::PGT_GOLD;
        Row.ProductGoodsValue = 1000;
        const auto product = MakeShared<CShopProductData>();
        product->Templet = &Row;
        product->BuyCount = int16_t(bought);
        Cell->UpdateContent(product);
    }
    bool Shown(std::string_view name) const { return Cell->GetNode()->FindByName(name)->IsActive(); }
    std::string TextOf(std::string_view name) const {
        return Cell->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    // Products hold this row's address after Show returns, so it is a member and not a local
    // there.
    CProductTemplet Row;
    Handle<CUIGuildShopScrollCell> Cell;
};

TEST_F(GuildShopCellTest, ALockedProductShowsItsLevelAndNeitherItsNameNorItsLimit) {
    Show(3, 5, 0);
    EXPECT_TRUE(Shown("Lock") && Shown("Dim"));
    EXPECT_FALSE(Shown("ProductName") || Shown("Limit"));
    EXPECT_EQ(TextOf("LimitText"), "");
    EXPECT_NE(TextOf("LockLevel").find('3'), std::string::npos) << TextOf("LockLevel");
}

TEST_F(GuildShopCellTest, TheLastUnitBoughtDimsTheProductWithNothingLeft) {
    Show(2, 5, 4);
    EXPECT_FALSE(Shown("Lock") || Shown("Dim"));
    EXPECT_EQ(TextOf("LimitText"), "Daily limit 1/5");
    Show(2, 5, 5);
    EXPECT_TRUE(Shown("Dim"));
    EXPECT_EQ(TextOf("LimitText"), "Daily limit 0/5");
}

TEST_F(GuildShopCellTest, AResetTypeWithoutANameIsTheLimitAlone) {
    Show(2, 5, 2);
    // Show sets the daily type itself, so the type is changed afterwards and the row passed again
    // in a new product. Five allowed less two bought leaves the 3.
    Row.ProductResetType = PRODUCT_RESET_TYPE(99);
    const auto product = MakeShared<CShopProductData>();
    product->Templet = &Row;
    product->BuyCount = 2;
    Cell->UpdateContent(product);
    EXPECT_EQ(TextOf("LimitText"), "3/5");
}

/// The guild shop of a master whose guild holds medals, over a scripted service.
struct GuildShopBuyTest : LobbyUITest {
    GuildShopBuyTest() {
        auto guild = MakeShared<CGuildInfo>(WSGuildInfo{});
        guild->m_MyGuildPosition = GUILD_MEMBER_POSITION::MASTER;
        guild->m_nShopLevel = 2;
        guild->m_nMedal = 1000;
        CPlayer::Guild().m_MyGuildInfo = guild;
        CPlayer::SetAsset(ASSET_TYPE::AT_GUILD_COIN, 1000);
        Service.Answer("shop/guild/info",
                       R"({"GuildShopInfo":[{"ProductID":8400202,"BuyCount":0},{"ProductID":8400221,"BuyCount":0}]})");
    }
    ~GuildShopBuyTest() override {
        CPlayer::Guild().m_MyGuildInfo = nullptr;
        CPlayer::SetAsset(ASSET_TYPE::AT_GUILD_COIN, m_Coins);
    }

private:
    // Member initialisers run before the constructor's body, so this keeps the coins from before
    // they are set to 1000, for the destructor to put back.
    int64_t m_Coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
};

// The master's goods come by mail: a positive word and no reward popup, even when the answer lists what was granted;
// the daily goods show their reward popup. Either way the product counts the unit and dims when none is left.
TEST_F(GuildShopBuyTest, AMastersPurchaseSaysItComesByMailAndOtherGoodsShowTheirRewards) {
    struct Case {
        const char* Tab;
        int ProductID;
        bool RewardPopup;
    };
    for (const Case& c : {Case{"MasterTab", 8400221, false}, Case{"DailyTab", 8400202, true}}) {
        SCOPED_TRACE(c.Tab);
        // Doubled braces come out of Format as single ones. The item's UID differs per case: 77021
        // for the master's product, 77002 for the daily one.
        Service.Answer("shop/buy",
                       Format(R"({{"ProductID":{0},"GetItem":{{"ItemUID":{1},"ItemID":21002,"Quantity":10}},)"
                              R"("GetGuildMedal":{{"Quantity":700}}}})",
                              c.ProductID, 77000 + c.ProductID % 100));
        Ui().GetUI<CUIGuildShop>()->Open();
        const std::string cell = Format("CUIGuildShop/{0}", c.ProductID);
        // The closing half second gives a reward popup time to appear, without which its absence
        // for the master's product would prove little.
        Play({"wait CUIGuildShop/GuildShopTabs", std::string("tap CUIGuildShop/") + c.Tab, "wait " + cell,
              "tap " + cell, "wait CUIShopProductBuyPopup/Buy", "tap CUIShopProductBuyPopup/Buy",
              "gone CUIShopProductBuyPopup", "seconds 0.5"});
        EXPECT_EQ(Service.Last("shop/buy")["ProductID"].AsInt64(), c.ProductID);
        // Starts empty and is assigned nowhere else, so the close further down relies on IsOpen to
        // fill it.
        Handle<CUIRewardPopup> reward;
        EXPECT_EQ(Ui().IsOpen(reward), c.RewardPopup);
        if (!c.RewardPopup) {
            const auto product = ProductTables::Instance().GetProductTemplet(c.ProductID);
            const std::string told = GetML("SYS_GUILD_SHOP_MASTER_BUY_MES", product->ProductName(), 1);
            Play({"expect CUIMessageBox \"" + told + "\""});
        }
        Play({"wait " + cell + "/Dim"});
        // The popup and the shop are closed so that the next case opens the shop afresh.
        if (reward) reward->CloseUI();
        Ui().GetUI<CUIGuildShop>()->CloseUI();
        Play({"gone CUIGuildShop", "seconds 0.5"});
    }
}

}  // namespace
