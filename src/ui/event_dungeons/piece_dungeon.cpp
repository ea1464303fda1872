/*
 * Lets the player choose which heroes' pieces the piece dungeons bring, for one dungeon's runs or
 * for sweeps, and leads from an element's spot to the team window. Both popups build their
 * candidates from reward rows, load saved targets through CDungeonDataManager, keep edits in their
 * own members and write them back on confirm. Their scroll views hold a set of chosen ids that the
 * cells consult for their check marks. In the window a spot must be selected before its dungeon
 * panel, target popup or entry can work, as these read the dungeon from that spot.
 */
#include "ui/event_dungeons/piece_dungeon.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/character/character_detail.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_item.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

constexpr float PieceMessageSeconds = 2;

void PieceMessage(std::string_view key) { CUIManager::Instance().SimpleMessage(GetML(key), PieceMessageSeconds); }

Row<CCharacterTemplet> CharacterOf(int id) { return CharacterTables::Instance().GetCharacterTemplet(id); }

bool IsRareCharacter(const CCharacterTemplet& character) { return character.BasicStar >= PieceDungeons::RareStar; }

/// Those at their piece maximum go last; the order within each part stays as it was.
void SortPieces(std::vector<int>& ids) {
    // The manager's comparison gives a signed number, and below zero means first goes earlier.
    // Callers take the front of a sorted list as the default target, so they sort before choosing.
    std::ranges::stable_sort(
        ids, [](int first, int second) { return CDungeonDataManager::SortPieceDungeonPieceList(first, second) < 0; });
}

// An empty list counts as all at maximum, so no default target is taken from it.
bool AllAtMax(const std::vector<int>& ids) { return std::ranges::all_of(ids, CPlayer::IsMaxPiece); }

/// The saved rare ids without empty slots and without those that have reached their maximum since.
std::vector<int> LiveRareTargets(const std::vector<int>& saved) {
    std::vector<int> live;
    // With saved ids 0, 7, 7, 9 and hero 9 at its maximum, the result is just 7. The saved order
    // is kept, because a full target list later gives up its first entry.
    for (const int id : saved)
        if (id != 0 && !CPlayer::IsMaxPiece(id) && std::ranges::find(live, id) == live.end()) live.push_back(id);
    return live;
}

// Zero stands for no normal target, both in the saved data and in the popups.
int LiveNormalTarget(int saved) { return saved != 0 && !CPlayer::IsMaxPiece(saved) ? saved : 0; }

/// The entries one run uses: one for each rare target, and one when there is none.
int EntriesOfRun(size_t rareTargets) { return std::max<int>(1, int(rareTargets)); }

}  // namespace

// ---- The piece dungeons of the elements ----

Row<CDungeonTemplet> PieceDungeons::DungeonOf(DUNGEON_SUB_MODE subMode) {
    const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_CHAR_PIECE, subMode);
    // Taking the front of an empty list is undefined, so a sub mode without groups gives an empty
    // row that callers test for.
    if (groups.empty()) return {};
    return StageTables::Instance().GetDungeonTemplet(groups.front()->DungeonID);
}

DUNGEON_SUB_MODE PieceDungeons::SubModeOfCharacter(int characterID) {
    const auto character = CharacterOf(characterID);
    // Sub modes of the elements start at 1: an element value of 0 gives sub mode 1, and 4 gives 5.
    // The sweep popup and the window rely on the same numbering when they count from 1 to 5.
    return character ? DUNGEON_SUB_MODE(int(character->Element) + 1) : DUNGEON_SUB_MODE::DSM_NONE;
}

// ---- The list of candidates ----

void CUIPieceDungeonSelectScrollCell::UpdateContent(const int& characterID) {
    // Stored even when the lookup below fails, since a long press works from this id.
    m_nCharacterID = characterID;
    const auto character = CharacterOf(characterID);
    CExtension::SetActive(m_ItemThumbnailSlot, character != nullptr);
    if (!character) {
        m_HaveCountText->SetText("");
        m_bMax = false;
        return;
    }
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const int held = inventory.GetPieceCount(characterID);
    m_ItemThumbnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, characterID, held);
    m_bMax = CPlayer::IsMaxPiece(characterID);

    // The pieces for the next star of an owned hero, or for recruiting one that is not.
    int star = character->BasicStar;
    // An unowned hero keeps its basic star as the step to look up. An owned one uses the next star
    // of its current transcendence, or 0 when it has no such row, which skips the lookup below.
    if (const auto owned = inventory.GetCharacterByID(characterID)) {
        const auto transcendence = owned->GetCharacterTranscendentTemplet();
        star = transcendence ? transcendence->NextStar : 0;
    }
    const auto next = star > 0
                          ? GrowthTables::Instance().GetCharacterTranscendent(character->BasicStar, star, characterID)
                          : Row<CCharacterTranscendentTemplet>{};
    // With 30 pieces held and 50 needed this reads 30/50; without a further step it reads 30/MAX.
    // The dimming below comes from IsMaxPiece instead, so text and dimming are decided separately.
    m_HaveCountText->SetText(next ? Format("{0}/{1}", held, next->MaterialCount) : Format("{0}/MAX", held));
    m_ItemThumbnailSlot->SetMaxPieceDimActive(m_bMax);
    // The cell may have shown another hero before, so its check has to be worked out again for the
    // new id.
    UpdateSelection();
}

void CUIPieceDungeonSelectScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    m_ItemThumbnailSlot->SetPieceCheck(selected);
    m_ItemThumbnailSlot->SetPieceDim(selected);
}

// The tap is passed on even for a hero at its piece maximum; the popups' click handlers are what
// refuse to add such an id.
void CUIPieceDungeonSelectScrollCell::OnCellClick() { CUIReuseCell<int>::OnCellClick(); }

void CUIPieceDungeonSelectScrollCell::OnCellLongClick() {
    // Zero means the cell has not been given a hero yet.
    if (m_nCharacterID == 0) return;
    auto& ui = CUIManager::Instance();
    // An owned hero opens its character popup; for one not owned, the pieces are shown as an item
    // with the count held.
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(m_nCharacterID))
        return ui.GetUI<CUICharacterInfoPopup>()->Open(owned);
    ui.GetUI<CUIItemInfoPopup>()->Open(
        CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, m_nCharacterID,
                               CPlayer::CharacterInventory().GetPieceCount(m_nCharacterID)));
}

void CUIPieceDungeonSelectScrollView::SetSelectItem(const std::vector<int>& ids) {
    // The whole selection is replaced, so callers pass the full list of targets and not just the
    // change.
    m_SelectedItems = {ids.begin(), ids.end()};
    // Callers pass a single 0 when there is no normal target; dropping it leaves an empty
    // selection.
    m_SelectedItems.erase(0);
    UpdateCellsSelection();
}

void CUIPieceDungeonSelectScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

void CUIPieceDungeonSelectScrollView::Release() {
    CUIReuseScrollView<int>::Release();
    // Chosen ids must not outlive the list, or they would check cells of the next one.
    m_SelectedItems.clear();
}

void CUIPieceDungeonSelectScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (const Handle<CUIPieceDungeonSelectScrollCell> select = cell.As<CUIPieceDungeonSelectScrollCell>()) {
        // The test reads the data and the chosen ids each time it runs, so new data or a new
        // selection needs no rebinding. An index outside the current data counts as not selected.
        select->IsSelectFunc = Guard([this](int index) {
            return index >= 0 && index < int(m_CellData->size()) && m_SelectedItems.contains(m_CellData->at(index));
        });
    }
}

// ---- One dungeon's targets ----

void CUIPieceDungeonSelectPopup::Open(int dungeonID, int rewardID, std::function<void()> onClose) {
    // Set before the popup opens, because OnOpen reads the reward id to build the lists and the
    // dungeon id to load the saved targets.
    m_nDungeonID = dungeonID;
    m_nRewardID = rewardID;
    m_OnClose = std::move(onClose);
    OpenUI();
}

void CUIPieceDungeonSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    CDungeonDataManager::SavePieceDungeonNoti(m_nDungeonID, 0);

    std::vector<int> rare;
    std::vector<int> normal;
    for (const auto item : CRewardGroupData::Instance().GetAllRewardItems(m_nRewardID)) {
        // Reward rows whose id is no known character are skipped, as are those on the ignore list.
        const auto character = CharacterOf(item->TypeID);
        if (!character || CDungeonDataManager::CheckPieceDungeonIgnore(item->TypeID)) continue;
        auto& list = IsRareCharacter(*character) ? rare : normal;
        // A hero can stand in several reward rows but is listed once.
        if (std::ranges::find(list, item->TypeID) == list.end()) list.push_back(item->TypeID);
    }
    // Sorting comes before the defaults below: with those at maximum moved to the end, the front
    // is a hero that can still gain pieces unless all are at maximum.
    SortPieces(rare);
    SortPieces(normal);
    m_RareCharacterScrollView->OnClickAction = Guard([this](const int& id) { OnClickRarePiece(id); });
    m_NormalCharacterScrollView->OnClickAction = Guard([this](const int& id) { OnClickNormalPiece(id); });
    m_RareCharacterScrollView->SetData(rare);
    m_NormalCharacterScrollView->SetData(normal);

    const CPieceDungeonSelectData saved = CDungeonDataManager::Instance().GetPieceDungeonSelectData(m_nDungeonID);
    bool warning = false;
    m_SelectRareCharacterIDList = LiveRareTargets(saved.m_RareSelectIDList);
    // A default is taken when no saved target is left. If the saved list was just hero 5 and that
    // hero has since reached its maximum, the list is empty here and the first candidate takes its
    // place. The player is told, but the choice is saved only on confirm.
    if (m_SelectRareCharacterIDList.empty() && !rare.empty() && !AllAtMax(rare)) {
        m_SelectRareCharacterIDList.push_back(rare.front());
        warning = warning || !CPlayer::IsMaxPiece(rare.front());
    }
    m_RareCharacterScrollView->SetSelectItem(m_SelectRareCharacterIDList);
    m_RareEmptyText->GetNode()->SetActive(rare.empty());
    UpdateRarePieceSelectCountText();

    m_nSelectNormalCharacterID = LiveNormalTarget(saved.m_NormalSelectID);
    // The same rule for the single normal target, where 0 plays the part of the empty list.
    if (m_nSelectNormalCharacterID == 0 && !AllAtMax(normal) && !normal.empty()) {
        m_nSelectNormalCharacterID = normal.front();
        warning = warning || !CPlayer::IsMaxPiece(normal.front());
    }
    m_NormalCharacterScrollView->SetSelectItem({m_nSelectNormalCharacterID});
    UpdatNormalPieceSelectCountText();
    // One message covers both defaults, so it appears once even if the rare and the normal target
    // were both replaced.
    if (warning) PieceMessage("SYS_PIECE_REWARD_LIMIT_TOOLTIP_05");
}

void CUIPieceDungeonSelectPopup::OnClickRarePiece(int characterID) {
    auto& targets = m_SelectRareCharacterIDList;
    // A chosen hero is taken out before the maximum is checked, so a target can be removed
    // whatever its piece count.
    if (const auto found = std::ranges::find(targets, characterID); found != targets.end()) {
        targets.erase(found);
    } else {
        if (CPlayer::IsMaxPiece(characterID)) return;
        // A full list gives up its oldest target. With room for two and 11, 12 chosen, tapping 13
        // leaves 12, 13.
        if (int(targets.size()) >= m_nRareSelectMaxCount) targets.erase(targets.begin());
        targets.push_back(characterID);
    }
    m_RareCharacterScrollView->SetSelectItem(targets);
    UpdateRarePieceSelectCountText();
}

void CUIPieceDungeonSelectPopup::OnClickNormalPiece(int characterID) {
    // A tap replaces the normal target and does not toggle it: tapping the chosen hero again keeps
    // it.
    if (CPlayer::IsMaxPiece(characterID)) return;
    m_nSelectNormalCharacterID = characterID;
    m_NormalCharacterScrollView->SetSelectItem({characterID});
    UpdatNormalPieceSelectCountText();
}

void CUIPieceDungeonSelectPopup::OnClickConfirm() {
    // Saved before the callback runs, because the window's callback reopens the dungeon panel and
    // should find the new targets stored.
    CDungeonDataManager::SavePieceDungeonSelectData(m_nDungeonID, m_SelectRareCharacterIDList,
                                                    m_nSelectNormalCharacterID);
    if (const auto onClose = m_OnClose) onClose();
    Close();
}

void CUIPieceDungeonSelectPopup::UpdateRarePieceSelectCountText() {
    m_RarePieceSelectCountText->SetText(
        GetML("SYS_PIECE_REWARD_SETTING_STAR_3", int(m_SelectRareCharacterIDList.size()), m_nRareSelectMaxCount));
    // The entry count depends on the rare targets alone, so it is refreshed with them: two targets
    // cost 2 entries, one or none costs 1.
    m_UseEnterCountText->SetText(
        GetML("SYS_PIECE_DUNGEON_ENTRANCE_COUNT", EntriesOfRun(m_SelectRareCharacterIDList.size())));
}

void CUIPieceDungeonSelectPopup::UpdatNormalPieceSelectCountText() {
    m_NormalPieceSelectCountText->SetText(
        GetML("SYS_PIECE_REWARD_SETTING_STAR", m_nSelectNormalCharacterID != 0 ? 1 : 0, m_nNormalSelectMaxCount));
}

// ---- The sweep's targets ----

