#include "data/missions/mission_tables.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "server/handler.h"

#include <set>

// Only the rewards that have been taken are kept: a chain stands at the task after the last one rewarded. The server
// keeps no counters of its own, so it takes the client's word that a task is done, except for what it knows itself.

namespace {

struct MissionRanks {
    std::vector<WSMissionTaskData> Chains;
    REFLECT(MissionRanks, Chains)
};

struct DailyMissionRanks {
    static constexpr Period Lasts = Period::Day;
    std::vector<WSMissionTaskData> Chains;
    REFLECT(DailyMissionRanks, Chains)
};

struct WeeklyMissionRanks {
    static constexpr Period Lasts = Period::Week;
    std::vector<WSMissionTaskData> Chains;
    REFLECT(WeeklyMissionRanks, Chains)
};

/// The chains of a category, which start again with its period.
std::vector<WSMissionTaskData>& ChainsOf(Account& account, MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    if (category == MCT_DAILY) return account.Get<DailyMissionRanks>().Chains;
    if (category == MCT_WEEKLY) return account.Get<WeeklyMissionRanks>().Chains;
    return account.Get<MissionRanks>().Chains;
}

int16_t RankOf(Account& account, MISSION_CATEGORY_TYPE category, int chain) {
    const WSMissionTaskData* kept = FindEntry(ChainsOf(account, category), &WSMissionTaskData::TaskGroupID, chain);
    return kept && kept->Type == category ? kept->TaskRank : int16_t(1);
}

/// False only for a task whose count the server has and which falls short.
bool MayBeDone(Account& account, const CMissionTaskTemplet& task) {
    if (task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_USER_LEVEL) return account.Level() >= task.Value;
    return true;
}

}  // namespace

HANDLE(CWebREQ_MissionInfo) {
    for (const MISSION_CATEGORY_TYPE category : EnumValues<MISSION_CATEGORY_TYPE>()) {
        if (const auto rewards = MissionTables::Instance().GetMissionTemplet(category, 1))
            answer.MissionList.push_back({category, 0, 0, FlagList(rewards->RewardID.size(), false)});

        std::set<int> chains;
        for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(category)) {
            if (chains.insert(task->TaskGroupID).second)
                answer.TaskList.push_back({task->TaskGroupID, RankOf(account, category, task->TaskGroupID), category});
        }
    }
}

HANDLE(CWebREQ_MissionTaskReward) {
    Require(!request.TaskIDList.empty(), "no task is named");
    for (const int id : request.TaskIDList) {
        const auto task = Require(MissionTables::Instance().GetMissionTaskTemplet(id), "there is no such task");
        Require(task->MissionCategoryType == request.Type, "the task is of another category");
        const int16_t rank = RankOf(account, request.Type, task->TaskGroupID);
        Require(task->TaskGroupRank >= rank, "that task's reward has been taken");
        Require(task->TaskGroupRank == rank, "that task has not been reached");
        Require(MayBeDone(account, *task), "that task is not done");

        WSMissionTaskData& chain =
            EnsureEntry(ChainsOf(account, request.Type), &WSMissionTaskData::TaskGroupID, task->TaskGroupID);
        chain.Type = request.Type;
        chain.TaskRank = int16_t(task->TaskGroupRank + 1);
        account.GrantReward(task->RewardID);
    }
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_MissionDemiurgeInfo) {}

HANDLE(CWebREQ_BattlePassInfo) {
    const auto season = BattlePassTables::Instance().GetOpenBattlePassTemplet();
    answer.BattlePassInfo.emplace().BattlePassID = season ? season->ID : 0;
}
