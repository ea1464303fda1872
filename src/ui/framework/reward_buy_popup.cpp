/*
 * Shows one reward with its price and lets the player confirm or cancel. Open stores the data and
 * returns a result that the caller waits on; confirming sets it to true, and closing completes it
 * either way. Nothing is paid here, so the caller has to charge the player.
 */
#include "ui/framework/reward_buy_popup.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

Shared<WindowResult<bool>> CUIRewardBuyPopup::Open(CRewardBuyData rewardBuyData) {
    const auto result = NewResult();
    // Must be stored before OpenUI, since OnOpen fills the window from it.
    m_RewardBuyData = rewardBuyData;
    OpenUI();
    return result;
}

void CUIRewardBuyPopup::OnOpen() {
    m_TweenGroupPlayer = GetTweenGroupPlayer();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    CExtension::SetText(m_TitleText, GetML("SYS_REWARD_INFO"));
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(m_RewardBuyData.RewardID);
    // Only the reward's first item is shown; if there is none, the slot is left untouched.
    if (!items.empty()) m_ItemThumbnailSlot->SetData(items.front());
    m_IconImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, "CM_TopMenu_WholeArea"));
    CExtension::SetText(m_NeedCostText, Format("{0:N0}", m_RewardBuyData.NeedCost));
    // Holding exactly the price is enough: 100 of 100 gets the normal colour, 99 of 100 the
    // warning one.
    m_NeedCostText->SetColor(m_RewardBuyData.HaveCount < m_RewardBuyData.NeedCost ? CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR
                                                                                  : CUtilUI::TEXT_ENABLE_COLOR);
}

void CUIRewardBuyPopup::OnClickConfirm() {
    if (m_RewardBuyData.HaveCount < m_RewardBuyData.NeedCost) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    // Set before Close, because OnClose completes the result with the value it then has.
    m_Result->Value = true;
    Close();
}

// The popup's own close plays the close tween before it closes; playing it once more first would leave the popup
// waiting on a tween that is still finishing, and it would never close.
void CUIRewardBuyPopup::TweenClose() { Close(); }

void CUIRewardBuyPopup::Release() { m_ItemThumbnailSlot->Release(); }
