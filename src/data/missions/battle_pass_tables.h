#pragma once

#include "data/loader/table_registry.h"
#include "data/missions/battle_pass_records.h"
#include "data/table.h"

class TableRegistry;

/// The seasons of the battle pass, with their grades and tasks.
class BattlePassTables {
public:
    /// The game's one, which CTempletManager holds.
    static BattlePassTables& Instance();

    Row<CBattlePassTemplet> GetBattlePassTemplet(int id) const;
    RowList<CBattlePassTemplet> GetBattlePassTemplets() const;
    Row<CBattlePassTemplet> GetOpenBattlePassTemplet() const;

    Row<CBattlePassGradeTemplet> GetBattlePassGradeTemplet(int id) const;
    RowList<CBattlePassGradeTemplet> GetBattlePassGradeTemplets() const;
    RowList<CBattlePassGradeTemplet> GetBattlePassGradeTemplets(int gradeGroupID) const;

    /// Of the current pass, or of the given one. Throws if it has none.
    Row<CBattlePassGradeTemplet> GetBattlePassRepeatGradeTemplet() const;
    Row<CBattlePassGradeTemplet> GetBattlePassRepeatGradeTemplet(Row<CBattlePassTemplet> pass) const;

    /// The ids of the group's grades, of every kind.
    std::vector<int> GetBattlePassGradeGroupTemplets(int gradeGroupID) const;

    /// These three see only the Normal grades.
    std::vector<int> GetBattlePassGradeGroupNeedPointsWithoutRepeat(int gradeGroupID) const;
    std::vector<int> GetBattlePassGradeGroupTempletNeedPoints(int gradeGroupID) const;
    int GetBattlePassGradeGroupTempletNeedPoint(int gradeGroupID, int grade) const;

    Row<CBattlePassTaskTemplet> GetBattlePassTaskTemplet(int id) const;
    RowList<CBattlePassTaskTemplet> GetBattlePassTaskTemplets() const;
    RowList<CBattlePassTaskTemplet> GetBattlePassTaskTemplets(int taskGroupID) const;

    Table<CBattlePassTemplet> m_dicBattlePassTemplet;
    Table<CBattlePassGradeTemplet> m_dicBattlePassGradeTemplet;
    Table<CBattlePassTaskTemplet> m_dicBattlePassTaskTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
