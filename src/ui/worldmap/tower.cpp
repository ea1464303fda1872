/*
 * Runs a scrolling tower of dungeon floors: its floor cells and list, the popup that skips several
 * floors at once, the popup that shows what the skip earned, and the window that ties them
 * together. The window turns the player's progress into floor entries, hands them to the list, and
 * hears back from it which floor is in the middle. Two stored preferences link one visit to the
 * next: the floor last entered and the floor newly opened, which together decide whether the tower
 * opens with a climbing scroll and an unlocking effect. Opening therefore builds the page first,
 * while the newly opened floor is still stored, and then plays the move that clears it. Scrolling
 * moves and skips are routines that hold the window's input until they end.
 */
#include "ui/worldmap/tower.h"

#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/items/reward_tables.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/dungeon_modes.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/pve_hub.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_slots.h"
#include "ui/display/text_colors.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/item_reward_scroll_view.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

// Preference that holds the UTC day of the last opening; PlayMoveTowerFloor compares it with today
// to decide on the day's long scroll from the top floor.
constexpr std::string_view TowerLoginDayKey = "LoginDay";

/// Holds the window's input for as long as it lives, however the routine that made it ends.
class TowerMoveLock {
public:
    explicit TowerMoveLock(Handle<CUIWindow> window) : m_Window(window) {
        if (m_Window) m_Window->LockWindow(true);
    }
    // A copy would unlock the window a second time when it died, perhaps while another move still
    // holds it, so copying is ruled out.
    TowerMoveLock(const TowerMoveLock&) = delete;
    TowerMoveLock& operator=(const TowerMoveLock&) = delete;
    ~TowerMoveLock() {
        // The handle is tested again here because the window may have gone while the routine was
        // waiting.
        if (m_Window) m_Window->LockWindow(false);
    }

private:
    Handle<CUIWindow> m_Window;
};

int TodayUtc() { return Time::UtcNow().Day(); }

// Gives 0 for a mode that has no floors. Callers raise that to 1 before using it as an upper
// bound, because std::clamp is undefined when the upper bound lies below the lower.
int MaxLevelOf(DUNGEON_MODE mode) {
    int top = 0;
    for (const auto floor : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, 0))
        top = std::max(top, floor->Level);
    return top;
}

bool IsStory(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    return dungeon && dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
}

/// Makes the player's record of a floor that has none, and gives it.
Shared<CDungeonData> EnsureFloorRecord(int dungeonID) {
    // A fresh record has all three missions unmet. An existing record is left as it is, so calling
    // this again for the same floor loses no progress.
    auto& dungeons = CDungeonDataManager::Instance();
    if (!dungeons.GetDungeonData(dungeonID))
        dungeons.SetDungeonNextData(dungeonID, WSDungeonData{.DungeonID = dungeonID, .MissionClear = {0, 0, 0}});
    return dungeons.GetDungeonData(dungeonID);
}

/// A story floor starts at once when the ticket allows; its scene opens on the answer.
void StartStoryFloor(Handle<CUIWindow> window, const Shared<CDungeonData>& record) {
    // The ticket is checked before anything is written, so a refusal leaves the player's current
    // dungeon as it was.
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(record->DungeonID);
    if (!dungeon) return;
    if (!CPlayer::CheckTicket(dungeon->DungeonMode, 1)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_DUNGEON_TICKET"), 2);
        return;
    }
    // The current dungeon and side story are set before the request goes out, so they are in place
    // by the time the answer loads the scene.
    CPlayer::CurrentDungeonID = record->DungeonID;
    CPlayer::CurrentSideStoryID = record->SideStoryID;
    CNetwork::ReqDungeonStart(
        dungeon->ID,
        [window, dungeon](Shared<CWebRES_DungeonStart>) {
            CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", dungeon->SceneID));
            // The answer arrives later, when the window may already be gone, so the handle is
            // tested before it is closed.
            if (window) window->CloseUI();
        },
        false, false, 0, true);
}

// Keeps the text's own colour when there is enough and takes the lack colour otherwise. A null
// text also gives the lack colour, as there is no colour to read from it.
std::string ColouredCount(int64_t count, bool enough, Handle<Text> text) {
    const Color color = enough && text ? text->GetColor() : CUtilUI::PURCHASE_LACK_COLOR;
    return CUtilUI::WrapTextWithColorTag(std::to_string(count), color);
}

}  // namespace

// ---- Floor cells ----

void CUITowerFloorCell::UpdateContent(const Shared<CTowerFloorInfo>& floor) {
    // A cell taken for another floor, or whose effect was cut off while it was hidden, plays it no longer.
    if (floor != m_TowerFloorInfo || !m_CoEffect) {
        // The same floor shown again in the middle of its effect keeps its routine running; a
        // change of floor or a finished effect clears the routine and the flag together, so
        // IsPlayingEffect cannot report the old floor.
        if (m_CoEffect) m_CoEffect.Stop();
        m_CoEffect = nullptr;
        IsDirecting = false;
    }
    m_TowerFloorInfo = floor;
    // SetTowerState only ever raises this flag, for a cleared floor, so a reused cell must lower
    // it first or an open floor would show its rewards as taken.
    m_IsGetRewarded = false;
    CExtension::SetActive(m_OpenFX, false);
    const bool empty = !floor || floor->DungeonID == 0;
    // The empty entries at the ends only make room, so they show not even their plate.
    if (const auto plate = GetComponent<Image>()) plate->SetEnabled(!empty);
    // Each part is switched off by hand because the cell may have shown a real floor before, and
    // the return below skips everything that would refresh it.
    if (empty) {
        if (m_CoEffect) m_CoEffect.Stop();
        IsDirecting = false;
        SetDim(false, 0);
        for (const auto& bg : m_BGSlots) CExtension::SetActive(bg, false);
        for (const auto& slot : m_RewardSlots)
            if (slot) slot->GetNode()->SetActive(false);
        if (m_LevelText) m_LevelText->GetNode()->SetActive(false);
        CExtension::SetActive(m_StoryIcon, false);
        CExtension::SetActive(m_FirstClearRewardRootObj, false);
        CExtension::SetActive(m_SelectImage, false);
        GetNode()->SetName("Empty");
        return;
    }
    GetNode()->SetName(Format("Floor{0}", floor->FloorNum));
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(floor->DungeonID);
    auto& dungeons = CDungeonDataManager::Instance();

    const bool story = dungeon && dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    if (m_LevelText) {
        // The tower of trials counts its battle floors; the others show their level.
        const auto mode = dungeon ? dungeon->DungeonMode : DUNGEON_MODE::DM_TOWER;
        const int number =
            mode == DUNGEON_MODE::DM_TOWER ? dungeons.GetFloorNumberPveTower(floor->FloorNum) : floor->FloorNum;
        m_LevelText->SetText(Format("{0:D2}", number));
        m_LevelText->GetNode()->SetActive(!story);
    }
    CExtension::SetActive(m_StoryIcon, story);
    SetTowerState(floor->State);

    // Both reward lists are fetched at the start, since which one is shown depends on the player's
    // record further down. An unknown dungeon gives two empty lists.
    DisplayItemList first =
        dungeon ? CUtilUI::GetDisplayItemListFromRewardID(dungeon->FirstRewardID) : DisplayItemList();
    DisplayItemList normal = dungeon ? CUtilUI::GetDisplayItemListFromRewardID(dungeon->RewardID) : DisplayItemList();
    // The first character piece among the first-clear rewards gets its own block. It is then taken
    // out of the list so that it does not appear twice.
    const auto piece = std::ranges::find_if(first, [](const auto& item) {
        return item && item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
    });
    const bool hasPiece = piece != first.end();
    CExtension::SetActive(m_FirstClearRewardRootObj, hasPiece);
    if (hasPiece) {
        if (m_PieceRewardItemThumbnailSlot) {
            m_PieceRewardItemThumbnailSlot->SetData(*piece);
            m_PieceRewardItemThumbnailSlot->SetItemThumbnailSlotBGActive(false);
            m_PieceRewardItemThumbnailSlot->HidePieceBackgrounds();
        }
        // The erase comes after the slot has read the piece, because erasing invalidates the
        // iterator.
        first.erase(piece);
    }
    const auto record = dungeons.GetDungeonData(floor->DungeonID);
    const bool cleared = record && record->IsClear();
    CExtension::SetActive(m_FirstClearRewardDimmdObj, cleared);
    m_RewardItemList = std::move(first);
    // An uncleared floor shows its first-clear rewards. A cleared one moves to the normal rewards
    // unless it was cleared exactly once and the recorded progress has reached its level. For
    // example, floor 12 with one clear and progress 12 still shows the first rewards, ticked off,
    // and a second clear changes them to the normal ones.
    if (cleared) {
        const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(floor->DungeonID);
        const WSPveInfo* progress = dungeon ? dungeons.GetDungeonPveData(dungeon->DungeonMode, 0) : nullptr;
        const bool firstStillShown =
            record->ClearCount == 1 && group && progress && group->Level <= progress->DungeonLevel;
        if (!firstStillShown) m_RewardItemList = std::move(normal);
    }
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        const auto& slot = m_RewardSlots[i];
        if (!slot) continue;
        const bool has = i < m_RewardItemList.size();
        // Slots beyond the end of the list are hidden, and rewards beyond the last slot are not
        // shown.
        slot->GetNode()->SetActive(has);
        if (!has) continue;
        slot->SetData(m_RewardItemList[i]);
        slot->SetDim(m_IsGetRewarded);
        slot->SetCheck(m_IsGetRewarded);
    }

    // The floor that the last clear opened looks locked until its effect has played.
    if (NewOpenedDungeon() == floor->DungeonID) {
        // This must follow SetTowerState, which has already given the floor its open look from its
        // real state.
        SetDim(true, 0.7f);
        SetBgSlot(ETOWER_STATE::LOCK);
    }
    UpdateSelection();
}

