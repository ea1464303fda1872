#pragma once

#include "base/ordered_map.h"
#include "features/events/event_game_data.h"
#include "features/progression/missions/mission_data.h"

REFLECT_ENUM(RHYTHM_DIFFICULTY, int, EASY = 1, NORMAL = 2, HARD = 3, EXTREME = 4);

struct CRhythmGameBestRecord {
    int BestScore = 0;
    int MaxCombo = 0;
};

/// The rhythm game of the event hub. `CurrentPoint` counts the plays; each difficulty keeps its best score and its
/// longest combo, each on its own.
class CEventGameData_Rhythm : public CEventGameData {
public:
    static constexpr int DEFAULT_LEFT_CHARACTER_ID = 2010124;

    explicit CEventGameData_Rhythm(const WSEventGame& game);

    /// Null while no rhythm game runs.
    static Shared<CEventGameData_Rhythm> Get();
    static bool IsOpen();

    int PlayCount() const { return CurrentPoint; }
    void InCreasePlayCount() { ++CurrentPoint; }

    /// From the rows of the event information: the best score in `Point`, the combo in `Step`.
    void SetBestRecords(const std::vector<WSEventGame>& rows);
    void UpdateBestRecord(int difficulty, int score, int maxCombo);
    /// Null for a difficulty never reported.
    const CRhythmGameBestRecord* GetBestRecord(RHYTHM_DIFFICULTY difficulty) const;

    bool IsMissionNoti() const;
    MissionTasks GetMissionDatas() const;
    /// Those of the rhythm event's group, or else the whole category; never null.
    MissionTasks GetGroupMissionDatas(MISSION_CATEGORY_TYPE category) const;
    Shared<CMissionTaskData> GetCompleteMissionData() const;
    bool HasMission() const { return !GetMissionDatas().empty(); }
    /// By the play count they ask for, then by id.
    MissionTasks GetDailyRewardMissionDatas() const;
    bool IsDailyRewardNoti() const;
    int GetDailyRewardRemainCount() const;

    void OpenUI() override;
    bool IsNotice() const override;
    void SetEventGamePoint(int point) override { CurrentPoint = point; }

private:
    OrderedMap<RHYTHM_DIFFICULTY, CRhythmGameBestRecord> m_BestRecordDic;
};
