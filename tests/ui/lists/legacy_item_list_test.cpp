/*
 * Drives the older item list through its public calls and clicks, then reads its sorted UIDs, its
 * selection and the nodes its rows draw. The fixture empties the player's inventory, puts a list
 * under the UI root and keeps both the list and the scroll view that sits on the same node. A test
 * that needs real items puts them in the inventory first, then sets modes and filters, then fills
 * or sorts the list. Some tests instantiate a second list of another make, such as one with long
 * rows. Inventory and language are global state, so the test that switches the language puts it
 * back.
 */
#include "data/table_test.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/ui_root.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/item_scroll_view_item.h"
#include "ui/lists/item_scroll_view_legacy.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using Legacy = CUIItemScrollView_Legacy;
using Condition = CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION;

// The expected orders below rest on the type and grade these records have in the sample data, so a
// changed record there can move an item in several tests.
constexpr int NormalWeapon = 10201, RareWeapon = 10202, UniqueWeapon = 10203, RareHelmet = 10401;
constexpr int LevelNotes = 21001, Whetstone = 21101, RareSalt = 21106, UniqueIngot = 21107, UniqueCloth = 21127;

class LegacyItemList : public UITest {
protected:
    LegacyItemList() {
        // The inventory is reached statically, so items held by an earlier test would otherwise
        // turn up in the sorted lists.
        CPlayer::ItemInventory().RemoveAll();
        const Handle<Node> node =
            Instantiate("CUIItemScrollView_Legacy", CUIRoot::Instance()->RootRectTransform->GetNode());
        Step();
        m_List = node->GetComponent<Legacy>();
        m_View = node->GetComponent<CUIScrollView>();
    }

    /// The UID is also the order in which it came.
    static void Hold(int64_t uid, int itemID, WSItemData extra = {}) {
        // Overwrites both IDs in the caller's copy, so a test fills in just the fields it is
        // about, and a quantity left at zero becomes one.
        extra.ItemUID = uid;
        extra.ItemID = itemID;
        extra.Quantity = std::max(extra.Quantity, 1);
        CPlayer::ItemInventory().CreateItem(extra, false);
    }

    std::vector<size_t> RowSizes() const {
        std::vector<size_t> sizes;
        for (const auto& row : m_View->GetDatas()) {
            const auto data = row.As<CUIItemScrollViewData>();
            // A filler row may carry no UID list at all, which counts as zero the same as an empty
            // one.
            sizes.push_back(data->UIDs ? data->UIDs->size() : 0);
        }
        return sizes;
    }

    Handle<Legacy> m_List;
    Handle<CUIScrollView> m_View;
};

TEST_F(LegacyItemList, RowsAreCutFromTheListAndFilledOutWithEmptyOnes) {
    // Starts at a value no count can have, so a callback that is never called fails the check.
    int counted = -1;
    m_List->SetUpdateItemCountAction([&](int count) { counted = count; });
    // The second argument is the least number of rows: seven items at four a row need two, and
    // three empty ones make up five.
    m_List->SetData({1, 2, 3, 4, 5, 6, 7}, 5);
    EXPECT_THAT(RowSizes(), ElementsAre(4, 3, 0, 0, 0));
    EXPECT_EQ(counted, 7);
    m_List->SetData({1, 2, 3, 4, 5, 6, 7}, 1);
    EXPECT_THAT(RowSizes(), ElementsAre(4, 3));
    // The second row holds items 5, 6 and 7 in slots 0 to 2, so slot 3 is past the end and reads
    // as UID 0.
    EXPECT_EQ(m_View->GetDatas()[1].As<CUIItemScrollViewData>()->GetUID(3), 0);
    // UID 8 was never put in the list, and the lookup gives a null handle rather than some other
    // row.
    EXPECT_FALSE(m_List->GetScrollViewItem(8));
}

