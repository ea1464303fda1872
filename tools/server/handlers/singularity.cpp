// The singularity. A season runs for a number of days from its weekday, a boss a day from its rotation, then pays
// for some days more; the seasons of the table take turns week by week. Each day allows a few entries, each entry
// earns one step of the season's daily reward, the best score reaches the grades, and the sum of the runs ranks the
// player on this server, beside simulated players. The runs are the server's own: it counts the entries, checks the
// team, bounds the damage, keeps the records and the last run, which is all that a kept team can be made from.

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "engine/io/crypto.h"
#include "player/messages/singularity_messages.h"
#include "server/battle_bounds.h"
#include "server/handler.h"
#include "server/handlers/singularity_reports.h"
#include "server/items.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>

namespace {

/// A kept run records every place of its team, an empty one as an entry without a hero.
std::vector<std::optional<WSDungeonClearDeckCharAndItemData>> RecordedPlaces(
    std::vector<WSDungeonClearDeckCharAndItemData> team) {
    return {std::make_move_iterator(team.begin()), std::make_move_iterator(team.end())};
}

using CT = ChallengeTables;

constexpr size_t SingularityTeamSize = 5;

/// Rankers whose teams others may look at.
constexpr int SingularityShownDeckRanks = 100;

/// Simulated rankers, enough for a list longer than its shown teams; their user ids begin above every account's.
constexpr int SingularitySimulated = 104;
constexpr int64_t SingularitySimulatedUIDBase = 8900000000;

/// A day of the calendar, from which the weeks of the seasons are counted: a Monday.
const DateTime SeasonEpoch = DateTime(2024, 1, 1);

struct SingularityRecord {
    int SeasonID = 0;
    DateTime SeasonStart = DateTime::Min();
    int BestScore = 0;
    int TotalScore = 0;
    int RewardedGrade = -1;  ///< The highest grade rank whose reward has been paid this season.
    DateTime LastPlayTime = DateTime::Min();
    DateTime RankingRewardTime = DateTime::Min();
    int RunningBossID = 0;  ///< The dungeon group row of the run under way; 0 for none.
    std::vector<int64_t> RunningTeam;
    int LastRunBossGroupID = 0;
    int LastRunDamage = 0;
    std::vector<int64_t> LastRunTeam;
    std::vector<WSSingularitySaveDeckData> SavedDecks;  ///< One for each boss group.
    std::vector<WSSingularityRecordData> Records;
    int NextRecordID = 1;
    REFLECT(SingularityRecord, SeasonID, SeasonStart, BestScore, TotalScore, RewardedGrade, LastPlayTime,
            RankingRewardTime, RunningBossID, RunningTeam, LastRunBossGroupID, LastRunDamage, LastRunTeam, SavedDecks,
            Records, NextRecordID)
};

struct SingularityDayRecord {
    static constexpr Period Lasts = Period::Day;
    int Entries = 0;
    int DailyRewards = 0;
    REFLECT(SingularityDayRecord, Entries, DailyRewards)
};

struct SingularityRankEntry {
    int SeasonID = 0;
    int64_t UserUID = 0;
    int Score = 0;
    std::string HeroName;  ///< Base64; a simulated player's. An account's own is read when the list is made.
    int Exp = 0;
    int FavoriteCharID = 0;
    int FrameID = 0;
    std::optional<WSSingularityRecordData> Deck;
    REFLECT(SingularityRankEntry, SeasonID, UserUID, Score, HeroName, Exp, FavoriteCharID, FrameID, Deck)
};

/// Of no account: every season's ranking.
struct SingularityRankingRecord {
    std::vector<SingularityRankEntry> Entries;
    std::vector<int> SimulatedSeasons;
    REFLECT(SingularityRankingRecord, Entries, SimulatedSeasons)
};

// --- The calendar

struct SingularityDay {
    Row<CSingularityTemplet> Season;
    DateTime Start;
    int DayIndex = 0;                           ///< From 1; beyond the days of battle while the season pays.
    Row<CSingularityDungeonGroupTemplet> Boss;  ///< Today's, or the last day's once the battles are over.

