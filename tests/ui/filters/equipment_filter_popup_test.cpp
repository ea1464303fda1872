/*
 * Drives the equipment filter popup with scripted taps and compares its working copy with the
 * state it was opened from. The fixture holds one shared State, and Open hands it to the popup
 * with a callback that stores the confirmed result. Taps change the working copy, which Working
 * reads while the popup is up; leaving with back drops that copy, and Confirm sends it through the
 * callback. Choices that a test needs from the start therefore go into State before Open. The last
 * test takes screenshots in three languages.
 */
#include "ui/filters/equipment_filter_popup.h"
#include "engine/scene/node.h"
#include "foundation/language.h"
#include "ui/controls/toggle.h"
#include "ui/ui_test.h"

namespace {

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

class EquipmentFilterPopupTest : public UITest {
protected:
    void Open(UI_FILTER_POPUP_TYPE type = UI_FILTER_POPUP_TYPE::EQUIP_ARMOR) {
        // The callback swaps the pointer in State instead of filling the old object, so State has
        // to be read again after a Confirm.
        Ui().GetUI<CUIFilterEquipmentPopup>()->Open(type, State,
                                                    [this](Shared<CFilterResult> result) { State = result; });
        Play({"wait CUIFilterEquipmentPopup", "seconds 0.3"});
    }
    // Reads choices that are not confirmed yet. The copy is dereferenced without a check, so Open
    // has to come first.
    const CFilterResult& Working() { return *Ui().GetUI<CUIFilterEquipmentPopup>()->WorkingCopy(); }

