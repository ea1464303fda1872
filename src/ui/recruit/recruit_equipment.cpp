/*
 * Runs the slots of an equipment draw and the equipment banner page. A slot is filled by SetData,
 * pops in through PlayAnimation and opens by PlayOpenEffect or a click; both lead through
 * StartGradeEffect and PlayOpen to RevealItem, where the piece becomes visible. Two flags, opening
 * and opened, keep that path from running twice. The page draws itself from the recruit manager's
 * saved choice, so a changed choice or a claimed reward is followed by a fresh redraw.
 */
#include "ui/recruit/recruit_equipment.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/recruit_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/control.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/recruit/recruit_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit_equip_custom.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

constexpr float AppearScale = 0.2f;

// Keeps a grade within 1 to 4: 0 becomes 1 and 7 becomes 4. PlayOpen relies on the lower bound
// when it subtracts 1 to get an unsigned index.
RECRUIT_RECIPE_GRADE ClampedGrade(RECRUIT_RECIPE_GRADE grade) {
    return RECRUIT_RECIPE_GRADE(std::clamp(int(grade), 1, 4));
}

bool IsHighGrade(RECRUIT_RECIPE_GRADE grade) { return int(grade) >= 3; }

}  // namespace

// Entry i belongs to result i. Ten results with the grades 2, 4, 1, 3 and then 1s show 2, 3, 1, 1
// and then 1s, with Hidden set only for the fourth.
std::vector<EquipDisplayGrade> EquipDisplayGrades(const std::vector<CRecruitEquipResultData>& results) {
    std::vector<EquipDisplayGrade> grades;
    bool highShown = false;
    for (const auto& result : results) {
        const RECRUIT_RECIPE_GRADE grade = ClampedGrade(result.RecruitGrade);
        if (results.size() < 10 || !IsHighGrade(grade)) {
            grades.push_back({grade, false});
        } else if (!std::exchange(highShown, true)) {
            // The first high piece shows the lower high grade; its open still shows the true one.
            grades.push_back({RECRUIT_RECIPE_GRADE::RG_GRADE_3, false});
        } else {
            grades.push_back({RECRUIT_RECIPE_GRADE::RG_GRADE_1, true});
        }
    }
    return grades;
}

// The result slot

void CUIRecruitEquipResultSlot::SetData(const CRecruitEquipResultData& data, int nIndex, bool bUseHiddenRecruitGrade,
                                        std::optional<RECRUIT_RECIPE_GRADE> displayGrade) {
    GetNode()->SetActive(true);
    // The root stays off until PlayAnimation's callback turns it on after the stagger. For an
    // unknown item the method returns below and it stays off.
    if (const auto root = Root()) root->SetActive(false);
    m_nIndex = nIndex;
    // Stops the timers of the previous piece; a late RevealItem would otherwise open the new one
    // at once.
    KillTweens();
    GetNode()->SetName(nIndex < 0 ? "EquipSlot" : "EquipSlot" + std::to_string(nIndex));
    if (!ItemTables::Instance().GetItemTemplet(data.ItemID)) return;

    m_bItemOpened = m_bGradeEffPlaying = m_bSuppressOpenSound = false;
    m_ItemThumbnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, data.ItemID, data.ItemCount, data.ItemUID);
    m_ItemThumbnailSlot->GetNode()->SetActive(false);

    // The slot idles in the shown grade, and StartGradeEffect compares it with the true one. Both
    // must be set before the effects below, which are picked from them.
    m_eRecruitGrade = ClampedGrade(data.RecruitGrade);
    m_bUseHiddenRecruitGrade = bUseHiddenRecruitGrade && IsHighGrade(m_eRecruitGrade);
    m_eDisplayRecruitGrade = displayGrade ? ClampedGrade(*displayGrade) : m_eRecruitGrade;

    m_GradeImage->SetActive(true);
    SetEffectStartActive(false);
    SetEffectIdleActive(true);
    SetEffectOpenActive(false);
    if (m_AnimationEndShowRootObject) m_AnimationEndShowRootObject->SetActive(false);

    // The origin must be read before the next lines move and shrink the slot. Read later, a fifth
    // of the scale would pass for the full size.
    CacheTransform();
    GetNode()->SetLocalPosition(GetAnimationPosition());
    AnimationTarget()->SetLocalScale(m_vOriginScale * AppearScale);
}

