#include "ui/item_growth/item_merge.h"

#include "engine/ui/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

namespace {

TEST(ItemMergeCount, TheLimitIsWholeOperationsOfTheOwnedStackUpToTheCap) {
    const struct {
        int64_t owned;
        int perOperation;
        int limit;
    } cases[] = {
        {10, 3, 3}, {2, 3, 0}, {5000, 1, 999}, {0, 1, 0}, {-4, 1, 0}, {7, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemMergeCount::Limit(c.owned, c.perOperation), c.limit) << c.owned << " by " << c.perOperation;
}

TEST(ItemMergeCount, TheSliderRoundsHalvesToEvenWithinTheLimits) {
    EXPECT_EQ(ItemMergeCount::FromSlider(2.5f, 1, 9), 2);
    EXPECT_EQ(ItemMergeCount::FromSlider(3.5f, 1, 9), 4);
    EXPECT_EQ(ItemMergeCount::FromSlider(0.2f, 1, 9), 1);
    EXPECT_EQ(ItemMergeCount::FromSlider(12.0f, 1, 9), 9);
    EXPECT_EQ(ItemMergeCount::FromSlider(0.6f, 0, 0), 0) << "nothing to combine";
}

struct ItemMergeTest : UITest {
    static void Hold(int64_t uid, int itemID, int quantity) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = itemID;
        item.Quantity = quantity;
        CPlayer::ItemInventory().CreateItem(item);
    }

    Handle<CUIItemMerge> OpenOn(int itemID) {
        const auto window = CUIManager::Instance().GetUI<CUIItemMerge>();
        window->Open(itemID);
        Step();
        return window;
    }
};

// Dust (7500111) makes shards (7500112), which make ingots (7500113); shards and ingots split back one step. Bars
// (7500121) only split into chips.
TEST_F(ItemMergeTest, TheOpeningStepFollowsWhatTheFamilyOffers) {
    Hold(1, 7500111, 12);
    Hold(2, 7500112, 3);

    // The lowest step of a family that also splits opens on splitting into it.
    auto window = OpenOn(7500111);
    ASSERT_TRUE(window->IsOpen);
    EXPECT_FALSE(window->IsMergeMode());
    ASSERT_EQ(window->Chain().size(), 2u);
    EXPECT_EQ(window->Chain()[0]->ID, 7500613);
    EXPECT_EQ(window->Selected()->ID, 7500613);
    EXPECT_EQ(window->MaxCount(), 3);
    const auto text = [&](const char* name) {
        return window->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(text("MergeDesc"), GetML("SYS_ITEMFIX_TOOLTIP03"));
    EXPECT_EQ(text("MergeConfirmText"), GetML("SYS_ITEMFIX_DISSOLVE"));

    // A step that a merge produces opens on that merge.
    window->Close();
    Step(30);
    window = OpenOn(7500113);
    EXPECT_TRUE(window->IsMergeMode());
    EXPECT_EQ(window->Selected()->ID, 7500602);
    EXPECT_EQ(window->MaxCount(), 0) << "three shards are fewer than five";
    EXPECT_EQ(window->CurrentCount(), 0);
    EXPECT_EQ(text("MergeDesc"), GetML("SYS_ITEM_MERGE_NOTENOUGH"));
    EXPECT_EQ(text("MergeConfirmText"), GetML("SYS_ITEM_MERGE"));

    // Merging from the bottom: twelve units of dust make two shards at most.
    window->OnClickTab(0);
    window->OnClickSlot(0);
    EXPECT_EQ(window->Selected()->ID, 7500601);
    EXPECT_EQ(window->MaxCount(), 2);
    window->OnClickMaxCount();
    EXPECT_EQ(window->CurrentCount(), 2);
    window->OnClickRightCount();
    EXPECT_EQ(window->CurrentCount(), 2);
    window->Close();
    Step(30);

    // A family that only splits has nothing to combine, and the window does not stay.
    window = OpenOn(7500121);
    Step(30);
    EXPECT_FALSE(window->IsOpen);
}

struct ItemMergeConfirmTest : LobbyUITest {
    ~ItemMergeConfirmTest() override {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
        CPlayer::ItemInventory().RemoveAll();
    }
};

TEST_F(ItemMergeConfirmTest, AMergeShortOfGoldOrMaterialSendsNothing) {
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 1, .ItemID = 7500111, .Quantity = 12}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100);
    const auto window = Ui().GetUI<CUIItemMerge>();
    window->Open(7500111);
    Play({"wait CUIItemMerge/MergeConfirm", "seconds 0.3"});
    window->OnClickTab(0);
    window->OnClickSlot(0);
    ASSERT_EQ(window->MaxCount(), 2);
    Play({"tap CUIItemMerge/MergeConfirm", "expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"",
          "seconds 1.5"});

    // Shards make ingots, and none are held: the button is off, and a confirm anyway names the material. A tap on
    // the step's picture picks the step.
    Play({"tap CUIItemMerge/MergeStep2/m_ItemLists"});
    ASSERT_EQ(window->MaxCount(), 0);
    window->OnClickConfirm();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_MATERIAL") + "\"", "seconds 1.5"});
    EXPECT_TRUE(Service.Requests("item/merge").empty());
    EXPECT_TRUE(window->IsOpen);
}

}  // namespace
