/*
 * Sends item growth requests, both honest and forged, and compares what the client holds
 * afterwards with what the request should have cost or given. A test starts from an account put
 * into a named state and loaded, builds a request from the UIDs of items found by template id, and
 * sends it through Send or ExpectRefused. Balances and stacks are noted before the request and
 * read again from CPlayer after it. Those readings are the client's copy, so ExpectAgreement
 * follows where server and client must be shown to match. The fixtures differ in the state they
 * load, and the failure test injects faults and answers the prompts itself.
 */
#include "data/dungeons/challenge_tables.h"
#include "features/item_growth/growth_rules.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"

#include <map>

namespace {

constexpr int Helmet = 7500002;  // five stars, rare, four substats
// Fed through ItemEnchant for experience, as a stack UID with a number of units.
constexpr int Whetstone = 21101;
// Pays for break limits. The request has no count, so it names the stack's UID once for each unit.
constexpr int Salt = 21106;
constexpr int Prism = 7500102;

// The state's name is a constructor argument, so that a derived fixture can start from another
// account without this one being loaded first.
class ItemGrowthServerTest : public ServerTest {
protected:
    explicit ItemGrowthServerTest(const char* state = "item-growth") {
        // The state is put in on the server's side and then loaded, in that order, because the
        // tests read the client's copy and that takes in the new state with the load.
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    // Finds an item by template id, so no test needs a fixed UID. Many callers use the result
    // unchecked, so the loaded state must hold the item asked for; a stack that is used up comes
    // back as null. Call it again after a request or a sign-in instead of relying on a pointer
    // taken earlier.
    static Shared<CItem> First(int itemID) { return CPlayer::ItemInventory().FindItemByTempletID(itemID); }

    // Sends a request that must fail, then clears away what the failure leaves on the screen and
    // in the error record. It compares no balances: the caller notes them beforehand and checks
    // them after its last refusal.
    template <class R>
    void ExpectRefused(R request) {
        const auto sent = Send(std::move(request));
        EXPECT_FALSE(sent.IsSucceeded()) << R::Path << " was taken";
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // A prompt left open would end the next call's wait at once, before that call's own prompt
        // had come up.
        Screen->PressAll(true);
        TakeError("");
    }

    // Builds the reroll without sending it. The slot is one substat's number, or CHANGE_ALL_ID for
    // the whole list. Helmet and prism are looked up on each call, so the request fits the account
    // that is signed in at that moment.
    CWebREQ_ItemSubOptionChangeInfo Reroll(uint8_t slot) const {
        CWebREQ_ItemSubOptionChangeInfo request;
        request.ItemUID = First(Helmet)->UID;
        request.UseItemUID = First(Prism)->UID;
        request.SelectSubOptionNum = slot;
        return request;
    }
};

// The requests run one after another against the same account, and gold, whetstones and experience
// are compared once at the end. A change made by one of the refused requests would therefore show
// there.
TEST_F(ItemGrowthServerTest, ForgedGrowthRequestsAreRefusedWithNothingChanged) {
    // An item of another account.
    SignIn("another guest");
    // The second account gets the same state so that it too has a helmet, whose UID is real on the
    // server but belongs to someone else.
    Local.PutInState(CPlayer::UserUID(), "item-growth");
    LoadAccount();
    const int64_t theirs = First(Helmet)->UID;
    // Back to the test's own account. From here First finds our items again, while theirs remains
    // a bare number that this client does not hold.
    SignIn();

    const Shared<CItem> helmet = First(Helmet);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int stones = First(Whetstone)->Quantity;

    CWebREQ_ItemEnchant foreign;
    foreign.ItemUID = std::to_string(theirs);
    foreign.ItemList = {{First(Whetstone)->UID, 1}};
    ExpectRefused(foreign);

    // More units than the stack holds.
    CWebREQ_ItemEnchant greedy;
    greedy.ItemUID = std::to_string(helmet->UID);
    // One unit too many is the smallest excess: for a stack of 10 the request asks for 11, so a
    // limit that is off by one would show.
    greedy.ItemList = {{First(Whetstone)->UID, stones + 1}};
    ExpectRefused(greedy);

    // Another's whetstone fed to our helmet.
    CWebREQ_ItemEnchant borrowed;
    borrowed.ItemUID = std::to_string(helmet->UID);
    borrowed.ItemList = {{theirs, 1}};
    ExpectRefused(borrowed);

    // A stack named more often than it has units.
    CWebREQ_ItemBreakLimit breakthrough;
    breakthrough.ItemUID = std::to_string(helmet->UID);
    // Named once, this UID would be a fair payment. The list is wrong just by its length: a stack
    // of 4 is named 5 times, which shows only when the repeats are added up.
    const std::string salt = std::to_string(First(Salt)->UID);
    breakthrough.ItemList.assign(size_t(First(Salt)->Quantity) + 1, salt);
    ExpectRefused(breakthrough);

    // A reforge paid with the wrong material.
    CWebREQ_ItemSmelting smelting;
    smelting.ItemUID = std::to_string(helmet->UID);
    smelting.useItemUID = std::to_string(First(Whetstone)->UID);
    smelting.Count = 1;
    ExpectRefused(smelting);
    // So many reforges, with the right material, that a count added to the item's would wrap round below its limit.
    smelting.useItemUID = std::to_string(First(7500101)->UID);
    // INT_MAX is 2147483647. Added to one reforge already made, it would come to -2147483648 in
    // wrapping 32-bit arithmetic, which is below any limit.
    smelting.Count = INT_MAX;
    ExpectRefused(smelting);

    // A roll decided with none pending.
    CWebREQ_ItemSubOptionChange decision;
    decision.ItemUID = std::to_string(helmet->UID);
    decision.IsSelected = 1;
    ExpectRefused(decision);

    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(First(Whetstone)->Quantity, stones);
    // The state hands the helmet out without experience, so zero here means unchanged.
    EXPECT_EQ(First(Helmet)->EnchantExp, 0);
    // The three checks above read the client's copy; this one sets it against what the server
    // holds.
    ExpectAgreement();
}

// Covers materials that are owned and in sufficient number but still may not be used: the target
// itself, and a spare under lock.
TEST_F(ItemGrowthServerTest, APieceNeverFeedsItselfNorDoesALockedSpareFeedAnother) {
    // Another account's helmet can be neither locked nor unlocked from here.
    SignIn("another guest");
    Local.PutInState(CPlayer::UserUID(), "item-growth");
    LoadAccount();
    const int64_t theirs = First(Helmet)->UID;
    SignIn();
    CWebREQ_ItemLock foreignLock;
    foreignLock.ItemUID = std::to_string(theirs);
    foreignLock.IsLock = true;
    ExpectRefused(foreignLock);

    const Shared<CItem> helmet = First(Helmet);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);

