/*
 * Keeps the state of the battle pass: its missions, its points and level, and the rewards of each
 * grade. Initialize builds tasks and rewards from the tables, SetBattlePassInfo then lays the
 * server's state over them, and CheckMission moves the tasks on as the player acts. Levels are not
 * counted up but worked out from the point total along the season's list of needed points. Rewards
 * are shared objects, so flags set through one list are seen through the others.
 */
#include "features/progression/battle_pass/battle_pass.h"

#include "data/missions/mission_tables.h"
#include "data/text/text_tables.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/tasks/content_checker.h"
#include "features/progression/tasks/task_notice.h"
#include "foundation/debug.h"
#include "foundation/time_helpers.h"
#include "ui/display/time_texts.h"

#include <algorithm>
#include <numeric>
#include <ranges>

namespace {

/// Where a point total stands on a track.
struct TrackPlace {
    // The number of levels passed in full, so 0 while the first one is still being filled.
    int Level = 0;
    // Points left over after the passed levels, to be set against Require.
    int Remain = 0;
    int Require = 0;  ///< What the level spans; past the end, what the last one did.
};

// With needs of 100, 200 and 300, a total of 350 passes two levels and leaves 50 of 300. A total
// of exactly 100 gives level 1 with 0 of 200. At 700 the track is full: level 3, with 100 left
// over and 300 still as Require. Without needs all three are 0.
TrackPlace PlaceOnTrack(const std::vector<int>& needs, int64_t points) {
    TrackPlace place;
    if (needs.empty()) return place;

    for (const int need : needs) {
        place.Require = need;
        if (points < need) break;
        points -= need;
        ++place.Level;
    }
    place.Remain = int(points);
    return place;
}

// The 64-bit start value makes the whole sum run in 64 bits.
int64_t TrackTotal(const std::vector<int>& needs) { return std::accumulate(needs.begin(), needs.end(), int64_t(0)); }

// One counter record holds a running total, a day's value and a week's value, and the mission's
// category decides which applies. Other categories count as 0.
int64_t PassCounter(const WSContentTaskData& counter, MISSION_CATEGORY_TYPE category) {
    switch (category) {
        case MISSION_CATEGORY_TYPE::MCT_NONE: return counter.Value;
        case MISSION_CATEGORY_TYPE::MCT_DAILY: return counter.DayValue;
        case MISSION_CATEGORY_TYPE::MCT_WEEKLY: return counter.WeekValue;
        default: return 0;
    }
}

}  // namespace

// The task group of the row serves as the pass id, which is what ties a task to its season.
CBattlePassMissionTaskData::CBattlePassMissionTaskData(Row<CBattlePassTaskTemplet> templet)
    : BattlePassID(templet->TaskGroupID),
      Templet(templet),
      ContentTaskTemplet(MissionTables::Instance().GetContentTaskTemplet(templet->ContentTaskID)) {
    // Gives the task its first status by the same rule as any later value.
    SetValue(0);
}

void CBattlePassMissionTaskData::SetValue(int64_t value) {
    // Once a rank is held the task is done, and its value no longer changes.
    if (CurrentRank >= 1) {
        TaskStatus = MISSION_TASK_STATUS::MST_DONE;
        return;
    }
    CurrentValue = value;
    // Reaching the goal is enough: with a goal of 5, a value of 4 is in progress and 5 is
    // completed.
    TaskStatus = value < Templet->Value ? MISSION_TASK_STATUS::MST_PROGRESS : MISSION_TASK_STATUS::MST_COMPLETED;
}

void CBattlePassMissionTaskData::AddValue(int64_t value) { SetValue(AddProgress(CurrentValue, value)); }

// A rank of 0 leaves the status as the value has set it.
void CBattlePassMissionTaskData::SetRank(int rank) {
    CurrentRank = rank;
    if (rank > 0) TaskStatus = MISSION_TASK_STATUS::MST_DONE;
}

// Puts the value aside in ServerValue and leaves CurrentValue and the status alone. The second
// half of the pair belongs to SetDebugRank.
void CBattlePassMissionTaskData::SetDebugValue(int64_t value) {
    IsDebug = true;
    ServerValue.first = value;
}

void CBattlePassMissionTaskData::SetDebugRank(int rank) {
    IsDebug = true;
    ServerValue.second = rank;
}

// A task whose content row was not found has the type CTT_NONE.
CONTENT_TASK_TYPE CBattlePassMissionTaskData::BattlePassMissionTaskType() const {
    return ContentTaskTemplet ? ContentTaskTemplet->ContentTaskType : CONTENT_TASK_TYPE::CTT_NONE;
}

