#include "ui/monad_gate/monad_gate_finish.h"

#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/player.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/button.h"
#include "ui/display/reward_info.h"
#include "ui/monad_gate/monad_gate_node_map.h"
#include "ui/ui_test.h"

namespace {

using enum UI_REWARD_ITEM_TYPE;

struct MonadGateFinishTest : WithService<UITest> {
    MonadGateFinishTest() {
        Service.Answer("monadGate/route/complete", "{}");
        Gate->SetTheme(1);
    }
    ~MonadGateFinishTest() override {
        Gate->Release();
        CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 0);
    }

    /// The preview as its answer fills it. The reward tells the totals that taking it would leave: with 1000 of the
    /// gate's coins and none of its points held, it gives 120 coins, 30 points and two of an item.
    static Shared<CWebRES_MonadGateRouteRewardPreview> Preview(bool rewarded) {
        CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 1000);
        CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1, 0);
        auto preview = MakeShared<CWebRES_MonadGateRouteRewardPreview>();
        if (rewarded) {
            WSRewardData reward;
            reward.AssetList = {{ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 1120},
                                {ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1, 30}};
            reward.ItemList = {{.ItemID = 10201, .Quantity = 2}};
            preview->RewardList = {reward};
        }
        preview->OnApply(CWebREQ_MonadGateRouteRewardPreview());
        return preview;
    }

    static Handle<Node> Find(std::string_view path) {
        return Node::FindAnywhere("CUIMonadGateNodeFinishPopup/" + std::string(path), true);
    }
    /// The kinds of the lines that a reward list under `path` holds.
    static std::vector<UI_REWARD_ITEM_TYPE> Kinds(std::string_view path) {
        const auto list = Find(path)->GetComponentInChildren<CUIResultRewardScrollView>();
        std::vector<UI_REWARD_ITEM_TYPE> kinds;
        for (const auto& line : *list->CellData()) kinds.push_back(line->m_eType);
        return kinds;
    }
    static std::string TextOf(std::string_view path) { return Find(path)->GetComponent<Text>()->GetText(); }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateNodeFinishPopup> Popup = Ui().GetUI<CUIMonadGateNodeFinishPopup>();
};

// The gate's two assets are told on their own lines and left out of the rewards beside them; the closing panel lists
// every line. Taking the rewards completes the route with them, and only the answer closes the popup.
TEST_F(MonadGateFinishTest, TheAssetsStandApartFromTheRewardsAndTakingThemCompletesTheRoute) {
    bool closed = false;
    Popup->Open(nullptr, Preview(true), [&] { closed = true; }, true);
    Play({"wait CUIMonadGateNodeFinishPopup/Finish"});
    EXPECT_EQ(TextOf("Ending/Title"), GetML("SYS_POPUP_MONAD_GATE_FAIL"));
    EXPECT_EQ(TextOf("Right/Asset1"), "+120");
    EXPECT_EQ(TextOf("Right/Asset2"), "+30");
    EXPECT_EQ(Kinds("RewardGroup"), std::vector{UIT_ITEM});

    Play({"seconds 3", "tap CUIMonadGateNodeFinishPopup/Finish", "wait CUIMonadGateNodeFinishPopup/Close/Take"});
    EXPECT_EQ(Kinds("Close/RewardView"),
              (std::vector{UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1, UIT_AT_MONAD_GATE_ENHANCE_ASSET_1, UIT_ITEM}));
    EXPECT_FALSE(Find("Close/Empty")->IsActive());
    Play({"tap CUIMonadGateNodeFinishPopup/Close/Take", "gone CUIMonadGateNodeFinishPopup"});
    EXPECT_TRUE(Service.Last("monadGate/route/complete")["IsGetReward"].AsBool());
    EXPECT_TRUE(closed);
}

// With nothing to take the panel says so and its take button refuses; leaving still completes the route, without the
// rewards.
TEST_F(MonadGateFinishTest, WithNothingToTakeOnlyLeavingCompletesTheRoute) {
    bool closed = false;
    Popup->Open(nullptr, Preview(false), [&] { closed = true; }, true);
    Play({"wait CUIMonadGateNodeFinishPopup/Finish"});
    EXPECT_FALSE(Find("RewardGroup/Rewards")->IsActive());
    EXPECT_EQ(TextOf("Right/Asset1"), "+0");

    Play({"seconds 3", "tap CUIMonadGateNodeFinishPopup/Finish", "wait CUIMonadGateNodeFinishPopup/Close/Empty"});
    EXPECT_FALSE(Find("Close/RewardView")->IsActive());
    EXPECT_FALSE(Find("Close/Take")->GetComponent<CUIButton>()->Interactable());
    Play({"tap CUIMonadGateNodeFinishPopup/Close/Leave", "gone CUIMonadGateNodeFinishPopup"});
    EXPECT_FALSE(Service.Last("monadGate/route/complete")["IsGetReward"].AsBool());
    EXPECT_TRUE(closed);
}

}  // namespace
