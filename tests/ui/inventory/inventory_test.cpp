/*
 * Tests the inventory window and the popups it opens, from the list and count rules called as
 * plain static functions up to whole flows of selling, dismantling, opening boxes and buying
 * slots. The window tests fill the player's static data, queue replies on the fake service, open
 * the window, and then drive it with scripted steps or by calling its handlers directly. They
 * check what came of it on three sides: the nodes on screen, the requests the service recorded,
 * and the player data after the reply. Order matters here: rows, items and slot counts go in
 * before the window that reads them opens, and a reply is queued before the tap that sends its
 * request. Player data is static, so tests that add heroes, presets or synchro slots often clear
 * them again at the end.
 */
#include "ui/inventory/inventory.h"

#include "base/json.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/common_define.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/items/item.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "ui/character/grow_item.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_item.h"
#include "ui/display/number_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/auto_sell_popup.h"
#include "ui/inventory/inventory_expand_popup.h"
#include "ui/inventory/item_clear.h"
#include "ui/inventory/item_preview_popup.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/new_hero_reward.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <chrono>

namespace {

using enum ITEM_SUB_TYPE;

// ALL has a second meaning as an answer: a sub type that belongs to no filter of its own gets it
// too. The hero present, the choice chest and the weapon at the end of the table check that
// fallback.
TEST(InventoryLists, EachMaterialSubTypeBelongsToItsFilterAndSortsWithItsGroup) {
    using enum UI_MATERIAL_FILTER;
    // ITS_PRESENT_MAX is expected under ETC like a usual present, so the end of the present range
    // counts as part of it. The two craft types land in MAKE, while ITS_MATERIAL_ADD_MANUFACT goes
    // to ETC despite its similar name.
    const std::pair<ITEM_SUB_TYPE, UI_MATERIAL_FILTER> cases[] = {
        {ITS_MATERIAL_CHAR_LEVEL, GROWTH},
        {ITS_MATERIAL_CHAR_EVO_DARK, GROWTH},
        {ITS_MATERIAL_CHAR_EVO_SPECIAL, GROWTH},
        {ITS_MATERIAL_EQUIP_ENCHANT, ENHANCE},
        {ITS_MATERIAL_GEAR_RECALL, ENHANCE},
        {ITS_MATERIAL_CRAFT_ADDTION_2, MAKE},
        {ITS_MATERIAL_CRAFT_GIFT, MAKE},
        {ITS_PRESENT_03, ETC},
        {ITS_PRESENT_MAX, ETC},
        {ITS_MATERIAL_ADD_MANUFACT, ETC},
        {ITS_MATERIAL_CHAR_PRESENT, ALL},
        {ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE, ALL},
        {ITS_EQUIP_WEAPON, ALL},
    };
    for (const auto& [type, filter] : cases)
        EXPECT_EQ(InventoryLists::MaterialFilterOf(type), filter) << EnumName(type);

    // Related sub types share one number for sorting, namely the value of one member of their
    // group, so the armour limit material sorts with the equipment sets and the fire evolution
    // material with the class materials. A type that has no group answers with its own value, as
    // the hero recall material does.
    EXPECT_EQ(InventoryLists::MaterialSortGroup(ITS_MATERIAL_ARMOR_BREAKLIMIT), int(ITS_MATERIAL_EQUIP_SET));
    EXPECT_EQ(InventoryLists::MaterialSortGroup(ITS_MATERIAL_CHAR_EVO_FIRE), int(ITS_MATERIAL_CHAR_CLASS));
    EXPECT_EQ(InventoryLists::MaterialSortGroup(ITS_MATERIAL_CHAR_RECALL), int(ITS_MATERIAL_CHAR_RECALL));
}

// The chosen key leads; the usual keys follow it, each once.
TEST(InventoryLists, ASortListStartsWithTheChosenKeyAndTakesEachOtherKeyOnce) {
    using enum CUIEnums::FILTER_SORT_ORDER;
    using Order = std::vector<CUIEnums::FILTER_SORT_ORDER>;
    // The usual order is STAR, GRADE, LEVEL, GET. Choosing GRADE moves it to the front and drops
    // it from second place, which leaves four keys and no repeat.
    EXPECT_EQ(CUIInventory::CreateSortList(GRADE), (Order{GRADE, STAR, LEVEL, GET}));
    EXPECT_EQ(CUIInventory::CreateSortList(GET), (Order{GET, STAR, GRADE, LEVEL}));
    // BATTLEPOWER is not one of the usual four, so nothing is dropped behind it and the list grows
    // to five keys.
    EXPECT_EQ(CUIInventory::CreateSortList(BATTLEPOWER), (Order{BATTLEPOWER, STAR, GRADE, LEVEL, GET}));
}

// The arguments are the money held, the price of one, the purchase limit and the number already
// bought. The answer is the lower of what the money pays for and what the limit leaves.
TEST(ItemUsePopup, AProductThatCannotBePaidForOffersNothing) {
    // 950 / 100 rounds down to 9, and a limit of 0 means that there is no limit, not that nothing
    // may be bought.
    EXPECT_EQ(CUIItemUsePopup::ProductMaximum(950, 100, 0, 0), 9);
    // The money would pay for 9, but 5 - 2 leaves 3 under the limit, so 3 is the answer.
    EXPECT_EQ(CUIItemUsePopup::ProductMaximum(950, 100, 5, 2), 3) << "the limit left is the lower";
    EXPECT_EQ(CUIItemUsePopup::ProductMaximum(50, 100, 0, 0), 0) << "not even one can be paid for";
    EXPECT_EQ(CUIItemUsePopup::ProductMaximum(950, 100, 3, 3), 0) << "the limit is reached";
    // A price of zero has to be caught before the division; the answer is 0 and not an endless
    // supply.
    EXPECT_EQ(CUIItemUsePopup::ProductMaximum(950, 0, 0, 0), 0) << "a price of nothing";
}

// The number of chests is the missing pieces divided by the pieces in a chest, rounded up: 12
// missing at 5 a chest gives 3, while 10 missing gives exactly 2.
TEST(ItemSelectPopup, AHerosPiecesAskForTheChestsThatBringWhatIsMissing) {
    struct Case {
        int Missing, PerBox, Boxes;
    };
    // The last two cases have a chest that holds 0 pieces, where dividing is impossible. One chest
    // is then the answer if anything is missing, and none if nothing is.
    for (const Case c : {Case{12, 5, 3}, Case{10, 5, 2}, Case{1, 5, 1}, Case{0, 5, 0}, Case{7, 0, 1}, Case{0, 0, 0}})
        EXPECT_EQ(ItemChoiceRules::BoxesNeeded(c.Missing, c.PerBox), c.Boxes)
            << c.Missing << " missing, " << c.PerBox << " a chest";
}

// Lines are matched on type and item ID together, so a second answer raises the value of a line
// that is already there and appends a line for what is new.
TEST(ItemClear, AnswersOfSeveralPartsAddUpGoldToGoldAndItemsToTheirOwnLines) {
    // Builds one reward line from the three fields the merge looks at: the type, the ID and the
    // value. Gold carries ID 0, as its type alone tells it apart.
    const auto line = [](UI_REWARD_ITEM_TYPE type, int id, int64_t value) {
        auto info = MakeShared<CUIRewardInfo>();
        info->m_eType = type;
        info->m_nItemID = id;
        info->m_nValue = value;
        return info;
    };
    using enum UI_REWARD_ITEM_TYPE;
    RewardInfoList lines;
    // The first answer goes into an empty list, so both of its lines are simply taken over and set
    // the order for what follows.
    CUIItemClear::AddResultItemList(lines, {line(UIT_CREDIT, 0, 100), line(UIT_ITEM, 21101, 2)});
    CUIItemClear::AddResultItemList(lines, {line(UIT_CREDIT, 0, 250), line(UIT_ITEM, 21101, 4), line(UIT_ITEM, 7, 1)});
    // Five lines went in and three remain, in order of first appearance: gold 100 + 250 = 350,
    // item 21101 with 2 + 4 = 6, and item 7, which came only with the second answer.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_nValue, 350);
    EXPECT_EQ(lines[1]->m_nValue, 6);
    EXPECT_EQ(lines[2]->m_nItemID, 7);
}

// Adds what the inventory tests share to the lobby fixture: a builder for item records, a frame
// loop that survives refused requests, and a way to open the window. The scripted steps, the user
// interface and the fake service come from the base.
struct InventoryTest : LobbyUITest {
    // Makes a record with a quantity of one and leaves the other fields at their defaults. A test
    // that needs a stack, a lock or experience sets it on the returned record before handing it to
    // CreateItems.
    static WSItemData Piece(int64_t uid, int id) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = id;
        item.Quantity = 1;
        return item;
    }

    /// Steps until the predicate holds, at most ten seconds of frames, keeping what a refusal logs in `Logged`.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 600; ++frame) {
            // The predicate is asked before a frame is stepped, so a condition that holds already
            // costs no time.
            if (done()) return true;
            // A refused request makes Step throw a DriveFailure, which would end the test here.
            // Catching it inside the loop lets the frames go on, so a test can look at how the
            // window recovers after the refusal.
            try {
                Step();
            } catch (const DriveFailure& failure) {
                Logged.push_back(failure.what());
            }
        }
        // Asks once more, so that a condition met by the very last frame still counts. Several
        // callers drop this result, and they need their own check afterwards to notice a wait that
        // ran out.
        return done();
    }

    std::vector<std::string> Logged;

    // Opens the window on the equipment tab, waits for its grid and gives it one more second to
    // settle. Items meant to be listed go into the player's inventory before this call, or need
    // the window to be opened again.
    Handle<CUIInventory> OpenInventory() {
        const auto inventory = Ui().GetUI<CUIInventory>();
        inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
        Play({"wait CUIInventory/ItemGrid", "seconds 1"});
        return inventory;
    }
};

// Two things are held down here: the time the Open call itself takes with 2000 pieces, and the
// number of cell nodes the grid makes for them.
TEST_F(InventoryTest, TwoThousandItemsOpenAtOnceAndTheGridHoldsOnlyTheCellsInView) {
    std::vector<WSItemData> items;
    // Odd unique IDs get piece 10201 and even ones 10501, so the list holds a thousand of each and
    // is not made of one repeated template.
    for (int64_t uid = 1; uid <= 2000; ++uid) items.push_back(Piece(uid, uid % 2 ? 10201 : 10501));

    // The window, the top menu and the icons they share are built on the first opening; what is timed is an opening
    // on the items.
    const auto inventory = OpenInventory();
    // The window is closed again and given a second, so the timed Open below starts from a closed
    // window whose parts exist already.
    inventory->BackClose();
    Play({"seconds 1"});
    CPlayer::ItemInventory().CreateItems(items);
    // The clock is read directly around Open, so the figure covers the work done inside that call
    // and none of the frames stepped afterwards. A steady clock does not jump when the system time
    // is changed.
    const auto started = std::chrono::steady_clock::now();
    inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
    const auto took = std::chrono::steady_clock::now() - started;
    Play({"wait CUIInventory/ItemGrid", "seconds 1"});
    // The list behind the grid holds all 2000 entries even though few of them have a cell. Without
    // this check a window that dropped items would pass the limits on time and cells.
    EXPECT_EQ(inventory->Entries().size(), 2000u);
    // The sanitised build is some ten times slower than the release build, whose frame is 16 ms.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 400);

    // Looks the content node up on each call and counts its children, so the numbers before and
    // after scrolling are both taken fresh.
    const auto cells = [] { return size_t(Node::FindAnywhere("CUIInventory/ItemGrid/Content")->ChildCount()); };
    const size_t shown = cells();
    EXPECT_LT(shown, 80u) << "a cell for each item in view, not for each item";
    Play({"scroll CUIInventory/ItemGrid 40", "seconds 1"});
    // Up to twelve more cells are tolerated after scrolling. A grid that went on making cells for
    // the rows it passes, instead of moving the ones it has, would exceed that soon.
    EXPECT_LE(cells(), shown + 12) << "scrolling reuses the cells";
}

