#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/home_base_enums.h"
#include "data/record.h"

/// A dispatch mission.
struct CDetachmentTemplet {
    int ID = 0;
    DETACHMENT_CATEGORY_TYPE CategoryType{};
    int Level = 0;
    std::string NameID;
    int NeedLevel = 0;
    int NeedStar = 0;
    CHARACTER_CLASS_TYPE NeedClass{};      ///< CCT_NONE takes any.
    CHARACTER_ELEMENT_TYPE NeedElement{};  ///< CET_NONE takes any.
    int RequireTicket = 0;
    int RequireValue = 0;  ///< Tickets.
    int RewardTime = 0;    ///< Minutes.
    int RewardID = 0;
    REFLECT(CDetachmentTemplet, ID, CategoryType, Level, NameID, NeedLevel, NeedStar, NeedClass, NeedElement,
            RequireTicket, RequireValue, RewardTime, RewardID)

    std::string Name() const { return Symbol(NameID).GetText(); }
};

/// One upgrade of a facility.
struct CFacilityTemplet {
    int ID = 0;
    FACILITY_CATEGORY_TYPE Category{};
    int EnchantLevel = 0;
    int EnchantColumn = 0;
    int PrevFacilityID = 0;  ///< Must be owned first; 0 or less for none.
    Symbol NameIDSymbol;
    Symbol DescIDSymbol;
    int FacilityEnchantStep = 0;
    FACILITY_ENCHANT_TYPE FacilityEnchantType{};
    int FacilityEnchantValue = 0;
    int EnchantPoint = 0;  ///< Facility points paid.
    int Price = 0;         ///< Gold.
    FACILITY_OPEN_NEED_TYPE FacilityOpenNeedType{};
    int FacilityOpenNeedValue_1 = 0;  ///< The level that characters must have.
    int FacilityOpenNeedValue_2 = 0;  ///< How many of them.
    int GemPrice = 0;
    REFLECT(CFacilityTemplet, ID, Category, EnchantLevel, EnchantColumn, PrevFacilityID,
            As("EnchantName", NameIDSymbol), As("EnchantDesc", DescIDSymbol), FacilityEnchantStep, FacilityEnchantType,
            FacilityEnchantValue, EnchantPoint, Price, FacilityOpenNeedType, FacilityOpenNeedValue_1,
            FacilityOpenNeedValue_2, GemPrice)

    std::string EnchantName() const { return NameIDSymbol.GetText(); }
    std::string EnchantDesc() const { return DescIDSymbol.GetText(); }
};

/// One step of a facility. The upgrade with the same id is the step's first.
struct CFacilityCategoryTemplet {
    int ID = 0;
    FACILITY_CATEGORY_TYPE Category{};
    int EnchantStep = 0;
    int ActiveCondition = 0;  ///< Upgrades of the step before that must be owned.
    REFLECT(CFacilityCategoryTemplet, ID, Category, EnchantStep, ActiveCondition)
};

/// The aether changer's output at one account level.
struct CAetherTemplet {
    int ID = 0;
    int AccountLevel = 0;
    float BasicReward_0 = 0;  ///< Aether an hour.
    float BasicReward_1 = 0;  ///< Points an hour.
    int SlotReward_0 = 0;     ///< Item.
    int SlotReward_1 = 0;     ///< Character level.
    int SlotReward_2 = 0;     ///< Equipment enchant.
    int SlotReward_3 = 0;     ///< Equipment transcend.
    int SlotReward_4 = 0;     ///< Present.
    int SlotReward_5 = 0;     ///< Gold.
    REFLECT(CAetherTemplet, ID, AccountLevel, BasicReward_0, BasicReward_1, SlotReward_0, SlotReward_1, SlotReward_2,
            SlotReward_3, SlotReward_4, SlotReward_5)
};
