/*
 * Shows the pieces a craft produced and lets the player sell or dissolve several at once. Open
 * fills m_ResultItems and OpenUI leads to OnOpen, which lists them and runs CoPresent: the smith's
 * performance, then the cells' entrances, then the buttons. The touch catcher's active state
 * doubles as the flag that this is still going on, so OnSkip ends it by switching the catcher off.
 * Taps gather UIDs in m_SelectedUIDList, CoGiveUp sends them to the server and redraws what is
 * left, and OnClose completes the result that Open handed to the caller.
 */
#include "ui/crafting/crafting_result.h"

#include "assets/sound_manager.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/agit_scene.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_item.h"
#include "ui/display/sub_options.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"

#include <algorithm>

// The result object is made first and OpenUI comes last, because OnOpen draws from the list, the
// button flag and the touch catcher prepared here. With an empty list OnOpen closes the window
// again, and the caller's result is then completed by OnClose.
Shared<WindowResult<>> CUICraftingResult::Open(std::vector<WSItemData> items, bool activeButtons) {
    const auto result = NewResult();
    // It stands over the window that crafted, which is still there when the result closes.
    m_eType = WINDOW_TYPE::WT_SUBWINDOW;
    m_bActiveButtons = activeButtons;
    m_ScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnClickSelectItem(item); });
    m_ScrollView->OnLongPressAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnLongPressItem(item); });
    CUIManager::HideTopMenu(true);
    m_TouchCatcher->SetActive(true);
    m_ResultItems.clear();
    for (const WSItemData& item : items) {
        const auto shown = CUIDisplayItem::OfOwned(item.ItemID, item.ItemUID, false, item.IsLock);
        shown->m_nCount = 0;
        shown->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
        m_ResultItems.push_back(shown);
    }
    m_ButtonsObj->SetActive(activeButtons);
    OpenUI();
    return result;
}

void CUICraftingResult::OnOpen() {
    CUIWindow::OnOpen();
    if (const auto buttons = ButtonTweens()) buttons->Reset("Button", true);
    SetResultItems(true);
}

void CUICraftingResult::Close() {
    m_ScrollView->Release();
    m_ResultItems.clear();
    CUIWindow::Close();
}

// Undoes what Open and CoPresent set up. The window may close while the performance is still
// waiting, so the block is released here as well, and the top menu hidden in Open comes back. Done
// completes the result after the lists are emptied.
void CUICraftingResult::OnClose() {
    CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
    m_ResultItems.clear();
    m_SelectedUIDList.clear();
    CUIManager::HideTopMenu(false);
    m_Result->Done();
    CUIManager::Instance().Notify(IEventType::UI_CUICRAFTINGRESULT_CLOSE);
}

Handle<CTweenGroupPlayer> CUICraftingResult::ButtonTweens() const {
    return m_ButtonsObj ? m_ButtonsObj->GetComponent<CTweenGroupPlayer>() : nullptr;
}

// True from Open until the touch catcher goes off, in OnSkip or at the end of CoPresent. The loops
// in CraftingDirector test it each frame, which is how a skip cuts them short.
bool CUICraftingResult::IsPresenting() const { return m_TouchCatcher && m_TouchCatcher->IsActive(); }

bool CUICraftingResult::OnTopSubMenuBackStep() {
    // Past the entrance the back key closes the result as it closes every panel.
    if (!IsPresenting()) return CUIWindow::OnTopSubMenuBackStep();
    OnSkip();
    return true;
}

// OnOpen passes true for the full performance; CoGiveUp passes false, so the pieces left over are
// redrawn without it. When the last piece has been sold or dissolved the list is empty and the
// window closes itself.
void CUICraftingResult::SetResultItems(bool perform) {
    if (m_ResultItems.empty()) return Close();
    m_SelectedUIDList.clear();
    m_ScrollView->ClearSelectItems();
    m_ScrollView->SetData(m_ResultItems);
    UpdateButtons();
    if (perform) Run(CoPresent());
}

