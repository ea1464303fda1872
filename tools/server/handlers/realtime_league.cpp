// The ranked real-time leagues beyond a match: the record of past matches, the ranking with the server's other
// players, the favourite characters, the bans that the battle server adds, and the rewards of the league (a tier
// reached for the first time, the week and the season that ended in a tier). The server decides every one of them
// from its own records; what a client asks for is only checked against them.

#include "server/realtime_league.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "features/arena/arena_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/population.h"
#include "server/realtime_match.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>

namespace {

/// The matches that the record keeps, the oldest going first.
constexpr size_t KeptMatches = 30;
/// A week's reward waits this long to be taken.
constexpr int WeekRewardDays = 7;
/// Simulated players who stand in the ranking beside the real accounts.
constexpr size_t RankedSimulatedPlayers = 12;

// Both lists run from the oldest match to the newest, since new ones are added at the end and the
// surplus is dropped from the front.
struct RealtimeHistoryRecord {
    std::vector<WSMatchHistoryData> Master;
    std::vector<WSMatchHistoryData> Tactics;
    REFLECT(RealtimeHistoryRecord, Master, Tactics)
};

/// What the master league owes the player, and what it has paid.
struct RealtimeLeagueRewardRecord {
    int64_t PlayedWeekStart = 0;  ///< The ticks of the start of the week last played in; 0 once it is settled.
    // The tier after the last match of that week; 0 while the placement games were not finished,
    // in which case no week is noted either.
    int PlayedWeekTier = 0;
    // Outlives the settling of the week, because the season's end is found through it later; 0 if
    // no week of the schedule was running at the last match.
    int PlayedSeasonID = 0;
    // Its `WeekReward` and `SeasonReward` read 2 while a reward waits and 1 once it is paid, so a
    // test for more than 1 asks whether there is something to take.
    WSMatchRewardData Owed;
    // The IDs of the tiers whose first reward has been paid. The season's own list below is kept
    // apart, so taking one kind leaves the other still to take.
    std::vector<int> FirstTiersTaken;
    std::vector<int> SeasonFirstTiersTaken;
    REFLECT(RealtimeLeagueRewardRecord, PlayedWeekStart, PlayedWeekTier, PlayedSeasonID, Owed, FirstTiersTaken,
            SeasonFirstTiersTaken)
};

/// The same for the tactics league, which owes and pays on its own.
struct RealtimeTacticsRewardRecord {
    // An account holds one record of each type, so the second league needs a type of its own
    // around the same fields.
    RealtimeLeagueRewardRecord League;
    REFLECT(RealtimeTacticsRewardRecord, League)
};

/// The bans that the battle server adds to the season's, the same for every player.
struct RealtimeServerBanRecord {
    // Read through the store common to all accounts, not through a single player's.
    std::vector<CPVPRealtimeBanInfo> Master;
    REFLECT(RealtimeServerBanRecord, Master)
};

// The information request walks this list, so its order is also the order of the leagues in that
// answer.
constexpr PVP_REALTIME_LEAGUE_TYPE RankedLeagues[] = {PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE,
                                                      PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE};

// Takes the bare number of a request. The handlers ask this before they use the number as a
// league, because `Rewards` and `Standing` treat whatever is not the tactics league as the master
// league.
bool IsRanked(int league) { return std::ranges::count(RankedLeagues, PVP_REALTIME_LEAGUE_TYPE(league)) > 0; }

// The number of games that a player must finish before their tier counts; each league has its own
// setting.
int PlacementCount(PVP_REALTIME_LEAGUE_TYPE league = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) {
    return GameConfigTables::Instance().GetGameConfigValue(league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE
                                                               ? GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_1
                                                               : GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_2);
}

// Wins and losses count alike towards the placement: 8 wins and 4 losses make 12 games. A standing
// without a tier is not placed, however many games it has.
bool HasPlaced(const WSPvpUserPlayHistoryData& standing,
               PVP_REALTIME_LEAGUE_TYPE league = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) {
    return standing.Tier > 0 && standing.Win + standing.Lose >= PlacementCount(league);
}

// The row of the league whose week holds the present moment, both ends included. It is empty
// between weeks, so callers test it and fall back to season 0. The row for friendly matches is
// passed over, as it stands for no ranked week.
Row<CPVPRealTimeScheduleTemplet> CurrentWeek(PVP_REALTIME_LEAGUE_TYPE league) {
    const DateTime now = ServerClock::Now();
    return PvpTables::Instance().GetPvpRealtimeScheduleTemplets().First([&](const auto& row) {
        return row.ID != CPVPRealTimeScheduleTemplet::FriendlyMatchID && row.LeagueType == league &&
               row.WeekStartDateTime <= now && now <= row.WeekEndDateTime;
    });
}

Row<CPVPRealTimeScheduleTemplet> CurrentMasterWeek() { return CurrentWeek(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE); }

// Hands out the record itself, not a copy, so what the callers write through it stays with the
// account.
RealtimeLeagueRewardRecord& Rewards(Account& account, PVP_REALTIME_LEAGUE_TYPE league) {
    if (league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) return account.Get<RealtimeTacticsRewardRecord>().League;
    return account.Get<RealtimeLeagueRewardRecord>();
}

// As with `Rewards`, the reference leads into the account's record, and any league but the tactics
// league gives the master standing.
WSPvpUserPlayHistoryData& Standing(Account& account, PVP_REALTIME_LEAGUE_TYPE league) {
    auto& standing = account.Get<RealtimeStandingRecord>();
    return league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE ? standing.Tactics : standing.Master;
}

/// A simulated player's standing, the same at every request.
WSPvpUserPlayHistoryData SimulatedStanding(const SimulatedPlayer& player) {
    // Nothing is stored or drawn: all of it is worked out from the UID, which keeps the ranking
    // from shifting between requests. UID 1000 gives 7919000 % 900 + 20 = 820 points, 10 + 1000 %
    // 23 = 21 wins and 10 + 142 % 19 = 19 losses. Points stay within 20 to 919.
    WSPvpUserPlayHistoryData standing;
    const auto seed = uint64_t(player.UID);
    standing.TierPoint = int(seed * 7919 % 900) + 20;
    standing.Win = 10 + int(seed % 23);
    standing.Lose = 10 + int(seed / 7 % 19);
    // The tier follows from the points, so the two cannot disagree; without a matching row it is
    // 0.
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(standing.TierPoint, 0);
    standing.Tier = tier ? tier->ID : 0;
    return standing;
}

// Leaves `Rank` unset, because a place is known only once all the rows have been sorted.
WSPVPRealtimeRankingData RankingRow(const WSPvpUserBaseData& user, const WSPvpUserPlayHistoryData& standing) {
    return {.MatchUserUID = user.MatchUserUID,
            .UserUID = user.UserUID,
            .ServerGroupUID = user.ServerGroupUID,
            .HeroName = user.HeroName,
            .FrameID = user.FrameID,
            .FavoriteCharID = user.FavoriteCharID,
            .CostumeID = user.CostumeID,
            .FusionCharID = user.FusionCharID,
            .BattlePower = user.BattlePower,
            .Tier = standing.Tier,
            .TierPoint = standing.TierPoint,
            .Win = standing.Win,
            .Lose = standing.Lose};
}

/// Notes a week or a season of the league that has ended since the player last played in it.
void Settle(Account& account, PVP_REALTIME_LEAGUE_TYPE league) {
    // May be called as often as wanted: a week or a season already noted is not noted again.
    // Whatever reads or pays `Owed` calls this first, or it would miss a period that ended since
    // the last call.
    auto& owed = Rewards(account, league);
    const auto& standing = Standing(account, league);
    // Filled in even when nothing is owed, since the information request sends `Owed` as it
    // stands.
    owed.Owed.LeagueType = int(league);
    owed.Owed.UserUID = owed.Owed.MatchUserUID = std::to_string(account.UID);
    const DateTime week = ServerClock::StartOf(Period::Week);
    // A week still running has the same start as `week` and is left alone; only an earlier one is
    // owed. 0 means that there is no week to settle.
    if (owed.PlayedWeekStart != 0 && owed.PlayedWeekStart < week.Ticks()) {
        owed.Owed.WeekSeasonID = owed.PlayedSeasonID;
        owed.Owed.WeekTier = owed.PlayedWeekTier;
        owed.Owed.WeekReward = 2;
        // The reward's time is the start of the week in which it is noted, not of the week played.
        // A player who returns after three weeks can therefore still take it until the current
        // week is over. A later week can be noted only after that, so it replaces a reward that
        // has run out already.
        owed.Owed.WeekRewardTime = week.ToString();
        // The time at which an earlier week's reward was taken must not stay on the new one.
        owed.Owed.WeekRewardGetTime.clear();
        // Marks the week as settled; otherwise the next call would set the reward back to 2 after
        // it had been paid.
        owed.PlayedWeekStart = 0;
    }
    // Four conditions: the season is in the schedule, it has ended, it has not been noted before,
    // and the player is placed. `Owed.SeasonID` keeps its value after the payment, which is what
    // stops the same season from being owed twice.
    const auto season = PvpTables::Instance().GetPvpRealtimeScheduleTempletBySeasonID(owed.PlayedSeasonID);
    if (season && season->EndDateTime < ServerClock::Now() && owed.Owed.SeasonID != owed.PlayedSeasonID &&
        HasPlaced(standing, league)) {
        owed.Owed.SeasonID = owed.PlayedSeasonID;
        // No tier is kept for each season, so the one that the player holds at the time of
        // settling is used.
        owed.Owed.SeasonTier = standing.Tier;
        owed.Owed.SeasonReward = 2;
        owed.Owed.SeasonRewardTime = ServerClock::NowText();
    }
}

/// The time of a reward not taken: the first day, as the game server writes a time that was never set.
constexpr auto NotTakenYet = "0001-01-01 00:00:00";

/// Every tier at or below the one that the player stands in counts as reached.
std::vector<WSMatchFirstRewardData> FirstRewards(Account& account, bool season, PVP_REALTIME_LEAGUE_TYPE league) {
    // Builds the list anew at each call from the standing and the tiers taken. Paid tiers stay in
    // it, marked 1, so that the claim can tell a tier already taken from one not reached.
    const auto& standing = Standing(account, league);
    const auto& owed = Rewards(account, league);
    const auto& taken = season ? owed.SeasonFirstTiersTaken : owed.FirstTiersTaken;
    std::vector<WSMatchFirstRewardData> rewards;
    // A player still in the placement games has reached no tier, so the list is empty.
    if (!HasPlaced(standing, league)) return rewards;
    const auto week = CurrentWeek(league);
    for (const auto& tier : PvpTables::Instance().GetPvpRealtimeRankTemplets()) {
        // A smaller ID is a higher tier. For a player in tier 2, tier 1 is skipped, while 2, 3 and
        // those after it count as reached.
        if (tier->ID < standing.Tier) continue;
        const auto row = PvpTables::Instance().GetPvpRealtimeRewardTemplet(league, tier->ID, week ? week->SeasonID : 0);
        // A tier that has no reward of the kind asked for is left out, and so cannot be claimed
        // either.
        if (!row || (season ? row->SeasonFirstRewardID : row->FirstRewardID) == 0) continue;
        const bool given = std::ranges::count(taken, tier->ID) > 0;
        // `FirstReward` is 2 for a reward still to take and 1 for one taken. The record holds only
        // tier IDs and no times, so the times given are those of the request.
        rewards.push_back({.UserUID = std::to_string(account.UID),
                           .MatchUserUID = std::to_string(account.UID),
                           .LeagueType = int(league),
                           .FirstReward = given ? 1 : 2,
                           .FirstRewardTier = tier->ID,
                           .FirstRewardTime = ServerClock::NowText(),
                           .FirstRewardGetTime = given ? ServerClock::NowText() : std::string(NotTakenYet)});
    }
    return rewards;
}

}  // namespace

