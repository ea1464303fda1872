/*
 * Draws the elemental tower: a weekly schedule of bonus days, two hub views marking today's
 * elements, and a window with one floor list per element. The schedule and hub views follow server
 * time, polling once a second to redraw when the day changes. Opening the window or switching
 * element leads to InitUI, which rebuilds the list between empty entries and starts the scroll to
 * the floor due. The scroll view reports the middle entry as a dungeon ID, and the index stored
 * from it decides what the enter button acts on. A preference naming a newly opened dungeon links
 * the window's climb with the cell's effect.
 */
#include "ui/worldmap/tower_elemental.h"

#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/items/reward_tables.h"
#include "engine/io/preferences.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/text.h"
#include "net/request_builders.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/pve_hub.h"
#include "ui/controls/toggle.h"
#include "ui/display/reward_slots.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Preference key for the day of the month on which OpenDungeonMode last ran; a different number
// there makes the list scroll to the due floor instead of jumping.
constexpr std::string_view ElementalLoginDayKey = "LoginDayElemental";

DAY_OF_WEEK ServerToday() { return ToDayOfWeek(CPlayer::ServerTime_RealTime().DayOfWeek()); }

// May be null when an element has no progress yet; Level and InitUI both read that as level 0.
const WSPveInfo* ElementProgress(DUNGEON_SUB_MODE element) {
    return CDungeonDataManager::Instance().GetDungeonPveData(DUNGEON_MODE::DM_TOWER_ELEMENT, int(element));
}

}  // namespace

// ---- The week's schedule ----

bool CUITowerElementalSchedule::IsAllDay(DAY_OF_WEEK day) {
    const auto& tables = ChallengeTables::Instance();
    const int count = tables.GetTowerElementalWeakConfigCount();
    // The zero check matters: without it an empty table would give 0 >= 0 and turn each day into
    // an all-day bonus.
    return count > 0 && int(tables.GetTowerElementalConfigsByDayOfWeek(day).size()) >= count;
}

// An all-day bonus gives an empty list with `allDay` set, so that one shared mark is drawn instead
// of one per element. An empty list with `allDay` false is a day without marks.
std::vector<Row<CTowerElementalConfigTemplet>> CUITowerElementalSchedule::MarksOf(DAY_OF_WEEK day, bool& allDay) {
    allDay = IsAllDay(day);
    if (allDay) return {};
    std::vector<Row<CTowerElementalConfigTemplet>> marks;
    for (const auto row : ChallengeTables::Instance().GetTowerElementalConfigsByDayOfWeek(day))
        if (row->HasWeakDays()) marks.push_back(row);
    return marks;
}

void CUITowerElementalScheduleCell::SetData(Row<CTowerElementalConfigTemplet> row, DAY_OF_WEEK day, bool isAll) {
    m_configTemplet = row;
    m_PosDayOfWeek = day;
    Refresh(isAll);
}

// Lit by `isAll` alone, or when the cell's own column is today and its row lists today. A cell
// made for an all-day bonus has no row, so `isAll` is its sole way to light up.
bool CUITowerElementalScheduleCell::IsOn(DAY_OF_WEEK today, bool isAll) const {
    if (isAll) return true;
    if (m_PosDayOfWeek != today || !m_configTemplet) return false;
    return std::ranges::find(m_configTemplet->DayList, today) != m_configTemplet->DayList.end();
}

void CUITowerElementalScheduleCell::Refresh(bool isAll) {
    SetSprites(isAll);
    SetActives(isAll);
}

void CUITowerElementalScheduleCell::SetSprites(bool isAll) {
    if (!m_Icon) return;
    Shared<Sprite> sprite;
    if (isAll) {
        sprite = m_All;
    } else if (m_configTemplet) {
        switch (m_configTemplet->DungeonSubMode) {
            case DUNGEON_SUB_MODE::DSM_EARTH: sprite = m_Earth; break;
            case DUNGEON_SUB_MODE::DSM_WATER: sprite = m_Water; break;
            case DUNGEON_SUB_MODE::DSM_FIRE: sprite = m_Fire; break;
            case DUNGEON_SUB_MODE::DSM_LIGHT: sprite = m_Light; break;
            case DUNGEON_SUB_MODE::DSM_DARK: sprite = m_Dark; break;
            default: break;
        }
    }
    // A cell without a row, or with an element outside the five, keeps the sprite it already has.
    if (sprite) m_Icon->SetSprite(sprite);
}

void CUITowerElementalScheduleCell::SetActives(bool isAll) {
    const bool on = IsOn(ServerToday(), isAll);
    if (m_Icon) {
        // An unlit mark stays visible in the off colour; just its arrow is hidden.
        m_Icon->SetColor(on ? m_OnColor : m_OffColor);
        m_Icon->GetNode()->SetActive(true);
    }
    CExtension::SetActive(m_Arrow, on);
}

void CUITowerElementalSchedule::OnCreated() {
    // The source cell serves as a template, so it is hidden here and each copy is switched on
    // again in CreateWeekCell.
    if (m_SourceCell) m_SourceCell->GetNode()->SetActive(false);
    CreateWeekCells();
}

