/*
 * Drives the character lists, the foldable panel around one of them, and the character pick popup
 * through a live UI tree, and compares what is shown with what the player owns. The fixtures fill
 * the static inventory of CPlayer, build a widget from its named template, and let frames pass
 * with Step or Play before looking. Some tests call the widgets directly. Others play scripted
 * taps that find their targets by node name, so cell names are part of what is tested. Lists are
 * released before their nodes are destroyed, and inventory, deck pick and language are put back
 * because they outlive a test.
 */
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/common_define.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_select_popup.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/character_list.h"
#include "ui/lists/character_list_scroll_view.h"
#include "ui/lists/character_scroll_view.h"
#include "ui/lists/character_select_scroll_view.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace character_lists {

// Cells take their node names from these ids, so the tap paths in the scripts below, such as
// "CharacterList/2000002", spell them out again and must change along with them.
constexpr int Kael = 2000001, Lunette = 2000002, Sorrel = 2000003, Hero5 = 2000005, Hero9 = 2000009;

class CharacterLists : public UITest {
protected:
    CharacterLists() {
        CPlayer::CharacterInventory().RemoveAll();
        // The destructor does not reset the deck's pick, so this line keeps the pick made by one
        // test from framing a cell in the next.
        CPlayer::Deck().CurrentSelectCharUID = 0;
    }
    ~CharacterLists() override { CPlayer::CharacterInventory().RemoveAll(); }

    static void Own(int64_t uid, int id, int star = 0) {
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 10, .Star = star});
    }

    template <class T>
    Handle<T> New(std::string_view name) {
        // The instance hangs below the UI root, where the scripted input can reach it. Only the
        // component that was found is returned, so a caller who wants the whole instance gone has
        // to climb from it to its parents.
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->RootRectTransform->GetNode());
        Step();
        return node->GetComponentInChildren<T>(true);
    }

    // Asks for activity in the whole tree, so a node that is switched on below a hidden parent is
    // not shown. A null root or an unknown name also answers false, which means that a misspelt
    // name is noticed only by a check that expects true.
    static bool Shown(const Handle<Node>& root, std::string_view name) {
        const Handle<Node> node = root ? root->FindByName(name) : nullptr;
        return node && node->IsActiveInTree();
    }
};

// --- The list of characters by UID

class CharacterListView : public CharacterLists {
protected:
    // Three owned heroes with UIDs 11, 12 and 13. The parent of the list is switched on first,
    // because the panel's body starts folded and its cells would not be shown. The callbacks go in
    // before SetData so that the very first drawing already follows them.
    CharacterListView() {
        Own(11, Kael);
        Own(12, Lunette);
        Own(13, Sorrel);
        m_List = New<CUICharacterListScrollView>("CUICharacterList");
        m_List->GetNode()->Parent()->SetActive(true);
        Step();
        m_List->m_OnUpdateAction = [this](int64_t, Handle<CUICharacterThumbnail>) { ++m_Draws; };
        // True means refused: 13 is owned like the others but may not be selected.
        m_List->m_DisableSelectCharacterFunc = [](int64_t uid) { return uid == 13; };
        m_List->SetData(std::vector<int64_t>{11, 12, 13});
        Step();
    }
    // Runs before the base destructor empties the inventory, so the list lets go of its cells
    // while the characters they show still exist.
    ~CharacterListView() override { m_List->Release(); }

    // Thumb goes through the cell's m_Thumbnail without a check, so it is only for owned UIDs. A
    // cell for an unowned one has no thumbnail.
    Handle<CUICharacterListScrollCell> Cell(int64_t uid) const { return m_List->GetActiveCellByUID(uid); }
    Handle<Node> Thumb(int64_t uid) const { return Cell(uid)->m_Thumbnail->GetNode(); }

    Handle<CUICharacterListScrollView> m_List;
    // Counts drawn cells, not redraws of the list, so tests ask only whether it is above zero
    // after resetting it.
    int m_Draws = 0;
};

