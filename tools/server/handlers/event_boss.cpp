// The boss that the whole server fights together. The server keeps each player's best points on each difficulty,
// their points in all, the day's plays and the personal rewards received; the world's total is the other players'
// points (a fixed sample) and the player's own. A battle's points are the boss's health it took, raised by the
// bonuses of its difficulty, of a kill and of the bonus heroes in its team, all reckoned here; a sweep repeats the
// difficulty's best. A personal reward is paid once the world reaches it, to a player who has scored, and only while
// the boss is open.

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "engine/io/crypto.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "foundation/common_define.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/battle_bounds.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/event_boss_missions.h"
#include "server/handlers/mission_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

/// The points the rest of the server has scored against the boss.
constexpr int64_t OtherPlayersPoints = 3200000;

struct EventBossRecord {
    int EventID = 0;
    std::vector<int> PointList;  ///< The best points of each difficulty.
    std::vector<int> Received;   ///< The personal rewards paid.
    int64_t Total = 0;           ///< The points of every battle and sweep.
    int Clears = 0;              ///< The battles won and the runs swept.
    REFLECT(EventBossRecord, EventID, PointList, Received, Total, Clears)
};

struct EventBossDailyRecord {
    static constexpr Period Lasts = Period::Day;
    int Plays = 0;
    REFLECT(EventBossDailyRecord, Plays)
};

/// The battle under way against the boss: its difficulty and the heroes fighting it, fixed when it starts.
struct EventBossRunRecord {
    int DungeonID = 0;
    std::vector<int64_t> Team;
    REFLECT(EventBossRunRecord, DungeonID, Team)
};

Row<CEventBossDungeonTemplet> OpenBoss() {
    const DateTime now = ServerClock::Now();
    for (const auto boss : EventDungeonTables::Instance().GetEventBossDungeonTemplets())
        if (boss->StartDateTime <= now && now <= boss->EndDateTime) return boss;
    return nullptr;
}

/// The player's record of the open boss; a new boss starts from nothing.
EventBossRecord& RecordOf(Account& account, int eventID) {
    auto& record = account.Get<EventBossRecord>();
    if (record.EventID != eventID) record = EventBossRecord{.EventID = eventID};
    return record;
}

int64_t TotalOf(const EventBossRecord& record) { return record.Total; }

int EntriesOfDay() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT); }

/// The difficulty of a dungeon of the open boss, from 0, or nothing when the dungeon is none of its.
std::optional<size_t> DifficultyOf(const CEventBossDungeonTemplet& boss, int dungeonID) {
    const auto found = std::ranges::find(boss.DungeonIDList, dungeonID);
    if (found == boss.DungeonIDList.end()) return std::nullopt;
    return size_t(found - boss.DungeonIDList.begin());
}

int BonusRate(CEnums::EventBossBonusConditionType type, int value) {
    for (const auto row : EventDungeonTables::Instance().GetEventBossBonusTypeTemplets())
        if (row->ConditionType == type && row->ConditionValue1 == value) return row->BonusRate;
    return 0;
}

/// The percent that a battle's points are raised by: its difficulty past the first, a kill on it, and each bonus hero
/// of the team by its stars.
int BonusPercent(Account& account, const CEventBossDungeonTemplet& boss, size_t difficulty, bool killed,
                 const std::vector<int64_t>& team) {
    using enum CEnums::EventBossBonusConditionType;
    int percent = 0;
    if (difficulty >= 1) {
        percent += BonusRate(DBT_DUNGEON_MODE, int(difficulty));
        if (killed) percent += BonusRate(DBT_DUNGEON_MODE_CLEAR, int(difficulty));
    }
    for (const int64_t uid : team) {
        const WSCharacterData* hero = account.FindCharacter(uid);
        if (!hero || std::ranges::count(boss.CharIDList, hero->CharID) == 0) continue;
        const auto character = CharacterTables::Instance().GetCharacterTemplet(hero->CharID);
        const int star = std::clamp<int>(std::max<int>(hero->TransStar, character ? character->BasicStar : 1), 1,
                                         CCommonDefine::MAX_CHARACTER_STAR);
        percent += BonusRate(DBT_BONUS_CHARACTER_STAR, star);
    }
    return percent;
}

/// The points of one battle: the health taken, which cannot pass the difficulty's, and its bonus.
int BattlePoints(int dealt, int maxHP, int percent) {
    const int64_t base = std::clamp<int64_t>(dealt, 0, std::max(maxHP, 0));
    return int(std::min<int64_t>(base + base * percent / 100, std::numeric_limits<int>::max()));
}

struct Rival {
    const char* Name;
    int64_t Score;
    int FavoriteCharID;
    std::array<int, 4> Deck;  ///< The heroes fought with, 0 for an empty place.
};
constexpr Rival Rivals[] = {{"Maren", 1400000, 2000002, {2000002, 2000001, 2000005, 2000006}},
                            {"Ossian", 1100000, 2000003, {2000007, 2000008, 2000009, 0}},
                            {"Tilde <3", 700000, 2000001, {2000001, 2000003, 0, 0}}};

