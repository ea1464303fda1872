/*
 * Drives the character roster page inside a simulated lobby: a test puts heroes and pieces into
 * the shared inventory, opens the roster, plays taps, scrolls and waits as script steps, and reads
 * back the page's entries, its cards and the list's position. The inventory and the selected UID
 * are static state of CPlayer, so the fixture clears them, and a test has to fill the inventory
 * before it opens the roster. The two ordering tests call the page's static function without a
 * window, yet its result still depends on the pieces held in that inventory. List positions run
 * from 1 at the top to 0 at the end.
 */
#include "ui/character/character_main_page.h"

#include "base/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

// The base class is constructed first, so heroes it may have added are removed too, and the entry
// counts and orders checked below rest only on what each test creates.
struct CharacterMainPageTest : LobbyUITest {
    CharacterMainPageTest() { CPlayer::CharacterInventory().RemoveAll(); }
    ~CharacterMainPageTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        // Opening a hero sets this static and one test writes it by hand; left set, it would name
        // a hero the inventory has just dropped.
        CPlayer::SelectedCharacterUID = 0;
    }

    // The extra second after the wait lets the opening's fade run out, so callers see settled
    // cards. A test that wants the fade itself has to open the window on its own.
    Handle<CUICharacterMainPage> OpenRoster() {
        EnterLobby();
        Ui().MoveWindow(MENU_STATE::CHARACTER, 0, false);
        Play({"wait CUICharacterMainPage/Roster", "seconds 1"});
        return Ui().GetUI<CUICharacterMainPage>();
    }

    // Counts a cell only when it and its parents are active, so cells the list has switched off do
    // not add to the number.
    static int ShownCells(const CUICharacterMainPage& page) {
        int shown = 0;
        for (const auto& cell : page.List()->GetNode()->GetComponentsInChildren<CUICharacterMainPageScrollCell>())
            if (cell->GetNode()->IsActiveInTree()) ++shown;
        return shown;
    }
};

// The IDs repeat after nine heroes (i = 0 and i = 9 both give 2000001) while the UIDs run from
// 1000 to 1099, so the size check also shows that heroes sharing an ID keep separate entries.
TEST_F(CharacterMainPageTest, AHundredHeroesScrollWithOnlyTheCellsInView) {
    for (int i = 0; i < 100; ++i)
        CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = 1000 + i, .ID = 2000001 + i % 9, .Level = 1 + i});
    const auto page = OpenRoster();
    // A lower bound, because heroes not owned are entries as well.
    ASSERT_GE(page->Entries().size(), 100u);
    const int atTop = ShownCells(*page);
    EXPECT_LT(atTop, 30) << "four to a row, a few rows in view";
    for (int notch = 0; notch < 40; ++notch) Play({"scroll CUICharacterMainPage/Roster 5"});
    Play({"seconds 1"});
    // Away from the top the view can cut a row at both edges, which brings in one more row of
    // four.
    EXPECT_LE(ShownCells(*page), atTop + 4);
    EXPECT_LT(page->List()->GetNormalizedPosition(), 0.05f) << "the list reached its end";
}

TEST_F(CharacterMainPageTest, TheOpeningsCardsFadeInRowAfterRowAndARebuiltListStandsAtOnce) {
    for (int i = 0; i < 9; ++i)
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1000 + i, .ID = 2000001 + i, .Level = 1});
    EnterLobby();
    Ui().MoveWindow(MENU_STATE::CHARACTER, 0, false);
    // No second is played after this wait, since the third row has to be caught before its fade
    // ends.
    Play({"wait CUICharacterMainPage/Roster"});
    const auto page = Ui().GetUI<CUICharacterMainPage>();
    // Gives -1 when no active cell shows the index. The check against 0 below needs that: a
    // missing card would otherwise pass as one that is still faint.
    const auto alphaOf = [&](int index) {
        for (const auto& cell : page->List()->GetNode()->GetComponentsInChildren<CUICharacterMainPageScrollCell>())
            if (cell->GetNode()->IsActiveInTree() && cell->DataIndex == index)
                return cell->GetComponent<CanvasGroup>()->Alpha();
        return -1.f;
    };
    // Four to a row: the third row waits for the first two.
    EXPECT_GE(alphaOf(8), 0.f);
    // Nine heroes fill indexes 0 to 3, 4 to 7 and 8, so index 8 is alone in the third row.
    EXPECT_LT(alphaOf(8), 1.f);
    Play({"seconds 1"});
    EXPECT_FLOAT_EQ(alphaOf(8), 1.f);
    page->SetListForFilter(true);
    // Read with no time played since the rebuild, so a fade that started again would show as a
    // value below 1.
    EXPECT_FLOAT_EQ(alphaOf(8), 1.f) << "a list drawn again does not fade";
}