// Finds the node a day's marks hang under: its own column when the root has exactly seven
// children, otherwise the root, or this node when there is no root. Day value 1 goes to child 0
// and 7 to child 6.
Handle<Node> CUITowerElementalSchedule::DayParent(DAY_OF_WEEK day) const {
    if (!m_Root) return GetNode();
    const int column = int(day) - 1;
    if (m_Root->ChildCount() == 7 && column >= 0 && column < 7) return m_Root->Child(column);
    return m_Root;
}

Handle<CUITowerElementalScheduleCell> CUITowerElementalSchedule::CreateWeekCell(
    Handle<CUITowerElementalScheduleCell> source, Row<CTowerElementalConfigTemplet> row, DAY_OF_WEEK day, bool isAll) {
    if (!source) return nullptr;
    const auto cell = Clone(source, DayParent(day));
    static constexpr std::string_view names[] = {"All", "Earth", "Water", "Fire", "Light", "Dark"};
    // The element's number indexes the names, so a row for element 3 gives "Fire"; no row, or a
    // number outside the table, falls back to "All".
    const int element = row ? int(row->DungeonSubMode) : 0;
    cell->GetNode()->SetName(std::string(element >= 0 && element < 6 ? names[element] : names[0]));
    cell->GetNode()->SetActive(true);
    cell->SetData(row, day, isAll);
    return cell;
}

// Builds the whole week once. A later change of day needs no new cells, since a day keeps its
// column and SetData refreshes which marks are lit.
void CUITowerElementalSchedule::CreateWeekCells() {
    const DAY_OF_WEEK today = ServerToday();
    for (int index = int(DAY_OF_WEEK::DOW_SUN); index <= int(DAY_OF_WEEK::DOW_SAT); ++index) {
        const auto day = DAY_OF_WEEK(index);
        bool allDay = false;
        const auto marks = MarksOf(day, allDay);
        if (allDay) {
            if (const auto cell = CreateWeekCell(m_SourceCell, {}, day, day == today)) m_Cells.push_back(cell);
            continue;
        }
        for (const auto row : marks)
            if (const auto cell = CreateWeekCell(m_SourceCell, row, day, false)) m_Cells.push_back(cell);
    }
}

void CUITowerElementalSchedule::Init(DUNGEON_SUB_MODE element) {
    m_CurSubMode = element;
    SetData();
}

DateTime CUITowerElementalSchedule::GetRemainDateTime(int n) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Midnight of today plus n + 1 days: at 15:30 on the 10th, n = 0 gives 00:00 on the 11th.
    return now - now.TimeOfDay() + TimeSpan::FromDays(n + 1);
}

void CUITowerElementalSchedule::SetData() {
    const DAY_OF_WEEK today = ServerToday();
    const bool allToday = ChallengeTables::Instance().GetTowerElementalWeakConfigCount() > 0 && IsAllDay(today);
    // The all-day flag goes to today's cells alone; the others fall back to the comparison of day
    // and row in IsOn.
    for (const auto& cell : m_Cells)
        if (cell) cell->Refresh(allToday && cell->m_PosDayOfWeek == today);
    // The old countdown is stopped before the target time moves, so that two routines don't write
    // the same text.
    StopUpdateTimeCoroutine();
    m_NextWeakDateTime = GetRemainDateTime(0);
    m_UpdateTimeCoroutine = Run(SetTextTime());
}

void CUITowerElementalSchedule::StopUpdateTimeCoroutine() {
    if (m_UpdateTimeCoroutine) m_UpdateTimeCoroutine.Stop();
    m_UpdateTimeCoroutine = nullptr;
}

Routine CUITowerElementalSchedule::SetTextTime() {
    while (true) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        if (m_NextWeakDateTime <= now) {
            // The handle is dropped before SetData, which stops whatever routine it finds there;
            // otherwise this routine would stop itself while still running. SetData then starts a
            // fresh countdown to the following midnight.
            m_UpdateTimeCoroutine = nullptr;
            SetData();
            co_return;
        }
        if (m_WeekBuffTimeText)
            m_WeekBuffTimeText->SetText(
                Format("{0} {1}",
                       GetML("SYS_PVE_TOWER_ELEMENTAL_TIME_INFO", CUtilUI::GetRemainTimeText(m_NextWeakDateTime - now)),
                       GetML("SYS_PVE_TOWER_ELEMENTAL_WEAK")));
        co_await WaitRealSeconds(1);
    }
}

// ---- The hub's row ----

DUNGEON_SUB_MODE CUITowerElementalPVEItem::WeakElement(DAY_OF_WEEK today, DUNGEON_SUB_MODE kept,
                                                       std::vector<bool>& onBonus, bool& allDay) {
    const auto& tables = ChallengeTables::Instance();
    // One flag per element, index 0 standing for element value 1 and index 4 for value 5. An
    // element without a config counts as not on bonus.
    onBonus.assign(5, false);
    DUNGEON_SUB_MODE weak = kept;
    for (int i = 0; i < 5; ++i) {
        const auto row = tables.GetTowerElementalConfig(DUNGEON_SUB_MODE(i + 1));
        onBonus[size_t(i)] = row && std::ranges::find(row->DayList, today) != row->DayList.end();
        // The last match wins: with elements 2 and 4 on bonus the result is 4. With none on bonus,
        // `kept` comes back unchanged.
        if (onBonus[size_t(i)]) weak = DUNGEON_SUB_MODE(i + 1);
    }
    allDay = std::ranges::all_of(onBonus, [](bool on) { return on; });
    if (allDay) weak = DUNGEON_SUB_MODE::DSM_EARTH;
    return weak;
}

