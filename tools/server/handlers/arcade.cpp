#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "engine/scene/random.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "server/handler.h"
#include "server/handlers/arcade_rules.h"
#include "server/handlers/event_calendar.h"
#include "server/states.h"

#include <algorithm>
#include <map>
#include <vector>

// The arcade: roulette, rock-paper-scissors and the capsule gacha. Each play costs the game's price in arcade coins,
// which the server takes itself, and the server draws the outcome among the game's rows, each as likely as the
// others. The coins spent here and in the arcade shop count for the arcade missions, those of the day for the daily
// ones.

namespace {

constexpr EVENT_GAME_TYPE ArcadeGames[] = {EVENT_GAME_TYPE::EGT_ROULETTE, EVENT_GAME_TYPE::EGT_RPS,
                                           EVENT_GAME_TYPE::EGT_GACHA};

/// The plays of each game, for its page's count.
struct ArcadePlaysRecord {
    std::map<int, int> Plays;  ///< By EVENT_GAME_TYPE.
    REFLECT(ArcadePlaysRecord, Plays)
};

/// The game's row while its event runs, or null.
Row<CEventGameTemplet> RunningGame(EVENT_GAME_TYPE type) {
    if (!EventCalendar::IsRunning(EVENT_TYPE::ET_MINI_GAME, int(type))) return nullptr;
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>())
        if (row->EventGameType == type && row->StartDate <= now && now <= row->EndDate) return row;
    return nullptr;
}

/// One of the rows, each as likely as the others.
template <class T>
Row<T> DrawOne(const std::vector<Row<T>>& rows) {
    Require(!rows.empty(), "that game has nothing to draw");
    return rows[size_t(Random::Rules().Range(0, int(rows.size())))];
}

template <class T, class Group>
std::vector<Row<T>> RowsOf(Group group, int gameID) {
    std::vector<Row<T>> rows;
    for (const auto row : TableLoader::GetTemplets<T>())
        if ((*row).*group == gameID) rows.push_back(row);
    return rows;
}

/// Takes the play's price and counts the play; gives the game's row.
Row<CEventGameTemplet> Play(Account& account, EVENT_GAME_TYPE type) {
    const auto game = Require(RunningGame(type), "that arcade game is not running");
    Require(game->AssetPrice > 0, "that arcade game has no price");
    account.Pay(ASSET_TYPE::AT_ARCADE_COIN, game->AssetPrice);
    ArcadeRules::CountCoinsUsed(account, game->AssetPrice);
    ++account.Get<ArcadePlaysRecord>().Plays[int(type)];
    return game;
}

}  // namespace

void ArcadeRules::CountCoinsUsed(Account& account, int64_t coins) {
    account.Get<ArcadeRecord>().CoinsUsed += coins;
    account.Get<ArcadeDayRecord>().CoinsUsed += coins;
}

std::optional<int64_t> ArcadeRules::MissionCount(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType == MCT_ARCADE_EVENT_COIN_USE) return account.Get<ArcadeRecord>().CoinsUsed;
    if (task.MissionCategoryType == MCT_ARCADE_EVENT_DAILY) return account.Get<ArcadeDayRecord>().CoinsUsed;
    return std::nullopt;
}

AFTER(CWebREQ_EventInfo) {
    const auto& plays = account.Get<ArcadePlaysRecord>().Plays;
    for (const EVENT_GAME_TYPE type : ArcadeGames) {
        if (!RunningGame(type)) continue;
        const auto played = plays.find(int(type));
        answer.EventMiniGameList.push_back(
            {.Type = type, .Step = 1, .Point = played == plays.end() ? 0 : played->second});
    }
}

AFTER(CWebREQ_MissionInfo) {
    using enum MISSION_CATEGORY_TYPE;
    for (const auto category : {MCT_ARCADE_EVENT_COIN_USE, MCT_ARCADE_EVENT_DAILY}) {
        std::map<std::pair<int, int>, int64_t> counters;
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category))
            counters[{task->GroupID, task->ContentTaskID}] = *ArcadeRules::MissionCount(account, *task);
        for (const auto& [key, value] : counters)
            answer.ContentTaskDetailInfo.push_back({.MissionCategoryType = int(category),
                                                    .GroupID = key.first,
                                                    .ContentTaskID = key.second,
                                                    .Value = value,
                                                    .UpdateTime = ServerClock::NowText()});
    }
}

HANDLE(CWebREQ_EventRoulette) {
    const auto game = Play(account, EVENT_GAME_TYPE::EGT_ROULETTE);
    const auto sector = DrawOne(RowsOf<CEventRouletteTemplet>(&CEventRouletteTemplet::RouletteGroupID, game->ID));
    account.GrantReward(sector->RewardID);
    answer.EventRouletteDataID = sector->ID;
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_EventRps) {
    const auto game = Play(account, EVENT_GAME_TYPE::EGT_RPS);
    const auto outcome = DrawOne(RowsOf<CEventRPSTemplet>(&CEventRPSTemplet::RPSGroupID, game->ID));
    account.GrantReward(outcome->RewardID);
    answer.EventRpsDataID = outcome->ID;
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_EventGacha) {
    const auto game = Play(account, EVENT_GAME_TYPE::EGT_GACHA);
    const auto capsule = DrawOne(RowsOf<CEventGachaTemplet>(&CEventGachaTemplet::GachaGroupID, game->ID));
    account.GrantReward(capsule->RewardID);
    answer.EventGachaDataID = capsule->ID;
    answer.RewardList = account.RewardList();
}

namespace {

/// A player in the arcade with coins for a few plays.
const AccountState s_Arcade("events-arcade", "events",
                            [](Account& account) { account.Grant(ASSET_TYPE::AT_ARCADE_COIN, 60); });

}  // namespace
