#pragma once

#include "data/enums/mission_enums.h"
#include "net/wire/wire.h"

/// The player's state of one mission category.
struct WSMissionData {
    MISSION_CATEGORY_TYPE Type{};
    int UserExp = 0;
    int Point = 0;
    FlagList RewardList;  ///< one flag per reward
    REFLECT(WSMissionData, Type, UserExp, Point, RewardList)
};

/// A completed mission task.
struct WSMissionTaskData {
    int TaskGroupID = 0;
    int16_t TaskRank = 0;
    MISSION_CATEGORY_TYPE Type{};
    REFLECT(WSMissionTaskData, TaskGroupID, TaskRank, Type)
};

/// The progress of one content task (mission counter).
struct WSContentTaskData {
    int ContentTaskID = 0;
    int64_t Value = 0;
    int64_t DayValue = 0;
    int64_t WeekValue = 0;
    int64_t MonthValue = 0;
    int64_t DemiurgeValue = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSContentTaskData, ContentTaskID, Value, DayValue, WeekValue, MonthValue, DemiurgeValue, UpdateTime)
};

/// A content task of an event group.
struct WSContentTaskEventData : WSContentTaskData {
    int EventGroupID = 0;
    REFLECT(WSContentTaskEventData, EventGroupID)
};

/// A content task of the returning-user missions.
struct WSContentTaskReturnUserData : WSContentTaskData {
    int GroupID = 0;
    REFLECT(WSContentTaskReturnUserData, GroupID)
};

/// A content task of a guide quest.
struct WSContentTaskGuideQuestData : WSContentTaskData {
    int GuideQuestID = 0;
    REFLECT(WSContentTaskGuideQuestData, GuideQuestID)
};

/// A content task of a battle pass.
struct WSContentTaskBattlePassData : WSContentTaskData {
    int BattlePassID = 0;
    REFLECT(WSContentTaskBattlePassData, BattlePassID)
};

/// A content task of a raid event.
struct WSContentTaskRaidEvent {
    int GroupID = 0;
    int CategoryType = 0;
    int CategorySubType = 0;
    int ContentTaskID = 0;
    int64_t Value = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSContentTaskRaidEvent, GroupID, CategoryType, CategorySubType, ContentTaskID, Value, UpdateTime)
};

/// A content task of one mission category and group.
struct WSContentTaskDetailData {
    int MissionCategoryType = 0;
    int GroupID = 0;
    int ContentTaskID = 0;
    int ResetType = 0;
    int64_t Value = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSContentTaskDetailData, MissionCategoryType, GroupID, ContentTaskID, ResetType, Value, UpdateTime)
};

/// The player's state of one battle pass.
struct WSBattlePassData {
    int BattlePassID = 0;
    int Point = 0;
    uint8_t PremiumService = 0;  ///< 1 = premium bought
    std::string StartTime;       ///< a date
    std::string ResetTime;       ///< a date
    REFLECT(WSBattlePassData, BattlePassID, Point, PremiumService, StartTime, ResetTime)
};

/// The rewards received at one grade of a battle pass.
struct WSBattlePassRewardData {
    int BattlePassID = 0;
    int Grade = 0;
    uint8_t NormalReward = 0;   ///< 1 = normal reward received
    uint8_t PremiumReward = 0;  ///< 1 = premium reward received
    REFLECT(WSBattlePassRewardData, BattlePassID, Grade, NormalReward, PremiumReward)
};

/// A completed battle-pass task.
struct WSBattlePassTaskData {
    int TaskID = 0;
    int TaskRank = 0;
    uint8_t Type = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSBattlePassTaskData, TaskID, TaskRank, Type, UpdateTime)
};
