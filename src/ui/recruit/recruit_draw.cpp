// A draw of the recruit window, from its button to the grid of what came.

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/json.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/shop/recruit_records.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/recruit/recruit_payment.h"
#include "foundation/debug.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/rewards.h"
#include "scenes/event_log_manager.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/item_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit.h"
#include "ui/recruit/recruit_confirm_popup.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_equipment.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

using enum RECRUIT_TYPE;
using enum RECRUIT_BUY_TYPE;

bool Holds(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

ASSET_TYPE MileageOf(RECRUIT_TYPE type) {
    switch (type) {
        case DEMIURGE: return ASSET_TYPE::AT_DEMIURGE_MILEAGE;
        case ELEMENTAL: return ASSET_TYPE::AT_ELEMENTAL_MILEAGE;
        case SEASONAL:
        case TELVA_FES:
        case TELVA_FES_SELECTION:
        case SEASONAL_SELECTION: return ASSET_TYPE::AT_TELVA_FES_MILEAGE;
        case CUSTOM: return ASSET_TYPE::AT_CUSTOM_PICKUP_MILEAGE;
        case EQUIPMENT_SELECTION: return ASSET_TYPE::AT_EQUIP_MILEAGE;
        default: return ASSET_TYPE::AT_MILEAGE;
    }
}

}  // namespace

namespace RecruitResults {

/// The entries in the order of the server's result ids; those it does not name follow in their own order.
std::vector<CRecuritData> DisplayOrder(const std::vector<int>& resultIDs, std::vector<CRecuritData> queue) {
    if (resultIDs.empty() || queue.empty()) return queue;
    std::vector<CRecuritData> ordered;
    for (const int id : resultIDs) {
        const auto found = std::ranges::find(queue, id, &CRecuritData::templetID);
        if (found == queue.end()) continue;
        ordered.push_back(*found);
        queue.erase(found);
    }
    if (ordered.empty()) return queue;
    ordered.insert(ordered.end(), queue.begin(), queue.end());
    return ordered;
}

}  // namespace RecruitResults

int CUIRecruit::GetPieceCount(const CCharacterTemplet& character, bool pickup, RECRUIT_TYPE type) {
    const bool festival = type == TELVA_FES || type == TELVA_FES_SELECTION;
    if ((festival && character.BasicStar == 3) || pickup)
        return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::CHARACTER_PIECE_PICKUP);
    return CUtilUI::GetGradeCharacterPieceCount(character.BasicStar);
}

/// What a result slot shows for a character: its pieces, should the player own it already.
int CUIRecruit::SlotPieceCount(int characterID, bool pickup) const {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character || !m_CurrentRecruitData || !m_CurrentRecruitData->Templet) return 0;
    return GetPieceCount(*character, pickup, m_CurrentRecruitData->Templet->RecruitType);
}

void CUIRecruit::OpenRecruitPopup(RECRUIT_BUY_TYPE type) {
    // A draw on its way is never stopped: its answer has been paid for and must be shown.
    if (!m_CurrentRecruitData || !m_CurrentRecruitData->Templet || IsDrawing()) return;
    m_CoRecruit = Run(CoRecruit(type));
}

Routine CUIRecruit::CoRecruit(RECRUIT_BUY_TYPE type) {
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    const RECRUIT_TYPE kind = banner->Templet->RecruitType;
    CRecruitCustomPickup& custom = CRecruitManager::Instance()->RecruitCustomPickup;
    if (kind == CUSTOM && !custom.IsLock() && !custom.IsAllSelected()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MSG_CUSTOM_RECRUIT_EMPTY_SLOT"));
        co_return;
    }
    // The equipment banner asks for its pick-up before the price.
    if (kind == EQUIPMENT_SELECTION && !EnsureEquipmentPickupSaved()) co_return;
    if (!co_await CoConfirm(banner, type)) co_return;
    if (kind == CUSTOM && !custom.IsLock() && !co_await CoSaveCustomPickup()) co_return;
    if (kind == EQUIPMENT_SELECTION) {
        co_await RequestEquipRecruit(type, banner->GroupID);
    } else {
        co_await RequestRecruit(type, banner->GroupID);
    }
    m_RecruitTabScrollView->UpdateCells();
}

