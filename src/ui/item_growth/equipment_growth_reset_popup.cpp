/*
 * Runs one growth reset, from the check of the piece to the answer the caller awaits. `Open` picks
 * the piece and either answers false at once or opens the window, where `OnOpen` fills in what
 * comes back and what it costs. A tap on the reset button leads through `OnClickResetGrowth` to
 * `CoReset`, which asks the server, plays the effect and shows the rewards. `m_Reset` carries the
 * outcome: it is cleared in `Open`, set after the rewards, and read by both `Close` and `OnClose`.
 */
#include "ui/item_growth/equipment_growth_reset_popup.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "engine/particles/particle_system.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/icons.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/thumbnails/item_slot.h"

void CUIEquipmentGrowthResetPopup::OnAwake() {
    PopupWindow::OnAwake();
    m_RecallMaterialID = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EQUIP_RESET_MATERIAL_ITEM_ID);
}

bool CUIEquipmentGrowthResetPopup::CanResetGrowth(const CItem& item) {
    // One point of experience is enough, even without a level gained: experience 1 with
    // breakthrough 0 passes, 0 with 0 does not.
    return item.EnchantExp >= 1 || item.BreakLimitCount != 0;
}

Shared<WindowResult<bool>> CUIEquipmentGrowthResetPopup::Open(int64_t itemUID) {
    const auto result = NewResult();
    // Cleared before anything else, or a cancel after an earlier successful reset would still
    // answer true.
    m_Reset = false;
    m_EquipItem = CPlayer::ItemInventory().GetItem(itemUID);
    if (!m_EquipItem) {
        CDebug::Log(Format("Not found item UID : {0}", itemUID));
        result->Done(false);
        return result;
    }
    if (!CanResetGrowth(*m_EquipItem)) {
        m_EquipItem = nullptr;
        CUIManager::Instance().SimpleMessage(GetML("SYS_GEAR_RESET_DESC_01"), 2);
        result->Done(false);
        return result;
    }
    // `CoReset` leaves the effect node active, so it is hidden again before the window shows.
    m_RecallEffect->SetActive(false);
    OpenUI();
    return result;
}

void CUIEquipmentGrowthResetPopup::OnOpen() {
    PopupWindow::OnOpen();
    if (!m_EquipItem) return;
    SetReturnItem();
    const Shared<CItem> material = CPlayer::ItemInventory().FindItemByTempletID(m_RecallMaterialID);
    // No stack counts as 0 owned. The price is one unit, so the button works from 1 upwards.
    const int64_t owned = material ? material->Quantity : 0;
    m_MaterialItem->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_RecallMaterialID, 0);
    m_MaterialItem->SetHaveCount(1, owned);
    m_ResetButton->SetInteractable(owned > 0);
}

void CUIEquipmentGrowthResetPopup::SetReturnItem() {
    m_ReturnItemList = m_EquipItem->GetResetReturnMaterials();
    m_ItemScrollView->SetData(m_ReturnItemList, false, true);
}

void CUIEquipmentGrowthResetPopup::OnClickResetGrowth() {
    if (!m_EquipItem) return;
    // Looked up afresh at the tap, because `OnOpen` keeps only the quantity; a stack gone since
    // then sends nothing.
    m_RecallMaterialItem = CPlayer::ItemInventory().FindItemByTempletID(m_RecallMaterialID);
    if (!m_RecallMaterialItem) return;
    Run(CoReset(m_RecallMaterialItem->UID));
}

Routine CUIEquipmentGrowthResetPopup::CoReset(int64_t materialUID) {
    CWebREQ_ItemEnchantReset request;
    request.ItemUID = std::to_string(m_EquipItem->UID);
    request.UseItemUID = std::to_string(materialUID);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // A refusal leaves the popup as it was, for another try or a cancel.
    if (!answer) co_return;

    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Char_Recall");
    m_RecallEffect->SetActive(true);
    // Waits frame by frame until the burst dies. Without a particle system the handle is null and
    // the wait ends at once.
    for (const Handle<ParticleSystem> burst = m_RecallEffect->GetComponentInChildren<ParticleSystem>();
         burst && burst->IsAlive();)
        co_await NextFrame();
    AnswerSteps::RefreshTopBar();
    ui.LockWindows(false);
    co_await ui.OpenReward(answer->ResultInfoList)->SetTitle(GetML("SYS_GROWTH_RECALL_RESULT"))->RewardResult();
    // Must come before `Close`, which hands this value to the caller.
    m_Reset = true;
    Close();
}

void CUIEquipmentGrowthResetPopup::Close() {
    if (m_Result) m_Result->Done(m_Reset);
    PopupWindow::Close();
}

void CUIEquipmentGrowthResetPopup::OnClose() {
    // A close that the window manager makes answers too.
    m_Result->Done(m_Reset);
    m_ItemScrollView->SetData(std::vector<Shared<CUIDisplayItem>>{}, false, true);
    m_ReturnItemList.clear();
    m_MaterialItem->Release();
    m_EquipItem = nullptr;
    m_RecallMaterialItem = nullptr;
}
