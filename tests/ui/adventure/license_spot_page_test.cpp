#include "ui/adventure/license_main.h"

#include "data/table_test.h"
#include "engine/ui/rect_transform.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "ui/adventure/license_spots.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using LicenseSpotPageTest = LobbyUITest;

// The map holds as many spot objects as its picture has places; a week with more bosses makes more, and those
// beyond the places stand at the map's origin.
TEST_F(LicenseSpotPageTest, AWeekWithMoreBossesThanTheMapHasSpotsMakesMoreSpots) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24" MapWithd="2400" AdventureLevelIcon="icon_licence_1"/>)");
    std::string dungeons;
    std::vector<WSAdventureDungeonData> states;
    for (int id = 1; id <= 8; ++id) {
        dungeons += Format(
            R"(<Row ID="{0}" GroupID="5" Level="1" DungeonID="7987001" DungeonLevel="15" BossHP="100" BossLimitCount="3"
            BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)",
            id);
        states.push_back({.AdventureDungeonID = id, .HP = 100});
    }
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, dungeons);
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1}, states);

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab"});
    std::vector<Vec2> shown;
    for (const auto& spot :
         Ui().GetUI<CUIAdventureLicenseMain>()->GetNode()->GetComponentsInChildren<CUIAdventureLicenseSpotBattleItem>())
        shown.push_back(spot->GetNode()->GetComponent<RectTransform>()->AnchoredPosition());
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[1], (Vec2{520, -24}));
    EXPECT_EQ(shown[7], (Vec2{0, 0}));
}

}  // namespace