void CUICharacterDetailSelectPiece::Show(Shared<CCharacterData> character, std::function<void()> onClick) {
    m_OnClick = std::move(onClick);
    GetNode()->SetActive(character != nullptr);
    if (!character || !character->Templet) return;
    // The id is read here because the character is moved away in the last step.
    const int id = character->Templet->ID;
    m_PieceThumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, id,
                              CPlayer::CharacterInventory().GetPieceCount(id));
    Open(std::move(character));
}

void CUICharacterDetailSelectPiece::SetData(const CCharacterData& character) {
    CUICharacterDetail::SetData(character);
    // The element's value is the index of its object: value 2 shows the third and hides the rest.
    // The list is optional, and an empty one leaves nothing to do.
    for (size_t i = 0; i < m_ElementObjects.size(); ++i)
        CExtension::SetActive(m_ElementObjects[i], int(i) == int(character.Element()));
    UpdatePiece(character);
}

void CUICharacterDetailSelectPiece::UpdatePiece(const CCharacterData& character) {
    if (m_PieceCount) m_PieceCount->SetText(CUICharacterDetail::PieceCountText(character));
}

void CUICharacterDetailSelectPiece::OnClick() {
    // The callback is copied before it is called. A tap on a rare slot ends in OnClickRareInfo,
    // which refreshes the slots and so has Show assign m_OnClick while the call is still running.
    // The normal slot gets an empty callback, so a tap there does nothing.
    if (const auto onClick = m_OnClick) onClick();
}

void CUIPieceDungeonSweepSelectPopup::Open(std::function<void()> onClose) {
    m_OnClose = std::move(onClose);
    // Each opening starts on the tab for all elements, whichever tab was in use before.
    m_eNowDungeonSubMode = DUNGEON_SUB_MODE::DSM_NONE;
    OpenUI();
}

void CUIPieceDungeonSweepSelectPopup::OnAwake() {
    m_ElementToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTopTap(index); }));
    m_RareCharacterScrollView->OnClickAction = Guard([this](const int& id) { OnClickRarePiece(id); });
    m_NormalCharacterScrollView->OnClickAction = Guard([this](const int& id) { OnClickNormalPiece(id); });
}

void CUIPieceDungeonSweepSelectPopup::OnOpen() {
    PopupWindow::OnOpen();
    // The toggle is set without notifying, as OnClickTopTap would rebuild the lists before the
    // saved targets are loaded. The targets must be in place before UpdateCharList, which picks
    // defaults where they are missing.
    m_ElementToggleGroup->SetIsOnWithoutNotify(int(m_eNowDungeonSubMode));
    InitSelectedData();
    UpdateCharList(true);
}

void CUIPieceDungeonSweepSelectPopup::InitSelectedData() {
    m_CPieceDungeonSelectData = CDungeonDataManager::Instance().GetPieceDungeonSweepSelectData();
    m_SelectRareCharacterIDList = LiveRareTargets(m_CPieceDungeonSelectData.m_RareSelectIDList);
    m_nSelectNormalCharacterID = LiveNormalTarget(m_CPieceDungeonSelectData.m_NormalSelectID);
}

namespace {

/// The reward lines of the piece dungeon of a sub mode.
void AddPool(std::vector<Row<CRewardGroupTemplet>>& pool, DUNGEON_SUB_MODE subMode) {
    const auto dungeon = PieceDungeons::DungeonOf(subMode);
    if (!dungeon) return;
    // Rows are appended, so several dungeons can share one pool. Repeated heroes are left in and
    // sorted out by AddCandidates.
    for (const auto item : CRewardGroupData::Instance().GetAllRewardItems(dungeon->PieceBonusID)) pool.push_back(item);
}

bool IsClearedPieceDungeon(DUNGEON_SUB_MODE subMode) {
    const auto dungeon = PieceDungeons::DungeonOf(subMode);
    // A sub mode without a dungeon counts as not cleared.
    return dungeon && CDungeonDataManager::Instance().IsDungeonClear(dungeon->ID);
}

/// The characters of a pool of the wanted kind, once each, without those the piece dungeons ignore.
void AddCandidates(std::vector<int>& list, const std::vector<Row<CRewardGroupTemplet>>& pool, bool rare) {
    for (const auto item : pool) {
        const auto character = CharacterOf(item->TypeID);
        if (!character || IsRareCharacter(*character) != rare) continue;
        if (CDungeonDataManager::CheckPieceDungeonIgnore(item->TypeID)) continue;
        // The search covers the whole list, including what an earlier call added, so filling one
        // list from two pools gives no duplicates.
        if (std::ranges::find(list, item->TypeID) == list.end()) list.push_back(item->TypeID);
    }
}

}  // namespace