// A list made to choose its first item does so at every fill, and an empty fill chooses none and clears the marks.
TEST_F(LegacyItemList, AListThatPicksItsFirstItemPicksNoneWhenEmpty) {
    for (int64_t uid = 1; uid <= 3; ++uid) Hold(uid, NormalWeapon);
    const Handle<Node> node = Instantiate("TrialPickingItemList", CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    const Handle<Legacy> list = node->GetComponent<Legacy>();
    std::vector<int64_t> chosen;
    list->RegisterSelectItemEvent([&](int64_t uid) { chosen.push_back(uid); });
    // The list keeps the order it is given, so the first item is 2 and not the lowest UID.
    list->SetData({2, 3, 1}, 0);
    EXPECT_EQ(list->SelectedUID, 2);
    const Handle<Node> row = node->GetComponent<CUIScrollView>()->GetScrollItems().at(0)->GetNode();
    const Handle<Node> mark = row->FindByName(row->Name() + "Button0")->FindByName("m_SelectSlotObj");
    EXPECT_TRUE(mark->IsActive());
    // Asking for two rows keeps empty rows in the view, so the mark found above can still be
    // looked at after the items are gone.
    list->SetData({}, 2);
    // The empty fill also calls the listener, with UID 0 for no choice.
    EXPECT_THAT(chosen, ElementsAre(2, 0));
    EXPECT_EQ(list->SelectedUID, 0);
    EXPECT_FALSE(mark->IsActive());
    node->DestroyNow();
}

TEST_F(LegacyItemList, SeveralAreChosenUpToTheLimitAndLockedOnesAreRefused) {
    for (int64_t uid = 1; uid <= 6; ++uid) Hold(uid, NormalWeapon, {.IsLock = uid == 6});
    // The list writes its choices into this very set, so the test reads them here without asking
    // the list.
    const auto owned = MakeShared<Legacy::UIDSet>();
    int calls = 0;
    m_List->RegisterMultiSelectItemEvent([&](const Shared<Legacy::UIDSet>&) { ++calls; });
    m_List->SetMultiSelect(true);
    m_List->SetSelectedUIDList(owned);
    m_List->SelectLimitCount = 4;
    m_List->IsLockCheck = true;
    m_List->SetData({1, 2, 3, 4, 5, 6}, 0);

    // Four cells make a row, so cell 3 is row 0, column 3. The first four clicks fill the limit,
    // the next takes cell 0 out again and the last puts it back, which makes six calls.
    for (int cell : {0, 1, 2, 3, 0, 0}) m_List->OnClickItem(cell / 4, cell % 4);
    // UID 5 would be the fifth choice, so it is refused. The callback still runs, as the seventh
    // call, and the current UID falls back to 0.
    m_List->OnClickItem(1, 0);
    EXPECT_EQ(owned->size(), 4u);
    EXPECT_EQ(m_List->MultiCurSelectUID, 0);
    EXPECT_EQ(calls, 7);

    // The locked one shows a message and changes nothing, not even the count of calls.
    m_List->OnClickItem(1, 1);
    Play({"expect CUIMessageBox \"" + GetML("SYS_ITEMLOCK_ERROR_02") + "\""});
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(owned->size(), 4u);

    // Leaving the mode empties the shared set itself, so the caller loses the choices too.
    m_List->SetMultiSelect(false);
    EXPECT_TRUE(owned->empty());
}

TEST_F(LegacyItemList, TheRowsDrawTheSelectionAndHideWhatIsNotHeld) {
    Hold(1, RareWeapon);
    Hold(2, NormalWeapon);
    m_List->RegisterSelectItemEvent([](int64_t) {});
    // UID 99 is in the list but not in the inventory, which is what leaves its cell without a
    // thumbnail.
    m_List->SetData({1, 2, 99}, 2);
    m_List->OnClickItem(0, 1);
    EXPECT_EQ(m_List->SelectedUID, 2);
    const Handle<Node> row = m_View->GetScrollItems().at(0)->GetNode();
    // The rows name their cells after themselves, for the tutorials.
    const auto cell = [&](int n) { return row->FindByName(row->Name() + "Button" + std::to_string(n)); };
    EXPECT_TRUE(cell(1)->FindByName("m_SelectSlotObj")->IsActive());
    EXPECT_FALSE(cell(0)->FindByName("m_SelectSlotObj")->IsActive());
    // The thumbnail is searched for with the flag set because its node is expected to be inactive.
    EXPECT_FALSE(cell(2)->GetComponentInChildren<CUIItemThumbnail>(true)->GetNode()->IsActive());
    EXPECT_EQ(m_List->GetScrollViewItem(2)->GetNode(), row);
}

TEST_F(LegacyItemList, ALockedItemIsRememberedButNotMarkedUnderTheLockCheck) {
    Hold(1, RareWeapon);
    Hold(2, NormalWeapon, {.IsLock = true});
    m_List->RegisterSelectItemEvent([](int64_t) {});
    m_List->SetData({1, 2}, 1);
    m_List->SetSelectedItem(1);
    // The check goes on after item 1 has been chosen and marked, so there is an older mark that
    // must survive.
    m_List->IsLockCheck = true;
    m_List->UpdateSelectItemSlots(2);
    // The UID moves on to the locked item while the mark stays on cell 0, so the remembered choice
    // and the drawn one differ here.
    EXPECT_EQ(m_List->SelectedUID, 2);
    const Handle<Node> row = m_View->GetScrollItems().at(0)->GetNode();
    EXPECT_TRUE(row->FindByName(row->Name() + "Button0")->FindByName("m_SelectSlotObj")->IsActive());

    // The other way of selecting must end the same: UID 2 remembered, cell 0 still marked.
    m_List->SetSelectedItem(2);
    EXPECT_EQ(m_List->SelectedUID, 2);
    EXPECT_TRUE(row->FindByName(row->Name() + "Button0")->FindByName("m_SelectSlotObj")->IsActive());
}

TEST_F(LegacyItemList, AHoldIsToldAndTheReleaseIsNoTap) {
    Hold(1, RareWeapon);
    std::vector<int64_t> taps, holds;
    m_List->RegisterSelectItemEvent([&](int64_t uid) { taps.push_back(uid); });
    m_List->RegisterWhilePreesItemEvent([&](int64_t uid) { holds.push_back(uid); });
    m_List->SetData({1}, 4);
    const std::string cell = m_View->GetScrollItems().at(0)->GetNode()->Name() + "Button0";
    // The extra half second after the release gives a late tap time to arrive before the lists are
    // checked.
    Play({"press " + cell + " 1.2", "seconds 0.5"});
    EXPECT_FALSE(holds.empty());
    EXPECT_TRUE(taps.empty());
    // A short tap on the same cell is told once, so the earlier hold leaves nothing behind that
    // would swallow it.
    Play({"tap " + cell});
    EXPECT_THAT(taps, ElementsAre(1));
}

TEST_F(LegacyItemList, EquipmentComesWornFirstThenByTheSortKeys) {
    Hold(1, RareWeapon);
    Hold(2, UniqueWeapon);
    // Being worn is read from the item's own character UID; no character 77 is created here.
    Hold(3, NormalWeapon, {.CharUID = 77});
    // Same record as item 1, so the break limit alone puts it ahead.
    Hold(4, RareWeapon, {.Exp = 0, .BreakLimitLevel = 2});
    Hold(5, NormalWeapon);
    // Not equipment, so it must be missing from both orders below.
    Hold(6, LevelNotes);
    m_List->IsSortDescending = true;
    m_List->SetSortType(Legacy::UI_ITEM_SORT::STAR, 0);
    // Stars, then grade, then the enchant level, then the break limit, then the later first.
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(3, 2, 4, 1, 5));
    m_List->SetOrder(false);
    // Ascending order turns the whole list round, so the worn piece goes from first to last and
    // the earlier of two equals comes ahead.
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(5, 1, 4, 2, 3));
}

