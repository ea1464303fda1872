#include "ui/monad_gate/monad_gate_inventory.h"

#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "player/player.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/ui_test.h"

#include <utility>

namespace {

/// The run's bag over what the route in play holds and the items found on the way.
struct MonadGateInventoryTest : UITest {
    ~MonadGateInventoryTest() override {
        Gate->Release();
        CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 0);
    }

    /// The (item, count) of each line the bag lists, in order.
    std::vector<std::pair<int, int64_t>> Lines(std::optional<WSRewardData> pending,
                                               std::vector<WSMonadItemDataType> items) {
        CWebRES_MonadGateGetNode answer;
        answer.MonadGateRouteList = std::vector<WSMonadGateRouteData>{
            {.RouteID = 1, .RewardData = std::move(pending), .Status = MONAD_GATE_ROUTE_STATUS_TYPE::PLAY}};
        answer.MonadGateItemList = std::move(items);
        Gate->SetMonadGateInfo(answer);
        const auto popup = Ui().GetUI<CUIMonadGateNodeInventoryPopup>();
        popup->Open();
        Step(10);
        std::vector<std::pair<int, int64_t>> lines;
        const auto list = popup->GetNode()->GetComponentInChildren<CUIRewardScrollView>();
        for (const auto& line : *list->CellData()) lines.emplace_back(line->ItemId, line->Count);
        Asset1 = popup->GetNode()->FindByName("Asset1")->GetComponent<Text>()->GetText();
        Asset2 = popup->GetNode()->FindByName("Asset2")->GetComponent<Text>()->GetText();
        popup->Close();
        Step(30);
        return lines;
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    std::string Asset1, Asset2;
};

TEST_F(MonadGateInventoryTest, TheBagListsWhatTheRouteHoldsThenTheItemsOfTheRunThatItHasAtLeastOneOf) {
    WSRewardData pending;
    pending.ItemList = {{.ItemID = 10201, .Quantity = 5}};
    const std::vector<WSMonadItemDataType> items = {{936601, 0}, {10202, 1}, {10203, 3}};
    using Lines_ = std::vector<std::pair<int, int64_t>>;
    EXPECT_EQ(Lines(pending, items), (Lines_{{10201, 5}, {10202, 1}, {10203, 3}}));
    EXPECT_EQ(Lines(std::nullopt, items), (Lines_{{10202, 1}, {10203, 3}}));
    EXPECT_EQ(Lines(pending, {}), (Lines_{{10201, 5}}));
    EXPECT_EQ(Lines(std::nullopt, {{936601, 0}}), Lines_{});
}

// The theme's coins are told with separators; its points, of which the player holds no entry, as 0. Of the route's
// pending assets only those it holds some of are listed, before its items.
TEST_F(MonadGateInventoryTest, TheThemesAssetsAreToldAndThePendingAssetsItHoldsNoneOfAreLeftOut) {
    Gate->SetTheme(1);
    CPlayer::SetAsset(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 12345);
    WSRewardData pending;
    pending.AssetList = {{ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1, 0},
                         {ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1, 7}};
    pending.ItemList = {{.ItemID = 10201, .Quantity = 5}};
    using Lines_ = std::vector<std::pair<int, int64_t>>;
    EXPECT_EQ(Lines(pending, {}), (Lines_{{0, 7}, {10201, 5}}));
    EXPECT_EQ(Asset1, "12,345");
    EXPECT_EQ(Asset2, "0");
}

}  // namespace