void CUICraftingResult::UpdateButtons() {
    const bool any = !m_SelectedUIDList.empty();
    m_SelectCancelButton->GetNode()->SetActive(m_bActiveButtons && any);
    m_SellButton->SetInteractable(any);
    m_DissolveButton->SetInteractable(any);
}

Routine CUICraftingResult::CoPresent() {
    // The character works in the open scene: nothing covers it, and nothing takes a touch or the back key meanwhile.
    CUIManager& ui = CUIManager::Instance();
    const Handle<Object> self(this);
    ui.RegisterBlockWindow(self);
    ui.HideAllOpenedUI(true);
    // Every path out of the director must come back here, even with no character or camera, since
    // the two lines below lift the block and show the windows again.
    co_await CraftingDirector();
    ui.ReleaseBlockWindow(self);
    ui.HideAllOpenedUI(false);
    // Showing every window again brought the top bar back with them, which the result keeps hidden until it closes.
    CUIManager::HideTopMenu(true);
    // The pieces come in one after another.
    m_ScrollView->SetActiveCells(false);
    co_await m_ScrollView->TweenItem();
    co_await WaitSeconds(0.1f);
    if (const auto buttons = ButtonTweens()) buttons->Play("Button");
    m_TouchCatcher->SetActive(false);
}

Routine CUICraftingResult::CraftingDirector() {
    // The home base's smith, or the lobby's where the lobby crafts (the challenge modes' raid crafting).
    const Handle<CAgitScene> agit = CAgitScene::Instance();
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    Handle<CLobbyCharacterController> character;
    if (agit)
        character = agit->CraftingCharacter();
    else if (lobby)
        character = lobby->CraftCharacter();
    // Cleared before the early exits, so that CameraArrived never reports an earlier performance.
    m_bCameraArrived = false;
    if (!character) co_return;
    // The character waits hidden as a whole: its node wakes with its model.
    character->GetNode()->SetActive(true);
    CUtils::SetCraftingNPC(true, character);

    Handle<CLobbyCameraController> camera;
    Handle<Node> lookAtCharacter, lookAtBench;
    if (agit && agit->CameraController()) {
        camera = agit->CameraController();
        lookAtCharacter = agit->LookAtCraftCharacter();
        lookAtBench = agit->LookAtCraft();
    } else if (lobby && lobby->CameraController()) {
        camera = lobby->CameraController();
        lookAtCharacter = lobby->m_LookAtCraftCharacter;
        lookAtBench = lobby->m_LookAtCraft;
    }
    if (!camera) co_return;

    // The smith starts work once the camera has flown to him. A camera that never arrives (a scene without the
    // framing) gives up after the time-out, as the animator below does.
    const auto arrived = MakeShared<bool>(false);
    // The callback is set before the mode changes, so an arrival reported at once is not missed.
    // It holds the flag through a shared pointer, so a late call still writes to live memory even
    // when this routine is gone.
    camera->m_EndCallback = [arrived] { *arrived = true; };
    camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::AGIT_CRAFT_ANIMATION, lookAtCharacter);
    float waited = 0;
    // Three things end the wait: arrival, the time-out, or a skip. Unscaled time is counted, and
    // waited starts again from 0 for the animation, so the two waits together last about 12
    // seconds at most.
    while (!*arrived && waited < DirectorTimeOut && IsPresenting()) {
        co_await NextFrame();
        waited += Time::UnscaledDelta();
    }
    // After a time-out or a skip the callback is taken off the camera, so that it cannot fire
    // during a later flight.
    if (!*arrived && camera) camera->m_EndCallback = nullptr;
    m_bCameraArrived = *arrived;

    // The animator may never reach the state (a model without it, a clip that fails to load): the performance then
    // ends after its time-out rather than leaving every window hidden.
    const Handle<Animator> animator = character->PlayAnimation("LobbyCraft");
    waited = 0;
    const AnimatorId state("LobbyCraft");
    while (animator && waited < DirectorTimeOut && IsPresenting()) {
        const AnimatorStateInfo now = animator->CurrentState();
        // The name is checked as well as the time, because another state may already stand at 1 or
        // above; from 1 on the clip has run through once.
        if (now.IsName(state) && now.NormalizedTime >= 1) break;
        co_await NextFrame();
        waited += Time::UnscaledDelta();
    }
    if (camera) camera->SetCameraMode(CLobbyCameraController::CAMERA_MODE::AGIT_CRAFT, lookAtBench);
}