    CWebREQ_ItemEnchant itself;
    itself.ItemUID = std::to_string(helmet->UID);
    // The helmet is ours and one unit of it exists, so neither ownership nor quantity can explain
    // the refusal. What is wrong is that target and material are the same piece.
    itself.ItemList = {{helmet->UID, 1}};
    ExpectRefused(itself);
    CWebREQ_ItemBreakLimit ownBreak;
    ownBreak.ItemUID = std::to_string(helmet->UID);
    ownBreak.ItemList = {std::to_string(helmet->UID)};
    ExpectRefused(ownBreak);

    // A spare that the player locked from its card stays out of every enchant.
    const SharedItems spares = CPlayer::ItemInventory().Where([&](const CItem& item) {
        // Leaves out the helmet, worn pieces and pieces with experience, so that the lock set
        // below is the one thing that tells this spare from a usable one.
        return item.UID != helmet->UID && item.IsOrdinaryEquipment() && item.CharacterUID == 0 && item.EnchantExp == 0;
    });
    ASSERT_FALSE(spares.empty());
    const int64_t spare = spares.front()->UID;
    CWebREQ_ItemLock lock;
    lock.ItemUID = std::to_string(spare);
    lock.IsLock = true;
    // The lock has to be taken by the server first. Without it the enchant below would be an
    // ordinary one and could use up the spare.
    ASSERT_TRUE(Send(lock).IsSucceeded());
    CWebREQ_ItemEnchant locked;
    locked.ItemUID = std::to_string(helmet->UID);
    locked.ItemList = {{spare, 1}};
    ExpectRefused(locked);

    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(First(Helmet)->EnchantExp, 0);
    EXPECT_EQ(First(Helmet)->BreakLimitCount, 0);
    EXPECT_TRUE(CPlayer::ItemInventory().GetItem(spare));
    ExpectAgreement();
}

// Follows one roll through its whole life: offered, blocking a second roll, brought back by a new
// sign-in, decided, and then closed to a repeated decision.
TEST_F(ItemGrowthServerTest, AnUndecidedRerollSurvivesSignInAndIsDecidedOnce) {
    const auto rolled = Send(Reroll(SubOptionRules::CHANGE_ALL_ID));
    ASSERT_TRUE(rolled.IsSucceeded());
    // Kept in a local list because the answer is the one place that shows the offer before it is
    // decided; the helmet is compared with it at the end.
    const std::vector<WSSubOption> offer = rolled->SubOptionList;
    ASSERT_EQ(offer.size(), 4u);
    // A second roll waits for the first to be decided.
    ExpectRefused(Reroll(SubOptionRules::CHANGE_ALL_ID));

    // Signs in to the same account again, so the pending roll checked next has to come from the
    // server and not from what the client remembered.
    SignIn();
    ASSERT_TRUE(CPlayer::IsHaveSaveOptionChangeData());
    EXPECT_EQ(CPlayer::SaveOptionChangeData->ItemUID, First(Helmet)->UID);
    // The record from the server does not say which substats were rolled: the client works it out from the lists.
    EXPECT_FALSE(CPlayer::SaveOptionChangeData->SelectSubOptionNum);
    std::vector<WSSubOption> held;
    // PendingSlot compares lists in the form the server sends, so the helmet's substats are
    // rebuilt in that form: id, level and base level, with both levels narrowed to eight bits.
    for (const auto& option : First(Helmet)->m_SubOptionList)
        held.push_back({option->ID(), uint8_t(option->m_nLevel), uint8_t(option->m_nBaseLevel)});
    EXPECT_EQ(SubOptionRules::PendingSlot(*CPlayer::SaveOptionChangeData, held), SubOptionRules::CHANGE_ALL_ID);

    CWebREQ_ItemSubOptionChange decision;
    decision.ItemUID = std::to_string(First(Helmet)->UID);
    decision.IsSelected = 1;
    ASSERT_TRUE(Send(decision).IsSucceeded());
    const Shared<CItem> helmet = First(Helmet);
    ASSERT_EQ(helmet->m_SubOptionList.size(), 4u);
    // Compared by position as well as by id, so the substats must land on the helmet in the order
    // in which they were offered.
    for (size_t i = 0; i < offer.size(); ++i) EXPECT_EQ(helmet->m_SubOptionList[i]->ID(), offer[i].OptionID);
    // The same request a second time. The first decision used up the pending roll, so nothing is
    // left for this one to decide.
    ExpectRefused(decision);
    ExpectAgreement();
}

// Once a single substat has been rerolled and the roll decided, the helmet remembers that slot and
// refuses a reroll of another one. IsSelected stays at its default here, so the slot is fixed even
// without the new substat being asked for.
TEST_F(ItemGrowthServerTest, ASingleRerollFixesItsSubstatForGood) {
    ASSERT_TRUE(Send(Reroll(2)).IsSucceeded());
    CWebREQ_ItemSubOptionChange keep;
    keep.ItemUID = std::to_string(First(Helmet)->UID);
    ASSERT_TRUE(Send(keep).IsSucceeded());
    EXPECT_EQ(First(Helmet)->SelectSubOptionNum, 2);

    // The earlier roll is already decided, so this refusal comes from the fixed slot and not from
    // a roll still waiting.
    ExpectRefused(Reroll(1));
    // This roll stays undecided at the end of the test. A further reroll added after it would be
    // refused until a decision is sent.
    EXPECT_TRUE(Send(Reroll(2)).IsSucceeded());
}

// An enhanced piece sent for sale anyway is refused with nothing changed; dismantled, it gives back what the question
// box lists of its enhancement.
TEST_F(ItemGrowthServerTest, AnEnhancedPieceIsNeverSoldAndItsDismantlingGivesBackItsEnhancement) {
    // Chosen by its experience and not through First, which goes by template id alone and could
    // return a piece that was never enhanced. A worn piece is passed over too.
    const SharedItems grown = CPlayer::ItemInventory().Where(
        [](const CItem& item) { return item.ID() == 7500003 && item.EnchantExp > 0 && item.CharacterUID == 0; });
    ASSERT_FALSE(grown.empty());
    const Shared<CItem> piece = grown.front();
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);

