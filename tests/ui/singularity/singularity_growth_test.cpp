#include "ui/singularity/singularity_growth.h"

#include "engine/scene/node.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/controls/button.h"

namespace {

constexpr int GrownWeapon = 7500001;

/// A singularity player whose weapon has grown as far as ordinary growth goes, with the cores and gold to open it.
struct SingularityGrowthTest : OnlineUITest {
    SingularityGrowthTest() {
        Server.PutInState(CPlayer::UserUID(), "singular-gear");
        LoadAccount();
    }

    Handle<CUISingularityGrowthEnhance> OpenGrowth() {
        const auto window = Ui().GetUI<CUISingularityGrowthEnhance>();
        window->Open();
        Play({"wait CUISingularityGrowthEnhance/Items", "seconds 1"});
        return window;
    }

    static Shared<CItem> Weapon() {
        const auto grown = CPlayer::ItemInventory().Where(
            [](const CItem& item) { return item.ID() == GrownWeapon && item.IsSingularityActivate(); });
        return grown.empty() ? nullptr : grown.front();
    }

    static bool Shown(const char* name) {
        const auto node = Node::FindAnywhere(std::string("CUISingularityGrowthEnhance/") + name);
        return node && node->IsActiveInTree();
    }
};

TEST_F(SingularityGrowthTest, OnlyPiecesReadyForTheirFirstStepAreListedAndEachKindHasItsOwnTab) {
    const auto weapon = Weapon();
    ASSERT_TRUE(weapon);
    using enum ITEM_SUB_TYPE;
    EXPECT_EQ(SingularityGrowthRules::ListedItems(ITS_EQUIP_WEAPON, nullptr), std::vector<int64_t>{weapon->UID});
    EXPECT_EQ(SingularityGrowthRules::ListedItems(ITS_NONE, nullptr), std::vector<int64_t>{weapon->UID});
    EXPECT_TRUE(SingularityGrowthRules::ListedItems(ITS_EQUIP_ARMOR, nullptr).empty());
    // The same weapon short of its reforges is not ready.
    const auto others = CPlayer::ItemInventory().Where(
        [](const CItem& item) { return item.ID() == GrownWeapon && !item.IsSingularityActivate(); });
    for (const auto& other : others) EXPECT_FALSE(SingularityGrowthRules::IsListed(*other, ITS_NONE));

    const auto window = OpenGrowth();
    EXPECT_EQ(window->SelectedUID(), weapon->UID);
    EXPECT_TRUE(Shown("Upgrade"));
    EXPECT_FALSE(Shown("Empty"));
    Play({"tap CUISingularityGrowthEnhance/ArmorTab", "seconds 0.5"});
    EXPECT_EQ(window->SelectedUID(), 0);
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_TRUE(Shown("NoneButton"));
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_TRUE(Shown("Notice"));
}

TEST_F(SingularityGrowthTest, TheStepUpPaysItsGoldOnceAndTheOpenedPieceLeavesTheList) {
    const auto weapon = Weapon();
    ASSERT_TRUE(weapon);
    const int64_t uid = weapon->UID;
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto window = OpenGrowth();
    const int price = window->Price();
    ASSERT_GT(price, 0);
    Play({"tap CUISingularityGrowthEnhance/Upgrade", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIMessageBox/Yes", "seconds 4", "wait CUISingularityGrowthEnhance/Empty"});
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(uid)->SingularityStep, 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - price);
    EXPECT_EQ(window->SelectedUID(), 0);
    // The windows take input again once the effects are over.
    Play({"gone CUIMessageBox", "tap CUISingularityGrowthEnhance/AllTab", "seconds 0.5"});
    EXPECT_TRUE(Shown("Empty"));
}

}  // namespace
