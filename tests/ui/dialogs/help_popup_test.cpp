/*
 * Opens the help popup on a small guide table of two categories and checks which entry it settles
 * on, how its pages turn and what its nodes show. The fixture loads the rows before it fetches the
 * popup, and the tests then call the popup's own click handlers and read the result back from
 * named child nodes. Some checks follow the call directly, while those on the category and entry
 * cells first step the driver. The language is shared static state, so the fixture puts it back to
 * English when a test ends.
 */
#include "ui/dialogs/help_popup.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
#include "ui/controls/button.h"
#include "ui/dialogs/help_tab_cells.h"
#include "ui/ui_test.h"

#include "drive/driver.h"

#include <gmock/gmock.h>

namespace {

class HelpPopupTest : public UITest {
protected:
    // The rows are picked to differ: 102 and 202 have Type 2 and turn out to be the defaults, 101
    // has Type 1 and acts as a sub-title, and 201 and 203 have Type 0 and no pages. Entry names
    // reuse existing text symbols, so the tests can compare labels through GetML.
    HelpPopupTest() {
        LoadRows(TEMPLET_TYPE::GuideCategoryTemplet, R"(
            <Row ID="10" NameIDSymbol="SYS_OK"/>
            <Row ID="20" NameIDSymbol="SYS_CANCEL"/>)");
        LoadRows(TEMPLET_TYPE::GuideTemplet, R"(
            <Row ID="101" GroupID="10" Type="1" Sort="1" NameIDSymbol="SYS_OK"/>
            <Row ID="102" GroupID="10" Type="2" Sort="2" NameIDSymbol="SYS_CANCEL" ImageNameList="Guide_Battle_01,Guide_Battle_02"
                 DescriptionNameID="SYS_OK,SYS_CANCEL,SYS_RESTART"/>
            <Row ID="201" GroupID="20" Type="0" Sort="1" NameIDSymbol="SYS_RESTART"/>
            <Row ID="202" GroupID="20" Type="2" Sort="1" NameIDSymbol="SYS_OK" DescriptionNameID="SYS_OK"/>
            <Row ID="203" GroupID="20" Type="0" Sort="3" NameIDSymbol="SYS_HELP_TITLE"/>)");
        Popup = Ui().GetUI<CUIHelpPopup>();
    }

    // Needed because the picture test leaves the static language on French, which would otherwise
    // carry over into later tests in the same process.
    ~HelpPopupTest() override { COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH); }

    bool Interactable(std::string_view button) const {
        return Popup->GetNode()->FindByName(button)->GetComponent<CUIButton>()->Interactable();
    }

    Handle<CUIHelpPopup> Popup;
};

TEST_F(HelpPopupTest, OpensTheDefaultEntryAndTurnsItsPages) {
    Popup->Open();
    ASSERT_TRUE(Popup->CurrentGuideTemplet());
    // Entry 101 sorts before 102, yet 102 is opened, so the default isn't simply the first row of
    // the category.
    EXPECT_EQ(Popup->CurrentGuideTemplet()->ID, 102);
    // Entry 102 lists two pictures but three descriptions, and the larger count sets the number of
    // pages.
    EXPECT_EQ(Popup->MaxPage(), 3);
    EXPECT_EQ(Popup->GetNode()->FindByName("PageCount")->GetComponent<Text>()->GetText(), "1/3");
    EXPECT_FALSE(Interactable("Prev"));
    EXPECT_TRUE(Interactable("Next"));

    // Two clicks reach the last page from the first; the other two must be ignored. CurrentPage
    // counts from 0 while the label counts from 1, so index 2 reads "3/3".
    for (int i = 0; i < 4; ++i) Popup->OnClickNextPage();
    EXPECT_EQ(Popup->CurrentPage(), 2);
    EXPECT_EQ(Popup->GetNode()->FindByName("PageCount")->GetComponent<Text>()->GetText(), "3/3");
    EXPECT_TRUE(Interactable("Prev"));
    EXPECT_FALSE(Interactable("Next"));
    for (int i = 0; i < 4; ++i) Popup->OnClickPrevPage();
    EXPECT_EQ(Popup->CurrentPage(), 0);
}

TEST_F(HelpPopupTest, TabsChooseTheDefaultEntryOfTheirRowAndLockedEntriesStayShut) {
    Popup->Open(203);
    // No default entry stands in row 3, so the popup has no page for it.
    EXPECT_FALSE(Popup->CurrentGuideTemplet());
    Popup->OnClickMainTab(20);
    EXPECT_EQ(Popup->CurrentGuideTemplet()->ID, 202);
    EXPECT_TRUE(Popup->GetNode()->FindByName("Page")->IsActive());
    // Entry 202 has a single description, so its one page is both first and last and neither arrow
    // can be used.
    EXPECT_FALSE(Interactable("Prev"));
    EXPECT_FALSE(Interactable("Next"));

    // Entry 101 is the Type 1 row of category 10; choosing it leaves 202 on show.
    Popup->OnClickSubTab(101);
    EXPECT_EQ(Popup->CurrentGuideTemplet()->ID, 202);
    // Entry 203 can be chosen, but it has neither pictures nor descriptions, so it becomes current
    // while the page area is hidden.
    Popup->OnClickSubTab(203);
    EXPECT_EQ(Popup->CurrentGuideTemplet()->ID, 203);
    EXPECT_FALSE(Popup->GetNode()->FindByName("Page")->IsActive());
}