void CUITowerElementalPVEItem::OnEnable() {
    // While the elemental tower is closed the row is greyed and tells nothing of bonus days.
    const bool locked = !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_TOWER_ELEMENTAL);
    for (const auto& plate : m_ElementalBGImages)
        if (plate) plate->SetGrey(locked && m_MatLockGray);
    // Shown again here because an earlier enabling while locked may have hidden it.
    CExtension::SetActive(m_WeakTitleImage, true);
    if (!locked) return SetWeaks();
    CExtension::SetActiveAll(m_ElementalIconImages, false);
    CExtension::SetActive(m_AllDayWeak, false);
    CExtension::SetActive(m_WeakTitleImage, false);
}

void CUITowerElementalPVEItem::SetWeaks() {
    // Taken before the marks are worked out; UpdateWeaks compares the server's day with this one
    // to know when they are out of date.
    m_preDateTime = CPlayer::ServerTime_RealTime();
    CExtension::SetActive(m_AllDayWeak, false);
    std::vector<bool> onBonus;
    bool allDay = false;
    m_eWeakDungeonSubMode = WeakElement(ServerToday(), m_eWeakDungeonSubMode, onBonus, allDay);
    // Without plates there is nothing to mark one by one, so the row falls back to the all-day
    // mark and, below, to earth as the element it opens.
    allDay = allDay || m_ElementalBGImages.empty();
    for (size_t i = 0; i < m_ElementalBGImages.size() && i < onBonus.size(); ++i)
        CExtension::SetActive(m_ElementalBGImages[i], onBonus[i]);
    // On an all-day bonus the plates stay lit but the single icons give way to the all-day mark.
    for (size_t i = 0; i < m_ElementalIconImages.size() && i < onBonus.size(); ++i)
        CExtension::SetActive(m_ElementalIconImages[i], onBonus[i] && !allDay);
    if (allDay) {
        CExtension::SetActive(m_AllDayWeak, true);
        m_eWeakDungeonSubMode = DUNGEON_SUB_MODE::DSM_EARTH;
    }
    // OnEnable can come here again while the previous wait is still running, so that one is
    // replaced rather than doubled.
    if (m_CoUpdateWeaks) m_CoUpdateWeaks.Stop();
    m_CoUpdateWeaks = Run(UpdateWeaks());
}

Routine CUITowerElementalPVEItem::UpdateWeaks() {
    while (CPlayer::ServerTime_RealTime().Day() == m_preDateTime.Day()) co_await WaitRealSeconds(1);
    // Cleared first, as SetWeaks stops the routine held here and would otherwise stop its own
    // caller.
    m_CoUpdateWeaks = nullptr;
    SetWeaks();
}

void CUITowerElementalPVEItem::OnClickThis() {
    // Passes on the element worked out by SetWeaks, so the tower opens on today's bonus element;
    // nothing happens unless the hub is open.
    if (Handle<CUIPVE> hub; CUIManager::Instance().IsOpen(hub)) hub->OnClickTowerElemental(m_eWeakDungeonSubMode);
}

// An element without a config is never weak, which also covers the neutral entry when the tables
// hold no row for it.
bool CUITowerElementalControll::IsWeakToday(DUNGEON_SUB_MODE element, DAY_OF_WEEK today) {
    const auto row = ChallengeTables::Instance().GetTowerElementalConfig(element);
    return row && std::ranges::find(row->DayList, today) != row->DayList.end();
}

// While the tower is locked the icons turn grey, provided a grey material is set, and the weak
// marks are hidden. Once open, SetWeaks decides the marks and keeps them current.
void CUITowerElementalControll::OnEnable() {
    const Handle<Image> icons[] = {m_ImgNeutral, m_ImgEarth, m_ImgWater, m_ImgFire, m_ImgLight, m_ImgDark};
    const bool open = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_TOWER_ELEMENTAL);
    for (const auto& icon : icons)
        if (icon) icon->SetGrey(!open && m_MatLockGray);
    if (open) return SetWeaks();
    for (const auto& mark :
         {m_ImgNeutralWeak, m_ImgEarthWeak, m_ImgWaterWeak, m_ImgFireWeak, m_ImgLightWeak, m_ImgDarkWeak})
        CExtension::SetActive(mark, false);
}