    bool InBattle() const { return Season && DayIndex <= Season->SingularityPeriodDate; }
    bool InSeason() const {
        return Season && DayIndex <= Season->SingularityPeriodDate + Season->SingularityRewardDate;
    }
};

SingularityDay SingularityToday() {
    SingularityDay day;
    const auto seasons = CT::Instance().GetSingularityTemplets();
    if (seasons.empty()) return day;
    const DateTime today = ServerClock::Now().Date();
    const int week = std::max((today - SeasonEpoch).Days(), 0) / 7;
    day.Season = seasons[size_t(week) % seasons.size()];
    const DAY_OF_WEEK first = day.Season->SingularityStartDOW;
    const bool named = first >= DAY_OF_WEEK::DOW_SUN && first <= DAY_OF_WEEK::DOW_SAT;
    const int weekday = named ? int(first) - int(DAY_OF_WEEK::DOW_SUN) : 0;
    const int daysRun = (int(today.DayOfWeek()) - weekday + 7) % 7;
    day.Start = today.AddDays(-daysRun);
    day.DayIndex = daysRun + 1;
    const int bossDay = std::min(day.DayIndex, std::max(day.Season->SingularityPeriodDate, 1));
    day.Boss = CT::Instance().GetSingularityDungeonGroupTemplet(day.Season->SingularityDungeonGroupID, bossDay);
    return day;
}

/// The player's record, brought into the running season.
SingularityRecord& SingularityOf(Account& account, const SingularityDay& day) {
    SingularityRecord& record = account.Get<SingularityRecord>();
    if (!day.Season || (record.SeasonID == day.Season->ID && record.SeasonStart == day.Start)) return record;
    record.SeasonID = day.Season->ID;
    record.SeasonStart = day.Start;
    record.BestScore = 0;
    record.TotalScore = 0;
    record.RewardedGrade = -1;
    record.RunningBossID = 0;
    record.RunningTeam.clear();
    record.LastRunBossGroupID = 0;
    record.LastRunTeam.clear();
    return record;
}

// --- Teams

std::vector<int64_t> SingularityTeam(Account& account, const std::vector<std::string>& list) {
    Require(list.size() <= SingularityTeamSize, "a team has at most five places");
    std::vector<int64_t> uids;
    std::set<int64_t> seen;
    for (const std::string& text : list) {
        const int64_t uid = text.empty() ? 0 : ReadUID(text);
        if (uid != 0) {
            Require(account.FindCharacter(uid), "the team holds a character of another player");
            Require(seen.insert(uid).second, "a character stands twice in the team");
        }
        uids.push_back(uid);
    }
    Require(!seen.empty(), "the team has no member");
    return uids;
}

/// No run deals more than the top of the season's grade table.
int SingularityMostDamage(const CSingularityTemplet& season) {
    int most = 0;
    for (const auto grade : CT::Instance().GetSingularityGradeTempletList(season.ID))
        most = std::max({most, grade->MaxDamage, grade->MaxHP, grade->MinDamage});
    return most;
}

int SingularityRecordLimit() {
    const int limit =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SINGULARITY_BATTLE_REPORT_SAVE_COUNT);
    return limit > 0 ? limit : 10;
}

// --- The ranking

constexpr const char* SingularityNames[] = {"Aurel", "Bryn",   "Cassia", "Doran", "Elowen", "Faro",
                                            "Greer", "Hollis", "Ines",   "Jaro",  "Kaela",  "Lorcan"};

/// Every other simulated ranker keeps the team of a recorded run against today's boss.
std::optional<WSSingularityRecordData> SimulatedSingularityDeck(int index, int score, int bossID) {
    if (index % 2 == 1) return std::nullopt;
    const auto characters = CharacterTables::Instance().GetPlayerableCharacters();
    WSSingularityRecordData record{.RecordID = std::to_string(index + 1),
                                   .UserUID = std::to_string(SingularitySimulatedUIDBase + index),
                                   .BossID = bossID,
                                   .Turn = 20 + index % 9,
                                   .Score = score,
                                   .CreateTime = ServerClock::NowText()};
    for (size_t slot = 0; slot < 4 && !characters.empty(); ++slot) {
        const auto& character = characters[(size_t(index) + slot) % characters.size()];
        record.DeckData.push_back(WSDungeonClearDeckCharAndItemData{
            .CharData = WSCharacterData{.CharUID = SingularitySimulatedUIDBase + index * 10 + int64_t(slot),
                                        .CharID = character->ID,
                                        .Exp = 20000,
                                        .Evolution = 1,
                                        .First = 1,
                                        .Second = 1,
                                        .Ultimate = 1,
                                        .ChainPassive = 1}});
    }
    return record;
}

