#pragma once

#include "data/enums/home_base_enums.h"
#include "engine/animation/animator_controller.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/framework/wording.h"

#include <functional>
#include <optional>

class Animator;
class CUIButton;
class CUIItemRewardScrollView;
class Image;
class ScrollRect;
class Text;

/// Everything that the player receives, one line after another. The reveal holds every window, this one too; then a
/// touch closes it. Closed before that from code, or while a popup without lines plays its opening, it only skips.
///
///     co_await
///     CUIManager::Instance().OpenReward(lines)->SetTitle(CSystemString::SYS_PURCHASE_COMPLETE)->RewardResult();
///
/// The value of the result is true only when the player chose to send the dispatch parties out again.
class CUIRewardPopup : public CUIWindow {
public:
    using Popup = Handle<CUIRewardPopup>;

    /// Shows the lines in the order given; merging equal ones is the caller's part. Without a list it only plays its
    /// opening, and the first touch ends that.
    Popup Open(std::optional<RewardInfoList> lines, bool isTouch = true, bool delayedItemChange = false);

    /// An empty title hides it.
    Popup SetTitle(Wording title);
    Popup SetMessage(Wording message);
    Popup SetTitleMessage(Wording title, Wording message) { return SetTitle(title)->SetMessage(message); }
    Popup SetItemDesc(Wording description);
    /// Offers to send those dispatch parties out again, for their tickets.
    Popup SetDetachment(const std::vector<int>& detachmentIds);
    /// Runs once, after the popup has closed.
    Popup OnComplete(std::function<void()> action);
    Popup OnRedetachment(std::function<void()> action);
    Popup SetReward(const RewardInfoList& lines);

    /// Clears the answer and hands it out; it is done when the popup closes.
    Shared<WindowResult<bool>> RewardResult();
    /// Shows every line at once.
    void Skip();
    /// During the reveal it only skips.
    void Close() override;
    /// Never while the reveal holds the windows.
    void Interactable(bool interactable) override;

    void OnClickRedetachment();
    void OnClickMoveAgit();

    bool IsPlaying() const { return m_IsPlaying; }
    const RewardInfoList& RewardInfos() const { return m_RewardInfos; }

private:
    void RefreshMessage();
    /// Sizes the popup to that many lines.
    void FitToLines(size_t count);
    void ShowRewardEnd();
    void ConvertEquipment();
    Routine CoShowReward(bool delayedItemChange);

    Handle<Animator> m_RewardAnimator;
    Handle<Text> m_TitleText;
    Handle<Text> m_MessageText;
    Handle<Text> m_ItemDescText;
    Handle<Node> m_RewardInfoRoot;
    Handle<CUIItemRewardScrollView> m_ScrollView;
    Handle<Node> m_TouchText;
    Handle<CUIButton> m_DimButton;
    Handle<RectTransform> m_ScrollViewPort;
    Handle<RectTransform> m_ScrollContent;
    Handle<Image> m_ScrollImage;
    Handle<Node> m_DetachmentBtns;
    Handle<Node> m_EnableUpgradeRedDot;
    Handle<Text> m_TicketText;

    RewardInfoList m_RewardInfos;
    bool m_IsPlaying = false;
    bool m_WindowsLocked = false;
    Shared<WindowResult<bool>> m_WindowResultBool = MakeShared<WindowResult<bool>>();
    RoutineHandle m_CoShowReward;
    std::function<void()> m_ActionClose;
    std::function<void()> m_RedetachmentAction;
    int m_HashRewardAnim = AnimatorHash("CM_Reward");
    std::string m_strTitle;
    std::string m_strMessage;
    std::string m_strRewardNotice;
    int m_nNeedTicket = 0;
    bool m_bIsTouch = true;
    DETACHMENT_CATEGORY_TYPE m_eDetachmentCategoryType{};

    REFLECT(CUIRewardPopup, m_RewardAnimator, m_TitleText, m_MessageText, m_ItemDescText, m_RewardInfoRoot,
            m_ScrollView, m_TouchText, m_DimButton, m_ScrollViewPort, m_ScrollContent, m_ScrollImage, m_DetachmentBtns,
            m_EnableUpgradeRedDot, m_TicketText, Optional(m_eDetachmentCategoryType), OnClickRedetachment,
            OnClickMoveAgit)
};
