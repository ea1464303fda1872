#include "ui/adventure/pve_hub.h"

#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/controls/tween.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain.h"
#include "ui/remains/remain_map.h"
#include "ui/ui_test.h"
#include "ui/worldmap/challenge_window.h"
#include "ui/worldmap/tower.h"

#include <gmock/gmock.h>

namespace {

struct PveHubTest : UITest {
    PveHubTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer("dungeon/towerSpawnInfo", "{}");
        for (auto& ticket : CPlayer::Tickets) ticket.reset();
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
    }
    ~PveHubTest() override {
        for (auto& ticket : CPlayer::Tickets) ticket.reset();
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;

    static void SetTicket(TICKET_TYPE type, int quantity) {
        CPlayer::SetTicket({.TicketType = int(type), .Quantity = quantity, .ResetTime = "2030-01-01 00:00:00"});
    }

    static Handle<Node> Find(const std::string& path) {
        Handle<Node> node = Ui().GetUI<CUIPVE>()->GetNode();
        for (size_t start = 0; node && start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            node = node->FindByName(path.substr(start, end - start));
            start = end + 1;
        }
        return node;
    }
    static std::string TextOf(const std::string& path) { return Find(path)->GetComponent<Text>()->GetText(); }
    static bool Shown(const std::string& path) { return Find(path)->IsActiveInTree(); }
};

TEST_F(PveHubTest, TheTicketsShowWhatIsHeldOfTheDailyMost) {
    SetTicket(TICKET_TYPE::TICKET_GOLD, 2);
    SetTicket(TICKET_TYPE::TICKET_FARMING, 3);
    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards", "shot pve_hub.png"});
    EXPECT_EQ(TextOf("GoldTickets"), "2/3");
    EXPECT_EQ(TextOf("ExpTickets"), "0/3") << "a ticket the account lacks counts as none";
    EXPECT_EQ(TextOf("FarmingTickets"), "3/3");
}

TEST_F(PveHubTest, EachCardShowsEitherItsPictureOrItsLockAndOnlyOneTowerLayoutIsUsed) {
    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards"});
    for (const std::string card : {"GoldCard", "FarmingCard", "RaidACard", "RaidBCard", "RemainsCard", "PieceCard"})
        EXPECT_NE(Shown(card + "/Face"), Shown(card + "/Lock")) << card;
    const bool elemental = Shown("Elements");
    const bool towerFace = Shown("TowerFace"), plainFace = Shown("PlainTowerFace");
    const bool towerLock = Shown("TowerLock"), plainLock = Shown("PlainTowerLock");
    EXPECT_EQ(towerFace || towerLock, elemental) << "the layout with the elemental spire is used only when it is shown";
    EXPECT_EQ(plainFace || plainLock, !elemental);
    EXPECT_FALSE(towerFace && towerLock);
    EXPECT_FALSE(plainFace && plainLock);
}

TEST_F(PveHubTest, AViewedDungeonIsConsumedOnlyWhenItsReturnIsArmed) {
    CPlayer::CurrentViewDungeonID = 100101;
    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards"});
    EXPECT_EQ(CPlayer::CurrentViewDungeonID, 100101) << "without the flag the dungeon stays for later";
    EXPECT_TRUE(Shown("Cards"));
    Ui().GetUI<CUIPVE>()->Close();
    Play({"gone CUIPVE"});

    CPlayer::UseViewDungeonID = true;
    Ui().GetUI<CUIPVE>()->Open();
    try {
        Play({"seconds 0.5"});
        ADD_FAILURE() << "the missing level is logged";
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("Not Found DungeonPVEGroupTemplet : 100101"));
    }
    EXPECT_EQ(CPlayer::CurrentViewDungeonID, 0);
    EXPECT_FALSE(CPlayer::UseViewDungeonID);
    EXPECT_TRUE(Shown("Cards")) << "a story stage is no challenge level, so the hub stays on its cards";
}

