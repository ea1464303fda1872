#include "engine/pending.h"
#include "engine/services/device.h"
#include "features/guild/guild.h"
#include "features/realtime/realtime_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network_screen.h"
#include "player/contents/singularity.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "scenes/monad_gate_scene.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/pve_hub.h"
#include "ui/adventure/story_window.h"
#include "ui/event_dungeons/piece_dungeon.h"
#include "ui/framework/message_box.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/lobby/mailbox.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/pvp/pvp_lobby.h"
#include "ui/shop/contents_shop.h"
#include "ui/shop/general_shop.h"
#include "ui/team/dungeon_team.h"
#include "ui/worldmap/challenge_window.h"
#include "ui/worldmap/tower.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

struct NavigationTest : LobbyUITest {
    NavigationTest() {
        CPlayer::Mailbox().Release();
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
    }
    ~NavigationTest() override {
        CPlayer::Mailbox().Release();
        CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
    }

    /// What the player is told is still to come, while the test listens.
    std::string Notices;
    Subscription Listening = PendingNotice().Subscribe([this](std::string_view what) { Notices += what; });
};

TEST_F(NavigationTest, AMoveOpensItsWindowOverTheLobbyAndBackReturns) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    EXPECT_TRUE(Ui().IsOpen<CUIDungeonTeam>());
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam"));

    // A second move to an open window changes nothing.
    CUIManager::MoveWindow(MENU_STATE::TEAM, true);
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam"));

    Ui().Back();
    Play({"wait CUILobby/AdventureButton", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>());
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby"));
    EXPECT_EQ(Notices, "");
}

