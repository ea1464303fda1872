#pragma once

#include "base/date_time.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/shop/package_pages.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIShopScrollView;
class CUIText;
class Image;
class RectTransform;
class Slider;
class Text;

class CUIStepUpPackageScrollView;

/// One step-up group in the window's tab list: its title, its period, its banner and a dot while a step is free or a
/// mission reward waits; drawn in the selected or the plain look.
class CUIStepUpPackageScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& groupID) override;
    void SetScroll(Handle<CUIStepUpPackageScrollView> view) { m_Scroll = std::move(view); }

    /// "MM-dd ~ MM-dd" of the product, or its start and the open end.
    static std::string PeriodText(const CProductTemplet& product);

private:
    static void SetTexture(const std::string& name, const Handle<Image>& image);

    Handle<Node> m_OnObj;
    Handle<Node> m_OffObj;
    Handle<Node> m_OnNotiObj;
    Handle<Node> m_OffNotiObj;
    Handle<Text> m_OnTitleText;
    Handle<Text> m_OffTitleText;
    Handle<Text> m_OnTimeText;
    Handle<Text> m_OffTimeText;
    Handle<Image> m_OnBannerImage;
    Handle<Image> m_OffBannerImage;
    Handle<CUIStepUpPackageScrollView> m_Scroll;
    int m_nProductGroupID = 0;

    REFLECT(CUIStepUpPackageScrollCell, m_OnObj, m_OffObj, m_OnNotiObj, m_OffNotiObj, m_OnTitleText, m_OffTitleText,
            m_OnTimeText, m_OffTimeText, m_OnBannerImage, m_OffBannerImage)
};

class CUIStepUpPackageScrollView : public CUIReuseScrollView<int> {
public:
    int SelectProductGroupID() const { return m_SelectProductGroupID; }
    void SetSelectProductGroupID(int groupID) { m_SelectProductGroupID = groupID; }

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    int m_SelectProductGroupID = 0;

    REFLECT(CUIStepUpPackageScrollView)
};

/// One step of a step-up group: the package cell, marked when bought, with its step number and the look of the last.
class CUIShopStepUpPackageScrollCell : public CUIShopScrollPackageCell, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void SetLimitCount(const Shared<CShopProductData>& product) override;
    void UpdateSelection() override;

private:
    std::vector<Handle<Image>> m_BGImages;
    Handle<Image> m_CompleteImage;
    Handle<Image> m_SelectImage;
    Handle<Image> m_StepImage;
    Handle<Text> m_StepText;
    Handle<Image> m_StepNumberImage;
    Handle<Text> m_StepNumberText;

    REFLECT(CUIShopStepUpPackageScrollCell, m_BGImages, m_CompleteImage, m_SelectImage, m_StepImage, m_StepText,
            m_StepNumberImage, m_StepNumberText)
};

/// One reward of a step-up group's mission: what it gives, how many steps it needs, and its claim.
class CUIStepUpMissionSlot : public Behaviour {
public:
    void SetSlot(Shared<CMissionTaskData> task);
    void OnClickReward();

    std::function<void(const Shared<CMissionTaskData>&)> ClickRewardAction;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIText> m_StepNumerText;
    Handle<Image> m_PointImage;
    Handle<Image> m_StepImage;
    Handle<Node> m_RedDotObj;
    Handle<CUIButton> m_RewardButton;
    Shared<CMissionTaskData> m_MissionTaskData;

    REFLECT(CUIStepUpMissionSlot, m_ItemThumbnailSlot, m_StepNumerText, m_PointImage, m_StepImage, m_RedDotObj,
            m_RewardButton, OnClickReward)
};

/// The step-up packages: the groups on sale, newest first; for the chosen one its steps, bought one after another,
/// how far the player has climbed, its period, and the rewards of its mission.
class CUIStepUpPackageMain : public CUIWindow {
public:
    void Open(int groupID);
    void OnClickTap(int groupID);
    void OnClickShopBuy(const Shared<CShopProductData>& product);
    void OnClickReward(const Shared<CMissionTaskData>& task);
    void PurchaseCallback();

    /// A group met while sorting: its id and the start of its first product met.
    struct ProductGroupList {
        int ProductGroupID = 0;
        DateTime StartDate;
    };

    /// The groups on sale now whose first step has a banner, newest first.
    static std::vector<int> GroupsOnSale();
    int SelectedGroup() const { return m_ProductGroupID; }
    const std::vector<int>& Groups() const { return m_ProductGroupIDList; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetProductGroupIDList() { m_ProductGroupIDList = GroupsOnSale(); }

    // The guide figure's settings of the template; the window itself does not read them.
    int m_NPCID = 0;
    Handle<RectTransform> m_NPCRoot;

    void SetData();
    void SetMissionData();
    Routine CoReward(Shared<CMissionTaskData> task);

    Handle<Slider> m_StepSlider;
    Handle<CUIShopScrollView> m_ScrollView;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_PeriodTimeText;
    Handle<Slider> m_MissionSlider;
    /// The mission's row, left out while the player has no mission of the step-ups.
    Handle<Node> m_MissionRoot;
    std::vector<Handle<CUIStepUpMissionSlot>> m_StepUpMissionSlots;
    Handle<CUIStepUpPackageScrollView> m_TapScrollView;
    std::vector<int> m_ProductGroupIDList;
    int m_ProductGroupID = 0;

    REFLECT(CUIStepUpPackageMain, m_NPCID, Optional(m_NPCRoot), m_StepSlider, m_ScrollView, m_RemainTimeText,
            m_PeriodTimeText, m_MissionSlider, Optional(m_MissionRoot), m_StepUpMissionSlots, m_TapScrollView)
};
