#include "ui/framework/window_history.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

CWindowHistory Entered(std::initializer_list<const char*> names) {
    CWindowHistory history;
    for (const char* name : names) history.Enter(name);
    return history;
}

TEST(WindowHistory, AScreenShownAgainMovesToTheTopAndIsNamedOnce) {
    CWindowHistory history = Entered({"CUILobby", "CUIPVE", "CUIDungeonTeam", "CUIPVE"});
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUIPVE"));
    EXPECT_EQ(history.At(1), "CUIDungeonTeam");
    EXPECT_EQ(history.At(3), std::nullopt);
}

// A parent named anywhere moves to the step just under its window; a name inserted under a window stays where it is
// once it is a step.
TEST(WindowHistory, AParentMovesUnderItsWindowAndAnInsertedNameIsNotNamedTwice) {
    CWindowHistory history = Entered({"CUILobby", "CUIPVE", "CUIDungeonTeam", "CUIRaid"});
    history.PutUnder("CUIRaid", "CUIPVE");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUIPVE", "CUIRaid"));
    history.InsertUnder("CUIRaid", "CUILobby");
    history.InsertUnder("CUIRaid", "CUIAdventurePage");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIDungeonTeam", "CUIPVE", "CUIAdventurePage", "CUIRaid"));
    history.PutUnder("CUIRaid", "CUIRaid");
    EXPECT_EQ(history.List().size(), 5u);
}

// A screen whose change fades through black is a step only once the fade is over: what its move put under it before
// then comes under it then, where it was lost and back led to the lobby.
TEST(WindowHistory, AParentAskedForBeforeItsScreenIsShownComesUnderItOnceShown) {
    CWindowHistory history = Entered({"CUILobby"});
    history.PutUnder("CUIWorldBossMain", "CUIAdventurePage");
    history.InsertUnder("CUIWorldBossMain", "CUIPVE");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby"));
    history.Enter("CUIMailbox");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIMailbox")) << "kept for its own window";
    history.Enter("CUIWorldBossMain");
    EXPECT_THAT(history.List(),
                ElementsAre("CUILobby", "CUIMailbox", "CUIAdventurePage", "CUIPVE", "CUIWorldBossMain"));

    // A new move forgets what the last one asked for under a screen that never came.
    history.PutUnder("CUITower", "CUIPVE");
    history.StartMove();
    history.Enter("CUITower");
    EXPECT_EQ(history.At(1), "CUIWorldBossMain");
}

// The window that a shortcut left goes under the screen that its move shows, and never over the screen on view: when
// the move shows nothing new, the name waits instead of standing on top with no window of its own.
TEST(WindowHistory, AShortcutsReturnWindowGoesUnderTheScreenItsMoveShows) {
    CWindowHistory history = Entered({"CUILobby"});
    history.PutUnderNext("CUIGuildShop");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby"));
    history.Enter("CUIInventory");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIGuildShop", "CUIInventory"));
    history.Enter("CUIPVE");
    EXPECT_EQ(history.At(1), "CUIInventory") << "for the one screen";
}

TEST(WindowHistory, ClearingKeepsTheChosenStepsAndDroppingLeavesTheScreenOnView) {
    CWindowHistory history = Entered({"CUILobby", "CUIPVE", "CUIGeneralShop"});
    history.DropAbove("CUIPVE");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIPVE"));
    history.PutUnder("CUITower", "CUIPVE");
    history.KeepOnly(CWindowHistory::IsSceneHub);
    history.Enter("CUITower");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUITower"));
}

// A battle empties the history with its scene; its way back puts the screens that the screen it returns to had under
// it back under it, past the hub that the scene opens first, along with those the move itself put there.
TEST(WindowHistory, TheWayBackFromABattlePutsBackTheScreensItWasOpenedFrom) {
    CWindowHistory history = Entered({"CUILobby", "CUICharacterMainPage", "CUIAdventurePage", "CUIPVE", "CUIRaid"});
    history.ChangeScene(SCENE_TYPE::LOBBY, SCENE_TYPE::DUNGEON);
    history.Clear();
    history.ChangeScene(SCENE_TYPE::DUNGEON, SCENE_TYPE::DUNGEON);
    history.ChangeScene(SCENE_TYPE::DUNGEON, SCENE_TYPE::LOBBY);
    history.Enter("CUILobby");
    history.PutUnder("CUIPVE", "CUIWorld");
    history.Enter("CUIPVE");
    EXPECT_THAT(history.List(),
                ElementsAre("CUILobby", "CUICharacterMainPage", "CUIAdventurePage", "CUIWorld", "CUIPVE"));

    // A screen that the way back names as the one behind keeps what was opened over it out of the way, whether it is
    // named before the screen is shown or after.
    history = Entered({"CUILobby", "CUIAdventurePage", "CUIChaseBoss", "CUIChaseBoard", "CUIChaseDetail"});
    history.ChangeScene(SCENE_TYPE::LOBBY, SCENE_TYPE::DUNGEON);
    history.Clear();
    history.ChangeScene(SCENE_TYPE::DUNGEON, SCENE_TYPE::LOBBY);
    history.Enter("CUILobby");
    history.Enter("CUIChaseDetail");
    history.InsertUnder("CUIChaseDetail", "CUIChaseBoss");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIChaseBoss", "CUIChaseDetail"));
    history = Entered({"CUILobby", "CUIAdventurePage", "CUIChaseBoss", "CUIChaseBoard", "CUIChaseDetail"});
    history.ChangeScene(SCENE_TYPE::LOBBY, SCENE_TYPE::DUNGEON);
    history.Clear();
    history.ChangeScene(SCENE_TYPE::DUNGEON, SCENE_TYPE::LOBBY);
    history.Enter("CUILobby");
    history.InsertUnder("CUIChaseDetail", "CUIChaseBoss");
    history.Enter("CUIChaseDetail");
    EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIChaseBoss", "CUIChaseDetail"));

    // Once: the screens opened afterwards have only what the player opens.
    history.Enter("CUIDungeonTeam");
    history.Enter("CUIAdventurePage");
    EXPECT_EQ(history.At(1), "CUIDungeonTeam");
}

TEST(WindowHistory, NoScreenIsPutBackOutsideTheSceneTheBattleLeftOrAfterAMoveHome) {
    struct Case {
        const char* Name;
        SCENE_TYPE ReturnTo;
        bool Home;
    };
    for (const Case& c : {Case{"another scene", SCENE_TYPE::AGIT, false}, Case{"home", SCENE_TYPE::LOBBY, true}}) {
        CWindowHistory history = Entered({"CUILobby", "CUIAdventurePage", "CUIWorldBossMain"});
        history.ChangeScene(SCENE_TYPE::LOBBY, SCENE_TYPE::DUNGEON);
        history.Clear();
        if (c.Home) history.ForgetReturn();
        history.ChangeScene(SCENE_TYPE::DUNGEON, c.ReturnTo);
        history.Enter("CUILobby");
        history.Enter("CUIWorldBossMain");
        EXPECT_THAT(history.List(), ElementsAre("CUILobby", "CUIWorldBossMain")) << c.Name;
    }
}

}  // namespace
