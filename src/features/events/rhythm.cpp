/*
 * Answers for the rhythm game's state outside of play: best records, missions, red dots and the
 * way into its scene. Get fetches the running instance from CEventGameManager, and the static
 * IsOpen builds on it. Mission lists are requested from CMissionManager on each call rather than
 * stored here, so the red dot checks work on what the manager holds at that moment.
 */
#include "features/events/rhythm.h"

#include "data/events/event_tables.h"
#include "features/events/event_game_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/support_events/anniversary.h"
#include "player/player.h"
#include "scenes/rhythm_game_scene.h"
#include "scenes/scene_manager.h"

CEventGameData_Rhythm::CEventGameData_Rhythm(const WSEventGame& game) : CEventGameData(game) {
    m_EventGameTemplet = FindTemplet(game.Type, false);
}

Shared<CEventGameData_Rhythm> CEventGameData_Rhythm::Get() {
    return CEventGameManager::Instance().GetEventGameData<CEventGameData_Rhythm>(EVENT_GAME_TYPE::EGT_RHYTHM);
}

bool CEventGameData_Rhythm::IsOpen() {
    const auto game = Get();
    // The null test comes first, as Get gives null while no rhythm game runs.
    return game && game->IsOpenGame();
}

void CEventGameData_Rhythm::SetBestRecords(const std::vector<WSEventGame>& rows) {
    // Old records are dropped, then the rows are merged one by one, so several rows for one
    // difficulty leave the best of each value.
    m_BestRecordDic.clear();
    for (const auto& row : rows) UpdateBestRecord(row.Difficulty, row.Point, row.Step);
}

void CEventGameData_Rhythm::UpdateBestRecord(int difficulty, int score, int maxCombo) {
    // Creates a zeroed record on first report, so from then on GetBestRecord is not null for this
    // difficulty, even after a score of 0.
    CRhythmGameBestRecord& record = m_BestRecordDic[RHYTHM_DIFFICULTY(difficulty)];
    // Score and combo may come from different plays: 9000 with combo 50, followed by 8000 with
    // combo 70, leaves 9000 and 70.
    record.BestScore = std::max(record.BestScore, score);
    record.MaxCombo = std::max(record.MaxCombo, maxCombo);
}

const CRhythmGameBestRecord* CEventGameData_Rhythm::GetBestRecord(RHYTHM_DIFFICULTY difficulty) const {
    return m_BestRecordDic.Find(difficulty);
}

MissionTasks CEventGameData_Rhythm::GetMissionDatas() const {
    return GetGroupMissionDatas(MISSION_CATEGORY_TYPE::MCT_MINIGAME);
}

MissionTasks CEventGameData_Rhythm::GetGroupMissionDatas(MISSION_CATEGORY_TYPE category) const {
    const auto& missions = CMissionManager::Instance();
    const auto page = EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MINI_GAME, int(GameType));
    // The group's tasks are used only if the page names a group and that group has tasks in this
    // category; otherwise the whole category is returned.
    if (page && page->GroupID != 0) {
        auto tasks = missions.GetMissionTaskDatas(category, std::vector<int>{page->GroupID});
        if (!tasks.empty()) return tasks;
    }
    const auto data = missions.GetMissionData(category);
    return data ? data->MissionTaskList : MissionTasks{};
}

Shared<CMissionTaskData> CEventGameData_Rhythm::GetCompleteMissionData() const {
    const auto tasks = GetGroupMissionDatas(MISSION_CATEGORY_TYPE::MCT_MINIGAME_COMPLETE);
    // Only the first task of the category counts; null when there is none.
    return tasks.empty() ? nullptr : tasks.front();
}

MissionTasks CEventGameData_Rhythm::GetDailyRewardMissionDatas() const {
    const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_MINIGAME_DAILY_PLAY_COUNT);
    if (!data) return {};
    MissionTasks tasks = data->MissionTaskList;
    std::ranges::stable_sort(tasks, [](const auto& a, const auto& b) {
        // The id settles equal values: (value 5, id 12), (3, 20), (5, 7) come out as ids 20, 7,
        // 12.
        return std::pair(a->Templet->Value, a->Templet->ID) < std::pair(b->Templet->Value, b->Templet->ID);
    });
    return tasks;
}

bool CEventGameData_Rhythm::IsMissionNoti() const {
    if (!IsOpenGame()) return false;
    const auto complete = GetCompleteMissionData();
    // Asked separately because the completion mission has its own category and is not in
    // GetMissionDatas.
    if (complete && complete->CanGetRewardNow()) return true;
    return std::ranges::any_of(GetMissionDatas(), [](const auto& task) { return task->CanGetRewardNow(); });
}

bool CEventGameData_Rhythm::IsDailyRewardNoti() const {
    return IsOpenGame() &&
           std::ranges::any_of(GetDailyRewardMissionDatas(), [](const auto& task) { return task->CanGetRewardNow(); });
}

int CEventGameData_Rhythm::GetDailyRewardRemainCount() const {
    // Counts tasks whose reward is not yet taken, including those that cannot be claimed yet.
    return int(
        std::ranges::count_if(GetDailyRewardMissionDatas(), [](const auto& task) { return !task->IsGetReward(); }));
}

bool CEventGameData_Rhythm::IsNotice() const {
    if (!IsOpenGame()) return false;
    // The daily play rewards are not part of this; they have IsDailyRewardNoti.
    return CPlayer::AnniversaryEvent().IsNoti() || IsMissionNoti();
}

void CEventGameData_Rhythm::OpenUI() {
    if (!IsOpenGame()) return;
    // Set on each entry from here, so a character left in this static by an earlier entry does not
    // carry over.
    CRhythmGameScene::EnterLeftCharacterID = DEFAULT_LEFT_CHARACTER_ID;
    CSceneManager::Instance().LoadScene(SCENE_TYPE::RHYTHM_GAME, {}, false);
}