TEST_F(CharacterMainPageTest, HeroesThatCanBeSummonedComeFirstAndOwnedOnesGoToTheInformationWindowInListOrder) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 21, .ID = 2000001, .Level = 30});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 22, .ID = 2000002, .Level = 10});
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000005, .Quantity = 999});
    const auto page = OpenRoster();
    ASSERT_FALSE(page->Entries().empty());
    EXPECT_EQ(page->Entries().front().ID, 2000005);
    // A UID of 0 marks an entry for a hero not owned, which is why it is missing from the sorted
    // UIDs.
    EXPECT_EQ(page->Entries().front().CharUID, 0);
    EXPECT_EQ(page->SortedUIDs(), (std::vector<int64_t>{21, 22})) << "by battle power, owned heroes only";

    // Cards are tapped by hero ID, while the selection and the information window's list go by
    // UID: card 2000002 selects 22.
    Play({"tap CUICharacterMainPage/2000002", "wait CUICharacterInfo/InfoTab"});
    const auto info = Ui().GetUI<CUICharacterInfo>();
    EXPECT_EQ(CPlayer::SelectedCharacterUID, 22);
    EXPECT_EQ(info->CharacterUIDs(), (std::vector<int64_t>{21, 22}));
}

// A hero not owned is summoned when its pieces suffice and only shown on its card otherwise.
TEST_F(CharacterMainPageTest, AHeroNotOwnedIsSummonedFromEnoughPiecesAndOtherwiseShownOnItsCard) {
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000005, .Quantity = 999});
    Service.Answer("character/summon", "{}");
    OpenRoster();

    // This hero has no pieces at all. The half second leaves time for a request to show up before
    // the check that none was sent.
    Play({"tap CUICharacterMainPage/2000004", "wait CUICharacterInfoPopup", "seconds 0.5"});
    EXPECT_TRUE(Service.Requests("character/summon").empty()) << "too few pieces send nothing";
    Play({"back", "gone CUICharacterInfoPopup"});

    Play({"tap CUICharacterMainPage/2000005", "seconds 0.5"});
    // Asserted rather than expected, as the next line reads the last request and needs one to
    // exist. It also shows that a single tap sends a single request.
    ASSERT_EQ(Service.Requests("character/summon").size(), 1u);
    EXPECT_EQ(Service.Last("character/summon")["CharID"].AsInt64(), 2000005);
    EXPECT_FALSE(Ui().IsOpen("CUICharacterInfoPopup"));
}