int CUITowerFloorCell::NewOpenedDungeon() const { return CPlayerPrefs::GetInt(CPlayerPrefs::OPEN_NEW_TOWER); }

// A locked floor is dimmed strongly, a cleared one lightly, and an open one not at all. The
// cleared case also marks the rewards as taken, so this has to run before the reward slots are
// filled.
void CUITowerFloorCell::SetTowerState(ETOWER_STATE state) {
    switch (state) {
        case ETOWER_STATE::LOCK: SetDim(true, 0.7f); break;
        case ETOWER_STATE::CLEAR:
            m_IsGetRewarded = true;
            SetDim(true, 0.3f);
            break;
        case ETOWER_STATE::OPEN: SetDim(false, 0); break;
    }
    SetBgSlot(state);
}

// The position in m_BGSlots is the numeric value of the state, so the backgrounds must be kept in
// the order of ETOWER_STATE.
void CUITowerFloorCell::SetBgSlot(ETOWER_STATE state) {
    for (size_t i = 0; i < m_BGSlots.size(); ++i) CExtension::SetActive(m_BGSlots[i], int(i) == int(state));
}

void CUITowerFloorCell::SetDim(bool shown, float alpha) {
    if (!m_DimObj) return;
    m_DimObj->GetNode()->SetActive(shown);
    m_DimObj->SetAlpha(alpha);
}

// Besides the selection frame, this starts the unlocking effect of a floor marked IsOpen, whether
// or not that floor is the selected one. UpdateContent ends here, so the effect begins as soon as
// a cell shows the floor.
void CUITowerFloorCell::UpdateSelection() {
    const bool empty = !m_TowerFloorInfo || m_TowerFloorInfo->DungeonID == 0;
    CExtension::SetActive(m_SelectImage, !empty && IsSelected());
    if (empty || !m_TowerFloorInfo->IsOpen) return;
    // The mark sits on the shared entry, not on the cell, so it is lowered before playing;
    // otherwise each later refresh would start the effect again.
    m_TowerFloorInfo->IsOpen = false;
    EntryPlay();
}

void CUITowerFloorCell::EntryPlay() {
    if (!m_TowerFloorInfo || m_TowerFloorInfo->DungeonID == 0) return;
    // A running effect is stopped first, so that two routines do not fade the same cell.
    if (m_CoEffect) m_CoEffect.Stop();
    m_CoEffect = Run(ShowOpenEffectCoroutine());
    // A cell that cannot play (it is out of the scene) keeps no one waiting.
    if (!m_CoEffect) IsDirecting = false;
}

// The cell starts with its locked look, fades the dim from 0.7 to 0 in half a second, then shows
// the opening effect for 1.7 seconds, about 2.2 seconds in all. EndDirecting then leaves it with
// the open look.
Routine CUITowerFloorCell::ShowOpenEffectCoroutine() {
    IsDirecting = true;
    SetBgSlot(ETOWER_STATE::LOCK);
    SetDim(true, 0.7f);
    if (m_DimObj)
        co_await Tweens::Value(m_DimObj, 0.7f, 0, 0.5f, [dim = m_DimObj](float alpha) { dim->SetAlpha(alpha); });
    CExtension::SetActive(m_OpenFX, true);
    if (HidesDimDuringEffect()) SetDim(false, 0);
    co_await WaitSeconds(1.7f);
    EndDirecting();
}

// Both are needed: a routine that is stopped does not reach EndDirecting, so the flag alone could
// stay up with nothing playing.
bool CUITowerFloorCell::IsPlayingEffect() const { return IsDirecting && static_cast<bool>(m_CoEffect); }

void CUITowerFloorCell::EndDirecting() {
    CExtension::SetActive(m_OpenFX, false);
    SetDim(false, 0);
    SetBgSlot(ETOWER_STATE::OPEN);
    IsDirecting = false;
}

// Stops the effect before the base class takes the cell back, so that no routine goes on changing
// a cell that may next show another floor.
void CUITowerFloorCell::Release() {
    if (m_CoEffect) m_CoEffect.Stop();
    m_CoEffect = nullptr;
    // A cell given back in the middle of its effect no longer holds the tower.
    IsDirecting = false;
    CExtension::SetActive(m_OpenFX, false);
    for (const auto& slot : m_RewardSlots)
        if (slot) slot->Release();
    if (m_PieceRewardItemThumbnailSlot) m_PieceRewardItemThumbnailSlot->Release();
    CUIReuseCell::Release();
}

void CUITowerFloorCell::OnClickCell() {
    // The action is copied before the call, so it stays whole even if the call replaces the one
    // held by the cell.
    if (const auto action = OnClickAction) action(DataIndex);
}

// ---- The floor list ----

void CUITowerFloorScrollView::OnCreated() {
    CUIReuseScrollView::OnCreated();
    // Each scroll movement picks the middle floor anew, so the selection follows the scrolling
    // without a tap.
    if (m_ScrollRect) m_ScrollRect->OnValueChanged.Add(Guard([this](Vec2) { OnValueChanged(); }));
}

// Cells keep no selection of their own. They ask the list through this function, so changing
// m_CurrentSelectIndex and calling UpdateCellsSelection is enough to move the frame.
void CUITowerFloorScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CTowerFloorInfo>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto floor = cell.As<CUITowerFloorCell>())
        floor->IsSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

void CUITowerFloorScrollView::SetData(Entries entries, bool fillEmpty, bool reset) {
    // A window that has just opened has not been measured yet.
    UpdateCanvasLayouts();
    // The padding is set before the base class lays out the entries, so the cells are placed with
    // the final room at both ends.
    if (entries) KeepRoomToCentreTheEnds(*entries);
    CUIReuseScrollView::SetData(std::move(entries), fillEmpty, reset);
}

