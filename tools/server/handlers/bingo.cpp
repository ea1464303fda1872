#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "data/missions/mission_tables.h"
#include "engine/scene/random.h"
#include "features/events/event_game_messages.h"
#include "server/handler.h"
#include "server/handlers/event_game_missions.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>
#include <vector>

// The bingo game of the event hub. The server keeps the board being played, the numbers drawn on it and the line
// rewards received. It draws the numbers itself among the board's numbers not yet drawn, no more than the board's
// range, for the board's price in event coins each; it gives a line's reward once, only while its board is played
// and every number of the line is drawn; and it gives the board's own reward once every line reward of the board is
// received, which opens the next board. Each coin spent on a draw earns a bingo point; points are also sold in the
// shop, no more of them than the last point mission still needs.

namespace {

struct BingoRecord {
    int Page = 1;              ///< The board being played.
    std::vector<int> Numbers;  ///< Drawn on it, in order.
    std::vector<int> Rewards;  ///< The line rewards received, over all boards.
    int Point = 0;             ///< The bingo points collected.
    REFLECT(BingoRecord, Page, Numbers, Rewards, Point)
};

/// The coins spent on draws today, which the daily bingo missions count.
struct BingoDayRecord {
    static constexpr Period Lasts = Period::Day;
    int64_t CoinsUsed = 0;
    REFLECT(BingoDayRecord, CoinsUsed)
};

/// The running bingo game's row, or null.
Row<CEventGameTemplet> RunningBingo() {
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType == EVENT_GAME_TYPE::EGT_BINGO && row->StartDate <= now && now <= row->EndDate)
            return row;
    }
    return nullptr;
}

/// The board's numbers not yet drawn.
std::vector<int> Undrawn(const CBingoPageTemplet& page, const std::vector<int>& drawn) {
    std::vector<int> pool = page.NumberList;
    std::erase_if(pool, [&](int number) { return std::ranges::count(drawn, number) > 0; });
    return pool;
}

/// How many more numbers the board allows: no more than its range in all, nor than its undrawn cells.
int DrawsLeft(const CBingoPageTemplet& page, const std::vector<int>& drawn) {
    const int pool = int(Undrawn(page, drawn).size());
    return page.MaxRange > 0 ? std::max(0, std::min(pool, page.MaxRange - int(drawn.size()))) : pool;
}

}  // namespace

AFTER(CWebREQ_EventInfo) {
    if (!RunningBingo()) return;
    const auto& record = account.Get<BingoRecord>();
    answer.EventMiniGameList.push_back(
        {.Type = EVENT_GAME_TYPE::EGT_BINGO, .Step = record.Page, .Point = record.Point});
    answer.EventBingoNumberList = record.Numbers;
    answer.EventBingoRewardList = record.Rewards;
}

HANDLE(CWebREQ_EventBingoStart) {
    const auto game = Require(RunningBingo(), "the bingo game is not running");
    const auto page = Require(TableLoader::GetTemplet<CBingoPageTemplet>(request.PageID), "there is no such board");
    Require(page->EventGameID == game->ID, "that board is not of the running bingo");
    auto& record = account.Get<BingoRecord>();
    Require(page->Page == record.Page, "that board is not the one being played");
    auto pool = Undrawn(*page, record.Numbers);
    Require(request.Count >= 1 && request.Count <= DrawsLeft(*page, record.Numbers),
            "that many numbers cannot be drawn");
    const int64_t coins = int64_t(page->UseDice) * request.Count;
    account.Pay(ASSET_TYPE::AT_EVENT_MINI_GAME, coins);
    account.Get<BingoDayRecord>().CoinsUsed += coins;
    const int points = EventGameMissions::AddBingoPoints(account, coins);

    for (int i = 0; i < request.Count; ++i) {
        const int at = Random::Rules().Range(0, int(pool.size()));
        const int number = pool[at];
        pool.erase(pool.begin() + at);
        record.Numbers.push_back(number);
        const auto prize = EventGameTables::Instance().GetBingoNumberRewardTemplet(game->ID, page->ID, number);
        if (prize && prize->RewardID != 0) account.GrantReward(prize->RewardID);
    }
    answer.EventBingoNumberList = record.Numbers;
    // The total bundle carries the points left, so that the client agrees on what was paid.
    WSRewardData total = account.Granted();
    for (const auto& paid : account.Paid().AssetList) {
        if (std::ranges::none_of(total.AssetList, [&](const auto& a) { return a.AssetType == paid.AssetType; }))
            total.AssetList.push_back(paid);
    }
    total.EventGamePointList = {{.Type = EVENT_GAME_TYPE::EGT_BINGO, .Point = points}};
    answer.RewardList = {total};
}

