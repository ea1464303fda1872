/*
 * Lets the player pick a level of one challenge dungeon mode and go on to the team window. Open
 * stores the mode and a wanted dungeon, OnOpen waits for the PVE data, and OnWeekDungeonToggle
 * then fills the level list, picks a level and shows it in the panel. Cells and list share one
 * selection, the list's m_SelectID, so a change to it must be followed by UpdateCellsSelection.
 * When a newly unlocked level is waiting, OnOpen blocks input for all windows until the unlock
 * effect ends, and UnlockInput gives it back. Tab labels run their own countdown to the next
 * opening or closing day.
 */
#include "ui/worldmap/challenge_window.h"

#include "assets/sound_manager.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/schedule_enums.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/adventure/pve_hub.h"
#include "ui/controls/toggle.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/reward_slots.h"
#include "ui/display/time_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Player preference holding the ID of a level whose unlock effect has not played yet; 0 means
// none. OnOpen reads it, and the end of the effect in OnWeekDungeonToggle sets it back to 0.
constexpr std::string_view NewOpenedPveKey = "NewOpenedPveDungeonID";

// Modes without a name give an empty string, which SetData takes as a sign to leave the tab's text
// alone.
std::string FarmingName(DUNGEON_FARMING_MODE mode) {
    switch (mode) {
        case DUNGEON_FARMING_MODE::DFT_ENHANCE: return GetML("SYS_FARMING_ENHANCE");
        case DUNGEON_FARMING_MODE::DFT_GIFT: return GetML("SYS_FARMING_GIFT");
        case DUNGEON_FARMING_MODE::DFT_GEM: return GetML("SYS_FARMING_GEM");
        case DUNGEON_FARMING_MODE::DFT_SKILL_BOOK: return GetML("SYS_FARMING_SKILL_BOOK");
        default: return {};
    }
}

std::string FarmingYield(DUNGEON_FARMING_MODE mode) {
    switch (mode) {
        case DUNGEON_FARMING_MODE::DFT_ENHANCE: return GetML("SYS_REWARD_FARMING_ENHANCE");
        case DUNGEON_FARMING_MODE::DFT_GIFT: return GetML("SYS_REWARD_FARMING_GIFT");
        case DUNGEON_FARMING_MODE::DFT_GEM: return GetML("SYS_REWARD_FARMING_GEM");
        case DUNGEON_FARMING_MODE::DFT_SKILL_BOOK: return GetML("SYS_REWARD_FARMING_SKILL_BOOK");
        default: return {};
    }
}

// Either source overrides the weekday lists, so a tab then reads as open all the time and needs no
// countdown.
bool AllTrialsOpen() {
    return CDungeonDataManager::Instance().IsWeekAllOpen || CBuffSystemManager::Instance().CheckDayOfWeekDungeonOpen();
}

// Start of the same day, so that adding whole days lands exactly on a day boundary.
DateTime Midnight(DateTime time) { return time - time.TimeOfDay(); }

}  // namespace

// ---- Tab labels ----

DateTime CUIChallengeTabItem::NextChange(const std::vector<DAY_OF_WEEK>& listed, DateTime now, bool& openToday) {
    // Works on day numbers 1 to 7, with 7 followed by 1. The result is the midnight at which the
    // open state next flips, or DateTime::Max() when it never does; openToday reports the state
    // now.
    std::vector<int> days;
    for (const DAY_OF_WEEK day : listed) days.push_back(int(day));
    std::ranges::sort(days);
    const int today = int(ToDayOfWeek(now.DayOfWeek()));
    const auto lists = [&](int day) { return std::ranges::find(days, day) != days.end(); };
    openToday = lists(today);
    const DateTime midnight = Midnight(now);
    if (openToday) {
        // The open run ends after the days that follow today without a gap, Saturday running on to Sunday.
        int run = 0;
        while (run < 6 && lists((today - 1 + run + 1) % 7 + 1)) ++run;
        // Example: days 6, 7 and 1 are listed and today is 6. The loop finds 7 and 1, stops at 2
        // with run = 2, and the closing time is three days after this midnight, the start of day
        // 2. A run of 6 means all seven days are listed, so nothing ever closes.
        return run >= 6 ? DateTime::Max() : midnight + TimeSpan::FromDays(run + 1);
    }
    // Closed today. The list is sorted, so the first day above today is the nearest opening within
    // this week.
    for (const int day : days)
        if (day > today) return midnight + TimeSpan::FromDays(day - today);
    if (days.empty()) return DateTime::Max();
    // No listed day is left this week, so the earliest one of next week counts. With today 5 and
    // day 2 listed, 2 - 5 + 7 gives 4 days.
    return midnight + TimeSpan::FromDays(days.front() - today + 7);
}