// The sale of 25 pieces is sent as parts of 20 and 5, and the second part is refused. What the
// first part sold has to be gone from the data and from the list all the same.
TEST_F(InventoryTest, ALaterPartThatFailsStillRedrawsTheListAndTakesTheBusyIndicatorDown) {
    std::vector<WSItemData> items;
    for (int64_t uid = 1; uid <= 25; ++uid) items.push_back(Piece(uid, 10201));
    CPlayer::ItemInventory().CreateItems(items);
    const auto inventory = OpenInventory();

    // Replies are used up in the order they are queued, so the first part succeeds with gold and
    // the second gets an error code.
    Service.AnswerNext("item/sell", R"({"Asset_0":2000000})");
    Service.AnswerNext("item/sell", ServiceReply::Code(1234));
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    // While the window is in its sale state a click on an item picks it for the sale, so this loop
    // chooses all 25 pieces by their unique IDs.
    for (int64_t uid = 1; uid <= 25; ++uid) inventory->OnClickItem(uid);
    Play({"expect CUIInventory/ClearPanel/ClearCount 25", "tap CUIInventory/ClearPanel/SellConfirm",
          "tap CUIMessageBox/Yes"});
    // From here the test steps with StepUntil and not with Play, because the refused second part
    // throws out of a frame and only StepUntil catches it.
    StepUntil([&] { return Service.Requests("item/sell").size() == 2; });
    // A predicate that is false every time runs the full 600 frames, which gives the refusal time
    // to be handled and would let a stray third request show itself.
    StepUntil([] { return false; });

    EXPECT_EQ(Service.Requests("item/sell").size(), 2u);
    EXPECT_FALSE(Ui().IsActiveIndicator()) << "the busy indicator came down";
    // 25 - 20 = 5 pieces are left: the accepted part is removed from the player's data, and the
    // refused part stays.
    EXPECT_EQ(CPlayer::ItemInventory().GetInventoryEquipItemCount(), 5) << "the first twenty are gone";
    EXPECT_EQ(inventory->Entries().size(), 5u) << "and the list shows it";
}

// The bag counts as full when its slots are all taken, even if nothing is to be added, or when the
// held and the added pieces together exceed the slots. Usual pieces and relics are counted against
// separate slot numbers.
TEST_F(InventoryTest, AFullInventoryRefusesWhatWouldNotFitAndSaysWhichOneIsFull) {
    constexpr int Blade = 10201, Relic = 7300111;
    struct Case {
        int Pieces, PiecesToAdd, Relics, RelicsToAdd;
        const char* Message;  ///< Null when there is room.
    };
    // With 30 usual and 10 special slots, 30 + 0 is refused since no slot is free, 29 + 2 = 31 is
    // too many, and 29 + 1 = 30 just fits. For relics, 9 + 2 = 11 and a plain 10 of 10 are refused
    // with the message for the special bag.
    const Case cases[] = {
        {30, 0, 0, 0, "SYS_INVENTORY_FULL_MES"},
        {29, 2, 0, 0, "SYS_INVENTORY_FULL_MES"},
        {29, 1, 9, 0, nullptr},
        {29, 1, 9, 2, "SYS_INVENTORY_SPECIAL_FULL_MES"},
        {29, 0, 10, 0, "SYS_INVENTORY_SPECIAL_FULL_MES"},
        {0, 31, 0, 0, "SYS_INVENTORY_FULL_MES"},
    };
    // The slot records are put straight into the player's table, so the limits are the 30 and 10
    // that the cases are worked out for, whatever the slot level would give.
    for (const auto [type, count] :
         {std::pair{SLOT_TYPE::ST_INVENTORY_EQUIP, 30}, {SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL, 10}}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = count;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    for (const Case& c : cases) {
        CItemInventory& inventory = CPlayer::ItemInventory();
        // Each case starts from an empty inventory, since the counts in the table are totals and
        // not additions to the case before.
        inventory.RemoveAll();
        // One counter runs through both loops, so the relics continue where the blades stopped and
        // no two items share a unique ID.
        int64_t uid = 0;
        for (int i = 0; i < c.Pieces; ++i) inventory.CreateItem(Piece(++uid, Blade));
        for (int i = 0; i < c.Relics; ++i) inventory.CreateItem(Piece(++uid, Relic));
        // Makes sure that the relics really are counted as special items; if they fell into the
        // usual bag, the cases below would test other numbers than the table says.
        ASSERT_EQ(inventory.GetInventorySpecialItemCount(), c.Relics);

        EXPECT_EQ(inventory.IsInventoryFull(true, c.PiecesToAdd, c.RelicsToAdd), c.Message != nullptr) << c.Pieces;
        if (!c.Message) {
            // A few frames pass before the check, so a message box raised with a delay would still
            // be seen.
            Step(3);
            EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox")) << c.Pieces;
            continue;
        }
        // The box is closed and waited out, so the next case cannot find the message of this one.
        Play({Format("expect CUIMessageBox \"{0}\"", GetML(c.Message)), "tap CUIMessageBox/No", "gone CUIMessageBox"});
    }
}

// Slots are bought as a chain with one request for each step. Here the first step succeeds and the
// second is refused, which has to end the chain, lift the hold on other requests and close the
// popup.
TEST_F(InventoryTest, BuyingSlotsHoldsOtherRequestsBackUntilTheChainEndsAndCountsOnlyWhatWasBought) {
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_INVENTORY_EQUIP, .SlotLevel = 0});
    // The shop is given a product for each expansion step of the slot record, with no purchase
    // counted on any of them, so the popup can offer the whole chain.
    std::vector<WSProductSimpleData> products;
    for (const auto& product : CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP)->SlotTemplets())
        products.push_back({.ProductID = product->ID});
    // Two steps are the least that allow one success followed by one failure.
    ASSERT_GE(products.size(), 2u);
    CShopManager::Instance()->SetProductList(products);
    OpenInventory();
    // Both currencies are set far above what the steps should cost, so the money does not cut
    // short what the maximum button chooses.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000000);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 1000000);
    Service.AnswerNext("shop/buy", "{}");
    Service.AnswerNext("shop/buy", ServiceReply::Code(1234));
    Play({"tap CUIInventory/ExpandButton", "wait CUIInventoryExpandPopup/ExpandBuy",
          "tap CUIInventoryExpandPopup/ExpandMax"});
    // Every step left is chosen: the count shows the slots after them all, and what they add.
    const auto slots = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP);
    // Adds up what the steps bring. The popup shows two figures made from this sum: the slots
    // after the purchase, which is the current count plus the sum, and the sum itself.
    int added = 0;
    for (const auto& product : slots->SlotTemplets()) added += product->ProductGoodsValue;
    // Only the first step will go through, so its slots are remembered apart from the sum for the
    // message at the end.
    const int firstStep = slots->SlotTemplets().front()->ProductGoodsValue;
    Play({Format("expect CUIInventoryExpandPopup/SlotCount {0}/{1}", slots->CurrentSlotCount + added,
                 slots->MaxSlotCount),
          Format("expect CUIInventoryExpandPopup/BuyCount {0}", added), "tap CUIInventoryExpandPopup/ExpandBuy"});
    const auto blocked = [] { return CNetwork::Instance()->HttpGame().IsForceBlock(); };
    // The hold exists only while the chain runs and is gone when the loop ends, so its state is
    // read each frame and kept once it has been seen.
    bool heldBack = false;
    StepUntil([&] {
        heldBack = heldBack || blocked();
        // Both conditions are needed: the second request alone would stop the loop before its
        // refusal has been handled, and that handling is what closes the popup.
        return Service.Requests("shop/buy").size() == 2 && !CUIManager::Instance().IsOpen("CUIInventoryExpandPopup");
    });
    EXPECT_TRUE(heldBack) << "the chain holds other requests back";
    EXPECT_EQ(Service.Requests("shop/buy").size(), 2u) << "the failed step ends it";
    EXPECT_FALSE(CUIManager::Instance().IsOpen("CUIInventoryExpandPopup"));
    EXPECT_FALSE(blocked()) << "and the hold is lifted after a failure too";
    // The message counts the slots of the one step that went through, not of all that were chosen.
    Play({"expect CUIMessageBox/Toast \"" + Format(GetML("SYS_INVENTORY_SLOT_BUY_MES"), firstStep) + "\""});
}

// Steps already bought are left out of what the popup offers, and the smallest choice is one step,
// not none.
TEST_F(InventoryTest, TheExpansionStepsSkipWhatIsBoughtAndTheButtonsKeepAtLeastOneStep) {
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_INVENTORY_EQUIP, .SlotLevel = 0});
    const auto& chain = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP)->SlotTemplets();
    ASSERT_GE(chain.size(), 2u);
    // The first step is bought already: the first step left is the second.
    std::vector<WSProductSimpleData> products{{.ProductID = chain[0]->ID, .BuyCount = 1}};
    for (size_t step = 1; step < chain.size(); ++step) products.push_back({.ProductID = chain[step]->ID});
    CShopManager::Instance()->SetProductList(products);
    OpenInventory();
    Play({"tap CUIInventory/ExpandButton", "wait CUIInventoryExpandPopup/ExpandBuy"});
    const auto popup = Ui().GetUI<CUIInventoryExpandPopup>();
    // Nothing has been tapped yet, so this is the choice the popup opens with: the first step that
    // is still for sale and no other.
    EXPECT_EQ(popup->BuyProducts(), std::vector{chain[1]->ID});
    // One step is the least already, so the minus and the minimum button both have to leave the
    // choice as it is.
    Play({"tap CUIInventoryExpandPopup/ExpandMinus", "tap CUIInventoryExpandPopup/ExpandMin"});
    EXPECT_EQ(popup->CurrentIndex(), 1) << "never fewer than one step";
    EXPECT_EQ(popup->BuyProducts(), std::vector{chain[1]->ID});
    // The count on screen is the number of slots this step adds, not the number of steps.
    Play({"expect CUIInventoryExpandPopup/BuyCount " + std::to_string(chain[1]->ProductGoodsValue)});
}

