/*
 * Decides which side stories are open or fully cleared, and keeps the ID lists behind their
 * notices. Reward states arrive through the UI data scheduler and replace the map in memory, while
 * stars and clears are worked out from the dungeon records. Two of the notice lists are also
 * stored per user: loading replaces the list in memory, and later edits write the whole list back.
 * Load them before editing, or the first write replaces the stored list with the edited one.
 */
#include "base/format.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/side_story_data.h"
#include "foundation/id_lists.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"

#include <algorithm>

namespace {

// The user's UID is part of the key, so accounts on one device keep separate lists.
std::string OpenedStoriesKey() { return Format("NewSideStoryOpenList{0}", CPlayer::UserUID()); }

std::string RewardedStoriesKey() { return Format("NewSideStoryRewarded{0}", CPlayer::UserUID()); }

// A CharID below 1 means no character is needed. A CharLevel of 1 asks only that the character is
// owned; with 30, a character at level 29 fails and one at 30 passes.
bool HasStoryCharacter(const CSideStoryTemplet& story) {
    if (story.CharID < 1) return true;
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(story.CharID);
    return character && (story.CharLevel == 1 || character->Level() >= story.CharLevel);
}

bool HasStoryOfCategory(const std::vector<int>& storyIDs, int category) {
    return std::ranges::any_of(DungeonGroupTables::Instance().GetCategorySideStoryTempletIds(category),
                               [&](int id) { return HasId(storyIDs, id); });
}

// Takes onEnd by value so that the coroutine frame owns it through the wait. A delay of zero or
// less runs the callback without waiting.
Routine CoCheckNewSideStoryOpen(float delay, CDungeonDataManager::Callback onEnd) {
    if (delay > 0) co_await WaitSeconds(delay);
    if (onEnd) onEnd();
}

}  // namespace

void CDungeonDataManager::InitializeSideStory(bool manual, Callback onEnd) {
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::SIDESTORY, manual, [onEnd](const SchedulerList& items) {
        // Without data the reward map and the initialized flag stay as they were, yet onEnd still
        // runs, so a caller must not read it as success.
        if (CPlayer::UIDataScheduler().HasData(UI_DATA_SCHEDULE::SIDESTORY)) Instance().SetSideStoryItems(items);
        if (onEnd) onEnd();
    });
}

void CDungeonDataManager::SetSideStoryItems(const std::vector<Shared<ISimpleSchedulerData>>& items) {
    m_dicSideStoryStarReward.clear();
    for (const auto& item : items) {
        if (const auto story = item.As<CUISideStoryData>())
            m_dicSideStoryStarReward[story->SideStoryID] = story->ClearReward;
    }
    SideStoryStarRewardList.clear();
    IsSideStoryInitialized = true;
}

bool CDungeonDataManager::IsOpenSideStory(int sideStoryID) {
    const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(sideStoryID);
    if (!story) return false;
    // A story with a reward record counts as open whatever its conditions say; the dungeon,
    // character and level checks decide only for the rest.
    if (m_dicSideStoryStarReward.contains(sideStoryID)) return true;

    return (story->ClearDungeonID < 1 || IsDungeonClear(story->ClearDungeonID)) && HasStoryCharacter(*story) &&
           CPlayer::UserLevel() >= story->UserLevel;
}

int CDungeonDataManager::GetCurrentStarCountSideStory(int sideStoryID) const {
    int stars = 0;
    for (const auto& [id, dungeon] : m_dicDungeonInfo) {
        if (dungeon->SideStoryID == sideStoryID) stars += dungeon->StarCount;
    }
    return stars;
}

bool CDungeonDataManager::IsSideStoryAllClear(int sideStoryID) {
    int maxStars, stars;
    return IsSideStoryAllClear(sideStoryID, maxStars, stars);
}