// Also called again by SetTextTime when the countdown runs out, so it has to rebuild the label
// from the stored mode and record alone.
void CUIChallengeTabItem::SetData(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> record) {
    m_Mode = mode;
    m_Templet = record;
    if (!record) return;
    // The tabs serve both lines of tabs, so each names its own line.
    const std::string name = mode == DUNGEON_MODE::DM_FARMING ? FarmingName(record->DungeonFarmingMode)
                                                              : CUtilUI::GetDungeonSubModeName(record->DungeonSubMode);
    // A line without a name keeps what the tab says.
    if (!name.empty())
        for (const auto& text : m_NameTexts) text->SetText(name);

    // Farming has no opening days to show here; the time line names what the farming yields
    // instead.
    if (mode == DUNGEON_MODE::DM_FARMING) return m_TimeText->SetText(FarmingYield(record->DungeonFarmingMode));
    // Ends the countdown of an earlier call. Otherwise two loops would write to the same text.
    StopAllRoutines();
    m_TimeText->SetText("");
    const auto& days = record->DayList;
    // DOW_ALL is tested before NextChange because it stands for no single weekday and would not
    // fit the day arithmetic there.
    const bool plain = AllTrialsOpen() || std::ranges::find(days, DAY_OF_WEEK::DOW_ALL) != days.end();
    if (plain) {
        m_bOpneDay = true;
        m_TimeText->SetColor(m_OpenColor);
        m_TimeText->SetText(GetML("SYS_ALL_TIME_OPEN"));
        return;
    }
    // Server time decides the day, not the device clock. The call also sets m_bOpneDay, which
    // picks the colour here and the wording in SetTextTime.
    m_TargetDateTime = NextChange(days, CPlayer::ServerTime_RealTime(), m_bOpneDay);
    m_TimeText->SetColor(m_bOpneDay ? m_OpenColor : m_UnopenColor);
    // Open on every day of the week; a closed element that lists no day has no time to count to.
    if (m_TargetDateTime == DateTime::Max()) {
        if (m_bOpneDay) m_TimeText->SetText(GetML("SYS_ALL_TIME_OPEN"));
        return;
    }
    Run(SetTextTime());
}

Routine CUIChallengeTabItem::SetTextTime() {
    while (true) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        // The day boundary has passed. SetData works out the new state and starts a fresh
        // countdown if one is needed, so this loop must end here.
        if (m_TargetDateTime <= now) {
            SetData(m_Mode, m_Templet);
            co_return;
        }
        // The same target time reads as the end for an open element and as the start for a closed
        // one.
        m_TimeText->SetText(Format("{0} {1}",
                                   GetML(m_bOpneDay ? "SYS_GUILD_DUNGEON_ENDTIME" : "SYS_GUILD_DUNGEON_STARTTIME"),
                                   CUtilUI::GetRemainTimeText(m_TargetDateTime - now)));
        co_await WaitRealSeconds(1);
    }
}

// ---- Level cells ----

