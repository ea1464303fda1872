// The world boss. Each season is fought in leagues; a player's best run of the season ranks them in their league, on
// this server and across every server group, and reaches a grade whose rewards come once each, and once a day. The
// runs are the server's own: it counts the entries, checks the teams, keeps the damage of the last run, and computes
// the rankings. Players of other server groups are simulated, so that the global lists are full.

#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/io/crypto.h"
#include "foundation/conversions.h"
#include "player/characters/character_inventory.h"
#include "player/messages/world_boss_messages.h"
#include "player/user/report_messages.h"
#include "player/user/user_info_messages.h"
#include "server/battle_bounds.h"
#include "server/handler.h"
#include "server/handlers/singularity_reports.h"
#include "server/items.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>

namespace {

using WB = WorldBossTables;

/// A world boss line-up: team 1, team 2, then the support team.
constexpr size_t LineUpSize = 12;

/// The most recent ranks whose line-ups others may look at.
constexpr int ShownDeckRanks = 100;

/// The pause that a player keeps between two reports.
constexpr int ReportPauseSeconds = 3600;

/// What climbing out of a league pays, beside the grades reached.
constexpr int LeagueClimbRewardID = 8100090;

/// Simulated players of the lowest league of a season, and of each other league.
constexpr int SimulatedInLowestLeague = 104;
constexpr int SimulatedInOtherLeagues = 5;

/// Their user ids begin here; no account of this server reaches them.
constexpr int64_t SimulatedUIDBase = 8100000000;

/// The player's world boss.
struct WorldBossRecord {
    int SeasonID = 0;
    int LeagueID = 0;
    int TotalDamage = 0;    ///< The best run of the season in the present league.
    int RewardedGrade = 0;  ///< The highest grade rank whose reward has been paid in the present league.
    bool Played = false;
    int LastLeagueReward = 1;  ///< 0 while the league reward of the season before waits.
    int PreviousSeasonID = 0;
    int PreviousLeagueID = 0;
    int PreviousDamage = 0;
    std::vector<REWARD_WORLD_TYPE> RankingRewardsTaken;
    std::vector<std::string> LineUp;
    int RunningLeagueID = 0;  ///< 0 while no run is under way.
    std::vector<int64_t> RunningTeam;
    int RunningPower = 0;
    int LastRunLeagueID = 0;  ///< The last completed run, which a recording takes.
    int LastRunDamage = 0;
    std::vector<int64_t> LastRunTeam;
    bool RecordRunning = false;  ///< The result screen asked to record the run under way before sending it.
    OrderedMap<int, int> RecordChainList;
    std::vector<WSWorldBossSaveDeckData> SavedDecks;  ///< One for each league's dungeon.
    DateTime LastReportTime = DateTime::Min();
    REFLECT(WorldBossRecord, SeasonID, LeagueID, TotalDamage, RewardedGrade, Played, LastLeagueReward, PreviousSeasonID,
            PreviousLeagueID, PreviousDamage, RankingRewardsTaken, LineUp, RunningLeagueID, RunningTeam, RunningPower,
            LastRunLeagueID, LastRunDamage, LastRunTeam, RecordRunning, RecordChainList, SavedDecks, LastReportTime)
};

/// One player's best in one league.
struct WorldBossRankEntry {
    int LeagueID = 0;
    int64_t UserUID = 0;
    SERVER_GROUP_UID ServerGroup = LocalServerGroup;
    int Damage = 0;
    std::string HeroName;  ///< Base64; a simulated player's. An account's own is read when the list is made.
    int Exp = 0;
    int FavoriteCharID = 0;
    int FrameID = 0;
    std::optional<WSWorldBossRankingSaveDeckData> Deck;
    REFLECT(WorldBossRankEntry, LeagueID, UserUID, ServerGroup, Damage, HeroName, Exp, FavoriteCharID, FrameID, Deck)
};

/// Of no account: every league's rankings.
struct WorldBossRankingRecord {
    std::vector<WorldBossRankEntry> Entries;
    std::vector<int> SimulatedLeagues;
    REFLECT(WorldBossRankingRecord, Entries, SimulatedLeagues)
};

/// The season whose dates hold the server's clock, which the table reads.
Row<CWorldBossTemplet> SeasonNow() { return WB::Instance().GetWorldBossTempletNow(); }

bool InBattlePhase(const CWorldBossTemplet& season) {
    const DateTime now = ServerClock::Now();
    return season.StartDateTime <= now && now < season.RewardDateTime;
}

bool InRewardPhase(const CWorldBossTemplet& season) {
    const DateTime now = ServerClock::Now();
    return season.AdjustEndTime <= now && now < season.EndDateTime;
}

Row<CWorldBossLeagueTemplet> LeagueOf(int seasonID, int level) {
    return WB::Instance().GetWorldBossLeagueTemplet(seasonID, level);
}

/// Brings the record into the running season: a player who fought the last one starts in the league of the same
/// level and is owed its league reward.
void RollOver(WorldBossRecord& record, const CWorldBossTemplet& season) {
    if (record.SeasonID == season.ID) return;
    const auto oldLeague = WB::Instance().GetWorldBossLeagueTemplet(record.LeagueID);
    const bool played = record.SeasonID != 0 && record.Played;
    record.PreviousSeasonID = played ? record.SeasonID : 0;
    record.PreviousLeagueID = played ? record.LeagueID : 0;
    record.PreviousDamage = played ? record.TotalDamage : 0;
    record.LastLeagueReward = played ? 0 : 1;
    record.SeasonID = season.ID;
    const auto sameLevel = oldLeague ? LeagueOf(season.ID, oldLeague->Level) : nullptr;
    const auto league = sameLevel ? sameLevel : WB::Instance().GetWorldBossDefaultLeagueTemplet(season.ID);
    record.LeagueID = league ? league->ID : 0;
    record.TotalDamage = 0;
    record.RewardedGrade = 0;
    record.Played = false;
    record.RankingRewardsTaken.clear();
    record.RunningLeagueID = 0;
    record.RunningTeam.clear();
    record.LastRunLeagueID = 0;
    record.LastRunDamage = 0;
    record.LastRunTeam.clear();
}

/// The running season and the player's record in it; refused between seasons.
std::pair<Row<CWorldBossTemplet>, WorldBossRecord*> Season(Account& account) {
    const auto season = Require(SeasonNow(), "no world boss season is running");
    WorldBossRecord& record = account.Get<WorldBossRecord>();
    RollOver(record, *season);
    return {season, &record};
}

// --- Simulated players

constexpr SERVER_GROUP_UID OtherGroups[] = {SERVER_GROUP_UID::REGION_KR, SERVER_GROUP_UID::REGION_ASIA1,
                                            SERVER_GROUP_UID::REGION_JAPAN, SERVER_GROUP_UID::REGION_GLB2};

constexpr const char* SimulatedNames[] = {"Ashveil", "Brindle", "Corvane", "Dusk",  "Emberly", "Fenwick",
                                          "Gale",    "Harrow",  "Isolde",  "Jorun", "Kestrel", "Lumen"};

/// Every other simulated player keeps a line-up, made of the game's playable characters.
std::optional<WSWorldBossRankingSaveDeckData> SimulatedDeck(int index, int damage) {
    if (index % 2 == 1) return std::nullopt;
    const auto characters = CharacterTables::Instance().GetPlayerableCharacters();
    WSWorldBossRankingSaveDeckData deck{.Damage = damage, .TotalStarCount = 40 + index};
    for (size_t slot = 0; slot < LineUpSize; ++slot) {
        auto& entry = deck.CharAndItemList.emplace_back();
        if (characters.empty() || slot % 4 == 3) continue;  // one gap in each team
        const auto& record = characters[(size_t(index) + slot) % characters.size()];
        entry.CharData = WSCharacterData{.CharUID = SimulatedUIDBase + index * 100 + int64_t(slot),
                                         .CharID = record->ID,
                                         .Exp = 20000,
                                         .Evolution = 1,
                                         .First = 1,
                                         .Second = 1,
                                         .Ultimate = 1,
                                         .ChainPassive = 1};
    }
    return deck;
}

void EnsureSimulated(WorldBossRankingRecord& ranking, const CWorldBossLeagueTemplet& league) {
    if (!AddOnce(ranking.SimulatedLeagues, league.ID)) return;
    const auto lowest = WB::Instance().GetWorldBossDefaultLeagueTemplet(league.WorldBossID);
    const int count = lowest && lowest->ID == league.ID ? SimulatedInLowestLeague : SimulatedInOtherLeagues;
    for (int i = 0; i < count; ++i) {
        const int damage = 4000 * (count - i) + 1000 * league.Level;
        const std::string name = fmt::format("{}{}", SimulatedNames[size_t(i) % std::size(SimulatedNames)], i + 1);
        ranking.Entries.push_back({.LeagueID = league.ID,
                                   .UserUID = SimulatedUIDBase + league.ID % 1000 * 1000 + i,
                                   .ServerGroup = OtherGroups[size_t(i) % std::size(OtherGroups)],
                                   .Damage = damage,
                                   .HeroName = Crypto::ToBase64(name),
                                   .Exp = 5000 + 300 * i,
                                   .FavoriteCharID = 2000001 + i % 9,
                                   .Deck = SimulatedDeck(i, damage)});
    }
}

// --- Rankings

struct Ranked {
    const WorldBossRankEntry* Entry = nullptr;
    int Rank = 0;
};

/// A league's ranking, the highest damage first; `local` keeps only this server's players.
std::vector<Ranked> RankingOf(Account& account, int leagueID, bool local) {
    WorldBossRankingRecord& ranking = account.All.Common<WorldBossRankingRecord>();
    if (const auto league = WB::Instance().GetWorldBossLeagueTemplet(leagueID)) EnsureSimulated(ranking, *league);
    std::vector<const WorldBossRankEntry*> entries;
    for (const WorldBossRankEntry& entry : ranking.Entries)
        if (entry.LeagueID == leagueID && (!local || entry.ServerGroup == LocalServerGroup)) entries.push_back(&entry);
    std::ranges::stable_sort(entries, std::greater{}, &WorldBossRankEntry::Damage);
    std::vector<Ranked> ranked;
    for (size_t i = 0; i < entries.size(); ++i) ranked.push_back({entries[i], int(i) + 1});
    return ranked;
}

int RankIn(const std::vector<Ranked>& ranking, int64_t uid) {
    const auto found = std::ranges::find_if(ranking, [uid](const Ranked& r) {
        return r.Entry->UserUID == uid && r.Entry->ServerGroup == LocalServerGroup;
    });
    return found == ranking.end() ? 0 : found->Rank;
}

WSWorldBossUserData UserOf(Account& account, const Ranked& ranked) {
    const WorldBossRankEntry& entry = *ranked.Entry;
    WSWorldBossUserData user{.ServerGroupUID = entry.ServerGroup,
                             .HeroName = entry.HeroName,
                             .Exp = entry.Exp,
                             .FrameID = entry.FrameID,
                             .FavoriteCharID = entry.FavoriteCharID,
                             .Ranking = ranked.Rank,
                             .TotalDamage = entry.Damage,
                             .LeagueID = entry.LeagueID,
                             .UserUID = entry.UserUID};
    if (entry.UserUID < SimulatedUIDBase) {
        const WSUserInfo& info = account.All.Of(entry.UserUID).Info();
        user.HeroName = info.HeroName;
        user.Exp = info.Exp;
        user.FrameID = info.FrameID;
        user.FavoriteCharID = info.FavoriteCharID;
    }
    return user;
}

/// The player's ranks in their league, with the sizes of both lists.
struct MyRanks {
    int Server = 0, Global = 0, ServerCount = 0, GlobalCount = 0;
};

MyRanks RanksOf(Account& account, int leagueID) {
    const auto local = RankingOf(account, leagueID, true);
    const auto global = RankingOf(account, leagueID, false);
    return {RankIn(local, account.UID), RankIn(global, account.UID), int(local.size()), int(global.size())};
}

// --- Teams

std::vector<int64_t> ReadLineUp(const std::vector<std::string>& list) {
    Require(list.size() <= LineUpSize, "a line-up has at most twelve places");
    std::vector<int64_t> uids;
    for (const std::string& text : list) uids.push_back(text.empty() ? 0 : ReadUID(text));
    uids.resize(LineUpSize, 0);
    return uids;
}

/// Refuses a line-up with a character that the player does not own, one that stands twice, or the incompatible pair
/// within one team. The support team may hold them together.
void CheckLineUp(Account& account, const std::vector<int64_t>& uids) {
    std::set<int64_t> seen;
    for (const int64_t uid : uids) {
        if (uid == 0) continue;
        Require(account.FindCharacter(uid), "the line-up holds a character of another player");
        Require(seen.insert(uid).second, "a character stands twice in the line-up");
    }
    for (const size_t start : {size_t(0), size_t(4)}) {
        int incompatible = 0;
        for (size_t i = start; i < start + 4; ++i)
            if (const WSCharacterData* character = uids[i] ? account.FindCharacter(uids[i]) : nullptr)
                incompatible += int(std::ranges::count(CCharacterInventory::IncompatibleCharacters, character->CharID));
        Require(incompatible < 2, "a team holds two characters that may not fight together");
    }
}

/// The server's own figure for a line-up: each member's level and stars.
int PowerOf(Account& account, const std::vector<int64_t>& uids) {
    int power = 0;
    for (const int64_t uid : uids)
        if (const WSCharacterData* character = uid ? account.FindCharacter(uid) : nullptr)
            power += character->Exp / 100 + 500 * (character->TransStar + character->Evolution);
    return power;
}

int StarsOf(Account& account) {
    int stars = 0;
    for (const WSCharacterData& character : account.Get<RosterRecord>().Characters) stars += 1 + character.TransStar;
    return stars;
}

/// The health of the league's boss: no run deals more.
int MostDamage(const CWorldBossLeagueTemplet& league) {
    int most = 0;
    for (const auto grade : WB::Instance().GetWorldBossGradeTempletList(league.ID))
        most = std::max({most, grade->MaxDamage, grade->MaxHP});
    return most;
}

/// A hero may take several turns to each of the boss's, as fast as it is; none of the game's is thrice the boss's pace.
constexpr int64_t MostTurnsPerBossTurn = 3;

/// What the line-up could deal to the league's boss before its turns run out: every member's strongest blows and its
/// curses' share of the boss's health on each turn that it may take, and the support team's attack on each of the
/// boss's turns.
int64_t MostDamageOfTeam(Account& account, const CWorldBossLeagueTemplet& league, const std::vector<int64_t>& lineUp) {
    const int64_t bossTurns = std::max(league.LimitTurnCount, 1);
    BattleBounds::Team members;
    for (const int64_t uid : lineUp)
        if (uid != 0) members.push_back(uid);
    return BattleBounds::MostDamage(account, members, bossTurns * MostTurnsPerBossTurn, MostDamage(league)) +
           int64_t(std::max(league.SupportorDamage, 0)) * bossTurns;
}

int EntryLimit() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::WORLD_BOSS_ENTRANCE_LIMIT); }