// Both outputs are filled even when the result is false. Stars alone are not enough: with 9 of 9
// stars, the story still fails if one of its dungeons is not clear.
bool CDungeonDataManager::IsSideStoryAllClear(int sideStoryID, int& maxStars, int& stars) {
    maxStars = StageTables::Instance().GetDungeonTotalMissionCountFromSideStory(sideStoryID);
    stars = GetCurrentStarCountSideStory(sideStoryID);
    return stars >= maxStars && std::ranges::all_of(StageTables::Instance().GetSideStoryDungeonTemplets(sideStoryID),
                                                    [this](auto dungeon) { return IsDungeonClear(dungeon->ID); });
}

// Recording the claim and dropping the notice belong together; with the first alone, the story
// would still be announced as having a reward.
void CDungeonDataManager::SetSideStroyRewardData(int sideStoryID) {
    m_dicSideStoryStarReward[sideStoryID] = 1;
    UpdateSideStoryStarRewardList(sideStoryID);
}

void CDungeonDataManager::UpdateSideStoryStarRewardList(int sideStoryID) {
    std::erase(SideStoryStarRewardList, sideStoryID);
}

bool CDungeonDataManager::IsNoticeSideStoryStarReward(int sideStoryID) const {
    return HasId(SideStoryStarRewardList, sideStoryID);
}

bool CDungeonDataManager::IsNoticeNewOpenSideStory(int sideStoryID) const {
    return HasId(NewSideStoryOpenList, sideStoryID);
}

bool CDungeonDataManager::IsNoticeNewImgRedDotSideStory(int sideStoryID) const {
    return HasId(NewSideStoryImgList, sideStoryID);
}

bool CDungeonDataManager::IsNoticeCategorySideStoryStarReward(int category) const {
    return HasStoryOfCategory(SideStoryStarRewardList, category);
}

bool CDungeonDataManager::IsNoticeCategorySideStoryImgReward(int category) const {
    return HasStoryOfCategory(NewSideStoryImgList, category);
}

bool CDungeonDataManager::IsNoticeSideStoryLobbyCheck() const {
    return !NewSideStoryOpenList.empty() || !SideStoryStarRewardList.empty() || !NewSideStoryImgList.empty();
}

Row<CSideStoryTemplet> CDungeonDataManager::GetFirstOpenSideStory() const {
    if (NewSideStoryOpenList.empty()) return nullptr;
    return DungeonGroupTables::Instance().GetSideStoryTemplet(NewSideStoryOpenList.front());
}

void CDungeonDataManager::LoadNewOpenSideStory() { NewSideStoryOpenList = LoadIdList(OpenedStoriesKey()); }

void CDungeonDataManager::SaveNewOpenSideStory(const std::vector<int>& sideStoryIDs) {
    bool changed = false;
    // The compound assignment calls AddId for every ID, where a short-circuiting || would stop at
    // the first one added. The list is then written once at most.
    for (const int id : sideStoryIDs) changed |= AddId(NewSideStoryOpenList, id);
    if (changed) SaveIdList(OpenedStoriesKey(), NewSideStoryOpenList);
}

void CDungeonDataManager::DeleteOpenSideStory(int sideStoryID) {
    // The erase returns how many entries went, so an ID that was not listed causes no write.
    if (std::erase(NewSideStoryOpenList, sideStoryID)) SaveIdList(OpenedStoriesKey(), NewSideStoryOpenList);
}

void CDungeonDataManager::LoadSideStoryRewarded() { NewSideStoryImgList = LoadIdList(RewardedStoriesKey()); }

void CDungeonDataManager::SaveRewardedSideStory(int sideStoryID) {
    if (AddId(NewSideStoryImgList, sideStoryID)) SaveIdList(RewardedStoriesKey(), NewSideStoryImgList);
}

void CDungeonDataManager::DeleteRewardedSideStory(int sideStoryID) {
    if (std::erase(NewSideStoryImgList, sideStoryID)) SaveIdList(RewardedStoriesKey(), NewSideStoryImgList);
}

void CDungeonDataManager::RecruitCheckNewSideStoryOpen(float delay, Callback onEnd) {
    CNetwork::Instance()->Run(CoCheckNewSideStoryOpen(delay, std::move(onEnd)));
}
