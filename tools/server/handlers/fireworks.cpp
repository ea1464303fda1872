#include "data/config/game_config_tables.h"
#include "data/events/event_game_records.h"
#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "engine/scene/random.h"
#include "features/events/event_game_messages.h"
#include "server/handler.h"
#include "server/handlers/event_game_missions.h"
#include "server/handlers/fireworks_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <map>

// The fireworks game of the event hub. Each use item launched adds its score times the multiplier, then raises the
// multiplier up to the game's cap; the multiplier loses a step for each full period the player waits. After a firework
// a bonus one may go off, which the server draws by the item's bonus rate; it scores and raises the multiplier as a use
// item does. The server keeps the point and the multiplier, and takes a launch only while the game runs, of use items
// of the game that the player owns in the numbers launched, no more of them than a random play may launch.

namespace {

/// Entry `at` of a list that runs beside the use items, 0 where the list is short; never below 0.
int UseItemEntry(const std::vector<int>& list, size_t at) { return at < list.size() ? std::max(list[at], 0) : 0; }

/// The running fireworks game's row, or null.
Row<CEventGameTemplet> RunningFireworksGame() {
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType == EVENT_GAME_TYPE::EGT_FIREWORKS && row->StartDate <= now && now <= row->EndDate)
            return row;
    }
    return nullptr;
}

/// The multiplier after the waiting since it was last raised: one step lost for each full period, never below 0.
int DecayedMagnification(const FireworksRecord& record, const CEventFireWorksTemplet& rules) {
    if (record.UpdateTime == DateTime() || rules.MagnificationMaintain <= 0) return record.Magnification;
    const double waited = (ServerClock::Now() - record.UpdateTime).TotalSeconds();
    if (waited <= rules.MagnificationMaintain) return record.Magnification;
    const int64_t steps = int64_t(waited / rules.MagnificationMaintain);
    return int(std::max<int64_t>(0, record.Magnification - steps * rules.MagnificationDecrease));
}

WSEventGameFireworksData FireworksState(const FireworksRecord& record) {
    return {.Magnification = record.Magnification,
            .UpdateTime = record.UpdateTime == DateTime() ? std::string() : record.UpdateTime.ToString()};
}

}  // namespace

AFTER(CWebREQ_EventInfo) {
    if (!RunningFireworksGame()) return;
    const auto& record = account.Get<FireworksRecord>();
    answer.EventMiniGameList.push_back({.Type = EVENT_GAME_TYPE::EGT_FIREWORKS, .Point = record.Point});
    answer.EventFireWorksInfo = FireworksState(record);
}

HANDLE(CWebREQ_EventFireworksStart) {
    const auto game = Require(RunningFireworksGame(), "the fireworks game is not running");
    const auto rules = Require(EventGameTables::Instance().GetFireWorkdsTempletByEventGameID(game->ID),
                               "the fireworks game has no rules");
    Require(!request.ItemUIDList.empty(), "nothing was launched");
    if (request.IsRandom) {
        const int most = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FIREWORKS_RANDOM_MODE_PLAY_MAX);
        Require(int(request.ItemUIDList.size()) <= std::max(most, 1), "a random play launches too many");
    } else {
        Require(request.ItemUIDList.size() == 1, "a tap launches one firework");
    }

    // Everything is checked before anything is paid: each stack is owned, is a use item of the game (0 stands for the
    // random cell and is no item), and holds as many as are launched from it.
    std::map<int64_t, int> launched;
    for (const int64_t uid : request.ItemUIDList) ++launched[uid];
    for (const auto& [uid, count] : launched) {
        const WSItemData& item = account.Item(uid);
        Require(item.ItemID != 0 && std::ranges::find(rules->UseItemIDList, item.ItemID) != rules->UseItemIDList.end(),
                "that item is no firework of this game");
        Require(item.Quantity >= count, "too few of that firework");
    }

    std::vector<int> itemIDs;
    for (const int64_t uid : request.ItemUIDList) itemIDs.push_back(account.Item(uid).ItemID);
    auto& record = account.Get<FireworksRecord>();
    const auto launch = FireworksScoring::Play(
        *rules, itemIDs, DecayedMagnification(record, *rules) + FireworksScoring::OneTimes, Random::Rules());
    for (const auto& [uid, count] : launched) account.PayItem(uid, count);
    account.Get<FireworksDayRecord>().Launched += int64_t(request.ItemUIDList.size());

    record.Point = int(std::min<int64_t>(int64_t(record.Point) + launch.Gained, INT32_MAX));
    record.Magnification = launch.Rate - FireworksScoring::OneTimes;
    record.UpdateTime = ServerClock::Now();
    answer.BonusFireWorksIndexList = launch.BonusIndexes;
    answer.GetScore = int(std::min<int64_t>(launch.Gained, INT32_MAX));
    answer.EventMiniGameInfo = {.Type = EVENT_GAME_TYPE::EGT_FIREWORKS, .Point = record.Point};
    answer.EventFireWorksInfo = FireworksState(record);
}

FireworksScoring::Launch FireworksScoring::Play(const CEventFireWorksTemplet& rules, const std::vector<int>& itemIDs,
                                                int rate, RandomStream& draws) {
    const int cap = std::max(rules.MaxMagnification, 0) + OneTimes;
    Launch launch{.Rate = std::min(rate, cap)};
    const auto fire = [&](int score, int raise) {
        launch.Gained += int64_t(launch.Rate) * std::max(score, 0) / OneTimes;
        launch.Rate = std::min(launch.Rate + std::max(raise, 0), cap);
    };
    for (size_t i = 0; i < itemIDs.size(); ++i) {
        const auto at = size_t(std::ranges::find(rules.UseItemIDList, itemIDs[i]) - rules.UseItemIDList.begin());
        fire(UseItemEntry(rules.UseItemScoreList, at), UseItemEntry(rules.UseItemScoreMagnificationList, at));
        const int bonusRate = UseItemEntry(rules.BonusRateList, at);
        if (bonusRate <= 0 || draws.Range(0, 100) >= bonusRate) continue;
        launch.BonusIndexes.push_back(int(i));
        fire(rules.BonusItemScore, rules.BonusItemScoreMagnification);
    }
    return launch;
}

bool EventGameMissions::IsFireworksRunning() { return bool(RunningFireworksGame()); }

namespace {

/// A player with three small and one large firework of the sample game, who has launched none yet.
const AccountState s_FireworksState("fireworks", "road", [](Account& account) {
    account.GrantItem(9090101, 3);
    account.GrantItem(9090102, 1);
});

/// A player of some days with five small and two large fireworks.
const AccountState s_EventsFireworksState("events-fireworks", "events", [](Account& account) {
    account.GrantItem(9090101, 5);
    account.GrantItem(9090102, 2);
});

}  // namespace