TEST_F(LegacyItemList, TheModesPickTheirItems) {
    Hold(1, LevelNotes, {.Quantity = 5});
    Hold(2, Whetstone);
    Hold(3, RareSalt);
    Hold(4, NormalWeapon);
    m_List->SetDataMaterialType(ITEM_TYPE::IT_MATERIAL, Legacy::UI_MATERIAL_FILTER::GROWTH, 0);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(1));
    // ALL still means materials alone: the weapon, UID 4, stays out.
    m_List->SetDataMaterialType(ITEM_TYPE::IT_MATERIAL, Legacy::UI_MATERIAL_FILTER::ALL, 0);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(1, 2, 3));

    // Several at a time with neither selling nor dissolving asked for lists nothing.
    m_List->SetMultiSelect(true);
    m_List->SetDataType(ITEM_TYPE::IT_EQUIP, ITEM_SUB_TYPE::ITS_NONE, 0);
    EXPECT_TRUE(m_List->SortedUIDList.empty());

    // No item has UID 99, so there is no target to leave out. The whetstone and the weapon
    // qualify, the notes and the salt do not.
    m_List->SortEnchantMaterialList(99, 0);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(2, 4));

    EXPECT_FALSE(
        Legacy::IsMaterialFilter(ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_3, Legacy::UI_MATERIAL_FILTER::MAKE));
    // These four filter orders all turn into the enhance sort in the older list.
    for (const auto order : {CUIEnums::FILTER_SORT_ORDER::BATTLEPOWER, CUIEnums::FILTER_SORT_ORDER::LEVEL,
                             CUIEnums::FILTER_SORT_ORDER::LIKEABILITY, CUIEnums::FILTER_SORT_ORDER::PHASE})
        EXPECT_EQ(Legacy::ChangeFilter(order), Legacy::UI_ITEM_SORT::ENHANCE);
}

