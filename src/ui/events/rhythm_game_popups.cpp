/*
 * Runs the rhythm game's best-record and daily-reward windows. Opening either one starts its
 * opening tween and fills its rows or slots from the rhythm event data; closing plays a sound,
 * then waits for the closing tween before CloseUI, with one flag per window marking that wait. A
 * reward slot draws one task and hands a click back to its window, which sends the claim, redraws
 * the slots on the answer and lets the reward popup open. The same request also serves a static
 * claim that needs no open window.
 */
#include "ui/events/rhythm_game_popups.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/missions/mission_records.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "scenes/rhythm_game_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle_state.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/events/event_pages.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

void ShowRecordNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetRecordText(const Handle<Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

// The flag is cleared even without a player, since a flag left true makes the window's Close
// return at once. A closing tween that is still going is stopped first, so that the two do not run
// against each other.
void RhythmPopupTweens::PlayOpen(const Handle<CTweenGroupPlayer>& player, bool& closing) {
    closing = false;
    if (!player) return;
    if (player->GetTweenGroup(CLOSE_TWEEN_KEY)) player->Stop(CLOSE_TWEEN_KEY);
    if (player->GetTweenGroup(OPEN_TWEEN_KEY)) player->Play(OPEN_TWEEN_KEY);
}

// Returns false, leaving the flag untouched and the callback unused, when there is no player, no
// closing group or nothing started; the caller then calls CloseUI itself. On true, closing the
// window is left to the callback.
bool RhythmPopupTweens::PlayClose(const Handle<CTweenGroupPlayer>& player, bool& closing,
                                  std::function<void()> closed) {
    if (!player || !player->GetTweenGroup(CLOSE_TWEEN_KEY)) return false;
    if (player->GetTweenGroup(OPEN_TWEEN_KEY)) player->Stop(OPEN_TWEEN_KEY);
    player->Stop(CLOSE_TWEEN_KEY);
    const auto group = player->Play(CLOSE_TWEEN_KEY);
    if (!group) return false;
    // Set before the callback is registered: were the callback to run at once, its own reset to
    // false would still be the last write.
    closing = true;
    group->OnComplete(std::move(closed));
    return true;
}

// ---- Best records ----

void CUIRhythmGameBestRecordPopup::Close() {
    if (m_bClosing) return;
    if (const Handle<CSoundManager> sound = CSoundManager::Instance()) sound->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    if (RhythmPopupTweens::PlayClose(m_TweenGroupPlayer, m_bClosing, Guard([this] {
                                         m_bClosing = false;
                                         CloseUI();
                                     })))
        return;
    CloseUI();
}

void CUIRhythmGameBestRecordPopup::OnClose() {
    PopupWindow::OnClose();
    m_bClosing = false;
}

void CUIRhythmGameBestRecordPopup::OnOpen() {
    PopupWindow::OnOpen();
    RhythmPopupTweens::PlayOpen(m_TweenGroupPlayer, m_bClosing);
    const auto rhythm = CEventGameData_Rhythm::Get();
    for (const RecordRow& row : m_RecordRows) FillRow(row, rhythm.Get());
}

// A missing record gives dashes and no grade; a record without the scene gives its numbers but
// still no grade.
void CUIRhythmGameBestRecordPopup::FillRow(const RecordRow& row, const CEventGameData_Rhythm* rhythm) {
    const CRhythmGameBestRecord* record = rhythm ? rhythm->GetBestRecord(row.m_eDifficulty) : nullptr;
    const Handle<CRhythmGameScene> scene = CRhythmGameScene::Instance();
    // Without the stage there are no rules to grade by, so no grade is shown.
    const std::optional<RHYTHM_RESULT_GRADE> grade =
        record && scene ? std::optional(scene->GetResultGrade(record->BestScore)) : std::nullopt;
    SetRecordText(row.m_BestScoreText, record ? Format("{0:N0}", record->BestScore) : std::string(EMPTY_RECORD_TEXT));
    SetRecordText(row.m_MaxComboText, record ? Format("{0:N0}", record->MaxCombo) : std::string(EMPTY_RECORD_TEXT));
    // An empty optional equals none of the three values, so all three nodes are hidden; otherwise
    // at most one is shown.
    ShowRecordNode(row.m_GradeFailObject, grade == RHYTHM_RESULT_GRADE::FAIL);
    ShowRecordNode(row.m_GradeSuccessObject, grade == RHYTHM_RESULT_GRADE::SUCCESS);
    ShowRecordNode(row.m_GradePerfectObject, grade == RHYTHM_RESULT_GRADE::PERFECT);
}

// ---- A daily reward ----

void CUIRhythmGameDailyRewardSlot::SetData(Shared<CMissionTaskData> task,
                                           std::function<void(Shared<CMissionTaskData>)> onReceive) {
    m_Data = std::move(task);
    m_OnClickReceiveAction = std::move(onReceive);
    GetNode()->SetActive(bool(m_Data));
    if (!m_Data) return;

    const bool taken = m_Data->IsGetReward();
    const int rewardID = m_Data->Templet->RewardID;
    const auto items = rewardID > 0 ? CUtilUI::GetDisplayItemListFromRewardID(rewardID) : DisplayItemList{};
    // With three slots and two items, indexes 0 and 1 are filled and index 2 is hidden. Items
    // beyond the last slot are not shown.
    for (size_t k = 0; k < m_RewardSlots.size(); ++k) {
        const Handle<CUIItemThumbnailSlot>& slot = m_RewardSlots[k];
        if (!slot) continue;
        slot->GetNode()->SetActive(k < items.size());
        if (k >= items.size()) continue;
        slot->SetData(items[k]);
        // Every reward shows its count, a single one too.
        slot->SetCount(items[k]->m_nCount);
        slot->SetCheck(taken);
        slot->SetDim(taken);
    }
    // Taken is tested before receivable here and in each choice below, so a reward is done, ready
    // or in progress, and only the ready one has a pressable button and a red dot.
    const bool receivable = !taken && m_Data->CanGetRewardNow();
    const Color color = taken ? m_DoneTextColor : receivable ? m_ReceiveTextColor : m_ProgressTextColor;
    if (m_ButtonText)
        if (const auto state = m_ButtonText->GetComponent<CUIToggleState>()) {
            // Both toggle states get the same color, so the reward's state decides it and not
            // whether the button is enabled.
            state->Normal().Color = color;
            state->Disabled().Color = color;
        }
    const Shared<Sprite>& plate = taken ? m_DoneSprite : receivable ? m_ReceiveSprite : m_ProgressSprite;
    if (m_ButtonImage && plate) m_ButtonImage->SetSprite(plate);
    m_Button->SetInteractable(receivable);
    SetRecordText(m_ButtonText, GetML(taken ? BUTTON_KEY_DONE : receivable ? BUTTON_KEY_RECEIVE : BUTTON_KEY_PROGRESS));
    if (m_ButtonText) m_ButtonText->SetColor(color);
    ShowRecordNode(m_RedDotObject, receivable);
}

void CUIRhythmGameDailyRewardSlot::OnClickReceive() {
    if (!m_Data || !m_Data->CanGetRewardNow() || !m_OnClickReceiveAction) return;
    // Called through a copy, because the call can lead back to SetData, which replaces the stored
    // function while it would still be running.
    const auto receive = m_OnClickReceiveAction;
    receive(m_Data);
}

// ---- The daily rewards ----

void CUIRhythmGameDailyRewardPopup::Open(std::function<void()> onClose) {
    m_OnCloseAction = std::move(onClose);
    OpenUI(false);
}

void CUIRhythmGameDailyRewardPopup::Close() {
    if (m_bClosing) return;
    if (const Handle<CSoundManager> sound = CSoundManager::Instance()) sound->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    if (RhythmPopupTweens::PlayClose(m_TweenGroupPlayer, m_bClosing, Guard([this] {
                                         m_bClosing = false;
                                         CloseUI();
                                     })))
        return;
    CloseUI();
}

void CUIRhythmGameDailyRewardPopup::OnOpen() {
    PopupWindow::OnOpen();
    RhythmPopupTweens::PlayOpen(m_TweenGroupPlayer, m_bClosing);
    UpdateUI();
}

void CUIRhythmGameDailyRewardPopup::OnClose() {
    PopupWindow::OnClose();
    m_bClosing = false;
    // The callback is taken out before it runs, so it fires at most once per Open, and one that
    // opens this popup again can store a new callback without losing it.
    auto action = std::move(m_OnCloseAction);
    m_OnCloseAction = nullptr;
    if (action) action();
}

void CUIRhythmGameDailyRewardPopup::UpdateUI() {
    const auto rhythm = CEventGameData_Rhythm::Get();
    const MissionTasks tasks = rhythm ? rhythm->GetDailyRewardMissionDatas() : MissionTasks{};
    for (size_t k = 0; k < m_Slots.size(); ++k) {
        if (!m_Slots[k]) continue;
        m_Slots[k]->SetData(k < tasks.size() ? tasks[k] : nullptr,
                            Guard([this](Shared<CMissionTaskData> task) { OnClickSlotReceive(std::move(task)); }));
    }
}

void CUIRhythmGameDailyRewardPopup::OnClickSlotReceive(Shared<CMissionTaskData> task) {
    if (!task || !task->CanGetRewardNow()) return;
    RequestReward({task->MissionTaskID()}, Guard([this] {
                      // The answer may come after the window was closed, and then there is nothing
                      // to redraw.
                      if (IsOpen && GetNode()->IsActiveInTree()) UpdateUI();
                  }),
                  nullptr);
}

bool CUIRhythmGameDailyRewardPopup::ReceiveIfReceivable(std::function<void()> onDone) {
    const auto rhythm = CEventGameData_Rhythm::Get();
    if (!rhythm || !rhythm->IsDailyRewardNoti()) return false;
    std::vector<int> ids;
    for (const auto& task : rhythm->GetDailyRewardMissionDatas())
        if (task->CanGetRewardNow()) ids.push_back(task->MissionTaskID());
    if (ids.empty()) return false;
    RequestReward(std::move(ids), nullptr, std::move(onDone));
    return true;
}

// onAnswer runs as soon as an answer is there, before the reward popup opens; onRewardClosed runs
// when that popup completes, or at once when the answer lists no rewards. Either may be null, and
// a null answer runs neither.
void CUIRhythmGameDailyRewardPopup::RequestReward(std::vector<int> taskIDs, std::function<void()> onAnswer,
                                                  std::function<void()> onRewardClosed) {
    CWebREQ_MissionTaskReward request;
    request.TaskIDList = std::move(taskIDs);
    request.Type = MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT;
    CNetwork::Request(request, [onAnswer, onRewardClosed](Shared<CWebRES_MissionTaskReward> answer) {
        if (!answer) return;
        if (onAnswer) onAnswer();
        if (answer->ResultInfoList.empty()) {
            if (onRewardClosed) onRewardClosed();
            return;
        }
        CUIManager::Instance().OpenReward(answer->ResultInfoList, true)->OnComplete([onRewardClosed] {
            EventPageDraw::RefreshTopBar();
            if (onRewardClosed) onRewardClosed();
        });
    });
}