void CUITowerFloorScrollView::OnRectChanged() {
    CUIReuseScrollView::OnRectChanged();
    // The padding depends on the height of the view, so a change of size has to work it out again.
    // Before any data is set there is nothing to measure.
    if (CellData()) KeepRoomToCentreTheEnds(*CellData());
}

// Pads the list so that the first and last real floors can be scrolled to the middle, counting the
// room that empty entries already make. With a view of 1200, cells of 180 and spacing of 20, a
// floor needs 510 before it; two empty entries give 400, so the padding is 110. In a view of 900
// the need is 360, the entries already cover it, and the padding is 0.
void CUITowerFloorScrollView::KeepRoomToCentreTheEnds(const std::vector<Shared<CTowerFloorInfo>>& entries) {
    const Handle<LayoutGroup> layout = ContentLayoutGroup();
    if (!layout || !m_ScrollRect) return;
    const auto isEmpty = [](const Shared<CTowerFloorInfo>& entry) { return !entry || entry->DungeonID == 0; };
    const auto before = std::ranges::find_if_not(entries, isEmpty) - entries.begin();
    const auto after = std::ranges::find_if_not(entries | std::views::reverse, isEmpty) - entries.rbegin();
    const float cell = defaultCellSize().y;
    const float step = cell + spacing();
    const float toMiddle = (m_ScrollRect->ViewRect()->Size().y - cell) / 2;
    const auto room = [&](std::ptrdiff_t empties) {
        return std::max(0, int(std::ceil(toMiddle - float(empties) * step)));
    };
    Margins padding = layout->Padding();
    padding.Top = room(before);
    padding.Bottom = room(after);
    layout->SetPadding(padding);
}

// Selects the floor nearest the middle and tells the window about it. When none is near enough the
// index becomes -1 and the window is not told, so it keeps the last floor it heard of.
void CUITowerFloorScrollView::OnValueChanged() {
    const auto& entries = *CellData();
    if (entries.empty() || !m_ScrollRect) return;
    m_CurrentSelectIndex = NearestEntry();
    if (m_CurrentSelectIndex < 0) return;
    if (const auto action = OnSelectAction) action(entries[size_t(m_CurrentSelectIndex)]);
    UpdateCellsSelection();
}

// Compares vertical centres, each the average of two opposite corners. Hidden cells, indexes
// outside the data and empty entries are passed over, so the room at the ends cannot be selected.
// On a tie the earlier cell in the active list wins.
int CUITowerFloorScrollView::NearestEntry() const {
    const auto& entries = *CellData();
    const auto view = m_ScrollRect->ViewRect()->WorldCorners();
    const float middle = (view[0].y + view[2].y) / 2;
    int best = -1;
    // The starting value is also a limit: a cell whose centre is 1000 units or more from the
    // middle is not chosen, and the result is then -1.
    float nearest = 1000;
    for (const auto& cell : m_ActiveCellList) {
        if (!cell || !cell->GetNode()->IsActive()) continue;
        const int index = cell->DataIndex;
        if (index < 0 || index >= int(entries.size())) continue;
        if (!entries[size_t(index)] || entries[size_t(index)]->DungeonID == 0) continue;
        const auto corners = RectTransform::Of(cell->GetNode())->WorldCorners();
        const float distance = std::abs((corners[0].y + corners[2].y) / 2 - middle);
        if (distance < nearest) {
            nearest = distance;
            best = index;
        }
    }
    return best;
}

// A null entry counts as floor 0, so a search for 0 finds the empty entry at the start instead of
// failing. SelectItem and SetTowerFloor therefore turn floor 0 away themselves.
int CUITowerFloorScrollView::GetFloorIndex(int floor) const {
    const auto& entries = *CellData();
    for (size_t i = 0; i < entries.size(); ++i) {
        const int number = entries[i] ? entries[i]->FloorNum : 0;
        if (number == floor) return int(i);
    }
    return -1;
}

// Gives 0 when nothing is selected. CoMoveFloor then measures the distance from 0, so a move to
// floor 6 or above counts as far.
int CUITowerFloorScrollView::GetSelectedFloor() const {
    const auto& entries = *CellData();
    if (m_CurrentSelectIndex < 0 || m_CurrentSelectIndex >= int(entries.size())) return 0;
    const auto& entry = entries[size_t(m_CurrentSelectIndex)];
    return entry ? entry->FloorNum : 0;
}

void CUITowerFloorScrollView::SelectItem(int floor) {
    if (floor == 0) return;
    m_CurrentSelectIndex = GetFloorIndex(floor);
    UpdateCellsSelection();
}

void CUITowerFloorScrollView::DeSelect() {
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

// Looks again each frame until no visible cell is playing. Cells outside the active tree are not
// waited for, since the window's input stays held during this wait.
Routine CUITowerFloorScrollView::WaitDirecting() {
    const auto playing = [this] {
        return std::ranges::any_of(m_ActiveCellList, [](const Handle<ReuseCell>& cell) {
            const auto floor = cell.As<CUITowerFloorCell>();
            return floor && floor->GetNode()->IsActiveInTree() && floor->IsPlayingEffect();
        });
    };
    while (playing()) co_await NextFrame();
}

void CUITowerFloorScrollView::Release() {
    CUIReuseScrollView::Release();
    // An index left from the old data could point at a different floor, or past the end, in the
    // next list.
    m_CurrentSelectIndex = -1;
}

// ---- The climbing popup ----

int CUITowerClimbingPopup::MaxClimbingFloor(DUNGEON_MODE mode, int bestRecord) {
    const GAME_CONFIG share = mode == DUNGEON_MODE::DM_TOWER_HARD ? GAME_CONFIG::TOWER_SWEEP_FLOOR_LIMIT_HARD
                                                                  : GAME_CONFIG::TOWER_SWEEP_FLOOR_LIMIT;
    const int64_t perMille = GameConfigTables::Instance().GetGameConfigValue(share);
    return int(perMille * bestRecord / 1000);
}

// Adds up the stamina of the floors above `level` up to `level + count`, takes the configured
// share in thousandths, then subtracts the discount once per floor. From level 10 with count 3,
// floors 11 to 13 at 10 each give 30; a share of 500 leaves 15, and a discount of 2 a floor leaves
// 9. The result does not fall below 0.
int CUITowerClimbingPopup::ClimbStamina(DUNGEON_MODE mode, int level, int count, int discountPerFloor) {
    int64_t stamina = 0;
    int64_t discount = 0;
    for (const auto floor : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, 0)) {
        if (floor->Level <= level || floor->Level > level + count) continue;
        // The floors' full price: the event discount comes off once a floor, below, not here as well.
        if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(floor->DungeonID))
            stamina += dungeon->RequireValue;
        discount += discountPerFloor;
    }
    const int64_t perMille = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::TOWER_SWEEP_STAMINA_COST);
    return int(std::max<int64_t>(perMille * stamina / 1000 - discount, 0));
}

// Rounds to the nearest whole number, where a plain cast would turn 2.9999 into 2. In the default
// rounding mode halves go to the even side, so 2.5 gives 2 and 3.5 gives 4.
int CUITowerClimbingPopup::CountOf(float value) { return int(std::nearbyint(value)); }

Shared<WindowResult<int>> CUITowerClimbingPopup::Open(DUNGEON_MODE mode) {
    // The result is made before OpenUI because OnOpen writes its starting value.
    const auto result = NewResult();
    m_eDungeonMode = mode;
    const WSPveInfo* info = CDungeonDataManager::Instance().GetDungeonPveData(mode, 0);
    // The progress is copied, so the numbers stay the same while the popup is open. A mode without
    // a record gets a default one that carries just the mode.
    m_CurrentPveInfo = info ? *info : WSPveInfo{.DungeonMode = int(mode)};
    OpenUI();
    return result;
}

