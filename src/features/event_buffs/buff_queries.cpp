/*
 * Answers yes-or-no questions about the running event buffs and adds up their amounts, without
 * changing or caching anything. Most queries walk m_BuffGroupDatas and leave the test of time,
 * mode and area to the group or the buff. Yes-or-no queries stop at the first group that agrees,
 * while amounts go through the SumOf helpers, which run over the whole list. An empty list
 * therefore gives false, 0 or an empty vector. The hit point factor differs from the other
 * amounts: it also counts the worn title and can take several buffs from one group.
 */
#include "data/archive/archive_tables.h"
#include "data/events/event_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/facility_manager.h"
#include "player/player.h"

#include <algorithm>

namespace {

using BuffGroups = std::vector<Shared<CEventBuffGroupData>>;

// std::invoke lets callers pass either a lambda or a pointer to a member function of the group.
// Entries are dereferenced unchecked, so the list must hold no null group.
int SumOfGroups(const BuffGroups& groups, auto valueOfGroup) {
    int sum = 0;
    for (const auto& group : groups) sum += std::invoke(valueOfGroup, *group);
    return sum;
}

// A group adds one value however many of its buffs pass the test, so the order of buffs inside a
// group matters. Groups whose values are 2 and 3 give 5.
int SumOfFirstBuffs(const BuffGroups& groups, auto test) {
    return SumOfGroups(groups, [&](const CEventBuffGroupData& group) { return group.FirstValue(test); });
}

/// Counts a buff that is hot for one of the modes that it lists itself and that `accepts` takes.
int SumForListedModes(const BuffGroups& groups, EVENT_BUFF_TYPE type, auto accepts) {
    // The test is any_of over the buff's own modes, so a buff that matches through two modes still
    // counts once, and a buff with an empty mode list never counts. The area is passed as 0.
    return SumOfFirstBuffs(groups, [&](const CEventBuffData& buff) {
        return std::ranges::any_of(buff.m_eDungeonModeList, [&](DUNGEON_MODE mode) {
            return accepts(mode) && buff.IsEnableEventBuff(type, mode, 0);
        });
    });
}

/// The title's group number is read as the id of one buff here. It adds to what the title's own groups give.
int TitleMaxHPBonus(DUNGEON_MODE mode) {
    const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(CPlayer::SelectedUserTitleID());
    // Group number 0 means that the title carries no buff, so the table is not searched for it.
    if (!title || title->BuffSystemGroupID == 0) return 0;

    const auto buff = EventTables::Instance().GetBuffSystemTemplet(title->BuffSystemGroupID);
    const bool applies = buff && buff->IsEnableDungeonMode(mode) && buff->BuffType == EVENT_BUFF_TYPE::EBT_MAX_HP;
    return applies ? buff->BuffValue : 0;
}

}  // namespace

bool CBuffSystemManager::IsIgnoreCheckDungeonModeHotTime(EVENT_BUFF_TYPE type) {
    using enum EVENT_BUFF_TYPE;
    return type == EBT_PVP_MEDAL_DROP || type == EBT_CRAFT_COST_DOWN || type == EBT_ADVERTISEMENT_DELETE;
}

bool CBuffSystemManager::IsHotTime(DUNGEON_MODE mode, int areaID) const {
    return std::ranges::any_of(m_BuffGroupDatas, [&](const Group& group) { return group->IsHotTime(mode, areaID); });
}

// The member pointer is invoked through the shared pointer, so here too a null entry in the list
// would be dereferenced.
bool CBuffSystemManager::IsHotAnyTime() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::IsHotAnyTime);
}

bool CBuffSystemManager::CheckDungeonHotTime() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::CheckDungeonHotTime);
}

bool CBuffSystemManager::CheckPVEHotTime() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::CheckPVEHotTime);
}

bool CBuffSystemManager::CheckSideStoryHotTime() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::CheckSideStoryHotTime);
}

bool CBuffSystemManager::CheckPVPPointDropHotTime() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::CheckPVPPointDropHotTime);
}

bool CBuffSystemManager::CheckIrregularHotTime() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::CheckIrregularHotTime);
}

