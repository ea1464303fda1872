/*
 * Checks the window that takes a fully grown item through its first singularity step, both through
 * the rules behind its list and by driving the window itself. The fixture loads a prepared account
 * from the test server, and the tests then tap nodes by path and compare the window's selection
 * with the player's inventory and gold. The same inventory feeds the rules and the window, so a
 * test that changes an item directly has to make the window read it again. The last test needs
 * neither player nor window and checks a plain mapping.
 */
#include "ui/singularity/singularity_growth.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/controls/button.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

// An item id, not a UID: several pieces can share it, which is why Weapon() also asks whether the
// piece is ready.
constexpr int GrownWeapon = 7500001;

/// A singularity player whose weapon has grown as far as ordinary growth goes, with the cores and gold to open it.
struct SingularityGrowthTest : OnlineUITest {
    // The state goes into the server before the account is loaded, so that the load brings the
    // prepared items and gold to the client.
    SingularityGrowthTest() {
        Server.PutInState(CPlayer::UserUID(), "singular-gear");
        LoadAccount();
    }

    // Waits for the list and then one second more before handing the window back, so the taps that
    // follow meet a window that has settled.
    Handle<CUISingularityGrowthEnhance> OpenGrowth() {
        const auto window = Ui().GetUI<CUISingularityGrowthEnhance>();
        window->Open();
        Play({"wait CUISingularityGrowthEnhance/Items", "seconds 1"});
        return window;
    }

    // Gives the first ready piece, or null when there is none, so callers assert on the result
    // before they use it.
    static Shared<CItem> Weapon() {
        const auto grown = CPlayer::ItemInventory().Where(
            [](const CItem& item) { return item.ID() == GrownWeapon && item.IsSingularityActivate(); });
        return grown.empty() ? nullptr : grown.front();
    }

    // True only if the node exists and it and its parents are active; a node that is not found
    // counts as not shown.
    static bool Shown(const char* name) {
        const auto node = Node::FindAnywhere(std::string("CUISingularityGrowthEnhance/") + name);
        return node && node->IsActiveInTree();
    }
};

TEST_F(SingularityGrowthTest, OnlyPiecesReadyForTheirFirstStepAreListedAndEachKindHasItsOwnTab) {
    const auto weapon = Weapon();
    ASSERT_TRUE(weapon);
    using enum ITEM_SUB_TYPE;
    // The whole list is compared, so this also proves that no other piece of the account is ready.
    // ITS_NONE sets no limit on the kind and finds the same single weapon.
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
    // A UID of 0 means that nothing is selected: a tab without pieces drops the weapon chosen on
    // opening.
    EXPECT_EQ(window->SelectedUID(), 0);
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_TRUE(Shown("NoneButton"));
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_TRUE(Shown("Notice"));
}

TEST_F(SingularityGrowthTest, TheStepUpPaysItsGoldOnceAndTheOpenedPieceLeavesTheList) {
    const auto weapon = Weapon();
    ASSERT_TRUE(weapon);
    // The UID, the gold and the price are read before the step, because afterwards the window has
    // no selection left to ask about.
    const int64_t uid = weapon->UID;
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto window = OpenGrowth();
    const int price = window->Price();
    ASSERT_GT(price, 0);
    // A tap on the piece's picture chooses the piece, as a tap beside it does, and opens no card over the window.
    Play({"tap CUISingularityGrowthEnhance/Items/Item", "tap CUISingularityGrowthEnhance/Upgrade",
          "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox/Yes", "seconds 4",
          "wait CUISingularityGrowthEnhance/Empty"});
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(uid)->SingularityStep, 1);
    // An exact balance, so a price taken twice would leave gold - 2 * price and fail.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - price);
    EXPECT_EQ(window->SelectedUID(), 0);
    // The windows take input again once the effects are over.
    Play({"gone CUIMessageBox", "tap CUISingularityGrowthEnhance/AllTab", "seconds 0.5"});
    EXPECT_TRUE(Shown("Empty"));
}