TEST_F(CharacterListView, SelectingAddsRemovesAndRefusesAsTheRulesSay) {
    struct Case {
        const char* what;
        bool multiSelect;
        std::vector<int64_t> before;
        int64_t uid;
        std::vector<int64_t> after;
        bool redraws;
    };
    // Each row starts from the selection in "before" and adds one uid. In the third row, 12 is
    // already in {11, 12}, so adding it again takes it out and leaves {11}. The two rows that
    // expect no redraw are those in which the list turns the uid down.
    const Case cases[] = {
        {"uid 0 changes nothing", true, {11}, 0, {11}, false},
        {"a new one joins", true, {11}, 12, {11, 12}, true},
        {"a selected one leaves", true, {11, 12}, 12, {11}, true},
        {"a vetoed one stays out, undrawn", true, {11}, 13, {11}, false},
        {"without multi-select only a redraw", false, {11}, 12, {11}, true},
    };
    for (const Case& c : cases) {
        m_List->MultiSelect = c.multiSelect;
        m_List->ClearSelectedCharacter();
        // The sequence form sets the starting selection. It works with MultiSelect off too, which
        // the last row relies on to begin with {11}.
        m_List->AddSelectedCharacter(c.before);
        // Reset after the setup, whose own redraws would otherwise count for the single add that
        // follows.
        m_Draws = 0;
        m_List->AddSelectedCharacter(c.uid);
        // The selection is a std::set, so the expected lists must be written in ascending order.
        EXPECT_EQ(std::vector<int64_t>(m_List->m_SelectedItems.begin(), m_List->m_SelectedItems.end()), c.after)
            << c.what;
        EXPECT_EQ(m_Draws > 0, c.redraws) << c.what;
    }

    // A sequence replaces the selection; an empty one leaves it.
    m_List->AddSelectedCharacter(std::vector<int64_t>{12, 13});
    m_List->AddSelectedCharacter(std::vector<int64_t>{});
    // The sequence form asks neither the veto nor MultiSelect: 13 was refused above when added
    // alone, yet it is accepted here while MultiSelect is still false from the last row.
    EXPECT_EQ(m_List->m_SelectedItems, (std::set<int64_t>{12, 13}));
    EXPECT_TRUE(Shown(Thumb(12), "m_DimImage")) << "a selected character is dimmed";
    EXPECT_FALSE(Shown(Thumb(11), "m_DimImage"));
    EXPECT_TRUE(Shown(Thumb(13), "m_UnusablekImage")) << "a vetoed character is marked unusable";
}

// One count function serves two rules. With a need of -1 the number is the entries left, and 0
// bars the character. With a need of 3 it is compared as antibody: 3 is enough, 2 is too little. A
// count of -1 without a need hides both displays.
TEST_F(CharacterListView, EntryAndAntibodyCountsDimWhatMayNotEnter) {
    struct Case {
        const char* what;
        int need;
        int count;
        bool enterShown, antiBodyShown, noEntry;
    };
    const Case cases[] = {
        {"entries left", -1, 2, true, false, false},       {"no entries left", -1, 0, true, false, true},
        {"nothing to count", -1, -1, false, false, false}, {"enough antibody", 3, 3, false, true, false},
        {"too little antibody", 3, 2, false, true, true},
    };
    for (const Case& c : cases) {
        // Each row gets a list of its own, so no count or need is carried over from the row
        // before.
        const auto list = New<CUICharacterListScrollView>("CUICharacterList");
        list->GetNode()->Parent()->SetActive(true);
        // Need and count function are set before SetData, since the cells read them while they are
        // drawn.
        list->SetNeedAntiBody(c.need);
        list->m_EnterCountCharacterFunc = [count = c.count](int64_t) { return count; };
        list->SetData(std::vector<int64_t>{11});
        Step();
        const Handle<Node> thumb = list->GetActiveCellByUID(11)->m_Thumbnail->GetNode();
        EXPECT_EQ(Shown(thumb, "m_EnterCountObj"), c.enterShown) << c.what;
        EXPECT_EQ(Shown(thumb, "m_AntiBodyObj"), c.antiBodyShown) << c.what;
        EXPECT_EQ(Shown(thumb, "m_NoEnterObject"), c.noEntry) << c.what;
        EXPECT_EQ(Shown(thumb, "m_DimImage"), c.noEntry) << c.what;
        // The entry count changes colour only at zero: a count of 2 is drawn in 42F43E and a count
        // of 0 in F6644C.
        if (c.enterShown)
            EXPECT_EQ(thumb->FindByName("m_EnterCountText")->GetComponent<Text>()->GetColor().ToHexRgb(),
                      c.count == 0 ? "F6644C" : "42F43E")
                << c.what;
        list->Release();
        // Two levels above the list, so the panel parts around it go as well and do not pile up
        // under the root from row to row.
        list->GetNode()->Parent()->Parent()->Destroy();
        Step();
    }
}

