/*
 * Checks a small growing array by itself, then the reward list and the display item list that show
 * items in cells. The array tests need no UI. The list tests build templates on a sheet of their
 * own, fill them with SetData, step a frame and inspect the slots below that sheet. Display items
 * are shared objects which the list recognises by identity, so the fixture keeps the very entries
 * it handed over and uses them again to select or press.
 */
#include "engine/template/template.h"
#include "foundation/language.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_root.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/lists/small_list.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using enum UI_REWARD_ITEM_TYPE;
using testing::ElementsAre;

constexpr int Material = 21001;
constexpr int OtherMaterial = 21002;
constexpr int Weapon = 10203;

// Everything a test builds hangs below m_Sheet, so searching it for slots finds only that test's
// own and their number can be compared exactly.
class ItemLists : public UITest {
protected:
    ItemLists() {
        m_Sheet = Node::Create("Sheet", CUIRoot::Instance()->RootRectTransform->GetNode());
        m_Sheet->AttachRect(m_Sheet->AddComponent<RectTransform>());
    }

    template <class T>
    Handle<T> NewList(std::string_view name, Vec2 place = {0, 0}) {
        const Handle<Node> node = Instantiate(name, m_Sheet);
        node->GetRect()->SetAnchoredPosition(place);
        Step();
        // Looks only at the root node of the template, so the name must be that of a template
        // whose outermost element carries the component.
        return node->GetComponent<T>();
    }

    // Switches the language while the list is standing, so the shots also show whether live cells
    // follow the change. English is set again at the end because the setting is global.
    void ShootInThreeLanguages(std::string_view name) {
        for (const auto [language, suffix] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "en"},
                                              {COption::LANGUAGE_TYPE::KOREAN, "ko"},
                                              {COption::LANGUAGE_TYPE::FRENCH, "fr"}}) {
            COption::SetLanguageType(language);
            Ui().ChangeLanguageText();
            Step(2);
            const std::string shot = "shot " + std::string(name) + "_" + suffix + ".png";
            Play({shot});
        }
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    }

    Handle<Node> m_Sheet;
};

// --- The small list

TEST(SmallList, GrowsBySixtyFourAndDoublingAndKeepsItsStorageThroughClear) {
    // Reading or removing from an empty list gives the default value instead of failing, and none
    // of it allocates storage.
    CUISmallList<int> list;
    EXPECT_EQ(int(list.m_Data.size()), 0);
    EXPECT_EQ(list.First(), 0);
    EXPECT_EQ(list.Last(), 0);
    EXPECT_EQ(list.RemoveEnd(), 0);
    EXPECT_EQ(list.RemoveStart(), 0);
    EXPECT_EQ(list.Remove(3), 0);
    EXPECT_FALSE(list.Contains(0));
    EXPECT_EQ(int(list.m_Data.size()), 0);

    // m_Data.size() is the capacity and m_nCount the length. The list keeps growing from pair to
    // pair: the 1st element brings 64 places, the 65th doubles them to 128 and the 129th to 256.
    for (const auto [count, capacity] : {std::pair{1, 64}, {64, 64}, {65, 128}, {128, 128}, {129, 256}}) {
        while (list.m_nCount < count) list.Add(list.m_nCount);
        EXPECT_EQ(int(list.m_Data.size()), capacity) << count;
    }
    EXPECT_EQ(list[100], 100);

    // Clear sets the count back but keeps the storage, so 256 new elements fit without a move and
    // the address of the first stays the same.
    const int* storage = &list[0];
    list.Clear();
    EXPECT_EQ(list.m_nCount, 0);
    for (int i = 0; i < 256; ++i) list.Add(-i);
    EXPECT_EQ(&list[0], storage);
    EXPECT_EQ(int(list.m_Data.size()), 256);
    // Count and capacity are both 256 at this point, so index 256 lies past either.
    EXPECT_THROW(list[256], std::out_of_range);
}

