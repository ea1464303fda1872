#pragma once

#include "base/date_time.h"
#include "data/enums/recruit_enums.h"
#include "net/wire/wire.h"

/// The player's draw counters of one recruit group.
struct WSRecruitData {
    int GroupID = 0;
    uint8_t FreeCount = 0;
    int BuyCount = 0;
    int BuyCount_10 = 0;
    int CrystalCount = 0;
    REFLECT(WSRecruitData, GroupID, FreeCount, BuyCount, BuyCount_10, CrystalCount)
};

/// One chosen pick-up of the equipment recruit.
struct WSRecruitEquipmentPickupData {
    int Num = 0;
    int ItemID = 0;
    int OptionID = 0;
    std::vector<int> SubOptionIDList;
    int IsObtained = 0;      ///< 1 = obtained
    std::string UpdateTime;  ///< a date
    REFLECT(WSRecruitEquipmentPickupData, Num, ItemID, OptionID, SubOptionIDList, IsObtained, UpdateTime)
};

/// The pity counter of one recruit group.
struct WSRecruitPityData {
    int RecruitGroupID = 0;
    int PityCount = 0;
    int RecruitCount = 0;
    REFLECT(WSRecruitPityData, RecruitGroupID, PityCount, RecruitCount)
};

/// A recruit group chosen by the player for a period.
struct WSRecruitGroupSelectData {
    RECRUIT_TYPE RecruitType{};
    int GroupID = 0;
    DateTime StartTime;
    DateTime ExpiryTime;
    REFLECT(WSRecruitGroupSelectData, RecruitType, GroupID, StartTime, ExpiryTime)
};

/// The characters chosen for a custom pick-up.
struct WSCustomPickUpData {
    std::vector<int> CharIDList;
    REFLECT(WSCustomPickUpData, CharIDList)
};
