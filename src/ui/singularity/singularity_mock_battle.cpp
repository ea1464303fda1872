/*
 * Builds a practice battle from table rows. SingularityRules gathers the bosses and buff groups,
 * the window filters the bosses by element and feeds them to a reusing list, and clicks come back
 * up from cell to list to window through callbacks. Cells hold no selection of their own: they ask
 * their list by index, so the list must be told of a change before its marks are redrawn. The buff
 * popup writes its pick into the player's singularity state, where it stays until the window
 * closes without a confirmed battle. Confirming passes the dungeon's progress to the team window.
 */
#include "ui/singularity/singularity_mock_battle.h"

#include "assets/bundle_names.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>
#include <map>

// --- Rules

std::vector<MockBattleEntry> SingularityRules::MockBattleBosses() {
    std::map<int, Row<CSingularityDungeonGroupTemplet>> firstOfGroup;
    for (const auto row : ChallengeTables::Instance().m_dicSingularityDungeonGroupTemplet.All()) {
        // The lookup makes an empty row for a group met for the first time, which the null test
        // then fills. Table order does not matter: rows 12, 10 and 11 of one group leave row 10.
        auto& first = firstOfGroup[row->SingularBossGroupID];
        if (!first || row->ID < first->ID) first = row;
    }
    std::vector<MockBattleEntry> bosses;
    for (const auto& [bossGroup, row] : firstOfGroup) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(row->DungeonID);
        // The dungeon, its boss and the boss's character must all be found, or the group is
        // dropped. The list cells and the window read these parts of an entry without testing them
        // again.
        if (!dungeon) continue;
        const auto boss = ClearDeckHistory::FindBoss(dungeon);
        const auto character = boss ? CharacterTables::Instance().GetCharacterTemplet(boss->MonsterId) : nullptr;
        if (!character) continue;
        bosses.push_back(MakeShared<CSingularityMockBattleData>(CSingularityMockBattleData{
            .DungeonGroupTemplet = row, .DungeonTemplet = dungeon, .BossData = boss, .BossTemplet = character}));
    }
    return bosses;  // the map keeps them by boss group
}

std::vector<Row<CSingularityBossRankBuffTemplet>> SingularityRules::ExtraBuffGroups() {
    std::vector<Row<CSingularityBossRankBuffTemplet>> groups;
    std::set<int> seen;
    // The insert succeeds just for a group not met before: group ids 5, 5, 7, 5 give the first and
    // the third row.
    for (const auto row : ChallengeTables::Instance().m_dicSingularityBossRankBuffTemplet.All())
        if (seen.insert(row->GroupID).second) groups.push_back(row);
    return groups;
}

// --- The boss list

void CUISingularityMockBattleScrollCell::Initialize() {
    CUIReuseCell<MockBattleEntry>::Initialize();
    // When no image is bound, the first one found under the element objects serves as the icon.
    for (const Handle<Node>& element : m_ElementObjects) {
        if (!element) continue;
        if (!m_ElementImage) m_ElementImage = element->GetComponentInChildren<Image>();
    }
    // Leaves on just the objects that are the icon's node or hold it, and hides the rest. Without
    // an icon all of them go dark.
    for (const Handle<Node>& element : m_ElementObjects)
        if (element)
            element->SetActive(m_ElementImage &&
                               (element == m_ElementImage->GetNode() || m_ElementImage->GetNode()->IsChildOf(element)));
}

void CUISingularityMockBattleScrollCell::UpdateContent(const MockBattleEntry& entry) {
    m_Data = entry;
    // An empty entry takes off the selection mark and leaves the texts and pictures as they were.
    if (!entry) return UpdateSelection();
    if (m_BannerImage && !entry->DungeonGroupTemplet->BossBanner.empty())
        CExtension::SetTexture(m_BannerImage, BundleNames::Tex_MonadGate, entry->DungeonGroupTemplet->BossBanner);
    m_BossNameText->SetText(GetML(entry->BossTemplet->NameIDSymbol));
    if (m_ElementImage) m_ElementImage->SetSprite(CUICommonSprites::GetIcon(entry->BossTemplet->Element));
    // The current picture goes in and the returned one replaces it, so that Release has the right
    // handle to give back.
    if (m_BossPictureRoot)
        m_BossPicture =
            CUIFaceIcon::GetFaceIcon(m_BossPicture, entry->BossTemplet, FACE_TYPE::LONGTHUMBNAIL, m_BossPictureRoot);
    UpdateSelection();
}

