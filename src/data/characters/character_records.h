/*
 * Holds the rows that describe units and what can change them: stats and skills, display rules,
 * prepared team members, fusions, battle partners and costumes. REFLECT ties the fields to table
 * columns, and the rows refer to one another by integer id, not by pointer. A fusion and its
 * levels meet through FusionGroupID, while costumes, fusions, display rules and prepared
 * characters name their unit in CharacterID. The methods only derive text, flags or a choice from
 * the fields and change nothing.
 */
#pragma once

#include "data/battle/buff_enums.h"
#include "data/battle/skill_enums.h"
#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/record.h"

/// Any unit: a player's character, a monster, a lobby figure. A stat is _Min at level 1 and _Max at level 100.
struct CCharacterTemplet {
    int ID = 0;
    int ModelID = 0;
    int FaceIconID = 0;
    // Name and comment keys are held as Symbol; the accessors further down give out their text.
    Symbol NameIDSymbol;
    Symbol NickNameIDSymbol;
    Symbol GachaCommentIDSymbol;
    Symbol FirstMeetIDSymbol;
    // IsBoss tests this as a range, so the order in which CHARACTER_TYPE declares its values
    // matters.
    CHARACTER_TYPE Type{};
    CHARACTER_RACE_TYPE Race{};
    CHARACTER_CLASS_TYPE Class{};
    CHARACTER_SUB_CLASS_TYPE SubClass{};
    CHARACTER_ELEMENT_TYPE Element{};
    uint8_t BasicStar = 0;           ///< The star grade at recruitment.
    std::array<int, 23> SkillIDs{};  ///< 0 or less is an empty slot. A slot says nothing of its skill's kind.
    bool EntryAnimation = false;
    bool UseEntryJIggleBone = false;
    bool PushBack = false;
    bool PushUp = false;
    // HP is a plain int, unlike the stats below, so it can pass the 65535 at which a 16-bit field
    // ends.
    int HP_Min = 0;
    int HP_Max = 0;
    // Eight bits: no value above 255 fits.
    uint8_t WG_Min = 0;
    uint8_t WG_Max = 0;
    // From here on the stats are unsigned 16-bit values, so none can be negative. Subtracting two
    // of them works in int, but storing a negative result back in a uint16_t would wrap: 100 - 150
    // becomes 65486.
    uint16_t Speed_Min = 0;
    uint16_t Speed_Max = 0;
    uint16_t Atk_Min = 0;
    uint16_t Atk_Max = 0;
    uint16_t Def_Min = 0;
    uint16_t Def_Max = 0;
    uint16_t DMGReduceRate_Min = 0;
    uint16_t DMGReduceRate_Max = 0;
    uint16_t CriticalRate_Min = 0;
    uint16_t CriticalRate_Max = 0;
    uint16_t CriticalDMGRate_Min = 0;
    uint16_t CriticalDMGRate_Max = 0;
    uint16_t PiercePower_Min = 0;
    uint16_t PiercePower_Max = 0;
    uint16_t PiercePowerRate_Min = 0;
    uint16_t PiercePowerRate_Max = 0;
    uint16_t Vampiric_Min = 0;
    uint16_t Vampiric_Max = 0;
    uint16_t HitHPRecovery_Min = 0;
    uint16_t HitHPRecovery_Max = 0;
    uint16_t Accuracy_Min = 0;
    uint16_t Accuracy_Max = 0;
    uint16_t Avoid_Min = 0;
    uint16_t Avoid_Max = 0;
    uint16_t BuffChance_Min = 0;
    uint16_t BuffChance_Max = 0;
    uint16_t BuffResist_Min = 0;
    uint16_t BuffResist_Max = 0;
    uint16_t HitBP_Min = 0;
    uint16_t HitBP_Max = 0;
    uint16_t EnterBP_Min = 0;
    uint16_t EnterBP_Max = 0;
    uint16_t KillBP_Min = 0;
    uint16_t KillBP_Max = 0;
    uint16_t GetGoldRate_Min = 0;
    uint16_t GetGoldRate_Max = 0;
    uint16_t GetCharExpRate_Min = 0;
    uint16_t GetCharExpRate_Max = 0;
    uint16_t CounterRate_Min = 0;
    uint16_t CounterRate_Max = 0;
    uint16_t AvoidAddCap_Min = 0;
    uint16_t AvoidAddCap_Max = 0;
    uint16_t AvoidSubtractCap_Min = 0;
    uint16_t AvoidSubtractCap_Max = 0;
    uint16_t DamageBoost_Min = 0;
    uint16_t DamageBoost_Max = 0;
    uint16_t EnemyCriticalDamageReduce_Min = 0;
    uint16_t EnemyCriticalDamageReduce_Max = 0;
    bool ShowMainPage = false;  ///< Listed in the collection.
    AI_TYPE AIType{};
    // The immunity lists are kept parsed for tests of single entries; the text accessors below
    // join them again.
    std::vector<BUFF_TYPE> BuffImmuneList;
    std::vector<STAT_TYPE> StatBuffImmuneList;
    std::vector<int> BuffImmuneToolTipList;
    Symbol CVNameIDSymbol;
    std::vector<int> RecommandSetOptionIDList;
    float InitScaleValue = 0;
    Vec3 LobbyPositionOffset{0};
    Vec3 LobbyRotationOffset{0};
    Vec3 LobbyRotationCorrection{0};
    Vec3 PVPIllustPostionOffset{0};
    // A value of 1200 draws the picture at 1.2 times.
    int PVPIllustScale = 0;  ///< Per mille; 0 keeps the layout's scale.
    bool PVPIllustMirrorLeft = false;
    bool PVPIllustMirrorRight = false;
    // The draft picture has its own offset and scale, but no mirror flags of its own.
    Vec3 PVPDraftIllustPostionOffset{0};
    int PVPDraftIllustScale = 0;
    REFLECT(CCharacterTemplet, ID, ModelID, FaceIconID, NameIDSymbol, NickNameIDSymbol, GachaCommentIDSymbol,
            FirstMeetIDSymbol, Type, Race, Class, SubClass, Element, BasicStar, As("Skill_#1", SkillIDs),
            EntryAnimation, UseEntryJIggleBone, PushBack, PushUp, HP_Min, HP_Max, WG_Min, WG_Max, Speed_Min, Speed_Max,
            Atk_Min, Atk_Max, Def_Min, Def_Max, DMGReduceRate_Min, DMGReduceRate_Max, CriticalRate_Min,
            CriticalRate_Max, CriticalDMGRate_Min, CriticalDMGRate_Max, PiercePower_Min, PiercePower_Max,
            PiercePowerRate_Min, PiercePowerRate_Max, Vampiric_Min, Vampiric_Max, HitHPRecovery_Min, HitHPRecovery_Max,
            Accuracy_Min, Accuracy_Max, Avoid_Min, Avoid_Max, BuffChance_Min, BuffChance_Max, BuffResist_Min,
            BuffResist_Max, HitBP_Min, HitBP_Max, EnterBP_Min, EnterBP_Max, KillBP_Min, KillBP_Max, GetGoldRate_Min,
            GetGoldRate_Max, GetCharExpRate_Min, GetCharExpRate_Max, CounterRate_Min, CounterRate_Max, AvoidAddCap_Min,
            AvoidAddCap_Max, AvoidSubtractCap_Min, AvoidSubtractCap_Max, DamageBoost_Min, DamageBoost_Max,
            EnemyCriticalDamageReduce_Min, EnemyCriticalDamageReduce_Max, ShowMainPage, AIType, BuffImmuneList,
            StatBuffImmuneList, BuffImmuneToolTipList, CVNameIDSymbol, RecommandSetOptionIDList, InitScaleValue,
            LobbyPositionOffset, LobbyRotationOffset, LobbyRotationCorrection, PVPIllustPostionOffset, PVPIllustScale,
            PVPIllustMirrorLeft, PVPIllustMirrorRight, PVPDraftIllustPostionOffset, PVPDraftIllustScale)

