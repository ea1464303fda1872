/*
 * Runs the character filter popup against nine known heroes and checks both what it writes and
 * which heroes the result lets through. The popup edits a working copy; Confirm hands that copy to
 * the callback, which puts it in State, while Back drops it. A category without a choice holds its
 * single all value, not an empty set, and many checks rest on that rule.
 */
#include "ui/filters/character_filter_popup.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using CUIEnums::UI_FILTER_CATEGORY_TYPE;
using CUIEnums::UI_FILTER_POPUP_TYPE;

/// The nine sample heroes, each a level of ten times its place: 2000001 (fire attacker) ... 2000009 (earth priest).
class CharacterFilterPopupTest : public UITest {
protected:
    // The player's data is cleared first, and again in the destructor, because CPlayer is shared
    // between tests. Hero i gets UID 100 + i, ID 2000000 + i and level 10 * i, so an order by
    // level is also an order by place.
    CharacterFilterPopupTest() {
        CPlayer::RemoveAll();
        for (int i = 1; i <= 9; ++i)
            Heroes.push_back(CPlayer::CharacterInventory().CreateCharacter(
                CharacterSetup{.UID = 100 + i, .ID = 2000000 + i, .Level = 10 * i}));
    }

    ~CharacterFilterPopupTest() override { CPlayer::RemoveAll(); }

    /// Opens the popup on the list's state; a confirmed copy replaces it, as a list does.
    void Open(UI_FILTER_POPUP_TYPE type) {
        Ui().GetUI<CUIFilterCharacterPopup>()->Open(type, State,
                                                    [this](Shared<CFilterResult> result) { State = result; });
        Play({"wait CUIFilterCharacterPopup", "seconds 0.3"});
    }

    // Applies the current State to the heroes and gives their places in the order the list would
    // show them: ID 2000008 % 100 is 8.
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (const auto& hero : CFilterResult::GetFilterCharacterData(State, Heroes)) ids.push_back(hero->ID() % 100);
        return ids;
    }

    std::vector<Shared<CCharacterData>> Heroes;
    Shared<CFilterResult> State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::CHARACTER);
};

TEST_F(CharacterFilterPopupTest, ConfirmedChoicesNarrowAndSortTheList) {
    // Holding the first state keeps it alive after State is replaced, so it can still be compared
    // and inspected.
    const auto original = State;
    Open(UI_FILTER_POPUP_TYPE::CHARACTER);
    EXPECT_FALSE(CanReach("ElementAll")) << "the all row is locked while it is on";
    Play({"tap ElementFIRE", "tap ElementEARTH", "tap SortLEVEL/Choice", "tap SortLEVEL/Order", "tap Confirm",
          "gone CUIFilterCharacterPopup"});
    EXPECT_NE(State, original) << "the list receives the working copy";
    EXPECT_EQ(original->m_ElementSelectSet.size(), 1u) << "and its own state is never written";
    EXPECT_EQ(State->m_SortOrder, std::pair(UI_FILTER_CATEGORY_TYPE::SORT_LEVEL, false));
    // Fire and earth leave heroes 1, 3, 4, 8 and 9. The order is now false, which sorts from low
    // to high: levels 10, 30, 40, 80, 90.
    EXPECT_THAT(Shown(), testing::ElementsAre(1, 3, 4, 8, 9));
    EXPECT_TRUE(State->IsFillteringNew());

    Open(UI_FILTER_POPUP_TYPE::CHARACTER);
    Play({"tap ClassATTACKER", "tap SortLEVEL/Order", "tap Confirm", "gone CUIFilterCharacterPopup"});
    // The second opening builds on the confirmed state: the elements and the level sort remain,
    // attackers cut the five heroes to 1 and 8, and the order turned back on puts level 80 before
    // level 10.
    EXPECT_THAT(Shown(), testing::ElementsAre(8, 1));
}

TEST_F(CharacterFilterPopupTest, BackAndResetLeaveTheListsStateAlone) {
    Open(UI_FILTER_POPUP_TYPE::CHARACTER);
    Play({"tap StarBorn3", "back", "gone CUIFilterCharacterPopup"});
    EXPECT_FALSE(State->IsFillteringNew());

    Open(UI_FILTER_POPUP_TYPE::CHARACTER);
    // Here the copy is confirmed and does replace State, but Reset has already returned it to the
    // all values, so all nine heroes pass.
    Play({"tap StarBorn3", "tap ChainSTARTER", "tap Reset", "tap Confirm", "gone CUIFilterCharacterPopup"});
    EXPECT_FALSE(State->IsFillteringNew());
    EXPECT_EQ(Shown().size(), 9u);
}