// What the socket asks for

std::vector<CPVPRealtimeBanInfo> RealtimeLeague::GlobalBans(Account& account) {
    // A copy is sorted, which leaves the shared record in its own order. Bans with the same reason
    // keep the order in which they were added.
    auto bans = account.All.Common<RealtimeServerBanRecord>().Master;
    std::ranges::stable_sort(bans, {}, &CPVPRealtimeBanInfo::BanReasonType);
    return bans;
}

std::vector<WSMatchHistoryData> RealtimeLeague::History(Account& account, PVP_REALTIME_LEAGUE_TYPE league) {
    const auto& kept = account.Get<RealtimeHistoryRecord>();
    if (league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) return kept.Tactics;
    // A league without a ranking gets an empty list, not the master league's.
    if (league != PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) return {};
    return kept.Master;
}

std::vector<WSPVPRealtimeRankingData> RealtimeLeague::Ranking(Account& account, PVP_REALTIME_LEAGUE_TYPE league) {
    std::vector<WSPVPRealtimeRankingData> rows;
    // Only the master league has a ranking here; for any other league the list is empty.
    if (league != PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) return rows;
    for (const int64_t uid : account.All.UIDs()) {
        if (uid == 0) continue;
        Account& other = uid == account.UID ? account : account.All.Of(uid);
        const auto& standing = other.Get<RealtimeStandingRecord>().Master;
        // Real players appear once their placement games are done. The simulated ones added below
        // are not put to that test.
        if (HasPlaced(standing)) rows.push_back(RankingRow(RealtimeMatchUser(other).UserData, standing));
    }
    const auto& simulated = Population::All();
    // Stops at whichever ends first, the population or the limit, so a small population is no
    // error.
    for (size_t i = 0; i < simulated.size() && i < RankedSimulatedPlayers; ++i) {
        const SimulatedPlayer& player = simulated[i];
        WSPvpUserBaseData user{.MatchUserUID = player.UID,
                               .UserUID = player.UID,
                               .ServerGroupUID = LocalServerGroup,
                               .HeroName = Crypto::ToBase64(player.Name),
                               .FrameID = player.FrameID,
                               .FavoriteCharID = player.FavoriteCharID,
                               .BattlePower = player.BattlePower};
        rows.push_back(RankingRow(user, SimulatedStanding(player)));
    }
    // Equal points are settled by the smaller UID, so the order does not depend on the order in
    // which the accounts were read.
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
        return a.TierPoint != b.TierPoint ? a.TierPoint > b.TierPoint : a.UserUID < b.UserUID;
    });
    // Places are numbered from 1 without ties: two players with 820 points take two places, one
    // after the other.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].Rank = int(i) + 1;
    return rows;
}

