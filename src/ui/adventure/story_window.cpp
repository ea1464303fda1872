/*
 * Runs the story screen from one shared selection: area group, difficulty, season, area and stage.
 * ResolveSelection fills it on opening, and the season, difficulty, area and stage handlers change
 * it afterwards. The refresh methods read these fields separately and do not check them against
 * each other, so a handler sets what it changes first and redraws after. RefreshStageList rebuilds
 * the nodes and then brings the stage panel, background, star rewards and top menu up to date.
 * From the panel, Entrance leads on to a scene download, a scenario or the team window.
 */
#include "ui/adventure/story_window.h"

#include "data/dungeons/stage_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/adventure_page.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/story_area_select.h"
#include "ui/adventure/story_stage_info.h"
#include "ui/controls/toggle.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/open_area_popup.h"
#include "ui/shop/support_survey.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

// A locked origin story is refused before any field is written, so a window that is already open
// keeps its story and stage.
void CUIStory::Open(STORY_TYPE storyType, int dungeonID) {
    if (storyType == STORY_TYPE::ORIGIN && !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY)) {
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ORIGIN_STORY);
        return;
    }
    m_StoryType = storyType;
    m_OpenDungeonID = dungeonID;
    // An open window runs OnOpen again by hand, which resolves the selection anew and redraws it
    // without closing first.
    if (IsOpen)
        OnOpen();
    else
        OpenUI();
}

TextHash CUIStory::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_STORY_MAIN"); }

void CUIStory::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

void CUIStory::OnAwake() {
    if (m_AdventureBg) m_AdventureBgBaseScale = m_AdventureBg->GetNode()->LocalScale();
    if (m_BGRawImage) m_BGRawImageBaseScale = m_BGRawImage->GetNode()->LocalScale();
    if (m_StageScrollView) m_StageScrollRect = m_StageScrollView->GetNode()->GetComponent<ScrollRect>();
    if (m_StageScrollView)
        m_StageScrollView->OnClickAction =
            Guard([this](const Shared<CUIStoryStageNodeData>& node) { OnClickStage(node); });
    // The area passed by the button is ignored, because this button shows the current area and a
    // click on it opens the area list.
    if (m_SelectedAreaButton)
        m_SelectedAreaButton->OnClickStoryAreaAction =
            Guard([this](const CUIStoryAreaData&) { OnClickSelectedAreaButton(); });
    // The season callback gets a season ID, not a tab position, since RefreshSeasonTabs stores
    // season IDs in m_nIndex. The difficulty callback gets 0 for normal or 1 for hard.
    if (m_SeasonToggleGroup)
        m_SeasonToggleGroup->InitToggleGroup(Guard([this](int season) { OnClickSeasonTab(season); }));
    if (m_DifficultyToggleGroup)
        m_DifficultyToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickDifficulty(index); }));
}

// Relies on GroupsOf putting the normal group first and the hard one second: the main story with
// HARD gives AGT_NEW_HARD.
AREA_GROUP_TYPE CUIStory::GroupOf(STORY_DIFFICULTY difficulty) const {
    const auto groups = GroupsOf(m_StoryType);
    return difficulty == STORY_DIFFICULTY::HARD ? groups[1] : groups[0];
}

// Asks whether the tables hold such an area, not whether the player has opened it;
// EnableChangeAreaGroup answers the second question.
bool CUIStory::GroupHasAreaInSeason(AREA_GROUP_TYPE group, int seasonID) const {
    const auto& areas = StageTables::Instance().GetAllAreaTemplet();
    return std::ranges::any_of(
        areas, [&](const auto& area) { return area && area->AreaGroupType == group && area->SeasonID == seasonID; });
}

bool CUIStory::EnableChangeAreaGroup(AREA_GROUP_TYPE group, int seasonID, bool showMessage) {
    std::string message;
    if (CDungeonDataManager::Instance().IsOpenAreaAndMsgFromSeason(group, seasonID, message)) return true;
    const int64_t frame = Time::FrameCount();
    if (showMessage && frame != m_LastLockMessageFrame && !message.empty())
        CUIManager::Instance().SimpleMessage(message, 2);
    // The frame is stored on silent failures too, so a silent check that fails first holds back a
    // message later in the same frame. The click handlers therefore have to ask with showMessage
    // before they refresh any tabs.
    m_LastLockMessageFrame = frame;
    return false;
}

