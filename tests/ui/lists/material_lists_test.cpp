/*
 * Checks the newer material list, the reward popup and the list of reward lines through their
 * selections and the nodes they show. The fixture clears the inventory and makes a list of the
 * wanted kind under the UI root. The tests hand over display items or reward lines as shared
 * objects and step the UI before they look at cells. Reward lines stay shared with the list, so
 * the tests follow a reveal by reading a flag on their own pointers.
 */
#include "engine/template/template.h"
#include "foundation/language.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/dialogs/item_reward_popup.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_raid.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/item_reward_scroll_view.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

#include <map>

namespace material_lists {

using enum UI_REWARD_ITEM_TYPE;
using testing::ElementsAre;

constexpr int SealOfFire = 8400551, Hero = 2000001, Blade = 10202, Notes = 21001, Journal = 21002, Whetstone = 21101;

class MaterialLists : public UITest {
protected:
    MaterialLists() { CPlayer::ItemInventory().RemoveAll(); }

    // Steps once before handing the component back, so a caller gets a list that has already been
    // through a frame.
    template <class T>
    Handle<T> NewList(std::string_view name, Vec2 place = {0, 0}) {
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->RootRectTransform->GetNode());
        node->GetRect()->SetAnchoredPosition(place);
        Step();
        return node->GetComponent<T>();
    }

    static Shared<CUIDisplayItem> Owned(int64_t uid, int templetID, bool locked = false) {
        // The factory takes the record ID before the UID, the reverse of this helper's own order.
        return CUIDisplayItem::OfOwned(templetID, uid, false, locked);
    }
};

TEST_F(MaterialLists, MaterialsAreChosenByTheirUID) {
    const auto list = NewList<CUIItemScrollView>("CUIItemScrollView");
    // Items 11 and 14 are the same record, so a list that matched by record could not tell them
    // apart.
    const DisplayItemList items = {Owned(11, Notes), Owned(12, Journal), Owned(13, Whetstone), Owned(14, Notes)};
    list->SetData(items);
    Step();
    const auto selected = [&] { return std::vector(list->SelectedIndices().begin(), list->SelectedIndices().end()); };

    list->SelectItem(11);
    // With several not allowed, the second choice replaces the first and index 1 alone is left.
    list->SelectItem(12);
    EXPECT_THAT(selected(), ElementsAre(1));
    // UID 0 is ignored and does not clear the choice.
    list->SelectItem(0);
    EXPECT_THAT(selected(), ElementsAre(1));

    list->MultiSelect = true;
    list->SelectItem(items[3]);
    // The second call takes index 3 out again. The current index stays at 3 all the same, so it
    // tells the last item touched, not one that is chosen.
    list->SelectItem(items[3]);
    EXPECT_THAT(selected(), ElementsAre(1));
    EXPECT_EQ(list->CurrentSelectIndex(), 3);

    list->SelectItems(std::vector<int64_t>{13, 99, 11});
    // The new choice replaces the old. 13 is index 2, 11 is index 0, and the unknown 99 is kept as
    // -1. Indices come out in rising order, while the current one follows the last UID asked for.
    EXPECT_THAT(selected(), ElementsAre(-1, 0, 2));
    EXPECT_EQ(list->CurrentSelectIndex(), 0);
    list->SelectItems(std::vector<int64_t>{});
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(list->CurrentSelectIndex(), -1);

    list->MultiSelect = false;
    list->SelectItem(11);
    // Choosing a group does nothing while several are not allowed, so index 0 stays.
    list->SelectItems(std::vector<int64_t>{12, 13});
    EXPECT_THAT(selected(), ElementsAre(0));
    list->Release();
}

TEST_F(MaterialLists, ALockedMaterialStaysGreyWithoutMarks) {
    const auto list = NewList<CUIItemScrollView>("CUIItemScrollView");
    list->MultiSelect = true;
    list->SetData(DisplayItemList{Owned(11, Notes, true), Owned(12, Journal)});
    // Both are asked for, so the missing mark on the first comes from its lock.
    list->SelectItems(std::vector<int64_t>{11, 12});
    Step();
    const auto thumbnails = CUIRoot::Instance()->GetNode()->GetComponentsInChildren<CUIItemThumbnail>(false);
    // The search covers the whole UI root, so the count makes sure no other thumbnail shifts the
    // two indices used below.
    ASSERT_EQ(thumbnails.size(), 2u);
    const auto shown = [&](int i, std::string_view name) {
        return thumbnails[i]->GetNode()->FindByName(name)->IsActive();
    };
    EXPECT_TRUE(shown(0, "m_DimObject"));
    EXPECT_FALSE(shown(0, "m_CheckImage"));
    EXPECT_TRUE(shown(1, "m_CheckImage"));
    EXPECT_TRUE(shown(1, "m_SelectObject"));
    list->Release();
}