    // The key and list columns as the table writes them.
    std::string_view NameID() const { return NameIDSymbol.Str(); }
    // The key accessors return views and build no string, whereas the list accessors after them
    // build a new one on each call.
    std::string_view NickNameID() const { return NickNameIDSymbol.Str(); }
    std::string_view GachaCommentID() const { return GachaCommentIDSymbol.Str(); }
    std::string_view FirstMeetID() const { return FirstMeetIDSymbol.Str(); }
    std::string_view CVNameID() const { return CVNameIDSymbol.Str(); }
    std::string BuffImmune() const;
    std::string StatBuffImmune() const;
    std::string BuffImmuneToolTip() const;
    std::string RecommandSetOptionID() const;

    bool IsBoss() const {
        // Both ends count, and so does any type declared between them. A new enum value placed
        // inside this range becomes a boss here, and one placed outside does not.
        return Type >= CHARACTER_TYPE::CT_BOSS_MONSTER && Type <= CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER;
    }
    // Goes by the star at recruitment, not by later growth: 3 passes and 2 does not.
    bool IsRareRecruit() const { return BasicStar >= 3; }
};

/// Extra display rules of a character.
struct CCharacterExtraTemplet {
    // The row's own id; the character that the rules apply to is in CharacterID.
    int ID = 0;
    int CharacterID = 0;
    std::string ThumbnailEffect;
    bool ShowNickName = false;
    // Starts as true, unlike ShowNickName, so a default-built row counts as a limited character.
    bool IsExtraCharacter = true;  ///< A limited character.
    REFLECT(CCharacterExtraTemplet, ID, CharacterID, ThumbnailEffect, ShowNickName, IsExtraCharacter)
};