// Takes effect at the next SetData or PlayAnimation and outlasts Release. The transform is cached
// first because z comes from the origin.
void CUIRecruitEquipResultSlot::SetCustomAnimationPosition(float x, float y) {
    CacheTransform();
    m_vCustomAnimationPosition = Vec3(x, y, m_vOriginPosition.z);
    m_bUseCustomAnimationPosition = true;
}

void CUIRecruitEquipResultSlot::ClearCustomAnimationPosition() { m_bUseCustomAnimationPosition = false; }

void CUIRecruitEquipResultSlot::RefreshAnimationOriginPosition() {
    CacheTransform();
    // Only the place: the scale may be in the middle of the appearance.
    m_vOriginPosition = GetNode()->LocalPosition();
}

void CUIRecruitEquipResultSlot::SetEffectStartActive(bool active) {
    ShowEffects(m_EffectStartObjects, active ? std::optional(m_eDisplayRecruitGrade) : std::nullopt);
}

void CUIRecruitEquipResultSlot::SetEffectIdleActive(bool active) {
    ShowEffects(m_EffectIdleObjects, active ? std::optional(m_eDisplayRecruitGrade) : std::nullopt);
}

void CUIRecruitEquipResultSlot::SetEffectOpenActive(bool active) {
    ShowEffects(m_EffectOpenObjects, active ? std::optional(m_eRecruitGrade) : std::nullopt);
}

// Reads the transform only once, as later values may come from a running animation. The place is
// that of the slot's node, the scale that of AnimationTarget, which can be another object.
void CUIRecruitEquipResultSlot::CacheTransform() {
    if (m_bCachedTransform) return;
    m_vOriginPosition = GetNode()->LocalPosition();
    m_vOriginScale = AnimationTarget()->LocalScale();
    m_bCachedTransform = true;
}

// Index 0 gives 0.4, 4 and 5 give 0, and 9 gives 0.4 again. There is no upper limit, so 10 gives
// 0.5.
float CUIRecruitEquipResultSlot::StaggerOf(int index) {
    if (index < 0) return 0;
    return (index < 5 ? 4 - index : index - 5) * 0.1f;
}

// Can be called again, since place and scale go back to the start first. After the stagger the
// root comes on with the start effect, and the scale overshoots to 1.12 times the original before
// it settles.
void CUIRecruitEquipResultSlot::PlayAnimation() {
    CacheTransform();
    if (m_PlayTween) m_PlayTween.Kill();
    GetNode()->SetLocalPosition(GetAnimationPosition());
    const Handle<Node> target = AnimationTarget();
    target->SetLocalScale(m_vOriginScale * AppearScale);
    SetEffectStartActive(false);

    Sequence sequence = Tweens::NewSequence(GetNode());
    if (const float stagger = StaggerOf(m_nIndex); stagger > 0) sequence.AppendInterval(stagger);
    sequence.AppendCallback([this] {
        if (const auto root = Root()) root->SetActive(true);
        SetEffectStartActive(true);
    });
    sequence.Append(Tweens::Scale(target, m_vOriginScale * 1.12f, 0.18f).SetEase(Ease::OutBack));
    sequence.Append(Tweens::Scale(target, m_vOriginScale, 0.1f).SetEase(Ease::InSine));
    m_PlayTween = sequence;
}

void CUIRecruitEquipResultSlot::OnAnimationEnd() {
    if (m_AnimationEndShowRootObject) m_AnimationEndShowRootObject->SetActive(true);
}

