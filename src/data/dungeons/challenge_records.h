/*
 * Declares the rows behind the elemental tower, the adventure licence and the singularity. Each
 * record names its loadable fields in REFLECT, and ChallengeTables keeps one table per record
 * type. Rows refer to one another by plain integer ids, such as a group, season or dungeon id, and
 * the lookups in ChallengeTables follow them. Several of those lookups take the first or last
 * match, so the order of the rows carries meaning. Most records are plain data, and the few
 * methods here derive a value from the row's own fields or from other tables.
 */
#pragma once

#include "data/battle/custom_boss_records.h"
#include "data/characters/character_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/schedule_enums.h"
#include "data/enums/stage_enums.h"
#include "data/record.h"

struct CCharacterTemplet;

/// The days on which an element's tower gives its enemies buffs.
struct CTowerElementalConfigTemplet {
    // Doubles as the table key through Key(), so there is one row for each sub mode.
    DUNGEON_SUB_MODE DungeonSubMode{};
    std::vector<std::string> DayNameList;  ///< As written.
    std::vector<DAY_OF_WEEK> DayList;      ///< The names that are days.
    std::vector<std::string> BuffIDList;
    // The three symbols are turned into text on each call of the getters below, not when the row
    // is loaded.
    Symbol TitleNameSymbol;
    Symbol ToolTipTextSymbol;
    Symbol BuffDescriptionSymbol;
    // DayOfWeek goes through SetDayOfWeek so that DayNameList and DayList are filled together from
    // one text. TitleText is stored in TitleNameSymbol.
    REFLECT(CTowerElementalConfigTemplet, DungeonSubMode, Setter("DayOfWeek", SetDayOfWeek), BuffIDList,
            As("TitleText", TitleNameSymbol), ToolTipTextSymbol, BuffDescriptionSymbol)

    DUNGEON_SUB_MODE Key() const { return DungeonSubMode; }
    // Both parts are needed: days without buffs, or buffs without a recognised day, count as no
    // weak days. The day lookup and the count in ChallengeTables both rely on this test.
    bool HasWeakDays() const { return !DayList.empty() && !BuffIDList.empty(); }

    std::string TitleText() const { return TitleNameSymbol.GetText(); }
    std::string ToolTipText() const { return ToolTipTextSymbol.GetText(); }
    std::string BuffDescription() const { return BuffDescriptionSymbol.GetText(); }

    void SetDayOfWeek(std::string_view names);
};

/// One map of the adventure licence.
struct CAdventureTemplet {
    int ID = 0;
    int RequireAdventureLevel = 0;
    std::string Name;
    DUNGEON_MODE DungeonMode{};
    // Held as text, unlike the integer ids in the other records.
    std::vector<std::string> DeungeonIDList;
    int LevelMin = 0;
    int LevelMax = 0;
    RESET_TYPE ResetType{};
    int CompleteRewardID = 0;
    int DungeonGroupID = 0;
    std::string SpotPositionStr;  ///< "x,y/x,y/..."
    float MapWithd = 0;
    std::string AdventureLevelIcon;
    std::string AdventureLevelLobbyIcon;
    REFLECT(CAdventureTemplet, ID, RequireAdventureLevel, Name, DungeonMode, DeungeonIDList, LevelMin, LevelMax,
            ResetType, CompleteRewardID, DungeonGroupID, SpotPositionStr, MapWithd, AdventureLevelIcon,
            AdventureLevelLobbyIcon)

    std::vector<Vec2> GetSpotPositionList() const;
};

/// One boss stage of the adventure licence.
struct CAdventureDungeonTemplet {
    int ID = 0;
    int GroupID = 0;
    int Level = 0;  ///< The licence level at which it is offered.
    // The key into the stage tables, from which GetBossCharacterTemplet starts. It is separate
    // from this row's own ID.
    int DungeonID = 0;
    int DungeonLevel = 0;  ///< The level of its monsters.
    int BossHP = 0;
    int BossLimitCount = 0;  ///< The entries allowed.
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_Spd = 0;
    int LimitTurn = 0;
    int RequireCharStamina = 0;
    int BossRewardID = 0;
    std::string ImageStr;
    int RecommendBattlePower = 0;
    REFLECT(CAdventureDungeonTemplet, ID, GroupID, Level, DungeonID, DungeonLevel, BossHP, BossLimitCount,
            SpawnAdvantageRate_Atk, SpawnAdvantageRate_Def, SpawnAdvantageRate_Spd, LimitTurn, RequireCharStamina,
            BossRewardID, ImageStr, RecommendBattlePower)

    /// The first boss in the first pack of the first wave, or null.
    Row<CCharacterTemplet> GetBossCharacterTemplet() const;
};

// One level of the licence. An adventure and level pair is expected to be unique, since the lookup
// returns the first match.
struct CAdventureLevelTemplet {
    int ID = 0;
    std::string AdventureLevelName;
    int AdventureID = 0;
    int AdventureLevel = 0;
    // The experience at which this level begins. Rows must be listed in rising order of it,
    // because the lookup by experience takes the last row that does not exceed the player's total.
    int TotalExp = 0;
    int RewardID = 0;
    REFLECT(CAdventureLevelTemplet, ID, AdventureLevelName, AdventureID, AdventureLevel, TotalExp, RewardID)
};