// The first three of each season that has ended. No past standings are kept, so every season shows
// the same three simulated players; real accounts do not appear.
std::vector<WSHonorInfo> RealtimeLeague::Honours() {
    // The simulated players by their standing, the best first.
    std::vector<std::pair<WSPvpUserPlayHistoryData, const SimulatedPlayer*>> ranked;
    const auto& simulated = Population::All();
    // The pairs hold pointers into the population, so they may be used only while `simulated` is
    // in scope.
    for (size_t i = 0; i < simulated.size() && i < RankedSimulatedPlayers; ++i)
        ranked.emplace_back(SimulatedStanding(simulated[i]), &simulated[i]);
    std::ranges::stable_sort(ranked, [](const auto& a, const auto& b) {
        return a.first.TierPoint != b.first.TierPoint ? a.first.TierPoint > b.first.TierPoint
                                                      : a.second->UID < b.second->UID;
    });
    // `place` counts from 0 and the rank from 1. A place that nobody fills gives an empty value,
    // so a season may have fewer than three names.
    const auto ranker = [&](size_t place) -> std::optional<WSPvpRealtimeUserData> {
        if (place >= ranked.size()) return std::nullopt;
        const auto& [standing, player] = ranked[place];
        WSPvpRealtimeUserData user;
        user.MatchUserUID = user.UserUID = player->UID;
        user.ServerGroupUID = LocalServerGroup;
        user.HeroName = Crypto::ToBase64(player->Name);
        user.FrameID = player->FrameID;
        user.FavoriteCharID = player->FavoriteCharID;
        user.BattlePower = player->BattlePower;
        // A simulated player has a single standing, which serves for both leagues.
        user.RankDataMaster = user.RankDataTactics = standing;
        user.RankDataMaster.Rank = user.RankDataTactics.Rank = int(place) + 1;
        return user;
    };

    // Several rows of the schedule can belong to one season, so only the first row found for each
    // season ID is kept. Rows without a season and seasons still running are left out.
    std::vector<Row<CPVPRealTimeScheduleTemplet>> ended;
    const DateTime now = ServerClock::Now();
    for (const auto& row : PvpTables::Instance().GetPvpRealtimeScheduleTemplets())
        if (row->SeasonID != 0 && row->EndDateTime < now &&
            std::ranges::none_of(ended, [&](const auto& kept) { return kept->SeasonID == row->SeasonID; }))
            ended.push_back(row);
    // The season that ended last comes first.
    std::ranges::stable_sort(ended, std::ranges::greater{}, [](const auto& row) { return row->EndDateTime; });
    std::vector<WSHonorInfo> honours;
    for (const auto& season : ended)
        honours.push_back({.SeasonID = season->SeasonID, .Rank1 = ranker(0), .Rank2 = ranker(1), .Rank3 = ranker(2)});
    return honours;
}