// The node name comes from the hero's id and not from the UID: the cell for UID 11 is called
// "2000001".
TEST_F(CharacterListView, CellsAreNamedForTheirHeroFrameTheDecksPickAndLeaveStrangersEmpty) {
    EXPECT_EQ(Cell(11)->GetNode()->Name(), "2000001");
    CPlayer::Deck().CurrentSelectCharUID = 12;
    // The deck does not tell the list about a new pick, so the cells are asked to draw themselves
    // again.
    m_List->UpdateCells();
    EXPECT_TRUE(Shown(Cell(12)->GetNode(), "Over"));
    EXPECT_FALSE(Shown(Cell(11)->GetNode(), "Over"));

    // UID 99 still takes up a cell, but nothing is bound to it, and it keeps the name it has in
    // the template.
    m_List->SetData(std::vector<int64_t>{11, 99});
    Step();
    const auto stranger = Cell(99);
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(stranger->m_Thumbnail) << "a UID that nobody owns draws nothing";
    EXPECT_FALSE(stranger->m_InstanceUID);
    EXPECT_EQ(stranger->GetNode()->Name(), "CUICharacterListScrollCell");
}

TEST_F(CharacterListView, APooledPortraitKeepsItsColoursWhenTheListIsFilledAgain) {
    // Records node names together with colours, so a portrait whose images come in another order
    // or number also differs.
    const auto colours = [this] {
        std::vector<std::pair<std::string, Color>> seen;
        for (const Handle<Image>& image : Thumb(11)->GetComponentsInChildren<Image>())
            seen.emplace_back(image->GetNode()->Name(), image->GetColor());
        return seen;
    };
    const auto before = colours();
    // Without this guard two empty recordings would compare equal and the test would prove
    // nothing.
    ASSERT_FALSE(before.empty());

    // A filter that empties the list hands every portrait back to the pool; the next fill takes them out again.
    m_List->SetData(std::vector<int64_t>{});
    Step();
    // The order is turned round, so 11 is now filled last and need not get back the portrait it
    // had. A tint left behind by another character would show up here.
    m_List->SetData(std::vector<int64_t>{13, 12, 11});
    Step();
    EXPECT_EQ(colours(), before) << "the plate, frame and shading of a portrait keep their tints";
}

TEST_F(CharacterListView, HoldingACellAsksAboutItOnceAndPicksNothing) {
    std::vector<int64_t> held, tapped;
    m_List->OnLongPressAction = [&](int64_t uid) { held.push_back(uid); };
    m_List->OnClickAction = [&](const int64_t& uid) { tapped.push_back(uid); };
    // The path names the hero by id, 2000002, while the callback receives the UID, 12.
    Play({"press CharacterList/2000002 2"});
    // Comparing with a list of one also checks that a hold reports only once, however long it
    // lasts.
    EXPECT_EQ(held, std::vector<int64_t>{12});
    EXPECT_TRUE(tapped.empty()) << "the release of a long press is no tap";
    Play({"tap CharacterList/2000001"});
    EXPECT_EQ(tapped, std::vector<int64_t>{11});
}