// A shortcut to a tower opens it over the hub and the adventure page, so that back leads through them.
TEST_F(NavigationTest, ATowerOpensOverTheHubAndTheAdventurePage) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::DMTOWER);
    Play({"wait CUITower", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIPVE", "CUITower"));
    EXPECT_EQ(Notices, "");
}

// The hub's contents open over the hub and the adventure page from the lobby, whether or not their change fades.
TEST_F(NavigationTest, AHubsContentOpensOverTheHubAndTheAdventurePage) {
    EnterLobby();
    struct Case {
        MENU_STATE destination;
        const char* window;
    };
    for (const Case& c : {Case{MENU_STATE::DMRAID1, "CUIRaid"}, Case{MENU_STATE::TOWER_ELEMENTAL, "CUITowerElemental"},
                          Case{MENU_STATE::DMTOWER, "CUITower"}}) {
        CUIManager::MoveWindow(c.destination);
        Play({std::string("wait ") + c.window, "seconds 1"});
        EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIPVE", c.window))
            << c.window;
        CUIManager::MoveToHome();
        Play({"wait CUILobby/AdventureButton", "seconds 1"});
    }
    EXPECT_EQ(Notices, "");
}

// A challenge's destination opens its window over the hub and the adventure page. With the hub open, the mode the hub
// was last opened on again does nothing, and another mode opens the hub's challenge on that one.
TEST_F(NavigationTest, AChallengesDestinationOpensOverTheHubUnlessTheHubIsOpenOnItAlready) {
    Service.Answer("dungeon/pveInfo", R"({"List":[]})");
    EnterLobby();
    const auto challenge = Ui().GetUI<CUIChallengeWindow>();
    CUIManager::MoveWindow(MENU_STATE::DMGOLD);
    Play({"wait CUIChallengeWindow", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIPVE", "CUIChallengeWindow"));
    EXPECT_EQ(challenge->GetDungeonMode(), DUNGEON_MODE::DM_GOLD);

    CUIManager::MoveWindow(MENU_STATE::DMEXP);
    Play({"seconds 1"});
    EXPECT_EQ(challenge->GetDungeonMode(), DUNGEON_MODE::DM_EXP);
    Ui().Back();
    Play({"gone CUIChallengeWindow", "wait CUIPVE/Cards", "seconds 1"});

    CUIManager::MoveWindow(MENU_STATE::DMEXP);
    Play({"seconds 1"});
    EXPECT_FALSE(challenge->IsOpen) << "the hub stands on that mode already";
    CUIManager::MoveWindow(MENU_STATE::DMGOLD);
    Play({"wait CUIChallengeWindow", "seconds 1"});
    EXPECT_EQ(challenge->GetDungeonMode(), DUNGEON_MODE::DM_GOLD);
    EXPECT_EQ(Notices, "");
}

TEST_F(NavigationTest, AfterAShortcutATowerOpensOverTheWindowItWasTakenFromAlone) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    Ui().SetMoveQuickBeforeWindow();
    CUIManager::MoveWindow(MENU_STATE::DMTOWER);
    // The tower climbs to the floor reached before it takes the back key.
    Play({"wait CUITower", "seconds 3"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUITower"));
    ASSERT_FALSE(Ui().GetUI<CUITower>()->IsLocked());
    Ui().Back();
    Play({"wait CUIDungeonTeam", "gone CUITower", "seconds 1"});
    EXPECT_EQ(Notices, "");
}

// A shortcut to a piece dungeon opens on that dungeon's element, over the hub and the adventure page.
TEST_F(NavigationTest, APieceDungeonOpensOnItsElementOverTheHubAndTheAdventurePage) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::PIECE_DUNGEON, 8000022, false);
    Play({"wait CUIPieceDungeonMain", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIPVE", "CUIPieceDungeonMain"));
    EXPECT_EQ(Ui().GetUI<CUIPieceDungeonMain>()->SelectedSubMode(), DUNGEON_SUB_MODE::DSM_WATER);
    EXPECT_EQ(Notices, "");
}

// A costume's preview stands over the screen it was asked from, even by a move that asks to clear.
TEST_F(NavigationTest, ACostumePreviewNeverClears) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::COSTUME_PREVIEW, 7200101, true);
    Play({"wait CUICostumePreviewMain", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUICostumePreviewMain"));
    EXPECT_EQ(Notices, "");
}

// A raid that opens over a window above the hub puts the hub behind it (as it does when no fade delays its step), the
// hub's name moving from where it was: named twice, once back had reopened the hub it was the step behind itself, and
// back led nowhere.
TEST_F(NavigationTest, ARaidOverAWindowAboveTheHubNamesTheHubOnceAndBackLeadsThroughIt) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::PVE);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::DMRAID1);
    Play({"wait CUIRaid", "seconds 1"});
    const Handle<CUIWindow> raid = Ui().FindLoaded("CUIRaid");
    const Handle<CUIWindow> hub = Ui().FindLoaded("CUIPVE");
    ASSERT_TRUE(raid && hub);
    // The hub already is a step on the way back: the move leaves it where it is.
    EXPECT_THAT(Ui().OpenedWindowSteps(),
                ElementsAre("CUILobby", "CUIAdventurePage", "CUIPVE", "CUIDungeonTeam", "CUIRaid"));
    Ui().AddFrontOpenedWindowStep(raid, hub);
    EXPECT_THAT(Ui().OpenedWindowSteps(),
                ElementsAre("CUILobby", "CUIAdventurePage", "CUIDungeonTeam", "CUIPVE", "CUIRaid"));

    Ui().Back();
    Play({"wait CUIPVE/Cards", "gone CUIRaid", "seconds 1"});
    Ui().Back();
    Play({"wait CUIDungeonTeam", "gone CUIPVE", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIDungeonTeam"));
}

// The hub and its contents put the adventure page right under the hub even when the page is further down the way
// back, so that back from the hub leads to the page, as from the lobby; the page is named once.
TEST_F(NavigationTest, TheHubPutsTheAdventurePageUnderItselfWhereverThePageWasOnTheWayBack) {
    EnterLobby();
    struct Case {
        MENU_STATE destination;
        const char* window;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {MENU_STATE::PVE, "CUIPVE/Cards", {"CUILobby", "CUIDungeonTeam", "CUIAdventurePage", "CUIPVE"}},
        {MENU_STATE::PIECE_DUNGEON,
         "CUIPieceDungeonMain",
         {"CUILobby", "CUIDungeonTeam", "CUIAdventurePage", "CUIPVE", "CUIPieceDungeonMain"}},
    };
    for (const Case& c : cases) {
        CUIManager::MoveWindow(MENU_STATE::ADVENTURE_PAGE);
        Play({"wait CUIAdventurePage", "seconds 1"});
        CUIManager::MoveWindow(MENU_STATE::TEAM);
        Play({"wait CUIDungeonTeam", "seconds 1"});
        ASSERT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIDungeonTeam"));
        CUIManager::MoveWindow(c.destination);
        Play({std::string("wait ") + c.window, "seconds 1"});
        EXPECT_EQ(Ui().OpenedWindowSteps(), c.steps) << EnumName(c.destination);
        CUIManager::MoveToHome();
        Play({"wait CUILobby/AdventureButton", "seconds 1"});
    }

    CUIManager::MoveWindow(MENU_STATE::ADVENTURE_PAGE);
    Play({"wait CUIAdventurePage", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::PVE);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    Ui().Back();
    Play({"wait CUIAdventurePage", "gone CUIPVE", "seconds 1"});
    Ui().Back();
    Play({"wait CUIDungeonTeam", "gone CUIAdventurePage", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam"));
    EXPECT_EQ(Notices, "");
}

TEST_F(NavigationTest, ClearingClosesTheWindowsAboveTheLobbyAndHomeBringsItBack) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::PVE, 0, true);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>()) << "the history was cleared down to the lobby";
    EXPECT_EQ(Ui().OpenedWindowSteps().back(), "CUIPVE");
    EXPECT_EQ(std::ranges::count(Ui().OpenedWindowSteps(), std::string("CUIDungeonTeam")), 0);

    CUIManager::MoveToHome();
    Play({"wait CUILobby/AdventureButton", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIPVE>());
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby"));
}

TEST_F(NavigationTest, TheMailOpensWithoutClearingAndBackLeavesIt) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::MAIL, true);
    Play({"wait CUIMailbox/MailCount", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIMailbox"));
    Ui().Back();
    Play({"wait CUILobby/AdventureButton", "gone CUIMailbox"});
}

// A result of the tactics league leads to its team screen, which stands over the battles' lobby and the league's
// window; back returns through them, never into the draft.
TEST_F(NavigationTest, TheTacticsTeamScreenOpensOverTheLeagueWindowsAndBackLeadsThroughThem) {
    EnterLobby();
    // Logged in to the battle server, as a league's entry leaves the game (without, the entry runs first).
    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    realtime.IsLogin = true;
    Ui().History().Enter("CUIPvpDraft");
    CUIManager::MoveWindow(MENU_STATE::PVP_REALTIME_TACTICS);
    Play({"wait CUIPvpRealtimeTactics", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(),
                ElementsAre("CUILobby", "CUIPvpLobby", "CUIPvpRealtime", "CUIPvpRealtimeTactics"));
    CUIManager::MoveWindow(MENU_STATE::PVP_REALTIME_TACTICS);
    EXPECT_THAT(Ui().OpenedWindowSteps(),
                ElementsAre("CUILobby", "CUIPvpLobby", "CUIPvpRealtime", "CUIPvpRealtimeTactics"));
    EXPECT_EQ(Notices, "");
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam"});
    realtime.IsLogin = false;
}

// The battle server's block holds the windows that open under it too, and one release lets go of it however often the
// entry and a reconnect took it: counted over the open windows, the lobby and its top bar stayed locked after the
// session's end released it once.
TEST_F(NavigationTest, TheBattleServersBlockHoldsEveryWindowAndOneReleaseFreesThemAll) {
    EnterLobby();
    CNetwork::Instance()->Screen = NetworkScreen::OfTheGame();
    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    const Handle<CUIWindow> lobby = Ui().FindLoaded("CUILobby");
    const Handle<CUIWindow> topBar = Ui().FindLoaded("CUITopMenu");
    ASSERT_TRUE(lobby && topBar);

    realtime.SetForceBlock(true);
    realtime.SetForceBlock(true);
    EXPECT_TRUE(lobby->IsLocked());
    realtime.SetForceBlock(false);
    EXPECT_FALSE(lobby->IsLocked());
    EXPECT_FALSE(topBar->IsLocked());

    realtime.SetForceBlock(true);
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    const Handle<CUIWindow> team = Ui().FindLoaded("CUIDungeonTeam");
    ASSERT_TRUE(team);
    EXPECT_TRUE(team->IsLocked()) << "opened while blocked";
    realtime.SetForceBlock(false);
    for (const Handle<CUIWindow>& window : {team, topBar}) EXPECT_FALSE(window->IsLocked()) << window->Name();

    Ui().Back();
    Play({"wait CUILobby/AdventureButton", "gone CUIDungeonTeam"});
    CNetwork::Instance()->Screen = Screen;
}

TEST_F(NavigationTest, ANewDayPassesSilentlyOverTheBareLobbyAndElsewhereEndsWithANoticeAndTheWayHome) {
    EnterLobby();
    const Shared<NetworkScreen> screen = NetworkScreen::OfTheGame();
    int told = 0;
    screen->TellOfChangedDay([&] { ++told; });
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(Ui().IsOpen<CUIMessageBox>());

    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    screen->TellOfChangedDay([&] { ++told; });
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox/Message \"" + GetML("SYS_MASSAGE_CHANGED_DAY") + "\""});
    EXPECT_EQ(told, 1) << "the day is still changing until the notice is confirmed";
    Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox", "gone CUIDungeonTeam", "wait CUILobby/AdventureButton"});
    EXPECT_EQ(told, 2);
}

TEST_F(NavigationTest, TheMaintenanceNoticeComesBackAfterEitherAnswerUntilTheMaintenanceIsOver) {
    EnterLobby();
    const Shared<NetworkScreen> screen = NetworkScreen::OfTheGame();
    screen->ShowMaintenance("Harbour works", "Back in 0:00:09", "https://www.telvaran.example/harbour");
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox/Message \"Back in 0:00:09\""});
    screen->ShowMaintenance("Harbour works", "Back in 0:00:08", "https://www.telvaran.example/harbour");
    Play({"expect CUIMessageBox/Message \"Back in 0:00:08\"", "tap CUIMessageBox/Yes", "wait CUIMessageBox/Yes",
          "expect CUIMessageBox/Message \"Back in 0:00:08\""});
    EXPECT_THAT(GetSystem<LocalDevice>().Calls(), testing::Contains("OpenUrl https://www.telvaran.example/harbour"));

    // Once the maintenance is over the box goes and stays gone.
    screen->CloseMaintenance();
    Play({"gone CUIMessageBox", "seconds 1", "gone CUIMessageBox"});
}

TEST_F(NavigationTest, BackFromAShortcutReturnsToTheWindowItWasTakenFrom) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    Ui().SetMoveQuickBeforeWindow();
    CUIManager::MoveWindow(MENU_STATE::PVE, 0, true);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>());
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUIPVE"));
    EXPECT_TRUE(Ui().m_QuickBeforeWindowName.empty());

    Ui().Back();
    Play({"wait CUIDungeonTeam", "seconds 1"});
    EXPECT_TRUE(Ui().m_bAddBeforeWindow);
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam"));
}