// Returns the reason for refusing, or an empty text if the choice may stand. It changes nothing
// itself, so storing the choice is the caller's task.
std::string RealtimeLeague::RefuseFavorites(Account& account, const std::vector<int>& favorites) {
    if (favorites.size() > FavoriteSlots) return "there are only five favourite slots";
    std::set<int> seen;
    const auto& roster = account.Get<RosterRecord>().Characters;
    for (const int id : favorites) {
        // 0 is an empty slot: it may appear several times and needs no owner, though it still
        // counts towards the number of slots.
        if (id == 0) continue;
        // `insert` reports whether the ID was new, so the second appearance of a character is
        // refused.
        if (!seen.insert(id).second) return "a character sits in one favourite slot at most";
        if (std::ranges::none_of(roster, [&](const WSCharacterData& owned) { return owned.CharID == id; }))
            return "the player does not own that character";
        const auto hero = CharacterTables::Instance().GetCharacterTemplet(id);
        // A character without a row in the tables is refused along with the one-star ones, as its
        // stars cannot be read.
        if (!hero || hero->BasicStar <= 1) return "a one-star character cannot be a favourite";
    }
    return {};
}

// Keeps the match and then notes the week, tier and season for the rewards. The tier is read from
// the standing as it is now, so a caller that changes the standing for this match has to do so
// before the call.
void RealtimeLeague::RecordMatch(Account& account, WSMatchHistoryData record, PVP_REALTIME_LEAGUE_TYPE league) {
    const bool tactics = league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    auto& history = account.Get<RealtimeHistoryRecord>();
    auto& kept = tactics ? history.Tactics : history.Master;
    kept.push_back(std::move(record));
    // With 31 matches the first is erased and 30 remain.
    if (kept.size() > KeptMatches) kept.erase(kept.begin(), kept.end() - std::ptrdiff_t(KeptMatches));
    // A match outside the ranked leagues is kept on record but earns no reward.
    if (!IsRanked(int(league))) return;

    Settle(account, league);  // a week that ended before this match is owed first
    auto& owed = Rewards(account, league);
    const auto& standing = Standing(account, league);
    const auto week = CurrentWeek(league);
    // Each match overwrites the note of the one before. A player who goes from tier 3 to tier 2
    // within the week is owed the reward of tier 2 when it ends.
    owed.PlayedWeekStart = ServerClock::StartOf(Period::Week).Ticks();
    owed.PlayedWeekTier = HasPlaced(standing, league) ? standing.Tier : 0;
    owed.PlayedSeasonID = week ? week->SeasonID : 0;
    if (owed.PlayedWeekTier == 0) owed.PlayedWeekStart = 0;  // no reward for a week still in the placement games
}