/// A sample player's deck, grown and transcended as a player of the event's season would be.
WSCharPlayDeckData RivalDeck(const std::string& uid, const Rival& rival) {
    WSCharPlayDeckData deck{.UserUID = uid};
    for (size_t place = 0; place < rival.Deck.size(); ++place) {
        auto& slot = deck.CharAndItemList.emplace_back();
        if (rival.Deck[place] == 0) continue;
        WSCharacterData hero{.CharUID = ParseInt64(uid).value_or(0) * 10 + int64_t(place),
                             .CharID = rival.Deck[place],
                             .Exp = 40000,
                             .TransStar = 4};
        hero.First = hero.Second = hero.Ultimate = hero.ChainPassive = 1;
        slot.CharData = hero;
    }
    return deck;
}

/// The player's first deck, as the ranking shows it.
WSCharPlayDeckData OwnDeck(Account& account) {
    WSCharPlayDeckData deck{.UserUID = std::to_string(account.UID)};
    const auto& decks = account.Get<RosterRecord>().Decks;
    if (decks.empty()) return deck;
    for (const std::string& text : decks.front().CharList) {
        auto& slot = deck.CharAndItemList.emplace_back();
        const int64_t uid = ParseInt64(text).value_or(0);
        if (const WSCharacterData* hero = uid != 0 ? account.FindCharacter(uid) : nullptr) slot.CharData = *hero;
    }
    return deck;
}

/// The tide colossus of the sample content.
constexpr int SampleBossID = 9130001;

/// A player a few battles into the tide colossus, who has scored on the first two difficulties.
const AccountState s_EventBoss("events-boss", "road", [](Account& account) {
    EventBossRecord& record = RecordOf(account, SampleBossID);
    record.PointList = {180000, 320000, 0};
    record.Total = 500000;
});

}  // namespace

std::optional<int64_t> EventBossMissions::Count(Account& account, const CMissionTaskTemplet& task) {
    using enum CONTENT_TASK_TYPE;
    if (task.MissionCategoryType != MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS) return std::nullopt;
    if (task.ContentTaskType() == CTT_EVENT_BOSS_PLAY) {
        const EventBossRecord& record = account.Get<EventBossRecord>();
        return record.EventID == task.GroupID ? record.Clears : 0;
    }
    if (task.ContentTaskType() != CTT_EVENT_BOSS_COMPLETE) return std::nullopt;
    int64_t paid = 0;
    for (const auto each : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS))
        if (each->GroupID == task.GroupID && each->ContentTaskType() != CTT_EVENT_BOSS_COMPLETE &&
            MissionRules::RankOf(account, MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS, each->TaskGroupID) >
                each->TaskGroupRank)
            ++paid;
    return paid;
}

void EventBossMissions::RequireOpen(const CMissionTaskTemplet& task) {
    if (task.MissionCategoryType != MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS) return;
    const auto boss = OpenBoss();
    Require(boss && boss->ID == task.GroupID, "that task's event boss is not open");
}

HANDLE(CWebREQ_EventBossInfo) {
    const auto boss = OpenBoss();
    if (!boss) return;
    const EventBossRecord& record = RecordOf(account, boss->ID);
    const int64_t mine = TotalOf(record);
    answer.EventBossInfo = WSEventBossData{.DailyPlayCount = uint8_t(account.Get<EventBossDailyRecord>().Plays),
                                           .PointList = record.PointList,
                                           .TotalPoint = mine};
    answer.EventBossRewardList = record.Received;
    answer.TotalPoint = OtherPlayersPoints + mine;
    if (!request.IsGetRanking) return;

    struct Entry {
        std::string UID;
        std::string Name;
        int64_t Score;
        int Favorite;
        WSCharPlayDeckData Deck;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < std::size(Rivals); ++i) {
        const std::string uid = std::to_string(9130900 + i);
        entries.push_back({uid, Crypto::ToBase64(Rivals[i].Name), Rivals[i].Score, Rivals[i].FavoriteCharID,
                           RivalDeck(uid, Rivals[i])});
    }
    answer.CharPlayMyDeck = OwnDeck(account);
    if (mine > 0)
        entries.push_back({std::to_string(account.UID), account.Info().HeroName, mine, account.Info().FavoriteCharID,
                           *answer.CharPlayMyDeck});
    std::ranges::stable_sort(entries, std::greater{}, &Entry::Score);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.UID == std::to_string(account.UID)) answer.MyRanking = int(i) + 1;
        answer.RankingList.push_back(WSEventBossRankingData{.Ranking = int(i) + 1,
                                                            .UserUID = entry.UID,
                                                            .HeroName = entry.Name,
                                                            .Score = entry.Score,
                                                            .FavoriteCharID = entry.Favorite});
        answer.CharPlayDeckList.push_back(entry.Deck);
    }
}