WSWorldBossData StateOf(const WorldBossRecord& record, const WorldBossDayRecord& day) {
    const auto league = WB::Instance().GetWorldBossLeagueTemplet(record.LeagueID);
    const auto grade = league ? WB::Instance().GetWorldBossGradeTemplet(league->ID, record.TotalDamage) : nullptr;
    return {.WorldBossID = record.SeasonID,
            .TotalDamage = record.TotalDamage,
            .Grade = uint8_t(record.TotalDamage > 0 && grade ? grade->Rank : 0),
            .LeagueID = record.LeagueID,
            .DailyPlayCount = uint8_t(day.Entries),
            .IsLeaguePlayed = record.Played ? 1 : 0,
            .LastLeagueReward = record.LastLeagueReward,
            .IsWorldBossPlayed = record.Played};
}

/// Keeps the player's best of the league in the rankings, with the line-up that reached it.
void RecordBest(Account& account, const WorldBossRecord& record, const std::vector<int64_t>& team) {
    auto& entries = account.All.Common<WorldBossRankingRecord>().Entries;
    WorldBossRankEntry* entry = nullptr;
    for (WorldBossRankEntry& e : entries)
        if (e.LeagueID == record.LeagueID && e.UserUID == account.UID && e.ServerGroup == LocalServerGroup) entry = &e;
    if (!entry) {
        entry = &entries.emplace_back();
        entry->LeagueID = record.LeagueID;
        entry->UserUID = account.UID;
    }
    if (record.TotalDamage < entry->Damage) return;
    entry->Damage = record.TotalDamage;
    entry->Deck = WSWorldBossRankingSaveDeckData{.Damage = record.TotalDamage,
                                                 .TotalStarCount = StarsOf(account),
                                                 .CharAndItemList = TeamSnapshot(account, team)};
}

