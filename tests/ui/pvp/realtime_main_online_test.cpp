#include "data/pvp/pvp_tables.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/framework/top_menu.h"
#include "ui/pvp/pvp_realtime.h"

namespace {

/// The master league's window of a player logged in to the battle server of a local server.
class RealtimeMainOnlineTest : public OnlineUITest {
protected:
    RealtimeMainOnlineTest() {
        Server.PutInState(CPlayer::UserUID(), "pvp-realtime");
        LoadAccount();
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                                   PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false)});
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
    }
    ~RealtimeMainOnlineTest() override { Manager().Release(); }

    static CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    /// Past what the window owes the player at its opening: the new week's news, and a first reward if one came.
    void PastTheNews() {
        Play({"wait CUIPvpRealtime/WeekConfirm", "tap CUIPvpRealtime/WeekConfirm",
              "gone CUIPvpRealtime/WeekChangePopup", "seconds 2"});
        if (Node::FindAnywhere("CUIPvpRealtime/FirstRewardOK")) Play({"tap CUIPvpRealtime/FirstRewardOK"});
    }

    /// How often the battle server has been asked for that.
    int Asked(PVP_COMMAND command) { return Server.Count(Format("Pvp/{0}", int(command))); }
};

}  // namespace

// The ranking and the battle record are asked for at their first showing, then shown from what came until a minute
// has passed; a window opened again asks at once. The week's news shows only at the first opening of the week.
TEST_F(RealtimeMainOnlineTest, TheRankingAndTheRecordAreAskedForAgainOnlyAfterAMinuteOrAReopening) {
    // Each popup waits for the battle server's answer, which a loaded machine may keep for more than the usual 5 s.
    Play({"timeout 30"});
    const Handle<CUIPvpRealtime> window = Ui().GetUI<CUIPvpRealtime>();
    window->Open();
    PastTheNews();
    const auto show = [&](const char* button, const char* popup) {
        Play({Format("tap CUIPvpRealtime/{0}", button), Format("wait CUIPvpRealtime/{0}/CloseButton", popup),
              Format("tap CUIPvpRealtime/{0}/CloseButton", popup), Format("gone CUIPvpRealtime/{0}", popup)});
    };
    const auto asked = [&] {
        return std::pair(Asked(PVP_COMMAND::PVP_RANKING_LIST), Asked(PVP_COMMAND::PVP_MATCH_HISTORY_MASTER));
    };

    show("Ranking", "RankingPopup");
    show("BattleRecord", "BattleRecordPopup");
    EXPECT_EQ(asked(), std::pair(1, 1));
    Play({"seconds 50"});
    show("Ranking", "RankingPopup");
    show("BattleRecord", "BattleRecordPopup");
    EXPECT_EQ(asked(), std::pair(1, 1)) << "within the minute";
    Play({"seconds 11"});
    show("Ranking", "RankingPopup");
    show("BattleRecord", "BattleRecordPopup");
    EXPECT_EQ(asked(), std::pair(2, 2)) << "a minute after the last request";

    window->CloseUI();
    Play({"gone CUIPvpRealtime"});
    window->Open();
    Play({"wait CUIPvpRealtime/Ranking", "seconds 2"});
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpRealtime/WeekChangePopup")) << "the same week again";
    show("Ranking", "RankingPopup");
    show("BattleRecord", "BattleRecordPopup");
    EXPECT_EQ(asked(), std::pair(3, 3)) << "a window opened again forgets what it held";
    window->CloseUI();
}

// Leaving for the settings keeps the player on the battle server; leaving for the lobby logs the player out.
TEST_F(RealtimeMainOnlineTest, OnlyTheSettingsAndTheLeaguesOwnScreensKeepThePlayerLoggedIn) {
    const Handle<CUIPvpRealtime> window = Ui().GetUI<CUIPvpRealtime>();
    window->Open();
    Play({"wait CUIPvpRealtime/Ranking"});
    for (const MENU_STATE kept : {MENU_STATE::SETTINGS, MENU_STATE::PVP_REALTIME, MENU_STATE::PVP_FRIENDLY}) {
        EXPECT_TRUE(window->OnBeforeMove(kept));
        Step(5);
        EXPECT_TRUE(Manager().IsLogin) << EnumName(kept);
    }
    EXPECT_TRUE(window->OnBeforeMove(MENU_STATE::LOBBY)) << "the move goes on";
    EXPECT_TRUE(StepUntilReally([&] { return !Manager().IsLogin; }));
    window->CloseUI();
}