void CUITowerElementalControll::SetWeaks() {
    using enum DUNGEON_SUB_MODE;
    const std::pair<Handle<Node>, DUNGEON_SUB_MODE> marks[] = {
        {m_ImgNeutralWeak, DSM_NONE}, {m_ImgEarthWeak, DSM_EARTH}, {m_ImgWaterWeak, DSM_WATER},
        {m_ImgFireWeak, DSM_FIRE},    {m_ImgLightWeak, DSM_LIGHT}, {m_ImgDarkWeak, DSM_DARK},
    };
    const DAY_OF_WEEK today = ServerToday();
    for (const auto& [mark, element] : marks) CExtension::SetActive(mark, IsWeakToday(element, today));
    m_preDateTime = CPlayer::ServerTime_RealTime();
    if (m_CoUpdateWeaks) m_CoUpdateWeaks.Stop();
    m_CoUpdateWeaks = Run(UpdateWeaks());
}

Routine CUITowerElementalControll::UpdateWeaks() {
    while (CPlayer::ServerTime_RealTime().Day() == m_preDateTime.Day()) co_await WaitRealSeconds(1);
    // Let go before SetWeaks, which stops the held routine and starts the next day's wait.
    m_CoUpdateWeaks = nullptr;
    SetWeaks();
}

// Shares the window's preference key, so the cell and CUITowerElemental::InitUI look at the same
// newly opened dungeon.
CUITowerElementalFloorCell::CUITowerElementalFloorCell() : m_PrefabName(CUITowerElemental::PrefasName) {}

int CUITowerElementalFloorCell::NewOpenedDungeon() const { return Preferences().GetInt(m_PrefabName); }

// The opening effect waits until the cell is the chosen one, so it plays when the scroll has
// brought the floor to the middle and not while it is merely in view.
void CUITowerElementalFloorCell::UpdateSelection() {
    CUITowerFloorCell::UpdateSelection();
    if (IsSelected()) EntryPlay();
}

// Plays for the dungeon named in the preference alone; an empty entry, with dungeon 0, is turned
// away first, because 0 is also the value for "none".
void CUITowerElementalFloorCell::EntryPlay() {
    if (DungeonID() == 0 || NewOpenedDungeon() != DungeonID()) return;
    // Cleared before playing, so a further selection update finds 0 and the effect does not start
    // twice.
    Preferences().SetInt(m_PrefabName, 0);
    CUITowerFloorCell::EntryPlay();
}

// The base class fills the cell first; the rewards here are then laid over it. Cells are reused
// for other floors, so each branch also switches off what the previous floor may have left
// showing.
void CUITowerElementalFloorCell::UpdateContent(const Shared<CTowerFloorInfo>& floor) {
    CUITowerFloorCell::UpdateContent(floor);
    const Handle<CUIItemThumbnailSlot> rewards[] = {m_Reward01, m_Reward02};
    const Handle<Node> checks[] = {m_Check01, m_Check02};
    for (const auto& check : checks) CExtension::SetActive(check, false);
    const auto dungeon =
        floor && floor->DungeonID != 0 ? StageTables::Instance().GetDungeonTemplet(floor->DungeonID) : nullptr;
    // The empty entries at both ends of the list, and floors whose dungeon has no row, come
    // through here and show no rewards.
    if (!dungeon) {
        for (const auto& slot : rewards)
            if (slot) slot->GetNode()->SetActive(false);
        CExtension::SetActive(FirstClearRewardRoot(), false);
        return;
    }
    RewardSlotList normal;
    RewardSlotList first;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->RewardID), normal);
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->FirstRewardID), first);
    const bool cleared = floor->State == ETOWER_STATE::CLEAR;
    for (size_t i = 0; i < std::size(rewards); ++i) {
        const auto& slot = rewards[i];
        if (!slot) continue;
        // A slot is used when the reward list reaches it and holds something there: with one
        // normal reward the second slot and its check mark are hidden.
        const bool has = i < normal.size() && normal[i];
        slot->GetNode()->SetActive(has);
        if (has) slot->SetData(normal[i]);
        CExtension::SetActive(checks[i], cleared && has);
    }
    const bool hasFirst = !first.empty() && first.front();
    CExtension::SetActive(FirstClearRewardRoot(), hasFirst);
    if (hasFirst && m_FirstRewardItemThumbnailSlot) {
        m_FirstRewardItemThumbnailSlot->SetData(first.front());
        m_FirstRewardItemThumbnailSlot->SetItemThumbnailSlotBGActive(false);
        m_FirstRewardItemThumbnailSlot->HidePieceBackgrounds();
        // The first-clear piece is dimmed by the dungeon's own record, whereas the check marks
        // above follow the floor's state in the list.
        const auto record = CDungeonDataManager::Instance().GetDungeonData(floor->DungeonID);
        CExtension::SetActive(FirstClearRewardDim(), record && record->IsClear());
    }
}

// The slots of this class go first, then the base class releases its own.
void CUITowerElementalFloorCell::Release() {
    for (const auto& slot : {m_Reward01, m_Reward02, m_FirstRewardItemThumbnailSlot})
        if (slot) slot->Release();
    CUITowerFloorCell::Release();
}

void CUITowerElementalFloorScrollView::OnValueChanged() {
    const auto& entries = *CellData();
    if (entries.empty() || !m_ScrollRect) return;
    // Can be -1 when no real floor is near the middle. The cells are still refreshed so that the
    // old mark goes, but the window isn't told and keeps its last index.
    m_CurrentSelectIndex = NearestEntry();
    UpdateCellsSelection();
    if (m_CurrentSelectIndex < 0) return;
    const auto& entry = entries[size_t(m_CurrentSelectIndex)];
    // Called through a copy, so the function stays alive even if the handler replaces the member
    // during the call.
    if (const auto action = m_OnSelectAction) action(entry ? entry->DungeonID : 0);
}

