/*
 * Shows an event's check-in rewards on two kinds of board, one with a fixed set of slots and one
 * that scrolls. Open stores the attendance data, fills the board from the track's reward rows and
 * then either finishes m_Result itself or starts CoStamp. CoStamp lands the stamp on today's slot,
 * marks it received, waits for the reward popup and only then finishes m_Result. The stamp tween's
 * callback, added in OnCreated, puts the particle effect on the same slot. Both routes read today
 * from m_CurrentAttendanceData, so Open has to set it before the stamp starts.
 */
#include "ui/events/event_attendance_pages.h"

#include "assets/sound_manager.h"
#include "data/events/event_records.h"
#include "data/items/reward_records.h"
#include "data/items/reward_tables.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/events/total_event_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/attendance.h"
#include "ui/controls/tween.h"
#include "ui/display/reward_lines.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// The rows come back keyed by day, counted from 1, which is why the lookups below use i + 1 or
// day.
AttendanceBoard::RewardsByDay RewardsOfTrack(const CAttendanceData& data) {
    return AttendanceBoard::RewardsOf(RewardTables::Instance().GetAttendanceScheduleTemplet(data.AttendanceType));
}

/// Puts the stamp or its glow in the middle of a slot.
void PlaceOn(const Handle<Node>& what, const Handle<Node>& where) {
    // With either node missing nothing is moved.
    if (!what || !where) return;
    what->SetParent(where, false);
    const auto rect = RectTransform::Of(what);
    // Both anchors at 0.5 with a zero offset tie the node to the middle of its new parent,
    // whatever size that has.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
}

/// Received days up to the board's length, counted as both pages count them.
int ReceivedDays(const AttendanceBoard::RewardsByDay& rewards, int today, int length) {
    // With rows for days 1 to 7 and today = 3, i runs over 0, 1 and 2 before i < today fails, so
    // the count is 3. A day without a row is not counted.
    int count = 0;
    for (int i = 0; i < length; ++i)
        if (rewards.contains(i + 1) && i < today) ++count;
    return count;
}

}  // namespace

// ---- The fixed board ----

void CUIEventAttendanceItem::OnCreated() {
    CTotalEventPage::OnCreated();
    m_RewardTween->AddCallback(Guard([this] { EndStempAni(); }));
}

Shared<WindowResult<>> CUIEventAttendanceItem::Open(Shared<CAttendanceData> data, const TotalEventEntry& eventData,
                                                    bool isShowReward) {
    Show();
    // Has to come before the exits below, as they finish this same result.
    m_Result->Init();
    // Clears a stamp left over from an earlier opening.
    m_RewardTween->GetNode()->SetActive(false);
    if (const auto row = eventData ? eventData->EventUITemplet() : nullptr) {
        if (m_TitleText) m_TitleText->SetText(row->EventName());
        if (m_DescText) m_DescText->SetText(row->EventDesc());
    }
    UpdateRemainTime(eventData ? eventData->GetRemainTimeText() : std::string());
    // CoStamp and EndStempAni run after Open has returned and take the day from here.
    m_CurrentAttendanceData = data;
    if (!data) {
        m_Result->Done();
        return m_Result;
    }
    const auto rewards = RewardsOfTrack(*data);
    for (const auto& text : m_NewAttendanceTexts) text->SetActive(data->AttendanceType == ATTENDANCE_TYPE::ATT_NEW);

    bool todayShown = false;
    const int rows = int(rewards.size());
    // Slots past the last row are switched off; a seven-slot board with five rows shows slots 0 to
    // 4.
    for (int i = 0; i < int(m_AttendanceSlots.size()); ++i) {
        const auto& slot = m_AttendanceSlots[size_t(i)];
        const int day = i + 1;
        slot->GetNode()->SetActive(i < rows);
        if (i >= rows) continue;
        const auto row = rewards.find(day);
        if (row == rewards.end()) continue;
        // Today counts as received: with Day = 3, days 1 to 3 are marked and day 4 is not.
        slot->SetData(row->second, data->Day >= day);
        slot->SetToDay(day == data->Day);
        if (day != data->Day) continue;
        todayShown = true;
        if (isShowReward) {
            // Takes today's marks off again, so that the stamp lands on an open slot. CoStamp puts
            // both back.
            slot->SetCheck(false);
            slot->SetToDay(false);
            // From here on m_Result belongs to CoStamp, which finishes it on its early exit as
            // well.
            Run(CoStamp());
        } else {
            m_Result->Done();
        }
    }
    // No slot is today's: no stamp can land, and the hub must not wait for one.
    if (!todayShown) m_Result->Done();
    return m_Result;
}

