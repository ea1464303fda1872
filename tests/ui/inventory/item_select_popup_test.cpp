/*
 * Drives the item select popup through the UI test harness, opened either with a league bundle of
 * shop products or with an inventory box. The league tests fill the shop manager's product list,
 * wrap its products in a bundle and watch the callback given to OpenLeague. The box tests go
 * through OpenItem, and some read the result it returns. Play runs text commands on widget paths,
 * and state is then checked directly. Shop products, assets, characters and items are shared
 * outside the fixture, so tests write the values they depend on before opening the popup.
 */
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/product_buy_popup.h"

namespace {

// The widget path Character_2000001 further down spells out Kael's number, so the two must change
// together.
constexpr int Kael = 2000001, Lunette = 2000002;
// Expected texts depend on these products' records: DiscountedGoods has to cost 200 with one
// purchase allowed, and FreeGoods has to show the free price.
constexpr int FreeGoods = 7800023, DiscountedGoods = 7800024, BoughtOut = 7800022, TenThousandGold = 7800021;

// The shop manager is a singleton that outlives a test, so it is released on both sides: products
// left by earlier code don't reach this test, and its own don't reach the next one. The destructor
// body runs before the base fixture is torn down.
struct ItemSelectPopupTest : LobbyUITest {
    ItemSelectPopupTest() { CShopManager::Instance()->Release(); }
    ~ItemSelectPopupTest() override { CShopManager::Instance()->Release(); }

    static CUIPVPLeagueBundleData Bundle() {
        // The list has to be set before the lookups below, which find products by ID. A BuyCount
        // of 3 uses up BoughtOut's limit; the other two keep the default count.
        CShopManager::Instance()->SetProductList(
            {{.ProductID = BoughtOut, .BuyCount = 3}, {.ProductID = FreeGoods}, {.ProductID = DiscountedGoods}});
        CUIPVPLeagueBundleData bundle;
        // The bought-out product goes into the bundle too, which leaves the filtering to the
        // popup.
        for (const int id : {BoughtOut, FreeGoods, DiscountedGoods})
            bundle.m_ProductDataList.push_back(CShopManager::Instance()->GetProductData(id));
        return bundle;
    }
};

TEST_F(ItemSelectPopupTest, ALeagueBundleSellsWhatIsLeftAndHandsThePurchaseToItsOpener) {
    const CUIPVPLeagueBundleData bundle = Bundle();
    // With three products going in, the two listed below prove that ProductsOf dropped one, not
    // that the bundle lacked it.
    ASSERT_EQ(bundle.m_ProductDataList.size(), 3u);
    std::vector<int> listed;
    for (const ChoiceEntry& entry : CUIItemSelectPopup::ProductsOf(bundle)) listed.push_back(entry.Product->ProductID);
    EXPECT_EQ(listed, (std::vector<int>{FreeGoods, DiscountedGoods})) << "what is bought out is not offered";

    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 1000);
    Shared<CShopProductData> bought;
    int boughtCount = 0;
    const auto popup = Ui().GetUI<CUIItemSelectPopup>();
    // The callback writes to locals by reference, so they must live until the popup is done with
    // it; the test waits for the popup to be gone before it ends.
    popup->OpenLeague(bundle, [&](Shared<CShopProductData> product, int count) {
        bought = std::move(product);
        boughtCount = count;
    });
    // The free price is expected before any tap, which fits FreeGoods heading the list. Tapping
    // the discounted product must then change the cost to 200, well within the 1000 crystals set
    // above.
    Play({"wait CUIItemSelectPopup/ChoiceGrid/Content/Product" + std::to_string(DiscountedGoods), "seconds 0.5",
          "gone CUIItemSelectPopup/SelectConfirm", "gone CUIItemSelectPopup/HeroArea",
          "expect CUIItemSelectPopup/BuyCost " + GetML("SYS_SHOP_PRICE_FREE"),
          "tap CUIItemSelectPopup/ChoiceGrid/Content/Product" + std::to_string(DiscountedGoods),
          "expect CUIItemSelectPopup/BuyLimitText " + GetML("SYS_DISCOUNT_PURCHASE_COUNT", 1, 1),
          "expect CUIItemSelectPopup/BuyCost 200", "tap CUIItemSelectPopup/SelectBuy",
          "wait CUIShopProductBuyPopup/BuyDiscounted"});
    EXPECT_FALSE(bought) << "nothing is bought before the buy popup says so";
    Play({"tap CUIShopProductBuyPopup/BuyDiscounted", "gone CUIShopProductBuyPopup", "gone CUIItemSelectPopup"});
    // Stops the test here on a null product, since the next line dereferences it.
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->ProductID, DiscountedGoods);
    EXPECT_EQ(boughtCount, 1);
}