// --- The foldable panel

TEST_F(CharacterLists, ThePanelFoldsCountsAndFiltersItsOwnList) {
    Own(12, Lunette);
    Own(15, Hero5);
    Own(19, Hero9);
    const auto panel = New<CUICharacterList>("CUICharacterList");
    std::vector<bool> heard;
    // The callback hears each change of folding: true when the panel opens and false when it
    // closes, which is the {true, false} checked further down.
    panel->Init([&](bool shown) { heard.push_back(shown); });
    std::vector<int64_t> tapped;
    panel->m_OnClickCharacter([&](int64_t uid) { tapped.push_back(uid); });
    panel->Set({12, 15, 19});
    const Handle<Node> root = panel->GetNode();
    EXPECT_FALSE(Shown(root, "Body")) << "it starts folded";
    // Three characters listed, over the number of playable ones in the tables. The total is read
    // from the tables so that new heroes do not break the test.
    EXPECT_EQ(root->FindByName("Count")->GetComponent<Text>()->GetText(),
              Format("3/{0}", CharacterTables::Instance().GetPlayerableCharacterCount()));
    EXPECT_TRUE(Shown(root, "Descending"));
    EXPECT_FALSE(Shown(root, "Ascending"));

    Play({"tap CUICharacterList/Fold"});
    EXPECT_TRUE(panel->IsFoldout());
    EXPECT_TRUE(Shown(root, "Body"));
    Play({"tap CharacterList/2000005"});
    EXPECT_EQ(tapped, std::vector<int64_t>{15});

    // Priests only: the mage leaves, and the button says that a filter is on.
    Play({"tap CUICharacterList/Filter", "wait CUIFilterCharacterPopup/Confirm",
          "tap CUIFilterCharacterPopup/ClassPRIEST", "tap CUIFilterCharacterPopup/SortLEVEL/Choice",
          "tap CUIFilterCharacterPopup/SortLEVEL/Order", "tap CUIFilterCharacterPopup/Confirm",
          "gone CUIFilterCharacterPopup"});
    // A copy, so that erasing and sorting do not disturb the panel. Zeros are the fillers, and the
    // rest is sorted because all three heroes were created at level 10 and the order among equals
    // is not what is tested.
    std::vector<int64_t> listed = *panel->ScrollView()->CellData();
    std::erase(listed, 0);
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<int64_t>{12, 19})) << "the empty places that fill the view aside";
    EXPECT_TRUE(Shown(root, "FilterOn"));
    // One tap on the Order button of the popup turned the arrow round from its descending start.
    EXPECT_TRUE(Shown(root, "Ascending"));
    EXPECT_FALSE(Shown(root, "Descending"));
    EXPECT_EQ(root->FindByName("SortName")->GetComponent<Text>()->GetText(), "Level");

    Play({"tap CUICharacterList/Fold", "seconds 1"});
    EXPECT_FALSE(Shown(root, "Body")) << "folding hides the list once its tween is done";
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    panel->Close();
    EXPECT_FALSE(root->IsActiveInTree());
    EXPECT_FALSE(panel->FilterResult()->IsFillteringNew()) << "closing forgets the filter";
    // Looks at the node's own flag. The closed panel is inactive as a whole, so Shown would answer
    // false even if the mark were still switched on.
    EXPECT_FALSE(root->FindByName("FilterOn")->IsActive());
    panel->ScrollView()->Release();
}

// --- The list of character records

