/*
 * Drives the gem filter popup with scripted taps, following its choices from the working copy to
 * the state held by the fixture. Open passes State and a callback that replaces it, so State
 * changes on Confirm and stays as it was after back. The tests cover the grade and option rows
 * with their all rows, what Confirm and Reset hand back, and the look in three languages.
 */
#include "ui/filters/gem_filter_popup.h"
#include "engine/scene/node.h"
#include "foundation/language.h"
#include "ui/controls/toggle.h"
#include "ui/ui_test.h"

namespace {

using namespace CUIEnums;

class GemFilterPopupTest : public UITest {
protected:
    void Open() {
        Ui().GetUI<CUIFilterGemPopup>()->Open(UI_FILTER_POPUP_TYPE::GEM, State,
                                              [this](Shared<CFilterResult> result) { State = result; });
        Play({"wait CUIFilterGemPopup", "seconds 0.3"});
    }
    // The popup must have been opened before this is read, since the copy is dereferenced without
    // a check.
    const CFilterResult& Working() { return *Ui().GetUI<CUIFilterGemPopup>()->WorkingCopy(); }

    // Replaced by the callback on Confirm, so later calls to Open start from the choices confirmed
    // last.
    Shared<CFilterResult> State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::GEM);
};

TEST_F(GemFilterPopupTest, GradesAndOptionsCollapseToAllOnceEveryOneIsChosen) {
    Open();
    Play({"tap Grade3"});
    EXPECT_EQ(Working().m_GemGradeSet, std::set{UI_FILTER_GEM_GRADE::GRADE_3});
    EXPECT_TRUE(CanReach("GradeAll"));
    // With Grade3 already on, these five taps complete the six grades, and the set turns into ALL
    // alone.
    Play({"tap Grade1", "tap Grade2", "tap Grade4", "tap Grade5", "tap Grade6"});
    EXPECT_EQ(Working().m_GemGradeSet, std::set{UI_FILTER_GEM_GRADE::ALL});
    EXPECT_FALSE(CanReach("GradeAll"));

    Play({"tap OptionATK_RATE", "tap OptionDEF_RATE", "tap OptionAll"});
    EXPECT_EQ(Working().m_GemStatOption, std::set{UI_FILTER_STAT_OPTION::ALL});
    // Taking off the only chosen option brings ALL back, so the set does not end up empty.
    Play({"tap OptionATK_RATE", "tap OptionATK_RATE"});
    EXPECT_EQ(Working().m_GemStatOption, std::set{UI_FILTER_STAT_OPTION::ALL});

    // Choosing all on clears the chosen grades' toggles as well as the set.
    const Handle<Node> popup = Ui().GetUI<CUIFilterGemPopup>()->GetNode();
    // Reads the toggle in the node tree, because a correct set does not prove that the rows were
    // redrawn to match.
    const auto on = [&](std::string_view row) { return popup->FindByName(row)->GetComponent<CUIToggle>()->IsOn(); };
    Play({"tap Grade2", "tap Grade4"});
    EXPECT_EQ(Working().m_GemGradeSet, (std::set{UI_FILTER_GEM_GRADE::GRADE_2, UI_FILTER_GEM_GRADE::GRADE_4}));
    Play({"tap GradeAll"});
    EXPECT_EQ(Working().m_GemGradeSet, std::set{UI_FILTER_GEM_GRADE::ALL});
    EXPECT_FALSE(on("Grade2") || on("Grade4"));
    EXPECT_TRUE(on("GradeAll"));

    // Every option row but the all row is the same as none.
    const char* options[] = {"HP_RATE",
                             "ATK_RATE",
                             "DEF_RATE",
                             "SPEED_ADD",
                             "CRITICAL_RATE_OAT_ADD",
                             "CRITICAL_DMG_RATE_OAT_ADD",
                             "BUFF_CHANCE_RATE",
                             "BUFF_RESIST_RATE"};
    // Stops one short of the end, so seven of the eight options are on and the set still lists
    // them one by one.
    for (size_t i = 0; i + 1 < std::size(options); ++i) Play({"tap Option" + std::string(options[i])});
    EXPECT_EQ(Working().m_GemStatOption.size(), std::size(options) - 1);
    // The eighth option completes the list. The set collapses to ALL, the all row turns on, and
    // the single rows turn off.
    Play({"tap Option" + std::string(options[std::size(options) - 1])});
    EXPECT_EQ(Working().m_GemStatOption, std::set{UI_FILTER_STAT_OPTION::ALL});
    EXPECT_TRUE(on("OptionAll"));
    EXPECT_FALSE(on("OptionHP_RATE"));
}

TEST_F(GemFilterPopupTest, OnlyConfirmHandsTheChoicesBack) {
    Open();
    Play({"tap Grade2", "back", "gone CUIFilterGemPopup"});
    EXPECT_FALSE(State->IsFillteringNew());

    Open();
    // The order row is tapped without choosing a sort first, as SORT_GEM_GRADE is already the
    // default key; the tap turns its direction to false.
    Play({"tap Grade2", "tap OptionHP_RATE", "tap SortGEM_GRADE/Order", "tap Confirm", "gone CUIFilterGemPopup"});
    EXPECT_EQ(State->m_GemGradeSet, std::set{UI_FILTER_GEM_GRADE::GRADE_2});
    EXPECT_EQ(State->m_GemStatOption, std::set{UI_FILTER_STAT_OPTION::HP_RATE});
    EXPECT_EQ(State->m_SortOrder, std::pair(UI_FILTER_CATEGORY_TYPE::SORT_GEM_GRADE, false));

    Open();
    // Reset clears the grade, the option and the direction in the copy, and Confirm then carries
    // that to State.
    Play({"tap Reset", "tap Confirm", "gone CUIFilterGemPopup"});
    EXPECT_FALSE(State->IsFillteringNew());
    // Checked apart from IsFillteringNew, which does not count the direction.
    EXPECT_EQ(State->m_SortOrder, std::pair(UI_FILTER_CATEGORY_TYPE::SORT_GEM_GRADE, true));
}

TEST_F(GemFilterPopupTest, LooksRightInEachLanguage) {
    const std::pair<COption::LANGUAGE_TYPE, std::string_view> shots[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "shot filter_gem_en.png"},
        {COption::LANGUAGE_TYPE::KOREAN, "shot filter_gem_ko.png"},
        {COption::LANGUAGE_TYPE::FRENCH, "shot filter_gem_fr.png"}};
    for (const auto& [language, shot] : shots) {
        // The language is set before Open so that the popup is opened in it.
        COption::SetLanguageType(language);
        Open();
        // Back drops the two choices, so the next language starts from an unfiltered state and the
        // same taps turn the rows on again.
        Play({"tap Grade4", "tap OptionCRITICAL_DMG_RATE_OAT_ADD", shot, "back", "gone CUIFilterGemPopup"});
    }
    // The setting is static and would otherwise stay French for the tests that follow.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
