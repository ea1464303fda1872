/*
 * Walks the custom craft through its requests to the server and checks the client's copy of the
 * craft, the assets and the inventory after them. A design grows in a fixed order: steps 1 to 3
 * choose the part, the item and the main options, a roll brings the sub options, and the craft
 * request makes the piece. Each fixture starts the account from a named state, so a test can begin
 * with an empty design, with a roll waiting or with the period's craft made. The tests read the
 * results from CPlayer and CFacilityManager, which hold what the last answer or reload left there.
 */
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "server/server_test.h"

#include <fmt/format.h>

namespace {

constexpr int Blade = 7610101;        // a custom-craft weapon: fixed option 2 and a choice among 7610101-7610103
constexpr int WardenHelm = 7610105;   // a custom-craft helmet, whose one main option is fixed
constexpr int PlainWeapon = 7300103;  // a weapon that is not made to order
// Pays for one extra craft through CWebREQ_ItemCustomUpdateByChip. The made state has to hold just
// enough for one purchase, since the last test expects none left after it.
constexpr int PrecisionKey = 8150405;

class CustomCraftServerTest : public ServerTest {
protected:
    // The state has to be in place before the account is loaded from it, and the craft's data is
    // asked for last. The check is an EXPECT because googletest's ASSERT macros cannot be used in
    // a constructor.
    explicit CustomCraftServerTest(const char* state = "custom-craft") {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ItemCustomInfo()));
    }

    // This is a reference to the live data, so a test that compares across a request copies what
    // it needs first.
    static const CCustomCraftData& Craft() { return CFacilityManager::CustomCraft().m_CraftData; }

    // Writes the craft and what it can cost or yield as one text, so that a single comparison
    // covers them and a failure shows both sides. Options 2 and 7610103 read as "2,7610103,". Only
    // what is listed here is compared; a new cost or result has to be added to be covered by
    // ExpectRefused.
    static std::string State() {
        const CCustomCraftData& craft = Craft();
        std::string options;
        for (const int id : craft.OptionList) options += fmt::format("{},", id);
        std::string subs;
        for (const WSSubOption& sub : craft.SubOptionList) subs += fmt::format("{}:{},", sub.OptionID, sub.Level);
        const auto key = CPlayer::ItemInventory().GetItemFromTempleteID(PrecisionKey);
        return fmt::format(
            "part {} item {} options {} subs {} made {}/{}/{} effection {} gold {} crystal {} key {} "
            "equipment {}",
            craft.ItemSubType, craft.ItemID, options, subs, craft.CreateStatus, craft.BonusCreateStatus,
            craft.BonusCreateCount, CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION),
            CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE),
            key ? key->Quantity : 0, CPlayer::ItemInventory().GetInventoryEquipItemCount());
    }

    // Sends a request that must fail with exactly this message, then compares State() from before
    // with State() after a reload. Because it reloads, references or pointers into the player's
    // data should not be held across a call.
    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const std::string before = State();
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // The refusal's prompt is answered here, so that it is not left on the screen for the next
        // request.
        Screen->PressAll(true);
        TakeError("");
        // The account and the craft are fetched again, so that the comparison shows what the
        // server kept and not merely what the client left untouched.
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ItemCustomInfo()));
        EXPECT_EQ(State(), before) << R::Path << " changed something";
    }

    // Sets the step number alone. Steps 4 and 5 need no design data: 4 decides on a roll through
    // IsSelected, 5 buys an extra craft.
    static CWebREQ_ItemCustomUpdate Step(int16_t step) {
        CWebREQ_ItemCustomUpdate request;
        request.ItemCustomStep = step;
        return request;
    }
    static CWebREQ_ItemCustomUpdate Part(int subType) {
        auto request = Step(1);
        request.ItemCustomData.ItemSubType = subType;
        return request;
    }
    static CWebREQ_ItemCustomUpdate Item(int itemID) {
        auto request = Step(2);
        request.ItemCustomData.ItemID = itemID;
        return request;
    }
    // The list has to name the item's fixed options as well as the chosen one, as in {2, 7610103}
    // for the Blade.
    static CWebREQ_ItemCustomUpdate MainOptions(std::vector<int> options) {
        auto request = Step(3);
        request.ItemCustomData.OptionList = std::move(options);
        return request;
    }
};