// The flag is set before the early return, so a silent call during a running opening still mutes
// the sound of RevealItem, which reads the flag only when it fires.
void CUIRecruitEquipResultSlot::PlayOpenEffect(bool bSuppressSound) {
    if (bSuppressSound) m_bSuppressOpenSound = true;
    if (m_bItemOpened || m_bGradeEffPlaying) return;
    StartGradeEffect(bSuppressSound);
}

void CUIRecruitEquipResultSlot::OnBtnClick() {
    if (m_bGradeEffPlaying) return;
    if (!m_bItemOpened) return StartGradeEffect(false);
    m_ItemThumbnailSlot->OnBtnClick();
}

// Both callers check the flags first. The playing flag is set before any delay, so further clicks
// are turned away at once.
void CUIRecruitEquipResultSlot::StartGradeEffect(bool suppressSound) {
    m_bSuppressOpenSound = suppressSound;
    m_bGradeEffPlaying = true;
    if (m_GradeEffTween) m_GradeEffTween.Kill();
    if (m_eRecruitGrade == m_eDisplayRecruitGrade) return PlayOpen();

    // The hidden grade comes out first.
    m_bUseHiddenRecruitGrade = false;
    // From here the slot shows its true grade: a 4 shown as 3 moves from the third idle effect to
    // the fourth, if the list has that many.
    m_eDisplayRecruitGrade = m_eRecruitGrade;
    ShowEffects(m_EffectIdleObjects, m_eRecruitGrade);
    m_GradeEffTween =
        Tweens::DelayedCall(GetNode(), HIDDEN_RECRUIT_GRADE_OPEN_DELAY, [this] { PlayOpen(); }).SetUnscaled();
}

// Grade 3 reads entry 2 of the delays; a list with fewer than three entries falls back to
// m_OpenEffDelay. The new timer replaces the old handle, so KillTweens reaches the wait that is
// current.
void CUIRecruitEquipResultSlot::PlayOpen() {
    if (!m_bSuppressOpenSound && IsHighGrade(m_eRecruitGrade))
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Equip_Charge");
    SetEffectOpenActive(true);
    const size_t index = size_t(m_eRecruitGrade) - 1;
    const float delay = index < m_OpenEffDelayByGrade.size() ? m_OpenEffDelayByGrade[index] : m_OpenEffDelay;
    m_GradeEffTween = Tweens::DelayedCall(GetNode(), delay, [this] { RevealItem(); }).SetUnscaled();
}

// The only place that sets m_bItemOpened, so IsOpenComplete turns true together with the visible
// piece. The opening effect stays on until SetData or Release turns it off.
void CUIRecruitEquipResultSlot::RevealItem() {
    m_GradeImage->SetActive(false);
    ShowEffects(m_EffectIdleObjects, std::nullopt);
    if (!m_bSuppressOpenSound) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Gacha_Thumbnail_Piece_02");
    m_ItemThumbnailSlot->GetNode()->SetActive(true);
    m_GradeEffTween = nullptr;
    m_bItemOpened = true;
    m_bGradeEffPlaying = false;
}

void CUIRecruitEquipResultSlot::ShowEffects(const std::vector<Handle<Node>>& effects,
                                            std::optional<RECRUIT_RECIPE_GRADE> grade) {
    if (effects.empty()) return;
    // Without a grade, shown equals the list size, which no entry has, so all go off. A grade past
    // the list takes the last entry: grade 4 with three effects lights index 2.
    const size_t shown = grade ? size_t(std::clamp(int(*grade) - 1, 0, int(effects.size()) - 1)) : effects.size();
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i]) effects[i]->SetActive(i == shown);
}

void CUIRecruitEquipResultSlot::KillTweens() {
    if (m_GradeEffTween) m_GradeEffTween.Kill();
    if (m_PlayTween) m_PlayTween.Kill();
    m_GradeEffTween = m_PlayTween = nullptr;
}

