#pragma once

#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/realtime_enums.h"

#include <string>
#include <vector>

class Account;

// What the battle server keeps of the ranked leagues beyond a match: the record of past matches, the ranking, the
// favourite characters and the bans that it adds to the season's.
namespace RealtimeLeague {

/// Favourite slots that the battle server keeps.
inline constexpr size_t FavoriteSlots = 5;

/// The bans that the battle server adds to the season's, by reason.
std::vector<CPVPRealtimeBanInfo> GlobalBans(Account& account);
/// The player's past matches in the league, the newest last.
std::vector<WSMatchHistoryData> History(Account& account, PVP_REALTIME_LEAGUE_TYPE league);
/// Every player who has played the placement games, ranked by the server: more points first, then the lower id.
std::vector<WSPVPRealtimeRankingData> Ranking(Account& account, PVP_REALTIME_LEAGUE_TYPE league);
/// The seasons that have ended, the earliest first, each with its best three. The battle server keeps no season
/// of its own that has ended: the best three are those of the simulated players.
std::vector<WSHonorInfo> Honours();
/// Why the favourites may not be kept; empty when they may. Each slot is empty (0) or an owned character of more
/// than one basic star, none twice.
std::string RefuseFavorites(Account& account, const std::vector<int>& favorites);
/// A ranked match has ended: its record is kept, and for the master league the week and the season that the player
/// played in are noted for their rewards.
void RecordMatch(Account& account, WSMatchHistoryData record,
                 PVP_REALTIME_LEAGUE_TYPE league = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);

}  // namespace RealtimeLeague
