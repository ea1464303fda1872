#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "data/record.h"

/// One enchant level of a sub type. The four arrays hold, by basic star, the total experience that an item of that
/// grade needs for the level.
struct CItemEnchantTemplet {
    int ID = 0;
    uint8_t EnchantLevel = 0;
    ITEM_SUB_TYPE ItemSubType{};
    int UpgradePricePerExp = 0;
    float UpgradeFactorforOP = 0;       ///< What the level adds to the factor of the main options.
    float UpgradePriceRestoration = 0;  ///< The share of the experience that a reset returns.
    std::array<int, 6> Normal{};
    std::array<int, 6> Magic{};
    std::array<int, 6> Rare{};
    std::array<int, 6> Unique{};
    REFLECT(CItemEnchantTemplet, ID, EnchantLevel, ItemSubType, UpgradePricePerExp, UpgradeFactorforOP,
            UpgradePriceRestoration, As("Normal_#1", Normal), As("Magic_#1", Magic), As("Rare_#1", Rare),
            As("Unique_#1", Unique))

    /// Scaled by `rate`, an item's ItemEnchantCostRate. 0 for a star without a column.
    int RequireExp(ITEM_GRADE grade, int basicStar, int rate) const;

    /// The same by a column's name, like "Rare_4". 0 for any other name.
    int RequireExp(std::string_view column, int rate) const;
};

/// The experience that an item gives as an enchant material, or as a present.
struct CItemEnchantExpTemplet {
    int ID = 0;
    ITEM_SUB_TYPE ItemSubType{};
    ITEM_GRADE ItemGrade{};
    int BasicStar = 0;
    int ExpValue = 0;
    REFLECT(CItemEnchantExpTemplet, ID, ItemSubType, ItemGrade, BasicStar, ExpValue)
};

/// The four break-limit steps: the price of each, and what it adds to the factor of the main options.
struct CItemBreakLimitTemplet {
    int ID = 0;
    int BasicStar = 0;
    ITEM_GRADE ItemGrade{};
    std::array<int, 4> PriceArr{};
    std::array<float, 4> FactorArr{};
    REFLECT(CItemBreakLimitTemplet, ID, BasicStar, ItemGrade, As("Price#1", PriceArr), As("Factor#1", FactorArr))
};

struct CItemSmeltingTemplet {
    int ID = 0;
    int BasicStar = 0;
    ITEM_GRADE ItemGrade{};
    int MaterialID = 0;
    std::array<int, 9> MaterialCounts{};  ///< The last three need a singularity step.
    int Price = 0;
    REFLECT(CItemSmeltingTemplet, ID, BasicStar, ItemGrade, MaterialID, As("MaterialCount#1", MaterialCounts), Price)
};

/// One step in a line of materials.
struct CItemMergeTemplet {
    int ID = 0;
    ITEM_MERGE_TYPE ItemMergeType{};
    int ItemID = 0;
    int ItemCount = 0;
    int ResultItemID = 0;
    int ResultItemCount = 0;
    int Price = 0;
    REFLECT(CItemMergeTemplet, ID, ItemMergeType, ItemID, ItemCount, ResultItemID, ResultItemCount, Price)
};

struct CItemOptionChangeTemplet {
    int ID = 0;
    ChangeType ChangeOptionType{};
    int BasicStar = 0;
    ITEM_GRADE ItemGrade{};
    int MaterialID = 0;
    int MaterialCount = 0;
    int Price = 0;
    int RewardEquipSubOptionGroupID = 0;
    REFLECT(CItemOptionChangeTemplet, ID, ChangeOptionType, BasicStar, ItemGrade, MaterialID, MaterialCount, Price,
            RewardEquipSubOptionGroupID)
};

/// A unique option, or the bonuses of a set for two (2P) and four (4P) pieces.
struct CItemSpecialOptionTemplet {
    int ID = 0;
    int GroupID = 0;
    int Level = 0;
    bool IsAdd = false;         ///< It joins the group's lower levels instead of replacing them.
    bool IgnoreLowSet = false;  ///< The four-piece buff replaces the two-piece one.
    std::vector<int> BreakLimitCountList;
    Symbol NameIDSymbol;
    std::vector<std::string> DescIDList;  ///< One key, or one for each size of the set.
    Symbol SimpleDescIDSymbol;
    Symbol CustomCraftDescIDSymbol;
    std::string IconName;
    std::vector<std::string> BuffIDList;
    ITEM_OPTION_TYPE OptionType_2P{};
    STAT_TYPE StatType_2P{};
    OPTION_APPLYING_TYPE ApplyingType_2P{};
    int OptionValue_2P = 0;
    std::string BuffID_2P;
    int BuffLevel_2P = 0;  ///< One less than the level of the buff.
    ITEM_OPTION_TYPE OptionType_4P{};
    STAT_TYPE StatType_4P{};
    OPTION_APPLYING_TYPE ApplyingType_4P{};
    int OptionValue_4P = 0;
    std::string BuffID_4P;
    int BuffLevel_4P = 0;
    ITEM_OPTION_TYPE OptionType{};
    STAT_TYPE StatType{};
    OPTION_APPLYING_TYPE ApplyingType{};
    int OptionValue = 0;
    int Rate = 0;
    REFLECT(CItemSpecialOptionTemplet, ID, GroupID, Level, IsAdd, IgnoreLowSet, BreakLimitCountList, NameIDSymbol,
            DescIDList, SimpleDescIDSymbol, CustomCraftDescIDSymbol, IconName, BuffIDList, OptionType_2P, StatType_2P,
            ApplyingType_2P, OptionValue_2P, BuffID_2P, BuffLevel_2P, OptionType_4P, StatType_4P, ApplyingType_4P,
            OptionValue_4P, BuffID_4P, BuffLevel_4P, OptionType, StatType, ApplyingType, OptionValue, Rate)

    std::string_view NameID() const { return NameIDSymbol.Str(); }
};

/// One enchant level of special equipment.
struct CSpecialEquipEnchantTemplet {
    int ID = 0;
    int EnchantLevel = 0;
    ITEM_SUB_TYPE ItemSubType{};
    int UpgradePrice = 0;
    std::array<int, 3> RequireMaterials{};
    std::array<int, 3> MaterialCounts{};
    int GemSlot = 0;  ///< The slots that this level adds.
    REFLECT(CSpecialEquipEnchantTemplet, ID, EnchantLevel, ItemSubType, UpgradePrice,
            As("RequireMaterial#1", RequireMaterials), As("MaterialCount#1", MaterialCounts), GemSlot)
};

struct CItemGemMergeTemplet {
    int ID = 0;
    uint8_t Star = 0;
    int MergePrice = 0;  ///< 0 marks the highest star.
    int ChangePrice = 0;
    REFLECT(CItemGemMergeTemplet, ID, Star, MergePrice, ChangePrice)
};
