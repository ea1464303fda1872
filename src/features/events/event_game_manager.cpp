/*
 * Turns an event information into the map of running games that the other methods read.
 * SetEventGame empties the map, pairs each running data row with the server's entry for its type,
 * and lets MakeEventGame choose the class of the record. Lookups and point updates go through that
 * map, so they find nothing before the first event information. A record held across a rebuild is
 * no longer in the map, and later point updates miss it.
 */
#include "features/events/event_game_manager.h"

#include "data/loader/table_loader.h"
#include "features/events/bingo.h"
#include "features/events/draw_lots.h"
#include "features/events/event_game_messages.h"
#include "features/events/fireworks.h"
#include "features/events/global_board.h"
#include "features/events/rhythm.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/display/period.h"

namespace {

// Returns null for a type that has no record class here. `entry` carries the state common to the
// games, while the boards, fireworks and lots come from their own fields of `info`.
Shared<CEventGameData> MakeEventGame(const CEventGameTemplet& row, const WSEventGame& entry,
                                     const CWebRES_EventInfo& info) {
    using enum EVENT_GAME_TYPE;
    switch (row.EventGameType) {
        case EGT_BINGO: {
            WSEventGameBingoData bingo;
            // Assigning through the base reference fills just the common part; the lists of the
            // derived record follow separately.
            static_cast<WSEventGame&>(bingo) = entry;
            bingo.EventMiniGameNumberList = info.EventBingoNumberList;
            bingo.EventMiniGameRewardList = info.EventBingoRewardList;
            return MakeShared<CEventGameData_Bingo>(row.ID, bingo);
        }
        case EGT_FIREWORKS: return MakeShared<CEventGameData_FireWorks>(entry, info.EventFireWorksInfo);
        case EGT_GLOBAL: {
            WSEventGameGlobalData board;
            static_cast<WSEventGame&>(board) = entry;
            board.EventGlobalNodeIDList = info.EventGlobalNodeIDList;
            return MakeShared<CEventGameData_Global>(row.ID, board);
        }
        case EGT_DRAW_LOTS:
            // Null stands for an answer without draw-lots state. Otherwise the pointer leads into
            // `info`, which outlives this constructor call.
            return MakeShared<CEventGameData_DrawLot>(row.ID,
                                                      info.EventDrawLotsInfo ? &*info.EventDrawLotsInfo : nullptr);
        case EGT_ROULETTE:
        case EGT_RPS:
        case EGT_GACHA: return MakeShared<CEventGameData_Arcade>(entry);
        case EGT_LUCKYBOX: return MakeShared<CEventGameData_LuckyBox>(entry);
        case EGT_RHYTHM: {
            const auto rhythm = MakeShared<CEventGameData_Rhythm>(entry);
            // `entry` is just the first rhythm entry, but the best records need them all, so the
            // whole list is read again: with three rhythm entries, all three reach SetBestRecords.
            std::vector<WSEventGame> records;
            for (const auto& game : info.EventMiniGameList) {
                if (game.Type == EGT_RHYTHM) records.push_back(game);
            }
            rhythm->SetBestRecords(records);
            return rhythm;
        }
        default: return nullptr;
    }
}

}  // namespace

void CEventGameManager::SetEventGame(const CWebRES_EventInfo& info) {
    // Without this the test for a type already held would skip every old game and keep its
    // outdated record.
    m_EventGameDic.clear();

    OrderedMap<EVENT_GAME_TYPE, WSEventGame> entries;  // The first of each type.
    // A later entry of the same type leaves the first in place.
    for (const auto& game : info.EventMiniGameList) entries.try_emplace(game.Type, game);

    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        // The first running row of a type in table order gives the record. If row 1 has ended and
        // rows 2 and 3 both run, row 2 is used and row 3 is skipped.
        if (!CUtilUI::IsValidPeriod(row->StartDate, row->EndDate) || m_EventGameDic.contains(row->EventGameType))
            continue;
        // A running game that the server has not seen the player in yet starts afresh.
        const WSEventGame entry = entries.ValueOr(row->EventGameType, WSEventGame{.Type = row->EventGameType});
        // A null result is not stored, because the loops over the map use its records without a
        // test.
        if (const auto record = MakeEventGame(*row, entry, info)) m_EventGameDic.emplace(row->EventGameType, record);
    }
}

Shared<CEventGameData> CEventGameManager::GetEventGameData(EVENT_GAME_TYPE type) const {
    return m_EventGameDic.ValueOr(type);
}

bool CEventGameManager::CheckPlayableGames() const {
    return std::ranges::any_of(m_EventGameDic, [](const auto& entry) { return entry.second->IsPlayable; });
}

std::vector<Shared<CEventGameData>> CEventGameManager::GetPlayableEventGameList() const {
    std::vector<Shared<CEventGameData>> games;
    for (const auto& [type, game] : m_EventGameDic) {
        if (game->IsPlayable) games.push_back(game);
    }
    return games;
}

int CEventGameManager::GetEventGamePoint(EVENT_GAME_TYPE type) const {
    const auto game = GetEventGameData(type);
    return game ? game->CurrentPoint : 0;
}

void CEventGameManager::SetEventGamePoint(const std::vector<WSEventGamePointData>& points) {
    for (const auto& point : points) {
        // Each game decides what a new value means: the lucky box stores it, while the arcade and
        // the draw of lots ignore it.
        if (const auto game = GetEventGameData(point.Type)) game->SetEventGamePoint(point.Point);
    }
}

// Types other than these two get an empty name, and GetPointDesc follows the same split.
std::string CEventGameManager::GetPointName(EVENT_GAME_TYPE type) {
    if (type == EVENT_GAME_TYPE::EGT_BINGO) return GetML("SYS_BINGO_POINT_NAME");
    if (type == EVENT_GAME_TYPE::EGT_GLOBAL) return GetML("SYS_EVENT_ASSET_03_NAME");
    return "";
}

std::string CEventGameManager::GetPointDesc(EVENT_GAME_TYPE type) {
    if (type == EVENT_GAME_TYPE::EGT_BINGO) return GetML("SYS_BINGO_POINT_DESC");
    if (type == EVENT_GAME_TYPE::EGT_GLOBAL) return GetML("SYS_EVENT_ASSET_03_DESC");
    return "";
}

// `record` must not be null, since CheckPlayableGames and GetPlayableEventGameList dereference
// what the map holds.
void CEventGameManager::SetTestData(EVENT_GAME_TYPE type, Shared<CEventGameData> record) {
    // An emplace on a type already held changes nothing and returns false, so the earlier record
    // stays and the refusal is logged.
    if (!m_EventGameDic.emplace(type, std::move(record)).second)
        CDebug::LogError(Format("CEventGameManager: a second game of type {0}", int(type)));
}
