#pragma once

#include "data/enums/item_enums.h"
#include "net/wire/wire.h"

/// The player's claim state of one hot-time reward.
struct WSHotTimeRewardData {
    int HotTimeID = 0;
    uint8_t IsReward = 0;    ///< 1 = claimed
    std::string UpdateTime;  ///< a date
    REFLECT(WSHotTimeRewardData, HotTimeID, IsReward, UpdateTime)
};

/// The player's views of one rewarded advertisement.
struct WSAdMobData {
    int AdID = 0;
    int Count = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSAdMobData, AdID, Count, UpdateTime)
};

/// The state of the home base's aether changer.
struct WSAetherData {
    std::string StartTimeAether;  ///< a date
    std::string StartTimePoint;   ///< a date
    std::string StartTimeItem;    ///< a date
    int SpecialRewardReceiveCount = 0;
    REFLECT(WSAetherData, StartTimeAether, StartTimePoint, StartTimeItem, SpecialRewardReceiveCount)
};

/// One dispatch of characters from the home base.
struct WSDetachmentData {
    int DetachmentID = 0;
    std::vector<std::string> CharList;  ///< character UIDs as decimal text
    std::string EndTime;                ///< a date
    REFLECT(WSDetachmentData, DetachmentID, CharList, EndTime)
};

/// Archive rewards asked for one character.
struct WSArchiveCharacterRewardData {
    int CharacterID = 0;
    std::vector<int> ArchiveCharacterTypeList;
    REFLECT(WSArchiveCharacterRewardData, CharacterID, ArchiveCharacterTypeList)
};

/// Archive rewards of one character.
struct WSCharacterRewardData {
    int CharacterID = 0;
    FlagList RewardList;  ///< one flag per reward
    REFLECT(WSCharacterRewardData, CharacterID, RewardList)
};

/// Archive reward level of one item kind.
struct WSItemRewardData {
    ITEM_SUB_TYPE ItemSubType{};
    uint8_t RewardLevel = 0;
    REFLECT(WSItemRewardData, ItemSubType, RewardLevel)
};

/// An event dungeon opened in the archive.
struct WSArchiveEventDungeonData {
    int AreaID = 0;
    int DungeonID = 0;
    REFLECT(WSArchiveEventDungeonData, AreaID, DungeonID)
};