// The tower's card names the next floor to climb, and the last floor once it is reached.
TEST_F(PveHubTest, TheTowerCardShowsTheNextFloorUpToTheLast) {
    const int last = CDungeonDataManager::GetPveMaxLevel(DUNGEON_MODE::DM_TOWER, 0);
    ASSERT_GT(last, 2);
    for (const auto& [cleared, shown] : {std::pair{2, 3}, std::pair{last, last}}) {
        const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
        tower->PveDatas.push_back({.DungeonMode = int(DUNGEON_MODE::DM_TOWER), .DungeonLevel = cleared});
        CDungeonDataManager::Instance().SetPveItems({tower});
        Ui().GetUI<CUIPVE>()->Open();
        Play({"wait CUIPVE/Cards"});
        EXPECT_EQ(TextOf("TowerFloor"), GetML("SYS_FLOOR_VARIABLE", shown)) << cleared << " floors cleared";
        Ui().GetUI<CUIPVE>()->Close();
        Play({"gone CUIPVE"});
    }
    CDungeonDataManager::Instance().SetPveItems({});
}

// The tower may be climbed without battle while its next floor lies within the share of the best floor reached that
// the game allows (800 per mille for the tower); the last floor caps the next one.
TEST_F(PveHubTest, TheTowerCanBeClimbedWhileItsNextFloorLiesWithinTheShareOfTheBest) {
    const int last = CDungeonDataManager::GetPveMaxLevel(DUNGEON_MODE::DM_TOWER, 0);
    ASSERT_GT(last, 8);
    const struct {
        int cleared, best;
        bool climbs;
    } cases[] = {
        {2, 10, true},            // floor 3 within 8
        {7, 10, true},            // floor 8 within 8
        {8, 10, false},           // floor 9 beyond 8
        {2, 3, false},            // floor 3 beyond 2 (2.4 rounded down)
        {last, last * 2, true},   // past the top: the last floor is the next
        {last - 1, last, false},  // the last floor beyond 80 % of it
    };
    for (const auto& c : cases) {
        const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
        tower->PveDatas.push_back(
            {.DungeonMode = int(DUNGEON_MODE::DM_TOWER), .DungeonLevel = c.cleared, .MaxLevel = c.best});
        CDungeonDataManager::Instance().SetPveItems({tower});
        EXPECT_EQ(CUIPVE::CanTowerClimbing(DUNGEON_MODE::DM_TOWER), c.climbs) << c.cleared << " of best " << c.best;
    }
    CDungeonDataManager::Instance().SetPveItems({});
    EXPECT_FALSE(CUIPVE::CanTowerClimbing(DUNGEON_MODE::DM_TOWER)) << "no tower record";
}

// The remains card tells whether the period's loop floor is still to be played: fading in the live colour until it is
// cleared, then still and dimmed.
TEST_F(PveHubTest, TheCorridorBadgeFadesUntilThePeriodsLoopFloorIsCleared) {
    auto& remains = CPveRemainsDataManager::Instance();
    const struct {
        uint8_t clear;
        const char* key;
        bool fading;
    } cases[] = {{0, "SYS_INFINITE_CORRIDER_ONGOING", true}, {1, "SYS_INFINITE_CORRIDER_COMPLETE", false}};
    std::vector<Color> colours;
    for (const auto& c : cases) {
        remains.RemainsLoopList = {{.GroupID = 1, .GroupLevel = 1, .FloorID = 4, .Clear = c.clear}};
        Ui().GetUI<CUIPVE>()->Open();
        Play({"wait CUIPVE/Cards", "seconds 0.2"});
        ASSERT_TRUE(Shown("Corridor")) << "the loop needs no unlock of its own here";
        EXPECT_EQ(TextOf("CorridorText"), GetML(c.key));
        EXPECT_EQ(Find("CorridorText")->GetComponent<CTweenFade>()->IsPlaying(), c.fading) << c.key;
        colours.push_back(Find("CorridorText")->GetComponent<Text>()->GetColor());
        Ui().GetUI<CUIPVE>()->Close();
        Play({"gone CUIPVE"});
    }
    remains.RemainsLoopList.clear();
    EXPECT_NE(colours[0], colours[1]) << "a cleared corridor is dimmed";
}

