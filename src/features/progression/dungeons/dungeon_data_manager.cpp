/*
 * Turns the server's dungeon list, won battles and sweeps into records in m_dicDungeonInfo, and
 * opens further dungeons from the tables. Records enter by two ways: SetDungeonData stores or
 * replaces one and holds back unreached levels of repeatable modes, while SetDungeonNextData only
 * adds one and skips that level check. Initialize fills the map in a fixed order, since its later
 * steps build on the records already there. Farming levels are settled on demand in
 * GetDungeonData, so code that needs the stored state reads the map directly.
 */
#include "features/progression/dungeons/dungeon_data_manager.h"

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "foundation/time_helpers.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// A clear count of 0 gives a record that is open but not cleared; 1 gives one that counts as
// cleared with no mission achieved.
WSDungeonData FreshDungeon(int dungeonID, int clearCount = 0) {
    WSDungeonData data;
    data.DungeonID = dungeonID;
    data.MissionClear = {0, 0, 0};
    data.ClearCount = clearCount;
    return data;
}

/// The event's chapters that run now; a start or an end left empty (or written as 0) sets no limit.
RowList<CEventDungeonChapterTemplet> RunningChapters(int groupID) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    auto chapters = EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(groupID);
    std::erase_if(chapters, [&](const auto& chapter) {
        // Both limits are inclusive: a chapter still runs at the exact moment of its start or its
        // end.
        return (CExtension::IsValidDateTime(chapter->StartDateTime) && now < chapter->StartDateTime) ||
               (CExtension::IsValidDateTime(chapter->EndDateTime) && chapter->EndDateTime < now);
    });
    return chapters;
}

}  // namespace

CDungeonDataManager::CDungeonDataManager() { NumberTowerFloors(); }

void CDungeonDataManager::Initialize(const std::vector<WSDungeonData>& dungeons,
                                     const std::vector<WSAreaRewardData>& areaRewards,
                                     const std::vector<WSTempletDungeonTeamConditionData>& teamConditions) {
    IsInitialized = true;
    m_dicDungeonInfo.clear();
    m_dicAreaClearReward.clear();
    m_dicDungeonConditionList.clear();

    // The tables may have been loaded or replaced since the manager was made.
    NumberTowerFloors();
    m_PieceDungeonIgnoreList.reset();

    // These blanks go in ahead of the server's list, whose records replace them, and ahead of
    // OpenFollowers, which then works from both.
    for (const auto stage : MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet) OpenIfClosed(stage->DungeonID);
    for (const auto event : MonadGateTables::Instance().m_dicMonadGateEventTemplet) OpenIfClosed(event->DungeonID);
    for (const WSDungeonData& dungeon : dungeons) SetDungeonData(dungeon);
    // The first condition given for a dungeon stays; emplace ignores a later one for the same id.
    for (const auto& condition : teamConditions)
        m_dicDungeonConditionList.emplace(int(condition.DungeonID), condition.ConditionID);
    // Has to follow the server's list, because it looks at which records exist and which of them
    // are cleared.
    OpenFollowers();
    if (const auto first = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::FIRST_EX_DUNGEON_ID))
        SetDungeonNextData(first->Value);

    for (const WSAreaRewardData& reward : areaRewards) SetAreaRewardData(reward);
    AreaStarRewardList.clear();
    NewAreaStarRewardList.clear();
    using enum AREA_GROUP_TYPE;
    for (const AREA_GROUP_TYPE group : {AGT_NORMAL, AGT_HARD, AGT_NEW_NORMAL, AGT_NEW_HARD}) {
        for (const auto area : StageTables::Instance().GetAllAreaTempletFromGroup(group))
            UpdateAdventureStartRewardList(area->ID);
    }

    // Coming after the server's list, this finds the player's own records in place and adds blanks
    // just for event dungeons that have none.
    OpenEventDungeons();
    for (const auto chase : IrregularTables::Instance().m_dicIrregularChaseTemplet) OpenIfClosed(chase->DungeonID);
    LoadNewOpenSideStory();
    LoadSideStoryRewarded();
    OpenIfClosed(GetBattleTutorialAreaID());
    m_TowerResetTime = CPlayer::m_ResetTimeMonthly;
}

// An existing record keeps its counts, so repeated calls change nothing. The call can also leave
// the dungeon closed, since SetDungeonData refuses unknown ids and unreached levels.
void CDungeonDataManager::OpenIfClosed(int dungeonID) {
    if (!m_dicDungeonInfo.contains(dungeonID)) SetDungeonData(FreshDungeon(dungeonID));
}