TEST(SmallList, InsertsAndRemovesInPlace) {
    const auto contents = [](const CUISmallList<int>& list) {
        std::vector<int> items;
        for (int i = 0; i < list.m_nCount; ++i) items.push_back(list[i]);
        return items;
    };
    CUISmallList<int> list;
    for (int i : {1, 2, 3}) list.Add(i);
    list.AddStart(9);
    EXPECT_THAT(contents(list), ElementsAre(9, 1, 2, 3));
    // The item comes first and the index second. Index 4 equals the count, so this insertion
    // appends.
    list.Insert(8, 4);
    EXPECT_THAT(contents(list), ElementsAre(9, 1, 2, 3, 8));

    EXPECT_EQ(list.RemoveAt(1), 1);
    EXPECT_EQ(list.RemoveEnd(), 8);
    EXPECT_EQ(list.RemoveStart(), 9);
    EXPECT_THAT(contents(list), ElementsAre(2, 3));
    // The slots that the removed elements left hold the default again.
    EXPECT_THAT(std::vector(list.m_Data.begin() + 2, list.m_Data.begin() + 5), ElementsAre(0, 0, 0));
    EXPECT_EQ(list.First(), 2);
    EXPECT_EQ(list.Last(), 3);

    CUISmallList<int> repeats;
    for (int i : {5, 7, 5}) repeats.Add(i);
    // Only the first match goes: 5, 7, 5 becomes 7, 5.
    EXPECT_EQ(repeats.Remove(5), 5);
    EXPECT_THAT(contents(repeats), ElementsAre(7, 5));
    // A miss returns the default, 0, which looks the same as having removed a 0. The unchanged
    // count tells them apart.
    EXPECT_EQ(repeats.Remove(4), 0);
    EXPECT_EQ(repeats.m_nCount, 2);
}

// Plain == would never find NaN, and comparing bits would tell -0.0 from 0.0. The list has to
// treat both pairs as equal.
TEST(SmallList, FloatsFindNaNAndNegativeZero) {
    CUISmallList<float> list;
    list.Add(0.0f);
    list.Add(NAN);
    EXPECT_TRUE(list.Contains(-0.0f));
    EXPECT_TRUE(std::isnan(list.Remove(NAN)));
    EXPECT_EQ(list.m_nCount, 1);
}

// Both nodes have the same name, so a comparison by name would remove the first one. They have no
// parent, and the test destroys them itself.
TEST(SmallList, NodesAreFoundByIdentity) {
    CUISmallList<Handle<Node>> list;
    const Handle<Node> first = Node::Create("Same"), second = Node::Create("Same");
    list.Add(first);
    list.Add(second);
    EXPECT_EQ(list.Remove(second), second);
    EXPECT_EQ(list.m_nCount, 1);
    EXPECT_EQ(list[0], first);
    first->DestroyNow();
    second->DestroyNow();
}

// --- The reward list

TEST_F(ItemLists, ARewardListDrawsEachSlotAndLeavesFillersEmpty) {
    const auto list = NewList<CUIRewardScrollView>("CUIRewardScrollView");
    const auto slotData = [](UI_REWARD_ITEM_TYPE type, int itemID, int64_t count, bool first) {
        const auto data = MakeShared<CUIRewardItemSlotData>();
        data->ItemType = type;
        data->ItemId = itemID;
        data->Count = count;
        data->IsFirst = first;
        return data;
    };
    list->SetData(RewardSlotList{slotData(UIT_CREDIT, 0, 1500, false), slotData(UIT_ITEM, Material, 12, true)}, true);
    Step();
    const auto slots = m_Sheet->GetComponentsInChildren<CUIItemThumbnailSlot>(false);
    // The data holds more than two entries, as checked below, because fillers complete the view.
    // Only real entries get an active slot.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->ItemType, UIT_CREDIT);
    EXPECT_EQ(slots[0]->ItemCount, 1500);
    EXPECT_EQ(slots[1]->ItemTempleteID, Material);
    EXPECT_GT(list->CellData()->size(), 2u);
    ShootInThreeLanguages("reward_list");
    list->Release();
}

// --- The display item list