HANDLE(CWebREQ_EventBossReward) {
    const auto boss = Require(OpenBoss(), "the event boss is not open");
    EventBossRecord& record = RecordOf(account, boss->ID);
    Require(std::ranges::any_of(record.PointList, [](int point) { return point > 0; }),
            "the player has not scored against the boss");
    const int64_t world = OtherPlayersPoints + TotalOf(record);
    std::vector<int> paid;
    for (const auto row : EventDungeonTables::Instance().GetEventBossRewardTemplets())
        if (row->Type == CEnums::EventBossRewardType::PERSONAL && row->WorldScore <= world &&
            std::ranges::count(record.Received, row->ID) == 0)
            paid.push_back(row->ID);
    Require(!paid.empty(), "no personal reward is due");
    for (const int id : paid) {
        account.GrantReward(EventDungeonTables::Instance().GetEventBossRewardTemplet(id)->RewardID);
        record.Received.push_back(id);
    }
    answer.RewardList = account.RewardList();
    answer.TotalPoint = world;
}

// A battle against the boss is one of the day's entries, on a difficulty of the boss that is open.
AFTER(CWebREQ_DungeonStart) {
    EventBossRunRecord& run = account.Get<EventBossRunRecord>();
    run = {};
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_EVENT_BOSS) return;
    const auto boss = Require(OpenBoss(), "the event boss is not open", SYSTEM_LOG::SL_DUNGEON_START_2);
    Require(DifficultyOf(*boss, dungeon->ID).has_value(), "that is no difficulty of the open boss",
            SYSTEM_LOG::SL_DUNGEON_START_2);
    EventBossDailyRecord& day = account.Get<EventBossDailyRecord>();
    Require(day.Plays < EntriesOfDay(), "the day's entries are used up", SYSTEM_LOG::SL_DUNGEON_START_3);
    ++day.Plays;
    run = {.DungeonID = dungeon->ID, .Team = account.Get<DungeonRunRecord>().RunningTeam};
}

// The battle's points join the player's total, and a better one becomes the difficulty's best, which a sweep
// repeats. A boss that left while the battle ran takes nothing.
AFTER(CWebREQ_DungeonComplete) {
    const EventBossRunRecord run = std::exchange(account.Get<EventBossRunRecord>(), {});
    if (run.DungeonID == 0 || run.DungeonID != answer.DungeonID) return;
    const auto boss = Require(OpenBoss(), "the event boss has left", SYSTEM_LOG::SL_DUNGEON_COMPLETE_43);
    const std::optional<size_t> difficulty = DifficultyOf(*boss, run.DungeonID);
    Require(difficulty.has_value(), "the event boss has left", SYSTEM_LOG::SL_DUNGEON_COMPLETE_43);
    const int turnLimit = *difficulty < boss->TurnLimitList.size() ? boss->TurnLimitList[*difficulty] : 0;
    const int maxHP = *difficulty < boss->BossMonsterHPList.size() ? boss->BossMonsterHPList[*difficulty] : 0;
    // The team's curses take their share of the boss's health on each turn, whatever its attack.
    BattleBounds::RequireDamageWithin(
        request.TotalDamage,
        BattleBounds::MostDamage(account, run.Team, BattleBounds::TurnsReported(request.ClearTurn, turnLimit), maxHP),
        SYSTEM_LOG::SL_DUNGEON_COMPLETE_1);
    if (request.IsClear != 1) return;
    const bool killed = maxHP > 0 && request.TotalDamage >= maxHP;
    const int points =
        BattlePoints(request.TotalDamage, maxHP, BonusPercent(account, *boss, *difficulty, killed, run.Team));
    EventBossRecord& record = RecordOf(account, boss->ID);
    if (record.PointList.size() <= *difficulty) record.PointList.resize(*difficulty + 1, 0);
    record.PointList[*difficulty] = std::max(record.PointList[*difficulty], points);
    record.Total += points;
    ++record.Clears;
    answer.TotalPoints = points;
}

// A sweep of a difficulty takes an entry a run and brings the difficulty's best points each time.
AFTER(CWebREQ_DungeonUseSweepTicket) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_EVENT_BOSS) return;
    using enum SYSTEM_LOG;
    const auto boss = Require(OpenBoss(), "the event boss is not open", SL_DUNGEON_USE_SWEEP_TICKET_3);
    const std::optional<size_t> difficulty = DifficultyOf(*boss, dungeon->ID);
    Require(difficulty.has_value(), "that is no difficulty of the open boss", SL_DUNGEON_USE_SWEEP_TICKET_3);
    EventBossRecord& record = RecordOf(account, boss->ID);
    const int best = *difficulty < record.PointList.size() ? record.PointList[*difficulty] : 0;
    Require(best > 0, "the difficulty has no points to repeat", SL_DUNGEON_USE_SWEEP_TICKET_3);
    EventBossDailyRecord& day = account.Get<EventBossDailyRecord>();
    Require(day.Plays + request.Count <= EntriesOfDay(), "the day's entries are used up",
            SL_DUNGEON_USE_SWEEP_TICKET_4);
    day.Plays += request.Count;
    record.Total += int64_t(best) * request.Count;
    record.Clears += request.Count;
}