    CWebREQ_ItemSell sell;
    sell.ItemList = {std::to_string(piece->UID)};
    ExpectRefused(sell);
    // Loads the account again so that the two checks below see the server's record and not merely
    // a client that did nothing.
    LoadAccount();
    ASSERT_TRUE(CPlayer::ItemInventory().GetItem(piece->UID)) << "the refused sale kept the piece";
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);

    std::map<int, int64_t> materials;
    int64_t credits = 0;
    // Splits the refund list before the piece is gone. Lines with a template id are materials and
    // are added up by id, so lines of 3 and 4 of the same material count as 7; lines without one
    // count as gold.
    for (const Shared<CUIDisplayItem>& refund : piece->GetMaterialReduction()) {
        if (refund->m_nTempletID > 0)
            materials[refund->m_nTempletID] += refund->m_nCount;
        else
            credits += refund->m_nCount;
    }
    ASSERT_FALSE(materials.empty());
    ASSERT_GT(credits, 0);
    // Gives zero where there is no stack yet, since the refund may be the first of its material.
    const auto Held = [](int itemID) -> int64_t {
        const Shared<CItem> stack = First(itemID);
        return stack ? stack->Quantity : 0;
    };
    std::map<int, int64_t> before;
    for (const auto& [id, count] : materials) before[id] = Held(id);

    CWebREQ_ItemDissolve dissolve;
    dissolve.ItemList = {std::to_string(piece->UID)};
    ASSERT_TRUE(Send(dissolve).IsSucceeded());
    // The client's inventory loses the piece through this call, and ExpectAgreement below would
    // otherwise compare a piece that the server has already taken apart.
    CPlayer::ItemInventory().RemoveItem(piece->UID);  // as the panel does
    // Lower bounds, because the list covers the enhancement alone and dismantling a piece can
    // yield materials of its own on top.
    for (const auto& [id, count] : materials) EXPECT_GE(Held(id), before[id] + count) << id;
    EXPECT_GE(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + credits);
    ExpectAgreement();
}