// The tabs without slots count "0/0" and have no expansion, though their grids fill the view with empty cells as the
// others do; the limit-piece view counts nothing.
TEST_F(InventoryTest, OnlyTheTabsWhoseItemsTakeSlotsCountSlotsAndExpand) {
    // The slot record has to exist before the window opens, as the expected count text below is
    // built from its current slot number.
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_INVENTORY_EQUIP, .SlotLevel = 0});
    const int slots = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP)->CurrentSlotCount;
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201), Piece(2, 10201)});
    OpenInventory();
    // Passing true lets the lookup return a node that is switched off. The button is hidden on
    // some tabs, and a plain lookup could give no node to ask there.
    const auto expandShown = [] { return Node::FindAnywhere("CUIInventory/ExpandButton", true)->IsActiveInTree(); };
    const auto count = [] { return Node::FindAnywhere("CUIInventory/ItemCount", true)->GetComponent<Text>(); };
    EXPECT_TRUE(expandShown());
    EXPECT_EQ(count()->GetText(), Format("2/{0}", slots));

    // The list ends on the equipment tab after three tabs without slots, so it also checks that
    // the expansion button comes back after it was hidden.
    const std::pair<const char*, bool> tabs[] = {{"SpecialTab", true},
                                                 {"GemTab", false},
                                                 {"MaterialTab", false},
                                                 {"ConsumableTab", false},
                                                 {"EquipmentTab", true}};
    for (const auto& [tab, slotted] : tabs) {
        Play({Format("tap CUIInventory/{0}", tab), "seconds 0.5"});
        EXPECT_EQ(expandShown(), slotted) << tab;
        // The exact text is checked only where it is fixed; the two slotted tabs show numbers that
        // depend on their slot records.
        if (!slotted) EXPECT_EQ(count()->GetText(), "0/0") << tab;
        EXPECT_TRUE(Node::FindAnywhere("CUIInventory/ItemGrid/Empty")) << tab;
    }
    // The limit-piece view, which the material tab keeps as its filter, straight from the equipment.
    Play({"tap CUIInventory/MaterialTab", "seconds 0.5", "tap CUIInventory/MatLevelExtend", "seconds 0.5",
          "tap CUIInventory/EquipmentTab", "seconds 0.5", "tap CUIInventory/MaterialTab", "seconds 0.5"});
    // The filter outlives the trip to the equipment tab: coming back to the materials shows the
    // limit pieces at once, with the item grid hidden and the count empty instead of \"0/0\".
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/ItemGrid", true)->IsActiveInTree());
    EXPECT_EQ(count()->GetText(), "");
    EXPECT_FALSE(expandShown());
}

// The piece view goes by two orders. Its cells are sorted by stars, but the card beside them
// starts with the piece that was held first.
TEST_F(InventoryTest, TheLimitPieceViewOfMaterialsListsHeldPiecesByStarAndShowsTheFirstHeld) {
    // Held in this order: two stars, none left, one star, three stars.
    auto& characters = CPlayer::CharacterInventory();
    characters.CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = 2000003, .Quantity = 4});
    characters.CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = 2000002, .Quantity = 0});
    characters.CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = 2000006, .Quantity = 2});
    characters.CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = 2000001, .Quantity = 7});
    // BreakPieces collects what the player holds and BreakPieceDisplayOrder arranges it. Hero
    // 2000002 has a quantity of 0 and drops out on the way, which leaves three pieces from one
    // star to three.
    const auto held = InventoryLists::BreakPieces(characters);
    std::vector<int> ids;
    for (const auto& piece : InventoryLists::BreakPieceDisplayOrder(held)) ids.push_back(piece.CharacterID);
    EXPECT_EQ(ids, (std::vector<int>{2000001, 2000003, 2000006}));

    // One weapon is put in the bag so that the card shows a weapon when the window opens. Its slot
    // line would still stand there if changing the view did not clear it.
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201)});
    const auto inventory = OpenInventory();
    Play({"tap CUIInventory/MaterialTab", "seconds 0.5", "tap CUIInventory/MatLevelExtend", "seconds 0.5"});
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/ItemGrid", true)->IsActiveInTree());
    const auto pieces = Node::FindAnywhere("CUIInventory/BreakPieceGrid/Content")->Children();
    // Only the active children are counted, since the grid may keep spare cells that are switched
    // off.
    EXPECT_EQ(std::ranges::count_if(pieces, [](const Handle<Node>& cell) { return cell->IsActive(); }), 3);
    // The window's entries belong to the item grid, so they are empty while the pieces are shown.
    EXPECT_TRUE(inventory->Entries().empty());
    // The card names 2000003, the first that was created, although the first cell in the grid is
    // the one-star hero 2000001.
    Play({"expect CUIInventory/ItemCard/ItemName " + CUtilUI::GetBreakPieceName(2000003)});
    EXPECT_EQ(Node::FindAnywhere("CUIInventory/ItemCard/ItemType", true)->GetComponent<Text>()->GetText(), "")
        << "the weapon's slot line shown before is gone";

    // Another filter brings the item grid back.
    EXPECT_EQ(Node::FindAnywhere("CUIInventory/ItemCount", true)->GetComponent<Text>()->GetText(), "");
    Play({"tap CUIInventory/MatAll", "seconds 0.5"});
    EXPECT_TRUE(Node::FindAnywhere("CUIInventory/ItemGrid")->IsActiveInTree());
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/BreakPieceGrid", true)->IsActiveInTree());
}

using CUIEnums::UI_FILTER_ITEM_GRADE;
using CUIEnums::UI_FILTER_STAR;

// Extends the inventory fixture for the popup that sells or dismantles pieces automatically. It
// keeps a count of how often the popup has told its opener that it closed.
struct AutoSellPopupTest : InventoryTest {
    // Stores the given setting before opening, because the popup takes its first selection from
    // the player's data. An empty optional stands for a player who has saved nothing so far.
    Handle<CUIAutoSellDecompositionPopup> OpenPopup(std::optional<WSItemConvertOptionData> stored) {
        CPlayer::ItemInventory().SetItemConvertOption(std::move(stored));
        const auto popup = Ui().GetUI<CUIAutoSellDecompositionPopup>();
        // The callback writes to the fixture, so the fixture has to outlive the popup's close.
        popup->Open([this] { ++Closed; });
        Play({"wait CUIAutoSellDecompositionPopup/Confirm", "seconds 0.5"});
        return popup;
    }
    // Turns a JSON array of numbers into a plain vector, so the star and grade lists of a request
    // can be compared whole, order included.
    static std::vector<int> Ints(const Json& list) {
        std::vector<int> values;
        for (const Json& value : list.AsArray()) values.push_back(int(value.AsInt64()));
        return values;
    }
    int Closed = 0;
};

// Follows one change from the stored setting through a refused save to an accepted one.
TEST_F(AutoSellPopupTest, AStoredOffSettingOpensOnSellingAndAFullSelectionIsSavedWhole) {
    // The three values are the kind of conversion, the stars and the grades: 0 means off, six
    // stars are chosen, and so are grades 0 and 1. Being off, it names neither kind, and the popup
    // falls back to selling.
    const auto popup = OpenPopup(WSItemConvertOptionData{0, {6}, {0, 1}});
    EXPECT_EQ(popup->CurrentConvertType(), ITEM_CONVERT_TYPE::SELL);
    // Two more grades join the stored 0 and 1 and make all four; five stars join the stored six.
    Play({"tap CUIAutoSellDecompositionPopup/GradeRARE", "tap CUIAutoSellDecompositionPopup/GradeUNIQUE",
          "tap CUIAutoSellDecompositionPopup/Star5"});
    // Once every grade is chosen, the selection holds the single value ALL instead of four values.
    // The request further down has to spell it out again as 0, 1, 2, 3.
    EXPECT_EQ(popup->Selection().m_ItemGradeSelectSet, std::set{UI_FILTER_ITEM_GRADE::ALL})
        << "the fourth grade makes the whole set";

    // A refused save changes nothing and leaves the popup open for another try.
    Service.AnswerNext("item/convert/option", ServiceReply::Code(1234));
    // The handler is called directly and the frames go through StepUntil, because the refused
    // answer throws out of a frame and would end a scripted step.
    popup->OnClickConfirm();
    // Waiting for the request first matters: the busy indicator may not be up yet, and a wait for
    // its absence alone would end at once.
    StepUntil([&] { return Service.Requests("item/convert/option").size() == 1; });
    StepUntil([&] { return !Ui().IsActiveIndicator(); });
    // The stored setting is written after the server has accepted it, so a refusal leaves the old
    // value 0 and the popup has not reported a close.
    EXPECT_EQ(CPlayer::ItemInventory().ItemConvertOption->ConvertType, 0);
    EXPECT_EQ(Closed, 0);

    Service.AnswerNext("item/convert/option", "{}");
    Play({"tap CUIAutoSellDecompositionPopup/Confirm", "expect CUIMessageBox/Toast " + GetML("SYS_AUTOSELL_ON"),
          "gone CUIAutoSellDecompositionPopup"});
    const auto sent = Service.Requests("item/convert/option").back();
    // In the request 2 stands for selling, 1 for dismantling and 0 for off.
    EXPECT_EQ(sent["ConvertType"].AsInt64(), 2);
    EXPECT_EQ(Ints(sent["GradeOption"]), (std::vector{0, 1, 2, 3}));
    EXPECT_EQ(Ints(sent["BasicStarOption"]), (std::vector{5, 6}));
    // The reply was an empty object, so the new setting in the player's data comes from what the
    // popup sent and not from the answer.
    const auto& stored = CPlayer::ItemInventory().ItemConvertOption;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GradeOption, (std::vector{0, 1, 2, 3}));
    // Exactly one close is reported over both attempts, the one after the accepted save.
    EXPECT_EQ(Closed, 1) << "the opener hears the close";
}

// Switching off is a save of its own: it sends kind 0 with empty lists, whatever stars and grades
// were stored.
TEST_F(AutoSellPopupTest, TurningOffSavesNothingSelectedAndSaysWhatWasSwitchedOff) {
    // The stored kind is 1 for dismantling, which is why the message below speaks of automatic
    // dismantling being switched off and not of selling.
    OpenPopup(WSItemConvertOptionData{1, {1, 2, 3, 4, 5, 6}, {3}});
    Service.AnswerNext("item/convert/option", "{}");
    Play({"tap CUIAutoSellDecompositionPopup/Reset", "expect CUIMessageBox/Toast " + GetML("SYS_AUTOBREAK_OFF"),
          "gone CUIAutoSellDecompositionPopup"});
    const auto sent = Service.Requests("item/convert/option").back();
    EXPECT_EQ(sent["ConvertType"].AsInt64(), 0);
    EXPECT_TRUE(Ints(sent["GradeOption"]).empty());
    EXPECT_TRUE(Ints(sent["BasicStarOption"]).empty());
    EXPECT_EQ(CPlayer::ItemInventory().ItemConvertOption->ConvertType, 0);
}

// Both a star and a grade are required before anything is sent, and a missing star is reported
// before a missing grade.
TEST_F(AutoSellPopupTest, WithoutAStarOrAGradeNothingIsSent) {
    const auto popup = OpenPopup(std::nullopt);
    // Confirming an untouched popup asks for a star. The two taps on the same star then choose it
    // and let it go again, so the set passes through empty.
    Play({"tap CUIAutoSellDecompositionPopup/Confirm", "expect CUIMessageBox/Toast " + GetML("SYS_CHOOSE_STAR"),
          "tap CUIAutoSellDecompositionPopup/Star3", "tap CUIAutoSellDecompositionPopup/Star3"});
    EXPECT_EQ(popup->Selection().m_StarSelectSet, std::set{UI_FILTER_STAR::ALL}) << "an emptied set takes all";
    // The stars now count as chosen, so the next refusal is about the grade. The pause keeps the
    // two messages apart, and the tab is changed to show that dismantling follows the same rule.
    Play({"tap CUIAutoSellDecompositionPopup/DissolveTab", "seconds 2.5", "tap CUIAutoSellDecompositionPopup/Confirm",
          "expect CUIMessageBox/Toast " + GetML("SYS_CHOOSE_GRADE")});
    EXPECT_EQ(popup->CurrentConvertType(), ITEM_CONVERT_TYPE::DISSOLVE);
    EXPECT_TRUE(Service.Requests("item/convert/option").empty());
}

