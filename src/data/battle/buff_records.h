#pragma once

#include "data/battle/buff_enums.h"
#include "data/battle/skill_enums.h"
#include "data/enums/character_enums.h"
#include "data/record.h"

/// One level of the buff `BuffID`.
struct CBuffTemplet {
    int ID = 0;
    std::string BuffID;
    uint8_t Level = 0;
    BUFF_TYPE Type{};
    BUFF_TARGET_TYPE TargetType{};
    int CreateRate = 0;  ///< Per mille.
    int StackCount = 0;  ///< The most stacks.
    bool IsIDOverlap = false;
    bool IsTypeOverlap = false;
    int PriorityGroup = 0;  ///< Buffs of one group, other than 0, exclude each other.
    int PriorityLevel = 0;
    BUFF_DEBUFF_TYPE BuffDebuffType{};
    bool IsIgnoreInterruption = false;  ///< Cannot be removed, stolen, spread or converted.
    bool IsEquip = false;
    bool IsEquipBuff = false;
    BUFF_CC_TYPE BuffCCType{};
    STAT_TYPE StatType{};
    OPTION_APPLYING_TYPE ApplyingType{};
    int Value = 0;  ///< For one stack.
    int LimitValue = 0;
    SKILL_TYPE TargetSkillType{};
    BUFF_CREATE_TYPE BuffCreateType{};
    BUFF_CONDITION_TYPE BuffConditionType{};
    int BuffConditionValue = 0;
    int BuffConditionValue2 = 0;
    bool IsLastCheck = false;
    bool IgnoreCreateCheckCondition = false;
    std::vector<SKILL_TYPE> CallerSkillTypeList;
    std::vector<std::string> CallerDamageIDList;
    int BuffStartCool = 0;
    int BuffCool = 0;
    int TurnDuration = 0;  ///< -1 lasts until removed.
    BUFF_REMOVE_TYPE BuffRemoveType{};
    bool AdditiveAttack = false;
    bool RemoveOnCasterDie = false;
    std::string CreateEffect;
    Symbol CreateTextSymbol;
    std::string ActivateEffect;
    Symbol ActivateTextSymbol;
    std::vector<std::string> LastingEffectList;
    std::string RemoveEffect;
    CHARACTER_MATERIAL_TYPE MaterialType{};
    std::string IconName;
    int ToolTipID = 0;  ///< Also names the buff's family for the rules.
    int HitOverCount = 0;
    REFLECT(CBuffTemplet, ID, BuffID, Level, Type, TargetType, CreateRate, StackCount, IsIDOverlap, IsTypeOverlap,
            PriorityGroup, PriorityLevel, BuffDebuffType, IsIgnoreInterruption, IsEquip, IsEquipBuff, BuffCCType,
            StatType, ApplyingType, Value, LimitValue, TargetSkillType, BuffCreateType, BuffConditionType,
            BuffConditionValue, BuffConditionValue2, IsLastCheck, IgnoreCreateCheckCondition, CallerSkillTypeList,
            CallerDamageIDList, BuffStartCool, BuffCool, TurnDuration, BuffRemoveType, AdditiveAttack,
            RemoveOnCasterDie, CreateEffect, CreateTextSymbol, ActivateEffect, ActivateTextSymbol, LastingEffectList,
            RemoveEffect, MaterialType, IconName, ToolTipID, HitOverCount)

    bool IsCC() const { return BuffCCType != BUFF_CC_TYPE::NONE; }
    bool IsShield() const;
    bool IsDebuff() const { return BuffDebuffType > BUFF_DEBUFF_TYPE::BUFF; }
    bool IsIgnoreImmune() const;
    bool IsIgnoreResist() const;
    bool IsBuffCreateType(BUFF_CREATE_TYPE type) const { return BuffCreateType == type; }
    bool IsCallerSkillType(SKILL_TYPE type) const;
    bool IsCallerDamageID(std::string_view id) const;

    // The text keys, "undefined" where the row has none.
    std::string CreateText() const { return CreateTextSymbol.ToString(); }
    std::string ActivateText() const { return ActivateTextSymbol.ToString(); }

    /// This stat buff turned into its debuff. The copy is in no table, but lives as long as any row.
    Row<CBuffTemplet> CopyForChangeDebuff(int toolTipID) const;
};

/// Up to ten buffs, of which a group buff creates all or draws one.
struct CBuffGroupTemplet {
    int ID = 0;
    std::array<std::string, 10> Child_BIDs;
    std::array<int, 10> Child_Rates{};  ///< Per mille.
    bool IsAllCreate = false;
    REFLECT(CBuffGroupTemplet, ID, As("Child#1_BID", Child_BIDs), As("Child#1_Rate", Child_Rates), IsAllCreate)
};

/// Buff families that a condition tests together.
struct CToolTipGroupTemplet {
    int ID = 0;
    std::vector<int> ToolTipMemberList;
    REFLECT(CToolTipGroupTemplet, ID, ToolTipMemberList)
};

/// A family of buffs as the player sees it.
struct CBuffToolTipTemplet {
    int ID = 0;
    std::string IconName;
    Symbol NameIDSymbol;
    Symbol DescIDSymbol;
    bool IsDebuff = false;
    bool IsIgnoreInterruption = false;
    int ConvertToID = 0;  ///< The family that it becomes as a debuff; 0 or less if it cannot.
    REFLECT(CBuffToolTipTemplet, ID, IconName, NameIDSymbol, DescIDSymbol, IsDebuff, IsIgnoreInterruption, ConvertToID)
};

/// The buff types that a character never receives.
struct CCharacterIgnoreBuffTypeTemplet {
    int CharacterID = 0;
    std::vector<BUFF_TYPE> IgnoreBuffTypeList;
    REFLECT(CCharacterIgnoreBuffTypeTemplet, CharacterID, Setter("IgnoreBuffType", SetIgnoreBuffType),
            IgnoreBuffTypeList)

    int Key() const { return CharacterID; }

private:
    void SetIgnoreBuffType(std::string_view text);
};
