#pragma once

#include "net/wire/item_records.h"
#include "player/items/item_option.h"

class CUIDisplayItem;

/// Where an amount of enchant experience gets an item.
struct EnchantProgress {
    uint8_t Level = 0;
    int RemainExp = 0;   ///< Held beyond that level.
    int RequireExp = 0;  ///< From that level to the next; at the highest, the last step.
    int Price = 0;       ///< In gold, for the experience that was added.
};

/// A piece of equipment or a stack. Owned ones live in the item inventory, and a wearer holds the same object.
class CItem {
public:
    static constexpr int MAX_ITEM_ENCHANT_LEVEL = 10;
    static constexpr int MAX_ITEM_BREAK_LIMIT_LEVEL = 4;
    static constexpr int MAX_ITEM_SMELTING_COUNT = 6;

    CItem() = default;

    /// An id without a record is logged and leaves `Templet` null; most questions to such an item throw.
    CItem(int id, int quantity);
    explicit CItem(const WSItemData& data);

    /// The player's item of that UID, or null.
    static Shared<CItem> FromUID(int64_t uid);

    void Initialize(const WSItemData& data);

    /// Builds the options for the item's present growth. A singularity option stays unless another is named.
    void InitializeOptionData(const WSItemData& data);
    void InitializeOptionData(const std::vector<int>& mainIDs, const std::vector<WSSubOption>& subOptions,
                              int singularityOptionID = 0);

    void UpdateQuantity(int quantity) { Quantity = quantity; }
    Shared<CItem> Clone() const;

    /// Without the singularity option.
    WSItemData GetWSItemData() const;

    // From the record

    int ID() const { return Templet->ID; }
    void SetID(int id);
    std::string Name() const;
    std::string Desc() const;
    const std::string& IconName() const { return Templet->IconName; }
    ITEM_TYPE ItemType() const { return Templet->ItemType; }
    ITEM_SUB_TYPE ItemSubType() const { return Templet->ItemSubType; }
    ITEM_GRADE ItemGrade() const { return Templet->ItemGrade; }
    uint8_t BasicStar() const { return Templet->BasicStar; }
    CHARACTER_CLASS_TYPE ClassLimit() const { return Templet->ClassLimit; }
    int CharacterLimit() const { return Templet->CharacterLimit; }
    uint8_t LevelLimit() const { return Templet->LevelLimit; }
    uint8_t TrustLevelLimit() const { return Templet->TrustLevelLimit; }
    bool CanStack() const { return Templet->CanStack; }
    int SellPrice() const { return Templet->SellPrice; }
    int MaterialValue() const { return Templet->MaterialValue; }
    int SetOptionID() const { return Templet->SetOptionID; }

    // What it is, and what may be done with it

    /// Of the sub types from weapon to shoes.
    bool IsOrdinaryEquipment() const;
    /// Exclusive or ooparts.
    bool GetIsSpecialItem() const;
    bool IsSpecialItemEnchantable() const;
    bool IsExclusiveEnchantable() const;
    bool IsEquippingItem() const;
    /// In the arena's defence team.
    bool IsPVPEquip() const;
    bool CanSell() const;
    bool CanDissolve() const;
    bool GetIsEnableOptionChange() const;
    bool GetIsEnableEquipExclusiveItem(int64_t characterUID) const;

    // Growth

    uint8_t TotalLevel() const { return uint8_t(EnchantLevel + SingularityLevel); }
    uint8_t MaxLevel() const;
    bool EnchantEnable() const { return EnchantLevel < MAX_ITEM_ENCHANT_LEVEL; }
    /// It can be enchanted, and the player has a material for it.
    bool IsEnchant() const;
    bool BreakLimitEnable() const;
    bool IsSingularityActivate() const;

    /// What it gives as an enchant material.
    int AcquireExp() const;

    uint8_t GetEnchantLevel(int exp) const { return GetEnchantLevel(exp, 0).Level; }
    EnchantProgress GetEnchantLevel(int exp, int addedExp) const;

    /// The total experience of the last enchant level, and the number of levels.
    std::pair<int, int> GetMaxNeedEnchantExp() const;

    // What growth adds to the factor of the main options.
    float GetEnchantFactor(int level) const;
    float GetBreakLimitFactor(int count) const;
    float GetSingularityFactor(int step, int level) const;

    // The weights of `AutoEquipPointMain`.
    float GetBasicGradePoint() const;
    float GetBasicStarPoint() const;
    float GetBreakLimitPoint() const;

    // Special options

    int SetOptionLevel() const;
    bool IsUniqueOption() const { return !m_UniqueOptionList.empty(); }
    bool IsSingularityOption() const { return m_SingularityOption && m_SingularityOption->ID() > 0; }

    /// Every unique option of the record, reached or not, each at its own level.
    std::vector<Shared<CItemSpecialOption>> GetTotalSpecialOption() const;
    bool GetISEnableSpecialItemEnchant() const;
    int GetSpecialOptionEncahntLevel() const;

    // Gems sit in the sub-option places of an ooparts item. A gem's item record and its option have the same id.

    int GetEquipGemID(int slot) const;
    int GetGemSlotCount() const;
    int GetSpecialGemSlotCount(int enchantLevel) const;
    int GetMaxSlotCount() const;
    int GetTotalGemLevel() const;
    int GetGemEmptySlotCount() const;
    std::string GetGemOptionStr() const;

    // Previews of what comes back; the server has the last word.

    std::vector<Shared<CUIDisplayItem>> GetResetReturnMaterials() const;

    /// On top of the reward for dissolving. Empty only for an item without enchant experience.
    std::vector<Shared<CUIDisplayItem>> GetMaterialReduction() const;

    /// Every option in these lists has a record.
    std::vector<Shared<CItemMainOption>> m_MainOptionList;
    std::vector<Shared<CItemSubOptionData>> m_SubOptionList;
    Shared<CItemSubOptionData> m_ExclusiveStatOption;
    std::vector<Shared<CItemSpecialOption>> m_UniqueOptionList;
    Shared<CItemSpecialOption> m_SingularityOption;
    std::vector<int> m_SubOptionListForGemIndex;  ///< The sub options' ids by place; 0 is an empty one.
    float AutoEquipPointMain = 0;
    int64_t UID = 0;
    int64_t CharacterUID = 0;  ///< The wearer, or 0.
    uint8_t EnchantLevel = 0;
    int EnchantExp = 0;
    int Quantity = 0;
    uint8_t SmeltingCount = 0;
    uint8_t BreakLimitCount = 0;
    uint8_t SingularityStep = 0;
    uint8_t SingularityLevel = 0;
    uint8_t SelectSubOptionNum = 0;
    bool IsLock = false;
    bool IsNew = false;
    Row<CItemTemplet> Templet;

private:
    void AddUniqueOption(Row<CItemSpecialOptionTemplet> option);
    RowList<CItemSpecialOptionTemplet> UniqueOptionTemplets() const;
    bool IsFreeToGiveUp() const;

    mutable uint8_t m_MaxLevel = 0;
};
