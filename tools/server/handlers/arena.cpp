#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "data/pvp/pvp_tables.h"
#include "features/arena/arena_messages.h"
#include "foundation/conversions.h"
#include "server/arena_rivals.h"
#include "server/battle_bounds.h"
#include "server/handler.h"
#include "server/states.h"

#include "base/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>

// The arena of the local server. There are no other players on it, so the server plays them: `ArenaOpponents` makes a
// cast of named rivals with levels and defence teams, five of whom stand in the player's list at a time. A battle is
// started and finished by the server's own record of it: the opponent is taken from the server's list by its place,
// the outcome is drawn from the seed kept at the start, and each start is finished once.

namespace {

constexpr int ArenaRivalUIDBase = 8200000;  ///< The rivals' user ids are 8200001 onwards.
constexpr int ArenaListSize = 5;

/// The battle that the player has started and not yet finished.
struct ArenaBattle {
    std::string DefenderUID;
    int ArenaID = 0;  ///< A computer's arena; 0 for a player.
    int64_t RevengeLog = 0;
    int Seed = 0;
    int AttackerPower = 0;
    int DefenderPower = 0;
    REFLECT(ArenaBattle, DefenderUID, ArenaID, RevengeLog, Seed, AttackerPower, DefenderPower)
};

struct ArenaStandingRecord {
    WSPVPRankingData Ranking;
    std::string RefreshTime;
    int RefreshCount = 0;
    std::vector<WSMatchData> Opponents;
    std::vector<WSMatchCharacterSimpleData> OpponentHeroes;
    std::optional<ArenaBattle> Battle;
    std::vector<WSPVPLogData> Logs;
    std::vector<WSPVPArenaData> Arenas;
    std::vector<int> FirstRewardsGiven;  ///< Tiers whose first reward has been delivered.
    int64_t LastLogUID = 0;
    REFLECT(ArenaStandingRecord, Ranking, RefreshTime, RefreshCount, Opponents, OpponentHeroes, Battle, Logs, Arenas,
            FirstRewardsGiven, LastLogUID)
};

/// The computer's arenas played today, won or swept. `ArenaStandingRecord::Arenas` holds those ever beaten.
struct ArenaDayRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<int> Played;
    REFLECT(ArenaDayRecord, Played)
};

/// The player's place in each arena league they played, and whether its end's reward has been paid.
struct ArenaLeagueRecord {
    std::vector<WSPVPLeagueData> Leagues;
    REFLECT(ArenaLeagueRecord, Leagues)
};

/// The league tier that a final rank falls in; ranks count down, so either bound may be the larger.
Row<CPVPLeagueRankTemplet> LeagueTierOf(int leagueID, int rank) {
    for (const auto row : PvpTables::Instance().GetPVPLeagueRankTemplets(leagueID))
        if (std::min(row->Min, row->Max) <= rank && rank <= std::max(row->Min, row->Max)) return row;
    return nullptr;
}

int ArenaConfig(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }

/// The server's own reckoning of a team's strength: the clients' figures are for show.
int ArenaPowerOf(int level, int stars) { return 800 + level * 120 + stars * 450; }

/// The rivals that the server plays: a name, a level and a defence team of four.
struct ArenaRival {
    const char* Name;
    int Level;
    int Stars;
    int TierPoint;
    std::array<int, 4> Heroes;
};

class ArenaOpponents {
public:
    static const std::vector<ArenaRival>& Cast() {
        static const std::vector<ArenaRival> cast = {
            {"Marrow Vane", 12, 1, 80, {2000001, 2000002, 2000003, 0}},
            {"Iskra", 18, 2, 240, {2000004, 2000005, 2000001, 2000006}},
            {"Old Tamsin", 22, 2, 420, {2000002, 2000003, 2000007, 2000004}},
            {"Quillon", 15, 1, 150, {2000006, 2000001, 0, 2000005}},
            {"Sable of Derrow", 27, 3, 700, {2000007, 2000008, 2000002, 2000003}},
            {"Lirien", 20, 2, 330, {2000005, 2000006, 2000008, 2000001}},
            {"Hobb Tallow", 10, 1, 40, {2000003, 2000004, 0, 0}},
            {"Wren Ashdown", 25, 3, 560, {2000008, 2000007, 2000005, 2000004}},
        };
        return cast;
    }

    static std::string UIDOf(size_t index) { return std::to_string(ArenaRivalUIDBase + int(index) + 1); }

    static const ArenaRival* Find(std::string_view uid) {
        const int64_t number = ReadUID(uid);
        const int64_t index = number - ArenaRivalUIDBase - 1;
        if (index < 0 || index >= std::ssize(Cast())) return nullptr;
        return &Cast()[size_t(index)];
    }

