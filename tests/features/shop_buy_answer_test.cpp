/*
 * Sends purchase requests with hand-written answers and checks what the answer handler does with
 * them: the gain lines it attaches to the result, the player's holdings and the numbers passed on
 * to the content tasks. The fixture starts the player at 1000 gold and registers a recorder that
 * listens in place of real task content. Since answers carry totals and not differences, each
 * expected gain or spending depends on what the player held just before.
 */
#include "base/json.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/task_recorder.h"
#include "features/shop/messages/shop_messages.h"
#include "net/service_test.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

namespace {

// The product numbers are the row IDs loaded below, while Frame is the goods ID that the frame
// product hands out.
constexpr int GoldProduct = 1, FrameProduct = 2, PieceProduct = 3, Frame = 31;

struct ShopBuyAnswerTest : WithService<TableTest> {
    ShopBuyAnswerTest() {
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductCategory="PC_NORMAL" ProductBuyType="PBT_GOLD"/>
            <Row ID="1" ProductGoodsType="PGT_CRYSTAL" PriceValue="200"/>
            <Row ID="2" ProductGoodsType="PGT_FRAME" ProductGoodsID="31" PriceValue="200"/>
            <Row ID="3" ProductBuyType="PBT_CHARACTER_PIECE" PriceValue="20"/>)");
        LoadRows(TEMPLET_TYPE::FrameTemplet, R"(<Row ID="31"/>)");
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
        // The manager outlives the fixture and keeps the recorder registered, so the destructor
        // takes it out again before the member itself is destroyed.
        CContentTaskManager::Instance().AddContentManager(Recorder);
    }
    ~ShopBuyAnswerTest() override { CContentTaskManager::Instance().RemoveContentManager(Recorder); }

    // The third value of the answer is the gold held after the purchase, not its price. The
    // handler gets its difference from this total, so a test can let a purchase end in a gain
    // whatever price the table names.
    NetworkRequest<CWebRES_ShopBuy> Buy(int productID, int64_t goldAfter, int count = 1) {
        CWebRES_ShopBuy answer;
        answer.ProductID = productID;
        answer.AssetList = {{.AssetType = ASSET_TYPE::AT_GOLD, .Quantity = goldAfter}};
        return Send(CWebREQ_ShopBuy(productID, count), ToJson(answer));
    }

    TaskRecorder Recorder;
};

// The lines compare the new totals with what was held; the spending and the request's count go to the tasks, and
// a purchase for the game's currencies is no purchase for money.
TEST_F(ShopBuyAnswerTest, TheLinesShowOnlyGainsAndTheTasksHearTheCountAndTheSpending) {
    // From 1000 to 1500 gives one line of 500. The count of 3 reaches only the store task, while
    // the product and category tasks receive the product's ID.
    const auto gained = Buy(GoldProduct, 1500, 3);
    ASSERT_TRUE(gained);
    ASSERT_EQ(gained.Result()->ResultInfoList.size(), 1u);
    EXPECT_EQ(gained.Result()->ResultInfoList[0]->m_nValue, 500);
    EXPECT_EQ(Recorder.Checked[CONTENT_TASK_TYPE::CTT_STORE_BUY], 3);
    EXPECT_EQ(Recorder.Checked[CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_PID], GoldProduct);
    EXPECT_EQ(Recorder.Checked[CONTENT_TASK_TYPE::CTT_PRODUCT_CATEGORY_BUY_COUNT], GoldProduct);
    EXPECT_EQ(Recorder.Checked[CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_CASH], 0) << "no purchase for money";

    // The first answer has already raised the holding to 1500, so 800 means 700 spent. The
    // recorder's list has that single entry, which also shows that the earlier gain was not noted
    // as spending.
    const auto spent = Buy(GoldProduct, 800);
    ASSERT_TRUE(spent);
    EXPECT_TRUE(spent.Result()->ResultInfoList.empty());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 800);
    EXPECT_EQ(Recorder.Spent, (std::vector<std::pair<ASSET_TYPE, int64_t>>{{ASSET_TYPE::AT_GOLD, 700}}));
}

TEST_F(ShopBuyAnswerTest, AFrameIsGivenAndShownOnlyTheFirstTime) {
    // The number is the count of lines expected in each pass: one when the frame is new, none when
    // it is already owned. Gold falls in both passes and adds no line.
    for (const size_t lines : {1u, 0u}) {
        const auto bought = Buy(FrameProduct, 800);
        ASSERT_TRUE(bought);
        EXPECT_TRUE(CPlayer::IsHaveUserFrame(Frame));
        EXPECT_EQ(bought.Result()->ResultInfoList.size(), lines);
        if (lines) EXPECT_EQ(bought.Result()->ResultInfoList[0]->m_nItemID, Frame);
        // Puts the gold back so that the second pass starts from the same holding and differs from
        // the first only in the frame.
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    }
}

// A hero's own pieces exchanged for public ones: the answer's total stands, whether public pieces were held or not.
TEST_F(ShopBuyAnswerTest, PiecesPaidForPublicPiecesLeaveTheAnswersTotal) {
    for (const int held : {0, 3}) {
        // Clears what the previous pass left, as its 9 public pieces would otherwise stand in for
        // the amount this pass means to start with.
        CPlayer::CharacterInventory().RemoveCharacterPiece();
        if (held)
            CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = 0, .Quantity = held});
        CWebRES_ShopBuy answer;
        answer.ProductID = PieceProduct;
        answer.UsePiece = WSCharacterPieceData{.CharID = 7, .Quantity = 0};
        // CharID 0 marks public pieces. The 9 is the new total, so with 3 held before the result
        // must stay 9; adding it up would give 12.
        answer.GetPiece = WSCharacterPieceData{.CharID = 0, .Quantity = 9};
        ASSERT_TRUE(Send(CWebREQ_ShopBuy(PieceProduct, 1), ToJson(answer)));
        EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(0), 9) << held;
    }
}

}  // namespace
