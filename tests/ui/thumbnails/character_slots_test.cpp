/*
 * Fills character slots from the TrialDeckSlots sheet, taps and drags them by script, and checks
 * the thumbnail and the callbacks that result. The enemy slot takes a character id, level and
 * dungeon, while the deck slots take character data and report selection, drag start and drop by
 * index. The fixture builds a new sheet for each test, and the tests find a slot's thumbnail by
 * searching beneath its node. SetData creates or reuses that thumbnail and Release gives it up, so
 * where the thumbnail hangs decides whether the slot still owns it.
 */
#include "ui/thumbnails/character_slots.h"
#include "engine/template/template.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

constexpr int SlotHero = 2000001;

class CharacterSlots : public UITest {
protected:
    // The true argument lets the search find inactive thumbnails too. The tests need that, because
    // a slot hides its thumbnail without removing it when it has nothing to show.
    Handle<CUICharacterThumbnail> ThumbnailOf(Handle<Node> node) const {
        return node->GetComponentInChildren<CUICharacterThumbnail>(true);
    }
    Handle<Node> Find(std::string_view name) const { return m_Sheet->FindByName(name); }

    // Must stay declared above m_Enemy: members are initialized in declaration order, and Find
    // reads m_Sheet.
    Handle<Node> m_Sheet = Instantiate("TrialDeckSlots", CUIRoot::Instance()->RootRectTransform->GetNode());
    Handle<CUICharacterThumbnailSlot> m_Enemy = Find("Enemy")->GetComponent<CUICharacterThumbnailSlot>();
};

TEST_F(CharacterSlots, ARecordFillsThePortraitAndAMissingOneHidesItAndItsClick) {
    int clicks = 0;
    m_Enemy->SetData(SlotHero, 30, 0, [&](Handle<CUICharacterThumbnailSlot>) { ++clicks; });
    Step();
    const Handle<CUICharacterThumbnail> thumbnail = ThumbnailOf(m_Enemy->GetNode());
    ASSERT_TRUE(thumbnail);
    EXPECT_TRUE(thumbnail->GetNode()->IsActive());
    Play({"tap Enemy/m_InfoButton"});
    EXPECT_EQ(clicks, 1);

    // No character record has the id 999. The slot keeps the thumbnail it already has and only
    // deactivates it, and the second tap leaves clicks at 1 although a callback was passed again.
    m_Enemy->SetData(999, 30, 0, [&](Handle<CUICharacterThumbnailSlot>) { ++clicks; });
    Step();
    EXPECT_EQ(ThumbnailOf(m_Enemy->GetNode()), thumbnail);
    EXPECT_FALSE(thumbnail->GetNode()->IsActive());
    Play({"tap Enemy/m_InfoButton"});
    EXPECT_EQ(clicks, 1);
    m_Enemy->Release();
}

// The info button opens the character's card only for a known dungeon or a level; an unknown dungeon at level 0 has
// nothing to show.
TEST_F(CharacterSlots, TheInfoButtonOpensTheCardForALevelEvenWithoutItsDungeon) {
    constexpr int NoSuchDungeon = 987654;
    m_Enemy->SetData(SlotHero, 0, NoSuchDungeon);
    // The half second gives a card time to open, so finding none afterwards means that the tap was
    // refused and not merely that the card was late.
    Play({"tap Enemy/m_InfoButton", "seconds 0.5"});
    EXPECT_FALSE(Ui().FindOpen<CUICharacterInfoPopup>());

    m_Enemy->SetData(SlotHero, 30, NoSuchDungeon);
    Play({"tap Enemy/m_InfoButton", "wait CUICharacterInfoPopup"});
    EXPECT_TRUE(Ui().FindOpen<CUICharacterInfoPopup>());
    Ui().FindOpen<CUICharacterInfoPopup>()->Close();
    Step(60);
    m_Enemy->Release();
}

TEST_F(CharacterSlots, AThumbnailThatWasMovedAwayIsNoLongerTheSlots) {
    m_Enemy->SetData(SlotHero, 1, 0);
    const Handle<CUICharacterThumbnail> moved = ThumbnailOf(m_Enemy->GetNode());
    ASSERT_TRUE(moved);
    // Takes the thumbnail out of the slot's subtree while the slot is still filled, as other code
    // might when it borrows the portrait.
    moved->GetNode()->SetParent(m_Sheet);

    // Release must leave the moved thumbnail alone: it stays active under the sheet. The next
    // SetData then has to make another one.
    m_Enemy->Release();
    EXPECT_TRUE(moved->GetNode()->IsActive());
    EXPECT_EQ(moved->GetNode()->Parent(), m_Sheet);

    m_Enemy->SetData(SlotHero, 1, 0);
    const Handle<CUICharacterThumbnail> fresh = ThumbnailOf(m_Enemy->GetNode());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, moved);
    m_Enemy->Close();
    EXPECT_FALSE(m_Enemy->GetNode()->IsActive());
    // The slot gave up this thumbnail when it was moved, so neither Release nor Close returns it
    // and the test must.
    CExtension::ReturnObject(moved);
}