// Takes a dungeon ID, where the base class takes a floor number. An ID missing from the list sets
// the index to -1 and so chooses nothing; 0 leaves the choice as it is.
void CUITowerElementalFloorScrollView::SelectItem(int dungeonID) {
    if (dungeonID == 0) return;
    m_CurrentSelectIndex = IndexOfDungeon(dungeonID);
    UpdateCellsSelection();
}

// Counts the empty entries too, so the first real floor has index 2. Gives -1 for dungeon 0, an
// unset list or an ID that isn't in it.
int CUITowerElementalFloorScrollView::IndexOfDungeon(int dungeonID) const {
    const auto& entries = CellData();
    if (!entries || dungeonID == 0) return -1;
    for (size_t i = 0; i < entries->size(); ++i)
        if ((*entries)[i] && (*entries)[i]->DungeonID == dungeonID) return int(i);
    return -1;
}

// ---- The window ----

void CUITowerElemental::OpenDungeonMode(DUNGEON_MODE mode, DUNGEON_SUB_MODE element,
                                        Row<CDungeonPVEGroupTemplet> templet) {
    if (mode != DUNGEON_MODE::DM_TOWER_ELEMENT) return;
    // Both flags are set before OpenUI because InitUI passes them to MoveCurrentDungeon: `m_bOpen`
    // asks for the floor due rather than the last chosen one, `m_bMoveTween` for a scroll rather
    // than a jump.
    m_bMoveTween = false;
    m_bOpen = true;
    m_PveTemplet = templet;
    // Made equal to the new element, so that there is no previous background to fade from.
    m_ePreElemental = element;
    m_CurrentElemental(element);
    m_ElementalToggleGroup->SetIsOnWithoutNotify(m_curSubModeInt);
    const int today = Time::UtcNow().Day();
    if (Preferences().GetInt(ElementalLoginDayKey) != today) {
        Preferences().SetInt(ElementalLoginDayKey, today);
        m_bMoveTween = true;
    }
    OpenUI();
}

// Coming back from the team window, the list jumps straight to the floor chosen before, because
// `m_bOpen` is false and MoveCurrentDungeon then uses `m_ScrollSelectIndex`. A window still open
// is refreshed through OnOpen directly.
void CUITowerElemental::TeamBack() {
    m_bMoveTween = false;
    m_bOpen = false;
    if (IsOpen) {
        OnOpen();
    } else {
        OpenUI();
    }
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->SetTitle(m_eColorTopMenu, GetML("SYS_PVE_TOWER_ELEMENTAL"));
}

TextHash CUITowerElemental::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_PVE_TOWER_ELEMENTAL"); }

void CUITowerElemental::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK,  TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU,
                            TT_TITLE, TT_BG,     TT_MAIL,        TT_CHAT,    TT_LIMIT_ENTER};
}

void CUITowerElemental::OnAwake() {
    m_FloorScrollView->m_OnSelectAction = Guard([this](int dungeonID) { OnSelectAction(dungeonID); });
    // An empty entry is passed on as dungeon 0, which OnClickAction finds nowhere in the list and
    // ignores.
    m_FloorScrollView->OnClickAction =
        Guard([this](const Shared<CTowerFloorInfo>& floor) { OnClickAction(floor ? floor->DungeonID : 0); });
    m_ElementalToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickModeElemental(index); }));
    UpdateBackGround();
}

void CUITowerElemental::OnOpen() {
    auto& ui = CUIManager::Instance();
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) hub->ShowRoot(false);
    // A newly opened floor outranks the requested group in choosing the element, so its opening is
    // shown even if the window was asked for another one.
    const int fresh = Preferences().GetInt(PrefasName);
    if (fresh != 0) {
        const auto row = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(fresh);
        if (row && row->DungeonMode == DUNGEON_MODE::DM_TOWER_ELEMENT) m_CurrentElemental(row->DungeonSubMode);
    } else if (m_PveTemplet) {
        m_CurrentElemental(m_PveTemplet->DungeonSubMode);
    }
    CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::TOWER_ELEMENTAL);
    InitUI();
}

int CUITowerElemental::Level() const {
    const WSPveInfo* info = ElementProgress(m_eCurrentElemental);
    return info ? info->DungeonLevel : 0;
}

void CUITowerElemental::UpdateWeakSchedule() {
    m_WeakSchedule->GetNode()->SetActive(true);
    m_WeakSchedule->Init(m_eCurrentElemental);
    // The neutral tower hides the countdown text, though the schedule itself still runs.
    if (m_WeekBuffTimeText) m_WeekBuffTimeText->GetNode()->SetActive(m_eCurrentElemental != DUNGEON_SUB_MODE::DSM_NONE);
}

void CUITowerElemental::EndEffect() { CExtension::SetActive(m_TowerEnterEffect, false); }