TEST_F(ItemGrowthServerTest, AnEnchantTakesEightStacksAtMost) {
    const Shared<CItem> helmet = First(Helmet);
    // The whetstones first, then every spare that could feed the helmet.
    SharedItems stacks = CPlayer::ItemInventory().Where(
        [](const CItem& item) { return item.ItemSubType() == ITEM_SUB_TYPE::ITS_MATERIAL_EQUIP_ENCHANT; });
    // Takes in spares that are not worn, locked or grown, so that each entry would be acceptable
    // by itself and the number of entries is what decides.
    for (const Shared<CItem>& spare : CPlayer::ItemInventory().Where([&](const CItem& item) {
             return item.UID != helmet->UID && item.IsOrdinaryEquipment() && item.CharacterUID == 0 && !item.IsLock &&
                    item.EnchantExp == 0;
         }))
        stacks.push_back(spare);
    ASSERT_GT(stacks.size(), size_t(EnchantSelection::MAX_SLOT_COUNT));
    CWebREQ_ItemEnchant enchant;
    enchant.ItemUID = std::to_string(helmet->UID);
    // The comparison includes the limit itself: with a limit of 8, i runs from 0 to 8 and nine
    // entries go in, each with one unit.
    for (size_t i = 0; i <= size_t(EnchantSelection::MAX_SLOT_COUNT); ++i)
        enchant.ItemList.emplace_back(stacks[i]->UID, 1);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ExpectRefused(enchant);
    EXPECT_EQ(First(Helmet)->EnchantExp, 0);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);

    // The same stacks but the first are eight, and go in.
    enchant.ItemList.erase(enchant.ItemList.begin());
    // The counterpart to the refusal: target and remaining entries are the same as before, so it
    // was the ninth entry that made the difference.
    ASSERT_TRUE(Send(enchant).IsSucceeded());
    EXPECT_GT(First(Helmet)->EnchantExp, 0);
    ExpectAgreement();
}

