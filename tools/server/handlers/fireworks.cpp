#include "data/config/game_config_tables.h"
#include "data/events/event_game_records.h"
#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "features/events/event_game_messages.h"
#include "server/handler.h"
#include "server/handlers/event_game_missions.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <map>

// The fireworks game of the event hub. Each use item launched adds its score times the multiplier, then raises the
// multiplier up to the game's cap; the multiplier loses a step for each full period the player waits. The server
// keeps the point and the multiplier, and takes a launch only while the game runs, of use items of the game that the
// player owns in the numbers launched, no more of them than a random play may launch.

namespace {

/// x1.0 in the thousandths that multipliers are counted in.
constexpr int OneTimes = 1000;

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

    auto& record = account.Get<FireworksRecord>();
    const int cap = std::max(rules->MaxMagnification, 0) + OneTimes;
    int rate = std::min(DecayedMagnification(record, *rules) + OneTimes, cap);
    int64_t gained = 0;
    for (const int64_t uid : request.ItemUIDList) {
        const int itemID = account.Item(uid).ItemID;
        const auto at = size_t(std::ranges::find(rules->UseItemIDList, itemID) - rules->UseItemIDList.begin());
        const int score = at < rules->UseItemScoreList.size() ? rules->UseItemScoreList[at] : 0;
        const int raise =
            at < rules->UseItemScoreMagnificationList.size() ? rules->UseItemScoreMagnificationList[at] : 0;
        gained += int64_t(rate) * std::max(score, 0) / OneTimes;
        rate = std::min(rate + std::max(raise, 0), cap);
    }
    for (const auto& [uid, count] : launched) account.PayItem(uid, count);
    account.Get<FireworksDayRecord>().Launched += int64_t(request.ItemUIDList.size());

    record.Point = int(std::min<int64_t>(int64_t(record.Point) + gained, INT32_MAX));
    record.Magnification = rate - OneTimes;
    record.UpdateTime = ServerClock::Now();
    answer.GetScore = int(std::min<int64_t>(gained, INT32_MAX));
    answer.EventMiniGameInfo = {.Type = EVENT_GAME_TYPE::EGT_FIREWORKS, .Point = record.Point};
    answer.EventFireWorksInfo = FireworksState(record);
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
