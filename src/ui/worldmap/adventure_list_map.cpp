/*
 * Shows one area's dungeons as a list of reused cells, keeps one of them selected, and leads from
 * its info panel into the dungeon. Open stores the area before OpenUI because OnOpen builds
 * everything from m_nAreaID. OnOpen chooses the row, a freshly unlocked dungeon first, and either
 * plays its unlock effect or lets input go. The list's m_SelectID holds the selection, and
 * m_InputLocked tells whether this window still holds the UI's input.
 */
#include "ui/worldmap/adventure_list_map.h"

#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/adventure/adventure_page.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/worldmap/world_map.h"

#include <algorithm>

namespace {

// A stored id of 0 means no unlock effect is waiting. adventure_map.cpp uses the same key, so
// whichever window plays the effect clears it for both.
constexpr std::string_view ListNewOpenedDungeonKey = "NewOpenedDungeonID";

// Table order is kept, since a position in this list is also the cell index used for scrolling and
// for the effect.
std::vector<int> ListDungeonIDs(int areaID) {
    std::vector<int> ids;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID))
        if (dungeon->ID != 100000000 && dungeon->ID != 1) ids.push_back(dungeon->ID);
    return ids;
}

void ShowPreviousDungeonLock(int dungeonID) {
    if (const auto before = StageTables::Instance().GetPrevDungeonTemplet(dungeonID))
        CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
}

}  // namespace

// ---- One lesson ----

void CUIAdventureScrollCell::UpdateContent(const int& dungeonID) {
    m_DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeonID);
    m_DungeonData = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    GetNode()->SetName("CUIAdventureScrollCell_" + std::to_string(dungeonID));
    // Cells are reused, so an effect left on by the row shown before is switched off first.
    CExtension::SetActive(m_OpenEffect, false);
    if (!m_DungeonTemplet) return;
    for (const auto& text : m_DungeonNameTexts) text->SetText(GetML(m_DungeonTemplet->NameIDSymbol));

    // The first row looks open even without a record, as no row comes before it.
    const bool open = m_DungeonData || DataIndex == 0;
    CExtension::SetActive(m_NormalObject, open);
    CExtension::SetActive(m_LockObject, !open);

    const bool scenario = m_DungeonTemplet->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    CExtension::SetActive(m_ScenarioObject, scenario);
    // One outline per mission and one lit star per star earned: three missions with StarCount 2
    // give three outlines, two of them lit. Scenario dungeons show neither, and simulations keep
    // their outlines unlit.
    const size_t missions = scenario ? 0 : m_DungeonTemplet->ClearMissionIDList.size();
    const bool simulation = CDungeonDataManager::IsBattleTutorialSimulation(m_DungeonTemplet);
    const int stars = m_DungeonData ? m_DungeonData->StarCount : 0;
    for (size_t i = 0; i < m_StarImages.size(); ++i) CExtension::SetActive(m_StarImages[i], i < missions);
    for (size_t i = 0; i < m_StarOnImages.size(); ++i)
        CExtension::SetActive(m_StarOnImages[i], !scenario && !simulation && m_DungeonData && int(i) < stars);
    UpdateSelection();
}

void CUIAdventureScrollCell::UpdateSelection() { CExtension::SetActive(m_SelectObject, IsSelected()); }

void CUIAdventureScrollCell::OnCellClick() {
    if (!m_DungeonData) return OnLockClick();
    if (const auto action = OnClickAction) action(DataIndex);
}

void CUIAdventureScrollCell::OnLockClick() {
    if (m_DungeonTemplet) ShowPreviousDungeonLock(m_DungeonTemplet->ID);
}

void CUIAdventureScrollCell::ShowOpenEffect(std::function<void()> onEnd) { Run(CoOpenEffect(std::move(onEnd))); }