bool CBuffSystemManager::CheckDayOfWeekDungeonOpen() const {
    return std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::CheckDayOfWeekDungeonOpen);
}

// Irregular and day-of-week dungeons are not part of this mark; they have their own checks.
bool CBuffSystemManager::CheckAdventureHotTime() const {
    return CheckDungeonHotTime() || CheckPVEHotTime() || CheckSideStoryHotTime() || CheckPVPPointDropHotTime();
}

// Type, mode and area must all hold for the same buff; two buffs that each meet a part of them do
// not count.
bool CBuffSystemManager::CheckEventBuff(EVENT_BUFF_TYPE type, DUNGEON_MODE mode, int areaID) const {
    const auto isHot = [&](const CEventBuffData& buff) { return buff.IsEnableEventBuff(type, mode, areaID); };
    return std::ranges::any_of(m_BuffGroupDatas, [&](const Group& group) { return bool(group->FirstBuff(isHot)); });
}

bool CBuffSystemManager::CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE type) const {
    return bool(GetIsEnableEventBuffDataByType(type));
}

bool CBuffSystemManager::GetIsEnableADSkipBuff() const {
    return CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_ADVERTISEMENT_DELETE);
}

// The facility is asked last, only once a positive rate and a running buff are found.
bool CBuffSystemManager::GetIsNotiCraftCostDown() const {
    return GetEnableCraftCostDownRate() > 0 && CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_CRAFT_COST_DOWN) &&
           CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_CRAFT);
}

// With several groups running the type, the earliest in the list wins. Callers must expect null
// when none does.
Shared<CEventBuffData> CBuffSystemManager::GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE type) const {
    for (const Group& group : m_BuffGroupDatas) {
        if (const auto buff = group->GetIsEnableEventBuffDataByType(type)) return buff;
    }
    return nullptr;
}

std::vector<EVENT_BUFF_TYPE> CBuffSystemManager::GetEnableBuffTypes(const std::vector<DUNGEON_MODE>& modes,
                                                                    int areaID) const {
    std::vector<EVENT_BUFF_TYPE> types;
    for (const DUNGEON_MODE mode : modes) {
        // Modes form the outer loop, so types found for the first mode come before those that only
        // a later mode adds.
        for (const Group& group : m_BuffGroupDatas) {
            if (!group->IsHotTime(mode, areaID)) continue;
            for (const auto& buff : group->GetBuffs()) {
                // The group being hot for the mode is not enough: a buff that ignores this mode is
                // left out. EBT_ASSET is exempt and is listed whenever its group is hot.
                if (buff->m_nBuffType != EVENT_BUFF_TYPE::EBT_ASSET && buff->IgnoresMode(mode)) continue;
                // Two groups or modes can offer the same type, which is kept once, at its first
                // place.
                if (std::ranges::count(types, buff->m_nBuffType) == 0) types.push_back(buff->m_nBuffType);
            }
        }
    }
    return types;
}

std::vector<EVENT_BUFF_TYPE> CBuffSystemManager::GetEnableBuffTypes(DUNGEON_MODE mode, int areaID) const {
    return GetEnableBuffTypes(std::vector{mode}, areaID);
}

bool CBuffSystemManager::GetEnableAnyBuffByDungeonMode(const std::vector<DUNGEON_MODE>& modes, int areaID) const {
    return !GetEnableBuffTypes(modes, areaID).empty();
}

bool CBuffSystemManager::GetEnableAnyBuffByDungeonMode(DUNGEON_MODE mode, int areaID) const {
    return !GetEnableBuffTypes(mode, areaID).empty();
}

int CBuffSystemManager::GetEnableHotTimeMaxBonusCount(DUNGEON_MODE mode) const {
    return SumOfFirstBuffs(m_BuffGroupDatas, [&](const CEventBuffData& buff) {
        return buff.IsEnableEventBuff(EVENT_BUFF_TYPE::EBT_DAILY_BONUS, mode, 0);
    });
}