// Works out the expected cost and gain with the client's own functions and then requires the
// server to charge and give exactly that.
TEST_F(ItemGrowthServerTest, EnchantAndBreakthroughPayWhatTheClientShows) {
    const Shared<CItem> helmet = First(Helmet);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CWebREQ_ItemEnchant enchant;
    enchant.ItemUID = std::to_string(helmet->UID);
    enchant.ItemList = {{First(Whetstone)->UID, 3}};
    // Experience and price are worked out before sending, because the request uses up whetstones
    // and changes the EnchantExp from which the price is reckoned.
    const int exp = First(Whetstone)->AcquireExp() * 3;
    const int price = helmet->GetEnchantLevel(helmet->EnchantExp, exp).Price;
    ASSERT_TRUE(Send(enchant).IsSucceeded());
    EXPECT_EQ(First(Helmet)->EnchantExp, exp);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - price);

    // Two units of salt are two levels.
    CWebREQ_ItemBreakLimit breakthrough;
    breakthrough.ItemUID = std::to_string(helmet->UID);
    breakthrough.ItemList.assign(2, std::to_string(First(Salt)->UID));
    ASSERT_TRUE(Send(breakthrough).IsSucceeded());
    EXPECT_EQ(First(Helmet)->BreakLimitCount, 2);
    ExpectAgreement();
}

// Combining and splitting, and taking back growth.

class ItemRecallServerTest : public ItemGrowthServerTest {
protected:
    // Hands the state's name to the base constructor, which puts it in and loads it, so nothing is
    // left to do here.
    ItemRecallServerTest() : ItemGrowthServerTest("item-growth-reset") {}

    // Counts a used-up stack as zero, which lets the tests check that the last unit is gone.
    static int Held(int itemID) {
        const Shared<CItem> stack = First(itemID);
        return stack ? stack->Quantity : 0;
    }

    /// The accessory that the state grew to the top and broke through twice.
    static Shared<CItem> Grown() {
        // Several accessories may share the id, so the grown one is told by its experience. After
        // a reset no piece may match and the result is null.
        for (const auto& item : CPlayer::ItemInventory().FindItemsByTempletID(Accessory))
            if (item->EnchantExp > 0) return item;
        return nullptr;
    }

    // Builds the request without checking either UID, so the same helper serves both the valid
    // reset and the forged ones.
    static CWebREQ_ItemEnchantReset Reset(int64_t itemUID, int64_t materialUID) {
        CWebREQ_ItemEnchantReset request;
        request.ItemUID = std::to_string(itemUID);
        request.UseItemUID = std::to_string(materialUID);
        return request;
    }

    static constexpr int Accessory = 7500003;
    static constexpr int Dust = 7500111;
    static constexpr int Shard = 7500112;
    static constexpr int Note = 7500105;
};

TEST_F(ItemRecallServerTest, ForgedMergesAndResetsAreRefusedWithNothingChanged) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int dust = Held(Dust);
    const int shards = Held(Shard);

    // More combinations than the dust allows, more than one request may ask, none at all, and a row that is no row.
    for (const int16_t count : {int16_t(dust / 5 + 1), int16_t(1000), int16_t(0), int16_t(-1)}) {
        // The first count is one more than the dust can pay for at five a combination: 25 dust
        // allow 5, so 25 / 5 + 1 asks for 6.
        CWebREQ_ItemMerge merge;
        merge.ItemMergeID = 7500601;
        merge.Count = count;
        ExpectRefused(merge);
    }
    CWebREQ_ItemMerge unknown;
    unknown.ItemMergeID = 7599999;
    unknown.Count = 1;
    ExpectRefused(unknown);
    // A material that is not held: the ingots that would split.
    CWebREQ_ItemMerge unheld;
    unheld.ItemMergeID = 7500612;
    unheld.Count = 1;
    ExpectRefused(unheld);

    const Shared<CItem> grown = Grown();
    ASSERT_TRUE(grown);
    const int64_t note = First(Note)->UID;
    // Nothing to take back: the helmet was never grown.
    ExpectRefused(Reset(First(Helmet)->UID, note));
    // Paid with something that is not the reset note.
    ExpectRefused(Reset(grown->UID, First(Dust)->UID));
    // Another account's note.
    SignIn("another guest");
    Local.PutInState(CPlayer::UserUID(), "item-growth-reset");
    LoadAccount();
    // Read while the other account is signed in. The note is of the right kind, so in the request
    // below its owner is all that is wrong.
    const int64_t theirs = First(Note)->UID;
    SignIn();
    ExpectRefused(Reset(grown->UID, theirs));

    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(Held(Dust), dust);
    EXPECT_EQ(Held(Shard), shards);
    EXPECT_EQ(Held(Note), 1);
    EXPECT_EQ(Grown()->BreakLimitCount, 2);
    ExpectAgreement();
}

