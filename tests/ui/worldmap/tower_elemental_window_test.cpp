#include "ui/worldmap/tower_elemental.h"

#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/top_property.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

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

    Play({"wait CUITowerElemental/Floors/Floor3/OpenEffect"});
    EXPECT_FALSE(Shown("Floors/Floor3/Dim")) << "the faded dim goes while the opening shows";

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

// The floor due stands in the middle: the one after the last cleared, or the top one once all ten are; a floor above
// the one due is refused with the name of the floor that opens it.
TEST_F(TowerElementalWindowTest, TheFloorDueIsCentredAndOneAboveItIsRefused) {
    const auto window = Ui().GetUI<CUITowerElemental>();
    window->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH, nullptr);
    Play({"wait CUITowerElemental/Floors/Floor3", "seconds 0.5"});
    EXPECT_EQ(window->CurrentIndex(), 4) << "two cleared: floor 3, after the two empty entries";
    const auto list = window->GetNode()->GetComponentInChildren<CUITowerElementalFloorScrollView>();
    ASSERT_TRUE(list);
    list->SelectItem(EarthThirdFloor + 1);
    EXPECT_EQ(list->m_CurrentSelectIndex, 5) << "a floor is chosen by its dungeon";
    list->SelectItem(0);
    EXPECT_EQ(list->m_CurrentSelectIndex, 5) << "no dungeon chooses nothing";

    Play({"tap CUITowerElemental/Floors/Floor4", "seconds 2", "tap CUITowerElemental/EnterButton",
          "wait CUIMessageBox"});
    const auto before = StageTables::Instance().GetPrevDungeonTemplet(EarthThirdFloor + 1);
    ASSERT_TRUE(before);
    std::vector<std::string> texts;
    for (const auto& text : Node::FindAnywhere("CUIMessageBox")->GetComponentsInChildren<Text>())
        texts.push_back(text->GetText());
    EXPECT_THAT(texts, testing::Contains(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName())));
    EXPECT_FALSE(Ui().GetUI<CUIDungeonTeam>()->IsOpen);
    Play({"seconds 3"});
    window->CloseUI();
    Step(2);

    WSPveInfo all;
    all.DungeonMode = int(DUNGEON_MODE::DM_TOWER_ELEMENT);
    all.DungeonSubMode = int(DUNGEON_SUB_MODE::DSM_EARTH);
    all.DungeonLevel = 10;
    const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER_ELEMENT);
    tower->PveDatas.push_back(all);
    CDungeonDataManager::Instance().SetPveItems({tower});
    window->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH, nullptr);
    Play({"wait CUITowerElemental/Floors/Floor10", "seconds 0.5"});
    EXPECT_EQ(window->CurrentIndex(), 11) << "every floor cleared: the top one";
}

// The day's first opening flies down from the top floor to the one due behind the enter effect; back from the team
// window, the floor that had been chosen is centred again, not the one due.
TEST_F(TowerElementalWindowTest, TheDaysFirstOpeningFliesDownAndTheTeamWindowComesBackToTheChosenFloor) {
    Preferences().SetInt("LoginDayElemental", Time::UtcNow().Day() % 28 + 1);
    const auto window = Ui().GetUI<CUITowerElemental>();
    window->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH, nullptr);
    EXPECT_EQ(Preferences().GetInt("LoginDayElemental"), Time::UtcNow().Day());
    Play({"wait CUITowerElemental/Floors/Floor10", "seconds 0.2"});
    EXPECT_FALSE(Shown("EnterEffect")) << "the top floor is held for half a second first";
    Play({"seconds 0.5"});
    EXPECT_TRUE(Shown("EnterEffect"));
    Play({"gone CUITowerElemental/EnterEffect", "seconds 0.5"});
    EXPECT_TRUE(Shown("Floors/Floor3"));

    Play({"tap CUITowerElemental/Floors/Floor2", "seconds 2"});
    window->TeamBack();
    Play({"seconds 0.5"});
    EXPECT_FALSE(Shown("EnterEffect")) << "a later opening jumps";
    const auto floors = Node::FindAnywhere("CUITowerElemental/Floors");
    const auto second = Node::FindAnywhere("CUITowerElemental/Floors/Floor2");
    ASSERT_TRUE(floors && second);
    const auto middle = [](const Handle<Node>& node) {
        const auto corners = RectTransform::Of(node)->WorldCorners();
        return (corners[0].y + corners[2].y) / 2;
    };
    EXPECT_NEAR(middle(second), middle(floors), 40) << "the chosen floor, not the one due, stands in the middle";
}

}  // namespace

namespace {

// The day's entries are one limit for all elements: the top bar counts the clears of every element together, and a
// tab change keeps the same count.
TEST_F(TowerElementalWindowTest, TheDailyEntriesCountTheClearsOfEveryElementTogether) {
    const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER_ELEMENT);
    for (const auto [element, clears] : {std::pair{DUNGEON_SUB_MODE::DSM_EARTH, 1}, {DUNGEON_SUB_MODE::DSM_WATER, 2}}) {
        WSPveInfo info;
        info.DungeonMode = int(DUNGEON_MODE::DM_TOWER_ELEMENT);
        info.DungeonSubMode = int(element);
        info.DungeonLevel = 2;
        info.DailyClearCount = clears;
        tower->PveDatas.push_back(info);
    }
    CDungeonDataManager::Instance().SetPveItems({tower});
    const int limit = CDungeonDataManager::GetTowerElementalMaxQuantity();
    ASSERT_GT(limit, 3);
    const auto entriesLeft = [] {
        for (const auto& counter : Ui().m_UITopMenu->m_TopProperty2s)
            if (counter && counter->m_PropertyType == CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER)
                return counter->m_nCurrentValue;
        return int64_t(-1);
    };

    const auto window = Ui().GetUI<CUITowerElemental>();
    window->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH, nullptr);
    Play({"wait CUITowerElemental/Floors/Floor3"});
    EXPECT_EQ(entriesLeft(), limit - 3);
    Play({"tap CUITowerElemental/WaterTab", "seconds 1"});
    EXPECT_EQ(window->CurrentElemental(), DUNGEON_SUB_MODE::DSM_WATER);
    EXPECT_EQ(entriesLeft(), limit - 3);
    window->CloseUI();
}

}  // namespace
