#pragma once

#include "net/message.h"
#include "net/wire/mission_records.h"
#include "net/wire/reward_records.h"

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

struct CWebRES_MissionTaskInfo : CWebResponseBase {
    std::vector<WSMissionTaskData> List;
    REFLECT(CWebRES_MissionTaskInfo, List)
};

struct CWebREQ_MissionTaskInfo : CWebCommand<"mission/taskInfo", CWebRES_MissionTaskInfo> {
    REFLECT(CWebREQ_MissionTaskInfo)
};

struct CWebRES_MissionDemiurgeInfo : CWebResponseBase {
    std::vector<WSMissionTaskData> MissionTaskList;
    REFLECT(CWebRES_MissionDemiurgeInfo, MissionTaskList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_MissionDemiurgeInfo : CWebCommand<"mission/demiurgeInfo", CWebRES_MissionDemiurgeInfo> {
    REFLECT(CWebREQ_MissionDemiurgeInfo)
};