void CUIPieceDungeonSweepSelectPopup::UpdateCharList(bool autoChoose) {
    // The first pass may choose a rare target, which changes the elements the normal heroes come
    // from; the second pass then rebuilds everything with it. Since the choice is limited to the
    // first pass, the second one runs through to the return.
    for (int pass = 0; pass < 2; ++pass) {
        // Pools are only appended to, so each pass starts from empty ones. The check for an empty
        // normal pool further down depends on this too.
        m_RareRewardDatas.clear();
        m_NormalRewardDatas.clear();
        m_TempSaveDungeonSubMode.clear();
        if (m_eNowDungeonSubMode != DUNGEON_SUB_MODE::DSM_NONE) {
            AddPool(m_RareRewardDatas, m_eNowDungeonSubMode);
        } else {
            // The tab for all merges the cleared dungeons of sub modes 1 to 5. A single element's
            // tab needs no check here, because OnClickTopTap refuses one that is not cleared.
            for (int sub = 1; sub <= 5; ++sub)
                if (IsClearedPieceDungeon(DUNGEON_SUB_MODE(sub))) AddPool(m_RareRewardDatas, DUNGEON_SUB_MODE(sub));
        }
        for (const int id : m_SelectRareCharacterIDList) {
            const DUNGEON_SUB_MODE sub = PieceDungeons::SubModeOfCharacter(id);
            // Each element is added once: two rare targets of sub mode 1 bring its pool a single
            // time, while targets of 1 and 4 bring both pools.
            if (sub == DUNGEON_SUB_MODE::DSM_NONE || !m_TempSaveDungeonSubMode.insert(sub).second) continue;
            AddPool(m_NormalRewardDatas, sub);
        }

        std::vector<int> normal;
        std::vector<int> rare;
        AddCandidates(normal, m_NormalRewardDatas, false);
        AddCandidates(rare, m_RareRewardDatas, true);
        // Without a rare target there is no element to follow: the pool's own normal heroes are offered.
        if (m_NormalRewardDatas.empty()) AddCandidates(normal, m_RareRewardDatas, false);
        SortPieces(normal);
        SortPieces(rare);

        // Callers pass false after taking a target out; otherwise the hero just removed could be
        // put straight back.
        if (autoChoose && pass == 0 && m_SelectRareCharacterIDList.empty() && !rare.empty() && !AllAtMax(rare)) {
            m_SelectRareCharacterIDList.push_back(rare.front());
            continue;  // once more, with the pools that the new target brings
        }

        bool warning = false;
        // A normal target must share its element with at least one rare target. With a rare target
        // of sub mode 2 and a normal one of 4, the normal one is dropped and replaced below.
        // Without rare targets it is kept.
        if (m_nSelectNormalCharacterID != 0 && !m_SelectRareCharacterIDList.empty()) {
            const DUNGEON_SUB_MODE normalSub = PieceDungeons::SubModeOfCharacter(m_nSelectNormalCharacterID);
            const bool shared = std::ranges::any_of(m_SelectRareCharacterIDList, [&](int id) {
                return PieceDungeons::SubModeOfCharacter(id) == normalSub;
            });
            if (!shared) m_nSelectNormalCharacterID = 0;
        }
        // This default does not depend on autoChoose, so removing a rare target can also bring a
        // new normal one.
        if (m_nSelectNormalCharacterID == 0 && !normal.empty() && !AllAtMax(normal)) {
            m_nSelectNormalCharacterID = normal.front();
            warning = !CPlayer::IsMaxPiece(normal.front());
        }

        // The data goes in before the selection, because the cells' selection test looks their ids
        // up in the current data.
        m_RareCharacterScrollView->SetData(rare);
        m_NormalCharacterScrollView->SetData(normal);
        if (warning) {
            PieceMessage("SYS_PIECE_REWARD_LIMIT_TOOLTIP_05");
            // A replaced normal target is stored at once, together with the current rare list, and
            // does not wait for confirm.
            CDungeonDataManager::SavePieceDungeonSweepSelectData(m_SelectRareCharacterIDList,
                                                                 m_nSelectNormalCharacterID);
        }
        m_NormalCharacterScrollView->SetSelectItem({m_nSelectNormalCharacterID});
        m_RareCharacterScrollView->SetSelectItem(m_SelectRareCharacterIDList);
        UpdatNormalPieceSelectCountText();
        UpdateRarePieceSelectCountText();
        UpdateUseEnterCountText();
        UpdateRareSlot();
        UpdateNormalSlot();
        return;
    }
}

std::vector<int> CUIPieceDungeonSweepSelectPopup::RareCandidates() const {
    // Returns a copy of the scroll view's data as UpdateCharList last set it, so a later rebuild
    // does not change a list already handed out.
    return *m_RareCharacterScrollView->CellData();
}

