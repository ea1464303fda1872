/*
 * Reads the group lists of rewards and answers lookups on rewards, mail and attendance. While
 * reward rows load, the setters turn text cells into lists of group ids. Once the group entries
 * are loaded, they are indexed by GroupID, and GetPieceChoices follows a reward's group ids into
 * that index. The index is built from the entry table, so it must be initialized again when that
 * table changes.
 */
#include "data/items/reward_tables.h"

#include "data/loader/table_registry.h"
#include "data/splitter.h"

namespace {

std::vector<int> ReadRewardGroups(std::string_view text) {
    std::vector<int> groups = CSplitter::Split<int>(text);
    // Only the first number decides: "0,12" becomes empty, while "12,0" keeps both. The empty test
    // comes first because front() needs an element.
    if (!groups.empty() && groups.front() == 0) groups.clear();
    return groups;
}

}  // namespace

// Like the two setters below, it replaces the whole list, so nothing from an earlier reading
// remains.
void CRewardTemplet::SetRandomGroupID(std::string_view text) { RandomGroupIDList = ReadRewardGroups(text); }

void CRewardTemplet::SetStaticGroupID(std::string_view text) { StaticGroupIDList = ReadRewardGroups(text); }

void CRewardTemplet::SetEventGroupID(std::string_view text) { EventGroupIDList = ReadRewardGroups(text); }

// Gives the index inside the one RewardTables, the same object that the load callback fills, and
// not a separate instance.
const CRewardGroupData& CRewardGroupData::Instance() { return RewardTables::Instance().RewardGroupData(); }

void CRewardGroupData::Initialize(const Table<CRewardGroupTemplet>& entries) {
    m_RewardGroupDic.Rebuild(entries, &CRewardGroupTemplet::GroupID);
}

// The reference points into the index, so a caller should not hold it across another Initialize.
const RowList<CRewardGroupTemplet>& CRewardGroupData::GetAllRewardItems(int groupID) const {
    return m_RewardGroupDic.Find(groupID);
}

void RewardTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, RewardTemplet);
    FRESH_TABLE(tables, RewardGroupTemplet).Then([this] { m_RewardGroupData.Initialize(m_dicRewardGroupTemplet); });
    FRESH_TABLE(tables, RewardGroupExpansionTemplet);
    FRESH_TABLE(tables, RewardViewTemplet);
    FRESH_TABLE(tables, MailTemplet);
    // Written out because the member is m_dicAttendanceTemplet, which does not follow the type's
    // name as the members of the other tables do.
    tables.Fresh(TEMPLET_TYPE::AttendanceScheduleTemplet, m_dicAttendanceTemplet);
    FRESH_TABLE(tables, AttendanceRewardTemplet);
}

Row<CRewardTemplet> RewardTables::GetRewardTemplet(int id) const { return m_dicRewardTemplet.Find(id); }

// Walks the random groups in their listed order and the entries of each in table order. A group
// listed twice adds its entries twice, and a group without entries adds nothing and does not spoil
// the choice.
RowList<CRewardGroupTemplet> RewardTables::GetPieceChoices(int rewardID) const {
    RowList<CRewardGroupTemplet> choices;
    const auto reward = GetRewardTemplet(rewardID);
    if (!reward) return choices;
    for (const int group : reward->RandomGroupIDList)
        for (const auto entry : m_RewardGroupData.GetAllRewardItems(group)) {
            // One entry of another type drops all that was gathered: if group 7 holds two pieces
            // and group 8 an item, a reward with both offers no choice.
            if (entry->Type != REWARD_ITEM_TYPE::RIT_PIECE) return {};
            choices.push_back(entry);
        }
    return choices;
}

const Table<CRewardGroupTemplet>& RewardTables::GetRewardGroupTemplet() const { return m_dicRewardGroupTemplet; }

const CRewardGroupData& RewardTables::RewardGroupData() const { return m_RewardGroupData; }

Row<CRewardGroupExpansionTemplet> RewardTables::GetRewardGroupExpansionTemplet(int id) const {
    return m_dicRewardGroupExpansionTemplet.Find(id);
}

Row<CRewardViewTemplet> RewardTables::GetRewardViewTemplet(int id) const { return m_dicRewardViewTemplet.Find(id); }

RowList<CRewardViewTemplet> RewardTables::GetRewardViewGroupTemplets(int groupID) const {
    return m_dicRewardViewTemplet.Where(&CRewardViewTemplet::GroupID, groupID);
}

Row<CMailTemplet> RewardTables::GetMailTemplet(int id) const { return m_dicMailTemplet.Find(id); }

Row<CAttendanceScheduleTemplet> RewardTables::GetAttendanceScheduleTemplet(int id) const {
    return m_dicAttendanceTemplet.Find(id);
}

// Takes the first row of the type, whatever its AttendanceGroup; use the overload below when the
// group matters.
Row<CAttendanceScheduleTemplet> RewardTables::GetAttendanceScheduleTemplet(ATTENDANCE_TYPE type) const {
    return m_dicAttendanceTemplet.First(&CAttendanceScheduleTemplet::AttendanceType, type);
}

Row<CAttendanceScheduleTemplet> RewardTables::GetAttendanceScheduleTemplet(ATTENDANCE_TYPE type, int group) const {
    return m_dicAttendanceTemplet.First([&](const CAttendanceScheduleTemplet& row) {
        return row.AttendanceType == type && row.AttendanceGroup == group;
    });
}

RowList<CAttendanceScheduleTemplet> RewardTables::GetAttendanceScheduleTemplets() const {
    return m_dicAttendanceTemplet.All();
}

RowList<CAttendanceRewardTemplet> RewardTables::GetAttendanceRewardTemplets(int scheduleID) const {
    return m_dicAttendanceRewardTemplet.Where(&CAttendanceRewardTemplet::AttendanceScheduleID, scheduleID);
}
