/*
 * Tests the popup that lists the options of one filter or sort category. Open passes State and two
 * callbacks that log their names in Calls, so a test can check both the marks and the order in
 * which the caller is told. Confirm writes the marks into State itself, then reports the result
 * and the close; back reports the close alone. EntryNames reads a list's data directly for the
 * tests of content and order.
 */
#include "ui/filters/option_list_popup.h"
#include "assets/sound_type.h"
#include "engine/audio/audio_source.h"
#include "engine/world/camera.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "ui/display/filter_options.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

class OptionListPopupTest : public UITest {
protected:
    void Open(UI_FILTER_CATEGORY_TYPE category) {
        // The result callback ignores its argument because the popup edits the caller's own
        // object. The close callback checks that this same object comes back, not a copy.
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
    // The All toggle can be tapped while something is marked; with no mark it already stands for
    // the current choice and is out of reach.
    EXPECT_FALSE(CanReach("All"));
    Play({"tap StatOptions/Cell[0]"});
    EXPECT_TRUE(CanReach("All"));
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_ItemStatMainOptionSelectSet, std::set{UI_FILTER_STAT_OPTION::HP_ADD});
    EXPECT_EQ(Calls, (std::vector<std::string>{"result", "close"}));

    Calls.clear();
    Open(FILTER_MAIN_STAT_OPTION);
    // This tap unmarks the entry confirmed before. Back drops that change, so HP_ADD stays in the
    // state and no result is reported.
    Play({"tap StatOptions/Cell[0]", "back", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_ItemStatMainOptionSelectSet, std::set{UI_FILTER_STAT_OPTION::HP_ADD});
    EXPECT_EQ(Calls, std::vector<std::string>{"close"});

    Open(FILTER_ITEM_OOPARTS);
    // The category has two entries, so the second tap completes the list. The marks then collapse
    // to none, and confirming stores ALL instead of two values.
    Play({"tap OopartsOptions/Cell[0]", "tap OopartsOptions/Cell[1]"});
    EXPECT_FALSE(CanReach("All")) << "marking every entry is marking none";
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_IteOopartsOptionSelectSet, std::set{UI_FILTER_OOPARTS_OPTION::ALL});
}