TEST_F(AutoSellPopupTest, TheOrderToggleTurnsTheListingEachWayAndIsNotSent) {
    const auto popup = OpenPopup(std::nullopt);
    // The toggle says what the listing is; each tap turns it the other way.
    const bool first = popup->Selection().m_SortOrder.second;
    Play({"tap CUIAutoSellDecompositionPopup/OrderToggle"});
    EXPECT_NE(popup->Selection().m_SortOrder.second, first);
    Play({"tap CUIAutoSellDecompositionPopup/OrderToggle"});
    EXPECT_EQ(popup->Selection().m_SortOrder.second, first);
    // The order is a matter of the popup alone, so turning it twice has caused no request.
    EXPECT_TRUE(Service.Requests("item/convert/option").empty());
}

// Opens two boxes of different kinds one after the other and checks that the second list owes
// nothing to the first.
TEST_F(InventoryTest, ABoxPreviewListsWhatThisBoxGivesAndNotWhatTheLastOneGave) {
    // A range is written with both ends, while equal ends shrink to a single number: 2 to 2 reads
    // \"2\" and not \"2~2\".
    EXPECT_EQ(CUIItemPreviewPopup::CountText(1, 3), "1~3");
    EXPECT_EQ(CUIItemPreviewPopup::CountText(2, 2), "2");

    const auto popup = Ui().GetUI<CUIItemPreviewPopup>();
    popup->Open(7400301);
    Play({"wait CUIItemPreviewPopup/PreviewList/Content/Preview0", "seconds 0.5"});
    EXPECT_EQ(popup->CurrentRewardItemType(), REWARD_ITEM_TYPE::RIT_ITEM) << "a box of random groups alone shows them";
    EXPECT_EQ(popup->ItemEntries().size(), 3u);
    Play({"expect CUIItemPreviewPopup/ItemCard/ItemName " + GetML("ITEM_7400201_NAME"),
          "tap CUIItemPreviewPopup/PreviewList/Content/Preview2",
          "expect CUIItemPreviewPopup/ItemCard/ItemName " + GetML("ITEM_21101_NAME")});
    // The choice reaches every entry: only the tapped one wears the frame.
    for (const auto& entry : popup->ItemEntries()) EXPECT_EQ(entry.m_SelecteIndex, 2);
    // Reads the frame from the cell node itself, which shows that the new index was drawn and not
    // just stored.
    const auto framed = [](int index) {
        return Node::FindAnywhere(Format("CUIItemPreviewPopup/PreviewList/Content/Preview{0}", index))
            ->FindByName("Selected")
            ->IsActive();
    };
    EXPECT_TRUE(framed(2));
    EXPECT_FALSE(framed(0));
    Play({"tap CUIItemPreviewPopup/Close", "gone CUIItemPreviewPopup"});

    // The purse holds fixed amounts only: it lists them, whatever the box before it held.
    const auto again = Ui().GetUI<CUIItemPreviewPopup>();
    again->Open(7400303);
    Play({"wait CUIItemPreviewPopup/PreviewList/Content/Preview1", "seconds 0.5"});
    EXPECT_EQ(again->CurrentRewardItemType(), REWARD_ITEM_TYPE::RIT_ASSET);
    EXPECT_EQ(again->ItemEntries().size(), 2u) << "its gold and its crystals";

    // The card's gem button leaves for the gem screens, and the preview closes behind it.
    again->OnClickGemManage();
    Play({"gone CUIItemPreviewPopup", "wait CUIGemMain"});
}

// The first box fills the hero list and the second gives nothing at all, so anything the second
// preview still shows must be left over from the first.
TEST_F(InventoryTest, ABoxThatGivesNothingShowsNeitherListAfterABoxOfHeroes) {
    // The random box gives a hero; the lobby box is left with a reward of neither groups nor amounts.
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400301" StaticGroupID="88"/><Row ID="7400304"/>)");
    // A reward record names a group by its ID, and the group's rows say what is given. Here box
    // 7400301 leads to group 88 with one hero, while 7400304 names no group.
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="88" Type="RIT_CHARACTER" TypeID="2000001" MinCount="1" MaxCount="1"/>)");
    const auto popup = Ui().GetUI<CUIItemPreviewPopup>();
    popup->Open(7400301);
    Play({"wait CUIItemPreviewPopup/Characters", "gone CUIItemPreviewPopup/Items"});
    EXPECT_EQ(popup->CurrentRewardItemType(), REWARD_ITEM_TYPE::RIT_CHARACTER);
    Play({"tap CUIItemPreviewPopup/Close", "gone CUIItemPreviewPopup"});

    const auto again = Ui().GetUI<CUIItemPreviewPopup>();
    again->Open(7400304);
    // The window itself is there, yet neither of its two lists is; the pause gives a late redraw
    // the time to show up.
    Play({"wait CUIItemPreviewPopup", "seconds 0.3", "gone CUIItemPreviewPopup/Characters",
          "gone CUIItemPreviewPopup/Items"});
    // The kind falls back to RIT_NONE and the hero entries are emptied, so the data is reset as
    // well as the view.
    EXPECT_EQ(again->CurrentRewardItemType(), REWARD_ITEM_TYPE::RIT_NONE);
    EXPECT_TRUE(again->CharacterEntries().empty());
}

// An equipment entry shows a stat line for each of its main option groups in place of a count.
TEST_F(InventoryTest, ABoxPreviewShowsAnEquipmentEntrysMainStatsAndNoCount) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400301" StaticGroupID="88"/>)");
    // The group holds a single piece of equipment with a count of exactly one, so the preview has
    // one cell and the stat lines are easy to tell.
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="88" Type="RIT_ITEM" TypeID="7300101" MinCount="1" MaxCount="1"/>)");
    Ui().GetUI<CUIItemPreviewPopup>()->Open(7400301);
    Play({"wait CUIItemPreviewPopup/PreviewList/Content/Preview0", "seconds 0.3"});
    const auto cell = Node::FindAnywhere("CUIItemPreviewPopup/PreviewList/Content/Preview0");
    // Searches inside the one cell, because other cells and cards could have nodes of the same
    // names.
    const auto shown = [&](const char* name) { return cell->FindByName(name)->IsActive(); };
    EXPECT_TRUE(shown("Stat1")) << "the shoes' one main option group";
    EXPECT_FALSE(shown("Stat2"));
    // The number and its label are separate nodes, so both have to be hidden or one would stay
    // behind alone.
    EXPECT_FALSE(shown("Count"));
    EXPECT_FALSE(shown("CountLabel"));
    Play({"shot box_preview_equipment.png", "tap CUIItemPreviewPopup/Close", "gone CUIItemPreviewPopup"});
}

// Whatever ticket a box names, it is listed as stamina, under the stamina ticket's name.
TEST_F(InventoryTest, ABoxPreviewListsATicketAsNamedStamina) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400301" StaticGroupID="88"/>)");
    // The row names ticket 3 and a range from 4 to 9. The type decides that the entry becomes
    // stamina, and the ticket's number plays no part in it.
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="88" Type="RIT_TICKET" TypeID="3" MinCount="4" MaxCount="9"/>)");
    const auto popup = Ui().GetUI<CUIItemPreviewPopup>();
    popup->Open(7400301);
    Play({"wait CUIItemPreviewPopup/PreviewList/Content/Preview0", "seconds 0.3"});
    ASSERT_EQ(popup->ItemEntries().size(), 1u);
    EXPECT_EQ(popup->ItemEntries()[0].m_DisplayItem->m_eAssetType, UI_ASSET_TYPE::STAMINA);
    // The cell shows the lower end, 4, and not \"4~9\" as a range would be written.
    Play({"expect CUIItemPreviewPopup/PreviewList/Content/Preview0/Name " +
              CUtilUI::GetTicketName(TICKET_TYPE::TICKET_STAMINA),
          "expect CUIItemPreviewPopup/PreviewList/Content/Preview0/Count 4", "tap CUIItemPreviewPopup/Close",
          "gone CUIItemPreviewPopup"});
}

