#include "features/shop/messages/feature_shop_messages.h"

#include "engine/pending.h"
#include "features/progression/tasks/content_task_manager.h"
#include "player/player.h"

namespace {

void StorePersonalShop(const std::optional<WSPersonalShopData>& shop) {
    if (shop) Pending("CFacilityManager: SetPersonalShop of its personal shop");
}

void StoreLimitedShop(const std::optional<WSPersonalLimitShopData>& shop) {
    if (shop) Pending("CFacilityManager: SetLimitedPersonalShop of its limited personal shop");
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
    contents.SetAsset(CPlayer::SetAssetList(AssetList));
    CContentTaskManager::Instance().ProcessMission(contents);
}

void CWebRES_PersonalLimitShopInfo::OnApply(const CWebRequestBase&) { StoreLimitedShop(PersonalLimitShopInfo); }

void CWebRES_PersonalLimitShopRefresh::OnApply(const CWebRequestBase&) {
    StoreLimitedShop(PersonalLimitShopInfo);
    CPlayer::SetAssetList(AssetList);
}