TEST_F(LegacyItemList, TheEquipmentChangeListShowsWhatTheFilterPassesLessWhatTheWearerHas) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 77, .ID = 2000001, .Level = 10});
    Hold(1, RareWeapon, {.CharUID = 77});  // the one to change
    Hold(2, NormalWeapon);
    Hold(3, UniqueWeapon);
    Hold(4, RareHelmet);
    Hold(5, NormalWeapon, {.CharUID = 78});
    const auto filter = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::EQUIP_WEAPON);

    // The filter's own order, stars first; the older key only names the list's sort.
    m_List->SetDataEquipment(*CPlayer::ItemInventory().GetItem(1), filter);
    // UID 1 is what the wearer has on and 4 is a helmet, so both are missing, while 5 stays
    // although character 78 wears it.
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(3, 2, 5));
    EXPECT_EQ(m_List->SelectedUID, 1);
    EXPECT_EQ(m_List->SelectedCharacterUID, 77);
    EXPECT_EQ(m_List->CurrentSortType, Legacy::UI_ITEM_SORT::ENHANCE);

    filter->m_ItemGradeSelectSet = {CUIEnums::UI_FILTER_ITEM_GRADE::NORMAL, CUIEnums::UI_FILTER_ITEM_GRADE::UNIQUE};
    filter->m_SortOrder.second = false;
    m_List->SetDataEquipment(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, filter, 1, 77);
    // The unique weapon goes last when the order is turned, but 2 and 5 are the same record and
    // keep their places, unlike in the sort by key.
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(2, 5, 3));

    // Without a wearer nothing is taken away; without a filter nothing is listed.
    filter->m_ItemGradeSelectSet = {CUIEnums::UI_FILTER_ITEM_GRADE::ALL};
    // With no sub type given the helmet is listed as well, although the filter was made for
    // weapons. The order is still ascending.
    m_List->SetDataEquipment(ITEM_SUB_TYPE::ITS_NONE, filter, 0, 0);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(2, 5, 4, 1, 3));
    m_List->SetDataEquipment(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, nullptr, 1, 77);
    EXPECT_TRUE(m_List->SortedUIDList.empty());
}

TEST_F(LegacyItemList, FilteredEnchantMaterialsFollowTheOlderFilter) {
    using Order = CUIEnums::FILTER_SORT_ORDER;
    Hold(1, RareWeapon);  // the one to enchant
    Hold(2, NormalWeapon);
    // Differs from item 2 in the lock alone, so their places show how the lock breaks a tie.
    Hold(3, NormalWeapon, {.IsLock = true});
    Hold(4, UniqueWeapon);
    Hold(5, RareHelmet);
    Hold(6, Whetstone);
    const auto filter = MakeShared<CFilterResult>(CUIEnums::FILTER_POPUP_TYPE::ITEM);

    // The materials first; then stars, grade, level and acquisition, the locked ahead of their equals.
    m_List->SortEnchantMaterialList(1, 0, filter);
    // The filter starts on STAR, which is already among the usual keys and so appears once.
    EXPECT_THAT(m_List->m_SortList, ElementsAre(Order::STAR, Order::GRADE, Order::LEVEL, Order::GET));
    // The whetstone leads, the target 1 is left out, and the locked 3 stands ahead of its equal 2.
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(6, 4, 5, 3, 2));

    filter->SortOrder.second = false;
    m_List->SortEnchantMaterialList(1, 0, filter);
    // Turning the order round leaves the material in front and reverses just the equipment, the
    // locked 3 now coming after 2.
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(6, 2, 3, 5, 4));

    // Item 4 passes by grade but is stopped by the stars, and the whetstone is not subject to
    // either set.
    filter->HashGrade = {ITEM_GRADE::IG_NORMAL, ITEM_GRADE::IG_UNIQUE};
    filter->HashStar = {1};
    m_List->SortEnchantMaterialList(1, 0, filter);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(6, 2, 3));

    // A key outside the usual four is put in front of them, which makes five; the others go on
    // breaking ties.
    filter->SortOrder = {Order::BATTLEPOWER, true};
    m_List->SortEnchantMaterialList(1, 0, filter);
    EXPECT_THAT(m_List->m_SortList,
                ElementsAre(Order::BATTLEPOWER, Order::STAR, Order::GRADE, Order::LEVEL, Order::GET));
}