void CDungeonDataManager::OpenFollowers() {
    // Taken before the loops add to the map, so the followers go one step only: if A leads to B
    // and B to C, a map holding just A gains B here, but not C.
    const auto known = m_dicDungeonInfo.Values();
    for (const auto& dungeon : known) {
        // This link needs only the record, not a clear; the second loop is the one that asks for a
        // clear.
        if (const int next = dungeon->DungeonTemplet()->NextOpenDungeonID; next >= 1) SetDungeonNextData(next);
    }
    for (const auto& dungeon : known) {
        if (!dungeon->IsClear()) continue;
        for (const auto waiting : StageTables::Instance().GetClearDungeonTemplets(dungeon->DungeonID))
            SetDungeonNextData(waiting->ID);
    }
}

void CDungeonDataManager::OpenEventDungeons() {
    const auto openEvent = [&](Row<CEventDungeonTemplet> event) {
        OpenIfClosed(event->ChallengeDungeonID);
        for (const auto chapter : RunningChapters(event->GroupID)) {
            // Only the chapter's first area is searched; a chapter without areas looks up area 0.
            const auto stages =
                StageTables::Instance().GetDungeonTemplets(chapter->AreaIDList.empty() ? 0 : chapter->AreaIDList[0]);
            // The entry stage is the first that waits for no other dungeon. The rest of the
            // chapter is left to open through clears.
            const auto entry = std::ranges::find_if(stages, [](auto stage) { return stage->ClearDungeonID == 0; });
            if (entry != stages.end()) OpenIfClosed((*entry)->ID);
        }
    };

    std::ranges::for_each(EventDungeonTables::Instance().GetOpenEventDungeonTemplets(), openEvent);
    std::ranges::for_each(EventDungeonTables::Instance().GetAlwaysOpenEventDungeonTemplets(), openEvent);
    for (const auto boss : EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets()) {
        for (const int dungeonID : boss->DungeonIDList) OpenIfClosed(dungeonID);
    }
}

void CDungeonDataManager::SetDungeonData(const WSDungeonData& data) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(data.DungeonID);
    if (!dungeon) return;

    const bool isPve = IsPve(dungeon->DungeonMode);
    const auto group = isPve ? DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(data.DungeonID) : nullptr;
    // The level check applies only to a dungeon without a record. One that is already open gets
    // its new data whatever its level.
    if (isPve && !m_dicDungeonInfo.contains(data.DungeonID)) {
        if (!group) return;
        // An uncleared level 5 needs a known clear level of at least 5, so at 4 it is refused here
        // and has to come in through SetDungeonNextData. Level 1 and any level with a clear pass.
        if (group->Level != 1 && data.ClearCount <= 0 && KnownClearLevel(group) < group->Level) return;
    }

    if (group) {
        // A new object takes the old one's place, so a pointer fetched earlier goes on showing the
        // former record.
        m_dicDungeonInfo[data.DungeonID] = MakeShared<CDungeonPveData>(data, group->ID);
    } else {
        m_dicDungeonInfo[data.DungeonID] = MakeShared<CDungeonData>(data);
    }
}

// Gives 0 when the mode has no holder or the sub type no entry, and SetDungeonData then admits
// only level 1 and levels with a clear of their own.
int CDungeonDataManager::KnownClearLevel(Row<CDungeonPVEGroupTemplet> group) const {
    const auto holder = FindPveHolder(group->DungeonMode);
    if (!holder) return 0;
    if (CExtension::IsFarmingMode(group->DungeonMode)) return GetFarmingSharedClearLevel(holder);
    const WSPveInfo* entry = holder->FindPveInfo(CExtension::GetPveInfoSubType(group));
    return entry ? entry->DungeonLevel : 0;
}

// Never overwrites: an open dungeon keeps its record and the data passed in is dropped. That data
// is filed under dungeonID, whatever id it carries itself.
bool CDungeonDataManager::SetDungeonNextData(int dungeonID, const std::optional<WSDungeonData>& data) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon || m_dicDungeonInfo.contains(dungeonID)) return false;

    const WSDungeonData record = data.value_or(FreshDungeon(dungeonID));
    if (!IsPve(dungeon->DungeonMode))
        return m_dicDungeonInfo.emplace(dungeonID, MakeShared<CDungeonData>(record)).second;

    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeonID);
    // A dungeon of a repeatable mode that belongs to no group cannot be opened, and gives false.
    return group && m_dicDungeonInfo.emplace(dungeonID, MakeShared<CDungeonPveData>(record, group->ID)).second;
}

