#include "assets/content_test.h"
#include "engine/scene/node.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "ui/controls/text.h"
#include "ui/framework/ui_manager.h"

namespace {

class LabelTest : public ContentTest {
protected:
    ~LabelTest() override {
        CSystemString::IsDebugString = false;
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    }

    static void AnnounceLanguage() { CUIManager::ChangeLanguageAction(); }
};

// The developers' switch shows keys; switched off, the next announcement gives back what was shown, and only that.
TEST_F(LabelTest, TheKeyDisplayShowsKeysAndThenGivesBackWhatWasShown) {
    const Handle<CUIText> keyed = Spawn<CUIText>();
    keyed->SetKey("SYS_CANCEL");
    const Handle<CUIText> written = Spawn<CUIText>();
    written->SetText("Ren");

    CSystemString::IsDebugString = true;
    AnnounceLanguage();
    AnnounceLanguage();  // a second one while it is on forgets nothing
    EXPECT_EQ(keyed->GetText(), "SYS_CANCEL");
    EXPECT_EQ(written->GetText(), "<color=red>NEED KEY</color>");
    EXPECT_EQ(written->GetColor(), Color(1, 0, 0, 1));

    CSystemString::IsDebugString = false;
    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    AnnounceLanguage();
    EXPECT_EQ(keyed->GetText(), "Annuler");
    EXPECT_EQ(written->GetText(), "Ren");
    EXPECT_FALSE(keyed->BestFit());
}

TEST_F(LabelTest, TheHouseBestFitTakesTheMaximumWhenAllFitsAndTheMinimumWhenNothingDoes) {
    const Handle<CUIText> label = Spawn<CUIText>();
    label->SetText("The gate opens at the third bell");
    label->SetBestFitMin(10);
    label->SetBestFitMax(40);
    const struct {
        Vec2 room;
        int size;
    } cases[] = {{{4000, 400}, 40}, {{20, 5}, 10}};
    for (const auto& [room, size] : cases) {
        label->GetRect()->SetSize(room);
        label->RecalculateFontSize();
        EXPECT_EQ(label->FontSize(), size);
    }
}

TEST_F(LabelTest, TraditionalChineseLinesAreNeverCloserThanOne) {
    COption::SetLanguageType(COption::LANGUAGE_TYPE::CHINESE_T);
    const Handle<CUIText> label = Spawn<CUIText>();
    label->GetNode()->SetActive(false);
    label->SetLineSpacing(0.8f);
    label->GetNode()->SetActive(true);
    EXPECT_EQ(label->LineSpacing(), 1);
}

}  // namespace
