#pragma once

#include "data/enums/dungeon_enums.h"
#include "data/enums/shop_enums.h"
#include "ui/dialogs/data_scheduler.h"

class CShopProductData;
class CUIDungeonPveData;
struct WSPveInfo;

/// Its entries are the shop manager's own `CShopProductData`.
class CUIGeneralShopDataScheduler : public CUIBaseDataScheduler {
public:
    CUIGeneralShopDataScheduler() : CUIBaseDataScheduler(UI_DATA_SCHEDULE::GENERAL_SHOP) {}

    bool AlramCheck() const override;

    /// The purchase bonuses already taken. Whoever takes another adds it.
    std::vector<int>& GetReciveDataList() { return m_ReceivedBonusRewardIDList; }
    std::vector<Shared<CShopProductData>> GetProductDatByCategory(PRODUCT_CATEGORY category) const;

private:
    RoutineOf<bool> Fetch() override;

    std::vector<int> m_ReceivedBonusRewardIDList;
    std::map<PRODUCT_CATEGORY, std::vector<Shared<CShopProductData>>> m_ProductListByCategory;
};

/// One `CUIRecruitData` for each banner.
class CUIRecruitDataScheduler : public CUIBaseDataScheduler {
public:
    CUIRecruitDataScheduler() : CUIBaseDataScheduler(UI_DATA_SCHEDULE::RECRUIT) {}

    bool AlramCheck() const override;

private:
    RoutineOf<bool> Fetch() override;
};

/// One `CUIDungeonPveData` for each repeatable mode.
class CUIDungeonPveDataScheduler : public CUIBaseDataScheduler {
public:
    CUIDungeonPveDataScheduler() : CUIBaseDataScheduler(UI_DATA_SCHEDULE::PVE) {}

    /// The mode's records, and blank ones for what the player has not begun.
    static Shared<CUIDungeonPveData> CreateDataFromMode(DUNGEON_MODE mode, const std::vector<WSPveInfo>& records);

private:
    RoutineOf<bool> Fetch() override;
};

/// Of `CUISideStoryData`.
class CUISideStoryDataScheduler : public CUIBaseDataScheduler {
public:
    CUISideStoryDataScheduler() : CUIBaseDataScheduler(UI_DATA_SCHEDULE::SIDESTORY) {}

private:
    RoutineOf<bool> Fetch() override;
};

/// Of `CUIRemainsData`.
class CUIRemainsDataScheduler : public CUIBaseDataScheduler {
public:
    CUIRemainsDataScheduler() : CUIBaseDataScheduler(UI_DATA_SCHEDULE::REMAINS) {}

private:
    RoutineOf<bool> Fetch() override;
};
