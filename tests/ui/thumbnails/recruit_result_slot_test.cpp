/*
 * Fills recruit result slots with rewards of different types and checks the frame, effects, stars,
 * option icon, count and reaction to a tap. SetData decides nearly all of this from the reward
 * type and id, and the tests read the result from numbered or named child nodes. A slot may also
 * hold a reward that is waiting to change; it ignores taps until ChangeRewardItemSlot turns it
 * into the final one. Several tests fill the same slot repeatedly, so whatever one reward switched
 * on must be switched off for the next.
 */
#include "ui/thumbnails/recruit_result_slot.h"
#include "assets/resource_manager.h"
#include "data/table_test.h"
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

// Item ids chosen for their contrast: a one-star blade, a six-star blade, a helmet with an option
// icon, and an item that has no stars, option icon or class icon.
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
        // Collects the numbers of the active children, so children 1 and 3 give "13" and none
        // gives an empty string. Comparing the whole string also catches a second frame left on by
        // mistake.
        std::string shown;
        for (int n = 1; n <= count; ++n)
            if (slot->GetNode()->FindByName(std::string(name) + std::to_string(n))->IsActive())
                shown += std::to_string(n);
        return shown;
    }

    static int StarsOf(Handle<CUIItemRecuritResultSlot> slot) {
        int stars = 0;
        // IsActive adds 1 or 0, so the sum is the number of lit stars.
        for (const Handle<Node>& star : slot->GetNode()->FindByName("m_Star")->Children()) stars += star->IsActive();
        return stars;
    }
};

TEST_F(RecruitResultSlot, TheGradeChoosesTheFrameAndTheEffects) {
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    slot->SetData(UIT_ITEM, PlainBlade, 0, 1, false, false, false);
    EXPECT_EQ(Shown(slot, "Frame", 4), "1");
    EXPECT_EQ(Shown(slot, "Background", 4), "1");
    EXPECT_EQ(Shown(slot, "Burst", 3), "");
    EXPECT_EQ(StarsOf(slot), 1);

    // The slot is reused, so Frame1 has to go off as Frame4 comes on. There is one burst fewer
    // than there are frames: the lowest frame has none, and Frame4 goes with Burst3.
    slot->SetData(UIT_ITEM, UniqueBlade, 0, 1, false, false, false);
    EXPECT_EQ(Shown(slot, "Frame", 4), "4");
    EXPECT_EQ(Shown(slot, "Burst", 3), "3");
    EXPECT_EQ(Shown(slot, "Glow", 3), "3");
    EXPECT_EQ(StarsOf(slot), 6);

    slot->SetData(UIT_ITEM, SetHelmet, 0, 1, false, false, false);
    EXPECT_TRUE(slot->GetNode()->FindByName("m_OptionImage")->IsActive());
    // Comes straight after the helmet, so the option icon that was just shown has to be hidden
    // again.
    slot->SetData(UIT_ITEM, Notes, 0, 5, false, false, false);
    EXPECT_EQ(StarsOf(slot), 0);
    EXPECT_FALSE(slot->GetNode()->FindByName("m_OptionImage")->IsActive());
    EXPECT_FALSE(slot->GetNode()->FindByName("m_ClassImage")->IsActive());
}

