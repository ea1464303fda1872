#pragma once

#include "base/color.h"
#include "base/ordered_map.h"
#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/record.h"

enum class EVENT_BUFF_TYPE : int;

/// The cumulative experience needed for a character level and for a trust level. `ID` equals `Level`.
struct CExpCharacterTemplet {
    int ID = 0;
    int Level = 0;
    int TotalExp = 0;
    int TrustExp = 0;
    REFLECT(CExpCharacterTemplet, ID, Level, TotalExp, TrustExp)
};

/// One account level. `ID` equals `Level`.
struct CExpAccountTemplet {
    int ID = 0;
    int Level = 0;
    int TotalExp = 0;
    int MaxStamina = 0;
    int AddStamina = 0;  ///< Granted on reaching the level.
    REFLECT(CExpAccountTemplet, ID, Level, TotalExp, MaxStamina, AddStamina)
};

/// One step of raising the level cap.
struct CCharacterMaxLevelTemplet {
    int ID = 0;
    int BasicStar = 0;
    CHARACTER_ELEMENT_TYPE Element{};
    int Step = 0;          ///< From 1.
    int RequireLevel = 0;  ///< The cap before this step.
    int MaxLevel = 0;
    std::vector<int> MaterialIDList;
    std::vector<int> MaterialCountList;
    int CharBreakPieceQuantity = 0;
    int CharBreakPieceRecallItemID = 0;
    int Price = 0;
    int LevelUpStatModifierAfter100 = 0;
    REFLECT(CCharacterMaxLevelTemplet, ID, BasicStar, Element, Step, RequireLevel, MaxLevel, MaterialIDList,
            MaterialCountList, CharBreakPieceQuantity, CharBreakPieceRecallItemID, Price, LevelUpStatModifierAfter100)
};

/// A reward that hands out a character already grown.
struct CCharacterExpansionTemplet {
    int ID = 0;
    int CharID = 0;
    int Level = 0;
    int TransStar = 0;
    std::vector<int> SkillLevelList;
    ASSET_TYPE GrowthCharacterRewardAssetType{};
    int GrowthCharacterRewardAssetQuantity = 0;
    REFLECT(CCharacterExpansionTemplet, ID, CharID, Level, TransStar, SkillLevelList, GrowthCharacterRewardAssetType,
            GrowthCharacterRewardAssetQuantity)

    std::vector<uint8_t> GetSkillLevelByteList() const { return {SkillLevelList.begin(), SkillLevelList.end()}; }
};

/// One evolution step of the characters of an element.
struct CCharacterEvolutionTemplet {
    int ID = 0;
    CHARACTER_ELEMENT_TYPE Element{};
    int BasicStar = 0;  ///< 0 applies to every grade.
    uint8_t EvolutionLevel = 0;
    uint8_t RequireLevel = 0;
    std::vector<int> RequireItemIDList;
    std::vector<int> RequireItemQuantityList;
    int Price = 0;
    REFLECT(CCharacterEvolutionTemplet, ID, Element, BasicStar, EvolutionLevel, RequireLevel, RequireItemIDList,
            RequireItemQuantityList, Price)

    std::string RequireItemID() const;
    std::string RequireItemQuantity() const;
};

/// What one character gains at one evolution level.
struct CCharacterEvolutionStatTemplet {
    int ID = 0;
    int CharacterID = 0;
    uint8_t EvolutionLevel = 0;
    STAT_TYPE RewardStatType_1{};
    int RewardValue_1 = 0;
    STAT_TYPE RewardStatType_2{};
    int RewardValue_2 = 0;
    STAT_TYPE RewardStatType_3{};
    int RewardValue_3 = 0;
    REFLECT(CCharacterEvolutionStatTemplet, ID, CharacterID, EvolutionLevel, RewardStatType_1, RewardValue_1,
            RewardStatType_2, RewardValue_2, RewardStatType_3, RewardValue_3)

    /// Adds the three gains to what `stats` already holds.
    void AddStatDic(OrderedMap<STAT_TYPE, int>& stats) const;
};

/// One transcendence star of a star grade. The rates are per mille.
struct CCharacterTranscendentTemplet {
    int ID = 0;
    int CharacterID = 0;  ///< 0 in the general rows.
    int BasicStar = 0;
    bool UseTransStar = false;  ///< Listed as a step.
    int NextStar = 0;
    int TransStar = 0;
    int MaterialCount = 0;  ///< The pieces needed to reach this star.
    int Price = 0;
    int RewardHPRate = 0;
    int RewardAtkRate = 0;
    int RewardDefRate = 0;
    int CharacterSeasonalRewardID = 0;
    int StarPlus = 0;
    int ShowUIStar = 0;
    CHARACTER_STAR_COLOR StarColor{};
    uint8_t SkillLevel = 0;  ///< Of the unique passive; 0 while it is locked.
    bool WGDMG = false;
    bool Burst2 = false;
    bool Burst3 = false;
    REFLECT(CCharacterTranscendentTemplet, ID, CharacterID, BasicStar, UseTransStar, NextStar, TransStar, MaterialCount,
            Price, RewardHPRate, RewardAtkRate, RewardDefRate, CharacterSeasonalRewardID, StarPlus, ShowUIStar,
            StarColor, SkillLevel, WGDMG, Burst2, Burst3)
};