RoutineOf<bool> CUIRecruit::CoConfirm(Shared<CUIRecruitData> banner, RECRUIT_BUY_TYPE type) {
    if (type == RBT_FREE_PER_DAY) {
        const bool demiurge = banner->Templet->RecruitType == DEMIURGE;
        co_return co_await CUIMessageBox::QuestionMessage(
            GetML("SYS_GACHA_FREE_RECRUIT"),
            GetML(demiurge ? "SYS_POPUP_DEMI_PICKUP_FREE_DESC_01" : "SYS_GACHA_FREE_RECRUIT_DESC"))
            ->ResultButton();
    }
    if (type != RBT_CRYSTAL && type != RBT_RECRUIT_1 && type != RBT_RECRUIT_10) co_return false;
    co_return co_await CUIManager::Instance().GetUI<CUIRecruitConfirmPopUp>()->Open(banner->GroupID, type);
}

RoutineOf<bool> CUIRecruit::CoSaveCustomPickup() {
    const CRecruitCustomPickup& custom = CRecruitManager::Instance()->RecruitCustomPickup;
    if (custom.SelectedCharIDList == custom.CustomPickupCharIDList) co_return true;
    CWebREQ_CustomPickUpUpdate request;
    request.CharIDList = custom.SelectedCharIDList;
    co_return bool(co_await CNetwork::Request(request));
}

Routine CUIRecruit::RequestRecruit(RECRUIT_BUY_TYPE type, int groupID) {
    CUINoticePopup::DelayOpen = true;
    CWebREQ_Recruit request;
    request.GroupID = groupID;
    request.RecruitBuyType = int(type);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        // The notices wait only while a draw is shown; an ended banner leaves the list.
        CUINoticePopup::DelayOpen = false;
        if (answer.resData().ReturnErrCode == int(SYSTEM_LOG::SL_RECRUIT_INVALID_DATE)) SetData(true);
        co_return;
    }
    RefreshMileageUI();
    std::vector<CRecuritData> queue = RecruitResult(*answer.Result());
    if (queue.empty()) {
        CUINoticePopup::DelayOpen = false;
        ShowMainView();
        co_return;
    }
    co_await PlayGacha(std::move(queue));
    CUINoticePopup::DelayOpen = false;
}

void CUIRecruit::ApplyCounters(const std::optional<WSRecruitData>& counters) {
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    if (!counters || !banner || counters->GroupID != banner->GroupID) return;
    CDebug::Log(Format("FREE COUNT {0} -> {1}", banner->m_FreeCount, int(counters->FreeCount)));
    banner->m_FreeCount = counters->FreeCount;
    banner->Buy1Count = counters->BuyCount;
    banner->Buy10Count = counters->BuyCount_10;
    banner->CrystalCount = counters->CrystalCount;
    CDebug::Log(Format("Total : {0}", banner->GetTotal()));
}