void EnsureSingularitySimulated(SingularityRankingRecord& ranking, const SingularityDay& day) {
    if (!day.Season || !AddOnce(ranking.SimulatedSeasons, day.Season->ID)) return;
    const int bossID = day.Boss ? day.Boss->ID : 0;
    for (int i = 0; i < SingularitySimulated; ++i) {
        const int score = 3000 * (SingularitySimulated - i) + 500;
        const std::string name = fmt::format("{}{}", SingularityNames[size_t(i) % std::size(SingularityNames)], i + 1);
        ranking.Entries.push_back({.SeasonID = day.Season->ID,
                                   .UserUID = SingularitySimulatedUIDBase + i,
                                   .Score = score,
                                   .HeroName = Crypto::ToBase64(name),
                                   .Exp = 6000 + 250 * i,
                                   .FavoriteCharID = 2000001 + i % 9,
                                   .Deck = SimulatedSingularityDeck(i, score, bossID)});
    }
}

struct SingularityRanked {
    const SingularityRankEntry* Entry = nullptr;
    int Rank = 0;
};

std::vector<SingularityRanked> SingularityRanking(Account& account, const SingularityDay& day) {
    SingularityRankingRecord& ranking = account.All.Common<SingularityRankingRecord>();
    EnsureSingularitySimulated(ranking, day);
    std::vector<const SingularityRankEntry*> entries;
    for (const SingularityRankEntry& entry : ranking.Entries)
        if (day.Season && entry.SeasonID == day.Season->ID && entry.Score > 0) entries.push_back(&entry);
    std::ranges::stable_sort(entries, std::greater{}, &SingularityRankEntry::Score);
    std::vector<SingularityRanked> ranked;
    for (size_t i = 0; i < entries.size(); ++i) ranked.push_back({entries[i], int(i) + 1});
    return ranked;
}

int SingularityRankOf(const std::vector<SingularityRanked>& ranking, int64_t uid) {
    const auto found =
        std::ranges::find_if(ranking, [uid](const SingularityRanked& r) { return r.Entry->UserUID == uid; });
    return found == ranking.end() ? 0 : found->Rank;
}

/// Keeps the player's total in the ranking, with the team of the run that raised it.
void RankSingularityRun(Account& account, const SingularityRecord& record, const WSSingularityRecordData& run) {
    auto& entries = account.All.Common<SingularityRankingRecord>().Entries;
    SingularityRankEntry* entry = nullptr;
    for (SingularityRankEntry& e : entries)
        if (e.SeasonID == record.SeasonID && e.UserUID == account.UID) entry = &e;
    if (!entry) {
        entry = &entries.emplace_back();
        entry->SeasonID = record.SeasonID;
        entry->UserUID = account.UID;
    }
    entry->Score = record.TotalScore;
    if (run.Score >= record.BestScore) entry->Deck = run;
}

WSSingularityRankingUserData SingularityUserOf(Account& account, const SingularityRanked& ranked) {
    const SingularityRankEntry& entry = *ranked.Entry;
    WSSingularityRankingUserData user{.HeroName = entry.HeroName,
                                      .Exp = entry.Exp,
                                      .FrameID = entry.FrameID,
                                      .FavoriteCharID = entry.FavoriteCharID,
                                      .Ranking = ranked.Rank,
                                      .Score = entry.Score,
                                      .UserUID = entry.UserUID};
    if (entry.UserUID < SingularitySimulatedUIDBase) {
        const WSUserInfo& info = account.All.Of(entry.UserUID).Info();
        user.HeroName = info.HeroName;
        user.Exp = info.Exp;
        user.FrameID = info.FrameID;
        user.FavoriteCharID = info.FavoriteCharID;
    }
    return user;
}

WSSingularityUserData SingularityStateOf(Account& account, const SingularityRecord& record, const SingularityDay& day) {
    return {.UserUID = std::to_string(account.UID),
            .BossID = day.Boss ? day.Boss->ID : 0,
            .BestScore = record.BestScore,
            .TotalScore = record.TotalScore,
            .DailyPlayCount = uint8_t(account.Get<SingularityDayRecord>().Entries),
            .UpdateTime = record.LastPlayTime.ToString()};
}

}  // namespace