void CUISingularityMockBattleScrollCell::Release() {
    // Emptied before UpdateSelection, which then hides the mark whatever the list answers for this
    // index.
    m_Data = nullptr;
    CUIFaceIcon::Return(m_BossPicture);
    UpdateSelection();
}

void CUISingularityMockBattleScrollCell::UpdateSelection() { m_SelectObject->SetActive(m_Data && IsSelected()); }

void CUISingularityMockBattleScrollCell::OnClickExBuffButton() {
    if (m_Data && OnClickExBuffAction) OnClickExBuffAction(m_Data);
}

void CUISingularityMockBattleScrollCell::OnClickBossInfoButton() {
    if (!m_Data || !m_Data->BossData) return;
    // The level has to fit into eight bits: 300 is held at 255, where the bare cast would turn it
    // into 44.
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(
        m_Data->BossData->MonsterId, uint8_t(std::clamp(m_Data->BossData->MonsterLevel, 0, 255)), 0, {},
        m_Data->DungeonTemplet);
}

void CUISingularityMockBattleScrollView::InitializeCell(Handle<CUIReuseCell<MockBattleEntry>> cell) {
    CUIReuseScrollView<MockBattleEntry>::InitializeCell(cell);
    if (const auto boss = cell.As<CUISingularityMockBattleScrollCell>()) {
        boss->IsSelectFunc = Guard([this](int index) { return IsSelectedBoss(index); });
        // The list's action is looked up at the moment of the click, not when the cell is set up,
        // so the window can set or clear it at any time without touching the cells.
        boss->OnClickExBuffAction = Guard([this](const MockBattleEntry& entry) {
            if (const auto action = OnClickExBuffAction) action(entry);
        });
    }
}

bool CUISingularityMockBattleScrollView::IsSelectedBoss(int index) const {
    const auto entries = CellData();
    if (index < 0 || !entries || index >= int(entries->size())) return false;
    // With no boss selected nothing matches, not even an empty entry.
    return m_SelectedBoss && (*entries)[size_t(index)] == m_SelectedBoss;
}

void CUISingularityMockBattleScrollView::SetSelectedBoss(MockBattleEntry boss) {
    // Stored first, because the refreshed cells ask back through IsSelectedBoss.
    m_SelectedBoss = std::move(boss);
    UpdateCellsSelection();
}

void CUISingularityMockBattleScrollView::Release() {
    CUIReuseScrollView<MockBattleEntry>::Release();
    m_SelectedBoss = nullptr;
}

// --- The extra buffs

void CUISingularityEXBuffScrollCell::UpdateContent(const Row<CSingularityBossRankBuffTemplet>& row) {
    m_Data = row;
    m_DescText->SetText(row ? GetML(row->OptionDesc) : std::string());
    UpdateSelection();
}

void CUISingularityEXBuffScrollCell::Release() {
    m_Data = nullptr;
    UpdateSelection();
}

void CUISingularityEXBuffScrollCell::UpdateSelection() { m_CheckObject->SetActive(m_Data && IsSelected()); }

void CUISingularityEXBuffScrollView::InitializeCell(Handle<CUIReuseCell<Row<CSingularityBossRankBuffTemplet>>> cell) {
    CUIReuseScrollView<Row<CSingularityBossRankBuffTemplet>>::InitializeCell(cell);
    if (const auto buff = cell.As<CUISingularityEXBuffScrollCell>())
        buff->IsSelectFunc = Guard([this](int index) { return IsSelectedBuff(index); });
}

bool CUISingularityEXBuffScrollView::IsSelectedBuff(int index) const {
    const auto entries = CellData();
    if (index < 0 || !entries || index >= int(entries->size())) return false;
    const auto& row = (*entries)[size_t(index)];
    // Compared by group id and not by row, so the number alone is enough to mark a buff.
    return row && row->GroupID == m_nSelectedGroupID;
}

void CUISingularityEXBuffScrollView::SetSelectedBuff(int groupID) {
    m_nSelectedGroupID = groupID;
    UpdateCellsSelection();
}

// Rebuilds the choices and looks for the wanted group among them. An id that no group has falls
// back to the first: with groups 5 and 7, asking for 0 selects 5. The selection stays null just
// when there are no groups at all.
void CUISingularitySelectEXBuff::BuildBuffList(int groupID) {
    m_BuffList.clear();
    m_GroupIDSet.clear();
    m_SelectedBuff = nullptr;
    for (const auto row : SingularityRules::ExtraBuffGroups()) {
        m_GroupIDSet.insert(row->GroupID);
        m_BuffList.push_back(row);
        if (row->GroupID == groupID) m_SelectedBuff = row;
    }
    if (!m_SelectedBuff && !m_BuffList.empty()) m_SelectedBuff = m_BuffList.front();
}

