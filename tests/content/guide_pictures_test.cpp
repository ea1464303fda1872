#include "assets/content_test.h"
#include "data/missions/mission_tables.h"
#include "foundation/language.h"
#include "ui/dialogs/help_popup.h"

#include <gtest/gtest.h>

namespace {

class GuidePictures : public ContentTest {};

/// Every page of the guide shows a picture of its own in every language, as the help window looks it up: a page
/// without one kept the last page's picture, or a blank box.
TEST_F(GuidePictures, EveryPageHasItsPictureInEveryLanguage) {
    using enum COption::LANGUAGE_TYPE;
    int pictures = 0;
    for (const Row<CGuideCategoryTemplet> category : MissionTables::Instance().GetGuideCaetgoryTemplets()) {
        for (const Row<CGuideTemplet>& guide : MissionTables::Instance().GetGuideTemplets(category->ID)) {
            SCOPED_TRACE(guide->ID);
            EXPECT_EQ(guide->ImageNameList.size(), guide->DescriptionNameIDSymbolList.size());
            for (const std::string& name : guide->ImageNameList) {
                for (const auto language : {KOREAN, ENGLISH, CHINESE_S, CHINESE_T, JAPANESE, SPANISH, FRENCH}) {
                    const bool bare = language == SPANISH || language == FRENCH;
                    const std::string picture = bare ? name : name + CLanguageTable::GetAssetSuffix(language);
                    const std::string bundle = CUIHelpPopup::GetBundleNameWithLanguageSuffix("texture/guide", language);
                    EXPECT_TRUE(Resources->GetTexture(bundle, picture)) << bundle << " " << picture;
                    ++pictures;
                }
            }
        }
    }
    EXPECT_GE(pictures, 7 * 7);
}

}  // namespace
