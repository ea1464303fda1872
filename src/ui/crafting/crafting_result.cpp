#include "ui/crafting/crafting_result.h"

#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

Shared<WindowResult<>> CUICraftingResult::Open(std::vector<WSItemData> items, bool activeButtons) {
    const auto result = NewResult();
    // It stands over the window that crafted, which is still there when the result closes.
    m_eType = WINDOW_TYPE::WT_SUBWINDOW;
    m_bActiveButtons = activeButtons;
    CUIManager::HideTopMenu(true);
    m_TouchCatcher->SetActive(true);
    m_ResultItems = std::move(items);
    if (m_ResultItems.size() > MaxItems) m_ResultItems.resize(MaxItems);
    m_ButtonsObj->SetActive(activeButtons);
    OpenUI();
    return result;
}

void CUICraftingResult::OnOpen() {
    CUIWindow::OnOpen();
    SetResultItems(true);
}

void CUICraftingResult::OnClose() {
    m_ResultItems.clear();
    m_SelectedUIDList.clear();
    CUIManager::HideTopMenu(false);
    m_Result->Done();
}

bool CUICraftingResult::IsPresenting() const { return m_TouchCatcher && m_TouchCatcher->IsActive(); }

bool CUICraftingResult::OnTopSubMenuBackStep() {
    if (!IsPresenting()) return false;
    OnSkip();
    return true;
}

void CUICraftingResult::SetResultItems(bool perform) {
    if (m_ResultItems.empty()) return Close();
    m_SelectedUIDList.clear();
    DrawCells();
    UpdateButtons();
    if (perform) Run(CoPresent());
}

void CUICraftingResult::DrawCells() {
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        const bool shown = i < m_ResultItems.size();
        m_Cells[i]->SetActive(shown);
        if (!shown) continue;
        const WSItemData& item = m_ResultItems[i];
        const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
        m_CellSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, item.ItemID, 0, item.ItemUID);
        m_CellSlots[i]->SetShowCount(false);
        m_CellNames[i]->SetText(record ? record->NameIDSymbol.GetText() : std::string());
        if (record) m_CellNames[i]->SetColor(CUICommonSprites::GetColor(record->ItemGrade));
        m_CellSelections[i]->SetActive(m_SelectedUIDList.contains(item.ItemUID));
    }
}

void CUICraftingResult::UpdateButtons() {
    const bool any = !m_SelectedUIDList.empty();
    m_SelectCancelButton->GetNode()->SetActive(m_bActiveButtons && any);
    m_SellButton->SetInteractable(any);
    m_DissolveButton->SetInteractable(any);
}

Routine CUICraftingResult::CoPresent() {
    for (const auto& cell : m_Cells) cell->SetActive(false);
    co_await CraftingDirector();
    // The pieces come in one after another, unless the player skipped meanwhile.
    for (size_t i = 0; i < m_Cells.size() && i < m_ResultItems.size(); ++i) {
        if (!IsPresenting()) break;
        m_Cells[i]->SetActive(true);
        co_await WaitSeconds(0.1f);
    }
    DrawCells();
    m_TouchCatcher->SetActive(false);
}

Routine CUICraftingResult::CraftingDirector() {
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    if (!scene || !scene->CraftCharacter() || !scene->CameraController()) co_return;
    const Handle<CLobbyCharacterController> character = scene->CraftCharacter();
    const Handle<CLobbyCameraController> camera = scene->CameraController();
    character->GetNode()->SetActive(true);
    camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::AGIT_CRAFT_ANIMATION, scene->m_LookAtCraftCharacter);

    // The animator may never reach the state (a model without it, a clip that fails to load): the performance then
    // ends after its time-out rather than leaving every window hidden.
    const Handle<Animator> animator = character->PlayAnimation("LobbyCraft");
    float waited = 0;
    const AnimatorId state("LobbyCraft");
    while (animator && waited < DirectorTimeOut && IsPresenting()) {
        const AnimatorStateInfo now = animator->CurrentState();
        if (now.IsName(state) && now.NormalizedTime >= 1) break;
        co_await NextFrame();
        waited += Time::UnscaledDelta();
    }
    if (camera) camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::AGIT_CRAFT, scene->m_LookAtCraft);
}

