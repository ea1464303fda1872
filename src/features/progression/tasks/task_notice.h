#pragma once

#include "base/reflect.h"

#include <vector>

REFLECT_ENUM(NOTICE_POPUP_TYPE, int, SideStory = 0, Mission = 1, GuideQuest = 2, PveRemains = 3, PVPArena = 4,
             BattlePass = 5, DemiurgeMission = 6, PVP_INVITE = 100);

/// Shows a toast for each of the tasks, if there are any.
void AnnounceCompletedTasks(NOTICE_POPUP_TYPE type, const std::vector<int>& taskIDs);