// Reads what the client would show for the reset, turns it into expected totals, and then requires
// the server's result to match them exactly.
TEST_F(ItemRecallServerTest, AResetGivesBackWhatThePopupShowsAndTakesTheNote) {
    const Shared<CItem> grown = Grown();
    ASSERT_TRUE(grown);
    std::map<int, int64_t> expected;
    int64_t refund = 0;
    // Must run before the reset, while there is still growth to give back. Item lines become a
    // final total, units held now plus units returned, so the loop counts on one line for each
    // item id.
    for (const auto& line : grown->GetResetReturnMaterials()) {
        if (line->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_ASSET)
            refund += line->m_nCount;
        else
            expected[line->m_nTempletID] = Held(line->m_nTempletID) + line->m_nCount;
    }
    ASSERT_FALSE(expected.empty());
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);

    const auto answer = Send(Reset(grown->UID, First(Note)->UID));
    ASSERT_TRUE(answer.IsSucceeded());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + refund);
    for (const auto& [itemID, count] : expected) EXPECT_EQ(Held(itemID), count) << itemID;
    EXPECT_EQ(Held(Note), 0);
    // Found by its old UID: a reset clears the growth but leaves the same piece in the inventory.
    const Shared<CItem> reset = CPlayer::ItemInventory().GetItem(grown->UID);
    EXPECT_EQ(reset->EnchantExp, 0);
    EXPECT_EQ(reset->BreakLimitCount, 0);
    // The gold line shows what came back, not the balance.
    const auto gain = std::ranges::find_if(answer->ResultInfoList, [](const Shared<CUIRewardInfo>& line) {
        return line->m_eType != UI_REWARD_ITEM_TYPE::UIT_ITEM;
    });
    ASSERT_NE(gain, answer->ResultInfoList.end());
    EXPECT_EQ((*gain)->m_nValue, refund);
    ExpectAgreement();
}

// Five merges at five dust each use up 25 dust and leave 8 shards. Two splits then turn 2 shards
// back into 10 dust, leaving 6 shards.
TEST_F(ItemRecallServerTest, AMergeAndASplitMoveUnitsBetweenSteps) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CWebREQ_ItemMerge merge;
    merge.ItemMergeID = 7500601;
    merge.Count = 5;
    ASSERT_TRUE(Send(merge).IsSucceeded());
    EXPECT_EQ(Held(Dust), 0);
    EXPECT_EQ(Held(Shard), 8);

    CWebREQ_ItemMerge split;
    split.ItemMergeID = 7500613;
    split.Count = 2;
    ASSERT_TRUE(Send(split).IsSucceeded());
    EXPECT_EQ(Held(Dust), 10);
    EXPECT_EQ(Held(Shard), 6);
    // A merge costs 500 and a split 100, so the two requests together take 2500 + 200 = 2700 gold.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 5 * 500 - 2 * 100);
    ExpectAgreement();
}

}  // namespace