std::vector<WSRewardData> Totals(Account& account) { return account.RewardList(); }

}  // namespace

// --- The season

HANDLE(CWebREQ_WorldBossInfo) {
    const auto season = SeasonNow();
    if (!season) return;  // Between seasons the answer holds no state, which the window reads as no schedule.
    WorldBossRecord& record = *Season(account).second;
    const WorldBossDayRecord& day = account.Get<WorldBossDayRecord>();
    answer.WorldBossInfo = StateOf(record, day);
    answer.DailyReward = uint8_t(day.DailyRewards);
    for (const REWARD_WORLD_TYPE world : record.RankingRewardsTaken)
        answer.RankingRewardInfo.push_back({season->ID, world});
    const MyRanks ranks = RanksOf(account, record.LeagueID);
    answer.Ranking = ranks.Server;
    answer.GlobalRanking = ranks.Global;
    answer.RankingUserCount = ranks.ServerCount;
    answer.GlobalRankingUserCount = ranks.GlobalCount;
    if (!record.LineUp.empty()) answer.Deck = WSDeckData{.CharList = record.LineUp};
    answer.WorldBossSaveDeckList = record.SavedDecks;
}

HANDLE(CWebREQ_WorldBossLastLeagueReward) {
    WorldBossRecord& record = *Season(account).second;
    Require(record.LastLeagueReward == 0, "no league reward is owed");
    record.LastLeagueReward = 1;
    // The league's reward is that of the grade that the player reached in it.
    const auto grade = WB::Instance().GetWorldBossGradeTemplet(record.PreviousLeagueID, record.PreviousDamage);
    if (grade && record.PreviousDamage > 0) account.GrantReward(grade->RewardID);
    answer.RewardList = Totals(account);
}

