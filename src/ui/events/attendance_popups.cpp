/*
 * Fills attendance boards with a schedule's daily rewards, then stamps today's slot and shows what
 * it gave. Opening a board clears what the last showing left, resets its result, stores the
 * check-in data, opens the window and fills the slots. If today's reward is still to be shown, a
 * routine plays the stamp's tween, whose callback puts a glow on the same slot. Slots stand in day
 * order, so day N is index N - 1 throughout. The result handed back at opening is completed when
 * the board closes, which lets a caller wait for it.
 */
#include "ui/events/attendance_popups.h"

#include "assets/sound_manager.h"
#include "data/items/reward_records.h"
#include "data/items/reward_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/attendance.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

/// Shows the first thing that a reward gives, or hides the slot when it gives nothing that can be shown.
void ShowFirstItem(const Handle<CUIItemThumbnailSlot>& slot, int rewardID) {
    // The list can be empty, so the slot is hidden in that case and front(), which is undefined on
    // an empty list, is not reached.
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    slot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) slot->SetData(items.front());
}

/// Puts `what` in the middle of `where`.
void MoveOnto(const Handle<Node>& what, const Handle<Node>& where) {
    // A null on either side leaves the node where it was. Otherwise the parent is changed first,
    // then both anchors go to the parent's centre, and the zero offset is measured from there, so
    // nothing of the node's earlier place remains.
    if (!what || !where) return;
    what->SetParent(where, false);
    const auto rect = RectTransform::Of(what);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
}

}  // namespace

// Keys the reward rows by day, so that a board can look up a slot's day directly and notice a day
// without a reward. A null schedule gives an empty map, which leaves the slots unfilled.
AttendanceBoard::RewardsByDay AttendanceBoard::RewardsOf(Row<CAttendanceScheduleTemplet> schedule) {
    RewardsByDay days;
    if (!schedule) return days;
    // Should two rows name the same day, emplace keeps the first and drops the later one.
    for (const auto& row : RewardTables::Instance().GetAttendanceRewardTemplets(schedule->ID))
        if (row) days.emplace(row->Day, row);
    return days;
}

// ---- Slots ----

void CUIAttendanceSlot::Set(Row<CAttendanceRewardTemplet> reward, int today) {
    // Without a row the slot keeps whatever it showed before.
    if (!reward) return;
    m_DayText->SetText(std::to_string(reward->Day));
    for (const auto& image : m_DayImages) CExtension::SetActive(image, reward->SpecialReward == 1);
    ShowFirstItem(m_ItemThumbnailSlot, reward->RewardID);
    SetToday(today == reward->Day);
    // Today counts as received here: with today 3, days 1 to 3 are sealed and day 4 is open.
    // FillSlots takes today's seal off again when the stamp is still to land.
    SetComplete(today >= reward->Day);
}

void CUIAttendanceSlot::SetComplete(bool complete) {
    m_ItemThumbnailSlot->SetDim(complete);
    m_CompleteIconImage->GetNode()->SetActive(complete);
}

// The seal's node is itself the record of completion. No separate flag is kept, so switching that
// node by another route changes this answer.
bool CUIAttendanceSlot::IsComplete() const { return m_CompleteIconImage->GetNode()->IsActive(); }

void CUIAttendanceSlot::SetToday(bool today) { m_TodayObject->SetActive(today); }

Handle<Node> CUIAttendanceSlot::CompleteIcon() const { return m_CompleteIconImage->GetNode(); }

void CUIAttendanceSlot::Release() { m_ItemThumbnailSlot->Release(); }

// Draws a day of the stamp board. Whether it was received is decided by the caller, unlike
// CUIAttendanceSlot::Set, which works it out from today's number.
void CUICBTAttendanceSlot::SetData(Row<CAttendanceRewardTemplet> reward, bool alreadyGot) {
    if (!reward) return;
    m_DayText->SetText(GetML("SYS_ATTEND_DAY_FORMAT", reward->Day));
    ShowFirstItem(m_ItemThumbnailSlot, reward->RewardID);
    SetCheck(alreadyGot);
}

void CUICBTAttendanceSlot::SetToDay(bool today) { CExtension::SetActive(m_TodayObject, today); }