// The game service's side

AFTER(CWebREQ_PVPInfo) {
    // The lists are emptied first, so that the entries added below are the only ones in the
    // answer.
    answer.MatchRewardInfo.clear();
    answer.MatchFirstRewardInfo.clear();
    answer.MatchSeasonFirstRewardInfo.clear();
    WSMatchRankingInfo ranking;
    for (const auto league : RankedLeagues) {
        // Has to come before `Owed` is copied, or a week that has just ended would show only at
        // the next request.
        Settle(account, league);
        // One entry for each ranked league, even if it owes nothing.
        answer.MatchRewardInfo.push_back(Rewards(account, league).Owed);
        std::ranges::move(FirstRewards(account, false, league), std::back_inserter(answer.MatchFirstRewardInfo));
        std::ranges::move(FirstRewards(account, true, league), std::back_inserter(answer.MatchSeasonFirstRewardInfo));
        const auto& standing = Standing(account, league);
        // The rank is the one stored in the standing; it is not worked out from the ranking list.
        const WSMatchRankingData row{.UserUID = account.UID,
                                     .ServerGroupUID = int(LocalServerGroup),
                                     .Rank = standing.Rank,
                                     .Tier = standing.Tier,
                                     .TierPoint = standing.TierPoint,
                                     .Win = standing.Win,
                                     .Lose = standing.Lose,
                                     .WeekPlay = standing.WeekPlay,
                                     .LeagueType = int(league)};
        (league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE ? ranking.Tactics : ranking.Master) = row;
    }
    answer.MatchRankingInfo = ranking;
}

