#pragma once

#include "engine/scene/behaviour.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <vector>

class CMissionTaskData;
class CUIAdventureLicenseTitleSelectWindow;
class CUIItemThumbnailSlot;
class CUIUserFrameItem;
class Image;
class RawImage;
class Slider;
class Text;

/// One level reward of the licence's strip.
struct CAdventureLicenseLevelRewardScrollData {
    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void(const CAdventureLicenseLevelRewardScrollData&)> m_OnClick;
};

class CUIAdventureLicenseLevelRewardScrollCell : public CUIReuseCell<CAdventureLicenseLevelRewardScrollData> {
public:
    void UpdateContent(const CAdventureLicenseLevelRewardScrollData& data) override;

private:
    void OnClickReward();

    CAdventureLicenseLevelRewardScrollData m_Data;
    Handle<Text> m_LevelText;
    Handle<CUIItemThumbnailSlot> m_ItemSlot;
    Handle<Text> m_RewardNameText;
    Handle<Text> m_RewardDescText;
    Handle<Node> m_ClaimButton;
    Handle<Node> m_RedDot;
    Handle<Node> m_DoneDim;
    Handle<Node> m_DoneCheck;
    Handle<Node> m_ReachedMark;
    Handle<Node> m_PlainMark;

    REFLECT(CUIAdventureLicenseLevelRewardScrollCell, m_LevelText, m_ItemSlot, m_RewardNameText, m_RewardDescText,
            m_ClaimButton, m_RedDot, m_DoneDim, m_DoneCheck, m_ReachedMark, m_PlainMark, OnClickReward)
};

class CUIAdventureLicenseLevelRewardScrollView : public CUIReuseScrollView<CAdventureLicenseLevelRewardScrollData> {
    REFLECT(CUIAdventureLicenseLevelRewardScrollView)
};

/// The level rewards under a bar of the levels reached; one claim takes every reward that waits.
class CUIAdventureLicenseLevelRewardItem : public Behaviour {
public:
    void Open();
    void Close() { GetNode()->SetActive(false); }
    /// The bar's value for `reached` of `count` rewards, on a bar from 0 to `count`.
    static float ProgressValue(int reached, int count);

protected:
    void LateUpdate() override;

private:
    void OnClickScrollCell(const CAdventureLicenseLevelRewardScrollData& entry);
    void SetNotiObject();

    Handle<CUIAdventureLicenseLevelRewardScrollView> m_ScrollView;
    Handle<Slider> m_ProgressSlider;
    Handle<Node> m_ProgressBackground;

    REFLECT(CUIAdventureLicenseLevelRewardItem, m_ScrollView, m_ProgressSlider, m_ProgressBackground)
};

/// The licence's own tab: the player's picture, name and title, the licence's grade, level and experience, and the
/// level rewards.
class CUIAdventureLicenseInfoItem : public Behaviour {
public:
    void Open();
    void Close() { GetNode()->SetActive(false); }

private:
    void OnClickChangeTitle();
    void OnClickMoveShop();
    void OnClickMoveGift();
    /// The title window's close action: a confirmed change of title is sent, and worn once the server agrees.
    void OnCloseTitleSelectItem(Handle<CUIAdventureLicenseTitleSelectWindow> window);
    Routine CoChangeTitle(int titleID);

    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_NameText;
    Handle<Text> m_TitleText;
    Handle<RawImage> m_LicenseIcon;
    Handle<Text> m_LevelText;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_ExpText;
    Handle<CUIAdventureLicenseLevelRewardItem> m_LevelRewardItem;

    REFLECT(CUIAdventureLicenseInfoItem, m_UserFrameItem, m_NameText, m_TitleText, m_LicenseIcon, m_LevelText,
            m_LevelNameText, m_ExpText, m_LevelRewardItem, OnClickChangeTitle, OnClickMoveShop, OnClickMoveGift)
};