TEST_F(CharacterLists, TheRecordListMarksTheCurrentAndDimsTheSelectedAndKeepsThatWhereverItStands) {
    // This list is fed with record ids instead of UIDs, so it works here without a single owned
    // character. The template named is the popup that contains it.
    const auto list = New<CUICharacterScrollView>("CUIRecruitDemiurgeSelectPopup");
    ASSERT_TRUE(list);
    list->GetNode()->SetActive(true);
    Step();
    // The 1 at the end has no record behind it and must not produce a visible cell.
    list->SetData(std::vector<int>{Kael, Lunette, Sorrel, 1});
    Step();
    // Searches afresh at each call, because a redraw may hand a character to another cell. It
    // returns null when no active cell has the name, and Shown takes that as not shown.
    const auto thumb = [&](int id) -> Handle<Node> {
        for (const auto& cell : list->GetNode()->GetComponentsInChildren<CUICharacterScrollCell>())
            if (cell->GetNode()->IsActiveInTree() && cell->GetNode()->Name() == Format("Character_{0}", id))
                return cell->GetNode();
        return nullptr;
    };
    // Current and selected are separate marks: SelectCharacter moves the single line frame, and
    // AddSelectedCharacter dims any number of cells. Neither touches the other.
    list->SelectCharacter(Lunette);
    list->SelectCharacter(0);
    list->AddSelectedCharacter(std::vector<int>{Kael, Sorrel});
    EXPECT_EQ(list->m_CurrentSelectID, Lunette) << "0 is no pick";
    EXPECT_TRUE(Shown(thumb(Lunette), "m_SelectLineImage"));
    EXPECT_FALSE(Shown(thumb(Kael), "m_SelectLineImage"));
    EXPECT_TRUE(Shown(thumb(Kael), "m_DimImage"));
    EXPECT_TRUE(Shown(thumb(Sorrel), "m_DimImage"));
    EXPECT_FALSE(Shown(thumb(Lunette), "m_DimImage"));
    EXPECT_FALSE(thumb(1)) << "a record id without a record draws nothing";

    list->SetNormalizedPosition(0, 1);
    EXPECT_TRUE(Shown(thumb(Kael), "m_DimImage")) << "drawn anew where it stands, with its marks";
    EXPECT_TRUE(Shown(thumb(Lunette), "m_SelectLineImage"));
    // Empties the dimmed set only. The current pick stays until Release sets it to -1.
    list->ClearSelectItems();
    EXPECT_FALSE(Shown(thumb(Kael), "m_DimImage")) << "clearing redraws at once";
    EXPECT_TRUE(Shown(thumb(Lunette), "m_SelectLineImage"));

    list->Release();
    EXPECT_EQ(list->m_CurrentSelectID, -1);
    EXPECT_TRUE(list->m_SelectedItems.empty());
}

// --- The character pick

class CharacterSelect : public CharacterLists {
protected:
    // Gives the tests all three standings: Kael is owned at the greatest star, Lunette is owned
    // without stars, and Sorrel and Hero9 are not owned.
    CharacterSelect() {
        Own(11, Kael, CCommonDefine::MAX_CHARACTER_STAR);
        Own(12, Lunette);
    }

    /// A closed popup goes back to the pool, so each opening asks for it again.
    Shared<WindowResult<int>> Open(const std::vector<int>& ids) {
        m_Popup = Ui().GetUI<CUICharacterSelectPopup>();
        // The result is handed out while the popup is still open. It is filled in when the popup
        // closes, so read IsDone and Value only after that.
        const auto result = m_Popup->Open(ids, false);
        Play({"wait CUICharacterSelectPopup/Confirm"});
        return result;
    }

    static std::vector<int> IDs(const std::vector<CCharacterSelectItemData>& entries) {
        std::vector<int> ids;
        for (const auto& entry : entries) ids.push_back(entry.m_CharacterID);
        return ids;
    }
    // Returns the entries in list order, taken from the data and not from the cells on screen.
    std::vector<int> Listed() const {
        return IDs(*m_Popup->GetNode()->GetComponentInChildren<CUICharacterSelectScrollView>()->CellData());
    }
    // Returns the shared object itself, so a test can tell the same card from a newly made one for
    // the same hero.
    Shared<CCharacterData> Card() const {
        return m_Popup->GetNode()->GetComponentInChildren<CUICharacterToolTip>()->Character();
    }

    Handle<CUICharacterSelectPopup> m_Popup;
};