int CBuffSystemManager::GetEnableHotTimeEntranceCount(TICKET_TYPE ticket) const {
    return SumForListedModes(m_BuffGroupDatas, EVENT_BUFF_TYPE::EBT_DAILY_ENTRANCE,
                             [&](DUNGEON_MODE mode) { return CEventBuffGroupData::CheckDungeonTicket(mode, ticket); });
}

int CBuffSystemManager::GetEnableMaxEntranceCount(TICKET_TYPE) const {
    return SumOfFirstBuffs(m_BuffGroupDatas, [](const CEventBuffData& buff) {
        return buff.m_nBuffType == EVENT_BUFF_TYPE::EBT_MAX_ENTRANCE;
    });
}

int CBuffSystemManager::GetEnablePieceDungeonBonusRate() const {
    return SumForListedModes(m_BuffGroupDatas, EVENT_BUFF_TYPE::EBT_CHAR_PIECE_DROP,
                             [](DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_CHAR_PIECE; });
}

// Not the sum of the per-mode rates: a buff of 20 that lists two modes adds 20 here, and 20 again
// in each single-mode query.
int CBuffSystemManager::GetEnableResearchPointRate() const {
    return SumForListedModes(m_BuffGroupDatas, EVENT_BUFF_TYPE::EBT_RESEARCH_POINT_DROP,
                             [](DUNGEON_MODE) { return true; });
}

int CBuffSystemManager::GetEnableResearchPointRate(DUNGEON_MODE mode) const {
    return SumForListedModes(m_BuffGroupDatas, EVENT_BUFF_TYPE::EBT_RESEARCH_POINT_DROP,
                             [&](DUNGEON_MODE listed) { return listed == mode; });
}

int CBuffSystemManager::GetEnableHotTimePieceDungeonCount() const {
    return SumOfGroups(m_BuffGroupDatas, &CEventBuffGroupData::GetEnableEntranceCount);
}

int CBuffSystemManager::GetEnablePVPMedalBonusRate() const {
    return SumOfGroups(m_BuffGroupDatas, &CEventBuffGroupData::GetEnableHotTimePVPMedalRate);
}

int CBuffSystemManager::GetEnableCraftCostDownRate() const {
    return SumOfGroups(m_BuffGroupDatas, &CEventBuffGroupData::GetCraftCostDownRate);
}

int CBuffSystemManager::GetEnableCraftIngredientRate() const {
    return SumOfGroups(m_BuffGroupDatas, &CEventBuffGroupData::GetCraftIngredientRate);
}

// The group picks its buff by type before the mode is looked at. If that buff does not list the
// mode, the group adds 0.
int CBuffSystemManager::GetContentStaminaDiscountValue(DUNGEON_MODE mode) const {
    return SumOfGroups(m_BuffGroupDatas, [&](const CEventBuffGroupData& group) {
        const auto buff = group.GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE::EBT_CONTENTS_STAMINA_DISCOUNT);
        return buff && buff->IsExistDungeonMode(mode) ? buff->m_nBuffValue : 0;
    });
}

float CBuffSystemManager::CheckMaxHPEvent(DUNGEON_MODE mode, DUNGEON_PLAY_MODE playMode, int areaID) const {
    // PvP gets the plain factor before the title or any group is read, so no hit point bonus
    // reaches it.
    if (playMode == DUNGEON_PLAY_MODE::DPM_PVP) return 1;

    // The title's bonus depends on the mode alone; the area is not passed on.
    int bonus = TitleMaxHPBonus(mode);
    for (const Group& group : m_BuffGroupDatas) {
        for (const auto& buff : group->GetBuffs()) {
            if (!buff->IsEnableHotTime(EVENT_BUFF_TYPE::EBT_MAX_HP) || !buff->IsExistDungeonMode(mode)) continue;
            // Area 0 on a buff means every area; a buff for area 3 counts only when areaID is 3.
            // Each matching buff is added, not just the first of its group.
            if (buff->m_nAreaID == 0 || buff->m_nAreaID == areaID) bonus += buff->m_nBuffValue;
        }
    }
    // Percentages are added together, not multiplied: a title of 5 and a buff of 10 give 115, so a
    // factor of 1.15.
    return float(bonus + 100) * 0.01f;
}