void CUIRecruitEquipResultSlot::SetActive(bool active) {
    GetNode()->SetActive(active);
    if (const auto root = Root()) root->SetActive(active);
}

// The cached origin survives, so a slot reused after a new layout needs
// RefreshAnimationOriginPosition, or it appears at its old place. KillTweens leaves the flags
// alone, so they are cleared here.
void CUIRecruitEquipResultSlot::Release() {
    m_nIndex = -1;
    KillTweens();
    m_ItemThumbnailSlot->Release();
    SetEffectStartActive(false);
    SetEffectIdleActive(false);
    SetEffectOpenActive(false);
    m_bItemOpened = m_bGradeEffPlaying = m_bUseHiddenRecruitGrade = m_bSuppressOpenSound = false;
    SetActive(false);
}

// The page

void CUIRecruitEquipSelectionPage::SetData(const Shared<CUIRecruitData>& banner) {
    CUIRecruitPage::SetData(banner);
    m_Data = banner;
    m_EquipmentPickup = &CRecruitManager::Instance()->RecruitEquipmentPickup;
    if (m_DateText && m_RecruitGroupTemplet) {
        m_DateText->SetText(Format("{0:yyyy.MM.dd}~{1:yyyy.MM.dd}", m_RecruitGroupTemplet->StartDateTime,
                                   m_RecruitGroupTemplet->EndDateTime));
        m_DateText->GetNode()->SetActive(true);
    }
    RefreshFaces();
    RefreshPickupSlots();
    RefreshMissionUI();
}

// A missing pickup counts as not saved, and the short circuit in the last line then keeps it from
// being read.
void CUIRecruitEquipSelectionPage::RefreshFaces() {
    const bool saved = m_EquipmentPickup && m_EquipmentPickup->IsSelected;
    m_EquipSelectionObject->SetActive(!saved);
    m_EquipRecruitObject->SetActive(saved);
    m_EquipPityAllObject->SetActive(saved && m_EquipmentPickup->IsAllObtained());
}

namespace {

void ShowPickupMarks(const std::vector<Handle<Node>>& marks, size_t index, bool on) {
    if (index < marks.size() && marks[index]) marks[index]->SetActive(on);
}

/// The piece of a slot as it was chosen, or an empty hidden slot.
void ShowPickupPiece(const Handle<CUIItemThumbnailSlot>& slot, const Shared<WSRecruitEquipmentPickupData>& record) {
    const auto item = record ? CRecruitEquipmentPickup::CreateTempItem(record.Get(), 0, false) : nullptr;
    if (item) {
        slot->SetData(item);
    } else {
        slot->Release();
    }
    slot->GetNode()->SetActive(bool(item));
}

}  // namespace

// Record i belongs to slot i in both lists. With three records of which the second is obtained,
// the first list shows three pieces and one mark, the second only slot 1 with its mark. A slot
// without a record is emptied.
void CUIRecruitEquipSelectionPage::RefreshPickupSlots() {
    if (!m_EquipmentPickup || !m_EquipmentPickup->IsSelected) {
        ClearPickupSlots();
        ClearObtainedPickupSlots();
        return;
    }
    const CRecruitEquipmentPickup& pickup = *m_EquipmentPickup;
    const auto recordOf = [&](size_t i) {
        return i < pickup.EquipmentPickupList.size() ? pickup.EquipmentPickupList[i] : nullptr;
    };
    const auto isObtained = [](const auto& record) {
        return record && record->ItemID > 0 && record->IsObtained == CRecruitEquipmentPickup::OBTAINED_STATE;
    };
    for (size_t i = 0; i < m_PickupSlots.size(); ++i) {
        const auto record = recordOf(i);
        ShowPickupPiece(m_PickupSlots[i], record && record->ItemID > 0 ? record : nullptr);
        ShowPickupMarks(m_PickupCompleteObjects, i, isObtained(record));
    }
    for (size_t i = 0; i < m_ObtainedPickupSlots.size(); ++i) {
        const auto record = recordOf(i);
        ShowPickupPiece(m_ObtainedPickupSlots[i], isObtained(record) ? record : nullptr);
        ShowPickupMarks(m_ObtainedPickupCompleteObjects, i, isObtained(record));
    }
}

