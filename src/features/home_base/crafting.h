#pragma once

#include "base/date_time.h"
#include "data/enums/item_enums.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_records.h"
#include "features/home_base/facility_manager.h"
#include "net/wire/item_records.h"

struct CItemOptionTemplet;
struct CItemSpecialOptionTemplet;
struct CItemTemplet;
struct CWebRES_UserItemCraftConsume;

class CFacilityManager::CCraftWorkshop : public CFacility {
public:
    bool IsOpen() const override;
    Routine CoCheckInfo() override;
    void Release() override { m_CategoryLimitCountDic.clear(); }

    int CraftEnchantLevel() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE, 1); }
    int CraftMaterialAddition() const { return EnchantValue(FACILITY_ENCHANT_TYPE::FET_CRAFT_ADDITION); }

    void SetCraftWorkshop(const CWebRES_UserItemCraftConsume& answer);
    void AddCategoryCraftCount(int category, int count);
    /// The crafts already made, which count against the category's limit.
    int GetCurrentCategoryLimitCount(int category) const { return m_CategoryLimitCountDic.ValueOr(category); }

    bool IsNotice() const;

private:
    OrderedMap<int, int> m_CategoryLimitCountDic;
};

/// The piece of equipment being put together. An id of 0 is a choice that has not been made.
struct CCustomCraftData {
    /// How many of the four choices have been made: type, item, main options, sub options.
    int GetLastCompletChapter() const;
    bool GetIsMainOption() const;
    bool GetIsHaveSubOption() const;
    bool GetIsHaveChangeSubOption() const;

    int ItemSubType = 0;
    int ItemID = 0;
    std::vector<int> OptionList;
    std::vector<WSSubOption> SubOptionList;
    std::vector<WSSubOption> ChangeSubOptionList;  ///< Offered in exchange.
    int16_t CreateStatus = 0;                      ///< 1 once it has been crafted.
    int16_t BonusCreateStatus = 0;                 ///< Not 0 while a bonus craft is under way.
    int BonusCreateCount = 0;
    int m_nCustomCraftSpecialOptionID = 0;  ///< The item's set.
};

struct CCustomCraftOptionData {
    int m_nItemID = 0;
    Row<CItemOptionTemplet> m_Templet;
};

struct CCustomCraftSpecialOptionData {
    int m_nItemID = 0;
    Row<CItemSpecialOptionTemplet> m_Templet;
};

/// Builds one piece of equipment to the player's choice, and more for bonus crafts that are bought afterwards.
class CFacilityManager::CCustomCraft : public CFacility {
public:
    struct MainOptions {
        std::vector<CCustomCraftOptionData> Fixed;
        std::vector<CCustomCraftOptionData> Choosable;
    };

    bool IsOpen() const override;
    Routine CoCheckInfo() override;
    void Release() override;

    /// Leaves the reset time as it is.
    void Init(const std::optional<WSItemCustomData>& data, std::vector<WSSubOption> changeList);
    void Init(const std::optional<WSItemCustomData>& data, std::vector<WSSubOption> changeList,
              std::string_view resetDateTime);

    int GetEnableCraftCount() const;
    int GetEnableBonusCraftCount() const;
    bool IsCraftingComplete() const { return m_CraftData.CreateStatus == 1 && m_CraftData.BonusCreateStatus == 0; }
    bool IsCrafting() const { return m_CraftData.CreateStatus == 0 || m_CraftData.BonusCreateStatus != 0; }
    bool IsEnableBonusCraft() const { return GetEnableBonusCraftCount() > 0 && IsCraftingComplete(); }

    /// The items of that type that can be crafted, each with its unique option or its set.
    const std::vector<CCustomCraftSpecialOptionData>& GetSpecialOptionList(ITEM_SUB_TYPE subType);
    static MainOptions GetMainOptionList(const CItemTemplet& item);

    bool IsNotice() const;

    /// The device preference in which the window notes what has been seen: "NotPlay", or the reset time.
    static std::string RedDotKey();

    CCustomCraftData m_CraftData;
    DateTime m_ResetCraftDateTime;

private:
    void SetCraftData(const std::optional<WSItemCustomData>& data);

    OrderedMap<ITEM_SUB_TYPE, std::vector<CCustomCraftSpecialOptionData>> m_ItemOptionDic;
};
