/*
 * Checks which picture name a language toggle asks for. No such picture can be loaded here, so the
 * name is read from the two errors that each failed load reports.
 */
#include "ui/controls/image_lang_toggle.h"

#include "engine/template/template.h"
#include "foundation/language.h"
#include "support/engine_test.h"

namespace {

using ImageLangToggleTest = EngineTest;

// Both Chinese languages read the traditional pictures, and English the base ones.
TEST_F(ImageLangToggleTest, APictureIsShownInTheLanguageOfTheMomentItAppears) {
    using enum COption::LANGUAGE_TYPE;
    const std::pair<COption::LANGUAGE_TYPE, const char*> cases[] = {
        {CHINESE_S, "banner_CHT"}, {CHINESE_T, "banner_CHT"}, {ENGLISH, "banner"}, {FRENCH, "banner_FRA"}};
    // Starts inactive, so nothing is requested before the first language is set.
    const Handle<Node> picture =
        Template("Banner.xml", R"(<RawImage class="CImageLangToggle" m_Image="." imageNameBase="banner"/>)")
            .InstantiateInactive();
    for (const auto& [language, name] : cases) {
        COption::SetLanguageType(language);
        picture->SetActive(true);
        // Switched off again so that the next language meets a new appearance.
        picture->SetActive(false);
        EXPECT_EQ(TakeError(std::string("prefabs/ui/downloading, fileName : ") + name), 1) << name;
        EXPECT_EQ(TakeError(std::string("prefabs/ui/downloading assetName : ") + name), 1) << name;
    }
    COption::SetLanguageType(ENGLISH);
}

}  // namespace
