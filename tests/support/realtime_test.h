#pragma once

#include "data/pvp/pvp_tables.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "server/local_server.h"
#include "server/realtime_health.h"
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

/// The units' health as the battle server holds it, worked out alike from the game's own units of the battle: the
/// game's are side 0, the other player's side 1.
inline RealtimeHealth HealthOfTheBattle(const CPvpRealtimeMatch& match) {
    RealtimeHealth health;
    for (const int side : {0, 1})
        for (const auto& unit :
             match.GetMatchInfo(side == 0 ? TEAM_TYPE::USER : TEAM_TYPE::ENEMY)->GetBattleCharacters())
            health.Field(side, unit);
    return health;
}

/// A report of the battle that lists every unit of it with the health that `health` holds.
inline WSBattleLog HealthReport(const CPvpRealtimeMatch& match, const RealtimeHealth& health, int turn,
                                int64_t attacker) {
    WSBattleLog log;
    log.TurnIndex = turn;
    log.AttackerUID = attacker;
    for (const auto& unit : match.GetMatchInfo(TEAM_TYPE::USER)->GetBattleCharacters())
        log.HpListAtkTeam[unit->UID] = health.Health(unit->UID);
    for (const auto& unit : match.GetMatchInfo(TEAM_TYPE::ENEMY)->GetBattleCharacters())
        log.HpListDefTeam[unit->UID] = health.Health(unit->UID);
    return log;
}

/// The result of the attacker's turn, in which it strikes every standing unit of the other side as hard as it can.
inline WSBattleLog StrikeEveryone(const CPvpRealtimeMatch& match, RealtimeHealth& health, int turn, int64_t attacker) {
    WSBattleLog log = HealthReport(match, health, turn, attacker);
    const bool mine = log.HpListAtkTeam.contains(attacker);
    for (auto& [uid, hp] : mine ? log.HpListDefTeam : log.HpListAtkTeam)
        hp = int(std::max<int64_t>(0, hp - health.MostDealtBy(attacker, uid)));
    health.Take(log);
    return log;
}

/// The first standing unit of the side of the game (`TEAM_TYPE::USER`) or of the other player.
inline int64_t StandingUnit(const CPvpRealtimeMatch& match, const RealtimeHealth& health, TEAM_TYPE side) {
    for (const auto& unit : match.GetMatchInfo(side)->GetBattleCharacters())
        if (health.IsStanding(unit->UID)) return unit->UID;
    return 0;
}
