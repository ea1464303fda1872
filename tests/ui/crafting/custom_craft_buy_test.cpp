/*
 * Drives the purchase popup through its own buttons and checks which payment a confirm sends: a
 * precision key goes out as item/customUpdateByChip, crystals as item/customUpdate. The fixture
 * first sets the wallet, the craft state and the service's answers, then Open adds any keys and
 * shows the popup. Tests read the outcome from the recorded request paths and from Bought, which
 * the popup's callback raises. The craft state is reached through CFacilityManager rather than
 * held by the fixture, so the destructor releases it.
 */
#include "ui/crafting/custom_craft_buy.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/text_colors.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

constexpr int PrecisionKey = 8150405;

/// The period's craft is made and no bonus craft is bought yet; two free crystals are short of the price of five.
struct CustomCraftBuyTest : LobbyUITest {
    CustomCraftBuyTest() {
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 2);
        WSItemCustomData craft;
        craft.CreateStatus = 1;
        CFacilityManager::CustomCraft().Init(craft, {});
        Service.Answer("item/customUpdateByChip", "{}");
        Service.Answer("item/customUpdate", "{}");
    }
    ~CustomCraftBuyTest() override { CFacilityManager::CustomCraft().Release(); }

    void Open(int keys) {
        // With zero keys no item is created at all, instead of a stack with quantity 0.
        if (keys > 0)
            CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 91, .ItemID = PrecisionKey, .Quantity = keys}});
        Ui().GetUI<CUICustomCraftBuy>()->Open([this] { ++Bought; });
        Play({"wait CUICustomCraftBuy/BuyConfirm"});
    }
    // A node that doesn't exist and one that is inactive both count as not shown.
    static bool Shown(const std::string& name) {
        const Handle<Node> node = Node::FindAnywhere("CUICustomCraftBuy/" + name, true);
        return node && node->IsActiveInTree();
    }
    static Handle<Text> Price() { return Node::FindAnywhere("CUICustomCraftBuy/BuyPrice")->GetComponent<Text>(); }
    // Compares whole paths, so a request to item/customUpdateByChip does not count as
    // item/customUpdate.
    bool Sent(const std::string& path) const { return std::ranges::count(Service.Paths(), path) > 0; }

    // Needs the popup open with crystals as the payment and fewer than five held. It leaves the
    // popup open, so a caller can go on to tap again.
    void ExpectShortOfCrystals() {
        EXPECT_EQ(Price()->GetText(), "5");
        EXPECT_EQ(Price()->GetColor(), CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
        Play({"tap CUICustomCraftBuy/BuyConfirm", "wait CUIMessageBox/Toast"});
        EXPECT_EQ(Node::FindAnywhere("CUIMessageBox/Toast")->GetComponentInChildren<Text>()->GetText(),
                  GetML("SYS_NOT_ENOUGH_ASSET"));
        // Lets the toast run out before going on, so it can't be mistaken for a later one.
        Play({"seconds 2.5", "gone CUIMessageBox/Toast"});
        EXPECT_FALSE(Sent("item/customUpdate"));
        EXPECT_EQ(Bought, 0);
    }

    int Bought = 0;
};

}  // namespace

TEST_F(CustomCraftBuyTest, WithoutAKeyOnlyCrystalsPayAndTooFewAreRefusedHere) {
    Open(0);
    EXPECT_FALSE(Shown("UseKey"));
    ExpectShortOfCrystals();

    // Three paid crystals and the two free ones add up to exactly the price of five.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 3);
    Play({"tap CUICustomCraftBuy/BuyConfirm", "gone CUICustomCraftBuy"});
    EXPECT_EQ(Service.Last("item/customUpdate")["ItemCustomStep"].AsInt64(), 5);
    EXPECT_EQ(Bought, 1);
}

TEST_F(CustomCraftBuyTest, AKeyHeldPaysEvenWithoutTheSwitchWhenNoBonusCraftIsLeft) {
    WSItemCustomData craft;
    craft.CreateStatus = 0;
    // Replaces the craft state from the fixture, and must come before Open.
    CFacilityManager::CustomCraft().Init(craft, {});
    Open(2);
    EXPECT_FALSE(Shown("UseKey")) << "no bonus craft to buy, so no switch";
    EXPECT_EQ(Price()->GetText(), "1");
    // The caption takes the two keys held, while the price above is the one key spent.
    EXPECT_EQ(Node::FindAnywhere("CUICustomCraftBuy/BuyCountText")->GetComponent<Text>()->GetText(),
              GetML("SYS_USE_PRECISION_KEY_GET", 2));
    Play({"tap CUICustomCraftBuy/BuyConfirm", "gone CUICustomCraftBuy"});
    EXPECT_TRUE(Sent("item/customUpdateByChip"));
    EXPECT_EQ(Bought, 1);
}

TEST_F(CustomCraftBuyTest, SwitchingFromTheKeyToCrystalsShowsTheirShortfall) {
    Open(1);
    ASSERT_TRUE(Shown("UseKey"));
    EXPECT_TRUE(Shown("UseKeyOn"));
    Play({"tap CUICustomCraftBuy/UseKeySwitch"});
    EXPECT_FALSE(Shown("UseKeyOn"));
    ExpectShortOfCrystals();
    // The key is still held, yet the refused crystal payment must not fall back to it.
    EXPECT_FALSE(Sent("item/customUpdateByChip"));
}

TEST_F(CustomCraftBuyTest, ARefusedPurchaseLeavesThePopupOpenAndRunsNothing) {
    // Overrides the fixture's standing answer for the next request only.
    Service.AnswerNext("item/customUpdateByChip", ServiceReply::Code(9999));
    Open(1);
    Ui().FindOpen<CUICustomCraftBuy>()->OnClickBuy();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !logged.empty(); }, &logged));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 9999")));
    // Leaves time for a late close or callback to show itself before the checks.
    Play({"seconds 1"});
    EXPECT_TRUE(Ui().IsOpen("CUICustomCraftBuy"));
    EXPECT_EQ(Bought, 0);
}
