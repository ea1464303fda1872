/*
 * Opens the challenge window against a scripted service and checks which level it chooses, when it
 * holds input, and what its cells, tabs and ticket counters show. The fixture supplies the
 * connection and two gold records; a test then sets the preference, clock or answer it needs,
 * opens the window, plays steps and reads the state back. That setup has to come before Open, and
 * the levels arrive some time after Open returns, so tests wait for a node before they look at the
 * list. Preferences, player and managers are shared between tests, which is why changed values are
 * put back.
 */
#include "ui/worldmap/challenge_window.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/ui_test.h"

namespace {

// The ids double as node names: the level 7910101 is found at CUIChallengeWindow/Levels/7910101,
// so the paths in the scripts must change with these numbers.
constexpr int GoldFirst = 7910101;
constexpr int GoldSecond = 7910102;
constexpr int TrainingSecond = 7910202;

// Screen and Service are declared last but are initialised before the constructor's body runs, so
// the body can already hand Screen to the network and connect Service.
struct ChallengeWindowTest : UITest {
    ChallengeWindowTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        CPlayer::SetUserUID(42);  // the newly opened level is kept for the player
        Service.Answer("dungeon/pveInfo", R"({"List":[{"DungeonMode":2,"DungeonLevel":1,"MaxLevel":3}]})");
        auto& dungeons = CDungeonDataManager::Instance();
        // The first level has one clear although its three mission marks are zero; the second has
        // a record without a clear.
        dungeons.SetDungeonData({.DungeonID = GoldFirst, .MissionClear = {0, 0, 0}, .ClearCount = 1});
        dungeons.SetDungeonData({.DungeonID = GoldSecond});
    }
    // The destructor also runs after a failed ASSERT has left the test body early, so a waiting
    // unlock or the player 42 can't reach the next test.
    ~ChallengeWindowTest() override {
        CPlayerPrefs::SetInt("NewOpenedPveDungeonID", 0);
        CPlayer::SetUserUID(0);
    }