HANDLE(CWebREQ_WorldBossMyRankingInfo) {
    const WorldBossRecord& record = *Season(account).second;
    const MyRanks ranks = RanksOf(account, record.LeagueID);
    answer.Ranking = ranks.Server;
    answer.GlobalRanking = ranks.Global;
    answer.RankingUserCount = ranks.ServerCount;
    answer.GlobalRankingUserCount = ranks.GlobalCount;
}

HANDLE(CWebREQ_WorldBossRankingList) {
    const auto league =
        Require(WB::Instance().GetWorldBossLeagueTemplet(request.LeagueID), "there is no such world boss league");
    const auto local = RankingOf(account, league->ID, true);
    const auto global = RankingOf(account, league->ID, false);
    for (const Ranked& ranked : local) answer.RankingList.push_back(UserOf(account, ranked));
    for (const Ranked& ranked : global) answer.GlobalRankingList.push_back(UserOf(account, ranked));
    answer.MyRanking = RankIn(local, account.UID);
    answer.MyGlobalRanking = RankIn(global, account.UID);
    answer.RankingUserCount = int(local.size());
    answer.GlobalRankingUserCount = int(global.size());
    const auto mine = std::ranges::find_if(local, [&](const Ranked& r) { return r.Entry->UserUID == account.UID; });
    answer.MyTotalDamage = mine == local.end() ? 0 : mine->Entry->Damage;
}