void CUIChallengeDungeonScrollCell::UpdateContent(const Row<CDungeonTemplet>& dungeon) {
    m_DungeonTemplet = dungeon;
    // The cell may be filled again for another level, so an effect left showing from the previous
    // one is hidden first.
    CExtension::SetActive(m_OpenEffect, false);
    if (!dungeon) return;
    GetNode()->SetName(std::to_string(dungeon->ID));
    for (const auto& text : m_NameTexts) text->SetText(GetML(dungeon->NameIDSymbol));

    auto& dungeons = CDungeonDataManager::Instance();
    // Farming levels share one clear level across all farming groups, so their state comes from
    // the group's level and not from data of the dungeon itself.
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_FARMING) {
        const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID);
        const int cleared = dungeons.GetFarmingSharedClearLevel();
        m_IsClear = group && cleared >= group->Level;
        // With a shared clear level of 4, levels 1 to 4 are clear, 5 is open and 6 onwards are
        // locked. A dungeon without a group is locked unless it is first in the list.
        m_IsLock = group ? cleared + 1 < group->Level : DataIndex != 0;
    } else {
        const auto data = dungeons.GetDungeonData(dungeon->ID);
        m_IsClear = data && data->IsClear();
        // In the other modes a level is open once it has dungeon data; the first level needs none.
        m_IsLock = !data && DataIndex != 0;
    }
    CExtension::SetActive(m_LockObject, m_IsLock);
    CExtension::SetActive(m_OpenObject, !m_IsLock);
    CExtension::SetActive(m_ClearObject, m_IsClear);
    UpdateSelection();
}

void CUIChallengeDungeonScrollCell::UpdateSelection() { CExtension::SetActive(m_SelectObject, IsSelected()); }

void CUIChallengeDungeonScrollCell::OnCellClick() {
    if (!m_DungeonTemplet) return;
    if (m_IsLock) {
        // A locked level is not selected. The message names the dungeon before it, and without
        // such a dungeon the click does nothing.
        if (const auto before = StageTables::Instance().GetPrevDungeonTemplet(m_DungeonTemplet->ID))
            CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
        return;
    }
    // The callback is copied before the call, so it stays alive even if the handler replaces
    // OnClickAction.
    if (const auto action = OnClickAction) action(DataIndex);
}

void CUIChallengeDungeonScrollCell::ShowOpenEffect(std::function<void()> onEnd) { Run(CoOpenEffect(std::move(onEnd))); }

