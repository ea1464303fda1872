#pragma once

#include "data/enums/shop_enums.h"
#include "engine/scene/behaviour.h"
#include "features/progression/missions/mission_data.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIText;
class Node;

struct CUIGeneralShopBuyCountRewardItemData {
    CUIGeneralShopBuyCountRewardItemData(Shared<CMissionTaskData> task, bool isReceived, bool isNoti)
        : MissionTaskData(std::move(task)), IsReceived(isReceived), IsNoti(isNoti) {}

    Shared<CMissionTaskData> MissionTaskData;
    bool IsReceived = false;  ///< The reward has been taken.
    bool IsNoti = false;      ///< Reached and not taken: a tap claims it.
};

/// One step of a shop tab's buy-count mission: its reward, its target count, and a red dot while it can be claimed.
class CUIGeneralShopBuyCountRewardItem : public Behaviour {
public:
    void SetData(const CUIGeneralShopBuyCountRewardItemData& data);
    void Release();

private:
    void OnClick(const CUIGeneralShopBuyCountRewardItemData& data);
    static Routine CoClaim(Shared<CMissionTaskData> task);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIText> m_CountText;
    Handle<Node> m_RadDot;
    Handle<CUIButton> m_Button;

    REFLECT(CUIGeneralShopBuyCountRewardItem, m_ItemThumbnailSlot, m_CountText, m_RadDot, m_Button)
};

/// The strip of a shop tab's buy-count rewards, under the purchases counted so far.
class CUIGeneralShopBuyCountReward : public Behaviour {
public:
    void Init(SHOP_TAB_TYPE tab);
    void Release();

    /// The item data of the tasks, in task order.
    static std::vector<CUIGeneralShopBuyCountRewardItemData> ItemDatas(const MissionTasks& tasks);
    /// The purchases shown: the last task in progress, else the last one reached.
    static int64_t TotalBuyCount(const MissionTasks& tasks);

private:
    Handle<CUIText> m_RecommandTotalBuyCountText;
    std::vector<Handle<CUIGeneralShopBuyCountRewardItem>> m_BuyCountItems;

    REFLECT(CUIGeneralShopBuyCountReward, m_RecommandTotalBuyCountText, m_BuyCountItems)
};

/// One bonus of the recommended tab for a number of its purchases.
struct BuyBonusRewardCellData {
    BuyBonusRewardCellData() = default;
    BuyBonusRewardCellData(int templetID, bool isReceived, bool isNoti)
        : TempletID(templetID), IsReceived(isReceived), IsNoti(isNoti) {}

    int TempletID = 0;        ///< The bonus row.
    bool IsReceived = false;  ///< The bonus has been taken.
    bool IsNoti = false;      ///< Reached and not taken: a tap claims it.
};

/// A purchase bonus: its reward, the purchases it needs, a mark once reached and a red dot while it can be claimed.
class CUIShopBuyBonusRewardScrollCell : public CUIReuseCell<BuyBonusRewardCellData> {
public:
    void UpdateContent(const BuyBonusRewardCellData& data) override;

private:
    void OnClick(const BuyBonusRewardCellData& data);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIText> m_CountText;
    Handle<Node> m_RadDot;
    Handle<CUIButton> m_Button;
    Handle<Node> m_On;

    REFLECT(CUIShopBuyBonusRewardScrollCell, m_ItemThumbnailSlot, m_CountText, m_RadDot, m_Button, m_On)
};

class CUIShopBuyBonusRewardScrollView : public CUIReuseScrollView<BuyBonusRewardCellData> {
public:
    /// One entry for each bonus of the tab, in the table's order: taken when its id is among those received, and
    /// claimable when not taken and the purchases reach its count.
    static std::vector<BuyBonusRewardCellData> CellDatas(SHOP_TAB_TYPE tab, const std::vector<int>& received,
                                                         int64_t totalBuyCount);

    REFLECT(CUIShopBuyBonusRewardScrollView)
};