HANDLE(CWebREQ_WorldBossGetUserDeck) {
    const int64_t uid = ReadUID(request.SelectUserUID);
    const auto global = RankingOf(account, request.LeagueID, false);
    const auto found = std::ranges::find_if(global, [&](const Ranked& r) {
        return r.Entry->UserUID == uid && r.Entry->ServerGroup == request.SelectServerGroupUID;
    });
    Require(found != global.end(), "the player holds no record in that league");
    Require(found->Rank <= ShownDeckRanks, "only the first hundred show their line-ups");
    answer.RankingUserDeckData = found->Entry->Deck;
}

// --- Rewards

HANDLE(CWebREQ_WorldBossDailyReward) {
    const auto [season, record] = Season(account);
    Require(InBattlePhase(*season), "the daily reward comes only while the boss is fought");
    WorldBossDayRecord& day = account.Get<WorldBossDayRecord>();
    Require(day.DailyRewards < 1, "today's reward has been taken");
    const auto grade = WB::Instance().GetWorldBossGradeTemplet(record->LeagueID, record->TotalDamage);
    Require(record->TotalDamage > 0 && grade, "no grade has been reached this season");
    ++day.DailyRewards;
    account.GrantReward(grade->DailyRewardID);
    answer.RewardList = Totals(account);
}

HANDLE(CWebREQ_WorldBossRankingReward) {
    const auto [season, record] = Season(account);
    Require(InRewardPhase(*season), "the ranking rewards come after the count");
    Require(!std::ranges::count(record->RankingRewardsTaken, request.RewardWorldType),
            "that ranking reward has been taken");
    const bool global = request.RewardWorldType == REWARD_WORLD_TYPE::GLOBAL_WORLD;
    const auto ranking = RankingOf(account, record->LeagueID, !global);
    const int rank = RankIn(ranking, account.UID);
    Require(rank > 0, "the player is not ranked");
    const auto band = Require(WB::Instance().GetWorldBossRankingTemplet(record->LeagueID, request.RewardWorldType, rank,
                                                                        float(rank) / float(ranking.size())),
                              "no reward band holds the rank");
    record->RankingRewardsTaken.push_back(request.RewardWorldType);
    account.GrantReward(band->RewardID);
    answer.RewardList = Totals(account);
}