// onEnd runs after the effect's one second. The window relies on it to give input back, so each
// path through here has to reach it.
Routine CUIChallengeDungeonScrollCell::CoOpenEffect(std::function<void()> onEnd) {
    CExtension::SetActive(m_OpenEffect, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Dungeon_Unlock");
    co_await WaitRealSeconds(1);
    CExtension::SetActive(m_OpenEffect, false);
    if (onEnd) onEnd();
}

void CUIChallengeDungeonScrollView::InitializeCell(Handle<CUIReuseCell<Row<CDungeonTemplet>>> cell) {
    CUIReuseScrollView<Row<CDungeonTemplet>>::InitializeCell(cell);
    if (const auto level = cell.As<CUIChallengeDungeonScrollCell>()) {
        // Selection is matched by dungeon ID, not by index, so it survives a refilled list. The
        // range and null checks cover an index that no longer fits the current entries.
        level->IsSelectFunc = Guard([this](int index) {
            const auto& entries = *CellData();
            return index >= 0 && index < int(entries.size()) && entries[size_t(index)] &&
                   entries[size_t(index)]->ID == m_SelectID;
        });
    }
}

void CUIChallengeDungeonScrollView::ShowOpenEffect(int index, std::function<void()> onEnd) {
    if (const auto cell = FindCell(index).As<CUIChallengeDungeonScrollCell>())
        return cell->ShowOpenEffect(std::move(onEnd));
    // A level out of view has nothing to show; what waits for the effect goes on.
    if (onEnd) onEnd();
}

// ---- The panel ----

std::vector<Shared<CUIRewardItemSlotData>> CUIChallengeDungeonInfoItem::Rewards(Row<CDungeonTemplet> dungeon) {
    // Mode rewards come first and bonus rewards are appended. The order matters because the panel
    // shows no more entries than it has slots.
    std::vector<Shared<CUIRewardItemSlotData>> slots;
    if (!dungeon) return slots;
    CUtilUI::GetChallengeRewardItemSlotDatas(dungeon->DungeonMode,
                                             RewardTables::Instance().GetRewardTemplet(dungeon->RewardID), slots);
    CUtilUI::GetBonusRewardItemSlotDatas(dungeon, slots, true);
    return slots;
}

void CUIChallengeDungeonInfoItem::Open(Row<CDungeonTemplet> dungeon,
                                       std::function<void(Shared<CDungeonData>)> onClickTeamSetting) {
    m_DungeonTemplet = dungeon;
    m_OnClickTeamSetting = std::move(onClickTeamSetting);
    // A reward popup left open would still belong to the level shown before.
    m_RewardInfoPopup->GetNode()->SetActive(false);
    if (!dungeon) return;
    m_StageNumberText->SetText(GetML(dungeon->ShortNameIDSymbol));
    m_StageNameText->SetText(GetML(dungeon->NameIDSymbol));

    auto& dungeons = CDungeonDataManager::Instance();
    m_CurrentDungeonData = dungeons.GetDungeonData(dungeon->ID);
    // A level never entered has no data yet. A blank entry with just its ID is registered, because
    // the team button passes this data on and the window ignores null data or an ID of 0.
    if (!m_CurrentDungeonData) {
        dungeons.SetDungeonData(WSDungeonData{.DungeonID = dungeon->ID});
        m_CurrentDungeonData = dungeons.GetDungeonData(dungeon->ID);
    }

    auto monsters = dungeons.GetDungeonMonsters(dungeon, true);
    // Keeps monsters of boss type or higher, plus hidden ones of any type. Null entries go too,
    // which the sort below depends on since it reads both sides unchecked.
    std::erase_if(monsters, [](const auto& monster) {
        return !monster || (int(monster->Type) < int(CHARACTER_TYPE::CT_BOSS_MONSTER) && !monster->IsHidden);
    });
    // Higher types come first and, within a type, hidden monsters before the others. The stable
    // sort keeps the remaining order as delivered.
    std::ranges::stable_sort(monsters, [](const auto& a, const auto& b) {
        if (a->Type != b->Type) return int(a->Type) > int(b->Type);
        return a->IsHidden && !b->IsHidden;
    });
    m_BossesObject->SetActive(!monsters.empty());
    // Slots without a monster are switched off, since they may still show the previous level.
    // Monsters beyond the last slot are not shown.
    for (size_t i = 0; i < m_MonsterSlots.size(); ++i) {
        const bool shown = i < monsters.size();
        m_MonsterSlots[i]->GetNode()->SetActive(shown);
        if (shown) m_MonsterSlots[i]->SetData(monsters[i]->MonsterId, monsters[i]->MonsterLevel, dungeon->ID);
    }

    const auto slots = Rewards(dungeon);
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        const bool shown = i < slots.size();
        m_RewardSlots[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        m_RewardSlots[i]->SetData(slots[i]);
        // A box stands for what it may hold, not for a number of itself.
        if (slots[i]->ItemType == UI_REWARD_ITEM_TYPE::UIT_ITEM && slots[i]->Count < 1)
            m_RewardSlots[i]->SetShowCount(false);
    }
}

void CUIChallengeDungeonInfoItem::OnClickTeamSetting() {
    if (!m_DungeonTemplet) return;
    const int id = m_DungeonTemplet->ID;
    // If the dungeon's scene is not on the device, it is fetched first and the click is repeated
    // afterwards. The repeat acts on whatever level the panel shows by then.
    if (!CUtils::CheckDownloadedScene(id))
        return CUtils::EnsureDungeonScene(id, Guard([this] { OnClickTeamSetting(); }));
    m_RewardInfoPopup->GetNode()->SetActive(false);
    // Copied before the call, because the handler may lead to another Open, which would replace
    // the function while it runs.
    if (const auto action = m_OnClickTeamSetting) action(m_CurrentDungeonData);
}

void CUIChallengeDungeonInfoItem::OnClickDungeonInfo() {
    if (!m_CurrentDungeonData) return;
    const auto& groups = DungeonGroupTables::Instance();
    // Only the PVE record of a dungeon's data names its group; the others are found by their dungeon.
    const auto group = m_CurrentDungeonData->PveGroupID > 0
                           ? groups.GetPVEGroupTemplet(m_CurrentDungeonData->PveGroupID)
                           : groups.GetPVEGroupTempletFromDungeonID(m_CurrentDungeonData->DungeonID);
    CUIManager::Instance().MessageBox(
        Format("{0}\n{1}", CUtilUI::GetDungeonModeDesc(group, 0), CUtilUI::GetDungeonModeDesc(group, 1)));
}

void CUIChallengeDungeonInfoItem::OnClickRewardInfo() {
    // The popup's own team button takes the same path as the panel's, including the scene check.
    m_RewardInfoPopup->Open(m_DungeonTemplet, Guard([this] { OnClickTeamSetting(); }));
}

// Returns true when there was a popup to close, which tells the back step that it has been used
// up.
bool CUIChallengeDungeonInfoItem::CloseRewardInfo() {
    if (!m_RewardInfoPopup->GetNode()->IsActive()) return false;
    m_RewardInfoPopup->GetNode()->SetActive(false);
    return true;
}

// ---- The window ----

void CUIChallengeWindow::Open(DUNGEON_MODE mode, int targetDungeonID) {
    // Both values must be set before OpenUI, since OnOpen reads them to choose the list and the
    // level.
    m_eDungeonMode = mode;
    m_nTargetID = targetDungeonID;
    OpenUI();
}

// Gives 0 until OnWeekDungeonToggle has chosen a list.
int CUIChallengeWindow::SelectedDungeonID() const { return m_TargetScrollView ? m_TargetScrollView->m_SelectID : 0; }

// These are the modes with a ticket case in MakeTopMenuMask; a mode added to one belongs in the
// other as well.
bool CUIChallengeWindow::HasModeTicket(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return mode == DM_GOLD || mode == DM_EXP || mode == DM_DAYOFWEEK || mode == DM_FARMING;
}

void CUIChallengeWindow::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    // The set is assigned anew, so a second call for another mode leaves no ticket counter of the
    // earlier one behind.
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_PVE_DAILY_BONUS};
    switch (m_eDungeonMode) {
        case DUNGEON_MODE::DM_GOLD: m_maskTopMenuHashSet.insert(TT_TICKET_GOLD); break;
        case DUNGEON_MODE::DM_EXP: m_maskTopMenuHashSet.insert(TT_TICKET_EXP); break;
        case DUNGEON_MODE::DM_DAYOFWEEK: m_maskTopMenuHashSet.insert(TT_TICKET_WEEK); break;
        case DUNGEON_MODE::DM_FARMING: m_maskTopMenuHashSet.insert(TT_TICKET_FRAMING); break;
        default: break;
    }
}