std::string CBattlePassMissionTaskData::MissionName() const {
    return TextTables::Instance().GetTextFormat(Templet->MissionDescriptionText, Templet->Value);
}

void CBattlePassMissionManager::Initialize() {
    // Keeps a second call from adding each task again. Release lifts this, so the data can be
    // built anew.
    if (m_isInit) return;

    for (const auto row : BattlePassTables::Instance().GetBattlePassTaskTemplets())
        MissionTaskList.push_back(MakeShared<CBattlePassMissionTaskData>(row));

    m_BattlePassRewardDic.clear();
    for (const auto row : BattlePassTables::Instance().GetBattlePassGradeTemplets()) {
        const CBattlePassGradeRewardData reward{.ID = row->ID, .Grade = row->Grade, .RewardType = row->RewardType};
        // Rewards keep the order of the table rows within their group. SetRewardFlags relies on
        // that order when it looks for the last level.
        m_BattlePassRewardDic[row->GradeGroupID].push_back(MakeShared<CBattlePassGradeRewardData>(reward));
    }
    m_isInit = true;
}

void CBattlePassMissionManager::Release() {
    m_BattlePassRewardDic.clear();
    MissionTaskList.clear();
    // With the id at 0, IsPlaying answers false and CheckMission does nothing.
    CurrentBattlePassID = 0;
    m_isInit = false;
}

void CBattlePassMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    if (!IsPlaying() || IsFinished()) return;

    for (const auto& task : MissionTaskList) {
        // Tasks of all seasons are held together, so those of other passes have to be skipped
        // here.
        if (task->BattlePassMissionTaskType() != type || task->BattlePassID != CurrentBattlePassID) continue;
        // Leaves out completed tasks, which would otherwise be put in the queue and announced a
        // second time.
        if (task->TaskStatus != MISSION_TASK_STATUS::MST_PROGRESS) continue;
        if (!CContentTaskManager::CheckContents(type, *task->Templet, contents)) continue;

        // Some types report an increase and others a new total. At a value of 3, a result of 2
        // gives 5 for the first kind and 2 for the second.
        if (CContentChecker::IsAddValue(type)) {
            task->AddValue(contents.ResultValue);
        } else {
            task->SetValue(contents.ResultValue);
        }
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED)
            m_CompletedMissionQ.push_back(task->MissionTaskID());
    }
    // Tasks completed by the same event are announced together, after the loop. The queue is then
    // emptied so that they do not show up again.
    if (m_CompletedMissionQ.empty()) return;
    AnnounceCompletedTasks(NOTICE_POPUP_TYPE::BattlePass, m_CompletedMissionQ);
    m_CompletedMissionQ.clear();
}

// An answer without pass data changes nothing. The steps depend on each other: ranks come after
// counters, because a task with a rank no longer accepts a value, and the season row comes before
// the reward flags, because SeasonRewards looks it up.
void CBattlePassMissionManager::SetBattlePassInfo(const CWebRES_BattlePassInfo& info) {
    if (!info.BattlePassInfo) return;

    SetCounters(info.ContentTaskBattlePassInfo);
    CurrentBattlePassID = info.BattlePassInfo->BattlePassID;
    if (CurrentBattlePassID == 0) return;

    BattlePassTemplet = BattlePassTables::Instance().GetBattlePassTemplet(CurrentBattlePassID);
    // Also sets MAXLV, the cap for levels, so it runs before UpdateInfo asks for the current
    // level.
    SetRewardFlags(info.BattlePassRewardInfo);
    UpdateInfo(*info.BattlePassInfo);

    for (const auto& task : MissionTaskList) {
        const auto rank =
            std::ranges::find(info.BattlePassTaskInfo, task->MissionTaskID(), &WSBattlePassTaskData::TaskID);
        // Tasks that the answer does not list keep the rank they have.
        if (rank != info.BattlePassTaskInfo.end()) task->SetRank(rank->TaskRank);
    }
}

void CBattlePassMissionManager::SetCounters(const std::vector<WSContentTaskBattlePassData>& counters) {
    for (const auto& task : MissionTaskList) {
        // Both ids must match, since the same content task may occur in more than one pass.
        const auto counter = std::ranges::find_if(counters, [&](const WSContentTaskBattlePassData& entry) {
            return entry.ContentTaskID == task->Templet->ContentTaskID && entry.BattlePassID == task->BattlePassID;
        });
        if (counter != counters.end()) task->SetValue(PassCounter(*counter, task->BattlePassMissionCategoryType()));
    }
}

