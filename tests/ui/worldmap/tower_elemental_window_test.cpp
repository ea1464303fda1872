#include "ui/worldmap/tower_elemental.h"

#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

constexpr int EarthThirdFloor = 7951103;

/// Two earth floors cleared; the day's first opening already made.
struct TowerElementalWindowTest : UITest {
    TowerElementalWindowTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        CPlayer::SetUserUID(42);
        const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER_ELEMENT);
        WSPveInfo info;
        info.DungeonMode = int(DUNGEON_MODE::DM_TOWER_ELEMENT);
        info.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_EARTH);
        info.DungeonLevel = 2;
        tower->PveDatas.push_back(info);
        CDungeonDataManager::Instance().SetPveItems({tower});
        Preferences().SetInt("LoginDayElemental", Time::UtcNow().Day());
    }
    ~TowerElementalWindowTest() override {
        Preferences().SetInt(CUITowerElemental::PrefasName, 0);
        Preferences().SetInt("LoginDayElemental", 0);
        CPlayer::SetUserUID(0);
    }

    static bool Shown(const std::string& path) {
        const auto node = Node::FindAnywhere("CUITowerElemental/" + path);
        return node && node->IsActiveInTree();
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

// The floor that the last clear opened is kept for the device: the tower climbs to it from the floor below with the
// window held, the floor looks locked until it is chosen, and it plays its opening once.
TEST_F(TowerElementalWindowTest, AFloorThatTheLastClearOpenedIsClimbedToAndPlaysItsOpeningOnce) {
    Preferences().SetInt(CUITowerElemental::PrefasName, EarthThirdFloor);
    const auto window = Ui().GetUI<CUITowerElemental>();
    window->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH, nullptr);
    Play({"wait CUITowerElemental/Floors/Floor3", "seconds 0.1"});
    EXPECT_TRUE(window->IsLocked());
    EXPECT_TRUE(Shown("Floors/Floor3/Dim")) << "the new floor waits behind its dim";
    EXPECT_EQ(Preferences().GetInt(CUITowerElemental::PrefasName), EarthThirdFloor);

    Play({"seconds 3"});
    EXPECT_FALSE(window->IsLocked());
    EXPECT_EQ(Preferences().GetInt(CUITowerElemental::PrefasName), 0) << "chosen, the floor used up its opening";
    Play({"seconds 2.5"});
    EXPECT_FALSE(Shown("Floors/Floor3/Dim"));
    EXPECT_FALSE(Shown("Floors/Floor3/OpenEffect"));
}

// A tile that knows no element of the day opens the tower on none: the neutral background, no bonus countdown, no
// tab chosen and no floor, until an element is picked.
TEST_F(TowerElementalWindowTest, WithoutAnElementOfTheDayTheTowerOpensOnItsNeutralBackground) {
    const auto window = Ui().GetUI<CUITowerElemental>();
    window->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_NONE, nullptr);
    Play({"wait CUITowerElemental/ElementTabs", "seconds 0.6", "shot tower_elemental_neutral.png"});
    EXPECT_EQ(window->CurrentElemental(), DUNGEON_SUB_MODE::DSM_NONE);
    EXPECT_TRUE(window->GetBackImageBySubMode(DUNGEON_SUB_MODE::DSM_NONE)->GetNode()->IsActiveInTree());
    EXPECT_FALSE(window->GetBackImageBySubMode(DUNGEON_SUB_MODE::DSM_EARTH)->GetNode()->IsActiveInTree());
    EXPECT_FALSE(Shown("Floors/Floor1"));
    EXPECT_FALSE(Shown("Schedule/WeekBuffTime"));
    Play({"expect CUITowerElemental/EnterButton Team"});

    Play({"tap CUITowerElemental/ElementTabs/EarthTab", "wait CUITowerElemental/Floors/Floor3", "seconds 0.6"});
    EXPECT_EQ(window->CurrentElemental(), DUNGEON_SUB_MODE::DSM_EARTH);
    EXPECT_FALSE(window->GetBackImageBySubMode(DUNGEON_SUB_MODE::DSM_NONE)->GetNode()->IsActiveInTree());
    EXPECT_TRUE(Shown("Schedule/WeekBuffTime"));
}

}  // namespace