std::vector<int> CUIPieceDungeonSweepSelectPopup::NormalCandidates() const {
    return *m_NormalCharacterScrollView->CellData();
}

void CUIPieceDungeonSweepSelectPopup::OnClickTopTap(int index) {
    // Index 0 is the tab for all and needs no cleared dungeon. On refusal m_eNowDungeonSubMode
    // stays as it was, which is how SetTabBack knows the tab to return to.
    if (index != 0 && !IsClearedPieceDungeon(DUNGEON_SUB_MODE(index))) {
        PieceMessage("SYS_SWEEP_PIECE_DUNGEON_NOT_CLEAR");
        Run(SetTabBack());
        return;
    }
    m_eNowDungeonSubMode = DUNGEON_SUB_MODE(index);
    // Targets chosen on another tab stay chosen. Only when there is no rare target does the new
    // tab's first suitable hero become one.
    UpdateCharList(true);
}

Routine CUIPieceDungeonSweepSelectPopup::SetTabBack() {
    // The refused tab has just been tapped, so the toggle is put back a frame later, and without
    // notifying, so that OnClickTopTap does not run again.
    co_await NextFrame();
    m_ElementToggleGroup->SetIsOnWithoutNotify(int(m_eNowDungeonSubMode));
}

void CUIPieceDungeonSweepSelectPopup::OnClickRarePiece(int characterID) {
    auto& targets = m_SelectRareCharacterIDList;
    if (const auto found = std::ranges::find(targets, characterID); found != targets.end()) {
        targets.erase(found);
        // The lists are rebuilt because the rare targets decide which elements the normal heroes
        // come from.
        UpdateCharList(false);
    } else if (CPlayer::IsMaxPiece(characterID)) {
        return;
    } else if (int(targets.size()) >= RARE_SELECT_MAX_COUNT) {
        // The oldest target makes room: 11, 12 and a tap on 13 give 12, 13.
        targets.erase(targets.begin());
        targets.push_back(characterID);
        UpdateCharList(false);
    } else {
        targets.push_back(characterID);
        // The list already holds the new target, so no further rare hero is chosen here.
        UpdateCharList(true);
    }
    m_RareCharacterScrollView->SetSelectItem(targets);
}

void CUIPieceDungeonSweepSelectPopup::OnClickRareInfo(int index) {
    if (index < 0 || index >= int(m_SelectRareCharacterIDList.size())) return;
    // The index is the slot's position in the target list. Removing 0 from 11, 12 leaves 12, which
    // moves to the first slot while the second is hidden.
    m_SelectRareCharacterIDList.erase(m_SelectRareCharacterIDList.begin() + index);
    UpdateCharList(false);
}

void CUIPieceDungeonSweepSelectPopup::OnClickNormalPiece(int characterID) {
    if (CPlayer::IsMaxPiece(characterID)) return;
    m_nSelectNormalCharacterID = characterID;
    // A normal target does not affect the pools, so the lists stay and just the selection, counts
    // and slot are refreshed.
    m_NormalCharacterScrollView->SetSelectItem({characterID});
    UpdatNormalPieceSelectCountText();
    UpdateUseEnterCountText();
    UpdateNormalSlot();
}

void CUIPieceDungeonSweepSelectPopup::OnClickConfirm() {
    CDungeonDataManager::SavePieceDungeonSweepSelectData(m_SelectRareCharacterIDList, m_nSelectNormalCharacterID);
    if (const auto onClose = m_OnClose) onClose();
    Close();
}

void CUIPieceDungeonSweepSelectPopup::UpdatNormalPieceSelectCountText() {
    const std::string text =
        GetML("SYS_PIECE_REWARD_SETTING_STAR", m_nSelectNormalCharacterID != 0 ? 1 : 0, NORMAL_SELECT_MAX_COUNT);
    m_NormalPieceSelectCountText->SetText(text);
    m_NormalPieceSelectCountLeftText->SetText(text);
}

void CUIPieceDungeonSweepSelectPopup::UpdateRarePieceSelectCountText() {
    const std::string text =
        GetML("SYS_PIECE_REWARD_SETTING_STAR_3", int(m_SelectRareCharacterIDList.size()), RARE_SELECT_MAX_COUNT);
    m_RarePieceSelectCountText->SetText(text);
    m_RarePieceSelectCountLeftText->SetText(text);
}

void CUIPieceDungeonSweepSelectPopup::UpdateUseEnterCountText() {
    m_UseEnterCountText->SetText(
        GetML("SYS_PIECE_DUNGEON_ENTRANCE_COUNT", EntriesOfRun(m_SelectRareCharacterIDList.size())));
}

