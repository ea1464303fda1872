/*
 * Lets the player fill the levels of one dispatch category with heroes, start the parties and call
 * them back. Open stores the category and OnOpen builds one working record for each unlocked
 * level, in the order of the rows on screen. Clicks edit two lists that must agree: the hero list
 * of each record, and one list of heroes in use that also holds those already away. After an edit
 * SetDetail redraws rows, cost, time and buttons from those records. CoStart and CoStop send the
 * requests, and while a party of the category runs the editing handlers return at once.
 */
#include "ui/home_base/detachment_detail.h"

#include "base/format.h"
#include "data/modes/home_base_records.h"
#include "data/modes/home_base_tables.h"
#include "engine/ui/text.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_list_scroll_view.h"

#include <algorithm>
#include <ranges>

namespace {

CFacilityManager::CDetachment& DetailDispatchPart() { return CFacilityManager::Detachment(); }

// Returns a copy, so the window can add its own placements to the list without changing the set of
// heroes that are really away.
std::vector<int64_t> AwayHeroes() {
    const auto& away = DetailDispatchPart().DetachedCharacterUIDs;
    return {away.begin(), away.end()};
}

bool Holds(const std::vector<int64_t>& list, int64_t uid) { return std::ranges::find(list, uid) != list.end(); }

void Erase(std::vector<int64_t>& list, int64_t uid) { std::erase(list, uid); }

Shared<CFilterResult> DefaultFilter() {
    return MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_DETACHMENT);
}

}  // namespace

// Requirements

std::string CUIDetachmentDetail::MissedCondition(const CCharacterData& hero, const CDetachmentTemplet& row) {
    // The first requirement missed decides the message, in the order level, stars, class, element;
    // an empty string means that the hero fits. With NeedLevel 30 and NeedStar 4, a hero of level
    // 20 and 3 stars gets only the level message.
    if (hero.m_byRealLevel < row.NeedLevel) return "SYS_DETACHMENT_ERROR_LEVEL";
    if (hero.Star() < row.NeedStar) return "SYS_DETACHMENT_ERROR_STAR";
    if (row.NeedClass != CHARACTER_CLASS_TYPE::CCT_NONE && hero.Class() != row.NeedClass)
        return "SYS_DETACHMENT_ERROR_CLASS";
    if (row.NeedElement == CHARACTER_ELEMENT_TYPE::CET_NONE) return {};
    return hero.Element() != row.NeedElement ? "SYS_DETACHMENT_ERROR_ELEMENT" : std::string();
}

// A hero missing from the inventory fails without a message even when showReason is set, because
// there is no hero to compare with the row.
bool CUIDetachmentDetail::CheckDetachmentCondition(int64_t uid, const CDetachmentTemplet& row, bool showReason) {
    const auto hero = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!hero) return false;
    const std::string missed = MissedCondition(*hero, row);
    if (missed.empty()) return true;
    if (showReason) CUIManager::Instance().SimpleMessage(GetML(missed));
    return false;
}

// Opening

Shared<WindowResult<bool>> CUIDetachmentDetail::Open(DETACHMENT_CATEGORY_TYPE category, int index,
                                                     std::function<void(int)> onCancel) {
    const auto result = NewResult();
    m_SelectCell = nullptr;
    // The category has to be set before OpenUI, since OnOpen chooses its rows by it.
    m_CurrentDetachmentType = category;
    m_nIndex = index;
    m_CancleAction = std::move(onCancel);
    if (!m_FilterResult) m_FilterResult = DefaultFilter();
    OpenUI();
    return result;
}

TextHash CUIDetachmentDetail::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_DETACHMENT_SETTING"); }

void CUIDetachmentDetail::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUIDetachmentDetail::OnAwake() {
    m_ScrollView->MultiSelect = false;
    m_ScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnClickCharacter(uid); });
}

