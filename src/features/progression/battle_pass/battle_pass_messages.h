/*
 * Declares the web commands that load the battle pass and take its rewards. Each request ties a
 * path to its answer type through CWebCommand, and each answer overrides OnApply to bring the
 * result into the pass manager. OnApply also receives the request, so what was asked for need not
 * be repeated in the answer.
 */
#pragma once

#include "features/progression/missions/mission_messages.h"

struct CWebRES_BattlePassInfo : CWebResponseBase {
    std::optional<WSBattlePassData> BattlePassInfo;
    std::vector<WSBattlePassRewardData> BattlePassRewardInfo;
    std::vector<WSBattlePassTaskData> BattlePassTaskInfo;
    std::vector<WSContentTaskBattlePassData> ContentTaskBattlePassInfo;
    REFLECT(CWebRES_BattlePassInfo, BattlePassInfo, BattlePassRewardInfo, BattlePassTaskInfo, ContentTaskBattlePassInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_BattlePassInfo : CWebCommand<"battlePass/info", CWebRES_BattlePassInfo> {
    REFLECT(CWebREQ_BattlePassInfo)
};

struct CWebRES_BattlePassReward : MissionRewardAnswer {
    REFLECT(CWebRES_BattlePassReward)

    void OnApply(const CWebRequestBase& request) override;
};

// GradeList, Normal and Premium are read again when the answer is applied, so they must still hold
// what was sent.
struct CWebREQ_BattlePassReward : CWebCommand<"battlePass/reward", CWebRES_BattlePassReward> {
    int BattlePassID = 0;
    std::vector<int> GradeList;
    uint8_t Normal = 0;  ///< 1 takes the rewards of that kind.
    uint8_t Premium = 0;
    REFLECT(CWebREQ_BattlePassReward, BattlePassID, GradeList, Normal, Premium)
};

struct CWebRES_BattlePassRepeatReward : MissionRewardAnswer {
    REFLECT(CWebRES_BattlePassRepeatReward)

    void OnApply(const CWebRequestBase& request) override;
};

/// Takes the extra rewards past the last level.
struct CWebREQ_BattlePassRepeatReward : CWebCommand<"battlePass/repeatReward", CWebRES_BattlePassRepeatReward> {
    // Has no fields of its own: neither a pass nor a number of rewards is named.
    REFLECT(CWebREQ_BattlePassRepeatReward)
};

struct CWebRES_BattlePassTaskReward : CWebResponseBase {
    std::optional<WSBattlePassData> BattlePassInfo;
    REFLECT(CWebRES_BattlePassTaskReward, BattlePassInfo)

    void OnApply(const CWebRequestBase& request) override;
};

/// Turns completed missions into points.
struct CWebREQ_BattlePassTaskReward : CWebCommand<"battlePass/taskReward", CWebRES_BattlePassTaskReward> {
    // These same ids go to CompleteTask once the answer arrives.
    std::vector<int> TaskIDList;
    REFLECT(CWebREQ_BattlePassTaskReward, TaskIDList)
};