void CUITowerClimbingPopup::OnOpen() {
    // The result is a number of floors to climb: 0 if the popup closes without a choice, -1 if it
    // is cancelled. The caller treats anything below 1 as no climb.
    m_Result->Value = 0;
    m_NoticePopup->SetActive(false);
    m_nMaxClimbingFloor = MaxClimbingFloor(m_eDungeonMode, m_CurrentPveInfo.MaxLevel);
    m_FloorSlider->SetMinValue(1);
    // The slider counts floors to climb, not floor numbers: with a limit of 45 and progress at 30
    // it runs from 1 to 15. It keeps at least 1 when the limit is already reached. UpdateCount
    // reads this maximum, so it must be set before the call at the end.
    m_FloorSlider->SetMaxValue(float(std::max(m_nMaxClimbingFloor - m_CurrentPveInfo.DungeonLevel, 1)));
    m_FloorSlider->SetValueWithoutNotify(1);
    m_PrevFloorRecordText->SetText(GetML("SYS_TOWER_VERY_HARD_SKIP_RECORD", m_CurrentPveInfo.MaxLevel));
    UpdateCount(1);
}

void CUITowerClimbingPopup::OnClose() {
    m_NoticePopup->SetActive(false);
    // Done comes last, after the button has stored its value, because it lets the waiting caller
    // read the result.
    m_Result->Done();
}

void CUITowerClimbingPopup::OnSliderValueChange(float value) { UpdateCount(CountOf(value)); }

// The buttons move the slider instead of the count, so the handle and the texts change together
// through the slider's own event.
void CUITowerClimbingPopup::OnClickMinusButton() { m_FloorSlider->SetValue(float(std::max(m_nFloorCount - 1, 1))); }

void CUITowerClimbingPopup::OnClickPlusButton() {
    m_FloorSlider->SetValue(float(std::min(m_nFloorCount + 1, std::max(m_nMaxClimbingFloor, 1))));
}

// Every change of the count ends here. It limits the count to the slider's range and works out
// stamina and gold anew; the check, the notice and the result all use the values kept here, so
// they agree with what is on screen.
void CUITowerClimbingPopup::UpdateCount(int count) {
    const int most = std::max(int(m_FloorSlider->MaxValue()), 1);
    m_nFloorCount = std::clamp(count, 1, most);
    const int level = m_CurrentPveInfo.DungeonLevel;
    m_FloorText->SetText(GetML("SYS_TOWER_VERY_HARD_SKIP_TARGET", level + m_nFloorCount));
    const int discount = CBuffSystemManager::Instance().GetContentStaminaDiscountValue(m_eDungeonMode);
    m_nSweepStamina = ClimbStamina(m_eDungeonMode, level, m_nFloorCount, discount);
    const int held = int(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA));
    // Only the held amount is coloured, and the needed amount after the slash stays plain. The
    // gold line below shows the cost alone, so there the cost itself takes the colour.
    m_RequireStaminaText->SetText(
        Format("{0}/{1}",
               ColouredCount(held, CPlayer::IsEnoughTicket(TICKET_TYPE::TICKET_STAMINA, m_nSweepStamina),
                             m_RequireStaminaText),
               m_nSweepStamina));
    m_nSweepCost = CDungeonDataManager::GetSweepCostByDungeonMode(m_eDungeonMode) * m_nFloorCount;
    m_RequireCostText->SetText(ColouredCount(m_nSweepCost, CPlayer::IsEnoughGold(m_nSweepCost), m_RequireCostText));
}

// Checks inventory room, then stamina, then gold, and stops at the first that fails, so the player
// sees one message at a time. With `errorMsg` false it answers silently.
bool CUITowerClimbingPopup::CheckClimbingCondition(bool errorMsg) {
    if (CPlayer::ItemInventory().IsInventoryFull(errorMsg)) return false;
    if (!CPlayer::IsEnoughTicket(TICKET_TYPE::TICKET_STAMINA, m_nSweepStamina)) {
        if (errorMsg)
            CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA,
                                                                    Guard([this] { UpdateCount(m_nFloorCount); }));
        return false;
    }
    if (!CPlayer::IsEnoughGold(m_nSweepCost)) {
        if (errorMsg) CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return false;
    }
    return true;
}

void CUITowerClimbingPopup::OnClickConfirm() {
    if (CheckClimbingCondition(true)) OpenNoticePopup();
}

void CUITowerClimbingPopup::OpenNoticePopup() {
    m_NoticePopup->SetActive(true);
    std::string difficulty;
    switch (m_eDungeonMode) {
        case DUNGEON_MODE::DM_TOWER_VERY_HARD: difficulty = GetML("SYS_TOWER_VERY_HARD_DIFFICULTY"); break;
        case DUNGEON_MODE::DM_TOWER_HARD: difficulty = GetML("SYS_DIFFICULTY_HARD"); break;
        case DUNGEON_MODE::DM_TOWER: difficulty = GetML("SYS_DIFFICULTY_NORMAL"); break;
        default: break;
    }
    m_NoticeClimbingText->SetText(Format(
        "{0}\n{1}", GetML("SYS_TOWER_VERY_HARD_SKIP_DESC", difficulty, m_CurrentPveInfo.DungeonLevel + m_nFloorCount),
        GetML("SYS_ORDER_NOTICE_REWARD")));
    m_NoticeStaminaText->SetText(CExtension::ToCurrency(m_nSweepStamina));
    m_NoticeCostText->SetText(CExtension::ToCurrency(m_nSweepCost));
}

void CUITowerClimbingPopup::OnClickNoticeConfirm() {
    // The value is stored before Close, because closing finishes the result that the caller is
    // waiting on.
    m_Result->Value = m_nFloorCount;
    Close();
}

void CUITowerClimbingPopup::OnClickNoticeCancel() { m_NoticePopup->SetActive(false); }

void CUITowerClimbingPopup::OnClickCancel() {
    m_Result->Value = -1;
    Close();
}

bool CUITowerClimbingPopup::OnTopSubMenuBackStep() {
    // The first step back shuts just the notice and reports itself handled, which leaves the popup
    // open with the chosen count.
    if (m_NoticePopup->IsActive()) {
        m_NoticePopup->SetActive(false);
        return true;
    }
    return PopupWindow::OnTopSubMenuBackStep();
}

// ---- The climbing reward popup ----

Shared<WindowResult<>> CUITowerClimbingRewardPopup::Open(int dungeonID, RewardInfoList rewards) {
    // As in the climbing popup, the result exists before OpenUI, and it is finished in OnClose so
    // that the tower can go on.
    const auto result = NewResult();
    m_nDungeonID = dungeonID;
    m_ResultRewardList = std::move(rewards);
    OpenUI();
    return result;
}

void CUITowerClimbingRewardPopup::OnOpen() {
    if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(m_nDungeonID))
        m_ClimbFloorText->SetText(GetML(dungeon->NameIDSymbol));
    PopupWindow::OnOpen();
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Reset("Complete", true);
    m_RewardScrollView->SetData(m_ResultRewardList, false, true);
    // The list stays hidden until the routine, or a skip, shows it after the completion animation.
    m_RewardScrollView->GetNode()->SetActive(false);
    if (m_CoReward) m_CoReward.Stop();
    m_CoReward = Run(CoRewardAction());
}

// Waits half a second, plays the completion animation if there is one, then shows the list and
// lets its items appear in turn.
Routine CUITowerClimbingRewardPopup::CoRewardAction() {
    co_await WaitSeconds(0.5f);
    if (const auto stamp = m_TweenGroupPlayer ? m_TweenGroupPlayer->Play("Complete") : nullptr)
        co_await stamp->WaitForCompletion();
    m_RewardScrollView->GetNode()->SetActive(true);
    m_RewardScrollView->SetData(m_ResultRewardList, false, true);
    co_await m_RewardScrollView->TweenItem();
    // An empty handle means that the show is over. The close button and the back step read it to
    // choose between skipping and closing.
    m_CoReward = nullptr;
}