TEST_F(CharacterSlots, AHeroDroppedOnAnotherPlaceSaysFromWhereToWhereAndComesBack) {
    std::vector<int> selected, began;
    std::vector<std::pair<int, int>> changes;
    std::vector<Handle<CUICharacterDeckSlot>> slots;
    for (const char* name : {"Deck1", "Deck2"}) {
        slots.push_back(Find(name)->GetComponent<CUICharacterDeckSlot>());
        // The callbacks are, in order, selection, drag start and drop. They capture the vectors by
        // reference and only record, so nothing here swaps the heroes.
        slots.back()->Initialize([&](int index) { selected.push_back(index); },
                                 [&](int index) { began.push_back(index); },
                                 [&](int from, int to) { changes.emplace_back(from, to); }, true);
        slots.back()->SetData(CCharacterInventory::CreateTempCharacterData(SlotHero), false, false, false);
    }
    Step();
    const Handle<CUICharacterThumbnail> first = ThumbnailOf(slots[0]->GetNode());
    ASSERT_TRUE(first);

    // Moving Deck1 by 136 to the right drops it on Deck2. The tap reports index 1, the drag starts
    // from index 0, and the drop reports the pair (0, 1), source first.
    Play({"tap Deck2", "drag Deck1 136 0"});
    EXPECT_THAT(selected, ElementsAre(1));
    EXPECT_THAT(began, ElementsAre(0));
    EXPECT_THAT(changes, ElementsAre(std::pair(0, 1)));
    // The slot itself brings the thumbnail back under its own parent after the drop, since the
    // callback moved nothing.
    EXPECT_EQ(first->GetNode()->Parent(), Find("Deck1")->FindByName("m_ThumbnailParent"));

    // Mid-drag, a tap chooses nothing.
    slots[0]->IsDrag = true;
    slots[0]->OnClickSlot();
    EXPECT_THAT(selected, ElementsAre(1));

    // Character id 0 empties the place but keeps its thumbnail, hidden. Only Release takes it out
    // of the slot, after which the search finds nothing.
    slots[1]->SetData(0);
    EXPECT_FALSE(ThumbnailOf(slots[1]->GetNode())->GetNode()->IsActive());
    for (const auto& slot : slots) slot->Release();
    EXPECT_FALSE(ThumbnailOf(slots[0]->GetNode()));
}

// The team's answer to a drop may disable the dragged place at once; its hero still comes down from the drag canvas.
TEST_F(CharacterSlots, AHeroWhosePlaceADropDisabledStillComesBack) {
    std::vector<Handle<CUICharacterDeckSlot>> slots;
    for (const char* name : {"Deck1", "Deck2"}) slots.push_back(Find(name)->GetComponent<CUICharacterDeckSlot>());
    for (const auto& slot : slots) {
        // Switches off dragging on the source slot from inside the drop callback, while the drag
        // is still being finished. The vector is already complete here, so at(from) is valid for
        // both slots.
        slot->Initialize({}, {}, [&](int from, int) { slots.at(from)->IsDragEnable = false; }, true);
        slot->SetData(CCharacterInventory::CreateTempCharacterData(SlotHero), false, false, false);
    }
    Step();
    const Handle<Node> hero = ThumbnailOf(slots[0]->GetNode())->GetNode();
    // Read after a step and before the drag, as the resting position that the hero has to regain.
    const Vec3 before = hero->LocalPosition();

    Play({"drag Deck1 136 0"});
    // Proves that the drop reached the callback; otherwise the checks below would pass without
    // testing the disabled case.
    ASSERT_FALSE(slots[0]->IsDragEnable);
    EXPECT_FALSE(slots[0]->IsDrag);
    EXPECT_EQ(hero->Parent(), Find("Deck1")->FindByName("m_ThumbnailParent"));
    // The right parent alone is not enough, because a hero could be reattached and keep its offset
    // from the drag.
    EXPECT_NEAR(glm::length(hero->LocalPosition() - before), 0, 0.01);
    for (const auto& slot : slots) slot->Release();
}

}  // namespace