void CUITowerElemental::UpdateTop() {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    const int most = CDungeonDataManager::GetTowerElementalMaxQuantity();
    const int used = CDungeonDataManager::Instance().GetPveDailyClearCount(DUNGEON_MODE::DM_TOWER_ELEMENT);
    // Entries left today, held at 0: with a limit of 3 and 5 clears it shows 0, not -2.
    top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER,
                        GetML("SYS_PVE_TOWER_ELEMENTAL_DIALY_TRY_COUNT"), std::max(most - used, 0), most, false);
    top->Refresh();
}

void CUITowerElemental::InitUI(bool changeBackground) {
    UpdateTop();
    // No element has no tab: the tabs may then be all off, or their first showing would pick the first element.
    m_ElementalToggleGroup->AllowSwitchOff = m_eCurrentElemental == DUNGEON_SUB_MODE::DSM_NONE;
    // Set without notice, otherwise the group would report the change to OnClickModeElemental as
    // if the player had pressed a tab.
    m_ElementalToggleGroup->SetIsOnWithoutNotify(m_curSubModeInt);
    UpdateWeakSchedule();

    const int fresh = Preferences().GetInt(PrefasName);
    int level = Level();
    // A requested group brings its own floor to the middle instead of the one due, unless a new
    // floor is waiting or another element is shown. One is taken off because the index below
    // points at the floor after `level`.
    if (m_PveTemplet && fresh == 0 && m_PveTemplet->DungeonSubMode == m_eCurrentElemental)
        level = m_PveTemplet->Level - 1;
    // Two empty entries precede the floors, so floor n stands at index n + 1. With level 7 cleared
    // the index is 9, which is floor 8; for a requested floor 5 it is 4 + 2 = 6, floor 5 itself.
    m_nCurrentIndex = level + 2;
    UpdateBackGround(changeBackground);

    const WSPveInfo* info = ElementProgress(m_eCurrentElemental);
    WSPveInfo progress = info ? *info : WSPveInfo{};
    // Begins with the two empty entries that let the first floor reach the middle; two more are
    // added at the end for the last one.
    std::vector<Shared<CTowerFloorInfo>> floors(2);
    for (const auto row :
         DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_TOWER_ELEMENT, m_eCurrentElemental)) {
        auto floor = MakeShared<CTowerFloorInfo>();
        floor->DungeonID = row->DungeonID;
        floor->FloorNum = row->Level;
        // With level 7 reached, floor 7 is CLEAR, floor 8 OPEN and floor 9 LOCK. Without progress
        // the level is 0, so floor 1 is OPEN.
        const int next = progress.DungeonLevel + 1;
        floor->State = row->Level == next  ? ETOWER_STATE::OPEN
                       : row->Level < next ? ETOWER_STATE::CLEAR
                                           : ETOWER_STATE::LOCK;
        floors.push_back(floor);
    }
    // Counted before the closing empty entries are added, so it holds real floors alone. With 50
    // floors cleared out of 50 the index would be 52, an empty entry, and is brought back to 51,
    // floor 50.
    const int rows = int(floors.size()) - 2;
    floors.resize(floors.size() + 2);
    // With every floor cleared, the top one stands in the middle.
    if (m_nCurrentIndex >= rows + 2) m_nCurrentIndex = rows + 1;
    m_FloorScrollView->SetData(floors, false, true);

    // A move still under way would scroll the rebuilt list against the new one.
    if (m_CoMove) m_CoMove.Stop();
    const auto& entries = *m_FloorScrollView->CellData();
    // The opening move is used just when the new dungeon is the very entry to be centred;
    // otherwise the ordinary move below follows.
    const bool freshHere = fresh != 0 && m_nCurrentIndex >= 0 && m_nCurrentIndex < int(entries.size()) &&
                           entries[size_t(m_nCurrentIndex)] && entries[size_t(m_nCurrentIndex)]->DungeonID == fresh;
    if (freshHere) {
        m_CoMove = Run(MoveNewOpenDungeon());
        return;
    }
    CExtension::SetActive(m_EndRedDotEffect, CDungeonDataManager::Instance().ISTowerResetTimeDayAgo());
    m_CoMove = Run(MoveCurrentDungeon(m_bMoveTween, m_bOpen));
}

Routine CUITowerElemental::MoveCurrentDungeon(bool moveTween, bool open) {
    // Without a scroll the list jumps within this call: to the floor due after opening, or to the
    // floor last chosen when coming back from the team window.
    if (!moveTween) {
        m_FloorScrollView->GotoCell(open ? m_nCurrentIndex : m_ScrollSelectIndex, JumpOffset::Center);
        m_FloorScrollView->OnValueChanged();
        co_return;
    }
    if (open) {
        // Starts the scroll at the top floor. The list ends in two empty entries, so with 50
        // floors it has 54 entries and the last real one is 54 - 3 = 51.
        m_FloorScrollView->GotoCell(int(m_FloorScrollView->CellData()->size()) - 3, JumpOffset::Center);
        co_await WaitSeconds(0.5f);
    }
    CExtension::SetActive(m_TowerEnterEffect, true);
    co_await m_FloorScrollView->GotoCell(m_nCurrentIndex, JumpOffset::Center, true, 0.5f);
    // Picks the floor now in the middle and reports it, so the button and the stored index match
    // where the scroll ended.
    m_FloorScrollView->OnValueChanged();
    EndEffect();
    m_bMoveTween = false;
}