// --- The line-up and the runs

HANDLE(CWebREQ_WorldBossDeckUpdate) {
    WorldBossRecord& record = *Season(account).second;
    const std::vector<int64_t> uids = ReadLineUp(request.Deck.CharList);
    CheckLineUp(account, uids);
    record.LineUp.clear();
    for (const int64_t uid : uids) record.LineUp.push_back(std::to_string(uid));
}

namespace {

/// Keeps the last completed run's team, with its damage and the chain orders given, as the league's recorded team.
void Record(Account& account, WorldBossRecord& record, const CWorldBossLeagueTemplet& league,
            const OrderedMap<int, int>& chains) {
    WSWorldBossSaveDeckData& saved =
        EnsureEntry(record.SavedDecks, &WSWorldBossSaveDeckData::DungeonID, league.DungeonID);
    saved.Damage = record.LastRunDamage;
    saved.ChainList.clear();
    for (const auto& [deck, order] : chains) saved.ChainList[deck] = order;
    saved.CharAndItemList = TeamSnapshot(account, record.LastRunTeam);
}

}  // namespace

HANDLE(CWebREQ_WorldBossStart) {
    const auto [season, record] = Season(account);
    Require(InBattlePhase(*season), "the boss is not fought now");
    const auto league = Require(WB::Instance().GetWorldBossLeagueTemplet(record->LeagueID), "the league is gone");
    WorldBossDayRecord& day = account.Get<WorldBossDayRecord>();
    Require(day.Entries < EntryLimit(), "today's entries are used up", LocalCode::NotEnough);
    const std::vector<int64_t> uids = ReadLineUp(request.Deck.CharList);
    Require(uids[0] || uids[1] || uids[2] || uids[3], "team 1 has no member");
    for (size_t i = 4; i < LineUpSize; ++i) {
        const bool used = i < 8 ? league->UseSecondDeck : league->UseSupportorDeck;
        Require(used || uids[i] == 0, "the league has no place for that team");
    }
    CheckLineUp(account, uids);
    ++day.Entries;
    record->RunningLeagueID = league->ID;
    record->RunningTeam = uids;
    record->RunningPower = PowerOf(account, uids);  // the client's own figure is only for show
    record->RecordRunning = false;
    record->RecordChainList.clear();
}

HANDLE(CWebREQ_WorldBossComplete) {
    const auto [season, record] = Season(account);
    Require(record->RunningLeagueID != 0 && record->RunningLeagueID == record->LeagueID, "no run is under way");
    const auto league = Require(WB::Instance().GetWorldBossLeagueTemplet(record->LeagueID), "the league is gone");
    Require(request.TotalDamage >= 0 && request.TotalDamage <= MostDamage(*league),
            "no run deals that much damage to this boss");
    BattleBounds::RequireSameTeam(record->RunningTeam, request.Deck.CharList, LocalCode::Invalid);
    BattleBounds::RequireDamageWithin(request.TotalDamage, MostDamageOfTeam(account, *league, record->RunningTeam),
                                      LocalCode::Invalid);
    const std::vector<int64_t> team = std::exchange(record->RunningTeam, {});
    record->RunningLeagueID = 0;
    ++account.Get<WorldBossDayRecord>().Completed;
    record->Played = true;
    record->LastRunLeagueID = league->ID;
    record->LastRunDamage = request.TotalDamage;
    record->LastRunTeam = team;
    if (std::exchange(record->RecordRunning, false))
        Record(account, *record, *league, std::exchange(record->RecordChainList, {}));
    if (request.TotalDamage > record->TotalDamage) {
        record->TotalDamage = request.TotalDamage;
        RecordBest(account, *record, team);
    }

    // Every grade that the best now reaches pays its reward once.
    bool rewarded = false;
    for (const auto grade : WB::Instance().GetWorldBossGradeTempletList(league->ID)) {
        if (grade->Rank <= record->RewardedGrade || grade->MinDamage > record->TotalDamage) continue;
        if (record->TotalDamage == 0) continue;
        record->RewardedGrade = grade->Rank;
        account.GrantReward(grade->RewardID);
        rewarded = true;
    }
    if (rewarded) answer.GradeRewardList = Totals(account);

    const auto next = LeagueOf(season->ID, league->Level + 1);
    if (league->EnableGradeUp && league->ClearTargetDamage > 0 && request.TotalDamage >= league->ClearTargetDamage &&
        next) {
        account.GrantReward(LeagueClimbRewardID);
        answer.ClearRewardList = Totals(account);
        record->LeagueID = next->ID;
        record->TotalDamage = 0;
        record->RewardedGrade = 0;
    }

    const WorldBossDayRecord& day = account.Get<WorldBossDayRecord>();
    answer.WorldBossInfo = StateOf(*record, day);
    const MyRanks ranks = RanksOf(account, record->LeagueID);
    answer.Ranking = ranks.Server;
    answer.GlobalRanking = ranks.Global;
    answer.RankingUserCount = ranks.ServerCount;
    answer.GlobalRankingUserCount = ranks.GlobalCount;
}