void CUISingularitySelectEXBuff::Open(int groupID) {
    BuildBuffList(groupID);
    GetNode()->SetActive(true);
    m_BuffScrollView->OnClickAction =
        Guard([this](const Row<CSingularityBossRankBuffTemplet>& row) { OnClickBuff(row); });
    // Written before SetData, so that cells filled from the new list already find the right group
    // when they ask for their mark.
    m_BuffScrollView->m_nSelectedGroupID = m_SelectedBuff ? m_SelectedBuff->GroupID : 0;
    m_BuffScrollView->SetData(m_BuffList);
    if (m_SelectedBuff) {
        // The search cannot miss, since BuildBuffList took the selected row from this same list.
        const auto at = std::ranges::find(m_BuffList, m_SelectedBuff);
        m_BuffScrollView->GotoCell(int(at - m_BuffList.begin()), JumpOffset::Center);
    }
    m_ConfirmButton->SetInteractable(bool(m_SelectedBuff));
}

void CUISingularitySelectEXBuff::OnClickBuff(const Row<CSingularityBossRankBuffTemplet>& row) {
    m_SelectedBuff = row;
    m_BuffScrollView->SetSelectedBuff(row ? row->GroupID : 0);
    m_ConfirmButton->SetInteractable(bool(m_SelectedBuff));
}

void CUISingularitySelectEXBuff::OnClickConfirm() {
    if (!m_SelectedBuff) return;
    // Read before Close, which empties the selection. This is the one place where the popup
    // changes the player's pick; closing it any other way leaves the earlier one.
    CPlayer::Singularity().m_nMockBattleEXBuffGroupID = m_SelectedBuff->GroupID;
    Close();
}

// The window also calls this on opening and on release, so it has to work for a popup that was not
// shown.
void CUISingularitySelectEXBuff::Close() {
    m_BuffScrollView->OnClickAction = nullptr;
    m_BuffScrollView->Clear();
    m_BuffScrollView->Release();
    m_BuffList.clear();
    m_GroupIDSet.clear();
    m_SelectedBuff = nullptr;
    GetNode()->SetActive(false);
}

// --- The window

void CUISingularityMockBattle::Open(MENU_STATE returnMenu) {
    m_eReturnMenu = returnMenu;
    OpenUI();
}

TextHash CUISingularityMockBattle::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_SINGULARITY_MOCK_BATTLE");
}

void CUISingularityMockBattle::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_BG};
}

void CUISingularityMockBattle::OnOpen() {
    if (m_SelectEXBuffPopup) m_SelectEXBuffPopup->Close();
    BuildBossList();
    // Dropped before filtering, so that an opening starts at the first boss and not at the one
    // left from last time.
    m_SelectedBoss = nullptr;
    // Each opening starts with the pick due to be cleared; OnClickConfirm alone calls that off.
    m_bResetEXBuff = true;
    m_BossScrollView->OnClickAction = Guard([this](const MockBattleEntry& entry) { OnClickBoss(entry); });
    m_BossScrollView->OnClickExBuffAction = Guard([this](const MockBattleEntry& entry) { OnClickExBuff(entry); });
    // A new token takes the last opening's handler off, so that a tab is heard once.
    m_ElementToggleGroup->InitToggleGroup();
    m_ElementTabClick =
        m_ElementToggleGroup->OnTabClick.Subscribe(Guard([this](int index) { OnClickElementTab(index); }));
    // Moved without notice, as the call below fills the list itself.
    m_ElementToggleGroup->SetIsOnWithoutNotify(ALL_ELEMENT_TAB_INDEX);
    FilterBossList(-1);
}

void CUISingularityMockBattle::BuildBossList() { m_BossList = SingularityRules::MockBattleBosses(); }

// Takes an element's number, or -1 for all. The shown list is rebuilt from the full one, so moving
// between tabs reads no tables.
void CUISingularityMockBattle::FilterBossList(int element) {
    m_FilteredBossList.clear();
    bool selectedShown = false;
    for (const MockBattleEntry& entry : m_BossList) {
        if (element != -1 && int(entry->BossTemplet->Element) != element) continue;
        m_FilteredBossList.push_back(entry);
        selectedShown = selectedShown || entry == m_SelectedBoss;
    }
    // An element tab keeps the selected boss if it is still listed. The tab of all elements goes
    // back to the first boss, and an empty list leaves none selected.
    if (element == -1 || !selectedShown)
        m_SelectedBoss = m_FilteredBossList.empty() ? nullptr : m_FilteredBossList.front();
    m_BossScrollView->SetData(m_FilteredBossList);
    ShowSelection();
}