HANDLE(CWebREQ_EventBingoReward) {
    const auto game = Require(RunningBingo(), "the bingo game is not running");
    Require(!request.LineRewardIDList.empty(), "no line is named");
    auto& record = account.Get<BingoRecord>();
    std::set<int> named;
    for (const int id : request.LineRewardIDList) {
        Require(named.insert(id).second, "a line is named twice");
        const auto line = Require(TableLoader::GetTemplet<CBingoLineRewardTemplet>(id), "there is no such line");
        Require(line->EventGameID == game->ID, "that line is not of the running bingo");
        const auto page =
            Require(TableLoader::GetTemplet<CBingoPageTemplet>(line->BingoPageID), "the line has no board");
        Require(page->Page == record.Page, "that line is not on the board being played");
        Require(std::ranges::count(record.Rewards, id) == 0, "that line's reward is received");
        Require(std::ranges::all_of(line->NeedNumberList,
                                    [&](int number) { return std::ranges::count(record.Numbers, number) > 0; }),
                "that line is not complete");
    }
    for (const int id : request.LineRewardIDList) {
        record.Rewards.push_back(id);
        const auto line = TableLoader::GetTemplet<CBingoLineRewardTemplet>(id);
        if (line->RewardID != 0) account.GrantReward(line->RewardID);
    }
    answer.EventBingoRewardList = record.Rewards;
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_EventBingoComplete) {
    const auto game = Require(RunningBingo(), "the bingo game is not running");
    const auto page = Require(TableLoader::GetTemplet<CBingoPageTemplet>(request.PageID), "there is no such board");
    Require(page->EventGameID == game->ID, "that board is not of the running bingo");
    auto& record = account.Get<BingoRecord>();
    Require(page->Page == record.Page, "that board is not the one being played");
    std::vector<Row<CBingoLineRewardTemplet>> lines;
    for (const auto line : TableLoader::GetTemplets<CBingoLineRewardTemplet>())
        if (line->EventGameID == game->ID && line->BingoPageID == page->ID) lines.push_back(line);
    Require(!lines.empty(), "that board has no lines");
    Require(
        std::ranges::all_of(lines, [&](const auto& line) { return std::ranges::count(record.Rewards, line->ID) > 0; }),
        "a line of that board has not been rewarded");
    record.Page += 1;
    record.Numbers.clear();
    if (page->CompleteRewardID != 0) account.GrantReward(page->CompleteRewardID);
    answer.RewardList = account.RewardList();
}

bool EventGameMissions::IsBingoRunning() { return bool(RunningBingo()); }

int EventGameMissions::BingoPoints(Account& account) { return account.Get<BingoRecord>().Point; }

int EventGameMissions::AddBingoPoints(Account& account, int64_t points) {
    int& held = account.Get<BingoRecord>().Point;
    held = int(std::clamp<int64_t>(int64_t(held) + points, 0, INT32_MAX));
    return held;
}

int64_t EventGameMissions::TopBingoPointTarget() {
    int64_t top = 0;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT))
        top = std::max<int64_t>(top, task->Value);
    return top;
}

std::optional<int64_t> EventGameMissions::Count(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    switch (task.MissionCategoryType) {
        case MCT_BINGO: return account.Get<BingoDayRecord>().CoinsUsed;
        case MCT_BINGO_POINT: return account.Get<BingoRecord>().Point;
        case MCT_FIREWORKS: return account.Get<FireworksDayRecord>().Launched;
        case MCT_FIREWORKS_POINT: return account.Get<FireworksRecord>().Point;
        default: return std::nullopt;
    }
}

namespace {

/// A player of some days with thirty coins for the bingo, who has drawn nothing yet.
const AccountState s_BingoState("events-bingo", "events",
                                [](Account& account) { account.Grant(ASSET_TYPE::AT_EVENT_MINI_GAME, 30); });

}  // namespace