namespace {

// Each growth request failed as a network or a server fails it: the player is told or it is sent again, and then the
// client holds what the server holds.
TEST_F(ItemGrowthServerTest, FailedGrowthRequestsLeaveClientAndServerAgreed) {
    const Fault faults[] = {
        {"", FaultKind::HangUp}, {"", FaultKind::Drop}, {"", FaultKind::Status, 500}, {"", FaultKind::Garbage}};
    // Taken by value, because sendThrough writes the path of the current request into it.
    for (Fault fault : faults) {
        const Shared<CItem> helmet = First(Helmet);
        CWebREQ_ItemEnchant enchant;
        enchant.ItemUID = std::to_string(helmet->UID);
        enchant.ItemList = {{First(Whetstone)->UID, 1}};
        CWebREQ_ItemSmelting smelting;
        smelting.ItemUID = std::to_string(helmet->UID);
        smelting.useItemUID = std::to_string(First(7500101)->UID);
        smelting.Count = 1;

        // Works for any request type, reading the path to disturb from the type itself. It injects
        // the fault, sends, answers prompts until the request is done, and then compares client
        // and server without the fault.
        const auto sendThrough = [&](auto request) {
            fault.Path = std::string(decltype(request)::Path);
            Local.Inject(fault);
            // Goes to the network layer directly, since the prompts must be answered while the
            // request is still under way; pressing one may be what sends it again.
            const auto sent = CNetwork::Request(std::move(request));
            bool told = false;
            EXPECT_TRUE(RunUntil([&] {
                told |= Screen->PressAll(true);
                return sent.IsDone();
            })) << fault.Path;
            // A request that got through in the end may do so without a prompt. One that failed
            // for good must have told the player.
            if (!sent) EXPECT_TRUE(told) << fault.Path << " failed in silence";
            // Lifted before the load, so that neither the comparison nor a later request meets a
            // fault meant for this one.
            Local.ClearFaults();
            TakeError("");
            // A failed answer does not tell the client whether the server carried the request out,
            // so it asks for the account again.
            LoadAccount();
            ExpectAgreement();
        };
        sendThrough(enchant);
        sendThrough(smelting);
        sendThrough(Reroll(SubOptionRules::CHANGE_ALL_ID));
        // Whatever became of the roll, its decision goes through afterwards.
        if (CPlayer::IsHaveSaveOptionChangeData()) {
            // A roll left undecided would have the reroll of the next round refused, so it is
            // settled before the next fault is tried.
            CWebREQ_ItemSubOptionChange decision;
            decision.ItemUID = std::to_string(First(Helmet)->UID);
            sendThrough(decision);
            EXPECT_FALSE(CPlayer::IsHaveSaveOptionChangeData());
        }
    }
}

}  // namespace