    static int ExpForLevel(int level) { return (level - 1) * (level - 1) * 40; }

    static WSMatchData Entry(size_t index, std::vector<WSMatchCharacterSimpleData>& heroes) {
        const ArenaRival& rival = Cast()[index];
        WSMatchData entry;
        entry.UserUID = UIDOf(index);
        entry.HeroName = CExtension::EncodeBase64(rival.Name);
        entry.TierPoint = rival.TierPoint;
        entry.Tier = TierOf(rival.TierPoint);
        entry.FavoriteCharID = rival.Heroes[0];
        entry.MatchType = uint8_t(PVP_MATCH_TYPE::PMT_NORMAL);
        entry.DefenderBattlePower = PowerOf(rival);
        for (size_t slot = 0; slot < rival.Heroes.size(); ++slot) {
            if (rival.Heroes[slot] == 0) {
                entry.CharList.push_back("0");
                continue;
            }
            const std::string uid = std::to_string((ArenaRivalUIDBase + int(index) + 1) * 10 + int(slot));
            entry.CharList.push_back(uid);
            heroes.push_back({.CharUID = uid,
                              .CharID = rival.Heroes[slot],
                              .Exp = ExpForLevel(rival.Level),
                              .TransStar = rival.Stars});
        }
        return entry;
    }

    static int PowerOf(const ArenaRival& rival) {
        int power = 0;
        for (const int hero : rival.Heroes)
            if (hero != 0) power += ArenaPowerOf(rival.Level, rival.Stars);
        return power;
    }

    static int TierOf(int points) {
        const auto tier = PvpTables::Instance().GetPvpTemplet(points, 0);
        return tier ? tier->ID : 0;
    }

    /// A fresh list of rivals, drawn by the server.
    static void Draw(ArenaStandingRecord& standing) {
        std::vector<size_t> order(Cast().size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        for (size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[size_t(Random::Rules().Range(0, int(i) + 1))]);
        standing.Opponents.clear();
        standing.OpponentHeroes.clear();
        for (size_t i = 0; i < size_t(ArenaListSize) && i < order.size(); ++i)
            standing.Opponents.push_back(Entry(order[i], standing.OpponentHeroes));
        standing.RefreshTime = ServerClock::NowText();
    }
};

/// Whether the rivals' list has stood its interval, after which the server draws a new one by itself.
bool ListHasExpired(const ArenaStandingRecord& standing) {
    const std::optional<DateTime> drawn = DateTime::Parse(standing.RefreshTime);
    return !drawn || drawn->AddMinutes(ArenaConfig(GAME_CONFIG::PVP_REFRESH_INTERVAL_TIME)) <= ServerClock::Now();
}

ArenaStandingRecord& Standing(Account& account) {
    auto& standing = account.Get<ArenaStandingRecord>();
    if (standing.Opponents.empty()) ArenaOpponents::Draw(standing);
    if (standing.Ranking.Tier == 0) standing.Ranking.Tier = ArenaOpponents::TierOf(standing.Ranking.TierPoint);
    if (standing.Ranking.MaxTier == 0) standing.Ranking.MaxTier = standing.Ranking.Tier;
    // The player stands among the server's rivals by points, as the ranking shows them.
    const int points = standing.Ranking.TierPoint;
    standing.Ranking.Rank = 1 + int(std::ranges::count_if(ArenaOpponents::Cast(), [&](const ArenaRival& rival) {
                                return rival.TierPoint > points;
                            }));
    return standing;
}

WSPVPMatchData MatchInfo(const ArenaStandingRecord& standing) {
    return {.RefreshTime = standing.RefreshTime,
            .RefreshCount = standing.RefreshCount,
            .MatchList = standing.Opponents,
            .ExCharInfo = standing.OpponentHeroes};
}

/// The places of an arena team, the attacker's and the defender's alike.
constexpr size_t ArenaTeamPlaces = 4;

/// The strength of a team as the server holds it: characters that the player owns, each once, one to four of them.
int TeamPowerOf(Account& account, const std::vector<std::string>& places, SYSTEM_LOG code) {
    int power = 0;
    for (const int64_t uid : BattleBounds::FixTeam(account, places, ArenaTeamPlaces, code)) {
        const WSCharacterData& owned = *account.FindCharacter(uid);
        power += ArenaPowerOf(std::max(1, int(std::sqrt(owned.Exp / 40.0)) + 1), owned.TransStar);
    }
    return power;
}

int AttackerPowerOf(Account& account, const WSDeckData& deck) {
    return TeamPowerOf(account, deck.CharList, SYSTEM_LOG::SL_PVP_START_3);
}

/// While the week's results are being settled no battle starts or ends.
void RefuseDuringSettlement(SYSTEM_LOG code) {
    const DateTime weekStart = ServerClock::StartOf(Period::Week);
    const int minutes = ArenaConfig(GAME_CONFIG::PVP_RESET_TIME);
    if (ServerClock::Now() < weekStart + TimeSpan::FromMinutes(minutes)) Refuse("the week is being settled", code);
}

/// The outcome of a battle, from the seed and the strengths that the server noted at its start.
PVP_BATTLE_RESULT_TYPE Outcome(const ArenaBattle& battle) {
    const int total = std::max(1, battle.AttackerPower + battle.DefenderPower);
    const int chance = std::clamp(battle.AttackerPower * 100 / total + 15, 10, 95);
    return battle.Seed % 100 < chance ? PVP_BATTLE_RESULT_TYPE::WIN : PVP_BATTLE_RESULT_TYPE::LOSE;
}

/// Every arena battle counts for the day; the week's play-count rewards count only battles against other players.
void CountPlay(Account& account, bool againstPlayer) {
    if (againstPlayer) ++account.Get<ArenaWeekRecord>().Plays;
    ++account.Get<ArenaPlaysToday>().Plays;
}

bool PlayedArenaToday(Account& account, int arenaID) {
    return std::ranges::find(account.Get<ArenaDayRecord>().Played, arenaID) !=
           account.Get<ArenaDayRecord>().Played.end();
}

/// The arenas ever beaten, each marked when it has been played today.
std::vector<WSPVPArenaData> ArenaDays(Account& account, const ArenaStandingRecord& standing) {
    std::vector<WSPVPArenaData> arenas = standing.Arenas;
    for (WSPVPArenaData& arena : arenas) arena.Play = PlayedArenaToday(account, arena.ArenaID) ? 1 : 0;
    return arenas;
}

bool ClearedDungeon(Account& account, int dungeonID) {
    const auto* clear = FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeonID);
    return clear && clear->ClearCount > 0;
}

