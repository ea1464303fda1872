/*
 * Draws characters by UID in reused cells and keeps the set of selected UIDs in the view. The view
 * hands each cell callbacks that lead back to its own members, so a cell asks the view whether it
 * is selected, barred or counted whenever it redraws. Changes to the selection therefore end in
 * `UpdateCells`. UID 0 means no character throughout.
 */
#include "ui/lists/character_list_scroll_view.h"

#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "features/event_dungeons/event_boss.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/data_manager.h"
#include "foundation/node_helpers.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/home_base/detachment.h"
#include "ui/team/dungeon_team.h"
#include "ui/team/team_setting.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <string>

// --- CUICharacterListScrollCell

int CUICharacterListScrollCell::EventBonusOf(const CCharacterData& character) {
    // The bonus depends on the dungeon that the open team window is set to; with no window, team
    // setting or dungeon it is 0. The story team flag cancels the bonus only in `DM_EVENT`, since
    // the event boss case returns before it is looked at.
    Handle<CUIDungeonTeam> window;
    if (!CUIManager::Instance().GetUI("CUIDungeonTeam", window) || !window || !window->m_TeamSetting) return 0;
    const Row<CDungeonTemplet> dungeon = window->m_TeamSetting->CurrentDungeonTemplet;
    if (!dungeon) return 0;
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_EVENT_BOSS)
        return CPlayer::EventBoss().GetBonus(character.ID(), character.Star());
    if (dungeon->DungeonMode != DUNGEON_MODE::DM_EVENT || window->m_bUseStoryTeam) return 0;
    const auto chapter = EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(dungeon->AreaID);
    return chapter ? chapter->GetBonusValue(character.ID()) : 0;
}

void CUICharacterListScrollCell::UpdateContent(const int64_t& uid) {
    // Cleared first because the cell is reused: the flag left by an earlier character must not
    // carry over. It turns true only when the inventory lacks the UID and the monad gate data has
    // it.
    m_InstanceUID = false;
    m_UID = uid;
    Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character)
        if (const auto monad = CDataManager::GetDataClass<CMonadGateData>()) {
            character = monad->GetCharacterData(uid);
            m_InstanceUID = bool(character);
        }
    if (!character || !character->Templet) return Release();

    // The thumbnail is fetched once and kept while the cell goes from character to character;
    // `Release` gives it back.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (!m_Thumbnail) return;
    GetNode()->SetName(std::to_string(character->ID()));
    m_Thumbnail->SetData(character);
    m_Thumbnail->SetEventBonusText(EventBonusOf(*character));
    // The hook runs before selection and counts are drawn, so the dimming, usability and count
    // texts set below win over what it sets for them.
    if (const auto update = OnUpdateAction) update(uid, m_Thumbnail);
    // The test for 0 keeps an empty UID from matching a deck that has no character selected.
    SetOverSelectActive(uid != 0 && uid == CPlayer::Deck().CurrentSelectCharUID);
    UpdateSelection();
    ShowCounts();
}

void CUICharacterListScrollCell::ShowCounts() {
    // Both texts are reset first, as the thumbnail may still carry those of the last character.
    m_Thumbnail->SetAntiBodyText(-1, -1);
    m_Thumbnail->SetEnterCountText(-1);
    if (!EnterCountCharacterFunc) return;
    const int count = EnterCountCharacterFunc(m_UID);
    if (count == -1) return;
    // A need of -1 means that no antibody is asked for. With a count of 3, a need of -1 shows 3 as
    // the enter count, while a need of 5 passes 3 and 5 to the antibody text.
    if (m_nNeedAntiBody == -1) {
        m_Thumbnail->SetEnterCountText(count);
    } else {
        m_Thumbnail->SetAntiBodyText(count, m_nNeedAntiBody);
    }
}

void CUICharacterListScrollCell::UpdateSelection() {
    if (!m_Thumbnail) return;
    const bool vetoed = IsDisableSelectCharacterFunc && IsDisableSelectCharacterFunc(m_UID);
    m_Thumbnail->SetUnusable(vetoed);
    // A barred character is dimmed and unusable; a selected one is only dimmed.
    m_Thumbnail->SetDim(vetoed || IsSelected());
}