std::vector<CRecuritData> CUIRecruit::RecruitResult(const CWebRES_Recruit& answer) {
    const Shared<CUIRecruitData> banner = m_CurrentRecruitData;
    ApplyCounters(answer.RecruitData);
    CRecruitManager::Instance()->UpdateRecruitPityData(answer.RecruitPityData);
    m_bPlayPieceSound = false;
    m_eRecruitBuyType = RECRUIT_BUY_TYPE(answer.RecruitBuyType);

    const WSRewardData* drawn = FindReward(answer.RewardList, REWARD_TYPE::RT_RECRUIT);
    if (!drawn) {
        CDebug::LogWarning("A draw was answered without what it drew.");
        return {};
    }
    CUIManager::HideTopMenu(true);
    m_NewCharacterIDList.clear();
    std::vector<CRecuritData> queue;
    for (const WSCharacterData& character : drawn->CharList) {
        m_NewCharacterIDList.push_back(character.CharID);
        queue.push_back({.itemUID = character.CharUID, .templetID = character.CharID, .itemCount = 1});
    }
    for (const WSCharacterPieceData& pieces : drawn->PieceList) {
        if (pieces.CharID == 0) continue;
        queue.push_back({.templetID = pieces.CharID, .itemCount = pieces.Quantity, .m_bIsPiece = true});
    }
    queue = RecruitResults::DisplayOrder(answer.ResultList, std::move(queue));

    const std::vector<int> pickups = banner ? banner->PickupIDList() : std::vector<int>();
    m_AllCharacterIDList.clear();
    for (size_t i = 0; i < m_ResultSlots.size(); ++i) {
        const auto& slot = m_ResultSlots[i];
        slot->GetNode()->SetActive(i < queue.size());
        if (i >= queue.size()) continue;
        const CRecuritData& entry = queue[i];
        const int id = entry.templetID;
        if (!m_bPlayPieceSound) m_bPlayPieceSound = Holds(m_AllCharacterIDList, id) || !Holds(m_NewCharacterIDList, id);
        const bool isNew = !entry.m_bIsPiece && !Holds(m_AllCharacterIDList, id);
        const bool pickup = Holds(pickups, id);
        slot->SetData(id, isNew, pickup, queue.size() == 1 ? -1 : int(i), SlotPieceCount(id, pickup));
        m_AllCharacterIDList.push_back(id);
    }
    std::vector<int> distinct;
    for (const int id : m_AllCharacterIDList)
        if (!Holds(distinct, id)) distinct.push_back(id);
    m_AllCharacterIDList = std::move(distinct);

    CPlayer::UIDataScheduler().SetDirty(UI_DATA_SCHEDULE::RECRUIT);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);

    int highest = 1;
    for (const int id : m_AllCharacterIDList) {
        if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id))
            highest = std::max(highest, int(owned->Templet->BasicStar));
    }
    CPlayer::GachaHighestStar = highest;
    return queue;
}

// Equipment: the same payment, and a grid of pieces that open one by one, or all at once.

bool CUIRecruit::EnsureEquipmentPickupSaved() {
    const CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    if (!pickup.IsSelected || !pickup.IsAllSelected()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_05"));
        return false;
    }
    // With all three pieces come, the banner has nothing left to give this month.
    if (pickup.IsAllObtained()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_EQUIP_RECRUIT_ALL_OBTAINED"));
        return false;
    }
    // The check shows its own message.
    return !CPlayer::ItemInventory().IsInventoryFull(true);
}

Routine CUIRecruit::RequestEquipRecruit(RECRUIT_BUY_TYPE type, int groupID) {
    CUINoticePopup::DelayOpen = true;
    if (!EnsureEquipmentPickupSaved()) {
        CUINoticePopup::DelayOpen = false;
        co_return;
    }
    CWebREQ_RecruitEquipmentRecruit request;
    request.GroupID = groupID;
    request.RecruitBuyType = int(type);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        CUINoticePopup::DelayOpen = false;
        if (answer.resData().ReturnErrCode == int(SYSTEM_LOG::SL_RECRUIT_INVALID_DATE)) SetData(true);
        co_return;
    }
    RefreshMileageUI();
    const std::vector<CRecruitEquipResultData> results = EquipResult(*answer.Result());
    if (results.empty()) {
        // An answer that names nothing drawn leaves the banner as it was, with its top bar.
        CUINoticePopup::DelayOpen = false;
        ShowMainView();
        co_return;
    }
    co_await PlayEquipGacha(results);
    CUINoticePopup::DelayOpen = false;
}

