/*
 * Answers whether a buff applies right now, to which dungeon mode and area, and what a group of
 * buffs yields as a whole. A single buff combines its time window, its list of modes and, if it
 * came from the table, the record's list of ignored modes. The group's methods pass such tests to
 * FirstBuff or FirstValue, so the order in which buffs were added decides which one answers.
 * Testing the time also records that a buff has ended, so even const queries change state.
 */
#include "features/event_buffs/event_buff.h"

#include "data/events/event_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/wire/notice_records.h"
#include "net/wire/reward_records.h"
#include "player/player.h"

#include <algorithm>

namespace {

// Buff types that the manager exempts from the dungeon hot-time check never count here, however
// their window stands.
bool IsDungeonBuffInForce(const CEventBuffData& buff) {
    return !CBuffSystemManager::IsIgnoreCheckDungeonModeHotTime(buff.m_nBuffType) && buff.IsEnableTime();
}

// Accepts null, so the result of FirstBuff can be passed straight in.
bool IsBuffInForce(const Shared<CEventBuffData>& buff) { return buff && buff->IsEnableTime(); }

auto IsBuffOfType(EVENT_BUFF_TYPE type) {
    return [type](const CEventBuffData& buff) { return buff.m_nBuffType == type; };
}

TICKET_TYPE TicketOfBuffedMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    using enum TICKET_TYPE;
    switch (mode) {
        case DM_GOLD: return TICKET_GOLD;
        case DM_EXP: return TICKET_EXP;
        case DM_DAYOFWEEK: return TICKET_DAYOFWEEK;
        case DM_GUILD_DUNGEON: return TICKET_GUILD_DUNGEON;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: return TICKET_GUILD_RAID;
        case DM_FARMING: return TICKET_FARMING;
        default: return TICKET_TYPE_MAX;
    }
}

}  // namespace

// The end comes from the grant or title, not from the record, and no start is set. The record's ID
// is kept so that its ignored modes can be looked up later.
CEventBuffData::CEventBuffData(const CBuffSystemTemplet& templet, DateTime end)
    : m_nEventBuffID(templet.ID),
      m_eDungeonModeList(templet.DungeonModeList),
      m_nAreaID(templet.AreaID),
      m_nBuffType(templet.BuffType),
      m_nBuffValue(templet.BuffValue),
      m_EndTime(end),
      m_EventBuffTitle(GetML(templet.Title)),
      m_EventBuffDesc(GetML(templet.Desc)),
      m_bIsPurchaseBuff(templet.PurchaseBuff),
      m_Type(templet.TypeList) {}

// No record ID is set, so Templet() gives null for these buffs. The mode list holds exactly one
// entry, and a buff whose entry is DM_ALL fails IsExistDungeonMode for each mode, since that
// branch needs a record.
CEventBuffData::CEventBuffData(const WSEventBuffData& data)
    : m_eDungeonModeList{DUNGEON_MODE(data.DungeonMode)},
      m_nAreaID(data.AreaID),
      m_nBuffType(EVENT_BUFF_TYPE(data.BuffType)),
      m_nBuffValue(data.BuffValue),
      m_StartTime(CExtension::ParseDateTime(data.StartTime, true)),
      m_EndTime(CExtension::ParseDateTime(data.EndTime, true)),
      m_EventBuffTitle(CExtension::GetEventString(data.Title, true)),
      m_EventBuffDesc(CExtension::GetEventString(data.Explain, true)),
      m_Type(data.Type) {
    // A description of nothing but white space becomes empty, so a plain empty() test is enough
    // for its readers.
    if (m_EventBuffDesc.find_first_not_of(" \t\r\n") == std::string::npos) m_EventBuffDesc.clear();
}

Row<CBuffSystemTemplet> CEventBuffData::Templet() const {
    return m_nEventBuffID == 0 ? nullptr : EventTables::Instance().GetBuffSystemTemplet(m_nEventBuffID);
}

bool CEventBuffData::ListsMode(DUNGEON_MODE mode) const { return std::ranges::count(m_eDungeonModeList, mode) > 0; }

bool CEventBuffData::IgnoresMode(DUNGEON_MODE mode) const {
    const auto templet = Templet();
    // Without a record nothing is ignored. Callers that need a record must therefore test
    // Templet() as well.
    return templet && std::ranges::count(templet->IgnoreDungeonModeList, mode) > 0;
}

