/*
 * Looks up a reward by its id, turns it into item slots and hands them to the scroll view.
 */
#include "ui/framework/reward_info_popup.h"

#include "data/items/reward_tables.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"

void CUIRewardInfoPopup::Open(int rewardID) {
    OpenUI();
    RewardSlotList slots;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(rewardID), slots);
    m_ScrollView->SetData(std::move(slots), false, true);
}