void CUIEventAttendanceItem::UpdateRemainTime(const std::string& text) {
    if (m_RemainTimeText) m_RemainTimeText->SetText(text);
}

Routine CUIEventAttendanceItem::CoStamp() {
    co_await WaitSeconds(0.5f);
    // The local keeps one day and one reward list through the later waits, even if another Open
    // replaces the member meanwhile.
    const Shared<CAttendanceData> data = m_CurrentAttendanceData;
    // Days count from 1 and slots from 0. Missing data gives -1, which the range check turns into
    // an early finish.
    const int index = data ? data->Day - 1 : -1;
    if (index < 0 || index >= int(m_AttendanceSlots.size())) {
        m_Result->Done();
        co_return;
    }
    const auto slot = m_AttendanceSlots[size_t(index)];
    // Placed before it is switched on, so it does not show at its former place.
    PlaceOn(m_RewardTween->GetNode(), slot->StampImage());
    m_RewardTween->GetNode()->SetActive(true);
    m_RewardTween->Play(true);
    slot->Thumbnail()->SetDim(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_CountTake");
    co_await WaitSeconds(1);

    m_RewardTween->GetNode()->SetActive(false);
    slot->SetCheck(true);
    slot->SetToDay(true);
    // The popup is awaited, so whoever waits on m_Result goes on only after the player has seen
    // the reward.
    co_await CUtilUI::GetReward(Handle<CUIWindow>(), GetML("SYS_REWARD_ATTDATE", data->Day), data->ResultInfoList,
                                data->CharacterGrowthRewardResult);
    m_Result->Done();
}

void CUIEventAttendanceItem::EndStempAni() {
    // The tween callback carries no slot, so today's is worked out again with the same range check
    // as in CoStamp.
    const auto data = m_CurrentAttendanceData;
    if (!data) return;
    const int index = data->Day - 1;
    if (index < 0 || index >= int(m_AttendanceSlots.size())) return;
    PlaceOn(m_RewardParticleObject, m_AttendanceSlots[size_t(index)]->Thumbnail()->GetNode());
    m_RewardParticleObject->SetActive(true);
}

void CUIEventAttendanceItem::Release() {
    for (const auto& slot : m_AttendanceSlots) slot->Release();
}

bool CUIEventAttendanceItem::isReceivedAllRewards(const CAttendanceData& data) const {
    const int slots = int(m_AttendanceSlots.size());
    // Full when the received days reach the slot count: seven slots need Day = 7 or more, and Day
    // = 6 gives 6 >= 7, which fails.
    return ReceivedDays(RewardsOfTrack(data), data.Day, slots) >= slots;
}

// ---- The long board ----

void CUIEventAttendanceScrollCell::UpdateContent(const Shared<CEventAttendanceScrollData>& entry) {
    // Stored even when empty, so that Day() answers 0 and a search for a real day passes over this
    // cell.
    m_Data = entry;
    if (!entry || !entry->m_Templet) return;
    const int day = entry->m_Templet->Day;
    // While the stamp is pending today is left out: for day 3 of 3 the test is 3 < 3, false. Once
    // the flag is cleared it is 3 <= 3, true.
    const bool received = entry->m_bShowReward ? day < entry->m_nToDay : day <= entry->m_nToDay;
    m_Slot->SetData(entry->m_Templet, received);
    m_Slot->SetToDay(!entry->m_bShowReward && day == entry->m_nToDay);
}

void CUIEventAttendanceScrollCell::Release() { m_Slot->Release(); }

int CUIEventAttendanceScrollCell::Day() const { return m_Data && m_Data->m_Templet ? m_Data->m_Templet->Day : 0; }

Handle<CUIEventAttendanceScrollCell> CUIEventAttendanceScrollView::GetCellByDay(int day) {
    // Cells are reused while scrolling, so the day has to be read from what a cell holds now;
    // inactive ones may still hold an old day.
    for (const auto& node : GetNode()->GetComponentsInChildren<CUIEventAttendanceScrollCell>())
        if (node->GetNode()->IsActiveInTree() && node->Day() == day) return node;
    return {};
}

void CUIEventAttendanceScrollItem::OnCreated() {
    CTotalEventPage::OnCreated();
    m_RewardTween->AddCallback(Guard([this] { EndStempAni(); }));
}

void CUIEventAttendanceScrollItem::EndStempAni() {
    const auto data = m_CurrentAttendanceData;
    if (!data) return;
    const auto cell = m_AttendanceScrollView->GetCellByDay(data->Day);
    if (!cell) return;
    PlaceOn(m_RewardParticleObject, cell->Slot()->Thumbnail()->GetNode());
    m_RewardParticleObject->SetActive(true);
}

Shared<WindowResult<>> CUIEventAttendanceScrollItem::Open(Shared<CAttendanceData> data,
                                                          const TotalEventEntry& eventData, bool isShowReward) {
    Show();
    m_Result->Init();
    m_RewardTween->GetNode()->SetActive(false);
    m_CurrentAttendanceData = data;
    m_Datas.clear();
    if (const auto row = eventData ? eventData->EventUITemplet() : nullptr) m_TitleText->SetText(row->EventName());
    if (m_RemainTimeText && eventData) m_RemainTimeText->SetText(eventData->GetRemainTimeText());
    if (!data) {
        m_Result->Done();
        return m_Result;
    }
    const auto rewards = RewardsOfTrack(*data);
    // A day without a row is left out, so the list closes up over the gap.
    for (int day = 1; day <= int(rewards.size()); ++day) {
        const auto row = rewards.find(day);
        if (row == rewards.end()) continue;
        // Each entry carries the flag and today's number itself, because a cell is filled from its
        // entry alone.
        m_Datas.push_back(MakeShared<CEventAttendanceScrollData>(CEventAttendanceScrollData{
            .m_Templet = row->second, .m_bShowReward = isShowReward, .m_nToDay = data->Day}));
    }
    m_AttendanceScrollView->SetData(m_Datas);
    if (isShowReward) {
        Run(CoStamp());
    } else {
        // Day 3 goes to index 2; the floor of 0 covers Day = 0.
        m_AttendanceScrollView->GotoCell(std::max(0, data->Day - 1));
        m_Result->Done();
    }
    return m_Result;
}

Routine CUIEventAttendanceScrollItem::CoStamp() {
    const Shared<CAttendanceData> data = m_CurrentAttendanceData;
    // Scrolls first and waits half a second, so that today's cell is in place when it is looked
    // up.
    m_AttendanceScrollView->GotoCell(data->Day - 1);
    co_await WaitSeconds(0.5f);
    const auto cell = m_AttendanceScrollView->GetCellByDay(data->Day);
    // Without a cell the stamp is left out, but the reward popup still opens and the result is
    // still finished.
    if (cell) {
        PlaceOn(m_RewardTween->GetNode(), cell->Slot()->StampImage());
        m_RewardTween->GetNode()->SetActive(true);
        m_RewardTween->Play(true);
        cell->Slot()->Thumbnail()->SetDim(true);
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_CountTake");
    // Cells filled from these entries from now on show today as received, so scrolling away and
    // back does not undo the stamp.
    for (const auto& entry : m_Datas) entry->m_bShowReward = false;
    co_await WaitSeconds(1);
    m_RewardTween->GetNode()->SetActive(false);
    // Looked up again, because the list may have been scrolled during the second and the old cell
    // may now show another day.
    if (const auto live = m_AttendanceScrollView->GetCellByDay(data->Day)) {
        live->Slot()->SetCheck(true);
        live->Slot()->SetToDay(true);
    }
    co_await CUtilUI::GetReward(Handle<CUIWindow>(), GetML("SYS_REWARD_ATTDATE", data->Day), data->ResultInfoList,
                                data->CharacterGrowthRewardResult);
    m_Result->Done();
}

void CUIEventAttendanceScrollItem::Release() { m_AttendanceScrollView->Release(); }

bool CUIEventAttendanceScrollItem::isReceivedAllRewards(const CAttendanceData& data) {
    const auto rewards = RewardsOfTrack(data);
    const int rows = int(rewards.size());
    return ReceivedDays(rewards, data.Day, rows) >= rows;
}
