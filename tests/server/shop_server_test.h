#pragma once

#include "foundation/common_define.h"
#include "server/server_test.h"

/// An account with crystals and gold for the shop's purchases, and a refusal that leaves the screen clear.
class ShopServerTest : public ServerTest {
protected:
    ShopServerTest() {
        Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
        Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 100000);
    }

    /// Sends a request that the server is expected to refuse, and clears what the refusal showed.
    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    }
    static int64_t Gold() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
};