// Two rules for a box of hero pieces: random groups are left unread when the reward also names a
// static group, and heroes who can take no more pieces go to the end.
TEST_F(InventoryTest, ABoxPreviewReadsOnlyItsStaticGroupsAndListsAMaxedHerosPiecesLastBehindTheLimit) {
    // The hero is owned and at the highest star, which is what makes the pieces of 2000001 useless
    // to the player.
    CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 31, .ID = 2000001, .Star = CCommonDefine::MAX_CHARACTER_STAR});
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400301" StaticGroupID="88" RandomGroupID="89"/>)");
    // Group 88 lists the maxed hero first on purpose of order: a preview that kept the order of
    // the rows would show 2000001 before 2000002. Group 89 belongs to the random side and holds
    // the one item that must not appear.
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
        <Row ID="1" GroupID="88" Type="RIT_PIECE" TypeID="2000001" MinCount="5" MaxCount="5"/>
        <Row ID="2" GroupID="88" Type="RIT_PIECE" TypeID="2000002" MinCount="5" MaxCount="5"/>
        <Row ID="3" GroupID="89" Type="RIT_ITEM" TypeID="21101" MinCount="1" MaxCount="1"/>)");
    const auto popup = Ui().GetUI<CUIItemPreviewPopup>();
    popup->Open(7400301);
    Play({"wait CUIItemPreviewPopup/Characters", "gone CUIItemPreviewPopup/Items"});
    EXPECT_EQ(popup->CurrentRewardItemType(), REWARD_ITEM_TYPE::RIT_PIECE);
    EXPECT_TRUE(popup->ItemEntries().empty()) << "the random groups are not read beside static ones";
    std::vector<int> listed;
    for (const auto& entry : popup->CharacterEntries()) listed.push_back(entry.m_CharacterID);
    // The two come out in reverse of their rows, because 2000001 is maxed and moves behind
    // 2000002.
    EXPECT_EQ(listed, (std::vector<int>{2000002, 2000001}));

    // A click on the maxed hero explains the limit in a message.
    popup->OnClickCharacter(2000001);
    Play({Format("expect CUIMessageBox \"{0}\"", GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_00"))});
    Play({"tap CUIItemPreviewPopup/Close", "gone CUIItemPreviewPopup"});
}

// Here the count starts at one, unlike in the use popup, which starts at the whole stack.
TEST_F(InventoryTest, TheChoiceBoxCountFollowsTheSliderWithinTheStackAndTheFirstChoiceStandsPicked) {
    WSItemData stack = Piece(900, 7400302);
    stack.Quantity = 2;
    CPlayer::ItemInventory().CreateItems({stack});
    const Shared<CItem> chest = CPlayer::ItemInventory().GetItem(900);
    ASSERT_TRUE(chest);
    const auto popup = Ui().GetUI<CUIItemSelectPopup>();
    // OpenItem returns at once with a result object. It is filled in when the player confirms, so
    // the test holds on to it until then.
    const auto result = popup->OpenItem(chest->UID);
    Play({"wait CUIItemSelectPopup/ChoiceGrid/Choice7400001", "expect CUIItemSelectPopup/SelectCount 1"});

    struct Case {
        float slider;
        int count;
    };
    // The slider's value is rounded, with a half going to the even number, and then kept between 1
    // and the stack of 2. So 1.5 gives 2, 0.5 rounds to 0 and is raised to 1, and 9 is brought
    // down to 2.
    for (const auto& [slider, count] : {Case{1.5f, 2}, Case{0.5f, 1}, Case{2.5f, 2}, Case{9.f, 2}, Case{-3.f, 1}}) {
        popup->OnSliderChange(slider);
        EXPECT_EQ(popup->UseCount(), count) << "the slider at " << slider;
    }
    // The last slider value left the count at 1, so the first step reaches 2 and the second has to
    // stop there.
    popup->OnClickPlusCount();
    popup->OnClickPlusCount();
    EXPECT_EQ(popup->UseCount(), 2) << "no more boxes than the stack holds";
    // The minimum button brings the count to 1 and the minus button must not take it to 0.
    popup->OnClickMinCount();
    popup->OnClickMinusCount();
    EXPECT_EQ(popup->UseCount(), 1);
    popup->OnClickMaxCount();
    Play({"expect CUIItemSelectPopup/SelectCount 2", "tap CUIItemSelectPopup/SelectConfirm"});
    // The result has to be done before its value is read, so the test stops here if the confirm
    // did not finish it.
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value.itemID, 7400001) << "the first choice, untouched, is the pick";
    EXPECT_EQ(result->Value.itemCount, 2);
}

// The use button takes two ways: a single box is sent off right away, while a stack brings up the
// question of how many.
TEST_F(InventoryTest, ABoxOfOneOpensAtOnceAndAStackAsksHowManyFirst) {
    // Room in the bags, which a box checks before it opens.
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    for (const int quantity : {1, 2}) {
        CPlayer::ItemInventory().RemoveAll();
        WSItemData stack = Piece(900, 7400301);
        stack.Quantity = quantity;
        CPlayer::ItemInventory().CreateItems({stack});
        const auto inventory = OpenInventory();
        // The service keeps all requests of the test, so the number so far is noted and the round
        // is judged by the difference.
        const size_t sent = Service.Requests("item/useBox").size();
        Service.AnswerNext("item/useBox", "{}");
        inventory->OnClickUse(900);
        Play({"seconds 0.5"});
        // The popup is part of the window and exists even while hidden, so the lookup includes
        // inactive nodes and then asks whether it is shown.
        const bool asked = Node::FindAnywhere("CUIInventory/UsePopup", true)->IsActiveInTree();
        EXPECT_EQ(asked, quantity > 1) << quantity << " held";
        // For one box a request has gone out without any confirmation; for two there is none yet,
        // as the question is still open.
        EXPECT_EQ(Service.Requests("item/useBox").size() - sent, quantity == 1 ? 1u : 0u) << quantity << " held";
        inventory->OnTopMenuBackStep();
        Play({"seconds 0.2"});
    }
}

// The count question is a panel of the inventory, and dims the whole screen as a popup would: the top bar's buttons
// are out of reach under it until it closes.
TEST_F(InventoryTest, TheCountQuestionDimsTheTopBarToo) {
    // Opening a box checks for free slots first, so both bags get 100 of them; otherwise a message
    // about a full bag could take the place of the question.
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    WSItemData stack = Piece(900, 7400301);
    stack.Quantity = 2;
    CPlayer::ItemInventory().CreateItems({stack});
    const auto inventory = OpenInventory();
    // The button has to be reachable beforehand, or the check under the popup would hold without
    // the popup having covered anything.
    ASSERT_TRUE(CanReach("CUITopMenu/Back"));
    inventory->OnClickUse(900);
    Play({"wait CUIInventory/UsePopup/UseConfirm", "seconds 0.5"});
    EXPECT_FALSE(CanReach("CUITopMenu/Back"));
    // The dimming lies under the question itself, so its own button must still take a tap.
    EXPECT_TRUE(CanReach("CUIInventory/UsePopup/UseConfirm"));
    // With the question open, a step back closes the question and leaves the window open, with the
    // top bar free again.
    inventory->OnTopMenuBackStep();
    Play({"gone CUIInventory/UsePopup", "seconds 0.2"});
    EXPECT_TRUE(CanReach("CUITopMenu/Back"));
}

// Five boxes are offered at five; the buttons keep the count within one and five, the slider's halves go to the even
// count, and the confirmed count is the one asked of the server.
TEST_F(InventoryTest, TheBoxCountStartsAtTheStackAndStaysWithinOneAndIt) {
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    WSItemData stack = Piece(900, 7400301);
    stack.Quantity = 5;
    CPlayer::ItemInventory().CreateItems({stack});
    const auto inventory = OpenInventory();
    // The component is fetched while the panel is still hidden, so the lookup has to include
    // inactive nodes.
    const auto popup = Node::FindAnywhere("CUIInventory/UsePopup", true)->GetComponent<CUIItemUsePopup>();
    ASSERT_TRUE(popup);
    inventory->OnClickUse(900);
    // The count opens at the full stack of 5. The buy button and the product's reward slots share
    // this panel, so they must be hidden when a box is used.
    Play({"wait CUIInventory/UsePopup/UseConfirm", "seconds 0.5", "expect CUIInventory/UsePopup/UseCount 5",
          "expect CUIInventory/UsePopup/UseTitle \"" + CPlayer::ItemInventory().GetItem(900)->Name() + "\"",
          "expect CUIInventory/UsePopup/UseDesc1 \"" + GetML("SYS_ITEM_USE_TOOLTIP") + "\"",
          "gone CUIInventory/UsePopup/BuyConfirm", "gone CUIInventory/UsePopup/AdRewards"});
    // The steps build on each other: plus stays at the top, 5; minimum goes to 1, where minus
    // changes nothing; maximum returns to 5, and minus then gives 4.
    const struct {
        std::string step;
        int count;
    } steps[] = {{"tap CUIInventory/UsePopup/PlusCount", 5},
                 {"tap CUIInventory/UsePopup/MinCount", 1},
                 {"tap CUIInventory/UsePopup/MinusCount", 1},
                 {"tap CUIInventory/UsePopup/MaxCount", 5},
                 {"tap CUIInventory/UsePopup/MinusCount", 4}};
    for (const auto& s : steps) {
        Play({s.step});
        EXPECT_EQ(popup->UseCount(), s.count) << s.step;
    }
    // 2.5 goes to 2 and 3.5 to 4, since halves go to the even number, 0.2 is raised to 1 and 9 is
    // cut to 5. The last entry repeats 2.5 so that the count stands at 2 for the confirm below.
    for (const auto [slid, count] : {std::pair{2.5f, 2}, {3.5f, 4}, {0.2f, 1}, {9.0f, 5}, {2.5f, 2}}) {
        popup->OnSliderChange(slid);
        EXPECT_EQ(popup->UseCount(), count) << slid;
    }
    Play({"expect CUIInventory/UsePopup/UseCount 2"});
    Service.AnswerNext("item/useBox", "{}");
    Play({"tap CUIInventory/UsePopup/UseConfirm", "gone CUIInventory/UsePopup"});
    // The panel closing and the request going out need not fall in the same frame, so the request
    // is waited for on its own.
    StepUntil([&] { return !Service.Requests("item/useBox").empty(); });
    ASSERT_EQ(Service.Requests("item/useBox").size(), 1u);
    EXPECT_EQ(Service.Requests("item/useBox").back()["Count"].AsInt64(), 2);
    Play({"seconds 1"});
}

// The special level and evolution items go to the growth items window, never the sale window, even the one that
// cannot be sold; with no hero to take them the player is told why.
TEST_F(InventoryTest, ASpecialGrowthItemOpensTheGrowthItemsWindowOrSaysThatNoHeroCanTakeIt) {
    // The first two cases have no hero at all, and the message differs between the evolution and
    // the level item. The third gives the level item a hero who can still grow.
    const struct {
        int item;
        bool hero;
        std::string shown;
    } cases[] = {
        {7200003, false, "expect CUIMessageBox/Message \"" + GetML("SYS_MAX_EVO_ITEM_CASE_02") + "\""},
        {7100002, false, "expect CUIMessageBox/Message \"" + GetML("SYS_MAX_LV_ITEM_CASE_02") + "\""},
        {7100002, true, "wait CUIGrowItem"},
    };
    for (const auto& c : cases) {
        // Heroes and items are both cleared for each case, since a hero left from another round
        // would open the growth window where the message is expected.
        CPlayer::CharacterInventory().RemoveAll();
        if (c.hero)
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 31, .ID = 2000005, .Level = 30});
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().CreateItems({Piece(900, c.item)});
        const auto inventory = OpenInventory();
        inventory->OnClickUse(900);
        Play({"seconds 0.5", c.shown});
        EXPECT_FALSE(Ui().IsOpen<CUIItemSell>()) << c.item;
        // Each outcome leaves something open, the growth window or the message, and it is closed
        // here before the inventory steps back.
        if (c.hero) {
            Ui().GetUI<CUIGrowItem>()->Close();
        } else {
            Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox"});
        }
        inventory->OnTopMenuBackStep();
        Play({"seconds 0.5"});
    }
    CPlayer::CharacterInventory().RemoveAll();
}

// A product bought by the count: the first slot shows what it sells, the count stops at what the crystals pay for and
// the day's limit leaves, and the price and its crystal warning follow the count.
TEST_F(InventoryTest, AProductsCountShowsTheProductAndStopsAtThePurseAndTheLimitLeft) {
    // All the money is free crystals and there are no others, so the count below shows that free
    // crystals can pay for the product.
    CPlayer::SetAssetList({{ASSET_TYPE::AT_CRYSTAL_FREE, 1000}, {ASSET_TYPE::AT_CRYSTAL, 0}});
    WSProductSimpleData state;
    state.ProductID = 9140101;  // ten pieces of a hero for 300 crystals, three a day
    state.BuyCount = 1;
    const CShopProductData product(state);
    ASSERT_TRUE(product.Templet);
    const auto inventory = OpenInventory();
    const auto popup = Node::FindAnywhere("CUIInventory/UsePopup", true)->GetComponent<CUIItemUsePopup>();
    ASSERT_TRUE(popup);
    // The popup is opened with a product here instead of a held item, and the result it returns is
    // completed when the popup is left.
    const auto result = popup->Open(product, true);
    // 1000 / 300 rounds down to 3, and the daily limit of 3 less the 1 already bought leaves 2;
    // the lower of the two is the most.
    EXPECT_EQ(popup->MaxCount(), 2) << "1000 crystals pay for three, the limit leaves two";
    EXPECT_EQ(popup->UseCount(), 2) << "it starts at the most";
    const auto slot = Node::FindAnywhere("CUIInventory/UsePopup/AdReward1", true);
    ASSERT_TRUE(slot && slot->IsActiveInTree());
    // The slot names the hero whose pieces are sold, and the type below tells that it stands for
    // pieces and not for the hero.
    EXPECT_EQ(slot->GetComponent<CUIItemThumbnailSlot>()->ItemTempleteID, 2000005);
    EXPECT_EQ(slot->GetComponent<CUIItemThumbnailSlot>()->ItemType, UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE);
    // The product sells one thing, so the second slot must be hidden instead of keeping earlier
    // content.
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/UsePopup/AdReward2", true)->IsActiveInTree());
    const auto text = [](const char* name) {
        return std::string(
            Node::FindAnywhere(std::string("CUIInventory/UsePopup/") + name, true)->GetComponent<Text>()->GetText());
    };
    // Two at 300 crystals make 600; taking one away brings the price, and the warning that quotes
    // it, down to 300.
    EXPECT_EQ(text("UsePriceText"), "600");
    popup->OnClickMinusCount();
    EXPECT_EQ(text("UsePriceText"), "300");
    EXPECT_EQ(text("UseDesc2"), CUtilUI::GetUseCristalDesc(300, GetML("SYS_PRODUCT_BUY_MSG")));
    popup->OnClickCancel();
    // Cancelling completes the result too, so whoever waits for it is not left hanging.
    EXPECT_TRUE(result->IsDone);
    inventory->BackClose();
}