// onEnd is taken by value so that it lives in the coroutine through the wait; a reference could
// dangle by then.
Routine CUIAdventureScrollCell::CoOpenEffect(std::function<void()> onEnd) {
    CExtension::SetActive(m_OpenEffect, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Dungeon_Unlock");
    co_await WaitRealSeconds(1.4f);
    CExtension::SetActive(m_OpenEffect, false);
    if (onEnd) onEnd();
}

void CUIAdventureScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (const auto lesson = cell.As<CUIAdventureScrollCell>()) {
        // Selection is compared by dungeon id, not by cell, so a reused cell answers for the row
        // it shows now. The range check covers an index that no longer fits the data.
        lesson->IsSelectFunc = Guard([this](int index) {
            return index >= 0 && index < int(CellData()->size()) && CellData()->at(index) == m_SelectID;
        });
    }
}

void CUIAdventureScrollView::ShowOpenEffect(int index, std::function<void()> onEnd) {
    if (const auto cell = FindCell(index).As<CUIAdventureScrollCell>()) return cell->ShowOpenEffect(std::move(onEnd));
    // A cell out of view has nothing to show; whatever waits for the effect goes on.
    if (onEnd) onEnd();
}

// ---- The window ----

void CUIAdventureListMap::Open(int areaID, std::function<void(int)> onClose) {
    m_OnClose = std::move(onClose);
    m_nAreaID = areaID;
    m_AreaTemplet = StageTables::Instance().GetAreaTemplet(areaID);
    const bool tutorial = m_AreaTemplet && m_AreaTemplet->AreaGroupType == AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL;
    auto& ui = CUIManager::Instance();
    if (Handle<CUIWorld> world; tutorial && ui.IsOpen(world))
        if (const auto button = world->GetNode()->GetComponentInChildren<CUISupportSurveyBtn>(true)) button->Close();
    // A popup left active would take the next back press in OnTopSubMenuBackStep.
    m_AreaStarRewardPopup->GetNode()->SetActive(false);
    // The lessons have no hot time of their own to show.
    if (const auto top = ui.m_UITopMenu; tutorial && top) CExtension::SetActive(top->m_DungeonModeHotTimeObject, false);
    OpenUI();
}

TextHash CUIAdventureListMap::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_AREA_NAME_999"); }

void CUIAdventureListMap::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIAdventureListMap::OnOpen() {
    m_AreaTemplet = StageTables::Instance().GetAreaTemplet(m_nAreaID);
    const std::vector<int> ids = ListDungeonIDs(m_nAreaID);
    auto& dungeons = CDungeonDataManager::Instance();

    int target = 0;
    int targetIndex = 0;
    // A fresh id wins if this area lists it; otherwise the last dungeon with a record is taken.
    // With ids 11 to 14 and records for 11 to 13, the target is 13 at index 2, but a stored 14
    // makes it 14 at index 3.
    int fresh = Preferences().GetInt(ListNewOpenedDungeonKey);
    if (const auto found = std::ranges::find(ids, fresh); fresh != 0 && found != ids.end()) {
        target = fresh;
        targetIndex = int(found - ids.begin());
    } else {
        // Just the local copy is zeroed, so an unlock in another area stays stored.
        fresh = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (!dungeons.GetDungeonData(ids[i])) continue;
            target = ids[i];
            targetIndex = int(i);
        }
    }
    // Without a record the first row is chosen, and targetIndex is already 0.
    if (target == 0 && !ids.empty()) target = ids.front();

    UpdateAreaStarRewardRedDot();
    // Set before SetData, because cells ask for the selection while they are filled.
    m_DungeonScrollView->m_SelectID = target;
    m_DungeonScrollView->SetData(ids, false, true);
    m_DungeonScrollView->OnClickAction = Guard([this](const int& dungeonID) { OnClickDungeonItem(dungeonID); });
    m_DungeonScrollView->GotoCell(targetIndex, JumpOffset::Center);
    if (fresh != 0) {
        // Cleared before the effect starts, so leaving during its wait does not bring it back next
        // time.
        Preferences().SetInt(ListNewOpenedDungeonKey, 0);
        Run(CoOpenEffect(targetIndex));
    } else {
        // No lesson waits for its unlock, so nothing may still hold the windows.
        CUIManager::Instance().Interactable(true);
    }
    if (target != 0) OpenInfo(target);
}