void CUISingularityMockBattle::ShowSelection() {
    m_BossScrollView->SetSelectedBoss(m_SelectedBoss);
    m_ConfirmButton->SetInteractable(bool(m_SelectedBoss));
}

void CUISingularityMockBattle::OnClickElementTab(int index) {
    if (index < ALL_ELEMENT_TAB_INDEX || index > FIRST_ELEMENT_TAB_INDEX + 4) return;
    // Tabs run from 0 to 5 and elements from 0 to 4, so the tab of all elements gives -1, tab 1
    // gives element 0 and tab 5 gives element 4.
    FilterBossList(index - 1);
}

void CUISingularityMockBattle::OnClickBoss(const MockBattleEntry& entry) {
    m_SelectedBoss = entry;
    ShowSelection();
}

void CUISingularityMockBattle::OnClickExBuff(const MockBattleEntry& entry) {
    if (!entry || !m_SelectEXBuffPopup) return;
    CSingularity& singularity = CPlayer::Singularity();
    const int bossGroup = entry->DungeonGroupTemplet->SingularBossGroupID;
    // A pick belongs to one boss group. If buff group 7 was picked for boss group 1, pressing the
    // button on boss group 2 sets the pick to 0, while pressing it again on group 1 keeps 7.
    if (bossGroup != m_nEXBuffBossGroupID) {
        m_nEXBuffBossGroupID = bossGroup;
        singularity.m_nMockBattleEXBuffGroupID = 0;
    }
    // The boss is selected as well, so that confirming starts the battle whose buffs were just
    // looked at.
    OnClickBoss(entry);
    // A pick of 0 means none was made, and the popup then starts from the group that the boss's
    // own row names.
    const int preselect = singularity.m_nMockBattleEXBuffGroupID >= 1 ? singularity.m_nMockBattleEXBuffGroupID
                                                                      : entry->DungeonGroupTemplet->BossRankBuffGroupID;
    m_SelectEXBuffPopup->Open(preselect);
}

void CUISingularityMockBattle::OnClickConfirm() {
    if (!m_SelectedBoss) return;
    const int dungeonID = m_SelectedBoss->DungeonTemplet->ID;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    auto progress = dungeons.GetDungeonData(dungeonID);
    // A dungeon without progress gets a blank record with no mission cleared, because the team
    // window is opened with a progress record. If there is still none after that, this window
    // stays open.
    if (!progress) {
        dungeons.SetDungeonNextData(dungeonID, WSDungeonData{.DungeonID = dungeonID, .MissionClear = {0, 0, 0}});
        progress = dungeons.GetDungeonData(dungeonID);
    }
    if (!progress) return;
    CPlayer::Singularity().m_eMockBattleReturnMenu = m_eReturnMenu;
    // Lowered before Close, because OnClose would otherwise set the picked buff group to 0 ahead
    // of the battle.
    m_bResetEXBuff = false;
    Close();
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->OpenSingularity(progress, true);
}

// The window that opened this one comes back, as it does for the back key: a bare close would leave the player
// before the top bar alone.
void CUISingularityMockBattle::OnClickCancel() {
    CUIManager& ui = CUIManager::Instance();
    const std::vector<std::string>& steps = ui.OpenedWindowSteps();
    // Going back needs a window beneath this one and this one on top. The second test closes the
    // window when no back step was made, or when the step left it open.
    if (steps.size() >= 2 && steps.back() == Name()) ui.BackUsedWindow();
    if (IsOpen) Close();
}

void CUISingularityMockBattle::OnClose() {
    if (m_bResetEXBuff) CPlayer::Singularity().m_nMockBattleEXBuffGroupID = 0;
}

bool CUISingularityMockBattle::OnTopSubMenuBackStep() {
    // The back key closes the buff popup first and leaves the window open; the next press reaches
    // the window.
    if (m_SelectEXBuffPopup && m_SelectEXBuffPopup->IsShown()) {
        m_SelectEXBuffPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUISingularityMockBattle::Release() {
    if (m_SelectEXBuffPopup) m_SelectEXBuffPopup->Close();
    // The subscription and the callbacks go before the lists are emptied, so no click can reach
    // the window through them any more.
    m_ElementTabClick.Reset();
    m_BossScrollView->OnClickAction = nullptr;
    m_BossScrollView->OnClickExBuffAction = nullptr;
    m_BossScrollView->Clear();
    m_BossScrollView->Release();
    m_BossList.clear();
    m_FilteredBossList.clear();
    m_SelectedBoss = nullptr;
}
