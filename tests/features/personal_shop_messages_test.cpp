/*
 * Sends shop refresh and mission buy requests with prepared JSON answers and checks what the
 * answers do to the player's gold and to the mission feed. The cases start from 1000 gold, so
 * spending shows as the drop to the balance an answer carries. A recorder joins the content task
 * manager just around each refresh, so it notes what that one answer feeds.
 */
#include "base/json.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/task_recorder.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "net/service_test.h"
#include "player/player.h"

namespace {

using PersonalShopMessagesTest = ServiceTest;

WSAssetData Gold(int64_t quantity) { return {.AssetType = ASSET_TYPE::AT_GOLD, .Quantity = quantity}; }

// An asset in an answer is the new balance, not a change: 1000 gold followed by 700 is fed as 300
// spent. The limited shop takes the same 700 but feeds nothing.
TEST_F(PersonalShopMessagesTest, APaidRefreshOfThePersonalShopAloneFeedsItsSpendingToTheMissions) {
    struct Case {
        const char* what;
        bool limited;
        std::vector<WSAssetData> assets;
        int64_t goldAfter;
        bool fed;
        std::vector<std::pair<ASSET_TYPE, int64_t>> spent;
    };
    const Case cases[] = {
        {"the personal shop", false, {Gold(700)}, 700, true, {{ASSET_TYPE::AT_GOLD, 300}}},
        {"no assets in the answer", false, {}, 1000, false, {}},
        {"the limited shop", true, {Gold(700)}, 700, false, {}},
    };
    for (const Case& c : cases) {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
        TaskRecorder recorder;
        CContentTaskManager::Instance().AddContentManager(recorder);
        if (c.limited) {
            CWebRES_PersonalLimitShopRefresh answer;
            answer.PersonalLimitShopInfo = WSPersonalLimitShopData{.RefreshCount = 1};
            answer.AssetList = c.assets;
            EXPECT_TRUE(Send(CWebREQ_PersonalLimitShopRefresh(), ToJson(answer))) << c.what;
        } else {
            CWebRES_PersonalShopRefresh answer;
            answer.PersonalShopInfo = WSPersonalShopData{.RefreshCount = 1};
            answer.AssetList = c.assets;
            EXPECT_TRUE(Send(CWebREQ_PersonalShopRefresh(), ToJson(answer))) << c.what;
        }
        // The recorder is a local of the loop body, so the manager has to let go of it before the
        // body ends.
        CContentTaskManager::Instance().RemoveContentManager(recorder);
        EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), c.goldAfter) << c.what;
        EXPECT_EQ(!recorder.Feeds.empty(), c.fed) << c.what;
        EXPECT_EQ(recorder.Spent, c.spent) << c.what;
    }
}

TEST_F(PersonalShopMessagesTest, AMissionBuyListsOnlyATotalRewardAndAlwaysTakesItsAssets) {
    for (const bool total : {false, true}) {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
        CWebRES_MissionBuy answer;
        answer.AssetList = {Gold(400)};
        if (total) {
            WSRewardData reward;
            reward.RewardType = REWARD_TYPE::RT_TOTAL;
            reward.AssetList = {Gold(600)};
            answer.RewardList = {reward};
        }
        const auto bought = Send(CWebREQ_MissionBuy(), ToJson(answer));
        ASSERT_TRUE(bought) << total;
        EXPECT_EQ(bought.Result()->ResultInfoList.empty(), !total) << total;
        // With a total reward its 600 is the balance that stays, over the 400 of the answer's own
        // list.
        EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), total ? 600 : 400) << total;
    }
}

}  // namespace