void CUICraftingResult::OnSkip() {
    m_ScrollView->Skip();
    m_TouchCatcher->SetActive(false);
}

void CUICraftingResult::OnClickSelectItem(const Shared<CUIDisplayItem>& item) {
    if (!m_bActiveButtons || !item) return;
    if (item->m_bIsLock) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_ITEMLOCK_ERROR_02"));
        return;
    }
    m_ScrollView->SelectItem(item);
    // Toggles: erase returns 0 when the UID was not selected, and only then is it inserted. A
    // second tap on the same piece takes it out again.
    if (!m_SelectedUIDList.erase(item->m_nItemUID)) m_SelectedUIDList.insert(item->m_nItemUID);
    UpdateButtons();
}

void CUICraftingResult::OnLongPressItem(const Shared<CUIDisplayItem>& item) {
    const Shared<CItem> held = item ? CPlayer::ItemInventory().GetItem(item->m_nItemUID) : nullptr;
    if (!held) return;
    const Shared<CCharacterData> wearer =
        held->CharacterUID >= 1 ? CPlayer::CharacterInventory().GetCharacter(held->CharacterUID) : nullptr;
    if (const Handle<CUIItemInfoPopup> info = CUIManager::Instance().GetUI<CUIItemInfoPopup>())
        info->Open(held, wearer, false, false);
}

void CUICraftingResult::OnClickSelectCancel() {
    m_SelectedUIDList.clear();
    m_ScrollView->ClearSelectItems();
    UpdateButtons();
}

void CUICraftingResult::OnClickSell() {
    if (!m_SelectedUIDList.empty()) Run(CoGiveUp(false));
}

void CUICraftingResult::OnClickDisassemble() {
    if (!m_SelectedUIDList.empty()) Run(CoGiveUp(true));
}

// Asks first, then sends, and changes local data only after the server has answered. A refusal or
// a failed request leaves the inventory and the list as they were. Both actions share the path;
// only the texts, the price line, the request and the sound differ.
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
        // One piece is enough to raise the warning: a grade above IG_MAGIC, or more than 4 stars,
        // so a 5-star piece warns whatever its grade.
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
    // The selection is still needed twice here: to drop the pieces from the inventory and then
    // from the shown list. It may be cleared only after both, because the erase test looks each
    // UID up in it.
    for (const int64_t uid : m_SelectedUIDList) CPlayer::ItemInventory().RemoveItem(uid);
    std::erase_if(m_ResultItems,
                  [this](const Shared<CUIDisplayItem>& item) { return m_SelectedUIDList.contains(item->m_nItemUID); });
    m_SelectedUIDList.clear();
    // This closes the window when nothing is left, so the sound and the reward list below use only
    // locals and the managers.
    SetResultItems(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, dissolve ? "UI_Effect_Equip_Disassemble" : "UI_Sell_Item_01");
    CUIManager::Instance().OpenReward(lines)->SetTitle(
        GetML(dissolve ? "SYS_ITEMFIX_TOOLTIP06" : "SYS_ITEMFIX_TOOLTIP05"));
}

// ---- A crafted piece ----

