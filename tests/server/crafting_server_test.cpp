/*
 * Checks equipment crafts, consumable crafts and recycling against the server, including the exact
 * cost and the stated reason of each refusal. The fixture loads an account in a named workshop
 * state, and a derived fixture swaps in a more advanced one. Small builders fill in the requests,
 * while the Held and Holdings helpers read what the account owns. A refused request must leave
 * those holdings the same after the account is loaded again.
 */
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/item_messages.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

constexpr int Scrap = 7400202;      // the workshop's common material
constexpr int EarthCore = 8100811;  // the earth weapon core
constexpr int RoughAbrasive = 8150401;
constexpr int FineAbrasive = 8150402;
constexpr int OptionSelector = 8150403;
constexpr int ArmourSelector = 8150404;

class CraftingServerTest : public ServerTest {
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can name another state.
    explicit CraftingServerTest(const char* state = "crafting-ready") {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    // An item missing from the inventory counts as zero, so a stack used up completely can be
    // compared like any other.
    static int64_t Held(int itemID) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
        return item ? item->Quantity : 0;
    }

    // Gives "0" for an item not held, the same value that Craft sends for no additive. A test that
    // means to send an additive must therefore hold it.
    static std::string UIDOf(int itemID) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
        return item ? std::to_string(item->UID) : "0";
    }

    // Puts the watched holdings into one text, so a single comparison covers them and a failure
    // prints both sides. A new material or currency has to be added here, or a change to it goes
    // unnoticed.
    static std::string Holdings() {
        return fmt::format(
            "scrap {} core {} abrasives {}/{} selectors {}/{} gold {} crystal {} facility {} equipment {}", Held(Scrap),
            Held(EarthCore), Held(RoughAbrasive), Held(FineAbrasive), Held(OptionSelector), Held(ArmourSelector),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY), CPlayer::ItemInventory().GetInventoryEquipItemCount());
    }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        // Taken before sending, since the comparison at the end needs the holdings from before the
        // request.
        const std::string before = Holdings();
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        // The reason must match too, so a request refused by a different rule than the one under
        // test fails.
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        // Loading again makes the comparison use the account as the server reports it, not only
        // what the client kept.
        LoadAccount();
        EXPECT_EQ(Holdings(), before) << R::Path << " changed something";
    }

    static CWebREQ_ItemCraft Craft(int recipe, int count, std::string additive = "0") {
        CWebREQ_ItemCraft craft;
        craft.CraftID = recipe;
        craft.Count = count;
        craft.AdditionItemUID = std::move(additive);
        return craft;
    }

    static CWebREQ_ItemCraftConsume Consume(int recipe, int count) {
        CWebREQ_ItemCraftConsume craft;
        craft.CraftConsumeID = recipe;
        craft.Count = count;
        return craft;
    }
};

struct CraftingMasterTest : CraftingServerTest {
    CraftingMasterTest() : CraftingServerTest("crafting-master") {}
};

TEST_F(CraftingServerTest, AnEquipmentCraftTakesMaterialsAbrasivesAndGoldAndGivesTheServersDraw) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int equipment = CPlayer::ItemInventory().GetInventoryEquipItemCount();
    const auto answer = Send(Craft(8150101, 3, UIDOf(RoughAbrasive)));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->CraftItemList.size(), 3u);
    for (const WSItemData& item : answer->CraftItemList) EXPECT_TRUE(item.ItemID == 10201 || item.ItemID == 10202);
    // Three pieces at 3 scrap each take 9 of the 200.
    EXPECT_EQ(Held(Scrap), 200 - 9);
    EXPECT_EQ(Held(RoughAbrasive), 5 - 3);
    // 500 gold a piece, so 1500 for three.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 1500);
    EXPECT_EQ(CPlayer::ItemInventory().GetInventoryEquipItemCount(), equipment + 3);
    ExpectAgreement();
}

// The client offers only what the workshop has opened and what its materials make; a forged craft gets nothing.
TEST_F(CraftingServerTest, AForgedEquipmentCraftIsRefusedWithNothingChanged) {
    ExpectRefused(Craft(8150104, 1), "the recipe is beyond the workshop");  // four stars at recipe level one
    ExpectRefused(Craft(8150101, 0), "that is no number of pieces");
    // With 0 above, this tries a count on each side of the range that the recipe takes.
    ExpectRefused(Craft(8150101, 11), "that is no number of pieces");
    ExpectRefused(Craft(8150101, 1, "987654321"), "the item is not owned");
    // Scrap is held, so the check on ownership passes and the recipe's own list of additives has
    // to refuse it.
    ExpectRefused(Craft(8150101, 1, UIDOf(Scrap)), "that is no additive of this recipe");
    ExpectRefused(Craft(8150101, 3, UIDOf(FineAbrasive)), "the account has too little");  // two held
    CWebREQ_ItemCraft choice = Craft(8150101, 1);
    choice.SelOptionID = 7100221;
    ExpectRefused(choice, "only a unique craft takes a choice");
}