// Keeps the dimming, the thumbnail's check, the stamp and the overlay in step. CoStamp dims the
// thumbnail ahead of the rest, so this call at its end completes the look.
void CUICBTAttendanceSlot::SetCheck(bool check) {
    m_ItemThumbnailSlot->SetDim(check);
    m_ItemThumbnailSlot->SetCheck(check);
    m_StampImageObject->SetActive(check);
    CExtension::SetActive(m_DimmdObject, check);
}

void CUICBTAttendanceSlot::Release() { m_ItemThumbnailSlot->Release(); }

// ---- The boards ----

bool AttendanceBoard::FillSlots(const std::vector<Handle<CUIAttendanceSlot>>& slots, const RewardsByDay& rewards,
                                const CAttendanceData& data) {
    // Stays false when today has no reward row or lies beyond the slots. The caller then starts no
    // stamp routine, and so no reward popup either.
    bool stamp = false;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int day = int(i) + 1;
        const auto row = rewards.find(day);
        // A day without a reward, or a slot left unbound, is passed over and keeps its earlier
        // look.
        if (row == rewards.end() || !slots[i]) continue;
        slots[i]->Set(row->second, data.Day);
        // Set has just sealed today along with the days before it. With Day 5 and the popup due,
        // slots 0 to 4 are sealed and slot 4 is then opened again for the stamp.
        if (day == data.Day && data.IsShowRewardPopup) {
            slots[i]->SetComplete(false);
            stamp = true;
        }
    }
    return stamp;
}