// Each piece of the sample game is a break-limit family of its own: its spares are pieces of the same record.
TEST_F(LegacyItemList, BreakLimitMaterialsFitTheGradeAndThePieceAndLockedOnesComeLast) {
    Hold(1, UniqueWeapon);  // the target
    Hold(2, UniqueWeapon, {.IsLock = true});
    Hold(3, UniqueWeapon, {.CharUID = 77});
    Hold(4, RareSalt);
    Hold(5, UniqueIngot);
    Hold(6, UniqueCloth);
    Hold(7, RareHelmet);
    Hold(8, RareWeapon);
    // Of the materials, 4 has the wrong grade, and 6 is unique like the target yet still does not
    // fit, so grade alone is not enough. The locked spare 2 is listed, but after the ingot.
    m_List->SortBreakLimitMaterialList(1, UniqueWeapon, 0);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(5, 2)) << "another family's piece and a worn spare are left out";

    // No second helmet is held, and the rare weapon 8 is no spare for it, so the salt is the sole
    // entry.
    m_List->SortBreakLimitMaterialList(7, RareHelmet, 0);
    EXPECT_THAT(m_List->SortedUIDList, ElementsAre(4));
}

TEST_F(LegacyItemList, ALongRowTellsWhetherTheItemCanBePutOn) {
    Hold(1, RareWeapon);
    Hold(2, LevelNotes);
    const CItemInventory& inventory = CPlayer::ItemInventory();
    // A null character means no hero is chosen, so nothing but the item's own kind is checked.
    EXPECT_EQ(CUIItemScrollViewLongItem::GetEquipContditionCheck(*inventory.GetItem(1), nullptr), Condition::SUCCESS);
    EXPECT_EQ(CUIItemScrollViewLongItem::GetEquipContditionCheck(*inventory.GetItem(2), nullptr),
              Condition::NOT_EQUIP_ITEM);
    EXPECT_EQ(CUIItemScrollViewLongItem::GetEquipConditionText(Condition::NOT_EQUIP_TRUST), "Trust too low");
    EXPECT_EQ(CUIItemScrollViewLongItem::GetEquipConditionText(Condition::SUCCESS), "Can equip");
}

TEST_F(LegacyItemList, ALongRowTellsTheFirstLimitThatKeepsTheCharacterFromTheItem) {
    // The rows give several limits at once to pin down the order of the checks: 990002 names
    // another hero, a class and a level, and the hero is what gets reported.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="990001"/> <Row ID="990002" CharacterLimit="2000002" ClassLimit="CCT_PRIEST" LevelLimit="90"/>
        <Row ID="990003" ClassLimit="CCT_PRIEST" LevelLimit="90"/> <Row ID="990004" LevelLimit="90" TrustLevelLimit="3"/>
        <Row ID="990005" ClassLimit="CCT_ATTACKER" LevelLimit="10" TrustLevelLimit="3"/>)");
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 77, .ID = 2000001, .Level = 10});
    const Shared<CCharacterData> attacker = CPlayer::CharacterInventory().GetCharacter(77);
    // Stops here on a null character, since the check accepts null and would then answer a
    // different question.
    ASSERT_TRUE(attacker);
    for (const auto& [id, expected] : {std::pair{990001, Condition::SUCCESS},
                                       {990002, Condition::NOT_EQUIP_HERO},
                                       {990003, Condition::NOT_EQUIP_CLASS},
                                       {990004, Condition::NOT_EQUIP_LEVEL},
                                       {990005, Condition::NOT_EQUIP_TRUST}}) {
        // The record ID doubles as the UID, so the same number finds the item again.
        Hold(id, id);
        EXPECT_EQ(CUIItemScrollViewLongItem::GetEquipContditionCheck(*CPlayer::ItemInventory().GetItem(id), attacker),
                  expected)
            << id;
    }
}