// No hero of the sample game is a mage of water: that filter leaves the roster empty, which says so, while the
// exchange's list, which no filter narrows, does not.
TEST_F(CharacterMainPageTest, AFilterThatLeavesNoHeroShowsTheEmptyTextButTheExchangeListNever) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 21, .ID = 2000001, .Level = 10});
    const auto page = OpenRoster();
    // The node found is used unchecked, so the name has to exist below the page even while it is
    // hidden.
    const auto shown = [&](std::string_view name) { return page->GetNode()->FindByName(name)->IsActiveInTree(); };
    EXPECT_FALSE(shown("Empty"));

    Play({"tap CUICharacterMainPage/Filter", "wait CUIFilterCharacterPopup/Confirm",
          "tap CUIFilterCharacterPopup/ClassMAGE", "tap CUIFilterCharacterPopup/ElementWATER",
          "tap CUIFilterCharacterPopup/Confirm", "gone CUIFilterCharacterPopup", "seconds 0.5"});
    EXPECT_TRUE(page->Entries().empty());
    EXPECT_TRUE(shown("Empty"));
    EXPECT_TRUE(shown("FilterOn"));

    // The filter is still set here, so the entries that return come from the exchange's list
    // passing it by.
    page->OnBtnPieceTransform();
    Play({"seconds 0.5"});
    EXPECT_FALSE(page->Entries().empty());
    EXPECT_FALSE(shown("Empty"));
}

// Back from the information window the list stands where it was for the same hero, and centres one paged to there;
// coming in from anywhere else starts at the top.
TEST_F(CharacterMainPageTest, BackFromTheInformationWindowKeepsThePlaceOrCentresTheHeroPagedTo) {
    for (int i = 0; i < 100; ++i)
        CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = 1000 + i, .ID = 2000001 + i % 9, .Level = 1 + i});
    const auto page = OpenRoster();
    page->List()->SetNormalizedPosition(0.6f);
    Play({"seconds 1"});
    const float saved = page->List()->GetNormalizedPosition();
    ASSERT_LT(saved, 0.95f);
    // The saved place has to be clear of both ends, or a list that merely jumped to its top or end
    // could pass for one that kept its place.
    ASSERT_GT(saved, 0.3f);

    // Copied because it is used again after the page has been left and reopened; a reference would
    // hang on the entries not being refilled.
    const CCharcterMainPageChar entry = page->Entries().front();
    // Called directly because a tap goes by ID, and here about eleven heroes share each ID.
    page->OnClickCharacter(entry);
    Play({"wait CUICharacterInfo/InfoTab", "back", "wait CUICharacterMainPage/Roster", "seconds 1"});
    EXPECT_NEAR(page->List()->GetNormalizedPosition(), saved, 0.01f) << "the same hero brings the place back";

    // The heroes of the second card stand in the top row: centring it brings the list back to its top.
    page->OnClickCharacter(entry);
    Play({"wait CUICharacterInfo/InfoTab"});
    // Stands for paging inside the information window: on return the roster compares this UID with
    // the hero it opened. Index 1 lies in the top row, indexes 0 to 3.
    CPlayer::SelectedCharacterUID = page->Entries()[1].CharUID;
    Play({"back", "wait CUICharacterMainPage/Roster", "seconds 1"});
    EXPECT_GT(page->List()->GetNormalizedPosition(), 0.95f) << "the hero paged to is brought in";

    // Moves the list off its top first; otherwise the last check would hold without any reset.
    page->List()->SetNormalizedPosition(0.6f);
    Play({"seconds 1", "back", "wait CUILobby", "seconds 1"});
    Ui().MoveWindow(MENU_STATE::CHARACTER, 0, false);
    Play({"wait CUICharacterMainPage/Roster", "seconds 1"});
    EXPECT_GT(page->List()->GetNormalizedPosition(), 0.99f) << "a new visit starts at the top";
}

// With the filter's focus on heroes not owned, those come first, yet the ones that can be summoned stand before all.
TEST_F(CharacterMainPageTest, TheFocusOnHeroesNotOwnedPutsThemFirstBehindTheSummonableOnes) {
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000004, .Quantity = 999});
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000001});
    std::vector<int64_t> owned;
    // The flag is the focus on heroes not owned, and the last argument receives the owned UIDs.
    // With the focus, summonable 2000004 leads, then 2000002, then the owned 2000001; without it
    // the last two change places.
    EXPECT_EQ(CUICharacterMainPage::OrderIDs({hero}, {2000002, 2000004}, true, owned),
              (std::vector<int>{2000004, 2000002, 2000001}));
    EXPECT_EQ(owned, (std::vector<int64_t>{7}));
    EXPECT_EQ(CUICharacterMainPage::OrderIDs({hero}, {2000002, 2000004}, false, owned),
              (std::vector<int>{2000004, 2000001, 2000002}));
}