// Jumps to the end of the show. The routine is stopped first, or it would later fill the list
// again and replay the items.
void CUITowerClimbingRewardPopup::Skip() {
    if (m_CoReward) m_CoReward.Stop();
    m_CoReward = nullptr;
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Reset("Complete", false);
    // If the routine had already shown the list, it is not filled a second time; only the item
    // animation is cut short.
    if (!m_RewardScrollView->GetNode()->IsActive()) {
        m_RewardScrollView->GetNode()->SetActive(true);
        m_RewardScrollView->SetData(m_ResultRewardList, false, true);
    }
    m_RewardScrollView->Skip();
}

void CUITowerClimbingRewardPopup::OnClickCancel() {
    // The first press during the show skips it, and the next one closes the popup.
    if (m_CoReward) return Skip();
    TweenClose();
}

void CUITowerClimbingRewardPopup::TweenClose() { CloseAfterTween(); }

void CUITowerClimbingRewardPopup::Close() {
    m_ResultRewardList.clear();
    CloseUI();
}

bool CUITowerClimbingRewardPopup::OnTopSubMenuBackStep() {
    if (m_CoReward) {
        Skip();
        return true;
    }
    return PopupWindow::OnTopSubMenuBackStep();
}

void CUITowerClimbingRewardPopup::OnClose() {
    if (m_CoReward) m_CoReward.Stop();
    m_CoReward = nullptr;
    m_ResultRewardList.clear();
    m_Result->Done();
}

// ---- The tower ----

DUNGEON_MODE CUITower::ModeOf(Tower_Difficult difficult) {
    switch (difficult) {
        case Tower_Difficult::Hard: return DUNGEON_MODE::DM_TOWER_HARD;
        case Tower_Difficult::VeryHard: return DUNGEON_MODE::DM_TOWER_VERY_HARD;
        default: return DUNGEON_MODE::DM_TOWER;
    }
}

// The time for an automatic scroll grows with the logarithm of the distance, so long climbs do not
// drag: 1 floor gives 0.05, 10 floors 0.275 and 100 floors 0.5. Zero or negative distances have no
// usable logarithm and take the smallest value.
float CUITower::MoveSpeed(int diffFloor) {
    if (diffFloor <= 0) return 0.05f;
    // Single precision, one step at a time.
    const float decades = float(std::log10(double(diffFloor)));
    return decades * 0.225f + 0.05f;
}

// The floor to play is the one after the highest cleared, held within the tower. No record gives
// floor 1, and with 100 floors all cleared it stays at 100 instead of pointing at 101.
int CUITower::CurrentFloor(const WSPveInfo* info, int maxFloor) {
    const int next = (info ? info->DungeonLevel : 0) + 1;
    return std::clamp(next, 1, std::max(maxFloor, 1));
}

std::vector<Shared<CTowerFloorInfo>> CUITower::BuildFloors(DUNGEON_MODE mode, const WSPveInfo* info, int newOpened,
                                                           bool newOpenedPlays, int dayOfMonth) {
    // Two null entries at each end make room around the real floors, so a floor's index in the
    // list is not its level. Use GetFloorIndex to go from one to the other.
    std::vector<Shared<CTowerFloorInfo>> floors(2);
    const int level = info ? info->DungeonLevel : 0;
    const int next = level + 1;
    for (const auto row : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, 0)) {
        auto floor = MakeShared<CTowerFloorInfo>();
        floor->DungeonID = row->DungeonID;
        floor->FloorNum = row->Level;
        // With progress at 5, floors 1 to 5 are cleared, floor 6 is open, and floor 7 and above
        // are locked.
        floor->State = row->Level == next  ? ETOWER_STATE::OPEN
                       : row->Level < next ? ETOWER_STATE::CLEAR
                                           : ETOWER_STATE::LOCK;
        // The mark asks for the unlocking effect. It is raised for the newly opened floor alone,
        // and just when the caller says the effect is to play.
        if (newOpened == row->DungeonID) floor->IsOpen = newOpenedPlays;
        // Floors of the very hard tower also wait for their day of the month. With progress at 5
        // and day 8, floor 6 with opening day 10 goes back to locked, while cleared floors keep
        // their state whatever their day.
        if (mode == DUNGEON_MODE::DM_TOWER_VERY_HARD && row->Level > level && row->OpenDayOfMonth > dayOfMonth)
            floor->State = ETOWER_STATE::LOCK;
        floors.push_back(floor);
    }
    floors.resize(floors.size() + 2);
    return floors;
}

// The answer is the same with or without `errorMsg`, which only adds the reason. A content lock is
// explained first; if that is already lifted, the message names a dungeon to clear.
bool CUITower::IsOpenMode(Tower_Difficult difficult, bool errorMsg) {
    if (difficult == Tower_Difficult::Normal) return true;
    const DUNGEON_MODE mode = ModeOf(difficult);
    auto& dungeons = CDungeonDataManager::Instance();
    if (dungeons.IsOpenDungeonMode(mode)) return true;
    if (!errorMsg) return false;
    const CONTENT_LOCK_TYPE lock =
        difficult == Tower_Difficult::Hard ? CONTENT_LOCK_TYPE::PVE_TOWER_HARD : CONTENT_LOCK_TYPE::PVE_TOWER_VERY_HARD;
    if (!CUIContentManager::IsUnLock(lock)) {
        CUIContentManager::LockInfoMessage(lock);
        return false;
    }
    // For the hard tower the named dungeon is the highest floor of the normal one. For the very
    // hard tower it is the first dungeon that its lowest floor requires.
    int reference = 0;
    const auto& groups = DungeonGroupTables::Instance();
    if (difficult == Tower_Difficult::Hard) {
        const auto floors = groups.GetDungeonPVETemplets(DUNGEON_MODE::DM_TOWER);
        if (!floors.empty()) reference = std::ranges::max(floors, {}, [](auto f) { return f->Level; })->DungeonID;
    } else {
        const auto floors = groups.GetDungeonPVETemplets(mode);
        if (!floors.empty()) {
            const auto lowest = std::ranges::min(floors, {}, [](auto f) { return f->Level; });
            if (!lowest->ClearDungeonIDList.empty()) reference = lowest->ClearDungeonIDList.front();
        }
    }
    if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(reference))
        CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", dungeon->FullName()), 2);
    return false;
}

void CUITower::OpenDungeonMode(Row<CDungeonPVEGroupTemplet> templet) {
    // The given floor chooses both the difficulty and the starting floor. SetPage drops it after
    // use, so it counts for one page only.
    m_PveTemplet = templet;
    OpenUI();
}

void CUITower::TeamBack(int dungeonID) {
    // Back from a floor's team window, the tower stands on the floor that was entered.
    m_PveTemplet = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeonID);
    // A tower that is already open is set up again by calling OnOpen directly, so that it picks up
    // the floor just set.
    if (IsOpen) {
        OnOpen();
    } else {
        OpenUI();
    }
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, GetML("SYS_PVE_TOWER"));
}

TextHash CUITower::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_PVE_TOWER"); }

void CUITower::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_STAMINA, TT_ALL_MENU, TT_TITLE,
                            TT_BG,   TT_MAIL,   TT_CHAT,    TT_RESEARCH};
}