void CBattlePassMissionManager::SetRewardFlags(const std::vector<WSBattlePassRewardData>& flags) {
    const BattlePassRewards rewards = SeasonRewards();
    // Searches from the back, so the top level comes from the last normal reward and a repeat
    // reward behind it does not count.
    const auto lastLevel = std::ranges::find(rewards | std::views::reverse, BATTLE_PASS_REWARD_TYPE::Normal,
                                             &CBattlePassGradeRewardData::RewardType);
    // A group without a single level is no track: it keeps its flags and the last known top level.
    if (lastLevel == (rewards | std::views::reverse).end()) return;

    MAXLV = (*lastLevel)->Grade;
    // The ids of a group are set together, so the first reward speaks for all of them.
    if (rewards.front()->BattlePassID == 0) {
        for (const auto& reward : rewards) reward->BattlePassID = CurrentBattlePassID;
    }
    // Matches by grade. Rewards whose grade the server did not send keep their flags.
    for (const auto& reward : rewards) {
        for (const WSBattlePassRewardData& taken : flags) {
            if (taken.Grade != reward->Grade) continue;
            reward->NormalReward = taken.NormalReward;
            reward->PremiumReward = taken.PremiumReward;
        }
    }
}

void CBattlePassMissionManager::UpdateInfo(const WSBattlePassData& data) {
    CurrentPoint = data.Point;
    // Asked for only after the new point total is in place.
    Level = GetCurrentLevel();
    PremiumService = data.PremiumService;
}

void CBattlePassMissionManager::CompleteTask(const std::vector<int>& taskIDs) {
    for (const auto& task : MissionTaskList) {
        // Raises the rank by one, which makes the task done whatever its value is.
        if (std::ranges::count(taskIDs, task->MissionTaskID()) > 0) task->SetRank(task->CurrentRank + 1);
    }
}

void CBattlePassMissionManager::UpdateReward(const std::vector<int>& grades, uint8_t normal, uint8_t premium) {
    for (const auto& reward : SeasonRewards()) {
        if (std::ranges::count(grades, reward->Grade) == 0) continue;
        // Only a flag that is still 0 is written, so a claim is never taken back. Flags of 0 and 1
        // updated with 1 and 0 become 1 and 1.
        if (reward->NormalReward == 0) reward->NormalReward = normal;
        if (reward->PremiumReward == 0) reward->PremiumReward = premium;
    }
}

// True when no pass is held although the tables have one that is open.
bool CBattlePassMissionManager::IsRefreshData() const {
    return CurrentBattlePassID == 0 && BattlePassTables::Instance().GetOpenBattlePassTemplet();
}

bool CBattlePassMissionManager::IsPlaying() const {
    return CurrentBattlePassID != 0 && BattlePassTemplet && CExtension::IsRemainTime(BattlePassTemplet->EndDateTime);
}

std::string CBattlePassMissionManager::GetBattlePassEndRemainTime() const {
    if (!BattlePassTemplet) return {};
    return CUtilUI::GetRemainTimeText(BattlePassTemplet->EndDateTime);
}

BattlePassRewards CBattlePassMissionManager::GetRewardList(int gradeGroupID) const {
    return m_BattlePassRewardDic.ValueOr(gradeGroupID);
}

// Gives the same list as SeasonRewards, but logs a warning when no season is set. The result is
// then empty.
BattlePassRewards CBattlePassMissionManager::GetRewardList() const {
    if (!BattlePassTemplet) CDebug::LogWarning("BattlePassTemplet is null!");
    return SeasonRewards();
}

// The list is a copy but its entries are shared, so flags written by SetRewardFlags and
// UpdateReward reach the rewards in m_BattlePassRewardDic.
BattlePassRewards CBattlePassMissionManager::SeasonRewards() const {
    return BattlePassTemplet ? GetRewardList(BattlePassTemplet->GradeGroupID) : BattlePassRewards();
}

// The premium half counts only if the player has the premium pass. Without it, a reward is settled
// once the normal half is taken.
bool CBattlePassMissionManager::IsUnclaimed(const CBattlePassGradeRewardData& reward) const {
    return reward.NormalReward == 0 || (HasPremium() && reward.PremiumReward == 0);
}