// The window a shortcut leaves is kept for that one move: a later move that clears the history, or changes the scene,
// does not bring it back. Held on, it came back on top of the history of the guild hall that the menu moved to, and
// back there did nothing.
TEST_F(NavigationTest, AShortcutsReturnWindowServesItsOwnMoveAlone) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    Ui().SetMoveQuickBeforeWindow();
    CUIManager::MoveWindow(MENU_STATE::MAIL);
    Play({"wait CUIMailbox/MailCount", "seconds 1"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUIMailbox"));

    CUIManager::MoveWindow(MENU_STATE::PVE, 0, true);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    EXPECT_EQ(std::ranges::count(Ui().OpenedWindowSteps(), std::string("CUIDungeonTeam")), 0);
    EXPECT_EQ(Ui().OpenedWindowSteps().back(), "CUIPVE");
}

// A return window restored after a scene change marks the next change of screen, and only that one; restored in its
// own scene it marks none.
TEST_F(NavigationTest, AReturnWindowBroughtBackAcrossAScenePassesOnlyTheNextChangeOfScreen) {
    EnterLobby();
    Ui().SetMoveQuickBeforeWindow();
    Ui().CheckQuickBeforeWindow(SCENE_TYPE::AGIT);
    EXPECT_TRUE(Ui().m_bPrewindowJump);
    EXPECT_EQ(Ui().m_eQuickBeforeScene, SCENE_TYPE::AGIT);
    Ui().GetUI<CUIDungeonTeam>()->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    EXPECT_FALSE(Ui().m_bPrewindowJump);
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam"));

    Ui().SetMoveQuickBeforeWindow();
    EXPECT_EQ(Ui().m_eQuickBeforeScene, SCENE_TYPE::NONE);
    Ui().CheckQuickBeforeWindow(SCENE_TYPE::NONE);
    EXPECT_FALSE(Ui().m_bPrewindowJump);
    EXPECT_EQ(Ui().m_eQuickBeforeScene, SCENE_TYPE::NONE);
}

// A name on top of the history whose window is not open is passed over: back leaves the screen on view.
TEST_F(NavigationTest, BackLeavesTheScreenOnViewBelowANameThatIsNotOpen) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    Ui().History().Enter("CUIGeneralShop");
    Ui().Back();
    Play({"wait CUILobby/AdventureButton", "gone CUIDungeonTeam"});
    EXPECT_FALSE(Ui().IsOpen("CUIGeneralShop"));
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby"));
}