TEST_F(OptionListPopupTest, TheSortListKeepsOneChoice) {
    Open(SORT_OPTION);
    EXPECT_FALSE(CanReach("All"));
    // The second tap on the same cell must not undo the first: a sort list keeps its choice, here
    // DEF_ADD in cell 5, where a filter list would unmark it.
    Play({"tap SortOptions/Cell[5]", "tap SortOptions/Cell[5]", "tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_SelectedSortStatOption, UI_FILTER_STAT_OPTION::DEF_ADD);

    // A fresh state shows that a sort chosen beforehand survives a confirm without any tap.
    State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    State->m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::ATK_RATE;
    Open(SORT_OPTION);
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_SelectedSortStatOption, UI_FILTER_STAT_OPTION::ATK_RATE);
}

// The close chime sounds however the popup is closed, before the caller hears of the close.
TEST_F(OptionListPopupTest, TheCloseChimeSoundsWhicheverWayThePopupCloses) {
    // Gives the name of the clip last played on the main camera's audio source. A missing camera,
    // source or shot yields an empty string, which then fails the comparison with the chime
    // instead of crashing the test.
    const auto lastSound = [] {
        const Handle<Camera> camera = Camera::Main();
        const Handle<AudioSource> source = camera ? camera->GetNode()->GetComponent<AudioSource>() : nullptr;
        const auto shot = source ? source->LastOneShot() : std::nullopt;
        return shot ? std::string(shot->Clip.Name()) : std::string();
    };
    // Interface sounds are heard where the main camera is.
    if (!Camera::Main()) Node::Create("Ears")->AddComponent<Camera>()->IsMain = true;
    const std::string chime = CUtilUI::GetUISoundFileName(UI_SOUND_TYPE::POPUP_CLOSE);
    for (const std::string_view way : {"tap Confirm", "back"}) {
        std::string heard;
        // The sound is read inside the close callback, not after the popup has gone, which is what
        // proves that the chime comes before the caller is told. This opening passes no result
        // callback, and confirming has to work without one.
        Ui().GetUI<CUIFilterListOptionPopup>()->Open(FILTER_SET_OPTION, State, {},
                                                     [&](Shared<CFilterResult>) { heard = lastSound(); });
        Play({"wait CUIFilterListOptionPopup", "seconds 0.3", way, "gone CUIFilterListOptionPopup"});
        EXPECT_EQ(heard, chime) << way;
    }
}

/// The names of a list's entries, in their order, as the list holds them.
template <class List>
std::vector<std::string> EntryNames(std::string_view list) {
    // Reads the cell data and not the nodes on screen, so entries scrolled out of view count too.
    // The popup must be open on the matching category, since the list is found by name and its
    // data is dereferenced unchecked.
    const auto popup = CUIManager::Instance().GetUI<CUIFilterListOptionPopup>();
    std::vector<std::string> names;
    for (const auto& entry : *popup->GetNode()->FindByName(list)->GetComponent<List>()->CellData())
        names.push_back(entry->name);
    return names;
}

TEST_F(OptionListPopupTest, EachCategoryListsItsOwnEntriesInOrder) {
    Open(FILTER_SUB_STAT_OPTION);
    const auto stats = EntryNames<CUIFilterListOptionScrollView>("StatOptions");
    // Asserted before front() and back() are used, which need a list that is not empty.
    ASSERT_EQ(stats.size(), 17u);
    EXPECT_EQ(stats.front(), CUtilUI::GetStatNameByFilterStatOption(UI_FILTER_STAT_OPTION::HP_ADD));
    EXPECT_EQ(stats.back(),
              CUtilUI::GetStatNameByFilterStatOption(UI_FILTER_STAT_OPTION::ENEMY_CRITICAL_DAMAGE_REDUCE));
    // These stats exist in the enum but are not offered as sub stats, so a list built from the
    // whole enum would fail here.
    for (const auto hidden :
         {UI_FILTER_STAT_OPTION::HIT_HP_RECOVERY, UI_FILTER_STAT_OPTION::ACCURACY_ADD, UI_FILTER_STAT_OPTION::AVOID_ADD,
          UI_FILTER_STAT_OPTION::AVOID_RATE, UI_FILTER_STAT_OPTION::ACCURACY_RATE})
        EXPECT_THAT(stats, testing::Not(testing::Contains(CUtilUI::GetStatNameByFilterStatOption(hidden))));
    Play({"back", "gone CUIFilterListOptionPopup"});

    Open(FILTER_SET_OPTION);
    const auto sets = EntryNames<CUIFilterListSetOptionScrollView>("SetOptions");
    ASSERT_EQ(sets.size(), 21u);
    EXPECT_EQ(sets.front(), CUtilUI::GetSetNameByFilter(UI_FILTER_SET::ATK));
    EXPECT_EQ(sets.back(), CUtilUI::GetSetNameByFilter(UI_FILTER_SET::AUGMENTATION));
    Play({"back", "gone CUIFilterListOptionPopup"});

    Open(FILTER_ITEM_BATTLE);
    EXPECT_THAT(EntryNames<CUIFilterListBattleTypeOptionScrollView>("BattleTypes"),
                testing::ElementsAre(GetML("SYS_CLASS_DEFENDER"), GetML("SYS_CLASS_ATTACKER"),
                                     GetML("SYS_CLASS_RANGER"), GetML("SYS_CLASS_MAGE"), GetML("SYS_CLASS_PRIEST")));
    Play({"back", "gone CUIFilterListOptionPopup"});

    Open(FILTER_ITEM_OOPARTS_TEAM);
    // The expected names are built from the language table, so the test follows the wording of the
    // game. The exact comparison also fixes the order, with attack before defence and health.
    std::vector<std::string> team;
    for (const auto stat :
         {UI_FILTER_STAT_OPTION::ATK_ADD, UI_FILTER_STAT_OPTION::DEF_ADD, UI_FILTER_STAT_OPTION::HP_ADD,
          UI_FILTER_STAT_OPTION::CRITICAL_RATE_OAT_ADD, UI_FILTER_STAT_OPTION::CRITICAL_DMG_RATE_OAT_ADD,
          UI_FILTER_STAT_OPTION::BUFF_CHANCE_ADD, UI_FILTER_STAT_OPTION::BUFF_RESIST_ADD,
          UI_FILTER_STAT_OPTION::DAMAGE_BOOST, UI_FILTER_STAT_OPTION::DAMAGE_REDUCE})
        team.push_back("[" + GetML("SYS_TEAM_OPTION") + "] " + CUtilUI::GetStatNameByFilterStatOption(stat));
    EXPECT_EQ(EntryNames<CUIFilterListOptionScrollView>("TeamOptions"), team);
    Play({"back", "gone CUIFilterListOptionPopup"});
}

TEST_F(OptionListPopupTest, TheAllToggleAndTheLastUnmarkBothClearTheMarks) {
    // Cell 1 is the DEF set, so tapping it below removes the sole mark and leads to the same state
    // as tapping All.
    State->m_ItemSetSelectSet = {UI_FILTER_SET::DEF};
    Open(FILTER_SET_OPTION);
    EXPECT_TRUE(CanReach("All")) << "off and clickable while a set is chosen";
    Play({"tap SetOptions/Cell[1]"});
    EXPECT_FALSE(CanReach("All")) << "unmarking the only marked entry is choosing none";
    // Two of the many sets are marked, so the marks do not collapse by themselves and it is All
    // that clears them. Confirming then stores the single value ALL, not an empty set.
    Play({"tap SetOptions/Cell[0]", "tap SetOptions/Cell[2]", "tap All"});
    EXPECT_FALSE(CanReach("All"));
    Play({"tap Confirm", "gone CUIFilterListOptionPopup"});
    EXPECT_EQ(State->m_ItemSetSelectSet, std::set{UI_FILTER_SET::ALL});
}

TEST_F(OptionListPopupTest, LooksRightInEachLanguage) {
    const std::pair<COption::LANGUAGE_TYPE, std::string_view> shots[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "shot filter_options_en.png"},
        {COption::LANGUAGE_TYPE::KOREAN, "shot filter_options_ko.png"},
        {COption::LANGUAGE_TYPE::FRENCH, "shot filter_options_fr.png"}};
    for (const auto& [language, shot] : shots) {
        COption::SetLanguageType(language);
        Open(FILTER_ITEM_OOPARTS_TEAM);
        // The tap puts a marked entry into the picture, and back drops the mark so that the next
        // language starts from the same state.
        Play({"tap TeamOptions/Cell[1]", shot, "back", "gone CUIFilterListOptionPopup"});
    }
    // Put back for the tests that follow, as the language is global.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