std::vector<CRecruitEquipResultData> CUIRecruit::EquipResult(const CWebRES_RecruitEquipmentRecruit& answer) {
    ApplyCounters(answer.RecruitData);
    m_eRecruitBuyType = RECRUIT_BUY_TYPE(answer.RecruitBuyType);
    const WSRewardData* drawn = FindReward(answer.RewardList, REWARD_TYPE::RT_RECRUIT);
    if (!drawn) {
        CDebug::LogWarning("An equipment draw was answered without what it drew.");
        return {};
    }
    std::vector<CRecruitEquipResultData> results;
    for (size_t i = 0; i < drawn->ItemList.size(); ++i) {
        const WSItemData& item = drawn->ItemList[i];
        // A piece whose grade the answer leaves out shows the lowest, never a guess.
        const int grade = i < answer.RecruitGradeList.size() ? answer.RecruitGradeList[i] : 1;
        results.push_back({.ItemID = item.ItemID,
                           .ItemUID = item.ItemUID,
                           .ItemCount = std::max(1, item.Quantity),
                           .RecruitGrade = RECRUIT_RECIPE_GRADE(grade)});
    }
    CPlayer::UIDataScheduler().SetDirty(UI_DATA_SCHEDULE::RECRUIT);
    return results;
}

Routine CUIRecruit::PlayEquipGacha(std::vector<CRecruitEquipResultData> results) {
    m_bOpenSlotPlaying = true;
    CUIManager::HideTopMenu(true);
    m_MainObject->SetActive(false);
    m_ResultObject->SetActive(true);
    m_ResultGridObject->SetActive(false);
    m_EquipResultGridObject->SetActive(true);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);
    ShowSelectionButtons(false);

    const std::vector<EquipDisplayGrade> grades = EquipDisplayGrades(results);
    for (size_t i = 0; i < m_EquipResultSlots.size(); ++i) {
        const auto& slot = m_EquipResultSlots[i];
        if (i >= results.size()) {
            slot->Release();
            continue;
        }
        slot->SetData(results[i], results.size() == 1 ? -1 : int(i), grades[i].Hidden, grades[i].Shown);
    }
    // The grid is laid out for this many pieces before each piece takes its place to appear at.
    if (const auto rect = m_EquipResultGridObject->GetComponent<RectTransform>()) RebuildLayoutNow(rect);
    for (const auto& slot : m_EquipResultSlots)
        if (slot->GetNode()->IsActive()) slot->RefreshAnimationOriginPosition();
    const bool ten = m_eRecruitBuyType == RBT_RECRUIT_10;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, ten ? "UI_Gacha_Equip_Ten" : "UI_Gacha_Equip_One");
    for (const auto& slot : m_EquipResultSlots)
        if (slot->GetNode()->IsActive()) slot->PlayAnimation();
    co_await WaitSeconds(0.8f);
    for (size_t i = 0; i < results.size() && i < m_EquipResultSlots.size(); ++i)
        m_EquipResultSlots[i]->OnAnimationEnd();

    const ASSET_TYPE mileage = ASSET_TYPE::AT_EQUIP_MILEAGE;
    if (const auto icon = CUICommonSprites::GetIcon(mileage)) m_MileageCountIconImage->SetSprite(icon);
    m_MileageCountNameText->SetText(CUtilUI::GetAssetName(mileage));
    m_MileageCountText->SetText(std::to_string(CPlayer::GetAssetQuantity(mileage)));
    m_MileageGroupObject->SetActive(true);
    m_EquipOpenAllButton->GetNode()->SetActive(true);
    m_ConfirmButton->GetNode()->SetActive(true);
    SetRetryButton();
    m_bOpenSlotPlaying = false;
}