namespace {

Shared<CCharacterData> OwnedOrTemporary(int id) {
    // The slots need character data even for a hero the player does not own, so a temporary one is
    // made from the id.
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id)) return owned;
    return CCharacterInventory::CreateTempCharacterData(id);
}

}  // namespace

void CUIPieceDungeonSweepSelectPopup::UpdateRareSlot() {
    // The loop runs over the slots and not the targets, so slots left over after a removal are
    // hidden.
    for (size_t i = 0; i < m_SelectRareSlots.size(); ++i) {
        if (i >= m_SelectRareCharacterIDList.size()) {
            m_SelectRareSlots[i]->GetNode()->SetActive(false);
            continue;
        }
        // The slot's index is captured by value. It stays right because UpdateCharList refreshes
        // the slots after the target list changes.
        m_SelectRareSlots[i]->Show(OwnedOrTemporary(m_SelectRareCharacterIDList[i]),
                                   Guard([this, i] { OnClickRareInfo(int(i)); }));
    }
}

void CUIPieceDungeonSweepSelectPopup::UpdateNormalSlot() {
    if (m_nSelectNormalCharacterID == 0) return m_SelectNormalSlot->GetNode()->SetActive(false);
    m_SelectNormalSlot->Show(OwnedOrTemporary(m_nSelectNormalCharacterID), {});
}

// ---- The window ----

void CUIPieceDungeonSpotItem::SetData(DUNGEON_SUB_MODE subMode,
                                      std::function<void(Handle<CUIPieceDungeonSpotItem>)> onClick) {
    m_eSubMode = subMode;
    m_OnClickItem = std::move(onClick);
    m_DungeonTemplet = PieceDungeons::DungeonOf(subMode);
    const auto data = m_DungeonTemplet ? CDungeonDataManager::Instance().GetDungeonData(m_DungeonTemplet->ID) : nullptr;
    const int limit = m_DungeonTemplet ? m_DungeonTemplet->LimitCount : 0;
    // A dungeon without a record yet counts as not played today and without stars.
    const int today = data ? data->ClearCountDaily : 0;
    m_DungeonNameText->SetText(m_DungeonTemplet ? GetML(m_DungeonTemplet->NameIDSymbol) : "");
    // With a limit of 3 and one clear today this gives 2; at three or more clears it gives a red
    // 0. A limit of 0 is red from the start.
    const std::string left =
        today >= limit ? Format("<color=red>{0}</color>", 0) : std::to_string(std::max(0, limit - today));
    m_CountText->SetText(Format("({0}/{1})", left, limit));
    // Filling a spot clears its selection mark, so the window selects one only after all are
    // filled.
    m_SelectObject->SetActive(false);
    const int stars = data ? data->StarCount : 0;
    // The first stars are lit: a count of 2 shows indexes 0 and 1.
    for (size_t i = 0; i < m_ClearStars.size(); ++i) m_ClearStars[i]->SetActive(int(i) < stars);
}

void CUIPieceDungeonSpotItem::SetSelect(bool on) { m_SelectObject->SetActive(on); }

void CUIPieceDungeonSpotItem::OnClickThisItem() {
    if (const auto onClick = m_OnClickItem) onClick(this);
}

void CUIPieceDungeonMain::Open(DUNGEON_SUB_MODE subMode) {
    // Set before opening, as Init picks the spot from it.
    m_eSelectSubMode = subMode;
    OpenUI();
}

void CUIPieceDungeonMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE, TT_BG, TT_LIMIT_ENTER_ADD, TT_CREDIT};
}

void CUIPieceDungeonMain::OnOpen() { Init(); }

void CUIPieceDungeonMain::Init() {
    const int most = CDungeonDataManager::GetPieceDungeonMaxQuantity();
    const int left = CPlayer::GetRemainPieceDungeonPlayCount();
    if (const auto top = CUIManager::Instance().m_UITopMenu) {
        top->UpdateProperty(CUITopProperty::PLAYER_PROPERTY_UI::PPU_LIMIT_ENTER_ADD,
                            GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT"), left, most, false);
        top->SetTitle(m_eColorTopMenu, GetML("SYS_PIECE_DUNGEON"));
        top->Refresh();
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_CHAR_PIECE, 0);
        top->UpdateAdditionalEnteriesType(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE);
    }
    // Opened without an element, the window falls back to earth so that a spot can be selected.
    if (m_eSelectSubMode == DUNGEON_SUB_MODE::DSM_NONE) m_eSelectSubMode = DUNGEON_SUB_MODE::DSM_EARTH;

    m_SelectSpotItem = {};
    for (size_t i = 0; i < m_SpotItems.size() && i < 5; ++i) {
        // Spots are matched by position: index 0 is sub mode 1, and spots past the fifth are not
        // filled.
        const auto sub = DUNGEON_SUB_MODE(i + 1);
        m_SpotItems[i]->SetData(sub, Guard([this](Handle<CUIPieceDungeonSpotItem> spot) { OnClickSpot(spot); }));
        if (sub == m_eSelectSubMode) m_SelectSpotItem = m_SpotItems[i];
    }
    // Goes through the same path as a tap, so the panel and the all-at-maximum state are set up
    // too. If no spot matches the sub mode, nothing is selected.
    if (m_SelectSpotItem) OnClickSpot(m_SelectSpotItem);
}