void CUIStory::RefreshSeasonTabs() {
    m_SeasonIDList.clear();
    std::vector<Row<CAreaTemplet>> areas;
    for (const auto& row : StageTables::Instance().GetAllAreaTemplet()) areas.push_back(row);
    // Sorting by season first makes the list below ascending without repeats: areas of seasons 2,
    // 1, 2 give the list 1, 2.
    std::ranges::stable_sort(areas, {}, [](const auto& area) { return area->SeasonID; });
    for (const auto& area : areas)
        if (std::ranges::find(m_CurrentAreaGroupTypes, area->AreaGroupType) != m_CurrentAreaGroupTypes.end() &&
            std::ranges::find(m_SeasonIDList, area->SeasonID) == m_SeasonIDList.end())
            m_SeasonIDList.push_back(area->SeasonID);

    // With a single season there is nothing to choose, so the whole tab row is hidden.
    const bool several = m_SeasonIDList.size() > 1;
    if (m_SeasonObject) m_SeasonObject->SetActive(several);
    if (!m_SeasonToggleGroup) return;
    m_SeasonToggleGroup->GetNode()->SetActive(several);
    int i = 0;
    // Inactive children are asked for as well, so a toggle hidden by an earlier, shorter list can
    // come back. With two seasons and four toggles, the first two are shown and the others hidden.
    for (const Handle<CUIToggle>& toggle : m_SeasonToggleGroup->GetComponentsInChildren<CUIToggle>(true)) {
        const bool used = i < int(m_SeasonIDList.size());
        toggle->GetNode()->SetActive(used);
        if (used) {
            const int season = m_SeasonIDList[i];
            // From here on the toggle is known by its season ID; RefreshSeasonTabItems and the
            // selection at the end of this method depend on it.
            toggle->m_nIndex = season;
            if (const auto item = toggle->GetComponent<CUIStorySeasonTabItem>())
                item->SetData(season, m_CurrentDifficulty, false, false);
        }
        ++i;
    }
    RefreshSeasonTabItems();
    // Set without notifying, so that marking the current tab does not count as a click and run
    // OnClickSeasonTab.
    m_SeasonToggleGroup->SetIsOnWithoutNotify(m_CurrentSeasonID);
}

void CUIStory::RefreshSeasonTabItems() {
    if (!m_SeasonToggleGroup) return;
    const auto& dungeons = CDungeonDataManager::Instance();
    for (const Handle<CUIToggle>& toggle : m_SeasonToggleGroup->Toggles()) {
        const auto item = toggle->GetComponent<CUIStorySeasonTabItem>();
        if (!item) continue;
        const int season = toggle->m_nIndex;
        item->SetDifficulty(m_CurrentDifficulty);
        // A season with no area in the current group is shown locked and without a red dot, and
        // its opening condition is not even asked. The check is silent, because a redraw must not
        // raise messages.
        const bool hasArea = GroupHasAreaInSeason(m_CurrentAreaGroupType, season);
        item->SetLock(!hasArea || !EnableChangeAreaGroup(m_CurrentAreaGroupType, season, false));
        item->SetRedDot(hasArea && dungeons.IsAreaGroupRedDot(m_CurrentAreaGroupType, season));
    }
}

void CUIStory::RefreshDifficultyTabs() {
    if (m_DifficultyRoot) m_DifficultyRoot->SetActive(m_CurrentAreaGroupTypes.size() > 1);
    if (m_DifficultyToggleGroup) {
        for (const Handle<CUIToggle>& toggle : m_DifficultyToggleGroup->GetComponentsInChildren<CUIToggle>(true)) {
            const int index = toggle->m_nIndex;
            // STORY_DIFFICULTY is used here with the values 0 and 1 alone, so toggles with a
            // higher index have no group and are hidden.
            if (index > 1) {
                toggle->GetNode()->SetActive(false);
                continue;
            }
            // A difficulty whose areas exist but are still closed keeps its toggle; the lock
            // object below marks that case.
            const bool usable = GroupHasAreaInSeason(GroupOf(STORY_DIFFICULTY(index)), m_CurrentSeasonID);
            toggle->GetNode()->SetActive(usable);
            toggle->SetInteractable(usable);
        }
        m_DifficultyToggleGroup->SetIsOnWithoutNotify(int(m_CurrentDifficulty));
    }
    RefreshSeasonTabItems();

    // Three cases follow: no hard area in this season shows neither object, a closed one shows the
    // lock, and an open one shows the text.
    const AREA_GROUP_TYPE hard = GroupOf(STORY_DIFFICULTY::HARD);
    const bool hardHere = GroupHasAreaInSeason(hard, m_CurrentSeasonID);
    const bool hardOpen = hardHere && EnableChangeAreaGroup(hard, m_CurrentSeasonID, false);
    if (m_HardLockObject) m_HardLockObject->SetActive(hardHere && !hardOpen);
    if (m_HardTextObject) m_HardTextObject->SetActive(hardOpen);
    UpdateDimAlpha();
}

