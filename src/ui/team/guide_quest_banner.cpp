/*
 * Picks the chapter and quest that a guide quest banner shows for one category, and handles the
 * moves and the reward claim that start from it. CUIGuideQuestGroup hides its banners and then
 * fills the first through SettingData and ExpandRewardUI. SettingData leaves the category, chapter
 * and quest in members that the click handlers read, so it has to run before they can do useful
 * work. A claim is sent to the server, and an answer with results runs the same two methods again,
 * which moves the banner on to what comes next.
 */
#include "ui/team/guide_quest_banner.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/unicode.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"

namespace {

using Season = MISSION_CATEGORY_SUB_TYPE;

CMissionManager& Missions() { return CMissionManager::Instance(); }

void MoveTo(MENU_STATE menu, int value) { CUIManager::MoveWindow(menu, value, false); }

}  // namespace

// ---- One banner ----

std::string CUIGuideQuestBanner::ShortTitle(const std::string& title) {
    // The length is counted in UTF-32 code points, so the cut cannot fall inside a multi-byte
    // UTF-8 character. A title of 16 code points is returned whole; one of 17 becomes its first 16
    // and three dots.
    const std::u32string wide = ToUtf32(title);
    if (std::ssize(wide) <= SUBSTRING_LENGTH) return title;
    return ToUtf8(wide.substr(0, SUBSTRING_LENGTH)) + "...";
}

void CUIGuideQuestBanner::SettingData(MISSION_CATEGORY_SUB_TYPE category, std::optional<std::string> title) {
    // Cleared before the search, so when no chapter is chosen the quest stays null and the chapter
    // 0, even though the drawn title does not change.
    m_nCurrentGuideQuest = nullptr;
    m_eCategorySubType = category;
    m_nCurrentChapterGroupID = 0;

    const auto line = MissionTables::Instance().GetGuideQuestUITempletByCategory(category);
    if (line && m_IconImage && !line->CharimageIconGroup.empty()) {
        if (const auto sprite =
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, line->CharimageIconGroup))
            m_IconImage->SetSprite(sprite);
    }

    CMissionManager& missions = Missions();
    Shared<CMissionTaskData> complete;
    MissionTasks quests;
    for (const int chapter : missions.GetGuideQuestStages(category)) {
        complete = missions.GetGuideQuestCompleteData(category, chapter);
        if (complete && complete->IsGetReward()) continue;
        quests = missions.GetGuideQuestDatas(category, chapter);
        const bool allRewarded = std::ranges::all_of(quests, [](const auto& quest) { return quest->IsGetReward(); });
        // A chapter is passed only when its completion reward is taken, or when its quests are all
        // rewarded and its completion data exists with nothing to claim. If chapter 1 has its
        // completion reward taken and chapter 2 has one quest unrewarded, chapter 2 is chosen and
        // chapter 3 is not looked at. The empty test stands apart because all_of is true for an
        // empty list.
        if (quests.empty() || !complete || !allRewarded || complete->CanGetReward()) {
            m_nCurrentChapterGroupID = chapter;
            break;
        }
    }
    // With every chapter done the banner keeps what it showed.
    if (m_nCurrentChapterGroupID == 0) return;

    // A given title is drawn uncut and leaves the quest null, as does a chapter reward that can be
    // claimed.
    if (title) {
        m_TitleText->SetText(*title);
    } else if (complete && complete->CanGetReward()) {
        const std::string name = complete->MissionName();
        m_TitleText->SetText(GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR_REWARD",
                                   name.empty() ? std::to_string(m_nCurrentChapterGroupID) : name));
    } else {
        // A quest with a reward to claim comes before one still being played. With neither, the
        // quest is null and the title text is not touched.
        const auto claimable = std::ranges::find_if(quests, [](const auto& quest) { return quest->CanGetRewardNow(); });
        const auto playing = std::ranges::find_if(quests, [](const auto& quest) { return quest->IsPlaying(); });
        m_nCurrentGuideQuest = claimable != quests.end() ? *claimable : playing != quests.end() ? *playing : nullptr;
        if (m_nCurrentGuideQuest) m_TitleText->SetText(ShortTitle(m_nCurrentGuideQuest->MissionName()));
    }

    const bool waiting = missions.IsGuideQuestRewardAvailable(category);
    CExtension::SetActive(m_RedDot, waiting);
    CExtension::SetActive(m_NoticeEffect, waiting);
    CExtension::SetActive(m_NormalEffect, !waiting);
}

void CUIGuideQuestBanner::ExpandRewardUI() {
    const bool waiting = Missions().IsGuideQuestRewardAvailable(m_eCategorySubType);
    m_Reward->SetActive(waiting);
    m_Shortcut->SetActive(!waiting);
}