TEST(NavigationTables, DestinationsNeedTheirScenes) {
    const std::pair<MENU_STATE, SCENE_TYPE> cases[] = {
        {MENU_STATE::TEAM, SCENE_TYPE::LOBBY},
        {MENU_STATE::DMTOWER, SCENE_TYPE::LOBBY},
        {MENU_STATE::PVP_SHOP, SCENE_TYPE::LOBBY},
        {MENU_STATE::DM_FARMING, SCENE_TYPE::LOBBY},
        {MENU_STATE::CRAFTING, SCENE_TYPE::AGIT},
        {MENU_STATE::MONADGATE_NODE, SCENE_TYPE::MONADGATE},
        {MENU_STATE::FIRE_WORKS, SCENE_TYPE::FIRE_WORKS},
        {MENU_STATE::CHASE_DETAIL, SCENE_TYPE::LOBBY},
        {MENU_STATE::MAIL, SCENE_TYPE::NONE},
        {MENU_STATE::LOBBY, SCENE_TYPE::NONE},
        {MENU_STATE::SETTINGS, SCENE_TYPE::NONE},
        {MENU_STATE::CHAT_BOT, SCENE_TYPE::NONE},
        {MENU_STATE::TOWER_HARD, SCENE_TYPE::NONE},
        {MENU_STATE::ANNIVERSARY_EVENT, SCENE_TYPE::NONE},
    };
    for (const auto& [state, scene] : cases) EXPECT_EQ(CUIManager::SceneCheck(state), scene) << EnumName(state);
}

