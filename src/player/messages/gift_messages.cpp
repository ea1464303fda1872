#include "player/messages/gift_messages.h"

#include "features/progression/tasks/task_contents.h"
#include "player/characters/awakening.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

void CWebRES_GiftInfo::OnApply(const CWebRequestBase&) { CDataManager::AwakeningData()->SetUserNodeDatas(GiftList); }

void CWebRES_GiftEnchant::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_GiftEnchant>();
    CDataManager::AwakeningData()->UpgradeNodeData({asked.GiftID, asked.Level});
    CPlayer::ItemInventory().UpdateItems(UseItemList);

    CTaskContents tasks = AnswerSteps::SettleAssets(AssetList);
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_GIFT_ENCHANT] = 1;
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_GiftRestore::OnApply(const CWebRequestBase&) {
    CDataManager::AwakeningData()->RestoreNodeDatas();
    // The refund and the crystals left after the price both arrive in the total reward; the answer's own asset list
    // only repeats the price, and the reset feeds no mission.
    ReceiveTotalReward(RewardList, ResultInfoList);
}