TEST_F(CharacterMainPageTest, TheSummonOrderKeepsTheFiltersOrderInEachGroup) {
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000009, .Quantity = 999});
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000004, .Quantity = 999});
    std::vector<int64_t> owned;
    const std::vector<int> ids = CUICharacterMainPage::OrderIDs({}, {2000001, 2000009, 2000002, 2000004}, false, owned);
    // The input 1, 9, 2, 4 (last digits) splits into 9, 4 with pieces and 1, 2 without. Sorting by
    // ID would put 4 before 9.
    EXPECT_EQ(ids, (std::vector<int>{2000009, 2000004, 2000001, 2000002}));
    EXPECT_TRUE(owned.empty());
}

TEST_F(CharacterMainPageTest, TheOlderListSortsTheOwnedHeroesByTheFiltersOrderOnlyWhenFiltering) {
    for (const auto& [uid, level] : {std::pair{1000, 1}, {1001, 60}, {1002, 20}})
        CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = uid, .ID = 2000001 + int(uid - 1000), .Level = level});
    const auto page = OpenRoster();
    std::vector<int64_t> byPower = {1000, 1001, 1002};
    // The expected order is computed from the battle power, since the heroes differ in ID as well
    // as level. The stable sort leaves equal powers in UID order.
    std::ranges::stable_sort(byPower, std::greater<>(), [](int64_t uid) {
        return CPlayer::CharacterInventory().GetCharacter(uid)->BattlePower();
    });
    page->SetList(true);
    EXPECT_EQ(page->SortedUIDs(), byPower) << "the strongest first";
    page->SetList(false);
    std::vector<int64_t> held;
    // Without filtering, the page follows the inventory's own container, so the expectation walks
    // that same container instead of assuming an order.
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) held.push_back(uid);
    EXPECT_EQ(page->SortedUIDs(), held);
    EXPECT_GT(page->Entries().size(), 3u) << "the heroes not owned follow";
    // The three owned heroes take indexes 0 to 2, which makes index 3 the first one not owned.
    EXPECT_EQ(page->Entries()[3].CharUID, 0);
}