// The singularity's equipment spot opens the inventory in the monad gate's hall, which the move does not leave.
TEST_F(NavigationTest, TheInventoryStaysInTheMonadGatesHall) {
    EXPECT_EQ(CUIManager::SceneCheck(MENU_STATE::INVENTORY), SCENE_TYPE::LOBBY);
    const Handle<Node> hall = Node::Create("Hall");
    hall->AddComponent<CMonadGateScene>();
    EXPECT_EQ(CUIManager::SceneCheck(MENU_STATE::INVENTORY), SCENE_TYPE::MONADGATE);
    hall->DestroyNow();
    EXPECT_EQ(CUIManager::SceneCheck(MENU_STATE::INVENTORY), SCENE_TYPE::LOBBY);
}

// The monad gate's lobby shows the gate or the singularity behind it, by the face that the move asks for.
TEST_F(NavigationTest, TheMonadGateLobbyTakesTheBackgroundAndCameraOfTheFaceItOpensIn) {
    const Handle<Node> hall = Node::Create("Hall");
    hall->AddComponent<CMonadGateScene>();
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::MONADGATE;
    const Handle<CUIMonadGate> lobby = Ui().GetUI<CUIMonadGate>();
    ASSERT_TRUE(lobby);
    struct Case {
        MENU_STATE move;
        BG_TYPE background;
    };
    for (const Case& c : {Case{MENU_STATE::MONADGATE_SINGULARITY_LOBBY, BG_TYPE::BT_SINGULARITY},
                          Case{MENU_STATE::MONADGATE_MAINLOBBY, BG_TYPE::BT_MONADGATE}}) {
        CUIManager::MoveWindow(c.move);
        EXPECT_EQ(lobby->m_BgType, c.background) << EnumName(c.move);
    }
    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
    lobby->CloseUI();
    Step(30);
    hall->DestroyNow();
}

