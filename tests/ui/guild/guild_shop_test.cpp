#include "ui/guild/guild_shop.h"

#include "data/shop/product_records.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/shop/model/product_data.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

struct GuildShopCellTest : UITest {
    GuildShopCellTest() {
        CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});
        CPlayer::Guild().m_MyGuildInfo->m_nShopLevel = 2;
        const Handle<Node> window = Instantiate("CUIGuildShop", CUIRoot::Instance()->RootRectTransform->GetNode());
        Cell = window->GetComponentInChildren<CUIGuildShopScrollCell>(true);
        Cell->GetNode()->SetActive(true);
    }
    ~GuildShopCellTest() override { CPlayer::Guild().m_MyGuildInfo = nullptr; }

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
    Row.ProductResetType = PRODUCT_RESET_TYPE(99);
    const auto product = MakeShared<CShopProductData>();
    product->Templet = &Row;
    product->BuyCount = 2;
    Cell->UpdateContent(product);
    EXPECT_EQ(TextOf("LimitText"), "3/5");
}

}  // namespace
