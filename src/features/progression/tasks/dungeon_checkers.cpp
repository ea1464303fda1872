// The checkers that judge the dungeon that was played. Most count its clears, of which a sweep has several.

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/mission_records.h"
#include "data/modes/irregular_tables.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/tasks/content_checker.h"
#include "foundation/collections.h"
#include "foundation/dungeon_modes.h"
#include "player/player.h"
#include "ui/display/dungeon_texts.h"

namespace CContentChecker::detail {
namespace {

using Task = const CBaseTaskTemplet&;

// The table row of the dungeon, or null for a record without one. Going through here spares the
// checkers their own test of the id.
Row<CDungeonTemplet> PlayedDungeon(const CTaskContents& contents) {
    if (contents.CurrentDungeonID <= 0) return nullptr;
    return StageTables::Instance().GetDungeonTemplet(contents.CurrentDungeonID);
}

// The group carries what the dungeon row is not asked for here: the level, and the sub mode that
// stands for an element or a farming line.
Row<CDungeonPVEGroupTemplet> PlayedGroup(const CTaskContents& contents) {
    if (contents.CurrentDungeonID <= 0) return nullptr;
    return DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(contents.CurrentDungeonID);
}

/// Null unless the group is of that mode.
Row<CDungeonPVEGroupTemplet> PlayedGroup(const CTaskContents& contents, DUNGEON_MODE mode) {
    const auto group = PlayedGroup(contents);
    return group && group->DungeonMode == mode ? group : nullptr;
}

// The player's own progress, not a table row. Most callers refuse when it is null, but
// CheckInfiltrateFirstClear takes null as a sign of a first clear.
Shared<CDungeonData> PlayedProgress(const CTaskContents& contents) {
    return CDungeonDataManager::Instance().GetDungeonData(contents.CurrentDungeonID);
}

// Tests the mode in the dungeon's own row, while the PlayedGroup overload tests the group's. A
// dungeon without a row has no mode and fails for any list.
template <class... Modes>
bool PlayedMode(const CTaskContents& contents, Modes... modes) {
    const auto dungeon = PlayedDungeon(contents);
    return dungeon && IsAnyOf(dungeon->DungeonMode, modes...);
}

bool PassesDungeonFilter(Task task, const CTaskContents& contents) {
    // With a condition of 0 or less any dungeon will do, and its row is not looked up. With a
    // condition of 1203, only dungeon 1203 passes, and only if the tables know it.
    if (task.ConditionValue() <= 0) return contents.CurrentDungeonID > 0;
    return PlayedDungeon(contents) && contents.CurrentDungeonID == task.ConditionValue();
}

// The result is the number of clears in the record: a sweep of 5 gives 5, a single win gives 1.
bool CountClears(CTaskContents& contents) { return Count(contents, contents.ClearCount); }

bool CheckDungeonClear(Task task, CTaskContents& contents) {
    return PassesDungeonFilter(task, contents) && CountClears(contents);
}

bool CheckDungeonFirstClear(Task task, CTaskContents& contents) {
    // Gives the task's own Value instead of the number of clears, so a sweep of 5 yields no more
    // than a single win.
    return PassesDungeonFilter(task, contents) && Count(contents, task.Value);
}

bool CheckDungeonFail(Task task, CTaskContents& contents) {
    // A defeat is marked by a count below 0. The feed asks about 0 as well, which is refused here.
    // Each defeat gives 1, because the negative count itself would be no use as an amount.
    return contents.ClearCount < 0 && PassesDungeonFilter(task, contents) && Count(contents, 1);
}

bool CheckDungeonNomralClear(Task, CTaskContents& contents) {
    return PlayedMode(contents, DUNGEON_MODE::DM_NORMAL) && CountClears(contents);
}

bool CheckDungeonRaidClear(Task, CTaskContents& contents) {
    // Takes either raid at any level and ignores the task's conditions; the checkers for a single
    // raid look at the level.
    return PlayedMode(contents, DUNGEON_MODE::DM_RAID_1, DUNGEON_MODE::DM_RAID_2) && CountClears(contents);
}

template <DUNGEON_MODE Mode>
bool CheckOpenDungeonClear(Task, CTaskContents& contents) {
    // Besides the mode, the player must have progress in the dungeon. The task's conditions play
    // no part.
    return PlayedMode(contents, Mode) && PlayedProgress(contents) && CountClears(contents);
}

template <DUNGEON_MODE Mode>
bool CheckDungeonLevelClear(Task task, CTaskContents& contents) {
    const auto group = PlayedGroup(contents, Mode);
    // The level has to match exactly, and 0 stands for any level. A condition of 5 refuses level
    // 7, which the raid checkers with a lowest level would accept. Null has to be ruled out before
    // the level is read.
    return group && Filter(task.ConditionValue(), group->Level) && PlayedProgress(contents) && CountClears(contents);
}

template <DUNGEON_SUB_MODE Element>
bool CheckDungeonElementClear(Task, CTaskContents& contents) {
    // The elements exist here only as sub modes of the day of week group. A dungeon of another
    // mode with the same sub mode does not count.
    const auto group = PlayedGroup(contents, DUNGEON_MODE::DM_DAYOFWEEK);
    return group && group->DungeonSubMode == Element && CountClears(contents);
}

template <DUNGEON_FARMING_MODE Line>
bool CheckDungeonFarmingSubModeClear(Task task, CTaskContents& contents) {
    const auto group = PlayedGroup(contents, DUNGEON_MODE::DM_FARMING);
    // The line comes from CExtension as a plain number, hence the cast of the enumerator. The
    // level works as in CheckDungeonLevelClear: exact, or any for 0.
    return group && CExtension::GetPveInfoSubType(group) == int(Line) && Filter(task.ConditionValue(), group->Level) &&
           CountClears(contents);
}

bool CheckPieceDungeonClear(Task task, CTaskContents& contents) {
    const auto progress = PlayedProgress(contents);
    // Mode and play mode are read from the player's progress, so a dungeon without progress never
    // counts. The condition, if above 0, then names one dungeon, as in CheckDungeonClear.
    return progress && progress->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE &&
           progress->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL && CheckDungeonClear(task, contents);
}

bool CheckDungeonModeFirstClear(Task task, CTaskContents& contents) {
    const auto group = PlayedGroup(contents);
    const auto progress = PlayedProgress(contents);
    // The first condition is a mode's number, the second a level. Neither goes through Filter, so
    // 0 does not mean any here: a second condition of 0 matches only a group of level 0.
    return PlayedMode(contents, DUNGEON_MODE(task.ConditionValue())) && group &&
           group->Level == task.ConditionValue2() && progress &&
           progress->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_NORMAL && CountClears(contents);
}

bool CheckBattleTutorialClear(Task, CTaskContents& contents) {
    // The order matters: PlayedMode is true only if the dungeon has a row, which is why
    // PlayedDungeon can be dereferenced on the next line without a test. The result is the star
    // count of the dungeon's area, not a number of clears.
    return contents.ClearCount > 0 && PlayedMode(contents, DUNGEON_MODE::DM_TUTORIAL) &&
           Count(contents, CDungeonDataManager::Instance().GetCurrentStarCount(PlayedDungeon(contents)->AreaID));
}

bool CheckContentPlay(Task, CTaskContents& contents) {
    using enum DUNGEON_MODE;
    // The feed asks about a dungeon's play only for a clear, so a defeat's negative count never arrives here.
    if (PlayedMode(contents, DM_NORMAL, DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_RAID_1, DM_RAID_2, DM_FARMING))
        return CountClears(contents);
    // Content outside the modes above reports its plays itself, by an entry under this type.
    // Without such an entry the record does not count.
    return Count(contents, Entry(contents, CONTENT_TASK_TYPE::CTT_CONTENTS_PLAY));
}

/// The first condition is the lowest level that counts. The second, unless 0, is the element as a mission sub type.
bool MeetsRaidConditions(Task task, Row<CDungeonPVEGroupTemplet> group) {
    // With a condition of 5, level 5 and level 8 pass and level 4 does not. The null test has to
    // come first, and callers rely on it when they pass on a group they have not checked.
    if (!group || group->Level < task.ConditionValue()) return false;
    return task.ConditionValue2() == 0 ||
           task.ConditionValue2() == int(CUtilUI::ConvertSubSubModeToCategory(group->DungeonSubMode));
}

template <DUNGEON_MODE Raid>
bool CheckEventDungeonRaidClear(Task task, CTaskContents& contents) {
    // The mode is the one that the record carries, not the one in the tables, so whoever fills the
    // record has to set DungeonMode.
    return contents.DungeonMode == Raid && MeetsRaidConditions(task, PlayedGroup(contents)) && CountClears(contents);
}

template <DUNGEON_MODE Raid>
bool CheckEventDungeonRaidAutoClear(Task task, CTaskContents& contents) {
    // The entry is only a flag: missing or 0 means that the clear was not fully automatic. The
    // amount still comes from the record's clears.
    const bool fullAuto = Entry(contents, task).value_or(0) != 0;
    return fullAuto && MeetsRaidConditions(task, PlayedGroup(contents, Raid)) && CountClears(contents);
}

/// Only the node that clears the selected floor counts.
bool CheckInfiltrateClear(Task task, CTaskContents& contents) {
    if (contents.DungeonMode != DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) return false;

    // Reads the floor that is selected at the moment of the check, not one kept in the record. The
    // selection has to stay in place until the record has been processed.
    const auto floor = CPlayer::Infiltrate().m_SelectFloorTemplet;
    if (!floor) return false;

    const auto node = IrregularTables::Instance().GetInfiltrateNodeTemplet(floor->ClearFloorNodeID);
    if (!node || node->NodeDungeonID != contents.CurrentDungeonID) return false;
    // A condition of 0 takes any group level, another value only that level. The result is 1
    // whatever the record's clear count says.
    return (task.ConditionValue() == 0 || floor->GroupLevel == task.ConditionValue()) && Count(contents, 1);
}

bool CheckInfiltrateFirstClear(Task task, CTaskContents& contents) {
    const auto progress = PlayedProgress(contents);
    // The feed runs after the model was updated, so the first clear already shows as 1 in the
    // progress and a repeat as 2 or more. Missing progress also passes as a first clear.
    return (!progress || progress->ClearCount <= 1) && CheckInfiltrateClear(task, contents);
}

bool CheckAdventureLicenseDungeonClear(Task, CTaskContents& contents) {
    // The result is the id of the licence level itself, not a number of clears.
    return contents.AdventureLicenseLevelID > 0 && Count(contents, contents.AdventureLicenseLevelID);
}

// The names by which each type's rule is known.
using enum DUNGEON_MODE;
using enum DUNGEON_SUB_MODE;
using enum DUNGEON_FARMING_MODE;
// Each name is a constant pointer to one instance of a template above, so the table holds plain
// functions as ContentCheckFunc requires. A new mode needs only another name here and a row in the
// table.
constexpr auto CheckDungeonGoldClear = CheckDungeonLevelClear<DM_GOLD>;
constexpr auto CheckDungeonExpClear = CheckDungeonLevelClear<DM_EXP>;
constexpr auto CheckDungeonDayOfWeekClear = CheckDungeonLevelClear<DM_DAYOFWEEK>;
constexpr auto CheckDungeonRaid1Clear = CheckDungeonLevelClear<DM_RAID_1>;
constexpr auto CheckDungeonRaid2Clear = CheckDungeonLevelClear<DM_RAID_2>;
constexpr auto CheckDungeonFarmingClear = CheckDungeonLevelClear<DM_FARMING>;
constexpr auto CheckDungeonFireClear = CheckDungeonElementClear<DSM_FIRE>;
constexpr auto CheckDungeonWaterClear = CheckDungeonElementClear<DSM_WATER>;
constexpr auto CheckDungeonEarthClear = CheckDungeonElementClear<DSM_EARTH>;
constexpr auto CheckDungeonLightClear = CheckDungeonElementClear<DSM_LIGHT>;
constexpr auto CheckDungeonDarkClear = CheckDungeonElementClear<DSM_DARK>;
constexpr auto CheckDungeonFarmingEnhanceClear = CheckDungeonFarmingSubModeClear<DFT_ENHANCE>;
constexpr auto CheckDungeonFarmingGiftClear = CheckDungeonFarmingSubModeClear<DFT_GIFT>;
constexpr auto CheckDungeonFarmingGemClear = CheckDungeonFarmingSubModeClear<DFT_GEM>;
constexpr auto CheckDungeonFarmingSkillBookClear = CheckDungeonFarmingSubModeClear<DFT_SKILL_BOOK>;
constexpr auto CheckDungeonEventBoss = CheckOpenDungeonClear<DM_EVENT_BOSS>;
constexpr auto CheckDungeonTutorialClear = CheckOpenDungeonClear<DM_TUTORIAL>;
constexpr auto CheckEventDungeonRaid1AutoClear = CheckEventDungeonRaidAutoClear<DM_RAID_1>;
constexpr auto CheckEventDungeonRaid2AutoClear = CheckEventDungeonRaidAutoClear<DM_RAID_2>;

}  // namespace

CheckerTable DungeonCheckers() {
    using enum CONTENT_TASK_TYPE;
    // A type may appear only once: the map keeps a single entry for a repeated key and drops the
    // other without a word. A rule added here is reached only if TouchedTaskTypes lists its type
    // or the record has a custom entry for it.
    return {
        {CTT_DUNGEON_CLEAR, CheckDungeonClear},
        {CTT_DUNGEON_FIRST_CLEAR, CheckDungeonFirstClear},
        {CTT_DUNGEON_FAIL, CheckDungeonFail},
        {CTT_DMNORMAL_CLEAR, CheckDungeonNomralClear},
        {CTT_DMGOLD_CLEAR, CheckDungeonGoldClear},
        {CTT_DMEXP_CLEAR, CheckDungeonExpClear},
        {CTT_DMDAYOFWEEK_CLEAR, CheckDungeonDayOfWeekClear},
        {CTT_DMRAID1_CLEAR, CheckDungeonRaid1Clear},
        {CTT_DMRAID2_CLEAR, CheckDungeonRaid2Clear},
        {CTT_DMFARMING_CLEAR, CheckDungeonFarmingClear},
        {CTT_DMFIRE_CLEAR, CheckDungeonFireClear},
        {CTT_DMWATER_CLEAR, CheckDungeonWaterClear},
        {CTT_DMEARTH_CLEAR, CheckDungeonEarthClear},
        {CTT_DMLIGHT_CLEAR, CheckDungeonLightClear},
        {CTT_DMDARK_CLEAR, CheckDungeonDarkClear},
        {CTT_DMFARMING_ENHANCE_CLEAR, CheckDungeonFarmingEnhanceClear},
        {CTT_DMFARMING_GIFT_CLEAR, CheckDungeonFarmingGiftClear},
        {CTT_DMFARMING_GEM_CLEAR, CheckDungeonFarmingGemClear},
        {CTT_DMFARMING_SKILL_BOOK_CLEAR, CheckDungeonFarmingSkillBookClear},
        {CTT_DMRAID_CLEAR, CheckDungeonRaidClear},
        {CTT_DMPIECEDUNGEON_CLEAR, CheckPieceDungeonClear},
        {CTT_EVENT_BOSS_PLAY, CheckDungeonEventBoss},
        {CTT_BATTLE_TUTORIAL, CheckDungeonTutorialClear},
        {CTT_DUNGEON_MODE_FIRST_CLEAR, CheckDungeonModeFirstClear},
        {CTT_BATTLE_TUTORIAL_MISSION_CLEAR, CheckBattleTutorialClear},
        {CTT_CONTENTS_PLAY, CheckContentPlay},
        {CTT_DMRAID1_CLEAR_LEVEL_OVER, CheckEventDungeonRaidClear<DM_RAID_1>},
        {CTT_DMRAID2_CLEAR_LEVEL_OVER, CheckEventDungeonRaidClear<DM_RAID_2>},
        {CTT_DMRAID1_FULL_AUTO_CLEAR_LEVEL_OVER, CheckEventDungeonRaid1AutoClear},
        {CTT_DMRAID2_FULL_AUTO_CLEAR_LEVEL_OVER, CheckEventDungeonRaid2AutoClear},
        {CTT_IRREGULAR_INFILTRATE_CLEAR, CheckInfiltrateClear},
        {CTT_IRREGULAR_INFILTRATE_FIRST_CLEAR, CheckInfiltrateFirstClear},
        {CTT_ADVENTURE_LEVEL, CheckAdventureLicenseDungeonClear},
    };
}

}  // namespace CContentChecker::detail
