#include "ui/thumbnails/recruit_result_slot.h"
#include "engine/template/template.h"
#include "foundation/language.h"
#include "player/items/item.h"
#include "ui/display/display_item.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/ui_test.h"

namespace {

using enum UI_REWARD_ITEM_TYPE;

constexpr int PlainBlade = 10201, UniqueBlade = 10203, SetHelmet = 10401, Notes = 21001;

class RecruitResultSlot : public UITest {
protected:
    Handle<CUIItemRecuritResultSlot> NewSlot(Vec2 place = {0, 0}) {
        const Handle<Node> node =
            Instantiate("CUIItemRecuritResultSlot", CUIRoot::Instance()->RootRectTransform->GetNode());
        node->GetRect()->SetAnchoredPosition(place);
        return node->GetComponent<CUIItemRecuritResultSlot>();
    }

    /// Which of the named children are shown, by number.
    static std::string Shown(Handle<CUIItemRecuritResultSlot> slot, std::string_view name, int count) {
        std::string shown;
        for (int n = 1; n <= count; ++n)
            if (slot->GetNode()->FindByName(std::string(name) + std::to_string(n))->IsActive())
                shown += std::to_string(n);
        return shown;
    }

    static int StarsOf(Handle<CUIItemRecuritResultSlot> slot) {
        int stars = 0;
        for (const Handle<Node>& star : slot->GetNode()->FindByName("m_Star")->Children()) stars += star->IsActive();
        return stars;
    }
};

TEST_F(RecruitResultSlot, TheGradeChoosesTheFrameAndTheEffects) {
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    slot->SetData(UIT_ITEM, PlainBlade, 0, 1);
    EXPECT_EQ(Shown(slot, "Frame", 4), "1");
    EXPECT_EQ(Shown(slot, "Background", 4), "1");
    EXPECT_EQ(Shown(slot, "Burst", 3), "");
    EXPECT_EQ(StarsOf(slot), 1);

    slot->SetData(UIT_ITEM, UniqueBlade, 0, 1);
    EXPECT_EQ(Shown(slot, "Frame", 4), "4");
    EXPECT_EQ(Shown(slot, "Burst", 3), "3");
    EXPECT_EQ(Shown(slot, "Glow", 3), "3");
    EXPECT_EQ(StarsOf(slot), 6);

    slot->SetData(UIT_ITEM, SetHelmet, 0, 1);
    EXPECT_TRUE(slot->GetNode()->FindByName("m_OptionImage")->IsActive());
    slot->SetData(UIT_ITEM, Notes, 0, 5);
    EXPECT_EQ(StarsOf(slot), 0);
    EXPECT_FALSE(slot->GetNode()->FindByName("m_OptionImage")->IsActive());
    EXPECT_FALSE(slot->GetNode()->FindByName("m_ClassImage")->IsActive());
}

TEST_F(RecruitResultSlot, ADisplayRecordKeepsItsSixtyFourBitCount) {
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    slot->SetData(CUIDisplayItem::OfType(UIT_CREDIT, 0, 6'000'000'000));
    EXPECT_EQ(slot->ItemType, UIT_CREDIT);
    EXPECT_EQ(slot->ItemCount, 6'000'000'000);
}

TEST_F(RecruitResultSlot, ARewardWaitingToChangeIgnoresTapsUntilItHasChanged) {
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    slot->SetData(UIT_KILL_GOLD_MASK, 0, 0, 300, false, false, true);
    slot->OnBtnClick();
    Step(2);
    EXPECT_FALSE(CUIManager::Instance().IsOpen<CUIItemInfoPopup>());
    EXPECT_TRUE(slot->ChangeRewardItemSlot());
    EXPECT_EQ(slot->ItemType, UIT_CREDIT);
    EXPECT_EQ(slot->ItemCount, 300);
    EXPECT_FALSE(slot->ChangeRewardItemSlot());
    slot->OnBtnClick();
    Step(2);
    EXPECT_TRUE(CUIManager::Instance().IsOpen<CUIItemInfoPopup>()) << "the credit it became answers a tap";
    CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Close();
    Step(30);

    slot->SetDataByValue(UIT_TICKET, int(TICKET_TYPE::TICKET_GOLD), 2, 0);
    EXPECT_EQ(slot->ItemType, UIT_TICKET_GOLD);
    EXPECT_EQ(slot->ItemCount, 2);
    slot->OnBtnClick();
    Step(2);
    EXPECT_TRUE(CUIManager::Instance().IsOpen<CUIItemInfoPopup>()) << "a ticket opens the card of its kind";
}

// With TELVARAN_SHOTS set, leaves a row of drawn items to look at.
TEST_F(RecruitResultSlot, ASheetOfDrawnItems) {
    const int items[] = {PlainBlade, 10301, SetHelmet, UniqueBlade, Notes};
    for (size_t i = 0; i < std::size(items); ++i)
        NewSlot({-320 + float(i) * 160, 0})->SetData(UIT_ITEM, items[i], 0, 1);
    Step(2);
    Play({"seconds 1", "shot recruit_result_slots.png"});
}

}  // namespace