// Starts with a current set of sub options and a second roll beside it, still undecided.
struct CustomCraftRolledTest : CustomCraftServerTest {
    CustomCraftRolledTest() : CustomCraftServerTest("custom-craft-rolled") {}
};

// Starts with the period's craft made and no extra craft bought yet, so the first purchase brings
// BonusCreateCount to 1.
struct CustomCraftMadeTest : CustomCraftServerTest {
    CustomCraftMadeTest() : CustomCraftServerTest("custom-craft-made") {}
};

// The four steps in order, each for its effection, and the craft for gold: the piece has what was chosen.
TEST_F(CustomCraftServerTest, TheStepsInOrderMakeThePieceAsDesigned) {
    const int64_t effection = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION);
    ASSERT_TRUE(Send(Part(2)));
    ASSERT_TRUE(Send(Item(Blade)));
    ASSERT_TRUE(Send(MainOptions({2, 7610103})));
    // The chapter is the last step completed: 3 with the main options chosen, 4 once the sub
    // options are there too.
    EXPECT_EQ(Craft().GetLastCompletChapter(), 3);
    const auto rolled = Send(CWebREQ_ItemCustomSubOptionChangeInfo());
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->SubOptionList.size(), 4u);
    for (const WSSubOption& sub : rolled->SubOptionList) EXPECT_NE(sub.OptionID, 904) << "speed is a main option";
    // The first roll is the current set, as the server keeps it.
    ASSERT_TRUE(Send(CWebREQ_ItemCustomInfo()));
    EXPECT_EQ(Craft().GetLastCompletChapter(), 4);
    EXPECT_FALSE(Craft().GetIsHaveChangeSubOption());
    // The terms follow the steps: part, item, main options and roll, 60 in all.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION), effection - 10 - 20 - 20 - 10);

    // Copied before the craft, as Craft() refers to live data that the craft may change.
    const std::vector<WSSubOption> subs = Craft().SubOptionList;
    const int equipment = CPlayer::ItemInventory().GetInventoryEquipItemCount();
    const auto made = Send(CWebREQ_ItemCustomCraft());
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->ItemData);
    EXPECT_EQ(made->ItemData->ItemID, Blade);
    EXPECT_EQ(made->ItemData->OptionList, (std::vector<int>{2, 7610103}));
    ASSERT_TRUE(made->ItemData->SubOptionList);
    EXPECT_EQ(made->ItemData->SubOptionList->size(), subs.size());
    EXPECT_EQ(CPlayer::ItemInventory().GetInventoryEquipItemCount(), equipment + 1);
    EXPECT_TRUE(CFacilityManager::CustomCraft().IsCraftingComplete());
    EXPECT_GT(CFacilityManager::CustomCraft().m_ResetCraftDateTime, CPlayer::ServerTime_RealTime());
    ExpectAgreement();
}

// A piece without a main option to choose has its own ones once the item is chosen.
TEST_F(CustomCraftServerTest, AnArmourPieceHasItsMainOptionWithTheItem) {
    ASSERT_TRUE(Send(Part(4)));
    ASSERT_TRUE(Send(Item(WardenHelm)));
    EXPECT_EQ(Craft().OptionList, std::vector<int>{5});
    // Step 3 was never sent: the helmet's fixed option fills the list, which completes that
    // chapter with the choice of the item.
    EXPECT_EQ(Craft().GetLastCompletChapter(), 3);
}

// Forged steps: out of order, for another part, an option outside the item's group, the item's own options left out.
TEST_F(CustomCraftServerTest, StepsOutOfOrderOrOutsideTheItemsGroupsAreRefused) {
    // The refusals follow the design as it grows: first with nothing chosen, then with a part,
    // then with an item. Moving a line past one of the accepted steps changes which message is
    // due.
    ExpectRefused(Item(Blade), "no part is chosen");
    ExpectRefused(CWebREQ_ItemCustomSubOptionChangeInfo(), "no item is chosen");
    ExpectRefused(Part(8), "that is no part of the custom craft");
    ASSERT_TRUE(Send(Part(2)));
    ExpectRefused(Part(2), "that part is chosen already");
    ExpectRefused(Item(WardenHelm), "the item is not made for this part");
    ExpectRefused(Item(PlainWeapon), "the item is not made for this part");
    ExpectRefused(MainOptions({2, 7610101}), "no item is chosen");
    ASSERT_TRUE(Send(Item(Blade)));
    // Option 2 is the Blade's own, so here only 905 is wrong. The next two lists hold a valid
    // choice but leave out the 2 or put a 3 in its place.
    ExpectRefused(MainOptions({2, 905}), "the option is not among the item's");
    ExpectRefused(MainOptions({7610101}), "the item's own main options are missing");
    ExpectRefused(MainOptions({3, 7610101}), "the item's own main options are missing");
    // No main options have been accepted at this point either, yet the answer names the sub
    // options.
    ExpectRefused(CWebREQ_ItemCustomCraft(), "the sub options are not rolled");
    ExpectRefused(Step(9), "that is no step of the custom craft");
}