void CUIChallengeWindow::OnAwake() {
    // The reported index is used as the sub mode unchanged, and SetIsOnWithoutNotify is given a
    // sub mode in turn, so toggle indices and sub modes have to agree.
    m_WeekDungeonToggleGroup->InitToggleGroup(Guard([this](int index) { SetOnWeekDungeonToggle(index); }));
}

void CUIChallengeWindow::UpdateTop() {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    // The window's mask was made before it knew its mode: the bar takes the mode's ticket counter now.
    if (HasModeTicket(m_eDungeonMode)) {
        // The mask is rebuilt for the mode, the bar is emptied, and the entries are added again;
        // the Refresh below then covers them together.
        MakeTopMenuMask();
        top->ClearMaskTopMenu();
        for (const TOPMENU_MASKTYPE type : m_maskTopMenuHashSet) top->AddMaskTopMenu(type, false);
    }
    top->Refresh();
    top->UpdateHottimeMaxProperty(CUtilUI::ConvertDungeonModeTicket(m_eDungeonMode));
    top->SetTitle(m_eColorTopMenu, GetML("SYS_ADVENTURE_CHALLENGE"));
    top->InitHotTimeByDungeonMode(m_eDungeonMode, 0);
}

void CUIChallengeWindow::OnOpen() {
    // Clears what an earlier visit may have left, since OnClose does not consume the flag when the
    // hub is closed.
    m_bIgnoreTutorialContinue = false;
    auto& ui = CUIManager::Instance();
    // IsOpen fills the handle when the hub is open. Its root stays hidden under this window until
    // OnClose shows it again.
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) hub->ShowRoot(false);
    UpdateTop();

    m_nOpenID = 0;
    const int fresh = CPlayerPrefs::GetInt(NewOpenedPveKey);
    if (fresh == 0) {
        // No level waits for its unlock, so nothing may still hold the windows.
        ui.Interactable(true);
    } else if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(fresh);
               dungeon && dungeon->DungeonMode == m_eDungeonMode) {
        // A fresh level of this mode replaces the requested target. One of another mode stays
        // stored, and input is not blocked for it.
        m_nTargetID = fresh;
        m_nOpenID = fresh;
        // No window takes input until the new level's unlock has played.
        m_InputLocked = true;
        ui.Interactable(false);
    }

    // Tabs, levels and clear states all read PVE data, so the content is built in the callback,
    // once that data is ready.
    CDungeonDataManager::Instance().InitializePve(false, Guard([this] {
                                                      m_bWeek = CExtension::IsChallengeSubTypeMode(m_eDungeonMode);
                                                      m_WeekRootObject->SetActive(m_bWeek);
                                                      m_OtherRootObject->SetActive(!m_bWeek);
                                                      // A mode without sub types uses the other root and a
                                                      // single list under sub mode 0.
                                                      if (!m_bWeek) {
                                                          Run(OnWeekDungeonToggle(0));
                                                          return;
                                                      }
                                                      const int sub = GetInitialChallengeSubType();
                                                      Run(OnWeekDungeonToggle(sub));
                                                      UpdateChallengeSubTypeTabs();
                                                      // Set without notifying, as a notification would run
                                                      // OnWeekDungeonToggle a second time.
                                                      m_WeekDungeonToggleGroup->SetIsOnWithoutNotify(sub);
                                                  }));
}