// The end of a sale has an order: the effect on the cells, during which the window is locked, then
// the rewards.
TEST_F(InventoryTest, ASaleEndsWithItsEffectUnderALockAndThenTheRewardsOverAnOpenList) {
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201)});
    const auto inventory = OpenInventory();
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    auto gold = MakeShared<CUIRewardInfo>();
    gold->m_eType = UI_REWARD_ITEM_TYPE::UIT_CREDIT;
    gold->m_nValue = 100;
    // The end of the sale is started by hand with one gold reward, so no request or reply is
    // needed. With false as the second argument the effect played is that of a sale and not of a
    // dismantling.
    inventory->SetSellReset({gold}, false);
    // After 1.2 seconds the effect is still running, so the lock must be on and the rewards must
    // not be out yet.
    Play({"seconds 1.2"});
    EXPECT_TRUE(inventory->IsLocked()) << "nothing is touched while the effect plays";
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
    // A tap closes the popup only if the lock let it go; the list is then free again.
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    EXPECT_FALSE(inventory->IsLocked());
}

// When a box gives a hero the rewards wait: the presentation runs first, and the popup follows
// once it is over.
TEST_F(InventoryTest, AHeroOutOfABoxIsPresentedBeforeTheRewardPopup) {
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    CPlayer::ItemInventory().CreateItems({Piece(900, 7400301)});
    const auto inventory = OpenInventory();
    constexpr int64_t HeroUID = 880001;
    // The reply is built from the real response type and turned into JSON, so the window reads it
    // as it would read a server's answer.
    CWebRES_ItemUseBox answer;
    answer.RewardList.push_back(NewHeroReward(REWARD_TYPE::RT_NORMAL, HeroUID, 2000005));
    Service.AnswerNext("item/useBox", ToJson(answer));
    inventory->OnClickUse(900);
    Play({"wait CUIRecruitDirecting"});
    // The hero is already in the player's data while the presentation runs; adding it does not
    // wait for the end.
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacter(HeroUID));
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << "the hero comes first";
    // Skipping ends the presentation early, and it has to lead on to the reward popup just as its
    // natural end would.
    Ui().GetUI<CUIRecruitDirecting>()->SkipDirecting();
    Play({"wait CUIRewardPopup"});
}

// A box that gives a lobby picture, tune or figure says so in a message of its own, and no reward popup follows.
TEST_F(InventoryTest, ALobbyPictureTuneOrFigureFromABoxIsAnnouncedInsteadOfTheRewardPopup) {
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    // Pictures and tunes share one list of resources and are told apart by their ID, 1 being a
    // picture and 101 a tune. Figures have a list of their own that holds hero IDs, and the
    // message uses the hero's name.
    const struct {
        std::vector<int> Resources, Figures;
        std::string Shown;
    } cases[] = {
        {{1}, {}, Format(GetML("LOBBY_CUSTOM_GET_BACKGROUND"), GetML("LOBBY_BG_GARDEN"))},
        {{101}, {}, Format(GetML("LOBBY_CUSTOM_GET_BGM"), GetML("LOBBY_BGM_DEFAULT"))},
        {{}, {2000005}, Format(GetML("LOBBY_CUSTOM_GET_FIGURE"), GetML("CHAR_2000005_NAME"))},
    };
    for (const auto& c : cases) {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().CreateItems({Piece(900, 7400301)});
        const auto inventory = OpenInventory();
        CWebRES_ItemUseBox answer;
        WSRewardData reward;
        reward.RewardType = REWARD_TYPE::RT_NORMAL;
        reward.LobbyResourceList = c.Resources;
        reward.LobbyFigureList = c.Figures;
        // Gold is added to every answer, so there is something a reward popup could show; its
        // absence below is then a decision and not a lack of content.
        reward.AssetList.push_back({ASSET_TYPE::AT_GOLD, 100});
        answer.RewardList.push_back(reward);
        Service.AnswerNext("item/useBox", ToJson(answer));
        inventory->OnClickUse(900);
        Play({"wait CUIMessageBox/Message", "expect CUIMessageBox/Message \"" + c.Shown + "\"", "seconds 0.3"});
        // The popup is looked for twice, while the message is open and after it is closed, since
        // closing it is the moment at which a queued popup would appear.
        EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << c.Shown;
        Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox", "seconds 0.3"});
        EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << c.Shown;
        inventory->OnTopMenuBackStep();
        Play({"seconds 0.3"});
    }
}

// A hero raised to the full by a box no longer belongs in the synchro room, so using the box
// brings a second request that frees the hero's slot.
TEST_F(InventoryTest, AHeroGrownToTheFullByABoxLeavesTheSynchroRoom) {
    // The box's MaterialValue names its reward record, which names group 89, whose one row gives
    // the full growth of hero 2000005. All three tables are needed for the box to offer a choice.
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Row ID="7400399" ItemType="IT_BOX" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR_MAX"
                                             CanStack="true" MaterialValue="7400399"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400399" StaticGroupID="89"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="1" GroupID="89" Type="RIT_CHARACTER_MAX" TypeID="2000005" MinCount="1" MaxCount="1"/>)");
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 31, .ID = 2000005, .Level = 30, .Star = 3});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 32, .ID = 2000003, .Level = 30, .Star = 3});
    // Each entry gives the slot first and the hero's unique ID second. The grown hero 31 sits in
    // slot 2 behind another one, so code that took the first slot would send the wrong ID.
    CDataManager::SynchroData()->m_SynchroList = {WSSynchroData{1, 32, {}}, WSSynchroData{2, 31, {}}};
    CPlayer::ItemInventory().CreateItems({Piece(901, 7400399)});
    const auto inventory = OpenInventory();
    Service.AnswerNext("item/useBox", "{}");
    inventory->OnClickUse(901);
    // There is one hero to choose and it is picked from the start, so confirming is enough; a
    // question follows before the box is used.
    Play({"wait CUIItemSelectPopup/SelectConfirm", "seconds 0.5", "tap CUIItemSelectPopup/SelectConfirm",
          "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes"});
    StepUntil([&] { return !Service.Requests("synchro/remove").empty(); });
    // The choice is sent as the hero's ID from the tables and not as the unique ID 31 of the owned
    // hero.
    EXPECT_EQ(Service.Last("item/useBox")["SelectID"].AsInt64(), 2000005);
    ASSERT_EQ(Service.Requests("synchro/remove").size(), 1u);
    EXPECT_EQ(Service.Last("synchro/remove")["ID"].AsInt64(), 2) << "the slot of the grown hero, not the other";
    // The box gave nothing else to show: the hero is named, and no reward popup comes.
    Play({"expect CUIMessageBox/Toast \"" +
              GetML("SYS_MSG_FULLGROWTH_CHARACTER_SELECT_COMPLETE",
                    CPlayer::CharacterInventory().GetCharacter(31)->Name()) +
              "\"",
          "gone CUIRewardPopup"});
    // The synchro list refers to hero 32 and 31 by unique ID, so it is emptied together with the
    // heroes.
    CDataManager::SynchroData()->m_SynchroList.clear();
    CPlayer::CharacterInventory().RemoveAll();
}

// The count of piece chests starts at what fills the hero, may go up to the whole stack, and
// brings a question when pieces would be left over.
TEST_F(InventoryTest, APieceChoiceStartsOnTheChestsThatFillTheHeroAndAsksBeforeMoreGoToWaste) {
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Row ID="7400395" ItemType="IT_BOX" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR" CanStack="true"
                 MaterialValue="7400395"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400395" StaticGroupID="95"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             R"(<Row ID="9501" GroupID="95" Type="RIT_PIECE" TypeID="2000005" MinCount="5" MaxCount="5"/>)");
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 31, .ID = 2000005, .Level = 30, .Star = 3});
    // The most pieces this hero can still use is asked from the player's data and not written
    // down, so the test holds when the growth tables change.
    const int most = CPlayer::GetLimitMaxPieceCount(2000005);
    // The pieces held are set to this number less 12, which has to stay above zero.
    ASSERT_GT(most, 12);
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{2000005, most - 12});
    WSItemData chests = Piece(903, 7400395);
    chests.Quantity = 10;
    CPlayer::ItemInventory().CreateItems({chests});
    const auto inventory = OpenInventory();
    inventory->OnClickUse(903);
    // Twelve pieces are missing and a chest gives five: three chests fill the hero, and all ten may still be opened.
    Play({"wait CUIItemSelectPopup/HeroCountRow", "seconds 0.5", "expect CUIItemSelectPopup/HeroCount 3",
          "tap CUIItemSelectPopup/HeroMax", "expect CUIItemSelectPopup/HeroCount 10"});
    const auto popup = Ui().GetUI<CUIItemSelectPopup>();
    // Fifteen pieces for twelve missing: the player is asked first, and a no keeps the popup.
    popup->OnSliderChange(3);
    Play({"tap CUIItemSelectPopup/SelectConfirm", "wait CUIMessageBox/No", "tap CUIMessageBox/No",
          "gone CUIMessageBox/No"});
    EXPECT_TRUE(Ui().IsOpen<CUIItemSelectPopup>());
    // Ten pieces fit, so two chests go without a question.
    Service.AnswerNext("item/useBox", "{}");
    // 2 x 5 = 10 is within the 12 missing, so the same confirm button now sends the request
    // straight away.
    popup->OnSliderChange(2);
    Play({"expect CUIItemSelectPopup/HeroCount 2", "tap CUIItemSelectPopup/SelectConfirm", "gone CUIItemSelectPopup"});
    StepUntil([&] { return !Service.Requests("item/useBox").empty(); });
    // The request may also follow a question, so its absence is checked apart from the request
    // itself.
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox/No"));
    ASSERT_EQ(Service.Requests("item/useBox").size(), 1u);
    EXPECT_EQ(Service.Last("item/useBox")["SelectID"].AsInt64(), 2000005);
    EXPECT_EQ(Service.Last("item/useBox")["Count"].AsInt64(), 2);
    CPlayer::CharacterInventory().RemoveAll();
}