void CUIGuideQuestBanner::OnClickShortCutButton() {
    if (Missions().IsGuideQuestRewardAvailable(m_eCategorySubType)) return MoveToMission();
    if (m_nCurrentGuideQuest)
        CContentTaskManager::Instance().GoToShortcut(&Missions(), m_nCurrentGuideQuest->MissionTaskID());
}

void CUIGuideQuestBanner::MoveToMission() {
    CUIManager& ui = CUIManager::Instance();
    const int season = int(m_eCategorySubType);
    if (ui.IsSameCurrentTopMenuWindow("CUIResultWindow")) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID);
        // A dungeon without a row is treated like one that is not PvE; these also set
        // UseRetainAreaID, which the PvE branches leave alone.
        if (!dungeon || !CDungeonDataManager::IsPve(dungeon->DungeonMode)) {
            CPlayer::CurrentViewDungeonID = CPlayer::CurrentDungeonID;
            CPlayer::UseRetainAreaID = true;
            MoveTo(MENU_STATE::GUIDE_QUEST_FROM_RESULT, season);
        } else if (dungeon->DungeonMode == DUNGEON_MODE::DM_ZIVODO_DUNGEON) {
            MoveTo(MENU_STATE::ZIVODO, 2);
        } else {
            CPlayer::CurrentViewDungeonID = CPlayer::CurrentDungeonID;
            MoveTo(MENU_STATE::GUIDE_QUEST_FROM_RESULT, season);
        }
    }
    if (const Handle<CUIDungeonTeam> team = ui.GetCurrentUsedSubWindow().As<CUIDungeonTeam>()) {
        if (const int dungeonID = team->SelectDungeonID(); dungeonID != 0) CPlayer::CurrentViewDungeonID = dungeonID;
        MoveTo(MENU_STATE::GUIDE_QUEST_FROM_ADVENTURE, season);
    }
}

void CUIGuideQuestBanner::OnClickRewardButton() { Run(GetReward()); }

// Claims one task per call: the chosen quest if there is one, else the completion task of the
// chosen chapter. The banner is refreshed only when the answer carries results.
Routine CUIGuideQuestBanner::GetReward() {
    CMissionManager& missions = Missions();
    if (!missions.IsGuideQuestRewardAvailable(m_eCategorySubType)) {
        CDebug::LogWarning("no reward");
        co_return;
    }
    CWebREQ_MissionTaskReward request;
    if (m_nCurrentGuideQuest) {
        const auto data = missions.GetMissionData(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST);
        const auto task = data ? data->GetMissionTaskData(m_nCurrentGuideQuest->MissionTaskID()) : nullptr;
        if (!task || task->IsGetReward()) co_return;
        if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
            CPlayer::ItemInventory().IsInventoryFull())
            co_return;
        request.TaskIDList = {task->MissionTaskID()};
        request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST;
    } else {
        const auto complete = m_nCurrentChapterGroupID != 0
                                  ? missions.GetGuideQuestCompleteData(m_eCategorySubType, m_nCurrentChapterGroupID)
                                  : nullptr;
        if (!complete) co_return;
        request.TaskIDList = {complete->MissionTaskID()};
        request.Type = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE;
    }
    // Read before the request is moved into the call, since its content may not be relied on
    // afterwards.
    const bool quest = request.Type == MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    if (quest) CEventLogManager::Event("Guide_quest");
    if (answer->ResultInfoList.empty()) co_return;
    // The banner is redrawn before the reward popup opens, so what comes next already stands
    // behind it; the top menu waits until the popup returns its result.
    SettingData(m_eCategorySubType);
    ExpandRewardUI();
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetMessage(GetML("SYS_GUIDEQUEST_GETREWARD"))
        ->Result();
    CUIManager::Instance().UpdateTopMenuProperty();
}

// ---- The group ----

void CUIGuideQuestGroup::HideAll() {
    for (const auto& banner : m_Banners)
        if (banner) banner->GetNode()->SetActive(false);
}

void CUIGuideQuestGroup::SetByCategory(MISSION_CATEGORY_SUB_TYPE category) {
    HideAll();
    // The banners are hidden by now, so each early return in this method leaves the group empty on
    // screen.
    if (category == Season::NONE || m_Banners.empty() || !m_Banners.front()) return;
    const auto line = MissionTables::Instance().GetGuideQuestUITempletByCategory(category);
    if (!line || !CUIContentManager::IsUnLock(line->ContentLockType) || Missions().IsAllGuideQuestClear(category))
        return;
    // Only the first banner is used, whatever the category. ExpandRewardUI comes after SettingData
    // because it reads the category stored there.
    const Handle<CUIGuideQuestBanner> banner = m_Banners.front();
    banner->GetNode()->SetActive(true);
    banner->SettingData(line->MissionCategorySubType);
    banner->ExpandRewardUI();
}

void CUIGuideQuestGroup::SetByDungeon(Row<CDungeonTemplet> dungeon) {
    SetByCategory(CMissionManager::GetGuideQuestCategoryByDungeon(dungeon));
}