/// The theme of one singularity season.
struct CSingularityTemplet {
    int ID = 0;
    std::string SingularityThemeName;
    std::string SingularityThemeDesc;
    int SingularityDungeonGroupID = 0;
    DAY_OF_WEEK SingularityStartDOW{};
    int SingularityPeriodDate = 0;  ///< Days of battle.
    int SingularityRewardDate = 0;  ///< Days of the reward period that follows.
    int SingularityDailyEntryCount = 0;
    std::string SingularityLobby;
    std::vector<int> SingularityDailyRewardIDList;
    REFLECT(CSingularityTemplet, ID, SingularityThemeName, SingularityThemeDesc, SingularityDungeonGroupID,
            SingularityStartDOW, SingularityPeriodDate, SingularityRewardDate, SingularityDailyEntryCount,
            SingularityLobby, SingularityDailyRewardIDList)
};

/// One entry of a daily rotation.
struct CSingularityDungeonGroupTemplet {
    int ID = 0;
    int GroupID = 0;
    // Matched against the day number wrapped by the size of the group. A group of three therefore
    // needs the orders 0, 1 and 2, and a gap leaves its day without an entry.
    int Order = 0;  ///< From 0.
    int DungeonID = 0;
    // Also a way to find the row. If several rows share it, the lookup returns the first.
    int SingularBossGroupID = 0;
    std::string BossThumbnail;
    std::string BossBanner;
    int BossRankBuffGroupID = 0;
    REFLECT(CSingularityDungeonGroupTemplet, ID, GroupID, Order, DungeonID, SingularBossGroupID, BossThumbnail,
            BossBanner, BossRankBuffGroupID)
};

// A buff tied to a rank. Rows are fetched by GroupID as a whole, and comparing BuffActiveRank is
// left to the caller.
struct CSingularityBossRankBuffTemplet {
    int ID = 0;
    int GroupID = 0;
    int BuffActiveRank = 0;
    std::string OptionID;
    std::string OptionDesc;
    REFLECT(CSingularityBossRankBuffTemplet, ID, GroupID, BuffActiveRank, OptionID, OptionDesc)
};

/// One reward band of a season.
struct CSingularityRankingTemplet {
    int ID = 0;
    int SingularityID = 0;
    // Decides the unit of Min and Max: places for RANK, and percent of the ranking for the other
    // types.
    SINGULARITY_RANKKING_RANK_TYPE RankType{};
    // Included in the band for places but excluded for percentages, while Max is included in both.
    // Percent bands of 0 to 10 and 10 to 20 can thus share a border, and exactly 10 belongs to the
    // first.
    int Min = 0;
    int Max = 0;
    int RewardID = 0;
    std::string MyRankText;
    REFLECT(CSingularityRankingTemplet, ID, SingularityID, RankType, Min, Max, RewardID, MyRankText)
};

/// A season's grades are listed in rising damage.
struct CSingularityGradeTemplet : CCustomBossLevelTemplet {
    int SingularityID = 0;
    int Rank = 0;
    int MaxHP = 0;
    int DailyRewardID = 0;
    std::string RankName;  ///< Such as "AA+".
    REFLECT(CSingularityGradeTemplet, SingularityID, Rank, MaxHP, DailyRewardID, RankName)

    /// Read from `RankName` the first time and kept. Main thread only.
    RANK_GRADE RankGrade() const;
    // Empty until RankGrade() is first called. It is mutable so that the const method can fill it,
    // with no lock, and a later change to RankName would not refresh it.
    mutable std::optional<RANK_GRADE> m_RankGrade;
};

// One enchant step, from EnchantLevel to NextEnchantLevel, for one item sub type and enchant type.
// Those two types and EnchantLevel together pick out a step.
struct CSingularityEquipEnchantTemplet {
    int ID = 0;
    std::array<int, 3> MaterialIDArr{};
    std::array<int, 3> MaterialCountArr{};
    ITEM_SUB_TYPE ItemSubType{};
    SINGULARITY_ENCHANT_TYPE EnchantType{};
    int EnchantLevel = 0;
    int NextEnchantLevel = 0;
    int UpgradePrice = 0;
    int SuccessRate = 0;  ///< 1,000,000 is certain.
    int AddSmeltingCount = 0;
    int AddMaxLevel = 0;
    int AddSpecialOptionGroupID = 0;
    float UpgradeFactorforOP = 0;
    float UpgradePriceRestoration = 0;
    REFLECT(CSingularityEquipEnchantTemplet, ID, As("RequireMaterial#1", MaterialIDArr),
            As("MaterialCount#1", MaterialCountArr), ItemSubType, EnchantType, EnchantLevel, NextEnchantLevel,
            UpgradePrice, SuccessRate, AddSmeltingCount, AddMaxLevel, AddSpecialOptionGroupID, UpgradeFactorforOP,
            UpgradePriceRestoration)

    /// The chance in whole percent, rounded up.
    std::string RateString() const;
};

// Text for the option pop-up of one item sub type. A sub type may have several rows, and the
// minimum and maximum are held as text, not numbers.
struct CSingularityOptionPopUpTemplet {
    int ID = 0;
    ITEM_SUB_TYPE ItemSubType{};
    std::string SingularityOptionPopUpString1;
    std::string SingularityOptionPopUpString2;
    std::string SingularityOptionPopUpString3;
    std::string SingularityOptionPopUpValueMin;
    std::string SingularityOptionPopUpValueMax;
    REFLECT(CSingularityOptionPopUpTemplet, ID, ItemSubType, SingularityOptionPopUpString1,
            SingularityOptionPopUpString2, SingularityOptionPopUpString3, SingularityOptionPopUpValueMin,
            SingularityOptionPopUpValueMax)
};
