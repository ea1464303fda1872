#pragma once

#include "data/missions/mission_records.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/singleton.h"

#include <string_view>
#include <unordered_map>
#include <vector>

struct CBaseTaskTemplet;
struct CWebRES_MissionInfo;
struct WSCharacterData;

/// Keeps tasks that advance with what the player does.
class IContentManager {
public:
    virtual ~IContentManager() = default;

    virtual void Initialize() = 0;
    virtual void Release() = 0;

    /// Advances the unfinished tasks of that type.
    virtual void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) = 0;
    virtual void SetTaskInfo(const CWebRES_MissionInfo& info) = 0;

    /// For the log.
    virtual std::string_view Name() const = 0;
};

/// The feed from which every progress counter advances between two mission informations of the server.
class CContentTaskManager : public Singleton<CContentTaskManager> {
public:
    /// Whether the record counts for the task. If so, its `ResultValue` says how much.
    using ContentCheckFunc = bool (*)(const CBaseTaskTemplet& task, CTaskContents& contents);

    /// Registers the game's managers, once until `Release`.
    void Initialize();
    void Release();

    /// Also initialises the manager, which has to outlive its registration.
    void AddContentManager(IContentManager& manager);
    void RemoveContentManager(IContentManager& manager);

    void SetTaskInfo(const CWebRES_MissionInfo& info);

    /// Checks every type that the record touches. Call it once the player's model has been updated.
    void ProcessMission(CTaskContents contents);
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents);

    /// Feeds a record with nothing but that one value.
    void CheckContentTask(CONTENT_TASK_TYPE type, int value);

    void SetMissionCheckFunc();
    /// Null, and logged, for a type that only the server counts.
    ContentCheckFunc GetContentChecker(CONTENT_TASK_TYPE type) const;
    static bool CheckContents(CONTENT_TASK_TYPE type, const CBaseTaskTemplet& task, CTaskContents& contents);

    /// For `CharacterPrevLevlDic`, before an answer changes the characters.
    static OrderedMap<int64_t, int> CaptureCharacterLevels(const std::vector<WSCharacterData>& characters);
    /// After it has changed them: adds those captured to `CharacterList`.
    static void AddCharacterLevelMission(CTaskContents& contents);

    /// Where a task starts: the present level, grade or star if it measures one, otherwise 0.
    int64_t GetDefaultValue(const CBaseTaskTemplet& task) const;

    /// Leads the player to where the task is done. True if the interface moved there.
    bool GoToShortcut(const IContentManager* manager, int taskID) const;

private:
    std::unordered_map<CONTENT_TASK_TYPE, ContentCheckFunc> m_ContentCheckDic;
    std::vector<IContentManager*> m_ContentManagerList;
    bool m_IsInit = false;
};