void CUIDetachmentDetail::OnOpen() {
    m_DetachedCharUIDList.clear();
    m_TempDetachList.clear();
    m_IsProgress = false;
    m_DetachmentProgress->SetActive(false);
    CPlayer::Deck().CurrentSelectCharUID = 0;

    auto rows = HomeBaseTables::Instance().GetDetachmentTempletList(m_CurrentDetachmentType);
    std::vector<Row<CDetachmentTemplet>> sorted(rows.begin(), rows.end());
    // Ascending level order carries two rules: the front row gives the lowest hero level for the
    // category, and the locked levels come last.
    std::ranges::stable_sort(sorted, {}, [](const auto& row) { return row->Level; });
    DetailDispatchPart().m_SelectDetachmentLowestLimitLevel = sorted.empty() ? 0 : sorted.front()->NeedLevel;

    const auto slotAction = [this](void (CUIDetachmentDetail::*handler)(CDetachmentSlotOnClickData)) {
        return Guard([this, handler](CDetachmentSlotOnClickData click) { (this->*handler)(click); });
    };
    for (size_t index = 0; index < m_DetachmentLevelCtrs.size(); ++index) {
        const auto& row = m_DetachmentLevelCtrs[index];
        row->GetNode()->SetActive(index < sorted.size());
        if (index >= sorted.size()) continue;
        // Because the levels ascend, no unlocked row can follow a locked one. The records pushed
        // below therefore have the same index as their rows, which the slot handlers rely on. With
        // levels 1, 2, 3 and an enchant level of 2, rows 0 and 1 get records and row 2 is locked.
        if (DetailDispatchPart().DetachmentEnchantLevel() < sorted[index]->Level) {
            row->SetLock(true);
            continue;
        }
        const auto working = MakeShared<CDetachmentData>(sorted[index]->ID);
        row->SetData(int(index), working, slotAction(&CUIDetachmentDetail::OnClickDetachListSlotChange),
                     slotAction(&CUIDetachmentDetail::OnClickDetachListSlotSelect),
                     slotAction(&CUIDetachmentDetail::OnClickDetachListSlotRemove));
        row->OnClickSlotAction = Guard([this](int64_t uid) { OnClickCharacter(uid); });
        m_TempDetachList.push_back(working);
    }
    // Heroes away in any category start out as in use. This must come before UpdateFilter, which
    // sorts the list by it.
    m_DetachedCharUIDList = AwayHeroes();
    UpdateFilter(m_FilterResult ? m_FilterResult : DefaultFilter());
    SetDetail();
    m_FilterOnObject->SetActive(false);
}

void CUIDetachmentDetail::Close() {
    CUIWindow::Close();
    m_Result->Done();
}

void CUIDetachmentDetail::OnClose() {
    m_DetachedCharUIDList.clear();
    m_TempDetachList.clear();
    m_CurrentData = nullptr;
    m_ScrollView->ReturnCells();
    m_FilterResult = DefaultFilter();
    m_FilterOnObject->SetActive(false);
    m_Result->Done();
}

// Writes only while a party runs and its time is not up. Otherwise the label keeps the planned
// duration that SetDetail wrote.
void CUIDetachmentDetail::UpdateText() {
    if (!m_CurrentData || !m_CurrentData->IsProgress || m_CurrentData->IsCompleted()) return;
    const TimeSpan remaining = m_CurrentData->RemainTime();
    m_RemainTimeText->SetText(
        GetML("SYS_REMAIN_TIME_HMS", remaining.Hours(), remaining.Minutes(), remaining.Seconds()));
}

// The list and the rows

void CUIDetachmentDetail::UpdateFilter(Shared<CFilterResult> filter) {
    std::vector<Shared<CCharacterData>> heroes;
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas) heroes.push_back(hero);
    std::vector<int64_t> uids;
    for (const auto& hero : CFilterResult::GetFilterCharacterData(filter, heroes)) uids.push_back(hero->UID);
    // Heroes not in use come first, and the stable partition keeps the filter's order inside both
    // groups. Placing a hero later does not move them; the order changes at the next UpdateFilter.
    std::ranges::stable_partition(uids, [this](int64_t uid) { return !Holds(m_DetachedCharUIDList, uid); });
    // Copied before the move below empties the vector. OnClickAutoSelect walks this copy, so it
    // picks only from heroes that pass the filter.
    m_SortedCharUIDList = uids;
    m_ScrollView->SetData(std::move(uids), true, true);
}

// Only full levels cost anything, in step with CoStart, which leaves partly filled levels out of
// the request.
int CUIDetachmentDetail::FullCost() const {
    int cost = 0;
    for (const auto& level : m_TempDetachList)
        if (level->IsFull()) cost += level->Templet()->RequireValue;
    return cost;
}

