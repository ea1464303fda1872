#pragma once

#include "features/progression/missions/mission_data.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class RawImage;
class Text;

/// A grow package pays out as the story goes on: a free line of steps that every player claims, and a paid line that
/// is claimed once the package is bought. Each step is a mission; one claim takes every claimable step of its line.
namespace GrowPackage {

MissionTasks Tasks(MISSION_CATEGORY_TYPE category, int groupID);

}  // namespace GrowPackage

/// Placed on grow package templates; it holds nothing and does nothing.
class CUIGeneralShopGrowPack : public Behaviour {
    REFLECT(CUIGeneralShopGrowPack)
};

/// One step of the free line: the stage that completes it, its area's picture, its reward and its state.
class CUIGeneralShopGrowPackageFreeItem : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, int nIndex, std::function<void()> onGetReward);
    void OnClickItem();
    static MissionTasks GetMissionTaskDatas(int groupID, MISSION_CATEGORY_TYPE category) {
        return GrowPackage::Tasks(category, groupID);
    }

private:
    Handle<Text> m_DescText;
    Handle<Text> m_StepText;
    Handle<RawImage> m_AreaRawImage;
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_NotiObject;
    Handle<Node> m_RewardButton;
    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void()> m_OnGetReward;

    REFLECT(CUIGeneralShopGrowPackageFreeItem, m_DescText, m_StepText, m_AreaRawImage, m_RewardItemSlot,
            m_CompleteObject, m_NotiObject, m_RewardButton, OnClickItem)
};

/// One step of the paid line: its reward, claimable only once the package is bought.
class CUIGeneralShopGrowPackagePurchaseItem : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, bool bIsBuy, std::function<void()> onGetReward);
    void OnClickItem();
    static MissionTasks GetMissionTaskDatas(int groupID, MISSION_CATEGORY_TYPE category) {
        return GrowPackage::Tasks(category, groupID);
    }

private:
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_NotiObject;
    Handle<Node> m_RewardButton;
    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void()> m_OnGetReward;
    bool m_bIsBuy = false;

    REFLECT(CUIGeneralShopGrowPackagePurchaseItem, m_RewardItemSlot, m_NotiObject, m_RewardButton, OnClickItem)
};

/// The grow package tab: the current package of the chain, its price or that it is bought, and its two lines.
class CUIGeneralShopGrowPackageItem : public Behaviour {
public:
    void Open();
    void OnClickBuyButton();
    static MissionTasks GetMissionTaskDatas(int groupID, MISSION_CATEGORY_TYPE category) {
        return GrowPackage::Tasks(category, groupID);
    }

    /// The first package of the chain with a reward still to take; the last one stays once its paid line is taken.
    static Shared<CShopProductData> GetCurrentProduct(const CUtils::ShopProductList& products);

    const Shared<CShopProductData>& Current() const { return m_CurrentProductData; }

private:
    void Build();

    Handle<Text> m_TitleText;
    Handle<Text> m_BuyCountText;
    Handle<Text> m_CostText;
    Handle<Text> m_PercentText;
    Handle<Text> m_DescText;
    std::vector<Handle<CUIGeneralShopGrowPackageFreeItem>> m_NormalItems;
    std::vector<Handle<CUIGeneralShopGrowPackagePurchaseItem>> m_PurchaseItems;
    Handle<Node> m_LockObject;
    Handle<CUIButton> m_BuyButton;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    Shared<CShopProductData> m_CurrentProductData;

    REFLECT(CUIGeneralShopGrowPackageItem, m_TitleText, m_BuyCountText, m_CostText, m_PercentText, m_DescText,
            m_NormalItems, m_PurchaseItems, m_LockObject, m_BuyButton, OnClickBuyButton)
};