// Covers the grades up to and including Level that still have something to claim.
BattlePassRewards CBattlePassMissionManager::GetAvailableRewardList() const {
    BattlePassRewards rewards = SeasonRewards();
    std::erase_if(rewards, [&](const auto& reward) { return reward->Grade > Level || !IsUnclaimed(*reward); });
    return rewards;
}

std::vector<Shared<CBattlePassMissionTaskData>> CBattlePassMissionManager::GetBattlePassMissionTaskData(
    int taskGroupID) const {
    auto tasks = MissionTaskList;
    std::erase_if(tasks, [&](const auto& task) { return task->Templet->TaskGroupID != taskGroupID; });
    return tasks;
}

// Starts from the pass id and not from BattlePassTemplet. An unknown id gives no needs, and so
// level 0 everywhere.
std::vector<int> CBattlePassMissionManager::NeedPoints() const {
    const auto season = BattlePassTables::Instance().GetBattlePassTemplet(CurrentBattlePassID);
    return season ? BattlePassTables::Instance().GetBattlePassGradeGroupTempletNeedPoints(season->GradeGroupID)
                  : std::vector<int>();
}

int CBattlePassMissionManager::SumExpLevel(int extraPoints) const {
    // The points are widened before the sum so that it cannot overflow. The level is capped at
    // MAXLV, as the track may run on past the last normal level.
    return std::min(PlaceOnTrack(NeedPoints(), int64_t(CurrentPoint) + extraPoints).Level, MAXLV);
}

int CBattlePassMissionManager::SumExp(int extraPoints) const {
    return PlaceOnTrack(NeedPoints(), int64_t(CurrentPoint) + extraPoints).Remain;
}

// Past MAXLV the level is held there and both outputs are 0, so no further progress shows. At
// exactly MAXLV they keep their values.
int CBattlePassMissionManager::GetLevel(int points, int& remain, int& require) const {
    TrackPlace place = PlaceOnTrack(NeedPoints(), points);
    if (place.Level > MAXLV) place = {.Level = MAXLV};

    remain = place.Remain;
    require = place.Require;
    return place.Level;
}

int CBattlePassMissionManager::CheckMaxBuyCount(int pointsPerPurchase) const {
    const std::vector<int> needs = NeedPoints();
    const int64_t missing = TrackTotal(needs) - CurrentPoint;
    // A full track needs no purchase rather than a negative number of them, and points of 0 would divide by 0.
    if (needs.empty() || pointsPerPurchase <= 0 || missing <= 0) return 0;
    // Rounds up: 250 missing points at 100 each take 3 purchases, and 200 take 2.
    return int((missing + pointsPerPurchase - 1) / pointsPerPurchase);
}

bool CBattlePassMissionManager::IsCompleteMission() const {
    return !IsFinished() && std::ranges::any_of(MissionTaskList, [](const auto& task) {
        return task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    });
}

// Looks at normal rewards only, as GetExtraRewardCount uses it to see whether the levels
// themselves are cleared.
bool CBattlePassMissionManager::HasUnclaimedItem() const {
    const int level = GetCurrentLevel();
    return std::ranges::any_of(SeasonRewards(), [&](const auto& reward) {
        return reward->RewardType == BATTLE_PASS_REWARD_TYPE::Normal && reward->Grade <= level && IsUnclaimed(*reward);
    });
}

int CBattlePassMissionManager::GetExtraRewardCount() const {
    // The extra reward opens only with the premium pass, at the top level, and when no normal
    // reward is left to claim.
    if (!HasPremium() || GetCurrentLevel() != MAXLV || HasUnclaimedItem()) return 0;

    // The extra reward's grades are filed under the season's own id.
    const int64_t surplus =
        CurrentPoint -
        TrackTotal(BattlePassTables::Instance().GetBattlePassGradeGroupNeedPointsWithoutRepeat(CurrentBattlePassID));
    // The first repeat grade sets the price. With 1250 points on a track of 1000 and a need of
    // 100, the surplus of 250 gives 2. A need of 0 gives 0 and avoids a division by 0.
    for (const auto grade : BattlePassTables::Instance().GetBattlePassGradeTemplets(CurrentBattlePassID)) {
        if (grade->RewardType == BATTLE_PASS_REWARD_TYPE::Repeat)
            return surplus > 0 && grade->NeedPoint > 0 ? int(surplus / grade->NeedPoint) : 0;
    }
    return 0;
}

bool CBattlePassMissionManager::IsAvailableGetReward() const {
    return GetExtraRewardCount() > 0 || !GetAvailableRewardList().empty();
}
