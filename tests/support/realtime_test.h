#pragma once

#include "data/pvp/pvp_tables.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "server/local_server.h"
#include "support/network_test.h"

#include <gtest/gtest.h>

/// Sends a request to the battle server as the game's windows do and waits for its end: whether it was taken.
template <class R>
bool AskBattleServer(R request, double seconds = 60) {
    const auto sent = CPVPRealTimeManager::PRMInstance().Request(std::move(request));
    EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }, seconds));
    return sent->IsSucceeded;
}

/// The logged-in game queues for the master league, as the matching window does, and enters the match that is found
/// for it, up to the draft's first step.
inline void EnterMasterLeagueMatch(double seconds = 60) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = manager.MyMatchUserUID;
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    ASSERT_TRUE(AskBattleServer(wait, seconds));
    ASSERT_TRUE(StepUntilReally([&] { return manager.PvpRealtimeMatch().IsMatchStarted; }, seconds));
    ASSERT_TRUE(AskBattleServer(CPvpWebRequest_GameEnter(), seconds));
    ASSERT_TRUE(StepUntilReally([&] { return manager.PvpRealtimeMatch().IsGameEnter(); }, seconds));
}

/// How many battle sockets the server has seen close.
inline int BattleSocketsClosed(LocalServer& server) { return server.Count("Pvp/closed"); }

/// Steps until the server has seen a battle socket close since it had seen `before` of them: a socket that a game lets
/// go is seen to go by the server some real time later, which on a busy machine may be longer than any fixed wait.
[[nodiscard]] inline bool UntilServerSawASocketGo(LocalServer& server, int before) {
    return StepUntilReally([&] { return BattleSocketsClosed(server) > before; });
}

/// The game dies without a goodbye (its socket goes with it), the server sees the connection go, and the game starts
/// afresh and logs in to the battle server for the master league.
inline void RestartIntoMasterLeague(LocalServer& server) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    const int closed = BattleSocketsClosed(server);
    manager.Restart();
    ASSERT_TRUE(UntilServerSawASocketGo(server, closed));
    manager.SetPvpRealtimeEnterData({MATCH_TYPE::NORMAL, PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
                                                             PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false)});
    manager.Run(manager.StartPvpLogin());
    ASSERT_TRUE(StepUntilReally([&] { return manager.IsLogin; }));
}
