#include "ui/filters/option_list_popup.h"
#include "foundation/language.h"
#include "ui/ui_test.h"

namespace {

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

class OptionListPopupTest : public UITest {
protected:
    void Open(UI_FILTER_CATEGORY_TYPE category) {
        Ui().GetUI<CUIFilterListOptionPopup>()->Open(
            category, State, [this](Shared<CFilterResult>) { Calls.push_back("result"); },
            [this](Shared<CFilterResult> state) {
                Calls.push_back("close");
                EXPECT_EQ(state, State);
            });
        Play({"wait CUIFilterListOptionPopup", "seconds 0.3"});
    }

    Shared<CFilterResult> State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    std::vector<std::string> Calls;
};

TEST_F(OptionListPopupTest, MarksAreWrittenIntoTheCallersStateOnConfirm) {
    Open(FILTER_MAIN_STAT_OPTION);
    EXPECT_FALSE(CanReach("All"));
    Play({"tap StatOptions/Cell[0]"});
    EXPECT_TRUE(CanReach("All"));
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_ItemStatMainOptionSelectSet, std::set{UI_FILTER_STAT_OPTION::HP_ADD});
    EXPECT_EQ(Calls, (std::vector<std::string>{"result", "close"}));

    Calls.clear();
    Open(FILTER_MAIN_STAT_OPTION);
    Play({"tap StatOptions/Cell[0]", "back", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_ItemStatMainOptionSelectSet, std::set{UI_FILTER_STAT_OPTION::HP_ADD});
    EXPECT_EQ(Calls, std::vector<std::string>{"close"});

    Open(FILTER_ITEM_OOPARTS);
    Play({"tap OopartsOptions/Cell[0]", "tap OopartsOptions/Cell[1]"});
    EXPECT_FALSE(CanReach("All")) << "marking every entry is marking none";
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_IteOopartsOptionSelectSet, std::set{UI_FILTER_OOPARTS_OPTION::ALL});
}

TEST_F(OptionListPopupTest, TheSortListKeepsOneChoice) {
    Open(SORT_OPTION);
    EXPECT_FALSE(CanReach("All"));
    Play({"tap SortOptions/Cell[5]", "tap SortOptions/Cell[5]", "tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_SelectedSortStatOption, UI_FILTER_STAT_OPTION::DEF_ADD);

    State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    State->m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::ATK_RATE;
    Open(SORT_OPTION);
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_SelectedSortStatOption, UI_FILTER_STAT_OPTION::ATK_RATE);
}

TEST_F(OptionListPopupTest, LooksRightInEachLanguage) {
    const std::pair<COption::LANGUAGE_TYPE, std::string_view> shots[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "shot filter_options_en.png"},
        {COption::LANGUAGE_TYPE::KOREAN, "shot filter_options_ko.png"},
        {COption::LANGUAGE_TYPE::FRENCH, "shot filter_options_fr.png"}};
    for (const auto& [language, shot] : shots) {
        COption::SetLanguageType(language);
        Open(FILTER_ITEM_OOPARTS_TEAM);
        Play({"tap TeamOptions/Cell[1]", shot, "back", "gone CUIFilterListOptionPopup"});
    }
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