TEST_F(CharacterMainPageTest, CardsShowPiecesLocksAndTheListFindsAndMarksItsEntries) {
    auto& inventory = CPlayer::CharacterInventory();
    inventory.CreateCharacter(CharacterSetup{.UID = 21, .ID = 2000001, .Level = 10, .Star = 9});
    inventory.CreateCharacter(CharacterSetup{.UID = 30, .ID = 2000002, .Level = 10});
    inventory.CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000001, .Quantity = 7});
    // Read from the game's data so the test does not fix the number. It must be above zero, or a
    // hero without pieces would already have enough.
    const int needed = PiecesOf(2000003).Needed;
    ASSERT_GT(needed, 0);
    inventory.CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000003, .Quantity = needed});
    inventory.InSynchroCharacterIDs = {2000002};
    const auto page = OpenRoster();
    // The marks were set while the roster opened and stay on the cards. Clearing here means a
    // failed assertion further down cannot return with the set still filled.
    inventory.InSynchroCharacterIDs.clear();
    // Finds only cards in view and gives null for the rest, so check the result before using it.
    // The ID is enough here because no hero is owned twice.
    const auto card = [&](int id) -> Handle<Node> {
        for (const auto& cell : page->List()->GetNode()->GetComponentsInChildren<CUICharacterMainPageScrollCell>())
            if (cell->GetNode()->IsActiveInTree() && cell->CharacterID() == id) return cell->GetNode();
        return nullptr;
    };
    const auto shown = [](const Handle<Node>& root, std::string_view name) {
        const Handle<Node> node = root->FindByName(name);
        return node && node->IsActiveInTree();
    };
    struct Case {
        const char* what;
        int id;
        std::string count;
        bool full, locked, summonable;
    };
    // The first gauge is full because of the nine stars, not the 7 pieces. The second hero is both
    // locked and summonable: enough pieces do not lift the lock until it is owned.
    const Case cases[] = {
        {"a hero at nine stars: the bare count and a full gauge", 2000001, "7", true, false, false},
        {"a hero not owned with enough pieces can be summoned", 2000003, Format("{0}/{0}", needed), true, true, true},
        {"a hero not owned without pieces is locked", 2000004, Format("0/{0}", PiecesOf(2000004).Needed), false, true,
         false},
    };
    ASSERT_TRUE(card(2000002));
    EXPECT_TRUE(shown(card(2000002), "Synchro")) << "the roster marks a hero seated in the synchro room";
    EXPECT_FALSE(shown(card(2000001), "Synchro"));
    for (const Case& c : cases) {
        const Handle<Node> node = card(c.id);
        ASSERT_TRUE(node) << c.what;
        EXPECT_EQ(node->FindByName("PieceCount")->GetComponent<Text>()->GetText(), c.count) << c.what;
        EXPECT_EQ(shown(node, "PieceFull"), c.full) << c.what;
        EXPECT_EQ(shown(node, "m_LockImage"), c.locked) << c.what;
        EXPECT_EQ(shown(node, "Summonable"), c.summonable) << c.what;
    }

    const auto list = page->List();
    const auto& entries = page->Entries();
    // A UID that is not listed gives the number of entries, one past the last index, so pass only
    // listed ones.
    const auto indexOf = [&](int64_t uid) {
        return int(std::ranges::find(entries, uid, &CCharcterMainPageChar::CharUID) - entries.begin());
    };
    EXPECT_EQ(list->GetIndexByName("2000003"),
              int(std::ranges::find(entries, 2000003, &CCharcterMainPageChar::ID) - entries.begin()));
    // Text that is no number and an ID without an entry both end in -1.
    EXPECT_EQ(list->GetIndexByName("hero"), -1);
    EXPECT_EQ(list->GetIndexByName("2000099"), -1) << "no such entry";
    EXPECT_TRUE(list->FindChar(int64_t{30}));
    EXPECT_FALSE(list->FindChar(int64_t{25}));

    // The marking walks the UIDs in order and stops at the first one that is not listed.
    list->AddSelectedChar(std::set<int64_t>{21, 25, 30});
    EXPECT_TRUE(list->IsMarked(indexOf(21)));
    // 30 is listed, but the walk over 21, 25, 30 ended at 25 and never reached it.
    EXPECT_FALSE(list->IsMarked(indexOf(30)));

    // Positions outside 0 to 1 are clamped: 1.7 becomes 1 and -0.2 becomes 0.
    for (const auto [asked, set] : {std::pair{1.7f, 1.f}, {-0.2f, 0.f}}) {
        list->SetNormalizedPosition(asked);
        EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), set) << asked;
    }

    // The transform mode marks entries; without any the list keeps its marks, but takes the mode all the same, for the
    // exchange's list that fills it next.
    list->SetCharState(CHARPAGE_STATE::TRANSFORM);
    EXPECT_TRUE(list->MultiSelect);
    // Hero 21 was marked above; entering the mode with entries present drops that mark.
    EXPECT_FALSE(list->IsMarked(indexOf(21)));
    list->SetCharState(CHARPAGE_STATE::DEFAULT);
    EXPECT_FALSE(list->MultiSelect);
    // Sets the mark again so that the empty list below has one to keep.
    list->AddSelectedChar(std::set<int64_t>{21});
    list->SetDataNoFade({});
    list->SetCharState(CHARPAGE_STATE::TRANSFORM);
    EXPECT_TRUE(list->MultiSelect);
    // The index is still looked up in the page's entries, not in the data just emptied from the
    // list.
    EXPECT_TRUE(list->IsMarked(indexOf(21)));
}

}  // namespace