void CUIStory::UpdateDimAlpha() {
    if (m_DimImage) m_DimImage->SetAlpha(m_CurrentDifficulty == STORY_DIFFICULTY::HARD ? 0.1f : 0.2f);
}

void CUIStory::OnClickSeasonTab(int seasonID) {
    if (seasonID == m_CurrentSeasonID) return;
    // The toggle has already moved to the clicked tab, so a refusal has to put the mark back on
    // the season that is still current.
    if (!EnableChangeAreaGroup(m_CurrentAreaGroupType, seasonID, true)) {
        if (m_SeasonToggleGroup) m_SeasonToggleGroup->SetIsOnWithoutNotify(m_CurrentSeasonID);
        return RefreshSeasonTabItems();
    }
    m_CurrentSeasonID = seasonID;
    // Picks the lowest area ID whatever the table order: rows 205, 201, 203 give 201.
    Row<CAreaTemplet> first;
    for (const auto& area : StageTables::Instance().GetAllAreaTemplet())
        if (area->AreaGroupType == m_CurrentAreaGroupType && area->SeasonID == seasonID &&
            (!first || area->ID < first->ID))
            first = area;
    if (first) {
        m_CurrentAreaID = first->ID;
        m_CurrentDungeonID = CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(first->ID);
    }
    // Which difficulties exist depends on the season, so their tabs are redrawn after it changes;
    // this also redraws the season tab items.
    RefreshDifficultyTabs();
    RefreshSelectedAreaButton();
    RefreshStageList(true);
}

void CUIStory::OnClickDifficulty(int index) {
    if (index > 1) return;
    const auto difficulty = STORY_DIFFICULTY(index);
    const AREA_GROUP_TYPE group = GroupOf(difficulty);
    if (difficulty == m_CurrentDifficulty && group == m_CurrentAreaGroupType) return;
    const auto current = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    // The episode is read before the group changes, so that the same episode can be looked for in
    // the other difficulty. Zero stands for an unknown area.
    const int episode = current ? current->EpisodeNum : 0;
    if (!EnableChangeAreaGroup(group, m_CurrentSeasonID, true)) {
        if (m_DifficultyToggleGroup) m_DifficultyToggleGroup->SetIsOnWithoutNotify(int(m_CurrentDifficulty));
        return RefreshDifficultyTabs();
    }
    // Both fields are set before the tab items are redrawn, because locks and red dots are worked
    // out for the current group.
    m_CurrentDifficulty = difficulty;
    m_CurrentAreaGroupType = group;
    RefreshSeasonTabItems();

    std::vector<Row<CAreaTemplet>> open;
    for (const auto& area : StageTables::Instance().GetAllAreaTemplet())
        if (area->AreaGroupType == group && area->SeasonID == m_CurrentSeasonID &&
            CDungeonDataManager::Instance().IsOpenArea(area->ID))
            open.push_back(area);
    std::ranges::stable_sort(open, {}, [](const auto& area) { return area->ID; });
    // The area with the same episode wins, otherwise the open area with the highest ID. Coming
    // from episode 3 when hard has only episodes 1 and 2 open, as areas 11 and 12, the choice
    // falls on 12.
    Row<CAreaTemplet> target;
    for (const auto& area : open)
        if (area->EpisodeNum == episode) target = area;
    if (!target && !open.empty()) target = open.back();
    if (target) {
        m_CurrentAreaID = target->ID;
        m_CurrentDungeonID = CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(target->ID);
    }
    RefreshSelectedAreaButton();
    RefreshStageList(true);
    UpdateDimAlpha();
}

void CUIStory::OnClickSupportSurvey() {
    // An unknown current area opens the shop for AGT_NORMAL rather than not at all.
    const auto area = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    if (const auto shop = CUIManager::Instance().GetUI<CUISupportSurveyShop>())
        shop->Open(area ? area->AreaGroupType : AREA_GROUP_TYPE::AGT_NORMAL, false);
}