Routine CUIAdventureListMap::CoOpenEffect(int index) {
    // The player may leave during the wait; the lock is taken only as the effect begins.
    co_await WaitRealSeconds(1);
    // The flag goes with the lock, so that OnClose can release it if the effect never reaches its
    // end.
    m_InputLocked = true;
    CUIManager::Instance().Interactable(false);
    m_DungeonScrollView->ShowOpenEffect(index, Guard([this] { UnlockInput(); }));
}

// Runs at the effect's end and on closing; the flag makes the second call do nothing, so it cannot
// free a lock taken elsewhere.
void CUIAdventureListMap::UnlockInput() {
    if (!std::exchange(m_InputLocked, false)) return;
    CUIManager::Instance().Interactable(true);
}

void CUIAdventureListMap::OpenInfo(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    // Entering goes through two checks in turn, each given the next step as its callback. The
    // dungeon row is looked up again by id at the end.
    m_DungeonInfoItem->Open(dungeon, Guard([this, dungeonID] {
                                CUtils::EnsureDungeonScene(
                                    dungeonID, Guard([this, dungeonID] {
                                        CUtils::EnsureDungeonTestBundles(
                                            dungeonID, Guard([this, dungeonID] {
                                                OnClickEnter(StageTables::Instance().GetDungeonTemplet(dungeonID));
                                            }));
                                    }));
                            }),
                            true);
}

void CUIAdventureListMap::OnClickDungeonItem(int dungeonID) {
    // The id changes first, because the cells compare themselves with it when UpdateCellsSelection
    // runs.
    m_DungeonScrollView->m_SelectID = dungeonID;
    OpenInfo(dungeonID);
    m_DungeonScrollView->UpdateCellsSelection();
}

void CUIAdventureListMap::OnClickEnter(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        // The supporter leaves the deck of the dungeon team, so that team is chosen first.
        CUIScenarioDungeonStartPopup::SetCurrentScenarioDungeon(*dungeon);
        if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck()) deck->RemoveSupporter();
        return CUIScenarioDungeonStartPopup::StartScenarioDungeon(dungeon, false);
    }
    CloseUI();
    auto& dungeons = CDungeonDataManager::Instance();
    // A lesson that was never opened is entered all the same, on a record of no clears.
    if (!dungeons.GetDungeonData(dungeon->ID))
        dungeons.SetDungeonData(WSDungeonData{.DungeonID = dungeon->ID, .MissionClear = {0, 0, 0}});
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>())
        team->Open(dungeons.GetDungeonData(dungeon->ID));
}

void CUIAdventureListMap::OnClickAreaStarReward() {
    m_AreaStarRewardPopup->Open(m_nAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { UpdateAreaStarRewardRedDot(); }));
}

void CUIAdventureListMap::UpdateAreaStarRewardRedDot() {
    // A step is ready once the area's stars reach it and it has not been taken; a step that asks for no star is none.
    m_AreaStarRewardRedDot->SetActive(CDungeonDataManager::Instance().IsAreaRedDot(m_nAreaID));
}

bool CUIAdventureListMap::OnTopSubMenuBackStep() {
    // One press undoes one layer: the info panel first, then the reward popup, then the window
    // itself.
    if (m_DungeonInfoItem->OnTopSubMenuBackStep()) return true;
    if (m_AreaStarRewardPopup->GetNode()->IsActive()) {
        m_AreaStarRewardPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIAdventureListMap::OnClose() {
    UnlockInput();
    // The caller is given 0, not the area id, once input is free again.
    if (const auto onClose = m_OnClose) onClose(0);
}
