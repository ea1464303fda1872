#pragma once

#include "base/date_time.h"
#include "net/wire/account_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/wire.h"

/// The player's boss-chase state of one group.
struct WSChaseData {
    std::string BossUID;  ///< boss UID as text
    uint8_t GroupID = 0;
    int PlayCount = 0;
    uint8_t IsReward = 0;
    uint8_t IsGiveUp = 0;
    REFLECT(WSChaseData, BossUID, GroupID, PlayCount, IsReward, IsGiveUp)
};

/// The player's boss-chase state of one grade.
struct WSChaseGradeData {
    uint8_t GroupID = 0;
    uint8_t Grade = 0;
    uint8_t Clear = 0;
    uint8_t DailyPlayCount = 0;
    REFLECT(WSChaseGradeData, GroupID, Grade, Clear, DailyPlayCount)
};

/// A chase boss.
struct WSChaseBossData {
    std::string BossUID;  ///< boss UID as text
    int ChaseID = 0;
    uint8_t GroupID = 0;
    std::string UserUID;  ///< account UID as decimal text
    uint8_t Visible = 0;
    uint8_t AttackerCount = 0;
    int BossHP = 0;
    DateTime ExpiryDate;
    uint8_t IsClear = 0;
    std::optional<WSUserProfileData> UserProfile;
    REFLECT(WSChaseBossData, BossUID, ChaseID, GroupID, UserUID, Visible, AttackerCount, BossHP, ExpiryDate, IsClear,
            UserProfile)
};

/// A player of a chase boss's damage ranking.
struct WSIrregularUserRankingData {
    std::string UserUID;  ///< account UID as decimal text
    int Damage = 0;
    int Ranking = 0;
    int PlayCount = 0;
    std::optional<WSUserProfileData> UserProfile;
    REFLECT(WSIrregularUserRankingData, UserUID, Damage, Ranking, PlayCount, UserProfile)
};

/// A chase boss log with three players' profiles (members ending 0 to 2).
struct WSIrregularChaseLogData {
    std::string BossUID;
    int ChaseID = 0;
    uint8_t MyRanking = 0;
    int MyDamage = 0;
    std::string UserUID_0;
    std::optional<WSUserProfileData> UserProfile_0;
    std::string UserUID_1;
    std::optional<WSUserProfileData> UserProfile_1;
    std::string UserUID_2;
    std::optional<WSUserProfileData> UserProfile_2;
    uint8_t IsClear = 0;
    std::string CreateTime;  ///< a date
    REFLECT(WSIrregularChaseLogData, BossUID, ChaseID, MyRanking, MyDamage, UserUID_0, UserProfile_0, UserUID_1,
            UserProfile_1, UserUID_2, UserProfile_2, IsClear, CreateTime)
};

/// The player's recorded chase deck.
struct WSIrregularChaseSaveDeckData {
    int ChaseID = 0;
    int Damage = 0;
    std::vector<int> ChainLis;
    std::string UpdateTime;  ///< a date
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSIrregularChaseSaveDeckData, ChaseID, Damage, ChainLis, UpdateTime, CharAndItemList)
};

/// The player's position on the infiltrate board.
struct WSIrregularInfiltrateData {
    int GroupLevel = 0;
    uint8_t FloorID = 0;
    int NodeID = 0;
    REFLECT(WSIrregularInfiltrateData, GroupLevel, FloorID, NodeID)
};

/// An event placed on an infiltrate node.
struct WSIrregularInfiltrateEventData {
    int NodeID = 0;
    int EventGroupID = 0;
    REFLECT(WSIrregularInfiltrateEventData, NodeID, EventGroupID)
};

/// An infiltrate item held.
struct WSIrregularInfiltrateItemData {
    uint8_t ItemType = 0;
    int GroupID = 0;
    int ItemID = 0;
    int Quantity = 0;
    REFLECT(WSIrregularInfiltrateItemData, ItemType, GroupID, ItemID, Quantity)
};

/// An infiltrate node taken.
struct WSIrregularInfiltrateNodeData {
    int NodeID = 0;
    uint8_t FloorID = 0;
    int AreaID = 0;
    int InfiltrateItemID = 0;
    REFLECT(WSIrregularInfiltrateNodeData, NodeID, FloorID, AreaID, InfiltrateItemID)
};