int CUIChallengeWindow::GetInitialChallengeSubType() const {
    const auto subs = CExtension::GetChallengeSubTypeValues(m_eDungeonMode);
    if (subs.empty()) return 0;
    // The wanted dungeon's sub type wins even if it is closed today. Without a match in this mode,
    // the first open sub type is taken, and failing that the first one listed.
    if (const auto target = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(m_nTargetID);
        target && target->DungeonMode == m_eDungeonMode)
        return CExtension::GetPveInfoSubType(target);
    for (const int sub : subs)
        if (IsChallengeSubTypeOpen(sub)) return sub;
    return subs.front();
}

bool CUIChallengeWindow::IsChallengeSubTypeOpen(int subMode) const {
    if (m_eDungeonMode == DUNGEON_MODE::DM_FARMING) return true;
    return CDungeonDataManager::Instance().IsOpenWeek(m_eDungeonMode, DUNGEON_SUB_MODE(subMode));
}

int CUIChallengeWindow::GetFarmingSharedClearLevel() const {
    return CDungeonDataManager::Instance().GetFarmingSharedClearLevel();
}

int CUIChallengeWindow::GetDisplayedCurrentLevel(int subMode, int count) const {
    // Levels count from 1, and the result stays between 1 and count. With all 10 farming levels
    // cleared, 10 + 1 is cut back to 10.
    if (count <= 0) return 1;
    auto& dungeons = CDungeonDataManager::Instance();
    int level = 0;
    if (m_eDungeonMode == DUNGEON_MODE::DM_FARMING) {
        level = GetFarmingSharedClearLevel() + 1;
    } else {
        const WSPveInfo* info = dungeons.GetDungeonPveData(m_eDungeonMode, subMode);
        // A sub mode without progress information starts at level 1.
        level = info ? info->DungeonLevel : 1;
    }
    return level <= 0 ? 1 : std::min(level, count);
}