// Boxes whose content the player cannot use are stopped before any request. What is offered
// instead depends on the kind of box and on whether its reward has an alternative group.
TEST_F(InventoryTest, ABoxWithNothingLeftToGiveOffersItsSaleItsOtherRewardOrANoticeAndOpensNothing) {
    // Hero 2000005 is at its greatest, with all the pieces and limit pieces it can use.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{
        .UID = 31, .ID = 2000005, .Level = 30, .Star = CCommonDefine::MAX_CHARACTER_STAR, .LevelMaxStep = 99});
    // The Defaults row supplies the attributes that the rows after it leave out, so all five are
    // stackable boxes that can be sold. The last one names reward 7400399, which the rows below do
    // not contain.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_BOX" CanStack="true" CanSell="true" SellPrice="10"/>
        <Row ID="7400391" ItemSubType="ITS_BOX_TYPE_RANDOM" MaterialValue="7400391"/>
        <Row ID="7400392" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR" MaterialValue="7400392"/>
        <Row ID="7400393" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR" MaterialValue="7400393"/>
        <Row ID="7400394" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE" MaterialValue="7400394"/>
        <Row ID="7400395" ItemSubType="ITS_BOX_TYPE_RANDOM" MaterialValue="7400399"/>)");
    // The first two rewards lead to the same hero pieces, one through a random group and one
    // through a static group. The third adds group 92 as an alternative, and the fourth gives
    // limit pieces.
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400391" RandomGroupID="91"/>
        <Row ID="7400392" StaticGroupID="91"/> <Row ID="7400393" StaticGroupID="91" AlternativeGroupID="92"/>
        <Row ID="7400394" StaticGroupID="93"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(<Defaults MinCount="1" MaxCount="1"/>
        <Row ID="9101" GroupID="91" Type="RIT_PIECE" TypeID="2000005"/>
        <Row ID="9201" GroupID="92" Type="RIT_ITEM" TypeID="21101"/>
        <Row ID="9301" GroupID="93" Type="RIT_CHARACTER_BREAK_PIECE" TypeID="2000005"/>)");
    struct Case {
        int box;
        std::string shown;
    };
    // Without an alternative the random and the choice box bring the same message. The box with
    // group 92 offers its other reward instead, and the limit piece box shows just a passing
    // notice.
    const Case cases[] = {
        {7400391, "expect CUIMessageBox/Message \"" + GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_03") + "\""},
        {7400392, "expect CUIMessageBox/Message \"" + GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_03") + "\""},
        {7400393, "expect CUIMessageBox/Message \"" + GetML("SYS_POPUP_ALTERNATIVE_REWARD_DESC") + "\""},
        {7400394, "expect CUIMessageBox/Toast \"" + GetML("SYS_CHARACTER_BREAK_PIECE_GET_FAIL_MSG") + "\""},
    };
    for (const Case& c : cases) {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().CreateItems({Piece(900, c.box)});
        const auto inventory = OpenInventory();
        inventory->OnClickUse(900);
        Play({"seconds 0.5", c.shown});
        EXPECT_TRUE(Service.Requests("item/useBox").empty()) << c.box;
        EXPECT_FALSE(Ui().IsOpen<CUIItemSelectPopup>()) << c.box;
        // The notice of the last case goes by itself, so time has to pass before the next window
        // is opened.
        Play({"seconds 2.5"});
        // The first three cases leave a question open and the fourth has no button to tap, so the
        // answer is given only where the button exists.
        if (const auto no = Node::FindAnywhere("CUIMessageBox/No"))
            Play({"tap CUIMessageBox/No", "gone CUIMessageBox"});
        inventory->OnTopMenuBackStep();
        Play({"seconds 0.2"});
    }
    // A random box without its reward record is left as it is: not opened, not offered for sale.
    CPlayer::ItemInventory().RemoveAll();
    CPlayer::ItemInventory().CreateItems({Piece(900, 7400395)});
    // With no reward record there is no telling whether the box is of use, so neither a question
    // nor a request may follow.
    OpenInventory()->OnClickUse(900);
    Play({"seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen<CUIMessageBox>());
    EXPECT_TRUE(Service.Requests("item/useBox").empty());
    CPlayer::CharacterInventory().RemoveAll();
}

// Taking a maxed hero's box for its other reward asks for no choice, and the rewards say where they came from.
TEST_F(InventoryTest, ABoxsOtherRewardIsAskedForWithoutAChoiceAndTheRewardsSaySo) {
    // The hero has no use for further pieces, which is what turns the box to its alternative
    // group.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{
        .UID = 31, .ID = 2000005, .Level = 30, .Star = CCommonDefine::MAX_CHARACTER_STAR, .LevelMaxStep = 99});
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="7400393" ItemType="IT_BOX" ItemSubType="ITS_BOX_TYPE_CHOICE_CHAR"
        MaterialValue="7400393"/> <Row ID="21101" ItemType="IT_MATERIAL" ItemSubType="ITS_MATERIAL_EQUIP_ENCHANT"
        NameID="ITEM_21101_NAME" IconName="TI_Item_Whetstone"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="7400393" StaticGroupID="91" AlternativeGroupID="92"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(<Defaults MinCount="1" MaxCount="1"/>
        <Row ID="9101" GroupID="91" Type="RIT_PIECE" TypeID="2000005"/>
        <Row ID="9201" GroupID="92" Type="RIT_ITEM" TypeID="21101"/>)");
    CPlayer::ItemInventory().CreateItems({Piece(900, 7400393)});
    CWebRES_ItemUseBox answer;
    // The reply carries the item of group 92 and nothing that tells it from a usual reward, so the
    // line in the popup has to come from the window remembering what was asked.
    answer.RewardList.push_back(WSRewardData{.RewardType = REWARD_TYPE::RT_NORMAL, .ItemList = {Piece(901, 21101)}});
    Service.AnswerNext("item/useBox", ToJson(answer));
    const auto inventory = OpenInventory();
    inventory->OnClickUse(900);
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "wait CUIRewardPopup/Message",
          "expect CUIRewardPopup/Message \"" + GetML("SYS_POPUP_ALTERNATIVE_REWARD_DESC_02") + "\""});
    ASSERT_EQ(Service.Requests("item/useBox").size(), 1u);
    // A choice box usually sends the ID of the chosen hero; 0 tells that no choice was made.
    EXPECT_EQ(Service.Last("item/useBox")["SelectID"].AsInt64(), 0);
    CPlayer::CharacterInventory().RemoveAll();
}

// The grey cover has two meanings during a sale: it marks a piece that cannot be sold, and it lies
// under the tick of a piece that was chosen.
TEST_F(InventoryTest, WhileSellingWhatCannotBeSoldIsGreyedAndNeverTicked) {
    WSItemData locked = Piece(1, 10201);
    locked.IsLock = true;
    // Cells are named after the item's template ID, so the two pieces are of different templates
    // and can be looked up apart.
    CPlayer::ItemInventory().CreateItems({locked, Piece(2, 10501)});
    const auto inventory = OpenInventory();
    // The cell is looked up anew on every call, since the grid may redraw or reuse its cells. A
    // missing cell gives false, so a true answer proves the cell is there as well.
    const auto cover = [](std::string_view cell, std::string_view part) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIInventory/ItemGrid/Content/") + std::string(cell));
        return node && node->FindByName(part)->IsActiveInTree();
    };
    EXPECT_FALSE(cover("Item10201", "m_DimObject")) << "nothing is greyed while only looking";

    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    EXPECT_TRUE(cover("Item10201", "m_DimObject")) << "a locked piece cannot be sold";
    EXPECT_FALSE(cover("Item10501", "m_DimObject"));
    // The click on the locked piece has to be ignored, and the one on the other piece taken; the
    // count of 1 at the end confirms it in the panel too.
    inventory->OnClickItem(1);
    inventory->OnClickItem(2);
    Play({"seconds 0.2"});
    EXPECT_FALSE(cover("Item10201", "m_CheckImage"));
    EXPECT_TRUE(cover("Item10501", "m_CheckImage"));
    EXPECT_TRUE(cover("Item10501", "m_DimObject")) << "a chosen piece is greyed under its tick";
    Play({"expect CUIInventory/ClearPanel/ClearCount 1"});
}

// The sale window for stacks starts at one, keeps the count between 1 and the stack, and shows the
// price for the chosen number.
TEST_F(InventoryTest, PartOfAStackIsSoldByTheCountWithinTheStackAtItsOwnCurrency) {
    WSItemData stack = Piece(700, 7410001);
    stack.Quantity = 5;
    CPlayer::ItemInventory().CreateItems({stack});
    const Shared<CItem> gifts = CPlayer::ItemInventory().GetItem(700);
    ASSERT_TRUE(gifts);
    bool completed = false;
    // The callback runs once the sale went through, which the flag records for the end of the
    // test.
    Ui().GetUI<CUIItemSell>()->Open(700, [&] { completed = true; });
    // Minus at 1 and plus at 5 must both leave the count alone. At 5 the price is five times that
    // of one, widened to 64 bits before multiplying so that a high price cannot overflow.
    Play({"wait CUIItemSell/SellConfirm", "expect CUIItemSell/SellCount 1", "tap CUIItemSell/SellMinus",
          "expect CUIItemSell/SellCount 1", "tap CUIItemSell/SellMax", "expect CUIItemSell/SellCount 5",
          "expect CUIItemSell/SellPrice " + CUtilUI::GetNumberText(int64_t(gifts->SellPrice()) * 5),
          "tap CUIItemSell/SellPlus", "expect CUIItemSell/SellCount 5"});
    const Handle<Image> currency = Node::FindAnywhere("CUIItemSell/SellCurrency")->GetComponent<Image>();
    ASSERT_TRUE(currency);
    // The icon is compared with the one for the item's own price type, because not every item is
    // paid for in the same currency.
    EXPECT_EQ(currency->GetSprite(), CUICommonSprites::GetIcon(gifts->Templet->PriceType));
    Service.AnswerNext("item/sell/consumable", "{}");
    Play({"tap CUIItemSell/SellConfirm", "gone CUIItemSell"});
    // Stacks go to a request of their own that takes a quantity, unlike the sale of equipment,
    // which sends a list of unique IDs.
    EXPECT_EQ(Service.Last("item/sell/consumable")["Quantity"].AsInt64(), 5);
    EXPECT_TRUE(completed);
}

