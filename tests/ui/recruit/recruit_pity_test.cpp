/*
 * Feeds a made-up banner and pity record to the recruit page's pity component and checks the
 * texts, colours and visibility that come out. The fixture builds the sheet that holds the
 * component; Show changes the banner, stores the matching record with the recruit manager under
 * the banner's ID, then calls SetData. One component serves the whole test, so each step also has
 * to undo what the step before left behind.
 */
#include "ui/recruit/recruit_pages.h"

#include "data/shop/recruit_records.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/recruit/recruit_manager.h"
#include "foundation/text.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

struct RecruitPityTest : UITest {
    RecruitPityTest()
        : Sheet(Instantiate("TrialPityInfo", CUIRoot::Instance()->RootRectTransform->GetNode())),
          Pity(Sheet->FindByName("Pity")->GetComponent<CUIRecruitPityInfo>()) {
        Banner.ID = 7600099;
        Banner.UsePity = true;
        Banner.MaxPityRecruitCount = 100;
    }
    ~RecruitPityTest() override {
        // The manager outlives the fixture, so the banner's record goes back to its default
        // counts.
        CRecruitManager::Instance()->UpdateRecruitPityData(WSRecruitPityData{.RecruitGroupID = Banner.ID});
        Sheet->DestroyNow();
    }

    void Show(int cycles, int pity, int draws) {
        Banner.MaxPityCount = cycles;
        CRecruitManager::Instance()->UpdateRecruitPityData(
            WSRecruitPityData{.RecruitGroupID = Banner.ID, .PityCount = pity, .RecruitCount = draws});
        // SetData is handed the banner alone, so the record must already be stored.
        Pity->SetData(Row<CRecruitGroupTemplet>(&Banner));
    }
    Handle<Text> TextOf(std::string_view name) const { return Sheet->FindByName(name)->GetComponent<Text>(); }

    CRecruitGroupTemplet Banner;
    // Must stay declared before Pity, whose initialiser searches this node.
    Handle<Node> Sheet;
    Handle<CUIRecruitPityInfo> Pity;
};

TEST_F(RecruitPityTest, TheCountersStopAtTheirLimitsAndGreyOnceThePityIsComplete) {
    // Read before the first Show, as the colour to compare with once the greying has come and
    // gone.
    const Color cycleColour = TextOf("Cycles")->GetColor();
    Show(2, 1, 40);
    EXPECT_EQ(TextOf("Cycles")->GetText(), GetML("SYS_RECRUIT_RENEWAL_COMPLETE_COUNT", "(1/2)"));
    EXPECT_EQ(TextOf("Draws")->GetText(), GetML("SYS_RECRUIT_RENEWAL_COUNT", "(40/100)"));
    EXPECT_EQ(TextOf("Cycles")->GetColor(), cycleColour);

    // More cycles than counted: the limit over the limit, greyed, and no draws to count.
    Show(2, 3, 140);
    EXPECT_EQ(TextOf("Cycles")->GetText(), GetML("SYS_RECRUIT_RENEWAL_COMPLETE_COUNT", "(2/2)"));
    EXPECT_EQ(TextOf("Draws")->GetText(), "-");
    EXPECT_EQ(TextOf("Draws")->GetColor(), CUtilUI::TEXT_DISABLE_COLOR);

    // No cycles counted: their line hides and the draws go on; a record below zero reads as none.
    Show(0, -2, -5);
    EXPECT_FALSE(TextOf("Cycles")->GetNode()->IsActive());
    EXPECT_EQ(TextOf("Draws")->GetText(), GetML("SYS_RECRUIT_RENEWAL_COUNT", "(0/100)"));
    EXPECT_EQ(TextOf("Cycles")->GetColor(), cycleColour) << "back to its own colour";

    Banner.UsePity = false;
    Pity->SetData(Row<CRecruitGroupTemplet>(&Banner));
    EXPECT_FALSE(Sheet->FindByName("Pity")->IsActive());
}

}  // namespace