TEST_F(CharacterFilterPopupTest, ChoosingEveryValueOfACategoryIsChoosingNone) {
    Open(UI_FILTER_POPUP_TYPE::CHARACTER);
    const auto popup = Ui().GetUI<CUIFilterCharacterPopup>();
    Play({"tap ElementEARTH", "tap ElementWATER", "tap ElementFIRE", "tap ElementLIGHT"});
    EXPECT_EQ(popup->WorkingCopy()->m_ElementSelectSet.size(), 4u);
    // The fifth and last element turns the set of four into the all value, and the all row locks
    // again.
    Play({"tap ElementDARK"});
    EXPECT_EQ(popup->WorkingCopy()->m_ElementSelectSet, std::set{CHARACTER_ELEMENT_TYPE::CET_NONE});
    EXPECT_FALSE(CanReach("ElementAll"));

    // The second tap takes away the only class chosen, and the set falls back to the all value
    // instead of becoming empty.
    Play({"tap ClassMAGE", "tap ClassMAGE"});
    EXPECT_EQ(popup->WorkingCopy()->m_ClassSelectSet, std::set{CHARACTER_CLASS_TYPE::CCT_NONE});
    Play({"tap StarBorn1", "tap StarBorn2"});
    EXPECT_TRUE(CanReach("StarBornAll"));
    Play({"tap StarBornAll"});
    EXPECT_EQ(popup->WorkingCopy()->m_StarBornSelectSet, std::set{CUIEnums::UI_FILTER_STAR::ALL});
}

TEST_F(CharacterFilterPopupTest, FocusAndSortRowsWriteTheirChoice) {
    using enum UI_FILTER_CATEGORY_TYPE;
    State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
    // An empty set is a different value from the one holding CET_NONE, so this checks that opening
    // turns the first into the second.
    State->m_ElementSelectSet.clear();
    Open(UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE);
    const auto working = [] { return Ui().GetUI<CUIFilterCharacterPopup>()->WorkingCopy(); };
    EXPECT_EQ(working()->m_ElementSelectSet, std::set{CHARACTER_ELEMENT_TYPE::CET_NONE})
        << "an empty set is drawn and kept as its all value";

    Play({"tap FocusREDDOT"});
    EXPECT_EQ(working()->m_Focus, FOCUS_NONE);
    Play({"tap FocusOBTAINED"});
    EXPECT_EQ(working()->m_Focus, FOCUS_CHARACTER_OBTAINED);

    // A row that is not the current sort shows its order on; its order toggle writes the direction at once.
    Play({"tap SortGROWTH_GOAL/Order"});
    // The tap turned off the growth row's own toggle. The direction changes although the sort
    // category is still SORT_STAR_BORN, and choosing the growth row next brings its false along.
    EXPECT_EQ(working()->m_SortOrder, std::pair(SORT_STAR_BORN, false));
    Play({"tap SortGROWTH_GOAL/Choice"});
    EXPECT_EQ(working()->m_SortOrder, std::pair(SORT_GROWTH_GOAL, false));
    // The star row's own toggle was not tapped, so it is still on, and choosing the row writes
    // true over the false left by the growth row.
    Play({"tap SortSTAR_BORN/Choice"});
    EXPECT_EQ(working()->m_SortOrder, std::pair(SORT_STAR_BORN, true)) << "the chosen row takes its own order";
}

TEST_F(CharacterFilterPopupTest, EachKindOfListShowsItsOwnSections) {
    struct Case {
        UI_FILTER_POPUP_TYPE type;
        std::vector<std::string_view> shown, hidden;
    };
    const Case cases[] = {
        {UI_FILTER_POPUP_TYPE::CHARACTER,
         {"Chains", "SortLEVEL", "FocusASSIGNED"},
         {"SortCHARACTER_NAME", "FocusOBTAINED"}},
        {UI_FILTER_POPUP_TYPE::CHARACTER_ARCHIVE,
         {"SortGROWTH_GOAL", "FocusUNOBTAINED"},
         {"Stars", "Chains", "SortLEVEL"}},
        {UI_FILTER_POPUP_TYPE::CHARACTER_SUPPORTER, {"Chains", "Stars"}, {"Elements", "FocusTitle", "FocusREDDOT"}},
        {UI_FILTER_POPUP_TYPE::CHARACTER_EXPLORATION_RUINISLAND,
         {"Elements", "SortSELECT_ELEMENT"},
         {"Classes", "SortLEVEL"}},
        {UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_TACTICS, {"SortSTAR_BORN", "StarBorns"}, {"Stars", "SortSTAR"}},
    };
    for (const Case& c : cases) {
        // The state is made anew with the same type as the popup, so neither the sort nor the
        // focus of the previous kind of list lingers.
        State = MakeShared<CFilterResult>(c.type);
        Open(c.type);
        for (const auto name : c.shown) EXPECT_TRUE(CanReach(name)) << name << " for " << int(c.type);
        for (const auto name : c.hidden) EXPECT_FALSE(CanReach(name)) << name << " for " << int(c.type);
        Play({"back", "gone CUIFilterCharacterPopup"});
    }
}

TEST_F(CharacterFilterPopupTest, LooksRightInEachLanguage) {
    for (const auto language :
         {COption::LANGUAGE_TYPE::ENGLISH, COption::LANGUAGE_TYPE::KOREAN, COption::LANGUAGE_TYPE::FRENCH}) {
        // Set before opening, so that the popup is built in the language of the picture; English
        // is restored after the loop for the tests that follow.
        COption::SetLanguageType(language);
        Open(UI_FILTER_POPUP_TYPE::CHARACTER);
        Play({"tap ElementWATER", "tap StarBorn5"});
        Play({std::string_view(language == COption::LANGUAGE_TYPE::ENGLISH  ? "shot filter_character_en.png"
                               : language == COption::LANGUAGE_TYPE::KOREAN ? "shot filter_character_ko.png"
                                                                            : "shot filter_character_fr.png")});
        Play({"back", "gone CUIFilterCharacterPopup"});
    }
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