/// A prepared character of a fixed team, such as a trial or guest team.
struct CNPCCharacterTemplet {
    int ID = 0;
    int CharacterID = 0;
    // Kept apart from CharacterID so that a prepared unit with an id of its own can still meet
    // rules written for another character.
    int OriginalCharacterID = 0;  ///< Whom the unit stands for in rules that test character ids.
    // The four rates have the same names as in ISpawnAdventageRate, but this struct does not
    // derive from it, so code that takes that base cannot be given this row.
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    uint8_t Level = 0;
    uint8_t TransStar = 0;
    // The position in the list chooses the skill kind, so entries cannot be left out or reordered
    // without shifting the levels of other skills.
    std::vector<uint8_t> SkillLevelList;  ///< By skill kind.
    REFLECT(CNPCCharacterTemplet, ID, CharacterID, OriginalCharacterID, SpawnAdvantageRate_Atk, SpawnAdvantageRate_Def,
            SpawnAdvantageRate_HP, SpawnAdvantageRate_Spd, Level, TransStar, SkillLevelList)
};

/// The monster models that share one bundle.
struct CModelGroupTemplet {
    int ID = 0;
    // MonsterID() gives these as text, so ids 3 and 7 become "3,7".
    std::vector<int> MonsterIDList;
    std::string BundleName;
    REFLECT(CModelGroupTemplet, ID, MonsterIDList, BundleName)

    std::string MonsterID() const;
};

/// Turns the base character `CharacterID` into `ChangeCharID`.
struct CCharacterFusionTemplet {
    int ID = 0;
    // The levels of this fusion are the CCharacterFusionLevelTemplet rows with the same group.
    int FusionGroupID = 0;
    std::string FusionNameID;
    int CharacterID = 0;
    int ChangeCharID = 0;
    int FusionRewardID = 0;
    int RecruitID = 0;
    int CharacterTransStar = 0;  ///< The star that the base character must have reached.
    int FusionScenarioID01 = 0;
    int FusionScenarioID02 = 0;
    std::string FusionCompleteDescID;
    REFLECT(CCharacterFusionTemplet, ID, FusionGroupID, FusionNameID, CharacterID, ChangeCharID, FusionRewardID,
            RecruitID, CharacterTransStar, FusionScenarioID01, FusionScenarioID02, FusionCompleteDescID)
};