void CUIDetachmentDetail::SetDetail() {
    m_CurrentData = nullptr;
    const auto slotAction = [this](void (CUIDetachmentDetail::*handler)(CDetachmentSlotOnClickData)) {
        return Guard([this, handler](CDetachmentSlotOnClickData click) { (this->*handler)(click); });
    };
    int seconds = 0;
    bool anyFull = false;
    bool running = false;
    const int rate = DetailDispatchPart().DetachmentDecreaseTimeRate();
    for (size_t index = 0; index < m_TempDetachList.size(); ++index) {
        auto& entry = m_TempDetachList[index];
        // A running party's held record takes the place of the working one in the list itself, so
        // the row, the cost and m_CurrentData all use it from here on.
        if (const auto held = DetailDispatchPart().GetDetachmentData(entry->DetachmentID); held && held->IsProgress)
            entry = held;
        if (index < m_DetachmentLevelCtrs.size())
            m_DetachmentLevelCtrs[index]->SetData(int(index), entry,
                                                  slotAction(&CUIDetachmentDetail::OnClickDetachListSlotChange),
                                                  slotAction(&CUIDetachmentDetail::OnClickDetachListSlotSelect),
                                                  slotAction(&CUIDetachmentDetail::OnClickDetachListSlotRemove));
        // With several levels running, m_CurrentData ends up as the last of them.
        if (entry->IsProgress) {
            m_CurrentData = entry;
            running = true;
        }
        if (!entry->IsFull()) continue;
        anyFull = true;
        // Multiplies before dividing, so that the integer division doesn't lose the rate. With a
        // rate of 10 and 3600 seconds, 90 * 3600 / 100 gives 3240; two such full levels show 1
        // hour 48 minutes.
        seconds += (100 - rate) * entry->RewardTimeSec() / 100;
    }
    m_StartButton->SetInteractable(anyFull);
    m_IsProgress = running;
    m_DetachmentProgress->SetActive(running);
    m_CancelButton->GetNode()->SetActive(running);
    m_StartButton->GetNode()->SetActive(!running);
    m_TicketText->SetText(Format("-{0}", FullCost()));
    const TimeSpan duration = TimeSpan::FromSeconds(seconds);
    m_RemainTimeText->SetText(GetML("SYS_REMAIN_TIME_HMS", duration.Hours(), duration.Minutes(), duration.Seconds()));
    m_ScrollView->AddSelectedCharacter(m_DetachedCharUIDList);
    if (m_DetachedCharUIDList.empty()) {
        m_ScrollView->ClearSelectedCharacter();
        m_ScrollView->UpdateCells();
    }
}

// True both for heroes away on a dispatch and for those placed in a level here but not yet sent.
bool CUIDetachmentDetail::InUse(int64_t uid) const { return Holds(m_DetachedCharUIDList, uid); }

// Only selects: the hero is handed to each row, and the placement follows in
// OnClickDetachListSlotChange. Heroes already away are refused with a message.
void CUIDetachmentDetail::OnClickCharacter(int64_t uid) {
    if (m_IsProgress || uid == 0) return;
    CUIManager& ui = CUIManager::Instance();
    if (DetailDispatchPart().DetachedCharacterUIDs.contains(uid))
        return void(ui.SimpleMessage(GetML("SYS_DETACHMENT_ALREADY_TOOLTIP")));
    if (m_SelectCell) m_SelectCell->SetEditSelect(false);
    CPlayer::Deck().CurrentSelectCharUID = 0;
    m_SelectCell = m_ScrollView->GetDeatchCellByUID(uid);
    // The cell can be null, for which the mark is skipped; the rows still receive the hero.
    if (m_SelectCell) m_SelectCell->SetEditSelect(true);
    CPlayer::Deck().CurrentSelectCharUID = uid;
    const auto hero = CPlayer::CharacterInventory().GetCharacter(uid);
    for (const auto& row : m_DetachmentLevelCtrs) row->OnClickCharacter(hero);
}

void CUIDetachmentDetail::EndPlacement() {
    if (m_SelectCell) {
        CPlayer::Deck().CurrentSelectCharUID = 0;
        m_SelectCell->SetEditSelect(false);
        m_SelectCell = nullptr;
    }
    SetDetail();
}