void CUICraftingResult::OnSkip() {
    for (size_t i = 0; i < m_Cells.size(); ++i) m_Cells[i]->SetActive(i < m_ResultItems.size());
    m_TouchCatcher->SetActive(false);
}

void CUICraftingResult::OnClickSelectItem(int index) {
    if (!m_bActiveButtons || index < 0 || size_t(index) >= m_ResultItems.size()) return;
    const WSItemData& item = m_ResultItems[size_t(index)];
    const Shared<CItem> held = CPlayer::ItemInventory().GetItem(item.ItemUID);
    if ((held && held->IsLock) || (!held && item.IsLock)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_ITEMLOCK_ERROR_02"));
        return;
    }
    if (!m_SelectedUIDList.erase(item.ItemUID)) m_SelectedUIDList.insert(item.ItemUID);
    DrawCells();
    UpdateButtons();
}

void CUICraftingResult::OnLongPressItem(int index) {
    if (index < 0 || size_t(index) >= m_ResultItems.size()) return;
    const Shared<CItem> held = CPlayer::ItemInventory().GetItem(m_ResultItems[size_t(index)].ItemUID);
    if (!held) return;
    if (const Handle<CUIItemInfoPopup> info = CUIManager::Instance().GetUI<CUIItemInfoPopup>())
        info->Open(held, nullptr, false, false);
}

void CUICraftingResult::OnClickSelectCancel() {
    m_SelectedUIDList.clear();
    DrawCells();
    UpdateButtons();
}

void CUICraftingResult::OnClickSell() {
    if (!m_SelectedUIDList.empty()) Run(CoGiveUp(false));
}

void CUICraftingResult::OnClickDisassemble() {
    if (!m_SelectedUIDList.empty()) Run(CoGiveUp(true));
}

Routine CUICraftingResult::CoGiveUp(bool dissolve) {
    int64_t gold = 0;
    bool warn = false;
    bool preset = false;
    std::vector<std::string> uids;
    for (const int64_t uid : m_SelectedUIDList) {
        uids.push_back(std::to_string(uid));
        const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
        if (!item) continue;
        gold += item->Templet->SellPrice;
        warn = warn || item->Templet->ItemGrade > ITEM_GRADE::IG_MAGIC || item->Templet->BasicStar > 4;
        preset = preset || CPlayer::ItemInventory().IsIncludePreset(uid);
    }
    const std::string ending = GetML(dissolve ? "SYS_ITEMFIX_TOOLTIP03" : "SYS_ITEMFIX_TOOLTIP02");
    const std::string text = (warn ? GetML("SYS_ITEMFIX_TOOLTIP04") + "\n" : std::string()) + ending;
    const std::string title = GetML(dissolve ? "SYS_ITEMFIX_DISSOLVE" : "SYS_ITEMFIX_SELL");
    auto question = CUIMessageBox::QuestionMessage(title, text);
    if (!dissolve) question->SetPrice(ASSET_TYPE::AT_GOLD, gold);
    if (!co_await question->ResultButton()) co_return;
    if (preset && !co_await CUIMessageBox::QuestionMessage(title, GetML("SYS_PRESET_TOOLTIP_005") + "\n" + ending)
                       ->ResultButton())
        co_return;

    RewardInfoList lines;
    if (dissolve) {
        CWebREQ_ItemDissolve request;
        request.ItemList = uids;
        const auto answer = co_await CNetwork::Request(std::move(request));
        if (!answer) co_return;
        lines = answer->ResultInfoList;
    } else {
        CWebREQ_ItemSell request;
        request.ItemList = uids;
        const auto answer = co_await CNetwork::Request(std::move(request));
        if (!answer) co_return;
        lines = answer->ResultInfoList;
    }
    for (const int64_t uid : m_SelectedUIDList) CPlayer::ItemInventory().RemoveItem(uid);
    std::erase_if(m_ResultItems, [this](const WSItemData& item) { return m_SelectedUIDList.contains(item.ItemUID); });
    m_SelectedUIDList.clear();
    SetResultItems(false);
    CUIManager::Instance().OpenReward(lines)->SetTitle(
        GetML(dissolve ? "SYS_ITEMFIX_TOOLTIP06" : "SYS_ITEMFIX_TOOLTIP05"));
}