void CUIRecruitEquipSelectionPage::ClearPickupSlots() {
    for (const auto& slot : m_PickupSlots) {
        slot->Release();
        slot->GetNode()->SetActive(false);
    }
    for (const auto& mark : m_PickupCompleteObjects) mark->SetActive(false);
}

void CUIRecruitEquipSelectionPage::ClearObtainedPickupSlots() {
    for (const auto& slot : m_ObtainedPickupSlots) {
        slot->Release();
        slot->GetNode()->SetActive(false);
    }
    for (const auto& mark : m_ObtainedPickupCompleteObjects) mark->SetActive(false);
}

// Can run before SetData, hence the fetch. The choice is written first because both refreshes read
// it back.
void CUIRecruitEquipSelectionPage::SetPickupData(int index, const Shared<WSRecruitEquipmentPickupData>& record) {
    if (!m_EquipmentPickup) m_EquipmentPickup = &CRecruitManager::Instance()->RecruitEquipmentPickup;
    m_EquipmentPickup->SetPickupData(index, record);
    RefreshFaces();
    RefreshPickupSlots();
    // Called through a copy: Close clears the member, and a callback that closes the page would
    // otherwise destroy the function while it runs.
    if (const auto action = m_OnPickupDataChanged) action();
}

// Clearing m_Data also keeps a claim that still waits from redrawing the page. The callback must
// be set again before the next use, while the saved choice stays with the manager.
void CUIRecruitEquipSelectionPage::Close() {
    CExtension::Release(m_PickupSlots);
    CExtension::Release(m_ObtainedPickupSlots);
    m_TooltipObject->SetActive(false);
    m_Data = nullptr;
    m_EquipmentPickup = nullptr;
    m_CurrentMissionTaskData = nullptr;
    m_OnPickupDataChanged = nullptr;
    CUIRecruitPage::Close();
}

// The popup reports slot by slot, and each report redraws the page through SetPickupData.
void CUIRecruitEquipSelectionPage::OnClickEquipSelectButton() {
    CUIManager::Instance().GetUI<CUIRecruitEquipCustomPopup>()->Open(
        m_RecruitGroupTemplet,
        Guard([this](int slot, const Shared<WSRecruitEquipmentPickupData>& record) { SetPickupData(slot, record); }));
}

// The mark's visibility is itself the condition: RefreshPickupSlots turns it on for an obtained
// piece, and only then does this button open the choice.
void CUIRecruitEquipSelectionPage::OnClickEquipPickUpButton(int nIndex) {
    if (nIndex >= 0 && nIndex < int(m_ObtainedPickupCompleteObjects.size()) &&
        m_ObtainedPickupCompleteObjects[size_t(nIndex)]->IsActive())
        OnClickEquipSelectButton();
}

void CUIRecruitEquipSelectionPage::OnClickPickupInfoButton() {
    m_TooltipObject->SetActive(!m_TooltipObject->IsActive());
}

// The monthly task