class DisplayItems : public ItemLists {
protected:
    // The credit count of 4,000,000,000 does not fit in 32 signed bits, so it also checks that
    // counts stay 64 bits wide on their way to the slot.
    DisplayItems() {
        m_List = NewList<CUIDisplayItemScrollView>("CUIDisplayItemScrollView");
        m_Items = {CUIDisplayItem::OfType(UIT_ITEM, Material, 12), CUIDisplayItem::OfType(UIT_ITEM, OtherMaterial, 3),
                   CUIDisplayItem::OfType(UIT_CREDIT, 0, 4'000'000'000), CUIDisplayItem::OfType(UIT_ITEM, Weapon, 1)};
        m_List->SetData(m_Items);
        Step();
    }

    std::vector<int> Selected() const { return {m_List->SelectedIndices().begin(), m_List->SelectedIndices().end()}; }

    Handle<CUIDisplayItemScrollView> m_List;
    DisplayItemList m_Items;
};

// In single mode a pick replaces the last one, and picking it again keeps it. In multi mode a pick
// toggles: 0, 1, 0 leaves only 1.
TEST_F(DisplayItems, OneSelectionMovesAndSeveralToggle) {
    m_List->SelectItem(m_Items[0]);
    m_List->SelectItem(m_Items[1]);
    m_List->SelectItem(m_Items[1]);
    EXPECT_THAT(Selected(), ElementsAre(1));

    m_List->MultiSelect = true;
    m_List->ClearSelectItems();
    for (int i : {0, 1, 0}) m_List->SelectItem(m_Items[i]);
    EXPECT_THAT(Selected(), ElementsAre(1));
    // The current index follows the last pick even when that pick removed the entry from the
    // selection.
    EXPECT_EQ(m_List->GetCurrentSelectIndex(), 0);

    // An equal entry that is not the same one is not in the list.
    m_List->SelectItem(CUIDisplayItem::OfType(UIT_ITEM, Material, 12));
    // Entries are looked up by identity, so the new object has no index and is recorded as -1.
    EXPECT_THAT(Selected(), ElementsAre(-1, 1));
}

TEST_F(DisplayItems, ASetReplacesTheSelectionOnlyInAListOfSeveral) {
    m_List->SelectItem(m_Items[3]);
    m_List->SelectItems({m_Items[2], m_Items[0]});
    EXPECT_THAT(Selected(), ElementsAre(3));

    m_List->MultiSelect = true;
    // A set does not toggle: the entry named twice is selected once. Without MultiSelect the call
    // above changed nothing.
    m_List->SelectItems({m_Items[2], m_Items[0], m_Items[2]});
    EXPECT_THAT(Selected(), ElementsAre(0, 2));
    EXPECT_EQ(m_List->GetCurrentSelectIndex(), 0);
    // An empty set clears the selection here, whereas the character list keeps its selection when
    // given an empty sequence.
    m_List->SelectItems({});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(m_List->GetCurrentSelectIndex(), -1);
}

TEST_F(DisplayItems, ASelectedCellIsDimmedCheckedAndFramed) {
    m_List->MultiSelect = true;
    // An entry can ask for dimming by itself. It is then dimmed without the check mark, which
    // belongs to selection alone. The flag takes effect with the SetData that follows.
    m_Items[1]->m_bDim = true;
    m_List->SetData(m_Items);
    m_List->SelectItem(m_Items[0]);
    const auto slots = m_Sheet->GetComponentsInChildren<CUIItemThumbnailSlot>(false);
    ASSERT_EQ(slots.size(), 4u);
    const auto dimmed = [&](int i) { return slots[i]->GetNode()->FindByName("m_DimObject")->IsActiveInTree(); };
    const auto checked = [&](int i) { return slots[i]->GetNode()->FindByName("m_CheckImage")->IsActive(); };
    EXPECT_TRUE(dimmed(0));
    EXPECT_TRUE(checked(0));
    EXPECT_TRUE(dimmed(1));
    EXPECT_FALSE(checked(1));
    EXPECT_FALSE(dimmed(2) || checked(2));
    EXPECT_EQ(slots[2]->ItemCount, 4'000'000'000);

    m_List->SelectItem(m_Items[2]);
    ShootInThreeLanguages("display_item_list");
    m_List->Release();
    EXPECT_TRUE(Selected().empty());
}

// A costume is one of a kind: its cell shows no count. Every other entry shows its count, a single one too, but an
// entry that hides its count and carries none (a piece for sale) shows no 0. A press from outside taps only the slot
// that shows the entry.
TEST_F(DisplayItems, ACostumeShowsNoCountAndAPressFromOutsideTapsItsOwnCell) {
    m_Items.push_back(CUIDisplayItem::OfType(UIT_COSTUME, 7200101, 1));
    m_Items.push_back(CUIDisplayItem::OfType(UIT_ITEM, OtherMaterial, 1));
    m_Items.push_back(CUIDisplayItem::OfType(UIT_ITEM, OtherMaterial, 0));
    m_List->SetData(m_Items);
    Step();
    const auto slots = m_Sheet->GetComponentsInChildren<CUIItemThumbnailSlot>(false);
    ASSERT_EQ(slots.size(), 7u);
    // Answers "none" for a hidden text, so that it cannot be mistaken for a visible but empty one.
    const auto count = [&](int i) {
        const Handle<Node> text = slots[i]->GetNode()->FindByName("m_QuantityText");
        return text->IsActiveInTree() ? text->GetComponent<Text>()->GetText() : std::string("none");
    };
    EXPECT_EQ(count(4), "none") << "a costume";
    EXPECT_EQ(count(1), "3");
    EXPECT_EQ(count(5), "1") << "a single one";
    EXPECT_EQ(count(6), "none") << "a hidden count of nothing";

    // Equal in type, id and count to the first entry but a different object, so no cell answers.
    m_List->LongPressItem(CUIDisplayItem::OfType(UIT_ITEM, Material, 12));
    Step();
    EXPECT_FALSE(Ui().IsOpen<CUIItemInfoPopup>()) << "an entry that is not in the list";
    m_List->LongPressItem(m_Items[4]);
    Play({"wait CUIItemInfoPopup"});
}

// A cell with a place for a thumbnail draws its entry in one taken from the pool, keeps that one through changes of
// entry, and hides the place for an entry that has nothing to draw.
TEST_F(DisplayItems, ACellWithAThumbnailPlaceDrawsInAPooledThumbnailAndHidesItForNothing) {
    // Giving the cell an m_ThumbnailParentTransform is what makes it take a thumbnail from the
    // pool instead of drawing in a slot of its own.
    const Handle<Node> node = Template("Thumbnails.xml", R"(
        <ReuseGrid class="CUIDisplayItemScrollView" size="640 320" cell="96" gap="16">
          <Pressable class="CUIDisplayItemScrollCell" field="m_CellObject" size="96" click="OnCellClick">
            <Box name="Place" field="m_ThumbnailParentTransform" anchor="fill"/>
          </Pressable>
        </ReuseGrid>)")
                                  .Instantiate(m_Sheet);
    Step();
    const auto list = node->GetComponent<CUIDisplayItemScrollView>();
    DisplayItemList items = {CUIDisplayItem::OfMaterial(Material, 1200, false),
                             CUIDisplayItem::OfTemplet(OtherMaterial, 3)};
    list->SetData(items);
    Step();
    const auto cells = node->GetComponentsInChildren<CUIDisplayItemScrollCell>(false);
    // The grid may hold more cells than the two entries need, so the number is only a lower bound.
    ASSERT_GE(cells.size(), 2u);
    const auto thumbnail = [&](size_t i) {
        return cells[i]->GetNode()->GetComponentInChildren<CUIItemThumbnail>(true);
    };
    const auto part = [&](size_t i, std::string_view name) { return thumbnail(i)->GetNode()->FindByName(name); };
    ASSERT_TRUE(thumbnail(0) && thumbnail(1));
    EXPECT_EQ(part(0, "m_QuantityText")->GetComponent<Text>()->GetText(), "1,200");
    EXPECT_EQ(part(1, "m_QuantityText")->GetComponent<Text>()->GetText(), "") << "a hidden count";

    list->SelectItem(items[1]);
    EXPECT_FALSE(part(0, "m_SelectObject")->IsActive());
    EXPECT_TRUE(part(1, "m_SelectObject")->IsActive());

    const Handle<CUIItemThumbnail> first = thumbnail(0);
    // The first entry changes to another item, and the second becomes a blank one with no type or
    // id set.
    items = {CUIDisplayItem::OfMaterial(OtherMaterial, 5, false), MakeShared<CUIDisplayItem>()};
    list->SetData(items, false, false);
    Step();
    // Compares handles: taking a new thumbnail for each change of entry would fail here even if it
    // looked the same.
    EXPECT_EQ(thumbnail(0), first) << "the pooled thumbnail is kept";
    EXPECT_EQ(part(0, "m_QuantityText")->GetComponent<Text>()->GetText(), "5");
    EXPECT_FALSE(cells[1]->GetNode()->FindByName("Place")->IsActive()) << "nothing to draw";
    list->Release();
}

TEST_F(DisplayItems, AHeldCellHandsItsEntryOverAgainAndAgain) {
    std::vector<Shared<CUIDisplayItem>> pressed;
    m_List->OnLongPressAction = [&](const Shared<CUIDisplayItem>& item) { pressed.push_back(item); };
    const Handle<Node> cell = m_Sheet->GetComponentsInChildren<CUIDisplayItemScrollCell>(false).at(1)->GetNode();
    // Scripts find their target by name, so this one cell gets a name that its neighbours do not
    // share.
    cell->SetName("Held");
    Play({"press Held 1.2"});
    // Unlike a character cell, which reports a hold once, this one repeats while it is held. The
    // exact number depends on timing, so only a minimum is asked for.
    ASSERT_GE(pressed.size(), 3u);
    for (const auto& item : pressed) EXPECT_EQ(item, m_Items[1]);
    // The release after a hold does not count as a pick.
    EXPECT_TRUE(Selected().empty());
}

}  // namespace
