#include "data/events/event_game_records.h"
#include "data/loader/table_loader.h"
#include "features/events/event_game_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <algorithm>
#include <vector>

// The global board. The server keeps the board points and the nodes taken. A request takes a chain of nodes at once:
// each must lie on the running board, be new, and be open, that is start the board or follow a node that is taken or
// comes earlier in the same request; the chain costs the sum of the nodes' own prices.

namespace {

struct GlobalBoardRecord {
    int Point = 0;
    std::vector<int> Taken;
    REFLECT(GlobalBoardRecord, Point, Taken)
};

/// The running board's game row, or null.
Row<CEventGameTemplet> RunningBoard() {
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType == EVENT_GAME_TYPE::EGT_GLOBAL && row->StartDate <= now && now <= row->EndDate)
            return row;
    }
    return nullptr;
}

/// The nodes that stand in a column of the board.
std::vector<int> NodesOf(int boardID) {
    std::vector<int> nodes;
    for (const auto column : TableLoader::GetTemplets<CEventGlobalTemplet>()) {
        if (column->GroupID != boardID) continue;
        for (const int id : column->m_RowArray)
            if (id != 0) nodes.push_back(id);
    }
    return nodes;
}

/// The board's nodes that lead to this one.
std::vector<int> PreviousOf(int nodeID, const std::vector<int>& board) {
    std::vector<int> previous;
    for (const int id : board) {
        const auto node = TableLoader::GetTemplet<CEventGlobalNodeTemplet>(id);
        if (node && std::ranges::count(node->NextIDList, nodeID) > 0) previous.push_back(id);
    }
    return previous;
}

WSEventGame BoardState(const GlobalBoardRecord& record) {
    return {.Type = EVENT_GAME_TYPE::EGT_GLOBAL, .Step = 1, .Point = record.Point};
}

}  // namespace

AFTER(CWebREQ_EventInfo) {
    if (!RunningBoard()) return;
    const auto& record = account.Get<GlobalBoardRecord>();
    answer.EventMiniGameList.push_back(BoardState(record));
    answer.EventGlobalNodeIDList = record.Taken;
}

HANDLE(CWebREQ_EventGlobalGetNode) {
    const auto board = Require(RunningBoard(), "the global board is not running");
    Require(!request.NodeIDList.empty(), "no node was asked for");
    const std::vector<int> nodes = NodesOf(board->ID);
    auto& record = account.Get<GlobalBoardRecord>();

    std::vector<int> taken = record.Taken;
    int64_t price = 0;
    std::vector<int> rewards;
    for (const int id : request.NodeIDList) {
        const auto node = Require(TableLoader::GetTemplet<CEventGlobalNodeTemplet>(id), "there is no such node");
        Require(std::ranges::count(nodes, id) > 0, "that node is not on the running board");
        Require(std::ranges::count(taken, id) == 0, "that node has been taken");
        const std::vector<int> previous = PreviousOf(id, nodes);
        const bool open = previous.empty() || std::ranges::any_of(previous, [&](int before) {
                              return std::ranges::count(taken, before) > 0;
                          });
        Require(open, "that node is locked");
        taken.push_back(id);
        price += std::max(0, node->NeedPoint);
        if (node->RewardID != 0) rewards.push_back(node->RewardID);
    }
    Require(price <= record.Point, "not enough board points", LocalCode::NotEnough);

    record.Point -= int(price);
    record.Taken = std::move(taken);
    for (const int reward : rewards) account.GrantReward(reward);
    answer.RewardList = account.RewardList();
    answer.EventMiniGameList.push_back(BoardState(record));
}

namespace {

/// A player with board points to spend: the first node of the board taken, the rest open or locked.
const AccountState s_BoardState("events-board", "events", [](Account& account) {
    auto& record = account.Get<GlobalBoardRecord>();
    record.Point = 600;
    record.Taken = {9060101};
});

}  // namespace