TEST_F(CraftingMasterTest, AUniqueCraftMakesTheChosenOptionOrPieceAndNothingOutsideTheRecipe) {
    // A weapon aims at a main option of its group with a choice; only the piece that can carry it is made, with it.
    CWebREQ_ItemCraft weapon = Craft(8162010, 1, UIDOf(OptionSelector));
    weapon.SelOptionID = 7610102;
    const auto made = Send(weapon);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->CraftItemList.size(), 1u);
    EXPECT_EQ(made->CraftItemList[0].ItemID, 8100861);
    EXPECT_TRUE(std::ranges::find(made->CraftItemList[0].OptionList, 7610102) !=
                made->CraftItemList[0].OptionList.end());
    // The state holds a single selector and the craft spends it.
    EXPECT_EQ(Held(OptionSelector), 0);

    CWebREQ_ItemCraft outside = Craft(8161010, 1, UIDOf(ArmourSelector));
    outside.SelectID = 10401;  // a helmet, but not one of the seven-star recipe's
    ExpectRefused(outside, "the choice is not among the recipe's results");
    CWebREQ_ItemCraft wrongSelector = Craft(8161010, 1, UIDOf(RoughAbrasive));
    // This piece is a valid choice, accepted further down with the right selector, so only the
    // additive can be the reason.
    wrongSelector.SelectID = 8100851;
    ExpectRefused(wrongSelector, "that is no additive of this recipe");

    CWebREQ_ItemCraft armour = Craft(8161010, 1, UIDOf(ArmourSelector));
    armour.SelectID = 8100851;
    const auto piece = Send(armour);
    ASSERT_TRUE(piece);
    // at() throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(piece->CraftItemList.at(0).ItemID, 8100851);
    ExpectAgreement();
}

TEST_F(CraftingMasterTest, AnOptionOutsideTheRewardGroupIsRefused) {
    CWebREQ_ItemCraft weapon = Craft(8162010, 1, UIDOf(OptionSelector));
    weapon.SelOptionID = 7100221;  // a unique option, not a main option of any result
    ExpectRefused(weapon, "the choice is not among the recipe's results");
    weapon.SelOptionID = 3;  // the fixed main option: its group offers no choice
    ExpectRefused(weapon, "the choice is not among the recipe's results");
    CWebREQ_ItemCraft withoutSelector = Craft(8162010, 1);
    // The same option is accepted for this recipe when a selector comes with it, so the missing
    // selector is the only difference.
    withoutSelector.SelOptionID = 7610102;
    ExpectRefused(withoutSelector, "a choice needs its selector");
}

// The daily category takes five crafts a day, counted by the server and reported again on the next info.
TEST_F(CraftingServerTest, AConsumableCategoryTakesNoMoreThanItsPeriodsLimit) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto first = Send(Consume(8150311, 4));
    ASSERT_TRUE(first);
    // Four crafts at 2 scrap each take 8.
    EXPECT_EQ(Held(Scrap), 200 - 8);
    // Each craft costs 100 gold and gives 1000, so four change the gold by -400 + 4000 = 3600.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 400 + 4000);
    // Four crafts are already counted, and 4 + 2 = 6 passes the limit of five.
    ExpectRefused(Consume(8150311, 2), "the category's crafts are used up");
    ExpectRefused(Consume(8150311, 0), "that is no number of crafts");
    ExpectRefused(Consume(8150313, 9), "the account has too little");  // 45 cores asked, 40 held

    const auto info = Send(CWebREQ_UserItemCraftConsume{});
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->ItemCraftConsumeList);
    ASSERT_EQ(info->ItemCraftConsumeList->size(), 1u);
    EXPECT_EQ((*info->ItemCraftConsumeList)[0].CategoryID, 8150301);
    // Still 4: the refused requests added nothing to the count.
    EXPECT_EQ((*info->ItemCraftConsumeList)[0].Count, 4);
    ExpectAgreement();
}

TEST_F(CraftingServerTest, ARecycleGivesTheTierItsPointsReachAndRefusesLockedOrForeignMaterials) {
    CWebREQ_ItemCraftRecycle recycle;
    recycle.CraftRecycleID = 8150321;
    // UIDOf gives text while the item line takes a number, hence the conversion.
    recycle.UseItemList = {WSItemSimpleData(std::stoll(UIDOf(Scrap)), 10),
                           WSItemSimpleData(std::stoll(UIDOf(EarthCore)), 2)};
    recycle.UseAssetList = {WSAssetData{ASSET_TYPE::AT_FACILITY, 5}};  // 20 + 10 + 5 points: the second tier

    CWebREQ_ItemCraftRecycle tooMuch = recycle;
    // The account holds 30 of this asset, as the 25 left after spending 5 at the end shows, so 31
    // is one too many.
    tooMuch.UseAssetList = {WSAssetData{ASSET_TYPE::AT_FACILITY, 31}};
    ExpectRefused(tooMuch, "the account has too little");
    CWebREQ_ItemCraftRecycle foreign = recycle;
    foreign.UseItemList.push_back(WSItemSimpleData(std::stoll(UIDOf(RoughAbrasive)), 1));
    ExpectRefused(foreign, "the item is no material of this recycle");
    CWebREQ_ItemCraftRecycle tooFew = recycle;
    // Ten scrap are worth 20 points, so four give 8, which is below the first tier.
    tooFew.UseItemList = {WSItemSimpleData(std::stoll(UIDOf(Scrap)), 4)};
    tooFew.UseAssetList.clear();
    ExpectRefused(tooFew, "the materials reach no reward");

    CWebREQ_ItemLock lock;
    lock.ItemUID = UIDOf(EarthCore);
    lock.IsLock = true;
    ASSERT_TRUE(Send(lock));
    // The very same request succeeds once the core is unlocked, so the lock alone causes this
    // refusal.
    ExpectRefused(recycle, "the item is locked");
    lock.IsLock = false;
    ASSERT_TRUE(Send(lock));

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const auto answer = Send(recycle);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Held(Scrap), 190);
    EXPECT_EQ(Held(EarthCore), 38);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY), 25);
    // The recycle costs 200 gold and the tier pays 3000, a gain of 2800.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 200 + 3000);  // the second tier's reward
    ExpectAgreement();
}

}  // namespace