    // Returns once the first gold level has its node, so callers may read the selection at once.
    // An unlock that should play has to be in the preferences before this call.
    Handle<CUIChallengeWindow> OpenGold() {
        const auto window = Ui().GetUI<CUIChallengeWindow>();
        window->Open(DUNGEON_MODE::DM_GOLD, 0);
        Play({"wait CUIChallengeWindow/Levels/7910101"});
        return window;
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

TEST_F(ChallengeWindowTest, ANewlyOpenedLevelIsChosenAndHoldsInputFromTheOpeningToTheEndOfItsEffect) {
    CPlayerPrefs::SetInt("NewOpenedPveDungeonID", GoldSecond);
    const auto window = Ui().GetUI<CUIChallengeWindow>();
    window->Open(DUNGEON_MODE::DM_GOLD, 0);
    // Read with no step played since Open, so the lock must be set by Open itself and not by the
    // arrival of the levels.
    EXPECT_TRUE(window->IsLocked()) << "before the levels have come";
    Play({"wait CUIChallengeWindow/Levels/7910101"});
    EXPECT_EQ(window->SelectedDungeonID(), GoldSecond);
    // 0.3 seconds after the levels come falls inside the effect; the further 1.5 seconds, 1.8 in
    // all, reach past its end.
    Play({"seconds 0.3"});
    EXPECT_TRUE(window->IsLocked()) << "the level's unlock plays";
    Play({"seconds 1.5", "shot challenge_gold.png"});
    EXPECT_FALSE(window->IsLocked());
    EXPECT_EQ(CPlayerPrefs::GetInt("NewOpenedPveDungeonID"), 0) << "it plays once";
}

TEST_F(ChallengeWindowTest, ALevelOpenedInAnotherModeIsLeftForThatModesWindow) {
    CPlayerPrefs::SetInt("NewOpenedPveDungeonID", TrainingSecond);
    const auto window = OpenGold();
    // Leaves time in which a wrongly started unlock would play and zero the preference; checking
    // at once would prove nothing.
    Play({"seconds 1.5"});
    EXPECT_FALSE(window->IsLocked());
    EXPECT_EQ(CPlayerPrefs::GetInt("NewOpenedPveDungeonID"), TrainingSecond) << "the training window plays it";
    EXPECT_EQ(window->SelectedDungeonID(), GoldFirst) << "the level that the cleared level shows";
}

TEST_F(ChallengeWindowTest, WithNoLevelWaitingForItsUnlockTheWindowsTakeInput) {
    const auto window = OpenGold();
    CUIManager::Instance().LockWindows(true);
    // Shows that the lock set on the manager is the one the window reports. Without this the last
    // check could pass with no lock to release.
    ASSERT_TRUE(window->IsLocked());
    window->Open(DUNGEON_MODE::DM_GOLD, 0);
    Play({"seconds 0.5"});
    EXPECT_FALSE(window->IsLocked());
}

// The level cell named after a dungeon, in whichever list shows it.
Handle<CUIChallengeDungeonScrollCell> LevelCell(int dungeonID) {
    // Null when no node has that name or the node holds no such cell, so callers assert the result
    // before they use it.
    const Handle<Node> node = Node::FindAnywhere(std::to_string(dungeonID));
    return node ? node->GetComponent<CUIChallengeDungeonScrollCell>() : nullptr;
}

TEST_F(ChallengeWindowTest, FarmingGoesToTheLevelAfterTheSharedClearWhateverItIsAskedFor) {
    // One enhancement level is cleared: the second is chosen though the first was asked for, the third is locked.
    Service.Answer("dungeon/pveInfo", R"({"List":[{"DungeonMode":34,"FarmingMode":1,"DungeonLevel":1,"MaxLevel":3}]})");
    const auto window = Ui().GetUI<CUIChallengeWindow>();
    // Asks for 7910411, the level already cleared. With DungeonLevel 1 of 3 the choice moves on to
    // 7910412.
    window->Open(DUNGEON_MODE::DM_FARMING, 7910411);
    Play({"wait CUIChallengeWindow/WeekLevels/7910413"});
    EXPECT_EQ(window->SelectedDungeonID(), 7910412);
    // The middle row is the telling one: the level due is neither cleared nor locked, so the two
    // flags can't be derived from each other.
    const struct {
        int dungeon;
        bool cleared, locked;
    } levels[] = {{7910411, true, false}, {7910412, false, false}, {7910413, false, true}};
    for (const auto& level : levels) {
        const auto cell = LevelCell(level.dungeon);
        ASSERT_TRUE(cell) << level.dungeon;
        EXPECT_EQ(cell->IsClear(), level.cleared) << level.dungeon;
        EXPECT_EQ(cell->IsLock(), level.locked) << level.dungeon;
    }
}

TEST_F(ChallengeWindowTest, TheFirstLevelIsOpenWithoutThePlayersDataAndTheOthersAreLocked) {
    // Replaces the records that the fixture's constructor stored, so the first level can't owe its
    // open state to its earlier clear.
    CDungeonDataManager::Instance().Initialize({});
    OpenGold();
    ASSERT_TRUE(LevelCell(GoldFirst) && LevelCell(GoldSecond));
    EXPECT_FALSE(LevelCell(GoldFirst)->IsLock());
    EXPECT_TRUE(LevelCell(GoldSecond)->IsLock());

    // A tap on the locked level names the level before it and chooses nothing.
    const auto before = StageTables::Instance().GetPrevDungeonTemplet(GoldSecond);
    ASSERT_TRUE(before);
    // The expected toast is built from the same text key and the previous level's name, so it
    // follows the tables. The short wait after it gives a wrong selection time to show.
    Play({"tap CUIChallengeWindow/Levels/7910102",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()) + "\"",
          "seconds 0.2"});
    EXPECT_EQ(Ui().GetUI<CUIChallengeWindow>()->SelectedDungeonID(), GoldFirst);
}

// The top bar counts the tickets of the window's own mode, and the tabs name the lines of that mode: the trials'
// elements come back after a visit to the fields, whose tabs the trials share.
TEST_F(ChallengeWindowTest, TheTopBarAndTheTabsFollowTheWindowsMode) {
    const auto window = Ui().GetUI<CUIChallengeWindow>();
    // The order of the rows matters: farming must come before the trials to show that the shared
    // tabs get their element names back. An empty firstTab skips the tab check.
    const struct {
        DUNGEON_MODE mode;
        const char* ticket;
        std::string firstTab;
    } modes[] = {
        {DUNGEON_MODE::DM_GOLD, "TicketGold", ""},
        {DUNGEON_MODE::DM_FARMING, "TicketFarming", GetML("SYS_FARMING_ENHANCE")},
        {DUNGEON_MODE::DM_DAYOFWEEK, "TicketWeek", CUtilUI::GetDungeonSubModeName(DUNGEON_SUB_MODE::DSM_EARTH)}};
    for (const auto& m : modes) {
        window->Open(m.mode, 0);
        Play({"seconds 0.5"});
        for (const char* ticket : {"TicketGold", "TicketExp", "TicketWeek", "TicketFarming"}) {
            const Handle<Node> counter = Node::FindAnywhere(std::string("CUITopMenu/") + ticket, true);
            ASSERT_TRUE(counter) << ticket;
            // One counter of the four may be active in each mode: for DM_GOLD that is TicketGold,
            // while TicketExp stays hidden in all three rows.
            EXPECT_EQ(counter->IsActiveInTree(), std::string(ticket) == m.ticket) << EnumName(m.mode) << " " << ticket;
        }
        if (!m.firstTab.empty()) Play({"expect CUIChallengeWindow/WeekTabs/Line1/LineName \"" + m.firstTab + "\""});
        window->Close();
        // The next mode is opened after the window has gone, so each row begins with a fresh
        // opening.
        Play({"gone CUIChallengeWindow"});
    }
}

TEST_F(ChallengeWindowTest, ClosingDuringTheEffectGivesInputBack) {
    CPlayerPrefs::SetInt("NewOpenedPveDungeonID", GoldSecond);
    const auto window = OpenGold();
    Play({"seconds 0.3"});
    ASSERT_TRUE(window->IsLocked());
    // Closes 0.3 seconds into the effect, while the lock is held; the handle is still used
    // afterwards to read the lock.
    window->Close();
    Play({"seconds 0.5"});
    EXPECT_FALSE(window->IsLocked());
}

// Seen on a Friday afternoon: the earth trials stand open every day, the water ones close as Sunday begins, and the
// fire ones are shut until Sunday, their lock telling on which days they open. With every trial opened for all the
// week the fire ones say so too and lose their lock.
TEST_F(ChallengeWindowTest, EachTrialTabTellsWhenItClosesOrOpensAndAShutOneNamesItsDays) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // 4 January 2030 is a Friday, so Sunday begins 33 hours later, at 00:00 on the 6th. Tabs 2 and
    // 3 share that target: for the water trials it is the closing, for the fire ones the opening.
    CPlayer::SetServerTime(DateTime(2030, 1, 4, 15, 0, 0));
    const auto window = Ui().GetUI<CUIChallengeWindow>();
    window->Open(DUNGEON_MODE::DM_DAYOFWEEK, 0);
    Play({"wait CUIChallengeWindow/WeekTabs/Line3/Closed",
          "expect CUIChallengeWindow/WeekTabs/Line1/LineTime \"" + GetML("SYS_ALL_TIME_OPEN") + "\""});
    const auto tab = [](int line) {
        const Handle<Node> node = Node::FindAnywhere("CUIChallengeWindow/WeekTabs/Line" + std::to_string(line));
        return node ? node->GetComponentInChildren<CUIChallengeTabItem>() : nullptr;
    };
    ASSERT_TRUE(tab(2) && tab(3));
    EXPECT_TRUE(tab(2)->IsOpenToday());
    EXPECT_EQ(tab(2)->TargetDateTime(), DateTime(2030, 1, 6, 0, 0, 0));
    EXPECT_FALSE(Node::FindAnywhere("CUIChallengeWindow/WeekTabs/Line2/Closed"));
    EXPECT_FALSE(tab(3)->IsOpenToday());
    EXPECT_EQ(tab(3)->TargetDateTime(), DateTime(2030, 1, 6, 0, 0, 0));