TEST_F(CharacterSelect, MaxedPiecesComeLastAndTheTogglePutsTheMissingFirst) {
    // The expected orders rest on these three facts, so the test stops here if the tables or the
    // fixture no longer provide them.
    ASSERT_TRUE(CPlayer::IsMaxPiece(Kael));
    ASSERT_FALSE(CPlayer::IsMaxPiece(Lunette));
    ASSERT_FALSE(CPlayer::IsMaxPiece(Sorrel));
    const std::vector<CCharacterSelectItemData> entries{
        {.m_CharacterID = Hero9}, {.m_CharacterID = Kael}, {.m_CharacterID = Lunette}, {.m_CharacterID = Sorrel}};
    struct Case {
        bool priorityNotHave;
        std::vector<int> order;
    };
    // With the toggle off, ids ascend and the maxed Kael goes last: 2000002, 2000003, 2000009,
    // then 2000001. With it on, the missing 2000003 and 2000009 move ahead of the owned 2000002,
    // and Kael still comes last.
    for (const Case& c : {Case{false, {Lunette, Sorrel, Hero9, Kael}}, Case{true, {Sorrel, Hero9, Lunette, Kael}}})
        EXPECT_EQ(IDs(CUICharacterSelectPopup::OrderEntries(entries, c.priorityNotHave)), c.order) << c.priorityNotHave;

    // The same orders are checked again through the popup, which shows that it sorts its
    // candidates itself and does not keep the order it was given.
    Open({Hero9, Kael, Lunette, Sorrel});
    EXPECT_EQ(Listed(), (std::vector<int>{Lunette, Sorrel, Hero9, Kael}));
    Play({"tap CUICharacterSelectPopup/NotOwnedFirst"});
    EXPECT_EQ(Listed(), (std::vector<int>{Sorrel, Hero9, Lunette, Kael}));
    EXPECT_EQ(m_Popup->m_SelectCharacterID, Sorrel) << "a new order picks its first";
    Play({"tap CUICharacterSelectPopup/Cancel", "gone CUICharacterSelectPopup"});

    // Each opening starts with the toggle off again.
    Open({Hero9, Lunette});
    EXPECT_EQ(Listed(), (std::vector<int>{Lunette, Hero9}));
    Play({"tap CUICharacterSelectPopup/Cancel", "gone CUICharacterSelectPopup"});
}

// Whatever way the popup closes, its result is done. The value is the picked hero's id, or 0 for
// every way out without a pick, including Confirm on an empty list.
TEST_F(CharacterSelect, ThePopupAnswersThePickOrNothing) {
    struct Case {
        const char* what;
        std::vector<int> candidates;
        std::vector<std::string_view> taps;
        int answer;
    };
    const Case cases[] = {
        {"the first is picked at once", {Sorrel, Lunette}, {"tap CUICharacterSelectPopup/Confirm"}, Lunette},
        {"another pick",
         {Sorrel, Lunette},
         {"tap CandidateList/Character_2000003", "tap CUICharacterSelectPopup/Confirm"},
         Sorrel},
        {"cancel after picks",
         {Sorrel, Lunette, Hero9},
         {"tap CandidateList/Character_2000003", "tap CandidateList/Character_2000009",
          "tap CUICharacterSelectPopup/Cancel"},
         0},
        {"the cross cancels", {Sorrel}, {"tap CUICharacterSelectPopup/CloseButton"}, 0},
        {"the back key cancels", {Sorrel}, {"back"}, 0},
        {"nothing to pick", {}, {"tap CUICharacterSelectPopup/Confirm"}, 0},
    };
    for (const Case& c : cases) {
        const auto result = Open(c.candidates);
        EXPECT_EQ(Shown(m_Popup->GetNode(), "Card"), !c.candidates.empty()) << c.what;
        for (const std::string_view tap : c.taps) Play({tap});
        Play({"gone CUICharacterSelectPopup"});
        EXPECT_TRUE(result->IsDone) << c.what;
        EXPECT_EQ(result->Value, c.answer) << c.what;
    }
}

