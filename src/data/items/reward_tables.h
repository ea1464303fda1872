#pragma once

#include "data/items/reward_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The entries of the reward groups, by group.
class CRewardGroupData {
public:
    static const CRewardGroupData& Instance();

    void Initialize(const Table<CRewardGroupTemplet>& entries);

    /// In table order. Empty only for a group that does not exist.
    const RowList<CRewardGroupTemplet>& GetAllRewardItems(int groupID) const;

private:
    GroupedRows<CRewardGroupTemplet> m_RewardGroupDic;
};

/// Rewards, mail texts and attendance sets.
class RewardTables {
public:
    /// The game's one, which CTempletManager holds.
    static RewardTables& Instance();

    Row<CRewardTemplet> GetRewardTemplet(int id) const;
    /// The heroes' pieces that a reward lets the player choose among instead of a draw: the entries of its random
    /// groups, when it has some and every one of them is a hero's pieces. Empty for a reward that offers no choice.
    RowList<CRewardGroupTemplet> GetPieceChoices(int rewardID) const;
    const Table<CRewardGroupTemplet>& GetRewardGroupTemplet() const;
    const CRewardGroupData& RewardGroupData() const;
    Row<CRewardGroupExpansionTemplet> GetRewardGroupExpansionTemplet(int id) const;
    Row<CRewardViewTemplet> GetRewardViewTemplet(int id) const;
    RowList<CRewardViewTemplet> GetRewardViewGroupTemplets(int groupID) const;
    Row<CMailTemplet> GetMailTemplet(int id) const;

    Row<CAttendanceScheduleTemplet> GetAttendanceScheduleTemplet(int id) const;
    Row<CAttendanceScheduleTemplet> GetAttendanceScheduleTemplet(ATTENDANCE_TYPE type) const;
    Row<CAttendanceScheduleTemplet> GetAttendanceScheduleTemplet(ATTENDANCE_TYPE type, int group) const;
    RowList<CAttendanceScheduleTemplet> GetAttendanceScheduleTemplets() const;

    /// In table order, which need not be that of the days.
    RowList<CAttendanceRewardTemplet> GetAttendanceRewardTemplets(int scheduleID) const;

    Table<CRewardTemplet> m_dicRewardTemplet;
    Table<CRewardGroupTemplet> m_dicRewardGroupTemplet;
    Table<CRewardGroupExpansionTemplet> m_dicRewardGroupExpansionTemplet;
    Table<CRewardViewTemplet> m_dicRewardViewTemplet;
    Table<CMailTemplet> m_dicMailTemplet;
    Table<CAttendanceScheduleTemplet> m_dicAttendanceTemplet;
    Table<CAttendanceRewardTemplet> m_dicAttendanceRewardTemplet;

protected:
    void RegisterTables(TableRegistry& tables);

private:
    CRewardGroupData m_RewardGroupData;
};