TEST_F(ItemSelectPopupTest, ALeagueProductThePlayerCannotPayForKeepsThePopupAndBuysNothing) {
    // Both crystal assets are emptied, so neither can cover the price of 200.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    bool called = false;
    const auto popup = Ui().GetUI<CUIItemSelectPopup>();
    popup->OpenLeague(Bundle(), [&](Shared<CShopProductData>, int) { called = true; });
    Play({"wait CUIItemSelectPopup/ChoiceGrid/Content/Product" + std::to_string(DiscountedGoods), "seconds 0.5",
          "tap CUIItemSelectPopup/ChoiceGrid/Content/Product" + std::to_string(DiscountedGoods),
          "tap CUIItemSelectPopup/SelectBuy"});
    // The buy popup lets the player ask; the answer is that the crystals are short, and the choice stays open.
    Play({"wait CUIShopProductBuyPopup/BuyDiscounted", "tap CUIShopProductBuyPopup/BuyDiscounted",
          "expect Toast " + GetML("SYS_NOT_ENOUGH_ASSET"), "seconds 0.5"});
    EXPECT_FALSE(called);
    EXPECT_TRUE(Ui().IsOpen("CUIItemSelectPopup"));
}

TEST_F(ItemSelectPopupTest, ALeagueProductOfGoldShowsTheGoldHeldOnItsCard) {
    CShopManager::Instance()->SetProductList({{.ProductID = TenThousandGold}});
    CUIPVPLeagueBundleData bundle;
    bundle.m_ProductDataList.push_back(CShopManager::Instance()->GetProductData(TenThousandGold));
    // 1234 differs from the amount the product gives, so the card can't pass by showing the wrong
    // one of the two. The expected 1,234 also checks the digit grouping.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1234);
    Ui().GetUI<CUIItemSelectPopup>()->OpenLeague(bundle, [](Shared<CShopProductData>, int) {});
    const std::string product = "CUIItemSelectPopup/ChoiceGrid/Content/Product" + std::to_string(TenThousandGold);
    // The product gives 10,000 gold; its card says what the player holds now.
    Play({"wait " + product, "seconds 0.5", "tap " + product,
          "expect CUIItemSelectPopup/ItemCard/Main2 " + GetML("SYS_ITEM_TOOLTIP_COUNT"),
          "expect CUIItemSelectPopup/ItemCard/MainValue2 1,234", "back", "gone CUIItemSelectPopup"});
}

TEST_F(ItemSelectPopupTest, TheOwnedMarkPutsHeroesNotOwnedFirstAndPicksTheFirstOfThem) {
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = Kael, .Level = 10});
    // Entries differ only in the hero's ID, so their order has to come from what the player holds.
    // With Kael owned, {Kael, Lunette} becomes {Lunette, Kael}.
    const auto entry = [](int id) { return ItemChoiceRules::HeroEntryOf({{}, id, 5, REWARD_ITEM_TYPE::RIT_PIECE}); };
    const auto ordered = ItemChoiceRules::OwnedMarkOrder({entry(Kael), entry(Lunette)});
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].m_CharacterID, Lunette);
    EXPECT_TRUE(ordered[0].m_IsPiece);
    // Pieces that can no longer be used go last, before whether the hero is owned is asked.
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = Lunette, .Quantity = 9999});
    // Lunette is still not owned and is passed in first, yet her 9999 pieces mark her entry as
    // full and put her behind the owned Kael.
    const auto full = ItemChoiceRules::OwnedMarkOrder({entry(Lunette), entry(Kael)});
    ASSERT_TRUE(full[0].m_bMaxGradePiece == false && full[1].m_bMaxGradePiece);
    EXPECT_EQ(full[0].m_CharacterID, Kael);
    // Sets the pieces back to zero before the popup opens; still counted as full, Lunette would
    // not come first when OwnedMark is tapped below.
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = Lunette, .Quantity = 0});

    WSItemData chests;
    chests.ItemUID = 901;
    chests.ItemID = 7400305;
    chests.Quantity = 10;
    CPlayer::ItemInventory().CreateItems({chests});
    const auto popup = Ui().GetUI<CUIItemSelectPopup>();
    const auto result = popup->OpenItem(901);
    Play({"wait CUIItemSelectPopup/HeroList/Content/Character_2000001", "seconds 0.5",
          "gone CUIItemSelectPopup/ItemArea"});
    EXPECT_EQ(popup->SelectID(), Kael) << "the box's order, first hero first";
    Play({"tap CUIItemSelectPopup/OwnedMark", "seconds 0.5"});
    EXPECT_EQ(popup->HeroList().front().m_CharacterID, Lunette);
    EXPECT_EQ(popup->SelectID(), Lunette) << "the list's new first is picked";
    // The second tap turns the mark off, and the box's own order returns with Kael in front.
    Play({"tap CUIItemSelectPopup/OwnedMark", "seconds 0.5"});
    EXPECT_EQ(popup->HeroList().front().m_CharacterID, Kael);
    Play({"back", "gone CUIItemSelectPopup"});
    // Value is read only once the result is done; an itemID of 0 stands for no choice.
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value.itemID, 0) << "the back key takes back the pick";
}