/// The other side of a battle, as the log shows it.
WSMatchData RivalTarget(std::string_view uid) {
    const int64_t index = ReadUID(uid) - ArenaRivalUIDBase - 1;
    if (index < 0 || index >= std::ssize(ArenaOpponents::Cast())) return {};
    std::vector<WSMatchCharacterSimpleData> heroes;
    WSMatchData target = ArenaOpponents::Entry(size_t(index), heroes);
    target.ExCharInfo = std::move(heroes);
    return target;
}

/// A tier's first reward as the game lays it out: one asset entry for each kind, in the order of the kinds, from gold
/// up to the last kind it pays, so that the arena finds its free crystals in the third place.
WSRewardData TierFirstReward(WSRewardData gains) {
    std::vector<WSAssetData> byKind;
    for (const WSAssetData& asset : gains.AssetList) {
        const auto kind = size_t(asset.AssetType);
        if (kind >= byKind.size()) byKind.resize(kind + 1);
        byKind[kind].Quantity += asset.Quantity;
    }
    for (size_t kind = 0; kind < byKind.size(); ++kind) byKind[kind].AssetType = ASSET_TYPE(kind);
    gains.AssetList = std::move(byKind);
    return gains;
}

}  // namespace

std::optional<WSCharacterData> ArenaRivalHero(std::string_view userUID, int64_t charUID) {
    const ArenaRival* rival = ArenaOpponents::Find(userUID);
    if (!rival || charUID == 0) return std::nullopt;
    const WSMatchData team = RivalTarget(userUID);
    const auto hero = std::ranges::find(team.ExCharInfo, std::to_string(charUID), &WSMatchCharacterSimpleData::CharUID);
    if (hero == team.ExCharInfo.end()) return std::nullopt;
    return WSCharacterData{.CharUID = charUID,
                           .CharID = hero->CharID,
                           .CostumeID = hero->CostumeID,
                           .Exp = hero->Exp,
                           .TransStar = uint8_t(hero->TransStar),
                           .First = 1,
                           .Second = 1,
                           .Ultimate = 1,
                           .ChainPassive = 1,
                           .UserUID = ReadUID(userUID),
                           .FusionCharID = hero->FusionCharID};
}