int CDungeonDataManager::SetOpenDungeonFromClearID(Row<CDungeonTemplet> cleared) {
    if (!cleared) return 0;

    int newArea = 0;
    for (const auto waiting : StageTables::Instance().GetClearDungeonTemplets(cleared->ID)) {
        if (waiting->DungeonMode != DUNGEON_MODE::DM_NORMAL) continue;
        CDebug::LogFormat("SetOpenDungeonFromClearID : Open Dungeon - {0}", waiting->ID);
        // The dungeon opens whichever area it is in; the area only decides the result. Clearing a
        // stage in area 3 that opens one in 3 and one in 4 gives 4, and a second call gives 0
        // because both are open by then.
        if (SetDungeonNextData(waiting->ID) && waiting->AreaID != cleared->AreaID) newArea = waiting->AreaID;
    }
    return newArea;
}

// For a farming dungeon not yet cleared, this lookup can itself add a record or mark one cleared.
// The map is therefore read last, after that change.
Shared<CDungeonData> CDungeonDataManager::GetDungeonData(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (dungeon && CExtension::IsFarmingMode(dungeon->DungeonMode) && !IsRecordedClear(dungeonID)) {
        if (const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeonID))
            ApplyFarmingLevel(group, GetFarmingSharedClearLevel());
    }
    return m_dicDungeonInfo.ValueOr(dungeonID);
}

// Reads the map directly because GetDungeonData calls it; going through IsDungeonClear would lead
// back to GetDungeonData without end.
bool CDungeonDataManager::IsRecordedClear(int dungeonID) const {
    const auto record = m_dicDungeonInfo.ValueOr(dungeonID);
    return record && record->IsClear();
}

// With a shared level of 4, levels 1 to 4 become cleared, level 5 is opened, and level 6 is left
// as it is.
void CDungeonDataManager::ApplyFarmingLevel(Row<CDungeonPVEGroupTemplet> group, int sharedLevel) {
    if (group->Level > sharedLevel) {
        // SetDungeonData would refuse this level, as it is uncleared and lies above the shared
        // level.
        if (group->Level == 1 || group->Level - 1 == sharedLevel) SetDungeonNextData(group->DungeonID);
        return;
    }
    ClearFarmingLevel(group, true);
}

void CDungeonDataManager::ClearFarmingLevel(Row<CDungeonPVEGroupTemplet> group, bool giveMissionFlags) {
    const auto record = m_dicDungeonInfo.ValueOr(group->DungeonID);
    // The clear count of 1 takes the new record past the level check in SetDungeonData. It comes
    // with three zero flags, whatever giveMissionFlags says.
    if (!record) return SetDungeonData(FreshDungeon(group->DungeonID, 1));
    // A level with a clear of its own keeps its count, so asking again adds nothing.
    if (record->IsClear()) return;
    if (giveMissionFlags && !record->MissionClears()) record->SetMissionClears(std::vector<uint8_t>(3));
    record->SetClear(1);
}

// Asking can open or clear a farming level, since the question goes through GetDungeonData.
bool CDungeonDataManager::IsDungeonClear(int dungeonID) {
    const auto dungeon = GetDungeonData(dungeonID);
    return dungeon && dungeon->IsClear();
}

// Reads the stored record without settling a farming level first. An empty result can mean a
// closed dungeon as well as one without a mission list.
MissionFlags CDungeonDataManager::GetDungeonMissionClears(int dungeonID) {
    const auto dungeon = m_dicDungeonInfo.ValueOr(dungeonID);
    return dungeon ? dungeon->MissionClears() : std::nullopt;
}

