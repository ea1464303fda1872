/*
 * Checks the opening logos and the voice actor caption by building small layouts from inline XML,
 * stepping engine time and reading back node visibility, alpha and text. The field attributes in
 * the XML bind boxes to component members, so leaving a box out of a layout tests the case where
 * that member is unset. Language and voice language are static options shared by the whole
 * process, so each fixture that changes one puts a fixed value back in its destructor.
 */
#include "account/title/intro_logo.h"
#include "data/table_test.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "foundation/language.h"
#include "support/engine_test.h"
#include "ui/account/hero_name_window.h"

namespace {

struct IntroLogoTest : EngineTest {
    // The groups become children of the logo node, and each test decides through them which logos
    // exist.
    Handle<CUIIntroLogo> Build(std::string_view groups) {
        const Handle<Node> screen = Spawn<Canvas>()->GetNode();
        const std::string xml = "<CUIIntroLogo name=\"Logo\">" + std::string(groups) + "</CUIIntroLogo>";
        return Template("Logo.xml", xml).Instantiate(screen)->GetComponent<CUIIntroLogo>();
    }

    static bool Shown(const Handle<CUIIntroLogo>& logo, std::string_view name) {
        return logo->GetNode()->FindByName(name)->IsActive();
    }

    // Runs even when an ASSERT has left the test early, so a later test does not start in Spanish
    // or Korean.
    ~IntroLogoTest() override { COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH); }
};

constexpr std::string_view ThreeLogos = R"(<Box name="CI" field="m_CI" class="CanvasGroup"/>
    <Box name="EN" field="m_EN_BI" class="CanvasGroup"/> <Box name="KR" field="m_KR_BI" class="CanvasGroup"/>)";

TEST_F(IntroLogoTest, TheCompanyLogoComesFirstAndALanguageWithoutItsOwnBrandShowsTheEnglishOne) {
    // Spanish has no box in ThreeLogos and must fall back to EN, while Korean has its own.
    for (const auto& [language, brand] :
         {std::pair{COption::LANGUAGE_TYPE::SPANISH, "EN"}, std::pair{COption::LANGUAGE_TYPE::KOREAN, "KR"}}) {
        SCOPED_TRACE(brand);
        COption::SetLanguageType(language);
        const Handle<CUIIntroLogo> logo = Build(ThreeLogos);
        logo->Init();
        EXPECT_FALSE(logo->GetNode()->IsActive());
        // Init has left the node inactive, so it is activated before the sequence runs on it.
        logo->GetNode()->SetActive(true);
        const RoutineHandle sequence = logo->Run(logo->PlaySequence());
        Step();
        EXPECT_TRUE(Shown(logo, "CI"));
        EXPECT_FALSE(Shown(logo, "EN") || Shown(logo, "KR"));
        StepSeconds(2.3);
        EXPECT_FALSE(Shown(logo, "CI"));
        EXPECT_TRUE(Shown(logo, brand));
        // The handle turns false once the routine has ended; the wait allows 3 seconds for the
        // brand logo to finish.
        ASSERT_TRUE(RunUntil([&] { return !sequence; }, 3));
        EXPECT_FALSE(Shown(logo, brand));
    }
}

TEST_F(IntroLogoTest, WithoutABrandLogoNothingIsShownAtAll) {
    const Handle<CUIIntroLogo> logo = Build(R"(<Box name="CI" field="m_CI" class="CanvasGroup"/>)");
    logo->Init();
    logo->GetNode()->SetActive(true);
    // A false handle straight after Run means that the sequence ended without waiting for a frame.
    EXPECT_FALSE(logo->Run(logo->PlaySequence()));
    EXPECT_FALSE(Shown(logo, "CI"));
}

TEST_F(IntroLogoTest, AFadeTakesHalfTheTimeEachWayAndHoldsForATenth) {
    const Handle<CanvasGroup> group = Build(ThreeLogos)->GetNode()->FindByName("CI")->GetComponent<CanvasGroup>();
    // With 2 seconds, alpha rises for 1, holds for 0.1 and falls for 1. The checks land at 0.5
    // (half up), 1.05 (in the hold), 1.65 (0.55 into the fall, about 0.45) and 2.55, past the end
    // at 2.1.
    const RoutineHandle fade = group->Run(CUIIntroLogo::FadeInOut(group, 2));
    StepSeconds(0.5);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.05f);
    StepSeconds(0.55);
    EXPECT_EQ(group->Alpha(), 1);
    StepSeconds(0.6);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.1f);
    StepSeconds(0.9);
    EXPECT_FALSE(fade);
    EXPECT_EQ(group->Alpha(), 0);
}

TEST_F(IntroLogoTest, TheLogoVideoHidesAtOnceAndAtItsEndFadesOutEvenlyAndHides) {
    const Handle<Node> screen = Spawn<Canvas>()->GetNode();
    const Handle<CUILogo> logo =
        Template("LogoVideo.xml", R"(<Box class="CUILogo"><Box class="VideoPlayer" field="m_VideoPlayer"/></Box>)")
            .Instantiate(screen)
            ->GetComponent<CUILogo>();
    EXPECT_FALSE(logo->GetNode()->IsActive());
    const Handle<VideoPlayer> video = logo->GetNode()->GetComponentInChildren<VideoPlayer>(true);
    // A leftover alpha that is not 1 proves that Open resets it.
    video->CameraAlpha = 0.3f;
    logo->Open();
    EXPECT_TRUE(logo->GetNode()->IsActive());
    EXPECT_EQ(video->CameraAlpha, 1);

    logo->Finish();
    StepSeconds(0.1);
    // An even fall that is at half after 0.1 seconds reaches zero near 0.2, so the next check at
    // 0.25 finds it over.
    EXPECT_NEAR(video->CameraAlpha, 0.5f, 0.1f);
    StepSeconds(0.15);
    EXPECT_EQ(video->CameraAlpha, 0);
    EXPECT_FALSE(logo->GetNode()->IsActive());
}

struct VoiceActorCaptionTest : EngineTest {
    VoiceActorCaptionTest() { LoadSampleTables(); }
    ~VoiceActorCaptionTest() override {
        COption::m_OptionData.m_eVoiceLanguageType = COption::VOICE_LANGUAGE_TYPE::JAPANESE;
    }
};

// The caption names the actor of the voice language that is set, and looks again each time it is shown.
TEST_F(VoiceActorCaptionTest, TheCaptionNamesTheActorOfTheCurrentVoiceLanguage) {
    const Handle<Node> screen = Spawn<Canvas>()->GetNode();
    const Handle<Node> caption =
        Template("Caption.xml",
                 R"(<Box class="CUILoadingCVName" m_nCharID="2000001"><Text name="Name" field="m_CvNameText"/></Box>)")
            .Instantiate(screen);
    const Handle<Text> name = caption->FindByName("Name")->GetComponent<Text>();
    for (const auto& [language, actor] : {std::pair{COption::VOICE_LANGUAGE_TYPE::KOREAN, "Seo Ji-ah"},
                                          std::pair{COption::VOICE_LANGUAGE_TYPE::ENGLISH, "Clara Whitby"},
                                          std::pair{COption::VOICE_LANGUAGE_TYPE::JAPANESE, "Haruka Mizuno"}}) {
        COption::m_OptionData.m_eVoiceLanguageType = language;
        // Assigning the option does not touch the caption; hiding and showing it is what makes it
        // read the new language.
        caption->SetActive(false);
        caption->SetActive(true);
        EXPECT_EQ(name->GetText(), actor);
    }
}

}  // namespace