void CUIChallengeWindow::UpdateChallengeSubTypeTabs() {
    const auto subs = CExtension::GetChallengeSubTypeValues(m_eDungeonMode);
    const auto toggles = m_WeekDungeonToggleGroup->GetComponentsInChildren<CUIToggle>(true);
    // First pass: toggles and labels beyond the number of sub types are hidden, and all lock
    // buttons are reset before the second pass shows those that are needed.
    for (size_t k = 0; k < toggles.size(); ++k) {
        toggles[k]->GetNode()->SetActive(k < subs.size());
        if (k < m_WeekDungeonLockButtons.size()) m_WeekDungeonLockButtons[k]->SetActive(false);
        if (k < m_WeekDungeonTabItems.size()) m_WeekDungeonTabItems[k]->GetNode()->SetActive(k < subs.size());
    }
    for (size_t k = 0; k < subs.size() && k < toggles.size(); ++k) {
        // The record of level 1 stands for the whole sub mode; its name and day list feed the
        // label.
        const auto record = DungeonGroupTables::Instance().GetPVEGroupTemplet(m_eDungeonMode, subs[k], 1);
        if (!record) continue;
        const bool open = IsChallengeSubTypeOpen(subs[k]);
        // A closed sub mode hides both toggle pictures and shows the lock button instead, whose
        // click explains the opening days.
        CExtension::SetActive(toggles[k]->m_OnObject, open);
        CExtension::SetActive(toggles[k]->m_OffObject, open);
        if (k < m_WeekDungeonLockButtons.size()) m_WeekDungeonLockButtons[k]->SetActive(!open);
        if (k < m_WeekDungeonTabItems.size()) m_WeekDungeonTabItems[k]->SetData(m_eDungeonMode, record);
    }
}

void CUIChallengeWindow::SetOnWeekDungeonToggle(int subMode) { Run(OnWeekDungeonToggle(subMode)); }

Routine CUIChallengeWindow::OnWeekDungeonToggle(int subMode) {
    const auto& groups = DungeonGroupTables::Instance();
    auto records = groups.GetDungeonPVETemplets(m_eDungeonMode, subMode);
    // A sub mode without records falls back to the initial choice, and the toggle is then moved to
    // match it.
    if (records.empty() && m_bWeek) {
        subMode = GetInitialChallengeSubType();
        records = groups.GetDungeonPVETemplets(m_eDungeonMode, subMode);
    }
    if (m_bWeek) m_WeekDungeonToggleGroup->SetIsOnWithoutNotify(subMode);

    std::vector<Row<CDungeonTemplet>> levels;
    int targetIndex = -1;
    for (const auto record : records) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(record->DungeonID);
        if (!dungeon) continue;
        // The index counts the levels kept, not the records, because records without a dungeon are
        // skipped. It stays -1 if the target belongs to another sub mode.
        if (dungeon->ID == m_nTargetID) targetIndex = int(levels.size());
        levels.push_back(dungeon);
    }
    // Nothing to unlock in an empty list: the windows must not stay refusing input.
    if (levels.empty()) {
        UnlockInput();
        co_return;
    }

    const int count = int(levels.size());
    // Turns the level counted from 1 into an index: level 4 of 10 becomes index 3.
    const int position = std::clamp(GetDisplayedCurrentLevel(subMode, count) - 1, 0, count - 1);
    // Farming always goes to the level after the shared clear, whatever it was asked for.
    if (targetIndex < 0 || m_eDungeonMode == DUNGEON_MODE::DM_FARMING) targetIndex = position;
    const Row<CDungeonTemplet> target = levels[size_t(targetIndex)];

    m_TargetScrollView = m_bWeek ? m_WeekDungeonScrollView : m_DungeonScrollView;
    m_TargetScrollView->OnClickAction =
        Guard([this](const Row<CDungeonTemplet>& dungeon) { OnClickDungeonCell(dungeon); });
    m_TargetScrollView->SetData(levels, false, true);
    // SetData may have drawn cells against the previous m_SelectID, so the new ID is set
    // afterwards and UpdateCellsSelection redraws the marks.
    m_TargetScrollView->m_SelectID = target->ID;
    m_TargetScrollView->GotoCell(targetIndex, JumpOffset::Center);
    m_TargetScrollView->UpdateCellsSelection();

    m_DungeonInfoItem->Open(target, Guard([this](Shared<CDungeonData> data) { OnClickTeamSetting(data); }));
    if (const auto group = groups.GetPVEGroupTempletFromDungeonID(target->ID)) CPlayer::PveGroupId = group->ID;

    if (m_nOpenID == 0) co_return;
    // The effect starts a frame after the list was filled and scrolled. If the target's cell
    // cannot be found by then, the effect is skipped and its callback runs at once.
    co_await NextFrame();
    // Cleared so that a later change of tab does not play the unlock again.
    m_nOpenID = 0;
    // Input, held since the opening, is given back however the effect ends.
    m_TargetScrollView->ShowOpenEffect(targetIndex, Guard([this] {
                                           // The stored ID is erased here and not at the start, so
                                           // it is kept until the effect has ended or been
                                           // skipped.
                                           CPlayerPrefs::SetInt(NewOpenedPveKey, 0);
                                           UnlockInput();
                                       }));
}