void CUITower::OnAwake() {
    // The list reports the floor scrolled to the middle and the floor tapped separately: the first
    // updates the button, the second starts a scroll.
    m_FloorScrollView->OnSelectAction = Guard([this](const Shared<CTowerFloorInfo>& floor) { OnSelectFloor(floor); });
    m_FloorScrollView->OnClickAction = Guard([this](const Shared<CTowerFloorInfo>& floor) { OnClickFloor(floor); });
    m_DifficultToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickDifficultTab(index); }));
}

void CUITower::OnOpen() {
    auto& dungeons = CDungeonDataManager::Instance();
    auto& ui = CUIManager::Instance();
    // The hub is hidden while the tower is open; OnClose shows it again.
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) hub->ShowRoot(false);
    dungeons.InitTowerSpawnInfo();
    CExtension::SetActive(m_TowerEnterEffect, false);
    if (Handle<CUITowerClimbingPopup> popup; ui.IsOpen(popup)) popup->CloseUI();
    if (Handle<CUITowerClimbingRewardPopup> popup; ui.IsOpen(popup)) popup->CloseUI();

    // A harder tower's tab takes taps once it is open and the server holds it back in no way; the server may hide it.
    m_DifficultToggleGroup->SetActiveToggles(true);
    const auto tabs = m_DifficultToggleGroup->Toggles();
    for (const auto difficult : {Tower_Difficult::Hard, Tower_Difficult::VeryHard}) {
        const auto server = CNoticeManager::Instance()->GetConditionLockCondition(
            difficult == Tower_Difficult::Hard ? CONTENT_LOCK_TYPE::PVE_TOWER_HARD
                                               : CONTENT_LOCK_TYPE::PVE_TOWER_VERY_HARD);
        m_DifficultToggleGroup->SetInteractable(
            int(difficult), server == SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal && IsOpenMode(difficult, false));
        for (const auto& tab : tabs)
            if (tab->m_nIndex == int(difficult) && server == SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide)
                tab->GetNode()->SetActive(false);
    }

    // Read before SetPage, which compares it with the current floor to decide whether the
    // unlocking effect plays.
    m_nLastEnterFloor = CPlayerPrefs::GetInt(CPlayerPrefs::LAST_ENTER_TOWER);
    const auto& groups = DungeonGroupTables::Instance();
    // A newly opened floor takes precedence over the floor the window was asked to open on. If its
    // row is gone or its tower is closed, the stored value is cleared so that it is not tried on
    // each opening.
    if (const int fresh = CPlayerPrefs::GetInt(CPlayerPrefs::OPEN_NEW_TOWER); fresh > 0) {
        const auto row = groups.GetPVEGroupTempletFromDungeonID(fresh);
        if (row && dungeons.IsOpenDungeonMode(row->DungeonMode))
            m_PveTemplet = row;
        else
            CPlayerPrefs::SetInt(CPlayerPrefs::OPEN_NEW_TOWER, 0);
    }
    // With no floor asked for, the hardest open tower that has a record is chosen, at the floor
    // after its highest cleared one.
    if (!m_PveTemplet) {
        for (const auto mode :
             {DUNGEON_MODE::DM_TOWER_VERY_HARD, DUNGEON_MODE::DM_TOWER_HARD, DUNGEON_MODE::DM_TOWER}) {
            if (!dungeons.IsOpenDungeonMode(mode)) continue;
            const WSPveInfo* info = dungeons.GetDungeonPveData(mode, 0);
            if (!info) continue;
            m_PveTemplet = groups.GetPVEGroupTemplet(mode, 0, CurrentFloor(info, MaxLevelOf(mode)));
            break;
        }
    }
    if (m_PveTemplet) {
        m_eCurrentDifficult = m_PveTemplet->DungeonMode == DUNGEON_MODE::DM_TOWER_VERY_HARD ? Tower_Difficult::VeryHard
                              : m_PveTemplet->DungeonMode == DUNGEON_MODE::DM_TOWER_HARD    ? Tower_Difficult::Hard
                                                                                            : Tower_Difficult::Normal;
    }
    // The difficulty may be left from an earlier visit. SetPage does nothing for a closed tower,
    // so the window falls back here to the normal one, which is always open.
    if (!IsOpenMode(m_eCurrentDifficult, false)) m_eCurrentDifficult = Tower_Difficult::Normal;
    if (m_eCurrentDifficult == Tower_Difficult::VeryHard)
        CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::TOWER_VERY_HARD);
    else if (m_eCurrentDifficult == Tower_Difficult::Hard)
        CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::TOWER_HARD);
    // SetPage must come first: it builds the entries while the newly opened floor is still stored,
    // and PlayMoveTowerFloor then clears it.
    SetPage(m_eCurrentDifficult);
    PlayMoveTowerFloor();
}

void CUITower::SetPage(Tower_Difficult difficult) {
    if (!IsOpenMode(difficult, false)) return;
    m_DifficultToggleGroup->SetIsOnWithoutNotify(int(difficult));
    m_eDungeonMode = ModeOf(difficult);
    auto& dungeons = CDungeonDataManager::Instance();
    m_nMaxFloor = MaxLevelOf(m_eDungeonMode);
    const WSPveInfo* info = dungeons.GetDungeonPveData(m_eDungeonMode, 0);
    // This is a copy. After a climb it still holds the old progress until SetPage runs again.
    m_CurrentPveInfo = info ? *info : WSPveInfo{.DungeonMode = int(m_eDungeonMode)};
    // A requested floor of this same tower is where the page stands, even if it is already
    // cleared. Otherwise the page stands on the next floor to play.
    if (m_PveTemplet && m_PveTemplet->DungeonMode == m_eDungeonMode) {
        m_nCurrentFloor = std::clamp(m_PveTemplet->Level, 1, std::max(m_nMaxFloor, 1));
    } else {
        m_nCurrentFloor = CurrentFloor(&m_CurrentPveInfo, m_nMaxFloor);
    }
    // Dropped even when it belonged to another tower, so that a later change of tab or a refresh
    // starts from the player's progress.
    m_PveTemplet = nullptr;

    m_PrevMaxLevelText->SetText(GetML("SYS_TOWER_VERY_HARD_SKIP_RECORD", m_CurrentPveInfo.MaxLevel));
    m_PrevRecordObject->SetActive(difficult != Tower_Difficult::VeryHard);
    if (m_CoResetTime) m_CoResetTime.Stop();
    m_CoResetTime = Run(UpdateResetTime());
    // The member still holds the difficulty being left, which the fade needs as its starting
    // point. When the tower opens, both are equal and the background changes at once.
    UpdateBackGround(m_eCurrentDifficult, difficult);

    auto& ui = CUIManager::Instance();
    if (difficult != Tower_Difficult::VeryHard) ui.OpenTopMenu(Handle<CUIWindow>(this));
    // The reward hero's block stays until its floor is cleared, and only for a hero that the game has.
    const int hides = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::TOWER_SIGMA_UI_INVISIBLE);
    const bool sigma = difficult == Tower_Difficult::Normal && !dungeons.IsDungeonClear(hides) &&
                       CharacterTables::Instance().GetCharacterTemplet(SIGMA_PIECE_ID);
    CExtension::SetActive(m_SigmaItemObject, sigma);
    if (sigma && m_SigmaPieceItem) {
        m_SigmaPieceItem->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, SIGMA_PIECE_ID, 0);
        m_SigmaPieceItem->SetShowCount(false);
    }
    if (sigma) m_SigmaInfoText->SetText(GetML("SYS_TOWER_PROGRESS", m_nCurrentFloor, m_nMaxFloor));
    // Its text is not shown here, but during the reset's lock it lets go of the month's spawns.
    TimeSpan remaining;
    int64_t lockTicks = 0;
    dungeons.GetTowerResetTime(remaining, lockTicks);
    CExtension::SetActive(m_EndRedDotEffect, dungeons.ISTowerResetTimeDayAgo());
    if (const auto top = ui.m_UITopMenu) top->InitHotTimeByDungeonMode(m_eDungeonMode, 0);

    const int fresh = CPlayerPrefs::GetInt(CPlayerPrefs::OPEN_NEW_TOWER);
    // The effect is allowed only when the current floor lies above the one last entered: last 12
    // and current 13 plays it, last 13 and current 13 does not.
    m_FloorScrollView->SetData(BuildFloors(m_eDungeonMode, &m_CurrentPveInfo, fresh,
                                           m_nLastEnterFloor < m_nCurrentFloor, CPlayer::ServerTime_RealTime().Day()),
                               false, true);
    SetTowerFloor(m_nCurrentFloor);
}