Routine CUITowerElemental::MoveNewOpenDungeon() {
    // Held for the climb to the new floor only, and let go however it ends.
    LockWindow(true);
    // The destructor runs when the routine finishes and also when it is stopped midway and its
    // frame destroyed, so the window can't stay locked. The handle is tested because the window
    // may be gone by then.
    struct Unlock {
        Handle<CUIWindow> window;
        ~Unlock() {
            if (window) window->LockWindow(false);
        }
    } const unlock{Handle<CUIWindow>(this)};
    // Begins one entry below the new floor, so that the short scroll visibly climbs to it; for
    // floor 1 that is an empty entry.
    m_FloorScrollView->GotoCell(m_nCurrentIndex - 1, JumpOffset::Center);
    co_await WaitSeconds(0.5f);
    co_await m_FloorScrollView->GotoCell(m_nCurrentIndex, JumpOffset::Center, true, 0.05f);
    // Selecting the new floor is what lets its cell play the effect and clear the preference.
    m_FloorScrollView->OnValueChanged();
}

// Keeps the index that OnClickDungeonTeam acts on, and words the button by the floor's kind: a
// story floor is entered directly, others go by way of the team.
void CUITowerElemental::OnSelectAction(int dungeonID) {
    m_ScrollSelectIndex = m_FloorScrollView->IndexOfDungeon(dungeonID);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    const bool story = dungeon && dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    m_ButtonText->SetText(GetML(story ? "SYS_DUNGEON_ENTER" : "SYS_SELECT_DECKINFO"));
}

// Merely scrolls towards the clicked floor; the choice itself changes through OnSelectAction.
// Empty entries and the floor already chosen do nothing.
void CUITowerElemental::OnClickAction(int dungeonID) {
    const int index = m_FloorScrollView->IndexOfDungeon(dungeonID);
    if (index < 0 || index == m_ScrollSelectIndex) return;
    m_FloorScrollView->GotoCell(index, JumpOffset::Center, true, 0.1f);
}

void CUITowerElemental::OnClickModeElemental(int index) {
    const auto element = DUNGEON_SUB_MODE(index);
    if (element == m_eCurrentElemental) return;
    // Dropped so that InitUI goes by the new element's progress and a later OnOpen doesn't return
    // to the old element.
    m_PveTemplet = nullptr;
    // Saved before the element changes, since UpdateBackGround needs to know which background to
    // fade out.
    m_ePreElemental = m_eCurrentElemental;
    m_CurrentElemental(element);
    // The stored index belongs to the previous element's list, so the move has to aim at the floor
    // due instead.
    m_bOpen = true;
    InitUI(true);
}

void CUITowerElemental::OnClickWeekSchadule() {
    const auto config = ChallengeTables::Instance().GetTowerElementalConfig(m_eCurrentElemental);
    if (!config) return;
    CUIMessageBox::OpenMessage(config->TitleText(),
                               Format("{0}\n\n{1}", config->ToolTipText(), config->BuffDescription()));
}

void CUITowerElemental::OnClickMoveCurrentDungeon() {
    if (m_CoMove) m_CoMove.Stop();
    // Scrolls from wherever the list stands, without first going to the top, to the index worked
    // out by the last InitUI.
    m_CoMove = Run(MoveCurrentDungeon(true, false));
}

void CUITowerElemental::OnClickDungeonTeam() {
    const auto& entries = *m_FloorScrollView->CellData();
    if (m_ScrollSelectIndex < 0 || m_ScrollSelectIndex >= int(entries.size())) return;
    const auto& floor = entries[size_t(m_ScrollSelectIndex)];
    if (!floor || floor->DungeonID == 0) return;
    auto& ui = CUIManager::Instance();
    // Index Level() + 2 is the floor due. At level 7, index 9 (floor 8) may be entered, while
    // index 10 (floor 9) is refused with the name of the dungeon before it, if there is one.
    if (m_ScrollSelectIndex > Level() + 2) {
        if (const auto before = StageTables::Instance().GetPrevDungeonTemplet(floor->DungeonID))
            ui.SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
        return;
    }
    auto& dungeons = CDungeonDataManager::Instance();
    // A floor not yet tried has no record, so a blank one is stored first; the team window and the
    // start below both work from that record. It is then read back and checked, not assumed.
    if (!dungeons.GetDungeonData(floor->DungeonID))
        dungeons.SetDungeonNextData(floor->DungeonID,
                                    WSDungeonData{.DungeonID = floor->DungeonID, .MissionClear = {0, 0, 0}});
    const auto record = dungeons.GetDungeonData(floor->DungeonID);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(floor->DungeonID);
    if (!record || !dungeon) return;
    // Floors other than story ones go on to the team window here, before the ticket check, which
    // in this method covers just the direct start.
    if (dungeon->DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        if (const auto team = ui.GetUI<CUIDungeonTeam>()) team->Open(record);
        return;
    }
    if (!CPlayer::CheckTicket(dungeon->DungeonMode, 1)) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_DUNGEON_TICKET"), 2);
        return;
    }
    // Set before the request is sent, so the current dungeon is already in place when the answer
    // loads the scene.
    CPlayer::CurrentDungeonID = record->DungeonID;
    CPlayer::CurrentSideStoryID = record->SideStoryID;
    CNetwork::ReqDungeonStart(dungeon->ID, Guard([this, dungeon](Shared<CWebRES_DungeonStart>) {
                                  CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON,
                                                                      Format("{0}", dungeon->SceneID));
                                  CloseUI();
                              }),
                              false, false, 0, true);
}