TEST_F(HelpPopupTest, AnEntryTheTableLacksIsLoggedAndOnlyTheCategoriesShow) {
    // Opened before on an entry that has pages, so the pooled popup has one to forget.
    Popup->Open();
    Popup->Close();
    Step(2);
    Popup->Open(999);
    // Open itself doesn't throw for the unknown ID. The logged error comes out as a DriveFailure
    // from the next Step, so that call stands inside the try block, and the line after it is
    // reached only when nothing was thrown.
    try {
        Step();
        ADD_FAILURE() << "a missing entry is logged";
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("NotFound Templet : 999"));
    }
    Step(2);
    EXPECT_FALSE(Popup->CurrentGuideTemplet());
    EXPECT_FALSE(Popup->GetNode()->FindByName("Page")->IsActive());
    const auto tabs = Popup->GetNode()->FindByName("Categories")->GetComponentsInChildren<CUIHelpTabScrollCell>();
    EXPECT_EQ(tabs.size(), 2u);
    for (const auto& tab : tabs) EXPECT_FALSE(tab->GetNode()->FindByName("On")->IsActive()) << "none is selected";
    EXPECT_TRUE(Popup->GetNode()->FindByName("Entries")->GetComponentsInChildren<CUIGuideSubTabScrollCell>().empty());
}

TEST_F(HelpPopupTest, ASubTitleEntryHeadsTheListInALargerFontAndNeverLooksSelected) {
    Popup->Open();
    Step(2);
    // A part that is absent from the cell counts as not shown, the same as one that is inactive.
    const auto shown = [](const Handle<Node>& cell, std::string_view part) {
        const Handle<Node> node = cell->FindByName(part);
        return node && node->IsActive();
    };
    // Cells are recognised by their label, so a list without these labels would skip the checks
    // inside the loop. Counting the matches makes the test fail in that case.
    int seen = 0;
    for (const auto& cell :
         Popup->GetNode()->FindByName("Entries")->GetComponentsInChildren<CUIGuideSubTabScrollCell>()) {
        const Handle<Node> node = cell->GetNode();
        const Handle<Text> label = node->FindByName("Label")->GetComponent<Text>();
        if (label->GetText() == GetML("SYS_OK")) {  // the sub-title, entry 101
            ++seen;
            EXPECT_TRUE(cell->IsSubTitle());
            EXPECT_TRUE(shown(node, "Heading"));
            EXPECT_FALSE(shown(node, "Selected"));
            EXPECT_FALSE(shown(node, "Unselected"));
            EXPECT_EQ(label->BestFitMax(), 20);
        } else if (label->GetText() == GetML("SYS_CANCEL")) {  // the entry shown, 102
            ++seen;
            EXPECT_FALSE(cell->IsSubTitle());
            EXPECT_FALSE(shown(node, "Heading"));
            EXPECT_TRUE(shown(node, "Selected"));
            EXPECT_FALSE(shown(node, "Unselected"));
            EXPECT_EQ(label->BestFitMax(), 18);
        }
    }
    EXPECT_EQ(seen, 2);

    // The category tabs name their categories and mark the one open.
    int selected = 0;
    for (const auto& tab :
         Popup->GetNode()->FindByName("Categories")->GetComponentsInChildren<CUIHelpTabScrollCell>()) {
        const bool on = tab->GetNode()->FindByName("On")->IsActive();
        // On and Off must be opposites: a tab showing both or neither fails here.
        EXPECT_NE(on, tab->GetNode()->FindByName("Off")->IsActive());
        if (on) {
            ++selected;
            EXPECT_EQ(tab->GetNode()->FindByName("Label")->GetComponent<Text>()->GetText(), GetML("SYS_OK"));
        }
    }
    EXPECT_EQ(selected, 1);
}

TEST_F(HelpPopupTest, PictureBundlesFollowTheLanguage) {
    using enum COption::LANGUAGE_TYPE;
    // Spanish and French share the English bundle, and MAX, which is no real language, gets the
    // plain name without a suffix.
    const std::pair<COption::LANGUAGE_TYPE, std::string> cases[] = {
        {KOREAN, "texture/guide_KOR"},    {ENGLISH, "texture/guide_ENG"},  {CHINESE_S, "texture/guide_CHS"},
        {CHINESE_T, "texture/guide_CHT"}, {JAPANESE, "texture/guide_JPN"}, {SPANISH, "texture/guide_ENG"},
        {FRENCH, "texture/guide_ENG"},    {MAX, "texture/guide"}};
    for (const auto& [language, bundle] : cases)
        EXPECT_EQ(CUIHelpPopup::GetBundleNameWithLanguageSuffix("texture/guide", language), bundle)
            << EnumName(language);
}

TEST_F(HelpPopupTest, EachLanguageFindsItsPagePictures) {
    using enum COption::LANGUAGE_TYPE;
    // French is included because it has to find its picture through the English bundle.
    for (const COption::LANGUAGE_TYPE language : {ENGLISH, KOREAN, FRENCH}) {
        // Set before Open, since the bundle the picture comes from depends on the language.
        COption::SetLanguageType(language);
        Popup->Open();
        const Handle<RawImage> picture = Popup->GetNode()->FindByName("Picture")->GetComponent<RawImage>();
        EXPECT_TRUE(picture->GetTexture()) << EnumName(language) << ": the page would be a white square";
        Popup->Close();
        Step(30);
    }
}

}  // namespace