void CUITower::SetTowerFloor(int floor) {
    const int index = m_FloorScrollView->GetFloorIndex(floor);
    if (index < 0 || floor == 0) return;
    m_FloorScrollView->GotoCell(index, JumpOffset::Center);
    // The cells take their new places only when the list is laid out again, so the floor jumped to is chosen here
    // rather than read from where the cells stood before the jump.
    m_FloorScrollView->SelectItem(floor);
    OnSelectFloor(m_FloorScrollView->CellData()->at(size_t(index)));
}

// Decides whether the tower opens with a scroll. The first opening on a new day starts from the
// top floor, and a newly opened floor starts from the one last entered; if both apply, the second
// start replaces the first. With neither, the page stays where SetPage put it.
void CUITower::PlayMoveTowerFloor() {
    int target = m_nCurrentFloor;
    float speed = 0.5f;
    float delay = 0;
    bool move = false;
    const int today = TodayUtc();
    if (const int day = CPlayerPrefs::GetInt(TowerLoginDayKey); day == 0 || day != today) {
        SetTowerFloor(m_nMaxFloor);
        CPlayerPrefs::SetInt(TowerLoginDayKey, today);
        move = true;
    }
    if (const int fresh = CPlayerPrefs::GetInt(CPlayerPrefs::OPEN_NEW_TOWER); fresh >= 1) {
        if (const auto row = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(fresh)) {
            target = row->Level;
            // From last 12 to new floor 13 the distance is 1, so after a pause of half a second
            // the scroll takes the shortest time, 0.05.
            if (target - m_nLastEnterFloor >= 1) {
                SetTowerFloor(m_nLastEnterFloor);
                speed = MoveSpeed(target - m_nLastEnterFloor);
                // Brought up to date so that building the page again during this visit does not
                // treat the floor as a fresh climb.
                m_nLastEnterFloor = target;
                delay = 0.5f;
                move = true;
            }
        }
        // Cleared even when no scroll follows, so the newly opened floor is announced once.
        CPlayerPrefs::SetInt(CPlayerPrefs::OPEN_NEW_TOWER, 0);
    }
    if (move) StartMove(target, delay, speed);
}

void CUITower::StartMove(int floor, float delay, float speed) {
    // The old move is stopped before the new one starts, so its release of the window comes before
    // the new hold and does not undo it.
    if (m_CoMoveFloor) m_CoMoveFloor.Stop();
    m_CoMoveFloor = Run(CoMoveFloor(floor, delay, speed));
}

Routine CUITower::CoMoveFloor(int floor, float delay, float speed) {
    // The window is held from here to the end of the move, and let go however the move ends.
    const TowerMoveLock lock(Handle<CUIWindow>(this));
    if (delay > 0) co_await WaitSeconds(delay);
    // Measured after the delay, from the floor selected at that moment. The entering effect is for
    // moves of more than 5 floors.
    const bool far = std::abs(floor - m_FloorScrollView->GetSelectedFloor()) > 5;
    CExtension::SetActive(m_TowerEnterEffect, far);
    const int index = m_FloorScrollView->GetFloorIndex(floor);
    if (index < 0) {
        // No move follows, so the effect would stay on screen.
        CExtension::SetActive(m_TowerEnterEffect, false);
        co_return;
    }
    co_await m_FloorScrollView->GotoCell(index, JumpOffset::Center, true, speed);
    // Reads the middle floor once more when the scroll has ended, so the selection and the button
    // match the floor where it came to rest.
    m_FloorScrollView->OnValueChanged();
    CExtension::SetActive(m_TowerEnterEffect, false);
    // The wait keeps the input held until the unlocking effect has finished, too.
    co_await m_FloorScrollView->WaitDirecting();
}

Routine CUITower::UpdateResetTime() {
    co_await CDungeonDataManager::Instance().TowerUpdateResetTime(
        Guard([this](const std::string& text, bool locked) { OnResetTimeUpdate(text, locked); }),
        Guard([this] { UpdateTowerSpawnInfo(); }));
}

// Begins the countdown again, dropping the old routine so that two of them do not write the same
// text.
void CUITower::UpdateTowerSpawnInfo() {
    if (m_CoResetTime) m_CoResetTime.Stop();
    m_CoResetTime = Run(UpdateResetTime());
}

void CUITower::OnResetTimeUpdate(const std::string& text, bool locked) {
    m_ResetTimeText->SetText(text);
    // OnClickDungeonTeam reads this and turns the player away while the reset is under way.
    m_bTowerResetLock = locked;
}

void CUITower::UpdateBackGround(Tower_Difficult prev, Tower_Difficult next) {
    // With no change of difficulty there is nothing to fade: running fades are ended and each
    // background goes straight to its final state.
    if (prev == next) {
        for (size_t i = 0; i < m_BGImages.size(); ++i) {
            const auto& image = m_BGImages[i];
            if (!image) continue;
            Tweens::KillAll(image);
            image->GetNode()->SetActive(int(i) == int(prev));
            image->SetAlpha(int(i) == int(prev) ? 1 : 0);
        }
        return;
    }
    // The old difficulty's background fades out while the new one fades in, half a second each.
    const auto fade = [&](size_t i, bool in) {
        if (i >= m_BGImages.size() || !m_BGImages[i]) return;
        const auto image = m_BGImages[i];
        Tweens::KillAll(image);
        image->GetNode()->SetActive(true);
        // The fade starts from the present alpha, so a quick change of tabs carries on from a
        // half-faded image without a jump.
        const float from = image->GetColor().a;
        const float to = in ? 1 : 0;
        auto tween = Tweens::Value(image, from, to, 0.5f, [image](float alpha) { image->SetAlpha(alpha); });
        // The old background is switched off only once it is fully faded, since hiding it earlier
        // would cut the fade short.
        if (!in) tween.OnComplete([image] { image->GetNode()->SetActive(false); });
    };
    fade(size_t(prev), false);
    fade(size_t(next), true);
}

void CUITower::OnSelectFloor(const Shared<CTowerFloorInfo>& floor) {
    if (!floor) return;
    // The team button and the tap check both work from this number, so it has to follow each
    // change of selection.
    m_nSelectedFloor = floor->FloorNum;
    m_ButtonText->SetText(GetML(IsStory(floor->DungeonID) ? "SYS_DUNGEON_ENTER" : "SYS_SELECT_DECKINFO"));
}

void CUITower::OnClickFloor(const Shared<CTowerFloorInfo>& floor) {
    if (!floor || floor->DungeonID == 0 || floor->FloorNum == m_nSelectedFloor) return;
    // The time per scroll depends on the tower's height, not on the distance: 100 floors give
    // 0.05. The lower bound of 1 keeps an empty tower from dividing by zero.
    StartMove(floor->FloorNum, 0, 5.0f / float(std::max(m_nMaxFloor, 1)));
}

void CUITower::OnClickMoveCurrentDungeon() { StartMove(m_nCurrentFloor, 0, 0.5f); }

void CUITower::OnClickMoveShop() { CUIManager::MoveWindow(MENU_STATE::TOWER_SHOP); }