TEST_F(ItemSelectPopupTest, EachChoiceReadsTheCountHeldOrThePiecesMainOptions) {
    // The supply crate offers a growth material and whetstones; the player holds seven whetstones.
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 902, .ItemID = 7400309, .Quantity = 2},
                                          {.ItemUID = 903, .ItemID = 21101, .Quantity = 7},
                                          {.ItemUID = 904, .ItemID = 7400302, .Quantity = 1}});
    Ui().GetUI<CUIItemSelectPopup>()->OpenItem(902);
    // Item 21101 reads 7 from the stack created above, while 7500101, which this test never adds,
    // reads 0.
    Play({"wait CUIItemSelectPopup/ChoiceGrid/Content/Choice21101/ChoiceOwned", "seconds 0.3",
          "expect CUIItemSelectPopup/ChoiceGrid/Content/Choice21101/ChoiceOwned \"" +
              Format(GetML("SYS_INVENTORY_CARD_OWNED"), 7) + "\"",
          "expect CUIItemSelectPopup/ChoiceGrid/Content/Choice7500101/ChoiceOwned \"" +
              Format(GetML("SYS_INVENTORY_CARD_OWNED"), 0) + "\"",
          "gone CUIItemSelectPopup/ChoiceGrid/Content/Choice21101/ChoiceStat1",
          "tap CUIItemSelectPopup/ChoiceGrid/Content/Choice21101", "expect CUIItemSelectPopup/ItemCard/MainValue2 7",
          "back", "gone CUIItemSelectPopup"});

    // The equipment box: each piece lists its main option and no count.
    Ui().GetUI<CUIItemSelectPopup>()->OpenItem(904);
    // The reverse of the crate above: there the count shows and ChoiceStat1 is absent, here
    // ChoiceStat1 shows and the count is absent.
    Play({"wait CUIItemSelectPopup/ChoiceGrid/Content/Choice7400001/ChoiceStat1", "seconds 0.3",
          "gone CUIItemSelectPopup/ChoiceGrid/Content/Choice7400001/ChoiceOwned", "back", "gone CUIItemSelectPopup"});
}

TEST_F(ItemSelectPopupTest, APreviewByRecordHasNoSelectButtonAndAnswersWithNothingChosen) {
    // Emptied so that the preview can't draw on a box the player happens to hold.
    CPlayer::ItemInventory().RemoveAll();
    // A box of grown mentors, looked at from its card without holding one.
    const auto popup = Ui().GetUI<CUIItemSelectPopup>();
    // A UID of 0 names no held item, so the box is given by its record ID in the second argument.
    const auto result = popup->OpenItem(0, 7400307);
    Play({"wait CUIItemSelectPopup/HeroList", "seconds 0.5", "gone CUIItemSelectPopup/SelectButtonRow"});
    // The result stays pending while the preview is open and is completed by going back, so code
    // waiting on it still gets an answer.
    EXPECT_FALSE(result->IsDone);
    Play({"back", "gone CUIItemSelectPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value.itemID, 0);
}

}  // namespace