// A recording keeps the team and the damage of the last run, as the server saw it. The result screen may ask for it
// before it sends the run: the run under way is then recorded when it completes, with the damage it completes with.
HANDLE(CWebREQ_WorldBossSaveDeck) {
    WorldBossRecord& record = *Season(account).second;
    const auto league = Require(WB::Instance().GetWorldBossLeagueTemplet(request.LeagueID), "there is no such league");
    if (record.RunningLeagueID != 0) {
        Require(record.RunningLeagueID == league->ID && !record.RunningTeam.empty(), "no run of that league to record");
        Require(request.Damage >= 0 && request.Damage <= MostDamage(*league),
                "no run deals that much damage to this boss");
        BattleBounds::RequireDamageWithin(request.Damage, MostDamageOfTeam(account, *league, record.RunningTeam),
                                          LocalCode::Invalid);
        record.RecordRunning = true;
        record.RecordChainList = request.ChainList;
        return;
    }
    Require(record.LastRunLeagueID == league->ID && !record.LastRunTeam.empty(), "no run of that league to record");
    Require(request.Damage == record.LastRunDamage, "the damage is not that of the last run");
    Record(account, record, *league, request.ChainList);
}

HANDLE(CWebREQ_WorldBossLoadDeck) {
    WorldBossRecord& record = *Season(account).second;
    const auto league = Require(WB::Instance().GetWorldBossLeagueTemplet(request.LeagueID), "there is no such league");
    const WSWorldBossSaveDeckData* saved =
        Require(FindEntry(record.SavedDecks, &WSWorldBossSaveDeckData::DungeonID, league->DungeonID),
                "no team of that league is recorded");
    // Characters that the player has let go since leave their places empty.
    std::vector<int64_t> uids;
    for (const auto& slot : saved->CharAndItemList) {
        const int64_t uid = slot.CharData ? slot.CharData->CharUID : 0;
        uids.push_back(uid && account.FindCharacter(uid) ? uid : 0);
    }
    uids.resize(LineUpSize, 0);
    CheckLineUp(account, uids);
    record.LineUp.clear();
    for (const int64_t uid : uids) record.LineUp.push_back(std::to_string(uid));
    answer.CharList = record.LineUp;
    // Each hero back in place puts on again what they wore when the team was recorded, of what is still owned.
    for (size_t place = 0; place < uids.size(); ++place) {
        const auto& slots = saved->CharAndItemList;
        answer.ItemEquipAllList.push_back(uids[place] && place < slots.size()
                                              ? WearRecorded(account, uids[place], slots[place].ItemList)
                                              : WSItemEquipAllData{});
    }
}

// --- Reports

HANDLE(CWebREQ_ReportRankingUser) {
    const bool singularity = request.DungeonMode == int(DUNGEON_MODE::DM_MONAD_BATTLE_2);
    Require(singularity || request.DungeonMode == int(DUNGEON_MODE::DM_WORLD_BOSS),
            "only the world boss and singularity rankings are kept here");
    Require(!(request.ReportedUserUID == account.UID && request.TargetServerGroupUID == LocalServerGroup),
            "a player does not report themselves");
    WorldBossRecord& record = account.Get<WorldBossRecord>();
    const DateTime now = ServerClock::Now();
    Require(
        record.LastReportTime == DateTime::Min() || (now - record.LastReportTime).TotalSeconds() >= ReportPauseSeconds,
        "one report an hour", LocalCode::NotEnough);
    const auto& entries = account.All.Common<WorldBossRankingRecord>().Entries;
    const bool held = singularity ? request.TargetServerGroupUID == LocalServerGroup &&
                                        SingularityHoldsRecord(account, request.ReportedUserUID, request.GroupID)
                                  : std::ranges::any_of(entries, [&](const WorldBossRankEntry& entry) {
                                        const auto league = WB::Instance().GetWorldBossLeagueTemplet(entry.LeagueID);
                                        return entry.UserUID == request.ReportedUserUID &&
                                               entry.ServerGroup == request.TargetServerGroupUID && league &&
                                               league->WorldBossID == request.GroupID;
                                    });
    Require(held, "the player holds no record of that season");
    record.LastReportTime = now;
}

