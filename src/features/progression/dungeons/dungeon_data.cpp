/*
 * Keeps the player's progress in dungeons: clears, mission stars, group levels and the pieces
 * chosen for a piece dungeon. A record starts from server data and is completed from the static
 * tables by DungeonID, with fallbacks where no row exists. Group dungeons then replace the mode
 * with that of their group. Later changes go through the setters, which keep derived values such
 * as m_bClear and StarCount in step.
 */
#include "features/progression/dungeons/dungeon_data.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/dungeon_modes.h"
#include "player/player_queries.h"

#include <algorithm>

CDungeonData::CDungeonData(const WSDungeonData& data)
    : DungeonID(data.DungeonID),
      ClearCount(data.ClearCount),
      ClearCountDaily(data.ClearCountDaily),
      m_bClear(data.ClearCount > 0) {
    if (const auto dungeon = DungeonTemplet()) {
        AreaID = dungeon->AreaID;
        DungeonPlayMode = dungeon->DungeonPlayMode;
        DungeonMode = dungeon->DungeonMode;
        SideStoryID = dungeon->SideStoryID;
        StoryTeamSpawnList = dungeon->StoryTeamSpawnList;
    }
    // A scenario dungeon's mission flags are not taken over from the server data.
    if (!IsScenario()) SetMissionClears(data.MissionClear);
}

void CDungeonData::SetClear(int count) {
    ClearCount = WrappingAdd(ClearCount, count);
    ClearCountDaily = WrappingAdd(ClearCountDaily, count);
    // Follows the new total, so adding 0 to a dungeon never cleared leaves it uncleared.
    m_bClear = ClearCount > 0;
}

// Flags and stars have to change together, since StarCount is stored and not counted on reading.
void CDungeonData::SetMissionClears(MissionFlags flags) {
    m_MissionClears = std::move(flags);
    StarCount = GetStarCount(m_MissionClears);
}

// Every flag other than 0 is a star: {1, 0, 1} gives 2, and absent flags give 0.
int CDungeonData::GetStarCount(const MissionFlags& flags) {
    return flags ? int(std::ssize(*flags) - std::ranges::count(*flags, 0)) : 0;
}

bool CDungeonData::GetClearMission(int index) const {
    return m_MissionClears && index >= 0 && index < std::ssize(*m_MissionClears) && (*m_MissionClears)[index] == 1;
}

Row<CDungeonTemplet> CDungeonData::DungeonTemplet() const {
    return StageTables::Instance().GetDungeonTemplet(DungeonID);
}

int CDungeonData::RemainDailyClearCount() const {
    const auto dungeon = DungeonTemplet();
    // Not held at 0: a limit of 3 with 5 clears today gives -2.
    return dungeon ? WrappingSub(dungeon->LimitCount, ClearCountDaily) : 0;
}

std::string CDungeonData::DungeonName() const {
    const auto dungeon = DungeonTemplet();
    return dungeon ? dungeon->NameIDSymbol.GetText() : std::string();
}

AREA_GROUP_TYPE CDungeonData::AreaGroupType() const {
    const auto area = StageTables::Instance().GetAreaTemplet(AreaID);
    return area ? area->AreaGroupType : AREA_GROUP_TYPE::AGT_NORMAL;
}

bool CDungeonData::FriendSupportUse() const {
    const auto dungeon = DungeonTemplet();
    return dungeon && dungeon->FriendSupportUse;
}

bool CDungeonData::GetScenarioClear() const {
    const auto dungeon = DungeonTemplet();
    if (!dungeon) return false;
    // With a following dungeon, the manager holding data for that one is what counts as the clear;
    // this dungeon's own counts are not consulted.
    if (dungeon->NextOpenDungeonID >= 1)
        return bool(CDungeonDataManager::Instance().GetDungeonData(dungeon->NextOpenDungeonID));
    return DungeonMode == DUNGEON_MODE::DM_SIDESTORY && ClearCountDaily > 0;
}

