#include "assets/bundle_names.h"
#include "assets/content_test.h"
#include "data/guild/guild_tables.h"
#include "data/missions/battle_pass_tables.h"

#include <gmock/gmock.h>

namespace {

class LobbyBannerPictures : public ContentTest {};

/// The lobby's rolling banner shows these pictures from its bundle; a missing one is an error in the lobby.
TEST_F(LobbyBannerPictures, EveryPictureThatATableNamesIsInTheLobbyBannerBundle) {
    std::vector<std::string> pictures;
    for (const Row<CGuildRaidTemplet> raid : GuildTables::Instance().GetGuildRaidTemplets())
        pictures.push_back(raid->BannerImage);
    for (const Row<CBattlePassTemplet> pass : BattlePassTables::Instance().GetBattlePassTemplets())
        pictures.push_back(pass->BannerImage);
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) {
        if (!picture.empty()) EXPECT_TRUE(Resources->GetTexture(BundleNames::Tex_LobbyBanner, picture)) << picture;
    }
}

}  // namespace