// --- States for tests and pictures

namespace {

/// The weapon that the recorded team of the played state wears and its first hero no longer does.
constexpr int RecordedWeaponID = 10203;

void GrantRoster(Account& account) {
    for (const auto& character : CharacterTables::Instance().GetPlayerableCharacters())
        if (!account.FindCharacterByID(character->ID)) account.GrantCharacter(character->ID);
}

}  // namespace

/// Enough characters for every team of the line-up.
const AccountState s_WorldBoss("raids-worldboss", "road", GrantRoster);

/// A player of this season with a best run behind them: a grade reached, the daily reward open, a line-up stored and
/// a team recorded.
const AccountState s_WorldBossPlayed("raids-worldboss-played", "raids-worldboss", [](Account& account) {
    const auto [season, record] = Season(account);
    std::vector<int64_t> team;
    for (const WSCharacterData& character : account.Get<RosterRecord>().Characters)
        if (team.size() < 4) team.push_back(character.CharUID);
    team.resize(LineUpSize, 0);
    record->Played = true;
    record->TotalDamage = 60000;
    record->RewardedGrade = 2;
    for (const int64_t uid : team) record->LineUp.push_back(std::to_string(uid));
    RecordBest(account, *record, team);
    const auto league = WB::Instance().GetWorldBossLeagueTemplet(record->LeagueID);
    if (!league) return;
    // The first hero was recorded with a weapon that they have taken off since: loading the team puts it on again.
    auto& items = account.Get<InventoryRecord>().Items;
    std::vector<int64_t> worn;
    for (WSItemData& item : items)
        if (item.CharUID == team[0] && item.CharUID != 0) {
            worn.push_back(item.ItemUID);
            item.CharUID = 0;
        }
    const int64_t weapon = account.GrantItem(RecordedWeaponID).ItemUID;
    account.Item(weapon).CharUID = team[0];
    record->SavedDecks.push_back(
        {.DungeonID = league->DungeonID, .Damage = 60000, .CharAndItemList = TeamSnapshot(account, team)});
    account.Item(weapon).CharUID = 0;
    for (const int64_t uid : worn) account.Item(uid).CharUID = team[0];
});

/// A player who also holds the two guest heroes that may not share a team, one leading team 1 and the other team 2.
const AccountState s_WorldBossRivals("raids-worldboss-rivals", "raids-worldboss", [](Account& account) {
    std::vector<int64_t> lineUp(LineUpSize, 0);
    size_t place = 0;
    for (const int id : CCharacterInventory::IncompatibleCharacters) {
        account.GrantCharacter(id);
        if (const WSCharacterData* character = account.FindCharacterByID(id)) lineUp[place] = character->CharUID;
        place += 4;
    }
    const auto [season, record] = Season(account);
    for (const int64_t uid : lineUp) record->LineUp.push_back(std::to_string(uid));
});

/// The same player, who has fought the boss twice today: two of the world boss missions wait.
const AccountState s_WorldBossMissions("raids-worldboss-missions", "raids-worldboss-played",
                                       [](Account& account) { account.Get<WorldBossDayRecord>().Completed = 2; });

// The player's ranks in the league of the season before, for the hall of fame, and the time of their last report.
AFTER(CWebREQ_UserEtc) {
    WorldBossRecord& record = account.Get<WorldBossRecord>();
    if (const auto season = SeasonNow()) RollOver(record, *season);
    if (record.PreviousLeagueID != 0 && record.PreviousDamage > 0)
        answer.PreviousWorldBossRanking = WSWorldBossPreviousMyRankingData{
            record.PreviousLeagueID, RankIn(RankingOf(account, record.PreviousLeagueID, true), account.UID),
            RankIn(RankingOf(account, record.PreviousLeagueID, false), account.UID)};
    if (record.LastReportTime != DateTime::Min()) answer.UserLastReportTime = record.LastReportTime.ToString();
}