    // The group's own DayList feeds the expected toast, so the test names no days itself.
    const auto fire =
        DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_DAYOFWEEK, DUNGEON_SUB_MODE::DSM_FIRE, 1);
    ASSERT_TRUE(fire);
    Play({"tap CUIChallengeWindow/WeekTabs/Line3/Closed",
          "expect CUIMessageBox/Toast \"" +
              GetML("SYS_DUNGEON_MODE_DAYOFWEEK_INFO_2", CUtilUI::GetDungeonSubModeName(DUNGEON_SUB_MODE::DSM_FIRE),
                    CUtilUI::GetWeekList(fire->DayList)) +
              "\"",
          "gone CUIMessageBox"});

    window->Close();
    Play({"gone CUIChallengeWindow"});
    // Set while the window is closed, so the next opening builds its tabs with the flag on. It
    // sits in the shared manager and is cleared again below.
    CDungeonDataManager::Instance().IsWeekAllOpen = true;
    window->Open(DUNGEON_MODE::DM_DAYOFWEEK, 0);
    Play({"expect CUIChallengeWindow/WeekTabs/Line3/LineTime \"" + GetML("SYS_ALL_TIME_OPEN") + "\"", "seconds 0.2"});
    EXPECT_FALSE(Node::FindAnywhere("CUIChallengeWindow/WeekTabs/Line3/Closed"));
    CDungeonDataManager::Instance().IsWeekAllOpen = false;
    CPlayer::SetServerTime(now);
}

}  // namespace