// One window serves both leagues: each opening is titled with the league of its entry, and its start button and
// effect are the tactics league's only there; a league of neither kind reads as the master's button, without effect.
TEST_F(RealtimeMainOnlineTest, TheTitleStartButtonAndEffectAreThoseOfTheLeagueOfEachOpening) {
    const auto tactics =
        PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, false);
    const auto master =
        PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false);
    ASSERT_TRUE(tactics);
    ASSERT_TRUE(master);
    CPVPRealTimeScheduleTemplet neither = *master;
    neither.LeagueType = PVP_REALTIME_LEAGUE_TYPE(0);

    struct Case {
        const CPVPRealTimeScheduleTemplet* season;
        const char* title;
        const char* button;
        bool masterEffect;
        bool tacticsEffect;
    };
    const Case cases[] = {
        {master.Get(), "SYS_MENU_MATER_PVP", "SYS_FRIENDSHIP_ARENA_ROOM_BATTLE_ENTER", true, false},
        {tactics.Get(), "SYS_MENU_TACTICS_PVP", "SYS_REALTIME_ARENA_TL_BUTTON_01", false, true},
        {&neither, "SYS_MENU_TACTICS_PVP", "SYS_FRIENDSHIP_ARENA_ROOM_BATTLE_ENTER", false, false},
    };
    const Handle<CUIPvpRealtime> window = Ui().GetUI<CUIPvpRealtime>();
    const auto title = [&] { return std::string(Ui().m_UITopMenu->m_TitleNameText->GetText()); };
    const auto shown = [](const char* path) { return bool(Node::FindAnywhere(path)); };
    for (const Case& league : cases) {
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, league.season});
        window->Open();
        std::vector<std::string> logged;
        EXPECT_TRUE(StepUntil([] { return bool(Node::FindAnywhere("CUIPvpRealtime/Ranking")); }, &logged));
        // The player has no standing in a league of neither kind, which the window reports as it fills its user panel.
        if (league.season == &neither)
            EXPECT_EQ(logged, std::vector<std::string>{"an error was logged: not found rankTemplet. tier : 0"});
        Play({Format("expect CUIPvpRealtime/MatchStart \"{0}\"", GetML(league.button))});
        EXPECT_EQ(title(), GetML(league.title)) << league.button;
        EXPECT_EQ(shown("CUIPvpRealtime/MasterEffect"), league.masterEffect) << league.title;
        EXPECT_EQ(shown("CUIPvpRealtime/TacticsEffect"), league.tacticsEffect) << league.title;
        window->CloseUI();
        Step(30);
    }
}

// The start of a week that is closed today opens no matching: it says so, and its button leads to the lobby, off the
// battle server.
TEST_F(RealtimeMainOnlineTest, MatchStartOnADayTheWeekIsClosedLeadsToTheLobby) {
    const auto current =
        PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false);
    ASSERT_TRUE(current);
    CPVPRealTimeScheduleTemplet closed = *current;
    const int today = int(CPlayer::ServerTime_RealTime().DayOfWeek()) + 1;  // Sunday is 1
    closed.DayList = {DAY_OF_WEEK(today % 7 + 1)};
    Manager().SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, &closed});
    const Handle<CUIPvpRealtime> window = Ui().GetUI<CUIPvpRealtime>();
    window->Open();
    PastTheNews();
    Play({"tap CUIPvpRealtime/MatchStart",
          "expect CUIMessageBox \"" + GetML("SYS_REALTIME_ARENA_REFRESH_MSG_02") + "\"", "tap CUIMessageBox/Yes"});
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpMatching"));
    EXPECT_TRUE(StepUntilReally([&] { return !Manager().IsLogin; })) << "moved to the lobby";
    window->CloseUI();
}