void CUIDetachmentDetail::OnClickDetachListSlotChange(CDetachmentSlotOnClickData click) {
    if (m_IsProgress || click.m_nIndex < 0 || size_t(click.m_nIndex) >= m_TempDetachList.size()) return;
    const int64_t chosen = click.m_CharUID;
    CDetachmentData& target = *m_TempDetachList[size_t(click.m_nIndex)];
    const auto targetRow = target.Templet();
    if (!targetRow || !CheckDetachmentCondition(chosen, *targetRow, true)) return EndPlacement();
    if (DetailDispatchPart().DetachedCharacterUIDs.contains(chosen))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_DETACHMENT_ALREADY_TOOLTIP")));

    // The hero list has no gaps, so a slot is a position in it and a slot past its end is empty.
    // With heroes 11 and 12 placed, slot 1 holds 12 and slot 2 gives 0.
    const int64_t occupant = click.m_nSlotIndex >= 0 && size_t(click.m_nSlotIndex) < target.CharList.size()
                                 ? target.CharList[size_t(click.m_nSlotIndex)]
                                 : 0;
    if (InUse(chosen)) {
        // The chosen hero moves here, and the one in the slot goes to the chosen one's old place.
        for (const auto& entry : m_TempDetachList) {
            // The hero being displaced must meet the other level's requirement. Checking this in a
            // loop of its own means that a refused swap has changed nothing yet.
            if (!Holds(entry->CharList, chosen)) continue;
            if (occupant != 0 && !CheckDetachmentCondition(occupant, *entry->Templet(), true)) return EndPlacement();
        }
        for (const auto& entry : m_TempDetachList) {
            if (!Holds(entry->CharList, chosen)) continue;
            // Say level A holds 11 and 12, level B holds 21, and 11 is put on 21. A becomes 12, 21
            // here; B loses 21 below and then receives 11. Hero 21 stays in the in-use list, as it
            // is still placed.
            Erase(entry->CharList, chosen);
            if (occupant != 0) entry->CharList.push_back(occupant);
        }
        Erase(m_DetachedCharUIDList, chosen);
        // Removes a single entry, not all equal ones as Erase does, because a swap within one
        // level has the occupant twice at this point. Putting 11 on 12 in the list 11, 12 gives
        // 12, 12 after the loop, then 12, then 12, 11.
        if (const auto place = std::ranges::find(target.CharList, occupant);
            occupant != 0 && place != target.CharList.end())
            target.CharList.erase(place);
    } else if (occupant != 0) {
        // A hero not yet in use replaces the occupant, who leaves both lists and can be picked
        // again.
        Erase(target.CharList, occupant);
        Erase(m_DetachedCharUIDList, occupant);
    }
    if (int(target.CharList.size()) >= CUtilUI::DetachmentLevelMaxCount(targetRow->Level) &&
        !Holds(target.CharList, chosen))
        return EndPlacement();
    // The hero joins at the end, not at the clicked position: putting 13 on 11 in the list 11, 12
    // gives 12, 13. Both lists are extended together, so that InUse sees the placement.
    target.CharList.push_back(chosen);
    m_DetachedCharUIDList.push_back(chosen);
    EndPlacement();
}

void CUIDetachmentDetail::OnClickDetachListSlotSelect(CDetachmentSlotOnClickData click) {
    if (click.m_CharUID != 0) OnClickCharacter(click.m_CharUID);
}

void CUIDetachmentDetail::Remove(int64_t uid) {
    for (const auto& entry : m_TempDetachList) Erase(entry->CharList, uid);
    Erase(m_DetachedCharUIDList, uid);
}

void CUIDetachmentDetail::OnClickDetachListSlotRemove(CDetachmentSlotOnClickData click) {
    if (m_IsProgress || click.m_CharUID == 0 || !InUse(click.m_CharUID)) return;
    Remove(click.m_CharUID);
    SetDetail();
}

void CUIDetachmentDetail::OnClickAutoSelect() {
    if (m_IsProgress) return;
    const auto allFull = [this] { return std::ranges::all_of(m_TempDetachList, &CDetachmentData::IsFull); };
    for (const int64_t uid : m_SortedCharUIDList) {
        if (allFull()) break;
        if (uid == 0 || InUse(uid)) continue;
        // Goes from the highest level down, so each hero lands in the hardest open level whose
        // requirement it meets. With needed levels 10 and 30, a hero of level 40 goes to the
        // second and one of level 20 to the first. Heroes placed by hand stay where they are.
        for (const auto& entry : std::views::reverse(m_TempDetachList)) {
            if (entry->IsFull() || !CheckDetachmentCondition(uid, *entry->Templet(), false)) continue;
            entry->CharList.push_back(uid);
            m_DetachedCharUIDList.push_back(uid);
            break;
        }
    }
    SetDetail();
}

void CUIDetachmentDetail::OnClickSDeselctAll() {
    if (m_IsProgress) return;
    // Resets to the heroes away instead of clearing, or those would count as free for the
    // automatic selection.
    m_DetachedCharUIDList = AwayHeroes();
    for (const auto& entry : m_TempDetachList) entry->CharList.clear();
    SetDetail();
}