TEST(NavigationTables, WindowNamesLeadBackToTheirDestinations) {
    const std::pair<std::string_view, MENU_STATE> cases[] = {
        {"CUILobby", MENU_STATE::LOBBY},
        {"CUIDungeonTeam", MENU_STATE::TEAM},
        {"CUIMailbox", MENU_STATE::MAIL},
        {"CUIContentsShop", MENU_STATE::SHOP},
        {"CUIGuildShop", MENU_STATE::GUILD_SHOP},
        {"CUIStory", MENU_STATE::ADVENTURE},
        {"CUIHud", MENU_STATE::NONE},
        {"CUICrafting", MENU_STATE::CRAFTING},
        {"CUICraftingMain", MENU_STATE::NONE},
        {"CUIDetachmentDetail", MENU_STATE::NONE},
        {"cuilobby", MENU_STATE::NONE},
    };
    for (const auto& [name, state] : cases) EXPECT_EQ(CUIManager::GetMenuStateFromWindowName(name), state) << name;
}

}  // namespace

namespace {

TEST_F(NavigationTest, ALoadedStoryWindowLeadsBackToTheStoryItShows) {
    EnterLobby();
    const Handle<CUIStory> story = Ui().GetUI<CUIStory>();
    for (const auto& [type, state] : {std::pair{STORY_TYPE::ORIGIN, MENU_STATE::ORIGIN_STORY},
                                      std::pair{STORY_TYPE::MAIN, MENU_STATE::MAIN_STORY}}) {
        story->PrepareOpen(type, 0);
        EXPECT_EQ(CUIManager::GetMenuStateFromWindowName("CUIStory"), state) << EnumName(type);
    }
}

}  // namespace

namespace {

// Asked to clear, a destination replaces the screens the player came through instead of stacking on them.
TEST_F(NavigationTest, AMoveThatClearsLeavesOnlyTheHubUnderItsWindow) {
    EnterLobby();
    for (const auto& [state, window] :
         {std::pair{MENU_STATE::PVP_LOBBY, "CUIPvpLobby"}, std::pair{MENU_STATE::MISSION, "CUIMissionMain"}}) {
        CUIManager::MoveWindow(MENU_STATE::TEAM);
        Play({"wait CUIDungeonTeam", "seconds 1"});
        CUIManager::MoveWindow(state, true);
        Play({std::string("wait ") + window, "seconds 1"});
        EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>()) << window;
        EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", window));
        CUIManager::MoveWindow(MENU_STATE::LOBBY);
        Play({"wait CUILobby/AdventureButton", "seconds 1"});
    }
}

}  // namespace