void CUIRecruitEquipSelectionPage::RefreshMissionUI() {
    // Everything is blanked before the checks, so an early return leaves no task of a former
    // banner on show. The slider's maximum is 1 because it takes a fraction, such as 0.5 for 15 of
    // 30.
    m_CurrentMissionTaskData = nullptr;
    if (m_MissionSlider) {
        m_MissionSlider->SetMaxValue(1);
        m_MissionSlider->SetValueWithoutNotify(0);
    }
    if (m_MissionText) m_MissionText->SetText("");
    if (m_MissionTitleText) m_MissionTitleText->SetText("");
    if (m_MissionRewardItemSlot) {
        m_MissionRewardItemSlot->SetDim(false);
        m_MissionRewardItemSlot->SetCheck(false);
        m_MissionRewardItemSlot->GetNode()->SetActive(false);
    }
    if (m_GetRewardButton) m_GetRewardButton->GetNode()->SetActive(false);
    if (m_EnableGetRewardNotiObject) m_EnableGetRewardNotiObject->SetActive(false);
    if (!m_Data || !m_RecruitGroupTemplet) return;

    const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_RECRUIT_EQUIP);
    if (!data) return;
    MissionTasks tasks;
    for (const auto& task : data->MissionTaskList)
        if (task && task->Templet && task->Templet->TaskGroupID == m_RecruitGroupTemplet->ID) tasks.push_back(task);
    if (tasks.empty()) return;
    // With targets 10, 30 and 50 and the first done, 30 is shown. A completed task with an
    // unclaimed reward is not yet DONE, so it stays current until it is claimed.
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Templet->Value; });

    const auto current =
        std::ranges::find_if(tasks, [](const auto& task) { return task->TaskStatus != MISSION_TASK_STATUS::MST_DONE; });
    m_CurrentMissionTaskData = current != tasks.end() ? *current : tasks.back();
    const CMissionTaskData& task = *m_CurrentMissionTaskData;

    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(task.Templet->RewardID);
    if (m_MissionRewardItemSlot && !rewards.empty()) {
        m_MissionRewardItemSlot->SetData(rewards.front());
        m_MissionRewardItemSlot->GetNode()->SetActive(true);
    }
    if (m_MissionTitleText) m_MissionTitleText->SetText(task.MissionName());
    const int64_t target = task.Templet->Value;
    if (m_MissionText) m_MissionText->SetText(Format("{0}/{1}", task.CurrentValue, target));
    if (m_MissionSlider)
        m_MissionSlider->SetValueWithoutNotify(target < 1 ? 0.0f : float(double(task.CurrentValue) / double(target)));

    // DONE is met here only when all tasks are done and the last one is shown.
    if (task.TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED) {
        if (m_GetRewardButton) m_GetRewardButton->GetNode()->SetActive(true);
        if (m_EnableGetRewardNotiObject) m_EnableGetRewardNotiObject->SetActive(true);
    } else if (task.TaskStatus == MISSION_TASK_STATUS::MST_DONE && m_MissionRewardItemSlot) {
        m_MissionRewardItemSlot->SetDim(true);
        m_MissionRewardItemSlot->SetCheck(true);
    }
}

// A reward that holds equipment is not requested while the inventory is full. Only the ID goes to
// the coroutine, as a refresh may replace the task while it waits.
void CUIRecruitEquipSelectionPage::OnClickGetRewardButton() {
    if (!m_CurrentMissionTaskData) return;
    const int taskID = m_CurrentMissionTaskData->MissionTaskID();
    const auto templet = MissionTables::Instance().GetMissionTaskTemplet(taskID);
    if (templet && CUtilUI::IsExistItemTypeFromReward(templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        return;
    Run(CoClaimMission(taskID));
}

Routine CUIRecruitEquipSelectionPage::CoClaimMission(int taskID) {
    CWebREQ_MissionTaskRewardRepeat request;
    request.TaskID = taskID;
    // Without an answer the page is left as it was, with the button still there for another try.
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    // The claim went through even when it paid nothing that shows: the page is drawn again either way, so that the
    // button does not stay for a reward already taken.
    if (!answer->ResultInfoList.empty())
        co_await CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitle(GetML("SYS_RECEIVED_REWARD"))
            ->RewardResult();
    // Close may have run during the waits, and m_Data is then null. The notice goes out in either
    // case.
    if (m_Data) SetData(m_Data);
    CUIManager::Instance().Notify(IEventType::UI_RECRUIT_MISSION_REWARD);
}