bool SingularityHoldsRecord(Account& account, int64_t userUID, int bossGroupID) {
    const SingularityDay day = SingularityToday();
    if (!day.Season) return false;
    const auto ranking = SingularityRanking(account, day);
    return std::ranges::any_of(ranking, [&](const SingularityRanked& ranked) {
        const auto& deck = ranked.Entry->Deck;
        const auto group = deck ? CT::Instance().GetSingularityDungeonGroupTemplet(deck->BossID) : nullptr;
        return ranked.Entry->UserUID == userUID && group && group->SingularBossGroupID == bossGroupID;
    });
}

// --- The season

HANDLE(CWebREQ_SingularityInfo) {
    const SingularityDay day = SingularityToday();
    if (!day.InSeason()) {
        // Between seasons the client shows the singularity closed.
        answer.SingularitySeasonInfo = WSSingularitySeasonData{.SingularityID = 0, .ResetComplete = true};
        answer.SingularityUserInfo.emplace();
        answer.SingularityRankingRewardInfo.emplace();
        return;
    }
    SingularityRecord& record = SingularityOf(account, day);
    answer.SingularitySeasonInfo = {day.Season->ID, true, day.Start.ToString()};
    answer.SingularityUserInfo = SingularityStateOf(account, record, day);
    answer.SingularityRecordInfo = record.Records;
    answer.SingularityRankingRewardInfo = {0, record.RankingRewardTime.ToString()};
    answer.SingularitySaveDeckInfo = record.SavedDecks;
    answer.SingularityBossID = day.Boss ? day.Boss->ID : 0;
    answer.DailyRewardCount = uint8_t(account.Get<SingularityDayRecord>().DailyRewards);
    const auto ranking = SingularityRanking(account, day);
    answer.MyRanking = SingularityRankOf(ranking, account.UID);
    answer.RankingUserCount = int(ranking.size());
}

HANDLE(CWebREQ_SingularityRankingList) {
    const SingularityDay day = SingularityToday();
    Require(day.InSeason(), "no singularity season is running");
    const SingularityRecord& record = SingularityOf(account, day);
    const auto ranking = SingularityRanking(account, day);
    for (const SingularityRanked& ranked : ranking) answer.RankingList.push_back(SingularityUserOf(account, ranked));
    answer.MyRanking = SingularityRankOf(ranking, account.UID);
    answer.RankingUserCount = int(ranking.size());
    answer.MyScore = record.TotalScore;
}

HANDLE(CWebREQ_SingularityGetUserDeck) {
    const SingularityDay day = SingularityToday();
    const auto ranking = SingularityRanking(account, day);
    const auto found = std::ranges::find_if(
        ranking, [&](const SingularityRanked& r) { return r.Entry->UserUID == request.SelectedUserUID; });
    Require(found != ranking.end(), "the player holds no rank this season");
    Require(found->Rank <= SingularityShownDeckRanks, "only the first hundred show their teams");
    answer.UserDeck = found->Entry->Deck;
}

// --- Rewards

// One step of the season's list for each entry of the day, a step a request.
HANDLE(CWebREQ_SingularityRewardDaily) {
    const SingularityDay day = SingularityToday();
    Require(day.InBattle(), "the daily reward comes only while the bosses are fought");
    SingularityOf(account, day);
    SingularityDayRecord& today = account.Get<SingularityDayRecord>();
    const auto& steps = day.Season->SingularityDailyRewardIDList;
    Require(today.DailyRewards < int(steps.size()), "every step of the daily reward has been taken",
            LocalCode::NotEnough);
    Require(today.DailyRewards < today.Entries, "no entry of today waits for its reward", LocalCode::NotEnough);
    account.GrantReward(steps.at(size_t(today.DailyRewards)));
    ++today.DailyRewards;
    answer.RewardList = account.RewardList();
}