HANDLE(CWebREQ_PVPMatchReward) {
    Require(IsRanked(request.LeagueType), "there is no such league");
    const auto league = PVP_REALTIME_LEAGUE_TYPE(request.LeagueType);
    // Lets a player claim a week or season that ended after their last look at the information.
    Settle(account, league);
    // A reference, so marking the reward as paid below changes the account's record.
    WSMatchRewardData& owed = Rewards(account, league).Owed;
    // Any value other than 1 asks for the season's reward.
    const bool week = request.WeekReward == 1;
    if (week) {
        // A paid reward reads 1 and fails here, which is what refuses a second claim.
        Require(owed.WeekReward > 1 && owed.WeekTier > 0, "no week's reward is owed");
        // A time that cannot be read becomes the earliest possible date and so counts as expired.
        // The season's reward has no such limit.
        Require(ServerClock::Now() - DateTime::Parse(owed.WeekRewardTime).value_or(DateTime::Min()) <
                    TimeSpan::FromDays(WeekRewardDays),
                "the week's reward has expired");
    } else {
        Require(owed.SeasonReward > 1 && owed.SeasonTier > 0, "no season's reward is owed");
    }
    const int tier = week ? owed.WeekTier : owed.SeasonTier;
    // The season in which the reward was earned, which may no longer be the current one; the
    // reward's row is looked up by it.
    const int season = week ? owed.WeekSeasonID : owed.SeasonID;
    const auto row =
        Require(PvpTables::Instance().GetPvpRealtimeRewardTemplet(league, tier, season), "the tier has no reward");
    // Comes after every check, so a refused claim neither pays nor marks anything.
    account.GrantReward(week ? row->WeekRewardID : row->SeasonRewardID);
    (week ? owed.WeekReward : owed.SeasonReward) = 1;
    (week ? owed.WeekRewardGetTime : owed.SeasonRewardGetTime) = ServerClock::NowText();
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_PVPMatchFirstReward) {
    Require(IsRanked(request.LeagueType), "there is no such league");
    const auto league = PVP_REALTIME_LEAGUE_TYPE(request.LeagueType);
    Require(request.Season == 0 || request.Season == 1, "a first reward is of the season or not");
    const bool season = request.Season == 1;
    // The same list that the player is shown decides the claim, so the two cannot differ on what
    // has been reached.
    const auto rewards = FirstRewards(account, season, league);
    const auto owed = std::ranges::find(rewards, request.Tier, &WSMatchFirstRewardData::FirstRewardTier);
    // Also catches a tier that has been reached but has no first reward, because the list leaves
    // it out.
    Require(owed != rewards.end(), "the player has not reached that tier");
    Require(owed->FirstReward > 1, "the tier's first reward has been taken");
    const auto week = CurrentWeek(league);
    const auto row =
        Require(PvpTables::Instance().GetPvpRealtimeRewardTemplet(league, request.Tier, week ? week->SeasonID : 0),
                "the tier has no reward");
    // Once the tier is in the taken list, the next claim finds it marked 1 and is refused.
    auto& record = Rewards(account, league);
    (season ? record.SeasonFirstTiersTaken : record.FirstTiersTaken).push_back(request.Tier);
    account.GrantReward(season ? row->SeasonFirstRewardID : row->FirstRewardID);
    answer.RewardList = account.RewardList();
}

