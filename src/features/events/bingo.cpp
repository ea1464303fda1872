/*
 * Holds the progress of the bingo game and derives from it what is completed, claimable or worth a
 * notice. The constructor indexes the boards and line rewards of this one event; afterwards only
 * CurrentStep, the drawn numbers and the received rewards change, through the setters. The queries
 * compare a board's page number with CurrentStep and find the board first by its ID or page
 * number, so an unknown board gives null and is handled in each of them.
 */
#include "features/events/bingo.h"

#include "data/loader/table_loader.h"
#include "features/progression/missions/mission_manager.h"
#include "features/support_events/anniversary.h"
#include "foundation/debug.h"
#include "player/player_queries.h"
#include "ui/events/event_bingo.h"
#include "ui/events/event_festival.h"
#include "ui/framework/ui_manager.h"

CEventGameData_Bingo::CEventGameData_Bingo(int eventGameID, const WSEventGameBingoData& game) : CEventGameData(game) {
    m_EventGameTemplet = TableLoader::GetTemplet<CEventGameTemplet>(eventGameID);
    // Returning here leaves the indexes and both lists empty, so each later lookup of a board
    // gives null.
    if (!m_EventGameTemplet) {
        CDebug::LogFormat("[확인용] BingoTemplet not found. id : {0}", eventGameID);
        return;
    }
    IsPlayable = m_EventGameTemplet->ID > 0;
    // A list missing from the server's data is treated as empty.
    BingoNumberList = game.EventMiniGameNumberList.value_or(std::vector<int>{});
    BingoRewardList = game.EventMiniGameRewardList.value_or(std::vector<int>{});

    for (const auto page : TableLoader::GetTemplets<CBingoPageTemplet>()) {
        if (page->EventGameID != eventGameID) continue;
        // Each row is indexed twice, by ID and by page number. If a key occurs twice, the first
        // row stays.
        m_BingoPageTempletDicByPageID.try_emplace(page->ID, page);
        m_BingoPageTempletDicByPage.try_emplace(page->Page, page);
    }
    for (const auto line : TableLoader::GetTemplets<CBingoLineRewardTemplet>()) {
        if (line->EventGameID == eventGameID) m_BingoLineRewardTempletsDic[line->BingoPageID].push_back(line);
    }
}

// The given list replaces the old one, so it must hold all rewards received so far, not just the
// new one.
void CEventGameData_Bingo::SetBingoRewardList(std::vector<int> lineRewardIDs) {
    for (const int id : lineRewardIDs) CDebug::LogFormat("Bingo line reward {0}", id);
    BingoRewardList = std::move(lineRewardIDs);
}

void CEventGameData_Bingo::SetBingoClear() {
    ++CurrentStep;
    // The numbers belong to the finished board. If 4 had been drawn on page 1 and stayed in the
    // list, number 4 on page 2 would count as drawn at once.
    BingoNumberList.clear();
}

bool CEventGameData_Bingo::IsBingoCompletedByPageID(int pageID) const {
    const auto page = GetPageByID(pageID);
    return page && page->Page < CurrentStep;
}

bool CEventGameData_Bingo::IsBingoPlaying(int pageID) const {
    const auto page = GetPageByID(pageID);
    return page && page->Page == CurrentStep;
}

bool CEventGameData_Bingo::IsBingoCompletedPage(int page) const {
    const auto board = GetPage(page);
    return board && board->Page < CurrentStep;
}

bool CEventGameData_Bingo::IsUnNotiCheck(int page) const {
    const auto board = GetPage(page);
    // Unlike in IsBingoCompletedPage, a missing board counts as done. After the last of three
    // boards CurrentStep is 4, page 4 does not exist, and the result is true.
    return !board || board->Page < CurrentStep;
}

bool CEventGameData_Bingo::IsCompleteNode(int pageID, int number) const {
    // On a completed board each number counts as done although its draws have been cleared; on a
    // locked board none does.
    if (IsBingoCompletedByPageID(pageID)) return true;
    return IsBingoPlaying(pageID) && std::ranges::count(BingoNumberList, number) > 0;
}

bool CEventGameData_Bingo::IsGetLineReward(int lineRewardID) const {
    return std::ranges::count(BingoRewardList, lineRewardID) > 0;
}

bool CEventGameData_Bingo::IsBingoLineCompleted(int lineRewardID) const {
    const auto line = TableLoader::GetTemplet<CBingoLineRewardTemplet>(lineRewardID);
    if (!line) return false;
    const auto page = GetPageByID(line->BingoPageID);
    // The lines of a completed board never count again, so their unclaimed rewards are lost.
    if (!page || page->Page != CurrentStep) return false;
    // A line needing 1, 2 and 3 is not complete while only 3 and 1 are drawn. A line that needs no
    // numbers would be complete at once.
    return std::ranges::all_of(line->NeedNumberList,
                               [&](int number) { return IsCompleteNode(line->BingoPageID, number); });
}

bool CEventGameData_Bingo::CanGetLineReward(int lineRewardID) const {
    return !IsGetLineReward(lineRewardID) && IsBingoLineCompleted(lineRewardID);
}

bool CEventGameData_Bingo::CanGetCompleteReward(int pageID) const {
    const auto lines = GetLineRewards(pageID);
    // Both tests are needed: all_of is true for an empty list, and a completed board still has all
    // its line rewards in the received list.
    if (lines.empty() || IsBingoCompletedByPageID(pageID)) return false;
    return std::ranges::all_of(lines, [&](const auto& line) { return IsGetLineReward(line->ID); });
}

bool CEventGameData_Bingo::CanAnyGetReward() const {
    const auto page = GetPage(CurrentStep);
    // No board is found once the last one is completed, so nothing is left to claim.
    if (!page) return false;
    const auto lines = GetLineRewards(page->ID);
    if (lines.empty()) return false;
    if (CanGetCompleteReward(page->ID)) return true;
    return std::ranges::any_of(lines, [&](const auto& line) { return CanGetLineReward(line->ID); });
}

bool CEventGameData_Bingo::IsUseBingoCoin(int page) const {
    const auto board = GetPage(page);
    // The board itself sets how much of the asset is required; an unknown page gives false.
    return board && CPlayer::IsEnoughAsset(ASSET_TYPE::AT_EVENT_MINI_GAME, board->UseDice);
}

bool CEventGameData_Bingo::IsNotice() const {
    if (!IsPlayable) return false;
    // Being able to pay on the current board is enough for a notice, even with no reward waiting.
    if (IsUseBingoCoin(CurrentStep) || CanAnyGetReward()) return true;
    const auto& missions = CMissionManager::Instance();
    return missions.IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_BINGO) ||
           missions.IsGetRewardMission(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
}

void CEventGameData_Bingo::OpenUI() {
    if (CPlayer::AnniversaryFestival().IsEnable()) {
        if (const auto festival = CUIManager::Instance().GetUI<CUIAnniversaryFestivalMain>())
            festival->Open(int(CUIAnniversaryFestivalMain::MAIN_MENU::BINGO));
        // Returns even if the festival window could not be had, so the separate bingo window never
        // opens while the festival is enabled.
        return;
    }
    if (const auto window = CUIManager::Instance().GetUI<CUIEventBingo>()) window->Open();
}