void CUIStory::OnClickHardDifficultyLock() {
    // While hard is closed, the click only shows the reason. If it has opened in the meantime, the
    // tabs are redrawn without the lock, but the difficulty itself does not change.
    if (EnableChangeAreaGroup(GroupOf(STORY_DIFFICULTY::HARD), m_CurrentSeasonID, true)) RefreshDifficultyTabs();
}

void CUIStory::UpdateSupportSurveryPoint() {
    // UpdateAreaInfo closes the button outside the origin groups, so there may be no points to
    // redraw.
    if (m_SupportSurveyBtn && m_SupportSurveyBtn->GetNode()->IsActive()) m_SupportSurveyBtn->UpdatePoint();
}

// Offers at most one new area per call, and none while the popup is still open; further entries
// wait for a later opening.
void CUIStory::CheckOpenNewAreaPopup() {
    CUIManager& ui = CUIManager::Instance();
    if (ui.IsOpen<CUIOpenAreaPopup>()) return;
    for (const int id : CDungeonDataManager::GetNewOpenedAreaList()) {
        if (id <= 0 || id == m_LastOpenAreaPopupID) continue;
        const auto area = StageTables::Instance().GetAreaTemplet(id);
        // Areas of the other story are passed over and not removed, so they are still in the list
        // when that story is opened.
        if (!area || std::ranges::find(m_CurrentAreaGroupTypes, area->AreaGroupType) == m_CurrentAreaGroupTypes.end())
            continue;
        m_LastOpenAreaPopupID = id;
        // The loop ends right after this removal and id is a copy, so no position in the changed
        // list is used again.
        CDungeonDataManager::RemoveNewOpenedArea(id);
        // Moving to the new area makes sense only if it is not the one already on screen.
        CPlayer::NewAreaAutoMove = id != m_CurrentAreaID;
        if (const auto popup = ui.GetUI<CUIOpenAreaPopup>()) popup->OpenArea(id);
        return;
    }
}

void CUIStory::ShowAreaLockMessage(int areaID) {
    // The message names the dungeon that comes before the area; if there is none, nothing is
    // shown.
    if (const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(areaID))
        CUIManager::Instance().SimpleMessage(
            GetML("SYS_AREA_LOCK_MES", "<color=#f7ce54>" + before->SeasonFullName() + "</color>"), 2);
}

// The order matters, as GroupOf reads entry 0 as normal and entry 1 as hard.
std::vector<AREA_GROUP_TYPE> CUIStory::GroupsOf(STORY_TYPE story) const {
    using enum AREA_GROUP_TYPE;
    return story == STORY_TYPE::ORIGIN ? std::vector{AGT_NORMAL, AGT_HARD} : std::vector{AGT_NEW_NORMAL, AGT_NEW_HARD};
}

// The way back from GroupOf. A group that is neither of the two hard ones counts as normal.
STORY_DIFFICULTY CUIStory::DifficultyOf(AREA_GROUP_TYPE group) {
    return group == AREA_GROUP_TYPE::AGT_HARD || group == AREA_GROUP_TYPE::AGT_NEW_HARD ? STORY_DIFFICULTY::HARD
                                                                                        : STORY_DIFFICULTY::NORMAL;
}

void CUIStory::OnOpen() {
    CUIManager::Instance().AttachEvent(this);
    // Each opening starts out willing to forget the requested stage on closing; the inventory
    // event can change that while the window is open.
    m_IsCloseClearOpenDungeonID = true;
    // Has to come before ResolveSelection, which rejects areas outside these groups. The refreshes
    // then need the resolved selection, and the popup check at the end compares new areas with the
    // current one.
    m_CurrentAreaGroupTypes = GroupsOf(m_StoryType);
    ResolveSelection();
    RefreshSeasonTabs();
    RefreshDifficultyTabs();
    RefreshSelectedAreaButton();
    RefreshStageList(true);
    CheckOpenNewAreaPopup();
}