bool CEventBuffData::IsEnableTime() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // DateTime::Min() means no end and is left out of the comparison. With an end of 12:00:00 the
    // buff still holds at 12:00:00 and is marked ended at 12:00:01; the mark then outlives a later
    // change of m_EndTime.
    if (m_EndTime > DateTime::Min() && m_EndTime < now) m_bIsEnd = true;
    return !m_bIsEnd && m_StartTime <= now;
}

bool CEventBuffData::IsExistDungeonMode(DUNGEON_MODE mode) const {
    // Needed before front(), which must not be called on an empty list.
    if (m_eDungeonModeList.empty()) return false;
    // Only the first entry is tested for DM_ALL. With the list {DM_ALL} and a record that ignores
    // DM_GOLD, DM_EXP is accepted and DM_GOLD refused; with the list {DM_GOLD}, DM_GOLD alone is
    // accepted.
    if (m_eDungeonModeList.front() != DUNGEON_MODE::DM_ALL) return ListsMode(mode);
    return Templet() && !IgnoresMode(mode);
}

bool CEventBuffData::IsEnableHotTime(DUNGEON_MODE mode, int areaID) const {
    using enum DUNGEON_MODE;
    if (!IsDungeonBuffInForce(*this)) return false;

    // The area matters for DM_NORMAL only. A buff for area 3 fits DM_NORMAL in area 3 or 0 but not
    // in area 5, while in DM_EXP the area is not compared at all.
    const bool inArea = mode != DM_NORMAL || areaID == 0 || m_nAreaID == 0 || areaID == m_nAreaID;
    // An asset buff that covers the mode is settled here and does not reach the general rules
    // below: it must also name at least one kind of asset.
    if (m_nBuffType == EVENT_BUFF_TYPE::EBT_ASSET && IsExistDungeonMode(mode)) {
        return !(mode == DM_ALL && IgnoresMode(DM_ALL)) && inArea && !m_Type.empty();
    }
    // For a buff that covers all modes, the record's ignore list alone decides.
    if (IsExistDungeonMode(DM_ALL)) return Templet() && !IgnoresMode(mode);
    return IsExistDungeonMode(mode) && inArea;
}

void CEventBuffGroupData::CreateBuffs(const WSBuffInfo& grant) {
    // The ID is stored before the table is read. If the table has no rows for it, the group stays
    // empty but can still be found by ID, and as it is never hot the next grant replaces it.
    m_nGroupID = grant.GroupID;
    const DateTime end = CExtension::ParseDateTime(grant.ExpiryDate, true);
    for (const auto templet : EventTables::Instance().GetBuffSystemTemplets(m_nGroupID)) {
        AddBuff(MakeShared<CEventBuffData>(*templet, end));
    }
}

void CEventBuffGroupData::UpdateBuffs(int hours) {
    for (const auto& buff : m_BuffDatas) {
        // Hours are added to the old end, not to the present time: an end at 10:00 plus 24 hours
        // is 10:00 the next day.
        if (buff->m_EndTime != DateTime::Min()) buff->m_EndTime = buff->m_EndTime.AddHours(hours);
    }
}

void CEventBuffGroupData::UpdateBuffs(int16_t value) {
    for (const auto& buff : m_BuffDatas) buff->m_nBuffValue = value;
}

std::string CEventBuffGroupData::BuffTitleName() const {
    return m_BuffDatas.empty() ? "" : m_BuffDatas.front()->m_EventBuffTitle;
}

std::string CEventBuffGroupData::BuffDesc() const {
    return m_BuffDatas.empty() ? "" : m_BuffDatas.front()->m_EventBuffDesc;
}

bool CEventBuffGroupData::NeedTicketUpdate() const {
    // Looks at the type alone, so a buff that has ended or not yet begun also calls for the ticket
    // update.
    return bool(FirstBuff(IsBuffOfType(EVENT_BUFF_TYPE::EBT_DAILY_ENTRANCE)));
}

bool CEventBuffGroupData::IsHotAnyTime() const { return std::ranges::any_of(m_BuffDatas, IsBuffInForce); }

bool CEventBuffGroupData::IsHotTime(DUNGEON_MODE mode, int areaID) const {
    return bool(FirstBuff([&](const CEventBuffData& buff) { return buff.IsEnableHotTime(mode, areaID); }));
}