HANDLE(CWebREQ_PVPInfo) {
    auto& standing = Standing(account);
    // The arena asks again when its countdown of the list ends; the list renews itself then, free of charge.
    if (ListHasExpired(standing)) ArenaOpponents::Draw(standing);
    answer.PVPRanking = standing.Ranking;
    answer.PVPMatchInfo = MatchInfo(standing);
    answer.PVPArenaInfo = ArenaDays(account, standing);
    if (const auto& deck = account.Get<ArenaDefenceRecord>().Deck) answer.PVPDeckList.push_back(*deck);
    answer.LeagueInfo = account.Get<ArenaLeagueRecord>().Leagues;
}

HANDLE(CWebREQ_PVPDeckUpdate) {
    const WSPVPDeckData& deck = request.Deck;
    Require(deck.IsValid(), "the defence team is empty");
    Require(deck.CharList.size() <= ArenaTeamPlaces, "a defence team has four places");
    Require(deck.BlindDeck.size() <= ArenaTeamPlaces &&
                std::ranges::all_of(deck.BlindDeck, [](int hidden) { return hidden <= 1; }),
            "a place is hidden or shown");
    const int power = TeamPowerOf(account, deck.CharList, LocalCode::Invalid);
    auto& stored = account.Get<ArenaDefenceRecord>().Deck;
    if (!stored || request.UpDateType == CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::ALL) {
        stored = deck;
        // What the defenders wear is the server's to say, not the sender's: it is what they wear now.
        const BattleBounds::Team members =
            BattleBounds::FixTeam(account, deck.CharList, ArenaTeamPlaces, LocalCode::Invalid);
        stored->ItemList.clear();
        for (const WSItemData& item : account.Get<InventoryRecord>().Items) {
            if (item.CharUID != 0 && std::ranges::count(members, item.CharUID) > 0) stored->ItemList.push_back(item);
        }
    }
    stored->BattlePower = power;
}

HANDLE(CWebREQ_PVPLogInfo) { answer.PVPLogList = Standing(account).Logs; }

HANDLE(CWebREQ_PVPRefreshMatchInfo) {
    auto& standing = Standing(account);
    if (standing.RefreshCount >= ArenaConfig(GAME_CONFIG::PVP_REFRESH_FREE_COUNT))
        answer.AssetList = account.Pay(ASSET_TYPE::AT_CRYSTAL, ArenaConfig(GAME_CONFIG::PVP_REFRESH_COST));
    ++standing.RefreshCount;
    ArenaOpponents::Draw(standing);
    answer.PVPMatchInfo = MatchInfo(standing);
}

HANDLE(CWebREQ_PVPAchieve) {
    // Each tier reached for the first time gives its first reward once; delivered rewards are noted, so that the
    // next opening finds nothing owed. Tiers count down from the top and every player starts at the foot, so each
    // tier from the foot up to the best reached has been reached, also one passed on the way while no opening
    // asked for its reward.
    auto& standing = Standing(account);
    for (const auto tier : PvpTables::Instance().GetPvpTemplets()) {
        if (tier->ID < standing.Ranking.MaxTier || tier->FirstRewardID == 0) continue;
        if (std::ranges::find(standing.FirstRewardsGiven, tier->ID) != standing.FirstRewardsGiven.end()) continue;
        standing.FirstRewardsGiven.push_back(tier->ID);
        account.GrantReward(tier->FirstRewardID);
        answer.FirstRewardList.push_back(
            {.Tier = tier->ID, .RewardList = TierFirstReward(account.TakeGains(REWARD_TYPE::RT_FIRST))});
    }
    if (!answer.FirstRewardList.empty()) answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_PVPStart) {
    RefuseDuringSettlement(SYSTEM_LOG::SL_PVP_INIT_TIME);
    auto& standing = Standing(account);
    ArenaBattle battle;
    if (request.Revenge == 1) {
        // A revenge is owed for a defence that the player lost and has not yet avenged.
        // It names the battle log, which must be a defence of this player that was lost and not yet avenged.
        const auto log = std::ranges::find_if(standing.Logs, [&](const WSPVPLogData& entry) {
            return entry.MatchUID == request.DefenderUserUID && entry.DefenderUID == std::to_string(account.UID) &&
                   entry.BattleResultType == PVP_BATTLE_RESULT_TYPE::WIN && entry.Revenge == 0;
        });
        Require(log != standing.Logs.end(), "no revenge is owed for that battle", SYSTEM_LOG::SL_PVP_START_11);
        battle.RevengeLog = ReadUID(log->MatchUID);
        battle.DefenderUID = log->AttackerUID;
    } else {
        const int place = ::ParseInt(request.MatchNum).value_or(-1);
        Require(place >= 0 && place < std::ssize(standing.Opponents), "no opponent stands at that place",
                SYSTEM_LOG::SL_PVP_START_11);
        Require(standing.Opponents[size_t(place)].UserUID == request.DefenderUserUID, "that player is not in the list",
                SYSTEM_LOG::SL_PVP_START_11);
    }
    if (battle.DefenderUID.empty()) battle.DefenderUID = request.DefenderUserUID;
    const ArenaRival* rival =
        Require(ArenaOpponents::Find(battle.DefenderUID), "there is no such player", SYSTEM_LOG::SL_PVP_START_11);
    battle.AttackerPower = AttackerPowerOf(account, request.Deck);
    battle.DefenderPower = ArenaOpponents::PowerOf(*rival);
    battle.Seed = Random::Rules().Range(0, 1 << 30);
    answer.TicketData = account.Pay(TICKET_TYPE::TICKET_PVP, 1);
    standing.Battle = battle;

    // The opponent's team, as the battle needs it.
    const size_t index = size_t(ReadUID(battle.DefenderUID) - ArenaRivalUIDBase - 1);
    for (size_t slot = 0; slot < rival->Heroes.size(); ++slot) {
        WSCharacterData hero;
        if (rival->Heroes[slot] != 0) {
            hero.CharUID = (ArenaRivalUIDBase + int64_t(index) + 1) * 10 + int64_t(slot);
            hero.CharID = rival->Heroes[slot];
            hero.Exp = ArenaOpponents::ExpForLevel(rival->Level);
            hero.TransStar = uint8_t(rival->Stars);
            hero.First = hero.Second = hero.Ultimate = hero.ChainPassive = 1;
            hero.CreateTime = ServerClock::NowText();
        }
        answer.CharList.push_back(hero);
    }
}

