#pragma once

#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"

#include <gtest/gtest.h>

/// Starts match 900 between this player (match user 11) and one rival (22), as the match server's start gives it.
inline void StartMatchAgainstOneRival() {
    CPVPRealTimeManager& realtime = CPVPRealTimeManager::PRMInstance();
    realtime.MyMatchUserUID = 11;
    CPvpRealtimeMatch& match = realtime.PvpRealtimeMatch();
    match.SetMatch(900);
    WSPvpUserBaseData me;
    me.MatchUserUID = 11;
    WSPvpUserBaseData rival;
    rival.MatchUserUID = 22;
    EXPECT_TRUE(match.StartMatch({me, rival}));
}