// The arguments are taken by value because the routine runs on after its caller has returned: its
// frame holds its own handles, slot list and share of the data. References would be left dangling
// at the first wait.
Routine AttendanceBoard::CoStamp(Handle<CUIWindow> board, Handle<CTween> tween,
                                 std::vector<Handle<CUIAttendanceSlot>> slots, Shared<CAttendanceData> data,
                                 StampHold hold) {
    // Undoes whichever hold was taken below. Capturing the board by reference is sound because it
    // is a parameter kept in the routine's frame, which outlives the lambda.
    const auto release = [&board, hold] {
        if (hold == StampHold::Lock)
            board->LockWindow(false);
        else
            board->Interactable(true);
    };
    if (hold == StampHold::Lock)
        board->LockWindow(true);
    else
        board->Interactable(false);
    co_await WaitSeconds(0.5f);

    // Day 1 is index 0. A day of 0, a day past the last slot or an unbound slot ends the routine,
    // and the hold must be given back first or the board would stay shut to the player.
    const int index = data->Day - 1;
    if (index < 0 || index >= int(slots.size()) || !slots[size_t(index)]) {
        release();
        co_return;
    }
    const Handle<CUIAttendanceSlot> slot = slots[size_t(index)];
    MoveOnto(tween->GetNode(), slot->CompleteIcon());
    tween->GetNode()->SetActive(true);
    slot->Thumbnail()->SetDim(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_CountTake");
    tween->Play(true);
    // This is a fixed second, not a wait for the tween to finish. The tween's own callback places
    // the glow at its own time.
    co_await WaitSeconds(1);

    tween->GetNode()->SetActive(false);
    slot->SetComplete(true);
    // The two holds part here. UntilSeal lets go before the reward is shown, while Lock keeps the
    // board locked until GetReward has come back.
    if (hold == StampHold::UntilSeal) release();
    co_await CUtilUI::GetReward(board, GetML("SYS_REWARD_ATTDATE", data->Day), data->ResultInfoList,
                                data->CharacterGrowthRewardResult);
    // Clearing the flag keeps a later opening with the same data from stamping again. Under
    // UntilSeal the flag is left as it is, so the data still asks for its popup when this routine
    // ends.
    if (hold == StampHold::Lock) {
        release();
        data->IsShowRewardPopup = false;
    }
    // Comes after the reward has been shown. The top menu may be absent, hence the check.
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
}

// Runs from the tween's callback, apart from CoStamp, so it works out today's slot again with the
// same bounds. Null data or a day without a slot shows no glow.
void AttendanceBoard::ShowSealGlow(const Handle<Node>& glow, const std::vector<Handle<CUIAttendanceSlot>>& slots,
                                   const CAttendanceData* data) {
    if (!data) return;
    const int index = data->Day - 1;
    if (index < 0 || index >= int(slots.size()) || !slots[size_t(index)]) return;
    MoveOnto(glow, slots[size_t(index)]->CompleteIcon());
    glow->SetActive(true);
}

namespace {

/// Shows as many rows of weeks as the schedule has whole weeks: a 28-day schedule four.
void ShowWeeks(const std::vector<Handle<Node>>& weeks, Row<CAttendanceScheduleTemplet> schedule) {
    // Integer division drops a part week: 30 days give 4 rows and 6 days give none. Without a
    // schedule the count is 0 and every row is hidden.
    const int count = schedule ? schedule->MaxDays / 7 : 0;
    for (size_t w = 0; w < weeks.size(); ++w) CExtension::SetActive(weeks[w], int(w) < count);
}

/// A schedule of more weeks than the board's view holds scrolls: the view opens on today's week, so that its stamp
/// lands in sight. It waits for the board's first layout, which sets the size of the weeks.
Routine ShowTodaysWeek(Handle<Node> weeks, int weekCount, int today) {
    co_await NextFrame();
    const Handle<ScrollRect> view = weeks ? weeks->GetComponentInParent<ScrollRect>() : Handle<ScrollRect>();
    if (!view) co_return;
    const float height = RectTransform::Of(weeks)->Height();
    const float hidden = height - view->ViewRect()->Height();
    // Leaving here when the weeks fit the view, or when there are none, also protects the lines
    // below: neither division can meet a zero, and the clamp's upper bound is at least 0.
    if (hidden <= 0 || weekCount < 1) co_return view->SetVerticalNormalizedPosition(1);
    // Today's week sits at the foot of the view once the weeks above it have scrolled away.
    const int week = std::clamp((today - 1) / 7, 0, weekCount - 1);
    // Position 1 is the top and 0 the bottom. With 4 weeks 400 high in a view of 200, hidden is
    // 200. Day 15 is week 2 with 100 below it, giving 0.5; day 1 has 300 below it, and 1.5 is
    // clamped to 1.
    const float below = float(weekCount - 1 - week) * height / float(weekCount);
    view->SetVerticalNormalizedPosition(std::clamp(below / hidden, 0.0f, 1.0f));
}

// Lays the nodes out at once instead of at the next layout pass. Both are optional on the classic
// boards, so either may be null.
void RebuildBoard(const Handle<Node>& week, const Handle<Node>& background) {
    if (week) RebuildLayoutNow(RectTransform::Of(week));
    if (background) RebuildLayoutNow(RectTransform::Of(background));
}

void ReleaseSlots(const std::vector<Handle<CUIAttendanceSlot>>& slots) {
    for (const auto& slot : slots)
        if (slot) slot->Release();
}

// Null data gives a null schedule, which RewardsOf and ShowWeeks accept as a board with nothing to
// show.
Row<CAttendanceScheduleTemplet> ScheduleOf(const Shared<CAttendanceData>& data) {
    return data ? RewardTables::Instance().GetAttendanceScheduleTemplet(data->AttendanceType) : nullptr;
}

}  // namespace

Shared<WindowResult<>> CUIAttendanceNewPopup::Open(Shared<CAttendanceData> data) {
    m_RewardParticleObject->SetActive(false);
    m_RewardTween->GetNode()->SetActive(false);
    // The same result object serves every opening, so it has to be made ready again before it is
    // handed out.
    m_Result->Init();
    m_CurrentAttendanceData = data;
    m_ScheduleTemplet = ScheduleOf(data);
    const auto rewards = AttendanceBoard::RewardsOf(m_ScheduleTemplet);
    OpenUI();
    // The stamp starts after OpenUI, since it runs on this window and holds it. Without data the
    // window still opens, but its slots are not filled.
    if (data && AttendanceBoard::FillSlots(m_AttendanceSlots, rewards, *data))
        m_CoStamp = Run(AttendanceBoard::CoStamp(Handle<CUIWindow>(this), m_RewardTween, m_AttendanceSlots, data,
                                                 AttendanceBoard::StampHold::Lock));
    return m_Result;
}

void CUIAttendanceNewPopup::EndStempAni() {
    AttendanceBoard::ShowSealGlow(m_RewardParticleObject, m_AttendanceSlots, m_CurrentAttendanceData.Get());
}

void CUIAttendanceNewPopup::OnAwake() {
    // Registered on waking and not in Open, which may run many times and would add another
    // callback at each opening.
    m_RewardTween->AddCallback(Guard([this] { EndStempAni(); }));
}

void CUIAttendanceNewPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

// The glow goes at once, before the closing tween. The result is left to OnClose, so a waiting
// caller is not let go while the board is still leaving.
void CUIAttendanceNewPopup::Close() {
    m_RewardParticleObject->SetActive(false);
    CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUIAttendanceNewPopup::OnClose() { m_Result->Done(); }

void CUIAttendanceNewPopup::Release() { ReleaseSlots(m_AttendanceSlots); }

// The opening path of both classic boards. They differ in the hold and in who writes the title: a
// given writeTitleFirst runs before OpenUI and the schedule's title is then skipped, so the two do
// not overwrite each other.
template <class Self>
Shared<WindowResult<>> ClassicAttendanceBoard<Self>::OpenBoard(Shared<CAttendanceData> data,
                                                               AttendanceBoard::StampHold hold,
                                                               const std::function<void()>& writeTitleFirst) {
    // Without data, or for the normal attendance type, the confirm button's parent is hidden.
    CExtension::SetActive(m_ConfirmButtonParentObject, data && data->AttendanceType != ATTENDANCE_TYPE::ATT_NORMAL);
    m_RewardParticleObject->SetActive(false);
    m_RewardTween->GetNode()->SetActive(false);
    m_Result->Init();
    m_CurrentAttendanceData = data;
    m_ScheduleTemplet = ScheduleOf(data);
    const auto rewards = AttendanceBoard::RewardsOf(m_ScheduleTemplet);
    ShowWeeks(m_AttendanceWeekObjs, m_ScheduleTemplet);
    if (writeTitleFirst) writeTitleFirst();
    this->OpenUI();
    if (!writeTitleFirst) m_TitleText->SetText(m_ScheduleTemplet ? m_ScheduleTemplet->TitleName() : std::string());
    // Scrolling runs as a routine of its own beside the stamp. It takes the same whole-week count
    // as ShowWeeks, so the scroll position matches the rows on show.
    if (data && m_ScheduleTemplet)
        this->Run(ShowTodaysWeek(m_WeekRectTranfrom, m_ScheduleTemplet->MaxDays / 7, data->Day));
    if (data && AttendanceBoard::FillSlots(m_AttendanceSlots, rewards, *data))
        m_CoStamp =
            this->Run(AttendanceBoard::CoStamp(Handle<CUIWindow>(this), m_RewardTween, m_AttendanceSlots, data, hold));
    return m_Result;
}

template <class Self>
void ClassicAttendanceBoard<Self>::EndStempAni() {
    AttendanceBoard::ShowSealGlow(m_RewardParticleObject, m_AttendanceSlots, m_CurrentAttendanceData.Get());
}

template <class Self>
void ClassicAttendanceBoard<Self>::OnAwake() {
    m_RewardTween->AddCallback(this->Guard([this] { EndStempAni(); }));
}

template <class Self>
void ClassicAttendanceBoard<Self>::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    // The layout is brought up to date before the opening tween starts to move the board.
    RebuildBoard(m_WeekRectTranfrom, m_BGRectTranfrom);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

template <class Self>
void ClassicAttendanceBoard<Self>::Close() {
    m_RewardParticleObject->SetActive(false);
    this->CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE);
}

template <class Self>
void ClassicAttendanceBoard<Self>::OnClose() {
    m_Result->Done();
}

template <class Self>
void ClassicAttendanceBoard<Self>::Release() {
    ReleaseSlots(m_AttendanceSlots);
}

// The template's members are defined in this source file, so both boards are instantiated here for
// other files to link against. These lines must stay below the definitions, and a further board of
// this kind needs its own.
template class ClassicAttendanceBoard<CUIAttendancePopup>;
template class ClassicAttendanceBoard<CUIEventAttendancePopup>;

Shared<WindowResult<>> CUIAttendancePopup::Open(Shared<CAttendanceData> data) {
    return OpenBoard(std::move(data), AttendanceBoard::StampHold::Lock);
}

// ---- The event's board ----

Shared<WindowResult<>> CUIEventAttendancePopup::Open(Shared<CAttendanceData> data) {
    // Its title is the new players' board's, written before the window opens.
    return OpenBoard(std::move(data), AttendanceBoard::StampHold::UntilSeal, [this] {
        // Just the title comes from this schedule; rewards and weeks still follow the data's own
        // type. If the schedule is not found, the title text is left untouched.
        if (const auto newcomers = RewardTables::Instance().GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_NEW))
            m_TitleText->SetText(newcomers->TitleName());
    });
}

