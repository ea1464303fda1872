#pragma once

#include "ui/framework/window.h"

#include <cstdint>

class CTweenGroupPlayer;
class CUIItemThumbnailSlot;
class Image;
class Text;

/// What a reward costs the player, and what of that currency the player holds.
struct CRewardBuyData {
    int RewardID = 0;
    int64_t HaveCount = 0;
    int64_t NeedCost = 0;
};

/// Asks whether to pay for one reward. The answer is true only when the player confirmed and could afford it.
///
///     if (!co_await CUIManager::Instance().GetUI<CUIRewardBuyPopup>()->Open({rewardId, held, cost})) co_return;
class CUIRewardBuyPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(CRewardBuyData rewardBuyData);

    /// Without enough of the currency it says so and stays.
    void OnClickConfirm();
    void OnClickCancel() { Close(); }
    /// The close tween, then the close.
    void TweenClose();

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }
    void Release() override;

private:
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_TitleText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Text> m_TitleDesc;
    Handle<Image> m_IconImage;
    Handle<Text> m_NeedCostText;
    CRewardBuyData m_RewardBuyData;

    REFLECT(CUIRewardBuyPopup, m_TitleText, m_ItemThumbnailSlot, m_TitleDesc, m_IconImage, m_NeedCostText,
            OnClickConfirm, OnClickCancel, TweenClose)
};