// Once after a day with a play: the band of the player's rank.
HANDLE(CWebREQ_SingularityRewardRanking) {
    const SingularityDay day = SingularityToday();
    Require(day.InSeason(), "no singularity season is running");
    SingularityRecord& record = SingularityOf(account, day);
    const DateTime now = ServerClock::Now();
    Require(record.LastPlayTime != DateTime::Min() && record.LastPlayTime.Date() < now.Date(),
            "the ranking reward comes the day after a play");
    Require(record.RankingRewardTime < record.LastPlayTime, "the ranking reward of that play has been paid");
    const auto ranking = SingularityRanking(account, day);
    const int rank = Require(SingularityRankOf(ranking, account.UID), "the player is not ranked");
    const float rate = float(rank) / float(ranking.size());
    const auto band = Require(CT::Instance().GetSingularityRankingTemplet(day.Season->ID, rank, rate),
                              "no reward band holds the rank");
    record.RankingRewardTime = now;
    account.GrantReward(band->RewardID);
    answer.Ranking = rank;
    answer.RewardList = account.RewardList();
}

// --- The runs

HANDLE(CWebREQ_SingularityStart) {
    const SingularityDay day = SingularityToday();
    Require(day.InBattle() && day.Boss, "no singularity boss is fought now");
    SingularityRecord& record = SingularityOf(account, day);
    SingularityDayRecord& today = account.Get<SingularityDayRecord>();
    Require(today.Entries < day.Season->SingularityDailyEntryCount, "today's entries are used up",
            LocalCode::NotEnough);
    record.RunningTeam = SingularityTeam(account, request.Deck.CharList);
    record.RunningBossID = day.Boss->ID;
    ++today.Entries;
}

HANDLE(CWebREQ_SingularityFinish) {
    const SingularityDay day = SingularityToday();
    SingularityRecord& record = SingularityOf(account, day);
    Require(record.RunningBossID != 0 && day.Boss && record.RunningBossID == day.Boss->ID, "no run is under way");
    Require(request.TotalDamage >= 0 && request.TotalDamage <= SingularityMostDamage(*day.Season),
            "no run deals that much damage to this boss");
    Require(request.ClearTurn >= 0, "a run takes no negative turns");
    BattleBounds::RequireSameTeam(record.RunningTeam, request.Deck.CharList, LocalCode::Invalid);
    BattleBounds::Team members = record.RunningTeam;
    std::erase(members, 0);
    BattleBounds::RequireDamageWithin(
        request.TotalDamage,
        BattleBounds::MostDamage(
            account, members,
            BattleBounds::TurnsReported(request.ClearTurn, BattleBounds::StageTurnLimit(day.Boss->DungeonID)),
            SingularityMostDamage(*day.Season)),
        LocalCode::Invalid);
    const std::vector<int64_t> team = std::exchange(record.RunningTeam, {});
    record.RunningBossID = 0;
    ++account.Get<SingularityWeekRecord>().Clears;

    const int score = request.TotalDamage;
    const bool best = score > record.BestScore;
    if (best) record.BestScore = score;
    record.TotalScore += score;
    record.LastPlayTime = ServerClock::Now();
    record.LastRunBossGroupID = day.Boss->SingularBossGroupID;
    record.LastRunDamage = score;
    record.LastRunTeam = team;

    WSSingularityRecordData run{.RecordID = std::to_string(record.NextRecordID++),
                                .UserUID = std::to_string(account.UID),
                                .BossID = day.Boss->ID,
                                .Turn = request.ClearTurn,
                                .Score = score,
                                .CreateTime = ServerClock::NowText(),
                                .DeckData = RecordedPlaces(TeamSnapshot(account, team))};
    record.Records.push_back(run);
    const size_t limit = size_t(SingularityRecordLimit());
    if (record.Records.size() > limit) record.Records.erase(record.Records.begin());
    RankSingularityRun(account, record, run);

    // Every grade that the best score now reaches pays its reward once.
    bool rewarded = false;
    for (const auto grade : CT::Instance().GetSingularityGradeTempletList(day.Season->ID)) {
        if (record.BestScore <= 0 || grade->Rank <= record.RewardedGrade || grade->MinDamage > record.BestScore)
            continue;
        record.RewardedGrade = grade->Rank;
        if (grade->RewardID != 0) account.GrantReward(grade->RewardID);
        rewarded = true;
    }
    if (rewarded) answer.RewardList = account.RewardList();
    answer.IsNewRecord = best;
    answer.UserSingularityInfo = SingularityStateOf(account, record, day);
    answer.MyRanking = SingularityRankOf(SingularityRanking(account, day), account.UID);
}