// A sale of forty-five pieces goes out as three requests of twenty, twenty and five, each sent once the one before it
// is answered, and the rewards of all three show once, at the end.
TEST_F(InventoryTest, ALargeSaleGoesOutInPartsOfTwentyAndItsRewardsShowOnce) {
    std::vector<WSItemData> items;
    for (int64_t uid = 1; uid <= 45; ++uid) items.push_back(Piece(uid, 10201));
    CPlayer::ItemInventory().CreateItems(items);
    const auto inventory = OpenInventory();
    // This sets a standing reply for the address instead of one for the next request, so all three
    // parts are answered alike.
    Service.Answer("item/sell", R"({"Asset_0":1000})");
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    for (int64_t uid = 1; uid <= 45; ++uid) inventory->OnClickItem(uid);
    Play({"expect CUIInventory/ClearPanel/ClearCount 45", "tap CUIInventory/ClearPanel/SellConfirm",
          "tap CUIMessageBox/Yes", "wait CUIRewardPopup"});
    const auto sent = Service.Requests("item/sell");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["ItemList"].AsArray().size(), 20u);
    // Unique IDs are sent as strings. The first part took 1 to 20 in the order they were chosen,
    // so the second has to begin with 21; a repeat or a gap would show here.
    EXPECT_EQ(sent[1]["ItemList"].AsArray().front().AsString(), "21") << "the second part starts where the first ended";
    EXPECT_EQ(sent[2]["ItemList"].AsArray().size(), 5u);
    EXPECT_EQ(CPlayer::ItemInventory().GetInventoryEquipItemCount(), 0);
    // After the popup is closed a second passes, in which a popup for another part would have come
    // up.
    Play({"seconds 0.5", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << "one popup for all the parts";
}

// A grown piece can only be dismantled: its refunded materials are listed first, marked as refunds, then what the
// dismantling itself gives. Letting go of the last pick leaves nothing to confirm and zero to show.
TEST_F(InventoryTest, DismantlingAGrownPieceListsItsRefundsFirstAndAnEmptyPickShowsZero) {
    // The experience of 500 is what makes the first piece a grown one. The second has the same
    // template and none, so the two differ in nothing but growth.
    WSItemData grown = Piece(1, 7400003);
    grown.Exp = 500;
    CPlayer::ItemInventory().CreateItems({grown, Piece(2, 7400003)});
    const auto inventory = OpenInventory();
    Play({"tap CUIInventory/DissolveButton", "wait CUIInventory/ClearPanel/DissolveConfirm"});
    const auto clear = Node::FindAnywhere("CUIInventory/ClearPanel")->GetComponent<CUIItemClear>();
    inventory->OnClickItem(1);
    ASSERT_TRUE(clear->IsSelected(1));
    // The yield is the list the panel shows for the current picks, worked out again whenever a
    // pick changes.
    const auto& yield = clear->Yield();
    ASSERT_GE(yield.size(), 2u);
    // The mark m_bEnchant tells a refunded material from what the dismantling gives, so the front
    // and the back of the list must differ in it.
    EXPECT_TRUE(yield.front()->m_bEnchant) << "the refund comes first";
    EXPECT_FALSE(yield.back()->m_bEnchant);
    EXPECT_EQ(yield.back()->m_nTempletID, 21101);
    EXPECT_EQ(yield.back()->m_nCount, 2) << "what the dismantling gives";
    // Another click on the same piece lets it go. The yield has to be empty then and the confirm
    // button out of use, or an empty request could be sent.
    inventory->OnClickItem(1);
    EXPECT_TRUE(clear->Yield().empty());
    EXPECT_FALSE(
        Node::FindAnywhere("CUIInventory/ClearPanel/DissolveConfirm")->GetComponent<CUIButton>()->IsInteractable());
    // The back step leaves the dismantling, so the sale below starts from the plain list.
    inventory->OnTopMenuBackStep();
    Play({"seconds 0.5"});

    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    inventory->OnClickItem(1);
    EXPECT_FALSE(clear->IsSelected(1)) << "a grown piece is not for sale";
    inventory->OnClickItem(2);
    Play({"expect CUIInventory/ClearPanel/ClearCount 1"});
    // With the last pick gone, the count and the price are both written as 0 instead of keeping
    // the figures of the piece that was let go.
    inventory->OnClickItem(2);
    Play({"expect CUIInventory/ClearPanel/ClearCount 0", "expect CUIInventory/ClearPanel/ClearPrice 0"});
    EXPECT_FALSE(
        Node::FindAnywhere("CUIInventory/ClearPanel/SellConfirm")->GetComponent<CUIButton>()->IsInteractable());
}

// The question names the risk: a five-star piece of rare grade or better adds a warning line, and a piece that a
// preset uses asks a second time.
TEST_F(InventoryTest, ASaleWarnsOfAHighPieceAndAsksAgainForAPresetsPiece) {
    // Both pieces have five stars and differ in grade alone, so the warning can be traced to the
    // grade.
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON" IconName="TI_Item_Weapon" CanSell="true"
        CanDissolve="true" BasicStar="5" SellPrice="100" MainOptionGroupID="1"/>
        <Row ID="7400381" ItemGrade="IG_RARE"/> <Row ID="7400382" ItemGrade="IG_MAGIC"/>)");
    const std::string plain = GetML("SYS_ITEMFIX_TOOLTIP02");
    struct Case {
        int item;
        bool inPreset;
        std::string message;
    };
    // The rare piece gets the warning above the usual question, and the magic one just the
    // question. The third case repeats the magic piece within a preset, which leaves the first
    // question unchanged and adds a second.
    const Case cases[] = {
        {7400381, false, GetML("SYS_ITEMFIX_TOOLTIP04") + "\n" + plain},
        {7400382, false, plain},
        {7400382, true, plain},
    };
    Service.Answer("item/sell", R"({"Asset_0":1000})");
    for (const Case& c : cases) {
        // Requests add up over the cases, so the count before each sale is kept for the
        // comparison.
        const size_t sold = Service.Requests("item/sell").size();
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::ItemInventory().m_PresetList.clear();
        CPlayer::ItemInventory().CreateItems({Piece(1, c.item)});
        // The preset holds a list of eight unique IDs in which 1 is the piece for sale and the
        // zeros are empty places.
        if (c.inPreset)
            CPlayer::ItemInventory().InitPresetList(
                {{PRESET_TYPE::PT_NONE, 1, "1", std::vector<int64_t>{1, 0, 0, 0, 0, 0, 0, 0}, 0}}, {});
        const auto inventory = OpenInventory();
        Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
        inventory->OnClickItem(1);
        Play({"tap CUIInventory/ClearPanel/SellConfirm", "wait CUIMessageBox/Yes",
              "expect CUIMessageBox/Message \"" + c.message + "\"", "tap CUIMessageBox/Yes", "seconds 0.5"});
        // The second question puts the preset line above the usual one. It is answered with no, so
        // the sale must not be sent although the first question was answered with yes.
        if (c.inPreset)
            Play({"expect CUIMessageBox/Message \"" + GetML("SYS_PRESET_TOOLTIP_005") + "\n" + plain + "\"",
                  "tap CUIMessageBox/No", "gone CUIMessageBox"});
        EXPECT_EQ(Service.Requests("item/sell").size(), sold + (c.inPreset ? 0 : 1)) << c.item;
        Play({"seconds 2.5"});
        // The rewards appear in the cases that sold something, and they have to be closed before
        // the window can step back.
        if (Ui().IsOpen<CUIRewardPopup>()) Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
        inventory->OnTopMenuBackStep();
        Play({"seconds 0.5"});
    }
    // The preset still names unique ID 1, which other tests use for their own pieces.
    CPlayer::ItemInventory().m_PresetList.clear();
}

}  // namespace

// The tick follows the picks, and at the end of the sale the effect plays on the picked cells
// alone.
TEST_F(InventoryTest, ASecondTapTakesAPieceOutOfTheSaleAndTheSaleLightsOnlyTheChosenCells) {
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201), Piece(2, 10501)});
    const auto inventory = OpenInventory();
    const auto shown = [](std::string_view cell, std::string_view part) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIInventory/ItemGrid/Content/") + std::string(cell));
        return node && node->FindByName(part)->IsActiveInTree();
    };
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    // Three clicks on the same piece choose it, let it go and choose it again, so the loop ends
    // with the piece chosen, as the effect below needs.
    for (const bool chosen : {true, false, true}) {
        inventory->OnClickItem(2);
        Play({"seconds 0.2"});
        EXPECT_EQ(shown("Item10501", "m_CheckImage"), chosen);
    }
    EXPECT_FALSE(shown("Item10201", "m_CheckImage"));

    // Ends the sale by hand without rewards, so no popup gets in the way of watching the cells.
    inventory->SetSellReset({}, false);
    Play({"seconds 0.3"});
    EXPECT_TRUE(shown("Item10501", "SellEffect"));
    EXPECT_FALSE(shown("Item10501", "DissolveEffect"));
    EXPECT_FALSE(shown("Item10201", "SellEffect")) << "a piece left out of the sale plays nothing";
    // The effect switches itself off; after 1.8 seconds in all the cell has to be clear again, or
    // a reused cell would show it on another item.
    Play({"seconds 1.5"});
    EXPECT_FALSE(shown("Item10501", "SellEffect"));
}

// Another tab ends a sale: its panel closes and the list is back to plain choosing, with its buttons.
TEST_F(InventoryTest, AnotherTabClosesTheSalePanelAndEndsTheSale) {
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201)});
    const auto inventory = OpenInventory();
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    ASSERT_EQ(inventory->State(), CInventoryItem::INVENTORY_STATE::SELL);
    // The panel is waited out before the state is read, because the change of tab closes it over
    // some frames.
    Play({"tap CUIInventory/MainTabs/GemTab", "gone CUIInventory/ClearPanel", "seconds 0.3"});
    EXPECT_EQ(inventory->State(), CInventoryItem::INVENTORY_STATE::DEFAULT);
    // Coming back to the equipment must not take the ended sale up again.
    Play({"tap CUIInventory/MainTabs/EquipmentTab", "wait CUIInventory/SellButton"});
    EXPECT_EQ(inventory->State(), CInventoryItem::INVENTORY_STATE::DEFAULT);
}

// A piece locked on its card while it is chosen for sale leaves the sale, in the panel and on the grid; locked outside
// a sale, it stays as it was.
TEST_F(InventoryTest, APieceLockedWhileChosenForSaleLeavesTheSale) {
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201), Piece(2, 10501)});
    const auto inventory = OpenInventory();
    // Gives false both for a cell without a tick and for a missing cell. The check on the number
    // of entries at the end makes clear that the piece is still listed.
    const auto ticked = [] {
        const Handle<Node> cell = Node::FindAnywhere("CUIInventory/ItemGrid/Content/Item10501");
        return cell && cell->FindByName("m_CheckImage")->IsActiveInTree();
    };
    // The panel is hidden until the sale starts, so it is looked up with inactive nodes included.
    const auto clear = Node::FindAnywhere("CUIInventory/ClearPanel", true)->GetComponent<CUIItemClear>();
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    inventory->OnClickItem(2);
    Play({"seconds 0.2"});
    ASSERT_TRUE(ticked());
    ASSERT_TRUE(clear->IsSelected(2));

    // The lock is set on the item first and the window is told afterwards, as the handler reads
    // the item's state to decide whether the piece has to leave the sale.
    CPlayer::ItemInventory().GetItem(2)->IsLock = true;
    inventory->OnClickEquipLock(2);
    Play({"seconds 0.2"});
    // The tick on the grid and the selection in the panel are kept apart, so both are checked; if
    // just one were cleared, a locked piece could look unpicked and still be sold.
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(clear->IsSelected(2));
    EXPECT_EQ(inventory->Entries().size(), 2u) << "the piece stays listed";
}

// More pieces than slots: the count turns red; at the most slots that can be bought the expansion is refused.
TEST_F(InventoryTest, AnOverfullBagCountsInRedAndAFullyExtendedOneCannotGrow) {
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_INVENTORY_EQUIP, .SlotLevel = 0});
    const Shared<CSlotData> slots = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP);
    // One number sets both conditions: with two pieces in one slot the bag is overfull, and with
    // the current count equal to the maximum there is nothing left to buy.
    slots->CurrentSlotCount = slots->MaxSlotCount = 1;
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201), Piece(2, 10501)});
    OpenInventory();
    const auto count = Node::FindAnywhere("CUIInventory/ItemCount")->GetComponent<Text>();
    EXPECT_EQ(count->GetText(), "2/1");
    // Full red tells an overfull bag from a usual one, and the count itself is shown as it is, 2
    // of 1, without being cut to the limit.
    EXPECT_EQ(count->GetColor(), Color(1, 0, 0, 1));
    // The button stays in view, as the tab has slots, but it takes no tap.
    EXPECT_FALSE(Node::FindAnywhere("CUIInventory/ExpandButton")->GetComponent<CUIButton>()->IsInteractable());
}

// A line of what a sale yields shows the piece without a count, and its card without the buttons that would act on
// the piece.
TEST_F(InventoryTest, ALineOfTheSalesYieldShowsNoCountAndItsCardWithoutButtons) {
    CPlayer::ItemInventory().CreateItems({Piece(1, 10201)});
    const auto inventory = OpenInventory();
    Play({"tap CUIInventory/SellButton", "wait CUIInventory/ClearPanel/SellConfirm"});
    inventory->OnClickItem(1);
    Play({"seconds 0.3"});
    // The yield list must have at least one line, since the name of its first cell is used below
    // to open the card.
    const Handle<Node> yield = Node::FindAnywhere("CUIInventory/ClearPanel/ClearYield/Content");
    ASSERT_TRUE(yield && yield->ChildCount() > 0);
    const Handle<Node> count = Node::FindAnywhere("CUIInventory/ClearPanel/ClearYield/m_QuantityText");
    // A line without a count node and one with an empty count both pass, as the player sees no
    // number in either case.
    EXPECT_EQ(count ? count->GetComponent<Text>()->GetText() : std::string(), "") << "a piece for sale has no count";
    // The cell's name is read from the list and not written out, so the test does not depend on
    // how these cells are named.
    Play({"tap CUIInventory/ClearPanel/ClearYield/Content/" + yield->Children().front()->Name(),
          "wait CUIItemInfoPopup/ItemCard", "seconds 0.3"});
    // The piece is on its way out, so changing or taking it off from this card must be out of
    // reach; the check is on reaching the buttons and not on whether their nodes exist.
    EXPECT_FALSE(CanReach("CUIItemInfoPopup/ItemCard/ChangeButton"));
    EXPECT_FALSE(CanReach("CUIItemInfoPopup/ItemCard/ReleaseButton"));
}
