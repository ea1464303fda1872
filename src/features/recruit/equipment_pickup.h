#pragma once

#include "base/pointers.h"
#include "data/shop/recruit_records.h"
#include "net/wire/item_records.h"
#include "net/wire/recruit_records.h"

#include <vector>

class CItem;
class CShopProductData;

/// The three pieces, with their options, that the player has chosen for the equipment recruit.
class CRecruitEquipmentPickup {
public:
    static constexpr int MAX_SLOT_COUNT = 3;
    static constexpr int SUB_OPTION_COUNT = 4;
    static constexpr int OBTAINED_STATE = 1;

    /// A choice that is incomplete is dropped whole, and so is one of an earlier month unless it was just saved.
    void SetData(const std::vector<WSRecruitEquipmentPickupData>& choices, bool isUpdate);
    /// An index outside the slots is ignored.
    void SetPickupData(int index, Shared<WSRecruitEquipmentPickupData> choice);
    void MarkServerSaved();
    void Release() { *this = {}; }
    /// The held choice, as the server stores it.
    std::vector<WSRecruitEquipmentPickupData> GetUpdateData() const;
    /// Fills what the three slots lack with the defaults: the configured piece, the first choice of main option and
    /// the first sub options that may be taken with it.
    void EnsureDefaultData();

    bool IsAllSelected() const;
    bool IsAllObtained() const;

    static bool HasSelectableMainOption(int itemID);
    static bool IsValidSubOptionIDList(const WSRecruitEquipmentPickupData& choice);
    static bool IsSameOptionType(int firstID, int secondID);
    static bool IsSameFixedMainOptionType(int itemID, int optionID);
    static bool IsValidSubOptionIDList(const std::vector<int>& ids);
    /// Whether a sub option may join a slot's choice: not held already, and of no main option's kind.
    static bool CanSelectSubOption(const WSRecruitEquipmentPickupData* choice, int optionID);
    static int GetItemID(const WSRecruitEquipmentPickupData* choice) { return choice ? choice->ItemID : 0; }
    /// The configured piece of a slot, or 0.
    static int GetDefaultPickupItemID(int slot);
    static void SetDefaultMainOption(WSRecruitEquipmentPickupData& choice);
    static void SetDefaultSubOptionIDList(WSRecruitEquipmentPickupData& choice);

    /// The first recipe of the banner that gives the piece; a banner without one asks the equipment banners in turn.
    static int GetRecruitItemRecipeID(int recruitGroupID, int itemID);
    static Row<CRecruitItemRecipeTemplet> GetRecruitItemRecipeTemplet(int recruitGroupID, int itemID);
    static Row<CRecruitItemRecipeTemplet> GetRecruitItemRecipeTemplet(int itemID);
    /// The piece as the choice would make it, with the sub option levels of one bought with mileage; null without a
    /// piece. The mileage flag changes nothing: the levels show whenever a recipe is found.
    static Shared<CItem> CreateTempItem(const WSRecruitEquipmentPickupData* choice, int recruitGroupID,
                                        bool isMileageReward);
    static std::vector<WSSubOption> CreateSubOptionList(const std::vector<int>& ids);
    static void SetMileageSubOptionLevel(int recruitGroupID, int itemID, std::vector<WSSubOption>& subOptions);
    /// The recipe's mileage levels, sub option by sub option; nothing without a recipe.
    static void ApplyMileageSubOptionLevels(Row<CRecruitItemRecipeTemplet> recipe,
                                            std::vector<WSSubOption>& subOptions);
    /// The fixed main options of the piece and the chosen one, in group order.
    static std::vector<int> CreateMainOptionList(int itemID, int optionID);
    static void AddOptionID(std::vector<int>& ids, int optionID);

    std::vector<Shared<WSRecruitEquipmentPickupData>> EquipmentPickupList;  ///< By slot; null where none is set.
    bool IsServerSaved = false;
    bool IsSelected = false;
};

/// One piece that equipment mileage buys: the product, the piece as it comes, and the slot of the choice it is.
struct CRecruitEquipMileageGoodsData {
    CRecruitEquipMileageGoodsData(Shared<CShopProductData> product, Shared<CItem> item,
                                  Shared<WSRecruitEquipmentPickupData> pickup)
        : ProductData(std::move(product)), Item(std::move(item)), PickupData(std::move(pickup)) {}
    Shared<CShopProductData> ProductData;
    Shared<CItem> Item;
    Shared<WSRecruitEquipmentPickupData> PickupData;
};
