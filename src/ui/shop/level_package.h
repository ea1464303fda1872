#pragma once

#include "features/progression/missions/mission_data.h"
#include "ui/shop/package_banner.h"

#include <array>
#include <functional>
#include <map>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIShopBuyButton;
class Slider;

/// One step of a level package: what it asks, what it gives, whether it is reached or taken, and its red dot once the
/// package is bought and the step can be claimed.
class CUIPackageMissionSlot : public Behaviour {
public:
    void SetSlot(Shared<CMissionTaskData> task, const Shared<CShopProductData>& product);
    void OnClickReward();
    void OnClickBuySpread();
    void Release() {}

    std::function<void(Shared<CMissionTaskData>)> ClickRewardAction;
    std::function<void(Shared<CMissionTaskData>)> ClickBuyAction;

private:
    Handle<Text> m_NameText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<RawImage> m_BGRawImage;
    Handle<CUIButton> m_IconButton;
    Handle<Node> m_CompleteObj;
    Handle<Image> m_TaskImage;
    Handle<Node> m_RedDotObj;
    Shared<CMissionTaskData> m_CurrentMissionTaskData;

    REFLECT(CUIPackageMissionSlot, m_NameText, m_ItemThumbnail, Optional(m_BGRawImage), Optional(m_IconButton),
            Optional(m_CompleteObj), m_TaskImage, m_RedDotObj, OnClickReward, OnClickBuySpread)
};

/// What the level packages share: their chains of steps and the gauge over them.
namespace LevelPackage {
/// The chain of a package: the package missions of the task group that its first package mission names.
MissionTasks Chain(int productID);
/// The gauge: each step an equal share, the current step filled by the way from the step before to its target.
float Gauge(const MissionTasks& tasks);
/// What one touch on a step claims: every claimable step of the chain up to the touched one.
std::vector<int> ClaimUpTo(const MissionTasks& chain, const CMissionTaskData& touched);
/// Whether a step's equipment would not fit; the inventory then says so.
bool RewardWouldNotFit(const CMissionTaskData& task);
}  // namespace LevelPackage

/// A package whose steps pay out as the player's counter reaches them; a step of a package not yet bought offers
/// the package, one of a bought package claims every reached step up to it.
class CUIPackageLevel : public CUIPackageBanner {
public:
    void SetData(Shared<CShopProductData> product) override;
    void OnClickReward(const Shared<CMissionTaskData>& task);
    void SetMissionSliderValue();

private:
    Routine CoClaim(std::vector<int> taskIDs);

    std::vector<Handle<CUIPackageMissionSlot>> m_MissionSlots;
    Handle<Slider> m_MissionSlider;
    MissionTasks m_MissionTaskDataList;

    REFLECT(CUIPackageLevel, m_MissionSlots, Optional(m_MissionSlider))
};

/// The packages of one group side by side, one step each, each bought on its own.
class CUIPackageLevelSpread : public CUIPackageBanner {
public:
    static constexpr size_t AdditionalCount = 4;

    void SetData(Shared<CShopProductData> product) override;
    void OnClickReward(const Shared<CMissionTaskData>& task);
    void OnClickBuySpread(const Shared<CMissionTaskData>& task);
    void SetMissionSliderValue();

    std::vector<std::function<void(Shared<CShopProductData>)>> ClickBuyActionAdditional;

private:
    Shared<CShopProductData> ProductOf(const CMissionTaskData& task) const;
    Routine CoClaim(int taskID);

    std::vector<Handle<CUIPackageMissionSlot>> m_MissionSlots;
    Handle<Slider> m_MissionSlider;
    std::vector<Handle<CUIShopBuyButton>> m_PurchaseButtonAdditional;
    std::array<Shared<CShopProductData>, AdditionalCount> m_CurrentProductDataAdditional;
    MissionTasks m_MissionTaskDataList;
    std::map<int, Shared<CShopProductData>> m_dicMisstionTaskToProduct;

    REFLECT(CUIPackageLevelSpread, m_MissionSlots, Optional(m_MissionSlider), Optional(m_PurchaseButtonAdditional))
};
