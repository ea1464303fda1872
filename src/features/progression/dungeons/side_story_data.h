#pragma once

#include "net/wire/dungeon_records.h"
#include "ui/dialogs/scheduler_data.h"

/// The reward state of one side story.
struct CUISideStoryData : ISimpleSchedulerData {
    explicit CUISideStoryData(const WSSideStoryRewardData& data)
        : SideStoryID(data.SideStoryID), ClearReward(data.ClearReward) {}

    int SideStoryID;
    int ClearReward;  ///< 1 once the all-clear reward has been claimed.
};
