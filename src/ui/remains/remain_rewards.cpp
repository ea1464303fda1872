/*
 * Fills two reward popups of a remains floor: the list of what its boxes of one type hold, and the
 * choice of the weekly reward. Each Open stores its arguments before OpenUI, and OnOpen reads them
 * back from the members. Confirming sends the selected ID through CPveRemainsDataManager, and the
 * reward popup that follows leads on to the floor's result or to the check for a new area.
 */
#include "ui/remains/remain_rewards.h"

#include "assets/sound_manager.h"
#include "data/items/reward_tables.h"
#include "data/modes/remains_tables.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/text.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/lobby/open_area_popup.h"

#include <algorithm>

// ---- The boxes' rewards ----

void CUIRemainBoxRewardInfo::Open(int floorID, NODE_TYPE boxType) {
    m_nFloorId = floorID;
    m_EBoxType = boxType;
    OpenUI();
}

void CUIRemainBoxRewardInfo::OnOpen() {
    PopupWindow::OnOpen();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN_2);
    auto& remains = CPveRemainsDataManager::Instance();
    // Both halves are needed: while another floor is being played, this floor's boxes are still
    // judged by its record.
    const bool playing = remains.IsRemainsPlaying() && remains.GetPlayingFloorID() == m_nFloorId;
    const auto record = remains.GetRemainsData(m_nFloorId);
    // On the floor being played a box is taken once this run has opened it; elsewhere once the floor's record holds it.
    const auto taken = [&](int nodeID) {
        if (playing) return remains.IsLocalActionNode(nodeID);
        // A floor without a record has no box taken.
        return record &&
               std::ranges::find(record->NodeList, nodeID, &WSRemainsNodeData::NodeID) != record->NodeList.end();
    };

    RewardSlotList slots;
    for (const auto& box : RemainsTables::Instance().GetRemainsNodeList(m_nFloorId)) {
        if (box->NodeType != m_EBoxType) continue;
        CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(box->GetIntValue_0(0)), slots, false,
                                        taken(box->NodeID), false, 0);
    }
    m_RewardScrollView->SetData(std::move(slots), false, true);
}

void CUIRemainBoxRewardInfo::Close() { CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE_2); }

void CUIRemainBoxRewardInfo::Release() {
    PopupWindow::Release();
    m_RewardScrollView->Release();
}

// ---- The weekly reward's choice ----

void CUIRemainClearRewardPopup::Open(std::vector<Shared<CUIDisplayItem>> items, int floorID) {
    m_DisplayItems = std::move(items);
    m_CurrentFloorID = floorID;
    OpenUI();
}

void CUIRemainClearRewardPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_ItemScrollView->SetData(m_DisplayItems, false, true);
    m_ItemScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnClickItem(item); });
    // The first item is selected in advance, so that confirming without a tap sends its ID.
    if (!m_DisplayItems.empty()) OnClickItem(m_DisplayItems.front());
}

void CUIRemainClearRewardPopup::OnClickItem(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    m_ItemScrollView->SelectItem(item);
    m_nSelectID = item->m_nTempletID;
}

void CUIRemainClearRewardPopup::OnClickConfirmReward() {
    // The floor is copied because the answer comes after Close(); neither callback captures the
    // popup.
    const int floorID = m_CurrentFloorID;
    CPveRemainsDataManager::Instance().RequestWeekRemainReward(m_nSelectID, [floorID](const RewardInfoList& rewards) {
        auto& ui = CUIManager::Instance();
        ui.OpenReward(rewards, true)->SetTitle(GetML("SYS_REWARD_ITEM"))->OnComplete([floorID] {
            auto& ui = CUIManager::Instance();
            if (ui.m_UITopMenu) ui.m_UITopMenu->UpdateProperty();
            // Over the map the open-area popup shows the result. Elsewhere the manager is given
            // the floor first and then runs its check, and a floor ID below 1 does neither.
            if (ui.IsOpen("CUIRemainMap")) {
                if (const auto popup = ui.GetUI<CUIOpenAreaPopup>()) popup->OpenRemainResult(floorID);
            } else if (floorID >= 1) {
                auto& remains = CPveRemainsDataManager::Instance();
                remains.SetCheckLoopLevel(floorID);
                remains.ResultCheckNewAreaOpen();
            }
        });
    });
    Close();
}

void CUIRemainClearRewardPopup::Release() {
    PopupWindow::Release();
    m_ItemScrollView->Release();
    // The items are shared, so clearing the list gives up only this popup's hold on them.
    m_DisplayItems.clear();
    m_DisplayItems.shrink_to_fit();
    m_nSelectID = 0;
}
