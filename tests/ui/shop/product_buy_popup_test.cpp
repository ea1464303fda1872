#include "ui/shop/product_buy_popup.h"

#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "server/server_test.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr int GoldBundle = 7800030;         // 5,000 gold, one a player.
constexpr int HalfPriceMaterial = 7800024;  // Half price for its first purchase.

/// The buy popup of the sample shop, opened by a shop that grants a discount of its own or by one that does not.
class ProductBuyPopupTest : public ServerTest {
protected:
    ProductBuyPopupTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }

    Handle<CUIShopProductBuyPopup> OpenPopup(int productID, int grantedRate) {
        const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
        const auto product = CShopManager::Instance()->GetProductData(productID);
        if (grantedRate < 0)
            popup->Open(product, [](Shared<CShopProductData>, int) {});
        else
            popup->Open(CUIShopProductBuyPopupDataBuilder()
                            .SetProductData(product)
                            .SetDiscountRate(uint8_t(grantedRate))
                            .SetEndBuyCallBack([this](Shared<CShopProductData>, int count) { m_Bought = count; })
                            .Build());
        EXPECT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        return popup;
    }
    static Handle<Node> Find(const Handle<CUIShopProductBuyPopup>& popup, const char* name) {
        return popup->GetNode()->FindByName(name);
    }
    static std::string TextOf(const Handle<CUIShopProductBuyPopup>& popup, const char* name) {
        return Find(popup, name)->GetComponent<Text>()->GetText();
    }

    int m_Bought = 0;
};

TEST_F(ProductBuyPopupTest, AShopsOwnDiscountShowsTheFullPriceBesideItsRateUnlessTheProductsOwnDiscountApplies) {
    struct Case {
        int product, grantedRate;
        bool mark, fullPrice, discountButton;
        const char* rate;
    };
    for (const Case c :
         {Case{GoldBundle, -1, false, false, false, ""}, Case{GoldBundle, 0, false, false, false, ""},
          Case{GoldBundle, 20, true, true, false, "-20%"}, Case{HalfPriceMaterial, 20, true, false, true, "50%"}}) {
        const auto popup = OpenPopup(c.product, c.grantedRate);
        const std::string label = std::to_string(c.product) + " at " + std::to_string(c.grantedRate);
        EXPECT_EQ(Find(popup, "DiscountMark")->IsActive(), c.mark) << label;
        EXPECT_EQ(Find(popup, "FullPrice")->IsActive(), c.fullPrice) << label;
        EXPECT_EQ(Find(popup, "BuyDiscounted")->IsActive(), c.discountButton) << label;
        if (c.mark) EXPECT_EQ(TextOf(popup, "Rate"), c.rate) << label;
        if (c.fullPrice) EXPECT_EQ(TextOf(popup, "FullPrice"), CUtilUI::GetNumberText(5000)) << label;
        popup->Close();
        ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    }
    // The shops' road confirms through the callback that its data carries.
    OpenPopup(GoldBundle, 20)->OnClickBuy();
    EXPECT_EQ(m_Bought, 1);
}

}  // namespace
