/*
 * Applies the answers of the mission purchase and of the personal and limited shops to the
 * player's state. An info answer and a refresh answer store their shop through the same helper,
 * and a refresh also brings new asset totals.
 */
#include "features/shop/messages/feature_shop_messages.h"

#include "features/home_base/personal_shops.h"
#include "features/progression/tasks/content_task_manager.h"
#include "player/player.h"

namespace {

void StorePersonalShop(const std::optional<WSPersonalShopData>& shop) {
    CFacilityManager::PersonalShop().SetPersonalShop(shop);
}

void StoreLimitedShop(const std::optional<WSPersonalLimitShopData>& shop) {
    CFacilityManager::LimitedPersonalShop().SetLimitedPersonalShop(shop);
}

}  // namespace

void CWebRES_MissionBuy::OnApply(const CWebRequestBase&) {
    CPlayer::SetAssetList(AssetList);
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_PersonalShopInfo::OnApply(const CWebRequestBase&) { StorePersonalShop(PersonalShopInfo); }

void CWebRES_PersonalShopRefresh::OnApply(const CWebRequestBase&) {
    StorePersonalShop(PersonalShopInfo);
    CTaskContents contents;
    // SetAssetList's result goes on to the tasks, so missions see the assets of this refresh. The
    // limited shop's refresh sets its totals without reporting them.
    contents.SetAsset(CPlayer::SetAssetList(AssetList));
    CContentTaskManager::Instance().ProcessMission(contents);
}

void CWebRES_PersonalLimitShopInfo::OnApply(const CWebRequestBase&) { StoreLimitedShop(PersonalLimitShopInfo); }

void CWebRES_PersonalLimitShopRefresh::OnApply(const CWebRequestBase&) {
    StoreLimitedShop(PersonalLimitShopInfo);
    CPlayer::SetAssetList(AssetList);
}
