// The extra entries of the piece dungeons, bought several at a time: the slider's count, the price against the gold,
// and the purchases sent one after another.

#include "ui/framework/ticket_multi_buy_popup.h"
#include "base/format.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text_setters.h"
#include "net/service_test.h"
#include "player/player.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

// The sample content's three entry products: 2,000, 4,000 and 8,000 gold, two entries each.
constexpr int Entries[] = {81101, 81102, 81103};

struct TicketMultiBuy : WithService<UITest> {
    TicketMultiBuy() {
        Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81101,"BuyCount":0},
            {"ProductID":81102,"BuyCount":0},{"ProductID":81103,"BuyCount":0}]})");
        Service.Answer("shop/buy", "{}");
    }

    Handle<CUITicketMultiBuyPopUp> Open() {
        const auto popup = Ui().GetUI<CUITicketMultiBuyPopUp>();
        popup->Open(CUITicketMultiBuyPopUp::MULTI_BUY_TYPE::DUNGEON_PIECE, [this] { ++Closed; });
        Play({"wait CUITicketMultiBuyPopUp/Buy", "seconds 0.5"});
        return popup;
    }

    static Shared<CShopProductData> Product(int id) {
        for (const auto& product : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_ADD_ENTRY_COUNT))
            if (product->ProductID == id) return product;
        return nullptr;
    }

    static std::string EntriesText(int entries) { return GetML("SYS_PIECE_DUNGEON_ENTRANCE_BUY_COUNT", entries); }

    int Closed = 0;
};

// The slider picks a count, rounded halves to even; each count shows twice as many entries and what the first products
// cost together, in red while the gold falls short. A purchase the gold cannot pay is refused without a request.
TEST_F(TicketMultiBuy, TheSliderCountsEntriesAndPricesAndTooLittleGoldBuysNothing) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 5000);
    const auto popup = Open();
    EXPECT_EQ(popup->m_TitleText->GetText(), GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_TITLE"));
    EXPECT_EQ(popup->m_CountSlider->MinValue(), 1);
    EXPECT_EQ(popup->m_CountSlider->MaxValue(), 3);
    const struct {
        float slid;
        int count;
        int64_t price;
        bool red;
    } cases[] = {{1.0f, 1, 2000, false}, {2.5f, 2, 6000, true}, {3.5f, 3, 14000, true}, {0.2f, 1, 2000, false}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.slid);
        popup->m_CountSlider->SetValue(step.slid);
        EXPECT_EQ(popup->Count(), step.count);
        EXPECT_EQ(popup->m_BuyCountText->GetText(), Format("{0}", step.count));
        EXPECT_EQ(popup->m_AllEnterCountText->GetText(), EntriesText(2 * step.count));
        EXPECT_EQ(popup->m_PriceText->GetText(), CExtension::ToShortString(step.price));
        EXPECT_EQ(popup->m_PriceText->GetColor(), step.red ? (Color{1, 0, 0, 1}) : (Color{1, 1, 1, 1}));
    }
    Play({"tap CUITicketMultiBuyPopUp/Plus", "tap CUITicketMultiBuyPopUp/Plus", "tap CUITicketMultiBuyPopUp/Plus"});
    EXPECT_EQ(popup->Count(), 3) << "not past the last product";
    Play({"tap CUITicketMultiBuyPopUp/Buy", "expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\""});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(Closed, 0);
}

// Enough gold buys the first products of the list, one request each, the next sent from the previous answer; the last
// answer tells the player, closes the popup and runs its action once.
TEST_F(TicketMultiBuy, TheChosenProductsAreBoughtOneAfterAnotherAndTheLastAnswerTellsThePlayer) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 6000);
    const auto popup = Open();
    Play({"tap CUITicketMultiBuyPopUp/Max", "tap CUITicketMultiBuyPopUp/Minus"});
    EXPECT_EQ(popup->m_AllEnterCountText->GetText(), EntriesText(4));
    EXPECT_EQ(popup->m_PriceText->GetColor(), (Color{1, 1, 1, 1}));
    Play({"tap CUITicketMultiBuyPopUp/Buy",
          "expect CUIMessageBox/Message \"" + GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_RESULT") + "\"",
          "gone CUITicketMultiBuyPopUp"});
    const auto sent = Service.Requests("shop/buy");
    ASSERT_EQ(sent.size(), 2u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]["ProductID"].AsInt64(), Entries[i]);
        EXPECT_EQ(sent[i]["BuyCount"].AsInt64(), 1);
    }
    EXPECT_EQ(Product(81101)->BuyCount, 1);
    EXPECT_EQ(Product(81102)->BuyCount, 1);
    EXPECT_EQ(Product(81103)->BuyCount, 0);
    EXPECT_EQ(Closed, 1);
    EXPECT_TRUE(popup->m_CurrentProductQueue.empty());
}

// A refused purchase stops the chain: what was bought before it stays counted, the rest waits in the queue, and the
// popup stays open without telling of a purchase.
TEST_F(TicketMultiBuy, ARefusedPurchaseStopsTheChainWithTheEarlierOnesCounted) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 20000);
    const auto popup = Open();
    Service.AnswerNext("shop/buy", "{}");
    Service.AnswerNext("shop/buy", ServiceReply::Code(900002));
    Play({"tap CUITicketMultiBuyPopUp/Max", "tap CUITicketMultiBuyPopUp/Buy"});
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Screen->Prompts.empty(); }, &logged));
    Screen->PressAll(true);
    Play({"seconds 0.5"});
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 900002")));
    EXPECT_EQ(Service.Requests("shop/buy").size(), 2u);
    EXPECT_EQ(Product(81101)->BuyCount, 1);
    EXPECT_EQ(Product(81102)->BuyCount, 0);
    ASSERT_EQ(popup->m_CurrentProductQueue.size(), 1u);
    EXPECT_EQ(popup->m_CurrentProductQueue.front()->ProductID, 81103);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_FALSE(CanReach("CUIMessageBox/Message"));
    EXPECT_EQ(Closed, 0);
}

// With every product bought today the popup says that no more can be bought, and closes.
TEST_F(TicketMultiBuy, NothingLeftOnSaleSaysSoAndCloses) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":81101,"BuyCount":1},
        {"ProductID":81102,"BuyCount":1},{"ProductID":81103,"BuyCount":1}]})");
    Ui().GetUI<CUITicketMultiBuyPopUp>()->Open(CUITicketMultiBuyPopUp::MULTI_BUY_TYPE::DUNGEON_PIECE);
    Play({"expect CUIMessageBox/Message \"" + GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_COMPLETE") + "\"",
          "gone CUITicketMultiBuyPopUp"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());
}

}  // namespace