// A roll beside the current set waits for the decision: the craft is refused until then, and taking it keeps it.
TEST_F(CustomCraftRolledTest, ARollWaitsForTheDecisionBeforeTheCraft) {
    EXPECT_TRUE(Craft().GetIsHaveChangeSubOption());
    ExpectRefused(CWebREQ_ItemCustomCraft(), "a roll waits for a decision");
    auto decide = Step(4);
    decide.IsSelected = 2;
    ExpectRefused(decide, "that is no decision");
    // Taken as a copy before the decision, which moves the roll into SubOptionList.
    const std::vector<WSSubOption> rolled = Craft().ChangeSubOptionList;
    decide.IsSelected = 1;
    ASSERT_TRUE(Send(decide));
    ASSERT_EQ(Craft().SubOptionList.size(), rolled.size());
    for (size_t i = 0; i < rolled.size(); ++i) EXPECT_EQ(Craft().SubOptionList[i].OptionID, rolled[i].OptionID);
    EXPECT_FALSE(Craft().GetIsHaveChangeSubOption());
    // The same decision is sent again: with the roll taken there is nothing left to decide on.
    ExpectRefused(decide, "nothing has been rolled");
    EXPECT_TRUE(Send(CWebREQ_ItemCustomCraft()));
}

// Once the period's craft is made: no more steps, extra crafts up to the period's limit for crystals, or for a key.
TEST_F(CustomCraftMadeTest, ExtraCraftsAreSoldUpToTheLimitAndTheKeyPaysForOne) {
    ExpectRefused(Part(2), "the period's craft is made");
    ExpectRefused(CWebREQ_ItemCustomSubOptionChangeInfo(), "the period's craft is made");
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    ASSERT_TRUE(Send(Step(5)));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals - 5);
    EXPECT_EQ(Craft().BonusCreateCount, 1);
    EXPECT_TRUE(CFacilityManager::CustomCraft().IsCrafting());
    // A bought craft has to be made before another can be had, whether for crystals or for the
    // key.
    ExpectRefused(Step(5), "a craft is still to be made");
    ExpectRefused(CWebREQ_ItemCustomUpdateByChip(), "a craft is still to be made");
    // The purchase opens the steps again from the first one; the same kind of request was refused
    // at the start of this test.
    ASSERT_TRUE(Send(Part(3)));
}

TEST_F(CustomCraftMadeTest, TheKeyBuysACraftBeyondTheCrystalLimit) {
    // Three extra crafts use up the limit. Each round runs the whole design, since a purchase is
    // refused while a craft is still to be made.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Send(Step(5))) << i;
        // Made at once, so that the next one may be bought.
        ASSERT_TRUE(Send(Part(2)));
        ASSERT_TRUE(Send(Item(Blade)));
        ASSERT_TRUE(Send(MainOptions({2, 7610101})));
        ASSERT_TRUE(Send(CWebREQ_ItemCustomSubOptionChangeInfo()));
        ASSERT_TRUE(Send(CWebREQ_ItemCustomCraft()));
    }
    ExpectRefused(Step(5), "the period's extra crafts are sold out");
    ASSERT_TRUE(Send(CWebREQ_ItemCustomUpdateByChip()));
    // The count stays at 3: a craft paid with the key is not counted among those sold for
    // crystals.
    EXPECT_EQ(Craft().BonusCreateCount, 3);
    EXPECT_EQ(CPlayer::ItemInventory().GetItemFromTempleteID(PrecisionKey), nullptr);
    // The craft just bought is still to be made, but the missing key is what the server answers
    // with. With a key in hand, the test above gets the other message.
    ExpectRefused(CWebREQ_ItemCustomUpdateByChip(), "the account holds no key");
    ExpectAgreement();
}

}  // namespace
