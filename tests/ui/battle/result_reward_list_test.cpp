/*
 * Drives a reward list through its reveal, its change step and its glow, checking both the cells
 * and the flags on the lines. The fixture keeps in `shown` the same shared lines it hands to the
 * list, so a test can set or read a flag on a line and find the cell that draws it. A test calls
 * Show first, then runs one of the list's routines or calls a cell directly, stepping frames where
 * the view has to catch up. A line out of view has no cell, so tests scroll to it before they look
 * at its slot.
 */
#include "engine/template/template.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/battle/result_reward.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace result_reward_list {

using enum UI_REWARD_ITEM_TYPE;

constexpr int Blade = 10202, Notes = 21001;

class ResultRewardList : public UITest {
protected:
    ResultRewardList() {
        CPlayer::ItemInventory().RemoveAll();
        const Handle<Node> node =
            Instantiate("CUIResultRewardScrollView", CUIRoot::Instance()->RootRectTransform->GetNode());
        // Room for about eight cells, so that a long list has to scroll.
        node->GetRect()->SetSize(Vec2{1000, 136});
        Step();
        list = node->GetComponent<CUIResultRewardScrollView>();
    }

    // Runs even when an ASSERT ends a test early, so a convert option set by one test cannot reach
    // the next.
    ~ResultRewardList() override {
        CPlayer::ItemInventory().SetItemConvertOption(std::nullopt);
        list->Release();
    }

    // `change` only makes the line a candidate: the change test passes true for Notes and still
    // expects them to stay as they are.
    static Shared<CUIRewardInfo> Line(UI_REWARD_ITEM_TYPE type, int itemID, int64_t value, bool change = false) {
        const auto line = CUIRewardInfo::OfType(type, itemID, value, false);
        line->m_bChangeReward = change;
        return line;
    }

    /// The cell in view that draws the line, if any.
    Handle<CUIResultRewardScrollCell> CellOf(int index) const {
        for (const auto& cell : list->GetNode()->GetComponentsInChildren<CUIResultRewardScrollCell>(false))
            if (cell->RewardInfo() == shown.at(index)) return cell;
        return nullptr;
    }

    // The copy in `shown` must be taken before the move. It holds the same line objects, which is
    // what lets CellOf match a cell to an index.
    void Show(RewardInfoList lines) {
        shown = lines;
        list->SetData(std::move(lines));
        Step();
    }

    Handle<CUIResultRewardScrollView> list;
    RewardInfoList shown;
};

TEST_F(ResultRewardList, TheRevealScrollsEachLineIntoViewInTurnAndNeverHidesARevealedCell) {
    RewardInfoList lines;
    for (int i = 0; i < 20; ++i) lines.push_back(Line(UIT_ITEM, Notes, 2 + i));
    Show(lines);
    const auto opened = [&] {
        return int(std::ranges::count_if(lines, [](const auto& line) { return line->m_IsRewardOpen; }));
    };

    list->Run(list->TweenItem());
    int last = 0;
    // The frame limit ends the loop if the reveal stalls, and the count after it then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 600 && opened() < 20; ++frame) {
        Step();
        const int now = opened();
        if (now == last) continue;
        // One line at a time and in order, each in view when its turn comes; every revealed cell still in view
        // stays shown.
        ASSERT_EQ(now, last + 1);
        ASSERT_TRUE(CellOf(now - 1));
        for (int i = 0; i < now; ++i)
            if (const auto cell = CellOf(i)) EXPECT_TRUE(cell->GetNode()->Child(0)->IsActive()) << i;
        last = now;
    }
    EXPECT_EQ(opened(), 20);
    // The first line has left the view, which proves that the list really scrolled.
    EXPECT_FALSE(CellOf(0));
}

TEST_F(ResultRewardList, MaskedAndConvertedLinesChangeAndEquipmentOutOfViewIsDrawnChangedLater) {
    CPlayer::ItemInventory().SetItemConvertOption(WSItemConvertOptionData{.ConvertType = 2});
    RewardInfoList lines = {Line(UIT_KILL_GOLD_MASK, 0, 300, true), Line(UIT_ITEM, Notes, 3, true)};
    // Twelve fillers after the first two lines put Blade at index 14 and the last Notes at 15,
    // beyond the view.
    for (int i = 0; i < 12; ++i) lines.push_back(Line(UIT_ITEM, Notes, 2));
    lines.push_back(Line(UIT_ITEM, Blade, 1, true));
    lines.push_back(Line(UIT_ITEM, Notes, 4, true));
    Show(lines);
    ASSERT_FALSE(CellOf(14));

    // In view: masked gold turns into the same gold and glows again; a material is not converted and does not glow.
    list->Run(list->ChangeItem());
    Play({"seconds 0.2"});
    list->GotoCell(0, JumpOffset::Center, false);
    Step();
    const Handle<CUIItemThumbnailSlot> gold = CellOf(0)->GetNode()->GetComponentInChildren<CUIItemThumbnailSlot>();
    EXPECT_EQ(gold->ItemType, UIT_CREDIT);
    EXPECT_EQ(gold->ItemCount, 300);
    EXPECT_TRUE(lines[0]->m_IsChanged);
    EXPECT_FALSE(lines[1]->m_IsChanged);

    // Out of view: only the equipment is marked, and it scrolls in already sold.
    lines[14]->m_IsChanged = lines[15]->m_IsChanged = false;
    // Both flags were just cleared, so the checks below see only what this call sets.
    list->ChangeItemImmediately();
    EXPECT_TRUE(lines[14]->m_IsChanged);
    EXPECT_FALSE(lines[15]->m_IsChanged);
    list->GotoCell(15, JumpOffset::Last, false);
    Step();
    const auto slotOf = [&](int i) { return CellOf(i)->GetNode()->GetComponentInChildren<CUIItemThumbnailSlot>(); };
    EXPECT_EQ(slotOf(14)->ItemType, UIT_CREDIT);
    EXPECT_EQ(slotOf(15)->ItemType, UIT_ITEM);
    EXPECT_EQ(slotOf(15)->ItemTempleteID, Notes);
}

TEST_F(ResultRewardList, EquipmentWithTopSubOptionsGlowsWithItsSubOptionEffect) {
    const auto rare = Line(UIT_ITEM, Blade, 1);
    rare->m_eRewardEquipGrade = REWARD_EQUIP_GRADE::RARE;
    const auto unique = Line(UIT_ITEM, Blade, 1);
    unique->m_eRewardEquipGrade = REWARD_EQUIP_GRADE::UNIQUE;
    Show({rare, unique, Line(UIT_ITEM, Blade, 1)});
    // Gives one character per effect node, in the order of the names: "...*." means that
    // TopOption1 alone is active.
    const auto glow = [&](int i) {
        std::string shown;
        for (const std::string name : {"Grade0", "Grade1", "Grade2", "TopOption1", "TopOption2"})
            shown += CellOf(i)->GetNode()->FindByName(name)->IsActive() ? '*' : '.';
        return shown;
    };
    for (int i = 0; i < 3; ++i) CellOf(i)->GetReward();
    // The third line has no equip grade set, so it glows by its effect type, which doubles as the
    // index of its Grade node. The assertion keeps that index within the three Grade names.
    const int grade = CellOf(2)->RewardEffectType;
    ASSERT_LT(grade, 3);
    EXPECT_EQ(glow(0), "...*.");
    EXPECT_EQ(glow(1), "....*");
    EXPECT_EQ(glow(2).substr(3), "..");
    EXPECT_EQ(glow(2)[grade], '*');
}

}  // namespace result_reward_list