void CUIDetachmentDetail::OnClickStartDetachment() {
    if (m_IsProgress || m_bRequesting) return;
    CUIManager& ui = CUIManager::Instance();
    if (DetailDispatchPart().CurrentProgressCount() >= DetailDispatchPart().MaxDetachmentCount())
        return void(ui.SimpleMessage(GetML("SYS_DETACHMENT_NOTENOUGH")));
    if (CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) < FullCost())
        return void(ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_DUNGEON_TICKET")));
    // The warning appears when some level isn't full, since CoStart empties such levels and sends
    // the rest.
    if (std::ranges::all_of(m_TempDetachList, &CDetachmentData::IsFull)) {
        Run(CoStart());
        return;
    }
    const auto box = CUIMessageBox::QuestionMessage("", GetML("SYS_DETACHMENT_START_WARNING"));
    if (!box) return;
    box->SetYes(GetML("SYS_OK"))->SetNo(GetML("SYS_CANCEL"));
    box->SetButton(Guard([this](bool yes) {
        // The answer comes later than the click, so the request flag is tested again here.
        if (yes && !m_bRequesting) Run(CoStart());
    }));
}

Routine CUIDetachmentDetail::CoStart() {
    CWebREQ_DetachmentStart request;
    for (const auto& entry : m_TempDetachList) {
        if (!entry->IsFull()) {
            // Heroes of a partly filled level are freed before the request goes out. The list is
            // cleared only after this loop has read it.
            for (const int64_t uid : entry->CharList) Erase(m_DetachedCharUIDList, uid);
            entry->CharList.clear();
            continue;
        }
        WSDetachmentData party;
        party.DetachmentID = entry->DetachmentID;
        for (const int64_t uid : entry->CharList) party.CharList.push_back(std::to_string(uid));
        request.DetachmentList.push_back(std::move(party));
    }
    // Set for the whole wait, so further start or stop clicks send no second request.
    m_bRequesting = true;
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) {
        // The window stays open after a failure. The redraw shows the partly filled levels as
        // empty, because they were cleared above.
        SetDetail();
        co_return;
    }
    // Must precede Close, which completes the result for whoever waits on it.
    m_Result->Value = true;
    CUIManager::Instance().UpdateTopMenuProperty();
    Close();
}

void CUIDetachmentDetail::OnClickStopDetachment() {
    if (!m_CurrentData || m_bRequesting) return;
    const auto row = m_CurrentData->Templet();
    const auto box = CUIMessageBox::QuestionMessage(
        "", GetML("SYS_DETACHMENT_CONDITION_CANCEL_TOOLTIP01", row ? row->Name() : std::string()));
    if (!box) return;
    box->SetButton(Guard([this](bool yes) {
        if (yes && !m_bRequesting) Run(CoStop());
    }));
}

Routine CUIDetachmentDetail::CoStop() {
    CWebREQ_DetachmentFinish request;
    request.Finish = 0;
    // Calls back every running level of the category, although the question named only the one in
    // m_CurrentData.
    for (const auto& running : DetailDispatchPart().GetProgressDetachmentDatas(m_CurrentDetachmentType))
        request.DetachmentIDList.push_back(running->DetachmentID);
    m_bRequesting = true;
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    CUIManager::Instance().SimpleMessage(GetML("SYS_DETACHMENT_CANCEL_TOOLTIP"));
    m_DetachedCharUIDList = AwayHeroes();
    // The called-back levels start again from empty working records.
    for (auto& entry : m_TempDetachList)
        if (!entry->IsProgress) entry = MakeShared<CDetachmentData>(entry->DetachmentID);
    // With no level running any more, this clears m_IsProgress, which opens the slots and the list
    // for editing again.
    SetDetail();
    // The action is taken out of the member before the call, so it runs at most once for each
    // Open, and one that it sets by reopening the window is not overwritten.
    if (auto cancel = std::exchange(m_CancleAction, nullptr)) cancel(m_nIndex);
}

void CUIDetachmentDetail::OnClickSort() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_DETACHMENT, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result keeps the current filter and list.
                    if (!result) return;
                    m_FilterResult = std::move(result);
                    m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
                    UpdateFilter(m_FilterResult);
                }));
}

void CUIDetachmentDetail::DetachmentFinish() { CUIManager::Instance().CloseAllNotification(); }
