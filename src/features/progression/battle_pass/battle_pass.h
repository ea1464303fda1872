#pragma once

#include "data/missions/battle_pass_records.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/tasks/content_task_manager.h"

struct CWebRES_BattlePassInfo;

/// One mission of a pass. Once rewarded it stays done.
class CBattlePassMissionTaskData {
public:
    explicit CBattlePassMissionTaskData(Row<CBattlePassTaskTemplet> templet);

    void SetValue(int64_t value);
    void AddValue(int64_t value);
    void SetRank(int rank);
    void SetMissionTaskData(int rank) { SetRank(rank); }
    void SetDebugValue(int64_t value);
    void SetDebugRank(int rank);

    int MissionTaskID() const { return Templet->ID; }
    MISSION_CATEGORY_TYPE BattlePassMissionCategoryType() const { return Templet->MissionCategoryType; }
    CONTENT_TASK_TYPE BattlePassMissionTaskType() const;
    std::string MissionName() const;

    MISSION_TASK_STATUS TaskStatus{};
    int64_t CurrentValue = 0;
    int BattlePassID = 0;
    Row<CBattlePassTaskTemplet> Templet;
    Row<CContentTaskTemplet> ContentTaskTemplet;
    bool IsDebug = false;
    std::pair<int64_t, int> ServerValue;
    int CurrentRank = 0;  ///< How often its reward has been taken.
};

/// Which rewards of a grade have been taken: 1 for taken.
struct CBattlePassGradeRewardData {
    int ID = 0;
    int BattlePassID = 0;
    int Grade = 0;
    BATTLE_PASS_REWARD_TYPE RewardType{};
    uint8_t NormalReward = 0;
    uint8_t PremiumReward = 0;
};

using BattlePassRewards = std::vector<Shared<CBattlePassGradeRewardData>>;

/// The current season of the battle pass. Without one, every number is 0 and nothing is available.
class CBattlePassMissionManager : public IContentManager, public Singleton<CBattlePassMissionManager> {
public:
    void Initialize() override;
    void Release() override;
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    /// The pass has an information of its own.
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "CBattlePassMissionManager"; }

    void SetBattlePassInfo(const CWebRES_BattlePassInfo& info);
    void UpdateInfo(const WSBattlePassData& data);
    void CompleteTask(const std::vector<int>& taskIDs);
    /// Only ever raises flags.
    void UpdateReward(const std::vector<int>& grades, uint8_t normal, uint8_t premium);
    void SetBattlePassPointAfterRepeatReward() { CurrentPoint = m_PointAfterRepeatReward; }

    /// A season is open and its information has yet to be asked for.
    bool IsRefreshData() const;
    bool IsPlaying() const;
    bool IsMaxLevel() const { return Level == MAXLV; }
    bool HasPremium() const { return PremiumService == 1; }
    std::string GetBattlePassEndRemainTime() const;

    BattlePassRewards GetRewardList(int gradeGroupID) const;
    BattlePassRewards GetRewardList() const;
    BattlePassRewards GetAvailableRewardList() const;
    std::vector<Shared<CBattlePassMissionTaskData>> GetBattlePassMissionTaskData(int taskGroupID) const;

    int GetCurrentLevel() const { return SumExpLevel(0); }
    /// The points gathered within the level.
    int GetCurrentExp() const { return SumExp(0); }
    int SumExpLevel(int extraPoints) const;
    int SumExp(int extraPoints) const;
    /// For the gauge: the level at any total, the points within it, and the points that it spans.
    int GetLevel(int points, int& remain, int& require) const;
    bool CheckLv(int grade) const { return GetCurrentLevel() >= grade; }

    /// How many purchases would fill the track.
    int CheckMaxBuyCount(int pointsPerPurchase) const;

    bool IsCompleteMission() const;
    bool HasUnclaimedItem() const;
    /// How often the reward past the last level can be taken now.
    int GetExtraRewardCount() const;
    bool IsAvailableGetReward() const;
    bool IsGetRewardAndCompleteMission() const { return IsCompleteMission() || IsAvailableGetReward(); }

    std::vector<Shared<CBattlePassMissionTaskData>> MissionTaskList;  ///< Of every season.
    uint8_t PremiumService = 0;
    int Level = 0;
    int CurrentPoint = 0;
    int CurrentBattlePassID = 0;
    Row<CBattlePassTemplet> BattlePassTemplet;
    int MAXLV = 0;
    int m_PointAfterRepeatReward = 0;      ///< Set before the extra rewards are asked for.
    std::vector<int> m_CompletedMissionQ;  ///< The tasks that one update brought to their target.

private:
    void SetCounters(const std::vector<WSContentTaskBattlePassData>& counters);
    void SetRewardFlags(const std::vector<WSBattlePassRewardData>& flags);
    BattlePassRewards SeasonRewards() const;
    std::vector<int> NeedPoints() const;
    bool IsUnclaimed(const CBattlePassGradeRewardData& reward) const;
    /// A free pass has nothing more to earn at its last level.
    bool IsFinished() const { return IsMaxLevel() && !HasPremium(); }

    OrderedMap<int, BattlePassRewards> m_BattlePassRewardDic;
    bool m_isInit = false;
};