namespace {

constexpr int Weapon = 7500001;  // six stars, unique; the state grows one of them fully
constexpr int Armour = 7500004;  // its singularity open
constexpr int Core = 7500131;

/// The piece of that kind that the state has reforged, or the one it has not.
Shared<CItem> Grown(int itemID, bool grown = true) {
    // Reforges tell the two kinds apart: with grown set, a piece with a SmeltingCount above zero
    // matches, and without it one with none. Null means that the state holds no such piece.
    const SharedItems found = CPlayer::ItemInventory().Where(
        [&](const CItem& item) { return item.ID() == itemID && (item.SmeltingCount > 0) == grown; });
    return found.empty() ? nullptr : found.front();
}

// Tries the requests that come too early while nothing has been opened by the test, checks that
// they cost nothing, and then opens the weapon's singularity and enchants it once.
TEST_F(ItemGrowthServerTest, ASingularityOpensOnlyOnFullyGrownGearAndIsPaidFor) {
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int cores = First(Core)->Quantity;

    // Not grown far enough: the plain weapon, the five-star helmet, the armour whose singularity is open.
    for (const Shared<CItem>& item : {Grown(Weapon, false), First(Helmet), Grown(Armour)}) {
        ASSERT_TRUE(item);
        CWebREQ_ItemSingularityStepUp early;
        early.ItemUID = std::to_string(item->UID);
        ExpectRefused(early);
    }
    // Enchanting a level the singularity does not have, or one that is not open.
    CWebREQ_ItemSingularityEnchant beyond;
    beyond.ItemUID = std::to_string(Grown(Armour)->UID);
    beyond.SingularityLevel = Grown(Armour)->MaxLevel();
    ExpectRefused(beyond);
    CWebREQ_ItemSingularityEnchant closed;
    closed.ItemUID = std::to_string(Grown(Weapon)->UID);
    closed.SingularityLevel = 1;
    ExpectRefused(closed);
    // A reroll below the last level, and a decision with no reroll waiting.
    CWebREQ_ItemSingularityOptionChange early;
    early.ItemUID = std::to_string(Grown(Armour)->UID);
    ExpectRefused(early);
    CWebREQ_ItemSingularityOptionConfirm undecided;
    undecided.ItemUID = std::to_string(Grown(Armour)->UID);
    undecided.IsSelected = 1;
    ExpectRefused(undecided);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(First(Core)->Quantity, cores);

    const Shared<CItem> weapon = Grown(Weapon);
    // True before the step up is sent: it says that the weapon may be opened, not that it is open.
    // The same weapon was refused an enchant just above.
    ASSERT_TRUE(weapon->IsSingularityActivate());
    // Price and number of cores come from the client's tables, so the test follows a change of the
    // data.
    const auto row = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
        weapon->ItemSubType(), SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
    CWebREQ_ItemSingularityStepUp stepUp;
    stepUp.ItemUID = std::to_string(weapon->UID);
    ASSERT_TRUE(Send(stepUp).IsSucceeded());
    EXPECT_EQ(Grown(Weapon)->SingularityStep, 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - row->UpgradePrice);
    EXPECT_EQ(First(Core)->Quantity, cores - row->MaterialCountArr[0]);
    // The same request again is refused, as the first one has already opened the singularity.
    ExpectRefused(stepUp);

    // The first level is certain; the item keeps it.
    CWebREQ_ItemSingularityEnchant first;
    first.ItemUID = std::to_string(weapon->UID);
    first.SingularityLevel = 1;
    const auto enchanted = Send(first);
    ASSERT_TRUE(enchanted.IsSucceeded());
    // Apart from the success of the request: an enchant can be accepted and paid for and still
    // fail to raise the level.
    EXPECT_TRUE(enchanted->EnchantResult);
    EXPECT_EQ(Grown(Weapon)->SingularityLevel, 1);
    // Singularity levels count on top of the ordinary ones: ten from full growth and one from this
    // enchant.
    EXPECT_EQ(Grown(Weapon)->TotalLevel(), 11);
    ExpectAgreement();
}

TEST_F(ItemGrowthServerTest, AnUndecidedSingularityRerollComesBackAtSignInAndKeepingTheOldOneClearsIt) {
    Local.PutInState(CPlayer::UserUID(), "item-growth-singularity-pending");
    LoadAccount();
    // A fresh sign-in, so that the pending option arrives the way it does for a returning player.
    SignIn();
    ASSERT_TRUE(CPlayer::IsHaveSaveSingularityOptionChangeData());
    const Shared<CItem> armour = Grown(Armour);
    ASSERT_EQ(CPlayer::SaveSingularityOptionChangeData->ItemUID, armour->UID);
    const int old = armour->m_SingularityOption->ID();
    EXPECT_NE(CPlayer::SaveSingularityOptionChangeData->SingularityOptionID, old);
    // A second reroll waits for the first to be decided.
    CWebREQ_ItemSingularityOptionChange again;
    again.ItemUID = std::to_string(armour->UID);
    ExpectRefused(again);

    // IsSelected is left at its default, which turns the new option down; the request named take
    // sets it to 1.
    CWebREQ_ItemSingularityOptionConfirm keep;
    keep.ItemUID = std::to_string(armour->UID);
    ASSERT_TRUE(Send(keep).IsSucceeded());
    EXPECT_FALSE(CPlayer::IsHaveSaveSingularityOptionChangeData());
    EXPECT_EQ(Grown(Armour)->m_SingularityOption->ID(), old);
    ExpectRefused(keep);

    // Paid for again, and taken this time.
    const int cores = First(Core)->Quantity;
    const auto rolled = Send(again);
    ASSERT_TRUE(rolled.IsSucceeded());
    EXPECT_LT(First(Core)->Quantity, cores);
    CWebREQ_ItemSingularityOptionConfirm take;
    take.ItemUID = std::to_string(armour->UID);
    take.IsSelected = 1;
    ASSERT_TRUE(Send(take).IsSucceeded());
    // Compared with the answer to the second roll, so the option taken is the one offered there
    // and not the one turned down before.
    EXPECT_EQ(Grown(Armour)->m_SingularityOption->ID(), rolled->SingularityOptionID);
    ExpectAgreement();
}

}  // namespace
