#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/schedule_enums.h"
#include "data/enums/stage_enums.h"
#include "data/record.h"

/// One level of a repeatable mode. IsOpenOn(DayList, day) tells its opening days.
struct CDungeonPVEGroupTemplet {
    int ID = 0;
    DUNGEON_MODE DungeonMode{};
    DUNGEON_SUB_MODE DungeonSubMode{};
    DUNGEON_FARMING_MODE DungeonFarmingMode{};
    Symbol NameSymbol;
    int Level = 0;  ///< From 1, within the mode and line.
    int DungeonID = 0;
    int DayBonusRewardID = 0;
    int EarlyClearBonusRewardGroupID = 0;
    int TurnLimit = 0;
    std::vector<int> ClearDungeonIDList;
    int ExpectRewardView = 0;
    std::vector<std::string> DayNameList;  ///< As written.
    std::vector<DAY_OF_WEEK> DayList;      ///< The names that are days.
    std::vector<int> ExpectRewardList;
    std::vector<int> TeamConditionGroupIDList;
    int OpenDayOfMonth = 0;  ///< Read by the very hard tower.
    REFLECT(CDungeonPVEGroupTemplet, ID, DungeonMode, DungeonSubMode, DungeonFarmingMode, NameSymbol, Level, DungeonID,
            DayBonusRewardID, EarlyClearBonusRewardGroupID, TurnLimit, ClearDungeonIDList, ExpectRewardView,
            Setter("DayOfWeek", SetDayOfWeek), ExpectRewardList, TeamConditionGroupIDList, OpenDayOfMonth)

    void SetDayOfWeek(std::string_view names);
};

/// A reward for finishing in few turns.
struct CEarlyClearBonusTemplet {
    int ID = 0;
    int GroupID = 0;
    int TurnMin = 0;  ///< The row with the highest one not above the turns used applies.
    int RewardID = 0;
    int RewardCount = 0;
    Symbol RewardNameSymbol;
    std::string RewardIcon;
    REFLECT(CEarlyClearBonusTemplet, ID, GroupID, TurnMin, RewardID, RewardCount, As("RewardNameID", RewardNameSymbol),
            RewardIcon)
};

/// A character's episode.
struct CSideStoryTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    int Sort = 0;
    std::string CardImage;
    std::string RewardImage;
    uint8_t Category = 0;
    int UserLevel = 0;
    int CharID = 0;  ///< Must be owned, at CharLevel, to open it; 0 for none.
    int CharLevel = 0;
    int ClearDungeonID = 0;
    int CharacterID = 0;  ///< Whom the story is about.
    int ClearRewardID = 0;
    REFLECT(CSideStoryTemplet, ID, NameIDSymbol, Sort, CardImage, RewardImage, Category, UserLevel, CharID, CharLevel,
            ClearDungeonID, CharacterID, ClearRewardID)
};

/// What a matching party member gains in a side dungeon.
struct CSideDungeonIncreaseTemplet {
    int ID = 0;
    INCREASE_REWARD_TYPE IncreaseType{};
    std::string IncreaseValue;  ///< A character id, or the name of a CHARACTER_CLASS_TYPE.
    int ExpRate = 0;
    int GoldRate = 0;
    int StatRate = 0;
    REFLECT(CSideDungeonIncreaseTemplet, ID, IncreaseType, IncreaseValue, ExpRate, GoldRate, StatRate)
};

struct CSideStoryBonusTemplet {
    int ID = 0;
    int CharID = 0;
    int RewardID = 0;
    REFLECT(CSideStoryBonusTemplet, ID, CharID, RewardID)
};

/// How one kind of ticket refills.
struct CTicketRestoreTemplet {
    int ID = 0;
    TICKET_TYPE TicketType{};
    int MaxQuantity = 0;  ///< Stamina takes the account level's instead.
    int RestoreQuantity = 0;
    TICKET_RESTORE_TYPE RestoreType{};
    int RestoreTypeValue = 0;  ///< Minutes a step, for TRT_INTERVAL.
    REFLECT(CTicketRestoreTemplet, ID, TicketType, MaxQuantity, RestoreQuantity, RestoreType, RestoreTypeValue)
};

/// What a party must contain.
struct CDungeonTeamConditionTemplet {
    int ID = 0;
    DUNGEON_CONDITION_TYPE ConditionType{};
    std::string ConditionSubType;  ///< The element, class or star grade that is counted.
    int Count = 0;
    std::string ConditionDesc;
    REFLECT(CDungeonTeamConditionTemplet, ID, ConditionType, ConditionSubType, Count, ConditionDesc)

    std::string GetConditionDesc() const;
};

/// Characters or a buff recommended for a dungeon.
struct CDungeonClearInfoTemplet {
    int ID = 0;
    int RecoGroupID = 0;
    std::string RecoBuffTitle;
    std::string RecoBuffIcon;
    std::vector<int> RecoCharList;
    bool IsBuff = false;
    REFLECT(CDungeonClearInfoTemplet, ID, RecoGroupID, RecoBuffTitle, RecoBuffIcon, RecoCharList, IsBuff)
};
