/*
 * Declares the mission requests together with their answers. Each request derives from
 * CWebCommand, which ties a path to the type of the answer, and most answers override OnApply to
 * bring the managers up to date. Since an answer says little about what was asked, OnApply also
 * gets the request and reads the claimed IDs from it. Answers that pay a list of rewards share
 * MissionRewardAnswer, whose ReceiveRewards their OnApply must call itself. REFLECT names the
 * message's own fields; ResultInfoList is left out of it because it is filled locally.
 */
#pragma once

#include "net/message.h"
#include "net/wire/mission_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// OnApply hands the whole answer to CContentTaskManager, so the lists are not picked apart here.
struct CWebRES_MissionInfo : CWebResponseBase {
    std::vector<WSMissionData> MissionList;
    std::vector<WSMissionTaskData> TaskList;
    std::vector<WSContentTaskData> ContentTaskInfo;
    std::vector<WSContentTaskRaidEvent> ContentTaskRaidEventInfo;
    std::vector<WSContentTaskDetailData> ContentTaskDetailInfo;
    std::vector<int> GuideQuestTaskInfo;
    std::vector<int> GuideQuestInfo;
    REFLECT(CWebRES_MissionInfo, MissionList, TaskList, ContentTaskInfo, ContentTaskRaidEventInfo,
            ContentTaskDetailInfo, GuideQuestTaskInfo, GuideQuestInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MissionInfo : CWebCommand<"mission/info", CWebRES_MissionInfo> {
    REFLECT(CWebREQ_MissionInfo)
};

// Does not override OnApply, so this type itself stores List in no manager.
struct CWebRES_MissionTaskInfo : CWebResponseBase {
    std::vector<WSMissionTaskData> List;
    REFLECT(CWebRES_MissionTaskInfo, List)
};

struct CWebREQ_MissionTaskInfo : CWebCommand<"mission/taskInfo", CWebRES_MissionTaskInfo> {
    REFLECT(CWebREQ_MissionTaskInfo)
};

// Kept apart from the general mission info because these tasks go to CDemiurgeMissionManager,
// after it has set its end date.
struct CWebRES_MissionDemiurgeInfo : CWebResponseBase {
    std::vector<WSMissionTaskData> MissionTaskList;
    REFLECT(CWebRES_MissionDemiurgeInfo, MissionTaskList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MissionDemiurgeInfo : CWebCommand<"mission/demiurgeInfo", CWebRES_MissionDemiurgeInfo> {
    REFLECT(CWebREQ_MissionDemiurgeInfo)
};

/// An answer that pays a reward.
struct MissionRewardAnswer : CWebResponseBase {
    // No value and an empty list are different: an empty list still makes ReceiveRewards return
    // true, so a task claim goes on to count for other missions.
    std::optional<std::vector<WSRewardData>> RewardList;
    // Listed here once, so that derived answers name just the fields they add.
    REFLECT(MissionRewardAnswer, RewardList)

    RewardInfoList ResultInfoList;  ///< For the sender's reward popup.

protected:
    /// Hands the total to the player. False if the answer has no list at all.
    bool ReceiveRewards();
};

// Which manager marks the claim depends on the Type of the request.
struct CWebRES_MissionTaskReward : MissionRewardAnswer {
    REFLECT(CWebRES_MissionTaskReward)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MissionTaskReward : CWebCommand<"mission/taskReward", CWebRES_MissionTaskReward> {
    // The first ID has a special role: its row supplies the group and points that are reported to
    // other missions. The rest add to the count.
    std::vector<int> TaskIDList;
    MISSION_CATEGORY_TYPE Type{};
    REFLECT(CWebREQ_MissionTaskReward, TaskIDList, Type)
};

struct CWebRES_MissionTaskRewardRepeat : MissionRewardAnswer {
    REFLECT(CWebRES_MissionTaskRewardRepeat)

    void OnApply(const CWebRequestBase& request) override;
};

/// Takes the reward of a repeatable task as often as it has been earned.
struct CWebREQ_MissionTaskRewardRepeat : CWebCommand<"mission/taskRewardRepeat", CWebRES_MissionTaskRewardRepeat> {
    // The number of repeats is not sent. It is worked out from the task's progress when the answer
    // is applied.
    int TaskID = 0;
    REFLECT(CWebREQ_MissionTaskRewardRepeat, TaskID)
};

// Also reports the claim to other missions, whether or not a reward list came.
struct CWebRES_MissionReward : MissionRewardAnswer {
    REFLECT(CWebRES_MissionReward)

    void OnApply(const CWebRequestBase& request) override;
};

/// Takes point rewards, by their places.
struct CWebREQ_MissionReward : CWebCommand<"mission/reward", CWebRES_MissionReward> {
    uint8_t Type = 0;  ///< A `MISSION_CATEGORY_TYPE`.
    // Indices into the category's RewardStatus, starting at 0. Places outside it are ignored when
    // the answer is applied.
    std::vector<int> RewardNumList;
    REFLECT(CWebREQ_MissionReward, Type, RewardNumList)
};

struct CWebRES_MissionComplete : MissionRewardAnswer {
    int Point = 0;  ///< The new total.
    REFLECT(CWebRES_MissionComplete, Point)

    void OnApply(const CWebRequestBase& request) override;
};

/// Turns the completed tasks of some chains into points.
struct CWebREQ_MissionComplete : CWebCommand<"mission/complete", CWebRES_MissionComplete> {
    uint8_t Type = 0;  ///< A `MISSION_CATEGORY_TYPE`.
    // Each ID names a chain whose tasks follow one another by TaskGroupRank. A chain without a
    // completed task is left as it is.
    std::vector<int> TaskGroupIDList;
    REFLECT(CWebREQ_MissionComplete, Type, TaskGroupIDList)
};

struct CWebRES_AchieveReward : MissionRewardAnswer {
    REFLECT(CWebRES_AchieveReward)

    void OnApply(const CWebRequestBase& request) override;
    // Handles the error for an unmet condition with a message of its own and returns true; other
    // errors go to the base class.
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_AchieveReward : CWebCommand<"mission/achieveReward", CWebRES_AchieveReward> {
    std::vector<int> TaskIDList;
    REFLECT(CWebREQ_AchieveReward, TaskIDList)
};

struct CWebRES_AreaClearReward : MissionRewardAnswer {
    REFLECT(CWebRES_AreaClearReward)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AreaClearReward : CWebCommand<"mission/areaClearReward", CWebRES_AreaClearReward> {
    // Names a group of tasks, where most other claims list single tasks.
    int TaskGroupID = 0;
    REFLECT(CWebREQ_AreaClearReward, TaskGroupID)
};

struct CWebRES_PackageReward : MissionRewardAnswer {
    REFLECT(CWebRES_PackageReward)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PackageReward : CWebCommand<"mission/packageMissionReward", CWebRES_PackageReward> {
    int TaskID = 0;
    REFLECT(CWebREQ_PackageReward, TaskID)
};

// Does not derive from MissionRewardAnswer, because its RewardList is one optional record and not
// a list of them.
struct CWebRES_MissionDemiurgeReward : CWebResponseBase {
    std::optional<WSRewardData> RewardList;
    REFLECT(CWebRES_MissionDemiurgeReward, RewardList)

    RewardInfoList ResultInfoList;

    // Marks the all-clear reward if the request asked for it, then pays the reward if there is
    // one.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MissionDemiurgeReward : CWebCommand<"mission/demiurgeReward", CWebRES_MissionDemiurgeReward> {
    std::vector<int> TaskGroupIDList;
    uint8_t AllClear = 0;  ///< 1 takes the reward for clearing everything.
    REFLECT(CWebREQ_MissionDemiurgeReward, TaskGroupIDList, AllClear)
};