void CUICraftResultScrollCell::UpdateContent(const Shared<CUIDisplayItem>& item) {
    m_ItemTemplet = item ? ItemTables::Instance().GetItemTemplet(item->m_nTempletID) : nullptr;
    if (!m_ItemTemplet) return;
    m_NameText->SetText(m_ItemTemplet->NameIDSymbol.GetText());
    m_NameText->SetColor(CUICommonSprites::GetColor(m_ItemTemplet->ItemGrade));
    item->m_bSimpleEquipItem = true;
    m_ItemThumbnailSlot->SetData(item);
    m_ItemThumbnailSlot->SetShowCount(false);

    for (const Handle<Node>& effect : m_GradeEffects) effect->SetActive(false);
    for (const Handle<Node>& effect : m_SubOptionTopLevelEffects) effect->SetActive(false);
    m_EffectObj->SetActive(false);
    m_eRewardEquipGrade = REWARD_EQUIP_GRADE::NONE;

    const auto hideAll = [this] {
        for (const auto& text : m_MainStatTexts) text->GetNode()->SetActive(false);
        for (const auto& text : m_SubStatTexts) text->GetNode()->SetActive(false);
    };
    // Stats and the reward grade come from the piece in the inventory, found by its UID. For
    // anything but equipment, or for a piece no longer held, the stat lines are hidden and the
    // reward grade stays NONE.
    const Shared<CItem> held =
        m_ItemTemplet->ItemType == ITEM_TYPE::IT_EQUIP ? CPlayer::ItemInventory().GetItem(item->m_nItemUID) : nullptr;
    if (!held) {
        hideAll();
    } else {
        m_eRewardEquipGrade = CUtilUI::GetRewardEquipGrade(held);
        for (size_t i = 0; i < m_MainStatTexts.size(); ++i) {
            const bool shown = i < held->m_MainOptionList.size();
            m_MainStatTexts[i]->GetNode()->SetActive(shown);
            if (shown) m_MainStatTexts[i]->SetMainData(held->m_MainOptionList[i]);
        }
        for (size_t i = 0; i < m_SubStatTexts.size(); ++i) {
            const bool shown = i < held->m_SubOptionList.size();
            m_SubStatTexts[i]->GetNode()->SetActive(shown);
            if (shown) m_SubStatTexts[i]->SetSubOptionLevelData(held->m_SubOptionList[i]);
        }
    }
    UpdateSelection();
}

void CUICraftResultScrollCell::UpdateSelection() { m_SelectImage->SetActive(IsSelected()); }

Routine CUICraftResultScrollCell::Play() {
    // The presentation hid the cell until its turn.
    SetActive(true);
    m_Content->SetActive(true);
    if (const auto entrance = m_Content->GetComponent<CTweenGroupPlayer>()) entrance->Play("Entrance");
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Agit_Item_Craft_Result");
    // Run lets the effect go on by itself. Awaiting it would hold the next piece back for the
    // effect's 1.6 seconds instead of m_fNextOpenDelay.
    Run(ShowEffect());
    co_await WaitSeconds(m_fNextOpenDelay);
}

Routine CUICraftResultScrollCell::ShowEffect() {
    if (!m_ItemTemplet) co_return;
    m_EffectObj->SetActive(true);
    // The sub option effects start at index 0 for grade value 1, hence the minus one. If the grade
    // is NONE or has no entry, as when the optional list is empty, the effect of the item's own
    // grade is used instead; that list is indexed by the grade value directly, and a grade beyond
    // it lights none.
    const int top = int(m_eRewardEquipGrade) - 1;
    if (m_eRewardEquipGrade != REWARD_EQUIP_GRADE::NONE && top < int(m_SubOptionTopLevelEffects.size())) {
        for (size_t i = 0; i < m_SubOptionTopLevelEffects.size(); ++i)
            m_SubOptionTopLevelEffects[i]->SetActive(int(i) == top);
    } else {
        const size_t grade = size_t(m_ItemTemplet->ItemGrade);
        for (size_t i = 0; i < m_GradeEffects.size(); ++i) m_GradeEffects[i]->SetActive(i == grade);
    }
    co_await WaitSeconds(1.6f);
    m_EffectObj->SetActive(false);
}

void CUICraftResultScrollCell::Release() {
    m_ItemTemplet = nullptr;
    m_eRewardEquipGrade = REWARD_EQUIP_GRADE::NONE;
}
