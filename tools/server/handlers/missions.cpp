#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "server/handler.h"

#include <set>

// Nothing is counted or claimed here yet, so every account stands at the start of every chain.

HANDLE(CWebREQ_MissionInfo) {
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>()) {
        if (const auto rewards = Tables().GetMissionTemplet(category, 1))
            answer.MissionList.push_back({category, 0, 0, FlagList(rewards->RewardID.size(), false)});

        std::set<int> chains;
        for (const auto task : Tables().GetMissionTaskTemplets(category)) {
            if (chains.insert(task->TaskGroupID).second) answer.TaskList.push_back({task->TaskGroupID, 1, category});
        }
    }
}

HANDLE(CWebREQ_MissionDemiurgeInfo) {}

HANDLE(CWebREQ_BattlePassInfo) {
    const auto season = Tables().GetOpenBattlePassTemplet();
    answer.BattlePassInfo.emplace().BattlePassID = season ? season->ID : 0;
}