void CUIStory::ResolveSelection() {
    // A requested stage comes before the saved one, and a pending view ID before both. With a
    // request for 30 and a pending 42, stage 42 is tried, and the view ID is cleared so that it
    // counts for one opening.
    int candidate = m_OpenDungeonID >= 1 ? m_OpenDungeonID : CPlayer::GetStoryDungeonID(m_StoryType);
    if (CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID) {
        candidate = CPlayer::CurrentViewDungeonID;
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
    }
    const auto inLine = [this](Row<CAreaTemplet> area) {
        return area && std::ranges::find(m_CurrentAreaGroupTypes, area->AreaGroupType) != m_CurrentAreaGroupTypes.end();
    };
    auto dungeon = StageTables::Instance().GetDungeonTemplet(candidate);
    auto area = dungeon ? StageTables::Instance().GetAreaTemplet(dungeon->AreaID) : nullptr;
    // An unknown stage, one from the other story or one the player may not enter gives way to the
    // last playable stage of this story.
    if (!dungeon || !inLine(area) || !CDungeonDataManager::CanMoveStoryDungeon(candidate, false)) {
        dungeon =
            StageTables::Instance().GetDungeonTemplet(CDungeonDataManager::GetLastPlayableStoryDungeonID(m_StoryType));
        area = dungeon ? StageTables::Instance().GetAreaTemplet(dungeon->AreaID) : nullptr;
    }
    int stage = 0;
    if (dungeon && area) {
        stage = dungeon->ID;
    } else {
        std::vector<Row<CAreaTemplet>> areas;
        for (const auto& row : StageTables::Instance().GetAllAreaTemplet()) areas.push_back(row);
        // Last resort when no playable stage is found: the first open area by season, then by ID.
        // Area 9 of season 1 comes before area 5 of season 2.
        std::ranges::stable_sort(areas, [](const auto& a, const auto& b) {
            return a->SeasonID != b->SeasonID ? a->SeasonID < b->SeasonID : a->ID < b->ID;
        });
        area = nullptr;
        for (const auto& row : areas)
            if (inLine(row) && CDungeonDataManager::Instance().IsOpenArea(row->ID)) {
                area = row;
                break;
            }
        if (!area) return;  // nothing of this story is open: the previous selection stays
        stage = CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(area->ID);
    }
    // Group, difficulty and season all come from the same area row, so the tabs agree with the
    // area that is shown.
    m_CurrentAreaGroupType = area->AreaGroupType;
    m_CurrentDifficulty = DifficultyOf(area->AreaGroupType);
    m_CurrentSeasonID = area->SeasonID;
    m_CurrentAreaID = area->ID;
    m_CurrentDungeonID = stage;
    CPlayer::SetStoryDungeonID(m_StoryType, stage);
}

void CUIStory::RefreshStageList(bool reset) {
    // Rebuilds both the list and the map for the current area, so the selection must be final
    // before this call.
    StoryStageGrid::BuildStageNodeDataList(m_CurrentAreaID, m_CurrentDifficulty, m_CurrentDungeonID,
                                           m_StageNodeDataList, m_StageNodeDataDic);
    if (m_StageScrollView) {
        m_StageScrollView->SetData(m_StageNodeDataList, false, reset);
        const auto selected = std::ranges::find_if(
            m_StageNodeDataList, [this](const auto& node) { return node->DungeonID == m_CurrentDungeonID; });
        if (selected != m_StageNodeDataList.end()) {
            // The position in the node list serves as the cell index for the scroll view.
            const int index = int(selected - m_StageNodeDataList.begin());
            // The same stage again: the list has just been rebuilt on it, so it is centred once its cells exist.
            if (m_CurrentDungeonID == m_DelayRefreshDungonID) {
                Run(CenterStageNextFrame(index));
            } else {
                // Remembers the stage that was last centred. A different stage jumps at once,
                // while a repeat takes the delayed path above.
                m_DelayRefreshDungonID = m_CurrentDungeonID;
                m_StageScrollView->GotoCell(index, JumpOffset::Center, false);
            }
        }
    }
    // The panel plays its opening tween on a full reset but not on a plain Refresh.
    UpdateSelectedStageInfo(reset);
    UpdateAreaInfo();
}

Routine CUIStory::CenterStageNextFrame(int index) {
    co_await NextFrame();
    m_DelayRefreshDungonID = m_CurrentDungeonID;
    // The handle is tested after the wait, not before, because the view may have gone during that
    // frame.
    if (m_StageScrollView) m_StageScrollView->GotoCell(index, JumpOffset::Center, false);
}

void CUIStory::OnClickAreaStarReward() {
    if (m_StarRewardPopup)
        m_StarRewardPopup->Open(m_CurrentAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { OnGetAreaStarReward(); }));
}

