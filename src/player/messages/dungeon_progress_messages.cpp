/*
 * Applies the server's answers about dungeon progress, star rewards, side stories and other
 * players' clear decks to the shared CDungeonDataManager. The two reward answers run the same
 * path: find the reward, receive it, mark it as collected, then feed the resulting characters and
 * assets to the tasks through FeedStarReward.
 */
#include "player/messages/dungeon_progress_messages.h"

#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/messages/answer_steps.h"

#include <algorithm>

namespace {

void FeedStarReward(const RewardChanges& changes) {
    CTaskContents tasks;
    tasks.GetCharacterList = changes.NewCharacters;
    tasks.SetAsset(changes.Assets);
    AnswerSteps::FeedTasks(tasks);
}

}  // namespace

void CWebRES_DungeonInfo::OnApply(const CWebRequestBase&) {
    CDungeonDataManager::Instance().Initialize(DungeonList, AreaList, TempletDungeonTeamConditionList);
}

void CWebRES_AreaReward::OnApply(const CWebRequestBase&) {
    const WSRewardData* reward = FindReward(RewardList);
    // An answer without a reward marks nothing as collected and feeds no tasks.
    if (!reward) return;

    const RewardChanges changes = ReceiveReward(*reward, ResultInfoList);
    for (const int step : RewardNumList) CDungeonDataManager::Instance().SetRewardData(AreaID, step);
    FeedStarReward(changes);
}

void CWebRES_SideStoryReward::OnApply(const CWebRequestBase& request) {
    const WSRewardData* reward = FindReward(RewardList);
    if (!reward) return;

    const RewardChanges changes = ReceiveReward(*reward, ResultInfoList);
    // The answer's ID wins and the request's fills in for a 0: answer 0 with request 7 marks story
    // 7, and 0 in both marks none.
    const int storyID = SideStoryID != 0 ? SideStoryID : request.As<CWebREQ_SideStoryReward>().SideStoryID;
    if (storyID != 0) CDungeonDataManager::Instance().SetSideStroyRewardData(storyID);
    FeedStarReward(changes);
}

void CWebRES_DungeonClearDeckInfo::OnApply(const CWebRequestBase&) {
    if (DungeonClearDeckList.empty()) return;

    // The items are other players', and must not be taken for the player's own.
    for (WSDungeonClearDeckData& deck : DungeonClearDeckList) {
        for (WSDungeonClearDeckCharAndItemData& member : deck.CharAndItemList) {
            for (WSItemData& item : member.ItemList) item.ItemUID = 0;
        }
    }
    // Fastest clear first; equal times keep the order the server sent. The whole list is filed
    // under the first deck's dungeon, so it has to concern a single dungeon.
    std::ranges::stable_sort(DungeonClearDeckList, {}, &WSDungeonClearDeckData::ClearTime);
    CDungeonDataManager::Instance().AddClearDeckData(DungeonClearDeckList.front().DungeonID, DungeonClearDeckList);
}
