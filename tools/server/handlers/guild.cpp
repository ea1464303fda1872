#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_messages.h"
#include "net/system_log.h"
#include "server/handler.h"

// The sample game has no guilds yet, so every player is without one and every list is empty.

HANDLE(CWebREQ_GuildInfo) {}
HANDLE(CWebREQ_GuildWaitAcceptList) {}
HANDLE(CWebREQ_GuildSearch) {}  // Also the recommendations, which share its path.
HANDLE(CWebREQ_GuildJoinRequestList) {}
HANDLE(CWebREQ_GuildMemberList) {}
HANDLE(CWebREQ_GuildSearchInfo) { Refuse("there is no such guild", SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD); }

// Nor raid seasons.

HANDLE(CWebREQ_GuildRaidInfo) { Refuse("no raid season runs", SYSTEM_LOG::SL_GUILD_SEASON); }
HANDLE(CWebREQ_GuildRaidGeis) {
    answer.GuildGeisList.emplace();
    answer.MyGeisList.emplace();
}
HANDLE(CWebREQ_GuildRaidHistory) { answer.RaidHistory.emplace(); }
HANDLE(CWebREQ_GuildRaidSaveDeckInfo) {}
HANDLE(CWebREQ_GuildRaidRanking) {}
HANDLE(CWebREQ_GuildRaidRankingTop) {}