// The red dots of the tabs and the area button follow the claimed steps.
void CUIStory::OnGetAreaStarReward() {
    RefreshSeasonTabItems();
    RefreshSelectedAreaButton();
}

// Also copes with an unknown area ID: the templet is then null, and IsOpen is false without asking
// the dungeon data.
void CUIStory::RefreshSelectedAreaButton() {
    if (!m_SelectedAreaButton) return;
    const auto area = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    const auto& dungeons = CDungeonDataManager::Instance();
    m_SelectedAreaButton->UpdateContent({.AreaID = m_CurrentAreaID,
                                         .AreaTemplet = area,
                                         .Difficulty = m_CurrentDifficulty,
                                         .IsOpen = area && dungeons.IsOpenArea(m_CurrentAreaID),
                                         .IsSelected = true,
                                         .IsRedDot = dungeons.IsAreaRedDot(m_CurrentAreaID)});
}

void CUIStory::OnClickSelectedAreaButton() {
    const auto popup = CUIManager::Instance().GetUI<CUIStoryAreaSelectPopup>();
    // Checked before anything is hidden: the grid comes back through the popup's close callback,
    // so without a popup it would stay hidden.
    if (!popup) return;
    m_StageInfoItem->Close();
    if (m_StageObject) m_StageObject->SetActive(false);
    popup->Open(m_StoryType, m_CurrentDifficulty, m_CurrentSeasonID, m_CurrentAreaID,
                Guard([this](const CUIStoryAreaData& area) { ApplyAreaSelection(area); }),
                Guard([this] { OnCloseAreaSelectPopup(); }));
}

// Undoes what OnClickSelectedAreaButton hid, whether or not another area was chosen.
void CUIStory::OnCloseAreaSelectPopup() {
    if (m_StageObject) m_StageObject->SetActive(true);
    m_StageInfoItem->PlayOpenTween();
}

void CUIStory::ApplyAreaSelection(const CUIStoryAreaData& data) {
    if (!data.AreaTemplet) return;
    const auto& area = *data.AreaTemplet;
    // A locked area only explains itself; the current selection is left as it was.
    if (!CDungeonDataManager::Instance().IsOpenArea(area.ID)) return ShowAreaLockMessage(area.ID);
    m_CurrentAreaID = area.ID;
    // The area may belong to another season or difficulty than the one shown, so these fields are
    // taken from its row and not from the tabs.
    m_CurrentAreaGroupType = area.AreaGroupType;
    m_CurrentDifficulty = DifficultyOf(area.AreaGroupType);
    m_CurrentSeasonID = area.SeasonID;
    m_CurrentDungeonID = CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(area.ID);
    RefreshSelectedAreaButton();
    RefreshDifficultyTabs();
    RefreshStageList(true);
}

void CUIStory::UpdateAreaInfo() {
    const auto area = StageTables::Instance().GetAreaTemplet(m_CurrentAreaID);
    if (!area) return;
    SetBackground(*area);
    if (m_StarRewardSection)
        m_StarRewardSection->SetData(m_CurrentAreaID, DUNGEON_MODE::DM_NORMAL,
                                     Guard([this] { OnGetAreaStarReward(); }));
    // The survey button belongs to the two origin groups and needs an open shop; in any other case
    // it is closed again, since the previous area may have shown it.
    if (m_SupportSurveyBtn) {
        const bool origin =
            area->AreaGroupType == AREA_GROUP_TYPE::AGT_NORMAL || area->AreaGroupType == AREA_GROUP_TYPE::AGT_HARD;
        if (origin && CPlayer::IsOpenSupportSurveyShop())
            m_SupportSurveyBtn->Open();
        else
            m_SupportSurveyBtn->Close();
    }
    if (const auto top = CUIManager::Instance().m_UITopMenu)
        top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_NORMAL, area->ID);
}

void CUIStory::UpdateSelectedStageInfo(bool playTween) {
    const auto node =
        std::ranges::find_if(m_StageNodeDataList, [this](const auto& n) { return n->DungeonID == m_CurrentDungeonID; });
    // The end test has to come first, as the node is read right after it. A stage that is not in
    // the list, an empty cell or ID 0 hides the panel.
    if (node == m_StageNodeDataList.end() || (*node)->IsEmpty || m_CurrentDungeonID == 0) {
        m_StageInfoItem->GetNode()->SetActive(false);
        return;
    }
    m_StageInfoItem->Open((*node)->DungeonTemplet, Guard([this](Row<CDungeonTemplet> dungeon) { Entrance(dungeon); }),
                          playTween);
}

