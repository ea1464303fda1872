#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/exploration_enums.h"
#include "data/modes/exploration_tables.h"
#include "player/characters/character_deck.h"
#include "player/contents/dungeon_result.h"
#include "player/messages/exploration_messages.h"
#include "player/user/user_info_messages.h"
#include "server/battle_bounds.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/dungeon_start_rules.h"
#include "server/population.h"
#include "server/records.h"
#include "server/refusal.h"
#include "server/states.h"

// The ruin island: the grade the player explores, the explorers sent out and the spots they found, the sub-bosses that
// appear there, the steps of the grade's progress and the orders bought for the day. The server draws the spots and
// their rewards, times the exploration by its own clock, lets a boss's hit points only go down, and adds up and charges
// the orders' prices. The island's fights are played out on the client, which reports only how they ended; the server
// takes a fight as won only when the team strength it noted when the explorers went out is up to the spot's stage.

namespace {

using CEnums::EXPLORATION_EVENT_TYPE;
using CEnums::EXPLORATION_SPOT_STAGE_TYPE;
using CEnums::EXPLORATION_WEATHER_TYPE;

constexpr uint8_t SpotReady = 0;
constexpr uint8_t SpotBoss = 1;
constexpr uint8_t SpotFinished = 99;

struct IslandOrderUse {
    int OrderID = 0;
    int Count = 0;
    REFLECT(IslandOrderUse, OrderID, Count)
};

/// What the player may do again each day.
struct IslandDayRecord {
    static constexpr Period Lasts = Period::Day;
    int Plays = 0;
    int AddEntry = 0;     ///< Bought tries.
    int ChangeGrade = 0;  ///< Grade changes made.
    std::vector<IslandOrderUse> Orders;
    REFLECT(IslandDayRecord, Plays, AddEntry, ChangeGrade, Orders)
};

/// The sub-boss battle begun last and not yet reported, with the team that the start let in.
struct IslandBossBattle {
    int SpotID = -1;  ///< -1 while none is under way.
    std::vector<int64_t> Team;
    REFLECT(IslandBossBattle, SpotID, Team)
};

struct IslandRecord {
    int Grade = 1;
    int MaxGrade = 1;
    int Point = 0;
    int Progress = 0;  ///< The steps claimed.
    bool Playing = false;
    int64_t StartTicks = 0;
    int64_t EndTicks = 0;
    int Weather = int(EXPLORATION_WEATHER_TYPE::WT_SUNNY);
    int BossAppearRate = 0;  ///< Added by orders for the next exploration.
    int Completion = 0;      ///< Explorations ended at the highest grade.
    std::vector<WSExplorationSpotData> Spots;
    int TeamPower = 0;       ///< The player's strongest team when the explorers went out, as the server reckons it.
    bool BattleWon = false;  ///< A battle spot has been won once, which lets later ones be skipped.
    std::vector<WSExplorationBossData> Bosses;
    std::vector<WSExplorationOrderData> Orders;
    REFLECT(IslandRecord, Grade, MaxGrade, Point, Progress, Playing, StartTicks, EndTicks, Weather, BossAppearRate,
            Completion, Spots, TeamPower, BattleWon, Bosses, Orders)
};

/// The event buffs that the player's orders started, kept while they last.
struct IslandOrderBuffRecord {
    std::vector<WSBuffInfo> Buffs;
    REFLECT(IslandOrderBuffRecord, Buffs)
};

bool BuffRuns(const WSBuffInfo& buff) {
    const auto end = DateTime::Parse(buff.ExpiryDate);
    return end && *end > ServerClock::Now();
}

const ExplorationTables& IslandTables() { return ExplorationTables::Instance(); }

int Config(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

Row<CExplorationTemplet> GradeOf(const IslandRecord& island) {
    return IslandTables().m_dicExplorationTemplet.Find(island.Grade);
}

int RemainPlays(const IslandDayRecord& day) {
    const int perDay = Config(GAME_CONFIG::EXPLORATION_COUNT);
    return std::max(0, perDay + day.AddEntry - day.Plays);
}

WSExplorationSpotData* FindSpot(IslandRecord& island, int spotID) {
    return FindEntry(island.Spots, &WSExplorationSpotData::SpotID, uint8_t(spotID));
}

WSExplorationBossData* FindBoss(IslandRecord& island, int spotID) {
    return FindEntry(island.Bosses, &WSExplorationBossData::SpotID, uint8_t(spotID));
}

bool ExplorationOver(const IslandRecord& island) {
    return island.Playing && ServerClock::Now().Ticks() >= island.EndTicks;
}

bool BossGone(const WSExplorationBossData& boss) {
    const auto record = IslandTables().m_dicExplorationBossTemplet.Find(boss.BossID);
    return !record || boss.PlayCount >= record->BossLimitCount || boss.BossHP <= 0 ||
           ServerClock::Now() >= DateTime::Parse(boss.EndTime).value_or(DateTime::Min());
}

void FillInfo(Account& account, IslandRecord& island, WSExplorationData& info) {
    const IslandDayRecord& day = account.Get<IslandDayRecord>();
    info = {.Play = uint8_t(island.Playing),
            .MaxGrade = uint8_t(island.MaxGrade),
            .DailyPlayCount = uint8_t(std::min(day.Plays, 255)),
            .AddEntryCount = uint8_t(std::min(day.AddEntry, 255)),
            .BossAppearRate = island.BossAppearRate,
            .Weather = uint8_t(island.Weather),
            .ChangeGrade = uint8_t(day.ChangeGrade),
            .StartTime = DateTime::FromTicks(island.StartTicks).ToString(),
            .EndTime = DateTime::FromTicks(island.EndTicks).ToString(),
            .Completion = island.Completion,
            .MaxGradeSweepable = island.Completion > 0 ? 1 : 0};
}

WSExplorationProgressData Progress(const IslandRecord& island) {
    return {.Grade = uint8_t(island.Grade), .Point = island.Point, .Progress = uint8_t(island.Progress)};
}

constexpr size_t TeamPlaces = 5;

/// The power of the strongest team that the player's heroes make.
int StrongestTeamPower(Account& account) {
    std::vector<int> powers;
    for (const WSCharacterData& hero : account.Get<RosterRecord>().Characters)
        powers.push_back(Population::HeroBattlePower(hero));
    std::ranges::sort(powers, std::greater<>());
    int power = 0;
    for (size_t place = 0; place < powers.size() && place < TeamPlaces; ++place) power += powers[place];
    return power;
}

/// Whether the team noted at the exploration's start can win the fights of the stage.
bool StrongEnough(const IslandRecord& island, const CExplorationStageTemplet& stage) {
    return island.TeamPower >= stage.RecommendBattlePower;
}

/// Points never pass the next step that is not claimed.
void AddPoints(IslandRecord& island, int points) {
    const auto grade = GradeOf(island);
    if (!grade || island.Progress >= std::ssize(grade->ExplorationAchievementExpList)) return;
    island.Point = std::min(island.Point + std::max(0, points), grade->ExplorationAchievementExpList[island.Progress]);
}

/// The stages that may be found at this grade under this weather.
std::vector<Row<CExplorationStageTemplet>> Stages(const CExplorationTemplet& grade, int weather) {
    std::vector<Row<CExplorationStageTemplet>> stages;
    for (const auto stage : IslandTables().m_dicExplorationStageTemplet) {
        if (stage->ExplorationStageGroupID != grade.ExplorationStageGroupID) continue;
        if (stage->WeatherType != EXPLORATION_WEATHER_TYPE::NONE && int(stage->WeatherType) != weather) continue;
        stages.push_back(stage);
    }
    return stages;
}

Row<CExplorationEventTemplet> StartEvent(int groupID) {
    return IslandTables().m_dicExplorationEventTemplet.First([&](const CExplorationEventTemplet& event) {
        return event.SpotEventGroupID == groupID && event.EventType == EXPLORATION_EVENT_TYPE::START;
    });
}

/// Whether the event can be reached from the start of its chain. A chain that loops is walked once. A battle step is
/// passed only when `passBattles` holds.
bool Reachable(int groupID, int eventID, bool passBattles = true) {
    const auto start = StartEvent(groupID);
    if (!start) return false;
    std::vector<int> seen;
    std::vector<int> open = {start->ID};
    while (!open.empty()) {
        const int id = open.back();
        open.pop_back();
        if (!AddOnce(seen, id)) continue;
        if (id == eventID) return true;
        const auto event = IslandTables().m_dicExplorationEventTemplet.Find(id);
        if (!event || event->SpotEventGroupID != groupID) continue;
        if (event->EventType == EXPLORATION_EVENT_TYPE::BATTLE && !passBattles) continue;
        for (const int next : event->MoveEventIDList) open.push_back(next);
    }
    return false;
}

/// Orders last until their reset time.
void DropEndedOrders(IslandRecord& island) {
    std::erase_if(island.Orders, [](const WSExplorationOrderData& order) {
        return ServerClock::Now() >= DateTime::Parse(order.ResetTime).value_or(DateTime::Min());
    });
}

IslandRecord& Island(Account& account) {
    IslandRecord& island = account.Get<IslandRecord>();
    DropEndedOrders(island);
    return island;
}

void SendOut(Account& account, IslandRecord& island, const std::vector<int64_t>& explorers) {
    const auto grade = Require(GradeOf(island), "there is no such grade");
    const auto stages = Stages(*grade, island.Weather);
    Require(!stages.empty(), "nothing can be found at this grade");
    island.Spots.clear();
    island.Bosses.clear();
    island.TeamPower = StrongestTeamPower(account);
    uint8_t spotID = 1;
    for (const int64_t uid : explorers) {
        const auto& stage = stages[size_t(Random::Rules().Range(0, int(stages.size())))];
        WSExplorationSpotData spot{.SpotID = spotID++, .CharUID = uid, .StageID = stage->ID, .Status = SpotReady};
        if (stage->SpotType == EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT)
            if (const auto start = StartEvent(stage->SpotValue)) spot.EventActionGroupID = start->SpotEventActGroupID;
        island.Spots.push_back(spot);
    }
    island.Playing = true;
    island.StartTicks = ServerClock::Now().Ticks();
    island.EndTicks = ServerClock::Now().AddMinutes(Config(GAME_CONFIG::EXPLORATION_TIME)).Ticks();
    ++account.Get<IslandDayRecord>().Plays;
}

/// A sub-boss may come out at a battle spot once it is won.
void MaybeSpawnBoss(IslandRecord& island, const CExplorationStageTemplet& stage, const WSExplorationSpotData& spot) {
    const auto grade = GradeOf(island);
    if (!grade) return;
    const auto boss = IslandTables().m_dicExplorationBossTemplet.First([&](const CExplorationBossTemplet& row) {
        return row.ExplorationStageGroupID == stage.ExplorationStageGroupID && !row.SpotValueList.empty();
    });
    if (!boss || Random::Rules().Range(0, 100) >= island.BossAppearRate) return;
    const int dungeon = boss->SpotValueList[size_t(Random::Rules().Range(0, int(boss->SpotValueList.size())))];
    island.Bosses.push_back({.SpotID = spot.SpotID,
                             .PlayCount = 0,
                             .DungeonID = dungeon,
                             .BossID = boss->ID,
                             .BossHP = boss->ExplorationBossHP,
                             .StartTime = ServerClock::NowText(),
                             .EndTime = ServerClock::Now().AddMinutes(boss->BossDuration).ToString()});
}

/// How a spot is closed: by the player's hand after its fight or story, by a skip of its fight, or by a sweep.
enum class Closing { Played, Skipped, Swept };

/// Completes one spot for what it holds. `eventID` is the end of an event's chain that the player reached. Gives the
/// assets as they stand after paying the story's price and before its reward, which the client counts the reward from.
std::vector<WSAssetData> CompleteSpot(Account& account, IslandRecord& island, WSExplorationSpotData& spot, int eventID,
                                      Closing closing, FINISH_TYPE finish = FINISH_TYPE::CLEAR) {
    Require(spot.Status == SpotReady, "that spot is done");
    const auto stage = Require(IslandTables().m_dicExplorationStageTemplet.Find(spot.StageID), "the spot has no stage");
    Require(closing != Closing::Skipped || stage->SpotType == EXPLORATION_SPOT_STAGE_TYPE::ST_BATTLE,
            "only a battle is skipped");
    const bool sweep = closing != Closing::Played;
    std::vector<WSAssetData> paid;
    switch (stage->SpotType) {
        case EXPLORATION_SPOT_STAGE_TYPE::ST_BATTLE:
            if (closing == Closing::Skipped)
                Require(island.Completion > 0 || island.BattleWon, "skipping is not open yet");
            if (closing == Closing::Played) {
                Require(finish == FINISH_TYPE::CLEAR, "that spot's battle is not won");
                Require(StrongEnough(island, *stage), "the team that went out cannot win that battle");
                island.BattleWon = true;
            }
            account.GrantReward(stage->SpotRewardID);
            break;
        case EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT: {
            if (sweep) break;  // a swept story gives only its points
            const auto event =
                Require(IslandTables().m_dicExplorationEventTemplet.Find(eventID), "there is no such event");
            Require(event->EventEnd && Reachable(stage->SpotValue, eventID, StrongEnough(island, *stage)),
                    "that is not an end of the spot's story");
            if (event->EventPriceValue > 0) paid = account.Pay(event->AssetType, event->EventPriceValue);
            account.GrantReward(event->EventRewadID);
            break;
        }
        case EXPLORATION_SPOT_STAGE_TYPE::ST_REWARD: account.GrantReward(stage->SpotRewardID); break;
        default: break;  // an explorer who found nothing
    }
    spot.Status = SpotFinished;
    AddPoints(island, stage->ExplorationSpotExp);
    if (stage->SpotType == EXPLORATION_SPOT_STAGE_TYPE::ST_BATTLE && !sweep) {
        MaybeSpawnBoss(island, *stage, spot);
        if (FindBoss(island, spot.SpotID)) spot.Status = SpotBoss;
    }
    return paid;
}

void Answer(IslandRecord& island, auto& answer) {
    answer.ExplorationSpotList = island.Spots;
    answer.ExplorationBossList = island.Bosses;
}

}  // namespace

HANDLE(CWebREQ_ExplorationInfo) {
    IslandRecord& island = Island(account);
    FillInfo(account, island, answer.ExplorationInfo.emplace());
    Answer(island, answer);
    answer.ExplorationProgressInfo = Progress(island);
    answer.ExplorationOrderList = island.Orders;
}

HANDLE(CWebREQ_ExplorationSpotStart) {
    IslandRecord& island = Island(account);
    Require(!island.Playing, "an exploration is under way");
    Require(RemainPlays(account.Get<IslandDayRecord>()) > 0, "no tries are left today", LocalCode::NotEnough);
    const auto grade = Require(GradeOf(island), "there is no such grade");
    const int most =
        std::min<int>(Config(GAME_CONFIG::EXPLORATION_MAX_SPOT_COUNT), int(grade->ExplorationSpotPositionList.size()));
    Require(!request.CharUIDList.empty() && std::ssize(request.CharUIDList) <= most, "too many or too few explorers");
    std::vector<int64_t> explorers;
    for (const int64_t uid : request.CharUIDList) {
        Require(account.FindCharacter(uid), "that explorer is not owned");
        Require(AddOnce(explorers, uid), "an explorer is named twice");
    }
    if (const int stamina = Config(GAME_CONFIG::EXPLORATION_REQUIRE_STAMINA); stamina > 0)
        answer.TicketData = account.Pay(TICKET_TYPE::TICKET_STAMINA, stamina);
    SendOut(account, island, explorers);
    FillInfo(account, island, answer.ExplorationInfo.emplace());
    answer.ExplorationSpotList = island.Spots;
}

HANDLE(CWebREQ_ExplorationSpotComplete) {
    IslandRecord& island = Island(account);
    Require(ExplorationOver(island), "the explorers are not back");
    WSExplorationSpotData& spot = *Require(FindSpot(island, request.SpotID), "there is no such spot");
    answer.AssetList =
        CompleteSpot(account, island, spot, request.EventID, request.IsSweep ? Closing::Skipped : Closing::Played,
                     FINISH_TYPE(request.FinishType));
    Answer(island, answer);
    answer.ExplorationProgressInfo = Progress(island);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_ExplorationComplete) {
    IslandRecord& island = Island(account);
    Require(ExplorationOver(island), "the explorers are not back");
    // What still waits for the player's hand is given up, and gives nothing: the answer has no room for a reward or
    // for the grade's points, so the player would never hear of either.
    island.Playing = false;
    // Every explorer's place is handed back empty, so that the client drops the explorers and shows a bare island.
    std::vector<WSExplorationSpotData> emptied;
    for (const WSExplorationSpotData& spot : island.Spots) emptied.push_back({.SpotID = spot.SpotID});
    island.Spots.clear();
    std::erase_if(island.Bosses, BossGone);
    island.BossAppearRate = 0;
    if (island.Grade == island.MaxGrade) ++island.Completion;
    FillInfo(account, island, answer.ExplorationInfo.emplace());
    Answer(island, answer);
    answer.ExplorationSpotList = std::move(emptied);
}

HANDLE(CWebREQ_ExplorationSpotBossStart) {
    IslandRecord& island = Island(account);
    const WSExplorationBossData& boss = *Require(FindBoss(island, request.SpotID), "no boss is at that spot");
    Require(boss.DungeonID == request.DungeonID, "that is another boss's battle");
    Require(!BossGone(boss), "that boss has left");
    std::vector<int64_t> team =
        BattleBounds::FixTeam(account, request.Deck.CharList, size_t(CCharacterDeck::SlotCount), LocalCode::Invalid);
    // The island's team window holds a boss's battle to the squad rules of its group, as any stage's.
    const auto dungeon = Require(StageTables::Instance().GetDungeonTemplet(boss.DungeonID), "there is no such dungeon");
    DungeonStartRules::RequireSquad(account, *dungeon, team, nullptr, LocalCode::Invalid);
    account.Get<IslandBossBattle>() = {.SpotID = request.SpotID, .Team = std::move(team)};
}

HANDLE(CWebREQ_ExplorationSpotBossComplete) {
    IslandRecord& island = Island(account);
    // Only a sub-boss carries its hit points from fight to fight. A main boss has none to report: it is beaten in one
    // fight, which its step of the grade's progress claims.
    Require(request.SpotID != 0, "a main boss keeps no hit points");
    WSExplorationBossData& boss = *Require(FindBoss(island, request.SpotID), "no boss is at that spot");
    Require(boss.DungeonID == request.DungeonID, "that is another boss's battle");
    if (request.IsReset) {
        // A boss is given up only once it can no longer be fought, and never one that fell: that one is the
        // player's to claim. It leaves its spot done and pays nothing.
        Require(BossGone(boss) && boss.BossHP > 0, "that boss can still be fought");
        if (WSExplorationSpotData* spot = FindSpot(island, request.SpotID)) spot->Status = SpotFinished;
        std::erase_if(island.Bosses, [&](const WSExplorationBossData& b) { return b.SpotID == request.SpotID; });
        answer.ExplorationBossList = island.Bosses;
        return;
    }
    Require(!BossGone(boss), "that boss has left");
    Require(request.BossHP >= 0 && request.BossHP <= boss.BossHP, "a boss's hit points only go down");
    // The team that the start let in deals no more than its strongest blows and its curses' share of the boss's health
    // on each turn that the boss allows.
    IslandBossBattle& battle = account.Get<IslandBossBattle>();
    Require(battle.SpotID == request.SpotID, "no battle with that boss was started");
    const auto record = Require(IslandTables().m_dicExplorationBossTemplet.Find(boss.BossID), "there is no such boss");
    if (record->BossTurnCount > 0) {
        BattleBounds::RequireDamageWithin(
            boss.BossHP - request.BossHP,
            BattleBounds::MostDamage(account, battle.Team, record->BossTurnCount, boss.BossHP), LocalCode::Invalid);
    }
    battle = {};
    boss.BossHP = int(request.BossHP);
    ++boss.PlayCount;
    if (boss.BossHP == 0)
        if (WSExplorationSpotData* spot = FindSpot(island, request.SpotID)) spot->Status = SpotFinished;
    answer.ExplorationBossList = island.Bosses;
}

HANDLE(CWebREQ_ExplorationSpotBossReward) {
    IslandRecord& island = Island(account);
    const WSExplorationBossData boss = *Require(FindBoss(island, request.SpotID), "no boss is at that spot");
    Require(boss.BossHP == 0, "that boss still stands");
    const auto record = Require(IslandTables().m_dicExplorationBossTemplet.Find(boss.BossID), "there is no such boss");
    account.GrantReward(record->SpotRewardID);
    std::erase_if(island.Bosses, [&](const WSExplorationBossData& b) { return b.SpotID == boss.SpotID; });
    answer.RewardList = account.RewardList();
    Answer(island, answer);
}

HANDLE(CWebREQ_ExplorationProgressComplete) {
    IslandRecord& island = Island(account);
    const auto grade = Require(GradeOf(island), "there is no such grade");
    const auto& steps = grade->ExplorationAchievementExpList;
    Require(island.Progress < std::ssize(steps), "every step is claimed");
    Require(island.Point >= steps[size_t(island.Progress)], "the step's points are not reached");
    // The first steps are the grade's main bosses, each taken by winning its fight. The fight is played out on the
    // client, which reports it only by claiming the step, so the server holds it won only when the player's strongest
    // team, as the server reckons it, is up to the boss's dungeon.
    if (island.Progress < std::ssize(grade->BossDungeonIDList)) {
        const auto dungeon =
            Require(StageTables::Instance().GetDungeonTemplet(grade->BossDungeonIDList[size_t(island.Progress)]),
                    "the main boss has no dungeon");
        const int power = StrongestTeamPower(account);
        if (power < dungeon->RecommendBattlePower)
            Refuse(fmt::format("the main boss is not beaten: the strongest team has {0} of the {1} it needs", power,
                               dungeon->RecommendBattlePower));
    }
    const bool last = island.Progress + 1 == std::ssize(steps);
    if (last && island.Grade == island.MaxGrade) {
        account.GrantReward(grade->FirstClearReward);
        answer.RewardList.push_back(account.TakeGains(REWARD_TYPE::RT_FIRST));
        if (IslandTables().m_dicExplorationTemplet.Find(island.Grade + 1)) ++island.MaxGrade;
    }
    account.GrantReward(island.Progress < std::ssize(grade->CompleteRewardList)
                            ? grade->CompleteRewardList[size_t(island.Progress)]
                            : 0);
    answer.RewardList.push_back(account.TakeGains(REWARD_TYPE::RT_NORMAL));
    answer.RewardList.push_back(account.Granted());
    // The points add up over the grade: each step's threshold counts from the grade's start.
    ++island.Progress;
    answer.ExplorationProgressInfo = Progress(island);
}

HANDLE(CWebREQ_ExplorationChangeLevel) {
    IslandRecord& island = Island(account);
    IslandDayRecord& day = account.Get<IslandDayRecord>();
    Require(!island.Playing, "an exploration is under way");
    Require(request.Level >= 1 && request.Level <= island.MaxGrade, "that grade is not open");
    Require(IslandTables().m_dicExplorationTemplet.Find(request.Level), "there is no such grade");
    // A grade whose every step is claimed is left for the next one or played again from its start, whatever changes
    // are left today; any other change is one of the day's.
    const auto grade = GradeOf(island);
    const bool finished = grade && island.Progress >= std::ssize(grade->ExplorationAchievementExpList);
    if (!finished) {
        Require(request.Level != island.Grade, "that is the grade already");
        Require(day.ChangeGrade < Config(GAME_CONFIG::EXPLORATION_LEVEL_CHANGE_COUNT),
                "no grade changes are left today", LocalCode::NotEnough);
        ++day.ChangeGrade;
    }
    island.Grade = request.Level;
    island.Point = 0;
    island.Progress = 0;
    island.Bosses.clear();
    FillInfo(account, island, answer.ExplorationInfo.emplace());
    Answer(island, answer);
    answer.ExplorationProgressInfo = Progress(island);
}

HANDLE(CWebREQ_ExplorationOrderBuy) {
    IslandRecord& island = Island(account);
    IslandDayRecord& day = account.Get<IslandDayRecord>();
    const auto grade = Require(GradeOf(island), "there is no such grade");
    Require(!request.OrderIDList.empty(), "no order is named");
    std::vector<int> groups;
    std::map<ASSET_TYPE, int64_t> prices;
    for (const int id : request.OrderIDList) {
        const auto order = Require(IslandTables().m_dicExplorationOrderTemplet.Find(id), "there is no such order");
        Require(order->ExplorationOrderID == grade->ExplorationOrderID, "that order is not for this grade");
        Require(order->ActiveGroupID == 0 || AddOnce(groups, order->ActiveGroupID),
                "two orders of one group are named");
        Require(std::ranges::count(request.OrderIDList, id) == 1, "an order is named twice");
        const IslandOrderUse* used = FindEntry(day.Orders, &IslandOrderUse::OrderID, id);
        Require(order->UsePerDay == 0 || !used || used->Count < order->UsePerDay, "that order is used up today",
                LocalCode::NotEnough);
        Require(!FindEntry(island.Orders, &WSExplorationOrderData::OrderID, id), "that order is still cooling down");
        if (order->ExplorationOrderType == EXPLORATION_ORDER_TYPE::EOT_BUY_EXPLORATION_COUNT) {
            // One try a day, and only once the day's tries are spent, as the game sells it.
            Require(RemainPlays(day) == 0, "tries remain", LocalCode::NotEnough);
            Require(day.AddEntry == 0, "a try has been bought today", LocalCode::NotEnough);
        }
        if (order->ExplorationOrderType == EXPLORATION_ORDER_TYPE::EOT_BUFF_SYSTEM) {
            const auto& buffs = account.Get<IslandOrderBuffRecord>().Buffs;
            Require(std::ranges::none_of(buffs,
                                         [&](const WSBuffInfo& buff) {
                                             return buff.GroupID == order->ExplorationOrderValue && BuffRuns(buff);
                                         }),
                    "that order's buff still runs");
        }
        if (order->ExplorationOrderType == EXPLORATION_ORDER_TYPE::EOT_WEATHER_SELECT) {
            const auto weather = EXPLORATION_WEATHER_TYPE(request.WeatherType);
            Require(weather > EXPLORATION_WEATHER_TYPE::NONE && weather <= EXPLORATION_WEATHER_TYPE::WT_DARK,
                    "that is no weather");
            Require(!island.Playing, "the weather cannot change during an exploration");
        }
        // A price in free crystals takes what free crystals there are and the rest in paid ones, as the order's
        // description tells the player.
        const ASSET_TYPE purse =
            order->OrderPriceType == ASSET_TYPE::AT_CRYSTAL_FREE ? ASSET_TYPE::AT_CRYSTAL : order->OrderPriceType;
        prices[purse] += order->OrderPrice;
    }
    for (const auto& [type, price] : prices)
        if (price > 0) account.Pay(type, price);

    for (const int id : request.OrderIDList) {
        const auto order = IslandTables().m_dicExplorationOrderTemplet.Find(id);
        EnsureEntry(day.Orders, &IslandOrderUse::OrderID, id).Count += 1;
        switch (order->ExplorationOrderType) {
            case EXPLORATION_ORDER_TYPE::EOT_WEATHER_SELECT: island.Weather = request.WeatherType; break;
            case EXPLORATION_ORDER_TYPE::EOT_BOSS_APPEAR_RATE:
                island.BossAppearRate = std::min(100, island.BossAppearRate + order->ExplorationOrderValue);
                break;
            case EXPLORATION_ORDER_TYPE::EOT_BUY_EXPLORATION_COUNT: day.AddEntry += order->ExplorationOrderValue; break;
            case EXPLORATION_ORDER_TYPE::EOT_EXPLORATION_COMPLETE:
                if (island.Playing) island.EndTicks = std::min(island.EndTicks, ServerClock::Now().Ticks());
                break;
            case EXPLORATION_ORDER_TYPE::EOT_EXPLORATION_TIME:
                // The explorers out now come back sooner, but not before now.
                if (island.Playing)
                    island.EndTicks = std::max(
                        ServerClock::Now().Ticks(),
                        DateTime::FromTicks(island.EndTicks).AddMinutes(-order->ExplorationOrderValue).Ticks());
                break;
            case EXPLORATION_ORDER_TYPE::EOT_BUFF_SYSTEM: {
                // The order's buff lasts as long as the order cools down, or for the rest of the day without one.
                const DateTime end = order->CoolTime > 0 ? ServerClock::Now().AddMinutes(order->CoolTime)
                                                         : ServerClock::StartOf(Period::Day).AddDays(1);
                const WSBuffInfo buff{order->ExplorationOrderValue, end.ToString()};
                auto& kept = account.Get<IslandOrderBuffRecord>().Buffs;
                std::erase_if(kept, [](const WSBuffInfo& each) { return !BuffRuns(each); });
                kept.push_back(buff);
                answer.AddBuffList.push_back(buff);
                break;
            }
            case EXPLORATION_ORDER_TYPE::EOT_DAMAGE_TO_BOSS:
                // Every sub-boss that can still be fought loses the order's hit points; one brought down is beaten.
                for (WSExplorationBossData& boss : island.Bosses) {
                    if (BossGone(boss)) continue;
                    boss.BossHP = std::max(0, boss.BossHP - order->ExplorationOrderValue);
                    if (boss.BossHP == 0)
                        if (WSExplorationSpotData* spot = FindSpot(island, boss.SpotID)) spot->Status = SpotFinished;
                }
                break;
            default: break;
        }
        if (order->CoolTime > 0)
            island.Orders.push_back({.OrderID = id,
                                     .StartTime = ServerClock::NowText(),
                                     .ResetTime = ServerClock::Now().AddMinutes(order->CoolTime).ToString()});
    }
    answer.AssetList = account.Paid().AssetList;
}

// An order's buff that still runs comes back with the account's buffs.
AFTER(CWebREQ_UserEtc) {
    for (const WSBuffInfo& buff : account.Get<IslandOrderBuffRecord>().Buffs)
        if (BuffRuns(buff)) answer.PersonalBuffInfo.push_back(buff);
}

HANDLE(CWebREQ_ExplorationSweep) {
    IslandRecord& island = Island(account);
    Require(island.Completion > 0, "this grade has never been explored to the end");
    Require(ExplorationOver(island), "the explorers are not back");
    int swept = 0;
    for (WSExplorationSpotData& spot : island.Spots) {
        if (spot.Status != SpotReady) continue;
        CompleteSpot(account, island, spot, 0, Closing::Swept);
        ++swept;
    }
    Require(swept > 0, "there is nothing to sweep");
    FillInfo(account, island, answer.ExplorationInfo.emplace());
    Answer(island, answer);
    answer.ExplorationProgressInfo = Progress(island);
    answer.AssetList = account.Paid().AssetList;
    answer.RewardList = account.RewardList();
}

namespace {

/// The explorers back a minute ago, with a spot of each kind and two sub-bosses: one still there with a try spent, and
/// one whose hour has passed. The grade's first step is nearly reached.
void ReturnExplorers(Account& account) {
    IslandRecord& island = Island(account);
    const auto& heroes = account.Get<RosterRecord>().Characters;
    const auto hero = [&](size_t index) { return heroes.empty() ? 0 : heroes[index % heroes.size()].CharUID; };
    island.Spots.clear();
    const int stages[] = {3810001, 3810002, 3810003, 3810001, 3810001};
    for (uint8_t index = 0; index < 5; ++index) {
        WSExplorationSpotData spot{.SpotID = uint8_t(index + 1), .CharUID = hero(index), .StageID = stages[index]};
        if (index == 1) spot.EventActionGroupID = 1;
        if (index >= 3) spot.Status = SpotBoss;
        island.Spots.push_back(spot);
    }
    island.TeamPower = StrongestTeamPower(account);
    island.Playing = true;
    island.StartTicks = ServerClock::Now().AddMinutes(-61).Ticks();
    island.EndTicks = ServerClock::Now().AddMinutes(-1).Ticks();
    island.Point = 90;
    const auto live = ServerClock::Now().AddMinutes(40).ToString();
    const auto gone = ServerClock::Now().AddMinutes(-5).ToString();
    island.Bosses = {{.SpotID = 4,
                      .PlayCount = 1,
                      .DungeonID = 3810111,
                      .BossID = 3810201,
                      .BossHP = 60000,
                      .StartTime = ServerClock::NowText(),
                      .EndTime = live},
                     {.SpotID = 5,
                      .PlayCount = 0,
                      .DungeonID = 3810111,
                      .BossID = 3810201,
                      .BossHP = 100000,
                      .StartTime = ServerClock::NowText(),
                      .EndTime = gone}};
}

const AccountState s_Returned("island-returned", "road", ReturnExplorers);

/// A new player's island, with only 20 free crystals left beside the paid ones.
const AccountState s_FewFreeCrystals("island-few-free-crystals", "road", [](Account& account) {
    account.Pay(ASSET_TYPE::AT_CRYSTAL_FREE, account.Asset(ASSET_TYPE::AT_CRYSTAL_FREE).Quantity - 20);
    account.Grant(ASSET_TYPE::AT_CRYSTAL_PAID, 100);
});

/// The same island, but the explorers went out when the player had no team that could win its fights.
const AccountState s_Outmatched("island-outmatched", "road", [](Account& account) {
    ReturnExplorers(account);
    Island(account).TeamPower = 0;
});

/// The same island, at a grade once explored to the end, so that its fights may be skipped.
const AccountState s_Veteran("island-veteran", "road", [](Account& account) {
    ReturnExplorers(account);
    Island(account).Completion = 1;
});

/// The veteran's island without its sub-bosses: every spot waits to be confirmed.
const AccountState s_VeteranAlone("island-veteran-alone", "road", [](Account& account) {
    ReturnExplorers(account);
    IslandRecord& island = Island(account);
    island.Completion = 1;
    island.Bosses.clear();
    for (WSExplorationSpotData& spot : island.Spots) spot.Status = SpotReady;
});

/// A new player's island whose first grade has every step but the last claimed and the points for that one too.
const AccountState s_LastStep("island-last-step", "road", [](Account& account) {
    IslandRecord& island = Island(account);
    island.Progress = 2;
    island.Point = 300;
});

/// A new player's island with the points for its first main boss.
const AccountState s_MainBoss("island-main-boss", "road", [](Account& account) { Island(account).Point = 100; });

/// The same island with its first main boss beaten and the points for the second, whom the player's team cannot beat.
const AccountState s_SecondMainBoss("island-second-main-boss", "road", [](Account& account) {
    IslandRecord& island = Island(account);
    island.Progress = 1;
    island.Point = 200;
});

/// A new player's island with its second grade open, to move to.
const AccountState s_TwoGrades("island-two-grades", "road", [](Account& account) { Island(account).MaxGrade = 2; });

/// Explorers out for another half hour.
const AccountState s_Exploring("island-exploring", "road", [](Account& account) {
    IslandRecord& island = Island(account);
    const auto& heroes = account.Get<RosterRecord>().Characters;
    std::vector<int64_t> explorers;
    for (size_t index = 0; index < heroes.size() && index < 3; ++index) explorers.push_back(heroes[index].CharUID);
    if (!explorers.empty()) SendOut(account, island, explorers);
    island.EndTicks = ServerClock::Now().AddMinutes(30).Ticks();
});

/// The island with the day's tries spent, when the game sells one more.
const AccountState s_TriesSpent("island-tries-spent", "road", [](Account& account) {
    account.Get<IslandDayRecord>().Plays = Config(GAME_CONFIG::EXPLORATION_COUNT);
});

}  // namespace
