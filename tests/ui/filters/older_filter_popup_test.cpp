/*
 * Drives the older filter popup by taps and compares its working copy with the state it hands
 * back. Open and OpenEquipment pass State in, and their callback replaces State with the confirmed
 * result, so a later opening starts from what the earlier one confirmed. Taps change the working
 * copy alone until Confirm; Cancel and back leave State as it was.
 */
#include "ui/filters/older_filter_popup.h"
#include "drive/screen.h"
#include "foundation/language.h"
#include "ui/ui_test.h"

#include <set>

namespace {

using namespace CUIEnums;

class OlderFilterPopupTest : public UITest {
protected:
    // The 0.3 seconds after the wait let the popup settle before the first tap.
    void Open(FILTER_POPUP_TYPE type) {
        Ui().GetUI<CUIFilterPopUp>()->Open(type, State, [this](Shared<CFilterResult> result) { State = result; });
        Play({"wait CUIFilterPopUp", "seconds 0.3"});
    }
    void OpenEquipment(ITEM_SUB_TYPE subType) {
        Ui().GetUI<CUIFilterPopUp>()->Open(FILTER_POPUP_TYPE::ITEM, subType, State,
                                           [this](Shared<CFilterResult> result) { State = result; });
        Play({"wait CUIFilterPopUp", "seconds 0.3"});
    }
    // Dereferences the popup's copy directly, so a popup must have been opened first.
    const CFilterResult& Working() { return *Ui().GetUI<CUIFilterPopUp>()->WorkingCopy(); }

    Shared<CFilterResult> State = MakeShared<CFilterResult>(FILTER_POPUP_TYPE::CHARACTER);
};

TEST_F(OlderFilterPopupTest, EachToggleStandsForItsValueAndMarksItsPlace) {
    Open(FILTER_POPUP_TYPE::CHARACTER);
    Play({"tap Star1", "tap ClassRANGER", "tap ElementEARTH"});
    EXPECT_EQ(Working().HashStar, std::set{1});
    EXPECT_EQ(Working().HashClass, std::set{CHARACTER_CLASS_TYPE::CCT_RANGER});
    EXPECT_EQ(Working().HashElement, std::set{CHARACTER_ELEMENT_TYPE::CET_EARTH});
    // The list has a place for each of the six star toggles, and star 1 marks the first, while
    // HashStar holds the value itself.
    EXPECT_EQ(Working().StarSelectList, (std::vector{1, 0, 0, 0, 0, 0}));
    Play({"tap Star1"});
    EXPECT_TRUE(Working().HashStar.empty()) << "no toggle on filters nothing";

    // The character sorts only; the direction belongs to the sort that is chosen.
    EXPECT_FALSE(CanReach("SortITEM_GRADE"));
    Play({"tap SortLEVEL", "tap SortLEVEL/Order"});
    EXPECT_EQ(Working().SortOrder, std::pair(FILTER_SORT_ORDER::LEVEL, false));
    EXPECT_EQ(Working().SortSelectList, (std::vector{1, 0}));
    Play({"tap SortSTAR"});
    EXPECT_EQ(Working().SortOrder.first, FILTER_SORT_ORDER::STAR);

    Play({"tap Confirm", "gone CUIFilterPopUp"});
    EXPECT_EQ(State->HashClass, std::set{CHARACTER_CLASS_TYPE::CCT_RANGER});

    // The marks come back with the state, and cancel gives nothing back.
    Open(FILTER_POPUP_TYPE::CHARACTER);
    EXPECT_EQ(Working().HashElement, std::set{CHARACTER_ELEMENT_TYPE::CET_EARTH});
    Play({"tap ElementDARK", "tap Cancel", "gone CUIFilterPopUp"});
    EXPECT_EQ(State->HashElement, std::set{CHARACTER_ELEMENT_TYPE::CET_EARTH});
}

TEST_F(OlderFilterPopupTest, EquipmentOpensOnItsBasicSortAndHidesWhatItsSlotLacks) {
    // The fixture starts with a character state, so the equipment cases need an item state of
    // their own.
    State = MakeShared<CFilterResult>(FILTER_POPUP_TYPE::ITEM);
    State->SetIDSelectList = {0, 1};
    OpenEquipment(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    // The pair is the number of the sort and its direction: star with 1 here, where the level sort
    // turned round in the character test ended in 0.
    EXPECT_EQ(Working().SortSelectList, (std::vector{int(FILTER_SORT_ORDER::STAR), 1}));
    EXPECT_FALSE(CanReach("Set1"));
    // The stored set marks stay in the list though a weapon offers no sets, but they yield no set
    // ID to filter by.
    EXPECT_EQ(Working().SetIDSelectList, (std::vector{0, 1}));
    EXPECT_TRUE(Working().HashSetID.empty());
    EXPECT_TRUE(CanReach("StatOption12"));
    Play({"tap StatOption12", "expect StatOption12 Speed", "back", "gone CUIFilterPopUp"});

    // Back left State untouched, so the marks {0, 1} return. A helmet does offer sets, and the
    // mark in the second place now becomes set ID 1.
    OpenEquipment(ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    EXPECT_EQ(Working().HashSetID, std::set{1});
    Play({"tap GradeRARE", "tap Confirm", "gone CUIFilterPopUp"});
    EXPECT_EQ(State->HashGrade, std::set{ITEM_GRADE::IG_RARE});

    OpenEquipment(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS);
    EXPECT_FALSE(CanReach("Level0"));
    EXPECT_FALSE(CanReach("StatOption0"));
}

TEST_F(OlderFilterPopupTest, LooksRightInEachLanguage) {
    State = MakeShared<CFilterResult>(FILTER_POPUP_TYPE::ITEM);
    const std::pair<COption::LANGUAGE_TYPE, std::string_view> shots[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "shot filter_older_en.png"},
        {COption::LANGUAGE_TYPE::KOREAN, "shot filter_older_ko.png"},
        {COption::LANGUAGE_TYPE::FRENCH, "shot filter_older_fr.png"}};
    // A set drops duplicates, so three entries at the end mean that the name differed in all three
    // languages.
    std::set<std::string> statNames;
    for (const auto& [language, shot] : shots) {
        // A change of language restarts the game, so each language gets a popup of its own.
        COption::SetLanguageType(language);
        Open(FILTER_POPUP_TYPE::ITEM);
        statNames.insert(ShownNodes::Texts(*ShownNodes::Find("StatOption0").at(0)).at(0));
        Play({"tap GradeUNIQUE", "tap StatOption4", shot, "back", "gone CUIFilterPopUp"});
        // Destroying the node and stepping once makes the next GetUI start from a new popup
        // instead of one labelled in the previous language.
        Ui().GetUI<CUIFilterPopUp>()->GetNode()->Destroy();
        Step();
    }
    // The language is a global setting and would otherwise carry over into later tests.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    EXPECT_EQ(statNames.size(), 3u) << "the stat options are named in the language of the game";
}

}  // namespace