// A step-up that the server refuses plays no effect and tells of no completion; the piece and the gold stay as they
// were, and the window takes the next tap.
TEST_F(SingularityGrowthTest, ARefusedStepUpPlaysNothingAndGivesTheWindowBack) {
    const auto weapon = Weapon();
    ASSERT_TRUE(weapon);
    const int64_t uid = weapon->UID;
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto window = OpenGrowth();
    // The fault is tied to the path of the step-up request, and is set once the account is loaded
    // and the window is open.
    Server.Inject({std::string(CWebREQ_ItemSingularityStepUp::Path), FaultKind::Code, 1});
    Play({"tap CUISingularityGrowthEnhance/Upgrade", "wait CUIMessageBox/Yes"});
    bool refused = false;
    // The refusal reaches the test as a thrown DriveFailure. It may come during the tap or in a
    // later frame, so both places share this handler, which also checks that the failure names the
    // step-up's answer.
    const auto refusal = [&](const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("CWebRES_ItemSingularityStepUp"));
        refused = true;
    };
    try {
        Play({"tap CUIMessageBox/Yes"});
    } catch (const DriveFailure& failure) {
        refusal(failure);
    }
    // Steps at most 600 frames and ends as soon as the refusal is seen; if the tap already threw,
    // no frame is run here.
    for (int frame = 0; frame < 600 && !refused; ++frame) {
        try {
            Step();
        } catch (const DriveFailure& failure) {
            refusal(failure);
        }
    }
    ASSERT_TRUE(refused) << "the refusal is logged";
    // Leaves time for an effect or a completion message to appear, so that their absence below
    // means something.
    Play({"seconds 3"});
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(uid)->SingularityStep, 0);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(window->SelectedUID(), uid);
    EXPECT_FALSE(Shown("m_SpecialItemEffect"));
    EXPECT_FALSE(Shown("m_SpecialItemEffect2"));
    if (const auto box = Node::FindAnywhere("CUIMessageBox"))
        for (const auto& text : box->GetComponentsInChildren<Text>())
            EXPECT_NE(text->GetText(), GetML("SYS_SINGULAR_ENHANCE_COMPLETE"));
    // Opening the question again proves that the window takes input; answering No keeps a second
    // step-up from being confirmed.
    Play({"gone CUIMessageBox/Yes", "tap CUISingularityGrowthEnhance/Upgrade", "wait CUIMessageBox/Yes",
          "tap CUIMessageBox/No", "gone CUIMessageBox/No"});
}

// The weapon's step takes two materials, so the third holder is hidden; it lifts the enchant limit by five and the
// reforges by two, and one core short leaves the button shown but not pressable.
TEST_F(SingularityGrowthTest, TheStepShowsItsMaterialsAndLimitsAndWantsEveryMaterialHeld) {
    const auto window = OpenGrowth();
    // Collects the texts that are not empty under one line of the window, in tree order, so the
    // expected lists fix the label first, then the present limit, then the next one.
    const auto texts = [](const char* line) {
        std::vector<std::string> shown;
        for (const auto& text :
             Node::FindAnywhere(std::string("CUISingularityGrowthEnhance/") + line)->GetComponentsInChildren<Text>())
            if (!text->GetText().empty()) shown.push_back(text->GetText());
        return shown;
    };
    EXPECT_TRUE(Shown("Material1"));
    EXPECT_TRUE(Shown("Material2"));
    EXPECT_FALSE(Shown("Material3"));
    EXPECT_EQ(texts("MaxLevel"), (std::vector<std::string>{GetML("SYS_SINGULAR_ACTIVE_MAX_LEVEL"), "+10", "+15"}));
    EXPECT_EQ(texts("Smelting"), (std::vector<std::string>{GetML("SYS_SINGULAR_ACTIVE_SMELTING"),
                                                           GetML("SYS_CHECK_COUNT", 6), GetML("SYS_CHECK_COUNT", 8)}));
    const auto upgrade = Node::FindAnywhere("CUISingularityGrowthEnhance/Upgrade")->GetComponent<CUIButton>();
    EXPECT_TRUE(upgrade->Interactable());

    // The quantity is changed in the client's inventory behind the window's back, so the same
    // piece is selected again to have its materials counted anew.
    CPlayer::ItemInventory().GetItemFromTempleteID(7500131)->Quantity = 2;
    window->UpdateSelectedItem(window->SelectedUID());
    EXPECT_TRUE(Shown("Upgrade"));
    EXPECT_FALSE(upgrade->Interactable());
}