// ---- The stamp board of the closed test ----

Shared<WindowResult<>> CUICBTAttendancePopup::Open(Shared<CAttendanceData> data, bool isShowReward) {
    m_RewardTween->GetNode()->SetActive(false);
    m_Result->Init();
    m_CurrentAttendanceData = data;
    OpenUI();
    // The window is already open at this point; without data its slots keep their earlier look.
    if (!data) return m_Result;
    const auto rewards =
        AttendanceBoard::RewardsOf(RewardTables::Instance().GetAttendanceScheduleTemplet(data->AttendanceType));
    for (size_t i = 0; i < m_AttendanceSlots.size(); ++i) {
        const int day = int(i) + 1;
        const auto row = rewards.find(day);
        if (row == rewards.end() || !m_AttendanceSlots[i]) continue;
        m_AttendanceSlots[i]->SetData(row->second, day <= data->Day);
        m_AttendanceSlots[i]->SetToDay(day == data->Day);
        // The caller's argument decides whether the stamp lands, not the flag in the data. Today's
        // stamp and mark come off again here, and CoStamp puts both back. Just one slot can match
        // today, so one routine at most is started.
        if (day == data->Day && isShowReward) {
            m_AttendanceSlots[i]->SetCheck(false);
            m_AttendanceSlots[i]->SetToDay(false);
            Run(CoStamp());
        }
    }
    return m_Result;
}

