#include "ui/framework/reward_info_popup.h"

#include "data/templet_manager.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"

void CUIRewardInfoPopup::Open(int rewardID) {
    OpenUI();
    RewardSlotList slots;
    CUtilUI::GetRewardItemSlotDatas(CTempletManager::Instance().GetRewardTemplet(rewardID), slots);
    m_ScrollView->SetData(std::move(slots), false, true);
}