HANDLE(CWebREQ_PVPFinish) {
    auto& standing = Standing(account);
    Require(standing.Battle && standing.Battle->ArenaID == 0, "no arena battle is being fought",
            SYSTEM_LOG::SL_PVP_FINISH_1);
    const ArenaBattle battle = *standing.Battle;
    standing.Battle.reset();

    const PVP_BATTLE_RESULT_TYPE result = Outcome(battle);
    const bool won = result == PVP_BATTLE_RESULT_TYPE::WIN;
    WSPVPRankingData& ranking = standing.Ranking;
    const auto tier = PvpTables::Instance().GetPvpTemplet(ranking.Tier);
    const auto place = std::ranges::find(standing.Opponents, battle.DefenderUID, &WSMatchData::UserUID);
    const size_t slot = place == standing.Opponents.end() ? 0 : size_t(place - standing.Opponents.begin());
    int points = won ? 20 : -10;
    int rewardID = 0;
    if (tier && won) {
        if (slot < tier->VictoryPointParseList.size()) points = tier->VictoryPointParseList[slot];
        if (slot < tier->VictoryRewardIDParseList.size()) rewardID = tier->VictoryRewardIDParseList[slot];
    }
    if (battle.RevengeLog != 0) {
        for (WSPVPLogData& log : standing.Logs)
            if (ReadUID(log.MatchUID) == battle.RevengeLog) log.Revenge = 1;
    }

    ranking.TierPoint = std::max(0, ranking.TierPoint + points);
    answer.MyGetPoint = ranking.TierPoint == 0 && points < 0 ? 0 : points;
    (won ? ranking.Win : ranking.Lose) += 1;
    ranking.WinStreak = won ? ranking.WinStreak + 1 : 0;
    ranking.Tier = ArenaOpponents::TierOf(ranking.TierPoint);
    if (ranking.MaxTier == 0 || ranking.Tier < ranking.MaxTier) ranking.MaxTier = ranking.Tier;
    if (rewardID != 0) account.GrantReward(rewardID);
    if (won) account.Grant(ASSET_TYPE::AT_PVP, 10 + ranking.WinStreak);
    CountPlay(account, true);

    WSPVPLogData log;
    log.MatchUID = std::to_string(++standing.LastLogUID);
    log.Date = ServerClock::NowText();
    log.BattleResultType = result;
    log.AttackerUID = std::to_string(account.UID);
    log.DefenderUID = battle.DefenderUID;
    log.MatchType = battle.RevengeLog != 0 ? PVP_MATCH_TYPE::PMT_REVENGE : PVP_MATCH_TYPE::PMT_NORMAL;
    log.MatchTarget = RivalTarget(battle.DefenderUID);
    log.MatchTarget->MatchType = uint8_t(log.MatchType);
    log.AttackerPoint = answer.MyGetPoint;
    log.AttackerBattlePower = battle.AttackerPower;
    log.DefenderBattlePower = battle.DefenderPower;
    standing.Logs.push_back(log);

    answer.PVPRanking = ranking;
    answer.PVPMatchInfo = MatchInfo(standing);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_PVPStartArena) {
    RefuseDuringSettlement(SYSTEM_LOG::SL_PVP_INIT_TIME);
    const auto arena = Require(PvpTables::Instance().GetPVPArenaTemplet(int(request.ArenaID)), "there is no such arena",
                               SYSTEM_LOG::SL_PVP_START_ARENA_1);
    Require(ClearedDungeon(account, arena->ClearDungeonID), "that arena is not open yet",
            SYSTEM_LOG::SL_PVP_START_ARENA_1);
    auto& standing = Standing(account);
    Require(!PlayedArenaToday(account, arena->ID), "that arena has been played today",
            SYSTEM_LOG::SL_PVP_START_ARENA_2);
    const auto member = PvpTables::Instance().GetPVPArenaMemberTemplet(arena->PVPArenaMemberID);
    ArenaBattle battle;
    battle.ArenaID = arena->ID;
    battle.AttackerPower = AttackerPowerOf(account, request.Deck);
    battle.DefenderPower = member ? member->BattlePower : 0;
    battle.Seed = Random::Rules().Range(0, 1 << 30);
    answer.TicketData = account.Pay(TICKET_TYPE::TICKET_PVP, 1);
    standing.Battle = battle;
}

