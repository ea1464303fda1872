#include "ui/monad_gate/monad_gate_inventory.h"

#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/ui_test.h"

#include <utility>

namespace {

/// The run's bag over what the route in play holds and the items found on the way.
struct MonadGateInventoryTest : UITest {
    ~MonadGateInventoryTest() override { Gate->Release(); }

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
        popup->Close();
        Step(30);
        return lines;
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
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

}  // namespace