void CDungeonData::SetSubMode(CHARACTER_ELEMENT_TYPE element) {
    // The sub mode is the element's number plus 1, so both enums must keep the same order from
    // earth to dark. Anything outside that range gives DSM_NONE.
    const bool isElement = element >= CHARACTER_ELEMENT_TYPE::CET_EARTH && element <= CHARACTER_ELEMENT_TYPE::CET_DARK;
    DungeonSubMode = isElement ? DUNGEON_SUB_MODE(int(element) + 1) : DUNGEON_SUB_MODE::DSM_NONE;
}

CDungeonPveData::CDungeonPveData(const WSDungeonData& data, int groupID) : CDungeonData(data) {
    PveGroupID = groupID;
    // Looked up by the dungeon, not by groupID, which is merely stored. Without a group, the mode
    // set by the base constructor stays.
    if (const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(DungeonID)) {
        DungeonMode = group->DungeonMode;
        DungeonSubMode = group->DungeonSubMode;
        PveGroupLevel = group->Level;
    }
}

std::string CDungeonPveData::ToString() const {
    return Format("Pve - GroupID : {0} ,Mode : {1} , SubMode : {2}, Level : {3}, Clear : {4}", PveGroupID, DungeonMode,
                  DungeonSubMode, PveGroupLevel, IsClear());
}

// The pointer leads into PveDatas, so don't hold it across AddPveInfo, which may move the entries.
WSPveInfo* CUIDungeonPveData::FindPveInfo(int subType) {
    for (WSPveInfo& entry : PveDatas) {
        if (CExtension::GetPveInfoSubType(entry) == subType) return &entry;
    }
    return nullptr;
}

WSPveInfo& CUIDungeonPveData::AddPveInfo(int subType) {
    WSPveInfo& entry = PveDatas.emplace_back();
    entry.DungeonMode = int(DungeonMode);
    CExtension::SetPveInfoSubType(entry, subType);
    return entry;
}

void CUIDungeonPveData::UpdateClearLevel(int subType, int clearLevel) {
    WSPveInfo* entry = FindPveInfo(subType);
    if (!entry) return;

    int& level = entry->DungeonLevel;
    // A clearLevel below 1 means one level up; otherwise the level never drops. From 5, a 0 gives
    // 6, a 3 leaves 5 and an 8 gives 8, or 7 if that is the top. A top of 0 or less sets no cap.
    level = clearLevel < 1 ? WrappingAdd(level, 1) : std::max(level, clearLevel);
    if (const int top = CDungeonDataManager::GetPveMaxLevel(DungeonMode, subType); top > 0)
        level = std::min(level, top);
}

void CUIDungeonPveData::UpdateClearDailyBonusCount(int subType, int count, bool create) {
    WSPveInfo* entry = FindPveInfo(subType);
    // Without create, a sub type that has no entry is left alone.
    if (!entry && create) entry = &AddPveInfo(subType);
    if (entry) entry->DailyBonusCount = WrappingAdd(entry->DailyBonusCount, count);
}

int CPieceDungeonSelectData::RareSelectCount() const {
    return int(std::ssize(m_RareSelectIDList) - std::ranges::count(m_RareSelectIDList, 0));
}

std::vector<int> CPieceDungeonSelectData::EnableGetRareIDList() const {
    std::vector<int> ids = m_RareSelectIDList;
    // Drops empty slots, stored as 0, and pieces the player already has at their maximum.
    std::erase_if(ids, [](int id) { return id == 0 || CPlayer::IsMaxPiece(id); });
    return ids;
}

int CPieceDungeonSelectData::EnableGetNormalID() const {
    return m_NormalSelectID != 0 && !CPlayer::IsMaxPiece(m_NormalSelectID) ? m_NormalSelectID : 0;
}

// Never below 1, even when no rare piece is left to gather.
int CPieceDungeonSelectData::DungeonPlayCount() const { return std::max(int(EnableGetRareIDList().size()), 1); }

// True when no chosen piece can still be gathered, which includes having chosen none.
bool CPieceDungeonSelectData::IsEnableEnterSetting() const {
    return EnableGetRareIDList().empty() && EnableGetNormalID() == 0;
}
