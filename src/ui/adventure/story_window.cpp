#include "ui/adventure/story_window.h"

#include "data/dungeons/stage_tables.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/story_area_select.h"
#include "ui/adventure/story_stage_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

void CUIStory::Open(STORY_TYPE storyType, int dungeonID) {
    if (storyType == STORY_TYPE::ORIGIN && !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY)) {
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ORIGIN_STORY);
        return;
    }
    m_StoryType = storyType;
    m_OpenDungeonID = dungeonID;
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
    if (m_StageScrollView)
        m_StageScrollView->OnClickAction =
            Guard([this](const Shared<CUIStoryStageNodeData>& node) { OnClickStage(node); });
    if (m_SelectedAreaButton)
        m_SelectedAreaButton->OnClickStoryAreaAction =
            Guard([this](const CUIStoryAreaData&) { OnClickSelectedAreaButton(); });
}

std::vector<AREA_GROUP_TYPE> CUIStory::GroupsOf(STORY_TYPE story) const {
    using enum AREA_GROUP_TYPE;
    return story == STORY_TYPE::ORIGIN ? std::vector{AGT_NORMAL, AGT_HARD} : std::vector{AGT_NEW_NORMAL, AGT_NEW_HARD};
}

STORY_DIFFICULTY CUIStory::DifficultyOf(AREA_GROUP_TYPE group) {
    return group == AREA_GROUP_TYPE::AGT_HARD || group == AREA_GROUP_TYPE::AGT_NEW_HARD ? STORY_DIFFICULTY::HARD
                                                                                        : STORY_DIFFICULTY::NORMAL;
}

void CUIStory::OnOpen() {
    m_IsCloseClearOpenDungeonID = true;
    m_CurrentAreaGroupTypes = GroupsOf(m_StoryType);
    ResolveSelection();
    Pending("CUIStorySeasonTabItem, the season and difficulty tabs and the selected-area button of the story");
    RefreshStageList(true);
}

