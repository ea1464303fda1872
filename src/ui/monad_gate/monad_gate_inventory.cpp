/*
 * Fills the bag each time it opens, from the player's asset counts, the route's pending rewards
 * and the gate's own items.
 */
#include "ui/monad_gate/monad_gate_inventory.h"

#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"

void CUIMonadGateNodeInventoryPopup::Open() {
    m_ScrollViewReward->OnClickAction = [](const Shared<CUIRewardItemSlotData>&) {};
    OpenUI();
}

void CUIMonadGateNodeInventoryPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto gate = CDataManager::MonadGateData();
    const auto theme = gate->GetCurrentThemeTemplet();
    // Without a current theme both counts show 0.
    m_textCountAsset1->SetText(
        CExtension::ToCurrency(theme ? CPlayer::GetAssetQuantity(theme->MonadGateAsset_01) : int64_t(0)));
    m_textCountAsset2->SetText(
        CExtension::ToCurrency(theme ? CPlayer::GetAssetQuantity(theme->MonadGateAsset_02) : int64_t(0)));

    RewardSlotList lines;
    // The pending rewards go first, and a route without any adds nothing.
    if (const auto* route = gate->GetPlayRouteData(); route && route->RewardData)
        CUtilUI::GetRewardItemSlotDatasInPending(*route->RewardData, lines);
    // Items with a quantity below 1 stay out of the list.
    for (const auto& item : gate->GetMonadGateItemList())
        if (item.Quantity >= 1)
            lines.push_back(CUIRewardItemSlotData::Of(UI_REWARD_ITEM_TYPE::UIT_ITEM, item.ItemID, 0, item.Quantity));
    // The list is emptied before it is filled, so nothing from the last opening remains.
    m_ScrollViewReward->SetData(std::vector<Shared<CUIRewardItemSlotData>>{});
    m_ScrollViewReward->SetData(lines);
}
