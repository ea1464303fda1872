#pragma once

#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"

#include <map>

/// Notes the value of each task type that the mission feed is given.
struct TaskRecorder : IContentManager {
    void Initialize() override {}
    void Release() override {}
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override {
        Checked[type] = contents.CustomTask.ValueOr(type);
        ++Feeds[type];
        Spent = contents.AssetList;
    }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "TaskRecorder"; }

    std::map<CONTENT_TASK_TYPE, int> Checked;
    /// How many feeds reached each task type.
    std::map<CONTENT_TASK_TYPE, int> Feeds;
    /// The assets of the last feed.
    std::vector<std::pair<ASSET_TYPE, int64_t>> Spent;
};