// One level of a fusion group: the item and amount that it requires, and the skills with their
// levels. A row is identified within its group by FusionLevel.
struct CCharacterFusionLevelTemplet {
    int ID = 0;
    int FusionGroupID = 0;
    int FusionLevel = 0;
    int RequireItemID = 0;
    int RequireItemValue = 0;
    // Each skill id is paired with the level field after it. The numbers in the names are not
    // consecutive: 23 follows 4.
    int Skill_1 = 0;
    uint8_t Skill_1_Level = 0;
    int Skill_2 = 0;
    uint8_t Skill_2_Level = 0;
    int Skill_3 = 0;
    uint8_t Skill_3_Level = 0;
    int Skill_4 = 0;
    uint8_t Skill_4_Level = 0;
    int Skill_23 = 0;
    uint8_t Skill_23_Level = 0;
    std::string FusionLevelName;
    std::string FusionLevelDesc;
    REFLECT(CCharacterFusionLevelTemplet, ID, FusionGroupID, FusionLevel, RequireItemID, RequireItemValue, Skill_1,
            Skill_1_Level, Skill_2, Skill_2_Level, Skill_3, Skill_3_Level, Skill_4, Skill_4_Level, Skill_23,
            Skill_23_Level, FusionLevelName, FusionLevelDesc)

    std::vector<uint8_t> GetSkillLevelList() const {
        // The index is not the number in the field name: levels 3, 2, 2, 1 and 5 give a list whose
        // index 4 holds the 5 of Skill_23. A level of 0 is kept, so there are always five entries
        // and the positions never shift.
        return {Skill_1_Level, Skill_2_Level, Skill_3_Level, Skill_4_Level, Skill_23_Level};
    }
};

/// Two characters that replace each other in battle.
struct CCharacterChangeTemplet {
    // Serves as the first character of the pair, since the row has no other field for it.
    int ID = 0;
    int ChangeCharacterID = 0;
    CHARACTER_CHANGE_TYPE CharacterChangeType{};
    REFLECT(CCharacterChangeTemplet, ID, ChangeCharacterID, CharacterChangeType)
};

// A costume, its wearers and how it is obtained. A shared costume has a model for each of its two
// wearers, and GetModelNameID chooses between them.
struct CCostumeTemplet {
    int ID = 0;
    int CharacterID = 0;
    int ShareCharacterID = 0;  ///< A second character who can wear it, or 0.
    // Read from the column CostumeName, not from one named after the field.
    Symbol CostumeNameIDSymbol;
    std::string SpriteCostumeIcon;
    std::string RewardCostumeIcon;
    int Sort = 0;  ///< Higher comes first.
    int ModelNameID = 0;
    // Used just for the character in ShareCharacterID.
    int ShareModelNameID = 0;
    ITEM_GRADE ItemGrade{};
    Symbol DescIDSymbol;
    CEnums::CostumePurchaseType CostumePurchaseType{};
    // The number means nothing without CostumePurchaseType, so read the two together.
    int Value = 0;  ///< The product, event dungeon or event page that the purchase type refers to.
    bool ShowList = false;
    int ChangeCharacterCostumeID = 0;  ///< What the wearer's change partner wears meanwhile.
    REFLECT(CCostumeTemplet, ID, CharacterID, ShareCharacterID, As("CostumeName", CostumeNameIDSymbol),
            SpriteCostumeIcon, RewardCostumeIcon, Sort, ModelNameID, ShareModelNameID, ItemGrade, DescIDSymbol,
            CostumePurchaseType, Value, ShowList, ChangeCharacterCostumeID)

    std::string_view CostumeName() const { return CostumeNameIDSymbol.Str(); }
    std::string_view DescID() const { return DescIDSymbol.Str(); }

    int GetModelNameID(int characterID) const {
        // With ModelNameID 10, ShareModelNameID 20 and ShareCharacterID 7, character 7 gets 20 and
        // any other id gets 10. The id is not checked against CharacterID, so a character who
        // cannot wear the costume also gets 10. Where nobody shares it, ShareCharacterID is 0, and
        // an id of 0 would then select ShareModelNameID.
        return characterID == ShareCharacterID ? ShareModelNameID : ModelNameID;
    }
};