void CUIChallengeWindow::UnlockInput() {
    // Gives input back only if this window took it. That makes repeated calls harmless, from an
    // empty list, the end of the effect and OnClose, and leaves a block set elsewhere alone.
    if (!std::exchange(m_InputLocked, false)) return;
    CUIManager::Instance().Interactable(true);
}

void CUIChallengeWindow::OnClickDungeonCell(Row<CDungeonTemplet> dungeon) {
    if (!dungeon || !m_TargetScrollView) return;
    // Moves the selection and refills the panel, while the list itself is neither rebuilt nor
    // scrolled.
    m_TargetScrollView->m_SelectID = dungeon->ID;
    m_TargetScrollView->UpdateCellsSelection();
    m_DungeonInfoItem->Open(dungeon, Guard([this](Shared<CDungeonData> data) { OnClickTeamSetting(data); }));
}

void CUIChallengeWindow::OnClickTeamSetting(Shared<CDungeonData> data) {
    if (!data || data->DungeonID == 0) return;
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) {
        team->Open(data);
        // Set before CloseUI because OnClose reads it: after leaving for the team window from a
        // weekday dungeon, the hub's tutorial must not start.
        if (m_eDungeonMode == DUNGEON_MODE::DM_DAYOFWEEK) m_bIgnoreTutorialContinue = true;
        CloseUI();
    }
    CTutorialManager::Instance().CheckStart();
}

void CUIChallengeWindow::OnClickWeekLockButton(int subMode) {
    // Uses the level 1 record, the same one the tab label takes its days from, so message and
    // label agree.
    const auto record = DungeonGroupTables::Instance().GetPVEGroupTemplet(m_eDungeonMode, subMode, 1);
    if (!record) return;
    CUIManager::Instance().SimpleMessage(
        GetML("SYS_DUNGEON_MODE_DAYOFWEEK_INFO_2", CUtilUI::GetDungeonSubModeName(DUNGEON_SUB_MODE(subMode)),
              CUtilUI::GetWeekList(record->DayList)),
        2);
}

bool CUIChallengeWindow::OnTopSubMenuBackStep() {
    // The first back step closes an open reward popup; the window itself reacts to the next one.
    if (m_DungeonInfoItem->CloseRewardInfo()) return true;
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIChallengeWindow::OnClose() {
    // Covers a window closed before the unlock effect has ended, which would otherwise leave all
    // windows without input.
    UnlockInput();
    auto& ui = CUIManager::Instance();
    Handle<CUIPVE> hub;
    if (!ui.IsOpen(hub)) return;
    hub->ShowRoot(true);
    hub->UpdateTicketInfo();
    auto& tutorial = CTutorialManager::Instance();
    if (tutorial.IsClearIndenpendentWindow("CUIPVE")) return;
    // The flag is read and reset in one step, so it holds back the hub's tutorial for this one
    // closing.
    if (!std::exchange(m_bIgnoreTutorialContinue, false)) tutorial.CheckStartIndependentWindow("CUIPVE");
}
