// Combining materials, enchanting, reforging and resetting the reforges, breaking an item's limit, rerolling a substat,
// taking the new one, taking back growth and raising a singularity, failed in each way a network or a server fails: the
// player is told or the request is sent again, and afterwards the client holds what the server holds.

#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "request_faults.h"
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/item_enchant.h"
#include "ui/item_growth/item_growth.h"
#include "ui/item_growth/item_smelting.h"

namespace {

constexpr int Helmet = 7500002;
constexpr int Salt = 21106;
constexpr int Prism = 7500102;
constexpr int Whetstone = 21101;
constexpr int Reforger = 7500101;
constexpr int Weapon = 7500001;  // six stars, unique; the state reforges one of them fully
constexpr int UniqueResetter = 7500104;
constexpr int Armour = 7500004;  // its singularity open

// Loading the account must come after PutInState, which changes the server's side: the client then
// begins each case holding the grown items that the requests below look up.
class ItemRecallFaults : public RequestFaultTest<ItemRecallFaults> {
protected:
    ItemRecallFaults() : RequestFaultTest("item recall") {
        Local.PutInState(CPlayer::UserUID(), "item-growth-reset");
        LoadAccount();
    }

public:
    // For a step that prepares a case: no fault is armed, and the result only says whether the
    // request was answered. It is public, like the other helpers, because the lambdas of the table
    // are not members of the class.
    template <class R>
    bool SendPlainly(R request) {
        return bool(Send(std::move(request)));
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        // An answer that came in the end is enough by itself; a notice to the player is demanded
        // only when none came.
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        // An answer that cannot be read has the account loaded again, a moment later.
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        // A restart has ended the session, and the comparison that closes each case needs a
        // signed-in account.
        if (Screen->Restarts > 0) SignIn();
    }

    /// The growth window opened on the piece at that tab, as the piece's card opens it, and the tab's panel.
    template <class Panel>
    Handle<Panel> OpenGrowth(int64_t uid, CUIItemGrowth::ITEM_GROWTH_TABTYPE tab, const char* panel) {
        CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(uid, false, tab);
        Handle<Panel> found;
        // The node can be found before it is shown, so the wait also asks that it be active in the
        // tree. A wait that runs out only records a failure, and the handle may then be empty,
        // which is why callers assert it before use.
        EXPECT_TRUE(RunUntil([&] {
            if (const auto node = Node::FindAnywhere(panel)) found = node->GetComponent<Panel>();
            return found && found->GetNode()->IsActiveInTree();
        })) << panel
            << " did not open";
        StepSeconds(0.5);
        return found;
    }

    /// Runs the panel's own routine with the fault armed on its request, answering yes to every question. The player
    /// must hear of the failure, or the request must have gone out again; and the window takes touches afterwards.
    void RunFailing(std::string_view request, Routine routine, const RequestFailure& failure) {
        const std::string path(request);
        // Taken before the routine runs, so that only requests sent during this run are counted
        // below.
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, failure.times});
        // Shared with the detached routine, which can outlive this call if the wait below runs
        // out; a local flag would then be written after its end.
        const auto done = std::make_shared<bool>();
        RunDetached(Flagged(std::move(routine), done));
        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            // Dialogs are pressed before the flag is read, since the routine may be waiting for an
            // answer. The |= keeps a dialog met in an earlier step, as later steps may find none.
            told |= Screen->PressAll(true);
            return *done;
        })) << path
            << " did not end";
        // The first send alone does not pass. With a count of 4 before, 5 gives a difference of 1
        // and needs a told player, while 6 gives 2 and shows a second send.
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        // A fault armed for more times than it was met would otherwise strike the sign-in or the
        // comparison that follows.
        Local.ClearFaults();
        TakeError("");
        // The condition never holds, so this runs to its limit and gives a late reload or restart
        // time to happen before the restarts are compared.
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        // After a restart the lock is not checked, because the window belonged to the session that
        // ended.
        if (Screen->Restarts != restarts) return SignIn();
        EXPECT_FALSE(CUIManager::Instance().GetUI<CUIItemGrowth>()->IsLocked()) << "the growth window stays locked";
    }

    // Both parameters are taken by value, so the coroutine's frame owns them after the caller has
    // moved on. The flag is set only once the routine has finished, and a routine that hangs shows
    // as one that did not end.
    static Routine Flagged(Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }

    // The item must be in the inventory: the result of the search is used without a test.
    static int64_t UIDOf(int itemID) { return CPlayer::ItemInventory().FindItemByTempletID(itemID)->UID; }

    /// The first of that item whose growth passes the test.
    template <class Grown>
    static int64_t UIDOfGrown(int itemID, Grown grown) {
        // Several items can share one template ID with different growth, so the test picks the
        // piece that the request can act on. If none passes, the result is 0.
        for (const auto& item : CPlayer::ItemInventory().FindItemsByTempletID(itemID))
            if (grown(*item)) return item->UID;
        return 0;
    }

    static int64_t GrownAccessory() {
        for (const auto& item : CPlayer::ItemInventory().FindItemsByTempletID(7500003))
            if (item->EnchantExp > 0) return item->UID;
        return 0;
    }
};

// The sender is a plain function pointer, so the lambdas in the table can capture nothing and get
// the fixture and the failure as arguments.
struct RecallRequest {
    const char* name;
    void (*send)(ItemRecallFaults& test, const RequestFailure& failure);
};

