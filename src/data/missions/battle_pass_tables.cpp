/*
 * Answers lookups on the seasons, grades and tasks of the battle pass from three tables that
 * RegisterTables announces to the registry. A season row leads to its grades and tasks through its
 * group ids, which callers pass to the group lookups. Single-row lookups report a miss as null,
 * except for the repeat grade, whose absence throws. The current pass comes from
 * CBattlePassMissionManager, whereas the open one is worked out from the server time.
 */
#include "data/missions/battle_pass_tables.h"

#include "base/format.h"
#include "data/loader/table_registry.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "player/player.h"

#include <stdexcept>

void BattlePassTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, BattlePassTemplet);
    FRESH_TABLE(tables, BattlePassGradeTemplet);
    FRESH_TABLE(tables, BattlePassTaskTemplet);
}

Row<CBattlePassTemplet> BattlePassTables::GetBattlePassTemplet(int id) const { return m_dicBattlePassTemplet.Find(id); }

RowList<CBattlePassTemplet> BattlePassTables::GetBattlePassTemplets() const { return m_dicBattlePassTemplet.All(); }

Row<CBattlePassTemplet> BattlePassTables::GetOpenBattlePassTemplet() const {
    // The time is read once, so that every row is judged against the same moment.
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Null between seasons. If two overlap, only the first match is given.
    return m_dicBattlePassTemplet.First(
        [&](const CBattlePassTemplet& row) { return row.StartDateTime <= now && now <= row.EndDateTime; });
}

Row<CBattlePassGradeTemplet> BattlePassTables::GetBattlePassGradeTemplet(int id) const {
    return m_dicBattlePassGradeTemplet.Find(id);
}

RowList<CBattlePassGradeTemplet> BattlePassTables::GetBattlePassGradeTemplets() const {
    return m_dicBattlePassGradeTemplet.All();
}

RowList<CBattlePassGradeTemplet> BattlePassTables::GetBattlePassGradeTemplets(int gradeGroupID) const {
    return m_dicBattlePassGradeTemplet.Where(&CBattlePassGradeTemplet::GradeGroupID, gradeGroupID);
}

Row<CBattlePassGradeTemplet> BattlePassTables::GetBattlePassRepeatGradeTemplet() const {
    // This is the manager's season, which need not be the one that GetOpenBattlePassTemplet finds
    // by the clock.
    return GetBattlePassRepeatGradeTemplet(CBattlePassMissionManager::Instance().BattlePassTemplet);
}

Row<CBattlePassGradeTemplet> BattlePassTables::GetBattlePassRepeatGradeTemplet(Row<CBattlePassTemplet> pass) const {
    // Without a season there is no repeat grade either.
    if (!pass) throw std::runtime_error("No battle pass is current, so it has no repeat grade");
    // The table holds the grades of all groups, so the type alone would find the repeat grade of
    // another season.
    const auto grade = m_dicBattlePassGradeTemplet.First([&](const CBattlePassGradeTemplet& row) {
        return row.RewardType == BATTLE_PASS_REWARD_TYPE::Repeat && row.GradeGroupID == pass->GradeGroupID;
    });
    if (!grade) throw std::runtime_error(Format("The battle pass {0} has no repeat grade", pass->ID));
    return grade;
}

std::vector<int> BattlePassTables::GetBattlePassGradeGroupTemplets(int gradeGroupID) const {
    std::vector<int> ids;
    for (const auto grade : GetBattlePassGradeTemplets(gradeGroupID)) ids.push_back(grade->ID);
    return ids;
}

// For Normal grades of 100 and 200 points and a Repeat grade of 500 this gives {100, 200}.
// GetBattlePassGradeGroupTemplets gives three ids for that group, so the two lists must not be
// paired by index.
std::vector<int> BattlePassTables::GetBattlePassGradeGroupNeedPointsWithoutRepeat(int gradeGroupID) const {
    std::vector<int> points;
    for (const auto grade : GetBattlePassGradeTemplets(gradeGroupID)) {
        if (grade->RewardType == BATTLE_PASS_REWARD_TYPE::Normal) points.push_back(grade->NeedPoint);
    }
    return points;
}

std::vector<int> BattlePassTables::GetBattlePassGradeGroupTempletNeedPoints(int gradeGroupID) const {
    return GetBattlePassGradeGroupNeedPointsWithoutRepeat(gradeGroupID);
}

int BattlePassTables::GetBattlePassGradeGroupTempletNeedPoint(int gradeGroupID, int grade) const {
    const auto found = m_dicBattlePassGradeTemplet.First([&](const CBattlePassGradeTemplet& row) {
        return row.RewardType == BATTLE_PASS_REWARD_TYPE::Normal && row.GradeGroupID == gradeGroupID &&
               row.Grade == grade;
    });
    // 0 stands for an unknown grade or group as well as for a grade that needs no points.
    return found ? found->NeedPoint : 0;
}

Row<CBattlePassTaskTemplet> BattlePassTables::GetBattlePassTaskTemplet(int id) const {
    return m_dicBattlePassTaskTemplet.Find(id);
}

RowList<CBattlePassTaskTemplet> BattlePassTables::GetBattlePassTaskTemplets() const {
    return m_dicBattlePassTaskTemplet.All();
}

RowList<CBattlePassTaskTemplet> BattlePassTables::GetBattlePassTaskTemplets(int taskGroupID) const {
    return m_dicBattlePassTaskTemplet.Where(&CBattlePassTaskTemplet::TaskGroupID, taskGroupID);
}