HANDLE(CWebREQ_PVPFinishArena) {
    auto& standing = Standing(account);
    Require(standing.Battle && standing.Battle->ArenaID != 0, "no arena battle is being fought",
            SYSTEM_LOG::SL_PVP_FINISH_1);
    const ArenaBattle battle = *standing.Battle;
    standing.Battle.reset();
    const auto arena = Require(PvpTables::Instance().GetPVPArenaTemplet(battle.ArenaID), "there is no such arena");
    CountPlay(account, false);
    if (Outcome(battle) != PVP_BATTLE_RESULT_TYPE::WIN) return;
    EnsureEntry(standing.Arenas, &WSPVPArenaData::ArenaID, arena->ID);
    account.Get<ArenaDayRecord>().Played.push_back(arena->ID);
    account.GrantReward(arena->RewardID);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_PVPSkipArena) {
    // A sweep pays an arena's reward without its battle: only for an arena that is open, that the player has beaten
    // before and not played today, once each, a ticket each.
    RefuseDuringSettlement(SYSTEM_LOG::SL_PVP_INIT_TIME);
    auto& standing = Standing(account);
    Require(!request.ArenaIDList.empty(), "nothing to sweep", SYSTEM_LOG::SL_PVP_START_ARENA_1);
    std::vector<int> swept;
    for (const int id : request.ArenaIDList) {
        const auto arena = Require(PvpTables::Instance().GetPVPArenaTemplet(id), "there is no such arena",
                                   SYSTEM_LOG::SL_PVP_START_ARENA_1);
        Require(ClearedDungeon(account, arena->ClearDungeonID), "that arena is not open yet",
                SYSTEM_LOG::SL_PVP_START_ARENA_1);
        Require(FindEntry(standing.Arenas, &WSPVPArenaData::ArenaID, id), "that arena has never been beaten",
                SYSTEM_LOG::SL_PVP_START_ARENA_1);
        Require(!PlayedArenaToday(account, id) && std::ranges::find(swept, id) == swept.end(),
                "that arena has been played today", SYSTEM_LOG::SL_PVP_START_ARENA_2);
        swept.push_back(id);
    }
    answer.TicketData = account.Pay(TICKET_TYPE::TICKET_PVP, int(swept.size()));
    for (const int id : swept) {
        account.Get<ArenaDayRecord>().Played.push_back(id);
        account.GrantReward(PvpTables::Instance().GetPVPArenaTemplet(id)->RewardID);
        CountPlay(account, false);
    }
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_PVPRankingList) {
    auto& standing = Standing(account);
    std::vector<WSPVPRankingListData> list;
    for (size_t i = 0; i < ArenaOpponents::Cast().size(); ++i) {
        const ArenaRival& rival = ArenaOpponents::Cast()[i];
        const WSMatchData team = RivalTarget(ArenaOpponents::UIDOf(i));
        list.push_back({.UserUID = ArenaOpponents::UIDOf(i),
                        .TierPoint = rival.TierPoint,
                        .Tier = ArenaOpponents::TierOf(rival.TierPoint),
                        .HeroName = CExtension::EncodeBase64(rival.Name),
                        .BattlePower = ArenaOpponents::PowerOf(rival),
                        .FavoriteCharID = rival.Heroes[0],
                        .CharList = team.CharList,
                        .ExCharInfo = team.ExCharInfo});
    }
    // Nobody else plays in the leagues of the local server, so their ranking is the player's alone.
    if (request.RankingType != 0) {
        answer.RankingList = {};
        return;
    }
    list.push_back({.UserUID = std::to_string(account.UID),
                    .Win = standing.Ranking.Win,
                    .Lose = standing.Ranking.Lose,
                    .TierPoint = standing.Ranking.TierPoint,
                    .Tier = standing.Ranking.Tier,
                    .HeroName = account.Info().HeroName});
    std::ranges::stable_sort(list, std::greater{}, &WSPVPRankingListData::TierPoint);
    for (size_t i = 0; i < list.size(); ++i) list[i].Rank = int(i) + 1;
    answer.RankingList = std::move(list);
}