Routine CUICBTAttendancePopup::CoStamp() {
    Interactable(false);
    co_await WaitSeconds(0.5f);
    // Holding its own share keeps the data alive over the waits below, even if the window is given
    // other data meanwhile.
    const Shared<CAttendanceData> data = m_CurrentAttendanceData;
    const int index = data->Day - 1;
    if (index < 0 || index >= int(m_AttendanceSlots.size()) || !m_AttendanceSlots[size_t(index)]) {
        Interactable(true);
        co_return;
    }
    const Handle<CUICBTAttendanceSlot> slot = m_AttendanceSlots[size_t(index)];
    MoveOnto(m_RewardTween->GetNode(), slot->Thumbnail()->GetNode());
    m_RewardTween->GetNode()->SetActive(true);
    slot->Thumbnail()->SetDim(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_CountTake");
    m_RewardTween->Play(true);
    co_await WaitSeconds(1);
    slot->SetCheck(true);
    slot->SetToDay(true);
    // Touches are given back before the reward is shown, as with StampHold::UntilSeal, so the wait
    // for GetReward does not hold this board.
    Interactable(true);
    co_await CUtilUI::GetReward(Handle<CUIWindow>(this), GetML("SYS_REWARD_ATTDATE", data->Day), data->ResultInfoList,
                                data->CharacterGrowthRewardResult);
}

void CUICBTAttendancePopup::EndStempAni() {
    if (!m_CurrentAttendanceData) return;
    const int index = m_CurrentAttendanceData->Day - 1;
    if (index < 0 || index >= int(m_AttendanceSlots.size())) return;
    MoveOnto(m_RewardParticleObject, m_AttendanceSlots[size_t(index)]->Thumbnail()->GetNode());
    m_RewardParticleObject->SetActive(true);
}

void CUICBTAttendancePopup::OnAwake() {
    m_RewardTween->AddCallback(Guard([this] { EndStempAni(); }));
}

void CUICBTAttendancePopup::OnOpen() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN); }

// This board closes without a tween, so the stamp and glow are hidden directly. The result is
// completed last, after CloseUI, so a waiting caller goes on once the window has been told to
// close.
void CUICBTAttendancePopup::Close() {
    m_RewardTween->GetNode()->SetActive(false);
    m_RewardParticleObject->SetActive(false);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CloseUI();
    m_Result->Done();
}
