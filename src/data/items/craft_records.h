#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "data/enums/schedule_enums.h"
#include "data/record.h"

/// A recipe for equipment.
struct CItemCraftTemplet {
    int ID = 0;
    ITEM_CRAFT_TYPE CraftType{};
    ITEM_SUB_TYPE ItemSubType{};
    int BasicStar = 0;
    int MaterialID_0 = 0;
    int MaterialCount_0 = 0;
    int MaterialID_1 = 0;
    int MaterialCount_1 = 0;
    int Price = 0;
    std::array<int, 4> RewardGroupID{};  ///< Groups of CItemCraftRewardTemplet; 0 is none.
    std::array<int, 4> RewardRate{};
    REFLECT(CItemCraftTemplet, ID, CraftType, ItemSubType, BasicStar, MaterialID_0, MaterialCount_0, MaterialID_1,
            MaterialCount_1, Price, As("RewardGroupID_#0", RewardGroupID), As("RewardRate_#0", RewardRate))
};

/// One possible result of a recipe for equipment.
struct CItemCraftRewardTemplet {
    int ID = 0;
    int GroupID = 0;
    int ItemID = 0;
    int RewardEquipSubOptionGroupID = 0;
    REFLECT(CItemCraftRewardTemplet, ID, GroupID, ItemID, RewardEquipSubOptionGroupID)
};

/// A category of the material crafting menu.
struct CItemCraftCategoryTemplet {
    int ID = 0;
    ITEM_CRAFT_TYPE CraftType{};
    int SubType = 0;
    std::string CategoryNameID;
    int LimitCount = 0;  ///< Crafts between two resets; 0 or less is no limit.
    RESET_TYPE ResetType{};
    REFLECT(CItemCraftCategoryTemplet, ID, CraftType, SubType, CategoryNameID, LimitCount, ResetType)
};

/// A recipe for a consumable.
struct CItemCraftConsumeTemplet {
    int ID = 0;
    int CategoryID = 0;
    int RewardID = 0;
    std::vector<int> MaterialIDList;
    std::vector<int> MaterialValueList;  ///< How many of each.
    int Price = 0;
    REFLECT(CItemCraftConsumeTemplet, ID, CategoryID, RewardID, As("MaterialIDs", MaterialIDList),
            As("MaterialValues", MaterialValueList), Price)
};

/// Turns materials into points, and points into rewards.
struct CItemCraftRecycleTemplet {
    int ID = 0;
    int CategoryID = 0;
    std::vector<int> RewardPointList;  ///< What each reward costs.
    std::vector<int> RewardIDList;
    int MaterialGroupID = 0;
    int Price = 0;
    REFLECT(CItemCraftRecycleTemplet, ID, CategoryID, As("RewardPoints", RewardPointList),
            As("RewardIDs", RewardIDList), MaterialGroupID, Price)
};

/// What one material is worth when recycled.
struct CItemRecycleMaterialGroupTemplet {
    int ID = 0;
    int GroupID = 0;
    REWARD_ITEM_TYPE RewardItemType{};
    int ItemID = 0;
    int Point = 0;
    REFLECT(CItemRecycleMaterialGroupTemplet, ID, GroupID, RewardItemType, ItemID, Point)
};