// States to start from

namespace {

/// A master-league player who played last week, when they were in the third tier, and now stands in the second, with
/// three matches on record (a win, a loss and one that was called off) and two equipment presets.
void PlayedLastWeek(Account& account) {
    // 8 wins and 4 losses give the 12 games played in the week.
    auto& standing = account.Get<RealtimeStandingRecord>().Master;
    standing = {.Rank = 1, .Tier = 2, .TierPoint = 420, .Win = 8, .Lose = 4, .WeekPlay = 12};
    const auto week = CurrentMasterWeek();
    auto& owed = account.Get<RealtimeLeagueRewardRecord>();
    // Seven days before the start of this week, so the next `Settle` finds a finished week and
    // owes the reward of tier 3, not that of the present tier 2.
    owed.PlayedWeekStart = ServerClock::StartOf(Period::Week).AddDays(-7).Ticks();
    owed.PlayedWeekTier = 3;
    owed.PlayedSeasonID = week ? week->SeasonID : 0;

    const WSPvpUserBaseData me = RealtimeMatchUser(account).UserData;
    // One player's half of a match record. The first pick becomes the ace, or 0 if there are no
    // picks.
    const auto side = [](const WSPvpUserBaseData& user, int points, int change, std::vector<int> bans,
                         std::vector<int> picks) {
        WSPvpHistoryInfo info{.HeroName = user.HeroName,
                              .FrameID = user.FrameID,
                              .Rank = 1,
                              .Tier = 2,
                              .TierPoint = points,
                              .BattlePower = 24000,
                              .ServerGroupUID = user.ServerGroupUID,
                              .FavoriteCharID = user.FavoriteCharID,
                              .VarPoint = change};
        for (const int id : bans) info.BanCharList.push_back({.CharID = id});
        for (const int id : picks) info.PickCharList.push_back({.CharID = id});
        info.AceCharID = picks.empty() ? 0 : picks.front();
        return info;
    };
    const auto& heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    // Wraps around a short list: with 10 heroes, `hero(11)` is the one at index 1. An empty list
    // gives 0 and avoids a division by zero.
    const auto hero = [&](size_t i) { return heroes.empty() ? 0 : heroes[i % heroes.size()]->ID; };
    WSPvpUserBaseData rival{.MatchUserUID = 7'000'000'001,
                            .ServerGroupUID = LocalServerGroup,
                            .HeroName = Crypto::ToBase64("Maren Vell"),
                            .FavoriteCharID = hero(3)};
    const DateTime now = ServerClock::Now();
    // A winner of 0 stands for a match called off. The points move in opposite directions: a
    // change of 20 gives the player 20 and the rival -20.
    const auto match = [&](int64_t uid, int64_t winner, int hours, int change, bool banned) {
        WSMatchHistoryData record{.MatchUID = uid,
                                  .MatchUserUID_A = me.MatchUserUID,
                                  .MatchUserUID_B = rival.MatchUserUID,
                                  .WinnerUID = winner,
                                  .CreateTime = now.AddHours(-hours),
                                  .EndTime = now.AddHours(-hours).AddMinutes(12)};
        // Without the second ban the list still has two entries, the last with character 0.
        record.Info_A = side(me, 420, change, {hero(0), banned ? hero(1) : 0}, {hero(2), hero(3), hero(4), hero(5)});
        record.Info_B = side(rival, 455, -change, {hero(6), hero(7)}, {hero(8), hero(9), hero(10), hero(11)});
        return record;
    };
    // Two heroes keep master-league equipment presets, named after them, with the first pieces of the inventory.
    const auto& roster = account.Get<RosterRecord>().Characters;
    const auto& items = account.Get<InventoryRecord>().Items;
    auto& presets = account.Get<EquipPresetRecord>().Presets;
    // Takes the characters from the end of the roster and numbers the presets from 1; a shorter
    // roster gives fewer presets.
    for (size_t i = 0; i < roster.size() && i < 2; ++i) {
        WSItemPresetData preset{.PresetType = PRESET_TYPE::PT_MASTER_LEAGUE,
                                .Num = uint8_t(i + 1),
                                .Name = Crypto::ToBase64(std::to_string(roster[roster.size() - 1 - i].CharID))};
        // With too few items in the inventory the preset is still made, only without a piece.
        if (i < items.size()) preset.ItemUIDList.push_back(items[i].ItemUID);
        presets.push_back(preset);
    }

    auto& history = account.Get<RealtimeHistoryRecord>().Master;
    // Started 30, 20 and 10 hours ago, and so in the order from oldest to newest that
    // `RecordMatch` keeps.
    history = {match(9'100'001, me.MatchUserUID, 30, 20, true), match(9'100'002, rival.MatchUserUID, 20, -12, true),
               match(9'100'003, 0, 10, 0, false)};
}

const AccountState s_RealtimeWeek("pvp-realtime-week", "pvp-realtime", PlayedLastWeek);

/// The same player in the tactics league too: placed and standing in the third tier, having played last week in the
/// fourth, and owed the season's reward of the fourth tier.
const AccountState s_TacticsWeek("pvp-tactics-week", "pvp-realtime-week", [](Account& account) {
    constexpr auto league = PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    // 4 wins and 2 losses give the 6 games of the week. The master standing from the state before
    // is left as it was.
    Standing(account, league) = {.Rank = 1, .Tier = 3, .TierPoint = 130, .Win = 4, .Lose = 2, .WeekPlay = 6};
    const auto week = CurrentWeek(league);
    auto& owed = Rewards(account, league);
    owed.PlayedWeekStart = ServerClock::StartOf(Period::Week).AddDays(-7).Ticks();
    owed.PlayedWeekTier = 4;
    owed.PlayedSeasonID = week ? week->SeasonID : 0;
    owed.Owed.LeagueType = int(league);
    // The same season as `PlayedSeasonID`, so `Settle` takes it as noted already and does not
    // replace tier 4 with the present tier 3.
    owed.Owed.SeasonID = week ? week->SeasonID : 0;
    owed.Owed.SeasonTier = 4;
    owed.Owed.SeasonReward = 2;
    owed.Owed.SeasonRewardTime = ServerClock::NowText();
});

/// The same, with the battle server banning two characters of its own besides the season's.
const AccountState s_RealtimeBans("pvp-realtime-bans", "pvp-realtime-week", [](Account& account) {
    const auto& heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    auto& bans = account.All.Common<RealtimeServerBanRecord>().Master;
    // The bans are shared by all accounts, so those already there are removed before the new ones
    // are added.
    bans.clear();
    // Takes the last two heroes of the list, with the reasons 1 and 2, and fewer if the list is
    // shorter.
    for (size_t i = 0; i < heroes.size() && i < 2; ++i)
        bans.push_back({.CharID = heroes[heroes.size() - 1 - i]->ID, .BanReasonType = int(i) + 1});
});

}  // namespace