// Worn by anyone, the item reads as another hero's, while the detail still tells why the chosen hero could not wear it;
// with no hero chosen, equipment is ready.
TEST_F(LegacyItemList, ALongRowSaysWornBeforeReadyAndStillGivesTheReason) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="990004" LevelLimit="90"/> <Row ID="990001"/>)");
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 77, .ID = 2000001, .Level = 10});
    Hold(1, 990004, {.CharUID = 78});
    Hold(2, 990001);
    const Handle<Node> longList = Instantiate("TrialLongItemList", CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    const auto row = longList->GetComponent<CUIScrollView>()->GetScrollItems().at(0).As<CUIItemScrollViewLongItem>();
    // Reads the texts afresh at each call, so the same helper serves both fills of the row.
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const Handle<Text>& text : row->GetComponentsInChildren<Text>()) shown.push_back(text->GetText());
        return shown;
    };
    const auto has = [](const std::vector<std::string>& shown, const std::string& text) {
        return std::ranges::find(shown, text) != shown.end();
    };

    // Both texts must be present together: worn by 78, and out of reach for 77, who is level 10
    // against a limit of 90.
    row->SetData(CPlayer::ItemInventory().GetItem(1), 77);
    EXPECT_TRUE(has(texts(), GetML("SYS_EQUIP_OTHER_HERO")));
    EXPECT_TRUE(has(texts(), CUIItemScrollViewLongItem::GetEquipConditionText(Condition::NOT_EQUIP_LEVEL)));
    // The same row is filled again with no hero, UID 0, so the status from the first fill has to
    // be replaced.
    row->SetData(CPlayer::ItemInventory().GetItem(2), 0);
    EXPECT_TRUE(has(texts(), GetML("SYS_EQUIP_READY")));
}

TEST_F(LegacyItemList, ALongPressOnALongRowShowsTheItemWithoutItsButtons) {
    Hold(1, RareWeapon);
    const Handle<Node> longList = Instantiate("TrialLongItemList", CUIRoot::Instance()->RootRectTransform->GetNode());
    Step();
    longList->GetComponent<Legacy>()->SetData({1}, 0);
    const auto row = longList->GetComponent<CUIScrollView>()->GetScrollItems().at(0).As<CUIItemScrollViewLongItem>();
    // Calls the handler directly, so this covers what a long press does and not how long it takes.
    row->OnLongClick();
    Step();
    // The next line looks inside the popup, so the test must stop if none is open.
    ASSERT_TRUE(Ui().IsOpen<CUIItemInfoPopup>());
    EXPECT_FALSE(Ui().GetUI<CUIItemInfoPopup>()->GetNode()->FindByName("ItemButtons")->IsActive());
}

// With TELVARAN_SHOTS set, leaves both kinds of rows, filled, in each of three languages to look at.
TEST_F(LegacyItemList, SheetsOfRowsInThreeLanguages) {
    Hold(1, UniqueWeapon, {.Exp = 0, .BreakLimitLevel = 1, .OptionList = {3}});
    Hold(2, RareHelmet, {.CharUID = 77, .OptionList = {5, 4}});
    Hold(3, RareWeapon, {.IsLock = true, .OptionList = {2}});
    Hold(4, LevelNotes, {.Quantity = 1200});
    Hold(5, NormalWeapon, {.OptionList = {1}});
    // The two lists are moved 300 to either side so that both fit in one picture.
    m_List->GetNode()->GetRect()->SetAnchoredPosition({-300, 0});
    m_List->RegisterSelectItemEvent([](int64_t) {});
    m_List->SetData({1, 2, 3, 4, 5}, 4);
    m_List->SetSelectedItem(2);

    const Handle<Node> longList = Instantiate("TrialLongItemList", CUIRoot::Instance()->RootRectTransform->GetNode());
    longList->GetRect()->SetAnchoredPosition({300, 0});
    Step();
    const Handle<Legacy> longRows = longList->GetComponent<Legacy>();
    // The notes, UID 4, are left out, so the long rows show equipment alone.
    longRows->SetData({1, 2, 3, 5}, 0);
    // A long row holds one item, so index 1 is the helmet worn by character 77.
    const Handle<Node> worn = longList->GetComponent<CUIScrollView>()->GetScrollItems().at(1)->GetNode();
    EXPECT_EQ(worn->FindByName("m_EquipConditionText")->GetComponent<Text>()->GetText(), "Worn by another hero");
    EXPECT_TRUE(worn->FindByName("m_Main2Text")->IsActive());

    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot legacy_item_list_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot legacy_item_list_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot legacy_item_list_fr.png"}}) {
        COption::SetLanguageType(language);
        Ui().ChangeLanguageText();
        // Changing the language and the interface texts is followed by a redraw of the long rows
        // and two steps, so the picture is taken after the rows were filled again.
        longRows->UpdateScrollUI();
        Step(2);
        Play({shot});
    }
    // The language is global, and other tests compare English texts.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    m_List->Release();
    longRows->Release();
}

}  // namespace