void CUIRecruit::OnClickEquipOpenAll() {
    for (const auto& slot : m_EquipResultSlots)
        if (slot->GetNode()->IsActive()) slot->PlayOpenEffect(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Equip_Charge");
    m_EquipOpenAllButton->GetNode()->SetActive(false);
}

Routine CUIRecruit::PlayGacha(std::vector<CRecuritData> queue, bool resultShow) {
    m_bGachaPlaying = true;
    m_BGObject->SetActive(true);
    m_MainObject->SetActive(false);
    if (!resultShow && !m_AllCharacterIDList.empty()) {
        m_RecruitDirecting = CUIManager::Instance().GetUI<CUIRecruitDirecting>();
        if (m_RecruitDirecting)
            co_await m_RecruitDirecting->Open(m_CurrentRecruitData, m_NewCharacterIDList, m_AllCharacterIDList, queue);
    }
    m_bGachaPlaying = false;
    co_await OpenSlotCoroutine();
}

Routine CUIRecruit::OpenSlotCoroutine() {
    m_bOpenSlotPlaying = true;
    m_BGObject->SetActive(false);
    m_MainObject->SetActive(false);
    m_ResultObject->SetActive(true);
    m_ResultGridObject->SetActive(true);
    m_EquipResultGridObject->SetActive(false);
    m_EquipOpenAllButton->GetNode()->SetActive(false);
    co_await WaitSeconds(0.5f);
    const bool ten = m_eRecruitBuyType == RBT_RECRUIT_10;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, ten ? "UI_Gacha_Thumbnail_Ten" : "UI_Gacha_Thumbnail_One");
    for (const auto& slot : m_ResultSlots)
        if (slot->GetNode()->IsActive()) slot->PlayAnimation();
    co_await WaitSeconds(m_bPlayPieceSound && !ten ? 0.5f : 1.0f);
    if (m_bPlayPieceSound) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Thumbnail_Piece_02");
    for (const auto& slot : m_ResultSlots)
        if (slot->GetNode()->IsActive()) slot->OnAnimationEnd();

    const ASSET_TYPE mileage = MileageOf(m_CurrentRecruitData->Templet->RecruitType);
    if (const auto icon = CUICommonSprites::GetIcon(mileage)) m_MileageCountIconImage->SetSprite(icon);
    m_MileageCountNameText->SetText(CUtilUI::GetAssetName(mileage));
    m_MileageCountText->SetText(std::to_string(CPlayer::GetAssetQuantity(mileage)));
    co_await WaitSeconds(0.5f);

    m_bOpenSlotPlaying = false;
    if (m_CurrentRecruitData->Templet->RecruitType == SELECTION) {
        m_MileageGroupObject->SetActive(false);
        ShowSelectionButtons(true);
        co_return;
    }
    m_MileageGroupObject->SetActive(true);
    m_ConfirmButton->GetNode()->SetActive(true);
    SetRetryButton();
    // A hero who joins may open a side story.
    CDungeonDataManager::RecruitCheckNewSideStoryOpen(0.5f);
}

void CUIRecruit::ShowSelectionButtons(bool shown) {
    m_SelectionConfirmationButton->GetNode()->SetActive(shown);
    m_SelectionRetryButton->GetNode()->SetActive(shown);
    m_SelectionHoldingButton->GetNode()->SetActive(shown);
}

// The selection: a roll of ten held by the server, rolled again as often as it allows, and taken once.

void CUIRecruit::OnClickSelectionRecruit() {
    if (!m_CurrentRecruitData || IsDrawing()) return;
    m_CoRecruit = Run(CoAskThenSelect(false));
}

Routine CUIRecruit::CoAskThenSelect(bool isReTry) {
    const int groupID = m_CurrentRecruitData->GroupID;
    if (isReTry) {
        if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_RECRUIT_SELECTION_RETRY"),
                                                     GetML("SYS_RECRUIT_SELECTION_RETRY_ASK"))
                 ->ResultButton())
            co_return;
        m_ResultObject->SetActive(false);
        CUIManager::HideTopMenu(false);
    } else if (!CPlayer::RecruitSelection &&
               !co_await CUIMessageBox::QuestionMessage(GetML("SYS_GACHA_START_RECRUIT_TITLE"),
                                                        GetML("SYS_GACHA_START_RECRUIT_DESC"))
                    ->ResultButton()) {
        co_return;
    }
    co_await SelectionRecruit(groupID, isReTry);
}

namespace {
constexpr std::string_view SelectionOrderKey = "SelectionRecuritList";
}  // namespace

void CUIRecruit::SaveSuffleList(const std::vector<CRecuritData>& queue, std::vector<CRecuritData>& ordered) {
    ordered = queue;
    CPlayer::RecruitSelection = true;
    std::vector<int> ids;
    for (const auto& entry : queue) ids.push_back(entry.templetID);
    CPlayerPrefs::SetString(SelectionOrderKey, ToJson(ids));
}