// A kept team is the one of the last run, with the damage that the server saw it deal.
HANDLE(CWebREQ_SingularitySaveDeck) {
    const SingularityDay day = SingularityToday();
    SingularityRecord& record = SingularityOf(account, day);
    Require(request.BossGroupID > 0 && record.LastRunBossGroupID == request.BossGroupID && !record.LastRunTeam.empty(),
            "no run against that boss to keep");
    Require(request.Damage == record.LastRunDamage, "the damage is not that of the last run");
    WSSingularitySaveDeckData& saved =
        EnsureEntry(record.SavedDecks, &WSSingularitySaveDeckData::BossGroupID, request.BossGroupID);
    saved.Damage = record.LastRunDamage;
    saved.ChainList.clear();
    for (const auto& [deck, order] : request.ChainList) saved.ChainList[deck] = order;
    saved.CharAndItemList = TeamSnapshot(account, record.LastRunTeam);
}

// The kept team's characters that the player still owns take their places again, in the items of the run that they
// still own; the rest stay empty.
HANDLE(CWebREQ_SingularityLoadDeck) {
    SingularityRecord& record = SingularityOf(account, SingularityToday());
    const WSSingularitySaveDeckData* saved =
        Require(FindEntry(record.SavedDecks, &WSSingularitySaveDeckData::BossGroupID, request.BossGroupID),
                "no team of that boss is kept");
    for (const auto& slot : saved->CharAndItemList) {
        const int64_t uid = slot.CharData ? slot.CharData->CharUID : 0;
        const bool owned = uid != 0 && account.FindCharacter(uid);
        // A hero back in place puts on again what they wore then, of what is still owned.
        answer.ItemEquipAllList.push_back(owned ? WearRecorded(account, uid, slot.ItemList) : WSItemEquipAllData{});
        answer.CharList.push_back(std::to_string(owned ? uid : 0));
    }
}

// --- States for tests and pictures

namespace {

void GrantSingularityRoster(Account& account) {
    for (const auto& character : CharacterTables::Instance().GetPlayerableCharacters())
        if (!account.FindCharacterByID(character->ID)) account.GrantCharacter(character->ID);
}

}  // namespace

/// Enough characters for a team, and nothing played this season.
const AccountState s_Singularity("singular", "road", GrantSingularityRoster);

/// A player who fought yesterday: a score, a grade, a rank, a record and a kept team, with the ranking reward owed.
const AccountState s_SingularityPlayed("singular-played", "singular", [](Account& account) {
    const SingularityDay day = SingularityToday();
    if (!day.InSeason() || !day.Boss) return;
    SingularityRecord& record = SingularityOf(account, day);
    std::vector<int64_t> team;
    for (const WSCharacterData& character : account.Get<RosterRecord>().Characters)
        if (team.size() < 4) team.push_back(character.CharUID);
    record.BestScore = 42000;
    record.TotalScore = 42000;
    record.RewardedGrade = 1;
    record.LastPlayTime = ServerClock::Now().AddDays(-1);
    WSSingularityRecordData run{.RecordID = std::to_string(record.NextRecordID++),
                                .UserUID = std::to_string(account.UID),
                                .BossID = day.Boss->ID,
                                .Turn = 24,
                                .Score = 42000,
                                .CreateTime = record.LastPlayTime.ToString(),
                                .DeckData = RecordedPlaces(TeamSnapshot(account, team))};
    record.Records.push_back(run);
    record.SavedDecks.push_back({.BossGroupID = day.Boss->SingularBossGroupID,
                                 .Damage = 42000,
                                 .CharAndItemList = TeamSnapshot(account, team)});
    RankSingularityRun(account, record, run);
});

/// Gear grown to the end of its ordinary growth, with the gold for its singularity but none of the cores it takes.
/// The same player, who has fought the singularity twice this week: two of its weekly missions wait.
const AccountState s_SingularityWeekly("singular-weekly", "singular",
                                       [](Account& account) { account.Get<SingularityWeekRecord>().Clears = 2; });

const AccountState s_SingularityGearShort("singular-gear-short", "item-growth", [](Account& account) {
    std::erase_if(account.Get<InventoryRecord>().Items, [](const WSItemData& item) { return item.ItemID == 7500131; });
});