// Lunette is picked at opening, so the first tap really changes the pick and the second one
// repeats it. Pointers are compared, since a card built anew for Sorrel would have the same id.
TEST_F(CharacterSelect, TappingThePickAgainKeepsItsCard) {
    Open({Sorrel, Lunette});
    Play({"tap CandidateList/Character_2000003"});
    const Shared<CCharacterData> card = Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ID(), Sorrel);
    Play({"tap CandidateList/Character_2000003"});
    EXPECT_EQ(Card(), card) << "the card is not opened again";
    Play({"tap CUICharacterSelectPopup/Cancel", "gone CUICharacterSelectPopup"});
}

TEST_F(CharacterSelect, EntriesShowTheHeroOrItsPieces) {
    // Opened without candidates only to get at its list, which the test then fills by itself one
    // entry at a time.
    Open({});
    const auto list = m_Popup->GetNode()->GetComponentInChildren<CUICharacterSelectScrollView>();
    struct Case {
        const char* what;
        CCharacterSelectItemData entry;
        bool pieces;
        bool maxDim;
        bool limit;
    };
    // An entry appears as pieces if it is marked so or if its hero is owned already. m_NoPiece and
    // m_bMaxChacterSelect override the second reason: Lunette is owned in all four of her rows but
    // is drawn as pieces in just one.
    const Case cases[] = {
        {"pieces", {.m_CharacterID = Sorrel, .m_PieceCount = 5, .m_IsPiece = true}, true, false, false},
        {"pieces at their maximum",
         {.m_CharacterID = Kael, .m_PieceCount = 5, .m_IsPiece = true, .m_bMaxGradePiece = true},
         true,
         true,
         false},
        {"an owned hero gives pieces", {.m_CharacterID = Lunette, .m_PieceCount = 3}, true, false, false},
        {"unless it must be the hero", {.m_CharacterID = Lunette, .m_NoPiece = true}, false, false, false},
        {"a hero not owned", {.m_CharacterID = Sorrel}, false, false, false},
        {"a boxed hero already at its greatest",
         {.m_CharacterID = Lunette, .m_bMaxChacterSelect = true, .m_bAlreadyMaxChacter = true},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        list->SetData(std::vector{c.entry});
        Step();
        const auto cell = list->GetNode()->GetComponentInChildren<CUICharacterSelectScrollCell>();
        ASSERT_TRUE(cell) << c.what;
        EXPECT_EQ(cell->m_ItemThumbnail->GetNode()->IsActive(), c.pieces) << c.what;
        // Exactly one of the two pictures is in use. The item slot is part of the cell and is only
        // switched off, while the character thumbnail is absent altogether.
        EXPECT_EQ(bool(cell->m_CharacterThumbnail), !c.pieces) << c.what;
        if (c.pieces) {
            EXPECT_EQ(cell->m_ItemThumbnail->ItemCount, c.entry.m_PieceCount) << c.what;
            EXPECT_EQ(cell->m_ItemThumbnail->ItemType, UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE) << c.what;
            EXPECT_EQ(Shown(cell->GetNode(), "m_PieceMaxDimObj"), c.maxDim) << c.what;
        }
        EXPECT_EQ(Shown(cell->GetNode(), "Limit"), c.limit) << c.what;
        if (c.entry.m_bMaxChacterSelect)
            EXPECT_TRUE(Shown(cell->GetNode(), "Have")) << "the boxed hero is owned already";
    }
    // Takes the test's entries out before the popup goes back to the pool.
    list->SetData(std::vector<CCharacterSelectItemData>{});
    Play({"tap CUICharacterSelectPopup/Cancel", "gone CUICharacterSelectPopup"});
}

TEST_F(CharacterLists, TheCustomEntryTellsAnOwnedHeroAndShowsItAsPiecesUnlessItMustBeTheHero) {
    Own(12, Lunette);
    const auto cell = New<CUICharacterCustomSelectScrollCell>("CUICharacterCustomSelectScrollCell");
    ASSERT_TRUE(cell);
    // The cell stands alone here, so the test supplies what a list would: its index, and below a
    // function that tells whether that index is the current one.
    cell->DataIndex = 0;
    cell->m_bShowMaxPieceItem = true;
    struct Case {
        const char* what;
        CCharacterSelectItemData entry;
        bool pieces, owned, notOwned, limit;
    };
    // The owned and not-owned marks belong to the hero picture, so both are off whenever pieces
    // are shown, even for the owned Lunette. Id 1 still gets a character thumbnail but none of the
    // marks.
    const Case cases[] = {
        {"pieces", {.m_CharacterID = Sorrel, .m_PieceCount = 5, .m_IsPiece = true}, true, false, false, false},
        {"an owned hero gives pieces", {.m_CharacterID = Lunette, .m_PieceCount = 3}, true, false, false, false},
        {"unless it must be the hero", {.m_CharacterID = Lunette, .m_NoPiece = true}, false, true, false, false},
        {"or it is drawn grown", {.m_CharacterID = Lunette, .m_bGrowthCharacter = true}, false, true, false, false},
        {"a hero not owned, its pieces at their maximum",
         {.m_CharacterID = Sorrel, .m_bMaxGradePiece = true},
         false,
         false,
         true,
         true},
        {"a stranger to the table shows nothing of it", {.m_CharacterID = 1}, false, false, false, false},
    };
    // One cell goes through all rows twice, so each update must also undo what the row before
    // switched on. The second pass repeats them as the current pick, which only the piece picture
    // marks with PieceSelect.
    for (const bool current : {false, true}) {
        cell->IsCurrentSelectFunc = [current](int index) { return current && index == 0; };
        for (const Case& c : cases) {
            cell->UpdateContent(c.entry);
            Step();
            EXPECT_EQ(cell->m_ItemThumbnail->GetNode()->IsActive(), c.pieces) << c.what;
            EXPECT_EQ(bool(cell->m_CharacterThumbnail), !c.pieces) << c.what;
            EXPECT_EQ(Shown(cell->GetNode(), "Owned"), c.owned) << c.what;
            EXPECT_EQ(Shown(cell->GetNode(), "NotOwned"), c.notOwned) << c.what;
            EXPECT_EQ(Shown(cell->GetNode(), "Limit"), c.limit) << c.what;
            if (c.pieces) EXPECT_EQ(Shown(cell->GetNode(), "PieceSelect"), current) << c.what;
        }
    }
    cell->Release();
    EXPECT_FALSE(cell->m_CharacterThumbnail);
    cell->GetNode()->Destroy();
}

// With TELVARAN_SHOTS set, leaves the pick and the panel to look at, in English and Korean.
TEST_F(CharacterSelect, ThePickAndThePanelInTwoLanguages) {
    Own(15, Hero5);
    Own(19, Hero9);
    for (const auto [language, suffix] :
         {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "en"}, {COption::LANGUAGE_TYPE::KOREAN, "ko"}}) {
        COption::SetLanguageType(language);
        // Setting the language does not reach texts that already exist, so they are refreshed
        // separately, and after the change.
        Ui().ChangeLanguageText();
        Open({Sorrel, Lunette, Hero9, Kael, 2000004, 2000006, 2000007, 2000008});
        Play({"seconds 1", Format("shot character_select_{0}.png", suffix), "tap CUICharacterSelectPopup/Cancel",
              "gone CUICharacterSelectPopup"});
        const auto panel = New<CUICharacterList>("CUICharacterList");
        // An empty callback is allowed: nobody listens to the folding here.
        panel->Init({});
        panel->Set({11, 12, 15, 19});
        panel->Foldout(true);
        Play({"seconds 1", Format("shot character_list_{0}.png", suffix)});
        // The panel is removed before the next language, so that its path names a single panel
        // again.
        panel->ScrollView()->Release();
        panel->GetNode()->Destroy();
        Step();
    }
    // The language is global, and other tests compare English words such as "Level".
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    Ui().ChangeLanguageText();
}

}  // namespace character_lists