HANDLE(CWebREQ_PVPLeagueHonor) {
    // The leagues that have ended, each with the server's rivals who led it.
    static constexpr std::array<std::array<size_t, 3>, 2> Leaders = {{{4, 7, 2}, {7, 4, 5}}};
    size_t round = 0;
    for (const auto& league : PvpTables::Instance().GetPVPLeagueScheduleTemplets()) {
        if (league->EndDateTime > ServerClock::Now() || round >= Leaders.size()) continue;
        int rank = 0;
        for (const size_t rival : Leaders[round]) {
            const ArenaRival& leader = ArenaOpponents::Cast()[rival];
            answer.HonorList.push_back({.LeagueID = league->ID,
                                        .Rank = ++rank,
                                        .UserUID = ArenaOpponents::UIDOf(rival),
                                        .HeroName = CExtension::EncodeBase64(leader.Name),
                                        .Point = leader.TierPoint * 3 / rank,
                                        .FavoriteCharID = leader.Heroes[0]});
        }
        ++round;
    }
}

HANDLE(CWebREQ_PVPSeasonReward) {
    // The reward of the tier that the last season ended in, once.
    auto& ranking = Standing(account).Ranking;
    Require(ranking.PrevTier != 0 && ranking.PrevReward != PVP_REWARD_TYPE::PVP_REWARD_RECEIVE,
            "no season reward is owed", SYSTEM_LOG::SL_PVP_FINISH_1);
    const auto tier = Require(PvpTables::Instance().GetPvpTemplet(ranking.PrevTier), "there is no such tier",
                              SYSTEM_LOG::SL_PVP_FINISH_1);
    ranking.PrevReward = PVP_REWARD_TYPE::PVP_REWARD_RECEIVE;
    if (tier->SeasonRewardID != 0) account.GrantReward(tier->SeasonRewardID);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_PVPLeagueReward) {
    // The reward of the tier that the player's final rank fell in, once the league is over and only once. The rank is
    // the server's own, whatever the client believes.
    const auto league = Require(PvpTables::Instance().GetPVPLeagueScheduleTemplet(request.LeagueID),
                                "there is no such league", SYSTEM_LOG::SL_PVP_FINISH_1);
    Require(ServerClock::Now() >= league->EndDateTime, "the league is still being played", SYSTEM_LOG::SL_PVP_FINISH_1);
    WSPVPLeagueData* standing =
        FindEntry(account.Get<ArenaLeagueRecord>().Leagues, &WSPVPLeagueData::LeagueID, league->ID);
    Require(standing && standing->Rank > 0, "the player has no place in that league", SYSTEM_LOG::SL_PVP_FINISH_1);
    Require(standing->Reward == 0, "that league's reward has been paid", SYSTEM_LOG::SL_PVP_FINISH_1);
    standing->Reward = 1;
    if (const auto tier = LeagueTierOf(league->ID, standing->Rank); tier && tier->LeagueRewardID != 0)
        account.GrantReward(tier->LeagueRewardID);
    answer.RewardList = account.RewardList();
}