// A won battle and a sweep count on the stored record as it stands: going through GetDungeonData
// here would first bring a farming level up to the shared level and count the same win twice.
void CDungeonDataManager::UpdateDungeonClearData(int dungeonID, MissionFlags missions) {
    const auto dungeon = m_dicDungeonInfo.ValueOr(dungeonID);
    if (!dungeon) return;

    const DUNGEON_MODE mode = dungeon->DungeonMode;
    const int storyID = dungeon->SideStoryID;
    // This and storyWasOpen must be read before SetClear below, which would make every win look
    // like a repeat.
    const bool isFirstClear = !dungeon->IsClear();
    const bool storyWasOpen = mode == DUNGEON_MODE::DM_SIDESTORY && !IsSideStoryAllClear(storyID);
    dungeon->SetMissionClears(std::move(missions));
    dungeon->SetClear(1);

    if (mode == DUNGEON_MODE::DM_SIDESTORY) {
        // Only the win that completes the story marks it; replaying a finished story does not mark
        // it again.
        if (storyWasOpen && IsSideStoryAllClear(storyID)) SaveRewardedSideStory(storyID);
        UpdateSideStoryStarRewardList(storyID);
    } else if (IsPve(mode)) {
        // A tower is climbed anew each month, so a floor that was cleared before still leads up.
        const bool isTower = CExtension::IsTowerMode(mode);
        // A repeated win passes no level rise outside the towers, but still passes a bonus count
        // of 1 and lets an entry be created. A tower win passes a rise each time and creates no
        // entry.
        RaisePveProgress(dungeon, isTower || isFirstClear, 1, !isTower);
    } else if (mode == DUNGEON_MODE::DM_EVENT) {
        CountEventHardPlays(*dungeon, 1);
        UpdateEventStarRewardList(dungeon->AreaID);
    } else {
        UpdateAdventureStartRewardList(dungeon->AreaID);
    }

    if (isFirstClear) CPVPManager::Instance().SetCheckNewNpcMatch(dungeonID);
}

void CDungeonDataManager::UpdateDungeonSweepClearData(int dungeonID, int count) {
    const auto dungeon = m_dicDungeonInfo.ValueOr(dungeonID);
    if (!dungeon) return;

    const bool isFirstClear = !dungeon->IsClear();
    dungeon->SetClear(count);

    const DUNGEON_MODE mode = dungeon->DungeonMode;
    // Unlike a won battle, a repeated sweep raises no level even in a tower, and no missing entry
    // is created.
    if (IsPve(mode)) RaisePveProgress(dungeon, isFirstClear, count, false);
    if (mode == DUNGEON_MODE::DM_EVENT) CountEventHardPlays(*dungeon, count);
    if (mode == DUNGEON_MODE::DM_CHAR_PIECE && !dungeon->IsScenario() && dungeon->DungeonTemplet()->IsPieceReward()) {
        // Three sweeps with two matching characters count as 6 plays. The wrapping helpers keep an
        // overflow from being undefined, as it would be with plain signed arithmetic.
        const int plays = WrappingMul(count, PiecePlaysOfSweep(*dungeon));
        CPlayer::PieceDungeonPlayCount = WrappingAdd(CPlayer::PieceDungeonPlayCount, plays);
    }
}

// The choice comes from the sweep popup's own selection while that popup is open, and otherwise
// from the one stored for this dungeon.
int CDungeonDataManager::PiecePlaysOfSweep(const CDungeonData& dungeon) {
    if (!CUIManager::Instance().IsOpen("CUIChallengeSweapPopup"))
        return GetPieceDungeonSelectData(dungeon.DungeonID).DungeonPlayCount();

    const auto isOfElement = [&](int characterID) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
        // Sub modes are numbered one above the elements, so element 2 belongs to sub mode 3. An id
        // without a character row does not count.
        return character && int(character->Element) + 1 == int(dungeon.DungeonSubMode);
    };
    // At least 1, so a sweep counts as a play even when no chosen rare character has the dungeon's
    // element.
    return std::max(int(std::ranges::count_if(GetPieceDungeonSweepSelectData().m_RareSelectIDList, isOfElement)), 1);
}

void CDungeonDataManager::AddClearDeckData(int dungeonID, std::vector<WSDungeonClearDeckData> decks) {
    m_dicClearDeckData.emplace(dungeonID, std::move(decks));
}

const std::vector<WSDungeonClearDeckData>* CDungeonDataManager::GetDungeonClearDeckHistory(int dungeonID) const {
    return m_dicClearDeckData.Find(dungeonID);
}

const std::vector<int>* CDungeonDataManager::GetDungeonConditionIDList(int dungeonID) const {
    return m_dicDungeonConditionList.Find(dungeonID);
}

bool CDungeonDataManager::IsValidDungeon(int dungeonID) {
    return dungeonID != CCommonDefine::TUTORIAL_DUNGEON_ID && dungeonID != CCommonDefine::TEMP_DUNGEON_ID;
}