/// The cost of raising a skill to `EnchantLevel`.
struct CCharacterSkillEnchantTemplet {
    int ID = 0;
    uint8_t BasicStar = 0;
    uint8_t EnchantLevel = 0;
    int UpgradePrice = 0;
    int ItemID_1 = 0;
    int ItemCnt_1 = 0;
    int ItemID_2 = 0;
    int ItemCnt_2 = 0;
    REFLECT(CCharacterSkillEnchantTemplet, ID, BasicStar, EnchantLevel, UpgradePrice, ItemID_1, ItemCnt_1, ItemID_2,
            ItemCnt_2)
};

/// What an archive level gives every character.
struct CCharacterArchiveStatTemplet {
    int ID = 0;
    uint16_t Atk_Rate = 0;
    uint16_t Def_Rate = 0;
    int HP_Rate = 0;
    REFLECT(CCharacterArchiveStatTemplet, ID, Atk_Rate, Def_Rate, HP_Rate)

    int GetStat(STAT_TYPE stat) const;
};

/// One slot of the synchro room, with the grades and races that it admits.
struct CSynchroTemplet {
    int ID = 0;
    int FacilityID = 0;
    std::vector<int> BasicStarList;
    std::vector<CHARACTER_RACE_TYPE> RaceList;
    int CoolTime = 0;
    REFLECT(CSynchroTemplet, ID, FacilityID, BasicStarList, RaceList, CoolTime)
};

/// One group of the awakening board, and what opens it.
struct CCharacterAwakeningTemplet {
    int ID = 0;
    int AwakeningGroupID = 0;
    AWAKENING_TYPE AwakeningType{};
    int AccountLevel = 0;
    int ClearDungeonID = 0;
    std::vector<int> ResetPriceList;
    REFLECT(CCharacterAwakeningTemplet, ID, AwakeningGroupID, AwakeningType, AccountLevel, ClearDungeonID,
            ResetPriceList)

    std::string ResetPrice() const;
};

struct CCharacterAwakeningNodeTemplet {
    int ID = 0;
    std::string NodeIconName;
    std::string NodeIconBgColorHex;
    std::string NodeNameID;
    std::string NodeDescID;
    AWAKENING_TYPE AwakeningType{};
    int AwakeningSubTypeValue = 0;
    AWAKENING_APPLYING_TYPE AwakeningApplyType{};
    int AwakeningApplyTypeValue = 0;  ///< The element, class or sub-class that the apply type compares.
    int AwakeningGroupID = 0;
    int AwakeningLevelGroupID = 0;
    int PageNum = 0;  ///< 0 is the left page.
    std::vector<int> NodePositionList;
    std::vector<int> ConnectionNodeIDList;
    AWAKENING_NODE_TYPE AwakeningNodeType{};
    int RequireMainNodeID = 0;
    int RequireMainNodeLevel = 0;
    REFLECT(CCharacterAwakeningNodeTemplet, ID, NodeIconName, NodeIconBgColorHex, NodeNameID, NodeDescID, AwakeningType,
            AwakeningSubTypeValue, AwakeningApplyType, AwakeningApplyTypeValue, AwakeningGroupID, AwakeningLevelGroupID,
            PageNum, NodePositionList, ConnectionNodeIDList, AwakeningNodeType, RequireMainNodeID, RequireMainNodeLevel)

    std::string NodePosition() const;
    std::string ConnectionNodeID() const;

    Color NodeIconBgColor() const { return Color::Parse(NodeIconBgColorHex).value_or(Color::White); }
};

/// One level of an awakening node: its cost, and the stat or buffs that it grants.
struct CCharacterAwakeningLevelTemplet {
    int ID = 0;
    AWAKENING_TYPE AwakeningType{};
    int AwakeningLevelGroupID = 0;
    int AwakeningLevel = 0;
    std::vector<int> RequireItemIDList;
    std::vector<int> RequireItemValueList;
    int RequireGold = 0;
    ITEM_OPTION_TYPE OptionType{};
    STAT_TYPE StatType{};
    OPTION_APPLYING_TYPE ApplyingType{};
    int OptionValue = 0;
    std::vector<std::string> BuffIDList;
    std::string BuffType;
    std::string BuffValue;
    REFLECT(CCharacterAwakeningLevelTemplet, ID, AwakeningType, AwakeningLevelGroupID, AwakeningLevel,
            RequireItemIDList, RequireItemValueList, RequireGold, OptionType, StatType, ApplyingType, OptionValue,
            BuffIDList, BuffType, BuffValue)

    std::string RequireItemID() const;
    std::string RequireItemValue() const;
    std::string BuffID() const;

    /// -1 when `BuffType` names no kind.
    EVENT_BUFF_TYPE EventBuffType() const;
    int EventBuffValue() const;
};