// The table is built before any account is loaded. UIDs are therefore looked up inside the
// lambdas, when a case runs, and not stored here.
const RecallRequest RecallRequests[] = {
    {"Enchant",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemEnchant request;
         request.ItemUID = std::to_string(ItemRecallFaults::UIDOf(Helmet));
         request.ItemList = {{ItemRecallFaults::UIDOf(Whetstone), 2}};
         test.SendThrough(request, failure);
     }},
    {"EnchantInTheWindow",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         const auto panel =
             test.OpenGrowth<CUIItemEnchant>(ItemRecallFaults::UIDOf(Helmet),
                                             CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT, "CUIItemGrowth/EnchantPanel");
         ASSERT_TRUE(panel);
         panel->OnClickAuto();
         // Without materials there would be nothing to enchant with. A failed assertion leaves
         // only this lambda, and the test still goes on to compare both sides.
         ASSERT_FALSE(panel->Selection().Entries().empty());
         test.RunFailing(CWebREQ_ItemEnchant::Path, panel->OnClickEnchant(), failure);
     }},
    {"ReforgeInTheWindow",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         const auto panel = test.OpenGrowth<CUIItemSmelting>(ItemRecallFaults::UIDOf(Helmet),
                                                             CUIItemGrowth::ITEM_GROWTH_TABTYPE::SMELTING,
                                                             "CUIItemGrowth/SmeltingPanel");
         ASSERT_TRUE(panel);
         test.RunFailing(CWebREQ_ItemSmelting::Path, panel->OnClickConfirm(), failure);
     }},
    {"Reforge",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemSmelting request;
         request.ItemUID = std::to_string(ItemRecallFaults::UIDOf(Helmet));
         request.useItemUID = std::to_string(ItemRecallFaults::UIDOf(Reforger));
         request.Count = 2;
         test.SendThrough(request, failure);
     }},
    {"ReforgeReset",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemSmeltingReset request;
         // Only a piece already reforged has something to reset, so a plain search by template
         // could return the wrong one.
         request.ItemUID = std::to_string(
             ItemRecallFaults::UIDOfGrown(Weapon, [](const CItem& item) { return item.SmeltingCount > 0; }));
         request.UseItemUID = std::to_string(ItemRecallFaults::UIDOf(UniqueResetter));
         test.SendThrough(request, failure);
     }},
    {"SingularityEnchant",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         // The first level is certain: it is reached once, and paid once.
         CWebREQ_ItemSingularityEnchant request;
         request.ItemUID = std::to_string(
             ItemRecallFaults::UIDOfGrown(Armour, [](const CItem& item) { return item.SingularityStep > 0; }));
         request.SingularityLevel = 1;
         test.SendThrough(request, failure);
     }},
    {"Merge",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemMerge request;
         request.ItemMergeID = 7500601;
         request.Count = 3;
         test.SendThrough(request, failure);
     }},
    {"Split",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         // The same request as the merge above; only the ItemMergeID and the count tell them
         // apart.
         CWebREQ_ItemMerge request;
         request.ItemMergeID = 7500613;
         request.Count = 1;
         test.SendThrough(request, failure);
     }},
    {"BreakLimit",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         // Two units of salt on the helmet: two levels, or none.
         CWebREQ_ItemBreakLimit request;
         request.ItemUID = std::to_string(ItemRecallFaults::UIDOf(Helmet));
         // This list has no counts: the same UID stands in it twice, once for each unit, where the
         // enchant request pairs a UID with 2.
         request.ItemList.assign(2, std::to_string(ItemRecallFaults::UIDOf(Salt)));
         test.SendThrough(request, failure);
     }},
    {"SubOptionReroll",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemSubOptionChangeInfo request;
         request.ItemUID = ItemRecallFaults::UIDOf(Helmet);
         request.UseItemUID = ItemRecallFaults::UIDOf(Prism);
         request.SelectSubOptionNum = 1;
         test.SendThrough(request, failure);
     }},
    {"SubOptionTake",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemSubOptionChangeInfo reroll;
         reroll.ItemUID = ItemRecallFaults::UIDOf(Helmet);
         reroll.UseItemUID = ItemRecallFaults::UIDOf(Prism);
         reroll.SelectSubOptionNum = 1;
         // The reroll goes out without a fault, so that there is a new substat to take and the
         // failure falls on the taking alone.
         EXPECT_TRUE(test.SendPlainly(reroll));
         CWebREQ_ItemSubOptionChange request;
         request.ItemUID = std::to_string(ItemRecallFaults::UIDOf(Helmet));
         request.IsSelected = 1;
         test.SendThrough(request, failure);
     }},
    {"EnchantReset",
     [](ItemRecallFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemEnchantReset request;
         request.ItemUID = std::to_string(ItemRecallFaults::GrownAccessory());
         request.UseItemUID = std::to_string(ItemRecallFaults::UIDOf(7500105));
         test.SendThrough(request, failure);
     }},
};

// Kept apart from the helpers because of the order of declarations: the table's entries need the
// fixture's type, and this parameter needs the type of the entries.
class ItemRecallFault : public ItemRecallFaults,
                        public testing::WithParamInterface<std::tuple<RecallRequest, RequestFailure>> {};

TEST_P(ItemRecallFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.send(*this, failure);
    // Must come last, after the sender has let any reload or new sign-in finish; it runs even when
    // the request was never answered.
    ExpectAgreement();
}

// Each request is paired with each failure: the 12 entries with, say, 5 failures would make 60
// cases.
INSTANTIATE_TEST_SUITE_P(ItemRecall, ItemRecallFault,
                         testing::Combine(testing::ValuesIn(RecallRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// The same test over a second list of failures, under its own prefix, since two instantiations of
// one suite may not share a name.
INSTANTIATE_TEST_SUITE_P(ItemRecallSpoiled, ItemRecallFault,
                         testing::Combine(testing::ValuesIn(RecallRequests), testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
