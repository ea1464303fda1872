/*
 * Drives the automatic selection filter through taps and drags and compares the sets it writes
 * with the expected choices. While the popup is open the tests read its working copy; after
 * Confirm they read State, which the callback has replaced with the result.
 */
#include "ui/filters/auto_select_filter_popup.h"
#include "foundation/language.h"
#include "ui/ui_test.h"

namespace {

using namespace CUIEnums;

class AutoSelectFilterPopupTest : public UITest {
protected:
    void Open(UI_FILTER_POPUP_TYPE type) {
        // Each opening starts from a fresh state, so choices confirmed earlier in a test do not
        // carry over into the next opening.
        State = MakeShared<CFilterResult>(type);
        Ui().GetUI<CUIFilterAutoSelectPopup>()->Open(type, State,
                                                     [this](Shared<CFilterResult> result) { State = result; });
        Play({"wait CUIFilterAutoSelectPopup", "seconds 0.3"});
    }
    const CFilterResult& Working() { return *Ui().GetUI<CUIFilterAutoSelectPopup>()->WorkingCopy(); }

    Shared<CFilterResult> State;
};

TEST_F(AutoSelectFilterPopupTest, TheSliderChoosesARangeOfEnhanceLevels) {
    Open(UI_FILTER_POPUP_TYPE::AUTO_SELECT);
    EXPECT_FALSE(CanReach("EnhanceAll"));
    // The drag is far longer than the slider, so the high handle stops at the low end: 0~10
    // becomes 0~0 and the set holds ENHANCE_0 alone.
    Play({"expect Range \"0~10 Enhance\"", "drag Levels/High -5000 0"});
    EXPECT_EQ(Working().m_EnhanceSelectSet, std::set{UI_FILTER_ENHANCE::ENHANCE_0});
    EXPECT_TRUE(CanReach("EnhanceAll")) << "the all row may be pressed again";
    Play({"expect Range \"0~0 Enhance\"", "tap EnhanceAll", "expect Range \"0~10 Enhance\""});
    EXPECT_EQ(Working().m_EnhanceSelectSet, std::set{UI_FILTER_ENHANCE::ALL});
    // The full range is stored as ALL, which does not count as filtering.
    EXPECT_FALSE(Working().IsFillteringNew());
}

TEST_F(AutoSelectFilterPopupTest, GradesAndStarsFollowTheToggleRule) {
    Open(UI_FILTER_POPUP_TYPE::AUTO_SELECT);
    Play({"tap GradeNORMAL", "tap GradeMAGIC", "tap GradeRARE"});
    EXPECT_EQ(Working().m_ItemGradeSelectSet.size(), 3u);
    // The fourth grade completes the category, so the set collapses from three values to ALL
    // instead of growing to four.
    Play({"tap GradeUNIQUE"});
    EXPECT_EQ(Working().m_ItemGradeSelectSet, std::set{UI_FILTER_ITEM_GRADE::ALL});
    Play({"tap Star4", "tap Star5", "tap Confirm", "gone CUIFilterAutoSelectPopup"});
    EXPECT_EQ(State->m_StarSelectSet, (std::set{UI_FILTER_STAR::STAR_4, UI_FILTER_STAR::STAR_5}));

    Open(UI_FILTER_POPUP_TYPE::AUTO_SELECT);
    Play({"tap Star2", "tap Reset"});
    EXPECT_EQ(Working().m_StarSelectSet, std::set{UI_FILTER_STAR::ALL});
    // The direction is kept, though the selection takes no order.
    Play({"tap Order"});
    EXPECT_FALSE(Working().m_SortOrder.second);
}

TEST_F(AutoSelectFilterPopupTest, SellingOffersNoEnhanceLevels) {
    Open(UI_FILTER_POPUP_TYPE::AUTO_SELECT_SELL);
    EXPECT_FALSE(CanReach("Levels"));
    EXPECT_TRUE(CanReach("Star3"));
    Play({"tap Confirm", "gone CUIFilterAutoSelectPopup"});
    // With the slider hidden, the confirmed result still carries ALL, so enhance levels narrow
    // nothing when selling.
    EXPECT_EQ(State->m_EnhanceSelectSet, std::set{UI_FILTER_ENHANCE::ALL});
}

TEST_F(AutoSelectFilterPopupTest, LooksRightInEachLanguage) {
    const std::pair<COption::LANGUAGE_TYPE, std::string_view> shots[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "shot filter_auto_en.png"},
        {COption::LANGUAGE_TYPE::KOREAN, "shot filter_auto_ko.png"},
        {COption::LANGUAGE_TYPE::FRENCH, "shot filter_auto_fr.png"}};
    for (const auto& [language, shot] : shots) {
        // The language is set before the popup opens and put back to English after the loop, as it
        // is shared beyond this fixture.
        COption::SetLanguageType(language);
        Open(UI_FILTER_POPUP_TYPE::AUTO_SELECT);
        Play({"tap GradeRARE", "drag Levels/High -200 0", shot, "back", "gone CUIFilterAutoSelectPopup"});
    }
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