std::optional<std::vector<CRecuritData>> CUIRecruit::StoredSelectionOrder(const std::vector<CRecuritData>& queue) {
    const std::string text = CPlayerPrefs::GetString(SelectionOrderKey);
    if (text.empty()) return std::nullopt;
    const auto ids = TryFromJson<std::vector<int>>(text);
    if (!ids || ids->size() != queue.size()) return std::nullopt;
    // Each stored hero takes an entry of its own, so a hero drawn twice must be stored twice.
    std::vector<bool> taken(queue.size());
    std::vector<CRecuritData> ordered;
    for (const int id : *ids) {
        size_t i = 0;
        while (i < queue.size() && (taken[i] || queue[i].templetID != id)) ++i;
        if (i == queue.size()) return std::nullopt;
        taken[i] = true;
        ordered.push_back(queue[i]);
    }
    // The mark of a repeat follows the order shown.
    for (size_t i = 0; i < ordered.size(); ++i)
        ordered[i].m_bIsPiece = std::any_of(ordered.begin(), ordered.begin() + std::ptrdiff_t(i),
                                            [&](const auto& e) { return e.templetID == ordered[i].templetID; });
    return ordered;
}

Routine CUIRecruit::SelectionRecruit(int groupID, bool isReTry) {
    CWebREQ_RecruitSelectionInfo request;
    request.GroupID = groupID;
    request.IsNewRecruit = isReTry ? 1 : 0;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    if (isReTry) CPlayer::RecruitSelection = false;
    // A roll already seen in this run is laid out again without its show.
    const bool resultShow = !isReTry && CPlayer::RecruitSelection;

    CUIManager::HideTopMenu(true);
    m_bPlayPieceSound = false;
    m_eRecruitBuyType = RBT_RECRUIT_10;
    std::vector<CRecuritData> queue;
    m_NewCharacterIDList.clear();
    for (const int id : answer->CharList) {
        const bool repeated = std::ranges::find(queue, id, &CRecuritData::templetID) != queue.end();
        queue.push_back({.templetID = id, .itemCount = 1, .m_bIsPiece = repeated});
        if (!CPlayer::CharacterInventory().GetCharacterByID(id) && !Holds(m_NewCharacterIDList, id))
            m_NewCharacterIDList.push_back(id);
    }
    if (queue.empty()) {
        m_MainObject->SetActive(false);
        co_return;
    }
    if (auto stored = CPlayer::RecruitSelection ? StoredSelectionOrder(queue) : std::nullopt) {
        queue = std::move(*stored);
    } else {
        std::vector<CRecuritData> ordered;
        SaveSuffleList(queue, ordered);
    }

    const std::vector<int> pickups = m_CurrentRecruitData->PickupIDList();
    m_AllCharacterIDList.clear();
    for (size_t i = 0; i < m_ResultSlots.size(); ++i) {
        const auto& slot = m_ResultSlots[i];
        slot->GetNode()->SetActive(i < queue.size());
        if (i >= queue.size()) continue;
        const int id = queue[i].templetID;
        const bool isNew = !Holds(m_AllCharacterIDList, id) && Holds(m_NewCharacterIDList, id);
        if (!m_bPlayPieceSound) m_bPlayPieceSound = !isNew;
        const bool pickup = Holds(pickups, id);
        slot->SetData(id, isNew, pickup, queue.size() == 1 ? -1 : int(i), SlotPieceCount(id, pickup));
        m_AllCharacterIDList.push_back(id);
    }
    std::vector<int> distinct;
    for (const int id : m_AllCharacterIDList)
        if (!Holds(distinct, id)) distinct.push_back(id);
    m_AllCharacterIDList = std::move(distinct);

    ShowSelectionButtons(false);
    m_ConfirmButton->GetNode()->SetActive(false);
    m_RetryButton->GetNode()->SetActive(false);
    m_MileageGroupObject->SetActive(false);
    co_await PlayGacha(std::move(queue), resultShow);
}

void CUIRecruit::OnClickSelectionRetryButton() {
    if (!m_CurrentRecruitData || IsDrawing()) return;
    m_CoRecruit = Run(CoAskThenSelect(true));
}