void CUITower::OnClickDifficultTab(int index) {
    const auto difficult = Tower_Difficult(index);
    if (difficult == m_eCurrentDifficult || !IsOpenMode(difficult, true)) return;
    // A move still running would scroll the new tower's list to a floor number of the old one.
    if (m_CoMoveFloor) m_CoMoveFloor.Stop();
    SetPage(difficult);
    // Set after SetPage, which still needs the old difficulty to fade its background out.
    m_eCurrentDifficult = difficult;
}

// Starts the selected floor: a locked one explains why, a story one starts at once, and any other
// opens the team window.
void CUITower::OnClickDungeonTeam() {
    auto& ui = CUIManager::Instance();
    if (m_bTowerResetLock) {
        ui.SimpleMessage(GetML("SYS_TOWER_WAITING_TIME"), Guard([this] { BackClose(); }), 2);
        return;
    }
    const auto& entries = *m_FloorScrollView->CellData();
    const auto entry = std::ranges::find_if(
        entries, [this](const auto& floor) { return floor && floor->FloorNum == m_nSelectedFloor; });
    if (entry == entries.end()) return;
    const auto& floor = *entry;
    if (floor->State == ETOWER_STATE::LOCK) {
        const auto before = StageTables::Instance().GetPrevDungeonTemplet(floor->DungeonID);
        if (!before) return;
        const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(floor->DungeonID);
        const auto beforeGroup = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(before->ID);
        // The message about the opening day appears only if the date is the sole obstacle: the
        // floor has a record, its day has not come, and the floor before it is cleared. With
        // progress 20, floor 21 and opening day 10, it shows on day 8. In other cases the message
        // names the floor that must be cleared first.
        if (before->DungeonMode == DUNGEON_MODE::DM_TOWER_VERY_HARD && group &&
            CDungeonDataManager::Instance().GetDungeonData(floor->DungeonID) &&
            CPlayer::ServerTime_RealTime().Day() < group->OpenDayOfMonth &&
            m_CurrentPveInfo.DungeonLevel >= (beforeGroup ? beforeGroup->Level : 0)) {
            ui.SimpleMessage(GetML("SYS_TOWER_VERY_HARD_OPEN_CHECK", group->OpenDayOfMonth), 2);
            return;
        }
        ui.SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
        return;
    }
    const auto record = EnsureFloorRecord(floor->DungeonID);
    if (!record) return;
    if (IsStory(floor->DungeonID)) return StartStoryFloor(Handle<CUIWindow>(this), record);
    if (const auto team = ui.GetUI<CUIDungeonTeam>()) {
        team->Open(record);
        // OnOpen reads this back as the last entered floor, from which the next climbing scroll
        // starts. Story floors leave it unchanged.
        CPlayerPrefs::SetInt(CPlayerPrefs::LAST_ENTER_TOWER, m_nCurrentFloor);
    }
}

void CUITower::OnClickTowerClimbingPopup() {
    if (m_eCurrentDifficult == Tower_Difficult::VeryHard) {
        CUIMessageBox::NotifyMessage(GetML("SYS_CONTENTS_CLOSE_TOOLTIP"));
        return;
    }
    // The climb reaches at most a share of the best record, and must reach at least the floor in view.
    if (CUITowerClimbingPopup::MaxClimbingFloor(m_eDungeonMode, m_CurrentPveInfo.MaxLevel) < m_nCurrentFloor) {
        CUIMessageBox::NotifyMessage(GetML("SYS_TOWER_VERY_HARD_SKIP_COMPLETE"));
        return;
    }
    Run(CoClimbing());
}

// Runs a skip from start to end: ask for the count, send the request, scroll to the floor reached,
// show the rewards, then build the page again from the new progress.
Routine CUITower::CoClimbing() {
    if (!m_TowerClimbingPopup) m_TowerClimbingPopup = CUIManager::Instance().GetUI<CUITowerClimbingPopup>();
    const int floors = co_await m_TowerClimbingPopup->Open(m_eDungeonMode);
    // Covers both a cancelled popup (-1) and one closed without a choice (0).
    if (floors < 1) co_return;

    const TowerMoveLock lock(Handle<CUIWindow>(this));
    CWebREQ_DungeonTowerSkip request;
    request.DungeonMode = int(m_eDungeonMode);
    // The request carries the floor to reach, not the number of floors: progress 30 and a choice
    // of 5 send 35.
    request.DungeonLevel = m_CurrentPveInfo.DungeonLevel + floors;
    request.IsInven = 0;
    const auto answer = co_await CNetwork::Request(request);
    // Leaving here also lets go of the window, through the lock above.
    if (!answer) co_return;

    co_await WaitSeconds(0.1f);
    const WSPveInfo* info = CDungeonDataManager::Instance().GetDungeonPveData(m_eDungeonMode, 0);
    // The floor reached comes from the player's record after the answer, and from the requested
    // level if there is no record.
    const int reached = info ? info->DungeonLevel : request.DungeonLevel;
    // The climb scrolls in 0.7 of the usual time: 10 floors give 0.7 × 0.275, about 0.19. No
    // distance at all takes a fixed short value.
    const float speed = reached == m_nCurrentFloor ? 0.035f : 0.7f * MoveSpeed(reached - m_nCurrentFloor);
    SetTowerFloor(m_nCurrentFloor);
    if (m_CoMoveFloor) m_CoMoveFloor.Stop();
    co_await CoMoveFloor(reached, 0.2f, speed);
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
    if (const auto row = DungeonGroupTables::Instance().GetPVEGroupTemplet(m_eDungeonMode, 0, reached)) {
        if (!m_TowerClimbingRewardPopup)
            m_TowerClimbingRewardPopup = CUIManager::Instance().GetUI<CUITowerClimbingRewardPopup>();
        co_await m_TowerClimbingRewardPopup->Open(row->DungeonID, answer->ResultInfoList);
    }
    // Comes after the reward popup has closed, and takes in the new progress, so the list, the
    // record and the current floor all move up together.
    SetPage(m_eCurrentDifficult);
}

void CUITower::OnClickSigmaPreview() {
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(SIGMA_PIECE_ID);
    if (!hero) return;
    const auto& growth = GrowthTables::Instance();
    const int skill = growth.GetSkillMaxLevelByBasicStar(hero->BasicStar);
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    if (!popup) return;
    // The preview shows the hero fully grown: the level cap, the highest transcendence for its
    // basic star, and all four skills at the maximum for that star. The values are narrowed to 8
    // bits, so they must not exceed 255.
    popup->Open(SIGMA_PIECE_ID,
                uint8_t(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL)),
                uint8_t(growth.GetCharacterMaxTranscendentByBasicStar(hero->BasicStar)),
                std::vector<uint8_t>(4, uint8_t(skill)));
    popup->SetActiveFullPowerCharacter(true);
    popup->SetActiveSkillPreviewButton(true);
}

void CUITower::OnClose() {
    if (m_SigmaPieceItem) m_SigmaPieceItem->Release();
    // The routines are stopped before the list is released, so that no scroll goes on over cells
    // already given back.
    if (m_CoMoveFloor) m_CoMoveFloor.Stop();
    if (m_CoResetTime) m_CoResetTime.Stop();
    m_CoMoveFloor = nullptr;
    m_CoResetTime = nullptr;
    auto& ui = CUIManager::Instance();
    if (Handle<CUITowerClimbingPopup> popup; ui.IsOpen(popup)) popup->CloseUI();
    if (Handle<CUITowerClimbingRewardPopup> popup; ui.IsOpen(popup)) popup->CloseUI();
    m_FloorScrollView->Release();
    if (Handle<CUIDungeonTeam> team; ui.IsOpen(team)) team->CloseUI();
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) {
        // Gives the hub its view back and refreshes its tickets, which may have been spent in the
        // tower.
        hub->ShowRoot(true);
        hub->UpdateTicketInfo();
    }
}