void CUIPieceDungeonMain::OnClickSpot(Handle<CUIPieceDungeonSpotItem> spot) {
    if (!spot) return;
    // The old spot is unmarked before the new one is marked. In the other order, tapping the
    // selected spot again would leave it unmarked.
    if (m_SelectSpotItem) m_SelectSpotItem->SetSelect(false);
    m_SelectSpotItem = spot;
    m_eSelectSubMode = spot->SubMode();
    spot->SetSelect(true);

    const auto dungeon = spot->DungeonTemplet();
    m_bAllMaxPiece = dungeon && CPlayer::IsMaxPieceFromRewardID(dungeon->PieceBonusID);
    // When every reward hero is at maximum the saved targets are overwritten with none; the 0 in
    // the list is an empty slot that LiveRareTargets drops. The flag is true only with a dungeon,
    // so reading its id is valid here.
    if (m_bAllMaxPiece) CDungeonDataManager::SavePieceDungeonSelectData(dungeon->ID, {0}, 0);
    InitDungeonInfo();
    m_DungeonInfoItem->SetSelectTeamButton(!m_bAllMaxPiece);
}

void CUIPieceDungeonMain::InitDungeonInfo() {
    if (!m_SelectSpotItem || !m_SelectSpotItem->DungeonTemplet()) return;
    // Also runs when the target popup confirms, reopening the panel after the new targets are
    // saved. The team button is set after Open, as the panel is set up there.
    m_DungeonInfoItem->Open(m_SelectSpotItem->DungeonTemplet(), Guard([this] { OnClickEnter(); }), true);
    m_DungeonInfoItem->SetSelectTeamButton(!m_bAllMaxPiece);
}

void CUIPieceDungeonMain::OnClickSelectPiece() {
    if (!m_SelectSpotItem || !m_SelectSpotItem->DungeonTemplet()) return;
    if (m_bAllMaxPiece) return PieceMessage("SYS_PIECE_DUNGEON_CANT_SELECT_REWARD");
    const auto dungeon = m_SelectSpotItem->DungeonTemplet();
    CUIManager::Instance().GetUI<CUIPieceDungeonSelectPopup>()->Open(dungeon->ID, dungeon->PieceBonusID,
                                                                     Guard([this] { InitDungeonInfo(); }));
}

void CUIPieceDungeonMain::OnClickEnter() {
    if (!m_SelectSpotItem || !m_SelectSpotItem->DungeonTemplet()) return;
    // Entry continues in Enter, which is handed over as a callback for when the dungeon's scene is
    // ready.
    CUtils::EnsureDungeonScene(m_SelectSpotItem->DungeonTemplet()->ID, Guard([this] { Enter(); }));
}

void CUIPieceDungeonMain::Enter() {
    // Checked again because the callback may run later than the tap; the dungeon entered is that
    // of the spot selected at this moment.
    if (!m_SelectSpotItem || !m_SelectSpotItem->DungeonTemplet()) return;
    if (m_bAllMaxPiece) return PieceMessage("SYS_PIECE_DUNGEON_ENTER_WARNNING");
    const int id = m_SelectSpotItem->DungeonTemplet()->ID;
    auto& dungeons = CDungeonDataManager::Instance();
    Shared<CDungeonData> data = dungeons.GetDungeonData(id);
    if (!data) {
        // A dungeon with no record gets a blank one with no missions cleared and a count of 0,
        // which is then fetched like an existing one.
        dungeons.SetDungeonNextData(id, WSDungeonData{.DungeonID = id, .MissionClear = {0, 0, 0}, .ClearCount = 0});
        data = dungeons.GetDungeonData(id);
    }
    if (!data) return;
    // The record carries the sub mode to the team window, so it is set before that window opens
    // with it.
    data->SetSubMode(m_SelectSpotItem->SubMode());
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->Open(data);
}
