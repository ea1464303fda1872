#include "assets/bundle_names.h"
#include "assets/content_test.h"
#include "data/shop/recruit_tables.h"

#include <gtest/gtest.h>

namespace {

class RecruitPictures : public ContentTest {};

/// Each banner's tab, page and lobby banner show its own heroes, drawn for it from their figures; a banner whose
/// picture is missing shows an empty tab.
TEST_F(RecruitPictures, EveryBannerHasItsPictures) {
    int banners = 0;
    for (int id = 7600001; id < 7600100; ++id) {
        const Row<CRecruitGroupTemplet> group = RecruitTables::Instance().GetRecruitGroupTemplet(id);
        if (!group) continue;
        ++banners;
        SCOPED_TRACE(id);
        EXPECT_TRUE(Resources->GetTexture("texture/recruitpickup", group->BannerImageName)) << group->BannerImageName;
        EXPECT_TRUE(Resources->GetTexture(BundleNames::Tex_Recruit, group->BGImageName)) << group->BGImageName;
        if (!group->RollingBannerImage.empty())
            EXPECT_TRUE(Resources->GetTexture(BundleNames::Tex_LobbyBanner, group->RollingBannerImage))
                << group->RollingBannerImage;
    }
    EXPECT_GT(banners, 20);
}

}  // namespace
