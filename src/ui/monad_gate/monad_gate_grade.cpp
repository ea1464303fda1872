/*
 * Lists the current theme's grades and asks the server to change to the chosen one. Opening clears
 * the selection, then UpdateUI sets it to the current grade; a click on a cell moves
 * m_SelectGradeID on the scroll view, and the cells compare their row with that one id to draw
 * their selection. OnClickGradeSelect turns the id into a request, and the reply runs UpdateUI
 * again, so the popup follows the gate's data.
 */
#include "ui/monad_gate/monad_gate_grade.h"

#include "base/format.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/text.h"
#include "net/network.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_lobby.h"

namespace {

Handle<CMonadGateData> GradeGate() { return CDataManager::MonadGateData(); }

}  // namespace

void CUIMonadGateGradeSettingScrollCell::UpdateContent(const Row<CMonadGateDepthTemplet>& depth) {
    m_MonadGateDepthTemplet = depth;
    if (!depth) return;
    m_Title->SetText(GetML(depth->DepthName));
    m_EnemyLevel->SetText(GetML("SYS_MONAD_GATE_ENEMY_LEVEL", std::to_string(depth->DepthMonsterLevelMin),
                                std::to_string(depth->DepthMonsterLevelMax)));
    m_Desc->SetText(GetML(depth->DepthDesc));
    m_RewardRatio->SetText(Format("{0}", depth->GetDepthRewardRatio()));
    const auto gate = GradeGate();
    // With a highest grade of 2, grades 1 and 2 are open and 3 is locked. Without gate data only
    // grade 1 counts as reached.
    const bool locked = (gate ? gate->GetMaxGrade() : 1) < depth->Grade;
    m_LockObj->SetActive(locked);
    m_Button->SetInteractable(!locked);
    m_LockDesc->SetText(depth->LockDesc.empty() ? std::string() : GetML(depth->LockDesc));
    // Cells are reused for other rows, so the selection lines are redrawn along with the content.
    UpdateSelection();
}

void CUIMonadGateGradeSettingScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    m_SelelctLineObj1->SetActive(selected);
    if (m_SelelctLineObj2) m_SelelctLineObj2->SetActive(selected);
}

void CUIMonadGateGradeSettingScrollView::InitializeCell(Handle<CUIReuseCell<Row<CMonadGateDepthTemplet>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto grade = dynamic_cast<CUIMonadGateGradeSettingScrollCell*>(cell.Get())) {
        // The cell knows only its index, so the row is looked up here; an index outside the data
        // or an empty row counts as not selected.
        grade->IsSelectFunc = Guard([this](int index) {
            return index >= 0 && size_t(index) < m_CellData->size() && m_CellData->at(size_t(index)) &&
                   m_CellData->at(size_t(index))->ID == m_SelectGradeID;
        });
    }
}

void CUIMonadGateGradeSettingPopup::OnAwake() {
    m_ScrollView->OnClickAction = Guard([this](const Row<CMonadGateDepthTemplet>& depth) { OnClickCellItem(depth); });
}

void CUIMonadGateGradeSettingPopup::OnOpen() {
    PopupWindow::OnOpen();
    InitData();
    UpdateUI();
}

void CUIMonadGateGradeSettingPopup::UpdateUI() {
    const auto gate = GradeGate();
    if (!gate) return;
    const auto depths = gate->GetCurrentGradeTemplets();
    m_ScrollView->SetData(std::vector<Row<CMonadGateDepthTemplet>>(depths.begin(), depths.end()));
    const auto current = gate->GetCurrentGradeTemplet();
    // This replaces a choice not yet confirmed with the grade in force, or with 0 if there is
    // none.
    m_ScrollView->m_SelectGradeID = current ? current->ID : 0;
    m_ScrollView->UpdateCellsSelection();
    m_CurrentGrade->SetText(GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_01", std::to_string(gate->GetGrade())));
}

void CUIMonadGateGradeSettingPopup::OnClickCellItem(const Row<CMonadGateDepthTemplet>& depth) {
    if (!depth) return;
    m_ScrollView->m_SelectGradeID = depth->ID;
    m_ScrollView->UpdateCellsSelection();
}

void CUIMonadGateGradeSettingPopup::OnClickGradeSelect() {
    const auto gate = GradeGate();
    if (!gate) return;
    // A theme's depth rows carry their grade as their id, so the chosen row's id is the grade asked for.
    const int selected = m_ScrollView->m_SelectGradeID;
    // 0 stands for no choice, the value InitData sets.
    if (selected == 0) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MISSION_MONAD_GATE_LEVEL_SETTING_NOTICE"));
        return;
    }
    if (selected == gate->GetGrade()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MISSION_MONAD_GATE_LEVEL_SETTING_NOTICE_02"));
        return;
    }
    CWebREQ_MonadGateGradeChange request;
    request.ThemeID = gate->GetThemeID();
    // The grade travels in eight bits, so the id must not exceed 255.
    request.Grade = uint8_t(selected);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_MonadGateGradeChange>) {
                          CUIMessageBox::NotifyMessage(GetML("SYS_MISSION_MONAD_GATE_LEVEL_SETTING_NOTICE_03"));
                          UpdateUI();
                      }));
}

// The lobby is redrawn first, so the new grade is on its label when the camera returns.
void CUIMonadGateGradeSettingPopup::OnClose() {
    if (const auto lobby = CUIManager::Instance().FindOpen<CUIMonadGate>()) {
        lobby->UpdateUI();
        lobby->MoveMonadGateLobby();
    }
}