TEST_F(MaterialLists, TheRewardPopupShowsOneSlotAThingAndHidesTheRest) {
    const Handle<CUIItemRewardPopup> popup = Ui().GetUI<CUIItemRewardPopup>();
    // The second set of items is added to the first, which makes one credit and two more, three
    // slots in all.
    popup->Open(CUIItemRewardPopupDataBuilder()
                    .SetDisplayItems({CUIDisplayItem::OfType(UIT_CREDIT, 0, 500)})
                    .SetDisplayItems(
                        {CUIDisplayItem::OfType(UIT_ITEM, Notes, 3), CUIDisplayItem::OfType(UIT_CHARACTER, Hero, 1)})
                    .Build());
    Play({"wait CUIItemRewardPopup"});
    std::string shown;
    // One character a slot, so a failure shows at once which slot was wrong.
    for (int n = 1; n <= 5; ++n)
        shown += popup->GetNode()->FindByName("Slot" + std::to_string(n))->IsActive() ? '*' : '.';
    EXPECT_EQ(shown, "***..");
    Play({"seconds 0.5", "shot item_reward_popup.png"});

    // Every slot opens the information card of what it shows.
    for (const std::string slot : {"Slot1", "Slot3"}) {
        Play({"tap " + slot, "wait CUIItemInfoPopup"});
        EXPECT_TRUE(Ui().IsOpen<CUIItemInfoPopup>()) << slot;
        Ui().GetUI<CUIItemInfoPopup>()->CloseUI();
        // Waits until the card is gone, or the next round's wait could be met by the old card.
        Play({"gone CUIItemInfoPopup"});
    }
    Play({"tap Confirm", "gone CUIItemRewardPopup"});
}

TEST_F(MaterialLists, RewardLinesAreRevealedOneByOneOrAllAtOnce) {
    const auto list = NewList<CUIItemRewardScrollView>("CUIItemRewardScrollView");
    RewardInfoList lines;
    for (int i = 0; i < 10; ++i) {
        const auto line = MakeShared<CUIRewardInfo>();
        line->m_eType = UIT_ITEM;
        line->m_nItemID = i % 2 ? Notes : Blade;
        line->m_nValue = 1 + i;
        lines.push_back(line);
    }
    list->SetData(lines);
    Step();
    // Counts on the test's own lines, which works because the list sets the flag on the same
    // objects.
    const auto opened = [&] {
        return std::ranges::count_if(lines, [](const auto& line) { return line->m_IsRewardOpen; });
    };

    list->Run(list->TweenItem());
    Play({"seconds 0.35"});
    // Bounds instead of an exact number, as how many have opened by then depends on the timing.
    EXPECT_GT(opened(), 0);
    EXPECT_LT(opened(), 10);
    list->Skip();
    // No step in between: skipping opens the lines at once, and the further second must not change
    // that.
    EXPECT_EQ(opened(), 10);
    Play({"seconds 1"});
    EXPECT_EQ(opened(), 10);
    Play({"shot item_reward_lines.png"});
    list->Release();
}

TEST_F(MaterialLists, ARevealedLineGlowsByItsGradeOrItsHerosStars) {
    const auto list = NewList<CUIItemRewardScrollView>("CUIItemRewardScrollView");
    const auto line = [](UI_REWARD_ITEM_TYPE type, int itemID) {
        const auto info = MakeShared<CUIRewardInfo>();
        info->m_eType = type;
        info->m_nItemID = itemID;
        info->m_nValue = 1;
        return info;
    };
    // A costume glows rare, a hero by its stars (three here), anything else plain; an unknown hero draws nothing.
    const RewardInfoList lines = {line(UIT_COSTUME, 7200101), line(UIT_RECRUIT_CHARACTER, Hero), line(UIT_CREDIT, 0),
                                  line(UIT_RECRUIT_CHARACTER, 1)};
    list->SetData(lines);
    Step();
    list->Skip();
    // Keyed by the line a cell shows, so the result does not depend on the order in which cells
    // are found.
    std::map<const CUIRewardInfo*, std::string> glows;
    for (const auto& cell : list->GetNode()->GetComponentsInChildren<CUIItemRewardScrollCell>(false)) {
        std::string& glow = glows[cell->RewardInfo().Get()];
        for (int i = 0; i < 7; ++i)
            glow += cell->GetNode()->FindByName("Effect" + std::to_string(i))->IsActive() ? '*' : '.';
    }
    // One effect is lit at a time: index 2 for the costume and 3 for the three-star hero, while
    // the credit and the unknown hero 1 both end at index 0.
    EXPECT_EQ(glows[lines[0].Get()], "..*....");
    EXPECT_EQ(glows[lines[1].Get()], "...*...");
    EXPECT_EQ(glows[lines[2].Get()], "*......");
    EXPECT_EQ(glows[lines[3].Get()], "*......");
    list->Release();
}

TEST_F(MaterialLists, AGeisRewardLineShowsTheGeisInPlaceOfTheSlot) {
    const auto list = NewList<CUIItemRewardScrollView>("CUIItemRewardScrollView");
    list->SetData(
        RewardInfoList{CUIRewardInfo::OfType(UIT_GEIS, SealOfFire, 1), CUIRewardInfo::OfType(UIT_ITEM, Notes, 2)});
    Step();
    const auto geis = list->GetNode()->GetComponentsInChildren<CUIGeisThumbnail>(false);
    // One geis and one slot for two lines means neither line shows both kinds. The check also
    // guards the index that follows.
    ASSERT_EQ(geis.size(), 1u);
    ASSERT_TRUE(geis[0]->m_Templet);
    EXPECT_EQ(geis[0]->m_Templet->ID, SealOfFire);
    const auto slots = list->GetNode()->GetComponentsInChildren<CUIItemThumbnailSlot>(false);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->ItemTempleteID, Notes);
    list->Release();
}

}  // namespace material_lists