namespace {

// The crystal tab with nothing left to buy says so instead of opening either shop; the contents shop's own move opens
// the contents shop on its first goods, over the screen the player came from when not asked to clear.
TEST_F(NavigationTest, TheShopsCrystalTabWithNothingToBuySaysSoAndTheContentsMoveOpensTheContentsShop) {
    EnterLobby();
    CShopManager::Instance()->Release();
    const std::string disabled = GetML("SYS_PRODUCT_DISABLE");
    for (const MENU_STATE state : {MENU_STATE::SHOP, MENU_STATE::SHOP_CONTENT}) {
        CUIManager::MoveWindow(state, int(SHOP_TAB_TYPE::CRYSTAL), false);
        Play({"expect CUIMessageBox \"" + disabled + "\"", "seconds 3"});
        EXPECT_FALSE(Ui().IsOpen<CUIGeneralShop>()) << EnumName(state);
        EXPECT_FALSE(Ui().IsOpen<CUIContentsShop>()) << EnumName(state);
    }

    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::SHOP_CONTENT);
    Play({"wait CUIContentsShop", "seconds 1"});
    EXPECT_EQ(Ui().GetUI<CUIContentsShop>()->ShopTab(), SHOP_TAB_TYPE::FRIENDSHIP);
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUIContentsShop"));
}

}  // namespace

namespace {

// A destination with no window of its own leaves the player where they are, and the log says that it is not defined.
TEST_F(NavigationTest, AnUndefinedDestinationOpensNothing) {
    EnterLobby();
    for (const MENU_STATE state : {MENU_STATE::PVP_REALTIME_MASTER, MENU_STATE::CHAT_BOT, MENU_STATE::TOWER_HARD}) {
        CUIManager::MoveWindow(state);
        std::vector<std::string> logged;
        int frames = 0;
        StepUntil([&frames] { return ++frames > 60; }, &logged);
        EXPECT_THAT(logged, ElementsAre("an error was logged: Not Defined Type : " + EnumName(state)));
        EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby")) << EnumName(state);
        EXPECT_TRUE(Ui().IsOpen<CUILobby>()) << EnumName(state);
    }
    EXPECT_EQ(Notices, "");
}

}  // namespace

namespace {

// A player without a guild who may not join again yet is told when they may, and the move loads no scene.
TEST_F(NavigationTest, AGuildMoveBeforeTheRejoinWaitIsOverSaysWhenAndStays) {
    EnterLobby();
    CPlayer::Guild().m_JoinWaitTime = CPlayer::ServerTime_RealTime().AddHours(5);
    ASSERT_EQ(CUIManager::SceneCheck(MENU_STATE::GUILD), SCENE_TYPE::NONE);
    const std::string rejoin = CPlayer::Guild().StrGuildReJoinMessage();
    CUIManager::MoveWindow(MENU_STATE::GUILD);
    Play({"expect CUIMessageBox \"" + rejoin + "\"", "seconds 3"});
    EXPECT_EQ(CSceneManager::Instance().LoadingTargetScene, SCENE_TYPE::NONE);
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby"));
    CPlayer::Guild().m_JoinWaitTime = DateTime::Min();
}

}  // namespace

namespace {

// The hub that is already open is left as it is, even by a move that asks to clear; the supporters always clear, even
// when the move does not ask.
TEST_F(NavigationTest, AnOpenHubIsLeftAloneAndTheSupportersAlwaysClear) {
    EnterLobby();
    CUIManager::MoveWindow(MENU_STATE::PVE);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    const auto steps = Ui().OpenedWindowSteps();
    CUIManager::MoveWindow(MENU_STATE::PVE, 0, true);
    Play({"wait CUIPVE/Cards", "seconds 1"});
    EXPECT_EQ(Ui().OpenedWindowSteps(), steps);

    CUIManager::MoveWindow(MENU_STATE::TEAM);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    CUIManager::MoveWindow(MENU_STATE::RUREZI_SUPPORTERS, 0, false);
    Play({"wait CUIRureziSupprotersPopup", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>());
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby"));
    EXPECT_EQ(Notices, "");
}

}  // namespace