// An arena day: the list of rivals, a stored defence team, two computer's arenas beaten before (to sweep), an attack
// won, two attacks on the player (one lost and owed a revenge, one lost and avenged already), and two battles fought
// this week, one short of the first weekly play reward.
const AccountState s_ArenaDay("pvp-arena", "road", [](Account& account) {
    account.Get<ArenaWeekRecord>().Plays = 2;
    auto& standing = Standing(account);
    standing.Ranking.TierPoint = 120;
    standing.Ranking.Tier = ArenaOpponents::TierOf(standing.Ranking.TierPoint);
    standing.Ranking.MaxTier = standing.Ranking.Tier;
    standing.Ranking.Win = 3;
    standing.Ranking.Lose = 1;
    standing.Ranking.DefLose = 2;
    standing.Arenas = {{.ArenaID = 8200201}, {.ArenaID = 8200202}};
    const std::string me = std::to_string(account.UID);
    const auto addLog = [&](size_t rival, bool attack, PVP_BATTLE_RESULT_TYPE result, int points, bool avenged,
                            int hoursAgo) {
        WSPVPLogData log;
        log.MatchUID = std::to_string(++standing.LastLogUID);
        log.Date = (ServerClock::Now() - TimeSpan::FromHours(hoursAgo)).ToString();
        log.BattleResultType = result;
        log.AttackerUID = attack ? me : ArenaOpponents::UIDOf(rival);
        log.DefenderUID = attack ? ArenaOpponents::UIDOf(rival) : me;
        log.MatchType = PVP_MATCH_TYPE::PMT_NORMAL;
        log.MatchTarget = RivalTarget(ArenaOpponents::UIDOf(rival));
        (attack ? log.AttackerPoint : log.DefenderPoint) = points;
        log.AttackerBattlePower = ArenaOpponents::PowerOf(ArenaOpponents::Cast()[rival]);
        log.DefenderBattlePower = log.AttackerBattlePower;
        log.MatchTarget->AttackerBattlePower = log.AttackerBattlePower;
        log.Revenge = avenged ? 1 : 0;
        standing.Logs.push_back(log);
    };
    addLog(6, true, PVP_BATTLE_RESULT_TYPE::WIN, 20, false, 5);
    addLog(4, false, PVP_BATTLE_RESULT_TYPE::WIN, -8, true, 3);
    addLog(2, false, PVP_BATTLE_RESULT_TYPE::WIN, -10, false, 1);
});

// Five battles fought this week: the first two weekly play rewards are both waiting.
const AccountState s_ArenaWeekPlays("pvp-arena-week", "pvp-arena",
                                    [](Account& account) { account.Get<ArenaWeekRecord>().Plays = 5; });

// The day after a season that ended in silver: its reward is owed, and the new season starts from bronze.
const AccountState s_ArenaSeasonOver("pvp-arena-season", "pvp-arena", [](Account& account) {
    auto& ranking = Standing(account).Ranking;
    ranking.PrevTier = 3;
    ranking.PrevReward = PVP_REWARD_TYPE::PVP_REWARD_ABLE;
});

// A player who has just climbed into silver, whose first reward is still owed.
const AccountState s_ArenaClimb("pvp-arena-climb", "pvp-arena", [](Account& account) {
    auto& ranking = Standing(account).Ranking;
    ranking.TierPoint = 240;
    ranking.Tier = ArenaOpponents::TierOf(ranking.TierPoint);
    ranking.MaxTier = ranking.Tier;
});

// A player who climbed from bronze through silver into gold while no opening of the arena asked for a first reward:
// both are owed.
const AccountState s_ArenaGold("pvp-arena-gold", "pvp-arena", [](Account& account) {
    auto& ranking = Standing(account).Ranking;
    ranking.TierPoint = 640;
    ranking.Tier = ArenaOpponents::TierOf(ranking.TierPoint);
    ranking.MaxTier = ranking.Tier;
});

// A player who has only just reached silver: a lost battle takes them back to bronze.
const AccountState s_ArenaEdge("pvp-arena-edge", "pvp-arena", [](Account& account) {
    auto& ranking = Standing(account).Ranking;
    ranking.TierPoint = 205;
    ranking.Tier = ArenaOpponents::TierOf(ranking.TierPoint);
    ranking.MaxTier = ranking.Tier;
    Standing(account).FirstRewardsGiven.push_back(ranking.Tier);  // silver's first reward came with the climb
});

// A player in the arena with ten crystals left, too few for any of the arena's ticket offers.
const AccountState s_ArenaBroke("pvp-arena-broke", "pvp-arena", [](Account& account) {
    const int64_t crystals =
        account.Asset(ASSET_TYPE::AT_CRYSTAL).Quantity + account.Asset(ASSET_TYPE::AT_CRYSTAL_FREE).Quantity;
    account.Pay(ASSET_TYPE::AT_CRYSTAL, std::max<int64_t>(crystals - 10, 0));
});

// The arena's last league ended with the player first, its reward not yet taken; the league before was paid.
const AccountState s_ArenaLeagueOver("pvp-arena-league", "pvp-arena", [](Account& account) {
    account.Get<ArenaLeagueRecord>().Leagues = {{.LeagueID = 8200301, .Point = 900, .Rank = 40, .Reward = 1},
                                                {.LeagueID = 8200302, .Point = 1450, .Rank = 1, .Reward = 0}};
});