TEST_F(SingularityGrowthTest, WornPiecesComeFirstAndAPieceAlreadySteppedUpIsLeftOut) {
    const auto weapon = Weapon();
    ASSERT_TRUE(weapon);
    WSItemData spare = WSItemData::From(*weapon);
    spare.ItemUID = 900001;
    spare.Exp = weapon->EnchantExp;
    spare.SmeltingCount = uint8_t(weapon->SmeltingCount);
    // Each further copy differs from the spare only in its UID and one field, so that field alone
    // explains where it lands: a nonzero CharUID means worn, a SingularityStep of 1 means already
    // opened.
    WSItemData worn = spare;
    worn.ItemUID = 900002;
    worn.CharUID = 777;
    WSItemData opened = spare;
    opened.ItemUID = 900003;
    opened.SingularityStep = 1;
    CPlayer::ItemInventory().CreateItems({spare, worn, opened});

    using enum ITEM_SUB_TYPE;
    const std::vector<int64_t> listed = SingularityGrowthRules::ListedItems(ITS_EQUIP_WEAPON, nullptr);
    // Counts the copy instead of comparing the whole list, since the account's own weapon is
    // listed too.
    EXPECT_EQ(std::ranges::count(listed, spare.ItemUID), 1);
    EXPECT_EQ(std::ranges::count(listed, opened.ItemUID), 0);
    ASSERT_FALSE(listed.empty());
    EXPECT_GT(CPlayer::ItemInventory().GetItem(listed.front())->CharacterUID, 0);
    // From the first unworn piece on, all must be unworn: worn, spare, spare passes, while worn,
    // spare, worn fails.
    const auto firstUnworn = std::ranges::find_if(
        listed, [](int64_t uid) { return CPlayer::ItemInventory().GetItem(uid)->CharacterUID == 0; });
    EXPECT_TRUE(std::all_of(firstUnworn, listed.end(),
                            [](int64_t uid) { return CPlayer::ItemInventory().GetItem(uid)->CharacterUID == 0; }));
}

TEST(SingularityGrowthFilter, TheFilterPopupFollowsTheKindTab) {
    using enum ITEM_SUB_TYPE;
    using CUIEnums::UI_FILTER_POPUP_TYPE;
    // Armor and shoes share one popup, and the tab for all kinds has its own.
    const std::pair<ITEM_SUB_TYPE, UI_FILTER_POPUP_TYPE> cases[] = {
        {ITS_EQUIP_WEAPON, UI_FILTER_POPUP_TYPE::EQUIP_WEAPON},
        {ITS_EQUIP_ACCESSORY, UI_FILTER_POPUP_TYPE::EQUIP_ACCESSORY},
        {ITS_EQUIP_ARMOR, UI_FILTER_POPUP_TYPE::EQUIP_ARMOR},
        {ITS_EQUIP_SHOES, UI_FILTER_POPUP_TYPE::EQUIP_ARMOR},
        {ITS_EQUIP_EXCLUSIVE, UI_FILTER_POPUP_TYPE::EQUIP_SPECIAL},
        {ITS_NONE, UI_FILTER_POPUP_TYPE::EQUIP_ALL},
    };
    for (const auto& [kind, popup] : cases) EXPECT_EQ(SingularityGrowthRules::FilterPopupOf(kind), popup) << int(kind);
}

}  // namespace
