/*
 * Two popups about the island's grade: one offers to repeat a completed grade or go on to the
 * next, the other to switch to a selected grade. Both read the shared island data for display but
 * leave the grade itself alone; a press sends an event and closes the popup.
 */
#include "ui/ruin_island/ruin_island_grade_popups.h"

#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/ui/text.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "ui/framework/ui_manager.h"

void CUIRuinIslandExplorationCompletePopup::OnOpen() {
    PopupWindow::OnOpen();
    const int grade = CDataManager::m_RuinIsland()->m_CurGrade;
    m_GradeInfoText->SetText(GetML("SYS_EXPLORATION_COMPLETE_POPUP_GRADE", grade));

    const auto& grades = ExplorationTables::Instance().m_dicExplorationTemplet;
    // The predicate accepts every row, so this finds the table's last one. With an empty table the
    // current grade counts as the last, which hides the way onward.
    const auto lastRow = grades.Last([](const CExplorationTemplet&) { return true; });
    const int last = lastRow ? lastRow->ID : grade;
    const bool more = grade != last;
    m_BattlePowerText->GetNode()->SetActive(more);
    m_NextGradeBtn->SetActive(more);
    if (!more) return;

    // At grade 3 of 5 this looks up row 4. The power shown is that of the last boss dungeon in the
    // row, or 0 if the row, its list or the dungeon is missing.
    const auto next = grades.Find(std::min(last, grade + 1));
    const auto dungeon = next && !next->BossDungeonIDList.empty()
                             ? StageTables::Instance().GetDungeonTemplet(next->BossDungeonIDList.back())
                             : nullptr;
    m_BattlePowerText->SetText(
        GetML("SYS_EXPLORATION_COMPLETE_POPUP_BATTLEPOWER", dungeon ? dungeon->RecommendBattlePower : 0));
}

void CUIRuinIslandExplorationCompletePopup::OnClickRetry() {
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_GRADE_REWARD_RETRY);
    Close();
}

void CUIRuinIslandExplorationCompletePopup::OnClickNext() {
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_GRADE_REWARD_NEXT);
    Close();
}

void CUIRuinIslandExplorationGradePopup::Open(int grade) {
    GetNode()->SetActive(true);
    // Kept for OnClickChangeGrade, which sends it with the event.
    m_SelectedGrade = grade;
    m_TitleGradeText->SetText(GetML("SYS_EXPLORATION_GRADE_POPUP_INFO", grade));
    m_ChangeGradeText->SetText(
        GetML("SYS_EXPLORATION_REMAIN_CHANGE_GRADE_TEXT", CDataManager::m_RuinIsland()->m_RemainChangeGradeCount,
              GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EXPLORATION_LEVEL_CHANGE_COUNT)));
}

void CUIRuinIslandExplorationGradePopup::OnClickChangeGrade() {
    // With no changes left the player gets a message and the popup stays open.
    if (CDataManager::m_RuinIsland()->m_RemainChangeGradeCount < 1) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_REMAIN_CHANGE_GRADE_ERROR"));
        return;
    }
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_GRADE_REWARD_CHANGE, {m_SelectedGrade});
    Close();
}