// In the half hour after the tower's monthly reset its enemies are drawn anew: a tap on the tower then only says so.
// Within the last day before a reset the tower card's dot is lit, though no floor can be skipped.
TEST_F(PveHubTest, TheTowerWaitsOutItsResetAndItsDotWarnsOfTheLastDay) {
    auto& dungeons = CDungeonDataManager::Instance();
    const DateTime reset{2026, 3, 1};
    struct Restore {
        CDungeonDataManager& Dungeons;
        DateTime ResetTime = Dungeons.m_TowerResetTime;
        ~Restore() {
            Dungeons.m_TowerResetTime = ResetTime;
            Dungeons.IsTowerResetLock = false;
            Dungeons.PveTowerSpawnList.reset();
            CPlayer::SetServerTime(DateTime{});
        }
    } restore{dungeons};

    CPlayer::SetServerTime(reset.AddMinutes(10));
    dungeons.m_TowerResetTime = reset.AddMonths(1);
    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards", "seconds 0.2"});
    EXPECT_EQ(TextOf("TowerReset"), GetML("SYS_PVE_TOWER_READY_DESC_01", 20));
    EXPECT_FALSE(Shown("TowerRedDot")) << "a month is left";
    Play({"tap CUIPVE/TowerCard/Press", "expect CUIMessageBox/Toast \"" + GetML("SYS_TOWER_WAITING_TIME") + "\"",
          "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen<CUITower>()) << "the tower stays shut while it is made ready";
    Ui().GetUI<CUIPVE>()->Close();
    Play({"gone CUIPVE", "seconds 2.5"});

    CPlayer::SetServerTime(reset.AddMonths(1) - TimeSpan::FromHours(5));
    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards"});
    EXPECT_TRUE(Shown("TowerRedDot")) << "five hours to the reset";
}

// Opened on a target, the hub hides its cards and opens the target's window over itself: a level opens its
// challenge on that level, and the remains loop opens the loop's floors.
TEST_F(PveHubTest, ATargetOpensItsWindowOverTheHub) {
    constexpr int GoldSecond = 7910102;
    Service.Answer("dungeon/pveInfo", R"({"List":[{"DungeonMode":2,"DungeonLevel":1,"MaxLevel":3}]})");
    Ui().GetUI<CUIPVE>()->Open(GoldSecond);
    Play({"wait CUIChallengeWindow/Levels/7910101"});
    const auto challenge = Ui().GetUI<CUIChallengeWindow>();
    EXPECT_EQ(challenge->GetDungeonMode(), DUNGEON_MODE::DM_GOLD);
    EXPECT_FALSE(Shown("Cards"));
    challenge->Close();
    Ui().GetUI<CUIPVE>()->Close();
    Play({"gone CUIChallengeWindow", "gone CUIPVE"});

    // The loop's floors, whatever floor is named.
    Ui().GetUI<CUIPVE>()->RemainsOpen(MENU_STATE::DMREMAINS, FLOOR_TYPE::FT_LOOP, 5);
    Play({"wait CUIRemain"});
    EXPECT_EQ(Ui().GetUI<CUIRemain>()->CurrentAreaType(), FLOOR_TYPE::FT_LOOP);
    EXPECT_FALSE(Ui().GetUI<CUIPVE>()->IsMoveRemains()) << "the loop is opened once";
}

// A menu request for the mode that the hub was last opened on does nothing while the hub is open; another mode opens
// the hub again on that one.
TEST_F(PveHubTest, AMenuRequestForTheHubsOwnModeDoesNothingAndAnotherOpensItsWindow) {
    Service.Answer("dungeon/pveInfo", R"({"List":[]})");
    const auto hub = Ui().GetUI<CUIPVE>();
    const auto challenge = Ui().GetUI<CUIChallengeWindow>();
    CUIManager::MoveWindow(MENU_STATE::DMGOLD);
    Play({"wait CUIChallengeWindow", "seconds 0.5"});
    EXPECT_EQ(challenge->GetDungeonMode(), DUNGEON_MODE::DM_GOLD);
    EXPECT_TRUE(hub->IsSameMode(DUNGEON_MODE::DM_GOLD));
    Ui().Back();
    Play({"gone CUIChallengeWindow", "wait CUIPVE/Cards"});

    CUIManager::MoveWindow(MENU_STATE::DMGOLD);
    Play({"seconds 0.5", "gone CUIChallengeWindow", "wait CUIPVE/Cards"});

    CUIManager::MoveWindow(MENU_STATE::DMEXP);
    Play({"wait CUIChallengeWindow", "seconds 0.5"});
    EXPECT_EQ(challenge->GetDungeonMode(), DUNGEON_MODE::DM_EXP);
    EXPECT_TRUE(hub->IsSameMode(DUNGEON_MODE::DM_EXP));
}

// The remains shortcuts: the map's opens the map of the floor being played, or the floor list when none is; a named
// floor opens the floor list through the move, without its map.
TEST_F(PveHubTest, TheRemainsShortcutsOpenThePlayedFloorsMapOrTheFloorList) {
    constexpr int Floor = 3701;
    CPveRemainsDataManager& remains = CPveRemainsDataManager::Instance();
    const struct {
        MENU_STATE menu;
        int floor;
        bool playing;
        bool map;
    } cases[] = {
        {MENU_STATE::DMREMAINS_MAP, 0, true, true},
        {MENU_STATE::DMREMAINS_MAP, 0, false, false},
        {MENU_STATE::DMREMAINS, Floor, true, false},
    };
    for (const auto& c : cases) {
        remains.PlayInfo = nullptr;
        if (c.playing) remains.SetPlayInfo({.FloorID = Floor, .NodeID = 1062, .Play = 1});
        Ui().GetUI<CUIPVE>()->RemainsOpen(c.menu, FLOOR_TYPE::FT_ONCE, c.floor);
        // The map takes the floor list's place.
        Play({c.map ? "wait CUIRemainMap" : "wait CUIRemain", "seconds 0.5"});
        EXPECT_EQ(Ui().IsOpen<CUIRemainMap>(), c.map) << int(c.menu) << " " << c.floor << " " << c.playing;
        if (!c.map) EXPECT_EQ(Ui().GetUI<CUIRemain>()->CurrentAreaType(), FLOOR_TYPE::FT_ONCE);
        EXPECT_FALSE(Ui().GetUI<CUIPVE>()->IsMoveRemains()) << "the shortcut is taken once";
        if (c.map) Ui().GetUI<CUIRemainMap>()->Close();
        Ui().GetUI<CUIRemain>()->Close();
        Ui().GetUI<CUIPVE>()->Close();
        Play({"gone CUIRemainMap", "gone CUIRemain", "gone CUIPVE"});
    }
    remains.PlayInfo = nullptr;
}

// The hub's own tutorial waits for a visit of the hub itself: passed through on the way to the remains it starts
// nothing, and the next visit starts it, the shortcut being over by then.
TEST_F(PveHubTest, TheHubsTutorialWaitsForAVisitOfItsOwn) {
    LoadRows(TEMPLET_TYPE::TutorialTemplet, R"(<Row ID="1" StartType="TST_CONTINUE"/>
        <Row ID="620" StartType="TST_TRIGGER" Independent="true" StartTrigger="TST_ENTER_WINDOW"
             IndependentValue="CUIPVE"/>)");
    LoadRows(TEMPLET_TYPE::TutorialActionTemplet, R"(<Row ID="62" Group="620" NoticeType="TALK_BOX"/>)");
    CTutorialManager& tutorial = CTutorialManager::Instance();
    struct Reset {
        CTutorialManager& Tutorial;
        ~Reset() {
            Tutorial.SetStop();
            Tutorial.Initialize();
            Tutorial.CurrentTutorialStep = 0;
        }
    } reset{tutorial};
    tutorial.Initialize();
    tutorial.SetTutorialList({1});

    Ui().GetUI<CUIPVE>()->RemainsOpen(MENU_STATE::DMREMAINS, FLOOR_TYPE::FT_LOOP, 5);
    Play({"wait CUIRemain"});
    EXPECT_NE(tutorial.CurrentTutorialStep, 620) << "the hub was only passed through";
    Ui().GetUI<CUIRemain>()->Close();
    Ui().GetUI<CUIPVE>()->Close();
    Play({"gone CUIRemain", "gone CUIPVE"});

    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards"});
    EXPECT_EQ(tutorial.CurrentTutorialStep, 620);
}

// The sweep button opens the sweep popup over the hub, which stays open under it.
TEST_F(PveHubTest, TheSweepButtonOpensTheSweepPopupOverTheHub) {
    Ui().GetUI<CUIPVE>()->Open();
    Play({"wait CUIPVE/Cards", "tap CUIPVE/Sweep", "wait CUIChallengeSweapPopup"});
    EXPECT_TRUE(Ui().GetUI<CUIPVE>()->IsOpen);
}

}  // namespace