void CUIStory::OnClickStage(const Shared<CUIStoryStageNodeData>& node) {
    // Cells without a dungeon do not react. A closed stage tells what has to be cleared and leaves
    // the selection alone.
    if (!node || !node->DungeonTemplet) return;
    if (node->IsOpen)
        SelectStage(node);
    else
        ShowDungeonLockMessage(node->DungeonTemplet);
}

void CUIStory::SelectStage(const Shared<CUIStoryStageNodeData>& node) {
    // Kept so that the last line can tell a new stage from a second click on the same one, which
    // does not replay the tween.
    const int previous = m_CurrentDungeonID;
    m_CurrentDungeonID = node->DungeonID;
    // Saved at once, so that a later opening without a requested stage comes back to this one.
    CPlayer::SetStoryDungeonID(m_StoryType, m_CurrentDungeonID);
    // The nodes are shared with the scroll view, so changing their flags and updating the cells is
    // enough; the list need not be rebuilt.
    for (const auto& each : m_StageNodeDataList) each->IsSelected = each->DungeonID == m_CurrentDungeonID;
    if (m_StageScrollView) {
        m_StageScrollView->UpdateCells();
        // Finds the node by identity, not by dungeon ID, so it has to come from the current list.
        // After a rebuild, an older node would give an index one past the end.
        const auto index = std::ranges::find(m_StageNodeDataList, node) - m_StageNodeDataList.begin();
        m_StageScrollView->GotoCell(int(index), JumpOffset::Center, true, 0.5f);
    }
    UpdateSelectedStageInfo(previous != m_CurrentDungeonID);
}

void CUIStory::ShowDungeonLockMessage(Row<CDungeonTemplet> dungeon) {
    // An explicit clear condition goes before the table order: a ClearDungeonID of 1 or more names
    // the dungeon to clear, while 0 means the one before this. If neither row exists, no message
    // appears.
    const auto before = dungeon->ClearDungeonID >= 1
                            ? StageTables::Instance().GetDungeonTemplet(dungeon->ClearDungeonID)
                            : StageTables::Instance().GetPrevDungeonTemplet(dungeon->ID);
    if (before) CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
}

void CUIStory::Entrance(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    // A dungeon without player data is treated as locked.
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    if (!data) {
        ShowDungeonLockMessage(dungeon);
        return;
    }
    if (!CUtils::CheckDownloadedScene(dungeon->ID)) {
        // Entrance runs again from the top once the scene is there, so the checks are repeated on
        // the state at that time.
        CUtils::EnsureDungeonScene(dungeon->ID, Guard([this, dungeon] { Entrance(dungeon); }));
        return;
    }
    // Scenario dungeons start directly, without the team window. This comes after the download
    // check, so their scene is present as well.
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        CUIScenarioDungeonStartPopup::StartScenarioDungeon(dungeon, true);
        return;
    }
    // The team window gets this window's current background texture along with the dungeon data.
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->Open(data, m_CurrentBGTexture);
}

// Each back step undoes one layer: first whatever the stage panel has open, then the reward popup,
// and then the window itself.
bool CUIStory::OnTopSubMenuBackStep() {
    if (m_StageInfoItem && m_StageInfoItem->OnTopSubMenuBackStep()) return true;
    if (m_StarRewardPopup && m_StarRewardPopup->GetNode()->IsActive()) {
        m_StarRewardPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIStory::HandleEvent(IEventType type, const EventArgs&) {
    // Makes the coming OnClose keep m_OpenDungeonID, so the next OnOpen asks for the same stage
    // again. That OnOpen also sets the flag back.
    if (type == IEventType::UI_CUIINVENTORY_BACK_CUIWORLD) m_IsCloseClearOpenDungeonID = false;
}

void CUIStory::OnClose() {
    CUIManager::Instance().DetachEvent(this);
    // With the request cleared to 0, an opening that sets no new one falls back on the stage saved
    // in CPlayer.
    if (m_IsCloseClearOpenDungeonID) m_OpenDungeonID = 0;
    if (m_StageScrollView) m_StageScrollView->Release();
    ReleaseBackground();
}