void CUICharacterListScrollCell::SetOverSelectActive(bool active) {
    if (m_OverSelectImage) m_OverSelectImage->SetActive(active);
}

void CUICharacterListScrollCell::Release() {
    GetNode()->SetName("CUICharacterListScrollCell");
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    m_Thumbnail = nullptr;
    SetOverSelectActive(false);
}

// --- CUICharacterListScrollView

int64_t CUICharacterListScrollView::UIDAt(int index) const {
    // An index outside the data gives 0 instead of reading past the end.
    return index >= 0 && index < int(CellData()->size()) ? CellData()->at(index) : 0;
}

void CUICharacterListScrollView::InitializeCell(Handle<CUIReuseCell<int64_t>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<IReuseCellSelect> select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(UIDAt(index)); });
    if (const Handle<IReuseCellPress> press = cell.As<IReuseCellPress>())
        press->OnLongPressAction = Guard([this](int index) {
            if (const auto action = OnLongPressAction) action(UIDAt(index));
        });
    const Handle<CUICharacterListScrollCell> character = cell.As<CUICharacterListScrollCell>();
    if (!character) return;
    // The callbacks read the view's members when they are called, not now, so a handler set on the
    // view after its cells were made still takes effect.
    character->OnUpdateAction = Guard([this](int64_t uid, Handle<CUICharacterThumbnail> thumbnail) {
        if (const auto update = m_OnUpdateAction) update(uid, thumbnail);
    });
    character->IsDisableSelectCharacterFunc =
        Guard([this](int64_t uid) { return m_DisableSelectCharacterFunc && m_DisableSelectCharacterFunc(uid); });
    // Without a handler the answer is -1, which `ShowCounts` takes as nothing to show.
    character->EnterCountCharacterFunc =
        Guard([this](int64_t uid) { return m_EnterCountCharacterFunc ? m_EnterCountCharacterFunc(uid) : -1; });
    // This one is copied as a value, which is why `SetNeedAntiBody` must also go through the cells
    // that already exist.
    character->m_nNeedAntiBody = m_NeedAntiBody;
}

// Stores the number for cells made later and passes it to the present ones. It redraws nothing: a
// cell uses it at its next `ShowCounts`.
void CUICharacterListScrollView::SetNeedAntiBody(int need) {
    m_NeedAntiBody = need;
    for (const Handle<ReuseCell>& cell : m_TotalCellList)
        if (const auto character = cell.As<CUICharacterListScrollCell>()) character->m_nNeedAntiBody = need;
}

void CUICharacterListScrollView::AddSelectedCharacter(int64_t uid) {
    if (uid == 0) return;
    if (MultiSelect) {
        if (m_DisableSelectCharacterFunc && m_DisableSelectCharacterFunc(uid)) return;
        // Adding works as a switch: with 7 selected, adding 9 gives 7 and 9, and adding 7 again
        // leaves 9. A barred UID returned above, so it can be neither added nor taken out here.
        if (!m_SelectedItems.insert(uid).second) m_SelectedItems.erase(uid);
    }
    UpdateCells();
}

void CUICharacterListScrollView::AddSelectedCharacter(const std::vector<int64_t>& uids) {
    // Replaces the whole selection rather than adding to it, without asking the veto or
    // `MultiSelect`. An empty list changes nothing, so it does not clear the selection.
    if (uids.empty()) return;
    m_SelectedItems = {uids.begin(), uids.end()};
    UpdateCells();
}

// Searches only the active cells, so a listed character whose cell is not active gives null.
// Callers must check the handle.
template <class Cell>
Handle<Cell> CUICharacterListScrollView::FirstActiveCellOf(int64_t uid) const {
    for (const auto& cell : GetActiveScrollCells<Cell>())
        if (cell->m_UID == uid) return cell;
    return nullptr;
}

Handle<CUICharacterListScrollCell> CUICharacterListScrollView::GetActiveCellByUID(int64_t uid) const {
    return FirstActiveCellOf<CUICharacterListScrollCell>(uid);
}

Handle<CUIDetachmentScrollCell> CUICharacterListScrollView::GetDeatchCellByUID(int64_t uid) const {
    return FirstActiveCellOf<CUIDetachmentScrollCell>(uid);
}