CONTENT_LOCK_TYPE CDungeonDataManager::GetContentLockTypeByDungeonMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    using Lock = CONTENT_LOCK_TYPE;
    static const OrderedMap<DUNGEON_MODE, Lock> locks = {
        {DM_SIDESTORY, Lock::MAIN_MENU_SIDESTORY},
        {DM_EXP, Lock::PVE_EXP_DUNGEON},
        {DM_DAYOFWEEK, Lock::PVE_WEEK_DUNGEON},
        {DM_RAID_1, Lock::PVE_RAID_A},
        {DM_RAID_2, Lock::PVE_RAID_B},
        {DM_TOWER, Lock::PVE_TOWER},
        {DM_REMAINS, Lock::PVE_REMAINS},
        {DM_GUILD_DUNGEON, Lock::GUILD},
        {DM_GUILD_RAID_SUB_BOSS, Lock::GUILD_RAID},
        {DM_GUILD_RAID_MAIN_BOSS, Lock::GUILD_RAID},
        {DM_EVENT, Lock::EVENT_DUNGEON},
        {DM_EVENT_CHALLENGE, Lock::EVENT_DUNGEON},
        {DM_EVENT_BOSS, Lock::EVENT_DUNGEON},
        {DM_TUTORIAL, Lock::EVA_BATTLE_TUTORIAL},
        {DM_TOWER_HARD, Lock::PVE_TOWER_HARD},
        {DM_TOWER_ELEMENT, Lock::PVE_TOWER_ELEMENTAL},
        {DM_CHAR_PIECE, Lock::PIECE_DUNGEON},
        {DM_TOWER_VERY_HARD, Lock::PVE_TOWER_VERY_HARD},
        {DM_WORLD_BOSS, Lock::WORLD_BOSS},
        {DM_EXPLORATION_NORMAL, Lock::PVE_EXPLORATION},
        {DM_EXPLORATION_SPOT_BOSS, Lock::PVE_EXPLORATION},
        {DM_EXPLORATION_MAIN_BOSS, Lock::PVE_EXPLORATION},
        {DM_IRREGULAR_CHASE, Lock::IRREGULAR_CHASE},
        {DM_PVP_REALTIME, Lock::PVP_REAL_TIME},
        {DM_MONAD_BATTLE_1, Lock::MONADGATE},
        {DM_MONAD_BATTLE_2, Lock::SINGULARITY},
        {DM_FARMING, Lock::PVE_FARMING_DUNGEON},
    };
    // A mode without a row above, such as DM_NORMAL, gives NONE.
    return locks.ValueOr(mode, Lock::NONE);
}

bool CDungeonDataManager::IsOpenDungeonMode(DUNGEON_MODE mode) {
    const CONTENT_LOCK_TYPE lock = GetContentLockTypeByDungeonMode(mode);
    // Any result other than -1 keeps the mode closed, even if the player has unlocked the content.
    if (int(CNoticeManager::Instance()->GetConditionLockCondition(lock)) != -1) return false;
    if (!CUIContentManager::IsUnLock(lock)) return false;

    const auto level = [](Row<CDungeonPVEGroupTemplet> floor) { return floor->Level; };
    if (mode == DUNGEON_MODE::DM_TOWER_HARD) {
        const auto floors = DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_TOWER);
        // The hard tower waits for the normal tower's highest floor, found by level and not by
        // table order. The test for an empty list comes first because max needs at least one
        // element.
        return !floors.empty() && IsDungeonClear(std::ranges::max(floors, {}, level)->DungeonID);
    }
    if (mode == DUNGEON_MODE::DM_TOWER_VERY_HARD) {
        const auto floors = DungeonGroupTables::Instance().GetDungeonPVETemplets(mode);
        // The very hard tower's own lowest floor names the dungeons to clear first, and all of
        // them must be cleared. If it names none, the mode is open; if the tower has no floors, it
        // is closed.
        return !floors.empty() && std::ranges::all_of(std::ranges::min(floors, {}, level)->ClearDungeonIDList,
                                                      [this](int id) { return IsDungeonClear(id); });
    }
    return true;
}

void CDungeonDataManager::AllPveOpen() {
    IsWeekAllOpen = true;
    // The clear count of 1 passes the level check, so the order of the groups does not matter.
    // Existing records are replaced too, and lose their counts and mission flags.
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets())
        SetDungeonData(FreshDungeon(group->DungeonID, 1));
}