void CUIStory::ResolveSelection() {
    const auto& templets = CTempletManager::Instance();
    int candidate = m_OpenDungeonID >= 1 ? m_OpenDungeonID : CPlayer::GetStoryDungeonID(m_StoryType);
    if (CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID) {
        candidate = CPlayer::CurrentViewDungeonID;
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
    }
    const auto inLine = [this](Row<CAreaTemplet> area) {
        return area && std::ranges::find(m_CurrentAreaGroupTypes, area->AreaGroupType) != m_CurrentAreaGroupTypes.end();
    };
    auto dungeon = templets.GetDungeonTemplet(candidate);
    auto area = dungeon ? templets.GetAreaTemplet(dungeon->AreaID) : nullptr;
    if (!dungeon || !inLine(area) || !CDungeonDataManager::CanMoveStoryDungeon(candidate, false)) {
        dungeon = templets.GetDungeonTemplet(CDungeonDataManager::GetLastPlayableStoryDungeonID(m_StoryType));
        area = dungeon ? templets.GetAreaTemplet(dungeon->AreaID) : nullptr;
    }
    int stage = 0;
    if (dungeon && area) {
        stage = dungeon->ID;
    } else {
        std::vector<Row<CAreaTemplet>> areas;
        for (const auto& row : templets.GetAllAreaTemplet()) areas.push_back(row);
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
    m_CurrentAreaGroupType = area->AreaGroupType;
    m_CurrentDifficulty = DifficultyOf(area->AreaGroupType);
    m_CurrentSeasonID = area->SeasonID;
    m_CurrentAreaID = area->ID;
    m_CurrentDungeonID = stage;
    CPlayer::SetStoryDungeonID(m_StoryType, stage);
}

void CUIStory::RefreshStageList(bool reset) {
    StoryStageGrid::BuildStageNodeDataList(m_CurrentAreaID, m_CurrentDifficulty, m_CurrentDungeonID,
                                           m_StageNodeDataList, m_StageNodeDataDic);
    if (m_StageScrollView) {
        m_StageScrollView->SetData(m_StageNodeDataList, false, reset);
        const auto selected = std::ranges::find_if(
            m_StageNodeDataList, [this](const auto& node) { return node->DungeonID == m_CurrentDungeonID; });
        if (selected != m_StageNodeDataList.end() && m_CurrentDungeonID != 0)
            m_StageScrollView->GotoCell(int(selected - m_StageNodeDataList.begin()), JumpOffset::Center, false);
    }
    UpdateAreaInfo();
    RefreshSelectedAreaButton();
    UpdateSelectedStageInfo(reset);
    if (m_StarRewardSection)
        m_StarRewardSection->SetData(m_CurrentAreaID, DUNGEON_MODE::DM_NORMAL,
                                     Guard([this] { OnGetAreaStarReward(); }));
}

void CUIStory::OnClickAreaStarReward() {
    if (m_StarRewardPopup)
        m_StarRewardPopup->Open(m_CurrentAreaID, DUNGEON_MODE::DM_NORMAL, Guard([this] { OnGetAreaStarReward(); }));
}

// The red dots of the area button follow the claimed steps.
void CUIStory::OnGetAreaStarReward() { RefreshSelectedAreaButton(); }

void CUIStory::RefreshSelectedAreaButton() {
    if (!m_SelectedAreaButton) return;
    const auto area = CTempletManager::Instance().GetAreaTemplet(m_CurrentAreaID);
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
    if (!popup) return;
    m_StageInfoItem->Close();
    if (m_StageObject) m_StageObject->SetActive(false);
    popup->Open(m_StoryType, m_CurrentDifficulty, m_CurrentSeasonID, m_CurrentAreaID,
                Guard([this](const CUIStoryAreaData& area) { ApplyAreaSelection(area); }),
                Guard([this] { OnCloseAreaSelectPopup(); }));
}

void CUIStory::OnCloseAreaSelectPopup() {
    if (m_StageObject) m_StageObject->SetActive(true);
    m_StageInfoItem->PlayOpenTween();
}

void CUIStory::ApplyAreaSelection(const CUIStoryAreaData& data) {
    if (!data.AreaTemplet) return;
    const auto& area = *data.AreaTemplet;
    if (!CDungeonDataManager::Instance().IsOpenArea(area.ID)) {
        if (const auto before = CTempletManager::Instance().GetBeforeDungeonTempletFromArea(area.ID))
            CUIManager::Instance().SimpleMessage(
                GetML("SYS_AREA_LOCK_MES", "<color=#f7ce54>" + before->SeasonFullName() + "</color>"), 2);
        return;
    }
    m_CurrentAreaID = area.ID;
    m_CurrentAreaGroupType = area.AreaGroupType;
    m_CurrentDifficulty = DifficultyOf(area.AreaGroupType);
    m_CurrentSeasonID = area.SeasonID;
    m_CurrentDungeonID = CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(area.ID);
    RefreshStageList(true);
}

void CUIStory::UpdateAreaInfo() {
    const auto area = CTempletManager::Instance().GetAreaTemplet(m_CurrentAreaID);
    if (!area) return;
    m_AreaNumberText->SetText(GetML(area->ShortNameIDSymbol));
    m_AreaNameText->SetText(GetML(area->NameIDSymbol));
}

void CUIStory::UpdateSelectedStageInfo(bool playTween) {
    const auto node =
        std::ranges::find_if(m_StageNodeDataList, [this](const auto& n) { return n->DungeonID == m_CurrentDungeonID; });
    if (node == m_StageNodeDataList.end() || (*node)->IsEmpty || m_CurrentDungeonID == 0) {
        m_StageInfoItem->GetNode()->SetActive(false);
        return;
    }
    m_StageInfoItem->Open((*node)->DungeonTemplet, Guard([this](Row<CDungeonTemplet> dungeon) { Entrance(dungeon); }),
                          playTween);
}

void CUIStory::OnClickStage(const Shared<CUIStoryStageNodeData>& node) {
    if (!node || !node->DungeonTemplet) return;
    if (node->IsOpen)
        SelectStage(node);
    else
        ShowDungeonLockMessage(node->DungeonTemplet);
}

void CUIStory::SelectStage(const Shared<CUIStoryStageNodeData>& node) {
    const int previous = m_CurrentDungeonID;
    m_CurrentDungeonID = node->DungeonID;
    CPlayer::SetStoryDungeonID(m_StoryType, m_CurrentDungeonID);
    for (const auto& each : m_StageNodeDataList) each->IsSelected = each->DungeonID == m_CurrentDungeonID;
    if (m_StageScrollView) {
        m_StageScrollView->UpdateCells();
        const auto index = std::ranges::find(m_StageNodeDataList, node) - m_StageNodeDataList.begin();
        m_StageScrollView->GotoCell(int(index), JumpOffset::Center, true, 0.5f);
    }
    UpdateSelectedStageInfo(previous != m_CurrentDungeonID);
}

void CUIStory::ShowDungeonLockMessage(Row<CDungeonTemplet> dungeon) {
    const auto& templets = CTempletManager::Instance();
    const auto before = dungeon->ClearDungeonID >= 1 ? templets.GetDungeonTemplet(dungeon->ClearDungeonID)
                                                     : templets.GetPrevDungeonTemplet(dungeon->ID);
    if (before) CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
}

void CUIStory::Entrance(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    if (!data) {
        ShowDungeonLockMessage(dungeon);
        return;
    }
    if (!CUtils::CheckDownloadedScene(dungeon->ID)) {
        CUtils::EnsureDungeonScene(dungeon->ID, Guard([this, dungeon] { Entrance(dungeon); }));
        return;
    }
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        CUIScenarioDungeonStartPopup::StartScenarioDungeon(dungeon, true);
        return;
    }
    CUIManager::Instance().GetUI<CUIDungeonTeam>()->Open(data, m_CurrentBGTexture);
}

bool CUIStory::OnTopSubMenuBackStep() {
    if (m_StageInfoItem && m_StageInfoItem->OnTopSubMenuBackStep()) return true;
    if (m_StarRewardPopup && m_StarRewardPopup->GetNode()->IsActive()) {
        m_StarRewardPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIStory::OnClose() {
    if (m_IsCloseClearOpenDungeonID) m_OpenDungeonID = 0;
    if (m_StageScrollView) m_StageScrollView->Release();
    m_CurrentBGTexture = nullptr;
}
