#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "engine/scene/random.h"
#include "features/events/event_game_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <algorithm>
#include <vector>

// The daily draw of lots. The server keeps the count of draws and of best prizes, allows one draw a day while the
// game runs, and draws the card by its rate. A reroll card drawn is shown first, then the card drawn again among the
// others.

namespace {

struct DrawLotsRecord {
    int BestPickCount = 0;
    int DrawCount = 0;
    REFLECT(DrawLotsRecord, BestPickCount, DrawCount)
};

struct DrawLotsTodayRecord {
    static constexpr Period Lasts = Period::Day;
    int Draws = 0;
    REFLECT(DrawLotsTodayRecord, Draws)
};

/// The running draw-lots game row, or null.
Row<CEventGameTemplet> RunningGame() {
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType != EVENT_GAME_TYPE::EGT_DRAW_LOTS) continue;
        if (row->StartDate <= now && now <= row->EndDate && EventGameTables::Instance().GetDrawLotTemplet(row->ID))
            return row;
    }
    return nullptr;
}

/// One card by rate among those the filter keeps; null when no card has a rate.
template <class Keep>
Row<CDrawLotsRewardTemplet> Draw(int eventGameID, Keep keep) {
    std::vector<Row<CDrawLotsRewardTemplet>> cards;
    int total = 0;
    for (const auto& row : EventGameTables::Instance().GetDrawLotRewardTempletList(eventGameID)) {
        if (!keep(*row) || row->Rate <= 0) continue;
        cards.push_back(row);
        total += row->Rate;
    }
    if (total <= 0) return nullptr;
    int roll = Random::Rules().Range(0, total);
    for (const auto& row : cards) {
        roll -= row->Rate;
        if (roll < 0) return row;
    }
    return cards.back();
}

}  // namespace

AFTER(CWebREQ_EventInfo) {
    const auto game = RunningGame();
    if (!game) return;
    const auto& record = account.Get<DrawLotsRecord>();
    WSEventGameDrawLotsData& info = answer.EventDrawLotsInfo.emplace();
    info.Type = EVENT_GAME_TYPE::EGT_DRAW_LOTS;
    info.EventGameID = game->ID;
    info.BestPickCount = record.BestPickCount;
    info.DrawCount = record.DrawCount;
    info.DailyDrawCount = uint8_t(std::min(account.Get<DrawLotsTodayRecord>().Draws, 255));
    info.UpdateTime = ServerClock::NowText();
}

HANDLE(CWebREQ_EventDrawLotsReward) {
    const auto game = RunningGame();
    Require(game && game->ID == request.EventGameID, "that draw of lots is not running");
    int& today = account.Get<DrawLotsTodayRecord>().Draws;
    Require(today == 0, "today's lot has been drawn");

    auto card = Draw(game->ID, [](const CDrawLotsRewardTemplet&) { return true; });
    Require(bool(card), "the draw of lots has no cards");
    if (card->Reroll) {
        answer.IsReroll = true;
        card = Draw(game->ID, [](const CDrawLotsRewardTemplet& row) { return !row.Reroll; });
        Require(bool(card), "the draw of lots has only reroll cards");
    }

    auto& record = account.Get<DrawLotsRecord>();
    ++today;
    ++record.DrawCount;
    if (card->LastReward) ++record.BestPickCount;
    if (card->RewardID != 0) account.GrantReward(card->RewardID);
    answer.EventDrawLotsRewardDataID = card->ID;
    answer.RewardList = account.RewardList();
}