    // Starts as an armour state. The type given to Open picks the sections shown, even when it
    // differs from this one.
    Shared<CFilterResult> State = MakeShared<CFilterResult>(UI_FILTER_POPUP_TYPE::EQUIP_ARMOR);
};

TEST_F(EquipmentFilterPopupTest, StarsAndGradesCollapseToAllOnceEveryOneIsChosen) {
    Open();
    Play({"tap GradeRARE"});
    EXPECT_EQ(Working().m_ItemGradeSelectSet, std::set{UI_FILTER_ITEM_GRADE::RARE});
    EXPECT_TRUE(CanReach("GradeAll"));
    // RARE is already on, so these three taps complete the four grades and the set becomes ALL
    // alone. The all row then cannot be tapped, as it is on already.
    Play({"tap GradeNORMAL", "tap GradeMAGIC", "tap GradeUNIQUE"});
    EXPECT_EQ(Working().m_ItemGradeSelectSet, std::set{UI_FILTER_ITEM_GRADE::ALL});
    EXPECT_FALSE(CanReach("GradeAll"));

    Play({"tap Star5", "tap Star6", "tap StarAll"});
    EXPECT_EQ(Working().m_StarSelectSet, std::set{UI_FILTER_STAR::ALL});
    // The second tap takes away the last chosen star, and the set goes back to ALL instead of
    // staying empty.
    Play({"tap Star2", "tap Star2"});
    EXPECT_EQ(Working().m_StarSelectSet, std::set{UI_FILTER_STAR::ALL});
}

TEST_F(EquipmentFilterPopupTest, OptionsAreChosenInTheirListAndAllOptionsClearsThemAll) {
    Open();
    EXPECT_FALSE(CanReach("OptionAll")) << "nothing is narrowed yet";
    Play({"expect OptionMain Main option: All"});

    // A list that is closed without its OK changes nothing.
    Play({"tap OptionMain", "wait CUIFilterListOptionPopup/Confirm", "tap StatOptions/Cell[0]", "back",
          "gone CUIFilterListOptionPopup", "expect OptionMain Main option: All"});
    EXPECT_FALSE(CanReach("OptionAll"));

    // Cell 0 is HP_ADD and cell 3 is ATK_ADD. With the list's own Confirm both reach the popup's
    // working copy and the row's label.
    Play({"tap OptionMain", "wait CUIFilterListOptionPopup/Confirm", "tap StatOptions/Cell[0]",
          "tap StatOptions/Cell[3]", "tap CUIFilterListOptionPopup/Confirm", "gone CUIFilterListOptionPopup",
          "expect OptionMain Main option: Health ,Attack"});
    EXPECT_EQ(Working().m_ItemStatMainOptionSelectSet,
              (std::set{UI_FILTER_STAT_OPTION::HP_ADD, UI_FILTER_STAT_OPTION::ATK_ADD}));
    EXPECT_TRUE(CanReach("OptionAll"));

    // The weapon's kinds are cleared too, though this list does not show them.
    Ui().GetUI<CUIFilterEquipmentPopup>()->WorkingCopy()->m_ItemBattleOptionSelectSet = {
        CHARACTER_CLASS_TYPE::CCT_MAGE};
    Play({"tap OptionAll", "expect OptionMain Main option: All"});
    EXPECT_EQ(Working().m_ItemStatMainOptionSelectSet, std::set{UI_FILTER_STAT_OPTION::ALL});
    // The neutral value of this set is CCT_NONE, where the stat options use ALL.
    EXPECT_EQ(Working().m_ItemBattleOptionSelectSet, std::set{CHARACTER_CLASS_TYPE::CCT_NONE});
    EXPECT_FALSE(CanReach("OptionAll"));
    EXPECT_FALSE(State->IsFillteringNew()) << "the list's own state waits for OK";
}

TEST_F(EquipmentFilterPopupTest, AChosenOptionRowStaysOnWhenItsListIsLeftWithoutOk) {
    // Both sets are changed before Open, because the popup works on a copy of State.
    State->m_StarSelectSet.clear();
    State->m_ItemStatSubOptionSelectSet = {UI_FILTER_STAT_OPTION::HP_ADD};
    Open();
    EXPECT_TRUE(CanReach("StarAll")) << "an empty star set is drawn as it is, with nothing on";
    EXPECT_TRUE(Working().m_StarSelectSet.empty());

    Play({"expect OptionSub Sub option: Health", "tap OptionSub", "wait CUIFilterListOptionPopup/Confirm", "back",
          "gone CUIFilterListOptionPopup", "expect OptionSub Sub option: Health"});
    EXPECT_EQ(Working().m_ItemStatSubOptionSelectSet, std::set{UI_FILTER_STAT_OPTION::HP_ADD});
    EXPECT_TRUE(CanReach("OptionAll"));
    const Handle<Node> popup = Ui().GetUI<CUIFilterEquipmentPopup>()->GetNode();
    // The label and the set would read the same if the tap had left the row's toggle off, so the
    // toggle itself is checked.
    EXPECT_TRUE(popup->FindByName("OptionSub")->GetComponent<CUIToggle>()->IsOn());
}

TEST_F(EquipmentFilterPopupTest, EachKindOfListShowsItsOwnSections) {
    // The set filter is an armour choice, and the weapon list opened next has no row for it.
    State->m_ItemSetSelectSet = {UI_FILTER_SET(1)};
    Open(UI_FILTER_POPUP_TYPE::EQUIP_WEAPON);
    // A set carried in from armour stays in the copy, hidden, and keeps the options narrowed.
    EXPECT_FALSE(CanReach("OptionSet"));
    EXPECT_TRUE(CanReach("OptionClass"));
    EXPECT_TRUE(CanReach("OptionAll"));
    Play({"expect OptionClass Class : All", "back", "gone CUIFilterEquipmentPopup"});

    // The earlier back left State as it was, so the same armour state is now shown with the
    // sections of another type.
    Open(UI_FILTER_POPUP_TYPE::EQUIP_SPECIAL);
    EXPECT_TRUE(CanReach("OptionCharge"));
    EXPECT_TRUE(CanReach("OptionTeam"));
    EXPECT_FALSE(CanReach("OptionMain"));
    EXPECT_FALSE(CanReach("SortREFORGE/Choice"));
    EXPECT_FALSE(CanReach("FocusSINGULARITY"));

    // This handle is read again after the popup has closed and reopened, which relies on the popup
    // keeping the same node.
    const Handle<Node> focuses = Ui().GetUI<CUIFilterEquipmentPopup>()->GetNode()->FindByName("Focuses");
    EXPECT_TRUE(focuses->IsActiveInTree());
    Play({"back", "gone CUIFilterEquipmentPopup"});

    // The enchant's list offers no focus, and so no heading for one either.
    Open(UI_FILTER_POPUP_TYPE::EQUIP_ENCHANT);
    EXPECT_FALSE(CanReach("FocusEXCLUDINGEQUIPMENT"));
    EXPECT_FALSE(focuses->IsActiveInTree());
    EXPECT_TRUE(CanReach("SortOPTION/Choice"));
}

TEST_F(EquipmentFilterPopupTest, TheOptionSortAsksWhichStatAndOnlyOkHandsAnythingBack) {
    Open();
    // Cell 5 of the sort list is DEF_ADD. Confirming it sets both the sort key and the stat, and
    // the label changes from the plain word to the chosen stat.
    Play({"expect SortOPTION Option", "tap SortOPTION/Choice", "wait CUIFilterListOptionPopup/Confirm",
          "tap SortOptions/Cell[5]", "tap CUIFilterListOptionPopup/Confirm", "gone CUIFilterListOptionPopup",
          "expect SortOPTION Sub option: Defence"});
    EXPECT_EQ(Working().m_SortOrder, std::pair(SORT_OPTION, true));
    EXPECT_EQ(Working().m_SelectedSortStatOption, UI_FILTER_STAT_OPTION::DEF_ADD);
    Play({"tap FocusEXCLUDINGEQUIPMENT", "back", "gone CUIFilterEquipmentPopup"});
    EXPECT_FALSE(State->IsFillteringNew()) << "what the option list wrote is dropped with the copy";

    Open();
    // Choice picks SORT_GET and Order turns its direction from true, descending, to false.
    Play({"tap GradeUNIQUE", "tap SortGET/Choice", "tap SortGET/Order", "tap FocusEXCLUDINGEQUIPMENT", "tap Confirm",
          "gone CUIFilterEquipmentPopup"});
    EXPECT_EQ(State->m_ItemGradeSelectSet, std::set{UI_FILTER_ITEM_GRADE::UNIQUE});
    EXPECT_EQ(State->m_SortOrder, std::pair(SORT_GET, false));
    EXPECT_EQ(State->m_Focus, FOCUS_EXCLUDINGEQUIPMENT);

    Open();
    // Reset works on the copy as well, so it needs Confirm to reach State.
    Play({"tap Reset", "tap Confirm", "gone CUIFilterEquipmentPopup"});
    EXPECT_FALSE(State->IsFillteringNew());
    // The direction is compared separately because IsFillteringNew ignores it.
    EXPECT_EQ(State->m_SortOrder, std::pair(SORT_STAR, true));
}

TEST_F(EquipmentFilterPopupTest, LooksRightInEachLanguage) {
    // The sub options and the sort stat give those rows chosen values to show in the pictures.
    State->m_ItemStatSubOptionSelectSet = {UI_FILTER_STAT_OPTION::ATK_RATE, UI_FILTER_STAT_OPTION::SPEED_ADD};
    State->m_SelectedSortStatOption = UI_FILTER_STAT_OPTION::HP_ADD;
    State->m_SortOrder = {SORT_OPTION, false};
    const std::pair<COption::LANGUAGE_TYPE, std::string_view> shots[] = {
        {COption::LANGUAGE_TYPE::ENGLISH, "shot filter_equipment_en.png"},
        {COption::LANGUAGE_TYPE::KOREAN, "shot filter_equipment_ko.png"},
        {COption::LANGUAGE_TYPE::FRENCH, "shot filter_equipment_fr.png"}};
    for (const auto& [language, shot] : shots) {
        COption::SetLanguageType(language);
        Open();
        // Leaving with back keeps State unchanged, so each language starts from the same choices
        // and the two taps turn their rows on every time.
        Play({"tap GradeRARE", "tap Star4", shot, "back", "gone CUIFilterEquipmentPopup"});
    }
    // The language is a static setting that outlives this test, so it is put back to English.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
