#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "features/home_base/facility_manager.h"
#include "ui/display/display_item.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIDisplayItemScrollView;
class Image;
class RectTransform;
class Text;
struct CAetherRewardData;

/// One slot's hourly rate.
class CUIAetherRewardInfo : public Component {
public:
    Handle<Text> m_RewardTimeText;
    REFLECT(CUIAetherRewardInfo, m_RewardTimeText)
};

/// One of the item slot's bonus rows.
class CUIAetherHourRewardInfo : public Component {
public:
    Handle<Text> m_RewardTimeText;
    Handle<Image> m_RewardIcon;
    REFLECT(CUIAetherHourRewardInfo, m_RewardTimeText, m_RewardIcon)
};

/// What the item slot yields, and the event coins and forge sparks that it adds each hour.
class CUIAetherChangerAddReward : public Behaviour {
public:
    enum class AETHER_ADD_REWARD_TYPE { EVENT_COIN = 0, EFFECTION = 1 };

    void Open(const DisplayItemList& items);
    void Close() { GetNode()->SetActive(false); }
    bool IsOpen() const { return GetNode()->IsActive(); }

private:
    void SetBonusRow(AETHER_ADD_REWARD_TYPE row, const DisplayItemList& base);

    Handle<CUIDisplayItemScrollView> m_ScrollView;
    std::vector<Handle<CUIAetherHourRewardInfo>> m_AetherRewardInfos;  ///< By `AETHER_ADD_REWARD_TYPE`.
    int m_RewardItemCount = 0;
    DisplayItemList m_ViewRewardItems;

    REFLECT(CUIAetherChangerAddReward, m_ScrollView, m_AetherRewardInfos, Close)
};

/// The day's special reward: so many hours of every open slot at once, free the first time, then for crystals.
class CUIAetherChangerSpecialReward : public Behaviour {
public:
    void Open(const DisplayItemList& items, std::function<void()> take);
    void Close() { GetNode()->SetActive(false); }
    bool IsOpen() const { return GetNode()->IsActive(); }
    void OnClickBuy();

private:
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Handle<CUIButton> m_BuyButton;
    Handle<CUIButton> m_FreeButton;
    Handle<Text> m_DescText;
    Handle<Text> m_BuyPrice;
    Handle<Text> m_RemainBuyCount;
    std::function<void()> m_Action;
    int m_Price = 0;

    REFLECT(CUIAetherChangerSpecialReward, m_ScrollView, m_BuyButton, m_FreeButton, m_DescText, m_BuyPrice,
            m_RemainBuyCount, OnClickBuy, Close)
};

/// The aether changer: what has piled up, each slot's rate, the way to the cap, collecting it all, and the day's
/// special reward. Beside its facility in the home base, or a popup in the middle of the lobby.
class CUIAetherChanger : public CUIWindow {
public:
    using AETHER_REWARD_TYPE = CFacilityManager::AETHER_REWARD_TYPE;

    /// `onClose` runs when the window closes.
    void Open(std::function<void()> onClose = {});

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    bool OnTopMenuBackStep() override;

    void SetPage();
    void OnClickReceive() { Run(CoReceive()); }
    void OnClickFacility();
    void OnClickAddReward();
    void OnClickSpecialReward();
    /// In the lobby it closes; in the home base, where it is a step of the way back, it goes back a step.
    void OnClickClose();

    /// The entries that `count` of a slot stands for; the item slot's are its reward's, each times the count.
    static DisplayItemList DisplayItems(AETHER_REWARD_TYPE type, int64_t count);
    /// What the special reward gives of each open slot, at the rates of now.
    static DisplayItemList SpecialRewardItems();
    /// "{0:0.##}/1h" of the slot's rate, "0/1h" while it is closed.
    static std::string RateText(AETHER_REWARD_TYPE type);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    /// Closes the sub-popup in front, if one is open.
    bool CloseSubPopup();
    void DrawPage();
    void DrawSpecialReward();
    Routine CoCheckAetherReward();
    Routine CoReceive();
    Routine CoTakeSpecial();
    std::string ProgressText() const;

    Handle<CUIAetherChangerSpecialReward> m_CUIAetherChangerSpecialReward;
    Handle<CUIAetherChangerAddReward> m_CUIAetherChangerAddReward;
    Handle<RectTransform> m_Popup;
    Handle<Node> m_AgitButton;
    Handle<Node> m_dim;
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    std::vector<Handle<CUIAetherRewardInfo>> m_AetherRewardInfos;  ///< Slots 0 to 6; the item slot has none.
    Handle<Text> m_ProgressTimeText;
    Handle<Text> m_SpecialRewardText;
    Handle<CUIButton> m_RewardButton;
    Handle<Node> m_RewardRedDotObject;
    Handle<Node> m_SpecialRewardRedDotObject;

    Shared<CAetherRewardData> m_TimeRewardData;
    DisplayItemList m_Items;
    DisplayItemList m_specialRewardItems;
    DisplayItemList m_addRewardItems;
    RoutineHandle m_CoCheckReward;
    std::function<void()> m_Result;
    double m_NextReload = 0;  ///< A failed reload waits this long before the next, in real seconds.

    REFLECT(CUIAetherChanger, m_CUIAetherChangerSpecialReward, m_CUIAetherChangerAddReward, m_Popup, m_AgitButton,
            m_dim, m_ScrollView, m_AetherRewardInfos, m_ProgressTimeText, m_SpecialRewardText, m_RewardButton,
            m_RewardRedDotObject, m_SpecialRewardRedDotObject, OnClickReceive, OnClickFacility, OnClickAddReward,
            OnClickSpecialReward, OnClickClose)
};