// Null for any other element, and also when an image isn't assigned; both callers cope with that.
Handle<Image> CUITowerElemental::GetBackImageBySubMode(DUNGEON_SUB_MODE element) const {
    using enum DUNGEON_SUB_MODE;
    switch (element) {
        case DSM_NONE: return m_NeutralBackGroundImage;
        case DSM_EARTH: return m_EarthBackGroundImage;
        case DSM_WATER: return m_WaterBackGroundImage;
        case DSM_FIRE: return m_FireBackGroundImage;
        case DSM_LIGHT: return m_LightBackGroundImage;
        case DSM_DARK: return m_DarkBackGroundImage;
        default: return nullptr;
    }
}

// The direction follows from the element: the shown one fades in from 0 to 1, another fades out
// from 1 to 0.
void CUITowerElemental::FadeBackGroundImage(Handle<Image> image, float duration, DUNGEON_SUB_MODE element) {
    if (!image) return;
    const bool in = element == m_eCurrentElemental;
    // Ends any earlier fade on this image, as quick tab changes would otherwise leave two of them
    // driving the same alpha.
    Tweens::KillAll(image);
    image->GetNode()->SetActive(true);
    Tweens::Value(image, in ? 0.0f : 1.0f, in ? 1.0f : 0.0f, duration, [image](float alpha) {
        image->SetAlpha(alpha);
    }).OnComplete([image, in] { image->GetNode()->SetActive(in); });
}

void CUITowerElemental::LayOutBackGround() {
    const Handle<CUIRoot> root = CUIRoot::Instance();
    if (!m_BackGroundRect || !root || !root->RootRectTransform) return;
    const glm::ivec2 screen = Display::Size();
    // A screen height of 0 gives ratio 0 instead of a division by zero, and BackGroundSize then
    // sizes by height.
    const float ratio = screen.y > 0 ? float(screen.x) / float(screen.y) : 0;
    m_BackGroundRect->SetSizeDelta(
        BackGroundSize(root->RootRectTransform->Size(), ratio, root->m_ResolutionSafeArea.y));
}

// Keeps the background twice as wide as high while covering a root shaped like the screen. Below
// ratio 2 the height decides: 1920 x 1080 gives 2160 x 1080. From 2 upwards the width does: 2400 x
// 1080 gives 2400 x 1200. A safe area of 40 adds 80 x 40, which keeps the proportion.
Vec2 CUITowerElemental::BackGroundSize(Vec2 root, float screenRatio, float safeAreaY) {
    Vec2 size = screenRatio < 2 ? Vec2(2 * root.y, root.y) : Vec2(root.x, root.x / 2);
    if (safeAreaY > 0) size += Vec2(2 * safeAreaY, safeAreaY);
    return size;
}

void CUITowerElemental::UpdateBackGround(bool change) {
    using enum DUNGEON_SUB_MODE;
    LayOutBackGround();
    // Without a change of element the backgrounds are switched at once, with no fade.
    if (!change || m_ePreElemental == m_eCurrentElemental) {
        for (const DUNGEON_SUB_MODE element : {DSM_NONE, DSM_EARTH, DSM_WATER, DSM_FIRE, DSM_LIGHT, DSM_DARK}) {
            const auto image = GetBackImageBySubMode(element);
            if (!image) continue;
            Tweens::KillAll(image);
            image->GetNode()->SetActive(element == m_eCurrentElemental);
            // A background faded out earlier was left at alpha 0, so it is restored here or it
            // would be active yet invisible.
            image->SetAlpha(1);
        }
        return;
    }
    // Half a second from the previous element's background to the shown one's.
    FadeBackGroundImage(GetBackImageBySubMode(m_ePreElemental), 0.5f, m_ePreElemental);
    FadeBackGroundImage(GetBackImageBySubMode(m_eCurrentElemental), 0.5f, m_eCurrentElemental);
}

void CUITowerElemental::OnClose() {
    // The move and the countdown are both stopped before the list is released, as either would go
    // on working on a closed window.
    if (m_CoMove) m_CoMove.Stop();
    m_CoMove = nullptr;
    m_WeakSchedule->StopUpdateTimeCoroutine();
    m_FloorScrollView->Release();
    auto& ui = CUIManager::Instance();
    if (Handle<CUIDungeonTeam> team; ui.IsOpen(team)) team->CloseUI();
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) {
        // Undoes the hiding done in OnOpen, and refreshes the ticket display, since entries may
        // have been used meanwhile.
        hub->ShowRoot(true);
        hub->UpdateTicketInfo();
    }
}
