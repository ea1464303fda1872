// The clearing teams of each dungeon, which players look at before they fight it: every clear of every account on
// this server is kept with its team and the team's equipment, and the history gives the fastest of them.

#include "foundation/conversions.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/handler.h"
#include "server/records.h"

#include <algorithm>

namespace {

/// The team that went into the dungeon being fought, by slot; 0 for an empty one.
struct ClearTeamRecord {
    std::vector<int64_t> Team;
    REFLECT(ClearTeamRecord, Team)
};

/// Of no account: the clears of every dungeon.
struct ClearDeckHistoryRecord {
    std::vector<WSDungeonClearDeckData> Clears;
    REFLECT(ClearDeckHistoryRecord, Clears)
};

/// The most clears that one dungeon keeps; the slowest goes first.
constexpr size_t KeptClears = 30;

WSDungeonClearDeckData ClearOf(Account& account, int dungeonID, int playTime, const std::vector<int64_t>& team) {
    WSDungeonClearDeckData clear{.DungeonID = dungeonID, .HeroName = account.Info().HeroName, .ClearTime = playTime};
    const auto& items = account.Get<InventoryRecord>().Items;
    for (const int64_t uid : team) {
        auto& slot = clear.CharAndItemList.emplace_back();
        const WSCharacterData* character = uid != 0 ? account.FindCharacter(uid) : nullptr;
        if (!character) continue;
        slot.CharData = *character;
        for (const WSItemData& item : items)
            if (item.CharUID == uid) slot.ItemList.push_back(item);
    }
    return clear;
}

}  // namespace

AFTER(CWebREQ_DungeonStart) {
    std::vector<int64_t>& team = account.Get<ClearTeamRecord>().Team;
    team.clear();
    for (const std::string& uid : request.Deck.CharList) team.push_back(ParseInt64(uid).value_or(0));
}

AFTER(CWebREQ_DungeonComplete) {
    const std::vector<int64_t> team = std::exchange(account.Get<ClearTeamRecord>().Team, {});
    if (request.IsClear != 1 || team.empty()) return;
    auto& clears = account.All.Common<ClearDeckHistoryRecord>().Clears;
    clears.push_back(ClearOf(account, request.DungeonID, request.PlayTime, team));
    const auto ofDungeon = [&](const WSDungeonClearDeckData& c) { return c.DungeonID == request.DungeonID; };
    if (size_t(std::ranges::count_if(clears, ofDungeon)) <= KeptClears) return;
    auto slowest = std::ranges::max_element(
        clears, {}, [&](const WSDungeonClearDeckData& c) { return ofDungeon(c) ? int64_t(c.ClearTime) : INT64_MIN; });
    clears.erase(slowest);
}

HANDLE(CWebREQ_DungeonClearDeckInfo) {
    for (const WSDungeonClearDeckData& clear : account.All.Common<ClearDeckHistoryRecord>().Clears)
        if (clear.DungeonID == request.DungeonID) answer.DungeonClearDeckList.push_back(clear);
}