Shared<CEventBuffData> CEventBuffGroupData::GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE type) const {
    return FirstBuff([&](const CEventBuffData& buff) { return buff.IsEnableHotTime(type); });
}

int CEventBuffGroupData::GetBuffValue(EVENT_BUFF_TYPE type) const {
    return FirstValue([&](const CEventBuffData& buff) { return buff.IsEnableHotTime(type); });
}

int CEventBuffGroupData::GetEnableEntranceCount() const {
    return FirstValue([](const CEventBuffData& buff) {
        // ListsMode is asked first because IsEnableEventBuff would also accept a buff for all
        // modes. Values are not added up: buffs of 1 and 2 in this order give 1.
        return buff.ListsMode(DUNGEON_MODE::DM_CHAR_PIECE) &&
               buff.IsEnableEventBuff(EVENT_BUFF_TYPE::EBT_DAILY_ENTRANCE, DUNGEON_MODE::DM_CHAR_PIECE, 0);
    });
}

bool CEventBuffGroupData::CheckDungeonHotTime() const {
    return bool(FirstBuff([](const CEventBuffData& buff) {
        // Every kind must be in force, not only those for all modes: an ended buff of the story dungeons would keep
        // the adventure's hot-time mark up until the buffs were next read from the server.
        if (!IsDungeonBuffInForce(buff)) return false;
        // DM_ALL is asked separately because a buff for all modes may still ignore DM_NORMAL.
        if (buff.IsExistDungeonMode(DUNGEON_MODE::DM_ALL) || buff.IsExistDungeonMode(DUNGEON_MODE::DM_NORMAL))
            return true;
        // This type counts whatever modes it lists, but only once its content is unlocked.
        return buff.m_nBuffType == EVENT_BUFF_TYPE::EBT_RESEARCH_POINT_DROP &&
               CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP);
    }));
}

bool CEventBuffGroupData::CheckPVEHotTime() const {
    return bool(FirstBuff([](const CEventBuffData& buff) {
        // Reads the mode list directly, so the record's ignored modes play no part here.
        return IsDungeonBuffInForce(buff) && std::ranges::any_of(buff.m_eDungeonModeList, IsPveMode);
    }));
}

bool CEventBuffGroupData::CheckSideStoryHotTime() const {
    return bool(FirstBuff([](const CEventBuffData& buff) {
        return IsDungeonBuffInForce(buff) &&
               (buff.IsExistDungeonMode(DUNGEON_MODE::DM_ALL) || buff.IsExistDungeonMode(DUNGEON_MODE::DM_SIDESTORY));
    }));
}

bool CEventBuffGroupData::CheckPVPPointDropHotTime() const {
    // The first buff of the type is chosen before its time is tested, whereas GetBuffValue
    // searches for the first one in force.
    return IsBuffInForce(FirstBuff(IsBuffOfType(EVENT_BUFF_TYPE::EBT_PVP_MEDAL_DROP))) &&
           CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVP);
}

bool CEventBuffGroupData::CheckIrregularHotTime() const {
    // The unlock test sits inside the search, so a buff whose listed mode is still locked is
    // passed over and a later one can be chosen. Time is tested on the chosen buff only.
    return IsBuffInForce(FirstBuff([](const CEventBuffData& buff) {
        return (buff.ListsMode(DUNGEON_MODE::DM_IRREGULAR_CHASE) &&
                CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::IRREGULAR_CHASE)) ||
               (buff.ListsMode(DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) &&
                CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::IRREGULAR_INFILTRATE));
    }));
}

bool CEventBuffGroupData::CheckDayOfWeekDungeonOpen() const {
    return IsBuffInForce(FirstBuff(IsBuffOfType(EVENT_BUFF_TYPE::EBT_DAYWEEK_OPEN)));
}

bool CEventBuffGroupData::CheckAdventureHotTime() const {
    return CheckDungeonHotTime() || CheckPVEHotTime() || CheckPVPPointDropHotTime();
}

bool CEventBuffGroupData::CheckDungeonTicket(DUNGEON_MODE mode, TICKET_TYPE ticket) {
    // The two guild raid modes share one ticket, so both match TICKET_GUILD_RAID.
    return TicketOfBuffedMode(mode) == ticket;
}