// The set's icon wins over the unique options', and of those the first one's is shown.
TEST_F(RecruitResultSlot, TheOptionIconIsTheSetsElseTheFirstUniqueOptions) {
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Defaults Level="1"/>
        <Row ID="990101" GroupID="990101" IconName="TI_Item_Credit"/>
        <Row ID="990102" GroupID="990102" IconName="TI_Item_Stamina"/>)");
    // Item 990201 lists option 990102 before 990101, so the order of the list decides and not the
    // id. Item 990202 has a set, whose icon wins. The set 990109 of item 990203 has no row, and
    // the icon stays hidden instead of falling back to the unique option.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"
        IconName="TI_Item_Credit" BasicStar="4"/>
        <Row ID="990201" UniqueOptionIDList="990102,990101"/>
        <Row ID="990202" SetOptionID="990101" UniqueOptionIDList="990102"/>
        <Row ID="990203" SetOptionID="990109" UniqueOptionIDList="990102"/>)");
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    const Handle<Image> option = slot->GetNode()->FindByName("m_OptionImage")->GetComponent<Image>();
    const auto icon = [](const char* name) {
        return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
    };
    // An empty name stands for a hidden icon; *shown is then the terminating zero, and the sprite
    // comparison is skipped.
    for (const auto& [id, shown] : {std::pair{990201, "TI_Item_Stamina"}, {990202, "TI_Item_Credit"}, {990203, ""}}) {
        slot->SetData(UIT_ITEM, id, 0, 1, false, false, false);
        EXPECT_EQ(option->GetNode()->IsActive(), *shown != 0) << id;
        if (*shown) EXPECT_EQ(option->GetSprite(), icon(shown)) << id;
        EXPECT_EQ(StarsOf(slot), 4) << id;
    }
}

TEST_F(RecruitResultSlot, ADisplayRecordKeepsItsSixtyFourBitCount) {
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    // Six billion does not fit in 32 bits: cut to that width it would become 1,705,032,704.
    slot->SetData(CUIDisplayItem::OfType(UIT_CREDIT, 0, 6'000'000'000));
    EXPECT_EQ(slot->ItemType, UIT_CREDIT);
    EXPECT_EQ(slot->ItemCount, 6'000'000'000);
}

TEST_F(RecruitResultSlot, ARewardWaitingToChangeIgnoresTapsUntilItHasChanged) {
    const Handle<CUIItemRecuritResultSlot> slot = NewSlot();
    // The last argument marks the reward as waiting to change. The tap that follows must open
    // nothing.
    slot->SetData(UIT_KILL_GOLD_MASK, 0, 0, 300, false, false, true);
    slot->OnBtnClick();
    Step(2);
    EXPECT_FALSE(CUIManager::Instance().IsOpen<CUIItemInfoPopup>());
    // The first call turns the mask into credit and keeps the count of 300. The second returns
    // false, because nothing is left to change.
    EXPECT_TRUE(slot->ChangeRewardItemSlot());
    EXPECT_EQ(slot->ItemType, UIT_CREDIT);
    EXPECT_EQ(slot->ItemCount, 300);
    EXPECT_FALSE(slot->ChangeRewardItemSlot());
    slot->OnBtnClick();
    Step(2);
    EXPECT_TRUE(CUIManager::Instance().IsOpen<CUIItemInfoPopup>()) << "the credit it became answers a tap";
    CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Close();
    // Gives the first card time to close, so that the last IsOpen check cannot be answered by it.
    Step(30);

    // A ticket passes its kind as the id and its count as the third argument, where the other
    // rewards here use the fourth. The slot then takes the specific type, UIT_TICKET_GOLD.
    slot->SetData(UIT_TICKET, int(TICKET_TYPE::TICKET_GOLD), 2, 0);
    EXPECT_EQ(slot->ItemType, UIT_TICKET_GOLD);
    EXPECT_EQ(slot->ItemCount, 2);
    slot->OnBtnClick();
    Step(2);
    EXPECT_TRUE(CUIManager::Instance().IsOpen<CUIItemInfoPopup>()) << "a ticket opens the card of its kind";
}

// With TELVARAN_SHOTS set, leaves a row of drawn items to look at.
TEST_F(RecruitResultSlot, ASheetOfDrawnItems) {
    const int items[] = {PlainBlade, 10301, SetHelmet, UniqueBlade, Notes};
    // Spaces the five slots 160 apart around the centre: -320, -160, 0, 160 and 320.
    for (size_t i = 0; i < std::size(items); ++i)
        NewSlot({-320 + float(i) * 160, 0})->SetData(UIT_ITEM, items[i], 0, 1, false, false, false);
    Step(2);
    Play({"seconds 1", "shot recruit_result_slots.png"});
}

}  // namespace
