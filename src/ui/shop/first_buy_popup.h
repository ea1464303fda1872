#pragma once

#include "base/date_time.h"
#include "ui/framework/window.h"

#include <optional>
#include <string>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIItemThumbnailSlot;
class RawImage;
class Text;

/// The reward for the first purchase: taken here once it is earned, and until then advertised with a way to the shop
/// and a choice to be left alone for a week.
class CUIFirstBuyPopup : public PopupWindow, public IWindowResult<> {
public:
    static constexpr int MISSION_TASK_ID = 1100001;
    static constexpr std::string_view BANNER_IMG_NAME = "T_PopUp_Package_First_Buy";

    /// The general shop is open to the player and the reward has been earned but not taken.
    static bool CanFristBuyReward();
    static bool IsGetReward();

    /// Device preferences of the signed-in user: whether it has ever opened, and the end of the quiet week.
    static std::string ShownKey();
    static std::string QuietUntilKey();
    /// The end of the quiet week, if one runs at `now`.
    static std::optional<DateTime> QuietUntil(DateTime now);

    Shared<WindowResult<>> Open() {
        const auto result = NewResult();
        OpenUI();
        return result;
    }

    void OnClickReward();
    void OnClickMoveShop();
    void OnClickCancel();
    void OnClickDontShowForAWeekObj();

    bool IsRewardShown() const;
    bool IsShopShown() const;
    bool IsDontShowShown() const;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoReward();
    void PlayClose();

    Handle<RawImage> m_BannerImage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnails;
    std::vector<Handle<Text>> m_ItemNameTexts;
    Handle<CUIButton> m_RewardButton;
    Handle<CUIButton> m_CashShopButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_DontShowForAWeekToggleObj;
    Handle<Node> m_DontShowForAWeekObj;
    // A claim sent from this opening: the popup plays its close after the reward, and a tap then claims nothing.
    bool m_bClaiming = false;

    REFLECT(CUIFirstBuyPopup, m_BannerImage, m_ItemThumbnails, m_ItemNameTexts, m_RewardButton, m_CashShopButton,
            m_TweenGroupPlayer, m_DontShowForAWeekToggleObj, m_DontShowForAWeekObj, OnClickReward, OnClickMoveShop,
            OnClickCancel, OnClickDontShowForAWeekObj)
};
