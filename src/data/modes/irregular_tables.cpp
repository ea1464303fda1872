/*
 * Answers questions about the boss chase and the infiltrate board by searching tables held in
 * memory. RegisterTables hands those tables to the registry, and until they hold rows the lookups
 * find nothing. Apart from the highest exchange grade, a lookup for one row takes the first match
 * and gives null when none fits, while a lookup for several gives a list that may be empty. Only
 * GetCurrentEventBonus depends on more than its arguments and the tables: it also reads the server
 * clock.
 */
#include "data/modes/irregular_tables.h"

#include "data/loader/table_registry.h"
#include "player/player.h"

void IrregularTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, IrregularChaseTemplet);
    FRESH_TABLE(tables, IrregularChaseExchangeTemplet);
    // The infiltrate members lack the Irregular prefix that their TEMPLET_TYPE names carry, so
    // type and member are passed separately and the pairs must be kept in step.
    tables.Fresh(TEMPLET_TYPE::IrregularInfiltrateFloorTemplet, m_dicInfiltrateFloorTemplet);
    tables.Fresh(TEMPLET_TYPE::IrregularInfiltrateAreaTemplet, m_dicInfiltrateAreaTemplet);
    tables.Fresh(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, m_dicInfiltrateNodeTemplet);
    tables.Fresh(TEMPLET_TYPE::IrregularInfiltrateItemTemplet, m_dicInfiltrateItemTemplet);
    tables.Fresh(TEMPLET_TYPE::IrregularInfiltrateEventTemplet, m_dicInfiltrateEventTemplet);
    FRESH_TABLE(tables, IrregularRewardBonusTemplet);
}

Row<CIrregularChaseTemplet> IrregularTables::GetIrregularChaseTemplet(int groupID, int difficulty) const {
    return m_dicIrregularChaseTemplet.First([&](const CIrregularChaseTemplet& row) {
        // The group alone does not settle the row: with rows (1, 1) and (1, 2), asking for group 1
        // and difficulty 2 skips the first.
        return row.GroupID == groupID && row.DungeonDifficult == difficulty;
    });
}

Row<CIrregularChaseTemplet> IrregularTables::GetIrregularChaseTempletByDungeonID(int dungeonID) const {
    return m_dicIrregularChaseTemplet.First(&CIrregularChaseTemplet::DungeonID, dungeonID);
}

Row<CIrregularChaseExchangeTemplet> IrregularTables::GetIrregularChaseExchangeTemplet(int gradeGroupID,
                                                                                      int grade) const {
    return m_dicIrregularChaseExchangeTemplet.First([&](const CIrregularChaseExchangeTemplet& row) {
        return row.GradeGroupID == gradeGroupID && row.Grade == grade;
    });
}

std::vector<int> IrregularTables::GetIrregularChaseExchangeTempletsKey() const {
    return ColumnOf(m_dicIrregularChaseExchangeTemplet, &CIrregularChaseExchangeTemplet::ID);
}

RowList<CIrregularChaseExchangeTemplet> IrregularTables::GetIrregularChaseExchangeSpacialTemplet() const {
    // Searches the whole table, so rows of different GradeGroupID values can come back together.
    return m_dicIrregularChaseExchangeTemplet.Where(
        [&](const CIrregularChaseExchangeTemplet& row) { return row.RewardType == BATTLE_PASS_REWARD_TYPE::Special; });
}

Row<CIrregularInfiltrateFloorTemplet> IrregularTables::GetInfiltrateFloorTempletByScenarioID(int scenarioID) const {
    return m_dicInfiltrateFloorTemplet.First(&CIrregularInfiltrateFloorTemplet::StartScenarioID, scenarioID);
}

Row<CIrregularInfiltrateFloorTemplet> IrregularTables::GetInfiltrateFloorTempletByGroupLevel(int level) const {
    return m_dicInfiltrateFloorTemplet.First(&CIrregularInfiltrateFloorTemplet::GroupLevel, level);
}

RowList<CIrregularInfiltrateAreaTemplet> IrregularTables::GetInfiltrateAreaTempletList(int floorID) const {
    return m_dicInfiltrateAreaTemplet.Where(&CIrregularInfiltrateAreaTemplet::FloorID, floorID);
}

RowList<CIrregularInfiltrateNodeTemplet> IrregularTables::GetInfiltrateNodeTempletList(int floorID) const {
    return m_dicInfiltrateNodeTemplet.Where(&CIrregularInfiltrateNodeTemplet::FloorID, floorID);
}

RowList<CIrregularInfiltrateItemTemplet> IrregularTables::GetInfiltrateItemTempletList(
    INFILTRATE_ITEM_TYPE type) const {
    return m_dicInfiltrateItemTemplet.Where(&CIrregularInfiltrateItemTemplet::ItemType, type);
}

Row<CIrregularInfiltrateEventTemplet> IrregularTables::GetInfiltRateEventTemplet(int actGroupID, int floorID) const {
    return m_dicInfiltrateEventTemplet.First([&](const CIrregularInfiltrateEventTemplet& row) {
        return row.ActGroupID == actGroupID && row.FloorID == floorID;
    });
}

Row<CIrregularChaseExchangeTemplet> IrregularTables::GetIrregularChaseExchangeTempletMaxGrade() const {
    // Grades are compared across all grade groups: 1, 5 and 3 sort to 1, 3, 5 and the last is
    // taken. The empty test has to come first, because back() on an empty list is undefined.
    const auto byGrade = OrderBy(m_dicIrregularChaseExchangeTemplet.All(), &CIrregularChaseExchangeTemplet::Grade);
    return byGrade.empty() ? nullptr : byGrade.back();
}

int IrregularTables::GetInfiltrateFloorMaxLevel() const {
    const auto top = MaxBy(m_dicInfiltrateFloorTemplet.All(), &CIrregularInfiltrateFloorTemplet::GroupLevel);
    // An empty table gives 0, which a caller can't tell from a real top level of 0.
    return top ? top->GroupLevel : 0;
}

Row<CIrregularRewardBonusTemplet> IrregularTables::GetCurrentEventBonus() const {
    // The clock is read on each call, so a row kept from an earlier call may be out of date once
    // the server's day changes.
    const DAY_OF_WEEK today = ToDayOfWeek(CPlayer::ServerTime_RealTime().DayOfWeek());
    return m_dicIrregularRewardBonusTemplet.First(&CIrregularRewardBonusTemplet::DayOfWeek, today);
}