void CUIRecruit::OnClickSelectionHolding() { ShowMainView(); }

void CUIRecruit::OnClickSelectionConfirmation() {
    if (!m_CurrentRecruitData || m_CurrentRecruitData->Templet->RecruitType != SELECTION || IsDrawing()) return;
    m_CoRecruit = Run(CoAskThenConfirm());
}

Routine CUIRecruit::CoAskThenConfirm() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_RECRUIT_SELECTION_CONFIRM"),
                                                 GetML("SYS_RECRUIT_SELECTION_CONFIRM_ASK"))
             ->ResultButton())
        co_return;
    co_await SelectionRecruitConfirmation(m_CurrentRecruitData->GroupID);
}

Routine CUIRecruit::SelectionRecruitConfirmation(int groupID) {
    CWebREQ_RecruitSelectionConfirm request;
    request.GroupID = groupID;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    CEventLogManager::Event("Startdash_comp");
    // The roll is taken: the button starts a new selection again.
    CPlayer::RecruitSelection = false;
    if (answer->RecruitData && m_CurrentRecruitData && answer->RecruitData->GroupID == m_CurrentRecruitData->GroupID)
        m_CurrentRecruitData->Buy10Count = answer->RecruitData->BuyCount_10;
    ShowSelectionButtons(false);
    m_ResultObject->SetActive(false);
    m_MainObject->SetActive(true);
    CUIManager::HideTopMenu(false);
    CPlayer::UIDataScheduler().SetDirty(UI_DATA_SCHEDULE::RECRUIT);
    SetData(true);
}

void CUIRecruit::SetRetryButton() {
    m_RetryCountText->GetNode()->SetActive(false);
    m_RetryPriceText->GetNode()->SetActive(false);
    const CRecruitGroupTemplet& group = *m_CurrentRecruitData->Templet;

    if (m_eRecruitBuyType == RBT_FREE_PER_DAY) {
        if (m_CurrentRecruitData->IsBuyFree()) {
            m_RetryText->SetText(GetML("SYS_GACHA_ONE_RECRUIT"));
            m_RetryCountText->SetText(Format("{0} {1}/{2}", GetML("SYS_SHOP_PRICE_FREE"),
                                             group.FreeCount - m_CurrentRecruitData->FreeCount(), group.FreeCount));
            m_RetryCountText->GetNode()->SetActive(true);
            m_RetryButton->GetNode()->SetActive(true);
            return;
        }
        // The day's free draws are spent: the retry buys one.
        m_eRecruitBuyType = RBT_RECRUIT_1;
    }
    if (m_eRecruitBuyType == RBT_CRYSTAL && !m_CurrentRecruitData->IsBuyCrystal()) return;
    if (m_eRecruitBuyType == RBT_RECRUIT_10 && group.MaxBuyCount_10 > 0 &&
        m_CurrentRecruitData->Buy10Count >= group.MaxBuyCount_10)
        return;

    const bool ten = m_eRecruitBuyType == RBT_RECRUIT_10;
    m_RetryText->SetText(GetML(ten ? "SYS_GACHA_TEN_RECRUIT" : "SYS_GACHA_ONE_RECRUIT"));
    const auto [sprite, price] = ShownPrice(m_eRecruitBuyType);
    if (sprite) m_RetryPriceIcon->SetSprite(sprite);
    m_RetryPriceText->SetText(Format("{0:N0}", price));
    m_RetryPriceText->GetNode()->SetActive(true);
    m_RetryButton->GetNode()->SetActive(true);
}

void CUIRecruit::OnClickRetry() {
    const RECRUIT_BUY_TYPE type = m_eRecruitBuyType;
    ShowMainView();
    // A draw for paid crystals is a one-off: its retry only goes back to the banner.
    if (type == RBT_RECRUIT_1 || type == RBT_RECRUIT_10 || type == RBT_FREE_PER_DAY) OpenRecruitPopup(type);
}

void CUIRecruit::OnClickConfirm() { ShowMainView(); }
